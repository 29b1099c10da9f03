// The frame exports through the library as a host loads it, every frame row a recording frame:
// what each type's row receives on creation, on a second KVQ_Init and when shown; the workshop
// decision; showing one frame at a time; parents; the calls a host callback may not make; and the
// kit shared with the host (handles, boxes, idle updates, the host's open transaction).
#include <gtest/gtest.h>

#include <QApplication>

#include "FrameHostFixture.h"
#include "DbHandler/KeyCoder.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "Vcl/HandleTable.h"
#include "Vcl/Help.h"

namespace {

using ormidextest::FrameHost;
using ormidextest::Recorder;
using CallList = std::vector<std::string>;

// Stands for no frame: KVQ_Init with it makes the forms that do not depend on a type, and
// KVQ_ShowFrame with it closes the current frame and shows none.
constexpr KvqFrameType kNone = static_cast<KvqFrameType>(-1);

// Drives the library with recording frames. A record reads "slot:call"; slots 0 to 10 are the
// frame types, 11 the second variant of type 7, and 12 and 13 forms made by every successful first
// KVQ_Init. Calls() hands over what was recorded since it was last asked, so a call with its
// result dropped just clears the list.
class KvqFrames : public FrameHost {
protected:
  // A fresh start: nothing made, then the forms every KVQ_Init makes.
  void Fresh() {
    // Dropping the calls at the end removes the records of slots 12 and 13, so the lists expected
    // afterwards hold the calls of the type under test. A failed assertion leaves only this
    // helper.
    ASSERT_EQ(KVQ_OK, lib->KVQ_DeInit()) << ErrorText();
    ASSERT_EQ(KVQ_OK, lib->KVQ_Init(0, static_cast<int32_t>(host.parentHandle), kNone)) << ErrorText();
    Calls();
  }
  int32_t Init(KvqFrameType type) { return lib->KVQ_Init(0, static_cast<int32_t>(host.parentHandle), type); }
};

TEST_F(KvqFrames, InitBeforeAConnectMakesNothingNotEvenTheHelpHook) {
  // The fixture comes with a connection, so it is closed first.
  lib->KVQ_CloseConnection();
  EXPECT_EQ(KVQ_NO_CONNECTION, Init(0));
  // A missing connection is told by the code alone, without an error text.
  EXPECT_EQ("", ErrorText());
  EXPECT_TRUE(Calls().empty());
  // With the help hook in place this context has the page "muszer.htm", so the empty answer shows
  // that the hook was not set.
  EXPECT_EQ("", vcl::HelpSystem::Instance().ContextPage(4100));
}

TEST_F(KvqFrames, TypeMinusOneMakesTheModuleTheDialogAndTheViewButNoFrame) {
  ASSERT_EQ(KVQ_OK, Init(kNone)) << ErrorText();
  // The order counts: slot 13 is made and prepared before slot 12.
  EXPECT_EQ((CallList{"13:construct", "13:prepareOnCreate", "12:construct", "12:prepareOnCreate"}), Calls());
  EXPECT_EQ("muszer.htm", vcl::HelpSystem::Instance().ContextPage(4100));
  EXPECT_EQ(KVQ_OK, Init(kNone));
  EXPECT_TRUE(Calls().empty()) << "the dialog and the view are made once";
}

TEST_F(KvqFrames, EachTypeIsMadePreparedAndShownAsItsRowSays) {
  // The settings are read by the connect, so the file has to be written before it. Level 2 makes
  // the passed value differ from the default of 0.
  host.WriteEdiIni("[Log]\r\nLevel=2\r\n");
  ASSERT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection));
  // The three lists are the calls of the first KVQ_Init, of a second one with the same type, and
  // of KVQ_ShowFrame.
  struct Case {
    KvqFrameType type;
    CallList created, again, shown;
  };
  // Rows with prepareOnCreate are prepared once and a second KVQ_Init leaves them alone; rows with
  // prepareOnInit are prepared again by each KVQ_Init. The log level reaches some frames on
  // KVQ_Init, some when shown, and type 4 both times. Type 7 makes slot 11 along with its own.
  const Case cases[] = {
      {0, {"0:construct", "0:setLogLevel 2", "0:prepareOnCreate", "0:setCarLink null"}, {}, {"0:refresh"}},
      {1, {"1:construct", "1:prepareOnCreate"}, {}, {"1:refresh"}},
      {2, {"2:construct", "2:prepareOnCreate"}, {}, {"2:refresh"}},
      {3, {"3:construct", "3:prepareOnCreate"}, {}, {"3:refresh"}},
      {4,
       {"4:construct", "4:setLogLevel 2", "4:setSubWindow 0 ", "4:prepareOnInit"},
       {"4:setLogLevel 2", "4:setSubWindow 0 ", "4:prepareOnInit"},
       {"4:setLogLevel 2", "4:setSubWindow 0 ", "4:refresh"}},
      {5, {"5:construct", "5:setLogLevel 2", "5:prepareOnInit"}, {"5:setLogLevel 2", "5:prepareOnInit"}, {"5:refresh"}},
      {6, {"6:construct", "6:prepareOnInit"}, {"6:prepareOnInit"}, {"6:setLogLevel 2", "6:refresh"}},
      {7,
       {"7:construct", "7:prepareOnInit", "11:construct", "11:prepareOnInit"},
       {"7:prepareOnInit", "11:prepareOnInit"},
       {"7:setLogLevel 2", "7:refresh"}},
      {8, {"8:construct", "8:prepareOnCreate", "8:setCarLink null"}, {}, {"8:setLogLevel 2", "8:refresh"}},
      {9, {"9:construct", "9:prepareOnCreate"}, {}, {"9:refresh"}},
      {10, {"10:construct", "10:prepareOnCreate"}, {}, {"10:refresh"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Fresh();
    ASSERT_EQ(KVQ_OK, Init(c.type)) << ErrorText();
    EXPECT_EQ(c.created, Calls());
    ASSERT_EQ(KVQ_OK, Init(c.type)) << ErrorText();
    EXPECT_EQ(c.again, Calls());
    ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(c.type)) << ErrorText();
    EXPECT_EQ(c.shown, Calls());
    // The type serves as the slot number. For type 7 this holds because the file has no
    // ELSOFORG_PAR, and mode 0 shows slot 7.
    const int slot = static_cast<int>(c.type);
    ASSERT_NE(nullptr, FrameOf(slot));
    EXPECT_TRUE(Shown(slot));
    EXPECT_EQ(host.parent.get(), FrameOf(slot)->parentWidget());
    EXPECT_EQ(KVQ_OK, lib->KVQ_HideFrame(c.type));
    EXPECT_FALSE(Shown(slot));
  }
}

