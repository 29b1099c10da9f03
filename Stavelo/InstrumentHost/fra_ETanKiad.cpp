// The instrument-certificate page's panel and its resize.
#include "fra_ETanKiad.h"

#include <QEvent>
#include <QFrame>
#include <QVBoxLayout>

#include "OrmidexBinding/OrmidexBinding.h"
#include "Vcl/Help.h"

// Gives the page one frame for the library to dock in and, by filtering that frame's own events,
// passes each new size of it on to the library.
TfraETanKiad* fraETanKiad = nullptr;

TfraETanKiad::TfraETanKiad(QWidget* owner) : QWidget(owner) {
  setObjectName("fraETanKiad");
  if (fraETanKiad == nullptr) fraETanKiad = this;
  vcl::SetHelpContext(this, 1550);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameShape(QFrame::NoFrame);
  layout->addWidget(Panel1);
  Panel1->installEventFilter(this);
}

TfraETanKiad::~TfraETanKiad() {
  if (fraETanKiad == this) fraETanKiad = nullptr;
}

void TfraETanKiad::Panel1Resize() {
  // Without the export the size is simply not passed on.
  if (KvqFn_KVQ_ResizeFrame* resize = ormidex::Functions().KVQ_ResizeFrame)
    resize(0, 0, Panel1->width(), Panel1->height());
}

bool TfraETanKiad::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel1 && event->type() == QEvent::Resize) Panel1Resize();
  // The event goes on through the base class, so the panel still handles its own resize.
  return QWidget::eventFilter(watched, event);
}
