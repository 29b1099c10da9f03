// Dates and times: validation, the number and seconds forms, text forms, calendar arithmetic and
// the local-time conversions. Arithmetic and conversions go through whole seconds counted from
// 1970 on the proleptic Gregorian calendar, so every month and leap year is handled in one place.
#include "QelUtils/QelDateTime.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <mutex>

#include "Win/Calendar.h"
#include "Win/Clock.h"
#include "Win/TimeZone.h"

namespace qelDate {
namespace {

constexpr const char* kQelDateTimeUnit = "GenModules/QelUtils/QelDateTime";
constexpr int64_t kDay = 86400;

struct Fields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

Fields SplitFields(const DateTimeRec& v) {
  return {v.date / 10000, v.date / 100 % 100, v.date % 100, v.time / 10000, v.time / 100 % 100, v.time % 100};
}

DateTimeRec Make(const Fields& f) {
  DateTimeRec v;
  v.date = f.year * 10000 + f.month * 100 + f.day;
  v.time = f.hour * 10000 + f.minute * 100 + f.second;
  v.leapYear = IsLeapYear(f.year) ? 1 : 0;
  return v;
}

bool IsEmptyRec(const DateTimeRec& v) { return v.date == 0 && v.time == 0; }

using win::calendar::CivilFromDays;
using win::calendar::DaysFromCivil;
using win::calendar::FloorDiv;

int64_t ToSeconds(const Fields& f) {
  return DaysFromCivil(f.year, f.month, f.day) * kDay + f.hour * 3600 + f.minute * 60 + f.second;
}

Fields FromSeconds(int64_t s) {
  Fields f;
  const int64_t days = FloorDiv(s, kDay);
  const int64_t rest = s - days * kDay;
  CivilFromDays(days, f.year, f.month, f.day);
  f.hour = static_cast<int>(rest / 3600);
  f.minute = static_cast<int>(rest / 60 % 60);
  f.second = static_cast<int>(rest % 60);
  return f;
}

bool InRange(const Fields& f) { return f.year >= 1 && f.year <= 9999; }

std::tm ToTm(const Fields& f) {
  std::tm t{};
  t.tm_year = f.year - 1900;
  t.tm_mon = f.month - 1;
  t.tm_mday = f.day;
  t.tm_hour = f.hour;
  t.tm_min = f.minute;
  t.tm_sec = f.second;
  if (ValidateDate(f.year, f.month, f.day) && f.year != 0) {
    const int64_t days = DaysFromCivil(f.year, f.month, f.day);
    t.tm_wday = static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    t.tm_yday = static_cast<int>(days - DaysFromCivil(f.year, 1, 1));
  }
  return t;
}

std::string StrFTime(const Fields& f, const std::string& pattern) {
  const std::tm t = ToTm(f);
  char buf[260];
  const size_t n = std::strftime(buf, sizeof buf, pattern.c_str(), &t);
  return std::string(buf, n);
}

// The zone in the shape the conversions need: seconds to add to a reading to get UTC.
struct Zone {
  int64_t standard = 0;
  int64_t daylight = 0;
  bool hasRule = false;
  win::SYSTEMTIME start;  // hour in standard time
  win::SYSTEMTIME end;    // hour in daylight time
};

Zone CurrentZone() {
  const win::TIME_ZONE_INFORMATION tz = win::GetTimeZoneInformation();
  Zone z;
  z.hasRule = tz.StandardDate.wMonth != 0;
  z.standard = (tz.Bias + (z.hasRule ? tz.StandardBias : 0)) * int64_t{60};
  z.daylight = z.hasRule ? (tz.Bias + tz.DaylightBias) * int64_t{60} : z.standard;
  z.start = tz.DaylightDate;
  z.end = tz.StandardDate;
  return z;
}

// The reading at which a day-in-month rule fires in the year; the rule is validated with the
// raising validators, so a corrupt system rule shows as a date exception.
int64_t Transition(const win::SYSTEMTIME& rule, int year) {
  ValidateDate(year, rule.wMonth, 1, true);
  ValidateTime(rule.wHour, rule.wMinute, rule.wSecond, true);
  const int64_t first = DaysFromCivil(year, rule.wMonth, 1);
  const int firstWeekday = static_cast<int>(((first + 4) % 7 + 7) % 7);
  const int weekday = rule.wDayOfWeek % 7;
  const int week = rule.wDay < 1 ? 1 : rule.wDay > 5 ? 5 : rule.wDay;
  int day = 1 + (weekday - firstWeekday + 7) % 7 + (week - 1) * 7;
  while (day > DaysInMonth(year, rule.wMonth)) day -= 7;
  return (first + day - 1) * kDay + rule.wHour * 3600 + rule.wMinute * 60 + rule.wSecond;
}

// Whether daylight time is in force at the UTC instant.
bool IsDaylight(const Zone& z, int64_t utc) {
  if (!z.hasRule) return false;
  const int64_t standard = utc - z.standard;  // the standard-time reading of the instant
  const Fields f = FromSeconds(standard);
  if (!InRange(f)) return false;
  const int64_t start = Transition(z.start, f.year);
  // The end rule's hour is a daylight reading; as a standard reading it is that much earlier.
  const int64_t end = Transition(z.end, f.year) + (z.daylight - z.standard);
  if (start <= end) return start <= standard && standard < end;
  return standard >= start || standard < end;  // the daylight period spans the new year
}

DateTimeRec WithLeap(DateTimeRec v) {
  v.leapYear = IsLeapYear(v.date / 10000) ? 1 : 0;
  return v;
}

[[noreturn]] void ThrowInvalidData(const char* function, int line, const StrVector& args) {
  throw QelExceptDateTime(18, QelErrPos(kQelDateTimeUnit, function, line), args);
}

std::once_flag zoneLoaded;

void LoadZoneOnce() {
  std::call_once(zoneLoaded, [] { win::GetTimeZoneInformation(); });
}

}  // namespace

bool IsLeapYear(int year) { return win::calendar::IsLeapYear(year); }

int DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  return win::calendar::MonthDays(year, month);
}

