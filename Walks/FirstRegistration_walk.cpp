// "Első forg. helyezés" with GHI789 as the README walks it: the vehicle found in the search
// dialog, the clerk and the issuer picked with "...", the work sheet and odometer typed, the grid
// completed; "Mentés-Nyomtatás" stores the certificate with its sheet, plaque, bill and measured
// rows and previews the printout; "Nyomtatások" prints it again.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "PreviewCatcher.h"
#include "QelCliStl/DbDescMap.h"
#include "StationWalk.h"
#include "TdmShared.h"
#include "TfraPrintMain.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "Win/CodePage.h"
#include "dm_ElsoForg.h"
#include "fra_ElsoForg.h"

namespace {

// The demo's open petrol log.
constexpr const char* kPetrolLog = "00000000000000000000702";

class FirstRegistrationWalk : public walk::StationWalk {
protected:
  // The README's walk up to the filled page, ready for "Mentés-Nyomtatás".
  void FillPage() {
    StartStation();
    ASSERT_FALSE(HasFatalFailure());
    Open("aElsoForg");
    ASSERT_NE(nullptr, fraElsoForg);
    ASSERT_TRUE(fraElsoForg->isVisible());
    walk::Dialogs dialogs;
    dialogs.Expect("frmGepjarmuKereses", walk::TypeAndTake("eFilter", "GHI789"));
    ASSERT_TRUE(walk::Click(fraElsoForg, "Rendszám keresése")) << "the plate search is not offered";
    ASSERT_TRUE(dialogs.Done()) << Boxes();
    ASSERT_EQ("GHI789", vcl::FromQt(fraElsoForg->lRendszam->text()).substr(0, 6)) << Boxes();
    // The open petrol log, which brings its first free sheet.
    ASSERT_TRUE(walk::ChooseItem(fraElsoForg->cbNaplo, "B0501231000126")) << "the log is not offered";
    EXPECT_FALSE(fraElsoForg->cbIgazololapSzam->Text().empty()) << "no sheet chosen with the log";
    for (QPushButton* pick : {fraElsoForg->BitBtn1, fraElsoForg->BitBtn2}) {
      dialogs.Expect("frmDolgozoKereses", walk::TakeAsOpened("frmDolgozoKereses"));
      QTest::mouseClick(pick, Qt::LeftButton);
      ASSERT_TRUE(dialogs.Done());
    }
    EXPECT_FALSE(fraElsoForg->ebUgyintezo->Text().empty());
    EXPECT_FALSE(fraElsoForg->ebFelulvizsgalatVegzo->Text().empty());
    walk::TypeInto(fraElsoForg->meMunkalapszam, "4711");
    walk::TypeInto(fraElsoForg->meKMOraallas, "12");
    // The grid: the rows the catalogue left empty are completed as the clerk reads them.
    vcl::TStringGrid* grid = fraElsoForg->sgTechnikaiAdatok;
    for (int row = 1; row < grid->RowCount(); ++row) {
      if (!grid->Cells(1, row).empty()) continue;
      const std::string name = grid->Cells(0, row);
      const auto typed = kTyped.find(name);
      ASSERT_NE(kTyped.end(), typed) << "no value for \"" << name << "\"";
      walk::TypeCell(grid, 1, row, typed->second);
      EXPECT_NE("", grid->Cells(1, row)) << name << " takes no typed value";
    }
    QTest::mouseClick(fraElsoForg->meKMOraallas, Qt::LeftButton);
    walk::Settle(50);
    walk::ExpectWhole(fraElsoForg, "aElsoForg");
  }

