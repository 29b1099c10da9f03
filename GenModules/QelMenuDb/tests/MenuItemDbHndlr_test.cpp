// The menu loader on fresh stations of the three layouts of the rights table space: loading,
// visibility, names per language, writing commands back with their positions, rights and
// enabling, and the transaction levels of the writers.
#include "QelMenuDb/MenuItemDbHndlr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "QelCliStl/DbDescError.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "RightsStation.h"

using righttest::Fixtures;
using righttest::Layout;
using righttest::RightsStation;
using Row = RightsStation::Row;
using Ids = std::vector<long>;

namespace {

// The table number by which the record calls know COMMANDS; UpdateCounter and the failing updates
// pick out their calls with it.
constexpr int32_t kCommands = 10000;

std::string SeedFor(Layout layout) {
  const char* name = layout == Layout::WithAppId ? "APPRIGHT.menu.seed"
                     : layout == Layout::Older   ? "APPRIGHT.menu-old.seed"
                                                 : "APPRIGHT.menu-noopt.seed";
  return std::string(MENU_TEST_SEEDS) + "/" + name;
}

// A file that cannot be opened gives an empty vector and no error, so a test comparing icon bytes
// has to check for emptiness itself.
std::vector<unsigned char> IconFile(const char* name) {
  std::ifstream in(std::string(MENU_TEST_ICONS) + "/" + name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct IconRow {
  long app, id;
  const char* name;
  const char* file;
};
// The third icon belongs to application 2: a menu of application 0 must not hold it where ICONS
// has APP_ID, and must hold it where the column is missing.
const std::vector<IconRow> kIcons = {
    {0, 1, "fajl", "fajl.ico"}, {0, 2, "mentes", "mentes.ico"}, {2, 3, "masik", "masik.ico"}};

// Writes a record of `table` whose fields the caller filled, with `bytes` at the raw field.
void AppendWithBytes(DbDescription& desc, RdmTable& t, const char* table, const char* field,
                     const std::vector<unsigned char>& bytes) {
  // The copy already carries the fields the caller set, so this must run after them. The
  // unique_ptr owns the copy and frees it with delete[].
  void* copy = nullptr;
  ASSERT_TRUE(desc.CopyRecBuffer(&copy, table));
  std::unique_ptr<char[]> record(static_cast<char*>(copy));
  const FIELD_ENTRY_S f = desc.GetFldEntry(table, field);
  // Keeps the memcpy below inside the field. A failed ASSERT leaves this helper only; the calling
  // test goes on, marked as failed.
  ASSERT_LE(bytes.size(), static_cast<size_t>(f.length));
  std::memcpy(record.get() + f.offset, bytes.data(), bytes.size());
  desc.SetRecBuffer(record.get(), table);
  t.Append();
}

// One COMMANDS row as stored.
struct CmdRow {
  // -1 in app and "-" in shortcut mark a column the layout does not have, so rows of any layout
  // can be compared as a whole.
  long parent, app, icon, order;
  std::string shortName, name, shortcut;
  long flags;
  bool operator==(const CmdRow&) const = default;
};

std::map<long, CmdRow> Commands(DbDescMap& map) {
  DbDescription desc(*map.GetDescriptor("APPRIGHT"));
  RdmTable t(desc, "COMMANDS");
  const bool app = t.HasName("APP_ID", false), shortcut = t.HasName("CMD_SHORTCUT", false);
  std::map<long, CmdRow> rows;
  // When Select answers false the map stays empty. The flags are read as a short and widened
  // through unsigned short, so a set top bit gives a value such as 0x8000 and not a negative
  // number.
  if (t.Select(""))
    while (t.Fetch())
      rows[t["CMD_ID"]] = CmdRow{t["CMD_CMD_ID"],
                                 app ? static_cast<long>(t["APP_ID"]) : -1L,
                                 t["ICO_ID"],
                                 t["CMD_ORDER"],
                                 t["CMD_SHORTNAME"],
                                 t["CMD_NAME"],
                                 shortcut ? static_cast<std::string>(t["CMD_SHORTCUT"]) : "-",
                                 static_cast<unsigned short>(static_cast<short>(t["CMD_ENABLED"]))};
  return rows;
}

// Counts the record updates of COMMANDS per command id while it lives.
class UpdateCounter {
public:
  // Puts Count in the place of the library's update function and keeps the old pointer for
  // forwarding. One counter may live at a time: a second would save Count itself as the real
  // function, and Count would then call itself without end.
  UpdateCounter() {
    FncLoader& lib = const_cast<FncLoader&>(FncLoader::Instance());
    real = lib.pfModRec;
    lib.pfModRec = &Count;
    counts.clear();
  }
  // Restoring in the destructor limits the counting to the enclosing block, also when a failed
  // ASSERT leaves the test early.
  ~UpdateCounter() { const_cast<FncLoader&>(FncLoader::Instance()).pfModRec = real; }
  static std::map<int32_t, int> counts;

private:
  // A plain function pointer cannot carry an object, hence the static members. The command id is
  // taken from the first four bytes of the record, and the call is counted before it is forwarded,
  // so an update the store refuses counts too.
  static int32_t Count(int32_t connection, int32_t db, int32_t table, int32_t size, void** record) {
    if (table == kCommands && record != nullptr && *record != nullptr) {
      int32_t id = 0;
      std::memcpy(&id, *record, sizeof id);
      ++counts[id];
    }
    return real(connection, db, table, size, record);
  }
  static qeldbfn::RecordOp real;
};
std::map<int32_t, int> UpdateCounter::counts;
qeldbfn::RecordOp UpdateCounter::real = nullptr;

// Walks the ids 1 to 59, wide enough for commands 1 to 14 and for 50; ids without a command are
// skipped.
Ids Enabled(const MenuItemHandler& h) {
  Ids ids;
  for (long id = 1; id < 60; ++id)
    if (const _MenuItem* item = h.GetItem(id, false); item && item->Enabled) ids.push_back(id);
  return ids;
}

// Gives the ids in the order the node holds its children, so a comparison checks the menu
// positions as well as the membership.
Ids Children(const MenuTree& node) {
  Ids ids;
  for (const auto& [key, child] : node.GetChildren()) ids.push_back(child->GetValue()->Id);
  return ids;
}

// Each test gets a new fixture and with it a station of its own, so what one test writes is not
// seen by the next.
class MenuLoader : public ::testing::TestWithParam<Layout> {
protected:
  // The station must exist before WriteIcons runs, since that writes through its descriptor. The
  // icons are appended here and do not come from the seed.
  MenuLoader() : station(GetParam(), Fixtures::AccountsOnly, {SeedFor(GetParam())}) { WriteIcons(); }

  // Two independent differences: Older lacks APP_ID but has modules, parameters and shortcuts,
  // while NoOptional has APP_ID and lacks those three.
  bool HasApp() const { return GetParam() != Layout::Older; }
  bool HasOptional() const { return GetParam() != Layout::NoOptional; }
  long App() const { return HasApp() ? 0 : -1; }

  void WriteIcons() {
    DbDescription desc(station.Desc());
    RdmTable t(desc, "ICONS");
    for (const IconRow& icon : kIcons) {
      t.ClearRecBuffer();
      if (HasApp()) t["APP_ID"] = icon.app;
      t["ICO_ID"] = icon.id;
      t["ICO_NAME"] = icon.name;
      AppendWithBytes(desc, t, "ICONS", "ICO_ICON", IconFile(icon.file));
    }
  }

  // Stores a command row under `parent` as the menu's editor would, before the handler reads it;
  // `more` sets the row's other columns.
  void StoreCommand(long id, long parent, const char* shortName, const std::function<void(RdmTable&)>& more) {
    // The row goes straight into the table, past any handler. `more` runs last before the append,
    // so it can also override the columns set here.
    DbDescription desc(station.Desc());
    RdmTable t(desc, "COMMANDS");
    t.ClearRecBuffer();
    t["CMD_ID"] = id;
    t["CMD_CMD_ID"] = parent;
    if (HasApp()) t["APP_ID"] = 0L;
    t["CMD_SHORTNAME"] = shortName;
    more(t);
    t.Append();
  }

  // Rows of RIGHTS of one account.
  std::set<long> Granted(long account) {
    // In a RIGHTS row column 0 is the account and column 1 the command. Rights that come through a
    // role stand under the role and do not show here.
    std::set<long> out;
    for (const Row& r : station.Rows("RIGHTS"))
      if (r[0] == account) out.insert(r[1]);
    return out;
  }

  RightsStation station;
};

TEST_P(MenuLoader, LoadsCommandsModulesParametersAndIconsOfTheLayout) {
  MenuItemDbHandler h(station.Map(), 0, -1, "");
  EXPECT_TRUE(h.IsBuilt());
  EXPECT_EQ(HasApp() ? nullptr : h.GetItem(50, false), h.GetItem(50, false))
      << "without APP_ID every command is the application's";
  // Command 50 belongs to another application. It is loaded only where the rows cannot be told
  // apart by APP_ID, and there it takes the first place at the top, which moves command 1 to order
  // 2.
  EXPECT_EQ(!HasApp(), h.GetItem(50, false) != nullptr);
  const Ids top = HasApp() ? Ids{1, 4, 8, 11} : Ids{50, 1, 4, 8, 11};
  EXPECT_EQ(top, Children(h.GetTree())) << "by cmd_order, equal ones in load order";
  EXPECT_EQ((Ids{3, 2, 13}), Children(*h.GetSubTree("FAJL", true)));
  EXPECT_EQ(HasApp() ? 1 : 2, h.GetItem(1, true)->Order);
  EXPECT_EQ("Fájl", h.GetItem(1, true)->Name);
  EXPECT_EQ(1, h.GetItem(2, true)->ModuleId);
  EXPECT_EQ(2, h.GetItem(2, true)->IconId);

  // Modules and parameters only where the tables are; MODULENAMES filtered like COMMANDS.
  EXPECT_EQ(HasOptional() ? "Fájlkezelés" : "", h.GetModName(1, false));
  // Module 3 is the other application's, so its name shows only in the layout that has the module
  // table but no APP_ID.
  EXPECT_EQ(HasOptional() && !HasApp() ? "Másik modul" : "", h.GetModName(3, false));
  std::map<long, _MenuParam*> params;
  EXPECT_EQ(HasOptional(), h.GetItemParams(2, params));
  if (HasOptional()) {
    EXPECT_EQ(2u, params.size());
    EXPECT_EQ("C:\\Mentés", params.at(2)->ParValue);
  }
  EXPECT_EQ(HasOptional() && !HasApp(), h.GetItemParams(50, params));

  EXPECT_EQ(HasOptional() ? "Ctrl+S" : "", h.GetItem(2, true)->Shortcut);

  // Icons byte for byte, the rest of the 4096 bytes zero.
  for (const IconRow& row : kIcons) {
    SCOPED_TRACE(row.name);
    const _MenuIcon* icon = h.GetIcon(row.id, false);
    // The foreign icon must be absent where APP_ID exists, and there is nothing more to compare
    // for it.
    if (row.app != 0 && HasApp()) {
      EXPECT_EQ(nullptr, icon);
      continue;
    }
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(row.name, icon->Name);
    std::vector<unsigned char> expected = IconFile(row.file);
    // Without this check a missing icon file would turn into 4096 zero bytes below, and an icon
    // that was never filled would pass.
    ASSERT_FALSE(expected.empty());
    expected.resize(_MenuIcon::kSize, 0);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), icon->Data.begin()));
  }

