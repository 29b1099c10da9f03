// The vehicle search's joined read: every table once for all the listed vehicles, each vehicle's
// rows taken as the look-ups of one vehicle would find them (the first open link and the first
// client of each identifier, every certificate of status 1 in its key's order).
#include "VehicleSearch.h"

#include <charconv>
#include <unordered_map>
#include <unordered_set>

#include "DbHandler/DbHandler.h"

namespace masterdata {

namespace {

// A certificate of this result is left out of the lists.
constexpr char kLeftOutResult[] = "0000000000000000000000R";

// "YYYY.MM.DD" from the first eight digits of the stored creation number.
std::string CreatedDate(double created) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, created, std::chars_format::fixed, 0);
  const std::string digits(buf, r.ec == std::errc() ? r.ptr : buf);
  const auto part = [&digits](size_t at, size_t n) {
    return at < digits.size() ? digits.substr(at, n) : std::string();
  };
  return part(0, 4) + "." + part(4, 2) + "." + part(6, 2);
}

// Key records of the distinct identifiers in the order met, each made by `make`.
template <class Rec, class Make>
std::vector<Rec> KeyRecords(const std::vector<std::string>& ids, Make make) {
  std::vector<Rec> keys;
  std::unordered_set<std::string> seen;
  for (const std::string& id : ids) {
    if (!seen.insert(id).second) continue;
    keys.emplace_back();
    make(keys.back(), id);
  }
  return keys;
}

}  // namespace

int SearchVehicles(DbHandler& db, int key, const std::string& typed, bool certificates,
                   std::vector<VehicleSearchRow>& rows) {
  rows.clear();
  const DbHandler::ReadSnapshot snapshot(db);
  const bool plate = key == Gepjarmu::Fld::GJ_RENDSZAM;
  // The typed text is only ever the value of the plate or chassis key.
  Gepjarmu from{};
  if (plate)
    SetText(from.GJ_RENDSZAM, typed);
  else
    SetText(from.GJ_ALVAZSZAM, typed);
  std::vector<Gepjarmu> vehicles;
  if (const int rc = db.FindGreater(kNaplo, from, vehicles, Gepjarmu::kRecNo, key); rc != 0) return rc;
  std::vector<std::string> vehicleIds;
  vehicleIds.reserve(vehicles.size());
  for (const Gepjarmu& v : vehicles) vehicleIds.push_back(Text(v.GJ_ID));

  // The open owner link of each vehicle (the first of its identifier), then its client.
  std::unordered_map<std::string, std::string> ownerOf;
  {
    const auto keys = KeyRecords<Gepj_ugyfel>(vehicleIds, [](Gepj_ugyfel& k, const std::string& id) {
      SetText(k.GJ_ID, id);
      k.GJUF_VEGE = 0;
    });
    std::vector<Gepj_ugyfel> links;
    if (db.FindListOr(kNaplo, keys, links, Gepj_ugyfel::kRecNo, Gepj_ugyfel::Fld::GJ_AKTIV) == 0)
      for (const Gepj_ugyfel& link : links)
        if (link.GJUF_VEGE == 0) ownerOf.emplace(Text(link.GJ_ID), Text(link.UF_ID));
  }
  std::unordered_map<std::string, std::string> nameOf;
  {
    std::vector<std::string> clientIds;
    for (const auto& [vehicle, client] : ownerOf) clientIds.push_back(client);
    const auto keys = KeyRecords<Ugyfel>(clientIds, [](Ugyfel& k, const std::string& id) { SetText(k.UF_ID, id); });
    std::vector<Ugyfel> clients;
    if (db.FindListOr(kNaplo, keys, clients, Ugyfel::kRecNo, Ugyfel::Fld::UF_ID) == 0)
      for (const Ugyfel& client : clients) nameOf.emplace(Text(client.UF_ID), Text(client.UF_NEV));
  }
  const auto owner = [&ownerOf, &nameOf](const std::string& vehicleId) {
    const auto link = ownerOf.find(vehicleId);
    if (link == ownerOf.end()) return std::string();
    const auto name = nameOf.find(link->second);
    return name != nameOf.end() ? name->second : std::string();
  };
  const auto cells = [plate](const Gepjarmu& v, const std::string& name) {
    return plate ? std::vector<std::string>{Text(v.GJ_RENDSZAM), name, Text(v.GJ_ALVAZSZAM)}
                 : std::vector<std::string>{Text(v.GJ_ALVAZSZAM), name, Text(v.GJ_RENDSZAM)};
  };
  if (!certificates) {
    rows.reserve(vehicles.size());
    for (size_t i = 0; i < vehicles.size(); ++i)
      rows.push_back({cells(vehicles[i], owner(vehicleIds[i])), vehicleIds[i]});
    return 0;
  }

  // Every certificate of status 1 of the vehicles, each vehicle's in its key's order.
  std::unordered_map<std::string, std::vector<const Muszer_Tanusitvany*>> certificatesOf;
  const auto keys = KeyRecords<Muszer_Tanusitvany>(vehicleIds, [](Muszer_Tanusitvany& k, const std::string& id) {
    SetText(k.GJ_ID, id);
    k.MTT_STATUS = 1;
  });
  std::vector<Muszer_Tanusitvany> tests;
  if (db.FindListOr(kNaplo, keys, tests, Muszer_Tanusitvany::kRecNo, Muszer_Tanusitvany::Fld::GJ_ID_MTT_STATUS) == 0)
    for (const Muszer_Tanusitvany& test : tests)
      if (test.MTT_STATUS == 1) certificatesOf[Text(test.GJ_ID)].push_back(&test);
  for (size_t i = 0; i < vehicles.size(); ++i) {
    const auto found = certificatesOf.find(vehicleIds[i]);
    if (found == certificatesOf.end()) continue;
    const std::vector<std::string> vehicleCells = cells(vehicles[i], owner(vehicleIds[i]));
    for (const Muszer_Tanusitvany* test : found->second) {
      if (SameId(test->MTT_RESULT, kLeftOutResult)) continue;
      VehicleSearchRow row{vehicleCells, Text(test->MTT_ID)};
      row.cells.push_back(CreatedDate(test->MTT_CREATED));
      rows.push_back(std::move(row));
    }
  }
  return 0;
}

}  // namespace masterdata
