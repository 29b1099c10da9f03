// A small in-memory stand-in of the database client library for the client layer's tests of
// transactions, large objects, locks, counters and bookmarks: one database (the test schema
// QTEST, number 99), records kept per table in insertion order, rollback by snapshot, and hooks
// through which a test makes the next call of a function fail. Built twice: complete, and
// without FindRec and LockRecord (QELDB_FAKE_WITHOUT_FINDREC) to show a library that lacks functions.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "DbTestSchema/Databases.h"
#include "QelCliStl/DbStruct.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "QelDbApi/ResultCodes.h"
#include "QelDbApi/RecordNo.h"

// C linkage keeps the plain function name in the symbol table and default visibility keeps it
// exported, so that it can be found by name at run time.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

// Every bound name declared with the library's type, so each definition below must match it.
#define FAKE_DECLARE(name, kind) FAKE_EXPORT QELDB_FN_TYPE_##kind(name) name;
// C linkage allows no overloads, so a definition below whose parameters differ from the declared
// type is a compile error and not a wrong call at run time.
QELDB_FUNCTIONS(FAKE_DECLARE)
QELDB_EXTRA_FUNCTIONS(FAKE_DECLARE)
#undef FAKE_DECLARE

namespace {

constexpr int32_t kDb = 99;
using dbcode::kBadConnection;
using dbcode::kBadPointer;
using dbcode::kDuplicate;
using dbcode::kNoService;
using dbcode::kNotFound;
using dbcode::kNoTransaction;
using dbcode::kOk;
constexpr int32_t kTableError = dbcode::kBadTable, kActive = dbcode::kTransactionActive,
                  kBadSize = dbcode::kBadRecordSize;

// Everything a rollback restores. BeginTransaction copies the whole struct, so counters and the
// next blob number go back together with the rows; whatever must outlive a rollback, such as
// locks, bookmarks and positions, is kept outside it.
struct Store {
  std::map<int32_t, std::vector<std::vector<char>>> tables;
  std::map<int32_t, std::string> blobs;
  std::map<std::string, int32_t> counters;
  int32_t nextBlob = 100;
};

// The state of one handle. A position is an index into the table's rows; a table not yet visited
// starts at position 0.
struct Connection {
  std::string user;
  bool open = false;
  std::map<int32_t, int32_t> keys;  // table -> field number, 1 none
  std::map<int32_t, int> positions;
};

struct State {
  DbStruct dict;
  Store store;
  // Holds a value exactly while a transaction is running, and is then the store as it was at the
  // beginning.
  std::optional<Store> snapshot;
  // 0 means no owner; handles are given out from 1.
  int32_t transactionOwner = 0;
  std::map<int32_t, Connection> connections;
  // Database, table and lock number lead to the handle that holds the lock.
  std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> locks;
  std::map<int32_t, int32_t> bookmarks;
  int32_t nextConnection = 1;
  int32_t nextBookmark = 1;
  // Function name to the code its next call answers; an entry is used up by that call.
  std::map<std::string, int32_t> failures;
  std::map<std::string, int> calls;
  int32_t cutDescription = -1;  // the next description handed out has only this many bytes
};

// Built on first use from the compiled QTEST dictionary and never destroyed, so a call that comes
// late in the program's shutdown still finds it.
State& S() {
  static State* state = [] {
    auto* s = new State;
    const dbstest::DatabaseInfo* info = dbstest::FindDatabase("QTEST");
    s->dict.Parse(reinterpret_cast<const char*>(info->dictionary), static_cast<unsigned>(info->dictionarySize));
    return s;
  }();
  return *state;
}

// A failure the test asked for, counted as a call either way.
bool Injected(const char* function, int32_t* rc) {
  State& s = S();
  // The call is counted before the failure is looked up. After FakeFailNext("NewRec", code) the
  // first NewRec answers code, the second works normally, and FakeCalls("NewRec") gives 2.
  ++s.calls[function];
  auto it = s.failures.find(function);
  if (it == s.failures.end()) return false;
  *rc = it->second;
  s.failures.erase(it);
  return true;
}

// Returns from the function it stands in, so it has to come before anything that changes state; an
// injected failure then leaves no trace but the count. A function without this macro ignores
// FakeFailNext.
#define FAKE_CALL(name)                               \
  do {                                                \
    int32_t injected_ = 0;                            \
    if (Injected(name, &injected_)) return injected_; \
  } while (0)

// The pointer leads into the map and stays valid until that handle is erased; adding other
// connections does not move it.
Connection* Conn(int32_t handle) {
  auto it = S().connections.find(handle);
  return it == S().connections.end() ? nullptr : &it->second;
}

// The size of the data part, which is what callers pass as a record. The index is checked first
// because GetRecEntry raises on an unknown number, and here -1 is wanted.
int RecSize(int32_t table) {
  const int idx = table - qeldbapi::kFirstRecordNo;
  if (idx < 0 || idx >= S().dict.GetRecCount()) return -1;
  const RECORD_ENTRY_S r = S().dict.GetRecEntry(table);
  return r.length - r.dataOffset;
}

// The common entry check, in the order connection, database and table, size. A size of -1 means
// that the caller has none to compare. After true, Conn(c) is not null and the table number is
// valid, and the functions below rely on both.
bool CheckTable(int32_t c, int32_t db, int32_t table, int32_t size, int32_t* rc) {
  if (Conn(c) == nullptr || !Conn(c)->open) return *rc = kBadConnection, false;
  if (db != kDb || RecSize(table) < 0) return *rc = kTableError, false;
  if (size >= 0 && size != RecSize(table)) return *rc = kBadSize, false;
  return true;
}

// The bytes of a field; a compound key is the bytes of its members one after the other.
std::string KeyBytes(int32_t field, const char* record) {
  const FIELD_ENTRY_S e = S().dict.GetFldEntry(field);
  const int table = field / 1000;
  if (e.type == 'k') {
    // The members are looked up by name and their bytes joined in key order, each by a call of
    // this function, so text members are trimmed as well.
    StrVector members;
    S().dict.GetCompoundKeyFldNames(field, members);
    std::string out;
    for (const std::string& m : members)
      out += KeyBytes(S().dict.GetFldNo(S().dict.GetRecName(qeldbapi::kFirstRecordNo + table), m), record);
    return out;
  }
  const RECORD_ENTRY_S r = S().dict.GetRecEntry(qeldbapi::kFirstRecordNo + table);
  // The record pointer addresses the data part, while entry offsets count from the start of the
  // whole record, hence the subtraction.
  std::string bytes(record + e.offset - r.dataOffset, static_cast<size_t>(e.length));
  // Text ends at its terminator, so leftover bytes behind it do not make equal texts differ. A
  // one-character field has no terminator and is taken as it is.
  if (e.type == 'c' && e.length > 1) bytes.resize(strnlen(bytes.c_str(), bytes.size()));
  return bytes;
}

// The field chosen with DefineKey, or the table's primary index if none was chosen. The result is
// -1 for a table that has no primary index either, such as TETEL.
int32_t CurrentKey(int32_t c, int32_t table) {
  auto& keys = Conn(c)->keys;
  auto it = keys.find(table);
  const int32_t key = it == keys.end() ? 1 : it->second;
  return key == 1 ? S().dict.GetPrimaryIndex(table) : key;
}

// A malloc'd copy for the caller, who gives it back through FreePtr. An empty result still gets
// one byte, so the pointer does not depend on what malloc(0) returns.
void* Hand(const void* data, size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (n) std::memcpy(p, data, n);
  return p;
}

// The steps are 0 first, 1 previous, 2 next, 3 last, 4 current. The answer is a new block, and
// rows come in insertion order whatever key is set.
int32_t StepTo(int32_t c, int32_t db, int32_t table, int32_t size, void** result, int which) {
  int32_t rc = 0;
  if (!CheckTable(c, db, table, size, &rc)) return rc;
  auto& rows = S().store.tables[table];
  int& pos = Conn(c)->positions[table];
  int target = -1;
  const int n = static_cast<int>(rows.size());
  switch (which) {
    case 0: target = n ? 0 : -1; break;
    case 1: target = pos - 1; break;
    case 2: target = pos + 1; break;
    case 3: target = n - 1; break;
    default: target = pos; break;
  }
  // The position moves only on success. With three rows and position 2, NextRec aims at 3 and
  // answers kNotFound; the position stays 2, so PrevRec then returns row 1.
  if (target < 0 || target >= n) return kNotFound;
  pos = target;
  *result = Hand(rows[static_cast<size_t>(target)].data(), rows[static_cast<size_t>(target)].size());
  return kOk;
}

// The row whose current-key value equals the record's, searching from `from` in `direction`.
int FindRow(int32_t c, int32_t table, const char* record, int from, int direction) {
  const int32_t key = CurrentKey(c, table);
  // Without a usable key nothing can match, and KeyBytes must not be called with a negative field
  // number.
  if (key < 0) return -1;
  const std::string wanted = KeyBytes(key, record);
  auto& rows = S().store.tables[table];
  // A start outside the rows ends the loop at once, so searching backwards from row 0, which
  // starts at -1, simply finds nothing.
  for (int i = from; i >= 0 && i < static_cast<int>(rows.size()); i += direction)
    if (KeyBytes(key, rows[static_cast<size_t>(i)].data()) == wanted) return i;
  return -1;
}

// The record is both question and answer: its key field says what to look for, and the row found
// is copied over the same buffer. No block is allocated here, unlike in StepTo.
int32_t FindCommon(int32_t c, int32_t db, int32_t table, int32_t size, void** record, int which) {
  int32_t rc = 0;
  if (!CheckTable(c, db, table, size, &rc)) return rc;
  if (record == nullptr || *record == nullptr) return kBadPointer;
  int& pos = Conn(c)->positions[table];
  const char* wanted = static_cast<const char*>(*record);
  // 0 searches the whole table from the top, 1 starts just after the current row and 2 just before
  // it. As a hit sets the position, repeated calls walk through all rows with the same key value.
  const int row = which == 0   ? FindRow(c, table, wanted, 0, 1)
                  : which == 1 ? FindRow(c, table, wanted, pos + 1, 1)
                               : FindRow(c, table, wanted, pos - 1, -1);
  if (row < 0) return kNotFound;
  pos = row;
  std::memcpy(*record, S().store.tables[table][static_cast<size_t>(row)].data(), static_cast<size_t>(size));
  return kOk;
}

// Whether another row holds the same value of a unique field.
bool Duplicate(int32_t table, const char* record, int except) {
  std::vector<FIELD_ENTRY_S> entries;
  // Compound keys must be included, because k serves as the field's position in the table. Without
  // them the numbers would shift: in TETEL, T_M_ID would come out as 2001 instead of 2002.
  S().dict.GetFldEntries(table, entries, true);
  auto& rows = S().store.tables[table];
  for (size_t k = 0; k < entries.size(); ++k) {
    if (entries[k].keyKind != 'u') continue;
    const int32_t field = (table - qeldbapi::kFirstRecordNo) * 1000 + static_cast<int32_t>(k);
    // except is the row being changed, which may keep its own value; for a new record it is -1 and
    // no row is left out.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
      if (i != except && KeyBytes(field, rows[static_cast<size_t>(i)].data()) == KeyBytes(field, record)) return true;
  }
  return false;
}

// kind 0 takes rows equal to a wanted value, 1 those equal or greater, 2 those equal or less. size
// is read as the length of the values and on success rewritten as the length of the result.
int32_t List(int32_t c, int32_t* size, void** values, void** result, int32_t db, int32_t table, int32_t field,
             int kind) {
  int32_t rc = 0;
  if (!CheckTable(c, db, table, -1, &rc)) return rc;
  const int rs = RecSize(table);
  if (size == nullptr || values == nullptr || result == nullptr) return kBadPointer;
  std::vector<std::string> wanted;
  // The values are whole records, one after the other, of which only the given field counts. With
  // records of 20 bytes and a size of 40 the loop reads at 0 and 20; an incomplete record at the
  // end is left out.
  for (int i = 0; i + rs <= *size; i += rs) wanted.push_back(KeyBytes(field, static_cast<const char*>(*values) + i));
  std::vector<char> out;
  for (const auto& row : S().store.tables[table]) {
    const std::string v = KeyBytes(field, row.data());
    bool take = false;
    // The flag collects the matches, so a row that fits several wanted values is returned once.
    for (const std::string& w : wanted) take = take || (kind == 0 ? v == w : kind == 1 ? v >= w : v <= w);
    if (take) out.insert(out.end(), row.begin(), row.end());
  }
  if (out.empty()) return kNotFound;
  *size = static_cast<int32_t>(out.size());
  *result = Hand(out.data(), out.size());
  return kOk;
}

}  // namespace

