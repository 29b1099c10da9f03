// The period summary page's controls, handed to its module.
#include "Fra_idoszakospo.h"

#include <QGroupBox>
#include <QLabel>

#include "Dm_idoszakospo.h"
#include "SummaryFrame.h"
#include "Vcl/Help.h"

TfraIdoszakosPO* fraIdoszakosPO = nullptr;

TfraIdoszakosPO::TfraIdoszakosPO(QWidget* owner, TdmIdoszakosPO* module) : QWidget(owner) {
  setObjectName("fraIdoszakosPO");
  if (fraIdoszakosPO == nullptr) fraIdoszakosPO = this;
  vcl::SetHelpContext(this, 3000);
  const summaries::SummaryPageParts parts = summaries::AddSummaryPage(this, module->aCancel, module->aStart);
  ToolBar1 = parts.ToolBar1;
  ToolButton2 = parts.ToolButton2;
  tbSep = parts.tbSep;
  ToolButton1 = parts.ToolButton1;
  GroupBox1 = parts.GroupBox1;
  DateTimePicker1 = summaries::AddDateRow(parts, "Label1", "Lekérdezés kezdete", "DateTimePicker1");
  DateTimePicker2 = summaries::AddDateRow(parts, "Label2", "Lekérdezés vége", "DateTimePicker2");
  Label1 = GroupBox1->findChild<QLabel*>("Label1");
  Label2 = GroupBox1->findChild<QLabel*>("Label2");

  module->SetPickers(DateTimePicker1, DateTimePicker2);
}

TfraIdoszakosPO::~TfraIdoszakosPO() {
  if (fraIdoszakosPO == this) fraIdoszakosPO = nullptr;
}
