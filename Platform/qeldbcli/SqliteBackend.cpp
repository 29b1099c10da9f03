// The SQLite store: one file per station, WAL, a busy time-out, write transactions BEGIN
// IMMEDIATE. Statements are prepared once per (table, kind, key) and kept for the life of the
// connection; every value is bound, only dictionary names are spliced into the SQL text.
// Key-ordered steps are index seeks on (key columns, row id), never scans of whole tables.
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <unordered_map>

#include "Backend.h"
#include "LockTable.h"
#include "ResultCodes.h"
#include "SqliteBackend_p.h"
#include "StatementKey_p.h"
#include "TextCodec.h"

namespace qeldb {

namespace {
// How a NaN number is stored: REAL columns keep a text that is no number as a text, which SQLite
// orders after every number and compares equal to itself.
constexpr const char* kNaNText = "NaN";
}  // namespace

namespace sqlite {

namespace {

// SQLite hands over two UTF-8 byte runs that are not null-terminated, so the lengths travel with
// them. CompareRowKey calls the same CompareCp1250; the two must keep agreeing, or the walk in
// ListAnyOf would judge rows in another order than the index delivers them.
int Collate(void*, int na, const void* a, int nb, const void* b) { return CompareCp1250(a, na, b, nb); }

}  // namespace

// Collations belong to a connection, not to the file, so this has to run on each new connection
// before a statement that orders or compares a text column is prepared.
void RegisterCollation(sqlite3* db) {
  const int rc = sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, nullptr, Collate, nullptr);
  if (rc != SQLITE_OK) Throw(db, rc, false);
}

// Database SYSDB with table DBUSER gives SYSDB$DBUSER. The name is unquoted: SQL text needs Quote
// around it, while CheckTables binds it as a plain value. Index names extend it by "$" and the
// field name.
std::string TableName(const std::string& dbName, const TableDesc& table) { return dbName + "$" + table.name; }

// The declared type fixes how SQLite compares a column: unsigned 'c' fields byte by byte as blobs,
// other 'c' fields through the collation, the rest as numbers. Bind and CompareRowKey follow the
// same three-way split, so a change here has to be carried into both.
std::string ColumnType(const FieldDesc& f) {
  if (f.type == 'c') {
    if (f.isUnsigned) return "BLOB NOT NULL DEFAULT X''";
    return "TEXT NOT NULL DEFAULT '' COLLATE " + std::string(kCollation);
  }
  // This is the one type without NOT NULL, and StmtRow::IsNaN accordingly reads a NULL as NaN just
  // like the stored text.
  if (f.type == 'f' || f.type == 'F') return "REAL DEFAULT 0";  // NaN is stored as the text kNaNText
  return "INTEGER NOT NULL DEFAULT 0";
}

// Every path throws, which is why StepRow can end with a call to it and no return. The message is
// the connection's latest, so no other SQLite call may come between the failure and this one.
// `writing` matters for the file errors alone, where it picks the write or the read code.
void Throw(sqlite3* db, int rc, bool writing) {
  const std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
  // 2067 & 0xFF is 19, SQLITE_CONSTRAINT. The inner test needs the full code, so it only works
  // once extended result codes are switched on; a failed NOT NULL, for one, ends as kServerError.
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: throw StoreError(kTimeout, text);
    case SQLITE_CONSTRAINT:
      throw StoreError(rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY ? kDuplicate : kServerError,
                       text);
    case SQLITE_NOMEM: throw StoreError(kNoMemory, text);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: throw StoreError(kDatabaseDamaged, text);
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: throw StoreError(writing ? kFileWriteError : kFileReadError, text);
    default: throw StoreError(kServerError, text);
  }
}

// The backend itself: in the namespace of the helpers it uses.
namespace {

using stmt::Kind;
using stmt::StmtKey;
using stmt::StmtKeyHash;

// Columns of a statement's result: its row id, then the table's data columns. Each column is
// read through its value once: the connection has no mutex to take, and a wide record would
// otherwise pay the statement's checks twice for every text.
class StmtRow : public RowReader {
public:
  // `first` is the result column of data column 0: 1 where only the row id stands before it, 2
  // where "$PART" does as well. The object holds no row of its own but reads the one the statement
  // stands on, so a single StmtRow serves a whole loop of steps.
  StmtRow(sqlite3_stmt* s, int first) : s_(s), first_(first) {}
  bool IsNaN(int c) const override {
    const int type = sqlite3_value_type(V(c));
    return type == SQLITE_NULL || type == SQLITE_TEXT;
  }
  int64_t Int(int c) const override { return sqlite3_value_int64(V(c)); }
  double Real(int c) const override { return sqlite3_value_double(V(c)); }
  // The view points into SQLite's memory and lasts until the statement is stepped, reset or
  // finalized, so it has to be used or copied before that. SQLite answers a null pointer for an
  // empty blob, which becomes an empty view here.
  std::string_view Bytes(int c) const override {
    sqlite3_value* v = V(c);
    const void* p = sqlite3_value_blob(v);
    const int n = sqlite3_value_bytes(v);
    return p ? std::string_view(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string_view();
  }

private:
  sqlite3_value* V(int c) const { return sqlite3_column_value(s_, first_ + c); }

  sqlite3_stmt* s_;
  int first_;
};

class SqliteBackend : public Backend {
public:
  explicit SqliteBackend(const StoreSettings& settings);
  ~SqliteBackend() override;

  std::vector<CatalogueEntry> ReadCatalogue() override;
  void CheckTables(const std::string& dbName, const Dictionary& dict) override;

