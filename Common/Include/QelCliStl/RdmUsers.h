// The accounts of the server's user table "DbUser" in SYSDB: users and roles by id, looked up by
// their plain names, added and changed. Names are stored scrambled with the installation's key;
// passwords go to the library in plain text, which keeps only a slow hash of them, so no
// password is ever read back.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "QelCliStl/DbDesc.h"
#include "QelUtils/plvString.h"

class DbDescMap;
class RdmTable;

struct _RdmUserInfo {
  int32_t id = -1;
  std::string name;        // as stored: scrambled
  std::string password;    // plain, only on its way to AddUser or UpdateUser; empty when read
  unsigned char type = 0;  // bit 0 role; bit 1 an account kind lists leave out unless asked
  bool enabled = false;

  bool IsRole() const { return (type & 1) != 0; }
};

class RdmUsers {
public:
  RdmUsers();
  ~RdmUsers();

  // Takes a private copy of the SYSDB description (2000 when the map has none), in which a failed
  // find keeps the record buffer, and loads the accounts. Opening again reloads.
  bool Open(DbDescMap& databases, bool withRoles, bool withSecondKind);
  // True when at least one account was loaded.
  bool Load(bool withRoles, bool withSecondKind);

  // Plain names by id; true when the output is not empty.
  bool GetUsers(std::map<int32_t, std::string>& out, bool onlyEnabled, bool withRoles, bool withSecondKind);
  bool GetRoles(std::map<int32_t, std::string>& out, bool onlyEnabled, bool withSecondKind);
  // A copy of the account, or the default value (id -1).
  _RdmUserInfo GetUser(int32_t id) const;
  // The first account in id order whose plain name equals the name with a-z case ignored.
  _RdmUserInfo FindByName(const std::string& name) const;
  bool IsNameTaken(const std::string& name, int32_t exceptId = -1) const;
  bool IsEnabled(int32_t id) const;
  bool IsRole(int32_t id) const;

  // A new account with an id from the counter "SYSDB_DBUSER"; 0 when the id is already loaded.
  // alreadyScrambled: the caller scrambled name and password; the name is stored as given and the
  // password unscrambled before the library hashes it. A name or password over 31 bytes raises
  // 2040 before anything is written.
  int32_t AddUser(const _RdmUserInfo& info, bool alreadyScrambled);
  // Rewrites the account's row; an empty password keeps the stored one. False when the account
  // is neither loaded nor in the table, or its row is gone.
  bool UpdateUser(const _RdmUserInfo& info, bool alreadyScrambled);
  // The text scrambled with the installation's key.
  std::string Encode(const std::string& text) const;
  DbDescription& GetDescription() { return description; }

private:
  _RdmUserInfo ReadRow(RdmTable& table) const;
  std::string Plain(const std::string& stored) const;
  void CheckLengths(const std::string& name, const std::string& password, const char* function, int line) const;

  PlvMap<int32_t, _RdmUserInfo> accounts;
  DbDescription description;
  bool opened = false;
};
