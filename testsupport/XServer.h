// An X server of the test program's own, for the tests that need a real display: a host that docks
// the library's frame into its own window, keys and clicks that reach a program as X events. Xvfb
// chooses a free display number itself (-displayfd); it starts at the first use and ends with the
// program, so a program has one at most, and the session's display is never touched.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace qeltest {

class XServer {
public:
  // The program's server, started on the first call; Started() says whether it came up.
  static XServer& Instance() {
    static XServer server;
    return server;
  }
  bool Started() const { return !display_.empty(); }
  // ":N", for DISPLAY.
  const std::string& Display() const { return display_; }
  std::string DisplayVariable() const { return "DISPLAY=" + display_; }

  // Runs a tool of the X server's (xdotool, say) on this display, with `env` before the test's own
  // variables; its exit status, -1 when it did not run or did not exit.
  int Run(const std::string& tool, std::vector<std::string> args, std::vector<std::string> env = {}) const {
    env.push_back(DisplayVariable());
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    const pid_t pid = Spawn(tool, args, env);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // xdotool's commands, chained in one run ("mousemove", "100", "20", "click", "1"; a "type" takes
  // the rest of the line). Texts are UTF-8, as its locale reads them.
  bool Xdotool(const std::vector<std::string>& commands) const {
    return Run("/usr/bin/xdotool", commands, {"LC_ALL=C.UTF-8"}) == 0;
  }

  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

private:
  XServer() {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    // The server ends with the program even when the program is killed.
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      if (ready[1] == 3)
        ::fcntl(3, F_SETFD, 0);
      else
        ::dup2(ready[1], 3);
      ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ready[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    for (pollfd p{ready[0], POLLIN, 0}; pid_ > 0 && ::poll(&p, 1, 10000) > 0;) {
      char c = 0;
      if (::read(ready[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(ready[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }

  // Starts `tool` with its output on /dev/null.
  static pid_t Spawn(const std::string& tool, std::vector<std::string>& args, std::vector<std::string>& env) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = tool;
    std::vector<char*> argv{program.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace qeltest
