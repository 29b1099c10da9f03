// The seed file reader: statements with quoted values and comments, the lines it refuses, and
// record images of every field type made against the dictionary, with the width, range and
// Windows-1250 checks naming the file, line and field. Seed texts are written as u8 literals
// (the files are UTF-8); expected record bytes as plain literals (Windows-1250).
#include <charconv>
#include <cstring>
#include <ctime>

#include <gtest/gtest.h>

#include "SeedFile.h"
#include "TestStation.h"

using namespace qeldbtest;

namespace {

// A field of a record image as a text: its Windows-1250 bytes, or its number.
std::string Shown(const Rec& r, const qeldb::FieldDesc& f) {
  // Character fields are read in two ways, unsigned ones as raw bytes and the others as text. What
  // is neither character nor float goes through Int, so a single table of expected strings can
  // serve all the field types.
  if (f.type == 'c') return f.isUnsigned ? r.Raw(f.name) : r.Text(f.name);
  if (f.type != 'f' && f.type != 'F') return std::to_string(r.Int(f.name));
  char buf[32];
  // Without a format or precision, to_chars gives the shortest text that reads back as the same
  // number: -2.5 stays "-2.5", and 1e300 becomes "1e+300", which is why the expected text below
  // has a plus sign.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, r.Real(f.name));
  // to_chars writes no terminating zero, so the string is cut at `end`; a failed conversion gives
  // an empty string, which no case expects.
  return std::string(buf, ec == std::errc() ? end : buf);
}

}  // namespace

TEST(SeedFile, ReadsStatementsWithQuotedValuesAndComments) {
  const std::string text = "\xEF\xBB\xBF# a comment\r\ndatabase qdbtest\r\n\n" +
                           U8(u8"table Szoveg sz_id SZ_NEV   # tail\nrow A1 \"Fő utca #1\"\n") +
                           "row \"\" \"mond \"\"igen\"\"\"\ntable SZAMOK N_ID\n\trow 7";
  qeldb::Seed seed;
  qeldb::SeedError error;
  ASSERT_TRUE(qeldb::ParseSeed(text, "t.seed", seed, error)) << error.Text();
  // Database, table and field names are folded to upper case, while row values keep the case they
  // were written in.
  EXPECT_EQ("QDBTEST", seed.database);
  EXPECT_EQ(2, seed.line);
  ASSERT_EQ(2u, seed.tables.size());
  EXPECT_EQ("SZOVEG", seed.tables[0].name);
  EXPECT_EQ(4, seed.tables[0].line);
  EXPECT_EQ((std::vector<std::string>{"SZ_ID", "SZ_NEV"}), seed.tables[0].fields);
  ASSERT_EQ(2u, seed.tables[0].rows.size());
  EXPECT_EQ(5, seed.tables[0].rows[0].line);
  // A # inside quotes belongs to the value; only the one outside them, after SZ_NEV, began a
  // comment.
  EXPECT_EQ((std::vector<std::string>{"A1", U8(u8"Fő utca #1")}), seed.tables[0].rows[0].values);
  // An empty pair of quotes counts as a value, so this row still has two values for its two
  // fields, and a doubled quote inside a quoted value stands for a single one.
  EXPECT_EQ((std::vector<std::string>{"", "mond \"igen\""}), seed.tables[0].rows[1].values);
  ASSERT_EQ(1u, seed.tables[1].rows.size());
  EXPECT_EQ(8, seed.tables[1].rows[0].line);
  EXPECT_EQ(std::vector<std::string>{"7"}, seed.tables[1].rows[0].values);
}

TEST(SeedFile, RefusesMalformedLinesWithFileAndLine) {
  struct Case {
    const char* name;
    const char* text;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"no database statement", "# nothing\n", "t.seed:1: no database statement"},
      {"a table before the database", "table T A", "t.seed:1: a table before the database statement"},
      {"a second database", "database A\ndatabase B", "t.seed:2: a file seeds one database only"},
      {"a database that is no name", "database A-B", "t.seed:1: A-B: not a database name"},
      {"a row before any table", "database A\nrow 1", "t.seed:2: a row before any table statement"},
      {"a table without fields", "database A\ntable T", "t.seed:2: a table statement names the table and its fields"},
      {"a field named twice", "database A\ntable T F f", "t.seed:2: F: named twice"},
      {"too few values", "database A\ntable T A B\nrow 1", "t.seed:3: 1 values for 2 fields"},
      {"a quote not closed", "database A\ntable T A\nrow \"x y", "t.seed:3: a quoted value is not closed"},
      {"a quote run into a word", "database A\ntable T A\nrow \"x\"y",
       "t.seed:3: a quoted value must be followed by a blank"},
      {"an unknown statement", "database A\ntabel T A", "t.seed:2: unknown statement 'tabel'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qeldb::Seed seed;
    qeldb::SeedError error;
    EXPECT_FALSE(qeldb::ParseSeed(c.text, "t.seed", seed, error));
    // The whole message is compared, so the file name, the line and the wording are all fixed by
    // this table.
    EXPECT_EQ(c.error, error.Text());
  }
}

