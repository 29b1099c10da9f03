// The company-data record fetched from the real libqeldbcli.so: the stand-in's block read back
// whole under the installation's key, a station without the record, and a process whose client
// library lacks the entry points.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

#include "ChildProcess.h"
#include "QelCliStl/FncLoader.h"
#include "QelFile/QelRdmHandler.h"
#include "QelTest.h"
#include "QelUtils/QelExcept.h"
#include "UserStation.h"

namespace {

// Runs the handler against the client library, with a station of its own for each test that logs
// in. StoreCompanyRow writes the record straight into the station file through SQLite, and Init
// then has to fetch it over a logged-in connection. The case of unbound entry points runs in a
// child process, because the other tests here need them bound in this one.
void StoreCompanyRow(const std::string& station, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(station.c_str(), &db));
  // The logged-in connection may hold a lock on the same file, so the insert waits for it up to
  // 5000 ms instead of failing at once.
  sqlite3_busy_timeout(db, 5000);
  char* error = nullptr;
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error)) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

TEST(QelRdmHandler, ReadsTheStandInsRecordUnderTheInstallationsKey) {
  clitest::UserStation station;
  // Has to be set before Init, since the parser reads the key from this setting when it
  // unscrambles.
  station.Env().Set("STAVELO_COMPANY_DATA_KEY", "2718281828");
  const int32_t connection = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
  ASSERT_NE(0, connection);
  StoreCompanyRow(station.File(),
                  "INSERT INTO qeldb_company (id, head, second, text1, text6, text16) "
                  "VALUES (1, 7, 4321, 'Vizsg\xC3\xA1l\xC3\xB3 Kft.', 'hat', 'utols\xC3\xB3')");
  QelFile::QelRdmHandler record;
  record.Init(connection);
  EXPECT_EQ(connection, record.connection);
  EXPECT_EQ(7, record.head);
  EXPECT_EQ(4321, record.second);
  EXPECT_EQ("Vizsgáló Kft.", record.text1);
  EXPECT_EQ("", record.text2);
  EXPECT_EQ("hat", record.text6);
  EXPECT_EQ("utolsó", record.text16);
}

TEST(QelRdmHandler, AStationWithoutTheRecordAnswersTheLibrarysCode) {
  clitest::UserStation station;
  const int32_t connection = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
  ASSERT_NE(0, connection);
  QelFile::QelRdmHandler record;
  try {
    record.Init(connection);
    FAIL() << "no record, no block";
  } catch (const QelExceptBase& e) {
    // Init passes the library's own nonzero code on as the exception's code.
    EXPECT_EQ(10002, e.GetCode());
  }
}

// A process whose client library cannot be loaded: every entry point is unbound.
int WithoutEntryPoints(qeltest::ChildProcess&, const std::vector<std::string>&) {
  // Each nonzero result marks the check that failed, and 0 is left for the expected refusal; the
  // parent compares it through Wait.
  if (FncLoader::Instance().pfGetCompanyDataFile != nullptr) return 2;
  QelFile::QelRdmHandler record;
  try {
    record.Init(1);
  } catch (const QelExceptBase& e) {
    if (e.GetCode() != 10038) return 3;
    if (std::string(e.what()).find("pfGetCompanyDataFile") == std::string::npos) return 4;
    return 0;
  }
  return 5;
}
const bool kWithoutEntryPoints = qeltest::RegisterChildRole("without-entry-points", WithoutEntryPoints);

TEST(QelRdmHandler, WithoutTheEntryPointsItAnswers10038) {
  qeltest::EnvGuard env;
  env.Set(FncLoader::kLibraryVariable, "/nonexistent/libqeldbcli.so");
  qeltest::ChildProcess child("without-entry-points", {});
  EXPECT_EQ(0, child.Wait());
}

}  // namespace
