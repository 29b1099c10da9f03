// Compressed buffers: the header bytes, round trips up to the size limit, and refusal of
// buffers that are too large, foreign or damaged.
#include "QelUtils/plv_z_stub.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Exercises the compressor and its exception type by packing and unpacking real buffers and by
// spoiling packed ones on purpose. Compress and Uncompress wrap the raw-pointer calls into strings
// and free the arrays, so the round-trip tests compare plain values. The refusal tests call the
// functions directly, because they also check that the output pointer stayed null. A packed buffer
// is two magic bytes, four length bytes and then the zlib stream, which is why offsets 2 and 6
// recur. The random data comes from a fixed seed, so each run sees the same bytes.
std::string RandomBytes(size_t n) {
  std::mt19937 gen(20080611);
  std::string bytes(n, '\0');
  for (auto& b : bytes) b = static_cast<char>(gen() & 0xFF);
  return bytes;
}

std::string Compress(const std::string& data, int level) {
  char* out = nullptr;
  uint32_t outLen = 0;
  plv_z_stub::compress(out, outLen, data.data(), data.size(), level);
  // The array is handed over by the callee and needs delete[], which this owner does even if
  // building the string throws.
  std::unique_ptr<char[]> owned(out);
  return std::string(out, outLen);
}

std::string Uncompress(const std::string& packed) {
  char* out = nullptr;
  uint32_t outLen = 0;
  plv_z_stub::uncompress(out, outLen, packed.data(), packed.size());
  std::unique_ptr<char[]> owned(out);
  return std::string(out, outLen);
}

std::string StoredLength(uint32_t n) {
  std::string bytes(4, '\0');
  // Lowest byte first: 1000 is 0x3E8, so the bytes are E8 03 00 00.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
  return bytes;
}

// Runs `call` and answers the code of the QelZLibExcept it raised (0: none).
template <typename F>
int ZLibCode(F call) {
  // Another exception type passes through and fails the test. No case expects 0, so a call that
  // returns normally fails it too.
  try {
    call();
  } catch (const QelZLibExcept& e) {
    return e.GetCode();
  }
  return 0;
}

TEST(plv_z_stub, TheHeaderIsTheMagicAndTheLittleEndianLength) {
  const std::string packed = Compress(std::string(1000, 'a'), 9);
  ASSERT_GT(packed.size(), 8u);
  EXPECT_EQ("7J", packed.substr(0, 2));
  // The explicit length is needed because the literal holds zero bytes; without it the string
  // would end after 03.
  EXPECT_EQ(std::string("\xE8\x03\x00\x00", 4), packed.substr(2, 4));
  // A zlib stream follows: deflate method, 32K window.
  EXPECT_EQ(0x78, static_cast<unsigned char>(packed[6]));
}

