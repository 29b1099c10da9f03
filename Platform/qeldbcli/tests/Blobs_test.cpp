// Large objects and file blobs stored apart from the records: round trips of every size, their
// refusals, a file blob rewritten in place by its address, reads cut at the size asked for, and
// the company-data block with its scrambled payload.

#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "QelTest.h"
#include "TestStation.h"
#include "Win/ScrambleCode.h"
#include "qeldbcli.h"

using namespace qeldbtest;

namespace {

struct Size {
  const char* name;
  size_t bytes;
};
const std::vector<Size> kSizes = {{"empty", 0}, {"one byte", 1}, {"10 MiB", 10u << 20}};

std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
  return s;
}

class Blobs : public StoreTest {
protected:
  void SetUp() override { ASSERT_EQ(0, Connect(station.Path(), &conn)); }
  void TearDown() override { FreeDbHandler(conn); }

  // The object's bytes, or "(code)".
  std::string Lob(int32_t id) {
    int32_t size = -1;
    void* data = nullptr;
    const int32_t rc = FindBlob(conn, id, &size, &data);
    if (rc != 0) return "(" + std::to_string(rc) + ")";
    std::string out(static_cast<const char*>(data), static_cast<size_t>(size));
    FreePtr(data);
    return out;
  }
  std::string Data(int32_t address, int32_t requested, int32_t kind = 21, int32_t mode = 0) {
    int32_t size = -1;
    void* data = nullptr;
    const int32_t rc = FindData(conn, &size, &data, requested, address, kind, mode);
    if (rc != 0) return "(" + std::to_string(rc) + ")";
    std::string out(static_cast<const char*>(data), static_cast<size_t>(size));
    FreePtr(data);
    return out;
  }
  int32_t Write(const std::string& bytes, int32_t* address, int32_t kind = 21, int32_t mode = 0) {
    const void* p = bytes.data();
    return WriteData(conn, static_cast<int32_t>(bytes.size()), &p, address, kind, mode);
  }

  int32_t conn = 0;
};

}  // namespace

QELDB_ON_BOTH_STORES(Blobs);

TEST_P(Blobs, LargeObjectsRoundTrip) {
  for (const Size& s : kSizes) {
    SCOPED_TRACE(s.name);
    const std::string bytes = Pattern(s.bytes);
    int32_t id = -1;
    ASSERT_EQ(0, NewBlob(conn, &id, static_cast<int32_t>(bytes.size()), bytes.data()));
    EXPECT_GT(id, 0);
    EXPECT_TRUE(bytes == Lob(id));
    EXPECT_EQ(0, DelBlob(conn, id));
    EXPECT_EQ("(10002)", Lob(id));
    EXPECT_EQ(10002, DelBlob(conn, id));
  }
  int32_t first = -1, second = -1;
  ASSERT_EQ(0, NewBlob(conn, &first, 1, "a"));
  ASSERT_EQ(0, DelBlob(conn, first));
  ASSERT_EQ(0, NewBlob(conn, &second, 1, "b"));
  EXPECT_GT(second, first) << "an identifier is never given twice";
}

TEST_P(Blobs, LargeObjectRefusals) {
  int32_t id = -1, size = 0;
  void* data = nullptr;
  RunCases({
      {"NewBlob without an identifier address", 10050, [&] { return NewBlob(conn, nullptr, 1, "x"); }},
      {"NewBlob of a negative size", 10050, [&] { return NewBlob(conn, &id, -1, "x"); }},
      {"NewBlob of bytes without data", 10050, [&] { return NewBlob(conn, &id, 2, nullptr); }},
      {"NewBlob of nothing without data", 0, [&] { return NewBlob(conn, &id, 0, nullptr); }},
      {"FindBlob without a size address", 10050, [&] { return FindBlob(conn, id, nullptr, &data); }},
      {"FindBlob without a result address", 10050, [&] { return FindBlob(conn, id, &size, nullptr); }},
      {"FindBlob of -1", 10002, [&] { return FindBlob(conn, -1, &size, &data); }},
      {"DelBlob of -1", 10002, [&] { return DelBlob(conn, -1); }},
  });
}

TEST_P(Blobs, FileBlobsRoundTripAndAreCutAtTheSizeAskedFor) {
  for (const Size& s : kSizes) {
    SCOPED_TRACE(s.name);
    const std::string bytes = Pattern(s.bytes);
    int32_t address = 0;
    ASSERT_EQ(0, Write(bytes, &address));
    EXPECT_GT(address, 0);
    EXPECT_TRUE(bytes == Data(address, static_cast<int32_t>(bytes.size())));
    EXPECT_TRUE(bytes.substr(0, bytes.size() / 2) == Data(address, static_cast<int32_t>(bytes.size() / 2)));
    EXPECT_TRUE(bytes == Data(address, INT32_MAX)) << "a larger size gives what is stored";
  }
}

