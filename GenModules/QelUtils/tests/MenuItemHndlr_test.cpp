// The in-memory menu on small menus built here: the build and its order, look-ups by id, entry
// level and name, walks over paths and children, links, and the maintenance operations with their
// failures raised or answered.
#include "QelUtils/MenuItemHndlr.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "RaisedFailure.h"

namespace {

using Strings = std::vector<std::string>;
using Ids = std::vector<long>;
using qeltest::Catch;
using qeltest::Raised;

// Fills the texts from one raw name: "A%X%" gives the ShortName "A", the LinkName "X" and the Name
// "Név A%X%". Parent 0 is the top level, and Order stays 0 unless given, which leaves siblings in
// load order.
_MenuItem Cmd(long id, long parent, const std::string& raw, long order = 0) {
  _MenuItem item;
  item.Id = id;
  item.ParentId = parent;
  item.Order = order;
  item.RawShortName = raw;
  MenuItemHandler::SplitShortName(raw, item.ShortName, item.LinkName);
  item.Name = "Név " + raw;
  return item;
}

// Ids of the built tree, depth first, with their keys: "1:10(1:11 2:12) 2:20".
std::string TreeText(const MenuTree& node) {
  std::ostringstream out;
  bool first = true;
  // Only the values of the children are read, never that of the node passed in, so the root of the
  // tree can be given as it is.
  for (const auto& [key, child] : node.GetChildren()) {
    out << (first ? "" : " ") << key << ":" << child->GetValue()->Id;
    if (!child->GetChildren().empty()) out << "(" << TreeText(*child) << ")";
    first = false;
  }
  return out.str();
}

Ids IdsOf(const MenuItemHandler::ItemList& items) {
  Ids ids;
  for (const _MenuItem* item : items) ids.push_back(item->Id);
  return ids;
}

// Everything the handler holds, as text, to show that a failed operation changed nothing.
std::string Dump(const MenuItemHandler& h) {
  std::ostringstream out;
  // Only ids from 0 to 99 are looked at, so the tests must stay in that range for a change to
  // show. Look-ups do not raise, and gaps in the ids are passed over.
  for (long id = 0; id < 100; ++id)
    if (const _MenuItem* i = h.GetItem(id, false)) {
      out << i->Id << "," << i->ParentId << "," << i->ShortName << "," << i->Name << "," << i->Order << ","
          << i->ModuleId << "," << i->IconId << "," << i->Enabled << ";";
      std::map<long, _MenuParam*> params;
      h.GetItemParams(id, params);
      for (const auto& [pid, p] : params) out << "p" << pid << "=" << p->ParName << ":" << p->ParValue << ";";
    }
  // A missing module prints as an empty name, so one that was wrongly added or erased changes the
  // text.
  for (long m = 0; m < 10; ++m) out << "m" << m << "=" << h.GetModName(m, false) << ";";
  MenuItemHandler::NameMap icons;
  h.GetIconNames(icons);
  // The first data byte stands for the whole picture. Test icons must therefore differ in it to be
  // told apart here.
  for (const auto& [id, name] : icons)
    out << "i" << id << "=" << name << ":" << int(h.GetIcon(id, false)->Data[0]) << ";";
  return out.str();
}

// A menu of two levels: 1 A (2 B, 3 C), 4 D (5 B), built.
class SmallMenu : public ::testing::Test {
protected:
  // The tree is built last, once everything is stored. Commands that a test inserts afterwards are
  // found by id and by parent at once, but have no node until the test calls Build again.
  SmallMenu() {
    for (const _MenuItem& item :
         {Cmd(1, 0, "A", 1), Cmd(2, 1, "B", 1), Cmd(3, 1, "C", 2), Cmd(4, 0, "D", 2), Cmd(5, 4, "B", 1)})
      h.insert(item, true);
    h.insertModule(1, "Modul", true);
    // Parameter 10 belongs to command 2, with the name "P" and the value "V".
    h.insertParam({10, 2, "P", "V"}, true);
    _MenuIcon icon;
    icon.Id = 7;
    icon.Name = "ikon";
    icon.Data[0] = 0x42;
    h.insertIcon(icon, true);
    h.Build();
  }
  MenuItemHandler h;
};

TEST(MenuBuild, OrdersSiblingsByOrderKeepsLoadOrderOfEqualOnesAndRenumbersEveryLevel) {
  struct Case {
    const char* name;
    std::vector<_MenuItem> items;  // in load order
    std::string tree;
  };
  // Orders 30, 10 and 20 put commands 2, 3, 1 in that sequence, and the keys become 1, 2, 3. In
  // the second case 3 and 1 share Order 5, and 3 comes first because it was loaded first, not
  // because of its id.
  const std::vector<Case> cases = {
      {"by Order", {Cmd(1, 0, "A", 30), Cmd(2, 0, "B", 10), Cmd(3, 0, "C", 20)}, "1:2 2:3 3:1"},
      {"equal Orders in load order", {Cmd(3, 0, "C", 5), Cmd(1, 0, "A", 5), Cmd(2, 0, "B", 1)}, "1:2 2:3 3:1"},
      {"every level",
       {Cmd(1, 0, "A", 2), Cmd(2, 0, "B", 1), Cmd(11, 1, "X", 9), Cmd(12, 1, "Y", 4), Cmd(21, 2, "X", 0)},
       "1:2(1:21) 2:1(1:12 2:11)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuItemHandler h;
    for (const _MenuItem& item : c.items) h.insert(item, true);
    h.Build();
    EXPECT_TRUE(h.IsBuilt());
    EXPECT_EQ(c.tree, TreeText(h.GetTree()));
    for (const auto& [key, node] : h.GetTree().GetChildren()) {
      // Build writes the new number back into the stored command, so Order and the key of the node
      // agree on both levels afterwards.
      EXPECT_EQ(key, node->GetValue()->Order);
      for (const auto& [k2, n2] : node->GetChildren()) EXPECT_EQ(k2, n2->GetValue()->Order);
    }
  }
}

TEST(MenuBuild, ADuplicateShortNameAmongSiblingsRaises16WithTheLaterOnesEntryLevel) {
  struct Case {
    const char* name;
    std::vector<_MenuItem> items;
    std::string level;
  };
  // In the second case "A%X%" and "A%Y%" both have the ShortName "A". The link part does not make
  // siblings distinct, and the failure names the full level "M.A".
  const std::vector<Case> cases = {
      {"top level, later in Order", {Cmd(1, 0, "A", 2), Cmd(2, 0, "A", 1)}, "A"},
      {"link parts differ only", {Cmd(1, 0, "M", 1), Cmd(2, 1, "A%X%", 1), Cmd(3, 1, "A%Y%", 2)}, "M.A"},
  };
  for (const bool builtBefore : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (builtBefore ? ", built before" : ""));
      MenuItemHandler h;
      // Building the empty menu sets the built flag, so the check at the end can show that a
      // failed build leaves the flag as it was, on or off.
      if (builtBefore) h.Build();
      for (const _MenuItem& item : c.items) h.insert(item, true);
      const Raised r = Catch([&] { h.Build(); });
      EXPECT_EQ(16, r.code);
      EXPECT_EQ(Strings{c.level}, r.args);
      EXPECT_EQ("MenuItemHandler::BuildMenuTree", r.function);
      EXPECT_EQ(builtBefore, h.IsBuilt());
    }
  }
}

