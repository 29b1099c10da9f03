// The rules the station's vehicle search dialog and the instrument library's share, as one case
// table both dialogs' tests run: columns 0-2 are 180 wide after creation, the grid is cleared to
// the header and one empty row, and "-1" answers when nothing is listed or chosen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Vcl/StringGrid.h"

namespace mdtest {

// How a test reaches one dialog, freshly created and set to the plate mode.
struct SearchDialogProbe {
  std::function<vcl::TStringGrid*()> grid;
  // Types the text into the filter as a clerk does (an empty text clears it).
  std::function<void(const std::string&)> type;
  std::function<std::string()> selectedId;
  std::function<size_t()> listed;
};

inline void CheckSharedSearchRules(const SearchDialogProbe& p, const std::string& listedText) {
  vcl::TStringGrid* g = p.grid();
  EXPECT_EQ(std::vector<int>({180, 180, 180}), std::vector<int>({g->ColWidths(0), g->ColWidths(1), g->ColWidths(2)}))
      << "the widths of a new dialog";
  struct Case {
    const char* name;
    std::vector<std::string> typed;
    bool rows;
  };
  const std::vector<Case> cases = {
      {"nothing typed", {}, false},
      {"a text that lists vehicles", {listedText}, true},
      {"typed, then cleared", {listedText, ""}, false},
      {"nothing at or after the text", {"ZZZZZ"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& text : c.typed) p.type(text);
    if (c.rows) {
      EXPECT_LT(0u, p.listed());
      EXPECT_NE("-1", p.selectedId());
      continue;
    }
    EXPECT_EQ(0u, p.listed());
    EXPECT_EQ(2, g->RowCount());
    for (int col = 0; col < g->ColCount(); ++col) EXPECT_EQ("", g->Cells(col, 1));
    EXPECT_EQ("-1", p.selectedId());
  }
}

}  // namespace mdtest
