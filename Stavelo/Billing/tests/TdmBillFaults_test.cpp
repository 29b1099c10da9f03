// Recording under faults and under competition: every write failing in turn leaves the whole
// invoice with its number or nothing, and two workplaces recording at once draw distinct,
// consecutive numbers.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "BillStation.h"
#include "ChildProcess.h"
#include "FailSwitch.h"
#include "FailureLoop.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "RunTool.h"
#include "TestStation.h"

using namespace billing;
using billtest::BillStation;
using billtest::Written;

namespace {

constexpr int kPerWorkplace = 200;

int ChildClock(int32_t, uint32_t* seconds) {
  *seconds = billtest::k20080615At10;
  return 0;
}

// Another workplace: logs in to the station args[0], waits for the go, and records the invoices.
int RecordMany(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  int32_t connection = 0;
  if (clitest::Connect(args[0], clitest::kAdminName, kAlap, "NOXKALAP", &connection, clitest::kAdminPassword) != 0)
    return 2;
  TdmShared shared;
  shared.SetConnection(connection);
  for (int kind : {kNaplo, kRakt})
    if (shared.GetDbHandler()->OpenDb(kind) != 0) return 3;
  DbHandler::SetServerClock(ChildClock);
  TdmBill bill(&shared);
  self.Send('R');
  self.Receive();
  for (int i = 0; i < kPerWorkplace; ++i)
    if (bill.RecordInvoice("TAN-1", false, nullptr) != 0) return 10;
  return 0;
}
const bool kRecordMany = qeltest::RegisterChildRole("record-many-invoices", RecordMany);

class BillFaults : public BillStation {
protected:
  void SetUp() override {
    BillStation::SetUp();
    Open();
  }
};

TEST_F(BillFaults, TwoWorkplacesDrawDistinctConsecutiveNumbers) {
  {
    qeltest::ChildProcess first("record-many-invoices", {station->File()});
    qeltest::ChildProcess second("record-many-invoices", {station->File()});
    ASSERT_EQ('R', first.Receive()) << first.Wait();
    ASSERT_EQ('R', second.Receive()) << second.Wait();
    first.Send('G');
    second.Send('G');
    EXPECT_EQ(0, first.Wait());
    EXPECT_EQ(0, second.Wait());
  }
  const Written w = Stored();
  ASSERT_EQ(2u * kPerWorkplace, w.headers.size());
  std::set<std::string> numbers;
  for (const Szamla_Fej& h : w.headers) numbers.insert(Text(h.SZF_SZAMLASZAM));
  std::set<std::string> expected;
  for (int n = 12; n < 12 + 2 * kPerWorkplace; ++n) {
    char part[16];
    std::snprintf(part, sizeof part, "%05d/08", n);
    expected.insert(std::string("CS F02T01") + part);
  }
  EXPECT_EQ(expected, numbers);
  EXPECT_EQ((12 + 2 * kPerWorkplace) * 100 + 8, Counter());
}

// The library's failure switch of the test's connection: the nth write from now answers that the
// database is busy.
constexpr int32_t kInjected = 10054;

TEST_F(BillFaults, EveryFailingWriteLeavesTheWholeInvoiceOrNothing) {
  auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  ASSERT_NE(nullptr, fail) << "the library has no failure switch";
  for (const bool outer : {false, true}) {
    SCOPED_TRACE(outer ? "inside the caller's transaction" : "billing's own transaction");
    int32_t counter = Counter();
    size_t headers = Stored().headers.size();
    int code = 0;
    qeltest::FailureLoop loop;
    loop.failNth = [&](int nth) { ASSERT_EQ(0, fail(connection, nth, nth > 0 ? kInjected : 0)); };
    loop.operation = [&] {
      if (outer) {
        if ((code = Db().BeginTransaction("Mentés")) != 0) return false;
        code = bill->RecordInvoice("TAN-1", false, nullptr);
        const int end = Db().EndTransaction(code == 0);
        if (code == 0) code = end;
      } else {
        code = bill->RecordInvoice("TAN-1", false, nullptr);
      }
      return code == 0;
    };
    loop.check = [&](bool completed, int failed) {
      EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station->File()})) << "write " << failed;
      EXPECT_EQ(0, Db().Depth());
      EXPECT_FALSE(Db().IsDisabled());
      const Written w = Stored();
      if (completed) {
        EXPECT_EQ(headers + 1, w.headers.size());
        EXPECT_EQ(w.headers.size(), w.links.size());
        EXPECT_EQ(w.headers.size(), w.items.size());
        EXPECT_EQ(2 * w.headers.size(), w.stockLinks.size());
        EXPECT_EQ(counter + 100, Counter());
      } else {
        EXPECT_NE(0, code);
        EXPECT_EQ(headers, w.headers.size());
        EXPECT_EQ(w.headers.size(), w.links.size());
        EXPECT_EQ(w.headers.size(), w.items.size());
        EXPECT_EQ(2 * w.headers.size(), w.stockLinks.size());
        EXPECT_EQ(counter, Counter());
      }
    };
    int lastFailedCode = 0;
    const auto check = loop.check;
    loop.check = [&](bool completed, int failed) {
      check(completed, failed);
      if (!completed) lastFailedCode = code;
    };
    EXPECT_GT(loop.Run(), 5);
    // The last write of a run is the outermost commit: its failure comes back as the result.
    EXPECT_EQ(kInjected, lastFailedCode);
  }
}

