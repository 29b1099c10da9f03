// The generated outputs the other parts rely on: the database list and the record numbers of the
// generated headers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbSchema/Databases.h"
#include "DbSchema/NOXKALAP.h"
#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/SYSDB.h"
#include "DbTestSchema/Databases.h"
#include "DbTestSchema/QTEST.h"

namespace {

// Looks up databases by name and compares generated header constants with fixed numbers, so that a
// renumbering fails here before it reaches code that relies on the old numbers. The first test
// sends a table of names and expected properties through FindDatabase, then probes the lookup
// itself; the second reads constants straight from the headers. The two share no state.
TEST(SchemaOutput, ListsEveryDatabaseWithItsNumber) {
  struct Row {
    const char* name;
    int number;
    bool own;
    // The workshop product's databases of which our stand-in is compiled: external all the same.
    bool workshop;
  };
  const std::vector<Row> rows = {
      {"SYSDB", 19, true, false},    {"NOXKALAP", 21, true, false},  {"NOXKNAPLO", 22, true, false},
      {"NOXKRAKT", 23, true, false}, {"KDB", 41, true, false},       {"NOXKMUSZER", 42, true, false},
      {"APPRIGHT", 43, true, false}, {"EXPIMP", 44, true, false},    {"AUTODATA", 0, false, true},
      {"KORVELT", 2, false, true},   {"NOXK_PLV6", 25, false, true}, {"NOXK_PLV7", 45, false, true},
      {"WORKS", 46, false, true},    {"WORK", 47, false, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const dbs::DatabaseInfo* info = dbs::FindDatabase(r.name);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(r.number, info->number);
    EXPECT_EQ(!r.own, info->external);
    EXPECT_EQ(r.workshop, info->workshop);
    EXPECT_EQ(r.own || r.workshop, info->dictionary != nullptr);
  }
  // The lookup ignores case and yields the very same entry, since the pointers are compared. It
  // also matches whole names: one extra letter gives null.
  EXPECT_EQ(dbs::FindDatabase("NOXKALAP"), dbs::FindDatabase("NoxKAlap"));
  EXPECT_EQ(nullptr, dbs::FindDatabase("NOXKALAPX"));
  ASSERT_NE(nullptr, dbs::FindDatabase("korvelt"));
  EXPECT_TRUE(dbs::FindDatabase("korvelt")->external);
}

TEST(SchemaOutput, HeadersNumberRecordsAndFieldsByPosition) {
  EXPECT_EQ(19, dbs::sysdb::kDbNumber);
  EXPECT_EQ(10001, dbs::sysdb::DBUSER::kRecNo);
  EXPECT_EQ(2000, dbs::sysdb::FILEBLOBS::Fld::FB_ALIAS);
  EXPECT_EQ(10046, dbs::noxkalap::IRANYITOSZAM::kRecNo);
  // A field number is (record number - 10000) * 1000 plus the position: MEGYE is record 10047, so
  // its second field is 47001.
  EXPECT_EQ(47001, dbs::noxkalap::MEGYE::Fld::MEGY_NEV);
  EXPECT_EQ(48, dbs::noxkalap::kRecordCount);
  EXPECT_EQ(73, dbs::noxknaplo::kRecordCount);
  EXPECT_EQ(2001, dbstest::qtest::TETEL::Fld::T_PAR);
  // A size is a multiple of the alignment, so an odd 49 means byte alignment and no trailing
  // padding.
  EXPECT_EQ(49u, sizeof(dbstest::qtest::MINTA));
}

}  // namespace
