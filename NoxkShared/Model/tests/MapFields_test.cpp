// The map's field lists and field kinds, field captions, the subjective-check order, a grid cell
// read by its ids with its log lines, and the tab expansion of printed texts, on maps built in
// memory; every read is checked for what it leaves in the map.
#include <gtest/gtest.h>

#include <filesystem>

#include "GridModel.h"
#include "ModelBuilder.h"
#include "QelMuszMap.h"
#include "QelTest.h"
#include "TarnMgLogger.h"
#include "Win/DataFolder.h"

namespace {

using modeltest::Id;
using modeltest::ModelBuilder;

// A kind with a data field, a subjective check, a cell field and fields of odd flags.
class FieldLists : public ::testing::Test {
protected:
  void SetUp() override {
    ModelBuilder(m)
        .Kind(Id(1), "Benzines")
        .DataField("RENDSZAM")
        .Subjective(Id(1), "SZ_FEK")
        .MeasureType("1_1", 5, 1)
        .Cell("1_1", "c1", 3, 1, 1, "N_CO");
    Flag("RENDSZAM", "1");
    Flag("SZ_FEK", "1");
    Flag("N_CO", "0");
    // The flag is compared as text, so "1 " and "01" do not count as "1" although both would read
    // as the number 1. These two fields exist in this list alone.
    Flag("SZOKOZ", "1 ");
    Flag("NULLAS", "01");
  }
  void Flag(const std::string& field, const std::string& flag) {
    m.CreateValue("ELLENORIZENDO", "MEZONEVEK", field) = flag;
  }
  QelMuszMap m;
};

TEST_F(FieldLists, KindsFlagsAndListMembershipComeFromTheListsAlone) {
  struct Case {
    const char* name;
    // 0 stands for a data field, 2 for a subjective check and 1 for a name found in neither of
    // those lists but present in ELLENORIZENDO. RENDSZAM and SZ_FEK are in that list too, so the
    // other two lists take precedence over it.
    int kind;  // -1: no field of the kind
    bool checked, listed;
  };
  const std::vector<Case> cases = {
      {"RENDSZAM", 0, true, true},  {"SZ_FEK", 2, true, true},        {"N_CO", 1, false, true},
      {"SZOKOZ", 1, false, true},   {"NULLAS", 1, false, true},       {"rendszam", -1, false, false},
      {"Sz_fek", -1, false, false}, {"ISMERETLEN", -1, false, false},
  };
  // Copies the model part alone. The lists read here already exist, so no read may change the map;
  // the test on empty maps below shows the opposite case.
  const ModelMap before = m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A miss must leave the caller's number as it was, hence the 7 expected for unknown names.
    // Names are case sensitive, so "rendszam" is a miss.
    int kind = 7;
    EXPECT_EQ(c.kind >= 0, m.GetFieldKind(c.name, kind));
    EXPECT_EQ(c.kind >= 0 ? c.kind : 7, kind);
    EXPECT_EQ(c.checked, m.IsCheckedField(c.name));
    EXPECT_EQ(c.listed, m.IsInCheckedFieldList(c.name));
    EXPECT_TRUE(before == m);
  }
}

TEST_F(FieldLists, ListsReplaceWhatTheCallerPassedAndComeInNameOrder) {
  // Added after SZ_FEK but sorted before it, to tell name order from insertion order.
  m.CreateValue("SZUBJEKTIV", "MEZONEVEK", "SZ_ABLAK") = Id(2);
  std::vector<std::string> names = {"maradek", "meg egy"};
  EXPECT_TRUE(m.GetDataFieldNames(names));
  EXPECT_EQ(std::vector<std::string>({"RENDSZAM"}), names);
  names = {"maradek"};
  EXPECT_TRUE(m.GetSubjFieldNames(names));
  EXPECT_EQ(std::vector<std::string>({"SZ_ABLAK", "SZ_FEK"}), names);
  names = {"maradek"};
  EXPECT_TRUE(m.GetCheckedFieldNames(names));
  // The order is by character code, where capital letters come before the underscore: NULLAS
  // precedes N_CO and SZOKOZ precedes SZ_FEK. N_CO is listed although its flag is "0", because
  // membership does not look at the flag.
  EXPECT_EQ(std::vector<std::string>({"NULLAS", "N_CO", "RENDSZAM", "SZOKOZ", "SZ_FEK"}), names);
}

