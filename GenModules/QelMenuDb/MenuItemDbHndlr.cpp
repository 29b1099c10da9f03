// MenuItemDbHandler: loading the menu tables in any of their layouts, names per language, and the
// writers. A writer that opens its transaction owns its end; one that finds a transaction open
// joins it, and when it fails marks it rollback-only so the owner's commit fails too.
#include "MenuItemDbHndlr.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelUtils/QelExcept.h"

namespace {

// Keeps a menu in memory in step with its tables. Open copies the descriptor, binds the tables,
// notes which optional tables and columns exist and loads the application; later reads and writes
// branch on those flags. Writers resolve their ids, then nest Guarded around Write: Write ends or
// marks the database transaction first, and Guarded then restores the items changed in memory. The
// rights of the current account sit in userRights, which works on the same description and decides
// visibility. Open has to precede whatever touches a table.
constexpr const char* kUnit = "GenModules/QelMenuDb/MenuItemDbHndlr";
constexpr int kMissing = 8;
constexpr int kNameTaken = 16;

// Bits of the stored flag set; the upper byte is written as 0.
constexpr unsigned kEnabled = 0x01;
constexpr unsigned kPublic = 0x02;
constexpr unsigned kNewGroup = 0x04;
constexpr unsigned kFlag3 = 0x08;
constexpr unsigned kFlag4 = 0x10;
constexpr unsigned kLinkable = 0x20;
constexpr unsigned kLink = 0x40;
constexpr unsigned kNoAction = 0x80;

}  // namespace

MenuItemDbHandler::MenuItemDbHandler(DbDescMap& map, long appId, long userId, const std::string& language) {
  Open(map, appId, userId, language);
}

MenuItemDbHandler::~MenuItemDbHandler() { Close(); }

void MenuItemDbHandler::Open(DbDescMap& map, long appId, long userId, const std::string& language) {
  Close();
  // The tables and userRights get a plain pointer to this copy, so it must outlive them; Close
  // therefore drops it last.
  description = std::make_unique<DbDescription>(*map.GetDescriptor("AppRight"));
  description->AddTableOptionToAll(rtoClearOnFailedFind);
  OpenTables();
  // The parameter hides the member, which Close has just set to -1. If -1 is passed, no menu is
  // loaded here and only the rights of a given account are read.
  SetApplication(appId, userId, language, appId != -1);
}

void MenuItemDbHandler::Close() {
  Clear();
  appId = -1;
  userRights.Close();
  commandTable = RdmTable();
  nameTable = RdmTable();
  moduleTable = RdmTable();
  paramTable = RdmTable();
  iconTable = RdmTable();
  description.reset();
}

void MenuItemDbHandler::OpenTables() {
  DbDescription* desc = description.get();
  commandTable = RdmTable(desc, "COMMANDS");
  // Looked up in COMMANDS alone, yet SelectApp applies the answer to ICONS and MODULENAMES and
  // GetItemNames applies it to COMMANDNAMES: a layout must have the column in all of them or in
  // none.
  hasAppColumn = commandTable.HasName("APP_ID", false);
  hasShortcutColumn = commandTable.HasName("CMD_SHORTCUT", false);
  nameTable = RdmTable(desc, "COMMANDNAMES");
  hasModuleNames = desc->HasTable("MODULENAMES");
  if (hasModuleNames) {
    moduleTable = RdmTable(desc, "MODULENAMES");
    moduleTable.SetNextIdName("APPRIGHT_MODULENAMES");
  }
  hasParameters = desc->HasTable("PARAMETERS");
  if (hasParameters) {
    paramTable = RdmTable(desc, "PARAMETERS");
    paramTable.SetNextIdName("APPRIGHT_PARAMETERS");
  }
  iconTable = RdmTable(desc, "ICONS");
  commandTable.SetNextIdName("APPRIGHT_COMMANDS");
  iconTable.SetNextIdName("APPRIGHT_ICONS");
  // Binds the rights tables without an account; SetApplication supplies one.
  userRights.Open(desc, 0, -1);
}

