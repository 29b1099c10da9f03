#include "PrintReading.h"

#include "QelMuszMap.h"

namespace printreading {

CaptionValue FieldPair(QelMuszMap& map, const std::string& fieldName) {
  CaptionValue pair;
  if (map.GetValue(fieldName, &pair.second)) {
    if (map.IsHashMarked(fieldName)) pair.second += " #";
    int type = 0;
    if (map.GetFieldType(fieldName, &type) && type == 8) pair.second = QelMuszMap::ExpandTabs(pair.second, 8);
  } else {
    pair.second.clear();
  }
  map.GetFieldCaption(fieldName, pair.first);
  return pair;
}

bool TableCell(QelMuszMap& map, const std::string& table, const std::string& group, int column, int row, bool flag,
               std::string& text) {
  const bool found = map.GetPrintCellValue(table, group, column, row, flag, text);
  if (found && map.IsPrintCellHashMarked(table, group, column, row)) text += " #";
  return found;
}

std::string FirstGroup(int pageKind) {
  return pageKind == 4 ? "00000000000000000000004" : "00000000000000000000003";
}

std::string SecondGroup(int pageKind) {
  return pageKind == 4 ? "00000000000000000000008" : "00000000000000000000005";
}

}  // namespace printreading
