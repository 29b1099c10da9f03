// The receipt summary page: two tab pages drawn as flat buttons, the period query (two days and
// the state of the logs) and the per-log query (the typed beginning of a log number and the logs
// from it on). Made hidden inside the main window; its module holds the actions.
#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QTabWidget;
class QToolButton;
class QelCustomMaskEdit;
class TdmBizOssz;

namespace vcl {
class TDateTimePicker;
class TComboBox;
class TListView;
}  // namespace vcl

class TfraBizOssz : public QWidget {
  Q_OBJECT
public:
  TfraBizOssz(QWidget* owner, TdmBizOssz* module);
  ~TfraBizOssz() override;

  void meNaploszamChange();
  void pgBizOsszChange();
  void lvNaplokDblClick();

  QTabWidget* pgBizOssz;
  QWidget* tsBizOsszType;
  QWidget* tbBizOsszType;
  QToolButton* tbStartType;
  QGroupBox* gbParameters;
  vcl::TDateTimePicker* dtpFrom;
  vcl::TDateTimePicker* dtpTo;
  vcl::TComboBox* cbNaplo;
  QWidget* tsBizOsszNap;
  QWidget* tbBizOsszNap;
  QToolButton* tbStartNap;
  QGroupBox* gbNaplok;
  QelCustomMaskEdit* meNaploszam;
  vcl::TListView* lvNaplok;

private:
  TdmBizOssz* module_;
};

extern TfraBizOssz* fraBizOssz;
