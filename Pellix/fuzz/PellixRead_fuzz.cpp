// The whole read road on any bytes: the session lock, the query front with its parse, key choice
// and answer, and the call log's row, on a station with vehicles, owners, certificates and a
// catalogue that the creation tool makes once per run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "PellixFuzzStation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PellixLibrary* library = [] {
    const std::string seeds = PELLIX_FUZZ_READ_SEEDS;
    return pellixfuzz::MakeLibrary("pellixreadfuzz",
                                   {PELLIX_FUZZ_SEED, seeds + "/NOXKNAPLO.reader.seed", seeds + "/NOXKALAP.reader.seed",
                                    seeds + "/NOXKRAKT.reader.seed", seeds + "/KDB.reader.seed"});
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  char* result = nullptr;
  library->Read("fuzz.xml", text.c_str(), &result);
  return 0;
}
