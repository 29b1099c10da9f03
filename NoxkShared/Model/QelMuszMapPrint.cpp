// The print tables of a certificate kind (NYOMTATASI_TABLAZAT: print group -> field -> "column,row"):
// their row count and row queries, the caption of a row and of a column, the hash mark and the
// value of a cell. Every query walks the table's entries of its position (read once per generation
// of the map); the walks find and create nothing of their own, only the services they ask keep
// their own creating reads.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DbIds/FixedIds.h"
#include "GridLookup_p.h"
#include "QelMuszMap.h"
#include "RecordText_p.h"

namespace {

// A print position: column and row when the text holds a comma, nowhere otherwise.
struct PrintPosition {
  bool placed = false;
  int column = 0;
  int row = 0;

  bool At(int c, int r) const { return placed && column == c && row == r; }
  bool InRow(int r) const { return placed && row == r; }
};

PrintPosition ReadPosition(const std::string& text) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return {};
  return {true, grid::ReadInt(text.substr(0, comma)), grid::ReadInt(text.substr(comma + 1))};
}

}  // namespace

// A print group's entries in field-name order with their positions read, and where each
// position's entries are, read once per generation of the map (only the kind's load writes the
// print tables). A walk that passes over the entries of other positions without a look at them
// visits only those of its own position, in the same order.
namespace grid {
struct PrintTable {
  struct Entry {
    std::string field;
    PrintPosition at;
  };
  bool exists = false;
  std::vector<Entry> entries;
  // The row count up to the first entry that stands nowhere, and whether none does.
  int rowCount = 0;
  bool complete = true;
  std::map<std::pair<int, int>, std::vector<size_t>> byCell;  // (column, row)
  std::map<int, std::vector<size_t>> byRow;
  std::map<int, std::vector<size_t>> byColumn;
};

// Where each field's caption stands, in the order a field's caption is looked for: the first type
// in map order holding the field's cell value (its CAPTION, null when it has none), else the
// subjective check naming the field, else the data field. Found by finding access only.
struct FieldCaptions {
  struct Place {
    const ModelKeys* type = nullptr;
    const std::string* svtId = nullptr;
    const std::string* data = nullptr;
  };
  std::unordered_map<std::string, Place> byField;
  size_t categories = 0;
};
}  // namespace grid

