// Clearing one column of a measurement-type group's grid: every field behind the column's cells
// and its EID companion emptied in the model and, while a test is open, in the test's stored rows.
#include <string>
#include <utility>
#include <vector>

#include "QelMuszMap.h"
#include "QelUtils/QelExcept.h"

// With a test open the stores are one level of the model's transaction: a failed one rolls the
// level back and the model gets its values and marks back, so model and rows never part.
bool QelMuszMap::ClearGroup(std::string group, int32_t column) {
  const std::string id = GetMeresId();
  // The map as the caller had it, before the grid reads add what they miss.
  ModelMap before;
  if (!id.empty()) before = *this;
  const int rows = GetGroupRowCount(group);
  // Field name, and whether its mark is cleared (a companion's stays).
  std::vector<std::pair<std::string, bool>> targets;
  for (int row = 1; row <= rows; ++row) {
    std::vector<std::string> fields;
    if (!GetCellFields(group, column, row, fields)) continue;
    for (const std::string& field : fields) {
      targets.emplace_back(field, true);
      std::string companion;
      if (HasEidCompanion(field) && GetEidCompanion(field, companion)) targets.emplace_back(companion, false);
    }
  }
  if (id.empty()) {
    for (const auto& [field, marked] : targets) {
      std::string err;
      SetValue(field.c_str(), "", &err);
      if (marked) SetHashMark(field, false);
    }
    return true;
  }

  try {
    if (BeginTransaction("QelMuszMap::ClearGroup") != 0) return false;
  } catch (const QelExceptBase&) {
    return false;
  }
  bool stored = true;
  try {
    for (const auto& [field, marked] : targets) {
      // The mark goes first, so the row is written without it too.
      if (marked) SetHashMark(field, false);
      std::string err;
      if (StoreValue(id.c_str(), field, "", &err) != 0) {
        stored = false;
        break;
      }
    }
  } catch (...) {
    EndTransaction(false);
    static_cast<ModelMap&>(*this) = before;
    throw;
  }
  int end = 0;
  try {
    end = EndTransaction(stored);
  } catch (const QelExceptBase& e) {
    end = e.GetCode();
  }
  if (stored && end == 0) return true;
  static_cast<ModelMap&>(*this) = before;
  return false;
}
