// Loading libhalcor.so once per process and binding its eight plain names.
#include "EdiLibrary.h"

#include <dlfcn.h>

#include "Win/Registry.h"

namespace edi {
namespace {

// Created on first use and shared by BindLibrary, Functions and SetFunctions.
EdiFunctions& Table() {
  static EdiFunctions table;
  return table;
}

}  // namespace

std::string LibraryPath() { return win::InstallationFilePath(kLibraryVariable, kLibrarySetting, kLibraryDefault); }

bool BindLibrary(std::string& error) {
  if (Table().Complete()) return true;
  const std::string path = LibraryPath();
  // RTLD_NOW resolves the library's undefined symbols at once, so a broken library fails here and
  // not in the middle of a send. RTLD_LOCAL keeps its names from resolving symbols of libraries
  // loaded later.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    error = "Az EDI könyvtár nem tölthető be: " + path;
    return false;
  }
  // Filled aside and copied only when all eight names are found, so a failed bind leaves the
  // shared table as it was.
  EdiFunctions bound;
  const struct {
    const char* name;
    void** slot;
  } names[] = {
      {"EdiInit", reinterpret_cast<void**>(&bound.EdiInit)},
      {"EdiKuldes", reinterpret_cast<void**>(&bound.EdiKuldes)},
      {"EdiFogadas", reinterpret_cast<void**>(&bound.EdiFogadas)},
      {"EdiErrText", reinterpret_cast<void**>(&bound.EdiErrText)},
      {"GetReportLineCount", reinterpret_cast<void**>(&bound.GetReportLineCount)},
      {"GetReportLine", reinterpret_cast<void**>(&bound.GetReportLine)},
      {"ClearReport", reinterpret_cast<void**>(&bound.ClearReport)},
      {"GetNaploszam", reinterpret_cast<void**>(&bound.GetNaploszam)},
  };
  for (const auto& n : names) {
    *n.slot = ::dlsym(module, n.name);
    if (*n.slot == nullptr) {
      error = std::string("Az EDI könyvtárból hiányzik a függvény: ") + n.name + " (" + path + ")";
      ::dlclose(module);
      return false;
    }
  }
  // The module stays loaded from here on, because the table's pointers lead into it.
  Table() = bound;
  return true;
}

const EdiFunctions& Functions() { return Table(); }

void SetFunctions(const EdiFunctions& functions) { Table() = functions; }

}  // namespace edi
