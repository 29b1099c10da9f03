// Another workplace for tests: the test program started once more to play a role registered by
// name, talking to the test one byte at a time each way and reporting through its exit status
// (a distinct number per failed step). A new program, not a bare fork, so it shares no open
// database or library state with the test. The temporary folders it makes are removed when the
// test program ends: a killed workplace, or one that ends without freeing the station it handed
// over, removes nothing itself.
//
// Starting the program costs more than most roles (its loading and linking): so the test program
// is started once more as a ready workplace, loaded and linked but with nothing of its own begun
// (before a main's application, or where a started workplace would begin its role), which forks
// each workplace from there, in the test's environment and folder. The test is the workplace's
// parent still (it adopts the orphan as child subreaper), waits for it and kills it. Where the
// ready workplace cannot serve (a thread or an application already made, no subreaper), the
// workplace is started as a program of its own.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <map>
#include <mutex>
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

// The role a ready workplace is started with; no role is registered under it.
inline constexpr const char* kReadyRole = "(ready workplace)";
// The longest role and arguments a ready workplace is handed; longer ones start a program.
inline constexpr size_t kLongestRequest = 60000;

// A message of the ready workplace's socket: its bytes, with room for three descriptors.
struct HandedMessage {
  HandedMessage(char* data, size_t size) : part{data, size} {
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
  }
  HandedMessage(const HandedMessage&) = delete;
  HandedMessage& operator=(const HandedMessage&) = delete;
  iovec part;
  alignas(cmsghdr) char control[CMSG_SPACE(3 * sizeof(int))] = {};
  msghdr message{};
};

// A descriptor moved above the child's fixed numbers (close-on-exec), the old one closed; -1 when
// it cannot be.
inline int MovedHigh(int fd) {
  const int high = fcntl(fd, F_DUPFD_CLOEXEC, kFirstFree);
  close(fd);
  return high;
}

inline std::vector<std::string> SplitArgs(const std::string& joined) {
  std::vector<std::string> args;
  std::string rest = joined;
  while (!rest.empty()) {
    const size_t end = rest.find(kArgSeparator);
    args.push_back(rest.substr(0, end));
    rest = end == std::string::npos ? "" : rest.substr(end + 1);
  }
  return args;
}

// The test's side of the ready workplace: this program started once more, in the test's
// environment and folder, to fork each workplace. A new environment or folder gets a new one.
class ReadyWorkplace {
public:
  // The pid of a workplace forked with `in`, `out` and `quiet` as its fixed descriptors and the
  // rest of `environment` (the role and its arguments first) as its own; -1 when none could be
  // forked, for the caller to start the program itself.
  static pid_t Fork(const std::vector<std::string>& environment, int in, int out, int quiet) {
    static ReadyWorkplace ready;
    return ready.ForkOne(environment, in, out, quiet);
  }

private:
  ReadyWorkplace() = default;
  ~ReadyWorkplace() { Stop(); }