  // What a clerk types into an empty row, by the row's name.
  const std::map<std::string, std::string> kTyped = {
      {"Alapjárati fordulatszám", "750-850"},         {"CO alapjáraton", "0,3-0,5"},   {"HC alapjáraton", "900"},
      {"Emelt alapjárati fordulatszám", "2500-2800"}, {"CO emelt alapjáraton", "0,3"}, {"Lambda", "0,97-1,03"},
  };
};

TEST_F(FirstRegistrationWalk, GHI789IsSavedWithSheetPlaqueAndBillAndItsPrintoutIsPreviewed) {
  FillPage();
  ASSERT_FALSE(HasFatalFailure());
  qeltest::PreviewCatcher catcher;
  const std::string sheet = fraElsoForg->cbIgazololapSzam->Text();
  std::string grid;
  for (int r = 0; r < fraElsoForg->sgTechnikaiAdatok->RowCount(); ++r)
    grid += fraElsoForg->sgTechnikaiAdatok->Cells(0, r) + " = " + fraElsoForg->sgTechnikaiAdatok->Cells(1, r) + "\n";
  ASSERT_TRUE(walk::Click(fraElsoForg, "Mentés-Nyomtatás"))
      << "the save is not offered\n"
      << Boxes() << grid << fraElsoForg->meMunkalapszam->Text() << " / " << fraElsoForg->meKMOraallas->Text() << " / "
      << fraElsoForg->cbIgazololapSzam->Text() << " / " << fraElsoForg->ebUgyintezo->Text() << " / "
      << fraElsoForg->ebFelulvizsgalatVegzo->Text() << " / " << vcl::FromQt(fraElsoForg->laErv->text()) << " / "
      << fraElsoForg->cbPlakettSzin->Text();
  walk::Settle(300);
  EXPECT_EQ("", Boxes());

  // The log's certificate of GHI789: a first registration on the chosen sheet, billed, with its
  // measured rows and its plaque given out.
  std::string issued;
  for (const auto& row :
       walk::Rows(Map(), "NOXKNAPLO", "TANUSITVANY", "NAP_ID", kPetrolLog, {"TAN_ID", "TAN_RENDSZAM", "TAN_ELSOFORG"}))
    if (row.at("TAN_RENDSZAM") == "GHI789") {
      issued = row.at("TAN_ID");
      EXPECT_EQ(std::string(1, 1), row.at("TAN_ELSOFORG")) << "not a first registration";
    }
  ASSERT_FALSE(issued.empty()) << "no certificate of the log carries GHI789";
  EXPECT_EQ(1u, walk::Rows(Map(), "NOXKNAPLO", "SZAMLAF_TAN", "TAN_ID", issued, {"SZF_ID"}).size()) << "not billed";
  EXPECT_FALSE(walk::Rows(Map(), "NOXKNAPLO", "MERESI_EREDMENY", "TAN_ID", issued, {"MTIP_ID"}).empty())
      << "no measured rows";
  ASSERT_FALSE(catcher.shown.empty()) << "no printout";
  walk::ExpectWhole(catcher.shown, "aElsoForg");
  const std::string pdf = walk::PdfText(catcher.shown[0], ovra.Path("elsoforg.pdf"));
  for (const char* text : {"GHI789", "ELSŐ FORGALOMBA HELYEZÉSHEZ", "TÜNDÉR"})
    EXPECT_NE(std::string::npos, pdf.find(text)) << text << "\n" << pdf;
  EXPECT_NE(std::string::npos, pdf.find(sheet)) << sheet << "\n" << pdf;
}

// "Nyomtatások": the vehicle found by its plate, its certificate chosen in the list and printed
// again; the first registration previews its own printout.
TEST_F(FirstRegistrationWalk, NyomtatasokPrintsTheSavedFirstRegistrationAgain) {
  FillPage();
  ASSERT_FALSE(HasFatalFailure());
  const std::string sheet = fraElsoForg->cbIgazololapSzam->Text();
  {
    qeltest::PreviewCatcher saved;
    ASSERT_TRUE(walk::Click(fraElsoForg, "Mentés-Nyomtatás")) << Boxes();
    walk::Settle(300);
    ASSERT_FALSE(saved.shown.empty());
  }
  Open("aNyomtat");
  ASSERT_NE(nullptr, fraPrintMain);
  walk::Dialogs dialogs;
  dialogs.Expect("frmGepjarmuKereses", walk::TypeAndTake("eFilter", "GHI789"));
  QTest::mouseClick(fraPrintMain->tbSearchRegCar, Qt::LeftButton);
  ASSERT_TRUE(dialogs.Done()) << "the print centre's plate search is not offered\n" << Boxes();
  vcl::TListView* list = fraPrintMain->lvTanusitvanyok;
  int row = -1;
  for (int i = 0; i < list->ItemCount(); ++i)
    if (list->SubItem(i, 0) == sheet) row = i;
  ASSERT_GE(row, 0) << sheet << " is not listed";
  walk::ExpectWhole(fraPrintMain, "aNyomtat");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->ItemRect(row).center());
  qeltest::PreviewCatcher catcher;
  QTest::mouseClick(fraPrintMain->tbPrintTanCar, Qt::LeftButton);
  walk::Settle(200);
  EXPECT_EQ("", Boxes());
  ASSERT_EQ(1u, catcher.shown.size());
  walk::ExpectWhole(catcher.shown, "aNyomtat");
  const std::string pdf = walk::PdfText(catcher.shown[0], ovra.Path("reprint.pdf"));
  for (const std::string& text : {std::string("ELSŐ FORGALOMBA HELYEZÉSHEZ"), std::string("GHI789"), sheet})
    EXPECT_NE(std::string::npos, pdf.find(text)) << text << "\n" << pdf;
}

}  // namespace
