// Speed of storing an instrument test's 400 checked fields (five of them long texts in blocks)
// with QelMuszMap::Save, and of reloading them with LoadCertificateFields, against the same rows
// and blocks written or read in one raw SQLite transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "BenchLogin.h"
#include "BenchOnce.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelUtils/plv_z_stub.h"

namespace {

constexpr int kFields = 400;
constexpr int kLongTexts = 5;
const char* const kKind = "00000000000000000000091";
const char* const kTest = "MTTBENCH";

// Pads on the left with zeros to 23 characters, the length of kKind: Id(3) is 22 zeros and "3".
// The number must not be negative, as the minus sign would end up between the zeros and the
// digits.
std::string Id(int n) {
  std::string digits = std::to_string(n);
  return std::string(23 - digits.size(), '0') + digits;
}

// The prefix carries meaning: Field(4) is "L_4" and Field(5) is "F_5", and Raw::Load tells texts
// kept in blocks from plain values by that first letter alone.
std::string Field(int i) { return (i < kLongTexts ? "L_" : "F_") + std::to_string(i); }

// The text depends on i alone, so QelMuszMap and the raw side store identical long texts. Each has
// twelve lines ended by CR LF.
std::string LongText(int i) {
  std::string text;
  for (int line = 0; line < 12; ++line)
    text += "Megjegyzés " + std::to_string(i) + " sora " + std::to_string(line) + "\r\n";
  return text;
}

// Written with a decimal comma, so ShortValue(7) is "7,25".
std::string ShortValue(int i) { return std::to_string(i) + ",25"; }

// The kind fixture with kind 91 of 400 checked data fields and the test's row.
class Station : public qeltest::BenchStation {
public:
  // The order matters: the seeds and login come before Init, Fill writes the kind and the test
  // row, and LoadCertificateFields then looks that test up by kTest. The field values are set
  // after the load, so they are what BM_Save finds in the map.
  Station()
      : BenchStation("/tmp/qelfieldbench", FncLoader::kLibraryVariable, MODEL_BENCH_LIBRARY, MODEL_BENCH_CREATE_TOOL,
                     "31415926") {
    std::vector<std::string> seeds;
    for (const char* db : {"NOXKALAP", "NOXKNAPLO", "NOXKMUSZER"})
      seeds.push_back(std::string(MODEL_SEED_DIR) + "/" + db + ".kind.seed");
    Seed(seeds);
    connection_ = qeltest::LoggedInConnection(*this);
    if (map.Init(connection_) != 0) throw std::runtime_error("init");
    Fill();
    std::string err;
    if (map.LoadCertificateFields(map, kTest, &err) != 0) throw std::runtime_error("load: " + err);
    for (int i = 0; i < kFields; ++i)
      map.SetValue(Field(i).c_str(), i < kLongTexts ? LongText(i) : ShortValue(i), &err);
  }