TEST_F(FieldLists, ClearEmptiesEveryListAndTheTestId) {
  m.SetMeresId("MTT1");
  std::string copy = m.GetMeresId();
  // Changing the caller's string must not reach the id held by the map.
  copy[0] = 'X';
  EXPECT_EQ("MTT1", m.GetMeresId());
  EXPECT_FALSE(m.IsMeresIdEmpty());

  m.Clear();
  EXPECT_TRUE(m.IsMeresIdEmpty());
  EXPECT_EQ("", m.GetMeresId());
  EXPECT_EQ("", m.GetTanusitvanyTipus());
  std::vector<std::string> names = {"maradek"};
  // An empty list is still a successful read, and the names left from before are removed.
  EXPECT_TRUE(m.GetDataFieldNames(names));
  EXPECT_TRUE(names.empty());
  names = {"maradek"};
  EXPECT_TRUE(m.GetSubjFieldNames(names));
  EXPECT_TRUE(names.empty());
  names = {"maradek"};
  EXPECT_TRUE(m.GetCheckedFieldNames(names));
  EXPECT_TRUE(names.empty());
}

TEST(FieldListsEmpty, TheListReadsCreateTheirKeysAndTheSubjectiveListNothing) {
  QelMuszMap m;
  std::vector<std::string> names;
  // This read has to come first: the map must still be empty after it, which could not be seen
  // once the data field read has created ADATOK.
  EXPECT_TRUE(m.GetSubjFieldNames(names));
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_TRUE(m.GetDataFieldNames(names));
  EXPECT_TRUE(names.empty());
  ASSERT_NE(nullptr, m.FindKey("ADATOK", "AZONOSITOK"));
  EXPECT_TRUE(m.FindKey("ADATOK", "AZONOSITOK")->empty());
  EXPECT_EQ(1u, m.Categories().size());

  QelMuszMap k;
  int kind = 5;
  // The miss creates the data list and the checked list on its way, but leaves the subjective
  // category absent and the caller's number unchanged.
  EXPECT_FALSE(k.GetFieldKind("RENDSZAM", kind));
  EXPECT_EQ(5, kind);
  EXPECT_NE(nullptr, k.FindKey("ADATOK", "AZONOSITOK"));
  EXPECT_NE(nullptr, k.FindKey("ELLENORIZENDO", "MEZONEVEK"));
  EXPECT_EQ(nullptr, k.FindCategory("SZUBJEKTIV"));

  QelMuszMap c;
  // Asks the checked list alone, so ELLENORIZENDO is the one category it adds.
  EXPECT_FALSE(c.IsCheckedField("RENDSZAM"));
  EXPECT_NE(nullptr, c.FindKey("ELLENORIZENDO", "MEZONEVEK"));
  EXPECT_EQ(1u, c.Categories().size());
}

// --- captions ---

