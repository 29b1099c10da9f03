// Bookmarks shared by copies (the last copy drops the server's bookmark) and client-side
// cursors that step by a key of their own, over the fake library.
#include <gtest/gtest.h>

#include "QelCliStl/RdmSrvObject.h"
#include "QelCliStl/RdmTable.h"
#include "TestStation.h"

using clitest::Catch;
using clitest::FakeStation;

namespace {

class SrvObject : public ::testing::Test {
protected:
  FakeStation station;
  DbDescription& d = station.Desc();
};

TEST_F(SrvObject, TheLastCopyOfABookmarkDropsIt) {
  {
    RdmBookmark first;
    first.SetTableName("MINTA");
    ASSERT_EQ(0, first.Create(&d));
    EXPECT_NE(-1, first.GetServerId());
    {
      RdmBookmark second(first);
      RdmBookmark third;
      third = second;
      EXPECT_EQ(first.GetServerId(), third.GetServerId());
    }
    EXPECT_EQ(1, FakeStation::BookmarkCount());
    EXPECT_EQ(0, FakeStation::Calls("BookmarkDrop"));
    EXPECT_EQ(0, first.Get());
    EXPECT_EQ(0, first.Set());
  }
  EXPECT_EQ(0, FakeStation::BookmarkCount());
  EXPECT_EQ(1, FakeStation::Calls("BookmarkDrop"));
}

TEST_F(SrvObject, CreatingAgainReleasesTheOldBookmarkFirst) {
  RdmBookmark mark;
  mark.SetTableName("MINTA");
  ASSERT_EQ(0, mark.Create(&d));
  const int first = mark.GetServerId();
  RdmBookmark copy(mark);
  ASSERT_EQ(0, mark.Create(&d));
  EXPECT_NE(first, mark.GetServerId());
  EXPECT_EQ(2, FakeStation::BookmarkCount());
  ASSERT_EQ(0, mark.Create(&d));
  EXPECT_EQ(2, FakeStation::BookmarkCount());
  EXPECT_EQ(first, copy.GetServerId());
}

TEST_F(SrvObject, ATablesSecondBookmarkOfOneNameIsRefused) {
  RdmTable table(&d, "MINTA");
  ASSERT_TRUE(table.CreateBookmark("jel"));
  const clitest::Raised r = Catch([&] { table.CreateBookmark("jel"); });
  EXPECT_EQ(2036, r.code);
  EXPECT_EQ(StrVector("jel"), r.args);
  EXPECT_EQ(1, FakeStation::BookmarkCount()) << "the first one stays and no second is made";
  EXPECT_TRUE(table.CreateBookmark("másik"));
}

TEST_F(SrvObject, BookmarksWithoutServerObject) {
  RdmBookmark never;
  EXPECT_EQ(-1, never.GetServerId());
  EXPECT_EQ(2034, never.Get());
  EXPECT_EQ(2034, never.Set());
  const clitest::Raised r = Catch([&] { never.Validator(); });
  EXPECT_EQ(2011, r.code);
  EXPECT_EQ("RdmSrvObject::Validator", r.function);
  RdmBookmark unknown;
  unknown.SetTableName("NINCS");
  EXPECT_EQ(2002, Catch([&] { unknown.Create(&d); }).code);
  int id = 5;
  EXPECT_EQ(2002, Catch([&] { d.CreateBookmark(&id, "NINCS"); }).code);
  EXPECT_EQ(-1, id);
  EXPECT_EQ(10002, d.BookmarkOperation(12345, 1));
  EXPECT_EQ(10002, d.DropBookmark(12345));
}

TEST_F(SrvObject, ACursorStepsByItsKeyAndPutsTheTableKeyBack) {
  RdmCursor cursor;
  cursor.SetTableName("MINTA");
  cursor.SetKeyName("M_HOSSZU");
  const int calls = FakeStation::Calls("BookmarkDrop");
  EXPECT_EQ(0, cursor.Create(&d));
  d.SetIndex("MINTA", "M_ID");
  EXPECT_EQ(10002, cursor.Go(0));
  EXPECT_EQ("M_ID", d.GetIndex("MINTA"));
  d.ClearRecBuffer("MINTA");
  d.SetFieldValue("A", d.GetFldNo("MINTA", "M_ID"));
  d.Append("MINTA");
  EXPECT_EQ(0, cursor.Go(0));
  EXPECT_EQ("A", d.GetFieldValue("MINTA", "M_ID"));
  EXPECT_EQ("M_ID", d.GetIndex("MINTA"));
  RdmCursor copy(cursor);
  EXPECT_EQ("M_HOSSZU", copy.GetKeyName());
  EXPECT_EQ(calls, FakeStation::Calls("BookmarkDrop"));
}

}  // namespace
