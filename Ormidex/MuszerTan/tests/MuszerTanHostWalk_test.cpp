// The instrument host's window hosting frame 0 on the demo station, walked as a clerk does it:
// the vehicle found through the library's own search dialog by keys, the header, the visual
// checks and the ignition modes, then the start answered by the host's A1 example script and
// the test closed as passed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include "FlowFrame.h"
#include "HostWindow.h"
#include "MuszerTanRules.h"
#include "QelTest.h"

namespace {

// Walks one certificate from the vehicle search to the saved row, through the host's window. The
// frame is the library's own copy, so its controls are found by object name and moved with keys,
// clicks and signals instead of through members. Each step opens the way for the next: vehicle,
// header, visual checks, ignition choices, start, close. Message boxes are read from one shared
// service, which is emptied before and after the test and at each TakeBoxes.
class HostWalk : public ::testing::Test {
protected:
  void SetUp() override {
    kvq::ResetState();
    Boxes().Reset();
    ASSERT_TRUE(ormidextest::RunFrameZeroHere(host.connection));
  }
  void TearDown() override {
    kvq::ResetState();
    Boxes().Reset();
  }
  static vcl::MessageBoxService& Boxes() { return vcl::MessageBoxService::Instance(); }
  std::vector<std::string> TakeBoxes() {
    std::vector<std::string> texts;
    for (const vcl::MessageBoxRecord& r : Boxes().Records()) texts.push_back(r.text);
    // Emptying the record here means that each check sees only the boxes shown since the last one.
    Boxes().Reset();
    return texts;
  }
  static void Choose(vcl::TComboBox* combo, int index) {
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand to run the handlers connected to it.
    emit combo->activated(index);
  }
  std::string TestRow(const std::string& mttId) {
    // A map opened anew for each call reads the row from the station and not from the frame's
    // state. The answer is "status|result", empty when there is no such row, and "<hiba>" when the
    // tablespaces do not open.
    DbDescMap map;
    map.SetConnection(host.connection);
    if (!map.OpenAllTablespaces()) return "<hiba>";
    RdmTable t(*map.GetDescriptor("NOXKNAPLO"), "MUSZER_TANUSITVANY");
    t.ClearRecBuffer();
    t["MTT_ID"] = mttId;
    if (!t.Find("MTT_ID")) return "";
    return static_cast<std::string>(t["MTT_STATUS"]) + "|" + static_cast<std::string>(t["MTT_RESULT"]);
  }

