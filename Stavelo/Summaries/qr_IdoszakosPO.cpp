// The period summary's report form, built in code from its layout table.
#include "qr_IdoszakosPO.h"

#include "PrintPreview/Frm_qelpreview.h"
#include "Printheader.h"
#include "Report/Printables.h"
#include "SummaryFields.h"
#include "SummaryKit.h"

using summaries::SectionColumn;
using summaries::SectionLayout;

namespace {

// Prints grouped rows in one of several layouts, although the bands of all layouts exist from the
// start. Build chains them once, Fill loads the table and notes the design heights, and while
// printing G1BeforePrint gives the chosen layout its heights and sets the others to zero.
// GCS3BeforePrint does the same for the total line. Fill must come before any print, because the
// events read the heights it stores.
const summaries::TextField kItemFields[] = {{"Tetel", 80, "Tétel"},
                                            {"Ar", 15, "Ár"},
                                            {"Mennyiseg", 15, "Mennyiség"},
                                            {"Ertek", 15, "Érték"},
                                            {"Allapot", 80, "Állapot"}};

}  // namespace

// The position in this list is the number the choosing function returns: 0 for used items, 1 for
// faulty stock. Field names must match kItemFields.
std::vector<SectionLayout> TqrIdoszakosPO::Layouts() {
  return {
      SectionLayout{"GCS1",
                    "CSOP1",
                    "DCS1",
                    {SectionColumn{"Tétel", 2.1, "DATA1", "Tetel", 2.1},
                     SectionColumn{"Ár (Ft)", 81.5, "DATA2", "Ar", 111.7, true},
                     SectionColumn{"Mennyiség (db)", 117.5, "DATA3", "Mennyiseg", 157.2, true},
                     SectionColumn{"Érték (Ft)", 161.9, "DATA4", "Ertek", 187.9, true, true}},
                    {79.5, 115.5, 159.9},
                    90.8},
      SectionLayout{"GCS2",
                    "CSOP2",
                    "DCS2",
                    {SectionColumn{"Tétel", 2.1, "DATA11", "Tetel", 2.1},
                     SectionColumn{"Állapot", 81.5, "DATA22", "Allapot", 81.5},
                     SectionColumn{"Mennyiség (db)", 161.9, "DATA44", "Mennyiseg", 187.6, true, true}},
                    {79.5, 159.9},
                    90.8},
  };
}

// Only the exact faulty stock text picks layout 1 and drops the total line; any other text gets
// layout 0 with a total.
TqrIdoszakosPO::TqrIdoszakosPO(QObject* owner)
    : TqrIdoszakosPO(
          Layouts(), [](const std::string& group) -> size_t { return group == kFaultyStock ? 1 : 0; },
          [](const std::string& group) { return group != kFaultyStock; }, owner) {}

TqrIdoszakosPO::TqrIdoszakosPO(std::vector<SectionLayout> layouts, std::function<size_t(const std::string&)> choose,
                               std::function<bool(const std::string&)> total, QObject* owner)
    : TqrIdoszakosPO(summaries::SectionForm{}, std::move(layouts), std::move(choose), std::move(total), owner) {}

// form_ is declared before report_, so it is already filled when the report takes its name from
// it; the parameter itself has been moved from. Both functions are called unchecked while
// printing, and an empty one would throw.
TqrIdoszakosPO::TqrIdoszakosPO(summaries::SectionForm form, std::vector<SectionLayout> layouts,
                               std::function<size_t(const std::string&)> choose,
                               std::function<bool(const std::string&)> total, QObject* owner)
    : QObject(owner),
      form_(std::move(form)),
      report_(std::make_unique<report::Report>(form_.objectName)),
      layouts_(std::move(layouts)),
      choose_(std::move(choose)),
      total_(std::move(total)) {
  setObjectName(form_.objectName);
  Build();
}

TqrIdoszakosPO::~TqrIdoszakosPO() = default;

