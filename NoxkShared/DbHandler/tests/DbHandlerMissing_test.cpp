// Without the client library every operation that needs an entry point raises 10038 naming the
// pointer and the operation, after the gate and the key definition.
#include "DbHandler/DbHandler.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "QelCliStl/DbDescError.h"

namespace {

const bool kNoLibrary = (::setenv(FncLoader::kLibraryVariable, "/nonexistent/libqeldbcli.so", 1), true);

struct Rec {
  char id[24];
};

TEST(MissingEntryPoints, EachOperationNamesItsPointerAndItself) {
  ASSERT_TRUE(kNoLibrary);
  DbHandler h(1);
  Rec rec{};
  std::vector<Rec> rows;
  uint32_t seconds = 0;
  std::string holder;
  struct Case {
    const char* pointer;
    const char* operation;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"pfOpenDbEx", "DbHandler::OpenDb", [&] { h.OpenDb(21); }},
      {"pfDefineKey", "DbHandler::DefineKey", [&] { h.DefineKey(21, 10002, 2000); }},
      {"pfGetServerTime", "DbHandler::GetServerTime", [&] { h.GetServerTime(seconds); }},
      {"pfBeginTransaction", "DbHandler::BeginTransaction", [&] { h.BeginTransaction("X"); }},
      {"pfLockRecord", "DbHandler::LockRecord", [&] { h.LockRecordById(21, 10002, "000000001", &holder); }},
      {"pfUnlockRecord", "DbHandler::UnlockRecord", [&] { h.UnlockRecord(21, 10002, 1); }},
      {"pfFreePtr", "DbHandler::FreePtr", [&] { h.FreePtr(nullptr); }},
      {"pfFindRec", "DbHandler::FindRec<T>", [&] { h.FindRec(21, rec, 10002); }},
      {"pfNewRec", "DbHandler::NewRec<T>", [&] { h.NewRec(21, rec, 10002); }},
      {"pfModRec", "DbHandler::ModRec<T>", [&] { h.ModRec(21, rec, 10002); }},
      {"pfDelRec", "DbHandler::DelRec<T>", [&] { h.DelRec(21, rec, 10002); }},
      {"pfFirstRec", "DbHandler::FirstRec<T>", [&] { h.FirstRec(21, rec, 10002); }},
      {"pfLastRec", "DbHandler::LastRec<T>", [&] { h.LastRec(21, rec, 10002); }},
      {"pfNextRec", "DbHandler::NextRec<T>", [&] { h.NextRec(21, rec, 10002); }},
      {"pfPrevRec", "DbHandler::PrevRec<T>", [&] { h.PrevRec(21, rec, 10002); }},
      {"pfFindList", "DbHandler::FindList<T>", [&] { h.FindList(21, rec, rows, 10002, 2000); }},
      {"pfFindGreater", "DbHandler::FindGreater<T>", [&] { h.FindGreater(21, rec, rows, 10002, 2000); }},
      {"pfFindBetween", "DbHandler::FindBetween<T>", [&] { h.FindBetween(21, rec, rec, rows, 10002, 2000); }},
      {"pfGetAllRec", "DbHandler::GetAllRec<T>", [&] { h.GetAllRec(21, rows, 10002); }},
      // A keyed call defines its key first.
      {"pfDefineKey", "DbHandler::DefineKey", [&] { h.FirstRec(21, rec, 10002, 2000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    try {
      c.call();
      ADD_FAILURE() << "nothing was raised";
    } catch (const DbDescError& e) {
      EXPECT_EQ(10038, e.GetCode());
      ASSERT_EQ(1u, e.GetArgs().size());
      EXPECT_EQ(c.pointer, e.GetArgs()[0]);
      EXPECT_EQ(c.operation, e.GetPosition().function);
      EXPECT_EQ("DbHandler.cpp", e.GetPosition().file);
    }
  }
  // Nothing to end: no entry point is needed.
  EXPECT_EQ(0, h.EndTransaction(true));
  EXPECT_FALSE(h.__EndAllTransaction());
}

TEST(MissingEntryPoints, TheGateAnswersBeforeTheMissingPointer) {
  DbHandler h(1);
  try {
    h.CheckResult(10015);
  } catch (const DbHandlerError&) {
  }
  Rec rec{};
  for (const auto& call :
       std::vector<std::function<void()>>{[&] { h.FindRec(21, rec, 10002, 2000); }, [&] { h.BeginTransaction(); }}) {
    try {
      call();
      ADD_FAILURE() << "nothing was raised";
    } catch (const DbHandlerError& e) {
      EXPECT_EQ(10015, e.GetCode()) << "the lost connection, not the missing pointer";
    }
  }
}

}  // namespace
