// The rights of one account or role read from and written to the rights table space "appright":
// its own grants and those of every role it reaches through memberships, grants and revokes of
// commands ("R_WRITE") and memberships ("UR_WRITE"). A writer that finds a transaction open
// joins it and leaves its end to the opener.
#pragma once

#include <set>
#include <vector>

#include "QelCliStl/RdmTable.h"
#include "QelMenu/UserRightHndlr.h"

class DbDescription;

class UserRightDbHndlr : public UserRightHndlr {
public:
  UserRightDbHndlr();
  // Runs Open with these.
  UserRightDbHndlr(DbDescription* description, long appId, long userId);
  ~UserRightDbHndlr() override;

  void Clear() override;

  // Binds RIGHTS and USERLINK of the (borrowed) description and loads the account.
  bool Open(DbDescription* description, long appId, long userId);
  void Close();
  // appId -1 keeps the application; loads when the account changes or `force` is set.
  bool SetUser(long appId, long userId, bool force);
  bool SetUser(long userId);
  bool IsLoaded() const { return loaded; }
  bool Load();

  // asRole clear: the account is the member and `ids` are roles; set: the account is the role
  // and `ids` its members. True when a row was appended / deleted.
  bool AddLinks(const std::vector<long>& ids, bool asRole);
  bool RemoveLinks(const std::vector<long>& ids, bool asRole);
  bool GetLinks(std::vector<long>& out, bool asRole);
  // Grants or revokes the commands for the account; true when a row was appended / deleted.
  bool WriteRights(const std::vector<long>& cmdIds, bool grant);
  // Removes every grant of the commands, of every account, role and application.
  bool DeleteCommandRights(const std::vector<long>& cmdIds);

private:
  // Runs `body` as one writer level of the named transaction (see the file's head).
  template <typename Body>
  bool Write(const char* name, Body body);
  void ReadRights(const std::set<long>& ids);
  void SetLinkKey(bool asRole);

  DbDescription* description = nullptr;
  bool loaded = false;
  bool hasAppColumn = false;
  RdmTable rightsTable;
  RdmTable linkTable;
};
