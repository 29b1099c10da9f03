// Construction, copying and the field and dictionary access of the measurement map; the field
// operations hand the map itself to its certificate model.
#include "QelMuszMap.h"

#include <charconv>
#include <cmath>

#include "DbIds/FixedIds.h"
#include "GridLookup_p.h"

QelMuszMap::QelMuszMap() : CarDataCodes(CarDataCatalogue()) {}

QelMuszMap& QelMuszMap::operator=(const QelMuszMap& other) {
  if (this == &other) return *this;
  // The base assignment copies only the categories and raises this map's own generation, so an
  // index derived earlier from the target is rebuilt instead of answering for the replaced data.
  static_cast<ModelMap&>(*this) = other;
  openMttId = other.openMttId;
  instrumentFailed = other.instrumentFailed;
  instrumentText = other.instrumentText;
  instruments = other.instruments;
  return *this;
}

int QelMuszMap::Init(int32_t connection) {
  try {
    return QelTanusBase::Init(connection);
  } catch (...) {
    return 10015;
  }
}

int QelMuszMap::Init(const DbDescMap& opened) {
  try {
    return QelTanusBase::Init(opened);
  } catch (...) {
    return 10015;
  }
}

void QelMuszMap::Clear() {
  // Qualified, since an unqualified call would recurse into this method. The instruments, the
  // refusal state and the vehicle id stay, unlike in Reset.
  ModelMap::Clear();
  openMttId.clear();
}

void QelMuszMap::Reset() {
  // Assigning an empty map keeps the generation counter running; it does not restart at 0, where
  // older derived data could pass as current.
  static_cast<ModelMap&>(*this) = ModelMap();
  openMttId.clear();
  instrumentFailed = false;
  instrumentText.clear();
  instruments.clear();
  VehicleId.clear();
}

int QelMuszMap::LoadCertificateKind(std::string tafId, std::string* err) {
  return QelTanusBase::LoadCertificateKind(*this, tafId, err);
}

bool QelMuszMap::SetValue(const char* name, std::string value, std::string* err) {
  return QelTanusBase::SetData(*this, name, value, err);
}

bool QelMuszMap::GetValue(std::string name, std::string* out) { return GetData(*this, name, out); }

bool QelMuszMap::GetFieldType(const std::string& name, int* type) {
  return QelTanusBase::GetFieldType(*this, name, type);
}

bool QelMuszMap::SetMeasureTypeVisible(std::string mtipId, bool hide) {
  return QelTanusBase::SetMeasureTypeVisible(*this, mtipId, hide);
}

bool QelMuszMap::SetHashMark(std::string name, bool mark) { return QelTanusBase::SetHashMark(*this, name, mark); }

bool QelMuszMap::IsHashMarked(std::string name) const { return QelTanusBase::IsHashMarked(*this, std::move(name)); }

std::string QelMuszMap::GetTanusitvanyTipus() { return QelTanusBase::GetTanusitvanyTipus(*this); }

std::string QelMuszMap::GetTanusitvanyTipusCaption() { return QelTanusBase::GetTanusitvanyTipusCaption(*this); }

