// The print centre frame driven as a clerk drives it: typing with its delays, page changes,
// selections and double-clicks, the reprint of every kind of row with its boxes and guard, and
// opening the page again.
#include "TfraPrintMain.h"

#include <functional>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <QToolButton>

#include "CentreStation.h"
#include "Utanusitvanybase.h"
#include "Utanusitvanybase.h"
#include "PrintPreview/Frm_qelpreview.h"
#include "RecordText_p.h"
#include "Vcl/Actions.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/Text.h"

namespace printtest {
namespace centre_frame_test {

using Table = std::vector<std::vector<std::string>>;

// The tests drive the frame's widgets and the actions of dm, then read the result from the lists,
// from Boxes() and from printouts. A printout is recorded as its kind and key, such as "cert:",
// "first:", "log:" or "receipt:" followed by the certificate, log or voucher.
class PrintMainFrame : public CentreStation {
protected:
  // Called after the preparation of a test, so that the counts which follow belong only to the
  // action under test.
  void ClearRecords() {
    printouts.clear();
    vcl::MessageBoxService::Instance().Reset();
  }
  bool Printed(const std::string& prefix) const {
    for (const std::string& p : printouts)
      if (p.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

TEST_F(PrintMainFrame, LogWaitRestartsWithEveryKeyAndListsThePrefixMatchesOnce) {
  OpenCentre();
  ShowPage(1);
  // Counts the timeouts, which shows that two bursts of typing lead to one search and not to two.
  QSignalSpy fired(&dm->Timer1, &QTimer::timeout);
  Type(frame->meNaploszam, "B2026000");
  EXPECT_TRUE(dm->Timer1.isActive());
  EXPECT_EQ(0, frame->lvNaplok->ItemCount());
  Type(frame->meNaploszam, "1");
  // The new key has started the wait afresh, so more than half a second must still be left.
  EXPECT_GT(dm->Timer1.remainingTime(), 500);
  ASSERT_TRUE(WaitFired(dm->Timer1));
  EXPECT_EQ(1, fired.count());
  // The prefix is now B20260001. It matches the logs ending in 11 and 12 but not B202600021, and
  // each match is listed once.
  EXPECT_EQ((std::vector<std::string>{"B202600011", "B202600012"}), Column(frame->lvNaplok, 0));

  // An emptied field empties the list after the wait.
  frame->meNaploszam->SetText("");
  ASSERT_TRUE(WaitFired(dm->Timer1));
  EXPECT_EQ(0, frame->lvNaplok->ItemCount());
}

// Leaving a page stops Timer1 and Timer2, so a late search cannot fill a list that is no longer in
// view. Timer3 of the voucher search keeps running and fills its list even while page 0 is shown.
TEST_F(PrintMainFrame, PageChangeDropsWaitingLogAndSheetSearchesButNotTheVoucherSearch) {
  FillServiceRows(false, true);
  OpenCentre();
  ShowPage(1);
  Type(frame->meNaploszam, "B");
  Type(frame->meIglapszam, "C");
  ShowPage(2);
  EXPECT_FALSE(dm->Timer1.isActive());
  EXPECT_FALSE(dm->Timer2.isActive());
  // The log search on pages 1 and 2 shares Timer1, so CurrentLogList() tells which list its result
  // belongs to. Page 0 has no log list.
  EXPECT_EQ(TdmPrintMain::LogList::BizNaplo, dm->CurrentLogList());
  EXPECT_TRUE(frame->meBizNaploszam->hasFocus());

  Type(frame->meBizszam, "SZ0003");
  ShowPage(0);
  EXPECT_EQ(TdmPrintMain::LogList::None, dm->CurrentLogList());
  EXPECT_TRUE(dm->Timer3.isActive());
  ASSERT_TRUE(WaitFired(dm->Timer3));
  // The voucher search lists from the typed number onwards rather than by prefix: SZ0003 also
  // brings SZ0004 and TA0001.
  EXPECT_EQ((std::vector<std::string>{"SZ0003", "SZ0004", "TA0001"}), Column(frame->lvBizSzam, 0));
  // The searches dropped by the page change must not have run in the meantime.
  EXPECT_EQ(0, frame->lvNaplok->ItemCount());
  EXPECT_EQ(0, frame->lvIglapok->ItemCount());
}

// Unlike the log search, the voucher search keeps the wait begun by the first key.
TEST_F(PrintMainFrame, VoucherWaitIsNotRestartedByFurtherTyping) {
  FillServiceRows(false, true);
  OpenCentre();
  ShowPage(2);
  Type(frame->meBizszam, "S");
  const int first = dm->Timer3.remainingTime();
  // Lets some of the wait pass, so a restart would show as a longer remaining time than the first
  // reading.
  QTest::qWait(50);
  Type(frame->meBizszam, "Z");
  EXPECT_LE(dm->Timer3.remainingTime(), first);
  ASSERT_TRUE(WaitFired(dm->Timer3));
  // Both letters count although the second came during the wait: the search reads the field when
  // the timer fires. From SZ onwards there are four SZ vouchers and TA0001.
  EXPECT_EQ(5, frame->lvBizSzam->ItemCount());
}

TEST_F(PrintMainFrame, SheetNumberSearchRunsAfterItsWait) {
  OpenCentre();
  ShowPage(1);
  Type(frame->meIglapszam, "c0020");
  // The field turns the typed letter into a capital. Only the first five characters are compared,
  // because the mask may fill the rest of the text.
  EXPECT_EQ("C0020", vcl::FromQt(frame->meIglapszam->text()).substr(0, 5));
  EXPECT_EQ(2000, dm->Timer2.interval());
  ASSERT_TRUE(WaitFired(dm->Timer2));
  EXPECT_EQ((Table{{"C00201", "Kiadott"}, {"C00202", "Kiadott"}, {"C00203", "Központi raktár"}, {"C00206", "Kiadott"}}),
            Rows(frame->lvIglapok));
}

// Selecting a log needs no wait: on page 1 it lists the sheets of that log at once, and on page 2
// its vouchers.
TEST_F(PrintMainFrame, SelectingALogListsItsSheetsAndItsVouchers) {
  FillServiceRows(false, true);
  OpenCentre();
  ShowPage(1);
  Type(frame->meNaploszam, "B20260001");
  ASSERT_TRUE(WaitFired(dm->Timer1));
  Select(frame->lvNaplok, 1);
  EXPECT_EQ((Table{{"R204", "     ABC12-Csak mérés"}, {"R205", "     ABC12-Csak mérés"}}), Rows(frame->lvIglapok));

  ShowPage(2);
  Type(frame->meBizNaploszam, "B");
  ASSERT_TRUE(WaitFired(dm->Timer1));
  // The number with a slash comes first because "/" sorts before the digits. Row 1 is therefore
  // B202600011 and row 3 is B202600021.
  ASSERT_EQ((std::vector<std::string>{"B2026/000001", "B202600011", "B202600012", "B202600021"}),
            Column(frame->lvBizNaplo, 0));
  Select(frame->lvBizNaplo, 1);
  EXPECT_EQ((std::vector<std::string>{"SZ0001", "SZ0002", "SZ0003"}), Column(frame->lvBizSzam, 0));
  // Log 13's voucher is missing: no voucher of another log stays to be printed.
  Select(frame->lvBizNaplo, 3);
  EXPECT_EQ(0, frame->lvBizSzam->ItemCount());
  // The enabled state is worked out in Update, so it has to be called before Enabled() is read.
  dm->aPrintBiz->Update();
  EXPECT_FALSE(dm->aPrintBiz->Enabled());
}

// Both pages have a log list, but aPrint2 belongs to page 1. A later search on page 2 must not
// change which log it prints, even though both searches run on the same timer.
TEST_F(PrintMainFrame, LogPrintTakesTheLogShownOnPageOneAfterASearchOnPageTwo) {
  FillServiceRows(false, true);
  OpenCentre();
  ShowPage(1);
  Type(frame->meNaploszam, "B20260001");
  ASSERT_TRUE(WaitFired(dm->Timer1));
  Select(frame->lvNaplok, 0);
  ShowPage(2);
  Type(frame->meBizNaploszam, "D");
  ASSERT_TRUE(WaitFired(dm->Timer1));
  ASSERT_EQ((std::vector<std::string>{"D2026/000001", "D202600011"}), Column(frame->lvBizNaplo, 0));
  ClearRecords();
  dm->aPrint2->Execute();
  ASSERT_EQ(1u, printouts.size()) << (Boxes().empty() ? std::string() : Boxes()[0].caption + ": " + Boxes()[0].text);
  // The colon after the number is part of the comparison, so a longer log number with the same
  // beginning would not pass.
  EXPECT_EQ(0u, printouts[0].rfind("log:B202600011:", 0)) << printouts[0];
}

// Each row selects an entry, runs one action and expects either one printout or the reason for
// refusing it. The case without a selected sheet expects neither: it ends silently.
TEST_F(PrintMainFrame, ReprintsReachThePrintoutOfTheRowOrSayWhy) {
  FillServiceRows(true, false);
  OpenCentre();
  ScriptVehicle(1, "VA");
  dm->aRendszamKeres->Execute();
  ASSERT_EQ(7, frame->lvTanusitvanyok->ItemCount());
  // Tells which list the row is selected in. The three sheet sources also name the log whose
  // sheets are listed first.
  enum Source { kVehicle, kSheets11, kSheets12, kSheets14, kLogs };
  struct Case {
    const char* name;
    Source source;
    // Position in the list; -1 leaves nothing selected.
    int row;
    // A pointer to member, so the table can name an action without the data module at hand. It is
    // applied to dm when the case runs.
    vcl::TAction* TdmPrintMain::*action;
    std::string printout;  // prefix of the one printout reached; empty: none
    std::string caption;   // the box shown; empty: none
    std::string box;
    std::string asked = {};  // the certificate the certificate print was asked for, when it refuses
  };
  const std::string warning = "Figyelem!";
  // The certificate print refuses a certificate without a proof sheet with its own box.
  const std::string certPrint = "Tanúsítvány nyomtatás", noSheet = "Igazolólap száma nem található!";
  const std::vector<Case> cases = {
      {"vehicle, normal, used sheet", kVehicle, 0, &TdmPrintMain::aPrint1, "cert:" + Id(201) + ":B", "", ""},
      {"vehicle, first registration", kVehicle, 1, &TdmPrintMain::aPrint1, "first:" + Id(202), "", ""},
      {"vehicle, sheet replacement", kVehicle, 4, &TdmPrintMain::aPrint1, "cert:" + Id(206) + ":B", "", ""},
      {"vehicle, measurement only", kVehicle, 2, &TdmPrintMain::aPrint1, "", certPrint, noSheet, Id(204)},
      {"vehicle, no row", kVehicle, -1, &TdmPrintMain::aPrint1, "", warning,
       "A nyomtatáshoz válasszon ki egy tanúsítványt!"},
      {"sheet used", kSheets11, 0, &TdmPrintMain::aPrint3, "cert:" + Id(201) + ":B", "", ""},
      {"sheet used, first registration", kSheets11, 1, &TdmPrintMain::aPrint3, "first:" + Id(202), "", ""},
      {"sheet in another store", kSheets11, 2, &TdmPrintMain::aPrint3, "", warning,
       "Tanúsítvány csak a felhasznált igazolólapokhoz nyomtatható!"},
      {"no sheet", kSheets12, 0, &TdmPrintMain::aPrint3, "", certPrint, noSheet, Id(204)},
      {"no sheet, first registration", kSheets14, 0, &TdmPrintMain::aPrint3, "first:" + Id(210), "", ""},
      {"no sheet row selected", kSheets11, -1, &TdmPrintMain::aPrint3, "", "", ""},
      {"log", kLogs, 0, &TdmPrintMain::aPrint2, "log:B202600011:", "", ""},
      {"no log", kLogs, -1, &TdmPrintMain::aPrint2, "", warning, "A napló nyomtatáshoz válasszon ki egy naplót!"},
  };
  ShowPage(1);
  Type(frame->meNaploszam, "B20260001");
  ASSERT_TRUE(WaitFired(dm->Timer1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    switch (c.source) {
      case kVehicle: Select(frame->lvTanusitvanyok, c.row); break;
      case kSheets11:
        // The sheets are listed straight from the log's key, which spares the case a search and
        // its wait.
        dm->ListSheets(kLog11, true);
        Select(frame->lvIglapok, c.row);
        break;
      case kSheets12:
        dm->ListSheets(kLog12, true);
        Select(frame->lvIglapok, c.row);
        break;
      case kSheets14:
        dm->ListSheets(kLog14, true);
        Select(frame->lvIglapok, c.row);
        break;
      case kLogs: Select(frame->lvNaplok, c.row); break;
    }
    ClearRecords();
    // closer->shows runs on through all cases, so only the difference made by this one can be
    // checked.
    const int shows = closer->shows;
    (dm.get()->*c.action)->Execute();
    if (c.printout.empty()) {
      EXPECT_TRUE(printouts.empty()) << printouts.front();
    } else {
      ASSERT_EQ(1u, printouts.size());
      EXPECT_EQ(0u, printouts[0].rfind(c.printout, 0)) << printouts[0];
      // The preview count is checked for certificates and logs only; the first-registration
      // printout is left out of it.
      if (c.printout.rfind("first:", 0) != 0) {
        EXPECT_EQ(shows + 1, closer->shows);
      }
    }
    if (!c.asked.empty()) {
      // A refusal leaves no printout. The key held by the certificate module is then the proof
      // that the right certificate was asked for.
      EXPECT_EQ(c.asked, module->CertificateId());
    }
    if (c.caption.empty()) {
      EXPECT_TRUE(Boxes().empty()) << Boxes().front().text;
    } else {
      ASSERT_EQ(1u, Boxes().size());
      EXPECT_EQ(c.caption, Boxes()[0].caption);
      EXPECT_EQ(c.box, Boxes()[0].text);
      // The warnings of the print centre carry the information icon. The refusal of the
      // certificate print has another caption and is not held to it.
      if (c.caption == warning) {
        EXPECT_EQ(vcl::MB_ICONINFORMATION, Boxes()[0].flags & vcl::MB_ICONMASK);
      }
    }
    // The guard must be free again after a printout, a refusal and a silent end alike, or the next
    // case would do nothing.
    EXPECT_FALSE(dm->Printing());
  }
}

// The row is selected, but the print reads the certificate again and that read fails. The clerk
// gets the same box as with no row selected.
TEST_F(PrintMainFrame, CertificateThatCannotBeReadAgainAsksForACertificate) {
  OpenCentre();
  ScriptVehicle(1, "VA");
  dm->aRendszamKeres->Execute();
  Select(frame->lvTanusitvanyok, 0);
  ClearRecords();
  FailNthRead(1, 10054);
  dm->aPrint1->Execute();
  FailNthRead(0, 0);
  EXPECT_TRUE(printouts.empty());
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Figyelem!", Boxes()[0].caption);
  EXPECT_EQ("A nyomtatáshoz válasszon ki egy tanúsítványt!", Boxes()[0].text);
}

// The error is raised inside the handler of a list selection, where no print is running. It must
// end in a box and not leave the handler as an exception.
TEST_F(PrintMainFrame, FatalErrorWhileListingTheVouchersOfALogShowsADatabaseErrorBox) {
  FillServiceRows(false, true);
  OpenCentre();
  ShowPage(2);
  Type(frame->meBizNaploszam, "B");
  ASSERT_TRUE(WaitFired(dm->Timer1));
  ClearRecords();
  // Set only after the log search has finished, so that the first read to fail is the one for the
  // vouchers.
  FailNthRead(1, 10013);
  Select(frame->lvBizNaplo, 1);
  FailNthRead(0, 0);
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ(0u, Boxes()[0].caption.rfind("Adatbázis hiba", 0)) << Boxes()[0].caption;
  EXPECT_EQ(vcl::MB_ICONERROR, Boxes()[0].flags & vcl::MB_ICONMASK);
}

// The box caption names the search that failed. For a standard exception the box shows its text;
// for anything else thrown, such as the number 42, it names the method instead.
TEST_F(PrintMainFrame, ExceptionsOfAVehicleSearchAreReportedUnderItsTask) {
  OpenCentre();
  struct Case {
    const char* name;
    vcl::TAction* TdmPrintMain::*action;
    bool standard;
    std::string caption;
    std::string text;  // a part of the box's text
  };
  const std::vector<Case> cases = {
      {"plate, a standard exception", &TdmPrintMain::aRendszamKeres, true, "Rendszám keresési hiba", "elakadt"},
      {"chassis, any other kind", &TdmPrintMain::aAlvazKeres, false, "Alvázszám keresési hiba",
       "TdmPrintMain::aAlvazKeresExecute"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearRecords();
    // A copy for the lambda to take by value, since the picker is kept outside this loop and must
    // not refer to the loop's own variables.
    const bool standard = c.standard;
    TTanusitvanyBase::SetVehiclePicker([standard](int, std::string&) -> int {
      if (standard) throw std::runtime_error("a keresés elakadt");
      throw 42;
    });
    (dm.get()->*c.action)->Execute();
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(0u, Boxes()[0].caption.rfind(c.caption, 0)) << Boxes()[0].caption;
    EXPECT_NE(std::string::npos, Boxes()[0].text.find(c.text)) << Boxes()[0].text;
    EXPECT_EQ(vcl::MB_ICONERROR, Boxes()[0].flags & vcl::MB_ICONMASK);
  }
}

// Starts a reprint from inside the preview of another, then closes the preview.
class NestedReprint : public QObject {
public:
  // The filter sits on the whole application because the preview window is made inside the print
  // and cannot be reached beforehand.
  explicit NestedReprint(TdmPrintMain* dm) : dm_(dm) { qApp->installEventFilter(this); }
  ~NestedReprint() override { qApp->removeEventFilter(this); }
  int nested = 0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter sees the events of all objects. The cast gives null for those that are no
    // preview, and of the preview's events only Show counts.
    if (qobject_cast<TfrmQelPreview*>(watched) != nullptr && event->type() == QEvent::Show) {
      ++nested;
      // The handlers are called directly, so a disabled action cannot be the reason why nothing
      // happens.
      dm_->aPrint2Execute();
      dm_->aPrint1Execute();
    }
    // The event is passed on, so the preview opens as usual.
    return false;
  }

private:
  TdmPrintMain* dm_;
};

TEST_F(PrintMainFrame, ReprintStartedWhileThePreviewIsOpenReturnsAtOnce) {
  OpenCentre();
  ScriptVehicle(1, "VA");
  dm->aRendszamKeres->Execute();
  Select(frame->lvTanusitvanyok, 0);
  ClearRecords();
  NestedReprint nested(dm.get());
  dm->aPrint1->Execute();
  // One preview was shown, so the nested calls really ran. The single printout below is the outer
  // one; aPrint1Execute with its row still selected would have added a second.
  EXPECT_EQ(1, nested.nested);
  EXPECT_EQ((std::vector<std::string>{"cert:" + Id(201) + ":B"}), printouts);
  // The nested log reprint would have asked for a log.
  EXPECT_TRUE(Boxes().empty());
}

// The printout raises an exception while the guard is set. The guard must be released with it,
// otherwise the second print of the same row would return at once.
TEST_F(PrintMainFrame, AfterAnErrorBoxTheNextReprintRuns) {
  FillServiceRows(true, false);
  OpenCentre();
  ScriptVehicle(1, "VA");
  dm->aRendszamKeres->Execute();
  // Row 1 is the first-registration certificate, the kind that firstReg prints.
  Select(frame->lvTanusitvanyok, 1);
  ClearRecords();
  firstReg->throwOnPrint = true;
  dm->aPrint1->Execute();
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Nyomtatási hiba", Boxes()[0].caption);
  EXPECT_FALSE(dm->Printing());
  firstReg->throwOnPrint = false;
  dm->aPrint1->Execute();
  EXPECT_EQ((std::vector<std::string>{"first:" + Id(202)}), printouts);
}

// A double-click on a voucher opens its receipt. If the printout refuses the number, the reason
// appears in an error box.
TEST_F(PrintMainFrame, VoucherReprintHandsTheNumberOverAndShowsARefusal) {
  FillServiceRows(false, true);
  UseRights(904);
  OpenCentre();
  ShowPage(2);
  Type(frame->meBizszam, "SZ0004");
  ASSERT_TRUE(WaitFired(dm->Timer3));
  ASSERT_EQ((std::vector<std::string>{"SZ0004", "TA0001"}), Column(frame->lvBizSzam, 0));
  ClearRecords();
  DoubleClick(frame->lvBizSzam, 0);
  EXPECT_EQ((std::vector<std::string>{"receipt:SZ0004"}), printouts);
  EXPECT_EQ(1, receipt->opened);
  DoubleClick(frame->lvBizSzam, 1);
  // The boxes were not emptied between the two double-clicks, so a count of one also shows that
  // the first voucher printed without a box.
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Nyomtatási hiba", Boxes()[0].caption);
  EXPECT_EQ("A TA0001 azonosítójú számla nem található!", Boxes()[0].text);
  EXPECT_EQ(vcl::MB_ICONERROR, Boxes()[0].flags & vcl::MB_ICONMASK);
}

TEST_F(PrintMainFrame, DoubleClickOnAListWhoseActionIsDisabledDoesNothing) {
  FillServiceRows(false, true);
  UseRights(902);
  OpenCentre();
  ScriptVehicle(1, "VA");
  // Calls the handler itself, so the list is filled whatever the rights allow for the action.
  dm->aRendszamKeresExecute();
  // The double-click needs a row to land on; with an empty list the test would pass without
  // proving anything.
  ASSERT_GT(frame->lvTanusitvanyok->ItemCount(), 0);
  ShowPage(2);
  // Fills the voucher list directly, without typing and waiting; 0 means that the read succeeded.
  ASSERT_EQ(0, dm->ListVouchersByNumber("SZ"));
  ClearRecords();
  ShowPage(0);
  DoubleClick(frame->lvTanusitvanyok, 0);
  ShowPage(2);
  DoubleClick(frame->lvBizSzam, 0);
  EXPECT_TRUE(printouts.empty());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(0, closer->shows);
}

// Whether a certificate can be printed depends on the selected row: the first-registration one is
// refused and the normal one allowed. The same holds for the sheet list, where the row of log 14
// stands for a first registration.
TEST_F(PrintMainFrame, FirstRegistrationCertificateCannotBePrintedWithoutItsPrintout) {
  OpenCentre();
  ScriptVehicle(1, "VA");
  dm->aRendszamKeres->Execute();
  Select(frame->lvTanusitvanyok, 1);
  dm->aPrint1->Update();
  EXPECT_FALSE(dm->aPrint1->Enabled());
  ClearRecords();
  // The double-click must respect the disabled action and not go round it.
  DoubleClick(frame->lvTanusitvanyok, 1);
  EXPECT_TRUE(printouts.empty());
  Select(frame->lvTanusitvanyok, 0);
  dm->aPrint1->Update();
  EXPECT_TRUE(dm->aPrint1->Enabled());
  ShowPage(1);
  dm->ListSheets(kLog14, true);
  Select(frame->lvIglapok, 0);
  dm->aPrint3->Update();
  EXPECT_FALSE(dm->aPrint3->Enabled());
}

// Init is called a second time on a page in full use. Each list is first shown to have rows, since
// an empty list at the end would otherwise prove nothing.
TEST_F(PrintMainFrame, OpeningAgainEmptiesListsVehicleAndPageOneFieldsButKeepsPageTwoFields) {
  FillServiceRows(false, true);
  OpenCentre();
  ScriptVehicle(1, "VA");
  dm->aRendszamKeres->Execute();
  // A log search ends by emptying the sheet list, so page 2 is searched first.
  ShowPage(2);
  Type(frame->meBizNaploszam, "B");
  ASSERT_TRUE(WaitFired(dm->Timer1));
  Type(frame->meBizszam, "SZ");
  ASSERT_TRUE(WaitFired(dm->Timer3));
  ShowPage(1);
  Type(frame->meNaploszam, "B");
  ASSERT_TRUE(WaitFired(dm->Timer1));
  Type(frame->meIglapszam, "C002");
  ASSERT_TRUE(WaitFired(dm->Timer2));
  for (vcl::TListView* list :
       {frame->lvTanusitvanyok, frame->lvNaplok, frame->lvIglapok, frame->lvBizNaplo, frame->lvBizSzam})
    ASSERT_GT(list->ItemCount(), 0) << list->objectName().toStdString();

  dm->Init();
  for (vcl::TListView* list :
       {frame->lvTanusitvanyok, frame->lvNaplok, frame->lvIglapok, frame->lvBizNaplo, frame->lvBizSzam})
    EXPECT_EQ(0, list->ItemCount()) << list->objectName().toStdString();
  EXPECT_EQ("", vcl::FromQt(frame->lRendszam->text()));
  // An empty vehicle does not give empty labels throughout: this one keeps a single space and the
  // next one shows 0.
  EXPECT_EQ(" ", vcl::FromQt(frame->lTipusKivitel->text()));
  EXPECT_EQ("0", vcl::FromQt(frame->lGyartasiEv->text()));
  EXPECT_EQ("", print::FieldText(dm->Context()->Gepjarmu_.GJ_RENDSZAM));
  // The masked field may hold blanks even when nothing is typed, so it counts as empty when it has
  // no other character.
  EXPECT_EQ(std::string::npos, frame->meNaploszam->Text().find_first_not_of(' '));
  EXPECT_EQ(std::string::npos, frame->meIglapszam->Text().find_first_not_of(' '));
  // Only the start is compared because of the mask; the voucher field below is compared as a
  // whole.
  EXPECT_EQ(0u, frame->meBizNaploszam->Text().rfind("B", 0));
  EXPECT_EQ("SZ", frame->meBizszam->Text());
  // The clearing started no search.
  EXPECT_FALSE(dm->Timer1.isActive());
  EXPECT_FALSE(dm->Timer2.isActive());
}

}  // namespace centre_frame_test
}  // namespace printtest