  // The flags 0x83 and the link part.
  const _MenuItem* link = h.GetItem(7, true);
  // 0x83 has three bits set, and exactly three flags are expected true; the line below makes sure
  // that no other flag picks up one of these bits.
  EXPECT_TRUE(link->Enabled && link->Public && link->NoAction);
  EXPECT_FALSE(link->NewGroup || link->Flag3 || link->Flag4 || link->Linkable || link->Link);
  EXPECT_EQ("UGRAS", link->ShortName);
  EXPECT_EQ("MENTES", link->LinkName);
  // The stored name is split for use, "UGRAS" as the short name and "MENTES" as the link, while
  // the raw form is kept for writing back. The link then resolves to command 2, whose short name
  // is MENTES.
  EXPECT_EQ("UGRAS%MENTES%", link->RawShortName);
  EXPECT_EQ("", h.GetItem(1, true)->LinkName);
  EXPECT_EQ(2, h.GetLinkedItem(7, true)->Id);
}

TEST_P(MenuLoader, WritesFlagsRawShortNamesAndShortcutsBackAsTheyStood) {
  MenuItemDbHandler h(station.Map(), 0, -1, "");
  const auto before = Commands(station.Map());
  _MenuItem link = *h.GetItem(7, true);
  // Only the icon changes, yet the whole command is written, so the flags and the raw short name
  // must survive being taken apart on load and put together again.
  link.IconId = 2;
  ASSERT_TRUE(h.Replace(link, true, true, false));
  _MenuItem save = *h.GetItem(2, true);
  save.Shortcut = "F5";
  ASSERT_TRUE(h.Replace(save, true, true, false));

  auto after = Commands(station.Map());
  EXPECT_EQ(0x83, after.at(7).flags);
  EXPECT_EQ("UGRAS%MENTES%", after.at(7).shortName);
  EXPECT_EQ(2, after.at(7).icon);
  EXPECT_EQ(HasApp() ? 0 : -1, after.at(7).app);
  EXPECT_EQ(HasOptional() ? "F5" : "-", after.at(2).shortcut) << "no shortcut column, nothing written";
  // Putting the two intended changes back makes the maps equal only if no other column of any
  // command was touched.
  after.at(7).icon = before.at(7).icon;
  after.at(2).shortcut = before.at(2).shortcut;
  EXPECT_EQ(before, after) << "nothing else changed";
  EXPECT_EQ(HasOptional() ? "F5" : "", h.GetItem(2, true)->Shortcut);
}

