// The parser's pre-scan and grammar choice on the shipped schemas: nesting and attribute counts
// beyond the limits are refused before any tree is built, at the limits documents pass; a root
// written in another letter case is held to its kind's schema; a query root is validated only
// when it names a schema.
#include <gtest/gtest.h>

#include <malloc.h>
#include <xercesc/dom/DOM.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "ParserSuite.h"
#include "PellixShapes.h"
#include "QelTest.h"

namespace {

std::string Example(const std::string& name) {
  std::ifstream in(std::string(PELLIX_TEST_SCHEMA_DIR) + "/../examples/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every "<name" and "</name" of the text as `to`.
std::string Renamed(std::string text, const std::string& from, const std::string& to) {
  for (const std::string& tag : {"<" + from, "</" + from}) {
    const std::string with = tag[1] == '/' ? "</" + to : "<" + to;
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + with.size()))
      text.replace(at, tag.size(), with);
  }
  return text;
}

std::string Inserted(std::string text, const std::string& before, const std::string& what) {
  const size_t at = text.find(before);
  return at == std::string::npos ? text : text.insert(at, what);
}

std::string Nested(unsigned depth) {
  std::string text = "<?xml version=\"1.0\"?>\n";
  for (unsigned i = 0; i < depth; ++i) text += "<a>";
  for (unsigned i = 0; i < depth; ++i) text += "</a>";
  return text;
}

std::string Wide(unsigned attributes) {
  std::string text = "<?xml version=\"1.0\"?>\n<a><b";
  for (unsigned i = 0; i < attributes; ++i) text += " x" + std::to_string(i) + "=\"1\"";
  return text + "/></a>";
}

class PellixPrescan : public ParserSuite {
protected:
  struct Outcome {
    bool built;
    int messages;
    std::string text;
    std::string root;
  };
  Outcome Parse(const std::string& text, PellixParser::Validation validation = PellixParser::Validation::RootAnyCase) {
    PellixParseErrorHandler handler;
    PellixDocument document = parser->Parse("proba.xml", text.c_str(), text.size(), handler, true, validation);
    std::string root;
    if (document && document->getDocumentElement()) root = PellixNarrow(document->getDocumentElement()->getTagName());
    return {document != nullptr, handler.Count(), handler.GetText(), root};
  }
  // Parsed without a message (no `refusal`), or refused by the pre-scan alone: no tree and its
  // one message, which holds `refusal`.
  void ExpectScan(const std::string& text, const char* refusal) {
    const Outcome got = Parse(text);
    if (refusal == nullptr) {
      EXPECT_TRUE(got.built);
      EXPECT_EQ(0, got.messages) << got.text;
      return;
    }
    EXPECT_FALSE(got.built);
    EXPECT_EQ(1, got.messages) << got.text;
    EXPECT_EQ(0u, got.text.rfind("Végzetes hiba: ", 0)) << got.text;
    EXPECT_NE(std::string::npos, got.text.find(refusal)) << got.text;
  }
};

TEST_F(PellixPrescan, NestingAndAttributesBeyondTheLimitsAreRefusedBeforeTheTree) {
  const PellixParser::Limits limits = parser->CurrentLimits();
  const struct {
    const char* name;
    std::string text;
    const char* refusal;
  } cases[] = {
      {"at the depth limit", Nested(limits.depth), nullptr},
      {"one level deeper", Nested(limits.depth + 1), "beágyazási mélysége meghaladja a megengedett 64 szintet"},
      // Not well-formed after the refused level: only the pre-scan's refusal, no parser message.
      {"deeper, broken further on", Nested(limits.depth + 1) + "<", "beágyazási mélysége"},
      {"at the attribute limit", Wide(limits.attributes), nullptr},
      {"one attribute more", Wide(limits.attributes + 1), "attribútumainak száma meghaladja a megengedett 128 darabot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectScan(c.text, c.refusal);
  }
}

TEST_F(PellixPrescan, TheLimitsAreInstallationSettingsWithSafeDefaults) {
  const struct {
    const char* depth;
    const char* attributes;
    const char* names;
    const char* nodes;
    unsigned wantDepth, wantAttributes, wantNames, wantNodes;
  } cases[] = {
      {"200", "300", "5000", "250000", 200, 300, 5000, 250000},
      {"", "", "", "", 64, 128, 1000, 100000},
      {"0", "-5", "0", "0", 64, 128, 1000, 100000},
      {"12x", "9999999999", "1e3", "1e5", 64, 128, 1000, 100000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    qeltest::EnvGuard env;
    env.Set("PELLIX_MAX_DEPTH", c.depth);
    env.Set("PELLIX_MAX_ATTRIBUTES", c.attributes);
    env.Set("PELLIX_MAX_NAMES", c.names);
    env.Set("PELLIX_MAX_NODES_PER_MIB", c.nodes);
    const PellixParser::Limits got = PellixParser::LimitSettings();
    EXPECT_EQ(c.wantDepth, got.depth);
    EXPECT_EQ(c.wantAttributes, got.attributes);
    EXPECT_EQ(c.wantNames, got.names);
    EXPECT_EQ(c.wantNodes, got.nodesPerMiB);
  }
}

// A tree costs a few hundred bytes a node, so a document of tiny nodes costs many times its size:
// 8 MiB of empty elements under a root no schema declares took over 500 MB. The pre-scan refuses
// more nodes than the limit allows for the document's size (the bound named in its refusal), and
// what it lets through costs a fixed multiple of its size at most; every kind of node counts.
TEST_F(PellixPrescan, ADocumentOfMoreNodesThanItsSizeAllowsIsRefusedBeforeTheTree) {
  const unsigned perMiB = parser->CurrentLimits().nodesPerMiB;
  // A root without a schema and `node` over and over, `bytes` at most.
  const auto filled = [](size_t bytes, const std::string& node) {
    const std::string head = "<?xml version=\"1.0\"?>\n<lista>", tail = "</lista>";
    std::string nodes = node;
    const size_t count = (bytes - head.size() - tail.size()) / node.size();
    while (nodes.size() < count * node.size()) nodes += nodes.substr(0, count * node.size() - nodes.size());
    return head + nodes + tail;
  };
  const struct {
    const char* name;
    std::string text;
    bool refused;
  } cases[] = {
      {"8 MiB of empty elements", filled(8 << 20, "<a/>"), true},
      {"attributes", filled(2 << 20, "<a b=\"\"/>"), true},
      {"texts between elements", filled(2 << 20, "<a/>x"), true},
      {"comments", filled(2 << 20, "<!---->"), true},
      {"processing instructions", filled(2 << 20, "<?p?>"), true},
      {"character data sections", filled(2 << 20, "<![CDATA[]]><a/>"), true},
      // Under 1 MiB a document may hold as many nodes as one of 1 MiB.
      {"a small document of tiny nodes", filled(128 << 10, "<a/>"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string beyond =
        "csomópontjainak (elemek, attribútumok, szövegek, megjegyzések) száma meghaladja a "
        "megengedett " +
        std::to_string(uint64_t{perMiB} * c.text.size() >> 20) + " darabot";
    ExpectScan(c.text, c.refused ? beyond.c_str() : nullptr);
  }
  // Just within the limit, the tree costs no more than 32 times the document (of 1 MiB at least).
  const size_t spacing = (1u << 20) / perMiB + 1;
  const struct {
    const char* name;
    std::string node;  // one node a spacing
  } dense[] = {
      {"elements", "<a/>"},
      {"elements with an attribute each", "<a b=\"\"/>"},
      {"elements and texts", "<a/>x"},
  };
  for (const auto& d : dense) {
    SCOPED_TRACE(d.name);
    const size_t nodes = d.node == "<a b=\"\"/>" || d.node == "<a/>x" ? 2 : 1;
    std::string node = d.node;
    node.insert(2, spacing * nodes - d.node.size(), ' ');
    const std::string text = filled(1 << 20, node);
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    PellixParseErrorHandler handler;
    PellixDocument document = parser->Parse("proba.xml", text.c_str(), text.size(), handler);
    const size_t held = mallinfo2().uordblks - before;
    EXPECT_NE(nullptr, document) << handler.GetText();
    EXPECT_LE(held, 32 * text.size()) << held / text.size() << " times its size";
  }
}

// The lists our peers send are parsed as before, well within the limit of nodes for their size:
// vehicles with every attribute and certificates, some 52 000 and 65 000 nodes a MiB. Their
// length does not change that; the benchmark's lists near the input limit (16 000 vehicles, 3 000
// certificates) are imported whole.
TEST_F(PellixPrescan, TheListsOfOurPeersPassThePrescan) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"2000 vehicles", qeltest::pellixshapes::VehicleList(2000, 0, true)},
      {"400 certificates", qeltest::pellixshapes::CertificateList(Example("tanusitvany-a1.xml"), 400)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectScan(c.text, nullptr);
  }
}

// Xerces keeps each distinct name of a document (element, attribute, namespace) in tables that
// do not grow with them, so a parse would take time in the square of their number: the pre-scan
// refuses a document holding more of them than the limit, at the first one over it. Namespace
// declarations count as attributes and as names.
TEST_F(PellixPrescan, DistinctNamesBeyondTheLimitAreRefusedWhereTheyPassIt) {
  const unsigned limit = parser->CurrentLimits().names;
  // `count` elements below a root, each made by `element(i)`; names: the root's, and the
  // element's own per element.
  const auto many = [](unsigned count, const auto& element) {
    std::string text = "<?xml version=\"1.0\"?>\n<r>";
    for (unsigned i = 0; i < count; ++i) text += element(std::to_string(i));
    return text + "</r>";
  };
  const auto named = [](const std::string& i) { return "<n" + i + "/>"; };
  const auto attribute = [](const std::string& i) { return "<a x" + i + "=\"1\"/>"; };
  const auto prefix = [](const std::string& i) { return "<a xmlns:p" + i + "=\"urn:x\"/>"; };
  const auto space = [](const std::string& i) { return "<a xmlns=\"urn:x" + i + "\"/>"; };
  const auto value = [](const std::string& i) { return "<a x=\"" + i + "\"/>"; };
  std::string declarations = "<?xml version=\"1.0\"?>\n<r><a";
  for (unsigned i = 0; i <= parser->CurrentLimits().attributes; ++i)
    declarations += " xmlns:p" + std::to_string(i) + "=\"urn:x\"";
  declarations += "/></r>";
  const struct {
    const char* name;
    std::string text;
    const char* refusal;
  } cases[] = {
      {"element names up to the limit", many(limit - 1, named), nullptr},
      {"one element name more", many(limit, named), "különböző elem-, attribútum- és névtérneveinek"},
      {"attribute names beyond the limit", many(limit, attribute), "különböző elem-, attribútum- és névtérneveinek"},
      {"namespace prefixes beyond the limit", many(limit, prefix), "különböző elem-, attribútum- és névtérneveinek"},
      {"namespaces beyond the limit", many(limit + 1, space), "különböző elem-, attribútum- és névtérneveinek"},
      {"attribute values are no names", many(4 * limit, value), nullptr},
      {"namespace declarations count as attributes", declarations, "attribútumainak száma meghaladja"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectScan(c.text, c.refusal);
  }
  // Where: at the element that brought the first name over the limit.
  const std::string text = many(limit + 5, named);
  const std::string over = "<n" + std::to_string(limit - 1) + "/>";
  const std::string refusal = Parse(text).text;
  const size_t at = refusal.find(" sor: 2 oszlop: ");
  ASSERT_NE(std::string::npos, at) << refusal;
  const size_t column = std::stoul(refusal.substr(at + 16));
  const size_t start = text.find(over) - text.find('\n');
  EXPECT_GE(column, start) << refusal;
  EXPECT_LE(column, start + over.size()) << refusal;
}

// Distinct names under a root our schemas declare: refused by the pre-scan alone, as quickly as
// any document of their size is scanned, with the one refusal as the answer.
TEST_F(PellixPrescan, ADocumentOfDistinctNamesUnderAValidatedRootIsAnsweredByOneRefusal) {
  for (const char* root : {"jarmuvek", "muszeradat", "tanusitvanyok"}) {
    SCOPED_TRACE(root);
    const std::string text = qeltest::pellixshapes::Siblings(root, 64 << 10, true);
    const Outcome got = Parse(text);
    EXPECT_FALSE(got.built);
    EXPECT_EQ(1, got.messages) << got.text.substr(0, 2000);
    EXPECT_LT(got.text.size(), 300u);
  }
}

// A document the schema refuses at every element would bring as many messages, each longer than
// its element: the parse stops after a fixed number of them, and the answer says so at its end.
// A document with fewer messages keeps every one, as the parser gives them.
TEST_F(PellixPrescan, TheMessagesOfOneParseStopAtTheirLimitAndSaySo) {
  const int limit = PellixParseErrorHandler::kMaxMessages;
  const auto lines = [](const std::string& text) {
    std::vector<std::string> all;
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
      all.push_back(text.substr(at, end - at));
    return all;
  };
  const std::string few = qeltest::pellixshapes::Siblings("jarmuvek", 200, false);
  const Outcome some = Parse(few);
  ASSERT_GT(some.messages, 1);
  ASSERT_LT(some.messages, limit);
  const std::vector<std::string> someLines = lines(some.text);
  EXPECT_EQ(size_t(some.messages), someLines.size());
  for (const std::string& line : someLines) EXPECT_EQ(0u, line.rfind("Hiba: ", 0)) << line;

  const std::string text = qeltest::pellixshapes::Siblings("jarmuvek", 256 << 10, false);
  const Outcome got = Parse(text);
  const std::vector<std::string> all = lines(got.text);
  ASSERT_EQ(size_t(limit) + 1, all.size()) << got.text.substr(0, 2000);
  EXPECT_EQ(limit + 1, got.messages);
  // The first messages are those of the same document's start, word for word.
  for (size_t i = 0; i + 1 < someLines.size(); ++i) EXPECT_EQ(someLines[i], all[i]);
  EXPECT_EQ(0u, all.back().rfind("Végzetes hiba: A feldolgozás " + std::to_string(limit) + " üzenet után leállt", 0))
      << all.back();
  EXPECT_LT(got.text.size(), size_t(limit + 1) * 160);
}

// The import dispatches a root whatever its letter case; the schema of that kind holds it all the
// same, and the tree carries the schema's own root name.
TEST_F(PellixPrescan, ARootInAnotherLetterCaseIsValidatedByItsKindsSchema) {
  const std::string instrument = Example("muszeradat.xml");
  const std::string vehicles = Example("jarmuvek.xml");
  const std::string certificates = Example("tanusitvany-a1.xml");
  ASSERT_FALSE(instrument.empty() || vehicles.empty() || certificates.empty());
  std::string longChecksum = Renamed(instrument, "muszeradat", "MUSZERADAT");
  longChecksum.replace(longChecksum.find("checksum=\"") + 10, 4, std::string(21, 'F'));
  const struct {
    const char* name;
    std::string text;
    const char* root;
  } cases[] = {
      {"instruments in capitals", Renamed(instrument, "muszeradat", "MUSZERADAT"), "muszeradat"},
      {"vehicles with a capital", Renamed(vehicles, "jarmuvek", "Jarmuvek"), "jarmuvek"},
      {"certificates in capitals", Renamed(certificates, "tanusitvanyok", "TANUSITVANYOK"), "tanusitvanyok"},
      {"vehicles, a comment after the root", Renamed(vehicles, "jarmuvek", "JarMuvek") + "<!-- </JarMuvek> -->\n",
       "jarmuvek"},
      {"an over-long checksum", longChecksum, nullptr},
      {"an unknown attribute", Inserted(Renamed(instrument, "muszeradat", "Muszeradat"), "checksum=", "valami=\"1\" "),
       nullptr},
      {"an unknown child of vehicles", Inserted(Renamed(vehicles, "jarmuvek", "JARMUVEK"), "</JARMUVEK>", "<valami/>"),
       nullptr},
      {"an unknown child of certificates",
       Inserted(Renamed(certificates, "tanusitvanyok", "Tanusitvanyok"), "</Tanusitvanyok>", "<valami/>"), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome got = Parse(c.text);
    if (c.root != nullptr) {
      EXPECT_EQ(0, got.messages) << got.text;
      EXPECT_EQ(c.root, got.root);
    } else {
      EXPECT_NE(std::string::npos, got.text.find("Hiba: ")) << got.text;
    }
  }
}

TEST_F(PellixPrescan, AQueryIsValidatedOnlyWhenItNamesASchema) {
  const std::string xsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" ";
  const struct {
    const char* name;
    std::string text;
    bool refused;
  } cases[] = {
      {"no schema, an attribute in capitals", "<lekerdezes XML_TYPE=\"jarmuvek\"/>", false},
      {"no schema, an attribute more", "<lekerdezes xml_type=\"jarmuvek\" masik=\"1\"/>", false},
      {"our schema, an attribute more",
       "<lekerdezes " + xsi + "xsi:noNamespaceSchemaLocation=\"lekerdezes.xsd\" xml_type=\"jarmuvek\" masik=\"1\"/>",
       true},
      {"a schema by namespace, an attribute more",
       "<lekerdezes " + xsi + "xsi:schemaLocation=\"a b\" xml_type=\"jarmuvek\" masik=\"1\"/>", true},
      {"our schema, well formed", "<lekerdezes " + xsi + "xsi:noNamespaceSchemaLocation=\"x.xsd\" xml_type=\"a\"/>",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome got = Parse(c.text, PellixParser::Validation::RootNamingSchema);
    EXPECT_TRUE(got.built);
    EXPECT_EQ(c.refused, got.messages != 0) << got.text;
  }
}

}  // namespace
