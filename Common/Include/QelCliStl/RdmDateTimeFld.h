// A date and time bound to a numeric field that holds it as yyyymmddhhmmss in UTC: every read of
// the value first loads the field, every change is written back into the record buffer. The
// server's clock can be taken through a connection, a description or a map of open databases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "QelUtils/QelDateTime.h"

class DbDescription;
class DbDescMap;
class RdmFld;
class RdmTable;

class RdmDateTimeFld : public qelDate::QelDateTime {
public:
  // Unbound: no description, field number -1, detached.
  RdmDateTimeFld();
  // Binds to the field and reads it (an invalid stored number raises, 0 gives the empty value
  // and writes it back); the detached flag is set afterwards.
  RdmDateTimeFld(const RdmFld& field, bool detached = false);
  // The table's field of that public name (2003 when unknown).
  RdmDateTimeFld(RdmTable& table, const std::string& fieldName, bool detached = false);
  RdmDateTimeFld(DbDescription* description, const std::string& tableName, const std::string& fieldName,
                 bool detached = false);
  RdmDateTimeFld(DbDescription& description, const std::string& tableName, const std::string& fieldName,
                 bool detached = false);
  RdmDateTimeFld(const RdmDateTimeFld& other);
  ~RdmDateTimeFld() override;

  // Takes the other's binding, then its value (stored through the new binding), then its flags.
  RdmDateTimeFld& operator=(const RdmDateTimeFld& other);
  // Binds to the field and reads it, as the binding constructor does.
  RdmDateTimeFld& operator=(const RdmFld& field);
  // A plain value is stored through this binding.
  using QelDateTime::operator=;

  bool Store() override;
  bool Load() const override;

  // The server clock of the connection (10038 without the library's server-time function, the
  // library's code when it fails), stored into the field.
  RdmDateTimeFld& Now(int32_t connection);
  // The given description's connection; null: the field's own description; none: local clock.
  RdmDateTimeFld& Now(DbDescription* description);
  RdmDateTimeFld& Now(DbDescMap* databases);
  RdmDateTimeFld& Now(std::nullptr_t) { return Now(static_cast<DbDescription*>(nullptr)); }
  RdmDateTimeFld& Now() { return Now(static_cast<DbDescription*>(nullptr)); }

  DbDescription* GetDescription() const { return description; }
  int GetFieldNumber() const { return fieldNumber; }
  bool IsDetached() const { return detached; }

private:
  void Bind(const RdmFld& field);

  DbDescription* description = nullptr;
  std::string tableName;
  std::string fieldName;
  int fieldNumber = -1;
  bool detached = true;
  mutable bool storing = false;
};

// Whether the first is earlier than the second (date first, then time); bound values are read.
bool DateTimeLess(const qelDate::QelDateTime& first, const qelDate::QelDateTime& second);
