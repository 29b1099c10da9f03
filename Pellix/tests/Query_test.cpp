// The read call through the library's exports on a station seeded with vehicles, owners, links,
// certificates with their stock rows and the catalogue: the front's refusals and key mapping,
// hostile queries, the certificates, vehicles and office vehicles answers, and the log row.
#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/validators/common/Grammar.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Pellix/Jarmu2xml.h"
#include "Pellix/PellixParser.h"
#include "PellixStation.h"
#include "Win/CodePage.h"

namespace pellix_query_test {

using Attributes = std::map<std::string, std::string>;

// Owns copies of its strings, so a list of elements outlives the parser and the answer's buffer.
// Attribute keys keep their prefix as written, for instance xsi:noNamespaceSchemaLocation, and the
// map sorts them, so comparing two maps ignores the order in which the answer wrote them.
struct Element {
  std::string name;
  Attributes attributes;
};

// Every element of an answer in document order with its attributes (Windows-1250).
std::vector<Element> Elements(const char* document) {
  using namespace xercesc;
  // Runs once per process, at the first call, and has no matching Terminate. Xerces counts its
  // Initialize calls, so a test that pairs its own Initialize with a Terminate leaves the platform
  // up for later calls here.
  static const bool started = (XMLPlatformUtils::Initialize(), true);
  (void)started;
  std::vector<Element> elements;
  // A null answer gives an empty list before strlen can touch it. Invalidity relies on this too:
  // it reads the elements first and stops at an empty list.
  if (document == nullptr) return elements;
  auto* ls = dynamic_cast<DOMImplementationLS*>(DOMImplementationRegistry::getDOMImplementation(u"LS"));
  DOMLSParser* parser = ls->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr);
  // Neither source adopts what it is given: the bytes stay the caller's, and the wrapper must not
  // delete `source`, which lives on the stack. The length comes from strlen, so the answer has to
  // end with a zero byte.
  MemBufInputSource source(reinterpret_cast<const XMLByte*>(document), strlen(document), "answer", false);
  Wrapper4InputSource input(&source, false);
  DOMDocument* doc = nullptr;
  // A parse that throws leaves `doc` null and the list empty. The caller then fails on its own
  // check (an empty answer, or "no document" from Invalidity) and the exception does not end the
  // test.
  try {
    doc = parser->parse(&input);
  } catch (...) {
  }
  // Names and values are compared with this file's literals, so both sides have to be
  // Windows-1250. A character that code page lacks becomes a question mark.
  const auto narrow = [](const XMLCh* t) {
    return win1250::FromUtf16(std::u16string_view(t), win1250::OnUnmapped::QuestionMark);
  };
  if (doc != nullptr) {
    // The list is in document order with the root first. This is why the tests read the result
    // code and the schema name at index 0 and start at index 1 for the rows.
    DOMNodeList* all = doc->getElementsByTagName(u"*");
    for (XMLSize_t i = 0; i < all->getLength(); ++i) {
      Element e{narrow(all->item(i)->getNodeName()), {}};
      DOMNamedNodeMap* a = all->item(i)->getAttributes();
      for (XMLSize_t k = 0; k < a->getLength(); ++k)
        e.attributes[narrow(a->item(k)->getNodeName())] = narrow(a->item(k)->getNodeValue());
      elements.push_back(e);
    }
  }
  // The parsed document belongs to the parser and goes with it, so this has to come after the last
  // element has been copied.
  parser->release();
  return elements;
}

// Whether the answer is valid against the shipped schema it names (nothing else is loaded); the
// messages otherwise.
std::string Invalidity(const char* document) {
  using namespace xercesc;
  // Collects every message, warnings included, so an empty text means that the parser had nothing
  // to say. fatalError has to be overridden: the one of HandlerBase throws, and the parse would
  // end in an exception instead of a text that can be printed.
  struct Errors : HandlerBase {
    std::string text;
    void error(const SAXParseException& e) override { Add(e); }
    void fatalError(const SAXParseException& e) override { Add(e); }
    void warning(const SAXParseException& e) override { Add(e); }
    void Add(const SAXParseException& e) {
      text += win1250::FromUtf16(std::u16string_view(e.getMessage()), win1250::OnUnmapped::QuestionMark) + "\n";
    }
  } errors;
  // Has to come before the parser below is constructed: the first call of Elements starts the
  // Xerces platform, even for a null answer.
  const std::vector<Element> elements = Elements(document);
  if (elements.empty()) return "no document";
  // Uses at(), so a root without the attribute throws and fails the test. An answer naming
  // jarmu.xsd is checked against PELLIX_ANSWER_SCHEMAS/jarmu.xsd.
  const std::string schema = elements[0].attributes.at("xsi:noNamespaceSchemaLocation");
  XercesDOMParser parser;
  parser.setErrorHandler(&errors);
  parser.setDoNamespaces(true);
  parser.setDoSchema(true);
  parser.setValidationScheme(XercesDOMParser::Val_Always);
  parser.setValidationSchemaFullChecking(true);
  // The grammar is loaded from the shipped folder into the parser's cache (the last argument) and
  // a null result means that it could not be loaded. The parse below finds it in that cache.
  if (parser.loadGrammar((std::string(PELLIX_ANSWER_SCHEMAS) + "/" + schema).c_str(), Grammar::SchemaGrammarType,
                         true) == nullptr)
    return "no schema " + schema;
  // These two settings work together: the cached grammar is used for the validation, and the
  // schema location written in the answer is not followed. Without the second the parser would
  // look for a schema at the location the document gives.
  parser.useCachedGrammarInParse(true);
  parser.setLoadSchema(false);
  MemBufInputSource source(reinterpret_cast<const XMLByte*>(document), strlen(document), "answer", false);
  parser.parse(source);
  return errors.text;
}

// Replaces the file name at the end of the configured seed path: with a/b/x.seed and
// KDB.reader.seed the result is a/b/KDB.reader.seed. A path without a slash also works, since npos
// + 1 is 0 and the name stands alone.
std::string SeedFile(const std::string& name) {
  const std::string seed = PELLIX_TEST_SEED;
  return seed.substr(0, seed.rfind('/') + 1) + name;
}

// The attributes go in as they are, unescaped, so the caller writes the quotes and any entity. The
// declared encoding has to match the bytes of the literals, since some tests put accented letters
// into the query.
std::string Query(const std::string& attributes, const std::string& root = "lekerdezes") {
  return "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<" + root + " " + attributes + "/>\n";
}

// The value is not escaped: a quote, an ampersand or a less-than sign in `param` would make the
// query malformed. Vehicles("rendszam", "E01") gives xml_type="jarmuvek" query_type="rendszam"
// query_param="E01" on a lekerdezes root.
std::string Vehicles(const std::string& type, const std::string& param) {
  return Query("xml_type=\"jarmuvek\" query_type=\"" + type + "\" query_param=\"" + param + "\"");
}

