// The model's transactions and counters on the real database library and fresh station files:
// nesting, joining the host's transaction (and failing its commit on a joined rollback), lock
// items, refused begins, the counter rows and the ids made from them, also from two processes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>

#include "ChildProcess.h"
#include "ModelBuilder.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelTransBase.h"
#include "QelUtils/QelUtils.h"
#include "UserStation.h"

namespace {

class TransTest : public ::testing::Test {
protected:
  void SetUp() override {
    connection = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
    ASSERT_NE(0, connection);
    ASSERT_EQ(0, trans.Init(connection));
  }
  // The clock is set through a static function and would outlast the test that replaced it, so it
  // is reset after each test.
  void TearDown() override { QelTransBase::SetServerClock(nullptr); }

  // The row of a counter in NOXKNAPLOSYS: its NEXTID, or -1 when there is none.
  long CounterRow(const std::string& name) {
    // NEXTID is the value the next draw will hand out, one above the last one drawn: after a first
    // draw of 000000001 the row reads 2.
    RdmTable counters(trans.Log(), "NOXKNAPLOSYS");
    counters.AddTableOption(rtoClearOnFailedFind);
    counters["TABLE_NAME"] = name;
    if (!counters.Find("TABLE_NAME")) return -1;
    return counters["NEXTID"];
  }
  std::string Draw(const std::string& counter = "PROBA", const std::string& database = "NOXKNAPLO") {
    // Starts as "x" so that an identifier left unwritten shows up in the comparison.
    std::string id = "x";
    EXPECT_EQ(0, trans.GetNextId(database, counter, &id));
    return id;
  }

