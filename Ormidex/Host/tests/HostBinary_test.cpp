// The built ormidex-host on the offscreen platform: a bad script ends it with code 2 naming its
// line before anything is loaded; on a fresh demo station made by the station program's first
// start it logs in with the password variable, shows the client frame and ends cleanly on SIGTERM.
// On an X server of the program's own, with data typed into its frame by X events, a SIGTERM
// asks the frame once and ends the host whatever the clerk answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "HostWindow.h"
#include "OrmidexTestHost.h"
#include "ProgramEnvironment.h"
#include "QelTest.h"
#include "RunTool.h"
#include "RunningTool.h"
#include "SeededStation.h"
#include "XServer.h"

namespace {

const char* const kPassword = "DEMO.JELSZO-1";

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

class HostBinary : public ::testing::Test {
protected:
  std::vector<std::string> Env(const std::string& password) const {
    std::vector<std::string> env = qeltest::ProgramEnvironment(dir, password);
    env.push_back("STAVELO_ORMIDEX_LIBRARY=");
    return env;
  }
  qeltest::TempDir dir{"hostbinary"};
};

TEST_F(HostBinary, ABadScriptEndsWithCodeTwoNamingItsLine) {
  const std::string script = dir.Make("rossz.txt", "# demo\n[measurement]\nset CO 0.1\nmeasure CO\n");
  std::string output;
  EXPECT_EQ(2, qeltest::RunCapturing(ORMIDEX_HOST_PROGRAM, {"--script", script}, output));
  EXPECT_NE(std::string::npos, output.find("rossz.txt: line 4: unknown word \"measure\"")) << output;
  EXPECT_EQ(2, qeltest::RunCapturing(ORMIDEX_HOST_PROGRAM, {"--script", dir.Path("nincs.txt")}, output));
  EXPECT_NE(std::string::npos, output.find("cannot read")) << output;
}

TEST_F(HostBinary, EveryLineBeforeTheWindowIsUtf8) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string shows;
  };
  const std::vector<Case> cases = {
      {{"--help"}, 0, Utf8(u8"\"Tárolt mérések küldése\" (KVQ_SendAllXML)")},
      {{"--frame", Utf8(u8"négy")}, 2, Utf8(u8"--frame takes a number, not \"négy\"")},
      {{"--param", Utf8(u8"4=Ωmega")}, 2, "--param: the value has no Windows-1250 form"},
      {{"--bogus"}, 2, Utf8(u8"\"Tárolt mérések küldése\"")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::string output;
    EXPECT_EQ(c.code, qeltest::RunCapturing(ORMIDEX_HOST_PROGRAM, c.args, output));
    EXPECT_TRUE(IsUtf8(output)) << output;
    EXPECT_NE(std::string::npos, output.find(c.shows)) << output;
  }
}

TEST_F(HostBinary, LogsInOnAFreshDemoStationShowsTheClientFrameAndEndsOnSigtermAndAWritingScriptLogsInItself) {
  {
    // The station program's first start makes the demo station and waits at its login.
    qeltest::RunningTool station(STAVELO_PROGRAM, {}, Env(kPassword));
    ASSERT_TRUE(station.Started());
    ASSERT_TRUE(station.WaitUntilIdle());
    ASSERT_EQ(0, station.Terminate());
  }
  std::vector<std::string> env = Env("");
  env.insert(env.begin(), std::string("ORMIDEX_HOST_PASSWORD=") + kPassword);
  // Frame 1 opens without a question; frame 0 on the demo station hands over to the external
  // measuring program, whose vehicle search waits for a user.
  qeltest::RunningTool host(ORMIDEX_HOST_PROGRAM, {"--frame", "1", "--script", EXAMPLES_DIR "/a1-pass.txt"}, env);
  ASSERT_TRUE(host.Started());
  ASSERT_TRUE(host.WaitForOutput("KVQ_ShowFrame(1) = 0")) << host.Output();
  EXPECT_TRUE(host.WaitUntilIdle());
  EXPECT_EQ(0, host.Terminate()) << host.Output();
  const std::string& out = host.Output();
  EXPECT_NE(std::string::npos, out.find("KVQ_InitConnection(\"STAVELO\", \"ADMIN\", <ORMIDEX_HOST_PASSWORD>, 0) = 0"))
      << out;
  EXPECT_NE(std::string::npos, out.find("KVQ_DeInit() = 0")) << out;
  EXPECT_NE(std::string::npos, out.find("KVQ_CloseConnection() = 0")) << out;
  EXPECT_EQ(std::string::npos, out.find(kPassword)) << "the password is never written";
  EXPECT_TRUE(IsUtf8(out)) << out;

  // A script whose [save] sections write: the host logs in itself and hands its connection over,
  // and logs out after the library let go of it.
  qeltest::RunningTool writer(ORMIDEX_HOST_PROGRAM, {"--frame", "4", "--script", EXAMPLES_DIR "/issue-9000.txt"}, env);
  ASSERT_TRUE(writer.Started());
  ASSERT_TRUE(writer.WaitForOutput("KVQ_ShowFrame(4) = 0")) << writer.Output();
  EXPECT_TRUE(writer.WaitUntilIdle());
  EXPECT_EQ(0, writer.Terminate()) << writer.Output();
  const std::string& written = writer.Output();
  EXPECT_NE(std::string::npos, written.find("the host logs in itself")) << written;
  EXPECT_NE(std::string::npos, written.find("KVQ_ConnectToConnection(")) << written;
  EXPECT_EQ(std::string::npos, written.find("KVQ_InitConnection")) << written;
  EXPECT_NE(std::string::npos, written.find("KVQ_SetMuszerTanusSaveCallbackFn(answerer)")) << written;
  EXPECT_NE(std::string::npos, written.find("KVQ_CloseConnection() = 0\nthe host logged out")) << written;
  EXPECT_EQ(std::string::npos, written.find(kPassword)) << "the password is never written";
  EXPECT_TRUE(IsUtf8(written)) << written;
}

