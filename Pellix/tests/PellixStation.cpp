// The library's test station and the reading of its call log.
#include "PellixStation.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "QelTest.h"
#include "QelUtils/plv_z_stub.h"
#include "StationCache.h"

namespace pellixtest {

namespace {

// Runs the library on a station database and reads back what it did there. Calls go through one
// binding shared by the whole process, while the log is read over a separate connection that
// Reader opens on first use. Log copies the traffic rows out of the client's result block and has
// Inflate fetch and unpack the request and answer each row points to. ReadResult and TableRows
// turn answer documents and table contents into plain values for comparison.
constexpr int32_t kExpimp = 44;
// Kinds passed to pfFindData: 3 goes with a row's XTR_IN address, 4 with its XTR_OUT address.
constexpr int32_t kRequestKind = 3;
constexpr int32_t kAnswerKind = 4;

// Gives an empty string for a zero address or size and also when the fetch fails, so the caller
// cannot tell these apart.
std::string Inflate(int32_t connection, int32_t address, int32_t size, int32_t kind) {
  if (address == 0 || size == 0) return {};
  int32_t got = 0;
  void* block = nullptr;
  std::string bytes;
  if (FncLoader::Instance().pfFindData(connection, &got, &block, size, address, kind, 2) == 0 && block != nullptr)
    bytes.assign(static_cast<const char*>(block), static_cast<size_t>(got));
  // The block comes from the client library and goes back through its own pfFreePtr, whatever the
  // fetch returned.
  if (block) FncLoader::Instance().pfFreePtr(block);
  if (bytes.empty()) return {};
  char* out = nullptr;
  uint32_t outLen = 0;
  plv_z_stub::uncompress(out, outLen, bytes.data(), bytes.size());
  std::string text(out, outLen);
  // The unpacked array has been copied into text by now and is released here.
  delete[] out;
  return text;
}

}  // namespace

// The folder object is made on first use and not deleted, so the returned reference stays valid
// until the process ends, even during the destruction of statics.
const std::string& RunData() {
  static qeltest::TempDir* folder = new qeltest::TempDir("pellixdata");
  return folder->Dir();
}

// The variables are set before the library is bound, so it finds them from its first call on.
// Later calls return the same binding.
PellixBinding& Library() {
  static PellixBinding* binding = [] {
    setenv("STAVELO_DATA", RunData().c_str(), 1);
    setenv("PELLIX_SCHEMA_DIR", PELLIX_TEST_DATA "/schemas", 1);
    return new PellixBinding(PELLIX_TEST_LIBRARY);
  }();
  return *binding;
}

// Throws for a missing file, so that a test does not go on with an empty text as its document.
std::string Data(const std::string& name) {
  std::ifstream in(std::string(PELLIX_TEST_DATA) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("no test data " + name);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

PellixStation::PellixStation(bool seeded)
    : SeededStation(seeded ? std::vector<std::string>{PELLIX_TEST_SEED} : std::vector<std::string>{}, Login::None) {}

// Runs before the base class is destroyed, so the library ends its session while the station still
// exists. Terminate also returns 0 when nothing was initialised.
PellixStation::~PellixStation() { Library().Terminate(); }

void PellixStation::Seed(const std::vector<std::string>& files) {
  if (!qeltest::LoadSeeds(QELCLI_TEST_CREATE_TOOL, files, File())) throw std::runtime_error("seed not loaded");
}

int PellixStation::Initialize(const char* user, const char* password, const char* prefix) {
  return Library().Initialize(user, password, "STAVELO", 0, prefix);
}

// start is what the caller's variable holds before the call, and it comes back in result if the
// library leaves the variable alone. result may be null when only the code matters.
int PellixStation::Write(const std::string& name, const std::string& text, const char** result, const char* start) {
  char* out = const_cast<char*>(start);
  const int code = Library().WriteXmlStream(name.c_str(), text.c_str(), &out);
  if (result) *result = out;
  return code;
}

int PellixStation::Read(const std::string& name, const std::string& text, const char** answer, const char* start) {
  char* out = const_cast<char*>(start);
  const int code = Library().ReadXmlStream(name.c_str(), text.c_str(), &out);
  if (answer) *answer = out;
  return code;
}

// The connection is kept in reader and does not depend on the library's session, so the log can be
// read before, during and after an initialisation.
int32_t PellixStation::Reader() {
  if (reader == 0) reader = Connect(clitest::kAdminName, clitest::kAdminPassword);
  if (reader == 0) throw std::runtime_error("no reader connection");
  FncLoader::Instance().pfOpenDbExA(reader, kExpimp, "EXPIMP", 0);
  return reader;
}

std::vector<Traffic> PellixStation::Log() {
  const int32_t connection = Reader();
  int32_t size = 0;
  void* result = nullptr;
  std::vector<Traffic> rows;
  if (FncLoader::Instance().pfGetAllRec(connection, kExpimp, dbs::expimp::XMLTRAFFIC::kRecNo, &size, &result) == 0) {
    // size is in bytes: the block holds the rows one after another, so dividing by the row size
    // gives their number.
    const size_t n = static_cast<size_t>(size) / sizeof(dbs::expimp::XMLTRAFFIC);
    for (size_t i = 0; i < n; ++i) {
      Traffic t{};
      std::memcpy(&t.row, static_cast<const char*>(result) + i * sizeof t.row, sizeof t.row);
      t.request = Inflate(connection, t.row.XTR_IN_ADDR, t.row.XTR_IN_SIZE, kRequestKind);
      t.answer = Inflate(connection, t.row.XTR_OUT_ADDR, t.row.XTR_OUT_SIZE, kAnswerKind);
      rows.push_back(t);
    }
  }
  // Freed only after the loop, which copies the rows out of this block.
  if (result) FncLoader::Instance().pfFreePtr(result);
  return rows;
}

}  // namespace pellixtest

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "Win/CodePage.h"

namespace pellixtest {

namespace {

// A missing attribute reads as an empty string here, which is why ReadResult asks hasAttribute
// separately for rendszam. Characters outside Windows-1250 become question marks.
std::string Attr(const xercesc::DOMElement* e, const char16_t* name) {
  return win1250::FromUtf16(std::u16string_view(e->getAttribute(name)), win1250::OnUnmapped::QuestionMark);
}

}  // namespace

std::vector<Item> ReadResult(const char* document, std::string* location) {
  using namespace xercesc;
  // The static's initialiser starts the XML platform once per process, on the first call.
  static const bool started = (XMLPlatformUtils::Initialize(), true);
  (void)started;
  std::vector<Item> items;
  if (document == nullptr) return items;
  auto* ls = dynamic_cast<DOMImplementationLS*>(DOMImplementationRegistry::getDOMImplementation(u"LS"));
  DOMLSParser* parser = ls->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr);
  MemBufInputSource source(reinterpret_cast<const XMLByte*>(document), strlen(document), "result", false);
  // false means the wrapper does not adopt the source, which lives on the stack and must not be
  // deleted by it.
  Wrapper4InputSource input(&source, false);
  DOMDocument* doc = nullptr;
  // A parse that throws leaves doc null, and the caller gets an empty list instead of an
  // exception.
  try {
    doc = parser->parse(&input);
  } catch (...) {
  }
  if (doc != nullptr && doc->getDocumentElement() != nullptr) {
    if (location) *location = Attr(doc->getDocumentElement(), u"xsi:noNamespaceSchemaLocation");
    DOMNodeList* results = doc->getElementsByTagName(u"result");
    for (XMLSize_t i = 0; i < results->getLength(); ++i) {
      const auto* e = static_cast<const DOMElement*>(results->item(i));
      items.push_back(
          Item{Attr(e, u"result_code"), Attr(e, u"result_text"), Attr(e, u"rendszam"), e->hasAttribute(u"rendszam")});
    }
  }
  // Releasing the parser also frees the document it owns, so the items must hold copies of the
  // strings by now.
  parser->release();
  return items;
}

// Each field is followed by a bar, the last one too: values a and b give "a|b|". A failed Select
// gives the same empty list as a table without rows.
std::vector<std::string> TableRows(DbDescMap& databases, const char* database, const char* table,
                                   const std::vector<const char*>& fields) {
  RdmTable t(databases.GetDescriptor(database), table);
  std::vector<std::string> rows;
  if (!t.Select("", 5)) return rows;
  while (t.Fetch()) {
    std::string row;
    for (const char* f : fields) row += static_cast<std::string>(t[f]) + "|";
    rows.push_back(row);
  }
  return rows;
}

}  // namespace pellixtest
