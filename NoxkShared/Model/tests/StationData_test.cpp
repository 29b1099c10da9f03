// The station, its site and the instrument register as the model reads them on the real library,
// the certificate kinds a fuel and class allow, and a model read back from its dump text with the
// register reloaded.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "KindStation.h"

namespace {

using kindtest::Add;
using kindtest::Change;
using kindtest::Id;
using kindtest::KindTest;
using kindtest::Remove;

// Loads the station, its site, the instrument register and the allowed kinds from a seeded
// station, and reads models back from dump text. Rows arrive as maps of column name to text, so
// column sets are compared as sorted key lists. Tests that break the data remove or change rows
// first and then check both the return code and what the out map still holds. Result 10002 stands
// for a missing row and may leave a partial result, while 2002 stands for a missing table and
// leaves the caller's map alone.
std::vector<std::string> Keys(const std::map<std::string, std::string>& row) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : row) keys.push_back(key);
  return keys;
}

// The names are in alphabetical order because Keys walks a sorted map and the lists are compared
// position by position; a new column has to go in at its sorted place.
const std::vector<std::string> kPartnerKeys = {
    "CIM_HAZSZAM",    "CIM_ID",           "CIM_IRSZAM",     "CIM_KOZTER",     "CIM_TELEPULES",   "MEK_ID",
    "MEK_MEGYE",      "MEK_NEV",          "MEK_RKOD",       "PAR_AZONOSITO",  "PAR_FELHASZNALO", "PAR_FELVITEL",
    "PAR_ID",         "PAR_MUNKALAPSZAM", "PAR_NEEDUPDATE", "PAR_NEV",        "PAR_PAR_ID",      "PAR_PENZFORGSZ",
    "PAR_SZAMLASZAM", "PAR_TANSZAM",      "PAR_TOROLT",     "PAR_UZENETSZAM", "PAR_UZSZAMBE",    "PAT_ID"};

// Each name in gone must occur in keys, because the result of find is erased without a test for
// the end. The order of the remaining names is kept.
std::vector<std::string> Without(std::vector<std::string> keys, const std::vector<std::string>& gone) {
  for (const std::string& g : gone) keys.erase(std::find(keys.begin(), keys.end(), g));
  return keys;
}

// clang-format off
TEST_F(KindTest, StationAndSiteCarryTheirPartnerCountyAndAddressColumns) {
  // The old category has to disappear; the size of 2 below proves it.
  QelTanusBase::StationData data{{"REGI", {{"A", "1"}}}};
  ASSERT_EQ(0, map.LoadStationData(data));
  ASSERT_EQ(2u, data.size());
  const auto& station = data["FELULVIZSGALOHELY"];
  const auto& site = data["TELEPHELY"];
  EXPECT_EQ(kPartnerKeys, Keys(station));
  EXPECT_EQ(kPartnerKeys, Keys(site));
  // One row is put together from three tables: the partner's own columns, the county found by
  // MEK_ID and the address found by CIM_ID.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"PAR_ID", Id(101)}, {"CIM_ID", Id(1)}, {"PAR_PAR_ID", ""}, {"PAT_ID", Id(2)},
      {"PAR_NEV", "Próba Vizsgálóállomás"}, {"PAR_AZONOSITO", "S01"}, {"PAR_MUNKALAPSZAM", "12"},
      {"PAR_UZENETSZAM", "-34"}, {"PAR_TOROLT", ""}, {"PAR_FELVITEL", "20240101"}, {"PAR_FELHASZNALO", "ADMIN"},
      {"PAR_PENZFORGSZ", "11111111-22222222"}, {"MEK_ID", Id(1)}, {"PAR_UZSZAMBE", "5"}, {"PAR_SZAMLASZAM", "6"},
      {"PAR_NEEDUPDATE", "1"}, {"PAR_TANSZAM", "1234"}, {"MEK_RKOD", "B1"}, {"MEK_MEGYE", "Budapest"},
      {"MEK_NEV", "Budapesti Közlekedési Felügyelet"}, {"CIM_IRSZAM", "1111"}, {"CIM_TELEPULES", "Budapest"},
      {"CIM_KOZTER", "Fő utca"}, {"CIM_HAZSZAM", "1."}};
  for (const auto& [key, value] : expected) EXPECT_EQ(value, station.at(key)) << key;
  EXPECT_EQ("N", site.at("PAR_TOROLT"));
  EXPECT_EQ("", site.at("PAR_NEEDUPDATE"));
  EXPECT_EQ("0", site.at("PAR_TANSZAM"));
  EXPECT_EQ("G8", site.at("MEK_RKOD"));
  // The site is found by its type alone, whatever partner it names.
  EXPECT_EQ(Id(999), site.at("PAR_PAR_ID"));
}
// clang-format on

