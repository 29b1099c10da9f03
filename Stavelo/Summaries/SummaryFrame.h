// The controls the summary pages share: the flat tool bar with its buttons bound to actions,
// and a date picker holding a date only.
#pragma once

#include <string>

class QDateEdit;
class QHBoxLayout;
class QToolButton;
class QWidget;

namespace vcl {
class TAction;
}

namespace summaries {

// A tool bar whose buttons show their captions beside the images, 82 wide unless sized to the caption.
QWidget* AddToolBar(QWidget* frame, QHBoxLayout*& layout);
QToolButton* AddToolButton(QWidget* bar, QHBoxLayout* layout, const char* name, vcl::TAction* action,
                           bool fitCaption = false);
QWidget* AddToolSeparator(QWidget* bar, QHBoxLayout* layout, const char* name);
// Short date format, drop-down calendar.
QDateEdit* AddDatePicker(QWidget* parent, const char* name);

}  // namespace summaries