// Test hooks: the next call of `function` answers `code`; how often a function was called.
FAKE_EXPORT void FakeFailNext(const char* function, int32_t code) { S().failures[function] = code; }
// A function that was not called yet gives 0.
FAKE_EXPORT int32_t FakeCalls(const char* function) { return S().calls[function]; }
FAKE_EXPORT void FakeCutNextDescription(int32_t bytes) { S().cutDescription = bytes; }
FAKE_EXPORT int32_t FakeBlobCount() { return static_cast<int32_t>(S().store.blobs.size()); }
FAKE_EXPORT int32_t FakeBookmarkCount() { return static_cast<int32_t>(S().bookmarks.size()); }
// Clears data, transaction, locks, bookmarks and pending failures. Connections stay as they are,
// with their chosen keys and positions, and the handle and bookmark numbers go on counting.
FAKE_EXPORT void FakeReset() {
  State& s = S();
  s.store = Store();
  s.snapshot.reset();
  s.transactionOwner = 0;
  s.locks.clear();
  s.bookmarks.clear();
  s.failures.clear();
  s.calls.clear();
  s.cutDescription = -1;
}

// Releases what Hand allocated; a null pointer is accepted, as free accepts it.
FAKE_EXPORT int32_t FreePtr(void* p) {
  std::free(p);
  return kOk;
}