namespace {

grid::PrintTable ReadPrintTable(const ModelMap& map, const std::string& group) {
  grid::PrintTable t;
  const ModelSubkeys* table = map.FindKey("NYOMTATASI_TABLAZAT", group);
  if (table == nullptr) return t;
  t.exists = true;
  t.entries.reserve(table->size());
  for (const auto& [field, position] : *table) {
    const size_t i = t.entries.size();
    t.entries.push_back({field, ReadPosition(position)});
    const PrintPosition& at = t.entries.back().at;
    if (!at.placed) {
      t.complete = false;
      continue;
    }
    if (t.complete && at.row > t.rowCount) t.rowCount = at.row;
    t.byCell[{at.column, at.row}].push_back(i);
    t.byRow[at.row].push_back(i);
    t.byColumn[at.column].push_back(i);
  }
  return t;
}

std::shared_ptr<const grid::PrintTable> PrintTableOf(ModelMap& map, const std::string& group) {
  if (!grid::IndexEnabled()) return std::make_shared<const grid::PrintTable>(ReadPrintTable(map, group));
  auto& known = map.Derived<grid::Index>().printTables[group];
  if (!known) known = std::make_shared<const grid::PrintTable>(ReadPrintTable(map, group));
  return known;
}

// The entries of the print group in field-name order, each with its position read; `visit`
// answers whether to go on. False when the kind has no such print group.
template <class Visit>
bool WalkPrintTable(ModelMap& map, const std::string& group, Visit visit) {
  const std::shared_ptr<const grid::PrintTable> table = PrintTableOf(map, group);
  if (!table->exists) return false;
  for (const grid::PrintTable::Entry& e : table->entries)
    if (!visit(e.field, e.at)) break;
  return true;
}

// The same walk over the entries `pick` finds in the table (null: none), for a visit that passes
// over every other entry.
template <class Pick, class Visit>
bool WalkPrintPlaces(ModelMap& map, const std::string& group, Pick pick, Visit visit) {
  const std::shared_ptr<const grid::PrintTable> table = PrintTableOf(map, group);
  if (!table->exists) return false;
  if (const std::vector<size_t>* places = pick(*table))
    for (const size_t i : *places)
      if (!visit(table->entries[i].field, table->entries[i].at)) break;
  return true;
}

template <class Places, class Key>
const std::vector<size_t>* PlacesOf(const Places& places, const Key& key) {
  const auto found = places.find(key);
  return found == places.end() ? nullptr : &found->second;
}
auto AtCell(int column, int row) {
  return [column, row](const grid::PrintTable& t) { return PlacesOf(t.byCell, std::make_pair(column, row)); };
}
auto InRow(int row) {
  return [row](const grid::PrintTable& t) { return PlacesOf(t.byRow, row); };
}
auto InColumn(int column) {
  return [column](const grid::PrintTable& t) { return PlacesOf(t.byColumn, column); };
}

const std::string kNone;

// Finding access to an entry of a category's key.
const std::string& Entry(const ModelKeys& keys, const char* key, const char* subkey) {
  const auto k = keys.find(key);
  if (k == keys.end()) return kNone;
  const auto s = k->second.find(subkey);
  return s == k->second.end() ? kNone : s->second;
}

grid::FieldCaptions ReadFieldCaptions(const ModelMap& map) {
  grid::FieldCaptions captions;
  for (const auto& [key, keys] : map.Categories()) {
    if (QelTanusBase::IsCategory(key)) continue;
    if (const auto values = keys.find("CELLAMEZOK_ADATAI"); values != keys.end())
      for (const auto& [field, value] : values->second) captions.byField.try_emplace(field).first->second.type = &keys;
  }
  if (const ModelSubkeys* subjective = map.FindKey("SZUBJEKTIV", "MEZONEVEK"))
    for (const auto& [field, svtId] : *subjective) {
      grid::FieldCaptions::Place& place = captions.byField[field];
      if (place.type == nullptr) place.svtId = &svtId;
    }
  if (const ModelSubkeys* data = map.FindKey("ADATOK", "AZONOSITOK"))
    for (const auto& [field, caption] : *data) {
      grid::FieldCaptions::Place& place = captions.byField[field];
      if (place.type == nullptr && place.svtId == nullptr) place.data = &caption;
    }
  captions.categories = map.Categories().size();
  return captions;
}

// A field's caption as GetFieldCaption answers it, with nothing created on the way: a printed
// row's caption is a read.
bool FindFieldCaption(ModelMap& map, const std::string& field, std::string& caption) {
  caption.clear();
  std::shared_ptr<const grid::FieldCaptions> captions;
  if (!grid::IndexEnabled()) {
    captions = std::make_shared<const grid::FieldCaptions>(ReadFieldCaptions(map));
  } else {
    std::shared_ptr<const grid::FieldCaptions>& known = map.Derived<grid::Index>().fieldCaptions;
    // A category created inside a quiet read is new to the index.
    if (!known || known->categories != std::as_const(map).Categories().size())
      known = std::make_shared<const grid::FieldCaptions>(ReadFieldCaptions(map));
    captions = known;
  }
  const auto found = captions->byField.find(field);
  if (found == captions->byField.end()) return false;
  const grid::FieldCaptions::Place& place = found->second;
  if (place.type != nullptr) {
    caption = Entry(*place.type, "CAPTION", "ERTEK");
  } else if (place.svtId != nullptr) {
    const std::string* text = std::as_const(map).FindValue("SZUBJEKTIV", "AZONOSITOK", *place.svtId);
    if (text != nullptr) caption = *text;
  } else {
    caption = *place.data == "-" ? std::string() : *place.data;
  }
  return true;
}

// The group of each measurement type, in key order, whose cells hold the field.
template <class Visit>
void ForEachHolder(ModelMap& map, const std::string& field, Visit visit) {
  if (const grid::CellHolderTypes* holders = grid::CellFieldHolderTypes(map, map)) {
    const auto found = holders->byField.find(field);
    if (found == holders->byField.end()) return;
    for (const auto& [place, keys] : found->second)
      if (!visit(Entry(*keys, "MERES_TIPUS_CSOPORT", "AZONOSITO"))) return;
    return;
  }
  for (const auto& [key, keys] : std::as_const(map).Categories()) {
    if (QelTanusBase::IsCategory(key)) continue;
    const auto cells = keys.find("CELLAMEZOK");
    if (cells == keys.end() || cells->second.count(field) == 0) continue;
    if (!visit(Entry(keys, "MERES_TIPUS_CSOPORT", "AZONOSITO"))) return;
  }
}

}  // namespace

