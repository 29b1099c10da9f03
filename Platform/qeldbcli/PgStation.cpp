// Creation of a station in an existing PostgreSQL database: the schema is written in one
// transaction (the server's DDL is transactional, so a failure leaves nothing), then the first
// user through the store. Text keys are indexed by their Windows-1250 key expression, every key
// with the row id behind it unless it is unique.
#include <libpq-fe.h>

#include "Backend.h"
#include "PgBackend_p.h"
#include "ResultCodes.h"
#include "StationFile.h"

namespace qeldb {

namespace {

using namespace pg;

// Builds a station out of SQL text and checks everything it can before the server is touched.
// CreateServerStation vets names and dictionaries, then writes the private schema, the registry
// rows and TableSql's text under one Transaction, whose destructor rolls back on an early return
// or an exception. The first user follows over a second connection and so needs the commit behind
// it; if that step fails, DropServerStation removes the committed schemas again. Both public
// functions answer an empty string for success and the reason otherwise.
std::string TableSql(const std::string& dbName, const TableDesc& t) {
  const std::string table = TableName(dbName, t);
  std::string sql = "CREATE TABLE " + table + " (" + Quote(kRowColumn) + " bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY";
  for (size_t c = 0; c < t.dataFields.size(); ++c) {
    const FieldDesc& f = t.Column(static_cast<int>(c));
    sql += ", " + Quote(f.name) + " " + ColumnType(f);
  }
  sql += ");\n";
  // `k` counts every field, not only the keys, and IndexName falls back on it when the joined name
  // is too long, so two shortened names in one table still differ.
  for (size_t k = 0; k < t.fields.size(); ++k) {
    const FieldDesc& f = t.fields[k];
    if (!f.IsKey()) continue;
    std::string cols;
    for (size_t m = 0; m < f.members.size(); ++m) {
      const FieldDesc& col = t.Column(f.members[m]);
      cols += (m ? ", " : "") + KeyExpr(col, Quote(col.name));
    }
    // Equal values of a duplicate key step in insertion order: the row id is the last column.
    if (!f.IsUnique()) cols += ", " + Quote(kRowColumn);
    sql += std::string("CREATE ") + (f.IsUnique() ? "UNIQUE " : "") + "INDEX " +
           Quote(IndexName(t, f, static_cast<int>(k))) + " ON " + table + " (" + cols + ");\n";
  }
  return sql;
}

// PostgreSQL cuts an over-long identifier short instead of refusing it, so two names that differ
// only near the end could collide. The limit is counted in bytes.
bool TooLong(const std::string& name) { return name.size() > kMaxIdentifier; }

// Holds one transaction for the life of a scope. Declare it after the connection it uses, so that
// it is destroyed while the connection is still open.
class Transaction {
public:
  explicit Transaction(PGconn* c) : c_(c) { Exec(c_, "BEGIN", true); }
  ~Transaction() {
    // Plain PQexec, because Exec can throw and a destructor must not. A failed COMMIT leaves
    // `done_` false, so it ends here too.
    if (!done_) Result(PQexec(c_, "ROLLBACK"));
  }
  void Commit() {
    Exec(c_, "COMMIT", true);
    done_ = true;
  }

private:
  PGconn* c_;
  bool done_ = false;
};

}  // namespace

std::string CreateServerStation(const std::string& address, const std::vector<DatabaseSource>& databases,
                                const FirstUser* firstUser) {
  std::vector<std::optional<Dictionary>> dicts;
  for (const DatabaseSource& src : databases) {
    if (!IsPlainName(src.name) || TooLong(src.name)) return "bad database name '" + src.name + "'";
    // Number and name are both unique columns of the registry table; the check here gives a
    // readable reason before anything is sent.
    for (const DatabaseSource& other : databases)
      if (&other != &src && (other.name == src.name || other.number == src.number))
        return "database " + src.name + " is listed twice";
    // An external database gets an empty entry, so that `dicts[d]` below still belongs to
    // `databases[d]`. It is neither registered nor created.
    if (src.external) {
      dicts.emplace_back();
      continue;
    }
    std::string why;
    dicts.push_back(Dictionary::Parse(src.dictionary.data(), src.dictionary.size(), &why));
    if (!dicts.back()) return "dictionary of " + src.name + ": " + why;
    for (const TableDesc& t : dicts.back()->Tables()) {
      if (TooLong(t.name)) return "table name " + t.name + " is too long for the server";
      for (const FieldDesc& f : t.fields)
        if (TooLong(f.name)) return "field name " + f.name + " is too long for the server";
    }
  }

  try {
    Conn conn = Connect(address, 30000);
    {
      Transaction tx(conn.get());
      // The temporary vector lives until the end of the full expression, which is long enough for
      // the call.
      Result r(PQexecParams(conn.get(), "SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = $1", 1, nullptr,
                            std::vector<const char*>{kPrivateSchema}.data(), nullptr, nullptr, 0));
      if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) Throw(conn.get(), r.get(), false);
      if (PQntuples(r.get()) != 0) return "the database holds a station already";
      Exec(conn.get(), PrivateSchemaSql(), true);
      for (size_t d = 0; d < databases.size(); ++d) {
        const DatabaseSource& src = databases[d];
        if (src.external) continue;
        // The order of the values must follow the columns of the `database` table: number, name,
        // the four version parts as $3 to $6, then the dictionary.
        Params p;
        p.Int(src.number);
        p.Text(src.name);
        for (int k = 0; k < 4; ++k) p.Int(src.version[k]);
        p.Bytes(src.dictionary.data(), src.dictionary.size());
        std::vector<const char*> values;
        const int* lengths = nullptr;
        const int* formats = nullptr;
        // The arrays point into `p`, which must stay alive and unchanged until the statement has
        // run.
        p.Arrays(values, lengths, formats);
        const std::string insert = "INSERT INTO " + Private("database") + " VALUES ($1, $2, $3, $4, $5, $6, $7)";
        Result ins(PQexecParams(conn.get(), insert.c_str(), static_cast<int>(p.Size()), p.Types().data(),
                                values.data(), lengths, formats, 0));
        if (!ins || PQresultStatus(ins.get()) != PGRES_COMMAND_OK) Throw(conn.get(), ins.get(), true);
        std::string sql = "CREATE SCHEMA " + Quote(src.name) + ";\n";
        for (const TableDesc& t : dicts[d]->Tables()) sql += TableSql(src.name, t);
        Exec(conn.get(), sql, true);
      }
      tx.Commit();
    }
  } catch (const StoreError& e) {
    return e.what();
  }
  if (firstUser == nullptr) return {};
  std::string failure;
  try {
    StoreSettings settings;
    settings.path = address;
    failure = WriteFirstUser(*OpenPgBackend(settings), databases, *firstUser);
  } catch (const StoreError& e) {
    failure = e.what();
  }
  // The schemas are committed by now, so no rollback can remove them. The caller gets the first
  // failure, not the outcome of the drop.
  if (!failure.empty()) DropServerStation(address);
  return failure;
}

std::string DropServerStation(const std::string& address) {
  try {
    Conn conn = Connect(address, 30000);
    Transaction tx(conn.get());
    Result r(PQexec(conn.get(), ("SELECT name FROM " + Private("database")).c_str()));
    if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) Throw(conn.get(), r.get(), false);
    std::string sql;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
      const std::string name = PQgetvalue(r.get(), i, 0);
      // A name that is not plain is passed over and its schema stays; creation accepts plain names
      // only.
      if (IsPlainName(name)) sql += "DROP SCHEMA IF EXISTS " + Quote(name) + " CASCADE;\n";
    }
    // The registry goes in the same transaction as the schemas it lists, so a failure keeps both.
    sql += "DROP SCHEMA " + Quote(kPrivateSchema) + " CASCADE;\n";
    Exec(conn.get(), sql, true);
    tx.Commit();
    return {};
  } catch (const StoreError& e) {
    return e.what();
  }
}

}  // namespace qeldb
