// Setting and reading fields by name on a realistic synthetic kind (40 measurement types, 300
// fields) against a plain look-up of the same path in the nested map.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "QelMuszMap.h"

namespace {

// The two vectors run in parallel: Build pushes to both for each field, so index i names the same
// field in fields and paths. 40 types of 7 cells fill indexes 0 to 279 and the 20 data fields 280
// to 299.
struct Kind {
  QelMuszMap map;
  std::vector<std::string> fields;                         // every field, cell fields first
  std::vector<std::pair<std::string, std::string>> paths;  // category and key of each field
};

void Register(ModelMap& m, const std::string& field, const char* type) {
  m.CreateValue("ELLENORIZENDO", "MEZONEVEK", field) = "0";
  m.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", field) = type;
  m.CreateValue("ELLENORIZENDO", "CSAK_OLVASHATO", field) = "0";
  m.CreateValue("ELLENORIZENDO", "HASHMARK", field) = "0";
  m.CreateValue("ELLENORIZENDO", "NYOMTATASI_TIPUSOK", field) = "-1";
}

// Left-pads n with zeros to 23 characters, so Id(41) is 21 zeros and "41". An int has at most 10
// digits, so the subtraction cannot wrap for the positive numbers passed here.
std::string Id(int n) {
  const std::string digits = std::to_string(n);
  return std::string(23 - digits.size(), '0') + digits;
}

void Build(Kind& k) {
  ModelMap& m = k.map;
  m.CreateValue("TANUSITVANY_TIPUSA", "AZONOSITO", "ERTEK") = Id(1);
  for (int t = 1; t <= 40; ++t) {
    // The number after the underscore goes up by one every ten types: t = 9 gives "9_1", t = 10
    // gives "10_2", t = 40 gives "40_5".
    const std::string key = std::to_string(t) + "_" + std::to_string(1 + t / 10);
    m.CreateValue(key, "MTIP_ID", "ERTEK") = Id(40 + t);
    m.CreateValue(key, "LATHATO", "ERTEK") = "1";
    for (int c = 1; c <= 7; ++c) {
      // c stays below 10, so the ids cannot collide: t = 1, c = 7 gives 1017 and t = 2, c = 1
      // gives 1021.
      const std::string cell = Id(1000 + t * 10 + c);
      const std::string field = "N_MERES_" + std::to_string(t) + "_" + std::to_string(c);
      m.CreateValue(key, "CELLAK", cell) = Id(1);
      m.CreateValue(key, "CELLA_OSZLOP_POZICIOK", cell) = std::to_string(c);
      m.CreateValue(key, "CELLA_SOR_POZICIOK", cell) = std::to_string(t);
      m.CreateValue(key, "CELLA_OSZLOP_LATHATO", cell) = "1";
      m.CreateValue(key, "CELLAMEZOK", field) = cell;
      m.CreateValue(key, "CELLAMEZOK_ADATAI", field) = "";
      Register(m, field, "2");
      k.fields.push_back(field);
      k.paths.emplace_back(key, "CELLAMEZOK_ADATAI");
    }
  }
  for (int d = 1; d <= 20; ++d) {
    const std::string field = "ADAT_MEZO_" + std::to_string(d);
    m.CreateValue("ADATOK", "ERTEKEK", field) = "";
    Register(m, field, "1");
    k.fields.push_back(field);
    k.paths.emplace_back("ADATOK", "ERTEKEK");
  }
  m.CreateCategory("CSOPORT_OSZLOP_SORREND");
}

Kind& Synthetic() {
  static Kind kind;
  // The comma expression runs Build once, when this static is initialised, and later calls skip
  // it. All three benchmarks share the one map, so values written by BM_SetData stay in it.
  static const bool built = (Build(kind), true);
  (void)built;
  return kind;
}

void BM_SetData(benchmark::State& state) {
  Kind& k = Synthetic();
  std::string err;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(k.map.SetValue(k.fields[i].c_str(), "12.5", &err));
    i = (i + 1) % k.fields.size();
  }
}
BENCHMARK(BM_SetData);

void BM_GetData(benchmark::State& state) {
  Kind& k = Synthetic();
  std::string out;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(k.map.GetValue(k.fields[i], &out));
    i = (i + 1) % k.fields.size();
  }
}
BENCHMARK(BM_GetData);

void BM_NestedMapLookup(benchmark::State& state) {
  Kind& k = Synthetic();
  const ModelMap& m = k.map;
  size_t i = 0;
  for (auto _ : state) {
    // The category and key were worked out in Build, so no field name has to be resolved here.
    benchmark::DoNotOptimize(m.FindValue(k.paths[i].first, k.paths[i].second, k.fields[i]));
    i = (i + 1) % k.fields.size();
  }
}
BENCHMARK(BM_NestedMapLookup);

}  // namespace

BENCHMARK_MAIN();