bool ValidateDate(int year, int month, int day, bool raise) {
  if (year == 0 && month == 0 && day == 0) return true;
  int code = 0;
  if (year < 1 || year > 9999)
    code = 653;
  else if (month < 1 || month > 12)
    code = 654;
  else if (day < 1 || day > DaysInMonth(year, month))
    code = 655;
  if (code == 0) return true;
  if (raise) {
    plvString text;
    text.Format("%d.%d.%d", year, month, day);
    throw QelExceptDateTime(code, StrVector() << text);
  }
  return false;
}

bool ValidateTime(int hour, int minute, int second, bool raise) {
  int code = 0;
  if (hour < 0 || hour > 23)
    code = 656;
  else if (minute < 0 || minute > 59)
    code = 657;
  else if (second < 0 || second > 59)
    code = 658;
  if (code == 0) return true;
  if (raise) {
    plvString text;
    text.Format("%d:%d:%d", hour, minute, second);
    throw QelExceptDateTime(code, StrVector() << text);
  }
  return false;
}

bool ValidateNumber(double x, bool raise) {
  if (x == 0 || (x >= 10101 && x <= 99991231235959.0)) return true;
  if (raise) throw QelExceptDateTime(650, StrVector() << x);
  return false;
}

DateTimeRec UtcToLocal(const DateTimeRec& utc) {
  if (IsEmptyRec(utc)) return utc;
  const Zone z = CurrentZone();
  const int64_t u = ToSeconds(SplitFields(utc));
  return Make(FromSeconds(u - (IsDaylight(z, u) ? z.daylight : z.standard)));
}

DateTimeRec LocalToUtc(const DateTimeRec& local) {
  if (IsEmptyRec(local)) return local;
  const Zone z = CurrentZone();
  const int64_t l = ToSeconds(SplitFields(local));
  const int64_t asStandard = l + z.standard;
  if (!z.hasRule) return Make(FromSeconds(asStandard));
  const int64_t asDaylight = l + z.daylight;
  const bool standardFits = !IsDaylight(z, asStandard);
  const bool daylightFits = IsDaylight(z, asDaylight);
  int64_t u = asStandard;
  if (standardFits && daylightFits)  // the repeated hour: its first occurrence
    u = std::min(asStandard, asDaylight);
  else if (daylightFits)
    u = asDaylight;
  else if (!standardFits)  // the skipped hour: read by the clock in force before the change
    u = IsDaylight(z, std::min(asStandard, asDaylight)) ? asDaylight : asStandard;
  return Make(FromSeconds(u));
}

