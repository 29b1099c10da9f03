// The exports of libhalcor.so, each declared with its type from HalcorApi.h so the compiler holds
// the library to the contract its binder uses.
#pragma once
#include "HalcorApi/HalcorApi.h"
#include "halcor_export.h"
#ifdef __cplusplus
extern "C" {
#endif
HALCOR_EXPORT HalcorFn_EdiInit EdiInit;
HALCOR_EXPORT HalcorFn_EdiKuldes EdiKuldes;
HALCOR_EXPORT HalcorFn_EdiFogadas EdiFogadas;
HALCOR_EXPORT HalcorFn_EdiErrText EdiErrText;
HALCOR_EXPORT HalcorFn_GetReportLineCount GetReportLineCount;
HALCOR_EXPORT HalcorFn_GetReportLine GetReportLine;
HALCOR_EXPORT HalcorFn_ClearReport ClearReport;
HALCOR_EXPORT HalcorFn_GetNaploszam GetNaploszam;
#ifdef __cplusplus
}
#endif
