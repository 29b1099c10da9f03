// The print preview form. The report's printer settings are read when the preview opens and
// written back when it closes; printing uses a working copy that the caller gets back.
#include "PrintPreview/Frm_qelpreview.h"

#include <memory>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "Report/Printers.h"
#include "Report/PreviewControl.h"
#include "Report/Report.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"

namespace {

// Runs a report through a modal preview. Preview prepares the report, gives its pages to the
// preview control, copies the printer settings into an opening and a working record and then
// blocks in exec(). While that loop runs, the toolbar actions move the control, PrintSetup changes
// the working record and the kept print range, and Print writes the working record into the
// report. After the loop the opening record goes back into the report, so the page range, copies
// and printer chosen here reach the caller through WorkingSettings.
QelPreviewTextProvider g_textProvider;

// The two texts that once shared one key keep their places under ids of their own.
const char* const kNoPrinterKey = "1100";
const char* const kBadRangeKey = "1101";

// These two limits only switch the zoom actions on and off before a step, so the last step may
// pass them: 337 is below 400 and still becomes 505.
constexpr int kZoomInLimit = 400;
constexpr int kZoomOutLimit = 25;
// Ctrl and the wheel have wider limits than the buttons, also tested before the step: 1599 becomes
// 1609, while 1600 stays.
constexpr int kWheelZoomTop = 1600;
constexpr int kWheelZoomBottom = 10;

}  // namespace

// The provider is shared by all forms. The default title is asked for once, in the constructor, so
// a provider has to be installed before the form is built to change it; the other texts are looked
// up when they are needed.
void SetQelPreviewTextProvider(QelPreviewTextProvider provider) { g_textProvider = std::move(provider); }

// Sets the options and the print range that last as long as the form: Preview resets the two
// settings records but not these. Callers change the options after construction and before
// Preview.
TfrmQelPreview::TfrmQelPreview(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmQelPreview"));
  setWindowTitle(vcl::ToQt("Nyomtatási kép"));
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  BuildControls();
  // Options 3 to 8 follow the print dialog's designed options (none); 0, 1 and 2 are on.
  PrintDialogOptionsToSet(PrintDialog.Options, options_);
  // The mapping above touches only the options in its table, so these three and
  // qpoOrientationToReport are never changed by the print dialog.
  options_ << qpoCloseAfterPrint << qpoCopiesFromReport << qpoHidePageSetup;
  printRange_ = PrintDialog.Range;
  defaultTitle_ = Text("DEF_CAPTION", "Nyomtatás");
}

TfrmQelPreview::~TfrmQelPreview() = default;

std::string TfrmQelPreview::Text(const std::string& key, const std::string& defaultText) const {
  return g_textProvider ? g_textProvider("TfrmQelPreview", key, defaultText) : defaultText;
}

// ActionList must exist before the first call. The hint is stored twice around a bar, the short
// and long halves of a VCL hint: "Első oldal" gives "Első oldal|Első oldal".
vcl::TAction* TfrmQelPreview::MakeAction(const std::string& name, const std::string& caption, const std::string& hint,
                                         int image) {
  auto* a = new vcl::TAction(ActionList, name);
  a->SetCaption(caption);
  a->SetHint(hint + "|" + hint);
  a->SetImageIndex(image);
  return a;
}

