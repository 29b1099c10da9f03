// The workshop car-data link's read of a vehicle's data lines: a model of 300 names with a
// factory value each and 100 own values over our workshop stand-in, through Plv6Kdb::GetDataList
// (the chain of finds, the name and value selections, one block read per value), against one SQL
// join doing the same work straight on the station's SQLite file.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchLogin.h"
#include "BenchOnce.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "Ormidex/Plv6Kdb.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "RunTool.h"
#include "SqliteStation.h"

namespace {

const int kNames = qeltest::Sized(300, 10);
const std::string kCar = "00000000000000000000C01";
const std::string kOwner = "00000000000000000000U01";

class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/plv6kdbbench", FncLoader::kLibraryVariable, ORMIDEX_BENCH_LIBRARY,
                     ORMIDEX_BENCH_CREATE_TOOL) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((Path() + suffix).c_str());
    if (!qeltest::RunQuietly(ORMIDEX_BENCH_CREATE_TOOL, {"--workshop=6", Path()}))
      throw std::runtime_error("the workshop station");
    connection = qeltest::LoggedInConnection(*this);
    map.SetConnection(connection);
    if (!map.OpenAllTablespaces()) throw std::runtime_error("databases");
    Fill();
    link = std::make_unique<Plv6Kdb>(connection);
  }

  int32_t connection = 0;
  DbDescMap map;
  std::unique_ptr<Plv6Kdb> link;

private:
  template <typename... Fields>
  void Add(const char* db, const char* table, Fields... fields) {
    RdmTable t(map[db], table);
    t.ClearRecBuffer();
    (Set(t, fields), ...);
    t.Append();
  }
  template <typename V>
  static void Set(RdmTable& t, const std::pair<const char*, V>& field) {
    t[field.first] = field.second;
  }
  using N = std::pair<const char*, long>;
  using T = std::pair<const char*, std::string>;
  using C = std::pair<const char*, char>;

  void Value(bool own, long dcode, long nameCode, const std::string& value) {
    int32_t address = 0;
    map["AUTODATA"].WriteFileBlob(value.c_str(), static_cast<int>(value.size()) + 1, &address, own ? 0 : 1, -1);
    Add("AUTODATA", own ? "SDataList" : "DataList", N{"MCODE", 100}, N{"DCODE", dcode});
    Add("AUTODATA", own ? "SDatas" : "Datas", N{"DCODE", dcode}, N{"NAMECODE", nameCode}, N{"ADDR", address},
        N{"SIZE", static_cast<long>(value.size()) + 1}, C{"DTYPE", '\0'});
  }

  void Fill() {
    map.BeginTrans("bench", true);
    Add("NOXKNAPLO", "GEPJARMU", T{"GJ_ID", kCar});
    Add("NOXKNAPLO", "GEPJ_UGYFEL", T{"GJUF_ID", kCar.substr(0, 20) + "GUF"}, T{"GJ_ID", kCar}, T{"UF_ID", kOwner});
    Add("NOXK_PLV6", "UgyfelLink", T{"K_UGY_ID", kOwner}, N{"S_UGY_ID", 7});
    Add("KORVELT", "Ugyfel", N{"UCode", 70}, N{"ParentCode", 7}, N{"AdataMotorCode", 100});
    Add("AUTODATA", "Model", N{"MCODE", 100}, N{"TCODE", 10});
    Add("AUTODATA", "Type", N{"TCODE", 10}, N{"CCODE", 1});
    Add("AUTODATA", "Company", N{"CCODE", 1}, C{"CAT", 'A'});
    for (long i = 0; i < kNames; ++i) {
      Add("AUTODATA", "Nameling", C{"CAT", 'A'}, N{"NUMBER", i + 1}, N{"ADATANUM", 1000 + i},
          T{"NAME", "Adat " + std::to_string(i)});
      Value(false, 1 + i, 1000 + i, std::to_string(500 + i));
      if (i % 3 == 0) Value(true, 100000 + i, 1000 + i, std::to_string(900 + i));
    }
    map.EndTrans(true);
  }
};

Station& TheStation() { return qeltest::Once<Station>(); }

