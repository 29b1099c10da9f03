// RoleRightDbHelper: one temporary rights handler per account read.
#include "RoleRightDbHelper.h"

#include "QelMenu/UserRightDbHndlr.h"

RoleRightDbHelper::RoleRightDbHelper() = default;
RoleRightDbHelper::~RoleRightDbHelper() = default;

bool RoleRightDbHelper::LoadRights(std::set<long>& out, long appId, long accountId) {
  UserRightDbHndlr handler(description, appId, accountId);
  return handler.GetRights(out, false);
}
