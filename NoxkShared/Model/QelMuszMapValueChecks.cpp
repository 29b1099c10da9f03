// The evaluation's checks of single values and of one measurement type's limits: fuel against the
// instrument's measurements, engine temperature, base ignition timing, dwell angle, the per-type
// limit check and the lambda-probe types routed to it.
#include <unordered_map>
#include <vector>

#include "DbIds/FixedIds.h"
#include "ModelVariant.h"
#include "QelMuszMap.h"
#include "QelMuszMapChecks_p.h"
#include "RecordText_p.h"

using evalcheck::Id;
using evalcheck::Read;

namespace {

const char* const kFuelMismatch =
    "A műszertől kapott adatok nem felelnek meg a gépjárműnél beállított hajtóanyagnak!\r\n";
// First half of a sentence; the caller appends the half that names the factory or the regulation
// temperature.
const char* const kAlternativeHead = "Alternatív motorhőmérséklet megadása esetén nincs szükség a\r\n";
const char* const kMinimumTemperature = "A motorhőmérséklet minimum 50°C kell legyen!\r\n";

// An empty limit is not too low, it is simply not given. The bound itself passes: "50" is accepted
// and "49" is refused.
bool IsTemperatureTooLow(const std::string& text) { return !text.empty() && QelMuszMap::StrToDouble(text) < 50.0L; }

// The instrument's place of one mode against the entered place. The XML interface library knows
// no separate case for a held but empty place: it compares whatever it read.
void CheckInstrumentPlace(QelMuszMap& map, const char* field, const std::string& entered, const char* notFound,
                          const char* notSet, const char* differs, std::string& text, bool& mismatch, bool& passed) {
  std::string place;
  const bool held = map.GetValue(field, &place);
  // Here a place that is not held does not end the check: notFound is appended and the comparison
  // follows, so one call can add both messages and set mismatch as well.
  if (GetModelDeliverable() == ModelDeliverable::XmlLibrary) {
    if (!held) {
      text += notFound;
      passed = false;
    }
    if (place != entered) {
      text += differs;
      mismatch = true;
      passed = false;
    }
    return;
  }
  // Outside the XML library one call adds at most one message. A place that is not held fails the
  // check without counting as a mismatch, while an empty or different one sets both.
  if (!held) {
    text += notFound;
  } else if (place.empty()) {
    text += notSet;
    mismatch = true;
  } else if (place != entered) {
    text += differs;
    mismatch = true;
  } else {
    // A match leaves before the line below. The passed flag is only ever lowered here, so a
    // failure found earlier by the caller survives.
    return;
  }
  passed = false;
}

// Whole-text match of a lambda-probe type to the root of its fields.
const char* LambdaFieldBase(const std::string& mtipId) {
  struct Row {
    int ids[4];
    const char* root;
  };
  // The column gives the number at the end of the field name: id 67 stands third in its row, so it
  // maps to "SZAMITOTT_LAMBDA_3".
  static const Row rows[] = {
      {{40, 44, 65, 70}, "TESZT_FORDULATSZAM_"}, {{41, 45, 66, 71}, "SZONDA_FESZ_UGRAS_"},
      {{42, 46, 67, 72}, "SZAMITOTT_LAMBDA_"},   {{43, 47, 68, 73}, "JEL_SZONDA_ARAM_"},
      {{61, 62, 69, 74}, "SZONDA_FESZULTSEG_"},
  };
  // Asked for every measurement type twice a save, so hashed.
  static const std::unordered_map<std::string, std::string> table = [] {
    std::unordered_map<std::string, std::string> t;
    for (const Row& row : rows)
      for (int test = 0; test < 4; ++test) t.emplace(Id(row.ids[test]), row.root + std::to_string(test + 1));
    return t;
  }();
  // The table does not change after its first use, so the returned pointer stays valid for the
  // caller. Null means that the type is not a lambda-probe type.
  const auto found = table.find(mtipId);
  return found == table.end() ? nullptr : found->second.c_str();
}

std::string Blanked(const std::string& text) {
  const std::string value = records::TrimBlanks(text);
  return value == "," ? std::string() : value;
}

}  // namespace

