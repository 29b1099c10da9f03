// The list readers without a widget, and frame 0 on the demo station: every list the frame
// offers filled from the demo seed files (a picture of it when MUSZERTAN_SCREENSHOT names a file).
#include <gtest/gtest.h>

#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameZeroOnHost.h"
#include "KindStation.h"
#include "FrameZeroHere.h"
#include "SeededStation.h"
#include "MuszerTanLists.h"
#include "Ormidex/KvqExports.h"
#include "Ormidex/KvqFrames.h"
#include "Ormidex/KvqGlobals.h"
#include "OrmidexTestHost.h"
#include "RunTool.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "frm_MuszerTan.h"

namespace {

using ormidextest::OrmidexTestHost;

// Tests the lists at two levels: the readers called directly on a station seeded with two list
// files, and the frame's filled boxes on the full demo station. The direct test needs only a
// connection and an opened map. The frame test opens the frame through the exports, makes the
// header choices one after another and closes the frame before the connection.
class ListStation : public kindtest::KindStation {
public:
  ListStation()
      : KindStation(true, {DEMO_SEED_DIR "/NOXKMUSZER.lists.demo.seed", DEMO_SEED_DIR "/NOXKALAP.lists.demo.seed"}) {}
};

TEST(MuszerTanLists, AMissingTableGivesItsCodeAndAnEmptyList) {
  ListStation station;
  DbDescMap map;
  map.SetConnection(station.connection);
  ASSERT_TRUE(map.OpenAllTablespaces());
  // The list starts with a stale entry, so finding it empty after the failed read proves that the
  // reader clears it and does not merely leave it alone.
  muszertan::ModeList rows{{7, {"x", "y", "z"}}};
  EXPECT_NE(0, muszertan::ReadModeTable(*map.GetDescriptor("NOXKMUSZER"), "NINCS_ILYEN", "NI", rows));
  EXPECT_TRUE(rows.empty());
  ASSERT_EQ(0, muszertan::ReadModeTable(*map.GetDescriptor("NOXKMUSZER"), "ALAPELOGYUJTAS_FHP", "A_FHP", rows));
  ASSERT_EQ(3u, rows.size());
  // The key is not the id's number: key 2 holds the id that ends in 3.
  EXPECT_EQ("00000000000000000000003", rows.at(2).id);
  EXPECT_EQ("X", rows.at(2).code);
  std::vector<muszertan::DataSourceItem> sources;
  muszertan::ReadDataSources(map, sources);
  ASSERT_EQ(2u, sources.size());
  EXPECT_EQ("AUTODATA", sources[0].source);
  EXPECT_EQ("01", sources[0].version);
}

using qeltest::DemoStation;

TEST(MuszerTanDemo, ShowsEveryListOfTheDemoStation) {
  kvq::ResetState();
  OrmidexTestHost<DemoStation> host;
  ASSERT_TRUE(ormidextest::RunFrameZeroHere(host.connection));
  TfrmMuszerTan* f = ormidextest::OpenFrameZero(host);
  ASSERT_NE(nullptr, f);
  host.parent->resize(900, 760);
  host.parent->show();
  // The demo's petrol car in class 4, as the vehicle loader would offer its kinds.
  ASSERT_EQ(0, f->FillCertificateKinds(f->cbTanFajta, "00000000000000000000001", "00000000000000000000004"));
  for (vcl::TComboBox* combo : {f->cbTanAdo, f->cbTanFajta, f->cbDbAzon, f->cbSzubjEredmeny, f->cbVakuum, f->cbFHP,
                                f->cbA4LambdaSzonda, f->cbB1FustolesBes, f->cbB1SpecFord})
    EXPECT_GT(combo->ItemCount(), 1) << vcl::FromQt(combo->objectName());
  auto choose = [](vcl::TComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  };
  choose(f->cbTanAdo, 0);
  // The match is on the start of the item's text. If nothing matches, the first item is taken and
  // the checks of the kind's id below decide whether it was the right one.
  const int a1 = f->cbTanFajta->findText(vcl::ToQt("A1"), Qt::MatchStartsWith);
  choose(f->cbTanFajta, a1 >= 0 ? a1 : 0);
  EXPECT_EQ("00000000000000000000001", f->FTafId);
  EXPECT_EQ("00000000000000000000001", f->GetMuszMap()->GetTanusitvanyTipus());
  QTest::keyClicks(f->meGjKmSzamlalo, "123456");
  choose(f->cbDbAzon, 0);
  choose(f->cbVakuum, 0);
  choose(f->cbFHP, 0);
  // By now issuer, kind, odometer and data source are all given, which is all that kind A1 needs
  // for a complete header.
  EXPECT_TRUE(f->PageControl1->isTabVisible(1));
  EXPECT_FALSE(f->qelsgAlap->isHidden());
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
  if (const char* path = std::getenv("MUSZERTAN_SCREENSHOT")) {
    f->grab().save(QString::fromLocal8Bit(path));
    // The measuring page as the subjective result opens it.
    f->PageControl1->setTabVisible(2, true);
    f->PageControl1->setCurrentIndex(2);
    // Lets the pending layout and paint events run, so that the picture shows the page just
    // opened.
    QApplication::processEvents();
    // The second picture gets its own name: "a.png" becomes "a-muszer.png".
    f->grab().save(QString::fromLocal8Bit(path).replace(".png", "-muszer.png"));
  }
  // No certificate left under way, so closing the frame asks nothing.
  f->GetMuszMap()->Clear();
  EXPECT_EQ(KVQ_OK, KVQ_DeInit()) << KVQ_GetErrorText();
  KVQ_CloseConnection();
  kvq::ResetState();
}

}  // namespace
