// Rows and columns of a measurement-type group's grid over one table of position scenarios: row
// look-ups, captions, hidden tests and the searches from a field to its column and row, with the
// empty entries the look-ups leave in the model.
#include <gtest/gtest.h>

#include <functional>

#include "../GridLookup_p.h"
#include "GridModel.h"

using namespace gridtest;

namespace {

// The group most tests here work on. Tests that need a second group use Id(2), and Id(99) is a
// group the model does not hold.
const std::string G = Id(1);

// Three members a, b, c (types 11, 12, 13) with one cell in column 1 each (fields FA, FB, FC).
struct Scenario {
  std::string name;
  // The texts go into the model as they stand, so "2abc" or "01" puts the number reading to the
  // test. An empty posC leaves member c out, while an empty posA is written as an empty position.
  std::string posA, posB, posC;
  std::string shownB;
  std::vector<std::string> rowCaptions;                // rows 1..3
  // The number carries two expectations at once: 0 means that the search answers false and also
  // sets the row to 0.
  std::vector<std::pair<std::string, int>> fieldRows;  // field -> FindFieldRow (0: false)
  // Counts the shown members, not the highest row: positions 1, 1 and 2 give 3, while positions 1
  // and 3 give 2.
  int rowCount;
};

// The keys a, b and c fix the order of the members in the model, which decides who takes a shared
// position. The group caption written here is what row 0 answers.
void Build(QelMuszMap& m, const Scenario& s) {
  m.CreateValue("OSZLOPOK", "MERES_TIPUS_CSOPORT", G) = "Csoport";
  Column(m, G, Id(3), "1", "Érték");
  Member(m, "a", G, 11, s.posA, "1", {{"ca", "1", {{"FA", Id(4)}}}});
  Member(m, "b", G, 12, s.posB, s.shownB, {{"cb", "1", {{"FB", Id(4)}}}});
  if (!s.posC.empty()) Member(m, "c", G, 13, s.posC, "1", {{"cc", "1", {{"FC", Id(4)}}}});
}

// A hidden member closes up, a missing position does not: with b hidden at 2, c stored at 3
// answers as row 2, but with nothing stored at 2 it stays at row 3. A member whose position reads
// as 0 is counted, yet none of the rows from 1 up shows it and its field search answers false.
// Other tests pick the first two scenarios by index, so new ones belong behind them.
const std::vector<Scenario> kScenarios = {
    {"1 2 3 with 2 hidden", "1", "2", "3", "0", {"Mérés 11", "Mérés 13", ""}, {{"FA", 1}, {"FB", 0}, {"FC", 2}}, 2},
    // Rows are numbered by their stored positions, so the type behind the gap is found at row 3.
    {"1 and 3 with a gap", "1", "", "3", "x", {"Mérés 11", "", "Mérés 13"}, {{"FA", 1}, {"FC", 3}}, 2},
    // The fields of both types at a shared position stand behind its cell.
    {"equal positions: the later key takes the row",
     "1",
     "1",
     "2",
     "1",
     {"Mérés 12", "Mérés 13", ""},
     {{"FA", 1}, {"FB", 1}, {"FC", 2}},
     3},
    {"2abc reads as 2", "2abc", "1", "", "1", {"Mérés 12", "Mérés 11", ""}, {{"FA", 2}, {"FB", 1}}, 2},
    {"an empty position reads as 0", "", "1", "", "1", {"Mérés 12", "", ""}, {{"FA", 0}, {"FB", 1}}, 2},
    {"a leading zero", "01", "2", "", "1", {"Mérés 11", "Mérés 12", ""}, {{"FA", 1}, {"FB", 2}}, 2},
};

TEST(GridRows, RowLookUpsCaptionsAndFieldRowsAgreePerScenario) {
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.name);
    QelMuszMap m;
    Build(m, s);
    // The gap scenario leaves b out of the group.
    if (s.posB.empty()) m.Categories().erase("b");
    EXPECT_EQ(s.rowCount, m.GetGroupRowCount(G));
    // Row 0 is the heading: it answers the group's caption, not a member's.
    EXPECT_EQ("Csoport", m.GetRowCaption(G, 0));
    for (int row = 1; row <= 3; ++row) {
      SCOPED_TRACE(row);
      const std::string& caption = s.rowCaptions[row - 1];
      EXPECT_EQ(caption, m.GetRowCaption(G, row));
      EXPECT_EQ(caption.empty() ? "" : Id(std::stoi(caption.substr(6))), m.GetRowMeasureType(m, G, row));
    }
    // Rows past the last one or below 0 answer an empty caption instead of failing.
    EXPECT_EQ("", m.GetRowCaption(G, 4));
    EXPECT_EQ("", m.GetRowCaption(G, -1));
    for (const auto& [field, expected] : s.fieldRows) {
      SCOPED_TRACE(field);
      // No scenario expects 77, so a search that left its argument untouched would show up, also
      // when it answers false.
      int row = 77;
      EXPECT_EQ(expected != 0, m.FindFieldRow(field, row));
      EXPECT_EQ(expected, row);
    }
    // Looking rows up leaves a group entry under every non-reserved key, the layout order included.
    EXPECT_EQ("", Val(m, "CSOPORT_OSZLOP_SORREND", "MERES_TIPUS_CSOPORT", "AZONOSITO"));
  }
}

