// The host token, the frame parameters and the callbacks through the library as a host loads it:
// tokens of chosen ages, the parameter table by type and kind, help pages inside the help folder
// only, and registrations made before their frame exists.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "DbHandler/KeyCoder.h"
#include "FrameHostFixture.h"
#include "Vcl/Help.h"
#include "Win/Clock.h"

namespace {

using ormidextest::FrameHost;
using ormidextest::Recorder;
using CallList = std::vector<std::string>;

int64_t g_tokenTime = 0;
int64_t TokenClock() { return g_tokenTime; }

class KvqHost : public FrameHost {
protected:
  // A token made by the installation's coder at now + offset seconds; the check follows at once,
  // early in a second, so the second does not turn in between.
  std::string TokenAt(int offset) {
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    const auto intoSecond = duration_cast<milliseconds>(now) % 1000;
    if (intoSecond > milliseconds(700)) std::this_thread::sleep_for(milliseconds(1010) - intoSecond);
    g_tokenTime = duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + offset;
    win::SetSystemClock(&TokenClock);
    char token[21] = {};
    const int made = coder.MakeToken(token, 20);
    win::SetSystemClock(nullptr);
    EXPECT_EQ(0, made);
    return token;
  }
  static int64_t NowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  }
  int32_t Init(KvqFrameType type) { return lib->KVQ_Init(0, static_cast<int32_t>(host.parentHandle), type); }

  KeyCoder coder;
};

TEST_F(KvqHost, ATokenCountsWhenMadeFromThreeSecondsAgoUntilNow) {
  struct Case {
    const char* name;
    int offset;
    int expected;
  };
  const Case cases[] = {{"now", 0, 0}, {"3 s ago", -3, 0}, {"4 s ago", -4, 3}, {"1 s ahead", 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A loaded machine can stall past the turn of the second between making and checking; such a
    // try proves nothing about the age rule, so it is made again.
    int answer = -1;
    for (int attempt = 0; attempt < 5; ++attempt) {
      const std::string token = TokenAt(c.offset);
      answer = lib->KVQ_SetKey(token.c_str());
      if (NowSeconds() == g_tokenTime - c.offset) break;
    }
    EXPECT_EQ(c.expected, answer);
  }

  std::string good = TokenAt(0);
  EXPECT_EQ(2, lib->KVQ_SetKey(good.substr(0, 19).c_str()));
  EXPECT_EQ(2, lib->KVQ_SetKey((good + "Q").c_str()));
  EXPECT_EQ(2, lib->KVQ_SetKey(nullptr));
  std::string changed = TokenAt(0);
  changed[3] = changed[3] == 'Q' ? '7' : 'Q';
  const int answer = lib->KVQ_SetKey(changed.c_str());
  EXPECT_TRUE(answer == 1 || answer == 3) << answer;
}

TEST_F(KvqHost, OnlyTheLastTokenIdentifiesTheHost) {
  host.WriteEdiIni("[MODE]\r\nELSOFORG_PAR=1\r\n");
  ASSERT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection));
  ASSERT_EQ(KVQ_OK, Init(7));
  struct Step {
    const char* name;
    int offset;  // 99: no token at all
    int shown;
  };
  const Step steps[] = {{"a good token", 0, 7}, {"then a bad one", -10, 11}, {"good again", 0, 7}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    lib->KVQ_SetKey(TokenAt(s.offset).c_str());
    ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(7));
    EXPECT_EQ(s.shown == 7, Shown(7));
    EXPECT_EQ(s.shown == 11, Shown(11));
    // Closed under the rule it was shown by.
    ASSERT_EQ(KVQ_OK, lib->KVQ_HideFrame(7));
  }
  // A host that passes no token after connecting is not identified.
  ASSERT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection));
  lib->KVQ_SetKey("");
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(7));
  EXPECT_TRUE(Shown(11));
}

TEST_F(KvqHost, FrameParametersByTypeAndKind) {
  for (const int type : {-1, 0, 3, 4, 5, 6, 7, 8, 10, 11}) {
    for (const int kind : {1, 3, 4, 5, 6}) EXPECT_EQ(KVQ_MISSING_VALUE, lib->KVQ_SetFrameParam(type, kind, nullptr));
  }
  struct Case {
    int type, kind;
    const char* value;
    int32_t expected;
  };
  const Case cases[] = {
      {4, 2, "barmi", KVQ_OK},
      {4, 5, "1", KVQ_MISSING_VALUE},
      {4, 6, "a.htm", KVQ_MISSING_VALUE},
      {5, 5, "1", KVQ_OK},
      {5, 6, "a.htm", KVQ_MISSING_VALUE},
      {6, 5, "0", KVQ_OK},
      {7, 4, "1", KVQ_MISSING_VALUE},
      {0, 5, "1", KVQ_MISSING_VALUE},
      {10, 5, "1", KVQ_MISSING_VALUE},
      {0, 6, "muszer2.htm", KVQ_OK},
      {11, 6, "html/masik.htm", KVQ_OK},
      {-1, 6, "/etc/passwd", KVQ_MISSING_VALUE},
      {8, 6, "../kint.htm", KVQ_MISSING_VALUE},
      {3, 6, "html/../../kint.htm", KVQ_MISSING_VALUE},
  };
  ASSERT_EQ(KVQ_OK, Init(static_cast<KvqFrameType>(-1)));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.kind) + " " + c.value);
    EXPECT_EQ(c.expected, lib->KVQ_SetFrameParam(c.type, c.kind, c.value));
  }
  EXPECT_EQ("html/masik.htm", vcl::HelpSystem::Instance().ContextPage(4100)) << "the last page inside the folder";
}

