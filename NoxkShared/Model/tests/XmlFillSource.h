// A measurement source held in memory for the message fill's tests, and a sender whose record
// the tests read slot by slot, with its log in a temporary data folder.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "DbIds/FixedIds.h"
#include "MeasurementSource.h"
#include "QelMuszMap2Xml.h"
#include "QelTest.h"
#include "Win/DataFolder.h"
#include "XmlMessageFill.h"
#include "XmlMessageRecord.h"

namespace xmltest {

using ids::Code;

class MemorySource : public MeasurementSource {
public:
  MemorySource() = default;
  MemorySource(std::initializer_list<std::pair<const std::string, std::string>> v) : values(v) {}

  bool GetValue(std::string name, std::string* out) override {
    out->clear();
    const auto it = values.find(name);
    if (it == values.end()) return false;
    *out = it->second;
    return true;
  }
  bool GetSubjResultCode(std::string field, std::string& code) override {
    const auto it = subjective.find(field);
    code = it == subjective.end() ? std::string() : it->second;
    return !code.empty();
  }
  std::string GetTanusitvanyTipus() override { return type; }
  int GetAllowedCertificateKinds(std::string haId, std::string kvoId, std::string nature, AllowedKinds& out) override {
    askedFor = haId + "|" + kvoId + "|" + nature;
    out = kinds;
    return kindsResult;
  }
  // The first allowed kind the fill will find (fuel and class held, one kind listed).
  MemorySource& Allowed(int n) {
    values.emplace("HAJTOANYAG_ID", Code(1));
    values.emplace("KORNYEZETVEDELMI_OSZTALY_ID", Code(1));
    kinds["0"]["TAF_ID"] = Code(n);
    return *this;
  }
  MemorySource& Remarks(const std::string& common = "M", const std::string& normal = "N",
                        const std::string& gas = "G") {
    values["MEGJEGYZES"] = common;
    values["N_MEGJEGYZES_MUSZERES"] = normal;
    values["G_MEGJEGYZES_MUSZERES"] = gas;
    return *this;
  }

  std::map<std::string, std::string> values;
  std::map<std::string, std::string> subjective;
  std::string type;
  AllowedKinds kinds;
  int kindsResult = 0;
  std::string askedFor;
};

// A sender with its log in a folder of its own.
class FillTest : public ::testing::Test {
protected:
  FillTest() {
    env.Set("STAVELO_DATA", dir.Dir().c_str());
    win::ResetDataFolder();
  }
  ~FillTest() override { win::ResetDataFolder(); }

  std::string Slot(int n) const { return sender.Slot(n); }
  // Every non-empty slot, by number.
  std::map<int, std::string> Written() const {
    std::map<int, std::string> written;
    for (int i = 0; i < xmlrecord::kSlotCount; ++i)
      if (sender.Slot(i)[0] != 0) written[i] = sender.Slot(i);
    return written;
  }
  // The written slots in [first, last].
  std::map<int, std::string> Written(int first, int last) const {
    std::map<int, std::string> all = Written(), part;
    for (const auto& [slot, text] : all)
      if (slot >= first && slot <= last) part[slot] = text;
    return part;
  }
  // Nothing but zeros behind each slot's terminator.
  bool TailsClean() const {
    for (int i = 0; i < xmlrecord::kSlotCount; ++i) {
      const char* s = sender.Slot(i);
      for (size_t b = std::strlen(s); b < xmlrecord::kSlotCapacity[i]; ++b)
        if (s[b] != 0) return false;
    }
    return true;
  }
  std::string Log() const { return dir.Content(QelMuszMap2Xml::kLogFileName); }

  qeltest::TempDir dir{"xmlfill"};
  qeltest::EnvGuard env;
  QelMuszMap2Xml sender;
};

}  // namespace xmltest
