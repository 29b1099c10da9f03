// Actions: idle-time updates reaching the controls that show them, the execute chain, hints, and
// busy periods that restore exactly the states they saved.
#include "Vcl/Actions.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "Vcl/Application.h"
#include "Vcl/MessageBox.h"

namespace {

// Each test makes TAction objects in the list, ties them to the toolbar, the button or the window,
// and then drives them by hand: Application::Instance().Idle() stands in for the event loop going
// idle, and clicks, keys or Execute() stand in for the user. The application and the message box
// service are singletons that outlive a test, so a handler or form set there must be taken out
// before the test ends. Idle() passes over actions whose controls are hidden, so a test that
// relies on it shows the window first.
class ActionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The records live in a singleton, so a box from an earlier test would break the exact count
    // checked later.
    vcl::MessageBoxService::Instance().Reset();
    window.resize(300, 200);
    auto* layout = new QVBoxLayout(&window);
    toolbar = new QToolBar(&window);
    layout->addWidget(toolbar);
    button = new QPushButton(&window);
    layout->addWidget(button);
  }

  QWidget window;
  QToolBar* toolbar = nullptr;
  QPushButton* button = nullptr;
  // Declared last, so destroyed first: the actions it owns go while the toolbar and button that
  // show them still stand.
  vcl::TActionList list{"alTest"};
};

TEST_F(ActionsTest, IdleUpdateEnablesAndDisablesTheActionAndItsButtons) {
  auto* save = new vcl::TAction(&list, "aSave");
  save->SetCaption("&Mentés");
  bool allowed = false;
  int executed = 0;
  save->OnExecute = [&](vcl::TAction*) { ++executed; };
  // The handler reads the local flag by reference, so flipping it has no effect on the controls
  // until the next Idle().
  save->OnUpdate = [&](vcl::TAction* a) { a->SetEnabled(allowed); };
  toolbar->addAction(save);
  vcl::LinkButton(button, save);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  vcl::Application::Instance().Idle();
  auto* toolButton = qobject_cast<QToolButton*>(toolbar->widgetForAction(save));
  ASSERT_NE(nullptr, toolButton);
  EXPECT_FALSE(save->Enabled());
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(toolButton->isEnabled());
  // Qt drops a click on a disabled button, so the handler must not have run.
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(0, executed);

  allowed = true;
  vcl::Application::Instance().Idle();
  EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(toolButton->isEnabled());
  EXPECT_EQ(QStringLiteral("&Mentés"), button->text());
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::mouseClick(toolButton, Qt::LeftButton);
  // One click on the push button and one on the tool button: both lead to the same action.
  EXPECT_EQ(2, executed);
}

TEST_F(ActionsTest, ExecuteUpdatesFirstAndRefusesWhatTheUpdateDisables) {
  auto* a = new vcl::TAction(&list, "aRun");
  bool allowed = true;
  int runs = 0;
  a->OnExecute = [&](vcl::TAction*) { ++runs; };
  a->OnUpdate = [&](vcl::TAction* self) { self->SetEnabled(allowed); };
  EXPECT_TRUE(a->Execute());
  allowed = false;
  // Execute() asks OnUpdate first. With allowed now false the action disables itself, the call
  // returns false and OnExecute is not reached, so runs stays at 1.
  EXPECT_FALSE(a->Execute());
  EXPECT_EQ(1, runs);
}

TEST_F(ActionsTest, HiddenControlsDoNotUpdateTheirActions) {
  auto* a = new vcl::TAction(&list, "aHidden");
  int updates = 0;
  a->OnUpdate = [&](vcl::TAction*) { ++updates; };
  toolbar->addAction(a);
  vcl::Application::Instance().Idle();  // window not shown
  EXPECT_EQ(0, updates);
  window.show();
  vcl::Application::Instance().Idle();
  // Exactly one: showing the window raised no update of its own, and the Idle() before it was not
  // made up for later.
  EXPECT_EQ(1, updates);
}

TEST_F(ActionsTest, ActionWithoutExecuteHandlerIsDisabledAtIdle) {
  auto* a = new vcl::TAction(&list, "aTanado");
  toolbar->addAction(a);
  window.show();
  vcl::Application::Instance().Idle();
  // No OnExecute is set, and that alone makes Idle() disable the action once its tool button is
  // visible.
  EXPECT_FALSE(a->Enabled());
}