  ormidextest::OrmidexTestHost<ormidextest::DemoStation> host;
};

TEST_F(HostWalk, TheA1ExampleWalkEndsInATestSavedAsPassed) {
  qeltest::EnvGuard env;
  // The options below name the client and the user but no password, so it is put into the
  // environment before the window starts.
  env.Set(ormidexhost::kPasswordVariable, clitest::kAdminPassword);
  ormidexhost::HostScript script;
  ormidexhost::ScriptError error;
  ASSERT_TRUE(ormidexhost::LoadScript(EXAMPLES_DIR "/a1-pass.txt", script, error)) << error.Text();
  ormidexhost::HostOptions options;
  options.frame = KVQ_FRAME_MUSZERTAN;
  options.client = ormidextest::kClientName;
  options.user = clitest::kAdminName;
  const OrmidexFunctions& fn = host.Library();
  ormidexhost::HostWindow window(options, script, fn);
  window.resize(1000, 800);
  window.show();
  const auto log = [&] { return window.Status()->toPlainText().toStdString(); };
  ASSERT_TRUE(window.Start()) << log();
  // The library's own copy of the frame: reached through the panel by its controls' names.
  QWidget* f = window.Panel()->findChild<QWidget*>("frmMuszerTan");
  ASSERT_NE(nullptr, f) << log();
  ASSERT_TRUE(f->isVisible());
  const auto combo = [&](const char* name) { return f->findChild<vcl::TComboBox*>(name); };
  const auto action = [&](const char* name) { return f->findChild<vcl::TAction*>(name); };

  // "Gépjármű keresés" / "Rendszám szerint": the library's search dialog, the plate typed, Enter.
  bool typed = false;
  // The typing is queued before the search is triggered, because the modal dialog runs its own
  // event loop and trigger() does not return until it closes. The zero timer fires inside that
  // loop.
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    auto* filter = dialog == nullptr ? nullptr : dialog->findChild<QLineEdit*>("eFilter");
    if (filter == nullptr) {
      // Closing a dialog that has no filter box ends its loop, so the walk fails at the check of
      // typed instead of hanging.
      if (dialog != nullptr) dialog->close();
      return;
    }
    filter->setFocus();
    QTest::keyClicks(filter, "ABC123");
    QTest::keyClick(filter, Qt::Key_Return);
    typed = true;
  });
  auto* byPlate = f->findChild<QAction*>("pmiRegNum");
  ASSERT_NE(nullptr, byPlate);
  byPlate->trigger();
  ASSERT_TRUE(typed) << "no search dialog";
  EXPECT_TRUE(TakeBoxes().empty());

  for (const char* name : {"cbTanAdo", "cbTanFajta", "cbDbAzon", "cbVakuum", "cbFHP"})
    ASSERT_NE(nullptr, combo(name)) << name;
  Choose(combo("cbTanAdo"), 0);
  // Stays -1 when no item reads "A1", which Choose then reports as a failure.
  int a1 = -1;
  for (int i = 0; i < combo("cbTanFajta")->ItemCount(); ++i)
    if (combo("cbTanFajta")->ItemText(i) == "A1") a1 = i;
  Choose(combo("cbTanFajta"), a1);
  auto* odometer = f->findChild<QLineEdit*>("meGjKmSzamlalo");
  ASSERT_NE(nullptr, odometer);
  odometer->setFocus();
  QTest::keyClicks(odometer, "123456");
  Choose(combo("cbDbAzon"), 0);
  auto* pages = f->findChild<QTabWidget*>("PageControl1");
  ASSERT_NE(nullptr, pages);
  ASSERT_TRUE(pages->isTabVisible(pages->indexOf(f->findChild<QWidget*>("tsSzubjektiv")))) << log();
  // Each visual check passed with Space.
  auto* checks = f->findChild<vcl::TListView*>("lvSzubjektiv");
  ASSERT_NE(nullptr, checks);
  ASSERT_GT(checks->ItemCount(), 0);
  for (int i = 0; i < checks->ItemCount(); ++i) {
    checks->SetItemIndex(i);
    // State 1 is the one to leave. The limit of three presses keeps a check that does not react
    // from looping for ever, and the expectation after it reports that check.
    for (int n = 0; n < 3 && checks->ItemStateIndex(i) == 1; ++n) QTest::keyClick(checks, Qt::Key_Space);
    EXPECT_NE(1, checks->ItemStateIndex(i)) << i;
  }
  const int notMeasurable = 2;  // "Nem mérhető", which the script's instrument reports
  // Both ignition boxes get the same choice, since a pair with only one side not measurable is
  // refused by the rules.
  Choose(combo("cbVakuum"), notMeasurable);
  Choose(combo("cbFHP"), notMeasurable);
  EXPECT_TRUE(TakeBoxes().empty());

  // "Mérés indítása": the script answers the measurement callback.
  vcl::TAction* begin = action("aBegin");
  ASSERT_NE(nullptr, begin);
  // Update works out the action's state now; without it Enabled could still show the state of an
  // earlier step.
  begin->Update();
  ASSERT_TRUE(begin->Enabled()) << log();
  auto* beginButton = f->findChild<QToolButton*>("tbBegin");
  ASSERT_NE(nullptr, beginButton);
  QTest::mouseClick(beginButton, Qt::LeftButton);
  EXPECT_EQ(std::vector<std::string>{}, TakeBoxes()) << "the start judges the measurement without a word";
  const std::string text = log();
  const std::string marker = "measurement callback (\"";
  const size_t at = text.find(marker);
  ASSERT_NE(std::string::npos, at) << text;
  // The id begins right after the quote that ends the marker and is 23 characters long, leading
  // zeros included.
  const std::string mttId = text.substr(at + marker.size(), 23);
  EXPECT_NE(std::string::npos, text.find("measurement callback answered 0")) << text;
  EXPECT_NE("", TestRow(mttId)) << "the test's row is open";

  // "Megfelelt mérés mentése", confirmed.
  vcl::TAction* close = action("aClose");
  ASSERT_NE(nullptr, close);
  close->Update();
  ASSERT_TRUE(close->Enabled()) << "the test is passable: " << log();
  // The answer is queued before the click, because the question is asked while the click is being
  // handled.
  Boxes().Script({vcl::IDYES});
  QTest::mouseClick(f->findChild<QToolButton*>("tbClose"), Qt::LeftButton);
  EXPECT_EQ(std::vector<std::string>{"Biztosan lezárja a mérést?"}, TakeBoxes());
  // The row already existed after the start; saving is what gives it status 1 and the passed
  // result.
  EXPECT_EQ(std::string("1|") + muszertan::kResultPassed, TestRow(mttId));
  EXPECT_TRUE(window.close()) << log();
}

}  // namespace
