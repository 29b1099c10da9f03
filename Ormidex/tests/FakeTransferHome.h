// The fake measuring program as the installation's launcher: OVRA_HOME names a folder of the
// test's own whose bin/transfer is the fake, which writes its command line and working folder to
// log.txt there and ends with 0. Needs FAKE_TRANSFER_PROGRAM from the test program's build.
#pragma once

#include <filesystem>

#include "QelTest.h"

namespace ormidextest {

inline void InstallFakeTransfer(const qeltest::TempDir& home, qeltest::EnvGuard& env) {
  std::filesystem::create_directories(home.Path("bin"));
  std::filesystem::create_symlink(FAKE_TRANSFER_PROGRAM, home.Path("bin/transfer"));
  env.Set("OVRA_HOME", home.Dir().c_str());
  env.Set("FAKE_TRANSFER_LOG", home.Path("log.txt").c_str());
  env.Set("FAKE_TRANSFER_EXIT", "0");
}

}  // namespace ormidextest
