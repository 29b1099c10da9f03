// UserRightDbHndlr: loading an account's rights through its roles to any depth, and the writers
// of grants and memberships with their transaction levels.
#include "UserRightDbHndlr.h"

#include <array>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"

namespace {

constexpr const char* kRightsWrite = "R_WRITE";
constexpr const char* kLinksWrite = "UR_WRITE";

}  // namespace

UserRightDbHndlr::UserRightDbHndlr() = default;

UserRightDbHndlr::UserRightDbHndlr(DbDescription* desc, long appId, long userId) { Open(desc, appId, userId); }

UserRightDbHndlr::~UserRightDbHndlr() { Close(); }

void UserRightDbHndlr::Clear() {
  UserRightHndlr::Clear();
  loaded = false;
}

bool UserRightDbHndlr::Open(DbDescription* desc, long appId, long userId) {
  Close();
  description = desc;
  rightsTable = RdmTable(desc, "RIGHTS");
  linkTable = RdmTable(desc, "USERLINK");
  hasAppColumn = linkTable.HasName("APP_ID", false);
  // Nothing is held after Close, so the account is read even when it is the one held before.
  return SetUser(appId, userId, userId != -1);
}

void UserRightDbHndlr::Close() {
  Clear();
  description = nullptr;
}

bool UserRightDbHndlr::SetUser(long appId, long userId, bool force) {
  if (appId != -1) this->appId = static_cast<int32_t>(appId);
  if ((userId != -1 && userId != this->userId) || force) {
    this->userId = static_cast<int32_t>(userId);
    return Load();
  }
  return true;
}

bool UserRightDbHndlr::SetUser(long userId) { return SetUser(appId, userId, false); }

bool UserRightDbHndlr::Load() {
  const DbDescMap::ReadSnapshot snapshot(description);
  Clear();
  // The account and every role it reaches, each once, so membership cycles end.
  std::set<long> ids{userId};
  std::vector<long> pending{userId};
  while (!pending.empty()) {
    const long member = pending.back();
    pending.pop_back();
    linkTable["APU_ID"] = member;
    bool any = false;
    if (hasAppColumn) {
      linkTable["APP_ID"] = static_cast<long>(appId);
      any = linkTable.Select("APPAPU");
    } else {
      any = linkTable.Select("APU_ID");
    }
    std::vector<long> roles;
    while (any && linkTable.Fetch()) roles.push_back(linkTable["ROLE_ID"]);
    for (const long role : roles)
      if (ids.insert(role).second) pending.push_back(role);
  }
  loaded = true;
  ReadRights(ids);
  return loaded;
}

void UserRightDbHndlr::ReadRights(const std::set<long>& ids) {
  rightsTable.SelectOr_Begin();
  if (hasAppColumn) rightsTable["APP_ID"] = static_cast<long>(appId);
  for (const long id : ids) {
    rightsTable["APU_ID"] = id;
    rightsTable.AppendBuffer();
  }
  if (!rightsTable.SelectOr(hasAppColumn ? "APPAPU" : "APU_ID")) return;
  while (rightsTable.Fetch()) {
    _UserRight right;
    right.CmdId = static_cast<int32_t>(static_cast<long>(rightsTable["CMD_ID"]));
    right.UserId = userId;
    right.ApuId = static_cast<int32_t>(static_cast<long>(rightsTable["APU_ID"]));
    right.AppId = hasAppColumn ? static_cast<int32_t>(static_cast<long>(rightsTable["APP_ID"])) : -1;
    AddRight(right, false);
  }
}

// Levels of a writer: it either opened the transaction (owner: commits when the body succeeds;
// rolls back when anything fails, the commit included) or joined one another part opened
// (joined: never ends it; a failure marks it rollback-only, so the owner's commit fails too).
// Either way the exception goes on to the caller.
template <typename Body>
bool UserRightDbHndlr::Write(const char* name, Body body) {
  DbDescription* desc = description;
  const bool owns = linkTable.TransactionBegin(name, false);
  try {
    const bool result = body();
    if (owns) desc->TransactionEnd(true);
    return result;
  } catch (...) {
    try {
      if (owns)
        desc->TransactionEnd(false);
      else
        desc->SetRollbackOnly();
    } catch (...) {
      // The save's own failure goes on; an end that fails too adds nothing to it.
    }
    throw;
  }
}

