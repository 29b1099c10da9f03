// The protocol's documents through Xerces: rendered with the DOM serializer (UTF-8; CR survives as
// a character reference) and read by a validating parser that has the compiled schema cached,
// loads nothing from outside and expands no entity beyond a small limit.
#include "Exchange.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <unordered_set>

#include "Win/CodePage.h"
#include "XmlExchangeApi/XmlExchangeApi.h"

namespace xmlexchange {

// Turns Document values into namespaced UTF-8 XML and back, and supplies the text, code, time and
// file helpers used around that. Parse first streams the bytes through WithinBounds, with Bounds
// as the handler, and only then builds a DOM tree with a parser that validates against one grammar
// pool shared by the process. Validity faults are recorded in Faults instead of ending the parse,
// so the version is judged before the schema's verdict. Render goes the other way and does not
// validate; a caller that wants its output checked passes it to Parse. Both start Xerces first,
// which the internal helpers rely on.
extern const char kSchemaText[];

namespace {

namespace x = xercesc;

std::u16string Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  x::TranscodeFromStr t(reinterpret_cast<const XMLByte*>(utf8.data()), utf8.size(), "UTF-8");
  return std::u16string(t.str(), t.length());
}

// Null reads as empty, so callers can pass a DOM getter's result, such as the namespace URI of an
// element that has none, without testing it first.
std::string Narrow(const XMLCh* text) {
  if (text == nullptr || *text == 0) return {};
  x::TranscodeToStr t(text, "UTF-8");
  return std::string(reinterpret_cast<const char*>(t.str()), t.length());
}

// The pointer is good only as long as the string. X(Wide(...)) inside a call works because the
// temporary lives until the end of the full expression; storing the result would leave it
// dangling.
const XMLCh* X(const std::u16string& s) { return s.c_str(); }

// Well-formedness faults end the parse; validity faults are counted and the tree is kept, so that
// the protocol version can still be read.
class Faults : public x::ErrorHandler {
public:
  void warning(const x::SAXParseException&) override {}
  void error(const x::SAXParseException&) override { invalid = true; }
  void fatalError(const x::SAXParseException&) override { malformed = true; }
  void resetErrors() override { invalid = malformed = false; }
  bool invalid = false;
  bool malformed = false;
};

// Nothing is resolved from outside: a reference to another schema or entity reads as empty.
class NoOutside : public x::XMLEntityResolver {
public:
  x::InputSource* resolveEntity(x::XMLResourceIdentifier*) override {
    static const XMLByte nothing[] = {0};
    // The parser takes ownership of the returned source and deletes it, hence a new one each time.
    // The final false keeps the source from adopting the buffer, which is static and must not be
    // freed.
    return new x::MemBufInputSource(nothing, 0, "none", false);
  }
};

// The scan before the parse: no tree, no grammar; it stops at the first element nested too deep,
// carrying too many attributes or bringing the names or the nodes of a document of `size` bytes
// over their bound, and at the first fault.
class Bounds : public x::DefaultHandler {
public:
  // Multiplies before dividing, in 64 bits, so part of a MiB counts in proportion: 1.5 MiB allows
  // 150000 nodes, while anything up to 1 MiB allows 100000.
  explicit Bounds(size_t size) : nodeLimit(uint64_t{kMaxNodesPerMiB} * std::max<uint64_t>(size, kMiB) / kMiB) {}
  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                    const x::Attributes& attributes) override {
    ++depth;
    const XMLSize_t count = attributes.getLength();
    // The element and its attributes are counted together, before any name is looked at. The call
    // also ends a preceding text run, so text after this tag counts as a new node.
    Nodes(1 + count);
    if (depth > kMaxDepth || count > kMaxAttributes) over = true;
    Name(qname);
    // Leaves the loop as soon as a bound is passed, so one element with a huge attribute list does
    // not have all its names stored.
    for (XMLSize_t i = 0; i < count && !over; ++i) {
      const XMLCh* name = attributes.getQName(i);
      Name(name);
      // A namespace declaration's value is a name of its own as well.
      static const XMLCh kXmlns[] = u"xmlns";
      // The prefix match guarantees five characters, so name[5] is at worst the terminator.
      // Testing it accepts "xmlns" and "xmlns:a" but not "xmlnsfoo", which is an ordinary name.
      if (x::XMLString::startsWith(name, kXmlns) && (name[5] == 0 || name[5] == u':')) Name(attributes.getValue(i));
    }
  }
  void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
    if (depth > 0) --depth;
    // Text after a closing tag is a separate node: in <a>x</a>y the x and the y count as two.
    inText = false;
  }
  // A run of characters is one text node, however the scanner hands it over.
  void characters(const XMLCh* const, const XMLSize_t) override {
    if (!inText) Nodes(1);
    inText = true;
  }
  void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override { characters(chars, length); }
  void processingInstruction(const XMLCh* const, const XMLCh* const) override { Nodes(1); }
  void startCDATA() override {
    Nodes(1);
    // Must follow Nodes, which clears the flag. With it set, the characters inside the section add
    // nothing to the one node already counted for it.
    inText = true;
  }
  void endCDATA() override { inText = false; }
  // As the parse: a reference to another entity reads as empty.
  x::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override {
    static const XMLByte nothing[] = {0};
    return new x::MemBufInputSource(nothing, 0, "none", false);
  }
  void warning(const x::SAXParseException&) override {}
  // Validation is off in this scan, and whatever is reported here as a non-fatal error is left for
  // the real parse to judge.
  void error(const x::SAXParseException&) override {}
  void fatalError(const x::SAXParseException&) override { malformed = true; }

  // Polled between scan steps by WithinBounds, and read once more at the end as its verdict.
  bool Stop() const { return over || malformed; }
  bool over = false;
  bool malformed = false;

