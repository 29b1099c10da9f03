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
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax2/Attributes.hpp>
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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <stdexcept>
#include <unordered_set>

#include "Win/CodePage.h"
#include "Win/Registry.h"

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
    // The folder is set just while Configure loads a grammar. With it empty, even a well-formed
    // part name is refused.
    if (!parts.empty() && IsKindPart(name)) {
      const std::u16string path = PellixWide((parts / name).string());
      // The parser takes ownership of the returned input, and the wrapper owns the file source, so
      // neither is deleted here.
      return new Wrapper4InputSource(new LocalFileInputSource(path.c_str()));
    }
    // Null alone would let Xerces open the system id itself. Harden switches that default off, so
    // a null answer means that nothing is read.
    ++refused;
    return nullptr;
  }
  // "tanusitvany/<letters and digits>.xsd", nothing else.
  static bool IsKindPart(const std::string& name) {
    const std::string head = "tanusitvany/", tail = ".xsd";
    // The length test demands at least one character between head and tail: "tanusitvany/.xsd" has
    // 16 bytes, exactly 12 + 4, and is refused.
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
      return false;
    // Dots and slashes fail this test, so a name such as "tanusitvany/../x.xsd" cannot lead out of
    // the folder. The cast is needed because isalnum is undefined for negative char values.
    for (size_t i = head.size(); i < name.size() - tail.size(); ++i)
      if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
  }
  // Atomic, because one resolver serves the parsers of all threads at once.
  std::atomic<size_t> refused{0};
  std::filesystem::path parts;
};

