// The description against the real client library on a fresh station file made by its creation
// tool: stepping by key, finding with and without the clear-after-failed-find option, writing
// by primary key, selections by condition with fetching, adding selections, aggregates.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "QelCliStl/FncLoader.h"
#include "TestStation.h"

using clitest::Catch;

namespace {

class Server : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FncLoader::Instance().IsLoaded());
    // The tests own these tables whatever a new station is seeded with.
    for (const char* table : {"MEGYE", "IRANYITOSZAM", "ELER_TIPUS"}) d.TruncateTable(table);
  }

  void Set(const char* table, const char* field, const std::string& value) {
    ASSERT_TRUE(d.SetFieldValue(value, d.GetFldNo(table, field)));
  }
  std::string Get(const char* table, const char* field) { return d.GetFieldValue(table, field); }

  void AddCounty(int number, const std::string& name) {
    d.ClearRecBuffer("MEGYE");
    Set("MEGYE", "MEGY_NUM", std::to_string(number));
    Set("MEGYE", "MEGY_NEV", name);
    d.Append("megye");
  }
  void AddPostcode(int code, int county, const std::string& place) {
    d.ClearRecBuffer("IRANYITOSZAM");
    Set("IRANYITOSZAM", "IRSZ_SZAM", std::to_string(code));
    Set("IRANYITOSZAM", "MEGY_NUM", std::to_string(county));
    Set("IRANYITOSZAM", "IRSZ_TELEPULES", place);
    d.Append("IRANYITOSZAM");
  }
  void AddPostcodes() {
    AddPostcode(7600, 2, "Pécs");
    AddPostcode(6000, 3, "Kecskemét");
    AddPostcode(7600, 2, "Pécs-Kertváros");
    AddPostcode(5600, 4, "Békéscsaba");
    AddPostcode(1011, 1, "Budapest");
  }
  // The postcodes of the selection in their order, read with Fetch from before the first.
  std::string Codes() {
    std::string out;
    d.Step(5, "IRANYITOSZAM");
    while (d.Fetch("IRANYITOSZAM")) out += (out.empty() ? "" : " ") + Get("IRANYITOSZAM", "IRSZ_SZAM");
    return out;
  }
  // The same, sorted, for selections whose order is the library's.
  std::string SortedCodes() {
    std::vector<std::string> codes;
    d.Step(5, "IRANYITOSZAM");
    while (d.Fetch("IRANYITOSZAM")) codes.push_back(Get("IRANYITOSZAM", "IRSZ_SZAM"));
    std::sort(codes.begin(), codes.end());
    std::string out;
    for (const std::string& c : codes) out += (out.empty() ? "" : " ") + c;
    return out;
  }

  clitest::ToolStation station;
  DbDescription& d = station.Alap();
};

TEST_F(Server, GoStepsByKeyAndAnEmptyTableClearsTheBuffer) {
  Set("MEGYE", "MEGY_NUM", "9");
  EXPECT_FALSE(d.Go(0, "MEGYE"));
  EXPECT_EQ("0", Get("MEGYE", "MEGY_NUM"));
  EXPECT_EQ(0, d.Size("MEGYE"));
  AddCounty(2, "Baranya");
  AddCounty(1, "Bács-Kiskun");
  AddCounty(3, "Békés");
  d.SetIndex("megye", "megy_num");
  EXPECT_EQ("MEGY_NUM", d.GetIndex("MEGYE"));
  struct Case {
    const char* name;
    char type;
    bool result;
    std::string number;
  };
  const std::vector<Case> cases = {
      {"first", 0, true, "1"},      {"next", 2, true, "2"},
      {"next again", 2, true, "3"}, {"past the last keeps the record", 2, false, "3"},
      {"last", 3, true, "3"},       {"previous", 1, true, "2"},
      {"current", 4, true, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, d.Go(c.type, "MEGYE"));
    EXPECT_EQ(c.number, Get("MEGYE", "MEGY_NUM"));
  }
  EXPECT_EQ(1, d.Size("MEGYE"));
  EXPECT_EQ(0, d.GetCursorPos("MEGYE"));
  EXPECT_EQ("Baranya", Get("MEGYE", "MEGY_NEV"));
  const clitest::Raised bad = Catch([&] { d.Go(5, "MEGYE"); });
  EXPECT_EQ(2005, bad.code);
  EXPECT_EQ(StrVector("MEGYE"), bad.args);
  EXPECT_EQ(StrVector("NINCS"), Catch([&] { d.Go(0, "NINCS"); }).args);
  EXPECT_EQ(3, d.GetRecCount("MEGYE"));
}

