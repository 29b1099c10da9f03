// A workplace killed in the middle of its work: the station (file or server) keeps exactly what
// was committed, whole transactions or nothing of them, and stays sound for everybody else.
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "NameRows.h"
#include "SqliteBackend_p.h"
#include "TestStation.h"
#include "qeldbcli.h"

using namespace qeldbtest;
using qeltest::ChildProcess;
using qeltest::RegisterChildRole;

namespace {

constexpr int32_t kFileBlobs = 10002;  // SYSDB: FB_ALIAS c31, FB_ID l

int32_t AddKind(int32_t c, const std::string& alias, int32_t number) {
  std::vector<uint8_t> rec(35, 0);
  std::memcpy(rec.data(), alias.data(), alias.size());
  std::memcpy(rec.data() + 31, &number, 4);
  void* p = rec.data();
  return NewRec(c, kSysDb, kFileBlobs, 35, &p);
}

int32_t Open(const std::string& path, int32_t* c) {
  if (const int32_t rc = Connect(path, c); rc != 0) return rc;
  return OpenDbEx(*c, kSysDb, "SYSDB");
}

// Commits "ELOTTE", then opens a transaction with writes in both databases and a large object,
// says 'W' and waits to be killed.
int DieInTransaction(ChildProcess& parent, const std::vector<std::string>& args) {
  int32_t c = 0, lob = 0;
  if (Open(args[0], &c) != 0) return 10;
  if (AddName(c, "ELOTTE") != 0) return 11;
  if (BeginTransaction(c, "", 0, nullptr) != 0) return 12;
  for (int i = 0; i < 200; ++i)
    if (AddName(c, "KOZBEN" + std::to_string(i)) != 0 || AddKind(c, "KOZBEN" + std::to_string(i), i) != 0) return 13;
  if (NewBlob(c, &lob, 5, "bytes") != 0) return 14;
  parent.Send('W');
  parent.Receive();
  return 0;
}
const bool kDieInTransaction = RegisterChildRole("DieInTransaction", DieInTransaction);

// Commits transaction after transaction, each a name, a blob kind of the same number and a
// counter value; says 'S' after the tenth and goes on until killed.
int CommitUntilKilled(ChildProcess& parent, const std::vector<std::string>& args) {
  int32_t c = 0;
  if (Open(args[0], &c) != 0) return 10;
  for (int i = 1;; ++i) {
    int32_t v = 0;
    if (BeginTransaction(c, "", 0, nullptr) != 0) return 11;
    if (GetNextId(c, "LANC", &v) != 0 || v != i) return 12;
    if (AddName(c, "T" + std::to_string(i)) != 0) return 13;
    if (AddKind(c, "T" + std::to_string(i), i) != 0) return 14;
    if (EndTransaction(c, 1) != 0) return 15;
    if (i == 10) parent.Send('S');
  }
}
const bool kCommitUntilKilled = RegisterChildRole("CommitUntilKilled", CommitUntilKilled);

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  qeldb::sqlite::RegisterCollation(db);  // the text indexes are checked in their own order
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
  std::string out = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "?";
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

// The numbers after "T" of the names, and of the blob kinds, on the station.
std::set<int> Numbers(int32_t c, int32_t db, int32_t table, int32_t recSize, size_t numberAt) {
  std::set<int> out;
  int32_t size = 0;
  void* rows = nullptr;
  if (GetAllRec(c, db, table, &size, &rows) != 0) return out;
  for (int32_t off = 0; off + recSize <= size; off += recSize) {
    const char* rec = static_cast<const char*>(rows) + off;
    if (rec[0] != 'T') continue;
    int32_t n = 0;
    if (numberAt == 0)
      n = std::atoi(rec + 1);
    else
      std::memcpy(&n, rec + numberAt, 4);
    out.insert(n);
  }
  FreePtr(rows);
  return out;
}

class Crash : public ::testing::TestWithParam<Store> {
protected:
  // The file's own check of its pages and indexes; the server keeps its own.
  void ExpectSound(const TempStation& station) {
    if (station.Kind() == Store::File) {
      EXPECT_EQ("ok", IntegrityCheck(station.Path()));
    }
  }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Stores, Crash, ::testing::Values(Store::File, Store::Server), StoreName);

TEST_P(Crash, AKillInTheMiddleOfATransactionLeavesTheLastCommit) {
  (void)kDieInTransaction;
  TempStation station(GetParam());
  ChildProcess child("DieInTransaction", {station.Path()});
  ASSERT_EQ('W', child.Receive());
  child.Kill();
  ASSERT_EQ(128 + 9, child.Wait());

  ExpectSound(station);
  int32_t c = 0;
  ASSERT_EQ(0, Open(station.Path(), &c));
  EXPECT_EQ(0, FindName(c, "ELOTTE"));
  int32_t count = 0;
  EXPECT_EQ(0, GetCount(c, kDb, kSzoveg, &count));
  EXPECT_EQ(1, count);
  EXPECT_EQ(10002, GetCount(c, kSysDb, kFileBlobs, &count));
  int32_t size = 0;
  void* data = nullptr;
  EXPECT_EQ(10002, FindBlob(c, 1, &size, &data));
  EXPECT_EQ(0, BeginTransaction(c, "", 0, nullptr)) << "nobody holds the file any more";
  EXPECT_EQ(0, AddName(c, "UTANA"));
  EXPECT_EQ(0, EndTransaction(c, 1));
  FreeDbHandler(c);
}

TEST_P(Crash, KillsDuringCommitsKeepWholeTransactions) {
  (void)kCommitUntilKilled;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    TempStation station(GetParam());
    ChildProcess child("CommitUntilKilled", {station.Path()});
    ASSERT_EQ('S', child.Receive());
    // Let it run on for a while, a little longer each round, so the kill lands anywhere.
    usleep(static_cast<useconds_t>(20000 * (round + 1)));
    child.Kill();
    ASSERT_EQ(128 + 9, child.Wait());

    ExpectSound(station);
    int32_t c = 0;
    ASSERT_EQ(0, Open(station.Path(), &c));
    const std::set<int> names = Numbers(c, kDb, kSzoveg, Rec(kSzoveg).Size(), 0);
    const std::set<int> kinds = Numbers(c, kSysDb, kFileBlobs, 35, 31);
    ASSERT_GE(names.size(), 10u);
    EXPECT_EQ(names, kinds) << "both databases or neither";
    EXPECT_EQ(static_cast<int>(names.size()), *names.rbegin()) << "no gaps: 1 to the last commit";
    int32_t next = 0;
    EXPECT_EQ(0, GetNextId(c, "LANC", &next));
    EXPECT_EQ(*names.rbegin() + 1, next) << "the counter went with its transactions";
    FreeDbHandler(c);
  }
}