TEST(SeedFile, MakesRecordsOfEveryFieldTypeWithinItsRange) {
  struct Case {
    const char* name;
    const char* field;
    std::string value;     // UTF-8, as the file holds it
    std::string expected;  // the field read from the image, or the refusal
  };
  // Number cases sit at a limit or one step past it. Text widths are counted after conversion to
  // Windows-1250, not in UTF-8: the 8 characters at the width of N_MEGJ take 11 bytes in the seed
  // text but 8 in the record, so they fit, and one more letter is refused as 9. The 20-digit
  // number does not fit 64 bits either, yet must be reported as out of range and not as no number;
  // inf is likewise refused by range.
  const std::vector<Case> cases = {
      {"32-bit at its lowest", "N_ID", "-2147483648", "-2147483648"},
      {"32-bit past its highest", "N_ID", "2147483648",
       "t.seed:3: N_ID: 2147483648 is out of range -2147483648..2147483647"},
      {"32-bit given a fraction", "N_ID", "1.5", "t.seed:3: N_ID: '1.5' is not a whole number"},
      {"32-bit given no number", "N_ID", "12x", "t.seed:3: N_ID: '12x' is not a whole number"},
      {"32-bit far out of range", "N_ID", "99999999999999999999",
       "t.seed:3: N_ID: 99999999999999999999 is out of range -2147483648..2147483647"},
      {"16-bit at its lowest", "N_ROVID", "-32768", "-32768"},
      {"16-bit past its highest", "N_ROVID", "32768", "t.seed:3: N_ROVID: 32768 is out of range -32768..32767"},
      {"unsigned 16-bit at its highest", "N_UROVID", "65535", "65535"},
      {"unsigned 16-bit below zero", "N_UROVID", "-1", "t.seed:3: N_UROVID: -1 is out of range 0..65535"},
      {"unsigned 32-bit at its highest", "N_UHOSSZU", "4294967295", "4294967295"},
      {"address at its highest", "N_CIM", "4294967295", "4294967295"},
      {"address below zero", "N_CIM", "-1", "t.seed:3: N_CIM: -1 is out of range 0..4294967295"},
      {"4-byte float", "N_VALOS", "-2.5", "-2.5"},
      {"4-byte float out of range", "N_VALOS", "1e39", "t.seed:3: N_VALOS: 1e39 is out of range of a 4-byte float"},
      {"8-byte float", "N_DUPLA", "1e300", "1e+300"},
      {"8-byte float out of range", "N_DUPLA", "1e400", "t.seed:3: N_DUPLA: 1e400 is out of range of an 8-byte float"},
      {"8-byte float not finite", "N_DUPLA", "inf", "t.seed:3: N_DUPLA: inf is out of range of an 8-byte float"},
      {"one-byte field, an accented character", "N_JEL", U8(u8"ő"), "ő"},
      {"one-byte field, two characters", "N_JEL", "ab", "t.seed:3: N_JEL: 2 bytes in Windows-1250, the field holds 1"},
      {"raw field filled to its width", "N_NYERS", "abc", "abc"},
      {"raw field over its width", "N_NYERS", "abcd", "t.seed:3: N_NYERS: 4 bytes in Windows-1250, the field holds 3"},
      {"text at its width in Windows-1250", "N_MEGJ", U8(u8"Győrőről"), "Győrőről"},
      {"text one byte too long", "N_MEGJ", U8(u8"Győrőrből"),
       "t.seed:3: N_MEGJ: 9 bytes in Windows-1250, the field holds 8"},
      {"text without a Windows-1250 form", "N_MEGJ", U8(u8"aЖ"), "t.seed:3: N_MEGJ: U+0416 has no Windows-1250 form"},
      {"text that is not UTF-8", "N_MEGJ", "a\xFF", "t.seed:3: N_MEGJ: the text is not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = std::string("database QDBTEST\ntable SZAMOK ") + c.field + "\nrow \"" + c.value + "\"\n";
    qeldb::Seed seed;
    qeldb::SeedError error;
    // Parsing has to succeed for every case, even for the value that is not UTF-8: values are
    // checked against their field only when SeedRecords makes the images.
    ASSERT_TRUE(qeldb::ParseSeed(text, "t.seed", seed, error)) << error.Text();
    const qeldb::TableDesc* table = nullptr;
    std::vector<qeldb::SeedRecord> records;
    // `expected` holds either a refusal or a field value. A case that should be refused but passes
    // goes on to the comparison with Shown and fails there.
    if (!qeldb::SeedRecords(seed, seed.tables[0], TestDict(), &table, records, error)) {
      EXPECT_EQ(c.expected, error.Text());
      continue;
    }
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(3, records[0].line);
    Rec r(kSzamok);
    // Rec is used here only to read the image by field name, so the sizes must agree before its
    // bytes are replaced, or the field offsets would not fit.
    ASSERT_EQ(r.Bytes().size(), records[0].image.size());
    r.Bytes() = records[0].image;
    const qeldb::FieldDesc& f = Field(kSzamok, c.field);
    EXPECT_EQ(c.expected, Shown(r, f));
    // Fields the file does not name stay zero.
    size_t elsewhere = 0;
    // Looking at every byte outside the field also catches a value that spills over into its
    // neighbours, for example a text written past its width.
    for (size_t i = 0; i < records[0].image.size(); ++i)
      if ((i < static_cast<size_t>(f.offset) || i >= static_cast<size_t>(f.offset + f.length)) &&
          records[0].image[i] != 0)
        ++elsewhere;
    EXPECT_EQ(0u, elsewhere);
  }
}

TEST(SeedFile, RefusesNamesTheDictionaryDoesNotHoldAsFields) {
  struct Case {
    const char* name;
    const char* table;
    const char* error;
  };
  // None of these tables has a row, so the names must be checked even when there is nothing to
  // write, and the refusal carries the line of the table statement, 2.
  const std::vector<Case> cases = {
      {"an unknown table", "table NINCS A", "t.seed:2: NINCS: no such table in QDBTEST"},
      {"an unknown field", "table SZAMOK N_ID NINCS", "t.seed:2: NINCS: no such field in SZAMOK"},
      {"a group", "table EGYEDI E_ID E_CSOPORT", "t.seed:2: E_CSOPORT: a group or compound key; name its members"},
      {"a compound key", "table EGYEDI E_AB", "t.seed:2: E_AB: a group or compound key; name its members"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qeldb::Seed seed;
    qeldb::SeedError error;
    // The parser accepts any well-formed name; only SeedRecords, which is given the dictionary,
    // can tell that one is unknown or stands for several fields.
    ASSERT_TRUE(qeldb::ParseSeed(std::string("database QDBTEST\n") + c.table, "t.seed", seed, error));
    const qeldb::TableDesc* table = nullptr;
    std::vector<qeldb::SeedRecord> records;
    EXPECT_FALSE(qeldb::SeedRecords(seed, seed.tables[0], TestDict(), &table, records, error));
    EXPECT_EQ(c.error, error.Text());
  }
}

// Dates written relative to the moment a station is made come out in the form their field
// stores, counted in local days across a month, a year and the spring clock change (the station
// is made at noon on the day summer time begins).
TEST(SeedFile, RelativeDatesComeOutInTheFormTheirFieldStores) {
  // This instant is 10:00 UTC, so the expected values hold for a local zone one hour ahead of UTC
  // in winter and two in summer.
  constexpr std::time_t kCreated = 1774778400;  // 2026-03-29 12:00 summer time
  struct Case {
    const char* value;
    const char* stored;
  };
  // The prefix picks the form: a local date, a UTC date and time, or seconds since 1970. Days are
  // calendar days, not blocks of 24 hours: from @epoch-3,10:00 to @epoch-0,10:00 is 255600
  // seconds, or 71 hours, because the clock change takes one away. A value with its @ further in
  // is left as it is.
  const std::vector<Case> cases = {
      {"@day-0", "20260329"},
      {"@day-1", "20260328"},
      {"@day+3", "20260401"},
      {"@day-29", "20260228"},
      {"@day-88", "20251231"},
      {"@utc-1,08:30", "20260328073000"},   // winter time: an hour behind
      {"@utc-0,08:30", "20260329063000"},   // summer time: two hours behind
      {"@utc-88,00:30", "20251230233000"},  // the local day after the UTC one
      {"@epoch-3,10:00", "1774515600"},
      {"@epoch-0,10:00", "1774771200"},
      {"allomas@pelda.hu", "allomas@pelda.hu"},  // not a date
      {"20261218", "20261218"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    qeldb::Seed seed;
    qeldb::SeedError error;
    ASSERT_TRUE(
        qeldb::ParseSeed(std::string("database A\ntable T F\nrow \"") + c.value + "\"\n", "t.seed", seed, error));
    // Dates are resolved in the parsed seed itself, with no dictionary, so the made-up table T is
    // enough and the result is read back from the same row.
    ASSERT_TRUE(qeldb::ResolveSeedDates(seed, kCreated, error)) << error.Text();
    EXPECT_EQ(c.stored, seed.tables.at(0).rows.at(0).values.at(0));
  }
  // @day takes no time of day, while @utc and @epoch must have one, with a two-digit hour that
  // exists. A value starting with @ that fits no form is refused instead of being stored as plain
  // text.
  for (const char* bad : {"@day-1,10:00", "@utc-1", "@epoch-1", "@utc-1,25:00", "@utc-1,8:00", "@day1", "@day-",
                          "@day-x", "@week-1", "@"}) {
    SCOPED_TRACE(bad);
    qeldb::Seed seed;
    qeldb::SeedError error;
    ASSERT_TRUE(
        qeldb::ParseSeed(std::string("database A\ntable T F\nrow 1\nrow ") + bad + "\n", "t.seed", seed, error));
    EXPECT_FALSE(qeldb::ResolveSeedDates(seed, kCreated, error));
    // The bad value is in the second row, so 4 shows that the error names that row's line and not
    // the table's (2) or the first row's (3).
    EXPECT_EQ(4, error.line);
    EXPECT_EQ("F", error.field);
  }
}
