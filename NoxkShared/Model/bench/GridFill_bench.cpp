// Filling every grid of a realistic kind (4 groups x 25 types x 4 columns, 400 cells): the texts
// and editability asked cell by cell from the map, against the same answers from a per-group
// index built beforehand, and against building that index and reading it.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/ModelBuilder.h"
#include "QelMuszMap.h"

namespace {

using modeltest::Id;

constexpr int kGroups = 4, kTypes = 25, kColumns = 4;

void BuildKind(QelMuszMap& m) {
  modeltest::ModelBuilder b(m);
  b.Kind(Id(1));
  int cell = 1;
  for (int g = 1; g <= kGroups; ++g)
    for (int t = 1; t <= kTypes; ++t) {
      const std::string key = std::to_string(t) + "_" + std::to_string(g);
      b.MeasureType(key, g * 100 + t, g);
      m.CreateValue(key, "ERTEK_MASZK", "ERTEK") = "!99,9;1;_";
      for (int c = 1; c <= kColumns; ++c, ++cell) {
        const std::string id = Id(cell);
        const std::string field = "F" + std::to_string(cell);
        b.Cell(key, id, c, c, t, field);
        m.CreateValue(key, "CELLAMEZOK_ADATAI", field) = std::to_string(cell) + ".5";
        if (c == 3) {
          m.CreateValue(key, "CELLAK", id) = Id(3);
          m.CreateValue(key, "CELLAMEZOK", field + "X") = id;
          m.CreateValue(key, "CELLAMEZO_TIPUSOK", field + "X") = Id(2);
          m.CreateValue(key, "CELLAMEZOK_ADATAI", field + "X") = "99";
        }
      }
    }
}

struct Answer {
  std::string text;
  bool editable;
};
using GroupIndex = std::vector<std::vector<Answer>>;  // per group: row-major cells

std::vector<GroupIndex> BuildIndex(QelMuszMap& m) {
  std::vector<GroupIndex> index(kGroups);
  for (int g = 1; g <= kGroups; ++g) {
    const int rows = m.GetGroupRowCount(Id(g)), cols = m.GetGroupColCount(Id(g));
    GroupIndex& gi = index[g - 1];
    gi.assign(rows + 1, std::vector<Answer>(cols + 1));
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) gi[r][c] = {m.GetCellData(Id(g), c, r), m.IsCellEditable(Id(g), c, r)};
  }
  return index;
}

void BM_FillFromMap(benchmark::State& state) {
  QelMuszMap m;
  BuildKind(m);
  for (auto _ : state) {
    size_t editable = 0;
    for (int g = 1; g <= kGroups; ++g)
      for (int r = 1; r <= kTypes; ++r)
        for (int c = 1; c <= kColumns; ++c) {
          benchmark::DoNotOptimize(m.GetCellData(Id(g), c, r));
          editable += m.IsCellEditable(Id(g), c, r);
        }
    benchmark::DoNotOptimize(editable);
  }
  state.SetItemsProcessed(state.iterations() * kGroups * kTypes * kColumns);
}
BENCHMARK(BM_FillFromMap)->Unit(benchmark::kMicrosecond);

void BM_FillFromIndex(benchmark::State& state) {
  QelMuszMap m;
  BuildKind(m);
  const std::vector<GroupIndex> index = BuildIndex(m);
  for (auto _ : state) {
    size_t editable = 0;
    for (int g = 1; g <= kGroups; ++g)
      for (int r = 1; r <= kTypes; ++r)
        for (int c = 1; c <= kColumns; ++c) {
          const Answer& a = index[g - 1][r][c];
          benchmark::DoNotOptimize(a.text.data());
          editable += a.editable;
        }
    benchmark::DoNotOptimize(editable);
  }
  state.SetItemsProcessed(state.iterations() * kGroups * kTypes * kColumns);
}
BENCHMARK(BM_FillFromIndex)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
