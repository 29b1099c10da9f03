// Multi-write operations of the client layer under the real library's failure switch: each write
// fails in turn until the operation completes, and after every run the station file passes its
// integrity check and holds all of the operation or none of it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "DbSchema/Databases.h"
#include "FailSwitch.h"
#include "FailureLoop.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "QtestStation.h"
#include "SqliteBackend_p.h"
#include "TestStation.h"

using clitest::Catch;

namespace {

// A read-only look at the station file beside the library's connection.
class StationFile {
public:
  explicit StationFile(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error("open " + path);
    // The text indexes need the station's collation to be checked.
    qeldb::sqlite::RegisterCollation(db_);
  }
  ~StationFile() { sqlite3_close(db_); }
  StationFile(const StationFile&) = delete;
  StationFile& operator=(const StationFile&) = delete;
  std::string Text(const char* sql) {
    sqlite3_stmt* s = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return out;
  }

private:
  sqlite3* db_ = nullptr;
};

TEST(Faults, ARecordWriteWithQueuedObjectsLeavesAllOrNothing) {
  clitest::QtestStation station;
  DbDescription& d = station.Desc();
  d.AddTableOption("MINTA", rtoDeferLobs);
  const auto setRow = [&](const std::string& lob) {
    d.ClearRecBuffer("MINTA");
    d.SetFieldValue("A", d.GetFldNo("MINTA", "M_ID"));
    d.SetFieldValue(lob, d.GetFldNo("MINTA", "M_EGESZ"));
  };
  const auto read = [&](int32_t id) {
    char* data = nullptr;
    int size = 0;
    if (!d.ReadLob(id, data, size)) return std::string("-");
    std::string bytes(data, static_cast<size_t>(size));
    delete[] data;
    return bytes;
  };
  const auto storedLob = [&] {
    d.ClearRecBuffer("MINTA");
    d.SetFieldValue("A", d.GetFldNo("MINTA", "M_ID"));
    return d.Find("MINTA", "M_ID") ? static_cast<int32_t>(std::stol(d.GetFieldValue("MINTA", "M_EGESZ"))) : -2;
  };
  setRow("-1");
  d.WriteLob("MINTA", "M_EGESZ", "regi", 4, false);
  d.Append("MINTA");
  const int32_t old = storedLob();
  ASSERT_EQ("regi", read(old));

  StationFile file(station.File());
  qeltest::FailureLoop loop;
  loop.failNth = qeltest::WriteFailSwitch(station.Connection(), 10006);
  loop.operation = [&] {
    setRow(std::to_string(old));
    d.WriteLob("MINTA", "M_EGESZ", "uj", 2, true);
    return Catch([&] { d.Update("MINTA", true); }).code == 0;
  };
  loop.check = [&](bool completed, int failed) {
    EXPECT_EQ("ok", file.Text("PRAGMA integrity_check"));
    EXPECT_EQ("1", file.Text("SELECT count(*) FROM qeldb_lob"));
    const int32_t now = storedLob();
    if (completed) {
      EXPECT_NE(old, now);
      EXPECT_EQ("uj", read(now));
      EXPECT_EQ("-", read(old));
    } else {
      EXPECT_EQ(old, now) << "write " << failed;
      EXPECT_EQ("regi", read(old));
    }
  };
  // The object, the record and the old object's removal, and the commit.
  EXPECT_LE(3, loop.Run());
}

TEST(Faults, OpenAllTablespacesLeavesTheMapAndTheLibraryAgreeing) {
  clitest::ToolStation station;
  int runs = 0;
  int32_t connection = 10014;
  std::unique_ptr<DbDescMap> map;
  std::function<void(int)> failNth;
  // Each run on a connection of its own, with only the system database open.
  const auto fresh = [&] {
    if (connection != 10014) FncLoader::Instance().pfFreeDbHandler(connection);
    ASSERT_EQ(0,
              clitest::Connect(station.File(), clitest::kToolUser, 19, "SYSDB", &connection, clitest::kToolPassword));
    map = std::make_unique<DbDescMap>();
    map->SetConnection(connection);
    failNth = qeltest::WriteFailSwitch(connection, 10006);
  };
  const auto opened = [&](const dbs::DatabaseInfo& db) {
    void* dict = nullptr;
    int32_t size = 0;
    if (FncLoader::Instance().pfGetDbDescription(connection, db.number, &dict, &size) != 0) return false;
    FncLoader::Instance().pfFreePtr(dict);
    return true;
  };

  qeltest::FailureLoop loop;
  loop.failNth = [&](int nth) {
    if (nth > 0) fresh();
    failNth(nth);
  };
  loop.operation = [&] {
    ++runs;
    if (!map->OpenAllTablespaces()) return false;
    for (size_t i = 0; i < dbs::kDatabaseCount; ++i)
      if (!dbs::kDatabases[i].external && !map->HasTablespace(dbs::kDatabases[i].name)) return false;
    return true;
  };
  loop.check = [&](bool, int) {
    for (size_t i = 0; i < dbs::kDatabaseCount; ++i) {
      const dbs::DatabaseInfo& db = dbs::kDatabases[i];
      if (db.external) continue;
      SCOPED_TRACE(db.name);
      EXPECT_EQ(opened(db), map->HasTablespace(db.name));
    }
  };
  // One open per database beyond the system one.
  EXPECT_LE(2, loop.Run());
  EXPECT_LE(3, runs);
  FncLoader::Instance().pfFreeDbHandler(connection);
}

}  // namespace