TEST_F(KvqFrames, TypesOutsideTheTableBecomeCurrentAndShowNothing) {
  Fresh();
  ASSERT_EQ(KVQ_OK, Init(0));
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(0));
  Calls();
  // Type 11 is outside the table although slot 11 exists. Showing it closes frame 0 and makes 11
  // the current type, so the return to 0 has no frame to ask.
  EXPECT_EQ(KVQ_OK, lib->KVQ_ShowFrame(11));
  EXPECT_EQ((CallList{"0:closeRequest"}), Calls());
  EXPECT_EQ(KVQ_OK, lib->KVQ_ShowFrame(0));
  EXPECT_EQ((CallList{"0:refresh"}), Calls()) << "11 was current: nothing to close";
  EXPECT_EQ(KVQ_OK, lib->KVQ_ShowFrame(kNone));
  EXPECT_EQ((CallList{"0:closeRequest"}), Calls());
  EXPECT_EQ(KVQ_OK, lib->KVQ_ShowFrame(0));
  EXPECT_EQ((CallList{"0:refresh"}), Calls());
  // Hiding and aligning a type without a row succeed and reach no frame.
  EXPECT_EQ(KVQ_OK, lib->KVQ_HideFrame(kNone));
  EXPECT_EQ(KVQ_OK, lib->KVQ_AlignToClient(kNone, 1));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(KvqFrames, TheWorkshopDatabasesDecideTheLinkAndFramesOneToThree) {
  Fresh();
  for (const KvqFrameType type : {1u, 2u, 3u}) ASSERT_EQ(KVQ_OK, Init(type));
  EXPECT_EQ((CallList{"1:construct", "1:prepareOnCreate", "2:construct", "2:prepareOnCreate", "3:construct",
                      "3:prepareOnCreate"}),
            Calls());

  // Set before Fresh, because the decision is taken anew by the KVQ_Init that follows a
  // KVQ_DeInit.
  Recorder().workshopPresent = true;
  Fresh();
  for (const KvqFrameType type : {1u, 2u, 3u}) ASSERT_EQ(KVQ_OK, Init(type));
  ASSERT_EQ(KVQ_OK, Init(0));
  // The three calls before it succeeded but recorded nothing, so the list holds type 0 alone. It
  // now gets a link, where it gets null without the workshop databases.
  EXPECT_EQ((CallList{"0:construct", "0:setLogLevel 0", "0:prepareOnCreate", "0:setCarLink plv6"}), Calls());
  // The refusal comes at showing, not at KVQ_Init.
  EXPECT_EQ(4, lib->KVQ_ShowFrame(1)) << "frames 1-3 are not made beside the workshop databases";
  ErrorText();
  ASSERT_EQ(KVQ_OK, lib->KVQ_DeInit());
  const CallList down = Calls();
  EXPECT_NE(down.end(), std::find(down.begin(), down.end(), "link:destroyed plv6"));
  // The next KVQ_Init on the same connection makes the link again.
  ASSERT_EQ(KVQ_OK, Init(kNone));
  const CallList again = Calls();
  EXPECT_NE(again.end(), std::find(again.begin(), again.end(), "link:make"));
}

