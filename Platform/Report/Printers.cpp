// The printer list and print jobs over Qt's printer support, with a recording test mode.
#include "Report/Printers.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "Report/Render.h"
#include "Report/Report_p.h"
#include "Win/DataFolder.h"

namespace report {

namespace {

// Jobs are recognised as PDF jobs by the entry's position (pdfIndex_), not by this text, which
// only names the entry in the list.
const char* const kPdfTarget = "PDF fájl";

// Letters and digits of the title stay (accented ones too); every run of anything else becomes
// one underscore, so a title never names another folder or a hidden file.
QString FileNamePart(const std::string& title) {
  QString out;
  // Skipping the underscore at the start and after another one merges runs and drops leading
  // marks: "A/B  c." becomes "A_B_c_" here and "A_B_c" once the tail is chopped.
  for (const QChar c : ToQt(title)) {
    if (c.isLetterOrNumber() || c == u'-')
      out += c;
    else if (!out.isEmpty() && !out.endsWith(u'_'))
      out += u'_';
  }
  while (out.endsWith(u'_')) out.chop(1);
  // A title without a single letter, digit or hyphen still needs a usable name, hence the
  // fallback. The cut at 80 counts UTF-16 units, not bytes.
  return out.isEmpty() ? QStringLiteral("nyomtatas") : out.left(80);
}

}  // namespace

Printers::Printers() { Refresh(); }

const char* Printers::PdfTargetName() { return kPdfTarget; }

// The index is taken before the name is added, so it is the position of the new last entry: after
// two printers it is 2. Call it once the other names are in the list.
void Printers::AddPdfTarget() {
  pdfIndex_ = Count();
  names_.push_back(kPdfTarget);
}

// A folder that was set wins. Otherwise the data folder is asked for, and if that throws, the home
// folder serves, so callers get a path rather than an exception.
std::string Printers::PdfFolder() const {
  if (!pdfFolder_.empty()) return pdfFolder_;
  try {
    return win::DataFile("nyomtatas");
  } catch (const std::exception&) {
    return FromQt(QDir::homePath());
  }
}

std::string Printers::SuggestedPdfPath(const std::string& title, std::time_t now) const {
  // Local time down to the minute, written without colons or blanks so it fits into a file name.
  const QString stamp =
      QDateTime::fromSecsSinceEpoch(static_cast<qint64>(now)).toString(QStringLiteral("yyyy-MM-dd_HHmm"));
  return PdfFolder() + "/" + FromQt(FileNamePart(title) + u'_' + stamp + QStringLiteral(".pdf"));
}

// Returns an empty string when the user cancels, which Print turns into a refusal. The folder is
// created before asking, and the result of mkdir is ignored because the folder usually exists
// already.
std::string Printers::ChoosePdfFile(const std::string& title) const {
  const std::string suggested = SuggestedPdfPath(title, std::time(nullptr));
  // The folder is the user's own, as the data folder is.
  ::mkdir(PdfFolder().c_str(), 0700);
  std::string chosen;
  if (chooser_) {
    chosen = chooser_(suggested);
  } else {
    chosen = FromQt(QFileDialog::getSaveFileName(QApplication::activeWindow(), ToQt("PDF fájl mentése"),
                                                 ToQt(suggested), ToQt("PDF fájl (*.pdf)")));
  }
  // Only a name without a suffix is completed: "lista" becomes "lista.pdf", while "lista.txt"
  // stays as chosen. The empty test keeps a cancelled choice from turning into a file named
  // ".pdf".
  if (!chosen.empty() && QFileInfo(ToQt(chosen)).suffix().isEmpty()) chosen += ".pdf";
  return chosen;
}

Printers& Printers::Instance() {
  // Built on the first call, so the system's printer list is read then and not at program start.
  static Printers printers;
  return printers;
}

void Printers::Refresh() {
  if (testMode_) {
    if (index_ >= Count()) index_ = -1;
    return;
  }
  // The chosen printer is remembered by name because its index may shift when printers come or go.
  // An empty name means that the default is being followed.
  const std::string current = index_ >= 0 && index_ < Count() ? names_[static_cast<size_t>(index_)] : std::string();
  names_.clear();
  // Stays negative unless the system's default turns up in the loop. Entry 0 is then used: the
  // first installed printer, or the PDF target when there is none.
  defaultIndex_ = -1;
  const QString def = QPrinterInfo::defaultPrinterName();
  for (const QString& n : QPrinterInfo::availablePrinterNames()) {
    // Count() is the index this name is about to get, so the test has to come before the push.
    if (n == def) defaultIndex_ = Count();
    names_.push_back(FromQt(n));
  }
  AddPdfTarget();
  // Without an installed printer the PDF target is the default.
  if (defaultIndex_ < 0) defaultIndex_ = 0;
  // A printer that has vanished gives -1 from IndexOf, which returns the choice to the default.
  index_ = current.empty() ? -1 : IndexOf(current);
}

// A negative index_ is not an error but means "follow the default", so a later Refresh can change
// the printer returned here.
int Printers::Index() const {
  if (names_.empty()) return -1;
  return index_ >= 0 ? index_ : defaultIndex_;
}

bool Printers::SetIndex(int index) {
  if (index < -1 || index >= Count()) return false;
  index_ = index;
  return true;
}

std::string Printers::CurrentName() const {
  const int i = Index();
  return i < 0 ? std::string() : names_[static_cast<size_t>(i)];
}

int Printers::IndexOf(const std::string& name) const {
  if (name.empty()) return -1;
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

void Printers::SetTestPrinters(std::vector<std::string> names, int defaultIndex, bool pdfTarget) {
  testMode_ = true;
  names_ = std::move(names);
  pdfIndex_ = -1;
  if (pdfTarget) AddPdfTarget();
  // Worked out after the PDF target has been added, so that entry can be the default too: no names
  // with pdfTarget gives index 0, the PDF target. An index out of range falls back to 0.
  defaultIndex_ = names_.empty() ? -1 : (defaultIndex >= 0 && defaultIndex < Count() ? defaultIndex : 0);
  index_ = -1;
  orientation_ = Orientation::Portrait;
  jobs_.clear();
}

// The mode is left before Refresh, which would otherwise keep the fixed list, and the choice is
// reset so that no test printer's name is looked up among the real ones.
void Printers::LeaveTestMode() {
  testMode_ = false;
  jobs_.clear();
  index_ = -1;
  Refresh();
}

// Page numbers are 1-based and limited to the document: with 5 pages, a range of 0 to 9 prints 1
// to 5, while 4 to 2 is refused. An empty document gives first 1 and last 0 and is refused as
// well.
bool Printers::Print(const Document& doc, const PrintJob& job) {
  const int count = doc.PageCount();
  const int first = job.firstPage > 0 ? job.firstPage : 1;
  const int last = job.lastPage > 0 && job.lastPage < count ? job.lastPage : count;
  // An index outside the list falls back to the current printer. A job that brings its own file
  // name needs no printer, so it passes even when the list is empty.
  int printer = job.printerIndex >= 0 && job.printerIndex < Count() ? job.printerIndex : Index();
  if (job.toFile && !job.fileName.empty())
    printer = -1;
  else if (printer < 0)
    return false;
  if (first > last) return false;

  PrintJob sent = job;
  sent.printer = printer >= 0 ? names_[static_cast<size_t>(printer)] : std::string();
  for (int p = first; p <= last; ++p) sent.pages.push_back(p);
  if (IsPdfTarget(printer)) {
    sent.fileName = ChoosePdfFile(job.title);
    if (sent.fileName.empty()) return false;
    sent.toFile = true;
    // Recorded before the printer name is cleared, so the recorded job still shows the PDF
    // target's name.
    if (testMode_) jobs_.push_back(sent);
    // The target's name belongs to no system printer, so it must not reach setPrinterName in
    // PrintReal.
    sent.printer.clear();
    return PrintReal(doc, sent, first, last);
  }
  if (testMode_) {
    jobs_.push_back(sent);
    return true;
  }
  return PrintReal(doc, sent, first, last);
}

// Expects a range already checked by Print: first at least 1, last at most the page count and
// first not above last. The pages are indexed without a further check.
bool Printers::PrintReal(const Document& doc, const PrintJob& job, int first, int last) {
  QPrinter printer(QPrinter::HighResolution);
  if (!job.printer.empty()) printer.setPrinterName(ToQt(job.printer));
  if (job.toFile && !job.fileName.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(ToQt(job.fileName));
  }
  printer.setDocName(ToQt(job.title));
  printer.setCopyCount(job.copies > 0 ? job.copies : 1);
  printer.setCollateCopies(job.collate);
  printer.setFullPage(true);
  const Page& firstPage = doc.pages[static_cast<size_t>(first - 1)];
  // The size is given upright and the orientation turns it: a 297 x 210 page becomes 210 x 297
  // with Landscape. The first page printed sets the paper for the whole job.
  printer.setPageLayout(QPageLayout(
      QPageSize(QSizeF(std::min(firstPage.width, firstPage.height), std::max(firstPage.width, firstPage.height)),
                QPageSize::Millimeter),
      firstPage.width > firstPage.height ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
  // Declared after the printer so that on an early return the painter is destroyed first, while
  // its device still exists.
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  for (int p = first; p <= last; ++p) {
    // The painter starts on a fresh page, so a new one is requested only between pages; asking
    // before the first would leave a blank sheet.
    if (p > first && !printer.newPage()) return false;
    // Dots per millimetre, from dots per inch: 600 dpi gives about 23.6.
    RenderPage(painter, doc.pages[static_cast<size_t>(p - 1)], printer.resolution() / 25.4);
  }
  if (!painter.end()) return false;
  // A printout written to a file is the user's own, as every file the station writes.
  if (job.toFile) QFile::setPermissions(ToQt(job.fileName), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return true;
}

}  // namespace report
