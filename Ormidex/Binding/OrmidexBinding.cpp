// Loading libormidex.so once per process and binding its exports by the names of the table.
#include "OrmidexBinding.h"

#include <dlfcn.h>

#include "Win/Registry.h"

void* OrmidexFunctions::ByNumber(int number) const {
  // The cases are generated from the same export list as the pointers, so the two cannot drift
  // apart, and a number used twice would not compile.
  switch (number) {
#define KVQ_BINDING_CASE(n, name) \
  case n: return reinterpret_cast<void*>(name);
    KVQ_EXPORTS(KVQ_BINDING_CASE)
#undef KVQ_BINDING_CASE
    default: return nullptr;
  }
}

std::vector<std::string> OrmidexFunctions::Missing() const {
  std::vector<std::string> names;
  for (const kvq::ExportEntry& e : kvq::kExports)
    if (ByNumber(e.number) == nullptr) names.emplace_back(e.name);
  return names;
}

namespace ormidex {
namespace {

struct Bound {
  OrmidexFunctions table;
  bool bound = false;
};

Bound& State() {
  // A local static is built at first use, so callers during static initialisation meet a
  // constructed table.
  static Bound state;
  return state;
}

}  // namespace

std::string LibraryPath() { return win::InstallationFilePath(kLibraryVariable, kLibrarySetting, kLibraryDefault); }

bool BindLibrary(std::string& error, std::vector<std::string>* missing) {
  // The flag is set only after a load or by SetFunctions, so a failed call can be tried again and
  // a test's table is not replaced.
  if (State().bound) {
    if (missing != nullptr) *missing = State().table.Missing();
    return true;
  }
  const std::string path = LibraryPath();
  // Never unloaded: frames and globals of the library live until the process ends.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    // dlerror clears its message when read, so the single result is kept for both uses.
    const char* why = ::dlerror();
    error = "A műszerkönyvtár nem tölthető be: " + path + (why != nullptr ? std::string(" (") + why + ")" : "");
    return false;
  }
  OrmidexFunctions table;
// A symbol that is not found gives null and does not fail the bind; Missing reports it afterwards.
#define KVQ_BINDING_LOOKUP(n, name) table.name = reinterpret_cast<KvqFn_##name*>(::dlsym(module, #name));
  KVQ_EXPORTS(KVQ_BINDING_LOOKUP)
#undef KVQ_BINDING_LOOKUP
  State().table = table;
  State().bound = true;
  if (missing != nullptr) *missing = table.Missing();
  return true;
}

const OrmidexFunctions& Functions() { return State().table; }

void SetFunctions(const OrmidexFunctions& functions) {
  State().table = functions;
  State().bound = true;
}

void ResetBinding() { State() = Bound{}; }

}  // namespace ormidex