// Builds everything in the constructor. The action handlers capture the form and read QRPreview
// only when they run, which is why they can be assigned before the control is created.
void TfrmQelPreview::BuildControls() {
  ImageList = new vcl::TImageList(this);
  ImageList->setObjectName(QStringLiteral("ImageList"));
  QStyle* style = QApplication::style();
  // The position in this list is the image index given to MakeAction below, from 0 for aExit to 9
  // for aZoomOut. An icon inserted in the middle shifts the images of the actions after it.
  for (QStyle::StandardPixmap p :
       {QStyle::SP_DialogCloseButton, QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
        QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward, QStyle::SP_DialogSaveButton,
        QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogInfoView, QStyle::SP_ArrowUp, QStyle::SP_ArrowDown}) {
    ImageList->Add(style->standardIcon(p));
  }
  ActionList = new vcl::TActionList("ActionList", this);
  ActionList->SetImages(ImageList);
  aExit = MakeAction("aExit", "Bezár", "Bezár (Esc)", 0);
  aFirst = MakeAction("aFirst", "Első", "Első oldal", 1);
  aPrev = MakeAction("aPrev", "Előző", "Előző oldal", 2);
  aNext = MakeAction("aNext", "Következő", "Következő oldal", 3);
  aLast = MakeAction("aLast", "Utolsó", "Utolsó oldal", 4);
  aPrint = MakeAction("aPrint", "Nyomtat", "Nyomtat", 5);
  aPrint->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_P));
  aPrintSetup = MakeAction("aPrintSetup", "Nyomtatóbeállítás", "Nyomtatóbeállítás", 6);
  aPageSetup = MakeAction("aPageSetup", "Oldalbeállítások", "Oldalbeállítások", 7);
  aZoomIn = MakeAction("aZoomIn", "Nagyítás", "Nagyítás", 8);
  aZoomOut = MakeAction("aZoomOut", "Kicsinyítés", "Kicsinyítés", 9);

  // Closes with Rejected even after a successful print; Preview looks at working_.printed to tell
  // the two cases apart.
  aExit->OnExecute = [this](vcl::TAction*) { done(QDialog::Rejected); };
  aFirst->OnExecute = [this](vcl::TAction*) { GoToPage(1); };
  // The target page is not checked here; the OnUpdate handlers below disable the action at either
  // end.
  aPrev->OnExecute = [this](vcl::TAction*) { GoToPage(QRPreview->PageNumber() - 1); };
  aNext->OnExecute = [this](vcl::TAction*) { GoToPage(QRPreview->PageNumber() + 1); };
  aLast->OnExecute = [this](vcl::TAction*) { GoToPage(QRPreview->PageCount()); };
  aPrint->OnExecute = [this](vcl::TAction*) { Print(); };
  aPrintSetup->OnExecute = [this](vcl::TAction*) { PrintSetup(); };
  aPageSetup->OnExecute = [this](vcl::TAction*) { PrinterSetupDialog.Execute(this); };
  // Multiplies before dividing, as 3 / 2 alone would be 1 in whole numbers. Fractions are dropped,
  // so a step in and a step out need not cancel: 225 goes to 337 and back to 224.
  aZoomIn->OnExecute = [this](vcl::TAction*) { QRPreview->SetZoom(QRPreview->Zoom() * 3 / 2); };
  aZoomOut->OnExecute = [this](vcl::TAction*) { QRPreview->SetZoom(QRPreview->Zoom() * 2 / 3); };
  aPrev->OnUpdate = [this](vcl::TAction* a) { a->SetEnabled(QRPreview->PageNumber() > 1); };
  aNext->OnUpdate = [this](vcl::TAction* a) { a->SetEnabled(QRPreview->PageNumber() < QRPreview->PageCount()); };
  aZoomIn->OnUpdate = [this](vcl::TAction* a) { a->SetEnabled(QRPreview->Zoom() < kZoomInLimit); };
  aZoomOut->OnUpdate = [this](vcl::TAction* a) { a->SetEnabled(QRPreview->Zoom() > kZoomOutLimit); };

  // Two rows of flat buttons with captions beside their images; the second row starts at print.
  ToolBar = new QWidget(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  auto* rows = new QVBoxLayout(ToolBar);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  // A null entry in the list stands for a separator.
  auto row = [&](std::initializer_list<vcl::TAction*> actions) {
    auto* bar = new QToolBar(ToolBar);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setMovable(false);
    for (vcl::TAction* a : actions) {
      if (!a) {
        bar->addSeparator();
        continue;
      }
      bar->addAction(a);
      // The tool bar creates the button in addAction, so it can be fetched only afterwards.
      if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a))) vcl::WidenToCaption(button, 111);
    }
    rows->addWidget(bar);
  };
  row({aExit, nullptr, aFirst, aPrev, aNext, aLast});
  row({aPrint, aPrintSetup, aPageSetup, nullptr, aZoomIn, aZoomOut});

  QRPreview = new report::PreviewControl(this);
  QRPreview->setObjectName(QStringLiteral("QRPreview"));
  QRPreview->SetZoom(100);
  QRPreview->OnPageAvailable = [this](int page) { QRPreviewPageAvailable(page); };
  // Wheel events arrive at the viewport and not at the control around it, so the filter has to sit
  // there.
  QRPreview->viewport()->installEventFilter(this);

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  const int widths[2] = {200, 100};
  for (int i = 0; i < 2; ++i) {
    panels_[i] = new QLabel(StatusBar);
    // The set width, wider where the text needs it.
    panels_[i]->setMinimumWidth(widths[i]);
    StatusBar->addWidget(panels_[i]);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBar);
  layout->addWidget(QRPreview, 1);
  layout->addWidget(StatusBar);
}

// Any index other than 0 or 1 gives an empty string instead of reading past the two panels.
std::string TfrmQelPreview::StatusText(int panel) const {
  return panel == 0 || panel == 1 ? vcl::FromQt(panels_[panel]->text()) : std::string();
}

// Each call overwrites the count, so the panel ends with the last page number reported.
void TfrmQelPreview::QRPreviewPageAvailable(int pageNum) {
  panels_[1]->setText(vcl::ToQt(Text("TOTAL_PAGE", "Oldalak száma: ") + std::to_string(pageNum)));
}

