// Texts, classification, argument merging and positions of the exception family.
#include "QelUtils/QelExcept.h"

#include <cerrno>

#include <gtest/gtest.h>

namespace {

TEST(QelExcept, ClassifiesCodes) {
  struct Case {
    int code;
    bool error;
    bool fatal;
    const char* text;
  };
  // The rows stand at the edges of the code ranges: 249 is still an error and 250 is not, 499 is
  // neither error nor fatal and 500 is both. Among the low codes fatality varies one by one, as
  // with 7 and 8. A code without a text of its own gives the text of code 1.
  const Case cases[] = {
      {0, true, false, "Nincs hiba!"},
      {1, true, true, "Ismeretlen hiba!"},
      {2, true, true, "Nincs elég memória!"},
      {4, true, true, "Nem megengedett művelet!"},
      {5, true, false, "Ez a funkció még nem működőképes!"},
      {7, true, false, "Modul leválasztása sikertelen!"},
      {8, true, true, "Hiányzó objektum!"},
      {9, true, true, "Érvénytelen objektum!"},
      {10, true, false, "Az érték túl nagy!"},
      {21, true, false, "Inicializáció megszakadt"},
      {22, true, false, "Ismeretlen hiba!"},
      {249, true, false, "Ismeretlen hiba!"},
      {250, false, false, "Inicializáció megszakadt"},
      {251, false, false, "Ismeretlen hiba!"},
      {300, false, false, "Ismeretlen hiba!"},
      {499, false, false, "Ismeretlen hiba!"},
      {500, true, true, "Ismeretlen hiba!"},
      {-5, true, true, "Ismeretlen hiba!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const QelExceptBase e(c.code);
    EXPECT_EQ(c.error, e.IsError());
    EXPECT_EQ(c.fatal, e.IsFatal());
    EXPECT_FALSE(e.IsCritical());
    EXPECT_STREQ(c.text, e.what());
    // Built from a code alone, the exception has no position, and its text is empty rather than
    // bare labels.
    EXPECT_EQ("", e.GetPositionText(true));
  }
}

TEST(QelExcept, MessageExceptionIsFatalWithCodeMinusOne) {
  // A message takes the place of a code, so the code becomes -1, which counts as fatal like the -5
  // above.
  const QelExceptBase e("Valami elromlott");
  EXPECT_EQ(-1, e.GetCode());
  EXPECT_STREQ("Valami elromlott", e.what());
  EXPECT_TRUE(e.IsFatal());
  const PlvVectorExcept v;
  EXPECT_STREQ("Hiányzó elem!", v.what());
  EXPECT_EQ(-1, v.GetCode());
  // Unlike the vector exception, this one carries a regular code, 8, and takes its text from
  // there.
  const PlvMapExcept m;
  EXPECT_EQ(8, m.GetCode());
  EXPECT_STREQ("Hiányzó objektum!", m.what());
}

TEST(QelExcept, MergesArgumentsIntoText) {
  struct Case {
    const char* name;
    const char* message;  // nullptr: use the code's own text
    int code;
    StrVector args;
    const char* expected;
  };
  // Arguments that found no place are added in brackets: "hiba %3" with two arguments keeps the 3
  // and lists both. Numbered places are served first, so in "%2: %s" the b is taken and %s gets a.
  // Without arguments the text is left as it is, doubled percent signs included.
  const Case cases[] = {
      {"code 20 fills its three places", nullptr, 20,
       StrVector() << "prog"
                   << "-x" << 3,
       "A \"prog -x\" futtatása során hibalépett fel! Hibkód: 3"},
      {"no place appends the arguments", nullptr, 18,
       StrVector() << "a"
                   << "b",
       "Érvénytelen adat!\n (a, b)"},
      {"numbered place", "A %1 megnyitása sikertelen!", -1, StrVector() << "x.ini", "A x.ini megnyitása sikertelen!"},
      {"one argument named twice", "%1 és %1", -1, StrVector() << "a", "a és a"},
      {"place beyond the arguments keeps its digit", "hiba %3", -1,
       StrVector() << "a"
                   << "b",
       "hiba 3\n (a, b)"},
      {"numbered and successive places", "%2: %s", -1,
       StrVector() << "a"
                   << "b",
       "b: a"},
      {"argument holding a place marker takes nothing", "%s és %s", -1,
       StrVector() << "%s"
                   << "b",
       "%s és b"},
      {"numbered argument holding %s takes nothing", "%1 %s", -1,
       StrVector() << "%s"
                   << "x",
       "%s x"},
      {"no arguments keep places and percent signs", "100%% %1", -1, StrVector(), "100%% %1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A given message goes in with an empty position; a null one selects the constructor that
    // looks the text up by code.
    if (c.message) {
      const QelExceptBaseArg e(c.message, QelErrPos(), c.args);
      EXPECT_STREQ(c.expected, e.what());
    } else {
      const QelExceptBaseArg e(c.code, c.args);
      EXPECT_STREQ(c.expected, e.what());
    }
  }
}

TEST(QelExcept, DateTimeTextsFallBackToGenericOnes) {
  // Code 18 is not a date-time code, so the general text is used, while 651 and 663 have texts of
  // their own. An empty argument list adds no brackets.
  EXPECT_STREQ("Érvénytelen adat!", qelDate::QelExceptDateTime(18, StrVector()).what());
  EXPECT_STREQ("Érvénytelen dátum!", qelDate::QelExceptDateTime(651, StrVector()).what());
  EXPECT_STREQ("Dátum tár írási hiba", qelDate::QelExceptDateTime(663, StrVector()).what());
  EXPECT_STREQ("Érvénytelen dátum!\n (2024.02.30.)",
               qelDate::QelExceptDateTime(651, StrVector() << "2024.02.30.").what());
}

TEST(QelExcept, PositionTexts) {
  const QelExceptBaseArg e(13, QelErrPos("GenModules/QelUtils/QelUtils", "qelutils::ToDec", 42), StrVector());
  // True gives one item per line with tabs, false a single line with commas.
  EXPECT_EQ("file:\tGenModules/QelUtils/QelUtils\nfunction:\tqelutils::ToDec\nline:\t42", e.GetPositionText(true));
  EXPECT_EQ("file: GenModules/QelUtils/QelUtils, function: qelutils::ToDec, line: 42", e.GetPositionText(false));
  // The places are filled in the order file, function, line.
  EXPECT_EQ("GenModules/QelUtils/QelUtils|qelutils::ToDec|42", e.FormatPosition("%s|%s|%d"));
}

TEST(QelExcept, CopiesKeepEverything) {
  QelExceptBaseArg e("%1!", QelErrPos("f", "g", 1), StrVector() << "x");
  QelExceptBaseArg copy = e;
  // Changing the original after the copy was made shows that the copy has an argument list of its
  // own.
  e.GetArgs()[0] = "changed";
  EXPECT_STREQ("x!", copy.what());
  EXPECT_EQ("f", copy.GetPosition().file);
}

TEST(QelExcept, SystemErrorTakesTheSystemText) {
  // The code is an errno value, and the text comes from the system; the file name is added in
  // brackets, as the system text has no place for it.
  const QelExceptSys e(ENOENT, QelErrPos("f", "g", 1), StrVector() << "a.txt");
  EXPECT_STREQ("No such file or directory\n (a.txt)", e.what());
  EXPECT_EQ(ENOENT, e.GetCode());
  EXPECT_EQ("", e.GetExtraText());

  // Code 0 is no failure of the look-up: the system's text for it, the arguments as passed.
  const QelExceptSys none(0, QelErrPos(), StrVector() << "x");
  EXPECT_STREQ("Success\n (x)", none.what());
  EXPECT_EQ(StrVector("x"), none.GetArgs());

  // A code the system has no text for: the text of the failed look-up stands in, with the code.
  const QelExceptSys unknown(99999, QelErrPos(), StrVector() << "ignored");
  // The caller's argument is dropped here: the list holds just the code, as text.
  EXPECT_EQ(1u, unknown.GetArgs().size());
  EXPECT_EQ("99999", unknown.GetArgs()[0]);
}

}  // namespace
