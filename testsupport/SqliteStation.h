// A station file read and written straight through SQLite, past the client library: the rows per
// table, an order-free digest of every table's content (so a failed save can be shown to leave the
// file exactly as it was), and what a save added replayed as plain inserts in one transaction, the
// baseline of the save benchmarks. Users link SQLite themselves, and zlib when they replay.
#pragma once

#include <sqlite3.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qeltest {

// The station's texts are stored as UTF-8 under the collation the library names CP1250; a byte
// order suffices for reading and inserting.
inline int SqliteStationByBytes(void*, int na, const void* a, int nb, const void* b) {
  const int c = std::memcmp(a, b, static_cast<size_t>(std::min(na, nb)));
  return c != 0 ? c : na - nb;
}

// A connection of its own to the station file; read-only unless asked.
class SqliteStation {
public:
  static constexpr const char* kBlobs = "qeldb_fileblob";
  static constexpr const char* kCounters = "qeldb_counter";

  explicit SqliteStation(const std::string& path, bool writable = false) {
    if (sqlite3_open_v2(path.c_str(), &db_, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
      return;
    }
    sqlite3_create_collation(db_, "CP1250", SQLITE_UTF8, nullptr, SqliteStationByBytes);
    sqlite3_busy_timeout(db_, 5000);
  }
  SqliteStation(const SqliteStation&) = delete;
  SqliteStation& operator=(const SqliteStation&) = delete;
  ~SqliteStation() { sqlite3_close(db_); }

  sqlite3* Db() const { return db_; }

  // The station's tables (their names hold a "$") and the file blobs' table.
  std::vector<std::string> Tables() const {
    std::vector<std::string> tables;
    sqlite3_stmt* list = nullptr;
    sqlite3_prepare_v2(db_,
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND (name LIKE '%$%' OR name = ?1) "
                       "ORDER BY name",
                       -1, &list, nullptr);
    sqlite3_bind_text(list, 1, kBlobs, -1, SQLITE_STATIC);
    while (sqlite3_step(list) == SQLITE_ROW)
      tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);
    return tables;
  }

