// The frame switch and busy mode of a started main window: the unsaved-data question after the
// rollback of open transactions, the leave callback once, the current frame shown again, the
// header frames' range, closing with no frame shown, and busy mode restoring every action.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "DbHandler/DbHandler.h"
#include "DbSchema/NOXKALAP.h"
#include "ModuleTable.h"
#include "ShellStation.h"
#include "ShellWindowTest.h"
#include "TdmShared.h"
#include "TfrMain.h"
#include "TfrmStaveloM.h"
#include "Vcl/OutlookBar.h"
#include "Vcl/Text.h"

using namespace shelltest;

namespace {

class FrameSwitch : public ShellWindowTest {
protected:
  void SetUp() override {
    ShellWindowTest::SetUp();
    // The station and the scripted login have to be in place before Create() starts the main
    // window.
    station = std::make_unique<ShellStation>(std::vector<std::string>{RightsSeed({3, 8, 14, 95}), PartnerSeed()});
    station->ScriptLogin();
    Create();
    ASSERT_FALSE(main->Terminated());
    main->show();
    ASSERT_EQ(5, dm->HeaderFrameCount());
    // Drops whatever was recorded during the start, so each test counts just its own boxes.
    vcl::MessageBoxService::Instance().Reset();
  }
  std::string Title() const { return vcl::FromQt(main->pTitle->text()); }
  QWidget* NewFrame() {
    auto* frame = new QWidget();
    main->frameArea->AddFrame(frame);
    return frame;
  }

  // Being a member, the clock is fixed before SetUp() runs, so the start of the window already
  // sees the fixed time.
  FixedClock clock{Utc(2024, 3, 1, 10, 0, 0)};
};

TEST_F(FrameSwitch, FirstShowOpensTheIssueHeaderWhenItsActionIsVisible) {
  EXPECT_EQ(dm->HeaderFrame(0), dm->CurrentFrame());
  // The title label shows the given title with a blank in front, which is why the expected titles
  // in these tests begin with one.
  EXPECT_EQ(" Igazolólap és plakett kiadás", Title());
  EXPECT_TRUE(dm->HeaderFrame(0)->isVisible());
  // The clerk's view was made hidden inside the main window.
  QWidget* clerk = qobject_cast<QWidget*>(ModuleTable::Instance().Row("TfrUgyintezoNezet").instance.data());
  ASSERT_NE(nullptr, clerk);
  EXPECT_FALSE(clerk->isVisible());
  EXPECT_EQ(main.get(), TdmShared::GetParentForm(clerk));
}

TEST_F(FrameSwitch, NoToTheUnsavedDataQuestionKeepsTheFrameButTheTransactionIsRolledBack) {
  DbHandler* handler = dm->GetDbHandler();
  ASSERT_EQ(0, dm->BeginTransaction("TRTESZT"));
  dbs::noxkalap::INFORMATION row{};
  std::strcpy(row.INF_ID, "00000000000000000000009");
  std::strcpy(row.INF_DATA, "nem mentett");
  ASSERT_EQ(0, handler->NewRec(21, row, dbs::noxkalap::INFORMATION::kRecNo));
  int calls = 0;
  QWidget* frame = NewFrame();
  // This switch rolls back the transaction opened above. That is why another one can be begun and
  // the same key inserted again right after it. No question comes up, as the unsaved flag is not
  // set yet.
  ASSERT_TRUE(dm->ShowFrame(frame, "Első", [&calls](QObject*) { ++calls; }));
  ASSERT_EQ(0, dm->BeginTransaction("TRTESZT"));
  ASSERT_EQ(0, handler->NewRec(21, row, dbs::noxkalap::INFORMATION::kRecNo));
  dm->UnsavedData = true;
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});

  // The order inside the switch shows in the checks below: the rollback comes first (depth 0
  // despite the No), then the question, and the leave callback only after a Yes (0 calls so far).
  EXPECT_FALSE(dm->ShowHeaderFrame(1, "Törzsadatok kezelése"));
  EXPECT_EQ(frame, dm->CurrentFrame());
  EXPECT_TRUE(dm->UnsavedData);
  EXPECT_EQ(0, calls);
  EXPECT_EQ(" Első", Title());
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Ablakváltás", Boxes()[0].first);
  EXPECT_EQ("Az eddig nem mentett adatai elfognak veszni!\r\nBiztos, hogy kilép?", Boxes()[0].second);
  EXPECT_EQ(vcl::MB_YESNO | vcl::MB_ICONQUESTION, vcl::MessageBoxService::Instance().Records()[0].flags);
  EXPECT_EQ(0, handler->Depth());

  // Another workplace can write at once and finds no trace of the row.
  int32_t rc = 0;
  // A separate connection sees just what was committed, so its search shows that the row is gone
  // from the database and not merely from the first handler. Its transaction could not begin if
  // the first one still held the write lock.
  const int32_t second = station->Connect(clitest::kAdminName, clitest::kAdminPassword, &rc);
  ASSERT_NE(0, second) << rc;
  DbHandler other(second);
  ASSERT_EQ(0, other.OpenDb(21));
  ASSERT_EQ(0, other.BeginTransaction("MASIK"));
  dbs::noxkalap::INFORMATION found{};
  std::strcpy(found.INF_ID, "00000000000000000000009");
  EXPECT_EQ(10002, other.FindRec(21, found, dbs::noxkalap::INFORMATION::kRecNo, 41000));
  EXPECT_EQ(0, other.EndTransaction(false));

  // Yes leaves: the flag is cleared and the callback runs.
  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  EXPECT_TRUE(dm->ShowHeaderFrame(1, "Törzsadatok kezelése"));
  EXPECT_FALSE(dm->UnsavedData);
  EXPECT_EQ(1, calls);
  EXPECT_EQ(dm->HeaderFrame(1), dm->CurrentFrame());
}