TEST(MenuBuild, EqualNamesUnderDifferentParentsBuild) {
  MenuItemHandler h;
  // A short name has to be unique only among the children of one parent, so the two X commands do
  // not clash.
  for (const _MenuItem& item : {Cmd(1, 0, "A", 1), Cmd(2, 0, "B", 2), Cmd(3, 1, "X"), Cmd(4, 2, "X")})
    h.insert(item, true);
  h.Build();
  EXPECT_EQ("1:1(1:3) 2:2(1:4)", TreeText(h.GetTree()));
}

TEST(MenuBuild, UnreachableCommandsStayOutButAreFoundAndIdZeroIsSkipped) {
  MenuItemHandler h;
  // Command 2 hangs under an id that is not stored, and 3 and 4 are each other's parent, so none
  // of them can be reached from the top. Id 0 with parent 0 would be its own child, and 0 already
  // means the top level.
  for (const _MenuItem& item : {Cmd(1, 0, "A", 1), Cmd(2, 99, "DANGLING"), Cmd(3, 4, "CYCLE1"), Cmd(4, 3, "CYCLE2"),
                                Cmd(0, 0, "ZERO"), Cmd(5, 0, "B", 2)})
    h.insert(item, true);
  h.Build();
  EXPECT_EQ("1:1 2:5", TreeText(h.GetTree()));
  for (const long id : {2L, 3L, 4L, 0L}) EXPECT_NE(nullptr, h.GetItem(id, false)) << id;
  // Walks over the cycle end.
  MenuItemHandler::ItemList path;
  // The walk goes from 3 up to 4, meets 3 again and stops. The result starts with the topmost
  // command, hence 4 before 3.
  EXPECT_TRUE(h.GetPath(3, path, 0, true, false));
  EXPECT_EQ((Ids{4, 3}), IdsOf(path));
  EXPECT_EQ("CYCLE2.CYCLE1", h.GetEntryLevel(3, 0, false, false));
  Ids ids;
  // Going down from 3 reaches 4 and then 3 again. The starting command is not listed among its own
  // descendants, so 4 alone remains.
  EXPECT_TRUE(h.GetChildIds(3, ids, false, true));
  EXPECT_EQ((Ids{4}), ids);
}

