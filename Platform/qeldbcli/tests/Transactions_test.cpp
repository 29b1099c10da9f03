// The one transaction of a connection: its calls and refusals, commit and rollback over two
// databases, a large object and a counter at once, the rollback-only mark, the wait for another
// workplace, and the rollback when the connection is released.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NameRows.h"
#include "TestStation.h"
#include "qeldbcli.h"

using namespace qeldbtest;

namespace {

// FILEBLOBS of SYSDB: FB_ALIAS c31, FB_ID l.
constexpr int32_t kFileBlobs = 10002;

// Connect opens the test database and SetUp adds SYSDB, so a single transaction on conn can reach
// tables of both. The Add and Find helpers hand back the library's code as it is: 0 for done or
// found, 10002 for no such row.
class Transactions : public StoreTest {
protected:
  void SetUp() override {
    ASSERT_EQ(0, Connect(station.Path(), &conn));
    ASSERT_EQ(0, OpenDbEx(conn, kSysDb, "SYSDB"));
  }
  void TearDown() override { FreeDbHandler(conn); }

  // The 35 bytes are the alias field of 31 and the 4-byte id, which stays 0. The length of the
  // alias is not checked, so a tag has to fit its field with a terminator.
  int32_t AddKind(const std::string& alias) {
    std::vector<uint8_t> rec(35, 0);
    std::memcpy(rec.data(), alias.data(), alias.size());
    void* p = rec.data();
    return NewRec(conn, kSysDb, kFileBlobs, 35, &p);
  }
  int32_t FindKind(const std::string& alias) {
    std::vector<uint8_t> rec(35, 0);
    std::memcpy(rec.data(), alias.data(), alias.size());
    void* p = rec.data();
    return FindRec(conn, kSysDb, kFileBlobs, 35, &p);
  }
  // Only the result code matters to the tests. The buffer belongs to the caller after a successful
  // call, so it is released here and only then.
  int32_t FindLob(int32_t id) {
    int32_t size = 0;
    void* data = nullptr;
    const int32_t rc = FindBlob(conn, id, &size, &data);
    if (rc == 0) FreePtr(data);
    return rc;
  }
  // A failed call gives -1, which cannot pass for a right value: if the counter failed throughout,
  // before would be -1 and the test would expect 0 next, not -1.
  int32_t Next(const char* counter) {
    int32_t v = 0;
    return GetNextId(conn, counter, &v) == 0 ? v : -1;
  }

  // ReleasingTheConnectionRollsBack puts a new handle here, so TearDown frees whichever connection
  // is current.
  int32_t conn = 0;
};

}  // namespace

QELDB_ON_BOTH_STORES(Transactions);

TEST_P(Transactions, CallsAndRefusals) {
  // Eighteen bytes make two lock items of 9 bytes each. Lengths 9 and 18 are therefore accepted,
  // while 10 and -9 are refused with 10036.
  const char items[18] = {};
  const void* itemsPtr = items;
  // The rows share one connection and depend on their order. The first three need no open
  // transaction, and the refused begins must leave none behind, or the begin with two lock items
  // would answer 10023 instead of 0.
  RunCases({
      {"EndTransaction without a transaction", 10060, [&] { return EndTransaction(conn, 1); }},
      {"SetRollbackOnly without a transaction", 10060, [&] { return SetRollbackOnly(conn); }},
      {"AddToTransaction without a transaction", 10060,
       [&] { return AddToTransaction(conn, 0, const_cast<void**>(&itemsPtr)); }},
      {"BeginTransaction without a name", 10050, [&] { return BeginTransaction(conn, nullptr, 0, nullptr); }},
      {"lock items not whole", 10036, [&] { return BeginTransaction(conn, "T", 10, items); }},
      {"lock items of a negative length", 10036, [&] { return BeginTransaction(conn, "T", -9, items); }},
      {"lock items without an address", 10050, [&] { return BeginTransaction(conn, "T", 9, nullptr); }},
      {"BeginTransaction with two lock items", 0, [&] { return BeginTransaction(conn, "T", 18, items); }},
      {"a second begin", 10023, [&] { return BeginTransaction(conn, "", 0, nullptr); }},
      {"AddToTransaction of one item", 0, [&] { return AddToTransaction(conn, 9, const_cast<void**>(&itemsPtr)); }},
      {"AddToTransaction without the address", 10050, [&] { return AddToTransaction(conn, 9, nullptr); }},
      {"EndTransaction commits", 0, [&] { return EndTransaction(conn, 1); }},
      {"a begin after the end", 0, [&] { return BeginTransaction(conn, "", 0, nullptr); }},
      {"EndTransaction rolls back", 0, [&] { return EndTransaction(conn, 0); }},
      {"on an unknown connection", 10015, [&] { return BeginTransaction(10014, "", 0, nullptr); }},
  });
}