  std::map<std::string, long> RowCounts() const {
    std::map<std::string, long> counts;
    for (const std::string& table : Tables()) {
      sqlite3_stmt* count = nullptr;
      const std::string sql = "SELECT count(*) FROM \"" + table + "\"";
      if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &count, nullptr) == SQLITE_OK && sqlite3_step(count) == SQLITE_ROW)
        counts[table] = sqlite3_column_int64(count, 0);
      sqlite3_finalize(count);
    }
    return counts;
  }

  // The bytes the file blobs hold together.
  long BlobBytes() const {
    long bytes = 0;
    sqlite3_stmt* sum = nullptr;
    const std::string sql = std::string("SELECT coalesce(sum(length(data)), 0) FROM ") + kBlobs;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &sum, nullptr) == SQLITE_OK && sqlite3_step(sum) == SQLITE_ROW)
      bytes = static_cast<long>(sqlite3_column_int64(sum, 0));
    sqlite3_finalize(sum);
    return bytes;
  }

  // Every row of every table, each row hashed on its own and the hashes added up, so the order the
  // rows come in does not matter; the table's name goes into each row's hash.
  uint64_t Digest() const { return ReadAll().digest; }

  // The row counts, the file blobs' bytes and the digest from one reading of every table.
  struct Reading {
    std::map<std::string, long> counts;
    long blobBytes = 0;
    uint64_t digest = 0;
  };
  Reading ReadAll() const {
    Reading all;
    for (const std::string& table : Tables()) {
      sqlite3_stmt* rows = nullptr;
      const std::string sql = "SELECT * FROM \"" + table + "\"";
      if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &rows, nullptr) != SQLITE_OK) continue;
      int data = -1;
      if (table == kBlobs)
        for (int c = 0; c < sqlite3_column_count(rows); ++c)
          if (std::strcmp(sqlite3_column_name(rows, c), "data") == 0) data = c;
      long count = 0;
      const uint64_t named = Fnv(table.data(), table.size(), 1469598103934665603ull);
      while (sqlite3_step(rows) == SQLITE_ROW) {
        ++count;
        uint64_t h = named;
        for (int c = 0; c < sqlite3_column_count(rows); ++c) {
          const int type = sqlite3_column_type(rows, c);
          const void* bytes = sqlite3_column_blob(rows, c);
          const int size = sqlite3_column_bytes(rows, c);
          // The bytes go through the standard library's hash: the test programs build
          // unoptimised, and a loop of their own over every stored byte is most of a kill loop's
          // reading.
          const uint64_t content = bytes != nullptr ? std::hash<std::string_view>{}(std::string_view(
                                                          static_cast<const char*>(bytes), static_cast<size_t>(size)))
                                                    : 0;
          h = Fnv(&type, sizeof type, h);
          h = Fnv(&size, sizeof size, h);
          h = Fnv(&content, sizeof content, h);
          if (c == data && bytes != nullptr) all.blobBytes += size;
        }
        all.digest += h;
      }
      sqlite3_finalize(rows);
      all.counts[table] = count;
    }
    return all;
  }

  // Each row of the station's tables hashed on its own, by table and then by "$REC" (the counters'
  // table by counter name): what a save changed in place shows as a key whose hash differs.
  std::map<std::string, std::map<std::string, uint64_t>> RowHashes() const {
    std::map<std::string, std::map<std::string, uint64_t>> hashes;
    std::vector<std::pair<std::string, std::string>> sources;
    for (const std::string& table : Tables())
      if (table != kBlobs) sources.emplace_back(table, "SELECT \"$REC\", * FROM \"" + table + "\"");
    sources.emplace_back(kCounters, std::string("SELECT name, * FROM ") + kCounters);
    for (const auto& [table, sql] : sources) {
      sqlite3_stmt* rows = nullptr;
      if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &rows, nullptr) != SQLITE_OK) continue;
      std::map<std::string, uint64_t>& byKey = hashes[table];
      while (sqlite3_step(rows) == SQLITE_ROW) {
        uint64_t h = 1469598103934665603ull;
        for (int c = 1; c < sqlite3_column_count(rows); ++c) {
          const void* bytes = sqlite3_column_blob(rows, c);
          const int size = sqlite3_column_bytes(rows, c);
          h = Fnv(&size, sizeof size, h);
          if (bytes != nullptr) h = Fnv(bytes, static_cast<size_t>(size), h);
        }
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        byKey[key != nullptr ? key : ""] = h;
      }
      sqlite3_finalize(rows);
    }
    return hashes;
  }

private:
  static uint64_t Fnv(const void* data, size_t size, uint64_t h) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
  }

  sqlite3* db_ = nullptr;
};

// One prepared statement of a raw baseline on a connection of its own (read-only) to the station
// file; Error() tells why it cannot run.
class RawQuery {
public:
  RawQuery(const std::string& path, const char* sql) : file_(path) {
    if (file_.Db() == nullptr)
      error_ = "open";
    else if (sqlite3_prepare_v2(file_.Db(), sql, -1, &statement_, nullptr) != SQLITE_OK)
      error_ = sqlite3_errmsg(file_.Db());
  }
  RawQuery(const RawQuery&) = delete;
  RawQuery& operator=(const RawQuery&) = delete;
  ~RawQuery() { sqlite3_finalize(statement_); }

  const std::string& Error() const { return error_; }

  // A value bound to the statement: a text, or a whole number.
  struct Bound {
    Bound(const char* t) : text(t) {}      // NOLINT: a text binds as itself
    Bound(sqlite3_int64 n) : number(n) {}  // NOLINT: so does a number
    Bound(int n) : number(n) {}            // NOLINT
    const char* text = nullptr;
    sqlite3_int64 number = 0;
  };

