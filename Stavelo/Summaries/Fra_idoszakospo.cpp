// The period summary page's controls, handed to its module.
#include "Fra_idoszakospo.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "Dm_idoszakospo.h"
#include "SummaryFrame.h"
#include "Vcl/Help.h"
#include "Vcl/Text.h"

TfraIdoszakosPO* fraIdoszakosPO = nullptr;

TfraIdoszakosPO::TfraIdoszakosPO(QWidget* owner, TdmIdoszakosPO* module) : QWidget(owner) {
  setObjectName("fraIdoszakosPO");
  if (fraIdoszakosPO == nullptr) fraIdoszakosPO = this;
  vcl::SetHelpContext(this, 3000);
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
  Label1 = new QLabel(vcl::ToQt("Lekérdezés kezdete"), GroupBox1);
  Label1->setObjectName("Label1");
  DateTimePicker1 = summaries::AddDatePicker(GroupBox1, "DateTimePicker1");
  Label2 = new QLabel(vcl::ToQt("Lekérdezés vége"), GroupBox1);
  Label2->setObjectName("Label2");
  DateTimePicker2 = summaries::AddDatePicker(GroupBox1, "DateTimePicker2");
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(DateTimePicker1, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(DateTimePicker2, 1, 1);
  grid->setColumnStretch(2, 1);
  outer->addWidget(GroupBox1);
  outer->addStretch(1);

  module->SetPickers(DateTimePicker1, DateTimePicker2);
}

TfraIdoszakosPO::~TfraIdoszakosPO() {
  if (fraIdoszakosPO == this) fraIdoszakosPO = nullptr;
}
