// Building the summary reports' shared page parts and their section bands from layout tables.
#include "SummaryPrintout.h"

#include "PrintCredit.h"
#include "Printheader.h"
#include "Report/Printables.h"

namespace summaries {

namespace {

// Builds the bands of a printed summary. AddReportFrame sets up the page first, because the bands
// take their widths from its ContentWidth, and then adds the header, group, detail and footers.
// AddSection hangs a heading and a row band on parents the caller chooses. The header builders
// store their labels in PageHeaderLabels, through which FillPageHeader writes the texts. Positions
// are in mm.
constexpr double kLineHeight = 4.5;
constexpr int kHeavyPen = 3;

// Auto size is off so that the box keeps its width and the alignment works inside it: the page
// number's box from 150.0 to 179.4 stays 29.4 mm wide and ends just before ".oldal", however many
// digits it has.
template <class T>
T* Boxed(T* text, double left, double right, double top, report::Alignment align) {
  text->SetAutoSize(false);
  text->SetBounds(left, top, right - left, kLineHeight);
  text->SetAlignment(align);
  return text;
}

}  // namespace

report::Label* AddBoxLabel(report::Band* band, double left, double right, double top, const std::string& caption,
                           const std::string& name, report::Alignment align, bool bold) {
  auto* label = band->Add<report::Label>(name);
  label->SetCaption(caption);
  label->GetFont().bold = bold;
  return Boxed(label, left, right, top, align);
}

void SetSummaryPage(report::Report& rep) {
  // A4 portrait with 10 mm margins, the page setup's own defaults.
  rep.GetPage() = report::PageSetup{};
  report::Font font;
  font.name = "Arial";
  font.size = 10;
  rep.SetFont(font);
  rep.SetFirstPageHeader(true);
  rep.SetLastPageFooter(true);
  rep.SetPrintIfEmpty(true);
}

namespace {

// Printing time, page number with ".oldal", title and subtitle: the top of every page header.
void AddHeaderTop(report::Band* band, double width, PageHeaderLabels& labels) {
  auto* printed = band->Add<report::SysData>("QRSysData1");
  printed->SetData(report::SysDataType::DateTime);
  printed->SetLeft(2.1);
  printed->SetTop(2.1);
  auto* page = band->Add<report::SysData>("QRSysData2");
  page->SetData(report::SysDataType::PageNumber);
  Boxed(page, 150.0, 179.4, 2.1, report::Alignment::Right);
  band->AddLabel(179.9, 2.1, ".oldal", "QRLabel1");
  labels.qrlTitle = AddBoxLabel(band, 0, width, 8.5, "", "qrlTitle", report::Alignment::Center, true);
  labels.qrlTitle->GetFont().size = 16;
  // AddBoxLabel gives a box of kLineHeight, too low for 16 pt (about 5.6 mm). The new height ends
  // at 15.5, above the subtitle at 16.9.
  labels.qrlTitle->SetHeight(7.0);
  labels.qrlIncluded = AddBoxLabel(band, 0, width, 16.9, "", "qrlIncluded", report::Alignment::Center, true);
}

}  // namespace

report::Band* AddPageHeader(report::Report& rep, PageHeaderLabels& labels, bool logNumber) {
  report::Band* band = rep.AddBand(report::BandType::PageHeader, "QRBand1");
  const double width = rep.ContentWidth();
  AddHeaderTop(band, width, labels);
  // The log's box has four lines a little closer together.
  struct Line {
    const char* caption;
    const char* captionName;
    const char* valueName;
    report::Label** value;
  };
  // Each line carries the address of the label member it fills, so the loop below can store what
  // it builds. Without the log number qrlNaploszam is not written, and FillPageHeader tests it for
  // null.
  std::vector<Line> lines = {{"Név:", "QRLabel2", "qrlName", &labels.qrlName},
                             {"TARN azonosító:", "QRLabel3", "qrlTARNazonosito", &labels.qrlTARNazonosito},
                             {"Cím:", "QRLabel4", "qrlCim", &labels.qrlCim}};
  // Needs one top for each line, since the loop indexes both lists together; the log number's
  // branch therefore replaces the whole list.
  std::vector<double> tops = {29.6, 36.6, 43.6};
  band->SetHeight(56.9);
  double boxHeight = 23.5;
  if (logNumber) {
    lines.insert(lines.begin(), Line{"Naplószám:", "QRLabel5", "qrlNaploszam", &labels.qrlNaploszam});
    tops = {30.7, 37.0, 43.4, 49.7};
    band->SetHeight(64.3);
    boxHeight = 32.0;
  }
  // The box ends at 51.0 in the 56.9 mm band, or at 59.5 in the 64.3 mm band with the log number,
  // so a change of one height has to keep the other in step.
  band->AddRect(0, 27.5, width, boxHeight, 1, "QRShape1");
  for (size_t i = 0; i < lines.size(); ++i) {
    band->AddLabel(2.1, tops[i], lines[i].caption, lines[i].captionName);
    *lines[i].value =
        AddBoxLabel(band, 29.6, width - 2, tops[i], "", lines[i].valueName, report::Alignment::Left, true);
  }
  return band;
}

report::Band* AddTitlePageHeader(report::Report& rep, PageHeaderLabels& labels, double height) {
  report::Band* band = rep.AddBand(report::BandType::PageHeader, "QRBand1");
  band->SetHeight(height);
  AddHeaderTop(band, rep.ContentWidth(), labels);
  return band;
}

ReportFrame AddReportFrame(report::Report& rep, const std::string& title, report::DataSource* data,
                           PageHeaderLabels& labels, double footerHeight, bool logNumber) {
  ReportFrame frame;
  SetSummaryPage(rep);
  rep.SetReportTitle(title);
  rep.SetDataSet(data);
  frame.QRBand1 = AddPageHeader(rep, labels, logNumber);
  frame.G1 = rep.AddGroup("G1");
  frame.G1->SetHeight(2.1);
  frame.G1->SetReprintOnNewPage(false);
  frame.G1->SetExpressionField(data, "GROUP");
  frame.D = rep.AddBand(report::BandType::Detail, "D");
  frame.D->SetHeight(2.1);
  frame.F1 = rep.AddBand(report::BandType::GroupFooter, "F1");
  frame.F1->SetHeight(footerHeight);
  frame.G1->SetFooterBand(frame.F1);
  frame.QRBand2 = AddPageFooter(rep);
  return frame;
}

// Needs labels filled by AddPageHeader: only the log number's label may be null, the others are
// written without a test.
void FillPageHeader(const PageHeaderLabels& labels, const TPrintHeader& header) {
  labels.qrlTitle->SetCaption(header.GetValue("TITLE"));
  labels.qrlIncluded->SetCaption(header.GetValue("INCLUDED"));
  labels.qrlName->SetCaption(header.GetValue("NEV"));
  labels.qrlTARNazonosito->SetCaption(header.GetValue("TARN_AZON"));
  labels.qrlCim->SetCaption(header.GetValue("CIM"));
  if (labels.qrlNaploszam != nullptr) labels.qrlNaploszam->SetCaption(header.GetValue("NAP_SZAM"));
}

report::Band* AddPageFooter(report::Report& rep) {
  report::Band* band = rep.AddBand(report::BandType::PageFooter, "QRBand2");
  band->SetHeight(5.3);
  report::Label* credit =
      AddBoxLabel(band, 0, rep.ContentWidth(), 1.0, print::kCreditLine, "QRLabel9", report::Alignment::Center);
  credit->GetFont().size = 6;
  credit->GetFont().color = report::clGray;
  credit->SetHeight(3.0);
  return band;
}

SectionBands AddSection(report::Report& rep, report::Band* headingParent, report::Band* rowParent,
                        const SectionLayout& layout, report::DataSource* data, const std::string& sectionField) {
  const double width = rep.ContentWidth();
  SectionBands bands;
  report::Band* heading = rep.AddChild(headingParent, layout.headingBand);
  heading->SetHeight(layout.headingHeight);
  heading->GetFrame() = report::Frame{true, true, true, true, kHeavyPen, report::clBlack};
  report::CustomText* name = nullptr;
  // Both branches give a CustomText, so the box and font are set once below. The plain label stays
  // empty until the report sets its caption.
  if (sectionField.empty())
    name = heading->AddLabel(0, layout.nameTop, "", layout.nameElement);
  else
    name = heading->AddDBText(0, layout.nameTop, data, sectionField, layout.nameElement);
  // The box reaches 90 mm to each side of the centre: the default 95 gives 5 to 185 on the 190 mm
  // content width.
  Boxed(name, layout.nameCentre - 90.0, layout.nameCentre + 90.0, layout.nameTop, report::Alignment::Center);
  name->GetFont().size = layout.nameSize;
  name->GetFont().bold = true;
  heading->AddHLine(0, 7.4, width, 1);
  for (const SectionColumn& column : layout.columns)
    heading->AddLabel(column.headingLeft, layout.headingTop, column.heading)->GetFont().bold = true;
  // The rules start at the line under the name and run to the band's foot, 8.5 mm at the default
  // height.
  for (double x : layout.rules) heading->AddVLine(x, 7.4, layout.headingHeight - 7.4, 1);
  bands.heading = heading;

  report::Band* row = rep.AddChild(rowParent, layout.rowBand);
  row->SetHeight(layout.rowHeight);
  // No top line: the heading or the row above has already drawn its bottom line there.
  row->GetFrame() = report::Frame{false, true, true, true, 1, report::clBlack};
  for (const SectionColumn& column : layout.columns) {
    report::DBText* text = row->AddDBText(0, layout.valueTop, data, column.field, column.element);
    if (column.right) {
      // From the column's left rule on, so that a wide value goes on in further lines inside it.
      double from = 0.0;
      // Takes the nearest rule left of the value's right edge, whatever the order of the rules.
      // With rules at 40, 90 and 130 and a right edge of 120, the box runs from 90.5 to 120;
      // without a rule on the left it starts at 0.5.
      for (double x : layout.rules)
        if (x < column.valueAt && x > from) from = x;
      Boxed(text, from + 0.5, column.valueAt, layout.valueTop, report::Alignment::Right);
    } else {
      double limit = width;
      // The mirror case takes the nearest rule to the right. With rules at 40 and 90 and a left
      // edge of 42, the box runs from 42 to 89.5; the last column ends 0.5 mm before the content
      // width.
      for (double x : layout.rules)
        if (x > column.valueAt && x < limit) limit = x;
      Boxed(text, column.valueAt, limit - 0.5, layout.valueTop, report::Alignment::Left);
    }
    text->GetFont().bold = column.bold;
    // A value wider than its column goes on in further lines at the rows' size; its row grows.
    text->SetWordWrap(true);
    text->SetAutoStretch(true);
  }
  // The row can grow with a wrapped value, so a rule of rowHeight alone would stop short of the
  // foot.
  for (double x : layout.rules) row->AddVLine(x, 0, layout.rowHeight, 1)->SetReachesBandFoot(true);
  bands.row = row;
  return bands;
}

}  // namespace summaries
