// The day summary page's controls, handed to its module.
#include "fra_NapiPO.h"

#include <QGroupBox>
#include <QLabel>

#include "SummaryFrame.h"
#include "Vcl/Help.h"
#include "dm_NapiPO.h"

TfraNapiPO* fraNapiPO = nullptr;

TfraNapiPO::TfraNapiPO(QWidget* owner, TdmNapiPO* module) : QWidget(owner) {
  setObjectName("fraNapiPO");
  if (fraNapiPO == nullptr) fraNapiPO = this;
  vcl::SetHelpContext(this, 3100);
  const summaries::SummaryPageParts parts = summaries::AddSummaryPage(this, module->aCancel, module->aStart);
  ToolBar1 = parts.ToolBar1;
  ToolButton2 = parts.ToolButton2;
  tbSep = parts.tbSep;
  ToolButton1 = parts.ToolButton1;
  GroupBox1 = parts.GroupBox1;
  DateTimePicker1 = summaries::AddDateRow(parts, "Label1", "Tárgynap", "DateTimePicker1");
  Label1 = GroupBox1->findChild<QLabel*>("Label1");

  module->SetPicker(DateTimePicker1);
}

TfraNapiPO::~TfraNapiPO() {
  if (fraNapiPO == this) fraNapiPO = nullptr;
}
