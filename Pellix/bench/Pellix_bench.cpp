// The cost of a write call: parsing and validating a document the size of fifty certificates
// from the cached grammars against Xerces parsing the same bytes without validation, and a whole
// call (lock, front, log row) against the front alone.
#include <benchmark/benchmark.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <fstream>
#include <memory>
#include <string>

#include "BenchRatios.h"
#include "BenchStation.h"
#include "Pellix/Pellix.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/PlvConn.h"

namespace {

using namespace xercesc;

// About 3 KB per certificate: fifty of them.
const std::string& Document() {
  static const std::string text = [] {
    std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<proba xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                    "xsi:noNamespaceSchemaLocation=\"proba.xsd\" nev=\"bench\">\n";
    for (int i = 0; i < 50 * 100; ++i) t += "  <tetel ertek=\"" + std::to_string(10000000 + i) + "\"/>\n";
    return t + "</proba>\n";
  }();
  return text;
}

void BM_ParseValidated(benchmark::State& state) {
  PellixParser::StartPlatform();
  PellixParser parser;
  parser.Configure(PELLIX_BENCH_SCHEMAS);
  const std::string& text = Document();
  for (auto _ : state) {
    PellixParseErrorHandler errors;
    PellixDocument doc = parser.Parse("bench.xml", text.c_str(), text.size(), errors);
    if (doc == nullptr || errors.HasErrors()) state.SkipWithError("not valid");
    benchmark::DoNotOptimize(doc.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseValidated)->Unit(benchmark::kMillisecond);

void BM_XercesPlain(benchmark::State& state) {
  XMLPlatformUtils::Initialize();
  auto* ls = dynamic_cast<DOMImplementationLS*>(DOMImplementationRegistry::getDOMImplementation(u"LS"));
  DOMLSParser* parser = ls->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr);
  parser->getDomConfig()->setParameter(XMLUni::fgXercesUserAdoptsDOMDocument, true);
  const std::string& text = Document();
  for (auto _ : state) {
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "bench.xml", false);
    Wrapper4InputSource input(&source, false);
    DOMDocument* doc = parser->parse(&input);
    benchmark::DoNotOptimize(doc);
    if (doc) doc->release();
  }
  parser->release();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_XercesPlain)->Unit(benchmark::kMillisecond);

// One station and one initialised library for the call benchmarks.
struct Library {
  Library()
      : station("/tmp/pellixbench", FncLoader::kLibraryVariable, PELLIX_BENCH_LIBRARY, PELLIX_BENCH_CREATE_TOOL) {
    station.Seed({PELLIX_BENCH_SEED});
    const std::string clients = station.Dir() + "/plvdbclients.ini";
    std::ofstream(clients) << "[STAVELO]\nserver=" << qeltest::BenchStation::kFile << "\ntimeout=5\n";
    ::setenv("STAVELO_CLIENTS", clients.c_str(), 1);
    ::setenv("STAVELO_DATA", station.Dir().c_str(), 1);
    ::setenv("PELLIX_SCHEMA_DIR", PELLIX_BENCH_SCHEMAS, 1);
    if (library.Initialize(qeltest::BenchStation::kUser, qeltest::BenchStation::kPassword, "STAVELO", 0, "") != 0)
      throw std::runtime_error(std::string("Pellix_Initialize: ") + library.GetErrorText());
  }
  qeltest::BenchStation station;
  PellixLibrary library;
};
Library& Lib() {
  static Library* lib = new Library();
  return *lib;
}

void BM_WriteCall(benchmark::State& state) {
  PellixLibrary& library = Lib().library;
  const std::string& text = Document();
  for (auto _ : state) {
    char* result = nullptr;
    if (library.Write("bench.xml", text.c_str(), &result) != 9) state.SkipWithError("unexpected code");
  }
}
BENCHMARK(BM_WriteCall)->Unit(benchmark::kMillisecond);

void BM_FrontOnly(benchmark::State& state) {
  PellixWriter& writer = Lib().library.Writer();
  const std::string& text = Document();
  for (auto _ : state) {
    char* result = nullptr;
    if (writer.Write("bench.xml", text.c_str(), &result) != 9) state.SkipWithError("unexpected code");
  }
}
BENCHMARK(BM_FrontOnly)->Unit(benchmark::kMillisecond);

// A workshop's day: a vehicles document of a thousand new vehicles with new owners, against
// appending the same rows (addresses, clients, vehicles, links) through the client layer alone in
// one transaction; then the same document again, every vehicle stored.
const int kVehicles = qeltest::Sized(1000, 20);

std::string VehiclesDocument(int batch) {
  std::string t = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<jarmuvek xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                  "xsi:noNamespaceSchemaLocation=\"jarmuvek.xsd\">\n";
  for (int i = 0; i < kVehicles; ++i) {
    const std::string n = std::to_string(batch * kVehicles + i);
    t += "<gepjarmu><tulajdonos nev=\"Gazda " + n + "\" iranyitoszam=\"1111\" helyseg=\"Budapest\" kozterulet=\"Kő utca\" "
         "hazszam=\"" + n + "\" jogi_magan=\"MAGAN\"/><jarmu rendszam=\"B" + n + "\" alvazszam=\"CH" + n +
         "\" gyartmany=\"SÓLYOM\" tipus=\"S1\" hajtoanyag=\"1\" kornyezetvedelmi_osztaly=\"4\" "
         "elso_forg_helyez=\"2021-04-12\" hengerurtartalom=\"1598\"/></gepjarmu>\n";
  }
  return t + "</jarmuvek>\n";
}

int g_batch = 0;

void BM_VehicleImport(benchmark::State& state) {
  PellixWriter& writer = Lib().library.Writer();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string text = VehiclesDocument(++g_batch);
    state.ResumeTiming();
    char* result = nullptr;
    if (writer.Write("bench.xml", text.c_str(), &result) != 0 || std::string(result).find("result_code=\"1") != std::string::npos)
      state.SkipWithError("not imported");
  }
  state.SetItemsProcessed(state.iterations() * kVehicles);
}
BENCHMARK(BM_VehicleImport)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));