void UserRightDbHndlr::SetLinkKey(bool asRole) {
  linkTable.SetPrimaryIndex();
  if (hasAppColumn) linkTable["APP_ID"] = static_cast<long>(appId);
  linkTable[asRole ? "ROLE_ID" : "APU_ID"] = static_cast<long>(userId);
}

bool UserRightDbHndlr::AddLinks(const std::vector<long>& ids, bool asRole) {
  const bool appended = Write(kLinksWrite, [&] {
    int count = 0;
    for (const long id : ids) {
      // The key is written again for every row: a failed find may clear the buffer.
      SetLinkKey(asRole);
      linkTable[asRole ? "APU_ID" : "ROLE_ID"] = id;
      if (linkTable.Find()) continue;
      SetLinkKey(asRole);
      linkTable[asRole ? "APU_ID" : "ROLE_ID"] = id;
      linkTable.Append();
      ++count;
    }
    return count > 0;
  });
  if (loaded) Load();
  return appended;
}

bool UserRightDbHndlr::RemoveLinks(const std::vector<long>& ids, bool asRole) {
  const bool deleted = Write(kLinksWrite, [&] {
    int count = 0;
    for (const long id : ids) {
      SetLinkKey(asRole);
      linkTable[asRole ? "APU_ID" : "ROLE_ID"] = id;
      if (linkTable.Delete(false)) ++count;
    }
    return count > 0;
  });
  if (loaded) Load();
  return deleted;
}

bool UserRightDbHndlr::GetLinks(std::vector<long>& out, bool asRole) {
  out.clear();
  if (hasAppColumn) linkTable["APP_ID"] = static_cast<long>(appId);
  linkTable[asRole ? "ROLE_ID" : "APU_ID"] = static_cast<long>(userId);
  const char* key = hasAppColumn ? (asRole ? "APPROLE" : "APPAPU") : (asRole ? "ROLE_ID" : "APU_ID");
  if (linkTable.Select(key))
    while (linkTable.Fetch()) out.push_back(linkTable[asRole ? "APU_ID" : "ROLE_ID"]);
  return !out.empty();
}

bool UserRightDbHndlr::WriteRights(const std::vector<long>& cmdIds, bool grant) {
  const bool changed = Write(kRightsWrite, [&] {
    std::set<long> seen;
    int count = 0;
    rightsTable.SetPrimaryIndex();
    auto fill = [&](long cmdId) {
      if (hasAppColumn) rightsTable["APP_ID"] = static_cast<long>(appId);
      rightsTable["APU_ID"] = static_cast<long>(userId);
      rightsTable["CMD_ID"] = cmdId;
    };
    for (const long cmdId : cmdIds) {
      if (!seen.insert(cmdId).second) continue;
      fill(cmdId);
      if (grant) {
        if (rightsTable.Find()) continue;
        fill(cmdId);
        rightsTable.Append();
        ++count;
      } else if (rightsTable.Delete(false)) {
        ++count;
      }
    }
    return count > 0;
  });
  if (loaded) Load();
  return changed;
}

bool UserRightDbHndlr::DeleteCommandRights(const std::vector<long>& cmdIds) {
  // No alternatives would ask the library for an empty OR list.
  if (cmdIds.empty()) return false;
  return Write(kRightsWrite, [&] {
    rightsTable.SelectOr_Begin();
    rightsTable.SetIndex("CMD_ID");
    for (const long cmdId : cmdIds) {
      rightsTable["CMD_ID"] = cmdId;
      rightsTable.AppendBuffer();
    }
    if (!rightsTable.SelectOr("CMD_ID")) return false;
    // The rows are taken first; each is then deleted by its whole key.
    std::vector<std::array<long, 3>> rows;
    while (rightsTable.Fetch())
      rows.push_back({static_cast<long>(rightsTable["APU_ID"]), static_cast<long>(rightsTable["CMD_ID"]),
                      hasAppColumn ? static_cast<long>(rightsTable["APP_ID"]) : 0L});
    rightsTable.SetPrimaryIndex();
    for (const auto& row : rows) {
      rightsTable["APU_ID"] = row[0];
      rightsTable["CMD_ID"] = row[1];
      if (hasAppColumn) rightsTable["APP_ID"] = row[2];
      rightsTable.Delete(false);
    }
    return true;
  });
}
