// The library's entry: the process-wide state with its load values, its static initialisation and
// finalisation in the fixed order, and KVQ_GetErrorText.
#include <new>

#include "DbHandler/KeyCoder.h"
#include "KvqExports.h"
#include "KvqGlobals.h"
#include "KvqProcess.h"
#include "ModelVariant.h"
#include "PrintRunners.h"
#include "QelCliStl/PlvConn.h"
#include "Vcl/TRdmLogin.h"
#include "dm_SharedModule.h"

int gConnection = -1;
TPlvLogin* gLogin = nullptr;
int gLogLevel = 0;
int gElsoForgPar = 0;
int gPlakettPotPar = 0;
int gIglapPotPar = 0;
int8_t gHostCheck = 3;
Abs2kdb* gWorkshopLink = nullptr;
THookHelpSystem* gHelpHook = nullptr;
int gCurrentFrame = -1;

namespace {

// The state that is constructed at load, in this order, and destroyed in the opposite one. The
// sender of stored measurements takes its place between the texts and the key coder.
struct KvqGlobals {
  std::string gLastError;
  std::string gErrorTextCopy;
  KeyCoder gKeyCoder;
};

alignas(KvqGlobals) unsigned char g_storage[sizeof(KvqGlobals)];
KvqGlobals* g_globals = nullptr;

void KvqGlobalsInit() { g_globals = new (g_storage) KvqGlobals(); }

void KvqGlobalsExit() {
  if (g_globals == nullptr) return;
  g_globals->~KvqGlobals();
  g_globals = nullptr;
}

KvqGlobals& Globals() {
  if (g_globals == nullptr) KvqGlobalsInit();
  return *g_globals;
}

// What the loader runs when the library enters and leaves the process. The library lends the
// host's application, or makes its own for a host without one, which ends with the process; its
// own client layer logs in through the kit's dialog.
struct DllEntryPoint {
  DllEntryPoint() {
    gCurrentFrame = -1;
    SetModelDeliverable(ModelDeliverable::InstrumentLibrary);
    TRdmLogin::Register();
    Globals();
    // The model's print entry points print the certificate pages and the lambda check through
    // this library's reports.
    RegisterPrintouts();
  }
  ~DllEntryPoint() {
    kvq::EndOwnApplicationAtExit();
    KvqGlobalsExit();
  }
} g_entry;

}  // namespace

namespace kvq {

std::string& LastError() { return Globals().gLastError; }
std::string& ErrorTextCopy() { return Globals().gErrorTextCopy; }
KeyCoder& HostKeyCoder() { return Globals().gKeyCoder; }

void SetLastError(const char* text) noexcept {
  try {
    std::string& last = LastError();
    last.assign(text != nullptr ? text : "");
    if (last.size() > kMaxHandedText) last.resize(kMaxHandedText);
  } catch (...) {
    try {
      LastError().clear();
    } catch (...) {
    }
  }
}

std::string EchoOf(const std::string& callerText) {
  if (callerText.size() <= kMaxEchoedText) return callerText;
  return callerText.substr(0, kMaxEchoedText) + "...";
}

void ResetState() {
  gConnection = -1;
  gLogLevel = 0;
  gElsoForgPar = 0;
  gPlakettPotPar = 0;
  gIglapPotPar = 0;
  gHostCheck = 3;
  gCurrentFrame = -1;
  LastError().clear();
  ErrorTextCopy().clear();
}

}  // namespace kvq

KVQ_EXPORT const char* KVQ_GetErrorText() {
  // The one last-error text belongs to the application thread.
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadText;
  try {
    std::string& copy = kvq::ErrorTextCopy();
    std::string& last = kvq::LastError();
    copy.swap(last);
    last.clear();
    return copy.c_str();
  } catch (...) {
    return "";
  }
}
