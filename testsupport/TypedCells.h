// What a clerk types into a technical grid's cells and what each cell shows and stores then: one
// table per grid, the same checks for the station's pages and the library's frames.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"

namespace qeltest {

// What a clerk types into the technical grid's cells, as keys, each cell left with Down; the text
// the cell shows then (nullptr: refused: the cell's hint shown once, the cell back to what it held
// before, and the clerk in the next row).
struct TypedCell {
  const char* name;
  int col, row;
  const char* keys;
  const char* shown;
};

// Types each case into the shown grid and checks the cell, the current row and the hint; `stored`
// gives what the frame's map holds for the cell afterwards.
inline void ExpectTypedCells(vcl::TStringGrid* grid, const std::vector<TypedCell>& cases,
                             const std::function<std::string(int col, int row)>& stored) {
  auto& boxes = vcl::MessageBoxService::Instance();
  for (const TypedCell& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.Reset();
    grid->setFocus();
    ASSERT_TRUE(grid->FocusCell(c.col, c.row));
    QApplication::processEvents();
    const std::string before = grid->Cells(c.col, c.row);
    const std::string storedBefore = stored(c.col, c.row);
    const auto focused = [grid] { return QApplication::focusWidget() ? QApplication::focusWidget() : grid; };
    for (const char* k = c.keys; *k != '\0'; ++k) QTest::keyClick(focused(), *k);
    QTest::keyClick(focused(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(c.row + 1, grid->Row()) << "the clerk is where he went";
    EXPECT_EQ("", grid->RefusedHint());
    if (c.shown != nullptr) {
      EXPECT_EQ(c.shown, grid->Cells(c.col, c.row));
      EXPECT_EQ(c.shown, stored(c.col, c.row));
      EXPECT_TRUE(boxes.Records().empty());
    } else {
      EXPECT_EQ(before, grid->Cells(c.col, c.row)) << "back to what it held";
      EXPECT_EQ(storedBefore, stored(c.col, c.row)) << "the map holds it too";
      EXPECT_FALSE(grid->EditorMode() && grid->Row() == c.row) << "no editor left on the refused cell";
      ASSERT_EQ(1u, boxes.Records().size()) << "the hint once";
      EXPECT_NE(std::string::npos, boxes.Records()[0].text.find("A cella formája:")) << boxes.Records()[0].text;
      boxes.Reset();
    }
    grid->SetEditorMode(false);
  }
}

}  // namespace qeltest
