// The seed loader on a station through the library: rows of every field type written with NewRec
// and found again exactly as meant, accented texts and keys kept, and a file with a row that does
// not fit refused with its file, line and field while nothing of that file is written.
#include "SeedLoader.h"

#include <gtest/gtest.h>

#include "TestStation.h"
#include "qeldbcli.h"

using namespace qeldbtest;

namespace {

// Gives the loader the number the library knows each database by. NOXKALAP is left out on purpose:
// the refusal test uses it as a database the station lacks.
const qeldb::DatabaseNumbers kNumbers = {{"SYSDB", kSysDb}, {"QDBTEST", kDb}};

// Each test gets a station and a connection of its own, so counts start from zero. TearDown runs
// before the members are destroyed, which frees the connection while the station still exists.
class SeedLoading : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(0, Connect(station.Path(), &connection)); }
  void TearDown() override { FreeDbHandler(connection); }

  // Nothing returned means the file was loaded, so the tests assert false for success.
  std::optional<qeldb::SeedError> Load(const std::string& text) {
    return qeldb::LoadSeed(connection, kNumbers, "t.seed", text);
  }
  int32_t Count(int32_t table) {
    int32_t n = 0;
    const int32_t rc = GetCount(connection, kDb, table, &n);
    // 10002 is taken as an empty table. Any other error code comes back negated, so it cannot be
    // mistaken for one of the expected counts.
    return rc == 0 ? n : rc == 10002 ? 0 : -rc;
  }

  TempStation station;
  int32_t connection = 0;
};

TEST_F(SeedLoading, EveryFieldTypeIsStoredAndFoundAgainAsWritten) {
  struct Case {
    const char* name;
    std::string lines;  // the table and row statements, UTF-8
    int32_t table;
    Rec probe;  // the primary key of the row
    Rec expected;
  };
  // The rows go into one file and so need different keys, 1 to 8 and -9 in SZAMOK. `expected` sets
  // only the fields its row names; the rest must be zero in the stored record too.
  const std::vector<Case> cases = {
      {"16-bit", "table SZAMOK N_ID N_ROVID\nrow 1 -32768", kSzamok, Rec(kSzamok).Int("N_ID", 1),
       Rec(kSzamok).Int("N_ID", 1).Int("N_ROVID", -32768)},
      {"unsigned 16-bit", "table SZAMOK N_ID N_UROVID\nrow 2 65535", kSzamok, Rec(kSzamok).Int("N_ID", 2),
       Rec(kSzamok).Int("N_ID", 2).Int("N_UROVID", 65535)},
      {"unsigned 32-bit", "table SZAMOK N_ID N_UHOSSZU\nrow 3 4294967295", kSzamok, Rec(kSzamok).Int("N_ID", 3),
       Rec(kSzamok).Int("N_ID", 3).Int("N_UHOSSZU", 4294967295)},
      {"address", "table SZAMOK N_ID N_CIM\nrow 4 4000000000", kSzamok, Rec(kSzamok).Int("N_ID", 4),
       Rec(kSzamok).Int("N_ID", 4).Int("N_CIM", 4000000000)},
      {"4-byte float", "table SZAMOK N_ID N_VALOS\nrow 5 -2.5", kSzamok, Rec(kSzamok).Int("N_ID", 5),
       Rec(kSzamok).Int("N_ID", 5).Real("N_VALOS", -2.5)},
      {"8-byte float", "table SZAMOK N_ID N_DUPLA\nrow 6 1e300", kSzamok, Rec(kSzamok).Int("N_ID", 6),
       Rec(kSzamok).Int("N_ID", 6).Real("N_DUPLA", 1e300)},
      {"one byte", U8(u8"table SZAMOK N_ID N_JEL\nrow 7 ő"), kSzamok, Rec(kSzamok).Int("N_ID", 7),
       Rec(kSzamok).Int("N_ID", 7).Text("N_JEL", "ő")},
      {"raw bytes", "table SZAMOK N_ID N_NYERS\nrow 8 abc", kSzamok, Rec(kSzamok).Int("N_ID", 8),
       Rec(kSzamok).Int("N_ID", 8).Raw("N_NYERS", "abc")},
      {"text at its width", U8(u8"table SZAMOK N_ID N_MEGJ\nrow -9 Győrőről"), kSzamok, Rec(kSzamok).Int("N_ID", -9),
       Rec(kSzamok).Int("N_ID", -9).Text("N_MEGJ", "Győrőről")},
      {"accented text key", U8(u8"table SZOVEG SZ_ID SZ_NEV SZ_SZAM\nrow Ő1 \"Tükörfúrógép Győrben\" -7"), kSzoveg,
       Rec(kSzoveg).Text("SZ_ID", "Ő1"),
       Rec(kSzoveg).Text("SZ_ID", "Ő1").Text("SZ_NEV", "Tükörfúrógép Győrben").Int("SZ_SZAM", -7)},
  };
  // Joined into a single file, the cases also show that a table may be named again by a later
  // statement.
  std::string text = "database QDBTEST\n";
  for (const Case& c : cases) text += c.lines + "\n";
  const std::optional<qeldb::SeedError> error = Load(text);
  ASSERT_FALSE(error) << error->Text();
  // Nine of the ten rows are in SZAMOK; the accented key goes to SZOVEG.
  EXPECT_EQ(9, Count(kSzamok));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy is searched with, because FindRec puts the record it finds into the buffer that held
    // the key.
    Rec found = c.probe;
    ASSERT_EQ(0, FindRec(connection, kDb, c.table, found.Size(), found.Ref()));
    EXPECT_EQ(Rec(c.expected).Bytes(), found.Bytes());
  }
}