  // Members are destroyed in reverse order, so trans goes before the station whose connection it
  // uses. Keep the station first.
  clitest::UserStation station;
  int32_t connection = 0;
  QelTransBase trans;
};

// The last nine characters are the counter digits. The length check matters because size() - 9
// would wrap around on a shorter text and substr would throw.
std::string Tail(const std::string& id) { return id.size() >= 9 ? id.substr(id.size() - 9) : id; }

TEST_F(TransTest, InitBindsTheFourDatabasesAndARefusedConnectionAnswers10015) {
  EXPECT_TRUE(trans.Databases().HasTablespace("NOXKRAKT"));
  QelTransBase other;
  EXPECT_EQ(10015, other.Init(987654));
}

TEST_F(TransTest, ThreeLevelsWithARollbackInTheMiddleRollBack) {
  ASSERT_EQ(0, trans.BeginTransaction("kulso"));
  ASSERT_EQ(0, trans.BeginTransaction("kozepso"));
  ASSERT_EQ(0, trans.BeginTransaction("belso"));
  EXPECT_EQ(3, trans.Depth());
  EXPECT_EQ("000000001", Tail(Draw()));
  // An argument of 1 commits and 0 rolls back. The inner levels both answer 0; the rollback in the
  // middle is remembered until the outermost end.
  EXPECT_EQ(0, trans.EndTransaction(1));
  EXPECT_EQ(0, trans.EndTransaction(0));
  // The outer commit rolls back and says so.
  EXPECT_EQ(QelTransBase::kRolledBackCommit, trans.EndTransaction(1));
  EXPECT_EQ(0, trans.Depth());
  // The row itself was created inside the transaction, so the rollback removes it, and the next
  // draw starts at 1 again.
  EXPECT_EQ(-1, CounterRow("PROBA"));
  // The resting state again: a commit now commits.
  ASSERT_EQ(0, trans.BeginTransaction("ujra"));
  EXPECT_EQ("000000001", Tail(Draw()));
  EXPECT_EQ(0, trans.EndTransaction(1));
  EXPECT_EQ(2, CounterRow("PROBA"));
}

TEST_F(TransTest, EndWithoutBeginSendsNothing) {
  EXPECT_EQ(0, trans.EndTransaction(1));
  EXPECT_EQ(0, trans.EndTransaction(0));
  EXPECT_EQ(0, trans.Depth());
  // No transaction was ended on the server: a begin of the connection still opens one.
  EXPECT_EQ(0, FncLoader::Instance().pfBeginTransaction(connection, "x", 0, nullptr));
  // Ends the transaction opened directly on the library, which trans does not count.
  EXPECT_EQ(0, FncLoader::Instance().pfEndTransaction(connection, 1));
}

TEST_F(TransTest, JoinedLevelLeavesTheEndToTheOwnerAndItsRollbackFailsTheOwnersCommit) {
  DbDescMap& host = trans.Databases();
  struct Case {
    const char* name;
    int16_t commit;
    int ownerEnd;
    long row;
  };
  // Counter names differ by case so that the rows stay apart. A joined commit leaves NEXTID at 2;
  // a joined rollback makes the owner's commit answer 10009 and leaves no row.
  const std::vector<Case> cases = {{"joined commit", 1, 0, 2}, {"joined rollback", 0, 10009, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, host.TransactionBegin("gazda"));
    EXPECT_EQ(0, trans.BeginTransaction("QelMuszMap::MoveToBlob"));
    EXPECT_EQ(1, trans.Depth());
    EXPECT_EQ("000000001", Tail(Draw(c.name)));
    EXPECT_EQ(0, trans.EndTransaction(c.commit));
    EXPECT_EQ(0, trans.Depth());
    // Still the host's transaction: a second begin is refused until the host ends it.
    EXPECT_EQ(10023, FncLoader::Instance().pfBeginTransaction(connection, "x", 0, nullptr));
    EXPECT_EQ(c.ownerEnd, host.TransactionEnd(true));
    // Counters are stored under upper-cased names, so "joined commit" has to be looked up as
    // "JOINED COMMIT".
    EXPECT_EQ(c.row, CounterRow(qelutils::ToUpper(c.name)));
  }
}

TEST_F(TransTest, RefusedBeginLeavesTheRestingState) {
  QelTransBase broken;
  // The connection is set without Init, so the begin is the first call that can be refused.
  broken.Databases().SetConnection(987654);
  EXPECT_EQ(10015, broken.BeginTransaction("x"));
  EXPECT_EQ(0, broken.Depth());
  EXPECT_EQ(0, broken.EndTransaction(1));
  // A counter draw whose begin fails gives no id.
  std::string id = "x";
  EXPECT_NE(0, broken.GetNextId("NOXKNAPLO", "PROBA", &id));
  // A failed draw clears the caller's text instead of leaving the old one, so a stale identifier
  // cannot be used by mistake.
  EXPECT_EQ("", id);
}

// The library's entries are plain function pointers that cannot carry state, so the recorders keep
// their log and the real functions in globals.
std::vector<int32_t> g_lockBytes;
qeldbfn::BeginTransaction g_realBegin = nullptr;
qeldbfn::AddToTransaction g_realAdd = nullptr;
int32_t RecordBegin(int32_t c, const char* name, int32_t bytes, const void* items) {
  g_lockBytes.push_back(bytes);
  return g_realBegin(c, name, bytes, items);
}
int32_t RecordAdd(int32_t c, int32_t bytes, void** items) {
  g_lockBytes.push_back(bytes);
  return g_realAdd(c, bytes, items);
}

TEST_F(TransTest, LockItemsReachTheServerAsNineBytesEach) {
  // The loader is one shared instance handed out as const. Its pointers are replaced for these
  // begins and must be put back, or later tests would run through the recorders.
  auto& lib = const_cast<FncLoader&>(FncLoader::Instance());
  g_realBegin = lib.pfBeginTransaction;
  g_realAdd = lib.pfAddToTransaction;
  lib.pfBeginTransaction = RecordBegin;
  lib.pfAddToTransaction = RecordAdd;
  g_lockBytes.clear();
  const std::vector<Lockstruct> one = {{22, 10005, 'w'}};
  const std::vector<Lockstruct> three = {{22, 10005, 'w'}, {22, 10006, 'w'}, {24, 10001, 'w'}};
  const std::vector<Lockstruct> none;
  // Braced initializers run left to right, so these are four nested levels in the order a, b, c,
  // d.
  const int begins[] = {trans.BeginTransaction("a", &one), trans.BeginTransaction("b", &three),
                        trans.BeginTransaction("c", &none), trans.BeginTransaction("d", nullptr)};
  lib.pfBeginTransaction = g_realBegin;
  lib.pfAddToTransaction = g_realAdd;
  for (const int rc : begins) EXPECT_EQ(0, rc);
  EXPECT_EQ(4, trans.Depth());
  // One item makes 9 bytes and three make 27. The empty list and the null list on the inner levels
  // send nothing, hence two records for four begins.
  EXPECT_EQ((std::vector<int32_t>{9, 27}), g_lockBytes);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0, trans.EndTransaction(1));
}

