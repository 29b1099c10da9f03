// Names, key expressions, the connection and the error codes of the PostgreSQL backend, shared by
// the backend and by the creation of stations on a server.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "Backend.h"
#include "PgBackend_p.h"
#include "ResultCodes.h"
#include "TextCodec.h"
#include "Win/Registry.h"

namespace qeldb::pg {

namespace {

// translate() arguments that turn a UTF-8 text into one character per Windows-1250 byte: each
// character of the code page outside ASCII becomes the character numbered by its byte. The code
// page's own Latin-1 characters already sit at their byte, so only the others are listed.
struct KeyMap {
  std::string from, to;
  KeyMap() {
    for (int b = 0x80; b < 0x100; ++b) {
      const char byte = static_cast<char>(b);
      std::string u;
      AppendUtf8(u, &byte, 1);
      std::string latin;
      latin += static_cast<char>(0xC0 | (b >> 6));
      latin += static_cast<char>(0x80 | (b & 0x3F));
      if (u == latin) continue;
      from += u;
      to += latin;
    }
  }
};

const KeyMap& Map() {
  static const KeyMap map;
  return map;
}

bool HasState(const PGresult* r, const char* state) {
  const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  return s && std::strcmp(s, state) == 0;
}

bool StateClass(const PGresult* r, const char* cls) {
  const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  return s && std::strncmp(s, cls, 2) == 0;
}

// A failed result that means the connection is gone: libpq's own failure (every error of the
// server carries a SQLSTATE), a connection exception, or the server shutting the session down.
bool LostBy(const PGresult* r) {
  if (PQresultErrorField(r, PG_DIAG_SQLSTATE) == nullptr) return true;
  return StateClass(r, "08") || HasState(r, "57P01") || HasState(r, "57P02") || HasState(r, "57P03");
}

}  // namespace

std::string PrivateSchemaSql() {
  const std::string s = Quote(kPrivateSchema) + ".";
  return "CREATE SCHEMA " + Quote(kPrivateSchema) +
         ";\n"
         "CREATE TABLE " +
         s +
         "meta (key text PRIMARY KEY, value text NOT NULL);\n"
         "CREATE TABLE " +
         s +
         "database (number integer PRIMARY KEY, name text NOT NULL UNIQUE,"
         " vermajor integer NOT NULL, verminor integer NOT NULL, versub integer NOT NULL,"
         " verbuild integer NOT NULL, dictionary bytea NOT NULL);\n"
         "CREATE TABLE " +
         s +
         "counter (name text PRIMARY KEY, last bigint NOT NULL);\n"
         "CREATE TABLE " +
         s +
         "lob (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, data bytea NOT NULL);\n"
         "CREATE TABLE " +
         s +
         "fileblob (address bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
         " mode integer NOT NULL, kind integer NOT NULL, data bytea NOT NULL);\n"
         "CREATE TABLE " +
         s +
         "password (userid bigint PRIMARY KEY, hash text NOT NULL);\n"
         "CREATE TABLE " +
         s +
         "company (id integer PRIMARY KEY CHECK (id = 1), head integer NOT NULL DEFAULT 0,"
         " second integer NOT NULL DEFAULT 0, text1 text NOT NULL DEFAULT '', text2 text NOT NULL DEFAULT '',"
         " text3 text NOT NULL DEFAULT '', text4 text NOT NULL DEFAULT '', text5 text NOT NULL DEFAULT '',"
         " text6 text NOT NULL DEFAULT '', text7 text NOT NULL DEFAULT '', text8 text NOT NULL DEFAULT '',"
         " text9 text NOT NULL DEFAULT '', text10 text NOT NULL DEFAULT '', text11 text NOT NULL DEFAULT '',"
         " text12 text NOT NULL DEFAULT '', text13 text NOT NULL DEFAULT '', text14 text NOT NULL DEFAULT '',"
         " text15 text NOT NULL DEFAULT '', text16 text NOT NULL DEFAULT '');\n"
         "CREATE TABLE " +
         s +
         "session (pid integer PRIMARY KEY, username text NOT NULL, workplace text NOT NULL);\n"
         "INSERT INTO " +
         s + "meta VALUES ('format', '" + kFormat + "');\n";
}

std::string TableName(const std::string& dbName, const TableDesc& table) {
  return Quote(dbName) + "." + Quote(table.name);
}

std::string Private(const char* table) { return Quote(kPrivateSchema) + "." + table; }

std::string ColumnType(const FieldDesc& f) {
  if (f.type == 'c') return f.isUnsigned ? "bytea NOT NULL DEFAULT ''" : "text NOT NULL DEFAULT ''";
  if (f.type == 'f' || f.type == 'F') return "double precision NOT NULL DEFAULT 0";
  return "bigint NOT NULL DEFAULT 0";
}

std::string KeyExpr(const FieldDesc& f, const std::string& operand) {
  if (f.type != 'c' || f.isUnsigned) return operand;
  return "(pg_catalog.translate(" + operand + ", '" + Map().from + "', '" + Map().to + "') COLLATE pg_catalog.\"C\")";
}

std::string KeyText(const std::string& utf8) {
  std::string cp(utf8.size(), '\0');
  cp.resize(ToCp1250(utf8.data(), utf8.size(), cp.data(), cp.size()));
  std::string out;
  out.reserve(cp.size() * 2);
  for (const char ch : cp) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

std::string IndexName(const TableDesc& table, const FieldDesc& key, int position) {
  const std::string name = table.name + "$" + key.name;
  if (name.size() <= kMaxIdentifier) return name;
  return table.name.substr(0, 40) + "$" + std::to_string(position);
}

void Throw(PGconn* conn, const PGresult* r, bool writing) {
  std::string text = r ? PQresultErrorMessage(r) : "";
  if (text.empty() && conn) text = PQerrorMessage(conn);
  // The server went away (stopped, restarted, the network cut): the connection is lost, which
  // the caller answers as such and makes anew at its next call. libpq may notice only after the
  // call: a failure of its own (no SQLSTATE), or the server's word that it ends the session.
  if (conn && (PQstatus(conn) != CONNECTION_OK || (r != nullptr && LostBy(r)))) throw StoreError(kBadConnection, text);
  if (r == nullptr) throw StoreError(kServerError, text);
  if (HasState(r, "23505")) throw StoreError(kDuplicate, text);
  // Waiting for another workplace past the time-out, or two of them waiting for each other.
  if (HasState(r, "55P03") || HasState(r, "40P01") || HasState(r, "40001") || HasState(r, "57014"))
    throw StoreError(kTimeout, text);
  if (HasState(r, "53200")) throw StoreError(kNoMemory, text);
  if (StateClass(r, "53") || StateClass(r, "58")) throw StoreError(writing ? kFileWriteError : kFileReadError, text);
  if (HasState(r, "XX001") || HasState(r, "XX002")) throw StoreError(kDatabaseDamaged, text);
  if (HasState(r, "42P01") || HasState(r, "42703") || HasState(r, "3F000")) throw StoreError(kStructureDamaged, text);
  throw StoreError(kServerError, text);
}

Conn Connect(const std::string& address, int lockTimeoutMs, int connectWaitSeconds) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(address.c_str(), &error);
  if (options == nullptr) {
    PQfreemem(error);
    throw StoreError(kBadConnection, "the server address cannot be read");
  }
  PQconninfoFree(options);
  // A password in the station's settings would stand there in the clear.
  if (AddressCarriesPassword(address)) throw StoreError(kBadConnection, "the server address holds a password");

  // A server that does not answer is given up after the connect wait, unless the address says
  // otherwise; the lock time-out is the wait for another workplace, not for the server.
  const std::string wait = std::to_string(std::max(1, connectWaitSeconds));
  const char* keys[] = {"connect_timeout", "dbname", "client_encoding", "application_name", nullptr};
  const char* values[] = {wait.c_str(), address.c_str(), "UTF8", "qeldbcli", nullptr};
  Conn conn(PQconnectdbParams(keys, values, 1));
  if (!conn || PQstatus(conn.get()) != CONNECTION_OK)
    throw StoreError(kBadConnection, conn ? PQerrorMessage(conn.get()) : "out of memory");
  // Every name the statements use is qualified; nothing may come from a schema another role made.
  Exec(conn.get(),
       "SELECT pg_catalog.set_config('search_path', '', false);"
       "SET standard_conforming_strings = on; SET lock_timeout = " +
           std::to_string(lockTimeoutMs) +
           ";"
           "SET idle_in_transaction_session_timeout = 0",
       false);
  return conn;
}

void Exec(PGconn* conn, const std::string& sql, bool writing) {
  Result r(PQexec(conn, sql.c_str()));
  const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) Throw(conn, r.get(), writing);
}

