// The date edit that can be empty: 0 is the empty field, typed dates become date values, a day
// typed over the old one is the new day, a half-typed date is reported in Hungarian when the user
// leaves the field, a handler's conversion error is a box, and the calendar speaks Hungarian.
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

TEST_F(DateEditTest, ATypedDateBecomesItsValueAndClearingItEmptiesTheDate) {
  int changes = 0;
  edit->OnChange = [&] { ++changes; };
  edit->setFocus();
  QTest::keyClicks(edit->Edit(), "19990228");
  EXPECT_EQ(Date(1999, 2, 28).Val, edit->Date().Val);
  EXPECT_EQ(8, changes);
  edit->Edit()->selectAll();
  QTest::keyClick(edit->Edit(), Qt::Key_Delete);
  EXPECT_EQ(0.0, edit->Date().Val);
  other->setFocus();
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
}

TEST_F(DateEditTest, AnImpossibleDateIsReportedOnLeavingAndRefusedAsAValue) {
  edit->setFocus();
  QTest::keyClicks(edit->Edit(), "20230229");
  EXPECT_FALSE(edit->IsValid());
  EXPECT_THROW(edit->Date(), vcl::EConvertError);
  QTest::keyClick(edit->Edit(), Qt::Key_Tab);
  QCoreApplication::processEvents();
  ASSERT_EQ(1u, vcl::MessageBoxService::Instance().Records().size());
  EXPECT_EQ("'2023.02.29' nem érvényes dátum", vcl::MessageBoxService::Instance().Records()[0].text);
  EXPECT_TRUE(edit->Edit()->hasFocus());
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
      {"one digit over a month", 5, "3", "2024.3 .15", Date(2024, 3, 15)},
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

// A handler the kit calls that lets a conversion error out: the kit's box, no unwinding into the
// host's event loop, and the edit goes on.
TEST_F(DateEditTest, AConversionErrorOfAChangeHandlerIsABoxAndTheEditGoesOn) {
  edit->SetDate(Date(2026, 12, 10));
  std::vector<double> seen;
  edit->OnChange = [&] { seen.push_back(edit->Date().Val); };
  edit->Edit()->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(edit->Edit(), Qt::Key_End);
  QTest::keyClick(edit->Edit(), Qt::Key_Backspace);
  QTest::keyClick(edit->Edit(), Qt::Key_Backspace);
  ASSERT_EQ(1u, vcl::MessageBoxService::Instance().Records().size());
  EXPECT_EQ("'2026.12.  ' nem érvényes dátum", vcl::MessageBoxService::Instance().Records()[0].text);
  EXPECT_EQ(vcl::MB_ICONSTOP, vcl::MessageBoxService::Instance().Records()[0].flags & vcl::MB_ICONSTOP);
  QTest::keyClicks(edit->Edit(), "24");
  EXPECT_EQ(Date(2026, 12, 24).Val, edit->Date().Val);
  ASSERT_EQ(3u, seen.size()) << "the handler ran on, the box's change left out";
  EXPECT_EQ(Date(2026, 12, 1).Val, seen[0]);
  EXPECT_EQ(Date(2026, 12, 24).Val, seen.back());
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
