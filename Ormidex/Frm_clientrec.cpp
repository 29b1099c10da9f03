// The client entry form: the kit's frame lending where the frame's home is a frame host, else
// the frame is re-parented here and put back afterwards.
#include "Frm_clientrec.h"

#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

#include "Dm_clienthandler.h"
#include "Frm_clienthandler.h"
#include "KvqFrames.h"
#include "Vcl/Actions.h"
#include "Vcl/FrameHost.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/Text.h"

namespace {
// Null when there is no client frame or it is of another type; callers test for both at once.
TfrmClientHandler* LentClientFrame() { return qobject_cast<TfrmClientHandler*>(frmClientHandler); }
}  // namespace

// If the frame or module is absent, lent_ stays false, and showEvent and FormDestroy then leave
// the frame alone.
TfrmClient::TfrmClient(QWidget* owner) : QDialog(owner) {
  setObjectName("frmClient");
  setWindowTitle(vcl::ToQt("Ügyfél rögzítés"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(870, 670);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  TfrmClientHandler* frame = LentClientFrame();
  VCL_SOFT_CHECK(frame != nullptr && dmClientHandler != nullptr, return);
  dmClientHandler->Init(false);
  // The parent must be noted before lending, since setParent replaces it and FormDestroy needs it
  // to give the frame back.
  SavedParent = frame->parentWidget();
  if (auto* host = qobject_cast<vcl::FrameHost*>(SavedParent.data())) {
    host->LendFrame(frame, this);
    frame->hide();
  } else {
    frame->hide();
    frame->setParent(this);
    layout->addWidget(frame);
  }
  lent_ = true;
  dmClientHandler->FindUgyfel1->SetVisible(false);
}

TfrmClient::~TfrmClient() { FormDestroy(); }

void TfrmClient::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  TfrmClientHandler* frame = LentClientFrame();
  if (!lent_ || frame == nullptr || dmClientHandler == nullptr) return;
  frame->show();
  // Starts a new client at each showing, once the frame is visible.
  dmClientHandler->DataSetInsert1->Execute();
}

// Runs both from the caller and from the destructor; clearing lent_ makes the second run return at
// once. The frame must leave before the dialog is destroyed, because Qt deletes a widget's
// remaining children with it.
void TfrmClient::FormDestroy() {
  TfrmClientHandler* frame = LentClientFrame();
  if (!lent_ || frame == nullptr) return;
  lent_ = false;
  frame->hide();
  if (auto* host = qobject_cast<vcl::FrameHost*>(SavedParent.data())) {
    host->ReturnFrame(frame);
  } else {
    layout()->removeWidget(frame);
    frame->setParent(SavedParent.data());
    frame->hide();
  }
  ClientName = vcl::FromQt(frame->eName->text());
  if (dmClientHandler != nullptr) dmClientHandler->FindUgyfel1->SetVisible(true);
}
