// The qelutils free functions: number texts without exponent notation, number reading, splitting,
// upper-casing, comparing, replacing, placeholder filling, wildcards and character classes.
// Number texts never depend on the process locale, which Qt sets from the environment: digits
// are produced by std::to_chars and read by strtod_l under the "C" locale.
#include "QelUtils/QelUtils.h"

#include <dlfcn.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "QelUtils/QelExcept.h"

namespace qelutils {

namespace {

const char* const kQelUtilsUnit = "GenModules/QelUtils/QelUtils";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number N of a numbered place whose digits start at text[i] (a digit 1-9); `end` receives
// the index behind the digit run. Saturates instead of overflowing, so a huge N is "no argument".
size_t ReadPlaceNumber(const std::string& text, size_t i, size_t& end) {
  size_t n = 0;
  while (i < text.size() && IsDigit(text[i])) {
    if (n < SIZE_MAX / 100) n = n * 10 + static_cast<size_t>(text[i] - '0');
    ++i;
  }
  end = i;
  return n;
}

// The one pass shared by FormatArgs and FormatPlaces. `used` marks the arguments numbered places
// took. With `takeS` a "%s" of the template takes the next argument not marked in `skip` (the
// numbered ones) and not yet taken by an earlier "%s"; `sTaken` marks those.
std::string FillPlaces(const std::string& text, const StrVector& args, std::vector<bool>& used, bool takeS,
                       const std::vector<bool>* skip, std::vector<bool>* sTaken) {
  std::string out;
  out.reserve(text.size());
  size_t nextS = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c != '%' || i + 1 == n) {
      out += c;
      continue;
    }
    const char next = text[i + 1];
    if (next == '%') {
      out += '%';
      ++i;
    } else if (next >= '1' && next <= '9') {
      size_t end = 0;
      const size_t number = ReadPlaceNumber(text, i + 1, end);
      if (number <= args.size()) {
        out += args[number - 1];
        used[number - 1] = true;
      } else {
        out.append(text, i + 1, end - (i + 1));
      }
      i = end - 1;
    } else if (next == 's' && takeS) {
      while (nextS < args.size() && ((*skip)[nextS] || (*sTaken)[nextS])) ++nextS;
      if (nextS < args.size()) {
        out += args[nextS];
        (*sTaken)[nextS] = true;
        ++nextS;
      } else {
        out += "%s";
      }
      ++i;
    } else {
      out += c;
      out += next;
      ++i;
    }
  }
  return out;
}

const std::ctype<char>& ClassicCtype() { return std::use_facet<std::ctype<char>>(std::locale::classic()); }

std::ctype_base::mask MaskOf(CharClass cls) {
  switch (cls) {
    case CharClass::upper: return std::ctype_base::upper;
    case CharClass::lower: return std::ctype_base::lower;
    case CharClass::digit: return std::ctype_base::digit;
    case CharClass::space: return std::ctype_base::space;
    case CharClass::punct: return std::ctype_base::punct;
    case CharClass::print: return std::ctype_base::print;
    case CharClass::cntrl: return std::ctype_base::cntrl;
    case CharClass::xdigit: return std::ctype_base::xdigit;
    case CharClass::alpha: return std::ctype_base::alpha;
    case CharClass::alnum: return std::ctype_base::alnum;
    case CharClass::graph: return std::ctype_base::graph;
  }
  return std::ctype_base::mask();
}

// The ctype facet of the class tests: the locale's, else the classic one, which classifies as the
// C library does in the "C" locale, whatever locale the process has set.
const std::ctype<char>& CtypeFor(const std::locale* locale) {
  if (locale && std::has_facet<std::ctype<char>>(*locale)) return std::use_facet<std::ctype<char>>(*locale);
  return ClassicCtype();
}

