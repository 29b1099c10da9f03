// The hardened parser: a root scan that refuses a document type declaration, then a DOM parse
// with the grammar pool of the root's schema, or a well-formedness check for any other root.
#include "PellixParser.h"

#include <dlfcn.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/validators/schema/SchemaGrammar.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "Win/CodePage.h"

using namespace xercesc;

namespace {

// One collected line at most, as the callers' message buffers hold it.
constexpr size_t kLineBytes = 2047;

const char* const kDoctypeRefused = "A dokumentum típusdeklarációt tartalmaz; ilyen dokumentum nem dolgozható fel.";
const char* const kTooLarge = "A dokumentum mérete eléri a 10 MiB-ot; nem dolgozható fel.";

// Every outside resource a document or schema asks for is refused (and counted); only while the
// schemas load, the certificate schema's kind parts are read from its own folder.
class RefusingResolver : public DOMLSResourceResolver {
public:
  DOMLSInput* resolveResource(const XMLCh*, const XMLCh*, const XMLCh*, const XMLCh* systemId, const XMLCh*) override {
    const std::string name = systemId ? PellixNarrow(systemId) : std::string();
    if (!parts.empty() && IsKindPart(name)) {
      const std::u16string path = PellixWide((parts / name).string());
      return new Wrapper4InputSource(new LocalFileInputSource(path.c_str()));
    }
    ++refused;
    return nullptr;
  }
  // "tanusitvany/<letters and digits>.xsd", nothing else.
  static bool IsKindPart(const std::string& name) {
    const std::string head = "tanusitvany/", tail = ".xsd";
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
      return false;
    for (size_t i = head.size(); i < name.size() - tail.size(); ++i)
      if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
  }
  size_t refused = 0;
  std::filesystem::path parts;
};

// The root scan: stops at the document type declaration or the first element.
class RootScan : public DefaultHandler {
public:
  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname, const Attributes&) override {
    if (!done) root = PellixNarrow(qname);
    done = true;
  }
  void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
    doctype = true;
    done = true;
  }
  InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override {
    ++refused;
    return nullptr;
  }
  void warning(const SAXParseException&) override {}
  void error(const SAXParseException&) override {}
  void fatalError(const SAXParseException&) override { done = true; }

  bool done = false;
  bool doctype = false;
  std::string root;
  size_t refused = 0;
};

void Harden(DOMConfiguration* config, RefusingResolver* resolver, SecurityManager* security) {
  config->setParameter(XMLUni::fgDOMDisallowDoctype, true);
  config->setParameter(XMLUni::fgXercesLoadExternalDTD, false);
  config->setParameter(XMLUni::fgXercesLoadSchema, false);
  config->setParameter(XMLUni::fgXercesDisableDefaultEntityResolution, true);
  config->setParameter(XMLUni::fgDOMResourceResolver, resolver);
  config->setParameter(XMLUni::fgXercesSecurityManager, security);
  config->setParameter(XMLUni::fgXercesUserAdoptsDOMDocument, true);
  config->setParameter(XMLUni::fgDOMEntities, false);
}

DOMImplementationLS* LsImplementation() {
  static const XMLCh kLs[] = {u'L', u'S', 0};
  DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(kLs);
  if (impl == nullptr) throw std::runtime_error("no DOM implementation LS");
  return dynamic_cast<DOMImplementationLS*>(impl);
}

struct ParserRelease {
  void operator()(DOMLSParser* parser) const { parser->release(); }
};
using ParserPtr = std::unique_ptr<DOMLSParser, ParserRelease>;

}  // namespace

std::string PellixNarrow(const XMLCh* text) {
  if (text == nullptr) return {};
  return win1250::FromUtf16(std::u16string_view(text), win1250::OnUnmapped::QuestionMark);
}

std::u16string PellixWide(const std::string& text) { return win1250::ToUtf16(text); }

int PellixSerialize(const DOMDocument& document, std::string& out) {
  auto* ls = dynamic_cast<DOMImplementationLS*>(DOMImplementationRegistry::getDOMImplementation(u"LS"));
  if (ls == nullptr) return 13;
  struct SerializerRelease {
    void operator()(DOMLSSerializer* s) const { s->release(); }
  };
  struct OutputRelease {
    void operator()(DOMLSOutput* o) const { o->release(); }
  };
  std::unique_ptr<DOMLSSerializer, SerializerRelease> writer(ls->createLSSerializer());
  writer->getDomConfig()->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
  std::unique_ptr<DOMLSOutput, OutputRelease> output(ls->createLSOutput());
  MemBufFormatTarget target(1023);
  output->setEncoding(u"iso-8859-2");
  output->setByteStream(&target);
  writer->write(&document, output.get());
  const char* bytes = reinterpret_cast<const char*>(target.getRawBuffer());
  out.assign(bytes, strnlen(bytes, target.getLen()));
  return 0;
}

