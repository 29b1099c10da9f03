// The creation tool makes a station file from the compiled schema of db/: private to its owner,
// every own database openable, the system database listing every database by number, and an
// existing file never overwritten.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "TestStation.h"
#include "qeldbcli.h"

extern char** environ;

namespace {

int RunTool(const std::string& file) {
  std::string tool = QELDB_CREATE_TOOL;
  char* argv[] = {tool.data(), const_cast<char*>(file.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(StationFile, TheToolCreatesAStationOnceAndPrivately) {
  char dir[] = "/tmp/qdbXXXXXX";
  ASSERT_NE(nullptr, mkdtemp(dir));
  const std::string file = std::string(dir) + "/st.db";
  ASSERT_EQ(0, RunTool(file));
  struct stat st {};
  ASSERT_EQ(0, stat(file.c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);

  int32_t conn = 0;
  ASSERT_EQ(0, CreateDbHandler(&conn));
  const std::vector<uint8_t> block = qeldbtest::UserBlock(file);
  ASSERT_EQ(0, InitUserEx(conn, block.data()));
  EXPECT_EQ(0, OpenDbEx(conn, 19, "SYSDB"));
  EXPECT_EQ(0, OpenDbEx(conn, 21, "NoxKAlap"));
  EXPECT_EQ(10003, OpenDbEx(conn, 0, "AutoData"));  // another product's database

  // TABLESPACE is record 10000 of SYSDB: NAME c31, DBID l, then the four version numbers.
  void* rows = nullptr;
  int32_t size = 0;
  ASSERT_EQ(0, GetAllRec(conn, 19, 10000, &size, &rows));
  std::map<std::string, int32_t> listed;
  for (int32_t off = 0; off + 51 <= size; off += 51) {
    const char* rec = static_cast<const char*>(rows) + off;
    int32_t id = 0;
    std::memcpy(&id, rec + 31, 4);
    listed[std::string(rec, strnlen(rec, 31))] = id;
  }
  FreePtr(rows);
  EXPECT_EQ(19, listed["SYSDB"]);
  EXPECT_EQ(21, listed["NOXKALAP"]);
  EXPECT_EQ(0, listed.count("AUTODATA") ? listed["AUTODATA"] : -1);
  FreeDbHandler(conn);

  // A second run refuses the existing file and leaves it alone.
  const auto before = std::filesystem::file_size(file);
  EXPECT_EQ(1, RunTool(file));
  EXPECT_EQ(before, std::filesystem::file_size(file));
  std::filesystem::remove_all(dir);
}
