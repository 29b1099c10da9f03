// Server object handles shared by reference count, bookmarks and client-side cursors.
#include "QelCliStl/RdmSrvObject.h"

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescError.h"

namespace {
using dbcode::kNoBookmark;
using dbcode::kNotFound;
using dbcode::kNotInitialised;
}  // namespace

int RdmSrvObject::Create(DbDescription* target) {
  description = target;
  if (srvData) Release();
  srvData = std::make_shared<_SrvData>();
  const int rc = ServerCreate(&srvData->id);
  if (rc == 0) srvData->refCount = 1;
  return rc;
}

int RdmSrvObject::Release() {
  if (!srvData || srvData->refCount == 0) return 0;
  int rc = 0;
  if (--srvData->refCount == 0) rc = ServerDrop(srvData->id);
  srvData.reset();
  return rc;
}

void RdmSrvObject::ReleaseQuietly() noexcept {
  try {
    Release();
  } catch (...) {
    // Quiet by contract: it runs in teardown, where nothing can be reported.
  }
}

void RdmSrvObject::Share(const RdmSrvObject& other) {
  if (this == &other) return;
  // Holding the other's data first keeps it alive when both handles share it.
  const std::shared_ptr<_SrvData> taken = other.srvData;
  DbDescription* const target = other.description;
  if (srvData != taken) Release();
  const bool already = srvData == taken && taken;
  description = target;
  srvData = taken;
  if (srvData && !already) ++srvData->refCount;
}

DbDescription* RdmSrvObject::Validator() const {
  if (description == nullptr)
    throw DbDescError(kNotInitialised,
                      QelErrPos("GenModules/QelCliStl/RdmSrvObject", "RdmSrvObject::Validator", __LINE__), StrVector());
  return description;
}

RdmBookmark& RdmBookmark::operator=(const RdmBookmark& other) {
  Share(other);
  tableName = other.tableName;
  return *this;
}

RdmBookmark::~RdmBookmark() { ReleaseQuietly(); }

int RdmBookmark::ServerCreate(int* id) { return Validator()->CreateBookmark(id, tableName); }
int RdmBookmark::ServerDrop(int id) { return Validator()->DropBookmark(id); }

int RdmBookmark::Get() {
  const int id = GetServerId();
  return id == -1 ? kNoBookmark : Validator()->BookmarkOperation(id, 1);
}

int RdmBookmark::Set() {
  const int id = GetServerId();
  return id == -1 ? kNoBookmark : Validator()->BookmarkOperation(id, 0);
}

RdmCursor& RdmCursor::operator=(const RdmCursor& other) {
  Share(other);
  keyName = other.keyName;
  tableName = other.tableName;
  return *this;
}

RdmCursor::~RdmCursor() { ReleaseQuietly(); }

int RdmCursor::Go(char direction) {
  DbDescription* desc = Validator();
  const std::string previous = desc->GetIndex(tableName);
  desc->SetIndex(tableName, keyName);
  bool reached = false;
  try {
    reached = desc->Go(direction, tableName);
  } catch (...) {
    try {
      desc->SetIndex(tableName, previous);
    } catch (...) {
      // The step's own failure goes on; a key that cannot be put back is no second error.
    }
    throw;
  }
  desc->SetIndex(tableName, previous);
  return reached ? 0 : kNotFound;
}
