// The closed-logs summary's page: the tool bar of its module's actions and the first and last
// day of the period. Made hidden inside the main window.
#pragma once

#include <QWidget>

class QDateEdit;
class QGroupBox;
class QLabel;
class QToolButton;
class TdmLezartNaplokOSSZ;

class TfraLezartNaplokOSSZ : public QWidget {
  Q_OBJECT
public:
  TfraLezartNaplokOSSZ(QWidget* owner, TdmLezartNaplokOSSZ* module);
  ~TfraLezartNaplokOSSZ() override;

  QWidget* ToolBar1;
  QToolButton* ToolButton2;
  QWidget* tbSep;
  QToolButton* ToolButton1;
  QGroupBox* GroupBox1;
  QLabel* Label1;
  QDateEdit* DateTimePicker1;
  QLabel* Label2;
  QDateEdit* DateTimePicker2;
};

extern TfraLezartNaplokOSSZ* fraLezartNaplokOSSZ;
