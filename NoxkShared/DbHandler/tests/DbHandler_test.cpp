// The handler's transactions as another workplace sees them, riding on an open transaction, the
// result codes with their texts and fatal flags, and the disabled state with its way back.
#include "DbHandler/DbHandler.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "DbHandler/AfterCommit.h"
#include "FailSwitch.h"
#include "HandlerStation.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"

using handlertest::Address;
using handlertest::Cimek;
using handlertest::kAlap;
using handlertest::kCimek;

namespace {

class Transactions : public handlertest::HandlerStation {};

// Steps: b begin, l begin with a lock item, w write a row, c end with commit, r end with
// rollback, a digit: the rows of the case the other workplace sees now.
TEST_F(Transactions, RowsReachTheOtherWorkplaceOnlyAfterTheOutermostCommit) {
  struct Case {
    const char* name;
    const char* steps;
    int depthAfter;
  };
  const std::vector<Case> cases = {
      {"one level committed", "bw0c1", 0},
      {"nested levels commit at the outermost end", "bwbw0c0c2", 0},
      {"begin, begin, end(false), end(true) leaves nothing", "bwbw0r0c0", 0},
      {"outermost rollback", "bwr0", 0},
      {"end at depth 0 does nothing; a write outside commits by itself", "c0w1c1", 0},
      {"lock items at both levels", "lwlw0c0c2", 0},
      {"a nested level without lock items still counts", "lwbbw0cc0c2", 0},
      {"an open level keeps everything back", "bwbwc0", 1},
  };
  int caseNo = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string prefix = "T" + std::to_string(caseNo++) + "-";
    const std::vector<Lockstruct> locks = {{kAlap, kCimek, 'w'}};
    int written = 0;
    for (const char* s = c.steps; *s; ++s) {
      SCOPED_TRACE(std::string("step ") + *s + " at " + std::to_string(s - c.steps));
      switch (*s) {
        case 'b': ASSERT_EQ(0, handler->BeginTransaction("TRPROBA")); break;
        case 'l': ASSERT_EQ(0, handler->BeginTransaction("TRPROBA", &locks)); break;
        case 'c': ASSERT_EQ(0, handler->EndTransaction(true)); break;
        case 'r': ASSERT_EQ(0, handler->EndTransaction(false)); break;
        case 'w': {
          Cimek rec = Address(prefix + std::to_string(written++));
          ASSERT_EQ(0, handler->NewRec(kAlap, rec, kCimek));
          break;
        }
        default: EXPECT_EQ(*s - '0', Seen(prefix)); break;
      }
    }
    EXPECT_EQ(c.depthAfter, handler->Depth());
    EXPECT_TRUE(handler->OwnsServerTransaction());
    handler->__EndAllTransaction();
  }
}

TEST_F(Transactions, ARideThatEndsInRollbackMakesTheOwnersCommitFail) {
  DbHandler rider(first);
  ASSERT_EQ(0, handler->BeginTransaction("OWNER"));
  ASSERT_EQ(0, rider.BeginTransaction("RIDER"));
  EXPECT_FALSE(rider.OwnsServerTransaction());
  EXPECT_EQ(1, rider.Depth());
  Cimek rec = Address("RIDE-1");
  ASSERT_EQ(0, rider.NewRec(kAlap, rec, kCimek));
  EXPECT_EQ(0, rider.EndTransaction(false));
  EXPECT_TRUE(rider.OwnsServerTransaction());

  try {
    handler->EndTransaction(true);
    FAIL() << "the owner's commit went through";
  } catch (const DbHandlerError& e) {
    EXPECT_EQ(10009, e.GetCode());
    EXPECT_STREQ("Sikertelen mentés!", e.what());
  }
  EXPECT_EQ(0, Seen("RIDE-"));
  EXPECT_EQ(0, handler->Depth());
}

TEST_F(Transactions, ARideThatCommitsLeavesTheCommitToItsOwner) {
  DbHandler rider(first);
  ASSERT_EQ(0, handler->BeginTransaction("OWNER"));
  ASSERT_EQ(0, rider.BeginTransaction());
  Cimek rec = Address("RIDE-1");
  ASSERT_EQ(0, rider.NewRec(kAlap, rec, kCimek));
  EXPECT_EQ(0, rider.EndTransaction(true));
  EXPECT_EQ(0, Seen("RIDE-"));
  // Its next begin asks the server again, and rides again.
  ASSERT_EQ(0, rider.BeginTransaction());
  EXPECT_FALSE(rider.OwnsServerTransaction());
  EXPECT_EQ(0, rider.EndTransaction(true));
  EXPECT_EQ(0, handler->EndTransaction(true));
  EXPECT_EQ(1, Seen("RIDE-"));
}