TEST_P(Blobs, AFileBlobIsRewrittenByItsAddressWithinItsKind) {
  int32_t address = 0;
  ASSERT_EQ(0, Write("elso", &address));
  const int32_t first = address;
  RunCases({
      {"rewrite at the same address", 0, [&] { return Write("masodik", &address); }},
      {"the address stays", first, [&] { return address; }},
  });
  EXPECT_EQ("masodik", Data(first, 100));
  int32_t other = first;
  ASSERT_EQ(0, Write("harmadik", &other, 2, 2));
  EXPECT_NE(first, other) << "the address of another kind's block gets a new block";
  EXPECT_EQ("masodik", Data(first, 100));
  EXPECT_EQ("harmadik", Data(other, 100, 2, 2));
  EXPECT_EQ("(10002)", Data(other, 100, 2, 0)) << "another mode is another kind";
  EXPECT_EQ("(10002)", Data(other, 100, 3, 2));
  int32_t fresh = -1;
  ASSERT_EQ(0, Write("negyedik", &fresh));
  EXPECT_GT(fresh, other) << "an address that names nothing gets a new block";

  int32_t size = 0;
  void* data = nullptr;
  const void* none = nullptr;
  RunCases({
      {"WriteData without an address", 10050, [&] { return WriteData(conn, 1, &none, nullptr, 21, 0); }},
      {"WriteData without the data address", 10050, [&] { return WriteData(conn, 1, nullptr, &address, 21, 0); }},
      {"WriteData of bytes without data", 10050, [&] { return WriteData(conn, 1, &none, &address, 21, 0); }},
      {"WriteData of a negative size", 10050, [&] { return WriteData(conn, -1, &none, &address, 21, 0); }},
      {"FindData of a negative size", 10050, [&] { return FindData(conn, &size, &data, -1, first, 21, 0); }},
      {"FindData without a result address", 10050, [&] { return FindData(conn, &size, nullptr, 1, first, 21, 0); }},
      {"FindData of an address that names nothing", 10002,
       [&] { return FindData(conn, &size, &data, 1, fresh + 100, 21, 0); }},
  });
}

TEST_P(Blobs, TheCompanyDataBlockCarriesTheRecordScrambled) {
  qeltest::EnvGuard env;
  env.Set("STAVELO_COMPANY_DATA_KEY", "1234567890");
  int32_t size = 0;
  void* data = nullptr;
  EXPECT_EQ(10002, GetCompanyDataFile(conn, &size, &data)) << "a station without the record";

  // Both stores keep UTF-8: the escapes are the two accented letters there.
  StoreSql(station, "INSERT INTO " + StorePrivate(station, "company") +
                        " (id, head, second, text1, text6, text16) "
                        "VALUES (1, 7, 4321, 'Vizsg\xC3\xA1l\xC3\xB3 Kft.', 'hat', 'utols\xC3\xB3')");

  ASSERT_EQ(0, GetCompanyDataFile(conn, &size, &data));
  std::string block(static_cast<const char*>(data), static_cast<size_t>(size));
  FreePtr(data);
  int32_t head = 0, length = 0, second = 0;
  std::memcpy(&head, block.data(), 4);
  std::memcpy(&length, block.data() + 4, 4);
  EXPECT_EQ(7, head);
  ASSERT_EQ(static_cast<size_t>(length) + 8, block.size());
  std::string payload = block.substr(8);
  auto* bytes = reinterpret_cast<unsigned char*>(payload.data());
  win::CodeDecode("1234567890", static_cast<uint32_t>(payload.size()), bytes);
  // Texts 1-5, the second integer, texts 6-12, an empty skip, texts 13-16.
  const std::string texts1to5 = std::string("Vizsgáló Kft.") + '\0' + std::string(4, '\0');
  ASSERT_EQ(texts1to5, payload.substr(0, texts1to5.size()));
  std::memcpy(&second, payload.data() + texts1to5.size(), 4);
  EXPECT_EQ(4321, second);
  const std::string rest =
      std::string("hat") + std::string(7, '\0') + std::string(4, '\0') + std::string(3, '\0') + "utolsó" + '\0';
  EXPECT_EQ(rest, payload.substr(texts1to5.size() + 4));
}
