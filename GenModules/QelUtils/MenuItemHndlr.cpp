// MenuItemHandler: the indexes of the menu, its look-ups by id, entry level and name, the walks
// over parents and children, links, and the build of the tree from the by-parent index.
#include "MenuItemHndlr.h"

#include <algorithm>
#include <cassert>
#include <set>

#include "QelUtils/QelUtils.h"

namespace {

// Owns commands, parameters and icons in maps by id and hands out bare pointers to them, good
// until the object is erased or Clear runs. The second indexes and the tree hold the same
// pointers, so a changed key has to move its index entry before the object is overwritten, and an
// erase has to drop the pointers before the object is freed. Edits reach the indexes at once, but
// a new or moved command finds its place in the tree only when Build runs again. Look-ups by
// parent and name work on the indexes and need no built tree; GetSubTree does.
constexpr const char* kMenuItemHndlrUnit = "GenModules/QelUtils/MenuItemHndlr";
constexpr int kMissing = 8;
constexpr int kPresent = 15;
constexpr int kNameTaken = 16;

// Callers pass their own function name and __LINE__, so the raised position names the failing
// method and not this helper.
[[noreturn]] void RaiseMenu(int code, const char* function, int line, const StrVector& args) {
  throw QelExceptBaseArg(code, QelErrPos(kMenuItemHndlrUnit, function, line), args);
}

StrVector Args(const char* what, long id) {
  StrVector args(what);
  args << id;
  return args;
}

// The reference points into the item, so it must not outlive the item or a replace of it.
const std::string& NameOf(const _MenuItem& item, bool rawNames) {
  return rawNames ? item.RawShortName : item.ShortName;
}

// Takes the one entry of `value` out of its key's range of a multimap.
template <typename Map, typename Key, typename Value>
void EraseEntry(Map& map, const Key& key, Value* value) {
  // Siblings share one key, so erasing by key would drop them all; comparing the pointer removes
  // just the one. The key must be the one the entry was stored under, otherwise nothing is found
  // and the old pointer stays in the index.
  const auto [first, last] = map.equal_range(key);
  for (auto it = first; it != last; ++it)
    if (it->second == value) {
      // The erase invalidates `it`, so the loop must not go on; an object stands only once in an
      // index anyway.
      map.erase(it);
      return;
    }
}

}  // namespace

MenuItemHandler::MenuItemHandler() = default;

// The qualified call runs this class's own Clear: overrides of a derived class are already out of
// reach in a base destructor.
MenuItemHandler::~MenuItemHandler() { MenuItemHandler::Clear(); }

// Works only where NDEBUG is not defined. There each call walks all commands, parameters and tree
// nodes, so a long run of inserts gets slow. Call it only when the indexes agree again, not
// halfway through a change.
void MenuItemHandler::CheckInvariants() const {
#ifndef NDEBUG
  // Equal sizes, together with exactly one hit per command below, prove that neither index holds a
  // stray or doubled entry.
  assert(byParent.size() == byId.size() && byName.size() == byId.size());
  for (const auto& [id, item] : byId) {
    assert(item && item->Id == id);
    size_t inParent = 0, inName = 0;
    for (auto [it, end] = byParent.equal_range(item->ParentId); it != end; ++it) inParent += it->second == item.get();
    for (auto [it, end] = byName.equal_range(item->ShortName); it != end; ++it) inName += it->second == item.get();
    assert(inParent == 1 && inName == 1);
  }
  // The same reasoning for parameters: each entry by command must lead back to the owned object
  // with that id.
  assert(paramsByCmd.size() == paramsById.size());
  for (const auto& [cmdId, param] : paramsByCmd) {
    auto it = paramsById.find(param->Id);
    assert(it != paramsById.end() && it->second.get() == param && param->CmdId == cmdId);
  }
  // The root carries no command, so only children are checked, with a list of pending nodes in
  // place of recursion.
  std::vector<const MenuTree*> pending{&tree};
  while (!pending.empty()) {
    const MenuTree* node = pending.back();
    pending.pop_back();
    for (const auto& [key, child] : node->GetChildren()) {
      auto it = byId.find(child->GetValue()->Id);
      assert(it != byId.end() && it->second.get() == child->GetValue());
      pending.push_back(child);
    }
  }
#endif
}

// Maintenance

