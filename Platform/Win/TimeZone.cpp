// Reads the zone from TZ or a TZif file into the Windows form. Windows can only express rules of
// the day-in-month kind ("last Sunday of March"), which is what POSIX calls the M form; the rare
// J and n forms (fixed days of the year) have no Windows counterpart, so such a zone keeps its
// standard offset only, except the "all year daylight" idiom, which becomes a fixed offset.
#include "Win/TimeZone.h"

#include "Win/Calendar.h"

#include <cstdlib>
#include <fstream>
#include <mutex>

namespace win {
namespace {

constexpr int32_t kDay = 86400;

struct PosixRule {
  bool monthForm = false;
  int month = 0, week = 0, weekday = 0;  // M form
  bool julian = false;                   // J form: 1..365 without 29 February
  int dayOfYear = 0;                     // J or n form
  int32_t time = 7200;                   // seconds after local midnight, may be outside 0..24h
};

class PosixReader {
public:
  explicit PosixReader(std::string_view text) : s_(text) {}

  bool AtEnd() const { return pos_ == s_.size(); }
  bool Peek(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
  bool Take(char c) {
    if (!Peek(c)) return false;
    ++pos_;
    return true;
  }

  // "ABC" (at least three letters) or "<+03>" (letters, digits and signs in angle brackets).
  bool Name(std::string& out) {
    if (Take('<')) {
      const size_t start = pos_;
      while (pos_ < s_.size() && s_[pos_] != '>') {
        const char c = s_[pos_];
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-') return false;
        ++pos_;
      }
      if (pos_ == s_.size() || pos_ - start < 3) return false;
      out.assign(s_.substr(start, pos_ - start));
      ++pos_;
      return true;
    }
    const size_t start = pos_;
    while (pos_ < s_.size() && IsAlpha(s_[pos_])) ++pos_;
    if (pos_ - start < 3) return false;
    out.assign(s_.substr(start, pos_ - start));
    return true;
  }

  // [+|-]hh[:mm[:ss]] in seconds, hours up to maxHours.
  bool Time(int32_t& seconds, int maxHours) {
    int sign = 1;
    if (Take('-'))
      sign = -1;
    else
      Take('+');
    int h = 0, m = 0, sec = 0;
    if (!Number(h, 0, maxHours)) return false;
    if (Take(':')) {
      if (!Number(m, 0, 59)) return false;
      if (Take(':') && !Number(sec, 0, 59)) return false;
    }
    seconds = sign * (h * 3600 + m * 60 + sec);
    return true;
  }

  bool Number(int& value, int low, int high) {
    const size_t start = pos_;
    long v = 0;
    while (pos_ < s_.size() && IsDigit(s_[pos_]) && pos_ - start < 4) v = v * 10 + (s_[pos_++] - '0');
    if (pos_ == start || v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
  }

  bool Rule(PosixRule& rule) {
    if (Take('M')) {
      rule.monthForm = true;
      if (!Number(rule.month, 1, 12) || !Take('.') || !Number(rule.week, 1, 5) || !Take('.') ||
          !Number(rule.weekday, 0, 6))
        return false;
    } else if (Take('J')) {
      rule.julian = true;
      if (!Number(rule.dayOfYear, 1, 365)) return false;
    } else if (!Number(rule.dayOfYear, 0, 365)) {
      return false;
    }
    if (Take('/')) return Time(rule.time, 167);
    return true;
  }

private:
  static bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  std::string_view s_;
  size_t pos_ = 0;
};

// A rule time outside the day ("M3.5.0/26") moves the weekday; the occurrence stays, which is
// exact unless the shifted day crosses into another week of the month.
SYSTEMTIME ToSystemTime(const PosixRule& rule) {
  const int32_t days = static_cast<int32_t>(calendar::FloorDiv(rule.time, kDay));
  const int32_t rest = rule.time - days * kDay;
  SYSTEMTIME st;
  st.wMonth = static_cast<uint16_t>(rule.month);
  st.wDay = static_cast<uint16_t>(rule.week);
  st.wDayOfWeek = static_cast<uint16_t>(((rule.weekday + days) % 7 + 7) % 7);
  st.wHour = static_cast<uint16_t>(rest / 3600);
  st.wMinute = static_cast<uint16_t>(rest % 3600 / 60);
  st.wSecond = static_cast<uint16_t>(rest % 60);
  return st;
}

TIME_ZONE_INFORMATION Utc() {
  TIME_ZONE_INFORMATION tz;
  tz.StandardName = "UTC";
  tz.DaylightName = "UTC";
  return tz;
}

std::optional<TIME_ZONE_INFORMATION> ParsePosix(std::string_view text, bool& explicitRules) {
  explicitRules = false;
  PosixReader r(text);
  TIME_ZONE_INFORMATION tz;
  int32_t stdOffset = 0;
  if (!r.Name(tz.StandardName) || !r.Time(stdOffset, 24)) return std::nullopt;
  tz.Bias = stdOffset / 60;
  if (r.AtEnd()) {
    tz.DaylightName = tz.StandardName;
    return tz;
  }
  if (!r.Name(tz.DaylightName)) return std::nullopt;
  int32_t dstOffset = stdOffset - 3600;
  if (!r.AtEnd() && !r.Peek(',') && !r.Time(dstOffset, 24)) return std::nullopt;
  PosixRule start, end;
  if (r.AtEnd()) {
    start.monthForm = end.monthForm = true;
    start.month = 3, start.week = 2;
    end.month = 11, end.week = 1;
  } else {
    if (!r.Take(',') || !r.Rule(start) || !r.Take(',') || !r.Rule(end) || !r.AtEnd()) return std::nullopt;
    explicitRules = true;
  }
  if (start.monthForm && end.monthForm) {
    tz.DaylightDate = ToSystemTime(start);
    tz.StandardDate = ToSystemTime(end);
    tz.DaylightBias = (dstOffset - stdOffset) / 60;
    return tz;
  }
  // "0/0,J365/25" and the like: daylight time from the first to past the last moment of the year.
  const bool startsAtNewYear =
      !start.monthForm && start.time <= 0 && (start.julian ? start.dayOfYear == 1 : start.dayOfYear == 0);
  const bool endsAfterYear = end.julian && end.dayOfYear == 365 && end.time >= kDay + (stdOffset - dstOffset);
  if (startsAtNewYear && endsAfterYear) {
    tz.Bias = dstOffset / 60;
    tz.StandardName = tz.DaylightName;
  }
  return tz;
}

std::optional<std::string> ZoneFilePath(std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (name.front() == '/') return std::string(name);
  // A zone name stays inside the zone folder.
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return std::nullopt;
    start = end + 1;
  }
  return "/usr/share/zoneinfo/" + std::string(name);
}

uint64_t BigEndian32(const std::string& bytes, size_t at) {
  uint64_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

struct ProcessZone {
  std::mutex mutex;
  std::optional<TIME_ZONE_INFORMATION> system;
  std::optional<TIME_ZONE_INFORMATION> replaced;
};

ProcessZone& Zone() {
  static ProcessZone zone;
  return zone;
}

}  // namespace

std::optional<TIME_ZONE_INFORMATION> TimeZoneFromPosixRule(std::string_view rule) {
  bool explicitRules = false;
  return ParsePosix(rule, explicitRules);
}

std::optional<TIME_ZONE_INFORMATION> TimeZoneFromTzifFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  constexpr size_t kMaxSize = 1 << 20;
  std::string bytes;
  bytes.resize(kMaxSize + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (bytes.size() > kMaxSize) return std::nullopt;

  constexpr size_t kHeader = 44;
  // Counts at offset 20: isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt.
  auto blockSize = [&](size_t header, uint64_t timeSize, uint64_t& size) {
    if (header + kHeader > bytes.size() || bytes.compare(header, 4, "TZif") != 0) return false;
    const uint64_t isut = BigEndian32(bytes, header + 20), isstd = BigEndian32(bytes, header + 24);
    const uint64_t leap = BigEndian32(bytes, header + 28), times = BigEndian32(bytes, header + 32);
    const uint64_t types = BigEndian32(bytes, header + 36), chars = BigEndian32(bytes, header + 40);
    size = times * (timeSize + 1) + types * 6 + chars + leap * (timeSize + 4) + isstd + isut;
    return true;
  };
  uint64_t v1 = 0, v2 = 0;
  if (!blockSize(0, 4, v1) || bytes[4] < '2') return std::nullopt;
  if (v1 > bytes.size()) return std::nullopt;
  const size_t second = kHeader + static_cast<size_t>(v1);
  if (!blockSize(second, 8, v2) || v2 > bytes.size()) return std::nullopt;
  const size_t footer = second + kHeader + static_cast<size_t>(v2);
  if (footer >= bytes.size() || bytes[footer] != '\n') return std::nullopt;
  const size_t close = bytes.find('\n', footer + 1);
  if (close == std::string::npos || close == footer + 1) return std::nullopt;
  return TimeZoneFromPosixRule(std::string_view(bytes).substr(footer + 1, close - footer - 1));
}

TIME_ZONE_INFORMATION ReadSystemTimeZone() {
  const char* tz = std::getenv("TZ");
  if (tz == nullptr) return TimeZoneFromTzifFile("/etc/localtime").value_or(Utc());
  std::string_view value(tz);
  const bool fileOnly = !value.empty() && value.front() == ':';
  if (fileOnly) value.remove_prefix(1);
  if (value.empty()) return Utc();

  bool explicitRules = false;
  std::optional<TIME_ZONE_INFORMATION> posix;
  if (!fileOnly) posix = ParsePosix(value, explicitRules);
  if (posix && (explicitRules || posix->DaylightDate.wMonth == 0)) return *posix;
  // "EST5EDT" is both a rule without transition dates and a zone file; the file knows the dates.
  if (const auto path = ZoneFilePath(value))
    if (auto zone = TimeZoneFromTzifFile(*path)) return *zone;
  return posix.value_or(Utc());
}

TIME_ZONE_INFORMATION GetTimeZoneInformation() {
  ProcessZone& zone = Zone();
  std::lock_guard lock(zone.mutex);
  if (zone.replaced) return *zone.replaced;
  if (!zone.system) zone.system = ReadSystemTimeZone();
  return *zone.system;
}

void SetTimeZoneInformation(const TIME_ZONE_INFORMATION* replacement) {
  ProcessZone& zone = Zone();
  std::lock_guard lock(zone.mutex);
  if (replacement)
    zone.replaced = *replacement;
  else
    zone.replaced.reset();
}

}  // namespace win
