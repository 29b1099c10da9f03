// The cost of a write call: parsing and validating a document the size of fifty certificates
// from the cached grammars against Xerces parsing the same bytes without validation, and a whole
// call (lock, front, log row) against the front alone; a workshop's day of vehicles imported against
// the same rows appended through the client layer; a plate query answering a thousand vehicles with
// their reference blocks against reading the same rows through the client layer; a day's fifty A1
// certificates imported on a demo station against the model storing the same fifty filled maps
// itself, with the parse-and-validate share of that document; the parse of documents at the
// pre-scan's limits against their size.
#include <benchmark/benchmark.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatios.h"
#include "BenchStation.h"
#include "ModelVariant.h"
#include "Pellix/Jarmu2xml.h"
#include "Pellix/Pellix.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/PlvConn.h"
#include "QelMuszMap.h"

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
// then elements each carrying as many attributes as allowed, up to `bytes`.
std::string AtTheLimits(size_t bytes) {
  const PellixParser::Limits limits;
  std::string open, close;
  for (unsigned i = 1; i < limits.depth; ++i) open += "<m>", close += "</m>";
  std::string element = "<e";
  for (unsigned i = 0; i < limits.attributes; ++i) element += " a" + std::to_string(i) + "=\"1\"";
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

// A thousand vehicles whose plates come after every other, each with an owner, an address, a
// mixture and a catalogue model with petrol data lines, on a station of their own.
struct QueryStation {
  QueryStation()
      : station("/tmp/pellixquerybench", FncLoader::kLibraryVariable, PELLIX_BENCH_LIBRARY, PELLIX_BENCH_CREATE_TOOL) {
    const std::string naplo = station.Dir() + "/NOXKNAPLO.bench.seed", alap = station.Dir() + "/NOXKALAP.bench.seed";
    std::ofstream n(naplo), a(alap);
    n << "database NOXKNAPLO\n\ntable HAJT_IGLAP HA_ID IGT_ID\nrow 00000000000000000000001 00000000000000000000001\n\n"
         "table MOTORKIV_KEVEREK MKK_ID MKK_NEV MKK_KOD\nrow 00000000000000000000001 N 1\n\n";
    a << "database NOXKALAP\n\ntable CIMEK CIM_ID CIM_IRSZAM CIM_TELEPULES CIM_KOZTER CIM_HAZSZAM\n";
    std::string clients = "table UGYFEL UF_ID CIM_ID UF_NEV UBFT_ID\n";
    std::string vehicles = "table GEPJARMU GJ_ID MKK_ID HA_ID GJ_RENDSZAM GJ_ALVAZSZAM GJ_TIPUS KDB_ID GJ_FORGALOMBA\n";
    std::string links = "table GEPJ_UGYFEL GJUF_ID GJ_ID UF_ID GJUF_KEZDET GJUF_VEGE\n";
    for (int i = 0; i < kVehicles; ++i) {
      char id[24];
      std::snprintf(id, sizeof id, "%023d", 100000 + i);
      const std::string k = id, plate = "Q" + std::to_string(1000 + i);
      a << "row " << k << " 1111 Budapest \"K\xC5\x91 utca\" " << i << "\n";  // seed files are UTF-8
      clients += "row " + k + " " + k + " \"Gazda " + std::to_string(i) + "\" 00000000000000000000001\n";
      vehicles += "row " + k + " 00000000000000000000001 00000000000000000000001 " + plate + " CH" + plate +
                  " S1 000000000000000000000201 20210412\n";
      links += "row " + k + " " + k + " " + k + " 1552608000 0\n";
    }
    n << clients << "\n" << vehicles << "\n" << links;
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
QueryStation& Query() {
  static QueryStation* q = [] {
    PellixParser::StartPlatform();
    return new QueryStation();
  }();
  return *q;
}

const std::string kPlateQuery = "<?xml version=\"1.0\"?>\n<lekerdezes xml_type=\"jarmuvek\" query_type=\"rendszam\" query_param=\"Q\"/>\n";

void BM_PlateQuery(benchmark::State& state) {
  PellixReader& reader = Query().reader;
  for (auto _ : state) {
    char* answer = nullptr;
    if (reader.Read("bench.xml", kPlateQuery.c_str(), &answer) != 0 ||
        std::string(answer).find("benzines_referencia_adatok") == std::string::npos)
      state.SkipWithError("not answered");
  }
  state.SetItemsProcessed(state.iterations() * kVehicles);
}
BENCHMARK(BM_PlateQuery)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same view rows and catalogue lines read through the client layer, every field as text.
void BM_RawQueryRows(benchmark::State& state) {
  QueryStation& q = Query();
  RdmView view;
  view.Init(q.databases, "nyers");
  view.AddTable("gepjarmu", "NOXKNAPLO", "GEPJARMU")
      .AddTable("gepj_ugyfel", "NOXKNAPLO", "GEPJ_UGYFEL", "GJ_ID", "gepjarmu", "GJ_ID", "GJ_AKTIV");
  view.SetDefFldValue("gepj_ugyfel", "GJUF_VEGE", "0");
  view.AddTable("ugyfel", "NOXKNAPLO", "UGYFEL", "UF_ID", "gepj_ugyfel", "UF_ID", "UF_ID")
      .AddTable("cimek", "NOXKALAP", "CIMEK", "CIM_ID", "ugyfel", "CIM_ID", "CIM_ID")
      .AddTable("motorkiv_keverek", "NOXKNAPLO", "MOTORKIV_KEVEREK", "MKK_ID", "gepjarmu", "MKK_ID", "MKK_ID");
  DbDescription kdb = q.databases["KDB"];
  RdmTable model(kdb, "MODEL"), company(kdb, "COMPANY"), names(kdb, "NAMELING"), datas(kdb, "DATAS"), own(kdb, "S_DATAS");
  const char* fields[] = {"GJ_RENDSZAM", "GJ_ALVAZSZAM", "GJ_TIPUS", "GJ_GYARTMANY", "GJ_MODELL", "GJ_MOTORSZAM",
                          "GJ_MOTORKOD", "GJ_GYARTASIEV", "GJ_FORGALOMBA", "GJ_HENGERURT", "GJ_MOTORTELJ", "GJ_LEGNTOMEG",
                          "GJF_ID", "HA_ID", "SZH_ID", "KVO_ID", "BES_ID", "GJ_TIPUSKOD", "GJ_GYARTMANYKOD", "GJ_KIVITELKOD"};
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
    if (rows != kVehicles) state.SkipWithError("rows missing");
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * kVehicles);
}
BENCHMARK(BM_RawQueryRows)->Unit(benchmark::kMillisecond)->Iterations(5);

// A station receives a day's certificates: fifty A1 certificates of the demo vehicle in one
// document, on a demo station.
const int kCertificates = qeltest::Sized(50, 2);
const char* const kDemoVehicle = "00000000000000000000501";
const char* const kPassed = "00000000000000000000001";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string& CertificatesDocument() {
  static const std::string text = [] {
    const std::string example = ReadFile(std::string(PELLIX_BENCH_EXAMPLES) + "/tanusitvany-a1.xml");
    const size_t from = example.find("<tanusitvany ");
    const size_t to = example.find("</tanusitvany>") + std::string("</tanusitvany>").size();
    std::string t = example.substr(0, example.find("<tanusitvanyok"));
    t += "<tanusitvanyok xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:noNamespaceSchemaLocation=\"tanusitvany.xsd\">\n";
    for (int i = 0; i < kCertificates; ++i) t += example.substr(from, to - from) + "\n";
    return t + "</tanusitvanyok>\n";
  }();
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
    const std::string one = CertificatesDocument().substr(0, CertificatesDocument().find("</tanusitvany>") + 14) +
                            "</tanusitvanyok>\n";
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
    if (c.writer.Write("bench.xml", text.c_str(), &result) != 0 || std::string(result).find("result_code=\"1") != std::string::npos)
      state.SkipWithError("a certificate was refused");
  }
  state.SetItemsProcessed(state.iterations() * kCertificates);
}
BENCHMARK(BM_CertificateImport)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(5));

