// The sender's post thread against a service that hangs or refuses: a measured certificate's
// save returns before its posts finish and their outcome reaches the log; a direct send waits
// through the waiter; the sender's end cuts off a hung post; a rollback posts nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "ExchangeService.h"
#include "ModelBuilder.h"
#include "QelMuszMap2Xml.h"
#include "QelTest.h"
#include "RunTool.h"
#include "SaveStation.h"
#include "Win/DataFolder.h"

namespace xmlthreads_test {

using Clock = std::chrono::steady_clock;
using modeltest::Id;
using savetest::Params;

// Runs real saves and sends against a service process that can be told to hang. Start points the
// sender at the service and makes it the current one, so that a committed MoveToBlob hands its
// measurement to the post thread. Drain waits until that thread has finished; the tests that look
// at finished posts call it before they read the service's list and the log. Elapsed times and the
// waits counter show whether the caller or the thread spent the time.
long Millis(Clock::time_point since) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

class SenderThreads : public savetest::SaveTest {
protected:
  void SetUp() override {
    env.Set("STAVELO_DATA", dir.Dir().c_str());
    // The data folder is kept once it has been looked up, so it is dropped after the variable
    // changes and before the base class sets up.
    win::ResetDataFolder();
    env.Set("XMLEXCHANGE_CONNECT_TIMEOUT_MS", "1000");
    SaveTest::SetUp();
  }
  void TearDown() override {
    // The sender goes first: its thread uses callbacks into this fixture and the map, which the
    // base class is about to take down.
    real.reset();
    SaveTest::TearDown();
    win::ResetDataFolder();
  }
  void Start(std::vector<std::string> extra, const char* timeoutMs) {
    // Set before the sender is made and its library opened, so that the session works with this
    // test's time-out.
    env.Set("XMLEXCHANGE_TIMEOUT_MS", timeoutMs);
    service = std::make_unique<qeltest::ExchangeService>(XMLEXCHANGE_TEST_SERVICE, dir.Path("service"), extra);
    XmlSenderServices s;
    s.databases = [this] { return &map.dbMap; };
    s.dataFolder = [this] { return dir.Dir(); };
    // A fixed clock makes the time in an outcome entry predictable, so entries can be compared as
    // whole strings.
    s.now = [] { return static_cast<int64_t>(savetest::kNoon); };
    s.wait = [this](const std::function<bool()>& ready) {
      while (!ready()) {
        // Counts the rounds a caller spends here. Zero means that the save did not wait at all.
        ++waits;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    };
    s.libraryPath = XMLEXCHANGE_TEST_LIBRARY;
    real = std::make_unique<QelMuszMap2Xml>(s);
    std::string err;
    ASSERT_TRUE(real->BindLibrary(&err)) << err;
    ASSERT_TRUE(real->InitExchange(service->Url().c_str(), nullptr, nullptr, false, nullptr, true, nullptr, nullptr, 0,
                                   nullptr, nullptr, nullptr, &err))
        << err;
    QelMuszMap2Xml::SetCurrent(real.get());
    waits = 0;
  }
  // A measured certificate of kind 1 ready to save, with its start time and instrument.
  Params Certificate() {
    StationCertificate("T1");
    Model(1, Id(1));
    modeltest::ModelBuilder b(map);
    // The start time gives the file name its first half: 06.11. 13:35 becomes 06111335. The
    // remarks below are empty but present, since a missing field would be logged.
    b.DataField("FELULVIZSG_KEZDET", 1, "2008.06.11. 13:35:05").DataField("MUSZER_GYARISZAM", 1, "GA-1");
    for (const char* remarks : {"MEGJEGYZES", "N_MEGJEGYZES_MUSZERES", "G_MEGJEGYZES_MUSZERES"})
      b.DataField(remarks, 8, "");
    Params p = Base("0");
    p["TAN_ID"] = "T1";
    return p;
  }
  int Listed() {
    std::string out;
    EXPECT_EQ(0, qeltest::RunCapturing(XMLEXCHANGE_TEST_SERVICE, {"list", dir.Path("service")}, out)) << out;
    int lines = 0;
    for (char c : out) lines += c == '\n' ? 1 : 0;
    return lines;
  }
  std::string Log() const { return dir.Content(QelMuszMap2Xml::kLogFileName); }

  qeltest::TempDir dir{"xmlthreads"};
  qeltest::EnvGuard env;
  std::unique_ptr<qeltest::ExchangeService> service;
  std::unique_ptr<QelMuszMap2Xml> real;
  int waits = 0;
};

TEST_F(SenderThreads, ACommittedSavePostsItsThreeVariantsAfterReturning) {
  Start({}, "5000");
  Params p = Certificate();
  int xbhId = 0;
  std::string err;
  ASSERT_EQ(0, QelMuszMap::MoveToBlob(map, map, p, &xbhId, &err, 1)) << err;
  real->Drain();
  EXPECT_EQ(3, Listed());
  // Subjective, normal, gas; each built (its header) and sent (its outcome).
  const std::string log = Log();
  size_t at = 0;
  for (const char* name : {"06111335_0000000013.xml", "06111335_0000000011.xml", "06111335_0000000012.xml"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(std::string::npos, log.find(QelMuszMap2Xml::HeaderEntry(name)));
    // Each search starts where the last entry was found, so the outcomes must stand in the order
    // 13, 11, 12: subjective, normal, gas.
    at = log.find(QelMuszMap2Xml::OutcomeEntry(savetest::kNoon, true, name, ""), at);
    EXPECT_NE(std::string::npos, at) << log;
  }
  EXPECT_EQ(0, waits) << "the save never waited on the service";
}

TEST_F(SenderThreads, ARolledBackSavePostsNothing) {
  Start({}, "5000");
  Params p = Certificate();
  // The outer transaction keeps the save's own commit from being final. MoveToBlob succeeds, and
  // the rollback below takes its work back.
  ASSERT_EQ(0, map.BeginTransaction("host"));
  int xbhId = 0;
  std::string err;
  ASSERT_EQ(0, QelMuszMap::MoveToBlob(map, map, p, &xbhId, &err, 1)) << err;
  ASSERT_EQ(0, map.EndTransaction(false));
  // Gives a post queued by mistake the time to arrive, so that the empty list means something.
  real->Drain();
  EXPECT_EQ(0, Listed());
  EXPECT_EQ("", Log());
}

TEST_F(SenderThreads, AHungServiceNeverHoldsTheSaveAndItsOutcomeReachesTheLog) {
  Start({"--hang", "message"}, "1500");
  Params p = Certificate();
  int xbhId = 0;
  std::string err;
  const auto began = Clock::now();
  ASSERT_EQ(0, QelMuszMap::MoveToBlob(map, map, p, &xbhId, &err, 1)) << err;
  EXPECT_LT(Millis(began), 1200) << "the save returned before the post's time-out";
  // The three variants of a measurement count as one post, and a post in progress still counts as
  // pending.
  EXPECT_EQ(1u, real->PendingPosts());
  real->Drain();
  // Measured from before the save: the 1500 ms time-out runs out in Drain and not in the save.
  EXPECT_GE(Millis(began), 1500);
  const std::string log = Log();
  EXPECT_NE(std::string::npos,
            log.find(QelMuszMap2Xml::OutcomeEntry(savetest::kNoon, false, "06111335_0000000013.xml",
                                                  "Az adatok átadása nem sikerült!\n AdatKüldés hiba")))
      << log;
  // The refusal of the subjective variant stopped the other two.
  EXPECT_EQ(std::string::npos, log.find("ELKÜLDVE"));
  EXPECT_EQ(std::string::npos, log.find("] - 06111335_0000000011.xml"));
  EXPECT_EQ(0, Listed());
}

TEST_F(SenderThreads, ADirectSendWaitsThroughTheWaiter) {
  Start({"--hang", "message:1"}, "1000");
  Params p = Certificate();
  int xbhId = 0;
  std::string err;
  // Stored while the sender is away, so nothing posts after the commit.
  QelMuszMap2Xml::SetCurrent(&sender);
  ASSERT_EQ(0, QelMuszMap::MoveToBlob(map, map, p, &xbhId, &err, 1)) << err;
  std::string name;
  EXPECT_FALSE(real->SendRecord(11, &name, &err, 1, 0));
  EXPECT_EQ("Az adatok átadása nem sikerült!\n AdatKüldés hiba", err);
  // With naps of 5 ms a time-out of 1000 ms allows about 200 rounds, so 20 leaves ample room for a
  // slow machine.
  EXPECT_GT(waits, 20) << "the caller waited through the waiter";
  waits = 0;
  EXPECT_TRUE(real->SendRecord(11, &name, &err, 1, 0)) << err;
  EXPECT_GT(waits, 0);
  // One message is listed: the hung first attempt was not taken by the service.
  EXPECT_EQ(1, Listed());
}

TEST_F(SenderThreads, TheEndOfTheSenderCutsOffAHungPostAndDropsTheWaitingOnes) {
  Start({"--hang", "message"}, "20000");
  Params p = Certificate();
  int xbhId = 0;
  std::string err;
  ASSERT_EQ(0, QelMuszMap::MoveToBlob(map, map, p, &xbhId, &err, 1)) << err;
  // The same measurement handed over once more waits behind the hung post.
  const long ids[3] = {13, 11, 12};
  real->PostSaved(ids);
  EXPECT_EQ(2u, real->PendingPosts());
  // Lets the thread get into the hung request, so that the end of the sender has to break off a
  // running post and not just empty a queue.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto began = Clock::now();
  real.reset();
  // Far below the 20-second time-out, so the request was cut off and not waited out.
  EXPECT_LT(Millis(began), 1000);
  EXPECT_EQ(0, Listed());
}

}  // namespace xmlthreads_test
