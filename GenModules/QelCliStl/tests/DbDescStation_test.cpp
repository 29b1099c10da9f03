// The description's transactions, record locks, large objects, file blobs, bookmarks and
// counters against the real library on a station made by the creation tool: nesting of begins,
// a rollback over two databases and an object, locks held by another process that leaves or is
// killed, and counters drawn by two processes at once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>

#include "ChildProcess.h"
#include "QelCliStl/FncLoader.h"
#include "TestStation.h"
#include "TwoAtOnce.h"
#include "Win/ScrambleCode.h"

using clitest::Catch;
using qeltest::ChildProcess;
using qeltest::RunTwoAtOnce;

namespace {

constexpr const char* kOtherUser = "MASIK_MUNKAHELY";
constexpr const char* kOtherPassword = "MASIK-JELSZO";
constexpr int32_t kSysDb = 19;
constexpr const char* kSecurityKey = clitest::kPinnedSecurityKey;

const bool kSettingsPinned = clitest::PinInstallationSettings();

int32_t Open(int32_t connection, int32_t number, const char* name, DbDescription& desc) {
  const int32_t rc = FncLoader::Instance().pfOpenDbExA(connection, number, name, 0);
  if (rc != 0 && rc != 10020) return rc;
  return clitest::Describe(connection, number, name, desc);
}

// A connection of the second user to the station args[0] with NOXKALAP described.
int32_t OtherWorkplace(const std::string& file, DbDescription& alap) {
  int32_t c = 10014;
  if (clitest::Connect(file, kOtherUser, 21, "NOXKALAP", &c, kOtherPassword) != 0) return -1;
  return clitest::Describe(c, 21, "NOXKALAP", alap) == 0 ? c : -1;
}

// Locks CIMEK number 77 on the station args[0], says 'L'; on 'Q' disconnects and says 'F'.
int HoldLock(ChildProcess& parent, const std::vector<std::string>& args) {
  DbDescription alap;
  const int32_t c = OtherWorkplace(args[0], alap);
  if (c < 0) return 10;
  std::string holder;
  if (!alap.LockRecord("CIMEK", 77, holder)) return 11;
  parent.Send('L');
  if (parent.Receive() != 'Q') return 12;
  FncLoader::Instance().pfFreeDbHandler(c);
  parent.Send('F');
  return 0;
}
const bool kHoldLock = qeltest::RegisterChildRole("HoldLock", HoldLock);

// Draws 1000 values of the counter "KOZOS" on the station args[0] after the test says 'G' and
// stores each as the key of a MEGYE row, so a value drawn twice fails the unique key.
int DrawIds(ChildProcess& parent, const std::vector<std::string>& args) {
  DbDescription alap;
  if (OtherWorkplace(args[0], alap) < 0) return 10;
  parent.Send('R');
  if (parent.Receive() != 'G') return 11;
  const clitest::Raised r = Catch([&] {
    for (int i = 0; i < 1000; ++i) {
      const int32_t v = alap.GetNextId("Kozos");
      alap.ClearRecBuffer("MEGYE");
      alap.SetFieldValue(std::to_string(v), alap.GetFldNo("MEGYE", "MEGY_NUM"));
      alap.Append("MEGYE");
    }
  });
  return r.code == 0 ? 0 : 12;
}
const bool kDrawIds = qeltest::RegisterChildRole("DrawIds", DrawIds);

class DbDescStation : public ::testing::Test {
protected:
  void SetUp() override {
    (void)kSettingsPinned;
    ASSERT_TRUE(FncLoader::Instance().IsLoaded());
    ASSERT_EQ(0, Open(station.Connection(), 22, "NOXKNAPLO", naplo));
    ASSERT_EQ(0, Open(station.Connection(), kSysDb, "SYSDB", sys));
    for (const char* table : {"MEGYE", "CIMEK"}) alap.TruncateTable(table);
    naplo.TruncateTable("MOTORKIV_KEVEREK");
  }