std::string Certificates(const std::string& type, const std::string& param) {
  return Query("xml_type=\"tanusitvanyok\" query_type=\"" + type + "\" query_param=\"" + param + "\"");
}

// Googletest makes a new fixture object for each test, and with it a new station, so the rows one
// test seeds are not there in the next. The expected lists of plates and names below depend on
// that.
class PellixQuery : public ::testing::Test {
protected:
  // The rows are in place before the library is initialized. A failed assertion here keeps the
  // test's body from running against a library that did not start.
  void SetUp() override {
    station.Seed({SeedFile("NOXKNAPLO.reader.seed"), SeedFile("NOXKALAP.reader.seed"), SeedFile("NOXKRAKT.reader.seed"),
                  SeedFile("KDB.reader.seed")});
    ASSERT_EQ(0, station.Initialize()) << station.ErrorText();
  }
  // The call's code and its answer's elements.
  int Ask(const std::string& query, std::vector<Element>& answer) {
    // The elements are copied out at once, because the next read reuses the place the answer
    // stands in. The schema check runs on every answer, refusals included, so each query asked
    // through here also proves that its error document is valid.
    const char* text = nullptr;
    const int code = station.Read("kerdes.xml", query, &text);
    answer = Elements(text);
    EXPECT_EQ("", Invalidity(text)) << text;
    return code;
  }
  // Each plate is followed by a blank, the last one too, hence expected texts such as "D01 E01 E02
  // ". A jarmu element without the attribute throws.
  static std::string Plates(const std::vector<Element>& answer) {
    std::string plates;
    for (const Element& e : answer)
      if (e.name == "jarmu") plates += e.attributes.at("rendszam") + " ";
    return plates;
  }

  pellixtest::PellixStation station;
};

// A query the parser only warns on: its declaration names an encoding its bytes cannot be in.
const std::string kWarnedQuery =
    "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
    "<lekerdezes xml_type=\"jarmuvek\" query_type=\"rendszam\" query_param=\"E01\"/>\n";

// Ties down the premise of the front test's case "only a parser warning": the query yields a
// document and exactly one warning, so the code 15 it gets there can come from nothing more
// serious than that warning.
TEST(PellixQueryParser, TheWarnedQueryDrawsOneWarningAndNothingElse) {
  PellixParser::StartPlatform();
  {
    // The inner block destroys the parser and the handler before the platform is stopped. Objects
    // built on Xerces must not outlive it.
    PellixParser parser;
    parser.Configure(PELLIX_TEST_SCHEMA_DIR);
    PellixParseErrorHandler handler;
    EXPECT_NE(nullptr, parser.Parse("w.xml", kWarnedQuery.c_str(), kWarnedQuery.size(), handler, false));
    EXPECT_EQ(1, handler.Count());
    // rfind with position 0 looks at the start of the text and nowhere else, so a result of 0
    // means "begins with". The same idiom is used further down.
    EXPECT_EQ(0u, handler.GetText().rfind("Figyelmeztetés: ", 0)) << handler.GetText();
  }
  PellixParser::StopPlatform();
}

