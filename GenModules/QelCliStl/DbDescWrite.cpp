// DbDescription: writing records, large objects with the deferred-change cache, file blobs,
// transactions, record locks, bookmarks and server counters.
//
// A record write that carries queued large-object changes runs as one unit:
//   1. a transaction is opened, or the one open on the connection is joined;
//   2. new objects are stored and their identifiers put into the record buffer;
//   3. the record is written;
//   4. only then are the replaced or dropped objects dropped.
// On any failure the unit is undone: an opened transaction is rolled back, a joined one loses
// the objects stored in step 2; the record buffer gets its old contents back and the changes
// stay queued. So no record refers to a dropped object and no stored object is left unreferenced.
#include <algorithm>
#include <cstring>

#include "DbDesc_p.h"
#include "QelCliStl/DbDesc.h"
#include "QelUtils/QelUtils.h"
#include "QelDbApi/RecordNo.h"

using namespace dbdesc;

namespace {
using dbcode::kDuplicate;
// Size of the name buffer given to the library, closing zero included, so a lock holder's name has
// at most 31 characters.
constexpr size_t kHolderBuffer = 32;
}  // namespace

// Makes the one library call for a new, modified or deleted record and returns its code;
// interpreting that code is left to WriteRecord.
int DbDescription::CallWrite(int idx, WriteKind kind, const char* function) {
  const FncLoader& lib = Lib();
  const qeldbfn::RecordOp fn = kind == WriteKind::New      ? Need(lib.pfNewRec, "pfNewRec", function, __LINE__)
                               : kind == WriteKind::Modify ? Need(lib.pfModRec, "pfModRec", function, __LINE__)
                                                           : Need(lib.pfDelRec, "pfDelRec", function, __LINE__);
  // The library works on a copy. After a successful new or modify the copy goes back into the
  // buffer, so values the library filled in reach the caller; after a failure or a delete the
  // buffer is unchanged.
  std::vector<char> copy(Buffer(idx), Buffer(idx) + RecSize(idx));
  void* ref = copy.data();
  const int rc = fn(connection, GetDbNumber(), qeldbapi::kFirstRecordNo + idx, RecSize(idx), &ref);
  if (rc == 0 && kind != WriteKind::Delete) CopyBytes(Buffer(idx), copy.data(), copy.size());
  return rc;
}

// Reads a large-object identifier from the record buffer by way of its text form. The value -1
// stands for no object.
int32_t DbDescription::FieldAsId(const std::string& table, const std::string& field) const {
  const int fieldNo = dbStruct->GetFldNo(table, field);
  if (fieldNo < 0) RaiseField(kNoField, "RdmFld::RdmFld", __LINE__, StrVector() << table << field);
  return TextAsLong(dbStruct->GetFldEntry(fieldNo), GetFieldValue(fieldNo), table, field);
}

// Changes the record buffer only; the identifier reaches the database when the record is next
// written.
void DbDescription::SetFieldId(const std::string& table, const std::string& field, int32_t id) {
  const int fieldNo = dbStruct->GetFldNo(table, field);
  if (fieldNo < 0) RaiseField(kNoField, "RdmFld::RdmFld", __LINE__, StrVector() << table << field);
  SetFieldValue(ToStr(id), fieldNo);
}

