// Fuzz target: the Windows-1250 conversions at the system's edges. Any bytes convert under the
// question-mark rule; text whose every byte has a character comes back as it went out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Win/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using win1250::OnUnmapped;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  bool mapped = true;
  for (unsigned char b : bytes) mapped = mapped && win1250::ToUnicode(b).has_value();

  const std::string utf8 = win1250::ToUtf8(bytes, OnUnmapped::QuestionMark);
  const std::u16string utf16 = win1250::ToUtf16(bytes, OnUnmapped::QuestionMark);
  if (mapped && (win1250::FromUtf8(utf8) != bytes || win1250::FromUtf16(utf16) != bytes)) std::abort();

  // The same bytes as UTF-8 and UTF-16 written by someone else: malformed sequences included.
  (void)win1250::FromUtf8(bytes, OnUnmapped::QuestionMark);
  std::u16string wide(size / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  (void)win1250::FromUtf16(wide, OnUnmapped::QuestionMark);
  try {
    (void)win1250::FromUtf8(bytes, OnUnmapped::Refuse);
    (void)win1250::FromUtf16(wide, OnUnmapped::Refuse);
  } catch (const win1250::CodePageError& e) {
    if (e.Offset() > size) std::abort();
  }
  return 0;
}
