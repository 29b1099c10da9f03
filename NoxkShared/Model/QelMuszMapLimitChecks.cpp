// The evaluation's limit checks of the measurement map: governed speeds, idle and raised-idle CO
// against their minimum, the empty check of measurement type 26, and the field-type definition
// check that sorts a cell field's value into the slots of the limit evaluation.
#include <utility>

#include "DbIds/FixedIds.h"
#include "EvaluationPlan_p.h"
#include "GridLookup_p.h"
#include "QelMuszMap.h"
#include "QelMuszMapChecks_p.h"

using evalcheck::Read;

namespace {

// Of a factory and a regulation limit of one bound, the factory limit counts when both are filled;
// the two texts are never read as one number.
std::string LimitInForce(QelMuszMap& map, const std::string& factory, const std::string& regulation) {
  std::string limit = Read(map, factory);
  return limit.empty() ? Read(map, regulation) : limit;
}

// One row of the speed tables below: the map field that holds a measured speed and the line added
// to the result text when that speed is out of bounds.
struct Speed {
  std::string field;
  const char* message;
};

// Minimum of the CO checks; a measured value counts only when its column is shown and the mode's
// measurement carries an internal id.
bool CheckCoMinimum(QelMuszMap& map, const char* factoryMin, const char* regulationMin, const char* factoryMax,
                    const char* regulationMax, const char* normalField, const char* gasField, bool& belowMinimum,
                    bool& evaluateLimits) {
  // Both flags are reset first, so each early return leaves a defined pair: both false when no
  // limit is filled, belowMinimum alone when a value is too low, evaluateLimits alone when the
  // normal limit evaluation should go on. The return value is true on every path, so callers must
  // read the flags.
  belowMinimum = false;
  evaluateLimits = false;
  const std::string normal = Read(map, normalField);
  const std::string gas = Read(map, gasField);
  auto counts = [&map](const char* field, const char* idField) {
    std::string column;
    // The order matters: FindFieldColumn fills column, which IsColumnHidden then needs. A field
    // without a column stops here and does not count.
    return map.FindFieldColumn(field, column) &&
           !map.IsColumnHidden(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kBase, column) && !Read(map, idField).empty();
  };
  const bool normalCounts = counts(normalField, "BELSO_MERESAZON");
  const bool gasCounts = counts(gasField, "BELSO_MERESAZON_GAZOS");
  bool anyLimit = false;
  // Null names are skipped because the idle check passes none for its maxima. A filled maximum is
  // enough to go on to evaluation, although only the minimum is compared here.
  for (const char* limit : {factoryMin, regulationMin, factoryMax, regulationMax})
    if (limit != nullptr && !Read(map, limit).empty()) anyLimit = true;
  if (!anyLimit) return true;
  const long double minimum = QelMuszMap::StrToDouble(LimitInForce(map, factoryMin, regulationMin));
  // The comparison is strict, so a value equal to the minimum is not below it. With a minimum of
  // 0.5, a counted 0.3 in either mode sets belowMinimum, while 0.3 in a hidden column is passed
  // over without being converted.
  if ((normalCounts && QelMuszMap::StrToDouble(normal) < minimum) ||
      (gasCounts && QelMuszMap::StrToDouble(gas) < minimum)) {
    belowMinimum = true;
    return true;
  }
  evaluateLimits = true;
  return true;
}

}  // namespace

