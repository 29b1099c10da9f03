// The binding of the EDI library libhalcor.so: loaded by absolute path at start-up (the file named
// by an installation setting, a plain name taken from the program's folder) and its eight
// functions bound by name. Tests put a recording table of the eight functions in its place.
#pragma once

#include <string>

#include "HalcorApi/HalcorApi.h"

struct EdiFunctions {
  HalcorFn_EdiInit* EdiInit = nullptr;
  HalcorFn_EdiKuldes* EdiKuldes = nullptr;
  HalcorFn_EdiFogadas* EdiFogadas = nullptr;
  HalcorFn_EdiErrText* EdiErrText = nullptr;
  HalcorFn_GetReportLineCount* GetReportLineCount = nullptr;
  HalcorFn_GetReportLine* GetReportLine = nullptr;
  HalcorFn_ClearReport* ClearReport = nullptr;
  HalcorFn_GetNaploszam* GetNaploszam = nullptr;

  bool Complete() const {
    return EdiInit && EdiKuldes && EdiFogadas && EdiErrText && GetReportLineCount && GetReportLine && ClearReport &&
           GetNaploszam;
  }
};

namespace edi {

inline constexpr const char* kLibraryVariable = "STAVELO_EDI_LIBRARY";
inline constexpr const char* kLibrarySetting = "EdiLibrary";
inline constexpr const char* kLibraryDefault = "libhalcor.so";

// The library's absolute path: the installation setting, a relative name taken from the
// program's folder.
std::string LibraryPath();
// Loads the library and binds all eight names; false with a text naming the library or the
// first missing name. A second call after success does nothing.
bool BindLibrary(std::string& error);
// The bound table; every pointer null before a successful bind.
const EdiFunctions& Functions();
// Tests: replaces the table (a complete one counts as bound).
void SetFunctions(const EdiFunctions& functions);

}  // namespace edi