bool MenuItemDbHandler::SetApplication(long newAppId, long userId, const std::string& language, bool force) {
  if (force || (newAppId != -1 && newAppId != appId)) {
    Clear();
    appId = newAppId;
    Load();
    // Load has emptied the rights too while the account id stays, so they are read again with
    // force even for the same account.
    return LoadUserRights(newAppId, userId, language, true);
  }
  if (userId != -1 && userId != userRights.GetUserId()) return LoadUserRights(newAppId, userId, language, false);
  // Same application, and the same account or none: nothing is read, and the language argument is
  // not applied on this path.
  return true;
}

bool MenuItemDbHandler::LoadUserRights(long forAppId, long userId, const std::string& language, bool force) {
  // A failed load of the rights leaves the language as it was.
  if (!userRights.SetUser(forAppId, userId, force)) return false;
  SetLanguage(language);
  return true;
}

void MenuItemDbHandler::Clear() {
  userRights.Clear();
  MenuItemHandler::Clear();
}

bool MenuItemDbHandler::SelectApp(RdmTable& table) {
  if (!hasAppColumn) return table.Select("");
  table["APP_ID"] = appId;
  return table.Select("APP_ID");
}

// Inserts icons and modules, then commands, then their parameters, and calls Build once everything
// is in. The result tells only whether the command selection succeeded; icons and modules are
// loaded even when it did not.
bool MenuItemDbHandler::Load() {
  // Lives to the end of the method, so every select below runs while it exists.
  const DbDescMap::ReadSnapshot snapshot(description.get());
  Clear();
  commandTable.ClearBuffer();
  nameTable.ClearBuffer();
  if (hasParameters) paramTable.ClearBuffer();
  iconTable.ClearBuffer();

  if (SelectApp(iconTable))
    while (iconTable.Fetch()) {
      _MenuIcon icon;
      ReadIcon(iconTable, icon);
      insertIcon(icon, true);
    }

  if (hasModuleNames) {
    moduleTable.ClearBuffer();
    if (SelectApp(moduleTable))
      while (moduleTable.Fetch())
        insertModule(static_cast<long>(moduleTable["MON_ID"]), static_cast<std::string>(moduleTable["CMN_NAME"]), true);
  }

  const bool found = SelectApp(commandTable);
  // Has to come before the command loop, which appends one alternative per command: ids 4 and 9
  // select the parameters whose CMD_ID is 4 or 9. The parameters thus follow the application of
  // their commands without a look at APP_ID.
  if (hasParameters) paramTable.SelectOr_Begin();
  bool anyCommand = false;
  if (found) {
    commandTable.Step(5);
    while (commandTable.Fetch()) {
      _MenuItem item;
      ReadCommand(commandTable, item);
      if (hasParameters) {
        paramTable["CMD_ID"] = item.Id;
        paramTable.AppendBuffer();
      }
      anyCommand = true;
      insert(item, true);
    }
  }

  // No command means no alternative: the library is not asked for an empty OR selection.
  if (hasParameters && anyCommand && paramTable.SelectOr("CMD_ID"))
    while (paramTable.Fetch()) {
      _MenuParam param;
      ReadParam(paramTable, param);
      insertParam(param, true);
    }

  Build();
  return found;
}