void TqrIdoszakosPO::Build() {
  report::Report& rep = *report_;
  // Must come first: the sections and the total line below hang on G1, D and F1.
  summaries::BuildReportFrame(*this, rep, form_.title, 2.1);

  report::Band* headingParent = G1;
  report::Band* rowParent = D;
  for (const SectionLayout& layout : layouts_) {
    const summaries::SectionBands bands = summaries::AddSection(rep, headingParent, rowParent, layout, &cds, "GROUP");
    bands.heading->SetLinkBand(bands.row);
    Sections.push_back(bands);
    // Each section hangs on the one before: GCS1 on G1 and GCS2 on GCS1, likewise DCS1 on D and
    // DCS2 on DCS1.
    headingParent = bands.heading;
    rowParent = bands.row;
  }

  GCS3 = rep.AddChild(F1, "GCS3");
  GCS3->SetHeight(7.9);
  GCS3->GetFrame().top = true;
  GCS3->GetFrame().width = 3;
  GCS3->AddLabel(2.1, 1.7, "Összesen:", "QRLabel20")->GetFont().bold = true;
  qrlErtekSum = summaries::AddBoxLabel(GCS3, 120.0, 187.9, 1.7, "", "qrlErtekSum", report::Alignment::Right, true);
  GCS3->BeforePrint = [this](report::Band& band, bool& print) { GCS3BeforePrint(band, print); };
}

void TqrIdoszakosPO::Fill(const TPrintHeader& header, const summaries::SummaryRowMap& rows) {
  summaries::FillPageHeader(Labels, header);
  qrlErtekSum->SetCaption(header.GetValue("ERTEK_SUM"));

  summaries::RestartFields(cds, kItemFields);
  // Further columns have to be added before CreateDataSet, like the index below.
  for (const auto& [column, cell] : form_.moreColumns) cds.AddField(column, report::FieldType::String, 80);
  cds.AddField("GROUP", report::FieldType::String, 80);
  // Sorting by "GROUP" brings equal section texts together; unsorted, a section would start anew
  // at every change of the text.
  cds.AddIndex("GROUPI", {"GROUP"});
  cds.CreateDataSet();
  cds.SetIndexName("GROUPI");
  size_t pumped = 0;
  for (const auto& [key, row] : rows) {
    if (form_.pumpPerRow) summaries::PumpEvents(pumped);
    cds.Append();
    summaries::SetTextFields(cds, kItemFields, row);
    cds.SetValue("GROUP", row.Cell("GROUP"));
    for (const auto& [column, cell] : form_.moreColumns) cds.SetValue(column, row.Cell(cell));
    cds.Post();
  }
  cds.First();

  // The detail band itself shows nothing; the rows are printed by the section bands chained to it.
  D->SetHeight(0);
  G1->SetExpressionField(&cds, "GROUP");
  // The design heights, kept once: the events change the bands' heights while a print runs.
  if (headingHeights_.empty()) {
    for (const summaries::SectionBands& bands : Sections) {
      headingHeights_.push_back(bands.heading->Height());
      rowHeights_.push_back(bands.row->Height());
    }
    totalHeight_ = GCS3->Height();
  }
}

int TqrIdoszakosPO::ShowSummary(const TPrintHeader& header, const summaries::SummaryRowMap& rows) {
  Fill(header, rows);
  TfrmQelPreview preview(nullptr);
  preview.Preview(QuickRep);
  return 0;
}

// For the faulty stock text the choice is 1, so section 0 shrinks to height 0 and section 1 gets
// its stored heights back. A number past the last section would hide them all.
void TqrIdoszakosPO::G1BeforePrint(report::Band&, bool&) {
  const size_t chosen = choose_(cds.Value("GROUP"));
  for (size_t i = 0; i < Sections.size(); ++i) {
    Sections[i].heading->SetHeight(i == chosen ? headingHeights_[i] : 0);
    Sections[i].row->SetHeight(i == chosen ? rowHeights_[i] : 0);
  }
}

void TqrIdoszakosPO::GCS3BeforePrint(report::Band&, bool&) {
  // Set in both cases, so a line hidden for one section returns for the next that has a total.
  GCS3->SetHeight(total_(cds.Value("GROUP")) ? totalHeight_ : 0);
}
