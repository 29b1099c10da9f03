// The choice of a certificate's instrument, shared by the station's pages and the instrument
// library's frames: the loaded kind's instruments are offered to the map in ascending byte order
// of their serials, the placeholder serial last.
#pragma once

#include <functional>
#include <set>
#include <string>

class QelMuszMap;

namespace instrument {

// The serial written when no instrument of the kind qualifies.
inline constexpr const char* kPlaceholderSerial = "1111111";

// Offers every serial but the placeholder until one is accepted; the placeholder when none is.
void ChooseSerial(const std::set<std::string>& serials, const std::function<bool(const std::string&)>& offer);

// The walk over the map's instrument list, each serial offered as "MUSZER_GYARISZAM".
void SetInstrumentSerial(QelMuszMap& map);

}  // namespace instrument
