// The payer-type breakdown's page: the tool bar of the module's actions, the two dates of the
// period and the grid of payer types and counts. Made hidden inside the main window.
#pragma once

#include <QWidget>

class QLabel;
class QToolButton;
class TdmBefizetoBontas;

namespace vcl {
class TDateEdit;
class TStringGrid;
}  // namespace vcl

class TfraBefizetoBontas : public QWidget {
  Q_OBJECT
public:
  TfraBefizetoBontas(QWidget* owner, TdmBefizetoBontas* module);
  ~TfraBefizetoBontas() override;

  QWidget* ToolBar1;
  QToolButton* tbCancel;
  QToolButton* tbSelect;
  QToolButton* tbPreview;
  QToolButton* tbPrint;
  QWidget* Panel1;
  QLabel* Label1;
  vcl::TDateEdit* dtmBegin;
  QLabel* Label2;
  vcl::TDateEdit* dtmEnd;
  vcl::TStringGrid* sgResult;
};

extern TfraBefizetoBontas* fraBefizetoBontas;
