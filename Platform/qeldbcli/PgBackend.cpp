// The PostgreSQL store: one server database per station, each station database a schema, one
// connection per client connection, so one transaction spans them all. Statements are prepared
// once per (table, kind, key) and kept for the life of the connection; every value is bound,
// only dictionary names are spliced into the SQL text. Key-ordered steps are index seeks on
// (key expressions, row id). Record locks are session advisory locks (one key each), which the
// server drops with the session however the workplace ends; the station's write lock is a
// transaction advisory lock of the two-number form, so the two never meet.
#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>

#include "Backend.h"
#include "PgBackend_p.h"
#include "ResultCodes.h"
#include "StatementKey_p.h"
#include "TextCodec.h"

namespace qeldb {

bool IsServerAddress(const std::string& server) {
  return server.rfind("postgresql://", 0) == 0 || server.rfind("postgres://", 0) == 0 ||
         server.rfind("service=", 0) == 0;
}

// The backend itself: in the namespace of the helpers it uses.
namespace pg {
namespace {

using stmt::Kind;
using stmt::StmtKey;
using stmt::StmtKeyHash;

// Columns of a binary result row: its row id, then the table's data columns.
class ResultRow : public RowReader {
public:
  ResultRow(const PGresult* r, int row, int first) : r_(r), row_(row), first_(first) {}
  bool IsNaN(int c) const override { return std::isnan(Real(c)); }
  int64_t Int(int c) const override { return GetInt(r_, row_, first_ + c); }
  double Real(int c) const override { return GetReal(r_, row_, first_ + c); }
  std::string_view Bytes(int c) const override {
    return std::string_view(PQgetvalue(r_, row_, first_ + c), static_cast<size_t>(PQgetlength(r_, row_, first_ + c)));
  }

private:
  const PGresult* r_;
  int row_;
  int first_;
};

class PgBackend;

// Each lock is a session advisory lock of the connection, keyed by database, table and number;
// the sessions table names the user of the server process that holds it.
class PgLocks : public RecordLocks {
public:
  PgLocks(PgBackend& backend, const std::string& user, const std::string& workplace);
  ~PgLocks() override;
  int32_t Lock(int32_t db, int32_t table, int32_t number) override;
  int32_t Unlock(int32_t db, int32_t table, int32_t number) override;
  std::optional<std::string> Holder(int32_t db, int32_t table, int32_t number) override;
  std::vector<LockPlace> Reattach() override;

private:
  static int64_t KeyOf(int32_t db, int32_t table, int32_t number);
  static LockPlace PlaceOf(int64_t key);
  // The session's row, which names its user as the holder of its locks.
  void Register();
  static constexpr int kRetries = 5;
  static constexpr useconds_t kRetryPauseUs = 20000;
  PgBackend& b_;
  std::string user_, workplace_;  // UTF-8
  std::set<int64_t> held_;
};

class PgBackend : public Backend {
public:
  explicit PgBackend(const StoreSettings& settings);
  ~PgBackend() override;

  std::vector<CatalogueEntry> ReadCatalogue() override;
  void CheckTables(const std::string& dbName, const Dictionary& dict) override;
  bool Lost(bool look) override;
  void Reconnect() override;
  void PrepareCommit() override;
  CutCommit SettleCutCommit(std::string& why) override;

  // A read snapshot is no write transaction.
  bool InTransaction() const override { return !reading_ && ServerInTransaction(); }
  // Writers take turns, as on a station file: the station's write lock is held to the end of the
  // transaction, and waiting for it past the time-out answers 10054.
  void Begin() override { Command("BEGIN; SELECT pg_catalog.pg_advisory_xact_lock(0, 0)"); }
  void Commit() override;
  void Rollback() override {
    if (InTransaction()) Result(PQexec(conn_.get(), "ROLLBACK"));
  }
  // The snapshot is taken at the first read inside; only reads run in it, and writers never
  // wait for it (every change is a row version, a table is emptied by DELETE).
  void BeginRead() override {
    Command("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    reading_ = true;
  }
  void EndRead() override;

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
  void ListJoined(const std::vector<JoinMember>& members, const KeyRef& key, ListOp op, const std::vector<Value>& value,
                  RecordBlock& out) override;
  uint32_t ServerTime() override;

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
    return std::make_unique<PgLocks>(*this, user, workplace);
  }

  // Runs a prepared private statement (`sql` is a literal, its address the key) with params_.
  Result Run(const char* sql, bool writing);
  Params& P() {
    params_.Clear();
    return params_;
  }

private:
  bool ServerInTransaction() const {
    // A transaction of a connection found gone went with it.
    if (broken_) return false;
    const PGTransactionStatusType s = PQtransactionStatus(conn_.get());
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
  }
  // A statement without parameters or result rows.
  void Command(const char* sql);
  const std::string& Statement(const TableRef& t, const KeyRef& key, Kind kind);
  std::string BuildSql(const TableRef& t, const KeyRef& key, Kind kind) const;
  // Runs the named statement with params_; prepares it first when new (`sql`: its text, or
  // nullptr for a table statement, whose text waits in pendingSql_).
  Result Execute(const std::string& name, const char* sql, bool writing);
  // Runs a read as Execute does, cut off by the server after the settings' joinedStatementMs
  // whoever waits for it, and in the join order its text gives: both settings hold only for
  // this statement.
  Result ExecuteCutOff(const std::string& name, const char* sql);
  // Binds values; key values in the form their key expression compares.
  void Bind(const std::vector<Value>& values, bool asKey);
  bool ReadOne(const Result& r, const TableRef& t, int64_t* rowid, uint8_t* record);
  // After a failure the server refuses everything until the transaction ends: it is rolled back
  // at once, so the connection sees the store dropped it.
  [[noreturn]] void Fail(const PGresult* r, bool writing);

  // Opens a connection to the station of the settings and hears its notices.
  Conn Open();
  static void Notice(void* self, const char* message);
  // What a restore changes: the database's own number on its cluster and the cluster's system
  // identifier, read through catalogue and control functions every role may call.
  struct Identity {
    std::string database, cluster;
  };
  static Identity IdentityOf(PGconn* conn);
  // What the server says of the transaction `cutXid_` on the current connection; nullopt while
  // it is still under way.
  std::optional<CutCommit> AskCommitted(std::string& why);

