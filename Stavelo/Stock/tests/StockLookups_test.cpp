// The read side of the stock module against seeded certificates, logs and descriptors: the proof
// sheet of a certificate, the stock of a log and of the logs in a state, the code sets and lists.
#include "Raktardatamodule.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "StockStation.h"
#include "Vcl/ModalLoops.h"

using stocktest::Code;
using stocktest::Text;

namespace {

// Each test gets its own fixture and so its own station, which lets a test add rows or boxes
// without disturbing the others.
class StockLookups : public stocktest::StockStation {
protected:
  // The base SetUp runs first so that the box records are empty before anything else. A fatal
  // failure inside Open keeps googletest from running the test body, so the tests use raktar
  // without a null check.
  void SetUp() override {
    StockStation::SetUp();
    Open({stocktest::kStockSeed, stocktest::kIssuedSeed, stocktest::kLogsSeed});
  }
  // Joins sheet number and certificate into one string such as S0004/T4, so a single vector
  // comparison checks content, pairing and order.
  static std::vector<std::string> Numbers(const std::vector<StoreItem>& items) {
    std::vector<std::string> numbers;
    for (const StoreItem& i : items) numbers.push_back(i.EGYEDIAZON + "/" + i.TAN_ID);
    return numbers;
  }
};

TEST_F(StockLookups, TheSheetOfACertificateIsItsLinkedProofSheetOnHand) {
  struct Case {
    const char* name;
    const char* certificate;
    std::string filter;
    int rc;
    const char* descriptor;
  };
  // T1 shows that the filter can turn a hit into a miss: its sheet D1S is in store 5, so filter 4
  // gives 10002, while filter 5 or an empty filter finds it. T3 shows that a link with quantity 0
  // is stepped over and the search goes on to D3B.
  const std::vector<Case> cases = {
      {"a sheet beside a plaque", "T1", "", 0, "D1S"},
      {"a plaque only", "T2", "", 10002, ""},
      {"quantity 0, then a later link", "T3", "", 0, "D3B"},
      {"store filter 4 against a sheet in store 5", "T1", Code(4), 10002, ""},
      {"store filter 5 finds it", "T1", Code(5), 0, "D1S"},
      {"a sheet in store 4 under filter 4", "T4", Code(4), 0, "D4S"},
      {"a certificate without links", "T9", "", 10002, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TdmRaktar::Keszlet_Leiro d{};
    // A marker that only a successful look-up may overwrite: with 10002 the caller's record must
    // come back as it was.
    std::strcpy(d.KEL_ID, "untouched");
    EXPECT_EQ(c.rc, raktar->FindCertificateSheet(c.certificate, d, c.filter));
    EXPECT_EQ(c.rc == 0 ? std::string(c.descriptor) : "untouched", Text(d.KEL_ID));
  }
}

TEST_F(StockLookups, ALogsStockIsItsCertificatesSheetsInTheFilteredStore) {
  struct Case {
    const char* name;
    const char* log;
    std::string filter;
    std::vector<std::string> numbers;
  };
  // A certificate whose look-up gives 10002 is left out and the result stays 0. N1 has sheets for
  // T1, T3 and T4, and filter 4 leaves just T4.
  const std::vector<Case> cases = {
      {"store 4: only the sheet still on hand", "N1", Code(4), {"S0004/T4"}},
      {"any store", "N1", "", {"S0001/T1", "S0003/T3", "S0004/T4"}},
      {"a log without certificates", "N2", "", {}},
      {"a plaque-only certificate adds nothing", "N3", Code(5), {"S0005/T5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<StoreItem> items;
    EXPECT_EQ(0, raktar->CollectSettlementStock(c.log, items, c.filter));
    EXPECT_EQ(c.numbers, Numbers(items));
  }
  std::vector<StoreItem> items;
  // Checks the fields Numbers doesn't show. The descriptor id and the price stay empty and 0 in a
  // collected item, so callers can't read them from this list.
  ASSERT_EQ(0, raktar->CollectSettlementStock("N1", items, Code(4)));
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ(Code(1), items[0].CIK_ID);
  EXPECT_EQ(Code(4), items[0].RAK_ID);
  EXPECT_EQ(1, items[0].MENNYISEG);
  EXPECT_EQ("T4", items[0].TAN_ID);
  EXPECT_EQ("", items[0].KEL_ID);
  EXPECT_EQ(0, items[0].AR);
}

// CollectSettlementStock appends to the caller's list: N1 gives three sheets, so two calls leave
// six. A caller that reuses a list has to clear it first.
TEST_F(StockLookups, CollectingTwiceListsTwice) {
  std::vector<StoreItem> items;
  ASSERT_EQ(0, raktar->CollectSettlementStock("N1", items, ""));
  ASSERT_EQ(0, raktar->CollectSettlementStock("N1", items, ""));
  EXPECT_EQ(6u, items.size());
}

TEST_F(StockLookups, TheLogsOfAStateAreCollectedIntoAnEmptiedList) {
  // The list starts with one blank item, which would show up in the comparison if
  // CollectStockByLogState appended instead of emptying the list first.
  std::vector<StoreItem> items = {StoreItem{}};
  ASSERT_EQ(0, raktar->CollectStockByLogState(Code(1), items, ""));
  EXPECT_EQ((std::vector<std::string>{"S0001/T1", "S0003/T3", "S0004/T4"}), Numbers(items));
  ASSERT_EQ(0, raktar->CollectStockByLogState(Code(2), items, ""));
  EXPECT_EQ((std::vector<std::string>{"S0005/T5"}), Numbers(items));
  // A state that yields no stock still returns 0, and the items of state 2 are gone from the list.
  ASSERT_EQ(0, raktar->CollectStockByLogState(Code(3), items, ""));
  EXPECT_TRUE(items.empty());
}

// A link to a descriptor that is gone fails the look-up with 10002 at once: the certificate is
// passed over silently, even where a later link would answer.
TEST_F(StockLookups, ALinkToAMissingDescriptorPassesTheCertificateOver) {
  // The certificate goes into the log database and its links into the stock database. N2 has no
  // certificates in the seeds, so T6 is the only one its collection can meet.
  TdmRaktar::Tanusitvany certificate{};
  std::strcpy(certificate.TAN_ID, "T6");
  std::strcpy(certificate.NAP_ID, "N2");
  ASSERT_EQ(0, Db().NewRec(TdmRaktar::kNaplo, certificate, certificate.kRecNo));
  // The missing descriptor comes first both in insertion and in alphabetical order, so its link is
  // met before the one to D5S.
  for (const char* descriptor : {"A-GONE", "D5S"}) {
    TdmRaktar::Tanus_Keszlei link{};
    std::strcpy(link.KEL_ID, descriptor);
    std::strcpy(link.TAN_ID, "T6");
    ASSERT_EQ(0, Db().NewRec(TdmRaktar::kRakt, link, link.kRecNo));
  }
  TdmRaktar::Keszlet_Leiro d{};
  EXPECT_EQ(10002, raktar->FindCertificateSheet("T6", d, ""));
  std::vector<StoreItem> items;
  EXPECT_EQ(0, raktar->CollectSettlementStock("N2", items, ""));
  EXPECT_TRUE(items.empty());
  EXPECT_TRUE(Boxes().empty());
}

// The collection's error box is an OK box: asked for inside the settlement's level it waits
// for the end, after commit and after rollback alike; a question shows at once.
TEST_F(StockLookups, AnOkBoxAskedForInsideALevelShowsAfterTheOutermostEnd) {
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "after commit" : "after rollback");
    // Records pile up until a reset, so without this the second round would start with the three
    // boxes of the first.
    vcl::MessageBoxService::Instance().Reset();
    ASSERT_EQ(0, Db().BeginTransaction("Naplo elszamolas"));
    ASSERT_EQ(0, Db().BeginTransaction("GiveOut"));
    // The caller gets IDOK at once although nothing has been shown yet, so code inside a level
    // can't take the answer as proof that the user saw the message.
    EXPECT_EQ(vcl::IDOK, shared->ShowMessage("Adatbázis hiba!", "Tanússítványhoz nem található igazolólap!",
                                             vcl::MB_OK | vcl::MB_ICONERROR));
    shared->ShowMessagePlain("Második", "Sorban", vcl::MB_OK | vcl::MB_ICONINFORMATION);
    EXPECT_TRUE(Boxes().empty());
    {
      // A question whose answer decides the commit.
      const vcl::CommitQuestion decidesCommit;
      shared->AskQuestion("Kérdés", "Folytatja?", vcl::MB_YESNO);
    }
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("Kérdés", Boxes()[0].caption);
    ASSERT_EQ(0, Db().EndTransaction(true));
    EXPECT_EQ(1u, Boxes().size()) << "an inner end shows nothing";
    ASSERT_EQ(0, Db().EndTransaction(commit));
    // The question was recorded first, at index 0. The two waiting boxes follow in the order they
    // were asked for, with their flags kept.
    ASSERT_EQ(3u, Boxes().size());
    EXPECT_EQ("Adatbázis hiba!", Boxes()[1].caption);
    EXPECT_EQ(vcl::MB_OK | vcl::MB_ICONERROR, Boxes()[1].flags);
    EXPECT_EQ("Második", Boxes()[2].caption);
  }
  // With no level open a box shows at once.
  vcl::MessageBoxService::Instance().Reset();
  shared->ShowMessage("Most", "azonnal", vcl::MB_OK);
  EXPECT_EQ(1u, Boxes().size());
}

TEST_F(StockLookups, CodeSetsCompareWholeIdentifiers) {
  struct Case {
    const char* name;
    bool (*test)(const std::string&);
    std::vector<int> codes;
  };
  const std::vector<Case> cases = {
      {"sheet articles", &TdmRaktar::IsSheetArticle, {1, 2}},
      {"plaque articles", &TdmRaktar::IsPlaqueArticle, {3, 4}},
      {"known stores", &TdmRaktar::IsKnownStore, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"markable stores", &TdmRaktar::IsMarkableStore, {4, 5}},
      {"mark target stores", &TdmRaktar::IsMarkTargetStore, {2, 6, 7, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> yes;
    // Probes 0 to 9 in ascending order, so each expected list must be ascending too.
    for (int n = 0; n <= 9; ++n)
      if (c.test(Code(n))) yes.push_back(n);
    EXPECT_EQ(c.codes, yes);
    // The same number in a shorter or longer spelling must fail, which rules out numeric, prefix
    // and suffix matching.
    EXPECT_FALSE(c.test("4"));
    EXPECT_FALSE(c.test(Code(c.codes[0]) + " "));
    EXPECT_FALSE(c.test("0" + Code(c.codes[0])));
    EXPECT_FALSE(c.test("00000000000000000000010"));
  }
}

TEST_F(StockLookups, CodeListsKeepOnlyTheirCodes) {
  std::map<std::string, DictItem> sheets;
  ASSERT_EQ(0, raktar->LoadSheetTypes(sheets));
  EXPECT_EQ((std::map<std::string, DictItem>{{Code(1), {Code(1), "Igazolólap benzines"}},
                                             {Code(2), {Code(2), "Igazolólap dízel"}}}),
            sheets);
  // The old entry must disappear: LoadPlaqueTypes replaces the list, whereas LoadMarkStates below
  // adds to it.
  std::vector<DictItem> plaques = {{"old", "old"}};
  ASSERT_EQ(0, raktar->LoadPlaqueTypes(plaques));
  EXPECT_EQ((std::vector<DictItem>{{Code(3), "Plakett zöld"}, {Code(4), "Plakett kék"}}), plaques);
  std::map<std::string, DictItem> stores;
  ASSERT_EQ(0, raktar->LoadStores(stores));
  // The size is checked before the next line because operator[] on a map inserts a missing key;
  // the check for store 10 uses count for the same reason.
  EXPECT_EQ(8u, stores.size()) << "store 10 never reaches the map";
  EXPECT_EQ("Kiadható", stores[Code(4)].name);
  EXPECT_EQ(0u, stores.count("00000000000000000000010"));

  std::vector<DictItem> current;
  // With true the list holds store 4 alone, although IsMarkableStore accepts 4 and 5. With false
  // it holds the codes that IsMarkTargetStore accepts.
  ASSERT_EQ(0, raktar->LoadMarkStates(current, true));
  EXPECT_EQ((std::vector<DictItem>{{Code(4), "Kiadható"}}), current) << "store 4 alone, store 5 is in the table";
  ASSERT_EQ(0, raktar->LoadMarkStates(current, true));
  EXPECT_EQ(2u, current.size()) << "appended twice";
  std::vector<DictItem> targets;
  ASSERT_EQ(0, raktar->LoadMarkStates(targets, false));
  std::vector<std::string> ids;
  for (const DictItem& d : targets) ids.push_back(d.id);
  EXPECT_EQ((std::vector<std::string>{Code(2), Code(6), Code(7), Code(9)}), ids);
}

// The rows are filled in memory, so this checks the mapping of id and name without reading a
// table.
TEST_F(StockLookups, DictItemsOfRows) {
  TdmRaktar::Raktar store{};
  std::strcpy(store.RAK_ID, Code(7).c_str());
  std::strcpy(store.RAK_NEV, "Rontott");
  EXPECT_EQ((DictItem{Code(7), "Rontott"}), TdmRaktar::StoreDictItem(store));
  TdmRaktar::Cikk article{};
  std::strcpy(article.CIK_ID, Code(3).c_str());
  std::strcpy(article.CIK_NEV, "Plakett");
  EXPECT_EQ((DictItem{Code(3), "Plakett"}), TdmRaktar::ArticleDictItem(article));
}

}  // namespace
