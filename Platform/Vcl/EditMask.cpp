// The VCL edit-mask engine over system bytes.
#include "Vcl/EditMask.h"

#include <algorithm>

#include "Vcl/Text.h"

namespace vcl {

namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Any character not listed here, and not one of the directives the constructor tests first, ends
// up as a literal of the edit text.
bool IsMaskLetter(char ch) {
  switch (ch) {
    case 'L':
    case 'l':
    case 'A':
    case 'a':
    case 'C':
    case 'c':
    case '0':
    case '9':
    case '#': return true;
    default: return false;
  }
}

// "#" counts as a digit place although it also takes a sign, so code that pads or rewrites a part
// still checks the typed character with IsDigit.
bool IsDigitLetter(char ch) { return ch == '0' || ch == '9' || ch == '#'; }

bool IsRequiredLetter(char ch) { return ch == 'L' || ch == 'A' || ch == 'C' || ch == '0'; }

}  // namespace

// Parses the mask once into slots, one per character of the edit text. Every position used by the
// other methods is an index into these slots, so directives and backslashes must never produce
// one.
EditMask::EditMask(std::string_view mask) : mask_(mask) {
  const size_t len = mask_.size();
  // Field separators count only among the last four characters: "mask;1;_".
  std::vector<size_t> seps;
  if (len >= 4) {
    for (size_t i = len - 4; i < len; ++i) {
      // A backslash escapes the separator unless that backslash is itself escaped, so "\;" is a
      // literal semicolon while "\\;" is a literal backslash followed by a separator.
      const bool escaped = i > 0 && mask_[i - 1] == '\\' && !(i > 1 && mask_[i - 2] == '\\');
      if (mask_[i] == ';' && !escaped) seps.push_back(i);
    }
  }
  size_t bodyEnd = len;
  if (!seps.empty()) {
    bodyEnd = seps.front();
    // Only '0' turns the saving of literals off; any other character after the first separator
    // keeps it on.
    if (seps.front() + 1 < len) saveLiterals_ = mask_[seps.front() + 1] != '0';
    // The blank character is taken only when exactly one character follows the last of at least
    // two separators: "00;0; " has them at 2 and 4 of 6 characters, so the blank becomes a space.
    if (seps.size() >= 2 && seps.back() == len - 2) blank_ = mask_[len - 1];
  }

  // The case in force is copied into each slot as it is made, so a directive acts on the positions
  // after it until the next one.
  Case letterCase = Case::None;
  for (size_t i = 0; i < bodyEnd; ++i) {
    const char ch = mask_[i];
    // The escaped character becomes a literal even if it is a mask letter or a directive: "\0"
    // shows a fixed 0. A backslash that ends the body adds nothing.
    if (ch == '\\') {
      if (i + 1 < bodyEnd) {
        ++i;
        slots_.push_back({true, mask_[i], false, letterCase});
      }
      continue;
    }
    // Wherever it stands, this directive applies to the whole mask and takes no position.
    if (ch == '!') {
      reverse_ = true;
      continue;
    }
    if (ch == '<') {
      letterCase = Case::Lower;
      continue;
    }
    if (ch == '>') {
      // "<>" switches case conversion off.
      letterCase = (i > 0 && mask_[i - 1] == '<') ? Case::None : Case::Upper;
      continue;
    }
    if (IsMaskLetter(ch)) {
      slots_.push_back({false, ch, IsRequiredLetter(ch), letterCase});
    } else {
      slots_.push_back({true, ch, false, letterCase});
    }
  }
}