bool ParseDateTimeText(const char* text, const char* format, short& year, short& month, short& day, short& hour,
                       short& minute, short& second, bool raise) {
  if (text == nullptr || format == nullptr) {
    if (raise)
      throw QelExceptDateTime(651, QelErrPos(kQelDateTimeUnit, "qelDate::ParseDateTimeText", __LINE__), StrVector());
    return false;
  }
  const size_t length = std::strlen(text);
  size_t at = 0;
  const char* literal = format;
  for (const char* p = std::strchr(literal, '%'); p != nullptr; p = std::strchr(literal, '%')) {
    at += static_cast<size_t>(p - literal);
    if (at >= length || p[1] == '\0') return false;
    short* target = nullptr;
    size_t width = 2;
    switch (p[1]) {
      case 'Y': target = &year, width = 4; break;
      case 'y': target = &year; break;
      case 'm': target = &month; break;
      case 'd': target = &day; break;
      case 'H': target = &hour; break;
      case 'M': target = &minute; break;
      case 'S': target = &second; break;
      default: width = 1; break;
    }
    if (target != nullptr) {
      if (length - at < width) return false;
      short value = 0;
      for (size_t i = 0; i < width; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return false;
        value = static_cast<short>(value * 10 + (c - '0'));
      }
      if (p[1] == 'y') value = static_cast<short>(value + (value <= 35 ? 2000 : 1900));
      *target = value;
    }
    at += width;
    literal = p + 2;
  }
  return true;
}

// ---- QelDate

QelDate::QelDate(const QelDate& other) {
  other.Load();
  date_ = other.date_;
  leapYear_ = other.leapYear_;
}

QelDate::QelDate(short year, short month, short day) {
  if (!ValidateDate(year, month, day)) {
    Fields f;
    f.year = year, f.month = month, f.day = day;
    throw QelExceptDateTime(651, QelErrPos(kQelDateTimeUnit, "QelDate::QelDate", __LINE__),
                            StrVector() << StrFTime(f, "%Y.%m.%d."));
  }
  date_ = year * 10000 + month * 100 + day;
  leapYear_ = IsLeapYear(year) ? 1 : 0;
  Store();
}

QelDate::~QelDate() = default;

bool QelDate::IsEmpty() const { return !Load() || date_ == 0; }
bool QelDate::Store() { return true; }
bool QelDate::Load() const { return true; }

QelDate& QelDate::operator=(const QelDate& other) {
  if (this == &other) return *this;
  other.Load();
  date_ = other.date_;
  leapYear_ = other.leapYear_;
  Store();
  return *this;
}

QelDate& QelDate::operator=(const QelDateTime& other) {
  const QelDate local = other.GetDate(true);
  date_ = local.date_;
  leapYear_ = local.leapYear_;
  Store();
  return *this;
}

bool QelDate::operator<(const QelDate& other) const {
  Load();
  other.Load();
  return date_ < other.date_;
}

bool QelDate::operator<=(const QelDate& other) const {
  Load();
  other.Load();
  return date_ <= other.date_;
}

bool QelDate::operator>=(const QelDate& other) const {
  Load();
  other.Load();
  return date_ >= other.date_;
}

bool QelDate::Set(short year, short month, short day, bool raise) {
  if (!Load() || !ValidateDate(year, month, day, raise)) return false;
  date_ = year * 10000 + month * 100 + day;
  leapYear_ = IsLeapYear(year) ? 1 : 0;
  return Store();
}

bool QelDate::SetValue(int yyyymmdd, bool raise) {
  return Set(static_cast<short>(yyyymmdd / 10000), static_cast<short>(yyyymmdd / 100 % 100),
             static_cast<short>(yyyymmdd % 100), raise);
}

bool QelDate::Clear() {
  date_ = 0;
  leapYear_ = 0;
  return Store();
}

int QelDate::GetValue() const { return Load() ? date_ : -1; }
short QelDate::GetYear() const { return Load() ? static_cast<short>(date_ / 10000) : -1; }
short QelDate::GetMonth() const { return Load() ? static_cast<short>(date_ / 100 % 100) : -1; }
short QelDate::GetDay() const { return Load() ? static_cast<short>(date_ % 100) : -1; }

std::string QelDate::ToString() const { return Format("%Y.%m.%d."); }

std::string QelDate::Format(const std::string& pattern) const {
  if (!Load() || date_ == 0) return {};
  DateTimeRec v;
  v.date = date_;
  return StrFTime(SplitFields(v), pattern);
}

bool QelDate::FromUnixTime(time_t t, bool raise) {
  if (t == 0) return Clear();
  const Fields f = FromSeconds(static_cast<int64_t>(t));
  if (t < 0 || !InRange(f)) {
    if (raise) ThrowInvalidData("QelDate::FromUnixTime", __LINE__, StrVector() << static_cast<long>(t));
    return false;
  }
  date_ = f.year * 10000 + f.month * 100 + f.day;
  leapYear_ = IsLeapYear(f.year) ? 1 : 0;
  return Store();
}

