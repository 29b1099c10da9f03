// The save of both replacement pages on the demo station, one table over the two profiles: the rows
// a save leaves (certificate, stock link, results and factory rows, the replacement mark, the
// invoice call, the record), refusals before the transaction that write nothing, and failing steps
// that leave nothing but the reservation and print nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "ChildProcess.h"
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
      return 0;
    };
    dm->SetServices(page);
    // Notes and closes every information window as soon as it is up.
    infoCloser = new QTimer();
    infoCloser->setInterval(2);
    QObject::connect(infoCloser, &QTimer::timeout, [this] {
      if (frmInfoWin == nullptr || !frmInfoWin->isVisible()) return;
      infos.push_back(vcl::FromQt(frmInfoWin->Text->toPlainText()));
      frmInfoWin->bbOk->click();
    });
    infoCloser->start();
  }
  void TearDown() override {
    delete infoCloser;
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
  std::vector<std::string> printed, invoiced, receipts, infos;
  QTimer* infoCloser = nullptr;
};

TEST_P(Save, ASaveWritesItsRowsBillsAndStoresTheRecord) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  const long marks = Marks(), results = Results();
  ASSERT_EQ(0, dm->Save()) << (errors.empty() ? "" : errors.back().second) << (infos.empty() ? "" : infos.back()) << Boxes();
  const std::string id = fieldtext::Text(dm->Context->Tanusitvany_.TAN_ID);
  EXPECT_EQ(std::vector<std::string>{id}, invoiced);
  if (!Plaque()) {
    EXPECT_EQ("00000000000000000000811", id);
  }
  EXPECT_EQ(marks + 1, Marks());
  EXPECT_EQ(results + static_cast<long>(dm->MeresTipusok.size()), Results());
  EXPECT_EQ(1u, Stored().size());
  EXPECT_TRUE(dm->FoglaltIglap.empty());
}

TEST_P(Save, AFailingStepLeavesNothingButTheReservation) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  const std::string held = dm->FoglaltIglap;
  const long marks = Marks(), results = Results();
  invoiceResult = 10015;
  EXPECT_EQ(10015, dm->Save());
  EXPECT_EQ(marks, Marks());
  EXPECT_EQ(results, Results());
  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(held, dm->FoglaltIglap);
  EXPECT_TRUE(printed.empty());
}

TEST_P(Save, RefusalsBeforeTheTransactionWriteNothing) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  const long marks = Marks();
  frame->dtErvenyesseg->SetDate(TdmShared::IntToDate(20261215));
  EXPECT_EQ(-1, dm->Save());
  EXPECT_EQ(marks, Marks());
  EXPECT_TRUE(invoiced.empty());
}

TEST_P(Save, TheSaveActionsNeedTheSaveRight) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(dm->UpdateActions(true));
  EXPECT_TRUE(dm->aNyomtat->Enabled());
  deniedRight = dm->Profile().rightSave;
  EXPECT_FALSE(dm->UpdateActions(true));
  EXPECT_FALSE(dm->aNyomtat->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Profiles, Save, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Plaque") : std::string("ProofSheet");
                         });

}  // namespace replacement_save_test

namespace replacement_save_test {

TEST_P(Save, TheRowRulesRefuseWithTheirWindow) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  vcl::TStringGrid* grid = frame->sgTechnikaiAdatok;
  grid->SetCells(1, 1, "45");
  EXPECT_FALSE(dm->CheckTechnicalData());
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ("A motorhőmérséklet gyári határértéke nem lehet kisebb 50°C-nál.", infos.back());
  grid->SetCells(1, 1, "50");
  grid->SetCells(2, 1, "60");
  EXPECT_TRUE(dm->CheckTechnicalData());

  // The OBD box: the CO row must say OBD or EOBD.
  frame->cbOBD->setChecked(true);
  const struct {
    const char* text;
    bool passes;
  } obd[] = {{"OBD", true}, {"EOBD", true}, {"x", false}};
  for (const auto& c : obd) {
    SCOPED_TRACE(c.text);
    grid->SetCells(2, 5, c.text);
    EXPECT_EQ(c.passes, dm->CheckTechnicalData());
  }
  frame->cbOBD->setChecked(false);