TEST_F(TransTest, CountersStartAtOneAndShareUpperCasedNames) {
  EXPECT_EQ("000000001", Tail(Draw("Muszer_Tanusitvany")));
  EXPECT_EQ(2, CounterRow("MUSZER_TANUSITVANY"));
  // Database and counter names are both matched regardless of case, so this continues the same
  // row.
  EXPECT_EQ("000000002", Tail(Draw("muszer_tanusitvany", "noxknaplo")));
  EXPECT_EQ(3, CounterRow("MUSZER_TANUSITVANY"));
  EXPECT_EQ(-1, CounterRow("muszer_tanusitvany"));
  // Each database keeps its own row.
  EXPECT_EQ("000000001", Tail(Draw("MUSZER_TANUSITVANY", "NOXKRAKT")));
  // The 23 characters are a seven-character prefix with its blank, seven characters of time and
  // nine counter digits.
  for (const char* db : {"NOXKALAP", "NOXKMUSZER"}) EXPECT_EQ(23u, Draw("X", db).size());

  std::string id = "x";
  EXPECT_EQ(10002, trans.GetNextId("NOXKSEHOL", "PROBA", &id));
  EXPECT_EQ("", id);
}

int32_t FixedServerClock(int32_t, int64_t* seconds) {
  *seconds = 1782945000;  // 2026-07-02 00:30:00 in Budapest
  return 0;
}

TEST_F(TransTest, IdCarriesTheServerTimeAfterABlank) {
  QelTransBase::SetServerClock(FixedServerClock);
  // Century, year, month, day, hour, minute and second are one character each, offset by 32 so
  // that zero becomes a blank and not a control character. Year 26 gives character 58, a colon.
  // Day 2 and hour 0 are Budapest time; in UTC it is still 22:30 on the first.
  const std::string expected = std::string("ZZZVUD ") + char(32 + 20) + char(32 + 26) + char(32 + 7) + char(32 + 2) +
                               char(32 + 0) + char(32 + 30) + char(32 + 0) + "000000001";
  EXPECT_EQ(expected, Draw("BELYEG"));
}

TEST_F(TransTest, RolledBackDrawIsHandedOutAgain) {
  ASSERT_EQ(0, trans.BeginTransaction("visszavont"));
  EXPECT_EQ("000000001", Tail(Draw()));
  EXPECT_EQ("000000002", Tail(Draw()));
  EXPECT_EQ(0, trans.EndTransaction(0));
  // The counter rolls back with the transaction, so digits drawn in it must not be kept for use
  // after a rollback.
  EXPECT_EQ("000000001", Tail(Draw()));
}

TEST_F(TransTest, CounterPastNineDigitsIsRefused) {
  Draw("TELE");
  RdmTable counters(trans.Log(), "NOXKNAPLOSYS");
  counters["TABLE_NAME"] = "TELE";
  ASSERT_TRUE(counters.Find("TABLE_NAME"));
  // The largest value that fits nine digits. It is still handed out and moves the row to
  // 1000000000; the refused draw after it leaves the row there.
  counters["NEXTID"] = 999999999;
  ASSERT_TRUE(counters.Update(true));
  EXPECT_EQ("999999999", Tail(Draw("TELE")));
  std::string id = "x";
  EXPECT_EQ(QelTransBase::kCounterExhausted, trans.GetNextId("NOXKNAPLO", "TELE", &id));
  EXPECT_EQ("", id);
  EXPECT_EQ(1000000000, CounterRow("TELE"));
}