TEST_P(Transactions, TheEndDecidesForBothDatabasesTheObjectAndTheCounter) {
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    const std::string tag = commit ? "KESZ" : "VISSZA";
    // Drawn before the transaction begins, so this value stays used up whichever way the round
    // ends; only the next draw is at stake.
    const int32_t before = Next("SZAMLALO");
    ASSERT_EQ(0, BeginTransaction(conn, "KET_ADATBAZIS", 0, nullptr));
    ASSERT_EQ(0, AddName(conn, tag));
    ASSERT_EQ(0, AddKind(tag));
    int32_t lob = -1;
    ASSERT_EQ(0, NewBlob(conn, &lob, 3, "abc"));
    // With before = 5 the draw inside the transaction gives 6. After a commit the next one is 7
    // (before + 2); after a rollback 6 is handed out again (before + 1).
    EXPECT_EQ(before + 1, Next("SZAMLALO"));
    ASSERT_EQ(0, EndTransaction(conn, commit ? 1 : 0));
    // One expected code serves the name row, the SYSDB row and the large object, so a store that
    // committed only part of the work fails at least one of the three checks.
    const int32_t present = commit ? 0 : 10002;
    EXPECT_EQ(present, FindName(conn, tag));
    EXPECT_EQ(present, FindKind(tag));
    EXPECT_EQ(present, FindLob(lob));
    EXPECT_EQ(commit ? before + 2 : before + 1, Next("SZAMLALO")) << "a rollback takes the value back";
  }
}

TEST_P(Transactions, ARollbackOnlyMarkTurnsTheCommitIntoARollback) {
  ASSERT_EQ(0, BeginTransaction(conn, "", 0, nullptr));
  ASSERT_EQ(0, AddName(conn, "JELOLT"));
  ASSERT_EQ(0, SetRollbackOnly(conn));
  // The refused commit still closes the transaction: the row is gone and a second end finds
  // nothing to end, hence 10060 below.
  EXPECT_EQ(10009, EndTransaction(conn, 1));
  EXPECT_EQ(10002, FindName(conn, "JELOLT"));
  EXPECT_EQ(10060, EndTransaction(conn, 1)) << "the transaction is over";

  ASSERT_EQ(0, BeginTransaction(conn, "", 0, nullptr));
  ASSERT_EQ(0, SetRollbackOnly(conn));
  EXPECT_EQ(0, EndTransaction(conn, 0)) << "a rollback asked for is no failure";
  ASSERT_EQ(0, BeginTransaction(conn, "", 0, nullptr));
  ASSERT_EQ(0, AddName(conn, "UJRA"));
  EXPECT_EQ(0, EndTransaction(conn, 1)) << "the mark ends with its transaction";
  EXPECT_EQ(0, FindName(conn, "UJRA"));
}

