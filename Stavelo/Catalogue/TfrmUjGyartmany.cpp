// The new-make dialog: a disabled category, the required name in mint green, OK while a name is
// there.
#include "TfrmUjGyartmany.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "KdbControls_p.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/Text.h"

TfrmUjGyartmany* frmUjGyartmany = nullptr;

TfrmUjGyartmany::TfrmUjGyartmany(QWidget* owner) : QDialog(owner) {
  setObjectName("frmUjGyartmany");
  setWindowTitle(vcl::ToQt("Új gyártmány"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(320, 116);
  auto* grid = new QGridLayout(this);
  eCat = kdb::Edit(this, "eCat", 0, false);
  eCat->setEnabled(false);
  eName = kdb::Edit(this, "eName", 50, false);
  kdb::MarkRequired(eName);
  grid->addWidget(new QLabel(vcl::ToQt("Kategória:"), this), 0, 0);
  grid->addWidget(eCat, 0, 1);
  grid->addWidget(new QLabel(vcl::ToQt("Gyártmány neve:"), this), 1, 0);
  grid->addWidget(eName, 1, 1);
  bOk = new QPushButton(vcl::ToQt("Ok"), this);
  bOk->setObjectName("bOk");
  bOk->setDefault(true);
  bOk->setEnabled(false);
  bCancel = new QPushButton(vcl::ToQt("Mégsem"), this);
  bCancel->setObjectName("bCancel");
  bCancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(bOk);
  buttons->addWidget(bCancel);
  grid->addLayout(buttons, 2, 0, 1, 2);
  connect(bOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  eName->OnChange = [this] { eNameChange(eName); };
}

void TfrmUjGyartmany::eNameChange(QObject*) { bOk->setEnabled(!eName->Text().empty()); }

void TfrmUjGyartmany::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
