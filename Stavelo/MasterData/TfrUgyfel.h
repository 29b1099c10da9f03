// The client page: shows the client data module's current client (name, address, payer type,
// contacts), hands the module what its fields hold, fills the settlement from a typed postal
// code, and adds, changes and deletes contacts through the contact dialog.
#pragma once

#include <QPointer>
#include <QWidget>

#include "TdmUgyfel.h"
#include "WinControls/ClientControls.h"

class Iranyitoszam;
class QLineEdit;
class QPushButton;
class QToolButton;
class TdmShared;

namespace vcl {
class TComboBox;
class TStringGrid;
}  // namespace vcl

class TfrUgyfel : public QWidget, public wincontrols::ClientFields {
  Q_OBJECT
public:
  // Makes the client data module (global dmUgyfel) and destroys it with itself.
  TfrUgyfel(QWidget* owner, TdmShared* shared);
  ~TfrUgyfel() override;

  TdmUgyfel* Module() const { return dm_; }
  // The postal-code directory of the login; without one the settlement is never filled in.
  void SetPostalCodes(const Iranyitoszam* directory) { postalCodes_ = directory; }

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
  // Hands the fields to the module.
  void PushInput();
  // The module's entry of the grid's selected row; -1 when the row holds none.
  int SelectedContact() const;

  TdmShared* shared_;
  QPointer<TdmUgyfel> dm_;
  const Iranyitoszam* postalCodes_ = nullptr;
};

// The program-wide instance.
extern TfrUgyfel* frUgyfel;
