// The whole write road on any bytes: the session lock, the front with its parse, dispatch and
// result document, and the call log's row, on a station the creation tool makes once per run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "PellixFuzzStation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PellixLibrary* library = pellixfuzz::MakeLibrary("pellixfuzz", {PELLIX_FUZZ_SEED});
  const std::string text(reinterpret_cast<const char*>(data), size);
  char* result = nullptr;
  library->Write("fuzz.xml", text.c_str(), &result);
  return 0;
}