bool QelMuszMap::GetPrintTableRowCount(std::string group, int& count) {
  count = 0;
  bool complete = true;
  // The count so far stays when a position stands nowhere.
  const std::shared_ptr<const grid::PrintTable> table = PrintTableOf(*this, group);
  count = table->rowCount;
  complete = table->complete;
  return table->exists && complete;
}

bool QelMuszMap::GetPrintTableRowMeasureType(std::string group, int row, std::string& mtipId) {
  QuietScope quiet(*this);
  mtipId.clear();
  bool shown = false;
  WalkPrintPlaces(*this, group, InRow(row), [&](const std::string& field, const PrintPosition& at) {
    if (!at.InRow(row)) return true;
    std::string fieldGroup;
    // A first field that is no cell field decides: the row shows no measurement type.
    if (!FindFieldGroup(field, fieldGroup)) return false;
    int visibleRow = 0;
    if (!FindFieldRow(field, visibleRow)) return true;
    mtipId = GetRowMeasureType(fieldGroup, visibleRow);
    shown = true;
    return false;
  });
  return shown;
}

bool QelMuszMap::GetPrintTableRowSubjId(std::string group, int row, std::string& svtId) {
  svtId.clear();
  std::string first;
  if (!GetPrintTableRowField(std::move(group), row, first)) return false;
  return GetSubjIdOfField(first, svtId);
}

bool QelMuszMap::GetPrintTableRowField(std::string group, int row, std::string& field) {
  field.clear();
  bool found = false;
  WalkPrintPlaces(*this, group, InRow(row), [&](const std::string& name, const PrintPosition& at) {
    if (!at.InRow(row)) return true;
    field = name;
    found = true;
    return false;
  });
  return found;
}

bool QelMuszMap::GetSubjIdOfField(std::string field, std::string& svtId) {
  svtId.clear();
  const std::string* id = FindValue("SZUBJEKTIV", "MEZONEVEK", field);
  if (id == nullptr) return false;
  svtId = *id;
  return true;
}

bool QelMuszMap::GetPrintTableRowCaption(std::string group, int row, std::string& caption) {
  QuietScope quiet(*this);
  caption.clear();
  if (row == 0) return GetPrintColumnCaption(group, "", 0, caption);
  int count = 0;
  if (!GetPrintTableRowCount(group, count) || row < 1 || row > count) return false;
  std::string id;
  // The kinds in this order; a hidden measurement type's row has no kind at all.
  if (GetPrintTableRowMeasureType(group, row, id))
    return !IsMeasureTypeHidden(id) && GetMeasureTypeCaption(id, caption);
  if (GetPrintTableRowSubjId(group, row, id)) return GetSubjCaption(id, caption) == 0;
  if (!GetPrintTableRowField(group, row, id)) return false;
  // A cell field of a hidden type names no row either, though its grid row is not resolved.
  if (std::string type; GetFieldMeasureType(id, type) && IsMeasureTypeHidden(type)) return false;
  return FindFieldCaption(*this, id, caption);
}