struct StationCase {
  const char* name;
  // Gets the case's own model, already bound, and takes one row away before the load.
  std::function<void(QelTanusBase&)> change;
  int result;
  std::vector<std::string> stationKeys;  // empty: no such category
  std::vector<std::string> siteKeys;
};

// The station is read before the site, and in each the partner row comes before its address. A
// missing partner or address row ends the load with 10002, keeping what was read up to then:
// without the station's address, its partner and county columns remain and the site is not
// reached. A missing county row merely leaves out its columns and the answer stays 0.
TEST_F(KindTest, EachMissingRowOfTheStationEndsOrNotAsItShould) {
  // MEK_ID is not in the list, nor CIM_ID in the next one: both are columns of the partner row and
  // remain when the row they point to is gone.
  const std::vector<std::string> county = {"MEK_MEGYE", "MEK_NEV", "MEK_RKOD"};
  const std::vector<std::string> address = {"CIM_HAZSZAM", "CIM_IRSZAM", "CIM_KOZTER", "CIM_TELEPULES"};
  const auto partnerOnly = Without(kPartnerKeys, address);
  // clang-format off
  const std::vector<StationCase> cases = {
      {"no station", [](QelTanusBase& t) { Remove(t.dbAlap, "PARTNER", "PAR_ID", {{"PAR_ID", Id(101)}}); }, 10002, {}, {}},
      {"no station address", [](QelTanusBase& t) { Remove(t.dbAlap, "CIMEK", "CIM_ID", {{"CIM_ID", Id(1)}}); }, 10002,
       partnerOnly, {}},
      {"no site", [](QelTanusBase& t) { Remove(t.dbAlap, "PARTNER", "PAR_ID", {{"PAR_ID", Id(102)}}); }, 10002,
       kPartnerKeys, {}},
      {"no site address", [](QelTanusBase& t) { Remove(t.dbAlap, "CIMEK", "CIM_ID", {{"CIM_ID", Id(2)}}); }, 10002,
       kPartnerKeys, partnerOnly},
      {"no station county", [](QelTanusBase& t) { Remove(t.dbNaplo, "MEGYEKOD", "MEK_ID", {{"MEK_ID", Id(1)}}); }, 0,
       Without(kPartnerKeys, county), kPartnerKeys},
  };
  // clang-format on
  for (const StationCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case deletes rows, so it works on a station of its own; on a shared one the deletions
    // would add up.
    kindtest::KindStation own;
    QelTanusBase model;
    ASSERT_EQ(0, model.Init(own.connection));
    c.change(model);
    QelTanusBase::StationData data{{"REGI", {{"A", "1"}}}};
    EXPECT_EQ(c.result, model.LoadStationData(data));
    EXPECT_EQ(0u, data.count("REGI"));
    // Presence is tested with count, because the index operator would create the missing category.
    if (c.stationKeys.empty())
      EXPECT_EQ(0u, data.count("FELULVIZSGALOHELY"));
    else
      EXPECT_EQ(c.stationKeys, Keys(data["FELULVIZSGALOHELY"]));
    if (c.siteKeys.empty())
      EXPECT_EQ(0u, data.count("TELEPHELY"));
    else
      EXPECT_EQ(c.siteKeys, Keys(data["TELEPHELY"]));
  }
}

TEST_F(KindTest, AMissingTableLeavesTheCallersMapsAsTheyWere) {
  // Points the log database at another one that lacks the tables both loads need. Each load must
  // notice this before it clears the caller's map, so the old entries are still there afterwards.
  map.dbNaplo = std::as_const(map.dbMap)["NOXKRAKT"];
  QelTanusBase::StationData data{{"REGI", {{"A", "1"}}}};
  EXPECT_EQ(2002, map.LoadStationData(data));
  EXPECT_EQ(1u, data.count("REGI"));
  QelTanusBase::InstrumentTable table{{"SN", {{"MUS_AKTIV", "1"}}}};
  EXPECT_EQ(2002, map.LoadInstruments(table));
  EXPECT_EQ(1u, table.count("SN"));
}