// An empty bound is not tested. A mode whose measured speeds all pass, with one at least, is set
// passed, so a corrected speed clears the failure a run before left behind.
bool QelMuszMap::CheckGovernedSpeedLimits(std::string, bool, std::string& text, bool& evaluateLimits) {
  // Each message ends with a line break because several may be appended to the same text.
  static const Speed normalSpeeds[] = {
      {"N_LESZABALYOZAS_0", "A Leszabályozás (min-1) 0-ás mért normál értéke nem felel meg a határértéknek.\r\n"},
      {"N_LESZABALYOZAS_N", "A Leszabályozás (min-1) N-es mért normál értéke nem felel meg a határértéknek.\r\n"},
      {"N_LESZABALYOZAS_N1", "A Leszabályozás (min-1) N-1-es mért normál értéke nem felel meg a határértéknek.\r\n"},
      {"N_LESZABALYOZAS_N2", "A Leszabályozás (min-1) N-2-es mért normál értéke nem felel meg a határértéknek.\r\n"},
  };
  static const Speed gasSpeeds[] = {
      {"G_LESZABALYOZAS_0", "A Leszabályozás (min-1) 0-ás mért gázos értéke nem felel meg a határértéknek.\r\n"},
      {"G_LESZABALYOZAS_N", "A Leszabályozás (min-1) N-es mért gázos értéke nem felel meg a határértéknek.\r\n"},
      {"G_LESZABALYOZAS_N1", "A Leszabályozás (min-1) N-1-es mért gázos értéke nem felel meg a határértéknek.\r\n"},
      {"G_LESZABALYOZAS_N2", "A Leszabályozás (min-1) N-2-es mért gázos értéke nem felel meg a határértéknek.\r\n"},
  };
  static const std::string kFactoryMin = "GY_LESZABALYOZAS_MIN", kRegulationMin = "F_LESZABALYOZAS_MIN",
                           kFactoryMax = "GY_LESZABALYOZAS_MAX", kRegulationMax = "F_LESZABALYOZAS_MAX";
  // Starts true and is lowered by the first speed out of bounds in either mode, so at the end it
  // agrees with the return value.
  evaluateLimits = true;
  // Both bounds are resolved once and shared by the normal and gas speeds. They stay text so that
  // an empty string can mean "no bound", which a converted number could not show.
  const std::string lower = LimitInForce(*this, kFactoryMin, kRegulationMin);
  const std::string upper = LimitInForce(*this, kFactoryMax, kRegulationMax);
  bool failed = false;
  // Checks one mode and writes its verdict to resultField. The parameter is a reference to an
  // array of exactly four rows, so a table of another length does not compile until this is
  // changed too.
  auto checkMode = [&](const Speed(&speeds)[4], const char* resultField) {
    bool measured = false;
    bool modeFailed = false;
    for (const Speed& speed : speeds) {
      const std::string value = Read(*this, speed.field);
      // An unmeasured speed neither fails nor passes the mode. If all four are empty, measured
      // stays false and the result field is left as it was.
      if (value.empty()) continue;
      measured = true;
      const long double number = StrToDouble(value);
      // Both bounds are inclusive: with limits 2800 and 3000, the speeds 2800 and 3000 pass and
      // 3001 fails. Each side is converted only when it is filled.
      const bool out =
          (!lower.empty() && number < StrToDouble(lower)) || (!upper.empty() && number > StrToDouble(upper));
      if (!out) continue;
      modeFailed = true;
      // The loop does not stop at the first failure, so the text gets one line for each speed out
      // of bounds, after whatever the caller already had in it.
      text += speed.message;
      std::string err;
      SetValue(resultField, ids::noxkmuszer::ERTEKELES::kFailed, &err);
      evaluateLimits = false;
    }
    if (measured && !modeFailed) {
      std::string err;
      SetValue(resultField, ids::noxkmuszer::ERTEKELES::kPassed, &err);
    }
    // modeFailed starts afresh for each mode, so the overall outcome is gathered here; a passing
    // gas mode cannot hide a failed normal mode.
    failed = failed || modeFailed;
  };
  // Normal runs before gas, which fixes the order of the messages in text.
  checkMode(normalSpeeds, "N_LESZABALYOZAS_EID");
  checkMode(gasSpeeds, "G_LESZABALYOZAS_EID");
  return !failed;
}

// Passes all four limits, so a raised-idle maximum on its own also leads to the limit evaluation.
bool QelMuszMap::CheckRaisedIdleCo(bool& belowMinimum, bool& evaluateLimits) {
  return CheckCoMinimum(*this, "GY_EMELT_URESJARATI_CO_MIN", "F_EMELT_URESJARATI_CO_MIN", "GY_EMELT_URESJARATI_CO_MAX",
                        "F_EMELT_URESJARATI_CO_MAX", "N_EMELT_URESJARATI_CO", "G_EMELT_URESJARATI_CO", belowMinimum,
                        evaluateLimits);
}

// Passes no maxima, so without a filled minimum this check ends with both flags false.
bool QelMuszMap::CheckIdleCo(bool& belowMinimum, bool& evaluateLimits) {
  return CheckCoMinimum(*this, "GY_ALAPJARATI_CO_MIN", "F_ALAPJARATI_CO_MIN", nullptr, nullptr, "N_ALAPJARATI_CO",
                        "G_ALAPJARATI_CO", belowMinimum, evaluateLimits);
}

