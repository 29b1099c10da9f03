// Both replacement pages' save and the measurement-only save killed with SIGKILL at each of their
// writes in a workplace of its own: the station file stays sound and holds either exactly what it
// held before the save or all of it; both replacements also on server stations.
#include "CsakMeresStation.h"
#include "DemoSeeds.h"
#include "KilledPage.h"
#include "ReplacementSaveStation.h"
#include "ServerStation.h"

// The replacement pages' fixture takes its profile as a test parameter; a workplace outside a
// running test sets it itself.
namespace replacement_kill_test {
class KilledReplacement;
}
template <>
class testing::internal::ParameterizedTestFactory<replacement_kill_test::KilledReplacement> {
public:
  static void Use(const bool* plaque);
};

namespace replacement_kill_test {

// The form filled as the save tests fill it, then saved and printed with the nth write killing the
// workplace (arguments: "plaque" or "proof-sheet", a server station's address when on one, n).
class KilledReplacement : public qeltest::KilledPage<replacement_save_test::Save> {
protected:
  bool FillForTheSave() override {
    Fill();
    return true;
  }
  void SaveAndPrint() override {
    dm->UpdateActions(true);
    dm->aNyomtatExecute();
  }
};

int SaveReplacementKilledAt(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  static const bool plaque = args.at(0) == "plaque";
  testing::internal::ParameterizedTestFactory<KilledReplacement>::Use(&plaque);
  // Never freed: the station outlives the workplace for the test to read.
  auto* page = new KilledReplacement();
  return page->Run(self, std::stoi(args.back()), args.size() > 2 ? args[1] : "");
}
const bool kSaveReplacementKilledAt = qeltest::RegisterChildRole("save-replacement-killed-at", SaveReplacementKilledAt);

// Each replacement killed at each of its writes on the stations `stations` makes.
template <class Stations>
void KillEitherReplacement(const Stations& stations, const std::string& property) {
  for (const char* profile : {"proof-sheet", "plaque"}) {
    SCOPED_TRACE(profile);
    qeltest::KillEachWriteOfTheSave("save-replacement-killed-at", {profile}, stations,
                                    {[](const qeltest::SaveFootprint& added) {
                                       EXPECT_EQ(1, added.Rows("NOXKNAPLO$POTLAS_TANUS"));
                                       EXPECT_LT(0, added.rows.count("NOXKNAPLO$MERESI_EREDMENY"));
                                     },
                                     {},
                                     {}},
                                    10, std::string(profile) + property);
  }
}

TEST(ReplacementKills, AWorkplaceKilledAtEachWriteOfEitherReplacementLeavesAllOfItOrNone) {
  KillEitherReplacement(qeltest::FileStations{QELCLI_TEST_CREATE_TOOL, QEL_COLLATION_MODULE}, "Writes");
}

TEST(ReplacementKills, OnAServerStationAWorkplaceKilledAtEachWriteOfEitherReplacementLeavesAllOfItOrNone) {
  qeltest::OnASeededServerStation<clitest::UserStation>(
      QELCLI_TEST_CREATE_TOOL, qeltest::DemoSeeds(DEMO_SEED_DIR),
      [](const qeltest::ServerStations& stations) { KillEitherReplacement(stations, "ServerWrites"); });
}

// The measurement-only page filled as its fault test fills it (no open replacement log, so the save
// makes one), then saved and printed with the nth write killing the workplace (arguments: a
// server station's address when on one, n).
class KilledMeasurementOnly : public qeltest::KilledPage<csakmeres_test::CsakMeresPage> {
protected:
  bool FillForTheSave() override {
    FillWithoutReplacementLog();
    return dm->aNyomtat->Enabled();
  }
};

const bool kSaveMeasurementOnlyKilledAt =
    qeltest::RegisterChildRole("save-measurement-only-killed-at", qeltest::RunKilledPage<KilledMeasurementOnly>);

// The measurement-only save killed at each of its writes on the stations `stations` makes.
template <class Stations>
void KillTheMeasurementOnlySave(const Stations& stations, const std::string& property) {
  qeltest::KillEachWriteOfTheSave(
      "save-measurement-only-killed-at", {}, stations,
      {[](const qeltest::SaveFootprint& added) {
         EXPECT_EQ(1, added.Rows("NOXKNAPLO$TANUSITVANY"));
         EXPECT_EQ(20, added.Rows("NOXKNAPLO$MERESI_EREDMENY"));
       },
       nullptr,
       // The factory data written back into the station's catalogue once the certificate is saved.
       {"KDB$"}},
      40, property);
}

TEST(ReplacementKills, AWorkplaceKilledAtEachWriteOfTheMeasurementOnlySaveLeavesAllOfItOrNone) {
  KillTheMeasurementOnlySave(qeltest::FileStations{QELCLI_TEST_CREATE_TOOL, QEL_COLLATION_MODULE}, "writes");
}

TEST(ReplacementKills, OnAServerStationAWorkplaceKilledAtEachWriteOfTheMeasurementOnlySaveLeavesAllOfItOrNone) {
  qeltest::OnASeededServerStation<clitest::UserStation>(
      QELCLI_TEST_CREATE_TOOL, csakmeres_test::Seeds(),
      [](const qeltest::ServerStations& stations) { KillTheMeasurementOnlySave(stations, "serverWrites"); });
}

}  // namespace replacement_kill_test

void testing::internal::ParameterizedTestFactory<replacement_kill_test::KilledReplacement>::Use(const bool* plaque) {
  replacement_kill_test::KilledReplacement::SetParam(plaque);
}
