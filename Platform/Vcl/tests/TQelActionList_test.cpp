// The exception-guarded action list: the report of each kind of failure, the exception events
// with their titles, and an update failure reported once.
#include "Vcl/TQelActionList.h"

#include <gtest/gtest.h>

#include <QToolBar>
#include <QWidget>

#include "QelUtils/QelExcept.h"
#include "Vcl/Application.h"
#include "Vcl/MessageBox.h"

namespace {

// Picks which type Throw raises. The first three have a report of their own in the tables below,
// and Other stands for whatever a handler may throw that is no exception class.
enum class Kind { Vcl, Own, Std, Other };

void Throw(Kind kind) {
  switch (kind) {
    case Kind::Vcl: throw vcl::Exception("vcl hiba");
    case Kind::Own: throw QelExceptBase("saját hiba");
    case Kind::Std: throw std::out_of_range("std hiba");
    // An int has no base class, so a catch of vcl::Exception or std::exception doesn't take it and
    // only a catch-all does.
    case Kind::Other: throw 42;
  }
}

class QelActionListTest : public ::testing::Test {
protected:
  // The box service is one instance for the whole process. Without the reset, a box recorded by an
  // earlier test would count in this one.
  void SetUp() override { vcl::MessageBoxService::Instance().Reset(); }
  const std::vector<vcl::MessageBoxRecord>& Boxes() { return vcl::MessageBoxService::Instance().Records(); }

