// The named mutex over a lock file of the data folder.
#include "NamedMutex.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <thread>

#include "DataFolder.h"

namespace win {

namespace {

[[noreturn]] void RaiseMutex(int code, const std::string& what) {
  throw std::system_error(code, std::generic_category(), what);
}

}  // namespace

NamedMutex::NamedMutex(const std::string& name) : path(DataFile(name)) {
  bool created = true;
  fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    created = false;
    fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  }
  if (fd < 0) RaiseMutex(errno, "lock file " + path);
  struct stat st {};
  if (created && ::fchmod(fd, 0600) != 0) {
    const int error = errno;
    ::close(fd);
    RaiseMutex(error, "lock file " + path);
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0600) {
    ::close(fd);
    fd = -1;
    RaiseMutex(EPERM, "lock file not ours: " + path);
  }
}

NamedMutex::~NamedMutex() {
  if (fd >= 0) ::close(fd);
}

NamedMutex::Wait NamedMutex::Lock(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  if (!threads.try_lock_until(deadline)) return Wait::TimedOut;
  // flock has no timed wait: poll it until the deadline.
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Wait::Acquired;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      threads.unlock();
      return Wait::Failed;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      threads.unlock();
      return Wait::TimedOut;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void NamedMutex::Unlock() {
  ::flock(fd, LOCK_UN);
  threads.unlock();
}

}  // namespace win