std::optional<char> EditMask::Accept(size_t pos, char ch) const {
  // Literals, positions past the end and the NUL byte are refused here, so callers may pass any
  // position without checking it first.
  if (pos >= slots_.size() || slots_[pos].literal || ch == '\0') return std::nullopt;
  const Slot& slot = slots_[pos];
  bool ok = false;
  switch (slot.ch) {
    case 'L':
    case 'l': ok = IsLetter(ch); break;
    case 'A':
    case 'a': ok = IsLetter(ch) || IsDigit(ch); break;
    case 'C':
    case 'c': ok = true; break;
    case '0':
    case '9': ok = IsDigit(ch); break;
    case '#': ok = IsDigit(ch) || ch == '+' || ch == '-'; break;
    default: break;
  }
  if (!ok) return std::nullopt;
  // Case is applied after the character was accepted, so the stored byte can differ from the typed
  // one: "a" under ">L" is stored as "A".
  if (slot.letterCase == Case::Upper) return UpperChar(ch);
  if (slot.letterCase == Case::Lower) return LowerChar(ch);
  return ch;
}

std::string EditMask::EmptyEditText() const {
  std::string text;
  text.reserve(slots_.size());
  for (const Slot& s : slots_) text.push_back(s.literal ? s.ch : blank_);
  return text;
}

// The value is laid in without asking Accept: characters that do not match the mask letters are
// shown as they are, and no case is applied. Only typing and ReadLetters go through Accept.
std::string EditMask::EditTextFromValue(std::string_view value) const {
  std::string text = EmptyEditText();
  const auto put = [&](size_t pos, char ch) { text[pos] = ch == ' ' ? blank_ : ch; };
  // Lays a piece into the input positions [from, to), left-aligned or from the right.
  const auto place = [&](size_t from, size_t to, std::string_view piece) {
    const size_t n = to - from;
    // A piece longer than its run is cut, not carried into the next one: "12345" in three
    // positions keeps "123", or "345" with "!".
    if (piece.size() > n) piece = reverse_ ? piece.substr(piece.size() - n) : piece.substr(0, n);
    const size_t offset = reverse_ ? n - piece.size() : 0;
    for (size_t k = 0; k < piece.size(); ++k) put(from + offset + k, piece[k]);
  };

  if (!saveLiterals_) {
    std::vector<size_t> inputs;
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (!slots_[i].literal) inputs.push_back(i);
    }
    std::string_view v = value;
    if (v.size() > inputs.size()) v = reverse_ ? v.substr(v.size() - inputs.size()) : v.substr(0, inputs.size());
    const size_t offset = reverse_ ? inputs.size() - v.size() : 0;
    for (size_t k = 0; k < v.size(); ++k) put(inputs[offset + k], v[k]);
    return text;
  }

  size_t j = 0;  // read position in the value
  size_t i = 0;
  // Each turn takes one input run and the literal that ends it. Under "0000.00.00" the value
  // "2024.01.15" gives "2024", then "01", and the last run takes the rest, "15".
  while (i < slots_.size()) {
    const size_t runStart = i;
    while (i < slots_.size() && !slots_[i].literal) ++i;
    if (i == slots_.size()) {
      place(runStart, i, j < value.size() ? value.substr(j) : std::string_view());
      j = value.size();
      break;
    }
    const char literal = slots_[i].ch;
    if (runStart == i) {
      // Literals in a row: the value must have them in place.
      if (j < value.size() && value[j] == literal) ++j;
    } else {
      const size_t k = value.find(literal, j);
      // When the literal is missing, the whole rest of the value belongs to this run and the later
      // runs stay blank: "2024" alone fills the year and leaves "2024.__.__".
      if (k == std::string_view::npos) {
        place(runStart, i, j < value.size() ? value.substr(j) : std::string_view());
        j = value.size();
      } else {
        place(runStart, i, value.substr(j, k - j));
        j = k + 1;
      }
    }
    ++i;
  }
  return text;
}

