// RdmDateFld: binding to a field holding yyyymmdd, the load and store hooks, the server clock's
// calendar date and period arithmetic.
#include "QelCliStl/RdmDateFld.h"

#include <algorithm>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmFld.h"
#include "QelCliStl/RdmTable.h"
#include "RdmDateTimeFld_p.h"
#include "Win/Calendar.h"
#include "Win/Clock.h"

namespace {

constexpr const char* kRdmDateFldUnit = "GenModules/QelCliStl/RdmDateFld";

// Digits after an optional sign at the start of the text; none gives 0.
int64_t LeadingNumber(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 100000000000LL; ++i) n = n * 10 + (text[i] - '0');
  return negative ? -n : n;
}

bool ValidNumber(int64_t n) {
  if (n <= 0 || n > 99991231) return false;
  return qelDate::ValidateDate(static_cast<int>(n / 10000), static_cast<int>(n / 100 % 100), static_cast<int>(n % 100));
}

}  // namespace

RdmDateFld::RdmDateFld() = default;

RdmDateFld::RdmDateFld(long yyyymmdd) {
  if (ValidNumber(yyyymmdd)) SetValue(static_cast<int>(yyyymmdd));
}

RdmDateFld::RdmDateFld(short year, short month, short day) {
  if (qelDate::ValidateDate(year, month, day)) Set(year, month, day);
}

RdmDateFld::RdmDateFld(DbDescription* desc, const std::string& table, const std::string& field, bool unboundFlag)
    : description(desc),
      tableName(table),
      fieldName(field),
      fieldNumber(desc ? desc->GetFldNo(table, field) : -1),
      unbound(unboundFlag) {}

RdmDateFld::RdmDateFld(RdmTable& table, const std::string& field, bool unboundFlag)
    : RdmDateFld(table.GetDescription(), table.GetName(),
                 table.HasName(field, false) ? std::string(table[field].GetFieldName()) : field, unboundFlag) {}

RdmDateFld::RdmDateFld(const RdmFld& field, bool unboundFlag)
    : RdmDateFld(field.GetDescription(), field.GetTableName(), field.GetFieldName(), unboundFlag) {}

RdmDateFld::RdmDateFld(const RdmDateFld& other)
    : QelDate(other),
      description(other.description),
      tableName(other.tableName),
      fieldName(other.fieldName),
      fieldNumber(other.fieldNumber),
      unbound(other.unbound) {}

RdmDateFld::~RdmDateFld() = default;

RdmDateFld& RdmDateFld::operator=(const RdmDateFld& other) {
  if (this == &other) return *this;
  description = other.description;
  tableName = other.tableName;
  fieldName = other.fieldName;
  fieldNumber = other.fieldNumber;
  QelDate::operator=(other);
  unbound = other.unbound;
  storing = other.storing;
  return *this;
}

RdmDateFld& RdmDateFld::operator=(const RdmFld& field) {
  description = field.GetDescription();
  tableName = field.GetTableName();
  fieldName = field.GetFieldName();
  fieldNumber = field.GetFieldNumber();
  unbound = field.IsDetached();
  const long number = field;
  try {
    if (number == 0)
      Clear();
    else
      SetValue(static_cast<int>(number), true);
  } catch (...) {
    storing = false;
    throw;
  }
  storing = false;
  return *this;
}

bool RdmDateFld::Store() {
  struct Storing {
    explicit Storing(bool& flag) : flag_(flag) { flag_ = true; }
    ~Storing() { flag_ = false; }
    bool& flag_;
  } guard(storing);
  if (unbound) return true;
  if (description == nullptr) return false;
  description->SetFieldValue(Format("%Y%m%d"), fieldNumber);
  return true;
}

bool RdmDateFld::Load() const {
  if (unbound || storing) return true;
  if (description == nullptr) return false;
  const int64_t n = LeadingNumber(description->GetFieldValue(fieldNumber));
  if (n == 0) {
    date_ = 0;
    leapYear_ = 0;
  } else if (ValidNumber(n)) {
    date_ = static_cast<int32_t>(n);
    leapYear_ = qelDate::IsLeapYear(static_cast<int>(n / 10000)) ? 1 : 0;
  }
  return true;
}

RdmDateFld& RdmDateFld::Now(int32_t connection) {
  FromUnixTime(static_cast<time_t>(dbdesc::ServerSeconds(connection, kRdmDateFldUnit, "RdmDateFld::Now", __LINE__)),
               true);
  return *this;
}

RdmDateFld& RdmDateFld::Now(DbDescription* desc) {
  if (desc != nullptr) return Now(desc->GetConnection());
  if (description != nullptr) return Now(description->GetConnection());
  int year = 0, month = 0, day = 0;
  win::calendar::CivilFromDays(win::calendar::FloorDiv(win::GetSystemTimeSeconds(), 86400), year, month, day);
  date_ = year * 10000 + month * 100 + day;
  leapYear_ = qelDate::IsLeapYear(year) ? 1 : 0;
  return *this;
}

RdmDateFld& RdmDateFld::Now(DbDescMap* databases) {
  if (databases != nullptr) return Now(databases->GetConnection());
  return Now(static_cast<DbDescription*>(nullptr));
}

int32_t RdmDateFld::Number() const { return Load() ? date_ : 0; }

bool RdmDateFld::Shift(const qelDate::QelDate& period, int sign) {
  if (!Load() || !period.Load() || date_ == 0) return false;
  const int py = period.GetYear(), pm = period.GetMonth(), pd = period.GetDay();
  int64_t year = date_ / 10000 + sign * py;
  int64_t months = year * 12 + (date_ / 100 % 100 - 1) + sign * pm;
  year = win::calendar::FloorDiv(months, 12);
  const int month = static_cast<int>(months - year * 12) + 1;
  if (year < 1 || year > 9999) return false;
  const int day = std::min(date_ % 100, win::calendar::MonthDays(static_cast<int>(year), month));
  const int64_t days = win::calendar::DaysFromCivil(year, month, day) + sign * pd;
  int y = 0, m = 0, d = 0;
  win::calendar::CivilFromDays(days, y, m, d);
  if (y < 1 || y > 9999) return false;
  date_ = y * 10000 + m * 100 + d;
  leapYear_ = qelDate::IsLeapYear(y) ? 1 : 0;
  return Store();
}

RdmDateFld& RdmDateFld::operator+=(const qelDate::QelDate& period) {
  Shift(period, 1);
  return *this;
}

RdmDateFld& RdmDateFld::operator-=(const qelDate::QelDate& period) {
  Shift(period, -1);
  return *this;
}

RdmDateFld operator+(RdmDateFld& left, const qelDate::QelDate& period) {
  left += period;
  return left;
}

RdmDateFld operator-(RdmDateFld& left, const qelDate::QelDate& period) {
  left -= period;
  return left;
}
