// The company-data block's parser over blocks made here: the layout, the empty texts, the skip,
// little-endian integers, and every block too short, too long or with lengths out of range.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "QelFile/QelFileData.h"
#include "QelTest.h"
#include "QelUtils/QelExcept.h"
#include "Win/ScrambleCode.h"

namespace {

// Builds company-data blocks byte by byte and checks what the parser makes of them. Int and Z
// encode single values, Payload strings them together in the order the parser reads, and Block
// scrambles the result and puts head and length in front. The fixture sets the parser's key to the
// one Block scrambles with by default, so both sides agree. Well-formed blocks are compared field
// by field; for malformed ones CodeOf turns the exception into its number.
std::string Int(int32_t n) {
  std::string bytes(4, '\0');
  // Lowest byte first, whatever the host's byte order; the unsigned cast keeps the shift well
  // defined for negative values, so -5 becomes FB FF FF FF.
  for (int i = 0; i < 4; ++i)
    bytes[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(n) >> (8 * i)) & 0xff);
  return bytes;
}
std::string Z(const std::string& text) { return text + '\0'; }

// Head, the length of the payload as given (or its real length), the payload scrambled with `key`.
constexpr const char* kKey = "1234509876";

std::string Block(int32_t head, const std::string& payload, const std::string& key = kKey,
                  std::optional<int32_t> length = std::nullopt) {
  std::string scrambled = payload;
  if (!key.empty())
    win::CodeEncode(key, static_cast<uint32_t>(scrambled.size()), reinterpret_cast<unsigned char*>(scrambled.data()));
  // A length given by the caller changes only the header: the payload keeps its real size, which
  // is how a test makes the two disagree.
  return Int(head) + Int(length.value_or(static_cast<int32_t>(payload.size()))) + scrambled;
}

std::string Payload(const std::string& skipped = "", std::optional<int32_t> skip = std::nullopt,
                    int32_t second = 4321) {
  std::string p;
  for (const char* t : {"egy", "", "három", "négy", "öt"}) p += Z(t);
  p += Int(second);
  for (const char* t : {"hat", "hét", "", "kilenc", "tíz", "tizenegy", "tizenkettő"}) p += Z(t);
  // The count precedes the bytes to step over: five skipped bytes are written behind a 5. A given
  // skip replaces the count alone, so 1000 points past the payload's end.
  p += Int(skip.value_or(static_cast<int32_t>(skipped.size()))) + skipped;
  for (const char* t : {"tizenhárom", "", "tizenöt", "tizenhat"}) p += Z(t);
  return p;
}

// Every parse runs under the installation's key.
class QelFileData : public ::testing::Test {
protected:
  QelFileData() { env.Set("STAVELO_COMPANY_DATA_KEY", kKey); }
  qeltest::EnvGuard env;
};

