// The window parts the station's client page and the instrument library's client frame share:
// the client's fields with the contact grid and buttons, the client search's tool bar, name and
// grid, and the contact dialog's controls. Each deliverable keeps its own classes and data; only
// the controls are built here, named and set as both show them.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace vcl {
class TAction;
class TActionList;
class TComboBox;
class TStringGrid;
}  // namespace vcl

namespace wincontrols {

// The signals a client data module sends its frame; both frames follow them alike.
class ClientModuleSignals : public QObject {
  Q_OBJECT
public:
  explicit ClientModuleSignals(QObject* owner = nullptr) : QObject(owner) {}

signals:
  // The frame draws the module's client, address and contacts.
  void clientShown();
  // A new client is started: the frame empties its fields and puts the focus on the name.
  void newClientStarted();
  // Editing began: the focus goes to the name.
  void editStarted();
  void editableChanged(bool on);
  // The payer types were read again: the frame rebuilds its items.
  void payerTypesLoaded();
  // The contact buttons' enabled state, from the update handlers.
  void contactButtonsChanged(bool canNew, bool canChange);
};

struct ClientFields {
  QWidget* Panel1;
  QLineEdit* eName;
  QLineEdit* eIranyitoszam;
  QLineEdit* eTelepules;
  QLineEdit* eKozter;
  QLineEdit* eHazszam;
  vcl::TComboBox* cdBefTip;
  vcl::TStringGrid* gElerhetoseg;
  QWidget* Panel2;
  QPushButton* bNew;
  QPushButton* bMod;
  QPushButton* bDel;
};
// The fields (read-only, money green), then the contact grid with its titles and the three
// disabled contact buttons beside it, added to `main` of `owner`.
ClientFields BuildClientFields(QWidget* owner, QVBoxLayout* main);
// The frame's answers to its module that need nothing but the fields: a new client empties the
// frame (`clear`) and puts the focus on the name, as editing does; the contact buttons follow the
// module's update handlers. `frame` holds the connections.
void FollowClientModule(QWidget* frame, ClientFields& f, ClientModuleSignals* module, std::function<void()> clear);
// The five text fields and the payer type open for typing (or read-only again).
void SetClientFieldsEditable(ClientFields& f, bool on);
// Every field and contact cell emptied, no payer type chosen, one empty contact row left.
void ClearClientFields(ClientFields& f);
std::string FieldText(const QLineEdit* edit);
// The five text fields into a module's frame input.
template <class Input>
void ReadClientFields(const ClientFields& f, Input& input) {
  input.name = FieldText(f.eName);
  input.postalCode = FieldText(f.eIranyitoszam);
  input.settlement = FieldText(f.eTelepules);
  input.street = FieldText(f.eKozter);
  input.houseNumber = FieldText(f.eHazszam);
}

struct ClientSearchControls {
  vcl::TActionList* ActionList1;
  vcl::TAction* aNew;
  vcl::TAction* aCancel;
  vcl::TAction* aOk;
  QWidget* ToolBar1;
  QWidget* Panel1;
  QLineEdit* eName;
  vcl::TStringGrid* sgNames;
};
// The search dialog's caption, size, actions (captions, hints, pictures, Ctrl+N), tool bar, name
// field and two-column grid, with the rules both dialogs share: "Rendben" only with a first data
// cell, a double click or Enter in the grid runs it, Escape in the grid runs "Mégsem". The
// actions' execute handlers are the caller's.
ClientSearchControls BuildClientSearch(QDialog* dialog);
// Enter and Escape pressed in the dialog (the name field included): "Rendben" or "Mégsem"; false
// for another key.
bool SearchKeyPress(ClientSearchControls& controls, int key);
// The five columns of a listing: name, postal code, settlement, street, house number.
void SetSearchColumns(ClientSearchControls& controls);
// Every data cell emptied, one empty data row left.
void ClearSearchGrid(ClientSearchControls& controls);
// Nothing listed: the listed clients' ids forgotten, the name column at its first width, the grid
// emptied.
void ClearSearchResults(ClientSearchControls& controls, std::vector<std::string>& ids);

struct ContactControls {
  QLabel* Label1;
  vcl::TComboBox* cbTipus;
  QLabel* Label2;
  QLineEdit* eAdat;
  QPushButton* bOk;
  QPushButton* bCancel;
};
// The contact dialog's caption, size, type list, data field (at most `maxData` characters) and
// its two buttons, "Ment" disabled.
ContactControls BuildContactDialog(QDialog* dialog, int maxData);

}  // namespace wincontrols
