// The first registration's save killed with SIGKILL at each of its writes in a workplace of its
// own: the station file stays sound and holds either exactly what it held before the save or all
// of it; also on server stations.
#include "ElsoForgStation.h"
#include "KilledPage.h"
#include "ServerStation.h"

namespace elsoforg_kill_test {

// The page filled as the save tests fill it, then saved and printed with the nth write killing
// the workplace (arguments: a server station's address when on one, n).
class KilledFirstRegistration : public qeltest::KilledPage<elsoforg_test::ElsoForgPage> {
protected:
  bool FillForTheSave() override {
    Fill();
    return dm->aNyomtat->Enabled();
  }
};

const bool kSaveFirstRegistrationKilledAt =
    qeltest::RegisterChildRole("save-first-registration-killed-at", qeltest::RunKilledPage<KilledFirstRegistration>);

// The save killed at each of its writes on the stations `stations` makes.
template <class Stations>
void KillTheSave(const Stations& stations, const std::string& property) {
  qeltest::KillEachWriteOfTheSave(
      "save-first-registration-killed-at", {}, stations, {[](const qeltest::SaveFootprint& added) {
        EXPECT_EQ(12, added.Rows("NOXKNAPLO$MERESI_EREDMENY"));
      },
       nullptr,
       // The factory data written back into the station's catalogue once the certificate is saved.
       {"KDB$"}},
      10, property);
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
