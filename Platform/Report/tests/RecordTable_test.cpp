// The in-memory record table: field definitions, the append/post cycle, cuts and navigation.
#include <gtest/gtest.h>

#include "Report/RecordTable.h"

using namespace report;

namespace {

class RecordTableTest : public ::testing::Test {
protected:
  void SetUp() override {
    t.AddField("MEGJ_SOR", FieldType::String, 10);
    t.AddField("SUB_ERTEK_VAN", FieldType::Boolean);
    t.AddField("KOTELEZO", FieldType::String, 0, true);
    t.CreateDataSet();
  }
  void Add(const std::string& text, bool flag) {
    t.Append();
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
  t.First();
  while (!t.IsEmpty()) t.Delete();
  EXPECT_EQ(-1, t.RecNo());
  EXPECT_EQ("", t.FieldText("MEGJ_SOR"));
}

TEST_F(RecordTableTest, RefusesWhatADataSetRefuses) {
  t.Append();
  t.SetValue("MEGJ_SOR", "a");
  EXPECT_THROW(t.Post(), ReportError);  // required field empty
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

}  // namespace
