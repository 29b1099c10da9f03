// The summaries' page base and the period pages' two days.
#include "SummaryPageFrame.h"

#include <QGroupBox>
#include <QLabel>

#include "SummaryModule.h"
#include "Vcl/Help.h"

namespace summaries {

// Builds a summary page: the base lays out the tool bar and group box and copies the parts into
// its public members, then the period page adds two date rows and hands their pickers to the
// module. The module's actions must be made before, as the constructor reads them from it.
SummaryPageFrame::SummaryPageFrame(QWidget* owner, const char* name, int helpContext, vcl::TAction* cancel,
                                   vcl::TAction* start, const char* groupTitle)
    : QWidget(owner) {
  setObjectName(name);
  vcl::SetHelpContext(this, helpContext);
  parts_ = AddSummaryPage(this, cancel, start, groupTitle);
  ToolBar1 = parts_.ToolBar1;
  ToolButton2 = parts_.ToolButton2;
  tbSep = parts_.tbSep;
  ToolButton1 = parts_.ToolButton1;
  GroupBox1 = parts_.GroupBox1;
}

PeriodPageFrame::PeriodPageFrame(QWidget* owner, const char* name, int helpContext, PeriodSummaryModule* module)
    : SummaryPageFrame(owner, name, helpContext, module->aCancel, module->aStart) {
  DateTimePicker1 = AddDateRow(parts_, "Label1", "Lekérdezés kezdete", "DateTimePicker1");
  DateTimePicker2 = AddDateRow(parts_, "Label2", "Lekérdezés vége", "DateTimePicker2");
  // AddDateRow answers the picker, so the label is looked up by the object name given above.
  Label1 = GroupBox1->findChild<QLabel*>("Label1");
  Label2 = GroupBox1->findChild<QLabel*>("Label2");
  module->SetPickers(DateTimePicker1, DateTimePicker2);
}

}  // namespace summaries