// The pre-scan: reads the whole document without a tree, finds its root, whether the root names
// a schema, and stops at a document type declaration or at the first element nested deeper,
// carrying more attributes or bringing more distinct names, or at the first node more, than the
// limits allow for a document of `length` bytes.
class RootScan : public DefaultHandler {
public:
  // The node limit grows with the document but does not fall below the allowance of one MiB. With
  // 1000 nodes per MiB, half a MiB still gets 1000 and 1.5 MiB gets 1500; multiplying before
  // dividing keeps the fraction. The 64-bit product is capped at UINT32_MAX.
  RootScan(PellixParser::Limits limits, size_t length)
      : limits(limits),
        nodeLimit(
            std::min<uint64_t>(uint64_t{limits.nodesPerMiB} * std::max<uint64_t>(length, kMiB) / kMiB, UINT32_MAX)) {}
  void setDocumentLocator(const Locator* const at) override { locator = at; }
  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                    const Attributes& attributes) override {
    // An element costs one node plus one for each attribute, so a tag with three attributes adds
    // 4.
    Nodes(1 + attributes.getLength());
    // A refusal made by Nodes stands; going on could replace its text with another one.
    if (done) return;
    if (depth == 0 && root.empty()) {
      root = PellixNarrow(qname);
      static const XMLCh kXsi[] = u"http://www.w3.org/2001/XMLSchema-instance";
      // The lookup goes by namespace, so the document may bind any prefix to it. It depends on the
      // namespace feature that MakeScanner turns on.
      namesSchema = attributes.getIndex(kXsi, u"noNamespaceSchemaLocation") >= 0 ||
                    attributes.getIndex(kXsi, u"schemaLocation") >= 0;
    }
    ++depth;
    char text[200];
    // The depth already includes this element: with a limit of 3, the fourth nested level is
    // refused. The first limit broken is the one reported, and Named comes last because it also
    // records the names.
    if (depth > limits.depth)
      std::snprintf(text, sizeof text,
                    "A dokumentum beágyazási mélysége meghaladja a megengedett %u szintet; nem dolgozható fel.",
                    limits.depth);
    else if (attributes.getLength() > limits.attributes)
      std::snprintf(text, sizeof text,
                    "Egy elem attribútumainak száma meghaladja a megengedett %u darabot; nem dolgozható fel.",
                    limits.attributes);
    else if (!Named(qname, attributes))
      std::snprintf(text, sizeof text,
                    "A dokumentum különböző elem-, attribútum- és névtérneveinek száma meghaladja a megengedett %u "
                    "darabot; nem dolgozható fel.",
                    limits.names);
    else
      return;
    Refuse(text);
  }
  void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
    if (depth > 0) --depth;
    // Text after an end tag is a new node: in "a<b/>c" the scan counts a, b and c, three nodes.
    inText = false;
  }
  // A run of characters is one text node of the tree, however the scanner hands it over.
  void characters(const XMLCh* const, const XMLSize_t) override {
    // Nodes clears the flag, so it has to be set after the call; the other way round each piece of
    // one run would count.
    if (!inText) Nodes(1);
    inText = true;
  }
  void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override { characters(chars, length); }
  void processingInstruction(const XMLCh* const, const XMLCh* const) override { Nodes(1); }
  void comment(const XMLCh* const, const XMLSize_t) override { Nodes(1); }
  void startCDATA() override {
    Nodes(1);
    // The section has been counted as one node, so the characters reported inside it must not
    // count again.
    inText = true;
  }
  void endCDATA() override { inText = false; }
  void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
    // This just records the finding. Parse turns it into the refusal before any tree is built.
    doctype = true;
    done = true;
  }
  InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override {
    ++refused;
    return nullptr;
  }
  void warning(const SAXParseException&) override {}
  void error(const SAXParseException&) override {}
  // The base class throws here. Ending the scan quietly leaves the report to the DOM parse, which
  // meets the same error with the caller's handler attached.
  void fatalError(const SAXParseException&) override { done = true; }

  // Notes the element's and its attributes' names, and the namespaces it declares; false once
  // there are more than the limit.
  bool Named(const XMLCh* qname, const Attributes& attributes) {
    Note(qname);
    static const XMLCh kXmlns[] = u"xmlns";
    for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
      const XMLCh* name = attributes.getQName(i);
      Note(name);
      // "xmlns" and "xmlns:p" declare a namespace, "xmlnsp" does not. The prefix test guarantees
      // five characters, so index 5 is at worst the terminating zero. The namespace's text goes
      // into the same set as the names.
      if (XMLString::startsWith(name, kXmlns) && (name[5] == 0 || name[5] == u':')) Note(attributes.getValue(i));
    }
    return names.size() <= limits.names;
  }
  void Note(const XMLCh* name) {
    // The set stops growing one past the limit: with a limit of 2, the third distinct name makes
    // Named answer false and later ones are not stored. This bounds the memory a document can
    // claim.
    if (names.size() <= limits.names) names.emplace(name);
  }
  // Counts nodes of the tree to be; refuses the document at the first one over its limit.
  void Nodes(uint64_t count) {
    // Whatever node comes next ends the current text run; characters and startCDATA set the flag
    // again themselves.
    inText = false;
    nodes += count;
    // Reaching the limit exactly is still allowed.
    if (done || nodes <= nodeLimit) return;
    char text[200];
    std::snprintf(text, sizeof text,
                  "A dokumentum csomópontjainak (elemek, attribútumok, szövegek, megjegyzések) száma meghaladja a "
                  "megengedett %llu darabot; nem dolgozható fel.",
                  static_cast<unsigned long long>(nodeLimit));
    Refuse(text);
  }
  void Refuse(const char* text) {
    refusal = text;
    // The locator describes the scanner's current place, so the position must be copied now, while
    // the scan is running. Without a locator both numbers stay 0.
    if (locator != nullptr) {
      line = static_cast<unsigned long>(locator->getLineNumber());
      column = static_cast<unsigned long>(locator->getColumnNumber());
    }
    done = true;
  }

  static constexpr uint64_t kMiB = uint64_t{1} << 20;
  const PellixParser::Limits limits;
  const uint64_t nodeLimit;
  uint64_t nodes = 0;
  bool inText = false;
  std::unordered_set<std::u16string> names;
  const Locator* locator = nullptr;
  unsigned depth = 0;
  bool done = false;
  bool doctype = false;
  bool namesSchema = false;
  std::string root;
  std::string refusal;
  unsigned long line = 0, column = 0;
  size_t refused = 0;
};

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where the root's name stands in its start tag and in its end tag (npos for an empty root), in a
// text of a byte code page that agrees with ASCII on markup. Only comments, processing
// instructions and blanks can stand before and after the root (a document type was refused).
// False when they are not found so: the text then goes to the parser as it is.
bool RootNameSpans(std::string_view text, std::string_view root, size_t& start, size_t& end) {
  // A UTF-8 byte order mark is stepped over. An XML declaration needs no case of its own, as it is
  // skipped like a processing instruction.
  size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  for (;;) {
    while (i < text.size() && Blank(text[i])) ++i;
    if (text.compare(i, 2, "<?") == 0) {
      i = text.find("?>", i + 2);
      if (i == std::string_view::npos) return false;
      i += 2;
    } else if (text.compare(i, 4, "<!--") == 0) {
      // The search starts behind the opening mark, so the dashes of "<!--" cannot serve as part of
      // the end mark.
      i = text.find("-->", i + 4);
      if (i == std::string_view::npos) return false;
      i += 3;
    } else {
      break;
    }
  }
  if (i >= text.size() || text[i] != '<' || text.compare(i + 1, root.size(), root) != 0) return false;
  const size_t after = i + 1 + root.size();
  // The name must end here, otherwise the root "ab" would also match the start of "<abc>".
  if (after >= text.size() || !(Blank(text[after]) || text[after] == '>' || text[after] == '/')) return false;
  start = i + 1;

  // The end tag is sought backwards from the end of the text. Zero bytes count as blanks there,
  // because the text may carry the closing zero that Parse adds to the length.
  size_t j = text.size();
  for (;;) {
    while (j > 0 && (Blank(text[j - 1]) || text[j - 1] == '\0')) --j;
    const std::string_view head = text.substr(0, j);
    if (head.size() >= 3 && head.compare(head.size() - 3, 3, "-->") == 0) {
      // A mark found at or before the root's start cannot belong to a comment after the root, so
      // the search gives up instead of running on into the prolog.
      j = head.rfind("<!--", head.size() - 3);
      if (j == std::string_view::npos || j <= start) return false;
    } else if (head.size() >= 2 && head.compare(head.size() - 2, 2, "?>") == 0) {
      j = head.rfind("<?", head.size() - 2);
      if (j == std::string_view::npos || j <= start) return false;
    } else {
      break;
    }
  }
  if (j == 0 || text[j - 1] != '>') return false;
  // Markup ending in "/>" with nothing after it is the root itself, so there is no end tag to
  // rename.
  if (j >= 2 && text[j - 2] == '/') {
    end = std::string_view::npos;
    return true;
  }
  // Blanks may stand between the name and the closing bracket, as in "</ab >".
  size_t k = j - 1;
  while (k > 0 && Blank(text[k - 1])) --k;
  // The first test keeps the unsigned subtractions below from wrapping. In "<ab>x</ab>" start is
  // 1, k is 9 and end becomes 9 - 2 = 7.
  if (k < root.size() + 2 || text.compare(k - root.size(), root.size(), root) != 0 ||
      text.compare(k - root.size() - 2, 2, "</") != 0 || k - root.size() <= start)
    return false;
  end = k - root.size();
  return true;
}

