// The first-registration certificate as the library prints it: one A4 page built in code on the
// report layer, its title band with the attesting paragraph, the technical-data rows under their
// heading and the closing summary with the issue, validity and signature lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EForgPrintData.h"
#include "Report/RecordTable.h"
#include "Report/Report.h"

namespace report {
class Label;
class RichText;
}  // namespace report

class TqrEForgPrintView {
public:
  TqrEForgPrintView();
  ~TqrEForgPrintView();
  TqrEForgPrintView(const TqrEForgPrintView&) = delete;
  TqrEForgPrintView& operator=(const TqrEForgPrintView&) = delete;

  void SetData(const EForgMainDataType& data);
  // Sets the font text's parts on the first `find` at or after `start` within `length` characters
  // (-1: to the end); the position after it, or -1 when it is not there.
  int FormatRichText(report::RichText* edit, const std::string& find, const std::string& fontText, int start,
                     int length);
  void FillRows(const std::vector<EForgDataType>& rows, report::RecordTable* dataset);

  report::Report* Report() const { return report_.get(); }
  report::Label* LabelOf(const std::string& name) const;

  report::RecordTable cdsList{"cdsList"};
  report::RichText* qrtRich = nullptr;
  EForgMainDataType m_Data;

  // The paragraph, its five values in the county, inspectorate, station, make, model order.
  static const char* const kParagraph;

private:
  void Build();
  std::unique_ptr<report::Report> report_;
};