_MenuItem* MenuItemHandler::insert(const _MenuItem& item, bool raise) {
  // Only the id has to be new. Neither the parent nor the uniqueness of the short name is checked
  // here, so commands may arrive in any order; a name doubled among siblings shows up in
  // BuildMenuTree.
  if (byId.count(item.Id) != 0) {
    if (raise) RaiseMenu(kPresent, "MenuItemHandler::insert", __LINE__, StrVector(item.ShortName));
    return nullptr;
  }
  auto copy = std::make_unique<_MenuItem>(item);
  // Taken before the move below, which leaves `copy` null. The object itself does not move, so
  // this pointer serves both indexes and the caller.
  _MenuItem* stored = copy.get();
  byId.emplace(item.Id, std::move(copy));
  byParent.emplace(stored->ParentId, stored);
  byName.emplace(stored->ShortName, stored);
  CheckInvariants();
  return stored;
}

bool MenuItemHandler::replace(const _MenuItem& item, bool raise) {
  auto it = byId.find(item.Id);
  if (it == byId.end()) {
    if (raise) RaiseMenu(kMissing, "MenuItemHandler::replace", __LINE__, Args("MenuItem", item.Id));
    return false;
  }
  // The object is overwritten in place and keeps its address, so pointers held by callers and tree
  // nodes stay good and see the new values.
  _MenuItem* stored = it->second.get();
  // The old parent and name are still in `stored` here and are needed to find the old entries, so
  // both indexes are moved before the assignment. A command going from parent 3 to parent 5 leaves
  // the range of 3 and joins the end of the range of 5.
  if (stored->ParentId != item.ParentId) {
    EraseEntry(byParent, stored->ParentId, stored);
    byParent.emplace(item.ParentId, stored);
  }
  if (stored->ShortName != item.ShortName) {
    EraseEntry(byName, stored->ShortName, stored);
    byName.emplace(item.ShortName, stored);
  }
  *stored = item;
  CheckInvariants();
  return true;
}

bool MenuItemHandler::erase(long id, bool raise) {
  auto it = byId.find(id);
  if (it == byId.end()) {
    if (raise) RaiseMenu(kMissing, "MenuItemHandler::erase", __LINE__, Args("MenuItem", id));
    return false;
  }
  // Children of the command are not erased: they stay in the indexes under the old parent id, and
  // a later Build does not reach them unless that id is inserted again or they are moved.
  _MenuItem* stored = it->second.get();
  // No node may point at the freed command: its node leaves the tree with its subtree.
  if (MenuTree* node = FindNode(&tree, stored)) node->GetParent()->DetachChild(node);
  // Its parameters first, while the command is still in every index: that erase checks them.
  eraseItemParams(id);
  // Both calls read their keys from the object, so the owning entry in byId has to go last.
  EraseEntry(byParent, stored->ParentId, stored);
  EraseEntry(byName, stored->ShortName, stored);
  byId.erase(it);
  CheckInvariants();
  return true;
}

void MenuItemHandler::Clear() {
  // The tree and the pointer indexes go before the maps that own the objects, so at no moment does
  // one of them point at freed memory.
  tree.Clear();
  byParent.clear();
  byName.clear();
  byId.clear();
  modules.clear();
  paramsByCmd.clear();
  paramsById.clear();
  icons.clear();
}

// Tells that a Build has run to its end, not that the tree matches later edits.
bool MenuItemHandler::IsBuilt() const { return built; }

bool MenuItemHandler::IsEmpty() const { return byId.empty(); }

bool MenuItemHandler::insertModule(long monId, const std::string& name, bool raise) {
  if (modules.count(monId) != 0) {
    if (raise) {
      StrVector args(monId);
      args << name;
      RaiseMenu(kPresent, "MenuItemHandler::insertModule", __LINE__, args);
    }
    return false;
  }
  modules.emplace(monId, name);
  return true;
}

bool MenuItemHandler::replaceModule(long monId, const std::string& name, bool raise) {
  auto it = modules.find(monId);
  if (it == modules.end()) {
    if (raise) RaiseMenu(kMissing, "MenuItemHandler::replaceModule", __LINE__, Args("MonId", monId));
    return false;
  }
  it->second = name;
  return true;
}

bool MenuItemHandler::eraseModule(long monId, bool raise) {
  // Commands carrying this module id are not touched; GetModName then finds no name for them.
  if (modules.erase(monId) == 0) {
    if (raise) RaiseMenu(kMissing, "MenuItemHandler::eraseModule", __LINE__, Args("MonId", monId));
    return false;
  }
  return true;
}

