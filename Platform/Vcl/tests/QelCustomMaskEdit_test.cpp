// The validating masked edit, typed into with real keys: the form's check replacing the mask's,
// the error text with the field's form, the platform's own error and a suppressed error; a key the
// form cannot take refused on leaving, in a masked field and beyond a plain field's length.
#include "Vcl/QelCustomMaskEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "Vcl/Application.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"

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

  // Each character as a key press with its text, accented ones too.
  static void Keys(QLineEdit* field, const std::string& keys) {
    for (const QChar ch : vcl::ToQt(keys)) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(field, &press);
    }
  }
  // The clerk clicks into the field, goes to its start and types.
  static void TypeFromTheStart(QLineEdit* field, const std::string& keys) {
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_Home);
    Keys(field, keys);
  }

  QWidget form;
  QelCustomMaskEdit* edit = nullptr;
  QLineEdit* next = nullptr;
};

// What a clerk types that the field's form cannot hold is never read as another value: leaving
// refuses it once, naming the form, and the value held before comes back; a separator typed where
// the form has one, and a plate's hyphen as printed, are read.
TEST_F(MaskEditTest, AKeyTheFormCannotTakeIsRefusedOnLeavingAndTheValueHeldComesBack) {
  struct Case {
    const char* name;
    const char* mask;
    const char* form;  // the form the page names, "" for the mask's own
    const char* held;
    const char* keys;   // typed from the field's start
    const char* value;  // what stands then; nullptr: refused, the value held back
    const char* box;
  };
  const char* const whole = "A megadott adat nem megfelelő! A mező formája: 00000.";
  const Case cases[] = {
      {"a letter among digits", "99999;1;_", "", "1020", "1o20", nullptr, whole},
      {"a point in a whole number", "99999;1;_", "", "1020", "1.020", nullptr, whole},
      {"a decimal comma in a whole number", "99999;1;_", "", "1020", "110,5", nullptr, whole},
      {"a sign", "99999;1;_", "", "1020", "-5", nullptr, whole},
      {"a digit beyond the field", "9999;1;_", "", "", "10205", nullptr,
       "A megadott adat nem megfelelő! A mező formája: 0000."},
      {"digits", "99999;1;_", "", "", "1020", "1020 ", nullptr},
      {"a plate typed as printed", "aaaaaaa;1;_", "", "ABC123", "XYZ-987", "XYZ987 ", nullptr},
      {"a date typed with its points", "!0000.00.00;0;_", "", "20190315", "2023.02.16", "20230216", nullptr},
      {"an old sheet number typed as printed", "L-00-0000000;0;_", "B-00-0000000", "", "B0000010", nullptr,
       "A megadott adat nem megfelelő! A mező formája: B-00-0000000."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    edit->SetEditMask(c.mask);
    edit->QelFormText = c.form;
    edit->SetText(c.held);
    const std::string held = edit->Text();
    TypeFromTheStart(edit, c.keys);
    LeaveWithTab();
    EXPECT_TRUE(next->hasFocus()) << "the clerk goes where he went";
    if (c.value != nullptr) {
      EXPECT_EQ(c.value, edit->Text());
      EXPECT_TRUE(Boxes().empty());
    } else {
      EXPECT_EQ(held, edit->Text()) << "the value held before";
      ASSERT_EQ(1u, Boxes().size());
      EXPECT_EQ(c.box, Boxes()[0].text);
    }
  }
}

// A plain field takes what fits its length; a key or a paste beyond it would leave a shortened
// text, so leaving refuses it once and the text held before comes back.
TEST_F(MaskEditTest, APlainFieldRefusesWhatGoesBeyondItsLength) {
  auto* name = new vcl::TEdit(&form, "eName");
  form.layout()->addWidget(name);
  name->SetMaxLength(10);
  const std::string refused = "A megadott adat nem megfelelő! A mező formája: legfeljebb 10 karakter.";
  const struct {
    const char* name;
    const char* text;
    bool paste;
    bool stands;
  } cases[] = {
      {"typed within the length", "ÁRVÍZTŰRŐ", false, true},
      {"typed beyond it", "ÁRVÍZTŰRŐ TÜKÖR", false, false},
      {"pasted within it", "Kis Béla", true, true},
      {"pasted beyond it", "Árvíztűrő tükörfúrógép", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    name->SetText("Fehér");
    name->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    if (c.paste) {
      QGuiApplication::clipboard()->setText(vcl::ToQt(c.text));
      QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    } else {
      Keys(name, c.text);
    }
    QTest::keyClick(name, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(c.stands ? c.text : "Fehér", name->Text());
    ASSERT_EQ(c.stands ? 0u : 1u, Boxes().size());
    if (!c.stands) {
      EXPECT_EQ(refused, Boxes()[0].text);
    }
  }
}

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
  EXPECT_EQ("A megadott adat nem megfelelő! A mező formája: 00000.", Boxes()[0].text);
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
  EXPECT_EQ("A megadott adat nem megfelelő!", Boxes()[0].text) << "the form's own check says its text alone";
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