TEST_F(Transactions, ANestedBeginWhoseLockItemsAreRefusedKeepsItsDepth) {
  DbHandler rider(first);
  ASSERT_EQ(0, handler->BeginTransaction("OWNER"));
  ASSERT_EQ(0, rider.BeginTransaction());
  // The owner ends the server transaction under the rider, whose items then find none.
  ASSERT_EQ(0, handler->EndTransaction(true));
  const std::vector<Lockstruct> locks = {{kAlap, kCimek, 'w'}};
  EXPECT_EQ(10060, rider.BeginTransaction("", &locks));
  EXPECT_EQ(1, rider.Depth());
  EXPECT_FALSE(rider.IsDisabled());
  EXPECT_EQ(0, rider.BeginTransaction());
  EXPECT_EQ(2, rider.Depth());
}

TEST_F(Transactions, LeavingAFrameRollsEveryLevelBack) {
  EXPECT_FALSE(handler->__EndAllTransaction());
  ASSERT_EQ(0, handler->BeginTransaction());
  ASSERT_EQ(0, handler->BeginTransaction());
  Cimek rec = Address("ALL-1");
  ASSERT_EQ(0, handler->NewRec(kAlap, rec, kCimek));
  EXPECT_TRUE(handler->__EndAllTransaction());
  EXPECT_EQ(0, handler->Depth());
  EXPECT_EQ(0, Seen("ALL-"));
  // The server transaction is gone: the next begin owns a new one.
  ASSERT_EQ(0, handler->BeginTransaction());
  EXPECT_TRUE(handler->OwnsServerTransaction());
  EXPECT_EQ(0, handler->EndTransaction(true));
}

TEST_F(Transactions, AFatalResultDropsEveryLevelAndLeavesTheHandlerUsable) {
  ASSERT_EQ(0, handler->BeginTransaction());
  Cimek lost = Address("FATAL-LOST");
  ASSERT_EQ(0, handler->NewRec(kAlap, lost, kCimek));
  struct WrongSize {
    char bytes[10];
  } wrong{};
  try {
    handler->FindRec(kAlap, wrong, kCimek);
    FAIL() << "a record of the wrong size was read";
  } catch (const DbHandlerError& e) {
    // The code travels with the text, so a report can name it.
    EXPECT_EQ(10036, e.GetCode());
    EXPECT_STREQ("Hibás rekordméret!", e.what());
    EXPECT_TRUE(e.IsFatal());
  }
  EXPECT_FALSE(handler->IsDisabled());
  EXPECT_EQ(0, handler->Depth());
  EXPECT_TRUE(handler->OwnsServerTransaction());
  // The open transaction was rolled back: the next begin owns a new one.
  Cimek rec = Address("FATAL-1");
  ASSERT_EQ(0, handler->BeginTransaction());
  EXPECT_TRUE(handler->OwnsServerTransaction());
  ASSERT_EQ(0, handler->NewRec(kAlap, rec, kCimek));
  EXPECT_EQ(0, handler->EndTransaction(true));
  EXPECT_EQ(1, Seen("FATAL-"));
  EXPECT_EQ(0, Seen("FATAL-LOST"));
}

