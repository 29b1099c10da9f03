// The measurement map's grid: captions, hidden columns and types, edit masks and editability,
// writing a typed cell into its fields, change marks of a cell, and finding where a field is shown.
// The walks over a group's members are answered from the grid's index while the map is unchanged.
#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DbIds/FixedIds.h"
#include "GridLookup_p.h"
#include "QelMuszMap.h"

namespace {

struct CaptionSlot {
  std::string shown;
  std::string caption;
};

struct MaskSlot {
  std::string shown;
  std::string factory, fu, value;
};

struct TypeRow {
  std::string shown;
  std::string mtipId;
};

struct EditSlot {
  std::string shown;
  std::string editable;
  std::string cellShown;
};

// One member's cell in a column with the fields behind it; a member that claims a row position
// takes it whole, so fields are only ever written under the type that holds them.
struct WriteSlot {
  std::string shown;
  std::string cell;
  std::string cellType;
  std::string key;
  std::map<std::string, std::string> fields;  // field -> field type
};

using WriteSlots = std::map<int, WriteSlot>;

WriteSlots WalkWriteSlots(ModelMap& m, const std::string& group, int column) {
  WriteSlots slots;
  grid::ForEachMember(m, group, [&](const std::string& key, ModelKeys& keys, int position) {
    WriteSlot slot;
    ModelSubkeys& columns = keys["CELLA_OSZLOP_POZICIOK"];
    slot.shown = keys["LATHATO"]["ERTEK"];
    for (const auto& [cell, at] : columns) {
      if (grid::ReadInt(at) != column) continue;
      slot.cell = cell;
      slot.cellType = keys["CELLAK"][cell];
      slot.key = key;
      for (const auto& [field, owner] : keys["CELLAMEZOK"])
        if (owner == cell) slot.fields[field] = keys["CELLAMEZO_TIPUSOK"][field];
    }
    slots[position] = std::move(slot);
  });
  return slots;
}

std::shared_ptr<const WriteSlots> IndexedWriteSlots(ModelMap& m, const std::string& group, int column) {
  return grid::Indexed<WriteSlots>(m, grid::Walk::Writes, group, column,
                                   [&] { return WalkWriteSlots(m, group, column); });
}

// Spaces off both ends of the text up to its first NUL, as the bounds were always read.
std::string TrimBlanksBeforeNul(const std::string& text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  return QelTanusBase::TrimRight(QelTanusBase::TrimLeft(buffer.data()));
}

}  // namespace

int QelMuszMap::GetGroupRowCount(std::string group) { return QelTanusBase::GetGroupRowCount(*this, group); }

int QelMuszMap::GetGroupColCount(std::string group) { return QelTanusBase::GetGroupColCount(*this, group); }

std::string QelMuszMap::GetGroupColumnAt(std::string group, int position) {
  return QelTanusBase::GetGroupColumnAt(*this, group, position);
}

std::string QelMuszMap::GetCellData(std::string group, int column, int row) {
  return QelTanusBase::GetData(*this, group, column, row);
}

bool QelMuszMap::GetCellFields(std::string group, int column, int row, std::vector<std::string>& fields) {
  return QelTanusBase::GetCellFields(*this, group, column, row, fields);
}

bool QelMuszMap::FindCell(std::string group, std::string mtipId, std::string columnId,
                          std::vector<std::string>& fields) {
  return QelTanusBase::FindCell(*this, group, mtipId, columnId, fields);
}

std::string QelMuszMap::GetColumnCaption(std::string group, int position) {
  QuietScope quiet(*this);
  if (position == 0) return CreateValue("OSZLOPOK", "MERES_TIPUS_CSOPORT", group);
  const std::string column = QelTanusBase::GetGroupColumnAt(*this, group, position);
  if (column.empty()) return std::string();
  return CreateValue("CSOPORT_OSZLOP", group, column);
}

