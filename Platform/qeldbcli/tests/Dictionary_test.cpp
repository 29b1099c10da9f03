// Reading the compiled dictionary: keys and groups resolve to their member columns, and
// dictionaries that would lead outside their bytes or put odd names into SQL are refused.
#include "Dictionary.h"

#include <gtest/gtest.h>

#include "TestStation.h"

using namespace qeldb;
using namespace qeldbtest;

TEST(Dictionary, KeysAndGroupsResolveToTheirMemberColumns) {
  const Dictionary& d = TestDict();
  ASSERT_EQ(6u, d.Tables().size());
  const TableDesc& tetel = *d.Table(kTetel);
  EXPECT_EQ(-1, tetel.PrimaryField());
  EXPECT_EQ((std::vector<int>{0, 1}), d.Field(tetel, 3002)->members);
  const TableDesc& egyedi = *d.Table(kEgyedi);
  EXPECT_EQ(4000, egyedi.PrimaryField());
  EXPECT_EQ((std::vector<int>{1, 2}), d.Field(egyedi, 4001)->members);  // the group E_A, E_B
  EXPECT_EQ((std::vector<int>{1, 2}), d.Field(egyedi, 4004)->members);
  EXPECT_EQ(nullptr, d.Field(egyedi, 3000));  // a field of another table
  EXPECT_EQ(nullptr, d.Table(10006));
  EXPECT_EQ(2 + 2 + 4 + 4 + 4 + 8 + 1 + 3 + 9 + 4, d.Table(kSzamok)->dataSize);
}

TEST(Dictionary, RefusesMalformedDictionaries) {
  const std::vector<uint8_t> good = TestDictionary();
  constexpr size_t kFirstField = 22 + 60 + 6 * 12;  // header, one file entry, six record entries
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"cut inside the entry tables", std::vector<uint8_t>(good.begin(), good.begin() + 100)});
  auto quote = good;
  quote[quote.size() - 3] = '"';
  cases.push_back({"a quote in a field name", quote});
  auto longField = good;
  longField[kFirstField + 2] = 0xFF;
  longField[kFirstField + 3] = 0x0F;
  cases.push_back({"a field longer than its record", longField});
  auto badType = good;
  badType[kFirstField + 1] = 'x';
  cases.push_back({"an unknown type letter", badType});
  // The second field of QDBTESTSYS (NEXTID at 30) moved onto the first (TABLE_NAME, 30 bytes).
  auto overlap = good;
  overlap[kFirstField + 20 + 14] = 29;
  overlap[kFirstField + 20 + 15] = 0;
  cases.push_back({"two data fields sharing bytes", overlap});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_FALSE(Dictionary::Parse(c.bytes.data(), c.bytes.size(), &why).has_value());
    EXPECT_FALSE(why.empty());
  }
}