TEST_F(Server, KeysMustBeKeyFields) {
  const clitest::Raised notKey = Catch([&] { d.SetIndex("MEGYE", "MEGY_NEV"); });
  EXPECT_EQ(2009, notKey.code);
  EXPECT_EQ(StrVector() << "MEGYE"
                        << "MEGY_NEV",
            notKey.args);
  EXPECT_EQ(2003, Catch([&] { d.SetIndex("MEGYE", "NINCS"); }).code);
  d.SetIndex("MEGYE", "MEGY_NUM");
  d.SetIndex("MEGYE", "");
  EXPECT_EQ("", d.GetIndex("MEGYE"));
}

TEST_F(Server, FindsWithAndWithoutTheClearAfterFailedFindOption) {
  AddCounty(1, "Bács-Kiskun");
  AddCounty(2, "Baranya");
  AddCounty(3, "Békés");
  d.ClearRecBuffer("MEGYE");
  Set("MEGYE", "MEGY_NUM", "2");
  ASSERT_TRUE(d.Find("MEGYE", "MEGY_NUM"));
  EXPECT_EQ("Baranya", Get("MEGYE", "MEGY_NEV"));
  EXPECT_EQ(1, d.Size("MEGYE"));
  EXPECT_EQ(0, d.GetCursorPos("MEGYE"));
  EXPECT_FALSE(d.Step(2, "MEGYE"));
  EXPECT_EQ("0", Get("MEGYE", "MEGY_NUM"));

  Set("MEGYE", "MEGY_NUM", "9");
  EXPECT_FALSE(d.Find("MEGYE"));
  EXPECT_EQ("0", Get("MEGYE", "MEGY_NUM"));
  EXPECT_EQ(0, d.Size("MEGYE"));

  d.DelTableOptionFromAll(rtoClearOnFailedFind);
  Set("MEGYE", "MEGY_NUM", "1");
  ASSERT_TRUE(d.Find("MEGYE"));
  Set("MEGYE", "MEGY_NUM", "9");
  EXPECT_FALSE(d.Find("MEGYE"));
  EXPECT_EQ("9", Get("MEGYE", "MEGY_NUM"));
  EXPECT_EQ("Bács-Kiskun", Get("MEGYE", "MEGY_NEV"));
  EXPECT_EQ(0, d.Size("MEGYE"));
}

TEST_F(Server, AddingFindsKeepWhatTheyGatheredWhenNothingIsFound) {
  AddCounty(1, "Bács-Kiskun");
  AddCounty(2, "Baranya");
  d.ClearRecBuffer("MEGYE");
  Set("MEGYE", "MEGY_NUM", "1");
  ASSERT_TRUE(d.Add_Find("MEGYE", "MEGY_NUM"));
  Set("MEGYE", "MEGY_NUM", "2");
  ASSERT_TRUE(d.Add_Find("MEGYE"));
  EXPECT_EQ("2", Get("MEGYE", "MEGY_NUM"));
  EXPECT_EQ("", Get("MEGYE", "MEGY_NEV"));
  Set("MEGYE", "MEGY_NUM", "9");
  EXPECT_FALSE(d.Add_Find("MEGYE"));
  EXPECT_EQ("9", Get("MEGYE", "MEGY_NUM"));
  EXPECT_EQ(2, d.Size("MEGYE"));
  d.Step(5, "MEGYE");
  ASSERT_TRUE(d.Fetch("MEGYE"));
  EXPECT_EQ("Bács-Kiskun", Get("MEGYE", "MEGY_NEV"));
  ASSERT_TRUE(d.Fetch("MEGYE"));
  EXPECT_EQ("Baranya", Get("MEGYE", "MEGY_NEV"));
}

