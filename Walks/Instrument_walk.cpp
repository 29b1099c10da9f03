// A certificate issued on the instrument library's frame 4 in the station program on a demo
// folder, on the certificate row the station prepared for the proof sheet: the station's save
// callback bills it inside the library's issue, its print callback previews the real certificate
// and receipt printouts, and the external measuring program gets the vehicle afterwards.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>

#include "StationWalk.h"
#include "LoginTyper.h"
#include "ModuleTable.h"
#include "OrmidexBinding/OrmidexBinding.h"
#include "PreviewCatcher.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelDateTime.h"
#include "ShellStation.h"
#include "StaveloEntry.h"
#include "TdmShared.h"
#include "TfrmStaveloM.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/TRdmLogin.h"
#include "Vcl/Text.h"
#include "dm_ETanKiad.h"
#include "fra_ETanKiad.h"

namespace {

// The demo's petrol vehicle, its closed A1 test and the proof sheets the station prepared.
constexpr const char* kVehicle = "00000000000000000000501";
constexpr const char* kMeasurement = "00000000000000000000901";
constexpr const char* kInstrumentLog = "00000000000000000000702";

using walk::Rows;

class InstrumentIssue : public walk::StationWalk {
protected:
  void SetUp() override {
    walk::StationWalk::SetUp();
    demo.Env().Set("STAVELO_TOKEN_KEY", "K3Y9CODE5X");
    demo.Env().Set("STAVELO_TOKEN_DIGITS", "Q7W2E9R4T1Y6U3I8O5P0ASDFGHJKLZXCVBNM");
    StartStation();
    ASSERT_FALSE(HasFatalFailure());
    for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records())
      ADD_FAILURE() << r.caption << ": " << r.text;
    vcl::MessageBoxService::Instance().Reset();
    ASSERT_NE(nullptr, dmETanKiad);
    ASSERT_TRUE(dmETanKiad->Initialised());
  }

  template <class W>
  W* Control(const char* name) {
    return fraETanKiad->Panel1->findChild<W*>(name);
  }
  // The clerk on the page: the vehicle, its measurement, the log, the sheet, the clerk and the
  // work sheet; then "Tanúsítvány kiállítása". The chosen sheet's number.
  std::string Issue() {
    dmShared->Action("aETan")->Execute();
    QApplication::processEvents();
    EXPECT_EQ(fraETanKiad, dmShared->CurrentFrame());
    const OrmidexFunctions& fn = ormidex::Functions();
    EXPECT_EQ(KVQ_OK, fn.KVQ_SetFrameParam(KVQ_FRAME_IGLAP_KIADAS, 3, kVehicle)) << fn.KVQ_GetErrorText();
    EXPECT_EQ("prog:" + ovra.Path("bin/transfer") + "\narg:Transfer\narg:1\narg:ABC123\ncwd:" + ovra.Dir() + "\n",
              TransferLog());
    auto* list = Control<vcl::TListView>("lvMeresek");
    if (list == nullptr || list->ItemCount() == 0) {
      ADD_FAILURE() << "no measurement listed";
      return {};
    }
    list->SetItemIndex(0);
    std::string sheet;
    for (const char* name : {"cbNaploSzam", "cbIglapSzam", "cbUgyintezo"}) {
      auto* box = Control<vcl::TComboBox>(name);
      if (box == nullptr || box->ItemCount() == 0) {
        ADD_FAILURE() << name << " offers nothing";
        return {};
      }
      box->SetItemIndex(0);
      emit box->activated(0);
      if (std::string(name) == "cbIglapSzam") sheet = box->Text();
    }
    auto* workSheet = Control<QelCustomMaskEdit>("eMunkalap");
    EXPECT_NE(nullptr, workSheet);
    if (workSheet == nullptr) return {};
    workSheet->setFocus();
    QTest::keyClicks(workSheet, "4711");
    plaqueShown = Control<vcl::TComboBox>("cbPlakettSzin")->Text();
    auto* button = Control<QToolButton>("tbSavePrint");
    QApplication::processEvents();
    walk::ExpectWhole(fraETanKiad, "aETan");
    EXPECT_TRUE(button != nullptr && button->isEnabled());
    if (button == nullptr) return {};
    button->click();
    for (int i = 0; i < 20; ++i) {
      QApplication::processEvents();
      QTest::qWait(10);
    }
    return sheet;
  }

