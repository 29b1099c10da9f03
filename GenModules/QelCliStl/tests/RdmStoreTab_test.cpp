// Cached store tables in a tree: loading the details per master row, stepping with the master,
// changes mirrored in the cache, re-reading, ordering, locating, dropping and aggregates, on the
// real library and a station file made by the creation tool.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "JournalStation.h"
#include "QelCliStl/DbDescMap.h"
#include "TestStation.h"

using namespace clitest;

namespace {

class StoreTab : public Journal {
protected:
  void SetUp() override {
    Journal::SetUp();
    BuildCertificates(view, true);
    nap = view.FindTable("NAP");
    tan = view.FindTable("TAN");
    mee = view.FindTable("MEE");
    sub = view.FindTable("SUB");
  }

  RdmView view;
  RdmStoreTab* nap = nullptr;
  RdmStoreTab* tan = nullptr;
  RdmStoreTab* mee = nullptr;
  RdmStoreTab* sub = nullptr;
};

TEST_F(StoreTab, SelectLoadsEveryDetailRowOfEveryMasterRowIntoItsGroup) {
  ASSERT_TRUE(view.Select("", 0));
  EXPECT_EQ(3, nap->Size());
  EXPECT_EQ(0, nap->GetCursorPos());
  EXPECT_EQ("N1", Text(*nap, "NAP_ID"));
  EXPECT_EQ(0, tan->GetCursorPos());
  EXPECT_EQ("T1", Text(*tan, "TAN_ID"));
  EXPECT_EQ("M1,M2", Column(*mee, "MEE_ID"));
  EXPECT_EQ("M1", Text(*mee, "MEE_ID"));

  struct Case {
    const char* name;
    std::string certificates;
  };
  const std::vector<Case> cases = {
      {"a log of three certificates", "T1,T2,T3"}, {"a log without certificates", ""}, {"a log of one", "T4"}};
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    if (i > 0) {
      ASSERT_TRUE(nap->Fetch());
    }
    EXPECT_EQ(cases[i].certificates, Column(*tan, "TAN_ID"));
    if (i == 0) continue;
    // Fetch leaves the details before their first row.
    EXPECT_EQ(-1, tan->GetCursorPos());
    EXPECT_EQ("", Text(*tan, "TAN_ID"));
  }
  EXPECT_FALSE(nap->Fetch());
  EXPECT_EQ("N3", Text(*nap, "NAP_ID"));

  // Out of master-dependent mode a detail shows the rows of every master row.
  tan->SetMasterDepMode(false);
  EXPECT_EQ("T1,T2,T3,T4", Column(*tan, "TAN_ID"));
  mee->SetMasterDepMode(false);
  EXPECT_EQ("M1,M2,M3,M4", Column(*mee, "MEE_ID"));
}

TEST_F(StoreTab, DetailsFollowTheirMasterAndShowNothingBelowARowWithoutDetails) {
  ASSERT_TRUE(view.Select("", 0));
  ASSERT_TRUE(tan->Step(2, 0));  // T2 has no results
  EXPECT_EQ(0, mee->Size());
  EXPECT_FALSE(mee->Step(0, 0));
  EXPECT_TRUE(mee->Step(5, 5));
  EXPECT_EQ("", Text(*mee, "MEE_ID"));
  ASSERT_TRUE(tan->Step(2, 0));
  EXPECT_EQ("M3", Text(*mee, "MEE_ID"));
  EXPECT_EQ("", Column(*sub, "SUB_ID"));

  // N2 has no certificates: the results of T3 must not stay visible under it.
  ASSERT_TRUE(nap->Step(2, 0));
  EXPECT_EQ(0, tan->Size());
  EXPECT_EQ(0, mee->Size());
  EXPECT_EQ("", Text(*mee, "MEE_ID"));

  // A detail out of master-dependent mode keeps its position when the master moves.
  tan->SetMasterDepMode(false);
  ASSERT_TRUE(tan->MoveTo(3, 0));
  ASSERT_TRUE(nap->Step(0, 0));
  EXPECT_EQ(3, tan->GetCursorPos());
  EXPECT_EQ("T4", Text(*tan, "TAN_ID"));
}

