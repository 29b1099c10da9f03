// A client library that lacks functions: only the operations that need them fail, with 10038
// naming the pointer; everything else works. Also loaders made for one given file.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "QelCliStl/FncLoader.h"
#include "TestStation.h"

using clitest::Catch;

TEST(PartialLibrary, OnlyTheCallsOfTheMissingFunctionFail) {
  const FncLoader& lib = FncLoader::Instance();
  ASSERT_TRUE(lib.IsLoaded());
  EXPECT_EQ(nullptr, lib.pfFindRec);
  EXPECT_EQ(nullptr, lib.pfLockRecord);
  EXPECT_EQ(81u, lib.BoundCount());

  clitest::FakeStation station;
  DbDescription& d = station.Desc();
  d.ClearRecBuffer("MINTA");
  d.SetFieldValue("A", d.GetFldNo("MINTA", "M_ID"));
  d.Append("MINTA");
  const clitest::Raised r = Catch([&] { d.Find("MINTA", "M_ID"); });
  EXPECT_EQ(10038, r.code);
  EXPECT_EQ(StrVector("pfFindRec"), r.args);
  EXPECT_EQ("DbDescription::_Find", r.function);
  EXPECT_EQ("A függvény nem használható!\n (pfFindRec)", r.what);
  EXPECT_EQ(0, d.Size("MINTA"));
  ASSERT_TRUE(d.Go(0, "MINTA"));
  EXPECT_EQ("A", d.GetFieldValue("MINTA", "M_ID"));
  EXPECT_EQ(1, d.GetRecCount("MINTA"));
  std::string holder = "senki";
  const clitest::Raised lock = Catch([&] { d.LockRecord("MINTA", 42, holder); });
  EXPECT_EQ(10038, lock.code);
  EXPECT_EQ(StrVector("pfLockRecord"), lock.args);
  EXPECT_EQ("senki", holder);
  // The fake has none of our own extra functions: marking a transaction fails alone.
  const clitest::Raised mark = Catch([&] { d.SetRollbackOnly(); });
  EXPECT_EQ(10038, mark.code);
  EXPECT_EQ(StrVector("pfSetRollbackOnly"), mark.args);
}

TEST(PartialLibrary, ALoaderOfAGivenFileBindsWhatItExports) {
  const FncLoader full(QELCLI_TEST_FULL_FAKE);
  ASSERT_TRUE(full.IsLoaded());
  EXPECT_EQ(83u, full.BoundCount());
  EXPECT_EQ(::dlsym(full.module, "FindRec"), reinterpret_cast<void*>(full.pfFindRec));
  EXPECT_EQ(::dlsym(full.module, "ReindexAll"), reinterpret_cast<void*>(full.pfReindexAll));
  const FncLoader missing("/nonexistent/libqeldbcli.so");
  EXPECT_FALSE(missing.IsLoaded());
  EXPECT_EQ(0u, missing.BoundCount());
  const FncLoader unloaded(false);
  EXPECT_EQ(0u, unloaded.BoundCount());
}
