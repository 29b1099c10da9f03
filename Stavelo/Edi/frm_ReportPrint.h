// The EDI processing report: a heading with the title, "A következő események történtek:", the
// server's date and time and the page number on every page, then the report's lines flowing over
// the pages. Never shown itself; its report is shown in the print preview.
#pragma once

#include <QObject>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "Report/Printables.h"
#include "Report/Report.h"
#include "Win/TDateTime.h"

class TfrmReportPrint : public QObject {
  Q_OBJECT
public:
  // The database server's current date and time; the shell gives the shared data module's.
  using ServerClock = std::function<bool(TDateTime& now)>;

  explicit TfrmReportPrint(ServerClock clock, QObject* parent = nullptr);
  ~TfrmReportPrint() override;

  // Replaces the title, the date and time and the text of the previous report.
  void SetContent(const std::string& title, const std::string& text);
  report::Report& QuickRep1() { return report_; }
  // Shows the report in a print preview window and releases the window after it closed.
  void QuickRep1Preview();

private:
  void Build();

  ServerClock clock_;
  report::Report report_{"QuickRep1"};
  std::vector<report::Label*> dates_, times_;
  report::Memo* text_ = nullptr;
};

extern TfrmReportPrint* frmReportPrint;
