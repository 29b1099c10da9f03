// A closed instrument test of the complete vehicle for frame 4's tests: kind 1 loaded, the
// vehicle's classification and the issuer set, the test begun and closed by the model on the
// connection, so the frame has a measurement to issue.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MttStation.h"
#include "QelMuszMap.h"

namespace frame4test {

// `extra`: further fields set after the classification.
inline void CloseCompleteTest(int32_t connection, const std::vector<std::pair<const char*, std::string>>& extra = {}) {
  using mtttest::kComplete;
  using mtttest::kIssuer;
  QelMuszMap m;
  ASSERT_EQ(0, m.Init(connection));
  std::string err;
  ASSERT_EQ(0, m.LoadCertificateKind(mtttest::Id(1), &err)) << err;
  std::vector<std::pair<const char*, std::string>> fields = {{"MUSZER_GYARISZAM", "200"},
                                                             {"TANUSITVANYADO_AZON", kIssuer},
                                                             {"HAJTOANYAG_ID", mtttest::Id(1)},
                                                             {"KORNYEZETVEDELMI_OSZTALY_ID", mtttest::Id(1)},
                                                             {"HASZNALAT_MODJA_ID", mtttest::Id(1)},
                                                             {"ELSO_FORG_HELYEZES", "2001.03.01."},
                                                             {"KORNYEZETVEDELMI_OSZTALY_KOD", "4"}};
  fields.insert(fields.end(), extra.begin(), extra.end());
  for (const auto& [field, value] : fields) ASSERT_TRUE(m.SetValue(field, value, &err)) << field << ": " << err;
  ASSERT_EQ(0, m.CreateMtt(kComplete, kIssuer));
  ASSERT_EQ(0, m.CloseTanusitvany(mtttest::Id(1), kComplete, 1, false, &err)) << err;
}

}  // namespace frame4test