FAKE_EXPORT int32_t CreateDbHandler(int32_t* c) {
  if (c == nullptr) return kBadPointer;
  *c = S().nextConnection++;
  // Indexing creates the entry, still closed; OpenDbExA opens it later. Numbers are not reused, so
  // a freed handle does not come to mean another connection.
  S().connections[*c];
  return kOk;
}

FAKE_EXPORT int32_t InitUserEx(int32_t c, const void* block) {
  if (Conn(c) == nullptr || block == nullptr) return kBadConnection;
  // The user name begins at byte 8 of the block and is read up to 31 characters, so it need not be
  // terminated. WhoMadeLock reports it later.
  const char* name = static_cast<const char*>(block) + 8;
  Conn(c)->user.assign(name, strnlen(name, 31));
  return kOk;
}

FAKE_EXPORT int32_t SetCode(int32_t, int32_t, const char*) { return kOk; }

FAKE_EXPORT int32_t FreeDbHandler(int32_t c) {
  // The connection's locks go with it, otherwise no one could release them, as UnlockRecord
  // accepts only the holder. erase returns the next iterator, so the loop advances in one branch
  // only.
  for (auto it = S().locks.begin(); it != S().locks.end();) it = it->second == c ? S().locks.erase(it) : ++it;
  S().connections.erase(c);
  return kOk;
}