// Compares nothing and reads nothing from the map; it succeeds and switches the limit evaluation
// off through the flag.
bool QelMuszMap::CheckMeasureType26(bool& evaluateLimits) {
  evaluateLimits = false;
  return true;
}

// Gathers the tables a field check reads, so that they can be looked up once and used for many
// fields. The result holds pointers to the tables rather than copies, so it must not outlive them.
QelMuszMap::FieldTypeSources QelMuszMap::FieldTypeSourcesOf(const ModelKeys* typeKeys) {
  static const std::string kCells = "CELLAMEZOK", kCellTypes = "CELLAK", kFieldTypes = "CELLAMEZO_TIPUSOK",
                           kValues = "CELLAMEZOK_ADATAI", kChecked = "ELLENORIZENDO", kCodes = "MEZOTIPUSOK",
                           kFlags = "MEZONEVEK";
  FieldTypeSources sources;
  {
    // The checked-field look-up creates the flags' key, as it always did.
    QuietScope quiet(*this);
    // CreateKey returns a reference, so flags is never null here and is dereferenced below without
    // a test.
    sources.flags = &CreateKey(kChecked, kFlags);
  }
  // The const view selects the read-only look-up. Unlike the flags, a missing codes key is not
  // created and gives null, hence the test before hashing.
  sources.codes = std::as_const(*this).FindKey(kChecked, kCodes);
  sources.hashedFlags = grid::HashedSubkeys(*this, &grid::Index::checkedFlags, *sources.flags);
  if (sources.codes != nullptr)
    sources.hashedCodes = grid::HashedSubkeys(*this, &grid::Index::fieldTypeTexts, *sources.codes);
  // Without type keys only the flags and codes are looked up; the four tables below belong to one
  // measurement type.
  if (typeKeys != nullptr) {
    auto find = [typeKeys](const std::string& key) -> const ModelSubkeys* {
      const auto k = typeKeys->find(key);
      return k == typeKeys->end() ? nullptr : &k->second;
    };
    sources.cells = find(kCells);
    sources.cellTypes = find(kCellTypes);
    sources.fieldTypes = find(kFieldTypes);
    sources.values = find(kValues);
  }
  return sources;
}

bool QelMuszMap::CheckFieldTypeDefinitions(const std::string& typeKey, const ModelSubkeys::value_type& entry,
                                           std::string& firstMin, std::string& firstMax, std::string& secondMin,
                                           std::string& secondMax, std::string& normalValue, std::string& gasValue,
                                           std::map<int, std::string>& valuesByType, LimitOrigins& origins,
                                           std::string& err) {
  // Tested before the sources are gathered, so an unflagged field costs no further look-ups and
  // counts as success. Only the entry's key is used; its value is read again through the sources.
  if (!IsCheckedField(entry.first)) return true;
  const FieldTypeSources sources = FieldTypeSourcesOf(std::as_const(*this).FindCategory(typeKey));
  return CheckFieldTypeDefinitions(sources, entry.first, firstMin, firstMax, secondMin, secondMax, normalValue,
                                   gasValue, valuesByType, origins, err);
}

// Where one cell field's check reads, found through the sources; false for a field not checked.
bool QelMuszMap::ResolveCheckedField(const FieldTypeSources& sources, const std::string& field,
                                     grid::PlannedField& found) {
  // Read in place: nothing below changes the map.
  auto at = [](const ModelSubkeys* subkeys, const std::string& subkey) -> const std::string* {
    // A missing table reads the same as a missing subkey, so callers have one null case to handle.
    if (subkeys == nullptr) return nullptr;
    const auto s = subkeys->find(subkey);
    return s == subkeys->end() ? nullptr : &s->second;
  };
  auto hashedAt = [&at](const ModelSubkeys* subkeys, const grid::SubkeyView* hashed,
                        const std::string& subkey) -> const std::string* {
    // The hashed view, when there is one, answers alone; the ordered subkeys serve only as a
    // fallback. Its entries are already pointers to the texts, so no address is taken.
    if (hashed == nullptr) return at(subkeys, subkey);
    const auto s = hashed->find(subkey);
    return s == hashed->end() ? nullptr : s->second;
  };
  const std::string* flag = hashedAt(sources.flags, sources.hashedFlags, field);
  // Only the exact text "1" marks a field as checked. For a missing flag or another text, found is
  // left untouched.
  if (flag == nullptr || *flag != "1") return false;
  static const std::string empty;
  const std::string* cell = at(sources.cells, field);
  // The cell type takes two steps, from the field to its cell and from the cell to its type. The
  // other look-ups are keyed by the field itself.
  found.cellType = at(sources.cellTypes, cell != nullptr ? *cell : empty);
  found.fieldType = at(sources.fieldTypes, field);
  found.value = at(sources.values, field);
  found.code = hashedAt(sources.codes, sources.hashedCodes, field);
  // True means only that the field is checked; each pointer in found may still be null.
  return true;
}