  StoreSettings settings_;
  Conn conn_;
  Identity identity_;              // of the first connection; every new one must show the same
  std::optional<int64_t> cutXid_;  // the transaction of the commit under way (PrepareCommit)
  // The server's last notice, its last words when it ends the session ("terminating connection
  // ..."): part of the reason a lost connection gives.
  std::string notice_;
  bool broken_ = false;  // a call found the connection gone
  std::unordered_map<StmtKey, std::string, StmtKeyHash> cache_;
  // The joined statements by stmt::JoinedKey: the name and the text, prepared again on a new
  // connection.
  struct Joined {
    std::string name, sql;
  };
  std::unordered_map<std::string, Joined> joined_;
  std::unordered_map<const char*, std::string> private_;
  std::unordered_map<std::string, std::string> pendingSql_;
  std::set<std::string> prepared_;
  int next_ = 0;
  Params params_;
  std::vector<const char*> values_;
  bool reading_ = false;  // a read snapshot is open (BeginRead)
};

PgBackend::PgBackend(const StoreSettings& settings)
    : settings_(settings), conn_(Open()), identity_(IdentityOf(conn_.get())) {}

PgBackend::Identity PgBackend::IdentityOf(PGconn* conn) {
  Result r(PQexec(conn,
                  "SELECT d.oid::pg_catalog.text, s.system_identifier::pg_catalog.text"
                  " FROM pg_catalog.pg_database d, pg_catalog.pg_control_system() s"
                  " WHERE d.datname = pg_catalog.current_database()"));
  if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) != 1) Throw(conn, r.get(), false);
  return Identity{PQgetvalue(r.get(), 0, 0), PQgetvalue(r.get(), 0, 1)};
}

Conn PgBackend::Open() {
  Conn conn = Connect(settings_.path, settings_.busyTimeoutMs, settings_.connectWaitSeconds);
  Result r(PQexec(conn.get(), ("SELECT value FROM " + Private("meta") + " WHERE key = 'format'").c_str()));
  if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
    if (PQstatus(conn.get()) != CONNECTION_OK) Throw(conn.get(), r.get(), false);
    throw StoreError(kStructureDamaged, std::string("no station in this database: ") + PQresultErrorMessage(r.get()));
  }
  if (PQntuples(r.get()) != 1 || std::string(PQgetvalue(r.get(), 0, 0)) != kFormat)
    throw StoreError(kStructureDamaged, "not a station of this format");
  PQsetNoticeProcessor(conn.get(), &PgBackend::Notice, this);
  return conn;
}

void PgBackend::Notice(void* self, const char* message) {
  std::string& notice = static_cast<PgBackend*>(self)->notice_;
  notice = message != nullptr ? message : "";
  while (!notice.empty() && (notice.back() == '\n' || notice.back() == ' ')) notice.pop_back();
}

bool PgBackend::Lost(bool look) {
  if (broken_ || PQstatus(conn_.get()) == CONNECTION_BAD) return true;
  if (!look) return false;
  // A connection hears of the server's end only when it reads. Between calls nothing is due
  // from the server, so anything to read is what it left: its last words, parsed for the reason,
  // then (a second read) the end of the stream. One look without waiting when there is none.
  pollfd p{PQsocket(conn_.get()), POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  if (PQconsumeInput(conn_.get()) == 1) {
    PQisBusy(conn_.get());
    PQconsumeInput(conn_.get());
  }
  return PQstatus(conn_.get()) == CONNECTION_BAD;
}

void PgBackend::Reconnect() {
  Conn conn = Open();
  // A database restored or made under the station's name, or another server behind the same
  // address, holds what the station held once or nothing of it: never written into as the station.
  const Identity now = IdentityOf(conn.get());
  const auto refuse = [](const std::string& what, const std::string& was, const std::string& is) {
    throw StoreError(kStructureDamaged,
                     what + " (" + was + ", now " + is + "): not this station, nothing is written into it");
  };
  if (now.cluster != identity_.cluster)
    refuse("the server is another cluster than the one this workplace connected to",
           "system identifier " + identity_.cluster, now.cluster);
  if (now.database != identity_.database)
    refuse("the station's database was made anew or restored under its name since this workplace connected",
           "database " + identity_.database, now.database);
  conn_ = std::move(conn);
  broken_ = false;
  notice_.clear();
  // Prepared statements and the snapshot lived in the old session.
  cache_.clear();
  pendingSql_.clear();
  prepared_.clear();
  reading_ = false;
}

PgBackend::~PgBackend() {
  if (conn_ && ServerInTransaction()) Result(PQexec(conn_.get(), "ROLLBACK"));
}

void PgBackend::Fail(const PGresult* r, bool writing) {
  const PGTransactionStatusType s = PQtransactionStatus(conn_.get());
  try {
    Throw(conn_.get(), r, writing);
  } catch (const StoreError& e) {
    if (e.Code() != kBadConnection) {
      if (s == PQTRANS_INERROR) Result(PQexec(conn_.get(), "ROLLBACK"));
      throw;
    }
    // Gone, whatever libpq thinks of it yet; the server's last words say why.
    broken_ = true;
    if (!notice_.empty()) throw StoreError(kBadConnection, notice_ + "\n" + e.what());
    throw;
  }
}

void PgBackend::Command(const char* sql) {
  Result r(PQexec(conn_.get(), sql));
  const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) Fail(r.get(), true);
}

void PgBackend::PrepareCommit() {
  cutXid_.reset();
  // A failed transaction's commit rolls back (Commit); it has nothing to ask about.
  if (PQtransactionStatus(conn_.get()) == PQTRANS_INERROR) return;
  // The server's going away ended the transaction there: nothing to ask about.
  if (Lost(true)) {
    broken_ = true;
    throw StoreError(kBadConnection, notice_.empty() ? std::string("the connection was lost") : notice_);
  }
  // A transaction that wrote nothing has no id, and nothing to save.
  P();
  Result r = Run("SELECT pg_catalog.pg_current_xact_id_if_assigned()", true);
  if (PQgetisnull(r.get(), 0, 0) == 0) cutXid_ = GetInt(r.get(), 0, 0);
}

PgBackend::CutCommit PgBackend::SettleCutCommit(std::string& why) {
  if (!cutXid_) {
    why = "the transaction wrote nothing, or its commit was never sent";
    return CutCommit::NotSaved;
  }
  // A server that restarts is given the connect wait to come back; the old session may still be
  // ending the commit (the network cut, the server up), which is asked again meanwhile.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(std::max(1, settings_.connectWaitSeconds));
  constexpr auto kPause = std::chrono::milliseconds(100);
  std::optional<CutCommit> outcome;
  while (!outcome) {
    try {
      if (Lost(false)) Reconnect();
      outcome = AskCommitted(why);
    } catch (const StoreError& e) {
      if (e.Code() == kStructureDamaged) throw;
      why = e.what();
      if (e.Code() != kBadConnection) outcome = CutCommit::Unknown;
    }
    if (!outcome && std::chrono::steady_clock::now() + kPause >= deadline) {
      why = "the server could not tell in time: " + why;
      outcome = CutCommit::Unknown;
    }
    if (!outcome) std::this_thread::sleep_for(kPause);
  }
  cutXid_.reset();
  return *outcome;
}