  std::string plaqueShown;
};

TEST_F(InstrumentIssue, TheSheetsPreparedRowIsBilledAndItsCertificateAndReceiptArePreviewed) {
  // The sheet's prepared row: the first one of the petrol log the frame offers.
  const auto prepared = Rows(Map(), "NOXKNAPLO", "TANUSITVANY", "NAP_ID", kInstrumentLog, {"TAN_ID", "TAN_RENDSZAM"});
  ASSERT_FALSE(prepared.empty());
  qeltest::PreviewCatcher catcher;
  const std::string sheet = Issue();
  ASSERT_FALSE(sheet.empty());
  for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records())
    ADD_FAILURE() << "box " << r.caption << ": " << r.text;
  for (const auto& info : catcher.infos) ADD_FAILURE() << "information " << info.caption << ": " << info.text;

  // The sheet's certificate row now is the vehicle's certificate, with its bill.
  std::string issued;
  for (const auto& row : Rows(Map(), "NOXKNAPLO", "TANUSITVANY", "NAP_ID", kInstrumentLog, {"TAN_ID", "TAN_RENDSZAM"}))
    if (row.at("TAN_RENDSZAM") == "ABC123") issued = row.at("TAN_ID");
  ASSERT_FALSE(issued.empty()) << "no certificate of the log carries the vehicle";
  bool wasPrepared = false;
  for (const auto& row : prepared)
    if (row.at("TAN_ID") == issued && row.at("TAN_RENDSZAM").empty()) wasPrepared = true;
  EXPECT_TRUE(wasPrepared) << issued << " is not a row the station prepared";
  const auto bills = Rows(Map(), "NOXKNAPLO", "SZAMLAF_TAN", "TAN_ID", issued, {"SZF_ID"});
  ASSERT_EQ(1u, bills.size()) << "the certificate was not billed";

  // Its certificate and its receipt reached the preview.
  ASSERT_EQ(2u, catcher.shown.size());
  walk::ExpectWhole(catcher.shown, "aETan");
  const std::string certificate = catcher.shown[0].pages.empty() ? "" : catcher.shown[0].pages[0].AllText();
  const std::string receipt = catcher.shown[1].pages.empty() ? "" : catcher.shown[1].pages[0].AllText();
  for (const char* text : {"ABC123", "Próba Telephely", "Fekete Zoltán", "1146. Budapest, Próba utca 14."})
    EXPECT_NE(std::string::npos, certificate.find(text)) << text << "\n" << certificate;
  EXPECT_NE(std::string::npos, receipt.find("ABC123")) << receipt;
  EXPECT_NE(std::string::npos, receipt.find(sheet)) << sheet << "\n" << receipt;
  // The plaque colour the frame showed is the one the receipt names.
  ASSERT_FALSE(plaqueShown.empty());
  EXPECT_NE(std::string::npos, receipt.find(plaqueShown)) << plaqueShown << "\n" << receipt;

  EXPECT_EQ("prog:" + ovra.Path("bin/transfer") + "\narg:Transfer\narg:2\narg:ABC123\ncwd:" + ovra.Dir() + "\n",
            TransferLog());
}

