// The choice of the instrument serial every measuring frame makes on its start, as one table:
// the registered serials offered in byte order with the placeholder "1111111" last, the first
// one the frame accepts taken. Each frame's tests run the model's chooser over it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace qeltest {

struct InstrumentSerialCase {
  const char* name;
  std::set<std::string> serials;
  std::set<std::string> accepted;
  std::vector<std::string> offered;
};

inline const std::vector<InstrumentSerialCase>& InstrumentSerialCases() {
  static const std::vector<InstrumentSerialCase> cases = {
      {"byte order: 10 before 9, the first accepted", {"9", "10", "1111111"}, {"9", "10"}, {"10"}},
      {"10 before 9, 10 refused", {"9", "10", "1111111"}, {"9"}, {"10", "9"}},
      {"a refused one is passed over", {"9", "10"}, {"9"}, {"10", "9"}},
      {"none accepted: the placeholder last", {"9", "10", "1111111"}, {}, {"10", "9", "1111111"}},
      {"only the placeholder", {"1111111"}, {"1111111"}, {"1111111"}},
      {"none registered", {}, {}, {"1111111"}},
      {"only B200 accepted", {"1111111", "A100", "B200"}, {"B200"}, {"A100", "B200"}},
      {"none of the letters accepted", {"1111111", "A100", "B200"}, {}, {"A100", "B200", "1111111"}},
      {"the first of two accepted", {"C300", "A100"}, {"A100", "C300"}, {"A100"}},
  };
  return cases;
}

// `choose(serials, accept)`: the chooser under test, offering serials to `accept` until it says yes.
inline void ExpectInstrumentSerialChoice(
    const std::function<void(const std::set<std::string>&, const std::function<bool(const std::string&)>&)>& choose) {
  for (const InstrumentSerialCase& c : InstrumentSerialCases()) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> offered;
    choose(c.serials, [&](const std::string& serial) {
      offered.push_back(serial);
      return c.accepted.count(serial) != 0;
    });
    EXPECT_EQ(c.offered, offered);
  }
}

}  // namespace qeltest