TEST_F(StoreTab, StepsAndMovesRefuseWhatLiesOutsideTheRows) {
  ASSERT_TRUE(view.Select("", 0));
  struct Case {
    const char* name;
    std::function<bool()> move;
    bool result;
    int position;
  };
  const std::vector<Case> cases = {
      {"previous at the first row", [&] { return tan->Step(1, 0); }, false, 0},
      {"last", [&] { return tan->Step(3, 0); }, true, 2},
      {"next at the last row", [&] { return tan->Step(2, 0); }, false, 2},
      {"move beyond the rows", [&] { return tan->MoveTo(3, 0); }, false, 2},
      {"set the cursor beyond the rows", [&] { return tan->SetCursorPos(3); }, false, 2},
      {"before the first", [&] { return tan->Step(5, 5); }, true, -1},
      {"fetch from before the first", [&] { return tan->Fetch(); }, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, c.move());
    EXPECT_EQ(c.position, tan->GetCursorPos());
  }
  const Raised bad = Catch([&] { tan->Step(4, 0); });
  EXPECT_EQ(2005, bad.code);
  EXPECT_EQ(StrVector("TAN"), bad.args);
  EXPECT_EQ(2005, Catch([&] { tan->MoveTo(1, 2); }).code);

  // Before the first row the buffer is empty and every detail stands before its first row.
  ASSERT_TRUE(nap->MoveTo(-1, 5));
  EXPECT_EQ("", Text(*nap, "NAP_ID"));
  EXPECT_EQ(0, tan->Size());
  EXPECT_EQ(-1, tan->GetCursorPos());
}

TEST_F(StoreTab, DetailsRefuseToLoadFromTheServerThemselves) {
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* function;
  };
  const std::vector<Case> cases = {
      {"find", [&] { tan->Find("NAP_ID", 0); }, "RdmStoreTab::_Find"},
      {"select", [&] { tan->Select("NAP_ID", 0); }, "RdmStoreTab::_Select"},
      {"adding selection", [&] { tan->Add_SelectGe("NAP_ID"); }, "RdmStoreTab::_SelectGe"},
      {"go", [&] { tan->Go(0, 0); }, "RdmStoreTab::Go"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Raised r = Catch(c.call);
    EXPECT_EQ(2012, r.code);
    EXPECT_EQ(StrVector("TAN"), r.args);
    EXPECT_EQ(c.function, r.function);
  }
}

TEST_F(StoreTab, AnAddingSelectionAppendsRowsAndReloadsTheDetails) {
  (*nap)["NAA_ID"] = "A";
  ASSERT_TRUE(view.Select("NAA_ID", 0));
  EXPECT_EQ("N1,N2", Column(*nap, "NAP_ID"));
  (*nap)["NAA_ID"] = "B";
  ASSERT_TRUE(nap->Add_Select("NAA_ID"));
  EXPECT_EQ("N1,N2,N3", Column(*nap, "NAP_ID"));
  EXPECT_EQ(-1, nap->GetCursorPos());
  tan->SetMasterDepMode(false);
  EXPECT_EQ("T1,T2,T3,T4", Column(*tan, "TAN_ID"));
  (*nap)["NAA_ID"] = "X";
  EXPECT_FALSE(nap->Add_Select("NAA_ID"));
  EXPECT_EQ(3, nap->Size());
}

TEST_F(StoreTab, FindLoadsOneMasterRowWithItsDetails) {
  (*nap)["NAP_ID"] = "N3";
  ASSERT_TRUE(view.Find("NAP_ID"));
  EXPECT_EQ(1, nap->Size());
  EXPECT_EQ("T4", Text(*tan, "TAN_ID"));
  EXPECT_EQ("M4", Text(*mee, "MEE_ID"));
  (*nap)["NAP_ID"] = "N9";
  EXPECT_FALSE(view.Find("NAP_ID"));
  // A failed find leaves the cache as it was.
  EXPECT_EQ(1, nap->Size());
}