// The model alone, each certificate in its own transaction: kind load, the test's creation, the
// filled fields, the evaluation and the closing save.
void BM_ModelStoresCertificates(benchmark::State& state) {
  CertificateStation& c = Certificates();
  DbDescription& journal = *c.databases.GetDescriptor("NOXKNAPLO");
  QelMuszMap map;
  if (map.Init(c.login.GetConnection()) != 0) {
    state.SkipWithError("no map");
    return;
  }
  for (auto _ : state) {
    for (int i = 0; i < kCertificates; ++i) {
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
  state.SetItemsProcessed(state.iterations() * kCertificates);
}
BENCHMARK(BM_ModelStoresCertificates)->Unit(benchmark::kMillisecond)->Iterations(qeltest::Iters(5));

// The share of parsing the document and validating it against the library's schemas.
void BM_ParseCertificates(benchmark::State& state) {
  ParseAndValidate(state, PELLIX_BENCH_LIBRARY_SCHEMAS, CertificatesDocument());
}
BENCHMARK(BM_ParseCertificates)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return qeltest::RunWithRatios(argc, argv,
                                {{"BM_ParseValidated", "BM_XercesPlain", 0},
                                 {"BM_WriteCall", "BM_FrontOnly", 0},
                                 {"BM_VehicleImport", "BM_RawVehicleRows", 0},
                                 {"BM_PlateQuery", "BM_RawQueryRows", 0},
                                 {"BM_CertificateImport", "BM_ModelStoresCertificates", 0},
                                 {"BM_ParseCertificates", "BM_CertificateImport", 0}});
}
