// Record locks: held by a connection, refused to every other connection and process with the
// holder's name, kept past the end of a transaction, released when the holder disconnects and
// taken over from a holder whose process was killed.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "QelTest.h"
#include "TestStation.h"
#include "qeldbcli.h"

using namespace qeldbtest;
using qeltest::ChildProcess;
using qeltest::RegisterChildRole;

namespace {

constexpr const char* kOther = "MASIK_FELHASZNALO_NEVE_31_BETUS";  // 31 bytes
constexpr const char* kOtherPassword = "masik";

// Takes lock number args[1] on the station args[0], says 'L'; on 'Q' disconnects and says 'F'.
int HoldLock(ChildProcess& parent, const std::vector<std::string>& args) {
  int32_t c = 0;
  if (Login(args[0], kOther, kOtherPassword, &c) != 0) return 10;
  if (OpenDbEx(c, kDb, kDbName) != 0) return 11;
  if (LockRecord(c, kDb, kSzoveg, std::stoi(args[1])) != 0) return 12;
  parent.Send('L');
  if (parent.Receive() != 'Q') return 13;
  FreeDbHandler(c);
  parent.Send('F');
  return 0;
}
const bool kHoldLock = RegisterChildRole("HoldLock", HoldLock);

class Locks : public StoreTest {
protected:
  void SetUp() override {
    ASSERT_EQ(0, Connect(station.Path(), &conn));
    ASSERT_EQ(0, OpenDbEx(conn, kSysDb, "SYSDB"));
    ASSERT_EQ(0, AddUser(conn, 2, kOther, kOtherPassword));
  }
  void TearDown() override { FreeDbHandler(conn); }

  // A connection of the second user with the test database open.
  int32_t Other() {
    int32_t c = 0;
    EXPECT_EQ(0, Login(station.Path(), kOther, kOtherPassword, &c));
    EXPECT_EQ(0, OpenDbEx(c, kDb, kDbName));
    return c;
  }

  std::string Holder(int32_t c, int32_t number) {
    char name[32];
    std::memset(name, 'x', sizeof name);
    const int32_t rc = WhoMadeLock(c, kDb, kSzoveg, number, name);
    return rc == 0 ? std::string(name) : "(" + std::to_string(rc) + ")";
  }

  int32_t conn = 0;
};

}  // namespace

QELDB_ON_BOTH_STORES(Locks);

// The lock side files lie beside the station file in a folder other accounts may write. One
// planted there (another owner, or any mode but 0600) is refused, never used: otherwise locks
// could be granted twice.
TEST(LockFiles, SideFilesNotPrivateToTheAccountAreRefused) {
  struct Case {
    const char* name;
    const char* suffix;
    bool foreign;  // planted by another account; else ours with a wider mode
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {"the lock table planted", "-locks", true, 10006},
      {"the owners file planted", "-lockowners", true, 10006},
      {"the lock table readable by others", "-locks", false, 10006},
      {"the owners file readable by others", "-lockowners", false, 10006},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempStation station;
    const std::string side = station.Path() + c.suffix;
    for (const char* s : {"-locks", "-locks-wal", "-locks-shm", "-lockowners"})
      std::remove((station.Path() + s).c_str());
    if (c.foreign) {
      ASSERT_NE(-1, qeltest::PlantForeignFile(side, ""));
    } else {
      std::ofstream(side).flush();
      ASSERT_EQ(0, ::chmod(side.c_str(), 0644));
    }
    int32_t conn = 0;
    EXPECT_EQ(c.expected, Connect(station.Path(), &conn));
    FreeDbHandler(conn);
    EXPECT_EQ(0, std::filesystem::file_size(side));  // left as it was
    // Once the file is gone, the library makes its own.
    std::remove(side.c_str());
    ASSERT_EQ(0, Connect(station.Path(), &conn));
    EXPECT_TRUE(qeltest::IsPrivateFile(station.Path() + "-locks"));
    EXPECT_TRUE(qeltest::IsPrivateFile(station.Path() + "-lockowners"));
    FreeDbHandler(conn);
  }
}

TEST_P(Locks, AConnectionHoldsItsLocksAgainstEveryOther) {
  const int32_t other = Other();
  char holder[32];
  RunCases({
      {"lock", 0, [&] { return LockRecord(conn, kDb, kSzoveg, 42); }},
      {"the same connection again", 0, [&] { return LockRecord(conn, kDb, kSzoveg, 42); }},
      {"another connection", 10005, [&] { return LockRecord(other, kDb, kSzoveg, 42); }},
      {"another number of the table", 0, [&] { return LockRecord(other, kDb, kSzoveg, 43); }},
      {"the same number of another table", 0, [&] { return LockRecord(other, kDb, kSzamok, 42); }},
      {"unlock by a connection that does not hold it", 10002, [&] { return UnlockRecord(other, kDb, kSzoveg, 42); }},
      {"unlock of a lock nobody holds", 10002, [&] { return UnlockRecord(conn, kDb, kSzoveg, 44); }},
      {"WhoMadeLock of a lock nobody holds", 10002, [&] { return WhoMadeLock(conn, kDb, kSzoveg, 44, holder); }},
      {"WhoMadeLock without a buffer", 10050, [&] { return WhoMadeLock(conn, kDb, kSzoveg, 42, nullptr); }},
      {"a table outside the dictionary", 10012, [&] { return LockRecord(conn, kDb, -1, 42); }},
      {"unlock in a table outside the dictionary", 10012, [&] { return UnlockRecord(conn, kDb, -1, 42); }},
      {"a database not open", 10004, [&] { return LockRecord(conn, 21, 10001, 42); }},
      {"unlock", 0, [&] { return UnlockRecord(conn, kDb, kSzoveg, 42); }},
      {"unlock again", 10002, [&] { return UnlockRecord(conn, kDb, kSzoveg, 42); }},
      {"then the other connection gets it", 0, [&] { return LockRecord(other, kDb, kSzoveg, 42); }},
  });
  EXPECT_EQ(kOther, Holder(conn, 42));
  EXPECT_EQ(kOther, Holder(other, 43)) << "the holder may ask too";
  EXPECT_EQ("(10002)", Holder(conn, 44));
  FreeDbHandler(other);
}

