// The log summary's report form, built in code: its two layouts are tables of columns.
#include "qr_NapiOSSZ.h"

#include "PrintPreview/Frm_qelpreview.h"
#include "Printheader.h"
#include "Report/Printables.h"
#include "SummaryFields.h"

using summaries::SectionColumn;
using summaries::SectionLayout;

namespace {

// Both layouts: heading 14.3 mm with the caption at 2.1 and headings at 9.3, rows 7.1 mm with
// their texts at 1.3, the caption centred on 92.7 mm.
SectionLayout LogLayout(const char* heading, const char* caption, const char* row, std::vector<SectionColumn> columns,
                        std::vector<double> rules) {
  // The values are matched to SectionLayout's members by position alone, so a member added or
  // moved there shifts the numbers here without a name to warn of it.
  return SectionLayout{heading, caption, row, std::move(columns), std::move(rules), 92.7, 14.3, 7.1, 2.1, 10, 9.3, 1.3};
}

// Each rule stands 2.0 mm left of the column it opens, as 19.2 does before 21.2, so a column and
// its rule have to move together.
SectionLayout NormalLayout() {
  return LogLayout("GCS1", "CSOP1", "DCS1",
                   {SectionColumn{"Sorszám", 2.1, "DATA1", "Sorsz", 2.1},
                    SectionColumn{"Igazolólapszám", 21.2, "DATA2", "IgLap", 21.2},
                    SectionColumn{"Bizonylatszám", 70.9, "DATA3", "Bizony", 70.9},
                    SectionColumn{"Hivatkozási szám", 116.4, "DATA4", "Sztorno", 116.4},
                    SectionColumn{"Dátum", 160.9, "DATA5", "Datum", 161.1}},
                   {19.2, 68.9, 114.4, 158.9});
}

// Reads the same dataset as the normal layout, so a field renamed in kLogFields has to follow in
// both tables. The plate takes the place of the reference number at 116.4, and the plaque colour
// is fitted in at 138.4, before the date.
SectionLayout ReplacementLayout() {
  return LogLayout("GCS2", "CSOP2", "DCS2",
                   {SectionColumn{"Sorszám", 2.1, "DATA11", "Sorsz", 2.1},
                    SectionColumn{"Régi igazolólapszám", 21.2, "DATA22", "IgLap", 21.2},
                    SectionColumn{"Bizonylatszám", 70.9, "DATA33", "Bizony", 70.9},
                    SectionColumn{"Rendszám", 116.4, "DATA44", "Rendszam", 116.4},
                    SectionColumn{"Plakettszín", 138.4, "DATA55", "Plakettszin", 138.4},
                    SectionColumn{"Dátum", 160.9, "DATA66", "Datum", 161.1}},
                   {19.2, 68.9, 114.4, 136.7, 158.9});
}

// Dataset field, its size and the row's column it copies, in the dataset's order.
const summaries::TextField kLogFields[] = {
    {"Sorsz", 30, "Sorszám"},        {"Bizony", 20, "Bizonylatszám"}, {"Sztorno", 20, "Sztornózott bizonylat száma"},
    {"Iglap", 15, "Igazolólapszám"}, {"Rendszam", 20, "Rendszám"},    {"Plakettszin", 20, "Plakett szín"},
    {"GROUP", 80, "GROUP"},          {"Datum", 20, "Dátum"},
};

}  // namespace

TqrNapiOSSZ::TqrNapiOSSZ(QObject* owner)
    : TwoLayoutReport(owner, {"qrNapiOSSZ", "Napló összesítő", 4.2, true, NormalLayout(), ReplacementLayout(), ""}) {
  // The lookup goes by the caption name given in the layout tables and the cast is unchecked, so
  // the name must stay that of a label.
  CSOP1 = static_cast<report::Label*>(GCS1->FindElement("CSOP1"));
  CSOP2 = static_cast<report::Label*>(GCS2->FindElement("CSOP2"));
}

TqrNapiOSSZ::~TqrNapiOSSZ() = default;

// The order matters: the fields are set up again before CreateDataSet, the rows go in after it,
// and EndFill comes last with the bands and the places for their heights.
void TqrNapiOSSZ::Fill(const TPrintHeader& header, const summaries::SummaryRowMap& rows,
                       const summaries::SummaryOrder& order) {
  summaries::FillPageHeader(Labels, header);
  // Both layouts get the same caption, as a group shows one or the other.
  CSOP1->SetCaption(header.GetValue("CAPTION"));
  CSOP2->SetCaption(header.GetValue("CAPTION"));
  summaries::RestartFields(cds, kLogFields);
  cds.CreateDataSet();
  summaries::AppendInOrder(
      cds, rows, order, [this](const summaries::SummaryRow& row) { summaries::SetTextFields(cds, kLogFields, row); });
  EndFill(Layouts());
}

int TqrNapiOSSZ::ShowSummary(const TPrintHeader& header, const summaries::SummaryRowMap& rows,
                             const summaries::SummaryOrder& order) {
  Fill(header, rows, order);
  Preview();
  return 0;
}

// Decided from the dataset's current record at the start of each group. A text that differs from
// kReplacementGroup in a single byte, or an empty one, gets the normal layout.
void TqrNapiOSSZ::G1BeforePrint(report::Band&, bool&) { Layouts().Show(cds.Value("GROUP") == kReplacementGroup); }

// Bands and heights pair up by position. The result points into this object, so it must not
// outlive it.
summaries::GroupLayouts TqrNapiOSSZ::Layouts() {
  return {{GCS1, DCS1, GCS2, DCS2}, {&m_GCS1Height, &m_DCS1Height, &m_GCS2Height, &m_DCS2Height}};
}