TEST(GridRows, TheCellSearchFindsATypeBehindAGapInThePositions) {
  // Both scenarios store type 13 at position 3 but show it at different rows, 2 and 3. The cell
  // must be found by its type either way.
  for (const Scenario* s : {&kScenarios[0], &kScenarios[1]}) {
    SCOPED_TRACE(s->name);
    QelMuszMap m;
    Build(m, *s);
    if (s->posB.empty()) m.Categories().erase("b");
    std::vector<std::string> fields;
    EXPECT_TRUE(m.FindCell(G, Id(13), Id(3), fields));
    EXPECT_EQ(std::vector<std::string>{"FC"}, fields);
    EXPECT_TRUE(m.FindCell(G, Id(11), Id(3), fields));
    EXPECT_EQ(std::vector<std::string>{"FA"}, fields);
    EXPECT_FALSE(m.FindCell(G, Id(12), Id(3), fields)) << "hidden or absent";
    // The call before left FA in the list, so an empty list shows that a miss clears it.
    EXPECT_TRUE(fields.empty());
  }
}

TEST(GridRows, AnUnknownGroupHasNoRowsAndLeavesItsCaptionBehindEmpty) {
  QelMuszMap m;
  Build(m, kScenarios[0]);
  const std::string unknown = Id(99);
  EXPECT_EQ(0, m.GetGroupRowCount(unknown));
  EXPECT_EQ("", m.GetRowCaption(unknown, 0));
  // Val answers "<nincs>" for a missing entry, so an empty text proves that the caption look-up
  // created one.
  EXPECT_EQ("", Val(m, "OSZLOPOK", "MERES_TIPUS_CSOPORT", unknown));
  EXPECT_EQ("", m.GetRowCaption(unknown, 1));
  EXPECT_EQ("", m.GetColumnCaption(unknown, 1));
  EXPECT_TRUE(HasKey(m, "CSOPORT_OSZLOP_SORREND", unknown));
  // The group key left behind by the look-ups adds nothing to the column count.
  EXPECT_EQ(0, m.GetGroupColCount(unknown));
  // The old element shows that the list is emptied first. A group without types still answers
  // true.
  std::vector<std::string> types = {"x"};
  EXPECT_TRUE(m.GetGroupMeasureTypes(m, unknown, types));
  EXPECT_TRUE(types.empty());
}

TEST(GridRows, RowCaptionsLeaveVisibilityAndCaptionUnderEveryMember) {
  QelMuszMap m;
  Member(m, "a", G, 11, "1", "1", {{"ca", "1", {{"FA", Id(4)}}}});
  // Member has just written both entries. Without them the row caption is empty, and the look-up
  // puts them back as empty texts.
  m.Categories()["a"].erase("LATHATO");
  m.Categories()["a"].erase("CAPTION");
  m.CreateCategory("CSOPORT_OSZLOP_SORREND");
  EXPECT_EQ("", m.GetRowCaption(G, 1));
  EXPECT_EQ("", Val(m, "a", "LATHATO", "ERTEK"));
  EXPECT_EQ("", Val(m, "a", "CAPTION", "ERTEK"));
  EXPECT_EQ("", Val(m, "CSOPORT_OSZLOP_SORREND", "MERES_TIPUS_CSOPORT", "AZONOSITO"));
  // The layout category gets the empty group entry but no visibility entry: its group reads as
  // empty, not as G, so nothing more is looked up on it.
  EXPECT_FALSE(Has(m, "CSOPORT_OSZLOP_SORREND", "LATHATO", "ERTEK"));
}