struct PellixParser::Impl {
  struct Kind {
    std::unique_ptr<XMLGrammarPool> pool;
    ParserPtr parser;
  };
  RefusingResolver resolver;
  SecurityManager security;
  // The kinds by schema file; the roots they declare point at them.
  std::vector<std::unique_ptr<Kind>> kinds;
  std::map<std::string, Kind*> byRoot;
  ParserPtr plain;
  std::unique_ptr<SAX2XMLReader> scanner;
  size_t scanRefused = 0;
};

void PellixDocumentRelease::operator()(DOMDocument* document) const {
  if (document != nullptr) document->release();
}

bool PellixParseErrorHandler::Collect(const DOMError& error) {
  const DOMLocator* where = error.getLocation();
  Add(error.getSeverity(), PellixNarrow(error.getMessage()), where ? static_cast<unsigned long>(where->getLineNumber()) : 0,
      where ? static_cast<unsigned long>(where->getColumnNumber()) : 0);
  return true;
}

void PellixParseErrorHandler::Refuse(const std::string& message, unsigned long line, unsigned long column) {
  Add(DOMError::DOM_SEVERITY_FATAL_ERROR, message, line, column);
}

void PellixParseErrorHandler::Add(short severity, const std::string& message, unsigned long line,
                                  unsigned long column) {
  const char* word = "Nem ismert hibatípus: ";
  if (severity == DOMError::DOM_SEVERITY_WARNING) word = "Figyelmeztetés: ";
  else if (severity == DOMError::DOM_SEVERITY_ERROR) word = "Hiba: ";
  else if (severity == DOMError::DOM_SEVERITY_FATAL_ERROR) word = "Végzetes hiba: ";
  char place[64];
  std::snprintf(place, sizeof place, " sor: %i oszlop: %i\r\n", static_cast<int>(line), static_cast<int>(column));
  std::string line_ = std::string(word) + message + " ";
  line_.resize(std::min(line_.size(), kLineBytes - std::string_view(place).size()));
  text += line_ + place;
  ++count;
}

PellixParser::PellixParser() = default;

PellixParser::~PellixParser() { Reset(); }

void PellixParser::StartPlatform() { XMLPlatformUtils::Initialize(); }

void PellixParser::StopPlatform() { XMLPlatformUtils::Terminate(); }

void PellixParser::Reset() {
  impl.reset();
  plain = nullptr;
}

void PellixParser::Configure(const std::string& schemaFolder) {
  Reset();
  auto made = std::make_unique<Impl>();
  made->security.setEntityExpansionLimit(kEntityExpansionLimit);
  DOMImplementationLS* ls = LsImplementation();

  std::vector<std::filesystem::path> schemas;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(schemaFolder, ec))
    if (entry.is_regular_file() && entry.path().extension() == kSchemaExtension) schemas.push_back(entry.path());
  if (ec) throw std::runtime_error("schema folder " + schemaFolder + ": " + ec.message());
  std::sort(schemas.begin(), schemas.end());

  for (const auto& path : schemas) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) throw std::runtime_error("schema " + path.string() + " cannot be read");

    auto kind = std::make_unique<Impl::Kind>();
    kind->pool = std::make_unique<XMLGrammarPoolImpl>(XMLPlatformUtils::fgMemoryManager);
    kind->parser.reset(ls->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr,
                                          XMLPlatformUtils::fgMemoryManager, kind->pool.get()));
    DOMConfiguration* config = kind->parser->getDomConfig();
    Harden(config, &made->resolver, &made->security);
    config->setParameter(XMLUni::fgDOMNamespaces, true);
    config->setParameter(XMLUni::fgXercesSchema, true);
    config->setParameter(XMLUni::fgXercesSchemaFullChecking, true);
    config->setParameter(XMLUni::fgDOMValidate, true);
    config->setParameter(XMLUni::fgXercesUseCachedGrammarInParse, true);

    PellixParseErrorHandler errors;
    config->setParameter(XMLUni::fgDOMErrorHandler, &errors);
    const std::u16string id = PellixWide(path.filename().string());
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), id.c_str(), false);
    Wrapper4InputSource input(&source, false);
    made->resolver.parts = schemaFolder;
    Grammar* grammar = kind->parser->loadGrammar(&input, Grammar::SchemaGrammarType, true);
    made->resolver.parts.clear();
    config->setParameter(XMLUni::fgDOMErrorHandler, static_cast<void*>(nullptr));
    if (grammar == nullptr || errors.HasErrors())
      throw std::runtime_error("schema " + path.string() + ": " + errors.GetText());
    kind->pool->lockPool();

    auto* schema = static_cast<SchemaGrammar*>(grammar);
    RefHash3KeysIdPoolEnumerator<SchemaElementDecl> elements = schema->getElemEnumerator();
    while (elements.hasMoreElements()) {
      const SchemaElementDecl& element = elements.nextElement();
      if (element.getEnclosingScope() == Grammar::TOP_LEVEL_SCOPE)
        made->byRoot.emplace(PellixNarrow(element.getBaseName()), kind.get());
    }
    made->kinds.push_back(std::move(kind));
  }

  made->plain.reset(ls->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr));
  DOMConfiguration* config = made->plain->getDomConfig();
  Harden(config, &made->resolver, &made->security);
  config->setParameter(XMLUni::fgDOMNamespaces, true);
  config->setParameter(XMLUni::fgDOMValidate, false);
  config->setParameter(XMLUni::fgXercesSchema, false);

  made->scanner.reset(XMLReaderFactory::createXMLReader());
  made->scanner->setFeature(XMLUni::fgSAX2CoreValidation, false);
  made->scanner->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
  made->scanner->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
  made->scanner->setFeature(XMLUni::fgXercesLoadSchema, false);
  made->scanner->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
  made->scanner->setProperty(XMLUni::fgXercesSecurityManager, &made->security);

  impl = std::move(made);
  plain = impl->plain.get();
}