  void AddCounty(DbDescription& d, int number) {
    d.ClearRecBuffer("MEGYE");
    d.SetFieldValue(std::to_string(number), d.GetFldNo("MEGYE", "MEGY_NUM"));
    d.SetFieldValue("Megye " + std::to_string(number), d.GetFldNo("MEGYE", "MEGY_NEV"));
    d.Append("MEGYE");
  }
  void AddMixture(const std::string& id) {
    naplo.ClearRecBuffer("MOTORKIV_KEVEREK");
    naplo.SetFieldValue(id, naplo.GetFldNo("MOTORKIV_KEVEREK", "MKK_ID"));
    naplo.Append("MOTORKIV_KEVEREK");
  }
  std::string ReadLob(int32_t id) {
    char* data = nullptr;
    int size = 0;
    if (!alap.ReadLob(id, data, size)) return "-";
    std::string bytes(data, static_cast<size_t>(size));
    delete[] data;
    return bytes;
  }
  // The second user, written to the user table as the client layer writes it: USERID, the name
  // scrambled, the password plain (the library keeps only its hash), TYPE, ENABLED.
  void AddOtherUser() {
    std::vector<char> rec(70, 0);
    rec[0] = 2;
    std::string name = kOtherUser;
    win::CodeEncode(kSecurityKey, static_cast<uint32_t>(name.size()), reinterpret_cast<unsigned char*>(name.data()));
    std::memcpy(rec.data() + 4, name.data(), name.size());
    std::memcpy(rec.data() + 36, kOtherPassword, std::strlen(kOtherPassword));
    rec[69] = 1;
    ASSERT_TRUE(sys.SetRecBuffer(rec.data(), "DBUSER"));
    sys.Append("DBUSER");
  }

  clitest::ToolStation station;
  DbDescription& alap = station.Alap();
  DbDescription naplo, sys;
};

}  // namespace

TEST_F(DbDescStation, ARollbackTakesBackBothDatabasesAndTheObject) {
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    ASSERT_TRUE(alap.TransactionBegin("KULSO", false));
    EXPECT_FALSE(naplo.TransactionBegin("BELSO", false)) << "a begin on the same connection joins";
    EXPECT_EQ(10023, Catch([&] { naplo.TransactionBegin("SZIGORU", true); }).code);
    AddCounty(alap, 1);
    AddMixture("K1");
    int32_t lob = -1;
    ASSERT_TRUE(alap.WriteLob(lob, "abc", 3, false));
    alap.TransactionEnd(commit);
    EXPECT_EQ(commit ? 1 : 0, alap.GetRecCount("MEGYE"));
    EXPECT_EQ(commit ? 1 : 0, naplo.GetRecCount("MOTORKIV_KEVEREK"));
    EXPECT_EQ(commit ? "abc" : "-", ReadLob(lob));
    alap.TruncateTable("MEGYE");
    naplo.TruncateTable("MOTORKIV_KEVEREK");
  }
  const clitest::Raised none = Catch([&] { alap.TransactionEnd(true); });
  EXPECT_EQ(10060, none.code);
  EXPECT_FALSE(DbDescError(10060, QelErrPos("", "", 0), StrVector()).IsFatal())
      << "an end too many does not stop the program";
}

TEST_F(DbDescStation, LargeObjectsAndFileBlobs) {
  const std::string big(10u << 20, 'x');
  for (const std::string& bytes : {std::string(), std::string("1"), big}) {
    SCOPED_TRACE(bytes.size());
    int32_t lob = -1;
    ASSERT_TRUE(alap.WriteLob(lob, bytes.data(), static_cast<int>(bytes.size()), false));
    EXPECT_TRUE(bytes == ReadLob(lob));
    const int32_t old = lob;
    ASSERT_TRUE(alap.DropLob(lob));
    EXPECT_EQ(-1, lob);
    EXPECT_EQ("-", ReadLob(old));
    lob = old;
    EXPECT_FALSE(alap.DropLob(lob)) << "dropped already";

    int32_t address = 0;
    alap.WriteFileBlob(bytes.data(), static_cast<int>(bytes.size()), &address, 0, -1);
    std::string back(bytes.size(), '\0');
    alap.ReadFileBlob(address, static_cast<int>(back.size()), back.data(), 0, -1);
    EXPECT_TRUE(bytes == back);
  }
  int32_t address = 0;
  alap.WriteFileBlob("uzenet", 6, &address, 2, 2);  // EDIQXMSG of SYSDB's blob kinds
  std::string back(6, '\0');
  alap.ReadFileBlob(address, 6, back.data(), 2, 2);
  EXPECT_EQ("uzenet", back);
  EXPECT_EQ(10002, Catch([&] { alap.ReadFileBlob(address, 6, back.data(), 2, 3); }).code) << "another kind";
}