_MenuParam* MenuItemHandler::insertParam(const _MenuParam& param, bool raise) {
  // Only the parameter's own id is checked, not whether its command exists, so parameters may be
  // stored before their commands.
  if (paramsById.count(param.Id) != 0) {
    if (raise) RaiseMenu(kPresent, "MenuItemHandler::insertParam", __LINE__, StrVector(param.ParName));
    return nullptr;
  }
  auto copy = std::make_unique<_MenuParam>(param);
  _MenuParam* stored = copy.get();
  paramsById.emplace(param.Id, std::move(copy));
  paramsByCmd.emplace(stored->CmdId, stored);
  CheckInvariants();
  return stored;
}

bool MenuItemHandler::replaceParam(const _MenuParam& param, bool raise) {
  auto it = paramsById.find(param.Id);
  if (it == paramsById.end()) {
    if (raise) RaiseMenu(kMissing, "MenuItemHandler::replaceParam", __LINE__, Args("MenuParam", param.Id));
    return false;
  }
  _MenuParam* stored = it->second.get();
  // As with commands, the index entry moves while the old command id is still readable in
  // `stored`.
  if (stored->CmdId != param.CmdId) {
    EraseEntry(paramsByCmd, stored->CmdId, stored);
    paramsByCmd.emplace(param.CmdId, stored);
  }
  *stored = param;
  CheckInvariants();
  return true;
}

bool MenuItemHandler::eraseParam(long id, bool raise) {
  auto it = paramsById.find(id);
  if (it == paramsById.end()) {
    if (raise) RaiseMenu(kMissing, "MenuItemHandler::eraseParam", __LINE__, Args("MenuParam", id));
    return false;
  }
  // The index entry goes first, since its key and pointer are read from the object that the next
  // line frees.
  EraseEntry(paramsByCmd, it->second->CmdId, it->second.get());
  paramsById.erase(it);
  CheckInvariants();
  return true;
}

void MenuItemHandler::eraseItemParams(long cmdId) {
  const auto [first, last] = paramsByCmd.equal_range(cmdId);
  // The loop frees the parameters but leaves the index range whole, so `first` and `last` stay
  // valid; the range with its dead pointers is dropped in one step right after. A command without
  // parameters gives an empty range and nothing happens.
  for (auto it = first; it != last; ++it) paramsById.erase(it->second->Id);
  paramsByCmd.erase(first, last);
  CheckInvariants();
}

_MenuIcon* MenuItemHandler::insertIcon(const _MenuIcon& icon, bool raise) {
  if (icons.count(icon.Id) != 0) {
    if (raise) RaiseMenu(kPresent, "MenuItemHandler::insertIcon", __LINE__, StrVector(icon.Name));
    return nullptr;
  }
  auto copy = std::make_unique<_MenuIcon>(icon);
  _MenuIcon* stored = copy.get();
  icons.emplace(icon.Id, std::move(copy));
  return stored;
}

bool MenuItemHandler::replaceIcon(const _MenuIcon& icon, bool raise) {
  // The icon is overwritten in place, so pointers from GetIcon stay good; eraseIcon ends them.
  auto it = icons.find(icon.Id);
  if (it == icons.end()) {
    if (raise) RaiseMenu(kMissing, "MenuItemHandler::replaceIcon", __LINE__, Args("MenuIcon", icon.Id));
    return false;
  }
  *it->second = icon;
  return true;
}

bool MenuItemHandler::eraseIcon(long id, bool raise) {
  if (icons.erase(id) == 0) {
    if (raise) RaiseMenu(kMissing, "MenuItemHandler::eraseIcon", __LINE__, Args("MenuIcon", id));
    return false;
  }
  return true;
}

bool MenuItemHandler::GetItemParams(long cmdId, std::map<long, _MenuParam*>& params) const {
  // Old content of the map is dropped first, and the result is sorted by parameter id, not by load
  // order. False means that the command has no parameters or does not exist.
  params.clear();
  for (auto [it, end] = paramsByCmd.equal_range(cmdId); it != end; ++it) params.emplace(it->second->Id, it->second);
  return !params.empty();
}

// Look-ups