// Reads only; of the entries it may create, only a new column position is part of the layout.
bool QelMuszMap::IsColumnHidden(std::string group, std::string columnId) {
  QuietScope quiet(*this);
  if (FindValue("CSOPORT_OSZLOP_SORREND", group, columnId) == nullptr) MarkChanged();
  const std::string at = CreateValue("CSOPORT_OSZLOP_SORREND", group, columnId);
  for (auto& [key, keys] : Categories()) {
    if (IsCategory(key)) continue;
    if (keys["MERES_TIPUS_CSOPORT"]["AZONOSITO"] != group) continue;
    for (const auto& [cell, position] : keys["CELLA_OSZLOP_POZICIOK"]) {
      if (position != at) continue;
      const std::string* shown = FindSubkey(keys["CELLA_OSZLOP_LATHATO"], cell);
      if (shown == nullptr) continue;
      return *shown == "0";
    }
  }
  return true;
}

// Reads only; of the entries it may create, a cell's new column position and a group's new
// column order are part of the layout.
namespace {

const std::string kCells = "CELLAMEZOK", kColumnPositions = "CELLA_OSZLOP_POZICIOK", kGroupKey = "MERES_TIPUS_CSOPORT",
                  kGroupId = "AZONOSITO", kColumnOrder = "CSOPORT_OSZLOP_SORREND";

const std::string* FindEntry(const ModelKeys& keys, const std::string& key, const std::string& subkey) {
  const auto k = keys.find(key);
  if (k == keys.end()) return nullptr;
  const auto s = k->second.find(subkey);
  return s == k->second.end() ? nullptr : &s->second;
}

// Answers of the field look-ups from the index of the types holding a field, where the walk
// would create nothing on its way: 1 found, 0 not found, -1 the walk must go.
int IndexedFieldGroup(QelMuszMap& map, const std::string& field, std::string& group) {
  const grid::CellHolderTypes* holders = grid::CellFieldHolderTypes(map, map);
  if (holders == nullptr) return -1;
  auto& known = map.Derived<grid::Index>().fieldGroups;
  if (const auto k = known.find(field); k != known.end()) {
    group = k->second;
    return 1;
  }
  const auto found = holders->byField.find(field);
  if (found == holders->byField.end()) return holders->firstWithoutCells == SIZE_MAX ? 0 : -1;
  const auto& [place, keys] = found->second.front();
  const std::string* id = place < holders->firstWithoutCells ? FindEntry(*keys, kGroupKey, kGroupId) : nullptr;
  if (id == nullptr) return -1;
  group = *id;
  known.emplace(field, group);
  return 1;
}

int IndexedFieldColumn(QelMuszMap& map, const std::string& field, std::string& columnId) {
  const grid::CellHolderTypes* holders = grid::CellFieldHolderTypes(map, map);
  if (holders == nullptr) return -1;
  auto& known = map.Derived<grid::Index>().fieldColumns;
  if (const auto k = known.find(field); k != known.end()) {
    columnId = k->second;
    return 1;
  }
  const auto found = holders->byField.find(field);
  if (found != holders->byField.end())
    for (const auto& [place, keys] : found->second) {
      if (place >= holders->firstWithoutCells) return -1;
      const std::string* cell = FindEntry(*keys, kCells, field);
      const std::string* at = cell ? FindEntry(*keys, kColumnPositions, *cell) : nullptr;
      const std::string* group = at ? FindEntry(*keys, kGroupKey, kGroupId) : nullptr;
      const ModelSubkeys* order = group ? std::as_const(map).FindKey(kColumnOrder, *group) : nullptr;
      if (order == nullptr) return -1;
      for (const auto& [column, position] : *order)
        if (position == *at) {
          columnId = column;
          known.emplace(field, column);
          return 1;
        }
    }
  return holders->firstWithoutCells == SIZE_MAX ? 0 : -1;
}

}  // namespace

