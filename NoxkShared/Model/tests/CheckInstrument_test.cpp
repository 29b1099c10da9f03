// The instrument check against the in-memory instrument table, by the workstation's clock: the
// serial look-up, activity, both validity dates, the suitability flags of each kind, and the
// copy of the register data into the certificate.
#include <gtest/gtest.h>

#include <sstream>

#include "ModelBuilder.h"
#include "QelMuszMap.h"
#include "QelTest.h"
#include "Win/Clock.h"
#include "Win/DataFolder.h"

using modeltest::Id;
using modeltest::ModelBuilder;

namespace {

// The order matters. SetUp declares one data field for each name here, and
// CopiesTheRegisterDataInOrder compares the whole list, in sequence, with the set lines of the
// parameter log.
const char* const kCopied[] = {"MUSZER_GYARTO_VERZIO",
                               "MUSZER_GYARTO",
                               "MUSZER_VERZIO",
                               "MUSZER_CRC",
                               "MUSZER_ALKALMAS",
                               "MUSZER_JOVAHAGYASI_SZAM",
                               "MUSZER_KFF_ENGEDELYSZAM",
                               "MUSZER_HITELESITES_ERVENYES",
                               "MUSZER_HITELESITES_NEV",
                               "MUSZER_HITELESITES_CIM",
                               "MUSZER_HITELESITES_VEGEZTE",
                               "MUSZER_PONTOSSAG_NEV",
                               "MUSZER_PONTOSSAG_CIM",
                               "MUSZER_PONTOSSAG_VEGEZTE",
                               "MUSZER_PONTOSSAG_ERVENYES"};

// 2026-07-02 00:30 local time, still the 1st in UTC: the dates are judged in local time.
int64_t WorkplaceClock() { return 1782945000; }

const char* const kNotFound = "A műszer nem található (ismeretlen gyáriszám)!";
const char* const kInactive = "Inaktív műszer (a műszer mérésre nem használható)!";
const char* const kCalibration = "A műszer hitelesség érvényessége lejárt!";
const char* const kAccuracy = "A műszer pontosságellenőrzés érvényessége lejárt!";
const char* const kAdmin = "A műszer nem alkalmas adminisztratív tanúsítvány kiállítására!";

// Each test starts with a single registered instrument, SN-100, that passes the check. A test then
// spoils one property of it, so a refusal can be put down to that property alone.
class CheckInstrumentTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The validity dates below are judged against this pinned day; with the real clock the
    // expected results would change with the date of the run.
    win::SetSystemClock(WorkplaceClock);
    ModelBuilder b(map);
    // The check copies into fields that must already exist: with one of them gone it fails, as
    // StopsAtAKindWithoutTheChecksumField shows.
    for (const char* f : kCopied) b.DataField(f);
    map.instruments["SN-100"] = Valid();
  }
  void TearDown() override { win::SetSystemClock(nullptr); }

  // Returns a fresh row by value, so a test may alter its copy freely. The calibration date lies
  // just one day after the pinned day, which makes it the tightest value still accepted.
  static std::map<std::string, std::string> Valid() {
    return {{"MUS_AKTIV", "1"},
            {"MUS_HITELERV", "2026.07.03."},
            {"MUS_KALIB_VEG", "2026.12.31."},
            {"MUS_ALK", "11111111"},
            {"MUS_GYART", "Gyártó"},
            {"MUS_TIP", "T-9"},
            {"MUS_CHK", "CRC1"},
            {"MUS_JOVHSZ", "J1"},
            {"MUS_KFFENGSZ", "K1"},
            {"MUS_HITINTEZET", "H1"},
            {"MUS_HIT_CIM", "Cím 1"},
            {"MUS_HITVEGZO", "V1"},
            {"MUS_PONTCEG", "P1"},
            {"MUS_PONT_CIM", "Cím 2"},
            {"MUS_PONTVEGZO", "V2"}};
  }
  // Runs the check for a certificate kind given by number; 0 stands for an empty kind id. The
  // error text is filled beforehand, so that an accepted instrument can be seen to leave it
  // untouched ("előző") while a refusal replaces it.
  int Check(const std::string& serial, int kind) {
    map.CreateValue("TANUSITVANY_TIPUSA", "AZONOSITO", "ERTEK") = kind ? Id(kind) : "";
    err = "előző";
    return map.CheckInstrument(map, serial, &err);
  }

  QelMuszMap map;
  std::string err;
};