TEST_F(StoreTab, AppendCachesTheStoredRecordUnderTheCurrentMasterRow) {
  ASSERT_TRUE(view.Select("", 0));
  ASSERT_TRUE(nap->MoveTo(-1, 5));
  tan->ClearRecBuffer();
  (*tan)["TAN_ID"] = "T5";
  const Raised noMaster = Catch([&] { tan->Append(); });
  EXPECT_EQ(2013, noMaster.code);
  EXPECT_EQ(StrVector("TAN"), noMaster.args);
  EXPECT_EQ("-", Stored("TANUSITVANY", "TAN_ID", "T5", "TAN_ID"));

  ASSERT_TRUE(nap->MoveTo(1, 5));  // N2
  tan->ClearRecBuffer();
  (*tan)["TAN_ID"] = "T5";
  (*tan)["NAP_ID"] = "N2";
  (*tan)["TAN_RENDSZAM"] = "ABC";
  // Bytes behind a text's terminator that the server does not keep.
  std::vector<char> image(static_cast<size_t>(tan->GetRecSize()));
  void* raw = nullptr;
  tan->GetDescription()->CopyRecBuffer(&raw, "TANUSITVANY");
  std::memcpy(image.data(), raw, image.size());
  delete[] static_cast<char*>(raw);
  const int plate = 264;
  image[plate + 5] = 'Z';
  tan->GetDescription()->SetRecBuffer(image.data(), "TANUSITVANY");
  tan->Append();
  EXPECT_EQ(1, tan->Size());
  EXPECT_EQ(0, tan->GetCursorPos());
  EXPECT_EQ("T5", Text(*tan, "TAN_ID"));
  EXPECT_EQ("N2", Stored("TANUSITVANY", "TAN_ID", "T5", "NAP_ID"));

  // The cached row is the record as stored: the stray byte is gone.
  ASSERT_TRUE(tan->SetCursorPos(0));
  tan->GetDescription()->CopyRecBuffer(&raw, "TANUSITVANY");
  const char stray = static_cast<char*>(raw)[plate + 5];
  delete[] static_cast<char*>(raw);
  EXPECT_EQ('\0', stray);

  // Option 3 fills the link field from the master's current row.
  tan->AddTableOption(rtoMasterLink);
  ASSERT_TRUE(nap->MoveTo(2, 5));  // N3
  tan->ClearRecBuffer();
  (*tan)["TAN_ID"] = "T6";
  tan->Append();
  EXPECT_EQ("T4,T6", Column(*tan, "TAN_ID"));
  EXPECT_EQ(1, tan->GetCursorPos());
  EXPECT_EQ("N3", Stored("TANUSITVANY", "TAN_ID", "T6", "NAP_ID"));
  EXPECT_EQ(0, mee->Size());
}

TEST_F(StoreTab, UpdateWritesTheCachedRowAndNotWhereTheServerStands) {
  ASSERT_TRUE(view.Select("", 0));
  ASSERT_TRUE(tan->MoveTo(1, 0));  // T2
  // The connection's position on the certificates is moved to T3 by another table object, and
  // no key is current.
  EXPECT_EQ("10", Stored("TANUSITVANY", "TAN_ID", "T3", "TAN_KILOMETER"));
  tan->SetIndex("");
  (*tan)["TAN_KILOMETER"] = 33L;
  EXPECT_TRUE(tan->Update(true));
  EXPECT_EQ("33", Stored("TANUSITVANY", "TAN_ID", "T2", "TAN_KILOMETER"));
  EXPECT_EQ("10", Stored("TANUSITVANY", "TAN_ID", "T3", "TAN_KILOMETER"));
  ASSERT_TRUE(tan->Step(0, 0));
  ASSERT_TRUE(tan->Step(2, 0));
  EXPECT_EQ("33", Text(*tan, "TAN_KILOMETER"));

  ASSERT_TRUE(tan->Step(5, 5));
  for (bool mustExist : {false, true}) {
    SCOPED_TRACE(mustExist ? "with throw" : "without throw");
    const Raised r = Catch([&] { tan->Update(mustExist); });
    EXPECT_EQ(2012, r.code);
    EXPECT_EQ(StrVector("TAN"), r.args);
  }
}

