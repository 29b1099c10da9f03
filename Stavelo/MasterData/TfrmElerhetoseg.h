// The contact dialog: the user picks a contact type of the master-data database and types the
// contact's text. It edits a contact record held here; the caller stores it.
#pragma once

#include <vector>

#include <QDialog>

#include "MasterData.h"
#include "WinControls/ClientControls.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class TdmShared;

namespace vcl {
class TComboBox;
}

class TfrmElerhetoseg : public QDialog, public wincontrols::ContactControls {
  Q_OBJECT
public:
  TfrmElerhetoseg(QWidget* owner, TdmShared* shared);
  ~TfrmElerhetoseg() override;

  // Lists the types, selects the one of Contact by identifier and shows its text; the read's
  // code, 0 for a table without rows.
  int LoadContactTypes();

  void cbTipusChange();
  void eAdatChange();
  void bOkClick();
  void bCancelClick();

  // Zero at first; a caller editing a contact fills it before LoadContactTypes.
  masterdata::Elerhetoseg Contact{};
  std::vector<masterdata::Eler_tipus> Types;

  // The controls come from ContactControls.

protected:
  void showEvent(QShowEvent* event) override;

private:
  void BuildControls();

  TdmShared* shared_;
};

// The program-wide instance.
extern TfrmElerhetoseg* frmElerhetoseg;
