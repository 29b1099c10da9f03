// The file is made with O_EXCL and mode 0600 before SQLite opens it, so an existing file is
// never overwritten and nobody else can read the station's data. The schema is written in one
// transaction, then the first user through the store; any failure removes the file.
#include "StationFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>

#include "Backend.h"
#include "RecordCodec.h"
#include "ResultCodes.h"
#include "SqliteBackend_p.h"
#include "Users.h"

namespace qeldb {

// The file's helpers beside the SQLite store's own.
namespace sqlite {
namespace {

// Runs every statement in `sql` in turn, stopping at the first that fails; rows are dropped. A
// failure leaves through Throw, so callers need no result check.
void Exec(sqlite3* db, const std::string& sql) {
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) Throw(db, rc, true);
}

// Owns one prepared statement and finalizes it at scope end, also when an exception passes.
// Copying is off because two owners would finalize the same handle twice.
class Stmt {
public:
  Stmt(sqlite3* db, const std::string& sql) : db_(db) {
    // On failure SQLite leaves `s_` null, so nothing leaks although a throwing constructor skips
    // the destructor.
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &s_, nullptr);
    if (rc != SQLITE_OK) Throw(db, rc, true);
  }
  ~Stmt() { sqlite3_finalize(s_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  sqlite3_stmt* get() { return s_; }
  // Steps once, enough for an INSERT, then resets so the next row can be bound. Bindings survive
  // the reset, so a caller must bind every parameter that changes.
  void Run() {
    const int rc = sqlite3_step(s_);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) Throw(db_, rc, true);
    sqlite3_reset(s_);
  }

private:
  sqlite3* db_;
  sqlite3_stmt* s_ = nullptr;
};

// Answers several statements in one text, for Exec. A unique key K over columns A and B of table T
// ends as CREATE UNIQUE INDEX T$K ON T (A, B), in the key's own member order, which decides what
// the index can sort.
std::string FileTableSql(const std::string& dbName, const TableDesc& t) {
  const std::string table = TableName(dbName, t);
  // AUTOINCREMENT keeps SQLite from giving a deleted row's id to a later row.
  std::string sql = "CREATE TABLE " + Quote(table) + " (" + Quote(kRowColumn) + " INTEGER PRIMARY KEY AUTOINCREMENT";
  for (size_t c = 0; c < t.dataFields.size(); ++c) {
    const FieldDesc& f = t.Column(static_cast<int>(c));
    sql += ", " + Quote(f.name) + " " + ColumnType(f);
  }
  sql += ");\n";
  for (const FieldDesc& f : t.fields) {
    if (!f.IsKey()) continue;
    std::string cols;
    for (size_t m = 0; m < f.members.size(); ++m) cols += (m ? ", " : "") + Quote(t.Column(f.members[m]).name);
    sql += std::string("CREATE ") + (f.IsUnique() ? "UNIQUE " : "") + "INDEX " + Quote(table + "$" + f.name) + " ON " +
           Quote(table) + " (" + cols + ");\n";
  }
  return sql;
}

}  // namespace
}  // namespace sqlite

// Appends one entry per source, so with `dicts` empty at the start dicts[d] belongs to
// databases[d]. The first refusal ends the loop and leaves `dicts` partly filled.
std::string ReadSourceDictionaries(const std::vector<DatabaseSource>& databases,
                                   std::vector<std::optional<Dictionary>>& dicts,
                                   const std::function<bool(const std::string&)>& nameFits,
                                   const std::function<std::string(const Dictionary&)>& dictionaryFits) {
  for (const DatabaseSource& src : databases) {
    if (!IsPlainName(src.name) || !nameFits(src.name)) return "bad database name '" + src.name + "'";
    // The address comparison skips the entry itself. A shared number is enough: A and B both
    // numbered 3 are refused, as the catalogue's primary key would do later.
    for (const DatabaseSource& other : databases)
      if (&other != &src && (other.name == src.name || other.number == src.number))
        return "database " + src.name + " is listed twice";
    if (src.external) {
      dicts.emplace_back();
      continue;
    }
    std::string why;
    dicts.push_back(Dictionary::Parse(src.dictionary.data(), src.dictionary.size(), &why));
    if (!dicts.back()) return "dictionary of " + src.name + ": " + why;
    const std::string unfit = dictionaryFits(*dicts.back());
    if (!unfit.empty()) return unfit;
  }
  return {};
}

