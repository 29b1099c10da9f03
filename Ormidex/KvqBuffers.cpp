// The registry of handed-out texts and KVQ_NoxFree.
#include "KvqBuffers.h"

#include <cstring>
#include <new>
#include <unordered_set>

#include "KvqExports.h"
#include "KvqGlobals.h"
#include "KvqGuard.h"
#include "KvqProcess.h"
#include "QelUtils/QelExcept.h"

namespace kvq {

namespace {

std::unordered_set<const void*>& Registry() {
  static std::unordered_set<const void*> buffers;
  return buffers;
}

}  // namespace

char* HandOut(const std::string& text) noexcept {
  char* copy = new (std::nothrow) char[text.size() + 1];
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  try {
    Registry().insert(copy);
  } catch (...) {
    delete[] copy;
    return nullptr;
  }
  return copy;
}

bool IsHandedOut(const void* buffer) noexcept { return buffer != nullptr && Registry().count(buffer) != 0; }

}  // namespace kvq

KVQ_EXPORT int32_t KVQ_NoxFree(void* buffer) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (buffer == nullptr) return KVQ_OK;
  return kvq::Guarded([&]() -> int32_t {
    // Freeing what the library did not hand out, or twice, would damage the host's heap.
    if (!kvq::IsHandedOut(buffer)) throw QelExceptBase(4);
    kvq::Registry().erase(buffer);
    delete[] static_cast<char*>(buffer);
    return KVQ_OK;
  });
}
