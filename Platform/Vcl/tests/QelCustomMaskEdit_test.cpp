// The validating masked edit, typed into with real keys: the form's check replacing the mask's,
// the error text, the platform's own error and a suppressed error.
#include "Vcl/QelCustomMaskEdit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "Vcl/Application.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MessageBox.h"

namespace {

class MaskEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    auto* layout = new QVBoxLayout(&form);
    edit = new QelCustomMaskEdit(&form, "meLbbTomeg");
    next = new QLineEdit(&form);
    layout->addWidget(edit);
    layout->addWidget(next);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
  }
  void LeaveWithTab() {
    QTest::keyClick(edit, Qt::Key_Tab);
    QCoreApplication::processEvents();
  }
  const std::vector<vcl::MessageBoxRecord>& Boxes() { return vcl::MessageBoxService::Instance().Records(); }

  QWidget form;
  QelCustomMaskEdit* edit = nullptr;
  QLineEdit* next = nullptr;
};

TEST_F(MaskEditTest, TypedKeysFollowTheMaskAndTheValueKeepsBlanks) {
  edit->SetEditMask("99999;1;_");
  QTest::keyClicks(edit, "3a5x0");
  EXPECT_EQ("350__", edit->EditText());
  EXPECT_EQ("350  ", edit->Text());
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ("35___", edit->EditText());
  QTest::keyClick(edit, Qt::Key_Escape);  // abandons the changes
  EXPECT_EQ("_____", edit->EditText());
}

// A value shorter than its mask reads as it is on a page: the mask's blank characters show only
// while the field is typed in, whether the value was set by the program or typed and left.
TEST_F(MaskEditTest, AShownValueCarriesNoMaskBlanksAndTheyComeBackForTyping) {
  const struct {
    const char* mask;
    const char* value;
    const char* typing;  // the field while it has the focus
    const char* shown;   // and once left
  } cases[] = {
      {"aaaaaaa;1;_", "RAB456", "RAB456_", "RAB456 "},
      {"99999;1;_", "3500", "3500_", "3500 "},
      {"9999;1;_", "85", "85__", "85  "},
      {"99999999;1;_", "45678", "45678___", "45678   "},
      {"L-99-9999999;0;_", "B0012", "B-00-12_____", "B-00-12     "},
      {"!9999.99.99;0;_", "", "____.__.__", "    .  .  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    for (const bool typed : {false, true}) {
      SCOPED_TRACE(typed ? "typed" : "set");
      edit->SetEditMask(c.mask);
      if (typed) {
        edit->SetText("");
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(edit, Qt::Key_Home);
        for (const char* k = c.value; *k != '\0'; ++k) QTest::keyClicks(edit, QString(QChar(*k)));
      } else {
        next->setFocus(Qt::TabFocusReason);
        edit->SetText(c.value);
      }
      next->setFocus(Qt::TabFocusReason);
      QCoreApplication::processEvents();
      EXPECT_EQ(c.shown, edit->text().toStdString()) << "shown on the page";
      EXPECT_EQ(c.typing, edit->EditText()) << "the edit text stays what was typed";
      const std::string value = edit->Text();
      edit->setFocus(Qt::MouseFocusReason);
      EXPECT_EQ(c.typing, edit->text().toStdString()) << "the blanks show while typing";
      EXPECT_EQ(value, edit->Text());
      next->setFocus(Qt::TabFocusReason);
    }
  }
  EXPECT_TRUE(Boxes().empty());
  // A click behind the value brings the clerk back to the first blank.
  edit->SetEditMask("9999;1;_");
  edit->SetText("85");
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() - 4, edit->height() / 2));
  QTest::keyClicks(edit, "12");
  EXPECT_EQ("8512", edit->EditText());
}

TEST_F(MaskEditTest, AClickBehindTheTypedTextPutsTheCursorRightAfterIt) {
  const struct {
    const char* mask;
    const char* typed;
    int cursor;
  } cases[] = {
      {"99999;1;_", "35", 2},
      {"999-999;1;_", "1234", 5},  // after the literal the typing went on
      {"99999;1;_", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    edit->SetEditMask(c.mask);
    edit->SetText("");
    QTest::keyClicks(edit, c.typed);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() - 4, edit->height() / 2));
    EXPECT_EQ(c.cursor, edit->cursorPosition());
  }
  // A click inside the typed text stays where it falls.
  edit->SetEditMask("99999;1;_");
  edit->SetText("");
  QTest::keyClicks(edit, "3456");
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(4, edit->height() / 2));
  EXPECT_LT(edit->cursorPosition(), 4);
}

// A half-typed value is refused where it is typed: the form's error text once, the value held
// before the clerk typed comes back, and the clerk goes where he went.
TEST_F(MaskEditTest, AnUnfilledMaskIsRefusedWithTheFormsErrorTextAndTheValueHeldComesBack) {
  edit->SetEditMask("00000;1;_");
  edit->SetText("54321");
  // Entered by Tab the whole text is selected: the keys replace it.
  next->setFocus(Qt::TabFocusReason);
  edit->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(edit, "12");
  ASSERT_EQ("12___", edit->EditText());
  LeaveWithTab();
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("A megadott adat nem megfelelő!", Boxes()[0].text);
  EXPECT_TRUE(next->hasFocus());
  EXPECT_EQ("54321", edit->Text());
  EXPECT_FALSE(edit->Modified());
  // Back in the field and out again: nothing more is said.
  edit->setFocus(Qt::TabFocusReason);
  LeaveWithTab();
  EXPECT_EQ(1u, Boxes().size());
}

TEST_F(MaskEditTest, TheFormsCheckAcceptsWhatTheMaskWouldRefuse) {
  edit->SetEditMask("00000;1;_");
  std::string checked;
  edit->QelOnValidate = [&](const std::string& value, int&) {
    checked = value;
    return true;
  };
  QTest::keyClicks(edit, "1");
  LeaveWithTab();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ("1____", checked);
  EXPECT_TRUE(next->hasFocus());
}

TEST_F(MaskEditTest, TheFormsCheckRefusesZerosAndTheEmptyFieldComesBack) {
  edit->SetEditMask("99999;1;_");
  edit->QelOnValidate = [this](const std::string&, int& pos) {
    const std::string text = edit->Text();
    const bool ok = text.find_first_not_of(" 0") != std::string::npos || text.find('0') == std::string::npos;
    if (!ok) pos = 0;
    return ok;
  };
  QTest::keyClicks(edit, "000");
  LeaveWithTab();
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("_____", edit->EditText());
  EXPECT_TRUE(next->hasFocus());
}

TEST_F(MaskEditTest, AnEmptyErrorTextGivesThePlatformsOwnError) {
  edit->SetEditMask("00000;1;_");
  edit->QelErrorText.clear();
  QTest::keyClicks(edit, "1");
  LeaveWithTab();
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_NE(std::string::npos, Boxes()[0].text.find("Érvénytelen bevitt érték"));
}

TEST_F(MaskEditTest, AnAssignedErrorHandlerSuppressesTheError) {
  edit->SetEditMask("00000;1;_");
  QelCustomMaskEdit* reported = nullptr;
  edit->QelOnValidateError = [&](QelCustomMaskEdit* sender) { reported = sender; };
  QTest::keyClicks(edit, "1");
  EXPECT_NO_THROW(edit->ValidateEdit());
  EXPECT_EQ(edit, reported);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MaskEditTest, AnUnchangedEditIsNotChecked) {
  edit->SetEditMask("00000;1;_");
  edit->SetText("12");
  LeaveWithTab();
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
