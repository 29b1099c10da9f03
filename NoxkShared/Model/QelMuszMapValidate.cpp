// The pre-save validation of the measurement map: the limit intervals, the checked fields, the
// data of every visible measurement type with its own checks, and the smoke-test limit pairs of
// the B1 certificate kind. The first step that fails leaves its message alone in the text.
#include <vector>

#include "QelMuszMap.h"
#include "QelMuszMapChecks_p.h"

using evalcheck::Id;
using evalcheck::Read;

namespace {

bool IsExempt(const std::string& field) {
  static const char* const exempt[] = {"N_ALAPELOGYUJTAS", "G_ALAPELOGYUJTAS", "N_ZARASSZOG",     "G_ZARASSZOG",
                                       "N_ALAPJARATI_CO",  "G_ALAPJARATI_CO",  "N_ALAPJARATI_CH", "G_ALAPJARATI_CH"};
  for (const char* name : exempt)
    if (field == name) return true;
  return false;
}

struct LimitPair {
  const char* factory;
  const char* regulation;
  const char* message;
};

const LimitPair kB1Pairs[] = {
    {"GY_GYORSITASOK_SZAMA_MIN", "F_GYORSITASOK_SZAMA_MIN", "Hiányzó 'Kond. gyorsítások száma (db)' határérték adat!"},
    {"GY_N_MAX_MERESI_IDO_MIN", "F_N_MAX_MERESI_IDO_MIN", "Hiányzó 'n(max) mérési idő (s)' határérték adat!"},
    {"GY_FORDULATONTARTAS", "F_FORDULATONTARTAS", "Hiányzó 'Fordulatszámon tartási idő (tx(s))' határérték adat!"},
    {"GY_MERESI_MODUSZ", "F_MERESI_MODUSZ", "Hiányzó 'Mérési módusz' határérték adat!"},
    {"GY_SZONDA_MERET", "F_SZONDA_MERET", "Hiányzó 'Szonda méret' határérték adat!"},
};

}  // namespace

bool QelMuszMap::Validate(std::string& text) {
  if (!CheckLimitIntervals(text)) return false;
  return CheckMissingData(text);
}

bool QelMuszMap::CheckMissingData(std::string& text) {
  text.clear();
  // Measurement type id -> the first value among its checked limit and value fields.
  std::map<std::string, std::string> perType;
  std::vector<std::string> names;
  {
    // The checked list is no part of the grid's layout.
    QuietScope quiet(*this);
    for (const auto& [field, flag] : CreateKey("ELLENORIZENDO", "MEZONEVEK"))
      if (flag == "1") names.push_back(field);
  }
  for (const std::string& field : names) {
    std::string value;
    GetData(*this, field, &value);
    if (IsCellField(field)) {
      int code = -1;
      if (!GetFieldType(field, &code)) {
        text = "A " + field + " nevü virtuális mező nem található!)";
        return false;
      }
      if (code < 0 || code > 3) continue;
      // A cell field that no type lists goes under the empty id, which is never reported.
      std::string mtipId;
      GetFieldMeasureType(field, mtipId);
      std::string& first = perType[mtipId];
      if (first.empty()) first = value;
    } else if (value.empty() && !IsExempt(field)) {
      text = "Hiányzó " + field + " adat!";
      return false;
    }
  }

  bool checked = false;
  if (!CheckMeasuringMode(text, checked)) return false;
  if (!CheckProbeSize(text, checked)) return false;

  for (const auto& [mtipId, value] : perType) {
    bool evaluateLimits = true;
    bool passed = true;
    if (mtipId == Id(2)) {
      bool gasMismatch = false;
      bool normalMismatch = false;
      passed = CheckIgnitionTiming(text, true, evaluateLimits, gasMismatch, normalMismatch);
    } else if (mtipId == Id(3)) {
      passed = CheckDwellAngleLimits(text, evaluateLimits);
    } else if (mtipId == Id(1) || mtipId == Id(11)) {
      passed = CheckEngineTemperatureLimits(text, evaluateLimits);
    }
    if (!passed) return false;
    if (!CheckLambdaProbeLimits(mtipId, true, text, evaluateLimits)) return false;
    if (evaluateLimits && value.empty() && !mtipId.empty() && !IsMeasureTypeHidden(mtipId)) {
      std::string caption;
      GetMeasureTypeCaption(mtipId, caption);
      text = "Hiányzó " + caption + " adat!";
      return false;
    }
  }

  if (GetTanusitvanyTipus() == Id(5)) {
    auto blank = [this](const char* field) {
      const std::string value = Read(*this, field);
      return value.empty() || value == ",";
    };
    for (const LimitPair& pair : kB1Pairs)
      if (blank(pair.factory) && blank(pair.regulation)) {
        text = pair.message;
        return false;
      }
  }
  text.clear();
  return true;
}
