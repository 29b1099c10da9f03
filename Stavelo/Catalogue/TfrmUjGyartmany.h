// The new-make dialog (unit frm_UjGyartmany): the category it goes under and the make's name;
// OK only while a name is typed.
#pragma once

#include <QDialog>

class QPushButton;

namespace vcl {
class TEdit;
}

class TfrmUjGyartmany : public QDialog {
  Q_OBJECT
public:
  explicit TfrmUjGyartmany(QWidget* owner = nullptr);

  void eNameChange(QObject* sender = nullptr);

  vcl::TEdit* eCat;
  vcl::TEdit* eName;
  QPushButton* bOk;
  QPushButton* bCancel;

protected:
  // The form has no cancel button: Esc does nothing.
  void keyPressEvent(QKeyEvent* event) override;
};

extern TfrmUjGyartmany* frmUjGyartmany;