TEST_F(KvqFrames, AModuleWhoseBindingFailedIsMadeAndBoundAgainByTheNextInit) {
  ASSERT_EQ(KVQ_OK, lib->KVQ_DeInit());
  ASSERT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection));
  // The client library can be told to let the nth read of a connection fail. The function is
  // looked up in the module that the loader has already opened.
  auto failNthRead = reinterpret_cast<QelDbFn_FailNthRead*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthRead"));
  ASSERT_NE(nullptr, failNthRead);
  // The first read of the binding that does not fail quietly (the rights do) fails it.
  int32_t failed = KVQ_OK;
  // Some reads of the binding may fail without failing KVQ_Init, so n is raised until one is
  // reported. Every round connects afresh, because a module already bound would not read again.
  for (int nth = 1; nth < 20 && failed == KVQ_OK; ++nth) {
    ASSERT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection));
    ASSERT_EQ(0, failNthRead(host.connection, nth, 10014));
    failed = Init(0);
    // The failing is switched off before anything else reads on this connection.
    failNthRead(host.connection, 0, 0);
    if (failed == KVQ_OK) {
      ASSERT_EQ(KVQ_OK, lib->KVQ_DeInit());
    }
  }
  // The code of the failed read comes out of KVQ_Init unchanged.
  ASSERT_EQ(10014, failed);
  ErrorText();
  EXPECT_EQ(nullptr, FrameOf(0)) << "nothing is made after a failed binding";
  EXPECT_EQ(2000, lib->KVQ_ShowFrame(0)) << "the unbound module has no master data";
  ErrorText();
  // No new connect is needed: the next KVQ_Init replaces the unbound module by itself.
  ASSERT_EQ(KVQ_OK, Init(0)) << ErrorText();
  EXPECT_EQ(KVQ_OK, lib->KVQ_ShowFrame(0)) << ErrorText();
  EXPECT_TRUE(Shown(0));
}

TEST_F(KvqFrames, TheCarDatabaseFrameHandsItsLinkToTheCertificateFrames) {
  Fresh();
  // Frames 0 and 8 have to exist first, as they are the ones that receive the link when frame 3 is
  // made.
  ASSERT_EQ(KVQ_OK, Init(0));
  ASSERT_EQ(KVQ_OK, Init(8));
  Calls();
  ASSERT_EQ(KVQ_OK, Init(3));
  // The link is handed on between the making of frame 3 and its preparation, and replaces the null
  // link the two frames got when they were made.
  EXPECT_EQ((CallList{"3:construct", "0:setCarLink kdb", "8:setCarLink kdb", "3:prepareOnCreate"}), Calls());
}

