// What the host asks of the instrument library, in order, through a recording table: the start-up
// for every user, the right-91 start, the actions, the page and the end; a library that cannot
// share the connection stops the start-up and abandons an action.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <QWidget>

#include "OrmidexBinding/OrmidexBinding.h"
#include "TdmShared.h"
#include "Vcl/MessageBox.h"
#include "dm_ETanKiad.h"

namespace {

// The recording functions capture nothing, so what they record and what they answer live in these
// globals. SetUp puts them back before each test, and the first test also does so before each of
// its cases.
std::vector<std::string> gCalls;
int gConnect = 0;
// Answered by KVQ_Init for frame type -1 only, so a case can let the start-up through and fail the
// later start without a frame.
int gInitNoFrame = 0;
int gInitXml = 0;
int gLambda = 0;
// The text the next KVQ_GetErrorText hands out. It is gone after one read, so a host that asked
// twice for the same failure would show an empty text in its window.
const char* gError = "";

std::string N(int v) { return std::to_string(v); }

OrmidexFunctions Recording() {
  OrmidexFunctions f;
  f.KVQ_Init = [](int32_t app, int32_t parent, KvqFrameType type) -> int32_t {
    // Handles differ from run to run, so only zero or non-zero is recorded: "KVQ_Init(app, 0, -1)"
    // means an application handle, no parent and type -1.
    gCalls.push_back("KVQ_Init(" + std::string(app != 0 ? "app" : "0") + ", " + (parent != 0 ? "panel" : "0") + ", " +
                     N(static_cast<int32_t>(type)) + ")");
    return static_cast<int32_t>(type) == -1 ? gInitNoFrame : 0;
  };
  // push_back returns nothing, so the comma records the call first and then gives the value after
  // it as the answer. The one-line functions below work the same way.
  f.KVQ_ShowFrame = [](KvqFrameType t) -> int32_t { return gCalls.push_back("KVQ_ShowFrame(" + N(t) + ")"), 0; };
  // Answers 40000 where the other calls answer 0 by default; with it the page test expects
  // kFrameKept from HideCertificateFrame.
  f.KVQ_HideFrame = [](KvqFrameType t) -> int32_t { return gCalls.push_back("KVQ_HideFrame(" + N(t) + ")"), 40000; };
  f.KVQ_DeInit = []() -> int32_t { return gCalls.push_back("KVQ_DeInit"), 0; };
  f.KVQ_ConnectToConnection = [](int32_t) -> int32_t { return gCalls.push_back("KVQ_ConnectToConnection"), gConnect; };
  f.KVQ_CloseConnection = []() -> int32_t { return gCalls.push_back("KVQ_CloseConnection"), 0; };
  f.KVQ_TanPrint = [](int32_t k) -> int32_t { return gCalls.push_back("KVQ_TanPrint(" + N(k) + ")"), 0; };
  f.KVQ_LambdaPrint = [](int32_t k) -> int32_t { return gCalls.push_back("KVQ_LambdaPrint(" + N(k) + ")"), gLambda; };
  f.KVQ_SetMuszerTanusPrintCallbackFn = [](KvqSaveCallback cb, void* data) {
    // A different function or a null data pointer is recorded as "print callback wrong", so the
    // comparison of the whole list fails on it.
    gCalls.push_back(std::string("print callback") + (cb == &TdmETanKiad::OnCertificatePrint && data ? "" : " wrong"));
  };
  f.KVQ_SetMuszerTanusSaveCallbackFn = [](KvqSaveCallback cb, void* data) {
    gCalls.push_back(std::string("save callback") + (cb == &TdmETanKiad::OnCertificateSaved && data ? "" : " wrong"));
  };
  f.KVQ_InitXML = [](const char* url, int32_t, const char*, int32_t, const char*, const char*, int32_t port,
                     const char*, const char*, const char*) -> int32_t {
    // Only the first argument and the port are recorded; the other eight are not compared. The
    // first must not be null, as a std::string is built from it.
    gCalls.push_back("KVQ_InitXML(" + std::string(url) + ", " + N(port) + ")");
    return gInitXml;
  };
  // As the library: the text is handed out once, a second call answers empty.
  f.KVQ_GetErrorText = []() -> const char* { return std::exchange(gError, ""); };
  f.KVQ_AlignToClient = [](KvqFrameType t, int32_t a) -> int32_t {
    return gCalls.push_back("KVQ_AlignToClient(" + N(t) + ", " + N(a) + ")"), 0;
  };
  f.KVQ_SetKey = [](const char*) -> int32_t { return gCalls.push_back("KVQ_SetKey"), 0; };
  f.KVQ_SetFrameParam = [](int32_t t, int32_t k, const char* v) -> int32_t {
    return gCalls.push_back("KVQ_SetFrameParam(" + N(t) + ", " + N(k) + ", " + v + ")"), 0;
  };
  return f;
}

class ETanKiadCalls : public ::testing::Test {
protected:
  void SetUp() override {
    gCalls.clear();
    gConnect = gInitNoFrame = gInitXml = gLambda = 0;
    gError = "";
    ormidex::SetFunctions(Recording());
    vcl::MessageBoxService::Instance().Reset();
    host.SetWindows(&application, &panel);
    // Counts the stop requests instead of ending the test program.
    host.SetTerminate([this] { ++terminated; });
  }
  void TearDown() override {
    // Comes before ResetBinding, so that the closing calls still reach the recording functions.
    host.Release();
    ormidex::ResetBinding();
    vcl::MessageBoxService::Instance().Reset();
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> boxes;
    for (const vcl::MessageBoxRecord& r : vcl::MessageBoxService::Instance().Records())
      boxes.push_back(r.caption + ": " + r.text);
    return boxes;
  }

