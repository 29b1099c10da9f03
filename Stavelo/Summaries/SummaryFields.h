// A summary report's text fields as a table: each record field's name and size with the summary
// row's column it is filled from, so a report lists its columns once for both the definition and
// the copy of each row.
#pragma once

#include <cstdint>

#include "Report/RecordTable.h"
#include "SummaryRows.h"

namespace summaries {

struct TextField {
  const char* field;
  int32_t size;
  const char* column;
};

// The record table closed and emptied of its fields, then `fields` added as text fields in their
// order; the caller adds any further fields after them.
template <class Fields>
void RestartFields(report::RecordTable& cds, const Fields& fields) {
  cds.Close();
  cds.ClearFields();
  for (const TextField& f : fields) cds.AddField(f.field, report::FieldType::String, f.size);
}

// The current record's `fields` set from their columns of `row`.
template <class Fields>
void SetTextFields(report::RecordTable& cds, const Fields& fields, const SummaryRow& row) {
  for (const TextField& f : fields) cds.SetValue(f.field, row.Cell(f.column));
}

}  // namespace summaries
