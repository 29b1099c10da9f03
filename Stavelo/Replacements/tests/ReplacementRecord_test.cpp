// The replacement measurement record on the demo station: the fields and save parameters of both
// profiles from one page, the measured rows by the loaded kind and the OBD box, the serial, the
// refusals that store nothing, and what a stored record leaves and sends after the commit.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RecordStation.h"
#include "ReplacementRecord.h"

namespace replacement_record_test {

using measurement_record::Code;
using measurement_record::GridRow;
using recordtest::RecordStation;

// Keeps the map and the save parameters of the last Build, so Field and the parameter checks speak
// of that one record. Tests that go through StoreReplacementRecord use neither member and look at
// Stored(), Counter() and the sender instead.
class Replacement : public RecordStation {
protected:
  // Gives the texts that the profiles choose between different values: the logs B0501231000126 and
  // P0501231000126, the sheets B101 and 123456789. A profile that takes the wrong one then fails a
  // comparison instead of matching by chance. The grid is chosen by the vehicle, and a test may
  // change the returned copy before it builds.
  ReplacementInput Input(const std::string& vehicle) {
    ReplacementInput in;
    in.context = Load(vehicle);
    in.context.issuer = {};  // the replacement modules load no certificate issuer
    in.context.vehicle.GJ_LEGNTOMEG = 1450;
    fieldtext::SetText(in.context.vehicle.GJ_MODELL, "S1 1.6");
    fieldtext::SetText(in.reason.PPO_ID, Code(2));
    fieldtext::SetText(in.reason.PPO_NEV, "Megrongálódott");
    // The leading blanks are deliberate input: the KM_ALLAS field is expected as "84120", while
    // the KM_ORA_ALLAS parameter keeps "  84120".
    in.odometer = "  84120";
    in.make = "SÓLYOM";
    in.workSheet = "M-77";
    in.logText = "B0501231000126";
    in.replacementLogNumber = "P0501231000126";
    in.newSheetText = "B101";
    // The plain value is what the records are expected to carry, alone for the proof sheet and as
    // B123456789 for the plaque. The display form with its hyphens turns up in no expected field
    // or parameter, so a mix-up of the two would be seen.
    in.oldSheetValue = "123456789";
    in.oldSheetDisplay = "B-12-3456789";
    in.plaqueColour = "Kék";
    in.validity = "2030.12.15";
    in.issueDate = "2026.12.15";
    // Petrol rows 1-10 hold types 1-10; diesel rows the types 11-19.
    auto row = [](int type, std::vector<std::string> cells) { return GridRow{Code(type), std::move(cells)}; };
    // The cells are the row's name, the factory limit, the normal value and the gas value. Blank
    // rows for all types go in first so that an index gives a type: petrol index 3 is type 4,
    // diesel index 2 is type 13 (11 + 2). Tests that change in.grid[3] rely on this order.
    if (vehicle == recordtest::kDieselVehicle) {
      for (int t = 11; t <= 19; ++t) in.grid.push_back(row(t, {"", "", "", ""}));
      in.grid[2] = row(13, {"Leszabályozás", "4800-5200", "5000", ""});
      in.grid[5] = row(16, {"Fényelnyelés", "1,5", "0,8", ""});
    } else {
      for (int t = 1; t <= 10; ++t) in.grid.push_back(row(t, {"", "", "", ""}));
      in.grid[3] = row(4, {"Alapjárat", "850-950", "900", ""});
      in.grid[4] = row(5, {"CO", "0,5", "0,3", ""});
      in.grid[5] = row(6, {"HC", "100", "40", ""});
      in.grid[6] = row(7, {"Emelt", "2500-2800", "2600", ""});
      in.grid[7] = row(8, {"CO emelt", "0,3", "0,2", ""});
      in.grid[8] = row(9, {"Lambda", "0,97-1,03", "1,00", ""});
    }
    return in;
  }
  // Runs the build without the store step. The map is made anew and the parameters are emptied
  // each time; otherwise a value from an earlier build would still stand and the checks for
  // untouched fields would say nothing about the latest one. The build's own return code is passed
  // on, 0 for success.
  int Build(const ReplacementProfile& profile, const ReplacementInput& in) {
    map = std::make_unique<QelMuszMap>();
    params.clear();
    return BuildReplacementRecord(profile, in, connection, services, *map, params);
  }
  std::string Field(const std::string& name) {
    std::string value;
    return map->GetValue(name, &value) ? value : "<none>";
  }

