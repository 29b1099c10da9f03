// The controls the summary pages share: a flat tool bar with the module's cancel and start
// actions (captions beside the images, 82 wide, the start button sized to its caption, a hidden
// separator between them), the group box of the query's parameters, and date pickers holding a
// date only.
#pragma once

#include <QDate>

class QGridLayout;
class QGroupBox;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace vcl {
class TAction;
class TDateTimePicker;
}

namespace summaries {

struct SummaryPageParts {
  QWidget* ToolBar1 = nullptr;
  QToolButton* ToolButton2 = nullptr;
  QWidget* tbSep = nullptr;
  QToolButton* ToolButton1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QGridLayout* parameters = nullptr;  // the group box's rows: a label and its picker each
};

// Lays out `frame`: the tool bar, then the parameters' group box at the top.
SummaryPageParts AddSummaryPage(QWidget* frame, vcl::TAction* cancel, vcl::TAction* start,
                                const char* groupTitle = "Lekérdezés paraméterei");
// Puts `body` under the group box, taking the page's free height.
void AddPageBody(QWidget* frame, QWidget* body);
// The same for one page of a tabbed summary: a tool bar named `barName` with the start button
// alone, then the group box `groupCaption`; with `groupFills` the box takes the page's free
// height (a list inside it grows with the window), else it stays at the top.
SummaryPageParts AddSummaryTab(QWidget* page, const char* barName, vcl::TAction* start, const char* groupCaption,
                               bool groupFills);
// A labelled control in the next row of the parameters; answers the label.
QLabel* AddRow(const SummaryPageParts& parts, const char* labelName, const char* caption, QWidget* control);
// A labelled date picker in the next row of the parameters (typed as yyyy.mm.dd, or picked from
// its calendar).
vcl::TDateTimePicker* AddDateRow(const SummaryPageParts& parts, const char* labelName, const char* caption,
                                 const char* pickerName);

// The picker's day; the workstation's date without a picker.
QDate PickerDay(const vcl::TDateTimePicker* picker);

}  // namespace summaries