// Expects the table name in upper case, because queued changes are matched by exact comparison and
// are stored under the upper-case name. The public methods that lead here convert it first.
bool DbDescription::WriteRecord(const std::string& table, WriteKind kind, bool notFoundIsError, const char* function) {
  const int idx = RequireTable(table, function, __LINE__);
  const FncLoader& lib = Lib();
  // Checked before anything is started: if the library lacks the function, the error comes while
  // no transaction has been opened and no object stored.
  Need(kind == WriteKind::New      ? lib.pfNewRec
       : kind == WriteKind::Modify ? lib.pfModRec
                                   : lib.pfDelRec,
       kind == WriteKind::New      ? "pfNewRec"
       : kind == WriteKind::Modify ? "pfModRec"
                                   : "pfDelRec",
       function, __LINE__);
  const bool queued =
      std::any_of(blobCache.begin(), blobCache.end(), [&](const _DbBlobCacheData& e) { return e.table == table; });
  int rc = 0;
  if (!queued) {
    rc = CallWrite(idx, kind, function);
  } else {
    // True if this call opened the transaction and must end it; false if one was already active,
    // whose end belongs to whoever began it.
    const bool owns = TransactionBegin(std::string(), false);
    // Taken before any identifier is changed, since undo restores the buffer from it.
    const std::vector<char> before(Buffer(idx), Buffer(idx) + RecSize(idx));
    // Stored lists objects created by this call, which undo may have to drop. Replaced lists the
    // old ones, which must survive until the record no longer refers to them.
    std::vector<int32_t> stored, replaced;
    // Once the record is written it refers to the new objects, so undo must not drop them in a
    // joined transaction.
    bool written = false;
    auto undo = [&] {
      if (owns) {
        try {
          TransactionEnd(false);
        } catch (...) {
          // The write's own failure goes on; a rollback that fails too adds nothing to it.
        }
      } else if (!written) {
        // The identifier is a copy, so DropLob setting it to -1 leaves the list as it is. Each
        // drop has its own try block, so one failure does not keep the others from being dropped.
        for (int32_t id : stored) {
          try {
            DropLob(id);
          } catch (...) {
            // An object that cannot be dropped is only unreferenced; the write's own failure goes on.
          }
        }
      }
      CopyBytes(Buffer(idx), before.data(), before.size());
    };
    try {
      for (const _DbBlobCacheData& e : blobCache) {
        if (e.table != table) continue;
        const int32_t old = FieldAsId(table, e.field);
        // Mode 1 drops the object, 2 stores a new one and 4 does both. With 17 in the field and
        // mode 4, 17 goes to replaced, the field becomes -1, and a new object 42 is stored and
        // entered. The record is written with 42, then 17 is dropped.
        if (e.mode == 1 || e.mode == 4) {
          if (old != -1) replaced.push_back(old);
          if (kind != WriteKind::Delete) SetFieldId(table, e.field, -1);
        }
        // A record that is deleted needs no new object.
        if ((e.mode == 2 || e.mode == 4) && kind != WriteKind::Delete) {
          int32_t id = -1;
          // Replace is false even for mode 4, because the old object is already listed and must
          // not go before the record is written.
          WriteLob(id, e.bytes.GetData(), static_cast<int>(e.bytes.GetSize()), false);
          stored.push_back(id);
          SetFieldId(table, e.field, id);
        }
      }
      rc = CallWrite(idx, kind, function);
      if (rc == 0) {
        written = true;
        // A drop that raises leads to undo like any other failure. An object that no longer exists
        // makes DropLob return false, which is accepted here.
        for (int32_t id : replaced) DropLob(id);
        // The commit stands inside the try block so that a failed commit is also undone and the
        // changes stay queued.
        if (owns) TransactionEnd(true);
      }
    } catch (...) {
      undo();
      throw;
    }
    // CallWrite reports a library failure by its code, without an exception, so this path needs
    // its own undo.
    if (rc != 0) {
      undo();
    } else {
      // Removed only after success, and only for this table; changes queued for other tables wait
      // for their own write.
      blobCache.erase(std::remove_if(blobCache.begin(), blobCache.end(),
                                     [&](const _DbBlobCacheData& e) { return e.table == table; }),
                      blobCache.end());
    }
  }
  // Both paths meet here. A missing record becomes false if the caller allows it; any other code
  // raises. By then a failed queued write has already been undone.
  if (rc == 0) return true;
  if (rc == kNotFound && !notFoundIsError) return false;
  Raise(rc, function, __LINE__, StrVector(table));
}

// Goes straight to WriteRecord, as a new record is not addressed by a key and needs no switch to
// the primary one.
void DbDescription::Append(const std::string& table) {
  WriteRecord(qelutils::ToUpper(table), WriteKind::New, true, "DbDescription::Append");
}

bool DbDescription::Update(const std::string& table, bool notFoundIsError) {
  return WriteByOption(qelutils::ToUpper(table), WriteKind::Modify, notFoundIsError, "DbDescription::Update");
}

bool DbDescription::Delete(const std::string& table, bool notFoundIsError) {
  return WriteByOption(qelutils::ToUpper(table), WriteKind::Delete, notFoundIsError, "DbDescription::Delete");
}

