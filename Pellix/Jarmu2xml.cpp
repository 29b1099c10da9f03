// The query front and its answer documents. The caller's words choose a key only through the fixed
// tables below and its value reaches the store only as a field value, never as a name.
#include "Jarmu2xml.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <new>
#include <stdexcept>
#include <vector>
#include <strings.h>

#include "D2MUtil.h"
#include "DbIds/FixedIds.h"
#include "PellixApi/PellixApi.h"
#include "PellixException.h"
#include "QelCliStl/DbDescError.h"
#include "QelUtils/QelExcept.h"

using namespace xercesc;

namespace {

// Used in both directions: Read looks for schema attributes in this namespace on the query's root,
// and Document::Begin declares it on the answer's root.
constexpr const char* kReaderXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kReaderNoData = "Nincs a feltételnek megfelelő adat";
// The root our query schema declares.
constexpr const char* kQueryRoot = "lekerdezes";

// The word is what the caller sends and is compared without regard to case. A null key means the
// word is known but has no single key field for that kind of lookup; the callers then handle or
// refuse it themselves.
struct QueryKey {
  const char* word;
  const char* vehicleKey;
  const char* certificateKey;
};
// The query types and the keys they select by; nothing else reaches a key name.
constexpr QueryKey kQueryKeys[] = {
    {"rendszam", "GJ_RENDSZAM", "TAN_RENDSZAM"},
    {"alvazszam", "GJ_ALVAZSZAM", "TAN_ALVAZSZAM"},
    {"ugyfelnev", nullptr, nullptr},
};

// Returns a pointer into the static table, so it stays valid after the call and must not be freed.
// Null stands for both a null word and an unknown one.
const QueryKey* FindQueryKey(const char* queryType) {
  if (queryType == nullptr) return nullptr;
  for (const QueryKey& key : kQueryKeys)
    if (strcasecmp(queryType, key.word) == 0) return &key;
  return nullptr;
}

// Either of the two codes leads to the same attribute: 138 and 2023 both give
// emelt_uresjarati_fordulatszam_min. Both slots must be filled, since a slot left out would be 0
// and would match a line whose code is 0; a limit with a single code repeats it, as 3021 does in
// the diesel table.
struct LimitCode {
  const char* attribute;
  int codes[2];
};
// The reference limits by name code; a code may name another attribute in the other block.
constexpr LimitCode kPetrolLimits[] = {
    {"motorhomerseklet", {64, 2014}},
    {"emelt_uresjarati_fordulatszam_min", {138, 2023}},
    {"emelt_uresjarati_fordulatszam_max", {1138, 2523}},
    {"alapelogyujtas_min", {33, 2018}},
    {"alapelogyujtas_max", {1033, 2518}},
    {"alapjarati_fordulatszam_min", {55, 2020}},
    {"alapjarati_fordulatszam_max", {1055, 2520}},
    {"zarasszog_min", {29, 2019}},
    {"zarasszog_max", {1029, 2519}},
    {"alapjarati_co_min", {57, 2022}},
    {"alapjarati_co_max", {1057, 2522}},
    {"alapjarati_ch_min", {60, 2044}},
    {"alapjarati_ch_max", {1060, 2544}},
    {"kondicionalasi_ido_min", {501, 2021}},
    {"kondicionalasi_fordulatszam", {1501, 2521}},
    {"emelt_uresjarati_co_min", {139, 2025}},
    {"emelt_uresjarati_co_max", {1139, 2525}},
    {"lambda_legviszony_min", {140, 2024}},
    {"lambda_legviszony_max", {1140, 2524}},
    {"szonda_fesz_ugras_min", {502, 2039}},
    {"jel_szonda_aram_min", {503, 2041}},
    {"jel_szonda_aram_max", {1503, 2541}},
    {"jel_szonda_feszultseg_min", {504, 2042}},
    {"jel_szonda_feszultseg_max", {1504, 2542}},
    {"szamitott_lambda_min", {505, 2040}},
    {"szamitott_lambda_max", {1505, 2540}},
    {"lambda_teszt_fordulatszam_min", {506, 2026}},
    {"lambda_teszt_fordulatszam_max", {1506, 2526}},
};
// This table must stay apart from the petrol one because codes overlap with other meanings: 501 is
// kondicionalasi_ido_min there and gyorsitasok_szama_min here, and 140 is lambda_legviszony_min
// there and meresi_modusz here.
constexpr LimitCode kDieselLimits[] = {
    {"motorhomerseklet", {112, 3014}},
    {"alapjarati_fordulatszam_min", {22, 3020}},
    {"alapjarati_fordulatszam_max", {1022, 3520}},
    {"leszabalyozasi_fordulatszam_min", {24, 3030}},
    {"leszabalyozasi_fordulatszam_max", {1024, 3530}},
    {"fenyelnyeles_min", {115, 3035}},
    {"fenyelnyeles_max", {1115, 3535}},
    {"fordulatontartasi_ido_min", {139, 3031}},
    {"meresi_modusz", {140, 3032}},
    {"szonda_meret", {141, 3029}},
    {"gyorsitasok_szama_min", {501, 3033}},
    {"n_max_meresi_ido_min", {502, 3036}},
    {"kondicionalasi_fordulatszam", {1501, 3533}},
    {"kondicionalasi_ido_min", {3021, 3021}},
};

// The table's length is deduced from the array, so a new row needs no count changed elsewhere. The
// first match wins, and an unknown code gives null, which makes WriteReferenceBlock pass over that
// line.
template <size_t N>
const char* LimitName(const LimitCode (&table)[N], int code) {
  for (const LimitCode& r : table)
    if (r.codes[0] == code || r.codes[1] == code) return r.attribute;
  return nullptr;
}

std::u16string ReaderWide(const std::string& text) { return PellixWide(text); }

std::string RowText(RdmTable& table, const char* name) { return static_cast<std::string>(table[name]); }

}  // namespace

