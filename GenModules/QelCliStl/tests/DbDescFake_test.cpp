// The description over the in-memory fake library, for what only the fake can do: failing a
// chosen call, counting calls and stored objects. The contract both libraries keep is in
// DbDescContract_test.cpp, run against each.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "TestStation.h"

using clitest::Catch;
using clitest::FakeStation;

namespace {

class Fake : public ::testing::Test {
protected:
  void SetRow(const std::string& id, const std::string& lob = "-1") {
    d.ClearRecBuffer("MINTA");
    ASSERT_TRUE(d.SetFieldValue(id, d.GetFldNo("MINTA", "M_ID")));
    ASSERT_TRUE(d.SetFieldValue(lob, d.GetFldNo("MINTA", "M_EGESZ")));
  }
  void AddRow(const std::string& id, const std::string& lob = "-1") {
    SetRow(id, lob);
    d.Append("MINTA");
  }
  int32_t Lob() { return static_cast<int32_t>(std::stol(d.GetFieldValue("MINTA", "M_EGESZ"))); }
  // The stored object's bytes; "-" when there is none.
  std::string Read(int32_t id) {
    char* data = nullptr;
    int size = 0;
    if (!d.ReadLob(id, data, size)) return "-";
    std::string bytes(data, static_cast<size_t>(size));
    delete[] data;
    return bytes;
  }
  // The lob field of the stored record `id`, found by the primary key.
  int32_t StoredLob(const std::string& id) {
    d.ClearRecBuffer("MINTA");
    d.SetFieldValue(id, d.GetFldNo("MINTA", "M_ID"));
    if (!d.Find("MINTA", "M_ID")) return -2;
    return Lob();
  }

