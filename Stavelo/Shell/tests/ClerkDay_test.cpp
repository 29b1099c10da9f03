// A clerk's day on the demo station at 1280 x 800, logged in through the real dialog: every action
// of the main window either opens its page or a window or tells something, none does nothing; no text
// of the pages, of the windows the actions open or of the report pages they preview is cut; and no
// window shows under the busy window. Pictures of the pages go to the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QListView>
#include <QTableView>
#include <QTabBar>
#include <QTimer>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include "AppRightEditor/fra_AppRights.h"
#include "CutReportTexts.h"
#include "CutTexts.h"
#include "DemoFolder.h"
#include "EdiLibrary.h"
#include "frm_AskEdi.h"
#include "ModuleTable.h"
#include "PrintPreview/Frm_qelpreview.h"
#include "QelCliStl/CliNotifier.h"
#include "Report/PreviewControl.h"
#include "ShellStation.h"
#include "StaveloEntry.h"
#include "TdmShared.h"
#include "TfrMain.h"
#include "TfrmStaveloM.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/Help.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"

using demotest::DemoFolder;
using demotest::kPassword;

namespace {

// Closes every modal window that opens while it lives and remembers its title.
class ModalCloser {
public:
  ModalCloser() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // A modal window, or any other dialog shown over the main window (a chooser with a loop of
      // its own).
      QWidget* shown = QApplication::activeModalWidget();
      QWidget* busy = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || qobject_cast<QDialog*>(w) == nullptr) continue;
        if (w->objectName() == "frmFoglalt")
          busy = w;
        else if (shown == nullptr || shown->objectName() == "frmFoglalt")
          shown = w;
      }
      if (shown == busy) shown = nullptr;
      // The busy window goes by itself when the work is done, and before any result shows.
      if (busy != nullptr && shown != nullptr)
        busyOver.push_back(vcl::FromQt(shown->windowTitle()) + " (" + shown->objectName().toStdString() + ")");
      if (shown == nullptr) return;
      const std::string title = vcl::FromQt(shown->windowTitle()) + " (" + shown->objectName().toStdString() + ")";
      closed.push_back(title);
      // What the window and, for a preview, its report pages show cut.
      for (const std::string& cut : qeltest::CutTexts(shown, title)) cuts.push_back(cut);
      if (auto* preview = qobject_cast<TfrmQelPreview*>(shown))
        if (const report::Document* doc = preview->QRPreview->GetDocument())
          for (const std::string& cut : qeltest::CutReportTexts(*doc, title)) cuts.push_back(cut);
      // The receive's medium chooser is answered with the disk folder, as a clerk does.
      if (auto* medium = dynamic_cast<TfrmAskEdi*>(shown); medium != nullptr && medium->btnFloppy->isEnabled()) {
        medium->btnFloppy->click();
        return;
      }
      shown->close();
    });
    timer_.start();
  }
  std::vector<std::string> closed;
  // The cut texts of the windows closed and of the report pages they previewed.
  std::vector<std::string> cuts;
  // The windows that showed with the busy window still over them.
  std::vector<std::string> busyOver;

private:
  QTimer timer_;
};

class ClerkDay : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    // The measurement sender and the exchange bind their libraries, which lie in the build tree here.
    demo.Env().Set("STAVELO_XMLEXCHANGE_LIBRARY", XMLEXCHANGE_TEST_LIBRARY);
    demo.Env().Set(edi::kLibraryVariable, EDI_TEST_LIBRARY);
    demo.Env().Set(TdmShared::kEdiLibraryVariable, EDI_TEST_LIBRARY);
    std::string error;
    ASSERT_TRUE(edi::BindLibrary(error)) << error;
    ASSERT_EQ(FirstStart::Outcome::Created, demo.Start());
    shelltest::StartLoggedIn(entry, "admin", kPassword);
    main = entry.MainWindow();
    ASSERT_NE(nullptr, main);
    ASSERT_FALSE(main->Terminated());
    main->setWindowState(Qt::WindowNoState);
    main->resize(1280, 800);
    main->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    SetCliNotifier(nullptr);
    entry.Finish();
    ModuleTable::Instance().ClearAll();
  }
  void Picture(const std::string& name) {
    main->grab().save(QString::fromUtf8(TEST_OUTPUT_DIR) + "/clerk-" + QString::fromStdString(name) + ".png");
  }

  DemoFolder demo;
  StaveloEntry entry;
  TfrmStaveloM* main = nullptr;
};

