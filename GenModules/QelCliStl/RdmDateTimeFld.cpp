// RdmDateTimeFld: binding to a field, the load and store hooks of the date-time, and the server
// clock.
#include "QelCliStl/RdmDateTimeFld.h"

#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmFld.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelUtils.h"
#include "RdmDateTimeFld_p.h"

namespace {
constexpr const char* kRdmDateTimeFldUnit = "GenModules/QelCliStl/RdmDateTimeFld";
}

RdmDateTimeFld::RdmDateTimeFld() = default;

RdmDateTimeFld::RdmDateTimeFld(const RdmFld& field, bool detachedFlag) {
  Bind(field);
  detached = detachedFlag;
}

RdmDateTimeFld::RdmDateTimeFld(RdmTable& table, const std::string& field, bool detachedFlag) {
  Bind(table[field]);
  detached = detachedFlag;
}

RdmDateTimeFld::RdmDateTimeFld(DbDescription* desc, const std::string& table, const std::string& field,
                               bool detachedFlag) {
  Bind(RdmFld(desc, table, field, false));
  detached = detachedFlag;
}

RdmDateTimeFld::RdmDateTimeFld(DbDescription& desc, const std::string& table, const std::string& field,
                               bool detachedFlag)
    : RdmDateTimeFld(&desc, table, field, detachedFlag) {}

RdmDateTimeFld::RdmDateTimeFld(const RdmDateTimeFld& other)
    : QelDateTime(other),
      description(other.description),
      tableName(other.tableName),
      fieldName(other.fieldName),
      fieldNumber(other.fieldNumber),
      detached(other.detached) {}

RdmDateTimeFld::~RdmDateTimeFld() = default;

void RdmDateTimeFld::Bind(const RdmFld& field) {
  description = field.GetDescription();
  tableName = field.GetTableName();
  fieldName = field.GetFieldName();
  fieldNumber = field.GetFieldNumber();
  detached = field.IsDetached();
  const double number = field;
  __FromDouble(number, false, false, true);
}

RdmDateTimeFld& RdmDateTimeFld::operator=(const RdmDateTimeFld& other) {
  if (this == &other) return *this;
  description = other.description;
  tableName = other.tableName;
  fieldName = other.fieldName;
  fieldNumber = other.fieldNumber;
  QelDateTime::operator=(other);
  detached = other.detached;
  return *this;
}

RdmDateTimeFld& RdmDateTimeFld::operator=(const RdmFld& field) {
  Bind(field);
  return *this;
}

bool RdmDateTimeFld::Store() {
  struct Storing {
    explicit Storing(bool& flag) : flag_(flag) { flag_ = true; }
    ~Storing() { flag_ = false; }
    bool& flag_;
  } guard(storing);
  if (detached) return true;
  if (description == nullptr) return false;
  description->SetFieldValue(Format("%Y%m%d%H%M%S", false), fieldNumber);
  return true;
}

bool RdmDateTimeFld::Load() const {
  if (detached || storing) return true;
  if (description == nullptr) return false;
  const double number = qelutils::StrToDouble(description->GetFieldValue(fieldNumber), true);
  const_cast<RdmDateTimeFld*>(this)->FromDouble(number, false, false, true);
  return true;
}

RdmDateTimeFld& RdmDateTimeFld::Now(int32_t connection) {
  FromUnixTime(
      static_cast<time_t>(dbdesc::ServerSeconds(connection, kRdmDateTimeFldUnit, "RdmDateTimeFld::Now", __LINE__)));
  return *this;
}

RdmDateTimeFld& RdmDateTimeFld::Now(DbDescription* desc) {
  if (desc != nullptr) return Now(desc->GetConnection());
  if (description != nullptr) return Now(description->GetConnection());
  SetNow();
  return *this;
}

RdmDateTimeFld& RdmDateTimeFld::Now(DbDescMap* databases) {
  if (databases != nullptr) return Now(databases->GetConnection());
  return Now(static_cast<DbDescription*>(nullptr));
}

bool DateTimeLess(const qelDate::QelDateTime& first, const qelDate::QelDateTime& second) {
  const qelDate::QelDateTime a(first);
  const qelDate::QelDateTime b(second);
  return a < b;
}
