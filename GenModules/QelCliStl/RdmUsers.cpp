// RdmUsers: loading, listing and finding the accounts of "DbUser", and adding and changing them.
#include "QelCliStl/RdmUsers.h"

#include "QelCliStl/DbDescError.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/PlvConn.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelUtils.h"

namespace {

constexpr const char* kRdmUsersUnit = "GenModules/QelCliStl/RdmUsers";
constexpr const char* kTable = "DbUser";
using dbcode::kBadFieldSize;
// Names and passwords fill at most 31 bytes of their 32-byte fields and of the login block.
constexpr size_t kMaxText = 31;

}  // namespace

RdmUsers::RdmUsers() = default;
RdmUsers::~RdmUsers() = default;

bool RdmUsers::Open(DbDescMap& databases, bool withRoles, bool withSecondKind) {
  description = databases["SysDb"];
  description.DelTableOptionFromAll(rtoClearOnFailedFind);
  opened = true;
  Load(withRoles, withSecondKind);
  return true;
}

_RdmUserInfo RdmUsers::ReadRow(RdmTable& table) const {
  _RdmUserInfo info;
  info.id = static_cast<long>(table["USERID"]);
  info.type = static_cast<unsigned char>(static_cast<char>(table["TYPE"]));
  info.name = table["NAME"].operator std::string();
  info.password = table["PSW"].operator std::string();
  info.enabled = static_cast<char>(table["ENABLED"]) == 1;
  return info;
}

bool RdmUsers::Load(bool withRoles, bool withSecondKind) {
  accounts.clear();
  RdmTable table(&description, kTable);
  table.Select("", 5);
  while (table.Fetch()) {
    const _RdmUserInfo info = ReadRow(table);
    if (info.IsRole() && !withRoles) continue;
    if ((info.type & 2) != 0 && !withSecondKind) continue;
    accounts.insert({info.id, info});
  }
  return !accounts.empty();
}

std::string RdmUsers::Plain(const std::string& stored) const {
  std::string text = stored;
  SecurityCode().Decode(static_cast<unsigned>(text.size()), reinterpret_cast<unsigned char*>(text.data()));
  return text;
}

std::string RdmUsers::Encode(const std::string& text) const {
  std::string out = text;
  SecurityCode().Encode(static_cast<unsigned>(out.size()), reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

bool RdmUsers::GetUsers(std::map<int32_t, std::string>& out, bool onlyEnabled, bool withRoles, bool withSecondKind) {
  out.clear();
  for (const auto& [id, info] : accounts) {
    if (onlyEnabled && !info.enabled) continue;
    if (!withRoles && info.IsRole()) continue;
    if (!withSecondKind && (info.type & 2) != 0) continue;
    out[id] = Plain(info.name);
  }
  return !out.empty();
}

bool RdmUsers::GetRoles(std::map<int32_t, std::string>& out, bool onlyEnabled, bool withSecondKind) {
  out.clear();
  for (const auto& [id, info] : accounts) {
    if (!info.IsRole()) continue;
    if (onlyEnabled && !info.enabled) continue;
    if (!withSecondKind && (info.type & 2) != 0) continue;
    out[id] = Plain(info.name);
  }
  return !out.empty();
}

_RdmUserInfo RdmUsers::GetUser(int32_t id) const {
  const auto it = accounts.find(id);
  return it == accounts.end() ? _RdmUserInfo() : it->second;
}

_RdmUserInfo RdmUsers::FindByName(const std::string& name) const {
  const std::string wanted = qelutils::ToUpper(name);
  for (const auto& [id, info] : accounts)
    if (qelutils::ToUpper(Plain(info.name)) == wanted) return info;
  return _RdmUserInfo();
}

bool RdmUsers::IsNameTaken(const std::string& name, int32_t exceptId) const {
  const _RdmUserInfo found = FindByName(name);
  return found.id != -1 && (exceptId == -1 || found.id != exceptId);
}

bool RdmUsers::IsEnabled(int32_t id) const {
  const auto it = accounts.find(id);
  return it != accounts.end() && it->second.enabled;
}

bool RdmUsers::IsRole(int32_t id) const {
  const auto it = accounts.find(id);
  return it != accounts.end() && it->second.IsRole();
}

void RdmUsers::CheckLengths(const std::string& name, const std::string& password, const char* function,
                            int line) const {
  const char* field = name.size() > kMaxText ? "NAME" : password.size() > kMaxText ? "PSW" : nullptr;
  if (field != nullptr)
    throw DbDescError(kBadFieldSize, QelErrPos(kRdmUsersUnit, function, line), StrVector() << "DBUSER" << field);
}

int32_t RdmUsers::AddUser(const _RdmUserInfo& info, bool alreadyScrambled) {
  if (accounts.find(info.id) != accounts.end()) return 0;
  RdmTable table(&description, kTable);
  table.SetNextIdName("SYSDB_DBUSER");
  const std::string name = alreadyScrambled ? info.name : Encode(info.name);
  // The library hashes what it is sent, so a password the caller scrambled goes plain.
  const std::string password = alreadyScrambled ? Plain(info.password) : info.password;
  CheckLengths(name, password, "RdmUsers::AddUser", __LINE__);
  const int32_t id = table.GetNextId();
  table.ClearRecBuffer();
  table["USERID"] = static_cast<long>(id);
  table["NAME"] = name;
  table["PSW"] = password;
  table["TYPE"] = static_cast<char>(info.type);
  table["ENABLED"] = static_cast<char>(info.enabled ? 1 : 0);
  table.Append();

  _RdmUserInfo stored = info;
  stored.id = id;
  stored.name = name;
  stored.password.clear();
  accounts.insert_or_assign(id, stored);
  return id;
}

bool RdmUsers::UpdateUser(const _RdmUserInfo& info, bool alreadyScrambled) {
  RdmTable table(&description, kTable);
  _RdmUserInfo stored;
  if (const auto it = accounts.find(info.id); it != accounts.end()) {
    stored = it->second;
  } else {
    table["USERID"] = static_cast<long>(info.id);
    if (!table.Find("USERID", 5)) return false;
    stored = ReadRow(table);
  }
  stored.name = alreadyScrambled ? info.name : Encode(info.name);
  stored.type = info.type;
  stored.enabled = info.enabled;
  const std::string password = alreadyScrambled ? Plain(info.password) : info.password;
  CheckLengths(stored.name, password, "RdmUsers::UpdateUser", __LINE__);

  table.ClearRecBuffer();
  table["USERID"] = static_cast<long>(stored.id);
  table["NAME"] = stored.name;
  // An empty password leaves the stored one as it is.
  table["PSW"] = password;
  table["TYPE"] = static_cast<char>(stored.type);
  table["ENABLED"] = static_cast<char>(stored.enabled ? 1 : 0);
  table.SetPrimaryIndex();
  if (!table.Update(false)) return false;

  stored.password.clear();
  accounts.insert_or_assign(stored.id, stored);
  return true;
}
