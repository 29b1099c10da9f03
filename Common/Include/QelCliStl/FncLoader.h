// The binder of the database client library libqeldbcli.so: loads it once per process and keeps
// one pointer per exported function. A missing library or function leaves its pointer null, so
// the failure shows only when a caller needs that function (DbDescError 10038 with its name).
#pragma once

#include <cstddef>
#include <cstdint>

// Signatures of the functions the system calls; every integer argument is 32 bits wide.
namespace qeldbfn {
using FreePtr = int32_t (*)(void* buffer);
using CreateDbHandler = int32_t (*)(int32_t* connection);
using InitUserEx = int32_t (*)(int32_t connection, const void* userBlock);
using SetCode = int32_t (*)(int32_t connection, int32_t length, const char* code);
using FreeDbHandler = int32_t (*)(int32_t connection);
using OpenDbEx = int32_t (*)(int32_t connection, int32_t db, const char* name);
using OpenDbExA = int32_t (*)(int32_t connection, int32_t db, const char* name, int32_t openMode);
using GetDbDescription = int32_t (*)(int32_t connection, int32_t db, void** result, int32_t* size);
using DefineKey = int32_t (*)(int32_t connection, int32_t db, int32_t table, int32_t field);
// First/Prev/Next/Last/ReadCurrentRec hand out a library buffer; the finds and writes work on the
// caller's copy of the record, passed by the address of its pointer.
using RecordOp = int32_t (*)(int32_t connection, int32_t db, int32_t table, int32_t size, void** record);
using TruncateFile = int32_t (*)(int32_t connection, int32_t db, int32_t table);
using ListOp = int32_t (*)(int32_t connection, int32_t* size, void** values, void** result, int32_t db, int32_t table,
                           int32_t field);
using FindBetween = int32_t (*)(int32_t connection, int32_t db, int32_t table, const void* lower, const void* upper,
                                void** result, int32_t field, int32_t* size);
using GetAllRec = int32_t (*)(int32_t connection, int32_t db, int32_t table, int32_t* size, void** result);
using GetCount = int32_t (*)(int32_t connection, int32_t db, int32_t table, int32_t* count);
using GetNextId = int32_t (*)(int32_t connection, const char* counter, int32_t* value);
using BeginTransaction = int32_t (*)(int32_t connection, const char* name, int32_t lockBytes, const void* lockItems);
using AddToTransaction = int32_t (*)(int32_t connection, int32_t lockBytes, void** lockItems);
using EndTransaction = int32_t (*)(int32_t connection, int32_t commit);
using LockOp = int32_t (*)(int32_t connection, int32_t db, int32_t table, int32_t lockNo);
using NewBlob = int32_t (*)(int32_t connection, int32_t* lobId, int32_t size, const void* data);
using DelBlob = int32_t (*)(int32_t connection, int32_t lobId);
using FindBlob = int32_t (*)(int32_t connection, int32_t lobId, int32_t* size, void** result);
using FindData = int32_t (*)(int32_t connection, int32_t* size, void** result, int32_t requested, int32_t address,
                             int32_t kind, int32_t mode);
using WriteData = int32_t (*)(int32_t connection, int32_t size, const void** data, int32_t* address, int32_t kind,
                              int32_t mode);
using BookmarkCreate = int32_t (*)(int32_t connection, int32_t db, int32_t table, int32_t* bookmark);
using BookmarkDrop = int32_t (*)(int32_t connection, int32_t bookmark);
using BookmarkOperation = int32_t (*)(int32_t connection, int32_t bookmark, char operation);
using GetServerTime = int32_t (*)(int32_t connection, uint32_t* seconds);
using WhoMadeLock = int32_t (*)(int32_t connection, int32_t db, int32_t table, int32_t lockNo, char* holder);
using GetCompanyDataFile = int32_t (*)(int32_t connection, int32_t* size, void** result);
// 0 when the connection's user exists, is enabled and gave the right password.
using CheckLogin = int32_t (*)(int32_t connection);
// Marks the connection's open transaction so that its commit rolls back and fails (10009).
using SetRollbackOnly = int32_t (*)(int32_t connection);
// Bound but called by nothing in the system; typed when a caller appears.
using Uncalled = int32_t (*)();
}  // namespace qeldbfn

