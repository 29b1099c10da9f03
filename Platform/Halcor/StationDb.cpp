// The library's record access through the database client's plain functions, over the
// connection the station opened. Values go only as record images; names are the dictionary's.
#include "StationDb.h"

#include <cstring>

#include "DbSchema/SYSDB.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/ResultCodes.h"

namespace halcor {
namespace {

using dbs::noxkalap::CIMEK;
using dbs::noxkalap::PARTNER;
using dbs::noxknaplo::MEGYEKOD;
using dbs::noxknaplo::MESSAGESTORE;

// Carries record, blob, counter and transaction requests to the database client through the
// function table held by FncLoader. Rows cross that border as raw memory images of the packed row
// types, so a length is always a sizeof and results are copied out byte for byte. Blocks the
// client hands back are copied first and then released with pfFreePtr. Begin and End share
// joined_, which records whether the open transaction belongs to somebody else, so each Begin
// needs its End. A client function that was not bound yields kUnhandled instead of a call through
// null.
const FncLoader& StationLib() { return FncLoader::Instance(); }

// Every counter table has the same 34-byte row: name, next value.
#pragma pack(push, 1)
struct CounterRow {
  char name[30];
  int32_t next;
};
#pragma pack(pop)
// The packing matters: with natural alignment next would move from offset 30 to 32 and the row
// would grow to 36 bytes, which no longer matches the table.
static_assert(sizeof(CounterRow) == 34);

// Looked up in FILEBLOBS at run time to get the numeric blob kind, so no kind number is fixed
// here.
constexpr const char* kFileBlobAlias = "EDIQXMSG";
// StoreFile and ReadFile must pass the same mode.
constexpr int32_t kBoundBlobMode = 2;

// The client takes the address of a pointer to the row, hence the local p. After a successful
// pfFindRec the found record stands in row, overwriting the search key.
template <typename T>
int32_t RecordCall(QelDbFn_RecordOp* fn, int32_t conn, int32_t db, int32_t table, T& row) {
  if (fn == nullptr) return dbcode::kUnhandled;
  void* p = &row;
  return fn(conn, db, table, static_cast<int32_t>(sizeof(T)), &p);
}

}  // namespace

int32_t StationDb::Open() {
  if (StationLib().pfOpenDbExA == nullptr) return dbcode::kUnhandled;
  const struct {
    int32_t number;
    const char* name;
  } dbs[] = {{kSysDb, "SYSDB"}, {kAlapDb, "NOXKALAP"}, {kNaploDb, "NOXKNAPLO"}};
  for (const auto& d : dbs) {
    const int32_t rc = StationLib().pfOpenDbExA(conn_, d.number, d.name, 0);
    // A database that is already open counts as success, so Open can be repeated. Any other code
    // stops the loop and leaves the databases opened before it open.
    if (rc != 0 && rc != dbcode::kAlreadyOpen) return rc;
  }
  open_ = true;
  return 0;
}

int32_t StationDb::Begin(const char* name) {
  if (StationLib().pfBeginTransaction == nullptr) return dbcode::kUnhandled;
  const int32_t rc = StationLib().pfBeginTransaction(conn_, name, 0, nullptr);
  // An active transaction is reported by the client as a code, not as a success. It becomes 0
  // here, and joined_ remembers that End must not close it.
  joined_ = rc == dbcode::kTransactionActive;
  return joined_ ? 0 : rc;
}

int32_t StationDb::End(bool commit) {
  if (joined_) {
    // Cleared first so that the next Begin and End start afresh. A joined transaction is not ended
    // here: even with commit false the answer is 0, and the rollback happens when its owner ends
    // it.
    joined_ = false;
    if (!commit && StationLib().pfSetRollbackOnly != nullptr) StationLib().pfSetRollbackOnly(conn_);
    return 0;
  }
  if (StationLib().pfEndTransaction == nullptr) return dbcode::kUnhandled;
  return StationLib().pfEndTransaction(conn_, commit ? 1 : 0);
}

std::string StationDb::MakeId(int32_t value) {
  std::string digits = std::to_string(value);
  // For 6 this gives 22 zeros and "6". An int32_t prints as at most 11 characters, so the
  // subtraction cannot wrap.
  return std::string(23 - digits.size(), '0') + digits;
}

int32_t StationDb::DrawCounter(int32_t db, const char* name, int32_t& value) {
  value = 0;
  if (StationLib().pfDefineKey == nullptr) return dbcode::kUnhandled;
  const int32_t counterTable = 10000;
  // The search key has to be chosen before pfFindRec, as in FindMessage.
  int32_t rc = StationLib().pfDefineKey(conn_, db, counterTable, 0);
  if (rc != 0) return rc;
  CounterRow row{};
  // The row starts zeroed and at most 29 bytes are copied, so the name stays terminated and its
  // unused tail is zero.
  std::strncpy(row.name, name, sizeof row.name - 1);
  rc = RecordCall(StationLib().pfFindRec, conn_, db, counterTable, row);
  // The first draw of a name creates its row: the caller gets 1 and the row stores 2. value is set
  // before the insert, so it counts only when the answer is 0.
  if (rc == dbcode::kNotFound) {
    value = 1;
    CounterRow fresh{};
    std::strncpy(fresh.name, name, sizeof fresh.name - 1);
    fresh.next = 2;
    return RecordCall(StationLib().pfNewRec, conn_, db, counterTable, fresh);
  }
  if (rc != 0) return rc;
  // The last value handed out is 999999998, which stores 999999999; the next draw then fails here.
  // Values thus fit the nine digits of a message file name.
  if (row.next < 1 || row.next >= 999999999) return dbcode::kIdExhausted;
  value = row.next;
  row.next += 1;
  return RecordCall(StationLib().pfModRec, conn_, db, counterTable, row);
}

int32_t StationDb::ServerTime(uint32_t& seconds) {
  if (StationLib().pfGetServerTime == nullptr) return dbcode::kUnhandled;
  return StationLib().pfGetServerTime(conn_, &seconds);
}

int32_t StationDb::FileBlobKind(int32_t& kind) {
  std::vector<dbs::sysdb::FILEBLOBS> kinds;
  const int32_t rc = All(kSysDb, dbs::sysdb::FILEBLOBS::kRecNo, kinds);
  if (rc != 0) return rc;
  for (const auto& k : kinds)
    if (std::strncmp(k.FB_ALIAS, kFileBlobAlias, sizeof k.FB_ALIAS) == 0) {
      kind = k.FB_ID;
      return 0;
    }
  return dbcode::kNotFound;
}

int32_t StationDb::StoreFile(const std::string& bytes, int32_t& address) {
  int32_t kind = 0;
  int32_t rc = FileBlobKind(kind);
  if (rc != 0) return rc;
  if (StationLib().pfWriteData == nullptr) return dbcode::kUnhandled;
  const void* data = bytes.data();
  address = 0;
  return StationLib().pfWriteData(conn_, static_cast<int32_t>(bytes.size()), &data, &address, kind, kBoundBlobMode);
}

int32_t StationDb::ReadFile(int32_t address, int32_t size, std::string& bytes) {
  bytes.clear();
  // Nothing stored is a valid empty result, not an error.
  if (size <= 0) return 0;
  int32_t kind = 0;
  int32_t rc = FileBlobKind(kind);
  if (rc != 0) return rc;
  if (StationLib().pfFindData == nullptr || StationLib().pfFreePtr == nullptr) return dbcode::kUnhandled;
  int32_t got = 0;
  void* block = nullptr;
  rc = StationLib().pfFindData(conn_, &got, &block, size, address, kind, kBoundBlobMode);
  // The length comes from got, which the client sets, not from the requested size.
  if (rc == 0 && block != nullptr) bytes.assign(static_cast<const char*>(block), static_cast<size_t>(got));
  if (block != nullptr) StationLib().pfFreePtr(block);
  return rc;
}

int32_t StationDb::NewMessage(MESSAGESTORE& row) {
  return RecordCall(StationLib().pfNewRec, conn_, kNaploDb, MESSAGESTORE::kRecNo, row);
}

int32_t StationDb::FindMessage(int32_t id, MESSAGESTORE& row) {
  if (StationLib().pfDefineKey == nullptr) return dbcode::kUnhandled;
  int32_t rc = StationLib().pfDefineKey(conn_, kNaploDb, MESSAGESTORE::kRecNo, MESSAGESTORE::Fld::MS_ID);
  if (rc != 0) return rc;
  // Wipes whatever the caller left in the row, so that only MS_ID is set for the search.
  row = MESSAGESTORE{};
  row.MS_ID = id;
  return RecordCall(StationLib().pfFindRec, conn_, kNaploDb, MESSAGESTORE::kRecNo, row);
}

int32_t StationDb::IncomingAccepted(std::vector<MESSAGESTORE>& rows) {
  rows.clear();
  if (StationLib().pfFindList == nullptr || StationLib().pfFreePtr == nullptr) return dbcode::kUnhandled;
  MESSAGESTORE key{};
  key.MS_DIRECTION = 'I';
  key.MS_PROCESS = 'A';
  // Goes in as the size of the key row and comes back as the byte length of the whole result.
  int32_t size = sizeof key;
  void* values = &key;
  void* result = nullptr;
  const int32_t rc = StationLib().pfFindList(conn_, &size, &values, &result, kNaploDb, MESSAGESTORE::kRecNo,
                                             MESSAGESTORE::Fld::DIR_PROC);
  if (rc == 0 && result != nullptr) {
    const size_t n = static_cast<size_t>(size) / sizeof(MESSAGESTORE);
    rows.resize(n);
    std::memcpy(rows.data(), result, n * sizeof(MESSAGESTORE));
  }
  if (result != nullptr) StationLib().pfFreePtr(result);
  // No matching row is an ordinary outcome: 0 with an empty vector.
  return rc == dbcode::kNotFound ? 0 : rc;
}

// Reads a whole table into rows. The template body stands only in this source file, which is
// enough because the private member is used only here.
template <typename T>
int32_t StationDb::All(int32_t db, int32_t table, std::vector<T>& rows) {
  rows.clear();
  if (StationLib().pfGetAllRec == nullptr || StationLib().pfFreePtr == nullptr) return dbcode::kUnhandled;
  int32_t size = 0;
  void* result = nullptr;
  const int32_t rc = StationLib().pfGetAllRec(conn_, db, table, &size, &result);
  if (rc == 0 && result != nullptr) {
    const size_t n = static_cast<size_t>(size) / sizeof(T);
    rows.resize(n);
    std::memcpy(static_cast<void*>(rows.data()), result, n * sizeof(T));
  }
  if (result != nullptr) StationLib().pfFreePtr(result);
  return rc == dbcode::kNotFound ? 0 : rc;
}

int32_t StationDb::Partners(std::vector<PARTNER>& rows) { return All(kAlapDb, PARTNER::kRecNo, rows); }
int32_t StationDb::Counties(std::vector<MEGYEKOD>& rows) { return All(kNaploDb, MEGYEKOD::kRecNo, rows); }
int32_t StationDb::NewPartner(PARTNER& row) {
  return RecordCall(StationLib().pfNewRec, conn_, kAlapDb, PARTNER::kRecNo, row);
}
int32_t StationDb::NewAddress(CIMEK& row) {
  return RecordCall(StationLib().pfNewRec, conn_, kAlapDb, CIMEK::kRecNo, row);
}

}  // namespace halcor
