// The rights editor's key filter and save rule.
#include "AppRightFrame/AppRightsEditor.h"

#include <set>

#include "QelCliStl/RdmUsers.h"
#include "QelMenuDb/MenuItemDbHndlr.h"
#include "QelUtils/QelExcept.h"

namespace {

constexpr char kBackspace = 8;
constexpr char kEscape = 27;

}  // namespace

void AppRightsEditor::NoteDataChange() {
  if (!loading_) dataChanged_ = true;
}

void AppRightsEditor::ClearChanges() {
  dataChanged_ = false;
  passwordChanged_ = false;
}

AppRightsEditor::KeyResult AppRightsEditor::FilterKey(char key, Box box) {
  KeyResult result;
  if (key == kEscape) {
    result.cancel = Pending();
    return result;
  }
  if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
  const bool accepted = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == '.' || key == kBackspace;
  if (!accepted) return result;
  result.key = key;
  (box == Box::Name ? dataChanged_ : passwordChanged_) = true;
  return result;
}

bool AppRightsEditor::CanSave(const Entry& entry, int32_t account) const {
  if (!dataChanged_ && !passwordChanged_) return false;
  if (mode_ == Browse && !IsCovered()) return false;
  if (entry.name.empty()) return false;
  if ((mode_ == NewUser || passwordChanged_) && (entry.password.empty() || entry.password != entry.confirm))
    return false;
  // What is left of the stars standing for the stored password is never stored.
  if (passwordChanged_ && entry.password.find('*') != std::string::npos) return false;
  return !users_.IsNameTaken(entry.name, mode_ == Browse ? account : -1);
}

int32_t AppRightsEditor::Store(const Entry& entry, bool disabled, int32_t account) {
  if (!IsAllowed(GateSave) || !CanSave(entry, account)) return -1;
  _RdmUserInfo info;
  if (mode_ == Browse) info = users_.GetUser(account);
  if (mode_ == NewRole) info.type |= 1;
  const bool role = info.IsRole();
  info.enabled = role || !disabled;
  info.name = entry.name;
  info.password = passwordChanged_ && !role ? entry.password : std::string();
  int32_t id = -1;
  if (mode_ == Browse) {
    if (!users_.UpdateUser(info, false)) return -1;
    id = account;
  } else {
    id = users_.AddUser(info, false);
    if (id <= 0) return -1;
  }
  mode_ = Browse;
  ClearChanges();
  return id;
}

void AppRightsEditor::OpenRights(MenuItemDbHandler& menu, long appId, long loggedIn, bool limit) {
  menu_ = &menu;
  loggedIn_ = loggedIn;
  appId_ = appId;
  limit_ = limit;
  rights_.Open(menu.GetDescription(), appId, loggedIn);
  if (limit_) {
    roleRights_.SetDescription(menu.GetDescription());
    roleRights_.SetUser(appId, loggedIn);
  }
}

void AppRightsEditor::SelectAccount(long id) {
  if (id != rights_.GetUserId()) rights_.SetUser(id);
}

AppRightsEditor::NodeState AppRightsEditor::StateOf(long cmdId) const {
  if (!menu_) return NotHeld;
  const _MenuItem* item = menu_->GetItem(cmdId, true);
  if (item->Public) return Public;
  if (mode_ != Browse) return NotHeld;
  if (rights_.IsRoleRight(cmdId)) return ThroughRole;
  if (rights_.HasRight(cmdId)) return Direct;
  return NotHeld;
}

bool AppRightsEditor::IsOffered(const _MenuItem& item) const {
  if (!item.Enabled) return false;
  return !limit_ || item.Public || roleRights_.HasUserRight(item.Id);
}

bool AppRightsEditor::IsRoleOffered(long roleId) { return !limit_ || roleRights_.IsRoleCovered(roleId); }

bool AppRightsEditor::IsCovered() const { return !limit_ || rights_.GetUserId() == loggedIn_ || HoldsAllOf(rights_); }

bool AppRightsEditor::HoldsAllOf(const UserRightHndlr& account) const {
  std::set<long> held;
  account.GetRights(held, false);
  for (long id : held) {
    const _MenuItem* item = menu_ ? menu_->GetItem(id, false) : nullptr;
    if (item && item->Public) continue;
    if (!roleRights_.HasUserRight(id)) return false;
  }
  return true;
}

