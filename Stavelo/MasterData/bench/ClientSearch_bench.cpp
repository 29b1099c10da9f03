// One keystroke of the client search over 100 000 clients: the find-greater list on the name key
// to its end plus one address read per row, as the search dialog makes them, against one SQL
// query with the address join straight on the station's SQLite file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "BenchStation.h"
#include "DbHandler/DbHandler.h"
#include "MasterData.h"
#include "QelCliStl/FncLoader.h"

namespace {

const int kClients = qeltest::Sized(100000, 1000);
// The typed text: about half of the names sort at or after it.
constexpr const char* kTyped = "M";

std::string NameOf(int i) {
  const int mixed = static_cast<int>((static_cast<long long>(i) * 7919) % kClients);
  std::string name;
  name += static_cast<char>('A' + mixed % 26);
  name += static_cast<char>('a' + (mixed / 26) % 26);
  char number[16];
  std::snprintf(number, sizeof number, " %06d", i);
  return name + "ugyfel" + number;
}

// A station made by the creation tool with 100 000 clients, each with its address, loaded as
// seed files; logged in, both databases open.
class Station : public qeltest::BenchStation {
public:
  Station() : BenchStation("/tmp/clientbench", FncLoader::kLibraryVariable, CLIENT_BENCH_LIBRARY, CLIENT_BENCH_CREATE_TOOL) {
    const std::string alap = Dir() + "/alap.seed", naplo = Dir() + "/naplo.seed";
    {
      std::ofstream a(alap), n(naplo);
      a << "database NOXKALAP\ntable CIMEK CIM_ID CIM_IRSZAM CIM_TELEPULES CIM_KOZTER CIM_HAZSZAM\n";
      n << "database NOXKNAPLO\ntable UGYFEL UF_ID CIM_ID UF_NEV UBFT_ID\n";
      for (int i = 0; i < kClients; ++i) {
        a << "row C" << i << " " << 1000 + i % 9000 << " Telepules \"Fo utca\" " << i % 200 << "\n";
        n << "row U" << i << " C" << i << " \"" << NameOf(i) << "\" 00000000000000000000001\n";
      }
    }
    Seed({alap, naplo});
    Login();
  }

  DbHandler& Db() { return *handler_; }

private:
  void Login() {
    const FncLoader& lib = FncLoader::Instance();
    int32_t connection = 0;
    if (lib.pfCreateDbHandler(&connection) != 0) throw std::runtime_error("connection");
    const std::vector<uint8_t> block = LoginBlock();
    if (lib.pfInitUserEx(connection, block.data()) != 0) throw std::runtime_error("login");
    handler_ = std::make_unique<DbHandler>(connection);
    if (handler_->OpenDb(masterdata::kAlap) != 0 || handler_->OpenDb(masterdata::kNaplo) != 0)
      throw std::runtime_error("open");
  }

  std::unique_ptr<DbHandler> handler_;
};

Station& TheStation() {
  static Station station;
  return station;
}

// The search dialog's database work for one change of the name field.
void BM_SearchKeystroke(benchmark::State& state) {
  DbHandler& db = TheStation().Db();
  size_t listed = 0;
  for (auto _ : state) {
    // As the dialog does: the keystroke reads one state of the store.
    const DbHandler::ReadSnapshot snapshot(db);
    masterdata::Ugyfel key{};
    masterdata::SetText(key.UF_NEV, kTyped);
    std::vector<masterdata::Ugyfel> clients;
    if (db.FindGreater(masterdata::kNaplo, key, clients, masterdata::Ugyfel::kRecNo, masterdata::Ugyfel::Fld::UF_NEV) != 0) {
      state.SkipWithError("find greater");
      break;
    }
    db.DefineKey(masterdata::kAlap, masterdata::Cimek::kRecNo, masterdata::Cimek::Fld::CIM_ID);
    size_t found = 0;
    for (const masterdata::Ugyfel& c : clients) {
      masterdata::Cimek address{};
      std::memcpy(address.CIM_ID, c.CIM_ID, sizeof address.CIM_ID);
      if (db.FindRec(masterdata::kAlap, address, masterdata::Cimek::kRecNo) == 0) ++found;
    }
    if (found != clients.size()) state.SkipWithError("an address missing");
    listed = clients.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["rows"] = static_cast<double>(listed);
}

// Windows-1250 texts are stored as UTF-8; a byte order suffices for the comparison here.
int ByBytes(void*, int na, const void* a, int nb, const void* b) {
  const int c = std::memcmp(a, b, static_cast<size_t>(std::min(na, nb)));
  return c != 0 ? c : na - nb;
}

void BM_RawSqliteJoin(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(TheStation().Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    state.SkipWithError("open");
    return;
  }
  sqlite3_create_collation(db, "CP1250", SQLITE_UTF8, nullptr, ByBytes);
  sqlite3_stmt* stmt = nullptr;
  const char* sql =
      "SELECT u.*, c.* FROM \"NOXKNAPLO$UGYFEL\" u LEFT JOIN \"NOXKALAP$CIMEK\" c ON c.\"CIM_ID\" = u.\"CIM_ID\" "
      "WHERE u.\"UF_NEV\" >= ? ORDER BY u.\"UF_NEV\", u.\"$REC\"";
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  size_t listed = 0;
  for (auto _ : state) {
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, kTyped, -1, SQLITE_STATIC);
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
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(5));
BENCHMARK(BM_RawSqliteJoin)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));

}  // namespace

BENCHMARK_MAIN();
