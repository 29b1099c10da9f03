// The outcome list's report built in code on the report layer. Form measures are screen pixels
// at 96 per inch, turned into millimetres here.
#include "frm_XmlSendReport.h"

#include "Report/Band.h"
#include "Report/Printables.h"

namespace ormidex {

namespace {

// 96 pixels make one inch, so 96 gives 25.4 mm and the title band's 91 gives about 24.1 mm.
constexpr double SendReportMm(double pixels) { return pixels * 25.4 / 96.0; }

}  // namespace

TfrmXmlSendReport::TfrmXmlSendReport(QObject* owner) : QObject(owner), QuickRep1("QuickRep1"), cds("cds") {
  setObjectName("frmXmlSendReport");
  // The same field name binds the detail text and is written by Fill, so a rename has to touch all
  // three. It is defined here because Fill creates the data set from it.
  cds.AddField("LINE", report::FieldType::String, kLineSize);

  QuickRep1.SetReportTitle("Mérési adatok küldése Interneten");
  report::Font base;
  base.name = "Arial";
  base.SetHeight(-13);
  QuickRep1.SetFont(base);
  QuickRep1.SetFirstPageHeader(true);
  QuickRep1.SetLastPageFooter(true);
  QuickRep1.SetPrintIfEmpty(true);
  QuickRep1.SetDataSet(&cds);
  // Shared by the title, print time and page number boxes, so that centring inside them centres on
  // the printable width.
  const double width = QuickRep1.ContentWidth();

  report::Band* title = QuickRep1.AddBand(report::BandType::Title, "TitleBand1");
  title->SetHeight(SendReportMm(91));
  title->GetFrame().bottom = true;
  title->GetFrame().width = 2;
  // The caption reads the report title back, so the title has to be set before this band is built.
  report::Label* caption = title->AddLabel(0, SendReportMm(16), QuickRep1.ReportTitle(), "qrlTitle");
  caption->GetFont().size = 14;
  caption->GetFont().bold = true;
  caption->SetAutoSize(false);
  // Mixed units: the top is converted from pixels (16 gives about 4.2 mm), while the width and the
  // 7.5 height are already millimetres.
  caption->SetBounds(0, SendReportMm(16), width, 7.5);
  caption->SetAlignment(report::Alignment::Center);
  auto* printed = title->Add<report::SysData>("qrsPrintTime");
  printed->SetData(report::SysDataType::DateTime);
  printed->GetFont().size = 10;
  printed->SetAutoSize(false);
  printed->SetBounds(0, SendReportMm(56), width, 5);
  printed->SetAlignment(report::Alignment::Center);

  report::Band* detail = QuickRep1.AddBand(report::BandType::Detail, "DetailBand1");
  detail->SetHeight(SendReportMm(32));
  report::DBText* line = detail->AddDBText(SendReportMm(8), SendReportMm(8), &cds, "LINE", "qrdbLine");
  line->GetFont().size = 10;
  line->SetAutoSize(false);
  line->SetWidth(SendReportMm(697));
  line->SetHeight(5);
  line->SetAlignment(report::Alignment::Left);
  // An outcome line ends in a status and perhaps an error text, which can outgrow one row;
  // wrapping at about 184 mm and stretching keep it readable.
  line->SetAutoStretch(true);
  line->SetWordWrap(true);

  report::Band* footer = QuickRep1.AddBand(report::BandType::PageFooter, "PageFooterBand1");
  footer->SetHeight(SendReportMm(64));
  auto* page = footer->Add<report::SysData>("qrsPageNumber");
  page->SetData(report::SysDataType::PageNumber);
  page->GetFont().size = 10;
  page->SetAutoSize(false);
  page->SetBounds(0, SendReportMm(8), width, 5);
  page->SetAlignment(report::Alignment::Center);
}

TfrmXmlSendReport::~TfrmXmlSendReport() = default;

// Runs after the constructor and before the preview; records keep the order of the list, and an
// empty list leaves an open data set without records.
void TfrmXmlSendReport::Fill(const std::vector<std::string>& lines) {
  cds.CreateDataSet();
  for (const std::string& text : lines) {
    cds.Append();
    cds.SetValue("LINE", text);
    cds.Post();
  }
}

}  // namespace ormidex