TEST_F(StoreTab, OptionThreeRefusesChangesOfRowsLinkedByTheirPrimaryKey) {
  // The log of each certificate, linked by the log's primary key.
  view.AddTable("LOG", "NOXKNAPLO", "NAPLO", "NAP_ID", "TAN", "NAP_ID", "NAP_ID");
  view.AddTableOption(rtoMasterLink);
  RdmStoreTab* log = view.FindTable("log");
  ASSERT_TRUE(view.Select("", 0));
  EXPECT_EQ("N1", Text(*log, "NAP_ID"));
  EXPECT_FALSE(log->Update(false));
  EXPECT_FALSE(log->Delete(false));
  EXPECT_EQ(2012, Catch([&] { log->Update(true); }).code);
  EXPECT_EQ(2012, Catch([&] { log->Delete(true); }).code);
  EXPECT_EQ("N1", Stored("NAPLO", "NAP_ID", "N1", "NAP_ID"));
}

TEST_F(StoreTab, DeleteDropsTheRowWithItsDetailRowsAndKeepsAValidPosition) {
  ASSERT_TRUE(view.Select("", 0));
  // A log whose certificates (a non-unique link) are shown cannot go.
  EXPECT_FALSE(nap->Delete(false));
  EXPECT_EQ(2012, Catch([&] { nap->Delete(true); }).code);
  EXPECT_EQ("N1", Stored("NAPLO", "NAP_ID", "N1", "NAP_ID"));

  mee->SetMasterDepMode(false);
  sub->SetMasterDepMode(false);
  EXPECT_EQ("M1,M2,M3,M4", Column(*mee, "MEE_ID"));
  // T1 shows its results through a non-unique link, so it goes only with them out of view.
  ASSERT_TRUE(tan->Step(0, 0));
  EXPECT_TRUE(tan->Delete(true));
  EXPECT_EQ("-", Stored("TANUSITVANY", "TAN_ID", "T1", "TAN_ID"));
  EXPECT_EQ("T2,T3", Column(*tan, "TAN_ID"));
  EXPECT_EQ(0, tan->GetCursorPos());
  EXPECT_EQ("T2", Text(*tan, "TAN_ID"));
  // The rows of T1 leave the cache with it; the database keeps them.
  EXPECT_EQ("M3,M4", Column(*mee, "MEE_ID"));
  EXPECT_EQ("S2", Column(*sub, "SUB_ID"));
  EXPECT_EQ("T1", Stored("MERESI_EREDMENY", "MEE_ID", "M1", "TAN_ID"));

  // Deleting the last row makes the new last row current.
  ASSERT_TRUE(tan->Step(3, 0));
  EXPECT_TRUE(tan->Delete(true));
  EXPECT_EQ(0, tan->GetCursorPos());
  EXPECT_EQ("T2", Text(*tan, "TAN_ID"));
  // Deleting the only row leaves no current row.
  EXPECT_TRUE(tan->Delete(true));
  EXPECT_EQ(0, tan->Size());
  EXPECT_EQ(-1, tan->GetCursorPos());
  EXPECT_EQ("", Text(*tan, "TAN_ID"));
  EXPECT_FALSE(tan->Delete(false));
  const Raised none = Catch([&] { tan->Delete(true); });
  EXPECT_EQ(10002, none.code);
  EXPECT_EQ(StrVector("TAN"), none.args);
}

TEST_F(StoreTab, DropRemovesRowsFromTheCacheOnlyAndNeverLeavesThePositionPastTheEnd) {
  ASSERT_TRUE(view.Select("", 0));
  tan->SetMasterDepMode(false);
  mee->SetMasterDepMode(false);
  // Dropping N1 drops its certificates and their results, down the whole tree.
  EXPECT_TRUE(nap->Drop(0));
  EXPECT_EQ("N2,N3", Column(*nap, "NAP_ID"));
  EXPECT_EQ("T4", Column(*tan, "TAN_ID"));
  EXPECT_EQ("M4", Column(*mee, "MEE_ID"));
  EXPECT_EQ("N1", Stored("NAPLO", "NAP_ID", "N1", "NAP_ID"));
  EXPECT_FALSE(nap->Drop(2));

  // The current row stays current when a row before it goes.
  ASSERT_TRUE(nap->MoveTo(1, 0));
  EXPECT_TRUE(nap->Drop(0));
  EXPECT_EQ(0, nap->GetCursorPos());
  EXPECT_EQ("N3", Text(*nap, "NAP_ID"));
  // The last row going while current: no position past the end, the buffer empty.
  EXPECT_TRUE(nap->Drop(0));
  EXPECT_EQ(0, nap->Size());
  EXPECT_EQ(-1, nap->GetCursorPos());
  EXPECT_EQ("", Text(*nap, "NAP_ID"));
  EXPECT_FALSE(nap->Fetch());
}