  // The statement run with `values` bound in order, `row` called with the statement at each row;
  // answers the number of rows.
  template <class Row>
  size_t Run(std::initializer_list<Bound> values, Row row) {
    sqlite3_reset(statement_);
    int at = 0;
    for (const Bound& v : values) {
      if (v.text != nullptr)
        sqlite3_bind_text(statement_, ++at, v.text, -1, SQLITE_STATIC);
      else
        sqlite3_bind_int64(statement_, ++at, v.number);
    }
    size_t rows = 0;
    while (sqlite3_step(statement_) == SQLITE_ROW) {
      row(statement_);
      ++rows;
    }
    return rows;
  }
  size_t Run(std::initializer_list<Bound> values) {
    return Run(values, [](sqlite3_stmt*) {});
  }
  // The same, adding the bytes of every column of every row to `bytes`.
  size_t RunCountingBytes(std::initializer_list<Bound> values, size_t& bytes) {
    return Run(values, [&bytes](sqlite3_stmt* row) {
      for (int c = 0; c < sqlite3_column_count(row); ++c) bytes += static_cast<size_t>(sqlite3_column_bytes(row, c));
    });
  }

private:
  SqliteStation file_;
  sqlite3_stmt* statement_ = nullptr;
  std::string error_;
};

// A file blob a save added: its mode and kind, and its text before the store compressed it (or the
// stored bytes as they are, for a blob stored plain).
struct AddedBlob {
  int mode = 0;
  int kind = 0;
  bool compressed = false;
  std::string bytes;
};

// The blobs of the file from `after` on (address order), each uncompressed where the store
// compressed it: a block that starts with the store's mark and length and inflates to that length.
inline std::vector<AddedBlob> BlobsAfter(const SqliteStation& file, long after) {
  std::vector<AddedBlob> blobs;
  sqlite3_stmt* list = nullptr;
  const std::string sql =
      std::string("SELECT mode, kind, data FROM ") + SqliteStation::kBlobs + " WHERE address > ?1 ORDER BY address";
  if (sqlite3_prepare_v2(file.Db(), sql.c_str(), -1, &list, nullptr) != SQLITE_OK) return blobs;
  sqlite3_bind_int64(list, 1, after);
  while (sqlite3_step(list) == SQLITE_ROW) {
    AddedBlob blob;
    blob.mode = sqlite3_column_int(list, 0);
    blob.kind = sqlite3_column_int(list, 1);
    const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(list, 2));
    const size_t size = static_cast<size_t>(sqlite3_column_bytes(list, 2));
    blob.bytes.assign(reinterpret_cast<const char*>(data), size);
    if (size > 6 && data[0] == '7' && data[1] == 'J') {
      const uLongf length = uLongf(data[2]) | uLongf(data[3]) << 8 | uLongf(data[4]) << 16 | uLongf(data[5]) << 24;
      std::string plain(length, '\0');
      uLongf written = length;
      if (::uncompress(reinterpret_cast<Bytef*>(plain.data()), &written, data + 6, static_cast<uLong>(size - 6)) ==
              Z_OK &&
          written == length) {
        blob.compressed = true;
        blob.bytes.swap(plain);
      }
    }
    blobs.push_back(std::move(blob));
  }
  sqlite3_finalize(list);
  return blobs;
}

// The highest file blob address, 0 for none.
inline long LastBlobAddress(const SqliteStation& file) {
  long last = 0;
  sqlite3_stmt* max = nullptr;
  const std::string sql = std::string("SELECT coalesce(max(address), 0) FROM ") + SqliteStation::kBlobs;
  if (sqlite3_prepare_v2(file.Db(), sql.c_str(), -1, &max, nullptr) == SQLITE_OK && sqlite3_step(max) == SQLITE_ROW)
    last = static_cast<long>(sqlite3_column_int64(max, 0));
  sqlite3_finalize(max);
  return last;
}

