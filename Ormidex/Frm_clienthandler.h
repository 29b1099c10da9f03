// The client frame of the instrument library (frame type 1): shows the client data module's
// current client (name, payer type, address, contacts), hands the module what its fields hold,
// fills the settlement from a typed postal code, and adds, changes and deletes contacts through
// the contact dialog.
#pragma once

#include <QPointer>
#include <QWidget>

#include "Dm_clienthandler.h"
#include "WinControls/ClientControls.h"

class TfrmClientHandler : public QWidget, public wincontrols::ClientFields {
  Q_OBJECT
public:
  // Makes the client data module (global dmClientHandler) and destroys it with itself.
  TfrmClientHandler();
  ~TfrmClientHandler() override;

  void ShowClient();
  void ClearFrame();

  void bNewClick();
  void bModClick();
  void bDelClick();
  void eIranyitoszamChange();
  void cdBefTipChange();

  // The fields, the contact grid and its buttons come from ClientFields.
  QWidget* ToolBar1;

private:
  void BuildControls();
  void FillPayerTypes();
  void SetEditable(bool on);
  void PushInput();
  // The contact of the grid's selected row; -1 when the row holds none.
  int SelectedContact() const;

  QPointer<TdmClientHandler> dm_;
};
