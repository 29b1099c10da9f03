// The summary reports' records in index order and their two group layouts.
#include "SummaryBands.h"

#include "PrintPreview/Frm_qelpreview.h"
#include "Report/Band.h"
#include "Report/RecordTable.h"

namespace summaries {

// Writes a summary's rows into a record table in index order and prints them as groups that use
// one of two band layouts. EndFill hides the plain detail band, groups by GROUP and has Keep store
// the design heights. Show restores a layout from those stored heights, so Keep must come first.
void AppendInOrder(report::RecordTable& cds, const SummaryRowMap& rows, const SummaryOrder& order,
                   const std::function<void(const SummaryRow& row)>& fill) {
  const SummaryRow none;
  for (const auto& [key, rowKey] : order) {
    const auto found = rows.find(rowKey);
    cds.Append();
    fill(found != rows.end() ? found->second : none);
    cds.Post();
  }
  cds.First();
}

void GroupLayouts::Keep() const {
  // heights[0] doubles as the kept mark: on a later fill Show may have set bands to 0, and reading
  // them again would lose the design heights.
  if (*heights[0] != 0) return;
  for (int i = 0; i < 4; ++i) *heights[i] = bands[i]->Height();
}

void GroupLayouts::Show(bool second) const {
  // With second true, i = 2 gives true == true and gets its height, while i = 0 gets 0.
  for (int i = 0; i < 4; ++i) bands[i]->SetHeight((i >= 2) == second ? *heights[i] : 0);
}

TwoLayoutReport::TwoLayoutReport(QObject* owner, const Form& form)
    : QObject(owner), report_(std::make_unique<report::Report>(form.name)) {
  setObjectName(form.name);
  report::Report& rep = *report_;
  BuildReportFrame(*this, rep, form.title, form.footerHeight, form.logNumber);
  const SectionBands first = AddSection(rep, G1, D, form.first, &cds, form.sectionField);
  const SectionBands second = AddSection(rep, first.heading, first.row, form.second, &cds, form.sectionField);
  GCS1 = first.heading;
  DCS1 = first.row;
  GCS2 = second.heading;
  DCS2 = second.row;
  GCS1->SetLinkBand(DCS1);
  GCS2->SetLinkBand(DCS2);
}

TwoLayoutReport::~TwoLayoutReport() = default;

void TwoLayoutReport::EndFill(const GroupLayouts& layouts) {
  D->SetHeight(0);
  G1->SetExpressionField(&cds, "GROUP");
  layouts.Keep();
}

void TwoLayoutReport::Preview() {
  TfrmQelPreview preview(nullptr);
  preview.Preview(QuickRep);
}

}  // namespace summaries