TEST(GridRows, MeasureTypeIsHiddenOnlyWhenNoEntryOfItIsShown) {
  struct Case {
    const char* name;
    std::string shownA, shownB;
    bool hidden;
  };
  // Type 5 has one entry in each of two groups, and a single shown one is enough. The text "01"
  // does not count as shown.
  for (const Case& c : std::vector<Case>{{"shown in one group, hidden in the other", "0", "1", false},
                                         {"hidden in both", "0", "01", true},
                                         {"shown in both", "1", "1", false}}) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    Member(m, "1_1", Id(1), 5, "1", c.shownA, {{"c1", "1", {}}});
    Member(m, "1_2", Id(2), 5, "1", c.shownB, {{"c2", "1", {}}});
    EXPECT_EQ(c.hidden, m.IsMeasureTypeHidden(Id(5)));
    // A type that no entry carries counts as hidden too.
    EXPECT_TRUE(m.IsMeasureTypeHidden(Id(6)));
  }
}

// Columns: positions of the group's columns against the cells' positions.
class GridColumns : public ::testing::Test {
protected:
  void SetUp() override {
    m.CreateValue("OSZLOPOK", "MERES_TIPUS_CSOPORT", G) = "Csoport";
    Column(m, G, Id(1), "1", "Gyári");
    // "02" equals the cell position "2" as a number but not as a text, which separates the caption
    // look-ups from the hidden and field searches.
    Column(m, G, Id(2), "02", "Fu");
    Column(m, G, Id(3), "3", "Érték");
    // Shares position 3 with the column before it, so look-ups by position have to choose between
    // two ids.
    Column(m, G, Id(4), "3", "Gáz");
    // One shown type with a cell at each of the positions 1 to 4. No column has position 4, so m4
    // stands without one.
    Member(m, "1_1", G, 11, "1", "1",
           {{"m1", "1", {{"F1", Id(4)}}},
            {"m2", "2", {{"F2", Id(4)}}},
            {"m3", "3", {{"F3", Id(4)}}},
            {"m4", "4", {{"F4", Id(4)}}}});
  }
  QelMuszMap m;
};

TEST_F(GridColumns, CaptionsReadPositionsAsNumbersAndTheSmallerIdWinsASharedPosition) {
  const std::vector<std::pair<int, std::string>> cases = {{0, "Csoport"}, {1, "Gyári"}, {2, "Fu"},
                                                          {3, "Érték"},   {4, ""},      {-1, ""}};
  for (const auto& [position, caption] : cases) {
    SCOPED_TRACE(position);
    EXPECT_EQ(caption, m.GetColumnCaption(G, position));
  }
  // Still the four columns of SetUp: asking for positions 4 and -1 added no caption entry.
  EXPECT_EQ(4u, m.FindKey("CSOPORT_OSZLOP", G)->size());
  EXPECT_EQ(Id(3), m.GetGroupColumnAt(G, 3));
  // The last argument is the column preferred among those at the position. Id(4) shares position 3
  // and is answered; Id(9) is not there, so the smaller id, Id(3), is.
  EXPECT_EQ(Id(4), m.GetGroupColumnKey(m, G, 3, Id(4)));
  EXPECT_EQ(Id(3), m.GetGroupColumnKey(m, G, 3, Id(9)));
  EXPECT_EQ("Csoport", m.GetGroupColumnKey(m, G, 0, Id(4)));
  // Counts the columns, not the highest position, which is 3.
  EXPECT_EQ(4, m.GetGroupColCount(G));
}

