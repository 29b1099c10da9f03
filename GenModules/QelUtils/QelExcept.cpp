// Texts and classification of the exception family.
#include "QelUtils/QelExcept.h"

#include <cstdio>
#include <vector>

#include "QelUtils/QelUtils.h"
#include "Win/SysMessage.h"

namespace {

// Indexed directly by the code, 0 to 21, so the order is part of the contract: an entry inserted
// in the middle shifts the text of every later code. The bound in QelExceptBase::GetText has to
// grow with the table.
const char* const kGenericTexts[] = {
    "Nincs hiba!",
    "Ismeretlen hiba!",
    "Nincs elég memória!",
    "Hibás adatméret!",
    "Nem megengedett művelet!",
    "Ez a funkció még nem működőképes!",
    "Modul betöltése sikertelen!",
    "Modul leválasztása sikertelen!",
    "Hiányzó objektum!",
    "Érvénytelen objektum!",
    "Az érték túl nagy!",
    "Az érték túl kicsi!",
    "Az érték nem megengedett!",
    "Érvénytelen paraméter!",
    "Nem megengedett konverzió!",
    "Az objektum már létezik!",
    "Az adat már létezik!",
    "Az adat nem található!",
    "Érvénytelen adat!",
    "Adattípus ütközés!",
    "A \"%s %s\" futtatása során hibalépett fel! Hibkód: %s",
    "Inicializáció megszakadt",
};

// The first entry belongs to code 650 and the last to 663; QelExceptDateTime::GetText subtracts
// 650, so 655 picks index 5, the invalid day.
const char* const kDateTimeTexts[] = {
    "Érvénytelen dátum, vagy idő!",
    "Érvénytelen dátum!",
    "Érvénytelen idő!",
    "Érvénytelen év!",
    "Érvénytelen hónap!",
    "Érvénytelen nap!",
    "Érvénytelen óra!",
    "Érvénytelen perc!",
    "Érvénytelen másodperc!",
    "Érvénytelen dátum maszk!",
    "Dátum maszk igazítási hiba!",
    "Dátum maszk túl hosszú!",
    "Dátum tár olvasási hiba!",
    "Dátum tár írási hiba",
};

const char* const kUnknown = "Ismeretlen hiba!";

template <typename... Args>
std::string Printf(const char* pattern, Args... args) {
  // The first pass only measures, the second writes into a buffer with room for the terminating
  // zero. The arguments go through C varargs, so callers pass c_str() and never a std::string.
  const int n = std::snprintf(nullptr, 0, pattern, args...);
  if (n <= 0) return {};
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::snprintf(buf.data(), buf.size(), pattern, args...);
  return std::string(buf.data(), static_cast<size_t>(n));
}

}  // namespace

// Null pointers become empty strings. Since IsEmpty looks at the file alone, a position without a
// file name counts as none, even when function and line are set.
QelErrPos::QelErrPos(const char* f, const char* fn, int l) : file(f ? f : ""), function(fn ? fn : ""), line(l) {}

QelExceptBase::QelExceptBase(int code) : code_(code) {}
QelExceptBase::QelExceptBase(int code, const QelErrPos& pos) : code_(code), pos_(pos) {}
// A message-only exception carries code -1, which IsError and IsFatal both answer with true.
QelExceptBase::QelExceptBase(const char* message) : message_(message ? message : ""), code_(-1) {}
QelExceptBase::QelExceptBase(const char* message, const QelErrPos& pos)
    : message_(message ? message : ""), code_(-1), pos_(pos) {}
QelExceptBase::~QelExceptBase() = default;

const char* QelExceptBase::GetText() const {
  // An explicit message wins over the code's table text; an empty one counts as not given.
  if (!message_.empty()) return message_.c_str();
  if (code_ >= 0 && code_ <= 21) return kGenericTexts[code_];
  if (code_ == 250) return "Inicializáció megszakadt";
  return kUnknown;
}

const char* QelExceptBase::TextOrBase() const {
  const char* text = GetText();
  // The qualified call bypasses the virtual slot, so it reaches the generic table even from a
  // derived class. A QelExceptDateTime with code 18 gets its text this way.
  if (text == nullptr || *text == '\0') text = QelExceptBase::GetText();
  return text;
}

const char* QelExceptBase::what() const noexcept { return TextOrBase(); }

// Codes 250 to 499 are the non-error range; negative codes are errors.
bool QelExceptBase::IsError() const { return code_ < 250 || code_ > 499; }

