#include "ModuleCore.h"

#include <QtGlobal>

#include "TdmShared.h"
#include "Vcl/MessageBox.h"

namespace masterdata {

DbHandler& ModuleDb::Db() const { return *shared_->GetDbHandler(); }

bool ModuleDb::Ready(const char* where) const {
  if (shared_ != nullptr && shared_->GetDbHandler() != nullptr) return true;
  qWarning("%s::%s: no database handler before the login; refused", module_, where);
  return false;
}

void RegistryModule::ReportWrite(int code, const char* suffix) {
  shared_->ShowMessage(DbHandler::GetErrorText(code) + suffix, "Hiba történt", vcl::MB_OK);
}

}  // namespace masterdata
