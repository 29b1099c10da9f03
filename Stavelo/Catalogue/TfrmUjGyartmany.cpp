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

// Asks for the name of a new make under a category that is only displayed. Every change of the
// name sets the state of OK, and the caller exchanges values through the public edits.
TfrmUjGyartmany* frmUjGyartmany = nullptr;

TfrmUjGyartmany::TfrmUjGyartmany(QWidget* owner) : QDialog(owner) {
  kdb::DialogWindow(this, "frmUjGyartmany", "Új gyártmány", false, QSize(320, 116));
  auto* grid = new QGridLayout(this);
  eCat = kdb::ShownEdit(this, "eCat");
  eName = kdb::Edit(this, "eName", 50, false);
  kdb::MarkRequired(eName);
  grid->addWidget(new QLabel(vcl::ToQt("Kategória:"), this), 0, 0);
  grid->addWidget(eCat, 0, 1);
  grid->addWidget(new QLabel(vcl::ToQt("Gyártmány neve:"), this), 1, 0);
  grid->addWidget(eName, 1, 1);
  grid->addLayout(kdb::OkCancel(this, "Ok", "Mégsem", bOk, bCancel), 2, 0, 1, 2);
  eName->OnChange = [this] { eNameChange(eName); };
}

void TfrmUjGyartmany::eNameChange(QObject*) { bOk->setEnabled(!eName->Text().empty()); }

void TfrmUjGyartmany::keyPressEvent(QKeyEvent* event) {
  // QDialog's own handler would reject the dialog on Esc, so the key is accepted here and not
  // passed on. Other keys still reach the base class.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
