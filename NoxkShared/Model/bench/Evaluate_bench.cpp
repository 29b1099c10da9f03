// The clerk's save: the missing-data check and then the overall evaluation on a realistic kind
// (80 measurement types, 400 cells, 800 cell fields, every type-selected check present), against
// the same limit verdicts computed over a field index built beforehand.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "../tests/GridModel.h"
#include "QelMuszMap.h"

namespace {

using modeltest::Id;

constexpr int kTypes = 80;

struct TypeSpec {
  int mtip;
  std::string stem;
};

std::vector<TypeSpec> Types() {
  const std::vector<TypeSpec> special = {
      {1, "MOTORHOMERSEKLET_T"}, {2, "ALAPELOGYUJTAS"},        {3, "ZARASSZOG"},
      {5, "ALAPJARATI_CO"},      {8, "EMELT_URESJARATI_CO"},   {11, "OLAJHOMERSEKLET"},
      {26, "T26"},               {40, "TESZT_FORDULATSZAM_1"}, {41, "SZONDA_FESZ_UGRAS_1"},
      {42, "SZAMITOTT_LAMBDA_1"}, {43, "JEL_SZONDA_ARAM_1"},   {61, "SZONDA_FESZULTSEG_1"}};
  std::vector<TypeSpec> types = special;
  for (int t = static_cast<int>(types.size()); t < kTypes; ++t) types.push_back({100 + t, "T" + std::to_string(t)});
  return types;
}

void BuildKind(QelMuszMap& m) {
  modeltest::ModelBuilder b(m);
  b.Kind(Id(6));
  for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
           {"HAJTOANYAG_ID", Id(6)},
           {"BELSO_MERESAZON", "11"},
           {"BELSO_MERESAZON_GAZOS", "12"},
           {"ALAPELOGYUJTAS_FHP_ID", Id(1)},
           {"ALAPELOGYUJTAS_MERESI_MOD_ID", Id(1)},
           {"N_ALAPELOGYUJTAS_FHP_MUSZERES_ID", Id(1)},
           {"G_ALAPELOGYUJTAS_FHP_MUSZERES_ID", Id(1)},
           {"GY_MOTORHOMERSEKLET", "80"}})
    b.DataField(field, 1, value);
  b.Code(Id(1), "Megfelelt").Code(Id(3), "Nem felelt meg");
  const std::vector<TypeSpec> types = Types();
  for (int t = 0; t < kTypes; ++t) {
    const std::string& s = types[t].stem;
    const int group = 1 + t % 4;
    char key[8];
    std::snprintf(key, sizeof key, "%02d_%d", t / 4 + 1, group);
    gridtest::Member(m, key, Id(group), types[t].mtip, std::to_string(t / 4 + 1), "1",
                     {{"cmin" + s, "1", {{"F_" + s + "_MIN", Id(1)}, {"GY_" + s + "_MIN", Id(1)}}, Id(1)},
                      {"cmax" + s, "2", {{"F_" + s + "_MAX", Id(2)}, {"GY_" + s + "_MAX", Id(2)}}, Id(2)},
                      {"cn" + s, "3", {{"N_" + s, Id(3)}, {"N_" + s + "_M", Id(3)}}, Id(7)},
                      {"cg" + s, "4", {{"G_" + s, Id(3)}, {"G_" + s + "_M", Id(3)}}, Id(7)},
                      {"cr" + s, "5", {{"N_" + s + "_ERT", Id(6)}, {"G_" + s + "_ERT", Id(6)}}, Id(6)}});
    m.CreateValue(key, "ELLENORZES", "ERTEK") = "1";
    const std::pair<std::string, int> codes[] = {
        {"F_" + s + "_MIN", 0}, {"GY_" + s + "_MIN", 2},  {"F_" + s + "_MAX", 1},   {"GY_" + s + "_MAX", 3},
        {"N_" + s, 4},          {"G_" + s, 5},            {"N_" + s + "_M", 8},     {"G_" + s + "_M", 8},
        {"N_" + s + "_ERT", 6}, {"G_" + s + "_ERT", 6}};
    for (const auto& [field, code] : codes) {
      b.Register(field, code);
      m.CreateValue("ELLENORIZENDO", "MEZONEVEK", field) = code < 6 ? "1" : "0";
    }
    for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
             {"GY_" + s + "_MIN", "1"}, {"GY_" + s + "_MAX", "100"}, {"N_" + s, "50,5"}, {"G_" + s, "49,5"}})
      m.CreateValue(key, "CELLAMEZOK_ADATAI", field) = value;
    b.DataField("N_" + s + "_EID").DataField("G_" + s + "_EID");
    b.Dictionary("N_" + s + "_ERT", "N_" + s + "_EID").Dictionary("G_" + s + "_ERT", "G_" + s + "_EID");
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
  if (!m.CheckMissingData(text) || !m.Evaluate(text)) state.SkipWithError(("verdict: " + text).c_str());
  for (auto _ : state) {
    text.clear();
    bool ok = m.CheckMissingData(text);
    ok = m.Evaluate(text) && ok;
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_CheckMissingDataThenEvaluate)->Unit(benchmark::kMillisecond);

// The same limit verdicts from a plain map of field name to value.
void BM_VerdictsOverAFieldIndex(benchmark::State& state) {
  QelMuszMap m;
  BuildKind(m);
  std::map<std::string, std::string> index;
  for (const auto& [key, keys] : m.Categories()) {
    if (QelTanusBase::IsCategory(key)) continue;
    const auto cells = keys.find("CELLAMEZOK_ADATAI");
    if (cells == keys.end()) continue;
    for (const auto& [field, value] : cells->second) index[field] = value;
  }
  const std::vector<TypeSpec> types = Types();
  for (auto _ : state) {
    bool ok = true;
    for (const TypeSpec& t : types) {
      auto get = [&index](const std::string& f) -> const std::string& { return index[f]; };
      const std::string& factoryMin = get("GY_" + t.stem + "_MIN");
      const std::string& factoryMax = get("GY_" + t.stem + "_MAX");
      const long double minimum = QelMuszMap::StrToDouble(factoryMin.empty() ? get("F_" + t.stem + "_MIN") : factoryMin);
      const long double maximum = QelMuszMap::StrToDouble(factoryMax.empty() ? get("F_" + t.stem + "_MAX") : factoryMax);
      for (const char* mode : {"N_", "G_"}) {
        const long double v = QelMuszMap::StrToDouble(get(mode + t.stem));
        ok = ok && v >= minimum && v <= maximum;
      }
    }
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_VerdictsOverAFieldIndex)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
