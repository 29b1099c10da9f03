// The rights editor's frame offscreen on a fresh station with accounts, roles two levels deep, a
// menu with Public, disabled and nested commands, grants and icons; keys and clicks through
// QTest, boxes recorded.
#include "AppRightEditor/fra_AppRights.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "RightsStation.h"
#include "TestStation.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"

namespace fra_apprights_test {

using righttest::Fixtures;
using righttest::Layout;
using righttest::LogsIn;
using righttest::RightsStation;
using State = AppRightsEditor::NodeState;

// Reads the file in binary, so no byte is translated on the way. A file that can't be opened gives
// an empty vector, not an error; WriteIcons turns that into a failed assertion.
std::vector<unsigned char> IconFile(const char* name) {
  std::ifstream in(std::string(EDITOR_TEST_ICONS) + "/" + name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test gets its own station and icon rows, and then opens the frame itself, because the user,
// the limit and the gates differ from test to test. Members are set up before the constructor
// body, so the station is ready when WriteIcons writes to it.
class RightsFrame : public ::testing::Test {
protected:
  // The assertions sit in WriteIcons because a fatal gtest assertion returns from its function
  // with no value, which a constructor does not allow.
  RightsFrame() {
    WriteIcons();
    vcl::MessageBoxService::Instance().SetTestMode(true);
    // Tests compare the number of recorded boxes with an exact count, so boxes left by an earlier
    // test must go first.
    vcl::MessageBoxService::Instance().Reset();
  }
  // The body runs before the members are destroyed, so a box raised while the frame closes comes
  // after this reset; the next test's constructor clears it.
  ~RightsFrame() override { vcl::MessageBoxService::Instance().Reset(); }

  // Icons 1 and 2 of the seed's commands, as the menu keeps them: the icon file's bytes.
  void WriteIcons() {
    DbDescription desc(station.Desc());
    RdmTable t(desc, "ICONS");
    // There are exactly two rows on purpose: the tree test expects two images in iMenu, and a
    // command whose icon id has no row here.
    const std::pair<long, const char*> icons[] = {{1, "fajl.ico"}, {2, "mentes.ico"}};
    for (const auto& [id, file] : icons) {
      const std::vector<unsigned char> bytes = IconFile(file);
      ASSERT_FALSE(bytes.empty());
      // Clears the previous icon's values, so a field not set below can't carry over from the row
      // before.
      t.ClearRecBuffer();
      t["APP_ID"] = 0L;
      t["ICO_ID"] = id;
      t["ICO_NAME"] = std::string(file);
      // The icon goes in by patching a copy of the whole record: copy the buffer with the fields
      // set so far, overwrite the bytes of ICO_ICON, hand the record back, then append. An .ico
      // file begins with zero bytes, so it has to be copied by length and not as a string.
      void* copy = nullptr;
      ASSERT_TRUE(desc.CopyRecBuffer(&copy, "ICONS"));
      // Takes ownership at once, so an assertion that returns early below still frees the copy.
      std::unique_ptr<char[]> record(static_cast<char*>(copy));
      const FIELD_ENTRY_S f = desc.GetFldEntry("ICONS", "ICO_ICON");
      // Must hold before the memcpy: a longer file would run over the fields behind ICO_ICON, or
      // past the end of the record.
      ASSERT_LE(bytes.size(), static_cast<size_t>(f.length));
      std::memcpy(record.get() + f.offset, bytes.data(), bytes.size());
      // Has to come after the memcpy and before Append, or the row would be stored without its
      // icon.
      desc.SetRecBuffer(record.get(), "ICONS");
      t.Append();
    }
  }

  // Builds a new frame and runs Init on it; a second call in one test replaces the frame but keeps
  // the station's rows. The right check and the numbers are set before Init, which loads the
  // user's own rights when no check was given. A failed assertion leaves Open, not the calling
  // test.
  void Open(long loggedIn, bool limit, bool checkRights = false, std::function<bool(long)> check = {}) {
    frame = std::make_unique<TfraAppRights>(nullptr);
    frame->resize(900, 600);
    if (check) frame->SetRightCheck(std::move(check));
    // The sixth to tenth numbers are the gates, so 77 is aNewUser, 78 aNewRole, 79 aSave, 80
    // aGrant and 81 aGrantRole.
    frame->SetActionRights({28, 73, 74, 75, 76, 77, 78, 79, 80, 81});
    frame->show();
    // The mouse helpers work with on-screen rectangles and many tests ask isVisible, so the window
    // has to be up first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    ASSERT_TRUE(frame->Init(station.Map(), 0, loggedIn, nullptr, limit, checkRights));
    // A node under a closed parent has no rectangle to click, so everything is opened before the
    // test starts.
    frame->tvItems->expandAll();
  }
  // Chooses the account in the name list as the user does.
  void Choose(long id) {
    for (int i = 0; i < frame->cbNev->count(); ++i) {
      if (frame->cbNev->ItemObject(i) == id) {
        frame->cbNev->setCurrentIndex(i);
        // A Qt combo box emits activated for a user's choice but not for setCurrentIndex, so the
        // signal is sent by hand to reach the frame's handler.
        emit frame->cbNev->activated(i);
        return;
      }
    }
    FAIL() << "account " << id << " not listed";
  }
  // A command without a node answers the state whose value is zero, which can't be told from a
  // real one. Tests for a missing command therefore ask NodeOf directly.
  State StateOf(long cmd) {
    QTreeWidgetItem* node = frame->NodeOf(cmd);
    return node ? static_cast<State>(node->data(0, TAppRightsTree::kStateRole).toInt()) : State{};
  }
  // Selects exactly these commands and makes the first one current. The list must not be empty and
  // each command must have a node, as neither is checked.
  void Select(std::initializer_list<long> cmds) {
    frame->tvItems->clearSelection();
    for (long cmd : cmds) frame->NodeOf(cmd)->setSelected(true);
    // NoUpdate moves the current item without touching the selection; the default would let the
    // tree apply its own selection rule and could drop the other nodes.
    frame->tvItems->setCurrentItem(frame->NodeOf(*cmds.begin()), 0, QItemSelectionModel::NoUpdate);
  }
  // Clicks the middle of the state picture in viewport coordinates, so the click goes through the
  // tree's own press handling and not straight to the action.
  void PressState(long cmd) {
    QTreeWidgetItem* node = frame->NodeOf(cmd);
    QTest::mouseClick(frame->tvItems->viewport(), Qt::LeftButton, {}, frame->tvItems->StateImageRect(node).center());
  }
  // Enabled is worked out by the action's update handler, so Update must run first or the answer
  // would describe an earlier state. Visible is asked too because a closed gate hides the action.
  bool Runs(vcl::TAction* action) {
    action->Update();
    return action->Visible() && action->Enabled();
  }
  std::string Name() const { return frame->cbNev->Text(); }

  // Declared before the frame, so it is destroyed after it: the frame was given this station's map
  // and must not outlive it.
  RightsStation station{
      Layout::WithAppId, Fixtures::AccountsOnly, {std::string(EDITOR_TEST_SEEDS) + "/APPRIGHT.editor.seed"}};
  // Null until Open is called.
  std::unique_ptr<TfraAppRights> frame;
};

TEST_F(RightsFrame, ANewUserTypedThroughTheKeysLogsInWithItsPassword) {
  Open(1, false);
  // Nothing has been typed yet, so there is nothing to save.
  EXPECT_FALSE(Runs(frame->aSave));
  QTest::mouseClick(frame->tbNewUser, Qt::LeftButton);
  ASSERT_EQ(AppRightsEditor::NewUser, frame->Editor().GetMode());
  EXPECT_TRUE(frame->pnlPsw->isVisible());
  EXPECT_FALSE(frame->pnlRole->isVisible());
  EXPECT_FALSE(frame->lbRoles->isVisible());
  EXPECT_FALSE(Runs(frame->aNewRole));

  QTest::keyClicks(frame->cbNev, "uj fel-h");
  EXPECT_EQ("UJFELH", Name()) << "capitals; space and '-' dropped";
  QTest::keyClicks(frame->ePsw, "titok1");
  EXPECT_FALSE(Runs(frame->aSave)) << "no confirmation yet";
  QTest::keyClicks(frame->eConfirm, "titok2");
  EXPECT_FALSE(Runs(frame->aSave)) << "the confirmation differs";
  // Empties the box so the retyped text stands alone; otherwise the box would hold TITOK2TITOK1.
  frame->eConfirm->clear();
  QTest::keyClicks(frame->eConfirm, "titok1");
  ASSERT_TRUE(Runs(frame->aSave));
  QTest::mouseClick(frame->tbSave, Qt::LeftButton);

  EXPECT_EQ(AppRightsEditor::Browse, frame->Editor().GetMode());
  EXPECT_EQ("UJFELH", Name());
  EXPECT_TRUE(frame->lbRoles->isVisible());
  EXPECT_EQ(vcl::ToQt(TfraAppRights::kPasswordStars), frame->ePsw->text());
  // The stars have a fixed length: the password just saved has 6 characters, yet 14 are shown, so
  // its length isn't given away.
  EXPECT_EQ(14, frame->ePsw->text().size());
  EXPECT_TRUE(LogsIn("UJFELH", "TITOK1"));
  EXPECT_FALSE(LogsIn("UJFELH", "TITOK2"));

  // Typing over the stars replaces them; the name stays.
  QTest::keyClicks(frame->ePsw, "uj2");
  QTest::keyClicks(frame->eConfirm, "uj2");
  EXPECT_EQ("UJ2", vcl::FromQt(frame->ePsw->text()));
  EXPECT_EQ("UJ2", vcl::FromQt(frame->eConfirm->text()));
  EXPECT_EQ(frame->CurrentAccountId(), frame->Editor().EditedAccount());
  EXPECT_TRUE(frame->Editor().PasswordChanged());
  // Changing the password of a stored account is not a mode of its own: the editor stays in Browse
  // and remembers the edited account and the changed password instead.
  EXPECT_EQ(AppRightsEditor::Browse, frame->Editor().GetMode());
  ASSERT_TRUE(Runs(frame->aSave));
  frame->aSave->Execute();
  EXPECT_TRUE(LogsIn("UJFELH", "UJ2"));
  EXPECT_FALSE(LogsIn("UJFELH", "TITOK1"));

  // Only the disabled box: the user is stored disabled.
  QTest::mouseClick(frame->cbDisabled, Qt::LeftButton);
  ASSERT_TRUE(Runs(frame->aSave));
  frame->aSave->Execute();
  // The password is the one that logged in a moment ago, so the refusal can come only from the
  // disabled box.
  EXPECT_FALSE(LogsIn("UJFELH", "UJ2"));
}

// The new-user fields sit together under the name, however tall the frame, with the role list hidden.
TEST_F(RightsFrame, TheNewUserFieldsStayTogetherUnderTheName) {
  Open(1, false);
  // At 1000 there is more spare height than at 600, so a layout that spreads it between the rows
  // fails the upper gap limit there.
  for (const int height : {600, 1000}) {
    SCOPED_TRACE(height);
    frame->resize(900, height);
    QTest::mouseClick(frame->tbNewUser, Qt::LeftButton);
    ASSERT_EQ(AppRightsEditor::NewUser, frame->Editor().GetMode());
    // Hidden and shown widgets are laid out by queued events; without this the rectangles could
    // still be those of the previous mode.
    QApplication::processEvents();
    // The rows need not share a parent, so their positions are mapped into the frame before they
    // are compared.
    const auto box = [this](QWidget* w) { return QRect(w->mapTo(frame.get(), QPoint(0, 0)), w->size()); };
    // Name, password, confirmation, disabled box: each row right under the one above it.
    QWidget* const rows[] = {frame->cbNev, frame->ePsw, frame->eConfirm, frame->cbDisabled};
    for (size_t i = 1; i < std::size(rows); ++i) {
      // QRect::bottom is the last row of pixels inside the rectangle, so touching rows give 1: a
      // box at top 40 with height 20 ends at 59, and the next one starts at 60.
      const int gap = box(rows[i]).top() - box(rows[i - 1]).bottom();
      EXPECT_GE(gap, 0) << rows[i]->objectName().toStdString() << " overlaps the row above";
      EXPECT_LE(gap, 20) << rows[i]->objectName().toStdString() << " drifts away from the row above";
    }
    EXPECT_LT(box(frame->cbDisabled).bottom(), box(frame->tvItems).top() + 200) << "the fields stay at the top";
    if (const char* dir = std::getenv("RIGHTS_SHOT_DIR"))
      frame->grab().save(QString("%1/rights-newuser-%2.png").arg(dir).arg(height));
    // Leaves NewUser mode, so the next height starts from Browse again.
    frame->aCancel->Execute();
    ASSERT_EQ(AppRightsEditor::Browse, frame->Editor().GetMode());
  }
}

// An empty rights list says why: a limited user holding nothing, or a program without commands.
TEST_F(RightsFrame, AnEmptyRightsListSaysWhy) {
  struct Case {
    long appId, user;
    bool limit;
    const char* why;  // nullptr: the list has rows and no note
  };
  // The cases run on one frame, going from empty to filled and back to empty, so each Init must
  // also remove the rows or the note the case before left behind.
  const Case cases[] = {{0, 101, true, TfraAppRights::kNoOwnRights},
                        {0, 102, true, nullptr},
                        {0, 1, false, nullptr},
                        {7, 1, false, TfraAppRights::kNoCommands}};
  Open(1, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "app " << c.appId << " user " << c.user);
    ASSERT_TRUE(frame->Init(station.Map(), c.appId, c.user, nullptr, c.limit, false));
    QApplication::processEvents();
    // The two checks are opposites: the tree has rows exactly when the note is hidden.
    EXPECT_EQ(c.why == nullptr, frame->tvItems->topLevelItemCount() > 0);
    EXPECT_EQ(c.why != nullptr, frame->lNoRights->isVisible());
    if (c.why) {
      EXPECT_EQ(vcl::ToQt(c.why), frame->lNoRights->text());
    }
    if (c.why && c.limit) {
      if (const char* dir = std::getenv("RIGHTS_SHOT_DIR")) frame->grab().save(QString(dir) + "/rights-empty.png");
    }
  }
}

TEST_F(RightsFrame, ANewRoleNeedsOnlyANameAndCannotLogIn) {
  Open(1, false);
  frame->aNewRole->Execute();
  EXPECT_FALSE(frame->pnlPsw->isVisible());
  EXPECT_TRUE(frame->pnlRole->isVisible());
  EXPECT_EQ(vcl::ToQt(TfraAppRights::kRoleNotice), frame->lbSzerepkor->text());
  // Typed names become capitals, so this is SZEREP1, which is taken and blocks the save. The added
  // 0 makes it SZEREP10, which is free, and no password is asked for.
  QTest::keyClicks(frame->cbNev, "szerep1");
  EXPECT_FALSE(Runs(frame->aSave)) << "the name of a role";
  QTest::keyClicks(frame->cbNev, "0");
  ASSERT_TRUE(Runs(frame->aSave));
  frame->aSave->Execute();
  EXPECT_EQ("SZEREP10", Name());
  EXPECT_FALSE(LogsIn("SZEREP10", ""));
  // A role lists the users, none linked yet.
  EXPECT_NE(nullptr, frame->RoleItemOf(100));
  EXPECT_EQ(nullptr, frame->RoleItemOf(201));
}

TEST_F(RightsFrame, EscapeCancelsOnlyPendingInput) {
  Open(1, false);
  int cancels = 0;
  // The frame belongs to the fixture and outlives the counter captured here by reference, so the
  // callback must not run once the test body has ended.
  frame->OnCancel = [&cancels](QObject*) { ++cancels; };
  Choose(100);
  QTest::keyClick(frame->cbNev, Qt::Key_Escape);
  EXPECT_EQ(0, cancels) << "nothing pending: Esc is dropped";
  EXPECT_EQ("URES", Name());

  QTest::keyClicks(frame->cbNev, "x");
  EXPECT_EQ("URESX", Name());
  QTest::keyClick(frame->cbNev, Qt::Key_Escape);
  EXPECT_EQ("URES", Name()) << "the typed name is dropped";
  EXPECT_FALSE(frame->Editor().Pending());
  EXPECT_EQ(0, cancels);

  frame->aNewUser->Execute();
  // Esc in the password box drops the whole new account, not just that box: the mode returns to
  // Browse and the account chosen before is shown again.
  QTest::keyClick(frame->ePsw, Qt::Key_Escape);
  EXPECT_EQ(AppRightsEditor::Browse, frame->Editor().GetMode());
  EXPECT_EQ("URES", Name());
  frame->aCancel->Execute();
  EXPECT_EQ(1, cancels) << "nothing pending: the cancel callback";
}

TEST_F(RightsFrame, TheTreeShowsStatesAndIconsAndLeavesOutDisabledBranches) {
  Open(1, false);
  Choose(100);
  struct Case {
    long cmd;
    State state;
  };
  // Commands 3 and 4 reach account 100 through a role, 2 is granted to it, 5 is open to everyone
  // and 6 is not held.
  for (const Case c : {Case{2, State::Direct}, Case{3, State::ThroughRole}, Case{4, State::ThroughRole},
                       Case{5, State::Public}, Case{6, State::NotHeld}}) {
    SCOPED_TRACE(c.cmd);
    EXPECT_EQ(c.state, StateOf(c.cmd));
  }
  EXPECT_EQ(nullptr, frame->NodeOf(7)) << "disabled";
  EXPECT_EQ(nullptr, frame->NodeOf(8)) << "below a disabled command";
  // Icons of iMenu: KOZVETLEN and NINCS have one, SZEREPBOL names a missing icon.
  ASSERT_EQ(2, frame->iMenu->Count());
  // The node keeps an index into iMenu, not the icon id from the table, so the two are compared
  // through IconIndex.
  EXPECT_EQ(frame->IconIndex(1), frame->NodeOf(2)->data(0, TAppRightsTree::kImageRole).toInt());
  EXPECT_EQ(frame->IconIndex(2), frame->NodeOf(6)->data(0, TAppRightsTree::kImageRole).toInt());
  EXPECT_GE(frame->IconIndex(1), 0);
  EXPECT_EQ(-1, frame->NodeOf(3)->data(0, TAppRightsTree::kImageRole).toInt());
  // The decoration also carries the state picture, so it is more than the command's own icon.
  EXPECT_FALSE(frame->NodeOf(2)->icon(0).isNull());

  // The account being entered holds nothing yet, so 2 and 3 fall to NotHeld, while Public stays
  // because it depends on no account.
  frame->aNewUser->Execute();
  for (const Case c : {Case{2, State::NotHeld}, Case{3, State::NotHeld}, Case{5, State::Public}}) {
    SCOPED_TRACE(c.cmd);
    EXPECT_EQ(c.state, StateOf(c.cmd)) << "while a new account is entered";
  }
}

TEST_F(RightsFrame, SpaceAndAPressOnTheStatePictureGrantAndRevoke) {
  Open(1, false);
  Choose(101);
  // Command 5 is Public and can't be granted, and 1 is the parent of 6, so Space on this pair
  // stores 1 and 6.
  Select({6, 5});
  frame->tvItems->setFocus();
  QTest::keyClick(frame->tvItems, Qt::Key_Space);
  EXPECT_EQ((std::set<long>{1, 6}), station.Granted(101)) << "Public left out, the ancestor comes along";
  EXPECT_EQ(State::Direct, StateOf(6));
  EXPECT_EQ(State::Direct, StateOf(1));

  Select({6});
  // Command 6 is held directly now, so the same press revokes it. Its parent 1 stays: a grant
  // pulls in ancestors, but a revoke doesn't take them away.
  PressState(6);
  EXPECT_EQ((std::set<long>{1}), station.Granted(101));
  EXPECT_EQ(State::NotHeld, StateOf(6));
  EXPECT_TRUE(frame->NodeOf(6)->isSelected()) << "the selection stays";

  // A press on the picture of a node that is not selected answers as Space: it selects the node
  // and grants it.
  Select({2});
  PressState(6);
  EXPECT_EQ((std::set<long>{1, 6}), station.Granted(101));
  EXPECT_EQ(State::Direct, StateOf(6));
  EXPECT_EQ(1, frame->tvItems->selectedItems().size());
  EXPECT_TRUE(frame->NodeOf(6)->isSelected());

  // Role-held and Public commands of a selection are left out; revoking takes the subtree.
  Choose(100);
  // Account 100 starts with 1 and 2. Of the selection, 3 comes from a role and 5 is Public, so 6
  // is the one grant added.
  Select({6, 3, 5});
  frame->aGrant->Execute();
  EXPECT_EQ((std::set<long>{1, 2, 6}), station.Granted(100));
  Select({1});
  // Checked means the next Execute will revoke. Since 1 is the ancestor of 2 and 6, all three rows
  // go.
  frame->aGrant->Update();
  EXPECT_TRUE(frame->aGrant->Checked());
  frame->aGrant->Execute();
  EXPECT_TRUE(station.Granted(100).empty());
  EXPECT_EQ(State::ThroughRole, StateOf(3)) << "role rights stay";
}

TEST_F(RightsFrame, AFailedGrantIsReportedByTheActionListAndLeavesNothingWritten) {
  Open(1, false);
  Choose(101);
  Select({6});
  {
    // The failure lasts for this block; the grant after it has to meet a working table, so the
    // object must be gone by then.
    righttest::FailingCalls failing;
    failing.FailInsert(10001, 4, 6, 10006);  // the grant of NINCS, after its parent ALAP
    frame->aGrant->Execute();
  }
  EXPECT_EQ(1u, vcl::MessageBoxService::Instance().Records().size());
  EXPECT_TRUE(station.Granted(101).empty()) << "the parent's row rolled back too";
  EXPECT_EQ(State::NotHeld, StateOf(6));
  EXPECT_EQ(State::NotHeld, StateOf(1));
  // Shows that the failed attempt left nothing half done in the editor either: the same selection
  // can be granted without choosing the account again.
  frame->aGrant->Execute();
  EXPECT_EQ((std::set<long>{1, 6}), station.Granted(101)) << "the next grant goes through";
}

TEST_F(RightsFrame, TabLeavesTheNameBoxAndEnterIsDropped) {
  Open(1, false);
  frame->aNewUser->Execute();
  QTest::keyClicks(frame->cbNev, "ab");
  // Enter must neither change the text nor save: the name is still AB and the new account is still
  // being entered.
  QTest::keyClick(frame->cbNev, Qt::Key_Return);
  EXPECT_EQ("AB", Name());
  frame->cbNev->setFocus();
  QApplication::processEvents();
  QTest::keyClick(frame->cbNev, Qt::Key_Tab);
  EXPECT_EQ("AB", Name());
  // The combo box and its inner line edit can each report the focus, so both have to be without
  // it.
  EXPECT_FALSE(frame->cbNev->hasFocus() || frame->cbNev->lineEdit()->hasFocus()) << "focus moved on";
}

// A name or password takes capitals, digits and the point: a key the box drops (an accented
// letter, a paste) refuses what was typed when the box is left, once, naming the form, and the
// box gets back what it held; a blank or hyphen is read as printed.
TEST_F(RightsFrame, AKeyTheBoxCannotTakeIsRefusedWhenTheBoxIsLeft) {
  Open(1, false);
  // The refusal hangs on focus events, and Qt delivers those in the active window, so the test
  // waits for activation before typing.
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  frame->aNewUser->Execute();
  // The first and third cases share the name box. The third expects exactly UJFELH, so it also
  // relies on the first having given the box back empty.
  const struct {
    const char* name;
    QLineEdit* box;
    QString keys;  // typed one by one; U+0016 is Ctrl+V's character
    bool refused;
  } cases[] = {
      {"an accented capital in the name", frame->cbNev->lineEdit(), vcl::ToQt("Árvíz"), true},
      {"a paste into the password", frame->ePsw, QString(QChar(0x16)), true},
      {"a name typed as printed", frame->cbNev->lineEdit(), "uj fel-h", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    // The clipboard holds plain letters the box would accept when typed, so a refusal comes from
    // the paste itself and not from its content.
    QGuiApplication::clipboard()->setText("titok");
    c.box->setFocus(Qt::MouseFocusReason);
    // Read after the focus has come in and before the first key, the same moment whose text the
    // frame has to give back.
    const QString held = c.box->text();
    for (const QChar ch : c.keys) {
      const bool paste = ch.unicode() == 0x16;
      // The event is built by hand so it can carry any character as its text; an accented letter
      // has no key code set here and is known by its text alone.
      QKeyEvent press(QEvent::KeyPress, paste ? Qt::Key_V : Qt::Key_unknown,
                      paste ? Qt::ControlModifier : Qt::NoModifier, QString(ch));
      QApplication::sendEvent(c.box, &press);
    }
    // Moving the focus away is what triggers the refusal; until then the dropped keys raise no
    // box.
    frame->tvItems->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const auto& boxes = vcl::MessageBoxService::Instance().Records();
    if (c.refused) {
      // Árvíz contains two accented letters, Á and í, yet one box appears: the refusal counts per
      // visit to the box, not per key.
      ASSERT_EQ(1u, boxes.size());
      EXPECT_EQ("A megadott adat nem megfelelő! A mező formája: ékezet nélküli betűk, számjegyek és pont.",
                boxes[0].text);
      EXPECT_EQ(held, c.box->text()) << "what it held before";
    } else {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ("UJFELH", Name());
    }
  }
}

TEST_F(RightsFrame, ADoubleClickThatOpensANodeGrantsOnlyOnce) {
  Open(1, false);
  Choose(101);
  // Open expanded every node, so the tree is closed again to give the double click something to
  // open.
  frame->tvItems->collapseAll();
  Select({1});
  // A double click comes as a press and a release, then the double click's own press.
  const QPoint picture = frame->tvItems->StateImageRect(frame->NodeOf(1)).center();
  QTest::mouseClick(frame->tvItems->viewport(), Qt::LeftButton, {}, picture);
  QTest::mouseDClick(frame->tvItems->viewport(), Qt::LeftButton, {}, picture);
  EXPECT_TRUE(frame->NodeOf(1)->isExpanded());
  // Had the double click acted on the picture as well, it would have revoked the fresh grant and
  // the set would be empty.
  EXPECT_EQ((std::set<long>{1}), station.Granted(101)) << "the press granted, the double click only opened it";
}

TEST_F(RightsFrame, ArrowsAndPlainClicksKeepOneNodeCtrlArrowsOpenAndCloseBranches) {
  Open(1, false);
  Select({2, 3, 4});
  frame->tvItems->setFocus();
  QTest::keyClick(frame->tvItems, Qt::Key_Down);
  EXPECT_EQ(1, frame->tvItems->selectedItems().size());

  Select({2, 3});
  QTest::mouseClick(frame->tvItems->viewport(), Qt::LeftButton, {},
                    frame->tvItems->visualItemRect(frame->NodeOf(6)).center());
  ASSERT_EQ(1, frame->tvItems->selectedItems().size());
  EXPECT_TRUE(frame->NodeOf(6)->isSelected());

  // Makes node 1 both current and selected: the Ctrl arrows act on the current node, the expand
  // and collapse actions on the selected ones.
  frame->tvItems->setCurrentItem(frame->NodeOf(1));
  QTest::keyClick(frame->tvItems, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_FALSE(frame->NodeOf(1)->isExpanded());
  QTest::keyClick(frame->tvItems, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_TRUE(frame->NodeOf(1)->isExpanded());
  frame->aFulCollapse->Execute();
  EXPECT_FALSE(frame->NodeOf(1)->isExpanded());
  frame->aExpand->Execute();
  EXPECT_TRUE(frame->NodeOf(1)->isExpanded());
}

TEST_F(RightsFrame, CheckingOneRoleLinksEverySelectedItem) {
  Open(1, false);
  Choose(101);
  // Both pointers are used again after links are written, so linking must update the checks in
  // place; refilling the list would leave them dangling.
  QListWidgetItem* r3 = frame->RoleItemOf(203);
  QListWidgetItem* k1 = frame->RoleItemOf(205);
  ASSERT_TRUE(r3 && k1);
  frame->lbRoles->clearSelection();
  r3->setSelected(true);
  k1->setSelected(true);
  // Clicks the box of 203 alone, and 205 follows because it is selected too. A click on a box
  // leaves the selection as it is, or the second item would be lost before the link.
  QTest::mouseClick(frame->lbRoles->viewport(), Qt::LeftButton, {}, frame->lbRoles->CheckRect(r3).center());
  EXPECT_EQ((std::set<long>{203, 205}), station.Links(101));
  EXPECT_EQ(Qt::Checked, r3->checkState());
  EXPECT_EQ(Qt::Checked, k1->checkState());
  // Linking a role also changes what the account holds, so the tree has to be refreshed along with
  // the list.
  EXPECT_EQ(State::ThroughRole, StateOf(2)) << "the role's command";

  // aGrantRole on a checked current item unlinks the selection, on an unchecked one links it.
  frame->lbRoles->setCurrentItem(k1, QItemSelectionModel::ClearAndSelect);
  frame->aGrantRole->Update();
  EXPECT_TRUE(frame->aGrantRole->Checked());
  frame->aGrantRole->Execute();
  EXPECT_EQ((std::set<long>{203}), station.Links(101));
  EXPECT_EQ(Qt::Unchecked, k1->checkState());
  frame->aGrantRole->Execute();
  EXPECT_EQ((std::set<long>{203, 205}), station.Links(101));
  EXPECT_EQ(Qt::Checked, k1->checkState());

  // A role's list holds the users, checked where they are members.
  Choose(203);
  EXPECT_EQ(Qt::Checked, frame->RoleItemOf(101)->checkState());
  EXPECT_EQ(Qt::Unchecked, frame->RoleItemOf(100)->checkState());
}

TEST_F(RightsFrame, ALimitedAdministratorSeesOnlyWhatHeHoldsAndHisOwnSetsFollow) {
  Open(102, true);
  EXPECT_EQ(nullptr, frame->NodeOf(3));
  EXPECT_EQ(nullptr, frame->NodeOf(4));
  EXPECT_NE(nullptr, frame->NodeOf(5)) << "Public";
  Choose(101);
  EXPECT_EQ(nullptr, frame->RoleItemOf(201)) << "holds commands he lacks";
  EXPECT_NE(nullptr, frame->RoleItemOf(203));
  EXPECT_NE(nullptr, frame->RoleItemOf(204));

  // 100 holds commands he lacks: shown, nothing may be changed for it.
  Choose(100);
  EXPECT_EQ("URES", Name());
  // Together with the selected node and the list row below, this gives each of the three actions
  // something to work on, so their refusal comes from the account and not from missing input.
  QTest::keyClicks(frame->cbNev, "x");
  Select({6});
  frame->lbRoles->setCurrentRow(0);
  EXPECT_FALSE(Runs(frame->aSave));
  EXPECT_FALSE(Runs(frame->aGrant));
  EXPECT_FALSE(Runs(frame->aGrantRole));
  // Calling the handler directly passes by the disabled state of the action, which shows that the
  // handler checks the right itself and does not lean on Update.
  frame->aSave->OnExecute(frame->aSave);
  frame->aGrant->OnExecute(frame->aGrant);
  frame->aGrantRole->OnExecute(frame->aGrantRole);
  EXPECT_EQ((std::set<long>{1, 2}), station.Granted(100));
  EXPECT_EQ((std::set<long>{201}), station.Links(100));
  // Drops the typed name, so the next account is chosen with nothing pending.
  frame->aCancel->Execute();

  // His own account: linking himself to 204 (NINCS) and giving up ALAP leaves NINCS through the
  // role; unlinking 204 then takes NINCS from him, and 204 is no longer offered.
  Choose(102);
  frame->lbRoles->clearSelection();
  frame->RoleItemOf(204)->setSelected(true);
  QTest::mouseClick(frame->lbRoles->viewport(), Qt::LeftButton, {},
                    frame->lbRoles->CheckRect(frame->RoleItemOf(204)).center());
  ASSERT_EQ((std::set<long>{204}), station.Links(102));
  Select({1});
  frame->aGrant->Execute();
  ASSERT_EQ((std::set<long>{}), station.Granted(102));
  Choose(101);
  EXPECT_NE(nullptr, frame->RoleItemOf(204)) << "NINCS is still his through 204";
  EXPECT_EQ(nullptr, frame->RoleItemOf(203)) << "KOZVETLEN is gone";
  Choose(102);
  frame->lbRoles->setCurrentItem(frame->RoleItemOf(204), QItemSelectionModel::ClearAndSelect);
  // The link to 204 is checked, so running the action removes it.
  frame->aGrantRole->Execute();
  ASSERT_TRUE(station.Links(102).empty());
  Choose(101);
  EXPECT_EQ(nullptr, frame->RoleItemOf(204));
}

// Role 203 (KOZVETLEN) is his to change, but 100, who holds more than he does, is in it: the
// revoke and the unlink that would lower 100 are disabled and refused when run anyway.
TEST_F(RightsFrame, ALimitedAdministratorCannotLowerAMemberThatHoldsMoreThanHeDoes) {
  // The first frame belongs to an unlimited user and serves to link 100 to role 203; the rows stay
  // in the station when the second Open replaces the frame.
  Open(1, false);
  Choose(100);
  frame->lbRoles->clearSelection();
  frame->RoleItemOf(203)->setSelected(true);
  QTest::mouseClick(frame->lbRoles->viewport(), Qt::LeftButton, {},
                    frame->lbRoles->CheckRect(frame->RoleItemOf(203)).center());
  ASSERT_EQ((std::set<long>{201, 203}), station.Links(100));

  Open(102, true);
  Choose(203);
  Select({2});
  EXPECT_FALSE(Runs(frame->aGrant)) << "a revoke from 203 lowers 100";
  // The revoke is tried in three ways, through the handler, the state picture and Space, since
  // each could reach the editor by its own path.
  frame->aGrant->OnExecute(frame->aGrant);
  PressState(2);
  QTest::keyClick(frame->tvItems, Qt::Key_Space);
  EXPECT_EQ((std::set<long>{2}), station.Granted(203));
  EXPECT_EQ(State::Direct, StateOf(2));

  QListWidgetItem* member = frame->RoleItemOf(100);
  ASSERT_NE(nullptr, member);
  ASSERT_EQ(Qt::Checked, member->checkState());
  frame->lbRoles->setCurrentItem(member, QItemSelectionModel::ClearAndSelect);
  EXPECT_FALSE(Runs(frame->aGrantRole));
  frame->aGrantRole->OnExecute(frame->aGrantRole);
  QTest::mouseClick(frame->lbRoles->viewport(), Qt::LeftButton, {}, frame->lbRoles->CheckRect(member).center());
  // The click toggles the box before the editor can refuse, so the frame has to put the mark back
  // to match the stored link.
  EXPECT_EQ(Qt::Checked, member->checkState()) << "the mark shows what is stored";
  EXPECT_EQ((std::set<long>{201, 203}), station.Links(100));

  // Raising 203, and linking a user who holds nothing, are still his to do.
  Select({6});
  EXPECT_TRUE(Runs(frame->aGrant));
  frame->lbRoles->setCurrentItem(frame->RoleItemOf(101), QItemSelectionModel::ClearAndSelect);
  EXPECT_TRUE(Runs(frame->aGrantRole));
}

TEST_F(RightsFrame, GatesOfTheShellsNumbersHideAndRefuse) {
  // The logged-in user lacks 79 (aSave) and 81 (aGrantRole).
  Open(1, false, true, [](long id) { return id != 79 && id != 81; });
  EXPECT_FALSE(frame->aSave->Visible());
  EXPECT_FALSE(frame->aGrantRole->Visible());
  EXPECT_TRUE(frame->aNewUser->Visible());
  EXPECT_TRUE(frame->aGrant->Visible());
  EXPECT_TRUE(frame->aCancel->Visible());
  Choose(101);
  QTest::keyClicks(frame->cbNev, "x");
  EXPECT_FALSE(Runs(frame->aSave));
  frame->aSave->OnExecute(frame->aSave);
  // Says that the editor still works on account 101: the refused save has not moved it to another
  // one.
  EXPECT_FALSE(frame->Editor().Rights().GetUserId() != 101);
  RdmUsers users;
  // A second reader opened on the same tables sees what is stored, whatever the frame itself still
  // holds in memory.
  users.Open(station.Map(), true, false);
  EXPECT_FALSE(users.IsNameTaken("TAGX")) << "nothing written";
  frame->lbRoles->setCurrentItem(frame->RoleItemOf(203), QItemSelectionModel::ClearAndSelect);
  frame->aGrantRole->OnExecute(frame->aGrantRole);
  EXPECT_TRUE(station.Links(101).empty());

  // Without any right given, Init loads the logged-in user's own rights: the first user has none.
  frame = std::make_unique<TfraAppRights>(nullptr);
  frame->SetActionRights({28, 73, 74, 75, 76, 77, 78, 79, 80, 81});
  EXPECT_TRUE(frame->aSave->Visible()) << "before Init the gates do not apply";
  ASSERT_TRUE(frame->Init(station.Map(), 0, 1, nullptr, true, true));
  EXPECT_FALSE(frame->aSave->Visible());
  EXPECT_FALSE(frame->aNewUser->Visible());
  // Cancel is not among the five gated actions, so it stays even for a user without rights.
  EXPECT_TRUE(frame->aCancel->Visible());
}

TEST_F(RightsFrame, AFailingInitShowsTheBoxAndAnswersFalse) {
  TfraAppRights failing(nullptr);
  // A map with no tables described makes Init fail at its first steps, without damage to the
  // station.
  DbDescMap empty;
  EXPECT_FALSE(failing.Init(empty, 0, 1, nullptr, true, true));
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Hiba történt!", boxes[0].caption);
  EXPECT_FALSE(boxes[0].hasOwner);
  EXPECT_TRUE(boxes[0].flags & vcl::MB_TOPMOST);
  const std::string& text = boxes[0].text;
  EXPECT_EQ(0, failing.tvItems->topLevelItemCount());
  // The labels and the rule of 49 hyphens are checked, but not the values behind them, which
  // depend on where the failure arose.
  EXPECT_NE(std::string::npos, text.find("\n" + std::string(49, '-') + "\nKiegészítő információk:\nHibakód:\t"));
  EXPECT_NE(std::string::npos, text.find("\nModul:\t"));
  EXPECT_NE(std::string::npos, text.find("\nEljárás:\t"));
  EXPECT_NE(std::string::npos, text.find("\nSor:\t"));
}

TEST_F(RightsFrame, InitAgainKeepsTheShownAccountAndAFailingOneLeavesNothingOfTheFreedMenu) {
  Open(1, false);
  Choose(101);
  // With a null menu Init builds its own, so this second call replaces the menu the tree was
  // filled from; the nodes must be rebuilt and the chosen account kept.
  ASSERT_TRUE(frame->Init(station.Map(), 0, 1, nullptr, false, false));
  EXPECT_EQ("TAG", Name());
  EXPECT_EQ(101, frame->Editor().EditedAccount());
  EXPECT_NE(nullptr, frame->NodeOf(6));

  DbDescMap empty;
  EXPECT_FALSE(frame->Init(empty, 0, 1, nullptr, false, false));
  // Nodes and names must go when Init fails, or a click could reach a menu that no longer exists.
  EXPECT_EQ(0, frame->tvItems->topLevelItemCount());
  EXPECT_EQ(0, frame->cbNev->count());
  for (vcl::TAction* a : {frame->aNewUser, frame->aSave, frame->aGrant, frame->aGrantRole}) {
    SCOPED_TRACE(a->Name());
    // Runs calls each update handler, so these must also cope with a frame that has no menu and no
    // account, and answer with a disabled action.
    EXPECT_FALSE(Runs(a));
  }
}

}  // namespace fra_apprights_test
