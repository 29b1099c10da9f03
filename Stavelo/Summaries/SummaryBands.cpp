// The summary reports' records in index order and their two group layouts.
#include "SummaryBands.h"

#include "Report/Band.h"
#include "Report/RecordTable.h"

namespace summaries {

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
  if (*heights[0] != 0) return;
  for (int i = 0; i < 4; ++i) *heights[i] = bands[i]->Height();
}

void GroupLayouts::Show(bool second) const {
  for (int i = 0; i < 4; ++i) bands[i]->SetHeight((i >= 2) == second ? *heights[i] : 0);
}

}  // namespace summaries
