// The issuing page's tests: a fresh station with the page seeds, the shared module on the first
// user's connection, the catalogue and stock modules, the frame with its module and the rights the
// test holds, the server clock on 29 February 2004, a scripted vehicle and employee choice, and
// every information window noted and closed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "CertificatePageStation.h"
#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "DemoSeeds.h"
#include "FieldText.h"
#include "Dm_tanusitvanykiadas.h"
#include "Fra_tanusitvanykiadas.h"
#include "QelCliStl/DbDescMap.h"
#include "QelTest.h"
#include "Raktardatamodule.h"
#include "RunTool.h"
#include "StationCache.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "TestStation.h"
#include "TfrmInfoWin.h"
#include "UserStation.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace issuing_page {

template <size_t N>
std::string Field(const char (&field)[N]) {
  return fieldtext::Text(field);
}

inline std::string Id(int n) { return ids::Code(n); }

// 2004-02-29 10:00:00 UTC.
inline constexpr uint32_t kLeapDay = 1078048800;
inline int LeapDayClock(int32_t, uint32_t* seconds) {
  *seconds = kLeapDay;
  return 0;
}

using qeltest::PickedVehicle;
using qeltest::PickResult;

class PageStation : public qeltest::CertificatePageStation {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenStation(qeltest::PageSeeds(ISSUING_TEST_SEEDS), LeapDayClock));
    ASSERT_NO_FATAL_FAILURE(OpenCatalogue());
    OpenStock();
    ScriptVehicleSearch();
    TdmTanusitvanyKiadas::SetEmployeePicker([this](const std::string& type, std::string& id) {
      pickedTypes.push_back(type);
      id = pickedEmployee;
      return employeeResult;
    });
    MakePage();
    CloseInfoWindows(qeltest::InfoTitleCaptionText);
  }
  void MakePage() {
    frame = std::make_unique<TfraTanusitvanyKiadas>(nullptr, shared.get());
    dm = frame->Module();
    dm->SetRightCheck([this](long n) { return held.count(n) != 0; });
    dm->SetCatalogue(catalogue.get());
    dm->SetStock(stock.get());
  }
  void TearDown() override {
    StopClosingInfoWindows();
    frame.reset();
    ForgetScripts();
    TdmTanusitvanyKiadas::SetEmployeePicker(nullptr);
  }

  // The page opened the way the shell opens it: the initial refresh, then the later one.
  void Open() {
    if (!opened) {
      ASSERT_EQ(0, dm->Refresh(true));
    }
    opened = true;
    ASSERT_EQ(0, dm->Refresh(false));
  }
  // Opens the page and finds a vehicle by its registration number.
  void Find(const std::string& vehicle) {
    Open();
    PickedVehicle() = vehicle;
    dm->aRendszamKeresExecute();
  }
  std::vector<std::string> Column(int col) const {
    std::vector<std::string> cells;
    for (int r = 1; r < frame->sgTechnikaiAdatok->RowCount(); ++r)
      cells.push_back(frame->sgTechnikaiAdatok->Cells(col, r));
    return cells;
  }

  std::unique_ptr<TfraTanusitvanyKiadas> frame;
  TdmTanusitvanyKiadas* dm = nullptr;
  std::set<long> held = {23, 24, 25};
  std::string pickedEmployee = "D2";
  int employeeResult = 1;
  std::vector<std::string> pickedTypes;
  bool opened = false;
};

}  // namespace issuing_page
