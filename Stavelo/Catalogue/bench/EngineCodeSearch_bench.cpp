// One keystroke of the engine-code search over 50 000 factory and 2 000 station models, up to the
// filled grid (the first character, the worst case; three characters; a text past every code),
// against one SQLite query of the same range over both model tables straight on the station file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>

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
    const FncLoader& lib = FncLoader::Instance();
    int32_t connection = 0;
    if (lib.pfCreateDbHandler(&connection) != 0) throw std::runtime_error("connection");
    const std::vector<uint8_t> block = LoginBlock();
    if (lib.pfInitUserEx(connection, block.data()) != 0) throw std::runtime_error("login");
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

// The edit's change: the grid emptied, both tables searched, the grid filled.
void BM_SearchKeystroke(benchmark::State& state) {
  TfrmMotorkodkereso& dialog = TheStation().Dialog();
  const char* text = kTexts[state.range(0)];
  for (auto _ : state) {
    state.PauseTiming();
    dialog.eMotorkod->blockSignals(true);
    dialog.eMotorkod->SetText(text);
    dialog.eMotorkod->blockSignals(false);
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

void BM_RawSqliteRange(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(TheStation().Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    state.SkipWithError("open");
    return;
  }
  sqlite3_create_collation(db, "CP1250", SQLITE_UTF8, nullptr, ByBytes);
  sqlite3_stmt* stmt = nullptr;
  const char* sql =
      "SELECT m.*, c.\"CO_NAME\" FROM \"KDB$S_MODEL\" m JOIN \"KDB$S_COMPANY\" c ON c.\"CO_ID\" = m.\"MO_CO_ID\" "
      "WHERE m.\"MO_ENGINECODE\" >= ?1 UNION ALL "
      "SELECT m.*, c.\"CO_NAME\" FROM \"KDB$MODEL\" m JOIN \"KDB$COMPANY\" c ON c.\"CO_ID\" = m.\"MO_CO_ID\" "
      "WHERE m.\"MO_ENGINECODE\" >= ?1 ORDER BY \"MO_ENGINECODE\"";
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  const char* text = kTexts[state.range(0)];
  size_t listed = 0;
  for (auto _ : state) {
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, text, -1, SQLITE_STATIC);
    const int columns = sqlite3_column_count(stmt);
    size_t rows = 0, bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c) bytes += static_cast<size_t>(sqlite3_column_bytes(stmt, c));
      ++rows;
    }
    listed = rows;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["rows"] = static_cast<double>(listed);
  state.SetLabel(text);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

BENCHMARK(BM_SearchKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));
BENCHMARK(BM_RawSqliteRange)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(10));

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vcl::Application::SetTestMode(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gStation.reset();
  return 0;
}
