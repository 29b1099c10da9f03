// The layout of a measurement-type group's grid as the model holds it (rows, columns, the fields
// behind a cell), the text each grid cell shows, and a subjective check's result index.
#include <cstring>
#include <set>
#include <vector>

#include "DbIds/FixedIds.h"
#include "GridLookup_p.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"

namespace {

// One stored row position of a group, as the type look-ups see it.
struct TypeSlot {
  // The text of LATHATO/ERTEK; a row counts as visible only when it is exactly "1".
  std::string shown;
  std::string mtipId;
};

// One row position with its cell in a single column. The cell, its type and the key are filled
// only by a typed walk. The key is that of the last member with a cell in the column, and values
// are read under it even for fields an earlier member added.
struct CellSlot {
  std::string shown;
  std::string cell;
  std::string cellType;
  std::string key;
  std::map<std::string, std::string> fields;  // field -> field type; merged over members
};

using TypeSlots = std::map<int, TypeSlot>;
using CellSlots = std::map<int, CellSlot>;

// The slots of the group with the cell (and its fields) in `column` of every member; a later member
// at the same row position overwrites what it has and adds its fields.
CellSlots WalkCellSlots(ModelMap& m, const std::string& group, int column, bool withTypes) {
  // Every member gets a slot, even one without a cell in this column, so that row numbers come out
  // the same whichever column is asked for.
  CellSlots slots;
  grid::ForEachMember(m, group, [&](const std::string& key, ModelKeys& keys, int position) {
    CellSlot& slot = slots[position];
    slot.shown = keys["LATHATO"]["ERTEK"];
    for (const auto& [cell, at] : keys["CELLA_OSZLOP_POZICIOK"]) {
      if (grid::ReadInt(at) != column) continue;
      if (withTypes) {
        slot.cell = cell;
        slot.cellType = keys["CELLAK"][cell];
        slot.key = key;
      }
      // CELLAMEZOK names for each field the cell that owns it; turning this round gives the fields
      // of one cell. An untyped walk leaves the field types empty.
      for (const auto& [field, owner] : keys["CELLAMEZOK"])
        if (owner == cell) slot.fields[field] = withTypes ? keys["CELLAMEZO_TIPUSOK"][field] : std::string();
    }
  });
  return slots;
}

// Typed and untyped walks are indexed apart, since an untyped answer lacks what GetData needs. The
// shared result is read-only, as later calls with the same group and column may get the same
// object.
std::shared_ptr<const CellSlots> IndexedCellSlots(ModelMap& m, const std::string& group, int column, bool withTypes) {
  return grid::Indexed<CellSlots>(m, withTypes ? grid::Walk::TypedCells : grid::Walk::Cells, group, column,
                                  [&] { return WalkCellSlots(m, group, column, withTypes); });
}

// Rows are the members' stored positions, each with its visibility and measurement type.
std::shared_ptr<const TypeSlots> IndexedTypeSlots(ModelMap& m, const std::string& group) {
  return grid::Indexed<TypeSlots>(m, grid::Walk::Types, group, 0, [&] {
    TypeSlots slots;
    grid::ForEachMember(m, group, [&](const std::string&, ModelKeys& keys, int position) {
      // Replaces the whole slot, so of two members at one position the later decides both
      // visibility and type.
      slots[position] = {keys["LATHATO"]["ERTEK"], keys["MTIP_ID"]["ERTEK"]};
    });
    return slots;
  });
}

// Cuts an interval bound to a number as a numeric mask shows it.
void NormaliseBound(std::string& bound, const std::string& mask) {
  // Only the cut depends on this test; the change of dots to commas below applies under any mask.
  // Keep it the same as NumericMask.
  if (!mask.empty() && mask[0] != 'c' && mask[0] != '#') {
    // strchr also finds the closing zero of its list, so a zero character in the bound has to be
    // ruled out first. "12,5 mm" is cut to "12,5".
    size_t n = 0;
    while (n < bound.size() && bound[n] != '\0' && std::strchr("0123456789,.+-", bound[n]) != nullptr) ++n;
    bound.erase(n);
  }
  for (char& c : bound)
    if (c == '.') c = ',';
  // A mask with decimals turns "12" into "12,0"; an empty bound stays empty so that it still reads
  // as missing.
  if (mask.find(',') != std::string::npos && !bound.empty() && bound.find(',') == std::string::npos) bound += ",0";
}

// Numeric means a filled mask that starts with neither 'c' nor '#'. An empty mask is not numeric,
// which keeps the leading-zero step of GetData away from cells whose mask was never read.
bool NumericMask(const std::string& mask) { return !mask.empty() && mask[0] != 'c' && mask[0] != '#'; }

// Labels of the list cell's lines, picked by (data type - 9) % 4.
const char* const kListLines[] = {"0:", "n-2:", "n-1:", "n:"};

}  // namespace