std::string EditMask::ValueFromEditText(std::string_view editText) const {
  std::string value;
  for (size_t i = 0; i < slots_.size(); ++i) {
    // An edit text shorter than the mask reads as if its missing positions were blank.
    if (!slots_[i].literal) value.push_back(i < editText.size() ? editText[i] : blank_);
  }
  if (reverse_) {
    const size_t first = value.find_first_not_of(blank_);
    value.erase(0, first == std::string::npos ? value.size() : first);
  } else {
    // Trimming must come before the blank characters turn into spaces. It drops only unfilled
    // positions, so with "_" as blank a space typed at the end into a "C" position is kept.
    const size_t last = value.find_last_not_of(blank_);
    value.erase(last == std::string::npos ? 0 : last + 1);
  }
  std::replace(value.begin(), value.end(), blank_, ' ');
  if (!saveLiterals_) return value;

  std::string laid;
  size_t inputs = 0;
  for (const Slot& s : slots_) inputs += s.literal ? 0 : 1;
  // The value has at most one character per input position, so this cannot go below zero. Under
  // "!000.00" the edit text "__1.23" trims to "123", the offset is 2, and the result is "  1.23".
  const size_t offset = reverse_ ? inputs - value.size() : 0;
  size_t n = 0;
  for (const Slot& s : slots_) {
    if (s.literal) {
      laid.push_back(s.ch);
      continue;
    }
    // The test against the offset must come first, because n - offset is unsigned and would wrap
    // for the leading positions.
    laid.push_back(n >= offset && n - offset < value.size() ? value[n - offset] : ' ');
    ++n;
  }
  // With saved literals even an empty field returns the literals and spaces, not an empty string.
  return laid;
}

bool EditMask::Validate(std::string_view editText, size_t& pos) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].required) continue;
    const char ch = i < editText.size() ? editText[i] : blank_;
    // The blank character is unfilled under every required letter. A space passes for "C" only
    // when the mask's blank character is something else.
    if (ch == blank_ || (ch == ' ' && slots_[i].ch != 'C')) {
      pos = i;
      return false;
    }
  }
  return true;
}

size_t EditMask::NextInput(size_t pos) const {
  while (pos < slots_.size() && slots_[pos].literal) ++pos;
  // The result can be Length(), which is no valid index; callers compare it with the size before
  // they use it.
  return std::min(pos, slots_.size());
}

std::optional<size_t> EditMask::PrevInput(size_t pos) const {
  pos = std::min(pos, slots_.size());
  while (pos > 0) {
    --pos;
    if (!slots_[pos].literal) return pos;
  }
  return std::nullopt;
}

void EditMask::BlankRange(std::string& editText, size_t from, size_t count) const {
  // Positions are overwritten and never removed, so the edit text keeps its length and its
  // literals stay in place.
  for (size_t i = from; i < from + count && i < slots_.size() && i < editText.size(); ++i) {
    if (!slots_[i].literal) editText[i] = blank_;
  }
}

