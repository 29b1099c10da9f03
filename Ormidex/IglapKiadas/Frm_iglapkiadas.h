// The proof-sheet issue frame (frame type 4): the chosen vehicle, its stored measurements, the
// issue fields (work sheet, log, sheet, plaque colour, clerk, expired sheet), the notice panel
// and the certificate preview under the tool bar of its data module's actions.
#pragma once

#include <string>

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTextEdit;
class QToolButton;
class QelCustomMaskEdit;
class TdmIglapKiadas;

namespace vcl {
class TRichView;
class TComboBox;
class TEdit;
class TListView;
}  // namespace vcl

class TfrmIglapKiadas : public QWidget {
  Q_OBJECT
public:
  explicit TfrmIglapKiadas(QWidget* owner = nullptr);
  ~TfrmIglapKiadas() override;

  void ResetIssueFields();
  void ShowSheetFields(bool measurementOnly, bool reloadClerks);

  void cbNaploSzamChange();
  void cbIglapSzamSelect();
  void cbUgyintezoSelect();
  void eMunkalapChange();
  void cbCsakMeresClick();
  void meLejartIglapChange();
  // Orders two captions: the later first.
  static int lvMeresekCompare(const std::string& caption1, const std::string& caption2);
  void lvMeresekSelectItem();

  // The chosen stored measurement's id (its MTT_ID, or its XBH_ID as text); empty when none.
  std::string SelectedMeresId;

  QWidget* ToolBar1;
  QToolButton* ToolButton3;
  QToolButton* tbSearch;
  QToolButton* tbSavePrint;
  QToolButton* tbPrePrint;
  QToolButton* ToolButton2;
  QWidget* pKorveltInfo;
  QPlainTextEdit* RichEdit1;
  QWidget* Panel1;
  QGroupBox* GroupBox2;
  QLabel* Label2;
  QelCustomMaskEdit* meRendszam;
  QLabel* Label5;
  vcl::TEdit* eAlvazszam;
  QGroupBox* GroupBox1;
  vcl::TListView* lvMeresek;
  QCheckBox* cbCsakMeres;
  QLabel* Label3;
  QelCustomMaskEdit* eMunkalap;
  QLabel* lNaploSzam;
  vcl::TComboBox* cbNaploSzam;
  QLabel* lIglapSzam;
  vcl::TComboBox* cbIglapSzam;
  QLabel* lPlakettSzin;
  vcl::TComboBox* cbPlakettSzin;
  QLabel* Label4;
  vcl::TComboBox* cbUgyintezo;
  QLabel* Label6;
  QelCustomMaskEdit* meLejartIglap;
  QCheckBox* cbLambdaNeeded;
  // The certificate preview.
  vcl::TRichView* rvIglapPreview;

  // Whether the work-sheet box is editable (the host may make it read-only).
  void SetMunkalapEditable(bool editable);

private:
  void BuildControls();
  // While the frame sets a box itself, its change handler stays quiet.
  bool filling_ = false;
};

extern QWidget* frmIglapKiadas;