void Params::Add(std::string v, unsigned type, int format) {
  lengths_.push_back(static_cast<int>(v.size()));
  values_.push_back(std::move(v));
  types_.push_back(type);
  formats_.push_back(format);
}

void Params::Int(int64_t v) {
  const auto u = static_cast<uint64_t>(v);
  std::string b(8, '\0');
  for (int i = 0; i < 8; ++i) b[static_cast<size_t>(i)] = static_cast<char>(u >> (56 - 8 * i));
  Add(std::move(b), kInt8, 1);
}

void Params::Real(double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  std::string b(8, '\0');
  for (int i = 0; i < 8; ++i) b[static_cast<size_t>(i)] = static_cast<char>(u >> (56 - 8 * i));
  Add(std::move(b), kFloat8, 1);
}

void Params::Arrays(std::vector<const char*>& values, const int*& lengths, const int*& formats) const {
  values.resize(values_.size());
  for (size_t i = 0; i < values_.size(); ++i) values[i] = values_[i].data();
  lengths = lengths_.data();
  formats = formats_.data();
}

int64_t GetInt(const PGresult* r, int row, int column) {
  const auto* p = reinterpret_cast<const unsigned char*>(PQgetvalue(r, row, column));
  const int n = PQgetlength(r, row, column);
  uint64_t u = 0;
  for (int i = 0; i < n; ++i) u = u << 8 | p[i];
  // A shorter integer is sign-extended from its own width.
  if (n > 0 && n < 8 && (p[0] & 0x80)) u |= ~uint64_t{0} << (8 * n);
  return static_cast<int64_t>(u);
}