// The server goes away under an open save and comes back: the save says that nothing was saved,
// the handler stays disabled while the library cannot connect, and counts the library's new
// connection as the connection opened again, with no restart of the program.
TEST_F(Transactions, ALostConnectionDisablesUntilTheLibraryConnectsAgainAndDropsEveryLevel) {
  ASSERT_EQ(0, handler->BeginTransaction());
  Cimek lost = Address("LOST-1");
  ASSERT_EQ(0, handler->NewRec(kAlap, lost, kCimek));
  qeltest::CutConnection(first, true);
  Cimek rec = Address("LOST-2");
  try {
    handler->FindRec(kAlap, rec, kCimek);
    FAIL() << "the lost connection answered a read";
  } catch (const DbHandlerError& e) {
    EXPECT_EQ(10015, e.GetCode());
    EXPECT_EQ(DbHandler::LostConnectionText(true), e.what());
    EXPECT_NE(std::string::npos, std::string(e.what()).find("semmi nem lett mentve")) << e.what();
  }
  EXPECT_TRUE(handler->IsDisabled());
  EXPECT_EQ(0, handler->Depth());
  EXPECT_TRUE(handler->OwnsServerTransaction());

  // While the library cannot connect, every gated call answers 10015 at once.
  std::vector<Cimek> rows;
  EXPECT_EQ(10015, handler->DefineKey(kAlap, kCimek, 2000));
  EXPECT_EQ(10015, handler->BeginTransaction());
  EXPECT_EQ(10015, handler->EndTransaction(true));
  EXPECT_EQ(10015, handler->FindRec(kAlap, rec, kCimek));
  EXPECT_EQ(10015, handler->NewRec(kAlap, rec, kCimek));
  EXPECT_EQ(10015, handler->GetAllRec(kAlap, rows, kCimek));
  EXPECT_FALSE(handler->__EndAllTransaction());
  EXPECT_TRUE(handler->IsDisabled());

  qeltest::CutConnection(first, false);
  ASSERT_EQ(0, handler->BeginTransaction());
  EXPECT_FALSE(handler->IsDisabled());
  EXPECT_TRUE(handler->OwnsServerTransaction());
  ASSERT_EQ(0, handler->NewRec(kAlap, rec, kCimek));
  EXPECT_EQ(0, handler->EndTransaction(true));
  EXPECT_EQ(1, Seen("LOST-"));
  EXPECT_EQ(0, Seen("LOST-1"));
}

// Outside a transaction the loss is told without a save to speak of; the next call connects.
TEST_F(Transactions, ALostConnectionOutsideASaveIsToldAsSuchAndTheNextCallWorks) {
  qeltest::CutConnection(first, true);
  Cimek rec = Address("OUT-1");
  try {
    handler->FindRec(kAlap, rec, kCimek);
    FAIL() << "the lost connection answered a read";
  } catch (const DbHandlerError& e) {
    EXPECT_EQ(DbHandler::LostConnectionText(false), e.what());
    EXPECT_EQ(std::string::npos, std::string(e.what()).find("mentve")) << e.what();
  }
  qeltest::CutConnection(first, false);
  EXPECT_EQ(10002, handler->FindRec(kAlap, rec, kCimek));
  EXPECT_FALSE(handler->IsDisabled());
  // A lock, as before, also brings the handler back.
  qeltest::CutConnection(first, true);
  EXPECT_THROW(handler->FindRec(kAlap, rec, kCimek), DbHandlerError);
  qeltest::CutConnection(first, false);
  EXPECT_EQ(0, handler->LockRecord(kAlap, kCimek, 7));
  EXPECT_FALSE(handler->IsDisabled());
}

TEST_F(Transactions, ARidersRollbackFailsTheOwnersCommitAndTheHandlerGoesOn) {
  DbHandler rider(first);
  ASSERT_EQ(0, handler->BeginTransaction("OWNER"));
  Cimek mine = Address("ROLL-1");
  ASSERT_EQ(0, handler->NewRec(kAlap, mine, kCimek));
  ASSERT_EQ(0, rider.BeginTransaction());
  EXPECT_EQ(0, rider.EndTransaction(false));
  try {
    handler->EndTransaction(true);
    FAIL() << "the owner's commit saved what its rider gave up";
  } catch (const DbHandlerError& e) {
    EXPECT_EQ(10009, e.GetCode());
    EXPECT_STREQ("Sikertelen mentés!", e.what());
  }
  EXPECT_FALSE(handler->IsDisabled());
  EXPECT_EQ(0, handler->Depth());
  EXPECT_EQ(0, Seen("ROLL-"));
  // The same handler finds, begins and saves again.
  Cimek found = Address("ROLL-1");
  EXPECT_EQ(10002, handler->FindRec(kAlap, found, kCimek));
  ASSERT_EQ(0, handler->BeginTransaction("OWNER"));
  EXPECT_TRUE(handler->OwnsServerTransaction());
  Cimek again = Address("ROLL-2");
  ASSERT_EQ(0, handler->NewRec(kAlap, again, kCimek));
  EXPECT_EQ(0, handler->EndTransaction(true));
  EXPECT_EQ(1, Seen("ROLL-2"));
  EXPECT_EQ(0, handler->FindRec(kAlap, again, kCimek));
}

