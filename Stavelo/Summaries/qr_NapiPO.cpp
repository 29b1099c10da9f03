// The day summary's report form, built in code: its two layouts are tables of columns.
#include "qr_NapiPO.h"

#include "PrintPreview/Frm_qelpreview.h"
#include "Printheader.h"
#include "Report/Printables.h"
#include "SummaryFields.h"

using summaries::SectionColumn;
using summaries::SectionLayout;

namespace {

// The text fields before the value, which is a number.
const summaries::TextField kReceiptFields[] = {{"Sorsz", 30, "Sorszám"},
                                               {"Bizony", 20, "Bizonylatszám"},
                                               {"Sztorno", 20, "Sztornózott bizonylat száma"},
                                               {"Iglap", 15, "Igazolólapszám"},
                                               {"Datum", 20, "Dátum"}};

// Headings and left-aligned values start 2 mm inside their column, right-aligned values end 2 mm
// before its right edge.
SectionColumn Column(const char* heading, double left, double right, const char* element, const char* field,
                     bool alignRight, bool bold = false) {
  // With the column from 19.2 to 63.2, heading and left-aligned value both start at 21.2. With the
  // one from 165.2 to 190.0 the heading starts at 167.2 and the right-aligned value ends at 188.0,
  // the same edge the group total and the closing total use.
  return SectionColumn{heading, left + 2.0, element, field, alignRight ? right - 2.0 : left + 2.0, alignRight, bold};
}

// The receipt numbers' two columns each hold a number of the program's form
// ("B D0001T000100001/26") at the rows' size.
SectionLayout SixColumns() {
  // clang-format off
  return SectionLayout{"GCS1", "CSOP1", "DCS1",
                       {Column("Sorszám", 0, 19.2, "DATA1", "Sorsz", true),
                        Column("Bizonylatszám", 19.2, 63.2, "DATA2", "Bizony", false),
                        Column("Hivatkozási szám", 63.2, 108.1, "DATA3", "Sztorno", false),
                        Column("Igazolólapszám", 108.1, 140.9, "DATA4", "IgLap", false),
                        Column("Dátum", 140.9, 165.2, "DATA5", "Datum", false),
                        Column("Érték (Ft)", 165.2, 190.0, "DATA6", "Ertek", true, true)},
                       {19.2, 63.2, 108.1, 140.9, 165.2}, 95.0};
  // clang-format on
}

// Leaves out the reference and proof sheet numbers and widens the receipt number over their space,
// 19.2 to 140.9. Date and value keep the edges they have in the six-column layout, so the one
// total box in F1 stands under the value column of either.
SectionLayout FourColumns() {
  // clang-format off
  return SectionLayout{"GCS2", "CSOP2", "DCS2",
                       {Column("Sorszám", 0, 19.2, "DATA11", "Sorsz", true),
                        Column("Bizonylatszám", 19.2, 140.9, "DATA22", "Bizony", false),
                        Column("Dátum", 140.9, 165.2, "DATA55", "Datum", false),
                        Column("Érték (Ft)", 165.2, 190.0, "DATA66", "Ertek", true, true)},
                       {19.2, 140.9, 165.2}, 95.0};
  // clang-format on
}

// An exact comparison: another spelling or letter case of the two texts falls to the six-column
// layout.
bool FourColumnGroup(const std::string& group) { return group == "Zöld plakett" || group == "Sárga plakett"; }

}  // namespace

