// The binder of the database client library libqeldbcli.so: loads it once per process and keeps
// one pointer per exported function. A missing library or function leaves its pointer null, so
// the failure shows only when a caller needs that function (DbDescError 10038 with its name).
#pragma once

#include <cstddef>
#include <cstdint>

#include "QelDbApi/QelDbFunctions.h"

// X(exported name, Typed or Uncalled), in the order of binding; the pointer is pf<name>. A typed
// pointer has the type QelDbFn_<name>, the one the library declares that export with. The
// library's two Reindex entry points differ by their argument count; the one of the connection
// alone is exported as ReindexAll.
#define QELDB_FUNCTIONS(X)            \
  X(FreePtr, Typed)                   \
  X(CreateDbHandler, Typed)           \
  X(InitUserEx, Typed)                \
  X(SetCode, Typed)                   \
  X(FreeDbHandler, Typed)             \
  X(ArchiveDb, Uncalled)              \
  X(RestoreArchive, Uncalled)         \
  X(CreateDatabase, Uncalled)         \
  X(Connect, Uncalled)                \
  X(DropDatabase, Uncalled)           \
  X(CreateTablespace, Uncalled)       \
  X(Reindex, Uncalled)                \
  X(ReindexAll, Uncalled)             \
  X(GetServiceNames, Uncalled)        \
  X(FindRecNext, Typed)               \
  X(FindRecPrev, Typed)               \
  X(StepToRelative, Uncalled)         \
  X(ReadCurrentRec, Typed)            \
  X(SetEventPtr, Uncalled)            \
  X(SetEventCookie, Uncalled)         \
  X(SqlGetResult, Uncalled)           \
  X(SqlGetResultText, Uncalled)       \
  X(GetServerParam, Uncalled)         \
  X(OpenExtPackage, Uncalled)         \
  X(CloseExtPackage, Uncalled)        \
  X(CallExtFnc, Uncalled)             \
  X(CloseDb, Uncalled)                \
  X(OpenDbEx, Typed)                  \
  X(OpenDbExA, Typed)                 \
  X(GetQelVersion, Uncalled)          \
  X(GetDbDescription, Typed)          \
  X(BeginTransaction, Typed)          \
  X(AddToTransaction, Typed)          \
  X(EndTransaction, Typed)            \
  X(FindBlob, Typed)                  \
  X(NewBlob, Typed)                   \
  X(DelBlob, Typed)                   \
  X(FirstRec, Typed)                  \
  X(PrevRec, Typed)                   \
  X(NextRec, Typed)                   \
  X(LastRec, Typed)                   \
  X(DefineKey, Typed)                 \
  X(FindRec, Typed)                   \
  X(NewRec, Typed)                    \
  X(ModRec, Typed)                    \
  X(DelRec, Typed)                    \
  X(FindData, Typed)                  \
  X(WriteData, Typed)                 \
  X(LockRecord, Typed)                \
  X(UnlockRecord, Typed)              \
  X(WhoMadeLock, Typed)               \
  X(GetNextId, Typed)                 \
  X(GetServerTime, Typed)             \
  X(GetStatuses, Uncalled)            \
  X(RaimaStatistic, Uncalled)         \
  X(KillUser, Uncalled)               \
  X(GetMaxuser, Uncalled)             \
  X(GetCompanyDataFile, Typed)        \
  X(CursorCreate, Uncalled)           \
  X(CursorDrop, Uncalled)             \
  X(CursorOperation, Uncalled)        \
  X(BookmarkCreate, Typed)            \
  X(BookmarkDrop, Typed)              \
  X(BookmarkOperation, Typed)         \
  X(GetCount, Typed)                  \
  X(GetConditionedCount, Uncalled)    \
  X(FindList, Typed)                  \
  X(FindGreater, Typed)               \
  X(FindLess, Typed)                  \
  X(GetAllRec, Typed)                 \
  X(SqlOperation, Uncalled)           \
  X(FindListOr, Typed)                \
  X(GetRecLocks, Uncalled)            \
  X(RestoreTimestamps, Uncalled)      \
  X(GetV3FileInfo, Uncalled)          \
  X(GetAllBinaryDescriptor, Uncalled) \
  X(Restructure, Uncalled)            \
  X(SetServerParam, Uncalled)         \
  X(LockRecords, Uncalled)            \
  X(SetUserInfo, Uncalled)            \
  X(FindBetween, Typed)               \
  X(TruncateFile, Typed)              \
  X(ServerLog, Uncalled)

#define QELDB_FN_TYPE_Typed(name) QelDbFn_##name
#define QELDB_FN_TYPE_Uncalled(name) QelDbFn_Uncalled

// Functions of our own library beyond the bound names above, bound the same way.
#define QELDB_EXTRA_FUNCTIONS(X) \
  X(CheckLogin, Typed)           \
  X(SetRollbackOnly, Typed)      \
  X(BeginReadTransaction, Typed) \
  X(EndReadTransaction, Typed)   \
  X(GetLoginUser, Typed)         \
  X(GetErrorReason, Typed)       \
  X(FindJoined, Typed)

// Pointer types by function name (qeldbfn::FindRec) and by family, of the types the library
// declares its exports with (QelDbApi/QelDbFunctions.h).
namespace qeldbfn {
#define QELDB_ALIAS(name, kind) using name = QELDB_FN_TYPE_##kind(name)*;
QELDB_FUNCTIONS(QELDB_ALIAS)
QELDB_EXTRA_FUNCTIONS(QELDB_ALIAS)
#undef QELDB_ALIAS
using RecordOp = QelDbFn_RecordOp*;
using ListOp = QelDbFn_ListOp*;
using LockOp = QelDbFn_LockOp*;
using Uncalled = QelDbFn_Uncalled*;
}  // namespace qeldbfn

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

#define QELDB_POINTER(name, kind) QELDB_FN_TYPE_##kind(name)* pf##name = nullptr;
  QELDB_FUNCTIONS(QELDB_POINTER)
  QELDB_EXTRA_FUNCTIONS(QELDB_POINTER)
#undef QELDB_POINTER

  void* module = nullptr;

private:
  // The override variable when set (that file only), else the copy the process loaded already,
  // else the program's own folder, else the system's library search.
  void Load();
  void Bind();
  void Clear();
};