bool QelMuszMap::CheckFieldTypeDefinitions(const FieldTypeSources& sources, const std::string& field,
                                           std::string& firstMin, std::string& firstMax, std::string& secondMin,
                                           std::string& secondMax, std::string& normalValue, std::string& gasValue,
                                           std::map<int, std::string>& valuesByType, LimitOrigins& origins,
                                           std::string& err) {
  grid::PlannedField found;
  // An unchecked field is a success that leaves the slots, the origins and err unchanged.
  if (!ResolveCheckedField(sources, field, found)) return true;
  static const std::string empty;
  // The explicit reference return type avoids copying the text; a deduced one would return a new
  // string. A null place becomes empty text, so ClassifyField sees missing definitions as empty.
  auto text = [](const std::string* place) -> const std::string& { return place != nullptr ? *place : empty; };
  return SortFieldValue(text(found.cellType), text(found.fieldType), text(found.value), text(found.code), firstMin,
                        firstMax, secondMin, secondMax, normalValue, gasValue, valuesByType, origins, err);
}

bool QelMuszMap::SortFieldValue(const std::string& cellType, const std::string& fieldType, const std::string& value,
                                const std::string& code, std::string& firstMin, std::string& firstMax,
                                std::string& secondMin, std::string& secondMax, std::string& normalValue,
                                std::string& gasValue, std::map<int, std::string>& valuesByType, LimitOrigins& origins,
                                std::string& err) {
  // Classification does not depend on the value, so one action can be applied to different values
  // as long as the types and the code stay the same.
  return ApplyFieldAction(ClassifyField(cellType, fieldType, code), value, firstMin, firstMax, secondMin, secondMax,
                          normalValue, gasValue, valuesByType, origins, err);
}

