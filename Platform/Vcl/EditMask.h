// The VCL's edit masks, which differ from Qt's input masks: "mask;save;blank" with the mask
// letters L l A a C c 0 9 # (upper case required, lower case optional), the directives ! > < \,
// ":" "/" and every other character as a literal. The engine works on system (Windows-1250)
// bytes and knows the three texts of a masked edit: the edit text shown (literals and blank
// characters), the value (Text) and what typing does to the edit text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// How typed numbers are read: `decimalsAsTyped` keeps as many decimals as were typed ("1,5"
// under "9,99" stays "1,5"); `limits` takes a min-max range also under a mask of one number,
// each half read as that number (a limit may be an interval whatever its mask).
struct NumberReading {
  bool decimalsAsTyped = false;
  bool limits = false;
};

// What a number mask made of typed text: not a number mask, read into the mask's form, or refused
// with a hint for the clerk.
struct NumberRead {
  enum Outcome { NotNumber, Read, Refused };
  Outcome outcome = NotNumber;
  std::string text;
  std::string hint;
};

class EditMask {
public:
  EditMask() = default;
  explicit EditMask(std::string_view mask);

  bool IsMasked() const { return !mask_.empty(); }
  const std::string& MaskText() const { return mask_; }
  // Number of characters of the edit text.
  size_t Length() const { return slots_.size(); }
  bool SaveLiterals() const { return saveLiterals_; }
  char Blank() const { return blank_; }
  // "!": the value's unfilled characters are leading instead of trailing.
  bool Reverse() const { return reverse_; }

  bool IsLiteral(size_t pos) const { return pos < slots_.size() && slots_[pos].literal; }
  bool IsRequired(size_t pos) const { return pos < slots_.size() && slots_[pos].required; }

  // The byte that typing `ch` at an input position stores (case directives applied); none when
  // the mask letter refuses it.
  std::optional<char> Accept(size_t pos, char ch) const;

  // The edit text of an empty value: literals and blank characters.
  std::string EmptyEditText() const;
  // Setting the value: with saved literals the value's literals split it into pieces that fill the
  // input runs between the mask's literals; otherwise the value fills the input positions in turn
  // (from the right with "!"). Blanks of the value become blank characters.
  std::string EditTextFromValue(std::string_view value) const;
  // Reading the value: unfilled positions at the end (at the start with "!") are dropped, the
  // others read as blanks; with saved literals the value is laid out with the literals again and
  // padded with blanks to the mask's full length.
  std::string ValueFromEditText(std::string_view editText) const;
  // Every required position filled (a blank counts as filled only for "C"); otherwise false with
  // `pos` at the first unfilled one.
  bool Validate(std::string_view editText, size_t& pos) const;

  // Input positions at or after / before `pos`; Length() or none when there is no such position.
  size_t NextInput(size_t pos) const;
  std::optional<size_t> PrevInput(size_t pos) const;

  // What typing one character did.
  enum class Typed {
    Stored,   // into the next input position
    Moved,    // a literal of the form: the part before it completed, the cursor behind it
    Ignored,  // a blank or hyphen in a code of letters and digits, read as printed
    Refused,  // no place of the form takes it (nor one left): the text is no value of the form
  };
  // Typing into an edit text: the selection [selStart, selStart + selLength) is blanked first, the
  // character goes to the next input position and the cursor moves past it and past the literals
  // that follow. A literal of the form typed where a part ends completes that part (a part of two
  // digits typed as one gets its leading zero, what was left of the old text in it goes) and moves
  // behind the literal; typed right behind a part that is full, it is the literal the clerk types
  // there and the cursor stays. The text is unchanged unless Stored or Moved.
  Typed Type(std::string& editText, size_t& cursor, size_t selStart, size_t selLength, char ch) const;
  // The form a clerk reads of the mask: digits as 0, letters as A, any other input place as X,
  // the literals as they are ("L-00-0000000" is "A-00-0000000").
  std::string Form() const;
  // Backspace and Delete: blank the selection, or the input position before / at the cursor.
  void Backspace(std::string& editText, size_t& cursor, size_t selStart, size_t selLength) const;
  void Delete(std::string& editText, size_t& cursor, size_t selStart, size_t selLength) const;

  // A mask of one number or a min-max range of two ("0,00-0,00"): digit letters, at most one
  // decimal comma per number and one dash between the numbers.
  bool IsNumberMask() const;
  // Typed text of a number mask read the way people write numbers: a comma or a point as the
  // decimal mark, blanks anywhere, fewer digits than the mask has; the result has the mask's
  // decimals ("0,1-0,3" under "0,00-0,00" is "0,10-0,30"). Text that does not fit (letters, too
  // many digits, decimals where the mask has none, a range where it wants one number) is refused,
  // never turned into another value. Empty text and "---" stand as they are.
  NumberRead ReadNumber(std::string_view typed, NumberReading how = {}) const;
  // A mask of letters alone (">L<", "LL"): letter positions, case directives, no other input.
  bool IsLetterMask() const;
  // Typed text of a letter mask: blanks dropped, the mask's case applied; what is not letters, or
  // more of them than the mask takes (or fewer than it requires), is refused with a hint that
  // says the cell's form ("egy betű"). Empty text and "---" stand as they are.
  NumberRead ReadLetters(std::string_view typed) const;

private:
  enum class Case { None, Upper, Lower };
  struct Slot {
    bool literal = false;
    char ch = 0;  // the literal, or the mask letter
    bool required = false;
    Case letterCase = Case::None;
  };

  void BlankRange(std::string& editText, size_t from, size_t count) const;
  // A part of exactly two digit places begins at `pos`, behind a literal.
  bool TwoDigitPartAt(size_t pos) const;

  std::string mask_;
  std::vector<Slot> slots_;
  bool saveLiterals_ = true;
  bool reverse_ = false;
  char blank_ = '_';
};

}  // namespace vcl
