// Fuzz target: the version section of a binary, as a damaged or foreign file brings it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Win/VersionResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto record = win::ParseVersionRecord(std::string_view(reinterpret_cast<const char*>(data), size));
  if (record) {
    size_t texts = 0;
    for (const auto& t : record->translations)
      for (const auto& [key, value] : t.strings) texts += key.size() + value.size();
    (void)texts;
  }
  return 0;
}