TEST(FieldCaptions, EachKindOfFieldTakesItsCaptionFromItsOwnPlace) {
  // A cell field takes the caption of the measurement type that holds it, a subjective field that
  // of its check, and a data field its own entry under ADATOK. SZ_FEK is registered both as a
  // check and as a data field, and the check's caption wins.
  QelMuszMap m;
  ModelBuilder(m)
      .MeasureType("9_1", 6, 1)
      .Cell("9_1", "c9", 3, 1, 1, "KOZOS")
      .MeasureType("10_1", 7, 1)
      .Cell("10_1", "c10", 3, 1, 2, "KOZOS")
      .MeasureType("5_1", 5, 1)
      .Cell("5_1", "c5", 3, 1, 3, "NEVTELEN")
      .Subjective(Id(1), "SZ_FEK")
      .DataField("KOTOJEL")
      .DataField("ELEJEN")
      .DataField("VEGEN")
      .DataField("SZ_FEK");
  // With its caption gone the type still owns NEVTELEN, so the field is found and its caption is
  // empty.
  m.Categories()["5_1"].erase("CAPTION");
  // The field points to a check id that has no caption, which also counts as found with an empty
  // text.
  m.CreateValue("SZUBJEKTIV", "MEZONEVEK", "SZ_ARVA") = Id(9);
  // A caption that is exactly "-" reads as empty; a dash at the start or end of a longer caption
  // stays.
  m.CreateValue("ADATOK", "AZONOSITOK", "KOTOJEL") = "-";
  m.CreateValue("ADATOK", "AZONOSITOK", "ELEJEN") = "-x";
  m.CreateValue("ADATOK", "AZONOSITOK", "VEGEN") = "x-";
  // A reserved category is no measurement type, whatever it holds.
  m.CreateValue("CELLAK", "CELLAMEZOK_ADATAI", "FOGLALT") = "";
  m.CreateValue("CELLAK", "CAPTION", "ERTEK") = "rossz";

  struct Case {
    const char* name;
    bool found;
    std::string caption;
  };
  const std::vector<Case> cases = {
      {"KOZOS", true, "Mérés 7"},  // "10_1" sorts before "9_1"
      {"NEVTELEN", true, ""},     {"SZ_FEK", true, "Ellenőrzés 01"},
      {"SZ_ARVA", true, ""},      {"KOTOJEL", true, ""},
      {"ELEJEN", true, "-x"},     {"VEGEN", true, "x-"},
      {"FOGLALT", false, ""},     {"kozos", false, ""},
      {"ISMERETLEN", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, because a miss must empty the caption as well as answer false.
    std::string caption = "elozo";
    EXPECT_EQ(c.found, m.GetFieldCaption(c.name, caption));
    EXPECT_EQ(c.caption, caption);
  }
  // What the reads left behind: the missing caption entries, empty.
  ASSERT_NE(nullptr, m.FindValue("5_1", "CAPTION", "ERTEK"));
  EXPECT_EQ("", *m.FindValue("5_1", "CAPTION", "ERTEK"));
  ASSERT_NE(nullptr, m.FindValue("SZUBJEKTIV", "AZONOSITOK", Id(9)));
  EXPECT_EQ("", *m.FindValue("SZUBJEKTIV", "AZONOSITOK", Id(9)));
  // A name found nowhere leaves no entry of its own, neither among the data fields nor among the
  // subjective ones.
  EXPECT_EQ(nullptr, m.FindValue("ADATOK", "AZONOSITOK", "ISMERETLEN"));
  EXPECT_EQ(nullptr, m.FindValue("SZUBJEKTIV", "MEZONEVEK", "ISMERETLEN"));
}

TEST(FieldCaptions, AnEmptyModelGainsTheLevelsOnTheWayOnly) {
  QelMuszMap m;
  // One measurement type without any cell field, so the search passes through it and goes on to
  // the subjective and data lists.
  m.CreateValue("1_1", "MTIP_ID", "ERTEK") = Id(5);
  std::string caption = "elozo";
  EXPECT_FALSE(m.GetFieldCaption("RENDSZAM", caption));
  EXPECT_EQ("", caption);
  ASSERT_NE(nullptr, m.FindKey("1_1", "CELLAMEZOK_ADATAI"));
  EXPECT_TRUE(m.FindKey("1_1", "CELLAMEZOK_ADATAI")->empty());
  // The caption is read once the field has been found in a type, so a miss does not create it.
  EXPECT_EQ(nullptr, m.FindKey("1_1", "CAPTION"));
  ASSERT_NE(nullptr, m.FindKey("SZUBJEKTIV", "MEZONEVEK"));
  EXPECT_TRUE(m.FindKey("SZUBJEKTIV", "MEZONEVEK")->empty());
  EXPECT_EQ(nullptr, m.FindKey("SZUBJEKTIV", "AZONOSITOK"));
  ASSERT_NE(nullptr, m.FindKey("ADATOK", "AZONOSITOK"));
  EXPECT_TRUE(m.FindKey("ADATOK", "AZONOSITOK")->empty());
  // The three are "1_1", SZUBJEKTIV and ADATOK.
  EXPECT_EQ(3u, m.Categories().size());
}

// --- the order of the subjective checks ---

TEST(SubjectiveOrder, PositionsFindTheirOrderNumbersAndNothingIsCreated) {
  // Positions count from 0 and order numbers from 1, so position 1 looks for number 2. Ids 3 and 4
  // both have it and the smaller one answers. The number is parsed, so " 3" serves position 2, and
  // nothing closes up: number 4 is missing, position 3 fails, and position 4 still finds number 5.
  QelMuszMap m;
  for (const auto& [id, number] :
       std::vector<std::pair<int, std::string>>{{1, "1"}, {4, "2"}, {3, "2"}, {2, " 3"}, {6, "5"}})
    m.CreateValue("SZUBJEKTIV", "SORREND", Id(id)) = number;
  const ModelMap before = m;
  struct Case {
    int position;
    int rc;
    std::string id;
  };
  const std::vector<Case> cases = {
      {0, 0, Id(1)},   {1, 0, Id(3)},   // equal numbers: the smaller id
      {2, 0, Id(2)},   {3, 10002, ""},  // a gap
      {4, 0, Id(6)},   {5, 10002, ""},  // past the end
      {-1, 10002, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    // A position without a check answers 10002 and must also empty the id.
    std::string id = "elozo";
    EXPECT_EQ(c.rc, m.GetSubjOrder(c.position, id));
    EXPECT_EQ(c.id, id);
  }
  EXPECT_TRUE(before == m);

  QelMuszMap empty;
  std::string id = "elozo";
  EXPECT_EQ(10002, empty.GetSubjOrder(0, id));
  EXPECT_EQ("", id);
  EXPECT_TRUE(empty.IsEmpty());
}

// --- a grid cell by its ids ---

using gridtest::Column;
using gridtest::Member;

const std::string kGrid = Id(1);
// Gets a cell entry in SetUp but no column, so its lookup fails after the cell itself has been
// found.
const std::string kEmptyGrid = Id(2);

class CellById : public ::testing::Test {
protected:
  void SetUp() override {
    // The log is read back from this directory, so the data folder has to point here before the
    // map writes its first line.
    env.Set("STAVELO_DATA", dir.Dir().c_str());
    win::ResetDataFolder();
    Column(m, kGrid, Id(3), "1", "Érték");
    // Columns 5 and 6 share position 2. The position shows column 5, yet a cell may be asked for
    // by column 6.
    Column(m, kGrid, Id(5), "2", "Első");
    Column(m, kGrid, Id(6), "2", "Második");
    Column(m, kGrid, Id(8), "3", "Harmadik");
    Member(m, "1_1", kGrid, 11, "1", "1", {{"a", "1", {{"A1", Id(4)}}}, {"b", "2", {{"B1", Id(4)}}}});
    // Hidden, so it takes no row: type 13 moves up from order 3 to row 2.
    Member(m, "2_1", kGrid, 12, "2", "0", {{"h", "1", {{"H1", Id(4)}}}});
    Member(m, "3_1", kGrid, 13, "3", "1", {{"c", "2", {{"C1", Id(4)}}}, {"d", "3", {{"D1", Id(4)}}}});
    for (const char* f : {"A1", "B1", "H1", "C1", "D1"}) m.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", f) = "1";
    m.CreateValue("1_1", "CELLAMEZOK_ADATAI", "A1") = "egy";
    m.CreateValue("1_1", "CELLAMEZOK_ADATAI", "B1") = "kettő";
    m.CreateValue("3_1", "CELLAMEZOK_ADATAI", "C1") = "három";
    Cell("x1", kGrid, 11, 3);
    Cell("x2", kGrid, 11, 6);
    Cell("x3", kGrid, 12, 3);
    Cell("x4", kGrid, 13, 8);
    // The cell is listed but column 9 is not in the grid, which separates a missing position from
    // a missing cell.
    Cell("x5", kGrid, 11, 9);
    Cell("x6", kEmptyGrid, 11, 3);
  }
  // Runs before the members are destroyed, while the temporary directory still exists.
  void TearDown() override { win::ResetDataFolder(); }
  void Cell(const std::string& key, const std::string& group, int mtip, int column) {
    // A cell is known by its group, measurement type and column ids joined with underscores. The
    // pair of type 11 and column 8 is never added, which gives the case of no such cell.
    m.CreateValue("CELLAK", "CSOPORTOK_MERESTIPUSOK_OSZLOPOK", key) = group + "_" + Id(mtip) + "_" + Id(column);
  }
  std::string Log() const {
    // A file that was never created reads as an empty log.
    return std::filesystem::exists(dir.Path(TarnMgLogger::kFileName)) ? dir.Content(TarnMgLogger::kFileName) : "";
  }

  // Members are destroyed in reverse order, so the map with its logger goes first, then the
  // environment guard, and the directory last.
  qeltest::TempDir dir{"cellbyid"};
  qeltest::EnvGuard env;
  QelMuszMap m;
};

TEST_F(CellById, TheIdsNameTheCellAndTheLogTellsTheOutcome) {
  const std::string header = "--- QelMuszMap::GetData ----------------------------------------\r\n";
  const std::string failed = "--- QelMuszMap::GetData Sikertelen -----------------------------\r\n";
  const std::string done = "--- QelMuszMap::GetData Sikeres --------------------------------\r\n";
  struct Case {
    const char* name;
    std::string group;
    int mtip, column;
    bool found;
    std::string value;
    // Null for a found cell, whose closing lines are built from its value. "failed" expects the
    // failure line, and "nothing" expects the log to end after the parameters.
    const char* end;  // the log's last lines after the parameter line
  };
  const std::vector<Case> cases = {
      {"first row and column", kGrid, 11, 3, true, "egy", nullptr},
      {"a column sharing its position", kGrid, 11, 6, true, "kettő", nullptr},
      {"rows close up after a hidden type", kGrid, 13, 8, true, "", nullptr},
      {"a hidden type", kGrid, 12, 3, false, "", "failed"},
      {"a column at no position", kGrid, 11, 9, false, "", "failed"},
      {"a group without columns", kEmptyGrid, 11, 3, false, "", "failed"},
      {"no such cell", kGrid, 11, 8, false, "", "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The answer must not depend on logging, so each case runs with the log off and with it on.
    for (const int level : {0, 2 | 8}) {
      SCOPED_TRACE(level);
      // Removes what the previous round wrote, so that the header can be expected at position 0.
      std::filesystem::remove(dir.Path(TarnMgLogger::kFileName));
      m.logger.SetLevel(level);
      std::string value = "elozo";
      EXPECT_EQ(c.found, m.GetData(c.group, Id(c.mtip), Id(c.column), value));
      EXPECT_EQ(c.value, value);
      const std::string log = Log();
      if (level == 0) {
        EXPECT_EQ("", log);
        continue;
      }
      const std::string params = TarnMgLogger::ParamLine(
          2, "", "", 0,
          ("Paraméterek: MTCS_ID=" + c.group + " MTIP_ID=" + Id(c.mtip) + " MO_ID=" + Id(c.column)).c_str());
      // Has to be an ASSERT, since the substr below relies on this prefix being there.
      ASSERT_EQ(0u, log.find(header + params)) << log;
      const std::string rest = log.substr(header.size() + params.size());
      if (c.found) {
        const std::string tail = "Visszatérés:\r\n" + c.value + "\r\n" + done;
        // The sizes are unsigned, so the subtraction below needs a rest at least as long as the
        // tail. Lines between the parameters and the returned value are not checked.
        ASSERT_GE(rest.size(), tail.size()) << log;
        EXPECT_EQ(tail, rest.substr(rest.size() - tail.size())) << log;
      } else {
        EXPECT_EQ(std::string(c.end) == "failed" ? failed : "", rest) << log;
      }
    }
  }
}

TEST_F(CellById, ACellTextIsTheGridsTextAtThePositionFound) {
  std::string value;
  ASSERT_TRUE(m.GetData(kGrid, Id(13), Id(8), value));
  // GetCellData takes the column position first and the row second. Column 8 stands at position 3,
  // and type 13 is in row 2 because type 12 is hidden.
  EXPECT_EQ(m.GetCellData(kGrid, 3, 2), value);
  ASSERT_TRUE(m.GetData(kGrid, Id(11), Id(6), value));
  EXPECT_EQ(m.GetCellData(kGrid, 2, 1), value);
  // The first column of a shared position is still the one the position shows.
  EXPECT_EQ(Id(5), m.GetGroupColumnAt(kGrid, 2));
  EXPECT_EQ(Id(6), m.GetGroupColumnKey(kGrid, 2, Id(6)));
  std::vector<std::string> types;
  EXPECT_TRUE(m.GetGroupMeasureTypes(kGrid, types));
  EXPECT_EQ(std::vector<std::string>({Id(11), Id(13)}), types);
  EXPECT_EQ(Id(13), m.GetRowMeasureType(kGrid, 2));
  // Three types are stored but two are shown, so row 3 has no type.
  EXPECT_EQ("", m.GetRowMeasureType(kGrid, 3));
}

// --- tab expansion ---

TEST(ExpandTabs, TabsMoveToTheNextStopOfTheLine) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::string expanded;
  };
  const std::string b5(5, ' '), b8(8, ' ');
  const std::vector<Case> cases = {
      {"empty", "", 8, ""},
      {"no tab", "abc\r\ndef", 8, "abc\r\ndef"},
      {"a tab at the start", "\tx", 8, b8 + "x"},
      {"after three characters", "abc\tx", 8, "abc" + b5 + "x"},
      {"after eight characters", "abcdefgh\t", 8, "abcdefgh" + b8},
      {"two tabs", "abc\t\tx", 8, "abc" + b5 + b8 + "x"},
      {"stops restart after CR LF", "ab\r\n\tx", 8, "ab\r\n" + b8 + "x"},
      {"a final CR LF stays", "a\tb\r\n", 8, "a" + std::string(7, ' ') + "b\r\n"},
      {"two line breaks", "\r\n\r\n", 8, "\r\n\r\n"},
      {"a lone LF counts as a column", "ab\ncd\tx", 8, "ab\ncd" + std::string(3, ' ') + "x"},
      {"a lone CR too", "a\rb\tx", 8, "a\rb" + b5 + "x"},
      {"width 4", "a\tb\tc", 4, "a   b   c"},
      {"width 0 leaves the text", "a\tb", 0, "a\tb"},
      {"a negative width too", "a\tb", -3, "a\tb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expanded, QelMuszMap::ExpandTabs(c.text, c.width));
  }
  // The break ends the line being expanded: the tab before it becomes 7 blanks, and CR LF with the
  // text after it is kept.
  EXPECT_EQ("a" + std::string(7, ' ') + "\r\nb", QelMuszMap::ExpandTabsInLine("a\t\r\nb", 8));
}

}  // namespace
