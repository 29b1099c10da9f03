// RoleRightHelper: the editor's command set and the cache of role command sets.
#include "RoleRightHelper.h"

#include <algorithm>

#include "QelMenu/UserRightDbHndlr.h"

// Holds the editor's commands in one set and each role's in a cache, and answers whether the first
// contains the second. Both are filled through the virtual LoadRights or from an existing handler.
// A role is loaded when first asked about and stays cached until DropRole or Clear; the load uses
// the appId given to SetUser, so that call comes first.
RoleRightHelper::RoleRightHelper() = default;
RoleRightHelper::~RoleRightHelper() = default;

bool RoleRightHelper::LoadRights(std::set<long>&, long, long) { return false; }

bool RoleRightHelper::SetUser(long appId, long userId) {
  this->appId = appId;
  this->userId = userId;
  if (userId == -1) {
    Clear();
    return false;
  }
  LoadRights(userSet, appId, userId);
  return true;
}

bool RoleRightHelper::SetUser(UserRightDbHndlr& handler) {
  userId = handler.GetUserId();
  handler.GetRights(userSet, false);
  return true;
}

bool RoleRightHelper::HasUserRight(long cmdId) const { return userSet.count(cmdId) != 0; }

bool RoleRightHelper::LoadRole(long roleId) {
  if (roleId == -1) return false;
  LoadRights(roleCache[roleId], appId, roleId);
  return true;
}

bool RoleRightHelper::IsRoleCovered(long roleId) {
  auto it = roleCache.find(roleId);
  if (it == roleCache.end()) {
    LoadRole(roleId);
    it = roleCache.find(roleId);
    if (it == roleCache.end()) return false;
  }
  // Relies on both sets being sorted: an editor with {1, 2, 3} covers {1, 3} but not {1, 4}, and
  // an empty role is covered.
  return std::includes(userSet.begin(), userSet.end(), it->second.begin(), it->second.end());
}

bool RoleRightHelper::SetRoleRights(UserRightDbHndlr& handler) {
  handler.GetRights(roleCache[handler.GetUserId()], false);
  return true;
}

bool RoleRightHelper::DropRole(long roleId) { return roleCache.erase(roleId) != 0; }

void RoleRightHelper::Clear() {
  roleCache.clear();
  userSet.clear();
}
