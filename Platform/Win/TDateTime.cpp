// Encoding and decoding of the VCL's date-time value through whole days from 0001-01-01.
#include "Win/TDateTime.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int64_t kMsPerDay = 86400000;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int MonthDays(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

const int64_t kEpochDelta = DaysFromCivil(1899, 12, 30);

}  // namespace

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec,
                       TDateTime& result) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > MonthDays(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
      msec > 999)
    return false;
  const double date = static_cast<double>(DaysFromCivil(year, month, day) - kEpochDelta);
  const double time = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / kMsPerDay;
  result = date < 0 ? date - time : date + time;
  return true;
}

bool DecodeDateTime(const TDateTime& value, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& msec) {
  year = month = day = hour = minute = second = msec = 0;
  const double v = value.Val;
  if (!std::isfinite(v) || std::fabs(v) > 3.0e6) return false;
  int64_t days = static_cast<int64_t>(std::trunc(v));
  int64_t ms = std::llround(std::fabs(v - std::trunc(v)) * kMsPerDay);
  if (ms >= kMsPerDay) {  // rounding reached the next midnight (the time counts forward also for negative days)
    ms -= kMsPerDay;
    ++days;
  }
  int y = 0, m = 0, d = 0;
  CivilFromDays(days + kEpochDelta, y, m, d);
  if (y < 1 || y > 9999) return false;
  year = y, month = m, day = d;
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
  return true;
}
