// The print tables of a certificate kind on a map built in memory: the reading of a position,
// the row count and row queries, row and column captions, hash marks and which field's value a
// cell prints; and that a walk over a missing table, row or cell leaves the map as it was.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ModelBuilder.h"
#include "QelMuszMap.h"

namespace print_tables_test {

using modeltest::Id;
using modeltest::ModelBuilder;

using Positions = std::map<std::string, std::string>;

// Group 1: type 1 at row 1 (N_CO_GY in grid column 1; N_CO and N_CO_MAX in the cell of grid
// column 2, which shows N_CO_MAX), type 2 hidden at row position 2 (N_HC), type 3 at row
// position 3, grid row 2 (N_NOX). Group 2: type 4 (G_FUST in grid column 3, G_OWN of type 9 in
// grid column 4). A subjective check, data fields and the pairs of the value way.
void Fixture(QelMuszMap& m) {
  // Type keys such as "1_1" and "1_2" sort as text, so the type of group 2 under "1_2" comes
  // before "2_1" of group 1. Look-ups that go through the types in map order depend on this.
  ModelBuilder b(m);
  b.Kind(Id(1));
  b.MeasureType("1_1", 1, 1).Cell("1_1", "c11", 1, 1, 1, "N_CO_GY", 2).Cell("1_1", "c12", 2, 2, 1, "N_CO", 1);
  // The cell c12 now holds two fields, and pointing it at Id(2) makes it show N_CO_MAX. Reading
  // the grid cell of N_CO therefore gives "0,9" and not the field's own "0,5".
  m.CreateValue("1_1", "CELLAK", "c12") = Id(2);
  m.CreateValue("1_1", "CELLAMEZOK", "N_CO_MAX") = "c12";
  m.CreateValue("1_1", "CELLAMEZO_TIPUSOK", "N_CO_MAX") = Id(2);
  b.Register("N_CO_MAX", 1);
  b.MeasureType("2_1", 2, 1).Cell("2_1", "c22", 2, 2, 2, "N_HC", 1);
  // Hiding type 2 closes the gap in the grid but not in the row positions: N_NOX keeps position 3
  // and is read at grid row 2.
  m.CreateValue("2_1", "LATHATO", "ERTEK") = "0";
  b.MeasureType("3_1", 3, 1).Cell("3_1", "c32", 2, 2, 3, "N_NOX", 1);
  b.MeasureType("1_2", 4, 2).Cell("1_2", "c41", 3, 1, 1, "G_FUST", 1).Cell("1_2", "c42", 4, 2, 1, "G_OWN", 9);
  const std::pair<const char*, const char*> cells[] = {{"N_CO_GY", "0,3"}, {"N_CO", "0,5"}, {"N_CO_MAX", "0,9"},
                                                       {"N_HC", "120"},    {"N_NOX", "40"}, {"G_FUST", "1,2"},
                                                       {"G_OWN", "saját"}};
  for (const auto& [field, value] : cells) {
    // A value goes to each type that lists the field among its cells. The count tests come first
    // so that the square brackets do not create an empty key in the other categories.
    for (auto& [key, keys] : m.Categories())
      if (keys.count("CELLAMEZOK") != 0 && keys["CELLAMEZOK"].count(field) != 0)
        m.CreateValue(key, "CELLAMEZOK_ADATAI", field) = value;
  }
  b.Subjective(Id(1), "SZ_FEK").Subjective(Id(7), "SZ_NINCS");
  // The check keeps its field but loses its caption entry, which gives a row whose check is found
  // while its caption is not.
  m.CreateKey("SZUBJEKTIV", "AZONOSITOK").erase(Id(7));
  b.DataField("RENDSZAM", 1, "ABC123").DataField("A_DATA", 1, "adat");
  m.CreateValue("ADATOK", "AZONOSITOK", "RENDSZAM") = "Rendszám";
  m.CreateValue("ADATOK", "AZONOSITOK", "A_DATA") = "Adat";
  // G_PAIR has type 5 and N_PAIR type 4, and the two share a print position in the value test,
  // where the preferred id picks between them. OWN_NINE has type 9 but lies in no grid cell.
  b.DataField("G_PAIR", 5, "g").DataField("N_PAIR", 4, "n").DataField("OWN_NINE", 9, "kilenc");
  b.DataField("N_MINOSITES_ALAPJA_KOD", 1, "N-kód").DataField("G_MINOSITES_ALAPJA_KOD", 1, "G-kód");
}

void Table(QelMuszMap& m, const std::string& group, const Positions& positions) {
  // A position is the text "column,row" stored under the field's name. Fields are kept in byte
  // order of their names, and that order, not the order written in the tests, decides which one is
  // first or last in a row or cell.
  for (const auto& [field, position] : positions) m.CreateValue("NYOMTATASI_TABLAZAT", group, field) = position;
}

class PrintTables : public ::testing::Test {
protected:
  // The fixture is built anew for each test, so a test may erase entries or add tables without
  // affecting the next one.
  void SetUp() override { Fixture(map); }
  QelMuszMap map;
};

// The row count is the highest row number found, not the number of entries: rows 1, 1 and 3 give
// 3. In table 2 the bare "1" stops the count with false after A_DATA's row 2, so row 9 of C_LATE
// is not reached.
TEST_F(PrintTables, RowsArePositionsReadAsWholeNumbers) {
  Table(map, "1", {{"N_CO", "1,1"}, {"N_CO_GY", "2,1"}, {"N_NOX", "1,3"}});
  Table(map, "2", {{"A_DATA", "1,2"}, {"B_BARE", "1"}, {"C_LATE", "1,9"}});
  Table(map, "3", {{"P_BLANK", "1, 4"}, {"P_EMPTY", "1,"}, {"P_LETTER", "1,x"}, {"P_NEG", "1,-1"}, {"P_TAIL", "1,4x"}});
  struct Case {
    const char* name;
    std::string group;
    bool counted;
    int count;
  };
  const std::vector<Case> counts = {
      {"rows 1, 1 and 3", "1", true, 3},
      {"a position without a comma: the count so far", "2", false, 2},
      {"blanks, letters, a sign; rows 0 and -1 never count", "3", true, 4},
      {"a leading zero names another table", "01", false, 0},
      {"a leading blank names another table", " 1", false, 0},
  };
  for (const Case& c : counts) {
    SCOPED_TRACE(c.name);
    // The odd start value shows that the count is reset to 0 even when the table does not exist.
    // Table names are compared as text, so "01" and " 1" do not find table "1".
    int count = -5;
    EXPECT_EQ(c.counted, map.GetPrintTableRowCount(c.group, count));
    EXPECT_EQ(c.count, count);
  }

  struct Row {
    const char* name;
    std::string group;
    int row;
    std::string field;  // "" when the row has no entry
  };
  // The row query is more lenient than the count: it steps over an entry without a comma, so
  // C_LATE is found at row 9 of table 2. Row texts are read up to the first character that does
  // not fit, so "1, 4" and "1,4x" both mean row 4, while "1," and "1,x" mean row 0.
  const std::vector<Row> rows = {
      {"row 1: the first field in byte order", "1", 1, "N_CO"},
      {"an empty row inside the count", "1", 2, ""},
      {"the entry without a comma is ignored", "2", 1, ""},
      {"a row after the entry without a comma", "2", 9, "C_LATE"},
      {"a leading blank", "3", 4, "P_BLANK"},
      {"row 0: an empty and a lettered row text", "3", 0, "P_EMPTY"},
      {"a negative row", "3", -1, "P_NEG"},
      {"another table", "03", 4, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The outputs start with leftover text so that a false answer which failed to clear them would
    // be noticed.
    std::string field = "elozo", subj = "elozo", type = "elozo";
    EXPECT_EQ(!r.field.empty(), map.GetPrintTableRowField(r.group, r.row, field));
    EXPECT_EQ(r.field, field);
    if (r.field.empty()) {
      EXPECT_FALSE(map.GetPrintTableRowSubjId(r.group, r.row, subj));
      EXPECT_FALSE(map.GetPrintTableRowMeasureType(r.group, r.row, type));
      EXPECT_EQ("", subj);
      EXPECT_EQ("", type);
    }
  }
}

// Row 2 lies within the count of 3 but no field stands there. A caller that prints rows 1 to the
// count must expect false for such a gap and still go on to row 3.
TEST_F(PrintTables, AnEmptyRowInsideTheCountHasNoCaption) {
  Table(map, "1", {{"N_CO", "1,1"}, {"N_NOX", "1,3"}});
  std::string caption = "elozo";
  EXPECT_FALSE(map.GetPrintTableRowCaption("1", 2, caption));
  EXPECT_EQ("", caption);
  EXPECT_TRUE(map.GetPrintTableRowCaption("1", 3, caption));
  EXPECT_EQ("Mérés 3", caption);
}

TEST_F(PrintTables, TheFirstFieldOfARowDecidesWhatItShows) {
  Table(map, "4",
        {{"A_DATA", "1,1"},
         {"N_CO", "1,1"},
         {"N_HC", "1,2"},
         {"RENDSZAM", "1,2"},
         {"SZ_FEK", "1,3"},
         {"N_NOX", "1,4"},
         {"SZ_NINCS", "1,5"},
         {"N_CO_GY", "1,6"}});
  struct Case {
    const char* name;
    int row;
    std::string type, subj;  // "" for false
    std::string caption;     // "" for false
  };
  // Row 2 holds the hidden N_HC and then the data field RENDSZAM. The first field settles the kind
  // of row, so the data field does not step in with its caption. Row 1 is the reverse: A_DATA
  // sorts before N_CO, so the row has a data caption and no measuring type.
  const std::vector<Case> cases = {
      {"a data field before a cell field: no type", 1, "", "", "Adat"},
      {"every cell field hidden: no caption", 2, "", "", ""},
      {"a subjective check", 3, "", Id(1), "Ellenőrzés 01"},
      {"a type behind a hidden one", 4, Id(3), "", "Mérés 3"},
      {"a check without its caption", 5, "", Id(7), ""},
      {"a visible type", 6, Id(1), "", "Mérés 1"},
      {"past the count", 7, "", "", ""},
      {"negative", -1, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string type = "elozo", subj = "elozo", caption = "elozo";
    EXPECT_EQ(!c.type.empty(), map.GetPrintTableRowMeasureType("4", c.row, type));
    EXPECT_EQ(c.type, type);
    if (c.row >= 1 && c.row <= 6) {
      EXPECT_EQ(!c.subj.empty(), map.GetPrintTableRowSubjId("4", c.row, subj));
      EXPECT_EQ(c.subj, subj);
    }
    EXPECT_EQ(!c.caption.empty(), map.GetPrintTableRowCaption("4", c.row, caption));
    EXPECT_EQ(c.caption, caption);
  }
  std::string header;
  // Row 0 asks for the header of the caption column. Unlike the rows, it passes over data fields:
  // A_DATA comes first in table 4, yet the header is the group of a cell field.
  EXPECT_TRUE(map.GetPrintTableRowCaption("4", 0, header)) << "the group of the first cell field";
  EXPECT_EQ("Csoport 1", header);
  Table(map, "5", {{"A_DATA", "1,1"}, {"RENDSZAM", "1,2"}});
  EXPECT_FALSE(map.GetPrintTableRowCaption("5", 0, header)) << "no cell field, no header";
  EXPECT_EQ("", header);
  EXPECT_TRUE(map.GetPrintTableRowCaption("5", 2, header));
  EXPECT_EQ("Rendszám", header) << "the caption, not the name";
  Table(map, "6", {{"A_DATA", "1,1"}, {"B_BARE", "2"}});
  // The caption depends on the row count succeeding. B_BARE's position without a comma makes the
  // count fail, so row 1 is refused although A_DATA stands there.
  EXPECT_FALSE(map.GetPrintTableRowCaption("6", 1, header)) << "no row count, no rows";
  std::string subj = "elozo";
  EXPECT_FALSE(map.GetSubjIdOfField("RENDSZAM", subj));
  EXPECT_EQ("", subj);
  EXPECT_TRUE(map.GetSubjIdOfField("SZ_FEK", subj));
  EXPECT_EQ(Id(1), subj);
}

// A field row's caption is looked up without creating anything, in the walk's order: a cell field
// (first type in map order holding its value), then a subjective check, then a data field.
TEST_F(PrintTables, AFieldRowsCaptionIsFoundAndTheMapStaysAsItWas) {
  // The keys "0_3" and "9_3" put one type before and one after those of the fixture. The walk has
  // to pass the first, which has cells but no values, before it finds a field that only the last
  // one holds.
  ModelBuilder(map).MeasureType("0_3", 30, 3).MeasureType("9_3", 31, 3).DataField("B_DASH").DataField("C_BOTH");
  map.CreateValue("0_3", "CELLAMEZOK", "N_ZERO") = "c0";  // no values yet
  map.CreateValue("9_3", "CELLAMEZOK", "N_NINE") = "c9";
  // What the field-group look-up of a row's first field creates on its own walk.
  map.CreateKey("CSOPORT_OSZLOP_SORREND", "CELLAMEZOK");
  // N_LOOSE has a value in type 31 but is not listed among its cells. Finding the value is enough
  // for the caption "Mérés 31".
  map.CreateValue("9_3", "CELLAMEZOK_ADATAI", "N_LOOSE") = "1";
  // A dash stands for a deliberately blank caption: the row is found, and the text is empty.
  map.CreateValue("ADATOK", "AZONOSITOK", "B_DASH") = "-";
  // The value is empty on purpose, because the presence of the key decides and not its content.
  // C_BOTH is thus captioned "Mérés 4" although a data field has the same name.
  map.CreateValue("1_2", "CELLAMEZOK_ADATAI", "C_BOTH") = "";
  Table(map, "8", {{"A_DATA", "1,1"}, {"RENDSZAM", "1,2"}, {"B_DASH", "1,3"}, {"N_LOOSE", "1,4"}, {"C_BOTH", "1,5"}});
  // The snapshot is taken after the table is written, so that the last comparison shows only what
  // the caption calls themselves changed.
  const ModelMap before = map;
  struct Case {
    const char* name;
    int row;
    bool found;
    std::string caption;
    const char* field;
  };
  const std::vector<Case> cases = {
      {"a data field", 1, true, "Adat", "A_DATA"},
      {"another data field", 2, true, "Rendszám", "RENDSZAM"},
      {"a data field captioned by a dash", 3, true, "", "B_DASH"},
      {"a cell value of a type, in no grid row", 4, true, "Mérés 31", "N_LOOSE"},
      {"a cell value before a data field of the same name", 5, true, "Mérés 4", "C_BOTH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string caption = "elozo", walked = "elozo";
    EXPECT_EQ(c.found, map.GetPrintTableRowCaption("8", c.row, caption));
    EXPECT_EQ(c.caption, caption);
    // The field look-up's own walk, on a copy it may add to, answers the same.
    QelMuszMap walk;
    // The field look-up may create keys as it walks. It therefore runs on a new copy in each case,
    // which keeps those keys out of the map under test.
    static_cast<ModelMap&>(walk) = before;
    EXPECT_TRUE(walk.GetFieldCaption(c.field, walked));
    EXPECT_EQ(caption, walked);
  }
  EXPECT_TRUE(before == map) << "the type without cell values gained none";
}

// Print column 1 holds N_CO of grid column 2 and then N_CO_GY of grid column 1. Asking for Id(2)
// stops at the first, Id(1) finds the second, and Id(9) matches neither and gets the last one,
// "Oszlop 1". Visibility plays no part: N_HC belongs to a hidden type and still supplies "Oszlop
// 2".
TEST_F(PrintTables, ColumnCaptionsPreferTheGridColumnAskedFor) {
  Table(map, "5",
        {{"A_DATA", "1,1"}, {"N_CO", "1,1"}, {"N_CO_GY", "1,2"}, {"G_FUST", "2,1"}, {"N_NOX", "3"}, {"N_HC", "02,1"}});
  struct Case {
    const char* name;
    std::string group, preferred;
    int column;
    bool found;
    std::string caption;
  };
  const std::vector<Case> cases = {
      {"a missing table", "9", "", 1, false, ""},
      {"column 0: the group of the first field of a type", "5", "", 0, true, "Csoport 2"},
      {"the preferred first in the walk", "5", Id(2), 1, true, "Oszlop 2"},
      {"the preferred second in the walk", "5", Id(1), 1, true, "Oszlop 1"},
      {"none preferred: the last", "5", Id(9), 1, true, "Oszlop 1"},
      {"the preferred of another group first in the walk", "5", Id(3), 2, true, "Oszlop 3"},
      {"a bare 3 is in no column", "5", "", 3, false, ""},
      {"02,1 is column 2, the last when none is preferred", "5", "", 2, true, "Oszlop 2"},
      {"no field in the column", "5", "", 4, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string caption = "elozo";
    EXPECT_EQ(c.found, map.GetPrintColumnCaption(c.group, c.preferred, c.column, caption));
    EXPECT_EQ(c.caption, caption);
  }
  // A column whose caption entry is gone still counts as found. The answer is true with an empty
  // text, unlike a print column without fields, which gives false.
  map.CreateKey("CSOPORT_OSZLOP", Id(2)).erase(Id(3));
  std::string caption = "elozo";
  EXPECT_TRUE(map.GetPrintColumnCaption("5", Id(3), 2, caption)) << "a grid column without a caption";
  EXPECT_EQ("", caption);
}

// N_CO_GY is the one field of cell 1,1 left unmarked. As the last visible field it decides when no
// column is preferred, so the marks on A_DATA and N_CO before it have no effect. N_HC is marked
// too, but its type is hidden and the answer stays false.
TEST_F(PrintTables, TheHashMarkOfACellIsThePreferredOrTheLastVisibleFields) {
  Table(map, "5", {{"A_DATA", "1,1"}, {"N_CO", "1,1"}, {"N_CO_GY", "1,1"}, {"N_HC", "2,1"}, {"N_NOX", "3,1"}});
  map.SetHashMark("N_CO", true);
  map.SetHashMark("N_HC", true);
  map.SetHashMark("A_DATA", true);
  map.SetHashMark("N_NOX", true);
  struct Case {
    const char* name;
    std::string group, preferred;
    int column, row;
    bool marked;
  };
  const std::vector<Case> cases = {
      {"the preferred field marked", "5", Id(2), 1, 1, true},
      {"the preferred field unmarked", "5", Id(1), 1, 1, false},
      {"none preferred: the last visible", "5", Id(9), 1, 1, false},
      {"a hidden type never marks", "5", Id(2), 2, 1, false},
      {"a single marked field", "5", "", 3, 1, true},
      {"another row", "5", "", 3, 2, false},
      {"a missing table", "9", "", 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.marked, map.IsPrintCellHashMarked(c.group, c.preferred, c.column, c.row));
  }
}

TEST_F(PrintTables, ACellPrintsThePreferredOrTheLastTakenFieldsText) {
  // The position " 1,02" must mean the same cell as "1,2", so N_CO and N_CO_GY meet in column 1,
  // row 2 despite the blank and the leading zero.
  Table(map, "7",
        {{"G_PAIR", "1,1"},
         {"N_PAIR", "1,1"},
         {"N_MINOSITES_ALAPJA_KOD", "2,1"},
         {"N_HC", "3,1"},
         {"N_CO", " 1,02"},
         {"N_CO_GY", "1,2"},
         {"G_OWN", "4,1"},
         {"NO_TYPE", "5,1"},
         {"RENDSZAM", "5,1"},
         {"N_NOX", "6,1"},
         {"OWN_NINE", "7,1"}});
  // The expected texts are read from the grid itself, since a printed grid field shows its cell's
  // text, which may come from another field. N_NOX is at grid row 2 because the hidden type takes
  // no row.
  const std::string nox = map.GetCellData(Id(1), 2, 2);
  const std::string co = map.GetCellData(Id(1), 2, 1);
  const std::string coFactory = map.GetCellData(Id(1), 1, 1);
  ASSERT_EQ("0,9", co) << "the cell of N_CO shows N_CO_MAX";
  struct Case {
    const char* name;
    std::string group, preferred;
    int column, row;
    bool allTypes;
    bool found;
    std::string value;
  };
  // When nothing is preferred the last readable field wins, so Id(5) gives "n" from N_PAIR. A
  // field that cannot be read ends the search at once: NO_TYPE sorts before RENDSZAM in cell 5,1,
  // so the plate is not printed. Under Id(8) the basis code comes from the gas field, although the
  // table places only the normal one.
  const std::vector<Case> cases = {
      {"a missing table", "9", Id(3), 1, 1, false, false, ""},
      {"type 4 under the normal column", "7", Id(3), 1, 1, false, true, "n"},
      {"type 5 under the gas column", "7", Id(4), 1, 1, false, true, "g"},
      {"another id: the later of the pair", "7", Id(5), 1, 1, false, true, "n"},
      {"the basis code, own", "7", Id(3), 2, 1, false, true, "N-kód"},
      {"the basis code under 8: the gas one", "7", Id(8), 2, 1, false, true, "G-kód"},
      {"a hidden type's field", "7", Id(3), 3, 1, false, false, ""},
      {"the preferred grid field ends the walk", "7", Id(2), 1, 2, false, true, co},
      {"no preferred: the last grid field's cell", "7", Id(9), 1, 2, false, true, coFactory},
      {"a type-9 field alone, not preferred", "7", Id(3), 4, 1, false, true, "saját"},
      {"a type-9 field under the all-types flag", "7", Id(3), 4, 1, true, true, map.GetCellData(Id(2), 2, 1)},
      {"a failing first read ends the cell", "7", Id(3), 5, 1, false, false, ""},
      {"a grid field behind a hidden type", "7", "", 6, 1, false, true, nox},
      {"an own-value data field", "7", "", 7, 1, false, true, "kilenc"},
      {"a position without fields", "7", Id(3), 8, 1, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string value = "elozo";
    EXPECT_EQ(c.found, map.GetPrintCellValue(c.group, c.preferred, c.column, c.row, c.allTypes, value));
    EXPECT_EQ(c.value, value);
  }
  // With both its value and its type gone, the gas code cannot be read at all. The basis code is
  // an exception to the failing read above: the call still answers true, with an empty text.
  map.CreateKey("ADATOK", "ERTEKEK").erase("G_MINOSITES_ALAPJA_KOD");
  map.CreateKey("ELLENORIZENDO", "MEZOTIPUSOK").erase("G_MINOSITES_ALAPJA_KOD");
  std::string value = "elozo";
  EXPECT_TRUE(map.GetPrintCellValue("7", Id(8), 2, 1, false, value)) << "true without the gas code";
  EXPECT_EQ("", value);
}

// Printing may run on a map that is still in use, and a stray empty key would make it unequal to
// its former self. The whole map is therefore compared after the queries, once for a table that
// does not exist and once for an existing one.
TEST_F(PrintTables, WalksOverMissingTablesRowsOrCellsAddNothing) {
  Table(map, "4", {{"A_DATA", "1,1"}, {"N_CO", "1,2"}, {"SZ_FEK", "2,3"}});
  const ModelMap before = map;
  std::string out;
  int count = 0;
  for (const std::string group : {"9", "4"}) {
    SCOPED_TRACE(group);
    // Table 4 ends at row 3 and column 2, so row 7 and column 5 miss it in both directions; for
    // table 9 the row does not matter.
    const int row = group == "9" ? 1 : 7;
    map.GetPrintTableRowCount(group, count);
    map.GetPrintTableRowMeasureType(group, row, out);
    map.GetPrintTableRowSubjId(group, row, out);
    map.GetPrintTableRowField(group, row, out);
    map.GetPrintTableRowCaption(group, row, out);
    map.GetPrintColumnCaption(group, Id(3), 5, out);
    map.IsPrintCellHashMarked(group, Id(3), 5, row);
    map.GetPrintCellValue(group, Id(3), 5, row, false, out);
    map.GetSubjIdOfField("NINCS", out);
    EXPECT_TRUE(before == map);
  }
}

}  // namespace print_tables_test
