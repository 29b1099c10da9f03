// The processing report's bands, built in code on the report layer.
#include "frm_ReportPrint.h"

#include <cstdio>

#include "PrintPreview/Frm_qelpreview.h"
#include "Report/Printables.h"

// Lays out the processing report once, in the constructor, and refills the same bands for each new
// text. Heading builds the same heading twice, on the title band for the first page and on the
// page header for the later ones, and collects the date and time labels of both. SetContent goes
// through these lists, sets title and text, and drops the old pages, so it has to run before
// QuickRep1Preview for the preview to show the new content.
TfrmReportPrint* frmReportPrint = nullptr;

namespace {

using namespace report;

constexpr const char* kEventsLine = "A következő események történtek:";
constexpr double kWidth = 190.0;

// The heading of a page: title, the events line, page number, date and time.
void Heading(Band* band, const char* title, const char* events, const char* pageLabel, const char* pageNumber,
             const char* date, const char* time, std::vector<Label*>& dates, std::vector<Label*>& times) {
  band->SetHeight(22);
  SysData* t = band->Add<SysData>(title);
  // Only the kind of data is chosen here; the title itself arrives with SetReportTitle in
  // SetContent.
  t->SetData(SysDataType::ReportTitle);
  t->SetBounds(0, 1, kWidth, 8);
  t->SetAutoSize(false);
  t->SetAlignment(Alignment::Center);
  t->GetFont().SetHeight(-19);
  t->GetFont().bold = true;
  Label* e = band->AddLabel(0, 14, kEventsLine, events);
  e->GetFont().SetHeight(-13);
  e->GetFont().bold = true;
  band->AddLabel(160, 1, "Oldal:", pageLabel)->GetFont().SetHeight(-13);
  SysData* n = band->Add<SysData>(pageNumber);
  n->SetData(SysDataType::PageNumber);
  // 175 plus 15 ends at 190, the common width, as do the date and time labels with 150 plus 40.
  n->SetBounds(175, 1, 15, 5);
  n->SetAutoSize(false);
  n->SetAlignment(Alignment::Right);
  n->GetFont().name = "Courier New";
  n->GetFont().SetHeight(-13);
  // Each name also serves as the label's caption until SetContent replaces it. The test at the
  // loop's end compares pointers, not text, which works because the pair holds the very pointer
  // passed in.
  for (const auto& [name, top] : {std::pair<const char*, double>{date, 7}, std::pair<const char*, double>{time, 12}}) {
    Label* l = band->AddLabel(150, top, name, name);
    l->SetAutoSize(false);
    l->SetWidth(40);
    l->SetAlignment(Alignment::Right);
    l->GetFont().SetHeight(-13);
    (name == date ? dates : times).push_back(l);
  }
}

}  // namespace

TfrmReportPrint::TfrmReportPrint(ServerClock clock, QObject* parent) : QObject(parent), clock_(std::move(clock)) {
  setObjectName("frmReportPrint");
  Build();
}

TfrmReportPrint::~TfrmReportPrint() {
  if (frmReportPrint == this) frmReportPrint = nullptr;
}

// Meant to run once per object: a second run would append its labels to dates_ and times_ and add
// the bands again.
void TfrmReportPrint::Build() {
  report_.GetFont().SetHeight(-13);
  // The title band already carries this heading on page one; with the page header on as well it
  // would appear twice.
  report_.SetFirstPageHeader(false);
  report_.SetLastPageFooter(true);
  report_.SetPrintIfEmpty(true);
  Heading(report_.AddBand(BandType::PageHeader, "QRBand3"), "QRSysData3", "QRLabel2", "QRLabel5", "QRSysData4",
          "qrlDate1", "qrlTime1", dates_, times_);
  Band* title = report_.AddBand(BandType::Title, "QRBand1");
  Heading(title, "QRSysData1", "qrlFileName", "qrlPageNum", "QRSysData2", "qrlDate", "qrlTime", dates_, times_);
  Band* child = report_.AddChild(title, "QRChildBand1");
  child->SetHeight(6);
  Memo* text = text_ = child->Add<Memo>("qrmText");
  text->SetBounds(0, 0, kWidth, 5);
  text->SetAutoSize(false);
  text->SetWordWrap(true);
  // The memo starts 5 high and grows with its text, so the band's small height sets no limit on
  // the report's length.
  text->SetAutoStretch(true);
  Band* footer = report_.AddBand(BandType::PageFooter, "QRBand2");
  footer->SetHeight(6);
  Label* credit = footer->AddLabel(0, 1, "Környezetvédelmi nyilvántartás", "qrlCredit");
  credit->SetAutoSize(false);
  credit->SetWidth(kWidth);
  credit->SetAlignment(Alignment::Center);
  credit->GetFont().SetHeight(-8);
  credit->GetFont().color = clGray;
}

void TfrmReportPrint::SetContent(const std::string& title, const std::string& text) {
  // Read once: both headings show the same moment.
  TDateTime now;
  // Without a clock the default value of TDateTime is what gets printed.
  if (clock_) clock_(now);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeDateTime(now, year, month, day, hour, minute, second, msec);
  char date[16], time[16];
  // Zero padding keeps the width constant, for example 2024.03.05, and the time uses dots too, as
  // in 09.05.07.
  std::snprintf(date, sizeof date, "%04d.%02d.%02d", year, month, day);
  std::snprintf(time, sizeof time, "%02d.%02d.%02d", hour, minute, second);
  for (Label* l : dates_) l->SetCaption(date);
  for (Label* l : times_) l->SetCaption(time);
  report_.SetReportTitle(title);
  text_->SetText(text);
  // Pages laid out from the previous content must go once the new title and text are in place.
  report_.ClearPages();
}

void TfrmReportPrint::QuickRep1Preview() {
  // The window lives on the stack and goes when the function returns; the report stays with this
  // object and is only lent to it.
  TfrmQelPreview preview(nullptr);
  preview.Preview(&report_);
}
