// A certificate page's save and print under the failure loop, with each of its writes failing in
// turn: after every run the station file passes the creation tool's check and the handler is out of
// every transaction and enabled; a failed run leaves the file exactly as it was and prints nothing.
// The page's own checks of either outcome come on top.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DbHandler/DbHandler.h"
#include "FailSwitch.h"
#include "FailureLoop.h"
#include "RunTool.h"
#include "SqliteStation.h"

namespace qeltest {

struct PageSaveFaults {
  // One try of the save and print, with `printed` the certificates the page printed.
  std::function<void()> save;
  const std::vector<std::string>* printed = nullptr;
  // What the run that went through left.
  std::function<void()> completed;
  // What the run whose write `failed` failed left, beyond the untouched file.
  std::function<void(int failed)> failed;
};

// The loop over the station file `file` of `db`'s connection `connection`, checked by `checkTool`;
// the writes the completed run made.
inline int FailEachWriteOfTheSave(const std::string& checkTool, const std::string& file, DbHandler& db,
                                  int32_t connection, const PageSaveFaults& page) {
  const SqliteStation station(file);
  const uint64_t untouched = station.Digest();
  FailureLoop loop;
  loop.failNth = WriteFailSwitch(connection);
  loop.operation = [&page] {
    page.save();
    return !page.printed->empty();
  };
  loop.check = [&](bool completed, int failed) {
    EXPECT_TRUE(RunQuietly(checkTool, {"--check", file})) << "write " << failed;
    EXPECT_EQ(0, db.Depth());
    EXPECT_FALSE(db.IsDisabled());
    if (completed) {
      page.completed();
      return;
    }
    EXPECT_EQ(untouched, station.Digest()) << "write " << failed;
    EXPECT_TRUE(page.printed->empty());
    page.failed(failed);
  };
  return loop.Run();
}

}  // namespace qeltest
