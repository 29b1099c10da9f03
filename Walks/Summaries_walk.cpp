// The six summaries of the statistics header with the README's days, counted back from the day
// the station is made (today): the period typed into the pickers (or the log number into its field), the query started,
// and the printout's text read back from the PDF.
#include <functional>
#include <string>

#include <QApplication>
#include <QDate>
#include <QTest>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "Fra_idoszakospo.h"
#include "PreviewCatcher.h"
#include "StationWalk.h"
#include "TdmShared.h"
#include "Vcl/DateEdit.h"
#include "Vcl/ListView.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/Text.h"
#include "fra_BizOssz.h"
#include "fra_LezartNaplokOSSZ.h"
#include "fra_NapiOSSZ.h"
#include "fra_NapiPO.h"

namespace {

// A day typed into a date picker as the clerk types it: a click into it, Home, the digits.
void TypeDay(vcl::TDateTimePicker* picker, const char* digits) {
  picker->window()->activateWindow();
  (void)QTest::qWaitForWindowActive(picker->window());
  QTest::mouseClick(picker->Edit(), Qt::LeftButton);
  QTest::keyClick(picker->Edit(), Qt::Key_Home);
  QTest::keyClicks(picker->Edit(), digits);
  QTest::keyClick(picker->Edit(), Qt::Key_Tab);
  walk::Settle(20);
}

struct SummaryCase {
  const char* name;
  const char* action;
  // Fills the page and starts the query.
  std::function<void()> run;
  std::vector<std::string> texts;  // what the printout shows
};

void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

class SummaryWalk : public walk::StationWalk, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(SummaryWalk, ThePrintoutOfTheReadmesDaysShowsTheDemoRows) {
  const SummaryCase& c = GetParam();
  StartStation();
  ASSERT_FALSE(HasFatalFailure());
  qeltest::PreviewCatcher catcher;
  Open(c.action);
  if (c.run) c.run();
  walk::Settle(1500);
  EXPECT_EQ("", Boxes());
  for (const auto& info : catcher.infos) ADD_FAILURE() << info.caption << ": " << info.heading << ": " << info.text;
  std::string days;
  for (vcl::TDateTimePicker* picker : dmShared->CurrentFrame()->findChildren<vcl::TDateTimePicker*>())
    days += picker->date().toString("yyyy.MM.dd").toStdString() + " ";
  ASSERT_FALSE(catcher.shown.empty()) << "no printout; days " << days;
  walk::ExpectWhole(dmShared->CurrentFrame(), c.action);
  walk::ExpectWhole(catcher.shown, c.action);
  const std::string pdf = walk::PdfText(catcher.shown[0], ovra.Path("summary.pdf"));
  for (const std::string& text : c.texts) EXPECT_NE(std::string::npos, pdf.find(text)) << text << "\n" << pdf;
}

// A row of a list double-clicked, found by its caption.
void DoubleClickRow(vcl::TListView* list, const std::string& caption) {
  walk::Settle(1300);
  for (int i = 0; i < list->ItemCount(); ++i)
    if (list->Caption(i) == caption) {
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->ItemRect(i).center());
      return;
    }
  std::string listed;
  for (int i = 0; i < list->ItemCount(); ++i) listed += list->Caption(i) + " / " + list->SubItem(i, 0) + "; ";
  ADD_FAILURE() << caption << " is not listed: " << listed;
}

// The day `days` before the station was made, as typed into a picker and as printed.
std::string DaysAgo(int days) { return QDate::currentDate().addDays(-days).toString("yyyyMMdd").toStdString(); }
std::string Printed(int days) { return QDate::currentDate().addDays(-days).toString("yyyy.MM.dd.").toStdString(); }

// The demo's first invoice was issued 18 days before the station was made.
const SummaryCase kSummaries[] = {
    {"Period",
     "aIdoszakpo",
     [] {
       TypeDay(fraIdoszakosPO->DateTimePicker1, DaysAgo(18).c_str());
       QTest::mouseClick(fraIdoszakosPO->ToolButton1, Qt::LeftButton);
     },
     {"ÖSSZEVONT ÖSSZESÍTŐ", Printed(18), "Az időszak alatt felhasznált tételek", "Igazolólap benzines felhasználás",
      "Az időszak alatti hibás készlet", "Rontott"}},
    {"Day",
     "aTetelesPO",
     [] {
       TypeDay(fraNapiPO->DateTimePicker1, DaysAgo(18).c_str());
       QTest::mouseClick(fraNapiPO->ToolButton1, Qt::LeftButton);
     },
     {"TÉTELES ÖSSZESÍTŐ", Printed(18), "B D0001T000100001/26", "B0000001"}},
    {"ClosedLogs",
     "aLezartNaploOSSZ",
     [] {
       TypeDay(fraLezartNaplokOSSZ->DateTimePicker1, DaysAgo(18).c_str());
       QTest::mouseClick(fraLezartNaplokOSSZ->ToolButton1, Qt::LeftButton);
     },
     {"LEZÁRT NAPLÓK ÖSSZESÍTŐ", "2026/001", "2026/002", "Felhasznált tételek a naplón", "Hibás készlet a naplón",
      "Elveszett"}},
    {"LogSummary",
     "aNaploOSSZ",
     [] {
       walk::TypeInto(fraNapiOSSZ->meNaploszam, "B06");
       walk::Settle(1300);
       if (fraNapiOSSZ->lvNaplok->ItemCount() > 0)
         DoubleClickRow(fraNapiOSSZ->lvNaplok, fraNapiOSSZ->lvNaplok->Caption(0));
       QTest::mouseClick(fraNapiOSSZ->ToolButton1, Qt::LeftButton);
     },
     {"NAPLÓ ÖSSZESÍTŐ", "B0601231000126", "BENZINES IGAZOLÓLAPOK", "B0000201", "B D0001T000100913/26"}},
    {"Receipts",
     "aNapipo",
     [] {
       QTabBar* tabs = fraBizOssz->pgBizOssz->tabBar();
       const int tab = fraBizOssz->pgBizOssz->indexOf(fraBizOssz->tsBizOsszNap);
       QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
       // The list follows each change of the number; an emptied field lists every log.
       walk::TypeInto(fraBizOssz->meNaploszam, "B");
       QTest::keyClick(fraBizOssz->meNaploszam, Qt::Key_Backspace);
       DoubleClickRow(fraBizOssz->lvNaplok, "2026/002");
     },
     {"IDŐSZAKOS PÉNZTÁRÖSSZESÍTŐ", "Napló száma: 2026/002", "B D0001T000100900/26", "B D0001T000100904/26",
      "Csak mérés összesen:"}},
    {"SpoiledForms", "aUgyiRont", nullptr, {"Ügyintézői rontások", "Szabó Júlia", "Tóth Gábor", "Nem megfelelő"}},
};

INSTANTIATE_TEST_SUITE_P(Statistics, SummaryWalk, ::testing::ValuesIn(kSummaries),
                         [](const ::testing::TestParamInfo<SummaryCase>& info) { return info.param.name; });

}  // namespace
