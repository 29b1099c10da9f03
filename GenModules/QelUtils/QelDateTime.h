// The date and time value of the whole system, held as UTC calendar fields and validated on
// every change; local time only where a caller asks for it, by the Windows time-zone rules.
// QelDate is the date-only companion. Bound subclasses (database fields) hook Load and Store.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "QelUtils/QelExcept.h"
#include "Win/TDateTime.h"

namespace qelDate {

// date yyyymmdd, time hhmmss; both 0 is the empty value.
struct DateTimeRec {
  int32_t date = 0;
  uint8_t leapYear = 0;
  int32_t time = 0;
};

bool IsLeapYear(int year);
// Days of the month (1..12) of the year; 0 for any other month.
int DaysInMonth(int year, int month);

// By the limits of the type (year 1..9999, all three 0 is the empty date). With `raise` an
// invalid value raises QelExceptDateTime: 653..655 ("%d.%d.%d"), 656..658 ("%d:%d:%d"),
// 650 (the number), without a position.
bool ValidateDate(int year, int month, int day, bool raise = false);
bool ValidateTime(int hour, int minute, int second, bool raise = false);
// 0, or 10101 to 99991231235959.
bool ValidateNumber(double x, bool raise = false);

// Conversions by the process's time zone; the empty value stays empty. A local reading that
// the spring change skips counts as standard time (02:30 becomes 03:30 daylight time); one that
// the autumn change repeats counts as its first, daylight, occurrence.
DateTimeRec LocalToUtc(const DateTimeRec& local);
DateTimeRec UtcToLocal(const DateTimeRec& utc);

// Reads the text against a format of '%' fields (%Y four digits, %y two digits, %m %d %H %M %S
// two digits; other letters and "%%" skip one character) and literal characters, each of which
// stands for one character of the text. Fields absent from the format leave their outputs as
// they were. A null text or format raises QelExceptDateTime 651 with `raise`, else false.
bool ParseDateTimeText(const char* text, const char* format, short& year, short& month, short& day, short& hour,
                       short& minute, short& second, bool raise);

class QelDateTime;

class QelDate {
public:
  QelDate() = default;
  QelDate(const QelDate& other);
  // Raises QelExceptDateTime 651 for an invalid date.
  QelDate(short year, short month, short day);
  virtual ~QelDate();

  virtual bool IsEmpty() const;
  // Called after every change; a bound subclass writes the date back.
  virtual bool Store();
  // Called before every reading; a bound subclass fetches its date first.
  virtual bool Load() const;

  QelDate& operator=(const QelDate& other);
  // The date part of the date-time in local time.
  QelDate& operator=(const QelDateTime& other);

  bool operator<(const QelDate& other) const;
  bool operator<=(const QelDate& other) const;
  bool operator>=(const QelDate& other) const;

  // An invalid date raises 653..655 with `raise`, else answers false and changes nothing.
  bool Set(short year, short month, short day, bool raise = false);
  bool SetValue(int yyyymmdd, bool raise = false);
  bool Clear();

  // yyyymmdd; 0 for no date, -1 when the date cannot be read.
  int GetValue() const;
  short GetYear() const;
  short GetMonth() const;
  short GetDay() const;

  // "%Y.%m.%d."; empty for no date or when the date cannot be read.
  std::string ToString() const;
  std::string Format(const std::string& pattern) const;

  // The UTC calendar date of seconds since 1970; 0 gives no date. A time that is no date
  // (negative, beyond 9999) raises QelExceptDateTime 18 with `raise`, else answers false.
  bool FromUnixTime(time_t t, bool raise);
  // Seconds from 1970 to 00:00 UTC of the date; 0 for no date; -1 when the date cannot be read
  // or lies before 1900.
  long ToUnixTime() const;

protected:
  friend class QelDateTime;

  mutable int32_t date_ = 0;
  mutable uint8_t leapYear_ = 0;
};

class QelDateTime {
public:
  QelDateTime();
  // Raises QelExceptDateTime 651 for invalid fields; `local`: the fields are local time.
  QelDateTime(short year, short month, short day, short hour, short minute, short second, bool local = false);
  QelDateTime(const QelDateTime& other);
  virtual ~QelDateTime();

  // Load, then whether the value is empty; a failed Load counts as empty.
  virtual bool IsEmpty() const;
  // Called after every change; a bound subclass writes the value back and answers for it.
  virtual bool Store();
  // Called before the value is read or changed; a bound subclass fetches its value first.
  // When it fails, readers give their failure value and setters change nothing.
  virtual bool Load() const;