namespace {

// How one byte of the system's Windows-1250 text is written in an attribute of an answer, as the
// DOM serializer wrote it into ISO-8859-2: a byte of that code page, an escape or a character
// reference; `refused` for a control character that XML cannot carry.
struct AnswerByte {
  // Stays empty for a refused byte and for byte 0, so neither adds anything to the output.
  std::string text;
  bool refused = false;
};

// Built on the first call and shared afterwards; the language makes that first build happen once
// even with several threads. Xerces must be initialised before then, because fgTransService is set
// up by its platform initialisation. If the build throws, the table counts as not built and the
// next call tries again.
const std::array<AnswerByte, 256>& AnswerBytes() {
  static const std::array<AnswerByte, 256> table = [] {
    std::array<AnswerByte, 256> bytes{};
    XMLTransService::Codes result = XMLTransService::Ok;
    std::unique_ptr<XMLTranscoder> target(
        XMLPlatformUtils::fgTransService->makeNewTranscoderFor(u"iso-8859-2", result, 16));
    if (target == nullptr) throw std::runtime_error("no ISO-8859-2 transcoder");
    // Entry 0 keeps its default. Writer::Set cuts each value at its first zero byte, so that entry
    // is not looked up.
    for (int b = 1; b < 256; ++b) {
      AnswerByte& out = bytes[static_cast<size_t>(b)];
      const std::u16string wide = PellixWide(std::string(1, static_cast<char>(b)));
      // A byte that converts to nothing is written as a question mark instead of being dropped.
      const char16_t c = wide.empty() ? u'?' : wide[0];
      char reference[16];
      // The order of the branches matters: tab, line feed and carriage return lie below 0x20 but
      // are allowed in XML, so they must be picked out before the test that refuses control
      // characters.
      if (c == u'&')
        out.text = "&amp;";
      else if (c == u'<')
        out.text = "&lt;";
      else if (c == u'"')
        out.text = "&quot;";
      else if (c == u'\t' || c == u'\n' || c == u'\r') {
        // Written raw, these would be turned into blanks when a reader normalises the attribute;
        // as a reference, a line feed becomes "&#xA;" and survives. The longest reference from a
        // 16-bit character, such as "&#xFFFF;", fits well within the 16 bytes.
        std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(c));
        out.text = reference;
      } else if (c < 0x20) {
        // The table itself only marks the byte. Writer::StartTag picks the mark up when a value
        // uses it, and Writer::Finish then reports failure.
        out.refused = true;
      } else if (target->canTranscodeTo(c)) {
        // One character gives exactly one byte, as ISO-8859-2 is a single-byte code page. The
        // value may change on the way: 0xB9 in Windows-1250 is U+0105, which is 0xB1 in
        // ISO-8859-2.
        XMLByte written = 0;
        XMLSize_t eaten = 0;
        target->transcodeTo(&c, 1, &written, 1, eaten, XMLTranscoder::UnRep_Throw);
        out.text.assign(1, static_cast<char>(written));
      } else {
        // Characters the target page lacks are kept as references: the euro sign, 0x80 in
        // Windows-1250 and U+20AC in Unicode, becomes "&#x20AC;".
        std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(c));
        out.text = reference;
      }
    }
    return bytes;
  }();
  return table;
}

}  // namespace

namespace pellix_answer {

// One answer written straight into its text in one pass, byte for byte as the DOM serializer
// wrote the same tree (pretty printed, ISO-8859-2): the declaration; each element on a line of
// its own, two blanks deeper per level and a blank line around the root's children; attributes
// sorted by name, a second setting of one replacing its value; an element without children
// closed in its start tag. An element is added under the last one open or one of its ancestors,
// and takes its attributes before anything is added after it.
class Writer;

// An element of the answer: its writer and its depth (0 for the root).
struct Element {
  // A light handle, freely copied, that must not outlive its writer. It holds a depth and not an
  // identity: once a sibling has been added, an older handle of the same depth refers to the new
  // element, so use each handle before moving on.
  Writer* writer;
  size_t depth;
  void Set(const char* name, const std::string& value) const;
};

// The stack `open` is the path from the root to the innermost element, and an element's index in
// it is its depth. Start tags are held back until the first child arrives or the element closes,
// because only then are its attributes complete and is it known whether the tag can be closed at
// once.
class Writer {
public:
  // The declaration carries no line break of its own; StartTag puts one before each element.
  void Start(const char* rootName) {
    text = "<?xml version=\"1.0\" encoding=\"iso-8859-2\" standalone=\"no\" ?>";
    open.assign(1, Open{rootName, {}, false, false});
  }
  Element Root() { return Element{this, 0}; }
  // With root, gepjarmu and tulajdonos open (three entries), adding jarmu under gepjarmu (depth 1)
  // closes tulajdonos, leaves two entries and pushes jarmu at depth 2.
  Element Add(Element parent, const char* name) {
    if (parent.depth >= open.size()) throw std::logic_error("no such element open");
    while (open.size() > parent.depth + 1) Close();
    Open& at = open.back();
    // From here on the parent takes no more attributes, since its start tag is in the text.
    if (!at.started) StartTag(open.size() - 1, false);
    at.hasChildren = true;
    // This may move the stack's storage, so the reference `at` must not be used below this line.
    open.push_back(Open{name, {}, false, false});
    return Element{this, open.size() - 1};
  }
  void Set(size_t depth, const char* name, const std::string& value) {
    // Only the innermost element can take attributes, and only while its start tag is still
    // unwritten. Anything else is a mistake in the calling code and is thrown as such.
    if (depth + 1 != open.size() || open.back().started)
      throw std::logic_error("attribute after the element's content");
    // The tree held the text up to its first zero byte.
    open.back().attributes[name] = value.substr(0, value.find('\0'));
  }
  // The whole text, or false when a value held a character XML cannot carry.
  bool Finish(std::string& out) {
    while (!open.empty()) Close();
    // This can be tested only after everything is closed, because values are examined when their
    // start tags are written. `out` is left as it was on failure.
    if (refused) return false;
    text += '\n';
    // The swap hands the text over without copying and leaves the old content of `out` in the
    // writer, so a document is finished once.
    out.swap(text);
    return true;
  }

private:
  struct Open {
    std::string name;
    // The map supplies both the sorting by name and the replacing of a repeated setting.
    std::map<std::string, std::string> attributes;
    // True once the start tag is in the text; from then on the attributes are fixed and the
    // element needs a separate end tag.
    bool started;
    bool hasChildren;
  };

