// The EDI walks of the README: the installation road on a station made without partner rows
// ("Kérelem generálása", the authority's tool answering with the shipped example card, "Válaszüzenet
// beolvasása"), a refused reply showing its report, and the log settlement written to a disk folder
// and read back with "Betöltés".
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include "PreviewCatcher.h"
#include "RunTool.h"
#include "StationWalk.h"
#include "TdmShared.h"
#include "TfrmStaveloM.h"
#include "Fra_elszamolas.h"
#include "Vcl/ListView.h"
#include <QToolButton>
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "Win/CodePage.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> DatFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".dat") names.push_back(e.path().string());
  return names;
}

// A dialog's button pressed as the clerk presses it.
std::function<void(QWidget*)> Press(const char* button) {
  return [button](QWidget* dialog) {
    walk::Settle(50);
    if (auto* b = dialog->findChild<QAbstractButton*>(button)) QTest::mouseClick(b, Qt::LeftButton);
  };
}

class InstallationWalk : public walk::StationWalk {
protected:
  // The program started on the station: the installation dialog answered with `button`, the medium
  // chooser with the disk folder. Whether the main window went on.
  bool StartThrough(const char* button) {
    walk::Dialogs dialogs;
    dialogs.Expect("frmSetupMsg", Press(button));
    dialogs.Expect("frmAskEdi", Press("btnFloppy"));
    dialogs.CloseTheRest();
    LogIn();
    if (HasFatalFailure()) return false;
    EXPECT_TRUE(dialogs.Done()) << ::testing::PrintToString(dialogs.pending());
    return !main->Terminated() && !main->ClosePosted();
  }
  // The request the first start's station wrote, answered by the authority's tool with `card`.
  std::string Reply(const std::string& card) {
    const std::vector<std::string> requests = DatFiles(demo.DataDir() + "/edi/lemez-ki");
    EXPECT_EQ(1u, requests.size());
    if (requests.empty()) return "no request";
    std::string out;
    const int code = qeltest::RunCapturing(
        HALCOR_PEER_TOOL, {"reply", requests[0], "--card", card, "--out", demo.DataDir() + "/edi/lemez-be"}, out);
    return code == 0 ? "" : out;
  }
};

TEST_F(InstallationWalk, TheRequestAnsweredWithTheExampleCardStartsTheStation) {
  demo.Env().Set("STAVELO_DEMO_WITHOUT_PARTNERS", "1");
  MakeStation();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(StartThrough("btnGen")) << "the station stops after its request";
  EXPECT_NE(std::string::npos, Boxes().find("Kérelem generálása sikeresen megtörtént.")) << Boxes();
  ASSERT_EQ("", Reply(EXAMPLE_CARD));

  vcl::MessageBoxService::Instance().Reset();
  qeltest::PreviewCatcher catcher;
  EXPECT_TRUE(StartThrough("btnValasz")) << Boxes();
  EXPECT_NE(std::string::npos, Boxes().find("Válaszüzenet feldolgozása sikeresen megtörtént.")) << Boxes();
  EXPECT_TRUE(DatFiles(demo.DataDir() + "/edi/lemez-be").empty()) << "the reply was read";
}

TEST_F(InstallationWalk, AReplyOfAnotherCountyIsRefusedAndItsReportShows) {
  demo.Env().Set("STAVELO_DEMO_WITHOUT_PARTNERS", "1");
  MakeStation();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(StartThrough("btnGen"));
  std::ifstream in(EXAMPLE_CARD);
  std::string card(std::istreambuf_iterator<char>(in), {});
  const size_t county = card.find("MEGYEKOD=");
  ASSERT_NE(std::string::npos, county);
  card = card.substr(0, county) + "MEGYEKOD=06\n";
  const std::string path = ovra.Path("card.txt");
  std::ofstream(path) << card;
  ASSERT_EQ("", Reply(path));

  vcl::MessageBoxService::Instance().Reset();
  qeltest::PreviewCatcher catcher;
  EXPECT_FALSE(StartThrough("btnValasz"));
  EXPECT_NE(std::string::npos, Boxes().find("részletek a jelentésben")) << Boxes();
  ASSERT_EQ(1u, catcher.shown.size()) << "the report the box names does not open";
  walk::ExpectWhole(catcher.shown, "frmSetupMsg");
  const std::string report = walk::PdfText(catcher.shown[0], ovra.Path("report.pdf"));
  EXPECT_NE(std::string::npos, report.find("Ismeretlen megyekód: 06")) << report;
}

class SettlementWalk : public walk::StationWalk {};

// "Elszámolás": every open log chosen and settled; the chooser's "Lemezre" takes the message to
// the disk folder, where the authority's tool reads it. "Betöltés" on the empty in-folder says so.
TEST_F(SettlementWalk, TheSettlementGoesToTheDiskFolderAndBetoltesSaysWhenThereIsNothingToRead) {
  StartStation();
  ASSERT_FALSE(HasFatalFailure());
  Open("aElszamolas");
  ASSERT_NE(nullptr, fraElszamolas);
  ASSERT_TRUE(walk::ChooseItem(fraElszamolas->cbFilter, TfraElszamolas::kFilterAll));
  walk::Settle(100);
  ASSERT_GT(fraElszamolas->lvNaploList->ItemCount(), 0) << "no log to settle";
  // Every log chosen, a click and Ctrl-clicks as the clerk picks them.
  vcl::TListView* logs = fraElszamolas->lvNaploList;
  for (int i = 0; i < logs->ItemCount(); ++i)
    QTest::mouseClick(logs->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                      logs->ItemRect(i).center());
  ASSERT_GT(logs->SelectedCount(), 0);
  walk::ExpectWhole(fraElszamolas, "aElszamolas");
  walk::Dialogs dialogs;
  // The question naming the logs, "Igen"; the medium, "Lemezre"; the settled log's printout.
  dialogs.Expect("frmInfoWin", Press("bbYes"));
  dialogs.Expect("frmAskEdi", Press("btnFloppy"));
  dialogs.Expect("frmQelPreview", [](QWidget* preview) {
    if (const report::Document* doc = static_cast<TfrmQelPreview*>(preview)->QRPreview->GetDocument())
      walk::ExpectWhole({*doc}, "aElszamolas");
    static_cast<QDialog*>(preview)->reject();
  });
  ASSERT_TRUE(fraElszamolas->tbElszamolas->isEnabled()) << "the settlement is not offered";
  QTest::mouseClick(fraElszamolas->tbElszamolas, Qt::LeftButton);
  ASSERT_TRUE(dialogs.Done()) << Boxes();
  walk::Settle(200);
  const std::vector<std::string> sent = DatFiles(demo.DataDir() + "/edi/lemez-ki");
  ASSERT_EQ(1u, sent.size()) << Boxes();
  EXPECT_TRUE(DatFiles(demo.DataDir() + "/edi/out").empty()) << "the message stayed in the out folder";
  std::string shown;
  EXPECT_EQ(0, qeltest::RunCapturing(HALCOR_PEER_TOOL, {"show", sent[0]}, shown)) << shown;

  vcl::MessageBoxService::Instance().Reset();
  dialogs.Expect("frmAskEdi", Press("btnFloppy"));
  Open("aBetoltes");
  ASSERT_TRUE(dialogs.Done());
  walk::Settle(100);
  EXPECT_NE(std::string::npos, Boxes().find("A kiválasztott mappában nincs beolvasható üzenet")) << Boxes();
}

}  // namespace
