// The new-model dialog (unit frm_UjModel): the make and category it belongs to and the model's
// fields, numbers in masked edits; "Ment" only while the six required fields are filled.
#pragma once

#include <QDialog>

class QPushButton;
class QelCustomMaskEdit;

namespace vcl {
class TEdit;
}

class TfrmUjModel : public QDialog {
  Q_OBJECT
public:
  explicit TfrmUjModel(QWidget* owner = nullptr);

  void eModelChange(QObject* sender = nullptr);

  vcl::TEdit* eGyartmany;
  vcl::TEdit* eCat;
  vcl::TEdit* eTipus;
  vcl::TEdit* eModel;
  vcl::TEdit* eKivitel;
  vcl::TEdit* eSpec;
  vcl::TEdit* eMotorkod;
  QelCustomMaskEdit* eHengerszam;
  QelCustomMaskEdit* eUrtartalom;
  QelCustomMaskEdit* eTeljesitmeny;
  vcl::TEdit* eUzaRendszer;
  vcl::TEdit* eVezerles;
  QelCustomMaskEdit* eModellev;
  QelCustomMaskEdit* eGyartKezd;
  QelCustomMaskEdit* eGyartVeg;
  QelCustomMaskEdit* eOktanszam;
  QPushButton* bOk;
  QPushButton* bCancel;
};

extern TfrmUjModel* frmUjModel;
