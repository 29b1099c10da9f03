// Speed of binding a model and loading a realistic kind (10 groups, 80 measurement types, 400
// cells, 800 cell fields) through the client layer, against reading the same configuration rows
// with a few joins straight from the station's SQLite file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "BenchStation.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"

namespace {

constexpr int kGroups = 10;
constexpr int kTypesPerGroup = 8;
constexpr int kCellsPerType = 5;
constexpr int kFieldsPerCell = 2;
constexpr int kColumns = 5;
const char* const kKind = "00000000000000000000090";

std::string Id(int n) {
  std::string digits = std::to_string(n);
  return std::string(23 - digits.size(), '0') + digits;
}

// A station made by the creation tool with the tests' kind fixture (its station and instruments),
// logged in, and a synthetic kind written through the client layer.
class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/qelkindbench", FncLoader::kLibraryVariable, MODEL_BENCH_LIBRARY, MODEL_BENCH_CREATE_TOOL, "31415926") {
    std::vector<std::string> seeds;
    for (const char* db : {"NOXKALAP", "NOXKNAPLO", "NOXKMUSZER"})
      seeds.push_back(std::string(MODEL_SEED_DIR) + "/" + db + ".kind.seed");
    Seed(seeds);
    Login();
    map_.OpenAllTablespaces(0);
    Fill();
  }
  int32_t Connection() const { return map_.GetConnection(); }

private:
  void Login() {
    const FncLoader& lib = FncLoader::Instance();
    int32_t connection = 0;
    if (lib.pfCreateDbHandler(&connection) != 0) throw std::runtime_error("connection");
    const std::vector<uint8_t> block = LoginBlock();
    if (lib.pfInitUserEx(connection, block.data()) != 0) throw std::runtime_error("login");
    map_.SetConnection(connection);
  }

  static void Row(RdmTable& t, std::initializer_list<std::pair<const char*, std::string>> fields) {
    t.ClearRecBuffer();
    for (const auto& [name, value] : fields) t[name] = value;
    t.Append();
  }

  void Fill() {
    DbDescription& m = *map_.GetDescriptor("NOXKMUSZER");
    DbDescription& n = *map_.GetDescriptor("NOXKNAPLO");
    RdmTable fajta(m, "TAN_FAJTA"), adatok(m, "TANF_ADATOK"), merest(m, "TANF_MEREST"), csoport(m, "MERES_TIPUS_CSOPORT"),
        maszk(m, "MERES_MASZK"), cellak(m, "MUSZERTAN_CELLAK"), mezok(m, "MUSZ_CELLA_MEZOK"),
        oszlopok(m, "MUSZERTAN_OSZLOPOK"), nyomtat(m, "TANF_NYOMTAT_ADATOK"), tipus(n, "MERES_TIPUS"),
        definitions(n, "MUSZERTAN_MEZOK");
    const bool own = map_.BeginTrans("BENCH");
    Row(fajta, {{"TAF_ID", kKind}, {"TAF_FAJTA", "N"}, {"TAF_NEV", "PRG90"}, {"TAF_CAPTION", "Mérőkör"}});
    int an = 1;
    for (const char* field : {"MERESVEZERLO_PRG_SORSZAM", "TARN_CIM_IRSZAM", "TARN_CIM_TELEPULES", "TARN_CIM_KOZTER",
                              "TARN_CIM_HAZSZAM", "TARN_NEV", "MEGYE", "KOZLEKEDESI_FELUGYELET", "TARN_KOD",
                              "TARN_SZAM", "TARN_CIM"})
      Row(adatok, {{"TAF_ID", kKind}, {"AN_ID", Id(an++ > 2 ? 3 : 2)}, {"MTM_NAME", field}});
    for (int c = 0; c < kColumns; ++c) Row(oszlopok, {{"MO_ID", Id(100 + c)}, {"MO_CAPTION", "Oszlop " + std::to_string(c)}});
    int cell = 0;
    for (int g = 0; g < kGroups; ++g) {
      const std::string group = Id(100 + g);
      Row(csoport, {{"MTCS_ID", group}, {"MTCS_CAPTION", "Csoport " + std::to_string(g)}});
      for (int t = 0; t < kTypesPerGroup; ++t) {
        const std::string type = Id(1000 + g * kTypesPerGroup + t);
        Row(tipus, {{"MTIP_ID", type}, {"MTIP_NEV", "Mérés " + type.substr(19)}});
        Row(maszk, {{"MTIP_ID", type}, {"ERTEK_MASZK", "!99,99;1;_"}, {"FU_MASZK", "!9,9;1;_"}, {"GYARI_MASZK", "!9;1;_"},
                    {"ELLENORZES", "\x01"}});
        Row(merest, {{"TAF_ID", kKind}, {"MTCS_ID", group}, {"MTIP_ID", type}, {"SORSZAM", std::to_string(t + 1)}});
        for (int c = 0; c < kCellsPerType; ++c, ++cell) {
          const std::string mmo = Id(10000 + cell);
          Row(cellak, {{"MTCS_ID", group}, {"MTIP_ID", type}, {"MCT_ID", Id(1)}, {"MMO_ID", mmo}, {"MO_ID", Id(100 + c)},
                       {"SORSZAM", std::to_string(c + 1)}, {"SZERKESZTHETO", "\x01"}});
          for (int f = 0; f < kFieldsPerCell; ++f) {
            const std::string name = "F_" + std::to_string(cell) + "_" + std::to_string(f);
            Row(mezok, {{"MMO_ID", mmo}, {"MTM_NAME", name}, {"MMT_ID", Id(f + 1)}});
            Row(definitions, {{"MTM_NAME", name}, {"MTM_CHECKABLE", "\x01"}, {"MTM_TYPE", "\x02"}});
            if (f == 0) Row(nyomtat, {{"TAF_ID", kKind}, {"MTM_NAME", name}, {"NYOM_CSOPORT", "1"},
                                       {"NYOM_COL", std::to_string(c)}, {"NYOM_ROW", std::to_string(cell)}});
          }
        }
      }
    }
    if (own) map_.EndTrans(true);
  }

  DbDescMap map_;
};

