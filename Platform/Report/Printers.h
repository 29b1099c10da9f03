// The system's printers as the printouts see them: the list of names, the current printer and its
// orientation, and print jobs. In test mode the list is a fixed one and jobs are recorded instead
// of reaching a printer, so printing is tested on machines without printers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Report/PageModel.h"

namespace report {

struct PrintJob {
  std::string title;
  int32_t copies = 1;
  int32_t firstPage = 0;  // 0: from the first page
  int32_t lastPage = 0;   // 0: to the last page
  int32_t printerIndex = -1;  // -1: the current printer
  bool collate = false;
  bool toFile = false;
  std::string fileName;  // with toFile: the PDF file the job goes to
  Orientation orientation = Orientation::Portrait;
  // Filled in as the job is sent: the printer's name and the page numbers printed.
  std::string printer;
  std::vector<int> pages;
};

class Printers {
public:
  static Printers& Instance();

  // Reads the system's list again (the fixed list in test mode).
  void Refresh();
  const std::vector<std::string>& Names() const { return names_; }
  int Count() const { return static_cast<int>(names_.size()); }
  // The current printer's index; -1 only when there is no printer.
  int Index() const;
  // -1 chooses the system's default printer; an index out of the list is refused.
  bool SetIndex(int index);
  std::string CurrentName() const;
  int IndexOf(const std::string& name) const;
  Orientation GetOrientation() const { return orientation_; }
  void SetOrientation(Orientation o) { orientation_ = o; }

  // Test mode: a fixed printer list (empty: no printer installed); jobs are recorded.
  void SetTestPrinters(std::vector<std::string> names, int defaultIndex = 0);
  void LeaveTestMode();
  bool TestMode() const { return testMode_; }
  const std::vector<PrintJob>& Jobs() const { return jobs_; }
  void ClearJobs() { jobs_.clear(); }

  // Sends the pages of the job's range; false when there is no printer, no page in the range or
  // the printer refuses the job.
  bool Print(const Document& doc, const PrintJob& job);

private:
  Printers();
  bool PrintReal(const Document& doc, const PrintJob& job, int first, int last);

  bool testMode_ = false;
  std::vector<std::string> names_;
  int defaultIndex_ = -1;
  int index_ = -1;
  Orientation orientation_ = Orientation::Portrait;
  std::vector<PrintJob> jobs_;
};

}  // namespace report