bool QelMuszMap::GetPrintColumnCaption(std::string group, std::string preferred, int32_t column, std::string& caption) {
  QuietScope quiet(*this);
  caption.clear();
  bool found = false;
  const auto visit = [&](const std::string& field, const PrintPosition& at) {
    if (column == 0) {
      // The header of the caption column: the group of the first cell field, wherever it prints.
      std::string fieldGroup;
      if (!FindFieldGroup(field, fieldGroup)) return true;
      caption = GetColumnCaption(fieldGroup, 0);
      found = true;
      return false;
    }
    if (!at.placed || at.column != column) return true;
    std::string columnId;
    if (!FindFieldColumn(field, columnId)) return true;
    bool preferredMatch = false;
    ForEachHolder(*this, field, [&](const std::string& fieldGroup) {
      const std::string* text = FindValue("CSOPORT_OSZLOP", fieldGroup, columnId);
      caption = text != nullptr ? *text : std::string();
      found = true;
      preferredMatch = columnId == preferred;
      return !preferredMatch;
    });
    return !preferredMatch;
  };
  if (column == 0)
    WalkPrintTable(*this, group, visit);
  else
    WalkPrintPlaces(*this, group, InColumn(column), visit);
  return found;
}

bool QelMuszMap::IsPrintCellHashMarked(std::string group, std::string preferred, int32_t column, int32_t row) {
  QuietScope quiet(*this);
  bool marked = false;
  WalkPrintPlaces(*this, group, AtCell(column, row), [&](const std::string& field, const PrintPosition& at) {
    if (!at.At(column, row)) return true;
    std::string columnId;
    if (!FindFieldColumn(field, columnId)) return true;
    std::string mtipId;
    GetFieldMeasureType(field, mtipId);
    if (IsMeasureTypeHidden(mtipId)) return true;
    marked = IsHashMarked(field);
    return columnId != preferred;
  });
  return marked;
}

// Working state: the value, the last field taken, the last grid column id found for a taken
// field, the group of the last grid-way field, and whether a preferred grid field ended the walk.
bool QelMuszMap::GetPrintCellValue(std::string group, std::string preferred, int32_t column, int32_t row, bool allTypes,
                                   std::string& value) {
  QuietScope quiet(*this);
  value.clear();
  std::string taken;
  std::string columnId;
  std::string groupId;
  bool failed = false;
  bool decided = false;
  const bool exists =
      WalkPrintPlaces(*this, group, AtCell(column, row), [&](const std::string& field, const PrintPosition& at) {
        if (!at.At(column, row)) return true;
        std::string mtipId;
        GetFieldMeasureType(field, mtipId);
        if (!mtipId.empty() && IsMeasureTypeHidden(mtipId)) return true;
        taken = field;
        int type = -1;
        GetFieldType(field, &type);
        std::string found;
        if (!allTypes && type >= 9 && type <= 16) {
          // An own-value field prints its own value even where it stands in a grid cell.
          if (FindFieldColumn(field, found)) columnId = found;
          if (!GetValue(field, &value)) return !(failed = true);
          return !(decided = columnId == preferred);
        }
        if (FindFieldColumn(field, found)) {
          columnId = found;
          ForEachHolder(*this, field, [&](const std::string& fieldGroup) {
            groupId = fieldGroup;
            return false;
          });
          // The grid text is read after the walk; a preferred grid column ends it here.
          return columnId != preferred;
        }
        if (!GetValue(field, &value) || !GetFieldType(field, &type)) return !(failed = true);
        decided = (type == 4 && preferred == ids::noxkmuszer::MUSZERTAN_OSZLOPOK::kNormalValue) ||
                  (type == 5 && preferred == ids::noxkmuszer::MUSZERTAN_OSZLOPOK::kGasValue);
        return !decided;
      });
  if (!exists || failed) return false;
  if (decided) return true;
  if (preferred == ids::noxkmuszer::MUSZERTAN_OSZLOPOK::kGasEvaluation && taken == "N_MINOSITES_ALAPJA_KOD") {
    taken = "G_MINOSITES_ALAPJA_KOD";
    GetValue(taken, &value);
    return true;
  }
  if (columnId.empty() || groupId.empty() || taken.empty()) return !taken.empty();
  const std::string* position = FindValue("CSOPORT_OSZLOP_SORREND", groupId, columnId);
  int gridRow = 0;
  if (FindFieldRow(taken, gridRow)) value = GetCellData(groupId, grid::ReadInt(position ? *position : kNone), gridRow);
  return true;
}
