// A server station whose server stops at once and starts again (pg_ctl stop -m immediate, then
// start) under connections that stay open: each connects again at its next call with its login,
// its entry and its record locks; a transaction the restart cut saves nothing and says so, and a
// commit it cut answers what the server made of it; a lock another workplace took meanwhile is
// reported, never assumed; a database restored in the station's place is refused, never written
// into. Each test runs a cluster of its own.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "NameRows.h"
#include "PgCluster.h"
#include "QelTest.h"
#include "TestStation.h"
#include "qeldbcli.h"

using namespace qeldbtest;

namespace {

std::string Reason(int32_t conn) {
  char text[512];
  return GetErrorReason(conn, text, sizeof text) == 0 ? std::string(text) : std::string();
}

std::string Holder(int32_t conn, int32_t number) {
  char name[32] = {};
  const int32_t rc = WhoMadeLock(conn, kDb, kSzoveg, number, name);
  return rc == 0 ? std::string(name) : "(" + std::to_string(rc) + ")";
}

class ServerRestart : public ::testing::Test {
protected:
  void SetUp() override {
    try {
      cluster_ = std::make_unique<PgCluster>(PgCluster::Start(true));
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no PostgreSQL server could be started: " << e.what();
    }
    // The run's own cluster comes back for the other tests of the process.
    for (const char* name : {"PGHOST", "PGPORT", "PGUSER", "PGPASSFILE"}) env_.Set(name, std::getenv(name));
    cluster_->Export();
    station_ = std::make_unique<TempStation>(*cluster_);
    ASSERT_EQ(0, Connect(station_->Path(), &conn));
  }
  void TearDown() override {
    if (conn != 0) FreeDbHandler(conn);
    station_.reset();
    if (cluster_) cluster_->Stop();
  }
  void Restart() {
    cluster_->Halt();
    cluster_->Resume();
  }
  int32_t Count() {
    int32_t n = -1;
    const int32_t rc = GetCount(conn, kDb, kSzoveg, &n);
    return rc == 0 || rc == 10002 ? n : -rc;
  }

