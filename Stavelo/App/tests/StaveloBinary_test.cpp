// The built `stavelo` on the offscreen platform: on a fresh data folder it makes the station,
// prints the generated password once and waits in its windows (the box, then the login dialog);
// a later start makes and prints nothing and waits at the login; a termination signal ends either
// cleanly. Without the EDI library the start-up stops in its box and the program fails.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "QelCliStl/FncLoader.h"
#include "QelCliStl/PlvConn.h"
#include "QelTest.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(60);

// The program started with its standard output on a pipe.
class Program {
public:
  explicit Program(const std::vector<std::string>& env) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> all(env);
    for (char** e = environ; *e != nullptr; ++e) all.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : all) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = STAVELO_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~Program() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  bool Started() const { return pid_ > 0; }

  // Reads standard output until it holds `text` (or the program ends); false when it never did.
  bool WaitForOutput(const std::string& text) {
    const auto end = Clock::now() + kPatience;
    while (output_.find(text) == std::string::npos && Clock::now() < end) {
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buffer[256];
      const ssize_t n = ::read(out_, buffer, sizeof buffer);
      if (n <= 0) return false;
      output_.append(buffer, static_cast<size_t>(n));
    }
    return output_.find(text) != std::string::npos;
  }
  // Waits until the program handles termination signals and sits idle in a window's loop: its
  // processor time stays the same over half a second.
  bool WaitUntilIdle() {
    const auto end = Clock::now() + kPatience;
    std::string last;
    int still = 0;
    while (Clock::now() < end && Running()) {
      std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
      const std::string text((std::istreambuf_iterator<char>(status)), {});
      const size_t caught = text.find("SigCgt:\t");
      const bool handles = caught != std::string::npos &&
                           (std::stoull(text.substr(caught + 8, 16), nullptr, 16) & (1ull << (SIGTERM - 1))) != 0;
      std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
      std::string fields((std::istreambuf_iterator<char>(stat)), {});
      fields = fields.substr(fields.rfind(')') + 2);
      std::istringstream in(fields);
      std::string field, times;
      for (int i = 0; i < 13 && in >> field; ++i)
        if (i >= 11) times += field + " ";
      still = handles && times == last ? still + 1 : 0;
      last = times;
      if (still >= 5) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  bool Running() { return ::waitpid(pid_, &status_, WNOHANG) == 0; }
  // Sends SIGTERM and waits for the end; the exit status, -1 for an end by a signal.
  int Terminate() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, &status_, 0);
    pid_ = -1;
    char buffer[256];
    for (ssize_t n; (n = ::read(out_, buffer, sizeof buffer)) > 0;) output_.append(buffer, static_cast<size_t>(n));
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }
  const std::string& Output() const { return output_; }

private:
  pid_t pid_ = -1;
  int out_ = -1;
  int status_ = 0;
  std::string output_;
};

class StaveloBinary : public ::testing::Test {
protected:
  std::vector<std::string> Env() const {
    return {"QT_QPA_PLATFORM=offscreen", "STAVELO_DATA=" + dir.Path("data"),
            "STAVELO_CLIENTS=" + dir.Path("config/plvdbclients.ini"), "STAVELO_ADMIN_PASSWORD=",
            "STAVELO_SECURITY_CODE=", "STAVELO_SETTINGS_KEY=", "STAVELO_TOKEN_KEY=", "STAVELO_TOKEN_DIGITS=",
            "STAVELO_COMPANY_DATA_KEY=", "STAVELO_ACCESS_CODE=", "QELDB_SERVER_DIR=", "QELDBCLI_LIBRARY="};
  }
  qeltest::TempDir dir{"binary"};
};

const char* const kPasswordLine = "ADMIN felhaszn\xC3\xA1l\xC3\xB3 jelszava: ";

TEST_F(StaveloBinary, AFirstStartMakesTheStationPrintsThePasswordOnceAndEndsCleanlyWhenTerminated) {
  std::string password;
  {
    Program first(Env());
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
  Program second(Env());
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
  Program program(env);
  ASSERT_TRUE(program.Started());
  // The box waits; nothing of the login follows it.
  EXPECT_TRUE(program.WaitUntilIdle());
  EXPECT_TRUE(program.Running());
  EXPECT_EQ(1, program.Terminate());
  // The first start ran before the binding: the station is there for the next start.
  struct stat st {};
  EXPECT_EQ(0, ::stat(dir.Path("data/stavelo.db").c_str(), &st));

  // With the library beside the program the same data folder starts and ends cleanly.
  Program again(Env());
  ASSERT_TRUE(again.Started());
  EXPECT_TRUE(again.WaitUntilIdle());
  EXPECT_EQ(0, again.Terminate());
}

}  // namespace