TEST_P(MenuLoader, TwoStoredSiblingsOfOneShortNameFailTheLoadAndWhatWasStoredStays) {
  MenuItemDbHandler h(station.Map(), 0, -1, "");
  // The link part does not make a name different: "MENTES%MASIK%" has the short name MENTES, which
  // command 2 already has under the same parent.
  StoreCommand(30, 1, "MENTES%MASIK%", [](RdmTable& t) { t["CMD_ORDER"] = 9L; });
  const auto before = Commands(station.Map());
  try {
    h.Open(station.Map(), 0, -1, "");
    ADD_FAILURE() << "no raise";
  } catch (const QelExceptBaseArg& e) {
    EXPECT_EQ(16, e.GetCode());
    EXPECT_EQ((std::vector<std::string>{"FAJL.MENTES"}),
              std::vector<std::string>(e.GetArgs().begin(), e.GetArgs().end()));
  }
  // The commands are taken in before the tree is built, and the duplicate is noticed in the tree.
  // The failed Open does not empty the menu again.
  EXPECT_NE(nullptr, h.GetItem(30, false)) << "what was stored before the failure stays";
  EXPECT_EQ(before, Commands(station.Map()));
  EXPECT_THROW(MenuItemDbHandler(station.Map(), 0, -1, ""), QelExceptBaseArg);
}

