// The command rights of the logged-in user for the running program: loaded once after login
// from the rights table space "appright" (own grants, Public commands, and grants of every role
// reached through memberships), then answered from memory on every action update.
#pragma once

#include <cstdint>
#include <set>

class DbDescMap;
class DbDescription;
class RdmTable;

class AppRightClass {
public:
  AppRightClass();
  ~AppRightClass();
  AppRightClass(const AppRightClass&) = delete;
  AppRightClass& operator=(const AppRightClass&) = delete;

  // Replaces the right set by the rights of `userId` for application `appId`; the loaded flag.
  // A read failure anywhere, a nested role level included, answers false.
  bool Load(DbDescMap& map, long userId, bool allRights, long appId);
  // The shell's form; no map answers false.
  bool Load(DbDescMap* map, long userId, bool allRights, long appId);
  bool HasRight(long commandId) const;

private:
  // Adds the grants of the roles `accountId` is a member of, to any depth; each role once.
  bool LoadRoleRights(long accountId, long appId, std::set<int32_t>& visited);
  // Adds the enabled, existing commands granted to `apuId`.
  void AddGrants(RdmTable& rights, RdmTable& commands, long apuId, long appId);
  // Adds the enabled Public commands of the application.
  void AddPublicCommands(RdmTable& commands, long appId);

  DbDescMap* map = nullptr;
  std::set<int32_t> rights;
  bool allRights = false;
  bool loaded = false;
  int32_t userId = -1;
  int32_t appId = 0;
};