// Appends, so the reasons gathered before stay; both hidden modes report the normal one only.
int QelMuszMap::CheckFuelMatch(std::string& text) {
  // Returns 1 for a match and 0 for a mismatch. A measurement id counts against the fuel when the
  // column of its mode is hidden.
  const std::string normalId = Read(*this, "BELSO_MERESAZON");
  const std::string gasId = Read(*this, "BELSO_MERESAZON_GAZOS");
  namespace gridColumns = ids::noxkmuszer::MUSZERTAN_OSZLOPOK;
  if (IsColumnHidden(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kBase, gridColumns::kNormalValue) && !normalId.empty()) {
    text += kFuelMismatch;
    text += "A mérés a hajtóanyag szerint nem vár normál mért értékeket.";
    return 0;
  }
  if (IsColumnHidden(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kBase, gridColumns::kGasValue) && !gasId.empty()) {
    text += kFuelMismatch;
    text += "A mérés a hajtóanyag szerint nem vár gázos mért értékeket.";
    return 0;
  }
  return 1;
}

bool QelMuszMap::CheckEngineTemperatureLimits(std::string& text, bool& evaluateLimits) {
  // Stays false on failure and also when an alternative temperature is given, so the save does not
  // then demand a measured value.
  evaluateLimits = false;
  const std::string kind = GetTanusitvanyTipus();
  const std::string factory = Read(*this, "GY_MOTORHOMERSEKLET");
  const std::string regulation = Read(*this, "F_MOTORHOMERSEKLET");
  const std::string alternative = Read(*this, "MOTORHOMERSEKLET_ALTERNATIV");
  namespace kinds = ids::noxkmuszer::TAN_FAJTA;
  // For these three kinds the alternative excludes both limits, and the factory limit is asked
  // first. For other kinds an alternative beside a limit passes, and the 50 degree minimum is not
  // applied.
  if ((kind == kinds::kA3 || kind == kinds::kB1 || kind == kinds::k2U) && !alternative.empty()) {
    if (!factory.empty()) {
      text += kAlternativeHead;
      text += "gyári motorhőmérséklet megadására!\r\n";
      return false;
    }
    if (!regulation.empty()) {
      text += kAlternativeHead;
      text += "rendeleti motorhőmérséklet megadására!\r\n";
      return false;
    }
  }
  // With a factory limit of "45" this fails; with "80", or with no limit at all, it passes and
  // evaluateLimits becomes true, so an empty measured value is then reported by the caller.
  if (alternative.empty()) {
    if (IsTemperatureTooLow(factory) || IsTemperatureTooLow(regulation)) {
      text += kMinimumTemperature;
      return false;
    }
    evaluateLimits = true;
  }
  return true;
}

bool QelMuszMap::CheckIgnitionTiming(std::string& text, bool dataEntryOnly, bool& evaluateLimits, bool& gasMismatch,
                                     bool& normalMismatch) {
  // The checks below do not stop at the first failure but gather their reasons in the text, so one
  // call can return several lines.
  bool passed = true;
  evaluateLimits = false;
  const std::string place = Read(*this, "ALAPELOGYUJTAS_FHP_ID");
  const std::string mode = Read(*this, "ALAPELOGYUJTAS_MERESI_MOD_ID");
  if (place.empty()) {
    text += "Az alapelőgyújtás helye nem található!\r\n";
    passed = false;
  }
  if (mode.empty()) {
    text += "Az alapelőgyújtás mérési módja nem található!\r\n";
    passed = false;
  }
  // The pre-save validation passes true and skips the comparison with the instrument; both
  // mismatch flags then keep the values the caller gave them.
  if (!dataEntryOnly) {
    if (!Read(*this, "BELSO_MERESAZON").empty())
      CheckInstrumentPlace(*this, "N_ALAPELOGYUJTAS_FHP_MUSZERES_ID", place,
                           "Az Alapelőgyújtás helye nem található! (műszer)\r\n",
                           "Az alapelőgyújtás helye adat (normál) nem lett beállítva a műszeres mérés során!\r\n",
                           "Az alapelőgyújtás helye nem egyezik meg a műszer által visszaadott normál hellyel!\r\n",
                           text, normalMismatch, passed);
    if (!Read(*this, "BELSO_MERESAZON_GAZOS").empty())
      CheckInstrumentPlace(*this, "G_ALAPELOGYUJTAS_FHP_MUSZERES_ID", place,
                           "Az alapelőgyújtás helye nem található! (műszer)\r\n",
                           "Az alapelőgyújtás helye adat (gázos) nem lett beállítva a műszeres mérés során!\r\n",
                           "Az alapelőgyújtás helye nem egyezik meg a műszer által visszaadott gázos hellyel!\r\n",
                           text, gasMismatch, passed);
  }
  // One bound of either source is enough: a lone GY_ALAPELOGYUJTAS_MIN makes factoryLimits true.
  const bool factoryLimits =
      !Read(*this, "GY_ALAPELOGYUJTAS_MIN").empty() || !Read(*this, "GY_ALAPELOGYUJTAS_MAX").empty();
  const bool regulationLimits =
      !Read(*this, "F_ALAPELOGYUJTAS_MIN").empty() || !Read(*this, "F_ALAPELOGYUJTAS_MAX").empty();
  if (mode == ids::noxkmuszer::ALAPELOGYUJTAS_ERTEK::kNotMeasurable) {
    if (factoryLimits) {
      text += "Nem mérhető alapelőgyújtás esetén ne adjon meg gyári alapelőgyújtás határértéket!\r\n";
      passed = false;
    }
    if (regulationLimits) {
      text += "Nem mérhető alapelőgyújtás esetén ne adjon meg rendeleti alapelőgyújtás határértéket!\r\n";
      passed = false;
    }
    // Leaves with evaluateLimits still false, so the save does not ask for a timing value that
    // cannot be measured.
    return passed;
  }
  // Appended like every other reason, so nothing gathered before is lost.
  if (!factoryLimits && !regulationLimits) {
    text += "Mérhető alapelőgyújtás esetén adjon meg alapelőgyújtás határértéket!";
    passed = false;
  }
  // Set even when a reason above has failed the check, so callers must look at the return value
  // first.
  evaluateLimits = true;
  return passed;
}

