// Without the client library loading reports nothing; each operation that reaches the library
// raises 10038 naming the pointer it needs, and operations in memory keep working.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QelCliStl/FncLoader.h"
#include "QelCliStl/PlvConn.h"
#include "QelTest.h"
#include "TestStation.h"

using clitest::Catch;

TEST(MissingLibrary, EachFirstCallNamesItsPointer) {
  ASSERT_FALSE(FncLoader::Instance().IsLoaded());
  EXPECT_EQ(0u, FncLoader::Instance().BoundCount());
  DbDescription d = clitest::QtestDescription();
  std::string holder;
  int32_t id = 5;
  char* data = nullptr;
  int size = 0;
  struct Case {
    const char* pointer;
    const char* function;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"pfFirstRec", "DbDescription::Go", [&] { d.Go(0, "MINTA"); }},
      {"pfReadCurrentRec", "DbDescription::Go", [&] { d.Go(4, "MINTA"); }},
      {"pfDefineKey", "DbDescription::SetIndex", [&] { d.SetIndex("MINTA", "M_ID"); }},
      {"pfFindRec", "DbDescription::_Find", [&] { d.Find("MINTA"); }},
      {"pfFindRecNext", "DbDescription::_FindNext", [&] { d.Add_FindNext("MINTA"); }},
      {"pfReadCurrentRec", "DbDescription::ReRead", [&] { d.ReRead("MINTA", false); }},
      {"pfNewRec", "DbDescription::Append", [&] { d.Append("MINTA"); }},
      {"pfModRec", "DbDescription::Update", [&] { d.Update("MINTA", true); }},
      {"pfDelRec", "DbDescription::Delete", [&] { d.Delete("MINTA", true); }},
      {"pfTruncateFile", "DbDescription::TruncateTable", [&] { d.TruncateTable(""); }},
      {"pfFindList", "DbDescription::_Select", [&] { d.Select("MINTA", "", 5); }},
      {"pfFindListOr", "DbDescription::_SelectOr", [&] { d.SelectOr("MINTA", "M_ID", 5); }},
      {"pfFindGreater", "DbDescription::_SelectGe", [&] { d.SelectGe("MINTA", "M_ID", 5); }},
      {"pfFindLess", "DbDescription::_SelectLe", [&] { d.Add_SelectLe("MINTA", "M_ID"); }},
      {"pfGetAllRec", "DbDescription::_SelectNe", [&] { d.SelectNe("MINTA", "M_ID", 5); }},
      {"pfFindBetween", "DbDescription::_SelectBetween", [&] { d.SelectBetween("MINTA", "M_ID", 5); }},
      {"pfGetCount", "DbDescription::GetRecCount", [&] { d.GetRecCount("MINTA"); }},
      {"pfGetNextId", "DbDescription::GetNextId", [&] { d.GetNextId("MINTA"); }},
      {"pfBeginTransaction", "DbDescription::TransactionBegin", [&] { d.TransactionBegin("T", false); }},
      {"pfEndTransaction", "DbDescription::TransactionEnd", [&] { d.TransactionEnd(true); }},
      {"pfLockRecord", "DbDescription::LockRecord", [&] { d.LockRecord("MINTA", 1, holder); }},
      {"pfUnlockRecord", "DbDescription::UnlockRecord", [&] { d.UnlockRecord("MINTA", 1); }},
      {"pfWhoMadeLock", "DbDescription::WhoMadeLock", [&] { d.WhoMadeLock("MINTA", 1, holder); }},
      {"pfNewBlob", "DbDescription::WriteLob", [&] { d.WriteLob(id, "x", 1, false); }},
      {"pfDelBlob", "DbDescription::DropLob", [&] { d.DropLob(id); }},
      {"pfFindBlob", "DbDescription::ReadLob", [&] { d.ReadLob(id, data, size); }},
      {"pfFindData", "DbDescription::ReadFileBlob", [&] { d.ReadFileBlob(1, 0, nullptr, 0, -1); }},
      {"pfWriteData", "DbDescription::WriteFileBlob", [&] { d.WriteFileBlob("x", 1, &id, 0, -1); }},
      {"pfBookmarkCreate", "DbDescription::CreateBookmark", [&] { d.CreateBookmark(&id, "MINTA"); }},
      {"pfBookmarkDrop", "DbDescription::DropBookmark", [&] { d.DropBookmark(1); }},
      {"pfBookmarkOperation", "DbDescription::BookmarkOperation", [&] { d.BookmarkOperation(1, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    const clitest::Raised r = Catch(c.call);
    EXPECT_EQ(10038, r.code);
    EXPECT_EQ(StrVector(c.pointer), r.args);
    EXPECT_EQ(c.function, r.function);
  }
  const DbDescError e(10038, QelErrPos(), StrVector("pfFirstRec"));
  EXPECT_FALSE(e.IsFatal());
  EXPECT_FALSE(DbDescription::HasFindListOr());

  // What works in memory needs no library; no object (-1) asks the library nothing.
  EXPECT_FALSE(d.ReadLob(-1, data, size));
  EXPECT_EQ(nullptr, data);
  d.SetFieldValue("A", d.GetFldNo("MINTA", "M_ID"));
  d.AppendBuffer("MINTA");
  EXPECT_TRUE(d.Step(0, "MINTA"));
  EXPECT_EQ("1", d.DoAggregate("MINTA", "*", 0));
}

TEST(MissingLibrary, TheLoginNamesTheFirstFunctionItNeeds) {
  qeltest::TempDir dir;
  qeltest::EnvGuard env;
  const std::string clients = dir.Make("clients.ini", "[STAVELO]\nserver=station.db\n");
  env.Set("STAVELO_CLIENTS", clients.c_str());
  env.Set("STAVELO_SECURITY_CODE", nullptr);
  env.Set("STAVELO_ACCESS_CODE", nullptr);
  TPlvLogin login;
  const clitest::Raised r = Catch([&] { login.Login("STAVELO", "ADMIN", "X", false, ""); });
  EXPECT_EQ(10038, r.code);
  EXPECT_EQ(StrVector("pfCreateDbHandler"), r.args);
  EXPECT_FALSE(login.IsLoggedIn());
  // Logging out without a login still asks for the release function.
  const clitest::Raised out = Catch([&] { login.Destroy(); });
  EXPECT_EQ(10038, out.code);
  EXPECT_EQ(StrVector("pfFreeDbHandler"), out.args);
  EXPECT_EQ("TPlvLogin::Destroy", out.function);
}
