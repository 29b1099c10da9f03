// A clerk's day on the demo station at 1280 x 800, logged in through the real dialog: leaving a
// new vehicle being typed asks first; every action of the main window either opens its page or a
// window or tells something, none does nothing; and no cell, heading or line of the pages' lists
// and grids is cut. Pictures of the pages go to the build folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include "DemoFolder.h"
#include "LoginTyper.h"
#include "ModuleTable.h"
#include "QelCliStl/CliNotifier.h"
#include "ShellStation.h"
#include "StaveloEntry.h"
#include "TdmGepjarmu.h"
#include "TdmShared.h"
#include "TfrGepjarmu.h"
#include "TfrmStaveloM.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/Help.h"
#include "Vcl/MessageBox.h"
#include "Vcl/TRdmLogin.h"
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
      if (shown == nullptr)
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->isVisible() && qobject_cast<QDialog*>(w) != nullptr) shown = w;
      if (shown == nullptr) return;
      closed.push_back(vcl::FromQt(shown->windowTitle()) + " (" + shown->objectName().toStdString() + ")");
      shown->close();
    });
    timer_.start();
  }
  std::vector<std::string> closed;

private:
  QTimer timer_;
};

class ClerkDay : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    ASSERT_EQ(FirstStart::Outcome::Created, demo.Start());
    shelltest::ResetModuleTable();
    TRdmLogin::Register();
    shelltest::LoginTyper typer("admin", kPassword);
    entry.Start();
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

// What a clerk reads cut in the lists and grids under `root`: cells and headings wider than their
// column (Qt elides them) and rows lower than a line of text.
std::vector<std::string> CutTexts(QWidget* root, const std::string& page) {
  std::vector<std::string> cuts;
  for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
    if (!view->isVisible() || qobject_cast<QComboBox*>(view->parentWidget()) != nullptr) continue;
    QAbstractItemModel* model = view->model();
    auto* table = qobject_cast<QTableView*>(view);
    auto* tree = qobject_cast<QTreeView*>(view);
    auto* list = qobject_cast<QListView*>(view);
    const std::string name = page + " " + view->objectName().toStdString();
    const QFontMetrics fm(view->font());
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    // A plain list: each line within the list's width.
    if (model != nullptr && list != nullptr) {
      for (int r = 0; r < model->rowCount() && r < 100; ++r) {
        const QModelIndex index = model->index(r, list->modelColumn());
        const QString text = index.data().toString();
        if (text.isEmpty() || text.contains(u'\n')) continue;
        int need = fm.horizontalAdvance(text) + margin;
        if (!index.data(Qt::DecorationRole).isNull()) need += list->iconSize().width() + 4;
        if (need > list->viewport()->width())
          cuts.push_back(name + " [" + std::to_string(r) + "] \"" + vcl::FromQt(text) + "\"");
      }
      continue;
    }
    if (model == nullptr || (table == nullptr && tree == nullptr)) continue;
    QHeaderView* header = table ? table->horizontalHeader() : tree->header();
    for (int c = 0; c < model->columnCount(); ++c) {
      if (header->isSectionHidden(c)) continue;
      const int width = header->sectionSize(c);
      if (width <= 0) continue;
      if (header->isVisible()) {
        const QString heading = model->headerData(c, Qt::Horizontal).toString();
        const int need = QFontMetrics(header->font()).horizontalAdvance(heading) +
                         2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        if (!heading.isEmpty() && need > width)
          cuts.push_back(name + " heading " + std::to_string(c) + " \"" + vcl::FromQt(heading) + "\"");
      }
      for (int r = 0; r < model->rowCount() && r < 100; ++r) {
        const QModelIndex index = model->index(r, c);
        if (c == 0) {
          const int height = table ? table->rowHeight(r) : tree->visualRect(index).height();
          if (height > 0 && height < fm.height())
            cuts.push_back(name + " row " + std::to_string(r) + " lower than a line (" + std::to_string(height) + ")");
        }
        const QString text = index.data().toString();
        if (text.isEmpty() || text.contains(u'\n')) continue;
        int need = fm.horizontalAdvance(text) + margin;
        if (!index.data(Qt::DecorationRole).isNull()) need += view->iconSize().width() + 4;
        if (tree != nullptr && c == 0) need += tree->indentation() * (tree->rootIsDecorated() ? 1 : 0);
        if (need > width)
          cuts.push_back(name + " [" + std::to_string(r) + "," + std::to_string(c) + "] \"" + vcl::FromQt(text) + "\"");
      }
    }
  }
  return cuts;
}

TEST_F(ClerkDay, LeavingANewVehicleBeingTypedAsksTheUnsavedDataQuestion) {
  ASSERT_TRUE(dmShared->Action("aGepjarmu")->Execute());
  QApplication::processEvents();
  ASSERT_NE(nullptr, frGepjarmu);
  TdmGepjarmu* vehicles = frGepjarmu->Module();
  vehicles->DataSetInsert1->Update();
  ASSERT_TRUE(vehicles->DataSetInsert1->Enabled());
  ASSERT_TRUE(vehicles->DataSetInsert1->Execute());
  EXPECT_TRUE(dmShared->UnsavedData);

  // No keeps the page and what was typed; Yes leaves it.
  vcl::MessageBoxService::Instance().Reset();
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  dmShared->Action("aUgyfel")->Execute();
  QApplication::processEvents();
  ASSERT_EQ(1u, vcl::MessageBoxService::Instance().Records().size());
  EXPECT_EQ("Ablakváltás", vcl::MessageBoxService::Instance().Records()[0].caption);
  EXPECT_EQ(frGepjarmu, dmShared->CurrentFrame());
  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  dmShared->Action("aUgyfel")->Execute();
  QApplication::processEvents();
  EXPECT_NE(frGepjarmu, dmShared->CurrentFrame());
  EXPECT_FALSE(dmShared->UnsavedData);
}

// The administrator holds every right: each visible, enabled action opens its page (the title
// changes and the page shows), opens a window or says something in a box; no text of the pages'
// lists and grids is cut.
TEST_F(ClerkDay, EveryEnabledActionOfTheMainWindowDoesSomethingAndNoTextIsCut) {
  std::vector<std::string> idle, cuts;
  for (vcl::TAction* action : dmShared->mainActions->AllActions()) {
    const std::string name = action->Name();
    if (name == "FileExit1") continue;  // ends the program
    // The receive's medium chooser and folders have tests of their own (EdiExchange).
    if (name == "aBetoltes") continue;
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
    if (!page && !said) idle.push_back(name);
    if (page) {
      Picture(name);
      for (const std::string& cut : CutTexts(dmShared->CurrentFrame(), name)) cuts.push_back(cut);
    }
  }
  EXPECT_TRUE(idle.empty()) << ::testing::PrintToString(idle);
  std::string report;
  for (const std::string& cut : cuts) report += cut + "\n";
  EXPECT_TRUE(cuts.empty()) << report;
}

}  // namespace
