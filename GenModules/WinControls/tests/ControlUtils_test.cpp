// Action states and numbered items of combo boxes: -1 held as -2, refilling keeps or drops the
// selection, texts follow by number, and saving twice keeps the first states.
#include "WinControls/ControlUtils.h"

#include <gtest/gtest.h>

#include "Vcl/ComboBox.h"

namespace {

// Drives the list helpers over combo boxes and the action-state helpers over an action list. Items
// are found by their number, so filling, selecting and renaming all go through it. The action
// states are saved, disabled and restored through one map keyed by action.
TEST(ControlUtils, MinusOneIsHeldAsMinusTwoAndReadBack) {
  vcl::TComboBox combo;
  AddListItem(-1, "(nincs)", &combo);
  AddListItem(7, "hét", &combo);
  EXPECT_EQ(-2, combo.ItemObject(0));
  // -1 is also the answer when nothing is selected, so it takes ItemIndex to tell that apart from
  // the item numbered -1.
  EXPECT_EQ(-1, GetSelectedValue(&combo));  // nothing selected
  EXPECT_TRUE(SelectItemByValue(&combo, -1));
  EXPECT_EQ(0, combo.ItemIndex());
  EXPECT_EQ(-1, GetSelectedValue(&combo));
  EXPECT_TRUE(SelectItemByValue(&combo, 7));
  EXPECT_EQ(7, GetSelectedValue(&combo));
  EXPECT_FALSE(SelectItemByValue(&combo, 8));
  // A number that is not there clears the earlier selection.
  EXPECT_EQ(-1, combo.ItemIndex());
}

TEST(ControlUtils, RefillingKeepsTheSelectedNumberOnlyWhileItIsThere) {
  struct Case {
    const char* name;
    ItemMap items;
    int32_t selectedAfter;
    std::string textAfter;
  };
  const std::vector<Case> cases = {
      {"still there", {{5, "öt"}, {3, "három"}, {9, "kilenc"}}, 3, "három"},
      {"gone", {{5, "öt"}, {9, "kilenc"}}, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::TComboBox combo;
    combo.SetStyle(vcl::csDropDownList);
    FillListControl({{1, "egy"}, {3, "három"}}, &combo, true);
    ASSERT_TRUE(SelectItemByValue(&combo, 3));
    FillListControl(c.items, &combo, true);
    EXPECT_EQ(static_cast<int>(c.items.size()), combo.ItemCount());
    EXPECT_EQ(c.selectedAfter, GetSelectedValue(&combo));
    EXPECT_EQ(c.textAfter, combo.Text());
  }
  vcl::TComboBox ordered;
  FillListControl({{9, "c"}, {-1, "a"}, {4, "b"}}, &ordered, false);
  // The items follow their numbers, -1, 4, 9, and not the order they were written in.
  EXPECT_EQ("a", ordered.ItemText(0));
  EXPECT_EQ("c", ordered.ItemText(2));
}

TEST(ControlUtils, ItemTextsFollowByNumberAndTheShownTextToo) {
  vcl::TComboBox combo;
  combo.SetStyle(vcl::csDropDown);
  FillListControl({{1, "régi"}, {2, "más"}}, &combo, true);
  SelectItemByValue(&combo, 1);
  EXPECT_TRUE(SetComboItemText(1, "új", &combo));
  // Item 1 is selected, so its new text has to show in the box as well.
  EXPECT_EQ("új", combo.Text());
  EXPECT_FALSE(SetComboItemText(5, "x", &combo));
  combo.SetText("átírt");
  SelectItemByValue(&combo, 2);
  EXPECT_EQ("más", combo.Text());
}

TEST(ControlUtils, SavingTwiceKeepsTheFirstStatesAndRestoreGivesThemBack) {
  vcl::TActionList list("alActions");
  auto* a = new vcl::TAction(&list, "aA");
  auto* b = new vcl::TAction(&list, "aB");
  a->SetEnabled(true);
  b->SetEnabled(false);
  vcl::ActionStateMap states;
  SaveActionStates(list, states);
  DisableActions(states);
  EXPECT_FALSE(a->Enabled());
  // By now both actions are disabled. If this second save overwrote the map, a would be held as
  // false and the restore would leave it disabled.
  SaveActionStates(list, states);
  EXPECT_TRUE(states.at(a));
  RestoreActionStates(states);
  EXPECT_TRUE(a->Enabled());
  EXPECT_FALSE(b->Enabled());
}

}  // namespace
