// Bookmarks of a table's position: operation 0 keeps the position, 1 returns to it, a record
// deleted since cannot be returned to, and dropped or unknown bookmarks are refused.
#include <functional>

#include <gtest/gtest.h>

#include "TestStation.h"
#include "qeldbcli.h"

using namespace qeldbtest;

namespace {

class Bookmarks : public StoreTest {
protected:
  void SetUp() override {
    ASSERT_EQ(0, Connect(station.Path(), &conn));
    for (const char* id : {"A", "B", "C"}) {
      Rec r(kSzoveg);
      r.Text("SZ_ID", id).Text("SZ_NEV", id);
      ASSERT_EQ(0, NewRec(conn, kDb, kSzoveg, r.Size(), r.Ref()));
    }
    ASSERT_EQ(0, DefineKey(conn, kDb, kSzoveg, FieldNo(kSzoveg, "SZ_ID")));
  }
  void TearDown() override { FreeDbHandler(conn); }

  // The id of the record a step reaches ("-" when none).
  std::string Go(int32_t (*step)(int32_t, int32_t, int32_t, int32_t, void**)) {
    void* data = nullptr;
    if (step(conn, kDb, kSzoveg, Rec(kSzoveg).Size(), &data) != 0) return "-";
    const std::string id = FromBuffer(kSzoveg, data).Text("SZ_ID");
    FreePtr(data);
    return id;
  }

  int32_t conn = 0;
};

}  // namespace

QELDB_ON_BOTH_STORES(Bookmarks);

TEST_P(Bookmarks, KeepAndReturnToAPosition) {
  int32_t mark = -1;
  RunCases({
      {"create on a table outside the dictionary", 10012, [&] { return BookmarkCreate(conn, kDb, 10999, &mark); }},
      {"create without an address", 10050, [&] { return BookmarkCreate(conn, kDb, kSzoveg, nullptr); }},
      {"create", 0, [&] { return BookmarkCreate(conn, kDb, kSzoveg, &mark); }},
      {"return before anything was kept", 10002, [&] { return BookmarkOperation(conn, mark, 1); }},
      {"an unknown operation", 10029, [&] { return BookmarkOperation(conn, mark, 7); }},
      {"step to B", 'B', [&] { return Go(FirstRec), Go(NextRec)[0]; }},
      {"keep it", 0, [&] { return BookmarkOperation(conn, mark, 0); }},
      {"step away to C", 'C', [&] { return Go(NextRec)[0]; }},
      {"return", 0, [&] { return BookmarkOperation(conn, mark, 1); }},
      {"the position is B again", 'B', [&] { return Go(ReadCurrentRec)[0]; }},
      {"stepping goes on from B", 'C', [&] { return Go(NextRec)[0]; }},
  });
}

TEST_P(Bookmarks, AReturnToADeletedRecordFailsAndLeavesThePosition) {
  int32_t mark = -1;
  ASSERT_EQ(0, BookmarkCreate(conn, kDb, kSzoveg, &mark));
  ASSERT_EQ("A", Go(FirstRec));
  ASSERT_EQ(0, BookmarkOperation(conn, mark, 0));
  Rec a(kSzoveg);
  a.Text("SZ_ID", "A");
  ASSERT_EQ(0, DelRec(conn, kDb, kSzoveg, a.Size(), a.Ref()));
  ASSERT_EQ("C", Go(LastRec));
  EXPECT_EQ(10002, BookmarkOperation(conn, mark, 1));
  EXPECT_EQ("C", Go(ReadCurrentRec));
}

TEST_P(Bookmarks, DroppedAndForeignBookmarksAreUnknown) {
  int32_t mark = -1, other = 0, foreign = -1;
  ASSERT_EQ(0, BookmarkCreate(conn, kDb, kSzoveg, &mark));
  ASSERT_EQ(0, Connect(station.Path(), &other));
  ASSERT_EQ(0, BookmarkCreate(other, kDb, kSzoveg, &foreign));
  RunCases({
      {"drop", 0, [&] { return BookmarkDrop(conn, mark); }},
      {"drop again", 10002, [&] { return BookmarkDrop(conn, mark); }},
      {"use after the drop", 10002, [&] { return BookmarkOperation(conn, mark, 0); }},
      {"another connection's bookmark", 10002, [&] { return BookmarkOperation(conn, foreign, 0); }},
      {"an unknown connection", 10015, [&] { return BookmarkDrop(10014, foreign); }},
  });
  FreeDbHandler(other);
}
