// The first-registration measurement record on the demo station: the kind and rows by the
// vehicle's class, the factory intervals' midpoints in the value cells' masks, the identification
// fields and save parameters, the refusals that store nothing and a committed record.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FirstRegistrationRecord.h"
#include "RecordStation.h"

namespace first_registration_record_test {

using measurement_record::Code;
using measurement_record::GridRow;
using recordtest::RecordStation;

// Checks how the input of a first registration becomes a filled certificate map with its save
// parameters, and when storing it is refused. Input gives a complete baseline that a test then
// alters, Build runs the builder into a fresh map, and Field and Cell read the result back, so
// they need a Build before them. Tests of the stored record call StoreFirstRegistrationRecord
// between Begin and End instead, where End(true) commits and End(false) drops the work. The last
// test compares maps prepared from a kept kind with freshly loaded ones.
class FirstRegistration : public RecordStation {
protected:
  FirstRegistrationInput Input(const std::string& vehicle, bool listed = false) {
    FirstRegistrationInput in;
    in.context = Load(vehicle);
    fieldtext::SetText(in.context.vehicle.GJ_MODELL, "S1 1.6");
    in.listedClass = listed;
    in.odometer = "12";
    in.make = "SÓLYOM";
    in.workSheet = "M-78";
    in.logText = "B0501231000126";
    in.sheetText = "B102";
    in.plaqueColour = "Kék";
    in.validity = "2030.12.15";
    in.issueDate = "2026.12.15";
    auto row = [](int type, std::vector<std::string> cells) { return GridRow{Code(type), std::move(cells)}; };
    // Petrol values stand in rows 4 to 9, diesel ones in 13 and 16; the grid carries both sets
    // whatever the vehicle, so the builder has to choose. Row 6 has a single number instead of an
    // interval.
    in.grid = {
        row(4, {"Alapjárat", "750-850"}),        row(5, {"CO", "0,3-0,5"}),           row(6, {"HC", "900"}),
        row(7, {"Emelt", "2500-2800"}),          row(8, {"CO emelt", "0-0,3"}),       row(9, {"Lambda", "0,97-1,03"}),
        row(13, {"Leszabályozás", "4800-5200"}), row(16, {"Fényelnyelés", "0,5-1,5"})};
    return in;
  }
  // A new map and emptied parameters for each call keep the values of an earlier build out of a
  // test's checks.
  int Build(const FirstRegistrationInput& in) {
    map = std::make_unique<QelMuszMap>();
    params.clear();
    return BuildFirstRegistrationRecord(in, connection, services, *map, params);
  }
  std::string Field(const std::string& name) {
    std::string value;
    return map->GetValue(name, &value) ? value : "<none>";
  }
  // The value stored in a field's cell of a group.
  std::string Cell(const std::string& group, const std::string& field) {
    const int column = measurement_record::StoredColumn(*map, group, field);
    int row = 0;
    // Both lookups only decide whether the field has a cell; a column of 0 or no row means none.
    // The value itself is then read by the field's name, not by group.
    if (column == 0 || !map->FindFieldRow(field, row)) return "<no cell>";
    return Field(field);
  }

