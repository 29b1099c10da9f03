// What the client and vehicle save-fault tests do alike: another workplace killed where it says it
// stopped inside its save, and the station's soundness after each failing write.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "ChildProcess.h"
#include "DbHandler/DbHandler.h"
#include "RunTool.h"

namespace mdtest {

// Runs the child role `role` on the station file, waits until it says it stopped inside its save
// ('M') and kills it there.
inline void KillInsideTheSave(const char* role, const std::string& stationFile) {
  qeltest::ChildProcess child(role, {stationFile});
  ASSERT_EQ('M', child.Receive()) << "the child's exit status: " << child.Wait();
  child.Kill();
  EXPECT_EQ(128 + SIGKILL, child.Wait());
}

// After write `failed` failed (0: none did): the file passes the creation tool's check and the
// handler holds no transaction open.
inline void ExpectSoundStation(const std::string& stationFile, DbHandler& db, int failed) {
  EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", stationFile})) << "write " << failed;
  EXPECT_EQ(0, db.Depth());
}

}  // namespace mdtest
