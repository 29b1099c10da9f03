// Number texts, number reading, placeholder filling, splitting, replacing, wildcards, upper-casing
// and the character-class tests of the qelutils functions.
#include "QelUtils/QelUtils.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "QelUtils/QelExcept.h"

namespace {

using qelutils::CharClass;

// Builds an argument list in one expression, so that it can stand inside a table row.
StrVector Args(std::initializer_list<const char*> items) {
  StrVector v;
  for (const char* s : items) v << s;
  return v;
}

// Turns the list into a standard vector, which can be compared with a braced list.
std::vector<std::string> Plain(const StrVector& v) { return std::vector<std::string>(v.begin(), v.end()); }

// A number style with "," as decimal character and " " between groups of three.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return ' '; }
  // The byte of value 3, not the digit: a grouping string holds group sizes as character values.
  // QelDigitInfo gives it back as the text "3".
  std::string do_grouping() const override { return "\3"; }
  std::string do_truename() const override { return "igaz"; }
  std::string do_falsename() const override { return "hamis"; }
};

// The locale takes ownership of the facet and deletes it with the last locale that uses it, so
// there is no delete here.
std::locale CommaLocale() { return std::locale(std::locale::classic(), new CommaPunct); }

TEST(QelUtilsFormatArgs, FillsNumberedPlaces) {
  struct Case {
    const char* name;
    const char* text;
    StrVector args;
    const char* expected;
    std::vector<std::string> unused;
  };
  // With twelve arguments "%12" could also be read as place 1 followed by a 2, and that gives
  // "a12" as well. The unused list tells the two apart: a1 to a11 remain, not a2 to a12.
  StrVector twelve;
  for (int k = 1; k <= 12; ++k) twelve << ("a" + std::to_string(k));
  // A place without an argument loses its percent sign and keeps its digits, even when the number
  // is too large for any integer type. Inserted text is not scanned again, so an argument "%2"
  // stays as it is.
  const Case cases[] = {
      {"missing argument keeps its digits", "%1 - %2", Args({"x"}), "x - 2", {}},
      {"trailing percent stays", "100%", Args({}), "100%", {}},
      {"doubled percent gives one", "%%1", Args({"a"}), "%1", {"a"}},
      {"other character keeps both", "%x", Args({"a"}), "%x", {"a"}},
      {"percent and zero stay", "%0", Args({"a"}), "%0", {"a"}},
      {"no place: all arguments unused", "no place", Args({"a", "b"}), "no place", {"a", "b"}},
      {"whole digit run is the number",
       "%12",
       twelve,
       "a12",
       {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11"}},
      {"same number twice", "%1%1", Args({"a"}), "aa", {}},
      {"only place 3 of two arguments", "%3", Args({"a", "b"}), "3", {"a", "b"}},
      {"%s is not a numbered place", "%2 %s", Args({"a", "b"}), "b %s", {"a"}},
      {"inserted argument is not expanded again", "%1 %2", Args({"%2", "y"}), "%2 y", {}},
      {"huge number is no argument", "%99999999999999999999999", Args({"a"}), "99999999999999999999999", {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrVector unused;
    EXPECT_EQ(c.expected, qelutils::FormatArgs(c.text, c.args, &unused));
    EXPECT_EQ(c.unused, Plain(unused));
    // The list of unused arguments is optional and has no influence on the text.
    EXPECT_EQ(c.expected, qelutils::FormatArgs(c.text, c.args));
  }
}

// The list passed in is treated in two ways, so a caller who reuses one has to know whether the
// text held a place that was filled.
TEST(QelUtilsFormatArgs, UnusedListIsAppendedOrReplaced) {
  StrVector unused = Args({"old"});
  qelutils::FormatArgs("%1", Args({"a", "b"}), &unused);
  EXPECT_EQ((std::vector<std::string>{"old", "b"}), Plain(unused));  // a place was used: appended
  unused = Args({"old"});
  qelutils::FormatArgs("none", Args({"a"}), &unused);
  EXPECT_EQ((std::vector<std::string>{"a"}), Plain(unused));  // no place used: replaced
}

TEST(QelUtilsFormatPlaces, NumberedThenTemplateS) {
  struct Case {
    const char* name;
    const char* text;
    StrVector args;
    const char* expected;
    std::vector<std::string> leftover;
  };
  // Numbered places are settled before %s places, whatever their order in the text: in "%s %1" the
  // a goes to %1 and the b is left for %s. A %s without an argument stays in the text, while a %1
  // without one shrinks to 1.
  const Case cases[] = {
      {"code 20 fills its three %s",
       "A \"%s %s\" futtatása során hibalépett fel! Hibkód: %s",
       Args({"prog", "-x", "7"}),
       "A \"prog -x\" futtatása során hibalépett fel! Hibkód: 7",
       {}},
      {"numbered place taken later in the text", "%s %1", Args({"a", "b"}), "b a", {}},
      {"%s after numbered places", "%2 %s %s", Args({"a", "b", "c"}), "b a c", {}},
      {"argument holding %s takes nothing", "%1 %s", Args({"%s", "b"}), "%s b", {}},
      {"argument holding %s in a %s place", "%s and %s", Args({"x%s", "y"}), "x%s and y", {}},
      {"argument holding %1 is not expanded", "%s", Args({"%1", "b"}), "%1", {"b"}},
      {"argument holding %s with one place", "%s", Args({"%s", "b"}), "%s", {"b"}},
      {"more %s than arguments", "%s %s", Args({"a"}), "a %s", {}},
      {"doubled percent before s is no place", "%%s", Args({"a"}), "%s", {"a"}},
      {"named twice, nothing left", "%1 és %1", Args({"a"}), "a és a", {}},
      {"place 3 of two arguments", "%3!", Args({"a", "b"}), "3!", {"a", "b"}},
      {"no place at all", "Érvénytelen dátum!", Args({"a", "b"}), "Érvénytelen dátum!", {"a", "b"}},
      {"no arguments", "%1 %s %%", Args({}), "1 %s %", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stale entry has to disappear even where nothing is left over, since this function
    // replaces the list, unlike FormatArgs, which may append to it.
    StrVector leftover = Args({"stale"});
    EXPECT_EQ(c.expected, qelutils::FormatPlaces(c.text, c.args, leftover));
    EXPECT_EQ(c.leftover, Plain(leftover));
  }
}

TEST(QelUtilsFormatPlaces, ExceptionTextUsesIt) {
  const QelExceptBaseArg e("%1 %s", QelErrPos(),
                           StrVector() << "%s"
                                       << "b"
                                       << "c");
  // The inserted "%s" takes no argument, so b goes to the second place and c is left for the
  // brackets.
  EXPECT_STREQ("%s b\n (c)", e.what());
}

TEST(QelUtilsToString, NumberTexts) {
  struct Case {
    const char* name;
    double value;
    int decimals;
    std::string expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // With -1 decimals the value is cut to 15 significant digits: 0.1 + 0.2 is stored as
  // 0.30000000000000004 and prints 0.3. A half goes away from zero, so 2.5 gives 3 and 0.125 gives
  // 0.13, where rounding to even would give 2 and 0.12. But 1.005 is stored slightly below the
  // half and gives 1.00. A value rounded to zero loses its sign.
  const Case cases[] = {
      {"padded decimals", 1234.5, 2, "1234.50"},
      {"as many as needed", 1234.5, -1, "1234.5"},
      {"whole value has no separator", 100, -1, "100"},
      {"one tenth", 0.1, -1, "0.1"},
      {"binary noise cut at 15 digits", 0.1 + 0.2, -1, "0.3"},
      {"small value in plain notation", 0.00001, -1, "0.00001"},
      {"small negative value", -0.000015, -1, "-0.000015"},
      {"1e20 in plain notation", 1e20, -1, "100000000000000000000"},
      {"15 significant digits", 1.0 / 3, -1, "0.333333333333333"},
      {"15 significant digits rounded", 2.0 / 3, -1, "0.666666666666667"},
      {"15 digits before the separator", 123456789012345.0, 0, "123456789012345"},
      {"fraction of a large value", 1234567.891, -1, "1234567.891"},
      {"rounds at one decimal", 123.456, 1, "123.5"},
      {"carry to a new digit (1e+01)", 9.99, 0, "10"},
      {"1.6 with no decimals", 1.6, 0, "2"},
      {"mend: 0.6 with no decimals", 0.6, 0, "1"},
      {"mend: -0.6 with no decimals", -0.6, 0, "-1"},
      {"0.4 with no decimals", 0.4, 0, "0"},
      {"mend: 0.126 with two decimals", 0.126, 2, "0.13"},
      {"0.12 with two decimals", 0.12, 2, "0.12"},
      {"mend: 0.001234 with two decimals", 0.001234, 2, "0.00"},
      {"0.001234 with five decimals", 0.001234, 5, "0.00123"},
      {"mend: 0.00005 with four decimals", 0.00005, 4, "0.0001"},
      {"below 1 rounding up to 1", 0.996, 2, "1.00"},
      {"rounding to zero has no sign", -0.001, 2, "0.00"},
      {"half away from zero: 0.5", 0.5, 0, "1"},
      {"half away from zero: 2.5", 2.5, 0, "3"},
      {"half away from zero: -2.5", -2.5, 0, "-3"},
      {"half away from zero: 0.125", 0.125, 2, "0.13"},
      {"1.005 is stored just below the half", 1.005, 2, "1.00"},
      {"shortest text of 17 digits rounds to 15", 0.1 + 0.2, -1, "0.3"},
      {"shortest text of 15 digits kept whole", 123456789012.345, -1, "123456789012.345"},
      {"exact tie at the 16th digit goes away from zero", 1234567890123.125, -1, "1234567890123.13"},
      {"1e23 is stored just below its power of ten", 1e23, -1, "1" + std::string(23, '0')},
      {"zero with decimals", 0, 3, "0.000"},
      {"negative zero", -0.0, -1, "0"},
      {"NaN prints as zero", nan, 2, "0.00"},
      {"NaN as many as needed", nan, -1, "0"},
      {"subnormal taken as zero", 1e-320, 2, "0.00"},
      {"largest double", DBL_MAX, -1, "179769313486232" + std::string(294, '0')},
      {"most negative double", -DBL_MAX, -1, "-179769313486232" + std::string(294, '0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, qelutils::ToString(c.value, c.decimals));
    // The two functions agree on these finite and NaN values; they part on infinity, as the next
    // test shows.
    EXPECT_EQ(c.expected, DoubleToStdString(c.value, c.decimals));
  }
}

TEST(QelUtilsToString, RaisesForTooManyDigitsAndInfinity) {
  try {
    // Twelve digits before the separator and four after it make 16, one above the limit of 15;
    // both numbers are in the arguments.
    qelutils::ToString(123456789012.5, 4);
    FAIL() << "no exception";
  } catch (const QelExceptBaseArg& e) {
    EXPECT_EQ(10, e.GetCode());
    EXPECT_EQ((std::vector<std::string>{"Számjegyek/Korlát", "16", "15"}), Plain(e.GetArgs()));
    EXPECT_EQ("ToString", e.GetPosition().function);
    EXPECT_EQ("GenModules/QelUtils/QelUtils", e.GetPosition().file);
  }
  try {
    // The zero before the separator counts as a digit: 1 and 15 make 16, although 0.5 itself needs
    // far fewer.
    qelutils::ToString(0.5, 15);  // P = 1 + 15
    FAIL() << "no exception";
  } catch (const QelExceptBaseArg& e) {
    EXPECT_EQ(10, e.GetCode());
  }
  const double inf = std::numeric_limits<double>::infinity();
  try {
    // Infinity has no digits to count, so code 10 comes without arguments.
    qelutils::ToString(inf, -1);
    FAIL() << "no exception";
  } catch (const QelExceptBaseArg& e) {
    EXPECT_EQ(10, e.GetCode());
    EXPECT_TRUE(e.GetArgs().empty());
  }
  try {
    // Through this function infinity raises 11, where ToString above gave 10, so a handler has to
    // know which one was called.
    DoubleToStdString(-inf, 2);
    FAIL() << "no exception";
  } catch (const QelExceptBaseArg& e) {
    EXPECT_EQ(11, e.GetCode());
    EXPECT_TRUE(e.GetArgs().empty());
  }
}

TEST(QelUtilsToString, SeparatorOfTheLocale) {
  const std::locale comma = CommaLocale();
  // The locale gives the decimal character but no grouping: there is no blank after the 1.
  EXPECT_EQ("1234,50", qelutils::ToString(1234.5, 2, &comma));
  EXPECT_EQ("1234,50", qelutils::ToString(1234.5, 2, &comma, true));  // alternative style: same values
  EXPECT_EQ("0,000015", qelutils::ToString(0.000015, -1, &comma));
  EXPECT_EQ("0,13", qelutils::ToString(0.126, 2, &comma));
  // Without decimals the separator goes too.
  EXPECT_EQ("12", qelutils::ToString(12.4, 0, &comma));
  const std::locale classic = std::locale::classic();
  EXPECT_EQ("1234.5", qelutils::ToString(1234.5, -1, &classic));
}

TEST(QelUtilsToDec, ExponentToPlain) {
  struct Case {
    const char* text;
    char separator;
    const char* expected;
  };
  // The separator is moved by the exponent and gaps are filled with zeros: 1.5e-05 moves five
  // places left to 0.000015, 1.2e+03 three places right to 1200. The character passed in must be
  // the one used in the text, as with the comma row. A text without an exponent comes back
  // unchanged, even "abc".
  const Case cases[] = {
      {"1.5e-05", '.', "0.000015"}, {"-1.5e-05", '.', "-0.000015"},
      {"1e-05", '.', "0.00001"},    {"1e+20", '.', "100000000000000000000"},
      {"1.25e+01", '.', "12.5"},    {"1.2e+03", '.', "1200"},
      {"1.5e0", '.', "1.5"},        {"1.5E2", '.', "150"},
      {"1,5e-02", ',', "0,015"},    {"-9e2", '.', "-900"},
      {"12.5", '.', "12.5"},        {"abc", '.', "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.expected, qelutils::ToDec(c.text, c.separator));
  }
}

TEST(QelUtilsToDec, RaisesForBadExponent) {
  // A letter in place of the exponent, two signs in a row, and a letter after the digits. The
  // exception carries the whole text, not just the bad part.
  for (const char* text : {"1.5eX", "1e+-5", "2e5a"}) {
    SCOPED_TRACE(text);
    try {
      qelutils::ToDec(text, '.');
      FAIL() << "no exception";
    } catch (const QelExceptBaseArg& e) {
      EXPECT_EQ(13, e.GetCode());
      EXPECT_EQ((std::vector<std::string>{text}), Plain(e.GetArgs()));
      EXPECT_EQ("qelutils::ToDec", e.GetPosition().function);
    }
  }
}

TEST(QelUtilsPadDecimals, SetsDecimals) {
  struct Case {
    const char* text;
    int decimals;
    const char* expected;
  };
  // A positive count adds zeros but does not shorten, so 12.345 stays whole at two decimals. Zero
  // drops the fraction without rounding, 12.5 to 12, and -1 removes just a separator with nothing
  // behind it.
  const Case cases[] = {
      {"12", 2, "12.00"}, {"12.5", 2, "12.50"}, {"12.345", 2, "12.345"}, {"12.5", 0, "12"},
      {"12", 0, "12"},    {"12.", -1, "12"},    {"12.5", -1, "12.5"},    {"12.", 1, "12.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.decimals));
    EXPECT_EQ(c.expected, qelutils::PadDecimals(c.text, c.decimals, '.'));
  }
  EXPECT_EQ("12,50", qelutils::PadDecimals("12,5", 2, ','));
}

TEST(QelUtilsTextToNumber, ReadsLikeTheCLibrary) {
  // The point is the decimal character here, so a text with a decimal comma loses its fraction
  // without any error; such a text has to be converted first, for example with Replace.
  EXPECT_EQ(12.0, qelutils::StrToDouble("12,5"));  // the comma ends the number
  EXPECT_EQ(12.5, qelutils::StrToDouble("12.5", false));
  // Blanks in front are skipped and reading stops at the first character that does not fit.
  EXPECT_EQ(3.25, qelutils::StrToDouble("  3.25xyz"));
  EXPECT_EQ(-1000.0, qelutils::StrToDouble("-1e3"));
  // A text that is no number gives 0, the same as a real zero, so the caller cannot tell them
  // apart by the result.
  EXPECT_EQ(0.0, qelutils::StrToDouble("abc"));
  EXPECT_EQ(0.0, qelutils::StrToDouble(""));
  EXPECT_EQ(123L, StrToLong("123abc"));
  EXPECT_EQ(-42, StrToInt(" -42"));
  EXPECT_EQ(0, StrToInt("x"));
  EXPECT_EQ("-5", IntToStdString(-5));
  EXPECT_EQ("255", IntToStdString(255, 10));
  // A converter of this form can be passed in place of the default one; it writes into the buffer
  // it is given and returns it. The texts are short, so strcpy stays within the buffer.
  auto fake = [](long value, char* buffer, int) -> char* {
    std::strcpy(buffer, value < 0 ? "neg" : "pos");
    return buffer;
  };
  EXPECT_EQ("neg", IntToStdString(-1, 10, fake));
}

TEST(QelUtilsDigitInfo, DefaultsAndLocale) {
  const qelutils::QelNumInfo plainInfo;
  EXPECT_EQ('.', plainInfo.decimalChar);
  EXPECT_EQ(',', plainInfo.thousandsChar);
  EXPECT_EQ("3", plainInfo.grouping);

  // Built without a locale, it takes the values of the classic one, where a plus sign has no text.
  const qelutils::QelDigitInfo native;  // the classic "C" locale
  EXPECT_EQ('.', native.number.decimalChar);
  EXPECT_EQ(',', native.number.thousandsChar);
  EXPECT_EQ('.', native.alternative.decimalChar);
  EXPECT_EQ("true", native.trueName);
  EXPECT_EQ("false", native.falseName);
  EXPECT_EQ("", native.positiveSign);
  EXPECT_EQ("-", native.negativeSign);

  const std::locale comma = CommaLocale();
  // CommaLocale replaces the number facet alone, yet the alternative style shows the same
  // characters, which matches the equal texts of both styles in ToString.
  const qelutils::QelDigitInfo info(&comma);
  EXPECT_EQ(',', info.number.decimalChar);
  EXPECT_EQ(' ', info.number.thousandsChar);
  EXPECT_EQ("3", info.number.grouping);
  EXPECT_EQ(',', info.alternative.decimalChar);
  EXPECT_EQ(' ', info.alternative.thousandsChar);
  EXPECT_EQ("3", info.alternative.grouping);
  EXPECT_EQ("igaz", info.trueName);
  EXPECT_EQ("hamis", info.falseName);
}

TEST(QelUtilsSplit, PiecesAndWidthWrapping) {
  struct Case {
    const char* name;
    std::string text;
    // Searching for '\0' means no splitting at all; the text stays in one piece.
    char separator;
    bool upper;
    unsigned width;
    std::vector<std::string> expected;
  };
  // With width 10, a line breaks at a blank near its end and the blank is dropped. In "aaaaaa
  // bbbbbbbbbb" the blank at index 6 is too far back, so the cut falls after ten characters,
  // inside the word. Upper-casing here covers a to z alone: "cé" becomes "Cé".
  const Case cases[] = {
      {"trailing separator gives an empty piece", "a;b;", ';', false, 0, {"a", "b", ""}},
      {"lone separator gives two empty pieces", ";", ';', false, 0, {"", ""}},
      {"empty text gives nothing", "", ';', false, 0, {}},
      {"adjacent separators", "a;;b", ';', false, 0, {"a", "", "b"}},
      {"separator zero gives the whole text", "a;b", '\0', false, 0, {"a;b"}},
      {"upper-cased pieces", "ab;cé", ';', true, 0, {"AB", "Cé"}},
      {"wraps at the blank", "aaaa bbbb cccc", '\n', false, 10, {"aaaa bbbb", "cccc"}},
      {"long word cut at the width",
       std::string(25, 'a'),
       '\n',
       false,
       10,
       {std::string(10, 'a'), std::string(10, 'a'), std::string(5, 'a')}},
      {"blank too far back: cut at the width", "aaaaaa bbbbbbbbbb", '\n', false, 10, {"aaaaaa bbb", "bbbbbbb"}},
      {"blank within the tolerance", "aaaaaaaa bbbb", '\n', false, 10, {"aaaaaaaa", "bbbb"}},
      {"exactly the width stays whole", "abcdefghij", '\n', false, 10, {"abcdefghij"}},
      {"each piece wrapped on its own", "aaaa bbbb cccc;x", ';', false, 10, {"aaaa bbbb", "cccc", "x"}},
      {"wrapped and upper-cased", "abcd efgh", ';', true, 5, {"ABCD", "EFGH"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrVector pieces;
    qelutils::Split(c.text, pieces, c.separator, c.upper, c.width);
    EXPECT_EQ(c.expected, Plain(pieces));
  }
  // The list is not cleared first, so a caller who reuses one has to empty it.
  StrVector pieces = Args({"z"});
  qelutils::Split("a;b", pieces, ';');
  EXPECT_EQ((std::vector<std::string>{"z", "a", "b"}), Plain(pieces));  // appends
}

TEST(QelUtilsSplit, TextSeparatorPiecesAndWrapping) {
  struct Case {
    const char* name;
    std::string text;
    std::string separator;
    bool upper;
    unsigned width;
    std::vector<std::string> expected;
  };
  // The separator counts as a whole, so a lone CR does not split. A blank may lie up to the slack
  // before the width: at width 10 index 7 still breaks and index 4 does not, at width 25 index 17
  // does. Blanks after a hard break are skipped, and if nothing else follows an empty piece
  // remains. Unlike the form with a character, this one upper-cases accented letters too.
  const Case cases[] = {
      {"trailing separator gives an empty piece", "a;b;", ";", false, 0, {"a", "b", ""}},
      {"empty text gives nothing", "", "\r\n", false, 20, {}},
      {"line breaks of a remark", "első sor\r\n\r\nharmadik", "\r\n", false, 0, {"első sor", "", "harmadik"}},
      {"a lone CR stays in its piece", "a\rb\r\nc", "\r\n", false, 0, {"a\rb", "c"}},
      {"empty separator keeps the text whole", "a;b", "", false, 0, {"a;b"}},
      {"upper-cased through the Windows-1250 table", "árvíz;tűrő", ";", true, 0, {"ÁRVÍZ", "TŰRŐ"}},
      {"blank beyond the slack: hard break at the width",
       "abcd efghijklmnop",
       "\r\n",
       false,
       10,
       {"abcd efghi", "jklmnop"}},
      {"blank within the slack: the blank dropped", "abcdefgh ijklm", "\r\n", false, 10, {"abcdefgh", "ijklm"}},
      {"slack of width 10 is 3: a blank at 7 still breaks",
       "abcdefg hijklmn",
       "\r\n",
       false,
       10,
       {"abcdefg", "hijklmn"}},
      {"slack of width 25 is 8",
       std::string(17, 'a') + " " + std::string(12, 'b'),
       "\r\n",
       false,
       25,
       {std::string(17, 'a'), std::string(12, 'b')}},
      {"blank and tab after the break skipped", "abcdefghij \tklm", "\r\n", false, 10, {"abcdefghij", "klm"}},
      {"only blanks after the break", "abcdefghij  ", "\r\n", false, 10, {"abcdefghij", ""}},
      {"each piece wrapped on its own", "abcdefgh ijklm\r\nx", "\r\n", true, 10, {"ABCDEFGH", "IJKLM", "X"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrVector pieces;
    qelutils::Split(c.text, pieces, c.separator, c.upper, c.width);
    EXPECT_EQ(c.expected, Plain(pieces));
    // Leaving the width out must mean the same as 0, no wrapping.
    if (c.width == 0) {
      StrVector unwrapped;
      qelutils::Split(c.text, unwrapped, c.separator, c.upper);
      EXPECT_EQ(c.expected, Plain(unwrapped));
    }
  }
}

TEST(QelUtilsReplace, ReplacesInsideTheRange) {
  struct Case {
    const char* name;
    const char* text;
    const char* search;
    const char* replacement;
    size_t position;
    size_t length;
    const char* expected;
  };
  // The largest size stands for "to the end of the text"; the range is cut to what is there.
  const size_t all = std::string::npos;
  // An occurrence has to lie wholly in the range: with length 2, "abcabc" offers just "ab", so
  // "bc" stays. Inserted text is not searched again, which is why "aaa" with "a" to "aa" ends at
  // six letters. An empty search text changes nothing, and a position equal to the length is
  // allowed.
  const Case cases[] = {
      {"every occurrence", "a-b-c", "-", "+", 0, all, "a+b+c"},
      {"from a position", "a-b-c", "-", "+", 2, all, "a-b+c"},
      {"within a length", "a-b-c", "-", "+", 0, 3, "a+b-c"},
      {"occurrence crossing the range end stays", "abcabc", "bc", "X", 0, 2, "abcabc"},
      {"search text absent", "abc", "x", "y", 0, all, "abc"},
      {"replacement holding the search text", "aaa", "a", "aa", 0, all, "aaaaaa"},
      {"removing", "1,234,567", ",", "", 0, all, "1234567"},
      {"position at the end", "abc", "a", "b", 3, all, "abc"},
      {"empty search text", "abc", "", "x", 0, all, "abc"},
      {"longer replacement", "x.y", ".", "::", 0, all, "x::y"},
      {"decimal comma to point", "1,5", ",", ".", 0, all, "1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, qelutils::Replace(c.text, c.search, c.replacement, c.position, c.length));
  }
}

TEST(QelUtilsReplace, PositionBeyondTheTextRaises) {
  try {
    // The text has three characters, so 3 would be the last allowed position and 4 raises.
    qelutils::Replace("abc", "a", "b", 4);
    FAIL() << "no exception";
  } catch (const QelExceptBaseArg& e) {
    EXPECT_EQ(10, e.GetCode());
    // The label is an argument of its own between the text and the two numbers, position first.
    EXPECT_EQ((std::vector<std::string>{"abc", "\r\npos, size: ", "4", "3"}), Plain(e.GetArgs()));
    EXPECT_TRUE(e.GetPosition().IsEmpty());
  }
}

// Gives the number of characters that can be used from the position on: from 1 in "abc" two are
// left, from 3 none. A position past the end raises even when the length asked for is 0.
TEST(QelUtilsCheckRange, ClampsTheLength) {
  EXPECT_EQ(2u, qelutils::CheckRange("abc", 1, std::string::npos));
  EXPECT_EQ(1u, qelutils::CheckRange("abc", 1, 1));
  EXPECT_EQ(0u, qelutils::CheckRange("abc", 3, 5));
  EXPECT_THROW(qelutils::CheckRange("abc", 4, 0), QelExceptBaseArg);
}

TEST(QelUtilsCharClass, TestsAndFinds) {
  // Just the first two characters are looked at, so the letter at the end does not matter; the
  // next line takes the whole text and fails on it.
  EXPECT_TRUE(qelutils::IsCharClass(CharClass::digit, "12a", 0, 2));
  EXPECT_FALSE(qelutils::IsCharClass(CharClass::digit, "12a"));
  // True for no characters at all, so a caller who needs at least one digit has to check the
  // length as well.
  EXPECT_TRUE(qelutils::IsCharClass(CharClass::digit, "abc", 3));  // empty range
  EXPECT_TRUE(qelutils::IsCharClass(CharClass::xdigit, "0fA"));
  EXPECT_TRUE(qelutils::IsCharClass(CharClass::space, "\t\n "));
  EXPECT_TRUE(qelutils::IsCharClass(CharClass::punct, "+-"));
  EXPECT_TRUE(qelutils::IsCharClass(CharClass::upper, "AZ"));
  EXPECT_FALSE(qelutils::IsCharClass(CharClass::upper, "Á"));  // C classification: a byte above 127
  EXPECT_FALSE(qelutils::IsCharClass(CharClass::alpha, "é"));
  const std::locale classic = std::locale::classic();
  EXPECT_TRUE(qelutils::IsCharClass(CharClass::lower, "az", 0, std::string::npos, &classic));
  // Position 1 would be the empty range at the end of this text; 2 lies beyond it and raises.
  EXPECT_THROW(qelutils::IsCharClass(CharClass::digit, "1", 2), QelExceptBaseArg);

  EXPECT_EQ(2, qelutils::FindCharClass("ab12", CharClass::digit));
  // The last argument turned off looks for the first character outside the class, here the "a" at
  // 0.
  EXPECT_EQ(0, qelutils::FindCharClass("ab12", CharClass::digit, 0, std::string::npos, nullptr, false));
  EXPECT_EQ(-1, qelutils::FindCharClass("1234", CharClass::alpha));
  // The result counts from the start of the text, not from the position where the search began.
  EXPECT_EQ(2, qelutils::FindCharClass("a1b2", CharClass::alpha, 1));
  // The range holds the "1" alone, so the letter after it is not found.
  EXPECT_EQ(-1, qelutils::FindCharClass("a1b2", CharClass::alpha, 1, 1));
  EXPECT_EQ(1, qelutils::FindCharClass("a1b2", CharClass::alpha, 1, std::string::npos, &classic, false));
}

TEST(QelUtilsMatchWildcard, Patterns) {
  struct Case {
    const char* pattern;
    const char* text;
    bool expected;
  };
  // A "*" gives way at the first place where the next pattern character fits and does not try a
  // later one. In "*a" against "banana" it stops at the first a, "nana" is left over and the match
  // fails, though a full search would find one. Patterns such as "*.ini" therefore suit names in
  // which the ending occurs once.
  const Case cases[] = {
      {"a?c", "abc", true},      {"a?c", "ac", false},      {"*", "", true},
      {"ab*", "ab", true},       {"*.ini", "a.ini", true},  {"*.ini", "a.ini.ini", false},  // no backtracking
      {"*.ini", "a.txt", false}, {"?", "", false},          {"", "", true},
      {"", "a", false},          {"a*c", "abc", true},      {"a*c", "abcd", false},
      {"*b*", "abc", true},      {"SEC*", "SECTION", true}, {"*?", "a", true},
      {"a??", "ab", false},      {"abc", "abc", true},      {"abc", "abcd", false},
      {"*a", "banana", false},   {"?*", "", false},         {"**", "", true},
      {"K?Y*", "KEY_1", true},   {"*", "anything", true},   {"a*", "b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
    EXPECT_EQ(c.expected, qelutils::MatchWildcard(c.pattern, c.text));
  }
  // Two null pointers behave like two empty texts.
  EXPECT_TRUE(qelutils::MatchWildcard(nullptr, nullptr));
}

TEST(QelUtilsToUpper, OnlyAtoZ) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The literals are Windows-1250 bytes (the build's execution character set).
  const Case cases[] = {
      {"árvíztűrő", "áRVíZTűRő"},
      {"tükörfúrógép", "TüKöRFúRóGéP"},
      {"abc xyz 123 _", "ABC XYZ 123 _"},
      {"ÁRVÍZ", "ÁRVÍZ"},
      {"", ""},
  };
  // Without a locale, with a null one and with the classic one the result has to be the same.
  const std::locale classic = std::locale::classic();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.expected, qelutils::ToUpper(c.text));
    EXPECT_EQ(c.expected, qelutils::ToUpper(c.text, nullptr));
    EXPECT_EQ(c.expected, qelutils::ToUpper(c.text, &classic));
  }
  // Guards the tables: with UTF-8 literals the first byte would be 0xC3, and the rows would test
  // other bytes than they seem to.
  EXPECT_EQ('\xE9', std::string("é")[0]);  // é really is the Windows-1250 byte here
  EXPECT_EQ("\xE9", qelutils::ToUpper("\xE9"));
}

TEST(QelUtilsToUpper1250, AccentedLettersOfTheCodePageToo) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The capitals in the second row do not lie at one fixed distance in the code page, so a plain
  // shift would not do. The division sign lies 0x20 above the multiplication sign, just as é lies
  // above É, and has to be kept from being taken for a letter.
  const Case cases[] = {
      {"árvíztűrő tükörfúrógép", "ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"},
      {"šśťžź łąşľż ăâîđňřůţ", "ŠŚŤŽŹ ŁĄŞĽŻ ĂÂÎĐŇŘŮŢ"},
      {"ß ÷ 1a_", "ß ÷ 1A_"},  // no capital of its own; the division sign stays
      {"ÁRVÍZ", "ÁRVÍZ"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.expected, qelutils::ToUpper1250(c.text));
  }
}

TEST(QelUtilsCompare, CollationAndCase) {
  // The sign of the result is what counts, not its size, so the checks compare with 0.
  EXPECT_LT(qelutils::Compare("a", "b", nullptr, false), 0);
  EXPECT_GT(qelutils::Compare("b", "a", nullptr, false), 0);
  EXPECT_EQ(0, qelutils::Compare("abc", "abc", nullptr, false));
  EXPECT_NE(0, qelutils::Compare("abc", "ABC", nullptr, false));
  EXPECT_EQ(0, qelutils::Compare("abc", "ABC", nullptr, true));
  // Folding case covers a to z, in line with ToUpper, so names that differ in an accented capital
  // stay different.
  EXPECT_NE(0, qelutils::Compare("é", "É", nullptr, true));  // accented letters are not folded
  const std::locale classic = std::locale::classic();
  EXPECT_EQ(0, qelutils::Compare("Kulcs", "KULCS", &classic, true));
}

TEST(QelUtilsModuleName, ProgramAndModule) {
  char buf[260] = {};
  // readlink writes no closing zero; the buffer starts zeroed and one byte is held back, so the
  // path ends properly. A result of -1 means failure and ends the test here.
  ASSERT_GT(readlink("/proc/self/exe", buf, sizeof buf - 1), 0);
  // Called without an address it names the running program.
  const std::string program = qelutils::GetModuleName();
  EXPECT_EQ(std::string(buf), program);
  EXPECT_EQ('/', program[0]);
  // An address inside the program (the library is linked statically) names the program.
  EXPECT_EQ(program, qelutils::GetModuleName(reinterpret_cast<const void*>(&qelutils::GetModuleName)));
  // An address inside a shared library names that library.
  EXPECT_NE(std::string::npos, qelutils::GetModuleName(reinterpret_cast<const void*>(&std::strlen)).find("libc"));
  // No module is loaded at this address, and the answer is an empty name instead of an exception.
  EXPECT_EQ("", qelutils::GetModuleName(reinterpret_cast<const void*>(1)));
}

}  // namespace
