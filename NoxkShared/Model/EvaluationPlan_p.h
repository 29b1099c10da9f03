// The evaluation's plan of one generation of the map: for each measurement type the places its
// limit check reads, its group and the places its result cells write, found the first time the
// evaluation reaches them (with the entries those look-ups create, at the same point) and kept
// with the grid's index, so they are dropped with it when the generation moves on. Values are
// read and written through the places, never copied, so quiet writes stay visible.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "GridLookup_p.h"

namespace grid {

// A field write whose places were found once: the steps of a plain field write (no rule of its
// own, every look-up succeeding) without the look-ups.
struct PlannedWrite {
  std::string name;
  const std::string* svtId = nullptr;           // the subjective check sharing the value
  std::shared_ptr<const FieldHolders> holders;  // keeps `cells` alive
  const std::vector<std::string*>* cells = nullptr;
  std::string* dataPlace = nullptr;
  bool typed = false;
  int type = -1;
};

// An item-id write with the dictionary text field it fills first, when it has one.
struct PlannedItemWrite {
  PlannedWrite eid;
  bool hasText = false;
  PlannedWrite text;
  // The items' texts as the dictionary answered them (false: no such item); the dictionary is
  // no field, so only a change of the generation changes it.
  struct KnownText {
    std::string itemId;
    bool found = false;
    std::string text;
  };
  mutable std::vector<KnownText> texts;
};

// What a checked cell field's value does in the limit check, decided by its cell type, cell-field
// type and type code: fill a limit slot, stand as a measured value, or fail with a message.
struct FieldAction {
  static constexpr int kFirstMin = 0, kFirstMax = 1, kSecondMin = 2, kSecondMax = 3;
  enum class Op { None, Put, Normal, Gas, ByType, Fail };
  Op op = Op::None;
  int slot = 0;
  bool factory = false;
  int typeKey = 0;
  std::string message;
};

// One checked cell field as the field-type check reads it (null reads empty).
struct PlannedField {
  const std::string* cellType = nullptr;
  const std::string* fieldType = nullptr;
  const std::string* value = nullptr;
  const std::string* code = nullptr;
  // The field's name, to find a value that was missing when the field was planned.
  const std::string* name = nullptr;
  FieldAction action;
};

// The result cell of one column: the item-id writes in the order the cell's fields give them;
// `planned` false when some write needs the full path (a field rule, a failing look-up).
struct PlannedCell {
  bool resolved = false;
  bool planned = false;
  std::vector<PlannedItemWrite> writes;
};

struct TypePlan {
  bool limitsResolved = false;
  std::vector<PlannedField> fields;
  // Created by the check where it first reads them, as it always did.
  std::string* group = nullptr;
  std::string* check = nullptr;
  std::string* caption = nullptr;

  bool groupResolved = false;
  bool hasGroup = false;
  std::string resultGroup;
  PlannedCell normalCell, gasCell;
};

// A field read whose place was found once: a read that finds the field with a type, in a type's
// cell values (the last holder) or in the certificate data.
struct PlannedRead {
  bool planned = false;
  const std::string* place = nullptr;
  bool data = false;
  int type = -1;
};

// The missing-data check's checked fields in name order, each with what the look-ups answered
// for it; `slot` names its measurement type among `mtipIds` (ascending).
struct PlannedCheckedField {
  enum class Kind { Data, CellInRange, CellOutOfRange };
  std::string name;
  Kind kind = Kind::Data;
  bool exempt = false;
  size_t slot = 0;
  PlannedRead read;
};

struct MissingDataPlan {
  bool resolved = false;
  std::vector<PlannedCheckedField> fields;
  std::vector<std::string> mtipIds;
};

struct EvaluationPlan {
  std::unordered_map<const ModelKeys*, TypePlan> types;
  MissingDataPlan missing;
  // The loaded kind's id where the kind read found it.
  const std::string* kind = nullptr;
};

// Off only in tests that compare the plan with the look-ups it replaces.
inline bool& EvaluationPlanEnabled() {
  static bool enabled = true;
  return enabled;
}

// The type's plan in this generation; null when the plan or the index is switched off.
inline TypePlan* PlanOfType(ModelMap& map, const ModelKeys& keys) {
  if (!IndexEnabled() || !EvaluationPlanEnabled()) return nullptr;
  std::shared_ptr<EvaluationPlan>& plan = map.Derived<Index>().evaluation;
  if (!plan) plan = std::make_shared<EvaluationPlan>();
  return &plan->types[&keys];
}

// The plan of this generation; null when switched off.
inline EvaluationPlan* PlanOf(ModelMap& map) {
  if (!IndexEnabled() || !EvaluationPlanEnabled()) return nullptr;
  std::shared_ptr<EvaluationPlan>& plan = map.Derived<Index>().evaluation;
  if (!plan) plan = std::make_shared<EvaluationPlan>();
  return plan.get();
}

// The plan itself, held by a caller over writes that might drop the index.
inline std::shared_ptr<EvaluationPlan> HeldPlan(ModelMap& map) {
  if (!IndexEnabled() || !EvaluationPlanEnabled()) return nullptr;
  std::shared_ptr<EvaluationPlan>& plan = map.Derived<Index>().evaluation;
  if (!plan) plan = std::make_shared<EvaluationPlan>();
  return plan;
}

}  // namespace grid
