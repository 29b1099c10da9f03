// The login dialog driven by typing: when OK is enabled, upper-case input, the length limit, the
// sorted database list with its preselection, and the factory the client layer uses.
#include "Vcl/TRdmLogin.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Vcl/ComboBox.h"
#include "Vcl/MaskEdit.h"

namespace {

// Types text that may hold letters beyond ASCII, one key at a time.
void Type(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    // The key code comes from the upper-case letter, while the event's text keeps the letter as
    // given: "á" is sent as the key of "Á" with the text "á". Upper-casing is therefore left to
    // the edit under test.
    QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), Qt::NoModifier);
  }
}

class LoginDialogTest : public ::testing::Test {
protected:
  // Each test that types calls this first, since the widget pointers are null until then. With
  // choice false the database combo is disabled.
  void Open(const std::string& user, const std::string& password, const std::string& database, bool choice) {
    // Mixed case, out of order and with an empty name, so that upper-casing, sorting and the
    // handling of an empty entry all have something to act on.
    dialog.SetDatabases({"stavelo", "ORMIDEX", "", "Archiv"});
    dialog.SetUserName(user);
    dialog.SetPassword(password);
    dialog.SetDatabase(database);
    dialog.SetTexts(nullptr, "", nullptr, nullptr, nullptr, nullptr, choice);
    dialog.InitDialog();
    dialog.show();
    dialog.activateWindow();
    // Key handling depends on focus, which needs an active window, and activation may arrive later
    // than the call that asks for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    user_ = dialog.findChild<vcl::TEdit*>(QStringLiteral("edUserName"));
    password_ = dialog.findChild<vcl::TEdit*>(QStringLiteral("edPassword"));
    combo_ = dialog.findChild<vcl::TComboBox*>(QStringLiteral("cbDatabase"));
    ok_ = dialog.findChild<QPushButton*>(QStringLiteral("btOk"));
    ASSERT_TRUE(user_ && password_ && combo_ && ok_);
  }

  TRdmLogin dialog;
  // These four point to children of the dialog, looked up by object name. The dialog owns them, so
  // the fixture doesn't delete them.
  vcl::TEdit* user_ = nullptr;
  vcl::TEdit* password_ = nullptr;
  vcl::TComboBox* combo_ = nullptr;
  QPushButton* ok_ = nullptr;
};

