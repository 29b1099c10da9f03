// Maps for the evaluation checks' tests: certificate data set by name, a group-1 grid whose
// normal (column 3) and gas (column 4) measured-value columns can be shown or hidden, and the
// deliverable variant switched for one scope; a check's appended text and flag asserted.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GridModel.h"
#include "HungarianNumeric.h"
#include "ModelBuilder.h"
#include "ModelVariant.h"
#include "QelMuszMap.h"

namespace evaltest {

using modeltest::Id;
using modeltest::ModelBuilder;
using Values = std::vector<std::pair<std::string, std::string>>;

// Certificate data fields with their values; a field not listed is not held by the map.
inline void SetData(QelMuszMap& m, const Values& values) {
  ModelBuilder b(m);
  for (const auto& [field, value] : values) b.DataField(field, 1, value);
}

// The base values followed by more.
inline Values With(Values base, const Values& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// Group 1 with the normal column at position 3 and the gas column at position 4, a member "1_1"
// holding the given cell fields, each column shown ("1") or hidden ("0").
inline void MeasuredColumns(QelMuszMap& m, const std::vector<std::string>& normalFields,
                            const std::vector<std::string>& gasFields, const std::string& normalShown = "1",
                            const std::string& gasShown = "1") {
  std::vector<std::pair<std::string, std::string>> normal, gas;
  for (const auto& f : normalFields) normal.emplace_back(f, Id(3));
  for (const auto& f : gasFields) gas.emplace_back(f, Id(3));
  gridtest::Member(m, "1_1", Id(1), 1, "1", "1",
                   {{"c3", "3", normal, Id(4), normalShown}, {"c4", "4", gas, Id(4), gasShown}});
  gridtest::Column(m, Id(1), Id(3), "3", "Normál");
  gridtest::Column(m, Id(1), Id(4), "4", "Gázos");
  ModelBuilder b(m);
  for (const auto& f : normalFields) b.Register(f, 1);
  for (const auto& f : gasFields) b.Register(f, 1);
}

inline void SetCell(QelMuszMap& m, const std::string& field, const std::string& value) {
  m.CreateValue("1_1", "CELLAMEZOK_ADATAI", field) = value;
}

inline std::string Value(QelMuszMap& m, const std::string& field) {
  std::string value = "<nincs>";
  if (!m.GetValue(field, &value)) return "<nincs>";
  return value;
}

// The text a check's messages are appended to.
inline const std::string kPrior = "elozo\r\n";

// A check that appends its messages to the text and sets its flag, run from the flag's opposite so
// that every case shows the flag written.
template <class Check>
void ExpectTextCheck(bool ok, bool flagAfter, const std::string& added, Check check) {
  std::string text = kPrior;
  bool flag = !flagAfter;
  EXPECT_EQ(ok, check(text, flag));
  EXPECT_EQ(flagAfter, flag);
  EXPECT_EQ(kPrior + added, text);
}

// The deliverable for one scope; the station program's afterwards.
class Deliverable {
public:
  explicit Deliverable(ModelDeliverable d) { SetModelDeliverable(d); }
  ~Deliverable() { SetModelDeliverable(ModelDeliverable::Station); }
};

}  // namespace evaltest
