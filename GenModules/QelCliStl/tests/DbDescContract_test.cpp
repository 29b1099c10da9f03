// The client layer's contract with the database client library: one list of tests, built twice,
// run against the real libqeldbcli.so on a QTEST station and against the in-memory fake, so the
// fake answers as the real library does. What only the fake can do (failing a chosen call, its
// counters of calls and objects) stays in DbDescFake_test.cpp.
#include <gtest/gtest.h>

#include <string>

#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "TestStation.h"

#ifdef QELCLI_CONTRACT_REAL
#include "QtestStation.h"
using Station = clitest::QtestStation;
#else
using Station = clitest::FakeStation;
#endif

using clitest::Catch;

namespace {

// Runs the client layer's calls on the table MINTA against whichever station the build chose, and
// checks only what both must answer alike. Each test gets its own station and works through its
// description `d`; the helpers fill the record buffer, store it and read large objects back by
// identifier. The buffer is shared state: a write, find or delete acts on what was last put there,
// so the order of the calls matters. In the M_EGESZ field, -1 means no object.
class LibraryContract : public ::testing::Test {
protected:
  // Clearing first keeps values of an earlier record out of the new one. Nothing is stored until
  // Append or Update.
  void SetRow(DbDescription& e, const std::string& id, const std::string& lob = "-1") {
    e.ClearRecBuffer("MINTA");
    ASSERT_TRUE(e.SetFieldValue(id, e.GetFldNo("MINTA", "M_ID")));
    ASSERT_TRUE(e.SetFieldValue(lob, e.GetFldNo("MINTA", "M_EGESZ")));
  }
  void SetRow(const std::string& id, const std::string& lob = "-1") { SetRow(d, id, lob); }
  void AddRow(const std::string& id, const std::string& lob = "-1") {
    SetRow(id, lob);
    d.Append("MINTA");
  }
  int32_t Lob() { return static_cast<int32_t>(std::stol(d.GetFieldValue("MINTA", "M_EGESZ"))); }
  // The stored object's bytes; "-" when there is none.
  std::string Read(DbDescription& e, int32_t id) {
    char* data = nullptr;
    int size = 0;
    // A failed read gives "-", which keeps a missing object apart from an empty one.
    if (!e.ReadLob(id, data, size)) return "-";
    std::string bytes(data, static_cast<size_t>(size));
    // The buffer of a successful read belongs to the caller and is freed as an array.
    delete[] data;
    return bytes;
  }
  std::string Read(int32_t id) { return Read(d, id); }
  // The lob field of the stored record `id`, found by the primary key.
  int32_t StoredLob(const std::string& id) {
    d.ClearRecBuffer("MINTA");
    d.SetFieldValue(id, d.GetFldNo("MINTA", "M_ID"));
    // -2 says the record was not found, since -1 is a valid field value for "no object".
    if (!d.Find("MINTA", "M_ID")) return -2;
    return Lob();
  }

