// Fetching the company-data block through the client library's bound entry points.
#include "QelFile/QelRdmHandler.h"

#include "QelCliStl/DbDescError.h"
#include "QelCliStl/FncLoader.h"

namespace QelFile {

// Fetches the connection's block through the client library, has the inherited parser copy its
// values into this record and hands the block back to the library whether or not parsing succeeds.
void QelRdmHandler::Init(int32_t handle) {
  constexpr const char* kUnit = "QelRdmHandler";
  constexpr const char* kFunction = "QelRdmHandler::Init";
  connection = handle;
  const FncLoader& lib = FncLoader::Instance();
  if (lib.pfGetCompanyDataFile == nullptr)
    throw DbDescError(dbcode::kMissingFunction, QelErrPos(kUnit, kFunction, __LINE__),
                      StrVector("pfGetCompanyDataFile"));
  int32_t size = 0;
  void* block = nullptr;
  if (const int32_t rc = lib.pfGetCompanyDataFile(handle, &size, &block); rc != 0)
    throw DbDescError(rc, QelErrPos(kUnit, kFunction, __LINE__), StrVector());
  if (lib.pfFreePtr == nullptr)
    throw DbDescError(dbcode::kMissingFunction, QelErrPos(kUnit, kFunction, __LINE__), StrVector("pfFreePtr"));
  try {
    // A negative size is passed as 0, so a non-null block raises the parser's 11; cast directly,
    // -1 would become 4294967295 readable bytes.
    QelFileData::Init(static_cast<const char*>(block), size < 0 ? 0u : static_cast<uint32_t>(size));
  } catch (...) {
    lib.pfFreePtr(block);
    throw;
  }
  lib.pfFreePtr(block);
}

}  // namespace QelFile
