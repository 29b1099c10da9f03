// The sender of stored measurements to the receiving service, one per deliverable. Until the
// deliverable binds its exchange library the sender is unbound: it answers true and sends
// nothing. The model reaches it only through SendRecord. The sender owns the message record it
// fills for every message, and writes the sender's log.
#pragma once

#include <string>

#include "MeasurementSource.h"
#include "XmlMessageRecord.h"

class QelMuszMap2Xml {
public:
  // The log of the messages built and the remarks fields missing, in the data folder.
  static constexpr const char* kLogFileName = "tarnguixml.log";

  // The record zeroed, the slot table pointing into it.
  QelMuszMap2Xml();
  QelMuszMap2Xml(const QelMuszMap2Xml&) = delete;
  QelMuszMap2Xml& operator=(const QelMuszMap2Xml&) = delete;
  virtual ~QelMuszMap2Xml();

  // The deliverable's sender; the unbound one unless another was put in place.
  static QelMuszMap2Xml& Current();
  // Puts the deliverable's (or a test's) sender in place; nullptr returns to the unbound one.
  static void SetCurrent(QelMuszMap2Xml* sender);

  // Posts the stored measurement of the id; false with the reason in *err. Unbound: true.
  virtual bool SendRecord(long id, std::string* scratch, std::string* err, int mode, int flag);

  // Fills the record from the map for the variant (0 subjective, 1 normal, 2 gas). A value too
  // short for its cut leaves by std::out_of_range with the slots written so far; so does any
  // error of the map.
  void FillRecord(MeasurementSource& map, int variant);
  // The remarks text of the variant; false, with one log line naming it, when a remarks field is
  // missing from the map.
  bool FillRemarks(MeasurementSource& map, std::string& text, int variant);

  // The log entry that opens a message, for the local file name.
  static std::string HeaderEntry(const std::string& fileName);
  static std::string MissingFieldEntry(const std::string& field);
  // Appends the entry to the log: opened per write, never through a link, created 0600, written
  // under a lock of its range; dropped silently when the log cannot be opened.
  static void AppendLog(const std::string& entry);

  const char* Record() const { return record_; }
  // What the exchange library is given: entry n points at slot n.
  char* const* SlotTable() const { return slots_; }
  const char* Slot(int slot) const { return slots_[slot]; }

private:
  char record_[xmlrecord::kRecordSize];
  char* slots_[xmlrecord::kSlotCount];
};
