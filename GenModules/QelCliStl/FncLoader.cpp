// Loading libqeldbcli.so and binding its functions by their plain names.
#include "QelCliStl/FncLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// The folder of the running program, from /proc/self/exe; empty when it cannot be read.
std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return std::string();
  path.resize(static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void* Open(const std::string& file) { return ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); }

}  // namespace

#define QELDB_BINDING(name, kind) {"pf" #name, #name},
const FncLoader::Binding FncLoader::kBindings[] = {QELDB_FUNCTIONS(QELDB_BINDING)};
#undef QELDB_BINDING
const size_t FncLoader::kBindingCount = sizeof(FncLoader::kBindings) / sizeof(FncLoader::kBindings[0]);
static_assert(sizeof(FncLoader::kBindings) / sizeof(FncLoader::kBindings[0]) == 83, "one pointer per exported name");

FncLoader::FncLoader(bool load) {
  if (!load) return;
  Load();
  Bind();
}

FncLoader::FncLoader(const char* path) {
  if (path != nullptr && *path != '\0') module = Open(path);
  Bind();
}

FncLoader::~FncLoader() {
  if (module != nullptr) ::dlclose(module);
  Clear();
}

const FncLoader& FncLoader::Instance() {
  static const FncLoader* loader = new FncLoader(true);
  return *loader;
}

void FncLoader::Load() {
  const char* chosen = std::getenv(kLibraryVariable);
  if (chosen != nullptr && *chosen != '\0') {
    module = Open(chosen);
    return;
  }
  // A copy the process loaded already (a host of a library that binds it too) is the one: one
  // client library per process, so a handle means the same connection on both sides.
  module = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (module != nullptr) return;
  const std::string folder = ProgramFolder();
  if (!folder.empty()) {
    const std::string beside = folder + "/" + kLibraryName;
    if (::access(beside.c_str(), F_OK) == 0) module = Open(beside);
  }
  if (module == nullptr) module = Open(kLibraryName);
}

void FncLoader::Bind() {
  if (module == nullptr) return;
#define QELDB_LOOKUP(name, kind) pf##name = reinterpret_cast<QELDB_FN_TYPE_##kind(name)*>(::dlsym(module, #name));
  QELDB_FUNCTIONS(QELDB_LOOKUP)
  QELDB_EXTRA_FUNCTIONS(QELDB_LOOKUP)
#undef QELDB_LOOKUP
}

void FncLoader::Clear() {
#define QELDB_RESET(name, kind) pf##name = nullptr;
  QELDB_FUNCTIONS(QELDB_RESET)
  QELDB_EXTRA_FUNCTIONS(QELDB_RESET)
#undef QELDB_RESET
  module = nullptr;
}

size_t FncLoader::BoundCount() const {
  size_t n = 0;
#define QELDB_COUNT(name, kind) n += pf##name != nullptr ? 1 : 0;
  QELDB_FUNCTIONS(QELDB_COUNT)
#undef QELDB_COUNT
  return n;
}