TEST_F(KvqFrames, ShowingClosesTheCurrentFrameFirstAndARefusalKeepsIt) {
  Fresh();
  ASSERT_EQ(KVQ_OK, Init(5));
  ASSERT_EQ(KVQ_OK, Init(6));
  Calls();
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(5));
  EXPECT_EQ((CallList{"5:refresh"}), Calls()) << "the first show asks nothing";
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(5));
  EXPECT_EQ((CallList{"5:closeRequest", "5:refresh"}), Calls()) << "the shown type is closed first";

  // One refusal is queued. Once it is used up the frame agrees to close again.
  Recorder().closeAnswers[5] = {false};
  // The current frame is asked before the new one is touched, so after a refusal frame 6 has
  // received no call at all and 5 stays visible.
  EXPECT_EQ(KVQ_KEPT_OPEN, lib->KVQ_ShowFrame(6));
  EXPECT_EQ((CallList{"5:closeRequest"}), Calls());
  EXPECT_TRUE(Shown(5));
  EXPECT_FALSE(Shown(6));
  EXPECT_EQ(KVQ_OK, lib->KVQ_ShowFrame(6));
  EXPECT_EQ((CallList{"5:closeRequest", "6:setLogLevel 0", "6:refresh"}), Calls()) << "5 stayed the current type";
  EXPECT_EQ(KVQ_OK, lib->KVQ_HideFrame(3)) << "a frame that does not exist closes";
}

TEST_F(KvqFrames, AMissingFrameOfTypesOneToThreeIsRefusedWithItsName) {
  const std::pair<KvqFrameType, const char*> cases[] = {{1, "CLIENT"}, {2, "CAR"}, {3, "KDB"}};
  for (const auto& [type, name] : cases) {
    SCOPED_TRACE(name);
    // With its row switched off a type yields no frame. KVQ_Init still succeeds, and the error
    // appears when the frame is to be shown.
    Recorder().setRow(static_cast<int>(type), false);
    Fresh();
    EXPECT_EQ(KVQ_OK, Init(type));
    EXPECT_EQ(4, lib->KVQ_ShowFrame(type));
    const std::string text = ErrorText();
    EXPECT_NE(std::string::npos, text.find("Nem megengedett művelet!")) << text;
    EXPECT_NE(std::string::npos, text.find(name)) << text;
    // The row is put back, so the next case has just its own row missing.
    Recorder().setRow(static_cast<int>(type), true);
  }
  Recorder().setRow(4, false);
  Fresh();
  EXPECT_EQ(KVQ_OK, Init(4));
  EXPECT_EQ(KVQ_OK, lib->KVQ_ShowFrame(4)) << "other types without a frame show nothing";
}

TEST_F(KvqFrames, TheFirstRegistrationVariantFollowsTheModeAndTheToken) {
  KeyCoder coder;
  ASSERT_TRUE(coder.IsValid());
  struct Case {
    const char* ini;
    bool identified;
    int shown;  // the slot shown, -1 for none
  };
  // Mode 0 shows slot 7 without a token. Mode 1 shows slot 7 with a token and slot 11 without.
  // Mode 2 shows slot 7 with a token and nothing without.
  const Case cases[] = {
      {"[MODE]\r\nELSOFORG_PAR=0\r\n", false, 7},  {"[MODE]\r\nELSOFORG_PAR=1\r\n", true, 7},
      {"[MODE]\r\nELSOFORG_PAR=1\r\n", false, 11}, {"[MODE]\r\nELSOFORG_PAR=2\r\n", false, -1},
      {"[MODE]\r\nELSOFORG_PAR=2\r\n", true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ini) + (c.identified ? " identified" : ""));
    host.WriteEdiIni(c.ini);
    ASSERT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection));
    Fresh();
    ASSERT_EQ(KVQ_OK, Init(7));
    // One byte more than the 20 characters of a token, all zero, so the text is terminated and an
    // unidentified case passes an empty token.
    char token[21] = {};
    if (c.identified) {
      ASSERT_EQ(0, coder.MakeToken(token, 20));
    }
    // The token is given after KVQ_Init has made both variants and before the showing that picks
    // one. An empty token is answered with 2.
    EXPECT_EQ(c.identified ? 0 : 2, lib->KVQ_SetKey(token));
    ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(7));
    EXPECT_EQ(c.shown == 7, Shown(7));
    EXPECT_EQ(c.shown == 11, Shown(11));
  }
}