bool QelExceptBase::IsCritical() const { return false; }

bool QelExceptBase::IsFatal() const {
  if (IsCritical()) return true;
  // Errors outside 0 to 249 are fatal without being listed, for example -1 or 650; within that
  // range only the codes below are.
  if (IsError() && (code_ < 0 || code_ > 249)) return true;
  switch (code_) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 8:
    case 9: return true;
    default: return false;
  }
}

std::string QelExceptBase::GetExtraText() const { return {}; }

std::string QelExceptBase::GetPositionText(bool multiLine) const {
  return FormatPosition(multiLine ? "file:\t%s\nfunction:\t%s\nline:\t%d" : "file: %s, function: %s, line: %d");
}

std::string QelExceptBase::FormatPosition(const char* pattern) const {
  if (pos_.IsEmpty()) return {};
  return Printf(pattern, pos_.file.c_str(), pos_.function.c_str(), pos_.line);
}

QelExceptBaseArg::QelExceptBaseArg(int code, const StrVector& args) : QelExceptBase(code), args_(args) {}
QelExceptBaseArg::QelExceptBaseArg(int code, const QelErrPos& pos, const StrVector& args)
    : QelExceptBase(code, pos), args_(args) {}
QelExceptBaseArg::QelExceptBaseArg(const char* message, const QelErrPos& pos, const StrVector& args)
    : QelExceptBase(message, pos), args_(args) {}
QelExceptBaseArg::~QelExceptBaseArg() = default;

const char* QelExceptBaseArg::what() const noexcept {
  // what() is noexcept, so an exception escaping from the merging, such as a failed allocation,
  // would end the process. The unmerged text is returned instead.
  try {
    formatted_ = FormatText(TextOrBase());
    return formatted_.c_str();
  } catch (...) {
    return TextOrBase();
  }
}

std::string QelExceptBaseArg::FormatText(std::string text) const {
  // Without arguments the text stays as it is, so "%s" or "%%" in it is not processed.
  if (args_.empty()) return text;
  StrVector leftover;
  text = qelutils::FormatPlaces(text, args_, leftover);
  // Arguments that found no place are appended rather than lost: code 10 with "a" and "b" gives
  // its text followed by "\n (a, b)".
  if (!leftover.empty()) {
    text += "\n (";
    for (size_t k = 0; k < leftover.size(); ++k) {
      if (k > 0) text += ", ";
      text += leftover[k];
    }
    text += ")";
  }
  return text;
}

QelExceptSys::QelExceptSys(int code, const QelErrPos& pos, const StrVector& args) : QelExceptBaseArg(code, pos, args) {
  if (auto text = win::SystemMessage(code)) {
    message_ = *text;
    return;
  }
  const int last = win::SystemMessageLastError();
  // When both codes are equal the lookup has just failed, so it is not repeated. Otherwise the
  // last error's text serves as message and the requested code goes into the arguments, while
  // code_ keeps the requested code.
  if (last != code) {
    if (auto lastText = win::SystemMessage(last)) {
      message_ = *lastText;
      args_.Assign(ToStr(code, 10));
      return;
    }
    // The numeric message below has no places, so arguments left here would be appended to it in
    // parentheses.
    args_.clear();
  }
  message_ = Printf("System-error. Last ErrCodes: %d (%d)", code, last);
}
QelExceptSys::~QelExceptSys() = default;
std::string QelExceptSys::GetExtraText() const { return {}; }

// Code 8 takes its text from the generic table and is among the fatal codes.
PlvMapExcept::PlvMapExcept() : QelExceptBase(8) {}
PlvMapExcept::~PlvMapExcept() = default;

PlvVectorExcept::PlvVectorExcept() : QelExceptBase("Hiányzó elem!") {}
PlvVectorExcept::~PlvVectorExcept() = default;

namespace qelDate {

QelExceptDateTime::QelExceptDateTime(int code, const StrVector& args) : QelExceptBaseArg(code, args) {}
QelExceptDateTime::QelExceptDateTime(int code, const QelErrPos& pos, const StrVector& args)
    : QelExceptBaseArg(code, pos, args) {}
QelExceptDateTime::~QelExceptDateTime() = default;

const char* QelExceptDateTime::GetText() const {
  if (code_ >= 650 && code_ <= 663) return kDateTimeTexts[code_ - 650];
  // Null sends TextOrBase on to the generic table; code that calls GetText directly has to expect
  // it.
  return nullptr;
}

}  // namespace qelDate
