// The action-menu handler: linking gives caption and visibility, existing links keep their first
// partner, and erasing removes the command's entry whichever action it names.
#include "WinControls/ActnMnuHndlr.h"

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "Vcl/Actions.h"

using actnmnutest::ExpectMissing;
using actnmnutest::MenuStation;

namespace actnmnuhndlr_test {

class ActnMnuHandlerTest : public ::testing::Test {
protected:
  MenuStation menu;
  ActnMnuHandler& h = menu.handler;
  vcl::TActionList list{"alTest"};
};

TEST_F(ActnMnuHandlerTest, MissingCommandRaisesOrAnswersNullAndLinksNothing) {
  vcl::TAction a(&list, "aElso");
  EXPECT_TRUE(h.ActionItems().empty());
  ExpectMissing([&] { h.insert(&a, 99, true); }, {"MenuItem", "99"});
  EXPECT_EQ(nullptr, h.insert(&a, 99, false));
  EXPECT_TRUE(h.ActionItems().empty());
  EXPECT_TRUE(h.ItemActions().empty());
}

TEST_F(ActnMnuHandlerTest, LinkingSetsCaptionAndVisibilityAndKeepsFirstPartners) {
  vcl::TAction a(&list, "aElso");
  vcl::TAction b(&list, "aMasik");
  QObject plain;
  _MenuItem* elso = h.insert(&a, 2, true);
  ASSERT_NE(nullptr, elso);
  EXPECT_EQ("Első", a.Caption());
  EXPECT_TRUE(a.Visible()) << "102 holds it";

  // Linked again to a command the account lacks: first command kept, caption and visibility new.
  h.insert(&a, 3, true);
  EXPECT_EQ(elso, h.ActionItems().at(&a));
  EXPECT_EQ("Második", a.Caption());
  EXPECT_FALSE(a.Visible());

  // A second action of ELSO: the command keeps naming the first; erasing the second drops it.
  h.insert(&b, 2, true);
  EXPECT_EQ(&a, h.ItemActions().at(elso));
  EXPECT_TRUE(h.EraseAction(&b, true));
  EXPECT_EQ(0u, h.ItemActions().count(elso));
  EXPECT_EQ(1u, h.ActionItems().count(&a));
  EXPECT_EQ("Első", b.Caption()) << "erasing leaves caption and visibility";

  // Something that is not an action is linked without settings.
  plain.setObjectName("sima");
  EXPECT_EQ(h.GetItem(4, true), h.insert(&plain, 4, true));
  EXPECT_TRUE(h.EraseAction(&plain, false));
}

TEST_F(ActnMnuHandlerTest, ErasingAnUnknownActionRaisesWithItsNameOrAnswersFalse) {
  vcl::TAction a(&list, "aElso");
  vcl::TAction stranger(&list, "aIdegen");
  h.insert(&a, 2, true);
  ExpectMissing([&] { h.EraseAction(&stranger, true); }, {"aIdegen"});
  ExpectMissing([&] { h.EraseAction(nullptr, true); }, {"ContainedAction"});
  EXPECT_FALSE(h.EraseAction(&stranger, false));
  EXPECT_EQ(1u, h.ActionItems().size());
  EXPECT_EQ(1u, h.ItemActions().size());
}

}  // namespace actnmnuhndlr_test