// Steps as above, plus q: queue an action; the log shows each action's number and whether it
// saw a commit (+) or not (-), in the order they ran.
TEST_F(Transactions, AfterEndActionsRunOnceWhenTheOutermostLevelEnds) {
  struct Case {
    const char* name;
    const char* steps;
    const char* log;
  };
  const std::vector<Case> cases = {
      {"no level open: at once, as committed", "q", "0+"},
      {"after the outermost commit, in order; then at once", "bqbqccq", "0+1+2+"},
      {"nothing while a level is open", "bqbqc", ""},
      {"an inner rollback turns the end into a rollback", "bqbrc", "0-"},
      {"after an outermost rollback", "bqr", "0-"},
      {"once only: a second transaction does not run them again", "bqcbc", "0+"},
      {"leaving a frame drops every level and runs them as rolled back", "bbqa", "0-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string log;
    int queued = 0;
    for (const char* s = c.steps; *s; ++s) {
      switch (*s) {
        case 'b': ASSERT_EQ(0, handler->BeginTransaction("TRPROBA")); break;
        case 'c': ASSERT_EQ(0, handler->EndTransaction(true)); break;
        case 'r': ASSERT_EQ(0, handler->EndTransaction(false)); break;
        case 'a': handler->__EndAllTransaction(); break;
        case 'q': {
          const int n = queued++;
          handler->AddAfterEndAction([&log, n](bool committed) { log += std::to_string(n) + (committed ? "+" : "-"); });
          break;
        }
        default: break;
      }
    }
    EXPECT_EQ(std::string(c.log), log);
    handler->__EndAllTransaction();
    log.clear();
  }
}

TEST_F(Transactions, AfterEndActionsOfARiderRunAtItsOwnOutermostEnd) {
  DbHandler rider(first);
  std::string log;
  ASSERT_EQ(0, handler->BeginTransaction("OWNER"));
  ASSERT_EQ(0, rider.BeginTransaction());
  rider.AddAfterEndAction([&log](bool committed) { log += committed ? "rider+" : "rider-"; });
  EXPECT_EQ(0, rider.EndTransaction(false));
  EXPECT_EQ("rider-", log);
  EXPECT_EQ(0u, rider.PendingAfterEndActions());
  handler->__EndAllTransaction();
}

// Work for after the commit of the connection's transaction: held while the owner's levels are
// open, run after its commit, dropped with its rollback, at once with no transaction; a rider's
// end is not the commit.
TEST_F(Transactions, WorkAfterTheCommitWaitsForTheOwnersCommit) {
  const int32_t connection = handler->GetConnection();
  std::string log;
  auto note = [&log](const char* what) { return [&log, what] { log += what; }; };
  aftercommit::Queue(connection, note("now "));
  EXPECT_EQ("now ", log);
  DbHandler rider(connection);
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    log.clear();
    ASSERT_EQ(0, handler->BeginTransaction("OWNER"));
    ASSERT_EQ(0, handler->BeginTransaction("INNER"));
    ASSERT_EQ(0, rider.BeginTransaction());
    aftercommit::Queue(connection, note("a"));
    ASSERT_EQ(0, rider.EndTransaction(true));
    ASSERT_EQ(0, handler->EndTransaction(true));
    aftercommit::Queue(connection, note("b"));
    EXPECT_EQ("", log);
    EXPECT_EQ(2u, aftercommit::Pending(connection));
    ASSERT_EQ(0, handler->EndTransaction(commit));
    EXPECT_EQ(commit ? "ab" : "", log);
    EXPECT_FALSE(aftercommit::IsOpen(connection));
  }
}

TEST_F(Transactions, AFatalResultRunsTheQueuedActionsAsRolledBack) {
  std::string log;
  ASSERT_EQ(0, handler->BeginTransaction());
  handler->AddAfterEndAction([&log](bool committed) { log += committed ? "+" : "-"; });
  struct WrongSize {
    char bytes[10];
  } wrong{};
  EXPECT_THROW(handler->FindRec(kAlap, wrong, kCimek), DbHandlerError);
  EXPECT_EQ("-", log);
  EXPECT_EQ(0u, handler->PendingAfterEndActions());
}

TEST_F(Transactions, OpeningAnOpenDatabaseAnswersZeroAndKindsWithoutADatabaseOpenNothing) {
  EXPECT_EQ(0, handler->OpenDb(kAlap));
  EXPECT_EQ(0, handler->OpenDb(22));
  EXPECT_EQ(0, handler->OpenDb(23));
  for (int kind : {1, 24, 41, -1, 25}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(nullptr, DbHandler::KindName(kind));
    EXPECT_EQ(10003, handler->OpenDb(kind));
    EXPECT_FALSE(handler->IsDisabled());
  }
  EXPECT_STREQ("AutoData", DbHandler::KindName(0));
  EXPECT_STREQ("Korvelt", DbHandler::KindName(2));
  EXPECT_STREQ("NoxKAlap", DbHandler::KindName(21));
  EXPECT_STREQ("NoxKNaplo", DbHandler::KindName(22));
  EXPECT_STREQ("NoxKRakt", DbHandler::KindName(23));
}

