// The date edit that can be empty: 0 is the empty field, typed dates become date values, a day
// typed over the old one is the new day, a half-typed or impossible date is refused in Hungarian
// when the user leaves the field or presses Return and the field gets its date back, a handler's
// conversion error is a box, and the calendar speaks Hungarian.
#include "Vcl/DateEdit.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "Vcl/Exceptions.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"

namespace {

TDateTime Date(int y, int m, int d) {
  TDateTime date;
  EXPECT_TRUE(TryEncodeDateTime(y, m, d, 0, 0, 0, 0, date));
  return date;
}

class DateEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    auto* layout = new QVBoxLayout(&form);
    edit = new vcl::TDateEdit(&form, "ded_BelDat");
    other = new QLineEdit(&form);
    layout->addWidget(edit);
    layout->addWidget(other);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  QWidget form;
  vcl::TDateEdit* edit = nullptr;
  QLineEdit* other = nullptr;
};

TEST_F(DateEditTest, TheZeroDateIsAnEmptyField) {
  edit->SetDate(Date(2024, 1, 15) + 0.75);  // the time of day is dropped
  EXPECT_EQ("2024.01.15", edit->Text());
  EXPECT_EQ(Date(2024, 1, 15).Val, edit->Date().Val);
  edit->SetDate(TDateTime(0.0));
  EXPECT_TRUE(edit->IsEmpty());
  EXPECT_EQ("", edit->Text());
  EXPECT_EQ(0.0, edit->Date().Val);
}

// The date a clerk types is a change once it is committed (the field left); the dates the text
// passes through on the way are none: typing 2030 over 2026 goes by 2036.
TEST_F(DateEditTest, ATypedDateBecomesItsValueWhenLeftAndClearingItEmptiesTheDate) {
  std::vector<double> changes;
  edit->OnChange = [&] { changes.push_back(edit->Date().Val); };
  edit->setFocus();
  QTest::keyClicks(edit->Edit(), "19990228");
  EXPECT_EQ(Date(1999, 2, 28).Val, edit->Date().Val);
  EXPECT_TRUE(changes.empty()) << "no change while typing";
  other->setFocus();
  EXPECT_EQ(std::vector<double>{Date(1999, 2, 28).Val}, changes);
  edit->SetDate(Date(2026, 12, 29));
  changes.clear();
  edit->Edit()->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(edit->Edit(), Qt::Key_Home);
  QTest::keyClicks(edit->Edit(), "20301229");
  other->setFocus();
  EXPECT_EQ(std::vector<double>{Date(2030, 12, 29).Val}, changes) << "the dates on the way were no changes";
  changes.clear();
  edit->Edit()->setFocus(Qt::MouseFocusReason);
  edit->Edit()->selectAll();
  QTest::keyClick(edit->Edit(), Qt::Key_Delete);
  EXPECT_EQ(0.0, edit->Date().Val);
  other->setFocus();
  EXPECT_EQ(std::vector<double>{0.0}, changes);
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
}

