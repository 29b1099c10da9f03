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

#ifdef __cplusplus
}
#endif
