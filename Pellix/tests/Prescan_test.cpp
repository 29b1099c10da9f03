// The parser's pre-scan and grammar choice on the shipped schemas: nesting and attribute counts
// beyond the limits are refused before any tree is built, at the limits documents pass; a root
// written in another letter case is held to its kind's schema; a query root is validated only
// when it names a schema.
#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "ParserSuite.h"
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
    const Outcome got = Parse(c.text);
    if (c.refusal == nullptr) {
      EXPECT_TRUE(got.built);
      EXPECT_EQ(0, got.messages) << got.text;
      continue;
    }
    EXPECT_FALSE(got.built);
    EXPECT_EQ(1, got.messages) << got.text;
    EXPECT_EQ(0u, got.text.rfind("Végzetes hiba: ", 0)) << got.text;
    EXPECT_NE(std::string::npos, got.text.find(c.refusal)) << got.text;
  }
}

TEST_F(PellixPrescan, TheLimitsAreInstallationSettingsWithSafeDefaults) {
  const struct {
    const char* depth;
    const char* attributes;
    unsigned wantDepth, wantAttributes;
  } cases[] = {
      {"200", "300", 200, 300},
      {"", "", 64, 128},
      {"0", "-5", 64, 128},
      {"12x", "9999999999", 64, 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    qeltest::EnvGuard env;
    env.Set("PELLIX_MAX_DEPTH", c.depth);
    env.Set("PELLIX_MAX_ATTRIBUTES", c.attributes);
    const PellixParser::Limits got = PellixParser::LimitSettings();
    EXPECT_EQ(c.wantDepth, got.depth);
    EXPECT_EQ(c.wantAttributes, got.attributes);
  }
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
       "<lekerdezes " + xsi + "xsi:noNamespaceSchemaLocation=\"lekerdezes.xsd\" xml_type=\"jarmuvek\" masik=\"1\"/>", true},
      {"a schema by namespace, an attribute more",
       "<lekerdezes " + xsi + "xsi:schemaLocation=\"a b\" xml_type=\"jarmuvek\" masik=\"1\"/>", true},
      {"our schema, well formed", "<lekerdezes " + xsi + "xsi:noNamespaceSchemaLocation=\"x.xsd\" xml_type=\"a\"/>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome got = Parse(c.text, PellixParser::Validation::RootNamingSchema);
    EXPECT_TRUE(got.built);
    EXPECT_EQ(c.refused, got.messages != 0) << got.text;
  }
}

}  // namespace