TEST_F(DbDescStation, BookmarksReturnToAKeptRecord) {
  for (int n : {1, 2, 3}) AddCounty(alap, n);
  alap.SetIndex("MEGYE", "MEGY_NUM");
  int mark = -1;
  ASSERT_EQ(0, alap.CreateBookmark(&mark, "MEGYE"));
  ASSERT_TRUE(alap.Go(0, "MEGYE"));
  ASSERT_TRUE(alap.Go(2, "MEGYE"));
  EXPECT_EQ(0, alap.BookmarkOperation(mark, 0));
  ASSERT_TRUE(alap.Go(3, "MEGYE"));
  EXPECT_EQ("3", alap.GetFieldValue("MEGYE", "MEGY_NUM"));
  EXPECT_EQ(0, alap.BookmarkOperation(mark, 1));
  ASSERT_TRUE(alap.Go(4, "MEGYE"));
  EXPECT_EQ("2", alap.GetFieldValue("MEGYE", "MEGY_NUM"));
  EXPECT_EQ(0, alap.DropBookmark(mark));
  EXPECT_EQ(10002, alap.BookmarkOperation(mark, 1));
}

TEST_F(DbDescStation, CountersAndTheirRollback) {
  EXPECT_EQ(1, alap.GetNextId("Uj_Szamlalo"));
  ASSERT_TRUE(alap.TransactionBegin("T", false));
  EXPECT_EQ(2, alap.GetNextId("UJ_SZAMLALO"));
  alap.TransactionEnd(false);
  EXPECT_EQ(2, alap.GetNextId("uj_szamlalo")) << "the rolled back value comes again";
}

TEST_F(DbDescStation, LocksOfAnotherProcessNameTheHolderUntilItLeavesOrDies) {
  (void)kHoldLock;
  AddOtherUser();
  std::string holder = "senki";
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "disconnected");
    ChildProcess other("HoldLock", {station.File()});
    ASSERT_EQ('L', other.Receive());
    EXPECT_FALSE(alap.LockRecord("CIMEK", 77, holder));
    EXPECT_EQ(kOtherUser, holder);
    EXPECT_FALSE(alap.UnlockRecord("CIMEK", 77)) << "not ours to release";
    if (killed) {
      other.Kill();
      EXPECT_EQ(128 + 9, other.Wait());
    } else {
      other.Send('Q');
      ASSERT_EQ('F', other.Receive());
    }
    EXPECT_TRUE(alap.LockRecord("CIMEK", 77, holder));
    EXPECT_TRUE(alap.WhoMadeLock("CIMEK", 77, holder));
    EXPECT_EQ(clitest::kToolUser, holder);
    EXPECT_TRUE(alap.UnlockRecord("CIMEK", 77));
    if (!killed) {
      EXPECT_EQ(0, other.Wait());
    }
  }
}

TEST_F(DbDescStation, TwoProcessesDrawTwoThousandDistinctIds) {
  (void)kDrawIds;
  AddOtherUser();
  RunTwoAtOnce("DrawIds", {station.File()});
  if (HasFatalFailure()) return;
  EXPECT_EQ(2000, alap.GetRecCount("MEGYE"));
  EXPECT_EQ(2001, alap.GetNextId("KOZOS"));
}