// The exact decimal expansion of a > 0 (a normal double): significant digits without trailing
// zeros and the decimal exponent of the first one (a = d.ddd x 10^exp).
void ExactDigits(double a, std::string& digits, int& exp) {
  char buf[1100];
  // 800 digits hold the whole expansion of every normal double (at most 767 significant ones).
  auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 800);
  std::string text(buf, res.ptr);
  const size_t e = text.find('e');
  digits.clear();
  for (size_t k = 0; k < e; ++k)
    if (IsDigit(text[k])) digits += text[k];
  exp = std::atoi(text.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Keeps `keep` significant digits (may be 0 or negative), rounding half away from zero on the
// exact expansion: the first dropped digit 5 or more rounds the magnitude up. Empty digits: zero.
void RoundDigits(std::string& digits, int& exp, int keep) {
  if (keep < 0) {
    digits.clear();
    return;
  }
  if (static_cast<size_t>(keep) >= digits.size()) return;
  const bool up = digits[static_cast<size_t>(keep)] >= '5';
  digits.resize(static_cast<size_t>(keep));
  if (up) {
    int k = keep - 1;
    while (k >= 0 && digits[static_cast<size_t>(k)] == '9') digits[static_cast<size_t>(k--)] = '0';
    if (k >= 0) {
      ++digits[static_cast<size_t>(k)];
    } else {
      digits.insert(digits.begin(), '1');
      ++exp;
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// Plain notation of digits x 10^exp (digits non-empty).
std::string PlainText(const std::string& digits, int exp) {
  std::string out;
  if (exp < 0) {
    out = "0.";
    out.append(static_cast<size_t>(-exp - 1), '0');
    out += digits;
  } else if (static_cast<size_t>(exp) + 1 >= digits.size()) {
    out = digits;
    out.append(static_cast<size_t>(exp) + 1 - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<size_t>(exp) + 1) + "." + digits.substr(static_cast<size_t>(exp) + 1);
  }
  return out;
}

// The digits of a > 0 (a normal double) rounded half away from zero to `keep` (1 to 15)
// significant ones, as the exact expansion rounds. When the shortest text that reads back as `a`
// has no more digits than that, it is the rounding itself: `a` lies within half a unit of its
// last place (under 1.2e-16 of it), far inside half a unit of the keep-th digit (at least 5e-16),
// so it is neither a tie nor nearer another neighbour. Only longer texts need the whole expansion.
void RoundedDigits(double a, int keep, std::string& digits, int& exp) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
  *res.ptr = '\0';  // the exponent is read up to here
  const char* e = std::find(buf, res.ptr, 'e');
  digits.clear();
  for (const char* c = buf; c < e; ++c)
    if (IsDigit(*c)) digits += *c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits.size() <= static_cast<size_t>(keep)) {
    exp = std::atoi(e + 1);
    return;
  }
  ExactDigits(a, digits, exp);
  RoundDigits(digits, exp, keep);
}

// The C general format with precision p ("%.*g"), rounding ties away from zero.
std::string GeneralFormat(double v, int p) {
  if (v == 0) return "0";
  std::string digits;
  int exp = 0;
  RoundedDigits(std::fabs(v), p, digits, exp);
  std::string out = v < 0 ? "-" : "";
  if (exp < -4 || exp >= p) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    out += e;
  } else {
    out += PlainText(digits, exp);
  }
  return out;
}

// Plain text of v (|v| < 1) rounded half away from zero at the d-th decimal; a value that rounds
// to zero has no sign.
std::string FixedBelowOne(double v, int d) {
  std::string digits;
  int exp = 0;
  ExactDigits(std::fabs(v), digits, exp);
  RoundDigits(digits, exp, exp + 1 + d);
  if (digits.empty()) return "0";
  return (v < 0 ? "-" : "") + PlainText(digits, exp);
}

char SeparatorOf(const std::locale* locale, bool alternative) {
  if (!locale) return '.';
  return QelDigitInfo(locale).Style(alternative).decimalChar;
}

}  // namespace