std::optional<PgBackend::CutCommit> PgBackend::AskCommitted(std::string& why) {
  params_.Clear();
  params_.Untyped(std::to_string(*cutXid_));
  const int* lengths = nullptr;
  const int* formats = nullptr;
  params_.Arrays(values_, lengths, formats);
  Result r(PQexecParams(conn_.get(), "SELECT pg_catalog.pg_xact_status($1::pg_catalog.xid8)", 1, nullptr,
                        values_.data(), lengths, formats, 0));
  if (r && PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1) {
    why = PQgetisnull(r.get(), 0, 0) ? "the server no longer knows the transaction" : PQgetvalue(r.get(), 0, 0);
    if (why == "committed") return CutCommit::Saved;
    if (why == "aborted") return CutCommit::NotSaved;
    if (why == "in progress") return std::nullopt;
    return CutCommit::Unknown;
  }
  // A transaction id past every one the server gave out since: its work never reached the
  // server's log, so neither did its commit (on the server of the same identity, checked before).
  const char* state = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
  if (state != nullptr && std::strcmp(state, "22023") == 0) {
    why = "the server lost the transaction with its log";
    return CutCommit::NotSaved;
  }
  Fail(r.get(), false);
}

void PgBackend::Commit() {
  // A transaction the server has failed answers its COMMIT with a rollback, not an error.
  if (PQtransactionStatus(conn_.get()) == PQTRANS_INERROR) {
    Result(PQexec(conn_.get(), "ROLLBACK"));
    throw StoreError(kSaveFailed, "the transaction failed");
  }
  Command("COMMIT");
  cutXid_.reset();
}

void PgBackend::EndRead() {
  if (!reading_) return;
  reading_ = false;
  // A read that failed has rolled the snapshot back already.
  const PGTransactionStatusType s = PQtransactionStatus(conn_.get());
  if (s == PQTRANS_INTRANS) {
    Result(PQexec(conn_.get(), "COMMIT"));
  } else if (s == PQTRANS_INERROR) {
    Result(PQexec(conn_.get(), "ROLLBACK"));
  }
}

std::vector<CatalogueEntry> PgBackend::ReadCatalogue() {
  Result r(PQexecParams(conn_.get(),
                        ("SELECT number::bigint, name, vermajor::bigint, verminor::bigint, versub::bigint,"
                         " verbuild::bigint, dictionary FROM " +
                         Private("database") + " ORDER BY number")
                            .c_str(),
                        0, nullptr, nullptr, nullptr, nullptr, 1));
  if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
    if (PQstatus(conn_.get()) != CONNECTION_OK) Throw(conn_.get(), r.get(), false);
    throw StoreError(kStructureDamaged, "no catalogue");
  }
  std::vector<CatalogueEntry> out;
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    CatalogueEntry e;
    e.number = static_cast<int32_t>(GetInt(r.get(), i, 0));
    e.name.assign(PQgetvalue(r.get(), i, 1), static_cast<size_t>(PQgetlength(r.get(), i, 1)));
    for (int k = 0; k < 4; ++k) e.version[k] = static_cast<int32_t>(GetInt(r.get(), i, 2 + k));
    const auto* blob = reinterpret_cast<const uint8_t*>(PQgetvalue(r.get(), i, 6));
    e.dictionary.assign(blob, blob + PQgetlength(r.get(), i, 6));
    out.push_back(std::move(e));
  }
  return out;
}

void PgBackend::CheckTables(const std::string& dbName, const Dictionary& dict) {
  P().Text(dbName);
  Result r =
      Run("SELECT c.relname::text, a.attname::text FROM pg_catalog.pg_class c"
          " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
          " JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid"
          " WHERE n.nspname = $1 AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped"
          " ORDER BY c.relname, a.attnum",
          false);
  std::unordered_map<std::string, std::vector<std::string>> columns;
  for (int i = 0; i < PQntuples(r.get()); ++i)
    columns[PQgetvalue(r.get(), i, 0)].emplace_back(PQgetvalue(r.get(), i, 1));
  for (const TableDesc& t : dict.Tables()) {
    const std::vector<std::string>& have = columns[t.name];
    bool same = have.size() == t.dataFields.size() + 1 && have[0] == kRowColumn;
    for (size_t c = 0; same && c < t.dataFields.size(); ++c) same = have[c + 1] == t.Column(static_cast<int>(c)).name;
    if (!same) throw StoreError(kStructureDamaged, "table " + dbName + "." + t.name + " differs from its dictionary");
  }
}