TEST_F(ActionsTest, ChainAsksTheListThenTheApplicationThenTheAction) {
  auto* a = new vcl::TAction(&list, "aChain");
  std::vector<std::string> calls;
  a->OnExecute = [&](vcl::TAction*) { calls.push_back("action"); };
  list.OnExecute = [&](vcl::TAction*, bool& handled) {
    calls.push_back("list");
    // Leaving handled false passes the action on to the next link, so all three handlers are
    // heard.
    handled = false;
  };
  vcl::Application::Instance().OnActionExecute = [&](vcl::TAction*, bool& handled) {
    calls.push_back("application");
    handled = false;
  };
  a->Execute();
  // The handler holds a reference to the local vector, and the application outlives this test.
  vcl::Application::Instance().OnActionExecute = nullptr;
  EXPECT_EQ((std::vector<std::string>{"list", "application", "action"}), calls);

  calls.clear();
  list.OnExecute = [&](vcl::TAction*, bool& handled) {
    calls.push_back("list");
    // Setting handled ends the chain at the list. The application's handler is already gone here,
    // so this half shows that the action's own handler is skipped.
    handled = true;
  };
  a->Execute();
  EXPECT_EQ(std::vector<std::string>{"list"}, calls);
}

TEST_F(ActionsTest, HintSplitsIntoShortAndLong) {
  struct Case {
    const char* name;
    const char* hint;
    const char* shortHint;
    const char* longHint;
  };
  // Without a bar the one text serves as both hints. A bar with nothing after it gives an empty
  // long hint, not a copy of the short one.
  const std::vector<Case> cases = {
      {"both parts", "Kilépés|Alkalmazás bezárása", "Kilépés", "Alkalmazás bezárása"},
      {"no bar", "Nyomtatás", "Nyomtatás", "Nyomtatás"},
      {"empty long part", "Rövid|", "Rövid", ""},
  };
  auto* a = new vcl::TAction(&list, "aHint");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    a->SetHint(c.hint);
    EXPECT_EQ(c.shortHint, a->ShortHint());
    EXPECT_EQ(c.longHint, a->LongHint());
  }
}

TEST_F(ActionsTest, VisibleAndEnabledAreIndependent) {
  auto* a = new vcl::TAction(&list, "aBoth");
  a->SetEnabled(true);
  a->SetVisible(false);
  // Enabled() must keep its answer while the action is hidden; Qt's own isEnabled() is asked only
  // once the action is visible again.
  EXPECT_TRUE(a->Enabled());
  a->SetVisible(true);
  EXPECT_TRUE(a->isEnabled());
  a->SetEnabled(false);
  a->SetVisible(false);
  a->SetVisible(true);
  EXPECT_FALSE(a->isEnabled());
}

TEST_F(ActionsTest, ShortcutsAndSecondaryShortcutsTriggerTheAction) {
  auto* a = new vcl::TAction(&list, "aKey");
  int runs = 0;
  a->OnExecute = [&](vcl::TAction*) { ++runs; };
  a->SetShortCut(QKeySequence(Qt::Key_F5));
  a->SetSecondaryShortCuts({QKeySequence(Qt::CTRL | Qt::Key_R)});
  // Qt looks for shortcuts on the widgets an action was added to, so without this neither key
  // would reach it.
  window.addAction(a);
  window.show();
  window.activateWindow();
  // Window shortcuts fire only in the active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_F5);
  QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(2, runs);
}

TEST_F(ActionsTest, LinkedSubmenuFollowsItsAction) {
  QMenuBar bar(&window);
  QMenu* menu = bar.addMenu(QStringLiteral("x"));
  auto* a = new vcl::TAction(&list, "aKiadas");
  a->SetCaption("Kiadás");
  // The caption was set before the link and the visibility changes after it, so linking must both
  // take over the present state and follow later changes.
  vcl::LinkMenu(menu, a);
  EXPECT_EQ(QStringLiteral("Kiadás"), menu->menuAction()->text());
  a->SetVisible(false);
  EXPECT_FALSE(menu->menuAction()->isVisible());
}

struct BusyCase {
  const char* name;
  int depth;  // nested entries
};

