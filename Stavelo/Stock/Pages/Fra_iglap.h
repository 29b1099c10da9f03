// The page "Igazolólap és plakett jelölése": a proof-sheet group (pick, current state, new state,
// the clerk for spoiling) and a plaque group (colour, current and new state, count), each with
// its input checks and its "Rendben" that calls the marking module.
#pragma once

#include <functional>

#include <QWidget>

#include "Raktardatamodule.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TdmIglap;

namespace vcl {
class TComboBox;
class TUpDown;
}  // namespace vcl

class TfraIglap : public QWidget {
  Q_OBJECT
public:
  TfraIglap(QWidget* owner, TdmIglap* module);
  ~TfraIglap() override;

  // The proof-sheet pick: true and the chosen item on OK. Empty: the program's pick list.
  using SheetPicker = std::function<bool(StoreItem& chosen)>;
  void SetSheetPicker(SheetPicker picker) { pickSheet_ = std::move(picker); }

  void Reset(bool first);
  void ResetSheet();
  void ResetPlaques();
  bool CheckSheetInput();
  bool CheckPlaqueInput();
  void btnIglapSearchClick();
  void btnIglapOkClick();
  void btnPlaOkClick();
  void cbIglapUjAllapotChange();

  StoreItem CurrentSheet;

  QWidget* tbMain;
  QToolButton* tbMegsem;
  QGroupBox* gbIglap;
  QLineEdit* eIglapSzam;
  QPushButton* btnIglapSearch;
  QLineEdit* eTipusa;
  QLineEdit* eIglapAllapot;
  vcl::TComboBox* cbIglapUjAllapot;
  QLabel* lblUgyintezo;
  QLineEdit* ebUgyintezo;
  QToolButton* btnUgyintezo;
  QPushButton* btnIglapOk;
  QGroupBox* gbPlakett;
  vcl::TComboBox* cbPlaTipus;
  vcl::TComboBox* cbPlaAllapot;
  QLineEdit* ePlaCount;
  vcl::TUpDown* UpDownCount;
  vcl::TComboBox* cbPlaUjallapot;
  QPushButton* btnPlaOk;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void BuildControls();
  bool Refuse(const char* text, QWidget* focus);

  TdmIglap* dm_;
  SheetPicker pickSheet_;
};

// The program-wide instance.
extern TfraIglap* fraIglap;
