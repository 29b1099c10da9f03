// The host's window offscreen: the order of the exports at start and at close against a recording
// table, the panel's size reaching the library, a refused close and a refused login, a missing
// export named, the options; then the real library on a fresh station, showing the client frame.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>

#include "CutTexts.h"
#include "HostProgram.h"
#include "HostWindow.h"
#include "OrmidexTestHost.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelTest.h"
#include "QelUtils/IniHandler.h"
#include "RecordingExports.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "Win/DataFolder.h"

using namespace ormidexhost;
using hosttest::Rec;

namespace {

// The recorded calls without the resizes, which follow the window's own layout.
std::vector<std::string> WithoutResizes() {
  std::vector<std::string> calls;
  for (const std::string& call : Rec().calls)
    if (call.rfind("ResizeFrame", 0) != 0) calls.push_back(call);
  return calls;
}

class Window : public ::testing::Test {
protected:
  void SetUp() override {
    hosttest::ResetRecording();
    vcl::MessageBoxService::Instance().Reset();
    env.Set(kPasswordVariable, "jelszo-1");
  }
  void TearDown() override { vcl::MessageBoxService::Instance().Reset(); }
  std::string Status(const HostWindow& window) const { return window.Status()->toPlainText().toStdString(); }

  qeltest::EnvGuard env;
  OrmidexFunctions table = hosttest::RecordingTable();
  HostScript script;
};

TEST_F(Window, WalksTheExportsInOrderAtStartAndClose) {
  struct Case {
    const char* name;
    bool identify;
    bool tokenSettings;
    std::vector<std::string> start;
    const char* note;
  } cases[] = {
      {"not identified",
       false,
       true,
       {"InitConnection STAVELO ADMIN jelszo-1 0", "Init app panel 1", "SetMuszerCallbackFn", "AlignToClient 1 1",
        "ShowFrame 1"},
       "not identified (no --identify)"},
      {"identified",
       true,
       true,
       {"InitConnection STAVELO ADMIN jelszo-1 0", "Init app panel 1", "SetKey 20", "SetMuszerCallbackFn",
        "AlignToClient 1 1", "ShowFrame 1"},
       "KVQ_SetKey(<token>) = 0"},
      {"identify without settings",
       true,
       false,
       {"InitConnection STAVELO ADMIN jelszo-1 0", "Init app panel 1", "SetMuszerCallbackFn", "AlignToClient 1 1",
        "ShowFrame 1"},
       "token settings (TokenKey, TokenDigits) are missing or unfit; the host goes on unidentified"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hosttest::ResetRecording();
    qeltest::EnvGuard local;
    local.Set(kPasswordVariable, "jelszo-1");
    local.Set("STAVELO_TOKEN_KEY", c.tokenSettings ? "K3Y9CODE5X" : "ROVID");
    local.Set("STAVELO_TOKEN_DIGITS", "Q7W2E9R4T1Y6U3I8O5P0ASDFGHJKLZXCVBNM");
    HostOptions options;
    options.frame = 1;
    options.identify = c.identify;
    HostWindow window(options, script, table);
    window.show();
    ASSERT_TRUE(window.Start());
    EXPECT_EQ(c.start, WithoutResizes());
    const std::string status = Status(window);
    EXPECT_NE(std::string::npos, status.find(c.note)) << status;
    EXPECT_EQ(std::string::npos, status.find("jelszo-1")) << "the password is never shown";
    EXPECT_EQ(nullptr, std::getenv(kPasswordVariable)) << "nor left for a child";
    ASSERT_NE(nullptr, Rec().measure);
    EXPECT_EQ(&window.Answerer(), Rec().measureData);
    Rec().calls.clear();
    EXPECT_TRUE(window.close());
    EXPECT_EQ((std::vector<std::string>{"HideFrame 1", "DeInit", "CloseConnection"}), Rec().calls);
    EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
  }
}

TEST_F(Window, WithoutThePasswordVariableTheLibraryAsks) {
  ::unsetenv(kPasswordVariable);
  HostOptions options;
  options.user = "KOVACS";
  HostWindow window(options, script, table);
  ASSERT_TRUE(window.Start());
  EXPECT_EQ("InitConnection STAVELO KOVACS  1", Rec().calls.front());
  window.Shutdown();
}

TEST_F(Window, TheXmlOptionReadiesTheSenderFromTheStationsSettingsAndOffersTheSendAllWindow) {
  qeltest::TempDir data("ormidex-host-xml");
  env.Set("STAVELO_DATA", data.Dir().c_str());
  env.Set("STAVELO_SETTINGS_KEY", ormidextest::kSettingsKey);
  win::ResetDataFolder();
  {
    IniOptions writeOptions;
    writeOptions << ihAllowMissingFile;
    IniHandler* ini = IniHandler::Create(win::DataFile("Stavelo.ini"), writeOptions, nullptr, true);
    const std::pair<const char*, const char*> values[] = {{"URL", "https://xml.example/"},
                                                          {"LOGFILE_NEED", "1"},
                                                          {"LOG_PATH", "naplo"},
                                                          {"LAN_CONNECTION", "0"},
                                                          {"RAS_CONNECTION_NAME", "tárcsázó"},
                                                          {"PROXY_ADDR", "proxy.example"},
                                                          {"PROXY_PORT", "8080"},
                                                          {"PROXY_USER", "felhasznalo"},
                                                          {"PROXY_PSW", "titkos-jelszo"},
                                                          {"BASE_XML_PATH", "XMLMASOLAT"}};
    for (const auto& [key, value] : values) ini->SetValue("XML", key, value);
    ini->Save();
    IniHandler::Destroy(ini);
  }
  HostOptions options;
  options.xml = true;
  HostWindow window(options, script, table);
  ASSERT_TRUE(window.Start());
  const std::vector<std::string> start(Rec().calls.begin(), Rec().calls.begin() + 3);
  EXPECT_EQ((std::vector<std::string>{"InitConnection STAVELO ADMIN jelszo-1 0", "Init app panel 0",
                                      "InitXML https://xml.example/ 1 naplo 0 tárcsázó proxy.example 8080 felhasznalo "
                                      "titkos-jelszo XMLMASOLAT"}),
            start);
  EXPECT_EQ(std::string::npos, Status(window).find("titkos-jelszo")) << Status(window);
  // The status area is UTF-8: the password's stand-in and the settings read there as typed.
  EXPECT_NE(std::string::npos, Status(window).find("\"t\xC3\xA1rcs\xC3\xA1z\xC3\xB3\", \"proxy.example\", 8080, "
                                                   "\"felhasznalo\", <jelsz\xC3\xB3>, \"XMLMASOLAT\")"))
      << Status(window);

  QAction* send = window.findChild<QAction*>("sendAllXml");
  ASSERT_NE(nullptr, send);
  EXPECT_EQ("Tárolt mérések küldése", vcl::FromQt(send->text()));
  Rec().calls.clear();
  send->trigger();
  EXPECT_EQ(std::vector<std::string>{"SendAllXML"}, Rec().calls);
  window.Shutdown();
  win::ResetDataFolder();

  hosttest::ResetRecording();
  HostWindow plain(HostOptions{}, script, table);
  ASSERT_TRUE(plain.Start());
  EXPECT_EQ(nullptr, plain.findChild<QAction*>("sendAllXml"));
  EXPECT_TRUE(std::none_of(Rec().calls.begin(), Rec().calls.end(),
                           [](const std::string& call) { return call.rfind("InitXML", 0) == 0; }));
  plain.Shutdown();
}

TEST_F(Window, ThePanelsSizeReachesTheLibrary) {
  HostWindow window(HostOptions{}, script, table);
  window.show();
  ASSERT_TRUE(window.Start());
  window.resize(900, 700);
  QApplication::processEvents();
  const QWidget* panel = window.Panel();
  const std::string expected =
      "ResizeFrame 0 0 " + std::to_string(panel->width()) + " " + std::to_string(panel->height());
  const auto last = std::find_if(Rec().calls.rbegin(), Rec().calls.rend(),
                                 [](const std::string& call) { return call.rfind("ResizeFrame", 0) == 0; });
  ASSERT_NE(Rec().calls.rend(), last);
  EXPECT_EQ(expected, *last);
  window.Shutdown();
}

TEST_F(Window, AFrameKeptOpenKeepsTheWindow) {
  HostWindow window(HostOptions{}, script, table);
  window.show();
  ASSERT_TRUE(window.Start());
  Rec().answers["HideFrame"] = KVQ_KEPT_OPEN;
  Rec().calls.clear();
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(std::vector<std::string>{"HideFrame 0"}, Rec().calls);
  // The user answered the frame's own question: no failure box of the host's after it.
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
  EXPECT_NE(std::string::npos, Status(window).find("= 40000: a hiba sz\xC3\xB6vege"));
  EXPECT_NE(std::string::npos, Status(window).find("the window stays"));
  Rec().answers.clear();
  EXPECT_TRUE(window.close());
  EXPECT_EQ((std::vector<std::string>{"HideFrame 0", "HideFrame 0", "DeInit", "CloseConnection"}), Rec().calls);
}

// A termination signal ends the host whatever the library answers: the shown frame is asked to
// close once (its question, when it has data typed in, comes once), the host lets go of the
// library even when the frame would stay, and no box of the host's holds the end.
TEST_F(Window, ATerminationAsksTheFrameOnceAndEndsWhateverItAnswers) {
  for (const int32_t answer : {KVQ_OK, KVQ_KEPT_OPEN, KVQ_FAILED}) {
    SCOPED_TRACE(answer);
    hosttest::ResetRecording();
    HostWindow window(HostOptions{}, script, table);
    window.show();
    ASSERT_TRUE(window.Start());
    Rec().answers["HideFrame"] = answer;
    Rec().answers["DeInit"] = answer;
    Rec().calls.clear();
    window.Terminate();
    EXPECT_EQ((std::vector<std::string>{"DeInit", "CloseConnection"}), WithoutResizes());
    EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
    Rec().answers.clear();
    Rec().calls.clear();
    EXPECT_TRUE(window.close());
    EXPECT_EQ(std::vector<std::string>{}, WithoutResizes()) << "closed once";
    vcl::MessageBoxService::Instance().Reset();
  }
}

TEST_F(Window, ARefusedLoginEndsWithItsText) {
  Rec().answers["InitConnection"] = KVQ_LOGIN_REFUSED;
  Rec().errorText = "Hib\xE1s jelsz\xF3";
  HostWindow window(HostOptions{}, script, table);
  EXPECT_FALSE(window.Start());
  EXPECT_EQ(1u, Rec().calls.size()) << "nothing after the login";
  EXPECT_NE(std::string::npos, Status(window).find("= 10015: Hib\xC3\xA1s jelsz\xC3\xB3"));
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[0].text.find("Hib\xE1s jelsz\xF3"));
  EXPECT_TRUE(window.Shutdown());
  EXPECT_EQ(1u, Rec().calls.size()) << "no log-out without a login";
}

TEST_F(Window, TheStatusAreaFollowsItsNewestLine) {
  HostWindow window(HostOptions{}, script, table);
  ASSERT_TRUE(window.Start());
  window.resize(1280, 800);
  window.show();
  QApplication::processEvents();
  for (int i = 0; i < 40; ++i) window.findChild<QAction*>("frame4")->trigger();
  QApplication::processEvents();
  const QScrollBar* bar = window.Status()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "more lines than the area shows";
  EXPECT_EQ(bar->maximum(), bar->value());
  // A smaller window, as the panel taking a larger frame leaves the area, still ends at the newest.
  window.resize(1000, 500);
  QApplication::processEvents();
  EXPECT_EQ(bar->maximum(), bar->value());
}

TEST_F(Window, AFailingFrameIsReportedAndTheHostGoesOn) {
  Rec().answers["Init"] = KVQ_NO_CONNECTION;
  HostOptions options;
  options.frame = 99;
  HostWindow window(options, script, table);
  ASSERT_TRUE(window.Start());
  EXPECT_NE(std::string::npos, Status(window).find("KVQ_Init(")) << Status(window);
  EXPECT_NE(std::string::npos, Status(window).find("no frame of type 99 appeared in the panel"));
  // From the menu: a frame the library refuses to show leaves the shown one.
  Rec().answers.clear();
  Rec().answers["ShowFrame"] = KVQ_KEPT_OPEN;
  const size_t boxes = vcl::MessageBoxService::Instance().Records().size();
  window.findChild<QAction*>("frame4")->trigger();
  EXPECT_EQ(99u, window.CurrentFrame());
  EXPECT_EQ(boxes, vcl::MessageBoxService::Instance().Records().size()) << "the frame's answer, not a failure";
  Rec().answers.clear();
  window.findChild<QAction*>("frame4")->trigger();
  EXPECT_EQ(4u, window.CurrentFrame());
  EXPECT_TRUE(window.Shutdown());
  EXPECT_EQ("HideFrame 4", WithoutResizes()[WithoutResizes().size() - 3]);
}

TEST(HostExports, TheMissingNeededExportsAreNamed) {
  OrmidexFunctions table = hosttest::RecordingTable();
  EXPECT_TRUE(MissingNeeded(table, true).empty());
  table.KVQ_Init = nullptr;
  table.KVQ_SetKey = nullptr;
  table.KVQ_SetTanusitvanyField = nullptr;  // a field export is missed only when a script needs it
  EXPECT_EQ(std::vector<std::string>{"KVQ_Init"}, MissingNeeded(table, false));
  EXPECT_EQ((std::vector<std::string>{"KVQ_Init", "KVQ_SetKey"}), MissingNeeded(table, true));
  EXPECT_EQ(10u, MissingNeeded(OrmidexFunctions{}, false).size());
}

TEST(HostOptions, ReadsEveryOptionAndRefusesFaults) {
  HostOptions options;
  std::string error;
  ASSERT_TRUE(ParseOptions({"--frame", "4", "--script", "a.txt", "--client", "MASIK", "--user", "KOVACS", "--identify",
                            "--param", "4=0", "--param", "1=M\xC3\xBA-1"},
                           options, error));
  EXPECT_EQ((std::vector<std::pair<int32_t, std::string>>{{4, "0"}, {1, "M\xFA-1"}}), options.params);
  EXPECT_EQ(4u, options.frame);
  EXPECT_EQ("a.txt", options.script);
  EXPECT_EQ("MASIK", options.client);
  EXPECT_EQ("KOVACS", options.user);
  EXPECT_TRUE(options.identify);
  ASSERT_TRUE(ParseOptions({}, options, error));
  EXPECT_EQ(0u, options.frame);
  EXPECT_EQ("STAVELO", options.client);
  EXPECT_FALSE(options.identify);
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } faults[] = {
      {{"--frame"}, "--frame needs a value"},
      {{"--frame", "hat"}, "--frame takes a number"},
      {{"--frame", "4x"}, "--frame takes a number"},
      {{"--password", "titok"}, "the password is never an option"},
      {{"--ablak"}, "unknown option --ablak"},
      {{"--param", "4"}, "--param takes KIND=VALUE"},
      {{"--param", "x=1"}, "--param takes KIND=VALUE"},
      {{"--param", "=1"}, "--param takes KIND=VALUE"},
      {{"--param", "1=\xD0\x96"}, "no Windows-1250 form"},
  };
  for (const Case& c : faults) {
    EXPECT_FALSE(ParseOptions(c.args, options, error));
    EXPECT_NE(std::string::npos, error.find(c.error)) << error;
  }
}

