// Hungarian number words: the digit text is walked from the right in groups of three, each
// digit getting its word and the place word ("száz", "ezer", "millió" ...) of its position.
#include "QelUtils/NumAsText.h"

#include "QelUtils/QelExcept.h"
#include "QelUtils/QelUtils.h"

namespace qelutils {

// Turns numbers into Hungarian words by bringing each kind of value to text and passing it to the
// string form of ToText, which drops thousands characters and cuts at the decimal character. The
// integer digits then go to ToTextInt, which builds the words from the two tables filled here. The
// locale only decides which characters separate thousands and decimals, not the words.
NumAsText::NumAsText() : locale_(std::locale::classic()) {
  // The keys "11" and "21" are not numbers but the forms of ten and twenty used before a unit
  // other than zero: 20 is "húsz", 21 is "huszon" with "egy".
  words_ = {{"-", "minus"},     {"0", "nulla"},     {"1", "egy"},    {"2", "kettő"},   {"3", "három"},
            {"4", "négy"},      {"5", "öt"},        {"6", "hat"},    {"7", "hét"},     {"8", "nyolc"},
            {"9", "kilenc"},    {"10", "tíz"},      {"11", "tizen"}, {"20", "húsz"},   {"21", "huszon"},
            {"30", "harminc"},  {"40", "negyven"},  {"50", "ötven"}, {"60", "hatvan"}, {"70", "hetven"},
            {"80", "nyolcvan"}, {"90", "kilencven"}};
  // The keys are digit positions counted from the right, 1 being the units. Tens have no entry
  // because their words already stand in words_.
  places_ = {{3, "száz"},      {4, "ezer"},     {6, "száz"},    {7, "millió"}, {9, "száz"},
             {10, "milliárd"}, {12, "száz"},    {13, "billió"}, {15, "száz"},  {16, "billiárd"},
             {18, "száz"},     {19, "trillió"}, {21, "száz"}};
  // Equals the highest position in places_; a greater limit needs more place words.
  maxLength_ = 21;
}

NumAsText::~NumAsText() = default;

bool NumAsText::SetLocale(const char* name) {
  // An unknown name throws before the assignment, so the old locale stays in use.
  locale_ = std::locale(name ? name : "");
  return true;
}

std::string NumAsText::ToText(short value, bool integerOnly) {
  return ToText(ToStr(static_cast<int>(value)), integerOnly);
}
std::string NumAsText::ToText(unsigned short value, bool integerOnly) {
  return ToText(ToStr(static_cast<unsigned int>(value)), integerOnly);
}
std::string NumAsText::ToText(int value, bool integerOnly) { return ToText(ToStr(value), integerOnly); }
std::string NumAsText::ToText(unsigned int value, bool integerOnly) { return ToText(ToStr(value), integerOnly); }
std::string NumAsText::ToText(long value, bool integerOnly) { return ToText(ToStr(value), integerOnly); }
std::string NumAsText::ToText(unsigned long value, bool integerOnly) { return ToText(ToStr(value), integerOnly); }
std::string NumAsText::ToText(double value, bool integerOnly) {
  return ToText(static_cast<const std::string&>(plvString(value, -1)), integerOnly);
}

std::string NumAsText::ToText(const std::string& text, bool integerOnly) {
  const QelNumInfo& style = QelDigitInfo(&locale_).alternative;
  // Dropped before the length is checked, so separators do not count towards the limit.
  const std::string clean = style.thousandsChar != '\0' ? Replace(text, std::string(1, style.thousandsChar), "") : text;
  const size_t p = clean.find(style.decimalChar);
  if (p == std::string::npos) return ToTextInt(clean);

  // Mend: the integer part is written whatever its length (the original took it only from two
  // characters on, so "5.75" gave the empty text).
  const std::string intWords = ToTextInt(clean.substr(0, p));
  std::string fractWords;
  // A decimal character at the end is no fraction: "5." gives "öt" even with integerOnly clear.
  if (!integerOnly && p + 1 < clean.size()) fractWords = ToTextFract(clean.substr(p + 1));

  if (fractWords.empty()) return intWords;
  if (intWords.empty()) return fractWords;
  return intWords + " egész " + fractWords;
}

std::string NumAsText::ToTextInt(const std::string& digits) {
  if (digits.empty() || digits.size() > static_cast<size_t>(maxLength_)) return {};
  // The sign is cut off and its word put directly before the rest, so "-5" gives "minusöt".
  if (digits[0] == '-') return words_.GetValue("-") + ToTextInt(digits.substr(1));

  const size_t len = digits.size();
  std::string written;
  std::string pending;
  bool lastZero = false;
  for (size_t i = 1; i <= len; ++i) {
    const char c = digits[len - i];
    if (i % 3 == 1) pending.clear();
    // Place words wait in `pending` until a digit other than zero needs them. In 10000 the zero at
    // position 4 leaves "ezer" waiting, and the 1 at position 5 takes it: "tízezer". A group of
    // zeros writes none.
    if (auto place = places_.find(static_cast<short>(i)); place != places_.end()) pending = place->second + pending;

    if (c == '0') {
      if (len == 1) return words_.GetValue("0");
      lastZero = true;
    } else {
      // 1000 to 2999 are written as one word.
      if (i == 4 && len == 4 && (c == '1' || c == '2')) written.erase(0, written.find_first_not_of('-'));
      written = pending + written;
      pending.clear();
      std::string key(1, c);
      // lastZero tells about the digit to the right, here the unit of the same group.
      if (i % 3 == 2) key = (!lastZero && (c == '1' || c == '2')) ? key + "1" : key + "0";
      if (auto word = words_.find(key); word != words_.end()) written = word->second + written;
      lastZero = false;
    }
    // Each full group gets a hyphen in front, even an empty one; extra hyphens are removed after
    // the loop.
    if (i % 3 == 0) written = "-" + written;
  }

  const size_t first = written.find_first_not_of('-');
  // Only zeros were given, as in "000", so there are no words.
  if (first == std::string::npos) return {};
  written = written.substr(first, written.find_last_not_of('-') - first + 1);
  std::string out;
  for (char ch : written)
    if (ch != '-' || out.empty() || out.back() != '-') out += ch;
  return out;
}

std::string NumAsText::ToTextFract(const std::string&) {
  throw QelExceptBase(5, QelErrPos("GenModules/QelUtils/NumAsText", "NumAsText::ToTextFract", __LINE__));
}

}  // namespace qelutils
