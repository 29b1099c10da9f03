// Fuzz target: the text of a settings file, plain or coded as the system stores it. The parser
// takes any bytes, and the coder gives back exactly what it coded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QelUtils/IniHandler.h"
#include "QelUtils/TextCoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  xTextCoder coder("abcdefghij klmnopqrstuvwxy");
  if (coder.Decode(coder.Encode(text)) != text) std::abort();

  IniSections plain, decoded;
  IniHandlerEx::ParseText(text, true, plain);
  IniHandlerEx::ParseText(coder.Decode(text), false, decoded);

  return 0;
}
