// Reading the exchange's documents against their size: a full measurement message, and requests
// that cost a parser most (deep nesting, elements at the attribute bound the schema refuses,
// distinct names), each against Xerces scanning the same bytes without a tree or a grammar, the
// least any reader of them does. A refused document costs no more than that scan; time per byte
// stays the same as they grow. Xerces's peak memory of each read is counted (peak_MiB).
#include <benchmark/benchmark.h>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "BenchRatios.h"
#include "Exchange.h"
#include "XercesMemory.h"
#include "XmlExchangeApi/XmlExchangeApi.h"

namespace {

namespace x = xercesc;

qeltest::XercesMemory& Memory() { return qeltest::CountedXerces(); }
// The platform starts on the counting manager before anything else of the run starts it.
const bool kCounted = (Memory(), true);

const std::string kOpen =
    "<?xml version=\"1.0\"?><measurementMessage xmlns=\"urn:stavelo:xmlexchange\" version=\"1\" "
    "sendMode=\"1\" measurementId=\"4711\">";
const std::string kClose = "</measurementMessage>";

// Every slot filled: the largest document a station sends.
std::string FullMessage() {
  std::string t = kOpen;
  for (int i = 0; i < XMLEXCHANGE_SLOT_COUNT; ++i)
    t += "<slot number=\"" + std::to_string(i) + "\">" + std::string(1000, static_cast<char>('a' + i % 26)) + "</slot>";
  return t + kClose;
}
std::string Deep(size_t levels) {
  std::string t = kOpen;
  for (size_t i = 1; i < levels; ++i) t += "<a>";
  for (size_t i = 1; i < levels; ++i) t += "</a>";
  return t + kClose;
}
// Elements at the attribute bound, and as many nodes as the bound allows for the size, each
// refused by the schema, up to `bytes`.
std::string Wide(size_t bytes) {
  std::string element = "<a";
  for (unsigned i = 0; i < xmlexchange::kMaxAttributes; ++i) element += " b" + std::to_string(i) + "=\"1234\"";
  element += "/>";
  std::string t = kOpen;
  while (t.size() + element.size() + kClose.size() < bytes) t += element;
  return t + kClose;
}
std::string Names(size_t bytes) {
  std::string t = kOpen;
  for (size_t i = 0; t.size() + kClose.size() < bytes; ++i) t += "<n" + std::to_string(i) + "/>";
  return t + kClose;
}

void Read(benchmark::State& state, const std::string& text, uint32_t expected) {
  double peak = 0;
  for (auto _ : state) {
    Memory().Reset();
    xmlexchange::Document doc;
    if (xmlexchange::Parse(text, doc) != expected) state.SkipWithError("unexpected code");
    peak = std::max(peak, Memory().PeakMiB());
  }
  state.counters["KiB"] = static_cast<double>(text.size()) / 1024.0;
  state.counters["peak_MiB"] = peak;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The raw measure: a namespace-aware scan of the bytes that builds nothing and validates nothing.
void Scan(benchmark::State& state, const std::string& text) {
  x::DefaultHandler nothing;
  for (auto _ : state) {
    std::unique_ptr<x::SAX2XMLReader> reader(x::XMLReaderFactory::createXMLReader());
    reader->setFeature(x::XMLUni::fgSAX2CoreValidation, false);
    reader->setContentHandler(&nothing);
    reader->setErrorHandler(&nothing);
    x::MemBufInputSource input(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "bench", false);
    try {
      reader->parse(input);
    } catch (...) {
      state.SkipWithError("not scanned");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_FullMessage(benchmark::State& state) { Read(state, FullMessage(), 0); }
BENCHMARK(BM_FullMessage)->Unit(benchmark::kMillisecond);
void BM_ScanFullMessage(benchmark::State& state) { Scan(state, FullMessage()); }
BENCHMARK(BM_ScanFullMessage)->Unit(benchmark::kMillisecond);

// 120 000 levels (the request that overflowed the service's stack) and a tenth and a hundredth;
// the bare scan takes time in the square of the depth (20 s for the deepest).
const size_t kLevels[] = {1200, 12000, static_cast<size_t>(qeltest::Sized(120000, 6000))};
// Near the 2 MiB input bound, and a quarter and a sixteenth of it.
const size_t kBytes[] = {128 << 10, 512 << 10, static_cast<size_t>(qeltest::Sized((2 << 20) - 64, 1 << 20))};

const bool kShapes = [] {
  for (const size_t levels : kLevels) {
    const std::string size = std::to_string(levels);
    benchmark::RegisterBenchmark(("BM_Deep_" + size).c_str(), [levels](benchmark::State& s) {
      Read(s, Deep(levels), XMLEXCHANGE_INVALID_XML);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_ScanDeep_" + size).c_str(), [levels](benchmark::State& s) {
      Scan(s, Deep(levels));
    })->Unit(benchmark::kMillisecond);
  }
  for (const size_t bytes : kBytes) {
    const std::string size = std::to_string(bytes >> 10);
    benchmark::RegisterBenchmark(("BM_Wide_" + size).c_str(), [bytes](benchmark::State& s) {
      Read(s, Wide(bytes), XMLEXCHANGE_INVALID_XML_FORMAT);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_ScanWide_" + size).c_str(), [bytes](benchmark::State& s) {
      Scan(s, Wide(bytes));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_Names_" + size).c_str(), [bytes](benchmark::State& s) {
      Read(s, Names(bytes), XMLEXCHANGE_INVALID_XML);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_ScanNames_" + size).c_str(), [bytes](benchmark::State& s) {
      Scan(s, Names(bytes));
    })->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

int main(int argc, char** argv) {
  return qeltest::RunWithRatios(argc, argv,
                                {{"BM_FullMessage", "BM_ScanFullMessage", 0},
                                 {"BM_Deep_120000", "BM_ScanDeep_120000", 1.0},
                                 {"BM_Deep_120000", "BM_Deep_1200", 150.0},
                                 {"BM_Wide_2047", "BM_ScanWide_2047", 0},
                                 {"BM_Wide_2047", "BM_Wide_128", 24.0},
                                 {"BM_Names_2047", "BM_ScanNames_2047", 1.0},
                                 {"BM_Names_2047", "BM_Names_128", 24.0}});
}
