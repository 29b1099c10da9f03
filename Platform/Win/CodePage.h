// The Windows-1250 code page: the system keeps every text as these single bytes and converts
// only at its edges (Qt widgets, Xerces, SQLite columns) to UTF-8 or UTF-16.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace win1250 {

// What to do with a character that has no form on the other side.
enum class OnUnmapped {
  Refuse,        // raise CodePageError
  QuestionMark,  // put '?' (towards Windows-1250) or U+FFFD (towards Unicode) in its place
};

class CodePageError : public std::runtime_error {
public:
  CodePageError(const std::string& what, size_t offset) : std::runtime_error(what), offset_(offset) {}
  // Byte offset in the input where the conversion stopped.
  size_t Offset() const { return offset_; }

private:
  size_t offset_;
};

// The Unicode character of one byte; none for the five bytes the code page leaves undefined.
std::optional<char32_t> ToUnicode(unsigned char byte);
// The byte of one Unicode character; none when the code page has no form for it.
std::optional<unsigned char> FromUnicode(char32_t ch);

std::string ToUtf8(std::string_view text, OnUnmapped rule = OnUnmapped::QuestionMark);
std::u16string ToUtf16(std::string_view text, OnUnmapped rule = OnUnmapped::QuestionMark);

// Invalid UTF-8 or UTF-16 sequences follow the same rule as characters without a form.
std::string FromUtf8(std::string_view utf8, OnUnmapped rule = OnUnmapped::Refuse);
std::string FromUtf16(std::u16string_view utf16, OnUnmapped rule = OnUnmapped::Refuse);

}  // namespace win1250
