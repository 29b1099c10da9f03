// Dates and times: the number form, validity, calendar arithmetic, local time under Budapest and
// a southern zone, text forms and text reading, seconds since 1970, the VCL value, and the
// Load/Store hooks that bound subclasses rely on.
#include "QelUtils/QelDateTime.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Win/Clock.h"
#include "Win/TimeZone.h"

namespace {

using qelDate::QelDate;
using qelDate::QelDateTime;
using qelDate::QelExceptDateTime;

// The number form as digits, so a failed comparison prints a readable date-time.
std::string N(double x) { return std::to_string(static_cast<long long>(x)); }

// Goes through the call that raises on an invalid number, so a slip in a start value ends the test
// with an exception instead of comparing a wrong date; zero gives an empty value.
QelDateTime FromNumber(double x) {
  QelDateTime v;
  v.FromNumber(x);
  return v;
}

// Local conversions read the process's zone; each test starts from the system's (TZ), and the
// tests of other zones put theirs in place.
class DateTimeTest : public ::testing::Test {
protected:
  // Starting from the system's zone keeps a test from depending on which one ran before it.
  void SetUp() override { win::SetTimeZoneInformation(nullptr); }
  // Runs after a failed ASSERT too, so a zone put in place by UseZone does not leak into later
  // tests.
  void TearDown() override { win::SetTimeZoneInformation(nullptr); }