FAKE_EXPORT int32_t OpenDbExA(int32_t c, int32_t db, const char* name, int32_t) {
  FAKE_CALL("OpenDbExA");
  if (Conn(c) == nullptr) return kBadConnection;
  if (db != kDb || name == nullptr || std::string(name) != "QTEST") return 10003;
  if (Conn(c)->open) return 10020;
  Conn(c)->open = true;
  return kOk;
}

// Passes through OpenDbExA, so it is counted there and fails on a failure set for OpenDbExA.
FAKE_EXPORT int32_t OpenDbEx(int32_t c, int32_t db, const char* name) { return OpenDbExA(c, db, name, 0); }

FAKE_EXPORT int32_t GetDbDescription(int32_t c, int32_t db, void** result, int32_t* size) {
  FAKE_CALL("GetDbDescription");
  if (Conn(c) == nullptr || !Conn(c)->open || db != kDb) return 10004;
  const dbstest::DatabaseInfo* info = dbstest::FindDatabase("QTEST");
  size_t n = info->dictionarySize;
  // The exchange puts -1 back, so only one description is shortened. The smaller value is taken,
  // so a cut longer than the dictionary hands out the whole of it.
  if (S().cutDescription >= 0) n = std::min(n, static_cast<size_t>(std::exchange(S().cutDescription, -1)));
  *result = Hand(info->dictionary, n);
  *size = static_cast<int32_t>(n);
  return kOk;
}

