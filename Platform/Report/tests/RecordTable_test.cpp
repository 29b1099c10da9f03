// The in-memory record table: field definitions, the append/post cycle, cuts and navigation.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Report/RecordTable.h"

using namespace report;

namespace {

// Two fixtures drive RecordTable the way a form would: fields are added, CreateDataSet opens the
// table, and records go in through Append, SetValue and Post. The first fixture creates the data
// set in SetUp, so its tests start with an empty, open table. The second leaves that step to each
// test, which adds its indexes first. Reading walks from First to Eof with Next, in the order of
// the active index.
class RecordTableTest : public ::testing::Test {
protected:
  void SetUp() override {
    t.AddField("MEGJ_SOR", FieldType::String, 10);
    t.AddField("SUB_ERTEK_VAN", FieldType::Boolean);
    // The last argument makes the field required, so Add has to fill it or Post throws.
    t.AddField("KOTELEZO", FieldType::String, 0, true);
    t.CreateDataSet();
  }
  void Add(const std::string& text, bool flag) {
    t.Append();
    // The field was declared in capitals; finding it here shows that names are matched without
    // regard to case.
    t.SetValue("megj_sor", text);
    t.SetBool("SUB_ERTEK_VAN", flag);
    t.SetValue("KOTELEZO", "x");
    t.Post();
  }
  RecordTable t{"cdsMegj"};
};

TEST_F(RecordTableTest, StoresRecordsInAppendOrderWithTextsCutAtTheFieldSize) {
  Add("rövid", true);
  Add("hosszabb mint tíz bájt", false);
  // The length is given because a plain literal would end at the NUL: 3 + 1 + 4 = 8 bytes go in,
  // and the table keeps only "nul".
  Add(std::string("nul\0utan", 8), true);
  ASSERT_EQ(3, t.RecordCount());
  struct Case {
    int rec;
    const char* text;
    bool flag;
  };
  for (const Case& c : std::vector<Case>{{0, "rövid", true}, {1, "hosszabb m", false}, {2, "nul", true}}) {
    SCOPED_TRACE(c.rec);
    t.MoveTo(c.rec);
    EXPECT_EQ(c.text, t.FieldText("MEGJ_SOR"));
    EXPECT_EQ(c.flag, t.AsBool("SUB_ERTEK_VAN"));
    EXPECT_EQ(c.flag ? "True" : "False", t.Value("sub_ertek_van"));
  }
  // An unknown field name reads as empty text instead of throwing.
  EXPECT_EQ("", t.FieldText("NINCS_ILYEN"));
}

TEST_F(RecordTableTest, NavigatesAndDeletesLikeADataSet) {
  for (int i = 0; i < 3; ++i) Add(std::to_string(i), false);
  t.First();
  std::string seen;
  while (!t.Eof()) {
    seen += t.Value("MEGJ_SOR");
    t.Next();
  }
  EXPECT_EQ("012", seen);
  // The reading loop ended at Eof, so the deletes need a current record again.
  t.First();
  while (!t.IsEmpty()) t.Delete();
  EXPECT_EQ(-1, t.RecNo());
  EXPECT_EQ("", t.FieldText("MEGJ_SOR"));
}

TEST_F(RecordTableTest, RefusesWhatADataSetRefuses) {
  t.Append();
  t.SetValue("MEGJ_SOR", "a");
  EXPECT_THROW(t.Post(), ReportError);  // required field empty
  // The failed Post left the record pending; Cancel drops it, hence the count of 0.
  t.Cancel();
  EXPECT_EQ(0, t.RecordCount());
  EXPECT_THROW(t.SetValue("MEGJ_SOR", "b"), ReportError);  // not editing
  EXPECT_THROW(t.AddField("megj_sor"), ReportError);       // same name, other case
  RecordTable closed;
  closed.AddField("A");
  EXPECT_THROW(closed.Append(), ReportError);
  RecordTable noFields;
  EXPECT_THROW(noFields.CreateDataSet(), ReportError);
}

TEST_F(RecordTableTest, FieldVisibilityIsKeptPerField) {
  t.SetFieldVisible("megj_sor", false);
  EXPECT_FALSE(t.Field(0).visible);
  EXPECT_TRUE(t.Field(1).visible);
}

// Reading order: the active index, stable, by unsigned bytes unless a comparator says otherwise.
class IndexedTable : public ::testing::Test {
protected:
  void SetUp() override {
    t.AddField("GROUP", FieldType::String, 80);
    t.AddField("Tetel", FieldType::String, 80);
  }
  void Add(const std::string& group, const std::string& item) {
    t.Append();
    t.SetValue("GROUP", group);
    t.SetValue("Tetel", item);
    t.Post();
  }
  // Returns "group:item" for each record and leaves the table at Eof, so a test must call First
  // before it edits or deletes.
  std::vector<std::string> Read() {
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next()) out.push_back(t.Value("GROUP") + ":" + t.Value("Tetel"));
    return out;
  }
  RecordTable t{"cds"};
};

