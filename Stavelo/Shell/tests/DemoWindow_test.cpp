// The station program in process on a fresh demo folder: the first start, the real login dialog
// answered with keys, the schema version written, the main window with its caption, title and
// headers, and the master-data pages on their first records, and the rights editor on the demo menu. Pictures of the
// window and the pages go to the build folder.
#include <gtest/gtest.h>

#include <cstring>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "AppRightEditor/fra_AppRights.h"
#include "DbHandler/SchemaVersion.h"
#include "DbSchema/NOXKALAP.h"
#include "DemoFolder.h"
#include "Dm_iglap.h"
#include "Dm_tanusitvanykiadas.h"
#include "ModuleTable.h"
#include "ShellStation.h"
#include "StaveloEntry.h"
#include "TdmShared.h"
#include "TfrCegadatok.h"
#include "TfrDolgozo.h"
#include "TfrGepjarmu.h"
#include "TfrUgyfel.h"
#include "TfraPrintMain.h"
#include "TfrmStaveloM.h"
#include "dm_IglapPotlas.h"
#include "dm_PlakettPotlas.h"
#include "fra_IglapPotlas.h"
#include "dm_CsakMeres.h"
#include "fra_CsakMeres.h"
#include "fra_PlakettPotlas.h"
#include "Vcl/Actions.h"
#include "Vcl/MessageBox.h"
#include "Vcl/OutlookBar.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/Text.h"

using demotest::DemoFolder;
using demotest::kPassword;

