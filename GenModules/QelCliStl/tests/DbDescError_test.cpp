// Texts and severity of the client layer's result codes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "QelCliStl/DbDescError.h"

namespace {

struct TextCase {
  const char* name;
  int code;
  StrVector args;
  std::string text;
  bool fatal;
};

TEST(DbDescError, TextsWithArgumentsAndSeverity) {
  const std::vector<TextCase> cases = {
      {"first database code", 10000, {}, "Lockolási hiba!", false},
      {"10044 is the unknown text, fatal", 10044, {}, "Ismeretlen hibakód!", true},
      {"argument without a place is appended", 10038, StrVector("pfOpenDbExA"),
       "A függvény nem használható!\n (pfOpenDbExA)", false},
      {"last database code",
       10072,
       {},
       "Adatbázis átalakítási hiba történt - az adatok nem tölthetőek át az új szerkezetbe!",
       false},
      {"damaged structure", 10070, {}, "Az adatbázis szerkezete megsérült, vagy részek hiányoznak!", true},
      {"first client code", 2000, {}, "Táblatér nem elérhető!", true},
      {"numbered place", 2018, StrVector("WHERE"), "Hibás kulcsszó: WHERE!", true},
      {"last client code", 2045, {}, "Üres FROM utasítás!", true},
      {"zero", 0, {}, "Ismeretlen hibakód!", false},
      {"minus one", -1, {}, "Ismeretlen hibakód!", true},
      {"-20000 is no socket error", -20000, {}, "Ismeretlen hibakód!", true},
      {"below the client codes", 1999, {}, "Ismeretlen hibakód!", true},
      {"above the client codes", 2046, {}, "Ismeretlen hibakód!", true},
      {"our own code of a cut commit nobody can tell",
       10073,
       {},
       "Nem tudható, hogy a mentés megtörtént-e! Újabb mentés előtt keresse meg a mentett adatokat.",
       true},
      {"above the database codes", 10074, {}, "Ismeretlen hibakód!", true},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DbDescError e(c.code, QelErrPos("GenModules/QelCliStl/DbDescMap", "DbDescMap::_OpenTablespace", 12), c.args);
    EXPECT_EQ(c.text, std::string(e.what()));
    EXPECT_EQ(c.fatal, e.IsFatal());
  }
}

TEST(DbDescError, FiftyDatabaseCodesAreFatal) {
  const std::set<int> notFatal = {10000, 10002, 10005, 10019, 10020, 10038, 10040, 10041, 10054, 10056, 10058, 10059,
                                  10060, 10061, 10062, 10063, 10064, 10066, 10067, 10068, 10069, 10071, 10072};
  int fatal = 0;
  for (int code = 10000; code <= 10072; ++code) {
    SCOPED_TRACE(code);
    const DbDescError e(code, QelErrPos(), StrVector());
    EXPECT_EQ(notFatal.count(code) == 0, e.IsFatal());
    EXPECT_STRNE("", e.GetText());
    fatal += e.IsFatal() ? 1 : 0;
  }
  EXPECT_EQ(50, fatal);
}

TEST(DbDescError, SocketErrorNamesTheWsaNumber) {
  const DbDescError e(-20061, QelErrPos(), StrVector());
  const std::string text = e.GetText();
  const std::string tail = "Hibakód: WSA-10061.";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(tail, text.substr(text.size() - tail.size()));
  EXPECT_TRUE(e.IsFatal());
}

TEST(DbDescError, CaughtAsBaseKeepsCodeAndPosition) {
  try {
    throw DbDescError(2003, QelErrPos("GenModules/QelCliStl/DbStruct", "DbStruct::GetFldEntry", 7),
                      StrVector() << "CIMEK"
                                  << "NINCS");
  } catch (const QelExceptBase& e) {
    EXPECT_EQ(2003, e.GetCode());
    EXPECT_EQ("DbStruct::GetFldEntry", e.GetPosition().function);
    EXPECT_EQ(std::string("Mező nem elérhető!\n (CIMEK, NINCS)"), e.what());
  }
}

}  // namespace
