// The sender of stored measurements to the receiving service, one per deliverable. Until the
// deliverable binds its exchange library the sender is unbound: it answers true and sends
// nothing. The model reaches it only through SendRecord.
#pragma once

#include <string>

class QelMuszMap2Xml {
public:
  QelMuszMap2Xml() = default;
  QelMuszMap2Xml(const QelMuszMap2Xml&) = delete;
  QelMuszMap2Xml& operator=(const QelMuszMap2Xml&) = delete;
  virtual ~QelMuszMap2Xml();

  // The deliverable's sender; the unbound one unless another was put in place.
  static QelMuszMap2Xml& Current();
  // Puts the deliverable's (or a test's) sender in place; nullptr returns to the unbound one.
  static void SetCurrent(QelMuszMap2Xml* sender);

  // Posts the stored measurement of the id; false with the reason in *err. Unbound: true.
  virtual bool SendRecord(long id, std::string* scratch, std::string* err, int mode, int flag);
};
