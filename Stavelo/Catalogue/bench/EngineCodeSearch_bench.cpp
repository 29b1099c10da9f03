// One keystroke of the engine-code search over 50 000 factory and 2 000 station models, up to the
// filled grid (the first character, the worst case; three characters; a text past every code),
// against the same keystroke done raw: one SQLite query of the same range over both model tables
// straight on the station file, filling the same grid the same way. The query alone is shown too.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <QApplication>

#include "BenchLogin.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "QelCliStl/FncLoader.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "TfrmMotorkodkereso.h"
#include "Vcl/Application.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/StringGrid.h"

namespace {

const int kFactory = qeltest::Sized(50000, 500);
const int kStation = qeltest::Sized(2000, 20);
constexpr int kMakes = 400;

std::string CodeOf(int i) {
  const int mixed = static_cast<int>((static_cast<long long>(i) * 7919) % (kFactory + kStation));
  char code[16];
  std::snprintf(code, sizeof code, "%c%c%c%04d", 'A' + mixed % 26, 'A' + (mixed / 26) % 26, 'A' + (mixed / 676) % 26,
                i % 10000);
  return code;
}

class Station : public qeltest::BenchStation {
public:
  Station() : BenchStation("/tmp/kdbbench", FncLoader::kLibraryVariable, KDB_BENCH_LIBRARY, KDB_BENCH_CREATE_TOOL) {
    const std::string seed = Dir() + "/kdb.seed";
    {
      std::ofstream s(seed);
      s << "database KDB\ntable COMPANY CO_ID CO_NAME CO_CAT\n";
      for (int i = 0; i < kMakes; ++i) s << "row CO" << i << " Gyarto" << i << " " << (i % 2 ? "O" : "D") << "\n";
      s << "table S_COMPANY CO_ID CO_NAME CO_CAT\nrow SCO1 Sajat D\n";
      s << "table MODEL MO_ID MO_CO_ID MO_NAME2 MO_ENGINECODE MO_HENGERURTARTALOM MO_TELJESITMENY MO_MODELLEV\n";
      for (int i = 0; i < kFactory; ++i)
        s << "row F" << i << " CO" << i % kMakes << " Kivitel" << i << " " << CodeOf(i) << " 1598 74 2001\n";
      s << "table S_MODEL MO_ID MO_CO_ID MO_NAME2 MO_ENGINECODE MO_HENGERURTARTALOM MO_TELJESITMENY MO_MODELLEV\n";
      for (int i = 0; i < kStation; ++i)
        s << "row S" << i << " SCO1 Sajat" << i << " " << CodeOf(kFactory + i) << " 1900 81 2011\n";
    }
    Seed({seed});
    const int32_t connection = qeltest::LoggedInConnection(*this);
    shared_ = std::make_unique<TdmShared>();
    shared_->SetConnection(connection);
    dm_ = std::make_unique<TdmKdb>(shared_.get());
    dialog_ = std::make_unique<TfrmMotorkodkereso>(dm_.get());
    dialog_->FormShow();
  }
  ~Station() {
    dialog_.reset();
    dm_.reset();
    shared_.reset();
  }
  TfrmMotorkodkereso& Dialog() { return *dialog_; }

private:
  std::unique_ptr<TdmShared> shared_;
  std::unique_ptr<TdmKdb> dm_;
  std::unique_ptr<TfrmMotorkodkereso> dialog_;
};

// Made on first use and dropped before the application object, which its dialog needs.
std::unique_ptr<Station> gStation;

Station& TheStation() {
  if (!gStation) gStation = std::make_unique<Station>();
  return *gStation;
}

const char* const kTexts[] = {"A", "MMA", "ZZZZ"};

std::vector<std::vector<std::string>> GridTexts(const vcl::TStringGrid& grid) {
  std::vector<std::vector<std::string>> texts(static_cast<size_t>(grid.RowCount()));
  for (int r = 0; r < grid.RowCount(); ++r)
    for (int c = 0; c < grid.ColCount(); ++c) texts[static_cast<size_t>(r)].push_back(grid.Cells(c, r));
  return texts;
}

void Type(TfrmMotorkodkereso& dialog, const char* text) {
  dialog.eMotorkod->blockSignals(true);
  dialog.eMotorkod->SetText(text);
  dialog.eMotorkod->blockSignals(false);
}

// The edit's change: the grid emptied, both tables searched, the grid filled.
template <int kText>
void BM_SearchKeystroke(benchmark::State& state) {
  TfrmMotorkodkereso& dialog = TheStation().Dialog();
  const char* text = kTexts[kText];
  for (auto _ : state) {
    state.PauseTiming();
    Type(dialog, text);
    state.ResumeTiming();
    dialog.eMotorkodChange();
  }
  state.counters["rows"] = dialog.sgModel->Cells(0, 1).empty() ? 0 : dialog.sgModel->RowCount() - 1;
  state.SetLabel(text);
}

int ByBytes(void*, int na, const void* a, int nb, const void* b) {
  const int c = std::memcmp(a, b, static_cast<size_t>(std::min(na, nb)));
  return c != 0 ? c : na - nb;
}

std::string Column(sqlite3_stmt* stmt, int c) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c))) : std::string();
}

