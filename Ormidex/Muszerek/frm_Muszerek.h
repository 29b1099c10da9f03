// The instrument register (frame type 10): the station's instruments listed by make, type and
// serial number, the chosen one's identification, suitability, verification and accuracy check,
// and, outside the view-only mode, New, Modify, Save and Cancel. Reading, checking and storing
// run in MuszerekData; this frame moves values between its controls and there.
#pragma once

#include <functional>
#include <string>

#include <QWidget>

#include "MuszerekData.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelTransBase.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QWidget;

namespace vcl {
class TAction;
class TActionList;
class TComboBox;
class TDateEdit;
class TEdit;
class TListView;
}  // namespace vcl

class TfrmMuszerek : public QWidget {
  Q_OBJECT
public:
  explicit TfrmMuszerek(QWidget* owner = nullptr);
  ~TfrmMuszerek() override;

  int SetDbHandler(int connection);
  void Init(bool viewOnly);
  bool HideFrame();

  void SetEditMode(bool on);
  int LoadItems();
  int LoadKinds();
  int FillKindCombo();
  int FillList();
  int ShowItem(int row);
  int ClearItem();
  bool CheckItem();
  bool SaveItem();

  // The list's selection moving to row `index` (selected) or away from it.
  void lvItemsChanging(int index, bool selected);
  void cbSuitabilityClick(int position);
  void cbHitIntezetChange();
  void cbKalibraloCegChange();

  void aFirstExecute();
  void aPrevExecute();
  void aNextExecute();
  void aLastExecute();
  void aNewExecute();
  void aModifyExecute();
  void aSaveExecute();
  void aCancelExecute();

  bool ViewOnly() const { return FViewOnly; }
  bool Editing() const { return FEditing; }
  bool Hidden() const { return FHidden; }
  bool NewItem() const { return FNewItem; }
  const muszerek::ItemList& Items() const { return FItems; }
  const muszerek::ItemList& Kinds() const { return FKinds; }

  QFrame* ToolBar1;
  vcl::TActionList* ActionList1;
  vcl::TAction *aFirst, *aPrev, *aNext, *aLast, *aNew, *aModify, *aSave, *aCancel;
  QWidget* Panel1;
  vcl::TListView* lvItems;
  QGroupBox* gbMuszerAdatok;
  vcl::TEdit *ebMus_Gyart, *ebMus_Tip, *ebMus_Chk, *ebMus_Gyarisz, *ebMus_Jovhsz, *ebMus_Kffengsz;
  vcl::TComboBox* cbMuf;
  QCheckBox* cbAktiv;
  QGroupBox* gb;
  QCheckBox *cbA1, *cbA2, *cbA3, *cbA4, *cbA5, *cbB1, *cbB2, *cbAdmin;
  vcl::TEdit* ebMus_Alk;
  QGroupBox* GroupBox3;
  vcl::TComboBox* cbHitIntezet;
  vcl::TEdit *ebHirsz, *ebHTelep, *ebHKozter, *ebHHsz, *ebMus_Hitvegzo;
  vcl::TDateEdit* dtpMus_Hitelerv;
  QGroupBox* GroupBox4;
  vcl::TComboBox* cbKalibraloCeg;
  vcl::TEdit *ebPirsz, *ebPTelep, *ebPKozter, *ebPHsz, *ebMus_Pontvegzo;
  vcl::TDateEdit* dtpMus_Kalib_Veg;

private:
  void BuildActions();
  void BuildControls();
  void Guarded(const std::function<void()>& handler);
  void SelectPosition(int position);
  void RefreshActions();
  QCheckBox* SuitabilityBox(int position) const;
  void SetSuitabilityBoxes(const std::string& text);
  muszerek::InstrumentValues TypedValues() const;

  DbDescMap FDbMap;
  DbDescription FAlap, FNaplo, FMuszer;
  bool FViewOnly = true;
  bool FEditing = false;
  bool FHidden = true;
  bool FNewItem = false;
  muszerek::ItemList FItems;
  muszerek::ItemList FKinds;
  QelTransBase FTrans;
  // The text of the last failed read of the lists.
  std::string FLoadFailure;
  // Set while the program sets the boxes, so their clicks write back what they were set from.
  bool FSettingBoxes = false;
};
