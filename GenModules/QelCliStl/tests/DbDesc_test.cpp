// A description of the test schema without any server: record buffers and copies, the text
// form of every field type both ways, the selection in memory (stepping, ordering, locating,
// dropping, aggregates), keys, table options and structure files.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "QelUtils/QelExcept.h"
#include "TestStation.h"

using clitest::Catch;
using clitest::QtestDescription;

namespace {

// Appends one MINTA record with the given field texts to the current selection.
void AddRow(DbDescription& d, const std::vector<std::pair<std::string, std::string>>& fields) {
  d.ClearRecBuffer("MINTA");
  for (const auto& f : fields) d.SetFieldValue(f.second, d.GetFldNo("MINTA", f.first));
  d.AppendBuffer("MINTA");
}

// The M_ID of every record of the MINTA selection, in order.
std::string Ids(DbDescription& d) {
  std::string out;
  d.Step(5, "MINTA");
  while (d.Fetch("MINTA")) out += d.GetFieldValue("MINTA", "M_ID");
  return out;
}

class Qtest : public ::testing::Test {
protected:
  DbDescription d = QtestDescription();
  int Fld(const char* name) { return d.GetFldNo("MINTA", name); }
};

TEST_F(Qtest, InitGivesEveryTableAnEmptyBufferAndSelection) {
  EXPECT_STREQ("QTEST", d.GetDbName());
  EXPECT_EQ(99, d.GetDbNumber());
  EXPECT_EQ(10014, d.GetConnection());
  EXPECT_EQ(49, d.GetRecSize("minta"));
  void* copy = nullptr;
  ASSERT_TRUE(d.CopyRecBuffer(&copy, "MINTA"));
  EXPECT_EQ(std::string(49, '\0'), std::string(static_cast<char*>(copy), 49));
  delete[] static_cast<char*>(copy);
  EXPECT_EQ(0, d.Size("MINTA"));
  EXPECT_EQ(-1, d.GetCursorPos("MINTA"));
  EXPECT_EQ(DbDescription::DefaultTableOptions(), d.GetTableOptions("tetel"));
  EXPECT_EQ("", d.GetIndex("MINTA"));
  EXPECT_FALSE(d.CopyRecBuffer(&copy, "NINCS"));
  EXPECT_EQ(11, d.GetFldSize("MINTA", "M_ID", true));
  EXPECT_EQ(12, d.GetFldSize("MINTA", "M_ID", false));
}

TEST_F(Qtest, CopiesShareTheDictionaryButNotBuffersOrSelections) {
  d.SetConnection(7);
  d.AddTableOption("MINTA", rtoDeferLobs);
  AddRow(d, {{"M_ID", "EREDETI"}});
  DbDescription copy(d);
  DbDescription assigned;
  assigned = d;
  for (DbDescription* other : {&copy, &assigned}) {
    EXPECT_EQ(&d.GetDbStruct(), &other->GetDbStruct());
    EXPECT_EQ(7, other->GetConnection());
    EXPECT_EQ(d.GetTableOptions("MINTA"), other->GetTableOptions("MINTA"));
    EXPECT_EQ("EREDETI", other->GetFieldValue("MINTA", "M_ID"));
    other->SetFieldValue("MASOLAT", Fld("M_ID"));
    AddRow(*other, {{"M_ID", "UJ"}});
  }
  EXPECT_EQ("EREDETI", d.GetFieldValue("MINTA", "M_ID"));
  EXPECT_EQ(1, d.Size("MINTA"));
  EXPECT_EQ(2, copy.Size("MINTA"));
  EXPECT_STREQ("QTEST", copy.GetDbName());
}

TEST(DbDescInit, DescriptionsWithoutDictionaryGetTheirOwn) {
  DbDescription a = QtestDescription();
  DbDescription b;
  const char tiny[22] = {};
  b.Init(tiny, sizeof tiny, "ures", 5);
  EXPECT_NE(&a.GetDbStruct(), &b.GetDbStruct());
  EXPECT_STREQ("QTEST", a.GetDbName());
  EXPECT_STREQ("URES", b.GetDbName());
  EXPECT_EQ(-1, b.GetRecNo("MINTA"));
  EXPECT_STREQ("", DbDescription().GetDbName());
}

struct FieldTextCase {
  const char* name;
  const char* field;
  std::string in;
  std::string out;  // the text read back
  int code;         // or what the write raises
};

TEST_F(Qtest, TextFormOfEveryFieldTypeBothWays) {
  const std::vector<FieldTextCase> cases = {
      {"text", "M_ID", "ABC", "ABC", 0},
      {"text of the whole width", "M_ID", "ABCDEFGHIJK", "ABCDEFGHIJK", 0},
      {"text one too long", "M_ID", "ABCDEFGHIJKL", "", 2040},
      {"empty text", "M_ID", "", "", 0},
      {"accented text", "M_ID", "ÁRVÍZTŰRŐ", "ÁRVÍZTŰRŐ", 0},
      {"one character", "M_JEL", "A", "A", 0},
      {"one character by hex", "M_JEL", "0x41", "A", 0},
      {"one character by two digits", "M_JEL", "4f", "O", 0},
      {"one character empty is the zero byte", "M_JEL", "", "", 0},
      {"one character accented", "M_JEL", "é", "é", 0},
      {"one character bad hex", "M_JEL", "G1", "", 2004},
      {"raw bytes", "M_NYERS", "xyz", "xyz", 0},
      {"raw bytes too long", "M_NYERS", "wxyz", "", 2040},
      {"unsigned short top", "M_ROVID", "65535", "65535", 0},
      {"unsigned short from -1", "M_ROVID", "-1", "65535", 0},
      {"short cut to 16 bits", "M_ROVID", "70000", "4464", 0},
      {"short of no number", "M_ROVID", "abc", "0", 0},
      {"short after blanks, stops at a letter", "M_ROVID", "  12x", "12", 0},
      {"signed short -1", "M_A", "-1", "-1", 0},
      {"signed short wraps", "M_A", "32768", "-32768", 0},
      {"signed short of 65535", "M_A", "65535", "-1", 0},
      {"int lowest", "M_EGESZ", "-2147483648", "-2147483648", 0},
      {"int highest", "M_EGESZ", "2147483647", "2147483647", 0},
      {"int above stays at the top", "M_EGESZ", "2147483648", "2147483647", 0},
      {"int far below stays at the bottom", "M_EGESZ", "-99999999999", "-2147483648", 0},
      {"int with sign and tail", "M_EGESZ", "  +42abc", "42", 0},
      {"int of no number", "M_EGESZ", "x", "0", 0},
      {"long", "M_HOSSZU", "-123", "-123", 0},
      {"address highest", "M_CIM", "4294967295", "4294967295", 0},
      {"address from -1", "M_CIM", "-1", "4294967295", 0},
      {"address above stays at the top", "M_CIM", "4294967296", "4294967295", 0},
      {"float", "M_VALOS", "1.5", "1.5", 0},
      {"float widened", "M_VALOS", "0.1", "0.100000001490116", 0},
      {"float of no number", "M_VALOS", "abc", "0", 0},
      {"double", "M_DUPLA", "3.25", "3.25", 0},
      {"double small", "M_DUPLA", "-0.000015", "-0.000015", 0},
      {"double with exponent", "M_DUPLA", "1e3", "1000", 0},
      {"double to 15 digits", "M_DUPLA", "1234567890.123456789", "1234567890.12346", 0},
      {"member of a group", "M_B", "7", "7", 0},
  };
  for (const FieldTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    d.ClearRecBuffer("MINTA");
    const clitest::Raised r = Catch([&] { EXPECT_TRUE(d.SetFieldValue(c.in, Fld(c.field))); });
    EXPECT_EQ(c.code, r.code);
    if (c.code != 0) {
      EXPECT_EQ(StrVector() << "MINTA" << c.field, r.args);
      EXPECT_EQ("DbDescription::Str2Rdm", r.function);
    }
    EXPECT_EQ(c.out, d.GetFieldValue("MINTA", c.field));
  }
}

TEST_F(Qtest, GroupsAndCompoundKeysHaveNoTextForm) {
  EXPECT_FALSE(d.SetFieldValue("1", Fld("M_CSOPORT")));
  EXPECT_FALSE(d.SetFieldValue("1", Fld("M_KULCS")));
  EXPECT_EQ("", d.GetFieldValue(Fld("M_KULCS")));
  char out[8];
  void* rec = nullptr;
  d.CopyRecBuffer(&rec, "MINTA");
  const clitest::Raised raw = Catch([&] { d.GetFieldValue(rec, out, Fld("M_CSOPORT")); });
  EXPECT_EQ(2003, raw.code);
  EXPECT_TRUE(raw.args.empty());
  const clitest::Raised byName = Catch([&] { d.GetFieldValue(rec, out, "MINTA", "NINCS"); });
  EXPECT_EQ(2003, byName.code);
  EXPECT_EQ(StrVector() << "MINTA"
                        << "NINCS",
            byName.args);
  delete[] static_cast<char*>(rec);
  EXPECT_EQ(2003, Catch([&] { d.GetFieldValue(9000); }).code);
  EXPECT_FALSE(d.SetFieldValue("1", 9000));
}

TEST_F(Qtest, ATextLeavesNoBytesOfTheEarlierOneBehindIt) {
  d.SetFieldValue("ABCDEFGHIJK", Fld("M_ID"));
  d.SetFieldValue("AB", Fld("M_ID"));
  char bytes[12];
  void* rec = nullptr;
  d.CopyRecBuffer(&rec, "MINTA");
  d.GetFieldValue(rec, bytes, Fld("M_ID"));
  delete[] static_cast<char*>(rec);
  EXPECT_EQ(std::string("AB\0\0\0\0\0\0\0\0\0\0", 12), std::string(bytes, 12));
}

// The one-character field, flagged unsigned in a patched copy of the dictionary.
TEST(DbDescText, ZeroByteOfAnUnsignedCharacterIsAOneCharacterText) {
  std::string dict = clitest::QtestDictionary();
  DbDescription plain = QtestDescription();
  const int index = plain.GetRecEntry("MINTA").firstField + 1;  // M_JEL
  int16_t counts[7];
  std::memcpy(counts, dict.data() + 8, sizeof counts);
  const size_t at = 22 + 60 * size_t(counts[0]) + 12 * size_t(counts[1]) + 20 * size_t(index) + 18;
  dict[at] = static_cast<char>(dict[at] | kFldUnsigned);
  DbDescription patched;
  patched.Init(dict.data(), static_cast<int>(dict.size()), "QTEST", 99);
  const int jel = patched.GetFldNo("MINTA", "M_JEL");
  EXPECT_EQ(std::string(1, '\0'), patched.GetFieldValue(jel));
  EXPECT_EQ("", plain.GetFieldValue(plain.GetFldNo("MINTA", "M_JEL")));
}

TEST(DbDescText, Hex2Char) {
  struct Case {
    std::string text;
    int value;  // -1: refused with 2004
  };
  const std::vector<Case> cases = {{"", 0},      {"A", 65},    {"a", 97},  {"41", 65},    {"0x41", 65},
                                   {"0X41", 65}, {"ff", 255},  {"G1", -1}, {"0x1F3", -1}, {"123", -1},
                                   {"0y41", -1}, {"0xG1", -1}, {"0x", -1}, {"é", 0xE9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int value = -1;
    const clitest::Raised r = Catch([&] { value = static_cast<unsigned char>(DbDescription::Hex2Char(c.text)); });
    EXPECT_EQ(c.value, value);
    EXPECT_EQ(c.value < 0 ? 2004 : 0, r.code);
    EXPECT_EQ(c.value < 0 ? "DbDescription::Hex2Char" : "", r.function);
  }
}

TEST_F(Qtest, StepsFetchesAndCursorPositionsInTheSelection) {
  for (const char* id : {"A", "B", "C"}) AddRow(d, {{"M_ID", id}});
  struct Case {
    const char* name;
    char step;
    bool result;
    int cursor;
    std::string buffer;
  };
  d.SetCursorPos("MINTA", 1);
  const std::vector<Case> cases = {
      {"next from the middle", 2, true, 2, "C"},
      {"next at the last", 2, false, 2, ""},
      {"first", 0, true, 0, "A"},
      {"previous at the first", 1, false, 0, ""},
      {"last", 3, true, 2, "C"},
      {"previous", 1, true, 1, "B"},
      {"before the first", 5, true, -1, ""},
      {"previous from before", 1, false, -1, ""},
      {"next from before is the first", 2, true, 0, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, d.Step(c.step, "MINTA"));
    EXPECT_EQ(c.cursor, d.GetCursorPos("MINTA"));
    EXPECT_EQ(c.buffer, d.GetFieldValue("MINTA", "M_ID"));
  }
  EXPECT_EQ(2005, Catch([&] { d.Step(4, "MINTA"); }).code);
  EXPECT_EQ(StrVector("NINCS"), Catch([&] { d.Step(0, "NINCS"); }).args);
  EXPECT_FALSE(d.SetCursorPos("NINCS", -2));
  EXPECT_FALSE(d.SetCursorPos("MINTA", 3));
  EXPECT_TRUE(d.SetCursorPos("MINTA", 2));
  EXPECT_EQ("C", d.GetFieldValue("MINTA", "M_ID"));
  EXPECT_TRUE(d.SetCursorPos("MINTA", -1));
  EXPECT_EQ("", d.GetFieldValue("MINTA", "M_ID"));
  EXPECT_EQ("ABC", Ids(d));
  EXPECT_FALSE(d.Fetch("MINTA"));
  EXPECT_EQ("", d.GetFieldValue("MINTA", "M_ID"));
  EXPECT_EQ(2002, Catch([&] { d.AddToBuffer("NINCS", "", 0); }).code);
}

TEST_F(Qtest, AscendingKeepsTiesInOrderAndDescendingReversesThem) {
  struct Case {
    const char* name;
    const char* field;
    std::vector<std::string> values;  // of the records A, B, C, D
    bool descending;
    std::string order;
  };
  const std::vector<Case> cases = {
      {"numbers ascending", "M_HOSSZU", {"3", "1", "2", "1"}, false, "BDCA"},
      {"numbers descending", "M_HOSSZU", {"3", "1", "2", "1"}, true, "ACDB"},
      {"texts without regard to a-z case", "M_NYERS", {"b", "A", "a", "B"}, false, "BCAD"},
      {"texts descending", "M_NYERS", {"b", "A", "a", "B"}, true, "DACB"},
      {"accented letters after the plain ones", "M_NYERS", {"é", "z", "E", "Z"}, false, "CBDA"},
      {"one character as signed", "M_JEL", {"A", "é", "B", "a"}, false, "BACD"},
      {"unsigned short", "M_ROVID", {"65535", "1", "40000", "0"}, false, "DBCA"},
      {"signed short", "M_A", {"-1", "1", "-300", "0"}, false, "CADB"},
      {"double", "M_DUPLA", {"2.5", "-1", "2.25", "10"}, false, "BCAD"},
      {"all equal come reversed descending", "M_EGESZ", {"5", "5", "5", "5"}, true, "DCBA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.ClearBuffer("MINTA");
    const char* ids[] = {"A", "B", "C", "D"};
    for (size_t i = 0; i < 4; ++i) AddRow(d, {{"M_ID", ids[i]}, {c.field, c.values[i]}});
    d.OrderBy("MINTA", c.field, c.descending);
    EXPECT_EQ(c.order, Ids(d));
    EXPECT_EQ(c.field, d.Order("minta"));
  }
}

TEST_F(Qtest, OrderingKeepsTheCursorIndexAndRemembersItsField) {
  for (const char* v : {"3", "1", "2"}) AddRow(d, {{"M_ID", v}, {"M_HOSSZU", v}});
  d.SetCursorPos("MINTA", 2);
  d.OrderBy("MINTA", "m_hosszu", true);
  EXPECT_EQ(2, d.GetCursorPos("MINTA"));
  EXPECT_EQ("1", d.GetFieldValue("MINTA", "M_ID"));
  d.OrderBy("MINTA", "", false);
  EXPECT_EQ("3", d.GetFieldValue("MINTA", "M_ID"));
  EXPECT_EQ("M_HOSSZU", d.Order("MINTA"));
  d.ClearBuffer("MINTA");
  EXPECT_EQ("", d.Order("MINTA"));
  EXPECT_EQ(2003, Catch([&] { d.OrderBy("MINTA", "", false); }).code);
  EXPECT_EQ(2002, Catch([&] { d.Order("NINCS"); }).code);
  for (const char* v : {"1", "2"}) AddRow(d, {{"M_CIM", v}});
  const clitest::Raised r = Catch([&] { d.OrderBy("MINTA", "M_CIM", false); });
  EXPECT_EQ(2006, r.code);
  EXPECT_EQ(StrVector() << "MINTA"
                        << "M_CIM",
            r.args);
}

TEST_F(Qtest, LocatingFindsTheFirstRecordWhereEveryConditionHolds) {
  AddRow(d, {{"M_ID", "A"}, {"M_HOSSZU", "1"}, {"M_EGESZ", "1"}});
  AddRow(d, {{"M_ID", "B"}, {"M_HOSSZU", "1"}, {"M_EGESZ", "2"}});
  AddRow(d, {{"M_ID", "c"}, {"M_HOSSZU", "2"}, {"M_EGESZ", "2"}});
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> conditions;
    int start;
    int found;
  };
  const std::vector<Case> cases = {
      {"one condition", {{"M_HOSSZU", "1"}}, 0, 0},
      {"from a later start", {{"M_HOSSZU", "1"}}, 1, 1},
      {"both conditions", {{"M_HOSSZU", "1"}, {"M_EGESZ", "2"}}, 0, 1},
      {"text without regard to case", {{"M_ID", "C"}}, 0, 2},
      {"number text read as a number", {{"M_EGESZ", "+2.9"}}, 0, 1},
      {"none", {{"M_HOSSZU", "9"}}, 0, -1},
      {"start at the count", {{"M_HOSSZU", "2"}}, 3, -1},
      {"no conditions match at the start", {}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.found, d.LocatePos("MINTA", c.conditions, c.start));
  }
  EXPECT_EQ(-1, d.LocatePos("NINCS", "M_ID", "A", -1));
  EXPECT_EQ(2003, Catch([&] { d.LocatePos("MINTA", "NINCS", "A", 0); }).code);
  ASSERT_TRUE(d.Locate("MINTA", "M_ID", "b", 0));
  EXPECT_EQ(1, d.GetCursorPos("MINTA"));
  EXPECT_EQ("B", d.GetFieldValue("MINTA", "M_ID"));
  EXPECT_EQ(-1, d.LocatePos("MINTA", "M_ID", "x", 0));
  EXPECT_EQ("B", d.GetFieldValue("MINTA", "M_ID"));
}

TEST_F(Qtest, DroppingRecordsMovesTheCursorWithItsRecord) {
  struct Case {
    const char* name;
    int cursor;
    int drop;
    bool result;
    std::string left;
    int cursorAfter;
    std::string buffer;
  };
  const std::vector<Case> cases = {
      {"before the cursor", 2, 0, true, "BCD", 1, "C"},
      {"at the cursor", 1, 1, true, "ACD", 1, "C"},
      {"after the cursor", 1, 3, true, "ABC", 1, "B"},
      {"with the cursor on the last", 3, 0, true, "BCD", 3, "D"},
      {"the last with the cursor on it", 3, 3, true, "ABC", 3, "C"},
      {"a negative position", 1, -1, false, "ABCD", 1, "B"},
      {"beyond the selection", 1, 4, false, "ABCD", 1, "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.ClearBuffer("MINTA");
    for (const char* id : {"A", "B", "C", "D"}) AddRow(d, {{"M_ID", id}});
    d.SetCursorPos("MINTA", c.cursor);
    EXPECT_EQ(c.result, d.Drop("MINTA", c.drop));
    EXPECT_EQ(c.cursorAfter, d.GetCursorPos("MINTA"));
    EXPECT_EQ(c.buffer, d.GetFieldValue("MINTA", "M_ID"));
    EXPECT_EQ(c.left, Ids(d));
  }
  d.ClearBuffer("MINTA");
  AddRow(d, {{"M_ID", "A"}});
  d.SetCursorPos("MINTA", 0);
  EXPECT_TRUE(d.DeleteBuffer("MINTA"));
  EXPECT_EQ(0, d.Size("MINTA"));
  EXPECT_EQ("", d.GetFieldValue("MINTA", "M_ID"));
}

TEST_F(Qtest, LocateAndDropAllRemovesNeighboursToo) {
  for (const char* v : {"1", "2", "2", "3", "2"}) AddRow(d, {{"M_ID", v}, {"M_HOSSZU", v}});
  EXPECT_EQ(1, d.LocateAndDrop("MINTA", "M_HOSSZU", "2", 0));
  d.LocateAndDropAll("MINTA", "M_HOSSZU", "2", 0);
  EXPECT_EQ("13", Ids(d));
}

TEST_F(Qtest, UpdateBufferWritesOverTheCurrentRecordOnly) {
  AddRow(d, {{"M_ID", "A"}});
  d.Step(5, "MINTA");
  EXPECT_FALSE(d.UpdateBuffer("MINTA", false));
  const clitest::Raised r = Catch([&] { d.UpdateBuffer("MINTA", true); });
  EXPECT_EQ(10002, r.code);
  EXPECT_EQ(StrVector("MINTA"), r.args);
  d.Step(0, "MINTA");
  d.SetFieldValue("Z", Fld("M_ID"));
  EXPECT_TRUE(d.UpdateBuffer("MINTA", true));
  EXPECT_EQ("Z", Ids(d));
}

TEST_F(Qtest, Aggregates) {
  struct Case {
    const char* name;
    const char* field;
    char kind;
    std::string result;
    int code;
  };
  const std::vector<Case> cases = {
      {"count", "M_HOSSZU", 0, "3", 0},
      {"count of *", "*", 0, "3", 0},
      {"sum", "M_HOSSZU", 1, "7", 0},
      {"average", "M_HOSSZU", 2, "2.33333", 0},
      {"maximum", "M_HOSSZU", 3, "4", 0},
      {"minimum", "M_HOSSZU", 4, "1", 0},
      {"text maximum ignores a-z case", "M_NYERS", 3, "ABD", 0},
      {"text minimum", "M_NYERS", 4, "Abb", 0},
      {"sum of doubles", "M_DUPLA", 1, "0.75", 0},
      {"no such kind", "M_HOSSZU", 5, "", 2007},
      {"* only counts", "*", 1, "", 2003},
      {"addresses do not compare", "M_CIM", 3, "", 2006},
      {"texts do not sum", "M_NYERS", 1, "", 2006},
  };
  AddRow(d, {{"M_HOSSZU", "1"}, {"M_NYERS", "abc"}, {"M_DUPLA", "0.5"}});
  AddRow(d, {{"M_HOSSZU", "2"}, {"M_NYERS", "ABD"}, {"M_DUPLA", "0.5"}});
  AddRow(d, {{"M_HOSSZU", "4"}, {"M_NYERS", "Abb"}, {"M_DUPLA", "-0.25"}});
  d.SetCursorPos("MINTA", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string result;
    EXPECT_EQ(c.code, Catch([&] { result = d.DoAggregate("MINTA", c.field, c.kind); }).code);
    EXPECT_EQ(c.result, result);
  }
  EXPECT_EQ("2", d.GetFieldValue("MINTA", "M_HOSSZU"));
  d.ClearBuffer("MINTA");
  for (char kind = 0; kind <= 4; ++kind) EXPECT_EQ("0", d.DoAggregate("MINTA", "M_HOSSZU", kind));
}

TEST_F(Qtest, KeysFromTheDictionary) {
  EXPECT_EQ("M_ID", d.GetPrimaryIndexName("minta"));
  EXPECT_EQ("", d.GetPrimaryIndexName("TETEL"));
  EXPECT_TRUE(d.InPrimaryIndex("MINTA", "M_ID"));
  EXPECT_FALSE(d.InPrimaryIndex("MINTA", "m_id"));
  EXPECT_EQ(2003, Catch([&] { d.InPrimaryIndex("TETEL", "T_ID"); }).code);
  EXPECT_TRUE(d.IsCompoundKey("MINTA", "M_KULCS"));
  EXPECT_FALSE(d.IsCompoundKey("MINTA", "M_ID"));
  EXPECT_TRUE(d.InCompoundKey("minta", "M_KULCS", "m_hosszu"));
  EXPECT_FALSE(d.InCompoundKey("MINTA", "M_KULCS", "M_JEL"));
  EXPECT_FALSE(d.InCompoundKey("MINTA", "NINCS", "M_ID"));
  EXPECT_FALSE(d.InCompoundKey("MINTA", "M_ID", "M_ID"));
  StrVector members;
  d.FieldsInKey("MINTA", "M_KULCS", members);
  d.FieldsInKey("MINTA", "m_id", members);
  EXPECT_EQ(StrVector() << "M_HOSSZU"
                        << "M_ID"
                        << "m_id",
            members);
  const clitest::Raised r = Catch([&] { d.FieldsInKey("MINTA", "NINCS", members); });
  EXPECT_EQ(2003, r.code);
  EXPECT_TRUE(r.args.empty());
  d.SetFieldValue("X1", Fld("M_ID"));
  d.SetFieldValue("12", Fld("M_HOSSZU"));
  StrVector values = {"old"};
  d.GetFieldValues("MINTA",
                   StrVector() << "M_HOSSZU"
                               << "m_id",
                   values);
  EXPECT_EQ(StrVector() << "12"
                        << "X1",
            values);
}

TEST_F(Qtest, TableOptions) {
  EXPECT_EQ(RdmTableOptions({rtoClearOnFailedFind}), DbDescription::DefaultTableOptions());
  d.AddTableOption("minta", rtoPrimaryKeyWrite);
  EXPECT_EQ(RdmTableOptions({rtoPrimaryKeyWrite, rtoClearOnFailedFind}), d.GetTableOptions("MINTA"));
  d.DelTableOptionFromAll(rtoClearOnFailedFind);
  EXPECT_EQ(RdmTableOptions(), d.GetTableOptions("TETEL"));
  d.AddTableOptionToAll(rtoKeepUnlinked);
  EXPECT_EQ(RdmTableOptions({rtoKeepUnlinked}), d.GetTableOptions("QTESTSYS"));
  d.SetTableOptions("TETEL", {rtoDeferLobs});
  EXPECT_EQ(RdmTableOptions({rtoDeferLobs}), d.GetTableOptions("tetel"));
  EXPECT_EQ(8, Catch([&] { d.GetTableOptions("NINCS"); }).code);
  EXPECT_EQ(8, Catch([&] { d.AddTableOption("NINCS", rtoDeferLobs); }).code);
}

TEST_F(Qtest, StructureFilesRebuildTheDescription) {
  clitest::TempDir dir;
  ASSERT_EQ(0, d.SaveStructFile((dir.Path() + "/").c_str()));
  void* block = nullptr;
  int size = 0;
  ASSERT_EQ(0, d.GetStructBuffer(&block, &size));
  std::free(block);
  DbDescription loaded;
  EXPECT_EQ(10011, loaded.LoadStructFile((dir.Path() + "/NINCS.dbd").c_str(), "qtest", 99));
  EXPECT_EQ(-1, loaded.GetRecNo("MINTA"));
  ASSERT_EQ(0, loaded.LoadStructFile((dir.Path() + "/QTEST.dbd").c_str(), "qtest", 42));
  EXPECT_STREQ("QTEST", loaded.GetDbName());
  EXPECT_EQ(42, loaded.GetDbNumber());
  EXPECT_EQ(49, loaded.GetRecSize("MINTA"));
  EXPECT_EQ(DbDescription::DefaultTableOptions(), loaded.GetTableOptions("MINTA"));
  EXPECT_EQ(d.GetFldNo("TETEL", "T_M_ID"), loaded.GetFldNo("TETEL", "T_M_ID"));
}

}  // namespace