void TfrmQelPreview::PageStatus() {
  panels_[0]->setText(vcl::ToQt(Text("CURRENT_PAGE", "Aktuális oldal: ") + std::to_string(QRPreview->PageNumber())));
}

// The status is read back from the control, so it shows the page the control really took and not
// the one asked for.
void TfrmQelPreview::GoToPage(int page) {
  QRPreview->SetPageNumber(page);
  PageStatus();
}

void TfrmQelPreview::ShowPages() { QRPreview->SetDocument(&report_->Pages()); }

// Detaches the control before the pages are cleared, because ShowPages gave it the address of the
// report's own pages. The reverse order would leave it pointing at cleared pages.
void TfrmQelPreview::DropPages() {
  QRPreview->SetDocument(nullptr);
  report_->ClearPages();
}

// Needs a non-null report. In this form only Print closes with Accepted, so true means a print
// with qpoCloseAfterPrint on; a print followed by Esc answers false.
bool TfrmQelPreview::Preview(report::Report* report) {
  report::Printers& printers = report::Printers::Instance();
  // The printers are checked before Prepare, so without one the report is left unprepared and the
  // form is never shown.
  printers.Refresh();
  if (printers.Count() == 0) {
    vcl::MessageBox(nullptr, Text(kNoPrinterKey, "Nincs kiválasztható nyomtató!"),
                    Text("TITLE_WARNING", "Figyelmeztetés"), vcl::MB_ICONINFORMATION);
    return false;
  }
  working_ = _QelPrintResult{};
  report_ = report;
  report->Prepare();
  vcl::Application::ProcessMessages();
  // Set before anything can be printed, so the job of an untitled report carries the default
  // title.
  if (report->ReportTitle().empty()) report->SetReportTitle(defaultTitle_);
  ShowPages();

  const report::PrinterSettings& ps = report->Printer();
  opening_.firstPage = ps.firstPage;
  opening_.lastPage = ps.lastPage;
  opening_.copies = ps.copies;
  opening_.pageCount = report->PageCount();
  // The printer is kept by name and turned back into an index when needed. An index of -1 takes
  // the current printer's name; one outside the list gives an empty name, which turns back into
  // -1.
  opening_.printerName = PrinterNameByIndex(ps.printerIndex);
  // The working copy starts equal to the opening one; collate and printToFile stay false until the
  // print dialog is accepted.
  working_.firstPage = opening_.firstPage;
  working_.lastPage = opening_.lastPage;
  working_.copies = opening_.copies;
  working_.pageCount = opening_.pageCount;
  working_.printerName = opening_.printerName;

  setWindowState(windowState() | Qt::WindowMaximized);
  const int result = exec();
  // With qpoCloseAfterPrint off the user can print and then close with Esc: the result is Rejected
  // but the settings used are kept. Only a preview that printed nothing hands back zeros and an
  // empty name.
  if (result != QDialog::Accepted && !working_.printed) working_ = _QelPrintResult{};

  // Print has written the working values into these same fields, so they are put back whatever the
  // result was.
  report::PrinterSettings& back = report->Printer();
  back.firstPage = opening_.firstPage;
  back.lastPage = opening_.lastPage;
  back.copies = opening_.copies;
  back.printerIndex = PrinterIndexByName(opening_.printerName);
  // DropPages works through report_, so it must run before the pointer is cleared. Once it is
  // null, Print and PrintSetup do nothing.
  DropPages();
  report_ = nullptr;
  return result == QDialog::Accepted;
}

// Runs at each show, so options changed between construction and Preview still decide whether page
// set-up is visible. Executing aFirst also fills the current page panel, which nothing else has
// set yet.
void TfrmQelPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  aPageSetup->SetVisible(!options_.Has(qpoHidePageSetup));
  aFirst->Execute();
}