  // An element at depth 1 gets the extra line break that makes the blank line before each child of
  // the root. For an empty gepjarmu under the root that yields two line breaks, two blanks and
  // "<gepjarmu/>".
  void StartTag(size_t depth, bool empty) {
    Open& e = open[depth];
    text += depth == 1 ? "\n\n" : "\n";
    text.append(2 * depth, ' ');
    text += '<';
    text += e.name;
    const std::array<AnswerByte, 256>& bytes = AnswerBytes();
    for (const auto& [name, value] : e.attributes) {
      text += ' ';
      text += name;
      text += "=\"";
      for (const char c : value) {
        // The cast is needed because char may be signed: byte 0xE1 would otherwise become a
        // negative index.
        const AnswerByte& b = bytes[static_cast<unsigned char>(c)];
        // The mark sticks: one refused byte anywhere spoils the whole document, while writing
        // simply goes on to the end.
        refused = refused || b.refused;
        text += b.text;
      }
      text += '"';
    }
    text += empty ? "/>" : ">";
    e.started = true;
  }
  // An element whose start tag is still unwritten has had no child, so it is written here as a
  // single closed tag. Otherwise the end tag goes on its own line, and at the root after a blank
  // line that balances the one before the first child.
  void Close() {
    const size_t depth = open.size() - 1;
    if (!open.back().started) {
      StartTag(depth, true);
    } else {
      text += depth == 0 ? "\n\n" : "\n";
      text.append(2 * depth, ' ');
      text += "</" + open.back().name + ">";
    }
    open.pop_back();
  }

  std::string text;
  std::vector<Open> open;
  bool refused = false;
};

void Element::Set(const char* name, const std::string& value) const { writer->Set(depth, name, value); }

}  // namespace pellix_answer

// One answer under construction, its root's attributes set.
struct PellixReader::Document : pellix_answer::Writer {
  // The document lives on the heap because `root` and every element made from it keep the writer's
  // address; moving or copying it would leave them pointing at the old object.
  static std::unique_ptr<Document> Begin(const char* rootName, int code, const char* text,
                                         const std::string& location) {
    auto d = std::make_unique<Document>();
    // Must come before the attributes are set, as it puts the root on the stack that Set checks
    // against.
    d->Start(rootName);
    d->root = d->Root();
    d->root.Set("result_code", std::to_string(code));
    d->root.Set("result_text", text ? text : "");
    d->root.Set("xmlns:xsi", kReaderXsi);
    d->root.Set("xsi:noNamespaceSchemaLocation", location);
    return d;
  }
  pellix_answer::Element root{nullptr, 0};
};

PellixReader::PellixReader() = default;

PellixReader::~PellixReader() = default;