_MenuItem* MenuItemHandler::GetItem(long id, bool raise) const {
  auto it = byId.find(id);
  if (it != byId.end()) return it->second.get();
  if (raise) RaiseMenu(kMissing, "MenuItemHandler::GetItem", __LINE__, Args("MenuItem", id));
  return nullptr;
}

_MenuItem* MenuItemHandler::GetItem(const std::string& entryLevel, long startParentId, bool raise,
                                    bool rawNames) const {
  // Walks down one level at a time, each hit becoming the parent of the next search: "A.B" from 0
  // looks for A under 0, then for B under the id of A. Only the searched text is turned to
  // capitals, so a stored name with small letters is not found this way.
  StrVector levels;
  qelutils::Split(entryLevel, levels, '.');
  if (levels.empty()) return nullptr;
  long parent = startParentId;
  _MenuItem* item = nullptr;
  for (const std::string& level : levels) {
    // The inner search is told not to raise, so that the error below can carry the whole entry
    // level instead of one parent id.
    item = GetChildItem(parent, qelutils::ToUpper1250(level), false, rawNames);
    if (item == nullptr) {
      if (raise) {
        StrVector args("EntryLevel");
        args << entryLevel;
        RaiseMenu(kMissing, "MenuItemHandler::GetItem", __LINE__, args);
      }
      return nullptr;
    }
    parent = item->Id;
  }
  return item;
}

_MenuItem* MenuItemHandler::GetItem(const std::string& entryLevel, bool raise, bool rawNames) const {
  return GetItem(entryLevel, 0L, raise, rawNames);
}

_MenuItem* MenuItemHandler::GetChildItem(long parentId, const std::string& name, bool raise, bool rawNames) const {
  // With equal names under one parent, the first in load order wins.
  for (auto [it, end] = byParent.equal_range(parentId); it != end; ++it)
    if (NameOf(*it->second, rawNames) == name) return it->second;
  if (raise) RaiseMenu(kMissing, "MenuItemHandler::GetChildItem", __LINE__, Args("MenuItem", parentId));
  return nullptr;
}

MenuItemHandler::ItemList MenuItemHandler::Siblings(long parentId, bool ordered) const {
  ItemList items;
  // A multimap keeps equal keys in the order of insertion, which gives the load order; the stable
  // sort then keeps it among equal Order values.
  for (auto [it, end] = byParent.equal_range(parentId); it != end; ++it) items.push_back(it->second);
  if (ordered)
    std::stable_sort(items.begin(), items.end(),
                     [](const _MenuItem* a, const _MenuItem* b) { return a->Order < b->Order; });
  return items;
}

// `visiting` holds the ids above the current one, so a parent cycle (or a command of id 0 under
// the top) does not recurse without end.
void MenuItemHandler::AddChildren(long id, ItemList& items, bool ordered, bool recursive,
                                  std::vector<long>& visiting) const {
  // Only the ids on the way down to the current command are kept, and each is taken off again on
  // return. With 2 under 5 and 5 under 2, a recursive call for 2 adds 5, then skips 2 and ends.
  visiting.push_back(id);
  for (_MenuItem* child : Siblings(id, ordered)) {
    if (std::find(visiting.begin(), visiting.end(), child->Id) != visiting.end()) continue;
    // A command goes in before its own children, so a recursive list reads from top to bottom like
    // an opened menu.
    items.push_back(child);
    if (recursive) AddChildren(child->Id, items, ordered, recursive, visiting);
  }
  visiting.pop_back();
}

bool MenuItemHandler::GetChildren(long id, ItemList& items, bool ordered, bool recursive) const {
  // The caller's list is not emptied, so a list that already had entries gives true even when this
  // command has no children.
  std::vector<long> visiting;
  AddChildren(id, items, ordered, recursive, visiting);
  return !items.empty();
}

bool MenuItemHandler::GetChildIds(long id, IdList& ids, bool ordered, bool recursive) const {
  ItemList items;
  std::vector<long> visiting;
  AddChildren(id, items, ordered, recursive, visiting);
  for (const _MenuItem* item : items) ids.push_back(item->Id);
  return !ids.empty();
}