using qeltest::CutTexts;

// What one walk over every action of the main window found: actions that opened a page, actions
// that did nothing at all, and the cut texts of the pages opened.
struct Walk {
  std::vector<std::string> opened, idle, empty, cuts, boxes, busyOver;
};

// A page a clerk can do nothing on: no enabled field, list or button shows.
bool NothingToUse(QWidget* page) {
  for (QWidget* w : page->findChildren<QWidget*>())
    if (w->isVisible() && w->isEnabled() &&
        (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
         qobject_cast<QComboBox*>(w) || qobject_cast<QTabBar*>(w)))
      return false;
  return true;
}

// Runs each visible, enabled action as a clerk clicks it: it must open its page (the title changes
// and the page shows), open a window or say something in a box. The receive's medium chooser is
// answered with the disk folder, so the receive itself runs on the station's in-folder.
Walk WalkTheActions(TfrmStaveloM* main, const std::function<void(const std::string&)>& picture) {
  Walk walk;
  for (vcl::TAction* action : dmShared->mainActions->AllActions()) {
    const std::string name = action->Name();
    if (name == "FileExit1") continue;  // ends the program
    action->Update();
    if (!action->Visible() || !action->Enabled()) continue;
    SCOPED_TRACE(name);
    vcl::MessageBoxService::Instance().Reset();
    vcl::Application::Instance().ClearOpenedUrls();
    vcl::HelpSystem::Instance().ClearShown();
    const QWidget* before = dmShared->CurrentFrame();
    const QString title = main->pTitle->text();
    ModalCloser closer;
    action->Execute();
    QApplication::processEvents();
    const bool page = dmShared->CurrentFrame() != nullptr && dmShared->CurrentFrame()->isVisible() &&
                      (dmShared->CurrentFrame() != before || main->pTitle->text() != title);
    const bool said = !vcl::MessageBoxService::Instance().Records().empty() || !closer.closed.empty() ||
                      !vcl::Application::Instance().OpenedUrls().empty() ||
                      !vcl::HelpSystem::Instance().Shown().empty();
    if (!page && !said) walk.idle.push_back(name);
    for (const std::string& window : closer.busyOver) walk.busyOver.push_back(name + ": " + window);
    for (const std::string& cut : closer.cuts) walk.cuts.push_back(name + ": " + cut);
    for (const auto& box : vcl::MessageBoxService::Instance().Records()) walk.boxes.push_back(name + ": " + box.text);
    if (page) {
      walk.opened.push_back(name);
      // The headers show the station's picture and the clerk view is an empty placeholder, both by
      // design; any other page must offer something or say why it does not.
      const bool placeholder = std::string(action->Category()) == "OutlookHeader" ||
                               dynamic_cast<TfrUgyintezoNezet*>(dmShared->CurrentFrame()) != nullptr;
      if (!placeholder && NothingToUse(dmShared->CurrentFrame()) &&
          vcl::MessageBoxService::Instance().Records().empty())
        walk.empty.push_back(name);
      if (picture) picture(name);
      for (const std::string& cut : CutTexts(dmShared->CurrentFrame(), name)) walk.cuts.push_back(cut);
    }
  }
  return walk;
}