std::string FormatArgs(const std::string& text, const StrVector& args, StrVector* unused) {
  std::vector<bool> used(args.size(), false);
  std::string out = FillPlaces(text, args, used, false, nullptr, nullptr);
  if (unused) {
    bool any = false;
    for (bool u : used) any = any || u;
    if (!any) {
      *unused = args;
    } else {
      for (size_t k = 0; k < args.size(); ++k)
        if (!used[k]) unused->push_back(args[k]);
    }
  }
  return out;
}

std::string FormatPlaces(const std::string& text, const StrVector& args, StrVector& leftover) {
  // The numbered places anywhere in the template decide first which arguments "%s" may take, so
  // "%s %1" gives the second argument to "%s".
  std::vector<bool> numbered(args.size(), false);
  FillPlaces(text, args, numbered, false, nullptr, nullptr);
  std::vector<bool> used(args.size(), false);
  std::vector<bool> sTaken(args.size(), false);
  std::string out = FillPlaces(text, args, used, true, &numbered, &sTaken);
  leftover.clear();
  for (size_t k = 0; k < args.size(); ++k)
    if (!used[k] && !sTaken[k]) leftover.push_back(args[k]);
  return out;
}

int Compare(const std::string& a, const std::string& b, const std::locale* locale, bool ignoreCase) {
  const std::locale loc = locale ? *locale : std::locale();
  const std::string x = ignoreCase ? ToUpper(a, &loc) : a;
  const std::string y = ignoreCase ? ToUpper(b, &loc) : b;
  int r = 0;
  if (std::has_facet<std::collate<char>>(loc))
    r = std::use_facet<std::collate<char>>(loc).compare(x.data(), x.data() + x.size(), y.data(), y.data() + y.size());
  else
    r = x.compare(y);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

QelDigitInfo::QelDigitInfo(const std::locale* locale, const char* localeName) {
  const std::locale loc = locale                        ? *locale
                          : (localeName && *localeName) ? std::locale(localeName)
                                                        : std::locale::classic();
  if (std::has_facet<std::numpunct<char>>(loc)) {
    try {
      const auto& np = std::use_facet<std::numpunct<char>>(loc);
      QelNumInfo taken;
      taken.decimalChar = np.decimal_point();
      taken.thousandsChar = np.thousands_sep();
      taken.grouping.clear();
      // The facet gives group sizes as byte values; sizes of 1 to 9 become digit characters
      // (CHAR_MAX, "no more grouping", has no digit and is left out).
      for (char g : np.grouping())
        if (g >= 1 && g <= 9) taken.grouping += static_cast<char>('0' + g);
      std::string t = np.truename();
      std::string f = np.falsename();
      number = taken;
      trueName = t;
      falseName = f;
    } catch (...) {
      // An unusable facet leaves the defaults.
    }
  }
  alternative = number;
  positiveSign.clear();
  negativeSign = "-";
}

std::string ToString(double value, int decimals, const std::locale* locale, bool alternative) {
  if (std::isnan(value) || std::fabs(value) < DBL_MIN) value = 0;
  if (value > DBL_MAX) throw QelExceptBaseArg(10, QelErrPos(kQelUtilsUnit, "ToString", __LINE__), StrVector());
  if (value < -DBL_MAX) throw QelExceptBaseArg(11, QelErrPos(kQelUtilsUnit, "ToString", __LINE__), StrVector());

  int p = 15;
  if (decimals >= 0) {
    int intDigits = 0;
    for (double m = std::fabs(value); m >= 1; m *= 0.1) ++intDigits;
    if (intDigits == 0) intDigits = 1;
    p = intDigits + decimals;
    if (p > 15)
      throw QelExceptBaseArg(10, QelErrPos(kQelUtilsUnit, "ToString", __LINE__),
                             StrVector() << "Számjegyek/Korlát" << p << 15);
  }

  // Below 1 the general format would not count the leading zeros of the fraction, so the value
  // is rounded at the asked decimal directly (the mend of 0.126 -> 0.13 and 0.6 -> 1).
  std::string text =
      (decimals >= 0 && value != 0 && std::fabs(value) < 1) ? FixedBelowOne(value, decimals) : GeneralFormat(value, p);
  const char separator = SeparatorOf(locale, alternative);
  const size_t dot = text.find('.');
  if (dot != std::string::npos) text[dot] = separator;
  return PadDecimals(ToDec(text, separator, locale), decimals, separator);
}

std::string ToDec(const std::string& text, char separator, const std::locale* locale) {
  const size_t e = text.find_first_of("eE");
  if (e == std::string::npos) return text;
  const bool negative = !text.empty() && text[0] == '-';
  const std::string mantissa = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
  const std::string expPart = text.substr(e + 1);

  const bool digitsOnly = IsCharClass(CharClass::digit, expPart, 0, std::string::npos, locale);
  const bool signed_ = !expPart.empty() && IsCharClass(CharClass::punct, expPart, 0, 1, locale) &&
                       IsCharClass(CharClass::digit, expPart, 1, std::string::npos, locale);
  if (!digitsOnly && !signed_)
    throw QelExceptBaseArg(13, QelErrPos(kQelUtilsUnit, "qelutils::ToDec", __LINE__), StrVector(text));

  const long x = std::strtol(expPart.c_str(), nullptr, 10);
  const size_t sep = mantissa.find(separator);
  const std::string intPart = sep == std::string::npos ? mantissa : mantissa.substr(0, sep);
  const std::string frac = sep == std::string::npos ? std::string() : mantissa.substr(sep + 1);

  std::string out;
  if (x < 0) {
    // The separator moves -x places to the left of where it stands.
    const std::string all = intPart + frac;
    const size_t shift = static_cast<size_t>(-x);
    if (shift >= intPart.size()) {
      out = "0";
      out += separator;
      out.append(shift - intPart.size(), '0');
      out += all;
    } else {
      out = all.substr(0, intPart.size() - shift) + separator + all.substr(intPart.size() - shift);
    }
  } else if (x == 0) {
    out = mantissa;
  } else {
    const size_t shift = static_cast<size_t>(x);
    out = intPart + frac.substr(0, std::min(shift, frac.size()));
    if (frac.size() > shift) {
      out += separator;
      out += frac.substr(shift);
    } else {
      out.append(shift - frac.size(), '0');
    }
  }
  return negative ? "-" + out : out;
}

std::string PadDecimals(const std::string& text, int decimals, char separator) {
  std::string out = text;
  const size_t sep = out.find(separator);
  if (decimals > 0) {
    size_t at = sep;
    if (at == std::string::npos) {
      out += separator;
      at = out.size() - 1;
    }
    const size_t have = out.size() - at - 1;
    if (have < static_cast<size_t>(decimals)) out.append(static_cast<size_t>(decimals) - have, '0');
  } else if (decimals == 0) {
    if (sep != std::string::npos) out.resize(sep);
  } else if (!out.empty() && out.back() == separator) {
    out.pop_back();
  }
  return out;
}

double StrToDouble(const std::string& text, bool alternative) {
  // The "default locale" is the classic one (see QelDigitInfo), so the character is "."; the
  // replacement stays for a build whose default locale writes another one.
  const char decimal = QelDigitInfo().Style(alternative).decimalChar;
  const std::string src = (decimal != '\0' && decimal != '.') ? Replace(text, std::string(1, decimal), ".") : text;
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(src.c_str(), nullptr, cLocale);
}

void Split(const std::string& text, StrVector& pieces, char separator, bool upper, unsigned width) {
  if (text.empty()) return;
  std::vector<std::string> parts;
  if (separator == '\0') {
    parts.push_back(text);
  } else {
    size_t start = 0;
    for (;;) {
      const size_t at = text.find(separator, start);
      if (at == std::string::npos) {
        parts.push_back(text.substr(start));
        break;
      }
      parts.push_back(text.substr(start, at - start));
      start = at + 1;
    }
  }
  auto append = [&](const std::string& s) { pieces.push_back(upper ? ToUpper(s) : s); };
  for (std::string piece : parts) {
    if (width > 0) {
      const size_t w = width;
      const size_t tolerance = static_cast<size_t>(width * 0.2);
      while (piece.size() > w) {
        size_t cut = piece.rfind(' ', w);
        if (cut == std::string::npos || cut + tolerance < w) cut = w;
        std::string line = piece.substr(0, cut);
        const bool dropWhite = ClassicCtype().is(std::ctype_base::space, piece[cut]);
        piece.erase(0, cut + (dropWhite ? 1 : 0));
        append(line);
      }
    }
    append(piece);
  }
}

void Split(const std::string& text, StrVector& pieces, const std::string& separator, bool upper) {
  Split(text, pieces, separator, upper, 0);
}

void Split(const std::string& text, StrVector& pieces, const std::string& separator, bool upper, unsigned width) {
  if (text.empty()) return;
  auto append = [&](const std::string& line) { pieces.push_back(upper && !line.empty() ? ToUpper1250(line) : line); };
  // Lines longer than the width break at the last blank within the slack before it, else hard at
  // the width; the next line starts after the blanks and tabs at the break.
  const size_t slack = static_cast<size_t>(width * 0.3 + 0.5);
  auto wrap = [&](std::string piece) {
    while (width > 0 && piece.size() > width) {
      size_t cut = piece.rfind(' ', width);
      if (cut == std::string::npos || cut + slack < width) cut = width;
      append(piece.substr(0, cut));
      const size_t next = piece.find_first_not_of(" \t", cut);
      piece.erase(0, next == std::string::npos ? piece.size() : next);
    }
    append(piece);
  };
  if (separator.empty()) {
    wrap(text);
    return;
  }
  for (size_t start = 0;;) {
    const size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      wrap(text.substr(start));
      return;
    }
    wrap(text.substr(start, at - start));
    start = at + separator.size();
  }
}