long double QelMuszMap::StrToDouble(std::string text) {
  // Only the first comma is turned into a point, and parsing stops at the next one: "1,234,5"
  // becomes "1.234,5" and reads as 1.234.
  const size_t comma = text.find(',');
  if (comma != std::string::npos) text[comma] = '.';
  const char* first = text.c_str();
  const char* last = first + text.size();
  while (first != last && (*first == ' ' || (*first >= '\t' && *first <= '\r'))) ++first;
  // The sign is taken off by hand because from_chars accepts a leading minus but no plus; "+2,5"
  // reads as 2.5.
  bool negative = false;
  if (first != last && (*first == '+' || *first == '-')) {
    negative = *first == '-';
    ++first;
    // A second sign is no number.
    if (first != last && (*first == '+' || *first == '-')) return 0;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (end == first) return 0;
  if (ec == std::errc::result_out_of_range) {
    // Beyond the range: infinity for a large number, 0 for a tiny one.
    const std::string number(first, end);
    // from_chars leaves the value unset when out of range, so the exponent's sign decides: "1e999"
    // gives infinity, "1e-999" gives 0.
    const size_t e = number.find_first_of("eE");
    value = e != std::string::npos && e + 1 < number.size() && number[e + 1] == '-' ? 0.0 : HUGE_VAL;
  }
  return negative ? -static_cast<long double>(value) : static_cast<long double>(value);
}

// Stops at the first wrong interval or definition and leaves the message alone on success. The
// index operators add missing keys as empty entries while the loops run, which is allowed because
// inserting into a std::map keeps its iterators and references valid.
bool QelMuszMap::CheckLimitIntervals(std::string& message) {
  for (auto& [key, keys] : Categories()) {
    if (IsCategory(key)) continue;
    // A type without a visibility entry gets an empty one here and is passed over like a hidden
    // type.
    if (keys["LATHATO"]["ERTEK"] != "1") continue;
    for (const auto& [cell, cellType] : keys["CELLAK"]) {
      if (cellType != ids::noxkmuszer::MUSZERTAN_CELLAK::kIntervalCell) continue;
      // Every interval cell starts without bounds, so a missing one reads as 0, never as the
      // previous cell's.
      std::string low, high;
      for (const auto& [field, owner] : keys["CELLAMEZOK"]) {
        if (owner != cell) continue;
        const std::string& fieldType = keys["CELLAMEZO_TIPUSOK"][field];
        if (fieldType == ids::noxkmuszer::MUSZ_CELLA_MEZOK::kMinField) {
          low = keys["CELLAMEZOK_ADATAI"][field];
        } else if (fieldType == ids::noxkmuszer::MUSZ_CELLA_MEZOK::kMaxField) {
          high = keys["CELLAMEZOK_ADATAI"][field];
        } else {
          message = "Hibás alap adatbázis!(" + field + ")";
          return false;
        }
      }
      // Equal bounds pass. With low "5" and high "4,5" the test is 5 > 4.5 and the row is refused;
      // a low of "1" with no high is refused too, as 1 > 0.
      if (StrToDouble(low) > StrToDouble(high)) {
        message = "Hibás intervallum megadás a (" + keys["CAPTION"]["ERTEK"] + ") adatsorban!";
        return false;
      }
    }
  }
  return true;
}

int QelMuszMap::GetSubjCount() { return static_cast<int>(CreateKey("SZUBJEKTIV", "AZONOSITOK").size()); }

int QelMuszMap::GetSubjCaption(std::string svtId, std::string& caption) {
  caption.clear();
  const std::string* found = FindSubkey(CreateKey("SZUBJEKTIV", "AZONOSITOK"), svtId);
  // An unknown id is told from an item with an empty caption only by this code, as the caption is
  // empty in both cases.
  if (found == nullptr) return 10002;
  caption = *found;
  return 0;
}

// Stores the item id belonging to the index and returns the index shown before, empty when no
// result was stored. With items 12 at "0" and 15 at "1" and 12 stored, index "1" stores 15 and
// returns "0". An index that no item has leaves the stored result as it was.
std::string QelMuszMap::SetSubjResultIndex(std::string svtId, std::string index) {
  std::string& code = CreateValue("SZUBJEKTIV", "ERTEKEK", svtId);
  // A copy, because code refers to the map entry that the loop overwrites.
  const std::string previous = code;
  for (const auto& [item, itemIndex] : CreateKey("SZUBJEKTIV", "SZOTARELEM_INDEXEK"))
    if (itemIndex == index) {
      code = item;
      break;
    }
  if (previous.empty()) return std::string();
  return CreateValue("SZUBJEKTIV", "SZOTARELEM_INDEXEK", previous);
}

bool QelMuszMap::GetSubjResultIndex(std::string svtId, std::string& index) {
  return QelTanusBase::GetSubjResultIndex(*this, svtId, &index);
}

bool QelMuszMap::GetSubjResultCode(std::string field, std::string& code) {
  // Creating access: an unknown field gains an empty entry, and the result is then looked up under
  // an empty id.
  const std::string svtId = CreateValue("SZUBJEKTIV", "MEZONEVEK", field);
  code = CreateValue("SZUBJEKTIV", "ERTEKEK", svtId);
  return !code.empty();
}

bool QelMuszMap::IsDictionaryEidField(const std::string& field) {
  // The mutable find and the index operator below would otherwise raise the generation and cause
  // the grid's index to be derived again after each question.
  QuietScope quiet(*this);
  if (const auto texts = grid::DictionaryEidTexts(*this, *this)) return texts->count(field) != 0;
  ModelKeys* dictionaries = FindCategory("SZOTARAK");
  if (dictionaries == nullptr) return false;
  // EIDK runs from text field to id field, so without the index the id field has to be searched
  // among the values.
  for (const auto& [textField, eidField] : (*dictionaries)["EIDK"])
    if (eidField == field) return true;
  return false;
}

bool QelMuszMap::GetDictionaryTextField(const std::string& eidField, std::string& textField) {
  QuietScope quiet(*this);
  textField.clear();
  if (const auto texts = grid::DictionaryEidTexts(*this, *this)) {
    const auto found = texts->find(eidField);
    if (found == texts->end()) return false;
    textField = found->second;
    return true;
  }
  ModelKeys* dictionaries = FindCategory("SZOTARAK");
  if (dictionaries == nullptr) return false;
  // When several text fields share the id field, the first in name order wins.
  for (const auto& [text, eid] : (*dictionaries)["EIDK"])
    if (eid == eidField) {
      textField = text;
      return true;
    }
  return false;
}

bool QelMuszMap::GetDictionaryValue(const std::string& itemId, std::string& text) {
  QuietScope quiet(*this);
  text.clear();
  // An empty id counts as answered with an empty text; false is kept for an id that the dictionary
  // does not hold.
  if (itemId.empty()) return true;
  static const std::string kDictionaries = "SZOTARAK", kTexts = "ERTEKEK";
  ModelKeys* dictionaries = FindCategory(kDictionaries);
  if (dictionaries == nullptr) return false;
  const std::string* value = FindSubkey((*dictionaries)[kTexts], itemId);
  if (value == nullptr) return false;
  text = *value;
  return true;
}

// Stops at the first type holding the field, so only the types before it gain the empty entry.
bool QelMuszMap::IsCellField(const std::string& name) {
  QuietScope quiet(*this);
  if (const grid::FieldHolders* holders = grid::KnownCellFieldHolders(*this)) {
    const auto found = holders->find(name);
    // A name listed with no holders counts as absent, matching the walk below, which needs a type
    // that really holds the field.
    return found != holders->end() && !found->second.empty();
  }
  for (auto& [key, keys] : Categories()) {
    if (IsCategory(key)) continue;
    if (FindSubkey(keys["CELLAMEZOK_ADATAI"], name) != nullptr) return true;
  }
  return false;
}

int QelMuszMap::CarDataCode(const std::string& source, const std::string& group, const std::string& field) const {
  const std::string* code = CarDataCodes.FindValue(source, group, field);
  int value = 0;
  // Reads the leading digits only: "12a" gives 12, and a text that starts with no number leaves
  // the 0.
  if (code != nullptr) std::from_chars(code->data(), code->data() + code->size(), value);
  return value;
}

std::string QelMuszMap::CarDataGroup(const std::string& kind) {
  static const int petrol[] = {1, 2, 3, 4, 6, 8, 10, 13, 14, 15};
  // Ids are compared as texts, and a kind outside the list falls to "D".
  for (const int n : petrol)
    if (kind == ids::Code(n)) return "B";
  return "D";
}
