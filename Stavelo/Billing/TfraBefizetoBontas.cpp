// The breakdown page's controls: buttons bound to the module's actions, the period's dates and
// the result grid, handed to the module.
#include "TfraBefizetoBontas.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "Vcl/Actions.h"
#include "Vcl/DateEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "dm_BefizetoBontas.h"

TfraBefizetoBontas* fraBefizetoBontas = nullptr;

TfraBefizetoBontas::TfraBefizetoBontas(QWidget* owner, TdmBefizetoBontas* module) : QWidget(owner) {
  setObjectName("fraBefizetoBontas");
  if (fraBefizetoBontas == nullptr) fraBefizetoBontas = this;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);

  ToolBar1 = new QWidget(this);
  ToolBar1->setObjectName("ToolBar1");
  auto* tools = new QHBoxLayout(ToolBar1);
  tools->setContentsMargins(0, 0, 0, 0);
  auto button = [this, tools](const char* name, vcl::TAction* action) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    vcl::LinkButton(b, action);
    vcl::WidenToCaption(b, 100);
    tools->addWidget(b);
    return b;
  };
  tbCancel = button("tbCancel", module->aCancel);
  tbSelect = button("tbSelect", module->aSelect);
  auto* separator = new QFrame(ToolBar1);
  separator->setFrameShape(QFrame::VLine);
  tools->addWidget(separator);
  tbPreview = button("tbPreview", module->aPreview);
  tbPrint = button("tbPrint", module->aPrint);
  tools->addStretch();
  outer->addWidget(ToolBar1);

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  auto* panel = new QHBoxLayout(Panel1);
  Label1 = new QLabel(vcl::ToQt("Kezdődátum:"), Panel1);
  dtmBegin = new vcl::TDateEdit(Panel1, "dtmBegin");
  Label2 = new QLabel(vcl::ToQt("Záródátum:"), Panel1);
  dtmEnd = new vcl::TDateEdit(Panel1, "dtmEnd");
  panel->addWidget(Label1);
  panel->addWidget(dtmBegin);
  panel->addSpacing(16);
  panel->addWidget(Label2);
  panel->addWidget(dtmEnd);
  panel->addStretch();
  outer->addWidget(Panel1);

  sgResult = new vcl::TStringGrid(this, "sgResult");
  sgResult->SetColCount(2);
  sgResult->SetFixedCols(0);
  sgResult->SetFixedRows(1);
  sgResult->SetRowCount(2);
  sgResult->SetColWidths(0, 330);
  sgResult->SetColWidths(1, 121);
  outer->addWidget(sgResult, 1);

  module->SetControls(dtmBegin, dtmEnd, sgResult);
}

TfraBefizetoBontas::~TfraBefizetoBontas() {
  if (fraBefizetoBontas == this) fraBefizetoBontas = nullptr;
}
