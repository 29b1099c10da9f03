// The instrument check: whether the register knows the serial, the instrument is active, its
// calibration and accuracy check are valid by the workstation clock and it suits the loaded kind;
// an accepted instrument's register data are copied into fifteen fields of the certificate.
#include <string_view>

#include "QelCliStl/DbDescError.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"
#include "QelUtils/QelDateTime.h"

namespace {

std::string Column(const std::map<std::string, std::string>& row, const char* name) {
  auto it = row.find(name);
  return it == row.end() ? std::string() : it->second;
}

// Byte-wise; when one is a prefix of the other, the shorter is the smaller. A date-only text
// therefore counts as expired on its own day.
bool Before(std::string_view a, std::string_view b) { return a < b; }

struct Suitability {
  int position;  // -1: no test
  const char* message;
};

Suitability SuitabilityOf(const std::string& kind) {
  const std::string prefix(21, '0');
  if (kind.size() != 23 || kind.compare(0, 21, prefix) != 0) return {-1, nullptr};
  const int n = (kind[21] - '0') * 10 + (kind[22] - '0');
  switch (n) {
    case 1: return {0, "A műszer nem alkalmas A1 típusú tanúsítvány mérésére!"};
    case 2: return {1, "A műszer nem alkalmas A2 típusú tanúsítvány mérésére!"};
    case 3: return {2, "A műszer nem alkalmas A3 típusú tanúsítvány mérésére!"};
    case 4: return {3, "A műszer nem alkalmas A4 típusú tanúsítvány mérésére!"};
    case 5: return {5, "A műszer nem alkalmas B1 típusú tanúsítvány mérésére!"};
    default: break;
  }
  if ((n >= 6 && n <= 11) || (n >= 13 && n <= 16))
    return {7, "A műszer nem alkalmas adminisztratív tanúsítvány kiállítására!"};
  return {-1, nullptr};
}

}  // namespace

int QelTanusBase::CheckInstrument(QelMuszMap& map, std::string serial, std::string* err) {
  try {
    auto found = instruments.find(serial);
    if (found == instruments.end()) {
      *err = "A műszer nem található (ismeretlen gyáriszám)!";
      return 10002;
    }
    const auto& row = found->second;
    if (Column(row, "MUS_AKTIV") != "1") {
      *err = "Inaktív műszer (a műszer mérésre nem használható)!";
      return 10002;
    }
    // The workstation's clock, as local time.
    qelDate::QelDateTime clock;
    const std::string now = clock.SetNow().ToString(true);
    if (Before(Column(row, "MUS_HITELERV"), now)) {
      *err = "A műszer hitelesség érvényessége lejárt!";
      return 10002;
    }
    if (Before(Column(row, "MUS_KALIB_VEG"), now)) {
      *err = "A műszer pontosságellenőrzés érvényessége lejárt!";
      return 10002;
    }
    const Suitability rule = SuitabilityOf(GetTanusitvanyTipus(map));
    if (rule.position >= 0) {
      const std::string flags = Column(row, "MUS_ALK");
      if (size_t(rule.position) >= flags.size() || flags[rule.position] != '1') {
        *err = rule.message;
        return 10002;
      }
    }
    const std::pair<const char*, std::string> copies[] = {
        {"MUSZER_GYARTO_VERZIO", Column(row, "MUS_GYART") + "/" + Column(row, "MUS_TIP")},
        {"MUSZER_GYARTO", Column(row, "MUS_GYART")},
        {"MUSZER_VERZIO", Column(row, "MUS_TIP")},
        {"MUSZER_CRC", Column(row, "MUS_CHK")},
        {"MUSZER_ALKALMAS", Column(row, "MUS_ALK")},
        {"MUSZER_JOVAHAGYASI_SZAM", Column(row, "MUS_JOVHSZ")},
        {"MUSZER_KFF_ENGEDELYSZAM", Column(row, "MUS_KFFENGSZ")},
        {"MUSZER_HITELESITES_ERVENYES", Column(row, "MUS_HITELERV")},
        {"MUSZER_HITELESITES_NEV", Column(row, "MUS_HITINTEZET")},
        {"MUSZER_HITELESITES_CIM", Column(row, "MUS_HIT_CIM")},
        {"MUSZER_HITELESITES_VEGEZTE", Column(row, "MUS_HITVEGZO")},
        {"MUSZER_PONTOSSAG_NEV", Column(row, "MUS_PONTCEG")},
        {"MUSZER_PONTOSSAG_CIM", Column(row, "MUS_PONT_CIM")},
        {"MUSZER_PONTOSSAG_VEGEZTE", Column(row, "MUS_PONTVEGZO")},
        {"MUSZER_PONTOSSAG_ERVENYES", Column(row, "MUS_KALIB_VEG")},
    };
    for (const auto& [field, value] : copies)
      if (!SetData(map, field, value, err)) return 10002;
    return 0;
  } catch (const DbDescError& e) {
    return e.GetCode();
  }
}