bool QelMuszMap::FindFieldColumn(std::string field, std::string& columnId) {
  QuietScope quiet(*this);
  if (const int indexed = IndexedFieldColumn(*this, field, columnId); indexed >= 0) return indexed == 1;
  // What the walk creates is new to the index.
  grid::ForgetCellFieldHolderTypes(*this);
  for (auto& [key, keys] : Categories()) {
    if (IsCategory(key)) continue;
    const std::string* cell = FindSubkey(keys["CELLAMEZOK"], field);
    if (cell == nullptr) continue;
    ModelSubkeys& positions = keys["CELLA_OSZLOP_POZICIOK"];
    if (FindSubkey(positions, *cell) == nullptr) MarkChanged();
    const std::string at = positions[*cell];
    if (FindKey("CSOPORT_OSZLOP_SORREND", keys["MERES_TIPUS_CSOPORT"]["AZONOSITO"]) == nullptr) MarkChanged();
    const std::string group = keys["MERES_TIPUS_CSOPORT"]["AZONOSITO"];
    for (const auto& [column, position] : CreateKey("CSOPORT_OSZLOP_SORREND", group))
      if (position == at) {
        columnId = column;
        return true;
      }
  }
  return false;
}

std::string QelMuszMap::GetRowCaption(std::string group, int row) {
  QuietScope quiet(*this);
  if (row == 0) return CreateValue("OSZLOPOK", "MERES_TIPUS_CSOPORT", group);
  const auto slots = grid::Indexed<std::map<int, CaptionSlot>>(*this, grid::Walk::Captions, group, 0, [&] {
    std::map<int, CaptionSlot> walked;
    grid::ForEachMember(*this, group, [&](const std::string&, ModelKeys& keys, int position) {
      walked[position] = {keys["LATHATO"]["ERTEK"], keys["CAPTION"]["ERTEK"]};
    });
    return walked;
  });
  const CaptionSlot* slot = grid::FindRow(*slots, row);
  return slot ? slot->caption : std::string();
}

// Reads only: the empty entries it leaves hold no part of the grid's layout.
bool QelMuszMap::IsMeasureTypeHidden(std::string mtipId) {
  QuietScope quiet(*this);
  // The walk stops at the id's first shown type; where it creates nothing before, the index answers.
  if (const grid::ShownTypeIds* types = grid::ShownMeasureTypeIds(*this, *this); types != nullptr && !mtipId.empty()) {
    const auto found = types->byId.find(mtipId);
    const grid::ShownTypeIds::Places at = found == types->byId.end() ? grid::ShownTypeIds::Places{} : found->second;
    if (types->firstWithoutId > at.firstShown && at.firstWithoutShown > at.firstShown) return false;
    if (at.firstShown == SIZE_MAX && types->firstWithoutId == SIZE_MAX && at.firstWithoutShown == SIZE_MAX) return true;
    // The walk creates what the index lacks.
    grid::ForgetShownMeasureTypeIds(*this);
  }
  return *grid::Indexed<bool>(*this, grid::Walk::TypeHidden, mtipId, 0, [&] {
    for (auto& [key, keys] : Categories()) {
      if (IsCategory(key)) continue;
      if (keys["MTIP_ID"]["ERTEK"] == mtipId && keys["LATHATO"]["ERTEK"] == "1") return false;
    }
    return true;
  });
}

std::string QelMuszMap::GetCellEditMask(std::string group, int column, int row) {
  QuietScope quiet(*this);
  const auto slots = grid::Indexed<std::map<int, MaskSlot>>(*this, grid::Walk::Masks, group, 0, [&] {
    std::map<int, MaskSlot> walked;
    grid::ForEachMember(*this, group, [&](const std::string&, ModelKeys& keys, int position) {
      walked[position] = {keys["LATHATO"]["ERTEK"], keys["GYARI_MASZK"]["ERTEK"], keys["FU_MASZK"]["ERTEK"],
                          keys["ERTEK_MASZK"]["ERTEK"]};
    });
    return walked;
  });
  const MaskSlot* slot = grid::FindRow(*slots, row);
  if (slot == nullptr) return std::string();
  namespace gridColumns = ids::noxkmuszer::MUSZERTAN_OSZLOPOK;
  const std::string columnId = QelTanusBase::GetGroupColumnAt(*this, group, column);
  if (columnId == gridColumns::kFactoryLimit) return slot->factory;
  if (columnId == gridColumns::kRegulationLimit) return slot->fu;
  if (columnId == gridColumns::kNormalValue || columnId == gridColumns::kGasValue) return slot->value;
  return std::string();
}

