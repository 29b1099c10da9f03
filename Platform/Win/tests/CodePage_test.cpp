// The code-page table and the conversions at the system's edges.
#include "Win/CodePage.h"

#include <gtest/gtest.h>

using namespace win1250;

TEST(CodePage, EveryByteWithACharacterRoundTrips) {
  int withCharacter = 0;
  for (int b = 0; b < 256; ++b) {
    const auto c = ToUnicode(static_cast<unsigned char>(b));
    if (!c) continue;
    ++withCharacter;
    const auto back = FromUnicode(*c);
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(b, *back);
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(one, FromUtf8(ToUtf8(one))) << b;
    EXPECT_EQ(one, FromUtf16(ToUtf16(one))) << b;
  }
  EXPECT_EQ(251, withCharacter);
}

TEST(CodePage, UndefinedBytesHaveNoCharacter) {
  for (unsigned char b : {0x81, 0x83, 0x88, 0x90, 0x98}) {
    SCOPED_TRACE(int(b));
    EXPECT_FALSE(ToUnicode(b).has_value());
    EXPECT_EQ("\xEF\xBF\xBD", ToUtf8(std::string(1, char(b))));
    EXPECT_THROW(ToUtf8(std::string(1, char(b)), OnUnmapped::Refuse), CodePageError);
  }
}

TEST(CodePage, HungarianLettersAndSourceLiterals) {
  // The sources are compiled with the Windows-1250 execution set, so this literal is single bytes.
  const std::string ansi = "Sikertelen keresés! őŐűŰ";
  EXPECT_EQ(24u, ansi.size());
  EXPECT_EQ("Sikertelen keres\xC3\xA9s! \xC5\x91\xC5\x90\xC5\xB1\xC5\xB0", ToUtf8(ansi));
  EXPECT_EQ(u"Sikertelen keresés! őŐűŰ", ToUtf16(ansi));
  EXPECT_EQ('\xF5', FromUtf8("\xC5\x91")[0]);  // ő
}

TEST(CodePage, CharactersWithoutFormAreRefusedOrReplaced) {
  struct Case {
    const char* name;
    std::string utf8;
    size_t offset;
  };
  const Case cases[] = {
      {"cyrillic", "ab\xD0\x96", 2},      // Ж
      {"emoji", "\xF0\x9F\x98\x80x", 0},  // outside the BMP
      {"lone continuation", "a\x80", 1}, {"truncated sequence", "ok\xC3", 2},
      {"overlong slash", "\xC0\xAF", 0}, {"surrogate half", "\xED\xA0\x80", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      FromUtf8(c.utf8, OnUnmapped::Refuse);
      ADD_FAILURE() << "not refused";
    } catch (const CodePageError& e) {
      EXPECT_EQ(c.offset, e.Offset());
    }
    EXPECT_NE(std::string::npos, FromUtf8(c.utf8, OnUnmapped::QuestionMark).find('?'));
  }
  EXPECT_EQ("?x", FromUtf16(u"\U0001F600x", OnUnmapped::QuestionMark));
  EXPECT_THROW(FromUtf16(std::u16string(1, char16_t(0xDC00)), OnUnmapped::Refuse), CodePageError);
}
