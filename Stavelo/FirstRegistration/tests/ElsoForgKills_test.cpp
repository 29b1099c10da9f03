// The first registration's save killed with SIGKILL at each of its writes in a workplace of its
// own: the station file stays sound and holds either exactly what it held before the save or all
// of it; also on server stations.
#include "ElsoForgStation.h"
#include "HandedStation.h"
#include "ServerStation.h"

namespace elsoforg_kill_test {

// The page filled as the save tests fill it, then saved and printed with the nth write killing
// the workplace (arguments: a server station's address when on one, n).
class KilledFirstRegistration : public elsoforg_test::ElsoForgPage {
public:
  void TestBody() override {}
  int Run(qeltest::ChildProcess& self, int nth, const std::string& address) {
    server = address;
    SetUp();
    if (HasFatalFailure()) return 2;
    Fill();
    if (HasFatalFailure() || !dm->aNyomtat->Enabled()) return 3;
    if (!qeltest::HandOverStation(self, server.empty() ? station.File() : server)) return 4;
    if (!qeltest::KillAtWrite(Db().GetConnection(), nth)) return 5;
    dm->aNyomtatExecute();
    return printed.size() == 1 ? 0 : 6;
  }
};

const bool kSaveFirstRegistrationKilledAt =
    qeltest::RegisterChildRole("save-first-registration-killed-at", qeltest::RunKilledPage<KilledFirstRegistration>);

// The save killed at each of its writes on the stations `stations` makes.
template <class Stations>
void KillTheSave(const Stations& stations, const std::string& property) {
  const int writes = qeltest::KillAtEachWriteOfAHandedStation(
      "save-first-registration-killed-at", {}, stations, {[](const qeltest::SaveFootprint& added) {
        EXPECT_EQ(12, added.Rows("NOXKNAPLO$MERESI_EREDMENY"));
      },
       nullptr,
       // The factory data written back into the station's catalogue once the certificate is saved.
       {"KDB$"}});
  EXPECT_LT(10, writes);
  ::testing::Test::RecordProperty(property, writes);
}

TEST(ElsoForgKills, AWorkplaceKilledAtEachWriteOfTheSaveLeavesAllOfItOrNone) {
  KillTheSave(qeltest::FileStations{QELCLI_TEST_CREATE_TOOL}, "writes");
}

TEST(ElsoForgKills, OnAServerStationAWorkplaceKilledAtEachWriteOfTheSaveLeavesAllOfItOrNone) {
  qeltest::OnASeededServerStation<clitest::UserStation>(
      QELCLI_TEST_CREATE_TOOL, qeltest::DemoSeeds(DEMO_SEED_DIR),
      [](const qeltest::ServerStations& stations) { KillTheSave(stations, "serverWrites"); });
}

}  // namespace elsoforg_kill_test
