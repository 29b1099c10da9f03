// The replacement pages' save station: the demo station with both clocks pinned, one page of the
// profile under test with recording services, the information windows noted and closed, and the
// form filled for the demo petrol vehicle.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "ChildProcess.h"
#include "InfoWindows.h"
#include "RecordStation.h"
#include "TestStation.h"
#include "ReplacementPage.h"
#include "Raktardatamodule.h"
#include "TfrmInfoWin.h"
#include "Vcl/Text.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"

namespace replacement_save_test {

using measurement_record::Code;
using recordtest::RecordStation;

// 2026-12-15 10:00 UTC on the server.
inline int SaveServerClock(int32_t, uint32_t* seconds) {
  *seconds = 1797328800;
  return 0;
}

class Save : public RecordStation, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    RecordStation::SetUp();
    if (HasFatalFailure()) return;
    DbHandler::SetServerClock(SaveServerClock);
    shared->GetDbDescMap().OpenAllTablespaces();
    stock = std::make_unique<TdmRaktar>(shared.get());
    TTanusitvanyBase::SetVehiclePicker([](int, std::string& id) {
      id = recordtest::kPetrolVehicle;
      return 1;
    });
    TdmPotlasBase::SetEmployeePicker([](const std::string&, std::string& id) {
      id = recordtest::kClerk;
      return 1;
    });
    TdmPotlasBase::SetWorkplaceClock([] { return recordtest::g_workplace; });
    const PotlasProfile& profile = GetParam() ? PotlasProfile::Plaque() : PotlasProfile::ProofSheet();
    dm = new TdmPotlasBase(profile, shared.get(), nullptr);
    frame = std::make_unique<TfraPotlasBase>(profile, nullptr, dm);
    dm->setParent(frame.get());
    dm->SetRightCheck([this](long n) { return n != deniedRight; });
    dm->SetStock(stock.get());
    dm->SetRecordServices(services);
    IssuingServices page;
    page.PrintCertificate = [this](const std::string& id, bool) { printed.push_back(id); };
    page.RecordInvoice = [this](std::string id, bool, std::string*) {
      invoiced.push_back(id);
      return invoiceResult;
    };
    page.PrintForCertificate = [this](const std::string& id, std::string&, bool, bool) {
      receipts.push_back(id);
      return receiptResult;
    };
    dm->SetServices(page);
    // Notes and closes every information window as soon as it is up.
    infoCloser.Start([this](TfrmInfoWin& w) { infos.push_back(qeltest::InfoText(w)); });
  }
  void TearDown() override {
    infoCloser.Stop();
    frame.reset();
    delete frmInfoWin;
    TTanusitvanyBase::SetVehiclePicker(nullptr);
    TdmPotlasBase::SetEmployeePicker(nullptr);
    TdmPotlasBase::SetWorkplaceClock(nullptr);
    DbHandler::SetServerClock(nullptr);
    RecordStation::TearDown();
  }
  bool Plaque() const { return GetParam(); }
  static std::string Boxes() {
    std::string all;
    for (const auto& box : vcl::MessageBoxService::Instance().Records()) all += "|" + box.caption + ": " + box.text;
    return all;
  }

  // The form filled for the demo petrol vehicle with a complete grid.
  void Fill() {
    ASSERT_EQ(0, dm->Init(false));
    dm->aUgyintKeresExecute();
    dm->aRendszamKeresesExecute();
    // A vehicle search leaves the plaque page without a reason.
    frame->cbPotlasOka->SetItemIndex(0);
    frame->meMunkalapszam->SetText("12345678");
    frame->meKMOraallas->SetText("84120");
    frame->meRegIglSzam->SetEditText("B-00-0000001");
    dm->meRegIglSzamChange();
    if (!Plaque()) {
      vcl::TComboBox* logs = frame->cbNaplo;
      for (int i = 0; i < logs->ItemCount(); ++i)
        if (logs->ItemText(i) == "B0501231000126") logs->SetItemIndex(i);
      ASSERT_GE(logs->ItemIndex(), 0);
      dm->cbNaploChange();
      ASSERT_FALSE(dm->FoglaltIglap.empty());
    }
    TDateTime until;
    ASSERT_TRUE(TryEncodeDateTime(2028, 6, 1, 0, 0, 0, 0, until));
    frame->dtErvenyesseg->SetDate(until);
    vcl::TStringGrid* grid = frame->sgTechnikaiAdatok;
    ASSERT_GT(grid->RowCount(), 2);
    for (int r = 1; r < grid->RowCount(); ++r) {
      grid->SetCells(1, r, "---");
      grid->SetCells(2, r, "---");
    }
    // The engine temperature's limit is a minimum of at least 50.
    grid->SetCells(1, 1, "80");
    grid->SetCells(2, 1, "90");
  }
  // The rows of a table as the station holds them.
  template <typename T>
  long Rows() {
    std::vector<T> rows;
    const int rc = Db().GetAllRec(22, rows, T::kRecNo);
    return rc == 0 || rc == 10002 ? static_cast<long>(rows.size()) : -1;
  }
  long Marks() { return Rows<dbs::noxknaplo::POTLAS_TANUS>(); }
  long Results() { return Rows<dbs::noxknaplo::MERESI_EREDMENY>(); }

  std::unique_ptr<TdmRaktar> stock;
  std::unique_ptr<TfraPotlasBase> frame;
  TdmPotlasBase* dm = nullptr;
  long deniedRight = -1;
  int invoiceResult = 0;
  int receiptResult = 0;
  std::vector<std::string> printed, invoiced, receipts, infos;
  qeltest::InfoWindowCloser infoCloser;
};

}  // namespace replacement_save_test
