// The import front through the library's exports: hostile documents refused as parse failures,
// schema locations that load nothing, the schema name check, the dispatch by root in any letter
// case, and documents in the three encodings callers use.
#include <gtest/gtest.h>

#include <chrono>

#include "Pellix/PellixParser.h"
#include "Pellix/Xml2Jarmu.h"
#include "PellixStation.h"
#include "Win/CodePage.h"

namespace {

using pellixtest::Item;
using pellixtest::PellixStation;
using pellixtest::ReadResult;

const std::string kXsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

std::string Proba(const std::string& location, const std::string& name, const std::string& items = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<proba " + kXsi + " xsi:noNamespaceSchemaLocation=\"" + location +
         "\" nev=\"" + name + "\">" + items + "</proba>\n";
}

// An empty location leaves the schema attribute out altogether instead of writing it empty, so the
// front sees a root that names no schema. The root is closed at once and has no children.
std::string Root(const std::string& root, const std::string& location, const std::string& attributes = "") {
  std::string text = "<?xml version=\"1.0\"?>\n<" + root + " " + kXsi;
  if (!location.empty()) text += " xsi:noNamespaceSchemaLocation=\"" + location + "\"";
  return text + " " + attributes + "/>\n";
}

class PellixFront : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running, so no test goes on with a library that
  // did not initialize.
  void SetUp() override { ASSERT_EQ(0, station.Initialize()) << station.ErrorText(); }

  // The call's code and its items.
  int Write(const std::string& text, std::vector<Item>& items, const std::string& name = "proba.xml") {
    const char* result = nullptr;
    const int code = station.Write(name, text, &result);
    // Write assigns to items, so a vector reused over several calls never keeps entries of an
    // earlier one.
    items = ReadResult(result);
    return code;
  }

  PellixStation station;
};

// Each case must end in the call's code 15, in exactly one item that carries the same code, and in
// the general error text. The says column then tells the reasons apart. The text of kMaxInput
// letters is no XML either, so only the "10 MiB" in the answer shows that the size limit refused
// it, and that a text of exactly that length is already too long.
TEST_F(PellixFront, HostileDocumentsAreParseFailuresAndStoreNothing) {
  const struct {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"external entity", "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>",
       "típusdeklarációt"},
      {"entity bomb",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]><l>&d;&d;</l>",
       "típusdeklarációt"},
      {"external DTD",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE proba SYSTEM \"http://127.0.0.1:9/x.dtd\"><proba nev=\"a\"/>",
       "típusdeklarációt"},
      {"ten MiB", std::string(PellixParser::kMaxInput, 'a'), "10 MiB"},
      {"no XML", "\x01\x02 ez nem XML <<<", "Végzetes hiba: "},
      {"empty", "", "Végzetes hiba: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Item> items;
    EXPECT_EQ(15, Write(c.text, items));
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ("15", items[0].code);
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with the prefix. The other tests use the same form.
    EXPECT_EQ(0u, items[0].text.rfind("Végzetes hiba: ", 0)) << items[0].text;
    EXPECT_NE(std::string::npos, items[0].text.find(c.says)) << items[0].text;
    EXPECT_EQ("XML feldolgozási hiba történt!", station.ErrorText());
  }
  // Refused calls are logged too, one row for each, in the order of the calls. Index 3 below is
  // the "ten MiB" case, so a case put in before it moves the index.
  const std::vector<pellixtest::Traffic> log = station.Log();
  ASSERT_EQ(std::size(cases), log.size());
  // The large input is not kept; its row holds the answer only.
  EXPECT_EQ(0, log[3].row.XTR_IN_ADDR);
  EXPECT_EQ(0, log[3].row.XTR_IN_SIZE);
  EXPECT_FALSE(log[3].answer.empty());
}

