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

#include "BoundLibrary.h"
#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "QelTest.h"
#include "TypedCells.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "Win/DataFolder.h"
#include "dm_SharedModule.h"

namespace sheettest {

// The typed-cell table of every technical grid.
using qeltest::ExpectTypedCells;
using qeltest::TypedCell;

class FrameHarness {
protected:
  explicit FrameHarness(const char* folder) : data{folder} {}

  void Install(int connection) {
    env.Set("STAVELO_DATA", data.Dir().c_str());
    win::ResetDataFolder();
    vcl::MessageBoxService::Instance().Reset();
    ormidextest::BindLibrary(connection);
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
    ormidextest::UnbindLibrary();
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
