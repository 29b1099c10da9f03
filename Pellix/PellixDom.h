// Walks over a parsed document that cost what they visit, once. Xerces's own element lists walk
// the tree from their top again for every length and for every item before the last one asked
// for, so a loop over a long list would take time in the square of the document's size.
#pragma once

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

#include <vector>

// The elements of one tag name at any depth below a node, in document order, gathered in one
// walk when made: length and items are answered from that, without walking again. The tree must
// not change while the list is used (the importers only read it).
class PellixElementList : public xercesc::DOMNodeList {
public:
  // A null parent gives an empty list.
  PellixElementList(const xercesc::DOMNode* parent, const XMLCh* name);

  xercesc::DOMNode* item(XMLSize_t index) const override;
  XMLSize_t getLength() const override { return elements.size(); }
  const xercesc::DOMElement* Element(XMLSize_t index) const;

private:
  std::vector<xercesc::DOMElement*> elements;
};

// The first element of the tag name below the node in document order (null when there is none or
// no node); the walk stops there.
const xercesc::DOMElement* PellixFirstBelow(const xercesc::DOMNode* parent, const XMLCh* name);