TEST_F(KvqFrames, AlignmentTakesTheLowByteAndSizingReachesHiddenFrames) {
  Fresh();
  ASSERT_EQ(KVQ_OK, Init(7));
  // Qt holds back the resize events of a hidden widget, so the panel is shown for its new sizes to
  // reach the aligned frame.
  host.parent->show();
  host.parent->resize(300, 200);
  EXPECT_EQ(KVQ_OK, lib->KVQ_AlignToClient(7, 1));
  host.parent->resize(701, 499);
  EXPECT_EQ(QRect(0, 0, 701, 499), FrameOf(7)->geometry());
  EXPECT_NE(QRect(0, 0, 701, 499), FrameOf(11)->geometry()) << "only the normal variant is aligned";

  // 256 is 0x100 with a low byte of 0, so alignment is switched off and the frame keeps the 701 by
  // 499 of the last resize.
  EXPECT_EQ(KVQ_OK, lib->KVQ_AlignToClient(7, 256));
  host.parent->resize(500, 400);
  EXPECT_EQ(QRect(0, 0, 701, 499), FrameOf(7)->geometry()) << "256 has a low byte of 0";

  // Sizing reaches both variants although neither is shown. The negative height of -5 becomes 0.
  lib->KVQ_ResizeFrame(10, 20, 333, -5);
  for (const int slot : {7, 11}) {
    EXPECT_FALSE(Shown(slot));
    EXPECT_EQ(QRect(10, 20, 333, 0), FrameOf(slot)->geometry()) << slot;
  }
}

TEST_F(KvqFrames, SubWindowAndPresetVehicleReachTheProofSheetFrameBeforeAndAfterItIsMade) {
  Fresh();
  // The low byte counts here too: 0x101 means 1 and 0x100 further down means 0. There is no frame
  // yet, so the value is kept until type 4 is made.
  EXPECT_EQ(KVQ_OK, lib->KVQ_SetSubWin(0x101));
  EXPECT_EQ(KVQ_OK, lib->KVQ_SetGepjmID("00000000000000000000042"));
  // A null identifier is refused and the one set before it stays, as the calls of the new frame
  // show. An empty string does clear it.
  EXPECT_EQ(KVQ_MISSING_VALUE, lib->KVQ_SetGepjmID(nullptr));
  ASSERT_EQ(KVQ_OK, Init(4));
  EXPECT_EQ((CallList{"4:construct", "4:setLogLevel 0", "4:setSubWindow 1 00000000000000000000042", "4:prepareOnInit"}),
            Calls());
  EXPECT_EQ(KVQ_OK, lib->KVQ_SetSubWin(0x100));
  EXPECT_EQ(KVQ_OK, lib->KVQ_SetGepjmID(""));
  // The frame already exists, so the changed values are handed to it again when it is shown,
  // before its refresh.
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(4));
  EXPECT_EQ((CallList{"4:setLogLevel 0", "4:setSubWindow 0 ", "4:refresh"}), Calls());
}

TEST_F(KvqFrames, AFrameDocksIntoTheHostsPanelOrBecomesAWindowAndAnUnknownHandleIsRefused) {
  ASSERT_EQ(KVQ_OK, lib->KVQ_DeInit());
  Calls();
  // Offscreen, as off X11, a number outside the kit's table is no window to dock into.
  EXPECT_EQ(4, lib->KVQ_Init(0, static_cast<int32_t>(host.parentHandle + 7), 9));
  const std::string refusal = ErrorText();
  EXPECT_NE(std::string::npos, refusal.find("parentWindow")) << refusal;
  EXPECT_NE(std::string::npos, refusal.find(std::to_string(host.parentHandle + 7))) << refusal;
  EXPECT_TRUE(Calls().empty()) << "refused before anything is made";
  EXPECT_EQ("", vcl::HelpSystem::Instance().ContextPage(4100));

  // A parent of 0 is allowed and makes the frame a window of its own. The docking check uses
  // another type, so that its frame is newly made with the other parent.
  ASSERT_EQ(KVQ_OK, lib->KVQ_Init(0, 0, 9)) << ErrorText();
  ASSERT_NE(nullptr, FrameOf(9));
  EXPECT_TRUE(FrameOf(9)->isWindow());
  ASSERT_EQ(KVQ_OK, lib->KVQ_Init(0, static_cast<int32_t>(host.parentHandle), 10));
  EXPECT_EQ(host.parent.get(), FrameOf(10)->parentWidget()) << "the library found the host's panel by its handle";
}

TEST_F(KvqFrames, TheLibrarysActionsUpdateInTheHostsIdleMoment) {
  Fresh();
  ASSERT_EQ(KVQ_OK, Init(9));
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(9));
  host.parent->show();
  // Making and showing the frame may already have caused updates, so the count starts again here.
  Recorder().idleUpdates.clear();
  // The host's side calls this, and the library's actions answer, so both work with the same
  // application object.
  vcl::Application::Instance().Idle();
  EXPECT_EQ(1, Recorder().idleUpdates[9]);
  // Type 10 was not made in this test and has nothing to update.
  EXPECT_EQ(0, Recorder().idleUpdates[10]);
  host.parent->hide();
}

