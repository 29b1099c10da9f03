// The action-menu map: one level of the database menu and the actions standing for its commands.
// It owns neither the menu nor the actions.
#include "WinControls/ActnMnuMap.h"

#include <memory>

#include <QIcon>
#include <QPixmap>

#include "QelUtils/QelExcept.h"

namespace {

// Resolves names on one menu level to command ids and from there to actions, and uses these links
// to show, hide and order the actions. Init reads the level's names and must succeed before
// BuildActions is called. After that, Insert fills three maps, by name, by id and by action, and
// passes the link on to the handler. Before Init only the name map is filled, and GetAction
// answers from it.
constexpr const char* kUnit = "GenModules/WinControls/ActnMnuMap";
constexpr int kOtherCategory = 100;

}  // namespace

ActnMnuMap::ActnMnuMap() = default;

ActnMnuMap::~ActnMnuMap() = default;

void ActnMnuMap::Fail(const char* function, int line, std::vector<std::string> args) const {
  StrVector all(rootLevel);
  for (std::string& arg : args) all.push_back(std::move(arg));
  throw QelExceptBaseArg(8, QelErrPos(kUnit, function, line), all);
}

// The arguments are stored even when the level is not found and the answer is false. Names
// recorded by an earlier Insert are not linked here; their actions need another Insert to reach
// the id maps and the handler.
bool ActnMnuMap::Init(ActnMnuHandler* menu, const std::string& level, Action::NotifyEvent execute, IconEvent icon) {
  rootLevel = level;
  handler = menu;
  onExecute = std::move(execute);
  onIcon = std::move(icon);
  MenuTree* node = handler ? handler->GetSubTree(&handler->GetTree(), rootLevel, false, false) : nullptr;
  if (!node) return false;
  for (const auto& [key, child] : node->GetChildren()) {
    const _MenuItem* item = child->GetValue();
    // emplace keeps the first id of a repeated short name, and also ids left from an earlier Init
    // unless Clear ran in between.
    levelIds.emplace(item->ShortName, item->Id);
  }
  initialised = true;
  return true;
}

void ActnMnuMap::Clear() {
  // Must come before the maps are emptied, as the name map tells which actions to unlink. Actions
  // recorded before Init may be unknown to the handler, hence no raise.
  if (handler)
    for (const auto& [name, action] : actionsByName) handler->EraseAction(action, false);
  levelIds.clear();
  actionsByName.clear();
  actionsById.clear();
  idsByAction.clear();
}

long ActnMnuMap::Insert(Action* action, const std::string& name, bool raise) {
  if (!initialised) {
    actionsByName.emplace(name, action);
    return -1;
  }
  // Looked up without raising, so that the error below can name the action as well as the command.
  const long id = GetItemId(name, false);
  if (id == 0) {
    if (raise) Fail("ActnMnuMap::Insert", __LINE__, {name, action ? action->Name() : std::string()});
    return 0;
  }
  actionsById.emplace(id, action);
  idsByAction.emplace(action, id);
  actionsByName.emplace(name, action);
  handler->insert(action, id, true);
  return id;
}

long ActnMnuMap::GetItemId(const std::string& name, bool raise) {
  // "A.B" splits at 1 into "A" and "B"; with no dot, npos makes substr take the whole name. Only
  // the first dot counts, so "A.B.C" hands "B.C" to the handler.
  const size_t dot = name.find('.');
  const auto found = levelIds.find(name.substr(0, dot));
  if (found == levelIds.end()) {
    if (raise) Fail("ActnMnuMap::GetItemId", __LINE__, {name});
    return 0;
  }
  if (dot == std::string::npos) return found->second;
  return handler->GetItem(name.substr(dot + 1), found->second, true, false)->Id;
}

_MenuItem* ActnMnuMap::GetItem(const std::string& name, bool raise) {
  _MenuItem* item = nullptr;
  const size_t dot = name.find('.');
  const auto found = levelIds.find(name.substr(0, dot));
  if (found != levelIds.end() && handler) {
    item = dot == std::string::npos ? handler->GetItem(found->second, false)
                                    : handler->GetItem(name.substr(dot + 1), found->second, true, false);
  }
  if (!item && raise) Fail("ActnMnuMap::GetItem", __LINE__, {name});
  return item;
}

_MenuItem* ActnMnuMap::GetItem(Action* action, bool raise) {
  _MenuItem* item = nullptr;
  if (const auto found = idsByAction.find(action); found != idsByAction.end() && handler)
    item = handler->GetItem(found->second, false);
  if (!item && raise) Fail("ActnMnuMap::GetItem", __LINE__, {action ? action->Name() : std::string()});
  return item;
}

_MenuItem* ActnMnuMap::ResolveItem(const std::string& name, bool raise) {
  if (!handler) return nullptr;
  return handler->ResolveLink(GetItemId(name, raise), raise);
}

ActnMnuMap::Action* ActnMnuMap::GetAction(const std::string& name, bool raise) {
  if (!initialised) {
    const auto found = actionsByName.find(name);
    return found == actionsByName.end() ? nullptr : found->second;
  }
  const long id = GetItemId(name, raise);
  if (id == 0) return nullptr;
  Action* action = GetAction(id, raise);
  if (!action && raise) Fail("ActnMnuMap::GetAction", __LINE__, {name});
  return action;
}

