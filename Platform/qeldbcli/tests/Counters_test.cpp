// Named counters of GetNextId: the first value 1, names compared with a-z upper-cased, the
// upper bound refused, and values unique across processes drawing at the same time.

#include <functional>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "TestStation.h"
#include "TwoAtOnce.h"
#include "qeldbcli.h"

using namespace qeldbtest;
using qeltest::ChildProcess;
using qeltest::RegisterChildRole;
using qeltest::RunTwoAtOnce;

namespace {

// Draws args[1] values of counter "KOZOS" on the station args[0] once the test says 'G', and
// stores each as the key of a SZAMOK record: a value drawn twice fails the unique key.
int DrawIds(ChildProcess& parent, const std::vector<std::string>& args) {
  int32_t c = 0;
  if (Connect(args[0], &c) != 0) return 10;
  parent.Send('R');
  if (parent.Receive() != 'G') return 11;
  for (int i = 0, n = std::stoi(args[1]); i < n; ++i) {
    int32_t v = 0;
    if (GetNextId(c, "kozos", &v) != 0) return 12;
    Rec r(kSzamok);
    r.Int("N_ID", v);
    if (NewRec(c, kDb, kSzamok, r.Size(), r.Ref()) != 0) return 13;
  }
  FreeDbHandler(c);
  return 0;
}
const bool kDrawIds = RegisterChildRole("DrawIds", DrawIds);

class Counters : public StoreTest {
protected:
  void SetUp() override { ASSERT_EQ(0, Connect(station.Path(), &conn)); }
  void TearDown() override { FreeDbHandler(conn); }

  int32_t Next(const char* name) {
    int32_t v = 0;
    const int32_t rc = GetNextId(conn, name, &v);
    return rc == 0 ? v : -rc;
  }

  int32_t conn = 0;
};

}  // namespace

QELDB_ON_BOTH_STORES(Counters);

TEST_P(Counters, NamedCountersStartAtOneAndIgnoreTheCaseOfAz) {
  struct Step {
    const char* name;
    const char* counter;
    int32_t expected;  // the value, or minus the code
  };
  int32_t v = 0;
  const std::vector<Step> steps = {
      {"first use", "Tanusitvany", 1},
      {"second use", "TANUSITVANY", 2},
      {"lower case", "tanusitvany", 3},
      {"another counter", "MASIK", 1},
      {"accented letters are not folded", "árvíz", 1},
      {"the folded name is another counter", "ÁRVÍZ", 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.expected, Next(s.counter));
  }
  EXPECT_EQ(10050, GetNextId(conn, nullptr, &v));
  EXPECT_EQ(10050, GetNextId(conn, "X", nullptr));
}

TEST_P(Counters, TheLastValueIs999999999) {
  StoreSql(station, "INSERT INTO " + StorePrivate(station, "counter") + " VALUES ('VEGE', 999999998)");
  EXPECT_EQ(999999999, Next("VEGE"));
  EXPECT_EQ(-10061, Next("VEGE"));
  EXPECT_EQ(-10061, Next("vege")) << "refused, never wrapped";
  ASSERT_EQ(0, BeginTransaction(conn, "", 0, nullptr));
  EXPECT_EQ(-10061, Next("VEGE"));
  EXPECT_EQ(1, Next("MAS")) << "a refusal leaves the transaction usable";
  EXPECT_EQ(0, EndTransaction(conn, 1));
}

TEST_P(Counters, TwoProcessesDrawingAtOnceNeverGetTheSameValue) {
  (void)kDrawIds;
  RunTwoAtOnce("DrawIds", {station.Path(), "1000"});
  if (HasFatalFailure()) return;
  int32_t count = 0;
  EXPECT_EQ(0, GetCount(conn, kDb, kSzamok, &count));
  EXPECT_EQ(2000, count);
  EXPECT_EQ(2001, Next("KOZOS")) << "no value was skipped";
}