FAKE_EXPORT int32_t DefineKey(int32_t c, int32_t db, int32_t table, int32_t field) {
  int32_t rc = 0;
  if (!CheckTable(c, db, table, -1, &rc)) return rc;
  // Field 1 puts the table back on its primary index, as CurrentKey reads it.
  Conn(c)->keys[table] = field;
  return kOk;
}

// The last argument is the step that StepTo distinguishes: 0 to 4 for first, previous, next, last
// and current.
FAKE_EXPORT int32_t FirstRec(int32_t c, int32_t db, int32_t t, int32_t n, void** r) {
  return StepTo(c, db, t, n, r, 0);
}
FAKE_EXPORT int32_t PrevRec(int32_t c, int32_t db, int32_t t, int32_t n, void** r) { return StepTo(c, db, t, n, r, 1); }
FAKE_EXPORT int32_t NextRec(int32_t c, int32_t db, int32_t t, int32_t n, void** r) { return StepTo(c, db, t, n, r, 2); }
FAKE_EXPORT int32_t LastRec(int32_t c, int32_t db, int32_t t, int32_t n, void** r) { return StepTo(c, db, t, n, r, 3); }
FAKE_EXPORT int32_t ReadCurrentRec(int32_t c, int32_t db, int32_t t, int32_t n, void** r) {
  return StepTo(c, db, t, n, r, 4);
}

#ifndef QELDB_FAKE_WITHOUT_FINDREC
// In the reduced build the name is declared but not defined, so the library does not export it,
// while FindRecNext and FindRecPrev are still there.
FAKE_EXPORT int32_t FindRec(int32_t c, int32_t db, int32_t t, int32_t n, void** r) {
  FAKE_CALL("FindRec");
  return FindCommon(c, db, t, n, r, 0);
}
#endif
FAKE_EXPORT int32_t FindRecNext(int32_t c, int32_t db, int32_t t, int32_t n, void** r) {
  return FindCommon(c, db, t, n, r, 1);
}
FAKE_EXPORT int32_t FindRecPrev(int32_t c, int32_t db, int32_t t, int32_t n, void** r) {
  return FindCommon(c, db, t, n, r, 2);
}

FAKE_EXPORT int32_t NewRec(int32_t c, int32_t db, int32_t table, int32_t size, void** record) {
  FAKE_CALL("NewRec");
  int32_t rc = 0;
  if (!CheckTable(c, db, table, size, &rc)) return rc;
  const char* data = static_cast<const char*>(*record);
  if (Duplicate(table, data, -1)) return kDuplicate;
  auto& rows = S().store.tables[table];
  rows.emplace_back(data, data + size);
  // The new row becomes the current one, so ReadCurrentRec returns it.
  Conn(c)->positions[table] = static_cast<int>(rows.size()) - 1;
  return kOk;
}

FAKE_EXPORT int32_t ModRec(int32_t c, int32_t db, int32_t table, int32_t size, void** record) {
  FAKE_CALL("ModRec");
  int32_t rc = 0;
  if (!CheckTable(c, db, table, size, &rc)) return rc;
  const char* data = static_cast<const char*>(*record);
  // The row is found by the current key's value in the new data, not by the position. A change of
  // that key value therefore finds no row, or another one.
  const int row = FindRow(c, table, data, 0, 1);
  if (row < 0) return kNotFound;
  if (Duplicate(table, data, row)) return kDuplicate;
  S().store.tables[table][static_cast<size_t>(row)].assign(data, data + size);
  return kOk;
}

FAKE_EXPORT int32_t DelRec(int32_t c, int32_t db, int32_t table, int32_t size, void** record) {
  FAKE_CALL("DelRec");
  int32_t rc = 0;
  if (!CheckTable(c, db, table, size, &rc)) return rc;
  const int row = FindRow(c, table, static_cast<const char*>(*record), 0, 1);
  if (row < 0) return kNotFound;
  auto& rows = S().store.tables[table];
  // Positions are not adjusted. With rows 0 to 2 and position 1, deleting row 1 makes the former
  // row 2 the current one.
  rows.erase(rows.begin() + row);
  return kOk;
}

FAKE_EXPORT int32_t TruncateFile(int32_t c, int32_t db, int32_t table) {
  int32_t rc = 0;
  if (!CheckTable(c, db, table, -1, &rc)) return rc;
  S().store.tables[table].clear();
  return kOk;
}

