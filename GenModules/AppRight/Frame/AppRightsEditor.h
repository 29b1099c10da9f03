// The logic of the rights editor without any window: the mode, the pending input, the key filter
// of the name and password boxes and the rule that lets an account be saved. The frame drives it;
// the tests call it directly.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QelMenu/RoleRightDbHelper.h"
#include "QelMenu/UserRightDbHndlr.h"

class MenuItemDbHandler;
class QelExceptBase;
class RdmUsers;
struct _MenuItem;

class AppRightsEditor {
public:
  enum Mode : uint8_t { Browse = 0, NewUser = 1, NewRole = 2 };
  enum class Box { Name, Password };
  // The state picture of a command's node.
  enum NodeState { NotHeld = 1, Direct = 2, ThroughRole = 3, Public = 4 };
  using IdList = std::vector<long>;
  // The actions a command number may gate, in the order of their gates.
  enum Gate { GateCancel, GateNewUser, GateNewRole, GateSave, GateGrant, GateGrantRole, kGateCount };
  // Whether the logged-in user holds a command, in force (roles included).
  using RightCheck = std::function<bool(long cmdId)>;

  // What a key press comes to: the key to put into the box (0: dropped) and whether it cancels.
  struct KeyResult {
    char key = 0;
    bool cancel = false;
  };

  // What the boxes hold, in clear.
  struct Entry {
    std::string name;
    std::string password;
    std::string confirm;
  };

  explicit AppRightsEditor(RdmUsers& users) : users_(users) {}

  // The text of the box that reports a failed Init: message, code and position.
  static std::string InitFailureText(const QelExceptBase& e);

  Mode GetMode() const { return mode_; }
  void SetMode(Mode mode) { mode_ = mode; }
  bool DataChanged() const { return dataChanged_; }
  bool PasswordChanged() const { return passwordChanged_; }
  bool Pending() const { return dataChanged_ || passwordChanged_ || mode_ != Browse; }
  // Control events while an account is displayed are no changes.
  void SetLoading(bool loading) { loading_ = loading; }
  // The name box changed or the disabled box was clicked.
  void NoteDataChange();
  void ClearChanges();

  // Only [0-9A-Z.] and backspace pass, lower-case letters as capitals; Esc cancels only while
  // something is pending, and is dropped either way.
  KeyResult FilterKey(char key, Box box);

  // Something changed; the name is not empty and no other account's (compared in clear, any
  // case); a new user or a changed password need a password equal to its confirmation, and a
  // changed password holds no star (the stars only stand for the stored one).
  // `account`: the displayed account in browse mode.
  bool CanSave(const Entry& entry, int32_t account) const;

  // Adds the new account or rewrites the displayed one, then returns to browse mode with nothing
  // pending; the account's id, or -1 when it may not be saved or the list refused it. The
  // password goes in clear to the account list, which leaves only its hash to the database; the
  // stars standing for a stored password never get here (no password change), and a role gets
  // none, so it cannot log in. A role is always enabled.
  // Refused (-1) without the save gate.
  int32_t Store(const Entry& entry, bool disabled, int32_t account);

  // The sixth to tenth numbers gate aNewUser, aNewRole, aSave, aGrant and aGrantRole; aCancel has
  // no gate.
  void SetActionRights(const std::array<long, 10>& numbers);
  // With a check, a gated action is allowed only when the logged-in user holds its gate.
  void SetRightCheck(RightCheck check) { rightCheck_ = std::move(check); }
  bool IsAllowed(Gate gate) const;
  long GetGate(Gate gate) const { return gates_[gate]; }

  // Opens the rights of the logged-in account on the menu's database; with `limit`, the
  // administrator's own rights in force bound what is offered and handed out.
  void OpenRights(MenuItemDbHandler& menu, long appId, long loggedIn, bool limit);
  // Forgets the menu before its owner frees it; nothing is offered or held until OpenRights.
  void CloseRights() { menu_ = nullptr; }
  // Switches the edited account, reloading its rights, when it differs.
  void SelectAccount(long id);
  long EditedAccount() const { return rights_.GetUserId(); }
  UserRightDbHndlr& Rights() { return rights_; }
  // While a new account is entered no rights are shown.
  NodeState StateOf(long cmdId) const;
  // Whether the tree shows the command (its branch goes with it): enabled and, with the limit,
  // Public or held by the administrator.
  bool IsOffered(const _MenuItem& item) const;
  struct TreeNode {
    long id;
    int depth;  // 0 on the top level
    long iconId;
    bool operator==(const TreeNode&) const = default;
  };
  // The tree's commands in display order, parents before their children, siblings by order; a
  // command that is not offered is left out with its branch.
  std::vector<TreeNode> TreeNodes() const;
  // With the limit, a role is offered to users only when the administrator holds all of it.
  bool IsRoleOffered(long roleId);
  // Without the limit, or for the administrator's own account, always; otherwise the edited
  // account's rights in force, Public commands aside, must all be the administrator's. Saving,
  // granting and linking are refused for an account that is not covered.
  bool IsCovered() const;
  // With the limit, a change that lowers rights (a revoke from the edited account, or taking
  // `ids` out of it as a role) must also leave alone every account it lowers that holds more
  // than the administrator: the edited account or those members, and whoever reaches them
  // through memberships.
  bool MayRevoke() const;
  bool MayUnlink(const IdList& ids) const;
  // The selected commands that can be granted or revoked: present, not Public, not held through
  // a role.
  IdList Grantable(const IdList& selected) const;
  // Revokes the grantable selection when the current command is held, grants it otherwise
  // (ancestors that need a right come along; a revoke takes the subtree). False when refused.
  bool Grant(long current, const IdList& selected);
  // Links (or unlinks) the edited account with the ids: as role when it is one, else as member.
  bool ApplyRoleLinks(const IdList& ids, bool link);

private:
  void RefreshOwnRights(bool link, const IdList& ids);
  // The account's rights in force, Public commands aside, are all the administrator's.
  bool HoldsAllOf(const UserRightHndlr& account) const;
  // Every account of `ids` and every one reaching them through memberships is covered.
  bool CoversReaching(const IdList& ids) const;
  void AddTreeNodes(long parentId, int depth, std::vector<TreeNode>& nodes) const;

  RdmUsers& users_;
  MenuItemDbHandler* menu_ = nullptr;
  UserRightDbHndlr rights_;
  RoleRightDbHelper roleRights_;
  long loggedIn_ = -1;
  long appId_ = 0;
  bool limit_ = false;
  std::array<long, kGateCount> gates_{-1, -1, -1, -1, -1, -1};
  RightCheck rightCheck_;
  Mode mode_ = Browse;
  bool dataChanged_ = false;
  bool passwordChanged_ = false;
  bool loading_ = false;
};