void MenuItemDbHandler::ReadCommand(RdmTable& table, _MenuItem& item) {
  // Going through unsigned short keeps a negative value from spreading its sign into the higher
  // bits. A stored 35 (0x23) sets Enabled, Public and Linkable.
  const unsigned flags = static_cast<unsigned short>(static_cast<short>(table["CMD_ENABLED"]));
  item.Id = static_cast<long>(table["CMD_ID"]);
  item.ParentId = static_cast<long>(table["CMD_CMD_ID"]);
  item.ModuleId = static_cast<long>(table["MON_ID"]);
  item.IconId = static_cast<long>(table["ICO_ID"]);
  item.Order = static_cast<long>(table["CMD_ORDER"]);
  item.RawShortName = static_cast<std::string>(table["CMD_SHORTNAME"]);
  // ShortName and LinkName are derived here. WriteCommand stores RawShortName alone, so a change
  // to just the derived parts does not reach the table.
  SplitShortName(item.RawShortName, item.ShortName, item.LinkName);
  item.Name = static_cast<std::string>(table["CMD_NAME"]);
  item.Enabled = flags & kEnabled;
  item.Public = flags & kPublic;
  item.NewGroup = flags & kNewGroup;
  item.Flag3 = flags & kFlag3;
  item.Flag4 = flags & kFlag4;
  item.Linkable = flags & kLinkable;
  item.Link = flags & kLink;
  item.NoAction = flags & kNoAction;
  if (hasShortcutColumn) item.Shortcut = static_cast<std::string>(table["CMD_SHORTCUT"]);
}

void MenuItemDbHandler::WriteCommand(const _MenuItem& item) {
  RdmTable& t = commandTable;
  t["CMD_ID"] = item.Id;
  t["CMD_CMD_ID"] = item.ParentId;
  // The application comes from the handler, not from the item.
  if (hasAppColumn) t["APP_ID"] = appId;
  t["MON_ID"] = item.ModuleId;
  t["ICO_ID"] = item.IconId;
  t["CMD_ORDER"] = item.Order;
  t["CMD_SHORTNAME"] = item.RawShortName;
  t["CMD_NAME"] = item.Name;
  // Rebuilt from the item's members alone: a row read with 291 (0x123) is written back with 35
  // (0x23).
  const unsigned flags = (item.Enabled ? kEnabled : 0u) | (item.Public ? kPublic : 0u) |
                         (item.NewGroup ? kNewGroup : 0u) | (item.Flag3 ? kFlag3 : 0u) | (item.Flag4 ? kFlag4 : 0u) |
                         (item.Linkable ? kLinkable : 0u) | (item.Link ? kLink : 0u) | (item.NoAction ? kNoAction : 0u);
  t["CMD_ENABLED"] = static_cast<short>(flags);
  if (hasShortcutColumn) t["CMD_SHORTCUT"] = item.Shortcut;
}

void MenuItemDbHandler::ReadParam(RdmTable& table, _MenuParam& param) {
  param.Id = static_cast<long>(table["PRM_ID"]);
  param.CmdId = static_cast<long>(table["CMD_ID"]);
  param.ParName = static_cast<std::string>(table["PRM_PAR_NAME"]);
  param.ParValue = static_cast<std::string>(table["PRM_PAR_VALUE"]);
}

void MenuItemDbHandler::ReadIcon(RdmTable& table, _MenuIcon& icon) {
  icon.Id = static_cast<long>(table["ICO_ID"]);
  icon.Name = static_cast<std::string>(table["ICO_NAME"]);
  void* copy = nullptr;
  // Copies the record that Fetch has just filled, so ReadIcon must run before the next Fetch.
  // Without a copy the icon keeps its id, its name and the initial bytes of Data.
  if (!description->CopyRecBuffer(&copy, "ICONS")) return;
  std::unique_ptr<char[]> record(static_cast<char*>(copy));
  // The field may be wider than an icon holds: never more than those bytes are kept.
  const int size = description->GetFldEntry("ICONS", "ICO_ICON").length;
  // Sized by the field, because GetFieldValue is given no limit; a negative length counts as 0. A
  // field shorter than Data leaves the remaining bytes as they were initialised.
  std::vector<unsigned char> bytes(static_cast<size_t>(std::max(size, 0)));
  description->GetFieldValue(record.get(), bytes.data(), "ICONS", "ICO_ICON");
  std::memcpy(icon.Data.data(), bytes.data(), std::min(bytes.size(), icon.Data.size()));
}

// Names

