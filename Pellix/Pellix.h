// The XML interface library's process-wide state behind its exports: the last-error texts, the
// login and its databases, the import front, the call log, the session lock and the lifecycle
// (loaded -> initialised -> terminated -> initialised ...). Every member answers a result code
// and lets no exception out.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "PellixTrafficLog.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/PlvConn.h"
#include "Win/NamedMutex.h"
#include "Jarmu2xml.h"
#include "Xml2Jarmu.h"

class PellixLibrary {
public:
  // The lock file's name in the data folder: the same fixed number in every process, so all
  // callers of one account share one lock.
  static constexpr const char* kMutexName = "pellix_mutex_sess20081";
  static constexpr int kLockWaitMs = 10000;
  // The longest last-error text.
  static constexpr size_t kErrorBytes = 2047;

  PellixLibrary();
  // Terminates first.
  ~PellixLibrary();
  PellixLibrary(const PellixLibrary&) = delete;
  PellixLibrary& operator=(const PellixLibrary&) = delete;

  int Initialize(const char* userName, const char* password, const char* clientName, int interactive,
                 const char* schemaPrefix) noexcept;
  int Write(const char* documentName, const char* xmlText, char** result) noexcept;
  int Read(const char* documentName, const char* queryText, char** result) noexcept;
  const char* GetErrorText() noexcept;
  int Terminate() noexcept;

  bool Initialised() const { return initialised; }
  PellixWriter& Writer() { return writer; }
  PellixReader& Reader() { return reader; }

private:
  void SetError(const std::string& text);
  // Undoes what a failed initialisation did: parser platform, lock and login.
  void Undo(bool platform);
  // The steps around a front's call: the document parsed before the lock (nothing shared is
  // touched by a parse), then under the lock the front, the error text and the log row.
  template <typename Parse, typename Front>
  int Call(const char* text, char** result, Parse parse, Front front) noexcept;

  std::mutex errorLock;
  std::string lastError;
  std::string returnedError;
  TPlvLogin login;
  DbDescMap databases;
  PellixReader reader;
  PellixWriter writer;
  PellixTrafficLog trafficLog;

  bool initialised = false;
  std::unique_ptr<win::NamedMutex> session;
};
