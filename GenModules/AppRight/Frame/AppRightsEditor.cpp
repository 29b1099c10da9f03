// The rights editor's key filter and save rule.
#include "AppRightFrame/AppRightsEditor.h"

#include "QelCliStl/RdmUsers.h"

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
  if (entry.name.empty()) return false;
  if ((mode_ == NewUser || passwordChanged_) && (entry.password.empty() || entry.password != entry.confirm))
    return false;
  return !users_.IsNameTaken(entry.name, mode_ == Browse ? account : -1);
}

int32_t AppRightsEditor::Store(const Entry& entry, bool disabled, int32_t account) {
  if (!CanSave(entry, account)) return -1;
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