bool MenuItemHandler::GetPath(long id, ItemList& path, long stopId, bool includeSelf, bool raise) const {
  path.clear();
  // Id 0 stands for the level above the top, so it has no path, and this is no error.
  if (id == 0) return false;
  const _MenuItem* current = GetItem(id, raise);
  if (current == nullptr) return false;
  if (includeSelf) path.push_back(const_cast<_MenuItem*>(current));
  std::set<long> seen{current->Id};
  // The stop command itself is part of the path: with 9 under 4 under 1, stopping at 4 gives 4, 9,
  // and stopping at 0 gives 1, 4, 9.
  while (current->ParentId != 0 && current->Id != stopId) {
    _MenuItem* parent = GetItem(current->ParentId, raise);
    // A missing parent ends the walk; so does a parent cycle, which would never reach the top.
    if (parent == nullptr || !seen.insert(parent->Id).second) break;
    // Parents are found from the bottom up, so each goes to the front and the list runs from the
    // top down.
    path.insert(path.begin(), parent);
    current = parent;
  }
  return !path.empty();
}

bool MenuItemHandler::GetPathIds(long id, IdList& ids, long stopId, bool includeSelf, bool raise) const {
  ItemList path;
  // GetPath empties only the local list; the ids are appended to what the caller already has.
  GetPath(id, path, stopId, includeSelf, raise);
  for (const _MenuItem* item : path) ids.push_back(item->Id);
  return !path.empty();
}

bool MenuItemHandler::GetRightPathIds(long id, IdList& ids, long stopId, bool includeSelf, bool raise) const {
  ItemList path;
  GetPath(id, path, stopId, includeSelf, raise);
  for (const _MenuItem* item : path)
    if (!item->Public) ids.push_back(item->Id);
  // Answers whether there is a path, not whether a right is needed: a path of public commands
  // alone adds no id and still gives true.
  return !path.empty();
}

std::string MenuItemHandler::GetEntryLevel(long id, long stopId, bool raise, bool rawNames) const {
  if (id == 0) return {};
  const _MenuItem* current = GetItem(id, raise);
  if (current == nullptr) return {};
  // The text grows leftwards from the command's own name: C under B under A gives "C", then "B.C",
  // then "A.B.C". The stop command's name is included.
  std::string level = NameOf(*current, rawNames);
  std::set<long> seen{current->Id};
  while (current->ParentId != 0 && current->Id != stopId) {
    const _MenuItem* parent = GetItem(current->ParentId, true);
    if (!seen.insert(parent->Id).second) break;
    level = NameOf(*parent, rawNames) + "." + level;
    current = parent;
  }
  return level;
}

_MenuItem* MenuItemHandler::GetLinkedItem(long id, bool raise) const {
  const _MenuItem* item = GetItem(id, raise);
  if (item == nullptr) return nullptr;
  // Several commands may bear the linked name anywhere in the menu; the first one marked Linkable
  // is taken, in the order the name index holds them.
  for (auto [it, end] = byName.equal_range(item->LinkName); it != end; ++it)
    if (it->second->Linkable) return it->second;
  if (raise) RaiseMenu(kMissing, "MenuItemHandler::GetLinkedItem", __LINE__, StrVector("MenuItem") << item->ShortName);
  return nullptr;
}

_MenuItem* MenuItemHandler::ResolveLink(long id, bool raise) const {
  _MenuItem* item = GetItem(id, raise);
  // Follows one link only: if the target is itself a link, it is returned as it is, so links
  // pointing at each other cannot loop.
  if (item != nullptr && item->Link) return GetLinkedItem(item->Id, raise);
  return item;
}

std::string MenuItemHandler::GetModName(long monId, bool raise) const {
  // The default module id of a command means no module, so it gives an empty name and never
  // raises.
  if (monId == -1) return {};
  auto it = modules.find(monId);
  if (it != modules.end()) return it->second;
  if (raise) RaiseMenu(kMissing, "MenuItemHandler::GetModName", __LINE__, Args("MonId", monId));
  return {};
}

_MenuIcon* MenuItemHandler::GetIcon(long id, bool raise) const {
  auto it = icons.find(id);
  if (it != icons.end()) return it->second.get();
  if (raise) RaiseMenu(kMissing, "MenuItemHandler::GetIcon", __LINE__, Args("MenuIcon", id));
  return nullptr;
}

bool MenuItemHandler::GetIconNames(NameMap& names) const {
  names.clear();
  for (const auto& [id, icon] : icons) names.emplace(id, icon->Name);
  return !names.empty();
}

bool MenuItemHandler::IsVisible(const _MenuItem* item) const {
  return item != nullptr && (item->Public || item->Enabled);
}

