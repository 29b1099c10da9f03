// How both printouts read a map: a field as caption and printable value, a print-table cell
// with its hash mark. One implementation behind both collectors.
#pragma once

#include <string>

#include "TanPrintData.h"

class QelMuszMap;

namespace printreading {

// The field's caption and value; the value gains " #" when the field is marked and has its tabs
// expanded to stops of 8 when it is of type 8. A field the map lacks gives an empty value.
CaptionValue FieldPair(QelMuszMap& map, const std::string& fieldName);
// The cell's text, " #" appended when it was found and its grid field is marked; whether found.
bool TableCell(QelMuszMap& map, const std::string& table, const std::string& group, int column, int row, bool flag,
               std::string& text);
// The vehicle head's fields but the kind caption, and the instrument's fields, as FieldPair reads
// them.
void GatherVehicleHead(QelMuszMap& map, PrintVehicleHead& head);
void GatherInstrument(QelMuszMap& map, PrintInstrumentData& instrument);
// The grid columns a page kind prefers, its value column first and its evaluation column second:
// 4 is the gas page, any other value the normal page.
std::string FirstGroup(int pageKind);
std::string SecondGroup(int pageKind);

}  // namespace printreading