TqrNapiPO::TqrNapiPO(QObject* owner)
    : TwoLayoutReport(owner, {"qrNapiPO", "Tételes összesítő", 9.0, false, SixColumns(), FourColumns(), "GROUP"}) {
  report::Report& rep = Rep();
  DCS1->AfterPrint = [this](report::Band& band, bool printed) { DCS1AfterPrint(band, printed); };

  // The group total's box continues the value column: sides at 165.2 and 190.0, closed by a line
  // at 9.0 mm. AddHLine takes a length, here 190.0 - 165.2 = 24.8, not an end point.
  F1->AddLabel(143.9, 2.2, "Összesen:", "QRLabel30");
  qrlGSum = summaries::AddBoxLabel(F1, 165.2, 188.0, 2.2, "", "qrlGSum", report::Alignment::Right, true);
  F1->AddVLine(165.2, 0, 9.0, 1);
  F1->AddVLine(190.0, 0, 9.0, 1);
  F1->AddHLine(165.2, 9.0, 190.0 - 165.2, 1);
  F1->BeforePrint = [this](report::Band& band, bool& print) { F1BeforePrint(band, print); };
  F1->AfterPrint = [this](report::Band& band, bool printed) { F1AfterPrint(band, printed); };

  QRBand3 = rep.AddBand(report::BandType::Summary, "QRBand3");
  QRBand3->SetHeight(9.0);
  QRBand3->GetFrame().top = true;
  QRBand3->GetFrame().width = 3;
  QRBand3->AddLabel(2.1, 2.2, "Összesen:", "QRLabel31")->GetFont().bold = true;
  qrlSumSum = summaries::AddBoxLabel(QRBand3, 120.0, 188.0, 2.2, "", "qrlSumSum", report::Alignment::Right, true);
  QRBand3->BeforePrint = [this](report::Band& band, bool& print) { QRBand3BeforePrint(band, print); };
}

TqrNapiPO::~TqrNapiPO() = default;

void TqrNapiPO::Prepare(const TPrintHeader& header, const summaries::SummaryRowMap& rows,
                        const summaries::SummaryOrder& order) {
  summaries::FillPageHeader(Labels, header);
  summaries::RestartFields(cds, kReceiptFields);
  // Added by hand because the value is an integer field and kReceiptFields describes text fields.
  // Both have to be in place before CreateDataSet.
  cds.AddField("Ertek", report::FieldType::Integer);
  cds.AddField("GROUP", report::FieldType::String, 80);
  cds.CreateDataSet();
  // The print events add to these members, so every fill starts them from zero and a second use of
  // the form does not carry over the first one's totals.
  GroupSum = 0;
  ReportSum = 0;
  summaries::AppendInOrder(cds, rows, order, [this](const summaries::SummaryRow& row) {
    summaries::SetTextFields(cds, kReceiptFields, row);
    // The row's column name has no space before the bracket, while the printed heading "Érték
    // (Ft)" has one. The two are separate texts and must not be made alike.
    const std::string value = row.Cell("Érték(Ft)");
    // An empty value stays empty instead of becoming a printed 0. Other texts pass through
    // IntValue and IntText, so the integer field gets a plain number's text.
    cds.SetValue("Ertek", value.empty() ? std::string() : summaries::IntText(summaries::IntValue(value)));
    cds.SetValue("GROUP", row.Cell("GROUP"));
  });
  EndFill(Layouts());
}

int TqrNapiPO::Fill(const TPrintHeader& header, const summaries::SummaryRowMap& rows,
                    const summaries::SummaryOrder& order) {
  Prepare(header, rows, order);
  Preview();
  return 0;
}

// The footer is shared by both layouts, so its link is set again for each group, to the row band
// of the layout just chosen.
void TqrNapiPO::G1BeforePrint(report::Band&, bool&) {
  const bool four = FourColumnGroup(cds.Value("GROUP"));
  Layouts().Show(four);
  F1->SetLinkBand(four ? DCS2 : DCS1);
}

summaries::GroupLayouts TqrNapiPO::Layouts() {
  return {{GCS1, DCS1, GCS2, DCS2}, {&gcs1Height_, &dcs1Height_, &gcs2Height_, &dcs2Height_}};
}

// Adds the current record's value. The printed flag is not looked at, so the sum follows the event
// and not whether the band appeared.
void TqrNapiPO::DCS1AfterPrint(report::Band&, bool) { GroupSum += summaries::IntValue(cds.Value("Ertek")); }

// Shows the group's sum and carries it into the report's. Rows of 3000 and 4500 give a caption for
// 7500 and raise ReportSum by 7500; F1AfterPrint then clears GroupSum, so a following group of
// 2000 shows 2000 and brings ReportSum to 9500.
void TqrNapiPO::F1BeforePrint(report::Band&, bool&) {
  qrlGSum->SetCaption(summaries::IntText(GroupSum));
  ReportSum += GroupSum;
}

void TqrNapiPO::F1AfterPrint(report::Band&, bool) { GroupSum = 0; }

// Complete only when the last group footer has run, as ReportSum grows in F1BeforePrint.
void TqrNapiPO::QRBand3BeforePrint(report::Band&, bool&) { qrlSumSum->SetCaption(summaries::IntText(ReportSum)); }
