// AppRightClass: reads the grants, memberships and commands of "appright" through private copies
// of the table space's description, so the shared description's buffers stay untouched.
#include "AppRightClass.h"

#include <limits>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelExcept.h"

namespace {

constexpr const char* kTablespace = "appright";
constexpr short kEnabledBit = 0x01;
constexpr short kPublicBit = 0x02;

// Selects the rows of `table` whose APU_ID is `apuId`, within the application where the table
// has the column (older layouts have none and count every row).
bool SelectByApu(RdmTable& table, long apuId, long appId) {
  table["APU_ID"] = apuId;
  if (table.HasName("APP_ID", false)) {
    table["APP_ID"] = appId;
    return table.Select("APPAPU");
  }
  return table.Select("APU_ID");
}

}  // namespace

AppRightClass::AppRightClass() = default;
AppRightClass::~AppRightClass() = default;

bool AppRightClass::Load(DbDescMap* map, long userId, bool allRights, long appId) {
  if (map == nullptr) {
    this->allRights = allRights;
    return false;
  }
  return Load(*map, userId, allRights, appId);
}

bool AppRightClass::Load(DbDescMap& map, long userId, bool allRights, long appId) {
  this->allRights = allRights;
  this->map = &map;
  try {
    DbDescription desc(*map.GetDescriptor(kTablespace));
    RdmTable rights(desc, "RIGHTS");
    RdmTable commands(desc, "COMMANDS");
    commands.SetIndex("CMD_ID");
    this->rights.clear();
    AddGrants(rights, commands, userId, appId);
    AddPublicCommands(commands, appId);
    // The account itself counts as visited, so a membership leading back to it ends there.
    std::set<int32_t> visited{static_cast<int32_t>(userId)};
    loaded = LoadRoleRights(userId, appId, visited);
    if (loaded) {
      this->userId = static_cast<int32_t>(userId);
      this->appId = static_cast<int32_t>(appId);
    }
    return loaded;
  } catch (const QelExceptBase&) {
    return false;
  }
}

void AppRightClass::AddGrants(RdmTable& rights, RdmTable& commands, long apuId, long appId) {
  SelectByApu(rights, apuId, appId);
  while (rights.Fetch()) {
    const long cmdId = rights["CMD_ID"];
    commands["CMD_ID"] = cmdId;
    if (commands.Find("CMD_ID") && (static_cast<short>(commands["CMD_ENABLED"]) & kEnabledBit) != 0)
      this->rights.insert(static_cast<int32_t>(cmdId));
  }
}

void AppRightClass::AddPublicCommands(RdmTable& commands, long appId) {
  bool any = false;
  if (commands.HasName("APP_ID", false)) {
    commands["APP_ID"] = appId;
    any = commands.Select("APP_ID");
  } else {
    any = commands.Select("");
  }
  while (any && commands.Fetch()) {
    const short flags = commands["CMD_ENABLED"];
    if ((flags & kEnabledBit) != 0 && (flags & kPublicBit) != 0)
      rights.insert(static_cast<int32_t>(static_cast<long>(commands["CMD_ID"])));
  }
}

// States of one level: reading its memberships, walking each unvisited role (its roles first,
// then its own grants), done. Any failure ends this level and, through the callers, the load.
bool AppRightClass::LoadRoleRights(long accountId, long appId, std::set<int32_t>& visited) {
  try {
    DbDescription desc(*map->GetDescriptor(kTablespace));
    RdmTable links(desc, "USERLINK");
    RdmTable rights(desc, "RIGHTS");
    RdmTable commands(desc, "COMMANDS");
    commands.SetIndex("CMD_ID");
    SelectByApu(links, accountId, appId);
    while (links.Fetch()) {
      const long roleId = links["ROLE_ID"];
      // A role met before has added (or is adding) its grants already: a cycle ends here.
      if (!visited.insert(static_cast<int32_t>(roleId)).second) continue;
      if (!LoadRoleRights(roleId, appId, visited)) return false;
      AddGrants(rights, commands, roleId, appId);
    }
    return true;
  } catch (const QelExceptBase&) {
    return false;
  }
}

bool AppRightClass::HasRight(long commandId) const {
  if (allRights) return true;
  if (commandId < std::numeric_limits<int32_t>::min() || commandId > std::numeric_limits<int32_t>::max()) return false;
  return rights.count(static_cast<int32_t>(commandId)) != 0;
}
