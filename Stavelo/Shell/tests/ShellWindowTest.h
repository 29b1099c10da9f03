// The fixture the shell's window tests stand on: the module table reset to the rows of the built
// units before each test, a station, the shared data module and the main window, the window and
// the module released and the table emptied after it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "ModuleTable.h"
#include "ShellStation.h"
#include "TdmShared.h"
#include "TfrmStaveloM.h"

namespace shelltest {

class ShellWindowTest : public ::testing::Test {
protected:
  void SetUp() override { ResetModuleTable(); }
  void TearDown() override {
    main.reset();
    dm.reset();
    ModuleTable::Instance().ClearAll();
  }
  // The shared data module and the main window, made as the program makes them (the station's
  // login answered as its script says).
  void Create() {
    dm = std::make_unique<TdmShared>();
    main = std::make_unique<TfrmStaveloM>();
    main->FormCreate();
  }

  std::unique_ptr<ShellStation> station;
  std::unique_ptr<TdmShared> dm;
  std::unique_ptr<TfrmStaveloM> main;
};

}  // namespace shelltest
