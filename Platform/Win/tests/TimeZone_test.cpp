// The time zone in its Windows form: POSIX rules, TZif footers, the choice between them by TZ,
// the process-wide replacement, the replaceable clock and the VCL date-time value.
#include "Win/TimeZone.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "QelTest.h"

#include "Win/Clock.h"
#include "Win/TDateTime.h"

namespace {

using win::TIME_ZONE_INFORMATION;

// One rule as "month.week.weekday/hh:mm:ss", or "-" for none.
std::string RuleText(const win::SYSTEMTIME& r) {
  if (r.wMonth == 0) return "-";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%u.%u.%u/%02u:%02u:%02u", r.wMonth, r.wDay, r.wDayOfWeek, r.wHour, r.wMinute,
                r.wSecond);
  return buf;
}

// The whole zone on one line, so a table row shows every field that went wrong.
std::string ZoneText(const std::optional<TIME_ZONE_INFORMATION>& tz) {
  if (!tz) return "none";
  return tz->StandardName + " " + std::to_string(tz->Bias) + " " + tz->DaylightName + " " +
         std::to_string(tz->DaylightBias) + " start " + RuleText(tz->DaylightDate) + " end " +
         RuleText(tz->StandardDate);
}

class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(TimeZone, ReadsPosixRules) {
  struct Case {
    const char* name;
    const char* rule;
    const char* expected;
  };
  const Case cases[] = {
      {"central Europe", "CET-1CEST,M3.5.0,M10.5.0/3", "CET -60 CEST -60 start 3.5.0/02:00:00 end 10.5.0/03:00:00"},
      {"southern hemisphere", "AEST-10AEDT,M10.1.0,M4.1.0/3",
       "AEST -600 AEDT -60 start 10.1.0/02:00:00 end 4.1.0/03:00:00"},
      {"west of Greenwich", "EST5EDT,M3.2.0,M11.1.0", "EST 300 EDT -60 start 3.2.0/02:00:00 end 11.1.0/02:00:00"},
      {"no daylight saving", "JST-9", "JST -540 JST 0 start - end -"},
      {"quoted names and minutes", "<+0530>-5:30", "+0530 -330 +0530 0 start - end -"},
      {"explicit daylight offset", "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
       "+1030 -630 +11 -30 start 10.1.0/02:00:00 end 4.1.0/02:00:00"},
      {"daylight without dates gets the default dates", "EST5EDT",
       "EST 300 EDT -60 start 3.2.0/02:00:00 end 11.1.0/02:00:00"},
      {"hour 26 moves to the next weekday", "IST-2IDT,M3.4.4/26,M10.5.0",
       "IST -120 IDT -60 start 3.4.5/02:00:00 end 10.5.0/02:00:00"},
      {"negative hour moves to the weekday before", "<-02>2<-01>,M3.5.0/-1,M10.5.0/0",
       "-02 120 -01 -60 start 3.5.6/23:00:00 end 10.5.0/00:00:00"},
      {"all-year daylight is a fixed offset", "EST5EDT,0/0,J365/25", "EDT 240 EDT 0 start - end -"},
      {"day-of-year rules keep the standard offset", "XST3XDT,J60/2,J300/2", "XST 180 XDT 0 start - end -"},
      {"a zone name is no rule", "Europe/Budapest", "none"},
      {"offset missing", "CET", "none"},
      {"name too short", "CE-1", "none"},
      {"month 13", "CET-1CEST,M13.5.0,M10.5.0/3", "none"},
      {"week 6", "CET-1CEST,M3.6.0,M10.5.0/3", "none"},
      {"only one rule", "CET-1CEST,M3.5.0", "none"},
      {"trailing text", "CET-1CEST,M3.5.0,M10.5.0/3x", "none"},
      {"empty", "", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, ZoneText(win::TimeZoneFromPosixRule(c.rule)));
  }
}

class TzifFile : public ::testing::Test {
protected:
  // A folder of its own: ctest runs the tests of this fixture side by side.
  void SetUp() override { path_ = dir_.Path("tzif_test_zone"); }

  // A version 2 file with no transitions and one type (CET): the v1 block, the v2 block, then
  // the footer.
  static std::string Tzif(char version, const std::string& footer) {
    auto header = [&](char v) {
      std::string h = "TZif";
      h += v;
      h.append(15, '\0');
      const unsigned counts[] = {0, 0, 0, 0, 1, 4};  // isut, isstd, leap, time, type, char
      for (unsigned c : counts) h += std::string{'\0', '\0', '\0', static_cast<char>(c)};
      return h;
    };
    const std::string type{'\0', '\0', '\x0e', '\x10', '\0', '\0'};
    const std::string data = type + std::string("CET\0", 4);
    std::string file = header(version) + data;
    if (version >= '2') file += header(version) + data + footer;
    return file;
  }

  void Write(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }

  qeltest::TempDir dir_{"tzif"};
  std::string path_;
};