std::string ToUpper(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string ToUpper(const std::string& text, const std::locale* locale) {
  std::string out = text;
  if (!out.empty()) ToUpperRange(out.data(), out.data() + out.size(), locale);
  return out;
}

std::string ToUpper1250(const std::string& text) {
  std::string out = text;
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    unsigned char u = c;
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
      u = static_cast<unsigned char>(c - 0x20);
    else if (c == 0x9A || c == 0x9C || c == 0x9D || c == 0x9E || c == 0x9F)
      u = static_cast<unsigned char>(c - 0x10);
    else if (c == 0xB3)
      u = 0xA3;
    else if (c == 0xB9)
      u = 0xA5;
    else if (c == 0xBA)
      u = 0xAA;
    else if (c == 0xBE)
      u = 0xBC;
    else if (c == 0xBF)
      u = 0xAF;
    ch = static_cast<char>(u);
  }
  return out;
}

std::string Replace(const std::string& text, const std::string& search, const std::string& replacement, size_t position,
                    size_t length) {
  const size_t end = position + CheckRange(text, position, length);
  std::string out = text.substr(0, position);
  size_t cur = position;
  // An empty search text has no occurrence (it would otherwise match everywhere forever).
  while (!search.empty()) {
    const size_t at = text.find(search, cur);
    if (at == std::string::npos || at + search.size() > end) break;
    out.append(text, cur, at - cur);
    out += replacement;
    cur = at + search.size();
  }
  out.append(text, cur, std::string::npos);
  return out;
}