// The key of a root name whatever its letter case.
std::string RootKey(std::string text) {
  // Lowering byte by byte keeps the length, so two names with the same key are equally long. Parse
  // depends on this when it replaces the root's name in place.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Applied to the schema loaders and the document parsers alike; what differs between them is set
// by the callers afterwards.
void Harden(DOMConfiguration* config, RefusingResolver* resolver, SecurityManager* security) {
  config->setParameter(XMLUni::fgDOMDisallowDoctype, true);
  config->setParameter(XMLUni::fgXercesLoadExternalDTD, false);
  // Schema locations named in a document are not followed; the grammar comes from the pool handed
  // to the parser.
  config->setParameter(XMLUni::fgXercesLoadSchema, false);
  config->setParameter(XMLUni::fgXercesDisableDefaultEntityResolution, true);
  config->setParameter(XMLUni::fgDOMResourceResolver, resolver);
  config->setParameter(XMLUni::fgXercesSecurityManager, security);
  // The tree is to outlive its parser, which Parse releases on return. Without this setting the
  // document would go with it.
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
  // Xerces objects of this interface are given back through release, not delete.
  void operator()(DOMLSParser* parser) const { parser->release(); }
};
using ParserPtr = std::unique_ptr<DOMLSParser, ParserRelease>;

}  // namespace

