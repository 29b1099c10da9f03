// The medium chooser: the state table with its folder checks and boxes, a folder picked for
// "Lemez" closing with OK and written back, "..." then "Mégsem" writing nothing, closing before a
// decision ignored, the folder shown under the pointer, and a missing folder key.
#include "frm_AskEdi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "EdiSettings.h"
#include "QelTest.h"
#include "QelUtils/IniHandler.h"
#include "Vcl/MessageBox.h"
#include "Vcl/SelectDirectory.h"
#include "Vcl/Text.h"
#include "Win/DataFolder.h"

namespace askedi_test {

namespace fs = std::filesystem;

const char* const kNone = "Nincs választható kimeneti eszköz!\r\nÜzenet nem küldhető!";
const char* const kNoFloppy = "Lemez nem választható és nincs megadva!\r\nEz a művelet letiltva!";
const char* const kNoMail = "E kimenet nem választható és nincs megadva!\r\nEz a művelet letiltva!";

class Chooser : public ::testing::Test {
protected:
  void SetUp() override {
    editest::UseDataFolder(env, data);
    fs::create_directories(data.Path("lemez"));
    Settings({{"FloppyIn", ""}, {"FloppyOut", ""}, {"EMailIn", ""}, {"EMailOut", ""}});
    vcl::MessageBoxService::Instance().Reset();
  }
  void TearDown() override {
    vcl::SetDirectoryChooser({});
    win::ResetDataFolder();
  }
  void Settings(const std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& [k, v] : values) rows.push_back({"Edi", k, v});
    ini.reset(editest::WriteSettings(rows));
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& r : vcl::MessageBoxService::Instance().Records()) {
      EXPECT_EQ("Edi feldolgozás", r.caption);
      texts.push_back(r.text);
    }
    return texts;
  }
  std::string Value(const char* key) {
    ini.reset(IniHandler::Create(win::DataFile("Stavelo.ini"), IniHandler::DefaultOptions(), nullptr, true));
    return ini->GetValue("Edi", key, "");
  }

  qeltest::TempDir data{"askedi"};
  qeltest::EnvGuard env;
  std::unique_ptr<IniHandler> ini;
};