TEST_F(KvqHost, AModeIsOnOnlyForExactlyOne) {
  ASSERT_EQ(KVQ_OK, Init(7));
  struct Case {
    const char* value;
    int shown;
  };
  for (const Case c : {Case{"1", 11}, Case{"1 ", 7}, Case{"01", 7}, Case{"", 7}, Case{"1", 11}, Case{"0", 7}}) {
    SCOPED_TRACE(std::string("\"") + c.value + "\"");
    ASSERT_EQ(KVQ_OK, lib->KVQ_SetFrameParam(7, 5, c.value));
    ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(7));
    EXPECT_EQ(c.shown == 11, Shown(11));
    ASSERT_EQ(KVQ_OK, lib->KVQ_HideFrame(7));
  }
}

TEST_F(KvqHost, ParametersAndAHelpPageGivenBeforeTheirFrameAreKept) {
  EXPECT_EQ(KVQ_OK, lib->KVQ_SetFrameParam(4, 1, "MLAP-7"));
  EXPECT_EQ(KVQ_OK, lib->KVQ_SetFrameParam(4, 4, "1 "));
  EXPECT_EQ(KVQ_OK, lib->KVQ_SetFrameParam(4, 3, "00000000000000000000042"));
  EXPECT_EQ(KVQ_OK, lib->KVQ_SetFrameParam(0, 6, "sajat.htm"));
  ASSERT_EQ(KVQ_OK, Init(4));
  EXPECT_EQ((CallList{"construct", "setParam 1 MLAP-7", "setParam 4 1 ", "setParam 3 00000000000000000000042",
                      "setLogLevel 0", "setSubWindow 0 ", "prepareOnInit"}),
            CallsOf(4));
  EXPECT_EQ("sajat.htm", vcl::HelpSystem::Instance().ContextPage(4300));
  EXPECT_EQ(KVQ_OK, lib->KVQ_SetFrameParam(4, 4, "0"));
  EXPECT_EQ((CallList{"setParam 4 0"}), CallsOf(4)) << "an existing frame takes it at once";

  // After KVQ_DeInit the next frame starts from none.
  ASSERT_EQ(KVQ_OK, lib->KVQ_DeInit());
  ASSERT_EQ(KVQ_OK, Init(4));
  EXPECT_EQ((CallList{"destroyed", "construct", "setLogLevel 0", "setSubWindow 0 ", "prepareOnInit"}), CallsOf(4));
  EXPECT_EQ("muszer.htm", vcl::HelpSystem::Instance().ContextPage(4300));
}

struct HostCalls {
  std::vector<std::string> calls;
  int32_t measureAnswer = 0;
  int32_t saveAnswer = 0;
};
HostCalls g_host;
int32_t OnMeasure(const char* id, void* data) {
  static_cast<HostCalls*>(data)->calls.push_back(std::string("measure ") + id);
  return static_cast<HostCalls*>(data)->measureAnswer;
}
int32_t OnSave(const char* id, void* data) {
  static_cast<HostCalls*>(data)->calls.push_back(std::string("save ") + id);
  return static_cast<HostCalls*>(data)->saveAnswer;
}
int32_t OnPrint(const char* id, void* data) {
  static_cast<HostCalls*>(data)->calls.push_back(std::string("print ") + id);
  return 77;
}
int g_closed = 0;
void OnClosed() { ++g_closed; }

TEST_F(KvqHost, CallbacksRegisteredBeforeTheFrameReachIt) {
  g_host = HostCalls();
  lib->KVQ_SetMuszerCallbackFn(&OnMeasure, &g_host);
  lib->KVQ_SetMuszerTanusSaveCallbackFn(&OnSave, &g_host);
  lib->KVQ_SetMuszerTanusPrintCallbackFn(&OnPrint, &g_host);
  EXPECT_EQ(-100, Recorder().measure(0, "123"));
  ASSERT_EQ(KVQ_OK, Init(0));
  ASSERT_EQ(KVQ_OK, Init(4));
  g_host.measureAnswer = 3;
  EXPECT_EQ(3, Recorder().measure(0, "123"));
  EXPECT_EQ(0, Recorder().save(4, "00000000000000000000009"));
  g_host.saveAnswer = 9000;
  EXPECT_EQ(9000, Recorder().save(4, "00000000000000000000010"));
  EXPECT_EQ((CallList{"measure 123", "save 00000000000000000000009", "print 00000000000000000000009",
                      "save 00000000000000000000010"}),
            g_host.calls);
  // A null callback is no callback.
  lib->KVQ_SetMuszerCallbackFn(nullptr, nullptr);
  EXPECT_EQ(0, Recorder().measure(0, "124"));
}

TEST_F(KvqHost, TheFrameClosedCallbackFiresOncePerRegistration) {
  g_closed = 0;
  ASSERT_EQ(KVQ_OK, Init(4));
  lib->KVQ_SetFrameClosedCallbackFn(&OnClosed);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(4));
    ASSERT_EQ(KVQ_OK, lib->KVQ_HideFrame(4));
  }
  EXPECT_EQ(1, g_closed);
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(4));
  lib->KVQ_SetFrameClosedCallbackFn(&OnClosed);
  Recorder().closeAnswers[4] = {false};
  EXPECT_EQ(KVQ_KEPT_OPEN, lib->KVQ_HideFrame(4));
  EXPECT_EQ(1, g_closed) << "a refused close calls nothing";
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(5)) << "showing another type closes frame 4";
  EXPECT_EQ(2, g_closed);
}

}  // namespace
