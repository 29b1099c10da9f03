// The built `stavelo` on the offscreen platform: on a fresh data folder it makes the station,
// prints the generated password once and waits in its windows (the box, then the login dialog);
// a later start makes and prints nothing and waits at the login; a termination signal ends either
// cleanly. Without the EDI library the start-up stops in its box and the program fails.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "QelCliStl/FncLoader.h"
#include "QelCliStl/PlvConn.h"
#include "ProgramEnvironment.h"
#include "QelTest.h"
#include "RunningTool.h"

namespace {

class StaveloBinary : public ::testing::Test {
protected:
  std::vector<std::string> Env() const { return qeltest::ProgramEnvironment(dir, ""); }
  qeltest::TempDir dir{"binary"};
};

const char* const kPasswordLine = "ADMIN felhaszn\xC3\xA1l\xC3\xB3 jelszava: ";

TEST_F(StaveloBinary, AFirstStartMakesTheStationPrintsThePasswordOnceAndEndsCleanlyWhenTerminated) {
  std::string password;
  {
    qeltest::RunningTool first(STAVELO_PROGRAM, {}, Env());
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(first.WaitForOutput("\n")) << first.Output();
    const size_t at = first.Output().find(kPasswordLine);
    ASSERT_NE(std::string::npos, at) << first.Output();
    password = first.Output().substr(at + std::strlen(kPasswordLine), 15);
    EXPECT_TRUE(first.WaitUntilIdle());
    EXPECT_EQ(0, first.Terminate());
    EXPECT_EQ(first.Output().find(password), first.Output().rfind(password));
  }
  struct stat st {};
  ASSERT_EQ(0, ::stat(dir.Path("data/stavelo.db").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 07777);

  // The password logs in through the program's client section.
  qeltest::EnvGuard env;
  env.Set("STAVELO_CLIENTS", dir.Path("config/plvdbclients.ini").c_str());
  env.Set("QELDB_SERVER_DIR", dir.Path("data").c_str());
  env.Set(FncLoader::kLibraryVariable, QELCLI_TEST_LIBRARY);
  {
    TPlvLogin login;
    EXPECT_TRUE(login.Login("STAVELO", "ADMIN", password, false, ""));
  }

  // A later start creates and prints nothing and comes to the login.
  qeltest::RunningTool second(STAVELO_PROGRAM, {}, Env());
  ASSERT_TRUE(second.Started());
  EXPECT_TRUE(second.WaitUntilIdle());
  EXPECT_TRUE(second.Running());
  EXPECT_EQ(0, second.Terminate());
  EXPECT_EQ("", second.Output());
}

TEST_F(StaveloBinary, WithoutTheEdiLibraryTheStartUpStopsInItsBoxAndTheProgramEndsWithAFailure) {
  std::vector<std::string> env = Env();
  for (std::string& e : env)
    if (e.starts_with("STAVELO_ADMIN_PASSWORD=")) e = "STAVELO_ADMIN_PASSWORD=DEMO.JELSZO-1";
  env.insert(env.begin(), "STAVELO_EDI_LIBRARY=" + dir.Path("missing/libhalcor.so"));
  qeltest::RunningTool program(STAVELO_PROGRAM, {}, env);
  ASSERT_TRUE(program.Started());
  // The box waits; nothing of the login follows it.
  EXPECT_TRUE(program.WaitUntilIdle());
  EXPECT_TRUE(program.Running());
  EXPECT_EQ(1, program.Terminate());
  // The first start ran before the binding: the station is there for the next start.
  struct stat st {};
  EXPECT_EQ(0, ::stat(dir.Path("data/stavelo.db").c_str(), &st));

  // With the library beside the program the same data folder starts and ends cleanly.
  qeltest::RunningTool again(STAVELO_PROGRAM, {}, Env());
  ASSERT_TRUE(again.Started());
  EXPECT_TRUE(again.WaitUntilIdle());
  EXPECT_EQ(0, again.Terminate());
}

}  // namespace
