// Construction, copying and the field and dictionary access of the measurement map; the field
// operations hand the map itself to its certificate model.
#include "QelMuszMap.h"

#include <charconv>

QelMuszMap::QelMuszMap() : CarDataCodes(CarDataCatalogue()) {}

QelMuszMap& QelMuszMap::operator=(const QelMuszMap& other) {
  if (this == &other) return *this;
  static_cast<ModelMap&>(*this) = other;
  openMttId = other.openMttId;
  instrumentFailed = other.instrumentFailed;
  instrumentText = other.instrumentText;
  instruments = other.instruments;
  return *this;
}

void QelMuszMap::Clear() {
  ModelMap::Clear();
  openMttId.clear();
}

int QelMuszMap::LoadCertificateKind(std::string tafId, std::string* err) {
  return QelTanusBase::LoadCertificateKind(*this, tafId, err);
}

bool QelMuszMap::GetCellFieldData(std::string name) {
  for (auto& [category, keys] : Categories()) {
    if (IsCategory(category)) continue;
    auto cells = keys.find("CELLAMEZOK_ADATAI");
    if (cells != keys.end() && cells->second.count(name) != 0) return true;
  }
  return false;
}

bool QelMuszMap::SetValue(const char* name, std::string value, std::string* err) {
  return SetData(*this, name, value, err);
}

bool QelMuszMap::GetValue(std::string name, std::string* out) { return GetData(*this, name, out); }

bool QelMuszMap::GetFieldType(std::string name, int* type) { return QelTanusBase::GetFieldType(*this, name, type); }

bool QelMuszMap::SetMeasureTypeVisible(std::string mtipId, bool hide) {
  return QelTanusBase::SetMeasureTypeVisible(*this, mtipId, hide);
}

bool QelMuszMap::SetHashMark(std::string name, bool mark) { return QelTanusBase::SetHashMark(*this, name, mark); }

bool QelMuszMap::IsHashMarked(std::string name) const {
  const std::string* mark = FindValue("ELLENORIZENDO", "HASHMARK", name);
  return mark != nullptr && *mark == "1";
}

std::string QelMuszMap::GetTanusitvanyTipus() { return QelTanusBase::GetTanusitvanyTipus(*this); }

bool QelMuszMap::IsDictionaryField(std::string name) {
  ModelKeys* dictionaries = FindCategory("SZOTARAK");
  if (dictionaries == nullptr) return false;
  for (const auto& [textField, codeField] : (*dictionaries)["EIDK"])
    if (codeField == name) return true;
  return false;
}

bool QelMuszMap::GetDictionaryEid(std::string name, std::string* textField) {
  const ModelSubkeys* pairs = FindKey("SZOTARAK", "EIDK");
  if (pairs == nullptr) return false;
  for (const auto& [text, code] : *pairs)
    if (code == name) {
      *textField = text;
      return true;
    }
  return false;
}

bool QelMuszMap::GetDictionaryValue(std::string code, std::string* text) {
  text->clear();
  if (code.empty()) return true;
  const std::string* value = FindValue("SZOTARAK", "ERTEKEK", code);
  if (value == nullptr) return false;
  *text = *value;
  return true;
}

int QelMuszMap::CarDataCode(const std::string& source, const std::string& group, const std::string& field) const {
  const std::string* code = CarDataCodes.FindValue(source, group, field);
  int value = 0;
  if (code != nullptr) std::from_chars(code->data(), code->data() + code->size(), value);
  return value;
}

std::string QelMuszMap::CarDataGroup(const std::string& kind) {
  static const int petrol[] = {1, 2, 3, 4, 6, 8, 10, 13, 14, 15};
  for (const int n : petrol)
    if (kind == std::string(21, '0') + char('0' + n / 10) + char('0' + n % 10)) return "B";
  return "D";
}
