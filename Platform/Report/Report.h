// A banded report: page set-up in millimetres on A4, the bands and their links, the report's
// events and options, its printer settings, and the layout into pages (Prepare) that the PDF,
// printer and preview renderers draw.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Report/Band.h"
#include "Report/Font.h"
#include "Report/PageModel.h"

namespace report {

class DataSource;

struct PageSetup {
  double paperWidth = 210.0;  // A4, portrait measures
  double paperLength = 297.0;
  Orientation orientation = Orientation::Portrait;
  double topMargin = 10.0;
  double bottomMargin = 10.0;
  double leftMargin = 10.0;
  double rightMargin = 10.0;
};

// Where and how the report prints. Pages 0 and 0 mean every page; printer index -1 the current
// printer of the system.
struct PrinterSettings {
  int32_t firstPage = 0;
  int32_t lastPage = 0;
  int32_t copies = 1;
  int32_t printerIndex = -1;
  bool collate = false;
};

class Report {
public:
  using ReportEvent = std::function<void(Report& report)>;
  using BeforePrintEvent = std::function<void(Report& report, bool& print)>;
  using PageEvent = std::function<void(int pageNumber)>;

  explicit Report(std::string name = {});
  virtual ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  const std::string& Name() const { return name_; }

  PageSetup& GetPage() { return page_; }
  const PageSetup& GetPage() const { return page_; }
  void SetOrientation(Orientation o) { page_.orientation = o; }
  Orientation GetOrientation() const { return page_.orientation; }
  // Paper measures as oriented.
  double PageWidth() const;
  double PageLength() const;
  // The width of every band: the paper between the left and right margins.
  double ContentWidth() const;

  // The font new text elements start with.
  Font& GetFont() { return font_; }
  void SetFont(const Font& font) { font_ = font; }

  // The print job's title, shown by the report-title system data.
  const std::string& ReportTitle() const { return title_; }
  void SetReportTitle(const std::string& title) { title_ = title; }

  // Options: the page header on the first page, the page footer on the last page, and whether a
  // report over an empty data set prints at all.
  bool FirstPageHeader() const { return firstPageHeader_; }
  void SetFirstPageHeader(bool on) { firstPageHeader_ = on; }
  bool LastPageFooter() const { return lastPageFooter_; }
  void SetLastPageFooter(bool on) { lastPageFooter_ = on; }
  bool PrintIfEmpty() const { return printIfEmpty_; }
  void SetPrintIfEmpty(bool on) { printIfEmpty_ = on; }

  // The report's own records, one detail band each; none means one pass.
  DataSource* DataSet() const { return dataSet_; }
  void SetDataSet(DataSource* ds) { dataSet_ = ds; }

  // Bands print by kind and links, whatever the order they were added in; sub-details and groups
  // of the same master print in the order they were added. AddBand of a group header or footer
  // gives a plain band that prints only where a sub-detail or group names it; AddGroup gives a
  // group header that starts groups by its expression.
  Band* AddBand(BandType type, const std::string& name = {});
  GroupBand* AddGroup(const std::string& name = {});
  SubDetailBand* AddSubDetail(const std::string& name = {});
  // A child prints right after its parent; a parent has at most one child (chains go on from it).
  Band* AddChild(Band* parent, const std::string& name = {});
  Band* FindBand(const std::string& name) const;
  // The first band of a kind; null when there is none.
  Band* BandOf(BandType type) const;
  const std::vector<std::unique_ptr<Band>>& Bands() const { return bands_; }

  BeforePrintEvent BeforePrint;
  ReportEvent AfterPrint;
  ReportEvent OnStartPage;
  ReportEvent OnEndPage;
  // Each page as the layout finishes it.
  PageEvent OnPageAvailable;

  // The page being laid out (during Prepare and its events).
  int PageNumber() const { return pageNumber_; }

  // The moment date and time system data print; the clock when never set.
  void SetNow(std::time_t now) {
    now_ = now;
    nowSet_ = true;
  }
  std::time_t Now() const;

  // Lays the report out into pages; the previous pages are replaced. Events run during the call.
  const Document& Prepare();
  bool Prepared() const { return prepared_; }
  const Document& Pages() const { return document_; }
  int PageCount() const { return document_.PageCount(); }
  // Drops the prepared pages.
  void ClearPages();

  PrinterSettings& Printer() { return printer_; }
  const PrinterSettings& Printer() const { return printer_; }
  // Prints through the system's printers by the printer settings; prepares first when needed.
  // False when no printer takes the job.
  bool Print();

private:
  friend class Layout;
  std::string name_;
  PageSetup page_;
  Font font_;
  std::string title_;
  bool firstPageHeader_ = true;
  bool lastPageFooter_ = true;
  bool printIfEmpty_ = true;
  DataSource* dataSet_ = nullptr;
  std::vector<std::unique_ptr<Band>> bands_;
  int pageNumber_ = 0;
  std::time_t now_ = 0;
  bool nowSet_ = false;
  bool prepared_ = false;
  Document document_;
  PrinterSettings printer_;
};

}  // namespace report
