// One certificate page's print-table answers (80 measurement types in the tables "2", "5", "6",
// "7" and "8": row count, every row and column caption, every cell's value and hash mark) asked
// of the map query by query, against the same answers read from a per-table index built once;
// and the same page at 8 to 128 types per table, whose cost should grow with its rows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/ModelBuilder.h"
#include "BenchRatios.h"
#include "QelMuszMap.h"

namespace {

using modeltest::Id;

constexpr int kTypesPerTable = 16, kColumns = 3;
const int kMostTypes = qeltest::Sized(128, 16);
const char* const kTables[] = {"2", "5", "6", "7", "8"};
const std::string kPreferred = Id(3);

// Group g holds the types of table g: each type a print row with its three cell fields in print
// columns 1 to 3 (grid columns 3, 4 and 5), every fourth type hidden, and a data field per table.
void BuildKind(QelMuszMap& m, int typesPerTable = kTypesPerTable) {
  modeltest::ModelBuilder b(m);
  b.Kind(Id(1));
  int cell = 1;
  for (int g = 1; g <= 5; ++g) {
    const std::string table = kTables[g - 1];
    for (int t = 1; t <= typesPerTable; ++t) {
      const std::string key = std::to_string(t) + "_" + std::to_string(g);
      b.MeasureType(key, g * 1000 + t, g);
      if (t % 4 == 0) m.CreateValue(key, "LATHATO", "ERTEK") = "0";
      for (int c = 1; c <= kColumns; ++c, ++cell) {
        const std::string field = "F" + std::to_string(cell);
        b.Cell(key, Id(cell), c + 2, c, t, field);
        m.CreateValue(key, "CELLAMEZOK_ADATAI", field) = std::to_string(cell) + ",5";
        m.CreateValue("NYOMTATASI_TABLAZAT", table, field) = std::to_string(c) + "," + std::to_string(t);
        if (cell % 5 == 0) m.CreateValue("ELLENORIZENDO", "HASHMARK", field) = "1";
      }
    }
    const std::string data = "ADAT_" + table;
    b.DataField(data, 1, "adat");
    m.CreateValue("NYOMTATASI_TABLAZAT", table, data) = "1," + std::to_string(typesPerTable + 1);
  }
}

struct Cell {
  bool found = false;
  std::string value;
  bool marked = false;
};
struct TableIndex {
  int rows = 0;
  std::vector<std::string> rowCaptions;     // row 0 to rows
  std::vector<std::string> columnCaptions;  // column 0 to kColumns
  std::vector<std::vector<Cell>> cells;     // [row][column]
};

// Walks one page the way the printout asks; `sink` gets every answer.
template <class Sink>
void Page(QelMuszMap& m, Sink& sink) {
  for (const char* table : kTables) {
    int rows = 0;
    m.GetPrintTableRowCount(table, rows);
    sink(rows);
    std::string text;
    for (int r = 0; r <= rows; ++r) {
      sink(m.GetPrintTableRowCaption(table, r, text));
      sink(text);
    }
    for (int c = 0; c <= kColumns; ++c) {
      sink(m.GetPrintColumnCaption(table, kPreferred, c, text));
      sink(text);
    }
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= kColumns; ++c) {
        sink(m.GetPrintCellValue(table, kPreferred, c, r, false, text));
        sink(text);
        sink(m.IsPrintCellHashMarked(table, kPreferred, c, r));
      }
  }
}

std::vector<TableIndex> BuildIndex(QelMuszMap& m) {
  std::vector<TableIndex> index;
  for (const char* table : kTables) {
    TableIndex t;
    m.GetPrintTableRowCount(table, t.rows);
    t.rowCaptions.resize(t.rows + 1);
    for (int r = 0; r <= t.rows; ++r) m.GetPrintTableRowCaption(table, r, t.rowCaptions[r]);
    t.columnCaptions.resize(kColumns + 1);
    for (int c = 0; c <= kColumns; ++c) m.GetPrintColumnCaption(table, kPreferred, c, t.columnCaptions[c]);
    t.cells.assign(t.rows + 1, std::vector<Cell>(kColumns + 1));
    for (int r = 1; r <= t.rows; ++r)
      for (int c = 1; c <= kColumns; ++c) {
        Cell& cell = t.cells[r][c];
        cell.found = m.GetPrintCellValue(table, kPreferred, c, r, false, cell.value);
        cell.marked = m.IsPrintCellHashMarked(table, kPreferred, c, r);
      }
    index.push_back(std::move(t));
  }
  return index;
}

