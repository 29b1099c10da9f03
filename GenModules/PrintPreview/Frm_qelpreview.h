// The print preview form: shows a prepared report page by page, zooms, leads to the print and
// printer set-up dialogs, prints, and hands the chosen print settings back to the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QDialog>

#include "PrintPreview/Qelprintutils.h"
#include "Report/PrintDialog.h"

class QLabel;
class QStatusBar;
class QWidget;

namespace report {
class PreviewControl;
class Report;
}  // namespace report

namespace vcl {
class TAction;
class TActionList;
class TImageList;
}  // namespace vcl

// The print settings of one preview.
struct _QelPrintResult {
  bool printed = false;
  int32_t firstPage = 0;
  int32_t lastPage = 0;
  int32_t pageCount = 0;
  int32_t copies = 0;
  std::string printerName;
  bool collate = false;
  bool printToFile = false;
};

// Answers the form's texts: (form class name, key, default text) -> text. None is installed in the
// system, so the defaults are used.
using QelPreviewTextProvider =
    std::function<std::string(const std::string& className, const std::string& key, const std::string& defaultText)>;
void SetQelPreviewTextProvider(QelPreviewTextProvider provider);

class TfrmQelPreview : public QDialog {
  Q_OBJECT
public:
  explicit TfrmQelPreview(QWidget* owner = nullptr);
  ~TfrmQelPreview() override;

  // Shows the report modally; true when the form closed with OK (after printing with option 0).
  bool Preview(report::Report* report);

  QelPrintOptions& Options() { return options_; }
  const _QelPrintResult& OpeningSettings() const { return opening_; }
  const _QelPrintResult& WorkingSettings() const { return working_; }
  const std::string& DefaultTitle() const { return defaultTitle_; }
  report::PrintRange KeptPrintRange() const { return printRange_; }
  // The text of status panel 0 (current page) or 1 (page count).
  std::string StatusText(int panel) const;

  report::PreviewControl* QRPreview;
  QStatusBar* StatusBar;
  QWidget* ToolBar;
  vcl::TImageList* ImageList;
  vcl::TActionList* ActionList;
  vcl::TAction* aExit;
  vcl::TAction* aFirst;
  vcl::TAction* aPrev;
  vcl::TAction* aNext;
  vcl::TAction* aLast;
  vcl::TAction* aPrint;
  vcl::TAction* aPrintSetup;
  vcl::TAction* aPageSetup;
  vcl::TAction* aZoomIn;
  vcl::TAction* aZoomOut;
  report::PrintDialog PrintDialog;
  report::PrinterSetupDialog PrinterSetupDialog;

  void QRPreviewPageAvailable(int pageNum);

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  vcl::TAction* MakeAction(const std::string& name, const std::string& caption, const std::string& hint, int image);
  std::string Text(const std::string& key, const std::string& defaultText) const;
  void PageStatus();
  void GoToPage(int page);
  void Print();
  void PrintSetup();
  void ShowPages();
  void DropPages();

  QLabel* panels_[2];
  QelPrintOptions options_;
  _QelPrintResult opening_;
  _QelPrintResult working_;
  std::string defaultTitle_;
  report::Report* report_ = nullptr;
  report::PrintRange printRange_ = report::PrintRange::AllPages;
};

// Previews through a form owned by the active window with the options changed as asked, copies
// the working settings into `result` when given, and frees the form (also when an exception
// passes). Answers as TfrmQelPreview::Preview.
bool QelPreviewReport(report::Report* report, _QelPrintResult* result, const QelPrintOptions& addOptions,
                      const QelPrintOptions& removeOptions);