// Two codes are held apart: what the call returns and what the answer's result_code says. Queries
// the front cannot take return their code in both places (9 and 15). Once xml_type is understood,
// the call returns 0 and the answer alone carries 7, 8 or 10. An empty value is reported before a
// bad type, so "semmi" with "" gives 8 and not 7. Refused certificate queries are answered with
// the vehicles root and jarmu.xsd.
TEST_F(PellixQuery, TheFrontAnswersEveryQueryWithItsCode) {
  const struct {
    const char* name;
    std::string query;
    int returned;
    const char* root;
    const char* code;
  } cases[] = {
      {"no xml_type", Query("query_type=\"rendszam\" query_param=\"E01\""), 9, "jarmuvek", "9"},
      {"xml_type in capitals", Query("xml_type=\"JarMuvek\" query_type=\"rendszam\" query_param=\"E01\""), 0,
       "jarmuvek", "0"},
      // A query naming no schema is only parsed, on our own root as well.
      {"an attribute name in capitals", Query("XML_TYPE=\"jarmuvek\" query_type=\"rendszam\" query_param=\"E01\""), 9,
       "jarmuvek", "9"},
      {"an attribute more", Query("xml_type=\"jarmuvek\" query_type=\"rendszam\" query_param=\"E01\" masik=\"1\""), 0,
       "jarmuvek", "0"},
      {"not well-formed", "<lekerdezes xml_type=\"jarmuvek\"", 15, "jarmuvek", "15"},
      {"only a parser warning", kWarnedQuery, 15, "jarmuvek", "15"},
      {"an empty value before a bad type, vehicles", Vehicles("semmi", ""), 0, "jarmuvek", "8"},
      {"an empty value before a bad type, certificates", Certificates("semmi", ""), 0, "jarmuvek", "8"},
      {"another type", Vehicles("motorszam", "E01"), 0, "jarmuvek", "7"},
      {"client name for certificates", Certificates("ugyfelnev", "Alfa"), 0, "jarmuvek", "7"},
      {"a plate above every plate", Vehicles("rendszam", "ZZZ999"), 0, "jarmuvek", "10"},
      {"the plate key in capitals", Vehicles("RENDSZAM", "E01"), 0, "jarmuvek", "0"},
      {"a key name, not a type", Vehicles("gj_rendszam", "E01"), 0, "jarmuvek", "7"},
      {"a type with more after it", Vehicles("rendszam;x", "E01"), 0, "jarmuvek", "7"},
      {"a certificate key name", Certificates("tan_id", "E01"), 0, "jarmuvek", "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Indexing with [] gives an empty text for a missing attribute, so the comparison fails with a
    // readable difference where at() would throw. The emptiness check has to come first, since
    // index 0 is read right after it.
    std::vector<Element> answer;
    EXPECT_EQ(c.returned, Ask(c.query, answer));
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(c.root, answer[0].name);
    EXPECT_EQ(c.code, answer[0].attributes["result_code"]) << answer[0].attributes["result_text"];
    EXPECT_EQ("jarmu.xsd", answer[0].attributes["xsi:noNamespaceSchemaLocation"]);
  }
}

// The schema name in a query decides whether it is validated, not what it is validated against.
// The address case has no attribute beyond the known ones and is answered with 0, while the same
// root with "masik" added gets 15. Documents with a document type, another root naming a schema,
// and the oversized query are refused with 15 as well.
TEST_F(PellixQuery, HostileQueriesAreAnsweredAndNothingIsLoaded) {
  // 10 << 20 is 10 485 760 letters in a single attribute value. The query is well-formed, so its
  // refusal comes from its size and not from its syntax.
  const std::string big =
      Query("xml_type=\"jarmuvek\" query_type=\"rendszam\" query_param=\"" + std::string(10 << 20, 'A') + "\"");
  const struct {
    const char* name;
    std::string query;
    int returned;
    const char* code;
  } cases[] = {
      {"a document type", "<?xml version=\"1.0\"?><!DOCTYPE lekerdezes SYSTEM \"file:///etc/passwd\"><lekerdezes/>", 15,
       "15"},
      {"an entity bomb",
       "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><l x=\"&b;\"/>",
       15, "15"},
      {"another root naming a schema by path",
       Query("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"/etc/passwd\" "
             "xml_type=\"jarmuvek\" query_type=\"rendszam\" query_param=\"E01\"",
             "kerdes"),
       15, "15"},
      {"our root naming a schema by address",
       Query(
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"http://192.0.2.1/x.xsd\" "
           "xml_type=\"jarmuvek\" query_type=\"rendszam\" query_param=\"E01\""),
       0, "0"},
      {"our root naming our schema with an attribute it lacks",
       Query("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"lekerdezes.xsd\" "
             "xml_type=\"jarmuvek\" masik=\"1\""),
       15, "15"},
      {"10 MiB", big, 15, "15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Element> answer;
    EXPECT_EQ(c.returned, Ask(c.query, answer));
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(c.code, answer[0].attributes["result_code"]);
  }
  // Refused calls are logged like the others: one row per query asked, and none from the seeding
  // or the initialization in SetUp, or the count would not match.
  const auto log = station.Log();
  ASSERT_EQ(std::size(cases), log.size());
  // The stored request includes the zero byte that ends the text, which is why one is appended to
  // the expected query.
  EXPECT_EQ(cases[0].query + '\0', log[0].request);
  EXPECT_NE(std::string::npos, log[0].answer.find("result_code=\"15\""));
}

// Shows the lifetime of an answer: both calls hand out the same address, so the second overwrites
// the text of the first. A caller who needs an answer after the next read has to copy it, as
// `firstText` does before the second call.
TEST_F(PellixQuery, TheSameAnswerPlaceServesEveryQuery) {
  const char* first = nullptr;
  const char* second = nullptr;
  ASSERT_EQ(0, station.Read("a.xml", Vehicles("rendszam", "E01"), &first));
  const std::string firstText = first;
  ASSERT_EQ(0, station.Read("b.xml", Vehicles("rendszam", "ZZZ"), &second));
  EXPECT_EQ(first, second);
  EXPECT_NE(firstText, std::string(second));
}

TEST(PellixReaderFormats, DatesAndCodesAsCallersRead) {
  PellixReader reader;
  // Eight digits are read as year, month and day, and six as year and month with the day set to
  // 01: 200403 gives 2004-03-01. Other values, such as zero, a negative number, four digits or
  // nine, give 1900-01-01.
  const struct {
    long value;
    const char* text;
  } dates[] = {{20040315, "2004-03-15"}, {200403, "2004-03-01"},  {0, "1900-01-01"},
               {2004, "1900-01-01"},     {-200403, "1900-01-01"}, {123456789, "1900-01-01"}};
  for (const auto& d : dates) EXPECT_EQ(d.text, std::string(reader.FormatDate(d.value))) << d.value;
  // Zeros are dropped from the front until another character comes: 0102 gives 102, and x00 stays
  // as it is. A code of zeros only leaves an empty text, and the answer tests below expect such
  // codes to be written as empty attributes.
  const struct {
    const char* text;
    const char* stripped;
  } codes[] = {{"00000000000000000000003", "3"}, {"0000", ""}, {"", ""}, {"0102", "102"}, {"x00", "x00"}};
  for (const auto& c : codes) EXPECT_EQ(c.stripped, std::string(reader.StripLeadingZeros(c.text))) << c.text;
  // The lookup ignores letter case but not blanks: "rendszam " with a blank at its end has no key.
  // The client name has no vehicle key either, so null here does not mean that the query type is
  // unknown to the front.
  EXPECT_STREQ("GJ_RENDSZAM", PellixReader::VehicleKey("RendSzam"));
  EXPECT_EQ(nullptr, PellixReader::VehicleKey("ugyfelnev"));
  EXPECT_STREQ("TAN_ALVAZSZAM", PellixReader::CertificateKey("alvazszam"));
  EXPECT_EQ(nullptr, PellixReader::CertificateKey("rendszam "));
}

// The query side's error texts are cut at their buffers, one byte kept for the end: 1000 for the
// front's texts, 10 000 for a certificates answer's, 2047 characters for a DOM message.
TEST(PellixReaderFormats, ErrorTextsAreCutAtTheirBuffers) {
  // With an empty name and an empty detail the format gives exactly `fixed`, so a full text is
  // fixed + name + detail bytes long. The case of exactly 999 bytes picks its name as 999 - fixed
  // - 10 with a detail of 10 and is kept whole. One more byte in the name makes 1000, and the last
  // byte is cut.
  const std::string head = "XML feldolgozási hiba történt!";
  const char* front = "%s Fájl: %s\nTovábbi információk:\n %s";
  const std::string fixed = head + " Fájl: \nTovábbi információk:\n ";  // what the format adds
  const struct {
    const char* name;
    size_t bytes;
    size_t nameLength, detailLength;
    size_t expected;
  } cases[] = {
      {"a front text that fits", PellixReader::kMessageBytes, 20, 30, fixed.size() + 50},
      {"a front text of exactly 999 bytes", PellixReader::kMessageBytes, 999 - fixed.size() - 10, 10, 999},
      {"a front text one byte over", PellixReader::kMessageBytes, 1000 - fixed.size() - 10, 10, 999},
      {"a long document name", PellixReader::kMessageBytes, 5000, 10, 999},
      {"a certificates text that fits", PellixReader::kCertificateMessageBytes, 0, 5000, fixed.size() + 5000},
      {"a long certificates text", PellixReader::kCertificateMessageBytes, 0, 20000, 9999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name(c.nameLength, 'n'), detail(c.detailLength, 'd');
    const std::string text = PellixReader::FormatMessage(c.bytes, front, head.c_str(), name.c_str(), detail.c_str());
    EXPECT_EQ(c.expected, text.size());
    if (c.nameLength > 0) {
      EXPECT_EQ(0u, text.rfind(head + " Fájl: n", 0)) << "the head and the name come first";
    }
    // The size of the string has to be that of the text alone. A result padded to its buffer or
    // holding the closing zero byte would show here.
    EXPECT_EQ(std::string::npos, text.find('\0'));
  }
  EXPECT_EQ("Adatfeldolgozási hiba történt! Fájl: x.xml",
            PellixReader::FormatMessage(PellixReader::kMessageBytes, "%s Fájl: %s", "Adatfeldolgozási hiba történt!",
                                        "x.xml"));
  // Xerces has to be running for the DOM message. Its starts are counted, so this pair leaves a
  // platform that an earlier test started as it was.
  xercesc::XMLPlatformUtils::Initialize();
  const std::string dom = PellixReader::DomMessage(xercesc::DOMException::INVALID_CHARACTER_ERR);
  EXPECT_FALSE(dom.empty());
  EXPECT_LE(dom.size(), PellixReader::kDomMessageBytes);
  xercesc::XMLPlatformUtils::Terminate();
}

TEST_F(PellixQuery, CertificatesListEveryProofSheetRow) {
  std::vector<Element> answer;
  ASSERT_EQ(0, Ask(Certificates("rendszam", "E01"), answer));
  ASSERT_EQ(3u, answer.size()) << "two proof sheets of one certificate, the other store's row left out";
  EXPECT_EQ("tanusitvanyok", answer[0].name);
  EXPECT_EQ("0", answer[0].attributes["result_code"]);
  EXPECT_EQ("Rendben", answer[0].attributes["result_text"]);
  EXPECT_EQ("tanus_head.xsd", answer[0].attributes["xsi:noNamespaceSchemaLocation"]);
  // The whole attribute set is compared, so an attribute added to the row fails the test just as a
  // missing one does.
  const Attributes first = {
      {"kiallitas_datuma", "2025-01-10"}, {"ervenyes", "2027-01-10"}, {"tanusitvanyado", "T01"}, {"ugyintezo", "UGY1"},
      {"igazololap_szam", "IG-901"},      {"eredmeny", "true"},       {"naploszam", "N-2025/1"}};
  EXPECT_EQ(first, answer[1].attributes);
  EXPECT_EQ("IG-902", answer[2].attributes["igazololap_szam"]);

  // Three outcomes without any sheet have to be told apart: no certificate found gives 10, stock
  // rows of other articles give a plain 0, and zero stock without a former proof sheet gives 17.
  // Zero stock with a former sheet is answered with that sheet's number and 0.
  const struct {
    const char* name;
    std::string query;
    const char* code;
    std::vector<std::string> sheets;
  } cases[] = {
      {"by chassis number", Certificates("alvazszam", "ALV-E01"), "0", {"IG-901", "IG-902"}},
      {"no certificate", Certificates("rendszam", "NINCS"), "10", {}},
      {"only rows of other articles", Certificates("rendszam", "J01"), "0", {}},
      {"zero stock with a former proof sheet", Certificates("rendszam", "H01"), "0", {"RÉGI-7"}},
      {"zero stock without one", Certificates("rendszam", "G01"), "17", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, Ask(c.query, answer));
    EXPECT_EQ("tanusitvanyok", answer[0].name);
    EXPECT_EQ(c.code, answer[0].attributes["result_code"]) << answer[0].attributes["result_text"];
    std::vector<std::string> sheets;
    for (size_t i = 1; i < answer.size(); ++i) sheets.push_back(answer[i].attributes["igazololap_szam"]);
    EXPECT_EQ(c.sheets, sheets);
  }
  // `answer` still holds the reply to the last case of the table, the one with code 17. A case
  // added after it would change what this line looks at.
  EXPECT_NE(std::string::npos, answer[0].attributes["result_text"].find("Igazolólap készlet eltérés!"));
}

// clang-format off
TEST_F(PellixQuery, VehiclesCarryOwnerDataAndTheirReferenceBlock) {
  std::vector<Element> answer;
  ASSERT_EQ(0, Ask(Vehicles("rendszam", "D01"), answer));
  EXPECT_EQ("0", answer[0].attributes["result_code"]);
  EXPECT_EQ("D01 E01 E02 ", Plates(answer)) << "an owner without an address drops the row, as does no mixture row";
  std::map<std::string, Attributes> byName;
  std::vector<std::string> names;
  // The order fixes the indices used below: 0 is the root, 1 to 3 are D01, 4 to 7 are E01 with its
  // petrol block at 7, and 8 to 11 are E02 with its diesel block at 11. Within a vehicle the owner
  // comes before the car, so 5 and 6 belong to E01, 9 and 10 to E02.
  for (const Element& e : answer) names.push_back(e.name);
  EXPECT_EQ((std::vector<std::string>{"jarmuvek", "gepjarmu", "tulajdonos", "jarmu", "gepjarmu", "tulajdonos", "jarmu",
                                      "benzines_referencia_adatok", "gepjarmu", "tulajdonos", "jarmu", "dizel_referencia_adatok"}),
            names)
      << "no block without data lines, whatever the proof-sheet type";
  const Attributes owner = {{"iranyitoszam", "9021"}, {"helyseg", "Győr"}, {"kozterulet", "Fő utca"},
                            {"hazszam", "1"},         {"nev", "Alfa Anna"}, {"jogi_magan", "MAGAN"}};
  EXPECT_EQ(owner, answer[5].attributes);
  const Attributes car = {{"motorkivitel", "1"},         {"jarmufajta", "3"},          {"hajtoanyag", "1"},
                          {"hasznalat_modja", "2"},      {"kornyezetvedelmi_osztaly", "4"}, {"uzembesorolas", "1"},
                          {"rendszam", "E01"},           {"gyartmany", "SÓLYOM"},      {"tipus", "ferdehátú"},
                          {"kivitel", "S1 1.6"},         {"gyartmany_kod", "7"},       {"tipus_kod", "12"},
                          {"kivitel_kod", "0"},          {"alvazszam", "ALV-E01"},     {"motorszam", "M-1"},
                          {"motorkod", "SM16"},          {"gyartasiev", "2018"},       {"elso_forg_helyez", "2004-03-15"},
                          {"turbofeltolto", "0"},        {"hengerurtartalom", "1598"}, {"teljesitmeny", "77"},
                          {"ossztomeg", "1300"}};
  EXPECT_EQ(car, answer[6].attributes);
  EXPECT_EQ((Attributes{{"db_id", "AUTODATA"}, {"motorhomerseklet", "80"}, {"alapjarati_fordulatszam_min", "780"},
                        {"alapjarati_fordulatszam_max", "850"}}),
            answer[7].attributes)
      << "the station's value over the factory's";
  EXPECT_EQ("JOGI", answer[9].attributes["jogi_magan"]);
  EXPECT_EQ("", answer[10].attributes["jarmufajta"]) << "a code of zeros only";
  EXPECT_EQ("V 2", answer[10].attributes["tipus"]);
  EXPECT_EQ("1", answer[10].attributes["turbofeltolto"]) << "a stored turbocharger";
  EXPECT_EQ("2004-03-01", answer[10].attributes["elso_forg_helyez"]);
  EXPECT_EQ((Attributes{{"db_id", "AUTODATA"}, {"motorhomerseklet", "70"}, {"fenyelnyeles_max", "2.5"}}), answer[11].attributes);

  // A query lists the vehicles from its plate on, and the first one that fails decides the answer.
  // A01, B01 and C01 are therefore starting points chosen so that the intended failure is met
  // first: from C01 the first vehicle is read well and the second fails. The call itself returns
  // 0, and the failure stands in the answer's root alone.
  const struct {
    const char* name;
    const char* plate;
    const char* says;
  } failures[] = {
      {"a data line under an unknown proof-sheet type", "A01", "Ismeretlen igazolólap típus!"},
      {"a fuel without a proof-sheet row", "B01", "Nem megfelelő hajtóanyag-beállítás!"},
      {"the second vehicle without a catalogue model", "C01", "Nincs megadva KDB adatkapcsolat!"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.name);
    ASSERT_EQ(0, Ask(Vehicles("rendszam", f.plate), answer));
    ASSERT_EQ(1u, answer.size()) << "nothing of the vehicles read before";
    EXPECT_EQ("10002", answer[0].attributes["result_code"]);
    EXPECT_NE(std::string::npos, answer[0].attributes["result_text"].find(f.says)) << answer[0].attributes["result_text"];
  }
}
// clang-format on

TEST_F(PellixQuery, OfficeVehiclesByClientName) {
  // Three rows of three elements follow the root: owners stand at 2, 5 and 8, vehicles at 3, 6 and
  // 9. The list holds the clients from the given name on, so it does not stop at the client asked
  // for.
  std::vector<Element> answer;
  ASSERT_EQ(0, Ask(Vehicles("ugyfelnev", "Béta"), answer));
  EXPECT_EQ("tarnoffice.xsd", answer[0].attributes["xsi:noNamespaceSchemaLocation"]);
  std::vector<std::string> names;
  for (const Element& e : answer) names.push_back(e.name);
  EXPECT_EQ((std::vector<std::string>{"jarmuvek", "gepjarmu", "tulajdonos", "jarmu", "gepjarmu", "tulajdonos", "jarmu",
                                      "gepjarmu", "tulajdonos", "jarmu"}),
            names)
      << "a client without an address and one without a vehicle stay";
  EXPECT_EQ("J", answer[2].attributes["jogi_magan"]);
  EXPECT_EQ("M", answer[5].attributes["jogi_magan"]);
  EXPECT_EQ("E02", answer[3].attributes.at("rendszam"));
  EXPECT_EQ("", answer[3].attributes.at("jarmufajta")) << "a code of zeros only is written empty";
  // Missing values are treated in two ways here: the zero code of E02 above is present and empty,
  // while the attributes listed below are not written at all for E03. count() is used for them
  // because [] would read both cases as an empty text.
  const Attributes car = answer[6].attributes;
  EXPECT_EQ("E03", car.at("rendszam"));
  EXPECT_EQ("1", car.at("hajtoanyag"));
  for (const char* absent : {"motorkivitel", "jarmufajta", "hasznalat_modja", "kornyezetvedelmi_osztaly",
                             "uzembesorolas", "gyartmany_kod", "tipus_kod", "kivitel_kod"})
    EXPECT_EQ(0u, car.count(absent)) << absent;
  EXPECT_EQ("Dénes Dóra", answer[8].attributes.at("nev"));

  // No client comes at or after this name, so the answer is the root alone with code 10. It still
  // names the office schema, so the kind of document follows from the query type and not from the
  // rows found.
  ASSERT_EQ(0, Ask(Vehicles("ugyfelnev", "Zoltán"), answer));
  ASSERT_EQ(1u, answer.size());
  EXPECT_EQ("10", answer[0].attributes["result_code"]);
  EXPECT_EQ("tarnoffice.xsd", answer[0].attributes["xsi:noNamespaceSchemaLocation"]);
}

// The answer is ISO 8859-2: a Windows-1250 character it lacks travels as a character reference and
// reads back as it is stored.
// What the DOM serializer writes of the tree an answer holds: the answer read back, the blank
// text of its layout dropped, and written by the library's DOM writer.
std::string DomWritten(const char* answer) {
  using namespace xercesc;
  static const bool started = (XMLPlatformUtils::Initialize(), true);
  (void)started;
  auto* ls = dynamic_cast<DOMImplementationLS*>(DOMImplementationRegistry::getDOMImplementation(u"LS"));
  DOMLSParser* parser = ls->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr);
  MemBufInputSource source(reinterpret_cast<const XMLByte*>(answer), strlen(answer), "answer", false);
  Wrapper4InputSource input(&source, false);
  // Returned when the answer cannot be parsed, so the comparison in the caller fails with this
  // text rather than with an empty one.
  std::string written = "(not read)";
  DOMDocument* doc = nullptr;
  try {
    doc = parser->parse(&input);
  } catch (...) {
  }
  if (doc != nullptr) {
    // Needs std::function because the lambda calls itself. Every text node is dropped, blank or
    // not, so the comparison suits answers that carry their data in attributes: real text content
    // would vanish here and show up as a difference.
    std::function<void(DOMNode*)> dropText = [&](DOMNode* node) {
      for (DOMNode* child = node->getFirstChild(); child != nullptr;) {
        // The sibling is fetched before the child may be removed, because a removed and released
        // node can no longer lead to the next one.
        DOMNode* next = child->getNextSibling();
        if (child->getNodeType() == DOMNode::TEXT_NODE)
          node->removeChild(child)->release();
        else
          dropText(child);
        child = next;
      }
    };
    dropText(doc->getDocumentElement());
    PellixSerialize(*doc, written);
  }
  parser->release();
  return written;
}

// Answers are written straight into their text: each one byte for byte what the DOM writer
// wrote of the same tree, through every kind of answer, escapes and references included.
TEST_F(PellixQuery, EveryAnswerIsWhatTheDomWriterWritesOfItsTree) {
  qeltest::TempDir folder("pellixquery");
  const std::string seed = folder.Path("UGYFEL.seed");
  // Every character of the system's code page from the blank on, a few to a client's name.
  std::ofstream rows(seed);
  rows << "database NOXKNAPLO\n\ntable UGYFEL UF_ID CIM_ID UF_NEV UBFT_ID\n"
          "row 00000000000000000000409 \"\" \"Z\xC3\xB3na \xE2\x80\x93 \xE2\x82\xAC Kft.\" 00000000000000000000003\n";
  std::string name;
  int client = 410;
  // 0x100 is no character but one last round that writes out the names collected since the last
  // full row. At most 222 characters pass the filter, so at 60 to a name up to four clients are
  // made, from 410 on.
  for (int b = 0x20; b <= 0x100; ++b) {
    // Left out are the quote and the backslash, which the quoted field of the seed file would not
    // take as they are, and bytes that stand for no character. The b < 0x100 test has to come
    // first: cast to a byte, 0x100 would become 0, and the closing round could be skipped.
    if (b < 0x100 && (b == '"' || b == '\\' || !win1250::ToUnicode(static_cast<unsigned char>(b)))) continue;
    if (b < 0x100) name += static_cast<char>(b);
    if (name.size() == 60 || (b == 0x100 && !name.empty())) {
      // The fixed zeros and the client number together make an identifier as long as the one of
      // client 409 above, as long as the number keeps three digits. The name is collected in
      // Windows-1250 and converted, since seed files are UTF-8.
      rows << "row 00000000000000000000" << client++ << " \"\" \"Zz " << win1250::ToUtf8(name)
           << "\" 00000000000000000000002\n";
      name.clear();
    }
  }
  // Closing flushes the rows to the file. Seeding first could read a file whose end is still in
  // the stream's buffer.
  rows.close();
  station.Seed({seed});
  // clang-format off
  const std::string queries[] = {
      Vehicles("rendszam", "D01"),       Vehicles("rendszam", "E01"),       Vehicles("alvazszam", "A"),
      Vehicles("rendszam", "ZZZ"),       Vehicles("ugyfelnev", "Alfa"),     Vehicles("ugyfelnev", "Z"),
      Vehicles("ugyfelnev", "Nincs"),    Vehicles("motorszam", "1"),        Vehicles("rendszam", ""),
      Certificates("rendszam", "C01"),   Certificates("alvazszam", "ALV"), Certificates("ugyfelnev", "x"),
      Query("xml_type=\"semmi\" query_type=\"rendszam\" query_param=\"1\""), "<lekerdezes",
  };
  // clang-format on
  for (const std::string& query : queries) {
    SCOPED_TRACE(query);
    const char* text = nullptr;
    // The returned code is ignored on purpose of the comparison: the list holds refused queries
    // too, down to the unfinished "<lekerdezes", and their answers have to match the DOM writer's
    // text as well.
    station.Read("q.xml", query, &text);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(DomWritten(text), std::string(text));
    // Index 5 is the client-name query for "Z", which reaches the clients seeded above. The
    // position is fixed, so a query inserted before it has to move this number. The answer must
    // hold the ampersand and the less-than sign as entities, the dash as a reference and byte F5
    // as a plain byte.
    if (query == queries[5]) {
      for (const char* written : {"Zz ", "&amp;", "&lt;", ">", "'", "&#x2013;", "\xF5"})
        EXPECT_NE(std::string::npos, std::string(text).find(written)) << written << "\n" << text;
    }
  }
}

// The shipped example queries on a demo station, answered as the DOM writer wrote them.
TEST(PellixAnswerText, TheExampleQueriesAnswerAsTheDomWriterWrote) {
  // The argument leaves out the library's own test seed, so the demo files loaded below are the
  // rows that the example queries meet.
  pellixtest::PellixStation demo(false);
  std::vector<std::string> seeds;
  for (const char* file : {"NOXKALAP", "NOXKNAPLO", "NOXKRAKT", "KDB"})
    seeds.push_back(std::string(PELLIX_DEMO_SEED_DIR) + "/" + file + ".demo.seed");
  demo.Seed(seeds);
  ASSERT_EQ(0, demo.Initialize()) << demo.ErrorText();
  const std::string examples = std::string(PELLIX_DEMO_SEED_DIR) + "/../../Pellix/examples/";
  for (const char* name : {"lekerdezes-rendszam.xml", "lekerdezes-alvazszam.xml", "lekerdezes-ugyfelnev.xml",
                           "lekerdezes-tanusitvanyok.xml"}) {
    SCOPED_TRACE(name);
    std::ifstream in(examples + name, std::ios::binary);
    const std::string query((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that does not open reads as an empty text. Without this check the test would go on
    // with an empty query and report a wrong code instead of the missing example.
    ASSERT_FALSE(query.empty());
    const char* text = nullptr;
    EXPECT_EQ(0, demo.Read(name, query, &text));
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(DomWritten(text), std::string(text));
  }
}

TEST_F(PellixQuery, CharactersOutsideTheAnswersCodePageAreReferences) {
  qeltest::TempDir folder("pellixquery");
  const std::string seed = folder.Path("UGYFEL.seed");
  // The stream is a temporary that is destroyed at the end of this statement. The file is
  // therefore written and closed before Seed reads it.
  std::ofstream(seed) << "database NOXKNAPLO\n\ntable UGYFEL UF_ID CIM_ID UF_NEV UBFT_ID\n"
                         "row 00000000000000000000409 \"\" \"Z\xC3\xB3na \xE2\x80\x93 \xE2\x82\xAC Kft.\" "
                         "00000000000000000000003\n";  // UTF-8, as seed files are
  station.Seed({seed});
  const char* text = nullptr;
  ASSERT_EQ(0, station.Read("z.xml", Vehicles("ugyfelnev", "Zóna"), &text));
  const std::string answer = text;
  EXPECT_NE(std::string::npos, answer.find("encoding=\"iso-8859-2\"")) << answer;
  EXPECT_NE(std::string::npos, answer.find("&#x2013;")) << answer;
  EXPECT_NE(std::string::npos, answer.find("&#x20AC;")) << answer;
  EXPECT_NE(std::string::npos, answer.find("Z\xF3na")) << "ó is a character of both code pages";
  const std::vector<Element> elements = Elements(text);
  ASSERT_LE(3u, elements.size());
  // The round trip in numbers: the dash U+2013 travels as &#x2013; and comes back as byte 96 of
  // Windows-1250, and the euro sign U+20AC as &#x20AC; and byte 80. Index 2 is the owner of the
  // first row, after the root and its gepjarmu.
  EXPECT_EQ("Zóna \x96 \x80 Kft.", elements[2].attributes.at("nev"));
  EXPECT_EQ("J", elements[2].attributes.at("jogi_magan"));
}

// Seeds the journal with the rows of `tables` (seed-file text after the database line).
void SeedJournal(pellixtest::PellixStation& station, const std::string& tables) {
  // The folder has to stay in scope until Seed has returned, so the seeding is done here and the
  // file's path is not handed back to the caller.
  qeltest::TempDir folder("pellixquery");
  const std::string seed = folder.Path("NOXKNAPLO.seed");
  std::ofstream(seed) << "database NOXKNAPLO\n\n" << tables;
  station.Seed({seed});
}

// A field the answer cannot be written with (a control character XML forbids) fails the DOM
// writer: the call answers 11 and the caller's pointer keeps what it held.
TEST_F(PellixQuery, ADomFailureAnswersElevenAndLeavesTheCallersPointer) {
  // One bad field for each kind of document: the client's name stops the office answer, the motor
  // number the vehicles answer. The vehicle K01 is linked to client 401 and not to the new client,
  // so its failure comes from the motor number alone.
  SeedJournal(station,
              "table UGYFEL UF_ID CIM_ID UF_NEV UBFT_ID\n"
              "row 00000000000000000000411 \"\" \"Kontroll\x01 Kft.\" 00000000000000000000002\n\n"
              "table GEPJARMU GJ_ID MKK_ID HA_ID GJ_RENDSZAM GJ_ALVAZSZAM GJ_MOTORSZAM KDB_ID\n"
              "row 00000000000000000000561 00000000000000000000001 00000000000000000000001 K01 ALV-K01 \"M\x01\" "
              "000000000000000000000205\n\n"
              "table GEPJ_UGYFEL GJUF_ID GJ_ID UF_ID GJUF_KEZDET GJUF_VEGE\n"
              "row 00000000000000000000661 00000000000000000000561 00000000000000000000401 1552608000 0\n");
  const struct {
    const char* name;
    std::string query;
  } cases[] = {{"vehicles", Vehicles("rendszam", "K01")}, {"office vehicles", Vehicles("ugyfelnev", "Kontroll")}};
  const char* const before = "az előző válasz";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case and compared by address, not by text: the point is that the library
    // did not write to the caller's pointer at all.
    const char* answer = before;
    EXPECT_EQ(11, station.Read("d.xml", c.query, &answer, before));
    EXPECT_EQ(before, answer);
    EXPECT_NE("", station.ErrorText());
  }
}

// Stands for an attribute that is not there, so that a comparison can tell it from one that is
// present and empty. Both would be "" if the map were read with [].
constexpr const char* kAbsent = "(nincs)";
std::string Attribute(const Attributes& a, const char* name) { return a.count(name) ? a.at(name) : kAbsent; }

// Rows of an answer by vehicle: the owner's, the vehicle's and the reference block's attributes.
struct Row {
  Attributes owner, car, block;
  std::string blockName;
};
// Relies on the order of the elements: a gepjarmu opens a row, and what follows belongs to the
// last row opened, so an owner or a vehicle must not come before the first gepjarmu. Every name
// other than the root and those three is taken for a reference block; a row without one keeps an
// empty blockName.
std::vector<Row> Rows(const std::vector<Element>& answer) {
  std::vector<Row> rows;
  for (const Element& e : answer) {
    if (e.name == "gepjarmu") {
      rows.emplace_back();
    } else if (e.name == "tulajdonos") {
      rows.back().owner = e.attributes;
    } else if (e.name == "jarmu") {
      rows.back().car = e.attributes;
    } else if (e.name != "jarmuvek") {
      rows.back().block = e.attributes;
      rows.back().blockName = e.name;
    }
  }
  return rows;
}
// Gives a reference into the caller's vector, which therefore has to outlive it. With several rows
// of one plate the first is returned. A plate not found is recorded as a failure and an empty row
// is returned, so the caller can go on.
const Row& RowOf(const std::vector<Row>& rows, const std::string& plate) {
  static const Row none;
  for (const Row& r : rows)
    if (r.car.count("rendszam") && r.car.at("rendszam") == plate) return r;
  ADD_FAILURE() << "no row " << plate;
  return none;
}
std::string RowPlates(const std::vector<Row>& rows) {
  std::string plates;
  // "-" for a row without a vehicle.
  for (const Row& r : rows) plates += (Attribute(r.car, "rendszam").empty() ? "-" : Attribute(r.car, "rendszam")) + " ";
  return plates;
}

// The office document against the vehicles document over the same vehicles: exactly six
// differences, everything else alike.
TEST_F(PellixQuery, TheOfficeDocumentDiffersFromTheVehiclesDocumentInSixPoints) {
  std::vector<Element> byPlate, byName;
  ASSERT_EQ(0, Ask(Vehicles("rendszam", "D01"), byPlate));
  ASSERT_EQ(0, Ask(Vehicles("ugyfelnev", "Alfa Anna"), byName));
  const std::vector<Row> vehicles = Rows(byPlate), office = Rows(byName);
  using Pick = std::function<std::string(const std::vector<Element>&, const std::vector<Row>&)>;
  // Builds a picker for one attribute of one vehicle. It captures by copy, since the plate and the
  // name are parameters that are gone when the picker is called from the loop.
  const auto car = [](const char* plate, const char* name) -> Pick {
    return [=](const std::vector<Element>&, const std::vector<Row>& rows) {
      return Attribute(RowOf(rows, plate).car, name);
    };
  };
  // Each picker is applied to both answers. The rows with equal expectations are controls:
  // hajtoanyag stays "3" and gyartmany_kod stays "7" in both, so the documents differ in how they
  // write a missing code and not in codes that are given. For D01 a missing jarmufajta is "" in
  // one and absent in the other, a missing gyartmany_kod "0" and absent.
  const struct {
    const char* difference;
    Pick pick;
    std::string vehicles, office;
  } cases[] = {
      {"the schema file",
       [](const std::vector<Element>& a, const std::vector<Row>&) {
         return a[0].attributes.at("xsi:noNamespaceSchemaLocation");
       },
       "jarmu.xsd", "tarnoffice.xsd"},
      {"the owner kind as a word or a letter",
       [](const std::vector<Element>&, const std::vector<Row>& rows) {
         return RowOf(rows, "D01").owner.at("jogi_magan");
       },
       "MAGAN", "M"},
      {"an empty vehicle kind", car("D01", "jarmufajta"), "", kAbsent},
      {"an empty use", car("D01", "hasznalat_modja"), "", kAbsent},
      {"an empty class", car("D01", "kornyezetvedelmi_osztaly"), "", kAbsent},
      {"an empty classification", car("D01", "uzembesorolas"), "", kAbsent},
      {"a code given", car("D01", "hajtoanyag"), "3", "3"},
      {"an empty make code", car("D01", "gyartmany_kod"), "0", kAbsent},
      {"an empty type code", car("D01", "tipus_kod"), "0", kAbsent},
      {"an empty body code", car("E01", "kivitel_kod"), "0", kAbsent},
      {"a catalogue code given", car("E01", "gyartmany_kod"), "7", "7"},
      {"the reference block",
       [](const std::vector<Element>&, const std::vector<Row>& rows) { return RowOf(rows, "E01").blockName; },
       "benzines_referencia_adatok", ""},
      {"the rows: vehicles from the plate on, or clients from the name on",
       [](const std::vector<Element>&, const std::vector<Row>& rows) { return RowPlates(rows); }, "D01 E01 E02 ",
       "A01 B01 C01 C02 D01 E01 E02 E03 - "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.difference);
    EXPECT_EQ(c.vehicles, c.pick(byPlate, vehicles));
    EXPECT_EQ(c.office, c.pick(byName, office));
  }
  // Everything else of the same vehicle is alike.
  for (const char* plate : {"D01", "E01"}) {
    SCOPED_TRACE(plate);
    // Works on copies, so removing the attributes that may differ leaves the parsed rows as they
    // are. What remains has to be equal as a whole, and a new attribute written by one of the
    // documents fails here until it is listed as a difference.
    Attributes a = RowOf(vehicles, plate).car, b = RowOf(office, plate).car;
    for (Attributes* x : {&a, &b})
      for (const char* differs : {"jarmufajta", "hasznalat_modja", "kornyezetvedelmi_osztaly", "uzembesorolas",
                                  "motorkivitel", "gyartmany_kod", "tipus_kod", "kivitel_kod"})
        x->erase(differs);
    EXPECT_EQ(a, b);
    Attributes owner = RowOf(vehicles, plate).owner, officeOwner = RowOf(office, plate).owner;
    owner.erase("jogi_magan");
    officeOwner.erase("jogi_magan");
    EXPECT_EQ(owner, officeOwner);
  }
}

// Two vehicles of one model in one answer carry the same block; a catalogue line added between two
// answers shows in the second.
TEST_F(PellixQuery, AModelsCatalogueLinesAreReadForEachAnswer) {
  SeedJournal(station,
              "table GEPJARMU GJ_ID MKK_ID HA_ID GJ_RENDSZAM GJ_ALVAZSZAM KDB_ID\n"
              "row 00000000000000000000581 00000000000000000000001 00000000000000000000002 M01 ALV-M01 "
              "000000000000000000000203\n"
              "row 00000000000000000000582 00000000000000000000001 00000000000000000000002 M02 ALV-M02 "
              "000000000000000000000203\n\n"
              "table GEPJ_UGYFEL GJUF_ID GJ_ID UF_ID GJUF_KEZDET GJUF_VEGE\n"
              "row 00000000000000000000681 00000000000000000000581 00000000000000000000401 1552608000 0\n"
              "row 00000000000000000000682 00000000000000000000582 00000000000000000000401 1552608000 0\n");
  // Asks again at each call and joins the diesel blocks' values, one for each vehicle. The query
  // lists every plate from M01 on, so the loop stops at the first plate that does not begin with
  // M0. A block follows its jarmu, so the blocks of M01 and M02 are read before that.
  const auto blocks = [&] {
    std::vector<Element> answer;
    EXPECT_EQ(0, Ask(Vehicles("rendszam", "M01"), answer));
    std::string text;
    for (const Element& e : answer)
      if (e.name == "jarmu" && e.attributes.at("rendszam").rfind("M0", 0) != 0)
        break;
      else if (e.name == "dizel_referencia_adatok")
        text += Attribute(e.attributes, "fenyelnyeles_max") + " ";
    return text;
  };
  // Both vehicles point to model 203, so the value appears twice, "2.5 2.5 ". A block written for
  // the first vehicle of a model alone would give it once.
  EXPECT_EQ("2.5 2.5 ", blocks());
  qeltest::TempDir folder("pellixcatalogue");
  const std::string seed = folder.Path("KDB.seed");
  std::ofstream(seed) << "database KDB\n\ntable S_DATAS DCODE MO_ID NAMECODE DATALINE\n"
                         "row 00000000000000000000009 000000000000000000000203 1115 \"3,1\"\n";
  // Seeds the station while the library is running, with no new initialization. The second answer
  // shows 3.1, stored as "3,1" with a comma, so catalogue lines may not be kept from one answer to
  // the next.
  station.Seed({seed});
  EXPECT_EQ("3.1 3.1 ", blocks()) << "the station's new value over the factory's";
}

// What the views give for a vehicle with two open owner links and for one whose only link is
// closed: both documents list the vehicle once per open link, each row with its own owner.
TEST_F(PellixQuery, SeveralOpenOwnerLinksOfOneVehicle) {
  // An end of 0 marks an open link. L01 has two of them, to client 404 and then to 401, while the
  // single link of L02 ends at 1552608000 and is closed.
  SeedJournal(station,
              "table GEPJARMU GJ_ID MKK_ID HA_ID GJ_RENDSZAM GJ_ALVAZSZAM KDB_ID\n"
              "row 00000000000000000000571 00000000000000000000001 00000000000000000000001 L01 ALV-L01 "
              "000000000000000000000205\n"
              "row 00000000000000000000572 00000000000000000000001 00000000000000000000001 L02 ALV-L02 "
              "000000000000000000000205\n\n"
              "table GEPJ_UGYFEL GJUF_ID GJ_ID UF_ID GJUF_KEZDET GJUF_VEGE\n"
              "row 00000000000000000000671 00000000000000000000571 00000000000000000000404 1552608000 0\n"
              "row 00000000000000000000672 00000000000000000000571 00000000000000000000401 1552608000 0\n"
              "row 00000000000000000000673 00000000000000000000572 00000000000000000000404 1500000000 1552608000\n");
  std::vector<Element> answer;
  ASSERT_EQ(0, Ask(Vehicles("rendszam", "L01"), answer));
  std::vector<Row> rows = Rows(answer);
  std::string owners;
  for (const Row& r : rows) owners += r.car.at("rendszam") + ":" + r.owner.at("nev") + " ";
  EXPECT_EQ("L01:Dénes Dóra L01:Alfa Anna ", owners)
      << "a row per open link, in the links' order; none for the vehicle whose only link is closed";

  // Here the rows follow the clients' names, so Alfa Anna comes before Dénes Dóra, the reverse of
  // the links' order above. The answer also lists the clients' other vehicles, hence the filter on
  // plates beginning with L0, which would let a row of L02 through if the closed link gave one.
  ASSERT_EQ(0, Ask(Vehicles("ugyfelnev", "Alfa Anna"), answer));
  rows = Rows(answer);
  owners.clear();
  for (const Row& r : rows)
    if (Attribute(r.car, "rendszam").rfind("L0", 0) == 0)
      owners += r.car.at("rendszam") + ":" + r.owner.at("nev") + " ";
  EXPECT_EQ("L01:Alfa Anna L01:Dénes Dóra ", owners) << "each owner lists the vehicle once; the closed link none";
}

}  // namespace pellix_query_test