  QWidget application;
  QWidget panel;
  TdmShared shared;
  // Declared after the widgets and shared, whose addresses it is given, so it is destroyed before
  // them.
  TdmETanKiad host{&shared};
  int terminated = 0;
};

// The ten calls of a successful Init(true). The connection comes first, and the key is set after
// KVQ_Init but before the frame parameters.
const std::vector<std::string> kStartUp = {"KVQ_ConnectToConnection",
                                           "KVQ_Init(app, panel, 4)",
                                           "KVQ_SetKey",
                                           "KVQ_SetFrameParam(4, 4, 0)",
                                           "KVQ_SetFrameParam(7, 5, 0)",
                                           "KVQ_SetFrameParam(6, 5, 0)",
                                           "KVQ_SetFrameParam(5, 5, 0)",
                                           "KVQ_AlignToClient(4, 0)",
                                           "save callback",
                                           "print callback"};

// Takes a fresh module through Init, StartXml where the case has right 91, and two Releases. The
// right itself is not given to the module: the test decides by it whether to call StartXml.
TEST_F(ETanKiadCalls, TheStartUpAndTheRightOf91Start) {
  struct Case {
    const char* name;
    int connect, initNoFrame, initXml;
    bool right91;
    std::vector<std::string> calls;
    std::vector<std::string> boxes;
    int terminated;
  };
  std::vector<std::string> withXml = kStartUp;
  for (const char* c : {"KVQ_ConnectToConnection", "KVQ_Init(app, 0, -1)", "KVQ_InitXML(, 0)"}) withXml.push_back(c);
  // Drops the last call, KVQ_InitXML: when KVQ_Init of type -1 answers 5, StartXml must go no
  // further, which leaves 12 of the 13 calls.
  std::vector<std::string> noXml(withXml.begin(), withXml.end() - 1);
  const Case cases[] = {
      {"a user without right 91", 0, 0, 0, false, kStartUp, {}, 0},
      {"right 91", 0, 0, 0, true, withXml, {}, 0},
      {"the library without a frame failing", 0, 5, 0, true, noXml, {}, 0},
      {"the library's sender failing", 0, 0, 7, true, withXml, {"XML beállítási hiba: Hibás URL"}, 0},
      {"a connection the library cannot share", 10014, 0, 0, true, {"KVQ_ConnectToConnection"}, {"Hiba: Hibás URL"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Called again for every case, since the fixture runs it only once per test and the calls and
    // windows of the case before would otherwise be counted in.
    SetUp();
    TdmETanKiad module(&shared);
    module.SetWindows(&application, &panel);
    int stops = 0;
    module.SetTerminate([&] { ++stops; });
    gConnect = c.connect;
    gInitNoFrame = c.initNoFrame;
    gInitXml = c.initXml;
    // Set for the successful cases too, so that a window shown without cause would carry this text
    // and fail the comparison.
    gError = "Hibás URL";
    EXPECT_EQ(c.connect, module.Init(true));
    if (c.connect == 0 && c.right91) {
      // True is expected even when the library fails inside StartXml (answers 5 and 7); only the
      // recorded calls and windows tell those cases apart.
      EXPECT_TRUE(module.StartXml());
    }
    EXPECT_EQ(c.calls, gCalls);
    EXPECT_EQ(c.boxes, Boxes());
    EXPECT_EQ(c.terminated, stops);
    EXPECT_EQ(c.connect == 0, module.Connected());
    // Leaves only the calls of Release in the list. After a refused connection there is nothing to
    // close, so none are expected.
    gCalls.clear();
    module.Release();
    const std::vector<std::string> end =
        c.connect == 0 ? std::vector<std::string>{"KVQ_DeInit", "KVQ_CloseConnection"} : std::vector<std::string>{};
    EXPECT_EQ(end, gCalls);
    gCalls.clear();
    module.Release();
    EXPECT_TRUE(gCalls.empty()) << "released twice";
  }
}

// All cases share the fixture's host, on which Init is never called: each action has to connect by
// itself, also after an earlier case has already connected.
TEST_F(ETanKiadCalls, TheActionsConnectAgainAndAConnectionFailureAbandonsThem) {
  const std::vector<std::string> reprint = {"KVQ_ConnectToConnection", "KVQ_Init(app, panel, 4)",
                                            "KVQ_SetFrameParam(4, 4, 0)", "KVQ_SetKey"};
  struct Case {
    const char* name;
    void (TdmETanKiad::*action)();
    int connect, lambda;
    // What follows the four common reprint calls; not used for a hand-over or a failed connection.
    std::vector<std::string> last;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"reprint", &TdmETanKiad::Reprint, 0, 0, {"KVQ_TanPrint(0)"}, {}},
      {"lambda print", &TdmETanKiad::LambdaPrint, 0, 0, {"KVQ_LambdaPrint(0)"}, {}},
      {"lambda print without lambda data",
       &TdmETanKiad::LambdaPrint,
       0,
       20002,
       {"KVQ_LambdaPrint(0)"},
       {"Hiba: A méréshez nem tartozik lambda számítás!"}},
      {"hand-over", &TdmETanKiad::HandOver, 0, 0, {}, {}},
      {"reprint without the connection", &TdmETanKiad::Reprint, 10014, 0, {}, {"Hiba: nincs kapcsolat"}},
      {"hand-over without the connection", &TdmETanKiad::HandOver, 10014, 0, {}, {"Hiba: nincs kapcsolat"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gCalls.clear();
    vcl::MessageBoxService::Instance().Reset();
    gConnect = c.connect;
    gLambda = c.lambda;
    gError = "nincs kapcsolat";
    (host.*c.action)();
    std::vector<std::string> expected;
    // Tested before the kind of action, because after answer 10014 both reprint and hand-over must
    // stop at that single call.
    if (c.connect != 0) {
      expected = {"KVQ_ConnectToConnection"};
    } else if (c.action == &TdmETanKiad::HandOver) {
      expected = {"KVQ_ConnectToConnection", "KVQ_Init(app, 0, 0)", "KVQ_SetKey", "KVQ_ShowFrame(0)"};
    } else {
      expected = reprint;
      expected.insert(expected.end(), c.last.begin(), c.last.end());
    }
    EXPECT_EQ(expected, gCalls);
    EXPECT_EQ(c.boxes, Boxes());
    // The counter runs on over all cases, so one stop request would fail every later case as well.
    // Init differs: there a refused connection asks for the stop once.
    EXPECT_EQ(0, terminated) << "an action never stops the program";
  }
}

TEST_F(ETanKiadCalls, ThePageShowsAndAsksTheFrameToClose) {
  // With false, on a host not started before, Init is expected to show frame 4 and nothing else:
  // no connection, no KVQ_Init.
  EXPECT_EQ(0, host.Init(false));
  EXPECT_EQ(TdmETanKiad::kFrameKept, host.HideCertificateFrame(nullptr));
  EXPECT_EQ((std::vector<std::string>{"KVQ_ShowFrame(4)", "KVQ_HideFrame(4)"}), gCalls);
}

}  // namespace
