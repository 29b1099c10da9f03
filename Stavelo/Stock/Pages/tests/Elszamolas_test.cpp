// The settlement page against seeded logs: the list under both filters, the settlement of the
// chosen logs with the replacement logs, the warning, the already settled log, failures of the
// EDI message and of the give-out, the event row, the final settlement and the rights.
#include <gtest/gtest.h>

#include <QApplication>

#include "Dm_elszamolas.h"
#include "Fra_elszamolas.h"
#include "PagesStation.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"

namespace elszamolas_test {

using pagestest::Code;
using pagestest::Put;
using pagestest::Text;
using namespace pagestest::rows;
using Esemeny = TdmElszamolas::Naplo_Esemeny;

// Keeps the order of the list, so a comparison with the result checks the sorting as well as the
// content.
std::vector<std::string> Captions(const vcl::TListView* list) {
  std::vector<std::string> captions;
  for (int i = 0; i < list->ItemCount(); ++i) captions.push_back(list->Caption(i));
  return captions;
}

// Each test gets a freshly seeded station with a module and a frame on top. Services, rights and
// the confirmation are replaced by recorders and flags, so a test steers them through the members
// and then reads what was asked, sent or printed.
class Settlement : public pagestest::PagesStation {
protected:
  void SetUp() override {
    PagesStation::SetUp();
    Open({pagestest::StockSeed("NOXKRAKT.stock.seed"), pagestest::PageSeed("NOXKNAPLO.settle.seed"),
          pagestest::PageSeed("NOXKRAKT.settle.seed")});
    module = std::make_unique<TdmElszamolas>(shared.get(), raktar.get());
    module->SetServices(Recording());
    // The lambdas read the flags when they are called, so a test can change a right or the answer
    // after SetUp. Rights other than 62 and 84 are refused.
    module->SetRightCheck([this](long right) { return right == 62 ? right62 : right == 84 ? right84 : false; });
    module->SetConfirm([this](const std::string& text) {
      questions.push_back(text);
      return answer;
    });
    // The frame is given the module's raw pointer, so it is made after the module and destroyed
    // before it.
    frame = std::make_unique<TfraElszamolas>(nullptr, shared.get(), module.get());
    module->Init();
  }
  void TearDown() override {
    // The reverse of SetUp: the frame first, then the module it points to, and last the station
    // whose shared objects both use.
    frame.reset();
    module.reset();
    PagesStation::TearDown();
  }
  std::string LogState(const std::string& number) {
    Naplo log{};
    Put(log.NAP_SZAM, number);
    // EXPECT, because gtest's ASSERT macros need a function that returns void. In these tests
    // Code(1) is the state of an unsettled log and Code(2) of a settled one.
    EXPECT_EQ(0, Db().FindRec(22, log, Naplo::kRecNo, Naplo::Fld::NAP_SZAM)) << number;
    return Text(log.NAA_ID);
  }
  // Adds to the selection and clears nothing, so tests call DeselectAll first. A caption that is
  // not in the list selects nothing and reports nothing.
  void Select(const std::string& caption) {
    for (int i = 0; i < frame->lvNaploList->ItemCount(); ++i)
      if (frame->lvNaploList->Caption(i) == caption) frame->lvNaploList->SetSelected(i, true);
  }
  void ChooseFilter(int index) {
    // The index is set from code and the change handler then called by hand, so the refill does
    // not depend on a signal.
    frame->cbFilter->SetItemIndex(index);
    frame->cbFilterChange();
  }
  // Replaces the whole stock table by these rows (article, store, quantity).
  void SetStock(const std::vector<std::tuple<int, int, double>>& rows) {
    // An ASSERT that fails here leaves only this helper; the calling test goes on. With the table
    // emptied first, the keys K1, K2 and so on cannot collide.
    for (Keszlet& k : All<Keszlet>(23)) ASSERT_EQ(0, Db().DelRec(23, k, Keszlet::kRecNo, Keszlet::Fld::KESZ_ID));
    int n = 0;
    for (const auto& [article, store, quantity] : rows) {
      Keszlet k{};
      Put(k.KESZ_ID, "K" + std::to_string(++n));
      Put(k.CIK_ID, Code(article));
      Put(k.RAK_ID, Code(store));
      k.KESZ_MENNYISEG = quantity;
      ASSERT_EQ(0, Db().NewRec(23, k, Keszlet::kRecNo));
    }
  }
  // Total rows in the four tables that a settlement adds to. Equal totals before and after show
  // that no row was left behind; a changed field does not show here, so log states and quantities
  // are checked separately.
  size_t Written() {
    return All<Esemeny>(22).size() + All<Mozgas>(23).size() + All<Link>(23).size() + All<Leiro>(23).size();
  }

