// One keystroke of the library's plate search over 100 000 vehicles, each with an owner, without
// and with the work-order filter of workshop version 6 (our stand-in: half of the owners have an
// open workbook), against raw SQLite queries straight on the station file listing the same rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchLogin.h"
#include "BenchOnce.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "GepjarmuKeresesSearch.h"
#include "QelCliStl/FncLoader.h"
#include "RunTool.h"
#include "SqliteStation.h"

namespace {

const int kVehicles = qeltest::Sized(100000, 1000);
// A fifth of the vehicle count at both sizes, so each client owns five vehicles. The count is
// even, so a vehicle and its client share the same parity.
const int kClients = qeltest::Sized(20000, 200);
// The typed text: about half of the plates sort at or after it.
constexpr const char* kTyped = "M";

std::string PlateOf(int i) {
  // 7919 shares no factor with either vehicle count, so mixed takes each value once and spreads
  // the letters over the insertion order. For i = 1 of 100000 it is 7919, which gives 'P' (7919 %
  // 26 = 15), then 'S' (304 % 26 = 18): "PS00001". The trailing i keeps every plate unique.
  const int mixed = static_cast<int>((static_cast<long long>(i) * 7919) % kVehicles);
  char plate[16];
  std::snprintf(plate, sizeof plate, "%c%c%05d", 'A' + mixed % 26, 'A' + (mixed / 26) % 26, i);
  return plate;
}

std::string Id(const char* prefix, int i) {
  char id[32];
  // Zero padding gives all identifiers one width, so their text order is their number order. The
  // prefix's last digit keeps clients, vehicles and owner links apart: vehicle 7 is
  // "ZZZVUD00000001000000007".
  std::snprintf(id, sizeof id, "%s%09d", prefix, i);
  return id;
}

// A station with our workshop stand-in of version 6: every vehicle with an open owner link; every
// client linked to a workshop client, the even ones with an open workbook (a record that closes
// nothing), the odd ones with a workbook that a record closed.
class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/frame4bench", FncLoader::kLibraryVariable, FRAME4_BENCH_LIBRARY, FRAME4_BENCH_CREATE_TOOL) {
    // SQLite keeps its write-ahead log and shared memory beside the database under these suffixes.
    // They go together with the main file, so that nothing of an earlier run is joined to the new
    // station.
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((Path() + suffix).c_str());
    const std::string naplo = Dir() + "/naplo.seed", link = Dir() + "/link.seed", clients = Dir() + "/korvelt.seed",
                      workshop = Dir() + "/works.seed";
    {
      // The streams live in this inner block so that they are flushed and closed before the create
      // tool reads the seed files.
      std::ofstream n(naplo);
      n << "database NOXKNAPLO\ntable UGYFEL UF_ID UF_NEV\n";
      for (int i = 0; i < kClients; ++i) n << "row " << Id("ZZZVUD00000000", i) << " \"Ugyfel " << i << "\"\n";
      n << "table GEPJARMU GJ_ID GJ_RENDSZAM GJ_ALVAZSZAM\n";
      for (int i = 0; i < kVehicles; ++i)
        n << "row " << Id("ZZZVUD00000001", i) << " " << PlateOf(i) << " VIN" << i << "\n";
      n << "table GEPJ_UGYFEL GJUF_ID GJ_ID UF_ID GJUF_KEZDET GJUF_VEGE\n";
      // The final 0 is GJUF_VEGE, the value that both the owner lookup and the work-order test ask
      // for. Vehicle i belongs to client i % kClients, so with 20000 clients vehicle 20003 belongs
      // to client 3.
      for (int i = 0; i < kVehicles; ++i)
        n << "row " << Id("ZZZVUD00000002", i) << " " << Id("ZZZVUD00000001", i) << " "
          << Id("ZZZVUD00000000", i % kClients) << " 1000 0\n";
      std::ofstream k(link);
      k << "database NOXK_PLV6\ntable UGYFELLINK K_UGY_ID S_UGY_ID\n";
      // The same number i runs through link, workshop client, workbook and record, so each client
      // has exactly one chain to follow.
      for (int i = 0; i < kClients; ++i) k << "row " << Id("ZZZVUD00000000", i) << " " << i << "\n";
      std::ofstream c(clients);
      c << "database KORVELT\ntable UGYFEL UCODE PARENTCODE\n";
      for (int i = 0; i < kClients; ++i) c << "row " << i << " " << i << "\n";
      std::ofstream w(workshop);
      w << "database WORKS\ntable WORKBOOK ID CLIENTID WORKBOOKTYPE\n";
      for (int i = 0; i < kClients; ++i) w << "row " << i << " " << i << " 2\n";
      w << "table WORKREC ID WORKBOOKID WORKRECTYPE\n";
      // The type is written as a raw byte, not a digit, since the search compares its numeric
      // value. Byte 2 closes nothing and byte 3 closes, so the filter keeps the vehicles of even
      // clients.
      for (int i = 0; i < kClients; ++i) w << "row " << i << " " << i << " " << (i % 2 == 0 ? '\x02' : '\x03') << "\n";
    }
    if (!qeltest::RunQuietly(FRAME4_BENCH_CREATE_TOOL, {"--workshop=6", "--seed", naplo, "--seed", link, "--seed",
                                                        clients, "--seed", workshop, Path()}))
      throw std::runtime_error("the workshop station");
    connection = qeltest::LoggedInConnection(*this);
    // HasPlv6 is required because without a link database Search ignores the work-order filter,
    // and the filtered benchmark would measure the plain list.
    if (search.Init(connection) != 0 || !search.HasPlv6()) throw std::runtime_error("search");
    search.searchField = "GJ_RENDSZAM";
  }
  int32_t connection = 0;
  ormidex::GepjarmuKeresesSearch search;
};

