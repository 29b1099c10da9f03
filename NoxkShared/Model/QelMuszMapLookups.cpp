// The evaluation's look-ups on the measurement map: a measurement type's caption and group, the
// type of a cell field, the EID companions and the result cells they carry, the checked fields,
// and the subjective measurement id handed on from the certificate model.
#include <memory>
#include <utility>

#include "GridLookup_p.h"
#include "QelMuszMap.h"
#include "QelMuszMapChecks_p.h"

using evalcheck::Entry;

bool QelMuszMap::GetMeasureTypeCaption(std::string mtipId, std::string& caption) {
  // A type id's first holder answers; a type without an id is one for the empty id only.
  if (grid::IndexEnabled() && !mtipId.empty()) {
    const auto ids = grid::MeasureTypeIds(*this, *this);
    const auto first = ids->first.find(mtipId);
    if (first == ids->first.end()) return false;
    const ModelKeys* keys = std::as_const(*this).FindCategory(*first->second.second);
    if (keys != nullptr) {
      caption = Entry(*keys, "CAPTION", "ERTEK");
      return true;
    }
  }
  for (const auto& [key, keys] : std::as_const(*this).Categories()) {
    if (IsCategory(key)) continue;
    if (Entry(keys, "MTIP_ID", "ERTEK") != mtipId) continue;
    caption = Entry(keys, "CAPTION", "ERTEK");
    return true;
  }
  return false;
}

bool QelMuszMap::GetFieldMeasureType(const std::string& field, std::string& mtipId) {
  const auto types = grid::CellFieldTypes(*this, *this);
  const auto found = types->find(field);
  if (found == types->end()) return false;
  mtipId = found->second;
  return true;
}

// Reads through the index, so a type missing either entry gains it empty (the dump expects it).
bool QelMuszMap::GetMeasureTypeGroup(std::string mtipId, std::string& group) {
  QuietScope quiet(*this);
  // Where the walk would pass only types holding an id, the id's first holder answers at once.
  if (grid::IndexEnabled()) {
    const auto ids = grid::MeasureTypeIds(*this, *this);
    const auto first = ids->first.find(mtipId);
    if (first != ids->first.end() && first->second.first < ids->firstMissing) {
      group = CreateValue(*first->second.second, "MERES_TIPUS_CSOPORT", "AZONOSITO");
      return true;
    }
    if (first == ids->first.end() && ids->firstMissing == SIZE_MAX) return false;
  }
  // Null when no type answers.
  const auto answer = grid::Indexed<std::unique_ptr<std::string>>(*this, grid::Walk::TypeGroup, mtipId, 0, [&] {
    for (auto& [key, keys] : Categories()) {
      if (IsCategory(key)) continue;
      if (keys["MTIP_ID"]["ERTEK"] != mtipId) continue;
      return std::make_unique<std::string>(keys["MERES_TIPUS_CSOPORT"]["AZONOSITO"]);
    }
    return std::unique_ptr<std::string>();
  });
  if (!*answer) return false;
  group = **answer;
  return true;
}

bool QelMuszMap::HasEidCompanion(std::string field) {
  return std::as_const(*this).FindValue("SZOTARAK", "EIDK", field) != nullptr;
}

bool QelMuszMap::GetEidCompanion(const std::string& field, std::string& companion) {
  companion.clear();
  static const std::string kDictionaries = "SZOTARAK", kEids = "EIDK";
  const std::string* found = std::as_const(*this).FindValue(kDictionaries, kEids, field);
  if (found == nullptr) return false;
  companion = *found;
  return true;
}

bool QelMuszMap::GetDictionaryEid(std::string field, std::string& companion) {
  return GetEidCompanion(std::move(field), companion);
}

// A field without a type does not stop the walk, so the companions after it still get the result;
// it only makes the answer false.
bool QelMuszMap::SetCellEid(std::string group, std::string mtipId, std::string columnId, std::string itemId) {
  // Held, so the fields outlive an index that a write below may drop.
  const auto fields = FoundCellFields(*this, group, mtipId, columnId);
  if (fields->empty()) return false;
  bool set = false;
  bool untyped = false;
  for (const std::string& field : *fields) {
    int type = -1;
    if (!GetFieldType(field, &type)) {
      untyped = true;
      continue;
    }
    if (type != 6 && type != 18) continue;
    std::string companion;
    if (!GetEidCompanion(field, companion)) continue;
    std::string err;
    if (SetValue(companion.c_str(), itemId, &err)) set = true;
  }
  return set && !untyped;
}

bool QelMuszMap::GetSubjMeresId(long* id, std::string* err) { return QelTanusBase::GetSubjMeresId(*this, id, err); }

bool QelMuszMap::GetCheckedFieldNames(std::vector<std::string>& names) {
  return QelTanusBase::GetCheckedFieldNames(*this, &names);
}

bool QelMuszMap::IsCheckedField(std::string field) {
  QuietScope quiet(*this);
  const std::string* flag = FindSubkey(CreateKey("ELLENORIZENDO", "MEZONEVEK"), field);
  return flag != nullptr && *flag == "1";
}

bool QelTanusBase::GetCheckedFieldNames(QelMuszMap& map, std::vector<std::string>* names) {
  names->clear();
  for (const auto& [field, flag] : map.CreateKey("ELLENORIZENDO", "MEZONEVEK")) names->push_back(field);
  return true;
}
