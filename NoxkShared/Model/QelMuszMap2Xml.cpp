// The unbound sender and the deliverable's current one, the record's set-up, the remarks text and
// the sender's log.
#include "QelMuszMap2Xml.h"

#include <chrono>
#include <cstring>
#include <exception>
#include <thread>

#include "QelUtils/Files.h"
#include "Win/DataFolder.h"
#include "XmlMessageFill.h"

namespace {

QelMuszMap2Xml* g_current = nullptr;

}  // namespace

QelMuszMap2Xml::QelMuszMap2Xml() {
  std::memset(record_, 0, sizeof record_);
  for (int i = 0; i < xmlrecord::kSlotCount; ++i) slots_[i] = record_ + xmlrecord::kSlotOffset[i];
}

QelMuszMap2Xml::~QelMuszMap2Xml() = default;

QelMuszMap2Xml& QelMuszMap2Xml::Current() {
  static QelMuszMap2Xml unbound;
  return g_current != nullptr ? *g_current : unbound;
}

void QelMuszMap2Xml::SetCurrent(QelMuszMap2Xml* sender) { g_current = sender; }

bool QelMuszMap2Xml::SendRecord(long, std::string*, std::string*, int, int) { return true; }

void QelMuszMap2Xml::FillRecord(MeasurementSource& map, int variant) {
  std::memset(record_, 0, sizeof record_);
  xmlfill::MessageFill fill(slots_, map, variant, *this);
  fill.Run();
}

bool QelMuszMap2Xml::FillRemarks(MeasurementSource& map, std::string& text, int variant) {
  static const char* const kFields[3] = {"MEGJEGYZES", "N_MEGJEGYZES_MUSZERES", "G_MEGJEGYZES_MUSZERES"};
  text.clear();
  std::string values[3];
  for (int i = 0; i < 3; ++i) {
    if (!map.GetValue(kFields[i], &values[i])) {
      AppendLog(MissingFieldEntry(kFields[i]));
      return false;
    }
  }
  if (variant == 0) text = values[0];
  else if (variant == 1 || variant == 2) text = values[0] + "\r\n" + values[variant];
  return true;
}

std::string QelMuszMap2Xml::HeaderEntry(const std::string& fileName) {
  return "\r\n\r\n" + fileName + ": tanúsítvány\r\n---------------------------------\r\n";
}

std::string QelMuszMap2Xml::MissingFieldEntry(const std::string& field) {
  return field + " mező nincs a műszermap-ban.\r\n";
}

void QelMuszMap2Xml::AppendLog(const std::string& entry) {
  std::string path;
  try {
    path = win::DataFile(kLogFileName);
  } catch (const std::exception&) {
    return;  // no data folder: dropped, as an unopenable log is
  }
  // The file object creates the file 0600 and never opens it through a symbolic link.
  Files file;
  if (!file.Open(path.c_str(), 'w', false)) return;
  // The post thread and other processes append to the same log; a range another writer holds
  // is free again within moments, so the entry waits for it briefly instead of being lost.
  for (int attempt = 0; attempt < 500; ++attempt) {
    if (file.AppendLocked(entry.data(), static_cast<uint32_t>(entry.size())) >= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
