// The loaded libormidex.so with its measurement sender readied by KVQ_InitXML on the receiving
// service's double: frame 4's issue posts its measurement only once the issue has committed, a
// refused issue posts nothing, KVQ_SendXMLData sends a stored measurement again in either send
// mode, as the sender records it, and the send-all window closed unused answers 0. KVQ_InitXML
// before KVQ_Init fails silently, a second one keeps the first settings, and the proxy password
// is in no file the run leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include "CloseStation.h"
#include "ClosedTest.h"
#include "ExchangeService.h"
#include "ServiceList.h"
#include "ExportsTest.h"
#include "HandedStation.h"
#include "Frame4Station.h"
#include "KillLoops.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelMuszMap2Xml.h"
#include "RunTool.h"
#include "ServerStation.h"
#include "Typing.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "XmlCredential.h"

namespace {

namespace fs = std::filesystem;
using frame4test::Id;
using mtttest::kComplete;

constexpr const char* kCredentialKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
constexpr const char* kProxyPassword = "proxy-jelszo-Qx81";

class XmlIssue : public ormidextest::ExportsTest<frame4test::Frame4Station> {
protected:
  void SetUp() override {
    env.Set(xmlcredential::kKeyVariable, kCredentialKey);
    env.Set(QelMuszMap2Xml::kLibraryVariable, XMLEXCHANGE_TEST_LIBRARY);
    env.Set("XMLEXCHANGE_CONNECT_TIMEOUT_MS", "1000");
    env.Set("XMLEXCHANGE_TIMEOUT_MS", "5000");
    // Every log the library keeps is on, so none of them may take the proxy password.
    host.WriteEdiIni("[Log]\r\nLevel=255\r\n");
    ExportsTest::SetUp();
    // The clerk types into the frame: the host's panel is on screen.
    host.parent->resize(1000, 700);
    host.parent->show();
    service = std::make_unique<qeltest::ExchangeService>(XMLEXCHANGE_TEST_SERVICE, host.Data().Path("service"));
  }
  // The station's order: the frame made, the sender readied, frame 4 with the host's save
  // callback shown.
  void Ready() {
    ASSERT_EQ(KVQ_OK, InitFrame(KVQ_FRAME_IGLAP_KIADAS)) << lib->KVQ_GetErrorText();
    ASSERT_EQ(KVQ_OK, InitXml(service->Url(), "")) << lib->KVQ_GetErrorText();
    lib->KVQ_SetMuszerTanusSaveCallbackFn(&XmlIssue::Save, this);
    ASSERT_EQ(KVQ_OK, lib->KVQ_SetFrameParam(KVQ_FRAME_IGLAP_KIADAS, 4, "0"));
    ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(KVQ_FRAME_IGLAP_KIADAS));
  }
  // The traffic log lies in the data folder; the proxy is unused on the loopback service.
  int32_t InitXml(const std::string& url, const char* base) {
    return lib->KVQ_InitXML(url.c_str(), 1, host.Data().Dir().c_str(), 1, "", "", 0, "proxyfelh", kProxyPassword, base);
  }
  void TearDown() override {
    lib->KVQ_SetMuszerTanusSaveCallbackFn(nullptr, nullptr);
    ExportsTest::TearDown();
  }

  // Inside the issue's transaction: what the service holds by then, and the host's answer.
  static int32_t Save(const char*, void* data) {
    auto* self = static_cast<XmlIssue*>(data);
    self->listedInSave.push_back(self->Listed().size());
    return self->answer;
  }

