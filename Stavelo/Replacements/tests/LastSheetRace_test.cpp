// Frame 4 of the instrument library (in one workplace, the library loaded as a host loads it) and
// the station's proof-sheet replacement page (in another) giving out the last prepared sheet of the
// demo petrol log at once: never both. Each trial makes the station afresh; the two workplaces wait
// at a barrier and then go with their own small delays, so the trials interleave.
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <random>
#include <thread>

#include "DemoStation.h"
#include "ExportsTest.h"
#include "HandedStation.h"
#include "ReplacementSaveStation.h"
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

// The station's page: makes the station, leaves one prepared certificate on the petrol log, hands
// the station over and, on the word, fills the page for the demo petrol vehicle and saves (argument:
// the delay in milliseconds). 0: it issued; 1: it was refused.
class RacingReplacement : public replacement_save_test::Save {
public:
  void TestBody() override {}
  int Run(qeltest::ChildProcess& self, int delay) {
    SetUp();
    if (HasFatalFailure()) return 2;
    if (!Sql("DELETE FROM \"NOXKNAPLO$TANUSITVANY\" WHERE \"NAP_ID\" = '00000000000000000000702' AND "
             "\"TAN_ID\" <> '00000000000000000000811'"))
      return 3;
    if (!qeltest::HandOverStation(self, station.File())) return 4;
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
  return page->Run(self, std::stoi(args.at(0)));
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

TEST(LastSheetRace, Frame4AndTheStationsPageNeverBothGiveOutTheLastPreparedSheet) {
  // The installation's settings both workplaces log in with.
  clitest::UserStation settings;
  constexpr int kTrials = 30;
  std::mt19937 random(113);
  int frame4Won = 0, pageWon = 0, neither = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const int pageDelay = std::uniform_int_distribution<int>(0, 120)(random);
    const int frameDelay = std::uniform_int_distribution<int>(0, 120)(random);
    qeltest::ChildProcess page("replacement-races", {std::to_string(pageDelay)});
    const std::vector<std::string> handed = qeltest::ReceiveHanded(page);
    ASSERT_FALSE(handed.empty()) << page.Wait();
    qeltest::ChildProcess frame("frame4-races", {handed.front(), std::to_string(frameDelay)});
    const std::vector<std::string> frameHanded = qeltest::ReceiveHanded(frame);
    ASSERT_FALSE(frameHanded.empty()) << "frame 4 was not ready: " << frame.Wait();
    // The barrier: both go at once.
    page.Send('G');
    frame.Send('G');
    const int pageStatus = page.Wait(), frameStatus = frame.Wait();
    ASSERT_TRUE(pageStatus == 0 || pageStatus == 1) << "the page's workplace ended with " << pageStatus;
    ASSERT_TRUE(frameStatus == 0 || frameStatus == 1) << "frame 4's workplace ended with " << frameStatus;
    EXPECT_FALSE(pageStatus == 0 && frameStatus == 0) << "the last sheet went out twice";
    EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", handed.front()}));
    frame4Won += frameStatus == 0;
    pageWon += pageStatus == 0;
    neither += pageStatus != 0 && frameStatus != 0;
    qeltest::RemoveHanded(handed);
    qeltest::RemoveHanded(frameHanded);
  }
  RecordProperty("frame4Won", frame4Won);
  RecordProperty("pageWon", pageWon);
  RecordProperty("neither", neither);
  std::printf("frame 4 issued %d, the page %d, neither %d of %d\n", frame4Won, pageWon, neither, kTrials);
}

}  // namespace replacement_race_test

void testing::internal::ParameterizedTestFactory<replacement_race_test::RacingReplacement>::Use(const bool* plaque) {
  replacement_race_test::RacingReplacement::SetParam(plaque);
}
