// The evaluation of the measurement map: one measurement type's values against its limits, and
// the whole certificate with its section results, instrument measurements, per-type checks and
// the pass or fail codes of the result cells.
#include <cstdint>
#include <memory>
#include <utility>

#include "DbIds/FixedIds.h"
#include "EvaluationPlan_p.h"
#include "ModelVariant.h"
#include "QelMuszMap.h"
#include "QelMuszMapChecks_p.h"

using evalcheck::Id;
using evalcheck::Read;

namespace {

bool IsXml() { return GetModelDeliverable() == ModelDeliverable::XmlLibrary; }

// Ids are compared as texts with the code ids::Code makes of each number, so an id spelled in
// another way matches none of them.
bool IsOneOf(const std::string& id, std::initializer_list<int> numbers) {
  for (const int n : numbers)
    if (id == Id(n)) return true;
  return false;
}

// The slot filled from a factory limit, else the one filled from a regulation limit; the two are
// never read as one joined number.
std::string Bound(const std::string& first, QelMuszMap::LimitOrigin firstOrigin, const std::string& second,
                  QelMuszMap::LimitOrigin secondOrigin) {
  using Origin = QelMuszMap::LimitOrigin;
  // Origin ranks above slot: a regulation limit of 5 in the first slot gives way to a factory
  // limit of 7 in the second. A filled slot with neither origin is passed over, and with nothing
  // usable the bound is empty, which callers read as no limit.
  if (firstOrigin == Origin::Factory && !first.empty()) return first;
  if (secondOrigin == Origin::Factory && !second.empty()) return second;
  if (firstOrigin == Origin::Regulation && !first.empty()) return first;
  if (secondOrigin == Origin::Regulation && !second.empty()) return second;
  return std::string();
}

// SetCellEid through the type's plan: the cell's item-id writes found once, then written through
// their places; the full path wherever a write cannot be planned or the plan went away.
void SetResultCell(QelMuszMap& map, const ModelKeys& keys, grid::PlannedCell grid::TypePlan::*slot,
                   const std::string& group, const std::string& mtipId, const std::string& columnId,
                   const std::string& itemId) {
  // The shared pointer keeps the plan, and the cell reference taken from it below, alive while the
  // look-ups run, even if the map lets go of it meanwhile.
  const std::shared_ptr<grid::EvaluationPlan> plan = grid::HeldPlan(map);
  if (!plan) {
    map.SetCellEid(group, mtipId, columnId, itemId);
    return;
  }
  // Taken before the look-ups, so the comparison further down notices any change they make to the
  // map.
  const uint64_t generation = map.Generation();
  // The plan knows a type by the address of its keys, so the caller must pass the map's own entry
  // and not a copy.
  grid::PlannedCell& cell = plan->types[&keys].*slot;
  if (!cell.resolved) {
    // SetCellEid's look-ups in its order.
    cell.planned = true;
    const auto fields = map.FoundCellFields(map, group, mtipId, columnId);
    for (const std::string& field : *fields) {
      int type = -1;
      // A field of another type or without a companion simply gets no write; only a companion
      // whose write cannot be planned sends the whole cell to the full path.
      if (!map.GetFieldType(field, &type) || (type != 6 && type != 18)) continue;
      std::string companion;
      if (!map.GetEidCompanion(field, companion)) continue;
      grid::PlannedItemWrite write;
      if (!map.PlanItemWrite(map, companion, write)) {
        cell.planned = false;
        break;
      }
      cell.writes.push_back(std::move(write));
    }
    // Writes gathered before the failing one are dropped, so a cell is written either wholly from
    // the plan or wholly by SetCellEid.
    if (!cell.planned) cell.writes.clear();
    cell.resolved = true;
  }
  if (!cell.planned || map.Generation() != generation) {
    map.SetCellEid(group, mtipId, columnId, itemId);
    return;
  }
  // A refused write is not reported: its message is dropped and the evaluation's answer stays as
  // it is.
  for (const grid::PlannedItemWrite& write : cell.writes) {
    std::string err;
    map.SetPlannedItem(map, write, itemId, &err);
  }
}

// Stems of the section result fields. Evaluate puts N_ or G_ in front and _EID or _ERT behind, so
// ZARASSZOG is read as N_ZARASSZOG_EID, N_ZARASSZOG_ERT and the same pair with G_.
const char* const kSections[] = {
    "KONDICIONALAS",
    "ALAPJARAT",
    "KONDICIONALASI_IDO",
    "KONDICIONALASI_FORDULATSZAM",
    "MOTORHOMERSEKLET",
    "EMELT_URESJARATI_FORDULATSZAM",
    "ALAPJARATI_FORDULATSZAM",
    "ZARASSZOG",
    "ALAPJARATI_CO",
    "ALAPJARATI_CH",
    "EMELT_URESJARATI_CO",
    "GYORSITASOK_SZAMA",
    "LESZABALYOZAS",
    "N_MAX_MERESI_IDO",
    "FENYELNYELES",
    "GYORSITASI_IDO",
    "JELLEMZO_FUSTOLES",
};

}  // namespace

