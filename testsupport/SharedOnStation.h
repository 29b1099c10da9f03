// A module test's station opened as the program opens it: the seeds loaded into the station file,
// the first user logged in and a shared data module on that connection with the given databases
// open. Needs QELCLI_TEST_CREATE_TOOL.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "DbHandler/DbHandler.h"
#include "StationCache.h"
#include "TdmShared.h"
#include "UserStation.h"

namespace qeltest {

// Fails the test at the first step that does not succeed; call under ASSERT_NO_FATAL_FAILURE.
inline void OpenSharedOnStation(clitest::UserStation& station, const std::vector<std::string>& seeds,
                                std::initializer_list<int> databases, std::unique_ptr<TdmShared>& shared,
                                int32_t& connection) {
  ASSERT_TRUE(LoadSeeds(QELCLI_TEST_CREATE_TOOL, seeds, station.File()));
  connection = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
  ASSERT_NE(0, connection);
  shared = std::make_unique<TdmShared>();
  shared->SetConnection(connection);
  for (int kind : databases) ASSERT_EQ(0, shared->GetDbHandler()->OpenDb(kind));
}

}  // namespace qeltest