// One station serves all the benchmarks, so the library and the raw queries read the same file and
// the costly seeding is not repeated for each.
Station& TheStation() { return qeltest::Once<Station>(); }

void Keystroke(benchmark::State& state, bool workOrders) {
  ormidex::GepjarmuKeresesSearch& search = TheStation().search;
  // Set on every run because the search object is shared and would otherwise keep the previous
  // benchmark's filter.
  search.workOrderFilter = workOrders;
  size_t listed = 0;
  for (auto _ : state) {
    // Declared inside the loop so that building and freeing the rows belongs to the measured
    // keystroke.
    std::vector<ormidex::GepjarmuKeresesSearch::Row> rows;
    if (!search.Search(kTyped, rows)) state.SkipWithError("nothing selected");
    // Cell 1 is the owner. An empty one means that a lookup failed and less work was done, which
    // would make the comparison with the raw join unfair.
    if (std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r.cells[1].empty(); }))
      state.SkipWithError("an owner missing");
    listed = rows.size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(listed);
}
void BM_Keystroke(benchmark::State& state) { Keystroke(state, false); }
void BM_KeystrokeWorkOrders(benchmark::State& state) { Keystroke(state, true); }

void RawJoin(benchmark::State& state, bool workOrders) {
  // Asking TheStation() for the path also makes sure that the seeded file exists before it is
  // opened.
  const qeltest::SqliteStation station(TheStation().Path());
  sqlite3* db = station.Db();
  if (db == nullptr) {
    state.SkipWithError("open");
    return;
  }
  // The left joins keep a vehicle without an owner, as Search does, and the active-link test sits
  // in the join condition because in WHERE it would drop such vehicles.
  std::string sql =
      "SELECT g.\"GJ_ID\", g.\"GJ_RENDSZAM\", g.\"GJ_ALVAZSZAM\", c.\"UF_NEV\" FROM \"NOXKNAPLO$GEPJARMU\" g "
      "LEFT JOIN \"NOXKNAPLO$GEPJ_UGYFEL\" l ON l.\"GJ_ID\" = g.\"GJ_ID\" AND l.\"GJUF_VEGE\" = 0 "
      "LEFT JOIN \"NOXKNAPLO$UGYFEL\" c ON c.\"UF_ID\" = l.\"UF_ID\" WHERE g.\"GJ_RENDSZAM\" >= ?1";
  // Repeats the version 6 test: some type 2 workbook without a closing record. EXISTS keeps one
  // row per vehicle however many workbooks match, and char(n) matches the types stored as raw
  // bytes.
  if (workOrders)
    sql +=
        " AND EXISTS (SELECT 1 FROM \"NOXK_PLV6$UGYFELLINK\" k JOIN \"KORVELT$UGYFEL\" u ON u.\"PARENTCODE\" = "
        "k.\"S_UGY_ID\" JOIN \"WORKS$WORKBOOK\" b ON b.\"CLIENTID\" = u.\"UCODE\" WHERE k.\"K_UGY_ID\" = l.\"UF_ID\" "
        "AND b.\"WORKBOOKTYPE\" = 2 AND NOT EXISTS (SELECT 1 FROM \"WORKS$WORKREC\" r WHERE r.\"WORKBOOKID\" = b.\"ID\" "
        "AND r.\"WORKRECTYPE\" IN (char(1), char(3), char(15), char(16), char(17))))";
  sql += " ORDER BY g.\"GJ_RENDSZAM\", g.\"$REC\"";
  // Prepared once, ahead of the timed loop, so the raw figure covers binding and stepping but not
  // parsing the SQL.
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    return;
  }
  size_t listed = 0;
  for (auto _ : state) {
    // A statement that has been stepped must be reset before it can be bound again.
    sqlite3_reset(stmt);
    // SQLITE_STATIC makes SQLite use the text without a copy, which holds because kTyped is a
    // literal that lives as long as the program.
    sqlite3_bind_text(stmt, 1, kTyped, -1, SQLITE_STATIC);
    size_t rows = 0, bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      // Touches all four columns of each row, so the query has to deliver the same values that the
      // library puts into its rows.
      for (int c = 0; c < 4; ++c) bytes += static_cast<size_t>(sqlite3_column_bytes(stmt, c));
      ++rows;
    }
    listed = rows;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["rows"] = static_cast<double>(listed);
  sqlite3_finalize(stmt);
}
void BM_RawJoin(benchmark::State& state) { RawJoin(state, false); }
void BM_RawJoinWorkOrders(benchmark::State& state) { RawJoin(state, true); }

BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));
BENCHMARK(BM_RawJoin)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(10));
BENCHMARK(BM_KeystrokeWorkOrders)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));
BENCHMARK(BM_RawJoinWorkOrders)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(10));

}  // namespace

int main(int argc, char** argv) {
  // Pairs each library benchmark with its raw counterpart by name, so renaming a BM_ function
  // means changing these strings as well.
  return qeltest::RunWithRatios(
      argc, argv, {{"BM_Keystroke", "BM_RawJoin", 3}, {"BM_KeystrokeWorkOrders", "BM_RawJoinWorkOrders", 3}});
}
