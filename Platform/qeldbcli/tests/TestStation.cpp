// The test schema is compiled from its DDL text with the schema compiler's library, so the
// tests run on dictionaries made exactly as the station's are. The installation settings the
// library reads are pinned here, before any test runs.
#include "TestStation.h"

#include <libpq-fe.h>
#include <sodium.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "DbSchema/Databases.h"
#include "DbdWriter.h"
#include "PgCluster.h"
#include "Ddl.h"
#include "LibraryStation.h"
#include "SqliteBackend_p.h"
#include "StationFile.h"
#include "Win/ScrambleCode.h"
#include "qeldbcli.h"
#include "UserBlock.h"

namespace qeldbtest {

namespace {

// Builds throwaway stations for the tests, as an SQLite file or a PostgreSQL database, and gives
// them the means to log in, fill records and look into the store. TempStation makes a station from
// SYSDB and the parsed test schema and removes it when destroyed. Connect and Login work on its
// path, and Rec lays out record bytes by the offsets of the same schema. The parsed schema is made
// once and shared by the whole run. The settings below are put into the environment during static
// initialisation, ahead of the tests.
const bool kSettingsPinned = [] {
  ::setenv("STAVELO_CLIENTS", "/nonexistent/plvdbclients.ini", 1);
  ::setenv("STAVELO_SECURITY_CODE", kSecurityKey, 1);
  ::unsetenv("STAVELO_ACCESS_CODE");
  ::unsetenv("STAVELO_COMPANY_DATA_KEY");
  return true;
}();

}  // namespace

// Raises only a to z before hashing, so Egyik-1 and EGYIK-1 give the same hash. Bytes of accented
// letters stay as they are.
std::string QuickHash(const std::string& password) {
  std::string upper = password;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return qeltest::QuickHash(upper);
}

// Parses the DDL on the first call and keeps the bytes for the rest of the run, so the returned
// reference stays valid. A schema error is thrown with the text of the first one.
const std::vector<uint8_t>& TestDictionary() {
  static const std::vector<uint8_t> dict = [] {
    std::ifstream in(QELDB_TEST_DDL);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<ddl::Error> errors;
    const ddl::Database db = ddl::Parse(text.str(), "QDBTEST.ddl", errors);
    if (!errors.empty()) throw std::runtime_error(errors.front().Text());
    return ddl::BuildDictionary(db);
  }();
  return dict;
}

// Parses the bytes of TestDictionary once. Field and Rec keep references or pointers into this
// object, which is why it is static.
const qeldb::Dictionary& TestDict() {
  static const qeldb::Dictionary dict = [] {
    std::string why;
    auto d = qeldb::Dictionary::Parse(TestDictionary().data(), TestDictionary().size(), &why);
    if (!d) throw std::runtime_error(why);
    return *d;
  }();
  return dict;
}

// The table number must belong to the test schema, since the lookup is used without a check. An
// unknown field name is thrown as the message.
const qeldb::FieldDesc& Field(int32_t table, const std::string& name) {
  for (const qeldb::FieldDesc& f : TestDict().Table(table)->fields)
    if (f.name == name) return f;
  throw std::runtime_error(name);
}

// Makes the number from the table's index and the field's position, counted from 0: the fourth
// field of the table with index 2 gets 2 * 1000 + 3 = 2003.
int32_t FieldNo(int32_t table, const std::string& field) {
  const qeldb::TableDesc& t = *TestDict().Table(table);
  for (size_t k = 0; k < t.fields.size(); ++k)
    if (t.fields[k].name == field) return t.index * 1000 + static_cast<int32_t>(k);
  throw std::runtime_error("no field " + field);
}

// GoogleTest puts this in the test's name, so it must be unique for each store and hold only
// letters, digits or underscores.
std::string StoreName(const ::testing::TestParamInfo<Store>& info) {
  return info.param == Store::File ? "Sqlite" : "Postgres";
}

// The server kind uses the cluster shared by the run. The other constructor takes a cluster of the
// caller's, which must outlive the station because only its address is kept.
TempStation::TempStation(Store store) : store_(store) {
  if (store == Store::Server) cluster_ = &PgCluster::Shared();
  Make();
}

TempStation::TempStation(PgCluster& cluster) : store_(Store::Server), cluster_(&cluster) { Make(); }

// Makes a folder for either kind of store. For a file the path lies inside it; for a server the
// path is the connection string of a new database.
void TempStation::Make() {
  (void)kSettingsPinned;
  char tmpl[] = "/tmp/qdbXXXXXX";
  if (mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp");
  dir_ = tmpl;
  path_ = store_ == Store::File ? dir_ + "/s.db" : cluster_->NewDatabase();
  const dbs::DatabaseInfo* sysdb = dbs::FindDatabase("SYSDB");
  // The hash is computed once and reused, as all the stations have the same first user and
  // password.
  static const std::string hash = QuickHash(kPassword);
  qeltest::MakeLibraryStation(
      path_, store_ == Store::Server,
      {qeltest::DictionarySource("SYSDB", kSysDb, sysdb->dictionary, sysdb->dictionarySize, 0),
       qeltest::DictionarySource(kDbName, kDb, TestDictionary().data(), TestDictionary().size(), 1)},
      {kUser, hash, kSecurityKey});
}

TempStation::~TempStation() {
  // A station a static object held until the process ends goes with the run's cluster.
  if (store_ == Store::Server && !PgCluster::Exiting()) {
    // An exception leaving a destructor would end the whole test program, so a failed drop is
    // swallowed here, and the folder is removed with an error code instead of a throw.
    try {
      cluster_->DropDatabase(path_);
    } catch (const std::exception&) {
      // The cluster goes away with its folder at the end of the run.
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

// Runs one statement and returns the first column of the first row as raw bytes, empty for no row
// or a null. Errors are thrown only after the connection is closed. Numbers differ by store: a
// count of 3 comes as the text 3 from SQLite, but as eight binary bytes from PostgreSQL, whose
// result is asked for in binary form. A cast to text in the statement makes them agree.
std::string StoreSql(const TempStation& station, const std::string& sql) {
  std::string out, error;
  if (station.Kind() == Store::File) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(station.Path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The text columns use the library's own collation, so a statement that compares or orders
    // them would fail on a plain connection.
    qeldb::sqlite::RegisterCollation(db);
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      const auto* p = static_cast<const char*>(sqlite3_column_blob(s, 0));
      out.assign(p ? p : "", p ? static_cast<size_t>(sqlite3_column_bytes(s, 0)) : 0);
    } else if (rc != SQLITE_DONE) {
      // The message is copied before the statement and the connection are closed, because it
      // belongs to the connection.
      error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
  } else {
    PGconn* c = PQconnectdb(station.Path().c_str());
    PGresult* r = PQexecParams(c, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 1);
    const ExecStatusType st = PQresultStatus(r);
    if (st == PGRES_TUPLES_OK && PQntuples(r) > 0)
      out.assign(PQgetvalue(r, 0, 0), static_cast<size_t>(PQgetlength(r, 0, 0)));
    else if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
      error = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
  }
  if (!error.empty()) throw std::runtime_error(sql + ": " + error);
  return out;
}

// Gives the quoted name for use in StoreSql. SZOVEG becomes "QDBTEST$SZOVEG" in a file and
// "QDBTEST"."SZOVEG" on a server, where the database is a schema.
std::string StoreTable(const TempStation& station, const std::string& table) {
  return station.Kind() == Store::File ? "\"" + std::string(kDbName) + "$" + table + "\""
                                       : "\"" + std::string(kDbName) + "\".\"" + table + "\"";
}

// The same for the library's own tables: company becomes qeldb_company in a file and
// "qeldb$".company on a server.
std::string StorePrivate(const TempStation& station, const std::string& table) {
  return station.Kind() == Store::File ? "qeldb_" + table : "\"qeldb$\"." + table;
}

std::vector<uint8_t> UserBlock(const std::string& server, const std::string& user, const std::string& password) {
  return qeltest::UserBlockBytes(server, user, password);
}

// Stops at the first call that fails and returns its code. The handle may exist by then, so the
// caller frees it after a failure too.
int32_t Connect(const std::string& path, int32_t* connection) {
  if (const int32_t rc = CreateDbHandler(connection); rc != 0) return rc;
  const std::vector<uint8_t> block = UserBlock(path);
  if (const int32_t rc = InitUserEx(*connection, block.data()); rc != 0) return rc;
  return OpenDbEx(*connection, kDb, "qdbtest");
}

// Opens no database; the code of CheckLogin is the answer. As with Connect, the caller frees the
// handle whatever the result.
int32_t Login(const std::string& path, const std::string& user, const std::string& password, int32_t* connection) {
  if (const int32_t rc = CreateDbHandler(connection); rc != 0) return rc;
  const std::vector<uint8_t> block = UserBlock(path, user, password);
  if (const int32_t rc = InitUserEx(*connection, block.data()); rc != 0) return rc;
  return CheckLogin(*connection);
}

// Lays out 70 bytes: the number at 0, the name at 4, the password at 36 and the enabled flag at
// 69. Name and password are cut at 32 bytes. Only the name's own bytes are scrambled, so the rest
// of its field stays zero, and the password is written as given.
std::vector<uint8_t> UserRecord(int32_t id, const std::string& name, const std::string& password, bool enabled) {
  std::vector<uint8_t> rec(70, 0);
  std::memcpy(rec.data(), &id, 4);
  std::string scrambled = name.substr(0, 32);
  auto* bytes = reinterpret_cast<unsigned char*>(scrambled.data());
  win::CodeEncode(kSecurityKey, static_cast<uint32_t>(scrambled.size()), bytes);
  std::memcpy(rec.data() + 4, scrambled.data(), scrambled.size());
  std::memcpy(rec.data() + 36, password.data(), std::min<size_t>(password.size(), 32));
  rec[69] = enabled ? 1 : 0;
  return rec;
}

int32_t AddUser(int32_t connection, int32_t id, const std::string& name, const std::string& password, bool enabled) {
  std::vector<uint8_t> rec = UserRecord(id, name, password, enabled);
  // NewRec takes the address of a pointer to the record, so the pointer needs a variable of its
  // own.
  void* p = rec.data();
  return NewRec(connection, kSysDb, kUsers, static_cast<int32_t>(rec.size()), &p);
}

// Starts with all bytes zero, so a field never set reads as empty text or 0.
Rec::Rec(int32_t table) : table_(TestDict().Table(table)) {
  if (table_ == nullptr) throw std::runtime_error("no table");
  bytes_.assign(static_cast<size_t>(table_->dataSize), 0);
}

const qeldb::FieldDesc& Rec::F(const std::string& field) const {
  for (const qeldb::FieldDesc& f : table_->fields)
    if (f.name == field) return f;
  throw std::runtime_error("no field " + field);
}

// Clears the field first, so no tail of a longer earlier value remains. A longer value is cut at
// the field's length, and one that fills it has no closing zero.
Rec& Rec::Text(const std::string& field, const std::string& value) {
  const qeldb::FieldDesc& f = F(field);
  std::memset(bytes_.data() + f.offset, 0, static_cast<size_t>(f.length));
  std::memcpy(bytes_.data() + f.offset, value.data(), std::min<size_t>(value.size(), static_cast<size_t>(f.length)));
  return *this;
}

Rec& Rec::Raw(const std::string& field, const std::string& bytes) { return Text(field, bytes); }

// Writes two or four bytes by the field's length and keeps the low bits: 70000 in a two-byte field
// becomes 70000 - 65536 = 4464, and -1 becomes FFFF.
Rec& Rec::Int(const std::string& field, int64_t value) {
  const qeldb::FieldDesc& f = F(field);
  if (f.length == 2) {
    const auto v = static_cast<uint16_t>(value);
    std::memcpy(bytes_.data() + f.offset, &v, 2);
  } else {
    const auto v = static_cast<uint32_t>(value);
    std::memcpy(bytes_.data() + f.offset, &v, 4);
  }
  return *this;
}

Rec& Rec::Real(const std::string& field, double value) {
  const qeldb::FieldDesc& f = F(field);
  if (f.type == 'f') {
    const auto v = static_cast<float>(value);
    std::memcpy(bytes_.data() + f.offset, &v, 4);
  } else {
    std::memcpy(bytes_.data() + f.offset, &value, 8);
  }
  return *this;
}

std::string Rec::Text(const std::string& field) const {
  const qeldb::FieldDesc& f = F(field);
  const char* p = reinterpret_cast<const char*>(bytes_.data() + f.offset);
  return std::string(p, strnlen(p, static_cast<size_t>(f.length)));
}

// Returns the field at its full length, zeros included, where Text stops at the first zero.
std::string Rec::Raw(const std::string& field) const {
  const qeldb::FieldDesc& f = F(field);
  return std::string(reinterpret_cast<const char*>(bytes_.data() + f.offset), static_cast<size_t>(f.length));
}

// The stored bits are the same for both signs, so the description decides: FFFF reads as 65535 in
// an unsigned field and as -1 otherwise. Four-byte fields of type d are read as unsigned too.
int64_t Rec::Int(const std::string& field) const {
  const qeldb::FieldDesc& f = F(field);
  if (f.length == 2) {
    uint16_t v;
    std::memcpy(&v, bytes_.data() + f.offset, 2);
    return f.isUnsigned ? static_cast<int64_t>(v) : static_cast<int64_t>(static_cast<int16_t>(v));
  }
  uint32_t v;
  std::memcpy(&v, bytes_.data() + f.offset, 4);
  return f.isUnsigned || f.type == 'd' ? static_cast<int64_t>(v) : static_cast<int64_t>(static_cast<int32_t>(v));
}

double Rec::Real(const std::string& field) const {
  const qeldb::FieldDesc& f = F(field);
  if (f.type == 'f') {
    float v;
    std::memcpy(&v, bytes_.data() + f.offset, 4);
    return v;
  }
  double v;
  std::memcpy(&v, bytes_.data() + f.offset, 8);
  return v;
}

std::string Rec::Show(const std::string& field) const {
  return F(field).type == 'c' ? Text(field) : std::to_string(Int(field));
}

// Copies the table's full record size, so data must hold at least that many bytes. The buffer
// stays with the caller, who may free it afterwards.
Rec FromBuffer(int32_t table, const void* data) {
  Rec r(table);
  std::memcpy(r.Data(), data, static_cast<size_t>(r.Size()));
  return r;
}

}  // namespace qeldbtest