  QelMuszMap map;

private:
  // The buffer is cleared before the assignments, so a row takes nothing over from the one
  // appended before it through the same table object.
  static void Row(RdmTable& t, std::initializer_list<std::pair<const char*, std::string>> fields) {
    t.ClearRecBuffer();
    for (const auto& [name, value] : fields) t[name] = value;
    t.Append();
  }
  void Fill() {
    RdmTable fajta(map.dbMuszer, "TAN_FAJTA"), adatok(map.dbMuszer, "TANF_ADATOK"),
        definitions(map.dbNaplo, "MUSZERTAN_MEZOK"), tests(map.dbNaplo, "MUSZER_TANUSITVANY");
    // One transaction spans all the fixture's rows: 1 kind, 11 station fields, 400 data fields
    // with their 400 definitions, and 1 test, 813 in all.
    map.BeginTransaction("BENCH");
    Row(fajta, {{"TAF_ID", kKind}, {"TAF_FAJTA", "N"}, {"TAF_NEV", "PRG91"}, {"TAF_CAPTION", "Mezők"}});
    // The station's data fields every kind carries; the loader fills them.
    for (const char* field :
         {"MERESVEZERLO_PRG_SORSZAM", "TARN_CIM_IRSZAM", "TARN_CIM_TELEPULES", "TARN_CIM_KOZTER", "TARN_CIM_HAZSZAM",
          "TARN_NEV", "MEGYE", "KOZLEKEDESI_FELUGYELET", "TARN_KOD", "TARN_SZAM", "TARN_CIM"})
      Row(adatok, {{"TAF_ID", kKind}, {"AN_ID", Id(3)}, {"MTM_NAME", field}});
    // Each field needs both rows: one ties it to the kind, the other defines it by name. Flags and
    // types are single raw bytes, not digits, and the first five fields get type byte 8 where the
    // others get 1.
    for (int i = 0; i < kFields; ++i) {
      Row(adatok, {{"TAF_ID", kKind}, {"AN_ID", Id(2)}, {"MTM_NAME", Field(i)}});
      Row(definitions,
          {{"MTM_NAME", Field(i)}, {"MTM_CHECKABLE", "\x01"}, {"MTM_TYPE", i < kLongTexts ? "\x08" : "\x01"}});
    }
    Row(tests, {{"MTT_ID", kTest}, {"MTT_FORM", kKind}});
    map.EndTransaction(true);
  }
  int32_t connection_ = 0;
};

Station& TheStation() { return qeltest::Once<Station>(); }

// Nothing changes the map between iterations, so each Save starts from the field values set by the
// station's constructor.
void BM_Save(benchmark::State& state) {
  Station& station = TheStation();
  for (auto _ : state) {
    std::string err;
    if (station.map.Save(&err) != 0) {
      state.SkipWithError(err.c_str());
      break;
    }
  }
}

void BM_LoadCertificateFields(benchmark::State& state) {
  Station& station = TheStation();
  // A map of its own on the station's connection: loading into station.map instead would touch the
  // values that BM_Save writes. Binding happens once, before the timed loop.
  QelMuszMap map;
  if (map.Init(station.map.trans.Databases().GetConnection()) != 0) {
    state.SkipWithError("init");
    return;
  }
  for (auto _ : state) {
    std::string err;
    if (map.LoadCertificateFields(map, kTest, &err) != 0) {
      state.SkipWithError(err.c_str());
      break;
    }
  }
}

// The raw side: the same rows (upserted by certificate and name) and the same compressed blocks.
struct Raw {
  // The file lies in the station's directory and may be there from an earlier Raw, hence IF NOT
  // EXISTS on both tables.
  Raw() {
    const std::string file = TheStation().Dir() + "/raw.db";
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS v (mtt TEXT, name TEXT, value TEXT, mark TEXT,"
                 " PRIMARY KEY (mtt, name)); CREATE TABLE IF NOT EXISTS blob (id INTEGER PRIMARY KEY, data BLOB)",
                 nullptr, nullptr, nullptr);
    // Certificate and name form the primary key, so a repeated save updates the 400 rows in place
    // and the table doesn't grow with the iterations.
    sqlite3_prepare_v2(db,
                       "INSERT INTO v (mtt, name, value, mark) VALUES (?1, ?2, ?3, '0') ON CONFLICT (mtt, name) "
                       "DO UPDATE SET value = excluded.value, mark = excluded.mark",
                       -1, &upsert, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO blob (id, data) VALUES (?1, ?2)", -1, &blob, nullptr);
    // The order is that of text, not of numbers: "F_10" comes before "F_5", and the "L_" names
    // follow all the "F_" ones.
    sqlite3_prepare_v2(db, "SELECT name, value FROM v WHERE mtt = ?1 ORDER BY name", -1, &select, nullptr);
    sqlite3_prepare_v2(db, "SELECT data FROM blob WHERE id = ?1", -1, &read, nullptr);
  }
  ~Raw() {
    // Statements go before the connection, because sqlite3_close refuses to close a database that
    // still has unfinalized ones.
    for (sqlite3_stmt* st : {upsert, blob, select, read}) sqlite3_finalize(st);
    sqlite3_close(db);
  }
  void Save() {
    // IMMEDIATE takes the write lock at the start instead of at the first insert. All rows and
    // blocks share one commit, so its cost is paid once per save.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < kFields; ++i) {
      std::string value = ShortValue(i);
      if (i < kLongTexts) {
        const std::string text = LongText(i);
        char* packed = nullptr;
        uint32_t size = 0;
        // The length counts the terminating zero, so the unpacked block is a complete C string.
        // The call hands back a new array in packed, which is released below with delete[].
        plv_z_stub::compress(packed, size, text.c_str(), text.size() + 1, 9);
        sqlite3_reset(blob);
        // Block ids start at 1, so fields 0 to 4 own blocks 1 to 5 and INSERT OR REPLACE
        // overwrites the same five on each save.
        sqlite3_bind_int(blob, 1, i + 1);
        // SQLITE_TRANSIENT makes SQLite take its own copy, since the binding outlasts packed,
        // which is deleted a few lines further down.
        sqlite3_bind_blob(blob, 2, packed, int(size), SQLITE_TRANSIENT);
        sqlite3_step(blob);
        delete[] packed;
        // A long field's row holds a reference in place of its text: block id, comma, packed size.
        // Field 2 with a block of 180 bytes gets "3,180".
        value = std::to_string(i + 1) + "," + std::to_string(size);
      }
      const std::string name = Field(i);
      sqlite3_reset(upsert);
      sqlite3_bind_text(upsert, 1, kTest, -1, SQLITE_STATIC);
      sqlite3_bind_text(upsert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(upsert, 3, value.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(upsert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  size_t Load() {
    size_t bytes = 0;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // SQLite rejects a new binding on a statement that has been stepped and not reset, so the
    // reset comes first.
    sqlite3_reset(select);
    sqlite3_bind_text(select, 1, kTest, -1, SQLITE_STATIC);
    while (sqlite3_step(select) == SQLITE_ROW) {
      const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      const std::string value = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
      if (name[0] != 'L') {
        bytes += value.size();
        continue;
      }
      sqlite3_reset(read);
      // std::stoi stops at the comma, so "3,180" gives block id 3.
      sqlite3_bind_int(read, 1, std::stoi(value));
      if (sqlite3_step(read) != SQLITE_ROW) continue;
      char* text = nullptr;
      uint32_t size = 0;
      plv_z_stub::uncompress(text, size, static_cast<const char*>(sqlite3_column_blob(read, 0)),
                             size_t(sqlite3_column_bytes(read, 0)));
      bytes += size;
      delete[] text;
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // The byte total depends on every value read, and BM_RawLoad passes it to DoNotOptimize, which
    // keeps the reading from being optimized away.
    return bytes;
  }
  sqlite3* db = nullptr;
  sqlite3_stmt *upsert = nullptr, *blob = nullptr, *select = nullptr, *read = nullptr;
};

void BM_RawSave(benchmark::State& state) {
  Raw raw;
  for (auto _ : state) raw.Save();
}

void BM_RawLoad(benchmark::State& state) {
  Raw raw;
  // Fills the tables before timing, so the load finds its 400 rows even when BM_RawSave has not
  // run.
  raw.Save();
  for (auto _ : state) benchmark::DoNotOptimize(raw.Load());
}

BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(50));
BENCHMARK(BM_RawSave)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(50));
BENCHMARK(BM_LoadCertificateFields)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(50));
BENCHMARK(BM_RawLoad)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(50));

}  // namespace

// Reported only: the clerk waits on both, and the ratios say what the layers cost.
int main(int argc, char** argv) {
  return qeltest::RunWithRatios(argc, argv,
                                {{"BM_Save", "BM_RawSave", 0}, {"BM_LoadCertificateFields", "BM_RawLoad", 0}});
}
