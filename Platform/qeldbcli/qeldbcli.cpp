// The exported functions: handle table, argument checks and the catch-all boundary. A handle
// names a connection; each connection serialises its own calls, different connections run in
// parallel. Buffers handed out are recorded, so FreePtr refuses a pointer it never gave.
#include "qeldbcli.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "Connection.h"
#include "RecordBlock.h"
#include "ResultCodes.h"
#include "TextCodec.h"

namespace qeldb {

namespace {

// A number that Registry::Add leaves out when it gives out handles.
constexpr int32_t kNoConnection = 10014;

// What a handle stands for. It is shared: the registry holds one pointer and every running call
// another. The mutex covers all the other members.
struct Slot {
  std::mutex mutex;
  Connection connection;
  // Set when BeginTransaction succeeds and not cleared at the end, so it means something only
  // while the connection is in a transaction.
  std::thread::id writer;  // the thread that began the connection's write transaction
#ifdef QELDB_FAILURE_SWITCH
  int32_t calls = 0;  // the calls asked of it (QelDbCallCount)
#endif
};

// The handles and the handed-out buffers under one mutex, held only for the lookup or change
// itself. Calls take it while they hold a slot's mutex (Hand and Adopt do so), so nothing in here
// may lock a slot while holding mutex_, or two threads could block each other.
class Registry {
public:
  // The slot is built before the lock is taken, so other threads do not wait for its construction.
  int32_t Add() {
    auto slot = std::make_shared<Slot>();
    std::lock_guard lock(mutex_);
    do {
      // Handles run from 1 to INT32_MAX - 1 and then start again at 1; testing before adding keeps
      // the signed counter from overflowing. 0 is never given out. Numbers still in use are passed
      // over, and so is kNoConnection: after 10013 comes 10015.
      next_ = next_ >= INT32_MAX - 1 ? 1 : next_ + 1;
    } while (next_ == kNoConnection || slots_.count(next_) != 0);
    slots_.emplace(next_, std::move(slot));
    return next_;
  }
  // Returns a pointer of the caller's own, so the slot lives on when another thread removes the
  // handle in the meantime.
  std::shared_ptr<Slot> Find(int32_t handle) {
    std::lock_guard lock(mutex_);
    auto it = slots_.find(handle);
    return it == slots_.end() ? nullptr : it->second;
  }
  // A copy, so the caller can lock the slots one after another without holding the registry's
  // mutex.
  std::vector<std::pair<int32_t, std::shared_ptr<Slot>>> All() {
    std::lock_guard lock(mutex_);
    return {slots_.begin(), slots_.end()};
  }
  bool Remove(int32_t handle) {
    std::shared_ptr<Slot> slot;  // released outside the lock
    std::lock_guard lock(mutex_);
    auto it = slots_.find(handle);
    if (it == slots_.end()) return false;
    // Moving the pointer out first means erase destroys no Connection. `slot` is declared before
    // the guard and so goes after it, once the mutex is free. If a call is still running on the
    // slot, that call's pointer is the last one.
    slot = std::move(it->second);
    slots_.erase(it);
    return true;
  }
  // Copies the data into a malloc'ed block that belongs to the caller until FreePtr.
  void* Hand(const void* data, size_t size) {
    // malloc(0) may answer null, which would look like a lack of memory. With one byte, an empty
    // result still has an address of its own that FreePtr accepts.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    // An empty vector may have a null data pointer, which memcpy must not be given even for a
    // length of 0.
    if (size) std::memcpy(p, data, size);
    return Adopt(p);
  }
  // Records a block already in malloc'ed memory as handed out; freed when that fails.
  void* Adopt(void* p) {
    try {
      std::lock_guard lock(mutex_);
      buffers_.insert(p);
    } catch (...) {
      std::free(p);
      throw;
    }
    return p;
  }
  bool Release(void* p) {
    {
      std::lock_guard lock(mutex_);
      // Erasing is also the check: a second FreePtr of the same address finds no entry and is
      // refused. The entry must go before the memory does. Otherwise another thread could get the
      // same address from malloc and record it, and this erase would strike out the new block.
      if (buffers_.erase(p) == 0) return false;
    }
    // When Keep answers true the block has been taken over for later use; otherwise it is freed
    // here.
    if (!SpareBlock::Keep(p)) std::free(p);
    return true;
  }

private:
  std::mutex mutex_;
  int32_t next_ = 0;
  std::unordered_map<int32_t, std::shared_ptr<Slot>> slots_;
  std::unordered_set<void*> buffers_;
};

// Never destroyed: a host may still call in while its own statics are torn down.
Registry& R() {
  static Registry* registry = new Registry;
  return *registry;
}

// Turns every exception into a result code, because none may pass through the C interface; as the
// function is noexcept, one that got out would end the process. A StoreError brings its own code,
// a failed allocation becomes kNoMemory and anything else kUnhandled.
template <class F>
int32_t Guard(F&& f) noexcept {
  try {
    return f();
  } catch (const StoreError& e) {
    return e.Code();
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  } catch (...) {
    return kUnhandled;
  }
}

// Runs `f` on the slot of a living connection, holding the slot's lock, once a lost store
// connection was made anew (`revive`; the calls that end a transaction or snapshot close what
// the lost one left instead); the reason of a failure the store threw is kept for GetErrorReason.
template <bool revive = true, class F>
int32_t OnSlot(int32_t handle, F&& f) noexcept {
  return Guard([&]() -> int32_t {
    // This pointer keeps the slot alive if FreeDbHandler removes the handle during the call. It is
    // declared before the lock, so the mutex is released before the slot can be destroyed.
    std::shared_ptr<Slot> slot = R().Find(handle);
    if (!slot) return kBadConnection;
    std::lock_guard lock(slot->mutex);
    Connection& conn = slot->connection;
    // Cleared at the start of the call, so a reason left by an earlier one is not taken for this
    // one's.
    conn.ClearReason();
#ifdef QELDB_FAILURE_SWITCH
    // Counted before Revive, so calls that fail there are included.
    ++slot->calls;
#endif
    try {
      // When the connection cannot be made anew, its code is the answer and `f` does not run.
      if (revive)
        if (const int32_t rc = conn.Revive(); rc != kOk) return rc;
      return f(*slot);
    } catch (const StoreError& e) {
      // The reason is stored while the slot is still locked; the rethrown error then reaches
      // Guard, which answers its code. Failures that come as a plain result code do not pass here.
      conn.SetReason(e.what());
      throw;
    }
  });
}

// For the calls that need only the connection; BeginTransaction uses OnSlot because it also sets
// the slot's writer.
template <bool revive = true, class F>
int32_t OnConnection(int32_t handle, F&& f) noexcept {
  return OnSlot<revive>(handle, [&](Slot& slot) -> int32_t { return f(slot.connection); });
}

int32_t StepCall(int32_t c, int32_t db, int32_t table, int32_t size, void** result, StepKind kind) {
  return OnConnection(c, [&](Connection& conn) -> int32_t {
    // Checked before Step, so a call with nowhere to put the record does not reach the connection.
    if (result == nullptr) return kBadPointer;
    const uint8_t* record = nullptr;
    const int32_t rc = conn.Step(db, table, size, kind, &record);
    // The record is copied while the slot is locked, so the caller's block does not depend on
    // later calls. On any other code *result stays as it was.
    if (rc == kOk) *result = R().Hand(record, static_cast<size_t>(size));
    return rc;
  });
}

// A call on the caller's own record buffer, which `op(conn, record)` reads or fills.
template <class F>
int32_t RecordCall(int32_t c, void** record, F&& op) {
  return OnConnection(c, [&](Connection& conn) -> int32_t {
    // Both levels are needed: `record` is the address of the caller's pointer, and the bytes are
    // read or written where that points. The pointer itself is not replaced, unlike in StepCall.
    if (record == nullptr || *record == nullptr) return kBadPointer;
    return op(conn, static_cast<uint8_t*>(*record));
  });
}

int32_t FindCall(int32_t c, int32_t db, int32_t table, int32_t size, void** record, FindKind kind) {
  return RecordCall(c, record, [&](Connection& conn, uint8_t* r) { return conn.Find(db, table, size, kind, r); });
}

int32_t WriteCall(int32_t c, int32_t db, int32_t table, int32_t size, void** record, WriteKind kind) {
  return RecordCall(c, record, [&](Connection& conn, uint8_t* r) { return conn.Write(db, table, size, kind, r); });
}

// Hands a block over through a size and a result address.
int32_t HandBlock(int32_t rc, const std::vector<uint8_t>& out, int32_t* size, void** result) {
  // On a failure neither output is touched, so the caller must go by the code and not by the
  // pointer.
  if (rc != kOk) return rc;
  // The length goes out as a signed 32-bit number, so a block of 2147483648 bytes is already
  // refused. The block is handed over before the size is set: if Hand throws, both outputs keep
  // their old values.
  if (out.size() > static_cast<size_t>(INT32_MAX)) return kNoMemory;
  *result = R().Hand(out.data(), out.size());
  *size = static_cast<int32_t>(out.size());
  return kOk;
}

// A call that hands out one block: the pointers are checked first, then `read` fills the block.
template <class F>
int32_t BlockCall(int32_t c, int32_t* size, void** result, F&& read) noexcept {
  return OnConnection(c, [&](Connection& conn) -> int32_t {
    if (size == nullptr || result == nullptr) return kBadPointer;
    std::vector<uint8_t> out;
    // `read` runs as the first argument and fills `out`, which is passed by reference, so
    // HandBlock sees the filled block.
    return HandBlock(read(conn, out), out, size, result);
  });
}

// Hands a list's block over as it stands, or answers 10002 with an empty result.
int32_t HandList(int32_t rc, RecordBlock& out, int32_t* size, void** result) {
  // An empty list gives size 0 and a null pointer, so there is nothing to free. Other failures
  // leave both outputs alone.
  if (rc == kNotFound) {
    *size = 0;
    *result = nullptr;
  }
  if (rc != kOk) return rc;
  if (out.size() > static_cast<size_t>(INT32_MAX)) return kNoMemory;
  // The size is read before Release gives the memory away. Unlike HandBlock, this passes the block
  // on without a copy, so a long list is not in memory twice. If Adopt throws, it has freed the
  // block and the outputs are unchanged.
  const auto bytes = static_cast<int32_t>(out.size());
  *result = R().Adopt(out.Release());
  *size = bytes;
  return kOk;
}

// `size` works both ways: in, the length of the value in bytes; out, the length of the list. A
// search for a 4-byte value that finds ten records of 40 bytes starts with 4 and ends with 400. A
// caller that reuses the variable must set it again before the next search, also after an empty
// result.
int32_t ListCall(int32_t c, int32_t* size, void** values, void** result, int32_t db, int32_t table, int32_t field,
                 ListKind kind) {
  return OnConnection(c, [&](Connection& conn) -> int32_t {
    if (size == nullptr || values == nullptr || *values == nullptr || result == nullptr) return kBadPointer;
    RecordBlock out;
    const int32_t rc = conn.List(db, table, field, kind, static_cast<const uint8_t*>(*values), *size, out);
    return HandList(rc, out, size, result);
  });
}

}  // namespace

}  // namespace qeldb