  std::unique_ptr<TdmElszamolas> module;
  std::unique_ptr<TfraElszamolas> frame;
  bool right62 = true;
  bool right84 = true;
  bool answer = true;
  std::vector<std::string> questions;
};

TEST_F(Settlement, TheListShowsUnsettledLogsWithCertificatesAndFilterOneDropsLogsWithSheetsOnHand) {
  struct Case {
    const char* name;
    int filter;
    std::vector<std::string> captions;
  };
  // Filter 1 drops three of the six: N-B, N-C and P-2, whose unused sheet is still in store 4.
  const std::vector<Case> cases = {
      {"filter 0: every unsettled log with certificates", 0, {"N-A", "N-B", "N-C", "N-D", "P-1", "P-2"}},
      {"filter 1: not the first descriptor in store 4 (N-B), not quantity 2 in store 4 (N-C), "
       "a missing descriptor keeps the earlier store (N-D)",
       1,
       {"N-A", "N-D", "P-1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChooseFilter(c.filter);
    EXPECT_EQ(c.captions, Captions(frame->lvNaploList));
  }
}

// Calls no refresh itself; it looks at what SetUp left behind.
TEST_F(Settlement, RefreshChoosesFilterOneAndSelectsTheFirstItem) {
  EXPECT_EQ(1, frame->cbFilter->ItemIndex());
  EXPECT_EQ(2, frame->cbFilter->ItemCount());
  EXPECT_EQ(TfraElszamolas::kFilterAll, frame->cbFilter->ItemText(0));
  EXPECT_EQ(1, frame->lvNaploList->SelectedCount());
  EXPECT_TRUE(frame->lvNaploList->Selected(0));
  EXPECT_FALSE(module->aCancel->Visible());
  module->aDeselectAll->Execute();
  EXPECT_EQ(0, frame->lvNaploList->SelectedCount());
  module->aSelectAllExecute();
  EXPECT_EQ(1, frame->lvNaploList->SelectedCount());
}

// P-1 joins a settlement without being chosen, but only beside a chosen log. With no selection the
// run must stop before the question.
TEST_F(Settlement, WithNothingSelectedEvenReplacementLogsAreNotSettled) {
  frame->DeselectAll();
  module->aElszamolasExecute();
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(Code(1), LogState("P-1"));
}

// Filter 1 lists N-A, N-D and P-1. Choosing N-A takes P-1 along, so N-D alone stays unsettled and
// in the list.
TEST_F(Settlement, AChosenLogIsSettledWithTheReplacementLogsAndPrintedAfterTheCommit) {
  frame->DeselectAll();
  Select("N-A");
  module->aElszamolasExecute();
  ASSERT_EQ(1u, questions.size());
  // Compares the whole text, so a warning in front of the question would fail here.
  EXPECT_EQ("Biztosan el szeretné számolni a naplót?\r\nN-A\r\nP-1", questions[0]) << "no warning";
  EXPECT_EQ(Code(2), LogState("N-A"));
  EXPECT_EQ(Code(2), LogState("P-1"));
  EXPECT_EQ(Code(1), LogState("N-D"));
  ASSERT_EQ(1u, calls.ediLists.size());
  EXPECT_EQ((std::vector<std::string>{"N-A", "P-1"}), calls.ediLists[0]);
  // The depth is the number of open transaction levels when the service was called: 1 for the
  // message, so a failure can still undo the settlement, and 0 for the prints.
  EXPECT_EQ(1, calls.ediDepths[0]) << "the message is made inside the transaction";
  EXPECT_EQ((std::vector<std::string>{"L-A", "L-P1"}), calls.printedLogs);
  for (int depth : calls.printDepths) EXPECT_EQ(0, depth) << "logs print after the commit";
  EXPECT_EQ((std::vector<std::string>{"N-D"}), Captions(frame->lvNaploList)) << "the list was refreshed";
  EXPECT_TRUE(module->aElszamolas->Enabled());
  EXPECT_TRUE(frame->lvNaploList->isEnabled());
}

TEST_F(Settlement, TheWarningChecksEveryCollectedLogAndUnusedSheetsMoveToStoreEight) {
  // Filter 0 also lists P-2, so the same choice of N-A now gathers three logs; under filter 1 it
  // gathers two.
  ChooseFilter(0);
  frame->DeselectAll();
  Select("N-A");
  module->aElszamolasExecute();
  ASSERT_EQ(1u, questions.size());
  EXPECT_EQ(0u, questions[0].find("A napló elszámolása problémát okozhat,\r\n")) << "P-2, collected second, has one";
  EXPECT_NE(std::string::npos, questions[0].find("N-A\r\nP-1\r\nP-2"));
  EXPECT_EQ(Code(2), LogState("P-2"));
  // Quantity takes the store first and then the article, the reverse of SetStock's rows.
  EXPECT_EQ(2, Quantity(4, 1)) << "L02 left the issuable stock";
  EXPECT_EQ(1, Quantity(8, 1));
  // The moved sheet's new descriptor is linked to its certificate.
  std::string moved;
  // The moved sheet has a descriptor of its own in store 8, found by sheet number. Its new
  // identifier is needed to check the link to the certificate.
  for (const Leiro& d : All<Leiro>(23))
    if (Text(d.RAK_ID) == Code(8) && Text(d.KEL_EGYAZON) == "AB0002") moved = Text(d.KEL_ID);
  ASSERT_FALSE(moved.empty());
  bool linked = false;
  for (const Link& l : All<Link>(23)) linked = linked || (Text(l.KEL_ID) == moved && Text(l.TAN_ID) == "TC-P2");
  EXPECT_TRUE(linked);
}

TEST_F(Settlement, AnsweringNoChangesNothing) {
  answer = false;
  const size_t written = Written();
  module->aElszamolasExecute();
  EXPECT_EQ(1u, questions.size());
  EXPECT_EQ(written, Written());
  EXPECT_TRUE(calls.ediLists.empty());
  EXPECT_TRUE(module->aElszamolas->Enabled());
}

TEST_F(Settlement, AnAlreadySettledLogIsReportedAfterwardsAndLeftOutOfTheMessage) {
  // Calls the module directly, because the list does not offer the settled N-S. It stands first to
  // show that a skipped log does not stop the ones after it.
  ASSERT_TRUE(module->SettleLogs({"N-S", "N-A"}));
  EXPECT_EQ(Code(2), LogState("N-A"));
  ASSERT_EQ(1u, calls.ediLists.size());
  EXPECT_EQ(std::vector<std::string>{"N-A"}, calls.ediLists[0]);
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("A napló már el van számolva.", Boxes()[0].text);
  EXPECT_EQ(1u, All<Esemeny>(22).size());

  EXPECT_TRUE(module->SettleLogs({"N-S"}));
  // The count is still 1 from the first call, while the second box shows that the log was reported
  // again.
  EXPECT_EQ(1u, calls.ediLists.size()) << "a list that settled no log makes no message";
  EXPECT_EQ(2u, Boxes().size());
}

TEST_F(Settlement, AFailedMessageOrGiveOutRollsEverythingBackAndPrintsNothing) {
  const size_t written = Written();
  // The first half: the message fails after the logs were marked, so the states of N-A and P-1
  // must both go back.
  ediAnswer = false;
  frame->DeselectAll();
  Select("N-A");
  module->aElszamolasExecute();
  EXPECT_EQ(Code(1), LogState("N-A"));
  EXPECT_EQ(Code(1), LogState("P-1"));
  EXPECT_EQ(written, Written());
  EXPECT_TRUE(calls.printedLogs.empty());
  EXPECT_TRUE(Boxes().empty()) << "the EDI manager reports its own failure";

  // No sheet of article 1 left in store 4: P-2's unused sheet cannot be given out.
  ediAnswer = true;
  Keszlet k{};
  Put(k.CIK_ID, Code(1));
  Put(k.RAK_ID, Code(4));
  ASSERT_EQ(0, Db().FindRec(23, k, Keszlet::kRecNo, Keszlet::Fld::CIK_RAK));
  k.KESZ_MENNYISEG = 0;
  ASSERT_EQ(0, Db().ModRec(23, k, Keszlet::kRecNo, 1));
  // N-A comes first and could be settled alone; the failure at P-2 must undo it as well.
  EXPECT_FALSE(module->SettleLogs({"N-A", "P-2"}));
  EXPECT_EQ(Code(1), LogState("N-A"));
  EXPECT_EQ(Code(1), LogState("P-2"));
  EXPECT_EQ(written, Written());
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Elszámolás hiba", Boxes()[0].caption);
  EXPECT_EQ("Nincs készleten.", Boxes()[0].text);
  // Neither failure may leave a transaction open.
  EXPECT_EQ(0, Db().Depth());
}

TEST_F(Settlement, TheEventRowHoldsItsTypeTheServerMomentAndTheLog) {
  ASSERT_TRUE(module->SettleLogs({"N-D"}));
  const std::vector<Esemeny> rows = All<Esemeny>(22);
  ASSERT_EQ(1u, rows.size());
  const Esemeny& e = rows[0];
  EXPECT_EQ(23u, Text(e.NAE_ID).size());
  EXPECT_EQ(Code(2), Text(e.NES_ID));
  EXPECT_EQ("", Text(e.NAE_HIVATKOZAS));
  EXPECT_EQ(pagestest::kClock, e.NAE_IDOPONT);
  EXPECT_EQ(0, e.NAE_JEL);
  EXPECT_EQ(0, e.NAE_SZAM);
  EXPECT_EQ("L-D", Text(e.NAP_ID));
  const Esemeny zero{};
  // Compared as raw bytes over the full size, since a text comparison would stop at the first zero
  // byte.
  EXPECT_EQ(0, std::memcmp(e.NAE_TARTALEK1, zero.NAE_TARTALEK1, sizeof zero.NAE_TARTALEK1));
  EXPECT_EQ(0, std::memcmp(e.NAE_TARTALEK2, zero.NAE_TARTALEK2, sizeof zero.NAE_TARTALEK2));
}

TEST_F(Settlement, TheFinalSettlementIsEnabledOnlyWithoutSheetsAndWithAWholePlaqueInStoreFour) {
  struct Case {
    const char* name;
    std::vector<std::tuple<int, int, double>> stock;
    bool right;
    bool enabled;
  };
  // Stock rows are article, store, quantity. Articles 1 and 2 count as sheets here, 3 and 4 as
  // plaques.
  const std::vector<Case> cases = {
      {"no stock", {}, true, false},
      {"plaques only", {{3, 4, 5}}, true, true},
      {"a sheet left", {{3, 4, 5}, {1, 4, 1}}, true, false},
      {"sheet rows at 0 do not count", {{4, 4, 1}, {2, 4, 0}}, true, true},
      {"half a plaque is no plaque", {{3, 4, 0.5}}, true, false},
      {"plaques elsewhere", {{3, 5, 5}}, true, false},
      {"without right 84", {{3, 4, 5}}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetStock(c.stock);
    right84 = c.right;
    // Starts from the opposite of the expected state, so the update has to change it to pass.
    module->aVegelsz->SetEnabled(!c.enabled);
    module->aVegelszUpdate(module->aVegelsz);
    EXPECT_EQ(c.enabled, module->aVegelsz->Enabled());
  }
}

TEST_F(Settlement, TheFinalSettlementGivesOutWholePlaquesAndHasTheEmptyMessageMade) {
  SetStock({{3, 4, 2.7}, {4, 4, 0.5}});
  module->aVegelszExecute();
  // Of 2.7 plaques 2 are given out and 0.7 stays; the subtraction is not exact in binary, hence
  // the tolerant comparison.
  EXPECT_DOUBLE_EQ(0.7, Quantity(4, 3));
  EXPECT_EQ(2, Quantity(8, 3));
  EXPECT_EQ(0.5, Quantity(4, 4));
  // Quantity answers -1 when there is no stock row, unlike 0 for an empty one.
  EXPECT_EQ(-1, Quantity(8, 4)) << "0.5 gives no line";
  ASSERT_EQ(1u, calls.ediLists.size());
  EXPECT_TRUE(calls.ediLists[0].empty());
  EXPECT_EQ(2, calls.ediDepths[0]) << "the settlement's level inside the final settlement's";
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Végelszámolás", Boxes()[0].caption);
  EXPECT_EQ("A végelszámolás sikeresen megtörtént.", Boxes()[0].text);
  // The 0.7 and 0.5 that remain hold no whole plaque, so the action turns itself off.
  EXPECT_FALSE(module->aVegelsz->Enabled());
}

TEST_F(Settlement, AFailedFinalMessageRollsThePlaquesBack) {
  SetStock({{3, 4, 3}});
  ediAnswer = false;
  module->aVegelszExecute();
  // The 3 plaques had been given out before the message failed; both the quantity and the new row
  // in store 8 are undone.
  EXPECT_EQ(3, Quantity(4, 3));
  EXPECT_EQ(-1, Quantity(8, 3));
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("A végelszámolás során hiba történt!\nAz üzenet generálása sikertelen!", Boxes()[0].text);
  EXPECT_EQ(0, Db().Depth());
}

TEST_F(Settlement, RightsSixtyTwoAndEightyFourEnableTheActionsAndAreAskedAgainWhenTheyRun) {
  right62 = false;
  right84 = false;
  module->Init();
  EXPECT_FALSE(module->aElszamolas->Enabled());
  EXPECT_FALSE(module->aVegelsz->Enabled());
  // Enabled by hand, so that the refusal can come only from the right check inside the execute.
  module->aElszamolas->SetEnabled(true);
  module->aElszamolasExecute();
  EXPECT_TRUE(questions.empty()) << "the execute asks the right again";
  SetStock({{3, 4, 3}});
  module->aVegelszExecute();
  EXPECT_EQ(3, Quantity(4, 3));
  EXPECT_TRUE(calls.ediLists.empty());
  right62 = true;
  right84 = true;
  module->Init();
  EXPECT_TRUE(module->aElszamolas->Enabled());
  // Needs the right and the stock together: the 3 plaques set above are still in store 4, with no
  // sheets beside them.
  EXPECT_TRUE(module->aVegelsz->Enabled());
}

}  // namespace elszamolas_test
