// The first registration's save killed with SIGKILL at each of its writes in a workplace of its
// own: the station file stays sound and holds either exactly what it held before the save or all
// of it.
#include "ElsoForgStation.h"
#include "HandedStation.h"

namespace elsoforg_kill_test {

// The page filled as the save tests fill it, then saved and printed with the nth write killing
// the workplace (argument: n).
class KilledFirstRegistration : public elsoforg_test::ElsoForgPage {
public:
  void TestBody() override {}
  int Run(qeltest::ChildProcess& self, int nth) {
    SetUp();
    if (HasFatalFailure()) return 2;
    Fill();
    if (HasFatalFailure() || !dm->aNyomtat->Enabled()) return 3;
    if (!qeltest::HandOverStation(self, station.File())) return 4;
    if (!qeltest::KillAtWrite(Db().GetConnection(), nth)) return 5;
    dm->aNyomtatExecute();
    return printed.size() == 1 ? 0 : 6;
  }
};

int SaveFirstRegistrationKilledAt(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  // Never freed: the station outlives the workplace for the test to read.
  auto* page = new KilledFirstRegistration();
  return page->Run(self, std::stoi(args.at(0)));
}
const bool kSaveFirstRegistrationKilledAt =
    qeltest::RegisterChildRole("save-first-registration-killed-at", SaveFirstRegistrationKilledAt);

TEST(ElsoForgKills, AWorkplaceKilledAtEachWriteOfTheSaveLeavesAllOfItOrNone) {
  const int writes = qeltest::KillAtEachWriteOfAHandedStation(
      "save-first-registration-killed-at", {}, QELCLI_TEST_CREATE_TOOL, {[](const qeltest::SaveFootprint& added) {
        EXPECT_EQ(12, added.rows.count("NOXKNAPLO$MERESI_EREDMENY") ? added.rows.at("NOXKNAPLO$MERESI_EREDMENY") : 0);
      },
       nullptr,
       // The factory data written back into the station's catalogue once the certificate is saved.
       {"KDB$"}});
  EXPECT_LT(10, writes);
  RecordProperty("writes", writes);
}

}  // namespace elsoforg_kill_test