  // SQLite leaves autocommit mode for read transactions too; `reading_` takes those out, so the
  // answer is true for write transactions alone.
  bool InTransaction() const override { return !reading_ && sqlite3_get_autocommit(db_) == 0; }
  void Begin() override { Exec("BEGIN IMMEDIATE", true); }
  void Commit() override { Exec("COMMIT", true); }
  // Some failures, a full disk among them, can make SQLite roll back by itself. Autocommit is then
  // on again and a further ROLLBACK would be an error, hence the test. The result is dropped, so
  // this can be called while another failure is being handled.
  void Rollback() override {
    if (InTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  // WAL readers take no lock that a writer waits for; the snapshot starts at the first read.
  void BeginRead() override {
    // The flag is set only after BEGIN has succeeded; if Exec throws, the object still counts as
    // outside a read.
    Exec("BEGIN DEFERRED", false);
    reading_ = true;
  }
  // Has to pair with BeginRead, because the COMMIT ends whatever transaction is open on the
  // connection. The autocommit test makes it harmless when SQLite has already ended the
  // transaction itself.
  void EndRead() override {
    reading_ = false;
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }

  bool Edge(const TableRef& t, const KeyRef& key, Direction dir, int64_t* rowid, uint8_t* record) override;
  bool Step(const TableRef& t, const KeyRef& key, Direction dir, const std::vector<Value>& from, int64_t fromRowid,
            int64_t* rowid, uint8_t* record) override;
  bool FindEqual(const TableRef& t, const KeyRef& key, Direction dir, const std::vector<Value>& value,
                 const int64_t* beyondRowid, int64_t* rowid, uint8_t* record) override;
  bool Read(const TableRef& t, int64_t rowid, uint8_t* record) override;
  bool RowHasValue(const TableRef& t, const KeyRef& key, int64_t rowid, const std::vector<Value>& value) override;
  int64_t Insert(const TableRef& t, const std::vector<Value>& row) override;
  bool Update(const TableRef& t, int64_t rowid, const std::vector<Value>& row) override;
  bool Delete(const TableRef& t, int64_t rowid) override;
  void Truncate(const TableRef& t) override;
  int64_t Count(const TableRef& t) override;
  void List(const TableRef& t, const KeyRef& key, ListOp op, const std::vector<Value>* a, const std::vector<Value>* b,
            RecordBlock& out) override;
  void ListAnyOf(const TableRef& t, const KeyRef& key, const std::vector<std::vector<Value>>& values,
                 RecordBlock& out) override;
  void ListJoined(const std::vector<JoinMember>& members, const KeyRef& key, ListOp op, const std::vector<Value>& value,
                  RecordBlock& out) override;
  uint32_t ServerTime() override { return static_cast<uint32_t>(std::time(nullptr)); }

  std::optional<int64_t> NextCounter(const std::string& name, int64_t limit) override;
  int64_t InsertLob(const uint8_t* data, size_t size) override;
  bool ReadLob(int64_t id, std::vector<uint8_t>& out) override;
  bool DeleteLob(int64_t id) override;
  int64_t InsertFileBlob(int32_t mode, int32_t kind, const uint8_t* data, size_t size) override;
  bool ReplaceFileBlob(int64_t address, int32_t mode, int32_t kind, const uint8_t* data, size_t size) override;
  bool ReadFileBlob(int64_t address, int32_t mode, int32_t kind, size_t maxSize, std::vector<uint8_t>& out) override;
  std::optional<std::string> PasswordHash(int64_t userId) override;
  void SetPasswordHash(int64_t userId, const std::string& hash) override;
  void MovePasswordHash(int64_t from, int64_t to) override;
  void DropPasswordHash(int64_t userId) override;
  void DropAllPasswordHashes() override;
  std::optional<CompanyData> ReadCompanyData() override;
  void WriteCompanyData(const CompanyData& data) override;
  std::unique_ptr<RecordLocks> OpenLocks(const std::string& user, const std::string& workplace) override {
    return std::make_unique<LockTable>(settings_.path, settings_.busyTimeoutMs, user, workplace);
  }

private:
  void Exec(const char* sql, bool writing);
  sqlite3_stmt* Statement(const TableRef& t, const KeyRef& key, Kind kind);
  sqlite3_stmt* Prepare(const std::string& sql);
  std::string BuildSql(const TableRef& t, const KeyRef& key, Kind kind) const;
  void Bind(sqlite3_stmt* s, int first, const std::vector<Value>& values);
  // Steps once; true for a row, false when done, throws on failure.
  bool StepRow(sqlite3_stmt* s, bool writing);
  bool ReadOne(sqlite3_stmt* s, int first, const TableRef& t, int64_t* rowid, uint8_t* record);
  // A statement on the private tables, prepared once; `sql` is a literal, its address the key.
  sqlite3_stmt* Private(const char* sql);
  void BindBytes(sqlite3_stmt* s, int p, const uint8_t* data, size_t size);
  // Runs a statement that answers no rows; the number of rows it changed.
  int Run(sqlite3_stmt* s);

  StoreSettings settings_;
  sqlite3* db_ = nullptr;
  bool reading_ = false;  // a read transaction is open (BeginRead)
  // Owns its statements. Entries are never dropped before the destructor, so a pointer from
  // Statement() stays valid as long as the backend.
  std::unordered_map<StmtKey, sqlite3_stmt*, StmtKeyHash> cache_;
  // The statements of a joined list: one, or one per member (`walk`) with the columns each reads.
  struct JoinedPlan {
    std::vector<sqlite3_stmt*> statements;
    stmt::JoinedColumns columns;
    // When set, statements[m] belongs to member m and ListJoined nests their loops itself;
    // otherwise statements[0] joins all members in SQL.
    bool walk = false;
  };
  JoinedPlan PrepareJoined(const std::vector<JoinMember>& members, const KeyRef& key, ListOp op);
  std::unordered_map<std::string, JoinedPlan> joined_;  // by stmt::JoinedKey
  std::unordered_map<const char*, sqlite3_stmt*> private_;
};

// Opens the file, checks its format and only then changes settings on it. A constructor that
// throws gets no destructor call, so both failure paths close the handle themselves.
SqliteBackend::SqliteBackend(const StoreSettings& settings) : settings_(settings) {
  // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database. NOMUTEX
  // leaves out SQLite's own locking, so a backend and its statements may be used by one thread at
  // a time only.
  const int rc = sqlite3_open_v2(settings.path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the message and has to be closed.
    // The text is copied first, since it goes away with the handle.
    const std::string text = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw StoreError(kBadConnection, settings.path + ": " + text);
  }
  try {
    // Throw tells a taken unique value from other constraint failures by the extended code, so
    // this comes before any statement that could fail that way.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, settings.busyTimeoutMs);
    RegisterCollation(db_);
    // The format is checked by a read alone: a file that is no station file stays as it was.
    sqlite3_stmt* s = nullptr;
    int prc = sqlite3_prepare_v2(db_, "SELECT value FROM qeldb_meta WHERE key='format'", -1, &s, nullptr);
    if (prc != SQLITE_OK) {
      // SQLITE_ERROR while preparing means the SQL does not fit the file, here that qeldb_meta or
      // its columns are absent. A busy or unreadable file has other codes and goes through Throw,
      // so it is not reported as a damaged structure.
      if ((prc & 0xFF) == SQLITE_ERROR) throw StoreError(kStructureDamaged, sqlite3_errmsg(db_));
      Throw(db_, prc, false);
    }
    const int src = sqlite3_step(s);
    // The type test comes first because std::string must not be built from a null pointer, which a
    // NULL value would give. The comparison is done before the finalize, as the text belongs to
    // the statement.
    const bool ok = src == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_TEXT &&
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == kFormat;
    sqlite3_finalize(s);
    if (src != SQLITE_ROW && src != SQLITE_DONE) Throw(db_, src, false);
    if (!ok) throw StoreError(kStructureDamaged, "not a station file of this format");
    // Switching to WAL writes to the database file, so it has to stay below the format check.
    Exec("PRAGMA journal_mode=WAL", false);
    // With WAL, FULL syncs the log at each commit, so a committed transaction survives a power
    // cut; NORMAL could lose the latest ones.
    Exec("PRAGMA synchronous=FULL", false);
    // Station tables run to tens of megabytes; reads map the file instead of copying pages.
    Exec(kTuning, false);
  } catch (...) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw;
  }
}

// Statements go before the connection: sqlite3_close_v2 keeps a connection alive in the background
// while any of its statements is unfinalized, and the file would stay open with it. A write
// transaction still open is rolled back, never committed.
SqliteBackend::~SqliteBackend() {
  for (auto& [key, s] : cache_) sqlite3_finalize(s);
  for (auto& [key, plan] : joined_)
    for (sqlite3_stmt* s : plan.statements) sqlite3_finalize(s);
  for (auto& [key, s] : private_) sqlite3_finalize(s);
  if (db_) {
    if (InTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
  }
}

void SqliteBackend::Exec(const char* sql, bool writing) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) Throw(db_, rc, writing);
}

// Reads the databases of the station in number order, each with its raw dictionary bytes, which
// are not parsed here. A statement that cannot be prepared is reported as a damaged structure
// whatever the SQLite code.
std::vector<CatalogueEntry> SqliteBackend::ReadCatalogue() {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db_,
                              "SELECT number, name, vermajor, verminor, versub, verbuild, dictionary "
                              "FROM qeldb_database ORDER BY number",
                              -1, &s, nullptr);
  if (rc != SQLITE_OK) throw StoreError(kStructureDamaged, sqlite3_errmsg(db_));
  std::vector<CatalogueEntry> out;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    CatalogueEntry e;
    e.number = static_cast<int32_t>(sqlite3_column_int64(s, 0));
    const auto* name = sqlite3_column_text(s, 1);
    e.name = name ? reinterpret_cast<const char*>(name) : "";
    // Result columns 2 to 5, vermajor to verbuild, fill version[0] to version[3].
    for (int k = 0; k < 4; ++k) e.version[k] = static_cast<int32_t>(sqlite3_column_int64(s, 2 + k));
    const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(s, 6));
    e.dictionary.assign(blob, blob + sqlite3_column_bytes(s, 6));
    out.push_back(std::move(e));
  }
  sqlite3_finalize(s);
  // The loop also ends on an error, so only SQLITE_DONE means the list is complete; without this
  // test a failed read would pass for a short catalogue.
  if (rc != SQLITE_DONE) Throw(db_, rc, false);
  return out;
}