Station& TheStation() {
  static Station station;
  return station;
}

void BM_InitAndLoadKind(benchmark::State& state) {
  Station& station = TheStation();
  for (auto _ : state) {
    QelMuszMap map;
    std::string err;
    if (map.Init(station.Connection(), &err) != 0 || map.LoadCertificateKind(kKind, &err) != 0) {
      state.SkipWithError(err.c_str());
      break;
    }
    benchmark::DoNotOptimize(map.Categories().size());
  }
}

// The two halves apart: the binding alone, and loading into a map bound once.
void BM_InitOnly(benchmark::State& state) {
  Station& station = TheStation();
  for (auto _ : state) {
    QelMuszMap map;
    if (map.Init(station.Connection()) != 0) {
      state.SkipWithError("Init");
      break;
    }
  }
}

void BM_LoadKindOnly(benchmark::State& state) {
  Station& station = TheStation();
  QelMuszMap map;
  if (map.Init(station.Connection()) != 0) {
    state.SkipWithError("Init");
    return;
  }
  for (auto _ : state) {
    std::string err;
    if (map.LoadCertificateKind(kKind, &err) != 0) {
      state.SkipWithError(err.c_str());
      break;
    }
  }
}

// The same loading inside one server transaction: what the per-call read transactions of the
// database stand-in cost.
void BM_LoadKindInOneTransaction(benchmark::State& state) {
  Station& station = TheStation();
  QelMuszMap map;
  if (map.Init(station.Connection()) != 0) {
    state.SkipWithError("Init");
    return;
  }
  for (auto _ : state) {
    std::string err;
    const bool own = map.dbMap.BeginTrans("BENCH");
    const int rc = map.LoadCertificateKind(kKind, &err);
    if (own) map.dbMap.EndTrans(true);
    if (rc != 0) {
      state.SkipWithError(err.c_str());
      break;
    }
  }
}

int ByBytes(void*, int na, const void* a, int nb, const void* b) {
  const int c = std::memcmp(a, b, static_cast<size_t>(std::min(na, nb)));
  return c != 0 ? c : na - nb;
}

