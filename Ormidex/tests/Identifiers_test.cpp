// Record identifiers and integer keys of the shared data module: the layout of an identifier, the
// counter rows, the caller's transaction, the limit, and two processes drawing at once.
#include <gtest/gtest.h>

#include <set>

#include "ChildProcess.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelExcept.h"
#include "SharedModuleFixture.h"
#include "TwoAtOnce.h"

namespace {

using ormidextest::kJune2008;
using ormidextest::SharedModuleTest;

// Answers the code of a library exception, or 0 when the work threw nothing. Exceptions of other
// types pass through and fail the test.
int32_t ErrorCode(const std::function<void()>& work) {
  try {
    work();
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
  return 0;
}

TEST_F(SharedModuleTest, AnIdentifierCarriesTheServersUtcSecondAndTheCounter) {
  PinClock(kJune2008);
  const std::string first = module->GenerateUniqueId(&Db("NOXKALAP"), "CIMEK", "");
  // The 23 characters are 6 of prefix, 7 of time stamp, a blank and 9 digits of counter: 6 + 7 + 1
  // + 9. The substr calls below, and in the other tests of this file, rely on these positions; 14
  // is where the counter starts.
  ASSERT_EQ(23u, first.size());
  EXPECT_EQ("ZZZVUD", first.substr(0, 6));
  const std::string stamp = first.substr(6, 7);
  EXPECT_EQ((std::vector<int>{52, 40, 38, 43, 45, 67, 37}), std::vector<int>(stamp.begin(), stamp.end()));
  EXPECT_EQ(' ', first[13]);
  EXPECT_EQ("000000001", first.substr(14));
  // The row holds the next number to give out, not the last one: after 000000001 was drawn it
  // stands at 2, and after the third draw below at 4.
  EXPECT_EQ(2, Counter(host.connection, "NOXKALAP", "NOXKALAPSYS", "CIMEK"));

  // A lower-case name reaches the same row.
  RdmTable cimek(Db("NOXKALAP"), "cimek");
  EXPECT_EQ("000000002", module->GenerateUniqueId(cimek, "").substr(14));
  EXPECT_EQ("000000003", module->GenerateUniqueId(&Db("NOXKALAP"), "cimek", "").substr(14));
  EXPECT_EQ(4, Counter(host.connection, "NOXKALAP", "NOXKALAPSYS", "CIMEK"));
}

TEST_F(SharedModuleTest, TheCatalogueCountsInItsOwnCounterTable) {
  EXPECT_EQ("000000001", module->GenerateUniqueId(&Db("KDB"), "s_datas", "KDBSSYS").substr(14));
  EXPECT_EQ(2, Counter(host.connection, "KDB", "KDBSSYS", "S_DATAS"));
  // The draw counted in the table named by the third argument and left KDBSYS without a count for
  // this name.
  EXPECT_EQ(-1, Counter(host.connection, "KDB", "KDBSYS", "S_DATAS"));
}

TEST_F(SharedModuleTest, ACallersRollbackGivesTheCounterBack) {
  // A second connection reads the counters, so the test sees what is stored in the database and
  // not the first connection's own view of its transaction.
  const int32_t other = host.station.Connect(clitest::kAdminName, clitest::kAdminPassword);
  ASSERT_NE(0, other);
  // Drawn outside a transaction of the caller, so this count stays: the row stands at 2 whatever
  // happens later.
  EXPECT_EQ("000000001", module->GenerateUniqueId(&Db("NOXKALAP"), "PARTNER", "").substr(14));
  DbDescMap& map = *module->GetDbDescMap();
  ASSERT_TRUE(map.BeginTrans("hivo"));
  // Both draws now belong to the caller's transaction. EndTrans(false) takes them back, the
  // PARTNER row returns to 2 and the FORRAS row, first made here, is gone. The next draw gives
  // 000000002 again, so an identifier drawn before a rollback must not be kept.
  EXPECT_EQ("000000002", module->GenerateUniqueId(&Db("NOXKALAP"), "PARTNER", "").substr(14));
  EXPECT_EQ(10000, module->GetNextId("noxkalap", "FORRAS"));
  map.EndTrans(false);
  EXPECT_EQ(2, Counter(other, "NOXKALAP", "NOXKALAPSYS", "PARTNER"));
  EXPECT_EQ(-1, Counter(other, "NOXKALAP", "NOXKALAPSYS", "FORRAS"));
  EXPECT_EQ("000000002", module->GenerateUniqueId(&Db("NOXKALAP"), "PARTNER", "").substr(14));
}

TEST_F(SharedModuleTest, GetNextIdStartsAtTenThousandAndCountsOn) {
  EXPECT_EQ(10000, module->GetNextId("NOXKALAP", "forras"));
  // Here the row holds the last number given, unlike the counter of GenerateUniqueId: after 10000
  // it stands at 10000, and the next call gives 10001.
  EXPECT_EQ(10000, Counter(host.connection, "NOXKALAP", "NOXKALAPSYS", "FORRAS"));
  EXPECT_EQ(10001, module->GetNextId("NOXKALAP", "FORRAS"));
  EXPECT_EQ(dbcode::kNoTablespace, ErrorCode([&] { module->GetNextId("NINCS", "FORRAS"); }));
}

TEST_F(SharedModuleTest, ACounterPastNineDigitsIsRefused) {
  RdmTable counters(Db("NOXKALAP"), "NOXKALAPSYS");
  // Sets both counters to the largest nine-digit number. A name that already has a row is updated,
  // the other gets a new row from a cleared record, which is why its name is assigned again.
  for (const char* name : {"CIMEK", "DBNEV"}) {
    counters["TABLE_NAME"] = name;
    if (counters.Find("TABLE_NAME")) {
      counters["NEXTID"] = 999999999L;
      counters.Update(true);
    } else {
      counters.ClearRecBuffer();
      counters["TABLE_NAME"] = name;
      counters["NEXTID"] = 999999999L;
      counters.Append();
    }
  }
  // This row names the next number, so 999999999 can still be given and the row moves on to
  // 1000000000. The following draw needs ten digits and is refused, with the row left as it is.
  EXPECT_EQ("999999999", module->GenerateUniqueId(&Db("NOXKALAP"), "CIMEK", "").substr(14));
  EXPECT_EQ(dbcode::kIdExhausted, ErrorCode([&] { module->GenerateUniqueId(&Db("NOXKALAP"), "CIMEK", ""); }));
  EXPECT_EQ(1000000000L, Counter(host.connection, "NOXKALAP", "NOXKALAPSYS", "CIMEK"));
  // This row names the last number, so the same 999999999 already leaves nothing to give. The
  // refusal does not change the row.
  EXPECT_EQ(dbcode::kIdExhausted, ErrorCode([&] { module->GetNextId("NOXKALAP", "DBNEV"); }));
  EXPECT_EQ(999999999L, Counter(host.connection, "NOXKALAP", "NOXKALAPSYS", "DBNEV"));
}

// Another workplace: binds a module of its own and stores 1000 drawn identifiers as the unique
// keys of address rows, so an identifier drawn twice fails.
int DrawAddressIds(qeltest::ChildProcess& parent, const std::vector<std::string>&) {
  // The exit code tells the parent how far the child came: 10 without a connection, 11 without the
  // go-ahead, 12 after a database exception, 0 when its thousand rows are stored.
  const int32_t connection = clitest::ConnectWorkplace(clitest::kAdminName, clitest::kAdminPassword);
  if (connection == 0) return 10;
  try {
    TdmSharedModule module;
    int handle = connection;
    module.SetDbHandler(handle);
    DbDescription& alap = *module.GetDbDescMap()->GetDescriptor("NOXKALAP");
    RdmTable addresses(alap, "CIMEK");
    // Connecting and binding are done before the child reports ready, and it draws nothing until
    // the parent answers. This way the two loops start together and really compete for the
    // counter.
    parent.Send('R');
    if (parent.Receive() != 'G') return 11;
    for (int i = 0; i < 1000; ++i) {
      const std::string id = module.GenerateUniqueId(&alap, "CIMEK", "");
      addresses.ClearRecBuffer();
      addresses["CIM_ID"] = id;
      addresses.Append();
    }
  } catch (const QelExceptBase&) {
    return 12;
  }
  return 0;
}
// Registered while the program's globals are initialised, so the role is known by name before main
// runs in the child.
const bool kDrawAddressIds = qeltest::RegisterChildRole("DrawAddressIds", DrawAddressIds);

TEST_F(SharedModuleTest, TwoProcessesDrawTwoThousandDistinctIdentifiers) {
  (void)kDrawAddressIds;
  qeltest::RunTwoAtOnce("DrawAddressIds", {});
  // A fatal failure inside a helper leaves just the helper, so the test has to stop itself here.
  if (HasFatalFailure()) return;
  // Two children drew 1000 each from a counter starting at 1, which makes 2001 the next number.
  EXPECT_EQ(2001, Counter(host.connection, "NOXKALAP", "NOXKALAPSYS", "CIMEK"));
  RdmTable addresses(Db("NOXKALAP"), "CIMEK");
  addresses.Select("");
  std::set<std::string> numbers;
  while (addresses.Fetch()) numbers.insert(std::string(addresses["CIM_ID"]).substr(14));
  // The set keeps the counter digits alone. Two identifiers with the same number but different
  // seconds would satisfy the unique key, and are caught here.
  EXPECT_EQ(2000u, numbers.size());
}

}  // namespace