long QelDate::ToUnixTime() const {
  if (!Load()) return -1;
  if (date_ == 0) return 0;
  DateTimeRec v;
  v.date = date_;
  const Fields f = SplitFields(v);
  if (f.year < 1900 || !ValidateDate(f.year, f.month, f.day)) return -1;
  return static_cast<long>(DaysFromCivil(f.year, f.month, f.day) * kDay);
}

// ---- QelDateTime

QelDateTime::QelDateTime() { LoadZoneOnce(); }

QelDateTime::QelDateTime(short year, short month, short day, short hour, short minute, short second, bool local) {
  LoadZoneOnce();
  // The range rule of Set: a local time whose UTC form leaves years 1-9999 is refused as well.
  if (!Set(year, month, day, hour, minute, second, local)) {
    const Fields f{year, month, day, hour, minute, second};
    throw QelExceptDateTime(651, QelErrPos(kQelDateTimeUnit, "QelDateTime::QelDateTime", __LINE__),
                            StrVector() << StrFTime(f, "%Y.%m.%d. %H:%M:%S"));
  }
}

QelDateTime::QelDateTime(const QelDateTime& other) {
  other.Load();
  value_ = other.value_;
}

QelDateTime::~QelDateTime() = default;

bool QelDateTime::IsEmpty() const { return !Load() || IsEmptyRec(value_); }
bool QelDateTime::Store() { return true; }
bool QelDateTime::Load() const { return true; }

QelDateTime& QelDateTime::operator=(const QelDateTime& other) {
  if (this == &other) return *this;
  other.Load();
  value_ = other.value_;
  Store();
  return *this;
}

bool QelDateTime::operator<(const QelDateTime& other) const {
  Load();
  other.Load();
  if (value_.date != other.value_.date) return value_.date < other.value_.date;
  return value_.time < other.value_.time;
}

DateTimeRec QelDateTime::Reading(bool local) const { return local ? UtcToLocal(value_) : value_; }

bool QelDateTime::Change(const DateTimeRec& value) {
  value_ = WithLeap(value);
  return Store();
}

bool QelDateTime::Set(short year, short month, short day, short hour, short minute, short second, bool local) {
  if (!Load() || !ValidateDate(year, month, day) || !ValidateTime(hour, minute, second)) return false;
  DateTimeRec v = Make({year, month, day, hour, minute, second});
  if (local) {
    v = LocalToUtc(v);
    if (!IsEmptyRec(v) && !InRange(SplitFields(v))) return false;
  }
  return Change(v);
}

bool QelDateTime::SetDate(short year, short month, short day, bool local) {
  if (!Load() || !ValidateDate(year, month, day)) return false;
  Fields f = SplitFields(Reading(local));
  f.year = year, f.month = month, f.day = day;
  DateTimeRec v = Make(f);
  if (local) {
    v = LocalToUtc(v);
    if (!IsEmptyRec(v) && !InRange(SplitFields(v))) return false;
  }
  return Change(v);
}

bool QelDateTime::SetDateValue(int yyyymmdd, bool local, bool keepTime) {
  const int year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
  if (yyyymmdd < 0 || !ValidateDate(year, month, day)) return false;
  Fields f = SplitFields(Reading(local));
  f.year = year, f.month = month, f.day = day;
  if (!keepTime) f.hour = f.minute = f.second = 0;
  DateTimeRec v = Make(f);
  if (local) {
    v = LocalToUtc(v);
    if (!IsEmptyRec(v) && !InRange(SplitFields(v))) return false;
  }
  value_ = WithLeap(v);
  return true;
}

QelDateTime& QelDateTime::SetNow() {
  FromUnixTime(static_cast<time_t>(win::GetSystemTimeSeconds()));
  return *this;
}

bool QelDateTime::FromNumber(double x) {
  if (x == 0) return Clear();
  return __FromDouble(x, true, false, true);
}

bool QelDateTime::FromDouble(double x, bool store, bool local, bool raise) {
  return __FromDouble(x, store, local, raise);
}

bool QelDateTime::FromLocalNumber(double x, bool local, bool raise) { return __FromDouble(x, true, local, raise); }

