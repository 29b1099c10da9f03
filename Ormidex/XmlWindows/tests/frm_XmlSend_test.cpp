// The send-all window driven as the clerk drives it: Send, the exit question during a run, Print;
// on a fresh station with stored measurements, the real exchange library and its service.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QListWidget>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "PreviewCatcher.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/MessageBox.h"
#include "XmlWindowsStation.h"
#include "frm_XmlSend.h"

namespace xmlsend_test {

using ormidex::TfrmXmlSend;

// 2026-12-18 13:05:09 in Budapest (winter time).
constexpr std::time_t kSendClock = 1797595509;
constexpr const char* kSentPrefix = "[2026.12.18 13:05:09] - [ADATKÜLDÉS ÁLLAPOTA:   ELKÜLDVE] - ";
constexpr const char* kFailedPrefix = "[2026.12.18 13:05:09] - [ADATKÜLDÉS ÁLLAPOTA: SIKERTELEN] - ";

std::string SentLine(long id) { return std::string(kSentPrefix) + "06111335_00000000" + std::to_string(id) + ".xml"; }

// A UTC reading yyyymmddhhmmss of seconds since 1970.
double UtcNumber(std::time_t t) {
  std::tm u{};
  gmtime_r(&t, &u);
  return (u.tm_year + 1900) * 1e10 + (u.tm_mon + 1) * 1e8 + u.tm_mday * 1e6 + u.tm_hour * 1e4 + u.tm_min * 1e2 +
         u.tm_sec;
}

class SendAll : public xmlwintest::XmlWindowsTest {
protected:
  SendAll() { vcl::MessageBoxService::Instance().Reset(); }
  ~SendAll() override { vcl::MessageBoxService::Instance().Reset(); }

  std::unique_ptr<TfrmXmlSend> Window() {
    auto form = std::make_unique<TfrmXmlSend>(
        nullptr, *sender, [this] { return &map.dbMap; }, lastError);
    form->Clock = [] { return kSendClock; };
    form->open();
    return form;
  }
  // The actions as the idle moment leaves them: exit, send, print.
  std::string States() {
    vcl::Application::Instance().Idle();
    std::string s;
    for (vcl::TAction* a : {current->aExit, current->aSend, current->aPrint}) s += a->Enabled() ? '1' : '0';
    return s;
  }
  // The idle moment between two clicks updates the actions, as the event loop's does.
  void Click(QToolButton* button) {
    vcl::Application::Instance().Idle();
    QTest::mouseClick(button, Qt::LeftButton);
  }

  std::string lastError;
  TfrmXmlSend* current = nullptr;
};

TEST_F(SendAll, NothingToSendListsOnlyItsLineAndMarksNothing) {
  StartService();
  // One already sent, one without any measurement.
  Store(1, xmlwintest::Measurement("GA-1"), 21, 0, 0);
  Header(2, {{"XBH_SENT_DTM", "20080611120000"}, {"XBH_MERES_AZONOSITO_N", "31"}});
  Header(3, {});
  auto form = Window();
  current = form.get();
  {
    RdmTable t(map.dbMuszer, "XML_BLOB_HEADER");
    t["XBH_ID"] = 1L;
    ASSERT_TRUE(t.Find("XBH_ID"));
    t["XBH_SENT_DTM"] = "20080611120000";
    t.Update(true);
  }
  Click(form->tbSend);
  EXPECT_EQ(std::vector<std::string>{"Nincs küldhető adat!"}, form->Lines());
  EXPECT_EQ(0, form->FResultCode);
  EXPECT_EQ(0.0, SentTime(3)) << "a header without measurements is not marked";
  EXPECT_TRUE(ServiceList().empty());
}

TEST_F(SendAll, EachPostIsALineAndAHeaderIsMarkedOnlyWhenAllOfItWentOut) {
  // The sixth message (the second of header 3) is refused by the service's schema check.
  StartService({"--refuse", "message=0x200001F9:1@5"});
  Store(1, xmlwintest::Measurement("GA-1"), 21, 0, 0);
  Store(2, xmlwintest::Measurement("GA-1"), 31, 32, 33);
  Store(3, xmlwintest::Measurement("GA-2"), 41, 42, 0);
  auto form = Window();
  current = form.get();
  const std::time_t before = std::time(nullptr);
  Click(form->tbSend);
  const std::time_t after = std::time(nullptr);

  const std::vector<std::string> lines = form->Lines();
  ASSERT_EQ(6u, lines.size());
  const std::vector<std::string> sent = {SentLine(21), SentLine(31), SentLine(32), SentLine(33), SentLine(41)};
  for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i], lines[i]);
  EXPECT_EQ(std::string(kFailedPrefix) + "06111335_0000000042.xml - " + lastError, lines[5]);
  EXPECT_EQ("Az adatok átadása nem sikerült!\n Érvénytelen XML formátum", lastError);
  EXPECT_EQ(0, form->FResultCode);

  for (long id : {1L, 2L}) {
    SCOPED_TRACE(id);
    EXPECT_GE(SentTime(id), UtcNumber(before)) << "the server's time of the post";
    EXPECT_LE(SentTime(id), UtcNumber(after));
  }
  EXPECT_EQ(0.0, SentTime(3)) << "its refused measurement keeps the header unsent";
  EXPECT_EQ(5u, ServiceList().size());
  EXPECT_EQ(2u, ServiceList(true).size());
  EXPECT_EQ(2, Requests("registration")) << "each instrument registered once";

  // The next window offers header 3 alone, with both of its measurements.
  form.reset();
  auto again = Window();
  current = again.get();
  Click(again->tbSend);
  EXPECT_EQ((std::vector<std::string>{SentLine(41), SentLine(42)}), again->Lines());
  EXPECT_GT(SentTime(3), 0.0);
  EXPECT_EQ(7u, ServiceList().size()) << "the service takes the repeated measurement again";
  EXPECT_EQ(2, Requests("registration"));
}

