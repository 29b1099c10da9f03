// The payer-type breakdown against a station with invoice headers around the edges of local days
// in winter and summer (Budapest time): whole days counted, ordinary receipts of listed payer
// types only, the actions' update rules, reopening, and the report's lines and station header,
// previewed and printed.
#include <gtest/gtest.h>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BillStation.h"
#include "DbSchema/NOXKALAP.h"
#include "DbSchema/NOXKNAPLO.h"
#include "PreviewCatcher.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "Report/Printers.h"
#include "TdmNoxBizPrint.h"
#include "TfraBefizetoBontas.h"
#include "TfrmFoglalt.h"
#include "TfrmBefizPrint.h"
#include "Vcl/Actions.h"
#include "Vcl/DateEdit.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "Win/TDateTime.h"
#include "dm_BefizetoBontas.h"

using billtest::BillStation;

namespace breakdown_test {

// Payer types in list order ("…04" kept inactive), and headers: ordinary ("…02"), storno ("…04"),
// cancelled ("…05"), and one of a payer type nobody lists. Times are the stored UTC numbers.
const char* const kPayerTypes =
    "database NOXKALAP\ntable UGYFBEFIZTIP UBFT_ID UBFT_NEV UBFT_AKTIV\n"
    "row 00000000000000000000001 Magánszemély 1\n"
    "row 00000000000000000000002 \"Saját telephely\" 1\n"
    "row 00000000000000000000004 \"Megszűnt típus\" 0\n";
const char* const kHeaders =
    "database NOXKNAPLO\ntable SZAMLA_FEJ SZF_ID SZA_ID SZF_KELT UBFT_ID\n"
    // Winter, UTC+1: 15 January local is [14 Jan 23:00, 15 Jan 23:00) UTC.
    "row W1 00000000000000000000002 20260114225959 00000000000000000000001\n"
    "row W2 00000000000000000000002 20260114230000 00000000000000000000001\n"
    "row W3 00000000000000000000002 20260115120000 00000000000000000000002\n"
    "row W4 00000000000000000000002 20260115225959 00000000000000000000004\n"
    "row W5 00000000000000000000002 20260115230000 00000000000000000000001\n"
    "row W6 00000000000000000000004 20260115100000 00000000000000000000001\n"
    "row W7 00000000000000000000005 20260115100000 00000000000000000000002\n"
    "row W8 00000000000000000000002 20260115100000 00000000000000000000009\n"
    // Summer, UTC+2: 15 July local is [14 Jul 22:00, 15 Jul 22:00) UTC.
    "row S1 00000000000000000000002 20260714215959 00000000000000000000001\n"
    "row S2 00000000000000000000002 20260714220000 00000000000000000000001\n"
    "row S3 00000000000000000000002 20260715215959 00000000000000000000002\n"
    "row S4 00000000000000000000002 20260715220000 00000000000000000000002\n";

TDateTime Date(int y, int m, int d) {
  TDateTime t;
  TryEncodeDateTime(y, m, d, 0, 0, 0, 0, t);
  return t;
}

class Breakdown : public BillStation {
protected:
  void SetUp() override {
    setenv("TZ", "Europe/Budapest", 1);
    tzset();
    BillStation::SetUp();
  }
  void TearDown() override {
    frame.reset();
    module.reset();
    BillStation::TearDown();
  }
  // A station with the given seed texts, the page made and opened.
  void Start(const std::vector<std::string>& seeds) {
    Open(seeds);
    MakePage();
  }
  // The page made and opened on the station as it is.
  void MakePage() {
    for (auto [name, kind] : {std::pair{"NOXKALAP", billing::kAlap}, {"NOXKNAPLO", billing::kNaplo}})
      ASSERT_TRUE(shared->GetDbDescMap().OpenTablespace(name, kind)) << name;
    module = std::make_unique<TdmBefizetoBontas>(shared.get());
    frame = std::make_unique<TfraBefizetoBontas>(nullptr, module.get());
    module->Init(true);
    module->Init(false);
  }
  void Period(TDateTime begin, TDateTime end) {
    frame->dtmBegin->SetDate(begin);
    frame->dtmEnd->SetDate(end);
  }
  std::vector<std::string> Column(int col) const {
    std::vector<std::string> out;
    for (int row = 1; row < frame->sgResult->RowCount(); ++row) out.push_back(frame->sgResult->Cells(col, row));
    return out;
  }
  bool Enabled(vcl::TAction* action) {
    action->Update();
    return action->Enabled();
  }