// Counts the group's visible members, passing over the keys that IsCategory accepts. The count is
// kept in the index, so a change of membership or visibility has to mark the model as changed.
int QelTanusBase::GetGroupRowCount(QelMuszMap& map, std::string group) {
  ModelMap& m = map;
  return *grid::Indexed<int>(m, grid::Walk::RowCount, group, 0, [&] {
    int count = 0;
    for (auto& [key, keys] : m.Categories()) {
      if (IsCategory(key)) continue;
      if (keys["MERES_TIPUS_CSOPORT"]["AZONOSITO"] != group) continue;
      if (keys["LATHATO"]["ERTEK"] == "1") ++count;
    }
    return count;
  });
}

// Rows count from 1 among the visible ones. A row that isn't found gives an empty text.
std::string QelTanusBase::GetRowMeasureType(QelMuszMap& map, std::string group, int row) {
  const auto slots = IndexedTypeSlots(map, group);
  const TypeSlot* slot = grid::FindShownRow(map, grid::Walk::ShownTypes, group, 0, slots, row);
  return slot ? slot->mtipId : std::string();
}

// Gives one entry per counted row, an empty one where the row has no type, so entry 0 belongs to
// row 1.
bool QelTanusBase::GetGroupMeasureTypes(QelMuszMap& map, std::string group, std::vector<std::string>& types) {
  const int rows = GetGroupRowCount(map, group);
  types.clear();
  for (int row = 1; row <= rows; ++row) types.push_back(GetRowMeasureType(map, group, row));
  return true;
}

// The highest column position in use, not the number of columns: cells at 1 and 4 give 4. A group
// without cells gives 0.
int QelTanusBase::GetGroupColCount(QelMuszMap& map, std::string group) {
  ModelMap& m = map;
  return *grid::Indexed<int>(m, grid::Walk::ColCount, group, 0, [&] {
    int count = 0;
    for (auto& [key, keys] : m.Categories()) {
      if (IsCategory(key)) continue;
      if (keys["MERES_TIPUS_CSOPORT"]["AZONOSITO"] != group) continue;
      for (const auto& [cell, at] : keys["CELLA_OSZLOP_POZICIOK"]) count = std::max(count, grid::ReadInt(at));
    }
    return count;
  });
}

std::string QelTanusBase::GetGroupColumnAt(QelMuszMap& map, std::string group, int position) {
  // CreateValue and CreateKey may add empty entries while reading; the quiet scope keeps those
  // from counting as a change of the layout.
  ModelMap::QuietScope quiet(map);
  // Position 0 has its own entry and isn't part of the stored column order.
  if (position == 0) return map.CreateValue("OSZLOPOK", "MERES_TIPUS_CSOPORT", group);
  // Each position's first column in key order.
  const auto columns = grid::Indexed<std::map<int, std::string>>(map, grid::Walk::ColumnAt, group, 0, [&] {
    std::map<int, std::string> first;
    // emplace keeps what is already there, so of two columns at one position the first in key
    // order stays.
    for (const auto& [column, at] : map.CreateKey("CSOPORT_OSZLOP_SORREND", group))
      first.emplace(grid::ReadInt(at), column);
    return first;
  });
  const auto found = columns->find(position);
  return found == columns->end() ? std::string() : found->second;
}

// Like GetGroupColumnAt, but where several columns share the position the preferred one wins, and
// without it the first in key order. It walks the stored order itself, because the index holds
// just one column for each position.
std::string QelTanusBase::GetGroupColumnKey(QelMuszMap& map, std::string group, int position, std::string preferred) {
  ModelMap::QuietScope quiet(map);
  if (position == 0) return map.CreateValue("OSZLOPOK", "MERES_TIPUS_CSOPORT", group);
  std::string first;
  for (const auto& [column, at] : map.CreateKey("CSOPORT_OSZLOP_SORREND", group)) {
    if (grid::ReadInt(at) != position) continue;
    if (column == preferred) return column;
    if (first.empty()) first = column;
  }
  return first;
}

// The fields come in the order of their names. False means that the row isn't found or its cell
// has no fields.
bool QelTanusBase::GetCellFields(QelMuszMap& map, std::string group, int column, int row,
                                 std::vector<std::string>& fields) {
  fields.clear();
  const auto slots = IndexedCellSlots(map, group, column, false);
  if (const CellSlot* slot = grid::FindShownRow(map, grid::Walk::ShownCells, group, column, slots, row))
    for (const auto& [field, type] : slot->fields) fields.push_back(field);
  return !fields.empty();
}

