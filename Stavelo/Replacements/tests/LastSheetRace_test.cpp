// Frame 4 of the instrument library (in one workplace, the library loaded as a host loads it) and
// the station's proof-sheet replacement page (in another) giving out the last prepared sheet of the
// demo petrol log at once: never both, and never neither. Each trial makes the station afresh (a
// file, or a copy of a seeded server station); the two workplaces wait at a barrier and then go
// with their own small delays, so the trials interleave.
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <random>
#include <thread>

#include "FrameZeroHere.h"
#include "ExportsTest.h"
#include "DemoSeeds.h"
#include "HandedStation.h"
#include "ReplacementSaveStation.h"
#include "ServerStation.h"
#include "Vcl/ListView.h"

namespace replacement_race_test {
class RacingReplacement;
}
template <>
class testing::internal::ParameterizedTestFactory<replacement_race_test::RacingReplacement> {
public:
  static void Use(const bool* plaque);
};

namespace replacement_race_test {

constexpr const char* kVehicle = "00000000000000000000501";
// Every certificate of the demo petrol log but its last prepared one.
constexpr const char* kAllButTheLastSheet =
    "DELETE FROM %s WHERE \"NAP_ID\" = '00000000000000000000702' AND "
    "\"TAN_ID\" <> '00000000000000000000811'";

std::string AllButTheLastSheet(const char* table) {
  char sql[256];
  std::snprintf(sql, sizeof sql, kAllButTheLastSheet, table);
  return sql;
}

// The station's page: makes the station, leaves one prepared certificate on the petrol log, hands
// the station over and, on the word, fills the page for the demo petrol vehicle and saves (arguments:
// the delay in milliseconds and, for a server station left so, its address). 0: it issued; 1: it
// was refused.
class RacingReplacement : public replacement_save_test::Save {
public:
  void TestBody() override {}
  int Run(qeltest::ChildProcess& self, int delay, const std::string& address) {
    server = address;
    SetUp();
    if (HasFatalFailure()) return 2;
    if (server.empty() && !Sql(AllButTheLastSheet("\"NOXKNAPLO$TANUSITVANY\""))) return 3;
    if (!qeltest::HandOverStation(self, server.empty() ? station.File() : server)) return 4;
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    vcl::MessageBoxService::Instance().SetAnswerer([](const vcl::MessageBoxRecord&) { return vcl::IDCANCEL; });
    Fill();
    if (HasFatalFailure()) return 1;
    dm->UpdateActions(true);
    dm->aNyomtatExecute();
    return printed.size() == 1 ? 0 : 1;
  }
};

int ReplacementRaces(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  static const bool plaque = false;
  testing::internal::ParameterizedTestFactory<RacingReplacement>::Use(&plaque);
  // Never freed: the station outlives the workplace for the test to read.
  auto* page = new RacingReplacement();
  return page->Run(self, std::stoi(args.at(0)), args.size() > 1 ? args[1] : "");
}
const bool kReplacementRaces = qeltest::RegisterChildRole("replacement-races", ReplacementRaces);

// The station another workplace made, logged in as its first user.
struct HandedDemoStation {
  static std::string& Path() {
    static std::string path;
    return path;
  }
  HandedDemoStation() {
    if (clitest::Connect(Path(), clitest::kAdminName, 21, "NOXKALAP", &connection, clitest::kAdminPassword) != 0)
      connection = 0;
  }
  int32_t connection = 0;
};

// Frame 4: on the handed station, the vehicle handed to the frame and its measurement chosen;
// on the word, the log, the sheet and the clerk chosen, the work sheet typed and the issue clicked
// (arguments: the station file, the delay). 0: it issued; 1: it was refused.
class RacingFrame4 : public ormidextest::ExportsTest<HandedDemoStation> {
public:
  void TestBody() override {}
  static int32_t Saved(const char*, void* data) {
    static_cast<RacingFrame4*>(data)->saved = true;
    return 0;
  }
  static int32_t Printed(const char*, void*) { return 0; }
  template <class W>
  W* Control(const char* name) {
    return host.parent->findChild<W*>(name);
  }
  int Run(qeltest::ChildProcess& self, int delay) {
    SetUp();
    if (HasFatalFailure()) return 2;
    if (!ormidextest::RunFrameZeroHere(host.connection)) return 3;
    host.parent->resize(1000, 700);
    host.parent->show();
    vcl::MessageBoxService::Instance().SetAnswerer([](const vcl::MessageBoxRecord&) { return vcl::IDCANCEL; });
    if (InitFrame(KVQ_FRAME_IGLAP_KIADAS) != KVQ_OK) return 4;
    lib->KVQ_SetMuszerTanusSaveCallbackFn(&RacingFrame4::Saved, this);
    lib->KVQ_SetMuszerTanusPrintCallbackFn(&RacingFrame4::Printed, this);
    if (lib->KVQ_SetFrameParam(KVQ_FRAME_IGLAP_KIADAS, 4, "0") != KVQ_OK) return 5;
    if (lib->KVQ_ShowFrame(KVQ_FRAME_IGLAP_KIADAS) != KVQ_OK) return 6;
    if (lib->KVQ_SetFrameParam(KVQ_FRAME_IGLAP_KIADAS, 3, kVehicle) != KVQ_OK) return 7;
    auto* list = Control<vcl::TListView>("lvMeresek");
    if (list == nullptr || list->ItemCount() == 0) return 8;
    list->SetItemIndex(0);
    // Ready: its data folder handed over for the test to remove.
    if (!qeltest::HandOverStation(self, HandedDemoStation::Path(), {host.Data().Dir()})) return 9;
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    for (const char* name : {"cbNaploSzam", "cbIglapSzam", "cbUgyintezo"}) {
      auto* box = Control<vcl::TComboBox>(name);
      if (box == nullptr || box->ItemCount() == 0) return 1;
      box->SetItemIndex(0);
      emit box->activated(0);
    }
    auto* workSheet = Control<QelCustomMaskEdit>("eMunkalap");
    if (workSheet == nullptr) return 10;
    workSheet->setFocus();
    QTest::keyClicks(workSheet, "4711");
    auto* button = Control<QToolButton>("tbSavePrint");
    QApplication::processEvents();
    if (button == nullptr || !button->isEnabled()) return 1;
    button->click();
    QApplication::processEvents();
    return saved ? 0 : 1;
  }
  bool saved = false;
};

int Frame4Races(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  HandedDemoStation::Path() = args.at(0);
  auto* frame = new RacingFrame4();
  return frame->Run(self, std::stoi(args.at(1)));
}
const bool kFrame4Races = qeltest::RegisterChildRole("frame4-races", Frame4Races);

// How often each workplace gave the sheet out, and neither did.
struct Outcomes {
  int frame4 = 0, page = 0, neither = 0;
  std::string Text() const {
    return std::to_string(frame4) + " / " + std::to_string(page) + " / " + std::to_string(neither);
  }
};

// The trials on the stations `stations` makes.
template <class Stations>
Outcomes Race(int trials, const Stations& stations) {
  // The installation's settings both workplaces log in with.
  clitest::UserStation settings;
  std::mt19937 random(113);
  Outcomes won;
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const int pageDelay = std::uniform_int_distribution<int>(0, 120)(random);
    const int frameDelay = std::uniform_int_distribution<int>(0, 120)(random);
    std::vector<std::string> pageArgs = {std::to_string(pageDelay)};
    for (const std::string& arg : stations.NewStation()) pageArgs.push_back(arg);
    qeltest::ChildProcess page("replacement-races", pageArgs);
    const std::vector<std::string> handed = qeltest::ReceiveHanded(page);
    EXPECT_FALSE(handed.empty()) << page.Wait();
    if (handed.empty()) break;
    qeltest::ChildProcess frame("frame4-races", {handed.front(), std::to_string(frameDelay)});
    const std::vector<std::string> frameHanded = qeltest::ReceiveHanded(frame);
    EXPECT_FALSE(frameHanded.empty()) << "frame 4 was not ready: " << frame.Wait();
    if (frameHanded.empty()) {
      stations.Remove(handed);
      break;
    }
    // The barrier: both go at once.
    page.Send('G');
    frame.Send('G');
    const int pageStatus = page.Wait(), frameStatus = frame.Wait();
    EXPECT_TRUE(pageStatus == 0 || pageStatus == 1) << "the page's workplace ended with " << pageStatus;
    EXPECT_TRUE(frameStatus == 0 || frameStatus == 1) << "frame 4's workplace ended with " << frameStatus;
    EXPECT_FALSE(pageStatus == 0 && frameStatus == 0) << "the last sheet went out twice";
    stations.Check(handed.front());
    won.frame4 += frameStatus == 0;
    won.page += pageStatus == 0;
    won.neither += pageStatus != 0 && frameStatus != 0;
    stations.Remove(handed);
    qeltest::RemoveHanded(frameHanded);
  }
  return won;
}