  std::unique_ptr<TdmBefizetoBontas> module;
  std::unique_ptr<TfraBefizetoBontas> frame;
};

TEST_F(Breakdown, CountsWholeLocalDaysOfOrdinaryReceiptsOfListedTypes) {
  Start({kPayerTypes, kHeaders});
  EXPECT_EQ((std::vector<std::string>{"Magánszemély", "Saját telephely", "Megszűnt típus"}), Column(0));
  struct Case {
    const char* name;
    TDateTime begin, end;
    std::vector<std::string> counts;
  };
  const std::vector<Case> cases = {
      {"a winter day: from 00:00:00 local to 23:59:59 local", Date(2026, 1, 15), Date(2026, 1, 15), {"1", "1", "1"}},
      {"a summer day", Date(2026, 7, 15), Date(2026, 7, 15), {"1", "1", "0"}},
      {"the winter day before", Date(2026, 1, 14), Date(2026, 1, 14), {"1", "0", "0"}},
      {"the summer day after", Date(2026, 7, 16), Date(2026, 7, 16), {"0", "1", "0"}},
      {"a day without receipts", Date(2026, 3, 1), Date(2026, 3, 1), {"0", "0", "0"}},
      {"half a year", Date(2026, 1, 1), Date(2026, 12, 31), {"5", "3", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Period(c.begin, c.end);
    ASSERT_TRUE(Enabled(module->aSelect));
    module->aSelect->Execute();
    EXPECT_EQ(c.counts, Column(1));
    EXPECT_EQ(nullptr, frmFoglalt);
  }
  // Headers of another kind and of an unlisted payer type are counted nowhere.
  EXPECT_EQ(3u, module->Counts().size());
  EXPECT_EQ(0u, module->Counts().count("00000000000000000000009"));
}

TEST_F(Breakdown, ActionsFollowTheDatesAndTheCounts) {
  Start({kPayerTypes, kHeaders});
  // Opening: both dates today, nothing counted yet.
  qelDate::QelDateTime now;
  now.SetNow();
  short y = 0, m = 0, d = 0;
  ASSERT_TRUE(now.GetDate(y, m, d, true));
  EXPECT_EQ(static_cast<double>(Date(y, m, d)), static_cast<double>(frame->dtmBegin->Date()));
  EXPECT_EQ(static_cast<double>(Date(y, m, d)), static_cast<double>(frame->dtmEnd->Date()));
  EXPECT_TRUE(Enabled(module->aSelect));
  EXPECT_FALSE(Enabled(module->aPrint));
  EXPECT_FALSE(Enabled(module->aPreview));
  EXPECT_FALSE(module->aCancel->Visible());

  Period(Date(2026, 1, 16), Date(2026, 1, 15));
  EXPECT_FALSE(Enabled(module->aSelect));
  Period(Date(2026, 1, 15), Date(2026, 1, 15));
  EXPECT_TRUE(Enabled(module->aSelect));
  module->aSelect->Execute();
  EXPECT_TRUE(Enabled(module->aPrint));
  EXPECT_TRUE(Enabled(module->aPreview));

  // Reopening lists the types anew and empties the counts: print and preview wait.
  module->Init(false);
  EXPECT_EQ((std::vector<std::string>{"Magánszemély", "Saját telephely", "Megszűnt típus"}), Column(0));
  EXPECT_EQ((std::vector<std::string>{"", "", ""}), Column(1));
  EXPECT_FALSE(Enabled(module->aPrint));
  EXPECT_FALSE(Enabled(module->aPreview));
}

TEST_F(Breakdown, NoPayerTypesLeaveOneEmptyRow) {
  Start({kHeaders});
  ASSERT_EQ(2, frame->sgResult->RowCount());
  EXPECT_EQ("Befizető típus", frame->sgResult->Cells(0, 0));
  EXPECT_EQ("darabszám", frame->sgResult->Cells(1, 0));
  EXPECT_EQ((std::vector<std::string>{""}), Column(0));
  Period(Date(2026, 1, 1), Date(2026, 12, 31));
  module->aSelect->Execute();
  EXPECT_EQ((std::vector<std::string>{""}), Column(1));
  EXPECT_FALSE(Enabled(module->aPrint));
  EXPECT_FALSE(Enabled(module->aPreview));
}

TEST_F(Breakdown, ReportLinesAndStationHeader) {
  Start({kPayerTypes, kHeaders});
  Period(Date(2026, 1, 15), Date(2026, 1, 15));
  module->aSelect->Execute();
  // A row whose count is empty prints too.
  frame->sgResult->SetCells(1, 3, "");
  TfrmBefizPrint form;
  module->FillReport(form);
  ASSERT_EQ(3, form.cds.RecordCount());
  form.cds.First();
  EXPECT_EQ("Magánszemély", form.cds.Value("name"));
  EXPECT_EQ("1", form.cds.Value("count"));
  EXPECT_EQ("2026.01.15.", form.qrlBegin->Caption());
  EXPECT_EQ("2026.01.15.", form.qrlEnd->Caption());
  EXPECT_EQ("CSF02T01", form.qrlTARNazonosito->Caption());
  EXPECT_EQ("Próba Telephely Kft.", form.qrlName->Caption());
  EXPECT_EQ("6722, Szeged Tisza Lajos körút 5/B", form.qrlCim->Caption());
  form.QuickRep1->Prepare();
  ASSERT_EQ(1, form.QuickRep1->PageCount());
  const report::Page& page = form.QuickRep1->Pages().pages[0];
  std::vector<std::string> counts;
  for (const report::Item* item : page.ItemsOf("QRDBText2")) counts.push_back(item->text);
  // Every grid row has its line; an empty count draws no text.
  EXPECT_EQ((std::vector<std::string>{"1", "1"}), counts);
  std::vector<std::string> names;
  for (const report::Item* item : page.ItemsOf("QRDBText1")) names.push_back(item->text);
  EXPECT_EQ((std::vector<std::string>{"Magánszemély", "Saját telephely", "Megszűnt típus"}), names);
}

// Dates changed after the selection leave printing offered; the printout heads the counts with
// the period they were selected for, never with the dates that stand in the fields now.
TEST_F(Breakdown, ThePrintoutNamesThePeriodItsCountsWereSelectedFor) {
  Start({kPayerTypes, kHeaders});
  Period(Date(2026, 11, 1), Date(2026, 12, 31));
  module->aSelect->Execute();
  Period(Date(2027, 1, 15), Date(2027, 1, 1));
  EXPECT_TRUE(Enabled(module->aPrint));
  EXPECT_TRUE(Enabled(module->aPreview));
  TfrmBefizPrint form;
  module->FillReport(form);
  EXPECT_EQ("2026.11.01.", form.qrlBegin->Caption());
  EXPECT_EQ("2026.12.31.", form.qrlEnd->Caption());
}

TEST_F(Breakdown, MissingHeaderRowsLeaveTheirValuesEmpty) {
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    const char* identifier;
    const char* name_;
    const char* address;
  };
  auto partnerGone = [this](const char* parId) {
    return
        [this, parId] { Delete<dbs::noxkalap::PARTNER>(billing::kAlap, parId, dbs::noxkalap::PARTNER::Fld::PAR_ID); };
  };
  const char* siteName = "Próba Telephely Kft.";
  const char* siteAddress = "6722, Szeged Tisza Lajos körút 5/B";
  const std::vector<Case> cases = {
      {"no station partner", partnerGone("PAR-FVH"), "", siteName, siteAddress},
      {"no county",
       [this] { Delete<dbs::noxknaplo::MEGYEKOD>(billing::kNaplo, "MEK-CS", dbs::noxknaplo::MEGYEKOD::Fld::MEK_ID); },
       "", siteName, siteAddress},
      {"no site address",
       [this] { Delete<dbs::noxkalap::CIMEK>(billing::kAlap, "CIM-TELEP", dbs::noxkalap::CIMEK::Fld::CIM_ID); },
       "CSF02T01", siteName, ""},
      {"no site partner", partnerGone("PAR-TELEP"), "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame.reset();
    module.reset();
    Reopen();
    MakePage();
    if (HasFatalFailure()) return;
    c.breakIt();
    TfrmBefizPrint form;
    module->FillReport(form);
    EXPECT_EQ(c.identifier, form.qrlTARNazonosito->Caption());
    EXPECT_EQ(c.name_, form.qrlName->Caption());
    EXPECT_EQ(c.address, form.qrlCim->Caption());
  }
}

TEST_F(Breakdown, PreviewsAndPrintsTheReport) {
  Start({kPayerTypes, kHeaders});
  qeltest::PreviewCatcher catcher;
  Period(Date(2026, 7, 15), Date(2026, 7, 15));
  module->aSelect->Execute();
  module->aPreview->Execute();
  ASSERT_EQ(1u, catcher.shown.size());
  ASSERT_EQ(1, catcher.shown[0].PageCount());
  const report::Page& page = catcher.shown[0].pages[0];
  ASSERT_NE(nullptr, page.FindText("Bizonylatok összesítése a befizetők típusa szerint"));
  ASSERT_NE(nullptr, page.FindText("Próba Telephely Kft."));
  ASSERT_NE(nullptr, page.FindText("2026.07.15."));
  EXPECT_EQ(3u, page.ItemsOf("QRDBText1").size());

  module->aPrint->Execute();
  ASSERT_EQ(1u, report::Printers::Instance().Jobs().size());
  EXPECT_EQ(1u, report::Printers::Instance().Jobs()[0].pages.size());
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
}

// Failures: print and preview show the client layer's error in the shared box with an empty
// caption and the code, and free their forms; a failed selection hides the please-wait window
// and passes the failure on.
TEST_F(Breakdown, FailuresAreShownOrPassedOn) {
  Start({kPayerTypes, kHeaders});
  // A second module whose tables were never bound, over a page with a count filled in.
  TdmBefizetoBontas unbound(shared.get());
  TfraBefizetoBontas page(nullptr, &unbound);
  page.sgResult->SetCells(0, 1, "Magánszemély");
  page.sgResult->SetCells(1, 1, "4");
  page.dtmBegin->SetDate(Date(2026, 1, 15));
  page.dtmEnd->SetDate(Date(2026, 1, 15));
  qeltest::PreviewCatcher catcher;
  vcl::MessageBoxService::Instance().Reset();
  ASSERT_TRUE(Enabled(unbound.aPrint));
  unbound.aPrint->Execute();
  unbound.aPreview->Execute();
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(2u, boxes.size());
  for (const auto& box : boxes) {
    EXPECT_EQ(" (2002)", box.caption);
    EXPECT_FALSE(box.text.empty());
  }
  EXPECT_TRUE(report::Printers::Instance().Jobs().empty());
  EXPECT_TRUE(catcher.shown.empty());
  EXPECT_THROW(unbound.aSelectExecute(), QelExceptBase);
  EXPECT_EQ(nullptr, frmFoglalt);
  EXPECT_EQ("4", page.sgResult->Cells(1, 1));
}

// Dates typed by keys that are no dates: a print or preview while the text stands goes on with the
// period the counts were selected for, with no word of the text; leaving the picker refuses the
// text with the Hungarian box and gives the picker its date back; the page keeps its counts and
// dates.
TEST_F(Breakdown, ADateTypedThatIsNoDateIsAHungarianBoxAndThePageStays) {
  Start({kPayerTypes, kHeaders});
  Period(Date(2026, 7, 15), Date(2026, 7, 15));
  module->aSelect->Execute();
  frame->show();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  const std::vector<std::string> counts = Column(1);
  ASSERT_EQ((std::vector<std::string>{"1", "1", "0"}), counts);
  qeltest::PreviewCatcher catcher;
  auto& boxes = vcl::MessageBoxService::Instance();
  struct Case {
    const char* name;
    std::vector<Qt::Key> keys;  // from the end of the begin date
    const char* typed;
    std::string box;
  };
  const Case cases[] = {
      {"a digit of the day taken away", {Qt::Key_Backspace}, "", "'2026.07.1 ' nem érvényes dátum"},
      {"the day taken away", {Qt::Key_Backspace, Qt::Key_Backspace}, "", "'2026.07.  ' nem érvényes dátum"},
      {"the thirty-second", {Qt::Key_Left, Qt::Key_Left}, "32", "'2026.07.32' nem érvényes dátum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame->dtmBegin->SetDate(Date(2026, 7, 15));
    boxes.Reset();
    frame->dtmBegin->Edit()->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(frame->dtmBegin->Edit()->hasFocus());
    QTest::keyClick(frame->dtmBegin->Edit(), Qt::Key_End);
    for (Qt::Key key : c.keys) QTest::keyClick(frame->dtmBegin->Edit(), key);
    QTest::keyClicks(frame->dtmBegin->Edit(), c.typed);
    EXPECT_FALSE(Enabled(module->aSelect));
    ASSERT_TRUE(Enabled(module->aPreview));
    const size_t previews = catcher.shown.size();
    module->aPreview->Execute();
    EXPECT_TRUE(boxes.Records().empty()) << frame->dtmBegin->Edit()->EditText();
    EXPECT_EQ(previews + 1, catcher.shown.size());
    // A closed preview leaves no window active on the offscreen platform.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->dtmEnd->Edit()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(1u, boxes.Records().size());
    EXPECT_EQ(c.box, boxes.Records()[0].text);
    EXPECT_EQ("2026.07.15", frame->dtmBegin->Text()) << "the picker's date back";
    EXPECT_TRUE(Enabled(module->aSelect));
    EXPECT_EQ(counts, Column(1)) << "the page keeps its counts";
    EXPECT_EQ("2026.07.15", frame->dtmEnd->Text());
  }
}

// The demo station as the first start loads it: the breakdown counts its ordinary invoice (the
// cancelled one and its storno count nowhere) under the station's header, and its receipt prints.
TEST_F(Breakdown, TheDemoStationsInvoices) {
  std::vector<std::string> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(BILL_DEMO_SEEDS))
    if (entry.path().string().ends_with(".demo.seed")) seeds.push_back(entry.path().string());
  std::sort(seeds.begin(), seeds.end());
  ASSERT_FALSE(seeds.empty());
  OpenFiles(seeds);
  for (auto [name, kind] :
       {std::pair{"NOXKALAP", billing::kAlap}, {"NOXKNAPLO", billing::kNaplo}, {"NOXKRAKT", billing::kRakt}})
    ASSERT_TRUE(shared->GetDbDescMap().OpenTablespace(name, kind)) << name;
  module = std::make_unique<TdmBefizetoBontas>(shared.get());
  frame = std::make_unique<TfraBefizetoBontas>(nullptr, module.get());
  module->Init(true);
  module->Init(false);
  Period(Date(2026, 12, 1), Date(2026, 12, 3));
  module->aSelect->Execute();
  EXPECT_EQ((std::vector<std::string>{"Magánszemély", "Saját telephely", "Közület", "Megszűnt típus", "Cég"}),
            Column(0));
  EXPECT_EQ((std::vector<std::string>{"1", "0", "0", "0", "0"}), Column(1));
  TfrmBefizPrint form;
  module->FillReport(form);
  EXPECT_EQ("BD0001T0001", form.qrlTARNazonosito->Caption());
  EXPECT_EQ("Próba Telephely", form.qrlName->Caption());
  EXPECT_EQ("1146, Budapest Próba utca 14.", form.qrlCim->Caption());

  qeltest::PreviewCatcher catcher;
  TdmNoxBizPrint print;
  print.OpenTables(shared->GetDbDescMap());
  std::string text;
  ASSERT_EQ(0, print.PrintByNumber("B D0001T000100001/26", text, false)) << text;
  ASSERT_EQ(1u, catcher.shown.size());
  std::vector<std::string> labels;
  for (const report::Item* item : catcher.shown[0].pages.at(0).ItemsOf("qrdbCopy")) labels.push_back(item->text);
  // The demo's settings row asks for one copy.
  EXPECT_EQ((std::vector<std::string>{"1 példány másolat"}), labels);
}

}  // namespace breakdown_test
