// The reprint and measurement XML exports called as a host calls them, on fresh stations with
// stored measurements: the search window answered by a script as the clerk answers it, the
// printouts recorded, the sender on the real exchange library and its service.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "KindStation.h"
#include "KvqExports.h"
#include "KvqGlobals.h"
#include "OrmidexTestHost.h"
#include "PrintServices.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"
#include "StoredMeasurement.h"
#include "Vcl/ListView.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "XmlWindowsStation.h"
#include "dm_SharedModule.h"
#include "frm_XmlBlobSearch.h"
#include "frm_XmlSend.h"

namespace kvqxml_test {

using kindtest::Id;
using ormidex::TfrmXmlBlobSearch;

// Runs `answer` on the next modal window of the class once it shows.
template <class Window>
void AnswerNext(std::function<void(Window&)> answer) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
    if (window == nullptr || !window->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    answer(*window);
  });
  timer->start();
}

// Takes the library's shared data module down, so the next test starts as a host's process does.
void ForgetSharedModule() {
  delete dmSharedModule;
  dmSharedModule = nullptr;
}

TEST(KvqXmlUnready, WithoutConnectionOrSharedModule) {
  ForgetSharedModule();
  kvq::ResetState();
  EXPECT_EQ(KVQ_NO_CONNECTION, KVQ_TanPrint(0));
  EXPECT_EQ(KVQ_NO_CONNECTION, KVQ_LambdaPrint(0));
  EXPECT_EQ(KVQ_XML_INIT_FAILED, KVQ_InitXML("http://127.0.0.1:1/", 0, "", 1, "", "", 0, "", "", ""));
  EXPECT_STREQ("", KVQ_GetErrorText());
}

// The model's kind station with the lambda kind.
struct LambdaStation : kindtest::KindStation {
  LambdaStation() : KindStation(true, {"NOXKMUSZER.lambda.seed"}) {}
};

class StoredPrints : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    ASSERT_EQ(0, base.Init(host.connection));
    saved = PrintServices();
    SetPrintServices({[this](QelMuszMap& m, int page, int) { prints.push_back("T" + std::to_string(page) + Plate(m)); },
                      [this](QelMuszMap& m, int page) { prints.push_back("L" + std::to_string(page) + Plate(m)); },
                      {}});
    ASSERT_EQ(KVQ_OK, KVQ_ConnectToConnection(host.connection)) << KVQ_GetErrorText();
    EXPECT_EQ(KVQ_NO_CONNECTION, KVQ_TanPrint(0)) << "no shared data module before KVQ_Init";
    ASSERT_EQ(KVQ_OK, KVQ_Init(0, 0, KVQ_FRAME_COUNT)) << KVQ_GetErrorText();
  }
  void TearDown() override {
    KVQ_DeInit();
    KVQ_CloseConnection();
    ForgetSharedModule();
    SetPrintServices(saved);
    vcl::MessageBoxService::Instance().Reset();
  }

  static std::string Plate(QelMuszMap& m) {
    std::string plate;
    m.GetValue("RENDSZAM", &plate);
    return plate;
  }

  // A stored measurement of a petrol vehicle with the plate and proof-sheet number; the lambda
  // kind with its normal measurement id holds a lambda check.
  int Store(const std::string& plate, const std::string& sheet, int type, bool lambda) {
    const std::string gjId = Id(500 + ++vehicles);
    kindtest::Add(base.dbNaplo, "GEPJARMU", {{"GJ_ID", gjId}, {"HA_ID", Id(7)}, {"GJ_RENDSZAM", plate}});
    QelMuszMap m;
    modeltest::ModelBuilder(m)
        .Kind(lambda ? Id(2) : Id(1))
        .DataField("RENDSZAM", 1, plate)
        .DataField("BELSO_MERESAZON", 1, lambda ? "11" : "");
    int xbhId = 0;
    modeltest::StoreMeasurement(base, m, gjId, sheet, type, &xbhId);
    return xbhId;
  }

  ormidextest::OrmidexTestHost<LambdaStation> host;
  QelTanusBase base;
  CertificatePrintServices saved;
  std::vector<std::string> prints;
  int vehicles = 0;
};

// What the clerk met in the search and what the script did.
struct SearchSeen {
  std::string prompt;
  std::vector<std::string> listed;
  QPointer<TfrmXmlBlobSearch> window;
};

// Types `text`, waits for the list, notes it, then takes the first row or cancels.
void Answer(SearchSeen& seen, const std::string& text, bool take) {
  AnswerNext<TfrmXmlBlobSearch>([&seen, text, take](TfrmXmlBlobSearch& form) {
    seen.window = &form;
    seen.prompt = vcl::FromQt(form.leConditionLabel->text());
    QTest::keyClicks(form.leCondition, vcl::ToQt(text));
    EXPECT_TRUE(QTest::qWaitFor([&form] { return !form.tSearch->isActive(); }, 3000));
    for (int i = 0; i < form.lvResult->ItemCount(); ++i) seen.listed.push_back(form.lvResult->Caption(i));
    if (!take) {
      QTest::keyClick(form.leCondition, Qt::Key_Escape);
      if (form.isVisible()) {
        ADD_FAILURE() << "Escape left the search open";
        form.reject();
      }
      return;
    }
    form.lvResult->SetItemIndex(0);
    form.lvResult->SetSelected(0, true);
    QTest::mouseClick(form.tbOk, Qt::LeftButton);
    if (form.isVisible()) {
      ADD_FAILURE() << "OK left the search open";
      form.reject();
    }
  });
}

