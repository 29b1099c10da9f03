// "Csak mérés" as the README walks it: ABC123 found, the clerk and the issuer picked with "...",
// the work sheet and odometer typed, the grid completed, each visual check evaluated with a double
// click; "Mentés-Nyomtatás" files the certificate under the replacement log with its measured rows,
// without sheet or bill, and previews its printout.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "PreviewCatcher.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "StationWalk.h"
#include "TdmShared.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "fra_CsakMeres.h"

namespace {

class MeasurementOnlyWalk : public walk::StationWalk {};

TEST_F(MeasurementOnlyWalk, ABC123IsFiledUnderTheReplacementLogWithoutSheetOrBillAndPrinted) {
  StartStation();
  ASSERT_FALSE(HasFatalFailure());
  Open("aKiadNelkuliMentes");
  ASSERT_NE(nullptr, fraCsakMeres);
  const auto before = walk::CertificatePlates(Map());
  walk::Dialogs dialogs;
  dialogs.Expect("frmGepjarmuKereses", walk::TypeAndTake("eFilter", "ABC123"));
  ASSERT_TRUE(walk::Click(fraCsakMeres, "Rendszám keresése"));
  ASSERT_TRUE(dialogs.Done()) << Boxes();
  ASSERT_EQ("ABC123", vcl::FromQt(fraCsakMeres->lRendszam->text()).substr(0, 6)) << Boxes();
  for (QPushButton* pick : {fraCsakMeres->BitBtn1, fraCsakMeres->BitBtn2}) {
    dialogs.Expect("frmDolgozoKereses", walk::TakeAsOpened("frmDolgozoKereses"));
    QTest::mouseClick(pick, Qt::LeftButton);
    ASSERT_TRUE(dialogs.Done());
  }
  walk::TypeInto(fraCsakMeres->meMunkalapszam, "4711");
  walk::TypeInto(fraCsakMeres->meKMOraallas, "123456");
  // The model's factory limits stand in the grid; the clerk types what is missing.
  vcl::TStringGrid* grid = fraCsakMeres->sgTechnikaiAdatok;
  walk::FillGrid(grid);
  // Each visual check: a double click evaluates it.
  vcl::TListView* checks = fraCsakMeres->lvSzemrevetelezes;
  ASSERT_GT(checks->ItemCount(), 0);
  for (int i = 0; i < checks->ItemCount(); ++i) {
    checks->scrollTo(checks->model()->index(i, 0));
    QTest::mouseDClick(checks->viewport(), Qt::LeftButton, {}, checks->ItemRect(i).center());
  }
  walk::Settle(50);
  walk::ExpectWhole(fraCsakMeres, "aKiadNelkuliMentes");

  qeltest::PreviewCatcher catcher;
  vcl::MessageBoxService::Instance().Reset();
  ASSERT_TRUE(walk::Click(fraCsakMeres, "Mentés-Nyomtatás"))
      << "the save is not offered\n"
      << Boxes() << walk::GridText(grid) << vcl::FromQt(fraCsakMeres->laErv->text());
  walk::Settle(300);
  EXPECT_EQ("", Boxes());
  for (const auto& info : catcher.infos) ADD_FAILURE() << info.caption << ": " << info.heading << ": " << info.text;

  std::string filed;
  for (const auto& [id, plate] : walk::CertificatePlates(Map()))
    if (before.count(id) == 0 && plate == "ABC123") filed = id;
  ASSERT_FALSE(filed.empty()) << "no certificate of ABC123 was filed";
  EXPECT_TRUE(walk::Rows(Map(), "NOXKNAPLO", "SZAMLAF_TAN", "TAN_ID", filed, {"SZF_ID"}).empty()) << "billed";
  EXPECT_FALSE(walk::Rows(Map(), "NOXKNAPLO", "MERESI_EREDMENY", "TAN_ID", filed, {"MTIP_ID"}).empty())
      << "no measured rows";
  ASSERT_FALSE(catcher.shown.empty()) << "no printout";
  walk::ExpectWhole(catcher.shown, "aKiadNelkuliMentes");
  const std::string pdf = walk::PdfText(catcher.shown[0], ovra.Path("csakmeres.pdf"));
  EXPECT_NE(std::string::npos, pdf.find("ABC123")) << pdf;
}

}  // namespace
