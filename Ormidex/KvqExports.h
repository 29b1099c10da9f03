// The library's exports declared with the contract's types, so every definition is checked
// against OrmidexApi.h; the version script (exports.map) lists the same names.
#pragma once

#include "KvqGlobals.h"
#include "OrmidexApi/OrmidexApi.h"

KVQ_EXPORT KvqFn_KVQ_ConnectToConnection KVQ_ConnectToConnection;
KVQ_EXPORT KvqFn_KVQ_InitConnection KVQ_InitConnection;
KVQ_EXPORT KvqFn_KVQ_CloseConnection KVQ_CloseConnection;
KVQ_EXPORT KvqFn_KVQ_GetErrorText KVQ_GetErrorText;
KVQ_EXPORT KvqFn_KVQ_Init KVQ_Init;
KVQ_EXPORT KvqFn_KVQ_ShowFrame KVQ_ShowFrame;
KVQ_EXPORT KvqFn_KVQ_HideFrame KVQ_HideFrame;
KVQ_EXPORT KvqFn_KVQ_ResizeFrame KVQ_ResizeFrame;
KVQ_EXPORT KvqFn_KVQ_DeInit KVQ_DeInit;
KVQ_EXPORT KvqFn_KVQ_AlignToClient KVQ_AlignToClient;
KVQ_EXPORT KvqFn_KVQ_SetKey KVQ_SetKey;
KVQ_EXPORT KvqFn_KVQ_SetSubWin KVQ_SetSubWin;
KVQ_EXPORT KvqFn_KVQ_SetGepjmID KVQ_SetGepjmID;
KVQ_EXPORT KvqFn_KVQ_SetFrameClosedCallbackFn KVQ_SetFrameClosedCallbackFn;
KVQ_EXPORT KvqFn_KVQ_SetFrameParam KVQ_SetFrameParam;
KVQ_EXPORT KvqFn_KVQ_SetMuszerTanusPrintCallbackFn KVQ_SetMuszerTanusPrintCallbackFn;
KVQ_EXPORT KvqFn_KVQ_SetMuszerCallbackFn KVQ_SetMuszerCallbackFn;
KVQ_EXPORT KvqFn_KVQ_SetMuszerTanusSaveCallbackFn KVQ_SetMuszerTanusSaveCallbackFn;
