// The importers' element lists: the same elements in the same order as the parser's own lists,
// whatever the nesting, and the first one found without walking on.
#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <string>

#include "ParserSuite.h"
#include "Pellix/PellixDom.h"

namespace {

using namespace xercesc;

// Parses small documents and compares PellixElementList and PellixFirstBelow with the parser's own
// getElementsByTagName. Each x element carries a number in its n attribute, so a list can be
// written as a string such as "1 2 3 " and a wrong order shows as well as a missing element. The
// parser is shared by the suite, while the parsed documents belong to the single test.
class PellixDomWalk : public ParserSuite {
protected:
  const DOMDocument* Parse(const std::string& text) {
    PellixParseErrorHandler handler;
    // The document is kept in the fixture, so the raw pointer returned below, and the elements
    // reached from it, stay valid until the test ends.
    documents.push_back(parser->Parse("proba.xml", text.c_str(), text.size(), handler));
    EXPECT_FALSE(handler.HasErrors()) << handler.GetText();
    return documents.back().get();
  }
  // Each element's `n` attribute in list order.
  static std::string Order(const DOMNodeList& list) {
    std::string order;
    for (XMLSize_t i = 0; i < list.getLength(); ++i)
      order += PellixNarrow(static_cast<const DOMElement*>(list.item(i))->getAttribute(u"n")) + " ";
    return order;
  }
};

TEST_F(PellixDomWalk, ListsWhatTheParsersOwnListsHoldInTheirOrder) {
  const struct {
    const char* name;
    const char* text;
    const char* order;
  } cases[] = {
      {"siblings", "<r><x n='1'/><y/><x n='2'/><x n='3'/></r>", "1 2 3 "},
      {"nested in each other", "<r><x n='1'><x n='2'><x n='3'/></x></x><x n='4'/></r>", "1 2 3 4 "},
      {"deep, then a sibling far up", "<r><a><b><c><x n='1'/></c></b></a><x n='2'/><a><x n='3'/></a></r>", "1 2 3 "},
      {"text, comments and other names between", "<r>t<!--c--><y><x n='1'/>u</y><?p q?><x n='2'>v</x></r>", "1 2 "},
      {"none", "<r><y><z/></y></r>", ""},
      {"the root itself is not below itself", "<x n='0'><x n='1'/></x>", "1 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DOMElement* root = Parse(c.text)->getDocumentElement();
    const PellixElementList list(root, u"x");
    EXPECT_EQ(c.order, Order(list));
    // The expected string is written by hand, so this second comparison ties it to the parser's
    // own list.
    EXPECT_EQ(Order(*root->getElementsByTagName(u"x")), Order(list));
    const DOMElement* first = PellixFirstBelow(root, u"x");
    EXPECT_EQ(list.getLength() > 0 ? list.Element(0) : nullptr, first);
    // The index just past the end gives null: item(3) for a list of three, item(0) for an empty
    // one.
    EXPECT_EQ(nullptr, list.item(list.getLength()));
  }
  // Below an inner element only its own descendants count.
  const DOMElement* root = Parse("<r><a><x n='1'/></a><x n='2'/></r>")->getDocumentElement();
  const DOMElement* a = PellixFirstBelow(root, u"a");
  EXPECT_EQ("1 ", Order(PellixElementList(a, u"x")));
  // A null root is accepted and behaves like an element with nothing below it.
  EXPECT_EQ(0u, PellixElementList(nullptr, u"x").getLength());
  EXPECT_EQ(nullptr, PellixFirstBelow(nullptr, u"x"));
}

}  // namespace
