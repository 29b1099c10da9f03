// The receipt summary's report form, built in code.
#include "qr_BizOssz.h"

#include <cmath>
#include <cstdio>

#include "PrintCredit.h"
#include "Report/Printables.h"

namespace {

// Builds a report over two in-memory tables, one row per receipt and one per issue kind. The
// constructor lays out the bands, binds the cells to the tables by field name and creates the
// tables last; SetData then fills captions and rows. A column's field must therefore be spelled
// alike in the column table, in AddField and in SetData. SetData only appends rows, so it expects
// one call per form. While printing, the start-page handler decides whether the running title
// shows.
struct ReceiptColumn {
  const char* heading;
  const char* field;
  double left, width;
  report::Alignment cell;
};

// The receipt numbers' two columns each hold a number of the program's form
// ("B D0001T000100001/26") at the rows' size.
const ReceiptColumn kReceiptColumns[] = {
    {"Sorszám", "Sorszam", 1.0, 15.5, report::Alignment::Right},
    {"Bizonylatszám", "BizNum", 18.5, 40.0, report::Alignment::Left},
    {"Hivatkozási szám", "BizNumRef", 60.5, 40.0, report::Alignment::Left},
    {"Igazolólap száma", "IglapAzon", 103.0, 31.0, report::Alignment::Left},
    {"Dátum", "Date", 137.0, 20.0, report::Alignment::Center},
    {"Összeg", "Sum", 160.0, 28.0, report::Alignment::Right},
};
// Each line stands in the gap between two columns: the first column ends at 1.0 + 15.5 = 16.5, the
// line is at 17.5 and the next column begins at 18.5. Moving a column means moving its line too.
const double kReceiptSeparators[] = {17.5, 59.5, 101.5, 135.5, 158.5};
constexpr double kReceiptWidth = 190.0;

// Automatic sizing is switched off before the width is set; otherwise the label would fit its text
// and centring or right alignment would have no room to act in.
report::Label* ReceiptLabel(report::Band* band, double left, double top, double width, const std::string& caption,
                            const std::string& name, report::Alignment align, bool bold = false) {
  report::Label* label = band->AddLabel(left, top, caption, name);
  label->SetAutoSize(false);
  label->SetWidth(width);
  label->SetAlignment(align);
  label->GetFont().bold = bold;
  return label;
}

// Draws the left and right border of one band. The lines reach the band's foot even when a wrapped
// cell makes the row taller than the given height.
void ReceiptEdges(report::Band* band, double height) {
  band->AddVLine(0, 0, height, 3)->SetReachesBandFoot(true);
  band->AddVLine(kReceiptWidth, 0, height, 3)->SetReachesBandFoot(true);
}

}  // namespace

