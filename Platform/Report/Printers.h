// The system's printers as the printouts see them: the list of names, the current printer and its
// orientation, and print jobs. Beside the installed printers the list ends with the PDF target
// ("PDF fájl"): a job sent there asks for a file name and writes the pages to that PDF, so a
// station without a printer still previews and prints. In test mode the list is a fixed one and
// jobs are recorded instead of reaching a printer (PDF files are still written), so printing is
// tested on machines without printers.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "Report/PageModel.h"

namespace report {

struct PrintJob {
  std::string title;
  int32_t copies = 1;
  int32_t firstPage = 0;      // 0: from the first page
  int32_t lastPage = 0;       // 0: to the last page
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
  // Gets the suggested path of a PDF file and gives the path chosen; empty: the user cancelled.
  using PdfFileChooser = std::function<std::string(const std::string& suggested)>;

  static Printers& Instance();

  // The name of the PDF target in the list.
  static const char* PdfTargetName();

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

  // The PDF target's index; -1 when the list has none.
  int PdfIndex() const { return pdfIndex_; }
  bool IsPdfTarget(int index) const { return index >= 0 && index == pdfIndex_; }
  // Where PDF files are suggested: the data folder's "nyomtatas" unless set.
  void SetPdfFolder(std::string folder) { pdfFolder_ = std::move(folder); }
  std::string PdfFolder() const;
  // The suggested path of a printout's PDF: the folder, the title made fit for a file name and
  // the moment, such as "nyomtatas/Tanúsítvány_2026-12-18_0930.pdf".
  std::string SuggestedPdfPath(const std::string& title, std::time_t now) const;
  // Replaces the file chooser (a save dialog); null restores it. Tests answer from code.
  void SetPdfFileChooser(PdfFileChooser chooser) { chooser_ = std::move(chooser); }

  // Test mode: a fixed printer list (empty: no printer installed); jobs are recorded. With
  // `pdfTarget` the PDF target follows the list, as on a real station.
  void SetTestPrinters(std::vector<std::string> names, int defaultIndex = 0, bool pdfTarget = false);
  void LeaveTestMode();
  bool TestMode() const { return testMode_; }
  const std::vector<PrintJob>& Jobs() const { return jobs_; }
  void ClearJobs() { jobs_.clear(); }

  // Sends the pages of the job's range; false when there is no printer, no page in the range,
  // the printer refuses the job or no PDF file was chosen for the PDF target.
  bool Print(const Document& doc, const PrintJob& job);

private:
  Printers();
  bool PrintReal(const Document& doc, const PrintJob& job, int first, int last);
  void AddPdfTarget();
  std::string ChoosePdfFile(const std::string& title) const;

  bool testMode_ = false;
  std::vector<std::string> names_;
  int defaultIndex_ = -1;
  int index_ = -1;
  int pdfIndex_ = -1;
  std::string pdfFolder_;
  PdfFileChooser chooser_;
  Orientation orientation_ = Orientation::Portrait;
  std::vector<PrintJob> jobs_;
};

}  // namespace report
