// The binder of libormidex.so for every host (the station, the host program, tests): loads the
// library by absolute path and binds each export of the table by its name under its number. An
// export the library lacks stays null and is named; tests put a recording table in its place.
#pragma once

#include <string>
#include <vector>

#include "OrmidexApi/OrmidexApi.h"

struct OrmidexFunctions {
#define KVQ_BINDING_POINTER(number, name) KvqFn_##name* name = nullptr;
  KVQ_EXPORTS(KVQ_BINDING_POINTER)
#undef KVQ_BINDING_POINTER

  // The pointer of an export number (1..30) as an untyped address; null outside the table.
  void* ByNumber(int number) const;
  // The names of the exports whose pointer is null, in number order.
  std::vector<std::string> Missing() const;
};

namespace ormidex {

inline constexpr const char* kLibraryVariable = "STAVELO_ORMIDEX_LIBRARY";
inline constexpr const char* kLibrarySetting = "OrmidexLibrary";
inline constexpr const char* kLibraryDefault = "libormidex.so";

// The library's absolute path: $STAVELO_ORMIDEX_LIBRARY, else OrmidexLibrary of [Installation],
// else libormidex.so; a relative name is taken from the running program's folder.
std::string LibraryPath();

// Loads the library (once per process) and binds every export of the table. False with a text
// naming the library when it cannot be loaded; true otherwise, with `missing` (when given)
// naming each export the library lacks. A second call after success binds nothing again.
bool BindLibrary(std::string& error, std::vector<std::string>* missing = nullptr);

// The bound table; every pointer null before a bind.
const OrmidexFunctions& Functions();
// Tests: replaces the table (a recording table of the test's own functions).
void SetFunctions(const OrmidexFunctions& functions);
// Tests: forgets the bound table (the library stays loaded), so the next bind runs again.
void ResetBinding();

}  // namespace ormidex
