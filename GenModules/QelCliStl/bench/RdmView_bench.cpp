// Speed of a view over one month of certificates (30 000) with three measurement results each,
// loaded and walked, against the same rows read by one join straight from the station's SQLite
// file; and, to see where the view's time goes, the per-certificate server selections alone and
// the same details loaded by one OR-list selection instead.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmStoreTab.h"
#include "QelCliStl/RdmTable.h"
#include "QelCliStl/RdmView.h"
#include "QelUtils/QelUtils.h"
#include "RunTool.h"
#include "UserBlock.h"

extern char** environ;

namespace {

constexpr int kCertificates = 30000;
constexpr int kResultsEach = 3;
constexpr int kEarlier = 1000;  // certificates of the month before, outside the selection
constexpr uint32_t kMonthStart = 1735689600;  // 2025-01-01 00:00:00 UTC
constexpr const char* kPassword = "BENCH-123";
constexpr const char* kFile = "station.db";

std::string Id(char kind, int n) {
  std::string digits = std::to_string(n);
  return std::string(1, kind) + std::string(22 - digits.size(), '0') + digits;
}

// A station made by the creation tool in a folder of its own, logged in, NOXKNAPLO open, with
// the month's certificates and their results.
class Station {
public:
  Station() {
    char pattern[] = "/tmp/qelviewbenchXXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
    dir_ = pattern;
    ::setenv(FncLoader::kLibraryVariable, QELCLI_BENCH_LIBRARY, 1);
    ::setenv("STAVELO_SECURITY_CODE", "31415926", 1);
    ::setenv("STAVELO_ADMIN_PASSWORD", kPassword, 1);
    ::unsetenv("STAVELO_ACCESS_CODE");
    ::setenv("QELDB_SERVER_DIR", dir_.c_str(), 1);
    Create();
    Login();
    if (!map_.OpenTablespace("NOXKNAPLO", 22)) throw std::runtime_error("open NOXKNAPLO");
    Fill();
  }
  ~Station() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  DbDescMap& Map() { return map_; }
  std::string Path() const { return dir_ + "/" + kFile; }

private:
  void Create() {
    const std::string file = Path();
    if (!qeltest::RunQuietly(QELCLI_BENCH_CREATE_TOOL, {file})) throw std::runtime_error("the creation tool failed");
  }

  void Login() {
    const FncLoader& lib = FncLoader::Instance();
    int32_t connection = 0;
    if (lib.pfCreateDbHandler(&connection) != 0) throw std::runtime_error("connection");
    const std::vector<uint8_t> block = qeltest::UserBlockBytes(kFile, "ADMIN", kPassword);
    if (lib.pfInitUserEx(connection, block.data()) != 0) throw std::runtime_error("login");
    map_.SetConnection(connection);
  }

  void Fill() {
    DbDescription& desc = *map_.GetDescriptor("NOXKNAPLO");
    RdmTable tan(desc, "TANUSITVANY");
    RdmTable mee(desc, "MERESI_EREDMENY");
    const bool own = map_.BeginTrans("BENCH");
    for (int i = 0; i < kCertificates + kEarlier; ++i) {
      const bool earlier = i >= kCertificates;
      tan.ClearRecBuffer();
      tan["TAN_ID"] = Id('T', i);
      tan["NAP_ID"] = Id('N', i / 200);
      tan["TAN_RENDSZAM"] = "ABC" + std::to_string(i % 1000);
      tan["TAN_KILOMETER"] = static_cast<long>(i);
      tan["TAN_LETREHOZAS"] = static_cast<unsigned long>(earlier ? kMonthStart - 3600 - i : kMonthStart + i * 60);
      tan.Append();
      for (int k = 0; k < kResultsEach; ++k) {
        mee.ClearRecBuffer();
        mee["MEE_ID"] = Id('M', i * kResultsEach + k);
        mee["TAN_ID"] = Id('T', i);
        mee["MEE_EREDMENY"] = "eredmeny " + std::to_string(k);
        mee.Append();
      }
    }
    if (own) map_.EndTrans(true);
  }