ActnMnuMap::Action* ActnMnuMap::GetAction(long id, bool raise) {
  const auto found = actionsById.find(id);
  if (found != actionsById.end()) return found->second;
  if (raise) Fail("ActnMnuMap::GetAction", __LINE__, {std::to_string(id)});
  return nullptr;
}

// Takes the commands' actions out, empties the list of the rest, then adds everything back, so
// that list order becomes menu order. Existing actions are reused; new ones are made only for
// commands with a module.
void ActnMnuMap::BuildActions(vcl::TActionList* list) {
  // The root level's commands by position with their actions taken out of the list; the list's
  // other actions in a container of their own, so no count of commands can collide with them.
  std::map<long, _MenuItem*> commands;
  std::map<long, Action*> held;
  for (const auto& [shortName, id] : levelIds) {
    _MenuItem* item = handler->GetItem(id, true);
    // Such a command claims no position, and neither does the later of two commands with the same
    // Order. An action of theirs stays in the list and is collected with the others.
    if (item->NoAction) continue;
    if (!commands.emplace(item->Order, item).second) continue;
    if (Action* action = GetAction(item->ShortName, false)) {
      action->SetActionList(nullptr);
      held.emplace(item->Order, action);
    }
  }
  std::vector<Action*> others;
  // Index 0 each time, because detaching an action moves the next one to the front.
  while (list->ActionCount() > 0) {
    Action* action = list->Actions(0);
    action->SetActionList(nullptr);
    others.push_back(action);
  }

  vcl::TImageList* images = list->Images();
  QPixmap bitmap(images ? images->Width() : 16, images ? images->Height() : 16);
  int group = 0;
  for (const auto& [order, item] : commands) {
    // A link takes its module from its target, but position, caption and group from its own entry.
    const _MenuItem* target = handler->ResolveLink(item->Id, true);
    const std::string module = handler->GetModName(target->ModuleId, false);
    Action* action = nullptr;
    if (const auto found = held.find(order); found != held.end()) {
      action = found->second;
      held.erase(found);
      // An execute handler that the action already has is kept.
      if (!module.empty() && !action->OnExecute) action->OnExecute = onExecute;
    } else if (!module.empty() && !item->NoAction && !target->NoAction) {
      auto made = std::make_unique<Action>(item->ShortName, list);
      made->SetCaption(item->Name);
      made->SetHint("|" + item->Name);
      made->OnExecute = onExecute;
      if (images && onIcon) {
        // One bitmap serves all the commands, so the previous icon must be wiped first.
        bitmap.fill(Qt::transparent);
        if (onIcon(bitmap, item, 0)) made->SetImageIndex(images->Add(QIcon(bitmap)));
      }
      // The unique_ptr still owns the action here, so an exception while linking does not leak it.
      Insert(made.get(), item->ShortName, false);
      action = made.release();
    }
    // Raised before the category is set, so the command that opens a group belongs to it, and
    // raised even if that command has no action. With NewGroup on the second of three commands,
    // the categories are 0, 1, 1.
    if (item->NewGroup) ++group;
    if (action) {
      action->SetActionList(list);
      action->SetCategory(std::to_string(group));
    }
  }
  // Positions that no command claimed first, then the list's other actions in their former order.
  std::vector<Action*> rest;
  for (const auto& [order, action] : held) rest.push_back(action);
  rest.insert(rest.end(), others.begin(), others.end());
  for (Action* action : rest) {
    action->SetActionList(list);
    action->SetCategory(std::to_string(kOtherCategory));
  }
}

void ActnMnuMap::UpdateAction(QObject* component) {
  auto* action = qobject_cast<Action*>(component);
  if (!action) return;
  const _MenuItem* item = GetItem(action, false);
  action->SetVisible(item && handler->IsVisible(item));
}

void ActnMnuMap::UpdateActions(vcl::TActionList* list) {
  for (int i = 0; i < list->ActionCount(); ++i) UpdateAction(list->Actions(i));
}

bool ActnMnuMap::IsVisible(const std::string& name) {
  const _MenuItem* item = GetItem(name, false);
  return item && handler->IsVisible(item);
}

std::vector<std::string> ActnMnuMap::GetActionNames() {
  std::vector<std::string> names;
  for (const auto& [name, action] : actionsByName) names.push_back(name);
  return names;
}

bool ActnMnuMap::GetLevelNames(std::vector<std::string>& names) {
  names.clear();
  for (const auto& [name, id] : levelIds) names.push_back(name);
  return !names.empty();
}

void ActnMnuMap::ShowAction(QObject* component, bool show) {
  auto* action = qobject_cast<Action*>(component);
  if (!action) return;
  if (!show) {
    action->SetVisible(false);
    return;
  }
  const _MenuItem* item = GetItem(action, false);
  // An action without a command is shown only before Init; UpdateAction hides it in both states.
  action->SetVisible(item ? handler->IsVisible(item) : !initialised);
}