  // A closed instrument test of the complete vehicle, stored by the model, with the start time
  // every message carries (a field the fixture's kind gains here).
  void Closed() {
    DbDescMap kinds;
    kinds.SetConnection(host.connection);
    ASSERT_TRUE(kinds.OpenAllTablespaces());
    kindtest::Add(kinds["NOXKMUSZER"], "ADAT_NEVEK", {{"AN_ID", Id(299)}, {"AN_CAPTION", "Felülvizsgálat kezdete"}});
    kindtest::Add(kinds["NOXKMUSZER"], "TANF_ADATOK",
                  {{"TAF_ID", Id(1)}, {"AN_ID", Id(299)}, {"MTM_NAME", "FELULVIZSG_KEZDET"}});
    kindtest::Add(kinds["NOXKNAPLO"], "MUSZERTAN_MEZOK", {{"MTM_NAME", "FELULVIZSG_KEZDET"}});
    frame4test::CloseCompleteTest(host.connection, {{"FELULVIZSG_KEZDET", "2026.12.18. 09:30:05"}});
  }

  template <class W>
  W* Control(const char* name) {
    return host.parent->findChild<W*>(name);
  }
  // The clerk's choices: the vehicle handed over, its measurement, the log, the sheet, the clerk
  // and the work sheet; then "Tanúsítvány kiállítása".
  void Issue() {
    ASSERT_EQ(KVQ_OK, lib->KVQ_SetFrameParam(KVQ_FRAME_IGLAP_KIADAS, 3, kComplete.c_str())) << lib->KVQ_GetErrorText();
    auto* list = Control<vcl::TListView>("lvMeresek");
    ASSERT_NE(nullptr, list);
    ASSERT_GT(list->ItemCount(), 0);
    list->SetItemIndex(0);
    for (const char* name : {"cbNaploSzam", "cbIglapSzam", "cbUgyintezo"}) {
      auto* box = Control<vcl::TComboBox>(name);
      ASSERT_NE(nullptr, box) << name;
      ASSERT_GT(box->ItemCount(), 0) << name;
      box->SetItemIndex(0);
      emit box->activated(0);
    }
    auto* workSheet = Control<QelCustomMaskEdit>("eMunkalap");
    ASSERT_NE(nullptr, workSheet);
    workSheet->setFocus();
    mdtest::TypeText(workSheet, "4711");
    auto* button = Control<QToolButton>("tbSavePrint");
    ASSERT_NE(nullptr, button);
    QApplication::processEvents();
    ASSERT_TRUE(button->isEnabled());
    button->click();
  }

  // The vehicle's stored headers: their ids and the measurement ids (subjective, normal, gas).
  struct Header {
    long xbhId = 0;
    long ids[3] = {0, 0, 0};
    double sent = 0;
  };
  std::vector<Header> Headers() {
    DbDescMap map;
    map.SetConnection(host.connection);
    std::vector<Header> headers;
    if (!map.OpenAllTablespaces()) return headers;
    RdmTable t(map["NOXKMUSZER"], "XML_BLOB_HEADER");
    t.ClearRecBuffer();
    t["GJ_ID"] = kComplete;
    if (t.Select("GJ_ID"))
      while (t.Fetch()) {
        Header h;
        h.xbhId = t["XBH_ID"];
        h.ids[0] = t["XBH_MERES_AZONOSITO_S"];
        h.ids[1] = t["XBH_MERES_AZONOSITO_N"];
        h.ids[2] = t["XBH_MERES_AZONOSITO_G"];
        h.sent = t["XBH_SENT_DTM"];
        headers.push_back(h);
      }
    return headers;
  }

  // The service's lines of kept messages (or instruments).
  std::vector<std::string> Listed(bool instruments = false) {
    return qeltest::ServiceList(XMLEXCHANGE_TEST_SERVICE, host.Data().Path("service"), instruments);
  }
  // The kept messages as "mode id" pairs, in the order they arrived.
  std::vector<std::string> Posts() {
    std::vector<std::string> posts;
    for (const std::string& line : Listed()) {
      const size_t mode = line.find('\t') + 1, id = line.find('\t', mode) + 1, end = line.find('\t', id);
      posts.push_back(line.substr(mode, id - 1 - mode) + " " + line.substr(id, end - id));
    }
    return posts;
  }
  std::string Log() { return host.Data().Content(QelMuszMap2Xml::kLogFileName); }

