// Start-up cost of the rights editor's menu: a menu loader built over 400 commands, 100 icons and
// names in two languages, against the same rows read straight from the station's SQLite file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchOnce.h"
#include "BenchRatios.h"
#include "BenchLogin.h"
#include "BenchStation.h"
#include "SqliteStation.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "QelMenuDb/MenuItemDbHndlr.h"

namespace {

constexpr int kCommands = 400;
constexpr int kIcons = 100;
constexpr int kPerParent = 8;  // commands under each command of the level above
constexpr int kAppRight = 43;

// A station made by the creation tool in a folder of its own, logged in, APPRIGHT open, with
// the menu of application 0 and a few rows of application 2 beside it.
class Station : public qeltest::BenchStation {
public:
  // Login gives the map its connection before APPRIGHT is opened on it, and Fill takes the
  // descriptor from the map, so the three steps keep this order. A refused open throws here,
  // before Fill would dereference the descriptor.
  Station()
      : BenchStation("/tmp/qelmenubench", FncLoader::kLibraryVariable, MENU_BENCH_LIBRARY, MENU_BENCH_CREATE_TOOL) {
    Login();
    if (!map_.OpenTablespace("APPRIGHT", kAppRight)) throw std::runtime_error("open APPRIGHT");
    Fill();
  }

  DbDescMap& Map() { return map_; }

private:
  void Login() { map_.SetConnection(qeltest::LoggedInConnection(*this)); }

  void Fill() {
    DbDescription& desc = *map_.GetDescriptor("APPRIGHT");
    RdmTable commands(desc, "COMMANDS"), names(desc, "COMMANDNAMES"), icons(desc, "ICONS");
    // One transaction spans all the appended rows. BeginTrans tells whether this call opened it,
    // and only then does the end of Fill commit it.
    const bool own = map_.BeginTrans("BENCH");
    for (int app : {0, 2}) {
      const int count = app == 0 ? kCommands : kCommands / 10;
      for (int i = 1; i <= count; ++i) {
        // Application 2 gets the ids 20001 to 20040, which cannot collide with the 1 to 400 of
        // application 0. Its rows are there to be filtered out.
        const long id = app * 10000 + i;
        commands.ClearRecBuffer();
        commands["CMD_ID"] = id;
        // The first eight commands hang under the root, 0. After that command 9 gives (9 - 1) / 8
        // = 1 and command 400 gives 49, so a parent always has a lower id than its child and is
        // stored before it.
        commands["CMD_CMD_ID"] = i <= kPerParent ? 0L : app * 10000L + (i - 1) / kPerParent;
        commands["APP_ID"] = static_cast<long>(app);
        commands["MON_ID"] = -1L;
        commands["ICO_ID"] = static_cast<long>(app * 10000 + i % kIcons + 1);
        // Positions run against the ids, 399 for command 1 and 0 for command 400, so siblings are
        // stored in the reverse of their menu order.
        commands["CMD_ORDER"] = static_cast<long>(kCommands - i);
        commands["CMD_SHORTNAME"] = "PARANCS" + std::to_string(i);
        commands["CMD_NAME"] = "Parancs neve " + std::to_string(i);
        commands["CMD_ENABLED"] = static_cast<short>(1);
        commands.Append();
        for (const char* language : {"EN", "DE"}) {
          names.ClearRecBuffer();
          names["NYV_ID"] = language;
          names["APP_ID"] = static_cast<long>(app);
          names["CMN_CMD_ID"] = id;
          names["CMN_NAME"] = std::string(language) + " command " + std::to_string(i);
          names.Append();
        }
      }
      for (int i = 1; i <= (app == 0 ? kIcons : kIcons / 10); ++i) {
        icons.ClearRecBuffer();
        icons["APP_ID"] = static_cast<long>(app);
        icons["ICO_ID"] = static_cast<long>(app * 10000 + i);
        icons["ICO_NAME"] = "ikon" + std::to_string(i);
        // The icon bytes go in through a copy of the record buffer. The copy is taken after the
        // other fields are set, because SetRecBuffer puts the whole record back, and the
        // unique_ptr frees it with delete[].
        void* copy = nullptr;
        desc.CopyRecBuffer(&copy, "ICONS");
        std::unique_ptr<char[]> record(static_cast<char*>(copy));
        const FIELD_ENTRY_S f = desc.GetFldEntry("ICONS", "ICO_ICON");
        // Byte b of icon i is (7b + i) mod 256: icon 1 starts 1, 8, 15. The first byte already
        // differs between any two icons of an application.
        for (int b = 0; b < 1500; ++b) record[f.offset + b] = static_cast<char>((b * 7 + i) & 0xFF);
        desc.SetRecBuffer(record.get(), "ICONS");
        icons.Append();
      }
    }
    if (own) map_.EndTrans(true);
  }

  DbDescMap map_;
};

Station& TheStation() { return qeltest::Once<Station>(); }

void BM_MenuLoaderConstructAndLoad(benchmark::State& state) {
  Station& station = TheStation();
  for (auto _ : state) {
    // The constructor runs Open, so loading is part of the measured time, and so is the destructor
    // at the end of each iteration.
    MenuItemDbHandler menu(station.Map(), 0, -1, "EN");
    if (menu.GetItem(1, false) == nullptr || menu.GetIcon(1, false) == nullptr || !menu.IsBuilt())
      state.SkipWithError("menu not loaded");
    benchmark::DoNotOptimize(menu);
  }
}

// The rows the loader reads: icons, commands, names of the language, each of application 0.
void BM_RawSqliteSameRows(benchmark::State& state) {
  Station& station = TheStation();
  std::vector<std::unique_ptr<qeltest::RawQuery>> queries;
  for (const char* sql : {"SELECT * FROM \"APPRIGHT$ICONS\" WHERE \"APP_ID\" = ?",
                          "SELECT * FROM \"APPRIGHT$COMMANDS\" WHERE \"APP_ID\" = ?",
                          "SELECT * FROM \"APPRIGHT$COMMANDNAMES\" WHERE \"APP_ID\" = ? AND \"NYV_ID\" = 'EN'"}) {
    // The queries are built and checked before the timed loop, so an iteration pays only for
    // running them and reading their rows.
    queries.push_back(std::make_unique<qeltest::RawQuery>(station.Path(), sql));
    if (!queries.back()->Error().empty()) {
      state.SkipWithError(queries.back()->Error().c_str());
      return;
    }
  }
  for (auto _ : state) {
    size_t rows = 0, bytes = 0;
    for (const auto& query : queries) rows += query->RunCountingBytes({0}, bytes);
    // 100 icons, 400 commands and 400 EN names make 900. Rows of application 2 or DE names
    // slipping through the filters would raise the count.
    if (rows != static_cast<size_t>(kIcons + 2 * kCommands)) state.SkipWithError("wrong number of rows");
    benchmark::DoNotOptimize(bytes);
  }
}

BENCHMARK(BM_MenuLoaderConstructAndLoad)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(5));
BENCHMARK(BM_RawSqliteSameRows)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));

}  // namespace

BENCHMARK_MAIN();
