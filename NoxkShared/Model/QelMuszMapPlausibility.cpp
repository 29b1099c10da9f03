// The measurement map's plausibility rules: the fault memories of the two measurements, the B1
// measuring mode and probe size, and whether a lambda-calculation check belongs to the measurement.
#include "DbIds/FixedIds.h"
#include "QelMuszMap.h"
#include "QelMuszMapChecks_p.h"

using evalcheck::Read;

namespace {

// Only B1 limits its two values; the factory value is tested first and a refusal stops the check.
bool CheckB1Pair(QelMuszMap& map, const char* factory, const char* regulation, const char* first, const char* second,
                 const char* message, std::string& text, bool& applied) {
  const std::string kind = map.GetTanusitvanyTipus();
  applied = false;
  const std::string factoryValue = Read(map, factory);
  const std::string regulationValue = Read(map, regulation);
  if (kind != ids::noxkmuszer::TAN_FAJTA::kB1) return true;
  for (const std::string& value : {factoryValue, regulationValue})
    if (!value.empty() && value != first && value != second) {
      text += message;
      return false;
    }
  applied = true;
  return true;
}

}  // namespace

// Each mode is judged on its own: a count field the kind lacks skips only its own mode. The
// result setters get an error text of their own so the caller's reasons are never replaced.
bool QelMuszMap::CheckFaultMemory(std::string& text) {
  struct Mode {
    const char* count;
    const char* result;
    const char* message;
  };
  static const Mode modes[] = {
      {"N_HIBATAROLO_DB", "N_HIBATAROLO_HIBAK_EREDMENY_EID",
       "A normál hibatároló nem üres! A mérés megfeleltként nem menthető.\r\n"},
      {"G_HIBATAROLO_DB", "G_HIBATAROLO_HIBAK_EREDMENY_EID",
       "A gázos hibatároló nem üres! A mérés megfeleltként nem menthető.\r\n"},
  };
  bool passed = true;
  for (const Mode& mode : modes) {
    std::string count;
    if (!GetValue(mode.count, &count)) continue;
    const bool fault = StrToDouble(count) > 0;
    std::string err;
    SetValue(mode.result, fault ? ids::noxkmuszer::ERTEKELES::kFailed : ids::noxkmuszer::ERTEKELES::kPassed, &err);
    if (!fault) continue;
    text += mode.message;
    passed = false;
  }
  return passed;
}

bool QelMuszMap::CheckMeasuringMode(std::string& text, bool& modeChecked) {
  return CheckB1Pair(*this, "GY_MERESI_MODUSZ", "F_MERESI_MODUSZ", "A", "B",
                     "A mérési módusz csak A vagy B értékű lehet!\r\n", text, modeChecked);
}

bool QelMuszMap::CheckProbeSize(std::string& text, bool& sizeChecked) {
  return CheckB1Pair(*this, "GY_SZONDA_MERET", "F_SZONDA_MERET", "1", "2",
                     "A szonda méret csak 1 vagy 2 értékű lehet!\r\n", text, sizeChecked);
}

bool QelMuszMap::HasLambdaCheck() {
  const std::string normalId = Read(*this, "BELSO_MERESAZON");
  const std::string gasId = Read(*this, "BELSO_MERESAZON_GAZOS");
  const std::string kind = GetTanusitvanyTipus();
  const std::string lambdaMode = Read(*this, "LAMBDA_SZONDA_MERESI_MOD_ID");
  if (normalId.empty() && gasId.empty()) return false;
  namespace kinds = ids::noxkmuszer::TAN_FAJTA;
  if (kind == kinds::kA2 || kind == kinds::kA3) return true;
  if (kind == kinds::kA4) return lambdaMode == ids::noxkmuszer::LAMBDA_MERESI_MOD::kWideBandLambda;
  return false;
}