namespace {

// One member of a view: its alias, database and table, then (for a dependant) its link field, its
// master and the master's field, and the key it is selected by.
struct ViewMember {
  const char* alias;
  const char* database;
  const char* table;
  const char* field;
  const char* master;
  const char* key;
};

// The master first. Owner links join only while open: their end is held at 0.
constexpr ViewMember kCertificateView[] = {
    {"tanusitvany", "NOXKNAPLO", "TANUSITVANY", "", "", ""},
    {"tanus_keszlei", "NOXKRAKT", "TANUS_KESZLEI", "TAN_ID", "tanusitvany", "TAN_ID"},
    {"keszlet_leiro", "NOXKRAKT", "KESZLET_LEIRO", "KEL_ID", "tanus_keszlei", "KEL_ID"},
    {"naplo", "NOXKNAPLO", "NAPLO", "NAP_ID", "tanusitvany", "NAP_ID"},
};
// Each dependant names a master listed above it: the vehicle leads to its owner link, that to the
// client and the client to the address, while the mixture hangs directly on the vehicle.
constexpr ViewMember kVehicleView[] = {
    {"gepjarmu", "NOXKNAPLO", "GEPJARMU", "", "", ""},
    {"gepj_ugyfel", "NOXKNAPLO", "GEPJ_UGYFEL", "GJ_ID", "gepjarmu", "GJ_AKTIV"},
    {"ugyfel", "NOXKNAPLO", "UGYFEL", "UF_ID", "gepj_ugyfel", "UF_ID"},
    {"cimek", "NOXKALAP", "CIMEK", "CIM_ID", "ugyfel", "CIM_ID"},
    {"motorkiv_keverek", "NOXKNAPLO", "MOTORKIV_KEVEREK", "MKK_ID", "gepjarmu", "MKK_ID"},
};
// The same tables entered from the client's side, so the link is selected by UF_AKTIV where the
// vehicle view uses GJ_AKTIV. The aliases are kept equal to those of the vehicle view, which lets
// WriteOwner and WriteVehicle work on either one.
constexpr ViewMember kClientView[] = {
    {"ugyfel", "NOXKNAPLO", "UGYFEL", "", "", ""},
    {"gepj_ugyfel", "NOXKNAPLO", "GEPJ_UGYFEL", "UF_ID", "ugyfel", "UF_AKTIV"},
    {"gepjarmu", "NOXKNAPLO", "GEPJARMU", "GJ_ID", "gepj_ugyfel", "GJ_ID"},
    {"cimek", "NOXKALAP", "CIMEK", "CIM_ID", "ugyfel", "CIM_ID"},
    {"motorkiv_keverek", "NOXKNAPLO", "MOTORKIV_KEVEREK", "MKK_ID", "gepjarmu", "MKK_ID"},
};

template <size_t N>
void BuildView(RdmView& view, DbDescMap& databases, const char* name, const ViewMember (&members)[N]) {
  // Starting from a fresh view keeps a repeated Init from adding the members a second time.
  view = RdmView();
  view.Init(databases, name);
  for (const ViewMember& m : members) {
    view.AddTable(m.alias, m.database, m.table, m.field, m.master, m.field, m.key);
    // The test is on the table and not on the alias, so any view that joins GEPJ_UGYFEL gets this
    // value; the certificate view does not join it and is left alone.
    if (std::strcmp(m.table, "GEPJ_UGYFEL") == 0) view.SetDefFldValue(m.alias, "GJUF_VEGE", "0");
  }
}

}  // namespace

// Has to run before the first query, since the views, the journal connection and the fuel rows
// used by the answers are set here.
void PellixReader::Init(DbDescMap& databases, const char* prefix) {
  catalogue.Open(databases);
  BuildView(certificates, databases, "tanusitvany", kCertificateView);
  BuildView(vehicles, databases, "jarmu", kVehicleView);
  BuildView(clients, databases, "ugyfel", kClientView);
  clients.AddTableOption(rtoKeepUnlinked);
  journal = databases["NOXKNAPLO"];
  fuelSheets = RdmTable(journal, "HAJT_IGLAP");
  // Selected once here. WriteReferenceBlock walks this same selection again for each vehicle.
  fuelSheets.Select("", 5);
  // The prefix is joined to the schema's file name with nothing in between, so it must bring its
  // own separator: "xsd/" gives "xsd/jarmu.xsd".
  schemaPrefix = prefix ? prefix : "";
}

// `bytes` counts the terminating zero and must be at least 1. A null `c` selects the form with two
// arguments, so a format with three places needs all three texts.
std::string PellixReader::FormatMessage(size_t bytes, const char* format, const char* a, const char* b, const char* c) {
  std::string buffer(bytes, '\0');
  const int n =
      c ? std::snprintf(buffer.data(), bytes, format, a, b, c) : std::snprintf(buffer.data(), bytes, format, a, b);
  // snprintf returns the length the full text would have had, so it is capped: with 10 bytes and a
  // text of 14 characters the result keeps 9. A formatting error gives an empty string.
  buffer.resize(n < 0 ? 0 : std::min(static_cast<size_t>(n), bytes - 1));
  return buffer;
}

std::string PellixReader::DomMessage(short code) {
  // One place longer than the length passed on and filled with zeros, so the text is terminated
  // even when the message fills it or none is loaded.
  char16_t text[kDomMessageBytes + 1] = {};
  DOMImplementationRegistry::getDOMImplementation(u"Core")->loadDOMExceptionMsg(code, text, kDomMessageBytes);
  return PellixNarrow(text);
}

// Null comes back for an unknown word and also for ugyfelnev, which is known but has no vehicle
// key; FindVehicles tells the two apart afterwards.
const char* PellixReader::VehicleKey(const char* queryType) {
  const QueryKey* key = FindQueryKey(queryType);
  return key ? key->vehicleKey : nullptr;
}

const char* PellixReader::CertificateKey(const char* queryType) {
  const QueryKey* key = FindQueryKey(queryType);
  return key ? key->certificateKey : nullptr;
}

// The number of digits decides the form: 20240315 gives "2024-03-15", 202403 gives "2024-03-01",
// and other lengths, such as the single digit of 0, give "1900-01-01". The result lies in the
// member `message` and the next call overwrites it, so it must be copied before then.
const char* PellixReader::FormatDate(long value) {
  const std::string digits = std::to_string(value);
  std::string text = "1900-01-01";
  if (digits.size() == 6) text = digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-01";
  if (digits.size() == 8) text = digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2);
  std::snprintf(message, sizeof message, "%s", text.c_str());
  return message;
}

// "007" gives "7", while "000" and an empty text both give an empty one. The pointer leads into
// the member `scratch` and holds only until the next call.
const char* PellixReader::StripLeadingZeros(const std::string& text) {
  const size_t first = text.find_first_not_of('0');
  scratch = first == std::string::npos ? std::string() : text.substr(first);
  return scratch.c_str();
}

// The pointer handed out leads into `answerText`, which the reader owns: the caller must not free
// it and must use it before the next answer is finished. When this fails, `*answer` is not
// touched.
int PellixReader::Finish(Document& document, char** answer) {
  try {
    // The earlier answer stays whole until this one is complete.
    std::string text;
    if (!document.Finish(text)) return PELLIX_DOCUMENT_NOT_MADE;
    answerText.assign(text);
    if (answer) *answer = answerText.data();
    return PELLIX_OK;
  } catch (const std::bad_alloc&) {
    return PELLIX_OUT_OF_MEMORY;
  }
}

