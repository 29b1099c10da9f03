// The calling contract, function by function: success, not found, and each refusal with its
// code. Cases of one table run in order on one station and connection.
#include <dlfcn.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SqliteBackend_p.h"
#include "TestStation.h"
#include "qeldbcli.h"

using namespace qeldbtest;

namespace {

class Contract : public StoreTest {
protected:
  void SetUp() override { ASSERT_EQ(0, Connect(station.Path(), &conn)); }
  void TearDown() override { FreeDbHandler(conn); }

  int32_t AddSzoveg(const std::string& id, const std::string& name, int64_t number = 0) {
    Rec r(kSzoveg);
    r.Text("SZ_ID", id).Text("SZ_NEV", name).Int("SZ_SZAM", number);
    return NewRec(conn, kDb, kSzoveg, r.Size(), r.Ref());
  }

  int32_t conn = 0;
};

}  // namespace

QELDB_ON_BOTH_STORES(Contract);

TEST_P(Contract, Connections) {
  if (station.Kind() == Store::Server) GTEST_SKIP() << "the refusals of station files; the server's: ServerStations";
  const std::vector<uint8_t> good = UserBlock(station.Path());
  auto withBlock = [](std::vector<uint8_t> block) {
    int32_t c = 0;
    CreateDbHandler(&c);
    const int32_t rc = InitUserEx(c, block.data());
    FreeDbHandler(c);
    return rc;
  };
  std::vector<uint8_t> wrongVersion = good;
  wrongVersion[4] = 2;
  std::vector<uint8_t> wrongSize = good;
  wrongSize[0] = 250;
  int32_t fresh = 0;
  RunCases({
      {"CreateDbHandler without an address", 10050, [] { return CreateDbHandler(nullptr); }},
      {"CreateDbHandler", 0, [&] { return CreateDbHandler(&fresh); }},
      {"a new connection is no 10014", 1, [&] { return int32_t(fresh != 10014 && fresh != conn); }},
      {"a call before InitUserEx", 10015, [&] { return OpenDbEx(fresh, kDb, kDbName); }},
      {"InitUserEx without a block", 10050, [&] { return InitUserEx(fresh, nullptr); }},
      {"InitUserEx on an unknown handle", 10015, [&] { return InitUserEx(10014, good.data()); }},
      {"InitUserEx of another block version", 10043, [&] { return withBlock(wrongVersion); }},
      {"InitUserEx of another block size", 10043, [&] { return withBlock(wrongSize); }},
      {"InitUserEx of a missing server file", 10015, [&] { return withBlock(UserBlock(station.Dir() + "/x.db")); }},
      {"InitUserEx of a file that is no database", 10065,
       [&] {
         std::ofstream(station.Dir() + "/t.db") << "not a database, just text that fills a page or so";
         return withBlock(UserBlock(station.Dir() + "/t.db"));
       }},
      {"InitUserEx of a database that is no station file", 10070,
       [&] {
         sqlite3* db = nullptr;
         sqlite3_open((station.Dir() + "/e.db").c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE x (a)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return withBlock(UserBlock(station.Dir() + "/e.db"));
       }},
      {"InitUserEx of a relative server without a server folder", 10015,
       [&] { return ::unsetenv("QELDB_SERVER_DIR"), withBlock(UserBlock("s.db")); }},
      {"InitUserEx of a relative server inside the server folder", 0,
       [&] {
         ::setenv("QELDB_SERVER_DIR", station.Dir().c_str(), 1);
         const int32_t rc = withBlock(UserBlock("s.db"));
         ::unsetenv("QELDB_SERVER_DIR");
         return rc;
       }},
      {"InitUserEx", 0, [&] { return InitUserEx(fresh, good.data()); }},
      {"InitUserEx a second time", 10069, [&] { return InitUserEx(fresh, good.data()); }},
      {"SetCode", 0, [&] { return SetCode(fresh, 4, "KÓD1"); }},
      {"SetCode of a negative length", 10050, [&] { return SetCode(fresh, -1, "x"); }},
      {"SetCode without a text", 10050, [&] { return SetCode(fresh, 3, nullptr); }},
      {"GetServerTime", 0,
       [&] {
         uint32_t t = 0;
         const int32_t rc = GetServerTime(fresh, &t);
         const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
         return rc != 0 ? rc : (t + 5 >= now && t <= now + 5 ? 0 : -1);
       }},
      {"GetServerTime without an address", 10050, [&] { return GetServerTime(fresh, nullptr); }},
      {"FreeDbHandler", 0, [&] { return FreeDbHandler(fresh); }},
      {"FreeDbHandler again", 10015, [&] { return FreeDbHandler(fresh); }},
      {"a call on a released connection", 10015, [&] { return OpenDbEx(fresh, kDb, kDbName); }},
  });
}

TEST(ForeignFiles, AFileThatIsNoStationFileIsRefusedAndLeftAsItWas) {
  qeldbtest::TempStation station;
  const std::string dir = station.Dir() + "/foreign";
  std::filesystem::create_directory(dir);
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  struct Case {
    const char* name;
    int32_t expected;
    std::function<void(const std::string&)> make;
  };
  const std::vector<Case> cases = {
      {"an empty file", 10070, [](const std::string& p) { std::ofstream(p).flush(); }},
      {"a text file", 10065,
       [](const std::string& p) { std::ofstream(p) << "not a database, just text that fills a page or so"; }},
      {"another program's database", 10070,
       [](const std::string& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE x (a); INSERT INTO x VALUES (1)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/f.db";
    std::filesystem::remove(path);
    c.make(path);
    const std::string before = read(path);
    const std::vector<std::string> files = listing();
    int32_t conn = 0;
    ASSERT_EQ(0, CreateDbHandler(&conn));
    const std::vector<uint8_t> block = UserBlock(path);
    EXPECT_EQ(c.expected, InitUserEx(conn, block.data()));
    FreeDbHandler(conn);
    const std::string after = read(path);
    EXPECT_EQ(before.size(), after.size());
    EXPECT_TRUE(before == after) << "the file's bytes changed";
    EXPECT_EQ(files, listing());
  }
}

// A database name of the catalogue reaches SQL as part of table names: a file whose catalogue
// holds a name the creation tool would refuse is no station file, and names are quoted whole.
TEST(Catalogue, NamesTheCreationToolWouldRefuseAreRefusedAtOpen) {
  EXPECT_EQ("\"A$B\"", qeldb::sqlite::Quote("A$B"));
  EXPECT_EQ("\"A\"\" UNION SELECT 1 --\"", qeldb::sqlite::Quote("A\" UNION SELECT 1 --"));
  struct Case {
    const char* name;
    std::string dbName;
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {"the name as created", "QDBTEST", 0},
      {"a quote that would end the table name", "QDBTEST\" UNION SELECT 1,hash,'',0 FROM qeldb_password --", 10070},
      {"a space", "QDB TEST", 10070},
      {"a separator of table names", "QDB$TEST", 10070},
      {"an empty name", "", 10070},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempStation station;
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(station.Path().c_str(), &db));
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "UPDATE qeldb_database SET name = ?1 WHERE name = 'QDBTEST'", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, c.dbName.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(SQLITE_DONE, sqlite3_step(s));
    sqlite3_finalize(s);
    sqlite3_close(db);
    int32_t conn = 0;
    CreateDbHandler(&conn);
    const std::vector<uint8_t> block = UserBlock(station.Path());
    EXPECT_EQ(c.expected, InitUserEx(conn, block.data()));
    FreeDbHandler(conn);
  }
}

TEST_P(Contract, OpeningAndDescriptions) {
  int32_t other = 0;
  CreateDbHandler(&other);
  const std::vector<uint8_t> block = UserBlock(station.Path());
  InitUserEx(other, block.data());
  void* buffer = nullptr;
  int32_t size = 0;
  RunCases({
      {"GetDbDescription before the open", 10004, [&] { return GetDbDescription(other, kDb, &buffer, &size); }},
      {"OpenDbEx of an unknown name", 10003, [&] { return OpenDbEx(other, kDb, "NINCSILYEN"); }},
      {"OpenDbEx under another number", 10017, [&] { return OpenDbEx(other, 21, kDbName); }},
      {"OpenDbEx without a name", 10050, [&] { return OpenDbEx(other, kDb, nullptr); }},
      {"OpenDbExA of an open mode other than 0 and 1", 10037, [&] { return OpenDbExA(other, kDb, kDbName, 2); }},
      {"OpenDbExA in any case", 0, [&] { return OpenDbExA(other, kDb, "QdbTest", 0); }},
      {"OpenDbEx again", 10020, [&] { return OpenDbEx(other, kDb, kDbName); }},
      {"GetDbDescription without addresses", 10050, [&] { return GetDbDescription(other, kDb, nullptr, &size); }},
      {"GetDbDescription", 0, [&] { return GetDbDescription(other, kDb, &buffer, &size); }},
      {"the description is the compiled dictionary", 1,
       [&] {
         const auto* p = static_cast<const uint8_t*>(buffer);
         return int32_t(std::vector<uint8_t>(p, p + size) == TestDictionary());
       }},
      {"FreePtr of the description", 0, [&] { return FreePtr(buffer); }},
  });
  FreeDbHandler(other);
}

TEST_P(Contract, KeysStepsAndFinds) {
  Rec probe(kSzoveg);
  void* result = nullptr;
  void* none = nullptr;
  const int32_t size = probe.Size();
  RunCases({
      {"DefineKey of a unique field", 0, [&] { return DefineKey(conn, kDb, kSzoveg, 1000); }},
      {"DefineKey of a duplicate key", 0, [&] { return DefineKey(conn, kDb, kSzoveg, 1001); }},
      {"DefineKey of no key", 0, [&] { return DefineKey(conn, kDb, kSzoveg, 1); }},
      {"DefineKey of a field that is no key", 10013, [&] { return DefineKey(conn, kDb, kSzoveg, 1002); }},
      {"DefineKey of another table's field", 10013, [&] { return DefineKey(conn, kDb, kSzoveg, 2000); }},
      {"DefineKey of an unknown table", 10012, [&] { return DefineKey(conn, kDb, 10006, 6000); }},
      {"DefineKey in a database not open", 10004, [&] { return DefineKey(conn, 19, 10000, 1); }},
      {"FirstRec of an empty table", 10002, [&] { return FirstRec(conn, kDb, kSzoveg, size, &result); }},
      {"NextRec of an empty table", 10002, [&] { return NextRec(conn, kDb, kSzoveg, size, &result); }},
      {"ReadCurrentRec without a position", 10002, [&] { return ReadCurrentRec(conn, kDb, kSzoveg, size, &result); }},
      {"FindRec in an empty table", 10002, [&] { return FindRec(conn, kDb, kSzoveg, size, probe.Ref()); }},
      {"NewRec", 0, [&] { return AddSzoveg("A", "Anna"); }},
      {"NewRec of a taken unique value", 10005, [&] { return AddSzoveg("A", "Bea"); }},
      {"NewRec of a wrong size", 10036, [&] { return NewRec(conn, kDb, kSzoveg, size + 1, probe.Ref()); }},
      {"NewRec without a record", 10050, [&] { return NewRec(conn, kDb, kSzoveg, size, nullptr); }},
      {"NewRec of a null record", 10050, [&] { return NewRec(conn, kDb, kSzoveg, size, &none); }},
      {"FirstRec", 0, [&] { return FirstRec(conn, kDb, kSzoveg, size, &result); }},
      {"FreePtr of the record", 0, [&] { return FreePtr(result); }},
      {"LastRec", 0, [&] { return LastRec(conn, kDb, kSzoveg, size, &result) || FreePtr(result); }},
      {"PrevRec before the first", 10002, [&] { return PrevRec(conn, kDb, kSzoveg, size, &result); }},
      {"NextRec past the last", 10002, [&] { return NextRec(conn, kDb, kSzoveg, size, &result); }},
      {"ReadCurrentRec", 0, [&] { return ReadCurrentRec(conn, kDb, kSzoveg, size, &result) || FreePtr(result); }},
      {"FirstRec of a wrong size", 10036, [&] { return FirstRec(conn, kDb, kSzoveg, size - 1, &result); }},
      {"FirstRec of an unknown table", 10012, [&] { return FirstRec(conn, kDb, 9999, size, &result); }},
      {"FirstRec in a database not open", 10004, [&] { return FirstRec(conn, 21, kSzoveg, size, &result); }},
      {"FirstRec without a result address", 10050, [&] { return FirstRec(conn, kDb, kSzoveg, size, nullptr); }},
      {"FirstRec on an unknown connection", 10015, [&] { return FirstRec(12345, kDb, kSzoveg, size, &result); }},
      {"FindRec by the primary key", 0,
       [&] { return probe.Text("SZ_ID", "A"), FindRec(conn, kDb, kSzoveg, size, probe.Ref()); }},
      {"FindRec of a missing value", 10002,
       [&] { return probe.Text("SZ_ID", "Z"), FindRec(conn, kDb, kSzoveg, size, probe.Ref()); }},
      {"FindRecNext beyond the only record", 10002,
       [&] { return probe.Text("SZ_ID", "A"), FindRecNext(conn, kDb, kSzoveg, size, probe.Ref()); }},
      {"FindRecPrev before the only record", 10002, [&] { return FindRecPrev(conn, kDb, kSzoveg, size, probe.Ref()); }},
      {"FindRec of a table without primary key", 10021,
       [&] {
         Rec t(kTetel);
         return FindRec(conn, kDb, kTetel, t.Size(), t.Ref());
       }},
      {"FindRec of a null record", 10050, [&] { return FindRec(conn, kDb, kSzoveg, size, &none); }},
  });
}

TEST_P(Contract, WritesAndCounts) {
  Rec r(kSzoveg);
  const int32_t size = r.Size();
  int32_t count = -1;
  RunCases({
      {"GetCount of an empty table", 10002, [&] { return GetCount(conn, kDb, kSzoveg, &count); }},
      {"which is 0", 0, [&] { return count; }},
      {"ModRec of a missing record", 10002,
       [&] { return r.Text("SZ_ID", "X"), ModRec(conn, kDb, kSzoveg, size, r.Ref()); }},
      {"DelRec of a missing record", 10002, [&] { return DelRec(conn, kDb, kSzoveg, size, r.Ref()); }},
      {"two records", 0, [&] { return AddSzoveg("A", "Anna") | AddSzoveg("B", "Bea"); }},
      {"GetCount", 0, [&] { return GetCount(conn, kDb, kSzoveg, &count); }},
      {"which is 2", 2, [&] { return count; }},
      {"GetCount without an address", 10050, [&] { return GetCount(conn, kDb, kSzoveg, nullptr); }},
      {"ModRec by the primary key", 0,
       [&] {
         DefineKey(conn, kDb, kSzoveg, 1000);
         r.Text("SZ_ID", "A").Text("SZ_NEV", "Anikó");
         return ModRec(conn, kDb, kSzoveg, size, r.Ref());
       }},
      {"ModRec onto a taken unique value", 10005,
       [&] {
         DefineKey(conn, kDb, kSzoveg, 1001);
         r.Text("SZ_ID", "B").Text("SZ_NEV", "Anikó");
         return ModRec(conn, kDb, kSzoveg, size, r.Ref());
       }},
      {"ModRec of a wrong size", 10036, [&] { return ModRec(conn, kDb, kSzoveg, size * 2, r.Ref()); }},
      {"DelRec", 0, [&] { return r.Text("SZ_NEV", "Bea"), DelRec(conn, kDb, kSzoveg, size, r.Ref()); }},
      {"DelRec of a null record", 10050, [&] { return DelRec(conn, kDb, kSzoveg, size, nullptr); }},
      {"TruncateFile of every table (-1)", 10012, [&] { return TruncateFile(conn, kDb, -1); }},
      {"TruncateFile", 0, [&] { return TruncateFile(conn, kDb, kSzoveg); }},
      {"TruncateFile in a database not open", 10004, [&] { return TruncateFile(conn, 3, kSzoveg); }},
      {"leaves the table empty", 10002, [&] { return GetCount(conn, kDb, kSzoveg, &count); }},
  });
}

TEST_P(Contract, Lists) {
  AddSzoveg("A", "Anna", 1);
  Rec r(kSzoveg);
  r.Text("SZ_NEV", "Anna");
  void* values = r.Data();
  void* result = nullptr;
  int32_t size = 0;
  const Rec lower(kSzoveg);
  Rec upper(kSzoveg);
  upper.Text("SZ_NEV", "Zz");
  auto list = [&](auto fn, int32_t field, int32_t inSize) {
    size = inSize;
    result = nullptr;
    const int32_t rc = fn(conn, &size, &values, &result, kDb, kSzoveg, field);
    if (rc == 0) FreePtr(result);
    return rc;
  };
  RunCases({
      {"FindList", 0, [&] { return list(FindList, 1001, r.Size()); }},
      {"answers one record", 1, [&] { return size / r.Size(); }},
      {"FindList of a missing value", 10002, [&] { return r.Text("SZ_NEV", "Nincs"), list(FindList, 1001, r.Size()); }},
      {"empties the result", 0, [&] { return size + int32_t(result != nullptr); }},
      {"FindList of an unknown field", 10013, [&] { return list(FindList, 2001, r.Size()); }},
      {"FindList of a wrong size", 10036, [&] { return list(FindList, 1001, r.Size() + 1); }},
      {"FindList without a size", 10050, [&] { return FindList(conn, nullptr, &values, &result, kDb, kSzoveg, 1001); }},
      {"FindListOr of a size that is no multiple", 10036, [&] { return list(FindListOr, 1001, r.Size() + 1); }},
      {"FindListOr of no values", 10036, [&] { return list(FindListOr, 1001, 0); }},
      {"FindGreater of a missing range", 10002,
       [&] { return r.Text("SZ_NEV", "Zz"), list(FindGreater, 1001, r.Size()); }},
      {"FindLess", 0, [&] { return list(FindLess, 1001, r.Size()); }},
      {"FindBetween", 0,
       [&] {
         size = r.Size();
         const int32_t rc = FindBetween(conn, kDb, kSzoveg, lower.Data(), upper.Data(), &result, 1001, &size);
         return rc ? rc : FreePtr(result);
       }},
      {"FindBetween of a wrong size", 10036,
       [&] {
         size = 3;
         return FindBetween(conn, kDb, kSzoveg, lower.Data(), upper.Data(), &result, 1001, &size);
       }},
      {"FindBetween of reversed bounds", 10002,
       [&] {
         size = r.Size();
         return FindBetween(conn, kDb, kSzoveg, upper.Data(), lower.Data(), &result, 1001, &size);
       }},
      {"FindBetween without a bound", 10050,
       [&] { return FindBetween(conn, kDb, kSzoveg, nullptr, upper.Data(), &result, 1001, &size); }},
      {"GetAllRec ignores the incoming size", 0,
       [&] {
         size = 12345;
         const int32_t rc = GetAllRec(conn, kDb, kSzoveg, &size, &result);
         return rc ? rc : FreePtr(result) + (size == r.Size() ? 0 : -1);
       }},
      {"GetAllRec of an empty table", 10002, [&] { return GetAllRec(conn, kDb, kTetel, &size, &result); }},
      {"GetAllRec of an unknown table", 10012, [&] { return GetAllRec(conn, kDb, 10099, &size, &result); }},
  });
}

// A list's block is written by the store and handed over as it stands: the caller frees it
// exactly once, whatever its size (the sanitizer copy of these tests sees any leak).
TEST_P(Contract, AListBlockIsFreedExactlyOnce) {
  for (int i = 0; i < 300; ++i) AddSzoveg(std::to_string(i), "Nev" + std::to_string(i));
  const int32_t rec = Rec(kSzoveg).Size();
  for (const int32_t field : {-1, 1001}) {
    SCOPED_TRACE(field < 0 ? "GetAllRec" : "FindGreater");
    int32_t size = rec;
    void* result = nullptr;
    Rec from = Rec(kSzoveg).Text("SZ_NEV", "Nev");
    void* in = from.Data();
    const int32_t rc = field < 0 ? GetAllRec(conn, kDb, kSzoveg, &size, &result)
                                 : FindGreater(conn, &size, &in, &result, kDb, kSzoveg, field);
    ASSERT_EQ(0, rc);
    EXPECT_EQ(300 * rec, size);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ("0", FromBuffer(kSzoveg, static_cast<const uint8_t*>(result)).Show("SZ_ID"));
    EXPECT_EQ(0, FreePtr(result));
    EXPECT_EQ(10050, FreePtr(result));
  }
}

TEST_P(Contract, BuffersBelongToWhoeverMadeThem) {
  AddSzoveg("A", "Anna");
  void* result = nullptr;
  const int32_t size = Rec(kSzoveg).Size();
  ASSERT_EQ(0, FirstRec(conn, kDb, kSzoveg, size, &result));
  int stackValue = 0;
  // The caller's copy stays the caller's: a stack buffer is written in place, never freed.
  uint8_t copy[64] = {'A'};
  ASSERT_LE(size, 64);
  void* copyPtr = copy;
  RunCases({
      {"FreePtr of a library buffer", 0, [&] { return FreePtr(result); }},
      {"FreePtr of it again", 10050, [&] { return FreePtr(result); }},
      {"FreePtr of a buffer it never gave", 10050, [&] { return FreePtr(&stackValue); }},
      {"FreePtr of null", 10050, [] { return FreePtr(nullptr); }},
      {"FindRec fills a stack copy", 0, [&] { return FindRec(conn, kDb, kSzoveg, size, &copyPtr); }},
      {"the copy pointer is unchanged", 1, [&] { return int32_t(copyPtr == copy); }},
  });
}

// clang-format off
TEST(Exports, EveryFunctionIsBoundByItsPlainName) {
  void* lib = dlopen(QELDB_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, lib) << dlerror();
  for (const char* name :
       {"FreePtr", "CreateDbHandler", "InitUserEx", "SetCode", "FreeDbHandler", "OpenDbEx", "OpenDbExA",
        "GetDbDescription", "DefineKey", "FirstRec", "PrevRec", "NextRec", "LastRec", "ReadCurrentRec", "FindRec",
        "FindRecNext", "FindRecPrev", "NewRec", "ModRec", "DelRec", "TruncateFile", "FindList", "FindListOr",
        "FindGreater", "FindLess", "FindBetween", "GetAllRec", "GetCount", "GetServerTime", "BeginTransaction",
        "AddToTransaction", "EndTransaction", "SetRollbackOnly", "LockRecord", "UnlockRecord", "WhoMadeLock",
        "GetNextId", "NewBlob", "DelBlob", "FindBlob", "WriteData", "FindData", "BookmarkCreate", "BookmarkDrop",
        "BookmarkOperation", "GetCompanyDataFile", "CheckLogin", "GetLoginUser", "BeginReadTransaction", "EndReadTransaction",
        "FindJoined"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(nullptr, dlsym(lib, name));
  }
  // Internals stay hidden.
  EXPECT_EQ(nullptr, dlsym(lib, "_ZN5qeldb10Connection16BeginTransactionEiPKv"));
  dlclose(lib);
}
// clang-format on