EditMask::Typed EditMask::Type(std::string& editText, size_t& cursor, size_t selStart, size_t selLength,
                               char ch) const {
  // The code below indexes the edit text by slot, so a text of another length is first laid out
  // again under the mask.
  if (editText.size() != slots_.size()) editText = EditTextFromValue(ValueFromEditText(editText));
  const size_t from = selLength > 0 ? selStart : cursor;
  const size_t pos = NextInput(from);
  if (pos < slots_.size()) {
    // Acceptance is tested before the selection is blanked, so a refused character does not wipe
    // what was selected.
    if (const auto stored = Accept(pos, ch)) {
      BlankRange(editText, selStart, selLength);
      editText[pos] = *stored;
      // A digit typed where a part of two digits begins (a month, a day) is a new part: the old
      // second digit goes, so that "1" over "12" is not read as 12.
      if (IsDigit(ch) && TwoDigitPartAt(pos)) editText[pos + 1] = blank_;
      // Literals are skipped at once: the fourth digit of "0000.00.00" goes to position 3 and the
      // cursor lands on 5, behind the point. After the last input the cursor is Length().
      cursor = NextInput(pos + 1);
      return Typed::Stored;
    }
  }
  // The part the cursor is in: from the input after the literals before it to the next literal.
  size_t start = pos;
  while (start > 0 && !slots_[start - 1].literal) --start;
  size_t end = pos;
  while (end < slots_.size() && !slots_[end].literal) ++end;
  const bool partStart = pos == start;
  // Right behind a full part, the literal that ends it is the one the clerk types there.
  if (partStart && pos > 0 && selLength == 0) {
    // After "2024" the cursor already stands behind the point. A point typed now is swallowed
    // here; otherwise the branch below would take it as the end of the month, blank that part and
    // jump to the day.
    size_t before = pos;
    while (before > 0 && slots_[before - 1].literal) --before;
    bool literalThere = false;
    for (size_t k = before; k < pos; ++k) literalThere = literalThere || slots_[k].ch == ch;
    size_t prevStart = before;
    while (prevStart > 0 && !slots_[prevStart - 1].literal) --prevStart;
    // Literals at the very front of the mask have no part before them, so they do not count as
    // standing behind a full one.
    bool full = before > prevStart;
    for (size_t k = prevStart; k < before; ++k) full = full && editText[k] != blank_;
    if (literalThere && full) return Typed::Moved;
  }
  // The literal that ends the part being typed completes it.
  if (end < slots_.size() && slots_[end].ch == ch && end > start) {
    BlankRange(editText, selStart, selLength);
    // Under "0000.00.00", "1" typed as month leaves the cursor at 6 with the part starting at 5,
    // so one character counts as typed. The point then makes "01" and moves the cursor to 8.
    const size_t typed = pos - start;
    // Only parts of two digits get a leading zero. "24" and a point in a four-digit part leaves
    // "24__" and moves on, and it is left to Validate to report the gap where the positions are
    // required.
    const bool digits = end - start == 2 && IsDigitLetter(slots_[start].ch) && IsDigitLetter(slots_[start + 1].ch);
    BlankRange(editText, pos, end - pos);
    if (digits && typed == 1 && IsDigit(editText[start]) && Accept(start, '0')) {
      editText[start + 1] = editText[start];
      editText[start] = '0';
    }
    cursor = NextInput(end + 1);
    return Typed::Moved;
  }
  // A mask with digit places only has no such leniency: there a space or a hyphen no place accepts
  // is refused.
  const bool code =
      std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.literal && !IsDigitLetter(s.ch); });
  if (code && (ch == ' ' || ch == '-')) return Typed::Ignored;
  return Typed::Refused;
}

bool EditMask::TwoDigitPartAt(size_t pos) const {
  // The literal in front is part of the test, so a two-digit part that opens the mask does not
  // qualify. In "0000.00.00" positions 5 and 8 do.
  return pos > 0 && pos + 1 < slots_.size() && slots_[pos - 1].literal && !slots_[pos].literal &&
         IsDigitLetter(slots_[pos].ch) && !slots_[pos + 1].literal && IsDigitLetter(slots_[pos + 1].ch) &&
         (pos + 2 == slots_.size() || slots_[pos + 2].literal);
}

std::string EditMask::Form() const {
  std::string form;
  for (const Slot& s : slots_) {
    if (s.literal)
      form += s.ch;
    else if (IsDigitLetter(s.ch))
      form += '0';
    else if (s.ch == 'L' || s.ch == 'l')
      form += 'A';
    else
      form += 'X';
  }
  return form;
}

void EditMask::Backspace(std::string& editText, size_t& cursor, size_t selStart, size_t selLength) const {
  if (selLength > 0) {
    BlankRange(editText, selStart, selLength);
    cursor = selStart;
    return;
  }
  // Nothing shifts left; the position is blanked and the cursor moves onto it. From 5 in
  // "2024.01.15" it steps over the point, blanks the 4 and stops at 3. With no input before the
  // cursor nothing changes.
  if (const auto prev = PrevInput(cursor)) {
    if (*prev < editText.size()) editText[*prev] = blank_;
    cursor = *prev;
  }
}

