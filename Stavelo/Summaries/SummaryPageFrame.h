// The base of the summaries' pages: the tool bar of the module's cancel and start actions and the
// group box of the query's parameters, named and helped as the page asks; and the period pages'
// first and last day, handed to their module.
#pragma once

#include <QWidget>

#include "SummaryFrame.h"

class QGroupBox;
class QLabel;
class QToolButton;

namespace vcl {
class TDateTimePicker;
class TAction;
}

namespace summaries {

class PeriodSummaryModule;

class SummaryPageFrame : public QWidget {
  Q_OBJECT
public:
  QWidget* ToolBar1;
  QToolButton* ToolButton2;
  QWidget* tbSep;
  QToolButton* ToolButton1;
  QGroupBox* GroupBox1;

protected:
  SummaryPageFrame(QWidget* owner, const char* name, int helpContext, vcl::TAction* cancel, vcl::TAction* start,
                   const char* groupTitle = "Lekérdezés paraméterei");

  // The laid-out parts, for the page's own rows.
  SummaryPageParts parts_;
};

class PeriodPageFrame : public SummaryPageFrame {
  Q_OBJECT
public:
  QLabel* Label1;
  vcl::TDateTimePicker* DateTimePicker1;
  QLabel* Label2;
  vcl::TDateTimePicker* DateTimePicker2;

protected:
  PeriodPageFrame(QWidget* owner, const char* name, int helpContext, PeriodSummaryModule* module);
};

}  // namespace summaries