// With option 0 the write addresses the record by its primary key; the caller's current key is
// put back afterwards, also when the write fails.
bool DbDescription::WriteByOption(const std::string& name, WriteKind kind, bool notFoundIsError, const char* function) {
  const bool byPrimary = Info(name).options.Has(rtoPrimaryKeyWrite);
  const std::string previousKey = GetIndex(name);
  // Raised before the write, so a table without a primary index is not written through whatever
  // key happens to be current.
  if (byPrimary && !SetPrimaryIndex(name)) Raise(kNoUniqueKey, function, __LINE__, StrVector(name));
  bool ok = false;
  try {
    ok = WriteRecord(name, kind, notFoundIsError, function);
  } catch (...) {
    if (byPrimary) {
      try {
        SetIndex(name, previousKey);
      } catch (...) {
        // The write's own failure goes on; a key that cannot be put back is no second error.
      }
    }
    throw;
  }
  // Also reached when the record was not found and the result is false, so the caller's key
  // returns in that case too.
  if (byPrimary) SetIndex(name, previousKey);
  return ok;
}

// An empty name skips the table lookup and passes -1 in place of a record number. A name that is
// given must be known, otherwise RequireTable raises first.
void DbDescription::TruncateTable(const std::string& table) {
  int recNo = -1;
  if (!table.empty())
    recNo = qeldbapi::kFirstRecordNo + RequireTable(qelutils::ToUpper(table), "DbDescription::TruncateTable", __LINE__);
  const auto truncate = DBDESC_NEED(pfTruncateFile, "DbDescription::TruncateTable");
  const int rc = truncate(connection, GetDbNumber(), recNo);
  if (rc != 0) Raise(rc, "DbDescription::TruncateTable", __LINE__);
}

// Stores an object and returns its identifier in lobId, which changes only on success. With
// replace and lobId 17, a new object 42 is stored, 17 is dropped and lobId becomes 42. If dropping
// 17 raises, 42 is dropped again and lobId still says 17.
bool DbDescription::WriteLob(int32_t& lobId, const char* data, int size, bool replace) {
  const auto newBlob = DBDESC_NEED(pfNewBlob, "DbDescription::WriteLob");
  int32_t fresh = -1;
  const int rc = newBlob(connection, &fresh, size, data);
  if (rc != 0) Raise(rc, "DbDescription::WriteLob", __LINE__);
  // The old object goes only once the new one is stored, so a failure never leaves the caller
  // without an object.
  if (replace) {
    try {
      DropLob(lobId);
    } catch (...) {
      try {
        DropLob(fresh);
      } catch (...) {
        // An object that cannot be dropped is only unreferenced; the first failure goes on.
      }
      throw;
    }
  }
  lobId = fresh;
  return true;
}

// Sets lobId to -1 after a successful drop, so a second call with the same variable does nothing
// and returns true. If the object does not exist the result is false and lobId keeps its value.
bool DbDescription::DropLob(int32_t& lobId) {
  if (lobId == -1) return true;
  const auto delBlob = DBDESC_NEED(pfDelBlob, "DbDescription::DropLob");
  const int rc = delBlob(connection, lobId);
  if (rc == 0) {
    lobId = -1;
    return true;
  }
  if (rc == kNotFound) return false;
  Raise(rc, "DbDescription::DropLob", __LINE__);
}

// With deferral on, the bytes are queued until the next write of the record or FlushLobCache.
// Otherwise the object is stored at once, but its identifier goes only into the record buffer, so
// the record must still be written.
bool DbDescription::WriteLob(const std::string& table, const std::string& field, const char* data, int size,
                             bool replace) {
  const std::string name = qelutils::ToUpper(table);
  if (Info(name).options.Has(rtoDeferLobs)) return CacheLob(name, field, data, size, replace ? 4 : 2);
  int32_t id = FieldAsId(name, field);
  const bool ok = WriteLob(id, data, size, replace);
  SetFieldId(name, field, id);
  return ok;
}

bool DbDescription::DropLob(const std::string& table, const std::string& field) {
  const std::string name = qelutils::ToUpper(table);
  if (Info(name).options.Has(rtoDeferLobs)) return CacheLob(name, field, nullptr, 0, 1);
  // The object is dropped at once and the buffer gets -1, while the stored record keeps the old
  // identifier until it is written. If the object was not found, the same identifier is put back.
  int32_t id = FieldAsId(name, field);
  const bool ok = DropLob(id);
  SetFieldId(name, field, id);
  return ok;
}

