// The small windows of the shell: the about box's versions, owner line and link, the please-wait
// window's picture cycle and main-window lock, busy mode's showing of it, and the information
// window's default buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "QelTest.h"
#include "QelUtils/QelUtils.h"
#include "ShellStation.h"
#include "TdmShared.h"
#include "TfrmFoglalt.h"
#include "TfrmInfoWin.h"
#include "TfrmNevjegy.h"
#include "Vcl/Application.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "Win/DataFolder.h"

namespace {

// Checks the small windows without a station: each test gets a temporary data folder with its own
// settings file and builds the windows, and where needed a TdmShared, on the stack. Handlers such
// as FormActivate and Timer1Timer are called directly, so the results do not hang on real focus or
// elapsed time. The main form, the busy window, the information window and the recorded boxes are
// shared by the whole program, so what a test puts there has to be taken back. Settings variables
// are set before TdmShared is built.
class SmallWindows : public ::testing::Test {
protected:
  void SetUp() override {
    env.Set("STAVELO_DATA", dir.Dir().c_str());
    env.Set("STAVELO_SETTINGS_KEY", shelltest::kSettingsKey);
    env.Set("STAVELO_CLIENTS", dir.Path("no-clients.ini").c_str());
    env.Set(TdmShared::kWebPageVariable, nullptr);
    env.Set(TdmShared::kOwnerLineVariable, nullptr);
    win::ResetDataFolder();
    shelltest::WriteSettings(dir);
    vcl::MessageBoxService::Instance().Reset();
  }
  void TearDown() override {
    // The tests register a widget on their own stack, which is gone by now, so the pointer must
    // not stay behind.
    vcl::Application::Instance().SetMainForm(nullptr);
    win::ResetDataFolder();
  }
  std::string Text(const QLabel* label) { return vcl::FromQt(label->text()); }

  // Declared before env, so it is destroyed after it: the guard of the variables naming this
  // folder ends first.
  qeltest::TempDir dir{"shellwin"};
  qeltest::EnvGuard env;
};

TEST_F(SmallWindows, TheAboutBoxShowsBothVersionsAndAnEmptyOneForAMissingEdiLibrary) {
  struct Case {
    const char* name;
    std::string library;
    bool ediShown;
  };
  // The test program carries a version record of its own and stands in for the EDI library; a
  // plain name is looked for beside the program only, not in the working folder.
  const std::string program = qelutils::GetModuleName(nullptr);
  // A library of the right name does lie in the working folder, so the empty version of the last
  // case shows that this folder is not searched.
  std::filesystem::create_directories(dir.Path("cwd"));
  std::filesystem::copy_file("/proc/self/exe", dir.Path("cwd/libstandin.so"));
  const std::vector<Case> cases = {
      {"the EDI library present", "/proc/self/exe", true},
      {"the EDI library missing", dir.Path("missing/libhalcor.so"), false},
      {"a plain name beside the program", program.substr(program.rfind('/') + 1), true},
      {"a plain name only in the working folder", "libstandin.so", false},
  };
  // The working folder belongs to the whole process, so it is put back after the loop.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path("cwd"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env.Set(TdmShared::kEdiLibraryVariable, c.library.c_str());
    TdmShared dm;
    ASSERT_TRUE(dm.Init());
    TfrmNevjegy about;
    EXPECT_EQ("Névjegy", vcl::FromQt(about.windowTitle()));
    EXPECT_EQ("18.5.0.7", Text(about.lbVerzio));
    EXPECT_EQ(c.ediShown ? "18.5.0.7" : "", Text(about.lbEdiver));
    // Neutral defaults: the program's own name, no web page.
    EXPECT_EQ("Környezetvédelmi nyilvántartás", Text(about.lbTulajdonos));
    EXPECT_EQ("", Text(about.lbWeb));
    EXPECT_FALSE(dm.Action("BrowseQel")->Visible());
  }
  std::filesystem::current_path(before);
}

TEST_F(SmallWindows, StartingTheSharedModuleHidesTheClerkAndIssuerViewsUntilTheRightsShowThem) {
  env.Set(TdmShared::kEdiLibraryVariable, dir.Path("missing/libhalcor.so").c_str());
  TdmShared dm;
  // Looked at before Init() too, so that the check below proves Init() hides the view and not that
  // it began hidden.
  EXPECT_TRUE(dm.Action("aTanado")->Visible());
  ASSERT_TRUE(dm.Init());
  EXPECT_FALSE(dm.Action("aTanado")->Visible());
  EXPECT_FALSE(dm.Action("aUgyintezoNezet")->Visible());
}

TEST_F(SmallWindows, TheWebPageAndOwnerLineAreInstallationSettingsAndTheLinkOpensThePage) {
  env.Set(TdmShared::kWebPageVariable, "https://allomas.example/");
  env.Set(TdmShared::kOwnerLineVariable, "Teszt Kft.");
  env.Set(TdmShared::kEdiLibraryVariable, dir.Path("missing/libhalcor.so").c_str());
  TdmShared dm;
  ASSERT_TRUE(dm.Init());
  TfrmNevjegy about;
  EXPECT_EQ("Teszt Kft.", Text(about.lbTulajdonos));
  EXPECT_EQ("https://allomas.example/", Text(about.lbWeb));
  EXPECT_TRUE(dm.Action("BrowseQel")->Visible());
  // The list is kept by the application object across tests; cleared, it holds just the page
  // opened by this click.
  vcl::Application::Instance().ClearOpenedUrls();
  about.lbWebClick();
  EXPECT_EQ(std::vector<std::string>({"https://allomas.example/"}), vcl::Application::Instance().OpenedUrls());
}