TEST_F(SmallMenu, EntryLevelsAreComparedInCapitalsAndMustResolveEveryLevel) {
  _MenuItem lower = Cmd(6, 0, "a", 3);
  // In capitals this is a second "A" on the top level, with a "b" of its own under it. "a.b" must
  // still give 2, the B under command 1, and not 7.
  h.insert(lower, true);
  h.insert(Cmd(7, 6, "b"), true);
  // Found below as "élő", so the folding here covers accented letters too, not just a-z.
  h.insert(Cmd(8, 0, "ÉLŐ", 4), true);
  struct Case {
    const char* level;
    long found;  // 0: none
  };
  // An empty part matches no command, so a doubled, leading or trailing dot makes the whole
  // look-up fail; it is not skipped.
  const std::vector<Case> cases = {
      {"a.b", 2}, {"A.B", 2}, {"d.b", 5}, {"élő", 8}, {"A", 1}, {"A..B", 0}, {"A.", 0}, {".A", 0}, {"A.X", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const _MenuItem* item = h.GetItem(c.level, false);
    EXPECT_EQ(c.found, item ? item->Id : 0);
    // The same look-up in its longer form: start at parent 0, raise on failure, compare without
    // link parts. The failure carries the entry level as it was asked for.
    const Raised r = Catch([&] { h.GetItem(c.level, 0L, true, false); });
    if (c.found == 0) {
      EXPECT_EQ(8, r.code);
      EXPECT_EQ((Strings{"EntryLevel", c.level}), r.args);
      EXPECT_EQ("MenuItemHandler::GetItem", r.function);
      EXPECT_EQ("GenModules/QelUtils/MenuItemHndlr", r.file);
    } else {
      EXPECT_EQ(0, r.code);
    }
  }
  EXPECT_EQ(nullptr, h.GetItem("", true)) << "an empty entry level is no failure";
  // B exists under both A and D. Starting at parent 4 leaves only the one under D.
  EXPECT_EQ(5, h.GetItem("B", 4L, false, false)->Id) << "from a start parent";
}

TEST_F(SmallMenu, SubTreesAndChildItemsCompareTheTextUnchanged) {
  EXPECT_EQ(2, h.GetSubTree("A.B", false)->GetValue()->Id);
  EXPECT_EQ(5, h.GetSubTree("D.B", false)->GetValue()->Id);
  // The tree is searched with the exact text, so the small letters that GetItem accepts find
  // nothing here.
  EXPECT_EQ(nullptr, h.GetSubTree("a.b", false));
  struct Case {
    const char* level;
    Strings args;
  };
  // The argument is the rest of the level from the first part that was not found: "A.X" fails at
  // "X", while "X.B" fails at once and is reported whole.
  for (const Case& c : std::vector<Case>{
           {"A.X", {"EntryLevel", "X"}}, {"X.B", {"EntryLevel", "X.B"}}, {"A.B.C", {"EntryLevel", "C"}}}) {
    SCOPED_TRACE(c.level);
    const Raised r = Catch([&] { h.GetSubTree(c.level, true); });
    EXPECT_EQ(8, r.code);
    EXPECT_EQ(c.args, r.args);
  }
  EXPECT_EQ(3, h.GetChildItem(1, "C", false, false)->Id);
  // Children are compared by exact text as well: "C" is there, "c" is not.
  EXPECT_EQ(nullptr, h.GetChildItem(1, "c", false, false));
  const Raised r = Catch([&] { h.GetChildItem(1, "X", true, false); });
  EXPECT_EQ(8, r.code);
  EXPECT_EQ((Strings{"MenuItem", "1"}), r.args) << "the arguments name the parent";
}

TEST_F(SmallMenu, RawNamesReachLinkParts) {
  // Stored with the ShortName "L" and the link part "B". No build follows, because these look-ups
  // need no node in the tree.
  h.insert(Cmd(6, 1, "L%B%"), true);
  EXPECT_EQ(6, h.GetChildItem(1, "L%B%", false, true)->Id);
  // Without the raw flag the text is compared with the ShortName "L", so the form with percent
  // signs does not match.
  EXPECT_EQ(nullptr, h.GetChildItem(1, "L%B%", false, false));
  // Raw names in an entry level are still compared in capitals.
  EXPECT_EQ(6, h.GetItem("a.l%b%", false, true)->Id);
  EXPECT_EQ("A.L%B%", h.GetEntryLevel(6, 0, false, true));
  EXPECT_EQ("A.L", h.GetEntryLevel(6, 0, false, false));
}

TEST_F(SmallMenu, PathsAndEntryLevelsWithAndWithoutAStopIdAndSelf) {
  h.insert(Cmd(6, 2, "E"), true);
  struct Case {
    const char* name;
    long id, stop;
    bool self;
    Ids path;
    std::string level;
  };
  // The stop id belongs to the result: from 6 with stop 2 the path is 2, 6. Leaving self out
  // shortens the path only; the entry level still ends with the command's own name, as the second
  // case shows.
  const std::vector<Case> cases = {
      {"whole path with self", 6, 0, true, {1, 2, 6}, "A.B.E"},
      {"whole path without self", 6, 0, false, {1, 2}, "A.B.E"},
      {"stopping at the parent", 6, 2, true, {2, 6}, "B.E"},
      {"stopping at itself", 6, 6, true, {6}, "E"},
      {"top level without self", 1, 0, false, {}, "A"},
      {"id 0", 0, 0, true, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list starts with a foreign command in it, to show that GetPath replaces the content,
    // while GetPathIds below adds to its list.
    MenuItemHandler::ItemList path{h.GetItem(4, true)};
    EXPECT_EQ(!c.path.empty(), h.GetPath(c.id, path, c.stop, c.self, false));
    EXPECT_EQ(c.path, IdsOf(path)) << "the list is emptied first";
    Ids ids{99};
    h.GetPathIds(c.id, ids, c.stop, c.self, false);
    Ids expected{99};
    expected.insert(expected.end(), c.path.begin(), c.path.end());
    EXPECT_EQ(expected, ids) << "ids are appended";
    EXPECT_EQ(c.level, h.GetEntryLevel(c.id, c.stop, false, false));
  }
  // An unknown id gives an empty text when raising is off, the same answer as for id 0; with
  // raising on it is failure 8.
  EXPECT_EQ("", h.GetEntryLevel(42, 0, false, false));
  EXPECT_EQ(8, Catch([&] { h.GetEntryLevel(42, 0, true, false); }).code);
  MenuItemHandler::ItemList none;
  EXPECT_EQ(8, Catch([&] { h.GetPath(42, none, 0, true, true); }).code);
}

TEST_F(SmallMenu, RightPathsLeavePublicCommandsOut) {
  h.insert(Cmd(6, 2, "E"), true);
  // Works on a copy and hands it back through replace. The path to 6 is 1, 2, 6, and with 2 public
  // only 1 and 6 remain.
  _MenuItem b = *h.GetItem(2, true);
  b.Public = true;
  h.replace(b, true);
  Ids ids;
  EXPECT_TRUE(h.GetRightPathIds(6, ids, 0, true, true));
  EXPECT_EQ((Ids{1, 6}), ids);
  EXPECT_EQ(8, Catch([&] {
                 Ids x;
                 h.GetRightPathIds(42, x, 0, false, true);
               }).code);
}

TEST_F(SmallMenu, GetChildrenAppendsInOrderOrLoadOrderAndDescendsDepthFirst) {
  // The build gave 2 and 3 the Orders 1 and 2. With Order 0 and the last place in loading, 6 comes
  // first in one sequence and last in the other, so the two can be told apart.
  h.insert(Cmd(6, 1, "F", 0), true);  // after the build: Order 0, loaded last
  h.insert(Cmd(7, 2, "G"), true);
  struct Case {
    const char* name;
    bool ordered, recursive;
    Ids ids;
  };
  // In the recursive cases each child is followed at once by its own descendants: 7 comes right
  // after 2, before the next sibling.
  for (const Case& c : std::vector<Case>{{"load order", false, false, {2, 3, 6}},
                                         {"ordered", true, false, {6, 2, 3}},
                                         {"recursive", false, true, {2, 7, 3, 6}},
                                         {"ordered and recursive", true, true, {6, 2, 7, 3}}}) {
    SCOPED_TRACE(c.name);
    MenuItemHandler::ItemList items{h.GetItem(4, true)};
    EXPECT_TRUE(h.GetChildren(1, items, c.ordered, c.recursive));
    Ids expected{4};
    expected.insert(expected.end(), c.ids.begin(), c.ids.end());
    EXPECT_EQ(expected, IdsOf(items));
  }
  MenuItemHandler::ItemList held{h.GetItem(4, true)};
  // The answer tells whether the list holds anything, not whether this call added something. A
  // caller that wants to know about children must pass an empty list.
  EXPECT_TRUE(h.GetChildren(3, held, true, true)) << "no children, but the list is not empty";
  MenuItemHandler::ItemList none;
  EXPECT_FALSE(h.GetChildren(3, none, true, true));
}

TEST(MenuLinks, SplitShortNameCutsTheLinkPart) {
  struct Case {
    const char* raw;
    std::string shortName, linkName;
  };
  // The text between the first two percent signs is the link part, and what surrounds it is
  // joined: "A%B%C" gives "AC" and "B". A missing second sign takes the rest, so "A%" sets an
  // empty link part, but with no sign at all linkName is not written.
  for (const Case& c : std::vector<Case>{{"A%B%C", "AC", "B"},
                                         {"A%B", "A", "B"},
                                         {"A%", "A", ""},
                                         {"%B%", "", "B"},
                                         {"PLAIN", "PLAIN", "kept"},
                                         {"A%%", "A", ""}}) {
    SCOPED_TRACE(c.raw);
    // Both start with a text of their own, so that a value left alone can be told from one set to
    // empty.
    std::string shortName = "old", linkName = "kept";
    MenuItemHandler::SplitShortName(c.raw, shortName, linkName);
    EXPECT_EQ(c.shortName, shortName);
    EXPECT_EQ(c.linkName, linkName);
  }
}

TEST(MenuLinks, TheFirstLinkableOfTheNameInLoadOrderIsTheTarget) {
  MenuItemHandler h;
  _MenuItem link = Cmd(1, 0, "UGRAS%CEL%");
  link.Link = true;
  // Has the wanted name and is loaded first, but is not Linkable, so the search has to pass over
  // it.
  _MenuItem plain = Cmd(2, 0, "CEL");
  // The candidates have different parents, one of them not even stored: targets are searched among
  // all commands, not just the siblings of the link.
  _MenuItem second = Cmd(3, 5, "CEL");
  second.Linkable = true;
  _MenuItem third = Cmd(4, 6, "CEL");
  third.Linkable = true;
  _MenuItem broken = Cmd(5, 0, "ROSSZ%NINCS%");
  broken.Link = true;
  // The list is inserted from left to right, which sets the load order. Were third put before
  // second, the target would be 4.
  for (const _MenuItem& item : {link, plain, second, third, broken}) h.insert(item, true);
  EXPECT_EQ(3, h.GetLinkedItem(1, true)->Id);
  EXPECT_EQ(3, h.ResolveLink(1, true)->Id);
  EXPECT_EQ(2, h.ResolveLink(2, true)->Id) << "a command without Link is itself";
  EXPECT_EQ(nullptr, h.GetLinkedItem(5, false));
  const Raised r = Catch([&] { h.ResolveLink(5, true); });
  EXPECT_EQ(8, r.code);
  // The failure names the link's own ShortName, not the target "NINCS" that could not be found.
  EXPECT_EQ((Strings{"MenuItem", "ROSSZ"}), r.args);
  EXPECT_EQ(8, Catch([&] { h.GetLinkedItem(42, true); }).code);
  EXPECT_EQ(nullptr, h.ResolveLink(42, false));
}

TEST_F(SmallMenu, EveryFailingMaintenanceOperationRaisesOrAnswersAndChangesNothing) {
  struct Case {
    const char* name;
    // The second argument is the raise flag. Operations that return a pointer or a text are turned
    // into true or false here, so that one check fits them all.
    std::function<bool(MenuItemHandler&, bool)> op;  // true when it answered success
    int code;
    Strings args;
    const char* function;
  };
  _MenuIcon icon;
  icon.Id = 7;
  icon.Name = "masik";
  // Differs from the fixture's 0x42 in the byte that Dump prints, so an icon overwritten by the
  // refused insert would be noticed.
  icon.Data[0] = 0x99;
  _MenuIcon missingIcon = icon;
  missingIcon.Id = 8;
  // clang-format off
  const std::vector<Case> cases = {
      {"insert of a present id", [](MenuItemHandler& m, bool r) { return m.insert(Cmd(2, 0, "UJ"), r) != nullptr; },
       15, {"UJ"}, "MenuItemHandler::insert"},
      {"replace of a missing id", [](MenuItemHandler& m, bool r) { return m.replace(Cmd(9, 0, "X"), r); },
       8, {"MenuItem", "9"}, "MenuItemHandler::replace"},
      {"erase of a missing id", [](MenuItemHandler& m, bool r) { return m.erase(9, r); },
       8, {"MenuItem", "9"}, "MenuItemHandler::erase"},
      {"insertModule of a present id", [](MenuItemHandler& m, bool r) { return m.insertModule(1, "Uj", r); },
       15, {"1", "Uj"}, "MenuItemHandler::insertModule"},
      {"replaceModule of a missing id", [](MenuItemHandler& m, bool r) { return m.replaceModule(2, "Uj", r); },
       8, {"MonId", "2"}, "MenuItemHandler::replaceModule"},
      {"eraseModule of a missing id", [](MenuItemHandler& m, bool r) { return m.eraseModule(2, r); },
       8, {"MonId", "2"}, "MenuItemHandler::eraseModule"},
      {"insertParam of a present id",
       [](MenuItemHandler& m, bool r) { return m.insertParam({10, 3, "Q", "W"}, r) != nullptr; },
       15, {"Q"}, "MenuItemHandler::insertParam"},
      {"replaceParam of a missing id", [](MenuItemHandler& m, bool r) { return m.replaceParam({11, 3, "Q", "W"}, r); },
       8, {"MenuParam", "11"}, "MenuItemHandler::replaceParam"},
      {"eraseParam of a missing id", [](MenuItemHandler& m, bool r) { return m.eraseParam(11, r); },
       8, {"MenuParam", "11"}, "MenuItemHandler::eraseParam"},
      {"insertIcon of a present id", [icon](MenuItemHandler& m, bool r) { return m.insertIcon(icon, r) != nullptr; },
       15, {"masik"}, "MenuItemHandler::insertIcon"},
      {"replaceIcon of a missing id", [missingIcon](MenuItemHandler& m, bool r) { return m.replaceIcon(missingIcon, r); },
       8, {"MenuIcon", "8"}, "MenuItemHandler::replaceIcon"},
      {"eraseIcon of a missing id", [](MenuItemHandler& m, bool r) { return m.eraseIcon(8, r); },
       8, {"MenuIcon", "8"}, "MenuItemHandler::eraseIcon"},
      {"GetItem of a missing id", [](MenuItemHandler& m, bool r) { return m.GetItem(9, r) != nullptr; },
       8, {"MenuItem", "9"}, "MenuItemHandler::GetItem"},
      {"GetModName of a missing id", [](MenuItemHandler& m, bool r) { return !m.GetModName(2, r).empty(); },
       8, {"MonId", "2"}, "MenuItemHandler::GetModName"},
      {"GetIcon of a missing id", [](MenuItemHandler& m, bool r) { return m.GetIcon(8, r) != nullptr; },
       8, {"MenuIcon", "8"}, "MenuItemHandler::GetIcon"},
  };
  // clang-format on
  const std::string before = Dump(h);
  const std::string tree = TreeText(h.GetTree());
  for (const Case& c : cases) {
    // Both ways run on the same handler, one case after the other. That works only because none of
    // them may change anything, so a case that does also upsets those after it.
    for (const bool raise : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (raise ? ", raised" : ", answered"));
      // Starts as true, so the check for false below passes only if the operation really answered.
      bool answer = true;
      const Raised r = Catch([&] { answer = c.op(h, raise); });
      if (raise) {
        EXPECT_EQ(c.code, r.code);
        EXPECT_EQ(c.args, r.args);
        EXPECT_EQ(c.function, r.function);
      } else {
        EXPECT_EQ(0, r.code);
        EXPECT_FALSE(answer);
      }
      EXPECT_EQ(before, Dump(h));
      // The tree is compared on its own, because Dump reads the stored commands and not the nodes.
      EXPECT_EQ(tree, TreeText(h.GetTree()));
    }
  }
  EXPECT_EQ("", h.GetModName(-1, true)) << "no module is no failure";
}

TEST_F(SmallMenu, ReplaceToAnotherParentGoesLastThereAndReachesTheTreeAtTheNextBuild) {
  // Gives command 2 the new parent 4, a new short name and Order 1, the same Order that 5 already
  // has there.
  _MenuItem moved = Cmd(2, 4, "B2", 1);
  moved.Name = "Új név";
  ASSERT_TRUE(h.replace(moved, true));
  const _MenuItem* stored = h.GetItem(2, true);
  const MenuTree* node = h.GetSubTree("A.B2", false);
  ASSERT_NE(nullptr, node) << "the tree shows the new texts at once, under the old parent";
  EXPECT_EQ("Új név", node->GetValue()->Name);
  // The node dates from the build before the replacement. Equal pointers mean that the command was
  // overwritten in place; a new object would leave the node pointing at the old one.
  EXPECT_EQ(stored, node->GetValue()) << "the command kept its address";
  EXPECT_EQ(nullptr, h.GetChildItem(1, "B", false, false));
  EXPECT_EQ(stored, h.GetChildItem(4, "B2", false, false));
  Ids ids;
  h.GetChildIds(4, ids, false, false);
  EXPECT_EQ((Ids{5, 2}), ids) << "last in the new parent's load order";
  // Commands 5 and 2 both have Order 1, so load order decides and 2 gets the key 2. Build runs
  // inside the lambda, after all checks of the old tree.
  EXPECT_EQ("1:1(1:3) 2:4(1:5 2:2)", [&] {
    h.Build();
    return TreeText(h.GetTree());
  }());
}

TEST_F(SmallMenu, EraseTakesTheNodeWithItsSubtreeAndKeepsTheChildrenStored) {
  h.insert(Cmd(6, 2, "E"), true);
  // Command 6 needs a node under 2 first, or the test could not show that erasing takes the whole
  // branch away.
  h.Build();
  ASSERT_EQ("1:1(1:2(1:6) 2:3) 2:4(1:5)", TreeText(h.GetTree()));
  ASSERT_TRUE(h.erase(2, true));
  // Erasing does not renumber: 3 keeps the key 2, leaving a gap until the next Build makes it 1.
  EXPECT_EQ("1:1(2:3) 2:4(1:5)", TreeText(h.GetTree())) << "no node points at the freed command";
  EXPECT_EQ(nullptr, h.GetSubTree("A.B", false));
  EXPECT_NE(nullptr, h.GetItem(6, false)) << "its child stays stored";
  std::map<long, _MenuParam*> params;
  EXPECT_FALSE(h.GetItemParams(2, params)) << "its parameters went with it";
  h.Build();
  EXPECT_EQ("1:1(1:3) 2:4(1:5)", TreeText(h.GetTree()));
  // Its parent is gone, so 6 can no longer be reached and the new tree leaves it out, yet it can
  // still be looked up by id.
  EXPECT_NE(nullptr, h.GetItem(6, false));
}

TEST_F(SmallMenu, ClearEmptiesEverythingButKeepsTheBuiltFlag) {
  ASSERT_TRUE(h.IsBuilt());
  h.Clear();
  EXPECT_TRUE(h.IsEmpty());
  // The flag says only that a build once succeeded. After Clear it is no sign that the menu holds
  // commands.
  EXPECT_TRUE(h.IsBuilt());
  EXPECT_TRUE(h.GetTree().GetChildren().empty());
  EXPECT_EQ("", h.GetModName(1, false));
  MenuItemHandler::NameMap icons;
  EXPECT_FALSE(h.GetIconNames(icons));
  MenuItemHandler fresh;
  EXPECT_TRUE(fresh.IsEmpty());
  EXPECT_FALSE(fresh.IsBuilt());
}

TEST_F(SmallMenu, ParametersAndIconsAreKeptByIdAndByCommand) {
  ASSERT_TRUE(h.insertParam({11, 2, "Q", "W"}, true));
  // Changes the owner too: parameter 10 moves from command 2 to 3, so command 2 is left with 11
  // alone.
  ASSERT_TRUE(h.replaceParam({10, 3, "P2", "V2"}, true));
  std::map<long, _MenuParam*> params;
  EXPECT_TRUE(h.GetItemParams(2, params));
  EXPECT_EQ((std::vector<long>{11}), [&] {
    std::vector<long> ids;
    for (const auto& [id, p] : params) ids.push_back(id);
    return ids;
  }());
  EXPECT_TRUE(h.GetItemParams(3, params));
  EXPECT_EQ("V2", params.at(10)->ParValue);
  // Drops the parameters of command 3 and leaves those of the others; 11 is still there to be
  // erased by its id below.
  h.eraseItemParams(3);
  EXPECT_FALSE(h.GetItemParams(3, params));
  EXPECT_TRUE(h.eraseParam(11, true));
  EXPECT_FALSE(h.GetItemParams(2, params));

  _MenuIcon icon;
  icon.Id = 7;
  icon.Name = "uj";
  icon.Data.fill(0x5A);
  ASSERT_TRUE(h.replaceIcon(icon, true));
  // Compares the full data, not just the first byte, since every byte was set to 0x5A.
  EXPECT_EQ(icon.Data, h.GetIcon(7, true)->Data);
  EXPECT_TRUE(h.replaceModule(1, "Masik", true));
  EXPECT_EQ("Masik", h.GetModName(1, true));
  EXPECT_TRUE(h.eraseModule(1, true));
  EXPECT_TRUE(h.eraseIcon(7, true));
}

// Names of a language from a subclass, as the loader gives them.
class NamedMenu : public MenuItemHandler {
public:
  // Returning false means that there are no names for the language, and SetLanguage then leaves
  // the present ones as they are.
  bool GetItemNames(NameMap& names, const std::string& language) override {
    if (language != "EN") return false;
    names.emplace(1, "File");
    // No command 42 is stored. SetLanguage has to pass over such a name without failing or
    // creating a command.
    names.emplace(42, "Nobody");
    return true;
  }
};

TEST(MenuNames, SetLanguageRenamesOnlyTheCommandsNamed) {
  NamedMenu h;
  h.insert(Cmd(1, 0, "A"), true);
  h.insert(Cmd(2, 0, "B"), true);
  h.SetLanguage("DE");
  EXPECT_EQ("Név A", h.GetItem(1, true)->Name);
  h.SetLanguage("EN");
  EXPECT_EQ("File", h.GetItem(1, true)->Name);
  // A command that the language does not name keeps the name it had.
  EXPECT_EQ("Név B", h.GetItem(2, true)->Name);
  MenuItemHandler plain;
  MenuItemHandler::NameMap names{{5, "x"}};
  EXPECT_FALSE(plain.GetItemNames(names, "EN"));
  // The base class answers false and does not touch the map, so the entry put in beforehand is
  // still there.
  EXPECT_EQ(1u, names.size());
  MenuItemHandler::TranslationMap translations;
  EXPECT_FALSE(plain.GetItemTranslations(translations, 1));
  MenuItemHandler::AllTranslations all;
  EXPECT_FALSE(plain.GetAllTranslations(all));
}

TEST(MenuVisibility, PublicOrEnabledShows) {
  MenuItemHandler h;
  // Bit 0 stands for Enabled and bit 1 for Public, so 0 to 3 covers all four combinations; only 0,
  // with neither set, is hidden.
  for (const int flags : {0, 1, 2, 3}) {
    _MenuItem item;
    item.Enabled = flags & 1;
    item.Public = flags & 2;
    EXPECT_EQ(flags != 0, h.IsVisible(&item)) << flags;
  }
  // A null command is simply not visible, so the result of a look-up that found nothing can be
  // passed straight on.
  EXPECT_FALSE(h.IsVisible(nullptr));
}

}  // namespace