// On success data points to a new array that the caller must release with delete[], even when size
// is 0. When the result is false, data and size are not touched.
bool DbDescription::ReadLob(int32_t lobId, char*& data, int& size) {
  if (lobId == -1) return false;
  const auto findBlob = DBDESC_NEED(pfFindBlob, "DbDescription::ReadLob");
  LibBuffer block(DBDESC_NEED(pfFreePtr, "DbDescription::ReadLob"));
  int32_t n = 0;
  const int rc = findBlob(connection, lobId, &n, &block.ptr);
  if (rc == kNotFound) {
    // After a failed call the pointer is not to be relied on, so it is cleared and LibBuffer has
    // nothing to release.
    block.ptr = nullptr;
    return false;
  }
  if (rc != 0) {
    block.ptr = nullptr;
    Raise(rc, "DbDescription::ReadLob", __LINE__);
  }
  if (n < 0 || (n > 0 && block.ptr == nullptr)) Raise(kBadPointer, "DbDescription::ReadLob", __LINE__);
  // The library's block must be released through the library's own function, so the caller gets a
  // copy that ordinary delete[] can free.
  char* copy = new char[static_cast<size_t>(n)];
  if (n > 0) std::memcpy(copy, block.ptr, static_cast<size_t>(n));
  data = copy;
  size = n;
  return true;
}

// Keeps one entry for each table and field. The table name must arrive in upper case, as the two
// callers pass it, for WriteRecord and FlushLobCache to find the entry.
bool DbDescription::CacheLob(const std::string& table, const std::string& field, const char* data, int size,
                             char mode) {
  auto it = std::find_if(blobCache.begin(), blobCache.end(),
                         [&](const _DbBlobCacheData& e) { return e.table == table && e.field == field; });
  if (it == blobCache.end()) {
    _DbBlobCacheData entry;
    entry.table = table;
    entry.field = field;
    blobCache.push_back(entry);
    it = blobCache.end() - 1;
  }
  // A drop followed by a store must still remove the object the record had, so the two become one
  // replacement. With 2 alone the old object would stay behind unreferenced.
  if (mode == 2 && it->mode == 1) mode = 4;
  it->mode = mode;
  if (data != nullptr && size > 0) it->bytes.SetData(data, static_cast<size_t>(size));
  return true;
}