// What one save added: rows per station table and the bytes of its file blobs; with the blobs
// themselves when the save's blob address before was given.
struct SaveFootprint {
  std::map<std::string, long> rows;
  long blobs = 0;
  long blobBytes = 0;
  std::vector<AddedBlob> added;
  // Rows the save wrote over in place: table and key ("$REC", or the counter's name).
  std::vector<std::pair<std::string, std::string>> changed;

  // The rows added to `table`; 0 for a table that gained none.
  long Rows(const std::string& table) const {
    const auto found = rows.find(table);
    return found == rows.end() ? 0 : found->second;
  }

  using RowHashes = std::map<std::string, std::map<std::string, uint64_t>>;

  static SaveFootprint Between(const std::map<std::string, long>& before, long bytesBefore, const SqliteStation& after,
                               long lastBlobBefore = -1, const RowHashes* hashesBefore = nullptr) {
    SaveFootprint added;
    if (lastBlobBefore >= 0) added.added = BlobsAfter(after, lastBlobBefore);
    if (hashesBefore != nullptr)
      for (const auto& [table, rows] : after.RowHashes()) {
        const auto old = hashesBefore->find(table);
        if (old == hashesBefore->end()) continue;
        for (const auto& [key, hash] : rows) {
          const auto was = old->second.find(key);
          if (was != old->second.end() && was->second != hash) added.changed.emplace_back(table, key);
        }
      }
    added.Count(before, bytesBefore, after.RowCounts(), after.BlobBytes());
    return added;
  }
  // The rows and blob bytes added between two counts of a station (file or server).
  static SaveFootprint Between(const std::map<std::string, long>& before, long bytesBefore,
                               const std::map<std::string, long>& after, long bytesAfter) {
    SaveFootprint added;
    added.Count(before, bytesBefore, after, bytesAfter);
    return added;
  }
  long Rows() const {
    long n = blobs + static_cast<long>(changed.size());
    for (const auto& [table, count] : rows) n += count;
    return n;
  }
  bool Empty() const { return Rows() == 0; }

private:
  void Count(const std::map<std::string, long>& before, long bytesBefore, const std::map<std::string, long>& after,
             long bytesAfter) {
    for (const auto& [table, count] : after) {
      const auto it = before.find(table);
      const long n = count - (it != before.end() ? it->second : 0);
      if (n <= 0) continue;
      if (table == SqliteStation::kBlobs)
        blobs = n;
      else
        rows[table] = n;
    }
    blobBytes = bytesAfter - bytesBefore;
  }
};