// Another workplace: logs in to the same station file and draws ids into a file.
int DrawIds(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  const int32_t connection = clitest::ConnectWorkplace(clitest::kAdminName, clitest::kAdminPassword);
  if (connection == 0) return 1;
  QelTransBase trans;
  if (trans.Init(connection) != 0) return 2;
  std::ofstream out(args.at(0));
  // Reports ready after the login and waits for the go, so that slow start-up does not keep the
  // two drawing loops from overlapping.
  self.Send('R');
  if (self.Receive() != 'G') return 3;
  for (int i = 0; i < 1000; ++i) {
    std::string id;
    if (trans.GetNextId("NOXKNAPLO", "KET_HELYEN", &id) != 0) return 4;
    out << id.substr(14) << "\n";
  }
  return 0;
}
// Registered during static initialization. The name must match the one the test passes to
// ChildProcess.
const bool kDrawRole = qeltest::RegisterChildRole("draw-ids", DrawIds);

TEST_F(TransTest, TwoProcessesNeverDrawTheSameValue) {
  qeltest::TempDir dir("draws");
  qeltest::ChildProcess child("draw-ids", {dir.Path("child.txt")});
  ASSERT_EQ('R', child.Receive());
  child.Send('G');
  std::set<std::string> values;
  for (int i = 0; i < 1000; ++i) values.insert(Draw("KET_HELYEN").substr(14));
  // Waits before reading: the child's stream is closed when DrawIds returns, so the file is
  // complete from here on.
  ASSERT_EQ(0, child.Wait());
  std::ifstream in(dir.Path("child.txt"));
  std::string line;
  int childLines = 0;
  while (std::getline(in, line)) {
    values.insert(line);
    ++childLines;
  }
  // Lines are counted apart from the set, because the set would swallow a duplicate. 1000 lines
  // and 2000 distinct values together exclude a repeat, and NEXTID 2001 excludes a gap.
  EXPECT_EQ(1000, childLines);
  EXPECT_EQ(2000u, values.size());
  EXPECT_EQ(2001, CounterRow("KET_HELYEN"));
}

class ModelIdsTest : public TransTest {
protected:
  void SetUp() override {
    TransTest::SetUp();
    // The model has a transaction object of its own, bound to the fixture's connection, so the
    // base SetUp must have run first.
    ASSERT_EQ(0, map.trans.Init(connection));
    map.dbNaplo = map.trans.Log();
  }
  QelMuszMap map;
};

TEST_F(ModelIdsTest, GenerateIdDrawsThroughTheTransactionBase) {
  std::string id;
  EXPECT_EQ(0, map.GenerateId("NOXKNAPLO", "Muszer_Tanusitvany", &id));
  EXPECT_EQ("ZZZVUD ", id.substr(0, 7));
  EXPECT_EQ("000000001", Tail(id));
  EXPECT_EQ(10002, map.GenerateId("SEHOL", "X", &id));
  EXPECT_EQ("", id);
}

TEST_F(ModelIdsTest, SubjectiveMeasurementId) {
  std::string err;
  long id = 7;
  EXPECT_FALSE(map.GetSubjMeresId(map, &id, &err));
  EXPECT_EQ(0, id);
  EXPECT_EQ("A tanúsítvány nem tartalmaz szubjektív mérésazonosítót.", err);

  modeltest::ModelBuilder(map).DataField("BELSO_MERESAZON_SZUBJ");
  err.clear();
  EXPECT_TRUE(map.GetSubjMeresId(map, &id, &err)) << err;
  EXPECT_EQ(1, id);
  EXPECT_TRUE(map.GetSubjMeresId(map, &id, &err));
  EXPECT_EQ(2, id);

  // A number already in the field is returned in place of a fresh one and the field is emptied, so
  // 42 is used once.
  map.CreateValue("ADATOK", "ERTEKEK", "BELSO_MERESAZON_SZUBJ") = "42";
  EXPECT_TRUE(map.GetSubjMeresId(map, &id, &err));
  EXPECT_EQ(42, id);
  EXPECT_EQ("", *map.FindValue("ADATOK", "ERTEKEK", "BELSO_MERESAZON_SZUBJ"));
}

}  // namespace