// Gathers the type's limits and measured values from its cell fields, reduces the limits to one
// minimum and one maximum, then compares. Messages are appended to text, and the two flags are
// only ever set, so a failure noted by an earlier check survives. A false answer with neither flag
// set makes the caller fail both result cells.
bool QelMuszMap::EvaluateLimits(ModelCategories::iterator type, const std::string& normalId, const std::string& gasId,
                                std::string& text, bool& gasFailed, bool& normalFailed) {
  bool result = true;
  static const std::string kFuel = "HAJTOANYAG_ID", kCells = "CELLAMEZOK", kGroup = "MERES_TIPUS_CSOPORT",
                           kId = "AZONOSITO", kCheck = "ELLENORZES", kValue = "ERTEK";
  std::string fuel;
  GetData(*this, kFuel, &fuel);
  const int fuelGroup = GetFuelGroup(fuel);
  std::string kind;
  grid::EvaluationPlan* evaluation = grid::PlanOf(*this);
  if (evaluation != nullptr && evaluation->kind != nullptr) {
    kind = *evaluation->kind;
  } else {
    kind = GetTanusitvanyTipus();
    // Once the read made its entries, the kind is where it found it.
    if (evaluation != nullptr)
      evaluation->kind = std::as_const(*this).FindValue("TANUSITVANY_TIPUSA", "AZONOSITO", "ERTEK");
  }

  // Every field of the type adds to these in turn; the origins record whether a limit slot was
  // filled from a factory or a regulation limit, which Bound needs later.
  std::string firstMin, firstMax, secondMin, secondMax, normal, gas;
  std::map<int, std::string> valuesByType;
  LimitOrigins origins;
  ModelKeys& keys = type->second;
  grid::TypePlan* plan = grid::PlanOfType(*this, keys);
  // Without a plan each field is looked up and applied anew; with one, the look-ups are done once
  // and only the values are read again. Both ways must apply the same fields in the same order.
  if (plan == nullptr) {
    const ModelSubkeys& cellFields = keys[kCells];
    if (!cellFields.empty()) {
      const FieldTypeSources sources = FieldTypeSourcesOf(&keys);
      for (const auto& entry : cellFields)
        if (!CheckFieldTypeDefinitions(sources, entry.first, firstMin, firstMax, secondMin, secondMax, normal, gas,
                                       valuesByType, origins, text))
          return false;
    }
  } else {
    // The plan keeps pointers to the map's own texts rather than copies, so a value rewritten in
    // place is seen at the next evaluation without resolving again.
    if (!plan->limitsResolved) {
      // The look-ups the check made, made once with the entries they create.
      const ModelSubkeys& cellFields = keys[kCells];
      if (!cellFields.empty()) {
        const FieldTypeSources sources = FieldTypeSourcesOf(&keys);
        for (const auto& entry : cellFields) {
          grid::PlannedField found;
          // A field that does not resolve is left out of the plan and so adds neither a limit nor
          // a value.
          if (!ResolveCheckedField(sources, entry.first, found)) continue;
          found.name = &entry.first;
          auto at = [](const std::string* place) -> const std::string& {
            static const std::string none;
            return place != nullptr ? *place : none;
          };
          // A place that was not found is classified as empty text.
          found.action = ClassifyField(at(found.cellType), at(found.fieldType), at(found.code));
          plan->fields.push_back(std::move(found));
        }
      }
      plan->limitsResolved = true;
    }
    static const std::string empty, kValues = "CELLAMEZOK_ADATAI";
    auto at = [](const std::string* place) -> const std::string& { return place != nullptr ? *place : empty; };
    for (const grid::PlannedField& f : plan->fields) {
      const std::string* value = f.value;
      if (value == nullptr) {
        // Made since by a read, and perhaps written since in place.
        const auto values = std::as_const(keys).find(kValues);
        if (values != keys.end())
          if (const auto v = values->second.find(*f.name); v != values->second.end()) value = &v->second;
      }
      // The first field whose action fails ends the type here, before any bound is formed or
      // compared.
      if (!ApplyFieldAction(f.action, at(value), firstMin, firstMax, secondMin, secondMax, normal, gas, valuesByType,
                            origins, text))
        return false;
    }
  }
  // The two bounds are chosen independently, so the minimum may be a factory limit while the
  // maximum comes from a regulation.
  const std::string minimum = Bound(firstMin, origins.firstMin, secondMin, origins.secondMin);
  const std::string maximum = Bound(firstMax, origins.firstMax, secondMax, origins.secondMax);
  // A type that gathered values by type is not compared with the bounds here and counts as passed.
  if (!valuesByType.empty()) return true;

  // Entries the check always created where it first read them; the places kept in the plan.
  auto entry = [&keys, plan](std::string* grid::TypePlan::*slot, const std::string& key,
                             const std::string& subkey) -> const std::string& {
    // The subscripts create a missing entry as empty text, so the reference returned is valid on
    // either path.
    if (plan == nullptr) return keys[key][subkey];
    std::string*& place = plan->*slot;
    if (place == nullptr) place = &keys[key][subkey];
    return *place;
  };
  const std::string& group = entry(&grid::TypePlan::group, kGroup, kId);
  // Any check value other than 1, an absent one included, lets the type pass without a comparison.
  if (entry(&grid::TypePlan::check, kCheck, kValue) != "1") return true;

  // The caption as the map holds it when a line is written.
  static const std::string kCaption = "CAPTION";
  auto caption = [&entry]() -> const std::string& { return entry(&grid::TypePlan::caption, kCaption, kValue); };
  // Decides whether an empty value is reported at all: not for the listed certificate kinds and
  // only in the base group. Outside the XML library two captions are exempt as well, so changing
  // their wording in the data would change the verdict.
  auto missingConditions = [&]() {
    if (IsOneOf(kind, {5, 7, 9, 11, 16})) return false;
    if (group != ids::noxkmuszer::MERES_TIPUS_CSOPORT::kBase) return false;
    if (IsXml()) return true;
    const std::string& c = caption();
    return c != "Alapelőgyújtás (+- főtengely fok)" && c != "Zárásszög (%)";
  };
  // The openings end in an open bracket, which is closed here after the caption. One type can add
  // several lines, in the order of the tests below.
  auto fail = [&](const char* opening, bool& flag) {
    text += opening;
    text += caption();
    text += ")\r\n";
    flag = true;
    result = false;
  };
  // The comparison is strict, here and in above, so a value equal to its limit passes.
  auto below = [](const std::string& value, const std::string& limit) {
    const long double l = StrToDouble(limit);
    return StrToDouble(value) < l;
  };
  auto above = [](const std::string& value, const std::string& limit) {
    const long double l = StrToDouble(limit);
    return StrToDouble(value) > l;
  };
  // Fuel group 3 asks for the normal value, 4 for the gas value and 5 for both. Any other group
  // asks for neither, which leaves only the tests that depend on a measurement id.
  const bool normalGroup = fuelGroup == 3 || fuelGroup == 5;
  const bool gasGroup = fuelGroup == 4 || fuelGroup == 5;
  const char* const kNormalMissing = "A normál mért érték nincs megadva (";
  const char* const kGasMissing = "A gázos mért érték nincs megadva (";

  // From here to the gas maximum, a measurement id alone turns the tests on, whatever the fuel
  // group. An empty value reads as 0, so against a minimum of 800 it counts as too low, besides
  // being reported as missing where that applies.
  if (!normalId.empty() && !minimum.empty() && below(normal, minimum))
    fail("A normál mért érték kisebb a minimum határértéknél (", normalFailed);
  if (!gasId.empty() && !minimum.empty() && below(gas, minimum))
    fail("A gáz üzemmel mért érték kisebb a minimum határértéknél (", gasFailed);
  if (!normalId.empty() && normal.empty() && missingConditions()) fail(kNormalMissing, normalFailed);
  if (!normalId.empty() && !maximum.empty() && above(normal, maximum))
    fail("A normál mért érték nagyobb a maximum határértéknél (", normalFailed);
  if (!gasId.empty() && gas.empty() && missingConditions()) fail(kGasMissing, gasFailed);
  if (!gasId.empty() && !maximum.empty() && above(gas, maximum))
    fail("A gáz üzemmel mért érték nagyobb a maximum határértéknél (", gasFailed);
  // Without an id the fuel group decides which values are judged. This test stands first, so its
  // line precedes those of the normal value.
  if (gasId.empty() && gasGroup && !maximum.empty() && above(gas, maximum))
    fail("A gázos mért érték nagyobb a maximum határértéknél (", gasFailed);
  // An empty value is missing only where a limit asks for one; without any limit it reads as 0
  // against an empty minimum and passes.
  const bool hasLimit = !minimum.empty() || !maximum.empty();
  if (normalId.empty() && normalGroup) {
    // Here an empty value is either missing or compared, never both. An empty minimum acts as 0,
    // so a value of -2 is reported as too low even if only a maximum is given.
    if (normal.empty() && hasLimit) {
      if (missingConditions()) fail(kNormalMissing, normalFailed);
    } else if (below(normal, minimum)) {
      fail("A mért érték kisebb a minimum határértéknél (", normalFailed);
    }
  }
  if (normalId.empty() && normalGroup && !maximum.empty() && above(normal, maximum))
    fail("A megadott mért érték nagyobb a maximum határértéknél (", normalFailed);
  if (gasId.empty() && gasGroup) {
    if (gas.empty() && hasLimit) {
      if (missingConditions()) fail(kGasMissing, gasFailed);
    } else if (below(gas, minimum)) {
      fail("A gázos mért érték kisebb a minimum határértéknél (", gasFailed);
    }
  }
  return result;
}

