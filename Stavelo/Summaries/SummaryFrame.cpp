// Building the summary pages' tool bars, parameter boxes and date pickers.
#include "SummaryFrame.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "SummaryKit.h"
#include "Vcl/Actions.h"
#include "Vcl/DateEdit.h"
#include "Vcl/Text.h"

namespace summaries {

namespace {

// Builds the common skeleton of the summary pages: a tool bar above a group box, in one vertical
// layout. BuildPage makes it for both whole pages and tabs and returns the parts, whose grid
// AddRow and AddDateRow then fill row by row. AddPageBody works on the same layout afterwards and
// relies on the order in which BuildPage added its items.
QToolButton* ToolButton(QWidget* bar, QHBoxLayout* layout, const char* name, vcl::TAction* action, bool fitCaption) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  vcl::LinkButton(button, action);
  if (!fitCaption) vcl::WidenToCaption(button, 82);
  layout->addWidget(button);
  return button;
}

// A null `cancel` leaves ToolButton2 and tbSep null in the returned parts, as for a page made by
// AddSummaryTab.
SummaryPageParts BuildPage(QWidget* page, const char* barName, vcl::TAction* cancel, vcl::TAction* start,
                           const char* groupCaption, bool groupFills) {
  SummaryPageParts parts;
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QFrame(page);
  bar->setObjectName(barName);
  bar->setFrameShape(QFrame::Box);
  auto* tools = new QHBoxLayout(bar);
  tools->setContentsMargins(2, 2, 2, 2);
  parts.ToolBar1 = bar;
  if (cancel != nullptr) {
    parts.ToolButton2 = ToolButton(bar, tools, "ToolButton2", cancel, false);
    auto* separator = new QFrame(bar);
    separator->setObjectName("tbSep");
    separator->setFrameShape(QFrame::VLine);
    separator->setFixedWidth(8);
    separator->hide();
    tools->addWidget(separator);
    parts.tbSep = separator;
  }
  parts.ToolButton1 = ToolButton(bar, tools, "ToolButton1", start, true);
  tools->addStretch();
  outer->addWidget(bar);

  parts.GroupBox1 = new QGroupBox(vcl::ToQt(groupCaption), page);
  parts.GroupBox1->setObjectName("GroupBox1");
  parts.parameters = new QGridLayout(parts.GroupBox1);
  // Column 2 stays empty and takes the spare width, so the labels and controls in columns 0 and 1
  // keep together at the left.
  parts.parameters->setColumnStretch(2, 1);
  if (groupFills) {
    outer->addWidget(parts.GroupBox1, 1);
  } else {
    outer->addWidget(parts.GroupBox1);
    // Holds the group box at the top, and is the last item that AddPageBody looks for.
    outer->addStretch(1);
  }
  return parts;
}

}  // namespace

SummaryPageParts AddSummaryPage(QWidget* frame, vcl::TAction* cancel, vcl::TAction* start, const char* groupTitle) {
  return BuildPage(frame, "ToolBar1", cancel, start, groupTitle, false);
}

void AddPageBody(QWidget* frame, QWidget* body) {
  auto* outer = qobject_cast<QVBoxLayout*>(frame->layout());
  // A frame without a vertical box layout is left as it was and `body` is not placed, so the page
  // has to be built first.
  if (outer == nullptr) return;
  // The body takes the place of the stretch under the group box.
  const int last = outer->count() - 1;
  // takeAt passes the item to the caller, hence the delete. Where the group box fills the page,
  // the last item is the box and no spacer, so nothing is removed.
  if (last >= 0 && outer->itemAt(last)->spacerItem() != nullptr) delete outer->takeAt(last);
  outer->addWidget(body, 1);
}

SummaryPageParts AddSummaryTab(QWidget* page, const char* barName, vcl::TAction* start, const char* groupCaption,
                               bool groupFills) {
  return BuildPage(page, barName, nullptr, start, groupCaption, groupFills);
}

QLabel* AddRow(const SummaryPageParts& parts, const char* labelName, const char* caption, QWidget* control) {
  auto* label = new QLabel(vcl::ToQt(caption), parts.GroupBox1);
  label->setObjectName(labelName);
  label->setBuddy(control);
  // A row is two items, so half the count is the next free row: with 4 items placed, the new pair
  // goes to row 2. An item added to the grid on its own would upset this.
  const int row = parts.parameters->count() / 2;
  parts.parameters->addWidget(label, row, 0);
  parts.parameters->addWidget(control, row, 1);
  return label;
}

vcl::TDateTimePicker* AddDateRow(const SummaryPageParts& parts, const char* labelName, const char* caption,
                                 const char* pickerName) {
  // Typed as every date field of the station is, or picked from its calendar.
  auto* picker = new vcl::TDateTimePicker(parts.GroupBox1, pickerName);
  picker->setMinimumWidth(120);
  AddRow(parts, labelName, caption, picker);
  return picker;
}

QDate PickerDay(const vcl::TDateTimePicker* picker) { return picker != nullptr ? picker->date() : WorkstationToday(); }

}  // namespace summaries