TEST_F(IndexedTable, TheActiveIndexOrdersByBytesAndKeepsTheAppendOrderOfEqualKeys) {
  t.AddIndex("GROUPI", {"GROUP"});
  t.AddIndex("BOTH", {"GROUP", "Tetel"});
  t.CreateDataSet();
  t.SetIndexName("GROUPI");
  // "Á" (0xC1) after "Z", a capital before its small letter, a prefix first.
  for (const auto& [g, i] : std::vector<std::pair<std::string, std::string>>{
           {"Á", "1"}, {"Z", "2"}, {"a", "3"}, {"Z", "1"}, {"A", "4"}, {"", "5"}, {"Z", "0"}})
    Add(g, i);
  // The three "Z" records tie on GROUP and stay as appended: 2, 1, 0. BOTH breaks the tie by
  // Tetel.
  EXPECT_EQ((std::vector<std::string>{":5", "A:4", "Z:2", "Z:1", "Z:0", "a:3", "Á:1"}), Read());
  t.SetIndexName("BOTH");
  EXPECT_EQ((std::vector<std::string>{":5", "A:4", "Z:0", "Z:1", "Z:2", "a:3", "Á:1"}), Read());
  t.SetIndexName("");
  EXPECT_EQ((std::vector<std::string>{"Á:1", "Z:2", "a:3", "Z:1", "A:4", ":5", "Z:0"}), Read());
}

TEST_F(IndexedTable, EditsAndDeletesKeepTheOrderAndAComparatorReplacesTheBytes) {
  // The swapped comparison is positive when b is the greater, so greater texts come first: c, b,
  // a.
  t.AddIndex("DESC", {"Tetel"}, [](const std::string& a, const std::string& b) { return b.compare(a); });
  t.CreateDataSet();
  t.SetIndexName("desc");
  Add("x", "b");
  EXPECT_EQ("b", t.Value("Tetel")) << "a posted record stays current";
  Add("x", "a");
  Add("x", "c");
  EXPECT_EQ((std::vector<std::string>{"x:c", "x:b", "x:a"}), Read());
  t.First();
  t.Edit();
  // "0" is below the letters in bytes, so descending order moves the record from place 0 to place
  // 2, and it stays current.
  t.SetValue("Tetel", "0");
  t.Post();
  EXPECT_EQ("0", t.Value("Tetel"));
  EXPECT_EQ(2, t.RecNo());
  EXPECT_EQ((std::vector<std::string>{"x:b", "x:a", "x:0"}), Read());
  t.First();
  t.Delete();
  EXPECT_EQ((std::vector<std::string>{"x:a", "x:0"}), Read());
  EXPECT_THROW(t.SetIndexName("NINCS"), ReportError);
  EXPECT_THROW(t.AddIndex("DESC", {"Tetel"}), ReportError);
}

}  // namespace