std::string PellixNarrow(const XMLCh* text) {
  if (text == nullptr) return {};
  // Characters outside the code page become question marks, which suits names and messages. Values
  // to be stored go through PellixNarrowValue instead, which refuses them.
  return win1250::FromUtf16(std::u16string_view(text), win1250::OnUnmapped::QuestionMark);
}

std::u16string PellixWide(const std::string& text) { return win1250::ToUtf16(text); }

int PellixSerialize(const DOMDocument& document, std::string& out) {
  auto* ls = dynamic_cast<DOMImplementationLS*>(DOMImplementationRegistry::getDOMImplementation(u"LS"));
  // The one failure answered by a code; the output text is left untouched then.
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
  // The number is just the starting size, as the target grows with the output.
  MemBufFormatTarget target(1023);
  output->setEncoding(u"iso-8859-2");
  output->setByteStream(&target);
  writer->write(&document, output.get());
  const char* bytes = reinterpret_cast<const char*>(target.getRawBuffer());
  // The length bound keeps the search inside the buffer; a zero byte, if there is one, ends the
  // text.
  out.assign(bytes, strnlen(bytes, target.getLen()));
  return 0;
}

// One instance serves parses on several threads. After Configure the maps and locked pools are
// only read, and the counters are atomic, so Parse takes no lock.
struct PellixParser::Impl {
  struct Kind {
    std::unique_ptr<XMLGrammarPool> pool;
  };
  // The name keeps the schema's own spelling, which Parse needs to rename a root found by its
  // lower-case key. The kind is not owned here; the list of kinds owns it.
  struct Root {
    std::string name;
    Kind* kind;
  };
  RefusingResolver resolver;
  SecurityManager security;
  // The kinds by schema file; the roots they declare point at them, by their own name and in
  // lower case.
  std::vector<std::unique_ptr<Kind>> kinds;
  std::map<std::string, Kind*> byRoot;
  std::map<std::string, Root> byLowerRoot;
  std::atomic<size_t> scanRefused{0};

  // A parser of its own for one parse: over the kind's locked pool, or without a grammar.
  ParserPtr MakeParser(Kind* kind) {
    DOMImplementationLS* ls = LsImplementation();
    ParserPtr parser(ls->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr,
                                        XMLPlatformUtils::fgMemoryManager, kind ? kind->pool.get() : nullptr));
    DOMConfiguration* config = parser->getDomConfig();
    Harden(config, &resolver, &security);
    config->setParameter(XMLUni::fgDOMNamespaces, true);
    config->setParameter(XMLUni::fgXercesSchema, kind != nullptr);
    config->setParameter(XMLUni::fgDOMValidate, kind != nullptr);
    if (kind != nullptr) {
      config->setParameter(XMLUni::fgXercesSchemaFullChecking, true);
      // Tells the parser to validate with the grammar already in the pool, since loading one
      // during a parse is switched off.
      config->setParameter(XMLUni::fgXercesUseCachedGrammarInParse, true);
    }
    return parser;
  }
  std::unique_ptr<SAX2XMLReader> MakeScanner() {
    std::unique_ptr<SAX2XMLReader> scanner(XMLReaderFactory::createXMLReader());
    scanner->setFeature(XMLUni::fgSAX2CoreValidation, false);
    // RootScan finds the schema attributes by namespace, which works just with this feature on.
    scanner->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
    // Namespace declarations are counted among an element's attributes.
    scanner->setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, true);
    scanner->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    scanner->setFeature(XMLUni::fgXercesLoadSchema, false);
    scanner->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    scanner->setProperty(XMLUni::fgXercesSecurityManager, &security);
    return scanner;
  }
};

void PellixDocumentRelease::operator()(DOMDocument* document) const {
  if (document != nullptr) document->release();
}

bool PellixParseErrorHandler::Collect(const DOMError& error) {
  // The count passes the limit once the closing notice is added, so later errors are dropped and
  // the answer stays "stop". With a limit of 3 the text would hold three messages and the notice.
  if (count > kMaxMessages) return false;
  const DOMLocator* where = error.getLocation();
  const unsigned long line = where ? static_cast<unsigned long>(where->getLineNumber()) : 0;
  const unsigned long column = where ? static_cast<unsigned long>(where->getColumnNumber()) : 0;
  Add(error.getSeverity(), PellixNarrow(error.getMessage()), line, column);
  if (count < kMaxMessages) return true;
  char text[160];
  std::snprintf(text, sizeof text,
                "A feldolgozás %d üzenet után leállt; a dokumentum további hibáit ez a válasz nem tartalmazza.",
                kMaxMessages);
  Refuse(text, line, column);
  return false;
}

