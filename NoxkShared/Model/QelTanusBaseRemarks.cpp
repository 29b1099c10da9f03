// The remarks a closed or broken-off instrument test leaves in MEGJEGYZES: the measurement types
// whose regulation limits were filled, idle CO values below their minimum, the alternative engine
// temperature, the base ignition, the reason for a special rpm handling and an OBD re-measurement.
// Every writer puts its lines in front of the text the field holds.
#include <set>
#include <string>
#include <vector>

#include "DbIds/FixedIds.h"
#include "ModelVariant.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"
#include "RecordText_p.h"

namespace {

const char kRemarkField[] = "MEGJEGYZES";

}  // namespace

void QelTanusBase::AddRegulationLimits(QelMuszMap& map) {
  std::vector<std::string> names;
  if (!GetCheckedFieldNames(map, &names)) return;
  // Each caption once, in byte order, whatever order the fields come in.
  std::set<std::string> captions;
  for (const std::string& name : names) {
    int kind = -1;
    if (!map.GetFieldKind(name, kind) || kind != 1) continue;
    int type = -1;
    if (!GetFieldType(map, name, &type) || (type != 0 && type != 1)) continue;
    std::string caption;
    if (!map.GetFieldCaption(name, caption)) continue;
    std::string value;
    if (!GetData(map, name, &value) || value.empty() || value == ",") continue;
    captions.insert(caption);
  }
  if (captions.empty()) return;
  std::string previous;
  if (!GetData(map, kRemarkField, &previous)) return;
  std::string joined;
  for (const std::string& caption : captions) {
    if (!joined.empty()) joined += ", ";
    joined += caption;
  }
  std::string ignored;
  SetData(map, kRemarkField, "Rendeleti határértékek: " + joined + ".\r\n" + previous, &ignored);
}

void QelTanusBase::AddLimitRemarks(QelMuszMap& map) {
  std::string previous;
  GetData(map, kRemarkField, &previous);
  std::string lines;
  bool below = false;
  bool evaluate = false;
  map.CheckIdleCo(below, evaluate);
  if (below) lines = "A mért Alapjárati CO érték alacsonyabb a határérték minimumánál.\r\n";
  below = false;
  map.CheckRaisedIdleCo(below, evaluate);
  if (below) lines += "A mért Emelt üresjárati CO érték alacsonyabb a határérték minimumánál.\r\n";
  if (lines.empty()) return;
  std::string ignored;
  SetData(map, kRemarkField, lines + previous, &ignored);
}

int QelTanusBase::AddTemperatureRemarks(QelMuszMap& map, bool obdRemeasured, std::string* err) {
  std::string spare;
  if (err == nullptr) err = &spare;
  // Reads the remark afresh and puts the line in front; a remark that cannot be read skips it.
  auto prepend = [&](const std::string& line) {
    std::string previous;
    if (!GetData(map, kRemarkField, &previous)) return true;
    return SetData(map, kRemarkField, line + previous, err);
  };
  auto read = [&](const char* field, std::string* value) { return GetData(map, field, value) && !value->empty(); };

  std::string value;
  if (read("MOTORHOMERSEKLET_ALTERNATIV", &value) && !prepend("Alternatív motorhőmérséklet: " + value + "\r\n"))
    return 10002;
  if (read("ALAPELOGYUJTAS_FHP", &value)) {
    const std::string line = GetModelDeliverable() == ModelDeliverable::XmlLibrary
                                 ? "Alapelőgyújtás helye: " + value + ".\r\n"
                                 : value + "\r\n";
    if (!prepend(line)) return 10002;
  }
  // Only the two exceptional handlings have a reason; any other id adds no line.
  if (read("SPEC_FORDULATSZAM_KEZELES_ID", &value)) {
    namespace handling = ids::noxkmuszer::SPEC_FORD;
    const char* reason = value == handling::kAutomatic ? "Kivételkezelés oka: nyomatékváltóval szerelt jármű.\r\n"
                         : value == handling::kBefore1980 ? "Kivételkezelés oka: 1980. előtt gyártott jármű.\r\n"
                                                          : nullptr;
    if (reason != nullptr && !prepend(reason)) return 10002;
  }
  if (obdRemeasured) {
    std::string ignored;
    std::string previous;
    if (GetData(map, kRemarkField, &previous))
      SetData(map, kRemarkField, "OBD kommunikációs hiba miatt újramérve A3 tanúsítvány szerint.\r\n" + previous,
              &ignored);
  }
  return 0;
}
