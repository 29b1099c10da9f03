/* The function types of the database client library, one per name the client layer binds.
   The library declares each export with its type and the client layer's pointers have the
   same types, so the compiler proves that both sides agree. C types only. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t QelDbFn_FreePtr(void* buffer);

typedef int32_t QelDbFn_CreateDbHandler(int32_t* connection);
typedef int32_t QelDbFn_InitUserEx(int32_t connection, const void* userBlock);
typedef int32_t QelDbFn_SetCode(int32_t connection, int32_t length, const char* code);
typedef int32_t QelDbFn_FreeDbHandler(int32_t connection);

typedef int32_t QelDbFn_OpenDbEx(int32_t connection, int32_t db, const char* name);
typedef int32_t QelDbFn_OpenDbExA(int32_t connection, int32_t db, const char* name, int32_t openMode);
typedef int32_t QelDbFn_GetDbDescription(int32_t connection, int32_t db, void** result, int32_t* size);

typedef int32_t QelDbFn_DefineKey(int32_t connection, int32_t db, int32_t table, int32_t field);
/* First/Prev/Next/Last/ReadCurrentRec hand out a library buffer; the finds and writes work on
   the caller's copy of the record, passed by the address of its pointer. */
typedef int32_t QelDbFn_RecordOp(int32_t connection, int32_t db, int32_t table, int32_t size, void** record);
typedef QelDbFn_RecordOp QelDbFn_FirstRec;
typedef QelDbFn_RecordOp QelDbFn_PrevRec;
typedef QelDbFn_RecordOp QelDbFn_NextRec;
typedef QelDbFn_RecordOp QelDbFn_LastRec;
typedef QelDbFn_RecordOp QelDbFn_ReadCurrentRec;
typedef QelDbFn_RecordOp QelDbFn_FindRec;
typedef QelDbFn_RecordOp QelDbFn_FindRecNext;
typedef QelDbFn_RecordOp QelDbFn_FindRecPrev;
typedef QelDbFn_RecordOp QelDbFn_NewRec;
typedef QelDbFn_RecordOp QelDbFn_ModRec;
typedef QelDbFn_RecordOp QelDbFn_DelRec;
typedef int32_t QelDbFn_TruncateFile(int32_t connection, int32_t db, int32_t table);

typedef int32_t QelDbFn_ListOp(int32_t connection, int32_t* size, void** values, void** result, int32_t db,
                               int32_t table, int32_t field);
typedef QelDbFn_ListOp QelDbFn_FindList;
typedef QelDbFn_ListOp QelDbFn_FindListOr;
typedef QelDbFn_ListOp QelDbFn_FindGreater;
typedef QelDbFn_ListOp QelDbFn_FindLess;
typedef int32_t QelDbFn_FindBetween(int32_t connection, int32_t db, int32_t table, const void* lower, const void* upper,
                                    void** result, int32_t field, int32_t* size);
typedef int32_t QelDbFn_GetAllRec(int32_t connection, int32_t db, int32_t table, int32_t* size, void** result);
typedef int32_t QelDbFn_GetCount(int32_t connection, int32_t db, int32_t table, int32_t* count);

/* One table of a joined list (FindJoined, our own call): a table of a database open on the
   connection and the fields each answered row carries of it. The first member is the listed
   table and `field` the list's field; a later member hangs under the earlier member `master`
   (0 the first): its rows are those whose `field` equals the master row's `masterField`. */
typedef struct QelDbJoinMember {
  int32_t db;
  int32_t table;
  int32_t field;
  int32_t master;
  int32_t masterField;
  int32_t fieldCount;
  const int32_t* fields;
} QelDbJoinMember;

/* The kinds of FindJoined: the first member's rows as FindList, FindGreater or FindLess list them. */
#define QELDB_JOIN_EQUAL 0
#define QELDB_JOIN_AT_LEAST 1
#define QELDB_JOIN_AT_MOST 2
/* The most members one FindJoined joins. */
#define QELDB_JOIN_MEMBERS 8

/* The rows of a list of the first member's table (`kind`, the value in the record of `size`
   bytes at `value`), each joined to every combination of the later members' linked rows: a
   member that has no linked row takes part once, standing on none. Each answered row holds, back
   to back, the listed fields of the first member, then for each later member one byte (1: it
   stands on a row, 0: none) and its listed fields; a field's bytes are those of the record image
   (zero where the member stands on none). Order: the list's, then each later member's rows in
   insertion order, the earlier members first. The block is the library's (FreePtr); 10002 with
   size 0 and no block when nothing is listed. */
typedef int32_t QelDbFn_FindJoined(int32_t connection, int32_t kind, int32_t size, const void* value,
                                   int32_t memberCount, const QelDbJoinMember* members, void** result,
                                   int32_t* resultSize);

typedef int32_t QelDbFn_GetServerTime(int32_t connection, uint32_t* seconds);

typedef int32_t QelDbFn_BeginTransaction(int32_t connection, const char* name, int32_t lockBytes,
                                         const void* lockItems);
