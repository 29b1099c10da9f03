// The give-out against seeded stock: the full row set of a give-out, the quantity and descriptor
// edges, rollbacks inside an outer level, and two workplaces giving out the last piece.
#include "Raktardatamodule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "StockStation.h"
#include "TestStation.h"

using stocktest::Code;
using stocktest::Text;

namespace {

using Mozgas = TdmRaktar::Mozgas;
using Mozg_tetel = TdmRaktar::Mozg_tetel;
using Link = TdmRaktar::Mozgtet_keszlei;
using Keszlet = TdmRaktar::Keszlet;
using Leiro = TdmRaktar::Keszlet_Leiro;

constexpr uint32_t kClock = 1718000000;  // 2024-06-10 06:13:20 UTC, 08:13:20 in Budapest
// Same moment on each call, so the tests can expect exact values for the document's date and
// creation time.
int FixedClock(int32_t, uint32_t* seconds) {
  *seconds = kClock;
  return 0;
}

// TAN_ID gets a marker value that the give-out has no use for, so a test can see that it comes
// back unchanged.
StoreItem Item(int article, const std::string& number, int quantity, const std::string& store = {}) {
  StoreItem item;
  item.CIK_ID = Code(article);
  item.EGYEDIAZON = number;
  item.MENNYISEG = quantity;
  item.RAK_ID = store;
  item.TAN_ID = "T-CALLER";
  return item;
}

class GiveOut : public stocktest::StockStation {
protected:
  // Opens the seeded station for each test, so the quantities and document numbers named below
  // hold at the start of every test of this fixture. A fatal failure in here keeps the test body
  // from running.
  void SetUp() override {
    StockStation::SetUp();
    DbHandler::SetServerClock(FixedClock);
    Open({stocktest::kStockSeed});
  }
  void TearDown() override {
    DbHandler::SetServerClock(nullptr);
    StockStation::TearDown();
  }

  // Everything the give-out writes, so that "nothing stays" is one comparison.
  struct Snapshot {
    // Row counts alone would miss an update in place, so the next document numbers and each single
    // quantity are kept as well.
    size_t documents, items, links, stocks, descriptors;
    int nextIn, nextOut;
    std::map<std::string, double> quantities;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() {
    Snapshot s{All<Mozgas>().size(), All<Mozg_tetel>().size(), All<Link>().size(), All<Keszlet>().size(),
               All<Leiro>().size(),  NextDocument(1),          NextDocument(2),    {}};
    // Stock rows and descriptors share one map by id. That works as long as no id appears in both
    // tables, as with KS35 and L02 in the seed.
    for (const Keszlet& k : All<Keszlet>()) s.quantities[Text(k.KESZ_ID)] = k.KESZ_MENNYISEG;
    for (const Leiro& l : All<Leiro>()) s.quantities[Text(l.KEL_ID)] = l.KEL_MENNYI;
    return s;
  }
  // The pointer leads into the caller's vector, so that vector must outlive it; a temporary list
  // would leave it dangling.
  const Leiro* Descriptor(const std::vector<Leiro>& rows, const std::string& id) {
    for (const Leiro& l : rows)
      if (Text(l.KEL_ID) == id) return &l;
    return nullptr;
  }
};

TEST_F(GiveOut, ATwoItemGiveOutWritesItsDocumentsItemsQuantitiesDescriptorsAndLinks) {
  // One numbered sheet and five unnumbered plaques cover both kinds of piece number. Only the
  // first item gets a price, so the lines also show that prices are not mixed up between items.
  std::vector<StoreItem> items = {Item(1, "AB0002", 1), Item(3, "", 5)};
  items[0].AR = 12.5;
  ASSERT_TRUE(raktar->GiveOut(Code(5), items)) << raktar->ErrorText;
  EXPECT_EQ("", raktar->ErrorText);
  EXPECT_EQ(0, Db().Depth());
  EXPECT_TRUE(Boxes().empty());

  // Documents: take-out numbered by type 2, put-in by type 1; each type's next number moved on.
  const auto docs = All<Mozgas>();
  ASSERT_EQ(2u, docs.size());
  std::map<std::string, const Mozgas*> byType;
  for (const Mozgas& d : docs) byType[Text(d.MTI_ID)] = &d;
  // Two documents and two different types together prove one document of each type, which makes
  // the look-ups by code below valid.
  ASSERT_EQ(2u, byType.size());
  EXPECT_EQ(200, byType[Code(2)]->MOZ_BIZONYLAT);
  EXPECT_EQ(100, byType[Code(1)]->MOZ_BIZONYLAT);
  for (const Mozgas& d : docs) {
    EXPECT_EQ(20240610, d.MOZ_KELT);
    EXPECT_EQ(kClock, d.MOZ_LETREHOZAS);
    EXPECT_EQ("", Text(d.MOZ_SZOVEG1));
    EXPECT_EQ(23u, Text(d.MOZ_ID).size());
  }
  EXPECT_EQ(101, NextDocument(1));
  EXPECT_EQ(201, NextDocument(2));
  const std::string out = Text(byType[Code(2)]->MOZ_ID), in = Text(byType[Code(1)]->MOZ_ID);

  // Four items: out and in per stock item, the price on both.
  const auto lines = All<Mozg_tetel>();
  ASSERT_EQ(4u, lines.size());
  struct Want {
    std::string doc, article, store;
    double quantity, price;
  };
  const std::vector<Want> want = {{out, Code(1), Code(4), 1, 12.5},
                                  {in, Code(1), Code(5), 1, 12.5},
                                  {out, Code(3), Code(4), 5, 0},
                                  {in, Code(3), Code(5), 5, 0}};
  std::map<std::string, std::string> lineOf;  // "doc article" -> MZT_ID
  for (const Want& w : want) {
    // The line ids are generated and cannot be known beforehand, so each expected line is found by
    // its content. Its id is then kept for the check of the links.
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const Mozg_tetel& l) {
      return Text(l.MOZ_ID) == w.doc && Text(l.CIK_ID) == w.article && Text(l.RAK_ID) == w.store &&
             l.MZT_MENNYI == w.quantity && l.MZT_AR == w.price;
    });
    // Must be fatal, since the next statement reads through the iterator.
    ASSERT_NE(lines.end(), it) << w.article << " " << w.store;
    lineOf[w.doc + w.article] = Text(it->MZT_ID);
  }

