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
#include "Vcl/StringGrid.h"

namespace qeltest {

// What a clerk types into the technical grid's cells, as keys, each cell left with Down; the text
// the cell shows then (nullptr: refused, the cell kept as typed and in edit with a hint).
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
  for (const TypedCell& c : cases) {
    SCOPED_TRACE(c.name);
    grid->setFocus();
    ASSERT_TRUE(grid->FocusCell(c.col, c.row));
    QApplication::processEvents();
    const auto focused = [grid] { return QApplication::focusWidget() ? QApplication::focusWidget() : grid; };
    for (const char* k = c.keys; *k != '\0'; ++k) QTest::keyClick(focused(), *k);
    QTest::keyClick(focused(), Qt::Key_Down);
    QApplication::processEvents();
    if (c.shown != nullptr) {
      EXPECT_EQ(c.shown, grid->Cells(c.col, c.row));
      EXPECT_EQ(c.shown, stored(c.col, c.row));
      EXPECT_EQ(c.row + 1, grid->Row());
      EXPECT_EQ("", grid->RefusedHint());
    } else {
      EXPECT_EQ(c.keys, grid->Cells(c.col, c.row)) << "kept as typed";
      EXPECT_EQ(c.row, grid->Row()) << "the cell stays current";
      EXPECT_TRUE(grid->EditorMode());
      EXPECT_NE(std::string::npos, grid->RefusedHint().find("A cella formája:")) << grid->RefusedHint();
      // Emptied, the cell lets the clerk go on.
      if (QWidget* editor = grid->InplaceEditor()) {
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Down);
      }
      QApplication::processEvents();
      EXPECT_EQ("", grid->RefusedHint());
    }
  }
}

}  // namespace qeltest
