// A client data set's XML packet as a test reads it back: the root's tag and the attributes of
// every FIELD and ROW element, texts in the system's code page. Users link Xerces-C.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "Win/CodePage.h"

namespace qeltest {

struct DataPacket {
  std::string root;  // empty when nothing could be read
  std::vector<std::map<std::string, std::string>> fields;
  std::vector<std::map<std::string, std::string>> rows;
};

namespace data_packet {

inline std::string Narrow(const XMLCh* text) { return win1250::FromUtf16(std::u16string(text)); }

inline std::map<std::string, std::string> Attributes(const xercesc::DOMElement* e) {
  std::map<std::string, std::string> a;
  const xercesc::DOMNamedNodeMap* list = e->getAttributes();
  for (XMLSize_t i = 0; i < list->getLength(); ++i)
    a[Narrow(list->item(i)->getNodeName())] = Narrow(list->item(i)->getNodeValue());
  return a;
}

inline std::vector<std::map<std::string, std::string>> All(xercesc::DOMDocument* doc, const char16_t* tag) {
  std::vector<std::map<std::string, std::string>> out;
  xercesc::DOMNodeList* list = doc->getElementsByTagName(tag);
  for (XMLSize_t i = 0; i < list->getLength(); ++i)
    out.push_back(Attributes(static_cast<xercesc::DOMElement*>(list->item(i))));
  return out;
}

// `parse` feeds the parser; the packet is read without a parse error.
template <class Parse>
DataPacket Read(Parse parse) {
  xercesc::XMLPlatformUtils::Initialize();
  DataPacket packet;
  {
    xercesc::XercesDOMParser parser;
    parse(parser);
    EXPECT_EQ(0u, parser.getErrorCount());
    if (xercesc::DOMDocument* doc = parser.getDocument(); doc != nullptr && doc->getDocumentElement() != nullptr) {
      packet.root = Narrow(doc->getDocumentElement()->getTagName());
      packet.fields = All(doc, u"FIELD");
      packet.rows = All(doc, u"ROW");
    }
  }
  xercesc::XMLPlatformUtils::Terminate();
  return packet;
}

}  // namespace data_packet

inline DataPacket ReadDataPacketText(const std::string& text) {
  return data_packet::Read([&text](xercesc::XercesDOMParser& parser) {
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "packet");
    parser.parse(source);
  });
}

inline DataPacket ReadDataPacketFile(const std::string& path) {
  return data_packet::Read([&path](xercesc::XercesDOMParser& parser) { parser.parse(path.c_str()); });
}

}  // namespace qeltest
