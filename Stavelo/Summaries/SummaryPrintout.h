// The printed form the summary reports share: the page set-up, the page header with the time of
// printing, the page number, title, period and the station's box, the page footer's credit line,
// and sections whose heading and row bands are built from a layout table, so each report lists
// its layouts as data.
#pragma once

#include <string>
#include <vector>

#include "Report/Band.h"
#include "Report/Report.h"

class TPrintHeader;

namespace report {
class DataSource;
class Label;
}  // namespace report

namespace summaries {

// A4 portrait, 10 mm margins, Arial 10 pt, page header on the first and footer on the last page,
// printed even when empty.
void SetSummaryPage(report::Report& rep);

// The bands every summary report starts with, on a report of its own data set `data`: the page
// set-up, the page header `QRBand1` and footer `QRBand2`, the section header `G1` (2.1 mm, empty,
// breaking on "GROUP", not repeated on a new page; footer `F1` of `footerHeight`) and the empty
// detail band `D`, which the sections' row bands follow.
struct PageHeaderLabels;
struct ReportFrame {
  report::Band* QRBand1 = nullptr;
  report::GroupBand* G1 = nullptr;
  report::Band* D = nullptr;
  report::Band* F1 = nullptr;
  report::Band* QRBand2 = nullptr;
};
// With `logNumber` the page header's box also shows the log number.
ReportFrame AddReportFrame(report::Report& rep, const std::string& title, report::DataSource* data,
                           PageHeaderLabels& labels, double footerHeight, bool logNumber = false);
// The frame built on a report's own `rep` for a report class whose members take its bands by their
// names, its data set `cds` and labels `Labels`, and whose `G1BeforePrint` runs before each group.
template <class Form>
void BuildReportFrame(Form& form, report::Report& rep, const std::string& title, double footerHeight,
                      bool logNumber = false) {
  form.QuickRep = &rep;
  const ReportFrame frame = AddReportFrame(rep, title, &form.cds, form.Labels, footerHeight, logNumber);
  form.QRBand1 = frame.QRBand1;
  form.G1 = frame.G1;
  form.D = frame.D;
  form.F1 = frame.F1;
  form.QRBand2 = frame.QRBand2;
  form.G1->BeforePrint = [&form](report::Band& band, bool& print) { form.G1BeforePrint(band, print); };
}

struct PageHeaderLabels {
  report::Label* qrlTitle = nullptr;
  report::Label* qrlIncluded = nullptr;
  report::Label* qrlName = nullptr;
  report::Label* qrlTARNazonosito = nullptr;
  report::Label* qrlCim = nullptr;
  report::Label* qrlNaploszam = nullptr;  // only in a header with the log number
};

// `QRBand1`, 56.9 mm: printing time, page number with ".oldal", title and period centred, the
// station's name, site identifier and address in a framed box. With `logNumber` 64.3 mm, the
// box's first line the log number ("Naplószám:").
report::Band* AddPageHeader(report::Report& rep, PageHeaderLabels& labels, bool logNumber = false);
// A page header of `height` with the printing time, the page number, title and subtitle only.
report::Band* AddTitlePageHeader(report::Report& rep, PageHeaderLabels& labels, double height);
// Title "TITLE", period "INCLUDED", name "NEV", identifier "TARN_AZON", address "CIM", and the
// log number "NAP_SZAM" where the header shows it.
void FillPageHeader(const PageHeaderLabels& labels, const TPrintHeader& header);
// `QRBand2`, 5.3 mm: the credit line, centred, grey Arial 6 pt.
report::Band* AddPageFooter(report::Report& rep);

// One column of a section: its heading and the data text of its field. Positions in mm from the
// band's left edge; a right-aligned value is placed by its right edge.
struct SectionColumn {
  const char* heading;
  double headingLeft;
  const char* element;  // the data text's name
  const char* field;
  double valueAt;  // left edge, or right edge when right-aligned
  bool right = false;
  bool bold = false;
};

// A section's pair of bands: a heading band (15.9 mm, heavy frame, the section's name centred
// above a rule at 7.4 mm, the column headings in bold) and a row band (7.9 mm, framed left, right
// and below), with vertical rules between the columns. The heights and the texts' tops may differ
// per report.
struct SectionLayout {
  const char* headingBand;
  const char* nameElement;  // shows the section's field, or a caption the report sets
  const char* rowBand;
  std::vector<SectionColumn> columns;
  std::vector<double> rules;
  double nameCentre = 95.0;
  double headingHeight = 15.9;
  double rowHeight = 7.9;
  double nameTop = 1.6;
  double nameSize = 11;
  double headingTop = 9.5;
  double valueTop = 1.7;
};

struct SectionBands {
  report::Band* heading = nullptr;
  report::Band* row = nullptr;
};

// Adds the heading band as the child of `headingParent` and the row band as the child of
// `rowParent`; the texts read `data`, the section's name from `sectionField` (an empty field: the
// name is a label whose caption the report sets).
SectionBands AddSection(report::Report& rep, report::Band* headingParent, report::Band* rowParent,
                        const SectionLayout& layout, report::DataSource* data, const std::string& sectionField);

// A text element in a fixed box: left-aligned from `left`, or right-aligned ending at `right`.
report::Label* AddBoxLabel(report::Band* band, double left, double right, double top, const std::string& caption,
                           const std::string& name, report::Alignment align, bool bold = false);

}  // namespace summaries