  std::string dir_;
  DbDescMap map_;
};

Station& TheStation() {
  static Station station;
  return station;
}

struct Totals {
  long kilometres = 0;
  long results = 0;
  size_t bytes = 0;
};

void Check(benchmark::State& state, const Totals& t) {
  if (t.results != static_cast<long>(kCertificates) * kResultsEach) state.SkipWithError("wrong number of rows");
  state.counters["rows"] = static_cast<double>(t.results);
}

void ViewLoad(benchmark::State& state, bool walk) {
  Station& station = TheStation();
  for (auto _ : state) {
    RdmView view(station.Map(), "Honap");
    view.AddTable("TAN", "NOXKNAPLO", "TANUSITVANY")
        .AddTable("MEE", "NOXKNAPLO", "MERESI_EREDMENY", "TAN_ID", "TAN", "TAN_ID", "TAN_ID");
    RdmTable& tan = *view["TAN"];
    RdmTable& mee = *view["MEE"];
    tan["TAN_LETREHOZAS"] = static_cast<unsigned long>(kMonthStart);
    view.SelectGe("TAN_LETREHOZAS", 5);
    if (!walk) {
      view.SetMasterDepMode("MEE", false);
      if (mee.Size() != kCertificates * kResultsEach) state.SkipWithError("wrong number of rows");
      continue;
    }
    Totals t;
    while (tan.Fetch()) {
      t.kilometres += static_cast<long>(tan["TAN_KILOMETER"]);
      while (mee.Fetch()) {
        t.bytes += std::strlen(static_cast<const char*>(mee["MEE_EREDMENY"]));
        ++t.results;
      }
    }
    benchmark::DoNotOptimize(t);
    Check(state, t);
  }
}

void BM_ViewLoadAndWalk(benchmark::State& state) { ViewLoad(state, true); }
void BM_ViewLoadOnly(benchmark::State& state) { ViewLoad(state, false); }

// The collation the station's text columns name; the join compares for equality only.
int ByBytes(void*, int na, const void* a, int nb, const void* b) {
  const int c = std::memcmp(a, b, static_cast<size_t>(std::min(na, nb)));
  return c != 0 ? c : na - nb;
}

void RawJoin(benchmark::State& state, bool everyColumn) {
  Station& station = TheStation();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(station.Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    state.SkipWithError("open");
    return;
  }
  sqlite3_create_collation(db, "CP1250", SQLITE_UTF8, nullptr, ByBytes);
  const char* sql =
      "SELECT t.\"TAN_KILOMETER\", m.\"MEE_EREDMENY\", t.*, m.* FROM \"NOXKNAPLO$TANUSITVANY\" t "
      "JOIN \"NOXKNAPLO$MERESI_EREDMENY\" m ON m.\"TAN_ID\" = t.\"TAN_ID\" "
      "WHERE t.\"TAN_LETREHOZAS\" >= ? ORDER BY t.\"TAN_LETREHOZAS\", t.\"$REC\", m.\"$REC\"";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  for (auto _ : state) {
    sqlite3_reset(stmt);
    sqlite3_bind_int64(stmt, 1, kMonthStart);
    Totals t;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      t.kilometres += sqlite3_column_int(stmt, 0);
      const unsigned char* text = sqlite3_column_text(stmt, 1);
      t.bytes += text != nullptr ? std::strlen(reinterpret_cast<const char*>(text)) : 0;
      if (everyColumn)
        for (int c = 2; c < columns; ++c) t.bytes += static_cast<size_t>(sqlite3_column_bytes(stmt, c));
      ++t.results;
    }
    benchmark::DoNotOptimize(t);
    Check(state, t);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

void BM_RawJoinTwoColumns(benchmark::State& state) { RawJoin(state, false); }
void BM_RawJoinEveryColumn(benchmark::State& state) { RawJoin(state, true); }

// The certificates as the view loads them; answers their ids.
std::vector<std::string> SelectCertificates(RdmTable& tan) {
  tan["TAN_LETREHOZAS"] = static_cast<unsigned long>(kMonthStart);
  std::vector<std::string> ids;
  if (!tan.SelectGe("TAN_LETREHOZAS", 5)) return ids;
  while (tan.Fetch()) ids.push_back(static_cast<std::string>(tan["TAN_ID"]));
  return ids;
}

// The certificates alone, whole records through a plain table, nothing cached.
void BM_CertificatesOnly(benchmark::State& state) {
  Station& station = TheStation();
  DbDescription desc = (*station.Map().GetDescriptor("NOXKNAPLO"));
  RdmTable tan(desc, "TANUSITVANY");
  for (auto _ : state) {
    const std::vector<std::string> ids = SelectCertificates(tan);
    if (ids.size() != static_cast<size_t>(kCertificates)) state.SkipWithError("wrong number of rows");
  }
}

// What the view spends on the server: one selection per certificate, nothing cached.
void BM_OneSelectionPerCertificate(benchmark::State& state) {
  Station& station = TheStation();
  DbDescription desc = (*station.Map().GetDescriptor("NOXKNAPLO"));
  RdmTable tan(desc, "TANUSITVANY");
  RdmTable mee(desc, "MERESI_EREDMENY");
  const std::vector<std::string> ids = SelectCertificates(tan);
  for (auto _ : state) {
    Totals t;
    for (const std::string& id : ids) {
      mee["TAN_ID"] = id;
      if (!mee.Select("TAN_ID", 5)) continue;
      while (mee.Fetch()) ++t.results;
    }
    benchmark::DoNotOptimize(t);
    Check(state, t);
  }
}

// The alternative to one selection per certificate: the results of all certificates in one
// OR-list selection, filed client side under their certificate; nothing else cached.
void BM_OneOrSelectionForAllCertificates(benchmark::State& state) {
  Station& station = TheStation();
  DbDescription desc = (*station.Map().GetDescriptor("NOXKNAPLO"));
  RdmTable tan(desc, "TANUSITVANY");
  RdmTable mee(desc, "MERESI_EREDMENY");
  const std::vector<std::string> ids = SelectCertificates(tan);
  const int size = mee.GetRecSize();
  for (auto _ : state) {
    mee.SelectOr_Begin();
    for (const std::string& id : ids) {
      mee["TAN_ID"] = id;
      mee.AppendBuffer();
    }
    std::unordered_map<std::string, std::vector<std::vector<char>>> byLink;
    Totals t;
    if (mee.SelectOr("TAN_ID", 5)) {
      while (mee.Fetch()) {
        void* copy = nullptr;
        desc.CopyRecBuffer(&copy, "MERESI_EREDMENY");
        byLink[static_cast<std::string>(mee["TAN_ID"])].emplace_back(static_cast<char*>(copy),
                                                                      static_cast<char*>(copy) + size);
        delete[] static_cast<char*>(copy);
        ++t.results;
      }
    }
    benchmark::DoNotOptimize(byLink);
    Check(state, t);
  }
}

BENCHMARK(BM_ViewLoadAndWalk)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ViewLoadOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CertificatesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawJoinTwoColumns)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawJoinEveryColumn)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OneSelectionPerCertificate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneOrSelectionForAllCertificates)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
