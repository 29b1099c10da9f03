// Checks of the DDL compiler: every rule of the DDL and of the counter list reports the file, line
// and rule of the fault (also when the compiler runs as the build runs it), and the small test
// schema compiles to exactly the dictionary bytes written out below.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CounterList.h"
#include "DatabaseList.h"
#include "DbTestSchema/Databases.h"
#include "DbdWriter.h"
#include "Ddl.h"
#include "SchemaEmit.h"

namespace {

// Binary mode matters for the dictionary file, whose bytes must arrive without any newline
// translation. A file that can't be opened gives an empty string and no error of its own, so a
// wrong path shows up at the caller as a failed parse or comparison.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Shared by the tests of the DDL and of the counter list. line counts from 1 and rule is the word
// that appears in brackets in the printed error. text is a std::string because the cases are put
// together from pieces, and a pointer into such a temporary would dangle.
struct BadCase {
  const char* name;
  std::string text;
  int line;
  const char* rule;
};

// Each text goes through the parser by itself and must yield an error with the given line and
// rule. Further errors are tolerated, since one fault may cause others, so a case does not prove
// that its fault is the sole one reported.
TEST(DdlCompiler, ReportsEachRuleWithItsLine) {
  const std::string head = "database QDB\n";  // line 1
  std::string manyFields = head + "record 10000 SOK\n";
  for (int k = 0; k < 1001; ++k) manyFields += "  F" + std::to_string(k) + " c 1\n";
  manyFields += "end\n";
  const std::vector<BadCase> cases = {
      {"unknown type", head + "record 10000 A\n  X q\nend\n", 3, "type"},
      {"text without length", head + "record 10000 A\n  X c\nend\n", 3, "length"},
      {"wrong width of a number", head + "record 10000 A\n  X s 4\nend\n", 3, "length"},
      {"lower-case field name", head + "record 10000 A\n  Nev c 4\nend\n", 3, "name"},
      {"field name twice", head + "record 10000 A\n  X c 4\n  Y l\n  X l\nend\n", 5, "unique-name"},
      {"record name twice", head + "record 10000 A\n  X c 4\nend\nrecord 10001 A\n  X c 4\nend\n", 5, "unique-name"},
      {"record number off its position", head + "record 10000 A\n  X c 4\nend\nrecord 10002 B\n  X c 4\nend\n", 5,
       "number"},
      {"field number off its position", head + "record 10000 A\n  0 X c 4\n  2 Y c 4\nend\n", 4, "number"},
      {"offset that does not match", head + "record 10000 A\n  X c 4 @0\n  Y l @5\nend\n", 4, "offset"},
      {"field past the record size", head + "record 10000 A size 6\n  X c 4\n  Y l\nend\n", 4, "offset"},
      {"fields short of the record size", head + "record 10000 A size 9\n  X c 4\n  Y l\nend\n", 5, "record-size"},
      {"record longer than 32767", head + "record 10000 A\n  X c 32767\n  Y l\nend\n", 2, "record-length"},
      {"primary behind another unique", head + "record 10000 A\n  X c 4 unique\n  Y l primary\nend\n", 4, "primary"},
      {"key at field number 1", head + "record 10000 A\n  X c 4 primary\n  Y l dup\nend\n", 4, "key-at-field-1"},
      {"compound key of an unknown field", head + "record 10000 A\n  X c 4\n  K k unique ( X Z )\nend\n", 4, "members"},
      {"compound key without kind", head + "record 10000 A\n  X c 4\n  K k ( X )\nend\n", 4, "key"},
      {"group over fields that do not follow", head + "record 10000 A\n  X c 4\n  G g ( X )\n  Y l\nend\n", 4,
       "members"},
      {"raw on a number", head + "record 10000 A\n  X l raw\nend\n", 3, "flag"},
      {"unsigned on a double", head + "record 10000 A\n  X F unsigned\nend\n", 3, "flag"},
      {"record without data", head + "record 10000 A\n  K k unique ( K )\nend\n", 2, "empty-record"},
      {"record not closed", head + "record 10000 A\n  X c 4\nrecord 10001 B\n  X c 4\nend\n", 4, "syntax"},
      {"placeholder off its position", head + "record 10000 A\n  X c 4\nend\nplaceholder 10002\n", 5, "number"},
      {"no database line", "record 10000 A\n  X c 4\nend\n", 1, "syntax"},
      {"more than 1000 fields", manyFields, 2, "count"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ddl::Error> errors;
    ddl::Parse(c.text, "QDB.ddl", errors);
    // Fatal on purpose: the lines below call front(), which is undefined on an empty vector. It
    // also ends the test, so later cases are not run.
    ASSERT_FALSE(errors.empty());
    bool found = false;
    // The line and the rule must belong to the same error; a right line in one and a right rule in
    // another do not count.
    for (const ddl::Error& e : errors) found = found || (e.line == c.line && e.rule == c.rule);
    EXPECT_TRUE(found) << errors.front().Text();
    // The name is the one handed to Parse; nothing is opened under it, as the text comes from
    // memory.
    EXPECT_EQ("QDB.ddl", errors.front().file);
  }
}

TEST(DdlCompiler, ErrorTextNamesFileLineAndRule) {
  std::vector<ddl::Error> errors;
  ddl::Parse("database QDB\n\nrecord 10000 A\n  X c\n  Y c 2 @7\nend\n", "db/QDB.ddl", errors);
  // The exact count guards the indexes below and also requires that the missing length of X causes
  // no follow-up error beyond the one at Y.
  ASSERT_EQ(2u, errors.size());
  EXPECT_EQ("db/QDB.ddl:4: error [length]: field X: type c needs a length", errors[0].Text());
  EXPECT_EQ(5, errors[1].line);
  EXPECT_EQ("offset", errors[1].rule);
}

TEST(DdlCompiler, ValidSchemaGivesNumbersOffsetsAndPlaceholders) {
  std::vector<ddl::Error> errors;
  const ddl::Database db = ddl::Parse(
      "database QDB  # comment\nrecord 10000 A\n  X c 4 primary\n  Y F\nend\nplaceholder 10001 10002\n"
      "record 10003 B placeholder\n  3000 Z l unique\nend\n",
      "QDB.ddl", errors);
  ASSERT_TRUE(errors.empty()) << errors.front().Text();
  ASSERT_EQ(4u, db.records.size());
  // Records are packed: c 4 takes bytes 0 to 3 and the eight-byte F follows directly at 4, giving
  // 12. A compiler aligning the double to eight would have given 16.
  EXPECT_EQ(12, db.records[0].size);
  EXPECT_EQ(4, db.records[0].fields[1].offset);
  // The single placeholder line stands for two records, named PH plus their number, and the record
  // behind it carries on with 10003. They keep the numbering whole, since a record's number must
  // match its position.
  EXPECT_EQ("PH10001", db.records[1].name);
  EXPECT_EQ("PH10002", db.records[2].name);
  EXPECT_TRUE(db.records[2].placeholder);
  EXPECT_EQ("PH_ID", db.records[2].fields[0].name);
  EXPECT_EQ('u', db.records[2].fields[0].keyKind);  // so a key number at that position can be defined
  // The second way to a placeholder: a full record with the word behind its name, which keeps its
  // own name and fields. Its field number 3000 is the record's position, 3, times 1000 plus the
  // field's position, 0.
  EXPECT_TRUE(db.records[3].placeholder);
}

TEST(DdlCompiler, InventedNamesAreMarkedAndNeverGetATableName) {
  std::vector<ddl::Error> errors;
  // The mark is set for the record and for a field separately. B and B_ID carry it and B_NEV does
  // not, which shows that a field does not inherit it from its record.
  const std::string text =
      "database QDB\nrecord 10000 A\n  X c 4 primary\n  Y l\nend\n"
      "record 10001 B invented\n  1000 B_ID c 24 primary invented\n  1001 B_NEV c 8\nend\n";
  const ddl::Database db = ddl::Parse(text, "QDB.ddl", errors);
  ASSERT_TRUE(errors.empty()) << errors.front().Text();
  EXPECT_FALSE(db.records[0].invented);
  EXPECT_TRUE(db.records[1].invented);
  EXPECT_TRUE(db.records[1].fields[0].invented);
  EXPECT_FALSE(db.records[1].fields[1].invented);

  // The header leaves out kName of an invented table, so code can only reach it by number.
  const std::string header = ddl::RecordHeader(db, ddl::EmitNames{"Q", "q"});
  // This search must succeed for the next one to mean anything: if the header spelled kName in
  // another way, the absence of "B" would prove nothing.
  EXPECT_NE(std::string::npos, header.find("kName[] = \"A\""));
  EXPECT_EQ(std::string::npos, header.find("kName[] = \"B\""));
  EXPECT_NE(std::string::npos, header.find("char B_ID[24];  // invented name"));
  EXPECT_EQ(std::string::npos, header.find("char B_NEV[8];  // invented"));
}

// A schema with one counter table and two tables, for the counter list checks.
ddl::Database CounterSchema() {
  std::vector<ddl::Error> errors;
  // QDBSYS has what a counter table needs, a text key and a number NEXTID. NEM looks alike but its
  // NEXTID is text, which the case "not a counter table" relies on.
  ddl::Database db = ddl::Parse(
      "database QDB\nrecord 10000 QDBSYS\n  TABLE_NAME c 30 primary\n  NEXTID l\nend\n"
      "record 10001 ADAT\n  ADAT_ID c 24 primary\nend\nrecord 10002 NEM\n  NEM_ID c 30 primary\n  NEXTID c 4\nend\n",
      "QDB.ddl", errors);
  // EXPECT and not ASSERT, because a fatal check returns without a value and can't be used in a
  // function that returns one.
  EXPECT_TRUE(errors.empty());
  return db;
}

TEST(DdlCompiler, CounterListRefusesEachFaultWithItsLine) {
  const std::string ok = "ADAT QDB QDBSYS ADAT next 1\n";  // line 1
  const std::vector<BadCase> cases = {
      {"same name, other convention", ok + "Adat QDB QDBSYS ADAT last 10000\n", 2, "convention"},
      {"same name, other start", ok + "adat QDB - ADAT next 2\n", 2, "convention"},
      {"same row twice", ok + "\nadat QDB QDBSYS ADAT next 1\n", 3, "unique-name"},
      {"rule unknown", "ADAT QDB QDBSYS ADAT from 1\n", 1, "syntax"},
      {"start missing", "ADAT QDB QDBSYS ADAT next\n", 1, "syntax"},
      {"bad numbered table", "ADAT QDB QDBSYS A.B.C next 1\n", 1, "syntax"},
      {"name with a dash", "AD-AT QDB QDBSYS ADAT next 1\n", 1, "name"},
      {"name too long for the counter table", "A23456789012345678901234567890 QDB QDBSYS ADAT next 1\n", 1, "name"},
      {"unknown database", "ADAT QXX QDBSYS ADAT next 1\n", 1, "counter"},
      {"unknown counter table", "ADAT QDB QXXSYS ADAT next 1\n", 1, "counter"},
      {"not a counter table", "ADAT QDB NEM ADAT next 1\n", 1, "counter"},
      {"unknown numbered table", "ADAT QDB QDBSYS ADAT,QDB.NINCS next 1\n", 1, "counter"},
  };
  const std::vector<ddl::Database> described = {CounterSchema()};
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ddl::Error> errors;
    const std::vector<ddl::Counter> counters = ddl::ParseCounterList(c.text, "counters.txt", errors);
    // The parser and the check against the schema append to the same vector, so a case need not
    // say which of the two finds its fault.
    ddl::CheckCounters(counters, described, "counters.txt", errors);
    ASSERT_FALSE(errors.empty());
    bool found = false;
    for (const ddl::Error& e : errors) found = found || (e.line == c.line && e.rule == c.rule);
    EXPECT_TRUE(found) << errors.front().Text();
    EXPECT_EQ("counters.txt", errors.front().file);
  }
}

TEST(DdlCompiler, CounterListReadsNamesUpperCasedWithTheirStores) {
  std::vector<ddl::Error> errors;
  // The first table, "adat", has no database in front and takes that of the counter; the header
  // below accordingly lists "QDB.ADAT,QDB.NEM".
  const std::vector<ddl::Counter> counters = ddl::ParseCounterList(
      "# comment\nAdat qdb qdbsys adat,QDB.NEM last 10000  # trailing\nSERVER_ADAT QDB - ADAT next 1\n"
      "A23456789012345678901234567890 QDB - ADAT next 1\n",
      "counters.txt", errors);
  ddl::CheckCounters(counters, {CounterSchema()}, "counters.txt", errors);
  ASSERT_TRUE(errors.empty()) << errors.front().Text();
  ASSERT_EQ(3u, counters.size());
  EXPECT_EQ("ADAT", counters[0].name);
  EXPECT_EQ("QDBSYS", counters[0].store);
  EXPECT_EQ('l', counters[0].rule);
  EXPECT_EQ(10000, counters[0].start);
  ASSERT_EQ(2u, counters[0].numbers.size());
  EXPECT_EQ("NEM", counters[0].numbers[1].table);
  EXPECT_EQ(2, counters[0].line);
  EXPECT_EQ("", counters[1].store);  // kept by the server, so no 29-character limit either

  // The two equal numbers in the first entry are different things: the one after the store is the
  // record number of QDBSYS, the one after the rule is the start. The counter kept by the server
  // has nullptr and 0 in place of the store and its number.
  const std::string header = ddl::CountersHeader(counters, {CounterSchema()}, ddl::EmitNames{"Q", "q"});
  EXPECT_NE(std::string::npos,
            header.find("{\"ADAT\", \"QDB\", \"QDBSYS\", 10000, CounterRule::kLastFrom, 10000, \"QDB.ADAT,QDB.NEM\"}"));
  EXPECT_NE(std::string::npos, header.find("{\"SERVER_ADAT\", \"QDB\", nullptr, 0, CounterRule::kNextFrom, 1"));
  EXPECT_NE(std::string::npos, header.find("inline constexpr char kADAT[] = \"ADAT\";"));
}

// Runs the compiler as the build does and returns its exit status and what it printed.
int RunCompiler(const std::string& arguments, std::string& output) {
  // The process id keeps test programs that run at the same time out of each other's output.
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("qeldbc-test-" + std::to_string(::getpid()));
  // The paths are quoted for the shell here, but the arguments go in as they are, so the caller
  // has to quote its own. The final redirection brings the compiler's error output into the pipe,
  // where fgets can read it.
  const std::string command = std::string("'") + QEL_DDL_COMPILER + "' --list '" +
                              QEL_TEST_SOURCE_DIR "/fixtures/databases.txt' --out '" + out.string() +
                              "' --module Q --namespace q " + arguments + " 2>&1";
  output.clear();
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // pclose waits for the compiler to finish, so the directory must not be removed before it. The
  // call below takes an error code and thus does not throw if there is nothing to remove.
  const int status = ::pclose(pipe);
  std::error_code ec;
  std::filesystem::remove_all(out, ec);
  // pclose returns a wait status, not the exit code, so it has to be unpacked. A compiler killed
  // by a signal gives -1, which can't be mistaken for the 1 of a refused input.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DdlCompiler, AnOutputWhoseBytesAreUnchangedIsNotRewritten) {
  namespace fs = std::filesystem;
  // RunCompiler deletes its output after each run, while this test compares two runs into one
  // directory; hence its own directory and its own command.
  const fs::path out = fs::temp_directory_path() / ("qeldbc-keep-" + std::to_string(::getpid()));
  const std::string fixtures = QEL_TEST_SOURCE_DIR "/fixtures/";
  const auto compile = [&](const std::string& ddl) {
    const std::string command = std::string("'") + QEL_DDL_COMPILER + "' --list '" + fixtures +
                                "databases.txt' --out '" + out.string() + "' --module Q --namespace q '" + ddl +
                                "' >/dev/null 2>&1";
    return std::system(command.c_str());
  };
  ASSERT_EQ(0, compile(fixtures + "QFIX.ddl"));
  const fs::path header = out / "include" / "Q" / "QFIX.h";
  ASSERT_TRUE(fs::exists(header));
  // Setting the time back by an hour makes a rewrite visible even when both runs fall within one
  // tick of the file clock.
  const fs::file_time_type old = fs::last_write_time(header) - std::chrono::hours(1);
  fs::last_write_time(header, old);

  // The same schema once more: the header keeps its time, so nothing built from it rebuilds.
  ASSERT_EQ(0, compile(fixtures + "QFIX.ddl"));
  EXPECT_EQ(old, fs::last_write_time(header));

  // Another schema under the same name rewrites it.
  const fs::path changed = out / "QFIX.ddl";
  {
    std::ifstream in(fixtures + "QFIX.ddl");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stream is a temporary that is closed, and so flushed, at the end of this statement,
    // before the compiler reads the file.
    std::ofstream(changed) << text << "\nrecord 10002 MASIK\n  2000  M_ID  l  primary\nend\n";
  }
  ASSERT_EQ(0, compile(changed.string()));
  EXPECT_NE(old, fs::last_write_time(header));
  std::error_code ec;
  fs::remove_all(out, ec);
}

TEST(DdlCompiler, BuildRefusesFixturesNamingFileAndLine) {
  const std::string fixtures = QEL_TEST_SOURCE_DIR "/fixtures/";
  struct Case {
    const char* name;
    std::string arguments;
    std::string expected;
  };
  // The second expected text ends after the rule, so the wording of that message may change
  // freely; the first fixes the whole sentence, including the line of the earlier entry.
  const std::vector<Case> cases = {
      {"a counter under two conventions",
       "--counters '" + fixtures + "counters-two-conventions.txt' '" + fixtures + "QFIX.ddl'",
       fixtures + "counters-two-conventions.txt:4: error [convention]: counter ADAT is listed as \"next 1\" at line "
                  "2 and as \"last 10000\" here"},
      {"a key at field number 1 of the first table", "'" + fixtures + "QKEY.ddl'",
       fixtures + "QKEY.ddl:6: error [key-at-field-1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string output;
    EXPECT_EQ(1, RunCompiler(c.arguments, output));
    EXPECT_NE(std::string::npos, output.find(c.expected)) << output;
  }
  std::string output;
  // The counterpart of the first case: QFIX.ddl alone is accepted, so the refusal above is due to
  // the counter list.
  EXPECT_EQ(0, RunCompiler("'" + fixtures + "QFIX.ddl'", output)) << output;
}

TEST(DdlCompiler, DatabaseListRefusesRepeatedNamesAndNumbers) {
  std::vector<ddl::Error> errors;
  const auto list = ddl::ParseDatabaseList("A 1 1.0.0.0 own\nB 1 1.0.0.0 own\nA 2 1.0.0.0 external\nC 3 1.0 own\n",
                                           "list.txt", errors);
  ASSERT_EQ(3u, errors.size());
  EXPECT_EQ("unique-number", errors[0].rule);
  EXPECT_EQ(2, errors[0].line);
  EXPECT_EQ("unique-name", errors[1].rule);
  EXPECT_EQ(3, errors[1].line);
  EXPECT_EQ("syntax", errors[2].rule);
  EXPECT_EQ(4, errors[2].line);
  // The entries with a repeated name or number stay in the list; the one line that can't be read,
  // with its version of two parts, is left out.
  EXPECT_EQ(3u, list.size());
}

TEST(DdlCompiler, AWorkshopDatabaseIsExternalWithAStandIn) {
  std::vector<ddl::Error> errors;
  const auto list = ddl::ParseDatabaseList(
      "A 1 1.0.0.0 own\nB 2 0.0.0.0 external\nC 3 0.0.0.0 workshop\nD 4 1.0 shop\n", "list.txt", errors);
  // The last line has two faults, a short version and an unknown kind, yet gives one error.
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ("syntax", errors[0].rule);
  ASSERT_EQ(3u, list.size());
  // Each pair is external, then workshop, for the kinds own, external and workshop in that order:
  // a workshop database sets both flags.
  const std::vector<std::pair<bool, bool>> kinds = {{false, false}, {true, false}, {true, true}};
  for (size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(list[i].name);
    EXPECT_EQ(kinds[i].first, list[i].external);
    EXPECT_EQ(kinds[i].second, list[i].workshop);
  }
}

// Little-endian builder of the expected dictionary, entry by entry.
class Golden {
public:
  void Byte(int b) { bytes_.push_back(static_cast<uint8_t>(b)); }
  // The low byte goes first whatever the machine running the test: 1000, or 0x03E8, becomes E8 03.
  void S16(int v) {
    Byte(v & 0xFF);
    Byte((v >> 8) & 0xFF);
  }
  void Text(const std::string& s) {
    for (char c : s) Byte(static_cast<unsigned char>(c));
  }
  void Zeros(int n) {
    for (int i = 0; i < n; ++i) Byte(0);
  }
  // A record entry takes 12 bytes. firstField and fieldCount select a run in the field list common
  // to all records.
  void Rec(int length, int firstField, int fieldCount) {
    S16(0);
    S16(length);
    S16(0);
    S16(firstField);
    S16(fieldCount);
    S16(0);
  }
  // A field entry takes 20 bytes. For a compound key, kind type 'k', offset holds the index of its
  // first key entry instead of a place in the record.
  void Fld(char kind, char type, int length, int offset, int rec, int flags) {
    Byte(kind);
    Byte(type);
    S16(length);
    Zeros(10);
    S16(offset);
    S16(rec);
    S16(flags);
  }
  // A key entry takes 8 bytes. compound and member are indexes into the common field list, and
  // inKey is the member's place within the key.
  void Key(int compound, int member, int inKey) {
    S16(compound);
    S16(member);
    S16(inKey);
    S16(0);
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
  std::vector<uint8_t> bytes_;
};

std::vector<uint8_t> ExpectedQtestDictionary() {
  Golden g;
  g.Text("QDBD");
  g.Byte(1);
  g.Zeros(3);
  // The counts 3, 18 and 4 must match the numbers of Rec, Fld and Key calls below.
  for (int count : {1, 3, 18, 0, 0, 0, 4}) g.S16(count);
  g.Text("QTEST.DAT");
  g.Zeros(48 - 9);
  g.Byte('d');
  g.Zeros(11);
  // The first fields add up: 0 plus 2 gives 2, and 2 plus 13 gives 15.
  g.Rec(34, 0, 2);               // QTESTSYS
  g.Rec(49, 2, 13);              // MINTA
  g.Rec(20, 15, 3);              // TETEL
  g.Fld('u', 'c', 30, 0, 0, 0);  // 0 TABLE_NAME
  g.Fld('n', 'l', 4, 30, 0, 0);  // 1 NEXTID
  g.Fld('u', 'c', 12, 0, 1, 0);  // 1000 M_ID
  g.Fld('n', 'c', 1, 12, 1, 0);  // 1001 M_JEL
  // Flag 4 is raw on a text and unsigned on a number. The parser refuses raw on a number, so the
  // type tells the two apart.
  g.Fld('n', 'c', 4, 13, 1, 4);  // 1002 M_NYERS raw
  g.Fld('n', 's', 2, 17, 1, 4);  // 1003 M_ROVID unsigned
  g.Fld('n', 'i', 4, 19, 1, 0);  // 1004 M_EGESZ
  g.Fld('d', 'l', 4, 23, 1, 0);  // 1005 M_HOSSZU
  g.Fld('n', 'd', 4, 27, 1, 0);  // 1006 M_CIM
  g.Fld('n', 'f', 4, 31, 1, 0);  // 1007 M_VALOS
  g.Fld('n', 'F', 8, 35, 1, 0);  // 1008 M_DUPLA
  // The group shares its bytes with its members: M_A takes 43 and 44, M_B takes 45 to 48, and the
  // record is 49 long, not 55.
  g.Fld('n', 'g', 6, 43, 1, 0);  // 1009 M_CSOPORT
  g.Fld('n', 's', 2, 43, 1, 0);  // 1010 M_A
  g.Fld('n', 'l', 4, 45, 1, 0);  // 1011 M_B
  g.Fld('u', 'k', 16, 0, 1, 0);  // 1012 M_KULCS, key entries from 0
  g.Fld('d', 'c', 8, 0, 2, 0);   // 2000 T_ID
  g.Fld('d', 'k', 20, 2, 2, 0);  // 2001 T_PAR, key entries from 2
  g.Fld('n', 'c', 12, 8, 2, 0);  // 2002 T_M_ID
  // Field 14 is M_KULCS. M_HOSSZU, field 7, fills its first four bytes, so M_ID starts at 4 and
  // the key is 4 plus 12, or 16 long.
  g.Key(14, 7, 0);               // M_KULCS: M_HOSSZU
  g.Key(14, 2, 4);               //          M_ID
  g.Key(16, 17, 0);              // T_PAR:   T_M_ID
  g.Key(16, 15, 12);             //          T_ID
  // The entries above carry no names, so the order of these lists is what links a name to its
  // entry.
  g.Text("QTESTSYS\nMINTA\nTETEL\n");
  g.Text("TABLE_NAME\nNEXTID\nM_ID\nM_JEL\nM_NYERS\nM_ROVID\nM_EGESZ\nM_HOSSZU\nM_CIM\nM_VALOS\nM_DUPLA\n");
  g.Text("M_CSOPORT\nM_A\nM_B\nM_KULCS\nT_ID\nT_PAR\nT_M_ID\n");
  return g.Bytes();
}

TEST(DdlCompiler, TestSchemaDictionaryMatchesGoldenBytes) {
  const std::vector<uint8_t> expected = ExpectedQtestDictionary();
  // Checks the handwritten bytes themselves: 82 up to the first record, 36 for the records, 360
  // for the fields, 32 for the keys and 149 of names make 659.
  ASSERT_EQ(659u, expected.size());

  std::vector<ddl::Error> errors;
  const ddl::Database db = ddl::Parse(ReadAll(QEL_TEST_SOURCE_DIR "/QTEST.ddl"), "QTEST.ddl", errors);
  ASSERT_TRUE(errors.empty()) << errors.front().Text();
  EXPECT_EQ(expected, ddl::BuildDictionary(db));

  // What the build made of it: the .dbd file and the bytes compiled into the test library.
  const std::string file = ReadAll(QEL_TEST_SCHEMA_DIR "/QTEST.dbd");
  EXPECT_EQ(expected, std::vector<uint8_t>(file.begin(), file.end()));
  const dbstest::DatabaseInfo* info = dbstest::FindDatabase("qtest");
  // Fatal because info is dereferenced below. The lookup succeeds with a lower-case name although
  // the schema is QTEST.
  ASSERT_NE(nullptr, info);
  EXPECT_EQ(99, info->number);
  EXPECT_EQ(4, info->version[3]);
  // The bytes contain zeros, so the end has to come from the stored size.
  EXPECT_EQ(expected, std::vector<uint8_t>(info->dictionary, info->dictionary + info->dictionarySize));
}

}  // namespace
