// The close, the drop and the interrupt (drop and close) of an instrument test under faults: every
// write failing in turn leaves all of the call's rows or none in a sound station file and the map
// as it was, and a workplace killed inside a close or a drop leaves none of them behind.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "CloseStation.h"
#include "FailureLoop.h"
#include "HandedStation.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "RunTool.h"

namespace close_faults_test {

using closetest::Id;
using closetest::kComplete;
using closetest::kIssuer;

class CloseFaults : public closetest::CloseTest {
protected:
  // Runs the operation with every write failing in turn; `done` checks the completed run.
  void Loop(const std::function<int(std::string*)>& operation, const std::function<void()>& done) {
    auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
    ASSERT_NE(nullptr, fail);
    const std::string before = Fingerprint();
    const ModelMap model = map;
    const std::string id = map.GetMeresId();
    qeltest::FailureLoop loop;
    loop.failNth = [&](int nth) { ASSERT_EQ(0, fail(station.connection, nth, nth > 0 ? 10054 : 0)); };
    loop.operation = [&] {
      std::string err;
      return operation(&err) == 0;
    };
    loop.check = [&](bool completed, int failed) {
      EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()})) << "write " << failed;
      EXPECT_EQ(0, map.trans.Depth());
      if (completed) return done();
      EXPECT_EQ(before, Fingerprint()) << "write " << failed;
      EXPECT_TRUE(model == map) << "write " << failed;
      EXPECT_EQ(id, map.GetMeresId());
      EXPECT_TRUE(sender.sent.empty());
    };
    const int writes = loop.Run();
    EXPECT_LT(0, writes);
    RecordProperty("writes", writes);
  }
  // The complete vehicle's open test removed and the test prepared again (a found row when
  // `started`) with an internal id, nothing sent yet.
  void Restart(bool started) {
    map.Clear();
    kindtest::Remove(map.dbNaplo, "MUSZER_TANUSITVANY", "GJ_ID_MTT_STATUS",
                     {{"GJ_ID", kComplete}, {"MTT_STATUS", "0"}});
    Prepared(started);
    map.SetValue("BELSO_MERESAZON", "11", nullptr);
    sender.sent.clear();
  }
};

TEST_F(CloseFaults, EveryFailingWriteOfACloseLeavesAllOrNothing) {
  const std::string id = Prepared(true);
  map.SetValue("MOTORHOMERSEKLET_ALTERNATIV", "90", nullptr);
  Loop([&](std::string* err) { return map.CloseTanusitvany(Id(1), kComplete, 1, false, err); },
       [&] {
         EXPECT_EQ("1", Row(id).at("MTT_STATUS"));
         EXPECT_EQ("Alternatív motorhőmérséklet: 90\r\nrégi\r\n", Value("MEGJEGYZES"));
         EXPECT_EQ(Id(1) + "|0", mtttest::Stored(map.dbNaplo, id, "OSSZESEN_EREDMENY_ID"));
       });
}

TEST_F(CloseFaults, EveryFailingWriteOfADropLeavesAllOrNothing) {
  for (const bool started : {true, false}) {
    SCOPED_TRACE(started ? "a found row" : "no row");
    Restart(started);
    map.SetValue("MOTORHOMERSEKLET_ALTERNATIV", "90", nullptr);
    const size_t headers = Headers().size();
    Loop([&](std::string* err) { return map.CallDropDatas(kComplete, kIssuer, true, false, err); },
         [&] {
           EXPECT_EQ("", Value("MEGJEGYZES"));
           const auto all = Headers();
           ASSERT_EQ(headers + 1, all.size());
           EXPECT_EQ("Megszakított vizsgálat.\r\nAlternatív motorhőmérséklet: 90\r\nrégi\r\n", all.back().remark);
           EXPECT_FALSE(map.GetMeresId().empty());
         });
  }
}

TEST_F(CloseFaults, EveryFailingWriteOfAnInterruptLeavesTheDropAndTheCloseOrNeither) {
  for (const bool started : {true, false}) {
    SCOPED_TRACE(started ? "a found row" : "no row");
    Restart(started);
    const size_t headers = Headers().size();
    Loop([&](std::string* err) { return map.DropAndClose("megszakitas", kComplete, kIssuer, false, false, err); },
         [&] {
           ASSERT_EQ(headers + 1, Headers().size());
           // Each of the stored measurement's ids handed over once.
           std::vector<long> sent = sender.sent;
           std::sort(sent.begin(), sent.end());
           EXPECT_FALSE(sent.empty());
           EXPECT_EQ(sent.end(), std::adjacent_find(sent.begin(), sent.end()));
           EXPECT_EQ("2", Row(map.GetMeresId()).at("MTT_STATUS"));
           EXPECT_TRUE(Lockable(map.GetMeresId()));
         });
  }
}

