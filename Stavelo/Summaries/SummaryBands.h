// What the summary reports printed in an order index's order share: the records appended in that
// order, the two layouts of a group of which each group shows one, and the report that holds them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QObject>

#include "Report/RecordTable.h"
#include "Report/Report.h"
#include "SummaryPrintout.h"
#include "SummaryRows.h"

namespace summaries {

// One record a key of `order`, `fill` setting its fields from the key's row (a key without its
// row: an empty row); the first record is current afterwards.
void AppendInOrder(report::RecordTable& cds, const SummaryRowMap& rows, const SummaryOrder& order,
                   const std::function<void(const SummaryRow& row)>& fill);

// The first layout's heading and rows and the second's, with where their design heights are kept.
struct GroupLayouts {
  report::Band* bands[4];
  double* heights[4];

  // The design heights, kept at the first fill before any group has hidden a band.
  void Keep() const;
  // The second layout shown and the first hidden, or the other way round.
  void Show(bool second) const;
};

// A report of groups in one of two layouts: the page frame, the first layout's section under the
// group header and the detail band, the second's under the first's, each heading linked to its
// rows so it never stays alone at the foot of a page.
class TwoLayoutReport : public QObject {
  Q_OBJECT
public:
  virtual void G1BeforePrint(report::Band& sender, bool& printBand) = 0;

  report::RecordTable cds{"cds"};
  report::Report* QuickRep = nullptr;
  report::Band* QRBand1 = nullptr;
  report::GroupBand* G1 = nullptr;
  report::Band* GCS1 = nullptr;
  report::Band* GCS2 = nullptr;
  report::Band* D = nullptr;
  report::Band* DCS1 = nullptr;
  report::Band* DCS2 = nullptr;
  report::Band* F1 = nullptr;
  report::Band* QRBand2 = nullptr;
  PageHeaderLabels Labels;

protected:
  struct Form {
    const char* name;
    const char* title;
    double footerHeight;
    bool logNumber;
    SectionLayout first;
    SectionLayout second;
    const char* sectionField;
  };
  TwoLayoutReport(QObject* owner, const Form& form);
  ~TwoLayoutReport() override;

  report::Report& Rep() { return *report_; }
  // A fill's last steps: the detail band empty, groups by "GROUP", the layouts' heights kept.
  void EndFill(const GroupLayouts& layouts);
  // The report shown in the modal preview.
  void Preview();

private:
  std::unique_ptr<report::Report> report_;
};

}  // namespace summaries