bool QelDateTime::__FromDouble(double x, bool store, bool local, bool raise) {
  if (x == 0) {
    Clear();
    return true;
  }
  DateTimeRec v;
  bool ok = ValidateNumber(x);
  if (ok) {
    char text[32];
    const auto res = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 14);
    std::string digits(text, res.ptr);
    if (digits.size() < 14) digits.append(14 - digits.size(), '0');
    int32_t date = 0, time = 0;
    // Every character must be a digit: a fraction ("20050315.5") is no date-time.
    ok = digits.size() == 14 && digits.find_first_not_of("0123456789") == std::string::npos;
    if (ok) {
      std::from_chars(digits.data(), digits.data() + 8, date);
      std::from_chars(digits.data() + 8, digits.data() + 14, time);
      v.date = date;
      v.time = time;
      const Fields f = SplitFields(v);
      ok = ValidateDate(f.year, f.month, f.day) && ValidateTime(f.hour, f.minute, f.second);
    }
    if (ok && local) {
      v = LocalToUtc(v);
      ok = IsEmptyRec(v) || InRange(SplitFields(v));
    }
  }
  if (!ok) {
    if (raise) ThrowInvalidData("QelDateTime::__FromDouble", __LINE__, StrVector() << x);
    return false;
  }
  value_ = WithLeap(v);
  return store ? Store() : true;
}

bool QelDateTime::FromUnixTime(time_t t) { return __FromUnixTime(t, true, false, true); }

bool QelDateTime::FromUnixTime(time_t t, bool local, bool raise) { return __FromUnixTime(t, true, local, raise); }

bool QelDateTime::__FromUnixTime(time_t t, bool store, bool local, bool raise) {
  DateTimeRec v;
  bool ok = true;
  if (t != 0) {
    const Fields f = FromSeconds(static_cast<int64_t>(t));
    ok = t > 0 && InRange(f);
    if (ok) {
      v = Make(f);
      if (local) {
        v = LocalToUtc(v);
        ok = InRange(SplitFields(v));
      }
    }
  }
  if (!ok) {
    if (raise) ThrowInvalidData("QelDateTime::__FromUnixTime", __LINE__, StrVector() << static_cast<long>(t));
    return false;
  }
  value_ = WithLeap(v);
  return store ? Store() : true;
}

bool QelDateTime::FromText(const char* text, const char* pattern, bool local, bool raise) {
  short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ParseDateTimeText(text, pattern, year, month, day, hour, minute, second, raise)) return false;
  return Set(year, month, day, hour, minute, second, local);
}

int QelDateTime::FromFormattedText(const char* text, const char* pattern, bool local) {
  return FromText(text, pattern, local, false) ? 1 : 0;
}

double QelDateTime::ToNumber(bool local) const {
  if (!Load()) return -1;
  if (IsEmptyRec(value_)) return 0;
  const DateTimeRec v = Reading(local);
  return static_cast<double>(v.date) * 1000000.0 + v.time;
}

long QelDateTime::ToUnixTime(bool local) const {
  if (!Load()) return -1;
  if (IsEmptyRec(value_)) return 0;
  const Fields f = SplitFields(Reading(local));
  if (f.year < 1900) return -1;
  return static_cast<long>(ToSeconds(f));
}

bool QelDateTime::GetDate(short& year, short& month, short& day, bool local) const {
  if (!Load()) return false;
  const Fields f = SplitFields(Reading(local));
  year = static_cast<short>(f.year), month = static_cast<short>(f.month), day = static_cast<short>(f.day);
  return ValidateDate(f.year, f.month, f.day);
}

bool QelDateTime::GetTime(short& hour, short& minute, short& second, bool local) const {
  if (!Load()) return false;
  const Fields f = SplitFields(Reading(local));
  hour = static_cast<short>(f.hour), minute = static_cast<short>(f.minute), second = static_cast<short>(f.second);
  return ValidateTime(f.hour, f.minute, f.second);
}

bool QelDateTime::Get(short& year, short& month, short& day, short& hour, short& minute, short& second,
                      bool local) const {
  if (!Load()) return false;
  const Fields f = SplitFields(Reading(local));
  year = static_cast<short>(f.year), month = static_cast<short>(f.month), day = static_cast<short>(f.day);
  hour = static_cast<short>(f.hour), minute = static_cast<short>(f.minute), second = static_cast<short>(f.second);
  return ValidateDate(f.year, f.month, f.day) && ValidateTime(f.hour, f.minute, f.second);
}

QelDate QelDateTime::GetDate(bool local) const {
  QelDate date;
  if (!Load()) return date;
  const DateTimeRec v = Reading(local);
  date.date_ = v.date;
  date.leapYear_ = v.leapYear;
  return date;
}