void TfrmQelPreview::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    aExit->Execute();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Takes every wheel event over the viewport and returns true, so the control's own scrolling never
// adds to the step made here.
bool TfrmQelPreview::eventFilter(QObject* watched, QEvent* event) {
  if (watched == QRPreview->viewport() && event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    // A sideways wheel movement has no vertical part, so the horizontal one is used instead.
    const int delta = wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
    if (delta == 0) return true;
    if (wheel->modifiers() & Qt::ControlModifier) {
      const int zoom = QRPreview->Zoom();
      if (delta > 0 && zoom < kWheelZoomTop) QRPreview->SetZoom(zoom + 10);
      if (delta < 0 && zoom > kWheelZoomBottom) QRPreview->SetZoom(zoom - 10);
    } else {
      QScrollBar* bar =
          wheel->modifiers() & Qt::ShiftModifier ? QRPreview->horizontalScrollBar() : QRPreview->verticalScrollBar();
      // Turning the wheel up gives a positive delta and moves towards the top, hence the minus.
      // The size of the delta is ignored: with a single step of 20, each event moves 40.
      bar->setValue(bar->value() + (delta > 0 ? -2 : 2) * bar->singleStep());
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Settles the page range, copies the working record into the report and prints. The range is
// decided first, so a refused mode returns before the report's settings are touched.
void TfrmQelPreview::Print() {
  if (!report_) return;
  switch (printRange_) {
    case report::PrintRange::AllPages:
      // Overrides any page numbers left in the working record, so the caller gets back 1 to 3 for
      // a three-page report.
      working_.firstPage = 1;
      working_.lastPage = report_->PageCount();
      break;
    case report::PrintRange::Selection:
      vcl::MessageBox(nullptr, Text(kBadRangeKey, "A kiválasztott nyomtatási mód nem megfelelő!"),
                      Text("TITLE_ERROR", "Hiba"), vcl::MB_ICONERROR | vcl::MB_TOPMOST);
      return;
    case report::PrintRange::PageNums: break;
  }
  report::PrinterSettings& ps = report_->Printer();
  ps.firstPage = working_.firstPage;
  ps.lastPage = working_.lastPage;
  ps.copies = working_.copies;
  ps.printerIndex = PrinterIndexByName(working_.printerName);
  // A job no printer took is not a print: the preview stays open and nothing counts as printed.
  if (!report_->Print()) return;
  // Set even when the form stays open, so that Preview keeps the working record when the user
  // closes it later.
  working_.printed = true;
  if (options_.Has(qpoCloseAfterPrint)) done(QDialog::Accepted);
}

// The dialog and this method share the Printers instance: it is set to the report's printer and
// orientation first, and afterwards its current printer is the one the user chose.
void TfrmQelPreview::PrintSetup() {
  if (!report_) return;
  report::Printers& printers = report::Printers::Instance();
  printers.SetIndex(report_->Printer().printerIndex);
  printers.SetOrientation(report_->GetOrientation());
  const std::string reportPrinter = printers.CurrentName();
  const int pages = report_->PageCount();
  PrintDialog.Options = SetToPrintDialogOptions(options_);
  PrintDialog.MinPage = 1;
  PrintDialog.MaxPage = pages;
  PrintDialog.Copies = working_.copies;
  // Zero means no page was set: on a three-page report 0 and 0 are offered as 1 and 3.
  PrintDialog.FromPage = working_.firstPage != 0 ? working_.firstPage : 1;
  PrintDialog.ToPage = working_.lastPage != 0 ? working_.lastPage : pages;
  PrintDialog.Range = printRange_;
  // Cancel leaves the working record, the options and the print range as they were.
  if (!PrintDialog.Execute(this)) return;

  const bool printerChanged = printers.CurrentName() != reportPrinter;
  PrintDialogOptionsToSet(PrintDialog.Options, options_);
  // With the option on, the number typed in the dialog is dropped: 3 in the dialog and 1 in the
  // report gives 1.
  if (options_.Has(qpoCopiesFromReport)) PrintDialog.Copies = report_->Printer().copies;
  if (options_.Has(qpoOrientationToReport)) {
    report_->SetOrientation(printers.GetOrientation());
  } else {
    printers.SetOrientation(report_->GetOrientation());
  }
  working_.copies = PrintDialog.Copies;
  working_.firstPage = PrintDialog.FromPage;
  working_.lastPage = PrintDialog.ToPage;
  // -1 asks for the current printer, the one picked in the dialog.
  working_.printerName = PrinterNameByIndex(-1);
  working_.collate = PrintDialog.Collate;
  working_.printToFile = PrintDialog.PrintToFile;
  printRange_ = PrintDialog.Range;
  // The pages were laid out for the former printer, so they are dropped and prepared again, and
  // the status is read anew from the control.
  if (printerChanged) {
    DropPages();
    report_->Prepare();
    ShowPages();
    PageStatus();
  }
}

bool QelPreviewReport(report::Report* report, _QelPrintResult* result, const QelPrintOptions& addOptions,
                      const QelPrintOptions& removeOptions) {
  // The form has a Qt owner, yet the pointer deletes it at the end of the call; a deleted child
  // leaves its owner's list, so it is not deleted twice.
  const auto form = std::make_unique<TfrmQelPreview>(QApplication::activeWindow());
  for (QelPrintOption o : addOptions) form->Options() << o;
  // Removal comes last, so an option found in both lists ends up off.
  for (QelPrintOption o : removeOptions) form->Options().Remove(o);
  const bool ok = form->Preview(report);
  // Filled whatever the answer is, and before the form that holds the settings goes.
  if (result) *result = form->WorkingSettings();
  return ok;
}