// Failures use the form of an empty vehicle answer. `code` must not be PELLIX_OK, or WriteVehicles
// would start reading rows. What is returned tells whether the document could be made; the failure
// itself stands in its result_code.
int PellixReader::AnswerFailure(int code, const std::string& text, char** answer) {
  return WriteVehicles(code, text.c_str(), answer);
}

void PellixReader::Parse(PellixParsed& parsed, const char* documentName, const char* queryText) {
  const char* text = queryText ? queryText : "";
  // A query naming no schema is only parsed.
  parser.ParseKept(parsed, documentName ? documentName : "", text, strlen(text), false,
                   PellixParser::Validation::RootNamingSchema);
}

// Parsing and answering are separate steps, so a caller may also run Parse first and hand the
// result to the other Read.
int PellixReader::Read(const char* documentName, const char* queryText, char** answer) {
  PellixParsed parsed;
  Parse(parsed, documentName, queryText);
  return Read(documentName, parsed, answer);
}

int PellixReader::Read(const char* documentName, PellixParsed& parsed, char** answer) {
  // Declared outside the try block because the handlers below put it into their messages.
  const char* name = documentName ? documentName : "";
  try {
    // A failure kept from parsing is raised again inside the try block, so it gets its answer from
    // the same handlers as one that arises here.
    if (parsed.failure) std::rethrow_exception(parsed.failure);
    PellixParseErrorHandler& handler = parsed.handler;
    const PellixDocument& document = parsed.document;
    const DOMElement* root = document ? document->getDocumentElement() : nullptr;
    // A document that names a schema is held to our query schema, whatever it names.
    if (root != nullptr && !handler.HasErrors() &&
        (root->hasAttributeNS(ReaderWide(kReaderXsi).c_str(), u"noNamespaceSchemaLocation") ||
         root->hasAttributeNS(ReaderWide(kReaderXsi).c_str(), u"schemaLocation")) &&
        PellixNarrow(root->getTagName()) != kQueryRoot)
      handler.Refuse("A lekérdezés csak a saját sémánkat nevezheti meg!");
    // The errors are tested a second time because the schema check just above may have refused the
    // document. Here the error code itself is returned, unlike in the handlers below, which return
    // the outcome of writing the answer.
    if (root == nullptr || handler.HasErrors()) {
      AnswerFailure(PELLIX_XML_ERROR, PellixCodeText(PELLIX_XML_ERROR), answer);
      return PELLIX_XML_ERROR;
    }
    AttributeMap attributes;
    GetAttributeList(attributes, root);
    const std::string type = attributes["xml_type"];
    // One answer reads one committed state, and the store's read locking is paid once for it
    // rather than for every row of the catalogue looked up.
    const DbDescMap::ReadSnapshot snapshot(&journal);
    if (strcasecmp(type.c_str(), "jarmuvek") == 0)
      return FindVehicles(attributes["query_type"].c_str(), attributes["query_param"].c_str(), answer);
    if (strcasecmp(type.c_str(), "tanusitvanyok") == 0)
      return WriteCertificates(attributes["query_type"].c_str(), attributes["query_param"].c_str(), answer);
    AnswerFailure(PELLIX_UNKNOWN_DOCUMENT, PellixCodeText(PELLIX_UNKNOWN_DOCUMENT), answer);
    return PELLIX_UNKNOWN_DOCUMENT;
  } catch (const XMLException& e) {
    return AnswerFailure(PELLIX_XML_ERROR,
                         FormatMessage(kMessageBytes, "%s Fájl: %s\nTovábbi információk:\n %s",
                                       PellixCodeText(PELLIX_XML_ERROR), name, PellixNarrow(e.getMessage()).c_str()),
                         answer);
  } catch (const DOMException& e) {
    return AnswerFailure(PELLIX_DOM_ERROR,
                         FormatMessage(kMessageBytes, "%s Fájl: %s\nTovábbi információk:\n %s",
                                       PellixCodeText(PELLIX_DOM_ERROR), name, DomMessage(e.code).c_str()),
                         answer);
  } catch (const QelExceptBase& e) {
    return AnswerFailure(PELLIX_DATA_ERROR,
                         FormatMessage(kMessageBytes, "%s Fájl: %s\nTovábbi információk:\n %s",
                                       PellixCodeText(PELLIX_DATA_ERROR), name, e.what()),
                         answer);
  } catch (const std::exception&) {
    // The exception's own text is not passed on; the caller gets the same answer as for an unknown
    // document type.
    return AnswerFailure(PELLIX_UNKNOWN_DOCUMENT, PellixCodeText(PELLIX_UNKNOWN_DOCUMENT), answer);
  } catch (...) {
    return AnswerFailure(PELLIX_UNHANDLED,
                         FormatMessage(kMessageBytes, "%s Fájl: %s", PellixCodeText(PELLIX_UNHANDLED), name), answer);
  }
}

