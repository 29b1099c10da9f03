// The document stage of a write call on any bytes: the size refusal, the root scan that refuses
// a document type declaration, and the parse against our schemas or for well-formedness, with
// every message collected.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "PellixParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PellixParser* parser = [] {
    PellixParser::StartPlatform();
    auto* made = new PellixParser();
    made->Configure(PELLIX_FUZZ_SCHEMAS);
    return made;
  }();
  // The library takes zero-terminated text: the parse sees the bytes up to the first zero.
  const std::string text(reinterpret_cast<const char*>(data), size);
  PellixParseErrorHandler errors;
  try {
    PellixDocument document = parser->Parse("fuzz.xml", text.c_str(), strnlen(text.c_str(), size), errors);
  } catch (...) {
    // Parser and DOM exceptions are the front's to report.
  }
  return 0;
}