bool QelMuszMap::CheckDwellAngleLimits(std::string& text, bool& evaluateLimits) {
  evaluateLimits = false;
  // The first limit found settles the answer, and the measured angles are not read. Without limits
  // the check passes only if neither angle was measured, and evaluateLimits stays false.
  for (const char* limit : {"GY_ZARASSZOG_MIN", "GY_ZARASSZOG_MAX", "F_ZARASSZOG_MIN", "F_ZARASSZOG_MAX"})
    if (!Read(*this, limit).empty()) {
      evaluateLimits = true;
      return true;
    }
  if (Read(*this, "N_ZARASSZOG").empty() && Read(*this, "G_ZARASSZOG").empty()) return true;
  text += "Mért zárásszög esetén adjon meg határértéket!\r\n";
  return false;
}

bool QelMuszMap::CheckMeasureTypeLimits(std::string mtipId, std::string fieldBase, bool dataEntryOnly,
                                        std::string& text, bool& evaluateLimits) {
  evaluateLimits = false;
  std::string caption;
  // Asked first because the messages below need the caption. A type without one fails even when it
  // has neither limits nor measurements.
  if (!GetMeasureTypeCaption(mtipId, caption)) {
    text += "A méréstípus nem meghatározható!\r\n";
    return false;
  }
  // For the base "SZONDA_FESZ_UGRAS_2" this reads GY_SZONDA_FESZ_UGRAS_2_MIN, its _MAX and the two
  // F_ fields. A field holding just "," does not count as a limit.
  bool limit = false;
  for (const char* prefix : {"GY_", "F_"})
    for (const char* suffix : {"_MIN", "_MAX"})
      if (!Blanked(Read(*this, prefix + fieldBase + suffix)).empty()) limit = true;
  const bool measured =
      !Blanked(Read(*this, "N_" + fieldBase)).empty() || !Blanked(Read(*this, "G_" + fieldBase)).empty();
  if (!limit) {
    if (!measured) return true;
    text += "A mérési eredményekhez adjon meg határértéket! (" + caption + ")\r\n";
    return false;
  }
  if (measured) {
    evaluateLimits = true;
    return true;
  }
  // A limit without a measurement is accepted during data entry. As evaluateLimits is still false,
  // CheckMissingData does not report the empty value either.
  if (dataEntryOnly) return true;
  text += "A megadott határértékhez nem történt mérés! (" + caption + ")\r\n";
  return false;
}

bool QelMuszMap::CheckLambdaProbeLimits(std::string mtipId, bool dataEntryOnly, std::string& text,
                                        bool& evaluateLimits) {
  const char* base = LambdaFieldBase(mtipId);
  // Must not touch evaluateLimits: CheckMissingData calls this for every type, after the type's
  // own check has already set the flag.
  if (base == nullptr) return true;
  if (IsMeasureTypeHidden(mtipId)) {
    // A hidden type is neither checked nor required to hold a value.
    evaluateLimits = false;
    return true;
  }
  return CheckMeasureTypeLimits(mtipId, base, dataEntryOnly, text, evaluateLimits);
}