// Refusals return before Begin, so they leave no transaction open. The counter step, the row and
// the hash take effect together at Commit; a StoreError goes on to the caller.
std::string WriteFirstUser(Backend& store, const std::vector<DatabaseSource>& databases, const FirstUser& firstUser) {
  const DatabaseSource* sys = nullptr;
  std::optional<Dictionary> dict;
  std::optional<UserTable> users;
  for (const DatabaseSource& src : databases)
    if (src.name == kSystemDatabase && !src.external) {
      sys = &src;
      std::string why;
      // `dict` lives outside the loop because `users` keeps pointers into it until the insert.
      dict = Dictionary::Parse(src.dictionary.data(), src.dictionary.size(), &why);
      if (dict) users = UserTable::Of(*dict);
    }
  if (!users) return "no user table for the first user";
  if (firstUser.name.empty() || firstUser.name.size() > kMaxSecretLength) return "bad name of the first user";
  store.Begin();
  // The client layer draws later users' ids from this counter.
  const std::optional<int64_t> id = store.NextCounter("SYSDB_DBUSER", kCounterLimit);
  // Zero filling terminates the name, whose length scrambling does not change, and leaves the
  // password field blank.
  std::vector<uint8_t> image(static_cast<size_t>(users->table->dataSize), 0);
  const int32_t id32 = static_cast<int32_t>(*id);
  std::memcpy(image.data() + users->userId->offset, &id32, sizeof id32);
  const std::string name = ScrambleName(firstUser.securityKey, firstUser.name);
  std::memcpy(image.data() + users->name->offset, name.data(), name.size());
  // The number 1, not the character '1', is what UserTable::Enabled tests for.
  image[static_cast<size_t>(users->enabled->offset)] = 1;
  std::vector<Value> values;
  EncodeRecord(*users->table, image.data(), values);
  store.Insert(TableRef{sys->number, &sys->name, users->table}, values);
  store.SetPasswordHash(*id, firstUser.passwordHash);
  store.Commit();
  return {};
}

std::string CreateStationFile(const std::string& path, const std::vector<DatabaseSource>& databases,
                              const FirstUser* firstUser) {
  using namespace sqlite;
  std::vector<std::optional<Dictionary>> dicts;
  // Checked before the file exists, so a refusal has nothing to clean up.
  const std::string refused = ReadSourceDictionaries(
      databases, dicts, [](const std::string&) { return true; }, [](const Dictionary&) { return std::string(); });
  if (!refused.empty()) return refused;

  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  // Returns without unlinking: the path may hold somebody else's file.
  if (fd < 0) return "cannot create " + path + " (it may exist already)";
  ::close(fd);

  sqlite3* db = nullptr;
  std::string failure;
  try {
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) Throw(db, rc, true);
    sqlite3_extended_result_codes(db, 1);
    // SQLite can build an index with a custom collation only once the connection knows it, so this
    // precedes the tables.
    RegisterCollation(db);
    // Must stand before BEGIN, since SQLite cannot switch to WAL inside a transaction.
    Exec(db, "PRAGMA journal_mode=WAL");
    Exec(db, "BEGIN IMMEDIATE");
    Exec(db,
         "CREATE TABLE qeldb_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);\n"
         "CREATE TABLE qeldb_database (number INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE,"
         " vermajor INTEGER NOT NULL, verminor INTEGER NOT NULL, versub INTEGER NOT NULL,"
         " verbuild INTEGER NOT NULL, dictionary BLOB NOT NULL);\n"
         "INSERT INTO qeldb_meta VALUES ('format', '" +
             std::string(kFormat) + "');");
    Exec(db, kPrivateSchema);
    Stmt catalogue(db, "INSERT INTO qeldb_database VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (size_t d = 0; d < databases.size(); ++d) {
      const DatabaseSource& src = databases[d];
      // `d` still counts external sources, which keeps dicts[d] in step.
      if (src.external) continue;
      sqlite3_bind_int64(catalogue.get(), 1, src.number);
      sqlite3_bind_text(catalogue.get(), 2, src.name.c_str(), -1, SQLITE_TRANSIENT);
      // Parameters count from 1: version[0] goes to ?3 and version[3] to ?6.
      for (int k = 0; k < 4; ++k) sqlite3_bind_int64(catalogue.get(), 3 + k, src.version[k]);
      sqlite3_bind_blob(catalogue.get(), 7, src.dictionary.data(), static_cast<int>(src.dictionary.size()),
                        SQLITE_TRANSIENT);
      catalogue.Run();
      for (const TableDesc& t : dicts[d]->Tables()) Exec(db, FileTableSql(src.name, t));
    }
    Exec(db, "COMMIT");
  } catch (const StoreError& e) {
    failure = e.what();
  }
  // Closing rolls back a transaction that never reached COMMIT. The statement is finalized by now,
  // and a null handle is accepted.
  sqlite3_close_v2(db);
  // The store opens the file anew, so this waits until the schema is committed and the first
  // connection closed.
  if (failure.empty() && firstUser != nullptr) {
    try {
      StoreSettings settings;
      settings.path = path;
      failure = WriteFirstUser(*OpenSqliteBackend(settings), databases, *firstUser);
    } catch (const StoreError& e) {
      failure = e.what();
    }
  }
  if (!failure.empty()) {
    ::unlink(path.c_str());
    ::unlink((path + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
  }
  return failure;
}

// Stops at the first bad entry by throwing; an empty catalogue passes.
void CheckCatalogue(const std::vector<CatalogueEntry>& catalogue) {
  for (const CatalogueEntry& e : catalogue) {
    if (!IsPlainName(e.name)) throw StoreError(kStructureDamaged, "bad database name in the catalogue");
    for (const CatalogueEntry& other : catalogue)
      if (&other != &e && other.name == e.name) throw StoreError(kStructureDamaged, "database " + e.name + " twice");
  }
}

}  // namespace qeldb