TEST_F(LoginDialogTest, OkIsEnabledOnlyWhenNameAndPasswordAreTypedAndADatabaseIsChosen) {
  Open("", "", "stavelo", true);
  EXPECT_FALSE(ok_->isEnabled());
  QTest::keyClicks(user_, "admin");
  EXPECT_FALSE(ok_->isEnabled());
  QTest::keyClicks(password_, "titok");
  EXPECT_TRUE(ok_->isEnabled());
  // Select all, then delete: emptying the password must disable OK again, so its state follows
  // each edit and not just the first one.
  QTest::keyClick(password_, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(password_, Qt::Key_Delete);
  EXPECT_FALSE(ok_->isEnabled());
  QTest::keyClick(password_, Qt::Key_X);
  // Return in the password field accepts the dialog, because OK is enabled again after the X.
  QTest::keyClick(password_, Qt::Key_Return);
  EXPECT_EQ(QDialog::Accepted, dialog.result());
  EXPECT_EQ("ADMIN", dialog.GetUserName());
  EXPECT_EQ("X", dialog.GetPassword());
  EXPECT_EQ("STAVELO", dialog.GetDatabase());
}

TEST_F(LoginDialogTest, TypedLettersBecomeUpperCaseAndStopAtFifteen) {
  Open("", "", "", true);
  Type(user_, QStringLiteral("kovács péter-ádám"));
  // The input has 17 characters and the last two, "ám", are dropped. The limit counts characters,
  // not bytes: the 15 that stay include three accented letters, which take two bytes each in
  // UTF-8.
  EXPECT_EQ("KOVÁCS PÉTER-ÁD", dialog.GetUserName());
  EXPECT_EQ(QLineEdit::Password, password_->echoMode());
  Type(password_, QStringLiteral("jelszó"));
  EXPECT_EQ("JELSZÓ", dialog.GetPassword());
}

TEST_F(LoginDialogTest, TheDatabaseListIsUpperCaseSortedAndPreselectsALowerCasePreset) {
  // "stav" is only the beginning of "stavelo", yet it selects STAVELO, and GetDatabase then
  // returns the full name instead of the preset.
  Open("ADMIN", "X", "stav", false);
  std::vector<std::string> items;
  for (int i = 0; i < combo_->ItemCount(); ++i) items.push_back(combo_->ItemText(i));
  EXPECT_EQ((std::vector<std::string>{"", "ARCHIV", "ORMIDEX", "STAVELO"}), items);
  EXPECT_EQ("STAVELO", combo_->Text());
  EXPECT_EQ("STAVELO", dialog.GetDatabase());
  EXPECT_FALSE(combo_->isEnabled());
  EXPECT_TRUE(ok_->isEnabled());
  // Only the combo is sorted. The dialog's own list is upper-cased but keeps the order given to
  // SetDatabases.
  EXPECT_EQ((std::vector<std::string>{"STAVELO", "ORMIDEX", "", "ARCHIV"}), dialog.databases);
}

TEST_F(LoginDialogTest, APresetDatabaseMissingFromTheListKeepsOkDisabledUntilOneIsChosen) {
  Open("ADMIN", "X", "NINCS", true);
  EXPECT_FALSE(ok_->isEnabled());
  // No entry starts with NINCS, so nothing is selected, and OK stays disabled although name and
  // password are filled.
  EXPECT_EQ(-1, combo_->ItemIndex());
  combo_->setFocus();
  // From index -1, Down goes to index 0, the empty name, which doesn't count as a choice. The
  // second Down reaches ARCHIV.
  QTest::keyClick(combo_, Qt::Key_Down);  // the empty name
  EXPECT_FALSE(ok_->isEnabled());
  QTest::keyClick(combo_, Qt::Key_Down);
  EXPECT_EQ("ARCHIV", dialog.GetDatabase());
  EXPECT_TRUE(ok_->isEnabled());
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(QDialog::Rejected, dialog.result());
}

TEST_F(LoginDialogTest, EnterDoesNothingWhileOkIsDisabled) {
  Open("", "", "ORMIDEX", true);
  QTest::keyClick(user_, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ("ORMIDEX", dialog.GetDatabase());
}

TEST_F(LoginDialogTest, TheClientLayerCreatesTheDialogThroughTheFactory) {
  // Holds only while no factory is set in this process, which is why the test ends by setting it
  // back to null.
  EXPECT_EQ(nullptr, CreateLoginDialog());
  TRdmLogin::Register();
  std::unique_ptr<LoginDialogIface> created = CreateLoginDialog();
  ASSERT_NE(nullptr, created);
  created->SetTexts("Név:", nullptr, nullptr, "OK", nullptr, "Belépés", true);
  auto* login = dynamic_cast<TRdmLogin*>(created.get());
  ASSERT_NE(nullptr, login);
  EXPECT_EQ("Név:", login->userLabel);
  // A null text leaves the dialog's own label in place, while "Név:" above replaced the one it was
  // given for.
  EXPECT_EQ("Jelszó:", login->passwordLabel);
  EXPECT_EQ("Belépés", login->caption);
  SetLoginDialogFactory(nullptr);
}

TEST_F(LoginDialogTest, ScreenshotOfTheDialog) {
  Open("ADMIN", "TITOK", "STAVELO", true);
  // The macro must be a string literal, as it is joined to the file name at compile time. The test
  // checks that the picture is saved, not how it looks.
  const QString path = QStringLiteral(VCL_TEST_ARTEFACT_DIR "/login-dialog.png");
  ASSERT_TRUE(dialog.grab().save(path, "PNG"));
}

}  // namespace
