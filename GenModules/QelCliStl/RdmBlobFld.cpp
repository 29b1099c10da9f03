// RdmBlobFld: the large object named by a field of the current record.
#include "QelCliStl/RdmBlobFld.h"

#include "QelCliStl/DbDescError.h"
#include "QelCliStl/RdmFld.h"
#include "QelCliStl/RdmTable.h"

RdmBlobFld::RdmBlobFld(RdmTable& table, const std::string& field)
    : description(table.GetDescription()),
      tableName(table.GetName()),
      fieldName(table[field].GetFieldName()),
      fieldNumber(table[field].GetFieldNumber()) {}

DbDescription* RdmBlobFld::Validate() const {
  if (description == nullptr)
    throw DbDescError(2011, QelErrPos("GenModules/QelCliStl/RdmBlobFld", "RdmBlobFld::Validate", __LINE__),
                      StrVector("RdmBlobFld::pDsc"));
  return description;
}

bool RdmBlobFld::Read(char*& data, int& size) const {
  DbDescription* desc = Validate();
  const long id = RdmFld(desc, tableName, fieldName, false);
  return desc->ReadLob(static_cast<int32_t>(id), data, size);
}
