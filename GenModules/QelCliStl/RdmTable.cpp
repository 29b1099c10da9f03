// RdmTable: binding, copying, field access by public name, aliases, the id counter name and the
// accessors. The record operations are in RdmTableOps.cpp.
#include "QelCliStl/RdmTable.h"

#include "QelCliStl/DbDescError.h"
#include "QelUtils/QelUtils.h"

namespace {

constexpr const char* kRdmTableUnit = "GenModules/QelCliStl/RdmTable";
using dbcode::kBadName;
using dbcode::kNoField;
using dbcode::kNoTable;
using dbcode::kNotInitialised;

}  // namespace

RdmTable::RdmTable() = default;

RdmTable::RdmTable(DbDescription& desc, const std::string& table) : RdmTable(&desc, table) {}

RdmTable::RdmTable(DbDescription* desc, const std::string& table) {
  if (desc == nullptr) Raise(kNotInitialised, "RdmTable::RdmTable", __LINE__);
  const int recNo = desc->GetRecNo(table);
  if (recNo == -1) Raise(kNoTable, "RdmTable::RdmTable", __LINE__, StrVector() << desc->GetDbName() << table);
  description = desc;
  tableName = table;
  // One counter per table whatever case the caller writes the name in.
  nextIdName = std::string(desc->GetDbName()) + "_" + qelutils::ToUpper(table) + "_NextID";
  tableName = qelutils::ToUpper(tableName);
  recordNumber = recNo;
  recordEntry = desc->GetRecEntry(recNo);
  StrVector plain;
  desc->GetFldNames(recNo, plain, false);
  fieldNames.assign(plain.begin(), plain.end());
  for (const std::string& name : fieldNames) {
    fields.insert({name, RdmFld(desc, tableName, name, false)});
    names.insert({name, name});
  }
}

RdmTable::RdmTable(const RdmTable& other) = default;
RdmTable& RdmTable::operator=(const RdmTable& other) = default;
RdmTable::~RdmTable() = default;

void RdmTable::Raise(int code, const char* function, int line, const StrVector& args) const {
  if (description == nullptr) throw DbDescError(code, QelErrPos(kRdmTableUnit, function, line), args);
  DbDescError::RaiseCall(description->GetConnection(), code, QelErrPos(kRdmTableUnit, function, line), args);
}

DbDescription* RdmTable::Desc(const char* function, int line) const {
  if (description == nullptr) Raise(kNotInitialised, function, line);
  return description;
}

std::string RdmTable::Key(const std::string& key) const {
  const auto it = names.find(qelutils::ToUpper(key));
  return it == names.end() ? key : it->second;
}

std::string RdmTable::FieldName(const std::string& name, const char* function, int line) const {
  const std::string upper = qelutils::ToUpper(name);
  const auto it = names.find(upper);
  if (it == names.end() || fields.find(it->second) == fields.end())
    Raise(kNoField, function, line, StrVector() << tableName << upper);
  return it->second;
}

RdmFld& RdmTable::operator[](const std::string& name) {
  return const_cast<RdmFld&>(static_cast<const RdmTable&>(*this)[name]);
}

const RdmFld& RdmTable::operator[](const std::string& name) const {
  if (const auto known = resolved.byName.find(name); known != resolved.byName.end()) return *known->second;
  const std::string upper = qelutils::ToUpper(name);
  try {
    const RdmFld& field = fields.GetValue(names.GetValue(upper));
    resolved.byName.emplace(name, const_cast<RdmFld*>(&field));
    return field;
  } catch (const QelExceptBase&) {
    Raise(kNoField, "RdmTable::operator []", __LINE__, StrVector() << tableName << upper);
  }
}

RdmFld& RdmTable::operator[](short position) {
  if (position < 0 || static_cast<size_t>(position) >= fieldNames.size())
    Raise(kNoField, "RdmTable::operator []", __LINE__, StrVector() << tableName << ToStr(static_cast<int>(position)));
  return fields.GetValue(fieldNames[static_cast<size_t>(position)]);
}

bool RdmTable::HasName(const std::string& name, bool field) const {
  const std::string upper = qelutils::ToUpper(name);
  return field ? fields.find(upper) != fields.end() : names.find(upper) != names.end();
}

bool RdmTable::SetAlias(const std::string& aliasName, const std::string& fieldName) {
  const std::string alias = qelutils::ToUpper(aliasName);
  const std::string field = qelutils::ToUpper(fieldName);
  if (alias == field) return true;
  const auto taken = names.find(alias);
  if (taken != names.end()) {
    if (taken->second == field) return true;
    Raise(kBadName, "RdmTable::SetAlias", __LINE__, StrVector(alias));
  }
  // Only a dictionary name that is still its field's public name can take an alias; an alias is
  // never aliased again, so every public name keeps standing for a field.
  const auto own = names.find(field);
  if (own == names.end() || own->second != field) Raise(kNoField, "RdmTable::SetAlias", __LINE__, StrVector(field));
  ForgetResolvedNames();
  names.erase(own);
  return names.insert({alias, field}).second;
}

bool RdmTable::SetAliasList(const FieldValuePairs& aliases) {
  for (const auto& [alias, field] : aliases)
    if (!SetAlias(alias, field)) return false;
  return true;
}

std::string RdmTable::AliasByName(const std::string& field, bool mustExist) {
  const std::string upper = qelutils::ToUpper(field);
  for (const auto& [name, dictionaryName] : names)
    if (dictionaryName == upper) return name;
  if (mustExist) Raise(kNoField, "RdmTable::AliasByName", __LINE__, StrVector() << tableName << upper);
  return std::string();
}

bool RdmTable::WriteCache() { Raise(10038, "RdmTable::WriteCache", __LINE__); }

void RdmTable::GetFieldAliases(PlvMap<std::string, std::string>& aliases) {
  for (const auto& [name, dictionaryName] : names) aliases.insert({dictionaryName, name});
}

short RdmTable::GetFldPos(const std::string& name) {
  const std::string upper = qelutils::ToUpper(name);
  const auto it = names.find(upper);
  if (it == names.end()) Raise(kNoField, "RdmTable::GetFldPos", __LINE__, StrVector(upper));
  short position = 0;
  for (const auto& entry : fields) {
    if (entry.first == it->second) return position;
    ++position;
  }
  Raise(kNoField, "RdmTable::GetFldPos", __LINE__, StrVector(it->second));
}

const char* RdmTable::GetDescName() { return Desc("RdmTable::GetDescName", __LINE__)->GetDbName(); }

std::string& RdmTable::GetNextIdName() { return nextIdName; }
void RdmTable::SetNextIdName(const std::string& name) { nextIdName = name; }

int32_t RdmTable::GetNextId() { return Desc("RdmTable::GetNextId", __LINE__)->GetNextId(nextIdName); }