TEST_F(CheckInstrumentTest, RefusesBySerialActivityAndDates) {
  // An empty column name means the valid row is used as it stands and only the serial varies.
  struct Case {
    const char* name;
    std::string serial;
    const char* column;
    std::string value;
    int rc;
    std::string message;
  };
  // Serials must match exactly, without trimming or case folding, and the activity flag must be
  // exactly "1". A validity date must lie after today: with the clock at 2026-07-02 local time,
  // "2026.07.02." is refused and "2026.07.03." accepted. Judged by the UTC date, still the 1st,
  // the "ends today" cases would pass, so they also guard the use of local time.
  const std::vector<Case> cases = {
      {"accepted", "SN-100", "", "", 0, "előző"},
      {"unknown serial", "SN-999", "", "", 10002, kNotFound},
      {"other letter case", "sn-100", "", "", 10002, kNotFound},
      {"leading blank", " SN-100", "", "", 10002, kNotFound},
      {"trailing blank", "SN-100 ", "", "", 10002, kNotFound},
      {"active written 01", "SN-100", "MUS_AKTIV", "01", 10002, kInactive},
      {"active with a blank", "SN-100", "MUS_AKTIV", "1 ", 10002, kInactive},
      {"active empty", "SN-100", "MUS_AKTIV", "", 10002, kInactive},
      {"calibration ends today", "SN-100", "MUS_HITELERV", "2026.07.02.", 10002, kCalibration},
      {"calibration ended", "SN-100", "MUS_HITELERV", "2026.07.01.", 10002, kCalibration},
      {"calibration empty", "SN-100", "MUS_HITELERV", "", 10002, kCalibration},
      {"accuracy ends today", "SN-100", "MUS_KALIB_VEG", "2026.07.02.", 10002, kAccuracy},
      {"accuracy empty", "SN-100", "MUS_KALIB_VEG", "", 10002, kAccuracy},
      {"accuracy ends tomorrow", "SN-100", "MUS_KALIB_VEG", "2026.07.03.", 0, "előző"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row is rebuilt for each case. Otherwise an earlier change would remain, and the empty
    // activity flag, for one, would hide the calibration message expected next.
    map.instruments["SN-100"] = Valid();
    if (*c.column) map.instruments["SN-100"][c.column] = c.value;
    EXPECT_EQ(c.rc, Check(c.serial, 1));
    EXPECT_EQ(c.message, err);
  }
}

TEST_F(CheckInstrumentTest, SuitabilityFlagsByKind) {
  struct Case {
    const char* flags;
    std::vector<int> passing;  // kinds 1-16 that pass
  };
  const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // The flags are read by position. With flags 1-4 and 6 set, kinds 1-5 pass; with only 5 and 7
  // set, none of them does. The eighth flag alone admits kinds 6-16. Kind 12 passes with each
  // string here, even the empty one, so it does not depend on the flags.
  const std::vector<Case> cases = {
      {"11111111", all},
      {"11110100", {1, 2, 3, 4, 5, 12}},
      {"1111111", {1, 2, 3, 4, 5, 12}},  // seven flags: the administrative one lies beyond the end
      {"00001010", {12}},
      {"00000001", {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {"", {12}},
  };
  for (const Case& c : cases)
    for (const int kind : all) {
      SCOPED_TRACE(std::string("flags '") + c.flags + "' kind " + std::to_string(kind));
      map.instruments["SN-100"]["MUS_ALK"] = c.flags;
      const bool pass = std::find(c.passing.begin(), c.passing.end(), kind) != c.passing.end();
      EXPECT_EQ(pass ? 0 : 10002, Check("SN-100", kind));
      if (pass) continue;
      // Kinds from 6 up share one administrative message, whereas kinds 1-5 are refused by the
      // name of their type: kind 5 takes names[4], "B1".
      if (kind >= 6) {
        EXPECT_EQ(kAdmin, err);
      } else {
        const char* names[] = {"A1", "A2", "A3", "A4", "B1"};
        EXPECT_EQ(std::string("A műszer nem alkalmas ") + names[kind - 1] + " típusú tanúsítvány mérésére!", err);
      }
    }
  // The empty flag string refuses kinds 1-11 and 13-16 above, yet an empty kind id and the number
  // 17 pass with it: the flags are applied only to the kinds they are meant for.
  map.instruments["SN-100"]["MUS_ALK"] = "";
  EXPECT_EQ(0, Check("SN-100", 0));
  EXPECT_EQ(0, Check("SN-100", 17));
}

TEST_F(CheckInstrumentTest, CopiesTheRegisterDataInOrder) {
  qeltest::TempDir dir("muszerlog");
  qeltest::EnvGuard env;
  // The folder is set before the reset, so that the log of the check is written to the temporary
  // directory, where it is read back below.
  env.Set("STAVELO_DATA", dir.Dir().c_str());
  win::ResetDataFolder();
  map.SetLogLevel(4 | 8);
  // A column missing from the register row counts as empty and is no error. The joined field
  // therefore becomes "Gyártó/" instead of "Gyártó/T-9", and MUSZER_VERZIO is empty.
  map.instruments["SN-100"].erase("MUS_TIP");
  ASSERT_EQ(0, Check("SN-100", 1));
  map.SetLogLevel(0);
  win::ResetDataFolder();
  // The order of the set lines in the parameter log is the order of the copies.
  std::vector<std::string> order;
  std::istringstream log(dir.Content(TarnMgLogger::kFileName));
  for (std::string line; std::getline(log, line);) {
    // Only lines that begin with the tag count. The tag fills indexes 0-11 and index 12 is passed
    // over, so the field name starts at the first non-blank from index 13 and ends before the next
    // closing bracket.
    if (line.rfind("[ SET_PARAM]", 0) != 0) continue;
    const size_t start = line.find_first_not_of(' ', 13);
    order.push_back(line.substr(start, line.find(']', start) - start));
  }
  // Comparing whole vectors also catches a field that was set twice or left out, not just a wrong
  // order.
  EXPECT_EQ(std::vector<std::string>(std::begin(kCopied), std::end(kCopied)), order);
  const std::vector<std::pair<const char*, std::string>> expected = {{"MUSZER_GYARTO_VERZIO", "Gyártó/"},
                                                                     {"MUSZER_GYARTO", "Gyártó"},
                                                                     {"MUSZER_VERZIO", ""},
                                                                     {"MUSZER_CRC", "CRC1"},
                                                                     {"MUSZER_ALKALMAS", "11111111"},
                                                                     {"MUSZER_JOVAHAGYASI_SZAM", "J1"},
                                                                     {"MUSZER_KFF_ENGEDELYSZAM", "K1"},
                                                                     {"MUSZER_HITELESITES_ERVENYES", "2026.07.03."},
                                                                     {"MUSZER_HITELESITES_NEV", "H1"},
                                                                     {"MUSZER_HITELESITES_CIM", "Cím 1"},
                                                                     {"MUSZER_HITELESITES_VEGEZTE", "V1"},
                                                                     {"MUSZER_PONTOSSAG_NEV", "P1"},
                                                                     {"MUSZER_PONTOSSAG_CIM", "Cím 2"},
                                                                     {"MUSZER_PONTOSSAG_VEGEZTE", "V2"},
                                                                     {"MUSZER_PONTOSSAG_ERVENYES", "2026.12.31."}};
  for (const auto& [field, value] : expected) {
    SCOPED_TRACE(field);
    EXPECT_EQ(value, *map.FindValue("ADATOK", "ERTEKEK", field));
  }
}

TEST_F(CheckInstrumentTest, StopsAtAKindWithoutTheChecksumField) {
  // The checksum is the fourth copy. The three fields before it keep their new values and the
  // fifth, MUSZER_ALKALMAS, stays empty: a copy that fails halfway is not undone. Kind 12 is used,
  // which the suitability flags do not refuse.
  map.FindKey("ADATOK", "ERTEKEK")->erase("MUSZER_CRC");
  EXPECT_EQ(10002, Check("SN-100", 12));
  EXPECT_EQ("Ismeretlen virtuális mezőnév!", err);
  EXPECT_EQ("Gyártó/T-9", *map.FindValue("ADATOK", "ERTEKEK", "MUSZER_GYARTO_VERZIO"));
  EXPECT_EQ("Gyártó", *map.FindValue("ADATOK", "ERTEKEK", "MUSZER_GYARTO"));
  EXPECT_EQ("T-9", *map.FindValue("ADATOK", "ERTEKEK", "MUSZER_VERZIO"));
  EXPECT_EQ("", *map.FindValue("ADATOK", "ERTEKEK", "MUSZER_ALKALMAS"));
}

TEST_F(CheckInstrumentTest, RefusalWritesNoField) {
  // An accepted instrument fills the fields first, so that an overwrite by the refused one would
  // show. SN-200 differs in its manufacturer, "Másik", and is refused for its activity flag before
  // the copying starts.
  ASSERT_EQ(0, Check("SN-100", 1));
  map.instruments["SN-200"] = Valid();
  map.instruments["SN-200"]["MUS_GYART"] = "Másik";
  map.instruments["SN-200"]["MUS_AKTIV"] = "0";
  EXPECT_EQ(10002, Check("SN-200", 1));
  EXPECT_EQ("Gyártó", *map.FindValue("ADATOK", "ERTEKEK", "MUSZER_GYARTO"));
}

}  // namespace
