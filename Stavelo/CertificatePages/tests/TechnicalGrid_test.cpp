// The technical grid's row writer on its own: what each grid row of a new certificate writes, part
// by part as the column table lays it out, with its blanks, its dash rule and its factory values
// handed back, read back from the station.
#include "TechnicalGrid.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "PageCoreStation.h"
#include "Vcl/StringGrid.h"

namespace page_core {
namespace {

using fieldtext::SetText;
using fieldtext::Text;
using Gyari_adat = dbs::noxknaplo::GYARI_ADAT;
using Part = technical_grid::RowPart;

// Both helpers work on the whole of the two tables, so a case must read with Written and then
// clear with Forget before the next one writes.
class PageCoreGridRows : public PageCoreStation {
protected:
  // What was written: each result as "type:text:gas", each factory datum as
  // "kind:text@result" with the index of the result it belongs to.
  std::vector<std::string> Written() {
    std::vector<std::string> written;
    std::map<std::string, size_t> results;
    // Results are read before the factory data, since the second loop looks up its result numbers
    // in the map filled here.
    for (const Meresi_eredmeny& r : All<Meresi_eredmeny>(22)) {
      // In an assignment the right side is evaluated first (C++17), so size() is taken before the
      // key is added: the first result gets 0, the second 1.
      results[Text(r.MEE_ID)] = results.size();
      // Only the end of the id is kept, so ids::Code(1) shows as "01"; substr throws if an id is
      // shorter than 21 characters.
      written.push_back(Text(r.MTIP_ID).substr(21) + ":" + Text(r.MEE_EREDMENY) + ":" + std::to_string(r.MEE_GAZ));
    }
    for (const Gyari_adat& f : All<Gyari_adat>(22)) {
      // A datum that points to no written result shows as "@none" and fails the comparison instead
      // of passing unnoticed.
      const auto result = results.find(Text(f.MEE_ID));
      written.push_back(Text(f.ADF_ID).substr(21) + ":" + Text(f.GYA_ERTEK) + "@" +
                        (result == results.end() ? "none" : std::to_string(result->second)));
    }
    return written;
  }
  // An ASSERT only leaves the function it stands in, so the caller wraps this in
  // ASSERT_NO_FATAL_FAILURE to stop the test as well.
  void Forget() {
    for (Meresi_eredmeny& r : All<Meresi_eredmeny>(22))
      ASSERT_EQ(0, Db().DelRec(22, r, Meresi_eredmeny::kRecNo, Meresi_eredmeny::Fld::MEE_ID));
    for (Gyari_adat& f : All<Gyari_adat>(22))
      ASSERT_EQ(0, Db().DelRec(22, f, Gyari_adat::kRecNo, Gyari_adat::Fld::GYA_ID));
  }
};

TEST_F(PageCoreGridRows, EachRowWritesItsPartsWithBlanksDashesAndFactoryValuesAsTheLayoutSays) {
  // The measured value comes from column 3, factory datum 1 from column 1 and factory datum 2 from
  // column 2.
  const std::vector<Part> limits = {
      {Part::kMeasured, 0, 3}, {Part::kFactory, 1, 1, true, true}, {Part::kFactory, 2, 2, true}};
  const struct Case {
    const char* name;
    std::vector<std::vector<std::string>> cells;  // columns 1-4 of each row
    // The number of measurement types limits the rows written: with two rows and one type, the
    // second row's 9 is not stored.
    int types;
    // Parts are written in this order, and a factory datum belongs to the measured part before it:
    // in the gas case the second datum gets "@1". Its column -1 names no cell, so dashes are
    // written.
    std::vector<Part> parts;
    // For " --- " and 45, true writes "---" for both and hands nothing back; false stores " --- "
    // with its blanks and 45, and hands back "---" trimmed.
    bool dashRule;
    std::vector<std::string> written, taken;
  } cases[] = {
      {"a value with its factory limit, a blank limit",
       {{"5-10", "", "7", ""}},
       1,
       limits,
       false,
       {"01:7:0", "01:5-10@0", "02:---@0"},
       {"1=5-10"}},
      {"the dash rule: a factory limit of dashes dashes the limit",
       {{" --- ", "45", "7", ""}},
       1,
       limits,
       true,
       {"01:7:0", "01:---@0", "02:---@0"},
       {}},
      {"without the rule the limit stands",
       {{" --- ", "45", "7", ""}},
       1,
       limits,
       false,
       {"01:7:0", "01: --- @0", "02:45@0"},
       {"1=---"}},
      {"a gas value after the normal one, each with its factory datum",
       {{"", "", "7", "8"}},
       1,
       {{Part::kMeasured, 0, 3}, {Part::kFactory, 1, 1}, {Part::kMeasured, 1, 4}, {Part::kFactory, 1, -1}},
       false,
       {"01:7:0", "01:8:1", "01:---@0", "01:---@1"},
       {}},
      {"rows past the measurement types stay unwritten",
       {{"", "", "7", ""}, {"", "", "9", ""}},
       1,
       {{Part::kMeasured, 0, 3}},
       false,
       {"01:7:0"},
       {}},
      {"a row per type",
       {{"", "", "7", ""}, {"", "", "9", ""}},
       2,
       {{Part::kMeasured, 0, 3}},
       false,
       {"01:7:0", "02:9:0"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::TStringGrid grid(nullptr, "sgTechnikaiAdatok");
    grid.SetColCount(5);
    // One row more than the case has, because the cells are filled from row 1 and column 1.
    grid.SetRowCount(static_cast<int>(c.cells.size()) + 1);
    for (size_t r = 0; r < c.cells.size(); ++r)
      for (size_t col = 0; col < c.cells[r].size(); ++col)
        grid.SetCells(static_cast<int>(col) + 1, static_cast<int>(r) + 1, c.cells[r][col]);
    std::vector<technical_grid::Meres_tipus> types(static_cast<size_t>(c.types));
    for (size_t t = 0; t < types.size(); ++t) SetText(types[t].MTIP_ID, ids::Code(static_cast<int>(t) + 1));
    std::vector<std::string> taken;
    EXPECT_EQ(0, technical_grid::WriteGridRows(
                     *shared, grid, types, "T1", c.parts, c.dashRule,
                     [&](int row, const std::string& text) { taken.push_back(std::to_string(row) + "=" + text); }));
    EXPECT_EQ(c.written, Written());
    EXPECT_EQ(c.taken, taken);
    // Rows left behind would appear in the next case's list, so a failed delete ends the test.
    ASSERT_NO_FATAL_FAILURE(Forget());
  }
}

}  // namespace
}  // namespace page_core