void BM_GetDataList(benchmark::State& state) {
  Station& s = TheStation();
  std::vector<AutoDataSt> lines;
  for (auto _ : state) {
    s.link->GetDataList(kCar, lines, false);
    benchmark::DoNotOptimize(lines.data());
  }
  if (static_cast<int>(lines.size()) != kNames || lines[0].DataLine != "500" || lines[0].SDataLine != "900")
    state.SkipWithError("the lines are not the fixture's");
  state.counters["lines"] = static_cast<double>(lines.size());
}

// The same lines in one statement: the vehicle's model by the chain, the category's names, and
// per name the block of the highest factory and own data row of type 0.
constexpr const char* kJoin = R"(
WITH m AS (SELECT u.ADATAMOTORCODE AS mcode FROM "NOXKNAPLO$GEPJ_UGYFEL" g
             JOIN "NOXK_PLV6$UGYFELLINK" l ON l.K_UGY_ID = g.UF_ID
             JOIN "KORVELT$UGYFEL" u ON u.PARENTCODE = l.S_UGY_ID
           WHERE g.GJ_ID = ?1 ORDER BY u.UCODE DESC LIMIT 1),
     c AS (SELECT co.CAT AS cat FROM m JOIN "AUTODATA$MODEL" mo ON mo.MCODE = m.mcode
             JOIN "AUTODATA$TYPE" t ON t.TCODE = mo.TCODE JOIN "AUTODATA$COMPANY" co ON co.CCODE = t.CCODE),
     f AS (SELECT d.NAMECODE AS code, max(d.DCODE) AS dcode FROM m JOIN "AUTODATA$DATALIST" dl ON dl.MCODE = m.mcode
             JOIN "AUTODATA$DATAS" d ON d.DCODE = dl.DCODE WHERE d.DTYPE = '' GROUP BY d.NAMECODE),
     o AS (SELECT d.NAMECODE AS code, max(d.DCODE) AS dcode FROM m JOIN "AUTODATA$SDATALIST" dl ON dl.MCODE = m.mcode
             JOIN "AUTODATA$SDATAS" d ON d.DCODE = dl.DCODE WHERE d.DTYPE = '' GROUP BY d.NAMECODE)
SELECT n.NUMBER, n.NAME, n.ADATANUM, fb.data, ob.data FROM "AUTODATA$NAMELING" n JOIN c ON n.CAT = c.cat
  LEFT JOIN f ON f.code = n.ADATANUM LEFT JOIN "AUTODATA$DATAS" fd ON fd.DCODE = f.dcode
  LEFT JOIN qeldb_fileblob fb ON fb.address = fd.ADDR AND fb.mode = 1
  LEFT JOIN o ON o.code = n.ADATANUM LEFT JOIN "AUTODATA$SDATAS" od ON od.DCODE = o.dcode
  LEFT JOIN qeldb_fileblob ob ON ob.address = od.ADDR AND ob.mode = 0
ORDER BY n."$REC")";

std::string Text(sqlite3_stmt* q, int column) {
  const auto* p = static_cast<const char*>(sqlite3_column_blob(q, column));
  return p ? std::string(p) : std::string();
}

void BM_RawSqliteJoin(benchmark::State& state) {
  Station& s = TheStation();
  qeltest::SqliteStation file(s.Path());
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(file.Db(), kJoin, -1, &q, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(file.Db()));
    return;
  }
  std::vector<AutoDataSt> lines;
  for (auto _ : state) {
    lines.clear();
    sqlite3_reset(q);
    sqlite3_bind_text(q, 1, kCar.c_str(), -1, SQLITE_STATIC);
    while (sqlite3_step(q) == SQLITE_ROW) {
      AutoDataSt line;
      line.OrderNum = sqlite3_column_int(q, 0);
      line.Name = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
      line.NameCode = sqlite3_column_int(q, 2);
      line.DataLine = Text(q, 3);
      line.SDataLine = Text(q, 4);
      lines.push_back(std::move(line));
    }
  }
  sqlite3_finalize(q);
  if (static_cast<int>(lines.size()) != kNames || lines[0].DataLine != "500" || lines[0].SDataLine != "900")
    state.SkipWithError("the join's lines are not the fixture's");
}

BENCHMARK(BM_GetDataList)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(20));
BENCHMARK(BM_RawSqliteJoin)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(50));

}  // namespace

int main(int argc, char** argv) {
  return qeltest::RunWithRatios(argc, argv, {{"BM_GetDataList", "BM_RawSqliteJoin", 0}});
}