TEST_F(Server, WritesGoByThePrimaryKeyAndRestoreTheKey) {
  d.AddTableOption("MEGYE", rtoPrimaryKeyWrite);
  AddCounty(1, "Bács-Kiskun");
  AddCounty(2, "Baranya");
  EXPECT_EQ("", d.GetIndex("MEGYE"));

  d.ClearRecBuffer("MEGYE");
  Set("MEGYE", "MEGY_NUM", "2");
  Set("MEGYE", "MEGY_NEV", "Tolna");
  EXPECT_TRUE(d.Update("megye", true));
  EXPECT_EQ("", d.GetIndex("MEGYE"));
  Set("MEGYE", "MEGY_NEV", "");
  ASSERT_TRUE(d.Find("MEGYE", "MEGY_NUM"));
  EXPECT_EQ("Tolna", Get("MEGYE", "MEGY_NEV"));

  d.SetIndex("MEGYE", "");
  Set("MEGYE", "MEGY_NUM", "7");
  EXPECT_FALSE(d.Update("MEGYE", false));
  const clitest::Raised missing = Catch([&] { d.Update("MEGYE", true); });
  EXPECT_EQ(10002, missing.code);
  EXPECT_EQ(StrVector("MEGYE"), missing.args);
  EXPECT_EQ("", d.GetIndex("MEGYE"));

  Set("MEGYE", "MEGY_NUM", "1");
  EXPECT_TRUE(d.Delete("MEGYE", true));
  EXPECT_EQ("1", Get("MEGYE", "MEGY_NUM"));
  EXPECT_FALSE(d.Delete("MEGYE", false));
  EXPECT_EQ(1, d.GetRecCount("MEGYE"));

  Set("MEGYE", "MEGY_NUM", "2");
  Set("MEGYE", "MEGY_NEV", "Másik");
  const clitest::Raised duplicate = Catch([&] { d.Append("MEGYE"); });
  EXPECT_EQ(10005, duplicate.code);
  EXPECT_EQ(StrVector("MEGYE"), duplicate.args);
  EXPECT_EQ("Másik", Get("MEGYE", "MEGY_NEV"));
}

TEST_F(Server, WritingByPrimaryKeyWithoutOneIsRefusedBeforeTheServer) {
  d.ClearRecBuffer("ELER_TIPUS");
  Set("ELER_TIPUS", "ELT_ID", "1");
  d.Append("ELER_TIPUS");
  d.AddTableOption("ELER_TIPUS", rtoPrimaryKeyWrite);
  const clitest::Raised r = Catch([&] { d.Delete("eler_tipus", true); });
  EXPECT_EQ(10028, r.code);
  EXPECT_EQ(StrVector("ELER_TIPUS"), r.args);
  EXPECT_EQ(1, d.GetRecCount("ELER_TIPUS"));
  EXPECT_EQ(8, Catch([&] { d.Update("NINCS", true); }).code);
}

TEST_F(Server, SelectingEverythingThenFetching) {
  AddPostcodes();
  Set("IRANYITOSZAM", "IRSZ_SZAM", "1");
  ASSERT_TRUE(d.Select("IRANYITOSZAM", "", 5));
  EXPECT_EQ(-1, d.GetCursorPos("IRANYITOSZAM"));
  EXPECT_EQ("0", Get("IRANYITOSZAM", "IRSZ_SZAM"));
  EXPECT_EQ(5, d.Size("IRANYITOSZAM"));
  EXPECT_EQ("1011 5600 6000 7600 7600", SortedCodes());
  EXPECT_FALSE(d.Fetch("IRANYITOSZAM"));
  EXPECT_EQ(5, d.GetRecCount("IRANYITOSZAM"));
  d.TruncateTable("iranyitoszam");
  EXPECT_EQ(0, d.GetRecCount("IRANYITOSZAM"));
  EXPECT_FALSE(d.Select("IRANYITOSZAM", "", 5));
  EXPECT_EQ(0, d.Size("IRANYITOSZAM"));
}