// The rows the loader reads for the kind, by four joins: types with masks and names, cells with
// their groups and columns, cell fields with their definitions and print rows, data fields.
void BM_RawJoins(benchmark::State& state) {
  Station& station = TheStation();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(station.Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    state.SkipWithError("open");
    return;
  }
  sqlite3_create_collation(db, "CP1250", SQLITE_UTF8, nullptr, ByBytes);
  const char* const queries[] = {
      "SELECT tm.*, t.\"MTIP_NEV\", mm.* FROM \"NOXKMUSZER$TANF_MEREST\" tm "
      "JOIN \"NOXKNAPLO$MERES_TIPUS\" t ON t.\"MTIP_ID\" = tm.\"MTIP_ID\" "
      "LEFT JOIN \"NOXKMUSZER$MERES_MASZK\" mm ON mm.\"MTIP_ID\" = tm.\"MTIP_ID\" "
      "WHERE tm.\"TAF_ID\" = ?1 ORDER BY tm.\"MTCS_ID\", tm.\"SORSZAM\"",
      "SELECT c.*, g.\"MTCS_CAPTION\", o.\"MO_CAPTION\" FROM \"NOXKMUSZER$TANF_MEREST\" tm "
      "JOIN \"NOXKMUSZER$MUSZERTAN_CELLAK\" c ON c.\"MTCS_ID\" = tm.\"MTCS_ID\" AND c.\"MTIP_ID\" = tm.\"MTIP_ID\" "
      "JOIN \"NOXKMUSZER$MERES_TIPUS_CSOPORT\" g ON g.\"MTCS_ID\" = c.\"MTCS_ID\" "
      "JOIN \"NOXKMUSZER$MUSZERTAN_OSZLOPOK\" o ON o.\"MO_ID\" = c.\"MO_ID\" WHERE tm.\"TAF_ID\" = ?1",
      "SELECT f.*, d.*, p.\"NYOM_CSOPORT\" FROM \"NOXKMUSZER$TANF_MEREST\" tm "
      "JOIN \"NOXKMUSZER$MUSZERTAN_CELLAK\" c ON c.\"MTCS_ID\" = tm.\"MTCS_ID\" AND c.\"MTIP_ID\" = tm.\"MTIP_ID\" "
      "JOIN \"NOXKMUSZER$MUSZ_CELLA_MEZOK\" f ON f.\"MMO_ID\" = c.\"MMO_ID\" "
      "JOIN \"NOXKNAPLO$MUSZERTAN_MEZOK\" d ON d.\"MTM_NAME\" = f.\"MTM_NAME\" "
      "LEFT JOIN \"NOXKMUSZER$TANF_NYOMTAT_ADATOK\" p ON p.\"TAF_ID\" = ?1 AND p.\"MTM_NAME\" = f.\"MTM_NAME\" "
      "WHERE tm.\"TAF_ID\" = ?1",
      "SELECT a.*, n.\"AN_CAPTION\", d.* FROM \"NOXKMUSZER$TANF_ADATOK\" a "
      "JOIN \"NOXKMUSZER$ADAT_NEVEK\" n ON n.\"AN_ID\" = a.\"AN_ID\" "
      "JOIN \"NOXKNAPLO$MUSZERTAN_MEZOK\" d ON d.\"MTM_NAME\" = a.\"MTM_NAME\" WHERE a.\"TAF_ID\" = ?1",
  };
  std::vector<sqlite3_stmt*> statements;
  for (const char* sql : queries) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(db));
      for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
      sqlite3_close(db);
      return;
    }
    statements.push_back(stmt);
  }
  for (auto _ : state) {
    long rows = 0;
    size_t bytes = 0;
    for (sqlite3_stmt* stmt : statements) {
      sqlite3_reset(stmt);
      sqlite3_bind_text(stmt, 1, kKind, -1, SQLITE_STATIC);
      const int columns = sqlite3_column_count(stmt);
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) bytes += static_cast<size_t>(sqlite3_column_bytes(stmt, c));
        ++rows;
      }
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["rows"] = static_cast<double>(rows);
  }
  for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
  sqlite3_close(db);
}

BENCHMARK(BM_InitAndLoadKind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InitOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadKindOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadKindInOneTransaction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawJoins)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
