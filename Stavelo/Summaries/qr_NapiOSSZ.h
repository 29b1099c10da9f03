// The log summary's printout: the station header with the log number, then one group per "GROUP"
// text of the lines, a normal log's proof sheets with their receipts in one layout and a
// replacement log's receipts with plate, old sheet and plaque colour in the other. The lines come
// numbered; the report prints them in the order map's order.
#pragma once

#include <string>

#include "SummaryBands.h"
#include "SummaryRows.h"

class TPrintHeader;

class TqrNapiOSSZ : public summaries::TwoLayoutReport {
  Q_OBJECT
public:
  // The group text of the replacement layout, compared exactly.
  static constexpr const char* kReplacementGroup = "Pótlónapló";

  explicit TqrNapiOSSZ(QObject* owner = nullptr);
  ~TqrNapiOSSZ() override;

  // Fills the report and shows the preview modally; 0 whatever the preview did.
  int ShowSummary(const TPrintHeader& header, const summaries::SummaryRowMap& rows,
                  const summaries::SummaryOrder& order);
  // ShowSummary's steps before the preview: labels, the dataset in the order map's order, the
  // bands' design heights.
  void Fill(const TPrintHeader& header, const summaries::SummaryRowMap& rows, const summaries::SummaryOrder& order);

  void G1BeforePrint(report::Band& sender, bool& printBand) override;

  report::Label* CSOP1 = nullptr;
  report::Label* CSOP2 = nullptr;

  double m_GCS1Height = 0;
  double m_DCS1Height = 0;
  double m_GCS2Height = 0;
  double m_DCS2Height = 0;

private:
  summaries::GroupLayouts Layouts();
};
