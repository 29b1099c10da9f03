// The edit-mask engine: what typing each mask accepts and refuses, and the value it yields.
#include "Vcl/EditMask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs tables of masks and inputs through vcl::EditMask and compares the results. Three paths are
// covered: keys typed one at a time through Type, which changes the edit text and cursor it is
// given; a program's value laid out as edit text and read back; and a whole typed text handed to
// ReadNumber or ReadLetters. Edit text and value are kept apart throughout, because a place that
// shows the mask's blank character reads as a space in the value or is left out of it. The reading
// tests look at an outcome first and at the text only when something was read.
struct TypingCase {
  const char* name;
  const char* mask;
  const char* typed;     // typed one by one from an empty edit
  const char* editText;  // what the edit shows afterwards
  const char* value;     // Text
  bool valid;            // passes the check on leaving
  bool refused;          // a key the form cannot take was typed: the text is no value of it
};

// Types a whole string into an empty edit and returns the edit text. `refused` is reset here and
// then stays true once one key has been refused, so it speaks for the whole string and not for the
// last key.
std::string TypeAll(const vcl::EditMask& mask, const std::string& typed, bool& refused) {
  std::string edit = mask.EmptyEditText();
  size_t cursor = 0;
  refused = false;
  // Type stands to the left of || so that it runs even after a refusal. With the operands swapped,
  // "2a0b2c4" would stop at the "a" and leave "2___" instead of "2024". The cursor goes in twice,
  // as the position to move and as the start of an empty selection. One char is one key, so an
  // accented letter is a single byte such as \xE9.
  for (char c : typed) refused = mask.Type(edit, cursor, cursor, 0, c) == vcl::EditMask::Typed::Refused || refused;
  return edit;
}