bool MenuItemDbHandler::GetItemNames(NameMap& names, const std::string& language) {
  // With a language the names come from COMMANDNAMES, without one from COMMANDS; ids the loaded
  // menu does not hold are skipped. `names` is not emptied first, so a map handed in filled gives
  // true even when no row matched.
  if (!language.empty()) {
    nameTable.ClearBuffer();
    nameTable.ClearRecBuffer();
    nameTable["NYV_ID"] = language;
    bool any = false;
    if (hasAppColumn) {
      nameTable["APP_ID"] = appId;
      any = nameTable.Select("NYV_APP");
    } else {
      any = nameTable.Select("NYV_ID");
    }
    while (any && nameTable.Fetch()) {
      const long id = nameTable["CMN_CMD_ID"];
      if (GetItem(id, false) != nullptr) names.emplace(id, static_cast<std::string>(nameTable["CMN_NAME"]));
    }
  } else {
    commandTable.ClearBuffer();
    commandTable.ClearRecBuffer();
    const bool any = SelectApp(commandTable);
    while (any && commandTable.Fetch()) {
      const long id = commandTable["CMD_ID"];
      if (GetItem(id, false) != nullptr) names.emplace(id, static_cast<std::string>(commandTable["CMD_NAME"]));
    }
  }
  return !names.empty();
}

bool MenuItemDbHandler::GetItemTranslations(TranslationMap& names, long id) {
  commandTable.ClearRecBuffer();
  commandTable["CMD_ID"] = id;
  // The command's own name goes under the empty key, beside the rows per language. Those are read
  // even when the command itself is not found.
  if (commandTable.Find("CMD_ID")) names.emplace("", static_cast<std::string>(commandTable["CMD_NAME"]));
  nameTable.ClearBuffer();
  nameTable.ClearRecBuffer();
  nameTable["CMN_CMD_ID"] = id;
  if (nameTable.Select("CMN_CMD_ID"))
    while (nameTable.Fetch())
      names.emplace(static_cast<std::string>(nameTable["NYV_ID"]), static_cast<std::string>(nameTable["CMN_NAME"]));
  return !names.empty();
}

bool MenuItemDbHandler::GetAllTranslations(AllTranslations& all) {
  // Unlike GetItemTranslations, this starts from an empty map and leaves out the names kept in
  // COMMANDS.
  all.clear();
  // No stored command means no alternative: the library is not asked for an empty OR selection.
  if (IsEmpty()) return false;
  nameTable.ClearBuffer();
  nameTable.ClearRecBuffer();
  nameTable.SelectOr_Begin();
  for (const auto& [id, item] : StoredItems()) {
    // One alternative per loaded command, so a single select serves the whole menu.
    nameTable["CMN_CMD_ID"] = id;
    nameTable.AppendBuffer();
  }
  if (nameTable.SelectOr("CMN_CMD_ID"))
    while (nameTable.Fetch())
      all.emplace(static_cast<long>(nameTable["CMN_CMD_ID"]),
                  std::make_pair(static_cast<std::string>(nameTable["NYV_ID"]),
                                 static_cast<std::string>(nameTable["CMN_NAME"])));
  return !all.empty();
}

// Writing

void MenuItemDbHandler::Remember(const _MenuItem& item) {
  // Outside Guarded nobody would restore the copy. Inside, the first copy of an id wins: if an
  // item's order goes from 1 to 2 to 3, the copy with 1 is kept.
  if (writeDepth == 0) return;
  for (const _MenuItem& kept : undo)
    if (kept.Id == item.Id) return;
  undo.push_back(item);
}

