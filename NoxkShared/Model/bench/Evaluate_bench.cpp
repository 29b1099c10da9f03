// The clerk's save: the missing-data check and then the overall evaluation on a realistic kind
// (80 measurement types, 400 cells, 800 cell fields, every type-selected check present), against
// the same verdicts and result cells computed raw over an index of the map built in the run
// (once, and again in every pass).
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "../tests/EvaluatedType.h"
#include "../tests/GridModel.h"
#include "BenchRatios.h"
#include "QelMuszMap.h"

namespace {

using modeltest::Id;

constexpr int kTypes = 80;

// One measurement type to build: its number and the name stem, both handed to
// evaltest::AddEvaluatedType.
struct TypeSpec {
  int mtip;
  std::string stem;
};

std::vector<TypeSpec> Types() {
  const std::vector<TypeSpec> special = {{1, "MOTORHOMERSEKLET_T"},
                                         {2, "ALAPELOGYUJTAS"},
                                         {3, "ZARASSZOG"},
                                         {5, "ALAPJARATI_CO"},
                                         {8, "EMELT_URESJARATI_CO"},
                                         {11, "OLAJHOMERSEKLET"},
                                         {26, "T26"},
                                         {40, "TESZT_FORDULATSZAM_1"},
                                         {41, "SZONDA_FESZ_UGRAS_1"},
                                         {42, "SZAMITOTT_LAMBDA_1"},
                                         {43, "JEL_SZONDA_ARAM_1"},
                                         {61, "SZONDA_FESZULTSEG_1"}};
  std::vector<TypeSpec> types = special;
  // The twelve listed types keep their own numbers, and the remaining 68 get 112 to 179, above the
  // highest listed number (61), so no two types share a number.
  for (int t = static_cast<int>(types.size()); t < kTypes; ++t) types.push_back({100 + t, "T" + std::to_string(t)});
  return types;
}

void BuildKind(QelMuszMap& m) {
  modeltest::ModelBuilder b(m);
  b.Kind(Id(6));
  for (const auto& [field, value] :
       std::vector<std::pair<std::string, std::string>>{{"HAJTOANYAG_ID", Id(6)},
                                                        {"BELSO_MERESAZON", "11"},
                                                        {"BELSO_MERESAZON_GAZOS", "12"},
                                                        {"ALAPELOGYUJTAS_FHP_ID", Id(1)},
                                                        {"ALAPELOGYUJTAS_MERESI_MOD_ID", Id(1)},
                                                        {"N_ALAPELOGYUJTAS_FHP_MUSZERES_ID", Id(1)},
                                                        {"G_ALAPELOGYUJTAS_FHP_MUSZERES_ID", Id(1)},
                                                        {"GY_MOTORHOMERSEKLET", "80"}})
    b.DataField(field, 1, value);
  // BuildRawIndex reads these two texts back under the same ids as its pass and fail texts, so the
  // ids here and there must stay in step.
  b.Code(Id(1), "Megfelelt").Code(Id(3), "Nem felelt meg");
  const std::vector<TypeSpec> types = Types();
  for (int t = 0; t < kTypes; ++t) {
    const std::string& s = types[t].stem;
    // Types are dealt to the four groups in turn, twenty to each: t = 5 gives group 2 and key
    // "02_2", and t = 79 gives group 4 and key "20_4".
    const int group = 1 + t % 4;
    char key[8];
    std::snprintf(key, sizeof key, "%02d_%d", t / 4 + 1, group);
    evaltest::AddEvaluatedType(m, b, key, Id(group), types[t].mtip, std::to_string(t / 4 + 1), s);
  }
  for (int g = 1; g <= 4; ++g) {
    const int columns[] = {1, 2, 3, 4, 5};
    for (int i = 0; i < 5; ++i) gridtest::Column(m, Id(g), Id(columns[i]), std::to_string(i + 1), "Oszlop");
  }
}

void BM_CheckMissingDataThenEvaluate(benchmark::State& state) {
  QelMuszMap m;
  BuildKind(m);
  std::string text;
  // One untimed pass proves that the built kind passes both steps; a fixture that fails either
  // would time a different path, so the run is given up with the verdict's text.
  if (!m.CheckMissingData(text) || !m.Evaluate(text)) state.SkipWithError(("verdict: " + text).c_str());
  for (auto _ : state) {
    text.clear();
    bool ok = m.CheckMissingData(text);
    // Evaluate stands before ok in the condition so that it runs whatever the check returned, and
    // every pass times both steps.
    ok = m.Evaluate(text) && ok;
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_CheckMissingDataThenEvaluate)->Unit(benchmark::kMillisecond);

// The same verdicts and result cells over an index of the map built in the run: the checked
// fields with their values, and for every type its checked cell fields sorted into the limit
// slots by cell type and type code, and the places of its result cells' item ids and texts.
struct RawIndex {
  // A checked cell field. RawVerdicts reads cell type 1 as a minimum, 2 as a maximum and 7 as a
  // measured value; the type code then picks the slot within it.
  struct CellField {
    int cellType;
    const std::string* code;
    const std::string* value;
  };
  // Where a verdict is written: both pointers lead into the map itself, so RawVerdicts changes the
  // model and not a copy. It follows them without a null test, so both entries must exist.
  struct Result {
    std::string* eid;
    std::string* text;
  };
  struct Type {
    std::string mtipId;
    std::vector<CellField> fields;
    std::vector<Result> normalResults, gasResults;
  };
  struct Checked {
    const std::string* value;
    const std::string* mtipId;  // null for a data field
    int code;
  };
  // Pointers here lead into the map's strings and into the mtipId of the index's own types. The
  // index must not outlive its map, and a copy of it would still point into the types of the
  // original.
  std::vector<Checked> checked;
  std::vector<Type> types;
  std::string passText, failText;
};

std::string* ValueOf(ModelMap& m, const std::string& category, const std::string& key, const std::string& subkey) {
  return m.FindValue(category, key, subkey);
}

// Joins the map's separate tables by field name in three steps: the types with their cell fields,
// then each field's type, then the checked fields with value and type. Values are held by pointer,
// so later changes to their text are seen without a new index.
RawIndex BuildRawIndex(QelMuszMap& m) {
  RawIndex index;
  std::map<std::string, const std::string*> cellValues, cellTypes;
  std::map<std::string, const RawIndex::Type*> typeOfField;
  const ModelSubkeys& codes = *m.FindKey("ELLENORIZENDO", "MEZOTIPUSOK");
  const ModelSubkeys& flags = *m.FindKey("ELLENORIZENDO", "MEZONEVEK");
  const ModelSubkeys& eids = *m.FindKey("SZOTARAK", "EIDK");
  const ModelSubkeys& texts = *m.FindKey("SZOTARAK", "ERTEKEK");
  index.passText = texts.at(Id(1));
  index.failText = texts.at(Id(3));
  index.types.reserve(m.Categories().size());
  for (auto& [key, keys] : m.Categories()) {
    if (QelTanusBase::IsCategory(key)) continue;
    RawIndex::Type& type = index.types.emplace_back();
    type.mtipId = keys["MTIP_ID"]["ERTEK"];
    ModelSubkeys& values = keys["CELLAMEZOK_ADATAI"];
    for (const auto& [field, cell] : keys["CELLAMEZOK"]) {
      // A field leads to its cell, and the cell to its type number and column position. std::stoi
      // throws on an empty text, so every cell used here needs a type.
      const int cellType = std::stoi(keys["CELLAK"][cell]);
      const std::string& column = keys["CELLA_OSZLOP_POZICIOK"][cell];
      // Only column position 5 with type code 6 or 18 makes a result cell. Its text lies in the
      // type's own cell data, its item id in the data field that EIDK names for it.
      if (column == "5" && (codes.at(field) == "6" || codes.at(field) == "18")) {
        const std::string& eid = eids.at(field);
        type.normalResults.push_back({ValueOf(m, "ADATOK", "ERTEKEK", eid), &values[field]});
      }
      // Kept for unchecked fields too; the flag only decides what enters the type's list for the
      // limits.
      cellValues[field] = &values[field];
      if (flags.at(field) == "1") type.fields.push_back({cellType, &codes.at(field), &values[field]});
    }
  }
  // Counts only the measurement types, so this loop must skip the same keys as the first one for t
  // to match. Pointers into index.types are taken only now, when the vector no longer grows.
  size_t t = 0;
  for (auto& [key, keys] : m.Categories()) {
    if (QelTanusBase::IsCategory(key)) continue;
    for (const auto& [field, cell] : keys["CELLAMEZOK"]) typeOfField.emplace(field, &index.types[t]);
    ++t;
  }
  const ModelSubkeys& data = *m.FindKey("ADATOK", "ERTEKEK");
  for (const auto& [field, flag] : flags) {
    if (flag != "1") continue;
    const auto cell = cellValues.find(field);
    const auto type = typeOfField.find(field);
    // A checked field that belongs to no cell is a data field; at() throws if it has no value
    // there either.
    const std::string* value = cell != cellValues.end() ? cell->second : &data.at(field);
    index.checked.push_back(
        {value, type != typeOfField.end() ? &type->second->mtipId : nullptr, std::stoi(codes.at(field))});
  }
  return index;
}

// Returns false with the text set as soon as data is missing, before any result cell is written. A
// value outside its limits also gives false but leaves the text alone.
bool RawVerdicts(RawIndex& index, std::string& text) {
  // The missing-data check: every checked data field filled, every type with a checked value.
  std::map<std::string, const std::string*> firstOfType;
  for (const RawIndex::Checked& c : index.checked) {
    if (c.mtipId == nullptr) {
      if (c.value->empty()) {
        text = "Hiányzó adat!";
        return false;
      }
      continue;
    }
    // Among cell fields only codes 0 to 3 count as data that may be missing.
    if (c.code < 0 || c.code > 3) continue;
    const std::string*& first = firstOfType[*c.mtipId];
    // Keeps the type's first non-empty value: "", "40", "51" leaves "40". The type therefore
    // counts as missing only when all its values are empty.
    if (first == nullptr || first->empty()) first = c.value;
  }
  for (const auto& [mtipId, value] : firstOfType)
    if (value->empty()) {
      text = "Hiányzó adat!";
      return false;
    }
  // The evaluation: each type's values against its limits, the factory limit before the
  // regulation one, and its result cells written.
  bool overall = true;
  for (RawIndex::Type& type : index.types) {
    // Null means that the type has no such field; when two fields fall into one slot, the later
    // one stays.
    const std::string *regulationMin = nullptr, *factoryMin = nullptr, *regulationMax = nullptr, *factoryMax = nullptr,
                      *normal = nullptr, *gas = nullptr;
    for (const RawIndex::CellField& f : type.fields) {
      const std::string& code = *f.code;
      const bool regulation = code == "0" || code == "1", factory = code == "2" || code == "3";
      if (f.cellType == 1 || f.cellType == 2) {
        if (regulation) (f.cellType == 1 ? regulationMin : regulationMax) = f.value;
        if (factory) (f.cellType == 1 ? factoryMin : factoryMax) = f.value;
      } else if (f.cellType == 7) {
        if (code == "4" || code == "9") normal = f.value;
        if (code == "5" || code == "13") gas = f.value;
      }
    }
    // An empty factory limit gives way to the regulation one: "" and "40" yield 40. With neither
    // filled the result is null, and that side is not tested.
    auto bound = [](const std::string* factory, const std::string* regulation) -> const std::string* {
      if (factory != nullptr && !factory->empty()) return factory;
      if (regulation != nullptr && !regulation->empty()) return regulation;
      return nullptr;
    };
    const std::string* minimum = bound(factoryMin, regulationMin);
    const std::string* maximum = bound(factoryMax, regulationMax);
    bool passed = true;
    // Both values are held against the same limits, and a value equal to a limit passes: with a
    // minimum of 40, 40 passes and 39 fails.
    for (const std::string* value : {normal, gas}) {
      if (value == nullptr) continue;
      const long double v = QelMuszMap::StrToDouble(*value);
      if (minimum != nullptr && v < QelMuszMap::StrToDouble(*minimum)) passed = false;
      if (maximum != nullptr && v > QelMuszMap::StrToDouble(*maximum)) passed = false;
    }
    // The loop goes on after a failure, because every type's result cells must be written.
    overall = overall && passed;
    for (const RawIndex::Result& r : type.normalResults) {
      *r.eid = passed ? Id(1) : Id(3);
      *r.text = passed ? index.passText : index.failText;
    }
  }
  return overall;
}

// The result cells as the evaluation leaves them.
std::vector<std::string> ResultCells(const QelMuszMap& m) {
  // Collected as name=value in the map's order, so that two maps can be compared as plain lists.
  // The length test keeps the subtraction from wrapping on short names.
  std::vector<std::string> cells;
  for (const auto& [field, value] : *m.FindKey("ADATOK", "ERTEKEK"))
    if (field.size() > 4 && field.compare(field.size() - 4, 4, "_EID") == 0) cells.push_back(field + "=" + value);
  for (const auto& [key, keys] : m.Categories())
    if (const auto values = keys.find("CELLAMEZOK_ADATAI"); values != keys.end())
      for (const auto& [field, value] : values->second)
        if (field.size() > 4 && field.compare(field.size() - 4, 4, "_ERT") == 0) cells.push_back(field + "=" + value);
  return cells;
}

template <bool kIndexEachTime>
void BM_SameVerdictsOverAnIndex(benchmark::State& state) {
  QelMuszMap evaluated;
  BuildKind(evaluated);
  std::string ours;
  // Evaluate runs only if the check passes, just as RawVerdicts stops at missing data, so both
  // sides leave comparable maps.
  const bool oursPassed = evaluated.CheckMissingData(ours) && evaluated.Evaluate(ours);
  QelMuszMap m;
  BuildKind(m);
  RawIndex index = BuildRawIndex(m);
  std::string text;
  const bool passed = RawVerdicts(index, text);
  // The timing counts only if the raw side does the same work: the verdict and every result cell
  // must agree across two maps built alike.
  if (passed != oursPassed || ResultCells(m) != ResultCells(evaluated)) {
    state.SkipWithError("the raw verdicts differ from the evaluation's");
    return;
  }
  for (auto _ : state) {
    // With true the cost of building the index is timed as well; with false only the verdicts over
    // the ready index are.
    if (kIndexEachTime) index = BuildRawIndex(m);
    text.clear();
    benchmark::DoNotOptimize(RawVerdicts(index, text));
  }
}
BENCHMARK_TEMPLATE(BM_SameVerdictsOverAnIndex, false)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SameVerdictsOverAnIndex, true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The template benchmarks are registered with their argument in the name, so the pairs must
  // spell out <false> and <true>.
  return qeltest::RunWithRatios(argc, argv,
                                {{"BM_CheckMissingDataThenEvaluate", "BM_SameVerdictsOverAnIndex<false>", 5},
                                 {"BM_CheckMissingDataThenEvaluate", "BM_SameVerdictsOverAnIndex<true>", 0}});
}