  // Quantities: source rows lowered, the sheet's new target row made with price 0, the plaques'
  // target row added to.
  EXPECT_EQ(2, Quantity(4, 1));
  // The seed holds 10 plaques in store 4 and 7 in store 5, so giving out 5 leaves 5 and 12.
  EXPECT_EQ(5, Quantity(4, 3));
  EXPECT_EQ(1, Quantity(5, 1));
  EXPECT_EQ(12, Quantity(5, 3));
  for (const Keszlet& k : All<Keszlet>()) {
    if (Text(k.CIK_ID) == Code(1) && Text(k.RAK_ID) == Code(5)) {
      EXPECT_EQ(0, k.KESZ_ATLAGAR);
    }
    // KS35 is the plaques' row that store 5 had before the give-out. Its average price must
    // survive, as only the quantity is added to.
    if (Text(k.KESZ_ID) == "KS35") {
      EXPECT_EQ(123.5, k.KESZ_ATLAGAR);
    }
  }

  // New descriptors in store 5, their ids handed back; the caller's empty number became "0".
  const auto descriptors = All<Leiro>();
  // Searched by the id handed back in the item, so this also proves that KEL_ID was filled with
  // the id of a stored row.
  const Leiro* sheet = Descriptor(descriptors, items[0].KEL_ID);
  const Leiro* plaque = Descriptor(descriptors, items[1].KEL_ID);
  ASSERT_NE(nullptr, sheet);
  ASSERT_NE(nullptr, plaque);
  EXPECT_EQ(Code(5), Text(sheet->RAK_ID));
  EXPECT_EQ("AB0002", Text(sheet->KEL_EGYAZON));
  EXPECT_EQ(1, sheet->KEL_MENNYI);
  EXPECT_EQ(Code(5), Text(plaque->RAK_ID));
  EXPECT_EQ("0", Text(plaque->KEL_EGYAZON));
  EXPECT_EQ(5, plaque->KEL_MENNYI);
  EXPECT_EQ("0", items[1].EGYEDIAZON);
  EXPECT_EQ("T-CALLER", items[1].TAN_ID);
  // L02 holds the piece AB0002 and is used up, while L01, the same article under another number,
  // keeps its 1: the piece number decides which descriptor is drawn on.
  EXPECT_EQ(0, Descriptor(descriptors, "L02")->KEL_MENNYI);
  EXPECT_EQ(1, Descriptor(descriptors, "L01")->KEL_MENNYI);
  // Plaques: LP1 (4) used up, LP2 (0) passed over, LP3 gives the last one.
  EXPECT_EQ(0, Descriptor(descriptors, "LP1")->KEL_MENNYI);
  EXPECT_EQ(0, Descriptor(descriptors, "LP2")->KEL_MENNYI);
  EXPECT_EQ(5, Descriptor(descriptors, "LP3")->KEL_MENNYI);

