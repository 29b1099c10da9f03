// The value checks of the certificate flows: a limit or value text read as a number, an interval
// or a text by the item's mask, and a measured value with its gas value compared with the limit.
// Pure: nothing here reads the page or the database.
#include <charconv>
#include <string>

#include "Utanusitvanybase.h"

namespace {

// The longest decimal prefix after leading blanks, read C-style without the process locale; 0
// when there is none.
double CDecimal(const std::string& text) {
  // Leading blanks and the sign are stepped over by hand because std::from_chars accepts neither a
  // blank nor a "+" in front of a number. A text that is empty or all blanks ends here as 0.
  const size_t start = text.find_first_not_of(" \t\r\n\v\f");
  if (start == std::string::npos) return 0;
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  bool negative = false;
  if (*first == '+' || *first == '-') negative = *first++ == '-';
  double value = 0;
  // Reading stops at the first character that does not fit, so "12.5 x" gives 12.5 and "12,5"
  // would give only 12, which is why ParseInterval turns the comma into a point first. The fixed
  // format reads no exponent: "1e3" gives 1. A number out of range gives 0, as text without digits
  // does.
  if (std::from_chars(first, last, value, std::chars_format::fixed).ec != std::errc()) return 0;
  return negative ? -value : value;
}

// Works on its own copy, so the caller's text keeps its comma. Later commas stay and end the
// number in CDecimal.
std::string FirstCommaToPoint(std::string text) {
  const size_t comma = text.find(',');
  if (comma != std::string::npos) text[comma] = '.';
  return text;
}

}  // namespace

bool DataCheck::ParseInterval(const std::string& mask, const std::string& text, std::string& low, std::string& high,
                              int& kind) const {
  // Callers pass the same strings again for a second text, so the upper bound of an earlier
  // interval must not survive into a single value.
  high.clear();
  // The dash is looked for before the mask, so the mask only tells a number from a text when there
  // is no dash. "0,5-1,2" gives low "0.5", high "1.2" and kind 1.
  const size_t dash = text.find('-');
  if (dash == std::string::npos) {
    if (mask.find('c') != std::string::npos || mask.find('L') != std::string::npos) {
      kind = 2;
      low = text;
    } else {
      kind = 0;
      low = FirstCommaToPoint(text);
    }
    return true;
  }
  kind = 1;
  low = FirstCommaToPoint(text.substr(0, dash));
  high = FirstCommaToPoint(text.substr(dash + 1));
  // The bounds are compared as numbers, since "9-10" would fail as text. Equal bounds pass and
  // "2,5-1" fails, with low and high filled in either case.
  return CDecimal(low) <= CDecimal(high);
}

// Only the verdict of ParseInterval counts here; the bounds it splits out are dropped. With
// "0,5-1,2" and "3-2" the first passes and the second gives 2.
int DataCheck::CheckIntervalPair(const std::string& first, const std::string& second, const TMeresItem& item) const {
  if (!item.required) return 0;
  std::string low, high;
  int kind = 0;
  if (!ParseInterval(item.factoryMask, first, low, high, kind)) return 1;
  if (!ParseInterval(item.factoryMask, second, low, high, kind)) return 2;
  return 0;
}

int DataCheck::CheckMeasuredAndGasValue(const std::string& factory, const std::string& limit,
                                        const std::string& measured, const std::string& gas, TMeresItem item, int type,
                                        int relation, bool gasNotAbove, bool noLowerGas) const {
  if (!item.required) return 0;
  // The placeholder "---" must be caught before ParseInterval, which would split it at its first
  // dash into an interval from 0 to 0; a measured 5 would then give 7 instead of falling back to
  // the other limit.
  if (factory.empty() || factory == "---") {
    if (limit.empty() || limit == "---") return kNoLimit;
    return CheckMeasuredValue(limit, measured, gas, item, type, relation, gasNotAbove, noLowerGas);
  }
  return CheckMeasuredValue(factory, measured, gas, item, type, relation, gasNotAbove, noLowerGas);
}