// 0 means the parse raised nothing; an exception not derived from QelExceptBase escapes and fails
// the test.
int CodeOf(const std::string& block) {
  QelFile::QelFileData record;
  try {
    record.Init(block.data(), static_cast<uint32_t>(block.size()));
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
  return 0;
}

TEST_F(QelFileData, ReadsEveryFieldOfAScrambledBlock) {
  // Bytes after the last text and after the payload are never looked at.
  const std::string block = Block(7, Payload(std::string("xyz\0q", 5)) + "trailing") + "after";
  QelFile::QelFileData r;
  r.Init(block.data(), static_cast<uint32_t>(block.size()));
  EXPECT_EQ(7, r.head);
  EXPECT_EQ(4321, r.second);
  const std::string expected[] = {"egy",        "", "három",   "négy",    "öt",       "hat",
                                  "hét",        "", "kilenc",  "tíz",     "tizenegy", "tizenkettő",
                                  "tizenhárom", "", "tizenöt", "tizenhat"};
  const std::string* got[] = {&r.text1, &r.text2,  &r.text3,  &r.text4,  &r.text5,  &r.text6,  &r.text7,  &r.text8,
                              &r.text9, &r.text10, &r.text11, &r.text12, &r.text13, &r.text14, &r.text15, &r.text16};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(expected[i], *got[i]) << "text " << i + 1;
}

TEST_F(QelFileData, SixteenEmptyTextsAndLittleEndianIntegers) {
  const std::string payload =
      std::string(5, '\0') + std::string("\x01\x00\x00\x00", 4) + std::string(7, '\0') + Int(0) + std::string(4, '\0');
  // The head lies outside the scrambled part, so its bytes can be swapped by hand: 02 01 00 00
  // read lowest byte first is 2 + 256 = 258.
  const std::string block = std::string("\x02\x01\x00\x00", 4) + Block(0, payload).substr(4);
  QelFile::QelFileData r;
  r.Init(block.data(), static_cast<uint32_t>(block.size()));
  EXPECT_EQ(258, r.head);
  EXPECT_EQ(1, r.second);
  EXPECT_EQ("", r.text1);
  EXPECT_EQ("", r.text16);
}

TEST_F(QelFileData, RefusesBlocksItCannotReadWithTheirCodes) {
  const std::string full = Payload();
  // Offset just behind the skip count, as nothing is skipped here; the lone 1 is the zero byte of
  // the empty text14. Four less cuts the count off too, and the case puts Int(0) back with nothing
  // after it.
  const size_t beforeLast = full.size() - (Z("tizenhárom").size() + 1 + Z("tizenöt").size() + Z("tizenhat").size());
  struct Case {
    const char* name;
    std::string block;
    int code;
  } cases[] = {
      {"exactly eight bytes, payload length 0", Block(1, ""), 12},
      {"fewer than eight bytes", std::string("\x01\x00\x00\x00\x00", 5), 12},
      {"a text without its zero byte", Block(1, "abc"), 12},
      {"the payload ends inside an integer", Block(1, std::string(5, '\0') + "\x01\x02"), 12},
      {"a skip beyond the payload", Block(1, Payload("", 1000)), 10},
      {"a negative skip before the payload's start", Block(1, Payload("", -100000)), 11},
      {"a skip leaving no bytes for the last texts", Block(1, full.substr(0, beforeLast - 4) + Int(0)), 12},
      {"a negative payload length", Block(1, full, kKey, -5), 12},
      {"a payload length beyond the block", Block(1, full, kKey, static_cast<int32_t>(full.size()) + 1), 12},
      {"a payload length far beyond the block", Block(1, full, kKey, 0x7fffffff), 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.code, CodeOf(c.block));
  }
}

TEST_F(QelFileData, ANullOrEmptyBlockIsRefusedWithItsArgument) {
  QelFile::QelFileData r;
  try {
    r.Init(nullptr, 10);
    FAIL();
  } catch (const QelExceptBase& e) {
    EXPECT_EQ(9, e.GetCode());
    EXPECT_NE(std::string::npos, std::string(e.what()).find("Buffer(null)"));
  }
  // A real address gets past the null check, which comes first, so the size check is the one that
  // raises.
  const char byte = 0;
  try {
    r.Init(&byte, 0);
    FAIL();
  } catch (const QelExceptBase& e) {
    EXPECT_EQ(11, e.GetCode());
    EXPECT_NE(std::string::npos, std::string(e.what()).find("BufferSize(0)"));
  }
}

TEST_F(QelFileData, AFailedParseKeepsWhatWasReadBefore) {
  QelFile::QelFileData r;
  // The third text has no zero byte, so its read raises after head, text1 and text2 were already
  // stored.
  const std::string block = Block(9, Z("első") + Z("második") + "cut");
  EXPECT_THROW(r.Init(block.data(), static_cast<uint32_t>(block.size())), QelExceptBase);
  EXPECT_EQ(9, r.head);
  EXPECT_EQ("első", r.text1);
  EXPECT_EQ("második", r.text2);
  EXPECT_EQ("", r.text3);
}

}  // namespace
