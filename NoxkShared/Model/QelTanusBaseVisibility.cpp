// Visibility of measurement types (the lambda-probe modes), the measured-value columns by fuel,
// and the identity of the loaded certificate kind.
#include <array>

#include "DbIds/FixedIds.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"

namespace {

struct VisibilityCall {
  int type;  // the last two digits of the measurement type's id
  bool hide;
};

// The sixteen lambda-probe measurement types, in the order of the calls of each mode.
std::array<VisibilityCall, 16> ModeCalls(int mode) {
  const int groups[4][4] = {{43, 47, 68, 73}, {42, 46, 67, 72}, {41, 45, 66, 71}, {61, 62, 69, 74}};
  // Modes 1-3 call the groups in table order; mode 4 starts with the second group.
  const int order[4] = {mode == 4 ? 1 : 0, mode == 4 ? 2 : 1, mode == 4 ? 0 : 2, 3};
  std::array<VisibilityCall, 16> calls{};
  int i = 0;
  for (const int g : order)
    for (const int type : groups[g]) calls[i++] = {type, g != mode - 1};
  return calls;
}

}  // namespace

bool QelTanusBase::SetMeasureTypeVisible(QelMuszMap& map, std::string mtipId, bool hide) {
  ModelMap& m = map;
  for (auto& [category, keys] : m.Categories()) {
    if (IsCategory(category)) continue;
    if (keys["MTIP_ID"]["ERTEK"] != mtipId) continue;
    keys["LATHATO"]["ERTEK"] = hide ? "0" : "1";
    if (hide)
      for (auto& [field, value] : keys["CELLAMEZOK_ADATAI"]) value.clear();
    return true;
  }
  return false;
}

void QelTanusBase::ApplyVisibilityCodes(QelMuszMap& map, std::string mode) {
  int n = 0;
  for (const int candidate : {2, 3, 1, 4})
    if (mode == ids::Code(candidate)) {
      n = candidate;
      break;
    }
  if (n == 0) return;
  for (const VisibilityCall& call : ModeCalls(n)) SetMeasureTypeVisible(map, ids::Code(call.type), call.hide);
}

void QelTanusBase::ApplyColumnVisibility(QelMuszMap& map, std::string fuelId) {
  namespace fuels = ids::noxknaplo::HAJTOANYAG;
  bool hide3 = false, hide4 = false;
  if (ids::IsOneOf(fuelId, fuels::kNormalOnly)) {
    hide4 = true;
  } else if (ids::IsOneOf(fuelId, fuels::kGasOnly)) {
    hide3 = true;
  } else if (!ids::IsOneOf(fuelId, fuels::kNormalAndGas)) {
    return;
  }
  SetColumnVisible(map, ids::noxkmuszer::MUSZERTAN_OSZLOPOK::kNormalValue, hide3);
  SetColumnVisible(map, ids::noxkmuszer::MUSZERTAN_OSZLOPOK::kGasValue, hide4);
}

// Marks the cells that stand for the column: a cell at the column's position in its own group
// whose place (CELLAK) names that column. Other groups' cells at the same position stay.
bool QelTanusBase::SetColumnVisible(QelMuszMap& map, std::string columnId, bool hide) {
  ModelMap& m = map;
  bool listed = false;
  for (auto& [group, columns] : m.CreateCategory("CSOPORT_OSZLOP_SORREND")) {
    auto it = columns.find(columnId);
    if (it == columns.end()) continue;
    listed = !it->second.empty();
    break;
  }
  if (!listed) return false;
  const std::string suffix = "_" + columnId;
  bool written = false;
  for (auto& [category, keys] : m.Categories()) {
    if (IsCategory(category)) continue;
    for (auto& [cell, position] : keys["CELLA_OSZLOP_POZICIOK"]) {
      const std::string* place = m.FindValue("CELLAK", "CSOPORTOK_MERESTIPUSOK_OSZLOPOK", cell);
      if (place == nullptr || place->size() < suffix.size() ||
          place->compare(place->size() - suffix.size(), suffix.size(), suffix) != 0)
        continue;
      const std::string group = place->substr(0, place->find('_'));
      const std::string* groupPosition = m.FindValue("CSOPORT_OSZLOP_SORREND", group, columnId);
      if (groupPosition == nullptr || *groupPosition != position) continue;
      keys["CELLA_OSZLOP_LATHATO"][cell] = hide ? "0" : "1";
      written = true;
    }
  }
  return written;
}

std::string QelTanusBase::GetTanusitvanyTipus(QelMuszMap& map) {
  ModelMap::QuietScope quiet(map);
  ModelKeys* kind = map.FindCategory("TANUSITVANY_TIPUSA");
  return kind == nullptr ? std::string() : (*kind)["AZONOSITO"]["ERTEK"];
}

std::string QelTanusBase::GetTanusitvanyTipusCaption(QelMuszMap& map) {
  ModelMap::QuietScope quiet(map);
  ModelKeys* kind = map.FindCategory("TANUSITVANY_TIPUSA");
  return kind == nullptr ? std::string() : (*kind)["CAPTION"]["ERTEK"];
}