TEST(LastSheetRace, Frame4AndTheStationsPageNeverBothGiveOutTheLastPreparedSheet) {
  const Outcomes won = Race(30, qeltest::FileStations{QELCLI_TEST_CREATE_TOOL, QEL_COLLATION_MODULE});
  RecordProperty("frame4Won", won.frame4);
  RecordProperty("pageWon", won.page);
  RecordProperty("neither", won.neither);
  std::printf("frame 4 / the page / neither issued: %s of 30\n", won.Text().c_str());
}

// The same on a server station, where the two workplaces are two sessions of the server: one of
// them always gives the sheet out.
TEST(LastSheetRace, OnAServerStationExactlyOneOfFrame4AndTheStationsPageGivesOutTheLastSheet) {
  std::string seeded;
  try {
    qeldbtest::PgCluster::Shared();
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no PostgreSQL server could be started: " << e.what();
  }
  {
    clitest::UserStation settings;
    seeded = qeltest::ServerStation::Seeded(QELCLI_TEST_CREATE_TOOL, qeltest::DemoSeeds(DEMO_SEED_DIR));
    ASSERT_FALSE(seeded.empty());
  }
  qeltest::ServerStation(seeded).Sql(AllButTheLastSheet("\"NOXKNAPLO\".\"TANUSITVANY\""));
  constexpr int kTrials = 20;
  const Outcomes won = Race(kTrials, qeltest::ServerStations{seeded});
  qeltest::ServerStation::Drop(seeded);
  RecordProperty("frame4Won", won.frame4);
  RecordProperty("pageWon", won.page);
  RecordProperty("neither", won.neither);
  std::printf("frame 4 / the page / neither issued: %s of %d\n", won.Text().c_str(), kTrials);
  EXPECT_EQ(0, won.neither) << "neither gave the sheet out (frame 4 / the page / neither): " << won.Text();
}

}  // namespace replacement_race_test

void testing::internal::ParameterizedTestFactory<replacement_race_test::RacingReplacement>::Use(const bool* plaque) {
  replacement_race_test::RacingReplacement::SetParam(plaque);
}
