// Grid cells: the text a cell shows per cell type, edit masks and editability per column kind,
// writing a typed text into the fields behind a cell (the dash split), and a cell's change marks.
#include <gtest/gtest.h>

#include <functional>

#include "GridModel.h"

using namespace gridtest;

namespace {

const std::string kGrid = Id(1);

// One shown type in row 1 with an interval cell (column 1), a list cell (2) and a plain cell (3).
class GridCells : public ::testing::Test {
protected:
  // Column takes the column kind and then its position, so the kinds 3, 9 and 1 stand in columns
  // 1, 2 and 3.
  void SetUp() override {
    Column(m, kGrid, Id(3), "1", "Érték");
    Column(m, kGrid, Id(9), "2", "Lista");
    Column(m, kGrid, Id(1), "3", "Gyári");
    // In a cell, the text after the id is its column position and the last id its cell type. Each
    // field has a role of its own: 1 is the lower bound, 2 the upper bound, 4 plain text and 5 a
    // list entry.
    Member(m, "1_1", kGrid, 11, "1", "1",
           {{"iv", "1", {{"MIN", Id(1)}, {"MAX", Id(2)}, {"PL", Id(4)}}, Id(3)},
            {"ls",
             "2",
             {{"L9", Id(5)}, {"L10", Id(5)}, {"L11", Id(5)}, {"L12", Id(5)}, {"L13", Id(5)}, {"L3", Id(5)}},
             Id(5)},
            {"pl", "3", {{"P1", Id(1)}, {"P2", Id(2)}, {"PA", Id(4)}, {"PB", Id(4)}}, Id(4)}});
    // The data type is the number in the field's name, so "L13" becomes "13". L3 is the
    // counterexample: the list cell has no line for data type 3.
    for (const char* f : {"L9", "L10", "L11", "L12", "L13"})
      m.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", f) = std::string(f).substr(1);
    m.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", "L3") = "3";
  }
  // Writes straight into the map, past SetData, so the tests can store texts that its splitting
  // and trimming would change.
  void Set(const std::string& field, const std::string& value) {
    m.CreateValue("1_1", "CELLAMEZOK_ADATAI", field) = value;
  }
  void Mask(const std::string& mask) { m.CreateValue("1_1", "ERTEK_MASZK", "ERTEK") = mask; }
  QelMuszMap m;
};

TEST_F(GridCells, IntervalCellsNormaliseTheirBoundsUnderTheMask) {
  struct Case {
    const char* name;
    std::string mask, low, high, shown;
  };
  // The mask decides the form. With a comma in it, 15 becomes "15,0"; without one it stays "15",
  // though the point of 12.5 still turns into a comma. An empty lower bound becomes zero only if a
  // mask is set that is neither a c mask nor "#9". A c mask also keeps the " x" and leaves an
  // empty upper bound empty, hence "1,5 x-".
  const std::vector<Case> cases = {
      {"comma mask", "##0,0;1;_", "12.5", "15", "12,5-15,0"},
      {"mask without comma", "990;1;_", "12.5", "15", "12,5-15"},
      {"a unit after the bound is cut", "990;1;_", "12.5 g/km", "15", "12,5-15"},
      {"both empty", "990;1;_", "", "", ""},
      {"empty lower bound reads from zero", "990;1;_", "", "8", "0-8"},
      {"empty lower bound, comma mask", "99,9;1;_", "", "8", "0,0-8,0"},
      {"empty lower bound without a mask", "", "", "8", "-8"},
      {"a c mask keeps every character", "c99,9", "1.5 x", "", "1,5 x-"},
      {"a # mask keeps a leading dash", "#9", "", "8", "-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mask(c.mask);
    Set("MIN", c.low);
    Set("MAX", c.high);
    EXPECT_EQ(c.shown, m.GetCellData(kGrid, 1, 1));
  }
}

TEST_F(GridCells, EachCellTypeShowsItsFields) {
  Set("P1", "alsó");
  Set("P2", "felső");
  Set("PA", "a");
  Set("PB", "b");
  // Types 4 and 7 show the last field by name, PB and not PA. The bare "3" must not pass for
  // Id(3), the interval type, which would show both bounds.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {Id(1), "alsó"}, {Id(2), "felső"}, {Id(4), "b"}, {Id(7), "b"}, {Id(6), ""}, {Id(99), ""}, {"3", ""}};
  for (const auto& [type, shown] : cases) {
    SCOPED_TRACE(type);
    m.CreateValue("1_1", "CELLAK", "pl") = type;
    EXPECT_EQ(shown, m.GetCellData(kGrid, 3, 1));
  }
  // Type 8 shows the last field by name as the field getter gives it: trimmed.
  Set("PB", " kilenc ");
  m.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", "PB") = "1";
  m.CreateValue("1_1", "CELLAK", "pl") = Id(8);
  EXPECT_EQ("kilenc", m.GetCellData(kGrid, 3, 1));
  // Without a defined type the getter gives nothing.
  m.Categories()["ELLENORIZENDO"]["MEZOTIPUSOK"].erase("PB");
  // The value is still stored; the missing data type alone empties the cell.
  EXPECT_EQ("", m.GetCellData(kGrid, 3, 1));
}

TEST_F(GridCells, ListCellsMakeOneLinePerFilledFieldByDataType) {
  Set("L9", "a");
  Set("L10", "b");
  Set("L11", "c");
  Set("L12", "d");
  Set("L13", "e");
  Set("L3", "x");
  // The lines follow the data types from 9 to 13 and not the text order of the names, where L9
  // would come last. Type 12 ends without a line break, so d and e share a line.
  EXPECT_EQ("0:a \r\nn-2:b \r\nn-1:c \r\nn:d 0:e \r\n", m.GetCellData(kGrid, 2, 1));
  // An emptied field loses its whole line, prefix included.
  Set("L10", "");
  EXPECT_EQ("0:a \r\nn-1:c \r\nn:d 0:e \r\n", m.GetCellData(kGrid, 2, 1));
}

TEST_F(GridCells, UnresolvedCellsAreEmptyAndEveryTypeGetsAGroupEntry) {
  m.CreateCategory("zz");
  // The pairs are column and row: row 0, column 0, a row past the last type, a negative row, and a
  // column without a cell.
  for (const auto& [column, row] : std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {1, 2}, {1, -1}, {4, 1}}) {
    SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
    Set("MIN", "1");
    EXPECT_EQ("", m.GetCellData(kGrid, column, row));
  }
  // "zz" was created without any key. The walk over the types gives it an empty group entry as
  // well, so even reading a cell can change the map.
  EXPECT_EQ("", Val(m, "zz", "MERES_TIPUS_CSOPORT", "AZONOSITO"));
}

// Edit masks and editability over a group of three types: the one at position 2 hidden.
class GridEditing : public ::testing::Test {
protected:
  void SetUp() override {
    // Columns 1 to 4 have the kind of their own number, but column 5 has kind 7, for which no edit
    // mask is expected.
    for (int kind = 1; kind <= 4; ++kind) Column(m, kGrid, Id(kind), std::to_string(kind), "");
    Column(m, kGrid, Id(7), "5", "");
    auto cells = [](const std::string& p) {
      std::vector<CellSpec> c;
      for (int col = 1; col <= 5; ++col) c.push_back({p + std::to_string(col), std::to_string(col), {}});
      return c;
    };
    // Type b is hidden, so the grid shows a as row 1 and c as row 2, and there is no row 3.
    Member(m, "a", kGrid, 11, "1", "1", cells("a"));
    Member(m, "b", kGrid, 12, "2", "0", cells("b"));
    Member(m, "c", kGrid, 13, "3", "1", cells("c"));
    // Each mask text names its source: "gyc" is the GYARI_MASZK of type c. A wrong row or a wrong
    // mask kind therefore shows up in the failure message.
    for (const char* key : {"a", "b", "c"}) {
      m.CreateValue(key, "GYARI_MASZK", "ERTEK") = std::string("gy") + key;
      m.CreateValue(key, "FU_MASZK", "ERTEK") = std::string("fu") + key;
      m.CreateValue(key, "ERTEK_MASZK", "ERTEK") = std::string("ert") + key;
    }
  }
  QelMuszMap m;
};

TEST_F(GridEditing, MasksFollowTheColumnKindAndTheShownRows) {
  struct Case {
    int column, row;
    std::string mask;
  };
  // Kinds 3 and 4 share ERTEK_MASZK. Row 2 gives the masks of c because the hidden b takes no row;
  // a missing row, column or group gives an empty mask.
  const std::vector<Case> cases = {
      {1, 1, "gya"}, {2, 1, "fua"},  {3, 1, "erta"}, {4, 1, "erta"}, {5, 1, ""}, {0, 1, ""},
      {1, 2, "gyc"}, {3, 2, "ertc"}, {1, 3, ""},     {1, 0, ""},     {9, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    EXPECT_EQ(c.mask, m.GetCellEditMask(kGrid, c.column, c.row));
  }
  EXPECT_EQ("", m.GetCellEditMask(Id(99), 1, 1));
  // A type without mask entries gets them, empty.
  m.Categories()["c"].erase("FU_MASZK");
  EXPECT_EQ("", m.GetCellEditMask(kGrid, 2, 2));
  EXPECT_EQ("", Val(m, "c", "FU_MASZK", "ERTEK"));
}

TEST_F(GridEditing, EditabilityNeedsAShownRowAndAShownEditableCell) {
  struct Case {
    const char* name;
    std::function<void(QelMuszMap&)> change;
    int column, row;
    bool editable;
  };
  // Flags are compared as text and only "1" counts, so "01" and " 1" mean no. Hiding c in this way
  // removes row 2 altogether, and its cells stop being editable.
  const std::vector<Case> cases = {
      {"plain cell", nullptr, 1, 1, true},
      {"the row after the hidden type", nullptr, 4, 2, true},
      {"no third row", nullptr, 1, 3, false},
      {"column 0", nullptr, 0, 1, false},
      {"row 0", nullptr, 1, 0, false},
      {"editable 0", [](QelMuszMap& m) { m.CreateValue("a", "CELLAK_SZERKESZTHETOSEGE", "a1") = "0"; }, 1, 1, false},
      {"editable missing", [](QelMuszMap& m) { m.Categories()["a"]["CELLAK_SZERKESZTHETOSEGE"].erase("a1"); }, 1, 1,
       false},
      {"editable 01", [](QelMuszMap& m) { m.CreateValue("a", "CELLAK_SZERKESZTHETOSEGE", "a1") = "01"; }, 1, 1, false},
      {"cell hidden", [](QelMuszMap& m) { m.CreateValue("a", "CELLA_OSZLOP_LATHATO", "a1") = "0"; }, 1, 1, false},
      {"cell shown again", [](QelMuszMap& m) { m.CreateValue("a", "CELLA_OSZLOP_LATHATO", "a1") = "1"; }, 1, 1, true},
      {"type shown as 01", [](QelMuszMap& m) { m.CreateValue("c", "LATHATO", "ERTEK") = "01"; }, 1, 2, false},
      {"type shown with a blank", [](QelMuszMap& m) { m.CreateValue("c", "LATHATO", "ERTEK") = " 1"; }, 1, 2, false},
      {"no cell in the column", [](QelMuszMap& m) { m.CreateValue("a", "CELLA_OSZLOP_POZICIOK", "a2") = "7"; }, 2, 1,
       false},
      {"two cells at one position: the last id decides (not editable)",
       [](QelMuszMap& m) {
         // "a9" sorts after "a1" and shares column 1 with it. This case and the next set opposite
         // flags, which shows that the last cell decides alone: a rule of any or of all editable
         // cells would fail one of the two.
         m.CreateValue("a", "CELLA_OSZLOP_POZICIOK", "a9") = "1";
         m.CreateValue("a", "CELLAK_SZERKESZTHETOSEGE", "a9") = "0";
         m.CreateValue("a", "CELLA_OSZLOP_LATHATO", "a9") = "1";
       },
       1, 1, false},
      {"two cells at one position: the last id decides (editable)",
       [](QelMuszMap& m) {
         m.CreateValue("a", "CELLAK_SZERKESZTHETOSEGE", "a1") = "0";
         m.CreateValue("a", "CELLA_OSZLOP_POZICIOK", "a9") = "1";
         m.CreateValue("a", "CELLAK_SZERKESZTHETOSEGE", "a9") = "1";
         m.CreateValue("a", "CELLA_OSZLOP_LATHATO", "a9") = "1";
       },
       1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a freshly built map, since the changes would otherwise add up from
    // case to case.
    m.Clear();
    SetUp();
    if (c.change) c.change(m);
    EXPECT_EQ(c.editable, m.IsCellEditable(kGrid, c.column, c.row));
  }
}

TEST_F(GridEditing, ZeroColumnOrRowLeavesTheModelUntouched) {
  m.CreateCategory("zz");
  // The copy is taken after "zz" is created. A zero column or row must return before the walk over
  // the types, which would add a group entry to "zz" and break the equality.
  const ModelMap before = m;
  EXPECT_FALSE(m.IsCellEditable(kGrid, 0, 1));
  EXPECT_FALSE(m.IsCellEditable(kGrid, 1, 0));
  EXPECT_TRUE(before == m);
  // With a valid column and row the walk does take place and leaves its entry.
  m.IsCellEditable(kGrid, 1, 1);
  EXPECT_EQ("", Val(m, "zz", "MERES_TIPUS_CSOPORT", "AZONOSITO"));
}

TEST(GridClassRule, TheFourTechnicalGroupsLockTypesByClassAndUsage) {
  struct Case {
    int group, mtip;
    std::string envClass, usage;
    bool editable;
  };
  // Groups 5, 6, 7 and 11 fall under the rule; the last two rows show that groups 1 and 4 do not.
  // Type 9 is locked for class 1 but not for 10, type 5 for 10 and 13 but not for 2. For type 6 in
  // class 2 the usage decides: 1 locks, 2 does not.
  const std::vector<Case> cases = {
      {5, 9, Id(1), "", false},   {5, 9, Id(10), "", true},     {6, 5, Id(13), "", false},
      {7, 5, Id(10), "", false},  {11, 5, Id(2), Id(1), true},  {5, 6, Id(2), Id(1), false},
      {5, 6, Id(2), Id(2), true}, {6, 6, Id(13), Id(2), false}, {5, 9, "9", "", true},
      {1, 9, Id(1), Id(1), true}, {4, 6, Id(10), Id(1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.mtip) + "/" + c.envClass + "/" + c.usage);
    QelMuszMap m;
    ModelBuilder b(m);
    b.DataField("KORNYEZETVEDELMI_OSZTALY_ID", 1, c.envClass).DataField("UZEMBESOROLAS_ID", 1, c.usage);
    Column(m, Id(c.group), Id(4), "1", "");
    // A hidden type first: the rule looks at the type the row shows.
    Member(m, "1_x", Id(c.group), c.mtip == 9 ? 6 : 9, "1", "0", {{"h", "1", {}}});
    Member(m, "2_x", Id(c.group), c.mtip, "2", "1", {{"v", "1", {}}});
    // The column plays no part in the rule, so 0 and 7, where no column exists, give the same
    // answer as 1.
    for (int column : {0, 1, 7}) EXPECT_EQ(c.editable, m.IsClassDependentEditable(Id(c.group), column, 1));
    EXPECT_EQ(c.editable, m.IsCellEditable(Id(c.group), 1, 1));
    // There is no second shown row, and the rule then locks nothing. It does not say that the cell
    // exists; IsCellEditable checks that itself.
    EXPECT_TRUE(m.IsClassDependentEditable(Id(c.group), 1, 2));
  }
}

// Writing typed texts into an interval cell and the other cell types.
TEST_F(GridCells, TheDashSplitsAnIntervalAfterALeadingSign) {
  struct Case {
    std::string text, low, high;
  };
  // The search for the dash skips the first character, so "-5-10" splits into -5 and 10, while
  // "-5" has no separator and fills both bounds. Later dashes stay in the upper bound: "1-2-3"
  // gives "2-3". Blanks are trimmed but a tab is kept.
  const std::vector<Case> cases = {
      {"12-15", "12", "15"}, {"-5-10", "-5", "10"}, {"-5", "-5", "-5"},     {"-10", "-10", "-10"},
      {"-", "", ""},         {"5-", "5", ""},       {"1-2-3", "1", "2-3"},  {" 12 - 15 ", "12", "15"},
      {"", "", ""},          {"12", "12", "12"},    {"\t7 ", "\t7", "\t7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.text + "]");
    // The old text makes an emptied field differ from an untouched one: writing an interval also
    // clears the cell's plain field.
    Set("PL", "régi");
    EXPECT_TRUE(m.SetData(kGrid, 1, 1, c.text));
    EXPECT_EQ(c.low, Val(m, "1_1", "CELLAMEZOK_ADATAI", "MIN"));
    EXPECT_EQ(c.high, Val(m, "1_1", "CELLAMEZOK_ADATAI", "MAX"));
    EXPECT_EQ("", Val(m, "1_1", "CELLAMEZOK_ADATAI", "PL"));
  }
}

TEST_F(GridCells, CellTypesDecideWhichFieldGetsTheText) {
  struct Case {
    std::string cellType;
    std::string min, max, plain;
  };
  // The last letter is given as the single byte F5, which is ő in the Central European single-byte
  // code pages. The length of 12 and the comparison at the end check that the source's own
  // literals use one byte per letter too.
  const std::string fejl = "Fejleszt\x65nd\xF5";
  // Bounds are trimmed to "7", while plain cells keep " 7 " with its blanks. A list cell stores
  // the fixed text whatever was typed. Types 6 and 99 store nothing, yet SetData returns true and
  // the old texts are cleared.
  const std::vector<Case> cases = {
      {Id(1), "7", "", ""},  {Id(2), "", "7", ""}, {Id(4), "", "", " 7 "}, {Id(7), "", "", " 7 "},
      {Id(5), "", "", fejl}, {Id(6), "", "", ""},  {Id(99), "", "", ""},
  };
  EXPECT_EQ(12u, fejl.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cellType);
    m.CreateValue("1_1", "CELLAK", "pl") = c.cellType;
    for (const char* f : {"P1", "P2", "PA", "PB"}) Set(f, "régi");
    EXPECT_TRUE(m.SetData(kGrid, 3, 1, " 7 "));
    EXPECT_EQ(c.min, Val(m, "1_1", "CELLAMEZOK_ADATAI", "P1"));
    EXPECT_EQ(c.max, Val(m, "1_1", "CELLAMEZOK_ADATAI", "P2"));
    EXPECT_EQ(c.plain, Val(m, "1_1", "CELLAMEZOK_ADATAI", "PA"));
    EXPECT_EQ(c.plain, Val(m, "1_1", "CELLAMEZOK_ADATAI", "PB"));
  }
  EXPECT_EQ("Fejlesztendő", fejl);
}

TEST(GridWriting, HiddenRowsCloseUpAndMissesWriteNothing) {
  QelMuszMap m;
  Column(m, kGrid, Id(3), "1", "");
  Member(m, "a", kGrid, 11, "1", "1", {{"ca", "1", {{"FA", Id(4)}}, Id(4)}});
  Member(m, "b", kGrid, 12, "2", "0", {{"cb", "1", {{"FB", Id(4)}}, Id(4)}});
  Member(m, "c", kGrid, 13, "3", "1", {{"cc", "1", {{"FC", Id(4)}}, Id(4)}});
  Member(m, "d", kGrid, 14, "4", "1", {{"cd", "2", {{"FD", Id(4)}}, Id(4)}});
  m.CreateCategory("zz");
  // The shown rows are a, c and d, so row 2 is c, although b stands at position 2.
  EXPECT_TRUE(m.SetData(kGrid, 1, 2, "x"));
  EXPECT_EQ("x", Val(m, "c", "CELLAMEZOK_ADATAI", "FC"));
  EXPECT_EQ("", Val(m, "b", "CELLAMEZOK_ADATAI", "FB"));
  // Only d is compared, because the walk over the types may add group entries to other categories
  // even when nothing is written.
  const auto before = m.Categories().at("d");
  EXPECT_FALSE(m.SetData(kGrid, 1, 3, "y"));  // d has no cell in column 1
  EXPECT_FALSE(m.SetData(kGrid, 1, 4, "y"));
  EXPECT_FALSE(m.SetData(kGrid, 1, 0, "y"));
  EXPECT_FALSE(m.SetData(kGrid, 1, -1, "y"));
  EXPECT_FALSE(m.SetData(Id(9), 1, 1, "y"));
  EXPECT_TRUE(before == m.Categories().at("d"));
  EXPECT_EQ("", Val(m, "zz", "MERES_TIPUS_CSOPORT", "AZONOSITO"));

  // Marks: the row after the hidden type, column visibility ignored, fields without marks skipped.
  m.CreateValue("c", "CELLA_OSZLOP_LATHATO", "cc") = "0";
  // The cell's column was hidden just before, and the mark is still set: marking asks only whether
  // the type is shown.
  m.SetCellHashMark(kGrid, 1, 2, true);
  EXPECT_EQ("1", Val(m, "ELLENORIZENDO", "HASHMARK", "FC"));
  EXPECT_EQ("0", Val(m, "ELLENORIZENDO", "HASHMARK", "FB"));
  // Row 3 is d, whose only cell is in column 2, so no field is marked; the zero column and row
  // below do nothing either.
  m.SetCellHashMark(kGrid, 1, 3, true);
  m.SetCellHashMark(kGrid, 0, 1, true);
  m.SetCellHashMark(kGrid, 1, 0, true);
  EXPECT_EQ("0", Val(m, "ELLENORIZENDO", "HASHMARK", "FA"));
  EXPECT_EQ("0", Val(m, "ELLENORIZENDO", "HASHMARK", "FD"));
}

TEST_F(GridCells, MarksOfAnIntervalCellAreSetAndClearedTogether) {
  // Without its entry, PL must be skipped and not created, which the Has check in the loop
  // confirms.
  m.Categories()["ELLENORIZENDO"]["HASHMARK"].erase("PL");
  Set("MIN", "1");
  Set("MAX", "2");
  // Each state is applied twice to show that the call sets the mark and does not toggle it.
  for (const bool mark : {true, true, false, false}) {
    SCOPED_TRACE(mark);
    m.SetCellHashMark(kGrid, 1, 1, mark);
    EXPECT_EQ(mark ? "1" : "0", Val(m, "ELLENORIZENDO", "HASHMARK", "MIN"));
    EXPECT_EQ(mark ? "1" : "0", Val(m, "ELLENORIZENDO", "HASHMARK", "MAX"));
    EXPECT_FALSE(Has(m, "ELLENORIZENDO", "HASHMARK", "PL"));
    EXPECT_EQ("1", Val(m, "1_1", "CELLAMEZOK_ADATAI", "MIN"));
  }
}

TEST(GridCellsQuery, HasCellComparesTheWholeIdentifierText) {
  QelMuszMap m;
  EXPECT_FALSE(m.HasCell(kGrid, Id(11), Id(3)));
  // The query on an empty map has already created this key, so HasCell is not a pure read.
  EXPECT_TRUE(HasKey(m, "CELLAK", "CSOPORTOK_MERESTIPUSOK_OSZLOPOK"));
  ModelBuilder(m).MeasureType("1_1", 11, 1).Cell("1_1", "c", 3, 1, 1, "F");
  EXPECT_TRUE(m.HasCell(kGrid, Id(11), Id(3)));
  // Swapping group and type must not match: the order of the three ids counts, not only their
  // presence.
  EXPECT_FALSE(m.HasCell(Id(11), kGrid, Id(3)));
  EXPECT_FALSE(m.HasCell(Id(2), Id(11), Id(3)));
}

}  // namespace