  Station station;
  // Bound to the station's own description, so `station` must be declared before it.
  DbDescription& d = station.Desc();
};

TEST_F(LibraryContract, AJoinedBeginLeavesTheEndToTheOpener) {
  for (bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    d.TruncateTable("MINTA");
    ASSERT_TRUE(d.TransactionBegin("KULSO", false));
    AddRow("A");
    DbDescription inner(d);
    // False means it joined the transaction already open. `inner` therefore never ends it, and its
    // record B shares the fate of A: 2 records after the commit, 0 after the rollback.
    EXPECT_FALSE(inner.TransactionBegin("BELSO", false));
    inner.ClearRecBuffer("MINTA");
    inner.SetFieldValue("B", inner.GetFldNo("MINTA", "M_ID"));
    inner.Append("MINTA");
    // With true, joining is refused: 10023, with the refused name as its argument.
    const clitest::Raised strict = Catch([&] { inner.TransactionBegin("SZIGORU", true); });
    EXPECT_EQ(10023, strict.code);
    EXPECT_EQ(StrVector("SZIGORU"), strict.args);
    EXPECT_EQ("DbDescription::TransactionBegin", strict.function);
    d.TransactionEnd(commit);
    EXPECT_EQ(commit ? 2 : 0, d.GetRecCount("MINTA"));
  }
  const clitest::Raised none = Catch([&] { d.TransactionEnd(true); });
  EXPECT_EQ(10060, none.code);
  EXPECT_TRUE(none.args.empty());
}

TEST_F(LibraryContract, LargeObjectsByIdentifier) {
  int32_t id = -1;
  ASSERT_TRUE(d.WriteLob(id, "abc", 3, false));
  EXPECT_NE(-1, id);
  EXPECT_EQ("abc", Read(id));
  const int32_t first = id;
  // With true, the object `id` names is replaced: the old identifier stops reading and `id`
  // receives the new one.
  ASSERT_TRUE(d.WriteLob(id, "defg", 4, true));
  EXPECT_EQ("-", Read(first));
  EXPECT_EQ("defg", Read(id));

  // Dropping "no object" succeeds, while dropping an identifier already gone returns false and
  // leaves the variable unchanged.
  int32_t none = -1;
  EXPECT_TRUE(d.DropLob(none));
  int32_t gone = first;
  EXPECT_FALSE(d.DropLob(gone));
  EXPECT_EQ(first, gone);
  const int32_t last = id;
  EXPECT_TRUE(d.DropLob(id));
  EXPECT_EQ(-1, id);
  EXPECT_EQ("-", Read(last));
  EXPECT_EQ("-", Read(-1));
}

TEST_F(LibraryContract, LargeObjectsOfAFieldAreWrittenAtOnceWithoutTheCache) {
  SetRow("A");
  // The table name is accepted in lower case too. The object can be read at once, before any
  // Append.
  ASSERT_TRUE(d.WriteLob("minta", "M_EGESZ", "abc", 3, false));
  const int32_t first = Lob();
  EXPECT_EQ("abc", Read(first));
  ASSERT_TRUE(d.WriteLob("MINTA", "M_EGESZ", "xyz", 3, true));
  const int32_t second = Lob();
  EXPECT_NE(first, second);
  EXPECT_EQ("-", Read(first));
  EXPECT_EQ("xyz", Read(second));
  EXPECT_TRUE(d.DropLob("MINTA", "M_EGESZ"));
  EXPECT_EQ(-1, Lob());
  EXPECT_EQ("-", Read(second));
}

TEST_F(LibraryContract, ARolledBackWriteLeavesNoObjectBehindWithTheCacheOnOrOff) {
  for (bool cached : {false, true}) {
    SCOPED_TRACE(cached ? "cache on" : "cache off");
    // A station of its own for each round, so the option set for one does not reach the other.
    Station fresh;
    DbDescription& e = fresh.Desc();
    if (cached) e.AddTableOption("MINTA", rtoDeferLobs);
    SetRow(e, "A");
    e.WriteLob("MINTA", "M_EGESZ", "regi", 4, false);
    e.Append("MINTA");
    const int32_t old = static_cast<int32_t>(std::stol(e.GetFieldValue("MINTA", "M_EGESZ")));
    ASSERT_EQ("regi", Read(e, old));

    ASSERT_TRUE(e.TransactionBegin("T", false));
    SetRow(e, "B");
    e.WriteLob("MINTA", "M_EGESZ", "uj", 2, false);
    e.Append("MINTA");
    const int32_t added = static_cast<int32_t>(std::stol(e.GetFieldValue("MINTA", "M_EGESZ")));
    // Positioned on A first: a write goes to the positioned record of its key value.
    SetRow(e, "A");
    ASSERT_TRUE(e.Find("MINTA", "M_ID"));
    e.WriteLob("MINTA", "M_EGESZ", "csere", 5, true);
    e.Update("MINTA", true);
    const int32_t replaced = static_cast<int32_t>(std::stol(e.GetFieldValue("MINTA", "M_EGESZ")));
    EXPECT_EQ("uj", Read(e, added));
    EXPECT_EQ("csere", Read(e, replaced));
    e.TransactionEnd(false);

    EXPECT_EQ(1, e.GetRecCount("MINTA"));
    EXPECT_EQ("-", Read(e, added));
    // If the replacement kept the identifier, it must read as "regi" again, which the last check
    // covers.
    if (replaced != old) {
      EXPECT_EQ("-", Read(e, replaced));
    }
    // SetRow puts -1 in the field, so the old identifier seen after Find comes from the stored
    // record.
    SetRow(e, "A");
    ASSERT_TRUE(e.Find("MINTA", "M_ID"));
    EXPECT_EQ(std::to_string(old), e.GetFieldValue("MINTA", "M_EGESZ"));
    EXPECT_EQ("regi", Read(e, old));
  }
}

TEST_F(LibraryContract, DeletingARecordDropsItsQueuedObjectsAndStoresNone) {
  d.AddTableOption("MINTA", rtoDeferLobs);
  SetRow("A");
  d.WriteLob("MINTA", "M_EGESZ", "regi", 4, false);
  d.Append("MINTA");
  const int32_t stored = Lob();
  ASSERT_EQ("regi", Read(stored));
  // Only queued here; the delete has to carry it out. Below, the queued write of "felesleges" must
  // instead be discarded, leaving -1 in the field.
  d.DropLob("MINTA", "M_EGESZ");
  ASSERT_TRUE(d.Delete("MINTA", true));
  EXPECT_EQ("-", Read(stored));
  AddRow("B");
  d.WriteLob("MINTA", "M_EGESZ", "felesleges", 10, true);
  ASSERT_TRUE(d.Delete("MINTA", true));
  EXPECT_EQ(-1, Lob());
  EXPECT_EQ(0, d.GetRecCount("MINTA"));
}

TEST_F(LibraryContract, AnOrListGathersApartFromTheSelection) {
  AddRow("A");
  AddRow("B");
  AddRow("C");
  ASSERT_TRUE(d.Select("MINTA", "", 0));
  d.SelectOr_Begin("MINTA");
  for (const char* id : {"A", "C"}) {
    d.SetFieldValue(id, d.GetFldNo("MINTA", "M_ID"));
    d.AppendBuffer("MINTA");
  }
  // Counts the two gathered records, not the three selected before.
  EXPECT_EQ(2, d.Size("MINTA"));
  ASSERT_TRUE(d.SelectOr("MINTA", "M_ID", 0));
  EXPECT_EQ(2, d.Size("MINTA"));
  EXPECT_EQ("A", d.GetFieldValue("MINTA", "M_ID"));
  EXPECT_TRUE(DbDescription::HasFindListOr());
}

TEST_F(LibraryContract, AWriteOfAKeyInUseIsRefusedAndLeavesTheStoredRecord) {
  AddRow("A", "5");
  SetRow("A", "6");
  const clitest::Raised r = Catch([&] { d.Append("MINTA"); });
  EXPECT_EQ(10005, r.code);
  // The 5 is a plain number here, with no object behind it; it shows that the refused 6 was not
  // written.
  EXPECT_EQ(5, StoredLob("A"));
  EXPECT_EQ(1, d.GetRecCount("MINTA"));
}

TEST_F(LibraryContract, TheDescriptionIsTheDictionaryOfTheLibrary) {
  DbDescMap map;
  map.SetConnection(station.Connection());
  ASSERT_TRUE(map.AddDescriptor(99, "QTEST"));
  EXPECT_EQ(d.GetDbStruct().GetRecCount(), map["QTEST"].GetDbStruct().GetRecCount());
  EXPECT_LT(0, map["QTEST"].GetFldNo("MINTA", "M_ID"));
}

}  // namespace