std::string PgBackend::BuildSql(const TableRef& t, const KeyRef& key, Kind kind) const {
  const TableDesc& td = *t.table;
  const std::string table = TableName(*t.dbName, td);
  const std::string rowCol = Quote(kRowColumn);
  const std::string select = stmt::SelectRows(td, table, kRowColumn);

  const std::vector<int> none;
  const std::vector<int>& kc = key.columns ? *key.columns : none;
  const size_t n = kc.size();
  auto expr = [&](size_t i) { return KeyExpr(td.Column(kc[i]), Quote(td.Column(kc[i]).name)); };
  auto param = [](size_t p) { return "$" + std::to_string(p); };
  // Equality of every key column with the parameters from `first` on.
  auto equal = [&](size_t first) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (i ? " AND " : "") + expr(i) + "=" + param(first + i);
    return s;
  };
  // (key..., [row id]) against the parameters as one row comparison.
  auto rowCmp = [&](const char* cmp, bool withRow, size_t first) {
    std::string l = "(", r = "(";
    for (size_t i = 0; i < n; ++i) {
      l += (i ? "," : "") + expr(i);
      r += (i ? "," : "") + param(first + i);
    }
    if (withRow) {
      l += std::string(n ? "," : "") + rowCol;
      r += std::string(n ? "," : "") + param(first + n);
    }
    return l + ")" + cmp + r + ")";
  };
  // A unique key orders by its value alone, so its index serves the order.
  auto order = [&](bool desc, bool withRow) {
    std::string s = " ORDER BY ";
    for (size_t i = 0; i < n; ++i) s += expr(i) + (desc ? " DESC," : ",");
    if (!withRow) {
      s.pop_back();
      return s;
    }
    return s + rowCol + (desc ? " DESC" : "");
  };
  const bool rowInOrder = n == 0 || !key.unique;

  switch (kind) {
    case Kind::EdgeForward: return select + order(false, rowInOrder) + " LIMIT 1";
    case Kind::EdgeBackward: return select + order(true, rowInOrder) + " LIMIT 1";
    case Kind::StepForward:
    case Kind::StepBackward: {
      const bool fwd = kind == Kind::StepForward;
      return select + " WHERE " + rowCmp(fwd ? ">" : "<", rowInOrder, 1) + order(!fwd, rowInOrder) + " LIMIT 1";
    }
    case Kind::FindFirst: return select + " WHERE " + equal(1) + " ORDER BY " + rowCol + " LIMIT 1";
    case Kind::FindLast: return select + " WHERE " + equal(1) + " ORDER BY " + rowCol + " DESC LIMIT 1";
    case Kind::FindAfter:
      return select + " WHERE " + equal(1) + " AND " + rowCol + ">" + param(n + 1) + " ORDER BY " + rowCol + " LIMIT 1";
    case Kind::FindBefore:
      return select + " WHERE " + equal(1) + " AND " + rowCol + "<" + param(n + 1) + " ORDER BY " + rowCol +
             " DESC LIMIT 1";
    case Kind::Read: return select + " WHERE " + rowCol + "=$1";
    case Kind::HasValue: return "SELECT 1 FROM " + table + " WHERE " + rowCol + "=" + param(n + 1) + " AND " + equal(1);
    case Kind::Insert: {
      std::string names, marks;
      for (size_t c = 0; c < td.dataFields.size(); ++c) {
        names += (c ? "," : "") + Quote(td.Column(static_cast<int>(c)).name);
        marks += (c ? "," : "") + param(c + 1);
      }
      // A taken unique value inserts nothing instead of failing the transaction.
      if (td.dataFields.empty()) return "INSERT INTO " + table + " DEFAULT VALUES RETURNING " + rowCol;
      return "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ") ON CONFLICT DO NOTHING RETURNING " +
             rowCol;
    }
    case Kind::Update: {
      const size_t rowParam = td.dataFields.size() + 1;
      std::string sets;
      for (size_t c = 0; c < td.dataFields.size(); ++c)
        sets += (c ? "," : "") + Quote(td.Column(static_cast<int>(c)).name) + "=" + param(c + 1);
      if (td.dataFields.empty()) sets = rowCol + "=" + rowCol;
      // A unique value another row holds changes nothing instead of failing the transaction.
      std::string guard;
      for (const FieldDesc& f : td.fields) {
        if (!f.IsUnique()) continue;
        std::string cond;
        for (size_t m = 0; m < f.members.size(); ++m) {
          const FieldDesc& col = td.Column(f.members[m]);
          cond += (m ? " AND " : "") + KeyExpr(col, "o." + Quote(col.name)) + "=" +
                  KeyExpr(col, param(static_cast<size_t>(f.members[m]) + 1));
        }
        guard += " AND NOT EXISTS (SELECT 1 FROM " + table + " o WHERE " + cond + " AND o." + rowCol + "<>" +
                 param(rowParam) + ")";
      }
      return "UPDATE " + table + " SET " + sets + " WHERE " + rowCol + "=" + param(rowParam) + guard + " RETURNING 1";
    }
    case Kind::Delete: return "DELETE FROM " + table + " WHERE " + rowCol + "=$1";
    case Kind::Truncate: return "DELETE FROM " + table;
    case Kind::Count: return "SELECT count(*) FROM " + table;
    case Kind::ListAll: return select + " ORDER BY " + rowCol;
    case Kind::ListEqual: return select + " WHERE " + equal(1) + " ORDER BY " + rowCol;
    case Kind::ListAtLeast: return select + " WHERE " + rowCmp(">=", false, 1) + order(false, true);
    case Kind::ListAtMost: return select + " WHERE " + rowCmp("<=", false, 1) + order(false, true);
    case Kind::ListBetween:
      return select + " WHERE " + rowCmp(">=", false, 1) + " AND " + rowCmp("<=", false, n + 1) + order(false, true);
  }
  return {};
}

const std::string& PgBackend::Statement(const TableRef& t, const KeyRef& key, Kind kind) {
  const StmtKey k{t.db, t.table->index, key.id, kind};
  if (auto it = cache_.find(k); it != cache_.end()) return it->second;
  const std::string name = "q" + std::to_string(++next_);
  pendingSql_[name] = BuildSql(t, key, kind);
  return cache_.emplace(k, name).first->second;
}

Result PgBackend::Execute(const std::string& name, const char* sql, bool writing) {
  if (prepared_.count(name) == 0) {
    const char* text = sql ? sql : pendingSql_.at(name).c_str();
    Result p(PQprepare(conn_.get(), name.c_str(), text, static_cast<int>(params_.Size()), params_.Types().data()));
    if (!p || PQresultStatus(p.get()) != PGRES_COMMAND_OK) Fail(p.get(), writing);
    prepared_.insert(name);
    pendingSql_.erase(name);
  }
  const int* lengths = nullptr;
  const int* formats = nullptr;
  params_.Arrays(values_, lengths, formats);
  Result r(
      PQexecPrepared(conn_.get(), name.c_str(), static_cast<int>(params_.Size()), values_.data(), lengths, formats, 1));
  const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
  if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) Fail(r.get(), writing);
  return r;
}

