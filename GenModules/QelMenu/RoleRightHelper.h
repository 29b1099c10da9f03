// The commands of the logged-in editor and of roles as plain sets, so the rights editor offers
// only what the editor holds: a role is covered when the editor holds every command it grants.
// Where the sets come from is the derived class's business (RoleRightDbHelper reads "appright").
#pragma once

#include <map>
#include <set>

class UserRightDbHndlr;

class RoleRightHelper {
public:
  RoleRightHelper();
  virtual ~RoleRightHelper();

  // Fills `out` with the commands of the account; this base has no source and answers false.
  virtual bool LoadRights(std::set<long>& out, long appId, long accountId);

  // userId -1 empties everything and answers false.
  bool SetUser(long appId, long userId);
  bool SetUser(UserRightDbHndlr& handler);
  bool HasUserRight(long cmdId) const;
  bool IsRoleCovered(long roleId);
  bool LoadRole(long roleId);
  bool SetRoleRights(UserRightDbHndlr& handler);
  bool DropRole(long roleId);
  void Clear();

protected:
  std::map<long, std::set<long>> roleCache;
  std::set<long> userSet;
  long userId = -1;
  long appId = 0;
};