  qeltest::EnvGuard env;
  std::unique_ptr<qeltest::ExchangeService> service;
  int32_t answer = 0;
  std::vector<size_t> listedInSave;
};

TEST_F(XmlIssue, TheIssuePostsAfterItsCommitAndARefusedOnePostsNothing) {
  ASSERT_NO_FATAL_FAILURE(Ready());
  Closed();
  ASSERT_TRUE(Headers().empty());

  answer = 5;
  Issue();
  EXPECT_TRUE(Headers().empty()) << "refused by the host";
  ASSERT_EQ(1u, listedInSave.size());
  vcl::MessageBoxService::Instance().Reset();

  answer = 0;
  Issue();
  const std::vector<Header> headers = Headers();
  ASSERT_EQ(1u, headers.size());
  ASSERT_EQ(2u, listedInSave.size());
  EXPECT_EQ(0u, listedInSave[1]) << "nothing leaves while the issue's transaction is open";

  std::vector<std::string> expected;
  const Header& issued = headers[0];
  for (const long id : issued.ids)
    if (id != 0) expected.push_back("1 " + std::to_string(id));
  ASSERT_FALSE(expected.empty());
  // The committed issue's posts run beside the window; the refused one's would have come first.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Posts().size() >= expected.size(); }, 10000)) << Log();
  EXPECT_EQ(expected, Posts()) << Log();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Log().find("ELKÜLDVE") != std::string::npos; }, 5000)) << Log();
  EXPECT_EQ(std::string::npos, Log().find("SIKERTELEN")) << Log();
  EXPECT_TRUE(Listed(true).empty()) << "send mode 1 registers no instrument";
  EXPECT_EQ(0.0, issued.sent) << "only the send-all window marks a header sent";
}

TEST_F(XmlIssue, SendXmlDataSendsAStoredMeasurementWhateverReservedHolds) {
  // Before KVQ_Init there is nothing to bind to, and nothing is said.
  EXPECT_EQ(KVQ_XML_INIT_FAILED, InitXml(service->Url(), ""));
  EXPECT_STREQ("", lib->KVQ_GetErrorText());
  ASSERT_NO_FATAL_FAILURE(Ready());
  // A second call answers 0 and keeps the first settings: the sends below reach the service and
  // their copies lie in the default folder.
  EXPECT_EQ(KVQ_OK, InitXml("http://127.0.0.1:1/", "masik")) << lib->KVQ_GetErrorText();
  Closed();
  Issue();
  const std::vector<Header> headers = Headers();
  ASSERT_EQ(1u, headers.size());
  // The issue's own posts first, so the sends below follow them.
  std::vector<std::string> expected;
  for (const long v : headers[0].ids)
    if (v != 0) expected.push_back("1 " + std::to_string(v));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Posts().size() >= expected.size(); }, 10000)) << Log();
  ASSERT_EQ(expected, Posts()) << Log();
  // The first measurement id the header names; every column holding it is a message of its own.
  long id = 0;
  for (const long v : headers[0].ids)
    if (id == 0) id = v;
  ASSERT_NE(0, id);
  size_t variants = 0;
  for (const long v : headers[0].ids)
    if (v == id) ++variants;

  struct Case {
    int32_t mode, reserved;
    size_t instruments;
  };
  const std::vector<Case> cases = {{1, 0, 0}, {1, 12345, 0}, {2, 0, 1}, {2, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.reserved));
    EXPECT_EQ(KVQ_OK, lib->KVQ_SendXMLData(static_cast<uint32_t>(id), c.mode, c.reserved)) << lib->KVQ_GetErrorText();
    EXPECT_STREQ("", lib->KVQ_GetErrorText());
    // The send waits for its post: the service holds the message when the export returns.
    expected.insert(expected.end(), variants, std::to_string(c.mode) + " " + std::to_string(id));
    EXPECT_EQ(expected, Posts());
    EXPECT_EQ(c.instruments, Listed(true).size()) << "send mode 2 registers the instrument first, once";
  }

  // The sender's records: the message header in its log and the local copies in the data folder's
  // default folder; the stored header stays unsent.
  EXPECT_NE(std::string::npos, Log().find(".xml")) << Log();
  size_t copies = 0;
  if (fs::exists(host.Data().Path("EMISSZIO")))
    for (const auto& e : fs::recursive_directory_iterator(host.Data().Path("EMISSZIO")))
      if (e.is_regular_file() && e.path().extension() == ".xml") ++copies;
  EXPECT_GE(copies, 1u);
  EXPECT_FALSE(fs::exists(host.Data().Path("masik")));
  EXPECT_EQ(0.0, Headers()[0].sent);

  // The instrument's web login, as the registration left it, is stored with the instrument row.
  DbDescMap map;
  map.SetConnection(host.connection);
  ASSERT_TRUE(map.OpenAllTablespaces());
  RdmTable instruments(map["NOXKNAPLO"], "MUSZER");
  instruments.Select("", 5);
  std::string login, sealed;
  while (instruments.Fetch())
    if (std::string(instruments["MUS_GYARISZ"]) == "200") {
      login = std::string(instruments["MUS_WEB_LOGIN_NAME"]);
      sealed = std::string(instruments["MUS_WEB_LOGIN_PSW"]);
    }
  EXPECT_FALSE(login.empty());
  EXPECT_EQ(0u, sealed.rfind("v1:", 0)) << sealed;

  // No file of the run holds the proxy password, the traffic log and the library's log included.
  bool trafficLog = false;
  for (const auto& e : fs::recursive_directory_iterator(host.Data().Dir())) {
    if (!e.is_regular_file()) continue;
    if (e.path().filename() == "xmlexchange.log") trafficLog = true;
    std::ifstream in(e.path(), std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(std::string::npos, content.find(kProxyPassword)) << e.path();
  }
  EXPECT_TRUE(trafficLog);
}