  std::unique_ptr<QelMuszMap> map;
  QelMuszMap::SaveParams params;
};

// The N_ and G_ cells both get the midpoint of the factory interval, 800 from 750-850, while the
// GY_ fields keep its ends. The listed vehicle gets the petrol rows too, but in group 10.
TEST_F(FirstRegistration, TheClassListChoosesTheLetterTheKindTheRowsAndTheGroup) {
  struct Case {
    const char* name;
    const char* vehicle;
    bool listed;
    std::string kind, group;
    bool petrol;
  };
  const Case cases[] = {
      {"petrol vehicle, kind 14", recordtest::kPetrolVehicle, false, Code(14), Code(11), true},
      {"diesel vehicle, kind 16", recordtest::kDieselVehicle, false, Code(16), Code(11), false},
      {"listed vehicle, kind 13", recordtest::kUncatalysedVehicle, true, Code(13), Code(10), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, Build(Input(c.vehicle, c.listed)));
    EXPECT_EQ(c.kind, map->GetTanusitvanyTipus());
    if (c.petrol) {
      EXPECT_EQ("750", Field("GY_ALAPJARATI_FORDULATSZAM_MIN"));
      EXPECT_EQ("850", Field("GY_ALAPJARATI_FORDULATSZAM_MAX"));
      EXPECT_EQ("800", Cell(c.group, "N_ALAPJARATI_FORDULATSZAM"));
      EXPECT_EQ("800", Cell(c.group, "G_ALAPJARATI_FORDULATSZAM"));
      EXPECT_EQ("0,40", Cell(c.group, "N_ALAPJARATI_CO"));
      // Idle HC has one factory field: the whole text, and the value is that text's own midpoint.
      EXPECT_EQ("900", Field("GY_ALAPJARATI_CH_MAX"));
      EXPECT_EQ("", Field("GY_ALAPJARATI_CH_MIN"));
      // Both ends must be 900 here: an empty low end counts as 0 and would give 450, as the mask
      // cases below show.
      EXPECT_EQ("900", Cell(c.group, "N_ALAPJARATI_CH"));
      EXPECT_EQ("1,000", Cell(c.group, "N_LAMBDA_LEGVISZONY"));
      EXPECT_EQ(Code(1), Field("N_LAMBDA_LEGVISZONY_EID"));
      EXPECT_EQ(Code(1), Field("G_ALAPJARATI_CH_EID"));
      EXPECT_TRUE(map->IsHashMarked("GY_EMELT_URESJARATI_CO_MAX"));
    } else {
      EXPECT_EQ("4800", Field("GY_LESZABALYOZAS_MIN"));
      EXPECT_EQ("5000", Cell(c.group, "N_LESZABALYOZAS_0"));
      EXPECT_EQ("5000", Cell(c.group, "G_LESZABALYOZAS_0"));
      EXPECT_EQ("1,00", Cell(c.group, "N_FENYELNYELES_0"));
      EXPECT_EQ(Code(1), Field("N_FENYELNYELES_EID"));
    }
  }
}

// Without its condition rows kind 14 no longer fits the petrol vehicle, and the choice falls on
// 15. The kind changes but group 11 does not, so the same idle midpoint is expected there.
TEST_F(FirstRegistration, KindsFourteenAndFifteenTakeThePetrolRows) {
  ASSERT_TRUE(Sql("DELETE FROM \"NOXKMUSZER$TAN_FAJTA_FELTETEL\" WHERE TAF_ID = '" + Code(14) + "'"));
  ASSERT_EQ(0, Build(Input(recordtest::kPetrolVehicle)));
  EXPECT_EQ(Code(15), map->GetTanusitvanyTipus());
  EXPECT_EQ("800", Cell(Code(11), "N_ALAPJARATI_FORDULATSZAM"));
}

TEST_F(FirstRegistration, MidpointsAreLaidIntoTheCellsMasks) {
  struct Case {
    const char* low;
    const char* high;
    const char* mask;
    const char* text;
  };
  // The mask fixes how many decimals are written: "9,99" turns 0,4 into "0,40" and "9,999" turns 1
  // into "1,000". An empty low end counts as 0, hence 450 from 900. With no mask the midpoint of
  // 751 and 850 comes out with a decimal point and three decimals.
  const Case cases[] = {
      {"750", "850", "9999;1;_", "800"}, {"0,3", "0,5", "9,99;1;_", "0,40"},     {"900", "900", "9999;1;_", "900"},
      {"", "900", "9999;1;_", "450"},    {"0,97", "1,03", "9,999;1;_", "1,000"}, {"751", "850", "", "800.500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.low) + "-" + c.high + " in " + c.mask);
    EXPECT_EQ(c.text, MidpointInMask(c.low, c.high, c.mask));
  }
}

TEST_F(FirstRegistration, TheIdentificationFieldsAndTheEighteenParameters) {
  FirstRegistrationInput in = Input(recordtest::kPetrolVehicle);
  // An unfilled date mask must count as no date: ERVENYESSEG_IDO and the parameter ERVENYESSEG are
  // both expected empty.
  in.validity = "__.__.__";
  // The value 0 is not turned into an empty text: ELSO_FORG_HELYEZES keeps its separators and
  // becomes "0..".
  in.context.vehicle.GJ_FORGALOMBA = 0;
  ASSERT_EQ(0, Build(in));
  const std::map<std::string, std::string> golden = {
      {"SORSZAM", "2026/000001"},
      {"MUSZER_GYARISZAM", "1111111"},
      {"GYARTMANY", "SÓLYOM"},
      {"TIPUS", "Sólyom S1"},
      {"KIVITEL", "S1 1.6"},
      {"ELSO_FORG_HELYEZES", "0.."},
      {"ERVENYESSEG_IDO", ""},
      {"TANUSITVANYADO_NEV", "Kovács Anna"},
      {"TANUSITVANYADO_AZON", "T-001"},
      {"UGYINTEZO_AZON", "U-001"},
      {"VIZSGALATI_NAPLOSZAM", "B0501231000126"},
      {"IGAZOLOLAP_SZAM", "B102"},
      {"DATUM", "2026.12.15"},
      {"TULAJ_NEV", "Fekete Zoltán"},
      {"RENDSZAM", "ABC123"},
      {"POTLAS_OK", "<none>"},
  };
  for (const auto& [name, value] : golden) EXPECT_EQ(value, Field(name)) << name;
  // The whole set is compared, so an extra or missing parameter fails the test just as a wrong
  // value does.
  const QelMuszMap::SaveParams expected = {
      {"CSAK_MERES", "3"},
      {"ELSOFORG", "1"},
      {"IGT_ID", Code(1)},
      {"PLASZ_ID", Code(1)},
      {"PLAKETT_SZIN_ID", Code(1)},
      {"NAP_ID", "00000000000000000000702"},
      {"GJ_ID", recordtest::kPetrolVehicle},
      {"MIN_ID", Code(1)},
      {"KM_ORA_ALLAS", "12"},
      {"KIALLITAS", "2026.12.15"},
      {"ERVENYESSEG", ""},
      {"UGYI_DOL_ID", recordtest::kClerk},
      {"UGYINTEZO_ID", recordtest::kClerk},
      {"TANA_DOL_ID", recordtest::kIssuer},
      {"MUNKALAPSZAM", "M-78"},
      {"PPO_ID", ""},
      {"TAN_ID", "00000000000000000000811"},
      {"IGAZOLOLAPSZAM", "B102"},
  };
  EXPECT_EQ(expected, params);
}

TEST_F(FirstRegistration, TheInstrumentSerialIsTheFirstTheKindAcceptsElseThePlaceholder) {
  // The demo's measuring instrument is not fit for administrative kinds, and without the placeholder
  // no instrument is taken.
  ASSERT_TRUE(Sql("DELETE FROM \"NOXKNAPLO$MUSZER\" WHERE MUS_GYARISZ = '1111111'"));
  ASSERT_EQ(0, Build(Input(recordtest::kPetrolVehicle)));
  EXPECT_EQ("", Field("MUSZER_GYARISZAM"));
  // A registered placeholder fit for them is taken when no instrument is.
  ASSERT_TRUE(
      Sql("CREATE TEMP TABLE copy AS SELECT * FROM \"NOXKNAPLO$MUSZER\";"
          "UPDATE copy SET \"$REC\" = NULL, MUS_ID = '" +
          Code(2) +
          "', MUS_GYARISZ = '1111111', "
          "MUS_ALK = '00000001';"
          "INSERT INTO \"NOXKNAPLO$MUSZER\" SELECT * FROM copy;"));
  // The copied row has an identifier of its own and no record number, so that it does not clash
  // with its source. The UPDATE on the copy has no WHERE, so it counts on a single instrument
  // being left after the DELETE.
  ASSERT_EQ(0, Build(Input(recordtest::kPetrolVehicle)));
  EXPECT_EQ("1111111", Field("MUSZER_GYARISZAM"));
  // An instrument fit for them comes first.
  ASSERT_TRUE(Sql("UPDATE \"NOXKNAPLO$MUSZER\" SET MUS_ALK = '11110101' WHERE MUS_GYARISZ = 'GA-1001'"));
  ASSERT_EQ(0, Build(Input(recordtest::kPetrolVehicle)));
  // The placeholder is still registered and still fit, so this shows precedence and not merely the
  // last one left.
  EXPECT_EQ("GA-1001", Field("MUSZER_GYARISZAM"));
  // The serial's year is the workplace clock's.
  recordtest::g_workplace = 1924992000;  // 2031
  ASSERT_EQ(0, Build(Input(recordtest::kPetrolVehicle)));
  // The input's issue date is still in 2026, so the year 2031 does not come from it.
  EXPECT_EQ("2031/000001", Field("SORSZAM"));
}

// The three refusals all answer 10002, so the message is what tells them apart. The SQL changes
// run before Begin, outside what End(false) drops; kind 14 therefore keeps the letter "U" for the
// later parts too.
TEST_F(FirstRegistration, RefusalsStoreNothing) {
  // A listed vehicle whose first kind of the letter "U" is not the two-stroke kind.
  ASSERT_TRUE(Sql("UPDATE \"NOXKMUSZER$TAN_FAJTA\" SET TAF_FAJTA = 'U' WHERE TAF_ID = '" + Code(14) + "'"));
  ASSERT_EQ(0, Begin());
  EXPECT_EQ(10002, StoreFirstRegistrationRecord(Input(recordtest::kPetrolVehicle, true), connection, services));
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ("Hiba!", errors[0].first);
  EXPECT_EQ("Kétütemü dízeles autó nem helyezhető forgalomba!", errors[0].second);
  EXPECT_EQ(0, Counter()) << "no serial drawn";
  ASSERT_EQ(0, End(false));

  // No kind of the letter "F" for the vehicle's fuel and class.
  errors.clear();
  FirstRegistrationInput in = Input(recordtest::kPetrolVehicle);
  fieldtext::SetText(in.context.environmentalClass.KVO_ID, Code(5));
  ASSERT_EQ(0, Begin());
  EXPECT_EQ(10002, StoreFirstRegistrationRecord(in, connection, services));
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ("Nem határozható meg, hogy a jármű milyen tanúsítvány csoportba tartozik!", errors[0].second);
  ASSERT_EQ(0, End(false));

  // A kind whose configuration names a field the station does not define: the model's text.
  errors.clear();
  ASSERT_TRUE(Sql("DELETE FROM \"NOXKNAPLO$MUSZERTAN_MEZOK\" WHERE MTM_NAME = 'TULAJ_HAZSZAM'"));
  ASSERT_EQ(0, Begin());
  EXPECT_EQ(10002, StoreFirstRegistrationRecord(Input(recordtest::kPetrolVehicle), connection, services));
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ("Hibás az alap adatbázis! (MUSZERTAN_MEZOK.MTM_NAME=TULAJ_HAZSZAM)", errors[0].second);
  ASSERT_EQ(0, End(false));
  EXPECT_TRUE(Stored().empty());
  EXPECT_TRUE(sender.sent.empty());
}

TEST_F(FirstRegistration, ACommittedRecordKeepsItsHeaderUnsentUntilTheSenderTakesIt) {
  ASSERT_EQ(0, Begin());
  ASSERT_EQ(0, StoreFirstRegistrationRecord(Input(recordtest::kDieselVehicle), connection, services));
  // Inside the transaction nothing may go to the sender, because the record could still be
  // dropped; the hand-over is expected only after the commit.
  EXPECT_TRUE(sender.sent.empty());
  ASSERT_EQ(0, End(true));
  EXPECT_FALSE(sender.sent.empty());
  auto stored = Stored();
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ(0, stored[0]->sentAt);
  EXPECT_EQ("B102", stored[0]->sheet);
  EXPECT_EQ("5000", stored[0]->Field("N_LESZABALYOZAS_0"));
  EXPECT_EQ(Code(2), stored[0]->Field("HAJTOANYAG_ID"));
}

// The records of a page after its first start from the kind as it loaded first, with the
// station's own data and instrument register read again: each map is the one a load of its own
// gives, also after the site's name and an instrument changed in between.
TEST_F(FirstRegistration, AMapFromTheKeptKindIsTheMapOfALoadOfItsOwn) {
  const measurement_record::Context c = Input(recordtest::kPetrolVehicle).context;
  measurement_record::OpenedDatabases opened;
  auto prepared = [&](measurement_record::OpenedDatabases* with) {
    auto m = std::make_unique<QelMuszMap>();
    std::string err;
    // ASSERT cannot be used in a lambda that returns a value, so a failure is noted with its text
    // and the map is returned all the same.
    EXPECT_EQ(0, measurement_record::PrepareMap(*m, connection, c, "F", services, true, err, with)) << err;
    return m;
  };
  // The casts pick the base class's comparison; the instrument register is compared separately
  // beside it.
  auto same = [](const QelMuszMap& a, const QelMuszMap& b) {
    return static_cast<const ModelMap&>(a) == static_cast<const ModelMap&>(b) && a.instruments == b.instruments;
  };
  const auto own = prepared(nullptr);
  EXPECT_TRUE(same(*own, *prepared(&opened))) << "the first, which is kept";
  EXPECT_TRUE(same(*own, *prepared(&opened))) << "from the kept kind";

  dbs::noxkalap::PARTNER site{};
  fieldtext::SetText(site.PAR_ID, "00000000000000000000102");
  ASSERT_EQ(0, Db().FindRec(21, site, site.kRecNo, dbs::noxkalap::PARTNER::Fld::PAR_ID));
  fieldtext::SetText(site.PAR_NEV, "Másik telephely");
  ASSERT_EQ(0, Db().ModRec(21, site, site.kRecNo, dbs::noxkalap::PARTNER::Fld::PAR_ID));
  dbs::noxknaplo::MUSZER instrument{};
  fieldtext::SetText(instrument.MUS_ID, "00000000000000000000001");
  ASSERT_EQ(0, Db().FindRec(22, instrument, instrument.kRecNo, dbs::noxknaplo::MUSZER::Fld::MUS_ID));
  fieldtext::SetText(instrument.MUS_GYART, "Másik gyártó");
  ASSERT_EQ(0, Db().ModRec(22, instrument, instrument.kRecNo, dbs::noxknaplo::MUSZER::Fld::MUS_ID));
  // Uses what was kept before the two changes, which is the case where stale station data would
  // show.
  const auto changed = prepared(&opened);
  EXPECT_TRUE(same(*prepared(nullptr), *changed));
  std::string name;
  // Two equal maps could both be out of date, so the new name and the new maker are also read
  // directly.
  ASSERT_TRUE(changed->GetValue("TARN_NEV", &name));
  EXPECT_EQ("Másik telephely", name);
  EXPECT_EQ("Másik gyártó", changed->instruments["GA-1001"]["MUS_GYART"]);
}

}  // namespace first_registration_record_test