FAKE_EXPORT int32_t FindList(int32_t c, int32_t* n, void** v, void** r, int32_t db, int32_t t, int32_t f) {
  return List(c, n, v, r, db, t, f, 0);
}
// Works exactly like FindList, since a list of several wanted values already takes a row that fits
// one of them.
FAKE_EXPORT int32_t FindListOr(int32_t c, int32_t* n, void** v, void** r, int32_t db, int32_t t, int32_t f) {
  return List(c, n, v, r, db, t, f, 0);
}
FAKE_EXPORT int32_t FindGreater(int32_t c, int32_t* n, void** v, void** r, int32_t db, int32_t t, int32_t f) {
  return List(c, n, v, r, db, t, f, 1);
}
FAKE_EXPORT int32_t FindLess(int32_t c, int32_t* n, void** v, void** r, int32_t db, int32_t t, int32_t f) {
  return List(c, n, v, r, db, t, f, 2);
}
FAKE_EXPORT int32_t FindBetween(int32_t, int32_t, int32_t, const void*, const void*, void**, int32_t, int32_t*) {
  return kNoService;
}

FAKE_EXPORT int32_t GetAllRec(int32_t c, int32_t db, int32_t table, int32_t* size, void** result) {
  int32_t rc = 0;
  if (!CheckTable(c, db, table, -1, &rc)) return rc;
  std::vector<char> out;
  for (const auto& row : S().store.tables[table]) out.insert(out.end(), row.begin(), row.end());
  // An empty table is kNotFound, and size and result are then left as they were.
  if (out.empty()) return kNotFound;
  *size = static_cast<int32_t>(out.size());
  *result = Hand(out.data(), out.size());
  return kOk;
}

FAKE_EXPORT int32_t GetCount(int32_t c, int32_t db, int32_t table, int32_t* count) {
  int32_t rc = 0;
  if (!CheckTable(c, db, table, -1, &rc)) return rc;
  *count = static_cast<int32_t>(S().store.tables[table].size());
  // An empty table answers kNotFound here too, but the count has already been set to 0.
  return *count ? kOk : kNotFound;
}

FAKE_EXPORT int32_t GetServerTime(int32_t, uint32_t* seconds) {
  *seconds = static_cast<uint32_t>(std::time(nullptr));
  return kOk;
}

FAKE_EXPORT int32_t GetNextId(int32_t c, const char* name, int32_t* value) {
  if (Conn(c) == nullptr) return kBadConnection;
  *value = ++S().store.counters[name];
  return kOk;
}

// One transaction for all connections, as on a server that serialises writers.
FAKE_EXPORT int32_t BeginTransaction(int32_t c, const char*, int32_t, const void*) {
  FAKE_CALL("BeginTransaction");
  if (Conn(c) == nullptr) return kBadConnection;
  // A second begin is refused even from the connection that owns the running transaction, so
  // transactions do not nest.
  if (S().snapshot) return kActive;
  S().snapshot = S().store;
  S().transactionOwner = c;
  return kOk;
}

FAKE_EXPORT int32_t AddToTransaction(int32_t, int32_t, void**) { return kOk; }

FAKE_EXPORT int32_t EndTransaction(int32_t c, int32_t commit) {
  FAKE_CALL("EndTransaction");
  // Only the connection that began the transaction can end it; the others are told that there is
  // none.
  if (!S().snapshot || S().transactionOwner != c) return kNoTransaction;
  // Rolling back restores the whole store, including what other connections changed in the
  // meantime. Committing only drops the snapshot, because changes are made in the store directly.
  if (!commit) S().store = *S().snapshot;
  S().snapshot.reset();
  S().transactionOwner = 0;
  return kOk;
}

#ifndef QELDB_FAKE_WITHOUT_FINDREC
FAKE_EXPORT int32_t LockRecord(int32_t c, int32_t db, int32_t table, int32_t lockNo) {
  const auto key = std::make_tuple(db, table, lockNo);
  auto it = S().locks.find(key);
  // The holder may lock again and gets kOk, but there is still one entry, so a single unlock frees
  // it. Another connection gets kDuplicate.
  if (it != S().locks.end() && it->second != c) return kDuplicate;
  S().locks[key] = c;
  return kOk;
}
#endif

