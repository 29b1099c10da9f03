// "Nyomtatások" searched as a clerk searches it on the demo station: a log and a proof sheet typed
// on the log page, a log and a voucher number typed on the voucher page; each page as it stands
// filled shows every text whole; so do the proof-sheet pick list and the stock page.
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "StationWalk.h"
#include "TdmShared.h"
#include "Fra_iglap.h"
#include "TfraPrintMain.h"
#include "Vcl/ListView.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/Text.h"

namespace {

class PrintCentreWalk : public walk::StationWalk {
protected:
  void OpenCentre() {
    StartStation();
    ASSERT_FALSE(HasFatalFailure());
    Open("aNyomtat");
    ASSERT_NE(nullptr, fraPrintMain);
  }
  void ShowPage(QWidget* page) {
    QTabWidget* tabs = fraPrintMain->PageControl1;
    QTabBar* bar = tabs->tabBar();
    const int tab = tabs->indexOf(page);
    ASSERT_TRUE(tabs->isTabVisible(tab));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    walk::Settle(50);
  }
};

std::string Listed(vcl::TListView* list) {
  std::string listed;
  for (int i = 0; i < list->ItemCount(); ++i) listed += list->Caption(i) + "; ";
  return listed;
}

TEST_F(PrintCentreWalk, TheLogAndSheetSearchesShowWhatTheyFindWhole) {
  OpenCentre();
  ASSERT_FALSE(HasFatalFailure());
  ShowPage(fraPrintMain->tsNaplo);
  walk::TypeInto(fraPrintMain->meNaploszam, "B");
  walk::Settle(2300);
  EXPECT_GT(fraPrintMain->lvNaplok->ItemCount(), 0);
  walk::TypeInto(fraPrintMain->meIglapszam, "B");
  walk::Settle(2300);
  EXPECT_GT(fraPrintMain->lvIglapok->ItemCount(), 0);
  walk::ExpectWhole(fraPrintMain, "aNyomtat tsNaplo");
}

TEST_F(PrintCentreWalk, TheVoucherSearchShowsTheDemoVouchersWhole) {
  OpenCentre();
  ASSERT_FALSE(HasFatalFailure());
  ShowPage(fraPrintMain->tsBizNaplo);
  walk::TypeInto(fraPrintMain->meBizNaploszam, "B");
  walk::Settle(2300);
  walk::TypeInto(fraPrintMain->meBizszam, "B D0001");
  walk::Settle(2300);
  // Every demo voucher, the cancelling one with the number it cancels.
  vcl::TListView* list = fraPrintMain->lvBizSzam;
  EXPECT_LE(10, list->ItemCount()) << Boxes() << Listed(list);
  const auto listedIn = [list](int column, const std::string& text) {
    for (int i = 0; i < list->ItemCount(); ++i)
      if (list->SubItem(i, column - 1) == text) return true;
    return false;
  };
  EXPECT_TRUE(listedIn(0, "B D0001T000100900/26")) << Listed(list);
  EXPECT_TRUE(listedIn(1, "B D0001T000100002/26")) << Listed(list);
  walk::ExpectWhole(fraPrintMain, "aNyomtat tsBizNaplo");
}

// "Igazolólap/Plakett": the proof-sheet pick list of "..." with the demo's petrol sheets listed,
// and the stock page with the demo's stock.
TEST_F(PrintCentreWalk, TheSheetPickListAndTheStockPageShowTheirArticlesWhole) {
  StartStation();
  ASSERT_FALSE(HasFatalFailure());
  Open("aIglap");
  ASSERT_NE(nullptr, fraIglap);
  walk::Dialogs dialogs;
  dialogs.Expect("frmIglapSearch", walk::TypeAndTake("eFilter", "B", "bbtnOk"));
  QTest::mouseClick(fraIglap->btnIglapSearch, Qt::LeftButton);
  ASSERT_TRUE(dialogs.Done()) << Boxes();
  Open("aKeszlet");
  walk::Settle(300);
  walk::ExpectWhole(dmShared->CurrentFrame(), "aKeszlet");
}

}  // namespace