TEST_F(FrameSwitch, TheLeaveCallbackRunsOnceWhenItsOwnFrameIsLeft) {
  QWidget* a = NewFrame();
  QWidget* b = NewFrame();
  std::vector<std::string> calls;
  std::vector<QObject*> senders;
  // Builds a callback that notes its name and its sender. The name is copied into the inner
  // lambda, while the two lists are shared by reference.
  auto callback = [&](const char* name) {
    return [&calls, &senders, name](QObject* sender) {
      calls.push_back(name);
      senders.push_back(sender);
    };
  };
  ASSERT_TRUE(dm->ShowFrame(a, "A", callback("a")));
  EXPECT_EQ(std::vector<std::string>(), calls);
  ASSERT_TRUE(dm->ShowFrame(b, "B", callback("b")));
  EXPECT_EQ(std::vector<std::string>({"a"}), calls);
  ASSERT_TRUE(dm->ShowHeaderFrame(2, "N"));
  // Leaving b for header 2 ran its callback. This second switch leaves a frame that has none, so a
  // callback that had not been dropped would show up here as a second "b".
  ASSERT_TRUE(dm->ShowHeaderFrame(3, "S"));
  EXPECT_EQ(std::vector<std::string>({"a", "b"}), calls);
  EXPECT_EQ(std::vector<QObject*>({main.get(), main.get()}), senders);
  EXPECT_FALSE(a->isVisible());
  EXPECT_FALSE(b->isVisible());
}

TEST_F(FrameSwitch, ALeaveCallbackAnsweringStayKeepsThePageAndIsAskedAgain) {
  QWidget* a = NewFrame();
  QWidget* b = NewFrame();
  bool stay = true;
  int asked = 0;
  ASSERT_TRUE(dm->ShowFrame(a, "A", [&](QObject*) {
    ++asked;
    // A callback may return a bool: false keeps the page, true lets it go. Callbacks without a
    // result, as in the other tests, do not hold the switch up.
    return !stay;
  }));
  EXPECT_FALSE(dm->ShowFrame(b, "B"));
  EXPECT_FALSE(dm->ShowHeaderFrame(2, "N"));
  EXPECT_EQ(a, dm->CurrentFrame());
  EXPECT_TRUE(a->isVisible());
  EXPECT_FALSE(b->isVisible());
  EXPECT_EQ(" A", Title());
  // A refused switch keeps the callback registered, so both attempts asked it. The third attempt,
  // with `stay` off, asks once more and then leaves.
  EXPECT_EQ(2, asked);
  stay = false;
  EXPECT_TRUE(dm->ShowFrame(b, "B"));
  EXPECT_EQ(3, asked);
  EXPECT_EQ(b, dm->CurrentFrame());
  EXPECT_FALSE(a->isVisible());
}

