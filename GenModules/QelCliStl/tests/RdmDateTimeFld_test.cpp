// Date-time and date fields bound to a record buffer: loading before every read, storing after
// every change, detached and unbound values, the local clock, and the server clock of a station.
#include "QelCliStl/RdmDateTimeFld.h"

#include <gtest/gtest.h>

#include "QelCliStl/RdmDateFld.h"
#include "QelCliStl/RdmFld.h"
#include "QelCliStl/RdmTable.h"
#include "TestStation.h"
#include "UserStation.h"
#include "Win/Clock.h"

using clitest::Catch;

namespace {

int64_t gNow = 0;
int64_t FixedClock() { return gNow; }

class DateFields : public ::testing::Test {
protected:
  void TearDown() override { win::SetSystemClock(nullptr); }
  void Put(const char* field, const std::string& text) { q.SetFieldValue(text, q.GetFldNo("MINTA", field)); }
  std::string Get(const char* field) { return q.GetFieldValue("MINTA", field); }

  DbDescription q = clitest::QtestDescription();
};

TEST_F(DateFields, ABoundDateTimeLoadsAndStoresItsField) {
  Put("M_DUPLA", "20240229123456");
  RdmDateTimeFld stamp(&q, "MINTA", "M_DUPLA");
  EXPECT_EQ("2024.02.29. 12:34:56", stamp.ToString());
  EXPECT_EQ("2024.02.29. 13:34:56", stamp.ToString(true));

  ASSERT_TRUE(stamp.Set(2025, 1, 2, 3, 4, 5));
  EXPECT_EQ("20250102030405", Get("M_DUPLA"));

  // Other code changing the buffer shows at the next read.
  Put("M_DUPLA", "19991231235959");
  EXPECT_EQ(1999, stamp.GetYear());

  qelDate::QelDateTime plain(2001, 2, 3, 4, 5, 6);
  stamp = plain;
  EXPECT_EQ("20010203040506", Get("M_DUPLA"));
}

TEST_F(DateFields, BindingToZeroGivesTheEmptyValueAndTextsAreRefused) {
  Put("M_DUPLA", "0");
  RdmDateTimeFld stamp(&q, "MINTA", "M_DUPLA");
  EXPECT_TRUE(stamp.IsEmpty());
  EXPECT_EQ("0", Get("M_DUPLA"));

  const auto text = Catch([&] { RdmDateTimeFld bad(&q, "MINTA", "M_ID"); });
  EXPECT_EQ(2006, text.code);
  Put("M_DUPLA", "20241399000000");
  EXPECT_EQ(18, Catch([&] { RdmDateTimeFld bad(&q, "MINTA", "M_DUPLA"); }).code);
}

TEST_F(DateFields, ADetachedDateTimeKeepsItsValueToItself) {
  Put("M_DUPLA", "20240101000000");
  RdmDateTimeFld stamp(RdmFld(&q, "MINTA", "M_DUPLA"), true);
  ASSERT_TRUE(stamp.Set(2030, 6, 7, 8, 9, 10));
  EXPECT_TRUE(stamp.Store());
  EXPECT_EQ("20240101000000", Get("M_DUPLA"));
  EXPECT_TRUE(stamp.Load());
  EXPECT_EQ(2030, stamp.GetYear());
}

TEST_F(DateFields, UnboundValuesTakeTheLocalClock) {
  gNow = 1709249400;  // 2024-02-29 23:30:00 UTC, 2024-03-01 00:30 in Budapest
  win::SetSystemClock(FixedClock);
  RdmDateTimeFld stamp;
  stamp.Now();
  EXPECT_EQ(gNow, stamp.ToUnixTime());
  RdmDateFld day;
  day.Now();
  EXPECT_EQ(20240229, day.GetValue());
}

TEST_F(DateFields, DateTimeLessReadsBoundFieldsFirst) {
  DbDescription other = q;
  Put("M_DUPLA", "20240101000000");
  other.SetFieldValue("20240101000001", other.GetFldNo("MINTA", "M_DUPLA"));
  RdmDateTimeFld a(&q, "MINTA", "M_DUPLA");
  RdmDateTimeFld b(&other, "MINTA", "M_DUPLA");
  EXPECT_TRUE(DateTimeLess(a, b));
  Put("M_DUPLA", "20240102000000");
  EXPECT_FALSE(DateTimeLess(a, b));
}

TEST_F(DateFields, ABoundDateReadsOnlyValidDatesAndWritesEightDigits) {
  Put("M_HOSSZU", "20240229");
  RdmDateFld day(&q, "MINTA", "M_HOSSZU");
  EXPECT_EQ(20240229, day.GetValue());
  Put("M_HOSSZU", "20230229");
  EXPECT_EQ(20240229, day.GetValue());
  Put("M_HOSSZU", "0");
  EXPECT_TRUE(day.IsEmpty());

  ASSERT_TRUE(day.Set(2024, 1, 31));
  EXPECT_EQ("20240131", Get("M_HOSSZU"));
  // A year, a month and a day: 2025-02-31 is cut to the 28th before the day is added.
  RdmDateFld copy = day + qelDate::QelDate(1, 1, 1);
  EXPECT_EQ(20250301, copy.GetValue());
  EXPECT_EQ("20250301", Get("M_HOSSZU"));

  DbDescription other = q;
  RdmDateFld later(&other, "MINTA", "M_HOSSZU");
  other.SetFieldValue("20250302", other.GetFldNo("MINTA", "M_HOSSZU"));
  EXPECT_TRUE(day < later);
  Put("M_HOSSZU", "20250303");
  EXPECT_TRUE(day > later);
}

TEST(ServerClock, DateFieldsTakeTheServersTime) {
  clitest::OpenStation station;
  DbDescription& alap = station.Desc("NOXKALAP");
  RdmTable table(&alap, "IRANYITOSZAM");
  RdmDateTimeFld unbound;
  const time_t before = time(nullptr);
  unbound.Now(&station.Map());
  EXPECT_NEAR(static_cast<double>(before), static_cast<double>(unbound.ToUnixTime()), 5.0);
  unbound.Now(&alap);
  EXPECT_NEAR(static_cast<double>(before), static_cast<double>(unbound.ToUnixTime()), 5.0);

  RdmDateFld day(table, "IRSZ_SZAM");
  day.Now(&alap);
  qelDate::QelDate expected;
  expected.FromUnixTime(unbound.ToUnixTime(), true);
  EXPECT_EQ(expected.GetValue(), day.GetValue());
  EXPECT_EQ(std::to_string(expected.GetValue()), alap.GetFieldValue("IRANYITOSZAM", "IRSZ_SZAM"));
}

}  // namespace