struct Counter {
  size_t n = 0;
  void operator()(bool b) { n += b; }
  void operator()(int i) { n += size_t(i); }
  void operator()(const std::string& s) { n += s.size(); }
};

void BM_PageFromMap(benchmark::State& state) {
  QelMuszMap m;
  BuildKind(m);
  for (auto _ : state) {
    Counter sink;
    Page(m, sink);
    benchmark::DoNotOptimize(sink.n);
  }
}
BENCHMARK(BM_PageFromMap)->Unit(benchmark::kMillisecond);

// The page at a number of types per table: each a benchmark of its own name, for the ratios.
void PageAtTypes(benchmark::State& state, int types) {
  QelMuszMap m;
  BuildKind(m, types);
  for (auto _ : state) {
    Counter sink;
    Page(m, sink);
    benchmark::DoNotOptimize(sink.n);
  }
  state.counters["rows"] = 5.0 * (types + 1);
}

void BM_PageFromIndex(benchmark::State& state) {
  QelMuszMap m;
  BuildKind(m);
  const std::vector<TableIndex> index = BuildIndex(m);
  for (auto _ : state) {
    Counter sink;
    for (const TableIndex& t : index) {
      sink(t.rows);
      for (const std::string& caption : t.rowCaptions) sink(caption);
      for (const std::string& caption : t.columnCaptions) sink(caption);
      for (int r = 1; r <= t.rows; ++r)
        for (int c = 1; c <= kColumns; ++c) {
          sink(t.cells[r][c].found);
          sink(t.cells[r][c].value);
          sink(t.cells[r][c].marked);
        }
    }
    benchmark::DoNotOptimize(sink.n);
  }
}
BENCHMARK(BM_PageFromIndex)->Unit(benchmark::kMillisecond);

// The share of the grid's row look-up: the calls of FindFieldRow one page makes (one per row
// caption of a cell row and one per printed grid cell), nothing else.
void BM_PageRowLookups(benchmark::State& state) {
  QelMuszMap m;
  BuildKind(m);
  std::vector<std::vector<std::string>> rows;  // per row of every table, its cell fields
  for (int g = 1; g <= 5; ++g)
    for (int t = 1; t <= kTypesPerTable; ++t) {
      std::vector<std::string> fields;
      for (int c = 1; c <= kColumns; ++c)
        fields.push_back("F" + std::to_string(((g - 1) * kTypesPerTable + t - 1) * kColumns + c));
      rows.push_back(fields);
    }
  for (auto _ : state) {
    int sum = 0;
    for (const auto& fields : rows) {
      int row = 0;
      m.FindFieldRow(fields.front(), row);
      sum += row;
      for (const std::string& field : fields) {
        m.FindFieldRow(field, row);
        sum += row;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PageRowLookups)->Unit(benchmark::kMillisecond);

}  // namespace

// Reported only: the preview waits for the page; the index is the bound of a cache. The goal: a
// page of eight times the rows costs at most twice as much per row (16 times the page).
int main(int argc, char** argv) {
  for (int types = 8; types <= kMostTypes; types *= 2)
    benchmark::RegisterBenchmark(("BM_PageAt" + std::to_string(types) + "Types").c_str(), [types](
                                                                                              benchmark::State& state) {
      PageAtTypes(state, types);
    })->Unit(benchmark::kMillisecond);
  return qeltest::RunWithRatios(argc, argv,
                                {{"BM_PageFromMap", "BM_PageFromIndex", 0},
                                 {"BM_PageRowLookups", "BM_PageFromMap", 0},
                                 {"BM_PageAt32Types", "BM_PageAt16Types", 0},
                                 {"BM_PageAt64Types", "BM_PageAt16Types", 0},
                                 {"BM_PageAt128Types", "BM_PageAt16Types", 16}});
}
