// The vehicle search's joined read against the per-vehicle look-ups it replaced, on the seeded
// vehicles and on vehicles that hold what the look-ups decided one by one: a closed owner link
// before the open one, two open links, a link to a client that does not exist, two vehicles of one
// owner, certificates of another status or left out by their result, and a vehicle without any. Every mode and several
// typed texts list the same rows, cells, ids and order.
#include "VehicleSearch.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>

#include "DbHandler/DbHandler.h"
#include "VehicleStation.h"

namespace {

using namespace masterdata;

// The look-ups one vehicle at a time, as the search made them: the first open link of the vehicle
// and the first client of its identifier, the vehicle's certificates of status 1 in their key's
// order and, in the plate mode, the vehicle read again by its identifier for the cells.
std::vector<VehicleSearchRow> LookUps(DbHandler& db, int key, const std::string& typed, bool certificates) {
  std::vector<VehicleSearchRow> rows;
  const DbHandler::ReadSnapshot snapshot(db);
  const bool plate = key == Gepjarmu::Fld::GJ_RENDSZAM;
  Gepjarmu from{};
  if (plate)
    SetText(from.GJ_RENDSZAM, typed);
  else
    SetText(from.GJ_ALVAZSZAM, typed);
  std::vector<Gepjarmu> vehicles;
  if (db.FindGreater(kNaplo, from, vehicles, Gepjarmu::kRecNo, key) != 0) return rows;
  const auto ownerName = [&db](const std::string& vehicleId) -> std::string {
    Gepj_ugyfel link{};
    SetText(link.GJ_ID, vehicleId);
    link.GJUF_VEGE = 0;
    if (db.FindRec(kNaplo, link, Gepj_ugyfel::kRecNo, Gepj_ugyfel::Fld::GJ_AKTIV) != 0) return {};
    Ugyfel client{};
    SetText(client.UF_ID, Text(link.UF_ID));
    if (db.FindRec(kNaplo, client, Ugyfel::kRecNo, Ugyfel::Fld::UF_ID) != 0) return {};
    return Text(client.UF_NEV);
  };
  const auto cells = [plate](const Gepjarmu& v, const std::string& owner) {
    return plate ? std::vector<std::string>{Text(v.GJ_RENDSZAM), owner, Text(v.GJ_ALVAZSZAM)}
                 : std::vector<std::string>{Text(v.GJ_ALVAZSZAM), owner, Text(v.GJ_RENDSZAM)};
  };
  for (const Gepjarmu& vehicle : vehicles) {
    const std::string id = Text(vehicle.GJ_ID);
    const std::string owner = ownerName(id);
    if (!certificates) {
      rows.push_back({cells(vehicle, owner), id});
      continue;
    }
    Muszer_Tanusitvany certKey{};
    SetText(certKey.GJ_ID, id);
    certKey.MTT_STATUS = 1;
    std::vector<Muszer_Tanusitvany> tests;
    if (db.FindList(kNaplo, certKey, tests, Muszer_Tanusitvany::kRecNo, Muszer_Tanusitvany::Fld::GJ_ID_MTT_STATUS) != 0)
      continue;
    for (const Muszer_Tanusitvany& test : tests) {
      if (SameId(test.MTT_RESULT, "0000000000000000000000R")) continue;
      std::vector<std::string> row(3);
      if (plate) {
        Gepjarmu again{};
        SetText(again.GJ_ID, id);
        if (db.FindRec(kNaplo, again, Gepjarmu::kRecNo, Gepjarmu::Fld::GJ_ID) == 0) row = cells(again, owner);
      } else {
        row = cells(vehicle, owner);
      }
      char digits[64];
      const auto r = std::to_chars(digits, digits + sizeof digits, test.MTT_CREATED, std::chars_format::fixed, 0);
      const std::string created(digits, r.ptr);
      row.push_back(created.substr(0, 4) + "." + created.substr(4, 2) + "." + created.substr(6, 2));
      rows.push_back({row, Text(test.MTT_ID)});
    }
  }
  return rows;
}

class JoinedVehicleSearch : public mdtest::VehicleStation {
protected:
  void SetUp() override {
    VehicleStation::SetUp();
    OpenVehicles();
    if (HasFatalFailure()) return;
    DbHandler& db = Db();
    const auto vehicle = [&db](const char* id, const char* plate, const char* chassis) {
      Gepjarmu v{};
      SetText(v.GJ_ID, id);
      SetText(v.GJ_RENDSZAM, plate);
      SetText(v.GJ_ALVAZSZAM, chassis);
      ASSERT_EQ(0, db.NewRec(kNaplo, v, Gepjarmu::kRecNo));
    };
    const auto link = [&db](const char* id, const char* vehicleId, const char* clientId, int32_t end) {
      Gepj_ugyfel l{};
      SetText(l.GJUF_ID, id);
      SetText(l.GJ_ID, vehicleId);
      SetText(l.UF_ID, clientId);
      l.GJUF_VEGE = end;
      ASSERT_EQ(0, db.NewRec(kNaplo, l, Gepj_ugyfel::kRecNo));
    };
    const auto test = [&db](const char* id, const char* vehicleId, int32_t status, const char* result, double created) {
      Muszer_Tanusitvany t{};
      SetText(t.MTT_ID, id);
      SetText(t.GJ_ID, vehicleId);
      t.MTT_STATUS = status;
      SetText(t.MTT_RESULT, result);
      t.MTT_CREATED = created;
      ASSERT_EQ(0, db.NewRec(kNaplo, t, Muszer_Tanusitvany::kRecNo));
    };
    // Two open links: the first stored names the owner. Two vehicles share one owner.
    vehicle("G4", "ABD111", "VIN0004");
    link("L41", "G4", "U02", 0);
    link("L42", "G4", "U01", 0);
    vehicle("G5", "ABE222", "AAB0005");
    link("L51", "G5", "U02", 0);
    test("T51", "G5", 1, "00000000000000000000001", 20250101080000);
    test("T52", "G5", 1, "00000000000000000000001", 20241231080000);
    test("T53", "G5", 0, "00000000000000000000001", 20250102080000);
    // Only a closed link, and a certificate left out: no owner, no row.
    vehicle("G6", "CCC333", "VIN0006");
    link("L61", "G6", "U03", 900000000);
    test("T61", "G6", 1, "0000000000000000000000R", 20250103080000);
  }
  DbHandler& Db() { return *shared->GetDbHandler(); }
};

TEST_F(JoinedVehicleSearch, ListsWhatTheLookUpsOfEachVehicleListed) {
  const struct Mode {
    int key;
    bool certificates;
  } modes[] = {{Gepjarmu::Fld::GJ_RENDSZAM, true},
               {Gepjarmu::Fld::GJ_ALVAZSZAM, true},
               {Gepjarmu::Fld::GJ_RENDSZAM, false},
               {Gepjarmu::Fld::GJ_ALVAZSZAM, false}};
  size_t listed = 0;
  for (const Mode& mode : modes)
    for (const char* typed : {"", "A", "ABD", "AB", "B", "C", "V", "VIN0004", "Z", "ZZZ"}) {
      SCOPED_TRACE(std::to_string(mode.key) + (mode.certificates ? " certificates " : " vehicles ") + typed);
      std::vector<VehicleSearchRow> joined;
      SearchVehicles(Db(), mode.key, typed, mode.certificates, joined);
      EXPECT_EQ(LookUps(Db(), mode.key, typed, mode.certificates), joined);
      listed += joined.size();
    }
  // The cases above are not empty: the owners and certificates the look-ups decide are there.
  std::vector<VehicleSearchRow> rows;
  ASSERT_EQ(0, SearchVehicles(Db(), Gepjarmu::Fld::GJ_RENDSZAM, "ABD", true, rows));
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ((VehicleSearchRow{{"ABE222", "Béta Bt.", "AAB0005", "2025.01.01"}, "T51"}), rows[0]);
  EXPECT_EQ((VehicleSearchRow{{"ABE222", "Béta Bt.", "AAB0005", "2024.12.31"}, "T52"}), rows[1]);
  // BCD234 has no certificate, CCC333's is left out, XYZ999's owner link names no client.
  EXPECT_EQ((VehicleSearchRow{{"XYZ999", "", "AAA0003", "2022.05.05"}, "T5"}), rows[2]);
  ASSERT_EQ(0, SearchVehicles(Db(), Gepjarmu::Fld::GJ_RENDSZAM, "ABD", false, rows));
  EXPECT_EQ((VehicleSearchRow{{"ABD111", "Béta Bt.", "VIN0004"}, "G4"}), rows[0]);
  EXPECT_GT(listed, 40u);
}

// Nothing at or after the text: the read answers the list's not-found code and lists nothing.
TEST_F(JoinedVehicleSearch, ATextAfterEveryVehicleListsNothing) {
  std::vector<VehicleSearchRow> rows{{{"old"}, "X"}};
  EXPECT_NE(0, SearchVehicles(Db(), Gepjarmu::Fld::GJ_RENDSZAM, "ZZZ", true, rows));
  EXPECT_TRUE(rows.empty());
}

}  // namespace
