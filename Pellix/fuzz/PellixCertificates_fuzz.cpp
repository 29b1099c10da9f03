// The certificate import on any bytes: the whole write road on a demo station (its kinds,
// vehicles, instrument and issuers) against the library's own schemas, seeded with the examples.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "PellixFuzzStation.h"

namespace {

std::vector<std::string> DemoStationSeeds() {
  std::vector<std::string> seeds;
  for (const char* file : {"NOXKALAP.demo", "NOXKNAPLO.demo", "NOXKMUSZER.demo", "NOXKRAKT.demo",
                           "NOXKNAPLO.kinds.demo", "NOXKMUSZER.kinds.demo", "NOXKMUSZER.results.demo"})
    seeds.push_back(std::string(PELLIX_FUZZ_DEMO_SEEDS) + "/" + file + ".seed");
  return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PellixLibrary* library = pellixfuzz::MakeLibrary("pellixcert", DemoStationSeeds());
  const std::string text(reinterpret_cast<const char*>(data), size);
  char* result = nullptr;
  library->Write("fuzz.xml", text.c_str(), &result);
  return 0;
}
