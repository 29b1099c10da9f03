// The lifecycle of the XML interface library and the steps around each write call: the session
// lock, the last-error text and the call log.
#include "Pellix.h"

#include <stdlib.h>

#include <cstring>

#include "ModelVariant.h"
#include "PellixApi/PellixApi.h"
#include "PellixException.h"
#include "QelUtils/QelExcept.h"
#include "Win/DataFolder.h"
#include "Win/Registry.h"

PellixLibrary::PellixLibrary() = default;

PellixLibrary::~PellixLibrary() { Terminate(); }

void PellixLibrary::SetError(const std::string& text) {
  std::lock_guard<std::mutex> guard(errorLock);
  lastError = text.substr(0, kErrorBytes);
}

const char* PellixLibrary::GetErrorText() noexcept {
  try {
    std::lock_guard<std::mutex> guard(errorLock);
    returnedError.swap(lastError);
    lastError.clear();
    return returnedError.c_str();
  } catch (...) {
    return "";
  }
}

void PellixLibrary::Undo(bool platform) {
  try {
    login.Destroy();
  } catch (...) {
    // Nothing more to release.
  }
  session.reset();
  if (platform) {
    writer.Parser().Reset();
    reader.Parser().Reset();
    try {
      PellixParser::StopPlatform();
    } catch (...) {
      // Stopping is best effort.
    }
  }
}

int PellixLibrary::Initialize(const char* userName, const char* password, const char* clientName, int,
                              const char* schemaPrefix) noexcept {
  if (initialised) return PELLIX_OK;
  try {
    PellixParser::StartPlatform();
  } catch (...) {
    SetError(PellixCodeText(PELLIX_XML_PLATFORM));
    return PELLIX_XML_PLATFORM;
  }
  try {
    const PellixParser::Limits limits = PellixParser::LimitSettings();
    writer.Parser().Configure(PellixParser::DefaultSchemaFolder(), limits);
    reader.Parser().Configure(PellixParser::DefaultSchemaFolder(), limits);
  } catch (...) {
    Undo(true);
    SetError(PellixCodeText(PELLIX_XML_PLATFORM));
    return PELLIX_XML_PLATFORM;
  }
  try {
    session = std::make_unique<win::NamedMutex>(kMutexName);
  } catch (...) {
    Undo(true);
    SetError(PellixCodeText(PELLIX_NO_SYNC_OBJECT));
    return PELLIX_NO_SYNC_OBJECT;
  }
  try {
    // As in the station program: a client section naming its station by file name finds it in
    // the run's data folder, unless the caller's environment names the folder already.
    ::setenv("QELDB_SERVER_DIR", win::DataFolder().c_str(), 0);
    // A library without windows has no dialog: interactive or not, one attempt.
    const std::string code = win::AccessCodeSetting().value_or("");
    login.Login(clientName ? clientName : "", userName ? userName : "", password ? password : "", false, code);
    if (!login.IsLoggedIn()) {
      Undo(true);
      SetError(PellixCodeText(PELLIX_NOT_LOGGED_IN));
      return PELLIX_NOT_LOGGED_IN;
    }
    // Descriptions of an earlier connection are not reused.
    databases = DbDescMap();
    databases.SetConnection(login.GetConnection());
    if (!databases.OpenAllTablespaces()) {
      Undo(true);
      SetError(PellixCodeText(PELLIX_NOT_LOGGED_IN));
      return PELLIX_NOT_LOGGED_IN;
    }
    reader.Init(databases, schemaPrefix);
    writer.Init(databases, schemaPrefix);
    trafficLog.Init(databases);
    SetModelDeliverable(ModelDeliverable::XmlLibrary);
    initialised = true;
    return PELLIX_OK;
  } catch (const QelExceptBase& e) {
    Undo(true);
    SetError(std::string(PellixCodeText(PELLIX_DATA_ERROR)) + "\nTovábbi információk:\n" + e.what());
    return PELLIX_DATA_ERROR;
  } catch (const std::exception& e) {
    Undo(true);
    SetError(std::string(PellixCodeText(PELLIX_DATA_ERROR)) + "\nTovábbi információk:\n" + e.what());
    return PELLIX_DATA_ERROR;
  } catch (...) {
    Undo(true);
    SetError(PellixCodeText(PELLIX_DATA_ERROR));
    return PELLIX_DATA_ERROR;
  }
}

int PellixLibrary::Write(const char* documentName, const char* xmlText, char** result) noexcept {
  PellixParsed parsed;
  return Call(
      xmlText, result, [&] { writer.Parse(parsed, documentName, xmlText); },
      [&](char** produced) { return writer.Write(documentName, parsed, produced); });
}

int PellixLibrary::Read(const char* documentName, const char* queryText, char** result) noexcept {
  PellixParsed parsed;
  return Call(
      queryText, result, [&] { reader.Parse(parsed, documentName, queryText); },
      [&](char** produced) { return reader.Read(documentName, parsed, produced); });
}

template <typename Parse, typename Front>
int PellixLibrary::Call(const char* xmlText, char** result, Parse parse, Front front) noexcept {
  if (!initialised) {
    SetError(PellixCodeText(PELLIX_NOT_INITIALISED));
    return PELLIX_NOT_INITIALISED;
  }
  // Parsing needs no lock: each parse has a parser of its own, so one slow document keeps no
  // other caller waiting. Whatever it raised is answered by the front under the lock.
  try {
    parse();
  } catch (...) {
  }
  win::NamedMutex::Wait waited = win::NamedMutex::Wait::Failed;
  try {
    waited = session->Lock(std::chrono::milliseconds(kLockWaitMs));
  } catch (...) {
  }
  if (waited != win::NamedMutex::Wait::Acquired) {
    SetError(PellixCodeText(PELLIX_TIMEOUT));
    return PELLIX_TIMEOUT;
  }
  SetError("");
  int code = PELLIX_UNHANDLED;
  char* produced = nullptr;
  try {
    code = front(&produced);
  } catch (...) {
    code = PELLIX_UNHANDLED;
  }
  if (produced != nullptr && result != nullptr) *result = produced;
  if (code != PELLIX_OK) SetError(PellixCodeText(code));
  // A refused large input is not kept; the row holds the answer only.
  const char* request = xmlText ? xmlText : "";
  if (strnlen(request, PellixParser::kMaxInput) >= PellixParser::kMaxInput) request = nullptr;
  trafficLog.Log(request, produced);
  session->Unlock();
  return code;
}

int PellixLibrary::Terminate() noexcept {
  if (!initialised) return PELLIX_OK;
  writer.Parser().Reset();
  reader.Parser().Reset();
  try {
    PellixParser::StopPlatform();
  } catch (...) {
    // Ignored, as the caller cannot act on it.
  }
  try {
    login.Destroy();
  } catch (...) {
  }
  initialised = false;
  return PELLIX_OK;
}
