// A calendar date bound to a field that holds it as the text yyyymmdd: every reading loads the
// field first, every change is written back into the record buffer. The date-only twin of
// RdmDateTimeFld; its server clock gives the UTC calendar date.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "QelUtils/QelDateTime.h"

class DbDescription;
class DbDescMap;
class RdmFld;
class RdmTable;

class RdmDateFld : public qelDate::QelDate {
public:
  // A plain date: unbound, nothing is read or written.
  RdmDateFld();
  // yyyymmdd, or year, month and day; an invalid date gives no date.
  explicit RdmDateFld(long yyyymmdd);
  RdmDateFld(short year, short month, short day);
  // Bound to the field; constructing neither reads nor writes it.
  RdmDateFld(DbDescription* description, const std::string& tableName, const std::string& fieldName,
             bool unbound = false);
  RdmDateFld(RdmTable& table, const std::string& fieldName, bool unbound = false);
  RdmDateFld(const RdmFld& field, bool unbound = false);
  RdmDateFld(const RdmDateFld& other);
  ~RdmDateFld() override;

  // The binding, then the date (stored through the new binding), then the flags.
  RdmDateFld& operator=(const RdmDateFld& other);
  // Binds to the field and takes its value read as yyyymmdd (an invalid date raises).
  RdmDateFld& operator=(const RdmFld& field);

  bool Store() override;
  bool Load() const override;

  void SetUnbound(bool value) { unbound = value; }

  // Today by the server clock of the connection (the UTC calendar date), stored into the field.
  RdmDateFld& Now(int32_t connection);
  // The given description's connection; null: the own description's; none: the local clock's
  // UTC date, not stored.
  RdmDateFld& Now(DbDescription* description);
  RdmDateFld& Now(DbDescMap* databases);
  RdmDateFld& Now(std::nullptr_t) { return Now(static_cast<DbDescription*>(nullptr)); }
  RdmDateFld& Now() { return Now(static_cast<DbDescription*>(nullptr)); }

  // Adds (takes away) the period's years, then its months, then its days; nothing changes when
  // either side cannot be loaded or the result leaves the years 1 to 9999.
  RdmDateFld& operator+=(const qelDate::QelDate& period);
  RdmDateFld& operator-=(const qelDate::QelDate& period);

  // Both loaded, compared as yyyymmdd (no date is 0, below every date).
  bool operator==(const RdmDateFld& other) const { return Number() == other.Number(); }
  bool operator!=(const RdmDateFld& other) const { return Number() != other.Number(); }
  bool operator<(const RdmDateFld& other) const { return Number() < other.Number(); }
  bool operator>(const RdmDateFld& other) const { return Number() > other.Number(); }
  bool operator<=(const RdmDateFld& other) const { return Number() <= other.Number(); }
  bool operator>=(const RdmDateFld& other) const { return Number() >= other.Number(); }

private:
  int32_t Number() const;
  bool Shift(const qelDate::QelDate& period, int sign);

  DbDescription* description = nullptr;
  std::string tableName;
  std::string fieldName;
  int fieldNumber = -1;
  bool unbound = true;
  mutable bool storing = false;
};

// Applies += (-=) to the left date itself and answers a copy of it.
RdmDateFld operator+(RdmDateFld& left, const qelDate::QelDate& period);
RdmDateFld operator-(RdmDateFld& left, const qelDate::QelDate& period);