Result PgBackend::ExecuteCutOff(const std::string& name, const char* sql) {
  static const char* const kCut =
      "SELECT pg_catalog.set_config('statement_timeout', $1, true), pg_catalog.set_config('join_collapse_limit', '1', "
      "true)";
  auto cutName = private_.find(kCut);
  if (cutName == private_.end()) cutName = private_.emplace(kCut, "p" + std::to_string(++next_)).first;
  const bool prepareCut = prepared_.count(cutName->second) == 0, prepare = prepared_.count(name) == 0;
  // Inside the caller's transaction the settings are put back after the statement; otherwise the
  // pipeline's own transaction ends them.
  const bool inside = ServerInTransaction();
  const int* lengths = nullptr;
  const int* formats = nullptr;
  params_.Arrays(values_, lengths, formats);
  PGconn* c = conn_.get();
  const std::string ms = std::to_string(settings_.joinedStatementMs);
  const char* cut[] = {ms.c_str()};
  // One round trip: the settings, the statement (prepared under them as well: its tables are
  // locked then) and, inside a transaction, the settings as the session has them. A transaction
  // that fails undoes its local settings.
  bool sent = PQenterPipelineMode(c) == 1;
  size_t expected = 0;
  const auto queue = [&](auto&& send) {
    if (sent) sent = send() == 1;
    return expected++;
  };
  const size_t cutPrepared =
      queue([&] { return prepareCut ? PQsendPrepare(c, cutName->second.c_str(), kCut, 1, nullptr) : 1; });
  queue([&] { return PQsendQueryPrepared(c, cutName->second.c_str(), 1, cut, nullptr, nullptr, 0); });
  const size_t prepared = queue([&] {
    return prepare ? PQsendPrepare(c, name.c_str(), sql, static_cast<int>(params_.Size()), params_.Types().data()) : 1;
  });
  const size_t ran = queue([&] {
    return PQsendQueryPrepared(c, name.c_str(), static_cast<int>(params_.Size()), values_.data(), lengths, formats, 1);
  });
  if (inside) {
    queue([&] {
      return PQsendQueryParams(c, "SET LOCAL statement_timeout TO DEFAULT", 0, nullptr, nullptr, nullptr, nullptr, 0);
    });
    queue([&] {
      return PQsendQueryParams(c, "SET LOCAL join_collapse_limit TO DEFAULT", 0, nullptr, nullptr, nullptr, nullptr, 0);
    });
  }
  sent = sent && PQpipelineSync(c) == 1;
  // Each statement's result, then a null; the sync last. A preparation not asked for has no
  // result: its place stays empty. A connection that breaks off ends it.
  std::vector<Result> answers(expected);
  size_t got = 0;
  const auto nextAsked = [&] {
    while (got < expected && ((got == cutPrepared && !prepareCut) || (got == prepared && !prepare))) ++got;
  };
  nextAsked();
  bool synced = false;
  for (int nulls = 0; sent && nulls < 2;) {
    Result r(PQgetResult(c));
    if (!r) {
      if (PQstatus(c) == CONNECTION_BAD) break;
      ++nulls;
      continue;
    }
    nulls = 0;
    if (PQresultStatus(r.get()) == PGRES_PIPELINE_SYNC) {
      synced = true;
      break;
    }
    if (got < expected) answers[got++] = std::move(r);
    nextAsked();
  }
  if (PQexitPipelineMode(c) != 1 || !synced || got < expected) {
    if (PQstatus(c) == CONNECTION_BAD) Fail(nullptr, false);
    // A pipeline left half read serves no other call: the connection is made anew.
    broken_ = true;
    throw StoreError(kBadConnection, std::string("the server's answers broke off: ") + PQerrorMessage(c));
  }
  // A statement prepared stays so when a later one fails: prepared statements outlive transactions.
  const auto made = [&](size_t at) { return answers[at] && PQresultStatus(answers[at].get()) == PGRES_COMMAND_OK; };
  if (prepareCut && made(cutPrepared)) prepared_.insert(cutName->second);
  if (prepare && made(prepared)) prepared_.insert(name);
  for (const Result& r : answers)
    if (r && PQresultStatus(r.get()) == PGRES_FATAL_ERROR) Fail(r.get(), false);
  return std::move(answers[ran]);
}

Result PgBackend::Run(const char* sql, bool writing) {
  auto it = private_.find(sql);
  if (it == private_.end()) it = private_.emplace(sql, "p" + std::to_string(++next_)).first;
  return Execute(it->second, sql, writing);
}

void PgBackend::Bind(const std::vector<Value>& values, bool asKey) {
  for (size_t i = 0; i < values.size(); ++i) {
    const Value& v = values[i];
    switch (v.kind) {
      case Value::Kind::Int: params_.Int(v.i); break;
      case Value::Kind::Real: params_.Real(v.r); break;
      case Value::Kind::Text: params_.Text(asKey ? KeyText(v.bytes) : v.bytes); break;
      case Value::Kind::Blob: params_.Bytes(reinterpret_cast<const uint8_t*>(v.bytes.data()), v.bytes.size()); break;
    }
  }
}

bool PgBackend::ReadOne(const Result& r, const TableRef& t, int64_t* rowid, uint8_t* record) {
  if (PQntuples(r.get()) == 0) return false;
  if (rowid) *rowid = GetInt(r.get(), 0, 0);
  DecodeRecord(*t.table, ResultRow(r.get(), 0, 1), record);
  return true;
}

bool PgBackend::Edge(const TableRef& t, const KeyRef& key, Direction dir, int64_t* rowid, uint8_t* record) {
  const std::string& s = Statement(t, key, dir == Direction::Forward ? Kind::EdgeForward : Kind::EdgeBackward);
  params_.Clear();
  return ReadOne(Execute(s, nullptr, false), t, rowid, record);
}

bool PgBackend::Step(const TableRef& t, const KeyRef& key, Direction dir, const std::vector<Value>& from,
                     int64_t fromRowid, int64_t* rowid, uint8_t* record) {
  const std::string& s = Statement(t, key, dir == Direction::Forward ? Kind::StepForward : Kind::StepBackward);
  const size_t n = key.columns ? key.columns->size() : 0;
  params_.Clear();
  Bind(from, true);
  if (n == 0 || !key.unique) params_.Int(fromRowid);
  return ReadOne(Execute(s, nullptr, false), t, rowid, record);
}

bool PgBackend::FindEqual(const TableRef& t, const KeyRef& key, Direction dir, const std::vector<Value>& value,
                          const int64_t* beyondRowid, int64_t* rowid, uint8_t* record) {
  const bool fwd = dir == Direction::Forward;
  const Kind kind = beyondRowid ? (fwd ? Kind::FindAfter : Kind::FindBefore) : (fwd ? Kind::FindFirst : Kind::FindLast);
  const std::string& s = Statement(t, key, kind);
  params_.Clear();
  Bind(value, true);
  if (beyondRowid) params_.Int(*beyondRowid);
  return ReadOne(Execute(s, nullptr, false), t, rowid, record);
}

bool PgBackend::Read(const TableRef& t, int64_t rowid, uint8_t* record) {
  const KeyRef none{kNoKey, false, nullptr};
  const std::string& s = Statement(t, none, Kind::Read);
  params_.Clear();
  params_.Int(rowid);
  return ReadOne(Execute(s, nullptr, false), t, nullptr, record);
}

bool PgBackend::RowHasValue(const TableRef& t, const KeyRef& key, int64_t rowid, const std::vector<Value>& value) {
  const std::string& s = Statement(t, key, Kind::HasValue);
  params_.Clear();
  Bind(value, true);
  params_.Int(rowid);
  return PQntuples(Execute(s, nullptr, false).get()) > 0;
}

int64_t PgBackend::Insert(const TableRef& t, const std::vector<Value>& row) {
  const KeyRef none{kNoKey, false, nullptr};
  const std::string& s = Statement(t, none, Kind::Insert);
  params_.Clear();
  Bind(row, false);
  Result r = Execute(s, nullptr, true);
  if (PQntuples(r.get()) == 0) throw StoreError(kDuplicate, "a unique key value is taken");
  return GetInt(r.get(), 0, 0);
}