TEST(HostOptions, HelpAndFaultsEndBeforeTheLibrary) {
  testing::internal::CaptureStdout();
  char program[] = "ormidex-host";
  char help[] = "--help";
  char* helpArgs[] = {program, help, nullptr};
  EXPECT_EQ(0, ormidexhost::Run(2, helpArgs));
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("ORMIDEX_HOST_PASSWORD"));
  char bad[] = "--ablak";
  char* badArgs[] = {program, bad, nullptr};
  testing::internal::CaptureStderr();
  EXPECT_EQ(2, ormidexhost::Run(2, badArgs));
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("unknown option --ablak"));
}

// The real library on a fresh station: the client frame made in the panel and shown, the close
// releasing everything.
class RealLibrary : public ::testing::Test {
protected:
  // Frame `frame` for the test client, the station's first user logged in.
  static HostOptions Options(int frame) {
    HostOptions options;
    options.frame = frame;
    options.client = ormidextest::kClientName;
    options.user = clitest::kAdminName;
    return options;
  }
  ormidextest::OrmidexTestHost<> host;
  HostScript script_;
};

TEST_F(RealLibrary, ShowsTheClientFrameInThePanel) {
  qeltest::EnvGuard env;
  env.Set(kPasswordVariable, clitest::kAdminPassword);
  const OrmidexFunctions& fn = host.Library();
  const HostOptions options = Options(KVQ_FRAME_CLIENT);
  HostWindow window(options, script_, fn);
  window.show();
  ASSERT_TRUE(window.Start()) << window.Status()->toPlainText().toStdString();
  const std::string status = window.Status()->toPlainText().toStdString();
  EXPECT_NE(std::string::npos, status.find("KVQ_ShowFrame(1) = 0")) << status;
  EXPECT_EQ(std::string::npos, status.find("no frame of type 1")) << status;
  QWidget* frame = nullptr;
  for (QWidget* child : window.Panel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isHidden()) frame = child;
  ASSERT_NE(nullptr, frame);
  window.resize(1000, 760);
  QApplication::processEvents();
  EXPECT_EQ(window.Panel()->size(), frame->size()) << "the frame fills the panel";
  EXPECT_TRUE(window.close()) << window.Status()->toPlainText().toStdString();
  EXPECT_NE(std::string::npos, window.Status()->toPlainText().toStdString().find("KVQ_CloseConnection() = 0"));
}