TEST_F(Server, SelectionsByCondition) {
  AddPostcodes();
  struct Case {
    const char* name;
    std::function<bool()> select;
    bool result;
    std::string codes;  // sorted
  };
  auto with = [&](const char* code, std::function<bool()> f) {
    return [=, this] {
      Set("IRANYITOSZAM", "IRSZ_SZAM", code);
      return f();
    };
  };
  const std::vector<Case> cases = {
      {"equal", with("7600", [&] { return d.Select("IRANYITOSZAM", "IRSZ_SZAM", 0); }), true, "7600 7600"},
      {"equal, none", with("9999", [&] { return d.Select("IRANYITOSZAM", "IRSZ_SZAM", 0); }), false, ""},
      {"at least", with("6000", [&] { return d.SelectGe("IRANYITOSZAM", "IRSZ_SZAM", 0); }), true, "6000 7600 7600"},
      {"at most", with("5600", [&] { return d.SelectLe("IRANYITOSZAM", "IRSZ_SZAM", 0); }), true, "1011 5600"},
      {"not equal", with("7600", [&] { return d.SelectNe("IRANYITOSZAM", "IRSZ_SZAM", 0); }), true, "1011 5600 6000"},
      {"not equal to every record", with("0", [&] { return d.SelectNe("IRANYITOSZAM", "IRSZ_SZAM", 5); }), true,
       "1011 5600 6000 7600 7600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, c.select());
    EXPECT_EQ(c.codes, SortedCodes());
  }
  EXPECT_EQ(2003, Catch([&] { d.SelectGe("IRANYITOSZAM", "", 0); }).code);
  EXPECT_EQ(2003, Catch([&] { d.SelectNe("IRANYITOSZAM", "", 0); }).code);
  const clitest::Raised unknown = Catch([&] { d.Select("IRANYITOSZAM", "NINCS", 0); });
  EXPECT_EQ(2003, unknown.code);
  EXPECT_EQ(StrVector() << "IRANYITOSZAM"
                        << "NINCS",
            unknown.args);
}

TEST_F(Server, AReplacingSelectionStepsAsAsked) {
  AddPostcodes();
  Set("IRANYITOSZAM", "IRSZ_SZAM", "7600");
  ASSERT_TRUE(d.Select("IRANYITOSZAM", "IRSZ_SZAM", 0));
  EXPECT_EQ(0, d.GetCursorPos("IRANYITOSZAM"));
  EXPECT_EQ("7600", Get("IRANYITOSZAM", "IRSZ_SZAM"));
  Set("IRANYITOSZAM", "IRSZ_SZAM", "9999");
  EXPECT_FALSE(d.Select("IRANYITOSZAM", "IRSZ_SZAM", 0));
  EXPECT_EQ("0", Get("IRANYITOSZAM", "IRSZ_SZAM"));
  EXPECT_EQ(0, d.Size("IRANYITOSZAM"));
}

TEST_F(Server, AddingSelectionsKeepWhatWasSelected) {
  AddPostcodes();
  struct Case {
    const char* name;
    const char* code;
    std::function<bool()> add;
    bool result;
    std::string codes;
  };
  const std::vector<Case> cases = {
      {"adds equal records", "6000", [&] { return d.Add_Select("IRANYITOSZAM", "IRSZ_SZAM"); }, true, "1011 6000"},
      {"adds nothing", "9999", [&] { return d.Add_Select("IRANYITOSZAM", "IRSZ_SZAM"); }, false, "1011"},
      {"adds records at least", "7000", [&] { return d.Add_SelectGe("IRANYITOSZAM", "IRSZ_SZAM"); }, true,
       "1011 7600 7600"},
      {"adds none at least", "8000", [&] { return d.Add_SelectGe("IRANYITOSZAM", "IRSZ_SZAM"); }, false, "1011"},
      {"adds records at most", "5600", [&] { return d.Add_SelectLe("IRANYITOSZAM", "IRSZ_SZAM"); }, true,
       "1011 1011 5600"},
      {"adds none at most", "1000", [&] { return d.Add_SelectLe("IRANYITOSZAM", "IRSZ_SZAM"); }, false, "1011"},
      {"adds different records", "7600", [&] { return d.Add_SelectNe("IRANYITOSZAM", "IRSZ_SZAM"); }, true,
       "1011 1011 5600 6000"},
      {"adds a found record", "5600", [&] { return d.Add_Find("IRANYITOSZAM", "IRSZ_SZAM"); }, true, "1011 5600"},
      {"adds no record", "9999", [&] { return d.Add_Find("IRANYITOSZAM", "IRSZ_SZAM"); }, false, "1011"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set("IRANYITOSZAM", "IRSZ_SZAM", "1011");
    ASSERT_TRUE(d.Select("IRANYITOSZAM", "IRSZ_SZAM", 0));
    Set("IRANYITOSZAM", "IRSZ_SZAM", c.code);
    EXPECT_EQ(c.result, c.add());
    EXPECT_EQ(c.codes, SortedCodes());
  }
}

TEST_F(Server, OrListsAndRangesComeFromGatheredRecords) {
  AddPostcodes();
  d.SelectOr_Begin("IRANYITOSZAM");
  for (const char* code : {"1011", "5600", "9999"}) {
    Set("IRANYITOSZAM", "IRSZ_SZAM", code);
    d.AppendBuffer("IRANYITOSZAM");
  }
  EXPECT_EQ(3, d.Size("IRANYITOSZAM"));
  ASSERT_TRUE(d.SelectOr("IRANYITOSZAM", "IRSZ_SZAM", 5));
  EXPECT_EQ("1011 5600", SortedCodes());

  d.SelectOr_Begin("IRANYITOSZAM");
  Set("IRANYITOSZAM", "IRSZ_SZAM", "5000");
  d.AppendBuffer("IRANYITOSZAM");
  const clitest::Raised one = Catch([&] { d.SelectBetween("IRANYITOSZAM", "IRSZ_SZAM", 0); });
  EXPECT_EQ(2039, one.code);
  EXPECT_EQ(StrVector() << "IRANYITOSZAM"
                        << "IRSZ_SZAM",
            one.args);
  Set("IRANYITOSZAM", "IRSZ_SZAM", "6500");
  d.AppendBuffer("IRANYITOSZAM");
  ASSERT_TRUE(d.SelectBetween("IRANYITOSZAM", "IRSZ_SZAM", 0));
  EXPECT_EQ("5600 6000", SortedCodes());
}

TEST_F(Server, AggregatesAndOrderingOfASelection) {
  AddPostcodes();
  ASSERT_TRUE(d.Select("IRANYITOSZAM", "", 0));
  EXPECT_EQ("5", d.DoAggregate("IRANYITOSZAM", "*", 0));
  EXPECT_EQ("27811", d.DoAggregate("IRANYITOSZAM", "IRSZ_SZAM", 1));
  EXPECT_EQ("5562.2", d.DoAggregate("IRANYITOSZAM", "IRSZ_SZAM", 2));
  EXPECT_EQ("7600", d.DoAggregate("IRANYITOSZAM", "IRSZ_SZAM", 3));
  EXPECT_EQ("1011", d.DoAggregate("iranyitoszam", "irsz_szam", 4));
  EXPECT_EQ("Pécs-Kertváros", d.DoAggregate("IRANYITOSZAM", "IRSZ_TELEPULES", 3));
  d.OrderBy("IRANYITOSZAM", "IRSZ_TELEPULES", false);
  std::string places;
  d.Step(5, "IRANYITOSZAM");
  while (d.Fetch("IRANYITOSZAM")) places += Get("IRANYITOSZAM", "IRSZ_TELEPULES") + ";";
  EXPECT_EQ("Budapest;Békéscsaba;Kecskemét;Pécs;Pécs-Kertváros;", places);
  d.OrderBy("IRANYITOSZAM", "IRSZ_SZAM", true);
  EXPECT_EQ("7600 7600 6000 5600 1011", Codes());
}

TEST_F(Server, ACopyWalksItsOwnSelection) {
  AddPostcodes();
  ASSERT_TRUE(d.Select("IRANYITOSZAM", "", 0));
  DbDescription copy(d);
  Set("IRANYITOSZAM", "IRSZ_SZAM", "7600");
  ASSERT_TRUE(copy.SetFieldValue("5600", copy.GetFldNo("IRANYITOSZAM", "IRSZ_SZAM")));
  ASSERT_TRUE(copy.Select("IRANYITOSZAM", "IRSZ_SZAM", 0));
  EXPECT_EQ(1, copy.Size("IRANYITOSZAM"));
  EXPECT_EQ(5, d.Size("IRANYITOSZAM"));
  EXPECT_EQ("7600", Get("IRANYITOSZAM", "IRSZ_SZAM"));
  EXPECT_EQ(&d.GetDbStruct(), &copy.GetDbStruct());
}

TEST_F(Server, ReReadingTheCurrentRecord) {
  AddCounty(1, "Bács-Kiskun");
  d.SetIndex("MEGYE", "MEGY_NUM");
  ASSERT_TRUE(d.Go(0, "MEGYE"));
  Set("MEGYE", "MEGY_NEV", "átírva");
  EXPECT_TRUE(d.ReRead("MEGYE", true));
  EXPECT_EQ("Bács-Kiskun", Get("MEGYE", "MEGY_NEV"));
  EXPECT_EQ(1, d.Size("MEGYE"));
}

}  // namespace