// Carries out the queued changes of one table now, in the order they were queued. The record
// itself is not written; the new identifiers are left in the record buffer.
void DbDescription::FlushLobCache(const std::string& table) {
  if (blobCache.empty()) return;
  const std::string name = qelutils::ToUpper(table);
  _RecInfoType& info = Info(name);
  // A copy of the options, since the set itself is changed below. It is declared before the guard
  // that refers to it and so is destroyed after it.
  const RdmTableOptions kept = info.options;
  // The option comes back whatever happens, so a failed flush leaves the table deferring.
  struct Restore {
    _RecInfoType& info;
    const RdmTableOptions& kept;
    ~Restore() { info.options = kept; }
  } restore{info, kept};
  // While this option is set, WriteLob and DropLob would put each change back into the queue
  // instead of carrying it out.
  info.options.Remove(rtoDeferLobs);
  // The index moves on only past entries of other tables, because erasing an entry brings the next
  // one to the same index.
  for (size_t i = 0; i < blobCache.size();) {
    if (blobCache[i].table != name) {
      ++i;
      continue;
    }
    // Worked on as a copy and erased only after its change succeeded. If one raises, it and the
    // later ones stay queued, while the earlier ones are done.
    const _DbBlobCacheData entry = blobCache[i];
    const int size = static_cast<int>(entry.bytes.GetSize());
    if (entry.mode == 2)
      WriteLob(name, entry.field, entry.bytes.GetData(), size, false);
    else if (entry.mode == 1)
      DropLob(name, entry.field);
    else if (entry.mode == 4)
      WriteLob(name, entry.field, entry.bytes.GetData(), size, true);
    blobCache.erase(blobCache.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Copies at most size bytes into buffer and does not report how many. With size 100, a block of
// 250 bytes is cut to 100; one of 40 fills the first 40 and leaves the rest unchanged.
void DbDescription::ReadFileBlob(int32_t address, int size, void* buffer, char mode, int32_t kind) {
  const auto findData = DBDESC_NEED(pfFindData, "DbDescription::ReadFileBlob");
  LibBuffer block(DBDESC_NEED(pfFreePtr, "DbDescription::ReadFileBlob"));
  // Mode 2 needs an explicit kind. In the other modes -1 is replaced by the current database
  // number.
  if (mode == 2 && kind == -1) Raise(kNoField, "DbDescription::ReadFileBlob", __LINE__, StrVector("-1"));
  if (kind == -1) kind = GetDbNumber();
  int32_t length = 0;
  const int rc = findData(connection, &length, &block.ptr, size, address, kind, mode);
  if (rc != 0) {
    block.ptr = nullptr;
    Raise(rc, "DbDescription::ReadFileBlob", __LINE__);
  }
  // The caller's buffer holds `size` bytes; a longer block is cut there.
  const int n = std::clamp(length, 0, std::max(size, 0));
  if (n > 0 && block.ptr == nullptr) Raise(kBadPointer, "DbDescription::ReadFileBlob", __LINE__);
  if (n > 0) std::memcpy(buffer, block.ptr, static_cast<size_t>(n));
}

// Follows the same rule for mode and kind as ReadFileBlob. The address pointer goes to the library
// as it is.
void DbDescription::WriteFileBlob(const char* data, int size, int32_t* address, char mode, int32_t kind) {
  const auto writeData = DBDESC_NEED(pfWriteData, "DbDescription::WriteFileBlob");
  if (mode == 2 && kind == -1) Raise(kNoField, "DbDescription::WriteFileBlob", __LINE__, StrVector("-1"));
  if (kind == -1) kind = GetDbNumber();
  const void* ref = data;
  const int rc = writeData(connection, size, &ref, address, kind, mode);
  if (rc != 0) Raise(rc, "DbDescription::WriteFileBlob", __LINE__);
}

// True means this call opened the transaction, so the caller must end it. False means one was
// already active and must be left to its owner; with mustStart that case raises instead.
bool DbDescription::TransactionBegin(const std::string& name, bool mustStart) {
  const auto begin = DBDESC_NEED(pfBeginTransaction, "DbDescription::TransactionBegin");
  const int rc = begin(connection, name.c_str(), 0, nullptr);
  if (rc == 0) return true;
  if (rc == kTransactionActive && !mustStart) return false;
  Raise(rc, "DbDescription::TransactionBegin", __LINE__, StrVector(name));
}

void DbDescription::TransactionEnd(bool commit) {
  const auto end = DBDESC_NEED(pfEndTransaction, "DbDescription::TransactionEnd");
  const int rc = end(connection, commit ? 1 : 0);
  if (rc != 0) Raise(rc, "DbDescription::TransactionEnd", __LINE__);
}

// Returns the library's code without raising, so the caller has to check it.
int DbDescription::SetRollbackOnly() {
  const auto mark = DBDESC_NEED(pfSetRollbackOnly, "DbDescription::SetRollbackOnly");
  return mark(connection);
}

namespace {

// A free function with all it needs as arguments, so the function returned by LockRelease can call
// it without a DbDescription. False means there was no such lock.
bool Unlock(int32_t connection, int db, int recNo, const std::string& table, int32_t lockNo) {
  const auto unlock = DBDESC_NEED(pfUnlockRecord, "DbDescription::UnlockRecord");
  const int rc = unlock(connection, db, recNo, lockNo);
  if (rc == 0) return true;
  if (rc == kNotFound) return false;
  Raise(rc, "DbDescription::UnlockRecord", __LINE__, StrVector(table));
}

}  // namespace

bool DbDescription::UnlockRecord(const std::string& table, int32_t lockNo) {
  return Unlock(connection, GetDbNumber(), GetRecNo(table), table, lockNo);
}

// Returns a function that releases a lock later. It holds its own copies of the connection,
// database number, record number and name, so it outlives this object and ignores later changes to
// it. The connection must still be open when it is called.
std::function<bool(int32_t)> DbDescription::LockRelease(const std::string& table) const {
  return [connection = connection, db = GetDbNumber(), recNo = GetRecNo(table), table](int32_t lockNo) {
    return Unlock(connection, db, recNo, table, lockNo);
  };
}

// False means the lock is already taken, and holder is then looked up by a second call. If the
// lock has gone by that time, holder keeps its earlier contents.
bool DbDescription::LockRecord(const std::string& table, int32_t lockNo, std::string& holder) {
  const auto lock = DBDESC_NEED(pfLockRecord, "DbDescription::LockRecord");
  const int rc = lock(connection, GetDbNumber(), GetRecNo(table), lockNo);
  if (rc == 0) return true;
  if (rc == kDuplicate) {
    WhoMadeLock(table, lockNo, holder);
    return false;
  }
  Raise(rc, "DbDescription::LockRecord", __LINE__, StrVector(table));
}

bool DbDescription::WhoMadeLock(const std::string& table, int32_t lockNo, std::string& holder) {
  const auto who = DBDESC_NEED(pfWhoMadeLock, "DbDescription::WhoMadeLock");
  char name[kHolderBuffer] = {};
  const int rc = who(connection, GetDbNumber(), GetRecNo(table), lockNo, name);
  // Ends the name even if the library filled all 32 bytes.
  name[kHolderBuffer - 1] = '\0';
  if (rc == 0) {
    holder.assign(name, strnlen(name, kHolderBuffer - 1));
    return true;
  }
  if (rc == kNotFound) return false;
  Raise(rc, "DbDescription::WhoMadeLock", __LINE__, StrVector(table));
}

// Library failures come back as the return code, but an unknown table or a missing library
// function raises. The identifier is set to -1 first, so it has a defined value in those cases.
int DbDescription::CreateBookmark(int* id, const std::string& table) {
  *id = -1;
  const int idx = RequireTable(table, "DbDescription::CreateBookmark", __LINE__);
  const auto create = DBDESC_NEED(pfBookmarkCreate, "DbDescription::CreateBookmark");
  int32_t value = -1;
  const int rc = create(connection, GetDbNumber(), qeldbapi::kFirstRecordNo + idx, &value);
  *id = value;
  return rc;
}

int DbDescription::DropBookmark(int id) {
  const auto drop = DBDESC_NEED(pfBookmarkDrop, "DbDescription::DropBookmark");
  return drop(connection, id);
}

int DbDescription::BookmarkOperation(int id, char operation) {
  const auto op = DBDESC_NEED(pfBookmarkOperation, "DbDescription::BookmarkOperation");
  return op(connection, id, operation);
}

// The counter is looked up in upper case, while an error names it as the caller wrote it. The
// temporary string lasts until the call has returned, so its c_str() stays valid.
int32_t DbDescription::GetNextId(const std::string& counter) {
  const auto next = DBDESC_NEED(pfGetNextId, "DbDescription::GetNextId");
  int32_t value = 0;
  const int rc = next(connection, qelutils::ToUpper(counter).c_str(), &value);
  if (rc != 0) Raise(rc, "DbDescription::GetNextId", __LINE__, StrVector(counter));
  return value;
}

// Asks the server for the count and leaves the selection alone. A not-found answer counts as 0
// records.
int DbDescription::GetRecCount(const std::string& table) const {
  const int idx = RequireTable(table, "DbDescription::GetRecCount", __LINE__);
  const auto count = DBDESC_NEED(pfGetCount, "DbDescription::GetRecCount");
  DBDESC_NEED(pfFreePtr, "DbDescription::GetRecCount");
  int32_t n = 0;
  const int rc = count(connection, GetDbNumber(), qeldbapi::kFirstRecordNo + idx, &n);
  if (rc == 0) return n;
  if (rc == kNotFound) return 0;
  Raise(rc, "DbDescription::GetRecCount", __LINE__);
}

// Keeps the four numbers in the order in which GetVersion hands them back.
void DbDescription::SetVersion(int major, int minor, int sub, int build) {
  version[0] = major;
  version[1] = minor;
  version[2] = sub;
  version[3] = build;
}

void DbDescription::GetVersion(int& major, int& minor, int& sub, int& build) const {
  major = version[0];
  minor = version[1];
  sub = version[2];
  build = version[3];
}