// A frame taller than the window's first share of it: the panel grows to what the frame needs, so
// its lowest controls (the two-stroke frame's remark) are not cut off.
TEST_F(RealLibrary, ThePanelHoldsTheWholeFrame) {
  qeltest::EnvGuard env;
  env.Set(kPasswordVariable, clitest::kAdminPassword);
  const HostOptions options = Options(KVQ_FRAME_TWO_STROKE);
  HostWindow window(options, script_, host.Library());
  window.show();
  ASSERT_TRUE(window.Start()) << window.Status()->toPlainText().toStdString();
  QApplication::processEvents();
  QWidget* remark = window.Panel()->findChild<QWidget*>("gbMegjegyzesek");
  ASSERT_NE(nullptr, remark) << window.Status()->toPlainText().toStdString();
  const QRect inPanel(remark->mapTo(window.Panel(), QPoint(0, 0)), remark->size());
  EXPECT_TRUE(window.Panel()->rect().contains(inPanel)) << inPanel.bottom() << " > " << window.Panel()->height();
  window.Shutdown();
}

// Every frame type of the library in the host at 1280 x 800: no caption, value or cell is cut.
TEST_F(RealLibrary, EveryFrameShowsItsTextsWhole) {
  qeltest::EnvGuard env;
  std::vector<std::string> cuts;
  for (int type = KVQ_FRAME_MUSZERTAN; type <= KVQ_FRAME_TWO_STROKE; ++type) {
    SCOPED_TRACE(type);
    // The host takes the password out of its environment at each log-in.
    env.Set(kPasswordVariable, clitest::kAdminPassword);
    const HostOptions options = Options(type);
    HostWindow window(options, script_, host.Library());
    window.resize(1280, 800);
    window.show();
    ASSERT_TRUE(window.Start()) << window.Status()->toPlainText().toStdString();
    QApplication::processEvents();
    for (const std::string& cut : qeltest::CutTexts(window.Panel(), "frame " + std::to_string(type)))
      cuts.push_back(cut);
    window.Shutdown();
  }
  std::string all;
  for (const std::string& cut : cuts) all += cut + "\n";
  EXPECT_TRUE(cuts.empty()) << all;
}

