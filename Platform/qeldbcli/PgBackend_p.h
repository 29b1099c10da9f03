// What the PostgreSQL backend shares with the creation of stations on a server: the names of
// schemas, tables and columns made from the dictionary, the key expressions their indexes and
// statements order by, the connection with its settings, and the meaning of SQLSTATE codes.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Dictionary.h"

namespace qeldb::pg {

// The schema of the store's own tables; a '$' keeps it apart from every station database name.
inline constexpr const char* kPrivateSchema = "qeldb$";
inline constexpr const char* kRowColumn = "$REC";
inline constexpr const char* kFormat = "pg1";
// Type numbers of the parameters the statements bind (pg_type.oid).
inline constexpr unsigned kInt8 = 20, kText = 25, kFloat8 = 701, kBytea = 17;
// The longest identifier the server keeps whole.
inline constexpr size_t kMaxIdentifier = 63;

// The store's own tables, in the private schema: catalogue, named counters, large objects, file
// blobs, password hashes, the company-data record and the user of each session (named by its
// server process), which the record locks show as their holder.
std::string PrivateSchemaSql();

using qeldb::Quote;
// "<schema>"."<table>": each station database is a schema of the one server database.
std::string TableName(const std::string& dbName, const TableDesc& table);
std::string Private(const char* table);
std::string ColumnType(const FieldDesc& field);
// The value a key orders by: a text column as its Windows-1250 bytes (each byte the character
// of that number, compared bytewise), anything else as it stands. `operand` is a column or a
// parameter of the field's type.
std::string KeyExpr(const FieldDesc& field, const std::string& operand);
// The key form of a UTF-8 text, bound where KeyExpr of a text column is compared.
std::string KeyText(const std::string& utf8);
// Index names stay within the identifier limit; a long one is numbered instead.
std::string IndexName(const TableDesc& table, const FieldDesc& key, int position);

// Throws StoreError with the code that fits a failed result (nullptr: the connection failed).
[[noreturn]] void Throw(PGconn* conn, const PGresult* result, bool writing);

struct ResultFree {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

struct ConnFree {
  void operator()(PGconn* c) const { PQfinish(c); }
};
using Conn = std::unique_ptr<PGconn, ConnFree>;

// Connects to `address` (a libpq URI or "service=NAME") with UTF-8 texts, an empty search path
// and the lock time-out, giving a server that does not answer `connectWaitSeconds`. An address
// that carries a password is refused: secrets come from libpq's password or service file or the
// environment. Throws StoreError 10015 with the server library's reason.
Conn Connect(const std::string& address, int lockTimeoutMs, int connectWaitSeconds);

// Runs SQL without parameters (several statements allowed); throws on failure.
void Exec(PGconn* conn, const std::string& sql, bool writing);

// Parameters of one statement: text or binary values with their types.
class Params {
public:
  void Text(const std::string& v) { Add(v, kText, 0); }
  void Bytes(const uint8_t* data, size_t size) {
    Add(std::string(reinterpret_cast<const char*>(data), size), kBytea, 1);
  }
  void Int(int64_t v);
  void Real(double v);
  // A value of any type in its text form, typed by the statement.
  void Untyped(const std::string& v) { Add(v, 0, 0); }
  void Clear() { values_.clear(), types_.clear(), formats_.clear(), lengths_.clear(); }
  size_t Size() const { return values_.size(); }
  const std::vector<unsigned>& Types() const { return types_; }
  // Pointers into the values; valid until the next change.
  void Arrays(std::vector<const char*>& values, const int*& lengths, const int*& formats) const;

private:
  void Add(std::string v, unsigned type, int format);
  std::vector<std::string> values_;
  std::vector<unsigned> types_;
  std::vector<int> formats_, lengths_;
};

// Binary results: big-endian numbers.
int64_t GetInt(const PGresult* r, int row, int column);
double GetReal(const PGresult* r, int row, int column);

}  // namespace qeldb::pg
