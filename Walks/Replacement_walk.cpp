// "Igazolólap pótlása" and "Plakett pótlása" as the README walks them, with ABC123 and DEF456: the
// vehicle found, the old sheet, work sheet and odometer typed, the log (proof-sheet page), a reason
// and the clerk chosen, the grid filled. The validity the page offers, the server's day, is refused;
// typed as the old sheet's, "Mentés-Nyomtatás" stores the certificate with its bill and measured
// rows and previews its printout.
#include <cstdio>
#include <set>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "PreviewCatcher.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "ReplacementPage.h"
#include "StationWalk.h"
#include "TdmShared.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "fra_IglapPotlas.h"
#include "fra_PlakettPotlas.h"

namespace {

struct ReplacementCase {
  const char* name;
  const char* action;
  const char* plate;
  const char* oldSheet;  // the digits of the old sheet: its letter stands in the field's mask
  const char* log;       // the proof-sheet page's log; none on the plaque page
};

void PrintTo(const ReplacementCase& c, std::ostream* os) { *os << c.name; }

class ReplacementWalk : public walk::StationWalk, public ::testing::WithParamInterface<ReplacementCase> {};

TEST_P(ReplacementWalk, TheOfferedValidityIsRefusedAndWithTheOldSheetsTypedTheCertificateIsStoredAndPreviewed) {
  const ReplacementCase& c = GetParam();
  StartStation();
  ASSERT_FALSE(HasFatalFailure());
  // The server's day when the page opened (a walk may run over midnight).
  TDateTime opened;
  dmShared->GetServerDateTime(opened);
  Open(c.action);
  TfraPotlasBase* page =
      c.log != nullptr ? static_cast<TfraPotlasBase*>(fraIglapPotlas) : static_cast<TfraPotlasBase*>(fraPlakettPotlas);
  ASSERT_NE(nullptr, page);
  ASSERT_TRUE(page->isVisible());
  const auto before = walk::CertificatePlates(Map());

  walk::Dialogs dialogs;
  dialogs.Expect("frmGepjarmuKereses", walk::TypeAndTake("eFilter", c.plate));
  ASSERT_TRUE(walk::Click(page, "Rendszám keresése"));
  ASSERT_TRUE(dialogs.Done()) << Boxes();
  ASSERT_EQ(c.plate, vcl::FromQt(page->lRendszam->text()).substr(0, 6)) << Boxes();
  walk::TypeInto(page->meRegIglSzam, c.oldSheet);
  walk::TypeInto(page->meMunkalapszam, "4711");
  walk::TypeInto(page->meKMOraallas, "123456");
  if (c.log != nullptr) {
    ASSERT_TRUE(walk::ChooseItem(page->cbNaplo, c.log)) << "the log is not offered";
    EXPECT_FALSE(page->cbIgazololapSzam->Text().empty()) << "no sheet chosen with the log";
  }
  ASSERT_GT(page->cbPotlasOka->ItemCount(), 0);
  page->cbPotlasOka->setFocus();
  QTest::keyClick(page->cbPotlasOka, Qt::Key_Down);
  dialogs.Expect("frmDolgozoKereses", walk::TakeAsOpened("frmDolgozoKereses"));
  QTest::mouseClick(page->bUgyintKeres, Qt::LeftButton);
  ASSERT_TRUE(dialogs.Done());
  EXPECT_FALSE(page->ebUgyintezo->Text().empty());
  vcl::TStringGrid* grid = page->sgTechnikaiAdatok;
  walk::FillGrid(grid);
  QTest::mouseClick(page->meKMOraallas, Qt::LeftButton);
  walk::Settle(50);
  walk::ExpectWhole(page, c.action);

  qeltest::PreviewCatcher catcher;
  // The server's day, as the page offers it, is no validity: the clerk is told and nothing is saved.
  TDateTime now;
  dmShared->GetServerDateTime(now);
  const int offered = TdmShared::DateToInt(page->dtErvenyesseg->Date());
  EXPECT_TRUE(offered == TdmShared::DateToInt(opened) || offered == TdmShared::DateToInt(now))
      << "not the server's day";
  vcl::MessageBoxService::Instance().Reset();
  ASSERT_TRUE(walk::Click(page, "Mentés-Nyomtatás"))
      << "the save is not offered\n"
      << Boxes() << walk::GridText(grid) << page->meRegIglSzam->Text() << " / " << page->meMunkalapszam->Text() << " / "
      << page->meKMOraallas->Text() << " / " << page->cbPotlasOka->Text() << " / " << page->ebUgyintezo->Text() << " / "
      << page->dtErvenyesseg->Text();
  walk::Settle(200);
  EXPECT_EQ("Hiba!: A megadott igazolólap érvényességi idő megegyezik vagy kisebb a mai dátumnál!\n", Boxes());
  EXPECT_TRUE(catcher.shown.empty()) << "printed with the offered validity";
  EXPECT_EQ(before, walk::CertificatePlates(Map()));
  // The old sheet's validity, typed as the clerk reads it off the sheet: two years on.
  int until = TdmShared::DateToInt(now) + 20000;
  if (until % 10000 == 229) --until;
  char validity[16];
  std::snprintf(validity, sizeof validity, "%04d.%02d.%02d", until / 10000, until / 100 % 100, until % 100);
  walk::TypeInto(page->dtErvenyesseg->Edit(), std::to_string(until));
  QTest::mouseClick(page->meKMOraallas, Qt::LeftButton);
  walk::Settle(50);
  EXPECT_EQ(validity, page->dtErvenyesseg->Text());
  vcl::MessageBoxService::Instance().Reset();
  ASSERT_TRUE(walk::Click(page, "Mentés-Nyomtatás")) << "the save is not offered\n" << Boxes();
  walk::Settle(300);
  EXPECT_EQ("", Boxes());
  for (const auto& info : catcher.infos) ADD_FAILURE() << info.caption << ": " << info.heading << ": " << info.text;

  // The proof-sheet page fills the sheet's prepared certificate, the plaque page makes a new one.
  std::string issued;
  for (const auto& [id, plate] : walk::CertificatePlates(Map()))
    if (plate == c.plate && (before.count(id) == 0 || before.at(id) != plate)) issued = id;
  ASSERT_FALSE(issued.empty()) << "no certificate of " << c.plate << " was stored";
  EXPECT_EQ(1u, walk::Rows(Map(), "NOXKNAPLO", "SZAMLAF_TAN", "TAN_ID", issued, {"SZF_ID"}).size()) << "not billed";
  EXPECT_FALSE(walk::Rows(Map(), "NOXKNAPLO", "MERESI_EREDMENY", "TAN_ID", issued, {"MTIP_ID"}).empty())
      << "no measurement record";
  ASSERT_FALSE(catcher.shown.empty()) << "no printout";
  walk::ExpectWhole(catcher.shown, c.action);
  const std::string pdf = walk::PdfText(catcher.shown[0], ovra.Path("potlas.pdf"));
  EXPECT_NE(std::string::npos, pdf.find(c.plate)) << pdf;
}

const ReplacementCase kReplacements[] = {
    {"SheetPetrol", "aIglapPotlas", "ABC123", "000000001", "B0501231000126"},
    {"SheetDiesel", "aIglapPotlas", "DEF456", "000000001", "D0501231000126"},
    {"PlaquePetrol", "aPalkettPotlas", "ABC123", "000000001", nullptr},
    {"PlaqueDiesel", "aPalkettPotlas", "DEF456", "000000001", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Pages, ReplacementWalk, ::testing::ValuesIn(kReplacements),
                         [](const ::testing::TestParamInfo<ReplacementCase>& info) { return info.param.name; });

}  // namespace