size_t CheckRange(const std::string& text, size_t position, size_t length) {
  if (position > text.size())
    throw QelExceptBaseArg(10, StrVector() << text << "\r\npos, size: " << static_cast<unsigned long>(position)
                                           << static_cast<unsigned long>(text.size()));
  const size_t rest = text.size() - position;
  return length > rest ? rest : length;
}

bool IsCharClass(CharClass cls, const std::string& text, size_t position, size_t length, const std::locale* locale) {
  const size_t len = CheckRange(text, position, length);
  const auto& ct = CtypeFor(locale);
  const auto mask = MaskOf(cls);
  for (size_t k = position; k < position + len; ++k)
    if (!ct.is(mask, text[k])) return false;
  return true;
}

long FindCharClass(const std::string& text, CharClass cls, size_t position, size_t length, const std::locale* locale,
                   bool inClass) {
  const size_t len = CheckRange(text, position, length);
  const auto& ct = CtypeFor(locale);
  const auto mask = MaskOf(cls);
  for (size_t k = position; k < position + len; ++k)
    if (ct.is(mask, text[k]) == inClass) return static_cast<long>(k);
  return -1;
}

bool MatchWildcard(const char* pattern, const char* text) {
  const char* p = pattern ? pattern : "";
  const char* t = text ? text : "";
  bool endedInStarRun = false;
  while (*p && *t) {
    bool star = false;
    for (; *p == '*' || *p == '?'; ++p) {
      if (*p == '*') {
        star = true;
      } else {
        if (!*t) return false;
        ++t;
      }
    }
    const char* seg = p;
    while (*p && *p != '*' && *p != '?') ++p;
    const size_t len = static_cast<size_t>(p - seg);
    if (len == 0) {
      endedInStarRun = star;
      continue;
    }
    endedInStarRun = false;
    if (star) {
      const std::string_view rest(t);
      const size_t at = rest.find(std::string_view(seg, len));
      if (at == std::string_view::npos) return false;
      t += at + len;
    } else {
      if (std::strncmp(t, seg, len) != 0) return false;
      t += len;
    }
  }
  if (*t) return endedInStarRun;
  for (; *p; ++p)
    if (*p != '*') return false;
  return true;
}