// X(pointer name without "pf", exported name, type), in the order of binding. The library's
// two Reindex entry points differ by their argument count; the one of the connection alone is
// exported as ReindexAll.
#define QELDB_FUNCTIONS(X)                                           \
  X(FreePtr, "FreePtr", FreePtr)                                     \
  X(CreateDbHandler, "CreateDbHandler", CreateDbHandler)             \
  X(InitUserEx, "InitUserEx", InitUserEx)                            \
  X(SetCode, "SetCode", SetCode)                                     \
  X(FreeDbHandler, "FreeDbHandler", FreeDbHandler)                   \
  X(ArchiveDb, "ArchiveDb", Uncalled)                                \
  X(RestoreArchive, "RestoreArchive", Uncalled)                      \
  X(CreateDatabase, "CreateDatabase", Uncalled)                      \
  X(Connect, "Connect", Uncalled)                                    \
  X(DropDatabase, "DropDatabase", Uncalled)                          \
  X(CreateTablespace, "CreateTablespace", Uncalled)                  \
  X(Reindex, "Reindex", Uncalled)                                    \
  X(ReindexAll, "ReindexAll", Uncalled)                              \
  X(GetServiceNames, "GetServiceNames", Uncalled)                    \
  X(FindRecNext, "FindRecNext", RecordOp)                            \
  X(FindRecPrev, "FindRecPrev", RecordOp)                            \
  X(StepToRelative, "StepToRelative", Uncalled)                      \
  X(ReadCurrentRec, "ReadCurrentRec", RecordOp)                      \
  X(SetEventPtr, "SetEventPtr", Uncalled)                            \
  X(SetEventCookie, "SetEventCookie", Uncalled)                      \
  X(SqlGetResult, "SqlGetResult", Uncalled)                          \
  X(SqlGetResultText, "SqlGetResultText", Uncalled)                  \
  X(GetServerParam, "GetServerParam", Uncalled)                      \
  X(OpenExtPackage, "OpenExtPackage", Uncalled)                      \
  X(CloseExtPackage, "CloseExtPackage", Uncalled)                    \
  X(CallExtFnc, "CallExtFnc", Uncalled)                              \
  X(CloseDb, "CloseDb", Uncalled)                                    \
  X(OpenDbEx, "OpenDbEx", OpenDbEx)                                  \
  X(OpenDbExA, "OpenDbExA", OpenDbExA)                               \
  X(GetQelVersion, "GetQelVersion", Uncalled)                        \
  X(GetDbDescription, "GetDbDescription", GetDbDescription)          \
  X(BeginTransaction, "BeginTransaction", BeginTransaction)          \
  X(AddToTransaction, "AddToTransaction", AddToTransaction)          \
  X(EndTransaction, "EndTransaction", EndTransaction)                \
  X(FindBlob, "FindBlob", FindBlob)                                  \
  X(NewBlob, "NewBlob", NewBlob)                                     \
  X(DelBlob, "DelBlob", DelBlob)                                     \
  X(FirstRec, "FirstRec", RecordOp)                                  \
  X(PrevRec, "PrevRec", RecordOp)                                    \
  X(NextRec, "NextRec", RecordOp)                                    \
  X(LastRec, "LastRec", RecordOp)                                    \
  X(DefineKey, "DefineKey", DefineKey)                               \
  X(FindRec, "FindRec", RecordOp)                                    \
  X(NewRec, "NewRec", RecordOp)                                      \
  X(ModRec, "ModRec", RecordOp)                                      \
  X(DelRec, "DelRec", RecordOp)                                      \
  X(FindData, "FindData", FindData)                                  \
  X(WriteData, "WriteData", WriteData)                               \
  X(LockRecord, "LockRecord", LockOp)                                \
  X(UnlockRecord, "UnlockRecord", LockOp)                            \
  X(WhoMadeLock, "WhoMadeLock", WhoMadeLock)                         \
  X(GetNextId, "GetNextId", GetNextId)                               \
  X(GetServerTime, "GetServerTime", GetServerTime)                   \
  X(GetStatuses, "GetStatuses", Uncalled)                            \
  X(RaimaStatistic, "RaimaStatistic", Uncalled)                      \
  X(KillUser, "KillUser", Uncalled)                                  \
  X(GetMaxuser, "GetMaxuser", Uncalled)                              \
  X(GetCompanyDataFile, "GetCompanyDataFile", GetCompanyDataFile)    \
  X(CursorCreate, "CursorCreate", Uncalled)                          \
  X(CursorDrop, "CursorDrop", Uncalled)                              \
  X(CursorOperation, "CursorOperation", Uncalled)                    \
  X(BookmarkCreate, "BookmarkCreate", BookmarkCreate)                \
  X(BookmarkDrop, "BookmarkDrop", BookmarkDrop)                      \
  X(BookmarkOperation, "BookmarkOperation", BookmarkOperation)       \
  X(GetCount, "GetCount", GetCount)                                  \
  X(GetConditionedCount, "GetConditionedCount", Uncalled)            \
  X(FindList, "FindList", ListOp)                                    \
  X(FindGreater, "FindGreater", ListOp)                              \
  X(FindLess, "FindLess", ListOp)                                    \
  X(GetAllRec, "GetAllRec", GetAllRec)                               \
  X(SqlOperation, "SqlOperation", Uncalled)                          \
  X(FindListOr, "FindListOr", ListOp)                                \
  X(GetRecLocks, "GetRecLocks", Uncalled)                            \
  X(RestoreTimestamps, "RestoreTimestamps", Uncalled)                \
  X(GetV3FileInfo, "GetV3FileInfo", Uncalled)                        \
  X(GetAllBinaryDescriptor, "GetAllBinaryDescriptor", Uncalled)      \
  X(Restructure, "Restructure", Uncalled)                            \
  X(SetServerParam, "SetServerParam", Uncalled)                      \
  X(LockRecords, "LockRecords", Uncalled)                            \
  X(SetUserInfo, "SetUserInfo", Uncalled)                            \
  X(FindBetween, "FindBetween", FindBetween)                         \
  X(TruncateFile, "TruncateFile", TruncateFile)                      \
  X(ServerLog, "ServerLog", Uncalled)

