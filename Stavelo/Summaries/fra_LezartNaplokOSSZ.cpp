// The closed-logs summary page's controls, handed to its module.
#include "fra_LezartNaplokOSSZ.h"

#include <QGroupBox>
#include <QLabel>

#include "SummaryFrame.h"
#include "Vcl/Help.h"
#include "dm_LezartNaplokOSSZ.h"

TfraLezartNaplokOSSZ* fraLezartNaplokOSSZ = nullptr;

TfraLezartNaplokOSSZ::TfraLezartNaplokOSSZ(QWidget* owner, TdmLezartNaplokOSSZ* module) : QWidget(owner) {
  setObjectName("fraLezartNaplokOSSZ");
  if (fraLezartNaplokOSSZ == nullptr) fraLezartNaplokOSSZ = this;
  vcl::SetHelpContext(this, 3300);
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

TfraLezartNaplokOSSZ::~TfraLezartNaplokOSSZ() {
  if (fraLezartNaplokOSSZ == this) fraLezartNaplokOSSZ = nullptr;
}