TEST_F(GridColumns, HiddenTestsAndFieldColumnsCompareTextsAndTheFirstDecidingCellDecides) {
  // A leading zero pairs for captions only.
  std::string column = "elozo";
  // The cell's "2" is not the column's "02" as a text. Unlike the row search, a miss leaves the
  // caller's variable as it was.
  EXPECT_FALSE(m.FindFieldColumn("F2", column));
  EXPECT_EQ("elozo", column);
  EXPECT_TRUE(m.IsColumnHidden(G, Id(2)));
  EXPECT_TRUE(m.FindFieldColumn("F3", column));
  EXPECT_EQ(Id(3), column);
  EXPECT_FALSE(m.IsColumnHidden(G, Id(1)));

  // Column 1 pairs with cell m1 by the text "1", so this one entry turns its answer.
  m.CreateValue("1_1", "CELLA_OSZLOP_LATHATO", "m1") = "0";
  EXPECT_TRUE(m.IsColumnHidden(G, Id(1)));
  // A later type's cell does not overrule the first deciding one.
  Member(m, "2_1", G, 12, "2", "1", {{"n1", "1", {{"G1", Id(4)}}}});
  EXPECT_TRUE(m.IsColumnHidden(G, Id(1)));
  // Without a visibility entry m1 decides nothing, and the search goes on to n1 of the later type,
  // which is shown.
  m.Categories()["1_1"]["CELLA_OSZLOP_LATHATO"].erase("m1");
  EXPECT_FALSE(m.IsColumnHidden(G, Id(1)));
  // Of the texts tried here "0" hides a column, while "x" leaves it shown.
  m.CreateValue("1_1", "CELLA_OSZLOP_LATHATO", "m1") = "x";
  EXPECT_FALSE(m.IsColumnHidden(G, Id(1)));

  // A column the group lacks is hidden and its position entry stays behind, empty.
  EXPECT_TRUE(m.IsColumnHidden(G, Id(9)));
  EXPECT_EQ("", Val(m, "CSOPORT_OSZLOP_SORREND", G, Id(9)));
  // No cell with a visibility entry: hidden.
  m.Categories()["1_1"]["CELLA_OSZLOP_LATHATO"].erase("m3");
  // m3 was the one cell at position 3, so nothing is left to decide and the column counts as
  // hidden.
  EXPECT_TRUE(m.IsColumnHidden(G, Id(3)));
}

TEST_F(GridColumns, FieldColumnSearchGoesOnPastATypeWithoutTheColumnAndIgnoresVisibility) {
  QelMuszMap n;
  Column(n, G, Id(3), "3", "Érték");
  // Position 7 belongs to no column, so this type holds the field but cannot answer. The second
  // type, at position 3, must, although both types and its cell are hidden.
  Member(n, "1_1", G, 11, "1", "0", {{"a", "7", {{"F", Id(4)}}}});
  Member(n, "2_1", G, 12, "2", "0", {{"b", "3", {{"F", Id(4)}}}});
  n.CreateValue("2_1", "CELLA_OSZLOP_LATHATO", "b") = "0";
  std::string column;
  EXPECT_TRUE(n.FindFieldColumn("F", column));
  EXPECT_EQ(Id(3), column);
}

TEST(GridFieldLocation, ColumnIndexCountsHiddenCellsSortingBeforeTheFieldsCell) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> shown;  // cell -> CELLA_OSZLOP_LATHATO
    bool found;
    int index;
  };
  // The index is the stored position less the hidden cells before it: position 4 with c1 hidden
  // gives 3. It is no count of cells, as positions 2 and 3 are empty here and still count.
  const std::vector<Case> cases = {
      {"nothing hidden", {}, true, 4},
      {"a hidden cell before", {{"c1", "0"}}, true, 3},
      {"a hidden cell after", {{"c9", "0"}}, true, 4},
      {"its own column hidden", {{"c4", "0"}}, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    Member(m, "1_1", G, 11, "1", "1",
           {{"c1", "1", {{"F1", Id(4)}}}, {"c4", "4", {{"F", Id(4)}}}, {"c9", "5", {{"F9", Id(4)}}}});
    // Member has already written "1" for each cell, so this overwrites the entry.
    for (const auto& [cell, value] : c.shown) m.CreateValue("1_1", "CELLA_OSZLOP_LATHATO", cell) = value;
    int index = 99;
    EXPECT_EQ(c.found, m.FindFieldColumnIndex("F", index));
    EXPECT_EQ(c.index, index);
  }
}

TEST(GridFieldLocation, UnknownFieldsAnswerFalseAndLeaveCellFieldKeysEverywhere) {
  QelMuszMap m;
  ModelBuilder b(m);
  b.DataField("RENDSZAM");
  Member(m, "1_1", G, 11, "1", "1", {{"c1", "", {{"F", Id(4)}}}});
  m.CreateCategory("zz");
  int index = 5, row = 5;
  std::string group = "x";
  EXPECT_FALSE(m.FindFieldColumnIndex("RENDSZAM", index));
  // Each search has its own answer for a miss: -1 for the column index, an empty group, and 0 for
  // the row.
  EXPECT_EQ(-1, index);
  EXPECT_FALSE(m.FindFieldGroup("RENDSZAM", group));
  EXPECT_EQ("", group);
  EXPECT_FALSE(m.FindFieldRow("RENDSZAM", row));
  EXPECT_EQ(0, row);
  EXPECT_TRUE(HasKey(m, "CSOPORT_OSZLOP_SORREND", "CELLAMEZOK"));
  EXPECT_TRUE(HasKey(m, "zz", "CELLAMEZOK"));
  EXPECT_FALSE(HasKey(m, "ADATOK", "CELLAMEZOK"));
  // A missing column position counts as 0.
  EXPECT_TRUE(m.FindFieldColumnIndex("F", index));
  EXPECT_EQ(0, index);
}