bool IsNothingToReceive(const std::string& box) {
  return box.rfind("aBetoltes: A kiválasztott mappában nincs beolvasható üzenet", 0) == 0;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// The administrator holds every right: no action is idle and no text of the pages' lists and grids
// is cut.
TEST_F(ClerkDay, EveryEnabledActionOfTheMainWindowDoesSomethingAndNoTextIsCut) {
  const Walk walk = WalkTheActions(main, [this](const std::string& name) { Picture(name); });
  EXPECT_TRUE(walk.idle.empty()) << ::testing::PrintToString(walk.idle);
  EXPECT_TRUE(walk.empty.empty()) << ::testing::PrintToString(walk.empty);
  EXPECT_TRUE(walk.cuts.empty()) << Lines(walk.cuts);
  EXPECT_TRUE(walk.busyOver.empty()) << Lines(walk.busyOver);
  EXPECT_GE(walk.opened.size(), 20u);
  // The receive ran on the demo's empty in-folder and said so.
  EXPECT_NE(walk.boxes.end(), std::find_if(walk.boxes.begin(), walk.boxes.end(), IsNothingToReceive))
      << Lines(walk.boxes);
}

// Accounts made by the administrator in the rights editor, each holding one right, log in: the
// action of that right opens its page and no action shown to them does nothing.
TEST_F(ClerkDay, AUserHoldingOneRightFindsNoIdleActionAndReachesItsPage) {
  struct OneRight {
    const char* user;
    long right;
    const char* action;
  };
  const OneRight cases[] = {
      {"UGYFELES", 10, "aUgyfel"},      {"KIADO", 4, "aTanusitvany"},    {"NYOMTATO", 19, "aNyomtat"},
      {"ELSZAMOLO", 15, "aElszamolas"}, {"OSSZESITO", 97, "aIdoszakpo"}, {"BETOLTO", 16, "aBetoltes"},
  };
  ASSERT_TRUE(dmShared->Action("aJogosultsag")->Execute());
  QApplication::processEvents();
  auto* rights = qobject_cast<TfraAppRights*>(ModuleTable::Instance().Row("TfraAppRights").instance.data());
  ASSERT_NE(nullptr, rights);
  for (const OneRight& c : cases) {
    SCOPED_TRACE(c.user);
    QTest::mouseClick(rights->tbNewUser, Qt::LeftButton);
    QTest::keyClicks(rights->cbNev, c.user);
    QTest::keyClicks(rights->ePsw, "jelszo1");
    QTest::keyClicks(rights->eConfirm, "jelszo1");
    rights->aSave->Update();
    ASSERT_TRUE(rights->aSave->Enabled());
    QTest::mouseClick(rights->tbSave, Qt::LeftButton);
    ASSERT_EQ(c.user, rights->cbNev->Text());
    rights->tvItems->expandAll();
    QTreeWidgetItem* node = rights->NodeOf(c.right);
    ASSERT_NE(nullptr, node);
    rights->tvItems->clearSelection();
    node->setSelected(true);
    rights->tvItems->setCurrentItem(node, 0, QItemSelectionModel::NoUpdate);
    ASSERT_TRUE(rights->aGrant->Execute());
  }
  for (const auto& box : vcl::MessageBoxService::Instance().Records()) ADD_FAILURE() << box.caption << ": " << box.text;
  entry.Finish();
  ModuleTable::Instance().ClearAll();

  for (const OneRight& c : cases) {
    SCOPED_TRACE(c.user);
    StaveloEntry own;
    shelltest::StartLoggedIn(own, c.user, "JELSZO1");
    TfrmStaveloM* window = own.MainWindow();
    ASSERT_NE(nullptr, window);
    ASSERT_FALSE(window->Terminated());
    window->setWindowState(Qt::WindowNoState);
    window->resize(1280, 800);
    window->show();
    QApplication::processEvents();
    EXPECT_FALSE(dmShared->Action("aJogosultsag")->Visible()) << "the editor is the administrator's";
    const Walk walk = WalkTheActions(window, [&](const std::string& name) {
      window->grab().save(QString::fromUtf8(TEST_OUTPUT_DIR) + "/clerk-" + c.user + "-" + QString::fromStdString(name) +
                          ".png");
    });
    EXPECT_TRUE(walk.idle.empty()) << ::testing::PrintToString(walk.idle);
    EXPECT_TRUE(walk.empty.empty()) << ::testing::PrintToString(walk.empty);
    EXPECT_TRUE(walk.cuts.empty()) << Lines(walk.cuts);
    if (std::string(c.action) == "aBetoltes")
      EXPECT_NE(walk.boxes.end(), std::find_if(walk.boxes.begin(), walk.boxes.end(), IsNothingToReceive))
          << Lines(walk.boxes);
    else
      EXPECT_NE(walk.opened.end(), std::find(walk.opened.begin(), walk.opened.end(), c.action))
          << ::testing::PrintToString(walk.opened);
    SetCliNotifier(nullptr);
    own.Finish();
    ModuleTable::Instance().ClearAll();
  }
}

}  // namespace