void EditMask::Delete(std::string& editText, size_t& cursor, size_t selStart, size_t selLength) const {
  if (selLength > 0) {
    BlankRange(editText, selStart, selLength);
    cursor = selStart;
    return;
  }
  // The cursor stays where it is and no later character moves up, so pressing the key again at the
  // same place changes nothing more.
  const size_t pos = NextInput(cursor);
  if (pos < editText.size()) editText[pos] = blank_;
}

namespace {

// One number of a number mask: digit positions before and after its decimal comma.
struct NumberField {
  size_t whole = 0;
  size_t decimals = 0;
  bool comma = false;
  bool sign = false;  // "#" first: a sign may lead
};

// Works on the mask's text rather than the slots, because any character beyond digit letters, "!",
// one comma per number and one dash makes it no number mask; case directives and escapes do so
// too.
bool NumberFields(const std::string& mask, std::vector<NumberField>& fields, std::string& form) {
  fields.assign(1, NumberField{});
  form.clear();
  size_t end = mask.find(';');
  if (end == std::string::npos) end = mask.size();
  bool anyDigit = false;
  for (size_t i = 0; i < end; ++i) {
    const char ch = mask[i];
    NumberField& f = fields.back();
    if (ch == '!') continue;  // where the blanks go says nothing about the number
    if (ch == '0' || ch == '9' || ch == '#') {
      // Only a "#" that is the number's first place allows a sign; a later one is a plain digit
      // place.
      if (ch == '#' && f.whole == 0 && !f.comma) f.sign = true;
      (f.comma ? f.decimals : f.whole) += 1;
      anyDigit = true;
      form += '0';
    } else if (ch == ',') {
      if (f.comma || f.whole == 0) return false;
      f.comma = true;
      form += ',';
    } else if (ch == '-') {
      // A dash needs a finished number before it: not at the start, not right after a comma, and
      // not a second time.
      if (fields.size() == 2 || (f.whole == 0 && f.decimals == 0) || (f.comma && f.decimals == 0)) return false;
      // Growing the vector can move its elements, so f must not be used after this; the next turn
      // fetches it again.
      fields.emplace_back();
      form += '-';
    } else {
      return false;
    }
  }
  const NumberField& last = fields.back();
  // The last number gets the check that the dash gave the first, so "0-" and "0," are no number
  // masks.
  return anyDigit && (last.whole > 0 || last.decimals > 0) && !(last.comma && last.decimals == 0);
}

// One typed number into its field's form; false when it does not fit.
bool ReadField(std::string_view typed, const NumberField& f, bool asTyped, std::string& out) {
  std::string sign;
  if (!typed.empty() && (typed[0] == '-' || typed[0] == '+')) {
    if (!f.sign) return false;
    // A leading plus is accepted but not written to the result.
    if (typed[0] == '-') sign = "-";
    typed.remove_prefix(1);
  }
  const size_t mark = typed.find(',');
  std::string_view whole = typed.substr(0, mark);
  std::string_view decimals = mark == std::string_view::npos ? std::string_view() : typed.substr(mark + 1);
  // A sign or a comma alone is no number. A second comma stays in the decimals and fails the digit
  // test below.
  if (whole.empty() && decimals.empty()) return false;
  for (std::string_view part : {whole, decimals})
    for (char ch : part)
      if (!IsDigit(ch)) return false;
  while (whole.size() > 1 && whole[0] == '0') whole.remove_prefix(1);
  // ",5" is read as "0,5".
  if (whole.empty()) whole = "0";
  // Zeros at the end of the decimals change nothing; digits beyond the mask's would.
  while (decimals.size() > f.decimals && decimals.back() == '0') decimals.remove_suffix(1);
  // Leading zeros and spare trailing ones are gone by now, so "007" fits one place, while "12"
  // under "0" is refused rather than cut.
  if (whole.size() > f.whole || decimals.size() > f.decimals) return false;
  out = sign + std::string(whole);
  if (asTyped) {
    if (!decimals.empty()) out += ',' + std::string(decimals);
  } else if (f.comma) {
    // The size check above keeps this difference from going below zero. Under "0,00" both "1" and
    // "1," become "1,00".
    out += ',' + std::string(decimals) + std::string(f.decimals - decimals.size(), '0');
  }
  return true;
}

}  // namespace

