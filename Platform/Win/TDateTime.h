// The VCL's date-time value: days since 1899-12-30 as a double, the time of day in the fraction
// (for days before that date the fraction still counts forward from midnight). Only the value and
// its encoding live here, so that code without Qt can convert its dates from and to it.
#pragma once

class TDateTime {
public:
  TDateTime() = default;
  TDateTime(double value) : Val(value) {}
  operator double() const { return Val; }

  double Val = 0.0;
};

// The VCL's EncodeDateTime; false when a field is out of range (year 1..9999, the month's days,
// 0..23, 0..59, 0..59, 0..999), `result` then unchanged.
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec, TDateTime& result);

// The VCL's DecodeDateTime, milliseconds rounded; false (all fields 0) for a value outside
// years 1..9999.
bool DecodeDateTime(const TDateTime& value, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& msec);
