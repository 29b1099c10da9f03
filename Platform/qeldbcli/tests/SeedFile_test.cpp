// The seed file reader: tables and rows as written, the lines it refuses, and record images made
// from a row against the dictionary.
#include <cstring>

#include <gtest/gtest.h>

#include "SeedFile.h"
#include "TestStation.h"

using namespace qeldbtest;

TEST(SeedFile, ReadsTablesAndRowsInFileOrder) {
  std::vector<qeldb::SeedTable> tables;
  std::string why;
  ASSERT_TRUE(qeldb::ParseSeed("# comment\n\ntable SZOVEG SZ_ID SZ_SZAM  # tail\nrow A 1\nrow B -2\n"
                               "table SZAMOK N_ID\nrow 7",
                               tables, &why))
      << why;
  ASSERT_EQ(2u, tables.size());
  EXPECT_EQ("SZOVEG", tables[0].name);
  EXPECT_EQ((std::vector<std::string>{"SZ_ID", "SZ_SZAM"}), tables[0].columns);
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"A", "1"}, {"B", "-2"}}), tables[0].rows);
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"7"}}), tables[1].rows);
}

TEST(SeedFile, RefusesMalformedLines) {
  struct Case {
    const char* name;
    const char* text;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"a row before any table", "row A", "line 1: a row before any table"},
      {"a table without columns", "table SZOVEG", "line 1: a table needs a name and columns"},
      {"too few values", "table T A B\nrow 1", "line 2: the row does not have one value per column"},
      {"too many values", "table T A\nrow 1 2", "line 2: the row does not have one value per column"},
      {"an unknown word", "\ntabel T A", "line 2: unknown word tabel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<qeldb::SeedTable> tables;
    std::string why;
    EXPECT_FALSE(qeldb::ParseSeed(c.text, tables, &why));
    EXPECT_EQ(c.error, why);
  }
}

TEST(SeedFile, MakesRecordsByTheDictionary) {
  const qeldb::TableDesc& szamok = *TestDict().Table(kSzamok);
  struct Case {
    const char* name;
    std::vector<std::string> columns, values;
    const char* error;  // empty: the image is made
  };
  const std::vector<Case> cases = {
      {"numbers of every width", {"N_ID", "N_ROVID", "N_UHOSSZU", "N_DUPLA"}, {"-5", "-300", "4000000000", "2.5"}, ""},
      {"a one-character field", {"N_JEL"}, {"X"}, ""},
      {"a text at its width", {"N_MEGJ"}, {"12345678"}, ""},
      {"a text over its width", {"N_MEGJ"}, {"123456789"}, "value too long for N_MEGJ"},
      {"a number out of range", {"N_ROVID"}, {"40000"}, "bad number for N_ROVID"},
      {"a negative unsigned number", {"N_UHOSSZU"}, {"-1"}, "bad number for N_UHOSSZU"},
      {"not a number", {"N_ID"}, {"12x"}, "bad number for N_ID"},
      {"an unknown field", {"NINCS"}, {"1"}, "SZAMOK has no field NINCS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const qeldb::SeedTable seed{"SZAMOK", c.columns, {c.values}};
    std::vector<uint8_t> image;
    std::string why;
    EXPECT_EQ(std::string(c.error).empty(), qeldb::SeedRecord(szamok, seed, c.values, image, &why));
    EXPECT_EQ(c.error, why);
  }
  const qeldb::SeedTable seed{"SZAMOK", {"N_ID", "N_ROVID", "N_DUPLA", "N_MEGJ"}, {}};
  std::vector<uint8_t> image;
  std::string why;
  ASSERT_TRUE(qeldb::SeedRecord(szamok, seed, {"-5", "-300", "2.5", "abc"}, image, &why));
  Rec r(kSzamok);
  std::memcpy(r.Data(), image.data(), image.size());
  EXPECT_EQ(-5, r.Int("N_ID"));
  EXPECT_EQ(-300, r.Int("N_ROVID"));
  EXPECT_EQ(2.5, r.Real("N_DUPLA"));
  EXPECT_EQ("abc", r.Text("N_MEGJ"));
}