// The frame-closed callback is a plain function without a context argument, so its answers are
// left in globals for the test to read.
int g_refusedDeInit = 0;
int g_refusedHide = 0;
int g_refusedClose = 0;
int g_refusedConnect = 0;
int g_tokenAnswer = -1;
std::string g_refusalText;
void CallsOutOfOrder() {
  const OrmidexFunctions& lib = ormidex::Functions();
  g_refusedDeInit = lib.KVQ_DeInit();
  // Read at once, before the next refused call can put its own text in its place.
  g_refusalText = lib.KVQ_GetErrorText();
  g_refusedHide = lib.KVQ_HideFrame(4);
  g_refusedClose = lib.KVQ_CloseConnection();
  g_refusedConnect = lib.KVQ_InitConnection("STAVELO", "ADMIN", "x", 0);
  g_tokenAnswer = lib.KVQ_SetKey("");
}

TEST_F(KvqFrames, ACallbackMayNotDestroyOrSwitchFrames) {
  Fresh();
  ASSERT_EQ(KVQ_OK, Init(4));
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(4));
  Calls();
  lib->KVQ_SetFrameClosedCallbackFn(&CallsOutOfOrder);
  // The callback runs inside this call. Its four refused calls do not disturb the outer one, which
  // still closes the frame and returns KVQ_OK.
  EXPECT_EQ(KVQ_OK, lib->KVQ_HideFrame(4));
  EXPECT_EQ(4, g_refusedDeInit);
  EXPECT_NE(std::string::npos, g_refusalText.find("KVQ_DeInit")) << g_refusalText;
  EXPECT_EQ(4, g_refusedHide);
  EXPECT_EQ(4, g_refusedClose);
  EXPECT_EQ(4, g_refusedConnect);
  EXPECT_EQ(2, g_tokenAnswer) << "the token export works inside a callback";
  EXPECT_EQ((CallList{"4:closeRequest"}), Calls()) << "nothing was destroyed";
  // The mark that a callback is running is taken back afterwards, or later calls of the host would
  // be refused as well.
  EXPECT_FALSE(Recorder().inCallback());
}

TEST_F(KvqFrames, DeInitWithNothingTwiceAndRefusedByTheShownFrame) {
  ASSERT_EQ(KVQ_OK, lib->KVQ_DeInit());
  EXPECT_EQ(KVQ_OK, lib->KVQ_DeInit());
  Fresh();
  ASSERT_EQ(KVQ_OK, Init(5));
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(5));
  Calls();
  // The refusal holds for one question, so the first KVQ_DeInit is stopped and the second goes
  // through.
  Recorder().closeAnswers[5] = {false};
  // A refused KVQ_DeInit destroys no frame, but it is not without effect: the help hook has
  // already been removed.
  EXPECT_EQ(KVQ_KEPT_OPEN, lib->KVQ_DeInit());
  EXPECT_EQ((CallList{"5:closeRequest"}), Calls());
  EXPECT_TRUE(Shown(5));
  EXPECT_EQ("", vcl::HelpSystem::Instance().ContextPage(4100)) << "the help hook went first";
  EXPECT_EQ(KVQ_OK, lib->KVQ_DeInit());
  // The shown frame is asked first. Then the forms of slots 12 and 13 go, and the frame last.
  EXPECT_EQ((CallList{"5:closeRequest", "12:destroyed", "13:destroyed", "5:destroyed"}), Calls());
  EXPECT_EQ(nullptr, FrameOf(5));
}

TEST_F(KvqFrames, ClosingTheConnectionLeavesTheHelpContextsWithoutAPage) {
  Fresh();
  EXPECT_EQ("muszer.htm", vcl::HelpSystem::Instance().ContextPage(4000));
  // Closing the connection removes the help hook without a KVQ_DeInit before it. After a new
  // connect, KVQ_Init puts it back.
  ASSERT_EQ(KVQ_OK, lib->KVQ_CloseConnection());
  EXPECT_EQ("", vcl::HelpSystem::Instance().ContextPage(4000));
  ASSERT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection));
  ASSERT_EQ(KVQ_OK, Init(kNone));
  EXPECT_EQ("muszer.htm", vcl::HelpSystem::Instance().ContextPage(4000));
}

}  // namespace
