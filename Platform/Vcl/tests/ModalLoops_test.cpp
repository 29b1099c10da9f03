// The check that no window waits inside a write transaction, on a station file: a box or a modal
// dialog that starts while this thread's connection holds a write transaction is reported; a
// question that decides the commit, a read snapshot, a transaction over, and another thread's
// transaction are not.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QDialog>
#include <QTimer>

#include "QelCliStl/FncLoader.h"
#include "UserStation.h"
#include "Vcl/MessageBox.h"
#include "Vcl/ModalLoops.h"

namespace {

// Connects to a station of its own and swaps the handler of ModalLoopCheck for one that collects
// reports in `told`. The tests then bring a connection into some transaction state, open a window
// and count the reports. The handler holds a pointer to this fixture, so TearDown has to put the
// previous one back before the fixture is gone.
class ModalLoops : public ::testing::Test {
protected:
  void SetUp() override {
    connection = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
    ASSERT_NE(0, connection);
    previous = vcl::ModalLoopCheck::SetHandler([this](const std::string& what) { told.push_back(what); });
  }
  void TearDown() override {
    vcl::ModalLoopCheck::SetHandler(previous);
    vcl::MessageBoxService::Instance().Reset();
  }
  static const FncLoader& Lib() { return FncLoader::Instance(); }
  void Box() { vcl::MessageBox(nullptr, "Hiba történt!", "Hiba", vcl::MB_OK); }

  clitest::UserStation station;
  int32_t connection = 0;
  std::vector<std::string> told;
  vcl::ModalLoopCheck::Handler previous;
};

TEST_F(ModalLoops, OnlyAWindowInsideThisThreadsWriteTransactionIsReported) {
  // The three steps run in order, and `after` closes whatever `before` opened, so rows can share
  // one connection.
  struct Case {
    const char* name;
    std::function<void()> before, window, after;
    bool reported;
  };
  const auto begin = [this] { ASSERT_EQ(0, Lib().pfBeginTransaction(connection, "PROBA", 0, nullptr)); };
  // The last argument decides the end: 0 rolls back, 1 commits, as in the row that opens a box
  // after the commit.
  const auto rollback = [this] { ASSERT_EQ(0, Lib().pfEndTransaction(connection, 0)); };
  const auto dialog = [] {
    QDialog d;
    d.setObjectName("dlgProba");
    // Fires once exec() runs its loop and closes the dialog, so the modal call returns without a
    // user.
    QTimer::singleShot(0, &d, &QDialog::reject);
    d.exec();
  };
  const std::vector<Case> cases = {
      {"a box inside", begin, [this] { Box(); }, rollback, true},
      {"a modal dialog inside", begin, dialog, rollback, true},
      {"the question that decides the commit", begin,
       [this] {
         // The exemption lasts as long as this object lives, so it needs a name; an unnamed
         // temporary would be gone before the box opens.
         const vcl::CommitQuestion decides;
         Box();
       },
       rollback, false},
      {"a box after the commit",
       [this, begin] {
         begin();
         ASSERT_EQ(0, Lib().pfEndTransaction(connection, 1));
       },
       [this] { Box(); }, [] {}, false},
      {"a box inside a read snapshot", [this] { ASSERT_EQ(0, Lib().pfBeginReadTransaction(connection)); },
       [this] { Box(); }, [this] { ASSERT_EQ(0, Lib().pfEndReadTransaction(connection)); }, false},
      {"a modal dialog without a transaction", [] {}, dialog, [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    told.clear();
    c.before();
    c.window();
    // Runs before the checks, because a failing ASSERT leaves the test and would leave the
    // transaction open.
    c.after();
    ASSERT_EQ(c.reported ? 1u : 0u, told.size());
    if (c.reported) {
      EXPECT_NE(std::string::npos, told[0].find("connection " + std::to_string(connection) + " holds")) << told[0];
    }
  }
}

TEST_F(ModalLoops, AnotherThreadsTransactionIsNotThisWindows) {
  const int32_t other = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
  ASSERT_NE(0, other);
  int32_t begun = -1;
  // The thread is joined at once, but its transaction stays open while the box is shown. The box
  // is opened by this thread, which holds none, so nothing may be reported. `begun` starts at -1
  // so that 0 can come only from the call.
  std::thread([&] { begun = Lib().pfBeginTransaction(other, "MASIK", 0, nullptr); }).join();
  ASSERT_EQ(0, begun);
  Box();
  EXPECT_TRUE(told.empty());
  std::thread([&] { Lib().pfEndTransaction(other, 0); }).join();
}

}  // namespace