// The test for zero turns a negative zero into a plain one, so "-0" is never printed. Fifteen
// significant digits hide binary rounding: 0.1 + 0.2 gives "0,3". From 1e15 on the format changes
// to an exponent.
std::string TqrBizOssz::Amount(double value) {
  char buffer[64];
  // %.15g uses the C locale's point whatever the process locale is; the comma is put in after.
  std::snprintf(buffer, sizeof buffer, "%.15g", value == 0 ? 0.0 : value);
  std::string text = buffer;
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

TqrBizOssz::TqrBizOssz(QObject* owner) : QObject(owner), report_(std::make_unique<report::Report>("qrBizOssz")) {
  setObjectName("qrBizOssz");
  report::Report& rep = *report_;
  // A plain alias for callers; report_ keeps the ownership. Since report_ is declared after the
  // tables, it is destroyed before them, and its bands never outlive the tables they point to.
  QuickRep = &rep;
  // The header band, with date and page number, appears on page one as well; only its title label
  // is switched off there, by QuickRepStartPage.
  rep.SetFirstPageHeader(true);
  rep.SetLastPageFooter(true);
  rep.SetPrintIfEmpty(true);
  rep.OnStartPage = [this](report::Report&) { QuickRepStartPage(); };

  qrbPageHeader = rep.AddBand(report::BandType::PageHeader, "qrbPageHeader");
  qrbPageHeader->SetHeight(10.6);
  auto* when = qrbPageHeader->Add<report::SysData>("qrsdDateTime");
  when->SetData(report::SysDataType::DateTime);
  when->SetLeft(0);
  when->SetTop(1.0);
  auto* page = qrbPageHeader->Add<report::SysData>("qrsdPage");
  page->SetData(report::SysDataType::PageNumber);
  page->SetAutoSize(false);
  page->SetLeft(150.0);
  page->SetWidth(40.0);
  page->SetTop(1.0);
  page->SetAlignment(report::Alignment::Right);
  qrlPageTitle = ReceiptLabel(qrbPageHeader, 0, 5.0, kReceiptWidth, "", "qrlPageTitle", report::Alignment::Center);

  qrbTitle = rep.AddBand(report::BandType::Title, "qrbTitle");
  qrbTitle->SetHeight(26.4);
  qrlTitle = ReceiptLabel(qrbTitle, 0, 4.0, kReceiptWidth, "IDŐSZAKOS PÉNZTÁRÖSSZESÍTŐ", "qrlTitle",
                          report::Alignment::Center, true);
  qrlTitle->GetFont().size = 16;
  qrlFromTo = ReceiptLabel(qrbTitle, 0, 16.0, kReceiptWidth, "", "qrlFromTo", report::Alignment::Center, true);

  // The partner block is a band of its own so that SetData can switch it off as a whole when there
  // is no partner name.
  cbTitleChild = rep.AddChild(qrbTitle, "cbTitleChild");
  cbTitleChild->SetHeight(23.6);
  const double rows[] = {2.1, 8.5, 14.8};
  const char* captions[] = {"Név:", "TARN azonosító:", "Cím:"};
  // Addresses of the member pointers, so that the loop can store each new label in its own member.
  report::Label** values[] = {&qrlPartnerNev, &qrlPartnerAzon, &qrlPartnerCim};
  const char* names[] = {"qrlPartnerNev", "qrlPartnerAzon", "qrlPartnerCim"};
  for (int i = 0; i < 3; ++i) {
    ReceiptLabel(cbTitleChild, 0, rows[i], 45.0, captions[i], "", report::Alignment::Left);
    *values[i] = ReceiptLabel(cbTitleChild, 48.7, rows[i], 140.0, "", names[i], report::Alignment::Left, true);
  }

  qrsdDatas = rep.AddSubDetail("qrsdDatas");
  qrsdDatas->SetDataSet(&cdsDatas);
  qrsdDatas->SetHeight(5.5);
  qrbDataHeader = rep.AddBand(report::BandType::GroupHeader, "qrbDataHeader");
  qrbDataHeader->SetHeight(13.5);
  qrbDataHeader->SetLinkBand(qrsdDatas);
  qrbDataHeader->AddHLine(0, 0, kReceiptWidth, 3);
  qrbDataFooter = rep.AddBand(report::BandType::GroupFooter, "qrbDataFooter");
  qrbDataFooter->SetHeight(10.6);
  qrsdDatas->SetHeaderBand(qrbDataHeader);
  qrsdDatas->SetFooterBand(qrbDataFooter);
  ReceiptEdges(qrbDataHeader, 13.5);
  ReceiptEdges(qrsdDatas, 5.5);
  qrsdDatas->AddHLine(0, 0, kReceiptWidth, 1);
  // The heading has a fixed height, so plain lines are enough there; a row can grow, so its lines
  // must follow the band's foot.
  for (double x : kReceiptSeparators) {
    qrbDataHeader->AddVLine(x, 0, 13.5, 1);
    qrsdDatas->AddVLine(x, 0, 5.5, 1)->SetReachesBandFoot(true);
  }
  for (const ReceiptColumn& c : kReceiptColumns) {
    // Only this heading is set left; the others are centred, whatever the alignment of their
    // cells.
    const bool leftHeading = std::string(c.field) == "BizNumRef";
    ReceiptLabel(qrbDataHeader, c.left, 5.0, c.width, c.heading, "",
                 leftHeading ? report::Alignment::Left : report::Alignment::Center, true);
    auto* cell = qrsdDatas->Add<report::DBText>(std::string("qrdb") + c.field);
    cell->SetDataSet(&cdsDatas);
    cell->SetDataField(c.field);
    cell->SetAutoSize(false);
    cell->SetLeft(c.left);
    cell->SetTop(0.5);
    cell->SetWidth(c.width);
    cell->SetAlignment(c.cell);
    // A value wider than its column goes on in further lines at the rows' size; its row grows.
    cell->SetWordWrap(true);
    cell->SetAutoStretch(true);
  }
  ReceiptLabel(qrbDataFooter, 1.0, 2.5, 53.0, "Összesen:", "", report::Alignment::Left, true);
  // Same left edge and width as the "Sum" column, so the total stands right-aligned under the
  // amounts. Of the column lines, only the one at 158.5 continues beside it.
  qrlTotal = ReceiptLabel(qrbDataFooter, 160.0, 2.5, 28.0, "", "qrlTotal", report::Alignment::Right, true);
  qrbDataFooter->AddVLine(158.5, 0, 10.6, 1);
  ReceiptEdges(qrbDataFooter, 10.6);
  // Drawn at the band's full height, 10.6, to close the frame at the bottom.
  qrbDataFooter->AddHLine(0, 10.6, kReceiptWidth, 3);

  qrsdSubTot = rep.AddSubDetail("qrsdSubTot");
  qrsdSubTot->SetDataSet(&cdsSubTot);
  qrsdSubTot->SetHeight(5.5);
  qrbSubTotHeader = rep.AddBand(report::BandType::GroupHeader, "qrbSubTotHeader");
  // This heading has no text; it is just high enough to carry the thick line above the kinds.
  qrbSubTotHeader->SetHeight(0.4);
  qrbSubTotHeader->AddHLine(0, 0, kReceiptWidth, 3);
  qrsdSubTot->SetHeaderBand(qrbSubTotHeader);
  for (const char* field : {"Name", "Sum"}) {
    // The "Sub" part keeps the names apart: "qrdbSum" is the receipt cell, "qrdbSubSum" the one
    // here.
    auto* cell = qrsdSubTot->Add<report::DBText>(std::string("qrdbSub") + field);
    cell->SetDataSet(&cdsSubTot);
    cell->SetDataField(field);
    cell->SetAutoSize(false);
    const bool name = std::string(field) == "Name";
    // The name takes the room of the first columns, from 1.0 to 141.0, while the amount keeps the
    // place of the receipts' amounts at 160.0.
    cell->SetLeft(name ? 1.0 : 160.0);
    cell->SetWidth(name ? 140.0 : 28.0);
    cell->SetTop(0.5);
    cell->SetAlignment(name ? report::Alignment::Left : report::Alignment::Right);
    cell->SetWordWrap(true);
    cell->SetAutoStretch(true);
  }
  qrsdSubTot->AddVLine(158.5, 0, 5.5, 1)->SetReachesBandFoot(true);
  ReceiptEdges(qrsdSubTot, 5.5);
  qrsdSubTot->AddHLine(0, 5.5, kReceiptWidth, 3);

  QRBand1 = rep.AddBand(report::BandType::PageFooter, "QRBand1");
  QRBand1->SetHeight(3.1);
  report::Label* credit =
      ReceiptLabel(QRBand1, 0, 0, kReceiptWidth, print::kCreditLine, "QRLabel1", report::Alignment::Center);
  credit->GetFont().size = 6;
  credit->GetFont().color = report::clGray;

  cdsDatas.AddField("Sorszam", report::FieldType::Integer);
  cdsDatas.AddField("BizNum", report::FieldType::String, 20);
  cdsDatas.AddField("BizNumRef", report::FieldType::String, 20);
  // A sheet number, or the kind's name where no sheet was sold ("Első forgalomba helyezés" the
  // longest): the name is kept whole, the cell sets it smaller.
  cdsDatas.AddField("IglapAzon", report::FieldType::String, 24);
  // Date and amount are stored as finished text, so the cells print them without formatting of
  // their own.
  cdsDatas.AddField("Date", report::FieldType::String, 20);
  cdsDatas.AddField("Sum", report::FieldType::String, 10);
  cdsDatas.CreateDataSet();
  cdsSubTot.AddField("Name", report::FieldType::String, 80);
  cdsSubTot.AddField("Sum", report::FieldType::String, 10);
  cdsSubTot.CreateDataSet();
}

TqrBizOssz::~TqrBizOssz() = default;

void TqrBizOssz::SetData(const BizOsszHead& head) {
  if (&head != &head_) head_ = head;
  // With an empty partner name the block is off and its captions are left as they were.
  cbTitleChild->SetEnabled(!head_.ParNev.empty());
  if (cbTitleChild->Enabled()) {
    qrlPartnerNev->SetCaption(head_.ParNev);
    qrlPartnerAzon->SetCaption(head_.ParAzon);
    qrlPartnerCim->SetCaption(head_.ParCim);
  }
  qrlFromTo->SetCaption(head_.Idoszak);
  // The total comes from the head; it is not added up from the rows here.
  qrlTotal->SetCaption(Amount(head_.Osszesen));
  // Put together from the two labels, so it must follow the caption of qrlFromTo above.
  qrlPageTitle->SetCaption(qrlTitle->Caption() + " - " + qrlFromTo->Caption());
  int n = 1;
  for (const BizOsszItem& item : head_.Items) {
    cdsDatas.Append();
    cdsDatas.SetValue("Sorszam", std::to_string(n++));
    cdsDatas.SetValue("BizNum", item.SzamlaSzam);
    cdsDatas.SetValue("BizNumRef", item.StornoSzamlaSzam);
    cdsDatas.SetValue("IglapAzon", item.EgyAzon);
    // A receipt without a date gets an empty cell.
    cdsDatas.SetValue("Date", item.Kelt.IsEmpty() ? std::string() : item.Kelt.DateToString(true));
    cdsDatas.SetValue("Sum", Amount(item.Netto));
    cdsDatas.Post();
  }
  // The key is not printed; the lines follow the container's order.
  for (const auto& [tip, total] : head_.TypeItems) {
    cdsSubTot.Append();
    cdsSubTot.SetValue("Name", total.Megnevezes);
    cdsSubTot.SetValue("Sum", Amount(total.Osszeg));
    cdsSubTot.Post();
  }
  // Appending leaves each table on its last row; both go back to the first one for printing.
  cdsDatas.First();
  cdsSubTot.First();
}

// Page one already shows the title band, so the short title appears from page two on.
void TqrBizOssz::QuickRepStartPage() { qrlPageTitle->SetEnabled(QuickRep->PageNumber() > 1); }