TEST_F(ActionsTest, BusyModeRestoresExactlyTheSavedStatesAlsoWhenNested) {
  for (const BusyCase& c : {BusyCase{"single", 1}, BusyCase{"nested twice", 2}, BusyCase{"nested three times", 3}}) {
    SCOPED_TRACE(c.name);
    vcl::TActionList actions("mainActions");
    auto* on = new vcl::TAction(&actions, "aOn");
    auto* off = new vcl::TAction(&actions, "aOff");
    toolbar->addAction(on);
    window.show();
    on->SetEnabled(true);
    off->SetEnabled(false);
    vcl::BusyMode busy({&actions});
    // Enter() tells whether the busy state was already on: false for the first entry, true for the
    // nested ones.
    for (int i = 0; i < c.depth; ++i) EXPECT_EQ(i > 0, busy.Enter());
    EXPECT_FALSE(on->Enabled());
    EXPECT_FALSE(off->Enabled());
    // Idle updates are held while busy.
    on->OnUpdate = [](vcl::TAction* a) { a->SetEnabled(true); };
    // The new handler would enable the action, so it staying disabled shows that Idle() runs no
    // updates while busy.
    vcl::Application::Instance().Idle();
    EXPECT_FALSE(on->Enabled());
    // With depth 3 this loop leaves twice and the action stays disabled; only the third Leave()
    // below restores it.
    for (int i = 0; i < c.depth - 1; ++i) {
      EXPECT_TRUE(busy.Leave());
      EXPECT_FALSE(on->Enabled());
    }
    EXPECT_TRUE(busy.Leave());
    EXPECT_TRUE(on->Enabled());
    // An action that was disabled before must come back disabled; enabling everything on the last
    // Leave() would fail here.
    EXPECT_FALSE(off->Enabled());
    // A Leave() without its Enter() returns false and does not push the depth below 0.
    EXPECT_FALSE(busy.Leave());
    EXPECT_EQ(0, vcl::Application::Instance().BusyDepth());
  }
}

TEST_F(ActionsTest, FileExitClosesTheMainFormAndBrowseIsRecorded) {
  window.show();
  vcl::Application::Instance().SetMainForm(&window);
  auto* exitAction = new vcl::TFileExit(&list, "FileExit1");
  exitAction->Execute();
  EXPECT_FALSE(window.isVisible());
  // The window dies with the fixture, so the application must not keep pointing at it.
  vcl::Application::Instance().SetMainForm(nullptr);

  auto* browse = new vcl::TBrowseURL(&list, "BrowseQel");
  browse->SetURL("https://example.invalid/");
  vcl::Application::Instance().ClearOpenedUrls();
  browse->Execute();
  EXPECT_EQ(std::vector<std::string>{"https://example.invalid/"}, vcl::Application::Instance().OpenedUrls());
}

TEST_F(ActionsTest, AnExceptionFromAHandlerIsReportedNotPropagated) {
  auto* a = new vcl::TAction(&list, "aThrow");
  a->OnExecute = [](vcl::TAction*) { throw std::runtime_error("elromlott"); };
  vcl::Application::Instance().SetTitle("Stavelo");
  // trigger() is the way a click takes through Qt, so the exception has to be caught inside the
  // action and turned into a box.
  a->trigger();
  const auto& records = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ("elromlott", records[0].text);
  EXPECT_EQ("Stavelo", records[0].caption);
  EXPECT_EQ(vcl::MB_OK | vcl::MB_ICONSTOP, records[0].flags);
}

}  // namespace

TEST(ActionListMembership, TakenOutActionsComeBackAtTheEndAndStayOwnedByTheirOwner) {
  // On the heap, so that it can be deleted while the second list still lives.
  auto* first = new vcl::TActionList("first");
  vcl::TActionList second("second");
  auto* a = new vcl::TAction(first, "a");
  auto* b = new vcl::TAction(first, "b");
  // Leaving a list changes membership only; the QObject parent, which decides who deletes the
  // action, stays the first list.
  a->SetActionList(nullptr);
  EXPECT_EQ(nullptr, a->ActionList());
  EXPECT_EQ((std::vector<vcl::TAction*>{b}), first->AllActions());
  a->SetActionList(first);
  EXPECT_EQ((std::vector<vcl::TAction*>{b, a}), first->AllActions()) << "put back at the end";
  b->SetActionList(&second);
  EXPECT_EQ((std::vector<vcl::TAction*>{a}), first->AllActions());
  EXPECT_EQ(&second, b->ActionList());
  EXPECT_EQ(first, b->parent()) << "the owner stays";
  delete first;  // its children go, and leave the other list too
  // b was a member of the second list but a child of the first, so its destruction must also
  // remove it here or a dead pointer would remain.
  EXPECT_EQ(0, second.ActionCount());
}
