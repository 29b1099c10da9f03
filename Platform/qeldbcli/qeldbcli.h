// The C interface of libqeldbcli.so, the database client library the client layer loads with
// dlopen and binds by these plain names. Every function returns 0 or a result code 10000-10072;
// buffers the library hands out are released with FreePtr, caller buffers stay the caller's.
#pragma once

#include <stdint.h>

#include "qeldbcli_export.h"

#ifdef __cplusplus
extern "C" {
#endif

QELDBCLI_EXPORT int32_t FreePtr(void* buffer);

QELDBCLI_EXPORT int32_t CreateDbHandler(int32_t* connection);
QELDBCLI_EXPORT int32_t InitUserEx(int32_t connection, const void* userBlock);
QELDBCLI_EXPORT int32_t SetCode(int32_t connection, int32_t length, const char* code);
QELDBCLI_EXPORT int32_t FreeDbHandler(int32_t connection);

QELDBCLI_EXPORT int32_t OpenDbEx(int32_t connection, int32_t db, const char* name);
QELDBCLI_EXPORT int32_t OpenDbExA(int32_t connection, int32_t db, const char* name, int32_t openMode);
QELDBCLI_EXPORT int32_t GetDbDescription(int32_t connection, int32_t db, void** result, int32_t* size);

QELDBCLI_EXPORT int32_t DefineKey(int32_t connection, int32_t db, int32_t table, int32_t field);
QELDBCLI_EXPORT int32_t FirstRec(int32_t connection, int32_t db, int32_t table, int32_t size, void** result);
QELDBCLI_EXPORT int32_t PrevRec(int32_t connection, int32_t db, int32_t table, int32_t size, void** result);
QELDBCLI_EXPORT int32_t NextRec(int32_t connection, int32_t db, int32_t table, int32_t size, void** result);
QELDBCLI_EXPORT int32_t LastRec(int32_t connection, int32_t db, int32_t table, int32_t size, void** result);
QELDBCLI_EXPORT int32_t ReadCurrentRec(int32_t connection, int32_t db, int32_t table, int32_t size, void** result);

QELDBCLI_EXPORT int32_t FindRec(int32_t connection, int32_t db, int32_t table, int32_t size, void** record);
QELDBCLI_EXPORT int32_t FindRecNext(int32_t connection, int32_t db, int32_t table, int32_t size, void** record);
QELDBCLI_EXPORT int32_t FindRecPrev(int32_t connection, int32_t db, int32_t table, int32_t size, void** record);

QELDBCLI_EXPORT int32_t NewRec(int32_t connection, int32_t db, int32_t table, int32_t size, void** record);
QELDBCLI_EXPORT int32_t ModRec(int32_t connection, int32_t db, int32_t table, int32_t size, void** record);
QELDBCLI_EXPORT int32_t DelRec(int32_t connection, int32_t db, int32_t table, int32_t size, void** record);
QELDBCLI_EXPORT int32_t TruncateFile(int32_t connection, int32_t db, int32_t table);

QELDBCLI_EXPORT int32_t FindList(int32_t connection, int32_t* size, void** values, void** result, int32_t db,
                                 int32_t table, int32_t field);
QELDBCLI_EXPORT int32_t FindListOr(int32_t connection, int32_t* size, void** values, void** result, int32_t db,
                                   int32_t table, int32_t field);
QELDBCLI_EXPORT int32_t FindGreater(int32_t connection, int32_t* size, void** values, void** result, int32_t db,
                                    int32_t table, int32_t field);
QELDBCLI_EXPORT int32_t FindLess(int32_t connection, int32_t* size, void** values, void** result, int32_t db,
                                 int32_t table, int32_t field);
QELDBCLI_EXPORT int32_t FindBetween(int32_t connection, int32_t db, int32_t table, const void* lower,
                                    const void* upper, void** result, int32_t field, int32_t* size);
QELDBCLI_EXPORT int32_t GetAllRec(int32_t connection, int32_t db, int32_t table, int32_t* size, void** result);
QELDBCLI_EXPORT int32_t GetCount(int32_t connection, int32_t db, int32_t table, int32_t* count);

QELDBCLI_EXPORT int32_t GetServerTime(int32_t connection, uint32_t* seconds);

// One transaction per connection over all its databases and the blobs. Lock items are 9 bytes
// each (database, record number, mode); they are checked for shape and are advisory.
QELDBCLI_EXPORT int32_t BeginTransaction(int32_t connection, const char* name, int32_t lockBytes,
                                         const void* lockItems);
QELDBCLI_EXPORT int32_t AddToTransaction(int32_t connection, int32_t lockBytes, void** lockItems);
QELDBCLI_EXPORT int32_t EndTransaction(int32_t connection, int32_t commit);
// Marks the open transaction so that its commit rolls back and answers 10009.
QELDBCLI_EXPORT int32_t SetRollbackOnly(int32_t connection);

// Record locks of a connection, seen by every process of the station file.
QELDBCLI_EXPORT int32_t LockRecord(int32_t connection, int32_t db, int32_t table, int32_t lockNo);
QELDBCLI_EXPORT int32_t UnlockRecord(int32_t connection, int32_t db, int32_t table, int32_t lockNo);
// `holder` has room for 32 bytes: the holder's user name, zero-terminated.
QELDBCLI_EXPORT int32_t WhoMadeLock(int32_t connection, int32_t db, int32_t table, int32_t lockNo, char* holder);

QELDBCLI_EXPORT int32_t GetNextId(int32_t connection, const char* counter, int32_t* value);

QELDBCLI_EXPORT int32_t NewBlob(int32_t connection, int32_t* lobId, int32_t size, const void* data);
QELDBCLI_EXPORT int32_t DelBlob(int32_t connection, int32_t lobId);
QELDBCLI_EXPORT int32_t FindBlob(int32_t connection, int32_t lobId, int32_t* size, void** result);
QELDBCLI_EXPORT int32_t WriteData(int32_t connection, int32_t size, const void** data, int32_t* address,
                                  int32_t kind, int32_t mode);
QELDBCLI_EXPORT int32_t FindData(int32_t connection, int32_t* size, void** result, int32_t requested,
                                 int32_t address, int32_t kind, int32_t mode);

QELDBCLI_EXPORT int32_t BookmarkCreate(int32_t connection, int32_t db, int32_t table, int32_t* bookmark);
QELDBCLI_EXPORT int32_t BookmarkDrop(int32_t connection, int32_t bookmark);
QELDBCLI_EXPORT int32_t BookmarkOperation(int32_t connection, int32_t bookmark, char operation);

QELDBCLI_EXPORT int32_t GetCompanyDataFile(int32_t connection, int32_t* size, void** result);

// 0 when the user of the block exists, is enabled, gave the right password (and the access code
// when the installation has one); 10002 no such user, 10068 wrong password, 10067 disabled user,
// 10066 access code missing or wrong.
QELDBCLI_EXPORT int32_t CheckLogin(int32_t connection);

#ifdef __cplusplus
}
#endif