  // ASSERT_TRUE needs a void function and leaves just this helper when it fails; the calling test
  // then carries on with the zone it had.
  static void UseZone(const char* rule) {
    const auto zone = win::TimeZoneFromPosixRule(rule);
    ASSERT_TRUE(zone) << rule;
    win::SetTimeZoneInformation(&*zone);
  }
};

TEST_F(DateTimeTest, ReadsTheNumberForm) {
  struct Case {
    const char* name;
    double number;
    bool ok;
    const char* expected;  // ToString after the call; the old value when refused
  };
  // The rows set accepted limits against refused neighbours: second 59 of 9999.12.31 against
  // second 60, and 29 February in 2004 and 2000 against the same day in 2005 and 1900.
  const Case cases[] = {
      {"eight digits read as midnight", 20050315, true, "2005.03.15. 00:00:00"},
      {"fourteen digits", 20050315123000, true, "2005.03.15. 12:30:00"},
      {"leap day of 2004", 20040229, true, "2004.02.29. 00:00:00"},
      {"leap day of 2000", 20000229235959, true, "2000.02.29. 23:59:59"},
      {"last moment", 99991231235959, true, "9999.12.31. 23:59:59"},
      {"30 February", 20050230, false, "1999.01.01. 01:01:01"},
      {"29 February 2005", 20050229, false, "1999.01.01. 01:01:01"},
      {"29 February 1900", 19000229, false, "1999.01.01. 01:01:01"},
      {"day 0", 20050300, false, "1999.01.01. 01:01:01"},
      {"month 13", 20051301, false, "1999.01.01. 01:01:01"},
      {"hour 24", 20050315240000, false, "1999.01.01. 01:01:01"},
      {"second 60", 20050315235960, false, "1999.01.01. 01:01:01"},
      {"below 10101", 123, false, "1999.01.01. 01:01:01"},
      {"past the last moment", 99991231235960, false, "1999.01.01. 01:01:01"},
      {"negative", -20050315, false, "1999.01.01. 01:01:01"},
      {"a fraction is no date-time", 20050315.5, false, "1999.01.01. 01:01:01"},
      {"zero empties", 0, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A valid, unrelated start value shows that a refusal leaves the old value alone; from an
    // empty start this could not be told from a value that was cleared.
    QelDateTime v = FromNumber(19990101010101);
    // With these flags a refusal comes back as false, where FromNumber raises an exception.
    EXPECT_EQ(c.ok, v.FromDouble(c.number, true, false, false));
    EXPECT_EQ(c.expected, v.ToString());
  }
  // Empty and zero are one and the same in the number form. Fourteen digits come back exactly, as
  // a double holds whole numbers up to 2^53, about 9.007e15, without loss.
  EXPECT_EQ(0, FromNumber(0).ToNumber());
  EXPECT_EQ(20050315123000, FromNumber(20050315123000).ToNumber());
}

TEST_F(DateTimeTest, InvalidNumberRaisesCode18WithTheNumber) {
  QelDateTime v;
  try {
    // February has no day 30, so this call throws; FAIL runs just when it does not.
    v.FromNumber(20050230);
    FAIL() << "no exception";
  } catch (const QelExceptDateTime& e) {
    EXPECT_EQ(18, e.GetCode());
    // The text of code 18 has no place for an argument, so the number is added in brackets on a
    // new line, as plain digits without a fraction or exponent.
    EXPECT_STREQ("Érvénytelen adat!\n (20050230)", e.what());
    // The position names the inner conversion that found the fault, not the FromNumber that was
    // called.
    EXPECT_EQ("QelDateTime::__FromDouble", e.GetPosition().function);
  }
  // The value was empty before the call and the exception left it so.
  EXPECT_TRUE(v.IsEmpty());
}

TEST_F(DateTimeTest, ValidatesDatesTimesAndLeapYears) {
  struct Leap {
    int year;
    bool leap;
  };
  // A year divisible by 100 is a leap year just when 400 divides it as well: 1900 and 2100 are
  // not, 2000 and 2400 are.
  for (const Leap& c : {Leap{1900, false}, Leap{2000, true}, Leap{2004, true}, Leap{2005, false}, Leap{2100, false},
                        Leap{2400, true}}) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(c.leap, qelDate::IsLeapYear(c.year));
    EXPECT_EQ(c.leap ? 29 : 28, qelDate::DaysInMonth(c.year, 2));
  }

  struct Case {
    const char* name;
    // Year, month and day when isDate is set; hour, minute and second otherwise.
    int a, b, c;
    bool isDate;
    int code;  // 0: valid
    const char* text;
  };
  // Three zeros stand for the empty date and pass, while 0.1.1 fails with 653 for its year. Each
  // unit has a code of its own, from 653 for the year to 658 for the second, and the values in the
  // text are not padded with zeros.
  const Case cases[] = {
      {"empty date", 0, 0, 0, true, 0, ""},
      {"year 0", 0, 1, 1, true, 653, "Érvénytelen év!\n (0.1.1)"},
      {"year 10000", 10000, 1, 1, true, 653, "Érvénytelen év!\n (10000.1.1)"},
      {"month 13", 2005, 13, 1, true, 654, "Érvénytelen hónap!\n (2005.13.1)"},
      {"29 February 2005", 2005, 2, 29, true, 655, "Érvénytelen nap!\n (2005.2.29)"},
      {"31 April", 2005, 4, 31, true, 655, "Érvénytelen nap!\n (2005.4.31)"},
      {"hour 24", 24, 0, 0, false, 656, "Érvénytelen óra!\n (24:0:0)"},
      {"minute 60", 0, 60, 0, false, 657, "Érvénytelen perc!\n (0:60:0)"},
      {"second -1", 0, 0, -1, false, 658, "Érvénytelen másodperc!\n (0:0:-1)"},
      {"last second of the day", 23, 59, 59, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto validate = [&](bool raise) {
      return c.isDate ? qelDate::ValidateDate(c.a, c.b, c.c, raise) : qelDate::ValidateTime(c.a, c.b, c.c, raise);
    };
    // Each row runs twice: here for the plain result, below for the exception with its code and
    // text.
    EXPECT_EQ(c.code == 0, validate(false));
    try {
      validate(true);
      // Reached just when nothing was thrown, so a row that should raise fails here instead of
      // passing unnoticed.
      EXPECT_EQ(0, c.code);
    } catch (const QelExceptDateTime& e) {
      EXPECT_EQ(c.code, e.GetCode());
      EXPECT_STREQ(c.text, e.what());
    }
  }

  // A refused Set keeps the last good value: first the leap day of 2004 survives 2005, then the
  // leap day of 2000, once accepted, survives 1900.
  QelDateTime v = FromNumber(20040229);
  EXPECT_FALSE(v.Set(2005, 2, 29, 0, 0, 0, false));
  EXPECT_EQ("2004.02.29. 00:00:00", v.ToString());
  EXPECT_TRUE(v.Set(2000, 2, 29, 0, 0, 0, false));
  EXPECT_FALSE(v.Set(1900, 2, 29, 0, 0, 0, false));
  EXPECT_EQ("2000.02.29. 00:00:00", v.ToString());
}

// A constructor has no result to refuse with, so it raises. The same 651 stands for a wrong month
// and a wrong day, which ValidateDate tells apart as 654 and 655, and the fields are printed
// padded to two digits.
TEST_F(DateTimeTest, FieldConstructorsRaise651WithTheFields) {
  try {
    QelDateTime v(2005, 13, 1, 0, 0, 0, false);
    FAIL() << "no exception";
  } catch (const QelExceptDateTime& e) {
    EXPECT_EQ(651, e.GetCode());
    EXPECT_STREQ("Érvénytelen dátum!\n (2005.13.01. 00:00:00)", e.what());
  }
  try {
    QelDate d(2005, 2, 29);
    FAIL() << "no exception";
  } catch (const QelExceptDateTime& e) {
    EXPECT_EQ(651, e.GetCode());
    EXPECT_STREQ("Érvénytelen dátum!\n (2005.02.29.)", e.what());
  }
  EXPECT_EQ("2005.03.15. 12:30:00", QelDateTime(2005, 3, 15, 12, 30, 0, false).ToString());
}

// For a local time it is the moment in UTC that has to lie in the accepted range, whichever way
// the value is built.
TEST_F(DateTimeTest, ConstructorAndSetShareOneRangeForLocalTimes) {
  struct Case {
    const char* name;
    short year, month, day, hour, minute;
    bool local;
    bool valid;
  };
  // In winter Budapest is one hour ahead of UTC. Local 00:30 on 1 January of year 1 is 23:30 of
  // the day before, in year 0, and is refused; 02:00 is 01:00 UTC of the same day and passes.
  const std::vector<Case> cases = {
      {"local half past midnight of year 1 is year 0 in UTC", 1, 1, 1, 0, 30, true, false},
      {"local two in the morning of year 1 stays in year 1", 1, 1, 1, 2, 0, true, true},
      {"the same time as UTC", 1, 1, 1, 0, 30, false, true},
      {"an ordinary local time", 2024, 7, 1, 12, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelDateTime set;
    EXPECT_EQ(c.valid, set.Set(c.year, c.month, c.day, c.hour, c.minute, 0, c.local));
    bool constructed = true;
    try {
      const QelDateTime made(c.year, c.month, c.day, c.hour, c.minute, 0, c.local);
      // In an invalid row the constructor has thrown before this point. If it has not, constructed
      // stays true and the check after the block fails.
      if (c.valid) {
        EXPECT_EQ(set.ToString(), made.ToString());
      }
    } catch (const QelExceptDateTime& e) {
      constructed = false;
      EXPECT_EQ(651, e.GetCode());
    }
    EXPECT_EQ(c.valid, constructed);
  }
}

TEST_F(DateTimeTest, CalendarArithmeticCrossesMonthAndYearEnds) {
  struct Case {
    const char* name;
    double start;
    // A plain function pointer is enough, because the lambdas in the table capture nothing; each
    // row brings its own operation.
    bool (*op)(QelDateTime&);
    bool ok;
    double expected;
  };
  // A day missing from the target month becomes that month's last day: 31 March 2004 minus a month
  // would be 31 February and gives the 29th. A negative amount turns the direction, so
  // SubMonths(-1) on 31 December 2005 gives 31 January 2006. SubMonths(12000) from year 1000 would
  // reach year 0, so it is refused and the start value stays.
  const Case cases[] = {
      {"leap day plus a year", 20040229, [](QelDateTime& v) { return v.AddYears(1); }, true, 20050228000000},
      {"31 March minus a month", 20050331, [](QelDateTime& v) { return v.SubMonths(1); }, true, 20050228000000},
      {"31 March minus a month in a leap year", 20040331, [](QelDateTime& v) { return v.SubMonths(1); }, true,
       20040229000000},
      {"minus -12 months adds a year", 20051215, [](QelDateTime& v) { return v.SubMonths(-12); }, true, 20061215000000},
      {"minus -1 month over the year end", 20051231, [](QelDateTime& v) { return v.SubMonths(-1); }, true,
       20060131000000},
      {"minus 13 months borrows a year", 20050115, [](QelDateTime& v) { return v.SubMonths(13); }, true,
       20031215000000},
      {"31 December plus a day", 20051231, [](QelDateTime& v) { return v.AddDays(1); }, true, 20060101000000},
      {"1 March minus a day", 20050301, [](QelDateTime& v) { return v.AddDays(-1); }, true, 20050228000000},
      {"28 February plus a day in a leap year", 20040228, [](QelDateTime& v) { return v.AddDays(1); }, true,
       20040229000000},
      {"a year of days", 20040101, [](QelDateTime& v) { return v.AddDays(366); }, true, 20050101000000},
      {"a week back keeps the time", 20050303120000, [](QelDateTime& v) { return v.SubDays(7); }, true, 20050224120000},
      {"minus -1 day over the year end", 20041231235959, [](QelDateTime& v) { return v.SubDays(-1); }, true,
       20050101235959},
      {"a second before the new year", 20060101000000, [](QelDateTime& v) { return v.SubSeconds(1); }, true,
       20051231235959},
      {"minus -3600 seconds over the year end", 20051231233000, [](QelDateTime& v) { return v.SubSeconds(-3600); },
       true, 20060101003000},
      {"beyond year 9999", 99990601, [](QelDateTime& v) { return v.AddYears(1); }, false, 99990601000000},
      {"before year 1", 10000515, [](QelDateTime& v) { return v.SubMonths(12000); }, false, 10000515000000},
      {"empty stays empty", 0, [](QelDateTime& v) { return v.AddDays(1); }, false, 0},
      {"empty stays empty for years", 0, [](QelDateTime& v) { return v.AddYears(1); }, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelDateTime v = FromNumber(c.start);
    EXPECT_EQ(c.ok, c.op(v));
    // The expected numbers have fourteen digits even where the start has eight, since ToNumber
    // writes midnight out as 000000. Refused rows expect their start value in that form.
    EXPECT_EQ(N(c.expected), N(v.ToNumber()));
  }
}

// Central European rules in 2024: summer time from 31 March 01:00 UTC to 27 October 01:00 UTC.
TEST_F(DateTimeTest, ConvertsUnderBudapestAcrossBothChanges) {
  const win::TIME_ZONE_INFORMATION tz = win::GetTimeZoneInformation();
  // Bias is the number of minutes added to local time to get UTC, so a zone one hour ahead has
  // -60. The tables below hold for this zone, hence the ASSERT that ends the test in another one.
  ASSERT_EQ(-60, tz.Bias) << "tests expect TZ=Europe/Budapest";
  // The bias alone would also fit a zone without summer time; a change in March rules that out.
  ASSERT_EQ(3, tz.DaylightDate.wMonth);

  struct Case {
    const char* name;
    double utc;
    double local;
  };
  // In autumn two moments share one reading: 00:30 and 01:30 UTC on 27 October both read 02:30. In
  // spring 00:59:59 UTC reads 01:59:59 and the next second reads 03:00:00.
  const Case toLocal[] = {
      {"winter", 20240101120000, 20240101130000},
      {"summer", 20240701100000, 20240701120000},
      {"last second before spring", 20240331005959, 20240331015959},
      {"spring change", 20240331010000, 20240331030000},
      {"last second of summer time", 20241027005959, 20241027025959},
      {"first second after the autumn change", 20241027010000, 20241027020000},
      {"the hour after the autumn change", 20241027013000, 20241027023000},
      {"an hour after the autumn change", 20241027020000, 20241027030000},
      {"new year", 20231231230000, 20240101000000},
  };
  for (const Case& c : toLocal) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(N(c.local), N(FromNumber(c.utc).ToNumber(true)));
  }

  // Local 02:30 on 31 March does not exist; taken with the one-hour winter offset it gives 01:30
  // UTC, which reads back as 03:30. Local 02:30 on 27 October occurs twice and is taken with the
  // two-hour summer offset as 00:30 UTC, so 01:30 UTC cannot be regained from its own reading.
  const Case toUtc[] = {
      {"summer noon", 20240701100000, 20240701120000},
      {"winter noon", 20240101110000, 20240101120000},
      {"before the spring change", 20240331005959, 20240331015959},
      {"skipped hour counts as standard time", 20240331013000, 20240331023000},
      {"first summer reading", 20240331010000, 20240331030000},
      {"repeated hour counts as its summer occurrence", 20241027003000, 20241027023000},
      {"first reading after the autumn change", 20241027020000, 20241027030000},
      {"the hour after the autumn change", 20241027023000, 20241027033000},
  };
  for (const Case& c : toUtc) {
    SCOPED_TRACE(c.name);
    QelDateTime v;
    EXPECT_TRUE(v.FromLocalNumber(c.local, true, false));
    EXPECT_EQ(N(c.utc), N(v.ToNumber()));
  }

  QelDateTime v;
  // The last argument marks the fields as a local reading; noon in July is two hours ahead of UTC,
  // so the hour is 12 or 10 depending on the side asked for.
  ASSERT_TRUE(v.Set(2024, 7, 1, 12, 0, 0, true));
  EXPECT_EQ("2024.07.01. 10:00:00", v.ToString());
  EXPECT_EQ("2024.07.01. 12:00:00", v.ToString(true));
  EXPECT_EQ(12, v.GetHour(true));
  EXPECT_EQ(10, v.GetHour(false));
}

TEST_F(DateTimeTest, ConvertsUnderASouthernZoneWhoseSummerSpansTheNewYear) {
  // POSIX rules write offsets with the sign turned, so -10 is ten hours ahead of UTC. Summer time
  // begins on the first Sunday of October at 02:00, the default hour, and ends on the first Sunday
  // of April at 03:00 summer time.
  UseZone("AEST-10AEDT,M10.1.0,M4.1.0/3");  // summer from 6 Oct 2024 to 7 Apr 2024 (2025: 6 Apr)
  struct Case {
    const char* name;
    double utc;
    double local;
  };
  // Both changes fall at 16:00 UTC of the day before: 02:00 less ten hours in October, 03:00 less
  // eleven in April. Summer wraps around the year end, so a check for months between start and end
  // would miss January.
  const Case cases[] = {
      {"January is summer", 20240115000000, 20240115110000},
      {"July is winter", 20240715000000, 20240715100000},
      {"summer across the new year", 20241231130000, 20250101000000},
      {"last summer second in April", 20240406155959, 20240407025959},
      {"April change", 20240406160000, 20240407020000},
      {"last winter second in October", 20241005155959, 20241006015959},
      {"October change", 20241005160000, 20241006030000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(N(c.local), N(FromNumber(c.utc).ToNumber(true)));
    // With the summer offset of eleven hours, 02:00 on 7 April is 15:00 UTC and not the 16:00 of
    // this row, so the way back is left out. The reading 02:59:59 is repeated too, but its row is
    // the summer one and does return.
    if (c.local != 20240407020000) {  // that reading is repeated; its first occurrence is summer time
      QelDateTime back;
      ASSERT_TRUE(back.FromLocalNumber(c.local, true, false));
      EXPECT_EQ(N(c.utc), N(back.ToNumber()));
    }
  }

  // A rule without a summer part: July keeps the nine-hour offset.
  UseZone("JST-9");
  EXPECT_EQ("20240701090000", N(FromNumber(20240701000000).ToNumber(true)));
}

TEST_F(DateTimeTest, FormatsTheHungarianTextForms) {
  struct Case {
    const char* name;
    double utc;
    std::string date, time, full, localFull;
  };
  // The dated rows lie in Budapest's winter time, so the local column is one hour ahead. At 23:30
  // UTC on 31 December that hour moves the day, the month and the year together.
  const Case cases[] = {
      {"ordinary", 20050315123005, "2005.03.15.", "12:30:05", "2005.03.15. 12:30:05", "2005.03.15. 13:30:05"},
      {"local date is the next day", 20241231233000, "2024.12.31.", "23:30:00", "2024.12.31. 23:30:00",
       "2025.01.01. 00:30:00"},
      {"midnight", 20000101000000, "2000.01.01.", "00:00:00", "2000.01.01. 00:00:00", "2000.01.01. 01:00:00"},
      {"empty", 0, "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QelDateTime v = FromNumber(c.utc);
    EXPECT_EQ(c.date, v.DateToString());
    EXPECT_EQ(c.time, v.TimeToString());
    EXPECT_EQ(c.full, v.ToString());
    EXPECT_EQ(c.localFull, v.ToString(true));
  }
  EXPECT_EQ("20050315123005", FromNumber(20050315123005).Format("%Y%m%d%H%M%S"));
  // A result of this length comes back as empty text, not as a shortened one.
  EXPECT_EQ("", FromNumber(20050315).Format(std::string(300, 'x')));
  EXPECT_EQ("2005.03.15.", QelDate(2005, 3, 15).ToString());
  EXPECT_EQ("", QelDate().ToString());
  EXPECT_EQ("20050315", QelDate(2005, 3, 15).Format("%Y%m%d"));
}

TEST_F(DateTimeTest, ReadsTextsAgainstAPattern) {
  struct Case {
    const char* name;
    const char* text;
    const char* pattern;
    bool ok;
    const char* expected;  // UTC text after the call; the old value when refused
  };
  const char* old = "1999.01.01. 01:01:01";
  // A literal in the pattern just takes up one character of the text, so the "." before %H accepts
  // a "T". Two-digit years turn at 36: 08 is 2008, 36 is 1936. A pattern ending in a lone percent
  // sign is refused although the text suits the %Y before it.
  const Case cases[] = {
      {"full form", "2008.06.11. 13:35:05", "%Y.%m.%d. %H:%M:%S", true, "2008.06.11. 13:35:05"},
      {"two-digit year of this century", "08.06.11", "%y.%m.%d", true, "2008.06.11. 00:00:00"},
      {"two-digit year 36 is 1936", "36.06.11", "%y.%m.%d", true, "1936.06.11. 00:00:00"},
      {"literals stand for any character", "2008-06-11T13:35:05", "%Y.%m.%d.%H:%M:%S", true, "2008.06.11. 13:35:05"},
      {"text shorter than the fields", "2008.06", "%Y.%m.%d", false, old},
      {"letter in a field", "2008.0x.11", "%Y.%m.%d", false, old},
      {"no such date", "2008.02.30. 00:00:00", "%Y.%m.%d. %H:%M:%S", false, old},
      {"no such hour", "2008.02.10. 24:00:00", "%Y.%m.%d. %H:%M:%S", false, old},
      {"percent sign last", "2008", "%Y%", false, old},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelDateTime v = FromNumber(19990101010101);
    EXPECT_EQ(c.ok, v.FromText(c.text, c.pattern, false));
    EXPECT_EQ(c.expected, v.ToString());
    // The second way in starts from a fresh value of its own and answers with 1 or 0 instead of a
    // bool.
    QelDateTime w = FromNumber(19990101010101);
    EXPECT_EQ(c.ok ? 1 : 0, w.FromFormattedText(c.text, c.pattern, false));
  }

  QelDateTime v;
  // Read as a local time in June, 13:35:05 is two hours ahead of UTC, hence 11:35:05.
  ASSERT_TRUE(v.FromText("2008.06.11. 13:35:05", "%Y.%m.%d. %H:%M:%S", true));
  EXPECT_EQ("2008.06.11. 11:35:05", v.ToString());
  // A null text is refused quietly while the raise flag is off; below, a null pattern with the
  // flag on raises 651.
  EXPECT_FALSE(v.FromText(nullptr, "%Y", false));
  try {
    v.FromText("2008", nullptr, false, true);
    FAIL() << "no exception";
  } catch (const QelExceptDateTime& e) {
    EXPECT_EQ(651, e.GetCode());
  }
  // No 7 occurs in the text, so a field left unwritten would show up in the joined result.
  short y = 7, m = 7, d = 7, h = 7, mi = 7, s = 7;
  ASSERT_TRUE(qelDate::ParseDateTimeText("2008.06.11. 13:35:05", "%Y.%m.%d. %H:%M:%S", y, m, d, h, mi, s, false));
  EXPECT_EQ("2008 6 11 13 35 5", std::to_string(y) + " " + std::to_string(m) + " " + std::to_string(d) + " " +
                                     std::to_string(h) + " " + std::to_string(mi) + " " + std::to_string(s));
  // "%H" writes the hour alone, so y still holds the 2008 of the call before.
  ASSERT_TRUE(qelDate::ParseDateTimeText("13", "%H", y, m, d, h, mi, s, false));
  EXPECT_EQ(2008, y);  // fields absent from the format keep their values
}

// Needs no zone fixture: the parser hands the fields back as they are written and converts
// nothing.
TEST(ParseDateTimeText, FieldsAgainstTheFormat) {
  struct Case {
    const char* name;
    const char* text;
    const char* format;
    bool result;
    std::vector<short> fields;  // year, month, day, hour, minute, second
  };
  // Fields that the format does not name keep the 7 they start with. In "%%%H" the first pair
  // takes the "%" of the text and %H then reads 13.
  const std::vector<Case> cases = {
      {"two-digit year up to 35 is 20xx", "08", "%y", true, {2008, 7, 7, 7, 7, 7}},
      {"two-digit year from 36 is 19xx", "36", "%y", true, {1936, 7, 7, 7, 7, 7}},
      {"short date", "08.06.11", "%y.%m.%d", true, {2008, 6, 11, 7, 7, 7}},
      {"literals stand for any one character", "2008-06-11", "%Y.%m.%d", true, {2008, 6, 11, 7, 7, 7}},
      {"nothing after the last field is checked", "08.06.11xyz", "%y.%m.%d", true, {2008, 6, 11, 7, 7, 7}},
      {"text shorter than the fields", "08.06", "%y.%m.%d", false, {}},
      {"field cut by the end of the text", "2008.6", "%Y.%m", false, {}},
      {"field that is no number", "2008.xx", "%Y.%m", false, {}},
      {"percent last in the format", "2008", "%Y%", false, {}},
      {"percent sign consumes one character", "%13", "%%%H", true, {7, 7, 7, 13, 7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    short y = 7, m = 7, d = 7, h = 7, mi = 7, s = 7;
    EXPECT_EQ(c.result, qelDate::ParseDateTimeText(c.text, c.format, y, m, d, h, mi, s, false));
    // What the fields hold after a refusal is left open, so the empty lists of those rows are not
    // compared.
    if (c.result) {
      EXPECT_EQ(c.fields, (std::vector<short>{y, m, d, h, mi, s}));
    }
  }
}

// Takes the place of the system clock in the SetNow check, which makes the result independent of
// the time of the run.
int64_t FixedClock() { return 1118496905; }  // 2005-06-11 13:35:05 UTC

TEST_F(DateTimeTest, CountsSecondsSince1970) {
  EXPECT_EQ(86400, FromNumber(19700102000000).ToUnixTime());
  // An empty value counts as 0, the number that also marks the start of 1970, while the date in
  // 1899 below gives the error value -1.
  EXPECT_EQ(0, QelDateTime().ToUnixTime());
  EXPECT_EQ(-1, FromNumber(18991231000000).ToUnixTime());
  // Counts the local reading as if it were UTC: two hours more in June, 7200 seconds.
  EXPECT_EQ(1118496905 + 7200, FromNumber(20050611133505).ToUnixTime(true));

  QelDateTime v = FromNumber(20000101);
  // Zero seconds empty the value instead of setting 1 January 1970, so the year 2000 is gone
  // afterwards.
  EXPECT_TRUE(v.FromUnixTime(0));
  EXPECT_TRUE(v.IsEmpty());
  EXPECT_TRUE(v.FromUnixTime(86400));
  EXPECT_EQ("1970.01.02. 00:00:00", v.ToString());
  // With the last flag off a negative count is refused with false and the old value stays; with
  // the default flags the same count raises.
  EXPECT_FALSE(v.FromUnixTime(-1, false, false));
  EXPECT_EQ("1970.01.02. 00:00:00", v.ToString());
  EXPECT_THROW(v.FromUnixTime(-1), QelExceptDateTime);
  // The count stands for 13:35:05; taken as a summer reading in Budapest that is 11:35:05 UTC.
  EXPECT_TRUE(v.FromUnixTime(1118496905, true, false));  // the seconds count a local reading
  EXPECT_EQ("2005.06.11. 11:35:05", v.ToString());

  win::SetSystemClock(&FixedClock);
  EXPECT_EQ("2005.06.11. 15:35:05", QelDateTime().SetNow().ToString(true));
  // TearDown restores the zone but not the clock, so it is put back here; otherwise later tests
  // would see the fixed time.
  win::SetSystemClock(nullptr);

  QelDate d;
  EXPECT_TRUE(d.FromUnixTime(1118496905, false));
  EXPECT_EQ("2005.06.11.", d.ToString());
  // A date counts to its midnight: 13:35:05 is 48905 seconds, and 1118496905 less 48905 is
  // 1118448000.
  EXPECT_EQ(1118448000, d.ToUnixTime());
  EXPECT_FALSE(d.FromUnixTime(-5, false));
  EXPECT_THROW(d.FromUnixTime(-5, true), QelExceptDateTime);
  EXPECT_TRUE(d.FromUnixTime(0, false));
  EXPECT_EQ(0, d.ToUnixTime());
}

// A date holds no time of day, so assigning a date-time must settle on one day: the local one, not
// the UTC one.
TEST_F(DateTimeTest, DatesTakeTheLocalDateAndCompare) {
  QelDate d;
  d = FromNumber(20241231233000);  // 00:30 on 1 January in Budapest
  EXPECT_EQ("2025.01.01.", d.ToString());
  const QelDate earlier(2024, 12, 31);
  EXPECT_TRUE(earlier < d);
  EXPECT_TRUE(earlier <= d);
  EXPECT_FALSE(earlier >= d);
  EXPECT_TRUE(d >= d);
  // An invalid date gives false by default and raises with the last argument set; GetValue
  // afterwards shows that both calls left 1 January 2025 in place.
  EXPECT_FALSE(d.Set(2005, 2, 29));
  EXPECT_THROW(d.Set(2005, 2, 29, true), QelExceptDateTime);
  EXPECT_EQ(20250101, d.GetValue());
  EXPECT_TRUE(d.SetValue(20040229));
  EXPECT_EQ("2004.02.29.", d.ToString());
}

TEST_F(DateTimeTest, ConvertsTheVclValue) {
  // Zero means empty in both directions, so midnight of 30 December 1899, day 0 of TDateTime,
  // cannot be carried over as a date.
  EXPECT_TRUE(ToQelDateTime(TDateTime(0.0), true).IsEmpty());
  EXPECT_EQ(0.0, ToTDateTime(QelDateTime(), true).Val);
  // The whole part counts days from 30 December 1899 and .5 is noon. Taken as local time in March,
  // noon is 11:00 UTC.
  const QelDateTime v = ToQelDateTime(TDateTime(38426.5), true);  // 2005-03-15 12:00 local
  EXPECT_EQ("2005.03.15. 11:00:00", v.ToString());
  EXPECT_DOUBLE_EQ(38426.5, ToTDateTime(v, true).Val);
  // One hour is 1/24 of a day, so the UTC form of the value lies that much lower.
  EXPECT_DOUBLE_EQ(38426.5 - 1.0 / 24, ToTDateTime(v, false).Val);
}

// A date-time bound elsewhere: counts the hooks and can fail to load.
class Bound : public QelDateTime {
public:
  // Counted before the result is given, so a load that fails is counted too.
  bool Load() const override {
    ++loads;
    return loadOk;
  }
  bool Store() override {
    ++stores;
    return true;
  }
  // Mutable because Load is const and still has to count.
  mutable int loads = 0;
  int stores = 0;
  bool loadOk = true;
};

TEST_F(DateTimeTest, RunsTheLoadAndStoreHooks) {
  Bound b;
  // One change runs each hook once.
  ASSERT_TRUE(b.Set(2005, 3, 15, 12, 0, 0, false));
  EXPECT_EQ(1, b.loads);
  EXPECT_EQ(1, b.stores);
  EXPECT_TRUE(b.SetDateValue(20050316, false, true));  // runs neither hook
  EXPECT_EQ(1, b.loads);
  EXPECT_EQ(1, b.stores);
  EXPECT_TRUE(b.FromDouble(20050317, false, false, false));  // store flag off
  EXPECT_EQ(1, b.stores);

  const QelDateTime copy(b);  // copying reads the source first
  // One more than before the copy and the FromDouble above it, so that call, with its flags off,
  // did not load.
  EXPECT_EQ(2, b.loads);
  EXPECT_EQ("2005.03.17. 00:00:00", copy.ToString());

  // With loading refused, a change gives up before it stores, so stores stays at 1. The getters
  // answer -1, the text is empty and IsEmpty is true, whatever the object still holds in memory.
  b.loadOk = false;
  EXPECT_FALSE(b.Set(2006, 1, 1, 0, 0, 0, false));
  EXPECT_FALSE(b.AddDays(1));
  EXPECT_FALSE(b.SubDays(1));
  EXPECT_EQ(1, b.stores);
  EXPECT_EQ(-1, b.GetYear());
  EXPECT_EQ(-1, b.GetSecond(true));
  EXPECT_EQ(-1, b.ToNumber());
  EXPECT_EQ(-1, b.ToUnixTime());
  EXPECT_EQ(-1, b.DaysInMonth());
  EXPECT_EQ("", b.ToString());
  EXPECT_TRUE(b.IsEmpty());
  // Once loading works again the earlier value is back: the refused changes did not touch it.
  b.loadOk = true;
  EXPECT_EQ("2005.03.17. 00:00:00", b.ToString());
  EXPECT_TRUE(b.FromNumber(0));  // clearing stores
  EXPECT_EQ(2, b.stores);
}

}  // namespace