void BM_VehicleImportStored(benchmark::State& state) {
  PellixWriter& writer = Lib().library.Writer();
  const std::string text = VehiclesDocument(0);
  char* result = nullptr;
  writer.Write("bench.xml", text.c_str(), &result);
  for (auto _ : state) {
    if (writer.Write("bench.xml", text.c_str(), &result) != 0) state.SkipWithError("not imported");
  }
  state.SetItemsProcessed(state.iterations() * kVehicles);
}
BENCHMARK(BM_VehicleImportStored)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));

void BM_RawVehicleRows(benchmark::State& state) {
  Lib();
  TPlvLogin login;
  if (!login.Login("STAVELO", qeltest::BenchStation::kUser, qeltest::BenchStation::kPassword, false, "")) {
    state.SkipWithError("no login");
    return;
  }
  DbDescMap databases;
  databases.SetConnection(login.GetConnection());
  databases.OpenAllTablespaces();
  DbDescription& journal = *databases.GetDescriptor("NOXKNAPLO");
  RdmTable addresses(databases.GetDescriptor("NOXKALAP"), "CIMEK");
  RdmTable clients(journal, "UGYFEL"), vehicles(journal, "GEPJARMU"), links(journal, "GEPJ_UGYFEL");
  for (auto _ : state) {
    const int batch = 500 + ++g_batch;  // six digits: plates fit their seven characters
    journal.TransactionBegin("bench", true);
    for (int i = 0; i < kVehicles; ++i) {
      const std::string n = std::to_string(batch * kVehicles + i);
      addresses.ClearRecBuffer();
      addresses["CIM_ID"] = "A" + n, addresses["CIM_IRSZAM"] = "1111", addresses["CIM_TELEPULES"] = "Budapest";
      addresses["CIM_KOZTER"] = "Kő utca", addresses["CIM_HAZSZAM"] = n;
      addresses.Append();
      clients.ClearRecBuffer();
      clients["UF_ID"] = "U" + n, clients["CIM_ID"] = "A" + n, clients["UF_NEV"] = "Gazda " + n;
      clients.Append();
      vehicles.ClearRecBuffer();
      vehicles["GJ_ID"] = "V" + n, vehicles["GJ_RENDSZAM"] = "B" + n, vehicles["GJ_ALVAZSZAM"] = "CH" + n;
      vehicles["GJ_GYARTMANY"] = "SÓLYOM", vehicles["GJ_TIPUS"] = "S1", vehicles["GJ_FORGALOMBA"] = 20210412L;
      vehicles.Append();
      links.ClearRecBuffer();
      links["GJUF_ID"] = "L" + n, links["GJ_ID"] = "V" + n, links["UF_ID"] = "U" + n, links["GJUF_KEZDET"] = 1773446400UL;
      links.Append();
    }
    journal.TransactionEnd(true);
  }
  state.SetItemsProcessed(state.iterations() * kVehicles);
}
BENCHMARK(BM_RawVehicleRows)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));

}  // namespace

int main(int argc, char** argv) {
  return qeltest::RunWithRatios(argc, argv,
                                {{"BM_ParseValidated", "BM_XercesPlain", 0},
                                 {"BM_WriteCall", "BM_FrontOnly", 0},
                                 {"BM_VehicleImport", "BM_RawVehicleRows", 0}});
}