using namespace qeldb;

extern "C" {

int32_t FreePtr(void* buffer) {
  // Null is refused with kBadPointer and not ignored as free() would do.
  return Guard([&]() -> int32_t { return buffer != nullptr && R().Release(buffer) ? kOk : kBadPointer; });
}

int32_t CreateDbHandler(int32_t* connection) {
  return Guard([&]() -> int32_t {
    // Checked before Add, so no handle is made that the caller could not learn.
    if (connection == nullptr) return kBadPointer;
    *connection = R().Add();
    return kOk;
  });
}

int32_t InitUserEx(int32_t connection, const void* userBlock) {
  return OnConnection(connection, [&](Connection& conn) -> int32_t {
    if (userBlock == nullptr) return kBadPointer;
    return conn.InitUser(static_cast<const uint8_t*>(userBlock));
  });
}

int32_t SetCode(int32_t connection, int32_t length, const char* code) {
  return OnConnection(connection, [&](Connection& conn) { return conn.SetCode(length, code); });
}

int32_t FreeDbHandler(int32_t connection) {
  // Does not take the slot's lock, so it does not wait for a call in progress. New calls get
  // kBadConnection at once, while the running one finishes on its own pointer to the slot.
  return Guard([&]() -> int32_t { return R().Remove(connection) ? kOk : kBadConnection; });
}

int32_t OpenDbExA(int32_t connection, int32_t db, const char* name, int32_t openMode) {
  return OnConnection(connection, [&](Connection& conn) { return conn.OpenDb(db, name, openMode); });
}

int32_t OpenDbEx(int32_t connection, int32_t db, const char* name) { return OpenDbExA(connection, db, name, 0); }

int32_t GetDbDescription(int32_t connection, int32_t db, void** result, int32_t* size) {
  return OnConnection(connection, [&](Connection& conn) -> int32_t {
    if (result == nullptr || size == nullptr) return kBadPointer;
    // Points at bytes the connection keeps; the caller gets a copy, made while the slot is locked.
    const std::vector<uint8_t>* dict = nullptr;
    const int32_t rc = conn.Description(db, &dict);
    if (rc != kOk) return rc;
    *result = R().Hand(dict->data(), dict->size());
    *size = static_cast<int32_t>(dict->size());
    return kOk;
  });
}

int32_t DefineKey(int32_t connection, int32_t db, int32_t table, int32_t field) {
  return OnConnection(connection, [&](Connection& conn) { return conn.DefineKey(db, table, field); });
}

// In this and the four calls below, success puts a new block in *result, which the caller gives
// back through FreePtr.
int32_t FirstRec(int32_t c, int32_t db, int32_t table, int32_t size, void** result) {
  return StepCall(c, db, table, size, result, StepKind::First);
}
int32_t PrevRec(int32_t c, int32_t db, int32_t table, int32_t size, void** result) {
  return StepCall(c, db, table, size, result, StepKind::Prev);
}
int32_t NextRec(int32_t c, int32_t db, int32_t table, int32_t size, void** result) {
  return StepCall(c, db, table, size, result, StepKind::Next);
}
int32_t LastRec(int32_t c, int32_t db, int32_t table, int32_t size, void** result) {
  return StepCall(c, db, table, size, result, StepKind::Last);
}
int32_t ReadCurrentRec(int32_t c, int32_t db, int32_t table, int32_t size, void** result) {
  return StepCall(c, db, table, size, result, StepKind::Current);
}

// Here and in the calls down to DelRec, *record must already point at the caller's own buffer; no
// block is handed out, so there is nothing for FreePtr.
int32_t FindRec(int32_t c, int32_t db, int32_t table, int32_t size, void** record) {
  return FindCall(c, db, table, size, record, FindKind::Equal);
}
int32_t FindRecNext(int32_t c, int32_t db, int32_t table, int32_t size, void** record) {
  return FindCall(c, db, table, size, record, FindKind::Next);
}
int32_t FindRecPrev(int32_t c, int32_t db, int32_t table, int32_t size, void** record) {
  return FindCall(c, db, table, size, record, FindKind::Prev);
}

int32_t NewRec(int32_t c, int32_t db, int32_t table, int32_t size, void** record) {
  return WriteCall(c, db, table, size, record, WriteKind::New);
}
int32_t ModRec(int32_t c, int32_t db, int32_t table, int32_t size, void** record) {
  return WriteCall(c, db, table, size, record, WriteKind::Modify);
}
int32_t DelRec(int32_t c, int32_t db, int32_t table, int32_t size, void** record) {
  return WriteCall(c, db, table, size, record, WriteKind::Delete);
}

int32_t TruncateFile(int32_t connection, int32_t db, int32_t table) {
  return OnConnection(connection, [&](Connection& conn) { return conn.Truncate(db, table); });
}

int32_t FindList(int32_t c, int32_t* size, void** values, void** result, int32_t db, int32_t table, int32_t field) {
  return ListCall(c, size, values, result, db, table, field, ListKind::Equal);
}
int32_t FindListOr(int32_t c, int32_t* size, void** values, void** result, int32_t db, int32_t table, int32_t field) {
  return ListCall(c, size, values, result, db, table, field, ListKind::AnyOf);
}
// Asks for ListKind::AtLeast and not for strictly greater values; FindLess likewise asks for
// AtMost.
int32_t FindGreater(int32_t c, int32_t* size, void** values, void** result, int32_t db, int32_t table, int32_t field) {
  return ListCall(c, size, values, result, db, table, field, ListKind::AtLeast);
}
int32_t FindLess(int32_t c, int32_t* size, void** values, void** result, int32_t db, int32_t table, int32_t field) {
  return ListCall(c, size, values, result, db, table, field, ListKind::AtMost);
}

int32_t FindBetween(int32_t c, int32_t db, int32_t table, const void* lower, const void* upper, void** result,
                    int32_t field, int32_t* size) {
  return OnConnection(c, [&](Connection& conn) -> int32_t {
    // `size` is read as well as written: it brings one length that holds for both bounds and takes
    // back the length of the list.
    if (lower == nullptr || upper == nullptr || result == nullptr || size == nullptr) return kBadPointer;
    RecordBlock out;
    const int32_t rc = conn.Between(db, table, field, *size, static_cast<const uint8_t*>(lower),
                                    static_cast<const uint8_t*>(upper), out);
    return HandList(rc, out, size, result);
  });
}

// Here `size` is only an output, as there is no value to measure. An empty table's kNotFound sets
// it to 0 and the result to null.
int32_t GetAllRec(int32_t c, int32_t db, int32_t table, int32_t* size, void** result) {
  return OnConnection(c, [&](Connection& conn) -> int32_t {
    if (size == nullptr || result == nullptr) return kBadPointer;
    RecordBlock out;
    return HandList(conn.All(db, table, out), out, size, result);
  });
}

int32_t FindJoined(int32_t c, int32_t kind, int32_t size, const void* value, int32_t memberCount,
                   const QelDbJoinMember* members, void** result, int32_t* resultSize) {
  return OnConnection(c, [&](Connection& conn) -> int32_t {
    // The value's length comes by value and the list's goes to `resultSize`, so the two do not
    // share a variable as in FindList. `members` may not be null even when the count is 0.
    if (value == nullptr || members == nullptr || result == nullptr || resultSize == nullptr) return kBadPointer;
    RecordBlock out;
    const int32_t rc = conn.Joined(kind, size, static_cast<const uint8_t*>(value), memberCount, members, out);
    return HandList(rc, out, resultSize, result);
  });
}

int32_t GetCount(int32_t c, int32_t db, int32_t table, int32_t* count) {
  return OnConnection(c, [&](Connection& conn) -> int32_t {
    if (count == nullptr) return kBadPointer;
    return conn.Count(db, table, count);
  });
}

int32_t GetServerTime(int32_t c, uint32_t* seconds) {
  return OnConnection(c, [&](Connection& conn) -> int32_t {
    if (seconds == nullptr) return kBadPointer;
    return conn.ServerTime(seconds);
  });
}

int32_t BeginTransaction(int32_t c, const char* name, int32_t lockBytes, const void* lockItems) {
  return OnSlot(c, [&](Slot& slot) -> int32_t {
    // The name must be given but is not used any further.
    if (name == nullptr) return kBadPointer;
    const int32_t rc = slot.connection.BeginTransaction(lockBytes, lockItems);
    // Recorded only on success, so a refused begin does not change whose transaction it is.
    if (rc == kOk) slot.writer = std::this_thread::get_id();
    return rc;
  });
}

int32_t AddToTransaction(int32_t c, int32_t lockBytes, void** lockItems) {
  return OnConnection(c, [&](Connection& conn) -> int32_t {
    // A null list is accepted when there are no bytes to read from it, and goes on as null; with 8
    // bytes announced it is refused.
    if (lockBytes > 0 && lockItems == nullptr) return kBadPointer;
    return conn.AddToTransaction(lockBytes, lockItems ? *lockItems : nullptr);
  });
}

int32_t EndTransaction(int32_t c, int32_t commit) {
  // Any nonzero value asks for a commit, 2 as much as 1.
  return OnConnection<false>(c, [&](Connection& conn) { return conn.EndTransaction(commit != 0); });
}

int32_t SetRollbackOnly(int32_t c) {
  return OnConnection<false>(c, [](Connection& conn) { return conn.SetRollbackOnly(); });
}

int32_t BeginReadTransaction(int32_t c) {
  return OnConnection(c, [](Connection& conn) { return conn.BeginRead(); });
}

int32_t EndReadTransaction(int32_t c) {
  return OnConnection<false>(c, [](Connection& conn) { return conn.EndRead(); });
}

#ifdef QELDB_FAILURE_SWITCH
int32_t QelDbFailNthWrite(int32_t c, int32_t nth, int32_t code) {
  return OnConnection(c, [&](Connection& conn) { return conn.FailNthWrite(nth, code); });
}

int32_t QelDbFailNthRead(int32_t c, int32_t nth, int32_t code) {
  return OnConnection(c, [&](Connection& conn) { return conn.FailNthRead(nth, code); });
}

int32_t QelDbCutConnection(int32_t c, int32_t cut) {
  // Revive is skipped, so the switch acts on the connection as it stands.
  return OnConnection<false>(c, [&](Connection& conn) { return conn.CutConnection(cut != 0); });
}

int32_t QelDbCallCount(int32_t c) {
  // Goes round OnSlot, so asking neither adds to the count nor clears the reason. An unknown
  // handle gives -1, because any other result is a count.
  const std::shared_ptr<Slot> slot = R().Find(c);
  if (!slot) return -1;
  std::lock_guard lock(slot->mutex);
  return slot->calls;
}

int32_t QelDbMarkSystemTable(int32_t c, int32_t db, int32_t table) {
  return OnConnection(c, [&](Connection& conn) { return conn.MarkSystemTable(db, table); });
}

// Looks for a connection whose open write transaction was begun by the calling thread. With none,
// the handle is 0, which no connection has, and the code kNoTransaction. With several, whichever
// the table lists first is reported.
int32_t QelDbHeldWriteTransaction(int32_t* connection) {
  return Guard([&]() -> int32_t {
    if (connection == nullptr) return kBadPointer;
    *connection = 0;
    for (const auto& [handle, slot] : R().All()) {
      // One slot is locked at a time, and a slot busy with another thread's call is waited for.
      std::lock_guard lock(slot->mutex);
      // The transaction is tested as well as the thread, since `writer` keeps its value after the
      // transaction has ended.
      if (!slot->connection.InTransaction() || slot->writer != std::this_thread::get_id()) continue;
      *connection = handle;
      return kOk;
    }
    return kNoTransaction;
  });
}
#endif

int32_t LockRecord(int32_t c, int32_t db, int32_t table, int32_t lockNo) {
  return OnConnection(c, [&](Connection& conn) { return conn.LockRecord(db, table, lockNo); });
}

int32_t UnlockRecord(int32_t c, int32_t db, int32_t table, int32_t lockNo) {
  return OnConnection(c, [&](Connection& conn) { return conn.UnlockRecord(db, table, lockNo); });
}

int32_t WhoMadeLock(int32_t c, int32_t db, int32_t table, int32_t lockNo, char* holder) {
  return OnConnection(c, [&](Connection& conn) { return conn.WhoMadeLock(db, table, lockNo, holder); });
}

int32_t GetNextId(int32_t c, const char* counter, int32_t* value) {
  return OnConnection(c, [&](Connection& conn) { return conn.NextId(counter, value); });
}

int32_t NewBlob(int32_t c, int32_t* lobId, int32_t size, const void* data) {
  return OnConnection(c, [&](Connection& conn) { return conn.NewBlob(size, data, lobId); });
}

int32_t DelBlob(int32_t c, int32_t lobId) {
  return OnConnection(c, [&](Connection& conn) { return conn.DelBlob(lobId); });
}

int32_t FindBlob(int32_t c, int32_t lobId, int32_t* size, void** result) {
  return BlockCall(c, size, result,
                   [&](Connection& conn, std::vector<uint8_t>& out) { return conn.FindBlob(lobId, out); });
}

int32_t WriteData(int32_t c, int32_t size, const void** data, int32_t* address, int32_t kind, int32_t mode) {
  return OnConnection(c, [&](Connection& conn) -> int32_t {
    // The outer pointer is checked here because it is read here; *data and `address` go on to the
    // connection as they came.
    if (data == nullptr) return kBadPointer;
    return conn.WriteData(size, *data, address, kind, mode);
  });
}

int32_t FindData(int32_t c, int32_t* size, void** result, int32_t requested, int32_t address, int32_t kind,
                 int32_t mode) {
  return BlockCall(c, size, result, [&](Connection& conn, std::vector<uint8_t>& out) {
    // `requested` is the length asked for; the length of what was read goes out through `size`.
    return conn.FindData(requested, address, kind, mode, out);
  });
}

int32_t BookmarkCreate(int32_t c, int32_t db, int32_t table, int32_t* bookmark) {
  return OnConnection(c, [&](Connection& conn) { return conn.BookmarkCreate(db, table, bookmark); });
}

int32_t BookmarkDrop(int32_t c, int32_t bookmark) {
  return OnConnection(c, [&](Connection& conn) { return conn.BookmarkDrop(bookmark); });
}

int32_t BookmarkOperation(int32_t c, int32_t bookmark, char operation) {
  return OnConnection(c, [&](Connection& conn) { return conn.BookmarkOperation(bookmark, operation); });
}

int32_t GetCompanyDataFile(int32_t c, int32_t* size, void** result) {
  return BlockCall(c, size, result,
                   [](Connection& conn, std::vector<uint8_t>& out) { return conn.CompanyDataFile(out); });
}

int32_t CheckLogin(int32_t c) {
  return OnConnection(c, [](Connection& conn) { return conn.CheckLogin(); });
}

int32_t GetErrorReason(int32_t c, char* text, int32_t size) {
  // Uses Guard and not OnSlot, which would clear the very reason asked for. So it can be asked
  // repeatedly until the next call on the connection.
  return Guard([&]() -> int32_t {
    if (text == nullptr || size <= 0) return kBadPointer;
    std::shared_ptr<Slot> slot = R().Find(c);
    if (!slot) return kBadConnection;
    // `reason` refers to the connection's own text, so the lock is held until it has been copied.
    std::lock_guard lock(slot->mutex);
    const std::string& reason = slot->connection.Reason();
    // With no reason kept, `text` is left untouched.
    if (reason.empty()) return kNotFound;
    const std::string cp = Cp1250Of(reason.data(), reason.size());
    // One byte is kept for the terminator: a reason of 25 characters in a buffer of 10 gives 9 and
    // the zero, and a size of 1 gives an empty string. The cut comes after the conversion to code
    // page 1250, where each character is one byte, so none is split.
    const size_t n = std::min(cp.size(), static_cast<size_t>(size) - 1);
    std::memcpy(text, cp.data(), n);
    text[n] = '\0';
    return kOk;
  });
}

int32_t GetLoginUser(int32_t c, int32_t* userId, char* name) {
  return OnConnection(c, [&](Connection& conn) -> int32_t {
    // Both outputs are required; a caller that wants only the number must still pass a buffer for
    // the name.
    if (userId == nullptr || name == nullptr) return kBadPointer;
    return conn.LoginUser(userId, name);
  });
}

}  // extern "C"