// Selects the rows and then has them written from the same view, so nothing may reselect that view
// in between. Its handlers also cover the writing: an exception raised at the third vehicle drops
// the two already written and a fresh failure answer replaces them.
int PellixReader::FindVehicles(const char* queryType, const char* queryParam, char** answer) {
  if (queryType == nullptr) return AnswerFailure(PELLIX_BAD_QUERY_TYPE, PellixCodeText(PELLIX_BAD_QUERY_TYPE), answer);
  if (queryParam == nullptr || *queryParam == '\0')
    return AnswerFailure(PELLIX_BAD_QUERY_VALUE, PellixCodeText(PELLIX_BAD_QUERY_VALUE), answer);
  try {
    // The key comes from the fixed table and the caller's text is set as that field's value before
    // the selection by it.
    if (const char* key = VehicleKey(queryType)) {
      (*vehicles["gepjarmu"])[key] = queryParam;
      const bool found = vehicles.SelectGe(key, 5);
      return found ? WriteVehicles(PELLIX_OK, "OK", answer) : WriteVehicles(PELLIX_NO_DATA, kReaderNoData, answer);
    }
    // This word has no vehicle key, so it is handled here through the client view and answered in
    // the office form, without reference data.
    if (strcasecmp(queryType, "ugyfelnev") == 0) {
      (*clients["ugyfel"])["UF_NEV"] = queryParam;
      const bool found = clients.SelectGe("UF_NEV", 5);
      return found ? WriteVehiclesOffice(clients, PELLIX_OK, "OK", answer)
                   : WriteVehiclesOffice(clients, PELLIX_NO_DATA, kReaderNoData, answer);
    }
    return AnswerFailure(PELLIX_BAD_QUERY_TYPE, PellixCodeText(PELLIX_BAD_QUERY_TYPE), answer);
  } catch (const QelExceptBase& e) {
    // Here the store's own error code goes into the answer, where the handlers of Read would put
    // PELLIX_DATA_ERROR.
    return AnswerFailure(e.GetCode(), e.what(), answer);
  } catch (...) {
    return AnswerFailure(PELLIX_UNHANDLED, PellixCodeText(PELLIX_UNHANDLED), answer);
  }
}

namespace {

// The owner and the vehicle of one row; the office form leaves empty codes out and writes the
// owner kind as a letter.
void WriteOwner(PellixReader& reader, pellix_answer::Element owner, RdmView& view, bool office) {
  (void)reader;
  RdmTable& address = *view["cimek"];
  RdmTable& client = *view["ugyfel"];
  const auto set = [&](const char* name, const std::string& value) { owner.Set(name, value); };
  set("iranyitoszam", RowText(address, "CIM_IRSZAM"));
  set("helyseg", RowText(address, "CIM_TELEPULES"));
  set("kozterulet", RowText(address, "CIM_KOZTER"));
  set("hazszam", RowText(address, "CIM_HAZSZAM"));
  set("nev", RowText(client, "UF_NEV"));
  // A client with no kind recorded counts as a private person. The answer is then "M" in the
  // office form and "MAGAN" in the full one, against "J" and "JOGI" for the rest.
  const bool privatePerson =
      client["UBFT_ID"] == std::string() || client["UBFT_ID"] == std::string(ids::noxkalap::UGYFBEFIZTIP::kPrivate);
  set("jogi_magan", office ? (privatePerson ? "M" : "J") : (privatePerson ? "MAGAN" : "JOGI"));
}

// Reads the view's current row and leaves its position alone. Both forms share the field list;
// they differ in what happens to empty codes.
void WriteVehicle(PellixReader& reader, pellix_answer::Element vehicle, RdmView& view, bool office) {
  RdmTable& car = *view["gepjarmu"];
  RdmTable& mixture = *view["motorkiv_keverek"];
  const auto set = [&](const char* name, const std::string& value) { vehicle.Set(name, value); };
  const std::string mixtureCode = RowText(mixture, "MKK_KOD");
  if (!office || !mixtureCode.empty()) set("motorkivitel", mixtureCode);
  for (const auto& [name, field] :
       {std::pair{"jarmufajta", "GJF_ID"}, std::pair{"hajtoanyag", "HA_ID"}, std::pair{"hasznalat_modja", "SZH_ID"},
        std::pair{"kornyezetvedelmi_osztaly", "KVO_ID"}, std::pair{"uzembesorolas", "BES_ID"}}) {
    const std::string code = RowText(car, field);
    // Emptiness is judged before the zeros are stripped, so a stored "00" is still written in the
    // office form, as an empty attribute.
    if (!office || !code.empty()) set(name, reader.StripLeadingZeros(code));
  }
  set("rendszam", RowText(car, "GJ_RENDSZAM"));
  set("gyartmany", RowText(car, "GJ_GYARTMANY"));
  // When no type is stored, the text of GJ_KIVITEL stands in for it. The attribute named kivitel
  // is filled from GJ_MODELL instead.
  const std::string type = RowText(car, "GJ_TIPUS");
  set("tipus", type.empty() ? RowText(car, "GJ_KIVITEL") : type);
  set("kivitel", RowText(car, "GJ_MODELL"));
  for (const auto& [name, field] : {std::pair{"gyartmany_kod", "GJ_GYARTMANYKOD"},
                                    std::pair{"tipus_kod", "GJ_TIPUSKOD"}, std::pair{"kivitel_kod", "GJ_KIVITELKOD"}}) {
    // These codes are written with their leading zeros. An empty one becomes "0" in the full form
    // and is left out of the office form.
    const std::string code = RowText(car, field);
    if (!code.empty())
      set(name, code);
    else if (!office)
      set(name, "0");
  }
  set("alvazszam", RowText(car, "GJ_ALVAZSZAM"));
  set("motorszam", RowText(car, "GJ_MOTORSZAM"));
  set("motorkod", RowText(car, "GJ_MOTORKOD"));
  set("gyartasiev", RowText(car, "GJ_GYARTASIEV"));
  set("elso_forg_helyez", reader.FormatDate(static_cast<long>(car["GJ_FORGALOMBA"])));
  // Any stored turbocharger text means one.
  set("turbofeltolto", RowText(car, "GJ_TURBO").empty() ? "0" : "1");
  set("hengerurtartalom", RowText(car, "GJ_HENGERURT"));
  set("teljesitmeny", RowText(car, "GJ_MOTORTELJ"));
  set("ossztomeg", RowText(car, "GJ_LEGNTOMEG"));
}

}  // namespace

