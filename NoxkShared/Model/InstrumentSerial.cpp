// The shared instrument choice.
#include "InstrumentSerial.h"

#include "QelMuszMap.h"

namespace instrument {

void ChooseSerial(const std::set<std::string>& serials, const std::function<bool(const std::string&)>& offer) {
  for (const std::string& serial : serials) {
    // Skipped here so that a set holding the placeholder does not spend it before the real serials
    // have been tried.
    if (serial == kPlaceholderSerial) continue;
    if (offer(serial)) return;
  }
  // Reached with an empty set too; the answer is dropped.
  offer(kPlaceholderSerial);
}

void SetInstrumentSerial(QelMuszMap& map) {
  ChooseSerial(map.GetInstrumentSerials(), [&map](const std::string& serial) {
    std::string err;
    return map.SetValue("MUSZER_GYARISZAM", serial, &err);
  });
}

}  // namespace instrument
