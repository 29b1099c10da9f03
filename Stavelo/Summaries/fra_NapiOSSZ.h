// The log summary's page: the tool bar of its module's actions, the log number to search by and
// the list of the logs whose number begins with it. Made hidden inside the main window.
#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QToolButton;
class QelCustomMaskEdit;
class TdmNapiOSSZ;

namespace vcl {
class TListView;
}

class TfraNapiOSSZ : public QWidget {
  Q_OBJECT
public:
  TfraNapiOSSZ(QWidget* owner, TdmNapiOSSZ* module);
  ~TfraNapiOSSZ() override;

  QWidget* ToolBar1;
  QToolButton* ToolButton2;
  QWidget* tbSep;
  QToolButton* ToolButton1;
  QGroupBox* GroupBox1;
  QLabel* Label1;
  QelCustomMaskEdit* meNaploszam;
  vcl::TListView* lvNaplok;
};

extern TfraNapiOSSZ* fraNapiOSSZ;
