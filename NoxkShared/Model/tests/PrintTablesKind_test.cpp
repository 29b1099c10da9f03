// The print tables of the kind fixture as the loader writes them from the station's rows: counts,
// row captions of each kind, the header of the caption column and a printed value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KindStation.h"

namespace print_tables_kind_test {

using kindtest::Id;

class PrintTablesKind : public kindtest::KindTest {};

TEST_F(PrintTablesKind, TheLoadedKindsTablesPrintAsTheirRowsSay) {
  Load(Id(1), 0);
  struct Case {
    const char* name;
    std::string group;
    int row;
    bool found;
    std::string caption;
  };
  const std::vector<Case> cases = {
      {"a subjective check", "1", 1, true, "Fékek"},
      {"a data field under its caption", "1", 2, true, "Rendszám"},
      {"no cell field: no header", "1", 0, false, ""},
      {"an empty row", "2", 4, false, ""},
      {"a cell field's row", "2", 5, true, "CO alapjáraton"},
      {"the header of a table of cell fields", "3", 0, true, "Alapjárati mérés"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string caption = "elozo";
    EXPECT_EQ(c.found, map.GetPrintTableRowCaption(c.group, c.row, caption));
    EXPECT_EQ(c.caption, caption);
  }
  for (const auto& [group, rows] : std::vector<std::pair<std::string, int>>{{"1", 2}, {"2", 5}, {"3", 1}}) {
    int count = 0;
    EXPECT_TRUE(map.GetPrintTableRowCount(group, count));
    EXPECT_EQ(rows, count) << group;
  }
  std::string err;
  ASSERT_TRUE(map.SetValue("N_CO", "0,25", &err)) << err;
  std::string value;
  EXPECT_TRUE(map.GetPrintCellValue("3", Id(3), 1, 1, false, value));
  EXPECT_EQ("0,25", value);
}

}  // namespace print_tables_kind_test
