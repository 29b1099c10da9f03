// The clerks' report form, built in code. Its dataset orders lines through an index whose
// comparator is the Hungarian collation, so "Ábel" sorts beside "Aba", not after "Zoltán".
#include "qr_UgyiRont.h"

#include "PrintPreview/Frm_qelpreview.h"
#include "Report/Printables.h"
#include "SummaryFields.h"
#include "SummaryKit.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"

using summaries::SectionColumn;
using summaries::SectionLayout;

namespace {

// Count and percentage are right-aligned, so their second position is the text's right end: the
// count's heading starts at 121.7 and its numbers end at 137.1, short of the rule at 139.8.
summaries::SectionLayout ClerkLayout() {
  return SectionLayout{"GCS1",
                       "CSOP1",
                       "DCS1",
                       {SectionColumn{"Telephely", 2.1, "DATA1", "Telephely", 2.1},
                        SectionColumn{"Ügyintéző", 66.7, "DATA2", "Ugyintezo", 66.7},
                        SectionColumn{"Darab", 121.7, "DATA3", "Rontas_db", 137.1, true},
                        SectionColumn{"Százalék", 141.8, "DATA4", "Rontas_sz", 156.6, true},
                        SectionColumn{"Értékelés", 160.9, "DATA5", "Ertekeles", 161.1}},
                       {64.7, 119.7, 139.8, 158.9},
                       92.7,
                       14.3,
                       7.1,
                       2.1,
                       10,
                       9.3,
                       1.3};
}

// Hungarian alphabetical order; texts it holds equal (case apart) keep their byte order.
int HungarianThenBytes(const std::string& a, const std::string& b) {
  // Gives 0 only for byte-identical texts. Used as the index's comparator, it keeps two sites
  // whose names differ just in case apart, instead of mixing their clerks.
  const int c = vcl::CompareHungarian(a, b);
  return c != 0 ? c : a.compare(b);
}

const summaries::TextField kClerkFields[] = {{"Telephely", 80, "PAR_NEV"},
                                             {"Ugyintezo", 80, "DOL_NEV"},
                                             {"Rontas_db", 10, "RONTASOK"},
                                             {"Rontas_sz", 10, "SZAZALEK"},
                                             {"Ertekeles", 30, "ERTEKELES"}};

}  // namespace

// report_ owns the report; QuickRep and the band members are plain pointers into it and are valid
// as long as this object lives.
TqrUgyiRont::TqrUgyiRont(QObject* owner) : QObject(owner), report_(std::make_unique<report::Report>("qrUgyiRont")) {
  setObjectName("qrUgyiRont");
  report::Report& rep = *report_;
  QuickRep = &rep;
  summaries::SetSummaryPage(rep);
  rep.SetReportTitle(kTitle);
  rep.SetDataSet(&cds);
  QRBand1 = summaries::AddTitlePageHeader(rep, Labels, 38.9);
  G = rep.AddGroup("G");
  // The group and detail bands take no height of their own; what prints is the heading and row
  // bands AddSection hangs on them.
  G->SetHeight(0);
  G->SetReprintOnNewPage(false);
  D = rep.AddBand(report::BandType::Detail, "D");
  GF = rep.AddBand(report::BandType::GroupFooter, "GF");
  G->SetFooterBand(GF);
  const summaries::SectionBands bands = summaries::AddSection(rep, G, D, ClerkLayout(), &cds, "");
  GCS1 = bands.heading;
  DCS1 = bands.row;
  GCS1->SetLinkBand(DCS1);
  CSOP1 = static_cast<report::Label*>(GCS1->FindElement("CSOP1"));
  QRBand2 = summaries::AddPageFooter(rep);
}

TqrUgyiRont::~TqrUgyiRont() = default;

int TqrUgyiRont::Fill(const summaries::SummaryRowMap& rows, const std::string& subTitle, bool allRatings, bool oneSite,
                      const std::string& siteId) {
  Labels.qrlTitle->SetCaption(kTitle);
  Labels.qrlIncluded->SetCaption(subTitle);
  CSOP1->SetCaption("Ügyintézői rontások az elmúlt 6 hónap során");
  summaries::RestartFields(cds, kClerkFields);
  // The index is defined before CreateDataSet and selected before the rows are appended, under the
  // same name, so the report reads the lines sorted whatever order the map gives.
  cds.AddIndex("Index", {"Telephely", "Ugyintezo"}, HungarianThenBytes);
  cds.CreateDataSet();
  cds.SetIndexName("Index");
  for (const auto& [key, row] : rows) {
    // Lets pending events run during a long load. Their handlers must not change the map, since
    // the loop is iterating over it.
    vcl::Application::ProcessMessages();
    // The two filters are independent and a row must pass both. Each compares the text exactly.
    if (!allRatings && row.Cell("ERTEKELES") != kInadequate) continue;
    if (oneSite && row.Cell("PAR_ID") != siteId) continue;
    cds.Append();
    summaries::SetTextFields(cds, kClerkFields, row);
    cds.Post();
  }
  // Appending leaves the cursor at the end of the table, so it is put back to the first line.
  cds.First();
  // Set again at each fill, so the carrier bands start flat whatever an earlier run left in them.
  G->SetHeight(0);
  D->SetHeight(0);
  GF->SetHeight(0);
  return cds.RecordCount();
}

int TqrUgyiRont::PreviewRows(const summaries::SummaryRowMap& rows, const std::string& subTitle, bool allRatings,
                             bool oneSite, const std::string& siteId) {
  // Fill has already cleared and reloaded the table by the time the count is tested, so a run
  // without lines leaves an empty table behind, not the former one.
  if (Fill(rows, subTitle, allRatings, oneSite, siteId) == 0) {
    summaries::ShowNoData(kTitle);
    return 1;
  }
  TfrmQelPreview preview(nullptr);
  preview.Preview(QuickRep);
  return 0;
}
