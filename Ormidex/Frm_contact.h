// The contact dialog of the client frame: the user picks a contact type and types the contact's
// text (at most 23 characters); "Ment" only with both given.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "WinControls/ClientControls.h"
#include "dm_SharedModule.h"

class QShowEvent;

class TfrmContact : public QDialog, public wincontrols::ContactControls {
  Q_OBJECT
public:
  explicit TfrmContact(QWidget* owner);
  ~TfrmContact() override;

  // Lists the types, selects the one of TypeId and shows DataText; false after showing an error.
  bool LoadTypes();

  void bOkClick();
  void bCancelClick();
  void cbTipusChange();
  void eAdatChange();
  void FormActivate();

  std::vector<Eler_tipus> ContactTypes;
  std::string TypeId;
  std::string DataText;

  // The controls come from ContactControls.

protected:
  void showEvent(QShowEvent* event) override;
};

extern TfrmContact* frmContact;