  FakeStation station;
  DbDescription& d = station.Desc();
};

TEST_F(Fake, EveryExportedNameIsBound) {
  EXPECT_EQ(83u, FncLoader::kBindingCount);
  EXPECT_EQ(83u, FncLoader::Instance().BoundCount());
  std::set<std::string> pointers, symbols;
  for (size_t i = 0; i < FncLoader::kBindingCount; ++i) {
    pointers.insert(FncLoader::kBindings[i].pointerName);
    symbols.insert(FncLoader::kBindings[i].symbol);
    EXPECT_EQ(std::string("pf") + FncLoader::kBindings[i].symbol, FncLoader::kBindings[i].pointerName);
  }
  EXPECT_EQ(83u, pointers.size());
  EXPECT_EQ(83u, symbols.size());
}

TEST_F(Fake, AJoinedBeginCallsTheLibraryAndAFailedBeginNamesItsTransaction) {
  const int begins = FakeStation::Calls("BeginTransaction");
  ASSERT_TRUE(d.TransactionBegin("KULSO", false));
  DbDescription inner(d);
  EXPECT_FALSE(inner.TransactionBegin("BELSO", false));
  EXPECT_EQ(begins + 2, FakeStation::Calls("BeginTransaction"));
  d.TransactionEnd(false);
  FakeStation::FailNext("BeginTransaction", 10042);
  EXPECT_EQ(StrVector("T"), Catch([&] { d.TransactionBegin("T", false); }).args);
}

TEST_F(Fake, LocksRefuseOtherWorkplacesAndNameTheHolder) {
  int32_t conn = 0;
  ASSERT_EQ(0, clitest::Connect("fake", "MASIK_FELHASZNALO_NAGYON_HOSSZU", 99, "QTEST", &conn));
  DbDescription other;
  ASSERT_EQ(0, clitest::Describe(conn, 99, "QTEST", other));
  std::string holder = "senki";
  EXPECT_TRUE(other.LockRecord("MINTA", 42, holder));
  EXPECT_TRUE(other.LockRecord("MINTA", 42, holder));
  EXPECT_FALSE(d.LockRecord("minta", 42, holder));
  EXPECT_EQ(31u, holder.size());
  EXPECT_EQ("MASIK_FELHASZNALO_NAGYON_HOSSZU", holder);
  EXPECT_FALSE(d.UnlockRecord("MINTA", 42));
  std::string unchanged = "marad";
  EXPECT_FALSE(d.WhoMadeLock("MINTA", 43, unchanged));
  EXPECT_EQ("marad", unchanged);
  EXPECT_TRUE(d.LockRecord("MINTA", 43, holder));
  EXPECT_TRUE(other.WhoMadeLock("MINTA", 43, holder));
  EXPECT_EQ("TESZT@gep" + std::to_string(station.Connection()), holder);
  EXPECT_TRUE(other.UnlockRecord("MINTA", 42));
  EXPECT_TRUE(d.LockRecord("MINTA", 42, holder));
  const clitest::Raised unknown = Catch([&] { d.UnlockRecord("NINCS", 1); });
  EXPECT_EQ(10012, unknown.code);
  EXPECT_EQ(StrVector("NINCS"), unknown.args);
  FncLoader::Instance().pfFreeDbHandler(conn);
}

TEST_F(Fake, LargeObjectsAreReplacedInPlaceAndAFailedStoreKeepsTheIdentifier) {
  int32_t id = -1;
  ASSERT_TRUE(d.WriteLob(id, "abc", 3, false));
  ASSERT_TRUE(d.WriteLob(id, "defg", 4, true));
  EXPECT_EQ(1, FakeStation::BlobCount());
  int32_t none = -1;
  const int drops = FakeStation::Calls("DelBlob");
  EXPECT_TRUE(d.DropLob(none));
  EXPECT_EQ(drops, FakeStation::Calls("DelBlob"));

  FakeStation::FailNext("NewBlob", 10016);
  int32_t kept = 7;
  const clitest::Raised r = Catch([&] { d.WriteLob(kept, "x", 1, true); });
  EXPECT_EQ(10016, r.code);
  EXPECT_EQ("DbDescription::WriteLob", r.function);
  EXPECT_EQ(7, kept);
}

TEST_F(Fake, QueuedChangesMergeAndGoWithTheNextWriteOfTheirTable) {
  d.AddTableOption("MINTA", rtoDeferLobs);
  d.AddTableOption("QTESTSYS", rtoDeferLobs);
  SetRow("A");
  ASSERT_TRUE(d.WriteLob("MINTA", "M_EGESZ", "egy", 3, false));
  EXPECT_EQ(-1, Lob());
  EXPECT_EQ(0, FakeStation::BlobCount());
  d.Append("minta");  // the table name as a caller may spell it
  EXPECT_EQ("egy", Read(StoredLob("A")));

  struct Case {
    const char* name;
    bool dropFirst;
    std::string stored;  // the record's object afterwards; "-" none
    int newBlobs;
  };
  const std::vector<Case> cases = {
      {"a drop then a write replace the object", true, "uj", 1},
      {"a write then a drop only drop", false, "-", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t old = StoredLob("A");
    d.ClearRecBuffer("QTESTSYS");
    d.SetFieldValue("SYS", d.GetFldNo("QTESTSYS", "TABLE_NAME"));
    d.WriteLob("QTESTSYS", "NEXTID", "mas", 3, false);
    if (c.dropFirst) {
      d.DropLob("MINTA", "M_EGESZ");
      d.WriteLob("MINTA", "M_EGESZ", "uj", 2, false);
    } else {
      d.WriteLob("MINTA", "M_EGESZ", "uj", 2, false);
      d.DropLob("MINTA", "M_EGESZ");
    }
    const int blobs = FakeStation::Calls("NewBlob");
    ASSERT_TRUE(d.Update("MINTA", true));
    EXPECT_EQ(c.newBlobs, FakeStation::Calls("NewBlob") - blobs);
    EXPECT_EQ("-", Read(old));
    EXPECT_EQ(c.stored, Read(StoredLob("A")));
    if (c.newBlobs == 0) {
      // Only that table's changes went: the other table's wait for its own write.
      d.ClearRecBuffer("QTESTSYS");
      d.SetFieldValue("SYS", d.GetFldNo("QTESTSYS", "TABLE_NAME"));
      d.Append("QTESTSYS");
      EXPECT_EQ("mas", Read(static_cast<int32_t>(std::stol(d.GetFieldValue("QTESTSYS", "NEXTID")))));
    }
  }
}

TEST_F(Fake, AFailedWriteKeepsItsQueuedChangesAndTheOldObject) {
  d.AddTableOption("MINTA", rtoDeferLobs);
  SetRow("A");
  d.WriteLob("MINTA", "M_EGESZ", "regi", 4, false);
  d.Append("MINTA");
  const int32_t old = Lob();
  AddRow("B");

  struct Case {
    const char* name;
    const char* failing;  // the library function that fails
    int code;
    std::function<void()> write;
  };
  const std::vector<Case> cases = {
      {"the record write fails", "ModRec", 10009, [&] { d.Update("MINTA", true); }},
      {"storing the object fails", "NewBlob", 10016, [&] { d.Update("MINTA", true); }},
      {"the commit fails", "EndTransaction", 10009, [&] { d.Update("MINTA", true); }},
      {"the record is refused", "", 10005, [&] { d.Append("MINTA"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetRow("A", std::to_string(old));
    d.WriteLob("MINTA", "M_EGESZ", "uj", 2, true);
    if (*c.failing) FakeStation::FailNext(c.failing, c.code);
    EXPECT_EQ(c.code, Catch(c.write).code);
    EXPECT_EQ(old, Lob());
    EXPECT_EQ(1, FakeStation::BlobCount());
    EXPECT_EQ("regi", Read(old));
    EXPECT_EQ(RdmTableOptions({rtoClearOnFailedFind, rtoDeferLobs}), d.GetTableOptions("MINTA"));
  }
  // The queued change is still there: the next write of the record sends it.
  SetRow("A", std::to_string(old));
  ASSERT_TRUE(d.Update("MINTA", true));
  EXPECT_EQ("uj", Read(StoredLob("A")));
  EXPECT_EQ("-", Read(old));
  EXPECT_EQ(1, FakeStation::BlobCount());
}

TEST_F(Fake, AFailedWriteInsideAJoinedTransactionTakesItsObjectsBack) {
  d.AddTableOption("MINTA", rtoDeferLobs);
  ASSERT_TRUE(d.TransactionBegin("KULSO", false));
  SetRow("A");
  d.WriteLob("MINTA", "M_EGESZ", "uj", 2, false);
  FakeStation::FailNext("NewRec", 10009);
  EXPECT_EQ(10009, Catch([&] { d.Append("MINTA"); }).code);
  EXPECT_EQ(0, FakeStation::BlobCount());
  EXPECT_EQ(-1, Lob());
  d.TransactionEnd(true);
  EXPECT_EQ(0, FakeStation::BlobCount());
  EXPECT_EQ(0, d.GetRecCount("MINTA"));
}

TEST_F(Fake, AFailedFlushKeepsTheTableDeferring) {
  d.AddTableOption("MINTA", rtoDeferLobs);
  SetRow("A");
  d.WriteLob("MINTA", "M_EGESZ", "uj", 2, false);
  FakeStation::FailNext("NewBlob", 10016);
  EXPECT_EQ(10016, Catch([&] { d.FlushLobCache("MINTA"); }).code);
  EXPECT_TRUE(d.GetTableOptions("MINTA").Has(rtoDeferLobs));
  d.FlushLobCache("minta");
  EXPECT_EQ("uj", Read(Lob()));
  EXPECT_TRUE(d.GetTableOptions("MINTA").Has(rtoDeferLobs));
}

TEST_F(Fake, WritesByPrimaryKeyPutAnotherKeyBackAlsoAfterAFailure) {
  AddRow("A");
  d.AddTableOption("MINTA", rtoPrimaryKeyWrite);
  d.SetIndex("MINTA", "M_HOSSZU");
  SetRow("A", "5");
  ASSERT_TRUE(d.Update("MINTA", true));
  EXPECT_EQ("M_HOSSZU", d.GetIndex("MINTA"));
  FakeStation::FailNext("ModRec", 10009);
  EXPECT_EQ(10009, Catch([&] { d.Update("MINTA", true); }).code);
  EXPECT_EQ("M_HOSSZU", d.GetIndex("MINTA"));
  FakeStation::FailNext("DelRec", 10018);
  EXPECT_EQ(10018, Catch([&] { d.Delete("MINTA", true); }).code);
  EXPECT_EQ("M_HOSSZU", d.GetIndex("MINTA"));
  EXPECT_EQ("5", std::to_string(StoredLob("A")));
}

TEST_F(Fake, CountersAreNamedInCapitals) {
  EXPECT_EQ(1, d.GetNextId("QtestSys_Minta"));
  EXPECT_EQ(2, d.GetNextId("QTESTSYS_MINTA"));
  EXPECT_EQ(1, d.GetNextId("MASIK"));
}

TEST(FakeMap, ARefusedDescriptionLeavesEveryCopyWithItsDictionary) {
  FakeStation station;
  DbDescMap map;
  map.SetConnection(station.Connection());
  ASSERT_TRUE(map.AddDescriptor(99, "QTEST"));
  const DbDescription copy = static_cast<const DbDescMap&>(map)["QTEST"];
  const int tables = copy.GetDbStruct().GetRecCount();
  ASSERT_GT(tables, 0);
  FakeStation::CutNextDescription(30);
  EXPECT_EQ(10070, Catch([&] { map.AddDescriptor(99, "QTEST"); }).code);
  EXPECT_EQ(tables, copy.GetDbStruct().GetRecCount());
  EXPECT_EQ(tables, map["QTEST"].GetDbStruct().GetRecCount());
  EXPECT_LT(0, map["QTEST"].GetFldNo("MINTA", "M_ID"));
  // A description that parses still reaches the copies made before it.
  ASSERT_TRUE(map.AddDescriptor(99, "QTEST"));
  EXPECT_EQ(&copy.GetDbStruct(), &map["QTEST"].GetDbStruct());
}

TEST(FakeMap, AnOpenAnsweredAlreadyOpenCountsAsOpened) {
  FakeStation station;  // its connection has QTEST open already
  DbDescMap map;
  map.SetConnection(station.Connection());
  const int32_t opens = FakeStation::Calls("OpenDbExA");
  // The first description is refused, so the open is tried and answers 10020.
  FakeStation::FailNext("GetDbDescription", 10004);
  EXPECT_TRUE(map._OpenTablespace("QTEST", 99, 0, false));
  EXPECT_EQ(opens + 1, FakeStation::Calls("OpenDbExA"));
  EXPECT_TRUE(map.HasTablespace("QTEST"));
}

}  // namespace