// Functions of our own library beyond the bound names above, bound the same way.
#define QELDB_EXTRA_FUNCTIONS(X)          \
  X(CheckLogin, "CheckLogin", CheckLogin) \
  X(SetRollbackOnly, "SetRollbackOnly", SetRollbackOnly)

class FncLoader {
public:
  // The environment variable that names the library file to load instead of the usual search.
  static constexpr const char* kLibraryVariable = "QELDBCLI_LIBRARY";
  static constexpr const char* kLibraryName = "libqeldbcli.so";

  struct Binding {
    const char* pointerName;  // "pfFindRec": the argument of 10038
    const char* symbol;       // "FindRec"
  };
  static const Binding kBindings[];
  static const size_t kBindingCount;

  // With `load` the library is searched (see Load) and every function looked up; nothing is
  // reported when that fails. Without it every pointer stays null.
  explicit FncLoader(bool load = true);
  // Loads exactly the given file.
  explicit FncLoader(const char* path);
  ~FncLoader();
  FncLoader(const FncLoader&) = delete;
  FncLoader& operator=(const FncLoader&) = delete;

  // The process-wide loader, made at its first use and kept until the process ends, so that
  // objects torn down late can still reach the library.
  static const FncLoader& Instance();

  bool IsLoaded() const { return module != nullptr; }
  // How many of the bound names' pointers the library filled (the extra functions not counted).
  size_t BoundCount() const;

#define QELDB_POINTER(name, symbol, type) qeldbfn::type pf##name = nullptr;
  QELDB_FUNCTIONS(QELDB_POINTER)
  QELDB_EXTRA_FUNCTIONS(QELDB_POINTER)
#undef QELDB_POINTER

  void* module = nullptr;

private:
  // The override variable when set (that file only), else the program's own folder, else the
  // system's library search.
  void Load();
  void Bind();
  void Clear();
};