bool EditMask::IsNumberMask() const {
  std::vector<NumberField> fields;
  std::string form;
  return NumberFields(mask_, fields, form);
}

NumberRead EditMask::ReadNumber(std::string_view typed, NumberReading how) const {
  NumberRead result;
  std::vector<NumberField> fields;
  std::string form;
  if (!NumberFields(mask_, fields, form)) return result;
  // Blanks, and the blank characters an edit under the mask left, say nothing.
  std::string text;
  // Since points become commas, a point used to group thousands gives a second comma: "1.234,5" is
  // refused.
  for (char ch : typed)
    if (ch != ' ' && ch != '\t' && ch != blank_) text += ch == '.' ? ',' : ch;
  result.outcome = NumberRead::Read;
  // This must precede the search for a dash, which would split "---" into two bare signs and
  // refuse it.
  if (text.empty() || text == "---") {
    result.text = text;
    return result;
  }
  // The range's dash is the first one after the first character (which may be a sign).
  const size_t dash = text.find('-', 1);
  std::vector<std::string_view> parts;
  // The parts are views into text, so text must not change until they have been read.
  const std::string_view all(text);
  if (dash == std::string::npos) {
    parts.push_back(all);
  } else {
    parts.push_back(all.substr(0, dash));
    parts.push_back(all.substr(dash + 1));
  }
  // A limit's range under a mask of one number reads each half as that number.
  if (how.limits && fields.size() == 1 && parts.size() == 2) fields.push_back(fields.front());
  // Fewer parts than fields is fine: a range mask also takes a single number.
  bool ok = parts.size() <= fields.size();
  std::string read;
  for (size_t i = 0; ok && i < parts.size(); ++i) {
    std::string one;
    ok = ReadField(parts[i], fields[i], how.decimalsAsTyped, one);
    read += (i > 0 ? "-" : "") + one;
  }
  if (!ok) {
    result.outcome = NumberRead::Refused;
    result.hint =
        "Nem olvasható érték: " + text + ". A cella formája: " + form + (fields.size() == 2 ? " vagy egy szám." : ".");
    return result;
  }
  result.text = read;
  return result;
}

bool EditMask::IsLetterMask() const {
  bool any = false;
  for (const Slot& s : slots_) {
    if (s.literal) return false;
    if (s.ch != 'L' && s.ch != 'l') return false;
    any = true;
  }
  // An empty mask has no letter position and is therefore no letter mask.
  return any;
}

NumberRead EditMask::ReadLetters(std::string_view typed) const {
  NumberRead result;
  if (!IsLetterMask()) return result;
  size_t required = 0;
  for (const Slot& s : slots_) required += s.required ? 1 : 0;
  std::string text;
  for (char ch : typed)
    if (ch != ' ' && ch != '\t' && ch != blank_) text += ch;
  result.outcome = NumberRead::Read;
  if (text.empty() || text == "---") {
    result.text = text;
    return result;
  }
  // Under "Ll" one letter is required and two fit, so one or two pass.
  bool ok = text.size() <= slots_.size() && text.size() >= required;
  std::string read;
  for (size_t i = 0; ok && i < text.size(); ++i) {
    const std::optional<char> stored = Accept(i, text[i]);
    if (stored)
      read += *stored;
    else
      ok = false;
  }
  if (!ok) {
    // The form in words: how many letters the cell takes.
    std::string form = slots_.size() == 1 ? "egy betű" : std::to_string(slots_.size()) + " betű";
    // The hint says "at most" only when some positions are optional; otherwise the count is exact.
    if (required < slots_.size()) form = "legfeljebb " + form;
    result.outcome = NumberRead::Refused;
    result.hint = "Nem olvasható érték: " + text + ". A cella formája: " + form + ".";
    return result;
  }
  result.text = read;
  return result;
}

}  // namespace vcl