  // Links: positive to the new descriptors, negative from each source descriptor drawn on.
  std::vector<std::string> links;
  // Replaces generated ids with fixed names, so the whole set of links can be compared as text.
  // The 5 plaques show as one +5 on the in line and as -4 and -1 on the out line.
  for (const Link& l : All<Link>()) {
    std::string from = Text(l.KEL_ID);
    if (from == items[0].KEL_ID) from = "new-sheet";
    if (from == items[1].KEL_ID) from = "new-plaque";
    std::string line = Text(l.MZT_ID) == lineOf[in + Code(1)]    ? "in-sheet"
                       : Text(l.MZT_ID) == lineOf[in + Code(3)]  ? "in-plaque"
                       : Text(l.MZT_ID) == lineOf[out + Code(1)] ? "out-sheet"
                       : Text(l.MZT_ID) == lineOf[out + Code(3)] ? "out-plaque"
                                                                 : "?";
    links.push_back(line + " " + from + " " + std::to_string(static_cast<int>(l.MTKL_MENNYI)));
  }
  // The order in which the table returns its rows is not part of the check.
  std::sort(links.begin(), links.end());
  EXPECT_EQ((std::vector<std::string>{"in-plaque new-plaque 5", "in-sheet new-sheet 1", "out-plaque LP1 -4",
                                      "out-plaque LP3 -1", "out-sheet L02 -1"}),
            links);
}

TEST_F(GiveOut, QuantitiesAndDescriptorsDecideWhetherAnythingMoves) {
  struct Case {
    const char* name;
    StoreItem item;
    bool ok;
    const char* error;
    double sourceAfter;  // KESZLET of the item's article in its source store, after a success
  };
  // The cases rest on the seed. Article 3 has 10 in store 4 under descriptors of 4, 0 and 6, so 10
  // just passes, 11 fails on the total and 7 takes 4 and 3. Article 2 has 5 on hand but
  // descriptors for fewer than 3. Article 3 has 7 in store 5, yet no descriptor with number "0"
  // there.
  const std::vector<Case> cases = {
      {"the whole stock leaves 0 on hand", Item(3, "0", 10), true, "", 0},
      {"one more than on hand", Item(3, "0", 11), false, "Nincs készleten.", 10},
      {"an article never held in the store", Item(4, "0", 1), false, "Nincs készleten.", -1},
      {"enough on hand but short descriptors", Item(2, "", 3), false, "Nincs tétel elég készleten.", 5},
      // No descriptor at all: the descriptor query itself finds nothing and ends the give-out.
      {"a number no descriptor holds", Item(1, "XX9999", 1), false, "Hiba kód : (10002)", 3},
      {"an empty store is store 4", Item(1, "AB0001", 1, ""), true, "", 2},
      {"a source store of its own", Item(3, "0", 1, Code(5)), false, "Hiba kód : (10002)", 7},
      {"descriptors spread over, the empty one passed over", Item(3, "", 7), true, "", 3},
  };
  // Each case runs in a level of its own that is then rolled back, so every case starts from the seed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Snapshot before = Take();
    ASSERT_EQ(0, Db().BeginTransaction("Case"));
    // A copy, because the give-out writes into its items and the case's own values are still
    // needed below.
    std::vector<StoreItem> items = {c.item};
    EXPECT_EQ(c.ok, raktar->GiveOut(Code(8), items));
    EXPECT_EQ(std::string(c.error), raktar->ErrorText);
    EXPECT_EQ(c.ok, raktar->ErrorText.empty());
    // Whether it succeeded or failed, the give-out has ended its own level and left the one opened
    // for the case.
    EXPECT_EQ(1, Db().Depth());
    // Takes the number from the last digit of the code, which works for the one-digit codes used
    // in this table.
    const int article = c.item.CIK_ID.back() - '0';
    const int source = c.item.RAK_ID.empty() ? 4 : c.item.RAK_ID.back() - '0';
    if (c.ok) {
      EXPECT_EQ(c.sourceAfter, Quantity(source, article));
      // Store 8 starts without these articles, so its quantity afterwards is exactly what was
      // moved.
      EXPECT_EQ(c.item.MENNYISEG, Quantity(8, article));
    }
    ASSERT_EQ(0, Db().EndTransaction(false));
    EXPECT_EQ(before, Take());
  }
}

TEST_F(GiveOut, AnEmptyListStillWritesTheTwoDocuments) {
  std::vector<StoreItem> none;
  // No item means no step that can run short, so the give-out succeeds and both type counters move
  // on by one.
  ASSERT_TRUE(raktar->GiveOut(Code(5), none));
  EXPECT_EQ(2u, All<Mozgas>().size());
  EXPECT_EQ(0u, All<Mozg_tetel>().size());
  EXPECT_EQ(101, NextDocument(1));
  EXPECT_EQ(201, NextDocument(2));
}