void SqliteBackend::CheckTables(const std::string& dbName, const Dictionary& dict) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info(?1) ORDER BY cid", -1, &s, nullptr);
  if (rc != SQLITE_OK) Throw(db_, rc, false);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(s, sqlite3_finalize);
  for (const TableDesc& t : dict.Tables()) {
    const std::string table = TableName(dbName, t);
    Use use(s);
    sqlite3_bind_text(s, 1, table.c_str(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    std::vector<std::string> columns;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
      columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    if (rc != SQLITE_DONE) Throw(db_, rc, false);
    // The row id column must come first and the data fields follow in dictionary order: a table of
    // 3 data fields needs exactly 4 columns, and columns[c + 1] is data field c. The size test
    // guards the indexing after it.
    bool same = columns.size() == t.dataFields.size() + 1 && columns[0] == kRowColumn;
    for (size_t c = 0; same && c < t.dataFields.size(); ++c)
      same = columns[c + 1] == t.Column(static_cast<int>(c)).name;
    if (!same) throw StoreError(kStructureDamaged, "table " + table + " differs from its dictionary");
  }
}

// Parameter numbers are a contract with the methods that bind: key values take ?1 to ?n, and a row
// id that goes with them takes ?n+1. Row data in Insert and Update takes ?1 upwards in data column
// order. The text may depend only on the table, the key and the kind, because Statement caches it
// under just these.
std::string SqliteBackend::BuildSql(const TableRef& t, const KeyRef& key, Kind kind) const {
  const TableDesc& td = *t.table;
  const std::string table = Quote(TableName(*t.dbName, td));
  const std::string rowCol = Quote(kRowColumn);
  const std::string select = stmt::SelectRows(td, table, kRowColumn);

  const std::vector<int> none;
  const std::vector<int>& kc = key.columns ? *key.columns : none;
  const size_t n = kc.size();
  // For key columns A and B this gives (A,B), quotes aside. SQLite compares such row values column
  // by column from the left, which is the order of an index over the same columns.
  auto tuple = [&] {
    std::string s = "(";
    for (size_t i = 0; i < n; ++i) s += (i ? "," : "") + Quote(td.Column(kc[i]).name);
    return s + ")";
  };
  // With two key columns params(1) is (?1,?2) and params(3) is (?3,?4).
  auto params = [&](size_t first) {
    std::string s = "(";
    for (size_t i = 0; i < n; ++i) s += (i ? ",?" : "?") + std::to_string(first + i);
    return s + ")";
  };
  // The row id always closes the order, so rows with equal keys have a fixed sequence and Step can
  // resume between them. Descending turns every term round, row id included, so that an index can
  // be walked backwards instead of sorting. Without key columns only the row id is left.
  auto order = [&](bool desc) {
    std::string s = " ORDER BY ";
    for (size_t i = 0; i < n; ++i) s += Quote(td.Column(kc[i]).name) + (desc ? " DESC," : ",");
    return s + rowCol + (desc ? " DESC" : "");
  };
  const std::string rowParam = "?" + std::to_string(n + 1);

  switch (kind) {
    case Kind::EdgeForward: return select + order(false) + " LIMIT 1";
    case Kind::EdgeBackward: return select + order(true) + " LIMIT 1";
    case Kind::StepForward:
    case Kind::StepBackward: {
      const bool fwd = kind == Kind::StepForward;
      const char* cmp = fwd ? ">" : "<";
      // With no key the row id is the whole position and so lands on ?1, which agrees with Step
      // binding it at n + 1.
      if (n == 0) return select + " WHERE " + rowCol + cmp + "?1" + order(!fwd) + " LIMIT 1";
      // A unique key has no second row with the position's value: one seek past it is enough.
      if (key.unique) return select + " WHERE " + tuple() + cmp + params(1) + order(!fwd) + " LIMIT 1";
      // Duplicates: first the rest of the position's value, then the next value.
      return "SELECT * FROM (SELECT 0 AS \"$PART\",* FROM (" + select + " WHERE " + tuple() + "=" + params(1) +
             " AND " + rowCol + cmp + rowParam + " ORDER BY " + rowCol + (fwd ? "" : " DESC") +
             " LIMIT 1) UNION ALL SELECT 1,* FROM (" + select + " WHERE " + tuple() + cmp + params(1) + order(!fwd) +
             " LIMIT 1)) ORDER BY \"$PART\" LIMIT 1";
    }
    case Kind::FindFirst: return select + " WHERE " + tuple() + "=" + params(1) + " ORDER BY " + rowCol + " LIMIT 1";
    case Kind::FindLast:
      return select + " WHERE " + tuple() + "=" + params(1) + " ORDER BY " + rowCol + " DESC LIMIT 1";
    case Kind::FindAfter:
      return select + " WHERE " + tuple() + "=" + params(1) + " AND " + rowCol + ">" + rowParam + " ORDER BY " +
             rowCol + " LIMIT 1";
    case Kind::FindBefore:
      return select + " WHERE " + tuple() + "=" + params(1) + " AND " + rowCol + "<" + rowParam + " ORDER BY " +
             rowCol + " DESC LIMIT 1";
    case Kind::Read: return select + " WHERE " + rowCol + "=?1";
    case Kind::HasValue:
      // The comparison is left to SQLite, so texts match by their column's collation and not by
      // plain bytes.
      return "SELECT 1 FROM " + table + " WHERE " + rowCol + "=" + rowParam + " AND " + tuple() + "=" + params(1);
    case Kind::Insert: {
      std::string names, marks;
      for (size_t c = 0; c < td.dataFields.size(); ++c) {
        names += (c ? "," : "") + Quote(td.Column(static_cast<int>(c)).name);
        marks += (c ? ",?" : "?") + std::to_string(c + 1);
      }
      // An empty column list is no valid SQL, so a table without data fields needs this form.
      if (td.dataFields.empty()) return "INSERT INTO " + table + " DEFAULT VALUES";
      return "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
    }
    case Kind::Update: {
      std::string sets;
      for (size_t c = 0; c < td.dataFields.size(); ++c)
        sets += (c ? "," : "") + Quote(td.Column(static_cast<int>(c)).name) + "=?" + std::to_string(c + 1);
      // SET may not be empty either. Assigning the row id to itself changes nothing but still
      // counts the row, so Update can answer whether it exists.
      if (td.dataFields.empty()) sets = rowCol + "=" + rowCol;
      return "UPDATE " + table + " SET " + sets + " WHERE " + rowCol + "=?" + std::to_string(td.dataFields.size() + 1);
    }
    case Kind::Delete: return "DELETE FROM " + table + " WHERE " + rowCol + "=?1";
    case Kind::Truncate: return "DELETE FROM " + table;
    case Kind::Count: return "SELECT count(*) FROM " + table;
    case Kind::ListAll: return select + " ORDER BY " + rowCol;
    // All rows listed share one key value, so the row id alone orders them; the range kinds below
    // order by the key first.
    case Kind::ListEqual: return select + " WHERE " + tuple() + "=" + params(1) + " ORDER BY " + rowCol;
    case Kind::ListAtLeast: return select + " WHERE " + tuple() + ">=" + params(1) + order(false);
    case Kind::ListAtMost: return select + " WHERE " + tuple() + "<=" + params(1) + order(false);
    case Kind::ListBetween:
      // The lower bound takes ?1 to ?n and the upper ?n+1 to ?2n, so with two key columns the
      // upper one is (?3,?4). List binds its second value list right behind the first to match.
      return select + " WHERE " + tuple() + ">=" + params(1) + " AND " + tuple() + "<=" + params(n + 1) + order(false);
  }
  return {};
}

// Anything new that BuildSql makes its text depend on has to become part of StmtKey, or two
// different statements would share one entry. Methods that use no key pass kNoKey and so share one
// statement per table and kind. When Prepare throws, nothing is cached and the next call tries
// again.
sqlite3_stmt* SqliteBackend::Statement(const TableRef& t, const KeyRef& key, Kind kind) {
  const StmtKey k{t.db, t.table->index, key.id, kind};
  if (auto it = cache_.find(k); it != cache_.end()) return it->second;
  return cache_.emplace(k, Prepare(BuildSql(t, key, kind))).first->second;
}

// The caller owns the statement. SQLITE_PREPARE_PERSISTENT tells SQLite that it will be kept for
// long. SQLITE_ERROR at this point means the SQL names a table, column or index that the file does
// not have, which is a structure problem and not a failed read.
sqlite3_stmt* SqliteBackend::Prepare(const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  const int rc =
      sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  if (rc != SQLITE_OK) {
    if ((rc & 0xFF) == SQLITE_ERROR) throw StoreError(kStructureDamaged, sqlite3_errmsg(db_));
    Throw(db_, rc, false);
  }
  return s;
}

// Parameters count from 1: first = 3 with two values fills ?3 and ?4. Texts and blobs are bound as
// SQLITE_STATIC, without a copy, so the caller's values must stay unchanged until the statement
// has been stepped for the last time.
void SqliteBackend::Bind(sqlite3_stmt* s, int first, const std::vector<Value>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    const Value& v = values[i];
    const int p = first + static_cast<int>(i);
    int rc = SQLITE_OK;
    switch (v.kind) {
      case Value::Kind::Int: rc = sqlite3_bind_int64(s, p, v.i); break;
      case Value::Kind::Real:
        // SQLite turns a NaN into NULL, which no comparison reaches; a text sorts after every number.
        rc = std::isnan(v.r) ? sqlite3_bind_text(s, p, kNaNText, -1, SQLITE_STATIC) : sqlite3_bind_double(s, p, v.r);
        break;
      case Value::Kind::Text:
        rc = sqlite3_bind_text(s, p, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
        break;
      case Value::Kind::Blob:
        rc = sqlite3_bind_blob(s, p, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
        break;
    }
    if (rc != SQLITE_OK) Throw(db_, rc, false);
  }
}

// A writing statement that succeeds ends with SQLITE_DONE, so its callers ignore the false they
// get; failure arrives only as an exception.
bool SqliteBackend::StepRow(sqlite3_stmt* s, bool writing) {
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Throw(db_, rc, writing);
}

// `first` is the column of the row id, with the data columns right behind it. When there is no
// row, `rowid` and `record` keep what they held. `rowid` may be null.
bool SqliteBackend::ReadOne(sqlite3_stmt* s, int first, const TableRef& t, int64_t* rowid, uint8_t* record) {
  if (!StepRow(s, false)) return false;
  if (rowid) *rowid = sqlite3_column_int64(s, first);
  DecodeRecord(*t.table, StmtRow(s, first + 1), record);
  return true;
}

bool SqliteBackend::Edge(const TableRef& t, const KeyRef& key, Direction dir, int64_t* rowid, uint8_t* record) {
  sqlite3_stmt* s = Statement(t, key, dir == Direction::Forward ? Kind::EdgeForward : Kind::EdgeBackward);
  Use use(s);
  return ReadOne(s, 0, t, rowid, record);
}

// The position is given by value and is not looked up, so stepping goes on correctly even if the
// row it came from has been deleted or its key has changed. Without key columns `from` must be
// empty, as ?1 is then the row id.
bool SqliteBackend::Step(const TableRef& t, const KeyRef& key, Direction dir, const std::vector<Value>& from,
                         int64_t fromRowid, int64_t* rowid, uint8_t* record) {
  sqlite3_stmt* s = Statement(t, key, dir == Direction::Forward ? Kind::StepForward : Kind::StepBackward);
  Use use(s);
  const size_t n = key.columns ? key.columns->size() : 0;
  Bind(s, 1, from);
  // The statement for a unique key has no row id parameter, so binding one there would be out of
  // range.
  if (n == 0 || !key.unique) sqlite3_bind_int64(s, static_cast<int>(n + 1), fromRowid);
  // Only the statement for keys with duplicates carries "$PART" in front, which puts the row id in
  // column 1 instead of 0.
  return ReadOne(s, n != 0 && !key.unique ? 1 : 0, t, rowid, record);
}

bool SqliteBackend::FindEqual(const TableRef& t, const KeyRef& key, Direction dir, const std::vector<Value>& value,
                              const int64_t* beyondRowid, int64_t* rowid, uint8_t* record) {
  const bool fwd = dir == Direction::Forward;
  // Without `beyondRowid` the search takes the first or last row of the value; with it, the
  // nearest row past that id. That row itself is left out, so feeding each found id back in visits
  // every row of the value once.
  const Kind kind = beyondRowid ? (fwd ? Kind::FindAfter : Kind::FindBefore) : (fwd ? Kind::FindFirst : Kind::FindLast);
  sqlite3_stmt* s = Statement(t, key, kind);
  Use use(s);
  Bind(s, 1, value);
  if (beyondRowid) sqlite3_bind_int64(s, static_cast<int>(value.size() + 1), *beyondRowid);
  return ReadOne(s, 0, t, rowid, record);
}

bool SqliteBackend::Read(const TableRef& t, int64_t rowid, uint8_t* record) {
  const KeyRef none{kNoKey, false, nullptr};
  sqlite3_stmt* s = Statement(t, none, Kind::Read);
  Use use(s);
  sqlite3_bind_int64(s, 1, rowid);
  return ReadOne(s, 0, t, nullptr, record);
}

bool SqliteBackend::RowHasValue(const TableRef& t, const KeyRef& key, int64_t rowid, const std::vector<Value>& value) {
  sqlite3_stmt* s = Statement(t, key, Kind::HasValue);
  Use use(s);
  Bind(s, 1, value);
  sqlite3_bind_int64(s, static_cast<int>(value.size() + 1), rowid);
  return StepRow(s, false);
}

// `row` holds one value per data column in dictionary order. A taken unique value leaves StepRow
// as a StoreError with kDuplicate.
int64_t SqliteBackend::Insert(const TableRef& t, const std::vector<Value>& row) {
  const KeyRef none{kNoKey, false, nullptr};
  sqlite3_stmt* s = Statement(t, none, Kind::Insert);
  Use use(s);
  Bind(s, 1, row);
  StepRow(s, true);
  // This is the connection's latest insert, so no other insert may run between the step and this
  // call.
  return sqlite3_last_insert_rowid(db_);
}

bool SqliteBackend::Update(const TableRef& t, int64_t rowid, const std::vector<Value>& row) {
  const KeyRef none{kNoKey, false, nullptr};
  sqlite3_stmt* s = Statement(t, none, Kind::Update);
  Use use(s);
  Bind(s, 1, row);
  sqlite3_bind_int64(s, static_cast<int>(row.size() + 1), rowid);
  StepRow(s, true);
  // SQLite counts the rows matched, even if the new values equal the old ones, so false means that
  // no row has this id.
  return sqlite3_changes(db_) > 0;
}

bool SqliteBackend::Delete(const TableRef& t, int64_t rowid) {
  const KeyRef none{kNoKey, false, nullptr};
  sqlite3_stmt* s = Statement(t, none, Kind::Delete);
  Use use(s);
  sqlite3_bind_int64(s, 1, rowid);
  StepRow(s, true);
  return sqlite3_changes(db_) > 0;
}

void SqliteBackend::Truncate(const TableRef& t) {
  const KeyRef none{kNoKey, false, nullptr};
  sqlite3_stmt* s = Statement(t, none, Kind::Truncate);
  Use use(s);
  StepRow(s, true);
}

int64_t SqliteBackend::Count(const TableRef& t) {
  const KeyRef none{kNoKey, false, nullptr};
  sqlite3_stmt* s = Statement(t, none, Kind::Count);
  Use use(s);
  return StepRow(s, false) ? sqlite3_column_int64(s, 0) : 0;
}

// ListOp::All drops the key and lists by row id, sharing one statement for whatever key is passed.
// `b` may only be given together with `a`, since its parameter numbers follow from the size of
// `a`. The row id in column 0 is read past and not handed out.
void SqliteBackend::List(const TableRef& t, const KeyRef& key, ListOp op, const std::vector<Value>* a,
                         const std::vector<Value>* b, RecordBlock& out) {
  const Kind kind = stmt::ListKind(op);
  const KeyRef none{kNoKey, false, nullptr};
  sqlite3_stmt* s = Statement(t, op == ListOp::All ? none : key, kind);
  Use use(s);
  if (a) Bind(s, 1, *a);
  if (b) Bind(s, static_cast<int>(a->size() + 1), *b);
  const size_t recSize = static_cast<size_t>(t.table->dataSize);
  while (StepRow(s, false)) DecodeRecord(*t.table, StmtRow(s, 1), out.Grow(recSize));
}

namespace {

// Orders the key of the statement's current row against a value list as the key's index does;
// only for keys of texts, raw bytes and integers (CanMerge).
int CompareRowKey(const TableDesc& td, const std::vector<int>& columns, const StmtRow& row,
                  const std::vector<Value>& value) {
  // The first column that differs decides. Note the two indexings: the row is read by data column
  // number, columns[i], while the value list is in key order, i.
  for (size_t i = 0; i < columns.size(); ++i) {
    const FieldDesc& f = td.Column(columns[i]);
    const Value& v = value[i];
    int c = 0;
    if (f.type == 'c') {
      const std::string_view b = row.Bytes(columns[i]);
      if (f.isUnsigned) {
        // Blobs compare over the shorter length first, and the longer wins a tie: X'01' comes
        // before X'0100', as in SQLite. The zero test keeps memcmp away from the null pointer that
        // an empty view carries.
        const size_t n = b.size() < v.bytes.size() ? b.size() : v.bytes.size();
        c = n ? std::memcmp(b.data(), v.bytes.data(), n) : 0;
        if (c == 0) c = b.size() < v.bytes.size() ? -1 : b.size() > v.bytes.size() ? 1 : 0;
      } else {
        c = CompareCp1250(b.data(), static_cast<int>(b.size()), v.bytes.data(), static_cast<int>(v.bytes.size()));
      }
    } else {
      const int64_t x = row.Int(columns[i]);
      // Compared and not subtracted, because the difference of two 64-bit values can overflow.
      c = x < v.i ? -1 : x > v.i ? 1 : 0;
    }
    if (c != 0) return c < 0 ? -1 : 1;
  }
  return 0;
}

// Float keys are refused because a NaN is stored as a text sorting after every number, an order
// CompareRowKey does not reproduce. An empty column list is refused too: every row would compare
// equal.
bool CanMerge(const TableDesc& td, const std::vector<int>& columns) {
  for (const int c : columns) {
    const char type = td.Column(c).type;
    if (type == 'f' || type == 'F') return false;
  }
  return !columns.empty();
}

}  // namespace

// The walk needs `values` ascending in the key's order, because `next` only moves forward and a
// value below the current row is passed over for good. A value given twice yields its rows once in
// the walk.
void SqliteBackend::ListAnyOf(const TableRef& t, const KeyRef& key, const std::vector<std::vector<Value>>& values,
                              RecordBlock& out) {
  // Few values: one seek each. Many: one walk along the key from the first value, taking the rows
  // of the values asked for and seeking again past a gap of rows nobody asked for, so the cost
  // is that of the rows read, never more than a seek per value and a few steps.
  constexpr size_t kSeekEachBelow = 8;
  // Sixteen unwanted rows in a row are read through; the seventeenth ends the inner loop and
  // starts a new seek at values[next].
  constexpr int kGapBeforeSeek = 16;
  if (values.size() < kSeekEachBelow || key.columns == nullptr || !CanMerge(*t.table, *key.columns)) {
    Backend::ListAnyOf(t, key, values, out);
    return;
  }
  sqlite3_stmt* s = Statement(t, key, Kind::ListAtLeast);
  const size_t recSize = static_cast<size_t>(t.table->dataSize);
  const StmtRow row(s, 1);
  size_t next = 0;
  while (next < values.size()) {
    Use use(s);
    // A new seek repeats nothing: it happens only after rows below values[next], whose own rows
    // have not been reached yet.
    Bind(s, 1, values[next]);
    int gap = 0;
    bool seekAgain = false;
    while (!seekAgain && StepRow(s, false)) {
      int c = CompareRowKey(*t.table, *key.columns, row, values[next]);
      // Catches the value list up with the row. With values 3, 7, 9 and a row of 8, `next` moves
      // past 3 and 7 and stops at 9, where the row is smaller and counts into the gap. Once the
      // last value is passed, no further row can match and the listing is done.
      while (c > 0) {
        if (++next == values.size()) return;
        c = CompareRowKey(*t.table, *key.columns, row, values[next]);
      }
      if (c == 0) {
        DecodeRecord(*t.table, row, out.Grow(recSize));
        gap = 0;
      } else {
        seekAgain = ++gap > kGapBeforeSeek;
      }
    }
    // The walk reached the table's end: no later value has rows.
    if (!seekAgain) return;
  }
}

// A joined list reads each member's rows in the order the answer takes them, so nothing sorts
// the joined rows and the read stops at the bound. Where the first member's list comes in its
// order from a scan (a key's index, or insertion order for an equal value), it is one statement
// of nested loops in member order, each table read by the index of its link field (rows of one
// value in insertion order, as the index holds them) or, for a field without a key, scanned in
// insertion order: the plan is pinned (INDEXED BY, NOT INDEXED), and the order checked as it
// comes. A range over a field without a key is a statement per member instead, stepped under
// each row of its master: its list alone is sorted. A link over a field without a key reads the
// member's table once per master row. Either is one read of one snapshot.
SqliteBackend::JoinedPlan SqliteBackend::PrepareJoined(const std::vector<JoinMember>& members, const KeyRef& key,
                                                       ListOp op) {
  // With INDEXED BY, SQLite refuses to prepare the statement if the index is missing or cannot
  // serve the query, so a changed plan shows as an error instead of rows in another order.
  const auto index = [](const TableRef& t, const FieldDesc& f) {
    return f.IsKey() ? " INDEXED BY " + Quote(TableName(*t.dbName, *t.table) + "$" + f.name) : " NOT INDEXED";
  };
  const TableDesc& first = *members[0].table.table;
  // The key id is the table index times 1000 plus the field index, as LoadSeed numbers its keys:
  // 3002 is field 2 of table 3.
  const FieldDesc& listed = first.fields[static_cast<size_t>(key.id % 1000)];  // checked by the connection
  std::string columns, params;
  for (size_t i = 0; i < key.columns->size(); ++i) {
    columns += std::string(i ? "," : "") + "\"j0\"." + Quote(first.Column((*key.columns)[i]).name);
    params += (i ? ",?" : "?") + std::to_string(i + 1);
  }
  const char* cmp = op == ListOp::Equal ? "=" : op == ListOp::AtLeast ? ">=" : "<=";
  // Equal keys list in insertion order; a range in the key's order first.
  const std::string where = "(" + columns + ")" + cmp + "(" + params + ") ORDER BY " +
                            (op == ListOp::Equal ? "" : columns + ",") + "\"j0\"." + Quote(kRowColumn);
  JoinedPlan plan;
  plan.columns = stmt::ReadColumns(members);
  const auto alias = [](size_t m) { return "\"j" + std::to_string(m) + "\""; };
  const auto table = [&](size_t m) {
    return Quote(TableName(*members[m].table.dbName, *members[m].table.table)) + " AS " + alias(m);
  };
  if (listed.IsKey() || op == ListOp::Equal) {
    // The statement may fetch one row more than the bound allows. With a bound of 1000 rows the
    // limit is 1001, and the extra row makes ListJoined refuse the list; a limit of exactly 1000
    // would silently cut it short. SIZE_MAX stands for no bound and must not be incremented, as it
    // would wrap to 0.
    const size_t most = stmt::JoinedRowsWithin(settings_.joinedListBytes, stmt::JoinedRowWidth(members));
    std::string cols, from = table(0) + index(members[0].table, listed);
    for (size_t m = 0; m < members.size(); ++m) {
      const TableDesc& td = *members[m].table.table;
      // Each member's row id goes in front of its columns. ListJoined finds a member absent when
      // this id is NULL, and checks the row order by it.
      cols += std::string(m ? "," : "") + alias(m) + "." + Quote(kRowColumn);
      for (const int c : members[m].columns) cols += "," + alias(m) + "." + Quote(td.Column(c).name);
      if (m == 0) continue;
      const JoinMember& j = members[m];
      const FieldDesc& link = td.Column(j.linkColumn);
      // LEFT JOIN keeps a master row that has no match. If the master itself is absent its column
      // is NULL, which equals nothing, so members hanging on it come out absent as well.
      from += " LEFT JOIN " + table(m) + index(j.table, link) + " ON " + alias(m) + "." + Quote(link.name) + "=" +
              alias(static_cast<size_t>(j.master)) + "." +
              Quote(members[static_cast<size_t>(j.master)].table.table->Column(j.masterColumn).name);
    }
    plan.statements.push_back(Prepare("SELECT " + cols + " FROM " + from + " WHERE " + where +
                                      (most == SIZE_MAX ? "" : " LIMIT " + std::to_string(most + 1))));
    return plan;
  }
  plan.walk = true;
  try {
    for (size_t m = 0; m < members.size(); ++m) {
      const TableDesc& td = *members[m].table.table;
      std::string sql = "SELECT " + alias(0) + "." + Quote(kRowColumn);
      // `read` and not the member's plain column list: the statement also has to supply the values
      // that later members link by, found through masterAt.
      for (const int c : plan.columns.read[m]) sql += "," + alias(0) + "." + Quote(td.Column(c).name);
      // Each member's statement names its table "j0", as the first one's order does.
      sql += " FROM " + Quote(TableName(*members[m].table.dbName, td)) + " AS " + alias(0);
      if (m > 0) {
        const FieldDesc& link = td.Column(members[m].linkColumn);
        sql += index(members[m].table, link) + " WHERE " + alias(0) + "." + Quote(link.name) + "=?1 ORDER BY " +
               alias(0) + "." + Quote(kRowColumn);
      } else {
        sql += " WHERE " + where;
      }
      plan.statements.push_back(Prepare(sql));
    }
  } catch (...) {
    // The plan is not in `joined_` yet, so the destructor would not know the statements prepared
    // so far.
    for (sqlite3_stmt* s : plan.statements) sqlite3_finalize(s);
    throw;
  }
  return plan;
}

// The plan is built on first use and kept under the shape of the join, the key and the operator;
// only `value` changes between calls. Both ways of reading write the same row layout, `width`
// bytes per joined row.
void SqliteBackend::ListJoined(const std::vector<JoinMember>& members, const KeyRef& key, ListOp op,
                               const std::vector<Value>& value, RecordBlock& out) {
  const std::string k = stmt::JoinedKey(members, key.id, op);
  auto it = joined_.find(k);
  if (it == joined_.end()) it = joined_.emplace(k, PrepareJoined(members, key, op)).first;
  const JoinedPlan& plan = it->second;
  const size_t width = stmt::JoinedRowWidth(members);
  const size_t most = stmt::JoinedRowsWithin(settings_.joinedListBytes, width);
  size_t rows = 0;
  // Counts before it grows the block, so the list is refused before memory beyond the bound is
  // asked for.
  const auto counted = [&] {
    if (++rows > most) throw StoreError(kNoMemory, "the joined list is larger than its bound");
    return out.Grow(width);
  };
  sqlite3_stmt* first = plan.statements[0];
  Use use(first);
  Bind(first, 1, value);
  if (!plan.walk) {
    // Under one row of the first member, the later members' row ids (0 standing on none) rise
    // from row to row.
    std::vector<int64_t> last, place(members.size());
    const StmtRow row(first, 0);
    while (StepRow(first, false)) {
      uint8_t* at = counted();
      int column = 0;
      for (size_t m = 0; m < members.size(); ++m) {
        const bool here = sqlite3_column_type(first, column) != SQLITE_NULL;
        place[m] = here ? sqlite3_column_int64(first, column) : 0;
        at = stmt::WriteJoinedMember(members[m], m == 0, here, row, column + 1, at);
        // Moves on by the row id and all columns of the member, also when it is absent, since the
        // result has its columns either way.
        column += 1 + static_cast<int>(members[m].columns.size());
      }
      // Vectors compare from the left. Under first row 4, (4,7) then (4,9) passes, while (4,9)
      // then (4,7), or a repeated row, throws. When the first id changes nothing is compared,
      // because the first member follows its key and its ids may fall.
      if (!last.empty() && last[0] == place[0] && !(last < place))
        throw StoreError(kServerError, "the joined rows came out of order");
      last = place;
    }
    return;
  }
  // The row being joined, each member's part written when it steps to a row of its own.
  std::vector<uint8_t> row(width);
  // at[m] is where member m's part starts in the joined row. Every member after the first has one
  // byte ahead of its columns: if the first takes 24 bytes and the second has 8 bytes of columns,
  // at[1] is 24 and at[2] is 33.
  std::vector<size_t> at(members.size(), 0);
  size_t offset = 0;
  for (size_t m = 0; m < members.size(); ++m) {
    at[m] = offset;
    offset += (m > 0 ? 1 : 0);
    for (const int c : members[m].columns) offset += static_cast<size_t>(members[m].table.table->Column(c).length);
  }
  std::vector<bool> on(members.size(), false);
  // Fills in member m and those after it, then emits the row at the end of the recursion. It
  // relies on each earlier member that is `on` still standing on its current row, since link
  // values are read from there, and on a master coming before the members that refer to it.
  std::function<void(size_t)> walk = [&](size_t m) {
    if (m == members.size()) {
      std::memcpy(counted(), row.data(), width);
      return;
    }
    const JoinMember& j = members[m];
    sqlite3_stmt* s = plan.statements[m];
    // Cleared first, because an earlier master row may have left it set.
    on[m] = false;
    if (on[static_cast<size_t>(j.master)]) {
      Use use(s);
      sqlite3_stmt* master = plan.statements[static_cast<size_t>(j.master)];
      // Hands over the master's value with its SQLite type, so the link compares as stored,
      // without a conversion through the record format.
      const int rc = sqlite3_bind_value(s, 1, sqlite3_column_value(master, 1 + plan.columns.masterAt[m]));
      if (rc != SQLITE_OK) Throw(db_, rc, false);
      const StmtRow fields(s, 1);
      while (StepRow(s, false)) {
        on[m] = true;
        stmt::WriteJoinedMember(j, false, true, fields, 0, row.data() + at[m]);
        walk(m + 1);
      }
      // Every match has already been carried to the end by the calls in the loop. Otherwise the
      // member is written as absent and the rest joined once, which is what LEFT JOIN does.
      if (on[m]) return;
    }
    stmt::WriteJoinedMember(j, false, false, StmtRow(s, 1), 0, row.data() + at[m]);
    walk(m + 1);
  };
  const StmtRow fields(first, 1);
  while (StepRow(first, false)) {
    on[0] = true;
    stmt::WriteJoinedMember(members[0], true, true, fields, 0, row.data());
    walk(1);
  }
}

// Found by the address of the text, not its content, so `sql` must be a string literal; a reused
// buffer could bring back the statement of an earlier text.
sqlite3_stmt* SqliteBackend::Private(const char* sql) {
  if (auto it = private_.find(sql); it != private_.end()) return it->second;
  return private_.emplace(sql, Prepare(sql)).first->second;
}

// SQLite takes the length as an int, so larger blocks are refused before the cast. The bytes are
// not copied and must last until the statement has run.
void SqliteBackend::BindBytes(sqlite3_stmt* s, int p, const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(INT32_MAX)) throw StoreError(kNoMemory, "block too large");
  // A null pointer would bind NULL; an empty block is an empty blob.
  static const uint8_t kEmpty = 0;
  const int rc = sqlite3_bind_blob(s, p, size ? data : &kEmpty, static_cast<int>(size), SQLITE_STATIC);
  if (rc != SQLITE_OK) Throw(db_, rc, true);
}

int SqliteBackend::Run(sqlite3_stmt* s) {
  StepRow(s, true);
  return sqlite3_changes(db_);
}

// Numbers start at 1 and `limit` can still be given out: with last = 9 and a limit of 10 the
// answer is 10, after that nullopt with the counter unchanged. Reading and writing are two
// statements, so it takes a write transaction around the call to keep another connection from
// getting the same number.
std::optional<int64_t> SqliteBackend::NextCounter(const std::string& name, int64_t limit) {
  std::string utf8;
  AppendUtf8(utf8, name.data(), name.size());
  sqlite3_stmt* read = Private("SELECT last FROM qeldb_counter WHERE name=?1");
  int64_t next = 1;
  {
    Use use(read);
    sqlite3_bind_text(read, 1, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC);
    if (StepRow(read, false)) next = sqlite3_column_int64(read, 0) + 1;
  }
  if (next > limit) return std::nullopt;
  sqlite3_stmt* write = Private("INSERT OR REPLACE INTO qeldb_counter (name, last) VALUES (?1, ?2)");
  Use use(write);
  sqlite3_bind_text(write, 1, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC);
  sqlite3_bind_int64(write, 2, next);
  Run(write);
  return next;
}

int64_t SqliteBackend::InsertLob(const uint8_t* data, size_t size) {
  sqlite3_stmt* s = Private("INSERT INTO qeldb_lob (data) VALUES (?1)");
  Use use(s);
  BindBytes(s, 1, data, size);
  Run(s);
  return sqlite3_last_insert_rowid(db_);
}

bool SqliteBackend::ReadLob(int64_t id, std::vector<uint8_t>& out) {
  sqlite3_stmt* s = Private("SELECT data FROM qeldb_lob WHERE id=?1");
  Use use(s);
  sqlite3_bind_int64(s, 1, id);
  if (!StepRow(s, false)) return false;
  const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(s, 0));
  // SQLite answers a null pointer for an empty blob; the result is then an empty vector and true,
  // which keeps an empty block apart from a missing one.
  out.assign(p, p + (p ? sqlite3_column_bytes(s, 0) : 0));
  return true;
}

