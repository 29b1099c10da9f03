// The document stage of a write call without a database: the hardened parse, the schema check,
// the dispatch and the result document, on any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Pellix/Xml2Jarmu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PellixWriter* writer = [] {
    PellixParser::StartPlatform();
    auto* made = new PellixWriter();
    made->Parser().Configure(PELLIX_FUZZ_SCHEMAS);
    return made;
  }();
  // The library takes zero-terminated text.
  const std::string text(reinterpret_cast<const char*>(data), size);
  char* result = nullptr;
  writer->Write("fuzz.xml", text.c_str(), &result);
  return 0;
}