private:
  void Name(const XMLCh* name) {
    // The set stops growing at kMaxNames + 1 entries, 1001, which is just enough to prove the
    // bound was passed. Repeated names cost no entry.
    if (names.size() <= kMaxNames) names.emplace(name);
    if (names.size() > kMaxNames) over = true;
  }
  void Nodes(uint64_t count) {
    // Any newly counted node ends the current text run. characters() and startCDATA() therefore
    // set inText only after calling this.
    inText = false;
    nodes += count;
    if (nodes > nodeLimit) over = true;
  }
  static constexpr uint64_t kMiB = uint64_t{1} << 20;
  const uint64_t nodeLimit;
  uint64_t nodes = 0;
  bool inText = false;
  unsigned depth = 0;
  std::unordered_set<std::u16string> names;
};

// The text below an element in document order, its text and CDATA nodes joined; a walk, not a
// recursion, whatever the depth.
std::string TextBelow(const x::DOMNode* element) {
  std::u16string text;
  const x::DOMNode* node = element->getFirstChild();
  while (node != nullptr) {
    const short type = node->getNodeType();
    if (type == x::DOMNode::TEXT_NODE || type == x::DOMNode::CDATA_SECTION_NODE) text += node->getNodeValue();
    // Goes down first. A node without children falls through to the climb below, which goes up
    // until an ancestor has a next sibling and stops at the starting element, so siblings of that
    // element are never read.
    if (const x::DOMNode* child = node->getFirstChild()) {
      node = child;
      continue;
    }
    while (node != nullptr && node != element && node->getNextSibling() == nullptr) node = node->getParentNode();
    if (node == nullptr || node == element) break;
    node = node->getNextSibling();
  }
  return Narrow(text.c_str());
}

}  // namespace

// An absent attribute and an empty one both give an empty string. Parse relies on this to treat a
// missing version as no version rather than as a wrong one.
std::string Document::Attribute(const std::string& name) const {
  auto it = attributes.find(name);
  return it == attributes.end() ? std::string() : it->second;
}

std::string Document::Child(const std::string& name) const {
  for (const Element& e : children)
    if (e.name == name) return e.text;
  return {};
}

void StartXerces() {
  static std::once_flag once;
  // If initialisation throws, the flag stays unset and the next caller tries again.
  std::call_once(once, [] { x::XMLPlatformUtils::Initialize(); });
}

