// The client dataset's XML data packet read back by Xerces: field names, types and widths, one
// row per posted row, null fields absent, escaped and accented texts intact; the folder chooser's
// start folder and result.
#include "Vcl/ClientDataSet.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "QelTest.h"
#include "Vcl/SelectDirectory.h"
#include "Vcl/Exceptions.h"
#include "Win/CodePage.h"

namespace clientdataset_test {

namespace x = xercesc;

std::string Narrow(const XMLCh* text) { return win1250::FromUtf16(std::u16string(text)); }

struct Packet {
  std::vector<std::map<std::string, std::string>> fields;
  std::vector<std::map<std::string, std::string>> rows;
};

std::map<std::string, std::string> Attributes(const x::DOMElement* e) {
  std::map<std::string, std::string> a;
  const x::DOMNamedNodeMap* list = e->getAttributes();
  for (XMLSize_t i = 0; i < list->getLength(); ++i) a[Narrow(list->item(i)->getNodeName())] = Narrow(list->item(i)->getNodeValue());
  return a;
}

Packet Parse(const std::string& text) {
  x::XMLPlatformUtils::Initialize();
  Packet packet;
  {
    x::XercesDOMParser parser;
    x::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "packet");
    parser.parse(source);
    EXPECT_EQ(0u, parser.getErrorCount());
    x::DOMDocument* doc = parser.getDocument();
    EXPECT_EQ("DATAPACKET", Narrow(doc->getDocumentElement()->getTagName()));
    x::DOMNodeList* fields = doc->getElementsByTagName(u"FIELD");
    for (XMLSize_t i = 0; i < fields->getLength(); ++i)
      packet.fields.push_back(Attributes(static_cast<x::DOMElement*>(fields->item(i))));
    x::DOMNodeList* rows = doc->getElementsByTagName(u"ROW");
    for (XMLSize_t i = 0; i < rows->getLength(); ++i) packet.rows.push_back(Attributes(static_cast<x::DOMElement*>(rows->item(i))));
  }
  x::XMLPlatformUtils::Terminate();
  return packet;
}

TEST(ClientDataSet, APacketHoldsTheFieldDefinitionsAndOneRowWithNullsLeftOutAndTextsIntact) {
  vcl::TClientDataSet cds("cdsTest");
  cds.AddFieldDef("NAME", vcl::FieldType::String, 10);
  cds.AddFieldDef("COUNT", vcl::FieldType::Integer);
  cds.AddFieldDef("SENT", vcl::FieldType::Date);
  cds.AddFieldDef("ARRIVED", vcl::FieldType::Date);
  cds.CreateDataSet();
  cds.Append();
  cds.SetField("NAME", std::string("<\xE1&\"'> hosszabb"));
  cds.SetField("COUNT", 7);
  cds.SetField("SENT", vcl::FieldDate{2024, 1, 31});
  cds.SetField("ARRIVED", std::string());
  cds.Post();
  const std::string text = cds.SaveToString();
  EXPECT_NE(std::string::npos, text.find("encoding=\"UTF-8\"")) << text;
  const Packet packet = Parse(text);
  ASSERT_EQ(4u, packet.fields.size());
  const std::vector<std::map<std::string, std::string>> fields = {
      {{"attrname", "NAME"}, {"fieldtype", "string"}, {"WIDTH", "10"}},
      {{"attrname", "COUNT"}, {"fieldtype", "i4"}},
      {{"attrname", "SENT"}, {"fieldtype", "date"}},
      {{"attrname", "ARRIVED"}, {"fieldtype", "date"}},
  };
  EXPECT_EQ(fields, packet.fields);
  ASSERT_EQ(1u, packet.rows.size());
  const std::map<std::string, std::string> row = {{"NAME", "<\xE1&\"'> hos"}, {"COUNT", "7"}, {"SENT", "20240131"}};
  EXPECT_EQ(row, packet.rows[0]);

  // A new data set starts without the rows of the last one.
  cds.Close();
  cds.CreateDataSet();
  cds.Append();
  cds.SetField("COUNT", 1);
  cds.Post();
  const Packet second = Parse(cds.SaveToString());
  ASSERT_EQ(1u, second.rows.size());
  EXPECT_EQ((std::map<std::string, std::string>{{"COUNT", "1"}}), second.rows[0]);
  cds.Close();
  EXPECT_THROW(cds.SaveToString(), vcl::Exception);
}

TEST(SelectDirectory, AStartFolderThatIsNoFolderIsEmptiedAndOnlyAPickReplacesTheFolder) {
  qeltest::TempDir dir("selectdir");
  std::string seenCaption, seenStart;
  std::string answer;
  bool pick = false;
  vcl::SetDirectoryChooser([&](const std::string& caption, std::string& folder) {
    seenCaption = caption;
    seenStart = folder;
    if (pick) folder = answer;
    return pick;
  });
  struct Case {
    const char* name;
    std::string start;
    bool pick;
    std::string expectedStart;
    std::string result;
  };
  const std::vector<Case> cases = {
      {"an existing folder, cancelled", dir.Dir(), false, dir.Dir(), dir.Dir()},
      {"a missing folder, cancelled", dir.Path("nincs"), false, "", dir.Path("nincs")},
      {"a missing folder, picked", dir.Path("nincs"), true, "", dir.Path("valasztott")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pick = c.pick;
    answer = dir.Path("valasztott");
    std::string folder = c.start;
    EXPECT_EQ(c.pick, vcl::SelectDirectory("Felirat", folder));
    EXPECT_EQ("Felirat", seenCaption);
    EXPECT_EQ(c.expectedStart, seenStart);
    EXPECT_EQ(c.result, folder);
  }
  vcl::SetDirectoryChooser({});
}

}  // namespace clientdataset_test
