// A connection whose store went away and came back (the test switch's cut, on both stores):
// the calls meanwhile say the connection is lost, the next call after connects again, and the
// login is checked anew: one that no longer holds closes the connection with its reason.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NameRows.h"
#include "TestStation.h"
#include "qeldbcli.h"

using namespace qeldbtest;

namespace {

std::string Reason(int32_t conn) {
  char text[512];
  return GetErrorReason(conn, text, sizeof text) == 0 ? std::string(text) : std::string();
}

class LostConnection : public StoreTest {
protected:
  void SetUp() override { ASSERT_EQ(0, Connect(station.Path(), &conn)); }
  void TearDown() override { FreeDbHandler(conn); }
  // The user table of the system database, as a foreign program names it in the store.
  std::string Users() const { return station.Kind() == Store::File ? "\"SYSDB$DBUSER\"" : "\"SYSDB\".\"DBUSER\""; }

  int32_t conn = 0;
};

}  // namespace

QELDB_ON_BOTH_STORES(LostConnection);

TEST_P(LostConnection, CallsMeanwhileSayItIsLostAndTheNextOneAfterConnectsAgain) {
  ASSERT_EQ(0, AddName(conn, "ELOTTE"));
  ASSERT_EQ(0, LockRecord(conn, kDb, kSzoveg, 3));
  ASSERT_EQ(0, QelDbCutConnection(conn, 1));
  int32_t count = 0;
  RunCases({
      {"a find", 10015, [&] { return FindName(conn, "ELOTTE"); }},
      {"a write", 10015, [&] { return AddName(conn, "KOZBEN"); }},
      {"a count", 10015, [&] { return GetCount(conn, kDb, kSzoveg, &count); }},
      {"a begin", 10015, [&] { return BeginTransaction(conn, "", 0, nullptr); }},
      {"the login's state", 10015, [&] { return CheckLogin(conn); }},
  });
  EXPECT_NE("", Reason(conn));
  ASSERT_EQ(0, QelDbCutConnection(conn, 0));
  RunCases({
      {"the login holds", 0, [&] { return CheckLogin(conn); }},
      {"a find", 0, [&] { return FindName(conn, "ELOTTE"); }},
      {"nothing was written meanwhile", 10002, [&] { return FindName(conn, "KOZBEN"); }},
      {"a write", 0, [&] { return AddName(conn, "UTANA"); }},
      {"its lock is still its own", 0, [&] { return UnlockRecord(conn, kDb, kSzoveg, 3); }},
  });
}

TEST_P(LostConnection, ATransactionItCutSavesNothingAndStaysLostUntilItsEnd) {
  ASSERT_EQ(0, BeginTransaction(conn, "", 0, nullptr));
  ASSERT_EQ(0, AddName(conn, "ELSO"));
  ASSERT_EQ(0, QelDbCutConnection(conn, 1));
  EXPECT_EQ(10015, AddName(conn, "MASODIK"));
  ASSERT_EQ(0, QelDbCutConnection(conn, 0));
  // Back, but not under the transaction the server took with it.
  EXPECT_EQ(10015, AddName(conn, "HARMADIK"));
  EXPECT_EQ(10015, EndTransaction(conn, 1)) << "the commit says the connection was lost";
  for (const char* name : {"ELSO", "MASODIK", "HARMADIK"}) EXPECT_EQ(10002, FindName(conn, name)) << name;
  ASSERT_EQ(0, BeginTransaction(conn, "", 0, nullptr));
  ASSERT_EQ(0, AddName(conn, "UJRA"));
  EXPECT_EQ(0, EndTransaction(conn, 1));
  EXPECT_EQ(0, FindName(conn, "UJRA"));
}

// Only the password's hash is kept, never the password: the new connection checks that the same
// user, still enabled, still has the password the login checked.
TEST_P(LostConnection, ALoginThatNoLongerHoldsClosesTheConnectionWithItsReason) {
  struct Case {
    const char* name;
    std::string sql;  // run while the connection is lost
    const char* said;
  };
  const std::vector<Case> cases = {
      {"the user was disabled", "UPDATE " + Users() + " SET \"ENABLED\" = ''", "disabled"},
      {"the password changed",
       "UPDATE " + StorePrivate(station, "password") + " SET hash = '" + QuickHash("Masik-456") + "'", "new password"},
      {"the user was removed", "DELETE FROM " + Users(), "gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempStation own(GetParam());
    int32_t c1 = 0;
    ASSERT_EQ(0, Connect(own.Path(), &c1));
    ASSERT_EQ(0, QelDbCutConnection(c1, 1));
    StoreSql(own, c.sql);
    ASSERT_EQ(0, QelDbCutConnection(c1, 0));
    EXPECT_EQ(10004, FindName(c1, "BARMI"));
    EXPECT_NE(std::string::npos, Reason(c1).find(c.said)) << Reason(c1);
    EXPECT_EQ(10004, CheckLogin(c1));
    EXPECT_EQ(10004, AddName(c1, "BARMI"));
    FreeDbHandler(c1);
  }
}