bool SqliteBackend::DeleteLob(int64_t id) {
  sqlite3_stmt* s = Private("DELETE FROM qeldb_lob WHERE id=?1");
  Use use(s);
  sqlite3_bind_int64(s, 1, id);
  return Run(s) > 0;
}

int64_t SqliteBackend::InsertFileBlob(int32_t mode, int32_t kind, const uint8_t* data, size_t size) {
  sqlite3_stmt* s = Private("INSERT INTO qeldb_fileblob (mode, kind, data) VALUES (?1, ?2, ?3)");
  Use use(s);
  sqlite3_bind_int(s, 1, mode);
  sqlite3_bind_int(s, 2, kind);
  BindBytes(s, 3, data, size);
  Run(s);
  return sqlite3_last_insert_rowid(db_);
}

// Mode and kind must match the stored ones as well as the address; otherwise nothing is written
// and the answer is false.
bool SqliteBackend::ReplaceFileBlob(int64_t address, int32_t mode, int32_t kind, const uint8_t* data, size_t size) {
  sqlite3_stmt* s = Private("UPDATE qeldb_fileblob SET data=?4 WHERE address=?1 AND mode=?2 AND kind=?3");
  Use use(s);
  sqlite3_bind_int64(s, 1, address);
  sqlite3_bind_int(s, 2, mode);
  sqlite3_bind_int(s, 3, kind);
  BindBytes(s, 4, data, size);
  return Run(s) > 0;
}

