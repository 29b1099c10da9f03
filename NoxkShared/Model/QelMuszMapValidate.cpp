// The pre-save validation of the measurement map: the limit intervals, the checked fields, the
// data of every visible measurement type with its own checks, and the smoke-test limit pairs of
// the B1 certificate kind. The first step that fails leaves its message alone in the text.
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "DbIds/FixedIds.h"
#include "EvaluationPlan_p.h"
#include "QelMuszMap.h"
#include "QelMuszMapChecks_p.h"

using evalcheck::Read;

namespace {

// Matches the whole name and feeds just the branch for fields that are not cell fields. An empty
// N_ZARASSZOG, for example, is not reported as missing there; CheckDwellAngleLimits judges it
// later if its measurement type is among the checked ones.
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

// One filled side is enough: with GY_SZONDA_MERET empty and F_SZONDA_MERET set, the row passes.
// The rows are asked in this order, so the first pair with both sides blank gives the message.
const LimitPair kB1Pairs[] = {
    {"GY_GYORSITASOK_SZAMA_MIN", "F_GYORSITASOK_SZAMA_MIN", "Hiányzó 'Kond. gyorsítások száma (db)' határérték adat!"},
    {"GY_N_MAX_MERESI_IDO_MIN", "F_N_MAX_MERESI_IDO_MIN", "Hiányzó 'n(max) mérési idő (s)' határérték adat!"},
    {"GY_FORDULATONTARTAS", "F_FORDULATONTARTAS", "Hiányzó 'Fordulatszámon tartási idő (tx(s))' határérték adat!"},
    {"GY_MERESI_MODUSZ", "F_MERESI_MODUSZ", "Hiányzó 'Mérési módusz' határérték adat!"},
    {"GY_SZONDA_MERET", "F_SZONDA_MERET", "Hiányzó 'Szonda méret' határérték adat!"},
};

}  // namespace

// The interval check has to come first, because CheckMissingData clears the text at its start and
// again on success, which would wipe an interval message.
bool QelMuszMap::Validate(std::string& text) {
  if (!CheckLimitIntervals(text)) return false;
  return CheckMissingData(text);
}