TEST_F(Chooser, TheStatesAndFoldersDecideTheButtonsTheBoxesAndTheResult) {
  struct Case {
    const char* name;
    std::string floppyState, mailState;
    std::string floppyFolder, mailFolder;
    bool result;
    std::vector<std::string> boxes;
    bool floppyEnabled, floppySelVisible, mailEnabled, mailVisible;
  };
  const std::vector<Case> cases = {
      {"both disabled", "disable", "disable", "", "", false, {kNone}, false, false, false, true},
      {"floppy enabled without folder",
       "enable",
       "disable",
       "",
       "",
       false,
       {kNoFloppy, kNone},
       false,
       false,
       false,
       true},
      {"mail enabled, folder missing", "selectable", "enable", "", "nincs", true, {kNoMail}, true, true, false, true},
      {"floppy enabled, folder there", "enable", "disable", "lemez", "", true, {}, true, false, false, true},
      {"capital E matches no row", "Enable", "disable", "", "", true, {}, true, true, false, true},
      {"mail hidden, nothing checked", "selectable", "hide", "", "nincs", true, {}, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    Settings({{"FloppyOut", c.floppyFolder}, {"EMailOut", c.mailFolder}});
    TfrmAskEdi dialog(nullptr, ini.get());
    dialog.SetMode(false);
    EXPECT_EQ("Edi adatok küldése", vcl::FromQt(dialog.windowTitle()));
    EXPECT_EQ("Lemezre", vcl::FromQt(dialog.btnFloppy->text()));
    EXPECT_EQ(c.result, dialog.SetChoices(c.floppyState, c.mailState));
    EXPECT_EQ(c.boxes, Boxes());
    EXPECT_EQ(c.floppyEnabled, dialog.btnFloppy->isEnabled());
    EXPECT_EQ(c.floppySelVisible, dialog.btnFloppySel->isVisibleTo(&dialog));
    EXPECT_EQ(c.mailEnabled, dialog.btnMail->isEnabled());
    EXPECT_EQ(c.mailVisible, dialog.btnMail->isVisibleTo(&dialog));
  }
}

TEST_F(Chooser, AFolderPickedForLemezClosesWithOkAndIsWrittenBackAndDotsThenCancelWriteNothing) {
  std::vector<std::string> captions;
  vcl::SetDirectoryChooser([&](const std::string& caption, std::string& folder) {
    captions.push_back(caption);
    folder = data.Path("lemez");
    return true;
  });
  {
    TfrmAskEdi dialog(nullptr, ini.get());
    dialog.SetMode(false);
    ASSERT_TRUE(dialog.SetChoices("selectable", "disable"));
    QTimer::singleShot(0, &dialog, [&] { dialog.btnFloppy->click(); });
    EXPECT_EQ(QDialog::Accepted, dialog.exec());
    EXPECT_FALSE(dialog.EMailChosen());
    EXPECT_EQ(data.Path("lemez"), dialog.ChosenFolder());
  }
  EXPECT_EQ(std::vector<std::string>{"Floppy meghajtó kiválasztása"}, captions);
  EXPECT_EQ(data.Path("lemez"), Value("FloppyOut"));
  EXPECT_EQ("", Value("EMailOut"));

  // "..." picks a folder but the dialog stays open; "Mégsem" then writes nothing.
  Settings({{"FloppyOut", ""}, {"EMailOut", ""}});
  TfrmAskEdi dialog(nullptr, ini.get());
  dialog.SetMode(false);
  ASSERT_TRUE(dialog.SetChoices("selectable", "selectable"));
  QTimer::singleShot(0, &dialog, [&] {
    dialog.btnMailSel->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(data.Path("lemez"), dialog.MailFolder());
    dialog.btnCancel->click();
  });
  EXPECT_EQ(QDialog::Rejected, dialog.exec());
  EXPECT_EQ("", Value("EMailOut"));
  EXPECT_EQ("", Value("FloppyOut"));
}

TEST_F(Chooser, ClosingBeforeADecisionIsIgnoredAndThePointerShowsTheFolder) {
  Settings({{"FloppyIn", data.Path("lemez")}, {"EMailIn", "posta"}});
  TfrmAskEdi dialog(nullptr, ini.get());
  dialog.SetMode(true);
  EXPECT_EQ("eMail-ből", vcl::FromQt(dialog.btnMail->text()));
  ASSERT_TRUE(dialog.SetChoices("selectable", "selectable"));
  bool stillOpen = false;
  QTimer::singleShot(0, &dialog, [&] {
    dialog.close();
    dialog.reject();
    QCoreApplication::processEvents();
    stillOpen = dialog.isVisible();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(dialog.btnMail, &enter);
    EXPECT_EQ("posta", vcl::FromQt(dialog.lblPath->text()));
    dialog.FormMouseMove(&dialog);
    EXPECT_EQ("", vcl::FromQt(dialog.lblPath->text()));
    dialog.FormMouseMove(dialog.btnFloppySel);
    EXPECT_EQ(data.Path("lemez"), vcl::FromQt(dialog.lblPath->text()));
    dialog.btnCancel->click();
  });
  EXPECT_EQ(QDialog::Rejected, dialog.exec());
  EXPECT_TRUE(stillOpen);
}

TEST_F(Chooser, AMissingFolderKeyOfTheDirectionRaisesFromSetMode) {
  Settings({{"FloppyOut", ""}});
  TfrmAskEdi dialog(nullptr, ini.get());
  EXPECT_THROW(dialog.SetMode(false), QelExceptBase);
}

}  // namespace askedi_test
