// The print dialog of our own (the system's printers and the PDF target, copies, range) and the
// page set-up dialog over Qt's.
#include "Report/PrintDialog.h"

#include <algorithm>
#include <initializer_list>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "Report/Printers.h"
#include "Report/Report_p.h"

namespace report {

namespace {

// Runs the print dialog and the printer set-up dialog and carries the choices between widgets, the
// caller's fields and the shared Printers object. Each Execute first counts the call, then lets an
// installed answerer reply in place of a window. Otherwise the widgets are filled from the current
// state, and results are written back only after the user accepts. The answerers and counters are
// global, so they are shared by all dialog objects.
PrintDialog::Answerer g_printAnswerer;
PrinterSetupDialog::Answerer g_setupAnswerer;
int g_printExecutions = 0;
int g_setupExecutions = 0;

// Loads the current printer and orientation into a QPrinter before the set-up dialog opens. The
// PDF target is no system printer, so it is chosen by output format instead of by name; an empty
// name leaves Qt's default.
void PreparePrinter(QPrinter& printer) {
  Printers& printers = Printers::Instance();
  const std::string name = printers.CurrentName();
  if (printers.IsPdfTarget(printers.Index()))
    printer.setOutputFormat(QPrinter::PdfFormat);
  else if (!name.empty())
    printer.setPrinterName(ToQt(name));
  printer.setPageOrientation(printers.GetOrientation() == Orientation::Landscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
}

// The reverse of PreparePrinter, called once the dialog is accepted. Orientation is taken over in
// every case, the printer only under the condition below.
void TakePrinter(const QPrinter& printer) {
  Printers& printers = Printers::Instance();
  const int index = printers.IndexOf(FromQt(printer.printerName()));
  // An unknown name gives a negative index, and PDF output names no system printer; in both cases
  // the current choice stays as it was.
  if (index >= 0 && printer.outputFormat() != QPrinter::PdfFormat) printers.SetIndex(index);
  printers.SetOrientation(printer.pageLayout().orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                                                       : Orientation::Portrait);
}

}  // namespace

void PrintDialog::SetTestAnswerer(Answerer answerer) {
  g_printAnswerer = std::move(answerer);
  // Installing or removing an answerer restarts the count, so Executions tells the calls since the
  // last change.
  g_printExecutions = 0;
}

int PrintDialog::Executions() { return g_printExecutions; }

bool PrintDialog::Execute(QWidget* parent) {
  ++g_printExecutions;
  // The answerer works on this object's own fields and its result is returned as it is; the
  // printer list is not refreshed and no widget is built.
  if (g_printAnswerer) return g_printAnswerer(*this);

  Printers& printers = Printers::Instance();
  // The list must be renewed before the combo box is filled, because the combo's row numbers are
  // later used as printer indexes.
  printers.Refresh();
  // The dialog lives on the stack and owns the widgets below as children, so their values have to
  // be read before Execute returns.
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  dialog.setWindowTitle(ToQt("Nyomtatás"));
  auto* layout = new QVBoxLayout(&dialog);

  auto* printerBox = new QGroupBox(ToQt("Nyomtató"), &dialog);
  auto* printerForm = new QFormLayout(printerBox);
  auto* printerCombo = new QComboBox(printerBox);
  printerCombo->setObjectName(QStringLiteral("cbPrinter"));
  for (const std::string& name : printers.Names()) printerCombo->addItem(ToQt(name));
  printerCombo->setCurrentIndex(printers.Index());
  printerForm->addRow(ToQt("Név:"), printerCombo);
  auto* pdfNote =
      new QLabel(ToQt("A nyomtatás PDF fájlba kerül; a fájl nevét a nyomtatáskor kell megadni."), printerBox);
  pdfNote->setWordWrap(true);
  printerForm->addRow(pdfNote);
  auto showNote = [&printers, pdfNote](int index) { pdfNote->setVisible(printers.IsPdfTarget(index)); };
  // The connection is made only after the current index was set, so the first state of the note
  // needs this direct call.
  showNote(printerCombo->currentIndex());
  QObject::connect(printerCombo, &QComboBox::currentIndexChanged, pdfNote, showNote);
  layout->addWidget(printerBox);

  auto* rangeBox = new QGroupBox(ToQt("Nyomtatási tartomány"), &dialog);
  auto* rangeLayout = new QVBoxLayout(rangeBox);
  auto* allPages = new QRadioButton(ToQt("Minden oldal"), rangeBox);
  allPages->setObjectName(QStringLiteral("rbAll"));
  rangeLayout->addWidget(allPages);
  auto* selection = new QRadioButton(ToQt("Kijelölés"), rangeBox);
  selection->setObjectName(QStringLiteral("rbSelection"));
  selection->setVisible(Options.count(poSelection) > 0);
  rangeLayout->addWidget(selection);
  auto* pagesRow = new QHBoxLayout;
  // Shares its parent with the other two radio buttons, which is what makes the three exclusive;
  // the nested row layout does not matter.
  auto* pageNums = new QRadioButton(ToQt("Oldalak:"), rangeBox);
  pageNums->setObjectName(QStringLiteral("rbPages"));
  auto* from = new QSpinBox(rangeBox);
  auto* to = new QSpinBox(rangeBox);
  // A limit of 0 means none was given, and the range falls back to 1 to 9999 at that end.
  for (QSpinBox* spin : {from, to}) spin->setRange(MinPage > 0 ? MinPage : 1, MaxPage > 0 ? MaxPage : 9999);
  from->setValue(FromPage > 0 ? FromPage : from->minimum());
  // The spin box clamps to its range: with MaxPage 5, a ToPage of 0 shows 5, and a ToPage of 8
  // also ends as 5.
  to->setValue(ToPage > 0 ? ToPage : to->maximum());
  pagesRow->addWidget(pageNums);
  pagesRow->addWidget(from);
  pagesRow->addWidget(new QLabel(QStringLiteral("-"), rangeBox));
  pagesRow->addWidget(to);
  pagesRow->addStretch(1);
  rangeLayout->addLayout(pagesRow);
  const bool pagesAllowed = Options.count(poPageNums) > 0;
  for (QWidget* w : std::initializer_list<QWidget*>{pageNums, from, to}) w->setEnabled(pagesAllowed);
  (Range == PrintRange::Selection && selection->isVisible() ? selection
   : Range == PrintRange::PageNums && pagesAllowed          ? pageNums
                                                            : allPages)
      ->setChecked(true);
  layout->addWidget(rangeBox);

  auto* copiesBox = new QGroupBox(ToQt("Példányok"), &dialog);
  auto* copiesForm = new QFormLayout(copiesBox);
  auto* copies = new QSpinBox(copiesBox);
  copies->setObjectName(QStringLiteral("seCopies"));
  copies->setRange(1, 999);
  copies->setValue(Copies > 0 ? Copies : 1);
  copiesForm->addRow(ToQt("Példányszám:"), copies);
  auto* collate = new QCheckBox(ToQt("Szétválogatás"), copiesBox);
  collate->setChecked(Collate);
  copiesForm->addRow(collate);
  layout->addWidget(copiesBox);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(ToQt("Nyomtatás"));
  buttons->button(QDialogButtonBox::Cancel)->setText(ToQt("Mégse"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // Cancelling leaves the fields and the chosen printer untouched.
  if (dialog.exec() != QDialog::Accepted) return false;

  // The combo's index is -1 when there are no printers, and then nothing is selected.
  if (printerCombo->currentIndex() >= 0) printers.SetIndex(printerCombo->currentIndex());
  Copies = copies->value();
  Collate = collate->isChecked();
  Range = selection->isChecked()  ? PrintRange::Selection
          : pageNums->isChecked() ? PrintRange::PageNums
                                  : PrintRange::AllPages;
  // The two boxes may be filled in either order: 7 and 3 become pages 3 to 7. For the other ranges
  // FromPage and ToPage keep their earlier values.
  if (Range == PrintRange::PageNums) {
    FromPage = std::min(from->value(), to->value());
    ToPage = std::max(from->value(), to->value());
  }
  // Derived from the printer just selected, so it has to follow SetIndex; the value the caller put
  // in is not read.
  PrintToFile = printers.IsPdfTarget(printers.Index());
  return true;
}

void PrinterSetupDialog::SetTestAnswerer(Answerer answerer) {
  g_setupAnswerer = std::move(answerer);
  g_setupExecutions = 0;
}

int PrinterSetupDialog::Executions() { return g_setupExecutions; }

// The QPrinter only carries settings into and out of Qt's dialog; what outlasts the call is what
// TakePrinter stores in Printers.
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
