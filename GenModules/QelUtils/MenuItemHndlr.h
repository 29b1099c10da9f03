// The menu of one application in memory: its commands indexed by id, parent and short name, the
// tree built from them, module names, command parameters and icons. It knows nothing of storage;
// the menu loader fills it and overrides what needs the database.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QelUtils/PlvTree.h"

// One command; the eight flags are the bits of its stored flag set.
struct _MenuItem {
  long Id = 0;  // 0: no command (the parent of the top level)
  long ParentId = 0;
  long ModuleId = -1;
  long IconId = -1;
  long Order = 0;  // the build makes it the 1-based position among the siblings
  std::string ShortName;
  std::string Name;
  bool Public = false;
  bool Flag3 = false;
  bool Flag4 = false;
  bool Enabled = false;
  bool NewGroup = false;
  bool Linkable = false;
  bool Link = false;
  bool NoAction = false;
  std::string Text1;
  std::string Text2;
  std::string Shortcut;
  std::string LinkName;      // the text between the first two '%' of the stored short name
  std::string RawShortName;  // the stored short name, link part included

  bool operator==(const _MenuItem&) const = default;
};

struct _MenuParam {
  long Id = -1;
  long CmdId = -1;
  std::string ParName;
  std::string ParValue;
};

struct _MenuIcon {
  static constexpr size_t kSize = 4096;
  long Id = -1;
  std::string Name;
  std::array<unsigned char, kSize> Data{};  // the icon file's image
};

using MenuTree = PlvTree<long, _MenuItem*>;

class MenuItemHandler {
public:
  using ItemList = std::vector<_MenuItem*>;
  using IdList = std::vector<long>;
  using NameMap = std::map<long, std::string>;
  using TranslationMap = std::map<std::string, std::string>;
  using AllTranslations = std::multimap<long, std::pair<std::string, std::string>>;

  MenuItemHandler();
  MenuItemHandler(const MenuItemHandler&) = delete;
  MenuItemHandler& operator=(const MenuItemHandler&) = delete;

  // Every failing operation takes `raise`: set, the failure raises QelExceptBaseArg (8 missing,
  // 15 key present, 16 short name taken among siblings); clear, it answers null, false or "" and
  // changes nothing.
  virtual ~MenuItemHandler();
  virtual bool replace(const _MenuItem& item, bool raise);
  // Also takes the command's node, with its subtree, out of the built tree.
  virtual bool erase(long id, bool raise);
  // Frees commands, parameters and icons and clears the tree; the built flag stays.
  virtual void Clear();
  virtual bool IsBuilt() const;
  virtual bool IsEmpty() const;
  virtual bool insertModule(long monId, const std::string& name, bool raise);
  virtual bool replaceModule(long monId, const std::string& name, bool raise);
  virtual bool eraseModule(long monId, bool raise);
  virtual _MenuParam* insertParam(const _MenuParam& param, bool raise);
  virtual bool replaceParam(const _MenuParam& param, bool raise);
  virtual bool eraseParam(long id, bool raise);
  virtual void eraseItemParams(long cmdId);
  virtual _MenuIcon* insertIcon(const _MenuIcon& icon, bool raise);
  virtual bool replaceIcon(const _MenuIcon& icon, bool raise);
  virtual bool eraseIcon(long id, bool raise);
  virtual bool IsVisible(const _MenuItem* item) const;
  // Names of the commands in a language; here none.
  virtual bool GetItemNames(NameMap& names, const std::string& language);
  virtual bool GetItemTranslations(TranslationMap& names, long id);
  virtual bool GetAllTranslations(AllTranslations& all);

  _MenuItem* insert(const _MenuItem& item, bool raise);
  bool GetItemParams(long cmdId, std::map<long, _MenuParam*>& params) const;

  _MenuItem* GetItem(long id, bool raise) const;
  // The entry level is compared in capitals (Windows-1250 letters included).
  _MenuItem* GetItem(const std::string& entryLevel, long startParentId, bool raise, bool rawNames) const;
  _MenuItem* GetItem(const std::string& entryLevel, bool raise, bool rawNames = false) const;
  // Compares the name unchanged.
  _MenuItem* GetChildItem(long parentId, const std::string& name, bool raise, bool rawNames) const;
  // Append to the list; true when it is not empty afterwards.
  bool GetChildren(long id, ItemList& items, bool ordered, bool recursive) const;
  bool GetChildIds(long id, IdList& ids, bool ordered, bool recursive) const;
  bool GetPath(long id, ItemList& path, long stopId, bool includeSelf, bool raise) const;
  bool GetPathIds(long id, IdList& ids, long stopId, bool includeSelf, bool raise) const;
  // Only the commands of the path that need a right (not Public).
  bool GetRightPathIds(long id, IdList& ids, long stopId, bool includeSelf, bool raise) const;
  std::string GetEntryLevel(long id, long stopId, bool raise, bool rawNames) const;
  _MenuItem* GetLinkedItem(long id, bool raise) const;
  _MenuItem* ResolveLink(long id, bool raise) const;
  std::string GetModName(long monId, bool raise) const;
  _MenuIcon* GetIcon(long id, bool raise) const;
  bool GetIconNames(NameMap& names) const;
  void SetLanguage(const std::string& language);

  void Build();
  void BuildMenuTree(MenuTree* node, long parentId);
  MenuTree* GetSubTree(MenuTree* node, const std::string& entryLevel, bool raise, bool rawNames);
  MenuTree* GetSubTree(const std::string& entryLevel, bool raise, bool rawNames = false);
  MenuTree& GetTree() { return tree; }
  const MenuTree& GetTree() const { return tree; }

  // A%B%C gives AC and B; A%B gives A and B; without '%' the link name stays as it was.
  static void SplitShortName(const std::string& raw, std::string& shortName, std::string& linkName);

protected:
  // Every stored command by id, reachable or not.
  const std::map<long, std::unique_ptr<_MenuItem>>& StoredItems() const { return byId; }

private:
  // Children of `parentId` in load order, or by Order with equal ones in load order.
  ItemList Siblings(long parentId, bool ordered) const;
  void AddChildren(long id, ItemList& items, bool ordered, bool recursive, std::vector<long>& visiting) const;
  MenuTree* FindNode(MenuTree* node, const _MenuItem* item);

  // Invariants: (1) byId owns every command and byParent and byName hold each of them exactly
  // once, under its ParentId and ShortName; (2) paramsById owns every parameter and paramsByCmd
  // holds each once, under its CmdId; (3) every node below the root points at a command of byId.
  void CheckInvariants() const;

  std::map<long, std::unique_ptr<_MenuItem>> byId;
  std::multimap<long, _MenuItem*> byParent;
  std::multimap<std::string, _MenuItem*> byName;
  MenuTree tree;
  std::map<long, std::string> modules;
  std::map<long, std::unique_ptr<_MenuParam>> paramsById;
  std::multimap<long, _MenuParam*> paramsByCmd;
  std::map<long, std::unique_ptr<_MenuIcon>> icons;
  bool built = false;
};