bool PgBackend::Update(const TableRef& t, int64_t rowid, const std::vector<Value>& row) {
  const KeyRef none{kNoKey, false, nullptr};
  const std::string& s = Statement(t, none, Kind::Update);
  params_.Clear();
  Bind(row, false);
  params_.Int(rowid);
  if (PQntuples(Execute(s, nullptr, true).get()) > 0) return true;
  // Nothing changed: the row is gone, or another row holds one of its unique values.
  std::vector<uint8_t> image(static_cast<size_t>(t.table->dataSize));
  if (Read(t, rowid, image.data())) throw StoreError(kDuplicate, "a unique key value is taken");
  return false;
}

bool PgBackend::Delete(const TableRef& t, int64_t rowid) {
  const KeyRef none{kNoKey, false, nullptr};
  const std::string& s = Statement(t, none, Kind::Delete);
  params_.Clear();
  params_.Int(rowid);
  Result r = Execute(s, nullptr, true);
  return std::strcmp(PQcmdTuples(r.get()), "0") != 0;
}

void PgBackend::Truncate(const TableRef& t) {
  const KeyRef none{kNoKey, false, nullptr};
  const std::string& s = Statement(t, none, Kind::Truncate);
  params_.Clear();
  Execute(s, nullptr, true);
}

int64_t PgBackend::Count(const TableRef& t) {
  const KeyRef none{kNoKey, false, nullptr};
  const std::string& s = Statement(t, none, Kind::Count);
  params_.Clear();
  Result r = Execute(s, nullptr, false);
  return PQntuples(r.get()) > 0 ? GetInt(r.get(), 0, 0) : 0;
}

void PgBackend::List(const TableRef& t, const KeyRef& key, ListOp op, const std::vector<Value>* a,
                     const std::vector<Value>* b, RecordBlock& out) {
  const Kind kind = stmt::ListKind(op);
  const KeyRef none{kNoKey, false, nullptr};
  const std::string& s = Statement(t, op == ListOp::All ? none : key, kind);
  params_.Clear();
  if (a) Bind(*a, true);
  if (b) Bind(*b, true);
  Result r = Execute(s, nullptr, false);
  const size_t recSize = static_cast<size_t>(t.table->dataSize);
  const int rows = PQntuples(r.get());
  out.Reserve(static_cast<size_t>(rows) * recSize);
  for (int i = 0; i < rows; ++i) DecodeRecord(*t.table, ResultRow(r.get(), i, 1), out.Grow(recSize));
}

// "SELECT <each member's row id and listed columns> FROM (<the first member's rows, numbered in
// the list's order>) "j0" LEFT JOIN LATERAL (<a later member's rows of its master's value, in
// insertion order>) "j1" ON true ... LIMIT <the bound's rows and one>": nested loops in member
// order, each member read from its index in the order the join answers, so nothing is sorted but
// the first member's list (when its field has no key) and the server stops at the bound.
std::string JoinedSql(const std::vector<JoinMember>& members, const stmt::JoinedColumns& read, const KeyRef& key,
                      ListOp op, size_t limit) {
  const auto alias = [](size_t m) { return "\"j" + std::to_string(m) + "\""; };
  const auto named = [](size_t i) { return "\"c" + std::to_string(i) + "\""; };
  const std::string row = Quote(kRowColumn);
  std::string outer = alias(0) + ".\"n\"", from;
  for (size_t m = 0; m < members.size(); ++m) {
    const TableDesc& td = *members[m].table.table;
    std::string inner = row + " AS \"r\"";
    for (size_t i = 0; i < read.read[m].size(); ++i)
      inner += "," + Quote(td.Column(read.read[m][i]).name) + " AS " + named(i);
    outer += "," + alias(m) + ".\"r\"";
    for (size_t i = 0; i < members[m].columns.size(); ++i) outer += "," + alias(m) + "." + named(i);
    const std::string table = TableName(*members[m].table.dbName, td);
    if (m == 0) {
      std::string lhs, rhs, order;
      for (size_t i = 0; i < key.columns->size(); ++i) {
        const FieldDesc& f = td.Column((*key.columns)[i]);
        const std::string expr = KeyExpr(f, Quote(f.name));
        lhs += (i ? "," : "") + expr;
        rhs += (i ? ",$" : "$") + std::to_string(i + 1);
        order += expr + ",";
      }
      const char* cmp = op == ListOp::Equal ? "=" : op == ListOp::AtLeast ? ">=" : "<=";
      // Equal keys list in insertion order; a range in the key's order first.
      from = "(SELECT pg_catalog.row_number() OVER (ORDER BY " + (op == ListOp::Equal ? std::string() : order) + row +
             ") AS \"n\"," + inner + " FROM " + table + " WHERE (" + lhs + ")" + cmp + "(" + rhs + ")) " + alias(0);
      continue;
    }
    const JoinMember& j = members[m];
    const FieldDesc& link = td.Column(j.linkColumn);
    const FieldDesc& master = members[static_cast<size_t>(j.master)].table.table->Column(j.masterColumn);
    // A key's index holds its key expression; equal values are equal texts either way, so a
    // field without a key compares the texts themselves (once per row of each master row).
    const std::string value = alias(static_cast<size_t>(j.master)) + "." + named(static_cast<size_t>(read.masterAt[m]));
    const std::string equal =
        link.IsKey() ? KeyExpr(link, Quote(link.name)) + "=" + KeyExpr(master, value) : Quote(link.name) + "=" + value;
    from += " LEFT JOIN LATERAL (SELECT " + inner + " FROM " + table + " WHERE " + equal + " ORDER BY " + row + ") " +
            alias(m) + " ON true";
  }
  return "SELECT " + outer + " FROM " + from + (limit == SIZE_MAX ? "" : " LIMIT " + std::to_string(limit + 1));
}

void PgBackend::ListJoined(const std::vector<JoinMember>& members, const KeyRef& key, ListOp op,
                           const std::vector<Value>& value, RecordBlock& out) {
  const size_t width = stmt::JoinedRowWidth(members);
  const size_t most = stmt::JoinedRowsWithin(settings_.joinedListBytes, width);
  const std::string k = stmt::JoinedKey(members, key.id, op);
  auto it = joined_.find(k);
  if (it == joined_.end())
    it = joined_
             .emplace(k, Joined{"q" + std::to_string(++next_),
                                JoinedSql(members, stmt::ReadColumns(members), key, op, most)})
             .first;
  params_.Clear();
  Bind(value, true);
  Result r = ExecuteCutOff(it->second.name, it->second.sql.c_str());
  const int rows = PQntuples(r.get());
  if (static_cast<size_t>(rows) > most) throw StoreError(kNoMemory, "the joined list is larger than its bound");
  out.Reserve(static_cast<size_t>(rows) * width);
  // The order the plan gave, checked: the list's place of the first member's row, then each
  // later member's row id (0 standing on none) must rise from row to row.
  std::vector<int64_t> last, place(members.size());
  for (int i = 0; i < rows; ++i) {
    place[0] = GetInt(r.get(), i, 0);
    uint8_t* at = out.Grow(width);
    int column = 1;
    for (size_t m = 0; m < members.size(); ++m) {
      const bool here = PQgetisnull(r.get(), i, column) == 0;
      if (m > 0) place[m] = here ? GetInt(r.get(), i, column) : 0;
      at = stmt::WriteJoinedMember(members[m], m == 0, here, ResultRow(r.get(), i, column + 1), 0, at);
      column += 1 + static_cast<int>(members[m].columns.size());
    }
    if (!last.empty() && !(last < place))
      throw StoreError(kServerError, "the server answered the joined rows out of order");
    last = place;
  }
}