// Outside a caller's transaction the recording's level begins the server transaction itself. The
// steps before it are the identifier draws, whose failure answers "not found"; the first step
// whose failure comes back as its own code is that begin: nothing is written, the invoice number
// stays, and the next recording works on the same handler.
TEST_F(BillFaults, AFailedBeginOfTheRecordingComesBackAsItsCode) {
  auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  ASSERT_NE(nullptr, fail) << "the library has no failure switch";
  const int32_t counter = Counter();
  int rc = 0;
  int nth = 1;
  for (; nth <= 20; ++nth) {
    ASSERT_EQ(0, fail(connection, nth, kInjected));
    rc = bill->RecordInvoice("TAN-1", false, nullptr);
    ASSERT_EQ(0, fail(connection, 0, 0));
    if (rc != 10002) break;
  }
  SCOPED_TRACE("step " + std::to_string(nth) + " fails");
  EXPECT_GT(nth, 2) << "both identifiers are drawn before the level";
  EXPECT_EQ(kInjected, rc);
  EXPECT_EQ(0, Db().Depth());
  EXPECT_FALSE(Db().IsDisabled());
  EXPECT_EQ(0u, Stored().Rows());
  EXPECT_EQ(counter, Counter());
  EXPECT_EQ(0, bill->RecordInvoice("TAN-1", false, nullptr));
  EXPECT_EQ(1u, Stored().headers.size());
  EXPECT_EQ(counter + 100, Counter());
}

// A write answering that the connection is lost drops every level of the handler: the code comes
// back, nothing of the invoice stays, and the handler refuses while the library cannot connect
// again; once it can, the same handler records, with no new login.
TEST_F(BillFaults, ALostConnectionReturnsItsCodeAndLeavesNothing) {
  auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  ASSERT_NE(nullptr, fail) << "the library has no failure switch";
  constexpr int32_t kFatal = 10015;
  ASSERT_TRUE(DbHandler::MeansConnectionLost(kFatal));
  int nth = 1;
  for (; nth <= 50; ++nth) {
    SCOPED_TRACE("write " + std::to_string(nth) + " fails");
    ASSERT_EQ(0, fail(connection, nth, kFatal));
    const int rc = bill->RecordInvoice("TAN-1", false, nullptr);
    ASSERT_EQ(0, fail(connection, 0, 0));
    if (rc == 0) break;
    EXPECT_EQ(kFatal, rc);
    EXPECT_TRUE(Db().IsDisabled());
    qeltest::CutConnection(connection, true);
    EXPECT_EQ(10015, bill->RecordInvoice("TAN-1", false, nullptr)) << "refused while the server is away";
    qeltest::CutConnection(connection, false);
    EXPECT_EQ(0u, Stored().Rows());
    EXPECT_EQ(1208, Counter());
  }
  EXPECT_GT(nth, 5);
  EXPECT_EQ(1u, Stored().headers.size());
  EXPECT_EQ(1308, Counter());
}

}  // namespace