TEST_F(XmlIssue, TheSendAllWindowClosedUnusedAnswersZero) {
  ASSERT_NO_FATAL_FAILURE(Ready());
  Closed();
  Issue();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Posts().empty(); }, 10000)) << Log();
  const std::vector<std::string> before = Posts();
  // The library's own window, found by its name: the test's copy of the class is another one.
  QPointer<QWidget> shown;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr || window->objectName() != "frmXmlSend" || !window->isVisible()) return;
    timer.stop();
    shown = window;
    if (auto* exit = window->findChild<QToolButton*>("tbExit")) QTest::mouseClick(exit, Qt::LeftButton);
  });
  timer.start();
  EXPECT_EQ(KVQ_OK, lib->KVQ_SendAllXML()) << lib->KVQ_GetErrorText();
  EXPECT_FALSE(timer.isActive()) << "the send-all window was shown";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(shown.isNull()) << "the window is freed";
  EXPECT_EQ(before, Posts());
  EXPECT_EQ(0.0, Headers()[0].sent);
}

// The issue with its post, killed at the nth write (arguments: a server station's address when on
// one, n): the station and the service's data handed over first; 0 once the issue is stored and
// its posts are with the service.
class KilledXmlIssue : public XmlIssue {
public:
  void TestBody() override {}
  int Run(qeltest::ChildProcess& self, int nth) {
    SetUp();
    if (HasFatalFailure()) return 2;
    Ready();
    Closed();
    if (HasFatalFailure()) return 3;
    const std::string& server = frame4test::ServerAddress();
    if (!qeltest::HandOverStation(self, server.empty() ? host.station.File() : server, {host.Data().Dir()})) return 4;
    if (!qeltest::KillAtWrite(host.connection, nth)) return 5;
    Issue();
    const std::vector<Header> headers = Headers();
    if (HasFatalFailure() || headers.size() != 1) return 6;
    size_t posts = 0;
    for (const long id : headers[0].ids) posts += id != 0 ? 1 : 0;
    return QTest::qWaitFor([&] { return Posts().size() >= posts; }, 10000) ? 0 : 7;
  }
};