TEST_F(PellixFront, SchemaLocationsLoadNothingAndOurSchemaDecides) {
  // The list mixes absolute paths, a path that climbs out of its folder, a web address on the
  // local machine, a missing file and a file URL. Each of them must give the same two answers.
  const char* locations[] = {"/etc/passwd", "../../../../etc/x.xsd", "http://127.0.0.1:9/proba.xsd", "nincs-ilyen.xsd",
                             "file:///etc/hostname"};
  for (const char* location : locations) {
    SCOPED_TRACE(location);
    std::vector<Item> items;
    const auto start = std::chrono::steady_clock::now();
    // Valid by our schema: past the parse, an unknown kind for the front.
    EXPECT_EQ(9, Write(Proba(location, "abc"), items));
    // The time limit catches a loader that goes out to the named address and waits there, which
    // the result code alone would not show.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Too long a name by our schema, whatever the named one says.
    EXPECT_EQ(15, Write(Proba(location, "abcdefgh"), items));
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(0u, items[0].text.rfind("Hiba: ", 0)) << items[0].text;
  }
}

TEST_F(PellixFront, EveryMessageGoesIntoOneItemInDocumentOrder) {
  std::vector<Item> items;
  ASSERT_EQ(15,
            Write(Proba("proba.xsd", "abc", "\n<tetel ertek=\"123456789\"/>\n<tetel ertek=\"abcdefghij\"/>"), items));
  ASSERT_EQ(1u, items.size());
  const std::string& text = items[0].text;
  const size_t first = text.find("Hiba: ");
  // If the first search finds nothing, first is npos and first + 1 wraps to 0. The second search
  // then covers the whole text and fails as well, so the one assertion on second covers both. The
  // search minds letter case and does not match the "hiba: " of a fatal message.
  const size_t second = text.find("Hiba: ", first + 1);
  ASSERT_NE(std::string::npos, second) << text;
  EXPECT_EQ(std::string::npos, text.find("Hiba: ", second + 1)) << text;
  EXPECT_NE(std::string::npos, text.find(" sor: 3 oszlop: ")) << text;
  EXPECT_LT(text.find(" sor: 3 oszlop: "), text.find(" sor: 4 oszlop: ")) << text;
  EXPECT_EQ("\r\n", text.substr(text.size() - 2));
}