#ifdef QELDB_FAILURE_SWITCH
// The write switch of test builds counts the begin, each write and the commit of a save, so a
// failure loop reaches every step; a failed begin leaves no transaction open.
TEST_P(Transactions, TheWriteSwitchFailsTheBeginTheWriteOrTheCommit) {
  // nth is the counted step that is to fail: 1 the begin, 2 the write, 3 the commit. The other
  // numbers are the codes expected from the calls in that order.
  struct Case {
    const char* name;
    int32_t nth;
    int32_t begin, write, end;
  };
  // A save has three counted steps, so nth = 4 is never reached and that round stores its row.
  const std::vector<Case> cases = {
      {"the begin fails", 1, 10054, 10060, 10060},
      {"the write fails", 2, 0, 10054, 0},
      {"the commit fails", 3, 0, 0, 10054},
      {"nothing fails", 4, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tag = "KAPCSOLO" + std::to_string(c.nth);
    // Armed before the begin, because the begin is itself step 1.
    ASSERT_EQ(0, QelDbFailNthWrite(conn, c.nth, 10054));
    const int32_t begin = BeginTransaction(conn, "", 0, nullptr);
    EXPECT_EQ(c.begin, begin);
    // After a failed begin the write would commit by itself: it is not made.
    const int32_t write = begin == 0 ? AddName(conn, tag) : EndTransaction(conn, 1);
    // In the first round this slot holds the answer of EndTransaction, 10060, as no transaction
    // was opened.
    EXPECT_EQ(c.write, write);
    // After a failed write the transaction is still open and its commit succeeds with 0; it just
    // has no row to store, so the find below gives 10002.
    EXPECT_EQ(c.end, EndTransaction(conn, 1));
    // Without this reset the 4 of the last round would still be pending, and the begin after the
    // loop would be the fourth step.
    ASSERT_EQ(0, QelDbFailNthWrite(conn, 0, 0));
    EXPECT_EQ(c.nth == 4 ? 0 : 10002, FindName(conn, tag));
  }
  ASSERT_EQ(0, BeginTransaction(conn, "", 0, nullptr)) << "a begin after the failures";
  EXPECT_EQ(0, EndTransaction(conn, 0));
}
#endif

TEST_P(Transactions, AnotherWorkplaceSeesOnlyCommittedWorkAndWaitsAtMostItsTimeOut) {
  int32_t other = 0;
  // These are the steps of Connect written out, since Connect builds its own block and leaves no
  // place to change the wait.
  ASSERT_EQ(0, CreateDbHandler(&other));
  std::vector<uint8_t> block = UserBlock(station.Path());
  const uint32_t oneSecond = 1;
  // The wait for a lock, in seconds, sits at offset 207 of the user block. It has to be there
  // before InitUserEx takes the block, and memcpy is used because the offset is not aligned for a
  // 4-byte integer.
  std::memcpy(block.data() + 207, &oneSecond, 4);
  ASSERT_EQ(0, InitUserEx(other, block.data()));
  ASSERT_EQ(0, OpenDbEx(other, kDb, kDbName));

  ASSERT_EQ(0, BeginTransaction(conn, "", 0, nullptr));
  ASSERT_EQ(0, AddName(conn, "NYITOTT"));
  // Reading does not wait for the open transaction; it just does not find the uncommitted row.
  EXPECT_EQ(10002, FindName(other, "NYITOTT"));
  // Both an explicit begin and a single write, which needs a transaction of its own, give up with
  // 10054 while conn holds the store. Only the code is checked, not the time that passed.
  EXPECT_EQ(10054, BeginTransaction(other, "", 0, nullptr));
  EXPECT_EQ(10054, AddName(other, "MASIK"));
  ASSERT_EQ(0, EndTransaction(conn, 1));
  EXPECT_EQ(0, FindName(other, "NYITOTT"));
  EXPECT_EQ(0, BeginTransaction(other, "", 0, nullptr));
  EXPECT_EQ(0, EndTransaction(other, 1));
  FreeDbHandler(other);
}

TEST_P(Transactions, ReleasingTheConnectionRollsBack) {
  ASSERT_EQ(0, BeginTransaction(conn, "", 0, nullptr));
  ASSERT_EQ(0, AddName(conn, "ELVESZ"));
  // The release itself must succeed although a transaction is open.
  ASSERT_EQ(0, FreeDbHandler(conn));
  ASSERT_EQ(0, Connect(station.Path(), &conn));
  EXPECT_EQ(10002, FindName(conn, "ELVESZ"));
  EXPECT_EQ(0, BeginTransaction(conn, "", 0, nullptr)) << "nothing of the old one is left";
  EXPECT_EQ(0, EndTransaction(conn, 0));
}

// A read snapshot spans several calls: they see one state, a writer of another connection does
// not wait for it, and the first call after it ends sees what was committed meanwhile.
class ReadSnapshot : public Transactions {
protected:
  // The base class comes first, as it opens conn; TearDown goes the opposite way. The second
  // connection has only the test database open, which is enough for AddName and FindName.
  void SetUp() override {
    Transactions::SetUp();
    ASSERT_EQ(0, Connect(station.Path(), &other));
  }
  void TearDown() override {
    FreeDbHandler(other);
    Transactions::TearDown();
  }
  int32_t other = 0;
};

QELDB_ON_BOTH_STORES(ReadSnapshot);

TEST_P(ReadSnapshot, CallsAndRefusals) {
  // Read transactions nest by count: two begins need two ends, and a third end is refused with
  // 10060.
  RunCases({
      {"an end without a begin", 10060, [&] { return EndReadTransaction(conn); }},
      {"a begin", 0, [&] { return BeginReadTransaction(conn); }},
      {"a nested begin", 0, [&] { return BeginReadTransaction(conn); }},
      {"the nested end", 0, [&] { return EndReadTransaction(conn); }},
      {"the outer end", 0, [&] { return EndReadTransaction(conn); }},
      {"one end too many", 10060, [&] { return EndReadTransaction(conn); }},
      {"on an unknown connection", 10015, [&] { return BeginReadTransaction(10014); }},
      {"inside a write transaction", 0,
       [&] { return BeginTransaction(conn, "", 0, nullptr) | BeginReadTransaction(conn); }},
      {"which it leaves open", 0, [&] { return AddName(conn, "BELUL") | EndReadTransaction(conn); }},
      {"and its commit", 0, [&] { return EndTransaction(conn, 1); }},
  });
  // Read from the second connection, so the row is known to be committed and not just visible to
  // its writer.
  EXPECT_EQ(0, FindName(other, "BELUL"));
}

TEST_P(ReadSnapshot, SeesOneStateWithoutBlockingAWriterOfAnotherConnection) {
  ASSERT_EQ(0, AddName(conn, "ELOTTE"));
  ASSERT_EQ(0, BeginReadTransaction(conn));
  // Both finds run before the other connection writes, so the state of the snapshot is settled by
  // then and the later find of KOZBEN has to repeat 10002.
  EXPECT_EQ(0, FindName(conn, "ELOTTE")) << "a commit made before the snapshot is seen";
  EXPECT_EQ(10002, FindName(conn, "KOZBEN"));
  EXPECT_EQ(0, AddName(other, "KOZBEN")) << "the writer does not wait";
  // The writer is tried twice, as a single write and as an explicit transaction; neither may be
  // held up by the open snapshot.
  EXPECT_EQ(0, BeginTransaction(other, "", 0, nullptr));
  EXPECT_EQ(0, AddName(other, "KOZBEN2"));
  EXPECT_EQ(0, EndTransaction(other, 1));
  EXPECT_EQ(10002, FindName(conn, "KOZBEN")) << "the snapshot holds";
  ASSERT_EQ(0, EndReadTransaction(conn));
  EXPECT_EQ(0, FindName(conn, "KOZBEN")) << "the next call sees the other's commit";
  EXPECT_EQ(0, FindName(conn, "KOZBEN2"));
}

TEST_P(ReadSnapshot, AWriteOrAWriteTransactionEndsItEarly) {
  for (const bool transaction : {false, true}) {
    SCOPED_TRACE(transaction ? "write transaction" : "single write");
    // Keeps the rounds apart: MASIKS and SAJATS, then MASIKT and SAJATT. With a shared name the
    // second round would find the row of the first where it expects 10002.
    const std::string tag = transaction ? "T" : "S";
    ASSERT_EQ(0, BeginReadTransaction(conn));
    EXPECT_EQ(10002, FindName(conn, "MASIK" + tag));
    ASSERT_EQ(0, AddName(other, "MASIK" + tag));
    if (transaction) {
      ASSERT_EQ(0, BeginTransaction(conn, "", 0, nullptr));
    }
    EXPECT_EQ(0, AddName(conn, "SAJAT" + tag)) << "the write starts from the newest state";
    // This row was committed after the snapshot began and was not found above. Finding it now
    // shows that the old state was given up for the write.
    EXPECT_EQ(0, FindName(conn, "MASIK" + tag));
    if (transaction) {
      ASSERT_EQ(0, EndTransaction(conn, 1));
    }
    // The snapshot is already over, yet its end answers 0 and not 10060, so a caller may pair
    // every begin with an end whatever it wrote in between.
    EXPECT_EQ(0, EndReadTransaction(conn));
    EXPECT_EQ(0, FindName(other, "SAJAT" + tag));
  }
}

// Without a snapshot every call starts from the newest commit of any connection.
TEST_P(ReadSnapshot, EachCallWithoutItSeesTheLatestCommit) {
  for (int i = 0; i < 3; ++i) {
    const std::string id = "UJ" + std::to_string(i);
    // The failed find comes first on purpose: a connection that kept its view from one call to the
    // next would miss the row in the second find.
    EXPECT_EQ(10002, FindName(conn, id));
    ASSERT_EQ(0, AddName(other, id));
    EXPECT_EQ(0, FindName(conn, id));
  }
}
