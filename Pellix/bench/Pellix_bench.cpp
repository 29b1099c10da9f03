// The cost of a write call: parsing and validating a document the size of fifty certificates
// from the cached grammars against Xerces parsing the same bytes without validation, and a whole
// call (lock, front, log row) against the front alone; a workshop's day of vehicles imported against
// the same rows appended through the client layer; a plate query answering a thousand and a hundred
// thousand vehicles with their reference blocks against reading the same rows through the client
// layer and against raw SQLite reading them and writing the same answer text; a day's fifty A1
// certificates imported on a demo station against the model storing the same fifty filled maps
// itself, with the parse-and-validate share of that document; the parse of documents at the
// pre-scan's limits against their size. Size curves: vehicles and certificates documents of growing
// length up to the input limit, whole calls, against the same rows stored by the client layer or
// the model (time per item stays the same); documents of distinct names and of many siblings the
// schema refuses, against a document of their size without a schema. Xerces's own peak memory of
// each call is counted by a memory manager of the run (peak_MiB).
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <sqlite3.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <unordered_map>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatios.h"
#include "XercesMemory.h"
#include "BenchStation.h"
#include "SqliteStation.h"
#include "ModelVariant.h"
#include "PellixShapes.h"
#include "Pellix/Jarmu2xml.h"
#include "Pellix/Pellix.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/PlvConn.h"
#include "QelMuszMap.h"