TEST_F(PellixFront, DispatchesByRootAndChecksTheCertificateSchemaName) {
  // The table below keeps only the pointer from dom.c_str(), so dom has to outlive the loop and
  // stay unchanged.
  const std::string dom = "DOM feldolgozási hiba történt! Fájl: t.xml\nTovábbi információk:\n ";
  const struct {
    const char* name;
    std::string text;
    int code;
    const char* itemStarts;
  } cases[] = {
      {"another certificate schema name", Root("tanusitvanyok", "C:\\Noxk\\tanusitvany2.xsd"), 0, dom.c_str()},
      {"instrument data with any schema", Root("muszeradat", "barmi.xsd"), 0, "Adatfeldolgozási hiba történt!"},
      {"no schema location", Root("muszeradat", ""), 0, dom.c_str()},
      {"only slashes", Root("jarmuvek", "\\//"), 0, dom.c_str()},
      {"the test schema still validates that root", Root("Jarmuvek", "jarmu.xsd"), 15, "Hiba: "},
      {"any other root", Root("valami", "valami.xsd"), 9, "Ismeretlen dokumentumtípus!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Item> items;
    EXPECT_EQ(c.code, Write(c.text, items, "t.xml"));
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(0u, items[0].text.rfind(c.itemStarts, 0)) << items[0].text;
    // A call code of 0 does not mean success here: the failure is in the item. Texts that begin
    // with "DOM" go with item code 16, the data processing ones with 17. Calls that answer 9 or 15
    // are left out of this check.
    if (c.code == 0) {
      EXPECT_EQ(std::string(c.itemStarts).rfind("DOM", 0) == 0 ? "16" : "17", items[0].code);
    }
  }
  // The certificate schema as a Windows path in capitals, or a folder name after the last slash,
  // reaches the certificate import: no certificates, no items.
  std::vector<Item> items;
  // In the second location a slash ends the text and the name before it still counts. The "\\//"
  // case above has nothing but slashes, so no name is left and the document is refused.
  for (const std::string& text :
       {Root("tanusitvanyok", "C:\\Noxk\\TANUSITVANY.XSD"), Root("Tanusitvanyok", "semak/tanusitvany/")}) {
    EXPECT_EQ(0, Write(text, items, "t.xml"));
    EXPECT_TRUE(items.empty());
  }
  // Vehicles with a capital, by the test schema, reach the vehicle import: no vehicles, no items.
  EXPECT_EQ(0, Write(Root("Jarmuvek", "jarmu.xsd", "forras=\"x\""), items, "t.xml"));
  EXPECT_TRUE(items.empty());
}

TEST_F(PellixFront, AFailureTextIsCutToTheMessageBuffer) {
  std::vector<Item> items;
  // The file name becomes part of the message, so a name of 20000 letters makes the text longer
  // than the buffer. What remains is one byte less than kMessageBytes, and the cut falls inside
  // the name.
  const std::string name(20000, 'n');
  EXPECT_EQ(0, Write(Root("muszeradat", ""), items, name));
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ(PellixWriter::kMessageBytes - 1, items[0].text.size());
  EXPECT_EQ(0u, items[0].text.rfind("DOM feldolgozási hiba történt! Fájl: nnn", 0));
}

// The parser alone, on the test schemas: nothing outside is asked for, and the three encodings
// read alike.
class PellixParserTest : public ::testing::Test {
protected:
  // The platform is started once for the suite, before the first parser is built, while each test
  // configures a parser of its own.
  static void SetUpTestSuite() { PellixParser::StartPlatform(); }
  void SetUp() override { parser.Configure(PELLIX_TEST_DATA "/schemas"); }
  PellixParser parser;
};

TEST_F(PellixParserTest, AsksForNothingADocumentNames) {
  for (const char* location : {"/etc/passwd", "../x.xsd", "http://127.0.0.1:9/x.xsd", "nincs.xsd"}) {
    SCOPED_TRACE(location);
    const std::string text = Proba(location, "abc");
    PellixParseErrorHandler errors;
    // The path is only a label for the document; the text itself comes from memory.
    PellixDocument doc = parser.Parse("/tmp/dok.xml", text.c_str(), text.size(), errors);
    EXPECT_NE(nullptr, doc);
    EXPECT_FALSE(errors.HasErrors()) << errors.GetText();
  }
  // The count covers all four parses, since they share one parser. Zero is stricter than a
  // refusal: the locations were not even asked for.
  EXPECT_EQ(0u, parser.RefusedRequests());
  // Roots differ by letter case and come in byte order, which puts the capital J first.
  EXPECT_EQ((std::vector<std::string>{"Jarmuvek", "jarmuvek", "lekerdezes", "muszeradat", "proba"}), parser.Roots());
}

TEST_F(PellixParserTest, ReadsTheThreeEncodingsAlike) {
  // The two letters take two bytes each in UTF-8 and one byte each in the other encodings, where
  // both have the same codes, F5 and FB. The declaration in the document alone tells the parser
  // how to read them.
  const struct {
    const char* encoding;
    std::string name;
  } cases[] = {{"UTF-8", "\xc5\x91\xc5\xb1"}, {"ISO-8859-2", "\xf5\xfb"}, {"windows-1250", "\xf5\xfb"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    const std::string text =
        std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?><proba nev=\"" + c.name + "\"/>";
    PellixParseErrorHandler errors;
    PellixDocument doc = parser.Parse("e.xml", text.c_str(), text.size(), errors);
    ASSERT_NE(nullptr, doc);
    EXPECT_FALSE(errors.HasErrors()) << errors.GetText();
    // The value belongs to the document, so doc has to live until the conversion below is done.
    const XMLCh* value = doc->getDocumentElement()->getAttribute(u"nev");
    EXPECT_EQ("őű", win1250::FromUtf16(std::u16string_view(value)));
  }
}

}  // namespace
