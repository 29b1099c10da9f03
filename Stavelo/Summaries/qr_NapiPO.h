// The itemised day summary's printout: the station header, then one group per article in the
// order of the order index, proof sheets with six columns and the two plaques with four, a total
// per group and a closing total.
#pragma once

#include <cstdint>
#include <string>

#include "SummaryBands.h"
#include "SummaryRows.h"

class TPrintHeader;

class TqrNapiPO : public summaries::TwoLayoutReport {
  Q_OBJECT
public:
  explicit TqrNapiPO(QObject* owner = nullptr);
  ~TqrNapiPO() override;

  // Fills the labels and the table in the order index's order, previews modally; 0 when closed.
  int Fill(const TPrintHeader& header, const summaries::SummaryRowMap& rows, const summaries::SummaryOrder& order);
  // The same without the preview.
  void Prepare(const TPrintHeader& header, const summaries::SummaryRowMap& rows, const summaries::SummaryOrder& order);

  void G1BeforePrint(report::Band& sender, bool& printBand) override;
  void DCS1AfterPrint(report::Band& sender, bool printed);
  void F1BeforePrint(report::Band& sender, bool& printBand);
  void F1AfterPrint(report::Band& sender, bool printed);
  void QRBand3BeforePrint(report::Band& sender, bool& printBand);

  report::Band* QRBand3 = nullptr;
  report::Label* qrlGSum = nullptr;
  report::Label* qrlSumSum = nullptr;

  int64_t GroupSum = 0;
  int64_t ReportSum = 0;

private:
  summaries::GroupLayouts Layouts();

  double gcs1Height_ = 0;
  double dcs1Height_ = 0;
  double gcs2Height_ = 0;
  double dcs2Height_ = 0;
};