namespace {

void Picture(QWidget* widget, const char* name) {
  widget->grab().save(QString::fromUtf8(TEST_OUTPUT_DIR) + "/" + name + ".png");
}

std::string Text(QWidget* page, const char* edit) {
  auto* e = page ? page->findChild<QLineEdit*>(edit) : nullptr;
  return e ? vcl::FromQt(e->text()) : std::string("(no ") + edit + ")";
}

TEST(DemoWindow, TheFirstStartLogsInWithKeysAndShowsTheMainWindowAndTheMasterDataPages) {
  vcl::MessageBoxService::Instance().Reset();
  DemoFolder demo;
  // The administrator holds right 91: the measurement sender binds the exchange library, which
  // lies beside the program when installed and in the build tree here.
  demo.Env().Set("STAVELO_XMLEXCHANGE_LIBRARY", XMLEXCHANGE_TEST_LIBRARY);
  ASSERT_EQ(FirstStart::Outcome::Created, demo.Start());
  StaveloEntry entry;
  const int typed = shelltest::StartLoggedIn(entry, "admin", kPassword);
  TfrmStaveloM* main = entry.MainWindow();
  ASSERT_NE(nullptr, main);
  EXPECT_EQ(1, typed);
  ASSERT_FALSE(main->Terminated());
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
  main->showMaximized();
  QApplication::processEvents();

  // The start-up wrote the schema version the demo seed leaves out.
  dbs::noxkalap::INFORMATION row{};
  std::strcpy(row.INF_ID, "00000000000000000000001");
  ASSERT_EQ(0, dmShared->GetDbHandler()->FindRec(21, row, dbs::noxkalap::INFORMATION::kRecNo, 41000));
  char digits[4] = {};
  ASSERT_EQ(0, DecodeSchemaVersion(row.INF_DATA, digits, 3));
  EXPECT_STREQ("018", digits);

  EXPECT_EQ("Környezetvédelmi nyilvántartás - 18.5.0.7", vcl::FromQt(main->windowTitle()));
  EXPECT_EQ(" Igazolólap és plakett kiadás", vcl::FromQt(main->pTitle->text()));
  for (vcl::TmxOutlookHeader* header : {main->hdKiadas, main->hdTorzsadat, main->hdNaplokezeles, main->hdStatisztika})
    EXPECT_TRUE(header->Visible()) << header->Caption();
  Picture(main, "demo-main");

  ASSERT_TRUE(dmShared->Action("aDolgozo")->Execute());
  QApplication::processEvents();
  EXPECT_EQ(" Dolgozók adatai", vcl::FromQt(main->pTitle->text()));
  EXPECT_EQ("Kovács Anna", Text(frDolgozo, "ed_Nev"));
  Picture(main, "demo-dolgozok");

  ASSERT_TRUE(dmShared->Action("aUgyfel")->Execute());
  QApplication::processEvents();
  EXPECT_EQ(" Ügyfelek adatai", vcl::FromQt(main->pTitle->text()));
  EXPECT_EQ("Fehér Ilona", Text(frUgyfel, "eName"));
  Picture(main, "demo-ugyfelek");

  ASSERT_TRUE(dmShared->Action("aGepjarmu")->Execute());
  QApplication::processEvents();
  EXPECT_EQ(" Gépjármű adatok", vcl::FromQt(main->pTitle->text()));
  ASSERT_NE(nullptr, frGepjarmu);
  // The plate's mask has room for seven characters; the unfilled one reads as a blank.
  EXPECT_EQ("ABC123 ", frGepjarmu->meRendszam->Text());
  EXPECT_EQ("Fekete Zoltán", Text(frGepjarmu, "eTulaj"));
  Picture(main, "demo-gepjarmu");

  ASSERT_TRUE(dmShared->Action("aCegadatok")->Execute());
  QApplication::processEvents();
  EXPECT_EQ(" Cégadatok", vcl::FromQt(main->pTitle->text()));
  EXPECT_EQ("Próba Vizsgálóállomás", Text(frCegadatok, "eNev"));
  Picture(main, "demo-cegadatok");

  ASSERT_TRUE(dmShared->Action("aNyomtat")->Execute());
  QApplication::processEvents();
  EXPECT_EQ(" Nyomtatások", vcl::FromQt(main->pTitle->text()));
  ASSERT_NE(nullptr, fraPrintMain);
  EXPECT_TRUE(fraPrintMain->isVisible());
  // Billing's receipt print stands in its row: the voucher page is offered.
  EXPECT_TRUE(fraPrintMain->PageControl1->isTabVisible(2));
  EXPECT_TRUE(fraPrintMain->Module()->aPrintBiz->Visible());
  Picture(main, "demo-nyomtatasok");

  // The marking page records invoices and prints their receipts.
  ASSERT_NE(nullptr, dmIglap);
  EXPECT_TRUE(dmIglap->Services().HasBilling());
  EXPECT_TRUE(dmIglap->Services().PrintById);
  // The issuing page offers its save: the certificate print, billing and the receipt are bound.
  ASSERT_NE(nullptr, dmTanusitvanyKiadas);
  EXPECT_TRUE(dmTanusitvanyKiadas->Services().CanSave());
  EXPECT_TRUE(dmTanusitvanyKiadas->Services().PrintForCertificate);
  EXPECT_TRUE(dmTanusitvanyKiadas->aNyomtat->Visible());

  // Both replacement pages open with their save offered; the plaque page has its replacement log.
  ASSERT_TRUE(dmShared->Action("aIglapPotlas")->Execute());
  QApplication::processEvents();
  EXPECT_EQ(" Igazolólap pótlása", vcl::FromQt(main->pTitle->text()));
  ASSERT_NE(nullptr, fraIglapPotlas);
  EXPECT_TRUE(fraIglapPotlas->isVisible());
  EXPECT_TRUE(dmIglapPotlas->aNyomtat->Visible());
  Picture(main, "demo-iglappotlas");
  ASSERT_TRUE(dmShared->Action("aPalkettPotlas")->Execute());
  QApplication::processEvents();
  EXPECT_EQ(" Plakett pótlása", vcl::FromQt(main->pTitle->text()));
  ASSERT_NE(nullptr, fraPlakettPotlas);
  EXPECT_TRUE(fraPlakettPotlas->isVisible());
  EXPECT_TRUE(dmPlakettPotlas->aNyomtat->Visible());
  EXPECT_FALSE(fraPlakettPotlas->ebPotlasiNaploszam->Text().empty());
  Picture(main, "demo-plakettpotlas");
  // The measurement-only page opens empty with its save offered (the certificate print is bound).
  ASSERT_TRUE(dmShared->Action("aKiadNelkuliMentes")->Visible());
  ASSERT_TRUE(dmShared->Action("aKiadNelkuliMentes")->Execute());
  QApplication::processEvents();
  EXPECT_EQ(" Csak mérés", vcl::FromQt(main->pTitle->text()));
  ASSERT_NE(nullptr, fraCsakMeres);
  EXPECT_TRUE(fraCsakMeres->isVisible());
  EXPECT_TRUE(dmCsakMeres->aNyomtat->Visible());
  EXPECT_FALSE(dmCsakMeres->aNyomtat->Enabled());
  EXPECT_EQ(3, fraCsakMeres->cbFelulvizsgalatMinositese->ItemCount());
  Picture(main, "demo-csakmeres");

  // The rights editor shows the station's menu and the administrator's accounts and roles.
  ASSERT_TRUE(dmShared->Action("aJogosultsag")->Visible());
  ASSERT_TRUE(dmShared->Action("aJogosultsag")->Execute());
  QApplication::processEvents();
  EXPECT_EQ(" Felhasználói jogok beállítása", vcl::FromQt(main->pTitle->text()));
  auto* rights = qobject_cast<TfraAppRights*>(ModuleTable::Instance().Row("TfraAppRights").instance.data());
  ASSERT_NE(nullptr, rights);
  EXPECT_TRUE(rights->isVisible());
  EXPECT_EQ("ADMIN", rights->cbNev->Text());
  std::vector<std::string> headers;
  for (int i = 0; i < 4 && i < rights->tvItems->topLevelItemCount(); ++i)
    headers.push_back(vcl::FromQt(rights->tvItems->topLevelItem(i)->text(0)));
  EXPECT_EQ((std::vector<std::string>{"Kiadás", "Törzsadatok", "Naplókezelés", "Statisztika"}), headers);
  QTreeWidgetItem* gates = rights->NodeOf(72);
  ASSERT_NE(nullptr, gates);
  EXPECT_EQ(9, gates->childCount());
  EXPECT_EQ(AppRightsEditor::ThroughRole, gates->data(0, TAppRightsTree::kStateRole).toInt());
  for (vcl::TAction* a : {rights->aNewUser, rights->aNewRole, rights->aSave, rights->aGrant, rights->aGrantRole})
    EXPECT_TRUE(a->Visible()) << a->Name();
  ASSERT_NE(nullptr, rights->RoleItemOf(900));
  EXPECT_EQ(Qt::Checked, rights->RoleItemOf(900)->checkState());
  Picture(main, "demo-jogosultsag");

  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
  entry.Finish();
  ModuleTable::Instance().ClearAll();
  // What the run made beside the database (journal, locks) is private too.
  for (const auto& [path, content] : demo.Files()) EXPECT_TRUE(qeltest::IsPrivateFile(path)) << path;
}

}  // namespace