// Section results, the presence of a measurement and the fuel are settled first, and each can end
// the evaluation; then every type is judged and its result cells are written. The answer is true
// only if no type failed.
bool QelMuszMap::Evaluate(std::string& text) {
  // The per-type checks read the same fields again for every type.
  FieldReadScope reads(*this);
  const std::string kind = GetTanusitvanyTipus();
  // For these kinds one failed section, by its id or by its word, decides the whole certificate
  // before any limit is read. A field that cannot be read does not count as failed.
  if (IsOneOf(kind, {1, 2, 3, 4, 5})) {
    for (const char* section : kSections)
      for (const char* mode : {"N_", "G_"}) {
        const std::string stem = std::string(mode) + section;
        std::string eid, word;
        const bool failed = (GetValue(stem + "_EID", &eid) && eid == ids::noxkmuszer::ERTEKELES::kFailed) ||
                            (GetValue(stem + "_ERT", &word) && word == "Rossz");
        if (failed) {
          text = "A mérés nem kaphat megfelelő minősítést.";
          return false;
        }
      }
  }
  // Remembered before the checks append anything, because the heading at the end is only put
  // before a text that began empty.
  const bool wasEmpty = text.empty();

  std::string normalId, gasId;
  // This kind gets a fixed normal id and no gas id, so its normal values take the tests that need
  // an id and its gas values those led by the fuel group.
  if (kind == ids::noxkmuszer::TAN_FAJTA::k2U) {
    normalId = "1";
  } else {
    normalId = Read(*this, "BELSO_MERESAZON");
    gasId = Read(*this, "BELSO_MERESAZON_GAZOS");
    // One of the two ids is enough; only when both are empty, and the kind is not listed here, is
    // the certificate refused.
    if (normalId.empty() && gasId.empty() && !IsOneOf(kind, {6, 7, 8, 9, 10, 11, 14, 15, 16})) {
      text = "Nem történt műszeres mérés. A műszeres tanúsítvány nem menthető.";
      return false;
    }
  }
  if (CheckFuelMatch(text) == 0) return false;

  bool overall = true;
  // The walk creates at most an empty MTIP_ID in a type, which no derived answer depends on.
  ModelCategories* walked = nullptr;
  {
    QuietScope quiet(*this);
    walked = &Categories();
  }
  ModelCategories& types = *walked;
  for (auto it = types.begin(); it != types.end(); ++it) {
    if (IsCategory(it->first)) continue;
    bool passed = true;
    bool normalFailed = false;
    bool gasFailed = false;
    static const std::string kType = "MTIP_ID", kValue = "ERTEK", kFuel = "HAJTOANYAG_ID";
    const std::string mtipId = it->second[kType][kValue];
    // The special checks below may turn this off, and then EvaluateLimits is not called for the
    // type.
    bool evaluateLimits = true;

    namespace measures = ids::noxknaplo::MERES_TIPUS;
    // Only the ignition check receives the mode flags. A failure from the dwell angle or
    // temperature check therefore falls on both cells, unless EvaluateLimits sets a flag
    // afterwards.
    if (mtipId == measures::kIgnitionAdvance) {
      passed = CheckIgnitionTiming(text, false, evaluateLimits, gasFailed, normalFailed);
    } else if (mtipId == measures::kDwellAngle) {
      passed = CheckDwellAngleLimits(text, evaluateLimits);
    } else if (mtipId == measures::kEngineTemperature || mtipId == measures::kDieselEngineTemperature) {
      passed = CheckEngineTemperatureLimits(text, evaluateLimits);
    } else if (mtipId == measures::kIdleCo || mtipId == measures::kRaisedIdleCo) {
      // A value below its minimum is judged too, so it fails with its own reason.
      bool belowMinimum = false;
      // Neither CO check gives a verdict of its own here, so a value too low is failed through
      // EvaluateLimits.
      if (mtipId == measures::kIdleCo)
        CheckIdleCo(belowMinimum, evaluateLimits);
      else
        CheckRaisedIdleCo(belowMinimum, evaluateLimits);
      evaluateLimits = evaluateLimits || belowMinimum;
    } else if (mtipId == measures::kLimitsNotEvaluated) {
      CheckMeasureType26(evaluateLimits);
    }
    if (!CheckLambdaProbeLimits(mtipId, false, text, evaluateLimits)) passed = false;
    if (!IsXml()) {
      // A flag of its own, so an earlier "do not evaluate" stands.
      bool speedsPassed = true;
      // A false answer ends the whole evaluation at once: this type and the later ones get no
      // result cells, and the heading is not added.
      if (!CheckGovernedSpeedLimits(mtipId, false, text, speedsPassed)) return false;
    }
    // The gas flag comes before the normal one in the call; both are bool, so the compiler would
    // not notice a swap.
    if (evaluateLimits && !EvaluateLimits(it, normalId, gasId, text, gasFailed, normalFailed)) passed = false;
    // The walk goes on after a failure, so the text names the failures of later types too and
    // their cells are still written.
    if (!passed) overall = false;

    // A failure that no mode claims fails both cells.
    const bool bothFailed = !passed && !normalFailed && !gasFailed;
    std::string group;
    bool hasGroup = false;
    // The answer stands while the generation does: it reads the types' ids and groups only.
    if (grid::TypePlan* plan = grid::PlanOfType(*this, it->second); plan != nullptr && plan->groupResolved) {
      hasGroup = plan->hasGroup;
      group = plan->resultGroup;
    } else {
      hasGroup = GetMeasureTypeGroup(mtipId, group);
      // The plan is fetched again because the group look-up may have changed the map since the
      // first call.
      if ((plan = grid::PlanOfType(*this, it->second)) != nullptr) {
        plan->groupResolved = true;
        plan->hasGroup = hasGroup;
        plan->resultGroup = group;
      }
    }
    // A type without a group has no cell to write, but its failure still counts in the overall
    // answer.
    if (hasGroup) {
      std::string fuel;
      GetData(*this, kFuel, &fuel);
      const int fuelGroup = GetFuelGroup(fuel);
      namespace gridColumns = ids::noxkmuszer::MUSZERTAN_OSZLOPOK;
      namespace verdicts = ids::noxkmuszer::ERTEKELES;
      // With fuel group 5 and only normalFailed set, the normal cell gets the failed code and the
      // gas cell the passed one.
      if (fuelGroup == 3 || fuelGroup == 5)
        SetResultCell(*this, it->second, &grid::TypePlan::normalCell, group, mtipId, gridColumns::kNormalEvaluation,
                      normalFailed || bothFailed ? verdicts::kFailed : verdicts::kPassed);
      if (fuelGroup == 4 || fuelGroup == 5)
        SetResultCell(*this, it->second, &grid::TypePlan::gasCell, group, mtipId, gridColumns::kGasEvaluation,
                      gasFailed || bothFailed ? verdicts::kFailed : verdicts::kPassed);
    }
  }
  if (!overall && wasEmpty && !IsXml())
    text = "A tanúsítvány a következő értékek miatt nem kaphat megfelelő minősítést:\r\n\r\n" + text;
  return overall;
}
