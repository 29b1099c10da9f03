// RoleRightHelper reading the command sets from "appright": an account's or role's own grants
// and those of the roles it reaches, through a temporary UserRightDbHndlr.
#pragma once

#include "QelMenu/RoleRightHelper.h"

class DbDescription;

class RoleRightDbHelper : public RoleRightHelper {
public:
  RoleRightDbHelper();
  ~RoleRightDbHelper() override;

  // Borrowed, never freed here.
  void SetDescription(DbDescription* description) { this->description = description; }
  bool LoadRights(std::set<long>& out, long appId, long accountId) override;

private:
  DbDescription* description = nullptr;
};
