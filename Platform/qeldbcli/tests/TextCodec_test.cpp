// Texts cross into the store as UTF-8 without loss and keep the order of their Windows-1250
// bytes, which differs from Unicode order for letters such as Ő and Ö.
#include "TextCodec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace qeldb;

namespace {

std::string Utf8(const std::string& cp1250) {
  std::string out;
  AppendUtf8(out, cp1250.data(), cp1250.size());
  return out;
}

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

TEST(TextCodec, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Utf8(all);
  std::string back(all.size(), '\0');
  ASSERT_EQ(all.size(), ToCp1250(utf8.data(), utf8.size(), back.data(), back.size()));
  EXPECT_EQ(all, back);
  EXPECT_EQ("\xC5\x90", Utf8("Ő"));
}

TEST(TextCodec, ConversionIsBoundedAndMarksForeignCharacters) {
  char out[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(3u, ToCp1250("abcdef", 6, out, 3));
  EXPECT_EQ('x', out[3]);
  const std::string foreign =
      "\xE6\x97\xA5"
      "a";  // a CJK character, then 'a'
  EXPECT_EQ(2u, ToCp1250(foreign.data(), foreign.size(), out, 4));
  EXPECT_EQ('?', out[0]);
  EXPECT_EQ('a', out[1]);
}

TEST(TextCodec, OrdersByWindows1250Bytes) {
  struct Case {
    const char* name;
    std::string a, b;
    int expected;
  };
  const std::vector<Case> cases = {
      {"ASCII", "Anna", "Bela", -1},
      {"upper before lower", "Zoli", "anna", -1},
      {"prefix first", "Ora", "Oral", -1},
      {"equal", "Ödön", "Ödön", 0},
      {"O-double-acute before O-umlaut", "Őrs", "Öcsi", -1},
      {"accented after ASCII", "zeta", "Ábel", -1},
      {"e-acute after f", "éva", "fanni", 1},
      {"o-double-acute before o-umlaut", "ő", "ö", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string a = Utf8(c.a), b = Utf8(c.b);
    EXPECT_EQ(c.expected,
              Sign(CompareCp1250(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()))));
    EXPECT_EQ(-c.expected,
              Sign(CompareCp1250(b.data(), static_cast<int>(b.size()), a.data(), static_cast<int>(a.size()))));
  }
}

// Text written by outside tools may hold any bytes; the store's index order needs a total order
// on all of them, or its index order is undefined.
TEST(TextCodec, OrderIsTotalOnAnyBytes) {
  auto cmp = [](const std::string& a, const std::string& b) {
    return Sign(CompareCp1250(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size())));
  };
  EXPECT_EQ(-cmp("AB", "A\xB5"), cmp("A\xB5", "AB"));
  EXPECT_NE(0, cmp("A\xB5", "AB"));
  EXPECT_NE(0, cmp("A", "\xC1\x81"));  // an overlong 'A' is not the same text

  // Bytes that make valid, broken, overlong and cut sequences next to ASCII.
  const std::string alphabet = std::string("AB\x7F", 3) + "\xB5\xC3\xA9\xC5\x90\xE2\x82\xAC\x80\xF0\x9F\xC1\x81\xFF";
  std::mt19937 random(20261217);
  auto text = [&] {
    std::string s(random() % 7, '\0');
    for (char& c : s) c = alphabet[random() % alphabet.size()];
    return s;
  };
  for (int round = 0; round < 5000; ++round) {
    const std::string t[3] = {text(), text(), text()};
    for (int x = 0; x < 3; ++x) {
      for (int y = 0; y < 3; ++y) {
        ASSERT_EQ(-cmp(t[x], t[y]), cmp(t[y], t[x]))
            << testing::PrintToString(t[x]) << " " << testing::PrintToString(t[y]);
        ASSERT_EQ(t[x] == t[y], cmp(t[x], t[y]) == 0)
            << testing::PrintToString(t[x]) << " " << testing::PrintToString(t[y]);
        for (int z = 0; z < 3; ++z) {
          if (cmp(t[x], t[y]) <= 0 && cmp(t[y], t[z]) <= 0) {
            ASSERT_LE(cmp(t[x], t[z]), 0) << testing::PrintToString(t[x]) << " " << testing::PrintToString(t[y]) << " "
                                          << testing::PrintToString(t[z]);
          }
        }
      }
    }
  }
}