// The outermost write puts back, when anything fails, what it changed in memory, so the menu
// matches the database after the rollback.
template <typename Body>
auto MenuItemDbHandler::Guarded(Body body) {
  // Levels nest through writeDepth: SetEnabled calls Replace, which may get to Reposition, and all
  // share one undo list that only the outermost level restores or empties. Because the return type
  // is deduced, this definition has to stand before its callers in the file.
  const bool outer = writeDepth++ == 0;
  if (outer) undo.clear();
  try {
    auto result = body();
    --writeDepth;
    if (outer) undo.clear();
    return result;
  } catch (...) {
    // Write sits inside the body, so its rollback or rollback-only mark has been dealt with before
    // memory is restored here.
    --writeDepth;
    if (outer) {
      for (auto it = undo.rbegin(); it != undo.rend(); ++it) replace(*it, false);
      undo.clear();
    }
    throw;
  }
}

// Levels of a writer: `open` clear, it runs inside whatever its caller began. Otherwise it
// either opened the transaction (owner: commits when the body succeeds, rolls back when anything
// fails) or joined one already open (never ends it; a failure marks it rollback-only). Either
// way the exception goes on. True when it owned the transaction and committed it.
template <typename Body>
bool MenuItemDbHandler::Write(const char* name, bool open, Body body) {
  DbDescription* desc = description.get();
  // False when a transaction is already running; with `open` clear the call is skipped altogether.
  // In both cases the end belongs to someone else.
  const bool owns = open && desc->TransactionBegin(name, false);
  try {
    body();
    // Inside the try, so a commit that throws is followed by an attempt to roll back.
    if (owns) desc->TransactionEnd(true);
    return owns;
  } catch (...) {
    try {
      if (owns)
        desc->TransactionEnd(false);
      else if (open)
        desc->SetRollbackOnly();
    } catch (...) {
      // The first failure is the one the caller hears of.
    }
    throw;
  }
}

bool MenuItemDbHandler::Replace(_MenuItem item, bool raiseIfMissing, bool raiseIfNameTaken, bool noTransaction) {
  // Without the column no shortcut is stored, so the menu keeps none either.
  if (!hasShortcutColumn) item.Shortcut.clear();
  // The clash is sought by ShortName while the row stores RawShortName, so the caller must hand in
  // an item whose two forms agree. Finding the item itself is no clash.
  const _MenuItem* sibling = GetChildItem(item.ParentId, item.ShortName, false, false);
  if (sibling != nullptr && sibling->Id != item.Id) {
    if (raiseIfNameTaken)
      throw QelExceptBaseArg(kNameTaken, QelErrPos(kUnit, "MenuItemDbHandler::Replace", __LINE__),
                             StrVector(GetEntryLevel(sibling->Id, 0, true, false)));
    return false;
  }
  const _MenuItem* stored = GetItem(item.Id, false);
  if (stored == nullptr) {
    if (raiseIfMissing) {
      StrVector args("ID");
      args << item.Id;
      throw QelExceptBaseArg(kMissing, QelErrPos(kUnit, "MenuItemDbHandler::Replace", __LINE__), args);
    }
    return false;
  }
  // An unchanged item counts as success and opens no transaction.
  if (*stored == item) return true;
  return Guarded([&] {
    Write("ITEM_U", !noTransaction, [&] {
      commandTable.SetPrimaryIndex();
      commandTable.ClearRecBuffer();
      // May change item.Order, which the lambda holds by reference, so it has to run before
      // WriteCommand copies the order into the row.
      Reposition(item);
      // Reposition leaves a sibling's row in the buffer; the command is written on a clean one.
      commandTable.ClearRecBuffer();
      commandTable.SetPrimaryIndex();
      WriteCommand(item);
      commandTable.Update(true);
    });
    // Memory follows only once the row is written. The copy serves an enclosing Guarded: if
    // SetEnabled fails on its third id, the first two are put back.
    Remember(*GetItem(item.Id, true));
    return replace(item, false);
  });
}

