// Starting a program and waiting for it: its exit status, the environment it gets, and the
// answer for a program that cannot start or ends by a signal.
#include "Win/Process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QelTest.h"

namespace {

TEST(RunAndWait, AnswersTheExitStatusOrMinusOne) {
  struct Case {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    int expected;
  };
  const std::vector<Case> cases = {
      {"ends with 0", "/bin/sh", {"-c", "exit 0"}, 0},
      {"ends with 3", "/bin/sh", {"-c", "exit 3"}, 3},
      {"arguments stay separate items", "/bin/sh", {"-c", "test \"$1\" = \"a b;c\"", "x", "a b;c"}, 0},
      {"no such program", "/nincs/ilyen/program", {}, -1},
      {"ends by a signal", "/bin/sh", {"-c", "kill -KILL $$"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, win::RunAndWait(c.program, c.args));
  }
}

TEST(RunAndWait, TheChildGetsTheChangedEnvironmentAndTheCallersStaysAsItWas) {
  qeltest::EnvGuard env;
  env.Set("QEL_PROBA_A", "regi");
  env.Set("QEL_PROBA_B", "marad");
  env.Set("QEL_PROBA_C", "torlendo");
  EXPECT_EQ(0, win::RunAndWait("/bin/sh",
                               {"-c",
                                "test \"$QEL_PROBA_A\" = uj && test \"$QEL_PROBA_B\" = marad && "
                                "test -z \"${QEL_PROBA_C+x}\" && test \"$QEL_PROBA_D\" = harmadik"},
                               {{"QEL_PROBA_A", "uj"}, {"QEL_PROBA_C", ""}, {"QEL_PROBA_D", "harmadik"}}));
  EXPECT_STREQ("regi", getenv("QEL_PROBA_A"));
  EXPECT_STREQ("torlendo", getenv("QEL_PROBA_C"));
  EXPECT_EQ(nullptr, getenv("QEL_PROBA_D"));
}

}  // namespace
