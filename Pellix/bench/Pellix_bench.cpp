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

}  // namespace

int main(int argc, char** argv) {
  return qeltest::RunWithRatios(argc, argv,
                                {{"BM_ParseValidated", "BM_XercesPlain", 0}, {"BM_WriteCall", "BM_FrontOnly", 0}});
}