int DataCheck::CheckMeasuredValue(const std::string& limitText, const std::string& measured, const std::string& gas,
                                  TMeresItem item, int type, int relation, bool gasNotAbove, bool noLowerGas) const {
  if (!item.required) return 0;
  std::string low, high, m, unused, g;
  int kind = 0, mKind = 0, gKind = 0;
  // The first failure decides the code, so the limit is read before the values. The gas text is
  // read even for type 0, where it is not compared afterwards.
  if (!ParseInterval(item.factoryMask, limitText, low, high, kind)) return 1;
  if (!ParseInterval(item.valueMask, measured, m, unused, mKind)) return 3;
  if (!ParseInterval(item.valueMask, gas, g, unused, gKind)) return 4;
  const double L = CDecimal(low), H = CDecimal(high), M = CDecimal(m), G = CDecimal(g);
  const bool value = type == 0 || type == 2, onGas = type == 1 || type == 2;
  // An interval brings its own direction, so relation is not consulted. Both bounds are inclusive:
  // for "0,5-1,2" a measured 1,2 passes and 1,3 gives 7.
  if (kind == 1) {
    if (value && L > M) return 6;
    if (value && H < M) return 7;
    if (onGas && !noLowerGas && L > G) return 8;
    if (onGas && H < G) return 9;
    if (type == 2 && gasNotAbove && G > M) return 10;
    return 0;
  }
  // Texts have no order, so only relation 1 checks anything. The raw texts are compared, which
  // makes "A" and "A " differ.
  if (kind == 2) {
    if (relation != 1) return 0;
    if (value && limitText != measured) return 15;
    if (onGas && limitText != gas) return 12;
    return 0;
  }
  if (value) {
    if (relation == 0 && L > M) return 14;
    if (relation == 2 && L < M) return 13;
    // Both sides come from the same decimal reading, so "2,5" and "2.50" are the same double and
    // count as equal.
    if (relation == 1 && L != M) return 15;
  }
  if (onGas) {
    if (relation == 0 && L > G) return 11;
    if (relation == 2 && L < G) return 10;
    if (relation == 1 && L != G) return 12;
  }
  // Reached only when the limit itself is met: with a minimum of 1, a measured 2 and a gas value
  // of 3, both pass the limit and this gives 10.
  if (type == 2 && gasNotAbove && G > M) return 10;
  return 0;
}

const char* DataCheck::Message(int code) {
  // The position in the table is the code, so a new message belongs at the end; one put in between
  // would shift the codes the checks return, kNoLimit among them.
  static const char* const kMessages[] = {
      "",
      "A gyári intervallum rosszul van megadva! ( %s )",
      "A felügyeleti intervallum rosszul van megadva! ( %s )",
      "Hibás a mért érték! ( %s )",
      "Hibás a gáz mért érték! ( %s )",
      "Hibás ellenőrzés típus! ( %s )",
      "A mért érték kisebb, mint a megadott határérték! ( %s )",
      "A mért érték nagyobb, mint a megadott határérték! ( %s )",
      "A mért gáz érték kisebb, mint a megadott határérték! ( %s )",
      "A mért gáz érték nagyobb, mint a megadott határérték! ( %s )",
      "Túl nagy a gáz érték! ( %s )",
      "Túl kicsi a gáz érték! ( %s )",
      "A gáz érték nem azonos a megadott határértékkel! ( %s )",
      "Túl nagy a mért érték! ( %s )",
      "Túl kicsi a mért érték! ( %s )",
      "A mért érték nem azonos a megadott határértékkel! ( %s )",
      "Hibás mező! ( %s )",
      "Nincs megadva határérték! ( %s )",
  };
  return code >= 0 && code < static_cast<int>(sizeof kMessages / sizeof kMessages[0]) ? kMessages[code] : "";
}