TEST_F(StoreTab, DroppingTheCurrentLastRowMakesTheNewLastRowCurrent) {
  ASSERT_TRUE(view.Select("", 0));
  ASSERT_TRUE(tan->Step(3, 0));
  EXPECT_TRUE(tan->Drop(2));
  EXPECT_EQ(1, tan->GetCursorPos());
  EXPECT_EQ("T2", Text(*tan, "TAN_ID"));
  EXPECT_FALSE(tan->Fetch());
}

TEST_F(StoreTab, LocatingAndDroppingByValue) {
  Add("TANUSITVANY", {{"TAN_ID", "T7"}, {"NAP_ID", "N1"}, {"TAN_KILOMETER", "3"}});
  Add("TANUSITVANY", {{"TAN_ID", "T8"}, {"NAP_ID", "N1"}, {"TAN_KILOMETER", "9"}});
  ASSERT_TRUE(view.Select("", 0));
  EXPECT_EQ("T1,T2,T3,T7,T8", Column(*tan, "TAN_ID"));
  EXPECT_EQ(1, tan->LocatePos("TAN_KILOMETER", "3", 0));
  EXPECT_EQ(3, tan->LocatePos("TAN_KILOMETER", "3", 2));
  EXPECT_EQ(-1, tan->LocatePos("TAN_KILOMETER", "3", 5));
  EXPECT_EQ(4, tan->LocatePos(RdmTable::FieldValuePairs{{"TAN_KILOMETER", "9"}, {"tan_id", "t8"}}, 0));
  EXPECT_EQ(-1, tan->LocatePos(RdmTable::FieldValuePairs{{"TAN_KILOMETER", "9"}, {"TAN_ID", "T1"}}, 0));
  // Locating leaves the buffer and the position alone; Locate moves.
  EXPECT_EQ(0, tan->GetCursorPos());
  EXPECT_EQ("T1", Text(*tan, "TAN_ID"));
  EXPECT_TRUE(tan->Locate("TAN_ID", "T3", 0));
  EXPECT_EQ(2, tan->GetCursorPos());
  EXPECT_EQ("M3", Text(*mee, "MEE_ID"));
  EXPECT_EQ(2003, Catch([&] { tan->LocatePos("NINCS", "1", 0); }).code);

  EXPECT_EQ(3, tan->LocateAndDrop("TAN_KILOMETER", "3", 2));
  EXPECT_EQ("T1,T2,T3,T8", Column(*tan, "TAN_ID"));
  Add("TANUSITVANY", {{"TAN_ID", "T9"}, {"NAP_ID", "N1"}, {"TAN_KILOMETER", "3"}});
  ASSERT_TRUE(view.Select("", 0));
  tan->LocateAndDropAll("TAN_KILOMETER", "3", 0);
  EXPECT_EQ("T1,T3,T8", Column(*tan, "TAN_ID"));
}

TEST_F(StoreTab, AggregatesOverTheVisibleRows) {
  ASSERT_TRUE(view.Select("", 0));
  ASSERT_TRUE(tan->MoveTo(1, 0));
  struct Case {
    const char* name;
    unsigned char kind;
    const char* rows;
    const char* none;
  };
  const std::vector<Case> cases = {
      {"count", 0, "3", "0"},   {"sum", 1, "18", "0"},   {"average", 2, "6", "0"},
      {"maximum", 3, "10", ""}, {"minimum", 4, "3", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rows, tan->DoAggregate("TAN_KILOMETER", c.kind));
    EXPECT_EQ(1, tan->GetCursorPos());
    EXPECT_EQ("T2", Text(*tan, "TAN_ID"));
  }
  EXPECT_EQ("3", tan->DoAggregate("*", 0));
  const Raised kind = Catch([&] { tan->DoAggregate("TAN_KILOMETER", 7); });
  EXPECT_EQ(2007, kind.code);
  EXPECT_EQ("RdmStoreTab::_DoAggregate", kind.function);
  EXPECT_EQ(2003, Catch([&] { tan->DoAggregate("NINCS", 1); }).code);

  ASSERT_TRUE(nap->Step(2, 0));  // N2: no certificates
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " of none");
    EXPECT_EQ(c.none, tan->DoAggregate("TAN_KILOMETER", c.kind));
  }
}

