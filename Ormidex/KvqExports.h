// The library's exports declared with the contract's types, so every definition is checked
// against OrmidexApi.h; the version script (exports.map) lists the same names.
#pragma once

#include "KvqGlobals.h"
#include "OrmidexApi/OrmidexApi.h"

KVQ_EXPORT KvqFn_KVQ_ConnectToConnection KVQ_ConnectToConnection;
KVQ_EXPORT KvqFn_KVQ_InitConnection KVQ_InitConnection;
KVQ_EXPORT KvqFn_KVQ_CloseConnection KVQ_CloseConnection;
KVQ_EXPORT KvqFn_KVQ_GetErrorText KVQ_GetErrorText;
