// Copying a measurement map's measured state into a map of another certificate kind: the
// instruments and the certificate record id first, then each checked field's value and the
// visibility of its measurement type, through the public setters of the target.
#include <vector>

#include "QelMuszMap.h"

bool QelMuszMap::SetInstrumentMap(InstrumentTable table) {
  instruments = std::move(table);
  return true;
}

std::set<std::string> QelMuszMap::GetInstrumentSerials() const {
  std::set<std::string> serials;
  for (const auto& entry : instruments) serials.insert(entry.first);
  return serials;
}

void QelMuszMap::ChooseInstrumentSerial(const std::set<std::string>& serials,
                                        const std::function<bool(const std::string&)>& offer) {
  for (const std::string& serial : serials) {
    if (serial == kPlaceholderSerial) continue;
    if (offer(serial)) return;
  }
  offer(kPlaceholderSerial);
}

void QelMuszMap::SetInstrumentSerial() {
  ChooseInstrumentSerial(GetInstrumentSerials(), [this](const std::string& serial) {
    std::string err;
    return SetValue("MUSZER_GYARISZAM", serial, &err);
  });
}

bool QelMuszMap::SetMeresId(std::string id) {
  openMttId = std::move(id);
  return true;
}

// A field the target's kind lacks is passed over; a field it knows but refuses makes the answer
// false, while the copy goes on with the rest.
bool QelMuszMap::CopyDataTo(QelMuszMap* target) {
  target->SetInstrumentMap(instruments);
  target->SetMeresId(GetMeresId());
  std::vector<std::string> names;
  if (!GetCheckedFieldNames(names)) return false;
  bool result = true;
  for (const std::string& field : names) {
    if (field == "MERESVEZERLO_PRG_SORSZAM") continue;
    std::string value;
    if (!GetValue(field, &value)) continue;
    int type = -1;
    const bool known = target->GetFieldType(field, &type);
    std::string err;
    if (!target->SetValue(field.c_str(), value, &err) && known) result = false;
    std::string mtipId;
    if (!GetFieldMeasureType(field, mtipId)) continue;
    target->SetMeasureTypeVisible(mtipId, IsMeasureTypeHidden(mtipId));
  }
  return result;
}
