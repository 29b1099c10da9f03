// The first-registration page's test station: the demo station, both clocks pinned, the page with
// recording billing, print and receipt services, every information window noted and closed, and
// the form filled for a save on the first petrol sheet.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "AutoDataSt.h"
#include "CertificatePageStation.h"
#include "DemoSeeds.h"
#include "ChildProcess.h"
#include "TestStation.h"
#include "DbHandler/DbHandler.h"
#include "FieldText.h"
#include "MeasurementRecord.h"
#include "QelMuszMap2Xml.h"
#include "QelTest.h"
#include "Raktardatamodule.h"
#include "Report/Font.h"
#include "Report/PageModel.h"
#include "Report/Printables.h"
#include "Report/Render.h"
#include "RunTool.h"
#include "StationCache.h"
#include "TableRows.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "TfrmInfoWin.h"
#include "UserStation.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "Win/Clock.h"
#include "dm_ElsoForg.h"
#include "fra_ElsoForg.h"
#include "frm_ElsoForgPrint.h"

namespace elsoforg_test {

using fieldtext::SetText;
using fieldtext::Text;
using measurement_record::Code;

// Gives the page tests a repeatable station: fixed record ids, one fixed moment for both clocks,
// and services that note their calls instead of printing or billing. SetUp installs the
// process-wide replacements before it creates the page, and TearDown destroys the page before it
// removes them. Tests then call Fill to reach a state that can be saved, change one thing, and
// compare the stored rows and the recorded calls.
constexpr const char* kVehicle = "00000000000000000000503";
constexpr const char* kClerk = "00000000000000000000303";
constexpr const char* kIssuer = "00000000000000000000301";
// The blank certificate that belongs to the first petrol sheet, B0000010; a successful save fills
// this record.
constexpr const char* kCertificate = "00000000000000000000811";
// 2026-12-15 09:00.
constexpr int64_t kNow = 1797321600;
// kNow counts seconds since 1970: 1797321600 is 08:00 UTC, which is nine o'clock in a zone one
// hour ahead.
inline int64_t EfClock() { return kNow; }
// Hands out the same moment as the workplace clock, so dates taken from either agree. Zero reports
// success.
inline int EfServerClock(int32_t, uint32_t* seconds) {
  *seconds = static_cast<uint32_t>(kNow);
  return 0;
}

class NoSend : public QelMuszMap2Xml {
public:
  // Claims success without sending anything and leaves both strings untouched.
  bool SendRecord(long, std::string*, std::string*, int, int) override { return true; }
};

class ElsoForgPage : public qeltest::CertificatePageStation {
protected:
  void SetUp() override {
    win::SetSystemClock(EfClock);
    // A fatal assertion inside a helper only leaves that helper; the wrapper makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(OpenStation(qeltest::DemoSeeds(DEMO_SEED_DIR), EfServerClock));
    ASSERT_NO_FATAL_FAILURE(OpenCatalogue());
    OpenStock();
    QelMuszMap2Xml::SetCurrent(&sender);
    PickAlways(kVehicle);
    // Answers the employee search without a window: type 2 gets the clerk, any other type the
    // issuer, and 1 reports that one was chosen.
    TdmElsoForg::SetEmployeePicker([](const std::string& type, std::string& id) {
      id = type == Code(2) ? kClerk : kIssuer;
      return 1;
    });
    frame = std::make_unique<TfraElsoForg>(nullptr, shared.get());
    dm = frame->Module();
    // The set is looked up at the time of the call, so a test can remove a right after the page is
    // built.
    dm->SetRightCheck([this](long n) { return held.count(n) != 0; });
    dm->SetCatalogue(catalogue.get());
    dm->SetStock(stock.get());
    IssuingServices services;
    services.PrintCertificate = [this](const std::string& id, bool preview) {
      printed.push_back(id + (preview ? " preview" : ""));
    };
    // Notes the call before returning invoiceResult, so billed also lists attempts that were made
    // to fail.
    services.RecordInvoice = [this](std::string id, bool, std::string*) {
      billed.push_back(id);
      return invoiceResult;
    };
    services.PrintForCertificate = [this](const std::string& id, std::string&, bool, bool) {
      receipts.push_back(id);
      return 0;
    };
    dm->SetServices(services);
    CloseInfoWindows(qeltest::InfoCaptionText);
  }
  void TearDown() override {
    StopClosingInfoWindows();
    // The page goes while the sender, the picker and the fixed clock are still in place; dm points
    // into it and must not be used afterwards.
    frame.reset();
    QelMuszMap2Xml::SetCurrent(nullptr);
    ForgetScripts();
    TdmElsoForg::SetEmployeePicker(nullptr);
    win::SetSystemClock(nullptr);
  }

  // The page filled for a save of the first petrol sheet with six factory rows.
  void Fill() {
    ASSERT_EQ(0, dm->Refresh(true));
    ASSERT_EQ(0, dm->Refresh(false));
    dm->aFindRszExecute();
    ASSERT_TRUE(Choose(frame->cbNaplo, "B0501231000126"));
    dm->aUgyintKeresExecute();
    dm->aTanadKeresExecute();
    frame->meMunkalapszam->SetText("12345678");
    frame->meKMOraallas->SetText("00000012");
    const char* values[] = {"750-850", "0,30-0,50", "0900", "2500-2800", "0,30", "0,97-1,03"};
    // Row 0 holds the headings, so row r takes values[r - 1]; the limit of 6 keeps the index
    // inside the array.
    for (int r = 1; r < frame->sgTechnikaiAdatok->RowCount() && r <= 6; ++r)
      frame->sgTechnikaiAdatok->SetCells(1, r, values[r - 1]);
    dm->UpdateSaveState(true);
  }

  template <typename T>
  std::vector<T> All(int kind) {
    return qeltest::AllRows<T>(Db(), kind);
  }
  dbs::noxknaplo::TANUSITVANY Certificate() {
    dbs::noxknaplo::TANUSITVANY c{};
    SetText(c.TAN_ID, kCertificate);
    // An EXPECT, because the ASSERT macros cannot be used in a function that returns a value. The
    // row is read anew on each call and so shows what is stored now.
    EXPECT_EQ(0, Db().FindRec(22, c, c.kRecNo, dbs::noxknaplo::TANUSITVANY::Fld::TAN_ID));
    return c;
  }

  std::unique_ptr<TfraElsoForg> frame;
  TdmElsoForg* dm = nullptr;
  NoSend sender;
  // The rights work in pairs: 23 and 88 for the plate search, 24 and 89 for the chassis search, 25
  // and 90 for saving.
  std::set<long> held = {23, 24, 25, 88, 89, 90};
  std::vector<std::string> printed, billed, receipts;
  // A test sets a non-zero code here to make the save fail, and the page reports that code.
  int invoiceResult = 0;
};

}  // namespace elsoforg_test