bool QelMuszMap::CheckMissingData(std::string& text) {
  text.clear();
  auto untyped = [&text](const std::string& field) {
    text = "A " + field + " nevü virtuális mező nem található!)";
    return false;
  };
  auto missing = [&text](const std::string& field) {
    text = "Hiányzó " + field + " adat!";
    return false;
  };
  // Measurement type id -> the first value among its checked limit and value fields.
  std::map<std::string, std::string> perType;
  // Taken before the look-ups below. If it has moved on by the end of the walk, the pointers
  // gathered on the way may belong to an older layout and the plan is not kept.
  const uint64_t generation = Generation();
  const std::shared_ptr<grid::EvaluationPlan> plan = grid::HeldPlan(*this);
  if (plan && plan->missing.resolved) {
    // What the look-ups answered for each field stands while the generation does; the values
    // are read afresh.
    const grid::MissingDataPlan& planned = plan->missing;
    // Both vectors run parallel to mtipIds, with f.slot as the index. If two fields of slot 0 read
    // "" and "12", firsts[0] ends as "12", and a later "13" is ignored.
    std::vector<std::string> firsts(planned.mtipIds.size());
    std::vector<bool> seen(planned.mtipIds.size(), false);
    using Kind = grid::PlannedCheckedField::Kind;
    for (const grid::PlannedCheckedField& f : planned.fields) {
      std::string value;
      GetPlannedData(*this, f.name, f.read, &value);
      switch (f.kind) {
        case Kind::CellOutOfRange: break;
        case Kind::CellInRange:
          seen[f.slot] = true;
          if (firsts[f.slot].empty()) firsts[f.slot] = std::move(value);
          break;
        case Kind::Data:
          if (value.empty() && !f.exempt) return missing(f.name);
          break;
      }
    }
    // The ids were copied out of a map in key order, so hinting at the end is right and spares a
    // search for each insertion.
    for (size_t i = 0; i < firsts.size(); ++i)
      if (seen[i]) perType.emplace_hint(perType.end(), planned.mtipIds[i], std::move(firsts[i]));
  } else {
    std::vector<std::string> names;
    {
      // The checked list is no part of the grid's layout.
      QuietScope quiet(*this);
      for (const auto& [field, flag] : CreateKey("ELLENORIZENDO", "MEZONEVEK"))
        if (flag == "1") names.push_back(field);
    }
    // The answers are kept only where the index gave them, so that a planned pass creates
    // nothing a look-up would.
    grid::MissingDataPlan made;
    // Can only drop to false during the walk. One field answered without the indexes makes the
    // whole plan unusable, while the validation itself goes on as usual.
    bool plannable = plan != nullptr;
    std::vector<const std::string*> typeOf;
    for (const std::string& field : names) {
      std::string value;
      // Read before the plan questions below, since the read can build the cell field index that
      // KnownCellFieldHolders and PlanRead merely look up.
      GetData(*this, field, &value);
      grid::PlannedCheckedField planned;
      planned.name = field;
      if (plan != nullptr) PlanRead(*this, field, planned.read);
      plannable = plannable && grid::KnownCellFieldHolders(*this) != nullptr;
      if (IsCellField(field)) {
        int code = -1;
        plannable = plannable && grid::FieldTypeCodes(*this, *this) != nullptr;
        if (!GetFieldType(field, &code)) return untyped(field);
        // A cell field with a code from 0 to 3 counts towards its type. One with another code,
        // such as 8, is neither reported as missing nor entered in perType.
        planned.kind = code < 0 || code > 3 ? grid::PlannedCheckedField::Kind::CellOutOfRange
                                            : grid::PlannedCheckedField::Kind::CellInRange;
        if (code >= 0 && code <= 3) {
          // A cell field that no type lists goes under the empty id, which is never reported.
          std::string mtipId;
          GetFieldMeasureType(field, mtipId);
          // The entry is made even for an empty value, so that the type still reaches the checks
          // below. Map nodes do not move on insertion, which keeps the key address stored in
          // typeOf valid while further types are added.
          auto& first = *perType.try_emplace(mtipId).first;
          if (first.second.empty()) first.second = value;
          typeOf.push_back(&first.first);
        } else {
          typeOf.push_back(nullptr);
        }
      } else {
        planned.exempt = IsExempt(field);
        typeOf.push_back(nullptr);
        if (value.empty() && !planned.exempt) return missing(field);
      }
      made.fields.push_back(std::move(planned));
    }
    // An early return above skips this block, so after a missing field the next validation makes
    // the full walk again.
    if (plannable && Generation() == generation) {
      std::map<std::string_view, size_t> slots;
      for (const auto& [mtipId, value] : perType) {
        slots.emplace(mtipId, made.mtipIds.size());
        made.mtipIds.push_back(mtipId);
      }
      // Slots can be given only now, as a type met later in the walk may sort before an earlier
      // one. Every non-null typeOf points to a key of perType, so at() finds it.
      for (size_t i = 0; i < made.fields.size(); ++i)
        if (typeOf[i] != nullptr) made.fields[i].slot = slots.at(*typeOf[i]);
      made.resolved = true;
      plan->missing = std::move(made);
    }
  }

  bool checked = false;
  if (!CheckMeasuringMode(text, checked)) return false;
  if (!CheckProbeSize(text, checked)) return false;

  for (const auto& [mtipId, value] : perType) {
    // Starts true for each type, so a type without a check of its own is reported when its value
    // is empty. The special checks set it to false where an empty value is acceptable.
    bool evaluateLimits = true;
    bool passed = true;
    namespace measures = ids::noxknaplo::MERES_TIPUS;
    if (mtipId == measures::kIgnitionAdvance) {
      bool gasMismatch = false;
      bool normalMismatch = false;
      passed = CheckIgnitionTiming(text, true, evaluateLimits, gasMismatch, normalMismatch);
    } else if (mtipId == measures::kDwellAngle) {
      passed = CheckDwellAngleLimits(text, evaluateLimits);
    } else if (mtipId == measures::kEngineTemperature || mtipId == measures::kDieselEngineTemperature) {
      passed = CheckEngineTemperatureLimits(text, evaluateLimits);
    }
    if (!passed) return false;
    // Leaves evaluateLimits as it was for a type outside the lambda table, so the answer of the
    // checks above still counts.
    if (!CheckLambdaProbeLimits(mtipId, true, text, evaluateLimits)) return false;
    if (evaluateLimits && value.empty() && !mtipId.empty() && !IsMeasureTypeHidden(mtipId)) {
      std::string caption;
      GetMeasureTypeCaption(mtipId, caption);
      text = "Hiányzó " + caption + " adat!";
      return false;
    }
  }

  if (GetTanusitvanyTipus() == ids::noxkmuszer::TAN_FAJTA::kB1) {
    // A lone comma counts as no limit, the same as in Blanked of the value checks.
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