// Hands out a copy, so the caller may change its list without touching the kept answer.
bool QelTanusBase::FindCell(QelMuszMap& map, std::string group, std::string mtipId, std::string columnId,
                            std::vector<std::string>& fields) {
  fields = *FoundCellFields(map, group, mtipId, columnId);
  return !fields.empty();
}

std::shared_ptr<const std::vector<std::string>> QelTanusBase::FoundCellFields(QelMuszMap& map, const std::string& group,
                                                                              const std::string& mtipId,
                                                                              const std::string& columnId) {
  // The answer is made of the index's answers only, so it is kept with them. The key's parts are
  // told apart by their lengths.
  auto walk = [&] {
    std::vector<std::string> walked;
    // A cell that isn't found is kept as an empty list, so asking for it again needs no new walk.
    if (!WalkToCell(map, group, mtipId, columnId, walked)) walked.clear();
    return std::make_shared<const std::vector<std::string>>(std::move(walked));
  };
  // With the index off nothing is kept and each call walks anew.
  if (!grid::IndexEnabled()) return walk();
  // Group "12" with type "3" starts "2:121:3", group "1" with type "23" starts "1:12:23"; joined
  // without lengths both would be "123". The column comes last and needs no length.
  std::string key = std::to_string(group.size()) + ':' + group + std::to_string(mtipId.size()) + ':' + mtipId;
  key += columnId;
  {
    const auto& known = map.Derived<grid::Index>().foundCells;
    if (const auto found = known.find(key); found != known.end()) return found->second;
  }
  std::shared_ptr<const std::vector<std::string>> made;
  {
    // The walks only read, creating empty entries that no other answer depends on.
    ModelMap::QuietScope quiet(map);
    made = walk();
  }
  // The index is fetched anew, since the walk has added to it in the meantime. The key is moved
  // only here, after its last use.
  map.Derived<grid::Index>().foundCells.emplace(std::move(key), made);
  return made;
}

bool QelTanusBase::WalkToCell(QelMuszMap& map, const std::string& group, const std::string& mtipId,
                              const std::string& columnId, std::vector<std::string>& fields) {
  const int columns = GetGroupColCount(map, group);
  fields.clear();
  int column = 0;
  // Stops at the first position that holds the column; 0 stays as "not found".
  for (int i = 1; i <= columns && column == 0; ++i)
    if (GetGroupColumnAt(map, group, i) == columnId) column = i;
  // Rows are numbered by their stored positions, so a type behind a gap is found as well.
  const auto slots = IndexedTypeSlots(map, group);
  // Hidden rows are taken off the stored position, gaps are not. With 1 shown, 2 hidden and 4
  // shown, the type at 4 is row 4 - 1 = 3. This relies on the slots being walked in rising order.
  long long row = 0, hidden = 0;
  for (const auto& [position, slot] : *slots) {
    if (slot.shown != "1") {
      ++hidden;
      continue;
    }
    // Where a type stands in several rows the first visible one is taken; a result below 1 is no
    // row number.
    if (slot.mtipId == mtipId && position - hidden >= 1) {
      row = position - hidden;
      break;
    }
  }
  if (column == 0 || row == 0) return false;
  return GetCellFields(map, group, column, static_cast<int>(row), fields);
}