short QelDateTime::GetYear(bool local) const {
  return Load() ? static_cast<short>(SplitFields(Reading(local)).year) : -1;
}
short QelDateTime::GetMonth(bool local) const {
  return Load() ? static_cast<short>(SplitFields(Reading(local)).month) : -1;
}
short QelDateTime::GetDay(bool local) const {
  return Load() ? static_cast<short>(SplitFields(Reading(local)).day) : -1;
}
short QelDateTime::GetHour(bool local) const {
  return Load() ? static_cast<short>(SplitFields(Reading(local)).hour) : -1;
}
short QelDateTime::GetMinute(bool local) const {
  return Load() ? static_cast<short>(SplitFields(Reading(local)).minute) : -1;
}
short QelDateTime::GetSecond(bool local) const {
  return Load() ? static_cast<short>(SplitFields(Reading(local)).second) : -1;
}

int QelDateTime::GetDateValue(bool local) const { return Load() ? Reading(local).date : -1; }

int QelDateTime::DaysInMonth(bool local) const {
  if (!Load()) return -1;
  const Fields f = SplitFields(Reading(local));
  return qelDate::DaysInMonth(f.year, f.month);
}

std::string QelDateTime::Format(const std::string& pattern, bool local) const {
  if (!Load() || IsEmptyRec(value_)) return {};
  return StrFTime(SplitFields(Reading(local)), pattern);
}

std::string QelDateTime::DateToString(bool local) const { return Format("%Y.%m.%d.", local); }
std::string QelDateTime::TimeToString(bool local) const { return Format("%H:%M:%S", local); }
std::string QelDateTime::ToString(bool local) const { return Format("%Y.%m.%d. %H:%M:%S", local); }

bool QelDateTime::AddYears(int years) {
  if (!Load() || IsEmptyRec(value_)) return false;
  Fields f = SplitFields(value_);
  const int64_t year = int64_t{f.year} + years;
  if (year < 1 || year > 9999) return false;
  f.year = static_cast<int>(year);
  f.day = std::min(f.day, qelDate::DaysInMonth(f.year, f.month));
  return Change(Make(f));
}

bool QelDateTime::SubMonths(int months) {
  if (!Load() || IsEmptyRec(value_)) return false;
  Fields f = SplitFields(value_);
  const int64_t total = int64_t{f.year} * 12 + (f.month - 1) - months;
  if (total < 12 || total >= int64_t{10000} * 12) return false;
  f.year = static_cast<int>(total / 12);
  f.month = static_cast<int>(total % 12) + 1;
  f.day = std::min(f.day, qelDate::DaysInMonth(f.year, f.month));
  return Change(Make(f));
}

bool QelDateTime::AddDays(int days) {
  if (!Load() || IsEmptyRec(value_)) return false;
  const Fields f = FromSeconds(ToSeconds(SplitFields(value_)) + int64_t{days} * kDay);
  if (!InRange(f)) return false;
  return Change(Make(f));
}

bool QelDateTime::SubDays(int days) {
  if (!Load() || IsEmptyRec(value_)) return false;
  const Fields f = FromSeconds(ToSeconds(SplitFields(value_)) - int64_t{days} * kDay);
  if (!InRange(f)) return false;
  return Change(Make(f));
}

bool QelDateTime::SubSeconds(int seconds) {
  if (!Load() || IsEmptyRec(value_)) return false;
  const Fields f = FromSeconds(ToSeconds(SplitFields(value_)) - seconds);
  if (!InRange(f)) return false;
  return Change(Make(f));
}

bool QelDateTime::Clear() { return Change(DateTimeRec()); }

}  // namespace qelDate

qelDate::QelDateTime ToQelDateTime(const TDateTime& value, bool local) {
  qelDate::QelDateTime result;
  if (value.Val == 0) return result;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  if (DecodeDateTime(value, year, month, day, hour, minute, second, msec))
    result.Set(static_cast<short>(year), static_cast<short>(month), static_cast<short>(day), static_cast<short>(hour),
               static_cast<short>(minute), static_cast<short>(second), local);
  return result;
}

TDateTime ToTDateTime(const qelDate::QelDateTime& value, bool local) {
  if (value.IsEmpty()) return TDateTime(0.0);
  short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  TDateTime result(0.0);
  if (value.Get(year, month, day, hour, minute, second, local))
    TryEncodeDateTime(year, month, day, hour, minute, second, 0, result);
  return result;
}
