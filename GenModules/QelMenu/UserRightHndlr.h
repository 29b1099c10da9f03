// The command rights of one account or role held in memory: one record per command, each telling
// whether it is the account's own grant or comes through one of its roles. The rights editor
// and the menu loader ask it for every node they draw.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

// One right of the loaded account; -1 where not set.
struct _UserRight {
  int32_t CmdId = -1;
  int32_t UserId = -1;  // the account whose rights are held
  int32_t ApuId = -1;   // the holder of the granting row: the account itself or one of its roles
  int32_t AppId = -1;   // the row's application, -1 in the layout without the column
};

class UserRightHndlr {
public:
  UserRightHndlr();
  virtual ~UserRightHndlr();
  UserRightHndlr(const UserRightHndlr&) = delete;
  UserRightHndlr& operator=(const UserRightHndlr&) = delete;

  // Frees every record; the account and application stay.
  virtual void Clear();

  // Keeps the first record of a command; a later one is dropped, or raises 15 when asked to.
  void AddRight(const _UserRight& right, bool throwIfPresent);
  bool HasRight(long cmdId) const;
  // Held, and through a role.
  bool IsRoleRight(long cmdId) const;
  // Empties `out`, then every held command (only the account's own with `directOnly`).
  bool GetRights(std::set<long>& out, bool directOnly) const;
  long GetUserId() const { return userId; }

protected:
  // Invariants: (1) `rights` holds at most one record per command, keyed by its CmdId;
  // (2) `roleRights` holds exactly the records of `rights` whose ApuId differs from their UserId,
  // each once, under that ApuId. Debug builds assert them after every change.
  void CheckInvariants() const;

  int32_t userId = -1;
  int32_t appId = 0;
  std::map<int32_t, std::unique_ptr<_UserRight>> rights;
  // The rights that come through a role, by the granting role; the records belong to `rights`.
  std::multimap<int32_t, const _UserRight*> roleRights;
};