TEST_F(KindTest, TheRegisterIsLoadedWholeWithDaysAndAddressLines) {
  QelTanusBase::InstrumentTable table{{"REGI", {}}};
  ASSERT_EQ(0, map.LoadInstruments(table));
  std::vector<std::string> serials;
  for (const auto& [serial, row] : table) serials.push_back(serial);
  // Serials are text keys, so "100" comes before "99".
  EXPECT_EQ((std::vector<std::string>{"100", "99"}), serials);
  const auto& first = table["100"];
  const auto& inactive = table["99"];
  EXPECT_EQ(17u, first.size());
  EXPECT_EQ(17u, inactive.size());
  // Stored days are eight digits and come out with dots, 20050331 as 2005.03.31.; a day that is
  // not given comes out empty.
  EXPECT_EQ("2005.03.31.", first.at("MUS_HITELERV"));
  EXPECT_EQ("", first.at("MUS_KALIB_VEG"));
  EXPECT_EQ("1146 Budapest Hungária körút 40", first.at("MUS_HIT_CIM"));
  // An instrument without this address has no such key at all, so readers have to test for it and
  // not expect an empty text.
  EXPECT_EQ(0u, first.count("MUS_PONT_CIM"));
  EXPECT_EQ("11111111", first.at("MUS_ALK"));
  EXPECT_EQ("1", first.at("MUS_AKTIV"));
  EXPECT_EQ("0", inactive.at("MUS_AKTIV"));
  EXPECT_EQ("2027.06.30.", inactive.at("MUS_KALIB_VEG"));
  // The address parts are joined with single blanks and not trimmed, so empty parts leave their
  // blanks around the town.
  EXPECT_EQ(" Szeged  ", inactive.at("MUS_PONT_CIM"));
  EXPECT_EQ(0u, inactive.count("MUS_HIT_CIM"));
  EXPECT_EQ(Id(2), inactive.at("MUS_ID"));
}

TEST_F(KindTest, ADateThatIsNoDayIsEmptyAndALaterActiveRowOfTheSameSerialOverwrites) {
  // 30 February and month 13 have the right length but name no day. Such a date becomes empty and
  // the load still answers 0.
  Change(map.dbNaplo, "MUSZER", "MUS_ID", {{"MUS_ID", Id(2)}}, "MUS_HITELERV", "20230230");
  Change(map.dbNaplo, "MUSZER", "MUS_ID", {{"MUS_ID", Id(2)}}, "MUS_KALIB_VEG", "20231301");
  Add(map.dbNaplo, "MUSZER",
      {{"MUS_ID", Id(3)},
       {"MUS_GYARISZ", "100"},
       {"MUS_GYART", "Másik Kft."},
       {"MUS_AKTIV", "1"},
       {"MUS_HITELERV", "20991231"},
       {"MUS_PONT_CIM", Id(4)}});
  QelTanusBase::InstrumentTable table;
  ASSERT_EQ(0, map.LoadInstruments(table));
  EXPECT_EQ("", table["99"].at("MUS_HITELERV"));
  EXPECT_EQ("", table["99"].at("MUS_KALIB_VEG"));
  // The later active row is laid over the earlier one column by column. MUS_TIP, which the new row
  // leaves out, becomes empty, but the address line MUS_HIT_CIM has no new counterpart and
  // survives from the first row beside the new MUS_PONT_CIM.
  const auto& merged = table["100"];
  EXPECT_EQ("Másik Kft.", merged.at("MUS_GYART"));
  EXPECT_EQ("", merged.at("MUS_TIP"));
  EXPECT_EQ("2099.12.31.", merged.at("MUS_HITELERV"));
  EXPECT_EQ("1146 Budapest Hungária körút 40", merged.at("MUS_HIT_CIM"));
  EXPECT_EQ(" Szeged  ", merged.at("MUS_PONT_CIM"));
  EXPECT_EQ(Id(3), merged.at("MUS_ID"));
}

// A retired row of a serial, before or after the active one, never hides the instrument in use.
TEST_F(KindTest, AnInactiveRowOfASerialDoesNotShadowItsActiveRow) {
  // Serial 100 has its active row first and gets a retired one after it; 99 is the other way
  // round. Between them they cover both orders.
  Add(map.dbNaplo, "MUSZER",
      {{"MUS_ID", Id(3)}, {"MUS_GYARISZ", "100"}, {"MUS_GYART", "Régi Kft."}, {"MUS_AKTIV", "0"}});
  Add(map.dbNaplo, "MUSZER", {{"MUS_ID", Id(4)}, {"MUS_GYARISZ", "99"}, {"MUS_GYART", "Új Kft."}, {"MUS_AKTIV", "1"}});
  QelTanusBase::InstrumentTable table;
  ASSERT_EQ(0, map.LoadInstruments(table));
  EXPECT_EQ(Id(1), table["100"].at("MUS_ID"));
  EXPECT_EQ("1", table["100"].at("MUS_AKTIV"));
  EXPECT_EQ(Id(4), table["99"].at("MUS_ID"));
  EXPECT_EQ("Új Kft.", table["99"].at("MUS_GYART"));
  EXPECT_EQ("1", table["99"].at("MUS_AKTIV"));
}

