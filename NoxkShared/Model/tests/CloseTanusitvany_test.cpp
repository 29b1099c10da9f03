// The end of an instrument test on the real library: the close with its end result (refusals,
// the dwell-angle mean, the end time, an instrument lapsed since it was accepted passed over, another
// workplace's lock leaving nothing written and the map as it was) and the drop of a broken-off test's data into a
// stored measurement (its header, the posts after the commit, the row created when missing).
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "CloseStation.h"
#include "DbHandler/DbHandler.h"
#include "QelCliStl/RdmFileBlobFld.h"

namespace close_test {

using closetest::Id;
using closetest::kComplete;
using closetest::kIssuer;

// The row's MTT_CLOSED holds the time as fourteen digits, while the field FELULVIZSG_VEGE shows
// the same moment as "2008.06.15. 12:00:00".
const char kNoonStamp[] = "20080615120000";
const char kInUse[] = "A mérési tanúsítvány már használatban van.";
// New lines go in front of the remark already there. A dropped test's stored remark reads this
// line, then the temperature line, then "régi\r\n"; a normal close adds the temperature line only.
const char kDropLine[] = "Megszakított vizsgálat.\r\n";
const char kTemperature[] = "Alternatív motorhőmérséklet: 90\r\n";

class Close : public closetest::CloseTest {
protected:
  // Closes the test of the one vehicle these tests work with; the result is the id of an end
  // result, and status 1 stands for a finished test, 2 for a broken-off one.
  int CloseIt(const std::string& result, int status, std::string* err, bool obd = false) {
    return map.CloseTanusitvany(result, kComplete, status, obd, err);
  }
};

// A refused close must be repeatable: the station file, the map, the test's id and the row's lock
// all have to be as they were before the call.
TEST_F(Close, RefusalsBeforeAnyWriteLeaveEverythingAsItWas) {
  struct Case {
    const char* name;
    bool started;
    // Runs after the test has been prepared, so it can take away a field that the preparation
    // itself needs.
    std::function<void()> change;
    std::string result;
    int rc;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"an unknown end result", true, [] {}, Id(9), 10002, "A megadott végeredmény nem ismert!"},
      {"an unknown end result, no row", false, [] {}, Id(9), 10002, "A megadott végeredmény nem ismert!"},
      {"no row and no issuer field", false,
       [this] {
         // The issuer is removed both as a value and as a declared field. Without a row the close
         // has to create one, and for that it needs the issuer.
         map.CreateKey("ADATOK", "ERTEKEK").erase("TANUSITVANYADO_AZON");
         map.CreateKey("ELLENORIZENDO", "MEZOTIPUSOK").erase("TANUSITVANYADO_AZON");
       },
       Id(1), 10002, "A tanúsítványadó nincs beállítva!"},
      {"no remark field", true, [this] { map.CreateKey("ELLENORIZENDO", "MEZOTIPUSOK").erase("MEGJEGYZES"); }, Id(1),
       10002, "A megjegyzés mező nem található a tanúsítványban!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier cases erase fields from the map, so each one starts from an empty map that Prepared
    // loads anew.
    map.Clear();
    const std::string id = Prepared(c.started);
    map.SetValue("MOTORHOMERSEKLET_ALTERNATIV", "90", nullptr);
    c.change();
    // Both snapshots are taken after the case's own change, so a difference can come only from the
    // close.
    const std::string before = Fingerprint();
    const ModelMap model = map;
    std::string err = "elozo";
    EXPECT_EQ(c.rc, CloseIt(c.result, 1, &err));
    EXPECT_EQ(c.err, err);
    EXPECT_EQ(before, Fingerprint());
    EXPECT_TRUE(model == map);
    EXPECT_EQ(id, map.GetMeresId());
    EXPECT_EQ(0, map.trans.Depth());
    if (c.started) {
      EXPECT_EQ("0", Row(id).at("MTT_STATUS"));
      EXPECT_FALSE(Lockable(id)) << "the test stays held";
    }
  }
  // Two of the four cases start a test for the same vehicle. The second finds the first one's open
  // row and takes it over, and the cases without a row leave none behind.
  EXPECT_EQ(1, Rows("MUSZER_TANUSITVANY")) << "one row, taken over by each started case";
}

TEST_F(Close, ClosesTheRowWithTheResultTimeRemarksAndStoredValues) {
  const std::string id = Prepared(true);
  map.SetValue("MOTORHOMERSEKLET_ALTERNATIV", "90", nullptr);
  map.SetValue("MERT_ERTEKEK_EREDMENY", "mért", nullptr);
  savetest::g_serverSeconds = savetest::kNoon;
  std::string err = "elozo";
  ASSERT_EQ(0, CloseIt(Id(2), 1, &err)) << err;
  // A successful close leaves the caller's error text alone.
  EXPECT_EQ("elozo", err);
  const auto row = Row(id);
  EXPECT_EQ("1", row.at("MTT_STATUS"));
  EXPECT_EQ(Id(2), row.at("MTT_RESULT"));
  EXPECT_EQ(Id(1), row.at("MTT_FORM"));
  EXPECT_EQ(kNoonStamp, row.at("MTT_CLOSED"));
  EXPECT_EQ("Javítás után megfelelt", Value("OSSZESEN_EREDMENY"));
  EXPECT_EQ(Id(2), Value("OSSZESEN_EREDMENY_ID"));
  EXPECT_EQ("2008.06.15. 12:00:00", Value("FELULVIZSG_VEGE")) << "the workplace clock in local time";
  // The temperature line is put before the old remark, which also gains a closing line break:
  // "régi" becomes "régi\r\n".
  EXPECT_EQ(std::string(kTemperature) + "régi\r\n", Value("MEGJEGYZES"));
  EXPECT_EQ("0", Value("ZARASSZOG_HATARERTEKEK_ATLAG"));
  // The end result has to be in the stored values as well as in the map, since another workplace
  // sees only the station file.
  EXPECT_EQ(Id(2) + "|0", mtttest::Stored(map.dbNaplo, id, "OSSZESEN_EREDMENY_ID"));
  EXPECT_EQ("2008.06.15. 12:00:00|0", mtttest::Stored(map.dbNaplo, id, "FELULVIZSG_VEGE"));
  EXPECT_EQ("mért|0", mtttest::Stored(map.dbNaplo, id, "MERT_ERTEKEK_EREDMENY"));
  EXPECT_TRUE(Lockable(id)) << "free for another workplace after the commit";
  EXPECT_EQ(id, map.GetMeresId());
  EXPECT_EQ(0, map.trans.Depth());
}

// The close creates the missing row itself. With status 2 it leaves out the temperature line
// although the temperature is filled, because the drop that comes before such a close has already
// stored it; adding it again would double it.
TEST_F(Close, ATestWithoutARowGetsOneAndABrokenOffTestNoRemarks) {
  Prepared(false);
  map.SetValue("MOTORHOMERSEKLET_ALTERNATIV", "90", nullptr);
  std::string err;
  ASSERT_EQ(0, CloseIt(Id(3), 2, &err)) << err;
  const std::string id = map.GetMeresId();
  ASSERT_FALSE(id.empty());
  EXPECT_EQ("2", Row(id).at("MTT_STATUS"));
  EXPECT_EQ(kComplete, Row(id).at("GJ_ID"));
  EXPECT_EQ("régi\r\n", Value("MEGJEGYZES")) << "a broken-off test got its remarks with the drop";
  EXPECT_EQ("Nem felelt meg", Value("OSSZESEN_EREDMENY"));
  EXPECT_TRUE(Lockable(id));
}

// Each bound is chosen on its own: the factory limit when filled, otherwise the regulation limit.
// The mean is half the sum of the two, so factory 40 and 51 give 91 / 2 = 45.5, and factory
// minimum 40 with regulation maximum 50 gives 45. A text that does not start with a digit counts
// as 0, hence (0 + 50) / 2 = 25 for "x5" and 50.
TEST_F(Close, TheDwellAngleMeanTakesEachBoundsFactoryLimitWhenFilled) {
  struct Case {
    const char* name;
    int kind;
    std::string factoryMin, factoryMax, regulationMin, regulationMax;
    std::string mean;  // "" for not written
  };
  const std::vector<Case> cases = {
      {"factory 40 and 51", 1, "40", "51", "", "", "45.5"},
      {"regulation 40 and 50", 1, "", "", "40", "50", "45"},
      {"both filled: the factory limits", 1, "40", "51", "42", "52", "45.5"},
      {"nothing filled", 1, "", "", "", "", "0"},
      {"a limit not starting with a digit", 1, "x5", "50", "", "", "25"},
      {"mixed: factory minimum, regulation maximum", 1, "40", "", "", "50", "45"},
      {"kind 3 gets no mean", 3, "40", "51", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map.Clear();
    Prepared(true);
    // All four limits are written in each pass, the empty ones too, so that no case depends on
    // what the map held before.
    map.SetValue("GY_ZARASSZOG_MIN", c.factoryMin, nullptr);
    map.SetValue("GY_ZARASSZOG_MAX", c.factoryMax, nullptr);
    map.SetValue("F_ZARASSZOG_MIN", c.regulationMin, nullptr);
    map.SetValue("F_ZARASSZOG_MAX", c.regulationMax, nullptr);
    // Only the kind's id is replaced after Prepared has loaded kind 1. The fields of kind 1 stay
    // in the map, so a missing mean for kind 3 comes from the id and not from a missing field.
    map.CreateValue("TANUSITVANY_TIPUSA", "AZONOSITO", "ERTEK") = Id(c.kind);
    std::string err;
    ASSERT_EQ(0, CloseIt(Id(1), 1, &err)) << err;
    EXPECT_EQ(c.mean, Value("ZARASSZOG_HATARERTEKEK_ATLAG"));
    EXPECT_EQ(Id(c.kind), Row(map.GetMeresId()).at("MTT_FORM"));
  }
}

// The instrument is judged when its serial is entered. If the close judged it again and refused, a
// test running past midnight could be neither closed nor interrupted and its row would stay
// locked.
TEST_F(Close, AnInstrumentLapsedSinceItWasAcceptedNeitherStopsTheCloseNorTheInterrupt) {
  struct Case {
    const char* name;
    int status;
    std::string result;
  };
  for (const Case& c : {Case{"closed", 1, Id(1)}, Case{"interrupted", 2, Id(3)}}) {
    SCOPED_TRACE(c.name);
    const std::string id = Prepared(true);
    // Set after Prepared, because creating the row gives the test new ids and would empty this
    // one.
    map.SetValue("BELSO_MERESAZON", "11", nullptr);
    std::string err;
    // The serial is put among the row's stored values first, so that it can be checked below that
    // the close neither removes nor changes it.
    ASSERT_EQ(0, map.StoreValue(id.c_str(), "MUSZER_GYARISZAM", "200", &err)) << err;
    // Accepted in the morning, lapsed at midnight.
    const auto registered = map.instruments;
    // The pinned day is 2008-06-15, and an instrument whose validity ends today already counts as
    // lapsed.
    map.instruments["200"]["MUS_HITELERV"] = "2008.06.15.";
    const size_t headers = Headers().size();
    sender.sent.clear();
    ASSERT_EQ(0, c.status == 1 ? CloseIt(c.result, 1, &err)
                               : map.DropAndClose("megszakitas", kComplete, kIssuer, false, false, &err))
        << err;
    const auto row = Row(id);
    EXPECT_EQ(std::to_string(c.status), row.at("MTT_STATUS"));
    EXPECT_EQ(c.result, row.at("MTT_RESULT"));
    EXPECT_TRUE(Lockable(id)) << "the test is let go";
    EXPECT_EQ("200|0", mtttest::Stored(map.dbNaplo, id, "MUSZER_GYARISZAM")) << "the refused value keeps its row";
    EXPECT_EQ(c.result + "|0", mtttest::Stored(map.dbNaplo, id, "OSSZESEN_EREDMENY_ID"));
    // Only the interrupt sets a measurement aside: one new header and one post of id 11. A plain
    // close adds neither.
    const size_t stored = c.status == 2 ? 1 : 0;
    EXPECT_EQ(headers + stored, Headers().size());
    EXPECT_EQ(stored, std::count(sender.sent.begin(), sender.sent.end(), 11L)) << "handed to the sender once";
    EXPECT_EQ(0, map.trans.Depth());
    // The next pass enters serial 200 again through Prepared, which expects it to be accepted, so
    // the valid register must be back by then.
    map.instruments = registered;
  }
}

TEST_F(Close, AFailedCloseOfANewRowReleasesItsLock) {
  Prepared(false);
  // Refused after the row was made: the model holds no remark.
  map.FindKey("ADATOK", "ERTEKEK")->erase("MEGJEGYZES");
  std::string err;
  // The row is created and locked inside the close before the remark is found missing. The
  // rollback removes the row and the id in the map becomes empty again, but a lock is not part of
  // the rolled-back data and has to be released separately.
  EXPECT_EQ(10002, CloseIt(Id(1), 1, &err));
  EXPECT_EQ("A megjegyzés mező nem található a tanúsítványban!", err);
  EXPECT_EQ("", map.GetMeresId());
  EXPECT_EQ(0, Rows("MUSZER_TANUSITVANY"));
  // The rolled-back row's id went back with its counter: another workplace draws it again and
  // gets its lock only when this one released it.
  QelMuszMap other;
  // The second map works over its own connection. On the shared one a lock left behind would not
  // stand in its way and the test would prove nothing.
  ASSERT_EQ(0, other.Init(station.Connect(clitest::kAdminName, clitest::kAdminPassword)));
  ASSERT_EQ(0, other.LoadCertificateKind(Id(1), &err)) << err;
  EXPECT_EQ(0, other.CreateMtt(kComplete, kIssuer));
}

// These clocks throw a standard exception instead of one of the library's own, to show that such
// an exception also leads to a rollback and still reaches the caller.
int64_t ThrowingWorkplaceClock() { throw std::runtime_error("óra"); }
int32_t ThrowingServerClock(int32_t, int64_t*) { throw std::runtime_error("szerver"); }

// An ordinary refusal comes back as a code with its text, while a foreign exception passes through
// the call. In both cases the transaction is closed, the map is restored and the test stays locked
// by this workplace.
TEST_F(Close, TheEntriesPassCodesTextsAndForeignExceptions) {
  const std::string id = Prepared(true);
  std::string err;
  EXPECT_EQ(10002, map.CloseTanusitvany(Id(9), kComplete, 1, false, &err));
  EXPECT_EQ("A megadott végeredmény nem ismert!", err);
  EXPECT_EQ(id, map.GetMeresId()) << "the entry does not clear the map";

  map.SetValue("MOTORHOMERSEKLET_ALTERNATIV", "90", nullptr);
  const std::string before = Fingerprint();
  const ModelMap model = map;
  win::SetSystemClock(ThrowingWorkplaceClock);
  // The close reads the workplace clock for the end time, so it fails here in the middle of its
  // work.
  EXPECT_THROW(map.CloseTanusitvany(Id(1), kComplete, 1, false, &err), std::runtime_error);
  // The workplace clock is put back before the drop, so that the exception expected next can come
  // only from the server clock.
  win::SetSystemClock(closetest::WorkplaceClock);
  QelTransBase::SetServerClock(ThrowingServerClock);
  EXPECT_THROW(map.CallDropDatas(kComplete, kIssuer, false, false, &err), std::runtime_error);
  QelTransBase::SetServerClock(savetest::PinnedClock);
  EXPECT_EQ(before, Fingerprint());
  EXPECT_TRUE(model == map);
  EXPECT_EQ(0, map.trans.Depth());
  EXPECT_FALSE(Lockable(id));
}

// --- another workplace ---

TEST_F(Close, AnotherWorkplacesTestIsNeitherClosedNorDropped) {
  // The role of the instrument test record's tests, in this binary too.
  qeltest::ChildProcess child("hold-the-instrument-test", {});
  // The child reports 'L' once it holds the test. Waiting for it matters, since before that the
  // row may be missing or still free.
  ASSERT_EQ('L', child.Receive()) << "the child's exit status: " << child.Wait();
  const std::string held = mtttest::ReadRow(map.dbNaplo, "MUSZER_TANUSITVANY", "GJ_ID_MTT_STATUS",
                                            {{"GJ_ID", kComplete}, {"MTT_STATUS", "0"}}, {"MTT_ID"})["MTT_ID"];
  ASSERT_FALSE(held.empty());
  Prepared(false);
  map.SetValue("MOTORHOMERSEKLET_ALTERNATIV", "90", nullptr);
  const std::string before = Fingerprint();
  const ModelMap model = map;

  // Without a row the drop tries to take the vehicle's open row over.
  std::string err;
  // The map has no id yet, so the drop goes by the vehicle, finds the open row and meets the other
  // workplace's lock. The map must not keep the id of a row it failed to take.
  EXPECT_EQ(20002, map.CallDropDatas(kComplete, kIssuer, false, false, &err));
  EXPECT_EQ(kInUse, err);
  EXPECT_TRUE(model == map);
  EXPECT_EQ("", map.GetMeresId());

  // Now the map names the held row directly, so both calls meet the lock by way of the id. The
  // comparison copy is taken after this step, as the map now differs from the earlier one.
  map.SetMeresId(held);
  const ModelMap withId = map;
  for (int drop = 0; drop < 2; ++drop) {
    SCOPED_TRACE(drop ? "drop" : "close");
    err.clear();
    EXPECT_EQ(20002, drop ? map.CallDropDatas(kComplete, kIssuer, false, false, &err)
                          : map.CloseTanusitvany(Id(1), kComplete, 1, false, &err));
    EXPECT_EQ(kInUse, err);
    EXPECT_TRUE(withId == map);
    EXPECT_EQ(held, map.GetMeresId());
  }
  EXPECT_EQ(before, Fingerprint());
  EXPECT_TRUE(sender.sent.empty());
  child.Kill();
  // A child ended by a signal reports 128 plus the signal's number, here 128 + 9 = 137.
  EXPECT_EQ(128 + SIGKILL, child.Wait());
}

// --- the drop ---

class Drop : public closetest::CloseTest {
protected:
  int DropIt(bool newStart, std::string* err) { return map.CallDropDatas(kComplete, kIssuer, newStart, false, err); }
  // Fills fields that the drop must empty, so that an empty value afterwards is the drop's doing
  // and not the starting state.
  void Results() {
    for (const char* field : {"N_MEGJEGYZES_MUSZERES", "G_MEGJEGYZES_MUSZERES", "MERT_ERTEKEK_EREDMENY",
                              "MERT_ERTEKEK_EREDMENY_ID", "N_MINOSITES_ALAPJA_KOD", "G_MINOSITES_ALAPJA_KOD"})
      map.SetValue(field, "tele", nullptr);
  }
};

// The order inside the drop shows in the results: the map is stored first and emptied afterwards.
// The stored copy therefore still holds "tele" and the full remark, while the live map has
// neither.
TEST_F(Drop, SetsTheMapAsideWithItsHeaderAndEmptiesTheResults) {
  const std::string id = Prepared(true);
  map.SetValue("MOTORHOMERSEKLET_ALTERNATIV", "90", nullptr);
  map.SetValue("BELSO_MERESAZON", "11", nullptr);
  map.SetValue("BELSO_MERESAZON_GAZOS", "x12", nullptr);
  Results();
  // Read before the drop, to show that this id, given when the row was created, is neither changed
  // in the map nor altered on its way to the header and the sender.
  const std::string subj = Value("BELSO_MERESAZON_SZUBJ");
  std::string err;
  ASSERT_EQ(0, DropIt(true, &err)) << err;
  for (const char* field : {"MEGJEGYZES", "N_MEGJEGYZES_MUSZERES", "G_MEGJEGYZES_MUSZERES", "MERT_ERTEKEK_EREDMENY",
                            "MERT_ERTEKEK_EREDMENY_ID", "N_MINOSITES_ALAPJA_KOD", "G_MINOSITES_ALAPJA_KOD"})
    EXPECT_EQ("", Value(field)) << field;
  EXPECT_EQ("11", Value("BELSO_MERESAZON")) << "a found row keeps its ids whatever the new-start flag";
  EXPECT_EQ(subj, Value("BELSO_MERESAZON_SZUBJ"));
  const auto headers = Headers();
  ASSERT_EQ(1u, headers.size());
  const closetest::Header& h = headers[0];
  EXPECT_EQ(std::string(kDropLine) + kTemperature + "régi\r\n", h.remark);
  EXPECT_EQ("tele", h.result) << "the stored map keeps the results";
  EXPECT_EQ(kComplete, h.Get("GJ_ID"));
  EXPECT_EQ("", h.Get("TAN_ID"));
  EXPECT_EQ("1", h.Get("XBH_TYPE"));
  EXPECT_EQ("0", h.Get("XBH_STATUS"));
  EXPECT_EQ("11", h.Get("XBH_MERES_AZONOSITO_N"));
  EXPECT_EQ("0", h.Get("XBH_MERES_AZONOSITO_G")) << "an id without leading digits";
  EXPECT_EQ(subj, h.Get("XBH_MERES_AZONOSITO_S"));
  // The subjective measurement's id goes first, then 11. The id "x12" has no leading digits,
  // counts as 0 and is not posted.
  EXPECT_EQ((std::vector<long>{std::stol(subj), 11}), sender.sent) << "posted after the commit";
  EXPECT_EQ("0", Row(id).at("MTT_STATUS")) << "the row is closed by the caller";
  EXPECT_FALSE(Lockable(id));
}

// The order is fixed: the drop moves the remarks into the stored measurement, and the close with
// status 2 then adds none. The temperature line thus exists once, in the header's stored map, and
// the closed test's remark is empty.
TEST_F(Drop, AnInterruptedTestIsDroppedThenClosedAsBrokenOff) {
  const std::string id = Prepared(true);
  map.SetValue("MOTORHOMERSEKLET_ALTERNATIV", "90", nullptr);
  std::string err;
  ASSERT_EQ(0, map.CallDropDatas(kComplete, kIssuer, false, false, &err)) << err;
  ASSERT_EQ(0, map.CloseTanusitvany(Id(3), kComplete, 2, false, &err)) << err;
  const auto row = Row(id);
  EXPECT_EQ("2", row.at("MTT_STATUS"));
  EXPECT_EQ(Id(3), row.at("MTT_RESULT"));
  EXPECT_EQ("", Value("MEGJEGYZES")) << "the remarks went with the drop";
  ASSERT_EQ(1u, Headers().size());
  EXPECT_EQ(std::string(kDropLine) + kTemperature + "régi\r\n", Headers()[0].remark);
  EXPECT_TRUE(Lockable(id));
}

TEST_F(Drop, ATestWithoutARowGetsOneWithThePlaceholderSerial) {
  struct Case {
    const char* name;
    bool newStart;
  };
  for (const Case& c : {Case{"kept ids", false}, Case{"a new start", true}}) {
    SCOPED_TRACE(c.name);
    map.Clear();
    // The first pass leaves its row open. Unless it is removed, the second pass would take that
    // row over instead of creating one.
    kindtest::Remove(map.dbNaplo, "MUSZER_TANUSITVANY", "GJ_ID_MTT_STATUS",
                     {{"GJ_ID", kComplete}, {"MTT_STATUS", "0"}});
    // Only the kind is loaded here, not the whole of Prepared: the serial has to stay unset for
    // the placeholder to be filled in.
    LoadKind(1);
    map.SetValue("MEGJEGYZES", "régi", nullptr);
    map.SetValue("BELSO_MERESAZON", "11", nullptr);
    std::string err;
    ASSERT_EQ(0, DropIt(c.newStart, &err)) << err;
    EXPECT_EQ("1111111", Value("MUSZER_GYARISZAM"));
    const std::string id = map.GetMeresId();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ("0", Row(id).at("MTT_STATUS"));
    EXPECT_EQ(kComplete, Headers().back().Get("GJ_ID"));
    EXPECT_NE("", Value("BELSO_MERESAZON_SZUBJ"));
    EXPECT_NE("0", Value("BELSO_MERESAZON_SZUBJ"));
    // The creation gave the test new ids; the stored map holds them as they stood.
    EXPECT_EQ("", Value("BELSO_MERESAZON"));
    // The id 11 was emptied by the creation before the map was stored, so the header gets 0 and
    // not 11. The other order would tie the old measurement to the new row.
    EXPECT_EQ("0", Headers().back().Get("XBH_MERES_AZONOSITO_N"));
  }
}

TEST_F(Drop, FailuresRollBackAndLeaveTheMapAsItWas) {
  struct Case {
    const char* name;
    bool started;
    std::function<void()> change;
    int rc;
    std::string err;
  };
  // The failures strike at different steps: writing the remark, the blob, the header, and creating
  // the row. A default-constructed blob field is bound to no table and so cannot store anything.
  // Moving the row to vehicle 99 lets the drop find its test but no vehicle for the header.
  const std::vector<Case> cases = {
      {"a remark that cannot be written", true,
       [this] { map.CreateValue("SZOTARAK", "EIDK", "MERT_ERTEKEK_EREDMENY") = "MEGJEGYZES"; }, 10002,
       "Nem létező szótárazonosító"},
      {"the blob cannot be written", true, [this] { map.fieldValueBlob = RdmFileBlobFld(); }, 10002,
       "A blobba mentés nem sikerült!"},
      {"the blob cannot be written, no row", false, [this] { map.fieldValueBlob = RdmFileBlobFld(); }, 10002,
       "A blobba mentés nem sikerült!"},
      {"the vehicle is unknown to the header", true,
       [this] {
         kindtest::Change(map.dbNaplo, "MUSZER_TANUSITVANY", "MTT_ID", {{"MTT_ID", map.GetMeresId()}}, "GJ_ID", Id(99));
       },
       10002, "A keresett gépjármű nem található!"},
      {"the creation fails", false,
       [this] { map.CreateKey("ELLENORIZENDO", "MEZOTIPUSOK").erase("BELSO_MERESAZON_SZUBJ"); }, 10002,
       "A műszeres tanúsítvány létrehozása sikertelen!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map.Clear();
    Prepared(c.started);
    map.SetValue("MOTORHOMERSEKLET_ALTERNATIV", "90", nullptr);
    Results();
    c.change();
    // Taken after the case's change, which may itself write to the station, as the move to vehicle
    // 99 does.
    const std::string before = Fingerprint();
    const ModelMap model = map;
    const std::string id = map.GetMeresId();
    std::string err;
    EXPECT_EQ(c.rc, DropIt(true, &err));
    EXPECT_EQ(c.err, err);
    EXPECT_EQ(before, Fingerprint());
    EXPECT_TRUE(model == map);
    EXPECT_EQ(id, map.GetMeresId());
    EXPECT_EQ(0, map.trans.Depth());
    EXPECT_TRUE(sender.sent.empty());
    if (!c.started) {
      // A row created within the failed drop must disappear with it. This counts the whole table,
      // which is why each pass removes its own rows at the end.
      EXPECT_EQ(0, Rows("MUSZER_TANUSITVANY"));
    }
    // Binds the blob field to its table again, since two of the cases replace it with an unbound
    // one.
    map.fieldValueBlob = RdmFileBlobFld(map.fieldValueTable, "NOXMUSZER", "", "", true);
    kindtest::Remove(map.dbNaplo, "MUSZER_TANUSITVANY", "GJ_ID_MTT_STATUS",
                     {{"GJ_ID", kComplete}, {"MTT_STATUS", "0"}});
    // One case moves its row to vehicle 99, where the removal by the usual vehicle does not find
    // it.
    kindtest::Remove(map.dbNaplo, "MUSZER_TANUSITVANY", "GJ_ID_MTT_STATUS", {{"GJ_ID", Id(99)}, {"MTT_STATUS", "0"}});
  }
}

TEST_F(Drop, PostsLeaveOnlyAfterTheCommitAndARefusedOneKeepsTheDrop) {
  const std::string id = Prepared(true);
  map.SetValue("BELSO_MERESAZON", "11", nullptr);
  const long subj = std::stol(Value("BELSO_MERESAZON_SZUBJ"));
  std::string err;

  // Inside the frame's own transaction: nothing leaves until it commits, nothing after a rollback.
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "rolled back");
    sender.sent.clear();
    // The frame shares the map's connection, so the drop's transaction is nested in this one and
    // its own commit is not final. A post sent at that point could announce a measurement that a
    // later rollback removes.
    DbHandler frame(station.connection);
    ASSERT_EQ(0, frame.BeginTransaction("keret"));
    ASSERT_EQ(0, DropIt(false, &err)) << err;
    EXPECT_TRUE(sender.sent.empty());
    EXPECT_EQ(0, frame.EndTransaction(commit));
    EXPECT_EQ(commit ? std::vector<long>({subj, 11}) : std::vector<long>{}, sender.sent);
    EXPECT_EQ(commit ? 1u : 0u, Headers().size());
    // The id is set again so that the next drop has 11 to post, whichever way this pass ended.
    map.SetValue("BELSO_MERESAZON", "11", nullptr);
  }

  sender.sent.clear();
  // The sender records an id even when it refuses it, so 11 still appears in the list. The drop
  // returns 0 because its data is already committed when the post is tried.
  sender.refuse[11] = true;
  ASSERT_EQ(0, DropIt(false, &err)) << err;
  EXPECT_EQ((std::vector<long>{subj, 11}), sender.sent);
  // One header comes from the committed pass of the loop and one from this drop; the pass that was
  // rolled back left none.
  EXPECT_EQ(2u, Headers().size()) << "a refused post leaves the drop stored, unsent";
  EXPECT_FALSE(Lockable(id));
}

// The drop cannot undo its part alone inside an outer transaction. Its failure therefore has to
// carry over, so that a caller who ignores the code still cannot commit half of the work.
TEST_F(Drop, AFailedDropInsideTheFramesTransactionFailsItsCommit) {
  Prepared(true);
  DbHandler frame(station.connection);
  ASSERT_EQ(0, frame.BeginTransaction("keret"));
  map.fieldValueBlob = RdmFileBlobFld();
  std::string err;
  EXPECT_EQ(10002, DropIt(false, &err));
  // The failed commit may show as a nonzero code or as the library's exception; the test accepts
  // either, and what counts is that no header remains.
  bool failed = false;
  try {
    failed = frame.EndTransaction(true) != 0;
  } catch (const QelExceptBase&) {
    failed = true;
  }
  EXPECT_TRUE(failed) << "the frame's commit rolls back";
  EXPECT_TRUE(Headers().empty());
}

}  // namespace close_test