TEST_F(GiveOut, AFailureOfALaterItemTakesEverythingBack) {
  struct Case {
    const char* name;
    std::vector<StoreItem> items;
    const char* error;
  };
  // In both cases the first item is fully moved before the second fails. With short descriptors
  // the second item has also written lines, stock and a target descriptor by then; with too little
  // on hand it stops before its first write.
  const std::vector<Case> cases = {
      {"short descriptors", {Item(1, "AB0001", 1), Item(2, "0", 3)}, "Nincs tétel elég készleten."},
      {"one more than on hand", {Item(1, "AB0001", 1), Item(3, "0", 11)}, "Nincs készleten."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Snapshot before = Take();
    std::vector<StoreItem> items = c.items;
    EXPECT_FALSE(raktar->GiveOut(Code(5), items));
    EXPECT_EQ(c.error, raktar->ErrorText);
    EXPECT_EQ(0, Db().Depth());
    // The snapshot includes the next document numbers, so this also shows that a failed give-out
    // leaves no gap in the numbering.
    EXPECT_EQ(before, Take());
  }
}

TEST_F(GiveOut, InsideAnOuterLevelThatRollsBackNothingStays) {
  const Snapshot before = Take();
  ASSERT_EQ(0, Db().BeginTransaction("Outer"));
  std::vector<StoreItem> items = {Item(3, "", 2)};
  // True means here that the inner level ended well, not that the rows are on disk; the outer
  // level still decides.
  EXPECT_TRUE(raktar->GiveOut(Code(5), items));
  EXPECT_EQ(1, Db().Depth());
  EXPECT_EQ(0, Db().EndTransaction(false));
  EXPECT_EQ(before, Take());
  // The number 200 was used inside the level and is free again after the rollback.
  EXPECT_EQ(200, NextDocument(2));
}

TEST_F(GiveOut, AFailedGiveOutMakesTheOuterLevelRollBack) {
  const Snapshot before = Take();
  ASSERT_EQ(0, Db().BeginTransaction("Outer"));
  std::vector<StoreItem> good = {Item(3, "", 2)};
  EXPECT_TRUE(raktar->GiveOut(Code(5), good));
  std::vector<StoreItem> bad = {Item(3, "", 99)};
  EXPECT_FALSE(raktar->GiveOut(Code(5), bad));
  // Returns 0 although nothing is kept, as the snapshot shows. A caller therefore has to go by the
  // false from GiveOut and not by the code of its own commit.
  EXPECT_EQ(0, Db().EndTransaction(true));
  EXPECT_EQ(before, Take());
}

TEST_F(GiveOut, TheQuantityOfAnArticleNeverHeldIsNotFoundAndZero) {
  // Starts at a value that is neither result, so the 0 below proves that the call wrote to it.
  double quantity = 42;
  EXPECT_EQ(10002, raktar->GetQuantity(Code(9), Code(3), quantity));
  EXPECT_EQ(0, quantity);
  EXPECT_EQ(0, raktar->GetQuantity(Code(4), Code(3), quantity));
  EXPECT_EQ(10, quantity);
}

// Needs no station, since both conversions are static and touch no database.
TEST(StockConversions, DescriptorsAndItemsCarryTheirFields) {
  StoreItem item;
  item.CIK_ID = Code(1);
  item.RAK_ID = Code(4);
  // Longer than the 80 characters the field takes, to reach the cut.
  item.EGYEDIAZON = std::string(100, 'N');
  item.MENNYISEG = 3;
  const Leiro d = TdmRaktar::MakeDescriptor(item);
  EXPECT_EQ("", Text(d.KEL_ID));
  EXPECT_EQ(Code(1), Text(d.CIK_ID));
  EXPECT_EQ(Code(4), Text(d.RAK_ID));
  EXPECT_EQ(std::string(80, 'N'), Text(d.KEL_EGYAZON)) << "cut to the field";
  EXPECT_EQ(3, d.KEL_MENNYI);

  Leiro from{};
  std::strcpy(from.CIK_ID, Code(2).c_str());
  std::strcpy(from.RAK_ID, Code(5).c_str());
  std::strcpy(from.KEL_EGYAZON, "B77");
  from.KEL_MENNYI = 2.9;
  StoreItem filled;
  // KEL_ID and AR are set beforehand because neither conversion call may change them.
  filled.KEL_ID = "kept";
  filled.AR = 4;
  const std::string certificate = "T9";
  TdmRaktar::MakeStoreItem(filled, &from, nullptr);
  EXPECT_EQ(Code(2), filled.CIK_ID);
  EXPECT_EQ(Code(5), filled.RAK_ID);
  EXPECT_EQ("B77", filled.EGYEDIAZON);
  EXPECT_EQ(2, filled.MENNYISEG) << "truncated";
  EXPECT_EQ("", filled.TAN_ID);
  // With a null descriptor just the certificate is filled in, and the fields from the first call
  // stay.
  TdmRaktar::MakeStoreItem(filled, nullptr, &certificate);
  EXPECT_EQ("T9", filled.TAN_ID);
  EXPECT_EQ("B77", filled.EGYEDIAZON);
  EXPECT_EQ("kept", filled.KEL_ID);
  EXPECT_EQ(4, filled.AR);
}

// Another workplace: gives out the last sheet AB0003 and waits inside its transaction until the
// test tells it to commit; exits 0 when its give-out succeeded, 1 when it was refused.
int GiveOutLast(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  int32_t connection = 0;
  if (clitest::Connect(args[0], clitest::kAdminName, TdmRaktar::kRakt, "NOXKRAKT", &connection,
                       clitest::kAdminPassword) != 0)
    return 2;
  TdmShared shared;
  shared.SetConnection(connection);
  // Opens the stock database alone, because each table the give-out touches lies there.
  if (shared.GetDbHandler()->OpenDb(TdmRaktar::kRakt) != 0) return 3;
  TdmRaktar raktar(&shared);
  // This outer level keeps the give-out uncommitted after GiveOut has returned, so the parent
  // meets a transaction that is still open.
  if (shared.GetDbHandler()->BeginTransaction("Outer") != 0) return 4;
  std::vector<StoreItem> items = {Item(1, "AB0003", 1)};
  const bool ok = raktar.GiveOut(Code(5), items);
  // Reports the outcome and then blocks until the parent sends a byte. That fixes the order: the
  // parent does not start its own attempt before the sheet is taken here.
  self.Send(ok ? 'Y' : 'N');
  self.Receive();
  if (shared.GetDbHandler()->EndTransaction(true) != 0) return 5;
  // The codes 2 to 5 above mean that a step around the give-out failed, which keeps them apart
  // from a refusal, 1.
  return ok ? 0 : 1;
}
// The name must be the same text that the test below passes to ChildProcess.
const bool kGiveOutLast = qeltest::RegisterChildRole("give-out-last-sheet", GiveOutLast);

TEST_F(GiveOut, OfTwoWorkplacesGivingOutTheLastPieceOneSucceeds) {
  // Leave one sheet: AB0003.
  std::vector<StoreItem> first = {Item(1, "AB0001", 1), Item(1, "AB0002", 1)};
  // Takes store 4 from 3 sheets to 1 and brings 2 into store 5, so one piece is left to compete
  // for.
  ASSERT_TRUE(raktar->GiveOut(Code(5), first));
  qeltest::ChildProcess child("give-out-last-sheet", {station.File()});
  // 'Y' means that the child has moved the sheet but not yet committed. Another answer ends the
  // test here, before the parent tries.
  ASSERT_EQ('Y', child.Receive()) << "the child's exit status: " << child.Wait();
  // The other workplace holds its write transaction: ours waits or is refused, never both pass.
  std::vector<StoreItem> mine = {Item(1, "AB0003", 1)};
  // Sent before our own attempt. The child commits only after this byte, so if we tried first and
  // had to wait for its transaction, both sides would wait for each other.
  child.Send('C');
  const bool ours = raktar->GiveOut(Code(5), mine);
  EXPECT_EQ(0, child.Wait());
  EXPECT_FALSE(ours) << "the sheet went out twice";
  // Just a reason is required, not a certain one: the text depends on whether our attempt met the
  // open transaction or the stock already at 0.
  EXPECT_FALSE(raktar->ErrorText.empty());
  EXPECT_EQ(0, Quantity(4, 1));
  // Two sheets from the first give-out and one from the child; a 4 would mean that the last one
  // was counted twice.
  EXPECT_EQ(3, Quantity(5, 1));
  int descriptorsOfLast = 0;
  for (const Leiro& l : All<Leiro>())
    if (Text(l.KEL_EGYAZON) == "AB0003" && Text(l.RAK_ID) == Code(5)) ++descriptorsOfLast;
  // The quantities could agree while a second descriptor stayed behind, so the rows for this piece
  // are counted too.
  EXPECT_EQ(1, descriptorsOfLast);
}

}  // namespace
