// The clerks' report of spoiled forms: one line per site and clerk with the count of spoiled
// forms, their percentage and the rating, in Hungarian alphabetical order of site and clerk,
// under a page header with the period; the headings print once, above the first line.
#pragma once

#include <memory>
#include <string>

#include <QObject>

#include "Report/RecordTable.h"
#include "Report/Report.h"
#include "SummaryPrintout.h"
#include "SummaryRows.h"

class TqrUgyiRont : public QObject {
  Q_OBJECT
public:
  static constexpr const char* kTitle = "Ügyintézői rontások";
  static constexpr const char* kInadequate = "Nem megfelelő";

  explicit TqrUgyiRont(QObject* owner = nullptr);
  ~TqrUgyiRont() override;

  // Loads the rows that pass the filters (only "Nem megfelelő" ones unless `allRatings`, only
  // those of `siteId` when `oneSite`) and previews them: 0; with no row left the information
  // window instead: 1.
  int PreviewRows(const summaries::SummaryRowMap& rows, const std::string& subTitle, bool allRatings, bool oneSite,
                  const std::string& siteId);
  // PreviewRows' steps before the preview; answers the number of lines loaded.
  int Fill(const summaries::SummaryRowMap& rows, const std::string& subTitle, bool allRatings, bool oneSite,
           const std::string& siteId);

  report::RecordTable cds{"cds"};
  report::Report* QuickRep = nullptr;
  report::Band* QRBand1 = nullptr;
  report::GroupBand* G = nullptr;
  report::Band* GCS1 = nullptr;
  report::Band* D = nullptr;
  report::Band* DCS1 = nullptr;
  report::Band* GF = nullptr;
  report::Band* QRBand2 = nullptr;
  summaries::PageHeaderLabels Labels;
  report::Label* CSOP1 = nullptr;

private:
  std::unique_ptr<report::Report> report_;
};