int IssueWithPostKilledAt(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  if (args.size() > 1) frame4test::ServerAddress() = args[0];
  // Never freed: the station outlives the workplace for the test to read.
  auto* issue = new KilledXmlIssue();
  return issue->Run(self, std::stoi(args.back()));
}
const bool kIssueWithPostKilledAt = qeltest::RegisterChildRole("issue-with-post-killed-at", IssueWithPostKilledAt);

// What a run killed at a write of the issue left: on a station read by `Reader`, the issue and its
// posts, or neither; the completed run's issue stored.
template <class Reader>
qeltest::HandedKillChecks IssueKillChecks() {
  static constexpr const char* kHeaders = "NOXKMUSZER$XML_BLOB_HEADER";
  qeltest::HandedKillChecks checks;
  checks.stored = [](const qeltest::SaveFootprint& added) { EXPECT_EQ(1, added.Rows(kHeaders)); };
  checks.after = [](bool completed, const std::vector<std::string>& handed) {
    ASSERT_EQ(2u, handed.size());
    const std::vector<std::string> kept = qeltest::ServiceList(XMLEXCHANGE_TEST_SERVICE, handed[1] + "/service");
    const bool stored = Reader(handed[0]).RowCounts()[kHeaders] > 0;
    if (completed) {
      EXPECT_TRUE(stored) << "the completed issue is stored";
    }
    if (!stored) {
      EXPECT_TRUE(kept.empty()) << "a post of an issue that was not stored: " << kept.front();
    }
    for (const std::string& line : kept)
      EXPECT_EQ(0, line.compare(line.find('\t') + 1, 2, "1\t")) << "send mode 1: " << line;
  };
  return checks;
}

// Killed at each write of the issue, the workplace leaves the issue and its posts, or neither; a
// workplace killed after the commit leaves the stored measurement to the send-all window.
TEST(XmlIssueKills, AWorkplaceKilledAtEachWriteOfTheIssueWithItsPostLeavesAllOfItOrNone) {
  if (!Frame4KillLoops()) GTEST_SKIP() << "OrmidexIglapKiadas_slow_tests runs it";
  const int writes = qeltest::KillAtEachWriteOfAHandedStation(
      "issue-with-post-killed-at", {}, qeltest::FileStations{QELCLI_TEST_CREATE_TOOL, QEL_COLLATION_MODULE},
      IssueKillChecks<qeltest::SqliteStation>());
  EXPECT_LT(0, writes);
  RecordProperty("writes", writes);
}

// The same on a server station: each run's workplace on a copy of one seeded station.
TEST(XmlIssueKills, OnAServerStationAWorkplaceKilledAtEachWriteOfTheIssueWithItsPostLeavesAllOfItOrNone) {
  if (!Frame4KillLoops()) GTEST_SKIP() << "OrmidexIglapKiadas_slow_tests runs it";
  try {
    qeldbtest::PgCluster::Shared();
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no PostgreSQL server could be started: " << e.what();
  }
  std::string seeded;
  {
    // The installation's settings the first user is made with.
    clitest::UserStation settings;
    seeded = qeltest::ServerStation::Seeded(QELCLI_TEST_CREATE_TOOL, frame4test::Frame4Seeds(),
                                            {"--attachments", FRAME4_ATTACHMENT_DIR});
  }
  ASSERT_FALSE(seeded.empty());
  const int writes = qeltest::KillAtEachWriteOfAHandedStation(
      "issue-with-post-killed-at", {}, qeltest::ServerStations{seeded}, IssueKillChecks<qeltest::ServerStation>());
  qeltest::ServerStation::Drop(seeded);
  EXPECT_LT(0, writes);
  RecordProperty("writes", writes);
}

}  // namespace