grid::FieldAction QelMuszMap::ClassifyField(const std::string& cellType, const std::string& fieldType,
                                            const std::string& code) {
  using Op = grid::FieldAction::Op;
  // Codes are compared as text, so "00" or " 0" matches nothing here. Within each pair both codes
  // act alike in minimum, maximum and interval cells: the field type, not the code, picks the
  // bound.
  const bool regulation = code == "0" || code == "1";
  const bool factory = code == "2" || code == "3";
  grid::FieldAction action;
  auto put = [&action](int slot, bool fromFactory) {
    action.op = Op::Put;
    action.slot = slot;
    action.factory = fromFactory;
    return action;
  };
  auto wrongDefinition = [&]() {
    action.op = Op::Fail;
    action.message = "Hibás mezőtípus (" + fieldType + ") definició a (" + cellType + ") cellatípushoz!";
    return action;
  };
  using Slot = grid::FieldAction;
  namespace cells = ids::noxkmuszer::MUSZERTAN_CELLAK;
  namespace fields = ids::noxkmuszer::MUSZ_CELLA_MEZOK;
  // Minimum and maximum cells share this branch. A minimum cell with a minimum field and code "0"
  // goes to firstMin as a regulation limit; with code "2" it goes to secondMin as a factory limit.
  if (cellType == cells::kMinCell || cellType == cells::kMaxCell) {
    const bool minimum = cellType == cells::kMinCell;
    if (fieldType != (minimum ? fields::kMinField : fields::kMaxField)) return wrongDefinition();
    if (regulation) return put(minimum ? Slot::kFirstMin : Slot::kFirstMax, false);
    if (factory) return put(minimum ? Slot::kSecondMin : Slot::kSecondMax, true);
  } else if (cellType == cells::kIntervalCell) {
    // Here the factory limits take the first slots, the reverse of the one-bound cells.
    if (fieldType == fields::kMinField) {
      if (regulation) return put(Slot::kSecondMin, false);
      if (factory) return put(Slot::kFirstMin, true);
    } else if (fieldType == fields::kMaxField) {
      // For example, a maximum field with code "1" fills secondMax here, while in a maximum cell
      // it fills firstMax. A reader of the slots therefore needs the recorded origin to know whose
      // limit it holds.
      if (regulation) return put(Slot::kSecondMax, false);
      if (factory) return put(Slot::kFirstMax, true);
    } else {
      return wrongDefinition();
    }
  } else if (cellType == cells::kValueCell) {
    if (fieldType != fields::kValueField) return wrongDefinition();
    // A value cell uses the minimum slots alone, with the factory limit first as in interval
    // cells. Codes "1" and "3" have no effect here.
    if (code == "0") return put(Slot::kSecondMin, false);
    if (code == "2") return put(Slot::kFirstMin, true);
    if (code == "4") action.op = Op::Normal;
    if (code == "5") action.op = Op::Gas;
  } else if (cellType == cells::kListCell) {
    // Leading blanks, a sign, then the digits up to the first other character; none gives 0.
    size_t at = code.find_first_not_of(' ');
    // An empty or all-blank code moves to the end, so the sign test and the digit loop are skipped
    // and the number stays 0.
    if (at == std::string::npos) at = code.size();
    bool negative = false;
    // The increment steps past the sign after reading it. For "  -12x" the scan starts at the
    // minus, collects 12, stops at x and gives the key -12.
    if (at < code.size() && (code[at] == '+' || code[at] == '-')) negative = code[at++] == '-';
    long long number = 0;
    for (; at < code.size() && code[at] >= '0' && code[at] <= '9' && number < 1000000000LL; ++at)
      number = number * 10 + (code[at] - '0');
    // List cells do not check the field type, and their code is a key for valuesByType: "0" to "3"
    // do not mean limits here.
    action.op = Op::ByType;
    action.typeKey = static_cast<int>(negative ? -number : number);
  } else if (cellType == cells::kUnevaluatedCell) {
  } else if (cellType == cells::kPlainValueCell) {
    if (code == "4" || code == "9") action.op = Op::Normal;
    if (code == "5" || code == "13") action.op = Op::Gas;
  } else {
    // An unknown cell type is an error, whereas an unknown code in a known cell type is not: it
    // falls through and returns the action as it was constructed.
    action.op = Op::Fail;
    action.message = "Hibás cellatípus (" + cellType + ")";
  }
  return action;
}

// Carries out one classified action and writes at most one value. Only Fail sets err and returns
// false, and it leaves the slots and values alone.
bool QelMuszMap::ApplyFieldAction(const grid::FieldAction& action, const std::string& value, std::string& firstMin,
                                  std::string& firstMax, std::string& secondMin, std::string& secondMax,
                                  std::string& normalValue, std::string& gasValue,
                                  std::map<int, std::string>& valuesByType, LimitOrigins& origins, std::string& err) {
  using Op = grid::FieldAction::Op;
  switch (action.op) {
    case Op::None: break;
    case Op::Put: {
      // The slot number indexes both arrays, so their order must match each other and the slot
      // constants of FieldAction. Put also writes an empty value, and a later field with the same
      // slot replaces the earlier one.
      std::string* slots[] = {&firstMin, &firstMax, &secondMin, &secondMax};
      LimitOrigin* from[] = {&origins.firstMin, &origins.firstMax, &origins.secondMin, &origins.secondMax};
      *slots[action.slot] = value;
      *from[action.slot] = action.factory ? LimitOrigin::Factory : LimitOrigin::Regulation;
      break;
    }
    case Op::Normal: normalValue = value; break;
    case Op::Gas: gasValue = value; break;
    case Op::ByType:
      // An empty value adds no entry and does not erase one stored under the same key; a later
      // filled value overwrites it.
      if (!value.empty()) valuesByType[action.typeKey] = value;
      break;
    case Op::Fail: err = action.message; return false;
  }
  return true;
}