std::vector<std::string> PellixParser::Roots() const {
  std::vector<std::string> roots;
  if (impl)
    for (const auto& [name, kind] : impl->byRoot) roots.push_back(name);
  return roots;
}

size_t PellixParser::RefusedRequests() const { return impl ? impl->resolver.refused + impl->scanRefused : 0; }

PellixDocument PellixParser::Parse(const char* documentName, const char* text, size_t length,
                                   PellixParseErrorHandler& handler, bool withZero) {
  if (!impl) throw std::logic_error("parser not configured");
  if (length >= kMaxInput) {
    handler.Refuse(kTooLarge);
    return nullptr;
  }
  const std::u16string id = PellixWide(documentName ? documentName : "");
  // The zero byte goes with the text: it ends the document for the parser.
  MemBufInputSource source(reinterpret_cast<const XMLByte*>(text), length + (withZero ? 1 : 0), id.c_str(), false);

  RootScan scan;
  {
    SAX2XMLReader& scanner = *impl->scanner;
    scanner.setContentHandler(&scan);
    scanner.setLexicalHandler(&scan);
    scanner.setErrorHandler(&scan);
    scanner.setEntityResolver(&scan);
    try {
      XMLPScanToken token;
      if (scanner.parseFirst(source, token)) {
        while (!scan.done && scanner.parseNext(token)) {
        }
      }
      scanner.parseReset(token);
    } catch (...) {
      // The DOM parse below reports what is wrong with the document.
    }
    scanner.setContentHandler(nullptr);
    scanner.setLexicalHandler(nullptr);
    scanner.setErrorHandler(nullptr);
    scanner.setEntityResolver(nullptr);
    impl->scanRefused += scan.refused;
  }
  if (scan.doctype) {
    handler.Refuse(kDoctypeRefused);
    return nullptr;
  }

  auto kind = impl->byRoot.find(scan.root);
  DOMLSParser* parser = kind != impl->byRoot.end() ? kind->second->parser.get() : impl->plain.get();
  DOMConfiguration* config = parser->getDomConfig();
  config->setParameter(XMLUni::fgDOMErrorHandler, &handler);
  struct Detach {
    DOMConfiguration* config;
    ~Detach() { config->setParameter(XMLUni::fgDOMErrorHandler, static_cast<void*>(nullptr)); }
  } detach{config};
  Wrapper4InputSource input(&source, false);
  return PellixDocument(parser->parse(&input));
}

std::string PellixParser::DefaultSchemaFolder() {
#ifdef PELLIX_TEST_SCHEMAS
  if (const char* folder = std::getenv("PELLIX_SCHEMA_DIR"); folder != nullptr && *folder != '\0') return folder;
#endif
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&PellixParser::DefaultSchemaFolder), &info) != 0 && info.dli_fname != nullptr)
    return (std::filesystem::path(info.dli_fname).parent_path() / "schemas").string();
  return "schemas";
}