// --- a workplace killed inside ---

// Another workplace begins a test of the complete vehicle, says 'S' and waits for a word to go on;
// 0, or the step that failed.
int BeginOtherTest(qeltest::ChildProcess& self, QelMuszMap& map) {
  if (const int failed = mtttest::OtherWorkplace(map); failed != 0) return failed;
  map.SetValue("MUSZER_GYARISZAM", "200", nullptr);
  map.SetValue("MEGJEGYZES", "félbe", nullptr);
  if (map.CreateMtt(kComplete, kIssuer) != 0) return 5;
  self.Send('S');
  self.Receive();
  return 0;
}

// Closes the test, or drops it (`newStart` as the drop's own flag).
int EndTheTest(QelMuszMap& map, bool drop, bool newStart) {
  std::string err;
  return drop ? map.CallDropDatas(kComplete, kIssuer, newStart, false, &err)
              : map.CloseTanusitvany(Id(1), kComplete, 1, false, &err);
}

int EndAndHang(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  QelMuszMap map;
  if (const int failed = BeginOtherTest(self, map); failed != 0) return failed;
  // The call's rows wait in the open transaction when the workplace dies.
  if (map.BeginTransaction("kulso") != 0) return 6;
  if (EndTheTest(map, !args.empty() && args[0] == "drop", false) != 0) return 7;
  self.Send('M');
  self.Receive();
  return 8;
}
const bool kEndAndHang = qeltest::RegisterChildRole("end-the-test-and-hang", EndAndHang);

TEST_F(CloseFaults, AWorkplaceKilledInsideACloseOrADropLeavesNoRow) {
  for (const char* what : {"close", "drop"}) {
    SCOPED_TRACE(what);
    std::string before;
    {
      qeltest::ChildProcess child("end-the-test-and-hang", {what});
      ASSERT_EQ('S', child.Receive()) << "the child's exit status: " << child.Wait();
      before = Fingerprint();
      child.Send('G');
      ASSERT_EQ('M', child.Receive()) << "the child's exit status: " << child.Wait();
      child.Kill();
      EXPECT_EQ(128 + SIGKILL, child.Wait());
    }
    EXPECT_EQ(before, Fingerprint());
    EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()}));
  }
  // The dead workplace's test is this one's to close now.
  const std::string id = mtttest::ReadRow(map.dbNaplo, "MUSZER_TANUSITVANY", "GJ_ID_MTT_STATUS",
                                          {{"GJ_ID", kComplete}, {"MTT_STATUS", "0"}}, {"MTT_ID"})["MTT_ID"];
  ASSERT_FALSE(id.empty());
  LoadKind(1);
  map.SetValue("MUSZER_GYARISZAM", "200", nullptr);
  map.SetMeresId(id);
  std::string err;
  EXPECT_EQ(0, map.CloseTanusitvany(Id(1), kComplete, 1, false, &err)) << err;
  EXPECT_EQ("1", Row(id).at("MTT_STATUS"));
}

// A workplace killed at each write of its close or its drop in turn: the station stays sound and
// holds the whole call or nothing of it; the run that is not killed closes the test.
int EndKilledAt(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  QelMuszMap map;
  if (const int failed = BeginOtherTest(self, map); failed != 0) return failed;
  auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  if (fail == nullptr || fail(map.dbNaplo.GetConnection(), std::stoi(args.at(1)), QELDB_KILL_AT_WRITE) != 0) return 6;
  if (EndTheTest(map, args.at(0) == "drop", true) != 0) return 7;
  return 0;
}
const bool kEndKilledAt = qeltest::RegisterChildRole("end-the-test-killed-at", EndKilledAt);

TEST_F(CloseFaults, AWorkplaceKilledAtEachWriteOfACloseOrADropLeavesAllOrNothing) {
  for (const char* what : {"close", "drop"}) {
    SCOPED_TRACE(what);
    std::string before;
    qeltest::KillLoop loop;
    loop.runKilledAt = [&](int nth) {
      qeltest::ChildProcess child("end-the-test-killed-at", {what, std::to_string(nth)});
      if (child.Receive() != 'S') return child.Wait();
      before = Fingerprint();
      child.Send('G');
      return child.Wait();
    };
    loop.check = [&](bool completed, int killedAt) {
      EXPECT_EQ(std::vector<std::string>{"ok"}, qeltest::IntegrityFindings(station.File(), QEL_COLLATION_MODULE))
          << killedAt;
      if (completed) {
        EXPECT_NE(before, Fingerprint()) << "the close is stored";
      } else {
        EXPECT_EQ(before, Fingerprint()) << "killed at write " << killedAt;
      }
    };
    const int writes = loop.Run();
    EXPECT_LT(0, writes);
    RecordProperty(std::string(what) + "Writes", writes);
  }
}

}  // namespace close_faults_test
