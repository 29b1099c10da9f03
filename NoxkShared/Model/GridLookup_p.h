// What the grid operations of the certificate model and of the measurement map share: reading a
// stored position, visiting the members of a group, finding the slot shown at a grid row, and the
// grid's index of what those walks found.
#pragma once

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ModelMap.h"
#include "QelTanusBase.h"

namespace grid {

// Leading white space, an optional sign, then digits up to the first other character; no digits
// read as 0. Clamped to 32 bits instead of wrapping.
inline int ReadInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 1LL + INT_MAX) value = 1LL + INT_MAX;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Visits the members of the group in key order with their row position (the first entry of
// CELLA_SOR_POZICIOK). A member without any row position takes no row and is passed over.
template <class Fn>
void ForEachMember(ModelMap& map, const std::string& group, Fn fn) {
  for (auto& [key, keys] : map.Categories()) {
    if (QelTanusBase::IsCategory(key)) continue;
    if (keys["MERES_TIPUS_CSOPORT"]["AZONOSITO"] != group) continue;
    const ModelSubkeys& rows = keys["CELLA_SOR_POZICIOK"];
    if (rows.empty()) continue;
    fn(key, keys, ReadInt(rows.begin()->second));
  }
}

// The slot that grid row `row` shows: hidden slots (visibility other than "1") close up the rows
// after them. Null when no shown slot answers.
template <class Slots>
auto FindRow(Slots& slots, int row) -> decltype(&slots.begin()->second) {
  long long hidden = 0;
  for (auto& [position, slot] : slots) {
    if (slot.shown != "1") {
      ++hidden;
      continue;
    }
    if (position - hidden == row) return &slot;
  }
  return nullptr;
}

// The grid's index: what each walk over a group's members found, per operation, group and column,
// kept while the map's generation stands. A walk runs (with the entries it creates) the first time
// its answer is asked in a generation; the same walk again would find the same and create nothing.
// Answers are shared, so one held by a caller outlives an index that a change of the map dropped.
enum class Walk {
  RowCount,
  ColCount,
  Types,
  Cells,
  TypedCells,
  Edits,
  Masks,
  Captions,
  Writes,
  FieldRows,
  TypeHidden,
  TypeGroup,
  ColumnAt,
  ShownTypes,
  ShownCells,
  ShownTypedCells
};

// Every place holding a cell field's value, in map order (the types' CELLAMEZOK_ADATAI).
using FieldHolders = std::unordered_map<std::string, std::vector<std::string*>>;

// A cell field's measurement type: the MTIP_ID of the first type in map order listing it in CELLAMEZOK.
using FieldTypes = std::unordered_map<std::string, std::string>;

// Each measurement type id's first holder in map order (its key and place among the types), and
// the place of the first type without an MTIP_ID value, up to which a walk by id creates nothing.
struct TypeIds {
  std::unordered_map<std::string, std::pair<size_t, const std::string*>> first;
  size_t firstMissing = SIZE_MAX;
};

struct EvaluationPlan;

// The types whose CELLAMEZOK lists a cell field, in map order with their places among the types;
// the place of the first type without a CELLAMEZOK, up to which a walk by field creates nothing;
// and the number of categories it was found among (a new one makes it stale).
struct CellHolderTypes {
  std::unordered_map<std::string, std::vector<std::pair<size_t, const ModelKeys*>>> byField;
  size_t firstWithoutCells = SIZE_MAX;
  size_t categories = 0;
};

// Where a walk over the types by measurement type id stops and what it would create on its way:
// per id the place of its first type shown (LATHATO "1") and of its first type without a
// LATHATO; the place of the first type without an MTIP_ID; the number of categories it was found
// among (a new one makes it stale).
struct ShownTypeIds {
  struct Places {
    size_t firstShown = SIZE_MAX;
    size_t firstWithoutShown = SIZE_MAX;
  };
  std::unordered_map<std::string, Places> byId;
  size_t firstWithoutId = SIZE_MAX;
  size_t categories = 0;
};

struct PrintTable;
struct FieldCaptions;

// One key's subkeys hashed by name, pointing at the map's own entries.
using SubkeyView = std::unordered_map<std::string_view, const std::string*>;

struct Index {
  std::map<std::tuple<Walk, std::string, int>, std::shared_ptr<const void>> answers;
  // FindCell's answers by group, type and column.
  std::unordered_map<std::string, std::shared_ptr<const std::vector<std::string>>> foundCells;
  std::shared_ptr<const SubkeyView> checkedFlags;
  std::shared_ptr<const SubkeyView> fieldTypeTexts;
  std::shared_ptr<const FieldHolders> fields;
  std::shared_ptr<const FieldTypes> fieldTypes;
  std::shared_ptr<const TypeIds> typeIds;
  std::shared_ptr<const std::unordered_map<std::string, std::string>> eidTexts;
  std::shared_ptr<const std::unordered_map<std::string, int>> typeCodes;
  std::shared_ptr<EvaluationPlan> evaluation;
  std::shared_ptr<const CellHolderTypes> holderTypes;
  // Field look-ups the holder types answered without a walk: a field's column id and group.
  std::unordered_map<std::string, std::string> fieldColumns;
  std::unordered_map<std::string, std::string> fieldGroups;
  std::shared_ptr<const ShownTypeIds> shownTypes;
  // The print tables by group, read once per generation.
  std::unordered_map<std::string, std::shared_ptr<const PrintTable>> printTables;
  // The printed rows' field captions, found once per generation.
  std::shared_ptr<const FieldCaptions> fieldCaptions;
};

// A field's type code as its text holds it: leading digits after an optional sign, 0 when none.
inline int FieldTypeCode(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  int value = 0;
  std::from_chars(first, last, value);
  return value;
}

// Off only in tests that compare the index with the walks.
inline bool& IndexEnabled() {
  static bool enabled = true;
  return enabled;
}

template <class T, class Fn>
std::shared_ptr<const T> Indexed(ModelMap& map, Walk walk, const std::string& group, int column, Fn fn) {
  if (!IndexEnabled()) return std::make_shared<const T>(fn());
  const auto key = std::make_tuple(walk, group, column);
  {
    const Index& index = map.Derived<Index>();
    const auto found = index.answers.find(key);
    if (found != index.answers.end()) return std::static_pointer_cast<const T>(found->second);
  }
  std::shared_ptr<const T> made;
  {
    // The walk only reads, creating empty entries that no other answer depends on.
    ModelMap::QuietScope quiet(map);
    made = std::make_shared<const T>(fn());
  }
  map.Derived<Index>().answers[key] = made;
  return made;
}

// FindRow through an index of the rows `slots` shows (the answer of a walk for the group and
// column, kept under `walk`) while the generation stands: each shown slot's row follows from the
// hidden ones before it, so one pass finds them all.
template <class Slot>
const Slot* FindShownRow(ModelMap& map, Walk walk, const std::string& group, int column,
                         const std::shared_ptr<const std::map<int, Slot>>& slots, int row) {
  if (!IndexEnabled()) return FindRow(*slots, row);
  struct Rows {
    std::shared_ptr<const std::map<int, Slot>> slots;
    std::unordered_map<long long, const Slot*> byRow;
  };
  const auto rows = Indexed<Rows>(map, walk, group, column, [&] {
    Rows shown{slots, {}};
    long long hidden = 0;
    for (const auto& [position, slot] : *slots) {
      if (slot.shown != "1") {
        ++hidden;
        continue;
      }
      shown.byRow.emplace(position - hidden, &slot);
    }
    return shown;
  });
  const auto found = rows->byRow.find(row);
  return found == rows->byRow.end() ? nullptr : found->second;
}

// The holders of every cell field, found in one walk over the types (which creates an empty
// CELLAMEZOK_ADATAI in each, as a field look-up always did) while the generation stands.
inline std::shared_ptr<const FieldHolders> CellFieldHolders(ModelMap& map) {
  auto walk = [&map] {
    FieldHolders holders;
    ModelMap::QuietScope quiet(map);
    for (auto& [key, keys] : map.Categories()) {
      if (QelTanusBase::IsCategory(key)) continue;
      for (auto& [field, value] : keys["CELLAMEZOK_ADATAI"]) holders[field].push_back(&value);
    }
    return holders;
  };
  if (!IndexEnabled()) return std::make_shared<const FieldHolders>(walk());
  if (const auto& known = map.Derived<Index>().fields) return known;
  auto made = std::make_shared<const FieldHolders>(walk());
  map.Derived<Index>().fields = made;
  return made;
}

// The holders when this generation already walked for them (every type then holds its
// CELLAMEZOK_ADATAI), else null: a caller that must create no more than its own walk did asks this.
inline const FieldHolders* KnownCellFieldHolders(ModelMap& map) {
  if (!IndexEnabled()) return nullptr;
  return map.Derived<Index>().fields.get();
}

// Every cell field's measurement type, found by finding access only.
inline std::shared_ptr<const FieldTypes> CellFieldTypes(const ModelMap& constMap, ModelMap& map) {
  auto walk = [&constMap] {
    static const std::string empty;
    FieldTypes types;
    for (const auto& [key, keys] : constMap.Categories()) {
      if (QelTanusBase::IsCategory(key)) continue;
      const auto cells = keys.find("CELLAMEZOK");
      if (cells == keys.end() || cells->second.empty()) continue;
      const std::string* mtipId = &empty;
      if (const auto k = keys.find("MTIP_ID"); k != keys.end())
        if (const auto s = k->second.find("ERTEK"); s != k->second.end()) mtipId = &s->second;
      for (const auto& [field, cell] : cells->second) types.emplace(field, *mtipId);
    }
    return types;
  };
  if (!IndexEnabled()) return std::make_shared<const FieldTypes>(walk());
  if (const auto& known = map.Derived<Index>().fieldTypes) return known;
  auto made = std::make_shared<const FieldTypes>(walk());
  map.Derived<Index>().fieldTypes = made;
  return made;
}

// The types holding each cell field, found by finding access only; null when the walks are asked
// for. A walk that had to create what the index lacks forgets it, so the next one sees the new
// entries.
inline const CellHolderTypes* CellFieldHolderTypes(const ModelMap& constMap, ModelMap& map) {
  if (!IndexEnabled()) return nullptr;
  std::shared_ptr<const CellHolderTypes>& known = map.Derived<Index>().holderTypes;
  if (known && known->categories == constMap.Categories().size()) return known.get();
  auto made = std::make_shared<CellHolderTypes>();
  size_t place = 0;
  for (const auto& [key, keys] : constMap.Categories()) {
    if (QelTanusBase::IsCategory(key)) continue;
    const auto cells = keys.find("CELLAMEZOK");
    if (cells == keys.end()) {
      if (made->firstWithoutCells == SIZE_MAX) made->firstWithoutCells = place;
    } else {
      for (const auto& [field, cell] : cells->second) made->byField[field].emplace_back(place, &keys);
    }
    ++place;
  }
  made->categories = constMap.Categories().size();
  known = std::move(made);
  return known.get();
}
// The places of the types by id, found by finding access only; null when the walks are asked for.
inline const ShownTypeIds* ShownMeasureTypeIds(const ModelMap& constMap, ModelMap& map) {
  if (!IndexEnabled()) return nullptr;
  std::shared_ptr<const ShownTypeIds>& known = map.Derived<Index>().shownTypes;
  if (!known || known->categories != constMap.Categories().size()) {
    static const std::string kId = "MTIP_ID", kShown = "LATHATO", kValue = "ERTEK";
    auto made = std::make_shared<ShownTypeIds>();
    size_t place = 0;
    for (const auto& [key, keys] : constMap.Categories()) {
      if (QelTanusBase::IsCategory(key)) continue;
      const std::string* id = nullptr;
      if (const auto k = keys.find(kId); k != keys.end())
        if (const auto v = k->second.find(kValue); v != k->second.end()) id = &v->second;
      if (id == nullptr) {
        made->firstWithoutId = std::min(made->firstWithoutId, place++);
        continue;
      }
      const std::string* shown = nullptr;
      if (const auto k = keys.find(kShown); k != keys.end())
        if (const auto v = k->second.find(kValue); v != k->second.end()) shown = &v->second;
      ShownTypeIds::Places& at = made->byId[*id];
      if (shown == nullptr)
        at.firstWithoutShown = std::min(at.firstWithoutShown, place);
      else if (*shown == "1")
        at.firstShown = std::min(at.firstShown, place);
      ++place;
    }
    made->categories = constMap.Categories().size();
    known = std::move(made);
  }
  return known.get();
}
inline void ForgetShownMeasureTypeIds(ModelMap& map) {
  if (IndexEnabled()) map.Derived<Index>().shownTypes.reset();
}

inline void ForgetCellFieldHolderTypes(ModelMap& map) {
  if (IndexEnabled()) map.Derived<Index>().holderTypes.reset();
}

// The measurement type ids' first holders, found by finding access only.
inline std::shared_ptr<const TypeIds> MeasureTypeIds(const ModelMap& constMap, ModelMap& map) {
  auto walk = [&constMap] {
    TypeIds ids;
    size_t place = 0;
    for (const auto& [key, keys] : constMap.Categories()) {
      if (QelTanusBase::IsCategory(key)) continue;
      const std::string* mtipId = nullptr;
      if (const auto k = keys.find("MTIP_ID"); k != keys.end())
        if (const auto s = k->second.find("ERTEK"); s != k->second.end()) mtipId = &s->second;
      if (mtipId == nullptr) {
        if (ids.firstMissing == SIZE_MAX) ids.firstMissing = place;
      } else {
        ids.first.emplace(*mtipId, std::make_pair(place, &key));
      }
      ++place;
    }
    return ids;
  };
  if (!IndexEnabled()) return std::make_shared<const TypeIds>(walk());
  if (const auto& known = map.Derived<Index>().typeIds) return known;
  auto made = std::make_shared<const TypeIds>(walk());
  map.Derived<Index>().typeIds = made;
  return made;
}

// Each EID field's text field (the first in map order naming it), from the dictionaries' EIDK;
// null when the map holds no EIDK, whose walk would create it, or when the walks are asked for.
inline std::shared_ptr<const std::unordered_map<std::string, std::string>> DictionaryEidTexts(const ModelMap& constMap,
                                                                                              ModelMap& map) {
  if (!IndexEnabled()) return nullptr;
  if (const auto& known = map.Derived<Index>().eidTexts) return known;
  static const std::string kDictionaries = "SZOTARAK", kEids = "EIDK";
  const ModelSubkeys* eids = constMap.FindKey(kDictionaries, kEids);
  if (eids == nullptr) return nullptr;
  auto walk = [eids] {
    std::unordered_map<std::string, std::string> texts;
    for (const auto& [text, eid] : *eids) texts.emplace(eid, text);
    return texts;
  };
  using Texts = std::unordered_map<std::string, std::string>;
  auto made = std::make_shared<const Texts>(walk());
  map.Derived<Index>().eidTexts = made;
  return made;
}

// Every field's type code (ELLENORIZENDO / MEZOTIPUSOK); null when the map holds no such key, whose
// look-up would create it, or when the walks are asked for.
inline std::shared_ptr<const std::unordered_map<std::string, int>> FieldTypeCodes(const ModelMap& constMap,
                                                                                  ModelMap& map) {
  if (!IndexEnabled()) return nullptr;
  // Known in this generation: the key was there, and only a change could have taken it away.
  if (const auto& known = map.Derived<Index>().typeCodes) return known;
  static const std::string kChecked = "ELLENORIZENDO", kTypes = "MEZOTIPUSOK";
  const ModelSubkeys* types = constMap.FindKey(kChecked, kTypes);
  if (types == nullptr) return nullptr;
  auto made = std::make_shared<std::unordered_map<std::string, int>>();
  made->reserve(types->size());
  for (const auto& [field, text] : *types) made->emplace(field, FieldTypeCode(text));
  map.Derived<Index>().typeCodes = made;
  return made;
}

// The subkeys of one key of the map (the same key for a slot in every call) hashed by name while
// the generation stands; null when the walks are asked for. A view that lost count of the
// subkeys is made again.
inline const SubkeyView* HashedSubkeys(ModelMap& map, std::shared_ptr<const SubkeyView> Index::*slot,
                                       const ModelSubkeys& subkeys) {
  if (!IndexEnabled()) return nullptr;
  std::shared_ptr<const SubkeyView>& known = map.Derived<Index>().*slot;
  if (!known || known->size() != subkeys.size()) {
    auto made = std::make_shared<SubkeyView>();
    made->reserve(subkeys.size());
    for (const auto& [subkey, value] : subkeys) made->emplace(subkey, &value);
    known = std::move(made);
  }
  return known.get();
}

// A cell field's value written or read through creating access inside a QuietScope: a new entry
// changes what the field look-ups find, so the generation moves on.
inline std::string& CellValue(ModelMap& map, const std::string& key, const std::string& field) {
  if (map.FindValue(key, "CELLAMEZOK_ADATAI", field) == nullptr) map.MarkChanged();
  return map.CreateValue(key, "CELLAMEZOK_ADATAI", field);
}

}  // namespace grid
