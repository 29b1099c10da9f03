// A fresh station with the action-menu seed, logged in, and a handler over application 0 with the
// rights of account 102.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QelUtils/QelExcept.h"
#include "RightsStation.h"
#include "WinControls/ActnMnuHndlr.h"

namespace actnmnutest {

inline std::string Seed() { return std::string(ACTNMNU_TEST_SEEDS) + "/APPRIGHT.actnmnu.seed"; }

struct MenuStation {
  explicit MenuStation(const std::vector<std::string>& seeds = {Seed()})
      : station(righttest::Layout::WithAppId, righttest::Fixtures::AccountsOnly, seeds),
        handler(station.Map(), 0, 102, "") {}
  righttest::RightsStation station;
  ActnMnuHandler handler;
};

// Runs `body`, expecting code 8 with `args`.
template <typename Body>
void ExpectMissing(Body body, const std::vector<std::string>& args) {
  try {
    body();
    ADD_FAILURE() << "no exception";
  } catch (const QelExceptBaseArg& e) {
    EXPECT_EQ(8, e.GetCode());
    EXPECT_EQ(args, std::vector<std::string>(e.GetArgs().begin(), e.GetArgs().end()));
  }
}

}  // namespace actnmnutest
