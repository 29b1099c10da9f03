// The string list's appends, number texts in a radix, checked containers and the 64-bit counter.
#include "QelUtils/plvString.h"

#include <gtest/gtest.h>

#include "QelUtils/QelExcept.h"
#include "QelUtils/plvLongLong.h"

namespace {

TEST(StrVector, AppendsNumbersAsTexts) {
  StrVector v;
  v << 5 << "x" << 2.5 << -1L << 4294967295u << 4294967295ul << 100.0 << 0.1 << std::string("s");
  const std::vector<std::string> expected = {"5", "x", "2.5", "-1", "4294967295", "4294967295", "100", "0.1", "s"};
  // The cast to the base class makes this a plain comparison of the elements, in order.
  EXPECT_EQ(expected, static_cast<const std::vector<std::string>&>(v));
  v.Assign("one");
  EXPECT_EQ(StrVector("one"), v);
  EXPECT_EQ(StrVector("7"), StrVector(7L));
}

TEST(plvString, NumberTextsInARadix) {
  struct Case {
    plvString actual;
    const char* expected;
  };
  // For whole numbers the second argument is the radix, but for a double it is the number of
  // decimals, so 10 with 2 gives "1010" and 12.5 with 2 gives "12.50". A negative int keeps its
  // sign in radix 10 but shows its 32-bit pattern in radix 16.
  const Case cases[] = {
      {plvString('A'), "A"},
      {plvString(255, 16), "ff"},
      {plvString(-5, 10), "-5"},
      {plvString(-1, 16), "ffffffff"},
      {plvString(static_cast<unsigned short>(65535), 10), "65535"},
      {plvString(static_cast<short>(-2), 10), "-2"},
      {plvString(4294967295u, 10), "4294967295"},
      {plvString(-9223372036854775807L - 1, 10), "-9223372036854775808"},
      {plvString(10, 2), "1010"},
      {plvString(12.5, 2), "12.50"},
  };
  // Both sides become std::string so that characters are compared, not pointers.
  for (const Case& c : cases) EXPECT_EQ(std::string(c.expected), std::string(c.actual));
}

TEST(plvString, FormatHasNoLengthLimit) {
  plvString s;
  const std::string longText(5000, 'x');
  s.Format("%s-%d", longText.c_str(), 42);
  EXPECT_EQ(longText + "-42", std::string(s));
}

TEST(plvString, EqualityNeedsTheSameLocale) {
  plvString a("szöveg");
  plvString b("szöveg");
  // A default-constructed std::locale is a copy of the current global one, so a string with no
  // locale set has to equal one given the global locale.
  const std::locale global;
  b.SetLocale(&global);
  EXPECT_TRUE(a == b);
  const std::locale classic = std::locale::classic();
  // Adding a facet yields an unnamed locale, which equals only itself and its copies, so it
  // differs from the classic one although the facet behaves alike. The locale owns the facet and
  // deletes it.
  const std::locale other(std::locale::classic(), new std::numpunct<char>());
  a.SetLocale(&classic);
  b.SetLocale(&other);
  EXPECT_FALSE(a == b);
  plvString copy(a);
  EXPECT_TRUE(copy == a);
  a.SetLocale(nullptr);
  EXPECT_EQ(nullptr, a.GetLocale());
}

TEST(Containers, CheckedAccessRaises) {
  PlvVector<int> v;
  EXPECT_THROW(v.Get(0), PlvVectorExcept);
  v.push_back(3);
  EXPECT_EQ(3, v.Get(0));
  PlvMap<std::string, int> m;
  try {
    m.GetValue("x");
    ADD_FAILURE();
  } catch (const PlvMapExcept& e) {
    EXPECT_EQ(8, e.GetCode());
  }
  // The failed lookup must not have inserted the key, as operator[] of std::map would.
  EXPECT_TRUE(m.empty());
  PlvSet<int> s;
  s << 1 << 1 << 2;
  EXPECT_EQ(2u, s.size());
  EXPECT_TRUE(s.Has(2));
  // Removing the absent 7 is harmless, and Remove returns the set so that calls can be chained.
  s.Remove(7).Remove(2);
  EXPECT_FALSE(s.Has(2));
}

TEST(plvULonglong, AddsWithCarryAndRefusesOverflow) {
  // The constructor takes the high word first. Adding 1 to a full low word wraps it to 0 and
  // carries 1 into the high word.
  plvULonglong a(0, 4294967295u);
  a += plvULonglong(0, 1);
  EXPECT_EQ(1u, a.High());
  EXPECT_EQ(0u, a.Low());
  EXPECT_TRUE(plvULonglong(1, 0) > plvULonglong(0, 4294967295u));
  EXPECT_FALSE(plvULonglong(0, 4294967295u) > plvULonglong(1, 0));

  struct Case {
    const char* name;
    plvULonglong start;
    plvULonglong add;
    StrVector args;  // the high word (after adding the other's, when a carry overflows) and the other's
  };
  // Overflow can arise at two points, and the reported high word tells which. In the last case
  // 4294967294 + 1 still fits, then the carry from the low words does not, so the error names
  // 4294967295 rather than the starting value.
  const Case overflowing[] = {
      {"high words pass the maximum", plvULonglong(4294967295u, 0), plvULonglong(1, 0),
       StrVector() << "4294967295"
                   << "1"},
      {"carry into a full high word", plvULonglong(4294967295u, 4294967295u), plvULonglong(0, 1),
       StrVector() << "4294967295"
                   << "0"},
      {"carry after adding high words", plvULonglong(4294967294u, 4294967295u), plvULonglong(1, 1),
       StrVector() << "4294967295"
                   << "1"},
  };
  for (const Case& c : overflowing) {
    SCOPED_TRACE(c.name);
    plvULonglong v = c.start;
    try {
      v += c.add;
      ADD_FAILURE() << "no overflow raised";
    } catch (const QelExceptBaseArg& e) {
      EXPECT_EQ(12, e.GetCode());
      EXPECT_EQ(c.args, e.GetArgs());
    }
    // A refused addition must leave the left operand as it was, including when the high words had
    // already been summed before the carry failed.
    EXPECT_EQ(c.start.Value(), v.Value());  // unchanged
  }
}

}  // namespace
