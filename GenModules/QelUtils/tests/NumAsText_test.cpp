// Whole numbers in Hungarian words: the documented examples, the group and length
// rules, thousands and decimal characters, the unbuilt fraction, and "5.75" with a one-digit whole part.
#include "QelUtils/NumAsText.h"

#include <locale>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "QelUtils/QelExcept.h"

namespace {

using qelutils::NumAsText;

// Lets a test give the object a locale with "," as decimal and " " as thousands character.
class CommaNumAsText : public NumAsText {
public:
  CommaNumAsText() {
    struct Punct : std::numpunct<char> {
      char do_decimal_point() const override { return ','; }
      char do_thousands_sep() const override { return ' '; }
    };
    locale_ = std::locale(std::locale::classic(), new Punct);
  }
};

TEST(NumAsText, WordsOfDigitTexts) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      // The documented examples.
      {"5", "öt"},
      {"10", "tíz"},
      {"11", "tizenegy"},
      {"20", "húsz"},
      {"25", "huszonöt"},
      {"30", "harminc"},
      {"100", "egyszáz"},
      {"110", "egyszáztíz"},
      {"200", "kettőszáz"},
      {"1000", "egyezer"},
      {"1234", "egyezerkettőszázharmincnégy"},
      {"2001", "kettőezeregy"},
      {"3001", "háromezer-egy"},
      {"10000", "tízezer"},
      {"12345", "tizenkettőezer-háromszáznegyvenöt"},
      {"1000000", "egymillió"},
      {"1000500", "egymillió-ötszáz"},
      {"-5", "minusöt"},
      // The rules behind them.
      {"0", "nulla"},
      {"00", ""},
      {"", ""},
      {"21", "huszonegy"},
      {"22", "huszonkettő"},
      {"99", "kilencvenkilenc"},
      {"101", "egyszázegy"},
      {"1999", "egyezerkilencszázkilencvenkilenc"},
      {"2999", "kettőezerkilencszázkilencvenkilenc"},
      {"2000", "kettőezer"},
      {"3000", "háromezer"},
      {"11000", "tizenegyezer"},
      {"100000", "egyszázezer"},
      {"1000000000", "egymilliárd"},
      {"1234567", "egymillió-kettőszázharmincnégyezer-ötszázhatvanhét"},
      {"-1000", "minusegyezer"},
      {"100000000000000000000", "egyszáztrillió"},
      {"123456789012345678901",
       "egyszázhuszonháromtrillió-négyszázötvenhatbilliárd-hétszáznyolcvankilencbillió-"
       "tizenkettőmilliárd-háromszáznegyvenötmillió-hatszázhetvennyolcezer-kilencszázegy"},
      {"1234567890123456789012", ""},  // 22 digits
  };
  NumAsText words;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.expected, words.ToTextInt(c.text));
    EXPECT_EQ(c.expected, words.ToText(std::string(c.text), true));
  }
}

TEST(NumAsText, TextFormSeparators) {
  struct Case {
    const char* name;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"thousands characters are dropped", "1,234,567", "egymillió-kettőszázharmincnégyezer-ötszázhatvanhét"},
      {"integer part only", "12.75", "tizenkettő"},
      {"mend: one digit before the separator", "5.75", "öt"},
      {"mend: negative one digit", "-5.75", "minusöt"},
      {"nothing before the separator", ".75", ""},
      {"zero before the separator", "0.5", "nulla"},
      {"thousands and decimals", "1,000.99", "egyezer"},
  };
  NumAsText words;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, words.ToText(std::string(c.text), true));
  }
  // Nothing after the decimal character: no fraction is asked for.
  EXPECT_EQ("tizenkettő", words.ToText(std::string("12."), false));
  EXPECT_EQ("öt", words.ToText(std::string("5."), false));
}

TEST(NumAsText, FractionRaisesCode5) {
  NumAsText words;
  for (const char* text : {"12.75", "5.75"}) {
    SCOPED_TRACE(text);
    try {
      words.ToText(std::string(text), false);
      FAIL() << "no exception";
    } catch (const QelExceptBase& e) {
      EXPECT_EQ(5, e.GetCode());
      EXPECT_STREQ("Ez a funkció még nem működőképes!", e.what());
      EXPECT_EQ("NumAsText::ToTextFract", e.GetPosition().function);
      EXPECT_EQ("GenModules/QelUtils/NumAsText", e.GetPosition().file);
    }
  }
  EXPECT_THROW(words.ToTextFract("5"), QelExceptBase);
}

TEST(NumAsText, NumberOverloads) {
  NumAsText words;
  EXPECT_EQ("minusöt", words.ToText(static_cast<short>(-5), true));
  EXPECT_EQ("hatvanötezer-ötszázharmincöt", words.ToText(static_cast<unsigned short>(65535), true));
  EXPECT_EQ("tizenkettőezer-háromszáznegyvenöt", words.ToText(12345, true));
  EXPECT_EQ("négymilliárd-kettőszázkilencvennégymillió-kilencszázhatvanhétezer-kettőszázkilencvenöt",
            words.ToText(4294967295u, true));
  EXPECT_EQ("minusegymillió", words.ToText(-1000000L, true));
  EXPECT_EQ("egymillió-ötszáz", words.ToText(1000500UL, true));
  EXPECT_EQ("tizenkettő", words.ToText(12.75, true));
  EXPECT_EQ("öt", words.ToText(5.75, true));
  EXPECT_EQ("egyszáztrillió", words.ToText(1e20, true));
  EXPECT_EQ("nulla", words.ToText(0.0, true));
  EXPECT_THROW(words.ToText(12.75, false), QelExceptBase);
}

TEST(NumAsText, LocaleGivesTheCharacters) {
  CommaNumAsText words;
  EXPECT_EQ("egyezerkettőszázharmincnégy", words.ToText(std::string("1 234,5"), true));
  EXPECT_EQ("öt", words.ToText(std::string("5,75"), true));

  NumAsText plain;
  EXPECT_TRUE(plain.SetLocale("C"));
  EXPECT_EQ("egyezer", plain.ToText(std::string("1,000"), true));
  EXPECT_THROW(plain.SetLocale("no_SUCH.locale-h1"), std::runtime_error);
}

}  // namespace
