// The generated outputs the other parts rely on: the database list, the SQLite schemas (run in
// a real SQLite, keys indexed as declared) and the record numbers of the generated headers.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

#include "DbSchema/Databases.h"
#include "DbSchema/NOXKALAP.h"
#include "DbSchema/NOXKNAPLO.h"
#include "DbSchema/SYSDB.h"
#include "DbTestSchema/Databases.h"
#include "DbTestSchema/QTEST.h"

namespace {

// An in-memory SQLite with the collation the stand-in registers (byte order of the stored text
// is enough here: the tests only need the schema to be accepted).
class SqliteFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(SQLITE_OK, sqlite3_open(":memory:", &db_));
    sqlite3_create_collation(db_, "CP1250", SQLITE_UTF8, nullptr,
                             [](void*, int n1, const void* a, int n2, const void* b) {
                               const int n = n1 < n2 ? n1 : n2;
                               const int c = std::memcmp(a, b, static_cast<size_t>(n));
                               return c != 0 ? c : n1 - n2;
                             });
  }
  void TearDown() override { sqlite3_close(db_); }

  int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

  // Rows of a one-text-column query.
  std::vector<std::string> Column(const std::string& sql, int column) {
    std::vector<std::string> rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(st, column);
      rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(st);
    return rows;
  }

  sqlite3* db_ = nullptr;
};

TEST(SchemaOutput, ListsEveryDatabaseWithItsNumber) {
  struct Row {
    const char* name;
    int number;
    bool described;
  };
  const std::vector<Row> rows = {{"SYSDB", 19, true},    {"NOXKALAP", 21, true},   {"NOXKNAPLO", 22, true},
                                 {"NOXKRAKT", 23, true},  {"KDB", 41, true},        {"NOXKMUSZER", 42, true},
                                 {"APPRIGHT", 43, true},  {"EXPIMP", 44, true},     {"AUTODATA", 0, false},
                                 {"KORVELT", 2, false},   {"NOXK_PLV6", 25, false}, {"NOXK_PLV7", 45, false},
                                 {"WORKS", 46, false},    {"WORK", 47, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const dbs::DatabaseInfo* info = dbs::FindDatabase(r.name);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(r.number, info->number);
    EXPECT_EQ(!r.described, info->external);
    EXPECT_EQ(r.described, info->dictionary != nullptr);
    EXPECT_EQ(r.described, info->sql != nullptr);
  }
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
  EXPECT_EQ(47001, dbs::noxkalap::MEGYE::Fld::MEGY_NEV);
  EXPECT_EQ(48, dbs::noxkalap::kRecordCount);
  EXPECT_EQ(73, dbs::noxknaplo::kRecordCount);
  EXPECT_EQ(2001, dbstest::qtest::TETEL::Fld::T_PAR);
  EXPECT_EQ(49u, sizeof(dbstest::qtest::MINTA));
}

TEST_F(SqliteFixture, EverySchemaRunsAndIsIdempotent) {
  for (size_t i = 0; i < dbs::kDatabaseCount; ++i) {
    if (dbs::kDatabases[i].sql == nullptr) continue;
    SCOPED_TRACE(dbs::kDatabases[i].name);
    EXPECT_EQ(SQLITE_OK, Exec(dbs::kDatabases[i].sql)) << sqlite3_errmsg(db_);
    EXPECT_EQ(SQLITE_OK, Exec(dbs::kDatabases[i].sql)) << sqlite3_errmsg(db_);
  }
  // Every database in one file: every table carries its database's name.
  const auto tables = Column("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", 0);
  EXPECT_EQ(3u + 48u + 73u + 16u + 9u + 26u + 7u + 1u, tables.size());
  EXPECT_EQ("APPRIGHT$COMMANDNAMES", tables.front());
  EXPECT_EQ("SYSDB$TABLESPACE", tables.back());
}

TEST_F(SqliteFixture, ColumnsAndIndexesFollowTheDictionary) {
  ASSERT_EQ(SQLITE_OK, Exec(dbstest::FindDatabase("QTEST")->sql)) << sqlite3_errmsg(db_);

  // Groups and compound keys are not columns; raw text is a blob, numbers are numbers.
  const auto names = Column("SELECT name FROM pragma_table_info('QTEST$MINTA')", 0);
  const auto types = Column("SELECT type FROM pragma_table_info('QTEST$MINTA')", 0);
  const std::vector<std::string> expectedNames = {"M_ID",  "M_JEL",   "M_NYERS", "M_ROVID", "M_EGESZ", "M_HOSSZU",
                                                  "M_CIM", "M_VALOS", "M_DUPLA", "M_A",     "M_B"};
  const std::vector<std::string> expectedTypes = {"TEXT",    "TEXT",    "BLOB", "INTEGER", "INTEGER", "INTEGER",
                                                  "INTEGER", "REAL",    "REAL", "INTEGER", "INTEGER"};
  EXPECT_EQ(expectedNames, names);
  EXPECT_EQ(expectedTypes, types);

  struct IndexCase {
    const char* table;
    const char* index;
    bool unique;
    std::vector<std::string> columns;
  };
  const std::vector<IndexCase> cases = {
      {"QTEST$MINTA", "QTEST$MINTA$M_ID", true, {"M_ID"}},
      {"QTEST$MINTA", "QTEST$MINTA$M_HOSSZU", false, {"M_HOSSZU"}},
      {"QTEST$MINTA", "QTEST$MINTA$M_KULCS", true, {"M_HOSSZU", "M_ID"}},
      {"QTEST$TETEL", "QTEST$TETEL$T_PAR", false, {"T_M_ID", "T_ID"}},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.index);
    const auto unique = Column(std::string("SELECT \"unique\" FROM pragma_index_list('") + c.table +
                                   "') WHERE name='" + c.index + "'",
                               0);
    ASSERT_EQ(1u, unique.size());
    EXPECT_EQ(c.unique ? "1" : "0", unique[0]);
    EXPECT_EQ(c.columns, Column(std::string("SELECT name FROM pragma_index_info('") + c.index + "')", 0));
  }
  // A field without a key kind gets no index.
  EXPECT_TRUE(Column("SELECT name FROM pragma_index_list('QTEST$TETEL') WHERE name LIKE '%T_M_ID'", 0).empty());

  ASSERT_EQ(SQLITE_OK, Exec("INSERT INTO \"QTEST$MINTA\" (M_ID, M_HOSSZU) VALUES ('a', 1)"));
  EXPECT_EQ(SQLITE_CONSTRAINT, Exec("INSERT INTO \"QTEST$MINTA\" (M_ID, M_HOSSZU) VALUES ('a', 2)"));
  EXPECT_EQ(SQLITE_OK, Exec("INSERT INTO \"QTEST$MINTA\" (M_ID, M_HOSSZU) VALUES ('b', 1)"));
}

}  // namespace