uint32_t PgBackend::ServerTime() {
  params_.Clear();
  Result r = Run("SELECT pg_catalog.floor(pg_catalog.date_part('epoch', pg_catalog.clock_timestamp()))::bigint", false);
  return static_cast<uint32_t>(GetInt(r.get(), 0, 0));
}

std::optional<int64_t> PgBackend::NextCounter(const std::string& name, int64_t limit) {
  std::string utf8;
  AppendUtf8(utf8, name.data(), name.size());
  P().Text(utf8);
  params_.Int(limit);
  // The row stays locked until the transaction ends, so no other workplace draws the same value.
  Result r =
      Run("INSERT INTO \"qeldb$\".counter AS c (name, last) VALUES ($1, 1)"
          " ON CONFLICT (name) DO UPDATE SET last = c.last + 1 WHERE c.last < $2 RETURNING c.last",
          true);
  if (PQntuples(r.get()) == 0) return std::nullopt;
  return GetInt(r.get(), 0, 0);
}

int64_t PgBackend::InsertLob(const uint8_t* data, size_t size) {
  P().Bytes(data, size);
  Result r = Run("INSERT INTO \"qeldb$\".lob (data) VALUES ($1) RETURNING id", true);
  return GetInt(r.get(), 0, 0);
}

bool PgBackend::ReadLob(int64_t id, std::vector<uint8_t>& out) {
  P().Int(id);
  Result r = Run("SELECT data FROM \"qeldb$\".lob WHERE id = $1", false);
  if (PQntuples(r.get()) == 0) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(PQgetvalue(r.get(), 0, 0));
  out.assign(p, p + PQgetlength(r.get(), 0, 0));
  return true;
}

bool PgBackend::DeleteLob(int64_t id) {
  P().Int(id);
  Result r = Run("DELETE FROM \"qeldb$\".lob WHERE id = $1", true);
  return std::strcmp(PQcmdTuples(r.get()), "0") != 0;
}

int64_t PgBackend::InsertFileBlob(int32_t mode, int32_t kind, const uint8_t* data, size_t size) {
  P().Int(mode);
  params_.Int(kind);
  params_.Bytes(data, size);
  Result r = Run("INSERT INTO \"qeldb$\".fileblob (mode, kind, data) VALUES ($1, $2, $3) RETURNING address", true);
  return GetInt(r.get(), 0, 0);
}

bool PgBackend::ReplaceFileBlob(int64_t address, int32_t mode, int32_t kind, const uint8_t* data, size_t size) {
  P().Int(address);
  params_.Int(mode);
  params_.Int(kind);
  params_.Bytes(data, size);
  Result r = Run("UPDATE \"qeldb$\".fileblob SET data = $4 WHERE address = $1 AND mode = $2 AND kind = $3", true);
  return std::strcmp(PQcmdTuples(r.get()), "0") != 0;
}

bool PgBackend::ReadFileBlob(int64_t address, int32_t mode, int32_t kind, size_t maxSize, std::vector<uint8_t>& out) {
  P().Int(address);
  params_.Int(mode);
  params_.Int(kind);
  params_.Int(static_cast<int64_t>(std::min<size_t>(maxSize, INT32_MAX)));
  // Only the requested bytes leave the server.
  Result r =
      Run("SELECT pg_catalog.substring(data, 1, $4::integer) FROM \"qeldb$\".fileblob"
          " WHERE address = $1 AND mode = $2 AND kind = $3",
          false);
  if (PQntuples(r.get()) == 0) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(PQgetvalue(r.get(), 0, 0));
  out.assign(p, p + PQgetlength(r.get(), 0, 0));
  return true;
}

std::optional<std::string> PgBackend::PasswordHash(int64_t userId) {
  P().Int(userId);
  Result r = Run("SELECT hash FROM \"qeldb$\".password WHERE userid = $1", false);
  if (PQntuples(r.get()) == 0) return std::nullopt;
  return std::string(PQgetvalue(r.get(), 0, 0), static_cast<size_t>(PQgetlength(r.get(), 0, 0)));
}

void PgBackend::SetPasswordHash(int64_t userId, const std::string& hash) {
  P().Int(userId);
  params_.Text(hash);
  Run("INSERT INTO \"qeldb$\".password (userid, hash) VALUES ($1, $2)"
      " ON CONFLICT (userid) DO UPDATE SET hash = excluded.hash",
      true);
}

void PgBackend::MovePasswordHash(int64_t from, int64_t to) {
  // The hash of `to` is replaced by the one of `from`, as a move over an existing id.
  P().Int(to);
  Run("DELETE FROM \"qeldb$\".password WHERE userid = $1", true);
  P().Int(from);
  params_.Int(to);
  Run("UPDATE \"qeldb$\".password SET userid = $2 WHERE userid = $1", true);
}

void PgBackend::DropPasswordHash(int64_t userId) {
  P().Int(userId);
  Run("DELETE FROM \"qeldb$\".password WHERE userid = $1", true);
}

void PgBackend::DropAllPasswordHashes() {
  P();
  Run("DELETE FROM \"qeldb$\".password", true);
}

std::optional<CompanyData> PgBackend::ReadCompanyData() {
  P();
  Result r =
      Run("SELECT head::bigint, second::bigint, text1, text2, text3, text4, text5, text6, text7, text8, text9,"
          " text10, text11, text12, text13, text14, text15, text16 FROM \"qeldb$\".company WHERE id = 1",
          false);
  if (PQntuples(r.get()) == 0) return std::nullopt;
  CompanyData d;
  d.head = static_cast<int32_t>(GetInt(r.get(), 0, 0));
  d.second = static_cast<int32_t>(GetInt(r.get(), 0, 1));
  for (size_t i = 0; i < d.texts.size(); ++i) {
    const int c = static_cast<int>(i) + 2;
    d.texts[i] = Cp1250Of(PQgetvalue(r.get(), 0, c), static_cast<size_t>(PQgetlength(r.get(), 0, c)));
  }
  return d;
}

