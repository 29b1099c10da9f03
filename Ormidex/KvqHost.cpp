// The host's registrations and the exports that make them: the host token, the frame parameters
// and the callbacks; the calls through which the frames reach the host.
#include "KvqHost.h"

#include <cstring>

#include "DbHandler/KeyCoder.h"
#include "HookHelpSystem.h"
#include "KvqExports.h"
#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "KvqGuard.h"
#include "KvqProcess.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Help.h"

namespace kvq {

namespace {

int g_callbackDepth = 0;

// Runs a host callback: the exports that change frames or the connection are refused meanwhile,
// and nothing the host lets escape crosses back into the library.
template <class Call>
int32_t CallHost(Call&& call) {
  ++g_callbackDepth;
  int32_t result = 1;
  try {
    result = call();
  } catch (...) {
    result = 1;
  }
  --g_callbackDepth;
  return result;
}

// A registered callback with its user data and the record's identifier; 0 without one.
template <class Callback>
int32_t CallRegistered(Callback callback, void* data, const char* id) {
  if (callback == nullptr) return 0;
  return CallHost([&] { return callback(id, data); });
}

}  // namespace

HostRegistrations& Host() {
  static HostRegistrations registrations;
  return registrations;
}

std::string& PendingHelpFile() {
  static std::string page;
  return page;
}

int32_t CallSave(const char* certificateId) { return CallRegistered(Host().save, Host().saveData, certificateId); }

int32_t CallPrint(const char* certificateId) { return CallRegistered(Host().print, Host().printData, certificateId); }

int32_t CallMeasure(const char* meresId) { return CallRegistered(Host().measure, Host().measureData, meresId); }

void CallFrameClosed() {
  const KvqFrameClosedCallback callback = Host().frameClosed;
  Host().frameClosed = nullptr;
  if (callback != nullptr)
    CallHost([&] {
      callback();
      return 0;
    });
}

bool InHostCallback() { return g_callbackDepth > 0; }

int32_t RefusedInCallback(const char* exportName) {
  if (!InHostCallback()) return 0;
  try {
    const QelExceptBaseArg refusal(4, StrVector(exportName));
    SetLastError(refusal.what());
  } catch (...) {
    SetLastError(nullptr);
  }
  return 4;
}

}  // namespace kvq

KVQ_EXPORT int32_t KVQ_SetKey(const char* token) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  gHostCheck = 3;
  if (token == nullptr) {
    gHostCheck = 2;
    return gHostCheck;
  }
  try {
    gHostCheck = static_cast<int8_t>(kvq::HostKeyCoder().CheckToken(token));
  } catch (...) {
    gHostCheck = 3;
  }
  return gHostCheck;
}

KVQ_EXPORT int32_t KVQ_SetFrameParam(int32_t frameType, int32_t kind, const char* value) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (value == nullptr) return KVQ_MISSING_VALUE;
  const bool on = std::strcmp(value, "1") == 0;
  switch (frameType) {
    case KVQ_FRAME_IGLAP_KIADAS: {
      if (kind == 2) return KVQ_OK;
      if (kind != 1 && kind != 3 && kind != 4) return KVQ_MISSING_VALUE;
      if (kind != 1) {
        if (const int32_t refused = kvq::RefusedInCallback("KVQ_SetFrameParam")) return refused;
      }
      return kvq::Guarded([&]() -> int32_t {
        const std::string text(value, strnlen(value, kvq::kMaxHandedText));
        kvq::FrameRow& row = kvq::FrameRows()[KVQ_FRAME_IGLAP_KIADAS];
        if (frmIglapKiadas == nullptr)
          kvq::Host().pendingParams.emplace_back(kind, text);
        else if (row.setParam)
          row.setParam(frmIglapKiadas, kind, text);
        return KVQ_OK;
      });
    }
    case KVQ_FRAME_IGLAP_POT:
    case KVQ_FRAME_PLAKETT_POT:
    case KVQ_FRAME_ELSO_FORG: {
      if (kind != 5) return KVQ_MISSING_VALUE;
      int& mode = frameType == KVQ_FRAME_IGLAP_POT     ? gIglapPotPar
                  : frameType == KVQ_FRAME_PLAKETT_POT ? gPlakettPotPar
                                                       : gElsoForgPar;
      mode = on ? 1 : 0;
      return KVQ_OK;
    }
    default: {
      if (kind != 6) return KVQ_MISSING_VALUE;
      return kvq::Guarded([&]() -> int32_t {
        const std::string page(value, strnlen(value, kvq::kMaxHandedText));
        // A page inside the library's help folder only.
        if (vcl::HelpSystem::Instance().PagePath(page).empty()) return KVQ_MISSING_VALUE;
        if (gHelpHook != nullptr)
          gHelpHook->SetHelpFile(page);
        else
          kvq::PendingHelpFile() = page;
        return KVQ_OK;
      });
    }
  }
}

KVQ_EXPORT void KVQ_SetMuszerTanusSaveCallbackFn(KvqSaveCallback callback, void* userData) {
  if (!kvq::OnApplicationThread()) return;
  kvq::Host().save = callback;
  kvq::Host().saveData = userData;
}

KVQ_EXPORT void KVQ_SetMuszerTanusPrintCallbackFn(KvqSaveCallback callback, void* userData) {
  if (!kvq::OnApplicationThread()) return;
  kvq::Host().print = callback;
  kvq::Host().printData = userData;
}

KVQ_EXPORT void KVQ_SetMuszerCallbackFn(KvqMeasureCallback callback, void* userData) {
  if (!kvq::OnApplicationThread()) return;
  kvq::Host().measure = callback;
  kvq::Host().measureData = userData;
}

KVQ_EXPORT void KVQ_SetFrameClosedCallbackFn(KvqFrameClosedCallback callback) {
  if (!kvq::OnApplicationThread()) return;
  kvq::Host().frameClosed = callback;
}
