// Loading a certificate kind from the seeded configuration tables on the real library: the whole
// map against its golden dump, one kind after another, every missing configuration row with the
// partial map it leaves, and the values the field registry, the grids, print and evaluation
// steps derive from the stored bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "KindStation.h"
#include "Win/CodePage.h"

namespace {

using kindtest::Add;
using kindtest::Change;
using kindtest::Id;
using kindtest::KindTest;
using kindtest::Remove;

// The dump is turned from Windows-1250 into UTF-8 and loses its carriage returns, while the golden
// file is compared byte for byte as stored. That file must therefore be kept in UTF-8 with plain
// line feeds.
std::string Golden(const ModelMap& map) {
  std::string text = win1250::ToUtf8(QelTanusBase::DumpMap(map));
  std::string lf;
  for (const char c : text)
    if (c != '\r') lf += c;
  return lf;
}

// Besides the dump, this pins that a successful load leaves the message alone: the marker text
// elozo comes back unchanged.
TEST_F(KindTest, TheFixtureKindLoadsAsItsGoldenDump) {
  const std::string err = Load(Id(1), 0);
  EXPECT_EQ("elozo", err);
  const std::string path = std::string(MODEL_SEED_DIR) + "/kind1.golden";
  const std::string actual = Golden(map);
  // QEL_WRITE_GOLDEN=1 rewrites the file after a deliberate change of the fixture.
  if (std::getenv("QEL_WRITE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << actual;
  // The stream that may have written the file was a temporary, closed at the end of its statement,
  // so the fresh content can be read back here. A file that can't be opened gives an empty
  // expected text, and the comparison fails.
  std::ifstream in(path, std::ios::binary);
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(expected.str(), actual);
  EXPECT_EQ("PRG01", Val("ADATOK", "ERTEKEK", "MERESVEZERLO_PRG_SORSZAM"));
  EXPECT_EQ(2u, map.instruments.size());
}

// State of kind 1 can survive in the categories or in the members beside them, so both are
// checked, and the whole dump is then held against a map that has never seen kind 1.
TEST_F(KindTest, KindTwoAfterKindOneLeavesNothingOfKindOne) {
  Load(Id(1), 0);
  // Real copies, not the pointers FindKey returns: the next load empties the map, and pointers
  // into it would no longer be valid.
  const ModelSubkeys results = *map.FindKey("SZUBJEKTIV", "SZOTARELEMEK");
  const ModelSubkeys positions = *map.FindKey("SZUBJEKTIV", "SZOTARELEM_INDEXEK");
  // Both members are set to values the second load has to undo: it must clear openMttId and fill
  // the emptied instruments with two entries again.
  map.openMttId = "MTT";
  map.instruments.clear();
  Load(Id(2), 0);
  EXPECT_TRUE(map.openMttId.empty());
  EXPECT_EQ(2u, map.instruments.size());

  // The reference map reads the same station but loads kind 2 only, so any difference between the
  // dumps is something the first load left behind.
  QelMuszMap fresh;
  ASSERT_EQ(0, fresh.Init(station.connection));
  std::string err;
  ASSERT_EQ(0, fresh.LoadCertificateKind(Id(2), &err)) << err;
  EXPECT_EQ(Golden(fresh), Golden(map));
  // The dictionary of results is the same for every kind; kind 2 has no checks of its own.
  EXPECT_EQ(results, *map.FindKey("SZUBJEKTIV", "SZOTARELEMEK"));
  // The result texts and positions are there although kind 2 has no AZONOSITOK of checks, so
  // loading them must not depend on finding a check.
  EXPECT_EQ(positions, *map.FindKey("SZUBJEKTIV", "SZOTARELEM_INDEXEK"));
  EXPECT_EQ(nullptr, map.FindKey("SZUBJEKTIV", "AZONOSITOK"));
  EXPECT_EQ(nullptr, map.FindCategory("NYOMTATASI_TABLAZAT"));
  // EIDK holds only the evaluations of the loaded kind: X_MAS appears with kind 2 and N_CO_ERT,
  // which belongs to kind 1, is gone.
  EXPECT_EQ(Id(2), Val("TANUSITVANY_TIPUSA", "AZONOSITO", "ERTEK"));
  EXPECT_EQ("X_MAS_EID", Val("SZOTARAK", "EIDK", "X_MAS"));
  EXPECT_EQ(nullptr, map.FindValue("SZOTARAK", "EIDK", "N_CO_ERT"));
}

// One broken configuration: change damages the tables after Init and before the load, message is
// the exact error text, and left inspects what the failed load has put into the map.
struct MissingCase {
  const char* name;
  std::function<void(QelTanusBase&)> change;
  std::string kind;
  std::string message;
  std::function<void(const KindTest*, const QelMuszMap&)> left;
};

// The cases follow the order of the load: data fields, checks, measurement types with their cells,
// then the station's own values. Most pin the break from both sides, with an entry written just
// before the missing row and one that would have come after it. Moving a step in the loader
// therefore changes the expectations here.
TEST_F(KindTest, EveryMissingConfigurationRowAnswers10002AndLeavesThePartialMap) {
  const std::string bad = "Hibás az alap adatbázis! (";
  // The left functions capture this helper by reference, so the case table must not outlive the
  // test body. It asks only whether an entry exists; an empty value counts as present.
  auto has = [](const QelMuszMap& m, const char* c, const char* k, const std::string& s) {
    return m.FindValue(c, k, s) != nullptr;
  };
  const std::vector<MissingCase> cases = {
      {"unknown kind", [](QelTanusBase&) {}, Id(77), bad + "TAN_FAJTA.TAF_ID=" + Id(77) + ")",
       [](const KindTest*, const QelMuszMap& m) { EXPECT_TRUE(m.IsEmpty()); }},
      {"data field caption",
       [](QelTanusBase& t) {
         Remove(t.dbMuszer, "ADAT_NEVEK", "AN_ID", {{"AN_ID", Id(1)}});
       },
       Id(1), bad + "ADAT_NEVEK.AN_ID=" + Id(1) + ")",
       [&](const KindTest*, const QelMuszMap& m) {
         // The value entry is made before the caption is looked up and the AZONOSITOK entry after
         // it. ADATOK is thus the only category so far.
         EXPECT_TRUE(has(m, "ADATOK", "ERTEKEK", "RENDSZAM"));
         EXPECT_FALSE(has(m, "ADATOK", "AZONOSITOK", "RENDSZAM"));
         EXPECT_EQ(1u, m.Categories().size());
       }},
      {"data field definition",
       [](QelTanusBase& t) {
         Remove(t.dbNaplo, "MUSZERTAN_MEZOK", "MTM_NAME", {{"MTM_NAME", "RENDSZAM"}});
       },
       Id(1), bad + "MUSZERTAN_MEZOK.MTM_NAME=RENDSZAM)",
       [&](const KindTest*, const QelMuszMap& m) {
         // The caption was found this time, so the break moves one step on: the field registry
         // ELLENORIZENDO is not begun until a definition has been read.
         EXPECT_TRUE(has(m, "ADATOK", "AZONOSITOK", "RENDSZAM"));
         EXPECT_EQ(nullptr, m.FindCategory("ELLENORIZENDO"));
       }},
      {"check type of the first check in order",
       [](QelTanusBase& t) {
         Remove(t.dbNaplo, "SZUBJ_VIZS_TIP", "SVT_ID", {{"SVT_ID", Id(2)}});
       },
       Id(1), bad + "SZUBJ_VIZS_TIP.SVT_ID=" + Id(2) + ")",
       [&](const KindTest*, const QelMuszMap& m) {
         // The data fields are all registered before the first check is read, hence TARN_CIM is
         // present and SZUBJEKTIV is not.
         EXPECT_TRUE(has(m, "ELLENORIZENDO", "MEZONEVEK", "TARN_CIM"));
         EXPECT_EQ(nullptr, m.FindCategory("SZUBJEKTIV"));
       }},
      {"field of the second check",
       [](QelTanusBase& t) {
         Remove(t.dbMuszer, "SZUBJ_ADATOK", "SVT_ID", {{"SVT_ID", Id(1)}});
       },
       Id(1), bad + "SZUBJ_ADATOK.SVT_ID=" + Id(1) + ")",
       [&](const KindTest*, const QelMuszMap& m) {
         // Checks are loaded one at a time, and check 2 comes before check 1. Check 2 is complete
         // down to its print type, check 1 has left nothing, and the result dictionary, which
         // follows the last check, is missing.
         EXPECT_TRUE(has(m, "SZUBJEKTIV", "AZONOSITOK", Id(2)));
         EXPECT_TRUE(has(m, "ELLENORIZENDO", "NYOMTATASI_TIPUSOK", "SZ_KIPUFOGO"));
         EXPECT_FALSE(has(m, "SZUBJEKTIV", "AZONOSITOK", Id(1)));
         EXPECT_EQ(nullptr, m.FindKey("SZUBJEKTIV", "SZOTARELEMEK"));
       }},
      {"definition of a check's field",
       [](QelTanusBase& t) {
         Remove(t.dbNaplo, "MUSZERTAN_MEZOK", "MTM_NAME", {{"MTM_NAME", "SZ_FEK"}});
       },
       Id(1), bad + "MUSZERTAN_MEZOK.MTM_NAME=SZ_FEK)",
       [&](const KindTest*, const QelMuszMap& m) {
         // A check writes its own entries, the order included, before its field goes into the
         // registry.
         EXPECT_TRUE(has(m, "SZUBJEKTIV", "MEZONEVEK", "SZ_FEK"));
         EXPECT_TRUE(has(m, "SZUBJEKTIV", "SORREND", Id(1)));
         EXPECT_FALSE(has(m, "ELLENORIZENDO", "MEZONEVEK", "SZ_FEK"));
       }},
      {"measurement type of the second position",
       [](QelTanusBase& t) {
         Remove(t.dbNaplo, "MERES_TIPUS", "MTIP_ID", {{"MTIP_ID", Id(2)}});
       },
       Id(1), bad + "MERES_TIPUS.MTIP_ID=" + Id(2) + ")",
       [&](const KindTest*, const QelMuszMap& m) {
         // Type keys are built as position_group, so 2_1 is position 2 of group 1. It is loaded
         // before 10_1, which stops between its MTIP_ID and the caption that the missing row would
         // supply.
         EXPECT_TRUE(has(m, "TANUSITVANY_TIPUSA", "CAPTION", "ERTEK"));
         EXPECT_TRUE(has(m, "2_1", "CELLAMEZOK_ADATAI", "N_CO_ERT"));
         EXPECT_TRUE(has(m, "10_1", "LATHATO", "ERTEK"));
         EXPECT_TRUE(has(m, "10_1", "MTIP_ID", "ERTEK"));
         EXPECT_FALSE(has(m, "10_1", "CAPTION", "ERTEK"));
         EXPECT_EQ(nullptr, m.FindCategory("1_3"));
       }},
      {"column of a cell",
       [](QelTanusBase& t) {
         Remove(t.dbMuszer, "MUSZERTAN_OSZLOPOK", "MO_ID", {{"MO_ID", Id(3)}});
       },
       Id(1), bad + "MUSZERTAN_OSZLOPOK.MO_ID=" + Id(3) + ")",
       [&](const KindTest*, const QelMuszMap& m) {
         // Cell 31 is the one that needs column 3. Type 10_1 is already complete, while 1_3 has
         // its caption but neither the cell nor the group entry that is written after the cells.
         EXPECT_TRUE(has(m, "10_1", "CELLAK", Id(22)));
         EXPECT_TRUE(has(m, "1_3", "CAPTION", "ERTEK"));
         EXPECT_FALSE(has(m, "1_3", "CELLAK", Id(31)));
         EXPECT_EQ(nullptr, m.FindKey("1_3", "MERES_TIPUS_CSOPORT"));
       }},
      {"definition of a cell's second field",
       [](QelTanusBase& t) {
         Remove(t.dbNaplo, "MUSZERTAN_MEZOK", "MTM_NAME", {{"MTM_NAME", "N_CO_ERT"}});
       },
       Id(1), bad + "MUSZERTAN_MEZOK.MTM_NAME=N_CO_ERT)",
       [&](const KindTest*, const QelMuszMap& m) {
         // The fields of a cell are finished one after the other: N_CO already has its print type,
         // while N_CO_ERT is in the cell's maps but not yet in the registry.
         EXPECT_EQ("2", *m.FindValue("ELLENORIZENDO", "NYOMTATASI_TIPUSOK", "N_CO"));
         EXPECT_TRUE(has(m, "2_1", "CELLAMEZOK_ADATAI", "N_CO_ERT"));
         EXPECT_TRUE(has(m, "2_1", "CELLAMEZO_TIPUSOK", "N_CO_ERT"));
         EXPECT_FALSE(has(m, "ELLENORIZENDO", "MEZONEVEK", "N_CO_ERT"));
         EXPECT_EQ(nullptr, m.FindCategory("10_1"));
       }},
      {"site of the station",
       [](QelTanusBase& t) {
         Remove(t.dbAlap, "PARTNER", "PAR_ID", {{"PAR_ID", Id(102)}});
       },
       Id(1), "A telephely adatai nem taláhatóak!",
       [&](const KindTest*, const QelMuszMap& m) {
         // The measurement types are complete by now. The address field exists from the data field
         // step but is still empty, and the print table comes later.
         EXPECT_EQ("", *m.FindValue("ADATOK", "ERTEKEK", "TARN_CIM_IRSZAM"));
         EXPECT_TRUE(has(m, "1_3", "CELLAMEZOK_ADATAI", "G_FUST"));
         EXPECT_EQ(nullptr, m.FindCategory("NYOMTATASI_TABLAZAT"));
       }},
      {"a station field the kind lacks",
       [](QelTanusBase& t) {
         // The data fields of kind 1 are taken out and put back without number 10; TARN_KOD is the
         // name missing from the list.
         Remove(t.dbMuszer, "TANF_ADATOK", "TAF_ID", {{"TAF_ID", Id(1)}});
         for (const auto& [an, field] : std::vector<std::pair<int, const char*>>{{1, "RENDSZAM"},
                                                                                 {2, "MERESVEZERLO_PRG_SORSZAM"},
                                                                                 {3, "TARN_CIM_IRSZAM"},
                                                                                 {4, "TARN_CIM_TELEPULES"},
                                                                                 {5, "TARN_CIM_KOZTER"},
                                                                                 {6, "TARN_CIM_HAZSZAM"},
                                                                                 {7, "TARN_NEV"},
                                                                                 {8, "MEGYE"},
                                                                                 {9, "KOZLEKEDESI_FELUGYELET"},
                                                                                 {11, "TARN_SZAM"},
                                                                                 {12, "TARN_CIM"}})
           Add(t.dbMuszer, "TANF_ADATOK", {{"TAF_ID", Id(1)}, {"AN_ID", Id(an)}, {"MTM_NAME", field}});
       },
       Id(1), "Ismeretlen virtuális mezőnév!",
       [&](const KindTest*, const QelMuszMap& m) {
         // Station values are filled in sequence, so the one before the break has its text and
         // TARN_SZAM is still empty.
         EXPECT_EQ("Budapesti Közlekedési Felügyelet", *m.FindValue("ADATOK", "ERTEKEK", "KOZLEKEDESI_FELUGYELET"));
         EXPECT_EQ("", *m.FindValue("ADATOK", "ERTEKEK", "TARN_SZAM"));
       }},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own station, because a removed row would otherwise be missing for the
    // cases after it too.
    kindtest::KindStation own;
    QelMuszMap m;
    ASSERT_EQ(0, m.Init(own.connection));
    c.change(m);
    // A marker from an earlier state. It must be gone although the load fails, since the map is
    // emptied before the configuration rows are read.
    m.CreateValue("ELOZO", "KULCS", "ALKULCS") = "x";
    std::string err = "elozo";
    EXPECT_EQ(10002, m.LoadCertificateKind(c.kind, &err));
    EXPECT_EQ(c.message, err);
    EXPECT_EQ(nullptr, m.FindCategory("ELOZO"));
    c.left(this, m);
  }
}

TEST_F(KindTest, AGroupMissingForACellIsNamedWhileTheWalkGoesOn) {
  // The single-group look-ups read another station whose third group is gone, while the walk
  // over every group reads this one.
  kindtest::KindStation other;
  QelMuszMap lookups;
  ASSERT_EQ(0, lookups.Init(other.connection));
  Remove(lookups.dbMuszer, "MERES_TIPUS_CSOPORT", "MTCS_ID", {{"MTCS_ID", Id(3)}});
  map.dbMuszer = lookups.dbMuszer;
  const std::string err = Load(Id(1), 10002);
  EXPECT_EQ("Hibás az alap adatbázis! (MERES_TIPUS_CSOPORT.MTCS_ID=" + Id(3) + ")", err);
  // Type 10_1 belongs to group 1, which the other station still has, so its cells are loaded; 1_3
  // belongs to the removed group 3 and gets none.
  EXPECT_NE(nullptr, map.FindValue("10_1", "CELLAK", Id(22)));
  EXPECT_EQ(nullptr, map.FindKey("1_3", "CELLAK"));
}

// Unlike a missing row, a missing table ends the load with code 2002 while the old content is
// still in place, so the marker entry survives.
TEST_F(KindTest, AMissingTableAnswersTheLayersCodeBeforeTheMapIsEmptied) {
  // Points dbMuszer at a database without TANF_MEREST. The wording of the error is the database
  // layer's, so only the table name is looked for in it.
  map.dbMuszer = std::as_const(map.dbMap)["NOXKRAKT"];
  map.CreateValue("ELOZO", "KULCS", "ALKULCS") = "x";
  const std::string err = Load(Id(1), 2002);
  EXPECT_NE("elozo", err);
  EXPECT_NE(std::string::npos, err.find("TANF_MEREST")) << err;
  EXPECT_EQ("x", Val("ELOZO", "KULCS", "ALKULCS"));
}

TEST_F(KindTest, TheStoredBytesBecomeTheseTexts) {
  // Type byte 200 of a data field, and a second type at an equal position of the first group.
  Change(map.dbNaplo, "MUSZERTAN_MEZOK", "MTM_NAME", {{"MTM_NAME", "RENDSZAM"}}, "MTM_TYPE", "\xC8");
  // Position 2 of group 1 now has two types that share the key 2_1. The later one overwrites the
  // single values such as MTIP_ID, caption and mask, while the cells of the first type stay.
  Add(map.dbMuszer, "TANF_MEREST", {{"TAF_ID", Id(1)}, {"MTCS_ID", Id(1)}, {"MTIP_ID", Id(4)}, {"SORSZAM", "2"}});
  Load(Id(1), 0);
  const std::string cell12 = Id(1) + "_" + Id(1) + "_" + Id(2);
  struct Row {
    const char* what;
    std::string c;
    std::string k;
    std::string s;
    std::string expected;
  };
  // Bytes are read as signed numbers, so 200 becomes 200 - 256 = -56. Flags are set by the byte
  // value 1 alone: a 2 gives "0", and so does the digit character 1, whose byte is 49.
  const std::vector<Row> rows = {
      {"type byte 200", "ELLENORIZENDO", "MEZOTIPUSOK", "RENDSZAM", "-56"},
      {"checkable byte 1", "ELLENORIZENDO", "MEZONEVEK", "RENDSZAM", "1"},
      {"checkable byte 0", "ELLENORIZENDO", "MEZONEVEK", "TARN_KOD", "0"},
      {"read-only byte 1", "ELLENORIZENDO", "CSAK_OLVASHATO", "TARN_KOD", "1"},
      {"type byte 2 of a cell field", "ELLENORIZENDO", "MEZOTIPUSOK", "N_CO", "2"},
      {"hash mark cleared", "ELLENORIZENDO", "HASHMARK", "N_CO", "0"},
      {"evaluation field read-only 2", "ELLENORIZENDO", "CSAK_OLVASHATO", "N_CO_EID", "0"},
      {"evaluation field checkable 1", "ELLENORIZENDO", "MEZONEVEK", "N_CO_EID", "1"},
      {"evaluation field type 18", "ELLENORIZENDO", "MEZOTIPUSOK", "N_CO_EID", "18"},
      {"evaluation field caption", "ADATOK", "AZONOSITOK", "N_CO_EID", "N_CO_EID"},
      {"evaluation of a kind-1 cell field", "SZOTARAK", "EIDK", "N_CO_ERT", "N_CO_EID"},
      {"evaluation without a definition", "SZOTARAK", "EIDK", "G_EREDMENY", "G_EREDMENY_EID"},
      {"the later equal position wins", "2_1", "MTIP_ID", "ERTEK", Id(4)},
      {"its caption too", "2_1", "CAPTION", "ERTEK", "Kétütemű CO"},
      {"its mask row", "2_1", "GYARI_MASZK", "ERTEK", "!9,9;1;_"},
      {"cells stay the first type's", "2_1", "CELLAK", Id(11), Id(1)},
      {"check flag byte 0", "10_1", "ELLENORZES", "ERTEK", "0"},
      {"no mask row: mask", "1_3", "ERTEK_MASZK", "ERTEK", ""},
      {"no mask row: check", "1_3", "ELLENORZES", "ERTEK", "0"},
      {"no mask row: visible", "1_3", "LATHATO", "ERTEK", "1"},
      {"editable byte 1", "2_1", "CELLAK_SZERKESZTHETOSEGE", Id(11), "1"},
      {"editable byte 0", "2_1", "CELLAK_SZERKESZTHETOSEGE", Id(12), "0"},
      {"editable byte 2", "10_1", "CELLAK_SZERKESZTHETOSEGE", Id(21), "0"},
      {"editable digit 1", "10_1", "CELLAK_SZERKESZTHETOSEGE", Id(22), "0"},
      {"row position of a type", "10_1", "CELLA_SOR_POZICIOK", Id(22), "10"},
      {"column position 0", "1_3", "CELLA_OSZLOP_POZICIOK", Id(31), "0"},
      {"last cell of a column decides", "CSOPORT_OSZLOP_SORREND", Id(1), Id(2), "3"},
      {"field in two cells: the later", "2_1", "CELLAMEZOK", "N_CO", Id(12)},
      {"field in two cells: its type", "2_1", "CELLAMEZO_TIPUSOK", "N_CO", Id(4)},
      {"cell join text", "CELLAK", "CSOPORTOK_MERESTIPUSOK_OSZLOPOK", Id(12), cell12},
      {"print type of a field without print row", "ELLENORIZENDO", "NYOMTATASI_TIPUSOK", "N_CO_GY", "-1"},
      {"print type of a field printed twice", "ELLENORIZENDO", "NYOMTATASI_TIPUSOK", "N_CO", "2"},
      {"print type of a check", "ELLENORIZENDO", "NYOMTATASI_TIPUSOK", "SZ_FEK", "1"},
      {"print table of a data field", "NYOMTATASI_TABLAZAT", "1", "RENDSZAM", "1,2"},
      {"print table, second group", "NYOMTATASI_TABLAZAT", "3", "N_CO", "1,1"},
      {"check order text", "SZUBJEKTIV", "SORREND", Id(1), "10"},
      {"result positions by id", "SZUBJEKTIV", "SZOTARELEM_INDEXEK", Id(3), "2"},
      {"site address joined", "ADATOK", "ERTEKEK", "TARN_CIM", "9021 Győr Baross út 5/B"},
      {"station codes joined", "ADATOK", "ERTEKEK", "TARN_KOD", "B1S01T02"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.expected, Val(r.c, r.k, r.s));
  }
  struct Absent {
    const char* what;
    const char* c;
    const char* k;
    std::string s;
  };
  // These entries must not exist at all; an empty value would fail here. G_EREDMENY is listed in
  // EIDK with its evaluation field, yet that field has no registry entry because its definition is
  // missing.
  const std::vector<Absent> absent = {
      {"a data field has no print type", "ELLENORIZENDO", "NYOMTATASI_TIPUSOK", "RENDSZAM"},
      {"an evaluation of another kind", "SZOTARAK", "EIDK", "X_MAS"},
      {"an evaluation field without a definition", "ELLENORIZENDO", "MEZONEVEK", "G_EREDMENY_EID"},
  };
  for (const Absent& a : absent) {
    SCOPED_TRACE(a.what);
    EXPECT_EQ(nullptr, map.FindValue(a.c, a.k, a.s));
  }
  // A cell without fields is named by no field.
  for (const auto& [field, cell] : *map.FindKey("10_1", "CELLAMEZOK")) EXPECT_NE(Id(22), cell) << field;
  EXPECT_EQ(nullptr, map.FindCategory("2_2"));
  // What remains after the fixed categories are the type keys; CSOPORT_OSZLOP_SORREND is excluded
  // by name.
  std::vector<std::string> types;
  for (const auto& [category, keys] : map.Categories())
    if (!QelTanusBase::IsCategory(category) && category != "CSOPORT_OSZLOP_SORREND") types.push_back(category);
  // The order is that of text, not of positions: the character 0 sorts before the underscore, so
  // 10_1 comes ahead of 1_3. The added type brought no key of its own.
  EXPECT_EQ((std::vector<std::string>{"10_1", "1_3", "2_1"}), types);
}

}  // namespace
