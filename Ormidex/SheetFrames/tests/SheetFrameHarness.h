// What a sheet frame needs around it in a test's own process: a data folder of the test's own
// (the frames write the plaque's dump there, never into the user's), the library's connection and
// shared data module on the station, and the vehicle search answered from the test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "QelTest.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "Win/DataFolder.h"
#include "dm_SharedModule.h"

namespace sheettest {

// What a clerk types into the technology grid's cells, as keys, each cell left with Down; the text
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

class FrameHarness {
protected:
  explicit FrameHarness(const char* folder) : data{folder} {}

  void Install(int connection) {
    env.Set("STAVELO_DATA", data.Dir().c_str());
    win::ResetDataFolder();
    vcl::MessageBoxService::Instance().Reset();
    gConnection = connection;
    dmSharedModule = new TdmSharedModule();
    int handle = connection;
    dmSharedModule->SetDbHandler(handle);
    frmGepjarmuKereses = &searchDialog;
    kvq::FrameRows()[kvq::kSlotVehicleSearch].pick = [this](QWidget*, const std::string& field, bool workOrders,
                                                            std::string& id) {
      picks.push_back(field + (workOrders ? " 1" : " 0"));
      id = pickedId;
      return pickAnswer;
    };
  }
  // After the frame is gone: the frame reads the shared module to its end.
  void Uninstall() {
    kvq::FrameRows()[kvq::kSlotVehicleSearch].pick = nullptr;
    frmGepjarmuKereses = nullptr;
    delete dmSharedModule;
    dmSharedModule = nullptr;
    gConnection = -1;
    vcl::MessageBoxService::Instance().Reset();
    win::ResetDataFolder();
  }

  qeltest::EnvGuard env;
  qeltest::TempDir data;
  QWidget searchDialog;
  std::vector<std::string> picks;
  std::string pickedId;
  bool pickAnswer = false;
};

}  // namespace sheettest