double GetReal(const PGresult* r, int row, int column) {
  const auto* p = reinterpret_cast<const unsigned char*>(PQgetvalue(r, row, column));
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u = u << 8 | p[i];
  double v;
  std::memcpy(&v, &u, 8);
  return v;
}

}  // namespace qeldb::pg

namespace qeldb {

int ConnectWaitSeconds() {
  constexpr int kDefault = 5, kMost = 3600;
  const std::optional<std::string> text = win::InstallationSetting("STAVELO_CONNECT_TIMEOUT", "ConnectTimeout");
  if (!text) return kDefault;
  int seconds = 0;
  const char* end = text->data() + text->size();
  const auto [last, ec] = std::from_chars(text->data(), end, seconds);
  return ec == std::errc() && last == end && seconds >= 1 && seconds <= kMost ? seconds : kDefault;
}

bool AddressCarriesPassword(const std::string& server) {
  // libpq's own reading of the address, URI and keyword forms alike.
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(server.c_str(), &error);
  if (error != nullptr) PQfreemem(error);
  if (options == nullptr) return false;
  bool found = false;
  for (const PQconninfoOption* o = options; o->keyword != nullptr; ++o)
    if (std::strcmp(o->keyword, "password") == 0 && o->val != nullptr && *o->val != '\0') found = true;
  PQconninfoFree(options);
  return found;
}

}  // namespace qeldb