  QelDateTime& operator=(const QelDateTime& other);
  // Earlier date, or the same date and an earlier time.
  bool operator<(const QelDateTime& other) const;

  // Setters answer false and leave the value unchanged for invalid fields; `local` means the
  // fields are local time.
  bool Set(short year, short month, short day, short hour, short minute, short second, bool local = false);
  // The new date with the time of day kept (both read as local time with `local`).
  bool SetDate(short year, short month, short day, bool local = false);
  // The date of a yyyymmdd number, at 00:00:00 unless keepTime; runs neither Load nor Store.
  bool SetDateValue(int yyyymmdd, bool local = false, bool keepTime = false);
  // The workplace clock.
  QelDateTime& SetNow();

  // yyyymmddhhmmss (yyyymmdd reads as 00:00:00) as UTC; 0 clears. Raises QelExceptDateTime 18.
  bool FromNumber(double x);
  bool FromDouble(double x, bool store, bool local, bool raise);
  bool FromLocalNumber(double x, bool local = true, bool raise = true);
  bool __FromDouble(double x, bool store, bool local, bool raise);

  // Seconds since 1970 as UTC; 0 gives the empty value; a negative count or one beyond 9999 is
  // no date-time (QelExceptDateTime 18 with `raise`). `local`: the seconds count a local reading.
  bool FromUnixTime(time_t t);
  bool FromUnixTime(time_t t, bool local, bool raise);
  bool __FromUnixTime(time_t t, bool store, bool local, bool raise);

  // A text read by ParseDateTimeText and validated; false, value unchanged, when the text does
  // not fit the pattern or is no valid date and time. `raise` only concerns null arguments (651).
  bool FromText(const char* text, const char* pattern, bool local, bool raise = false);
  // The same answered as 1 or 0.
  int FromFormattedText(const char* text, const char* pattern, bool local);

  // yyyymmddhhmmss; 0 for the empty value, -1 when the value cannot be read.
  double ToNumber(bool local = false) const;
  // Seconds since 1970 of the reading taken as UTC; 0 for the empty value, -1 when the value
  // cannot be read or lies before 1900.
  long ToUnixTime(bool local = false) const;

  // The fields; false when the value cannot be read or the fields are no valid date (time).
  bool GetDate(short& year, short& month, short& day, bool local = false) const;
  bool GetTime(short& hour, short& minute, short& second, bool local = false) const;
  bool Get(short& year, short& month, short& day, short& hour, short& minute, short& second, bool local = false) const;
  QelDate GetDate(bool local = false) const;
  // One field; -1 when the value cannot be read.
  short GetYear(bool local = false) const;
  short GetMonth(bool local = false) const;
  short GetDay(bool local = false) const;
  short GetHour(bool local = false) const;
  short GetMinute(bool local = false) const;
  short GetSecond(bool local = false) const;
  // yyyymmdd; -1 when the value cannot be read.
  int GetDateValue(bool local = false) const;
  int DaysInMonth(bool local = false) const;

  // strftime of the value, at most 259 characters; empty for the empty value, when the value
  // cannot be read or the text does not fit.
  std::string Format(const std::string& pattern, bool local = false) const;
  std::string DateToString(bool local = false) const;  // "%Y.%m.%d."
  std::string TimeToString(bool local = false) const;  // "%H:%M:%S"
  std::string ToString(bool local = false) const;      // "%Y.%m.%d. %H:%M:%S"

  // Calendar arithmetic; false and unchanged for the empty value, when the value cannot be read
  // or the result would leave the years 1..9999. AddYears and SubMonths clamp the day to the
  // length of the resulting month.
  bool AddYears(int years);
  bool AddDays(int days);
  bool SubDays(int days);
  bool SubMonths(int months);
  bool SubSeconds(int seconds);
  bool Clear();

protected:
  mutable DateTimeRec value_;

private:
  // The value as read, converted to local time when asked.
  DateTimeRec Reading(bool local) const;
  bool Change(const DateTimeRec& value);
};

}  // namespace qelDate

// The VCL's date-time value and back; the value 0 stands for no date on either side.
qelDate::QelDateTime ToQelDateTime(const TDateTime& value, bool local);
TDateTime ToTDateTime(const qelDate::QelDateTime& value, bool local);