  // A first registration before June 1969 skips the exhaust rows; one from then on and a missing
  // date run them.
  grid->SetCells(1, 5, "0,5");
  grid->SetCells(2, 5, "0,9");
  const bool checked = !dm->Context->GetItemFlag(Code(5));
  const struct {
    int32_t date;
    bool passes;
  } dates[] = {{19690531, true}, {19690601, checked}, {0, checked}};
  for (const auto& c : dates) {
    SCOPED_TRACE(c.date);
    dm->Context->Gepjarmu_.GJ_FORGALOMBA = c.date;
    EXPECT_EQ(c.passes, dm->CheckTechnicalData());
  }
}

TEST_P(Save, AValidityBeyondThreeYearsDisablesSavingAndKeepsTheDate) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  TDateTime far;
  ASSERT_TRUE(TryEncodeDateTime(2030, 1, 1, 0, 0, 0, 0, far));
  frame->dtErvenyesseg->SetDate(far);
  EXPECT_FALSE(dm->UpdateActions(true));
  EXPECT_FALSE(dm->aNyomtat->Enabled());
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ("Az érvényességi idő nem lehet későbbi időpont, mint 2029.12.15.", infos.back());
  EXPECT_EQ("2030.01.01", frame->dtErvenyesseg->Text());
}

TEST_P(Save, TheProofSheetCountsAsFilledOnlyWhileItsSheetIsHeld) {
  if (Plaque()) GTEST_SKIP() << "the plaque page holds no sheet";
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(dm->UpdateActions(true));
  dm->ReleaseSheet();
  EXPECT_FALSE(dm->UpdateActions(true));
}

}  // namespace replacement_save_test

namespace replacement_save_test {

// Another workplace: locks the certificate of the sheet named and says 'L'; on 'R' releases it and
// says 'U'; ends on 'Q'.
int HoldReplacementSheet(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  int32_t connection = 0;
  if (clitest::Connect(args[0], clitest::kAdminName, 22, "NOXKNAPLO", &connection, clitest::kAdminPassword) != 0)
    return 2;
  TdmShared other;
  other.SetConnection(connection);
  for (int kind : {21, 22, 23})
    if (other.GetDbHandler()->OpenDb(kind) != 0) return 3;
  TTanusitvanyBase context(&other);
  std::string holder;
  if (context.LockSheetCertificate(args[1], holder) != 0) return 4;
  self.Send('L');
  for (;;) {
    if (self.Receive() != 'R') return 0;
    context.UnlockSheetCertificate(args[1]);
    self.Send('U');
  }
}
const bool kHoldReplacementSheet = qeltest::RegisterChildRole("hold-replacement-sheet", HoldReplacementSheet);

TEST_P(Save, ASheetHeldElsewhereIsAskedForCancelKeepsThePreviousAndLeavingReleases) {
  if (Plaque()) GTEST_SKIP() << "the plaque page holds no sheet";
  qeltest::ChildProcess child("hold-replacement-sheet", {station.File(), "B0000011"});
  ASSERT_EQ('L', child.Receive()) << child.Wait();
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ("B0000010", dm->FoglaltIglap);
  vcl::TComboBox* sheets = frame->cbIgazololapSzam;
  auto choose = [&](const std::string& number) {
    for (int i = 0; i < sheets->ItemCount(); ++i)
      if (sheets->ItemText(i) == number) sheets->SetItemIndex(i);
    dm->cbIgazololapSzamChange();
  };
  vcl::MessageBoxService::Instance().Reset();
  vcl::MessageBoxService::Instance().Script({vcl::IDCANCEL});
  choose("B0000011");
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Foglalt igazolólap!", boxes[0].caption);
  EXPECT_NE(std::string::npos, boxes[0].text.find(std::string("már ") + clitest::kAdminName + " használja"));
  EXPECT_EQ("B0000010", dm->FoglaltIglap);
  EXPECT_EQ("B0000010", sheets->Text());

  // Retry once the other workplace let go.
  vcl::MessageBoxService::Instance().Reset();
  vcl::MessageBoxService::Instance().SetAnswerer([&child](const vcl::MessageBoxRecord&) {
    child.Send('R');
    EXPECT_EQ('U', child.Receive());
    return vcl::IDRETRY;
  });
  choose("B0000011");
  EXPECT_EQ("B0000011", dm->FoglaltIglap);
  TdmShared second;
  second.SetConnection(station.Connect(clitest::kAdminName, clitest::kAdminPassword));
  for (int kind : {21, 22, 23}) ASSERT_EQ(0, second.GetDbHandler()->OpenDb(kind));
  TTanusitvanyBase there(&second);
  std::string holder;
  EXPECT_EQ(0, there.LockSheetCertificate("B0000010", holder)) << "the previous sheet was released";
  there.UnlockSheetCertificate("B0000010");
  EXPECT_EQ(10005, there.LockSheetCertificate("B0000011", holder));
  dm->LeaveFrame(nullptr);
  EXPECT_EQ("", dm->FoglaltIglap);
  EXPECT_EQ(0, there.LockSheetCertificate("B0000011", holder));
  child.Send('Q');
  EXPECT_EQ(0, child.Wait());
}

}  // namespace replacement_save_test