namespace {

using namespace xercesc;

qeltest::XercesMemory& Memory() { return qeltest::CountedXerces(); }
// The platform starts on the counting manager before anything else of the run starts it.
const bool kCounted = (Memory(), true);

// About 3 KB per certificate: fifty of them.
const std::string& Document() {
  static const std::string text = [] {
    std::string t =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<proba xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:noNamespaceSchemaLocation=\"proba.xsd\" nev=\"bench\">\n";
    for (int i = 0; i < 50 * 100; ++i) t += "  <tetel ertek=\"" + std::to_string(10000000 + i) + "\"/>\n";
    return t + "</proba>\n";
  }();
  return text;
}

// Parsing a document and validating it against the schemas of a folder, every iteration.
void ParseAndValidate(benchmark::State& state, const char* schemas, const std::string& text) {
  PellixParser::StartPlatform();
  PellixParser parser;
  parser.Configure(schemas);
  for (auto _ : state) {
    PellixParseErrorHandler errors;
    PellixDocument doc = parser.Parse("bench.xml", text.c_str(), text.size(), errors);
    if (doc == nullptr || errors.HasErrors()) state.SkipWithError("not valid");
    benchmark::DoNotOptimize(doc.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ParseValidated(benchmark::State& state) { ParseAndValidate(state, PELLIX_BENCH_SCHEMAS, Document()); }
BENCHMARK(BM_ParseValidated)->Unit(benchmark::kMillisecond);

// A document at the pre-scan's limits, built to cost the parser most: nested as deep as allowed,
// then elements each carrying as many attributes as allowed, as many nodes as allowed for its
// size, up to `bytes`.
std::string AtTheLimits(size_t bytes) {
  const PellixParser::Limits limits;
  std::string open, close;
  for (unsigned i = 1; i < limits.depth; ++i) open += "<m>", close += "</m>";
  const std::string value((size_t(1) << 20) / limits.nodesPerMiB, '1');
  std::string element = "<e";
  for (unsigned i = 0; i < limits.attributes; ++i) element += " a" + std::to_string(i) + "=\"" + value + "\"";
  element += "/>";
  std::string text = "<?xml version=\"1.0\"?>\n" + open;
  while (text.size() + element.size() + close.size() < bytes) text += element;
  return text + close;
}

// Parse time against size at the limits: time per byte stays the same from 1 to 8 MiB.
void BM_ParseAtTheLimits(benchmark::State& state) {
  PellixParser::StartPlatform();
  PellixParser parser;
  parser.Configure(PELLIX_BENCH_LIBRARY_SCHEMAS);
  const std::string text = AtTheLimits(static_cast<size_t>(state.range(0)) << 20);
  for (auto _ : state) {
    PellixParseErrorHandler errors;
    PellixDocument doc = parser.Parse("bench.xml", text.c_str(), text.size(), errors);
    if (doc == nullptr || errors.HasErrors()) state.SkipWithError("refused");
    benchmark::DoNotOptimize(doc.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAtTheLimits)->Arg(1)->Arg(qeltest::Sized(8, 1))->Unit(benchmark::kMillisecond);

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
  Library() : station("/tmp/pellixbench", FncLoader::kLibraryVariable, PELLIX_BENCH_LIBRARY, PELLIX_BENCH_CREATE_TOOL) {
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

std::string VehiclesDocument(int batch) { return qeltest::pellixshapes::VehicleList(kVehicles, batch * kVehicles); }

int g_batch = 0;

void BM_VehicleImport(benchmark::State& state) {
  PellixWriter& writer = Lib().library.Writer();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string text = VehiclesDocument(++g_batch);
    state.ResumeTiming();
    char* result = nullptr;
    if (writer.Write("bench.xml", text.c_str(), &result) != 0 ||
        std::string(result).find("result_code=\"1") != std::string::npos)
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

// `count` vehicles' rows a pass, numbered on from `next`.
void RawVehicleRows(benchmark::State& state, int count, int& next) {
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
    journal.TransactionBegin("bench", true);
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(next++);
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
      links["GJUF_ID"] = "L" + n, links["GJ_ID"] = "V" + n, links["UF_ID"] = "U" + n,
      links["GJUF_KEZDET"] = 1773446400UL;
      links.Append();
    }
    journal.TransactionEnd(true);
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// Six digits: plates fit their seven characters.
int g_rawNext = 501000;
void BM_RawVehicleRows(benchmark::State& state) { RawVehicleRows(state, kVehicles, g_rawNext); }
BENCHMARK(BM_RawVehicleRows)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(3));

// The size curve of vehicles: documents of a thousand, four thousand and sixteen thousand new
// vehicles with every attribute (the last near the 10 MiB input limit), each a whole write call
// (parse, lock, import, log row), against the same count of rows appended by the client layer.
const int kVehicleListSizes[] = {qeltest::Sized(1000, 20), qeltest::Sized(4000, 40), qeltest::Sized(16000, 80)};
int g_listNext = 100000;
int g_rawListNext = 700000;

void BM_VehicleList(benchmark::State& state, int count) {
  PellixLibrary& library = Lib().library;
  double peak = 0, mib = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string text = qeltest::pellixshapes::VehicleList(count, g_listNext, true);
    g_listNext += count;
    mib = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    Memory().Reset();
    state.ResumeTiming();
    char* result = nullptr;
    if (library.Write("jarmuvek.xml", text.c_str(), &result) != 0 ||
        std::string(result).find("result_code=\"1") != std::string::npos)
      state.SkipWithError("not imported");
    peak = std::max(peak, Memory().PeakMiB());
  }
  state.counters["MiB"] = mib;
  state.counters["peak_MiB"] = peak;
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_RawVehicleList(benchmark::State& state, int count) { RawVehicleRows(state, count, g_rawListNext); }

const bool kVehicleListBenchmarks = [] {
  for (const int n : kVehicleListSizes) {
    const std::string size = std::to_string(n);
    benchmark::RegisterBenchmark(("BM_VehicleList_" + size).c_str(), BM_VehicleList, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark(("BM_RawVehicleList_" + size).c_str(), BM_RawVehicleList, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  return true;
}();

// Documents that cost a parser most for their size, each a whole write call on a root whose
// schema holds it: distinct names (refused by the pre-scan) and siblings of one name the schema
// refuses one by one (the parse stops after its messages), against a document of the same size
// without a schema (one name, only checked for well-formedness), at 512 KiB, 2 MiB and 8 MiB.
const int kShapeKiB[] = {qeltest::Sized(512, 16), qeltest::Sized(2048, 32), qeltest::Sized(8192, 64)};

void WriteShape(benchmark::State& state, const std::string& text, int expected) {
  PellixLibrary& library = Lib().library;
  double peak = 0;
  size_t answer = 0;
  for (auto _ : state) {
    Memory().Reset();
    char* result = nullptr;
    if (library.Write("alak.xml", text.c_str(), &result) != expected) state.SkipWithError("unexpected code");
    answer = result != nullptr ? std::strlen(result) : 0;
    peak = std::max(peak, Memory().PeakMiB());
  }
  state.counters["answer_KiB"] = static_cast<double>(answer) / 1024.0;
  state.counters["peak_MiB"] = peak;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_DistinctNames(benchmark::State& state, size_t bytes) {
  WriteShape(state, qeltest::pellixshapes::Siblings("jarmuvek", bytes, true, "jarmuvek.xsd"), 15);
}
// Siblings spaced to as many nodes as the pre-scan allows for their size, of a name no schema
// declares.
const std::string kSpacedSibling =
    "<a" + std::string((size_t(1) << 20) / PellixParser::Limits().nodesPerMiB - 3, ' ') + "/>";
void BM_RefusedSiblings(benchmark::State& state, size_t bytes) {
  WriteShape(state, qeltest::pellixshapes::Siblings("jarmuvek", bytes, false, "jarmuvek.xsd", kSpacedSibling), 15);
}
// Answered 9: a root no schema declares is only parsed, and no importer takes it.
void BM_PlainSiblings(benchmark::State& state, size_t bytes) {
  WriteShape(state, qeltest::pellixshapes::Siblings("lista", bytes, false, "lista.xsd", kSpacedSibling), 9);
}

const bool kShapeBenchmarks = [] {
  for (const int kib : kShapeKiB) {
    const std::string size = std::to_string(kib);
    const size_t bytes = static_cast<size_t>(kib) << 10;
    benchmark::RegisterBenchmark(("BM_DistinctNames_" + size).c_str(), BM_DistinctNames, bytes)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(qeltest::Iters(3));
    benchmark::RegisterBenchmark(("BM_RefusedSiblings_" + size).c_str(), BM_RefusedSiblings, bytes)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(qeltest::Iters(3));
    benchmark::RegisterBenchmark(("BM_PlainSiblings_" + size).c_str(), BM_PlainSiblings, bytes)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(qeltest::Iters(3));
  }
  return true;
}();

// `vehicles` vehicles whose plates come after every other, each with an owner, an address, a
// mixture and a catalogue model with petrol data lines, on a station of their own.
struct QueryStation {
  explicit QueryStation(int vehicles)
      : station("/tmp/pellixquerybench", FncLoader::kLibraryVariable, PELLIX_BENCH_LIBRARY, PELLIX_BENCH_CREATE_TOOL) {
    const std::string naplo = station.Dir() + "/NOXKNAPLO.bench.seed", alap = station.Dir() + "/NOXKALAP.bench.seed";
    std::ofstream n(naplo), a(alap);
    n << "database NOXKNAPLO\n\ntable HAJT_IGLAP HA_ID IGT_ID\nrow 00000000000000000000001 00000000000000000000001\n\n"
         "table MOTORKIV_KEVEREK MKK_ID MKK_NEV MKK_KOD\nrow 00000000000000000000001 N 1\n\n";
    a << "database NOXKALAP\n\ntable CIMEK CIM_ID CIM_IRSZAM CIM_TELEPULES CIM_KOZTER CIM_HAZSZAM\n";
    std::string clients = "table UGYFEL UF_ID CIM_ID UF_NEV UBFT_ID\n";
    std::string cars = "table GEPJARMU GJ_ID MKK_ID HA_ID GJ_RENDSZAM GJ_ALVAZSZAM GJ_TIPUS KDB_ID GJ_FORGALOMBA\n";
    std::string links = "table GEPJ_UGYFEL GJUF_ID GJ_ID UF_ID GJUF_KEZDET GJUF_VEGE\n";
    for (int i = 0; i < vehicles; ++i) {
      char id[24];
      std::snprintf(id, sizeof id, "%023d", 100000 + i);
      const std::string k = id, plate = "Q" + std::to_string(1000 + i);
      a << "row " << k << " 1111 Budapest \"K\xC5\x91 utca\" " << i << "\n";  // seed files are UTF-8
      clients += "row " + k + " " + k + " \"Gazda " + std::to_string(i) + "\" 00000000000000000000001\n";
      cars += "row " + k + " 00000000000000000000001 00000000000000000000001 " + plate + " CH" + plate +
              " S1 000000000000000000000201 20210412\n";
      links += "row " + k + " " + k + " " + k + " 1552608000 0\n";
    }
    n << clients << "\n" << cars << "\n" << links;
    n.close();
    a.close();
    station.Seed({PELLIX_BENCH_SEED, naplo, alap, PELLIX_BENCH_KDB_SEED});
    const std::string clientsFile = station.Dir() + "/plvdbclients.ini";
    std::ofstream(clientsFile) << "[STAVELO]\nserver=" << qeltest::BenchStation::kFile << "\ntimeout=5\n";
    ::setenv("STAVELO_CLIENTS", clientsFile.c_str(), 1);
    ::setenv("STAVELO_DATA", station.Dir().c_str(), 1);
    ::setenv("PELLIX_SCHEMA_DIR", PELLIX_BENCH_SCHEMAS, 1);
    if (!login.Login("STAVELO", qeltest::BenchStation::kUser, qeltest::BenchStation::kPassword, false, ""))
      throw std::runtime_error("no login");
    databases.SetConnection(login.GetConnection());
    databases.OpenAllTablespaces();
    reader.Parser().Configure(PELLIX_BENCH_SCHEMAS);
    reader.Init(databases, "");
  }
  qeltest::BenchStation station;
  TPlvLogin login;
  DbDescMap databases;
  PellixReader reader;
};
// The query's sizes: a thousand vehicles and a hundred thousand, each on a station of its own made
// when first asked for; the smoke run's twenty.
const std::vector<int>& QuerySizes() {
  static const std::vector<int> sizes = qeltest::SmokeRun() ? std::vector<int>{20} : std::vector<int>{1000, 100000};
  return sizes;
}
QueryStation& Query(int vehicles) {
  static auto* stations = new std::map<int, QueryStation*>();
  QueryStation*& q = (*stations)[vehicles];
  if (q == nullptr) {
    PellixParser::StartPlatform();
    q = new QueryStation(vehicles);
  }
  return *q;
}

const std::string kPlateQuery =
    "<?xml version=\"1.0\"?>\n<lekerdezes xml_type=\"jarmuvek\" query_type=\"rendszam\" query_param=\"Q\"/>\n";

void BM_PlateQuery(benchmark::State& state, int vehicles) {
  PellixReader& reader = Query(vehicles).reader;
  for (auto _ : state) {
    char* answer = nullptr;
    if (reader.Read("bench.xml", kPlateQuery.c_str(), &answer) != 0 ||
        std::string(answer).find("benzines_referencia_adatok") == std::string::npos)
      state.SkipWithError("not answered");
  }
  state.SetItemsProcessed(state.iterations() * vehicles);
}

// The same view rows and catalogue lines read through the client layer, every field as text.
void BM_RawQueryRows(benchmark::State& state, int vehicles) {
  QueryStation& q = Query(vehicles);
  RdmView view;
  view.Init(q.databases, "nyers");
  view.AddTable("gepjarmu", "NOXKNAPLO", "GEPJARMU")
      .AddTable("gepj_ugyfel", "NOXKNAPLO", "GEPJ_UGYFEL", "GJ_ID", "gepjarmu", "GJ_ID", "GJ_AKTIV");
  view.SetDefFldValue("gepj_ugyfel", "GJUF_VEGE", "0");
  view.AddTable("ugyfel", "NOXKNAPLO", "UGYFEL", "UF_ID", "gepj_ugyfel", "UF_ID", "UF_ID")
      .AddTable("cimek", "NOXKALAP", "CIMEK", "CIM_ID", "ugyfel", "CIM_ID", "CIM_ID")
      .AddTable("motorkiv_keverek", "NOXKNAPLO", "MOTORKIV_KEVEREK", "MKK_ID", "gepjarmu", "MKK_ID", "MKK_ID");
  DbDescription kdb = q.databases["KDB"];
  RdmTable model(kdb, "MODEL"), company(kdb, "COMPANY"), names(kdb, "NAMELING"), datas(kdb, "DATAS"),
      own(kdb, "S_DATAS");
  const char* fields[] = {"GJ_RENDSZAM",  "GJ_ALVAZSZAM", "GJ_TIPUS",      "GJ_GYARTMANY",    "GJ_MODELL",
                          "GJ_MOTORSZAM", "GJ_MOTORKOD",  "GJ_GYARTASIEV", "GJ_FORGALOMBA",   "GJ_HENGERURT",
                          "GJ_MOTORTELJ", "GJ_LEGNTOMEG", "GJF_ID",        "HA_ID",           "SZH_ID",
                          "KVO_ID",       "BES_ID",       "GJ_TIPUSKOD",   "GJ_GYARTMANYKOD", "GJ_KIVITELKOD"};
  size_t bytes = 0;
  for (auto _ : state) {
    (*view["gepjarmu"])["GJ_RENDSZAM"] = "Q";
    view.SelectGe("GJ_RENDSZAM", 5);
    int rows = 0;
    while (view.Next()) {
      ++rows;
      RdmTable& car = *view["gepjarmu"];
      for (const char* f : fields) bytes += static_cast<std::string>(car[f]).size();
      for (const char* f : {"CIM_IRSZAM", "CIM_TELEPULES", "CIM_KOZTER", "CIM_HAZSZAM"})
        bytes += static_cast<std::string>((*view["cimek"])[f]).size();
      bytes += static_cast<std::string>((*view["ugyfel"])["UF_NEV"]).size();
      bytes += static_cast<std::string>((*view["motorkiv_keverek"])["MKK_KOD"]).size();
      const std::string modelId = car["KDB_ID"];
      model["MO_ID"] = modelId;
      if (!model.Find("MO_ID")) continue;
      company["CO_ID"] = static_cast<std::string>(model["MO_CO_ID"]);
      if (!company.Find("CO_ID")) continue;
      names["CO_CAT"] = static_cast<std::string>(company["CO_CAT"]);
      names.Select("CO_CAT", 5);
      datas["MO_ID"] = modelId;
      datas.Select("MO_ID", 5);
      own["MO_ID"] = modelId;
      own.Select("MO_ID", 5);
      while (names.Fetch()) bytes += static_cast<std::string>(names["NAME"]).size();
      while (datas.Fetch()) bytes += static_cast<std::string>(datas["DATALINE"]).size();
      while (own.Fetch()) bytes += static_cast<std::string>(own["DATALINE"]).size();
    }
    if (rows != vehicles) state.SkipWithError("rows missing");
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * vehicles);
}

// The competent raw answer: the same vehicles, owners, addresses, mixtures and catalogue lines read
// straight through SQLite (one join by the plate's key, then the catalogue rows of each vehicle's
// model by their keys) and the same answer text written straight from them in one pass, UTF-8
// transcoded once into ISO-8859-2 with character references for what it cannot hold.
class RawPlateAnswer {
public:
  explicit RawPlateAnswer(const std::string& path) : file_(path) {
    Escapes();
    sqlite3* db = file_.Db();
    vehicles_ = Prepare(
        "SELECT g.GJ_ID, g.GJ_RENDSZAM, g.GJ_ALVAZSZAM, g.GJ_TIPUS, g.GJ_KIVITEL, g.GJ_GYARTMANY, g.GJ_MODELL, "
        "g.GJ_MOTORSZAM, g.GJ_MOTORKOD, g.GJ_GYARTASIEV, g.GJ_FORGALOMBA, g.GJ_HENGERURT, g.GJ_MOTORTELJ, "
        "g.GJ_LEGNTOMEG, g.GJF_ID, g.HA_ID, g.SZH_ID, g.KVO_ID, g.BES_ID, g.GJ_TIPUSKOD, g.GJ_GYARTMANYKOD, "
        "g.GJ_KIVITELKOD, g.GJ_TURBO, g.KDB_ID, u.UF_NEV, u.UBFT_ID, a.CIM_IRSZAM, a.CIM_TELEPULES, a.CIM_KOZTER, "
        "a.CIM_HAZSZAM, m.MKK_KOD FROM \"NOXKNAPLO$GEPJARMU\" g "
        "JOIN \"NOXKNAPLO$GEPJ_UGYFEL\" l ON l.GJ_ID = g.GJ_ID AND l.GJUF_VEGE = 0 "
        "JOIN \"NOXKNAPLO$UGYFEL\" u ON u.UF_ID = l.UF_ID "
        "JOIN \"NOXKALAP$CIMEK\" a ON a.CIM_ID = u.CIM_ID "
        "JOIN \"NOXKNAPLO$MOTORKIV_KEVEREK\" m ON m.MKK_ID = g.MKK_ID "
        "WHERE g.GJ_RENDSZAM >= ?1 ORDER BY g.GJ_RENDSZAM, g.\"$REC\", l.\"$REC\"");
    model_ = Prepare("SELECT MO_CO_ID FROM \"KDB$MODEL\" WHERE MO_ID = ?1 ORDER BY \"$REC\" LIMIT 1");
    ownModel_ = Prepare("SELECT MO_CO_ID FROM \"KDB$S_MODEL\" WHERE MO_ID = ?1 ORDER BY \"$REC\" LIMIT 1");
    company_ = Prepare("SELECT CO_CAT FROM \"KDB$COMPANY\" WHERE CO_ID = ?1 ORDER BY \"$REC\" LIMIT 1");
    ownCompany_ = Prepare("SELECT CO_CAT FROM \"KDB$S_COMPANY\" WHERE CO_ID = ?1 ORDER BY \"$REC\" LIMIT 1");
    names_ = Prepare("SELECT NAMECODE FROM \"KDB$NAMELING\" WHERE CO_CAT = ?1 ORDER BY CO_CAT, \"$REC\"");
    datas_ = Prepare("SELECT NAMECODE, DATALINE FROM \"KDB$DATAS\" WHERE MO_ID = ?1 ORDER BY MO_ID, \"$REC\"");
    ownDatas_ = Prepare("SELECT NAMECODE, DATALINE FROM \"KDB$S_DATAS\" WHERE MO_ID = ?1 ORDER BY MO_ID, \"$REC\"");
    // The fuels' proof-sheet types, read once as the reader reads them at its start.
    sqlite3_stmt* fuels = Prepare("SELECT HA_ID, IGT_ID FROM \"NOXKNAPLO$HAJT_IGLAP\" ORDER BY \"$REC\"");
    while (fuels != nullptr && sqlite3_step(fuels) == SQLITE_ROW) fuels_.emplace_back(Text(fuels, 0), Text(fuels, 1));
    sqlite3_finalize(fuels);
    (void)db;
  }
  RawPlateAnswer(const RawPlateAnswer&) = delete;
  RawPlateAnswer& operator=(const RawPlateAnswer&) = delete;
  ~RawPlateAnswer() {
    for (sqlite3_stmt* s : {vehicles_, model_, ownModel_, company_, ownCompany_, names_, datas_, ownDatas_})
      sqlite3_finalize(s);
  }
  const std::string& Error() const { return error_; }

  // The answer to the plate query from `plate` on; the number of vehicles in *rows.
  std::string Answer(const std::string& plate, int* rows) {
    std::string out = "<?xml version=\"1.0\" encoding=\"iso-8859-2\" standalone=\"no\" ?>\n<jarmuvek";
    Attribute(out, "result_code", "0");
    Attribute(out, "result_text", "OK");
    Attribute(out, "xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    Attribute(out, "xsi:noNamespaceSchemaLocation", "jarmu.xsd");
    out += '>';
    *rows = 0;
    sqlite3_reset(vehicles_);
    sqlite3_bind_text(vehicles_, 1, plate.data(), static_cast<int>(plate.size()), SQLITE_STATIC);
    while (sqlite3_step(vehicles_) == SQLITE_ROW) {
      ++*rows;
      sqlite3_stmt* v = vehicles_;
      out += "\n\n  <gepjarmu>\n    <tulajdonos";
      const std::string kind = Text(v, 25);
      Attribute(out, "hazszam", Text(v, 29));
      Attribute(out, "helyseg", Text(v, 27));
      Attribute(out, "iranyitoszam", Text(v, 26));
      Attribute(out, "jogi_magan", kind.empty() || kind == "00000000000000000000001" ? "MAGAN" : "JOGI");
      Attribute(out, "kozterulet", Text(v, 28));
      Attribute(out, "nev", Text(v, 24));
      out += "/>\n    <jarmu";
      const std::string type = Text(v, 3);
      Attribute(out, "alvazszam", Text(v, 2));
      Attribute(out, "elso_forg_helyez", Date(sqlite3_column_int64(v, 10)));
      Attribute(out, "gyartasiev", Text(v, 9));
      Attribute(out, "gyartmany", Text(v, 5));
      Attribute(out, "gyartmany_kod", Code(v, 20));
      Attribute(out, "hajtoanyag", NoLeadingZeros(Text(v, 15)));
      Attribute(out, "hasznalat_modja", NoLeadingZeros(Text(v, 16)));
      Attribute(out, "hengerurtartalom", Text(v, 11));
      Attribute(out, "jarmufajta", NoLeadingZeros(Text(v, 14)));
      Attribute(out, "kivitel", Text(v, 6));
      Attribute(out, "kivitel_kod", Code(v, 21));
      Attribute(out, "kornyezetvedelmi_osztaly", NoLeadingZeros(Text(v, 17)));
      Attribute(out, "motorkivitel", Text(v, 30));
      Attribute(out, "motorkod", Text(v, 8));
      Attribute(out, "motorszam", Text(v, 7));
      Attribute(out, "ossztomeg", Text(v, 13));
      Attribute(out, "rendszam", Text(v, 1));
      Attribute(out, "teljesitmeny", Text(v, 12));
      Attribute(out, "tipus", type.empty() ? Text(v, 4) : type);
      Attribute(out, "tipus_kod", Code(v, 19));
      Attribute(out, "turbofeltolto", Text(v, 22).empty() ? "0" : "1");
      Attribute(out, "uzembesorolas", NoLeadingZeros(Text(v, 18)));
      out += "/>";
      if (!ReferenceBlock(out, Text(v, 23), Text(v, 15))) return {};
      out += "\n  </gepjarmu>";
    }
    out += *rows > 0 ? "\n\n</jarmuvek>\n" : "";
    return out;
  }

private:
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(file_.Db(), sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
      error_ = sqlite3_errmsg(file_.Db());
    return s;
  }
  static std::string Text(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text != nullptr ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
  }
  static std::string Code(sqlite3_stmt* s, int column) {
    std::string code = Text(s, column);
    return code.empty() ? "0" : code;
  }
  static std::string NoLeadingZeros(const std::string& text) {
    const size_t first = text.find_first_not_of('0');
    return first == std::string::npos ? std::string() : text.substr(first);
  }
  static std::string Date(sqlite3_int64 value) {
    const std::string digits = std::to_string(value);
    if (digits.size() == 8) return digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2);
    if (digits.size() == 6) return digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-01";
    return "1900-01-01";
  }

  // The first row of `s` bound to `key`, its first column, or nothing.
  static bool First(sqlite3_stmt* s, const std::string& key, std::string* value) {
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(s) != SQLITE_ROW) return false;
    *value = Text(s, 0);
    return true;
  }
  static std::vector<std::pair<long, std::string>> Lines(sqlite3_stmt* s, const std::string& model) {
    std::vector<std::pair<long, std::string>> lines;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, model.data(), static_cast<int>(model.size()), SQLITE_STATIC);
    while (sqlite3_step(s) == SQLITE_ROW) lines.emplace_back(static_cast<long>(sqlite3_column_int64(s, 0)), Text(s, 1));
    return lines;
  }
  static std::string FirstLine(const std::vector<std::pair<long, std::string>>& lines, long code) {
    for (const auto& [c, line] : lines)
      if (c == code) return line;
    return {};
  }

  // The model's petrol reference block; false when the vehicle's fuel or model cannot be answered.
  bool ReferenceBlock(std::string& out, const std::string& model, const std::string& fuel) {
    std::string maker, category;
    const bool known = First(model_, model, &maker) || First(ownModel_, model, &maker);
    const bool made = known && (First(company_, maker, &category) || First(ownCompany_, maker, &category));
    std::vector<long> codes;
    if (made) {
      category = category.substr(0, 1);
      sqlite3_reset(names_);
      sqlite3_bind_text(names_, 1, category.data(), static_cast<int>(category.size()), SQLITE_STATIC);
      while (sqlite3_step(names_) == SQLITE_ROW) codes.push_back(static_cast<long>(sqlite3_column_int64(names_, 0)));
    }
    const auto fuelType = std::find_if(fuels_.begin(), fuels_.end(), [&](const auto& f) { return f.first == fuel; });
    if (fuelType == fuels_.end() || fuelType->second != "00000000000000000000001") {
      error_ = "the raw answer writes petrol vehicles only";
      return false;
    }
    if (codes.empty()) return true;
    const auto datas = Lines(datas_, model), own = Lines(ownDatas_, model);
    std::map<std::string, std::string> block{{"db_id", "AUTODATA"}};
    for (const long code : codes) {
      std::string value = FirstLine(own, code);
      if (value.empty()) value = FirstLine(datas, code);
      std::replace(value.begin(), value.end(), ',', '.');
      const char* name = PetrolLimit(code);
      if (name != nullptr && !value.empty()) block[name] = value;
    }
    out += "\n    <benzines_referencia_adatok";
    for (const auto& [name, value] : block) Attribute(out, name.c_str(), value);
    out += "/>";
    return true;
  }
  // The petrol limits of the bench's catalogue by their name codes.
  static const char* PetrolLimit(long code) {
    switch (code) {
      case 64: return "motorhomerseklet";
      case 55: return "alapjarati_fordulatszam_min";
      case 1055: return "alapjarati_fordulatszam_max";
      default: return nullptr;
    }
  }

  // An attribute, its UTF-8 value written in ISO-8859-2.
  void Attribute(std::string& out, const char* name, const std::string& value) const {
    out += ' ';
    out += name;
    out += "=\"";
    for (size_t i = 0; i < value.size();) {
      const auto c = static_cast<unsigned char>(value[i]);
      if (c == '\0') break;
      if (c < 0x80) {
        out += escapes_[c];
        ++i;
        continue;
      }
      const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      uint32_t point = c & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
      for (int k = 1; k < length && i + k < value.size(); ++k) point = point << 6 | (value[i + k] & 0x3F);
      i += static_cast<size_t>(length);
      const auto byte = latin2_.find(point);
      if (byte != latin2_.end()) {
        out += byte->second;
      } else {
        char reference[16];
        std::snprintf(reference, sizeof reference, "&#x%X;", point);
        out += reference;
      }
    }
    out += '"';
  }
  // The escapes of the ASCII bytes and the ISO-8859-2 byte of each character above them.
  void Escapes() {
    for (int c = 0; c < 0x80; ++c) escapes_[c] = std::string(1, static_cast<char>(c));
    escapes_['&'] = "&amp;";
    escapes_['<'] = "&lt;";
    escapes_['"'] = "&quot;";
    for (const int c : {'\t', '\n', '\r'}) {
      char reference[8];
      std::snprintf(reference, sizeof reference, "&#x%X;", c);
      escapes_[c] = reference;
    }
    iconv_t to = ::iconv_open("UTF-32LE", "ISO-8859-2");
    for (int b = 0xA0; b < 0x100; ++b) {
      char in = static_cast<char>(b);
      uint32_t point = 0;
      char* inp = &in;
      char* outp = reinterpret_cast<char*>(&point);
      size_t inLeft = 1, outLeft = sizeof point;
      if (::iconv(to, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1)) latin2_[point] = std::string(1, in);
    }
    ::iconv_close(to);
  }

  qeltest::SqliteStation file_;
  std::string escapes_[0x80];
  std::unordered_map<uint32_t, std::string> latin2_;
  std::vector<std::pair<std::string, std::string>> fuels_;
  sqlite3_stmt *vehicles_ = nullptr, *model_ = nullptr, *ownModel_ = nullptr, *company_ = nullptr,
               *ownCompany_ = nullptr, *names_ = nullptr, *datas_ = nullptr, *ownDatas_ = nullptr;
  std::string error_;
};

void BM_RawSqliteAnswer(benchmark::State& state, int vehicles) {
  QueryStation& q = Query(vehicles);
  RawPlateAnswer raw(q.station.Path());
  // The same text as the library's answer, or no measurement.
  char* answer = nullptr;
  int rows = 0;
  if (q.reader.Read("bench.xml", kPlateQuery.c_str(), &answer) != 0 || raw.Answer("Q", &rows) != answer) {
    const std::string ours = raw.Answer("Q", &rows), theirs = answer != nullptr ? answer : "";
    size_t at = 0;
    while (at < ours.size() && at < theirs.size() && ours[at] == theirs[at]) ++at;
    const size_t from = at > 80 ? at - 80 : 0;
    state.SkipWithError(("not the library's answer " + raw.Error() + " at " + std::to_string(at) + ": raw [" +
                         ours.substr(from, 160) + "] library [" + theirs.substr(from, 160) + "]")
                            .c_str());
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = raw.Answer("Q", &rows);
    if (rows != vehicles) state.SkipWithError("rows missing");
    bytes += text.size();
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * vehicles);
}

// Each size under a name of its own, so the ratios tell the sizes apart.
const bool kQueryBenchmarks = [] {
  for (const int n : QuerySizes()) {
    const std::string size = std::to_string(n);
    const int iterations = n > 10000 ? 2 : 5;
    benchmark::RegisterBenchmark(("BM_PlateQuery_" + size).c_str(), BM_PlateQuery, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(qeltest::Iters(iterations));
    benchmark::RegisterBenchmark(("BM_RawQueryRows_" + size).c_str(), BM_RawQueryRows, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(qeltest::Iters(iterations));
    benchmark::RegisterBenchmark(("BM_RawSqliteAnswer_" + size).c_str(), BM_RawSqliteAnswer, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(qeltest::Iters(iterations));
  }
  return true;
}();

// A station receives a day's certificates: fifty A1 certificates of the demo vehicle in one
// document, on a demo station.
const int kCertificates = qeltest::Sized(50, 2);
const char* const kDemoVehicle = "00000000000000000000501";
const char* const kPassed = "00000000000000000000001";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string& A1Example() {
  static const std::string text = ReadFile(std::string(PELLIX_BENCH_EXAMPLES) + "/tanusitvany-a1.xml");
  return text;
}

const std::string& CertificatesDocument() {
  static const std::string text = qeltest::pellixshapes::CertificateList(A1Example(), kCertificates);
  return text;
}

struct CertificateStation {
  CertificateStation()
      : station("/tmp/pellixcertbench", FncLoader::kLibraryVariable, PELLIX_BENCH_LIBRARY, PELLIX_BENCH_CREATE_TOOL,
                "31415926") {
    std::vector<std::string> seeds;
    for (const char* file : {"NOXKALAP.demo", "NOXKNAPLO.demo", "NOXKMUSZER.demo", "NOXKRAKT.demo",
                             "NOXKNAPLO.kinds.demo", "NOXKMUSZER.kinds.demo", "NOXKMUSZER.results.demo"})
      seeds.push_back(std::string(PELLIX_BENCH_DEMO_SEEDS) + "/" + file + ".seed");
    station.Seed(seeds);
    const std::string clientsFile = station.Dir() + "/plvdbclients.ini";
    std::ofstream(clientsFile) << "[STAVELO]\nserver=" << qeltest::BenchStation::kFile << "\ntimeout=5\n";
    ::setenv("STAVELO_CLIENTS", clientsFile.c_str(), 1);
    ::setenv("STAVELO_DATA", station.Dir().c_str(), 1);
    if (!login.Login("STAVELO", qeltest::BenchStation::kUser, qeltest::BenchStation::kPassword, false, ""))
      throw std::runtime_error("no login");
    databases.SetConnection(login.GetConnection());
    databases.OpenAllTablespaces();
    SetModelDeliverable(ModelDeliverable::XmlLibrary);
    writer.Init(databases, "");
    writer.Parser().Configure(PELLIX_BENCH_LIBRARY_SCHEMAS);
    // The field values of one imported certificate: what the raw side fills its maps with.
    const std::string one =
        CertificatesDocument().substr(0, CertificatesDocument().find("</tanusitvany>") + 14) + "</tanusitvanyok>\n";
    char* result = nullptr;
    writer.Write("bench.xml", one.c_str(), &result);
    if (result == nullptr || std::string(result).find("result_code=\"0\"") == std::string::npos)
      throw std::runtime_error(std::string("the example is not stored: ") + (result ? result : ""));
    RdmTable values(databases.GetDescriptor("NOXKNAPLO"), "MUSZERTAN_TAN_MEZO");
    values.Select("", 5);
    while (values.Fetch()) {
      const std::string name = static_cast<std::string>(values["MTM_NAME"]);
      // Drawn by the test's creation, or multi-line in its stored form.
      if (name == "BELSO_MERESAZON_SZUBJ" || name == "MEGJEGYZES") continue;
      fields.emplace_back(name, static_cast<std::string>(values["MTTM_ERTEK"]));
    }
  }
  qeltest::BenchStation station;
  TPlvLogin login;
  DbDescMap databases;
  PellixWriter writer;
  std::vector<std::pair<std::string, std::string>> fields;
};
CertificateStation& Certificates() {
  static CertificateStation* c = [] {
    PellixParser::StartPlatform();
    return new CertificateStation();
  }();
  return *c;
}

void BM_CertificateImport(benchmark::State& state) {
  CertificateStation& c = Certificates();
  const std::string& text = CertificatesDocument();
  for (auto _ : state) {
    char* result = nullptr;
    if (c.writer.Write("bench.xml", text.c_str(), &result) != 0 ||
        std::string(result).find("result_code=\"1") != std::string::npos)
      state.SkipWithError("a certificate was refused");
  }
  state.SetItemsProcessed(state.iterations() * kCertificates);
}
BENCHMARK(BM_CertificateImport)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(5));

// The model alone, each certificate in its own transaction: kind load, the test's creation, the
// filled fields, the evaluation and the closing save.
void ModelStoresCertificates(benchmark::State& state, int count) {
  CertificateStation& c = Certificates();
  DbDescription& journal = *c.databases.GetDescriptor("NOXKNAPLO");
  QelMuszMap map;
  if (map.Init(c.login.GetConnection()) != 0) {
    state.SkipWithError("no map");
    return;
  }
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      journal.TransactionBegin("bench", true);
      std::string error;
      bool stored = map.LoadCertificateKind(kPassed, &error) == 0 && map.CreateMtt(kDemoVehicle, "PELLIX") == 0;
      for (const auto& [field, value] : c.fields)
        if (stored) map.SetValue(field.c_str(), value, &error);
      error.clear();
      stored = stored && map.Evaluate(error) && map.CloseTanusitvany(kPassed, kDemoVehicle, 1, false, &error) == 0;
      journal.TransactionEnd(stored);
      if (!stored) {
        state.SkipWithError(("not stored: " + error).c_str());
        return;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
void BM_ModelStoresCertificates(benchmark::State& state) { ModelStoresCertificates(state, kCertificates); }
BENCHMARK(BM_ModelStoresCertificates)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(5));

// The share of parsing the document and validating it against the library's schemas.
void BM_ParseCertificates(benchmark::State& state) {
  ParseAndValidate(state, PELLIX_BENCH_LIBRARY_SCHEMAS, CertificatesDocument());
}
BENCHMARK(BM_ParseCertificates)->Unit(benchmark::kMillisecond);

// The size curve of certificates: 250, 1000 and 3000 A1 certificates in one document (the last
// near the 10 MiB input limit) through the front, against the model storing as many itself.
const int kCertificateListSizes[] = {qeltest::Sized(250, 2), qeltest::Sized(1000, 4), qeltest::Sized(3000, 6)};

void BM_CertificateList(benchmark::State& state, int count) {
  CertificateStation& c = Certificates();
  const std::string text = qeltest::pellixshapes::CertificateList(A1Example(), count);
  double peak = 0;
  for (auto _ : state) {
    Memory().Reset();
    char* result = nullptr;
    if (c.writer.Write("tanusitvany.xml", text.c_str(), &result) != 0 ||
        std::string(result).find("result_code=\"1") != std::string::npos)
      state.SkipWithError("a certificate was refused");
    peak = std::max(peak, Memory().PeakMiB());
  }
  state.counters["MiB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
  state.counters["peak_MiB"] = peak;
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_ModelStoresCertificateList(benchmark::State& state, int count) { ModelStoresCertificates(state, count); }

const bool kCertificateListBenchmarks = [] {
  for (const int n : kCertificateListSizes) {
    const std::string size = std::to_string(n);
    benchmark::RegisterBenchmark(("BM_CertificateList_" + size).c_str(), BM_CertificateList, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark(("BM_ModelStoresCertificateList_" + size).c_str(), BM_ModelStoresCertificateList, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  return true;
}();

}  // namespace

int main(int argc, char** argv) {
  return qeltest::RunWithRatios(argc, argv,
                                {{"BM_ParseValidated", "BM_XercesPlain", 0},
                                 {"BM_WriteCall", "BM_FrontOnly", 0},
                                 {"BM_VehicleImport", "BM_RawVehicleRows", 0},
                                 {"BM_PlateQuery_1000", "BM_RawQueryRows_1000", 0},
                                 {"BM_PlateQuery_1000", "BM_RawSqliteAnswer_1000", 3.0},
                                 {"BM_PlateQuery_100000", "BM_RawQueryRows_100000", 0},
                                 {"BM_PlateQuery_100000", "BM_RawSqliteAnswer_100000", 3.0},
                                 {"BM_PlateQuery_20", "BM_RawSqliteAnswer_20", 0},
                                 {"BM_CertificateImport", "BM_ModelStoresCertificates", 0},
                                 {"BM_ParseCertificates", "BM_CertificateImport", 0},
                                 // Linear growth: sixteen and four times the vehicles take at most
                                 // half as long again per vehicle; so for certificates.
                                 {"BM_VehicleList_16000", "BM_VehicleList_1000", 24.0},
                                 {"BM_VehicleList_4000", "BM_VehicleList_1000", 6.0},
                                 {"BM_VehicleList_16000", "BM_RawVehicleList_16000", 0},
                                 {"BM_VehicleList_1000", "BM_RawVehicleList_1000", 0},
                                 {"BM_CertificateList_3000", "BM_CertificateList_250", 18.0},
                                 {"BM_CertificateList_1000", "BM_CertificateList_250", 6.0},
                                 {"BM_CertificateList_3000", "BM_ModelStoresCertificateList_3000", 0},
                                 {"BM_CertificateList_250", "BM_ModelStoresCertificateList_250", 0},
                                 // Answered in about the time of a document of their size without a schema.
                                 {"BM_DistinctNames_8192", "BM_PlainSiblings_8192", 1.5},
                                 {"BM_DistinctNames_512", "BM_PlainSiblings_512", 1.5},
                                 {"BM_RefusedSiblings_8192", "BM_PlainSiblings_8192", 1.5},
                                 {"BM_RefusedSiblings_512", "BM_PlainSiblings_512", 1.5},
                                 {"BM_PlainSiblings_8192", "BM_PlainSiblings_512", 24.0}});
}
