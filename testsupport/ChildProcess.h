// Another workplace for tests: the test program started once more to play a role registered by
// name, talking to the test one byte at a time each way and reporting through its exit status
// (a distinct number per failed step). A new program, not a bare fork, so it shares no open
// database or library state with the test. The temporary folders it makes are removed when the
// test program ends: a killed workplace, or one that ends without freeing the station it handed
// over, removes nothing itself.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "QelTest.h"

extern char** environ;

namespace qeltest {

class ChildProcess;
using ChildRole = int (*)(ChildProcess& self, const std::vector<std::string>& args);

namespace child_detail {

inline std::map<std::string, ChildRole>& Roles() {
  static std::map<std::string, ChildRole> roles;
  return roles;
}

// The child's ends of the pipes, at fixed numbers.
inline constexpr int kIn = 3, kOut = 4;
// Where the parent keeps its descriptors for the child, clear of kIn, kOut and the standard three.
inline constexpr int kFirstFree = 10;
inline constexpr char kArgSeparator = '\x1f';

// The list of the temporary folders this program's workplaces make (TempDir writes them), kept by
// the program that started the first workplace, which removes them and the list when it ends; a
// workplace hands the list it was given on to its own.
class ChildFolders {
public:
  ChildFolders() {
    if (const char* given = std::getenv(kChildFoldersVariable)) {
      list_ = given;
      return;
    }
    std::string templ = (std::filesystem::temp_directory_path() / "qeltest-children.XXXXXX").string();
    const int fd = mkstemp(templ.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    list_ = templ;
    own_ = true;
  }
  ~ChildFolders() {
    if (!own_) return;
    std::ifstream in(list_);
    for (std::string dir; std::getline(in, dir);)
      if (!dir.empty()) RemoveTree(dir);
    std::error_code ec;
    std::filesystem::remove(list_, ec);
  }
  ChildFolders(const ChildFolders&) = delete;
  ChildFolders& operator=(const ChildFolders&) = delete;
  const std::string& List() const { return list_; }

private:
  std::string list_;
  bool own_ = false;
};

inline const std::string& ChildFoldersList() {
  static const ChildFolders folders;
  return folders.List();
}

}  // namespace child_detail

// Registers a role; use at namespace scope: `const bool r = RegisterChildRole("name", Fn);`.
inline bool RegisterChildRole(const char* name, ChildRole role) {
  child_detail::Roles()[name] = role;
  return true;
}

class ChildProcess {
public:
  ChildProcess(const std::string& role, const std::vector<std::string>& args);
  ~ChildProcess() {
    if (pid_ > 0 && !waited_) {
      Kill();
      Wait();
    }
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // To the other side, and from it; Receive answers 0 when the other side is gone.
  void Send(char c) {
    if (write(out_, &c, 1) != 1) {
      // The other side is gone; its own check reports it.
    }
  }
  char Receive() {
    char c = 0;
    return read(in_, &c, 1) == 1 ? c : 0;
  }
  // The exit status, or 128 + the signal that ended it.
  int Wait() {
    if (!waited_) {
      waitpid(pid_, &status_, 0);
      waited_ = true;
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  }
  void Kill() {
    if (pid_ > 0 && !waited_) kill(pid_, SIGKILL);
  }

private:
  friend class ChildRoles;
  ChildProcess(int in, int out) : in_(in), out_(out) {}
  int in_ = -1, out_ = -1;
  pid_t pid_ = -1;
  bool waited_ = false;
  int status_ = 0;
};

// Set up before the first test: a program started as a child plays its role and ends there.
class ChildRoles : public ::testing::Environment {
public:
  void SetUp() override {
    const char* role = std::getenv("QELTEST_CHILD");
    if (role == nullptr) return;
    std::vector<std::string> args;
    const char* all = std::getenv("QELTEST_CHILD_ARGS");
    std::string rest = all ? all : "";
    while (!rest.empty()) {
      const size_t end = rest.find(child_detail::kArgSeparator);
      args.push_back(rest.substr(0, end));
      rest = end == std::string::npos ? "" : rest.substr(end + 1);
    }
    auto it = child_detail::Roles().find(role);
    ChildProcess self(child_detail::kIn, child_detail::kOut);
    _exit(it == child_detail::Roles().end() ? 99 : it->second(self, args));
  }
};

namespace child_detail {
inline const bool kRolesAdded = (::testing::AddGlobalTestEnvironment(new ChildRoles), true);
}  // namespace child_detail

inline ChildProcess::ChildProcess(const std::string& role, const std::vector<std::string>& args) {
  (void)child_detail::kRolesAdded;
  // A test talking to a child that died must see a failed write, not die itself.
  signal(SIGPIPE, SIG_IGN);
  int toChild[2], toParent[2];
  if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(toParent, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // Every end moves above the child's fixed numbers: a dup2 onto its own number would do nothing
  // and leave it close-on-exec, and one end on the other's target would be closed by the first dup2.
  for (int* fd : {&toChild[0], &toChild[1], &toParent[0], &toParent[1], &quiet}) {
    const int high = fcntl(*fd, F_DUPFD_CLOEXEC, child_detail::kFirstFree);
    if (high < 0) throw std::runtime_error("fcntl");
    close(*fd);
    *fd = high;
  }
  // Everything the child needs is made before the fork: after it only exec-safe calls run.
  std::string joined;
  for (size_t i = 0; i < args.size(); ++i) joined += (i ? std::string(1, child_detail::kArgSeparator) : "") + args[i];
  const std::string folders = std::string(kChildFoldersVariable) + "=";
  std::vector<std::string> env = {"QELTEST_CHILD=" + role, "QELTEST_CHILD_ARGS=" + joined,
                                  folders + child_detail::ChildFoldersList()};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("QELTEST_CHILD=", 0) != 0 && entry.rfind("QELTEST_CHILD_ARGS=", 0) != 0 &&
        entry.rfind(folders, 0) != 0)
      env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char self[] = "/proc/self/exe";
  char* const argv[] = {self, nullptr};

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // The child's test banner goes nowhere; its failures show in its exit status.
    if (dup2(toChild[0], child_detail::kIn) < 0 || dup2(toParent[1], child_detail::kOut) < 0 || dup2(quiet, 1) < 0)
      _exit(98);
    execve(self, argv, envp.data());
    _exit(97);
  }
  close(quiet);
  close(toChild[0]);
  close(toParent[1]);
  out_ = toChild[1];
  in_ = toParent[0];
}

}  // namespace qeltest