TEST_F(TzifFile, ReadsTheFooterRule) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* expected;
  };
  const std::string good = Tzif('2', "\nCET-1CEST,M3.5.0,M10.5.0/3\n");
  const Case cases[] = {
      {"version 2 footer", good, "CET -60 CEST -60 start 3.5.0/02:00:00 end 10.5.0/03:00:00"},
      {"version 3 footer", Tzif('3', "\nCET-1CEST,M3.5.0,M10.5.0/3\n"),
       "CET -60 CEST -60 start 3.5.0/02:00:00 end 10.5.0/03:00:00"},
      {"version 1 has no footer", Tzif('\0', ""), "none"},
      {"empty footer", Tzif('2', "\n\n"), "none"},
      {"footer without its closing line end", Tzif('2', "\nCET-1CEST,M3.5.0,M10.5.0/3"), "none"},
      {"truncated inside the data", good.substr(0, 60), "none"},
      {"no TZif magic", "TZxf" + good.substr(4), "none"},
      {"not a rule", Tzif('2', "\nhello\n"), "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.bytes);
    EXPECT_EQ(c.expected, ZoneText(win::TimeZoneFromTzifFile(path_)));
  }
  EXPECT_EQ("none", ZoneText(win::TimeZoneFromTzifFile(path_ + ".missing")));
}

TEST(TimeZone, ChoosesTheSourceByTZ) {
  struct Case {
    const char* name;
    const char* tz;
    const char* expected;
  };
  const char* budapest = "CET -60 CEST -60 start 3.5.0/02:00:00 end 10.5.0/03:00:00";
  const Case cases[] = {
      {"zone name", "Europe/Budapest", budapest},
      {"zone name with colon", ":Europe/Budapest", budapest},
      {"absolute zone file", "/usr/share/zoneinfo/Europe/Budapest", budapest},
      {"POSIX rule", "AEST-10AEDT,M10.1.0,M4.1.0/3", "AEST -600 AEDT -60 start 10.1.0/02:00:00 end 4.1.0/03:00:00"},
      {"rule without dates takes the zone file's", "EST5EDT",
       "EST 300 EDT -60 start 3.2.0/02:00:00 end 11.1.0/02:00:00"},
      {"unknown zone is UTC", "Nowhere/Atlantis", "UTC 0 UTC 0 start - end -"},
      {"a name leaving the zone folder is refused", "../../../etc/passwd", "UTC 0 UTC 0 start - end -"},
      {"empty TZ is UTC", "", "UTC 0 UTC 0 start - end -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv tz("TZ", c.tz);
    EXPECT_EQ(c.expected, ZoneText(win::ReadSystemTimeZone()));
  }
}

TEST(TimeZone, ReplacementHoldsForTheWholeProcessUntilRemoved) {
  const TIME_ZONE_INFORMATION system = win::GetTimeZoneInformation();
  const auto sydney = win::TimeZoneFromPosixRule("AEST-10AEDT,M10.1.0,M4.1.0/3");
  ASSERT_TRUE(sydney);
  win::SetTimeZoneInformation(&*sydney);
  EXPECT_EQ(ZoneText(sydney), ZoneText(win::GetTimeZoneInformation()));
  win::SetTimeZoneInformation(nullptr);
  EXPECT_EQ(ZoneText(system), ZoneText(win::GetTimeZoneInformation()));
}

int64_t FixedClock() { return 1234567890; }

TEST(Clock, ReplacementClockIsReadUntilRemoved) {
  win::SetSystemClock(&FixedClock);
  EXPECT_EQ(1234567890, win::GetSystemTimeSeconds());
  win::SetSystemClock(nullptr);
  EXPECT_GT(win::GetSystemTimeSeconds(), 1600000000);
}

TEST(TDateTime, EncodesAndDecodesAsTheVcl) {
  struct Case {
    const char* name;
    int y, mo, d, h, mi, s, ms;
    double value;
  };
  const Case cases[] = {
      {"day zero", 1899, 12, 30, 0, 0, 0, 0, 0.0},
      {"noon of a day", 2005, 3, 15, 12, 0, 0, 0, 38426.5},
      {"first day", 1, 1, 1, 0, 0, 0, 0, -693593.0},
      {"before day zero the time still counts forward", 1899, 12, 29, 6, 0, 0, 0, -1.25},
      {"last second", 9999, 12, 31, 23, 59, 59, 0, 2958465.0 + 86399.0 / 86400.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDateTime v;
    ASSERT_TRUE(TryEncodeDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms, v));
    EXPECT_NEAR(c.value, v.Val, 1e-9);
    int y, mo, d, h, mi, s, ms;
    ASSERT_TRUE(DecodeDateTime(v, y, mo, d, h, mi, s, ms));
    EXPECT_EQ((std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" + std::to_string(c.d) + " " +
               std::to_string(c.h) + ":" + std::to_string(c.mi) + ":" + std::to_string(c.s)),
              (std::to_string(y) + "-" + std::to_string(mo) + "-" + std::to_string(d) + " " + std::to_string(h) + ":" +
               std::to_string(mi) + ":" + std::to_string(s)));
  }
  TDateTime v(123.0);
  EXPECT_FALSE(TryEncodeDateTime(2005, 2, 29, 0, 0, 0, 0, v));
  EXPECT_FALSE(TryEncodeDateTime(2005, 1, 1, 24, 0, 0, 0, v));
  EXPECT_EQ(123.0, v.Val);
  int y, mo, d, h, mi, s, ms;
  // Rounding to the millisecond reaches the next midnight.
  ASSERT_TRUE(DecodeDateTime(TDateTime(38426.9999999999), y, mo, d, h, mi, s, ms));
  EXPECT_EQ(16, d);
  EXPECT_EQ(0, h);
  EXPECT_FALSE(DecodeDateTime(TDateTime(3000000.0), y, mo, d, h, mi, s, ms));
}

}  // namespace