FAKE_EXPORT int32_t UnlockRecord(int32_t c, int32_t db, int32_t table, int32_t lockNo) {
  if (table == -1) return kTableError;
  auto it = S().locks.find(std::make_tuple(db, table, lockNo));
  // A lock held by someone else is answered like one that does not exist.
  if (it == S().locks.end() || it->second != c) return kNotFound;
  S().locks.erase(it);
  return kOk;
}

FAKE_EXPORT int32_t WhoMadeLock(int32_t, int32_t db, int32_t table, int32_t lockNo, char* holder) {
  auto it = S().locks.find(std::make_tuple(db, table, lockNo));
  if (it == S().locks.end()) return kNotFound;
  // The holder and its workplace; a long one fills all 32 bytes without a terminator.
  const std::string name =
      (Conn(it->second) ? Conn(it->second)->user : std::string()) + "@gep" + std::to_string(it->second);
  // The caller's buffer must have 32 bytes. User abc on handle 3 gives abc@gep3 followed by zeros;
  // a name of 31 characters plus @gep1 makes 36 and is cut to 32, with no room for a zero.
  std::memset(holder, 0, 32);
  std::memcpy(holder, name.data(), std::min<size_t>(name.size(), 32));
  return kOk;
}

FAKE_EXPORT int32_t NewBlob(int32_t, int32_t* id, int32_t size, const void* data) {
  FAKE_CALL("NewBlob");
  if (id == nullptr || size < 0 || (size > 0 && data == nullptr)) return kBadPointer;
  *id = S().store.nextBlob++;
  S().store.blobs[*id] = std::string(static_cast<const char*>(data), static_cast<size_t>(size));
  return kOk;
}

FAKE_EXPORT int32_t DelBlob(int32_t, int32_t id) {
  FAKE_CALL("DelBlob");
  return S().store.blobs.erase(id) ? kOk : kNotFound;
}

FAKE_EXPORT int32_t FindBlob(int32_t, int32_t id, int32_t* size, void** result) {
  auto it = S().store.blobs.find(id);
  if (it == S().store.blobs.end()) return kNotFound;
  *size = static_cast<int32_t>(it->second.size());
  *result = Hand(it->second.data(), it->second.size());
  return kOk;
}

FAKE_EXPORT int32_t FindData(int32_t, int32_t*, void**, int32_t, int32_t, int32_t, int32_t) { return kNoService; }
FAKE_EXPORT int32_t WriteData(int32_t, int32_t, const void**, int32_t*, int32_t, int32_t) { return kNoService; }
FAKE_EXPORT int32_t GetCompanyDataFile(int32_t, int32_t*, void**) { return kNoService; }

FAKE_EXPORT int32_t BookmarkCreate(int32_t c, int32_t db, int32_t table, int32_t* id) {
  int32_t rc = 0;
  if (!CheckTable(c, db, table, -1, &rc)) return rc;
  *id = S().nextBookmark++;
  // Only the row index is kept, so a bookmark does not follow its row when earlier rows are
  // deleted.
  S().bookmarks[*id] = Conn(c)->positions[table];
  return kOk;
}

FAKE_EXPORT int32_t BookmarkDrop(int32_t, int32_t id) {
  // Counted by hand and not through FAKE_CALL, so a test can see the call but cannot make it fail.
  ++S().calls["BookmarkDrop"];
  return S().bookmarks.erase(id) ? kOk : kNotFound;
}

// Only tells whether the bookmark exists; the position is not moved.
FAKE_EXPORT int32_t BookmarkOperation(int32_t, int32_t id, char) { return S().bookmarks.count(id) ? kOk : kNotFound; }

// Every other exported name answers "no such service".
#define FAKE_UNCALLED(name, kind) FAKE_UNCALLED_##kind(name)
// The list's kind picks the macro: an Uncalled name gets a body here, while a Typed one expands to
// nothing because it is defined above. A function left out of the reduced build thus stays out.
#define FAKE_UNCALLED_Uncalled(name) \
  FAKE_EXPORT int32_t name() { return kNoService; }
#define FAKE_UNCALLED_Typed(name)
// Only the main list is run through; the names of QELDB_EXTRA_FUNCTIONS get no body here.
QELDB_FUNCTIONS(FAKE_UNCALLED)
