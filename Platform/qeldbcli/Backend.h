// The seam between the navigational rules of a connection and the SQL that keeps the rows.
// Everything a connection asks of its store goes through here, so a server backend can stand
// beside the SQLite one. Failures are thrown as StoreError with the result code to answer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Dictionary.h"
#include "RecordBlock.h"
#include "RecordCodec.h"

namespace qeldb {

// One database of the station file, as its catalogue lists it.
struct CatalogueEntry {
  int32_t number = -1;
  std::string name;
  int32_t version[4] = {0, 0, 0, 0};
  std::vector<uint8_t> dictionary;
};

struct TableRef {
  int32_t db;
  const std::string* dbName;
  const TableDesc* table;
};

// An order of rows: the key's columns, then insertion order. No columns: insertion order only.
struct KeyRef {
  int32_t id;  // the key's field number, kNoKey for insertion order
  bool unique;
  const std::vector<int>* columns;  // column positions
};

enum class Direction { Forward, Backward };

enum class ListOp { All, Equal, AtLeast, AtMost, Between };

// One table of a joined list, resolved against its dictionary: the first is the listed table;
// a later one hangs under an earlier `master`, its rows those whose `linkColumn` equals the master
// row's `masterColumn`. `columns` are the data columns each answered row carries of it.
struct JoinMember {
  TableRef table;
  int master = -1;
  int linkColumn = -1;
  int masterColumn = -1;
  std::vector<int> columns;
};

// The company-data record the library hands out as a block; texts in Windows-1250.
struct CompanyData {
  int32_t head = 0;
  int32_t second = 0;
  std::array<std::string, 16> texts;
};

// Counters of GetNextId stop before this value is passed.
inline constexpr int64_t kCounterLimit = 999999999;

// Where and how to reach the store: the file (or the server's address), how long to wait for
// another writer, and how long to wait for a server to answer a new connection.
struct StoreSettings {
  std::string path;
  int busyTimeoutMs = 30000;
  int connectWaitSeconds = 5;
  // The most bytes a joined list answers (JoinedListBytes), and how long a server works on its
  // statement before it cuts it off.
  size_t joinedListBytes = size_t{128} << 20;
  int joinedStatementMs = 60000;
};

// A record lock by its place.
struct LockPlace {
  int32_t db, table, number;
};

// Record locks of one connection, shared by every workplace of the station and apart from its
// transactions: a lock outlives the end (or rollback) of a transaction and goes with the
// connection, also when its process dies.
class RecordLocks {
public:
  virtual ~RecordLocks() = default;
  // kOk when this connection holds the lock now (also when it held it already); kDuplicate when
  // another living connection holds it.
  virtual int32_t Lock(int32_t db, int32_t table, int32_t number) = 0;
  // kOk, or kNotFound when this connection does not hold the lock.
  virtual int32_t Unlock(int32_t db, int32_t table, int32_t number) = 0;
  // The user name (Windows-1250) of the living holder; nullopt when nobody holds the lock.
  virtual std::optional<std::string> Holder(int32_t db, int32_t table, int32_t number) = 0;
  // After the store's connection was made anew: the connection's own entry and its locks are
  // taken again; answers the locks another workplace took in between, which are held no more.
  virtual std::vector<LockPlace> Reattach() { return {}; }
};

class Backend {
public:
  virtual ~Backend() = default;

  virtual std::vector<CatalogueEntry> ReadCatalogue() = 0;

  // Whether the connection to the store is gone (a server that stopped or restarted); only a
  // server store loses one. With `look` (between calls) the connection is looked at first, so
  // that a server which went away since the last call is noticed before the next one.
  virtual bool Lost(bool look) {
    (void)look;
    return false;
  }
  // A new connection in place of a lost one; the old one's statements, snapshot and transaction
  // are gone with it. Throws StoreError: 10015 with the server library's reason when none can be
  // made, 10070 when the store holds no station now or is not the database first connected to
  // (one restored or made anew under its name, or another server's); the lost connection then
  // stays, so nothing is written into that database.
  virtual void Reconnect() {}

  // What became of a write transaction whose commit the lost connection cut.
  enum class CutCommit { Saved, NotSaved, Unknown };
  // Before the commit of a write transaction: what a cut commit is asked by later is taken.
  // Throws 10015, committing nothing, when the connection is found gone already.
  virtual void PrepareCommit() {}
  // After the prepared commit threw 10015: whether the transaction committed, asked of the server
  // on a new connection (Reconnect, tried again within the connect wait so that a server that
  // restarts is waited for); Unknown where it could not be asked or could not tell. `why` says
  // what was found. Throws 10070 as Reconnect does. The caller checks a new connection as after
  // Reconnect.
  virtual CutCommit SettleCutCommit(std::string& why) {
    why = "the store lost no connection";
    return CutCommit::NotSaved;
  }
  // Refuses (10070) a database whose tables or columns differ from its dictionary.
  virtual void CheckTables(const std::string& dbName, const Dictionary& dict) = 0;

  // A write transaction; nested use is the caller's business.
  virtual bool InTransaction() const = 0;
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;

  // A read transaction: every read until EndRead sees the snapshot of its first read, and no
  // writer of another connection waits for it. Only outside a write transaction; the caller
  // ends it before it begins to write. EndRead after the store dropped it does nothing.
  virtual void BeginRead() = 0;
  virtual void EndRead() = 0;

