// The day summary page's controls, handed to its module.
#include "fra_NapiPO.h"

#include <QGroupBox>
#include <QLabel>

#include "dm_NapiPO.h"

// Adds one day row to the base frame and hands its picker to the module, which therefore needs no
// access to the frame.
TfraNapiPO* fraNapiPO = nullptr;

TfraNapiPO::TfraNapiPO(QWidget* owner, TdmNapiPO* module)
    : SummaryPageFrame(owner, "fraNapiPO", 3100, module->aCancel, module->aStart) {
  if (fraNapiPO == nullptr) fraNapiPO = this;
  DateTimePicker1 = summaries::AddDateRow(parts_, "Label1", "Tárgynap", "DateTimePicker1");
  // AddDateRow returns only the picker, so the label is found by its object name.
  Label1 = GroupBox1->findChild<QLabel*>("Label1");

  module->SetPicker(DateTimePicker1);
}

TfraNapiPO::~TfraNapiPO() {
  if (fraNapiPO == this) fraNapiPO = nullptr;
}