std::string Render(const Document& doc) {
  StartXerces();
  const std::u16string ns = Wide(kNamespace), ls = u"LS", numberName = u"number";
  x::DOMImplementation* impl = x::DOMImplementationRegistry::getDOMImplementation(X(ls));
  // DOM objects are freed through release(), not delete, so each owner here carries its own
  // deleter.
  std::unique_ptr<x::DOMDocument, void (*)(x::DOMDocument*)> dom(
      impl->createDocument(X(ns), X(Wide(doc.root)), nullptr), [](x::DOMDocument* d) { d->release(); });
  x::DOMElement* root = dom->getDocumentElement();
  // Root attributes are set without a namespace, which is what Parse expects: it skips attributes
  // that have one.
  for (const auto& [name, value] : doc.attributes) root->setAttribute(X(Wide(name)), X(Wide(value)));
  for (const Element& e : doc.children) {
    // Children are created in the protocol's namespace like the root; an element made without it
    // would not match a schema written for that namespace.
    x::DOMElement* child = dom->createElementNS(X(ns), X(Wide(e.name)));
    if (!e.number.empty()) child->setAttribute(X(numberName), X(Wide(e.number)));
    if (!e.text.empty()) child->appendChild(dom->createTextNode(X(Wide(e.text))));
    root->appendChild(child);
  }
  std::unique_ptr<x::DOMLSSerializer, void (*)(x::DOMLSSerializer*)> writer(
      impl->createLSSerializer(), [](x::DOMLSSerializer* w) { w->release(); });
  std::unique_ptr<x::DOMLSOutput, void (*)(x::DOMLSOutput*)> out(impl->createLSOutput(),
                                                                 [](x::DOMLSOutput* o) { o->release(); });
  x::MemBufFormatTarget target;
  const std::u16string utf8 = u"UTF-8";
  out->setByteStream(&target);
  out->setEncoding(X(utf8));
  if (!writer->write(dom.get(), out.get())) throw std::runtime_error("document not rendered");
  // The length comes from the target, not from a terminator search.
  return std::string(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
}

namespace {

// What every parser of the protocol's documents is set to: nothing from outside, few entities,
// validation against the cached grammar only.
void Harden(x::XercesDOMParser& parser, Faults& faults, NoOutside& noOutside, x::SecurityManager& security) {
  security.setEntityExpansionLimit(16);
  parser.setErrorHandler(&faults);
  parser.setXMLEntityResolver(&noOutside);
  parser.setSecurityManager(&security);
  parser.setDisableDefaultEntityResolution(true);
  parser.setLoadExternalDTD(false);
  parser.setLoadSchema(false);
  parser.setCreateEntityReferenceNodes(false);
  // Comments leave no nodes in the tree, so they never show up among an element's children or in
  // its text.
  parser.setCreateCommentNodes(false);
  parser.setDoNamespaces(true);
  parser.setDoSchema(true);
  parser.setValidationScheme(x::XercesDOMParser::Val_Always);
  // Keeps validity faults going to Faults::error instead of fatalError. Were they fatal, a
  // document of another version could be reported as malformed before its version was read.
  parser.setValidationConstraintFatal(false);
}

// The compiled schema's grammar, loaded once for the process and then only read: a locked pool
// may serve the parsers of several threads at once.
x::XMLGrammarPool& SchemaPool() {
  // Initialising a function-local static is thread-safe, and if the loader throws, the next call
  // starts over. The pool is released into a plain pointer and never destroyed, so no parser can
  // outlive it at process exit.
  static x::XMLGrammarPool* const pool = [] {
    auto made = std::make_unique<x::XMLGrammarPoolImpl>(x::XMLPlatformUtils::fgMemoryManager);
    {
      x::XercesDOMParser loader(nullptr, x::XMLPlatformUtils::fgMemoryManager, made.get());
      Faults faults;
      NoOutside noOutside;
      x::SecurityManager security;
      Harden(loader, faults, noOutside, security);
      const size_t schemaLength = std::char_traits<char>::length(kSchemaText);
      x::MemBufInputSource schema(reinterpret_cast<const XMLByte*>(kSchemaText), schemaLength,
                                  "measurement-message.xsd", false);
      // The last argument stores the grammar in the pool handed to the loader; without it the
      // schema would be compiled and then lost to later parsers.
      if (loader.loadGrammar(schema, x::Grammar::SchemaGrammarType, true) == nullptr)
        throw std::runtime_error("schema not loaded");
    }
    // Locking comes after loading, because a locked pool accepts no new grammar.
    made->lockPool();
    return made.release();
  }();
  return *pool;
}

// True when the bytes are well-formed within the bounds; read as the parse reads them, nothing
// from outside, few entities.
bool WithinBounds(std::string_view bytes) {
  std::unique_ptr<x::SAX2XMLReader> scanner(x::XMLReaderFactory::createXMLReader());
  x::SecurityManager security;
  // The same limit as in Harden, so that the scan and the parse agree on which documents expand
  // too many entities.
  security.setEntityExpansionLimit(16);
  scanner->setFeature(x::XMLUni::fgSAX2CoreValidation, false);
  scanner->setFeature(x::XMLUni::fgSAX2CoreNameSpaces, true);
  // Namespace declarations are counted among an element's attributes.
  scanner->setFeature(x::XMLUni::fgSAX2CoreNameSpacePrefixes, true);
  scanner->setFeature(x::XMLUni::fgXercesLoadExternalDTD, false);
  scanner->setFeature(x::XMLUni::fgXercesLoadSchema, false);
  scanner->setFeature(x::XMLUni::fgXercesDisableDefaultEntityResolution, true);
  scanner->setProperty(x::XMLUni::fgXercesSecurityManager, &security);
  Bounds bounds(bytes.size());
  scanner->setEntityResolver(&bounds);
  scanner->setContentHandler(&bounds);
  scanner->setLexicalHandler(&bounds);
  scanner->setErrorHandler(&bounds);
  x::MemBufInputSource input(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), "document", false);
  try {
    x::XMLPScanToken token;
    if (scanner->parseFirst(input, token)) {
      while (!bounds.Stop() && scanner->parseNext(token)) {
      }
    } else {
      bounds.malformed = true;
    }
    scanner->parseReset(token);
  } catch (const x::OutOfMemoryException&) {
    throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    bounds.malformed = true;
  }
  return !bounds.Stop();
}

}  // namespace