bool QelMuszMap::IsCellEditable(std::string group, int column, int row) {
  if (column == 0 || row == 0) return false;
  // Reads only (the class rule reads two data fields).
  QuietScope quiet(*this);
  const auto slots = grid::Indexed<std::map<int, EditSlot>>(*this, grid::Walk::Edits, group, column, [&] {
    std::map<int, EditSlot> walked;
    grid::ForEachMember(*this, group, [&](const std::string&, ModelKeys& keys, int position) {
      // A later member at the same position keeps the earlier one's cell texts unless it has a cell.
      EditSlot& slot = walked[position];
      slot.shown = keys["LATHATO"]["ERTEK"];
      for (const auto& [cell, at] : keys["CELLA_OSZLOP_POZICIOK"]) {
        if (grid::ReadInt(at) != column) continue;
        slot.editable = keys["CELLAK_SZERKESZTHETOSEGE"][cell];
        slot.cellShown = keys["CELLA_OSZLOP_LATHATO"][cell];
      }
    });
    return walked;
  });
  const EditSlot* slot = grid::FindRow(*slots, row);
  if (slot == nullptr) return false;
  if (slot->cellShown != "1" || slot->editable != "1") return false;
  return IsClassDependentEditable(group, column, row);
}

bool QelMuszMap::IsClassDependentEditable(std::string group, int, int row) {
  namespace groups = ids::noxkmuszer::MERES_TIPUS_CSOPORT;
  namespace measures = ids::noxknaplo::MERES_TIPUS;
  if (group != groups::kSheetReplacement && group != groups::kPlaqueReplacement &&
      group != groups::kFirstRegistration && group != groups::kFirstRegistrationParameters)
    return true;
  const std::string mtipId = QelTanusBase::GetRowMeasureType(*this, group, row);
  std::string envClass, usage;
  GetValue("KORNYEZETVEDELMI_OSZTALY_ID", &envClass);
  GetValue("UZEMBESOROLAS_ID", &usage);
  const bool cleanClass = ids::IsOneOf(envClass, ids::noxknaplo::OSZTALY::kObdClasses);
  if (mtipId == measures::kLambda) return envClass != ids::noxknaplo::OSZTALY::kClass01;
  if (mtipId == measures::kIdleCo) return !cleanClass;
  if (mtipId == measures::kIdleHc) return !cleanClass && usage != ids::noxknaplo::BESOROLAS::kClassification01;
  return true;
}

bool QelMuszMap::SetData(std::string group, int column, int row, std::string text) {
  logger.LogText("--- QelMuszMap::SetData ----------------------------------------");
  const std::string params =
      "Paraméterek: MTCS_ID=" + group + " Col=" + std::to_string(column) + " Row=" + std::to_string(row);
  logger.LogParam(4, "", text.c_str(), 8, 0, params.c_str());

  bool written = false;
  // Writes only the values behind the cell, which hold no part of the grid's layout.
  QuietScope quiet(*this);
  const auto slots = IndexedWriteSlots(*this, group, column);
  if (const WriteSlot* slot = grid::FindRow(*slots, row)) {
    std::string low, high, plain;
    namespace cells = ids::noxkmuszer::MUSZERTAN_CELLAK;
    const std::string& type = slot->cellType;
    if (type == cells::kIntervalCell) {
      // A leading "-" is the sign of the lower bound; the bounds part at the next dash.
      size_t dash = text.find('-');
      if (dash == 0 && text.size() > 1) dash = text.find('-', 1);
      if (dash == std::string::npos) {
        low = high = text;
      } else {
        low = text.substr(0, dash);
        high = text.substr(dash + 1);
      }
    } else if (type == cells::kMinCell) {
      low = text;
    } else if (type == cells::kMaxCell) {
      high = text;
    } else if (type == cells::kValueCell || type == cells::kPlainValueCell) {
      plain = text;
    } else if (type == cells::kListCell) {
      plain = "Fejlesztendő";
    }
    low = TrimBlanksBeforeNul(low);
    high = TrimBlanksBeforeNul(high);
    for (const auto& [field, fieldType] : slot->fields) {
      ForgetFieldRead(field);
      grid::CellValue(*this, slot->key, field) = fieldType == ids::noxkmuszer::MUSZ_CELLA_MEZOK::kMinField   ? low
                                                 : fieldType == ids::noxkmuszer::MUSZ_CELLA_MEZOK::kMaxField ? high
                                                                                                             : plain;
      written = true;
    }
  }
  logger.LogText(written ? "--- QelMuszMap::SetData Sikeres --------------------------------"
                         : "--- QelMuszMap::SetData Sikertelen -----------------------------");
  return written;
}

