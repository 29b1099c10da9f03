// The one parser of both fronts, set up once per initialisation: outside documents are parsed
// from memory against our own schemas only. Nothing a document names is loaded, nothing touches
// the network, a document type declaration is refused and large inputs are refused unread.
#pragma once

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMError.hpp>
#include <xercesc/dom/DOMErrorHandler.hpp>

#include <atomic>
#include <cstddef>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Writes a document as ISO 8859-2 text (pretty printed, a character the code page lacks as a
// reference) into `out`: 0, 13 without the LS implementation; DOM and memory exceptions pass.
int PellixSerialize(const xercesc::DOMDocument& document, std::string& out);

// Texts cross into and out of the parser through our own code page table, never the local one.
std::string PellixNarrow(const XMLCh* text);
std::u16string PellixWide(const std::string& text);

// Collects the messages of one parse in one text, each line "<severity word><message>  sor: %i
// oszlop: %i\r\n". Our own refusals go in as fatal errors in the same form. After kMaxMessages
// messages the parse is stopped and a last line says so: a document refused at every element
// would otherwise bring an answer many times its own size.
class PellixParseErrorHandler : public xercesc::DOMErrorHandler {
public:
  static constexpr int kMaxMessages = 100;
  bool handleError(const xercesc::DOMError& error) override { return Collect(error); }
  // False once the messages reached their limit: the parser then stops.
  bool Collect(const xercesc::DOMError& error);
  void Refuse(const std::string& text, unsigned long line = 0, unsigned long column = 0);

  bool HasErrors() const { return count != 0; }
  const std::string& GetText() const { return text; }
  int Count() const { return count; }

private:
  void Add(short severity, const std::string& message, unsigned long line, unsigned long column);

  int count = 0;
  std::string text;
};

struct PellixDocumentRelease {
  void operator()(xercesc::DOMDocument* document) const;
};
using PellixDocument = std::unique_ptr<xercesc::DOMDocument, PellixDocumentRelease>;

// One document parsed before the session lock is taken: the document (null when none was built),
// its messages, and the exception the parse raised, for the front to answer under the lock.
struct PellixParsed {
  PellixParsed() = default;
  PellixParsed(const PellixParsed&) = delete;
  PellixParsed& operator=(const PellixParsed&) = delete;
  PellixDocument document;
  PellixParseErrorHandler handler;
  std::exception_ptr failure;
};

// The pre-scan refuses deeper nesting, more attributes on one element (namespace declarations
// among them) and more distinct names of elements, attributes and namespaces in one document than
// these, so that the parse of what it lets through grows with the document's size only. Our
// documents nest seven levels deep, carry a few dozen attributes on one element and use fewer
// than two hundred names.
// It also refuses more nodes (elements, attributes, texts, comments, processing instructions)
// than `nodesPerMiB` for each MiB of the document (a document under 1 MiB counted as 1 MiB): a
// node of the tree costs a few hundred bytes, so that the tree of what it lets through costs at
// most some 25 times the document's size. Our densest documents, certificate lists, hold some
// 65 000 nodes a MiB; 8 MiB of empty elements would hold 2 million.
struct PellixLimits {
  unsigned depth = 64;
  unsigned attributes = 128;
  unsigned names = 1000;
  unsigned nodesPerMiB = 100000;
};

class PellixParser {
public:
  // Inputs of this many bytes or more are refused unread.
  static constexpr size_t kMaxInput = size_t(10) << 20;
  static constexpr unsigned kEntityExpansionLimit = 1000;
  using Limits = PellixLimits;
  // The installation's settings PELLIX_MAX_DEPTH / PellixMaxDepth, PELLIX_MAX_ATTRIBUTES /
  // PellixMaxAttributes, PELLIX_MAX_NAMES / PellixMaxNames and PELLIX_MAX_NODES_PER_MIB /
  // PellixMaxNodesPerMiB; a value missing or not a positive number keeps the default.
  static Limits LimitSettings();

  // Which grammar a document is validated by.
  enum class Validation {
    // The schema declaring the root, the root's letter case aside (the import side).
    RootAnyCase,
    // The schema declaring the root exactly, only when the root names a schema (the query side).
    RootNamingSchema,
  };
  // Every "<name>.xsd" of the schema folder.
  static constexpr const char* kSchemaExtension = ".xsd";

  PellixParser();
  ~PellixParser();
  PellixParser(const PellixParser&) = delete;
  PellixParser& operator=(const PellixParser&) = delete;

  // The XML platform of the process (counted: every start needs its stop).
  static void StartPlatform();
  static void StopPlatform();

  // Loads every schema of the folder into a locked pool of its own (one no-namespace grammar per
  // pool). Raises std::runtime_error naming the schema that failed.
  void Configure(const std::string& schemaFolder, Limits limits = Limits());
  // Drops the parsers and pools; before the platform stops.
  void Reset();
  bool Configured() const { return impl != nullptr; }

  // Parses `length` bytes of `text` (its zero byte follows them and goes to the parser as well,
  // unless `withZero` is false). Safe on several threads at once: each call parses with a parser
  // of its own over the locked pools.
  // A root one of our schemas declares (as `validation` says) is validated against it; any other root
  // is only checked for well-formedness. A root written in another letter case is validated as the
  // schema's own root. Messages go to the handler; null when the document could not be built.
  // Parser and DOM exceptions pass through.
  PellixDocument Parse(const char* documentName, const char* text, size_t length, PellixParseErrorHandler& handler,
                       bool withZero = true, Validation validation = Validation::RootAnyCase);
  // Parse into `parsed`, with whatever it raised kept for later.
  void ParseKept(PellixParsed& parsed, const char* documentName, const char* text, size_t length, bool withZero,
                 Validation validation);

  Limits CurrentLimits() const { return limits; }

  // The root element names our schemas declare.
  std::vector<std::string> Roots() const;
  // Outside resources the parser asked for since Configure (all were refused).
  size_t RefusedRequests() const;

  // The schema folder beside the library; test builds may name another in PELLIX_SCHEMA_DIR.
  static std::string DefaultSchemaFolder();

private:
  struct Impl;
  std::unique_ptr<Impl> impl;
  Limits limits;
};