bool MenuItemHandler::GetItemNames(NameMap&, const std::string&) { return false; }

bool MenuItemHandler::GetItemTranslations(TranslationMap&, long) { return false; }

bool MenuItemHandler::GetAllTranslations(AllTranslations&) { return false; }

void MenuItemHandler::SetLanguage(const std::string& language) {
  NameMap names;
  // The base GetItemNames answers false, so names change only where a derived class supplies them.
  // Ids without a stored command are passed over.
  if (!GetItemNames(names, language)) return;
  for (const auto& [id, name] : names)
    if (_MenuItem* item = GetItem(id, false)) item->Name = name;
}

// The tree

void MenuItemHandler::Build() {
  tree.Clear();
  // Starts from parent 0, so only commands whose chain of parents ends there get a node; a closed
  // ring of parents is never entered.
  BuildMenuTree(&tree, 0);
  built = true;
  CheckInvariants();
}

void MenuItemHandler::BuildMenuTree(MenuTree* node, long parentId) {
  // Names have to differ among the children of one parent only, so each call has a set of its own.
  std::set<std::string> names;
  long position = 1;
  // Siblings returns a separate list already sorted, so Order can be rewritten inside the loop.
  for (_MenuItem* item : Siblings(parentId, true)) {
    // A command of id 0 would stand under itself and the build would never end.
    if (item->Id == 0) continue;
    if (!names.insert(item->ShortName).second)
      RaiseMenu(kNameTaken, "MenuItemHandler::BuildMenuTree", __LINE__,
                StrVector(GetEntryLevel(item->Id, 0, true, false)));
    // Orders 10, 20, 20 become 1, 2, 3, the two equal ones in load order. The same number is the
    // node's key, so keys are unique under a parent.
    item->Order = position;
    MenuTree* child = node->AddChild(position, item);
    BuildMenuTree(child, item->Id);
    ++position;
  }
}

MenuTree* MenuItemHandler::GetSubTree(MenuTree* node, const std::string& entryLevel, bool raise, bool rawNames) {
  const size_t dot = entryLevel.find('.');
  // Without a dot `dot` is npos and the head is the whole text. "A.B.C" gives the head A, and
  // "B.C" goes on to the child. Names are compared as they are, without turning to capitals.
  const std::string head = entryLevel.substr(0, dot);
  for (const auto& [key, child] : node->GetChildren()) {
    if (NameOf(*child->GetValue(), rawNames) != head) continue;
    if (dot == std::string::npos) return child;
    // The first child with a matching name decides; its later siblings are not tried. An error
    // raised deeper down carries only the levels still left, not the full text.
    return GetSubTree(child, entryLevel.substr(dot + 1), raise, rawNames);
  }
  if (raise) {
    StrVector args("EntryLevel");
    args << entryLevel;
    RaiseMenu(kMissing, "MenuItemHandler::GetSubTree", __LINE__, args);
  }
  return nullptr;
}

MenuTree* MenuItemHandler::GetSubTree(const std::string& entryLevel, bool raise, bool rawNames) {
  return GetSubTree(&tree, entryLevel, raise, rawNames);
}

MenuTree* MenuItemHandler::FindNode(MenuTree* node, const _MenuItem* item) {
  // Searches depth first by pointer, not by id. The node passed in is never returned itself, so a
  // hit from the root always has a parent to be detached from. Null means that the command has no
  // node.
  for (const auto& [key, child] : node->GetChildren()) {
    if (child->GetValue() == item) return child;
    if (MenuTree* found = FindNode(child, item)) return found;
  }
  return nullptr;
}

void MenuItemHandler::SplitShortName(const std::string& raw, std::string& shortName, std::string& linkName) {
  const size_t p = raw.find('%');
  if (p == std::string::npos) {
    shortName = raw;
    return;
  }
  const std::string head = raw.substr(0, p);
  // The bound keeps a '%' at the very end from starting a second search: "A%" gives the short name
  // A and an empty link name.
  const size_t q = p + 1 < raw.size() ? raw.find('%', p + 1) : std::string::npos;
  if (q != std::string::npos) {
    linkName = raw.substr(p + 1, q - p - 1);
    // Whatever follows the second '%' is kept as it is, further '%' signs included: "A%B%C%D"
    // gives AC%D and B.
    shortName = head + raw.substr(q + 1);
  } else {
    linkName = raw.substr(p + 1);
    shortName = head;
  }
}