  qeltest::EnvGuard env_;
  std::unique_ptr<PgCluster> cluster_;
  std::unique_ptr<TempStation> station_;
  int32_t conn = 0;
};

TEST_F(ServerRestart, TheNextCallConnectsAgainWithItsLoginItsEntryAndItsLocks) {
  ASSERT_EQ(0, AddName(conn, "ELOTTE"));
  ASSERT_EQ(0, LockRecord(conn, kDb, kSzoveg, 5));
  Restart();
  // No call failed in between: the first one after the restart works.
  EXPECT_EQ(0, AddName(conn, "UTANA"));
  EXPECT_EQ(0, FindName(conn, "ELOTTE"));
  EXPECT_EQ(0, CheckLogin(conn));
  int32_t other = 0;
  ASSERT_EQ(0, Connect(station_->Path(), &other));
  EXPECT_EQ(10005, LockRecord(other, kDb, kSzoveg, 5)) << "the lock was taken again";
  EXPECT_EQ(kUser, Holder(other, 5)) << "the session's entry names its user again";
  EXPECT_EQ(0, UnlockRecord(conn, kDb, kSzoveg, 5));
  EXPECT_EQ(0, LockRecord(other, kDb, kSzoveg, 5));
  FreeDbHandler(other);
}

TEST_F(ServerRestart, ATransactionTheRestartCutSavesNothingAndTheNextCallWorks) {
  ASSERT_EQ(0, BeginTransaction(conn, "", 0, nullptr));
  ASSERT_EQ(0, AddName(conn, "ELSO"));
  Restart();
  // The connection says it was lost, inside the transaction and at its end; nothing reconnects
  // under an open transaction.
  EXPECT_EQ(10015, AddName(conn, "MASODIK"));
  EXPECT_NE("", Reason(conn));
  EXPECT_EQ(10015, AddName(conn, "HARMADIK"));
  EXPECT_EQ(10015, EndTransaction(conn, 1));
  EXPECT_EQ(0, Count()) << "nothing of the cut transaction was saved";
  ASSERT_EQ(0, BeginTransaction(conn, "", 0, nullptr));
  ASSERT_EQ(0, AddName(conn, "UJRA"));
  EXPECT_EQ(0, EndTransaction(conn, 1));
  EXPECT_EQ(1, Count());
}

// The commit is held inside the server by a deferred trigger of the test's own, and the server
// stops while it waits there: after its commit record (waiting for a standby that never comes), or
// before it (asleep in the trigger). The workplace asks the server, once it is back, what became
// of the transaction; a server that stays away past the connect wait leaves it unknown.
TEST_F(ServerRestart, ACommitTheServerStopCutAnswersWhatTheServerMadeOfIt) {
  struct Case {
    const char* name;
    const char* atCommit;   // the trigger's statement, run inside the COMMIT
    const char* waitEvent;  // where the COMMIT then waits
    bool back;              // the server starts again at once
    int32_t answer;
    int32_t rows;
  };
  const std::vector<Case> cases = {
      {"it committed and its answer was lost", "PERFORM pg_catalog.set_config('synchronous_commit', 'on', true)",
       "SyncRep", true, 0, 1},
      {"it had not committed", "PERFORM pg_catalog.pg_sleep(60)", "PgSleep", true, 10015, 0},
      {"the server stays away", "PERFORM pg_catalog.pg_sleep(60)", "PgSleep", false, 10073, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A server that stays away is given up after the connect wait.
    qeltest::EnvGuard wait;
    if (!c.back) wait.Set("STAVELO_CONNECT_TIMEOUT", "1");
    TempStation own(*cluster_);
    const std::string database = PgCluster::DatabaseOf(own.Path());
    cluster_->AtCommit(database, "\"QDBTEST\".\"SZOVEG\"", c.atCommit);
    int32_t c1 = 0;
    ASSERT_EQ(0, Connect(own.Path(), &c1));
    ASSERT_EQ(0, BeginTransaction(c1, "", 0, nullptr));
    ASSERT_EQ(0, AddName(c1, "VAGOTT"));
    bool waited = false;
    std::thread stop([&] {
      waited = cluster_->WaitInCommit(database, c.waitEvent);
      cluster_->Halt();
      if (c.back) cluster_->Resume();
    });
    EXPECT_EQ(c.answer, EndTransaction(c1, 1)) << Reason(c1);
    stop.join();
    EXPECT_TRUE(waited) << "the commit never waited in the server";
    if (!c.back) cluster_->Resume();
    int32_t rows = -1;
    const int32_t rc = GetCount(c1, kDb, kSzoveg, &rows);
    EXPECT_EQ(c.rows, rc == 0 || rc == 10002 ? rows : -rc);
    FreeDbHandler(c1);
  }
}

// A backup restored under the station's name while the workplace was away holds the same
// catalogue and users, but not what was saved since: the workplace refuses it and writes nothing.
TEST_F(ServerRestart, ADatabaseRestoredInTheStationsPlaceIsRefusedAndNeverWrittenInto) {
  ASSERT_EQ(0, AddName(conn, "ELOTTE"));
  const std::string database = PgCluster::DatabaseOf(station_->Path());
  PgCluster::Session admin(*cluster_, "postgres");
  admin.Run("SELECT pg_catalog.pg_terminate_backend(pid) FROM pg_catalog.pg_stat_activity WHERE datname = '" +
            database + "'");
  // The old database is renamed once its sessions are gone, and a copy takes its name.
  for (int tries = 0;; ++tries) {
    try {
      admin.Run("ALTER DATABASE " + database + " RENAME TO " + database + "_regi");
      break;
    } catch (const std::exception& e) {
      ASSERT_LT(tries, 200) << e.what();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  admin.Run("CREATE DATABASE " + database + " TEMPLATE " + database + "_regi OWNER " + PgCluster::kStationRole);
  const auto state = [&] {
    return cluster_->Admin(
        "SELECT (SELECT coalesce(string_agg(\"SZ_ID\", ','), '') FROM \"QDBTEST\".\"SZOVEG\") || '/' ||"
        " (SELECT coalesce(string_agg(pid || username, ','), '') FROM \"qeldb$\".session)",
        database);
  };
  const std::string before = state();

  EXPECT_EQ(10070, FindName(conn, "ELOTTE"));
  EXPECT_NE(std::string::npos, Reason(conn).find("restored")) << Reason(conn);
  EXPECT_EQ(10070, AddName(conn, "UTANA"));
  EXPECT_NE(std::string::npos, Reason(conn).find("restored")) << "every later call says why";
  EXPECT_EQ(10070, CheckLogin(conn));
  FreeDbHandler(conn);
  conn = 0;
  EXPECT_EQ(before, state()) << "nothing was written into the restored database";
}

TEST_F(ServerRestart, ASnapshotTheRestartCutFailsItsReadsUntilItEnds) {
  ASSERT_EQ(0, AddName(conn, "ELOTTE"));
  ASSERT_EQ(0, BeginReadTransaction(conn));
  ASSERT_EQ(0, FindName(conn, "ELOTTE"));
  Restart();
  // A new connection would not see the snapshot's state: the load fails whole.
  EXPECT_EQ(10015, FindName(conn, "ELOTTE"));
  EXPECT_EQ(10015, FindName(conn, "ELOTTE"));
  EXPECT_EQ(0, EndReadTransaction(conn));
  EXPECT_EQ(0, FindName(conn, "ELOTTE"));
}

TEST_F(ServerRestart, ALockAnotherWorkplaceTookMeanwhileIsReportedNotAssumed) {
  ASSERT_EQ(0, LockRecord(conn, kDb, kSzoveg, 9));
  Restart();
  // Another workplace comes first after the restart and gets the lock the server dropped.
  int32_t other = 0;
  ASSERT_EQ(0, Connect(station_->Path(), &other));
  ASSERT_EQ(0, LockRecord(other, kDb, kSzoveg, 9));
  EXPECT_EQ(0, Count());
  EXPECT_NE(std::string::npos, Reason(conn).find("lock")) << Reason(conn);
  EXPECT_EQ(10005, LockRecord(conn, kDb, kSzoveg, 9));
  EXPECT_EQ(10002, UnlockRecord(conn, kDb, kSzoveg, 9)) << "it holds the lock no more";
  FreeDbHandler(other);
}

TEST_F(ServerRestart, WhileTheServerIsAwayCallsSayTheConnectionIsLostAndItComesBackAfter) {
  ASSERT_EQ(0, AddName(conn, "ELOTTE"));
  cluster_->Halt();
  EXPECT_EQ(10015, FindName(conn, "ELOTTE"));
  const std::string reason = Reason(conn);
  EXPECT_NE("", reason);
  EXPECT_EQ(std::string::npos, reason.find(cluster_->StationPassword())) << reason;
  EXPECT_EQ(10015, CheckLogin(conn));
  cluster_->Resume();
  ::usleep(1100 * 1000);  // past the library's pause between two attempts to connect
  EXPECT_EQ(0, FindName(conn, "ELOTTE"));
  EXPECT_EQ(0, CheckLogin(conn));
}

}  // namespace
