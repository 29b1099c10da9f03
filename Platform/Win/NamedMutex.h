// A named mutex shared by every process of the account on this machine: a lock file in the run's
// data folder held with flock, and a timed mutex for the threads of one process (flock does not
// tell two threads sharing one descriptor apart). A holder that dies releases the file lock.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

namespace win {

class NamedMutex {
public:
  enum class Wait { Acquired, TimedOut, Failed };

  // Opens or creates the lock file DataFile(name) (0600, no symbolic link followed). Raises
  // std::system_error when it cannot, or when the file found is no regular file, belongs to another
  // account or has another mode: such a file was not made by us and is not trusted.
  explicit NamedMutex(const std::string& name);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // Both locks within one deadline. States: free -> thread-held (timed mutex) -> held (flock);
  // a time-out or failure after the first step releases it again.
  Wait Lock(std::chrono::milliseconds timeout);
  // Releases both; only the thread that holds it calls it.
  void Unlock();

  const std::string& Path() const { return path; }

private:
  std::string path;
  int fd = -1;
  std::timed_mutex threads;
};

}  // namespace win