TEST_F(SmallWindows, ThePleaseWaitPicturesRunFirstSecondThirdSecond) {
  QWidget main;
  vcl::Application::Instance().SetMainForm(&main);
  TfrmFoglalt wait;
  wait.FormActivate();
  EXPECT_FALSE(main.isEnabled());
  EXPECT_TRUE(wait.Timer()->isActive());
  EXPECT_EQ(500, wait.Timer()->interval());
  std::vector<int> shown;
  // The cycle is four ticks long, 1 2 3 2; nine ticks cover two rounds and the start of a third.
  for (int i = 0; i < 9; ++i) {
    wait.Timer1Timer();
    shown.push_back(wait.ShownImage());
  }
  EXPECT_EQ(std::vector<int>({1, 2, 3, 2, 1, 2, 3, 2, 1}), shown);
  // Activated again, the cycle starts over.
  wait.FormActivate();
  // The last picture was 1, so without a restart this tick would show 2.
  wait.Timer1Timer();
  EXPECT_EQ(1, wait.ShownImage());
}

TEST_F(SmallWindows, HidingThePleaseWaitWindowEnablesTheMainWindowEvenWithoutActivation) {
  QWidget main;
  vcl::Application::Instance().SetMainForm(&main);
  // Disabled by hand, since FormActivate() is not called: hiding has to enable the window whoever
  // disabled it.
  main.setEnabled(false);
  TfrmFoglalt wait;
  wait.show();
  wait.hide();
  EXPECT_TRUE(main.isEnabled());
  main.setEnabled(false);
  wait.FormDeactivate();
  EXPECT_TRUE(main.isEnabled());
}

TEST_F(SmallWindows, BusyModeShowsThePleaseWaitWindowAndFreesIt) {
  TdmShared dm;
  QWidget main;
  vcl::Application::Instance().SetMainForm(&main);
  EXPECT_TRUE(dm.ShowBusy(true));
  ASSERT_NE(nullptr, frmFoglalt);
  EXPECT_TRUE(frmFoglalt->isVisible());
  TfrmFoglalt* first = frmFoglalt;
  // Calls are not counted: a second request keeps the same window, and the single ShowBusy(false)
  // below frees it.
  EXPECT_TRUE(dm.ShowBusy(true));
  EXPECT_EQ(first, frmFoglalt);
  main.setEnabled(false);
  EXPECT_TRUE(dm.ShowBusy(false));
  EXPECT_EQ(nullptr, frmFoglalt);
  EXPECT_TRUE(main.isEnabled());
  EXPECT_TRUE(dm.ShowBusy(false));
}

TEST_F(SmallWindows, TheInformationWindowOffersYesAndNoUnlessTheCallerChangesThem) {
  TfrmInfoWin info;
  EXPECT_EQ(QSize(520, 263), info.size());
  // isHidden() is asked because the window has not been shown: isVisible() would be false for all
  // three buttons.
  EXPECT_FALSE(info.bbYes->isHidden());
  EXPECT_FALSE(info.bbCancel->isHidden());
  EXPECT_TRUE(info.bbOk->isHidden());
  EXPECT_TRUE(info.Text->isReadOnly());
  EXPECT_EQ("&Igen", vcl::FromQt(info.bbYes->text()));
  EXPECT_EQ("&Nem", vcl::FromQt(info.bbCancel->text()));
  EXPECT_EQ("&Rendben", vcl::FromQt(info.bbOk->text()));
  struct Case {
    const char* name;
    QPushButton* button;
    int result;
  };
  for (const Case& c : std::vector<Case>{{"yes", info.bbYes, TfrmInfoWin::mrYes},
                                         {"no", info.bbCancel, TfrmInfoWin::mrNo},
                                         {"OK", info.bbOk, TfrmInfoWin::mrOk}}) {
    SCOPED_TRACE(c.name);
    // open() returns at once, where exec() would wait, so the click can follow in the next line.
    info.open();
    c.button->click();
    EXPECT_EQ(c.result, info.result());
  }
}

// The certificate checks show "Hiba" with only the OK button: Enter closes it as the button does;
// with yes and no Enter answers yes.
TEST_F(SmallWindows, EnterInTheInformationWindowAnswersItsDefaultButton) {
  struct Case {
    bool ok, yes, cancel;
    int result;
  };
  for (const Case& c : {Case{true, false, false, TfrmInfoWin::mrOk}, Case{false, true, true, TfrmInfoWin::mrYes}}) {
    int result = -1;
    // ShowModal() returns after the window has closed, so the key press is queued first and runs
    // inside the modal loop.
    QTimer::singleShot(0, [] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal != nullptr) QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Return);
    });
    result = TfrmInfoWin::ShowModal("Tanúsítvány", "Hiba", "A megadott adat nem megfelelő!", c.ok, c.yes, c.cancel, 600,
                                    300);
    EXPECT_EQ(c.result, result) << c.ok;
  }
  // ShowModal() leaves its window in the global frmInfoWin, so the test frees it.
  delete frmInfoWin;
}

}  // namespace