  std::unique_ptr<QelMuszMap> map;
  QelMuszMap::SaveParams params;
};

// Both profiles are held against one golden table, so whatever is not taken from the case must
// come out the same on both pages. What differs is the kind, the log number, the two sheet fields
// and the NAP_SZAM, TAN_ID and IGAZOLOLAPSZAM parameters.
TEST_F(Replacement, BothProfilesFillTheFieldsAndParametersOfOnePage) {
  struct Case {
    const char* name;
    const ReplacementProfile& profile;
    std::string kind, log, sheet, expired, napSzam, tanId;
  };
  // The plaque row crosses its logs: the record's field shows the replacement log P0501231000126
  // while the NAP_SZAM parameter still names B0501231000126. The proof sheet has the same log in
  // both places. For the plaque the new sheet and the expired sheet are the same number.
  const Case cases[] = {
      {"proof sheet", ReplacementProfile::ProofSheet(), Code(6), "B0501231000126", "B101", "123456789",
       "B0501231000126", "00000000000000000000811"},
      {"plaque", ReplacementProfile::Plaque(), Code(8), "P0501231000126", "B123456789", "B123456789", "B0501231000126",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case runs in its own transaction, which End(false) rolls back below. The drawn serial
    // goes back with it, so both cases can expect 2026/000001; after a commit the second one would
    // get 2026/000002.
    ASSERT_EQ(0, Begin());
    ASSERT_EQ(0, Build(c.profile, Input(recordtest::kPetrolVehicle)));
    EXPECT_EQ(c.kind, map->GetTanusitvanyTipus());
    const std::map<std::string, std::string> golden = {
        {"SORSZAM", "2026/000001"},
        {"MUSZER_GYARISZAM", "1111111"},  // the demo's placeholder: its measuring instrument is not fit
        {"HAJTOANYAG_ID", Code(1)},
        {"HAJTOANYAG", "Benzin"},
        {"KORNYEZETVEDELMI_OSZTALY_ID", Code(4)},
        {"KORNYEZETVEDELMI_OSZTALY", "Szabályozott katalizátoros"},
        {"KORNYEZETVEDELMI_OSZTALY_KOD", "4"},
        {"HASZNALAT_MODJA", "Magáncélú"},
        {"HASZNALAT_MODJA_ID", Code(1)},
        {"KIVITEL_KEVEREKKEPZES", "Négyütemű, külső keverékképzésű"},
        {"KIVITEL_KEVEREKKEPZES_ID", Code(1)},
        {"KIVITEL_KEVEREKKEPZES_KOD", "1"},
        {"UZEMBESOROLAS", "Benzines, szabályozott katalizátoros"},
        {"UZEMBESOROLAS_ID", Code(1)},
        {"JARMUFAJTA", "Személygépkocsi"},
        {"JARMUFAJTA_ID", Code(1)},
        {"RENDSZAM", "ABC123"},
        {"ALVAZSZAM", "DEMO0000000000001"},
        {"KM_ALLAS", "84120"},  // the model keeps values without leading blanks
        {"GYARTASI_EV", "2019"},
        {"MOTORSZAM", "M100001"},
        {"ELSO_FORG_HELYEZES", "2019.03.15"},
        {"GYARTMANY", "SÓLYOM"},
        {"TIPUS", "Sólyom S1"},
        {"KIVITEL", "S1 1.6"},
        {"GYARTO_KOD", "SOL"},
        {"TIPUS_KOD", "S1"},
        {"MOTORKOD", "SM16"},
        {"MOTOR_TELJESITMENY", "77"},
        {"HENGERURTARTALOM", "1598"},
        {"LEGNAGYOBB_OSSZES_TOMEG", "1450"},
        {"MUNKALAP_SZAM", "M-77"},
        {"VIZSGALATI_NAPLOSZAM", c.log},
        {"IGAZOLOLAP_SZAM", c.sheet},
        {"PLAKETT_SZIN", "Kék"},
        {"PLAKETT_SZIN_ID", Code(1)},
        {"ERVENYESSEG_IDO", "2030.12.15"},
        {"TANUSITVANYADO_NEV", ""},
        {"TANUSITVANYADO_AZON", ""},
        {"UGYINTEZO_AZON", "U-001"},
        {"UGYINTEZO_NEV", "Szabó Júlia"},
        {"DATUM", "2026.12.15"},
        {"TULAJ_NEV", "Fekete Zoltán"},
        {"TULAJ_IRSZAM", "9024"},
        {"TULAJ_VAROS", "Győr"},
        {"TULAJ_KOZTERULET", "Alma sor"},
        {"TULAJ_HAZSZAM", "17."},
        {"POTLAS_OK", "Megrongálódott"},
        {"POTLAS_OK_ID", Code(2)},
        {"LEJART_IGLAP_SORSZAM", c.expired},
    };
    // Checks just the fields named in the table, so a field beyond them passes unnoticed. The
    // parameters below are compared as a whole, where one too many fails as well as one missing.
    for (const auto& [name, value] : golden) EXPECT_EQ(value, Field(name)) << name;
    const QelMuszMap::SaveParams expected = {
        {"CSAK_MERES", "2"},
        {"ELSOFORG", "0"},
        {"IGT_ID", Code(1)},
        {"PLASZ_ID", Code(1)},
        {"PLAKETT_SZIN_ID", Code(1)},
        {"NAP_ID", "00000000000000000000702"},
        {"NAP_SZAM", c.napSzam},
        {"GJ_ID", recordtest::kPetrolVehicle},
        {"MIN_ID", Code(1)},
        {"KM_ORA_ALLAS", "  84120"},
        {"KIALLITAS", "2026.12.15"},
        {"ERVENYESSEG", "2030.12.15"},
        {"UGYI_DOL_ID", recordtest::kClerk},
        {"UGYINTEZO_ID", recordtest::kClerk},
        {"TANA_DOL_ID", recordtest::kClerk},
        {"MUNKALAPSZAM", "M-77"},
        {"PPO_ID", Code(2)},
        {"TAN_ID", c.tanId},
        {"IGAZOLOLAPSZAM", c.sheet},
    };
    EXPECT_EQ(expected, params);
    ASSERT_EQ(0, End(false));
  }
}

TEST_F(Replacement, ThePlaqueNamesTheCertificateItsSaveCreated) {
  ReplacementInput in = Input(recordtest::kPetrolVehicle);
  // The table test leaves the created id out and expects an empty TAN_ID for the plaque. Here it
  // is given, and it has to reach the parameter unchanged.
  in.context.createdCertificateId = "00000000000000000000899";
  ASSERT_EQ(0, Build(ReplacementProfile::Plaque(), in));
  EXPECT_EQ("00000000000000000000899", params["TAN_ID"]);
}

TEST_F(Replacement, PetrolRowsFollowTheOBDBoxAndOtherKindsTakeTheDieselRows) {
  ReplacementInput in = Input(recordtest::kPetrolVehicle);
  ASSERT_EQ(0, Build(ReplacementProfile::ProofSheet(), in));
  // A factory cell is split at its hyphen: "850-950" gives the minimum 850 and the maximum 950,
  // while "0,5" has no hyphen and is a maximum. The two _EID fields of the idle CO are both set
  // although the row's gas cell is blank, so they do not depend on a value being there.
  const std::vector<std::pair<std::string, std::string>> petrol = {
      {"GY_ALAPJARATI_FORDULATSZAM_MIN", "850"},
      {"GY_ALAPJARATI_FORDULATSZAM_MAX", "950"},
      {"N_ALAPJARATI_FORDULATSZAM", "900"},
      {"GY_ALAPJARATI_CO_MAX", "0,5"},
      {"N_ALAPJARATI_CO", "0,3"},
      {"GY_ALAPJARATI_CH_MAX", "100"},
      {"GY_EMELT_URESJARATI_CO_MAX", "0,3"},
      {"GY_LAMBDA_LEGVISZONY_MIN", "0,97"},
      {"GY_LAMBDA_LEGVISZONY_MAX", "1,03"},
      {"N_LAMBDA_LEGVISZONY", "1,00"},
      {"N_ALAPJARATI_CO_EID", Code(1)},
      {"G_ALAPJARATI_CO_EID", Code(1)},
      {"N_EMELT_URESJARATI_CO_EID", Code(1)},
  };
  for (const auto& [name, value] : petrol) EXPECT_EQ(value, Field(name)) << name;
  // The minimum a row does not give is left unset but marked; the limits read are marked too.
  EXPECT_EQ("", Field("GY_ALAPJARATI_CO_MIN"));
  for (const char* marked : {"GY_ALAPJARATI_CO_MIN", "GY_ALAPJARATI_CH_MIN", "GY_EMELT_URESJARATI_CO_MIN",
                             "GY_ALAPJARATI_FORDULATSZAM_MAX", "N_ALAPJARATI_FORDULATSZAM"})
    EXPECT_TRUE(map->IsHashMarked(marked)) << marked;
  // The opacity belongs to the diesel rows, so a petrol build must not mark its limits.
  EXPECT_FALSE(map->IsHashMarked("GY_FENYELNYELES_MIN"));

  // A factory cell without "-" gives only the maximum.
  in.grid[3].cells[1] = "950";
  // The same input is used again with its grid still full, so the blank CO and CH fields below
  // come from the box and not from missing cells. The speed rows and the raised idle CO are still
  // written with the box ticked.
  in.obd = true;
  ASSERT_EQ(0, Build(ReplacementProfile::ProofSheet(), in));
  EXPECT_EQ("", Field("GY_ALAPJARATI_FORDULATSZAM_MIN"));
  EXPECT_EQ("950", Field("GY_ALAPJARATI_FORDULATSZAM_MAX"));
  for (const char* untouched : {"GY_ALAPJARATI_CO_MAX", "N_ALAPJARATI_CO", "N_ALAPJARATI_CO_EID",
                                "GY_ALAPJARATI_CH_MAX", "N_ALAPJARATI_CH_EID"})
    EXPECT_EQ("", Field(untouched)) << untouched << " with the OBD box ticked";
  EXPECT_FALSE(map->IsHashMarked("GY_ALAPJARATI_CO_MIN"));
  EXPECT_EQ(Code(1), Field("N_EMELT_URESJARATI_CO_EID"));

  // The diesel vehicle loads kind 7: the governed speed and the opacity rows of its grid.
  ASSERT_EQ(0, Build(ReplacementProfile::ProofSheet(), Input(recordtest::kDieselVehicle)));
  // Kind 7 makes the build look for the diesel types: index 2 is type 13 with "4800-5200", index 5
  // is type 16 with the single limit "1,5". The opacity minimum is therefore marked but has no
  // value, as with the petrol CO.
  EXPECT_EQ(Code(7), map->GetTanusitvanyTipus());
  EXPECT_EQ("4800", Field("GY_LESZABALYOZAS_MIN"));
  EXPECT_EQ("5200", Field("GY_LESZABALYOZAS_MAX"));
  EXPECT_EQ("5000", Field("N_LESZABALYOZAS"));
  EXPECT_EQ("1,5", Field("GY_FENYELNYELES_MAX"));
  EXPECT_EQ("0,8", Field("N_FENYELNYELES"));
  EXPECT_TRUE(map->IsHashMarked("GY_FENYELNYELES_MIN"));
  EXPECT_EQ(Code(1), Field("G_FENYELNYELES_EID"));
}

TEST_F(Replacement, AValueIsWrittenAtItsColumnsStoredPlaceBehindAHiddenColumn) {
  // A gas-only fuel hides the normal value column, which stands before the gas value's.
  ASSERT_TRUE(Sql("INSERT INTO \"NOXKMUSZER$TAN_FAJTA_FELTETEL\" (HA_ID, KVO_ID, TAF_ID) VALUES ('" + Code(4) + "', '" +
                  Code(4) + "', '" + Code(6) + "')"));
  // The petrol vehicle has environmental class 4, so fuel 4 together with that class meets the row
  // just inserted and leads to kind 6, the kind the petrol rows are written for.
  ReplacementInput in = Input(recordtest::kPetrolVehicle);
  fieldtext::SetText(in.context.fuel.HA_ID, Code(4));
  // The normal cell is blank and the gas cell holds 905. Counting just the visible columns would
  // shift the gas value one place forward and put it into the N_ field, which is why both fields
  // are checked.
  in.grid[3].cells = {"Alapjárat", "850-950", "", "905"};
  ASSERT_EQ(0, Build(ReplacementProfile::ProofSheet(), in));
  EXPECT_EQ("905", Field("G_ALAPJARATI_FORDULATSZAM"));
  EXPECT_EQ("", Field("N_ALAPJARATI_FORDULATSZAM"));
}

TEST_F(Replacement, RowsAreFoundByTheirMeasurementType) {
  ReplacementInput in = Input(recordtest::kPetrolVehicle);
  // The whole row moves together with its type id. A build that went by position would read
  // "2500-2800" as the idle speed and give 2500 where 850 is expected.
  std::swap(in.grid[3], in.grid[6]);  // idle and raised idle speed change places
  ASSERT_EQ(0, Build(ReplacementProfile::ProofSheet(), in));
  EXPECT_EQ("850", Field("GY_ALAPJARATI_FORDULATSZAM_MIN"));
  EXPECT_EQ("2500", Field("GY_EMELT_URESJARATI_FORDULATSZAM_MIN"));
  EXPECT_EQ("2600", Field("N_EMELT_URESJARATI_FORDULATSZAM"));
}

TEST_F(Replacement, TheSerialFollowsTheWorkplaceYearAndAnExhaustedYearStoresNothing) {
  struct Case {
    const char* name;
    int32_t counter;
    int rc;
    std::string serial;
    int32_t after;
  };
  // The counter is the two-digit year times 1000000 plus the running number: 26000041 becomes
  // 26000042 and prints as 2026/000042. A counter of an earlier year such as 25000500 starts again
  // at 26000001. After 26999999 the next number would be 27000000, which reads as the following
  // year, so the draw is refused and the counter stays.
  const Case cases[] = {
      {"a new counter", 0, 0, "2026/000001", 26000001},
      {"inside the year", 26000041, 0, "2026/000042", 26000042},
      {"an earlier year", 25000500, 0, "2026/000001", 26000001},
      {"the year's last serial taken", 26999999, QelTransBase::kCounterExhausted, "", 26999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetCounter(c.counter);
    ASSERT_EQ(0, Begin());
    EXPECT_EQ(c.rc, StoreReplacementRecord(ReplacementProfile::ProofSheet(), Input(recordtest::kPetrolVehicle),
                                           connection, services));
    EXPECT_EQ(c.after, Counter());
    // Successful cases are committed and the refused one is rolled back, so three records remain
    // for the count at the end. Two of them carry the serial 2026/000001, because SetCounter turns
    // the counter back between the cases.
    ASSERT_EQ(0, End(c.rc == 0));
    if (c.rc == 0) {
      auto stored = Stored();
      ASSERT_FALSE(stored.empty());
      EXPECT_EQ(c.serial, stored.back()->Field("SORSZAM"));
    }
  }
  EXPECT_EQ(3u, Stored().size()) << "the refused record stored nothing";
}

TEST_F(Replacement, RefusalsStoreNothing) {
  // No kind of the letter for the vehicle's fuel and class.
  ReplacementInput in = Input(recordtest::kPetrolVehicle);
  // Fuel 3 with class 2 is a pair for which no certificate kind is found, so the build stops
  // before a serial is drawn and the counter is still 0.
  fieldtext::SetText(in.context.fuel.HA_ID, Code(3));
  fieldtext::SetText(in.context.environmentalClass.KVO_ID, Code(2));
  ASSERT_EQ(0, Begin());
  EXPECT_EQ(10002, StoreReplacementRecord(ReplacementProfile::ProofSheet(), in, connection, services));
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ("Hiba!", errors[0].first);
  EXPECT_EQ("Nem határozható meg, hogy a jármű milyen tanúsítvány csoportba tartozik!", errors[0].second);
  EXPECT_EQ(0, Counter()) << "no serial drawn";
  ASSERT_EQ(0, End(false));

  // The model's save refuses: the kind lost its subjective measurement id field.
  errors.clear();
  // The delete names no kind, so the field definition goes for all of them. This refusal has the
  // same code 10002 as the one above; just the error text tells which step refused. The error list
  // was emptied before, since it grows from call to call.
  ASSERT_TRUE(Sql("DELETE FROM \"NOXKMUSZER$TANF_ADATOK\" WHERE MTM_NAME = 'BELSO_MERESAZON_SZUBJ'"));
  ASSERT_EQ(0, Begin());
  EXPECT_EQ(10002, StoreReplacementRecord(ReplacementProfile::ProofSheet(), Input(recordtest::kPetrolVehicle),
                                          connection, services));
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ("Hiba!", errors[0].first);
  EXPECT_EQ("A tanúsítvány nem tartalmaz szubjektív mérésazonosítót.", errors[0].second);
  ASSERT_EQ(0, End(false));
  // Covers both refusals at once: no record in the station and nothing handed to the sender.
  EXPECT_TRUE(Stored().empty());
  EXPECT_TRUE(sender.sent.empty());
}

TEST_F(Replacement, TheStationsErrorBoxWaitsForTheTransactionsEnd) {
  // Puts the station's own services in place of the recording ones, so the refusal reaches the
  // message box service instead of the errors list.
  services = measurement_record::StationServices(*shared, *context);
  ReplacementInput in = Input(recordtest::kPetrolVehicle);
  fieldtext::SetText(in.context.fuel.HA_ID, Code(3));
  fieldtext::SetText(in.context.environmentalClass.KVO_ID, Code(2));
  // A reference to the live list, not a copy: it is empty after the refusal and shows the box once
  // End has run.
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(0, Begin());
  EXPECT_EQ(10002, StoreReplacementRecord(ReplacementProfile::Plaque(), in, connection, services));
  // A box that came up here would hold the transaction open until the clerk answered it. The text
  // has to be kept and shown by the transaction's end, also when that end is a rollback.
  EXPECT_TRUE(boxes.empty()) << "no box while the transaction is open";
  ASSERT_EQ(0, End(false));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Hiba!", boxes[0].caption);
  EXPECT_EQ("Nem határozható meg, hogy a jármű milyen tanúsítvány csoportba tartozik!", boxes[0].text);
  EXPECT_NE(0u, boxes[0].flags & vcl::MB_ICONERROR);
}

TEST_F(Replacement, AStoredRecordIsSentOnlyAfterTheOuterCommit) {
  ASSERT_EQ(0, Begin());
  ASSERT_EQ(0, StoreReplacementRecord(ReplacementProfile::ProofSheet(), Input(recordtest::kPetrolVehicle), connection,
                                      services));
  EXPECT_TRUE(sender.sent.empty()) << "nothing leaves inside the transaction";
  // The rollback has to drop the waiting send along with the record and the serial. If the send
  // stayed queued, the commit further down would also send a record that does not exist.
  ASSERT_EQ(0, End(false));
  EXPECT_TRUE(sender.sent.empty());
  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(0, Counter()) << "the rolled-back serial is drawn again";

  ASSERT_EQ(0, Begin());
  ASSERT_EQ(0, StoreReplacementRecord(ReplacementProfile::ProofSheet(), Input(recordtest::kPetrolVehicle), connection,
                                      services));
  ASSERT_EQ(0, End(true));
  EXPECT_FALSE(sender.sent.empty());
  auto stored = Stored();
  ASSERT_EQ(1u, stored.size());
  // The sender has been called by now, yet sentAt is still 0: handing a record over does not by
  // itself mark it as sent.
  EXPECT_EQ(0, stored[0]->sentAt);
  EXPECT_EQ("00000000000000000000811", stored[0]->tanId);
  EXPECT_EQ("B101", stored[0]->sheet);
  EXPECT_EQ("2026/000001", stored[0]->Field("SORSZAM"));
  EXPECT_EQ("Megrongálódott", stored[0]->Field("POTLAS_OK"));
  EXPECT_EQ("900", stored[0]->Field("N_ALAPJARATI_FORDULATSZAM"));
}

}  // namespace replacement_record_test
