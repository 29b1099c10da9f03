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
#include "WinControls/RegistryToolBar.h"
#include "dm_BefizetoBontas.h"

// Builds the page's controls once and leaves all behaviour to the module: each button runs an
// action that the module owns, while the module reads the dates and writes the grid through the
// pointers it gets at the end. The module must therefore exist, with its four actions made, before
// the page is constructed. Its Init(false) and its selection work on these controls, so they have
// to wait until the page is built.
TfraBefizetoBontas* fraBefizetoBontas = nullptr;

TfraBefizetoBontas::TfraBefizetoBontas(QWidget* owner, TdmBefizetoBontas* module) : QWidget(owner) {
  setObjectName("fraBefizetoBontas");
  if (fraBefizetoBontas == nullptr) fraBefizetoBontas = this;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);

  const wincontrols::RegistryBar bar = wincontrols::BuildRegistryBar(this, 1);
  ToolBar1 = bar.bar;
  QHBoxLayout* tools = bar.rows[0];
  auto button = [&bar](const char* name, vcl::TAction* action) {
    QToolButton* b = wincontrols::AddRegistryButton(bar, 0, action, 100, name);
    vcl::WidenToCaption(b, 100);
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
  // The heading row and one blank row, the same minimum that the module's Init keeps when there
  // are no payer types.
  sgResult->SetRowCount(2);
  sgResult->SetColWidths(0, 330);
  sgResult->SetColWidths(1, 121);
  outer->addWidget(sgResult, 1);

  // Comes last because all three controls must exist by now. The module keeps the bare pointers,
  // so its methods that use them need a living page.
  module->SetControls(dtmBegin, dtmEnd, sgResult);
}

TfraBefizetoBontas::~TfraBefizetoBontas() {
  // A second page never took the global pointer, so its end must not clear the first one's.
  if (fraBefizetoBontas == this) fraBefizetoBontas = nullptr;
}
