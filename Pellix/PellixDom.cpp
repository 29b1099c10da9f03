// The document-order walk below a node: down to the first child, else on to the next sibling,
// else up until a sibling follows; never above the node it started from, never recursive.
#include "PellixDom.h"

#include <xercesc/util/XMLString.hpp>

using namespace xercesc;

namespace {

// Calls `found` for each element of the name below `parent` until it answers false.
template <typename Found>
void Walk(const DOMNode* parent, const XMLCh* name, Found found) {
  if (parent == nullptr || name == nullptr) return;
  DOMNode* node = parent->getFirstChild();
  while (node != nullptr) {
    if (node->getNodeType() == DOMNode::ELEMENT_NODE && XMLString::equals(node->getNodeName(), name) &&
        !found(static_cast<DOMElement*>(node)))
      return;
    if (DOMNode* child = node->getFirstChild()) {
      node = child;
      continue;
    }
    while (node != nullptr && node != parent && node->getNextSibling() == nullptr) node = node->getParentNode();
    if (node == parent || node == nullptr) return;
    node = node->getNextSibling();
  }
}

}  // namespace

PellixElementList::PellixElementList(const DOMNode* parent, const XMLCh* name) {
  Walk(parent, name, [this](DOMElement* element) {
    elements.push_back(element);
    return true;
  });
}

DOMNode* PellixElementList::item(XMLSize_t index) const { return index < elements.size() ? elements[index] : nullptr; }

const DOMElement* PellixElementList::Element(XMLSize_t index) const {
  return index < elements.size() ? elements[index] : nullptr;
}

const DOMElement* PellixFirstBelow(const DOMNode* parent, const XMLCh* name) {
  const DOMElement* first = nullptr;
  Walk(parent, name, [&first](DOMElement* element) {
    first = element;
    return false;
  });
  return first;
}