// Composes the text from all fields of the cell. The result is built anew after each field from
// what has been gathered so far, so only the state after the last field is returned. A row that
// isn't found gives an empty text.
std::string QelTanusBase::GetData(QelMuszMap& map, std::string group, int column, int row) {
  logger.LogText("--- QelTanusBase::GetData --------------------------------------");
  const std::string params =
      "Paraméterek: MTCS_ID=" + group + " Col=" + std::to_string(column) + " Row=" + std::to_string(row);
  logger.LogParam(2, "", "", 16, 0, params.c_str());

  std::string result, mask;
  bool maskRead = false;
  // Reads only: the values' entries it creates hold no part of the grid's layout.
  ModelMap::QuietScope quiet(map);
  try {
    const auto slots = IndexedCellSlots(map, group, column, true);
    if (const CellSlot* slot = grid::FindShownRow(map, grid::Walk::ShownTypedCells, group, column, slots, row)) {
      // Declared outside the loop because the fields arrive one by one in name order: an interval
      // reads "3,5-" after its lower bound and "3,5-4,5" once the upper one has come.
      std::string low, high, other;
      std::map<int, std::string> lines;
      for (const auto& [field, fieldType] : slot->fields) {
        const std::string value = grid::CellValue(map, slot->key, field);
        // The two bound types are tested before the cell's type, so bounds never land among the
        // lines of a list cell.
        if (fieldType == ids::noxkmuszer::MUSZ_CELLA_MEZOK::kMinField) {
          low = value;
        } else if (fieldType == ids::noxkmuszer::MUSZ_CELLA_MEZOK::kMaxField) {
          high = value;
        } else if (slot->cellType == ids::noxkmuszer::MUSZERTAN_CELLAK::kListCell) {
          if (!value.empty()) {
            // A new type entry changes what the field-type look-ups find.
            if (map.FindValue("ELLENORIZENDO", "MEZOTIPUSOK", field) == nullptr) map.MarkChanged();
            // Keyed by the field's data type, which puts the lines in numeric order; a second
            // value of the same type replaces the first.
            lines[grid::ReadInt(map.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", field))] = value;
          }
        } else {
          other = value;
        }

        namespace cells = ids::noxkmuszer::MUSZERTAN_CELLAK;
        const std::string& type = slot->cellType;
        if (type == cells::kMinCell) {
          result = low;
        } else if (type == cells::kMaxCell) {
          result = high;
        } else if (type == cells::kValueCell || type == cells::kPlainValueCell) {
          result = other;
        } else if (type == cells::kUnevaluatedCell) {
          result.clear();
        } else if (type == cells::kFieldCell) {
          // Read by the field's name, not under the member's key; with several fields the last one
          // read decides.
          QelTanusBase::GetData(map, field, &result);
        } else if (type == cells::kListCell) {
          result.clear();
          for (const auto& [dataType, text] : lines) {
            // Types 9 to 12 and 13 to 16 are two blocks of four lines. Type 14 gives (14 - 9) % 4
            // = 1 and so "n-2:"; the fourth line of a block ends in a blank instead of a line
            // break.
            if (dataType < 9 || dataType > 16) continue;
            const int line = (dataType - 9) % 4;
            result += std::string(kListLines[line]) + text + (line == 3 ? " " : " \r\n");
          }
        } else if (type == cells::kIntervalCell) {
          // Read once per call and for interval cells only; for every other cell type the mask
          // stays empty.
          if (!maskRead) {
            mask = map.GetCellEditMask(group, column, row);
            maskRead = true;
          }
          // The bounds are changed in place on every pass; that does no harm, as a second run
          // leaves a finished bound as it is.
          NormaliseBound(low, mask);
          NormaliseBound(high, mask);
          result = low + "-" + high;
        }
      }
    }
  } catch (...) {
    // A failure keeps the text composed so far.
  }

  // An interval with both bounds missing is shown as empty.
  if (result == "-") result.clear();
  // A missing lower bound is shown as zero, with a decimal when the text has a comma: "-4,5"
  // becomes "0,0-4,5" and "-45" becomes "0-45". The mask test keeps negative values of other cell
  // types unchanged.
  if (!result.empty() && result[0] == '-' && NumericMask(mask)) {
    // The trimming works on a writable, zero-ended buffer, hence the copy.
    std::vector<char> buffer(result.begin(), result.end());
    buffer.push_back('\0');
    result = TrimLeft(TrimRight(buffer.data()));
    result = (result.find(',') != std::string::npos ? "0,0" : "0") + result;
  }
  logger.LogText("Visszatérés:");
  logger.LogText(result.c_str());
  logger.LogText("--- QelTanusBase::GetData Sikeres ------------------------------");
  return result;
}

// Creates SZUBJEKTIV/ERTEKEK (and SZOTARELEM_INDEXEK) on the way, never the check's own entry.
bool QelTanusBase::GetSubjResultIndex(QelMuszMap& map, std::string svtId, std::string* index) {
  // Two look-ups in a row: the check's id gives its stored code, and the code gives the index.
  // When either is missing the result is false and the index stays empty.
  index->clear();
  ModelSubkeys& values = map.CreateKey("SZUBJEKTIV", "ERTEKEK");
  const std::string* code = FindSubkey(values, svtId);
  if (code == nullptr) return false;
  // Copied before the next CreateKey, which may add to the map this pointer leads into.
  const std::string item = *code;
  const std::string* found = FindSubkey(map.CreateKey("SZUBJEKTIV", "SZOTARELEM_INDEXEK"), item);
  if (found == nullptr) return false;
  *index = *found;
  return true;
}
