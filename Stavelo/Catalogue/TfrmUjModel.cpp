// The new-model dialog: labels and edits top to bottom, the required ones in mint green.
#include "TfrmUjModel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "KdbControls_p.h"
#include "Vcl/Text.h"

// Collects the fields of a new model. The constructor creates the edits, lays them out in labelled
// rows and connects the required ones to eModelChange, which decides whether "Ment" is enabled.
// Nothing is stored here; the values stay in the public edits for the caller.
TfrmUjModel* frmUjModel = nullptr;

TfrmUjModel::TfrmUjModel(QWidget* owner) : QDialog(owner) {
  kdb::DialogWindow(this, "frmUjModel", "Új kivitel", false, QSize(398, 434));
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  outer->addLayout(form);
  // Adds one labelled line. The flag only marks the edit as required; the check itself is in
  // eModelChange.
  auto row = [&](const char* label, QWidget* edit, bool required) {
    form->addRow(new QLabel(vcl::ToQt(label), this), edit);
    if (required) kdb::MarkRequired(edit);
  };
  // Qt's default tab order follows the order of creation, so keep these lines in the same order as
  // the rows below.
  eGyartmany = kdb::ShownEdit(this, "eGyartmany");
  eCat = kdb::ShownEdit(this, "eCat");
  eTipus = kdb::Edit(this, "eTipus", 50, false);
  eModel = kdb::Edit(this, "eModel", 50, false);
  eKivitel = kdb::Edit(this, "eKivitel", 50, false);
  eSpec = kdb::Edit(this, "eSpec", 50, false);
  eMotorkod = kdb::Edit(this, "eMotorkod", 20, true);
  // The last argument equals the number of digit places in the mask, 2 here and 5 for "!99999", so
  // change both together.
  eHengerszam = kdb::Masked(this, "eHengerszam", "!99;0;_", 2);
  eUrtartalom = kdb::Masked(this, "eUrtartalom", "!99999;0;_", 5);
  eTeljesitmeny = kdb::Masked(this, "eTeljesitmeny", "!9999;0;_", 4);
  eUzaRendszer = kdb::Edit(this, "eUzaRendszer", 50, false);
  eVezerles = kdb::Edit(this, "eVezerles", 50, false);
  eModellev = kdb::Masked(this, "eModellev", "0000;1;_", 4);
  eGyartKezd = kdb::Masked(this, "eGyartKezd", "0000;1;_", 4);
  eGyartVeg = kdb::Masked(this, "eGyartVeg", "0000;1;_", 4);
  eOktanszam = kdb::Masked(this, "eOktanszam", "00;1;_", 2);
  row("Gyártmány:", eGyartmany, false);
  row("Kategória:", eCat, false);
  row("Tipus név:", eTipus, true);
  row("Kivitel:", eModel, true);
  row("Név4:", eKivitel, false);
  row("Speciális változat:", eSpec, false);
  row("Motorkód:", eMotorkod, true);
  row("Hengerek száma:", eHengerszam, true);
  row("Hengerűrtartalom (cm3):", eUrtartalom, true);
  row("Teljesítmény (kW):", eTeljesitmeny, true);
  row("Üzemanyagellátó rendszer:", eUzaRendszer, false);
  row("Vezérlés:", eVezerles, false);
  row("Modellév:", eModellev, false);
  row("Gyártás kezdete:", eGyartKezd, false);
  row("Gyártás vége:", eGyartVeg, false);
  row("Oktánszám:", eOktanszam, false);
  // The form's cancel button: Esc presses it (QDialog's own Esc).
  outer->addLayout(kdb::OkCancel(this, "Ment", "Mégse", bOk, bCancel));
  // These must be the same six edits that are marked required above and tested in eModelChange. An
  // edit missing here would leave the button in its old state when its text changes.
  for (vcl::TEdit* edit :
       std::initializer_list<vcl::TEdit*>{eTipus, eModel, eMotorkod, eHengerszam, eUrtartalom, eTeljesitmeny})
    edit->OnChange = [this, edit] { eModelChange(edit); };
}

void TfrmUjModel::eModelChange(QObject*) {
  // All six are tested again on each change, whichever edit sent it: with five filled the button
  // stays disabled.
  bOk->setEnabled(!eModel->Text().empty() && !eTipus->Text().empty() && !eMotorkod->Text().empty() &&
                  !eHengerszam->Text().empty() && !eUrtartalom->Text().empty() && !eTeljesitmeny->Text().empty());
}
