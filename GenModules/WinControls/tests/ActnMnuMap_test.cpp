// The action-menu map over one level of a seeded menu: look-ups by name with and without a
// level below, recording before Init, visibility of actions, and rebuilding an action list in
// menu order with categories, also with more commands on the level than the other actions' keys.
#include "WinControls/ActnMnuMap.h"

#include <gtest/gtest.h>

#include <fstream>

#include "MenuFixture.h"
#include "QelTest.h"

using actnmnutest::ExpectMissing;
using actnmnutest::MenuStation;

namespace actnmnumap_test {

// Each test runs one ActnMnuMap against a fresh MenuStation, so no links or actions carry over
// from test to test. Init ties the map to the handler and to the level FOABLAK; Insert connects an
// action to a command, and showing, updating and building work from those connections. Members are
// destroyed in reverse order of declaration, so the map goes before the handler it was initialised
// with. The last test brings its own menu in a temporary seed.
class ActnMnuMapTest : public ::testing::Test {
protected:
  bool InitMap() {
    return map.Init(&menu.handler, "FOABLAK", [this](vcl::TAction*) { ++executed; }, {});
  }
  std::vector<std::pair<std::string, std::string>> Listed() {
    std::vector<std::pair<std::string, std::string>> out;
    for (vcl::TAction* a : list.AllActions()) out.emplace_back(a->Caption(), a->Category());
    return out;
  }

  MenuStation menu;
  ActnMnuMap map;
  vcl::TActionList list{"alTest"};
  int executed = 0;
};

TEST_F(ActnMnuMapTest, InitReadsTheRootLevelOrFailsForAMissingOne) {
  EXPECT_FALSE(map.Init(&menu.handler, "NINCS", {}, {}));
  EXPECT_FALSE(map.IsInitialized());
  ASSERT_TRUE(InitMap());
  std::vector<std::string> names;
  EXPECT_TRUE(map.GetLevelNames(names));
  // The names come back in alphabetical order, not in menu order: HATODIK stands before MASODIK
  // here, while the list built further down has it last of the level.
  EXPECT_EQ((std::vector<std::string>{"ELSO", "HARMADIK", "HATODIK", "MASODIK", "NEGYEDIK", "OTODIK"}), names);
}

TEST_F(ActnMnuMapTest, NamesWithALevelBelowAreLookedUpInCapitalsAndOthersFail) {
  ASSERT_TRUE(InitMap());
  EXPECT_EQ(2, map.GetItemId("ELSO", true));
  // The part after the dot is matched in either case, so also and Also both give 7, while the part
  // before it has to match exactly.
  EXPECT_EQ(7, map.GetItemId("ELSO.also", true));
  EXPECT_EQ(7, map.GetItem("ELSO.Also", true)->Id);
  ExpectMissing([&] { map.GetItemId("MASHOL", true); }, {"FOABLAK", "MASHOL"});
  // The flag decides how a miss is told: true raises with the root and the name, false gives 0 for
  // an id and null for an item.
  EXPECT_EQ(0, map.GetItemId("MASHOL", false));
  EXPECT_EQ(0, map.GetItemId("elso", false)) << "the head is exact";
  ExpectMissing([&] { map.GetItem("MASHOL", true); }, {"FOABLAK", "MASHOL"});
  EXPECT_EQ(nullptr, map.GetItem("MASHOL", false));
  // HATODIK links to ELSO, so resolving it gives 2, the id found for ELSO above.
  EXPECT_EQ(2, map.ResolveItem("HATODIK", true)->Id) << "a link resolves to its target";
}

TEST_F(ActnMnuMapTest, InsertRecordsBeforeInitAndLinksAfterIt) {
  vcl::TAction early(&list, "aKorai");
  // Before Init there is no command to find, so Insert answers -1 but keeps the pair, which is why
  // ELSO is still listed after Init further down.
  EXPECT_EQ(-1, map.Insert(&early, "ELSO", true));
  EXPECT_EQ(&early, map.GetAction("ELSO", true));
  EXPECT_EQ(nullptr, map.GetAction("MASODIK", true)) << "never raises before Init";
  EXPECT_TRUE(menu.handler.ActionItems().empty()) << "nothing linked yet";

  ASSERT_TRUE(InitMap());
  vcl::TAction a(&list, "aMasodik");
  vcl::TAction stranger(&list, "aIdegen");
  EXPECT_EQ(3, map.Insert(&a, "MASODIK", true));
  EXPECT_EQ("Második", a.Caption());
  EXPECT_EQ(&a, map.GetAction("MASODIK", true));
  EXPECT_EQ(&a, map.GetAction(3, true));
  EXPECT_EQ(3, map.GetItem(&a, true)->Id);
  // The action's own name comes as third argument, so the error tells which action found no
  // command.
  ExpectMissing([&] { map.Insert(&stranger, "MASHOL", true); }, {"FOABLAK", "MASHOL", "aIdegen"});
  EXPECT_EQ(0, map.Insert(&stranger, "MASHOL", false));
  ExpectMissing([&] { map.GetAction(4L, true); }, {"FOABLAK", "4"});
  // The look-up by id raises first, with the id.
  ExpectMissing([&] { map.GetAction("HARMADIK", true); }, {"FOABLAK", "4"});
  ExpectMissing([&] { map.GetItem(&stranger, true); }, {"FOABLAK", "aIdegen"});
  EXPECT_EQ((std::vector<std::string>{"ELSO", "MASODIK"}), map.GetActionNames());

  map.Clear();
  EXPECT_TRUE(map.IsInitialized());
  EXPECT_TRUE(map.GetActionNames().empty());
  EXPECT_TRUE(menu.handler.ActionItems().empty()) << "unlinked from the handler";
}

TEST_F(ActnMnuMapTest, ShowAndUpdateFollowTheCommandAndLeaveOtherObjectsAlone) {
  vcl::TAction loose(&list, "aLaza");
  vcl::TAction held(&list, "aElso");
  vcl::TAction lacking(&list, "aMasodik");
  QObject plain;
  map.ShowAction(&loose, true);
  EXPECT_TRUE(loose.Visible()) << "no command, not initialised";
  map.ShowAction(&loose, false);
  EXPECT_FALSE(loose.Visible());
  // An object that is no action has to be passed over without effect, both here and in
  // UpdateAction.
  map.ShowAction(&plain, false);
  map.UpdateAction(&plain);

  ASSERT_TRUE(InitMap());
  map.Insert(&held, "ELSO", true);
  map.Insert(&lacking, "MASODIK", true);
  map.ShowAction(&loose, true);
  EXPECT_FALSE(loose.Visible()) << "no command once initialised";
  held.SetVisible(false);
  map.ShowAction(&held, true);
  EXPECT_TRUE(held.Visible());
  map.ShowAction(&held, false);
  EXPECT_FALSE(held.Visible());
  // Each action is set to the opposite of what is expected, so all three results have to come from
  // UpdateActions.
  lacking.SetVisible(true);
  loose.SetVisible(true);
  held.SetVisible(false);
  map.UpdateActions(&list);
  EXPECT_FALSE(loose.Visible());
  EXPECT_TRUE(held.Visible());
  EXPECT_FALSE(lacking.Visible()) << "102 lacks it";
  EXPECT_TRUE(map.IsVisible("HARMADIK")) << "Public";
  EXPECT_FALSE(map.IsVisible("MASHOL"));
}

TEST_F(ActnMnuMapTest, BuildActionsOrdersTheLevelIntoCategoriesAndKeepsOtherActionsAfterIt) {
  // Stands first in the list and gets no command, so it has to move behind the whole level.
  auto* other = new vcl::TAction(&list, "aMas");
  other->SetCaption("Más");
  auto* third = new vcl::TAction(&list, "aHarmadik");
  auto* first = new vcl::TAction(&list, "aElso");
  ASSERT_TRUE(InitMap());
  map.Insert(first, "ELSO", true);
  map.Insert(third, "HARMADIK", true);
  map.BuildActions(&list);
  // ELSO reused, MASODIK made, HARMADIK starts group 1, NEGYEDIK has no module, OTODIK no
  // action, HATODIK gets the module of the command it links to.
  EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{
                {"Első", "0"}, {"Második", "0"}, {"Harmadik", "1"}, {"Hatodik", "1"}, {"Más", "100"}}),
            Listed());
  // Nothing was inserted for MASODIK, so BuildActions made an action for it, put it at position 1
  // and linked it.
  vcl::TAction* made = list.Actions(1);
  EXPECT_EQ("|Második", made->Hint());
  EXPECT_FALSE(made->Visible()) << "102 lacks it";
  EXPECT_EQ(made, map.GetAction("MASODIK", true));
  ASSERT_TRUE(made->OnExecute);
  made->OnExecute(made);
  EXPECT_EQ(1, executed);
  EXPECT_TRUE(first->OnExecute) << "a reused action with a module gets the event";
  EXPECT_FALSE(other->OnExecute);
}

