// The menu of one application read from the rights table space "appright" into the in-memory
// menu, with the rights of one account narrowing what is visible, command names per language,
// and the writers of changed commands, their positions, their enabling and their grants.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "QelCliStl/RdmTable.h"
#include "QelMenu/UserRightDbHndlr.h"
#include "QelUtils/MenuItemHndlr.h"

class DbDescMap;
class DbDescription;

class MenuItemDbHandler : public MenuItemHandler {
public:
  using LevelList = std::vector<std::string>;

  // Runs Open; what it raises passes out.
  MenuItemDbHandler(DbDescMap& map, long appId, long userId, const std::string& language);
  ~MenuItemDbHandler() override;

  // Also drops the embedded rights.
  void Clear() override;
  // Public, or Enabled and held by the account.
  bool IsVisible(const _MenuItem* item) const override;
  // Only for stored commands; entries already in the map keep their names.
  bool GetItemNames(NameMap& names, const std::string& language) override;
  bool GetItemTranslations(TranslationMap& names, long id) override;
  bool GetAllTranslations(AllTranslations& all) override;

  // Grants bring the ancestors that need a right, revokes take the whole subtree. False when the
  // rights handler is not loaded or an entry level is missing; nothing is written then.
  virtual bool SetItemRight(long id, bool grant, bool withChildren);
  virtual bool SetItemRight(const std::string& entryLevel, bool grant, bool withChildren, bool rawNames);
  virtual bool SetItemsRight(const IdList& ids, bool grant, bool withChildren);
  virtual bool SetItemsRight(const LevelList& entryLevels, bool grant, bool withChildren, bool rawNames);
  virtual bool SetItemRight(UserRightDbHndlr& rights, long id, bool grant, bool withChildren);
  virtual bool SetItemRight(UserRightDbHndlr& rights, const std::string& entryLevel, bool grant, bool withChildren,
                            bool rawNames);
  virtual bool SetItemsRight(UserRightDbHndlr& rights, const IdList& ids, bool grant, bool withChildren);
  virtual bool SetItemsRight(UserRightDbHndlr& rights, const LevelList& entryLevels, bool grant, bool withChildren,
                             bool rawNames);
  // Enabling brings the ancestors (one command: those that need a right; a list: all of them),
  // disabling takes the subtree.
  virtual bool SetItemEnabled(long id, bool enable, bool withChildren, bool revokeRights);
  virtual bool SetItemEnabled(const std::string& entryLevel, bool enable, bool withChildren, bool revokeRights);
  virtual bool SetItemsEnabled(const IdList& ids, bool enable, bool withChildren, bool revokeRights);
  virtual bool SetItemsEnabled(const LevelList& entryLevels, bool enable, bool withChildren, bool revokeRights);

  void Open(DbDescMap& map, long appId, long userId, const std::string& language);
  void Close();
  void OpenTables();
  bool SetApplication(long appId, long userId, const std::string& language, bool force);
  bool LoadUserRights(long appId, long userId, const std::string& language, bool force);
  bool Load();
  UserRightDbHndlr& GetUserRights() { return userRights; }
  // Borrowed by the caller; invalid after Close.
  DbDescription* GetDescription() { return description.get(); }
  long GetAppId() const { return appId; }

  // Writes a changed command ("ITEM_U") and then takes it into the menu; the tree is not rebuilt.
  bool Replace(_MenuItem item, bool raiseIfMissing, bool raiseIfNameTaken, bool noTransaction);
  // True when every command of the list was found, written or already in that state.
  bool SetEnabled(const IdList& ids, bool enable, bool revokeRights);

  void ReadCommand(RdmTable& table, _MenuItem& item);
  void WriteCommand(const _MenuItem& item);
  void ReadParam(RdmTable& table, _MenuParam& param);
  void ReadIcon(RdmTable& table, _MenuIcon& icon);
  void Reposition(_MenuItem& item);

private:
  // Selects the rows of the application (every row in the layout without APP_ID).
  bool SelectApp(RdmTable& table);
  IdList RightIds(const IdList& ids, bool grant, bool withChildren, bool allAncestors) const;
  bool FindLevels(const LevelList& entryLevels, bool rawNames, IdList& ids) const;
  template <typename Body>
  bool Write(const char* name, bool open, Body body);
  template <typename Body>
  auto Guarded(Body body);
  void Remember(const _MenuItem& item);

  std::unique_ptr<DbDescription> description;
  RdmTable commandTable;
  RdmTable nameTable;
  RdmTable moduleTable;
  RdmTable paramTable;
  RdmTable iconTable;
  bool hasParameters = false;
  bool hasModuleNames = false;
  bool hasAppColumn = false;
  bool hasShortcutColumn = false;
  UserRightDbHndlr userRights;
  long appId = -1;
  // The commands as they stood before the running write changed them in memory.
  std::vector<_MenuItem> undo;
  int writeDepth = 0;
};