  TQelActionList list{"alRightFrame"};
};

// One row of the report table: update chooses UpdateActions over ExecuteAction, and text and
// caption are what the single box must hold.
struct ReportCase {
  const char* name;
  Kind kind;
  bool update;
  const char* text;
  const char* caption;
};

TEST_F(QelActionListTest, EachKindOfFailureIsReportedWithItsTextAndCaption) {
  // Shared by the execute and the update row of Kind::Other, so the wording "executed" is expected
  // for an update failure too. The trailing space is part of the text.
  const char* unknown =
      "Action: alRightFrame / aSave\r\nException: Unknown exception caught in QelActionList alRightFrame when "
      "executed the Action aSave ";
  // Four kinds by two paths. The path changes the caption only for Kind::Own: "Unhandled
  // STL-exception" on execute, but empty on update.
  const std::vector<ReportCase> cases = {
      {"vcl exception in execute", Kind::Vcl, false, "Action: alRightFrame / aSave\r\nException: vcl hiba",
       "Unhandled exception"},
      {"own exception in execute", Kind::Own, false, "Action: alRightFrame / aSave\r\nException: saját hiba",
       "Unhandled STL-exception"},
      {"standard exception in execute", Kind::Std, false, "Action: alRightFrame / aSave\r\nException: std hiba",
       "Unhandled STL-exception"},
      {"anything else in execute", Kind::Other, false, unknown, ""},
      {"vcl exception in update", Kind::Vcl, true, "Action: alRightFrame / aSave\r\nException: vcl hiba",
       "Unhandled exception"},
      {"own exception in update", Kind::Own, true, "Action: alRightFrame / aSave\r\nException: saját hiba", ""},
      {"standard exception in update", Kind::Std, true, "Action: alRightFrame / aSave\r\nException: std hiba",
       "Unhandled STL-exception"},
      {"anything else in update", Kind::Other, true, unknown, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole test, not once per row, so each row clears the records itself
    // to be able to expect exactly one box.
    vcl::MessageBoxService::Instance().Reset();
    // A new list per row, because a failing update is reported only once until it succeeds. No row
    // may inherit such a state, or an earlier aSave, from the row before.
    TQelActionList guarded("alRightFrame");
    auto* a = new vcl::TAction(&guarded, "aSave");
    const Kind kind = c.kind;
    // Set in the update rows as well, where both handlers would throw. The one box expected there
    // means that only one of the two failures is reported.
    a->OnExecute = [kind](vcl::TAction*) { Throw(kind); };
    if (c.update) a->OnUpdate = [kind](vcl::TAction*) { Throw(kind); };
    // The cast makes both branches of the conditional void, as the language requires once one of
    // them is. The empty category asks for every action, whatever its category.
    EXPECT_NO_THROW(c.update ? guarded.UpdateActions("") : static_cast<void>(guarded.ExecuteAction(a)));
    // ASSERT rather than EXPECT: the lines below read element 0, which must not happen on an empty
    // list.
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(c.text, Boxes()[0].text);
    EXPECT_EQ(c.caption, Boxes()[0].caption);
    EXPECT_EQ(vcl::MB_OK | vcl::MB_ICONERROR, Boxes()[0].flags);
    EXPECT_FALSE(Boxes()[0].hasOwner);
  }
}

TEST_F(QelActionListTest, ExceptionEventsReplaceTheBoxAndGetTheTitle) {
  struct Case {
    const char* name;
    QelExceptTitleType type;
    const char* hint;
    const char* title;
  };
  // The bar splits a hint in two: etActionShortHint gives "Kilépés", the part before it, and
  // etActionHint gives "Alkalmazás bezárása", the part after. Without a bar the whole hint is the
  // title. A caption keeps its ampersand, and etNone gives an empty title.
  const std::vector<Case> cases = {
      {"short hint", etActionShortHint, "Kilépés|Alkalmazás bezárása", "Kilépés"},
      {"long hint", etActionHint, "Kilépés|Alkalmazás bezárása", "Alkalmazás bezárása"},
      {"hint without bar", etActionHint, "Kilépés", "Kilépés"},
      {"category", etActionCategory, "Kilépés", "File"},
      {"caption", etActionCaption, "Kilépés", "&Kilépés"},
      {"none", etNone, "Kilépés", ""},
  };
  auto* a = new vcl::TAction(&list, "FileExit1");
  a->SetCategory("File");
  a->SetCaption("&Kilépés");
  a->OnExecute = [](vcl::TAction*) { throw vcl::Exception("x"); };
  std::string title;
  list.OnException = [&](const vcl::Exception&, const std::string& t) { title = t; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    list.ExceptTitleType = c.type;
    a->SetHint(c.hint);
    // No row expects "?", so a handler that was not called shows up, even in the etNone row, where
    // an empty title is the right answer.
    title = "?";
    a->Execute();
    EXPECT_EQ(c.title, title);
  }
  // Checked once after the loop, which covers all the rows: with OnException set, none of them may
  // have opened a box.
  EXPECT_TRUE(Boxes().empty());

  std::string stdText;
  // The thrown 7 is no std::exception, yet it reaches this event as one whose what() is the
  // "unknown" text. The event gets that text alone, without the "Action: ... Exception: ..." frame
  // that the box puts around it.
  list.OnStdException = [&](const std::exception& e, const std::string&) { stdText = e.what(); };
  a->OnExecute = [](vcl::TAction*) { throw 7; };
  a->Execute();
  EXPECT_EQ("Unknown exception caught in QelActionList alRightFrame when executed the Action FileExit1 ", stdText);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(QelActionListTest, AFailingUpdateIsReportedOnceUntilItSucceedsAgain) {
  QWidget window;
  QToolBar bar(&window);
  auto* a = new vcl::TAction(&list, "aItems");
  a->OnExecute = [](vcl::TAction*) {};
  bool failing = true;
  a->OnUpdate = [&](vcl::TAction*) {
    if (failing) throw QelExceptBase("nincs kapcsolat");
  };
  bar.addAction(a);
  window.show();
  // The handler throws on each update, but five idle passes leave a single box. Nothing here calls
  // UpdateActions; the updates come from Idle.
  for (int i = 0; i < 5; ++i) vcl::Application::Instance().Idle();
  EXPECT_EQ(1u, Boxes().size());

  failing = false;
  // This successful pass is what allows a new report. Without it the next failure would count as
  // the old one continuing, and the total would stay at 1 instead of reaching 2.
  vcl::Application::Instance().Idle();
  failing = true;
  vcl::Application::Instance().Idle();
  EXPECT_EQ(2u, Boxes().size());
}

TEST_F(QelActionListTest, HandledKeepsItsValueAndTheHandlerRunsOnce) {
  auto* a = new vcl::TAction(&list, "aOnce");
  int runs = 0;
  a->OnExecute = [&](vcl::TAction*) {
    ++runs;
    throw std::runtime_error("egyszer");
  };
  // Execute still returns true although the handler threw. A second run of the handler after the
  // failure would make runs 2.
  EXPECT_TRUE(a->Execute());
  EXPECT_EQ(1, runs);
}

TEST_F(QelActionListTest, TheApplicationsHandlerAloneDecidesWhenThereIsOne) {
  auto* a = new vcl::TAction(&list, "aChain");
  std::vector<std::string> calls;
  a->OnExecute = [&](vcl::TAction*) { calls.push_back("action"); };
  struct Case {
    const char* name;
    bool appHandlerSet;
    bool appHandles;
    std::vector<std::string> calls;
  };
  // In the first row the application's handler sets handled to false, and the action's own handler
  // still doesn't run. It runs only when no application handler is set.
  const std::vector<Case> cases = {
      {"the application leaves it unhandled", true, false, {"application"}},
      {"the application handles it", true, true, {"application"}},
      {"no application handler", false, false, {"action"}},
  };
  vcl::Application& app = vcl::Application::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    app.OnActionExecute = nullptr;
    if (c.appHandlerSet)
      app.OnActionExecute = [&](vcl::TAction*, bool& handled) {
        calls.push_back("application");
        handled = c.appHandles;
      };
    a->Execute();
    EXPECT_EQ(c.calls, calls);
  }
  // The handler holds references to locals of this test, while the Application instance is shared
  // with other tests, so it must not stay set after the return.
  app.OnActionExecute = nullptr;
}

TEST_F(QelActionListTest, UpdateActionsRunsOnlyTheCategoryAsked) {
  std::vector<std::string> updated;
  for (const char* name : {"aA", "aB", "aC"}) {
    auto* a = new vcl::TAction(&list, name);
    // Converted to std::string because comparing two const char* values would compare addresses,
    // not letters.
    a->SetCategory(std::string(name) == "aB" ? "Other" : "Items");
    a->OnUpdate = [&updated](vcl::TAction* self) { updated.push_back(self->Name()); };
  }
  list.UpdateActions("Items");
  // The order is that of creation, with aB left out because its category is "Other".
  EXPECT_EQ((std::vector<std::string>{"aA", "aC"}), updated);
  updated.clear();
  list.UpdateActions("");
  EXPECT_EQ((std::vector<std::string>{"aA", "aB", "aC"}), updated);
  EXPECT_EQ("aB", list.GetActionByName("aB")->Name());
  // Names are matched by case: "ab" doesn't find aB, and a miss gives a null pointer.
  EXPECT_EQ(nullptr, list.GetActionByName("ab"));
  list.Clear();
  EXPECT_EQ(0, list.ActionCount());
}

}  // namespace
