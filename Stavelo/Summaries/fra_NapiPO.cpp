// The day summary page's controls, handed to its module.
#include "fra_NapiPO.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "SummaryFrame.h"
#include "Vcl/Help.h"
#include "Vcl/Text.h"
#include "dm_NapiPO.h"

TfraNapiPO* fraNapiPO = nullptr;

TfraNapiPO::TfraNapiPO(QWidget* owner, TdmNapiPO* module) : QWidget(owner) {
  setObjectName("fraNapiPO");
  if (fraNapiPO == nullptr) fraNapiPO = this;
  vcl::SetHelpContext(this, 3100);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QHBoxLayout* tools = nullptr;
  ToolBar1 = summaries::AddToolBar(this, tools);
  ToolButton2 = summaries::AddToolButton(ToolBar1, tools, "ToolButton2", module->aCancel);
  tbSep = summaries::AddToolSeparator(ToolBar1, tools, "tbSep");
  tbSep->hide();
  ToolButton1 = summaries::AddToolButton(ToolBar1, tools, "ToolButton1", module->aStart, true);
  tools->addStretch();
  outer->addWidget(ToolBar1);

  GroupBox1 = new QGroupBox(vcl::ToQt("Lekérdezés paraméterei"), this);
  GroupBox1->setObjectName("GroupBox1");
  auto* grid = new QGridLayout(GroupBox1);
  Label1 = new QLabel(vcl::ToQt("Tárgynap"), GroupBox1);
  Label1->setObjectName("Label1");
  DateTimePicker1 = summaries::AddDatePicker(GroupBox1, "DateTimePicker1");
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(DateTimePicker1, 0, 1);
  grid->setColumnStretch(2, 1);
  outer->addWidget(GroupBox1);
  outer->addStretch(1);

  module->SetPicker(DateTimePicker1);
}

TfraNapiPO::~TfraNapiPO() {
  if (fraNapiPO == this) fraNapiPO = nullptr;
}
