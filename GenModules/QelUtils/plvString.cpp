// Number texts in a radix, the string list's appends and the locale-carrying string.
#include "QelUtils/plvString.h"

#include <cstdarg>
#include <cstdio>

#include "QelUtils/QelExcept.h"
#include "QelUtils/QelUtils.h"

namespace {

// Turns integers into digit texts and gives the list and string types their out-of-line members.
// The integer overloads of ToStr go through SignedText or UnsignedText, and the list's appends and
// the string's number constructors build on ToStr in turn. A plvString owns its locale through a
// pointer, so copying, assigning and comparing have to treat the text and the locale as two
// separate things. The exceptions for checked container access are thrown from here, which lets
// the header's templates do without their definitions.
std::string UnsignedText(unsigned long long value, int radix) {
  if (radix < 2 || radix > 36) return {};
  // Large enough for the longest case, 64 binary digits of an unsigned long long; digits fill it
  // from the end backwards, and the length is passed explicitly, so no terminator is needed.
  char buf[72];
  char* p = buf + sizeof buf;
  // The body runs once even for 0, which gives "0" instead of an empty text. With 255 in radix 16
  // it writes 'f', then 'f' in front of it.
  do {
    const unsigned digit = static_cast<unsigned>(value % radix);
    *--p = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
    value /= radix;
  } while (value != 0);
  return std::string(p, buf + sizeof buf);
}

// Like the C run time: a minus sign only in radix 10; other radixes show the two's complement.
template <typename Signed>
std::string SignedText(Signed value, int radix) {
  using Unsigned = std::make_unsigned_t<Signed>;
  // Negating in the unsigned type also covers the smallest value, whose positive counterpart the
  // signed type cannot hold: the int -2147483648 becomes 2147483648 behind the minus sign.
  if (radix == 10 && value < 0) return "-" + UnsignedText(Unsigned(0) - Unsigned(value), radix);
  // The width of the type decides the digits of a negative value: int -1 in radix 16 gives
  // "ffffffff", long long -1 gives sixteen of them.
  return UnsignedText(static_cast<Unsigned>(value), radix);
}

}  // namespace

void ThrowPlvVectorExcept() { throw PlvVectorExcept(); }
void ThrowPlvMapExcept() { throw PlvMapExcept(); }

std::string ToStr(int value, int radix) { return SignedText(value, radix); }
std::string ToStr(unsigned int value, int radix) { return UnsignedText(value, radix); }
std::string ToStr(long value, int radix) { return SignedText(value, radix); }
std::string ToStr(unsigned long value, int radix) { return UnsignedText(value, radix); }
std::string ToStr(long long value, int radix) { return SignedText(value, radix); }
std::string ToStr(unsigned long long value, int radix) { return UnsignedText(value, radix); }

void ToUpperRange(char* first, char* last, const std::locale* locale) {
  if (locale && std::has_facet<std::ctype<char>>(*locale)) {
    std::use_facet<std::ctype<char>>(*locale).toupper(first, last);
    return;
  }
  for (char* p = first; p != last; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
}

StrVector::StrVector(long n) { push_back(ToStr(n)); }
StrVector::StrVector(unsigned long n) { push_back(ToStr(n)); }
StrVector::StrVector(double x) { push_back(DoubleToStdString(x, -1)); }
StrVector::~StrVector() = default;

void StrVector::Assign(const std::string& s) {
  clear();
  push_back(s);
}

// A null pointer still adds an entry, an empty one, so the entries after it keep their positions.
StrVector& StrVector::operator<<(const char* s) {
  push_back(s ? s : "");
  return *this;
}
StrVector& StrVector::operator<<(const std::string& s) {
  push_back(s);
  return *this;
}
StrVector& StrVector::operator<<(int n) {
  push_back(ToStr(n));
  return *this;
}
StrVector& StrVector::operator<<(unsigned int n) {
  push_back(ToStr(n));
  return *this;
}
StrVector& StrVector::operator<<(long n) {
  push_back(ToStr(n));
  return *this;
}
StrVector& StrVector::operator<<(unsigned long n) {
  push_back(ToStr(n));
  return *this;
}
StrVector& StrVector::operator<<(long long n) {
  push_back(ToStr(n));
  return *this;
}
StrVector& StrVector::operator<<(unsigned long long n) {
  push_back(ToStr(n));
  return *this;
}
StrVector& StrVector::operator<<(double x) {
  push_back(DoubleToStdString(x, -1));
  return *this;
}

// Widened to int first, so short -1 in radix 16 shows eight digits, "ffffffff", not four.
plvString::plvString(short n, int radix) : std::string(ToStr(int(n), radix)) {}
plvString::plvString(unsigned short n, int radix) : std::string(ToStr(int(n), radix)) {}
plvString::plvString(int n, int radix) : std::string(ToStr(n, radix)) {}
plvString::plvString(unsigned int n, int radix) : std::string(ToStr(n, radix)) {}
plvString::plvString(long n, int radix) : std::string(ToStr(n, radix)) {}
plvString::plvString(unsigned long n, int radix) : std::string(ToStr(n, radix)) {}
plvString::plvString(double x, int decimals) : std::string(DoubleToStdString(x, decimals)) {}

// Each string owns its locale object, so the copy gets a new one; a source without a locale leaves
// the pointer null.
plvString::plvString(const plvString& other) : std::string(other) {
  if (other.locale_) locale_ = std::make_unique<std::locale>(*other.locale_);
}

plvString::~plvString() = default;

plvString& plvString::operator=(const plvString& other) {
  if (this != &other) {
    std::string::operator=(other);
    // The target takes over the absence of a locale too: a null pointer here drops the one it had.
    // The two assignments below change the text and keep the locale.
    SetLocale(other.locale_.get());
  }
  return *this;
}

plvString& plvString::operator=(const std::string& s) {
  std::string::operator=(s);
  return *this;
}

plvString& plvString::operator=(const char* s) {
  std::string::operator=(s ? s : "");
  return *this;
}

void plvString::SetLocale(const std::locale* locale) {
  if (!locale) {
    locale_.reset();
  } else if (locale_) {
    *locale_ = *locale;
  } else {
    locale_ = std::make_unique<std::locale>(*locale);
  }
}

plvString& plvString::Format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list again;
  // The measuring pass uses up its argument list, so the writing pass needs a copy taken
  // beforehand.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, pattern, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    clear();
    return *this;
  }
  // One byte more than the text, for the terminator vsnprintf writes; the resize below cuts it off
  // again.
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), pattern, again);
  va_end(again);
  text.resize(static_cast<size_t>(n));
  // Replaced only after both passes, so an argument may point into this very string, as in
  // s.Format("%s!", s.c_str()).
  std::string::operator=(std::move(text));
  return *this;
}

bool plvString::operator==(const plvString& other) const {
  const std::locale global;
  const std::locale& mine = locale_ ? *locale_ : global;
  const std::locale& theirs = other.locale_ ? *other.locale_ : global;
  // Equal texts under different locales are unequal. A string without its own locale counts as
  // having the global one, so it can equal a string that carries a copy of that.
  if (!(mine == theirs)) return false;
  return qelutils::Compare(*this, other, &mine, false) == 0;
}