void MenuItemDbHandler::Reposition(_MenuItem& item) {
  const _MenuItem* stored = GetItem(item.Id, false);
  // An unchanged order needs no renumbering. SetEnabled passes through here, since it alters
  // Enabled alone.
  if (stored != nullptr && stored->Order == item.Order) return;
  ItemList siblings;
  GetChildren(item.ParentId, siblings, true, false);
  // With no siblings the item takes 1, whatever order was asked for.
  if (siblings.empty()) {
    item.Order = 1;
    return;
  }
  // 0 asks for the end: behind a last sibling with order 4 the item gets 5.
  if (item.Order == 0) {
    item.Order = siblings.back()->Order + 1;
    return;
  }
  Guarded([&] {
    const size_t remembered = undo.size();
    commandTable.SetPrimaryIndex();
    // Joins a transaction that is already open, such as the one Replace began; it commits here
    // only when there is none.
    const bool committed = Write("CMD_POS", true, [&] {
      // Numbers the siblings from 1 and leaves the wanted position free. With siblings at 1, 2 and
      // 3 and item.Order 2, the first stays, the second skips to 3 and the third gets 4.
      long counter = 1;
      for (_MenuItem* sibling : siblings) {
        if (item.Order == counter) ++counter;
        if (sibling->Order != counter) {
          // Copied before the next line alters the sibling, or the undo would bring back the new
          // order.
          Remember(*sibling);
          sibling->Order = counter;
          commandTable["CMD_ID"] = sibling->Id;
          if (commandTable.Find("CMD_ID")) {
            commandTable["CMD_ORDER"] = counter;
            commandTable.Update(false);
          }
        }
        ++counter;
      }
    });
    // Committed on its own, the new positions stay whatever fails after them.
    if (committed) undo.resize(remembered);
    return true;
  });
}

bool MenuItemDbHandler::SetEnabled(const IdList& ids, bool enable, bool revokeRights) {
  return Guarded([&] {
    bool all = true;
    Write("R_WRITE", true, [&] {
      // Part of the same transaction, so a failure at a later command undoes the deletion as well.
      // It does not reload userRights, which goes on holding the commands until it is read again.
      if (!enable && revokeRights) userRights.DeleteCommandRights(ids);
      commandTable.SetPrimaryIndex();
      std::set<long> seen;
      for (const long id : ids) {
        // RightIds can list an id twice where paths or subtrees overlap.
        if (!seen.insert(id).second) continue;
        const _MenuItem* item = GetItem(id, false);
        // An unknown id only turns the result to false; the remaining commands are still written.
        if (item == nullptr) {
          all = false;
          continue;
        }
        if (item->Enabled == enable) continue;
        _MenuItem copy = *item;
        copy.Enabled = enable;
        // The last argument keeps Replace from beginning a transaction, as it runs in the one
        // opened above. A missing command or a taken name raises and so ends the whole list.
        Replace(copy, true, true, true);
      }
    });
    return all;
  });
}

// Rights and enabling

MenuItemHandler::IdList MenuItemDbHandler::RightIds(const IdList& ids, bool grant, bool withChildren,
                                                    bool allAncestors) const {
  IdList list;
  // A grant also covers entries on the path above each id, and the subtree only on request. A
  // revoke leaves the path alone and takes the subtree whatever withChildren says. The same holds
  // for enabling and disabling. Ids may repeat; WriteRights and SetEnabled act on each once.
  for (const long id : ids) {
    if (grant) {
      if (allAncestors)
        GetPathIds(id, list, 0, false, true);
      else
        GetRightPathIds(id, list, 0, false, true);
    }
    list.push_back(id);
    if (!grant || withChildren) GetChildIds(id, list, false, true);
  }
  return list;
}

bool MenuItemDbHandler::FindLevels(const LevelList& entryLevels, bool rawNames, IdList& ids) const {
  for (const std::string& level : entryLevels) {
    const _MenuItem* item = GetItem(level, 0L, false, rawNames);
    // The first unknown level ends the search. Ids found so far stay in the list, but both callers
    // return before using them.
    if (item == nullptr) return false;
    ids.push_back(item->Id);
  }
  return true;
}

bool MenuItemDbHandler::SetItemRight(long id, bool grant, bool withChildren) {
  // The overloads without `rights` write for the account the menu is loaded for; the others serve
  // a handler of the caller's choice, which may stand for a role.
  return SetItemRight(userRights, id, grant, withChildren);
}

