// The scrambler's rotation per key digit and its round trip.
#include "Win/ScrambleCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Encoded(std::string_view key, std::string text) {
  win::CodeEncode(key, static_cast<uint32_t>(text.size()), reinterpret_cast<unsigned char*>(text.data()));
  return text;
}

TEST(ScrambleCode, RotatesEachByteRightByItsKeyDigit) {
  struct Case {
    const char* name;
    std::string key;
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"digit 1 moves the low bit to the top", "1", "\x01", "\x80"},
      {"digit 2", "2", "\x03", "\xC0"},
      {"digit 9 is one turn and one bit", "9", "\x01", "\x80"},
      {"digit 8 is a whole turn", "8", "\x5A", "\x5A"},
      {"digit 0 leaves the byte", "0", "\x5A", "\x5A"},
      {"a character below 0 leaves the byte", "/", "\x5A", "\x5A"},
      {"a byte above 127 counts as negative", "\xE9", "\x5A", "\x5A"},
      {"a letter counts past the digits", "A", "\x02", "\x01"},  // 17 steps: 2 turns and 1 bit
      {"the key repeats along the text", "12", std::string("\x01\x03\x01", 3), std::string("\x80\xC0\x80", 3)},
      {"an empty key changes nothing", "", "abc", "abc"},
      {"a zero byte stays zero", "7", std::string(1, '\0'), std::string(1, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.out, Encoded(c.key, c.in));
  }
}

TEST(ScrambleCode, DecodeRestoresEveryByteUnderAnEightDigitKey) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string key = "31415926";
  std::string text = Encoded(key, all);
  EXPECT_NE(all, text);
  win::CodeDecode(key, static_cast<uint32_t>(text.size()), reinterpret_cast<unsigned char*>(text.data()));
  EXPECT_EQ(all, text);
}

TEST(ScrambleCode, OnlyTheGivenLengthIsTouched) {
  std::string text = "\x01\x01";
  win::CodeEncode("1", 1, reinterpret_cast<unsigned char*>(text.data()));
  EXPECT_EQ("\x80\x01", text);
}

}  // namespace
