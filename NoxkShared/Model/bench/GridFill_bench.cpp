// Filling every grid of a realistic kind (4 groups x 25 types x 4 columns, 400 cells): the texts
// and editability asked cell by cell from the map, against the same answers from a per-group
// index built beforehand, and against raw code that builds such an index in one pass and reads it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "../tests/ModelBuilder.h"
#include "BenchRatios.h"
#include "QelMuszMap.h"

namespace {

using modeltest::Id;

constexpr int kGroups = 4, kTypes = 25, kColumns = 4;

// Keys have the form type_group. Type 7 of group 2 is "7_2" with type number 207; the factor 100
// keeps the numbers apart while kTypes stays below 100. Cells are numbered straight through from 1
// to 400, so column 3 of that type is cell 127, with field "F127" and the value "127.5".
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
        // The third column becomes an interval cell: its cell type is replaced by Id(3) and it
        // gets a second field, "F127X" for cell 127, of type Id(2) with the value "99". A quarter
        // of the grid thus needs two fields for one text.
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

// Asks the map the same questions as BM_FillFromMap, so both fills hand out equal answers. Rows
// and columns count from 1 and each vector is one longer to match, leaving slot 0 unused; groups
// are shifted to start at 0.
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

// Each pass makes two queries for each of the 400 cells. Id(g) is built anew for each query, so
// making those 800 strings is part of the measured time.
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
    // The sum is handed over once per pass so that the compiler can't drop the editability queries
    // as unused.
    benchmark::DoNotOptimize(editable);
  }
  state.SetItemsProcessed(state.iterations() * kGroups * kTypes * kColumns);
}
BENCHMARK(BM_FillFromMap)->Unit(benchmark::kMicrosecond);

void BM_FillFromIndex(benchmark::State& state) {
  QelMuszMap m;
  BuildKind(m);
  // Built before the loop, so its cost stays out of the timing: this benchmark shows the reading
  // alone, while BM_OnePassIndex pays for building as well.
  const std::vector<GroupIndex> index = BuildIndex(m);
  for (auto _ : state) {
    size_t editable = 0;
    for (int g = 1; g <= kGroups; ++g)
      for (int r = 1; r <= kTypes; ++r)
        for (int c = 1; c <= kColumns; ++c) {
          // Taken by reference, and only the address of the text is handed on, so no string is
          // copied.
          const Answer& a = index[g - 1][r][c];
          benchmark::DoNotOptimize(a.text.data());
          editable += a.editable;
        }
    benchmark::DoNotOptimize(editable);
  }
  state.SetItemsProcessed(state.iterations() * kGroups * kTypes * kColumns);
}
BENCHMARK(BM_FillFromIndex)->Unit(benchmark::kMicrosecond);

// Competent raw code doing the fill's work: one pass over the map's types builds, per group, the
// shown rows in position order with each column's text (a bound, or both bounds of an interval)
// and editability; the grid is then read from it.
struct RawCell {
  std::string text;
  bool editable = false;
};
struct RawRow {
  bool shown = false;
  std::map<int, RawCell> cells;
};

// Looks up without inserting and gives nullptr when either level is missing. The pointer leads
// into the map itself and holds while that entry exists.
const std::string* Find(const ModelKeys& keys, const char* key, const std::string& subkey) {
  const auto k = keys.find(key);
  if (k == keys.end()) return nullptr;
  const auto v = k->second.find(subkey);
  return v == k->second.end() ? nullptr : &v->second;
}

void BM_OnePassIndex(benchmark::State& state) {
  QelMuszMap m;
  BuildKind(m);
  const ModelMap& map = m;
  const std::string one = "1", minField = Id(1), maxField = Id(2), interval = Id(3);
  for (auto _ : state) {
    std::map<std::string, std::map<int, RawRow>> groups;
    for (const auto& [key, keys] : map.Categories()) {
      // The map's own categories share this level with the measurement types; what is left has a
      // type's key, such as "7_2".
      if (QelTanusBase::IsCategory(key)) continue;
      const std::string* group = Find(keys, "MERES_TIPUS_CSOPORT", "AZONOSITO");
      const auto rows = keys.find("CELLA_SOR_POZICIOK");
      // A type without a group or a row position has no place in a grid and is left out.
      if (group == nullptr || rows == keys.end() || rows->second.empty()) continue;
      // One type fills one row, so the position of its first cell stands for all its cells.
      // Converting to int makes the map sort by number: as text, "10" would come before "9".
      RawRow& row = groups[*group][std::atoi(rows->second.begin()->second.c_str())];
      const std::string* shown = Find(keys, "LATHATO", "ERTEK");
      row.shown = shown != nullptr && *shown == one;
      const auto columns = keys.find("CELLA_OSZLOP_POZICIOK");
      const auto owners = keys.find("CELLAMEZOK");
      if (columns == keys.end() || owners == keys.end()) continue;
      for (const auto& [cell, at] : columns->second) {
        RawCell& out = row.cells[std::atoi(at.c_str())];
        std::string low, high, other;
        // The entries lead from field to cell, so finding a cell's fields means going through all
        // the fields of the type.
        for (const auto& [field, owner] : owners->second) {
          if (owner != cell) continue;
          const std::string* value = Find(keys, "CELLAMEZOK_ADATAI", field);
          const std::string* type = Find(keys, "CELLAMEZO_TIPUSOK", field);
          // Sorts the values by field type into lower bound, upper bound and the rest. A field
          // without a type entry counts as the rest.
          const std::string text = value ? *value : std::string();
          if (type && *type == minField)
            low = text;
          else if (type && *type == maxField)
            high = text;
          else
            other = text;
        }
        const std::string* cellType = Find(keys, "CELLAK", cell);
        // An interval with the bounds "3.5" and "99" reads "3.5-99". A cell of the lower bound's
        // type shows that bound alone, any other the remaining field's value.
        out.text = cellType && *cellType == interval   ? low + "-" + high
                   : cellType && *cellType == minField ? low
                                                       : other;
        const std::string* editable = Find(keys, "CELLAK_SZERKESZTHETOSEGE", cell);
        const std::string* cellShown = Find(keys, "CELLA_OSZLOP_LATHATO", cell);
        // Both flags must be there and be "1": a cell that may be edited but isn't shown counts as
        // not editable.
        out.editable = editable && *editable == one && cellShown && *cellShown == one;
      }
    }
    size_t editable = 0;
    // The nested maps give groups, rows and columns in ascending order without a sort. Hidden rows
    // were built above but are skipped here.
    for (const auto& [group, rows] : groups)
      for (const auto& [position, row] : rows) {
        if (!row.shown) continue;
        for (const auto& [column, cell] : row.cells) {
          benchmark::DoNotOptimize(cell.text.data());
          editable += cell.editable;
        }
      }
    benchmark::DoNotOptimize(editable);
  }
  state.SetItemsProcessed(state.iterations() * kGroups * kTypes * kColumns);
}
BENCHMARK(BM_OnePassIndex)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The map's fill is set against the one-pass version, since that one also starts from the bare
  // map; the prebuilt index would leave out the cost of its making.
  return qeltest::RunWithRatios(argc, argv, {{"BM_FillFromMap", "BM_OnePassIndex", 3}});
}