// Kinds are numbered from "0" in the order of their condition rows, here 2, 1, 5, and not by their
// id. A kind whose TAF_TOROLT is 1 is still listed. The third argument is matched with TAF_FAJTA,
// so "P" gives kind 6 alone. Each call replaces the list, and no match is an empty list with
// answer 0.
TEST_F(KindTest, AllowedKindsFollowTheConditionRowsWithTextKeys) {
  QelTanusBase::KindList kinds{{"REGI", {}}};
  ASSERT_EQ(0, map.GetAllowedCertificateKinds(Id(1), Id(4), "N", kinds));
  ASSERT_EQ(3u, kinds.size());
  EXPECT_EQ(Id(2), kinds["0"]["TAF_ID"]);
  EXPECT_EQ(Id(1), kinds["1"]["TAF_ID"]);
  EXPECT_EQ((std::map<std::string, std::string>{{"TAF_ID", Id(5)},
                                                {"TAF_NEV", "PRG05"},
                                                {"TAF_CAPTION", "B1 tanúsítvány"},
                                                {"TAF_TOROLT", "1"},
                                                {"TAF_JELLEG", "2"},
                                                {"TAF_FAJTA", "N"}}),
            kinds["2"]);
  ASSERT_EQ(0, map.GetAllowedCertificateKinds(Id(1), Id(4), "P", kinds));
  ASSERT_EQ(1u, kinds.size());
  EXPECT_EQ(Id(6), kinds["0"]["TAF_ID"]);
  ASSERT_EQ(0, map.GetAllowedCertificateKinds(Id(1), Id(5), "N", kinds));
  EXPECT_TRUE(kinds.empty());
}

// The eight kinds added here follow the three of the seed, giving keys "0" to "10". As text, "10"
// sorts between "1" and "2", so walking the map does not give the order of the rows; the last
// kind, 27, is found under "10" but comes third.
TEST_F(KindTest, ElevenKindsOrderTheirKeysAsTexts) {
  for (int n = 20; n < 28; ++n) {
    Add(map.dbMuszer, "TAN_FAJTA", {{"TAF_ID", Id(n)}, {"TAF_FAJTA", "N"}, {"TAF_NEV", "PRG" + std::to_string(n)}});
    Add(map.dbMuszer, "TAN_FAJTA_FELTETEL", {{"HA_ID", Id(1)}, {"KVO_ID", Id(4)}, {"TAF_ID", Id(n)}});
  }
  QelTanusBase::KindList kinds;
  ASSERT_EQ(0, map.GetAllowedCertificateKinds(Id(1), Id(4), "N", kinds));
  std::vector<std::string> keys;
  for (const auto& [key, kind] : kinds) keys.push_back(key);
  EXPECT_EQ((std::vector<std::string>{"0", "1", "10", "2", "3", "4", "5", "6", "7", "8", "9"}), keys);
  EXPECT_EQ(Id(27), kinds["10"]["TAF_ID"]);
}

// The condition row for kind 1 stays while the kind is removed. In the order 2, 1, 5 the load
// stops at the second row, so kind 2 is kept and kind 5 is not reached.
TEST_F(KindTest, AConditionWithoutItsKindAnswers10002KeepingTheKindsBefore) {
  Remove(map.dbMuszer, "TAN_FAJTA", "TAF_ID", {{"TAF_ID", Id(1)}});
  QelTanusBase::KindList kinds;
  EXPECT_EQ(10002, map.GetAllowedCertificateKinds(Id(1), Id(4), "N", kinds));
  ASSERT_EQ(1u, kinds.size());
  EXPECT_EQ(Id(2), kinds["0"]["TAF_ID"]);
}

// A model of random names and values that the dump keeps: no blank at the start of a name or
// value, no "=" in a subkey, no line end, every key with a subkey.
ModelMap RandomModel(unsigned seed) {
  std::mt19937 gen(seed);
  // The first argument asks for at least one character, as names need; the second allows "=".
  // Subkeys are drawn without "=" because the dump parts subkey and value there, while values may
  // contain it or be empty.
  auto text = [&](bool first, bool equals) {
    std::string s;
    const int n = std::uniform_int_distribution<int>(first ? 1 : 0, 12)(gen);
    for (int i = 0; i < n; ++i) {
      char c;
      // Draws again until the character is allowed. Zero is outside the range, and a blank, dot or
      // ">" is refused in first place only, where the dump uses them as marks.
      do c = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(gen));
      while (c == '\r' || c == '\n' || (i == 0 && (c == ' ' || c == '.' || c == '>')) || (!equals && c == '='));
      s += c;
    }
    return s;
  };
  ModelMap m;
  for (int c = 0; c < 4; ++c) {
    const std::string category = text(true, true);
    for (int k = 0; k < 3; ++k) {
      const std::string key = text(true, true);
      for (int s = 0; s < 3; ++s) m.CreateValue(category, key, text(true, false)) = text(false, true);
    }
  }
  return m;
}

