// The itemised day summary's printout: the station header, then one group per article in the
// order of the order index, proof sheets with six columns and the two plaques with four, a total
// per group and a closing total.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QObject>

#include "Report/RecordTable.h"
#include "Report/Report.h"
#include "SummaryBands.h"
#include "SummaryPage.h"
#include "SummaryRows.h"

class TPrintHeader;

class TqrNapiPO : public QObject {
  Q_OBJECT
public:
  explicit TqrNapiPO(QObject* owner = nullptr);
  ~TqrNapiPO() override;

  // Fills the labels and the table in the order index's order, previews modally; 0 when closed.
  int Fill(const TPrintHeader& header, const summaries::SummaryRowMap& rows, const summaries::SummaryOrder& order);
  // The same without the preview.
  void Prepare(const TPrintHeader& header, const summaries::SummaryRowMap& rows,
               const summaries::SummaryOrder& order);

  void G1BeforePrint(report::Band& sender, bool& printBand);
  void DCS1AfterPrint(report::Band& sender, bool printed);
  void F1BeforePrint(report::Band& sender, bool& printBand);
  void F1AfterPrint(report::Band& sender, bool printed);
  void QRBand3BeforePrint(report::Band& sender, bool& printBand);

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
  report::Band* QRBand3 = nullptr;
  report::Band* QRBand2 = nullptr;
  summaries::PageHeaderLabels Labels;
  report::Label* qrlGSum = nullptr;
  report::Label* qrlSumSum = nullptr;

  int64_t GroupSum = 0;
  int64_t ReportSum = 0;

private:
  summaries::GroupLayouts Layouts();

  std::unique_ptr<report::Report> report_;
  double gcs1Height_ = 0;
  double dcs1Height_ = 0;
  double gcs2Height_ = 0;
  double dcs2Height_ = 0;
};