// The group search only reads: an entry without cell fields that it passes keeps no empty
// CELLAMEZOK key, so the model's stored text is what it was, whether the index or the walk answers.
TEST(GridFieldLocation, FindingAFieldsGroupLeavesTheModelAndItsStoredTextAsTheyWere) {
  struct Case {
    const char* name;
    const char* field;
    bool found;
    std::string group;
  };
  const std::vector<Case> cases = {
      {"a cell field behind an entry without cell fields", "F", true, G},
      {"a field no cell holds", "RENDSZAM", false, ""},
  };
  // The switch is shared by the whole program, so it is set before each model is built and turned
  // back on after the loops.
  for (const bool indexed : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (indexed ? ", indexed" : ", walked"));
      grid::IndexEnabled() = indexed;
      QelMuszMap m;
      // The key "0_plain" sorts before "1_1", so a walk in key order passes this entry before it
      // reaches the field.
      m.CreateValue("0_plain", "MTIP_ID", "ERTEK") = Id(9);
      Member(m, "1_1", G, 11, "1", "1", {{"c1", "1", {{"F", Id(4)}}}});
      m.CreateCategory("zz");
      // Taken before the search, so an entry created on the way would break both the comparison
      // and the stored text.
      const ModelMap before = m;
      const std::string stored = m.DumpMap();
      std::string group = "x";
      EXPECT_EQ(c.found, m.FindFieldGroup(c.field, group));
      EXPECT_EQ(c.group, group);
      EXPECT_FALSE(HasKey(m, "0_plain", "CELLAMEZOK"));
      EXPECT_TRUE(before == m);
      EXPECT_EQ(stored, m.DumpMap());
    }
  }
  grid::IndexEnabled() = true;
}

TEST(GridFieldLocation, TheFirstTypeInKeyOrderAnswersAllThreeSearches) {
  QelMuszMap m;
  Column(m, Id(2), Id(3), "1", "Érték");
  Column(m, Id(1), Id(3), "2", "Érték");
  // Key order and group order are opposed on purpose: "1_2" comes first but belongs to group 2.
  // Going by group id would answer group 1 and column index 2.
  Member(m, "1_2", Id(2), 21, "1", "1", {{"x", "1", {{"F", Id(4)}}}});
  Member(m, "2_1", Id(1), 11, "1", "1", {{"y", "2", {{"F", Id(4)}}}});
  std::string group;
  int row = 0, index = 0;
  EXPECT_TRUE(m.FindFieldGroup("F", group));
  EXPECT_EQ(Id(2), group);
  EXPECT_TRUE(m.FindFieldRow("F", row));
  EXPECT_EQ(1, row);
  EXPECT_TRUE(m.FindFieldColumnIndex("F", index));
  EXPECT_EQ(1, index);
}

TEST(GridFieldLocation, FieldRowFollowsEachMembersOwnVisibility) {
  // The same type shown in another group does not make its hidden member here take a row.
  QelMuszMap m;
  Column(m, G, Id(3), "1", "Érték");
  Member(m, "1_1", G, 11, "1", "0", {{"a", "1", {{"FA", Id(4)}}}});
  Member(m, "2_1", G, 12, "2", "1", {{"b", "1", {{"FB", Id(4)}}}});
  // Type 11 is hidden in G and shown here. If visibility were taken per type, FB would move from
  // row 1 to row 2.
  Member(m, "1_2", Id(2), 11, "1", "1", {{"z", "1", {}}});
  int row = 0;
  EXPECT_TRUE(m.FindFieldRow("FB", row));
  EXPECT_EQ(1, row);
  EXPECT_EQ("Mérés 12", m.GetRowCaption(G, row));
  EXPECT_FALSE(m.FindFieldRow("FA", row));
  EXPECT_EQ(0, row);
}

}  // namespace
