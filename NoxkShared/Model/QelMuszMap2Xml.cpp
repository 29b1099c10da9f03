// The unbound sender and the deliverable's current one.
#include "QelMuszMap2Xml.h"

namespace {

QelMuszMap2Xml* g_current = nullptr;

}  // namespace

QelMuszMap2Xml::~QelMuszMap2Xml() = default;

QelMuszMap2Xml& QelMuszMap2Xml::Current() {
  static QelMuszMap2Xml unbound;
  return g_current != nullptr ? *g_current : unbound;
}

void QelMuszMap2Xml::SetCurrent(QelMuszMap2Xml* sender) { g_current = sender; }

bool QelMuszMap2Xml::SendRecord(long, std::string*, std::string*, int, int) { return true; }
