// What the summary reports printed in an order index's order share: the records appended in that
// order, and the two layouts of a group of which each group shows one.
#pragma once

#include <functional>

#include "SummaryRows.h"

namespace report {
class Band;
class RecordTable;
}  // namespace report

namespace summaries {

// One record a key of `order`, `fill` setting its fields from the key's row (a key without its
// row: an empty row); the first record is current afterwards.
void AppendInOrder(report::RecordTable& cds, const SummaryRowMap& rows, const SummaryOrder& order,
                   const std::function<void(const SummaryRow& row)>& fill);

// The first layout's heading and rows and the second's, with where their design heights are kept.
struct GroupLayouts {
  report::Band* bands[4];
  double* heights[4];

  // The design heights, kept at the first fill before any group has hidden a band.
  void Keep() const;
  // The second layout shown and the first hidden, or the other way round.
  void Show(bool second) const;
};

}  // namespace summaries
