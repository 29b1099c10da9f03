// Free functions for number texts, splitting, upper-casing, comparing, replacing, placeholder
// filling and wildcard matching. Everything works on Windows-1250 byte strings.
#pragma once

#include <locale>
#include <string>

#include "QelUtils/plvString.h"

namespace qelutils {

// Fills numbered places "%N" with the N-th argument and turns "%%" into "%" (see FormatPlaces);
// with `unused` given, receives the arguments no numbered place took.
std::string FormatArgs(const std::string& text, const StrVector& args, StrVector* unused = nullptr);

// One pass over the template: numbered places as FormatArgs fills them, then each "%s" of the
// template (never of an inserted argument) takes the next argument no numbered place took.
// `leftover` receives the arguments that neither kind of place took, in order.
std::string FormatPlaces(const std::string& text, const StrVector& args, StrVector& leftover);

// Collation order of two texts under the locale (nullptr: the global one); 0 when equal.
int Compare(const std::string& a, const std::string& b, const std::locale* locale, bool ignoreCase);

// The punctuation of one number style.
struct QelNumInfo {
  char decimalChar = '.';
  char thousandsChar = ',';
  std::string grouping = "3";
};

// The punctuation taken from one locale. Without a locale and with the empty name the "native"
// locale is the classic "C" locale (decimal point "."), so number texts never depend on the
// process locale or the user's settings; a non-empty name builds that named locale (which raises
// std::runtime_error when the platform does not know it).
struct QelDigitInfo {
  QelNumInfo number;
  QelNumInfo alternative;  // always the same three values as `number`
  std::string trueName = "true";
  std::string falseName = "false";
  std::string positiveSign;
  std::string negativeSign = "-";

  explicit QelDigitInfo(const std::locale* locale = nullptr, const char* localeName = "");

  const QelNumInfo& Style(bool alt) const { return alt ? alternative : number; }
};

// The standard character classes of the class tests.
enum class CharClass { upper, lower, digit, space, punct, print, cntrl, xdigit, alpha, alnum, graph };

// The value with `decimals` decimals (-1: as many as needed, at most 15 significant digits), never
// in exponent notation; the separator comes from QelDigitInfo of the locale (nullptr: ".").
// Decimals >= 0 round half away from zero at the last asked decimal, also below 1 (0.126 with 2
// gives 0.13, 0.6 with 0 gives 1). Raises QelExceptBaseArg 10 (too large: +inf, or more than 15
// significant digits asked) or 11 (-inf); NaN and magnitudes below the smallest normal give 0.
std::string ToString(double value, int decimals, const std::locale* locale = nullptr, bool alternative = false);

// Exponent notation ("1.5e-05") to plain notation ("0.000015"); other texts unchanged. Raises
// QelExceptBaseArg 13 when the exponent part is not a sign or punctuation followed by digits.
std::string ToDec(const std::string& text, char separator, const std::locale* locale = nullptr);

// Sets the decimals of a plain number text: n > 0 pads with zeros (never cuts), 0 cuts at the
// separator, negative only drops a separator that stands last.
std::string PadDecimals(const std::string& text, int decimals, char separator);

// strtod after the decimal character of the default locale is turned into "."; never fails (an
// unreadable text gives 0). Reads with the "C" locale whatever the process locale is.
double StrToDouble(const std::string& text, bool alternative = true);

// Cuts the text at every separator and appends the pieces (a trailing separator gives a trailing
// empty piece); width > 0 wraps longer pieces at blanks, cutting words longer than the width.
void Split(const std::string& text, StrVector& pieces, char separator, bool upper = false, unsigned width = 0);

// Cuts the text at every occurrence of the separator text and appends the pieces (an empty text
// appends nothing, an empty separator keeps the text whole, a trailing separator gives a trailing
// empty piece), upper-cased through the Windows-1250 table when asked. With a width, a longer
// piece wraps at the last blank within W * 0.3 + 0.5 characters before the width, else hard at
// the width; blanks and tabs at a break are dropped.
void Split(const std::string& text, StrVector& pieces, const std::string& separator, bool upper);
void Split(const std::string& text, StrVector& pieces, const std::string& separator, bool upper, unsigned width);

// Copy with only a-z upper-cased (Windows-1250 accented letters stay as they are).
std::string ToUpper(const std::string& text);
// Copy upper-cased through the locale's ctype facet (a-z only when the locale has none).
std::string ToUpper(const std::string& text, const std::locale* locale);
// Copy with a-z and the accented Windows-1250 letters upper-cased, whatever the process locale.
std::string ToUpper1250(const std::string& text);

// Replaces every occurrence of `search` that lies wholly inside [position, position + length).
std::string Replace(const std::string& text, const std::string& search, const std::string& replacement,
                    size_t position = 0, size_t length = std::string::npos);

// Validates the range: a position beyond the text raises QelExceptBaseArg 10 (text,
// "\r\npos, size: ", position, size); returns the length clamped to the rest of the text.
size_t CheckRange(const std::string& text, size_t position, size_t length);

// True when every character of the range is of the class (an empty range gives true).
bool IsCharClass(CharClass cls, const std::string& text, size_t position = 0, size_t length = std::string::npos,
                 const std::locale* locale = nullptr);
// Index of the first character of the range that is (inClass) or is not of the class; -1 if none.
long FindCharClass(const std::string& text, CharClass cls, size_t position = 0, size_t length = std::string::npos,
                   const std::locale* locale = nullptr, bool inClass = true);

// "*" any run, "?" exactly one character; scans left to right and never backtracks.
bool MatchWildcard(const char* pattern, const char* text);

// Full path of a loaded module, given by any address inside it (resolved with dladdr); nullptr
// gives the program's own file (/proc/self/exe). At most 259 characters; empty when unknown.
std::string GetModuleName(const void* addressInModule = nullptr);

// A grid cell typed under an edit mask: the digits after the comma at index `comma` close up
// towards it, each into the first blank before it, up to a range's '-' or the text's end.
void CloseUpAfterComma(std::string& text, size_t comma);
// The same for every comma of the mask from left to right; the first comma past the text's end
// ends it (the mask's positions are the text's).
std::string CloseUpDecimals(std::string text, const std::string& mask);

}  // namespace qelutils

// The text of a double with the given decimals (-1: as many as needed), "." as separator.
std::string DoubleToStdString(double value, int decimals);

// The conversion routine writes into a zeroed buffer of 20 characters (ltoa's contract); without
// one the value is written in the radix as ltoa writes it.
using LongToTextFn = char* (*)(long value, char* buffer, int radix);
std::string IntToStdString(long value, int radix = 10, LongToTextFn conversion = nullptr);

// The C library's atol and atoi (digits need no locale).
long StrToLong(const std::string& text);
int StrToInt(const std::string& text);