TEST(plv_z_stub, SmallDataRoundTrips) {
  struct Case {
    const char* name;
    std::string data;
    int level;
  };
  const std::vector<Case> cases = {
      {"no bytes", std::string(), 9},
      {"1000 random bytes", RandomBytes(1000), 9},
      {"1000 random bytes, level 0", RandomBytes(1000), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string packed = Compress(c.data, c.level);
    ASSERT_GT(packed.size(), 6u);
    EXPECT_EQ(StoredLength(static_cast<uint32_t>(c.data.size())), packed.substr(2, 4));
    EXPECT_TRUE(Uncompress(packed) == c.data);
  }
}

TEST(plv_z_stub, TenMebibytesOfRandomBytesFitThoughTheStreamOutgrowsTheData) {
  const std::string data = RandomBytes(plv_z_stub::kMaxDataSize);
  const std::string packed = Compress(data, 9);
  // Over a kibibyte more than the data: a work array of data size + 1024 would be too small.
  EXPECT_GT(packed.size(), 6 + data.size() + 1018);
  EXPECT_EQ(StoredLength(plv_z_stub::kMaxDataSize), packed.substr(2, 4));
  EXPECT_TRUE(Uncompress(packed) == data);
}

TEST(plv_z_stub, DataOverTheLimitIsRefusedWithoutAnArray) {
  const std::string data(plv_z_stub::kMaxDataSize + 1, 'a');
  char* out = nullptr;
  uint32_t outLen = 0;
  // FAIL leaves the test at once, so the checks after the block run only when the exception was
  // caught.
  try {
    plv_z_stub::compress(out, outLen, data.data(), data.size(), 9);
    FAIL() << "no exception";
  } catch (const QelZLibExcept& e) {
    EXPECT_EQ(850, e.GetCode());
    EXPECT_EQ("plv_z_stub::compress", e.GetPosition().function);
    EXPECT_EQ("GenModules/QelUtils/plv_z_stub", e.GetPosition().file);
  }
  EXPECT_EQ(nullptr, out);
  EXPECT_EQ(0u, outLen);
}

TEST(plv_z_stub, ForeignAndDamagedBuffersAreRefused) {
  const std::string packed = Compress(RandomBytes(1000), 9);
  std::string flipped = packed;
  // XOR with a non-zero value is sure to change the byte, and the middle of about a thousand bytes
  // lies well behind the 6-byte header, so the damage hits the stream.
  flipped[packed.size() / 2] = static_cast<char>(flipped[packed.size() / 2] ^ 0x5A);
  struct Case {
    const char* name;
    std::string bytes;
    int code;
  };
  // The magic row keeps length and stream intact, and the 999 row claims one byte less than the
  // stream holds. The 5-byte row is one short of the 6-byte header. Cutting 10 bytes removes the
  // stream's 4-byte Adler-32 check and 6 bytes before it.
  const std::vector<Case> cases = {
      {"other magic", "7K" + packed.substr(2), 855},
      {"no bytes", std::string(), 855},
      {"stored length cut short", std::string("7J\xE8\x03\x00", 5), 855},
      {"stored length smaller than the data", "7J" + StoredLength(999) + packed.substr(6), 856},
      {"stream cut short", packed.substr(0, packed.size() - 10), 856},
      {"stream damaged", flipped, 856},
      {"stored length one over the limit", "7J" + StoredLength(plv_z_stub::kMaxDataSize + 1) + packed.substr(6), 850},
      // Refused before anything is allocated for the length.
      {"stored length of 4 GiB", "7J" + StoredLength(0xFFFFFFFFu) + packed.substr(6), 850},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char* out = nullptr;
    uint32_t outLen = 0;
    EXPECT_EQ(c.code, ZLibCode([&] { plv_z_stub::uncompress(out, outLen, c.bytes.data(), c.bytes.size()); }));
    EXPECT_EQ(nullptr, out);
  }
}

TEST(plv_z_stub, ABadLevelFailsTheCompressorSetUp) {
  char* out = nullptr;
  uint32_t outLen = 0;
  // zlib takes levels 0 to 9, and -1 for its default, so 10 is refused during set-up, before any
  // input is read.
  EXPECT_EQ(852, ZLibCode([&] { plv_z_stub::compress(out, outLen, "abc", 3, 10); }));
  EXPECT_EQ(nullptr, out);
}

TEST(QelZLibExcept, TextsOfTheCodesTakeTheirArgument) {
  struct Case {
    const char* name;
    int code;
    StrVector args;
    std::string expected;
  };
  // 858 lies just past 857, the highest code here with a text of its own, and must fall back to
  // the unknown-error text.
  const std::vector<Case> cases = {
      {"size", 850, StrVector(), "Az adat mérete túl nagy!"},
      {"damaged file", 855, StrVector(), "Sérült az állomány!"},
      {"compression with zlib's text", 853, StrVector("stream error"),
       "Tömörítési hiba! A tömörítés a követlező hibával ért véget: stream error"},
      {"uncompression without a zlib text", 856, StrVector(""),
       "Kicsomagolási hiba! A kicsomagolás a következő hibával ért véget: "},
      {"general failure", 857, StrVector("x"), "A művelet során a következő hibas történt: x"},
      {"code outside the table", 858, StrVector(), "Ismeretlen hiba!"},
      {"library code", 10, StrVector(), "Az érték túl nagy!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, std::string(QelZLibExcept(c.code, QelErrPos(), c.args).what()));
  }
}

}  // namespace
