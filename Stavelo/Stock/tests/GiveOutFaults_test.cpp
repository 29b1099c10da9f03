// The give-out under faults: every write of a two-item give-out failing in turn leaves all of it
// or none, in a sound station file, with a reason for the caller.
#include "Raktardatamodule.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FailSwitch.h"
#include "FailureLoop.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "RunTool.h"
#include "StockStation.h"

using stocktest::Code;
using stocktest::Text;

namespace {

class GiveOutFaults : public stocktest::StockStation {};

TEST_F(GiveOutFaults, EveryFailingWriteLeavesAllOfTheGiveOutOrNone) {
  Open({stocktest::kStockSeed});
  if (HasFatalFailure()) return;
  qeltest::FailureLoop loop;
  loop.failNth = qeltest::WriteFailSwitch(connection);
  std::vector<StoreItem> items;
  loop.operation = [&] {
    items.assign(2, StoreItem{});
    items[0].CIK_ID = Code(1);
    items[0].EGYEDIAZON = "AB0001";
    items[0].MENNYISEG = 1;
    items[1].CIK_ID = Code(3);
    items[1].MENNYISEG = 6;
    return raktar->GiveOut(Code(5), items);
  };
  loop.check = [&](bool completed, int failed) {
    EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()})) << "write " << failed;
    EXPECT_EQ(0, Db().Depth());
    EXPECT_EQ(completed, raktar->ErrorText.empty()) << raktar->ErrorText;
    if (!completed) {
      EXPECT_EQ("Hiba kód : (10054)", raktar->ErrorText) << "write " << failed;
    }
    EXPECT_EQ(completed ? 2u : 0u, All<TdmRaktar::Mozgas>().size()) << "write " << failed;
    EXPECT_EQ(completed ? 4u : 0u, All<TdmRaktar::Mozg_tetel>().size()) << "write " << failed;
    EXPECT_EQ(completed ? 5u : 0u, All<TdmRaktar::Mozgtet_keszlei>().size()) << "write " << failed;
    EXPECT_EQ(completed ? 9u : 7u, All<TdmRaktar::Keszlet_Leiro>().size()) << "write " << failed;
    EXPECT_EQ(completed ? 2 : 3, Quantity(4, 1)) << "write " << failed;
    EXPECT_EQ(completed ? 4 : 10, Quantity(4, 3)) << "write " << failed;
    EXPECT_EQ(completed ? 13 : 7, Quantity(5, 3)) << "write " << failed;
    EXPECT_EQ(completed ? 101 : 100, NextDocument(1)) << "write " << failed;
    EXPECT_EQ(completed ? 201 : 200, NextDocument(2)) << "write " << failed;
  };
  // Two document numbers, counters and rows, per item two lines, a source row, a descriptor,
  // a link, the target row and the source descriptors with their links: well over 20 writes.
  EXPECT_LE(20, loop.Run());
}

}  // namespace
