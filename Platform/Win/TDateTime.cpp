// Encoding and decoding of the VCL's date-time value through whole days from 0001-01-01.
#include "Win/TDateTime.h"

#include "Win/Calendar.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int64_t kMsPerDay = 86400000;

using win::calendar::CivilFromDays;
using win::calendar::DaysFromCivil;
using win::calendar::MonthDays;

const int64_t kEpochDelta = DaysFromCivil(1899, 12, 30);

}  // namespace

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec, TDateTime& result) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > MonthDays(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
    return false;
  const double date = static_cast<double>(DaysFromCivil(year, month, day) - kEpochDelta);
  const double time = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / kMsPerDay;
  result = date < 0 ? date - time : date + time;
  return true;
}

bool DecodeDateTime(const TDateTime& value, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& msec) {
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