// A block longer than `maxSize` is cut without notice: of 100 bytes with a maximum of 16 the first
// 16 come back, and the answer is still true.
bool SqliteBackend::ReadFileBlob(int64_t address, int32_t mode, int32_t kind, size_t maxSize,
                                 std::vector<uint8_t>& out) {
  // substr of a blob counts bytes, so a short read never loads the whole block.
  sqlite3_stmt* s = Private("SELECT substr(data, 1, ?4) FROM qeldb_fileblob WHERE address=?1 AND mode=?2 AND kind=?3");
  Use use(s);
  sqlite3_bind_int64(s, 1, address);
  sqlite3_bind_int(s, 2, mode);
  sqlite3_bind_int(s, 3, kind);
  sqlite3_bind_int64(s, 4, static_cast<int64_t>(maxSize));
  if (!StepRow(s, false)) return false;
  const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(s, 0));
  out.assign(p, p + (p ? sqlite3_column_bytes(s, 0) : 0));
  return true;
}

// nullopt means there is no entry for the user, while a stored NULL comes back as an empty string.
std::optional<std::string> SqliteBackend::PasswordHash(int64_t userId) {
  sqlite3_stmt* s = Private("SELECT hash FROM qeldb_password WHERE userid=?1");
  Use use(s);
  sqlite3_bind_int64(s, 1, userId);
  if (!StepRow(s, false)) return std::nullopt;
  const auto* text = sqlite3_column_text(s, 0);
  return std::string(text ? reinterpret_cast<const char*>(text) : "");
}

