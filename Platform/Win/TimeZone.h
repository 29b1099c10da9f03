// The time zone as Windows describes it: a bias, a daylight bias and two day-in-month transition
// rules. Linux keeps the zone as a POSIX rule (TZ) or in a TZif file whose last line holds such a
// rule; this layer reads either into the Windows form, once per process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace win {

// A transition rule in the day-in-month form: wYear 0, wMonth 1..12 (0: no rule), wDay the
// occurrence 1..5 of weekday wDayOfWeek (0 = Sunday; 5 = the last), at wHour:wMinute:wSecond.
struct SYSTEMTIME {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;
  uint16_t wDayOfWeek = 0;
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
};

// All biases in minutes: UTC = local + Bias + StandardBias in standard time and
// UTC = local + Bias + DaylightBias in daylight time. DaylightDate's hour is a standard-time
// reading, StandardDate's a daylight-time reading (the clocks in force before each change).
struct TIME_ZONE_INFORMATION {
  int32_t Bias = 0;
  std::string StandardName;
  SYSTEMTIME StandardDate;
  int32_t StandardBias = 0;
  std::string DaylightName;
  SYSTEMTIME DaylightDate;
  int32_t DaylightBias = 0;
};

// The zone in force for this process: read from the system at the first call, or the one that
// SetTimeZoneInformation put in its place.
TIME_ZONE_INFORMATION GetTimeZoneInformation();

// Replaces the process-wide zone (tests); nullptr returns to the system's zone.
void SetTimeZoneInformation(const TIME_ZONE_INFORMATION* zone);

// The system's zone as it stands now: TZ as a POSIX rule; else TZ naming a zone file (":name",
// a name under /usr/share/zoneinfo or an absolute path); unset TZ reads /etc/localtime. A zone
// that cannot be read is UTC.
TIME_ZONE_INFORMATION ReadSystemTimeZone();

// A POSIX TZ rule such as "CET-1CEST,M3.5.0,M10.5.0/3"; none when the text is no such rule.
// A rule with a daylight zone but no transition rules gets the rules "M3.2.0,M11.1.0".
std::optional<TIME_ZONE_INFORMATION> TimeZoneFromPosixRule(std::string_view rule);

// The zone of the POSIX rule in the footer of a TZif file (version 2 or later); none when the
// file cannot be read, is no TZif file or has no usable footer.
std::optional<TIME_ZONE_INFORMATION> TimeZoneFromTzifFile(const std::string& path);

}  // namespace win
