/* The C interface of libhalcor.so, the EDI library the station binds by these plain names at
   start-up. The types are the one contract between the library and its binder; every function
   catches everything at the boundary and texts are written bounded and zero-terminated. */
#pragma once
#include <stdint.h>
#ifdef __cplusplus
extern "C" {
#endif
/* Keeps the connection handle of the station's database client; may be called again. */
typedef int32_t HalcorFn_EdiInit(int32_t connection);
/* Writes one message file into the output folder and stores it: 0 or an error code. */
typedef int32_t HalcorFn_EdiKuldes(const char* code, const char* data, int32_t length);
/* Reads every message file of the input folder: 0, or the number of refused files. */
typedef int32_t HalcorFn_EdiFogadas(void);
typedef int32_t HalcorFn_EdiErrText(char* buffer, int32_t size);
typedef int32_t HalcorFn_GetReportLineCount(void);
typedef int32_t HalcorFn_GetReportLine(char* buffer, int32_t size, int32_t index);
typedef int32_t HalcorFn_ClearReport(void);
/* The log numbers of a stored "E" message joined by "%" (empty for "T"): 0 or an error code. */
typedef int32_t HalcorFn_GetNaploszam(int32_t id, char* buffer, int32_t size);
#ifdef __cplusplus
}
#endif
