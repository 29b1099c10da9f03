// How the search dialogs' tests read a result grid and click its rows, as the clerk sees them.
#pragma once

#include <string>
#include <vector>

#include <QPoint>

#include "Vcl/StringGrid.h"

namespace mdtest {

// The centre of row `row` of `grid` (the title row counted), where the clerk clicks it.
inline QPoint RowCenter(vcl::TStringGrid* grid, int row) {
  return grid->visualRect(grid->model()->index(row - grid->FixedRows(), 0)).center();
}

// The texts of row `row` of `grid`, column by column.
inline std::vector<std::string> RowTexts(vcl::TStringGrid* grid, int row) {
  std::vector<std::string> cells;
  for (int col = 0; col < grid->ColCount(); ++col) cells.push_back(grid->Cells(col, row));
  return cells;
}

}  // namespace mdtest
