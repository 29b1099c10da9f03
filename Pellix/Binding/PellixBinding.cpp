// The binder of libpellix.so.
#include "PellixBinding.h"

#include <dlfcn.h>

PellixBinding::PellixBinding(const std::string& path) {
  // A bare name would be looked up along the system's search path.
  if (path.empty() || path[0] != '/') throw std::runtime_error("not an absolute path: " + path);
  // RTLD_NOW resolves the library's own undefined functions here, so a missing dependency fails in
  // this constructor and not at some later call. RTLD_LOCAL keeps its symbols out of the lookup
  // for libraries loaded afterwards.
  module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = dlerror();
    throw std::runtime_error(path + ": " + (why ? why : "cannot be loaded"));
  }
  // Closes the module itself before raising: a constructor that throws gets no destructor call, so
  // the handle would otherwise stay open.
  auto bind = [this, &path](const char* name) {
    void* p = dlsym(module, name);
    if (p == nullptr) {
      dlclose(module);
      module = nullptr;
      throw std::runtime_error(path + ": missing export " + name);
    }
    return p;
  };
  Initialize = reinterpret_cast<PellixFn_Initialize*>(bind("Pellix_Initialize"));
  WriteXmlStream = reinterpret_cast<PellixFn_WriteXmlStream*>(bind("PellixWriteXmlStream"));
  ReadXmlStream = reinterpret_cast<PellixFn_ReadXmlStream*>(bind("PellixReadXmlStream"));
  GetErrorText = reinterpret_cast<PellixFn_GetErrorText*>(bind("PellixGetErrorText"));
  Terminate = reinterpret_cast<PellixFn_Terminate*>(bind("Pellix_Terminate"));
}

PellixBinding::~PellixBinding() {
  if (module != nullptr) dlclose(module);
}