bool MenuItemDbHandler::SetItemRight(const std::string& entryLevel, bool grant, bool withChildren, bool rawNames) {
  return SetItemRight(userRights, entryLevel, grant, withChildren, rawNames);
}

bool MenuItemDbHandler::SetItemsRight(const IdList& ids, bool grant, bool withChildren) {
  return SetItemsRight(userRights, ids, grant, withChildren);
}

bool MenuItemDbHandler::SetItemsRight(const LevelList& entryLevels, bool grant, bool withChildren, bool rawNames) {
  return SetItemsRight(userRights, entryLevels, grant, withChildren, rawNames);
}

bool MenuItemDbHandler::SetItemRight(UserRightDbHndlr& rights, long id, bool grant, bool withChildren) {
  return SetItemsRight(rights, IdList{id}, grant, withChildren);
}

bool MenuItemDbHandler::SetItemRight(UserRightDbHndlr& rights, const std::string& entryLevel, bool grant,
                                     bool withChildren, bool rawNames) {
  return SetItemsRight(rights, LevelList{entryLevel}, grant, withChildren, rawNames);
}

bool MenuItemDbHandler::SetItemsRight(UserRightDbHndlr& rights, const IdList& ids, bool grant, bool withChildren) {
  // A handler that has loaded no account is refused before the menu is walked or a row touched.
  if (!rights.IsLoaded()) return false;
  // False can also mean that nothing had to change, since WriteRights reports whether a row was
  // appended or deleted.
  return rights.WriteRights(RightIds(ids, grant, withChildren, false), grant);
}

bool MenuItemDbHandler::SetItemsRight(UserRightDbHndlr& rights, const LevelList& entryLevels, bool grant,
                                      bool withChildren, bool rawNames) {
  if (!rights.IsLoaded()) return false;
  IdList ids;
  if (!FindLevels(entryLevels, rawNames, ids)) return false;
  return SetItemsRight(rights, ids, grant, withChildren);
}

bool MenuItemDbHandler::SetItemEnabled(long id, bool enable, bool withChildren, bool revokeRights) {
  // allAncestors is clear here but set in SetItemsEnabled: enabling one id goes through
  // GetRightPathIds, a list through GetPathIds. Disabling builds its list the same way in both.
  return SetEnabled(RightIds(IdList{id}, enable, withChildren, false), enable, revokeRights);
}

bool MenuItemDbHandler::SetItemEnabled(const std::string& entryLevel, bool enable, bool withChildren,
                                       bool revokeRights) {
  const _MenuItem* item = GetItem(entryLevel, 0L, false, false);
  if (item == nullptr) return false;
  return SetItemEnabled(item->Id, enable, withChildren, revokeRights);
}

bool MenuItemDbHandler::SetItemsEnabled(const IdList& ids, bool enable, bool withChildren, bool revokeRights) {
  return SetEnabled(RightIds(ids, enable, withChildren, true), enable, revokeRights);
}

bool MenuItemDbHandler::SetItemsEnabled(const LevelList& entryLevels, bool enable, bool withChildren,
                                        bool revokeRights) {
  IdList ids;
  // One unknown level stops the whole call with nothing written, whereas SetEnabled passes over an
  // unknown id and goes on.
  if (!FindLevels(entryLevels, false, ids)) return false;
  return SetItemsEnabled(ids, enable, withChildren, revokeRights);
}

bool MenuItemDbHandler::IsVisible(const _MenuItem* item) const {
  // The base class can refuse first. After that a public command needs no account, and without an
  // account everything else stays hidden. For an account holding 1 and 2, command 3 shows only if
  // it is Public.
  if (!MenuItemHandler::IsVisible(item)) return false;
  if (item->Public) return true;
  if (userRights.GetUserId() == -1) return false;
  return userRights.HasRight(item->Id);
}