void QelMuszMap::SetCellHashMark(std::string group, int column, int row, bool mark) {
  QuietScope quiet(*this);
  const auto slots = IndexedWriteSlots(*this, group, column);
  if (const WriteSlot* slot = grid::FindRow(*slots, row))
    for (const auto& [field, fieldType] : slot->fields) SetHashMark(field, mark);
}

// Reads only: the reserved CELLAK category is no part of what the grid's index holds.
bool QelMuszMap::HasCell(std::string group, std::string mtipId, std::string columnId) {
  QuietScope quiet(*this);
  const std::string wanted = group + "_" + mtipId + "_" + columnId;
  for (const auto& [cell, text] : CreateKey("CELLAK", "CSOPORTOK_MERESTIPUSOK_OSZLOPOK"))
    if (text == wanted) return true;
  return false;
}

// Reads only, creating nothing: an empty CELLAMEZOK key left under an entry it passed would reach
// the model's stored text.
bool QelMuszMap::FindFieldGroup(std::string field, std::string& group) {
  group.clear();
  if (const int indexed = IndexedFieldGroup(*this, field, group); indexed >= 0) return indexed == 1;
  for (const auto& [key, keys] : std::as_const(*this).Categories()) {
    if (IsCategory(key)) continue;
    if (FindEntry(keys, kCells, field) == nullptr) continue;
    if (const std::string* id = FindEntry(keys, kGroupKey, kGroupId)) group = *id;
    return true;
  }
  return false;
}

bool QelMuszMap::FindFieldRow(std::string field, int& row) {
  row = 0;
  // Only reads (creating empty entries no answer depends on), so the grid's index stands.
  QuietScope quiet(*this);
  std::string group;
  if (!FindFieldGroup(field, group)) return false;
  std::string columnId;
  FindFieldColumn(field, columnId);
  // The visible row of every field of the group's column, found in one walk while the map's
  // generation stands: a page's print tables ask for row after row of the same columns.
  const auto rows = grid::Indexed<std::unordered_map<std::string, int>>(
      *this, grid::Walk::FieldRows, group + '\x1f' + columnId, 0, [&] {
        std::map<int, TypeRow> slots;
        grid::ForEachMember(*this, group, [&](const std::string&, ModelKeys& keys, int position) {
          slots[position] = {keys["LATHATO"]["ERTEK"], keys["MTIP_ID"]["ERTEK"]};
        });
        std::unordered_map<std::string, int> found;
        // Hidden rows are decided by each member's own visibility, as the grid numbers its rows.
        long long hidden = 0;
        for (const auto& [position, slot] : slots) {
          if (slot.shown != "1") {
            ++hidden;
            continue;
          }
          std::vector<std::string> fields;
          FindCell(group, slot.mtipId, columnId, fields);
          for (const std::string& f : fields) found.emplace(f, static_cast<int>(position - hidden));
        }
        return found;
      });
  const auto at = rows->find(field);
  if (at == rows->end()) return false;
  row = at->second;
  return true;
}

bool QelMuszMap::FindFieldColumnIndex(std::string field, int& column) {
  column = -1;
  int hidden = 0;
  for (auto& [key, keys] : Categories()) {
    if (IsCategory(key)) continue;
    for (const auto& [name, cell] : keys["CELLAMEZOK"]) {
      if (name != field) continue;
      const int position = grid::ReadInt(keys["CELLA_OSZLOP_POZICIOK"][cell]);
      for (const auto& [other, shown] : keys["CELLA_OSZLOP_LATHATO"]) {
        if (other != cell) {
          if (shown == "0") ++hidden;
          continue;
        }
        if (shown == "0") return false;
        column = position - hidden;
        return true;
      }
    }
  }
  return false;
}
