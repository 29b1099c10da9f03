// The instrument test's row on the real library: starting a test (new row, an open row taken
// over under its lock, the refusals), closing and re-labelling it, a second workplace refused
// while the row is held, the vehicle check before a test and the issuer and plaque look-ups.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "DbHandler/DbHandler.h"
#include "MttStation.h"
#include "RecordText_p.h"

namespace mtt_record_test {

using kindtest::Add;
using kindtest::Change;
using mtttest::Id;
using mtttest::kComplete;
using mtttest::kIssuer;
using mtttest::ReadRow;

// Row hands this list to ReadRow and the tests look the result up with at(), so a column dropped
// here makes at() throw instead of failing an expectation.
const std::vector<const char*> kColumns = {"MTT_ID",           "MTT_TYPE",           "DOL_ID",      "GJ_ID",
                                           "MTT_FORM",         "MTT_STATUS",         "MTT_RESULT",  "MTT_CREATED",
                                           "MTT_MUNKALAPSZAM", "MTT_PLAKETTSZIN_ID", "MTT_KMALLAS", "BSZ_EMISZIO",
                                           "DSZ_TOLTES",       "MTT_CLOSED"};
// 2008-06-15 12:00:00 UTC, the pinned server clock.
const char kNoonStamp[] = "20080615120000";
// An id of the model's form whose last nine digits are lock number 777.
const std::string kOpenId = "ZZZVUD AAAAAAA000000777";

// Fixture that reads and seeds MUSZER_TANUSITVANY through map.dbNaplo directly, so that what
// CreateMtt, CloseMtt and SetMttForm do to the table is checked without relying on those methods
// themselves.
class MttRecord : public mtttest::MttTest {
protected:
  // An empty result stands for no such row. Check empty() before at() wherever the row may be
  // gone.
  std::map<std::string, std::string> Row(const std::string& id) {
    return ReadRow(map.dbNaplo, "MUSZER_TANUSITVANY", "MTT_ID", {{"MTT_ID", id}}, kColumns);
  }
  // The kind Id(2) and the 2001 creation stamp differ from what a start with kind 1 at the pinned
  // clock would write. That difference lets the take-over case tell replaced columns from kept
  // ones.
  void AddTest(const std::string& id, const std::string& vehicle, long status) {
    Add(map.dbNaplo, "MUSZER_TANUSITVANY",
        {{"MTT_ID", id},
         {"GJ_ID", vehicle},
         {"DOL_ID", Id(99)},
         {"MTT_FORM", Id(2)},
         {"MTT_STATUS", std::to_string(status)},
         {"MTT_CREATED", "20010101000000"}});
  }
  // Expected false from a successful CreateMtt until CloseMtt, true afterwards.
  bool Lockable(const std::string& id) { return mtttest::Lockable(station, id); }
};

TEST_F(MttRecord, ANewTestGetsARowWithTheCreationValuesLockedForThisWorkplace) {
  LoadKind(1);
  // Both fields are filled before the start, so finding them empty afterwards shows that CreateMtt
  // cleared them and not that they were empty all along.
  map.SetValue("N_MEGJEGYZES_MUSZERES", "régi", nullptr);
  map.SetValue("BELSO_MERESAZON", "5", nullptr);
  ASSERT_EQ(0, map.CreateMtt(kComplete, kIssuer));
  const std::string id = map.GetMeresId();
  ASSERT_EQ(23u, id.size());
  const auto row = Row(id);
  ASSERT_FALSE(row.empty());
  // The type is one raw byte, 0xFF, which cannot occur in UTF-8 text, so it is compared as a byte
  // string.
  EXPECT_EQ(std::string(1, '\xFF'), row.at("MTT_TYPE"));
  EXPECT_EQ(kIssuer, row.at("DOL_ID"));
  EXPECT_EQ(kComplete, row.at("GJ_ID"));
  EXPECT_EQ(Id(1), row.at("MTT_FORM"));
  EXPECT_EQ("0", row.at("MTT_STATUS"));
  EXPECT_EQ("", row.at("MTT_RESULT"));
  EXPECT_EQ(kNoonStamp, row.at("MTT_CREATED"));
  EXPECT_EQ("-1", row.at("MTT_MUNKALAPSZAM"));
  EXPECT_EQ("", row.at("MTT_PLAKETTSZIN_ID"));
  EXPECT_EQ("-1", row.at("MTT_KMALLAS"));
  EXPECT_EQ("2", row.at("BSZ_EMISZIO"));
  EXPECT_EQ("2", row.at("DSZ_TOLTES"));
  EXPECT_EQ("0", row.at("MTT_CLOSED"));
  EXPECT_EQ("", Value("N_MEGJEGYZES_MUSZERES"));
  EXPECT_EQ("", Value("BELSO_MERESAZON"));
  EXPECT_EQ("", Value("BELSO_MERESAZON_GAZOS"));
  // Unlike the other two measurement ids this one is not emptied by the start: the kind has the
  // field, and a number from the counter goes into it.
  EXPECT_NE("0", Value("BELSO_MERESAZON_SZUBJ"));
  EXPECT_FALSE(Lockable(id));
}

// One round per case: clear the vehicle's rows, load the kind, let the case prepare its state,
// start the test and compare the row count and the id. A closed row is not reused, so one closed
// row plus the new one gives 2. An open row of the same vehicle is reused, so the count stays 1.
TEST_F(MttRecord, StartsAsTheVehiclesRowsAndTheSubjectiveIdDecide) {
  struct Case {
    const char* name;
    std::function<void()> before;
    int rows;                // MUSZER_TANUSITVANY rows afterwards
    bool takenOver;          // the open row kOpenId is the test's
    std::string subjective;  // "*": a counter value
  };
  // The functions run inside the loop, after the old rows are gone and the kind is loaded, not
  // while the table is being built.
  const std::vector<Case> cases = {
      {"no row", [] {}, 1, false, "*"},
      {"closed rows only", [&] { AddTest("ZZZVUD AAAAAAA000000701", kComplete, 1); }, 2, false, "*"},
      {"an open row", [&] { AddTest(kOpenId, kComplete, 0); }, 1, true, "*"},
      {"an open row of another vehicle", [&] { AddTest(kOpenId, Id(32), 0); }, 2, false, "*"},
      {"subjective id 0", [&] { map.SetValue("BELSO_MERESAZON_SZUBJ", "0", nullptr); }, 1, false, "*"},
      {"subjective id 17", [&] { map.SetValue("BELSO_MERESAZON_SZUBJ", "17", nullptr); }, 1, false, "17"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed by its id because the case with another vehicle stores it under Id(32), where the
    // two removals by vehicle below would not find it.
    kindtest::Remove(map.dbNaplo, "MUSZER_TANUSITVANY", "MTT_ID", {{"MTT_ID", kOpenId}});
    kindtest::Remove(map.dbNaplo, "MUSZER_TANUSITVANY", "GJ_ID_MTT_STATUS",
                     {{"GJ_ID", kComplete}, {"MTT_STATUS", "0"}});
    // The rounds before end with CloseMtt and status 1, so closed rows must go too or the counts
    // would grow from case to case.
    kindtest::Remove(map.dbNaplo, "MUSZER_TANUSITVANY", "GJ_ID_MTT_STATUS",
                     {{"GJ_ID", kComplete}, {"MTT_STATUS", "1"}});
    // Loaded before the case prepares its state, so that a subjective id the case sets is in the
    // model CreateMtt works on.
    LoadKind(1);
    c.before();
    ASSERT_EQ(0, map.CreateMtt(kComplete, kIssuer));
    EXPECT_EQ(c.rows, mtttest::CountRows(map.dbNaplo, "MUSZER_TANUSITVANY"));
    const std::string id = map.GetMeresId();
    EXPECT_EQ(c.takenOver, id == kOpenId);
    if (c.takenOver) {
      // Taken over: the new issuer and start, the kind kept.
      const auto row = Row(id);
      EXPECT_EQ(kIssuer, row.at("DOL_ID"));
      EXPECT_EQ(kNoonStamp, row.at("MTT_CREATED"));
      // The loaded kind is 1 and the seeded row says 2; still finding 2 shows that a take-over
      // leaves the row's kind alone.
      EXPECT_EQ(Id(2), row.at("MTT_FORM"));
    }
    // A subjective id already in the model is kept, as 17 shows. The value 0 counts as no id and
    // is replaced by a counter value, whose exact number is not fixed, so being positive is
    // enough.
    const std::string subj = Value("BELSO_MERESAZON_SZUBJ");
    if (c.subjective == "*")
      EXPECT_GT(records::Atol(subj), 0) << subj;
    else
      EXPECT_EQ(c.subjective, subj);
    // Releases the lock and sets status 1, which is also what the clean-up of the next round
    // searches for.
    EXPECT_EQ(0, map.CloseMtt(map, kComplete, 1, Id(1)));
  }
}

// The three parts run on one map and one database in turn, so each starts from the rows the
// earlier ones left. The return code alone does not tell whether a row exists: 10002 comes with a
// row, 20001 without one.
TEST_F(MttRecord, RefusalsLeaveWhatThePartsSay) {
  // A kind without the subjective id: the row is made and locked all the same.
  LoadKind(2);
  // The row and its lock already exist when the missing subjective id is reported, so whoever gets
  // this code still has a test to close.
  EXPECT_EQ(10002, map.CreateMtt(kComplete, kIssuer));
  ASSERT_EQ(1, mtttest::CountRows(map.dbNaplo, "MUSZER_TANUSITVANY"));
  EXPECT_FALSE(map.GetMeresId().empty());
  EXPECT_FALSE(Lockable(map.GetMeresId()));
  EXPECT_EQ(0, map.CloseMtt(map, kComplete, 1, Id(3)));

  // No kind: an empty kind in the row, created empty in the model.
  map.Clear();
  // Another vehicle, so that the row of the part above plays no role in this start.
  EXPECT_EQ(10002, map.CreateMtt(Id(32), kIssuer));
  EXPECT_EQ("", Row(map.GetMeresId()).at("MTT_FORM"));
  // FindValue returns a null pointer for an entry that does not exist, so the dereference relies
  // on CreateMtt having created the empty one.
  EXPECT_EQ("", *map.FindValue("TANUSITVANY_TIPUSA", "AZONOSITO", "ERTEK"));

  // The counter beyond its range: nothing written, the id as it was.
  LoadKind(1);
  // The id ends in nine digits, which reach 999999999 at most; this next number is one more and no
  // longer fits.
  Change(map.dbNaplo, "NOXKNAPLOSYS", "TABLE_NAME", {{"TABLE_NAME", "MUSZER_TANUSITVANY"}}, "NEXTID", "1000000000");
  // Counted here, not written as a number, because the parts above left rows of their own.
  const int before = mtttest::CountRows(map.dbNaplo, "MUSZER_TANUSITVANY");
  EXPECT_EQ(20001, map.CreateMtt(Id(34), kIssuer));
  EXPECT_EQ(before, mtttest::CountRows(map.dbNaplo, "MUSZER_TANUSITVANY"));
  EXPECT_EQ("", map.GetMeresId());
}

// Closing has two duties, writing the end into the row and giving up the lock. The cases take away
// one or the other between start and close, and the lock has to be free afterwards in all three.
TEST_F(MttRecord, ClosingWritesTheEndAndReleasesTheLock) {
  struct Case {
    const char* name;
    std::function<void(const std::string& id)> meanwhile;
    int rc;
    bool written;
  };
  const std::vector<Case> cases = {
      {"held and present", [](const std::string&) {}, 0, true},
      {"the row gone",
       [&](const std::string& id) {
         // With its row deleted the test cannot be closed and the answer is 10002, yet the lock is
         // still released; otherwise the number would stay held.
         kindtest::Remove(map.dbNaplo, "MUSZER_TANUSITVANY", "MTT_ID", {{"MTT_ID", id}});
       },
       10002, false},
      {"the lock already released",
       [&](const std::string& id) {
         RdmTable t(map.dbNaplo, "MUSZER_TANUSITVANY");
         // The lock number comes out of the id itself: an id ending in 000000777 is lock 777.
         // Closing after the lock has gone still answers 0 and writes the row.
         t.UnlockRecord(DbHandler::RecordCounter(id));
       },
       0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = Started();
    c.meanwhile(id);
    // One hour later than the start, so the closing stamp, 13:00:00, cannot be mistaken for the
    // creation stamp of 12:00:00.
    savetest::g_serverSeconds = savetest::kNoon + 3600;
    EXPECT_EQ(c.rc, map.CloseMtt(map, kComplete, 2, Id(3)));
    EXPECT_TRUE(Lockable(id));
    const auto row = Row(id);
    EXPECT_EQ(c.written, !row.empty());
    if (c.written) {
      EXPECT_EQ("2", row.at("MTT_STATUS"));
      EXPECT_EQ(Id(3), row.at("MTT_RESULT"));
      EXPECT_EQ("20080615130000", row.at("MTT_CLOSED"));
    }
    // Closing does not empty the model's id, not even when the row was gone.
    EXPECT_EQ(id, map.GetMeresId());
    // The clock is a global, so it is put back before the next round starts a test.
    savetest::g_serverSeconds = savetest::kNoon;
  }
}

TEST_F(MttRecord, RelabellingWritesOnlyAChangedKind) {
  const std::string id = Started();
  // Comparing fingerprints of the database file shows that setting the same kind wrote nothing at
  // all, which reading the row back could not show.
  const std::string before = savetest::Fingerprint(station.File());
  std::string err = "elozo";
  EXPECT_EQ(0, map.SetMttForm(id, Id(1), &err));
  // The earlier text is emptied even on success, so a caller cannot keep an older message in the
  // same string.
  EXPECT_EQ("", err);
  EXPECT_EQ(before, savetest::Fingerprint(station.File()));
  EXPECT_EQ(0, map.SetMttForm(id, Id(2), &err));
  EXPECT_EQ(Id(2), Row(id).at("MTT_FORM"));
  EXPECT_EQ(10002, map.SetMttForm("nincs", Id(2), &err));
  EXPECT_EQ("A keresett tanúsítvány nem található!", err);
}

// --- another workplace ---

int HoldTheTest(qeltest::ChildProcess& self, const std::vector<std::string>&) {
  QelMuszMap map;
  // A nonzero result becomes the child's exit status, which the parent prints if the 'L' does not
  // arrive.
  if (const int failed = mtttest::OtherWorkplace(map); failed != 0) return failed;
  if (map.CreateMtt(kComplete, Id(83)) != 0) return 5;
  // Sent after CreateMtt, so the parent goes on once the row is locked and not before.
  self.Send('L');
  // Blocks with the map still alive, which keeps the lock held until the parent kills the process.
  self.Receive();
  return 0;
}
// The initializer does the work: it registers the role under the name the parent passes to
// ChildProcess, and the two names must agree.
const bool kHoldTheTest = qeltest::RegisterChildRole("hold-the-instrument-test", HoldTheTest);

TEST_F(MttRecord, ASecondWorkplaceIsRefusedTheHeldTestAndTakesItOnceTheHolderDies) {
  qeltest::ChildProcess child("hold-the-instrument-test", {});
  // Waiting for the letter fixes the order; without it this process could win the row and the
  // refusal below would not happen.
  ASSERT_EQ('L', child.Receive()) << "the child's exit status: " << child.Wait();
  LoadKind(1);
  // A successful start replaces the id and empties the first two fields, so these values show that
  // a refused one touches nothing.
  map.SetMeresId("ELOZO");
  map.SetValue("N_MEGJEGYZES_MUSZERES", "marad", nullptr);
  map.SetValue("BELSO_MERESAZON", "5", nullptr);
  map.SetValue("BELSO_MERESAZON_SZUBJ", "6", nullptr);
  EXPECT_EQ(20002, map.CreateMtt(kComplete, kIssuer));
  EXPECT_EQ("ELOZO", map.GetMeresId());
  EXPECT_EQ("marad\r\n", Value("N_MEGJEGYZES_MUSZERES"));
  EXPECT_EQ("5", Value("BELSO_MERESAZON"));
  EXPECT_EQ("6", Value("BELSO_MERESAZON_SZUBJ"));

  child.Kill();
  // A process ended by SIGKILL reports 128 + 9 = 137. It had no chance to unlock anything, and
  // waiting for its end comes before the next attempt.
  EXPECT_EQ(128 + SIGKILL, child.Wait());
  EXPECT_EQ(0, map.CreateMtt(kComplete, kIssuer));
  // Still one row: the dead holder's open row was taken over, and its issuer changed from Id(83)
  // to this workplace's.
  EXPECT_EQ(1, mtttest::CountRows(map.dbNaplo, "MUSZER_TANUSITVANY"));
  EXPECT_EQ(kIssuer, Row(map.GetMeresId()).at("DOL_ID"));
}

// --- the vehicle check ---

TEST_F(MttRecord, AVehicleIsCompleteOnlyWithEveryFieldItsOwnerAndAValidFirstDay) {
  // Gaps in the vehicle and gaps in its owner have different texts. A missing vehicle or owner
  // link is refused as well, but leaves the caller's text alone.
  const char* vehicleText = "A gépjármű adatai hiányosan vannak kitöltve!";
  const char* clientText = "A gépjárműhöz rendelt ügyfél adatai hiányosan vannak kitöltve!";
  struct Case {
    std::string name;
    std::string vehicle;
    const char* field;  // changed in the complete vehicle first, or null
    std::string value;
    bool complete;
    std::string err;  // "elozo": left as passed
  };
  // The dates follow the Gregorian rule: 2004 is divisible by 4 and 2000 by 400, so both have 29
  // February; 1900 is divisible by 100 but not by 400, and 2001 not by 4. With both the owner and
  // the engine number incomplete, the owner's text is the one reported.
  std::vector<Case> cases = {
      {"complete", kComplete, nullptr, "", true, "elozo"},
      {"mass 0", kComplete, "GJ_LEGNTOMEG", "0", false, vehicleText},
      {"29 February 2001", kComplete, "GJ_FORGALOMBA", "20010229", false, vehicleText},
      {"29 February 2004", kComplete, "GJ_FORGALOMBA", "20040229", true, "elozo"},
      {"29 February 2000", kComplete, "GJ_FORGALOMBA", "20000229", true, "elozo"},
      {"29 February 1900", kComplete, "GJ_FORGALOMBA", "19000229", false, vehicleText},
      {"a short date", kComplete, "GJ_FORGALOMBA", "200103", false, vehicleText},
      {"an owner without payment type, the engine number missing", mtttest::kUnpaid, nullptr, "", false, clientText},
      {"the owner link ended", mtttest::kEnded, nullptr, "", false, "elozo"},
      {"no owner link", mtttest::kOwnerless, nullptr, "", false, "elozo"},
      {"no vehicle", Id(39), nullptr, "", false, "elozo"},
  };
  // One case per field with just that field emptied, to show that a single gap is enough for a
  // refusal.
  for (const char* field : {"GJ_RENDSZAM", "GJ_ALVAZSZAM", "GJ_MOTORSZAM", "HA_ID", "GJF_ID", "GJ_GYARTMANY",
                            "GJ_TIPUS", "GJ_MODELL", "KVO_ID", "SZH_ID", "GJ_MOTORKOD", "BES_ID"})
    cases.push_back({std::string(field) + " empty", kComplete, field, "", false, vehicleText});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string old;
    // The cases share one vehicle, so the old value is kept and written back after the checks.
    // Those are EXPECTs on purpose of order: an ASSERT would leave before the value is restored.
    if (c.field != nullptr) {
      old = ReadRow(map.dbNaplo, "GEPJARMU", "GJ_ID", {{"GJ_ID", kComplete}}, {c.field}).at(c.field);
      Change(map.dbNaplo, "GEPJARMU", "GJ_ID", {{"GJ_ID", kComplete}}, c.field, c.value);
    }
    std::string err = "elozo";
    EXPECT_EQ(c.complete, map.IsVehicleDataComplete(c.vehicle, &err));
    EXPECT_EQ(c.err, err);
    if (c.field != nullptr) Change(map.dbNaplo, "GEPJARMU", "GJ_ID", {{"GJ_ID", kComplete}}, c.field, old);
  }
}

// --- look-ups ---

TEST_F(MttRecord, EmployeesOfAGroupAreListedWithoutTheDeletedOnesOrAGap) {
  // The leftover entry under key 7 has to disappear, which the size check after the call proves.
  QelTanusBase::EmployeeList list = {{7, {{"DOL_ID", "régi"}}}};
  ASSERT_EQ(0, map.GetDolgozok(Id(1), list));
  ASSERT_EQ(2u, list.size());
  // The keys count up from 0 without a gap although the ids jump from 81 to 83. The code appears
  // under two names, DOL_AZON and DOL_AZONOSITO.
  const std::map<std::string, std::string> first = {
      {"DOL_ID", Id(81)}, {"DOL_NEV", "Első Kiadó"}, {"DOL_AZON", "K-81"}, {"DOL_AZONOSITO", "K-81"}};
  const std::map<std::string, std::string> second = {
      {"DOL_ID", Id(83)}, {"DOL_NEV", "Harmadik Kiadó"}, {"DOL_AZON", "K-83"}, {"DOL_AZONOSITO", "K-83"}};
  EXPECT_EQ(first, list.at(0));
  EXPECT_EQ(second, list.at(1));
  ASSERT_EQ(0, map.GetDolgozok(Id(2), list));
  ASSERT_EQ(1u, list.size());
  EXPECT_EQ(Id(84), list.at(0).at("DOL_ID"));
  // A group without employees is no error: the answer is 0 and the list is emptied.
  EXPECT_EQ(0, map.GetDolgozok(Id(9), list));
  EXPECT_TRUE(list.empty());
}

TEST_F(MttRecord, APlaqueColourIsTheFirstExactMatch) {
  struct Case {
    const char* name;
    std::string fuel, kind;
    int rc;
    std::string colour;
  };
  // Fuel and kind are compared as text, not as numbers: "1" finds the row stored that way, while
  // "01" finds none. A row that matches but has no colour is answered like no match.
  const std::vector<Case> cases = {
      {"the first of two matches", Id(1), Id(1), 0, Id(2)},
      {"a match without a colour", Id(2), Id(1), 10002, ""},
      {"a fuel stored without leading zeros", "1", Id(1), 0, Id(3)},
      {"a leading zero", "01", Id(1), 10002, ""},
      {"a trailing blank", Id(1) + " ", Id(1), 10002, ""},
      {"no match", Id(1), Id(4), 10002, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand to show that a refusal empties the result.
    std::string colour = "elozo";
    EXPECT_EQ(c.rc, map.GetPlakettSzinId(c.fuel, c.kind, &colour));
    EXPECT_EQ(c.colour, colour);
  }
}

}  // namespace mtt_record_test
