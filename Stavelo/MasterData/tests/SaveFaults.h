// What the client and vehicle save-fault tests do alike: another workplace killed where it says it
// stopped inside its save, and the station's soundness after each failing write.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "DbHandler/DbHandler.h"
#include "FailSwitch.h"
#include "FailureLoop.h"
#include "MasterStation.h"
#include "RunTool.h"
#include "TdmShared.h"
#include "Vcl/MessageBox.h"

namespace mdtest {

// Runs the child role `role` on the station file, waits until it says it stopped inside its save
// ('M') and kills it there.
inline void KillInsideTheSave(const char* role, const std::string& stationFile) {
  qeltest::ChildProcess child(role, {stationFile});
  ASSERT_EQ('M', child.Receive()) << "the child's exit status: " << child.Wait();
  child.Kill();
  EXPECT_EQ(128 + SIGKILL, child.Wait());
}

// The child of KillInsideTheSave while its save runs.
inline qeltest::ChildProcess* gHangingChild = nullptr;

// For a clock hook the save reads inside its transaction: says so and waits there to be killed.
inline void HangInsideTheSave() {
  gHangingChild->Send('M');
  gHangingChild->Receive();
}

// Another workplace's save that hangs: logs in to the station args[0], lets `open` ready the shared
// module (non-zero: the child's exit status), makes the data module `Dm` holding every right and
// refreshed, lets `prepare` enter the save's data (non-zero: the exit status), then `arm` sets the
// clock hook that calls HangInsideTheSave, and the save runs into it.
template <class Dm, class Open, class Prepare, class Arm>
int SaveAndHang(qeltest::ChildProcess& self, const std::vector<std::string>& args, Open open, Prepare prepare,
                Arm arm) {
  TdmShared shared;
  if (const int failed = OpenOtherWorkplace(args[0], shared); failed != 0) return failed;
  if (const int failed = open(shared); failed != 0) return failed;
  Dm dm(&shared);
  dm.SetRightCheck([](long) { return true; });
  dm.Refresh(true);
  if (const int failed = prepare(dm); failed != 0) return failed;
  gHangingChild = &self;
  arm();
  dm.DataSetPost1Execute();
  return 5;
}

// After write `failed` failed (0: none did): the file passes the creation tool's check and the
// handler holds no transaction open.
inline void ExpectSoundStation(const std::string& stationFile, DbHandler& db, int failed) {
  EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", stationFile})) << "write " << failed;
  EXPECT_EQ(0, db.Depth());
}

// Runs `save` with write 1, 2, 3 … of `connection` failing in turn, the boxes cleared before each
// try; after each, the station is sound and `check(completed, failed)` holds. The writes the
// completed save made.
template <class Save, class Check>
int RunEveryWriteFailing(int32_t connection, const std::string& stationFile, DbHandler& db, Save save, Check check) {
  qeltest::FailureLoop loop;
  loop.failNth = qeltest::WriteFailSwitch(connection);
  loop.operation = [&] {
    vcl::MessageBoxService::Instance().Reset();
    return save();
  };
  loop.check = [&](bool completed, int failed) {
    ExpectSoundStation(stationFile, db, failed);
    check(completed, failed);
  };
  return loop.Run();
}

}  // namespace mdtest
