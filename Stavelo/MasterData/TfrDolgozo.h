// The employee page: shows the current employee of the employee data module read-only (personal
// data, address, job data, contacts and, for a certificate issuer, the rights list) with a
// toolbar bound to the module's moving actions.
#pragma once

#include <vector>

#include <QPointer>
#include <QWidget>

#include "TdmDolgozo.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace vcl {
class TComboBox;
class TDateEdit;
class TStringGrid;
}  // namespace vcl

class TfrDolgozo : public QWidget {
  Q_OBJECT
public:
  // The frame shows `dm` and destroys it with itself.
  TfrDolgozo(QWidget* owner, TdmDolgozo* dm);
  ~TfrDolgozo() override;

  TdmDolgozo* Module() const { return dm_; }

  void FillTypeCombo();
  // Each part is shown only when it is given.
  void ShowEmployee(const TdmDolgozo::Dolgozo* employee, const TdmDolgozo::Cimek* address,
                    const std::vector<TdmDolgozo::Elerhetoseg>* contacts);

  QWidget* ToolBar1;
  QToolButton* tob_First;
  QToolButton* tob_Prior;
  QToolButton* tob_Next;
  QToolButton* tob_Last;
  QToolButton* tob_Insert;
  QToolButton* tob_Delete;
  QToolButton* tob_Edit;
  QToolButton* tob_Post;
  QToolButton* tob_Cancel;
  QLineEdit* ed_Nev;
  QLineEdit* ed_AnyN;
  QLineEdit* ed_LekN;
  QLineEdit* ed_SzulHely;
  vcl::TDateEdit* ded_SzulDat;
  QGroupBox* gb_Cim;
  QLineEdit* ed_Irszam;
  QLineEdit* ed_Telep;
  QLineEdit* ed_Kozter;
  QLineEdit* ed_Hsz;
  QGroupBox* gbMunkahely;
  QLineEdit* ed_Azon;
  vcl::TComboBox* cbx_Login;
  vcl::TComboBox* cbx_Type;
  vcl::TDateEdit* ded_BelDat;
  vcl::TDateEdit* ded_KilDat;
  QGroupBox* gbxEler;
  vcl::TStringGrid* sgr_Eler;
  QLineEdit* ed_PenzForgSzam;
  QLineEdit* ed_Adoszam;
  QGroupBox* frJogok;
  QListWidget* sgrJogok;
  QLabel* Label1;

private:
  void BuildControls();
  void FillRights(const TdmDolgozo::Dolgozo& employee);

  QPointer<TdmDolgozo> dm_;
};

// The program-wide instance.
extern TfrDolgozo* frDolgozo;
