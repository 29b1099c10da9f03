// The stored-measurement search over 100 000 headers for a plate that sorts early, so nearly
// every row is listed: the time from the search's start until the list is filled, against a raw
// SQLite select of the same rows and columns straight on the station file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "BenchRatios.h"
#include "BenchStation.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "SqliteStation.h"
#include "Vcl/Application.h"
#include "Vcl/Actions.h"
#include "Vcl/ListView.h"
#include "frm_XmlBlobSearch.h"

namespace {

const int kHeaders = qeltest::Sized(100000, 500);
// Sorts before every plate but those of the first letter pair.
constexpr const char* kTypedPlate = "AB";

std::string BenchPlate(int i) {
  const int mixed = static_cast<int>((static_cast<long long>(i) * 7919) % kHeaders);
  char plate[16];
  std::snprintf(plate, sizeof plate, "%c%c%c%03d", 'A' + mixed % 26, 'A' + (mixed / 26) % 26, 'A' + (mixed / 676) % 26,
                i % 1000);
  return plate;
}

class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/xmlwinbench", FncLoader::kLibraryVariable, XMLWIN_BENCH_LIBRARY, XMLWIN_BENCH_CREATE_TOOL) {
    const std::string seed = Dir() + "/headers.seed";
    {
      std::ofstream s(seed);
      s << "database NOXKMUSZER\ntable XML_BLOB_HEADER XBH_ID TAN_RENDSZAM XBH_IGLAPSZAM TAN_ALVAZSZAM XBH_TYPE "
           "XBH_STATUS XBH_DATUM XBH_SENT_DTM\n";
      for (int i = 1; i <= kHeaders; ++i)
        s << "row " << i << " " << BenchPlate(i) << " E" << 1000000 + i << " VIN" << i << " " << (i % 7 == 0 ? 2 : 0)
          << " " << 1 + i % 2 << " 2026" << (10 + i % 3) << (10 + i % 18) << "101500 0\n";
    }
    Seed({seed});
    const FncLoader& lib = FncLoader::Instance();
    if (lib.pfCreateDbHandler(&connection) != 0) throw std::runtime_error("connection");
    const std::vector<uint8_t> block = LoginBlock();
    if (lib.pfInitUserEx(connection, block.data()) != 0) throw std::runtime_error("login");
    databases.SetConnection(connection);
    if (!databases.OpenAllTablespaces()) throw std::runtime_error("databases");
    for (int i = 0; i < 24; ++i) images.Add(QIcon());
    form = std::make_unique<ormidex::TfrmXmlBlobSearch>(nullptr, [this] { return &databases; }, &images);
    form->SetFilter(0, {0, 2}, {});
    form->show();
    const QSignalBlocker quiet(form->leCondition);
    form->leCondition->setText(kTypedPlate);
  }
  int32_t connection = 0;
  DbDescMap databases;
  vcl::TImageList images;
  std::unique_ptr<ormidex::TfrmXmlBlobSearch> form;
};

Station& TheStation() {
  static Station station;
  return station;
}

void BM_SearchFillsTheList(benchmark::State& state) {
  ormidex::TfrmXmlBlobSearch& form = *TheStation().form;
  for (auto _ : state) {
    form.tSearchTimer();
    if (form.lvResult->ItemCount() < kHeaders / 2) state.SkipWithError("too few rows listed");
  }
  state.counters["rows"] = form.lvResult->ItemCount();
}

void BM_RawSelect(benchmark::State& state) {
  const qeltest::SqliteStation station(TheStation().Path());
  sqlite3* db = station.Db();
  sqlite3_stmt* stmt = nullptr;
  const char* sql =
      "SELECT \"XBH_ID\", \"TAN_RENDSZAM\", \"XBH_IGLAPSZAM\", \"TAN_ALVAZSZAM\", \"XBH_TYPE\", \"XBH_STATUS\", "
      "\"XBH_DATUM\" FROM \"NOXKMUSZER$XML_BLOB_HEADER\" WHERE \"TAN_RENDSZAM\" >= ?1 AND \"XBH_TYPE\" IN (0, 2) "
      "ORDER BY \"TAN_RENDSZAM\", \"$REC\"";
  if (db == nullptr || sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    state.SkipWithError(db != nullptr ? sqlite3_errmsg(db) : "open");
    return;
  }
  size_t listed = 0;
  for (auto _ : state) {
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, kTypedPlate, -1, SQLITE_STATIC);
    size_t rows = 0, bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int c = 0; c < 7; ++c) bytes += static_cast<size_t>(sqlite3_column_bytes(stmt, c));
      ++rows;
    }
    listed = rows;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["rows"] = static_cast<double>(listed);
  sqlite3_finalize(stmt);
}

BENCHMARK(BM_SearchFillsTheList)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));
BENCHMARK(BM_RawSelect)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(10));

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vcl::Application::SetTestMode(true);
  const int result = qeltest::RunWithRatios(argc, argv, {{"BM_SearchFillsTheList", "BM_RawSelect", 0}});
  TheStation().form.reset();
  return result;
}
