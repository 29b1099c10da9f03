// The model picker of the vehicle frame over the library's catalogue frame.
#include "Frm_carimpl.h"

#include "KvqFrames.h"
#include "TdmKdb.h"
#include "TfraKdb.h"

TfrmCarImpl* frmCarImpl = nullptr;

// The catalogue frame must exist before construction, which Pick ensures.
TfrmCarImpl::TfrmCarImpl(QWidget* owner) : TfrmGepjarmuKivitel(static_cast<TfraKdb*>(frmKdb), nullptr, owner) {
  setObjectName("frmCarImpl");
  frmCarImpl = this;
}

TfrmCarImpl::~TfrmCarImpl() {
  if (frmCarImpl == this) frmCarImpl = nullptr;
}

bool TfrmCarImpl::CatalogueThere() { return frmKdb != nullptr; }

// On cancel modelId stays untouched. On OK the id is read from the catalogue's own module, before
// the picker is destroyed at the end of the function.
bool TfrmCarImpl::Pick(std::string& modelId) {
  if (!CatalogueThere()) return false;
  TfrmCarImpl picker(frmCar);
  const bool ok = picker.exec() == QDialog::Accepted;
  if (ok) modelId = static_cast<TfraKdb*>(frmKdb)->Module()->GetSelectedModelId();
  return ok;
}