// A script whose [save] sections write: the host logs in itself, hands its connection to the
// library, and its rows go on that connection, so they stay or go with the transaction the
// library runs there; a failed write refuses the issue.
TEST_F(RealLibrary, AScriptThatWritesLogsInItselfAndItsRowsGoWithTheTransactionOnItsConnection) {
  qeltest::EnvGuard env;
  env.Set(kPasswordVariable, clitest::kAdminPassword);
  const OrmidexFunctions& fn = host.Library();
  HostScript script;
  ScriptError error;
  ASSERT_TRUE(
      ParseScript("[save]\nwrite NOXKALAP INFORMATION INF_ID HOST_1 INF_DATA \"sz\xC3\xA1mla\"\n"
                  "[save]\nwrite NOXKALAP INFORMATION INF_ID HOST_2 INF_DATA x\nresult 9000\n"
                  "[save]\nwrite NOXKALAP INFORMATION INF_ID HOST_3\nwrite NOXKALAP NINCS_ILYEN A B\n"
                  "[save]\nwrite NOXKALAP INFORMATION INF_ID HOST_4 NINCS_MEZO B\n"
                  "[save]\nwrite NOXKALAP INFORMATION INF_ID HOST_1\n",
                  script, error))
      << error.Text();
  const HostOptions options = Options(KVQ_FRAME_CLIENT);
  HostWindow window(options, script, fn);
  window.show();
  ASSERT_TRUE(window.Start()) << window.Status()->toPlainText().toStdString();
  const std::string status = window.Status()->toPlainText().toStdString();
  const int32_t connection = window.OwnConnection();
  ASSERT_NE(0, connection) << status;
  EXPECT_NE(std::string::npos, status.find("KVQ_ConnectToConnection(" + std::to_string(connection) + ") = 0"))
      << status;
  EXPECT_EQ(std::string::npos, status.find("KVQ_InitConnection")) << status;
  EXPECT_EQ(nullptr, std::getenv(kPasswordVariable)) << "the password goes nowhere else";

  DbDescMap map;
  map.SetConnection(connection);
  ASSERT_TRUE(map.OpenAllTablespaces());
  const auto stored = [&](const char* id) {
    RdmTable information(map["NOXKALAP"], "INFORMATION");
    information.ClearRecBuffer();
    information["INF_ID"] = id;
    return information.Find("INF_ID") ? std::string(information["INF_DATA"]) : std::string("<nincs>");
  };
  struct Round {
    const char* id;
    int32_t answer;
    bool commit;  // as the library ends its transaction on that answer
    const char* kept;
  } rounds[] = {
      {"HOST_1", 0, true, "sz\xE1mla"},
      {"HOST_2", 9000, false, "<nincs>"},
      // The client layer's code of a table the database lacks refuses the issue.
      {"HOST_3", 2002, false, "<nincs>"},
  };
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.id);
    ASSERT_EQ(0, map.TransactionBegin("issue"));
    EXPECT_EQ(r.answer, ScriptAnswerer::SaveCallback("00000000000000000000501", &window.Answerer()));
    EXPECT_NE("<nincs>", stored(r.id)) << "written inside the transaction";
    ASSERT_EQ(0, map.TransactionEnd(r.commit));
    EXPECT_EQ(r.kept, stored(r.id));
  }
  // A field the table lacks, and a key the table holds already: refused, nothing written.
  for (const char* id : {"HOST_4", "HOST_1"}) {
    SCOPED_TRACE(id);
    ASSERT_EQ(0, map.TransactionBegin("issue"));
    EXPECT_NE(0, ScriptAnswerer::SaveCallback("00000000000000000000501", &window.Answerer()));
    ASSERT_EQ(0, map.TransactionEnd(false));
  }
  EXPECT_EQ("<nincs>", stored("HOST_4"));
  EXPECT_EQ("sz\xE1mla", stored("HOST_1"));
  const std::string log = window.Status()->toPlainText().toStdString();
  EXPECT_NE(std::string::npos, log.find("save callback answered 2002 (the host's write failed)")) << log;
  EXPECT_TRUE(window.close()) << log;
  EXPECT_NE(std::string::npos, window.Status()->toPlainText().toStdString().find("the host logged out"));
}

}  // namespace