TEST_F(StoredPrints, ReprintsFromTheSearch) {
  Store("AAA111", "E000000001", 0, false);
  Store("AAA112", "E000000002", 1, false);
  Store("AAA113", "E000000003", 2, true);
  Store("BBB222", "E000000004", 0, true);

  struct Case {
    const char* name;
    bool lambda;
    int32_t searchKind;
    std::string typed;
    bool take;
    int32_t code;
    std::string prompt, error;
    std::vector<std::string> listed, prints;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"257 searches by proof-sheet number", false, 257, "E000000004", true, KVQ_OK, "Igazolólap szám:", "",
       {"BBB222"}, {"T3BBB222", "T4BBB222"}},
      {"3 searches by plate; type 1 is never listed", false, 3, "AAA", true, KVQ_OK, "Rendszám:", "",
       {"AAA111", "AAA113", "BBB222"}, {"T3AAA111", "T4AAA111"}},
      {"the lambda check of an interrupted test", true, 0, "AAA113", true, KVQ_OK, "Rendszám:", "",
       {"AAA113", "BBB222"}, {"L3AAA113"}},
      {"2 searches by chassis number; cancelled", true, 2, "", false, KVQ_OK, "Alvázszám:", "", {}, {}},
      {"a cancelled search prints nothing", false, 1, "E", false, KVQ_OK, "Igazolólap szám:", "",
       {"AAA111", "AAA113", "BBB222"}, {}},
      {"lambda for a measurement without lambda data", true, 0, "AAA111", true, 10002, "Rendszám:",
       "A méréshez nem tartozik lambda számítás!", {"AAA111", "AAA113", "BBB222"}, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prints.clear();
    SearchSeen seen;
    Answer(seen, c.typed, c.take);
    EXPECT_EQ(c.code, c.lambda ? KVQ_LambdaPrint(c.searchKind) : KVQ_TanPrint(c.searchKind));
    EXPECT_EQ(c.error, KVQ_GetErrorText());
    EXPECT_EQ(c.prompt, seen.prompt);
    if (!c.typed.empty()) {
      EXPECT_EQ(c.listed, seen.listed);
    }
    EXPECT_EQ(c.prints, prints);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seen.window.isNull()) << "the search window is freed";
  }
}

class XmlExports : public xmlwintest::XmlWindowsTest {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    env.Set(QelMuszMap2Xml::kLibraryVariable, XMLEXCHANGE_TEST_LIBRARY);
    env.Set("STAVELO_SETTINGS_KEY", ormidextest::kSettingsKey);
    dir.Make("Edi.ini", xTextCoder(ormidextest::kSettingsKey).Encode("[Log]\r\nLevel=0\r\n"));
    service = std::make_unique<qeltest::ExchangeService>(XMLEXCHANGE_TEST_SERVICE, dir.Path("service"),
                                                         std::vector<std::string>{});
    ASSERT_EQ(KVQ_OK, KVQ_ConnectToConnection(station.connection)) << KVQ_GetErrorText();
  }
  void TearDown() override {
    KVQ_DeInit();
    KVQ_CloseConnection();
    ForgetSharedModule();
    vcl::MessageBoxService::Instance().Reset();
  }
  int32_t InitXml(const std::string& url, const char* base) {
    return KVQ_InitXML(url.c_str(), 0, nullptr, 1, nullptr, nullptr, 0, nullptr, "secret", base);
  }
};

TEST_F(XmlExports, TheSenderIsSetUpOnceAndSends) {
  EXPECT_EQ(KVQ_XML_INIT_FAILED, InitXml(service->Url(), ""));
  EXPECT_STREQ("", KVQ_GetErrorText()) << "before KVQ_Init nothing is said";
  ASSERT_EQ(KVQ_OK, KVQ_Init(0, 0, KVQ_FRAME_COUNT)) << KVQ_GetErrorText();

  ASSERT_EQ(KVQ_OK, InitXml(service->Url(), "")) << KVQ_GetErrorText();
  EXPECT_EQ(&QelMuszMap2Xml::Current(), gXmlSender) << "the model's saves post through the library's sender";
  const std::string base = gXmlSender->BaseXmlPath();
  EXPECT_TRUE(base.starts_with(dir.Dir()) && base.ends_with("EMISSZIO/")) << base;
  const int32_t session = gXmlSender->Session();
  EXPECT_NE(0, session);

  EXPECT_EQ(KVQ_OK, InitXml("http://127.0.0.1:1/", "other")) << "a second call keeps the first settings";
  EXPECT_EQ(base, gXmlSender->BaseXmlPath());
  EXPECT_EQ(session, gXmlSender->Session());

  for (const int32_t reserved : {0, 12345}) {
    SCOPED_TRACE(reserved);
    EXPECT_EQ(KVQ_XML_SEND_FAILED, KVQ_SendXMLData(987654, 1, reserved));
    EXPECT_STREQ("A mérés adatai nem találhatóak!", KVQ_GetErrorText());
  }

  QPointer<ormidex::TfrmXmlSend> shown;
  bool answered = false;
  AnswerNext<ormidex::TfrmXmlSend>([&shown, &answered](ormidex::TfrmXmlSend& window) {
    shown = &window;
    answered = true;
    QTest::mouseClick(window.tbExit, Qt::LeftButton);
  });
  EXPECT_EQ(KVQ_OK, KVQ_SendAllXML());
  EXPECT_TRUE(answered);
  EXPECT_TRUE(shown.isNull()) << "the send-all window is freed";
  EXPECT_EQ(0, Requests("message"));
}

}  // namespace kvqxml_test