TEST(ResultCodes, EveryCodeHasItsTextAndFatalFlag) {
  const std::set<int> fatal = {10001, 10003, 10004, 10006, 10007, 10008, 10009, 10010, 10011, 10012,
                               10013, 10014, 10015, 10016, 10017, 10018, 10021, 10022, 10023, 10024,
                               10025, 10026, 10027, 10028, 10029, 10030, 10031, 10032, 10033, 10034,
                               10035, 10036, 10037, 10039, 10042, 10043, 10044, 10045, 10046, 10047,
                               10048, 10049, 10050, 10051, 10052, 10053, 10055, 10057, 10065, 10070};
  ASSERT_EQ(50u, fatal.size());
  std::set<std::string> texts;
  for (int code = 10000; code <= 10072; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(fatal.count(code) == 1, DbHandler::IsFatalError(code));
    const std::string text = DbHandler::GetErrorText(code);
    EXPECT_EQ(std::string::npos, text.find("Hibakod")) << text;
    // One table serves the handler and the client layer's exception.
    EXPECT_EQ(text, DbDescError(code, QelErrPos(), StrVector()).what());
    texts.insert(text);
  }
  EXPECT_EQ(73u, texts.size());
  EXPECT_EQ("Lockolási hiba!", DbHandler::GetErrorText(10000));
  EXPECT_EQ("Hibás kapcsolat!", DbHandler::GetErrorText(10015));
  EXPECT_EQ("A függvény nem használható!", DbHandler::GetErrorText(10038));
  EXPECT_EQ("Adatbázis átalakítási hiba történt - az adatok nem tölthetőek át az új szerkezetbe!",
            DbHandler::GetErrorText(10072));

  struct Outside {
    int code;
    const char* text;
  };
  for (const Outside& o : std::vector<Outside>{{-1, "Ismeretlen hiba történt! Hibakod: -1"},
                                               {9999, "Ismeretlen hiba történt! Hibakod: 9999"},
                                               {10074, "Ismeretlen hiba történt! Hibakod: 10074"},
                                               {2000, "Ismeretlen hiba történt! Hibakod: 2000"},
                                               {-30000, "Ismeretlen hiba történt! Hibakod: -30000"}}) {
    SCOPED_TRACE(o.code);
    EXPECT_TRUE(DbHandler::IsFatalError(o.code));
    EXPECT_EQ(o.text, DbHandler::GetErrorText(o.code));
  }
  EXPECT_FALSE(DbHandler::IsFatalError(0));
  // Each keeps its own text for a code it does not know.
  EXPECT_STREQ("Ismeretlen hibakód!", DbDescError(10074, QelErrPos(), StrVector()).what());
}

// Our own code beyond the table: a save's commit the lost connection cut, of which the server
// could not say whether it happened. It ends the save as a lost connection does, and says what
// to look for before saving again, never that nothing was saved.
TEST(ResultCodes, ACutCommitNobodyCanTellIsRaisedAsNotKnownAndDisables) {
  DbHandler h(0);
  EXPECT_EQ(DbDescError(10073, QelErrPos(), StrVector()).what(), DbHandler::GetErrorText(10073));
  try {
    h.CheckResult(10073);
    FAIL();
  } catch (const DbHandlerError& e) {
    EXPECT_EQ(10073, e.GetCode());
    EXPECT_EQ(DbHandler::UnknownCommitText(), e.what());
    for (const char* said : {"Nem tudható", "keresse meg", "Megszakadt a kapcsolat"})
      EXPECT_NE(std::string::npos, std::string(e.what()).find(said)) << said << " in " << e.what();
    EXPECT_EQ(std::string::npos, std::string(e.what()).find("semmi nem lett mentve")) << e.what();
  }
  EXPECT_TRUE(h.IsDisabled());
}

TEST(ResultCodes, ACheckedUnknownCodeDisablesAndRaisesItsCode) {
  DbHandler h(0);
  try {
    h.CheckResult(12345);
    FAIL();
  } catch (const QelExceptBase& e) {
    EXPECT_EQ(12345, e.GetCode());
    EXPECT_STREQ("Ismeretlen hiba történt! Hibakod: 12345", e.what());
  }
  EXPECT_TRUE(h.IsDisabled());
  EXPECT_EQ(10002, h.CheckResult(10002));
  EXPECT_FALSE(h.IsDisabled());
}

}  // namespace