bool AppRightsEditor::CoversReaching(const IdList& ids) const {
  if (!limit_) return true;
  if (!menu_) return false;
  UserRightDbHndlr other(menu_->GetDescription(), appId_, -1);
  std::set<long> seen;
  IdList todo = ids;
  while (!todo.empty()) {
    const long id = todo.back();
    todo.pop_back();
    if (!seen.insert(id).second) continue;
    other.SetUser(appId_, id, true);
    if (id != loggedIn_ && !HoldsAllOf(other)) return false;
    if (!users_.IsRole(static_cast<int32_t>(id))) continue;
    IdList members;
    other.GetLinks(members, true);
    todo.insert(todo.end(), members.begin(), members.end());
  }
  return true;
}

bool AppRightsEditor::MayRevoke() const { return IsCovered() && CoversReaching({rights_.GetUserId()}); }

bool AppRightsEditor::MayUnlink(const IdList& ids) const {
  if (!IsCovered()) return false;
  // A user leaving roles lowers only himself; members leaving a role lower themselves.
  return !users_.IsRole(static_cast<int32_t>(rights_.GetUserId())) || CoversReaching(ids);
}

AppRightsEditor::IdList AppRightsEditor::Grantable(const IdList& selected) const {
  IdList out;
  if (!menu_) return out;
  for (long id : selected) {
    const _MenuItem* item = menu_->GetItem(id, false);
    if (item && !item->Public && !rights_.IsRoleRight(id)) out.push_back(id);
  }
  return out;
}

bool AppRightsEditor::Grant(long current, const IdList& selected) {
  if (!IsAllowed(GateGrant) || !menu_ || mode_ != Browse || !IsCovered()) return false;
  const bool revoke = rights_.HasRight(current);
  if (revoke && !MayRevoke()) return false;
  const IdList ids = Grantable(selected);
  if (ids.empty()) return false;
  if (!menu_->SetItemsRight(rights_, ids, !revoke, false)) return false;
  if (limit_ && rights_.GetUserId() == loggedIn_) {
    if (!users_.IsRole(static_cast<int32_t>(loggedIn_))) {
      roleRights_.SetUser(rights_);
    } else if (revoke) {
      roleRights_.DropRole(loggedIn_);
    } else {
      roleRights_.SetRoleRights(rights_);
    }
  }
  return true;
}

bool AppRightsEditor::ApplyRoleLinks(const IdList& ids, bool link) {
  if (!IsAllowed(GateGrantRole) || !menu_ || mode_ != Browse || !IsCovered() || ids.empty()) return false;
  if (!link && !MayUnlink(ids)) return false;
  const bool asRole = users_.IsRole(static_cast<int32_t>(rights_.GetUserId()));
  const bool done = link ? rights_.AddLinks(ids, asRole) : rights_.RemoveLinks(ids, asRole);
  rights_.Load();
  if (done) RefreshOwnRights(link, ids);
  return done;
}

void AppRightsEditor::RefreshOwnRights(bool link, const IdList& ids) {
  if (!limit_ || rights_.GetUserId() != loggedIn_) return;
  if (users_.IsRole(static_cast<int32_t>(loggedIn_))) {
    for (long id : ids) link ? roleRights_.LoadRole(id) : roleRights_.DropRole(id);
  } else {
    roleRights_.SetUser(rights_);
  }
}

void AppRightsEditor::SetActionRights(const std::array<long, 10>& numbers) {
  gates_[GateCancel] = -1;
  for (int gate = GateNewUser; gate < kGateCount; ++gate) gates_[gate] = numbers[static_cast<size_t>(gate + 4)];
}

bool AppRightsEditor::IsAllowed(Gate gate) const {
  return !rightCheck_ || gates_[gate] == -1 || rightCheck_(gates_[gate]);
}

std::vector<AppRightsEditor::TreeNode> AppRightsEditor::TreeNodes() const {
  std::vector<TreeNode> nodes;
  if (menu_) AddTreeNodes(0, 0, nodes);
  return nodes;
}

void AppRightsEditor::AddTreeNodes(long parentId, int depth, std::vector<TreeNode>& nodes) const {
  MenuItemHandler::ItemList children;
  menu_->GetChildren(parentId, children, true, false);
  for (const _MenuItem* item : children) {
    if (!IsOffered(*item)) continue;
    nodes.push_back({item->Id, depth, item->IconId});
    AddTreeNodes(item->Id, depth + 1, nodes);
  }
}

std::string AppRightsEditor::InitFailureText(const QelExceptBase& e) {
  std::string text = e.what();
  text += "\n-------------------------------------------------\nKiegészítő információk:\nHibakód:\t";
  text += std::to_string(e.GetCode());
  text += "\n";
  text += e.FormatPosition("Modul:\t%s\nEljárás:\t%s\nSor:\t%d");
  return text;
}
