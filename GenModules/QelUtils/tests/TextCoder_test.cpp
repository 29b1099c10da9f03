// The settings coders: exact coded form, round trip of every byte, the 10-byte key period.
#include "QelUtils/TextCoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QelUtils/QelExcept.h"

namespace {

// The first ten characters, "qwertyuiop", are the ones that take part in coding. The expected
// texts show that byte 0 is combined with 'w', not 'q', and that the tenth byte wraps round to
// 'q': the final '\n' of the settings text gives 0x0A ^ 0x71 = 0x7B, written "LH".
const std::string kCoderKey = "qwertyuiop asdfghjkl zxcvb";

TEST(xTextCoder, EncodesEachByteAsTwoLettersLowNibbleFirst) {
  xTextCoder coder(kCoderKey);
  struct Case {
    const char* name;
    std::string plain;
    std::string coded;
  };
  const std::vector<Case> cases = {
      {"empty", "", ""},
      {"two letters", "AB", "GDHC"},  // 'A' ^ 'w' = 0x36, 'B' ^ 'e' = 0x27
      {"a settings text", "[A]\r\nB=1\r\n", "MCECPCJHDHHDEFOFNHLH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.coded, coder.Encode(c.plain));
    EXPECT_EQ(c.plain, coder.Decode(c.coded));
  }
}

TEST(xTextCoder, RoundTripsEveryByteValue) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  xTextCoder coder(kCoderKey);
  // The input holds the zero byte and the bytes above 127, so a coder that stopped at a terminator
  // or mishandled signed characters would fail the length or letter checks.
  const std::string coded = coder.Encode(all);
  ASSERT_EQ(512u, coded.size());
  for (char c : coded) EXPECT_TRUE(c >= 'A' && c <= 'P') << int(c);
  EXPECT_EQ(all, coder.Decode(coded));
}

TEST(xTextCoder, KeyRepeatsEveryTenBytesAndOnlyItsFirstTenCharactersCount) {
  xTextCoder coder(kCoderKey);
  const std::string coded = coder.Encode(std::string(21, 'x'));
  // With 21 bytes, i runs from 0 to 10, so the last step compares byte 10 with byte 20 and reaches
  // a third period.
  for (size_t i = 0; i + 10 < 21; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(coded.substr(2 * i, 2), coded.substr(2 * (i + 10), 2));
  }
  // Equal plain bytes must still differ inside one period: 'x' ^ 'w' = 0x0F gives "PA", 'x' ^ 'e'
  // = 0x1D gives "NB".
  EXPECT_NE(coded.substr(0, 2), coded.substr(2, 2));
  xTextCoder sameStart("qwertyuiopXXXXXXXXXXXXXXXX");
  EXPECT_EQ(coded, sameStart.Encode(std::string(21, 'x')));
}

TEST(xTextCoder, DecodesAnyTextWithoutRaising) {
  xTextCoder coder(kCoderKey);
  EXPECT_EQ(2u, coder.Decode("zz!").size());  // odd length: the last letter decodes alone
  // A lone last letter pairs with the character code 0.
  EXPECT_EQ(std::string(1, char((((0 - 65) * 16 + ('G' - 65)) & 0xFF) ^ 'w')), coder.Decode("G"));
}

TEST(xTextCoder, RefusesAKeyShorterThanTenCharacters) {
  try {
    xTextCoder coder("short");
    FAIL() << "a short key was taken";
  } catch (const QelExceptBase& e) {
    EXPECT_EQ(13, e.GetCode());
  }
}

TEST(BaseTextCoder, LeavesTextsUnchanged) {
  BaseTextCoder coder;
  // The explicit length 4 keeps the text whole; without it the string would end at the embedded
  // zero.
  const std::string text("a\0b\xFF", 4);
  EXPECT_EQ(text, coder.Encode(text));
  EXPECT_EQ(text, coder.Decode(text));
}

}  // namespace