typedef int32_t QelDbFn_AddToTransaction(int32_t connection, int32_t lockBytes, void** lockItems);
typedef int32_t QelDbFn_EndTransaction(int32_t connection, int32_t commit);
typedef int32_t QelDbFn_SetRollbackOnly(int32_t connection);
typedef int32_t QelDbFn_BeginReadTransaction(int32_t connection);
typedef int32_t QelDbFn_EndReadTransaction(int32_t connection);

typedef int32_t QelDbFn_LockOp(int32_t connection, int32_t db, int32_t table, int32_t lockNo);
typedef QelDbFn_LockOp QelDbFn_LockRecord;
typedef QelDbFn_LockOp QelDbFn_UnlockRecord;
/* `holder` has room for 32 bytes: the holder's user name, zero-terminated. */
typedef int32_t QelDbFn_WhoMadeLock(int32_t connection, int32_t db, int32_t table, int32_t lockNo, char* holder);

typedef int32_t QelDbFn_GetNextId(int32_t connection, const char* counter, int32_t* value);

typedef int32_t QelDbFn_NewBlob(int32_t connection, int32_t* lobId, int32_t size, const void* data);
typedef int32_t QelDbFn_DelBlob(int32_t connection, int32_t lobId);
typedef int32_t QelDbFn_FindBlob(int32_t connection, int32_t lobId, int32_t* size, void** result);
typedef int32_t QelDbFn_WriteData(int32_t connection, int32_t size, const void** data, int32_t* address, int32_t kind,
                                  int32_t mode);
typedef int32_t QelDbFn_FindData(int32_t connection, int32_t* size, void** result, int32_t requested, int32_t address,
                                 int32_t kind, int32_t mode);

typedef int32_t QelDbFn_BookmarkCreate(int32_t connection, int32_t db, int32_t table, int32_t* bookmark);
typedef int32_t QelDbFn_BookmarkDrop(int32_t connection, int32_t bookmark);
typedef int32_t QelDbFn_BookmarkOperation(int32_t connection, int32_t bookmark, char operation);

typedef int32_t QelDbFn_GetCompanyDataFile(int32_t connection, int32_t* size, void** result);

/* 0 when the connection's user exists, is enabled and gave the right password. */
typedef int32_t QelDbFn_CheckLogin(int32_t connection);

/* The connection's logged-in user: the account id of "dbuser" and the name, at most 31 bytes and
   a terminator into the 32 bytes at `name`. The CheckLogin code when nobody is logged in. */
typedef int32_t QelDbFn_GetLoginUser(int32_t connection, int32_t* userId, char* name);

/* Why the connection's last call failed, as the store or the server library said it
   (Windows-1250, one or more lines, never an address's password or any other secret): the text
   cut to `size` - 1 bytes and a terminator, 0; 10002 when that call gave no reason; 10050
   without a buffer. Asked after a failed call, before the next one, which forgets it. */
typedef int32_t QelDbFn_GetErrorReason(int32_t connection, char* text, int32_t size);

/* Test builds of our library only (exported as QelDbFailNthWrite): the nth store write,
   database open or transaction begin of the connection from now answers `code` instead of
   happening, a commit so failed rolls back, a begin so failed opens nothing; nth 0 switches it
   off. The code QELDB_KILL_AT_WRITE ends the process there with SIGKILL instead, as a workplace
   that dies at that point. Never bound by the system itself. */
typedef int32_t QelDbFn_FailNthWrite(int32_t connection, int32_t nth, int32_t code);
#define QELDB_KILL_AT_WRITE (-9)
/* Test builds only (exported as QelDbFailNthRead): the nth record read (find, step, list) of the
   connection from now answers `code` instead of reading; nth 0 switches it off. */
typedef int32_t QelDbFn_FailNthRead(int32_t connection, int32_t nth, int32_t code);
/* Test builds only (exported as QelDbCutConnection): `cut` 1 acts as the server of the
   connection going away (its transaction and snapshot go with it; every call but those that end
   them answers 10015), 0 as the server coming back (the next call with no transaction or
   snapshot open connects again, checking the login and taking the record locks anew). */
typedef int32_t QelDbFn_CutConnection(int32_t connection, int32_t cut);
/* Test builds only (exported as QelDbCallCount): how many calls the connection was asked so far,
   cut or not (a call while cut is one that reached for the server); -1 for no such connection. */
typedef int32_t QelDbFn_CallCount(int32_t connection);
/* Test builds only (exported as QelDbMarkSystemTable): every record read (find, step) of the
   table on the connection answers 10025 from now, as the workshop product's server does on its
   system records; 10004 or 10018 for a database not open or a table it lacks. */
typedef int32_t QelDbFn_MarkSystemTable(int32_t connection, int32_t db, int32_t table);
/* Test builds only (exported as QelDbHeldWriteTransaction): 0 and the connection's handle when a
   connection of this process holds an open write transaction that the calling thread began,
   10060 and 0 when none does. The check that no window waits inside a transaction asks it. */
typedef int32_t QelDbFn_HeldWriteTransaction(int32_t* connection);

/* Bound by name but called by nothing in the system; typed when a caller appears. */
typedef int32_t QelDbFn_Uncalled(void);

#ifdef __cplusplus
}
#endif