// "BIVO u.nyomtatás" after the issue: ABC typed in the stored-measurement search, the first row
// taken with "Rendben", and the issued measurement's certificate pages previewed again.
TEST_F(InstrumentIssue, BivoReprintPreviewsTheIssuedMeasurementsCertificateAgain) {
  {
    qeltest::PreviewCatcher issued;
    ASSERT_FALSE(Issue().empty());
  }
  walk::Dialogs dialogs;
  std::vector<std::string> listed;
  dialogs.Expect("frmXmlBlobSearch", [&listed](QWidget* form) {
    auto* condition = form->findChild<QLineEdit*>("leCondition");
    auto* list = form->findChild<vcl::TListView*>("lvResult");
    auto* ok = form->findChild<QToolButton*>("tbOk");
    if (condition == nullptr || list == nullptr || ok == nullptr) return;
    QTest::keyClicks(condition, "ABC");
    // The list follows a second after the last key.
    (void)QTest::qWaitFor([list] { return list->ItemCount() > 0; }, 3000);
    for (int i = 0; i < list->ItemCount(); ++i) listed.push_back(list->Caption(i));
    walk::ExpectWhole(form, "frmXmlBlobSearch");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->ItemRect(0).center());
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  qeltest::PreviewCatcher catcher;
  Open("aBIVOUtanny");
  ASSERT_TRUE(dialogs.Done()) << Boxes();
  walk::Settle(200);
  EXPECT_EQ("", Boxes());
  ASSERT_FALSE(listed.empty()) << "no stored measurement of ABC listed";
  ASSERT_FALSE(catcher.shown.empty()) << "no certificate pages previewed";
  walk::ExpectWhole(catcher.shown, "aBIVOUtanny");
  const std::string pdf = walk::PdfText(catcher.shown[0], ovra.Path("bivo.pdf"));
  EXPECT_NE(std::string::npos, pdf.find("ABC123")) << pdf;
}

// A certificate is issued from a test closed within the seven days before: whatever day the
// station is made on, the demo's test closed the day before, and its billing log's first
// certificate was issued on the local day 18 days before.
class DemoMeasurementDay : public walk::StationWalk, public ::testing::WithParamInterface<int> {};

TEST_P(DemoMeasurementDay, TheDemoTestClosedTheDayBeforeTheStationWasMade) {
  constexpr std::time_t kDay = 24 * 3600;
  const std::time_t made = std::time(nullptr) + GetParam() * kDay;
  demo.Env().Set("QELDB_CREATE_TIME", std::to_string(static_cast<long long>(made)).c_str());
  StartStation();
  ASSERT_FALSE(HasFatalFailure());
  const auto test = Rows(Map(), "NOXKNAPLO", "MUSZER_TANUSITVANY", "MTT_ID", kMeasurement, {"MTT_CLOSED"});
  ASSERT_EQ(1u, test.size());
  qelDate::QelDateTime closed;
  ASSERT_TRUE(closed.FromNumber(std::stod(test[0].at("MTT_CLOSED")))) << test[0].at("MTT_CLOSED");
  const std::time_t at = closed.ToUnixTime(false);
  EXPECT_LT(at, made) << test[0].at("MTT_CLOSED");
  EXPECT_GT(at, made - 2 * kDay) << test[0].at("MTT_CLOSED");
  std::tm local{};
  localtime_r(&made, &local);
  local.tm_mday -= 18;
  local.tm_hour = 12;
  local.tm_isdst = -1;
  std::mktime(&local);
  char day[16];
  std::strftime(day, sizeof day, "%Y%m%d", &local);
  const auto issued = Rows(Map(), "NOXKNAPLO", "TANUSITVANY", "TAN_ID", "00000000000000000000801", {"TAN_KIALLITAS"});
  ASSERT_EQ(1u, issued.size());
  EXPECT_EQ(day, issued[0].at("TAN_KIALLITAS"));
}

// Days from today the station is made on: a month ago, today, more than a year ahead.
INSTANTIATE_TEST_SUITE_P(MadeOn, DemoMeasurementDay, ::testing::Values(-30, 0, 400));

}  // namespace