TEST_F(SeedLoading, ARefusedFileWritesNothingAndNamesFileLineAndField) {
  // This row stays in the station for all the cases below: it is the key already taken in one of
  // them, and the one SZOVEG record that must remain after each refusal.
  ASSERT_FALSE(Load("database QDBTEST\ntable SZOVEG SZ_ID\nrow KESZ\n"));
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  const std::string head = "database QDBTEST\ntable SZOVEG SZ_ID SZ_NEV\nrow UJ1 egy\n";
  // Keys are checked against earlier rows of the file as well as against the station. The two
  // EGYEDI rows differ in E_ID but share 1 and x, so the refusal names the compound key E_AB,
  // which the file itself never mentions.
  const std::vector<Case> cases = {
      {"a text one byte too long", head + U8(u8"row UJ2 \"Tükörfúrógép Győrben!\"\n"),
       "t.seed:4: SZ_NEV: 21 bytes in Windows-1250, the field holds 20"},
      {"an unknown table", head + "table NINCS N_ID\nrow 1\n", "t.seed:4: NINCS: no such table in QDBTEST"},
      {"an unknown field", head + "table SZAMOK N_ID N_NINCS\nrow 1 2\n", "t.seed:4: N_NINCS: no such field in SZAMOK"},
      {"a number out of range", head + "table SZAMOK N_ID N_ROVID\nrow 1 40000\n",
       "t.seed:5: N_ROVID: 40000 is out of range -32768..32767"},
      {"a character without a Windows-1250 form", head + U8(u8"row UJ2 \"Ωmega\"\n"),
       "t.seed:4: SZ_NEV: U+03A9 has no Windows-1250 form"},
      {"a unique key twice in the file", head + "row UJ1 ketto\n",
       "t.seed:4: SZ_ID: the value of a unique key is taken already"},
      {"a unique key the station holds", head + "table SZAMOK N_ID\nrow 1\ntable SZOVEG SZ_ID\nrow KESZ\n",
       "t.seed:7: SZ_ID: the value of a unique key is taken already"},
      {"a unique compound key", head + "table EGYEDI E_ID E_A E_B\nrow e1 1 x\nrow e2 1 x\n",
       "t.seed:6: E_AB: the value of a unique key is taken already"},
      {"a database the station lacks", "database NOXKALAP\ntable CIMEK CIM_ID\nrow X\n",
       "t.seed:1: NOXKALAP: not a database of this station"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<qeldb::SeedError> error = Load(c.text);
    ASSERT_TRUE(error);
    EXPECT_EQ(c.error, error->Text());
    // The cases share one station, so a row left behind by any of them would show here or in the
    // next case.
    EXPECT_EQ(1, Count(kSzoveg));
    EXPECT_EQ(0, Count(kSzamok));
    EXPECT_EQ(0, Count(kEgyedi));
  }
  // No transaction was left open behind a refusal.
  EXPECT_FALSE(Load(head));
  // KESZ and UJ1. The same head was part of nearly every refused file, and its key could not be
  // free now if one of them had kept its row.
  EXPECT_EQ(2, Count(kSzoveg));
}

}  // namespace