// The raw keystroke's statements: each table's range read in its engine-code index's order (no
// sort), and the makes of both make tables, read once as the dialog reads them when shown.
struct RawQuery {
  sqlite3* db = nullptr;
  sqlite3_stmt* ranges[2] = {nullptr, nullptr};  // station models, then factory ones
  std::unordered_map<std::string, std::string> makes;
  std::string error;
  RawQuery() {
    if (sqlite3_open_v2(TheStation().Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      error = "open";
      return;
    }
    sqlite3_create_collation(db, "CP1250", SQLITE_UTF8, nullptr, ByBytes);
    const char* const tables[2] = {"KDB$S_MODEL", "KDB$MODEL"};
    for (int t = 0; t < 2; ++t) {
      const std::string sql = std::string(
                                  "SELECT \"MO_ID\", \"MO_CO_ID\", \"MO_ENGINECODE\", \"MO_NAME2\", "
                                  "\"MO_HENGERURTARTALOM\", \"MO_TELJESITMENY\", \"MO_GYART_KEZD\", "
                                  "\"MO_GYART_VEGE\", \"MO_MODELLEV\" FROM \"") +
                              tables[t] + "\" WHERE \"MO_ENGINECODE\" >= ?1 ORDER BY \"MO_ENGINECODE\"";
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &ranges[t], nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return;
      }
    }
    // The factory makes first: a code in both tables keeps the factory name, as in the dialog.
    for (const char* table : {"KDB$COMPANY", "KDB$S_COMPANY"}) {
      sqlite3_stmt* stmt = nullptr;
      const std::string sql = std::string("SELECT \"CO_ID\", \"CO_NAME\" FROM \"") + table + "\"";
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return;
      }
      while (sqlite3_step(stmt) == SQLITE_ROW) makes.emplace(Column(stmt, 0), Column(stmt, 1));
      sqlite3_finalize(stmt);
    }
  }
  ~RawQuery() {
    for (sqlite3_stmt* stmt : ranges) sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
};

using RawRow = std::array<std::string, 9>;  // id, then the grid's eight columns