void PgBackend::WriteCompanyData(const CompanyData& data) {
  P().Int(data.head);
  params_.Int(data.second);
  for (const std::string& text : data.texts) {
    std::string utf8;
    AppendUtf8(utf8, text.data(), text.size());
    params_.Text(utf8);
  }
  Run("INSERT INTO \"qeldb$\".company (id, head, second, text1, text2, text3, text4, text5, text6, text7, text8,"
      " text9, text10, text11, text12, text13, text14, text15, text16) VALUES (1, $1, $2, $3, $4, $5, $6, $7, $8,"
      " $9, $10, $11, $12, $13, $14, $15, $16, $17, $18) ON CONFLICT (id) DO UPDATE SET head = excluded.head,"
      " second = excluded.second, text1 = excluded.text1, text2 = excluded.text2, text3 = excluded.text3,"
      " text4 = excluded.text4, text5 = excluded.text5, text6 = excluded.text6, text7 = excluded.text7,"
      " text8 = excluded.text8, text9 = excluded.text9, text10 = excluded.text10, text11 = excluded.text11,"
      " text12 = excluded.text12, text13 = excluded.text13, text14 = excluded.text14, text15 = excluded.text15,"
      " text16 = excluded.text16",
      true);
}

PgLocks::PgLocks(PgBackend& backend, const std::string& user, const std::string& workplace) : b_(backend) {
  AppendUtf8(user_, user.data(), user.size());
  AppendUtf8(workplace_, workplace.data(), workplace.size());
  Register();
}

void PgLocks::Register() {
  // Rows of sessions whose server process is gone (a workplace killed, its connection cut) name
  // nobody any more.
  b_.P();
  b_.Run(
      "DELETE FROM \"qeldb$\".session s WHERE NOT EXISTS"
      " (SELECT 1 FROM pg_catalog.pg_stat_activity a WHERE a.pid = s.pid)",
      true);
  Params& p = b_.P();
  p.Text(user_);
  p.Text(workplace_);
  // The server process's id names this session; a row left by a process of the same id before
  // is taken over.
  b_.Run(
      "INSERT INTO \"qeldb$\".session (pid, username, workplace) VALUES (pg_catalog.pg_backend_pid(), $1, $2)"
      " ON CONFLICT (pid) DO UPDATE SET username = excluded.username, workplace = excluded.workplace",
      true);
}

std::vector<LockPlace> PgLocks::Reattach() {
  Register();
  // The server dropped the old session's locks with it; another workplace may have taken one.
  std::vector<LockPlace> lost;
  for (auto it = held_.begin(); it != held_.end();) {
    b_.P().Int(*it);
    Result r = b_.Run("SELECT pg_catalog.pg_try_advisory_lock($1)", false);
    if (PQgetvalue(r.get(), 0, 0)[0] != 0) {
      ++it;
      continue;
    }
    lost.push_back(PlaceOf(*it));
    it = held_.erase(it);
  }
  return lost;
}

LockPlace PgLocks::PlaceOf(int64_t key) {
  const auto k = static_cast<uint64_t>(key);
  return LockPlace{static_cast<int32_t>(k >> 48), static_cast<int32_t>((k >> 32) & 0xFFFF),
                   static_cast<int32_t>(static_cast<uint32_t>(k))};
}

PgLocks::~PgLocks() {
  try {
    // The connection ends with a rollback anyway; the session's row goes outside it and outside
    // a read snapshot, which allows no writes.
    b_.Rollback();
    b_.EndRead();
    b_.P();
    b_.Run("SELECT pg_catalog.pg_advisory_unlock_all()", false);
    b_.P();
    b_.Run("DELETE FROM \"qeldb$\".session WHERE pid = pg_catalog.pg_backend_pid()", true);
  } catch (...) {
    // The server drops the session's locks with the connection anyway.
  }
}

int64_t PgLocks::KeyOf(int32_t db, int32_t table, int32_t number) {
  // Database and table numbers fit 16 bits each in every station; the lock number takes 32.
  if (db < 0 || db > 0xFFFF || table < 0 || table > 0xFFFF) throw StoreError(kServerError, "lock key out of range");
  const uint64_t key =
      static_cast<uint64_t>(db) << 48 | static_cast<uint64_t>(table) << 32 | static_cast<uint32_t>(number);
  return static_cast<int64_t>(key);
}

int32_t PgLocks::Lock(int32_t db, int32_t table, int32_t number) {
  const int64_t key = KeyOf(db, table, number);
  if (held_.count(key) != 0) return kOk;
  // The server drops the locks of a workplace that died once it has read the end of its
  // connection, a moment after the process ended: a refusal is asked again for that long.
  for (int attempt = 0;; ++attempt) {
    b_.P().Int(key);
    Result r = b_.Run("SELECT pg_catalog.pg_try_advisory_lock($1)", false);
    if (PQgetvalue(r.get(), 0, 0)[0] != 0) break;
    if (attempt == kRetries) return kDuplicate;
    ::usleep(kRetryPauseUs);
  }
  held_.insert(key);
  return kOk;
}

int32_t PgLocks::Unlock(int32_t db, int32_t table, int32_t number) {
  const int64_t key = KeyOf(db, table, number);
  if (held_.count(key) == 0) return kNotFound;
  b_.P().Int(key);
  b_.Run("SELECT pg_catalog.pg_advisory_unlock($1)", false);
  held_.erase(key);
  return kOk;
}

std::optional<std::string> PgLocks::Holder(int32_t db, int32_t table, int32_t number) {
  const auto key = static_cast<uint64_t>(KeyOf(db, table, number));
  Params& p = b_.P();
  p.Untyped(std::to_string(key >> 32));
  p.Untyped(std::to_string(key & 0xFFFFFFFFu));
  // A lock of a session that ended is gone from pg_locks, so only living holders show.
  Result r = b_.Run(
      "SELECT coalesce(s.username, '') FROM pg_catalog.pg_locks l"
      " LEFT JOIN \"qeldb$\".session s ON s.pid = l.pid"
      " WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 1"
      " AND l.classid = $1::pg_catalog.oid AND l.objid = $2::pg_catalog.oid"
      " AND l.database = (SELECT oid FROM pg_catalog.pg_database"
      " WHERE datname = pg_catalog.current_database())",
      false);
  if (PQntuples(r.get()) == 0) return std::nullopt;
  return Cp1250Of(PQgetvalue(r.get(), 0, 0), static_cast<size_t>(PQgetlength(r.get(), 0, 0)));
}

}  // namespace
}  // namespace pg

std::unique_ptr<Backend> OpenPgBackend(const StoreSettings& settings) {
  return std::make_unique<pg::PgBackend>(settings);
}

}  // namespace qeldb
