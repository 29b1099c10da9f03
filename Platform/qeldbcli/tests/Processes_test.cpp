// Two workplaces: connections in two processes share the station (its file, or its server
// database) and see each other's committed records at their next call.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "NameRows.h"
#include "TestStation.h"
#include "qeldbcli.h"

using namespace qeldbtest;

namespace {

class Processes : public StoreTest {};

}  // namespace

QELDB_ON_BOTH_STORES(Processes);

TEST_P(Processes, TwoProcessesSeeEachOthersCommittedRecords) {
  int toChild[2], toParent[2];
  ASSERT_EQ(0, pipe(toChild));
  ASSERT_EQ(0, pipe(toParent));
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child reports through its exit status only: a distinct number per failed step.
    char token = 0;
    int32_t conn = 0;
    if (Connect(station.Path(), &conn) != 0) _exit(10);
    if (read(toChild[0], &token, 1) != 1) _exit(11);
    if (FindName(conn, "PARENT") != 0) _exit(12);
    if (AddName(conn, "CHILD") != 0) _exit(13);
    if (AddName(conn, "PARENT") != 10005) _exit(14);
    if (write(toParent[1], "c", 1) != 1) _exit(15);
    FreeDbHandler(conn);
    _exit(0);
  }
  int32_t conn = 0;
  ASSERT_EQ(0, Connect(station.Path(), &conn));
  EXPECT_EQ(10002, FindName(conn, "CHILD"));
  ASSERT_EQ(0, AddName(conn, "PARENT"));
  ASSERT_EQ(1, write(toChild[1], "p", 1));
  char token = 0;
  EXPECT_EQ(1, read(toParent[0], &token, 1));
  EXPECT_EQ(0, FindName(conn, "CHILD"));
  int32_t count = 0;
  EXPECT_EQ(0, GetCount(conn, kDb, kSzoveg, &count));
  EXPECT_EQ(2, count);
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  FreeDbHandler(conn);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}