void SqliteBackend::SetPasswordHash(int64_t userId, const std::string& hash) {
  sqlite3_stmt* s = Private("INSERT OR REPLACE INTO qeldb_password (userid, hash) VALUES (?1, ?2)");
  Use use(s);
  sqlite3_bind_int64(s, 1, userId);
  sqlite3_bind_text(s, 2, hash.data(), static_cast<int>(hash.size()), SQLITE_STATIC);
  Run(s);
}

// A hash already held by `to` is replaced. If `from` has none, nothing changes and `to` keeps its
// own.
void SqliteBackend::MovePasswordHash(int64_t from, int64_t to) {
  sqlite3_stmt* s = Private("UPDATE OR REPLACE qeldb_password SET userid=?2 WHERE userid=?1");
  Use use(s);
  sqlite3_bind_int64(s, 1, from);
  sqlite3_bind_int64(s, 2, to);
  Run(s);
}

void SqliteBackend::DropPasswordHash(int64_t userId) {
  sqlite3_stmt* s = Private("DELETE FROM qeldb_password WHERE userid=?1");
  Use use(s);
  sqlite3_bind_int64(s, 1, userId);
  Run(s);
}

void SqliteBackend::DropAllPasswordHashes() {
  sqlite3_stmt* s = Private("DELETE FROM qeldb_password");
  Use use(s);
  Run(s);
}

