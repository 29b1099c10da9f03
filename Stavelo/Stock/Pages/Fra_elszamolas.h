// The settlement page: the unsettled logs of the chosen filter in a sorted single-selection list,
// with the tool bar of the settlement module's actions.
#pragma once

#include <QWidget>

class QLabel;
class QToolButton;
class TdmElszamolas;
class TdmShared;

namespace vcl {
class TComboBox;
class TListView;
}  // namespace vcl

class TfraElszamolas : public QWidget {
  Q_OBJECT
public:
  static constexpr const char* kFilterAll = "Összes elszámolatlan napló";
  static constexpr const char* kFilterUsed = "Elszámolatlan felhasznált naplók";

  TfraElszamolas(QWidget* owner, TdmShared* shared, TdmElszamolas* module);
  ~TfraElszamolas() override;

  void Refresh();
  void cbFilterChange();
  void SelectAll();
  void DeselectAll();
  // The code of the last look-up of the last fill.
  int LastCode() const { return lastCode_; }

  QWidget* tbMain;
  QToolButton* tbCancel;
  QToolButton* tbSelectAll;
  QToolButton* tbDeselectAll;
  QToolButton* tbElszamolas;
  QToolButton* tbn_Vegelsz;
  QLabel* lblFilter;
  vcl::TComboBox* cbFilter;
  vcl::TListView* lvNaploList;

private:
  void BuildControls();

  TdmShared* shared_;
  TdmElszamolas* dm_;
  int lastCode_ = 0;
};

// The program-wide instance.
extern TfraElszamolas* fraElszamolas;