void PellixParseErrorHandler::Refuse(const std::string& message, unsigned long line, unsigned long column) {
  Add(DOMError::DOM_SEVERITY_FATAL_ERROR, message, line, column);
}

void PellixParseErrorHandler::Add(short severity, const std::string& message, unsigned long line,
                                  unsigned long column) {
  const char* word = "Nem ismert hibatípus: ";
  if (severity == DOMError::DOM_SEVERITY_WARNING)
    word = "Figyelmeztetés: ";
  else if (severity == DOMError::DOM_SEVERITY_ERROR)
    word = "Hiba: ";
  else if (severity == DOMError::DOM_SEVERITY_FATAL_ERROR)
    word = "Végzetes hiba: ";
  char place[64];
  std::snprintf(place, sizeof place, " sor: %i oszlop: %i\r\n", static_cast<int>(line), static_cast<int>(column));
  std::string line_ = std::string(word) + message + " ";
  // The message is cut, not the position: " sor: 12 oszlop: 5\r\n" takes 20 bytes and leaves 2027
  // of the 2047 for the rest. Taking the minimum keeps resize from padding a short line.
  line_.resize(std::min(line_.size(), kLineBytes - std::string_view(place).size()));
  text += line_ + place;
  ++count;
}

PellixParser::PellixParser() = default;

PellixParser::~PellixParser() { Reset(); }

void PellixParser::StartPlatform() { XMLPlatformUtils::Initialize(); }

void PellixParser::StopPlatform() { XMLPlatformUtils::Terminate(); }

// Must come before StopPlatform, because the pools and the security manager belong to Xerces and
// need its platform to be released.
void PellixParser::Reset() { impl.reset(); }

// The old setup goes first and the new one is put in place at the very end. If anything raises in
// between, the parser stays unconfigured and Parse throws. No parse may be running meanwhile.
void PellixParser::Configure(const std::string& schemaFolder, Limits chosen) {
  Reset();
  auto made = std::make_unique<Impl>();
  made->security.setEntityExpansionLimit(kEntityExpansionLimit);
  DOMImplementationLS* ls = LsImplementation();

  std::vector<std::filesystem::path> schemas;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(schemaFolder, ec))
    if (entry.is_regular_file() && entry.path().extension() == kSchemaExtension) schemas.push_back(entry.path());
  if (ec) throw std::runtime_error("schema folder " + schemaFolder + ": " + ec.message());
  // Directory order is unspecified. Sorting makes it repeatable which schema wins when two declare
  // the same root.
  std::sort(schemas.begin(), schemas.end());

  for (const auto& path : schemas) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) throw std::runtime_error("schema " + path.string() + " cannot be read");

    auto kind = std::make_unique<Impl::Kind>();
    // Each schema file gets its own pool, since a pool holds one grammar per target namespace and
    // a second file with the same one would clash.
    kind->pool = std::make_unique<XMLGrammarPoolImpl>(XMLPlatformUtils::fgMemoryManager);
    ParserPtr loader(ls->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr,
                                        XMLPlatformUtils::fgMemoryManager, kind->pool.get()));
    DOMConfiguration* config = loader->getDomConfig();
    Harden(config, &made->resolver, &made->security);
    config->setParameter(XMLUni::fgDOMNamespaces, true);
    config->setParameter(XMLUni::fgXercesSchema, true);
    config->setParameter(XMLUni::fgXercesSchemaFullChecking, true);
    config->setParameter(XMLUni::fgDOMValidate, true);

    PellixParseErrorHandler errors;
    config->setParameter(XMLUni::fgDOMErrorHandler, &errors);
    const std::u16string id = PellixWide(path.filename().string());
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), id.c_str(), false);
    Wrapper4InputSource input(&source, false);
    // Opens the parts folder to the resolver for this one load. If the load throws, the resolver
    // is discarded together with the unfinished setup.
    made->resolver.parts = schemaFolder;
    // The last argument puts the grammar into the pool, which is how the document parsers get to
    // it later.
    Grammar* grammar = loader->loadGrammar(&input, Grammar::SchemaGrammarType, true);
    made->resolver.parts.clear();
    // The handler is destroyed before the loader, being declared after it, so the loader must not
    // keep its address.
    config->setParameter(XMLUni::fgDOMErrorHandler, static_cast<void*>(nullptr));
    if (grammar == nullptr || errors.HasErrors())
      throw std::runtime_error("schema " + path.string() + ": " + errors.GetText());
    // Locked, the pool is read only and serves the parsers of every thread.
    kind->pool->lockPool();

    auto* schema = static_cast<SchemaGrammar*>(grammar);
    RefHash3KeysIdPoolEnumerator<SchemaElementDecl> elements = schema->getElemEnumerator();
    while (elements.hasMoreElements()) {
      const SchemaElementDecl& element = elements.nextElement();
      // Elements declared inside a type cannot be a document's root, so just the top-level ones
      // are registered.
      if (element.getEnclosingScope() == Grammar::TOP_LEVEL_SCOPE) {
        const std::string name = PellixNarrow(element.getBaseName());
        // emplace keeps an existing entry, so the first schema in sorted order owns a root name.
        // Roots that differ in letter case alone share one lower-case entry, again the first.
        made->byRoot.emplace(name, kind.get());
        made->byLowerRoot.emplace(RootKey(name), Impl::Root{name, kind.get()});
      }
    }
    // Moving the pointer leaves the Kind where it is, so the addresses stored in both maps stay
    // valid, also when the vector grows.
    made->kinds.push_back(std::move(kind));
  }

  impl = std::move(made);
  limits = chosen;
}