// The same keystroke done raw: the grid emptied as the dialog empties it, both ranges read and
// merged (the station's rows first among equal codes), the same grid filled cell by cell.
void RawKeystroke(RawQuery& q, vcl::TStringGrid& grid, const char* text, std::vector<std::string>& ids) {
  grid.SetRowCount(2);
  for (int c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, 1, "");
  std::vector<RawRow> read[2];
  for (int t = 0; t < 2; ++t) {
    sqlite3_stmt* stmt = q.ranges[t];
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, text, -1, SQLITE_STATIC);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto make = q.makes.find(Column(stmt, 1));
      if (make == q.makes.end()) continue;
      RawRow& row = read[t].emplace_back();
      row[0] = Column(stmt, 0);
      row[1] = Column(stmt, 2);
      row[2] = make->second;
      for (int c = 3; c < 9; ++c) row[static_cast<size_t>(c)] = Column(stmt, c);
    }
  }
  std::vector<RawRow> rows;
  rows.reserve(read[0].size() + read[1].size());
  std::merge(std::make_move_iterator(read[0].begin()), std::make_move_iterator(read[0].end()),
             std::make_move_iterator(read[1].begin()), std::make_move_iterator(read[1].end()), std::back_inserter(rows),
             [](const RawRow& a, const RawRow& b) { return a[1] < b[1]; });
  grid.SetRowCount(rows.empty() ? 2 : static_cast<int>(rows.size()) + 1);
  ids.clear();
  ids.reserve(rows.size());
  int r = 1;
  for (const RawRow& row : rows) {
    ids.push_back(row[0]);
    for (int c = 0; c < 8; ++c) grid.SetCells(c, r, row[static_cast<size_t>(c) + 1]);
    ++r;
  }
}

// The fair baseline: what the raw keystroke lists is checked to be what the dialog lists.
template <int kText>
void BM_RawIntoTheGrid(benchmark::State& state) {
  TfrmMotorkodkereso& dialog = TheStation().Dialog();
  vcl::TStringGrid& grid = *dialog.sgModel;
  RawQuery q;
  if (!q.error.empty()) {
    state.SkipWithError(q.error.c_str());
    return;
  }
  const char* text = kTexts[kText];
  Type(dialog, text);
  dialog.eMotorkodChange();
  const auto listed = GridTexts(grid);
  std::vector<std::string> ids;
  RawKeystroke(q, grid, text, ids);
  if (GridTexts(grid) != listed) {
    state.SkipWithError("the raw keystroke lists other rows than the dialog");
    return;
  }
  for (auto _ : state) RawKeystroke(q, grid, text, ids);
  state.counters["rows"] = static_cast<double>(ids.size());
  state.SetLabel(text);
}

// One range query alone, filling no grid: what reading costs.
template <int kText>
void BM_RawSqliteRange(benchmark::State& state) {
  RawQuery q;
  if (!q.error.empty()) {
    state.SkipWithError(q.error.c_str());
    return;
  }
  const char* text = kTexts[kText];
  size_t listed = 0;
  for (auto _ : state) {
    size_t rows = 0, bytes = 0;
    for (sqlite3_stmt* stmt : q.ranges) {
      sqlite3_reset(stmt);
      sqlite3_bind_text(stmt, 1, text, -1, SQLITE_STATIC);
      const int columns = sqlite3_column_count(stmt);
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) bytes += static_cast<size_t>(sqlite3_column_bytes(stmt, c));
        ++rows;
      }
    }
    listed = rows;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["rows"] = static_cast<double>(listed);
  state.SetLabel(text);
}

#define KDB_BENCH_TEXT(n)                                                                                  \
  BENCHMARK_TEMPLATE(BM_SearchKeystroke, n)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(5)); \
  BENCHMARK_TEMPLATE(BM_RawIntoTheGrid, n)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(5));  \
  BENCHMARK_TEMPLATE(BM_RawSqliteRange, n)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(10));
KDB_BENCH_TEXT(0)
KDB_BENCH_TEXT(1)
KDB_BENCH_TEXT(2)

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vcl::Application::SetTestMode(true);
  const int rc = qeltest::RunWithRatios(argc, argv,
                                        {{"BM_SearchKeystroke<0>", "BM_RawIntoTheGrid<0>", 3},
                                         {"BM_SearchKeystroke<1>", "BM_RawIntoTheGrid<1>", 3},
                                         {"BM_SearchKeystroke<2>", "BM_RawIntoTheGrid<2>", 0}});
  gStation.reset();
  return rc;
}