uint32_t Parse(std::string_view bytes, Document& doc) {
  StartXerces();
  // Clears results of an earlier call, so an early return leaves an empty document rather than a
  // stale one.
  doc = Document{};
  // The size test comes first, so an oversized input is refused without being scanned.
  if (bytes.size() > kMaxDocumentBytes || !WithinBounds(bytes)) return XMLEXCHANGE_INVALID_XML;
  x::XercesDOMParser parser(nullptr, x::XMLPlatformUtils::fgMemoryManager, &SchemaPool());
  Faults faults;
  NoOutside noOutside;
  x::SecurityManager security;
  Harden(parser, faults, noOutside, security);
  // Makes the parser validate against the grammar in the pool; Harden has switched off loading a
  // schema the document names itself.
  parser.useCachedGrammarInParse(true);
  x::MemBufInputSource input(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), "document", false);
  try {
    parser.parse(input);
  } catch (const x::XMLException&) {
    return XMLEXCHANGE_INVALID_XML;
  } catch (const x::DOMException&) {
    return XMLEXCHANGE_INVALID_XML;
  } catch (const x::OutOfMemoryException&) {
    throw std::bad_alloc();
  }
  x::DOMDocument* dom = parser.getDocument();
  if (faults.malformed || dom == nullptr || dom->getDocumentElement() == nullptr) return XMLEXCHANGE_INVALID_XML;
  const x::DOMElement* root = dom->getDocumentElement();
  doc.root = Narrow(root->getLocalName());
  const x::DOMNamedNodeMap* attrs = root->getAttributes();
  for (XMLSize_t i = 0; i < attrs->getLength(); ++i) {
    const x::DOMNode* a = attrs->item(i);
    // Skips namespace declarations and prefixed attributes such as xsi:schemaLocation, leaving the
    // protocol's own attributes.
    if (a->getNamespaceURI() != nullptr) continue;
    // Nodes made without namespace support have no local name, so the full name stands in.
    doc.attributes[Narrow(a->getLocalName() ? a->getLocalName() : a->getNodeName())] = Narrow(a->getNodeValue());
  }
  const std::u16string numberName = u"number";
  for (const x::DOMNode* n = root->getFirstChild(); n != nullptr; n = n->getNextSibling()) {
    if (n->getNodeType() != x::DOMNode::ELEMENT_NODE) continue;
    const auto* e = static_cast<const x::DOMElement*>(n);
    // A child without a number attribute gets an empty number, since getAttribute returns an empty
    // string for an absent one.
    doc.children.push_back(Element{Narrow(e->getLocalName()), Narrow(e->getAttribute(X(numberName))), TextBelow(e)});
  }
  // Asked before the schema result on purpose: a document with version "2" that also breaks the
  // schema is reported as another version, not as a bad format. A missing version passes on to the
  // schema check.
  if (doc.Attribute("version") != kProtocolVersion && !doc.Attribute("version").empty()) return XMLEXCHANGE_BAD_VERSION;
  if (faults.invalid || Narrow(root->getNamespaceURI()) != kNamespace) return XMLEXCHANGE_INVALID_XML_FORMAT;
  return 0;
}