TEST_F(KindTest, ADumpReadsBackIntoTheSameModelAndReloadsTheRegister) {
  Load(Id(1), 0);
  // A key without subkeys (the setter leaves one behind) is the dump's known loss.
  ModelMap loaded = map;
  // Works on the copy, so the fixture's map keeps its empty keys.
  for (auto& [category, keys] : loaded.Categories())
    std::erase_if(keys, [](const auto& key) { return key.second.empty(); });
  std::vector<ModelMap> models = {loaded};
  // The loaded model sits at index 0, so the index shown on a failure is also the seed of the
  // random model.
  for (unsigned seed = 1; seed <= 20; ++seed) models.push_back(RandomModel(seed));
  for (size_t i = 0; i < models.size(); ++i) {
    SCOPED_TRACE(i);
    QelMuszMap back;
    ASSERT_EQ(0, back.Init(station.connection));
    // This old value must be gone after the load, or the comparison below fails.
    back.CreateValue("REGI", "K", "S") = "x";
    EXPECT_TRUE(back.LoadFromText(back, QelTanusBase::DumpMap(models[i])));
    // The cast limits the comparison to the categories; the register is compared separately on the
    // next line.
    EXPECT_TRUE(static_cast<const ModelMap&>(back) == models[i]);
    EXPECT_EQ(map.instruments, back.instruments);
  }
}

TEST_F(KindTest, LineEndsOfEveryKindAndAnEqualsSignInAValueReadBack) {
  for (const char* end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(std::strlen(end));
    const std::string e = end;
    ModelMap m;
    // Doubled line ends are skipped as empty lines, and a value is split off at the first equals
    // sign, so "X = B=C" gives X the value "B=C". The text goes into m, while map supplies the
    // database for reloading the register.
    ASSERT_TRUE(
        map.LoadFromText(m, ">K" + e + ".>A" + e + "..>X = B=C" + e + e + ">L" + e + ".>B" + e + "..>Y = " + e));
    EXPECT_EQ("B=C", *m.FindValue("K", "A", "X"));
    EXPECT_EQ("", *m.FindValue("L", "B", "Y"));
    EXPECT_EQ(2u, m.Categories().size());
  }
}

// The model was never bound to a station, so reloading the register fails and the answer is false.
// By then the text has already replaced the old categories, and the instruments held before are
// kept. False therefore does not mean that the model is unchanged.
TEST(LoadFromTextUnbound, AFailingReloadAnswersFalseAndKeepsWhatWasRead) {
  QelTanusBase model;
  model.instruments["SN"]["MUS_AKTIV"] = "1";
  ModelMap m;
  m.CreateValue("REGI", "K", "S") = "x";
  EXPECT_FALSE(model.LoadFromText(m, ">K\r\n.>A\r\n..>X = 1\r\n"));
  EXPECT_EQ("1", *m.FindValue("K", "A", "X"));
  EXPECT_EQ(nullptr, m.FindCategory("REGI"));
  EXPECT_EQ(1u, model.instruments.count("SN"));
}

TEST(Trim, OnlyBlanksAreTrimmedTabsAreText) {
  struct Case {
    const char* in;
    const char* right;
    const char* left;
  };
  const Case cases[] = {{"ab  ", "ab", "ab  "},      {"   ", "", ""},         {"ab \t", "ab \t", "ab \t"},
                        {"  a b ", "  a b", "a b "}, {"\ta ", "\ta", "\ta "}, {"", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // TrimRight writes into the text it is given, so it needs a copy of the literal.
    std::string buffer = c.in;
    char* text = buffer.data();
    EXPECT_EQ(text, QelTanusBase::TrimRight(text));
    EXPECT_STREQ(c.right, text);
    // A second copy, since the first has been cut. TrimLeft returns a pointer to the first
    // character that is no blank and leaves the buffer itself as it was.
    std::string again = c.in;
    const char* left = QelTanusBase::TrimLeft(again.data());
    EXPECT_STREQ(c.left, left);
    EXPECT_EQ(c.in, again);
  }
}

}  // namespace
