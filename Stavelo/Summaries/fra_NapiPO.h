// The itemised day summary's page: the tool bar of its module's actions and the chosen day.
// Made hidden inside the main window.
#pragma once

#include <QWidget>

class QDateEdit;
class QGroupBox;
class QLabel;
class QToolButton;
class TdmNapiPO;

class TfraNapiPO : public QWidget {
  Q_OBJECT
public:
  TfraNapiPO(QWidget* owner, TdmNapiPO* module);
  ~TfraNapiPO() override;

  QWidget* ToolBar1;
  QToolButton* ToolButton2;
  QWidget* tbSep;
  QToolButton* ToolButton1;
  QGroupBox* GroupBox1;
  QLabel* Label1;
  QDateEdit* DateTimePicker1;
};

extern TfraNapiPO* fraNapiPO;
