// What the clerk waits for before the certificate's preview opens: a stored A4 measurement of a
// vehicle of both fuels loaded back and both of its pages gathered, up to the report runner,
// against loading the same stored text alone.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "BenchLogin.h"
#include "BenchOnce.h"
#include "BenchRatios.h"
#include "BenchStation.h"
#include "ModelBuilder.h"
#include "PrintServices.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "RdmTanPreview.h"

namespace {

using modeltest::Id;

// An A4 measurement: the page's fields, four measurement types of both pages in group 1 and
// the print tables 2, 5, 6, 7 and 8 over them.
// clang-format off
void BuildA4(QelMuszMap& m) {
  modeltest::ModelBuilder b(m);
  b.Kind(Id(4), "A4 tanúsítvány");
  const char* fields[] = {"TARN_NEV", "TARN_CIM", "SORSZAM", "VIZSGALATI_NAPLOSZAM", "KORNYEZETVEDELMI_OSZTALY_KOD",
                          "GYARTASI_EV", "OBD_RENDSZER", "HASZNALAT_MODJA", "RENDSZAM", "KM_ALLAS", "HAJTOANYAG",
                          "GYARTMANY", "GYARTO_KOD", "TIPUS", "KIVITEL", "TIPUS_KOD", "KIVITEL_KEVEREKKEPZES_KOD",
                          "ALVAZSZAM", "MOTORKOD", "UZEMBESOROLAS", "JARMUFAJTA", "ADATBAZIS", "VERZIOSZAM",
                          "GK_AZONOSITO_SZAM", "IGAZOLOLAP_SZAM", "ERVENYESSEG_IDO", "FELULVIZSG_KEZDET",
                          "PLAKETT_SZIN", "TANUSITVANYADO_NEV", "TANUSITVANYADO_AZON", "MUSZER_GYARTO_VERZIO",
                          "MUSZER_CRC", "MUSZER_ALKALMAS", "MUSZER_JOVAHAGYASI_SZAM", "MUSZER_KFF_ENGEDELYSZAM",
                          "MUSZER_HITELESITES_ERVENYES", "POTLAS_OK", "N_OBD_VIZSGALT", "G_OBD_VIZSGALT",
                          "LAMBDA_SZONDA_MERESI_MOD", "N_MEGJEGYZES_MUSZERES", "G_MEGJEGYZES_MUSZERES"};
  for (const char* f : fields) b.DataField(f, 1, "ABC123,5");
  b.DataField("MEGJEGYZES", 8, "Első sor\xFFMásodik\tsor\xFF");
  for (int t = 1; t <= 4; ++t) {
    const std::string key = std::to_string(t) + "_1";
    const std::string s = std::to_string(t);
    b.MeasureType(key, t, 1)
        .Cell(key, "n" + s, 3, 1, t, "N_M" + s)
        .Cell(key, "g" + s, 4, 2, t, "G_M" + s)
        .Cell(key, "no" + s, 5, 3, t, "N_M" + s + "_OK")
        .Cell(key, "go" + s, 8, 4, t, "G_M" + s + "_OK");
    for (const std::string& f : {"N_M" + s, "G_M" + s, "N_M" + s + "_OK", "G_M" + s + "_OK"}) {
      m.CreateValue(key, "CELLAMEZOK_ADATAI", f) = "12,5";
      for (const char* table : {"2", "5", "7"}) {
        const bool verdict = f.find("_OK") != std::string::npos;
        m.CreateValue("NYOMTATASI_TABLAZAT", table, f) =
            std::string(verdict ? (std::string(table) == "2" ? "4" : std::string(table) == "5" ? "5" : "2") : "1") +
            "," + s;
      }
    }
    m.CreateValue("NYOMTATASI_TABLAZAT", "8", "N_M" + s + "_OK") = "1," + s;
  }
  b.DataField("HIBAK", 1, "P0100\r\nP0101\r\nP0102");
  m.CreateValue("NYOMTATASI_TABLAZAT", "6", "HIBAK") = "1,2";
}
// clang-format on

class Station : public qeltest::BenchStation {
public:
  Station()
      : BenchStation("/tmp/printbench", FncLoader::kLibraryVariable, PRINT_BENCH_LIBRARY, PRINT_BENCH_CREATE_TOOL) {
    std::vector<std::string> seeds;
    for (const char* db : {"NOXKALAP", "NOXKNAPLO", "NOXKMUSZER"})
      seeds.push_back(std::string(PRINT_BENCH_SEED_DIR) + "/" + db + ".kind.seed");
    Seed(seeds);
    connection = qeltest::LoggedInConnection(*this);
    if (base.Init(connection) != 0) throw std::runtime_error("bind");
    RdmTable vehicle(base.dbNaplo, "GEPJARMU");
    vehicle.ClearRecBuffer();
    vehicle["GJ_ID"] = Id(900);
    vehicle["HA_ID"] = Id(7);
    vehicle.Append();
    QelMuszMap map;
    BuildA4(map);
    text = QelTanusBase::DumpMap(map);
    std::string err;
    int address = 0;
    int size = 0;
    if (base.StoreMapBlob(map, &address, &size, &err) != 0) throw std::runtime_error(err);
    int type = 1;
    int status = 1;
    if (base.WriteXmlBlobHeader(&address, &size, "", Id(900), "", &type, &status, 0, 0, 0, &xbhId, &err) != 0)
      throw std::runtime_error(err);
  }
  int32_t connection = 0;
  QelTanusBase base;
  std::string text;
  int xbhId = 0;
};

Station& TheStation() { return qeltest::Once<Station>(); }

void BM_PrintIssuedBothPages(benchmark::State& state) {
  Station& station = TheStation();
  int pages = 0;
  SetPrintServices({[&](QelMuszMap& map, int kind, int level) {
                      RdmTanPreview preview([&](const TanMainDataType& data) {
                        benchmark::DoNotOptimize(data);
                        ++pages;
                      });
                      preview.SetLogLevel(level);
                      preview.Execute(&map, kind);
                    },
                    {},
                    {}});
  for (auto _ : state) {
    std::string err;
    if (station.base.PrintIssuedCertificate(station.xbhId, false, &err, true) != 0) state.SkipWithError(err.c_str());
  }
  if (pages != 2 * static_cast<int>(state.iterations())) state.SkipWithError("not both pages");
  SetPrintServices({});
}

void BM_LoadStoredTextOnly(benchmark::State& state) {
  Station& station = TheStation();
  for (auto _ : state) {
    QelMuszMap map;
    map.Init(station.connection);
    map.LoadFromText(station.text);
    benchmark::DoNotOptimize(map);
  }
}

BENCHMARK(BM_PrintIssuedBothPages)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_LoadStoredTextOnly)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
  return qeltest::RunWithRatios(argc, argv, {{"BM_PrintIssuedBothPages", "BM_LoadStoredTextOnly", 0}});
}
