// Building the summary pages' tool bars and date pickers.
#include "SummaryFrame.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

#include "Vcl/Actions.h"

namespace summaries {

QWidget* AddToolBar(QWidget* frame, QHBoxLayout*& layout) {
  auto* bar = new QFrame(frame);
  bar->setObjectName("ToolBar1");
  bar->setFrameShape(QFrame::Box);
  layout = new QHBoxLayout(bar);
  layout->setContentsMargins(2, 2, 2, 2);
  return bar;
}

QToolButton* AddToolButton(QWidget* bar, QHBoxLayout* layout, const char* name, vcl::TAction* action,
                           bool fitCaption) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  if (!fitCaption) button->setFixedWidth(82);
  vcl::LinkButton(button, action);
  layout->addWidget(button);
  return button;
}

QWidget* AddToolSeparator(QWidget* bar, QHBoxLayout* layout, const char* name) {
  auto* separator = new QFrame(bar);
  separator->setObjectName(name);
  separator->setFrameShape(QFrame::VLine);
  separator->setFixedWidth(8);
  layout->addWidget(separator);
  return separator;
}

QDateEdit* AddDatePicker(QWidget* parent, const char* name) {
  auto* picker = new QDateEdit(parent);
  picker->setObjectName(name);
  picker->setCalendarPopup(true);
  picker->setDisplayFormat("yyyy.MM.dd.");
  return picker;
}

}  // namespace summaries