namespace replacement_save_test {

TEST_P(Save, TheLogListOffersOpenLogsOfTheFuelWithABlankCertificateOnAnIssuableSheet) {
  if (Plaque()) GTEST_SKIP() << "the plaque page lists no log";
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  auto items = [this] {
    std::vector<std::string> out;
    for (int i = 0; i < frame->cbNaplo->ItemCount(); ++i) out.push_back(frame->cbNaplo->ItemText(i));
    return out;
  };
  EXPECT_EQ(std::vector<std::string>{"B0501231000126"}, items());
  // Its sheets moved to the store of issued pieces: the log offers nothing.
  for (const char* id : {"00000000000000000001011", "00000000000000000001012", "00000000000000000001013",
                         "00000000000000000001014", "00000000000000000001015"}) {
    dbs::noxkrakt::KESZLET_LEIRO sheet{};
    fieldtext::SetText(sheet.KEL_ID, id);
    ASSERT_EQ(0, Db().FindRec(23, sheet, sheet.kRecNo, dbs::noxkrakt::KESZLET_LEIRO::Fld::KEL_ID));
    fieldtext::SetText(sheet.RAK_ID, Code(5));
    ASSERT_EQ(0, Db().ModRec(23, sheet, sheet.kRecNo, dbs::noxkrakt::KESZLET_LEIRO::Fld::KEL_ID));
  }
  dm->FillLogList();
  EXPECT_TRUE(items().empty());
}

TEST_P(Save, AFailedGiveOutShowsItsTextThenTheFailureAndWritesNothing) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  // No piece of what the save gives out is left in the issuable store.
  for (const char* id : {"00000000000000000001011", "00000000000000000001031", "00000000000000000001032"}) {
    dbs::noxkrakt::KESZLET_LEIRO piece{};
    fieldtext::SetText(piece.KEL_ID, id);
    ASSERT_EQ(0, Db().FindRec(23, piece, piece.kRecNo, dbs::noxkrakt::KESZLET_LEIRO::Fld::KEL_ID));
    piece.KEL_MENNYI = 0;
    ASSERT_EQ(0, Db().ModRec(23, piece, piece.kRecNo, dbs::noxkrakt::KESZLET_LEIRO::Fld::KEL_ID));
  }
  const long marks = Marks(), results = Results();
  vcl::MessageBoxService::Instance().Reset();
  EXPECT_EQ(1, dm->Save());
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(2u, boxes.size()) << Boxes();
  EXPECT_EQ("Hiba", boxes[0].caption);
  EXPECT_EQ(stock->ErrorText, boxes[0].text);
  EXPECT_EQ("Sikertelen mentés (1)", boxes[1].text);
  EXPECT_EQ(marks, Marks());
  EXPECT_EQ(results, Results());
  EXPECT_TRUE(invoiced.empty());
  EXPECT_TRUE(Stored().empty());
}

}  // namespace replacement_save_test

namespace replacement_save_test {

TEST_P(Save, SaveAndPrintShowsThePreviewPrintsTheReceiptAndStartsAgainWithTheClerk) {
  Fill();
  ASSERT_FALSE(HasFatalFailure());
  dm->UpdateActions(true);
  ASSERT_TRUE(dm->aNyomtat->Enabled());
  const std::string clerk = frame->ebUgyintezo->Text();
  ASSERT_FALSE(clerk.empty());
  dm->aNyomtatExecute();
  ASSERT_EQ(1u, invoiced.size());
  EXPECT_EQ(invoiced, printed);
  EXPECT_EQ(invoiced, receipts);
  EXPECT_EQ(clerk, frame->ebUgyintezo->Text());
  EXPECT_EQ("", vcl::FromQt(frame->lRendszam->text()));
  EXPECT_EQ(1u, Stored().size());
}

}  // namespace replacement_save_test
