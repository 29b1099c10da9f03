// The date edit that can be empty: 0 is the empty field, typed dates become date values, and a
// half-typed date is reported when the user leaves the field.
#include "Vcl/DateEdit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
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
  EXPECT_EQ("'2023.02.29' is not a valid date", vcl::MessageBoxService::Instance().Records()[0].text);
  EXPECT_TRUE(edit->Edit()->hasFocus());
}

}  // namespace
