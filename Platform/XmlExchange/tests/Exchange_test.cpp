// The documents both sides read: what the compiled schema and the version check make of outside
// bytes, and that nothing is fetched or expanded from outside the document.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Exchange.h"
#include "XmlExchangeApi/XmlExchangeApi.h"

namespace {

// Both arguments go in unescaped, so a row can pass markup that is broken or refused on purpose.
// The namespace declaration written here counts as one of the root's attributes, which the rows at
// the attribute bound rely on.
std::string Message(const std::string& attributes, const std::string& slots) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><measurementMessage xmlns=\"urn:stavelo:xmlexchange\" " +
         attributes + ">" + slots + "</measurementMessage>";
}

struct Row {
  const char* name;
  std::string bytes;
  // What Parse must return for these bytes; 0 means the document is accepted.
  uint32_t code;
};

// `levels` elements, each inside the one before, inside a slot.
std::string Deep(size_t levels) {
  std::string t;
  // Counting starts at 2 because the root and the slot are the first two levels: for 64, 62
  // elements are written here and the document is exactly 64 deep.
  for (size_t i = 2; i < levels; ++i) t += "<m:x>";
  for (size_t i = 2; i < levels; ++i) t += "</m:x>";
  return "<slot number=\"0\" xmlns:m=\"urn:stavelo:xmlexchange\">" + t + "</slot>";
}

std::vector<Row> Rows() {
  const std::string ok = "version=\"1\" sendMode=\"1\" measurementId=\"12\"";
  std::string attributes = ok, declarations = ok, names;
  // With the root's namespace declaration and its three attributes, 128 in all.
  for (unsigned i = 4; i < xmlexchange::kMaxAttributes; ++i) attributes += " a" + std::to_string(i) + "=\"1\"";
  // The same count made of prefix declarations, 124 here after the first four, so the row that
  // adds one more shows that declarations use up the attribute bound too.
  for (unsigned i = 4; i < xmlexchange::kMaxAttributes; ++i) declarations += " xmlns:p" + std::to_string(i) + "=\"u\"";
  // As many distinct names as the bound itself; the root's own name already takes the document
  // past it.
  for (unsigned i = 0; i < xmlexchange::kMaxNames; ++i) names += "<n" + std::to_string(i) + "/>";
  // A document at a bound is still parsed and gets the schema's code,
  // XMLEXCHANGE_INVALID_XML_FORMAT; one step past it gets XMLEXCHANGE_INVALID_XML, so each pair
  // pins the exact limit. The cut at 120 bytes falls inside the root's start tag, in the name
  // measurementId. Version 2 carries an unknown element as well, which shows that the version
  // decides the code before the content does.
  return {
      {"a message", Message(ok, "<slot number=\"0\">ABC</slot><slot number=\"351\">x</slot>"), 0},
      {"cut off", Message(ok, "<slot number=\"0\">ABC</slot>").substr(0, 120), XMLEXCHANGE_INVALID_XML},
      {"not XML", "POST / HTTP/1.1", XMLEXCHANGE_INVALID_XML},
      {"version 2", Message("version=\"2\" sendMode=\"1\" measurementId=\"12\"", "<other/>"), XMLEXCHANGE_BAD_VERSION},
      {"no version", Message("sendMode=\"1\" measurementId=\"12\"", ""), XMLEXCHANGE_INVALID_XML_FORMAT},
      {"slot 352", Message(ok, "<slot number=\"352\">x</slot>"), XMLEXCHANGE_INVALID_XML_FORMAT},
      {"a slot twice", Message(ok, "<slot number=\"3\">x</slot><slot number=\"3\">y</slot>"),
       XMLEXCHANGE_INVALID_XML_FORMAT},
      {"empty slot", Message(ok, "<slot number=\"3\"></slot>"), XMLEXCHANGE_INVALID_XML_FORMAT},
      {"1000 characters", Message(ok, "<slot number=\"3\">" + std::string(1000, 'a') + "</slot>"), 0},
      {"1001 characters", Message(ok, "<slot number=\"3\">" + std::string(1001, 'a') + "</slot>"),
       XMLEXCHANGE_INVALID_XML_FORMAT},
      {"identifier 0", Message("version=\"1\" sendMode=\"1\" measurementId=\"0\"", ""), XMLEXCHANGE_INVALID_XML_FORMAT},
      {"no namespace", "<measurementMessage version=\"1\" sendMode=\"1\" measurementId=\"1\"/>",
       XMLEXCHANGE_INVALID_XML_FORMAT},
      {"unknown root", "<x xmlns=\"urn:stavelo:xmlexchange\" version=\"1\"/>", XMLEXCHANGE_INVALID_XML_FORMAT},
      {"credential over 64",
       "<answer xmlns=\"urn:stavelo:xmlexchange\" version=\"1\" code=\"0x00000000\" login=\"" + std::string(65, 'a') +
           "\" password=\"b\"/>",
       XMLEXCHANGE_INVALID_XML_FORMAT},
      // The bounds are checked before the parse: beyond them the bytes are not read as XML.
      {"64 levels", Message(ok, Deep(xmlexchange::kMaxDepth)), XMLEXCHANGE_INVALID_XML_FORMAT},
      {"65 levels", Message(ok, Deep(xmlexchange::kMaxDepth + 1)), XMLEXCHANGE_INVALID_XML},
      {"120 000 levels", Message(ok, Deep(120000)), XMLEXCHANGE_INVALID_XML},
      {"128 attributes", Message(attributes, ""), XMLEXCHANGE_INVALID_XML_FORMAT},
      {"129 attributes", Message(attributes + " z=\"1\"", ""), XMLEXCHANGE_INVALID_XML},
      {"129 with namespace declarations", Message(declarations + " xmlns:z=\"u\"", ""), XMLEXCHANGE_INVALID_XML},
      {"1000 names and more", Message(ok, names), XMLEXCHANGE_INVALID_XML},
  };
}