// Works on the row the vehicle view stands on. A missing data link or an unusable fuel setting is
// thrown, which fails the whole answer and not just this vehicle.
void PellixReader::WriteReferenceBlock(Document& document, pellix_answer::Element vehicle) {
  RdmTable& car = *vehicles["gepjarmu"];
  if (car["KDB_ID"] == std::string())
    throw DbDescError(10002, QelErrPos("Jarmu2xml", "PellixReader::WriteVehicles", __LINE__),
                      StrVector("Nincs megadva KDB adatkapcsolat!"));
  const std::string modelId = RowText(car, "KDB_ID");
  // Vehicles of the same model share one catalogue lookup within an answer; an empty result is
  // remembered too.
  auto known = modelLines.find(modelId);
  if (known == modelLines.end()) {
    std::list<AutoDataSt> read;
    // Read into a local list first, so that an exception leaves no half-filled entry under this
    // model.
    catalogue.GetModelData(modelId.c_str(), read);
    known = modelLines.emplace(modelId, std::move(read)).first;
  }
  const std::list<AutoDataSt>& lines = known->second;
  // The fuel's proof-sheet type, from the rows read at initialisation.
  const std::string fuel = RowText(car, "HA_ID");
  // The rows are shared by all vehicles and still stand where the previous search stopped, so they
  // must be set back before searching again.
  fuelSheets.Step(5);
  bool found = false;
  while (!found && fuelSheets.Fetch()) found = fuelSheets["HA_ID"] == fuel;
  if (!found)
    throw DbDescError(10002, QelErrPos("Jarmu2xml", "PellixReader::WriteVehicles", __LINE__),
                      StrVector("Nem megfelelő hajtóanyag-beállítás!"));
  // Without catalogue lines the block is left out altogether. The check comes after the search for
  // the fuel, so an unknown fuel fails even for such a model.
  if (lines.empty()) return;
  const bool petrol = fuelSheets["IGT_ID"] == std::string(ids::noxknaplo::IGAZOLOLAP_TIPUS::kPetrol);
  if (!petrol && !(fuelSheets["IGT_ID"] == std::string(ids::noxknaplo::IGAZOLOLAP_TIPUS::kDiesel)))
    throw DbDescError(10002, QelErrPos("Jarmu2xml", "PellixReader::WriteVehicles", __LINE__),
                      StrVector("Ismeretlen igazolólap típus!"));
  // Adding under the vehicle closes the jarmu element written before it, making this block its
  // sibling.
  const pellix_answer::Element block =
      document.Add(vehicle, petrol ? "benzines_referencia_adatok" : "dizel_referencia_adatok");
  block.Set("db_id", "AUTODATA");
  for (const AutoDataSt& line : lines) {
    // SDataLine takes precedence and DataLine is used only when it is empty. A decimal comma is
    // then turned into a point: "0,5" becomes "0.5".
    std::string value = line.SDataLine.empty() ? line.DataLine : line.SDataLine;
    for (char& c : value)
      if (c == ',') c = '.';
    const char* name = petrol ? LimitName(kPetrolLimits, line.NameCode) : LimitName(kDieselLimits, line.NameCode);
    // Two lines can lead to the same attribute, as codes 64 and 2014 both do for motorhomerseklet;
    // the later line then replaces the earlier one.
    if (name != nullptr && !value.empty()) block.Set(name, value);
  }
}

// With PELLIX_OK the rows must already be selected in `vehicles`; with any other code the view is
// not read and the root stays without children. Only a lack of memory is caught here, other
// exceptions go on to the caller.
int PellixReader::WriteVehicles(int code, const char* text, char** answer) {
  try {
    std::unique_ptr<Document> document = Document::Begin("jarmuvek", code, text, schemaPrefix + "jarmu.xsd");
    // The remembered catalogue lines last for one answer, so the next one reads them afresh.
    modelLines.clear();
    if (code == PELLIX_OK) {
      while (vehicles.Next()) {
        const pellix_answer::Element vehicle = document->Add(document->root, "gepjarmu");
        WriteOwner(*this, document->Add(vehicle, "tulajdonos"), vehicles, false);
        WriteVehicle(*this, document->Add(vehicle, "jarmu"), vehicles, false);
        WriteReferenceBlock(*document, vehicle);
      }
    }
    return Finish(*document, answer);
  } catch (const std::bad_alloc&) {
    return PELLIX_OUT_OF_MEMORY;
  }
}

// Takes the view as a parameter, needing the aliases gepjarmu, ugyfel, cimek and motorkiv_keverek
// in it. It looks up no catalogue data, so a vehicle without a KDB_ID does not fail here.
int PellixReader::WriteVehiclesOffice(RdmView& view, int code, const char* text, char** answer) {
  try {
    std::unique_ptr<Document> document = Document::Begin("jarmuvek", code, text, schemaPrefix + "tarnoffice.xsd");
    if (code == PELLIX_OK) {
      while (view.Next()) {
        const pellix_answer::Element vehicle = document->Add(document->root, "gepjarmu");
        WriteOwner(*this, document->Add(vehicle, "tulajdonos"), view, true);
        WriteVehicle(*this, document->Add(vehicle, "jarmu"), view, true);
      }
    }
    return Finish(*document, answer);
  } catch (const std::bad_alloc&) {
    return PELLIX_OUT_OF_MEMORY;
  }
}

