// A long-running program for a test: started directly (no shell) with its arguments and the
// environment given before the test's own, its standard output read as it comes, watched until it
// sits idle in a window's loop and ended by SIGTERM, or waited for while it ends of itself.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace qeltest {

using RunClock = std::chrono::steady_clock;
inline constexpr auto kRunPatience = std::chrono::seconds(60);

// A long-running program started with its standard output on a pipe, with the environment
// given before the test's own; read, watched for idleness and terminated by the test.
class RunningTool {
public:
  RunningTool(const std::string& tool, const std::vector<std::string>& args, const std::vector<std::string>& env) {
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
    std::string program = tool;
    std::vector<std::string> words(args);
    std::vector<char*> argv{program.data()};
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~RunningTool() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Reads standard output until it holds `text` (or the program ends); false when it never did.
  bool WaitForOutput(const std::string& text) {
    const auto end = RunClock::now() + kRunPatience;
    while (output_.find(text) == std::string::npos && RunClock::now() < end) {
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
    const auto end = RunClock::now() + kRunPatience;
    std::string last;
    int still = 0;
    while (RunClock::now() < end && Running()) {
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
  // Waits for the program to end of itself, for at most `patience`; its exit status, -1 for an
  // end by a signal, -2 while it still runs.
  int WaitForEnd(std::chrono::milliseconds patience) {
    const auto end = RunClock::now() + patience;
    while (Running() && RunClock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (Running()) return -2;
    pid_ = -1;
    char buffer[256];
    for (ssize_t n; (n = ::read(out_, buffer, sizeof buffer)) > 0;) output_.append(buffer, static_cast<size_t>(n));
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }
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

}  // namespace qeltest