// A level of 120 commands, all with a module: the list's other actions still come after them.
TEST(ActnMnuMapLongLevel, OtherActionsStayApartFromMoreThanAHundredPositions) {
  qeltest::TempDir dir;
  const std::string seed = dir.Path("APPRIGHT.long.seed");
  {
    // The inner block closes the stream, so the seed is complete on disk before MenuStation reads
    // it.
    std::ofstream out(seed);
    out << "database APPRIGHT\n\ntable COMMANDS  CMD_ID  CMD_CMD_ID  APP_ID  MON_ID  ICO_ID  CMD_ORDER  "
           "CMD_SHORTNAME  CMD_NAME  CMD_ENABLED\nrow 1 0 0 -1 -1 1 FO Fo 1\n";
    for (int i = 1; i <= 120; ++i)
      out << "row " << 100 + i << " 1 0 1 -1 " << i << " C" << 1000 + i << " N" << 1000 + i << " 3\n";
    out << "\ntable MODULENAMES  APP_ID  MON_ID  CMN_NAME\nrow 0 1 Modul\n";
  }
  MenuStation menu({seed});
  ActnMnuMap map;
  vcl::TActionList list("alTest");
  auto* other1 = new vcl::TAction(&list, "aMas1");
  auto* other2 = new vcl::TAction(&list, "aMas2");
  ASSERT_TRUE(map.Init(&menu.handler, "FO", {}, {}));
  map.BuildActions(&list);
  ASSERT_EQ(122, list.ActionCount());
  for (int i = 0; i < 120; ++i) EXPECT_EQ("N" + std::to_string(1001 + i), list.Actions(i)->Caption());
  EXPECT_EQ(other1, list.Actions(120));
  EXPECT_EQ(other2, list.Actions(121));
  // The others have category 100 although the level itself has 120 positions, so their place
  // cannot come from comparing 100 with a position; that would put them in the middle of the
  // level.
  EXPECT_EQ("100", other2->Category());
}

}  // namespace actnmnumap_test