// Called from the handlers of WriteCertificates, so it lets no exception out: whatever goes wrong
// in making the failure answer itself is reduced to PELLIX_UNHANDLED.
int PellixReader::WriteEmptyCertificates(int code, const char* text, char** answer) {
  try {
    std::unique_ptr<Document> document = Document::Begin("tanusitvanyok", code, text, schemaPrefix + "tanus_head.xsd");
    const int rc = Finish(*document, answer);
    return rc == PELLIX_OK ? rc : PELLIX_UNHANDLED;
  } catch (...) {
    return PELLIX_UNHANDLED;
  }
}

// A bad argument is answered under the jarmuvek root through AnswerFailure; once the selection has
// begun, failures are answered under the tanusitvanyok root instead.
int PellixReader::WriteCertificates(const char* queryType, const char* queryParam, char** answer) {
  if (queryType == nullptr) return AnswerFailure(PELLIX_BAD_QUERY_TYPE, PellixCodeText(PELLIX_BAD_QUERY_TYPE), answer);
  if (queryParam == nullptr || *queryParam == '\0')
    return AnswerFailure(PELLIX_BAD_QUERY_VALUE, PellixCodeText(PELLIX_BAD_QUERY_VALUE), answer);
  const char* key = CertificateKey(queryType);
  // This refuses ugyfelnev as well as unknown words, since certificates have no key for a client's
  // name.
  if (key == nullptr) return AnswerFailure(PELLIX_BAD_QUERY_TYPE, PellixCodeText(PELLIX_BAD_QUERY_TYPE), answer);
  // The formatted text is a temporary that lives until the whole call returns, which is long
  // enough for its pointer to be used inside.
  const auto failure = [&](int code, const std::string& detail) {
    return WriteEmptyCertificates(
        code,
        FormatMessage(kCertificateMessageBytes, "%s\nTovábbi információk:\n %s", PellixCodeText(code), detail.c_str())
            .c_str(),
        answer);
  };
  try {
    RdmTable& certificate = *certificates["tanusitvany"];
    certificate[key] = queryParam;
    const int code = certificates.Select(key, 5) ? PELLIX_OK : PELLIX_NO_DATA;
    std::unique_ptr<Document> document =
        Document::Begin("tanusitvanyok", code, PellixCodeText(code), schemaPrefix + "tanus_head.xsd");
    // This reference and the next are taken once before the loop and read anew for each row the
    // view moves to.
    RdmTable& stock = *certificates["keszlet_leiro"];
    RdmTable& log = *certificates["naplo"];
    // A selection that found nothing leaves the view on its earlier rows.
    while (code == PELLIX_OK && certificates.Next()) {
      // Rows that fail this or the next test are passed over silently, so an answer may carry
      // PELLIX_OK and still list no certificate.
      if (!(stock["RAK_ID"] == std::string(ids::noxkrakt::RAKTAR::kIssued))) continue;
      if (!(stock["CIK_ID"] == std::string(ids::noxkrakt::CIKK::kPetrolSheet)) &&
          !(stock["CIK_ID"] == std::string(ids::noxkrakt::CIKK::kDieselSheet)))
        continue;
      const std::string former = RowText(certificate, "TAN_REGIIGLAP");
      // An empty stock is accepted only when the certificate carries a former sheet number.
      // Otherwise the exception abandons the document, and the handler below answers with an empty
      // one and PELLIX_DATA_ERROR.
      if (stock["KEL_MENNYI"] == 0.0 && former.empty())
        throw DbDescError(10002, QelErrPos("Jarmu2xml", "PellixReader::WriteCertificates", __LINE__),
                          StrVector("Igazolólap készlet eltérés!"));
      const pellix_answer::Element item = document->Add(document->root, "tanusitvany");
      // FormatDate reuses one buffer, so each date must be set before the next is formatted; Set
      // takes its own copy as a string.
      item.Set("kiallitas_datuma", FormatDate(static_cast<long>(certificate["TAN_KIALLITAS"])));
      item.Set("ervenyes", FormatDate(static_cast<long>(certificate["TAN_ERVENYES"])));
      item.Set("tanusitvanyado", RowText(certificate, "TAN_TANADO"));
      item.Set("ugyintezo", RowText(certificate, "TAN_UGYINTEZO"));
      // The former sheet number, when there is one, takes the place of the number from the stock
      // row.
      item.Set("igazololap_szam", former.empty() ? RowText(stock, "KEL_EGYAZON") : former);
      // Only the code 3 means failed, with or without leading zeros, so "03" gives "false". An
      // empty code gives "true".
      item.Set("eredmeny", strcasecmp(StripLeadingZeros(RowText(certificate, "MIN_ID")), "3") == 0 ? "false" : "true");
      item.Set("naploszam", RowText(log, "NAP_SZAM"));
    }
    return Finish(*document, answer);
  } catch (const QelExceptBase& e) {
    return failure(PELLIX_DATA_ERROR, e.what());
  } catch (const XMLException& e) {
    return failure(PELLIX_XML_ERROR, PellixNarrow(e.getMessage()));
  } catch (const DOMException& e) {
    return failure(PELLIX_DOM_ERROR, DomMessage(e.code));
  } catch (...) {
    // Lack of memory during the selection or the row loop also ends here, but when it strikes in
    // Finish that method turns it into PELLIX_OUT_OF_MEMORY itself.
    return WriteEmptyCertificates(PELLIX_UNHANDLED, PellixCodeText(PELLIX_UNHANDLED), answer);
  }
}