// Every byte is checked before anything is converted, so on false the output string is left
// untouched. The unsigned loop variable keeps bytes from 0x80 up from turning negative and failing
// the control test.
bool SystemToUtf8(std::string_view text, std::string& utf8) {
  for (unsigned char c : text) {
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) return false;
    if (!win1250::ToUnicode(c)) return false;
  }
  utf8 = win1250::ToUtf8(text, win1250::OnUnmapped::Refuse);
  return true;
}

std::string CodeText(uint32_t code) {
  // The text is always ten characters plus the terminator, which fits.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X", code);
  return buffer;
}

bool ParseCode(std::string_view text, uint32_t& code) {
  // Exactly "0x" and eight digits, so the value cannot overflow 32 bits. Digits of either case are
  // accepted, but "0X" is not.
  if (text.size() != 10 || text.substr(0, 2) != "0x") return false;
  const char* first = text.data() + 2;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, code, 16);
  // The whole text must be consumed: "0x12G45678" stops at G and is refused, though code then
  // already holds 0x12. Callers should use code only on true.
  return ec == std::errc() && end == last;
}

namespace {
std::string FormatUtc(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // The reentrant form, since plain gmtime shares one static buffer between threads.
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, format, &tm);
  return buffer;
}
}  // namespace

std::string UtcTime() { return FormatUtc("%Y-%m-%dT%H:%M:%SZ"); }
std::string UtcStamp() { return FormatUtc("%Y%m%dT%H%M%SZ"); }

// The result has two digits per byte, so RandomHex(16) gives 32 characters. It throws when the
// system cannot supply random data, never returning a weaker value.
std::string RandomHex(size_t bytes) {
  std::string raw(bytes, '\0');
  size_t got = 0;
  while (got < bytes) {
    // May deliver fewer bytes than asked or be interrupted by a signal, so the loop continues from
    // what has arrived.
    const ssize_t n = ::getrandom(raw.data() + got, bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("no random bytes");
    }
    got += static_cast<size_t>(n);
  }
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  // Unsigned, so that the shift gives 0 to 15 as an index: 0xA7 becomes "a7".
  for (unsigned char c : raw) {
    hex.push_back(digits[c >> 4]);
    hex.push_back(digits[c & 15]);
  }
  return hex;
}

bool MakePrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0) return true;
  struct stat st {};
  // An existing directory counts as success. lstat looks at the entry itself, so a symbolic link
  // to a directory is refused. Only the last component is created; the parents must exist.
  return errno == EEXIST && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {
// write may take only part of the data, so the view is shortened by what was accepted until
// nothing is left.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}
}  // namespace

bool WritePrivateReplacing(const std::string& path, std::string_view bytes) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // For "/a/b.xml" this is "/a/.b.xml.XXXXXX". Staying in the same folder keeps the rename within
  // one file system, where it replaces the target in a single step. mkostemp then writes the real
  // name over the X's in place.
  std::string temp = folder + "." + name + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // 0600, created new, never through a link
  if (fd < 0) return false;
  // Data is flushed to disk before the rename, so the target name is not given to content that may
  // not have been stored yet.
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // close is tested first so that it runs in every case, even after a failed write. On any failure
  // the target keeps its old content and the temporary file is removed.
  if (::close(fd) != 0 || !written || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool AppendPrivateLine(const std::string& path, const std::string& line) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // Text and newline go out together in append mode, so a line normally reaches the end of the
  // file in one write even with other writers.
  const bool ok = WriteAll(fd, line + "\n");
  ::close(fd);
  return ok;
}

bool ReadPrivateFile(const std::string& path, std::string& bytes, size_t limit) {
  // O_NONBLOCK keeps the open from hanging on a FIFO with no writer; the regular-file test below
  // then refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > limit) {
    ::close(fd);
    return false;
  }
  bytes.clear();
  char chunk[65536];
  ssize_t n = 0;
  // The limit is tested again while reading, because the file may grow after fstat. At most one
  // chunk beyond it is held in memory.
  while ((n = ::read(fd, chunk, sizeof chunk)) > 0 && bytes.size() <= limit)
    bytes.append(chunk, static_cast<size_t>(n));
  ::close(fd);
  // Success needs a clean end of file within the limit. After a failed read, bytes may hold part
  // of the content and must not be used.
  return n == 0 && bytes.size() <= limit;
}

}  // namespace xmlexchange
