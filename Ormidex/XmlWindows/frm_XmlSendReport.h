// The printout of the send-all window's outcome list: A4, a title band with the title and the
// print time, one stretching detail line per outcome line (cut to 200 characters), the page
// number at the foot.
#pragma once

#include <string>
#include <vector>

#include <QObject>

#include "Report/RecordTable.h"
#include "Report/Report.h"

namespace ormidex {

class TfrmXmlSendReport : public QObject {
  Q_OBJECT
public:
  static constexpr int kLineSize = 200;

  explicit TfrmXmlSendReport(QObject* owner = nullptr);
  ~TfrmXmlSendReport() override;

  // Opens the data set with one record per line.
  void Fill(const std::vector<std::string>& lines);

  report::Report QuickRep1;
  report::RecordTable cds;
};

}  // namespace ormidex
