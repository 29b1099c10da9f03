// The installation road in process: a station without partner rows starts into the installation
// dialog, generates its request and stops; the authority's tool answers it; the next start reads
// the reply through the dialog and goes on to the main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QPushButton>
#include <QTimer>

#include "EdiLibrary.h"
#include "Edihandler.h"
#include "ModuleTable.h"
#include "QelUtils/IniHandler.h"
#include "RunTool.h"
#include "ShellStation.h"
#include "ShellWindowTest.h"
#include "TdmShared.h"
#include "TfrmStaveloM.h"
#include "frm_AskEdi.h"
#include "frm_Setup.h"
#include "Win/DataFolder.h"

namespace installation_test {

namespace fs = std::filesystem;
using namespace shelltest;

// The dialog's buttons pressed in turn as the windows come up.
class Hand {
public:
  // Starts polling at once, every 5 ms, so a Hand has to exist before Create() is called: the
  // windows come up inside that call, and only the timer can press their buttons meanwhile.
  explicit Hand(std::vector<std::string> steps) : steps_(std::move(steps)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // When both windows are visible, frmAskEdi gets the press. With neither visible the tick
      // does nothing and the step waits.
      QWidget* window = frmAskEdi != nullptr && frmAskEdi->isVisible()       ? static_cast<QWidget*>(frmAskEdi)
                        : frmSetupMsg != nullptr && frmSetupMsg->isVisible() ? static_cast<QWidget*>(frmSetupMsg)
                                                                             : nullptr;
      if (window == nullptr) return;
      if (next_ >= steps_.size()) {
        // Nothing more to press: leave, so that a wrong turn fails instead of waiting.
        for (const char* leave : {"btnCancel", "btnExit"})
          if (auto* button = window->findChild<QPushButton*>(leave))
            QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        return;
      }
      // A step is used up only when the visible window has a button of that name. With {"btnGen",
      // "btnFloppy"}, next_ stays at 1 on each tick until a window holding btnFloppy is up.
      if (auto* button = window->findChild<QPushButton*>(QString::fromLatin1(steps_[next_].c_str()))) {
        ++next_;
        // Queued: a click that opens a window of its own must not hold this timer's slot.
        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
      }
    });
    timer_.start(5);
  }
  // Counts the clicks queued, not their effect, so a test has to check the outcome as well.
  size_t Done() const { return next_; }

private:
  std::vector<std::string> steps_;
  size_t next_ = 0;
  // The connected lambda captures this and has no context object. The connection ends with its
  // sender, so keeping the timer as a member stops the ticks when the Hand goes.
  QTimer timer_;
};

class Installation : public ShellWindowTest {
protected:
  void SetUp() override {
    ShellWindowTest::SetUp();
    station = std::make_unique<ShellStation>(std::vector<std::string>{
        RightsSeed({3}),
        "database NOXKNAPLO\n\ntable MEGYEKOD MEK_ID MEK_NEV MEK_KOD\nrow 00000000000000000000001 "
        "\"Teszt Felugyelet\" 01\n"});
    const std::string data = station->DataDir();
    {
      IniOptions options = IniHandler::DefaultOptions();
      options << ihAllowMissingFile;
      std::unique_ptr<IniHandler> edi(IniHandler::Create(data + "/Edi.ini", options, nullptr, true));
      edi->SetValue("common", "TelepitoKod", "D0001");
      edi->Save();
      std::unique_ptr<IniHandler> stavelo(IniHandler::Create(data + "/Stavelo.ini", options, nullptr, true));
      // NoxIn and NoxOut are given relative to EdiPath, while FloppyIn and FloppyOut carry the
      // "edi/" prefix themselves. Together they match the four folders created below. BtnFloppy is
      // the selectable route because the test presses btnFloppy.
      for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{{"EdiPath", "edi"},
                                                                                       {"NoxIn", "in"},
                                                                                       {"NoxOut", "out"},
                                                                                       {"FloppyIn", "edi/be"},
                                                                                       {"FloppyOut", "edi/ki"},
                                                                                       {"EMailIn", ""},
                                                                                       {"EMailOut", ""},
                                                                                       {"BtnFloppy", "selectable"},
                                                                                       {"BtnEMail", "hide"},
                                                                                       {"EMail", ""}})
        stavelo->SetValue("Edi", key, value);
      stavelo->Save();
    }
    for (const char* folder : {"edi/in", "edi/out", "edi/be", "edi/ki"}) fs::create_directories(data + "/" + folder);
    station->Env().Set(edi::kLibraryVariable, EDI_TEST_LIBRARY);
    edi::SetFunctions({});
    std::string error;
    // A failure here skips the test body, but TearDown still runs, so it must cope with a
    // half-finished SetUp.
    ASSERT_TRUE(edi::BindLibrary(error)) << error;
    EdiHandlerEx::SetReportViewer([this](const std::string&, const std::string& text) { reports.push_back(text); });
  }
  // The report viewer captures this fixture and is removed first. The exchange functions are
  // emptied last, so they are still bound while the base class tears down.
  void TearDown() override {
    EdiHandlerEx::SetReportViewer(nullptr);
    ShellWindowTest::TearDown();
    edi::SetFunctions({});
  }
  // Both starts of the test come through here, so the login is scripted anew before each one.
  void Create() {
    station->ScriptLogin();
    ShellWindowTest::Create();
  }
  // Gives full paths in no particular order, and throws if the folder does not exist.
  std::vector<std::string> Files(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(station->DataDir() + "/" + folder)) names.push_back(e.path().string());
    return names;
  }

  FixedClock clock{Utc(2024, 3, 1, 10, 0, 0)};
  std::vector<std::string> reports;
};

TEST_F(Installation, AStationWithoutPartnerRowsGoesRequestReplyAndThenToItsMainWindow) {
  {
    // The inner scope ends this Hand before the second one starts, so two timers never press
    // buttons at once.
    Hand hand({"btnGen", "btnFloppy"});
    Create();
    EXPECT_EQ(2u, hand.Done());
    EXPECT_TRUE(main->Terminated());
  }
  const std::vector<std::string> requests = Files("edi/ki");
  // Fatal, because requests[0] is handed to the tool below.
  ASSERT_EQ(1u, requests.size());
  // The first start's objects are released before the second Create(), while the station and its
  // data folder stay, so the second start continues from what the first left.
  main.reset();
  dm.reset();

  const std::string card = station->DataDir() + "/card.txt";
  WriteStationCard(card);
  std::string out;
  // The reply goes to edi/be, the FloppyIn folder, where the second start's btnFloppy step picks
  // it up.
  ASSERT_EQ(0,
            qeltest::RunCapturing(HALCOR_PEER_TOOL,
                                  {"reply", requests[0], "--card", card, "--out", station->DataDir() + "/edi/be"}, out))
      << out;
  Hand hand({"btnValasz", "btnFloppy"});
  Create();
  EXPECT_EQ(2u, hand.Done());
  EXPECT_FALSE(main->Terminated());
  EXPECT_FALSE(main->ClosePosted());
  // reports is not cleared between the starts, so this one report is the total for both.
  EXPECT_EQ(1u, reports.size());
  // The reply file has to be gone from the folder once it has been read.
  EXPECT_TRUE(Files("edi/be").empty());
}

}  // namespace installation_test
