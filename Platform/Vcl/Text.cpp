// Conversions between Windows-1250 system texts and QString, through the code-page table.
#include "Vcl/Text.h"

#include "Win/CodePage.h"

namespace vcl {

// Converts strings and single characters between Windows-1250 bytes and UTF-16 through the
// code-page table. String conversions always give a text, while single characters signal a gap, as
// nullopt or U+FFFD. The case and letter functions build on the single-character ones.
QString ToQt(const std::string& text) {
  const std::u16string u = win1250::ToUtf16(text, win1250::OnUnmapped::QuestionMark);
  return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

QString ToQt(const char* text) { return ToQt(std::string(text ? text : "")); }

std::string FromQt(const QString& text) {
  const std::u16string_view u(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
  return win1250::FromUtf16(u, win1250::OnUnmapped::QuestionMark);
}

std::optional<char> CharFromQt(QChar ch) {
  const auto b = win1250::FromUnicode(ch.unicode());
  if (!b) return std::nullopt;
  return static_cast<char>(*b);
}

QChar CharToQt(char byte) {
  const auto u = win1250::ToUnicode(static_cast<unsigned char>(byte));
  return u ? QChar(static_cast<char16_t>(*u)) : QChar(QChar::ReplacementCharacter);
}

bool IsRepresentable(const QString& text) {
  // Works per UTF-16 unit, so a character outside the basic plane fails on its first surrogate.
  for (QChar c : text) {
    if (!win1250::FromUnicode(c.unicode())) return false;
  }
  return true;
}

// Byte 0xB5, the micro sign, has the capital U+039C, which the code page lacks, so it comes back
// unchanged.
char UpperChar(char byte) {
  const auto b = CharFromQt(CharToQt(byte).toUpper());
  return b ? *b : byte;
}

char LowerChar(char byte) {
  const auto b = CharFromQt(CharToQt(byte).toLower());
  return b ? *b : byte;
}

bool IsLetter(char byte) { return CharToQt(byte).isLetter(); }

}  // namespace vcl
