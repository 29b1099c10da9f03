// The measurement-only page's tests: the issuing page's station with the formats of both sheet
// kinds, the shared module on the first user's connection, the catalogue, the module and frame
// with the rights the test holds and a recording certificate print, the server clock on
// 15 March 2024, a scripted vehicle and employee choice, and every information window noted and
// closed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "CertificatePageStation.h"
#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "DemoSeeds.h"
#include "FieldText.h"
#include "QelCliStl/DbDescMap.h"
#include "QelTest.h"
#include "RunTool.h"
#include "StationCache.h"
#include "TableRows.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "TestStation.h"
#include "TfrmInfoWin.h"
#include "UserStation.h"
#include "Utanusitvanybase.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "dm_CsakMeres.h"
#include "fra_CsakMeres.h"

namespace csakmeres_test {

using fieldtext::SetText;
using fieldtext::Text;

inline std::string Id(int n) { return ids::Code(n); }

// 2024-03-15 10:00:00 UTC.
inline constexpr uint32_t kNow = 1710496800;
inline int CmServerClock(int32_t, uint32_t* seconds) {
  *seconds = kNow;
  return 0;
}

using qeltest::PickedVehicle;
using qeltest::PickResult;

// The page's station: the issuing pages' seeds and its own logs.
inline std::vector<std::string> Seeds() {
  std::vector<std::string> seeds = qeltest::PageSeeds(ISSUING_TEST_SEEDS);
  seeds.push_back(std::string(CSAKMERES_TEST_SEEDS) + "/NOXKNAPLO.csakmeres.seed");
  return seeds;
}

class CsakMeresPage : public qeltest::CertificatePageStation {
public:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenStation(Seeds(), CmServerClock));
    Modify<dbs::noxkalap::PARTNER>(
        21, "P2", [](dbs::noxkalap::PARTNER& p) { SetText(p.MEK_ID, "M8"); }, dbs::noxkalap::PARTNER::Fld::PAR_ID);
    ASSERT_NO_FATAL_FAILURE(OpenCatalogue());
    ScriptVehicleSearch();
    TdmCsakMeres::SetEmployeePicker([this](const std::string& type, std::string& id) {
      pickedTypes.push_back(type);
      id = type == Id(2) ? clerk : issuer;
      return employeeResult;
    });
    module = std::make_unique<TdmCsakMeres>(shared.get(), nullptr);
    dm = module.get();
    dm->SetRightCheck([this](long n) { return held.count(n) != 0; });
    dm->SetCatalogue(catalogue.get());
    IssuingServices services;
    services.PrintCertificate = [this](const std::string& id, bool preview) {
      // What the form shows while the preview opens: the form is cleared only after it.
      printed.push_back(id + (preview ? " preview" : "") + " | " + frame->lRendszam->text().toStdString());
    };
    dm->SetServices(services);
    frame = std::make_unique<TfraCsakMeres>(nullptr, dm);
    CloseInfoWindows(qeltest::InfoTitleCaptionText);
  }
  void TearDown() override {
    StopClosingInfoWindows();
    frame.reset();
    module.reset();
    ForgetScripts();
    TdmCsakMeres::SetEmployeePicker(nullptr);
  }
  vcl::TStringGrid& Grid() { return *frame->sgTechnikaiAdatok; }

  // The page opened the way the shell opens it: Init(true) at start-up, Init(false) on the action.
  void Open() {
    if (!opened) {
      ASSERT_EQ(0, dm->Init(true));
    }
    opened = true;
    ASSERT_EQ(0, dm->Init(false));
  }
  // Opens the page and finds a vehicle by its registration number.
  void Find(const std::string& vehicle) {
    Open();
    PickedVehicle() = vehicle;
    dm->aRendszamKeresesExecute();
  }
  std::vector<std::string> Column(int col) {
    std::vector<std::string> cells;
    for (int r = 1; r < Grid().RowCount(); ++r) cells.push_back(Grid().Cells(col, r));
    return cells;
  }
  // The five header fields a save needs; the colour stays what the validity chose.
  void FillHeader() {
    dm->aUgyintKeresExecute();
    dm->aTanadKeresExecute();
    frame->meMunkalapszam->SetText("12345678");
    frame->meKMOraallas->SetText("00045678");
  }
  // Every data cell of a row.
  void Row(int r, const std::vector<std::string>& cells) {
    for (size_t c = 0; c < cells.size() && static_cast<int>(c) + 1 < Grid().ColCount(); ++c)
      Grid().SetCells(static_cast<int>(c) + 1, r, cells[c]);
  }
  // Every subjective check evaluated `image`.
  void Evaluate(int image) {
    for (int i = 0; i < frame->lvSzemrevetelezes->ItemCount(); ++i)
      frame->lvSzemrevetelezes->SetSubItemImage(i, 0, image);
  }
  // Vehicle V10 ready to save with no open replacement log, so the save makes one as well: the
  // header, every subjective check and grid row filled, the second qualification chosen.
  void FillWithoutReplacementLog() {
    Modify<dbs::noxknaplo::NAPLO>(
        22, "N3", [](dbs::noxknaplo::NAPLO& n) { SetText(n.NAA_ID, Id(2)); }, dbs::noxknaplo::NAPLO::Fld::NAP_ID);
    Find("V10");
    FillHeader();
    Evaluate(2);
    for (int r = 1; r < Grid().RowCount(); ++r) Row(r, {"1", "", "1", "1"});
    frame->cbFelulvizsgalatMinositese->SetItemIndex(2);
    dm->UpdateActions(true);
  }
  template <typename T>
  std::vector<T> All() {
    return qeltest::AllRows<T>(Db(), 22);
  }

  std::unique_ptr<TdmCsakMeres> module;
  std::unique_ptr<TfraCsakMeres> frame;
  TdmCsakMeres* dm = nullptr;
  std::set<long> held = {7, 32, 33};
  std::vector<std::string> printed;
  std::string clerk = "D2", issuer = "D1";
  int employeeResult = 1;
  std::vector<std::string> pickedTypes;
  bool opened = false;
};

}  // namespace csakmeres_test
