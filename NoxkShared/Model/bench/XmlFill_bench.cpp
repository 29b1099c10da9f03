// Filling the message record of an A4 measurement in each variant, against copying the same texts
// into the same slots by a plain loop: the fill runs on the user's thread after every save.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatios.h"
#include "ModelBuilder.h"
#include "QelMuszMap2Xml.h"

namespace {

using modeltest::Id;

// An A4 map holding the common fields, the section's limits, checks, both measurements and a
// fault list of ten lines.
// clang-format off
void BuildA4(ModelMap& m) {
  modeltest::ModelBuilder b(m);
  b.Kind(Id(4));
  const char* common[] = {"RENDSZAM", "ALVAZSZAM", "MOTORKOD", "JARMUFAJTA", "MOTOR_TELJESITMENY", "GYARTMANY",
                          "TIPUS", "KIVITEL", "HENGERURTARTALOM", "LEGNAGYOBB_OSSZES_TOMEG", "GYARTO_KOD",
                          "TIPUS_KOD", "KM_ALLAS", "TULAJ_IRSZAM", "TULAJ_VAROS", "TARN_NEV", "TARN_KOD",
                          "TANUSITVANYADO_AZON", "MUSZER_GYARTO", "MUSZER_GYARISZAM", "SORSZAM",
                          "VIZSGALATI_NAPLOSZAM", "IGAZOLOLAP_SZAM", "ADATBAZIS"};
  for (const char* f : common) b.DataField(f, 1, "ABC123,5");
  for (const char* f : {"DATUM", "ELSO_FORG_HELYEZES", "FELULVIZSG_KEZDET", "MERES_KEZDET", "FELULVIZSG_VEGE"})
    b.DataField(f, 1, "2008.06.11. 13:35:05");
  b.DataField("GYARTASI_EV", 1, "2008").DataField("HAJTOANYAG_ID", 1, Id(1)).DataField("PLAKETT_SZIN_ID", 1, Id(1));
  b.DataField("TANUSITVANYADO_NEV", 1, "Kiss Péter");
  const char* limits[] = {"KONDICIONALASI_IDO_MIN", "KONDICIONALASI_FORDULATSZAM_MIN", "MOTORHOMERSEKLET",
                          "ALAPJARATI_FORDULATSZAM_MIN", "ALAPJARATI_FORDULATSZAM_MAX",
                          "EMELT_URESJARATI_FORDULATSZAM_MIN", "EMELT_URESJARATI_FORDULATSZAM_MAX",
                          "EMELT_URESJARATI_CO_MAX", "LAMBDA_LEGVISZONY_MIN", "LAMBDA_LEGVISZONY_MAX"};
  // The F_ prefix keeps a limit apart from a measured value of the same base name:
  // MOTORHOMERSEKLET ends up as F_MOTORHOMERSEKLET here and as N_MOTORHOMERSEKLET and
  // G_MOTORHOMERSEKLET below.
  for (const char* f : limits) b.DataField(std::string("F_") + f, 1, "12,5");
  const char* values[] = {"MOTORHOMERSEKLET", "EMELT_URESJARATI_FORDULATSZAM", "EMELT_URESJARATI_CO",
                          "EMELT_URESJARATI_CH", "EMELT_URESJARATI_CO2", "EMELT_URESJARATI_O2", "LAMBDA_LEGVISZONY",
                          "ALAPJARATI_FORDULATSZAM", "LAMBDA_TIPUS", "OBD_VIZSGALHATO", "OBD_VIZSGALT"};
  std::string faults;
  // Each line is a code, a tab, a text and a closing 0xFF byte, running from P0100 to P0109. The
  // single digit keeps every code at five characters, so more than ten lines would need another
  // way to number them.
  for (int i = 0; i < 10; ++i) faults += "P010" + std::to_string(i) + "\thiba\xFF";
  for (const char* mode : {"N_", "G_"}) {
    for (const char* f : values) b.DataField(mode + std::string(f), 1, "0,97");
    // Four fields for each k make 16 per mode, such as N_TESZT_FORDULATSZAM_1 to
    // N_TESZT_FORDULATSZAM_4.
    for (int k = 1; k <= 4; ++k)
      for (const char* f : {"TESZT_FORDULATSZAM_", "SZONDA_FESZ_UGRAS_", "SZAMITOTT_LAMBDA_", "JEL_SZONDA_ARAM_"})
        b.DataField(mode + std::string(f) + std::to_string(k), 1, "1,5");
    // The count "10" is written by hand and has to agree with the number of lines the loop above
    // puts into the fault text.
    b.DataField(mode + std::string("HIBATAROLO_DB"), 1, "10").DataField(mode + std::string("HIBATAROLO_HIBAK"), 8, faults);
    b.DataField(mode + std::string("MIL_LAMPA_STAT_ID"), 1, Id(1));
  }
  int n = 100;
  for (const char* c : {"SZUB_KIPUFOGO_TOMITETTSEG", "SZUB_KATALIZATOR_SERTETLEN", "SZUB_LEGSZURO",
                        "SZUB_OLAJSZIVARGAS", "SZUB_HUTOVIZ", "SZUB_OBD_CSATLAKOZO", "SZUB_EGYEB"}) {
    b.Subjective(Id(n), c);
    // The item and its value must share one id, so n moves on only here, after Subjective has used
    // it; the seven items get 100 to 106.
    m.CreateValue("SZUBJEKTIV", "ERTEKEK", Id(n++)) = Id(1);
  }
  b.DataField("MEGJEGYZES", 8, "Megjegyzés").DataField("N_MEGJEGYZES_MUSZERES", 8, "N").DataField(
      "G_MEGJEGYZES_MUSZERES", 8, "G");
}
// clang-format on

template <int variant>
void BM_FillRecordA4(benchmark::State& state) {
  QelMuszMap map;
  BuildA4(map);
  // Map and sender are made once outside the loop, so only FillRecord is timed, on a sender that
  // is reused from pass to pass.
  QelMuszMap2Xml sender;
  for (auto _ : state) {
    sender.FillRecord(map, variant);
    benchmark::DoNotOptimize(sender.Record());
  }
}
// The instance registers as "BM_FillRecordA4<0>", the text main uses to pair it, so a renamed
// function or a new variant needs its pair there changed too.
BENCHMARK_TEMPLATE(BM_FillRecordA4, 0);
BENCHMARK_TEMPLATE(BM_FillRecordA4, 1);
BENCHMARK_TEMPLATE(BM_FillRecordA4, 2);

// The same slot texts, ready in hand, copied into a zeroed record.
template <int variant>
void BM_CopyTextsIntoSlots(benchmark::State& state) {
  QelMuszMap map;
  BuildA4(map);
  QelMuszMap2Xml filled;
  // One untimed fill supplies the texts, so the copy loop handles just the slots this variant
  // really fills.
  filled.FillRecord(map, variant);
  std::vector<std::pair<int, std::string>> texts;
  // Empty slots are left out, since the zeroed record already holds them as empty strings.
  for (int i = 0; i < xmlrecord::kSlotCount; ++i)
    if (filled.Slot(i)[0] != 0) texts.emplace_back(i, filled.Slot(i));
  std::vector<char> record(xmlrecord::kRecordSize);
  for (auto _ : state) {
    // Clearing is part of the timed work and also ends the strings: strncpy writes at most
    // capacity - 1 bytes, so with a capacity of 8 a longer text leaves byte 7 at the zero set
    // here. Each capacity must be at least 1.
    std::memset(record.data(), 0, record.size());
    for (const auto& [slot, text] : texts)
      std::strncpy(record.data() + xmlrecord::kSlotOffset[slot], text.c_str(), xmlrecord::kSlotCapacity[slot] - 1);
    benchmark::DoNotOptimize(record.data());
  }
}
BENCHMARK_TEMPLATE(BM_CopyTextsIntoSlots, 0);
BENCHMARK_TEMPLATE(BM_CopyTextsIntoSlots, 1);
BENCHMARK_TEMPLATE(BM_CopyTextsIntoSlots, 2);

}  // namespace

int main(int argc, char** argv) {
  // Runs first because it takes the benchmark flags out of argv, and they have to be set before
  // the run.
  benchmark::Initialize(&argc, argv);
  qeltest::RatioReporter reporter({{"BM_FillRecordA4<0>", "BM_CopyTextsIntoSlots<0>", 0},
                                   {"BM_FillRecordA4<1>", "BM_CopyTextsIntoSlots<1>", 0},
                                   {"BM_FillRecordA4<2>", "BM_CopyTextsIntoSlots<2>", 0}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The ratios need the times of both benchmarks of a pair, so they are printed after the run;
  // main then returns 0 whatever they are.
  reporter.PrintRatios();
  return 0;
}
