// The dictionary of the small test schema as the DDL compiler made it: numbering, look-ups,
// refused truncated buffers, structure files, and the generated record structs of every
// schema held against the dictionaries they were compiled with.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DbSchema/Databases.h"
#include "DbSchema/NOXKALAP.h"
#include "DbSchema/SYSDB.h"
#include "DbTestSchema/Databases.h"
#include "DbTestSchema/QTEST.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/DbStruct.h"
#include "QelDbApi/RecordNo.h"
#include "QelTest.h"
#include "RaisedFailure.h"

namespace fs = std::filesystem;

namespace {

using qeltest::Catch;

// The dictionary is binary with embedded zero bytes, so the string is built from pointer and size;
// built from the pointer alone it would stop at the first zero.
std::string Bytes(const dbstest::DatabaseInfo* info) {
  return std::string(reinterpret_cast<const char*>(info->dictionary), info->dictionarySize);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// SaveToBuffer hands over a malloc'd block that the caller must free; the bytes are copied out
// first so that callers can compare plain strings.
std::string SavedBytes(const DbStruct& dict) {
  void* block = nullptr;
  int size = -1;
  EXPECT_EQ(0, dict.SaveToBuffer(&block, &size));
  std::string bytes(static_cast<const char*>(block), static_cast<size_t>(size));
  std::free(block);
  return bytes;
}

// Each test starts with a freshly parsed QTEST in dict_, so a test may change or clear it freely.
// bytes_ keeps the untouched input, from which tests make cut or altered copies and against which
// they compare what is saved.
class DbStructTest : public ::testing::Test {
protected:
  void SetUp() override {
    bytes_ = Bytes(dbstest::FindDatabase("QTEST"));
    dict_.Parse(bytes_.data(), static_cast<unsigned>(bytes_.size()));
  }
  std::string bytes_;
  DbStruct dict_;
};

// A field number is the table's index times 1000 plus the field's position in that table, and a
// table number is 10000 plus its index. TETEL has index 2, so its table number is 10002 and its
// third field, T_M_ID, is 2002. Look-ups by name answer -1 for a miss, also when the field exists
// but in another table, as M_ID does here.
TEST_F(DbStructTest, NumbersTablesByPositionAndFieldsByTable) {
  EXPECT_EQ(3, dict_.GetRecCount());
  EXPECT_EQ(10002, dict_.GetRecNo("TETEL"));
  EXPECT_EQ(2000, dict_.GetFldNo("TETEL", "T_ID"));
  EXPECT_EQ(2002, dict_.GetFldNo("TETEL", "T_M_ID"));
  EXPECT_EQ(1012, dict_.GetFldNo("MINTA", "M_KULCS"));
  EXPECT_EQ(-1, dict_.GetFldNo("TETEL", "M_ID"));
  EXPECT_EQ(-1, dict_.GetFldNo("NINCS", "T_ID"));
  // The argument type picks the overload: an int is a table number counted from 10000, a short is
  // the bare index. Both calls must reach the same entry.
  EXPECT_EQ(15, dict_.GetRecEntry(10002).firstField);
  EXPECT_EQ(15, dict_.GetRecEntry(static_cast<short>(2)).firstField);
  EXPECT_EQ("TETEL", dict_.GetRecName(10002));
  EXPECT_EQ("", dict_.GetRecName(10003));
  // The owning table's name is written only when the field is found. After the miss on 3000 the
  // variable still holds TETEL from the call before.
  std::string table = "unchanged";
  EXPECT_EQ("T_ID", dict_.GetFldName(2000, &table));
  EXPECT_EQ("TETEL", table);
  EXPECT_EQ("", dict_.GetFldName(3000, &table));
  EXPECT_EQ("TETEL", table);
}

// Unlike the name look-ups that answer -1, the entry getters raise: 2002 for a table and 2003 for
// a field.
TEST_F(DbStructTest, OutOfRangeNumbersRaise) {
  EXPECT_EQ(2002, Catch([&] { dict_.GetRecEntry(static_cast<short>(3)); }).code);
  EXPECT_EQ(2002, Catch([&] { dict_.GetRecEntry(static_cast<short>(-1)); }).code);
  // 10000 + 65536 + 1 less the base is 65537, which cut to 16 bits is 1, the index of MINTA. The
  // range check therefore has to come before any narrowing to short.
  EXPECT_EQ(2002,
            Catch([&] { dict_.GetRecEntry(qeldbapi::kFirstRecordNo + 65536 + 1); }).code);  // must not wrap onto 10001
  EXPECT_EQ(2003, Catch([&] { dict_.GetFldEntry(3000); }).code);
  // TETEL's fields begin at entry 15, so position 3 gives 15 + 3 = 18, while the last valid entry
  // is 17.
  EXPECT_EQ(2003, Catch([&] { dict_.GetFldEntry(2003); }).code);  // index 18, past the field table
  EXPECT_EQ(2003, Catch([&] { dict_.GetFldEntry(-1); }).code);
  // The field index is checked against the whole field table only: 1013 lands on TETEL's first.
  EXPECT_EQ(2, dict_.GetFldEntry(1013).recIndex);

  // The arguments carried by the failure are the names as the caller wrote them, table first, not
  // their upper-cased forms.
  const auto raised = Catch([&] { dict_.GetFldEntry("tetel", "nincs"); });
  EXPECT_EQ(2003, raised.code);
  EXPECT_EQ((StrVector() << "tetel"
                         << "nincs"),
            raised.args);
  try {
    // The std::string selects the look-up by name. The text of the failure ends with the name that
    // was not found, in brackets on a line of its own.
    dict_.GetRecEntry(std::string("nincs"));
    FAIL() << "no exception";
  } catch (const QelExceptBaseArg& e) {
    EXPECT_EQ(2002, e.GetCode());
    EXPECT_TRUE(e.GetPosition().IsEmpty());
    EXPECT_EQ(std::string("Tábla nem elérhető!\n (nincs)"), e.what());
  }
}

TEST_F(DbStructTest, NameLookUpsFoldOnlyAToZ) {
  EXPECT_EQ(10001, dict_.GetRecNo("minta"));
  EXPECT_EQ(10001, dict_.GetRecNo("MiNtA"));
  EXPECT_EQ(1005, dict_.GetFldNo("minta", "m_hosszu"));
  EXPECT_EQ(-1, dict_.GetRecNo(""));

  // A hand-made dictionary whose names have accented letters and lower case: parsing upper-cases
  // a-z only, and so does every look-up.
  std::string d(22, '\0');
  d[10] = 1;                                             // one record
  d[12] = 1;                                             // one field
  // The explicit length 12 is needed because the literal begins with a zero byte and would
  // otherwise give an empty string.
  d += std::string("\0\0\x05\0\0\0\0\0\x01\0\0\0", 12);  // length 5, first field 0, one field
  std::string field(20, '\0');
  // Byte 1 is the type letter and bytes 2 and 3 the width. Offset and table index stay 0, so this
  // text of width 5 exactly fills the record of length 5 and passes the layout checks.
  field[0] = 'n';
  field[1] = 'c';
  field[2] = 5;
  d += field;
  // The names follow the entries, table names before field names, one to a line.
  d += "győr\nnév";  // no line feed after the last name
  DbStruct accented;
  accented.Parse(d.data(), static_cast<unsigned>(d.size()));
  // Only the bytes of a to z change, so the stored name is GYőR. A search for Győr folds to the
  // same bytes and matches; a search with a capital Ő keeps that letter's different bytes and
  // misses.
  EXPECT_EQ("GYőR", accented.GetRecName(10000));
  EXPECT_EQ(10000, accented.GetRecNo("Győr"));
  EXPECT_EQ(-1, accented.GetRecNo("GYŐR"));
  // The first field of the first table has number 0, so 0 is a valid answer and only -1 means not
  // found.
  EXPECT_EQ(0, accented.GetFldNo("GYőR", "NéV"));
  EXPECT_EQ(-1, accented.GetFldNo("GYőR", "NÉV"));
}

// GetCompoundKeyFldNames appends to the list it is given, which is why KEPT stays in front and the
// later calls need a clear() between them. Members come in the order of the key, not of the table:
// T_PAR yields T_M_ID (2002) before T_ID (2000).
TEST_F(DbStructTest, CompoundKeysAndPrimaryIndex) {
  StrVector names;
  names.push_back("KEPT");
  dict_.GetCompoundKeyFldNames(1012, names);
  EXPECT_EQ((StrVector() << "KEPT"
                         << "M_HOSSZU"
                         << "M_ID"),
            names);
  names.clear();
  dict_.GetCompoundKeyFldNames("tetel", "t_par", names);
  EXPECT_EQ((StrVector() << "T_M_ID"
                         << "T_ID"),
            names);
  names.clear();
  // Called with a number, the function adds nothing when the field is no compound key or does not
  // exist; called with names, it raises 2003 for an unknown field.
  dict_.GetCompoundKeyFldNames(1000, names);  // not a compound key
  dict_.GetCompoundKeyFldNames(9000, names);  // outside the dictionary
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(2003, Catch([&] { dict_.GetCompoundKeyFldNames("TETEL", "NINCS", names); }).code);

  struct Case {
    int recNo;
    int primary;
  };
  // A table without a primary index and a table outside the dictionary both give -1 and neither
  // raises. The 0 for table 10000 is a real field number.
  for (const Case& c : std::vector<Case>{{10000, 0}, {10001, 1000}, {10002, -1}, {10003, -1}, {9999, -1}}) {
    SCOPED_TRACE(c.recNo);
    EXPECT_EQ(c.primary, dict_.GetPrimaryIndex(c.recNo));
  }
  // M_KULCS, field 1012, is unique although MINTA's primary index is field 1000, so the two
  // questions have separate answers.
  EXPECT_TRUE(dict_.IsUniqueIndex("MINTA", "M_KULCS"));
  EXPECT_FALSE(dict_.IsUniqueIndex("MINTA", "M_HOSSZU"));
  // An empty field name is answered with false, whereas a name that is given but unknown raises.
  EXPECT_FALSE(dict_.IsUniqueIndex("MINTA", ""));
  EXPECT_EQ(2003, Catch([&] { dict_.IsUniqueIndex("MINTA", "NINCS"); }).code);
}

// The last argument of GetFldSize asks for the usable text length instead of the stored width.
// They differ only for a text longer than one character: M_ID takes 12 bytes and holds 11
// characters.
TEST_F(DbStructTest, FieldSizesAndFieldLists) {
  struct Case {
    const char* field;
    int size;
    int textSize;
  };
  const std::vector<Case> cases = {
      {"M_ID", 12, 11},   // text keeps room for its terminator
      {"M_JEL", 1, 1},    // one character has no terminator
      {"M_NYERS", 4, 4},  // raw bytes use the whole field
      {"M_ROVID", 2, 2}, {"M_DUPLA", 8, 8}, {"M_CSOPORT", 6, 6}, {"M_KULCS", 16, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(c.size, dict_.GetFldSize("minta", c.field, false));
    EXPECT_EQ(c.textSize, dict_.GetFldSize("minta", c.field, true));
  }
  EXPECT_EQ(2003, Catch([&] { dict_.GetFldSize("MINTA", "NINCS", true); }).code);

  StrVector names;
  // GetFldNames replaces the list, unlike GetCompoundKeyFldNames: the three names of the second
  // call do not follow the two of the first, and the unknown table 10003 leaves the list empty.
  // The flag adds entries such as the compound key, so MINTA has 11 names without it and 13
  // entries with it.
  dict_.GetFldNames(10002, names, false);  // the compound key sits between the data fields
  EXPECT_EQ((StrVector() << "T_ID"
                         << "T_M_ID"),
            names);
  dict_.GetFldNames(10002, names, true);
  EXPECT_EQ((StrVector() << "T_ID"
                         << "T_PAR"
                         << "T_M_ID"),
            names);
  dict_.GetFldNames(10001, names, false);
  EXPECT_EQ(11u, names.size());
  dict_.GetFldNames(10003, names, true);
  EXPECT_TRUE(names.empty());
  std::vector<FIELD_ENTRY_S> entries;
  dict_.GetFldEntries(10001, entries, true);
  ASSERT_EQ(13u, entries.size());
  EXPECT_EQ('g', entries[9].type);
  EXPECT_EQ('k', entries[12].type);
}

TEST_F(DbStructTest, LastNameMayEndAtTheBufferEnd) {
  DbStruct cut;
  cut.Parse(bytes_.data(), static_cast<unsigned>(bytes_.size() - 1));  // without the final line feed
  EXPECT_EQ(2002, cut.GetFldNo("TETEL", "T_M_ID"));
  // Saving writes the missing line feed again, so the result equals the complete dictionary and
  // not the cut input.
  EXPECT_EQ(bytes_, SavedBytes(cut));
}

TEST_F(DbStructTest, TruncatedOrOvercountedBuffersAreRefused) {
  // Every cut that loses an entry or a whole name is refused; the dictionary stays as it was.
  const size_t lastName = std::string("T_M_ID\n").size();
  // The largest size tried drops the 7 bytes of the last name with its line feed, so a name is
  // missing outright. Cuts inside that last name are not tried, because what remains would read as
  // a shorter but complete name. Adding on the left of the comparison avoids an unsigned
  // subtraction that could wrap.
  for (size_t size = 0; size + lastName <= bytes_.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_EQ(10070, Catch([&] { dict_.Parse(bytes_.data(), static_cast<unsigned>(size)); }).code);
  }
  EXPECT_EQ(10070, Catch([&] { dict_.Parse(nullptr, 100); }).code);
  // After all the refused parses the old content still answers, so Parse must not touch the object
  // before the new buffer has passed.
  EXPECT_EQ(10002, dict_.GetRecNo("TETEL"));

  std::string overcounted = bytes_;
  // Both bytes at 0x10 give 0x1010 = 4112 entries of 20 bytes, or 82240 bytes, far more than the
  // buffer holds. Parse raises the failure and SetDescription returns the same code.
  overcounted[12] = 0x10;  // 4112 field entries claimed
  overcounted[13] = 0x10;
  EXPECT_EQ(10070, Catch([&] { dict_.Parse(overcounted.data(), static_cast<unsigned>(overcounted.size())); }).code);
  EXPECT_EQ(10070, dict_.SetDescription(overcounted.data(), static_cast<int>(overcounted.size()), "X", 1));
  EXPECT_EQ(3, dict_.GetRecCount());

  // A negative count reads no entries.
  std::string negative = bytes_;
  // The counts are signed 16-bit values. The -1 is kept in the header as read, but must not move
  // the place where the names begin; the look-up of the last name shows that it did not.
  negative[14] = '\xff';  // set entries: -1
  negative[15] = '\xff';
  DbStruct parsed;
  parsed.Parse(negative.data(), static_cast<unsigned>(negative.size()));
  EXPECT_EQ(-1, parsed.GetHeader().setCount);
  EXPECT_EQ(2002, parsed.GetFldNo("TETEL", "T_M_ID"));
}

TEST_F(DbStructTest, CopiesAndClear) {
  ASSERT_EQ(0, dict_.SetDescription(bytes_.data(), static_cast<int>(bytes_.size()), "qtest", 99));
  DbStruct copy(dict_);
  // Assigning an object to itself must not clear the content it is about to copy; the comparison
  // with bytes_ checks this.
  copy = copy;
  EXPECT_EQ(bytes_, SavedBytes(copy));
  // SetDescription upper-cases the database name it is given, in contrast to LoadFromFile, which
  // keeps it.
  EXPECT_STREQ("QTEST", copy.GetDbName());
  EXPECT_EQ(99, copy.GetDbHandle());
  copy.Clear();
  EXPECT_EQ(0, copy.GetRecCount());
  EXPECT_EQ(-1, copy.GetRecNo("TETEL"));
  EXPECT_EQ(-1, copy.GetDbHandle());
  EXPECT_STREQ("", copy.GetDbName());
  // A cleared dictionary still saves as a valid buffer: a header of 22 zero bytes with no entries
  // and no names.
  EXPECT_EQ(std::string(22, '\0'), SavedBytes(copy));
}

// Where the field entry of a field sits in the dictionary bytes.
size_t FieldEntryAt(const std::string& bytes, const DbStruct& dict, const std::string& table,
                    const std::string& field) {
  const DB_HEADER_S h = dict.GetHeader();
  const int fieldNo = dict.GetFldNo(table, field);
  const RECORD_ENTRY_S rec = dict.GetRecEntry(qeldbapi::kFirstRecordNo + fieldNo / 1000);
  // The entries lie in the order header, files, records, fields. A field number splits into table
  // index and position: in QTEST, 2002 is table 2, position 2, and with TETEL's first field at 15
  // its entry is number 17. The field must exist, since -1 cannot be split this way.
  const size_t at = sizeof(DB_HEADER_S) + size_t(h.fileCount) * sizeof(V3_FILE_ENTRY_S) +
                    size_t(h.recCount) * sizeof(RECORD_ENTRY_S) +
                    size_t(rec.firstField + fieldNo % 1000) * sizeof(FIELD_ENTRY_S);
  EXPECT_LE(at + sizeof(FIELD_ENTRY_S), bytes.size());
  return at;
}

// Low byte first, as the dictionary stores its numbers: 999 is 0x03E7 and is written as E7 03.
void Put16(std::string& bytes, size_t at, int v) {
  bytes[at] = char(v & 0xFF);
  bytes[at + 1] = char((v >> 8) & 0xFF);
}

// The field accessors copy a type's full width at the field's place: a dictionary whose fields
// would let them run past a record buffer is refused as damaged, and the old one stays.
TEST(DbStructChecks, FieldsThatCouldOverrunTheirRecordAreRefused) {
  const dbs::DatabaseInfo* sysdb = dbs::FindDatabase("SYSDB");
  ASSERT_NE(nullptr, sysdb);
  const std::string good(reinterpret_cast<const char*>(sysdb->dictionary), sysdb->dictionarySize);
  DbStruct dict;
  dict.Parse(good.data(), static_cast<unsigned>(good.size()));
  const size_t enabled = FieldEntryAt(good, dict, "DBUSER", "ENABLED");
  const size_t name = FieldEntryAt(good, dict, "DBUSER", "NAME");
  const RECORD_ENTRY_S users = dict.GetRecEntry(std::string("DBUSER"));
  const FIELD_ENTRY_S nameEntry = dict.GetFldEntry("DBUSER", "NAME");

  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases;
  // Each case changes its own copy of the good dictionary, so a refusal can only come from that
  // one change.
  auto with = [&](const char* what, auto change) {
    std::string b = good;
    change(b);
    cases.push_back({what, b});
  };
  // Byte 1 of a field entry is its type letter. The width stays 1 while the new type needs more,
  // so reading the field would take in bytes beyond it.
  with("a one-byte field retyped to a double", [&](std::string& b) { b[enabled + 1] = 'F'; });
  with("a one-byte field retyped to a long", [&](std::string& b) { b[enabled + 1] = 'l'; });
  with("a one-byte field retyped to a short", [&](std::string& b) { b[enabled + 1] = 's'; });
  // Within a field entry the width is at byte 2, the offset at byte 14 and the table index at byte
  // 16.
  with("a text of width 0", [&](std::string& b) { Put16(b, enabled + 2, 0); });
  with("an unknown type letter", [&](std::string& b) { b[enabled + 1] = 'x'; });
  // Field offsets count from the start of the whole record, not of its data part. A field must
  // begin at dataOffset or later and end at or before length, so an offset equal to length is the
  // first one past the end.
  with("a field past the record's end", [&](std::string& b) { Put16(b, enabled + 14, users.length); });
  with("a field before the data part", [&](std::string& b) { Put16(b, enabled + 14, users.dataOffset - 1); });
  with("a text running past the record's end",
       [&](std::string& b) { Put16(b, name + 2, users.length - nameEntry.offset + 1); });
  // ENABLED is moved onto the second byte of NAME. It still lies inside the record, so only a
  // comparison of the fields with each other can find this.
  with("two fields sharing bytes", [&](std::string& b) { Put16(b, enabled + 14, nameEntry.offset + 1); });
  with("a field of a table that is not there", [&](std::string& b) { Put16(b, enabled + 16, 999); });
  with("a record shorter than its data offset", [&](std::string& b) {
    const size_t rec = sizeof(DB_HEADER_S) + size_t(dict.GetHeader().fileCount) * sizeof(V3_FILE_ENTRY_S) +
                       size_t(dict.GetRecNo("DBUSER") - qeldbapi::kFirstRecordNo) * sizeof(RECORD_ENTRY_S);
    // Byte 4 of a record entry is the data offset. Set to length + 1 it would give a data part of
    // -1 bytes.
    Put16(b, rec + 4, users.length + 1);
  });

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same object is used for all cases, so the checks after each refusal also show that the
    // good SYSDB entries outlived it.
    EXPECT_EQ(10070, Catch([&] { dict.Parse(c.bytes.data(), static_cast<unsigned>(c.bytes.size())); }).code);
    EXPECT_EQ(1, dict.GetFldEntry("DBUSER", "ENABLED").length);
    EXPECT_EQ('c', dict.GetFldEntry("DBUSER", "ENABLED").type);
    EXPECT_EQ(10070, dict.SetDescription(c.bytes.data(), static_cast<int>(c.bytes.size()), "SYSDB", 19));
  }

  // The same as a structure file.
  const fs::path dir = fs::path(testing::TempDir()) / ("dbstruct_retyped_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // it is loaded.
  std::ofstream(dir / "SYSDB.dbd", std::ios::binary) << cases[0].bytes;
  DbStruct loaded;
  EXPECT_EQ(10070, loaded.LoadFromFile((dir / "SYSDB.dbd").c_str(), "SYSDB", 19));
  EXPECT_EQ(0, loaded.GetRecCount());
  fs::remove_all(dir);
}

// The counterpart of the refusals: the checks must not be so strict that they turn down a real
// dictionary. Catch gives code 0 when nothing was raised, and databases listed without a
// dictionary are skipped.
TEST(DbStructChecks, EveryCompiledDictionaryPasses) {
  for (size_t i = 0; i < dbs::kDatabaseCount; ++i) {
    const dbs::DatabaseInfo& db = dbs::kDatabases[i];
    if (db.dictionary == nullptr) continue;
    SCOPED_TRACE(db.name);
    DbStruct dict;
    EXPECT_EQ(0, Catch([&] { dict.Parse(reinterpret_cast<const char*>(db.dictionary), db.dictionarySize); }).code);
  }
  for (size_t i = 0; i < dbstest::kDatabaseCount; ++i) {
    const dbstest::DatabaseInfo& db = dbstest::kDatabases[i];
    if (db.dictionary == nullptr) continue;
    SCOPED_TRACE(db.name);
    DbStruct dict;
    EXPECT_EQ(0, Catch([&] { dict.Parse(reinterpret_cast<const char*>(db.dictionary), db.dictionarySize); }).code);
  }
}

// Adds a folder of its own and a database name. The base SetUp has to run first because it fills
// bytes_, and the name is needed because SaveToFile builds the file name from it.
class DbStructFileTest : public DbStructTest {
protected:
  void SetUp() override {
    DbStructTest::SetUp();
    dir_ = fs::path(testing::TempDir()) / ("dbstruct_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_EQ(0, dict_.SetDescription(bytes_.data(), static_cast<int>(bytes_.size()), "qtest", 99));
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(DbStructFileTest, SaveLoadRoundTripAndBufferEqualsFile) {
  // A stale longer file is replaced whole.
  std::ofstream(dir_ / "QTEST.dbd") << std::string(5000, 'x');
  ASSERT_EQ(0, dict_.SaveToFile((dir_.string() + "/").c_str()));
  const std::string file = ReadAll(dir_ / "QTEST.dbd");
  EXPECT_EQ(bytes_, file);
  EXPECT_EQ(SavedBytes(dict_), file);

  DbStruct loaded;
  ASSERT_EQ(0, loaded.LoadFromFile((dir_ / "QTEST.dbd").c_str(), "qtest", 7));
  EXPECT_STREQ("qtest", loaded.GetDbName());  // kept as given
  EXPECT_EQ(7, loaded.GetDbHandle());
  EXPECT_EQ(file, SavedBytes(loaded));
  const DB_HEADER_S saved = dict_.GetHeader(), read = loaded.GetHeader();
  EXPECT_EQ(0, std::memcmp(&saved, &read, sizeof(DB_HEADER_S)));
  // The name was loaded in lower case and kept, so this save goes to qtest.dbd and not to
  // QTEST.dbd.
  ASSERT_EQ(0, loaded.SaveToFile((dir_.string() + "/").c_str()));
  EXPECT_EQ(file, ReadAll(dir_ / "qtest.dbd"));

  // The folder text is glued to the name as it is.
  ASSERT_EQ(0, dict_.SaveToFile((dir_.string() + "/out").c_str()));
  EXPECT_EQ(file, ReadAll(dir_ / "outQTEST.dbd"));
  struct stat st {};  // a file it creates is the user's alone
  ASSERT_EQ(0, ::stat((dir_ / "outQTEST.dbd").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777u);
}

// Structure files lie in folders other accounts may write: a structure file or temporary name
// planted there is never written into, and the saved file is ours and private.
TEST_F(DbStructFileTest, PlantedFilesAreReplacedNotReused) {
  const std::string folder = dir_.string() + "/";
  ASSERT_NE(-1, qeltest::PlantForeignFile((dir_ / "QTEST.dbd").string()));
  ASSERT_NE(-1, qeltest::PlantForeignFile((dir_ / "QTEST.tmp").string()));
  ASSERT_EQ(0, dict_.SaveToFile(folder.c_str()));
  EXPECT_TRUE(qeltest::IsPrivateFile((dir_ / "QTEST.dbd").string()));
  EXPECT_EQ(bytes_, ReadAll(dir_ / "QTEST.dbd"));
  // The planted temporary file keeps its content, and the count of two entries shows that the save
  // left no working file of its own behind.
  EXPECT_EQ("planted", ReadAll(dir_ / "QTEST.tmp"));
  EXPECT_EQ(2, std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
}

TEST_F(DbStructFileTest, FileFaultsGiveCodesAndKeepTheDictionary) {
  EXPECT_EQ(10011, dict_.LoadFromFile((dir_ / "nincs.dbd").c_str(), "X", 1));
  EXPECT_EQ(10006, dict_.SaveToFile((dir_.string() + "/nincs/").c_str()));
  std::ofstream(dir_ / "short.dbd") << bytes_.substr(0, 100);
  EXPECT_EQ(10070, dict_.LoadFromFile((dir_ / "short.dbd").c_str(), "X", 1));
  // The link's target does not exist, so writing through the link would create it. The save is
  // refused, although a plain file in the same place is replaced.
  fs::create_symlink(dir_ / "target", dir_ / "LINKQTEST.dbd");
  EXPECT_EQ(10006, dict_.SaveToFile((dir_.string() + "/LINK").c_str()));
  EXPECT_FALSE(fs::exists(dir_ / "target"));
  // The failed loads were given the name X and the handle 1; neither may be taken over when the
  // content is refused.
  EXPECT_STREQ("QTEST", dict_.GetDbName());
  EXPECT_EQ(99, dict_.GetDbHandle());
  EXPECT_EQ(10002, dict_.GetRecNo("TETEL"));

  // Names are read back upper-cased whatever the file holds.
  std::string lower = bytes_;
  // Searching with the line feed finds a whole name, and the replacement has the same length, so
  // nothing else in the file moves.
  const size_t at = lower.find("TETEL\n");
  lower.replace(at, 5, "tetel");
  std::ofstream(dir_ / "lower.dbd", std::ios::binary) << lower;
  DbStruct loaded;
  ASSERT_EQ(0, loaded.LoadFromFile((dir_ / "lower.dbd").c_str(), "Q", 1));
  EXPECT_EQ("TETEL", loaded.GetRecName(10002));
}

// The generated structs must lay their fields where the dictionary says, database by database.
template <size_t R, size_t F>
void ExpectLayoutsMatch(const unsigned char* dictionary, uint32_t size, const dbs::RecordLayout (&records)[R],
                        const dbs::FieldLayout (&fields)[F]) {
  // The tables are passed as references to arrays so that their lengths are deduced and the loops
  // cover every row.
  DbStruct dict;
  dict.Parse(reinterpret_cast<const char*>(dictionary), size);
  for (const dbs::RecordLayout& r : records) {
    SCOPED_TRACE(r.recNo);
    const RECORD_ENTRY_S rec = dict.GetRecEntry(r.recNo);
    // The struct holds only the data part, so the bytes before dataOffset are taken off the
    // record's length here and off each field's offset below.
    EXPECT_EQ(r.size, static_cast<uint32_t>(rec.length - rec.dataOffset));
    std::vector<FIELD_ENTRY_S> data;
    dict.GetFldEntries(r.recNo, data, false);
    // The second loop checks only the fields that the layout table lists. Comparing the counts
    // here makes a data field that is missing from the table fail as well.
    size_t described = 0;
    for (const dbs::FieldLayout& f : fields)
      described += f.fieldNo / 1000 == r.recNo - qeldbapi::kFirstRecordNo ? 1 : 0;
    EXPECT_EQ(data.size(), described);
  }
  for (const dbs::FieldLayout& f : fields) {
    SCOPED_TRACE(f.fieldNo);
    const FIELD_ENTRY_S fld = dict.GetFldEntry(f.fieldNo);
    const RECORD_ENTRY_S rec = dict.GetRecEntry(qeldbapi::kFirstRecordNo + f.fieldNo / 1000);
    EXPECT_EQ(f.offset, static_cast<uint32_t>(fld.offset - rec.dataOffset));
    EXPECT_EQ(f.size, static_cast<uint32_t>(fld.length));
  }
}

TEST(DbStructSchemas, GeneratedStructsMatchTheirDictionaries) {
  const dbs::DatabaseInfo* sysdb = dbs::FindDatabase("SYSDB");
  const dbs::DatabaseInfo* noxkalap = dbs::FindDatabase("NOXKALAP");
  ASSERT_TRUE(sysdb && noxkalap);
  {
    SCOPED_TRACE("SYSDB");
    ExpectLayoutsMatch(sysdb->dictionary, sysdb->dictionarySize, dbs::sysdb::kRecordLayouts, dbs::sysdb::kFieldLayouts);
  }
  {
    SCOPED_TRACE("NOXKALAP");
    ExpectLayoutsMatch(noxkalap->dictionary, noxkalap->dictionarySize, dbs::noxkalap::kRecordLayouts,
                       dbs::noxkalap::kFieldLayouts);
  }
  const dbstest::DatabaseInfo* qtest = dbstest::FindDatabase("QTEST");
  DbStruct dict;
  dict.Parse(reinterpret_cast<const char*>(qtest->dictionary), qtest->dictionarySize);
  using dbstest::qtest::MINTA;
  // The offset is compared without subtracting a data offset, which holds as long as MINTA's data
  // begins at byte 0 of its record.
  EXPECT_EQ(offsetof(MINTA, M_B), static_cast<size_t>(dict.GetFldEntry("MINTA", "M_B").offset));
  EXPECT_EQ(MINTA::Fld::M_B, dict.GetFldNo("MINTA", "M_B"));
  EXPECT_EQ(MINTA::kRecNo, dict.GetRecNo(MINTA::kName));
  DbStruct master;
  master.Parse(reinterpret_cast<const char*>(noxkalap->dictionary), noxkalap->dictionarySize);
  EXPECT_EQ(dbs::noxkalap::IRANYITOSZAM::kRecNo, master.GetRecNo("iranyitoszam"));
  EXPECT_EQ(dbs::noxkalap::MEGYE::Fld::MEGY_NEV, master.GetFldNo("Megye", "megy_nev"));
}

}  // namespace