TEST_P(Locks, LocksOutliveTheTransactionAndEndWithTheConnection) {
  const int32_t other = Other();
  ASSERT_EQ(0, BeginTransaction(conn, "T", 0, nullptr));
  ASSERT_EQ(0, LockRecord(conn, kDb, kSzoveg, 7));
  ASSERT_EQ(0, EndTransaction(conn, 0));
  EXPECT_EQ(10005, LockRecord(other, kDb, kSzoveg, 7)) << "a rollback keeps the lock";
  EXPECT_EQ(kUser, Holder(other, 7));
  FreeDbHandler(conn);
  EXPECT_EQ("(10002)", Holder(other, 7));
  EXPECT_EQ(0, LockRecord(other, kDb, kSzoveg, 7));
  FreeDbHandler(other);
  ASSERT_EQ(0, Connect(station.Path(), &conn));  // for TearDown
}

// A read snapshot allows no writes on a server; locks are no writes, and a connection released
// inside one still leaves no trace of its session.
TEST_P(Locks, LocksInsideAReadSnapshotWorkAndEndWithTheConnection) {
  const int32_t other = Other();
  ASSERT_EQ(0, BeginReadTransaction(conn));
  EXPECT_EQ(0, LockRecord(conn, kDb, kSzoveg, 8));
  EXPECT_EQ(10005, LockRecord(other, kDb, kSzoveg, 8));
  EXPECT_EQ(kUser, Holder(other, 8));
  EXPECT_EQ(0, UnlockRecord(conn, kDb, kSzoveg, 8));
  EXPECT_EQ(0, LockRecord(conn, kDb, kSzoveg, 8));
  FreeDbHandler(conn);
  EXPECT_EQ("(10002)", Holder(other, 8));
  EXPECT_EQ(0, LockRecord(other, kDb, kSzoveg, 8));
  if (GetParam() == Store::Server) {
    EXPECT_EQ("1", StoreSql(station, "SELECT count(*)::text FROM " + StorePrivate(station, "session")))
        << "only the other connection's session is named";
  }
  FreeDbHandler(other);
  ASSERT_EQ(0, Connect(station.Path(), &conn));  // for TearDown
}

TEST_P(Locks, AnotherProcessWaitsForTheHolderToLeaveOrDie) {
  (void)kHoldLock;
  ChildProcess leaving("HoldLock", {station.Path(), "1000"});
  ASSERT_EQ('L', leaving.Receive());
  EXPECT_EQ(10005, LockRecord(conn, kDb, kSzoveg, 1000));
  EXPECT_EQ(kOther, Holder(conn, 1000));
  leaving.Send('Q');
  ASSERT_EQ('F', leaving.Receive());
  EXPECT_EQ(0, LockRecord(conn, kDb, kSzoveg, 1000)) << "granted after the holder disconnected";
  EXPECT_EQ(0, leaving.Wait());
  ASSERT_EQ(0, UnlockRecord(conn, kDb, kSzoveg, 1000));

  ChildProcess dying("HoldLock", {station.Path(), "1000"});
  ASSERT_EQ('L', dying.Receive());
  EXPECT_EQ(10005, LockRecord(conn, kDb, kSzoveg, 1000));
  dying.Kill();
  EXPECT_EQ(128 + 9, dying.Wait());
  EXPECT_EQ(0, LockRecord(conn, kDb, kSzoveg, 1000)) << "granted after the holder was killed";
  EXPECT_EQ(kUser, Holder(conn, 1000));
}

// A workplace killed leaves its session's row behind; the next connect removes it.
TEST_P(Locks, TheSessionRowOfAKilledWorkplaceGoesAtTheNextConnect) {
  if (GetParam() != Store::Server) GTEST_SKIP() << "only a server names its sessions";
  const std::string rows = "SELECT count(*)::text FROM " + StorePrivate(station, "session");
  ChildProcess dying("HoldLock", {station.Path(), "1001"});
  ASSERT_EQ('L', dying.Receive());
  ASSERT_EQ("2", StoreSql(station, rows));
  dying.Kill();
  EXPECT_EQ(128 + 9, dying.Wait());
  // The server notices the cut connection by itself, a moment later.
  const std::string living = rows + " s JOIN pg_catalog.pg_stat_activity a ON a.pid = s.pid";
  for (int i = 0; i < 200 && StoreSql(station, living) != "1"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ("1", StoreSql(station, living));
  ASSERT_EQ("2", StoreSql(station, rows)) << "the killed workplace's row is still there";
  const int32_t other = Other();
  EXPECT_EQ("2", StoreSql(station, rows)) << "this connection's and the new one's";
  FreeDbHandler(other);
}
