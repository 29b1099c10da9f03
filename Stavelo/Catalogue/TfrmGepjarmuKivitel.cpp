// The picker: lends the catalogue frame into itself on show, turns the catalogue's confirmation
// into its result, and gives the frame back hidden when destroyed.
#include "TfrmGepjarmuKivitel.h"

#include <string>

#include <QVBoxLayout>

#include "KdbControls_p.h"
#include "TdmKdb.h"
#include "TfraKdb.h"
#include "Vcl/Actions.h"
#include "Vcl/FrameHost.h"

// Runs the catalogue as a modal choice. Pick builds the dialog on the stack and blocks in exec;
// the show event moves the frame in and clears the module's Confirmed flag, and a closeRequested
// from the module closes the window. The result is read from Confirmed, not from the way the
// window was closed. borrowed_ ties the taking of the frame to its return, which the destructor
// makes.
TfrmGepjarmuKivitel* frmGepjarmuKivitel = nullptr;

TfrmGepjarmuKivitel::TfrmGepjarmuKivitel(TfraKdb* frame, vcl::FrameHost* host, QWidget* owner)
    : QDialog(owner), frame_(frame), host_(host) {
  kdb::DialogWindow(this, "frmGepjarmuKivitel", "Gyártmány - kivitel választás", true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (frame_ != nullptr)
    connect(frame_->Module(), &TdmKdb::closeRequested, this, [this] {
      if (borrowed_) close();
    });
}

TfrmGepjarmuKivitel::~TfrmGepjarmuKivitel() {
  // Must run before the base destructor deletes the dialog's children: a frame reparented to this
  // window would be deleted with them.
  FormDestroy(this);
  if (frmGepjarmuKivitel == this) frmGepjarmuKivitel = nullptr;
}

void TfrmGepjarmuKivitel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A restored window can get another show event; taking the frame again would record this dialog
  // as formerParent_.
  if (!borrowed_) FormShow(this);
}

void TfrmGepjarmuKivitel::FormShow(QObject*) {
  if (frame_ == nullptr) return;
  TdmKdb* dm = frame_->Module();
  // Only "Rendben" pressed in this showing answers OK.
  dm->Confirmed = false;
  borrowed_ = true;
  if (host_ != nullptr && host_->Holds(frame_)) {
    host_->LendFrame(frame_, this);
  } else {
    formerParent_ = frame_->parentWidget();
    frame_->setParent(this);
    layout()->addWidget(frame_);
    // setParent hides a widget, so the frame has to be shown again.
    frame_->show();
  }
  dm->Init(false);
  SetPickerActions(true);
}

void TfrmGepjarmuKivitel::SetPickerActions(bool show) {
  if (frame_ == nullptr) return;
  TdmKdb* dm = frame_->Module();
  dm->aExit->SetVisible(show);
  dm->aOk->SetVisible(show);
  dm->aMotorkodkereso->SetVisible(true);
}

void TfrmGepjarmuKivitel::done(int) {
  // close() also ends here, by way of reject(), so the argument says nothing about "Rendben" and
  // is ignored.
  const bool confirmed = frame_ != nullptr && frame_->Module()->Confirmed;
  QDialog::done(confirmed ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmGepjarmuKivitel::FormDestroy(QObject*) {
  if (!borrowed_ || frame_ == nullptr) return;
  borrowed_ = false;
  frame_->hide();
  layout()->removeWidget(frame_);
  if (host_ != nullptr) {
    host_->ReturnFrame(frame_);
  } else {
    frame_->setParent(formerParent_);
    frame_->hide();
  }
  SetPickerActions(false);
}

bool TfrmGepjarmuKivitel::Pick(TfraKdb* frame, vcl::FrameHost* host, QWidget* owner, std::string& modelId) {
  if (frame == nullptr) return false;
  TfrmGepjarmuKivitel picker(frame, host, owner);
  frmGepjarmuKivitel = &picker;
  const bool ok = picker.exec() == QDialog::Accepted;
  // On any other result the caller's modelId stays as it was.
  if (ok) modelId = frame->Module()->GetSelectedModelId();
  return ok;
}
