// The C interface of libqeldbcli.so, the database client library the client layer loads with
// dlopen and binds by these plain names. Every function returns 0 or a result code 10000-10073;
// buffers the library hands out are released with FreePtr, caller buffers stay the caller's.
// Each export is declared with its type from QelDbFunctions.h, the types the client layer binds.
#pragma once

#include <stdint.h>

#include "QelDbApi/QelDbFunctions.h"
#include "qeldbcli_export.h"

#ifdef __cplusplus
extern "C" {
#endif

QELDBCLI_EXPORT QelDbFn_FreePtr FreePtr;

QELDBCLI_EXPORT QelDbFn_CreateDbHandler CreateDbHandler;
QELDBCLI_EXPORT QelDbFn_InitUserEx InitUserEx;
QELDBCLI_EXPORT QelDbFn_SetCode SetCode;
QELDBCLI_EXPORT QelDbFn_FreeDbHandler FreeDbHandler;

QELDBCLI_EXPORT QelDbFn_OpenDbEx OpenDbEx;
QELDBCLI_EXPORT QelDbFn_OpenDbExA OpenDbExA;
QELDBCLI_EXPORT QelDbFn_GetDbDescription GetDbDescription;

QELDBCLI_EXPORT QelDbFn_DefineKey DefineKey;
QELDBCLI_EXPORT QelDbFn_FirstRec FirstRec;
QELDBCLI_EXPORT QelDbFn_PrevRec PrevRec;
QELDBCLI_EXPORT QelDbFn_NextRec NextRec;
QELDBCLI_EXPORT QelDbFn_LastRec LastRec;
QELDBCLI_EXPORT QelDbFn_ReadCurrentRec ReadCurrentRec;

QELDBCLI_EXPORT QelDbFn_FindRec FindRec;
QELDBCLI_EXPORT QelDbFn_FindRecNext FindRecNext;
QELDBCLI_EXPORT QelDbFn_FindRecPrev FindRecPrev;

QELDBCLI_EXPORT QelDbFn_NewRec NewRec;
QELDBCLI_EXPORT QelDbFn_ModRec ModRec;
QELDBCLI_EXPORT QelDbFn_DelRec DelRec;
QELDBCLI_EXPORT QelDbFn_TruncateFile TruncateFile;

QELDBCLI_EXPORT QelDbFn_FindList FindList;
QELDBCLI_EXPORT QelDbFn_FindListOr FindListOr;
QELDBCLI_EXPORT QelDbFn_FindGreater FindGreater;
QELDBCLI_EXPORT QelDbFn_FindLess FindLess;
QELDBCLI_EXPORT QelDbFn_FindBetween FindBetween;
QELDBCLI_EXPORT QelDbFn_GetAllRec GetAllRec;
QELDBCLI_EXPORT QelDbFn_GetCount GetCount;
// Our own: the listed fields of a list's rows, joined to the linked rows of further tables, in one
// read (QelDbFn_FindJoined).
QELDBCLI_EXPORT QelDbFn_FindJoined FindJoined;

QELDBCLI_EXPORT QelDbFn_GetServerTime GetServerTime;

// One transaction per connection over all its databases and the blobs. Lock items are 9 bytes
// each (database, record number, mode); they are checked for shape and are advisory.
QELDBCLI_EXPORT QelDbFn_BeginTransaction BeginTransaction;
QELDBCLI_EXPORT QelDbFn_AddToTransaction AddToTransaction;
QELDBCLI_EXPORT QelDbFn_EndTransaction EndTransaction;
// Marks the open transaction so that its commit rolls back and answers 10009.
QELDBCLI_EXPORT QelDbFn_SetRollbackOnly SetRollbackOnly;
// A read snapshot over several calls: until the matching end (or the connection's first write
// or BeginTransaction) every read sees one state of the store; writers of other connections do
// not wait for it. Nested begins count; inside a write transaction it changes nothing. An end
// without a begin answers 10060.
QELDBCLI_EXPORT QelDbFn_BeginReadTransaction BeginReadTransaction;
QELDBCLI_EXPORT QelDbFn_EndReadTransaction EndReadTransaction;

// Record locks of a connection, seen by every process of the station file.
QELDBCLI_EXPORT QelDbFn_LockRecord LockRecord;
QELDBCLI_EXPORT QelDbFn_UnlockRecord UnlockRecord;
// `holder` has room for 32 bytes: the holder's user name, zero-terminated.
QELDBCLI_EXPORT QelDbFn_WhoMadeLock WhoMadeLock;

QELDBCLI_EXPORT QelDbFn_GetNextId GetNextId;

QELDBCLI_EXPORT QelDbFn_NewBlob NewBlob;
QELDBCLI_EXPORT QelDbFn_DelBlob DelBlob;
QELDBCLI_EXPORT QelDbFn_FindBlob FindBlob;
QELDBCLI_EXPORT QelDbFn_WriteData WriteData;
QELDBCLI_EXPORT QelDbFn_FindData FindData;

QELDBCLI_EXPORT QelDbFn_BookmarkCreate BookmarkCreate;
QELDBCLI_EXPORT QelDbFn_BookmarkDrop BookmarkDrop;
QELDBCLI_EXPORT QelDbFn_BookmarkOperation BookmarkOperation;

QELDBCLI_EXPORT QelDbFn_GetCompanyDataFile GetCompanyDataFile;

// 0 when the user of the block exists, is enabled, gave the right password (and the access code
// when the installation has one); 10002 no such user, 10068 wrong password, 10067 disabled user,
// 10066 access code missing or wrong.
QELDBCLI_EXPORT QelDbFn_CheckLogin CheckLogin;
QELDBCLI_EXPORT QelDbFn_GetLoginUser GetLoginUser;
// Why the connection's last call failed, as the store or the server library said it.
QELDBCLI_EXPORT QelDbFn_GetErrorReason GetErrorReason;

#ifdef QELDB_FAILURE_SWITCH
// Test builds only, never in a release build: see QelDbFn_FailNthWrite.
QELDBCLI_EXPORT QelDbFn_FailNthWrite QelDbFailNthWrite;
// The same for record reads: see QelDbFn_FailNthRead.
QELDBCLI_EXPORT QelDbFn_FailNthRead QelDbFailNthRead;
// A server that goes away and comes back: see QelDbFn_CutConnection.
QELDBCLI_EXPORT QelDbFn_CutConnection QelDbCutConnection;
// A system table of the workshop stand-in: see QelDbFn_MarkSystemTable.
QELDBCLI_EXPORT QelDbFn_MarkSystemTable QelDbMarkSystemTable;
// Whether a connection holds a write transaction that the calling thread began: see
// QelDbFn_HeldWriteTransaction.
QELDBCLI_EXPORT QelDbFn_HeldWriteTransaction QelDbHeldWriteTransaction;
#endif

#ifdef __cplusplus
}
#endif
