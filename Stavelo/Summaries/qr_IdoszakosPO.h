// The consolidated period summary's printout: the station header, then one section per "GROUP"
// of the rows (the used items with price, quantity and value and a total line, the faulty stock
// with state and quantity), each printed in the layout its section text chooses. The layouts are
// a table, so a report with more sections builds on the same form.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QObject>

#include "Report/RecordTable.h"
#include "Report/Report.h"
#include "SummaryPrintout.h"
#include "SummaryRows.h"

class TPrintHeader;

namespace summaries {
// What a report over the section form names and copies besides the layouts: its object name and
// title, the table's further text columns (before "GROUP") with the row cell each copies, and
// whether pending events are processed once per copied row.
struct SectionForm {
  const char* objectName = "qrIdoszakosPO";
  const char* title = "Összevont összesítő";
  std::vector<std::pair<std::string, std::string>> moreColumns;
  bool pumpPerRow = false;
};
}  // namespace summaries

class TqrIdoszakosPO : public QObject {
  Q_OBJECT
public:
  static constexpr const char* kUsedItems = "Az időszak alatt felhasznált tételek";
  static constexpr const char* kFaultyStock = "Az időszak alatti hibás készlet";

  // The two layouts, used items (`GCS1`/`DCS1`) and faulty stock (`GCS2`/`DCS2`).
  static std::vector<summaries::SectionLayout> Layouts();

  explicit TqrIdoszakosPO(QObject* owner = nullptr);
  // A form over other layouts: `choose` names the layout of a section text, `total` whether the
  // total line follows it.
  TqrIdoszakosPO(std::vector<summaries::SectionLayout> layouts, std::function<size_t(const std::string&)> choose,
                 std::function<bool(const std::string&)> total, QObject* owner = nullptr);
  TqrIdoszakosPO(summaries::SectionForm form, std::vector<summaries::SectionLayout> layouts,
                 std::function<size_t(const std::string&)> choose, std::function<bool(const std::string&)> total,
                 QObject* owner = nullptr);
  ~TqrIdoszakosPO() override;

  // Fills the labels and the table, shows the preview modally; 0 when it is closed.
  int ShowSummary(const TPrintHeader& header, const summaries::SummaryRowMap& rows);
  // Fills the labels and the table only (ShowSummary's steps before the preview).
  void Fill(const TPrintHeader& header, const summaries::SummaryRowMap& rows);

  void G1BeforePrint(report::Band& sender, bool& printBand);
  void GCS3BeforePrint(report::Band& sender, bool& printBand);

  report::RecordTable cds{"cds"};
  report::Report* QuickRep = nullptr;
  report::Band* QRBand1 = nullptr;
  report::GroupBand* G1 = nullptr;
  report::Band* D = nullptr;
  report::Band* F1 = nullptr;
  report::Band* GCS3 = nullptr;
  report::Band* QRBand2 = nullptr;
  // The section bands of each layout, in the table's order (GCS1/DCS1, GCS2/DCS2).
  std::vector<summaries::SectionBands> Sections;
  summaries::PageHeaderLabels Labels;
  report::Label* qrlErtekSum = nullptr;

private:
  void Build();

  summaries::SectionForm form_;
  std::unique_ptr<report::Report> report_;
  std::vector<summaries::SectionLayout> layouts_;
  std::function<size_t(const std::string&)> choose_;
  std::function<bool(const std::string&)> total_;
  std::vector<double> headingHeights_;
  std::vector<double> rowHeights_;
  double totalHeight_ = 0;
};