  // Reads fill `rowid` and a whole record image; false when there is no such row.
  virtual bool Edge(const TableRef& t, const KeyRef& key, Direction dir, int64_t* rowid, uint8_t* record) = 0;
  // The row after (before) the place given by a key value and a row id.
  virtual bool Step(const TableRef& t, const KeyRef& key, Direction dir, const std::vector<Value>& from,
                    int64_t fromRowid, int64_t* rowid, uint8_t* record) = 0;
  // The first (last) row whose key value equals `value`, optionally only after (before) a row id.
  virtual bool FindEqual(const TableRef& t, const KeyRef& key, Direction dir, const std::vector<Value>& value,
                         const int64_t* beyondRowid, int64_t* rowid, uint8_t* record) = 0;
  virtual bool Read(const TableRef& t, int64_t rowid, uint8_t* record) = 0;
  virtual bool RowHasValue(const TableRef& t, const KeyRef& key, int64_t rowid, const std::vector<Value>& value) = 0;

  virtual int64_t Insert(const TableRef& t, const std::vector<Value>& row) = 0;
  virtual bool Update(const TableRef& t, int64_t rowid, const std::vector<Value>& row) = 0;
  virtual bool Delete(const TableRef& t, int64_t rowid) = 0;
  virtual void Truncate(const TableRef& t) = 0;
  virtual int64_t Count(const TableRef& t) = 0;

  // Appends the matching records, in the key's order then insertion order, to `out`, each
  // written once into the block the caller receives.
  virtual void List(const TableRef& t, const KeyRef& key, ListOp op, const std::vector<Value>* a,
                    const std::vector<Value>* b, RecordBlock& out) = 0;

  // The records whose key value is one of `values` (distinct, in the key's order), appended as
  // one List of each value in turn would append them.
  virtual void ListAnyOf(const TableRef& t, const KeyRef& key, const std::vector<std::vector<Value>>& values,
                         RecordBlock& out) {
    for (const std::vector<Value>& v : values) List(t, key, ListOp::Equal, &v, nullptr, out);
  }

  // Appends the rows of a list of the first member's table (Equal, AtLeast or AtMost on `key`
  // from `value`), each joined to every combination of the later members' linked rows, as
  // FindJoined lays them out (JoinedRowWidth bytes each), in the list's order and then each later
  // member's insertion order. Rows beyond the settings' joinedListBytes are not read: StoreError
  // 10016 once the answer would pass them.
  virtual void ListJoined(const std::vector<JoinMember>& members, const KeyRef& key, ListOp op,
                          const std::vector<Value>& value, RecordBlock& out) = 0;

  // Seconds since 1970 by the store's clock.
  virtual uint32_t ServerTime() = 0;

  // The rest lives in tables of the store that no record function reaches.

  // Named counters (names as given, Windows-1250): the value after the last one handed out, 1 for a
  // new name; nullopt, changing nothing, when that would pass `limit`. Needs an open transaction.
  virtual std::optional<int64_t> NextCounter(const std::string& name, int64_t limit) = 0;

  // Large objects by identifier (from 1, never given twice).
  virtual int64_t InsertLob(const uint8_t* data, size_t size) = 0;
  virtual bool ReadLob(int64_t id, std::vector<uint8_t>& out) = 0;
  virtual bool DeleteLob(int64_t id) = 0;

  // File blobs by address (from 1, never given twice) and kind; a read gives at most `maxSize` bytes.
  virtual int64_t InsertFileBlob(int32_t mode, int32_t kind, const uint8_t* data, size_t size) = 0;
  virtual bool ReplaceFileBlob(int64_t address, int32_t mode, int32_t kind, const uint8_t* data, size_t size) = 0;
  virtual bool ReadFileBlob(int64_t address, int32_t mode, int32_t kind, size_t maxSize, std::vector<uint8_t>& out) = 0;

  // Password hashes of the user table, by user id.
  virtual std::optional<std::string> PasswordHash(int64_t userId) = 0;
  virtual void SetPasswordHash(int64_t userId, const std::string& hash) = 0;
  virtual void MovePasswordHash(int64_t from, int64_t to) = 0;
  virtual void DropPasswordHash(int64_t userId) = 0;
  virtual void DropAllPasswordHashes() = 0;

  virtual std::optional<CompanyData> ReadCompanyData() = 0;
  // Writes the record, replacing one there; within a transaction of the caller.
  virtual void WriteCompanyData(const CompanyData& data) = 0;

  // The record locks of this connection: `user` on `workplace` (the computer's name).
  virtual std::unique_ptr<RecordLocks> OpenLocks(const std::string& user, const std::string& workplace) = 0;
};

// The wait for a server to answer a new connection, in seconds: the installation setting
// STAVELO_CONNECT_TIMEOUT / ConnectTimeout (1-3600), else 5.
int ConnectWaitSeconds();
// The most bytes one joined list answers: the installation setting STAVELO_JOINED_LIST_MIB /
// JoinedListMiB (MiB, 1-2047), else 128 MiB.
size_t JoinedListBytes();

// Opens an existing station file (10015 when it cannot be opened).
std::unique_ptr<Backend> OpenSqliteBackend(const StoreSettings& settings);

// A server name that addresses a PostgreSQL database ("postgresql://…", "postgres://…" or
// "service=NAME") rather than a station file.
bool IsServerAddress(const std::string& server);
// Whether the address itself holds a password (in the URI's user part or as a keyword).
bool AddressCarriesPassword(const std::string& server);
// Connects to the station in a PostgreSQL database (10015 when it cannot be reached, 10070 when
// it holds no station); `settings.path` is the address.
std::unique_ptr<Backend> OpenPgBackend(const StoreSettings& settings);

}  // namespace qeldb