TEST(ExchangeDocument, ReadsWhatTheSchemaAllowsAndNamesWhatItRefuses) {
  for (const Row& r : Rows()) {
    // Names the row in a failure message, since the expectation below is shared by all of them and
    // does not stop the loop.
    SCOPED_TRACE(r.name);
    xmlexchange::Document doc;
    EXPECT_EQ(r.code, xmlexchange::Parse(r.bytes, doc));
  }
}

// The schema's grammar is shared by every parse of the process: threads reading at once each
// get what a parse alone answers.
TEST(ExchangeDocument, ThreadsReadingAtOnceGetWhatAParseAloneAnswers) {
  // Built once before the threads start and only read by them, so it needs no lock.
  const std::vector<Row> rows = Rows();
  // Atomic because the four threads count into it; they report through this number instead of
  // expecting on their own.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&rows, &wrong, t] {
      for (int round = 0; round < 50; ++round)
        for (size_t i = 0; i < rows.size(); ++i) {
          // Each thread starts one row further on, so different documents tend to meet in the
          // parser at the same moment. With 21 rows, at i = 20 thread 0 reads row 20 while thread
          // 1 wraps round to row 0.
          const Row& r = rows[(i + static_cast<size_t>(t)) % rows.size()];
          xmlexchange::Document doc;
          if (xmlexchange::Parse(r.bytes, doc) != r.code) ++wrong;
        }
    });
  // Joined before the count is read, and before rows and wrong, which the threads hold by
  // reference, go out of scope.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(0, wrong.load());
}

TEST(ExchangeDocument, FetchesAndExpandsNothingFromOutside) {
  const std::string outside =
      "<?xml version=\"1.0\"?><!DOCTYPE measurementMessage [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>"
      "<measurementMessage xmlns=\"urn:stavelo:xmlexchange\" version=\"1\" sendMode=\"1\" measurementId=\"1\">"
      "<slot number=\"0\">&e;</slot></measurementMessage>";
  xmlexchange::Document doc;
  // The code is left unchecked: what matters is that no text of the named file reaches the slot,
  // whether or not the document is refused.
  xmlexchange::Parse(outside, doc);
  EXPECT_EQ("", doc.Child("slot"));
  // Each entity ten of the one before: a billion letters if it were expanded.
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\">";
  for (char c = 'b'; c <= 'j'; ++c) {
    laughs += std::string("<!ENTITY ") + c + " \"";
    // Each entity refers to the one a letter earlier: b is ten times &a;, so 100 letters, c is
    // 1000, and so on up to j.
    for (int i = 0; i < 10; ++i) laughs += std::string("&") + static_cast<char>(c - 1) + ";";
    laughs += "\">";
  }
  laughs += "]><m>&j;</m>";
  // Any refusal will do here; the test does not pin which code is returned.
  EXPECT_NE(0u, xmlexchange::Parse(laughs, doc));
}

TEST(ExchangeDocument, ASlotsTextIsAllTheTextBelowIt) {
  // One slot mixes plain text, a CDATA section, a character reference, an entity and a comment.
  // The pieces must join in document order, with the markup inside CDATA kept literally and the
  // comment leaving no gap. The carriage return is written as a reference because a parser turns a
  // raw one into a line feed.
  const std::string text =
      "<?xml version=\"1.0\"?><measurementMessage xmlns=\"urn:stavelo:xmlexchange\" version=\"1\" "
      "sendMode=\"1\" measurementId=\"1\"><slot number=\"5\">el<![CDATA[s\xC5\x91 <sor>]]>&#xD;&amp;"
      "<!-- megjegyz\xC3\xA9s -->v\xC3\xA9ge</slot></measurementMessage>";
  xmlexchange::Document doc;
  ASSERT_EQ(0u, xmlexchange::Parse(text, doc));
  EXPECT_EQ("els\xC5\x91 <sor>\r&v\xC3\xA9ge", doc.Child("slot"));
}

TEST(ExchangeDocument, RendersSlotsThatReadBackUnchanged) {
  xmlexchange::Document doc;
  doc.root = "measurementMessage";
  // The identifier is larger than 32 bits can hold (4294967295 at most), so it comes back whole
  // only if no step narrows it.
  doc.attributes = {{"version", "1"}, {"sendMode", "2"}, {"measurementId", "9999999999"}};
  // Characters that plain output would lose or break: carriage returns, which parsing normalises
  // to line feeds unless they are written as references, then markup characters, both quotes and a
  // two-byte UTF-8 letter.
  const std::string text = "a\r\nb\r\tc <&> \"'\xC5\x91";
  doc.children.push_back({"slot", "7", text});
  xmlexchange::Document back;
  ASSERT_EQ(0u, xmlexchange::Parse(xmlexchange::Render(doc), back));
  // Stops the test here if the count is wrong, since the lines below index the first child.
  ASSERT_EQ(1u, back.children.size());
  EXPECT_EQ(text, back.children[0].text);
  EXPECT_EQ("7", back.children[0].number);
  EXPECT_EQ("9999999999", back.Attribute("measurementId"));
}

}  // namespace