TEST_P(MenuLoader, ACommandOfIdZeroLoadsButStaysOutOfTheTree) {
  // 0 is also the parent id of top-level commands, so this command would be its own parent. It
  // must be found by id and still not appear among the children of the root.
  StoreCommand(0, 0, "NULLA", [](RdmTable& t) { t["CMD_ENABLED"] = static_cast<short>(1); });
  MenuItemDbHandler h(station.Map(), 0, -1, "");
  ASSERT_NE(nullptr, h.GetItem(0L, false));
  EXPECT_EQ(HasApp() ? (Ids{1, 4, 8, 11}) : (Ids{50, 1, 4, 8, 11}), Children(h.GetTree()));
}

TEST_P(MenuLoader, WithoutTheRightsTableSpaceTheConstructorRaises2000) {
  // The map has a working connection but never opened APPRIGHT, so the raise comes from the
  // missing table space and not from the login.
  DbDescMap other;
  other.SetConnection(station.Map().GetConnection());
  try {
    MenuItemDbHandler h(other, 0, -1, "");
    ADD_FAILURE() << "no raise";
  } catch (const DbDescError& e) {
    EXPECT_EQ(2000, e.GetCode());
  }
}

TEST_P(MenuLoader, ACommandShowsWhenPublicOrEnabledAndHeld) {
  struct Case {
    long account;
    Ids visible;
  };
  // 3, 4, 7, 9 Public and enabled, 12 Public only, 2 and 11 held by 102 (11 disabled), 5 through
  // its role; 1 and 6 enabled and held by nobody.
  const std::vector<Case> cases = {
      {102, {2, 3, 4, 5, 7, 9, 12}},
      {100, {3, 4, 7, 9, 12}},
      {-1, {3, 4, 7, 9, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    MenuItemDbHandler h(station.Map(), 0, c.account, "");
    Ids visible;
    // Commands 1 to 14 exist in each layout. 50 is left out because it is loaded in only one of
    // them.
    for (long id = 1; id <= 14; ++id)
      if (h.IsVisible(h.GetItem(id, false))) visible.push_back(id);
    EXPECT_EQ(c.visible, visible);
  }
}

TEST_P(MenuLoader, NamesOfALanguageOnlyForStoredCommandsKeepingEntriesGiven) {
  MenuItemDbHandler h(station.Map(), 0, -1, "DE");
  EXPECT_EQ("Datei", h.GetItem(1, true)->Name);
  EXPECT_EQ("Szerkesztés", h.GetItem(4, true)->Name) << "no DE name, the default stays";

  // Command 1 has the EN name "File", but the entry already in the map wins; 2 and 4 are added
  // beside it. Command 3 has no EN name and gets no entry.
  MenuItemHandler::NameMap names{{1, "Kept"}};
  EXPECT_TRUE(h.GetItemNames(names, "EN"));
  MenuItemHandler::NameMap expected{{1, "Kept"}, {2, "Save"}, {4, "Edit"}};
  if (!HasApp()) expected.emplace(50, "Other");
  EXPECT_EQ(expected, names);

  names.clear();
  // An empty language asks for the default names, which each loaded command has: 14, or 15 with
  // the foreign command 50.
  EXPECT_TRUE(h.GetItemNames(names, ""));
  EXPECT_EQ(HasApp() ? 14u : 15u, names.size());
  EXPECT_EQ("Fájl", names.at(1));
  EXPECT_EQ("Élő adatok", names.at(11));

  MenuItemHandler::NameMap none;
  EXPECT_FALSE(h.GetItemNames(none, "FR"));

  MenuItemHandler::TranslationMap one;
  // For one command the default name comes along under the empty language, unlike in
  // GetAllTranslations below.
  EXPECT_TRUE(h.GetItemTranslations(one, 1));
  EXPECT_EQ((MenuItemHandler::TranslationMap{{"", "Fájl"}, {"EN", "File"}, {"DE", "Datei"}}), one);

  // The made-up entry for 77 must be gone afterwards: this call replaces the content, where
  // GetItemNames adds to it.
  MenuItemHandler::AllTranslations all{{77, {"X", "Y"}}};
  EXPECT_TRUE(h.GetAllTranslations(all));
  // Id, language and name are joined into one string, as in "1ENFile", and compared as a multiset,
  // so the order of the entries does not matter while a duplicate would still be noticed.
  std::multiset<std::string> flat;
  for (const auto& [id, pair] : all) flat.insert(std::to_string(id) + pair.first + pair.second);
  std::multiset<std::string> want{"1ENFile", "1DEDatei", "2ENSave", "2DESpeichern", "4ENEdit"};
  if (!HasApp()) want.insert("50ENOther");
  EXPECT_EQ(want, flat) << "no default names, nothing of commands not stored";
}

TEST_P(MenuLoader, AnEmptyMenuAsksForNoOrSelection) {
  MenuItemDbHandler h(station.Map(), 7, -1, "");
  EXPECT_TRUE(h.IsEmpty() || !HasApp());
  if (!HasApp()) return;
  EXPECT_FALSE(h.Load());
  // The container is emptied even though the answer is false, so a caller does not keep names of
  // an earlier menu.
  MenuItemHandler::AllTranslations all{{1, {"X", "Y"}}};
  EXPECT_FALSE(h.GetAllTranslations(all));
  EXPECT_TRUE(all.empty());
}

TEST_P(MenuLoader, ReplaceWritesOnlyWhatDiffersAndRefusesASiblingsName) {
  MenuItemDbHandler h(station.Map(), 0, -1, "");
  const auto rows = Commands(station.Map());
  {
    // The inner block ends the counter before the writes that follow, so they run through the
    // library's own function again.
    UpdateCounter counter;
    EXPECT_TRUE(h.Replace(*h.GetItem(2, true), true, true, false));
    EXPECT_TRUE(UpdateCounter::counts.empty()) << "equal in every field: no write";
  }
  for (const bool raise : {true, false}) {
    SCOPED_TRACE(raise ? "raised" : "answered");
    _MenuItem renamed = *h.GetItem(3, true);
    // Command 3 takes the short name of its sibling 2. Both forms are set because the raw one is
    // what gets stored.
    renamed.RawShortName = renamed.ShortName = "MENTES";
    // Taken before the call, so a Replace that changed the menu before refusing the name would be
    // noticed.
    const _MenuItem stored = *h.GetItem(3, true);
    if (raise) {
      try {
        h.Replace(renamed, true, true, false);
        ADD_FAILURE() << "no raise";
      } catch (const QelExceptBaseArg& e) {
        EXPECT_EQ(16, e.GetCode());
        EXPECT_EQ("FAJL.MENTES", e.GetArgs().Get(0));
        EXPECT_EQ("MenuItemDbHandler::Replace", e.GetPosition().function);
      }
    } else {
      EXPECT_FALSE(h.Replace(renamed, true, false, false));
    }
    EXPECT_EQ(stored, *h.GetItem(3, true));
    EXPECT_EQ(rows, Commands(station.Map()));
  }
  _MenuItem missing = *h.GetItem(3, true);
  missing.Id = 99;
  // The new name is free under FAJL, so the refusal can only come from the unknown id. The first
  // flag decides whether that raises code 8 or answers false; the flag for taken names plays no
  // part.
  missing.ShortName = "UJ";
  EXPECT_FALSE(h.Replace(missing, false, true, false));
  try {
    h.Replace(missing, true, true, false);
    ADD_FAILURE() << "no raise";
  } catch (const QelExceptBaseArg& e) {
    EXPECT_EQ(8, e.GetCode());
    EXPECT_EQ((std::vector<std::string>{"ID", "99"}), std::vector<std::string>(e.GetArgs().begin(), e.GetArgs().end()));
  }
  EXPECT_EQ(rows, Commands(station.Map()));
}

TEST_P(MenuLoader, ReplaceRenumbersTheNewSiblingsAroundTheRequestedPosition) {
  struct Case {
    const char* name;
    long parent, order;
    std::map<long, long> orders;  // stored orders afterwards
  };
  // FAJL holds MEGNYIT 1, MENTES 2, KILEP 3; MEGNYIT holds nothing.
  const std::vector<Case> cases = {
      {"second of three", 1, 2, {{3, 1}, {10, 2}, {2, 3}, {13, 4}}},
      {"order 0 goes last", 1, 0, {{3, 1}, {2, 2}, {13, 3}, {10, 4}}},
      {"into an empty parent", 3, 5, {{10, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case moves the same command, so each needs an unchanged station.
    RightsStation fresh(GetParam(), Fixtures::AccountsOnly, {SeedFor(GetParam())});
    MenuItemDbHandler h(fresh.Map(), 0, -1, "");
    _MenuItem moved = *h.GetItem(10, true);
    moved.ParentId = c.parent;
    moved.Order = c.order;
    ASSERT_TRUE(h.Replace(moved, true, true, false));
    const auto rows = Commands(fresh.Map());
    for (const auto& [id, order] : c.orders) {
      EXPECT_EQ(order, rows.at(id).order) << "stored " << id;
      EXPECT_EQ(order, h.GetItem(id, true)->Order) << "in the menu " << id;
    }
    EXPECT_EQ(c.parent, rows.at(10).parent);
    // Replace changes the items and leaves the tree, so the old path still answers until Build
    // moves the node to its new parent.
    EXPECT_NE(nullptr, h.GetSubTree("ADAT.LISTA.NYOMTAT", false)) << "the tree waits for the next build";
    h.Build();
    EXPECT_EQ(nullptr, h.GetSubTree("ADAT.LISTA.NYOMTAT", false));
    EXPECT_NE(nullptr, h.GetSubTree(c.parent == 1 ? "FAJL.NYOMTAT" : "FAJL.MEGNYIT.NYOMTAT", false));
  }
}

// Moves NYOMTAT (10) under FAJL as its second command while the store refuses to update its row;
// `ownSteps`: the renumbering commits on its own, without a transaction around the move.
void FailMovingPrint(MenuItemDbHandler& h, bool ownSteps) {
  _MenuItem moved = *h.GetItem(10, true);
  moved.ParentId = 1;
  moved.Order = 2;
  // The failure is set for the row of command 10 alone, so the siblings are renumbered before the
  // move breaks off. It ends with this function, and the callers read the tables undisturbed.
  righttest::FailingCalls failing;
  failing.FailUpdate(kCommands, 0, 10, 10006);
  EXPECT_THROW(h.Replace(moved, true, true, ownSteps), DbDescError);
}

TEST_P(MenuLoader, AFailedReplaceLeavesDatabaseAndMenuAsBefore) {
  MenuItemDbHandler h(station.Map(), 0, -1, "");
  const auto rows = Commands(station.Map());
  FailMovingPrint(h, false);
  EXPECT_EQ(rows, Commands(station.Map())) << "the renumbering went with the rollback";
  // Room for the new second command had already moved MENTES from 2 to 3 and KILEP from 3 to 4 in
  // memory; the handler has to undo that too, or menu and table would differ.
  EXPECT_EQ(2, h.GetItem(2, true)->Order) << "and so did its marks in the menu";
  EXPECT_EQ(3, h.GetItem(13, true)->Order);
  EXPECT_EQ(9, h.GetItem(10, true)->ParentId);
  // BeginTrans answers true only when it opens the transaction itself, so a leftover one would
  // show here. The probe is ended at once without a commit.
  EXPECT_TRUE(station.Map().BeginTrans("UTANA")) << "no transaction was left open";
  station.Map().EndTrans(false);
}

TEST_P(MenuLoader, WithoutATransactionOfItsOwnAFailedReplaceKeepsWhatWasCommittedBeforeIt) {
  MenuItemDbHandler h(station.Map(), 0, -1, "");
  FailMovingPrint(h, true);
  const auto rows = Commands(station.Map());
  // The siblings keep the gap at 2 that was made for NYOMTAT, which itself stays under LISTA (9).
  // The menu must follow what was committed and not go back to the old orders.
  for (const auto& [id, order] : std::map<long, long>{{3, 1}, {2, 3}, {13, 4}}) {
    EXPECT_EQ(order, rows.at(id).order) << "the renumbering committed on its own " << id;
    EXPECT_EQ(order, h.GetItem(id, true)->Order) << "and the menu agrees " << id;
  }
  EXPECT_EQ(9, rows.at(10).parent);
  EXPECT_EQ(9, h.GetItem(10, true)->ParentId);
}

TEST_P(MenuLoader, GrantsBringAncestorsNeedingARightAndRevokesTakeTheSubtree) {
  MenuItemDbHandler h(station.Map(), 0, -1, "");
  // The rights handler works on the descriptor borrowed from h, so h has to stay open as long as
  // it is used. Being declared later, it is also destroyed first.
  UserRightDbHndlr rights(h.GetDescription(), 0, 100);
  ASSERT_TRUE(h.SetItemsRight(rights, Ids{10}, true, false));
  EXPECT_EQ((std::set<long>{8, 10}), Granted(100)) << "LISTA is Public, ADAT is not";
  // Entry levels are found whatever the case of their letters. The command named is granted itself
  // although it is Public; only ancestors are skipped for that reason.
  ASSERT_TRUE(h.SetItemRight(rights, "adat.lista", true, true, false));
  EXPECT_EQ((std::set<long>{8, 9, 10}), Granted(100));
  // withChildren is false, and still the grant of 10 goes with that of 9. The ancestor 8 keeps its
  // grant, since a revoke works downwards only.
  ASSERT_TRUE(h.SetItemRight(rights, 9, false, false));
  EXPECT_EQ((std::set<long>{8}), Granted(100)) << "a revoke takes the whole subtree";
  EXPECT_TRUE(rights.HasRight(8));
  EXPECT_FALSE(rights.HasRight(10));

  const auto before = station.Rows("RIGHTS");
  UserRightDbHndlr unloaded;
  EXPECT_FALSE(h.SetItemsRight(unloaded, Ids{10}, true, false));
  // FAJL exists, but one missing level stops the whole list before the first write.
  EXPECT_FALSE(h.SetItemsRight(rights, MenuItemDbHandler::LevelList{"FAJL", "NINCS"}, true, false, false));
  EXPECT_FALSE(h.SetItemRight(rights, "ADAT.NINCS", true, false, false));
  EXPECT_EQ(before, station.Rows("RIGHTS")) << "nothing written";
  try {
    // An unknown id raises where an unknown entry level answers false. The valid command 2 before
    // it is not granted either.
    h.SetItemsRight(rights, Ids{2, 42}, true, false);
    ADD_FAILURE() << "no raise";
  } catch (const QelExceptBaseArg& e) {
    EXPECT_EQ(8, e.GetCode());
    EXPECT_EQ("42", e.GetArgs().Get(1));
  }
  EXPECT_EQ(before, station.Rows("RIGHTS"));

  // The embedded rights: those of the account the menu was loaded for.
  MenuItemDbHandler forAccount(station.Map(), 0, 100, "");
  EXPECT_TRUE(forAccount.SetItemRight(13, true, false));
  // 8 is left from the steps above. 13 is new and brings its parent FAJL (1), which is not Public
  // and so needs a grant of its own.
  EXPECT_EQ((std::set<long>{1, 8, 13}), Granted(100));
  EXPECT_TRUE(forAccount.IsVisible(forAccount.GetItem(13, true)));
  MenuItemDbHandler noAccount(station.Map(), -1, -1, "");
  EXPECT_FALSE(noAccount.SetItemRight(13, true, false)) << "the embedded rights are not loaded";
}

TEST_P(MenuLoader, DisablingWithRevokeDeletesEveryGrantOfTheSubtreeFirst) {
  MenuItemDbHandler h(station.Map(), 0, -1, "");
  // The command alone is named, without children, but disabling goes down to 6 all the same, and
  // so does the deletion of grants, whichever account or role holds them.
  EXPECT_TRUE(h.SetItemEnabled(5, false, false, true));
  for (const Row& r : station.Rows("RIGHTS")) EXPECT_TRUE(r[1] != 5 && r[1] != 6) << r[0] << " " << r[1];
  EXPECT_EQ((std::set<long>{2, 11}), Granted(102)) << "grants of other commands stay";
  const auto rows = Commands(station.Map());
  EXPECT_EQ(0, rows.at(5).flags & 1);
  EXPECT_EQ(0, rows.at(6).flags & 1);
  EXPECT_FALSE(h.GetItem(5, true)->Enabled);
  EXPECT_FALSE(h.GetItem(6, true)->Enabled);
  EXPECT_TRUE(h.GetItem(4, true)->Enabled) << "the parent stays";
}

TEST_P(MenuLoader, EachCommandIsWrittenOnceAndOnlyWhenItsStateChanges) {
  MenuItemDbHandler h(station.Map(), 0, -1, "");
  UpdateCounter counter;
  // 11 is disabled and is written at its first mention; the second finds it enabled already, and
  // so is 2. Three ids give one update, and the answer is still true.
  EXPECT_TRUE(h.SetEnabled(Ids{11, 11, 2}, true, false));
  EXPECT_EQ((std::map<int32_t, int>{{11, 1}}), UpdateCounter::counts);
  EXPECT_FALSE(h.SetEnabled(Ids{11, 42}, true, false)) << "an id without a command";
}

TEST_P(MenuLoader, EnablingBringsAncestorsOneCommandOnlyThoseNeedingARight) {
  struct Case {
    const char* name;
    std::function<bool(MenuItemDbHandler&)> op;
    Ids enabled;  // of 11 ELO, 12 REJTETT (Public), 14 MELY
  };
  // The path is ELO, REJTETT, MELY. A single command skips REJTETT on the way up because a Public
  // command needs no right, a list takes each ancestor, and enabling ELO with children reaches
  // REJTETT from above.
  const std::vector<Case> cases = {
      {"one command", [](MenuItemDbHandler& h) { return h.SetItemEnabled(14, true, false, false); }, {11, 14}},
      {"one entry level",
       [](MenuItemDbHandler& h) { return h.SetItemEnabled("élő.rejtett.mely", true, false, false); },
       {11, 14}},
      {"a list", [](MenuItemDbHandler& h) { return h.SetItemsEnabled(Ids{14}, true, false, false); }, {11, 12, 14}},
      {"a list of entry levels",
       [](MenuItemDbHandler& h) {
         return h.SetItemsEnabled(MenuItemDbHandler::LevelList{"ÉLŐ.REJTETT.MELY"}, true, false, false);
       },
       {11, 12, 14}},
      {"with children", [](MenuItemDbHandler& h) { return h.SetItemEnabled(11, true, true, false); }, {11, 12, 14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RightsStation fresh(GetParam(), Fixtures::AccountsOnly, {SeedFor(GetParam())});
    MenuItemDbHandler h(fresh.Map(), 0, -1, "");
    EXPECT_TRUE(c.op(h));
    Ids enabled;
    const auto rows = Commands(fresh.Map());
    for (const long id : {11L, 12L, 14L}) {
      if (h.GetItem(id, true)->Enabled) enabled.push_back(id);
      // Menu and table are compared command by command, so a state changed on one side alone fails
      // here.
      EXPECT_EQ(h.GetItem(id, true)->Enabled, (rows.at(id).flags & 1) != 0) << id;
    }
    EXPECT_EQ(c.enabled, enabled);
  }
  MenuItemDbHandler h(station.Map(), 0, -1, "");
  const auto rows = Commands(station.Map());
  EXPECT_FALSE(h.SetItemEnabled("ÉLŐ.NINCS", true, false, false));
  EXPECT_FALSE(h.SetItemsEnabled(MenuItemDbHandler::LevelList{"ÉLŐ", "NINCS"}, true, false, false));
  EXPECT_EQ(rows, Commands(station.Map())) << "nothing written for a missing entry level";
}

TEST_P(MenuLoader, AWriterInsideAnotherTransactionLeavesItsEndToTheOwner) {
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "the owner commits" : "the owner rolls back");
    // The second map shows what others can see, which is committed data, while the first holds the
    // open transaction.
    DbDescMap second;
    station.OpenSecond(second);
    const auto before = Commands(second);
    // A new handler in each round reads the menu afresh from the table, after the first round
    // ended in a rollback.
    MenuItemDbHandler h(station.Map(), 0, -1, "");
    ASSERT_TRUE(station.Map().BeginTrans("KULSO"));
    // Command 14 is stored with flags 0, so this enables it. The state is surely a change, and a
    // write takes place inside the outer transaction.
    EXPECT_TRUE(h.SetItemEnabled(14, !before.at(14).flags, false, false));
    _MenuItem moved = *h.GetItem(10, true);
    moved.ParentId = 1;
    moved.Order = 1;
    EXPECT_TRUE(h.Replace(moved, true, true, false));
    EXPECT_EQ(before, Commands(second)) << "another workplace sees nothing yet";
    // 0 proves that neither writer ended the transaction it had joined. The tables seen from
    // outside then differ exactly when the owner commits.
    EXPECT_EQ(0, station.Map().TransactionEnd(commit)) << "the transaction is still the owner's";
    EXPECT_EQ(commit, before != Commands(second));
    if (commit) {
      EXPECT_EQ(1, Commands(second).at(10).order);
    }
  }
}

TEST_P(MenuLoader, AWriterFailingInItsOwnTransactionLeavesDatabaseAndMenuAsBefore) {
  MenuItemDbHandler h(station.Map(), 0, -1, "");
  const auto rows = Commands(station.Map());
  const auto rights = station.Rows("RIGHTS");
  {
    righttest::FailingCalls failing;
    // Disabling 4 with its subtree 5 and 6 deletes the grants first and then writes the commands.
    // Refusing row 6 makes it fail with part of that work done.
    failing.FailUpdate(kCommands, 0, 6, 10006);
    EXPECT_THROW(h.SetItemEnabled(4, false, false, true), DbDescError);
  }
  EXPECT_EQ(rows, Commands(station.Map()));
  EXPECT_EQ(rights, station.Rows("RIGHTS")) << "the revoked grants came back with the rollback";
  EXPECT_EQ((Ids{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13}), [&] {
    // The list is the set of commands enabled at load. 50 is removed because it is loaded, and so
    // listed, only in the layout without APP_ID.
    Ids ids = Enabled(h);
    ids.erase(std::remove(ids.begin(), ids.end(), 50L), ids.end());
    return ids;
  }()) << "the commands written before the failure are enabled again in the menu";
  EXPECT_TRUE(station.Map().BeginTrans("UTANA")) << "no transaction was left open";
  station.Map().EndTrans(false);
}

TEST_P(MenuLoader, AJoinedWriterThatFailsMakesTheOwnersCommitFail) {
  MenuItemDbHandler h(station.Map(), 0, -1, "");
  const auto rows = Commands(station.Map());
  ASSERT_TRUE(station.Map().BeginTrans("KULSO"));
  EXPECT_TRUE(h.SetItemEnabled(14, true, false, false));
  {
    righttest::FailingCalls failing;
    failing.FailUpdate(kCommands, 0, 5, 10006);
    EXPECT_THROW(h.SetItemEnabled(5, false, false, false), DbDescError);
  }
  // The failed writer cannot roll back a transaction it does not own, so the owner's commit is
  // refused with 10009. The earlier enabling of 14, which had succeeded, is lost with it.
  EXPECT_EQ(10009, station.Map().TransactionEnd(true));
  EXPECT_EQ(rows, Commands(station.Map()));
}

// Each TEST_P above runs once for each layout, and the layout's name is added to the test name, so
// a failure tells which table structure it happened on.
INSTANTIATE_TEST_SUITE_P(ThreeLayouts, MenuLoader,
                         ::testing::Values(Layout::WithAppId, Layout::Older, Layout::NoOptional),
                         [](const auto& info) { return righttest::LayoutName(info.param); });

}  // namespace