std::vector<std::string> PellixParser::Roots() const {
  std::vector<std::string> roots;
  if (impl)
    for (const auto& [name, kind] : impl->byRoot) roots.push_back(name);
  return roots;
}

// Adds the requests refused during the scans to those refused by the resolver; 0 before
// configuration.
size_t PellixParser::RefusedRequests() const { return impl ? impl->resolver.refused + impl->scanRefused : 0; }

PellixParser::Limits PellixParser::LimitSettings() {
  Limits limits;
  auto read = [](const char* environment, const char* name, unsigned& value) {
    const std::optional<std::string> text = win::InstallationSetting(environment, name);
    // Nine digits at most, so the value fits 32 bits and the sum below cannot overflow.
    if (!text || text->empty() || text->size() > 9) return;
    unsigned parsed = 0;
    for (const char c : *text) {
      // The value is assigned after the loop, so "12a" leaves the default in place instead of
      // giving 12. "250" runs through 2, 25 and 250; a zero is ignored as well.
      if (c < '0' || c > '9') return;
      parsed = parsed * 10 + static_cast<unsigned>(c - '0');
    }
    if (parsed > 0) value = parsed;
  };
  read("PELLIX_MAX_DEPTH", "PellixMaxDepth", limits.depth);
  read("PELLIX_MAX_ATTRIBUTES", "PellixMaxAttributes", limits.attributes);
  read("PELLIX_MAX_NAMES", "PellixMaxNames", limits.names);
  read("PELLIX_MAX_NODES_PER_MIB", "PellixMaxNodesPerMiB", limits.nodesPerMiB);
  return limits;
}

void PellixParser::ParseKept(PellixParsed& parsed, const char* documentName, const char* text, size_t length,
                             bool withZero, Validation validation) {
  try {
    parsed.document = Parse(documentName, text, length, parsed.handler, withZero, validation);
  } catch (...) {
    parsed.document.reset();
    // The exception is kept, not raised, so the parse can run before the session lock and the
    // caller can deal with the failure later, under it.
    parsed.failure = std::current_exception();
  }
}