std::string GetModuleName(const void* addressInModule) {
  char buf[260] = {};
  if (!addressInModule) {
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  }
  Dl_info info{};
  if (!dladdr(addressInModule, &info) || !info.dli_fname || !*info.dli_fname) return {};
  std::string name = info.dli_fname;
  if (name[0] != '/') {
    // The main program is reported by the name it was started with.
    if (char* full = realpath(name.c_str(), nullptr)) {
      name = full;
      std::free(full);
    }
  }
  if (name.size() > sizeof buf - 1) name.resize(sizeof buf - 1);
  return name;
}

void CloseUpAfterComma(std::string& text, size_t comma) {
  size_t target = std::string::npos;
  for (size_t q = comma + 1; q < text.size() && text[q] != '-'; ++q) {
    if (target == std::string::npos) {
      if (text[q] == ' ') target = q;
    } else if (text[q] >= '0' && text[q] <= '9') {
      text[target] = text[q];
      text[q] = ' ';
      target = q;
    }
  }
}

std::string CloseUpDecimals(std::string text, const std::string& mask) {
  for (size_t m = 0; m < mask.size(); ++m) {
    if (mask[m] != ',') continue;
    if (m + 1 > text.size()) break;
    CloseUpAfterComma(text, m);
  }
  return text;
}

}  // namespace qelutils

std::string DoubleToStdString(double value, int decimals) {
  return qelutils::ToString(value, decimals, nullptr, false);
}

std::string IntToStdString(long value, int radix, LongToTextFn conversion) {
  if (!conversion) return ToStr(value, radix);
  char buf[20] = {};
  conversion(value, buf, radix);
  return std::string(buf, strnlen(buf, sizeof buf));
}

long StrToLong(const std::string& text) { return std::atol(text.c_str()); }
int StrToInt(const std::string& text) { return std::atoi(text.c_str()); }