  pid_t ForkOne(const std::vector<std::string>& environment, int in, int out, int quiet) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::string role = environment.at(0).substr(environment[0].find('=') + 1);
    const std::string args = environment.at(1).substr(environment[1].find('=') + 1);
    const std::string request = role + '\0' + args;
    if (off_ || request.size() > kLongestRequest) return -1;
    const std::vector<std::string> rest(environment.begin() + 2, environment.end());
    const std::string folder = std::filesystem::current_path().string();
    if (socket_ < 0 || rest != environment_ || folder != folder_) {
      Stop();
      if (!Start(rest)) {
        off_ = true;
        return -1;
      }
      environment_ = rest;
      folder_ = folder;
    }
    HandedMessage sent(const_cast<char*>(request.data()), request.size());
    const int fds[3] = {in, out, quiet};
    cmsghdr* handed = CMSG_FIRSTHDR(&sent.message);
    handed->cmsg_level = SOL_SOCKET;
    handed->cmsg_type = SCM_RIGHTS;
    handed->cmsg_len = CMSG_LEN(sizeof fds);
    std::memcpy(CMSG_DATA(handed), fds, sizeof fds);
    int32_t pid = -1;
    if (sendmsg(socket_, &sent.message, MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()) ||
        recv(socket_, &pid, sizeof pid, 0) != sizeof pid || pid <= 0) {
      // It could not fork (say it had a thread), or it is gone: programs of their own from now.
      Stop();
      off_ = true;
      return -1;
    }
    return pid;
  }

  bool Start(const std::vector<std::string>& rest) {
    // The workplaces it forks are orphaned at once; adopted, they are this process's children.
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return false;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return false;
    const int ours = MovedHigh(ends[0]), theirs = MovedHigh(ends[1]);
    const int quiet = MovedHigh(open("/dev/null", O_WRONLY | O_CLOEXEC));
    std::vector<std::string> env = {std::string("QELTEST_CHILD=") + kReadyRole, "QELTEST_CHILD_ARGS="};
    env.insert(env.end(), rest.begin(), rest.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* const argv[] = {self, nullptr};
    const pid_t pid = ours < 0 || theirs < 0 || quiet < 0 ? -1 : fork();
    if (pid == 0) {
      // Its out held as a workplace's is, so that what it opens gets the numbers a workplace's gets.
      if (dup2(theirs, kIn) < 0 || dup2(quiet, kOut) < 0 || dup2(quiet, 1) < 0) _exit(98);
      execve(self, argv, envp.data());
      _exit(97);
    }
    for (const int fd : {theirs, quiet})
      if (fd >= 0) close(fd);
    if (pid < 0) {
      if (ours >= 0) close(ours);
      return false;
    }
    socket_ = ours;
    pid_ = pid;
    return true;
  }

  // Its end of the socket closed, it ends.
  void Stop() {
    if (socket_ >= 0) close(socket_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    socket_ = -1;
    pid_ = -1;
  }

  std::mutex mutex_;
  int socket_ = -1;
  pid_t pid_ = -1;
  std::vector<std::string> environment_;
  std::string folder_;
  bool off_ = false;
};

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
  // As Receive, but 0 as well when nothing came within `milliseconds`.
  char ReceiveWithin(int milliseconds) {
    pollfd p{in_, POLLIN, 0};
    return poll(&p, 1, milliseconds) == 1 ? Receive() : 0;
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
// A ready workplace serves here, unless its program's main served first (ServeWorkplacesHere).
class ChildRoles : public ::testing::Environment {
public:
  void SetUp() override {
    ServeIfReady();
    const char* role = std::getenv("QELTEST_CHILD");
    if (role == nullptr) return;
    const char* all = std::getenv("QELTEST_CHILD_ARGS");
    PlayRole(role, child_detail::SplitArgs(all ? all : ""));
  }

  // In a ready workplace: forks a workplace for each request until the test ends, and returns in
  // each workplace, set up as a started one is at this point. Elsewhere it returns at once.
  static void ServeIfReady() {
    const char* role = std::getenv("QELTEST_CHILD");
    if (role != nullptr && std::string(role) == child_detail::kReadyRole) ServeWorkplaces(child_detail::kIn);
  }

private:
  [[noreturn]] static void PlayRole(const std::string& role, const std::vector<std::string>& args) {
    auto it = child_detail::Roles().find(role);
    ChildProcess self(child_detail::kIn, child_detail::kOut);
    _exit(it == child_detail::Roles().end() ? 99 : it->second(self, args));
  }

  // Each request (the role, a zero byte and the joined arguments, with the workplace's in, out and
  // quiet output) forked into a workplace, its pid answered (-1 when none was); ends with the
  // test's end of the socket. Returns in a workplace.
  static void ServeWorkplaces(int socket) {
    std::vector<char> request(child_detail::kLongestRequest + 1);
    for (;;) {
      int fds[3] = {-1, -1, -1};
      child_detail::HandedMessage received(request.data(), request.size());
      msghdr& message = received.message;
      const ssize_t n = recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
      if (n <= 0) _exit(0);
      const cmsghdr* handed = CMSG_FIRSTHDR(&message);
      if (handed != nullptr && handed->cmsg_level == SOL_SOCKET && handed->cmsg_type == SCM_RIGHTS &&
          handed->cmsg_len == CMSG_LEN(sizeof fds))
        std::memcpy(fds, CMSG_DATA(handed), sizeof fds);
      const bool whole = (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) == 0 && fds[2] >= 0;
      const int32_t pid = whole && Unstarted() ? ForkWorkplace(socket, std::string(request.data(), n), fds) : -1;
      if (pid == 0) return;
      // The workplace alone holds its ends now: its end shows as the test's end of file.
      for (const int fd : fds)
        if (fd >= 0) close(fd);
      if (send(socket, &pid, sizeof pid, MSG_NOSIGNAL) != sizeof pid) _exit(0);
    }
  }

  // Nothing started yet that a fork would share or lose: one thread, and no event loop's wake-up
  // (an application made before this point).
  static bool Unstarted() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::directory_iterator tasks("/proc/self/task", ec);
    if (ec || std::distance(tasks, fs::directory_iterator()) != 1) return false;
    for (fs::directory_iterator fd("/proc/self/fd", ec); !ec && fd != fs::directory_iterator(); fd.increment(ec))
      if (fs::read_symlink(fd->path(), ec).string() == "anon_inode:[eventfd]") return false;
    return !ec;
  }

  // Forked through a child that ends at once, so that the workplace is orphaned and the test adopts
  // it before its pid is answered. 0 in the workplace.
  static pid_t ForkWorkplace(int socket, const std::string& request, const int (&fds)[3]) {
    int pid[2];
    if (pipe2(pid, O_CLOEXEC) != 0) return -1;
    const pid_t middle = fork();
    if (middle == 0) {
      const pid_t parent = getpid();
      const pid_t workplace = fork();
      if (workplace == 0) {
        close(pid[0]);
        close(pid[1]);
        // A started workplace is the test's child from its first step: so is this one.
        const timespec moment{0, 50000};
        while (getppid() == parent) nanosleep(&moment, nullptr);
        BecomeWorkplace(socket, request, fds);
        return 0;
      }
      _exit(write(pid[1], &workplace, sizeof workplace) == sizeof workplace ? 0 : 1);
    }
    close(pid[1]);
    pid_t workplace = -1;
    if (middle < 0 || read(pid[0], &workplace, sizeof workplace) != sizeof workplace) workplace = -1;
    close(pid[0]);
    if (middle > 0) waitpid(middle, nullptr, 0);
    return workplace;
  }

  // As a started workplace: its in and out at the fixed numbers, its output quiet, the role and
  // its arguments in its environment.
  static void BecomeWorkplace(int socket, const std::string& request, const int (&fds)[3]) {
    int high[3];
    for (int i = 0; i < 3; ++i) high[i] = child_detail::MovedHigh(fds[i]);
    close(socket);
    if (high[0] < 0 || high[1] < 0 || high[2] < 0 || dup2(high[0], child_detail::kIn) < 0 ||
        dup2(high[1], child_detail::kOut) < 0 || dup2(high[2], 1) < 0)
      _exit(98);
    for (const int fd : high) close(fd);
    const size_t split = request.find('\0');
    const std::string role = request.substr(0, split), args = request.substr(split + 1);
    if (setenv("QELTEST_CHILD", role.c_str(), 1) != 0 || setenv("QELTEST_CHILD_ARGS", args.c_str(), 1) != 0) _exit(98);
  }
};

// For a test program's main that makes its application itself: called first, it lets a ready
// workplace fork the workplaces there, before the application (each workplace makes its own).
inline void ServeWorkplacesHere() { ChildRoles::ServeIfReady(); }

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

  pid_ = child_detail::ReadyWorkplace::Fork(env, toChild[0], toParent[1], quiet);
  if (pid_ < 0) pid_ = fork();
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