// What a clerk leaves half-typed or impossible is never read as another date: it is no value while
// it stands, and leaving the field (or Return) refuses it once with the kit's box and puts back the
// date the field held; the focus goes where the clerk sent it.
TEST_F(DateEditTest, AHalfTypedOrImpossibleDateIsRefusedOnceAndTheFieldGetsItsDateBack) {
  struct Case {
    const char* name;
    int lefts;         // cursor moves from the end before the keys
    const char* keys;  // "\b" a BackSpace, "\x7f" a Delete
    const char* shown;
    bool byReturn;   // committed with Return instead of leaving with Tab
    TDateTime held;  // the date the field holds before
  };
  const Case cases[] = {
      {"one BackSpace on the day", 0, "\b", "2026.12.3 ", false, Date(2026, 12, 30)},
      {"two BackSpaces on the day", 0, "\b\b", "2026.12.  ", false, Date(2026, 12, 30)},
      {"the month's second digit deleted", 4, "\x7f", "2026.1 .30", false, Date(2026, 12, 30)},
      {"a digit of the year deleted", 10, "\x7f", " 026.12.30", false, Date(2026, 12, 30)},
      {"an impossible day", 2, "31", "2026.11.31", true, Date(2026, 11, 10)},
      {"one BackSpace committed with Return", 0, "\b", "2026.12.3 ", true, Date(2026, 12, 30)},
      {"a month of one digit left without its point", 5, "3", "2026.3 .30", false, Date(2026, 12, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    edit->SetDate(c.held);
    edit->Edit()->setFocus(Qt::MouseFocusReason);
    edit->Edit()->deselect();
    QTest::keyClick(edit->Edit(), Qt::Key_End);
    for (int i = 0; i < c.lefts; ++i) QTest::keyClick(edit->Edit(), Qt::Key_Left);
    for (const char* k = c.keys; *k != '\0'; ++k) {
      if (*k == '\b')
        QTest::keyClick(edit->Edit(), Qt::Key_Backspace);
      else if (*k == '\x7f')
        QTest::keyClick(edit->Edit(), Qt::Key_Delete);
      else
        QTest::keyClicks(edit->Edit(), QString(QChar(*k)));
    }
    EXPECT_EQ(c.shown, edit->Edit()->EditText());
    EXPECT_FALSE(edit->IsValid()) << "no date while it stands";
    EXPECT_THROW(edit->Date(), vcl::EConvertError);
    if (c.byReturn) {
      QTest::keyClick(edit->Edit(), Qt::Key_Return);
    } else {
      other->setFocus(Qt::TabFocusReason);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(1u, vcl::MessageBoxService::Instance().Records().size()) << "refused once";
    EXPECT_EQ("'" + std::string(c.shown) + "' nem érvényes dátum",
              vcl::MessageBoxService::Instance().Records()[0].text);
    EXPECT_TRUE(edit->IsValid());
    EXPECT_EQ(c.held.Val, edit->Date().Val) << "the date it held before";
    if (!c.byReturn) {
      EXPECT_TRUE(other->hasFocus()) << "the focus goes where the clerk sent it";
    }
    other->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(1u, vcl::MessageBoxService::Instance().Records().size()) << "no second box";
  }
}

TEST_F(DateEditTest, ADigitTypedWhereTheMonthOrDayBeginsReplacesTheOldOne) {
  struct Case {
    const char* name;
    int lefts;         // from the end
    const char* keys;  // typed there
    const char* shown;
    TDateTime date;
  };
  const Case cases[] = {
      {"one digit over a day of two", 2, "5", "2024.10.5 ", Date(2024, 10, 5)},
      {"two digits over a day of two", 2, "28", "2024.10.28", Date(2024, 10, 28)},
      {"one digit over a month and its point", 5, "3.", "2024.03.15", Date(2024, 3, 15)},
      {"the day's last digit only", 1, "7", "2024.10.17", Date(2024, 10, 17)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit->SetDate(Date(2024, 10, 15));
    edit->Edit()->setFocus(Qt::MouseFocusReason);
    edit->Edit()->deselect();
    QTest::keyClick(edit->Edit(), Qt::Key_End);
    for (int i = 0; i < c.lefts; ++i) QTest::keyClick(edit->Edit(), Qt::Key_Left);
    QTest::keyClicks(edit->Edit(), c.keys);
    EXPECT_EQ(c.shown, edit->Edit()->EditText());
    EXPECT_EQ(c.date.Val, edit->Date().Val);
    other->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
    EXPECT_EQ(c.date.Val, edit->Date().Val);
    EXPECT_EQ(10u, edit->Text().size());
    EXPECT_EQ(std::string::npos, edit->Text().find(' ')) << "shown with two digits once left: " << edit->Text();
  }
}

// Dates typed as Hungarians write them: the point completes the part before it (a month or day of
// one digit gets its zero, the closing point is the form's own); any other separator, a day-first
// date or a letter is refused once when the field is left, and the date held before comes back.
TEST_F(DateEditTest, ThePointCompletesAPartAndAKeyTheFormCannotTakeIsRefused) {
  struct Case {
    const char* name;
    const char* keys;  // typed over the held date from its start
    TDateTime date;    // 0: refused
  };
  const Case cases[] = {
      {"with points", "2028.12.30", Date(2028, 12, 30)},
      {"with the closing point", "2028.12.30.", Date(2028, 12, 30)},
      {"a month and a day of one digit", "2028.1.5.", Date(2028, 1, 5)},
      {"a day of one digit left", "2028.1.5", Date(2028, 1, 5)},
      {"the first of the month", "2026.11.01", Date(2026, 11, 1)},
      {"digits only", "20281230", Date(2028, 12, 30)},
      {"dashes", "2028-12-30", TDateTime(0.0)},
      {"slashes", "2028/12/30", TDateTime(0.0)},
      {"day first", "30.12.2028", TDateTime(0.0)},
      {"a letter O for a zero", "2O28.12.30", TDateTime(0.0)},
  };
  const TDateTime held = Date(2026, 11, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    edit->SetDate(held);
    edit->Edit()->setFocus(Qt::MouseFocusReason);
    edit->Edit()->deselect();
    QTest::keyClick(edit->Edit(), Qt::Key_Home);
    QTest::keyClicks(edit->Edit(), c.keys);
    other->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const auto& boxes = vcl::MessageBoxService::Instance().Records();
    if (c.date.Val != 0.0) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(c.date.Val, edit->Date().Val);
    } else {
      ASSERT_EQ(1u, boxes.size()) << "refused once";
      EXPECT_EQ("'" + std::string(c.keys) + "' nem érvényes dátum", boxes[0].text);
      EXPECT_EQ(held.Val, edit->Date().Val) << "the date it held before";
    }
    EXPECT_TRUE(other->hasFocus());
  }
}

// A handler the kit calls that lets a conversion error out: the kit's box, no unwinding into the
// host's event loop, and the edit goes on.
TEST_F(DateEditTest, AConversionErrorOfAChangeHandlerIsABoxAndTheEditGoesOn) {
  edit->SetDate(Date(2026, 12, 10));
  std::vector<double> seen;
  edit->OnChange = [&] {
    seen.push_back(edit->Date().Val);
    if (seen.size() == 1) throw vcl::EConvertError::NotADate("2026.12.1 ");
  };
  edit->Edit()->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(edit->Edit(), Qt::Key_End);
  QTest::keyClick(edit->Edit(), Qt::Key_Backspace);
  QTest::keyClicks(edit->Edit(), "5");
  other->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(1u, vcl::MessageBoxService::Instance().Records().size());
  EXPECT_EQ("'2026.12.1 ' nem érvényes dátum", vcl::MessageBoxService::Instance().Records()[0].text);
  EXPECT_EQ(vcl::MB_ICONSTOP, vcl::MessageBoxService::Instance().Records()[0].flags & vcl::MB_ICONSTOP);
  EXPECT_EQ(Date(2026, 12, 15).Val, edit->Date().Val);
  edit->Edit()->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(edit->Edit(), Qt::Key_End);
  QTest::keyClick(edit->Edit(), Qt::Key_Backspace);
  QTest::keyClicks(edit->Edit(), "6");
  other->setFocus(Qt::TabFocusReason);
  EXPECT_EQ((std::vector<double>{Date(2026, 12, 15).Val, Date(2026, 12, 16).Val}), seen) << "the handler ran on";
}

TEST_F(DateEditTest, TheCalendarShowsHungarianMonthAndDayNames) {
  edit->SetDate(Date(2026, 12, 10));
  auto* button = edit->findChild<QToolButton*>();
  ASSERT_NE(nullptr, button);
  QTest::mouseClick(button, Qt::LeftButton);
  auto* calendar = edit->findChild<QCalendarWidget*>();
  ASSERT_NE(nullptr, calendar);
  EXPECT_EQ(QDate(2026, 12, 10), calendar->selectedDate());
  auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  ASSERT_NE(nullptr, month);
  EXPECT_EQ(QStringLiteral("december"), month->text());
  EXPECT_EQ(QLocale::Hungarian, calendar->locale().language());
  EXPECT_EQ(QStringLiteral("hétfő"), calendar->locale().dayName(1));
  EXPECT_EQ(Qt::Monday, calendar->firstDayOfWeek());
  calendar->close();
}

}  // namespace