TEST_F(SendAll, TheActionsFollowTheRun) {
  StartService();
  Store(1, xmlwintest::Measurement("GA-1"), 21, 0, 0);
  auto form = Window();
  current = form.get();
  EXPECT_EQ("110", States()) << "before";
  std::string during;
  onWait = [&] { during = States(); };
  Click(form->tbSend);
  EXPECT_EQ("100", during);
  EXPECT_EQ("101", States()) << "after: one run per window";
  EXPECT_EQ(1u, form->Lines().size());
  Click(form->tbSend);
  EXPECT_EQ(1u, form->Lines().size());
  EXPECT_EQ(0, form->ProgressBar1->value());
}

struct ExitCase {
  const char* name;
  int answer;
  bool toTheEnd;  // every header goes out; else the run ends with the header under way
};

// Each case on a station of its own: three headers, the exit clicked during the run.
class SendAllExit : public SendAll, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(SendAllExit, TheExitQuestionDuringARun) {
  const ExitCase& c = GetParam();
  // The first measurement's post hangs until its time-out, so the window surely waits for it.
  env.Set("XMLEXCHANGE_TIMEOUT_MS", "800");
  {
    service.reset();
    StartService({"--hang", "message:1"});
    for (long id = 1; id <= 3; ++id) {
      RdmTable t(map.dbMuszer, "XML_BLOB_HEADER");
      t["XBH_ID"] = id;
      if (t.Find("XBH_ID")) t.Delete(true);
      Store(id, xmlwintest::Measurement("GA-1"), 20 + id, 0, 0);
    }
    vcl::MessageBoxService::Instance().Reset();
    vcl::MessageBoxService::Instance().Script({c.answer});
    auto form = Window();
    current = form.get();
    // The question comes during the first post the window waits for; the lines then standing are
    // the headers already done.
    size_t doneAtQuestion = 0;
    // A wait before the run (the sender's own) passes the question on to the next wait.
    std::function<void()> ask = [&] {
      if (!current->FSending) {
        onWait = ask;
        return;
      }
      doneAtQuestion = current->Lines().size();
      Click(current->tbExit);
    };
    onWait = ask;
    Click(form->tbSend);
    const auto& boxes = vcl::MessageBoxService::Instance().Records();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("valóban megszakítja a küldési folyamatot?", boxes[0].text);
    EXPECT_EQ("XML küldés", boxes[0].caption);
    EXPECT_EQ(vcl::MB_YESNO | vcl::MB_TOPMOST, boxes[0].flags);
    const size_t lines = c.toTheEnd ? 3 : doneAtQuestion + 1;
    EXPECT_EQ(lines, form->Lines().size());
    EXPECT_EQ(lines == 3, SentTime(3) > 0);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(QDialog::Accepted, form->result());
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, SendAllExit,
                         ::testing::Values(ExitCase{"No: every header goes out, then the window closes", vcl::IDNO,
                                                    true},
                                           ExitCase{"Yes: the run stops before the next header", vcl::IDYES, false}));

TEST_F(SendAll, WhileTheServiceHangsTheWindowPaintsAndTakesTheQuestion) {
  env.Set("XMLEXCHANGE_TIMEOUT_MS", "1500");
  StartService({"--hang", "message:1"});
  Store(1, xmlwintest::Measurement("GA-1"), 21, 0, 0);
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  auto form = Window();
  current = form.get();
  // Counts the list's paints; a timer asks for one now and then.
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter;
  form->lbEredmeny->viewport()->installEventFilter(&counter);
  QTimer repaint;
  QObject::connect(&repaint, &QTimer::timeout, [&] { form->lbEredmeny->viewport()->update(); });
  repaint.start(50);
  int paintsAtQuestion = -1;
  size_t pendingAtQuestion = 0;
  QTimer::singleShot(700, form.get(), [&] {
    paintsAtQuestion = counter.paints;
    pendingAtQuestion = sender->PendingPosts();
    Click(current->tbExit);
  });
  const auto began = std::chrono::steady_clock::now();
  Click(form->tbSend);
  const auto took = std::chrono::steady_clock::now() - began;
  EXPECT_GT(paintsAtQuestion, 3) << "the window painted while the post hung";
  EXPECT_EQ(1u, pendingAtQuestion) << "the question came while the post was running";
  EXPECT_EQ(1u, vcl::MessageBoxService::Instance().Records().size());
  EXPECT_GE(took, std::chrono::milliseconds(1500)) << "the window ends no sooner than the post";
  ASSERT_EQ(1u, form->Lines().size());
  EXPECT_EQ(0u, form->Lines()[0].rfind(kFailedPrefix, 0)) << form->Lines()[0];
  EXPECT_EQ(0.0, SentTime(1));
  EXPECT_FALSE(form->isVisible());
}

TEST_F(SendAll, ADatabaseFailureEndsTheRunWithItsText) {
  StartService();
  Store(1, xmlwintest::Measurement("GA-1"), 21, 0, 0);
  auto* failRead = reinterpret_cast<QelDbFn_FailNthRead*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthRead"));
  ASSERT_NE(nullptr, failRead) << "the library has no failure switch";
  auto form = Window();
  current = form.get();
  // The selection of the unsent headers is the run's first read.
  ASSERT_EQ(0, failRead(station.connection, 1, 10015));
  Click(form->tbSend);
  failRead(station.connection, 0, 0);
  EXPECT_EQ(0u, lastError.rfind("Hibás kapcsolat!\n", 0)) << lastError;
  EXPECT_EQ(std::vector<std::string>{lastError}, form->Lines());
  EXPECT_EQ(10015, form->FResultCode);
  EXPECT_FALSE(form->FSending);
  EXPECT_EQ(0.0, SentTime(1));
  EXPECT_EQ("101", States());
}

TEST_F(SendAll, PrintPreviewsTheListedLines) {
  StartService();
  Store(1, xmlwintest::Measurement("GA-1"), 21, 22, 23);
  auto form = Window();
  current = form.get();
  Click(form->tbSend);
  ASSERT_EQ(3u, form->Lines().size());
  // A picture of the window for a person to look at.
  if (const char* shot = std::getenv("XMLWINDOWS_SCREENSHOT"))
    form->grab().save(QString::fromLocal8Bit(shot) + "-send.png");
  qeltest::PreviewCatcher catcher;
  Click(form->tbPrint);
  ASSERT_EQ(1u, catcher.shown.size());
  ASSERT_EQ(1, catcher.shown[0].PageCount());
  const report::Page& page = catcher.shown[0].pages[0];
  const auto detail = page.ItemsOf("qrdbLine");
  ASSERT_EQ(3u, detail.size());
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(form->Lines()[i], detail[i]->text);
  EXPECT_TRUE(form->isVisible()) << "printing keeps the window";
}

}  // namespace xmlsend_test
