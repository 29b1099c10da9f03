// The first registration's save killed with SIGKILL at each of its writes in a workplace of its
// own: the station file stays sound and holds either exactly what it held before the save or all
// of it; also on server stations.
#include "ElsoForgStation.h"
#include "KilledPage.h"
#include "ServerStation.h"

namespace elsoforg_kill_test {

// The page filled as the save tests fill it, then saved and printed with the nth write killing
// the workplace (arguments: a server station's address when on one, n).
class KilledFirstRegistration : public qeltest::KilledPage<elsoforg_test::ElsoForgPage> {
protected:
  bool FillForTheSave() override {
    Fill();
    return dm->aNyomtat->Enabled();
  }
};

const bool kSaveFirstRegistrationKilledAt =
    qeltest::RegisterChildRole("save-first-registration-killed-at", qeltest::RunKilledPage<KilledFirstRegistration>);

// The save killed at each of its writes on the stations `stations` makes.
template <class Stations>
void KillTheSave(const Stations& stations, const std::string& property) {
  qeltest::KillEachWriteOfTheSave(
      "save-first-registration-killed-at", {}, stations,
      {[](const qeltest::SaveFootprint& added) { EXPECT_EQ(12, added.Rows("NOXKNAPLO$MERESI_EREDMENY")); },
       nullptr,
       // The factory data written back into the station's catalogue once the certificate is saved.
       {"KDB$"}},
      10, property);
}

TEST(ElsoForgKills, AWorkplaceKilledAtEachWriteOfTheSaveLeavesAllOfItOrNone) {
  KillTheSave(qeltest::FileStations{QELCLI_TEST_CREATE_TOOL, QEL_COLLATION_MODULE}, "writes");
}

TEST(ElsoForgKills, OnAServerStationAWorkplaceKilledAtEachWriteOfTheSaveLeavesAllOfItOrNone) {
  qeltest::OnASeededServerStation<clitest::UserStation>(
      QELCLI_TEST_CREATE_TOOL, qeltest::DemoSeeds(DEMO_SEED_DIR),
      [](const qeltest::ServerStations& stations) { KillTheSave(stations, "serverWrites"); });
}

// What the kill loops compare a station file by: its row counts and blob bytes as the counting
// statements give them, and a digest that one changed byte of one value or blob changes, and
// that the content put back gives again.
TEST(ElsoForgKills, AStationsReadingSeesEveryRowCountAndOneChangedByte) {
  clitest::UserStation station;
  qeltest::SqliteStation file(station.File(), true);
  sqlite3* db = file.Db();
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db,
                                    "INSERT INTO qeldb_fileblob (mode, kind, data) VALUES (1, 1, x'00010203'), "
                                    "(1, 1, x'0405060708')",
                                    nullptr, nullptr, nullptr));
  const qeltest::SqliteStation::Reading first = file.ReadAll();
  EXPECT_EQ(file.RowCounts(), first.counts);
  EXPECT_EQ(file.BlobBytes(), first.blobBytes);
  EXPECT_EQ(9, first.blobBytes);
  EXPECT_EQ(first.digest, file.Digest());
  // A table of the station's own that holds a row when made.
  std::string table;
  for (const auto& [name, rows] : first.counts)
    if (rows > 0 && name != qeltest::SqliteStation::kBlobs && table.empty()) table = "\"" + name + "\"";
  ASSERT_FALSE(table.empty());
  struct Change {
    const char* what;
    std::string change, back;
  };
  const std::vector<Change> changes = {
      {"a blob's byte", "UPDATE qeldb_fileblob SET data = x'00010204' WHERE data = x'00010203'",
       "UPDATE qeldb_fileblob SET data = x'00010203' WHERE data = x'00010204'"},
      {"a row's number",
       "UPDATE " + table + " SET \"$REC\" = \"$REC\" + 1000000 WHERE rowid = (SELECT min(rowid) FROM " + table + ")",
       "UPDATE " + table + " SET \"$REC\" = \"$REC\" - 1000000 WHERE \"$REC\" >= 1000000"},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, c.change.c_str(), nullptr, nullptr, nullptr)) << sqlite3_errmsg(db);
    ASSERT_LT(0, sqlite3_changes(db));
    const qeltest::SqliteStation::Reading changed = file.ReadAll();
    EXPECT_EQ(first.counts, changed.counts);
    EXPECT_NE(first.digest, changed.digest);
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, c.back.c_str(), nullptr, nullptr, nullptr));
    EXPECT_EQ(first.digest, file.ReadAll().digest);
  }
}

// The kill loops' check of a station file in the test's own process finds what the creation tool's
// check finds: a sound station is "ok", and a text index in byte order rather than the station's
// is not, which only a check with the station's collation loaded can see.
TEST(ElsoForgKills, TheCheckInTheTestsProcessFindsWhatTheToolsCheckFinds) {
  clitest::UserStation station;
  EXPECT_EQ(std::vector<std::string>{"ok"}, qeltest::IntegrityFindings(station.File(), QEL_COLLATION_MODULE));
  EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()}));
  {
    // The reader's collation compares the stored UTF-8 bytes: an A with acute lands before an S
    // with caron and a u with diaeresis before one with double acute, where the station's
    // Windows-1250 order has them the other way round.
    qeltest::SqliteStation file(station.File(), true);
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(file.Db(),
                                      "CREATE TABLE ordered (name TEXT); CREATE INDEX ordered_name ON ordered "
                                      "(name COLLATE CP1250); INSERT INTO ordered VALUES ('\xC5\xA0'), ('\xC3\x81'), "
                                      "('A'), ('\xC5\xB1'), ('\xC3\xBC'), ('B')",
                                      nullptr, nullptr, nullptr))
        << sqlite3_errmsg(file.Db());
  }
  const std::vector<std::string> findings = qeltest::IntegrityFindings(station.File(), QEL_COLLATION_MODULE);
  EXPECT_NE(std::vector<std::string>{"ok"}, findings);
  EXPECT_FALSE(findings.empty());
  EXPECT_FALSE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()}));
  // A module that cannot be loaded is a finding, never a pass.
  EXPECT_NE(std::vector<std::string>{"ok"}, qeltest::IntegrityFindings(station.File(), station.File() + ".none.so"));
}

}  // namespace elsoforg_kill_test