// The footprint's inserts straight into the station file, all in one transaction: each row with a
// fresh id in every column (so no unique index refuses it), the rows the save wrote over written
// over again whole with their values, and the blobs. Blobs the footprint holds
// are compressed again at the store's level (9) and inserted into the station's blob table, as
// the store does; without them, blobs of the same size of bytes that do not compress go into a
// table of the replay's own.
class RawReplay {
public:
  RawReplay(const std::string& path, const SaveFootprint& footprint) : file_(path, true), added_(footprint.added) {
    sqlite3* db = file_.Db();
    if (db == nullptr) {
      error_ = "open";
      return;
    }
    for (const auto& [table, count] : footprint.rows) {
      sqlite3_stmt* info = nullptr;
      const std::string pragma = "PRAGMA table_info(\"" + table + "\")";
      sqlite3_prepare_v2(db, pragma.c_str(), -1, &info, nullptr);
      std::string columns, marks;
      while (sqlite3_step(info) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
        if (name == "$REC") continue;
        columns += (columns.empty() ? "\"" : ", \"") + name + "\"";
        marks += marks.empty() ? "?1" : ", ?1";
      }
      sqlite3_finalize(info);
      sqlite3_stmt* insert = nullptr;
      const std::string sql = "INSERT INTO \"" + table + "\" (" + columns + ") VALUES (" + marks + ")";
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr) != SQLITE_OK) {
        error_ = sqlite3_errmsg(db);
        return;
      }
      inserts_.emplace_back(insert, count);
    }
    for (const auto& [table, key] : footprint.changed)
      if (!PrepareUpdate(table, key)) return;
    if (!added_.empty()) {
      const std::string sql =
          std::string("INSERT INTO ") + SqliteStation::kBlobs + " (mode, kind, data) VALUES (?1, ?2, ?3)";
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &blob_, nullptr) != SQLITE_OK) error_ = sqlite3_errmsg(db);
      return;
    }
    if (footprint.blobs > 0) {
      sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS raw_replay_blob (id INTEGER PRIMARY KEY, data BLOB NOT NULL)",
                   nullptr, nullptr, nullptr);
      if (sqlite3_prepare_v2(db, "INSERT INTO raw_replay_blob (data) VALUES (?1)", -1, &blob_, nullptr) != SQLITE_OK) {
        error_ = sqlite3_errmsg(db);
        return;
      }
      blobCount_ = footprint.blobs;
      // Bytes that do not compress, as the stored blobs are compressed already.
      blobData_.resize(static_cast<size_t>(std::max(1L, footprint.blobBytes / footprint.blobs)));
      uint32_t x = 2463534242u;
      for (char& c : blobData_) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
      }
    }
  }
  RawReplay(const RawReplay&) = delete;
  RawReplay& operator=(const RawReplay&) = delete;
  ~RawReplay() {
    for (Update& update : updates_) sqlite3_finalize(update.statement);
    for (auto& [insert, count] : inserts_) sqlite3_finalize(insert);
    sqlite3_finalize(blob_);
  }

  const std::string& Error() const { return error_; }

  // One save's worth of inserts; false with Error() set when one is refused.
  bool Run() {
    sqlite3* db = file_.Db();
    if (!error_.empty()) return false;
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    bool ok = true;
    for (auto& [insert, count] : inserts_)
      for (long i = 0; i < count && ok; ++i) {
        const std::string id = "RAW" + std::to_string(++Serial());
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE;
      }
    for (Update& update : updates_) {
      if (!ok) break;
      sqlite3_reset(update.statement);
      for (size_t c = 0; c < update.values.size(); ++c) {
        const Value& v = update.values[c];
        const int at = static_cast<int>(c) + 1;
        if (v.type == SQLITE_NULL)
          sqlite3_bind_null(update.statement, at);
        else if (v.type == SQLITE_INTEGER)
          sqlite3_bind_int64(update.statement, at, v.integer);
        else if (v.type == SQLITE_FLOAT)
          sqlite3_bind_double(update.statement, at, v.real);
        else if (v.type == SQLITE_BLOB)
          sqlite3_bind_blob(update.statement, at, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
        else
          sqlite3_bind_text(update.statement, at, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
      }
      ok = sqlite3_step(update.statement) == SQLITE_DONE && sqlite3_changes(db) == 1;
    }
    for (const AddedBlob& blob : added_) {
      if (!ok) break;
      const std::string stored = blob.compressed ? Compressed(blob.bytes) : blob.bytes;
      sqlite3_reset(blob_);
      sqlite3_bind_int(blob_, 1, blob.mode);
      sqlite3_bind_int(blob_, 2, blob.kind);
      sqlite3_bind_blob(blob_, 3, stored.data(), static_cast<int>(stored.size()), SQLITE_TRANSIENT);
      ok = !stored.empty() && sqlite3_step(blob_) == SQLITE_DONE;
    }
    for (long i = 0; i < blobCount_ && ok; ++i) {
      sqlite3_reset(blob_);
      sqlite3_bind_blob(blob_, 1, blobData_.data(), static_cast<int>(blobData_.size()), SQLITE_STATIC);
      ok = sqlite3_step(blob_) == SQLITE_DONE;
    }
    if (!ok) error_ = sqlite3_errmsg(db);
    sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
  }

private:
  // The store's block: its mark, the plain length and the zlib stream at level 9.
  static std::string Compressed(const std::string& plain) {
    uLongf size = ::compressBound(static_cast<uLong>(plain.size()));
    std::string out(6 + size, '\0');
    out[0] = '7';
    out[1] = 'J';
    for (int i = 0; i < 4; ++i) out[2 + i] = static_cast<char>((plain.size() >> (8 * i)) & 0xFF);
    if (::compress2(reinterpret_cast<Bytef*>(out.data() + 6), &size, reinterpret_cast<const Bytef*>(plain.data()),
                    static_cast<uLong>(plain.size()), 9) != Z_OK)
      return {};
    out.resize(6 + size);
    return out;
  }

  struct Value {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string bytes;
  };
  // A row written over with every column, as the library writes a record: its values as they
  // stand, then its key.
  struct Update {
    sqlite3_stmt* statement = nullptr;
    std::vector<Value> values;
  };

  bool PrepareUpdate(const std::string& table, const std::string& key) {
    sqlite3* db = file_.Db();
    const bool counter = table == SqliteStation::kCounters;
    const std::string keyColumn = counter ? "name" : "\"$REC\"";
    sqlite3_stmt* read = nullptr;
    const std::string select = "SELECT * FROM \"" + table + "\" WHERE " + keyColumn + " = ?1";
    if (sqlite3_prepare_v2(db, select.c_str(), -1, &read, nullptr) != SQLITE_OK) {
      error_ = sqlite3_errmsg(db);
      return false;
    }
    if (counter)
      sqlite3_bind_text(read, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    else
      sqlite3_bind_int64(read, 1, std::stoll(key));
    Update update;
    std::string sets;
    if (sqlite3_step(read) == SQLITE_ROW)
      for (int c = 0; c < sqlite3_column_count(read); ++c) {
        const std::string name = sqlite3_column_name(read, c);
        if (name == (counter ? "name" : "$REC")) continue;
        Value v;
        v.type = sqlite3_column_type(read, c);
        if (v.type == SQLITE_INTEGER)
          v.integer = sqlite3_column_int64(read, c);
        else if (v.type == SQLITE_FLOAT)
          v.real = sqlite3_column_double(read, c);
        else if (v.type != SQLITE_NULL)
          v.bytes.assign(static_cast<const char*>(sqlite3_column_blob(read, c)),
                         static_cast<size_t>(sqlite3_column_bytes(read, c)));
        update.values.push_back(std::move(v));
        sets += (sets.empty() ? "\"" : ", \"") + name + "\" = ?" + std::to_string(update.values.size());
      }
    sqlite3_finalize(read);
    if (update.values.empty()) return true;  // gone since: nothing to write over
    Value k;
    k.type = counter ? SQLITE_TEXT : SQLITE_INTEGER;
    if (counter)
      k.bytes = key;
    else
      k.integer = std::stoll(key);
    update.values.push_back(std::move(k));
    const std::string sql =
        "UPDATE \"" + table + "\" SET " + sets + " WHERE " + keyColumn + " = ?" + std::to_string(update.values.size());
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &update.statement, nullptr) != SQLITE_OK) {
      error_ = sqlite3_errmsg(db);
      return false;
    }
    updates_.push_back(std::move(update));
    return true;
  }

  SqliteStation file_;
  std::vector<Update> updates_;
  std::vector<AddedBlob> added_;
  std::vector<std::pair<sqlite3_stmt*, long>> inserts_;
  sqlite3_stmt* blob_ = nullptr;
  long blobCount_ = 0;
  std::string blobData_;
  // One count for the process: a benchmark's repetitions make a replay each on the same file.
  static long& Serial() {
    static long serial = 0;
    return serial;
  }
  std::string error_;
};

}  // namespace qeltest