// The last two columns are independent. "1 020" under "9999" ends as a complete "1020" that
// validates, yet a key was refused on the way, so validity alone does not show that the text is
// what was typed.
TEST(EditMask, TypingFollowsTheMaskLetters) {
  // Typed separators depend on where the cursor stands. In "2028.1.5" the first point is taken as
  // the one already behind the full year, the second turns the month into "01", and the single 5
  // leaves the day as "5_", which is invalid. In "30.12.2028" the point leaves the year at "30__",
  // 12 fills the month, 20 fills the day, and the remaining 2 and 8 are refused.
  const std::vector<TypingCase> cases = {
      {"required digits filled", "0000;1;_", "2024", "2024", "2024", true, false},
      {"letters refused by digits", "0000;1;_", "2a0b2c4", "2024", "2024", true, true},
      {"required digits left short", "0000;1;_", "20", "20__", "20  ", false, false},
      {"optional digits may stay empty", "99999;1;_", "12", "12___", "12   ", true, false},
      {"no digit at all in optional mask", "99999;1;_", "", "_____", "     ", true, false},
      {"zeros only are digits too", "99999;1;_", "0", "0____", "0    ", true, false},
      {"plate letters and digits", "aaaaaaa;1;_", "ABC-123", "ABC123_", "ABC123 ", true, false},
      {"a plate's blank as printed", "aaaaaaa;1;_", "ABC 123", "ABC123_", "ABC123 ", true, false},
      {"required letter refuses digits", "LL;1;_", "1a2b", "ab", "ab", true, true},
      {"accented letters are letters", "LLL;1;_", "\xC1rv", "\xC1rv", "\xC1rv", true, false},
      {"upper-case directive", ">LLL;1;_", "abc", "ABC", "ABC", true, false},
      {"upper then lower", ">L<lll;1;_", "hUNG", "Hung", "Hung", true, false},
      {"accented letter upper-cased", ">L;1;_", "\xE9", "\xC9", "\xC9", true, false},
      {"<> switches case off", "<>LL;1;_", "aB", "aB", "aB", true, false},
      {"any character", "CCC;1;_", "a1 ", "a1 ", "a1 ", true, false},
      {"sign position", "#99;1;_", "-12", "-12", "-12", true, false},
      {"sign refused by digit position", "999;1;_", "-12", "12_", "12 ", true, true},
      {"a blank in a number is refused", "9999;1;_", "1 020", "1020", "1020", true, true},
      {"a digit beyond the last place is refused", "9999;1;_", "10205", "1020", "1020", true, true},
      {"literals skipped while typing", "0000.00.00;1;_", "20240115", "2024.01.15", "2024.01.15", true, false},
      {"literals left out of the value", "!0000.00.00;0;_", "20240115", "2024.01.15", "20240115", true, false},
      {"the point behind a full year is the year's", "0000.00.00;1;_", "2028.12.30", "2028.12.30", "2028.12.30", true,
       false},
      {"a point completes a month of one digit", "0000.00.00;1;_", "2028.1.5", "2028.01.5_", "2028.01.5 ", false,
       false},
      {"a dash in a date of points is refused", "0000.00.00;1;_", "2028-12-30", "2028.12.30", "2028.12.30", true, true},
      {"a day-first date is refused", "0000.00.00;1;_", "30.12.2028", "30__.12.20", "30  .12.20", false, true},
      {"comma typed jumps to the literal", "0,00;1;_", ",5", "_,5_", " ,5 ", false, false},
      {"the comma typed behind a full whole part is its comma", "0,00;1;_", "1,5", "1,5_", "1,5 ", false, false},
      {"interval mask", "0,00-0,00;1;_", "150250", "1,50-2,50", "1,50-2,50", true, false},
      {"fixed letter before digits", "B-00-0000000;0;_", "123456789", "B-12-3456789", "123456789", true, false},
      {"dash typed moves to the next part", "0000-0000;1;_", "800-900", "800_-900_", "800 -900 ", false, false},
      {"literal only mask takes nothing", "---;1;_", "12", "---", "---", true, true},
      {"escaped mask letter is a literal", "\\L00;1;_", "12", "L12", "L12", true, false},
      {"time separators are literals", "00:00;1;_", "1230", "12:30", "12:30", true, false},
      {"blank character of the mask", "9999;1; ", "12", "12  ", "12  ", true, false},
      {"optional letter then digits", "l9999999999999;0;_", "D123", "D123__________", "D123", true, false},
      {"optional letter skipped by a digit is refused", "l999;0;_", "1", "____", "", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const vcl::EditMask mask(c.mask);
    bool refused = false;
    const std::string edit = TypeAll(mask, c.typed, refused);
    EXPECT_EQ(c.editText, edit);
    EXPECT_EQ(c.refused, refused);
    EXPECT_EQ(c.value, mask.ValueFromEditText(edit));
    // Validate needs somewhere to put a position, but only its answer is compared here; the
    // position has a test of its own below.
    size_t pos = 0;
    EXPECT_EQ(c.valid, mask.Validate(edit, pos));
  }
}

// `value` and `readBack` may differ, since laying out pads or cuts: under "999" the value "12345"
// comes back as "123", and under "99999" the value "12" comes back with three spaces behind it.
struct ValueCase {
  const char* name;
  const char* mask;
  const char* value;  // set by the program
  const char* editText;
  const char* readBack;  // Text afterwards
};

// A literal inside the value lines it up with the mask. In "1,5-2,5" under "0,00-0,00" the dash
// comes before the second decimal is filled, so that place stays blank and the text becomes
// "1,5_-2,5_". When the middle field is 0 the value has no literals, and the layout puts them in.
TEST(EditMask, ValuesSetByTheProgramAreLaidOut) {
  const std::vector<ValueCase> cases = {
      {"short value padded", "99999;1;_", "12", "12___", "12   "},
      {"value with literals", "0,00-0,00;1;_", "1,5-2,5", "1,5_-2,5_", "1,5 -2,5 "},
      {"value without its literals", "!0000.00.00;0;_", "20240115", "2024.01.15", "20240115"},
      {"reverse value fills from the right", "!99;0;_", "5", "_5", "5"},
      {"too long value cut", "999;1;_", "12345", "123", "123"},
      {"blanks inside become blank characters", "0,00;1;_", "1, 5", "1,_5", "1, 5"},
      {"empty value", "0,00;1;_", "", "_,__", " ,  "},
      {"plain literal mask", "---;1;_", "", "---", "---"},
      {"sheet number without literals", "B-00-0000000;0;_", "123456789", "B-12-3456789", "123456789"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const vcl::EditMask mask(c.mask);
    const std::string edit = mask.EditTextFromValue(c.value);
    EXPECT_EQ(c.editText, edit);
    // Reads back from the text just laid out, so a row checks the round trip. A reverse mask
    // blanks the front: "5" becomes "_5" and still reads as "5".
    EXPECT_EQ(c.readBack, mask.ValueFromEditText(edit));
  }
}

// The two fields behind the form may be left out: "0000" alone saves its literals and uses '_' as
// its blank.
TEST(EditMask, FieldsOfTheMaskText) {
  EXPECT_TRUE(vcl::EditMask("000;1;_").SaveLiterals());
  EXPECT_FALSE(vcl::EditMask("000;0;_").SaveLiterals());
  EXPECT_TRUE(vcl::EditMask("0000").SaveLiterals());
  EXPECT_EQ('_', vcl::EditMask("0000").Blank());
  EXPECT_EQ('*', vcl::EditMask("000;1;*").Blank());
  EXPECT_TRUE(vcl::EditMask("!99;0;_").Reverse());
  // Taken from the end, "_" is the blank and "1" the literals field. What is left, "0;0;1", is
  // five positions with its semicolons counted as literals.
  EXPECT_EQ(5u, vcl::EditMask("0;0;1;1;_").Length());  // separators count only at the end
  EXPECT_FALSE(vcl::EditMask("").IsMasked());
}

TEST(EditMask, ValidationNamesTheFirstUnfilledPosition) {
  const vcl::EditMask mask("00-00;1;_");
  // No position of this five-character mask is 99, so the 3 expected below must have been written
  // by Validate.
  size_t pos = 99;
  EXPECT_FALSE(mask.Validate("12-_4", pos));
  // Positions count from zero and include literals: 0 and 1 are the digits, 2 is the dash, 3 is
  // the blank.
  EXPECT_EQ(3u, pos);
  EXPECT_FALSE(mask.Validate("12- 4", pos));  // a blank fills only "C"
  EXPECT_TRUE(vcl::EditMask("CC;1;_").Validate("a ", pos));
}

TEST(EditMask, BackspaceAndDeleteBlankWithoutShifting) {
  const vcl::EditMask mask("00.00;1;_");
  std::string edit = "12.34";
  size_t cursor = 3;  // just after the dot
  // The cursor stands behind the dot, which cannot be erased, so Backspace steps over it and
  // blanks the 2 at position 1. The digits to the right keep their places.
  mask.Backspace(edit, cursor, cursor, 0);
  EXPECT_EQ("1_.34", edit);
  EXPECT_EQ(1u, cursor);
  cursor = 2;  // on the dot: Delete takes the next input position
  mask.Delete(edit, cursor, cursor, 0);
  EXPECT_EQ("1_._4", edit);
  // Only input positions are blanked; the dot survives. The cursor moves from the dot to the start
  // of the selection.
  mask.Delete(edit, cursor, 0, 5);  // the whole selection
  EXPECT_EQ("__.__", edit);
  EXPECT_EQ(0u, cursor);
}

TEST(EditMask, TypingOverASelectionReplacesIt) {
  const vcl::EditMask mask("0000;1;_");
  std::string edit = "1234";
  size_t cursor = 4;
  // The selection decides where the key lands, not the cursor, which stood at 4: all four places
  // are blanked, 9 goes to position 0 and the cursor ends at 1.
  EXPECT_EQ(vcl::EditMask::Typed::Stored, mask.Type(edit, cursor, 0, 4, '9'));
  EXPECT_EQ("9___", edit);
  EXPECT_EQ(1u, cursor);
  // A refused character leaves the selection as it was.
  edit = "1234";
  // A key has to be judged before the selection is blanked, otherwise a wrong key would wipe the
  // old value.
  EXPECT_EQ(vcl::EditMask::Typed::Refused, mask.Type(edit, cursor, 0, 4, 'x'));
  EXPECT_EQ("1234", edit);
}

}  // namespace

namespace {

// Typing over a value: a digit where a part of two digits begins starts the part anew, so its old
// second digit is not read with it, and the point typed then completes the part.
TEST(EditMask, ADigitWhereAPartOfTwoDigitsBeginsStartsItAnew) {
  const vcl::EditMask mask("!0000.00.00;0;_");
  std::string edit = "2028.12.30";
  size_t cursor = 5;
  // Position 5 is the first digit of the month. Storing 1 there also blanks the 2 behind it; if
  // the 2 stayed, typing "1." over "12" would still read as month 12.
  EXPECT_EQ(vcl::EditMask::Typed::Stored, mask.Type(edit, cursor, cursor, 0, '1'));
  EXPECT_EQ("2028.1_.30", edit);
  // The point stores nothing itself, hence Moved. It shifts the lone 1 to the second place behind
  // a zero and puts the cursor at 8, the first digit of the day.
  EXPECT_EQ(vcl::EditMask::Typed::Moved, mask.Type(edit, cursor, cursor, 0, '.'));
  EXPECT_EQ("2028.01.30", edit);
  EXPECT_EQ(8u, cursor);
  // The form is the mask as a person reads it: the leading "!" and the two fields are dropped, and
  // a letter position, L in the mask, shows as A.
  EXPECT_EQ("0000.00.00", mask.Form());
  EXPECT_EQ("A-00-0000000", vcl::EditMask("L-00-0000000;0;_").Form());
}

// Shared by the number tables below. Here `typed` is one finished text passed in a single call,
// not a run of keys.
struct NumberCase {
  const char* name;
  const char* mask;
  const char* typed;
  const char* read;  // nullptr: refused
};

}  // namespace

// Reading brings the text to the mask's own shape. "0,1 2-0, 5 " under three decimals loses its
// blanks and is filled up to "0,120-0,500", and ",5" gains a zero in front. A digit beyond the
// mask may go only if nothing is lost: "1,500" becomes "1,50", but "0,975" is refused under two
// decimals.
TEST(EditMask, NumberMasksReadTextAsPeopleTypeIt) {
  const std::vector<NumberCase> cases = {
      {"range with short decimals", "0,00-0,00;1;_", "0,1-0,3", "0,10-0,30"},
      {"range filled", "0,00-0,00;1;_", "0,97-1,03", "0,97-1,03"},
      {"points as decimal marks", "0,00-0,00;1;_", "0.97-1.03", "0,97-1,03"},
      {"blanks around the dash", "0,00-0,00;1;_", " 0,1 - 0,3 ", "0,10-0,30"},
      {"a laid-out value of the mask", "0,000-0,000;1;_", "0,1 2-0, 5 ", "0,120-0,500"},
      {"blank characters of the mask", "0,00-0,00;1;_", "0,1_-0,3_", "0,10-0,30"},
      {"whole numbers", "0000-0000;1;_", "800-900", "800-900"},
      {"one number in a range cell", "0000-0000;1;_", "850", "850"},
      {"one number", "0,00;1;_", "1,5", "1,50"},
      {"no whole part", "0,00;1;_", ",5", "0,50"},
      {"trailing zeros beyond the mask", "0,00;1;_", "1,500", "1,50"},
      {"leading zeros", "000;1;_", "070", "70"},
      {"empty stays empty", "0,00-0,00;1;_", "  ", ""},
      {"no value", "0,00-0,00;1;_", "---", "---"},
      {"a sign where the mask allows it", "#9,99;1;_", "-3,5", "-3,50"},
      {"blanks first in the edit", "!99,9;1;_", "5,5", "5,5"},
      {"letters", "0,00-0,00;1;_", "0,1x-0,3", nullptr},
      {"too many whole digits", "0,00;1;_", "12,5", nullptr},
      {"too many decimals", "0,00;1;_", "0,975", nullptr},
      {"decimals where the mask has none", "0000;1;_", "850,5", nullptr},
      {"a range where one number belongs", "0,00;1;_", "0,1-0,3", nullptr},
      {"two decimal marks", "0,00-0,00;1;_", "0,1,2", nullptr},
      {"a dash with nothing after it", "0000-0000;1;_", "800-", nullptr},
      {"a sign the mask does not take", "0,00;1;_", "-1,5", nullptr},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    const vcl::NumberRead got = vcl::EditMask(c.mask).ReadNumber(c.typed);
    // A refusal must carry a hint that names the cell's form, while a successful read leaves the
    // hint empty. Empty text and "---" count as read, not as refused.
    if (c.read == nullptr) {
      EXPECT_EQ(vcl::NumberRead::Refused, got.outcome);
      EXPECT_NE(std::string::npos, got.hint.find("A cella formája:")) << got.hint;
    } else {
      EXPECT_EQ(vcl::NumberRead::Read, got.outcome);
      EXPECT_EQ(c.read, got.text);
      EXPECT_EQ("", got.hint);
    }
  }
}

// With decimalsAsTyped the zeros that would fill up the decimals are left off, so "1,5" stays
// "1,5" under "9,99" rather than becoming "1,50". The rest still holds: a lone comma goes, a
// missing whole part becomes 0, and a third decimal is refused.
TEST(EditMask, NumbersReadAsTypedKeepTheirDecimals) {
  const std::vector<NumberCase> cases = {
      {"one decimal of two", "9,99;1;_", "1,5", "1,5"},
      {"a point", "9,99;1;_", "1.5", "1,5"},
      {"a lone comma", "9,99;1;_", "1,", "1"},
      {"no whole part", "9,99-9,99;1;_", ",5-1,25", "0,5-1,25"},
      {"still refused beyond the mask", "9,99;1;_", "1,555", nullptr},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    const vcl::NumberRead got = vcl::EditMask(c.mask).ReadNumber(c.typed, {.decimalsAsTyped = true});
    EXPECT_EQ(c.read == nullptr ? vcl::NumberRead::Refused : vcl::NumberRead::Read, got.outcome);
    if (c.read != nullptr) {
      EXPECT_EQ(c.read, got.text);
    }
  }
}

// With `limits` set, a mask of one number is applied to both halves of a range. "60-1000" fails
// because 1000 has four digits under "000", and "1-2-3" because a range has two parts.
TEST(EditMask, ALimitMayBeARangeUnderAMaskOfOneNumber) {
  const std::vector<NumberCase> cases = {
      {"a temperature range", "000;1;_", "60-90", "60-90"},
      {"each half read as the number", "0,00;1;_", "0.1-0,3", "0,10-0,30"},
      {"one number still", "000;1;_", "85", "85"},
      {"a half too long", "000;1;_", "60-1000", nullptr},
      {"three parts", "000;1;_", "1-2-3", nullptr},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    const vcl::NumberRead got = vcl::EditMask(c.mask).ReadNumber(c.typed, {.limits = true});
    EXPECT_EQ(c.read == nullptr ? vcl::NumberRead::Refused : vcl::NumberRead::Read, got.outcome);
    if (c.read != nullptr) {
      EXPECT_EQ(c.read, got.text);
    }
  }
  // The same "60-90" that is read with `limits` above must be refused without it, so the option
  // has to be given explicitly.
  EXPECT_EQ(vcl::NumberRead::Refused, vcl::EditMask("000;1;_").ReadNumber("60-90").outcome) << "a value is one number";
}

// A cell that takes only letters reads them in its case, and what it cannot take is refused with
// a hint that says the cell's form in words.
TEST(EditMask, LettersAreReadInTheMasksCaseOrRefusedWithTheForm) {
  struct Case {
    const char* name;
    const char* mask;
    const char* typed;
    const char* read;  // nullptr: refused
    const char* hint;
  };
  const Case cases[] = {
      {"one letter upper-cased", ">L<;1;_", "a", "A", ""},
      {"an accented letter", ">L<;1;_", "é", "É", ""},
      {"blanks around it", ">L<;1;_", " b ", "B", ""},
      {"empty stands", ">L<;1;_", "", "", ""},
      {"a digit", ">L<;1;_", "5", nullptr, "Nem olvasható érték: 5. A cella formája: egy betű."},
      {"two letters for one", ">L<;1;_", "ab", nullptr, "Nem olvasható érték: ab. A cella formája: egy betű."},
      {"up to four", "llll;1;_", "obd", "obd", ""},
      {"five for up to four", "llll;1;_", "abcde", nullptr,
       "Nem olvasható érték: abcde. A cella formája: legfeljebb 4 betű."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const vcl::NumberRead got = vcl::EditMask(c.mask).ReadLetters(c.typed);
    EXPECT_EQ(c.read == nullptr ? vcl::NumberRead::Refused : vcl::NumberRead::Read, got.outcome);
    if (c.read != nullptr) {
      EXPECT_EQ(c.read, got.text);
    }
    EXPECT_EQ(c.hint, got.hint);
  }
  // NotNumber is also what ReadLetters answers when the mask is not made of letters alone. It is a
  // statement about the mask, not the text: "A" would suit a letter cell, but digits, mixed forms
  // and an empty mask are turned away.
  for (const char* mask : {"9,99;1;_", "a0;1;_", "L-00-0000000;0;_", ""}) {
    SCOPED_TRACE(mask);
    EXPECT_EQ(vcl::NumberRead::NotNumber, vcl::EditMask(mask).ReadLetters("A").outcome);
  }
}

// The text "12" is a plain number, so the outcome can come only from the mask. Masks with a letter
// position, with literals alone or with nothing at all are not number masks, which differs from
// Refused, where the mask fits and the text does not.
TEST(EditMask, OnlyMasksOfNumbersAreRead) {
  for (const char* mask : {"", "a0;1;_", ">L<;1;_", "---;1;_", "<llll>;1;_", "L-00-0000000;0;_"}) {
    SCOPED_TRACE(mask);
    EXPECT_EQ(vcl::NumberRead::NotNumber, vcl::EditMask(mask).ReadNumber("12").outcome);
  }
  EXPECT_TRUE(vcl::EditMask("9,99;1;_").IsNumberMask());
}
