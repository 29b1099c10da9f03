// The print dialogs over Qt's print dialog and page set-up dialog.
#include "Report/PrintDialog.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "Report/Printers.h"
#include "Report/Report_p.h"

namespace report {

namespace {

PrintDialog::Answerer g_printAnswerer;
PrinterSetupDialog::Answerer g_setupAnswerer;
int g_printExecutions = 0;
int g_setupExecutions = 0;

void PreparePrinter(QPrinter& printer) {
  Printers& printers = Printers::Instance();
  const std::string name = printers.CurrentName();
  if (!name.empty()) printer.setPrinterName(ToQt(name));
  printer.setPageOrientation(printers.GetOrientation() == Orientation::Landscape ? QPageLayout::Landscape
                                                                                  : QPageLayout::Portrait);
}

void TakePrinter(const QPrinter& printer) {
  Printers& printers = Printers::Instance();
  const int index = printers.IndexOf(FromQt(printer.printerName()));
  if (index >= 0) printers.SetIndex(index);
  printers.SetOrientation(printer.pageLayout().orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                                                         : Orientation::Portrait);
}

}  // namespace

void PrintDialog::SetTestAnswerer(Answerer answerer) {
  g_printAnswerer = std::move(answerer);
  g_printExecutions = 0;
}

int PrintDialog::Executions() { return g_printExecutions; }

bool PrintDialog::Execute(QWidget* parent) {
  ++g_printExecutions;
  if (g_printAnswerer) return g_printAnswerer(*this);

  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer);
  printer.setCopyCount(Copies > 0 ? Copies : 1);
  printer.setCollateCopies(Collate);
  printer.setFromTo(FromPage, ToPage);
  printer.setPrintRange(Range == PrintRange::Selection  ? QPrinter::Selection
                        : Range == PrintRange::PageNums ? QPrinter::PageRange
                                                        : QPrinter::AllPages);
  QPrintDialog dialog(&printer, parent);
  QAbstractPrintDialog::PrintDialogOptions opts = QAbstractPrintDialog::PrintCollateCopies |
                                                  QAbstractPrintDialog::PrintShowPageSize;
  if (Options.count(poPageNums)) opts |= QAbstractPrintDialog::PrintPageRange;
  if (Options.count(poSelection)) opts |= QAbstractPrintDialog::PrintSelection;
  if (Options.count(poPrintToFile) && !Options.count(poDisablePrintToFile)) opts |= QAbstractPrintDialog::PrintToFile;
  dialog.setOptions(opts);
  dialog.setMinMax(MinPage, MaxPage);
  if (dialog.exec() != QDialog::Accepted) return false;

  TakePrinter(printer);
  Copies = printer.copyCount();
  Collate = printer.collateCopies();
  FromPage = printer.fromPage();
  ToPage = printer.toPage();
  Range = printer.printRange() == QPrinter::Selection  ? PrintRange::Selection
          : printer.printRange() == QPrinter::PageRange ? PrintRange::PageNums
                                                        : PrintRange::AllPages;
  PrintToFile = !printer.outputFileName().isEmpty();
  return true;
}

void PrinterSetupDialog::SetTestAnswerer(Answerer answerer) {
  g_setupAnswerer = std::move(answerer);
  g_setupExecutions = 0;
}

int PrinterSetupDialog::Executions() { return g_setupExecutions; }

bool PrinterSetupDialog::Execute(QWidget* parent) {
  ++g_setupExecutions;
  if (g_setupAnswerer) return g_setupAnswerer();
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer);
  QPageSetupDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  TakePrinter(printer);
  return true;
}

}  // namespace report
