// The measurement map on the fixture kind loaded through its own facade: binding, the grid of the
// idle-speed group from captions to a written, marked and located cell, the dictionary pair and
// the interval check of the kind.
#include <gtest/gtest.h>

#include "KindStation.h"
#include "QelCliStl/DbDescMap.h"

namespace {

using kindtest::Id;
using kindtest::KindStation;
using kindtest::KindTest;

// Init has two ways to fail here, a required row removed from the system tables and a connection
// number that names nothing. Both answer 10015, so the code alone does not tell a caller which of
// them happened.
TEST(MuszMapInit, AConnectionMissingATableSpaceAnswersTheBindingsCode) {
  KindStation station(false);
  DbDescMap sys;
  sys.SetConnection(station.connection);
  ASSERT_TRUE(sys.OpenTablespace("SYSDB", 19));
  // The assertion on 1 stops the test unless the NOXKRAKT row was there to be removed. With the
  // row still in place, the refusal expected below would have no cause.
  ASSERT_EQ(1, kindtest::Remove(*sys.GetDescriptor("SYSDB"), "TABLESPACE", "NAME", {{"NAME", "NOXKRAKT"}}));
  QelMuszMap map;
  EXPECT_EQ(10015, map.Init(station.connection));
  QelMuszMap refused;
  EXPECT_EQ(10015, refused.Init(987654));
}

// The cell calls take group, column and row in that order. The row is a position from the kind's
// rows and not a running index, so 2 and 10 are the two rows here.
TEST_F(KindTest, TheIdleSpeedGridReadsWritesMarksAndLocatesItsCells) {
  Load(Id(1), 0);
  const std::string g = Id(1);
  EXPECT_EQ(Id(1), map.GetTanusitvanyTipus());
  // The count is the number of rows, not the highest position: two rows sit at 2 and 10, so a loop
  // from 1 to the count would miss the second.
  EXPECT_EQ(2, map.GetGroupRowCount(g));
  EXPECT_EQ(3, map.GetGroupColCount(g));
  EXPECT_EQ("Alapjárati mérés", map.GetColumnCaption(g, 0));
  EXPECT_EQ("Gyári érték", map.GetColumnCaption(g, 1));
  EXPECT_EQ("", map.GetColumnCaption(g, 2));
  EXPECT_EQ("Mért érték", map.GetColumnCaption(g, 3));
  // Row positions 2 and 10: the rows keep the gaps.
  EXPECT_EQ("", map.GetRowCaption(g, 1));
  EXPECT_EQ("CO alapjáraton", map.GetRowCaption(g, 2));
  EXPECT_EQ("CO emelt fordulaton", map.GetRowCaption(g, 10));

  EXPECT_EQ("!99,9;1;_", map.GetCellEditMask(g, 1, 2));
  EXPECT_TRUE(map.IsCellEditable(g, 1, 2));
  EXPECT_FALSE(map.IsCellEditable(g, 2, 2));
  EXPECT_FALSE(map.IsCellEditable(g, 1, 10));

  // The surrounding blanks are dropped on writing. The trimmed text then appears both at the cell
  // and under the field name N_CO_GY, so the two ways of reading share one value.
  EXPECT_TRUE(map.SetData(g, 1, 2, " 4,5 "));
  EXPECT_EQ("4,5", map.GetCellData(g, 1, 2));
  std::string value;
  EXPECT_TRUE(map.GetValue("N_CO_GY", &value));
  EXPECT_EQ("4,5", value);
  // A mark set through the cell lands on that cell's field and leaves N_CO alone.
  map.SetCellHashMark(g, 1, 2, true);
  EXPECT_TRUE(map.IsHashMarked("N_CO_GY"));
  EXPECT_FALSE(map.IsHashMarked("N_CO"));

  // The way back from a field must give the same coordinates that were used for writing: row
  // position 2 and column 1.
  int row = 0, column = 0;
  std::string group;
  EXPECT_TRUE(map.FindFieldGroup("N_CO_GY", group));
  EXPECT_EQ(g, group);
  EXPECT_TRUE(map.FindFieldRow("N_CO_GY", row));
  EXPECT_EQ(2, row);
  EXPECT_TRUE(map.FindFieldColumnIndex("N_CO_GY", column));
  EXPECT_EQ(1, column);
  // These two look-ups take ids where the cell calls above take numbers.
  EXPECT_TRUE(map.HasCell(g, Id(1), Id(1)));
  EXPECT_FALSE(map.HasCell(g, Id(1), Id(3)));
  std::vector<std::string> fields;
  EXPECT_TRUE(map.FindCell(g, Id(1), Id(1), fields));
  EXPECT_EQ(std::vector<std::string>{"N_CO_GY"}, fields);
}

TEST_F(KindTest, TheDictionaryPairAndTheIntervalCheckOfTheLoadedKind) {
  Load(Id(1), 0);
  EXPECT_TRUE(map.IsDictionaryEidField("N_CO_EID"));
  std::string text;
  EXPECT_TRUE(map.GetDictionaryTextField("N_CO_EID", text));
  EXPECT_EQ("N_CO_ERT", text);
  std::string err;
  // Writing the id field also fills its text partner: Id(1) puts "Megfelelt" into N_CO_ERT. An id
  // the dictionary lacks, such as Id(2), is refused with a message.
  EXPECT_TRUE(map.SetValue("N_CO_EID", Id(1), &err)) << err;
  EXPECT_TRUE(map.GetValue("N_CO_ERT", &text));
  EXPECT_EQ("Megfelelt", text);
  EXPECT_FALSE(map.SetValue("N_CO_EID", Id(2), &err));
  EXPECT_EQ("Nem létező szótárazonosító", err);
  EXPECT_TRUE(map.IsCellField("G_FUST"));
  EXPECT_FALSE(map.IsCellField("N_CO_EID"));

  // The smoke cell is an interval whose result field is neither bound.
  std::string message;
  // The message names the result field, G_EREDMENY, so the fault in the kind's data can be found.
  EXPECT_FALSE(map.CheckLimitIntervals(message));
  EXPECT_EQ("Hibás alap adatbázis!(G_EREDMENY)", message);
}

}  // namespace