std::optional<CompanyData> SqliteBackend::ReadCompanyData() {
  sqlite3_stmt* s = Private(
      "SELECT head, second, text1, text2, text3, text4, text5, text6, text7, text8, text9, text10, text11, text12,"
      " text13, text14, text15, text16 FROM qeldb_company WHERE id=1");
  Use use(s);
  if (!StepRow(s, false)) return std::nullopt;
  CompanyData d;
  d.head = static_cast<int32_t>(sqlite3_column_int64(s, 0));
  d.second = static_cast<int32_t>(sqlite3_column_int64(s, 1));
  for (size_t i = 0; i < d.texts.size(); ++i) {
    // Columns 0 and 1 are the two numbers, so texts[0] is column 2 and texts[15] is column 17.
    const int c = static_cast<int>(i) + 2;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    d.texts[i] = Cp1250Of(text, text ? static_cast<size_t>(sqlite3_column_bytes(s, c)) : 0);
  }
  return d;
}

// The id is fixed at 1, so there is at most one such row and each write replaces it as a whole.
void SqliteBackend::WriteCompanyData(const CompanyData& data) {
  sqlite3_stmt* s = Private(
      "INSERT OR REPLACE INTO qeldb_company (id, head, second, text1, text2, text3, text4, text5, text6, text7,"
      " text8, text9, text10, text11, text12, text13, text14, text15, text16)"
      " VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)");
  Use use(s);
  sqlite3_bind_int64(s, 1, data.head);
  sqlite3_bind_int64(s, 2, data.second);
  for (size_t i = 0; i < data.texts.size(); ++i) {
    std::string utf8;
    AppendUtf8(utf8, data.texts[i].data(), data.texts[i].size());
    // `utf8` ends with each turn of the loop, before the statement runs, so SQLite has to copy it;
    // a static binding would leave it reading freed memory.
    sqlite3_bind_text(s, static_cast<int>(i) + 3, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
  }
  Run(s);
}

}  // namespace
}  // namespace sqlite

// Never answers null: a file that cannot be opened or has another format leaves as a StoreError
// from the constructor.
std::unique_ptr<Backend> OpenSqliteBackend(const StoreSettings& settings) {
  return std::make_unique<sqlite::SqliteBackend>(settings);
}

}  // namespace qeldb