PellixDocument PellixParser::Parse(const char* documentName, const char* text, size_t length,
                                   PellixParseErrorHandler& handler, bool withZero, Validation validation) {
  if (!impl) throw std::logic_error("parser not configured");
  // A text of exactly the limit is refused too. Like the refusals below, this gives a null
  // document with the reason in the handler, not an exception.
  if (length >= kMaxInput) {
    handler.Refuse(kTooLarge);
    return nullptr;
  }
  const std::u16string id = PellixWide(documentName ? documentName : "");
  // The zero byte goes with the text: it ends the document for the parser.
  const size_t bytes = length + (withZero ? 1 : 0);

  // The limits follow the length without the added zero byte.
  RootScan scan(limits, length);
  {
    // The source does not copy or own the bytes, so the caller's text must stay alive until Parse
    // returns.
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(text), bytes, id.c_str(), false);
    std::unique_ptr<SAX2XMLReader> scanner = impl->MakeScanner();
    scanner->setContentHandler(&scan);
    // Comments, CDATA sections and the document type are reported through this handler alone;
    // without it they would be neither counted nor refused.
    scanner->setLexicalHandler(&scan);
    scanner->setErrorHandler(&scan);
    scanner->setEntityResolver(&scan);
    try {
      XMLPScanToken token;
      if (scanner->parseFirst(source, token)) {
        // Pulling the document piece by piece lets the scan stop soon after a limit is broken,
        // instead of reading on to the end.
        while (!scan.done && scanner->parseNext(token)) {
        }
      }
      scanner->parseReset(token);
    } catch (...) {
      // The DOM parse below reports what is wrong with the document.
    }
    impl->scanRefused += scan.refused;
  }
  if (scan.doctype) {
    handler.Refuse(kDoctypeRefused);
    return nullptr;
  }
  if (!scan.refusal.empty()) {
    handler.Refuse(scan.refusal, scan.line, scan.column);
    return nullptr;
  }

  // Left null, this means a check for well-formedness alone.
  Impl::Kind* kind = nullptr;
  std::string declared = scan.root;
  if (validation == Validation::RootNamingSchema) {
    // Two conditions hold in this mode: the exact root name is known, and the root names some
    // schema. Which location it names plays no part.
    if (auto found = impl->byRoot.find(scan.root); found != impl->byRoot.end() && scan.namesSchema)
      kind = found->second;
  } else if (auto exact = impl->byRoot.find(scan.root); exact != impl->byRoot.end()) {
    kind = exact->second;
  } else if (auto found = impl->byLowerRoot.find(RootKey(scan.root)); found != impl->byLowerRoot.end()) {
    kind = found->second.kind;
    declared = found->second.name;
  }
  // A root in another letter case is held to its schema under the schema's own name.
  std::string renamed;
  // Points into the renamed copy when there is one. That copy is declared outside the block
  // because it must last until the parse is over.
  const char* parsedText = text;
  if (kind != nullptr && declared != scan.root) {
    size_t start = 0, end = 0;
    if (RootNameSpans(std::string_view(text, bytes), scan.root, start, end)) {
      renamed.assign(text, bytes);
      // Both names are equally long, so replacing the first leaves the second offset, the byte
      // count and the reported columns right. A root "ADAT" declared as "Adat" changes four bytes
      // in each tag.
      renamed.replace(start, declared.size(), declared);
      if (end != std::string_view::npos) renamed.replace(end, declared.size(), declared);
      parsedText = renamed.data();
    }
  }

  // A parser made for this call alone, so parallel calls share just the locked pool, the resolver
  // and the security manager.
  ParserPtr parser = impl->MakeParser(kind);
  DOMConfiguration* config = parser->getDomConfig();
  config->setParameter(XMLUni::fgDOMErrorHandler, &handler);
  MemBufInputSource source(reinterpret_cast<const XMLByte*>(parsedText), bytes, id.c_str(), false);
  Wrapper4InputSource input(&source, false);
  return PellixDocument(parser->parse(&input));
}

std::string PellixParser::DefaultSchemaFolder() {
#ifdef PELLIX_TEST_SCHEMAS
  if (const char* folder = std::getenv("PELLIX_SCHEMA_DIR"); folder != nullptr && *folder != '\0') return folder;
#endif
  Dl_info info{};
  // Asking for the address of a function in this library gives the library's own path, not the
  // calling program's: loaded from /opt/a/libpellix.so, the folder is /opt/a/schemas.
  if (dladdr(reinterpret_cast<void*>(&PellixParser::DefaultSchemaFolder), &info) != 0 && info.dli_fname != nullptr)
    return (std::filesystem::path(info.dli_fname).parent_path() / "schemas").string();
  // Without a path the folder is relative to the process's current directory.
  return "schemas";
}
