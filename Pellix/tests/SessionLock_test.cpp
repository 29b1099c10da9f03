// The session lock across processes and threads: a call waits at most ten seconds for another
// process's hold and then answers 5 without touching anything; a holder that dies frees it; two
// threads of one caller take turns.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "Pellix/Pellix.h"
#include "PellixShapes.h"
#include "PellixStation.h"
#include "Win/NamedMutex.h"

namespace {

using pellixtest::PellixStation;

// Holds the library's session lock until told to let go (or killed).
int HoldLock(qeltest::ChildProcess& self, const std::vector<std::string>&) {
  win::NamedMutex lock(PellixLibrary::kMutexName);
  if (lock.Lock(std::chrono::milliseconds(1000)) != win::NamedMutex::Wait::Acquired) return 1;
  self.Send('L');
  self.Receive();
  lock.Unlock();
  return 0;
}
const bool kHoldLock = qeltest::RegisterChildRole("HoldLock", HoldLock);

class PellixSessionLock : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(0, station.Initialize()) << station.ErrorText();
    station.Env().Set("STAVELO_DATA", pellixtest::RunData().c_str());
  }
  PellixStation station;
  const std::string document = pellixtest::Data("ismeretlen.xml");
};

TEST_F(PellixSessionLock, AnotherProcessHoldingItMakesTheCallTimeOut) {
  qeltest::ChildProcess holder("HoldLock", {});
  ASSERT_EQ('L', holder.Receive());
  const char* sentinel = "előző";
  const char* result = nullptr;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(5, station.Write("a.xml", document, &result, sentinel));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(9900));
  EXPECT_LT(waited, std::chrono::milliseconds(11000));
  EXPECT_EQ(sentinel, result);
  EXPECT_EQ("Időtúllépés miatt a műveletet nem sikerült elvégezni!", station.ErrorText());
  EXPECT_TRUE(station.Log().empty());
  holder.Send('x');
  EXPECT_EQ(0, holder.Wait());
  EXPECT_EQ(9, station.Write("a.xml", document, &result));
}

TEST_F(PellixSessionLock, AHolderThatDiesReleasesIt) {
  qeltest::ChildProcess holder("HoldLock", {});
  ASSERT_EQ('L', holder.Receive());
  holder.Kill();
  holder.Wait();
  const char* result = nullptr;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(9, station.Write("a.xml", document, &result));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(1u, station.Log().size());
}

TEST_F(PellixSessionLock, ThreadsOfOneCallerTakeTurns) {
  constexpr int kCalls = 20;
  int codes[2][kCalls] = {};
  auto work = [&](int t) {
    for (int i = 0; i < kCalls; ++i) {
      char* result = nullptr;
      codes[t][i] = pellixtest::Library().WriteXmlStream("a.xml", document.c_str(), &result);
    }
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
  for (int t = 0; t < 2; ++t)
    for (int i = 0; i < kCalls; ++i) EXPECT_EQ(9, codes[t][i]);
  const std::vector<pellixtest::Traffic> log = station.Log();
  ASSERT_EQ(2u * kCalls, log.size());
  for (const pellixtest::Traffic& row : log) EXPECT_EQ(document + '\0', row.request);
}

// A long document is parsed before the lock is taken: another writer is answered meanwhile, and
// both calls are logged.
TEST_F(PellixSessionLock, AnotherWriterIsServedWhileALongDocumentIsParsed) {
  // At the pre-scan's limits: as deep, as many attributes and as many nodes as they allow.
  const PellixParser::Limits limits;
  const std::string value((size_t(1) << 20) / limits.nodesPerMiB, '1');
  std::string element = "<e";
  for (unsigned i = 0; i < limits.attributes; ++i) element += " a" + std::to_string(i) + "=\"" + value + "\"";
  element += "/>";
  std::string open, close;
  for (unsigned i = 2; i < limits.depth; ++i) open += "<m>", close += "</m>";
  std::string slow = "<?xml version=\"1.0\"?>\n<hosszu>" + open;
  while (slow.size() < (size_t(9) << 20)) slow += element;
  slow += close + "</hosszu>";

  std::atomic<bool> parsing{true};
  int slowCode = -1;
  std::thread writer([&] {
    char* result = nullptr;
    slowCode = pellixtest::Library().WriteXmlStream("hosszu.xml", slow.c_str(), &result);
    parsing = false;
  });
  // The long call is well into its parse by now (it takes seconds); had it taken the lock first,
  // nothing would be answered before it ends.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int servedMeanwhile = 0, calls = 0;
  while (parsing) {
    char* result = nullptr;
    const int code = pellixtest::Library().WriteXmlStream("a.xml", document.c_str(), &result);
    EXPECT_EQ(9, code);
    ++calls;
    if (parsing) ++servedMeanwhile;
  }
  writer.join();
  EXPECT_EQ(0, slowCode) << "no schema named: its item says so";
  EXPECT_GE(servedMeanwhile, 1);
  EXPECT_EQ(static_cast<size_t>(calls) + 1, station.Log().size());
}

// A day's worth of vehicles many times over, imported under the lock: the import takes time in
// proportion to the list, so a writer that comes meanwhile is served within its wait.
TEST_F(PellixSessionLock, AnotherWriterIsServedWithinItsWaitWhileALongVehicleListIsImported) {
  constexpr int kVehicles = 8000;
  const std::string list = qeltest::pellixshapes::VehicleList(kVehicles);
  std::atomic<bool> importing{true};
  int importCode = -1;
  std::thread importer([&] {
    char* result = nullptr;
    importCode = pellixtest::Library().WriteXmlStream("jarmuvek.xml", list.c_str(), &result);
    importing = false;
  });
  // Until the import holds the lock (its parse comes first and takes no lock).
  win::NamedMutex probe(PellixLibrary::kMutexName);
  bool held = false;
  while (importing && !held) {
    if (probe.Lock(std::chrono::milliseconds(1)) == win::NamedMutex::Wait::Acquired) {
      probe.Unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } else {
      held = importing;
    }
  }
  char* result = nullptr;
  const int code = held ? pellixtest::Library().WriteXmlStream("a.xml", document.c_str(), &result) : -1;
  importer.join();
  ASSERT_TRUE(held) << "the import was over before it was seen holding the lock";
  EXPECT_EQ(9, code) << "5: the import kept the lock beyond the other writer's wait";
  EXPECT_EQ(0, importCode);
  // The other writer's row follows the import's: it waited for the lock and was then served.
  const std::vector<pellixtest::Traffic> log = station.Log();
  ASSERT_EQ(2u, log.size());
  EXPECT_EQ(list + '\0', log[0].request);
  EXPECT_EQ(document + '\0', log[1].request);
  // The import's answer as logged: the library's one answer place is the other writer's by the
  // time the importing thread could read it.
  const std::vector<pellixtest::Item> items = pellixtest::ReadResult(log[0].answer.c_str());
  ASSERT_EQ(size_t(kVehicles), items.size());
  EXPECT_EQ("0", items.front().code);
  EXPECT_EQ("0", items.back().code);
}

}  // namespace