TEST_F(StoreTab, OrderingPerGroupInBothDirections) {
  Add("TANUSITVANY", {{"TAN_ID", "T7"}, {"NAP_ID", "N1"}, {"TAN_KILOMETER", "5"}});
  ASSERT_TRUE(view.Select("", 0));
  ASSERT_TRUE(tan->MoveTo(1, 0));  // T2
  struct Case {
    const char* name;
    bool descending;
    const char* order;
  };
  // T1 and T7 share 5 km: ascending keeps their order, descending reverses it.
  const std::vector<Case> cases = {{"ascending", false, "T2,T1,T7,T3"}, {"descending", true, "T3,T7,T1,T2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tan->OrderBy("tan_kilometer", c.descending, false);
    EXPECT_EQ(c.order, Column(*tan, "TAN_ID"));
    EXPECT_EQ("TAN_KILOMETER", tan->Order());
    // Without option 2 the position keeps its number and the buffer holds the row now there.
    EXPECT_EQ(1, tan->GetCursorPos());
    EXPECT_EQ(std::string(c.order).substr(3, 2), Text(*tan, "TAN_ID"));
  }
  // Only the current group was ordered.
  ASSERT_TRUE(nap->Step(3, 0));
  EXPECT_EQ("", tan->Order());

  // With option 2 the same record stays current.
  ASSERT_TRUE(nap->Step(0, 0));
  tan->AddTableOption(rtoKeepCurrentRow);
  ASSERT_TRUE(tan->Locate("TAN_ID", "T2", 0));
  tan->OrderBy("TAN_KILOMETER", false, true);
  EXPECT_EQ("T2,T7,T1,T3", Column(*tan, "TAN_ID"));
  EXPECT_EQ(0, tan->GetCursorPos());
  EXPECT_EQ("T2", Text(*tan, "TAN_ID"));
  EXPECT_EQ(2003, Catch([&] { tan->OrderBy("NINCS"); }).code);

  // Out of master-dependent mode every row is ordered as one list.
  tan->SetMasterDepMode(false);
  tan->OrderBy("TAN_KILOMETER", true);
  EXPECT_EQ("T3,T4,T7,T1,T2", Column(*tan, "TAN_ID"));
}

TEST_F(StoreTab, ReReadTakesTheServersRecordAndReloadsTheDetails) {
  ASSERT_TRUE(view.Select("", 0));
  // Changes made by someone else after the load.
  {
    RdmTable t(Naplo(), "NAPLO");
    t["NAP_ID"] = "N1";
    ASSERT_TRUE(t.Find("NAP_ID", 5));
    t["NAP_SZAM"] = "111";
    ASSERT_TRUE(t.Update(true));
  }
  Add("TANUSITVANY", {{"TAN_ID", "T7"}, {"NAP_ID", "N1"}, {"TAN_KILOMETER", "1"}});
  Add("MERESI_EREDMENY", {{"MEE_ID", "M5"}, {"TAN_ID", "T2"}});
  EXPECT_EQ("1", Text(*nap, "NAP_SZAM"));
  EXPECT_TRUE(nap->ReRead(true));
  EXPECT_EQ("111", Text(*nap, "NAP_SZAM"));
  EXPECT_EQ(0, nap->GetCursorPos());
  EXPECT_EQ("T1,T2,T3,T7", Column(*tan, "TAN_ID"));
  ASSERT_TRUE(tan->Locate("TAN_ID", "T2", 0));
  EXPECT_EQ("M5", Column(*mee, "MEE_ID"));

  // A detail re-reads the rows of its current group.
  Add("MERESI_EREDMENY", {{"MEE_ID", "M6"}, {"TAN_ID", "T2"}});
  EXPECT_TRUE(mee->ReRead(true));
  EXPECT_EQ("M5,M6", Column(*mee, "MEE_ID"));

  // A record gone from the server: false, the cached row stays.
  ASSERT_TRUE(nap->Step(3, 0));
  {
    RdmTable t(Naplo(), "NAPLO");
    t["NAP_ID"] = "N3";
    ASSERT_TRUE(t.Find("NAP_ID", 5));
    ASSERT_TRUE(t.Delete(true));
  }
  EXPECT_FALSE(nap->ReRead(false));
  EXPECT_EQ("N3", Text(*nap, "NAP_ID"));

  // With rows but no current row nothing is read.
  ASSERT_TRUE(nap->Step(5, 5));
  EXPECT_TRUE(nap->ReRead(true));
}

TEST_F(StoreTab, ReReadOfAnEmptyMainTableIsRefused) {
  (*nap)["NAA_ID"] = "X";
  EXPECT_FALSE(view.Select("NAA_ID", 0));
  const Raised r = Catch([&] { nap->ReRead(true); });
  EXPECT_EQ(2012, r.code);
  EXPECT_EQ("RdmStoreTab::ReReadRecord", r.function);
}

TEST_F(StoreTab, GoBookmarkCachesTheRecordItReturnsTo) {
  (*nap)["NAP_ID"] = "N3";
  ASSERT_TRUE(view.Find("NAP_ID"));
  ASSERT_TRUE(nap->CreateBookmark("jel"));
  ASSERT_TRUE(nap->SetBookmark("jel"));
  (*nap)["NAP_ID"] = "N1";
  ASSERT_TRUE(view.Find("NAP_ID"));
  EXPECT_EQ("T1,T2,T3", Column(*tan, "TAN_ID"));
  ASSERT_TRUE(nap->GoBookmark("jel", 0));
  EXPECT_EQ(1, nap->Size());
  EXPECT_EQ("N3", Text(*nap, "NAP_ID"));
  EXPECT_EQ("T4", Column(*tan, "TAN_ID"));
}

TEST_F(StoreTab, ClearBufferEmptiesTheTreeOrOneGroupOfADetail) {
  ASSERT_TRUE(view.Select("", 0));
  EXPECT_TRUE(tan->ClearBuffer());  // the group of N1
  EXPECT_EQ(0, tan->Size());
  ASSERT_TRUE(nap->Step(3, 0));
  EXPECT_EQ("T4", Column(*tan, "TAN_ID"));
  tan->SetMasterDepMode(false);
  EXPECT_EQ("T4", Column(*tan, "TAN_ID"));
  EXPECT_TRUE(nap->ClearBuffer());
  EXPECT_EQ(0, nap->Size());
  EXPECT_EQ(0, tan->Size());
  EXPECT_FALSE(tan->WriteCache());
}

TEST_F(StoreTab, AnAliasOfALinkedMasterFieldRenamesTheLink) {
  EXPECT_TRUE(nap->SetAlias("AZON", "NAP_ID"));
  EXPECT_EQ("AZON", tan->GetLinks().at(0).first);
  ASSERT_TRUE(view.Select("", 0));
  EXPECT_EQ("T1,T2,T3", Column(*tan, "TAN_ID"));
}

TEST_F(StoreTab, DetailsAreRegisteredUnderOneNameEach) {
  const Raised twice = Catch([&] { nap->AddDetail(tan, ""); });
  EXPECT_EQ(2017, twice.code);
  EXPECT_EQ(StrVector("TAN"), twice.args);
  const Raised unknown = Catch([&] { nap->RemoveDetail("NINCS"); });
  EXPECT_EQ(2015, unknown.code);
  EXPECT_EQ(StrVector("NINCS"), unknown.args);
  EXPECT_EQ("RdmStoreTab::RemoveDetail", unknown.function);
  // Unlinked, the table is the caller's; the master no longer loads it.
  nap->RemoveDetail("TAN");
  ASSERT_TRUE(view.Select("", 0));
  EXPECT_EQ(0, tan->Size());
  EXPECT_EQ(nullptr, view.FindTable("TAN", false));
  delete tan;
}

}  // namespace