TEST_F(FrameSwitch, TheCurrentFrameShownAgainIsLeftAndShownWithTheNewTitleAndCallback) {
  QWidget* a = NewFrame();
  int first = 0, second = 0;
  ASSERT_TRUE(dm->ShowFrame(a, "Régi", [&first](QObject*) { ++first; }));
  // Showing the current frame again is a full switch: the old callback runs once, and the new one
  // is registered without being run.
  ASSERT_TRUE(dm->ShowFrame(a, "Új", [&second](QObject*) { ++second; }));
  EXPECT_EQ(1, first);
  EXPECT_EQ(0, second);
  EXPECT_EQ(a, dm->CurrentFrame());
  EXPECT_TRUE(a->isVisible());
  EXPECT_EQ(" Új", Title());
  // A null frame leaves the current one and shows nothing in its place, which is what runs the
  // second callback.
  ASSERT_TRUE(dm->ShowFrame(nullptr, ""));
  EXPECT_EQ(1, second);
  EXPECT_EQ(nullptr, dm->CurrentFrame());
}

TEST_F(FrameSwitch, HeaderIndexFourShowsTheRedFrameAndFiveIsRefusedWithoutLeaving) {
  int calls = 0;
  ASSERT_TRUE(dm->ShowHeaderFrame(4, "Ötödik", [&calls](QObject*) { ++calls; }));
  EXPECT_NE(nullptr, qobject_cast<TfrMain5*>(dm->CurrentFrame()));
  EXPECT_EQ(" Ötödik", Title());
  // With the flag set, an attempt to leave would raise the question. No box and no callback at the
  // end therefore show that the index is checked first. With five header frames, 0 to 4 are valid.
  dm->UnsavedData = true;
  for (const int index : {5, -1}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(dm->ShowHeaderFrame(index, "Nincs"));
    EXPECT_EQ(dm->HeaderFrame(4), dm->CurrentFrame());
  }
  EXPECT_EQ(0, calls);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(FrameSwitch, ClosingWithNoFrameShownClosesAtOnce) {
  ASSERT_TRUE(dm->ShowFrame(nullptr, ""));
  // The flag alone does not raise the question on closing; there has to be a frame to leave.
  dm->UnsavedData = true;
  EXPECT_TRUE(main->FormCloseQuery());
  EXPECT_TRUE(main->close());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(FrameSwitch, ClosingAsksAboutUnsavedDataAndNoKeepsTheWindowOpen) {
  dm->UnsavedData = true;
  // One answer is scripted for each attempt to close: No keeps the window open, and the Yes that
  // follows closes it and leaves no current frame.
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  EXPECT_FALSE(main->close());
  EXPECT_TRUE(main->isVisible());
  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  EXPECT_TRUE(main->close());
  EXPECT_EQ(nullptr, dm->CurrentFrame());
}

TEST_F(FrameSwitch, BusyModeDisablesEveryActionLocksTheBarAndRestoresExactly) {
  // One action is disabled beforehand, so an implementation that simply enabled everything at the
  // end of busy mode would fail the comparison of the two maps.
  dm->Action("aNevjegy")->SetEnabled(false);
  std::map<std::string, bool> before;
  for (vcl::TAction* a : dm->mainActions->AllActions()) before[a->Name()] = a->Enabled();
  vcl::TmxOutlookHeader* active = main->mxOutlookBar->ActiveHeader();

  // SetBusy returns the state before the call: false here, then true for the repeated switch-on
  // and true again for the switch-off.
  EXPECT_FALSE(dm->SetBusy(true, true));
  for (vcl::TAction* a : dm->mainActions->AllActions()) EXPECT_FALSE(a->Enabled()) << a->Name();
  EXPECT_FALSE(main->mxOutlookBar->isEnabled());
  // While locked, the bar refuses a change of header from code as well as by a click, and the
  // active header stays the same.
  EXPECT_FALSE(main->mxOutlookBar->SetActiveHeader(main->hdStatisztika));
  main->hdStatisztika->HeaderButton()->click();
  EXPECT_EQ(active, main->mxOutlookBar->ActiveHeader());
  // A second switch-on records nothing, so the disabled states are not taken for the real ones.
  EXPECT_TRUE(dm->SetBusy(true, true));

  EXPECT_TRUE(dm->SetBusy(false, true));
  EXPECT_TRUE(main->mxOutlookBar->isEnabled());
  std::map<std::string, bool> after;
  for (vcl::TAction* a : dm->mainActions->AllActions()) after[a->Name()] = a->Enabled();
  EXPECT_EQ(before, after);
  EXPECT_TRUE(main->mxOutlookBar->SetActiveHeader(main->hdStatisztika));

  // Busy without locking the bar leaves it enabled.
  dm->SetBusy(true, false);
  EXPECT_TRUE(main->mxOutlookBar->isEnabled());
  dm->SetBusy(false, true);
}

}  // namespace