// Where the host's window, at the size the program gives it, has each control of the frame: the
// same window laid out here offscreen on the same library and station (the test server's X11
// lays it out alike), in the window's coordinates.
std::map<std::string, QPoint> ControlsOfTheHostsFrame(const ormidexhost::HostOptions& options,
                                                      const OrmidexFunctions& library,
                                                      const std::vector<std::string>& names) {
  ormidexhost::HostScript script;
  ormidexhost::HostWindow window(options, script, library);
  window.show();
  std::map<std::string, QPoint> at;
  if (!window.Start()) return at;
  QApplication::processEvents();
  for (const std::string& name : names)
    if (auto* control = window.Panel()->findChild<QWidget*>(QString::fromStdString(name)))
      at[name] = control->mapTo(&window, control->rect().center());
  window.Shutdown();
  return at;
}

// A running host whose frame holds data the clerk typed: SIGTERM asks the frame once, "Nem" keeps
// the data, and the host ends all the same, at once and by itself (no second signal).
TEST(SignalledHost, EndsOnItsFirstSigtermWhenTheClerkAnswersTheFramesQuestionNo) {
  const qeltest::XServer& x = qeltest::XServer::Instance();
  ASSERT_TRUE(x.Started());
  // The demo's rights and lists: the vehicle frame offers "Új adat".
  ormidextest::OrmidexTestHost<qeltest::DemoStation> host;
  qeltest::EnvGuard env;
  env.Set(ormidexhost::kPasswordVariable, clitest::kAdminPassword);
  ormidexhost::HostOptions options;
  options.frame = KVQ_FRAME_CAR;
  options.client = ormidextest::kClientName;
  options.user = clitest::kAdminName;
  const std::map<std::string, QPoint> at =
      ControlsOfTheHostsFrame(options, host.Library(), {"tbDataSetInsert1", "meRendszam"});
  ASSERT_EQ(2u, at.size());
  env.Set(ormidexhost::kPasswordVariable, clitest::kAdminPassword);

  qeltest::RunningTool running(ORMIDEX_HOST_PROGRAM, {"--frame", "2", "--client", ormidextest::kClientName},
                               {"QT_QPA_PLATFORM=xcb", x.DisplayVariable()});
  ASSERT_TRUE(running.WaitForOutput("KVQ_ShowFrame(2) = 0")) << running.Output();
  ASSERT_TRUE(running.WaitUntilIdle());
  // "Új adat", then a plate typed into its field, as a clerk clicks and types.
  const auto click = [&](const char* name) {
    const QPoint p = at.at(name);
    return std::vector<std::string>{"mousemove", std::to_string(p.x()), std::to_string(p.y()), "click", "1"};
  };
  std::vector<std::string> typing = click("tbDataSetInsert1");
  for (const std::string& word : click("meRendszam")) typing.push_back(word);
  for (const char* word : {"type", "--delay", "20", "XYZ987"}) typing.emplace_back(word);
  ASSERT_TRUE(x.Xdotool(typing));
  ASSERT_TRUE(running.WaitUntilIdle());

  ::kill(running.Pid(), SIGTERM);
  // The frame's question comes up once; the clerk keeps the data ("Nem").
  bool asked = false;
  for (int i = 0; i < 250 && !asked; ++i) {
    asked = x.Xdotool({"search", "--onlyvisible", "--name", "Ablak bez\xC3\xA1r\xC3\xA1s"});
    if (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(asked) << running.Output();
  ASSERT_TRUE(x.Xdotool({"key", "n"}));
  const auto answered = std::chrono::steady_clock::now();
  EXPECT_EQ(0, running.WaitForEnd(std::chrono::seconds(10))) << running.Output();
  RecordProperty(
      "endMs",
      static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - answered).count()));
  const std::string& out = running.Output();
  EXPECT_NE(std::string::npos, out.find("KVQ_DeInit() = 40000")) << out;
  EXPECT_NE(std::string::npos, out.find("KVQ_CloseConnection() = 0")) << out;
  EXPECT_NE(std::string::npos, out.find("the host ends on the signal all the same")) << out;
}

}  // namespace
