// What the certificate model reads of the station itself: the inspection station and its site with
// their counties and addresses, the instrument register with validity days and the addresses of
// the institutes, and the certificate kinds a vehicle's fuel and class allow.
#include <string>

#include "DbIds/FixedIds.h"
#include "QelCliStl/DbDescError.h"
#include "QelTanusBase.h"
#include "StoredDay.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"

namespace {

std::string StationStr(const RdmFld& field) { return field.operator std::string(); }

// A flag column as its one character; a zero byte is the empty text.
std::string Flag(const RdmFld& field) {
  const char c = field.operator char();
  return c == '\0' ? std::string() : std::string(1, c);
}

std::string Number(const RdmFld& field) { return std::to_string(field.operator long()); }

std::string Day(const RdmFld& field) { return StoredDayText(field.operator long()); }

std::string AddressLine(RdmTable& cimek) {
  return StationStr(cimek["CIM_IRSZAM"]) + " " + StationStr(cimek["CIM_TELEPULES"]) + " " +
         StationStr(cimek["CIM_KOZTER"]) + " " + StationStr(cimek["CIM_HAZSZAM"]);
}

const char* const kPartnerTexts[] = {"PAR_ID", "CIM_ID", "PAR_PAR_ID", "PAT_ID", "PAR_NEV", "PAR_AZONOSITO"};
const char* const kInstrumentTexts[] = {"MUS_ID",         "MUF_ID",       "MUS_GYARISZ", "MUS_GYART",    "MUS_TIP",
                                        "MUS_CHK",        "MUS_ALK",      "MUS_JOVHSZ",  "MUS_KFFENGSZ", "MUS_AKTIV",
                                        "MUS_HITINTEZET", "MUS_HITVEGZO", "MUS_PONTCEG", "MUS_PONTVEGZO"};

}  // namespace

int QelTanusBase::LoadStationData(StationData& data) {
  try {
    const DbDescMap::ReadSnapshot snapshot(dbMap.GetConnection());
    RdmTable partner(dbAlap, "PARTNER");
    RdmTable cimek(dbAlap, "CIMEK");
    RdmTable megye(dbNaplo, "MEGYEKOD");
    data.clear();
    const std::pair<const char*, const char*> rows[] = {{"FELULVIZSGALOHELY", ids::noxkalap::PARTNER::kStationType},
                                                        {"TELEPHELY", ids::noxkalap::PARTNER::kSiteType}};
    for (const auto& [category, type] : rows) {
      partner["PAT_ID"] = type;
      if (!partner.Find("PAT_ID")) return 10002;
      std::map<std::string, std::string>& row = data[category];
      for (const char* column : kPartnerTexts) row[column] = StationStr(partner[column]);
      row["PAR_MUNKALAPSZAM"] = Number(partner["PAR_MUNKALAPSZAM"]);
      row["PAR_UZENETSZAM"] = Number(partner["PAR_UZENETSZAM"]);
      row["PAR_TOROLT"] = Flag(partner["PAR_TOROLT"]);
      row["PAR_FELVITEL"] = Number(partner["PAR_FELVITEL"]);
      row["PAR_FELHASZNALO"] = StationStr(partner["PAR_FELHASZNALO"]);
      row["PAR_PENZFORGSZ"] = StationStr(partner["PAR_PENZFORGSZ"]);
      row["MEK_ID"] = StationStr(partner["MEK_ID"]);
      row["PAR_UZSZAMBE"] = Number(partner["PAR_UZSZAMBE"]);
      row["PAR_SZAMLASZAM"] = Number(partner["PAR_SZAMLASZAM"]);
      row["PAR_NEEDUPDATE"] = Flag(partner["PAR_NEEDUPDATE"]);
      row["PAR_TANSZAM"] = Number(partner["PAR_TANSZAM"]);
      // A county is optional; the address is not.
      megye["MEK_ID"] = row["MEK_ID"];
      if (megye.Find("MEK_ID"))
        for (const char* column : {"MEK_RKOD", "MEK_MEGYE", "MEK_NEV"}) row[column] = StationStr(megye[column]);
      cimek["CIM_ID"] = row["CIM_ID"];
      if (!cimek.Find("CIM_ID")) return 10002;
      for (const char* column : {"CIM_ID", "CIM_IRSZAM", "CIM_TELEPULES", "CIM_KOZTER", "CIM_HAZSZAM"})
        row[column] = StationStr(cimek[column]);
    }
    return 0;
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
}

int QelTanusBase::LoadInstruments(InstrumentTable& table) {
  try {
    const DbDescMap::ReadSnapshot snapshot(dbMap.GetConnection());
    RdmTable muszer(dbNaplo, "MUSZER");
    RdmTable cimek(dbAlap, "CIMEK");
    table.clear();
    muszer.Select("", 5);
    while (muszer.Fetch()) {
      // An inactive row of a serial does not shadow the active instrument of that serial.
      const std::string serial = StationStr(muszer["MUS_GYARISZ"]);
      const auto held = table.find(serial);
      if (held != table.end() && held->second["MUS_AKTIV"] == "1" && StationStr(muszer["MUS_AKTIV"]) != "1") continue;
      std::map<std::string, std::string>& entry = table[serial];
      for (const char* column : kInstrumentTexts) entry[column] = StationStr(muszer[column]);
      entry["MUS_HITELERV"] = Day(muszer["MUS_HITELERV"]);
      entry["MUS_KALIB_VEG"] = Day(muszer["MUS_KALIB_VEG"]);
      // An address that is not there leaves the key unset (an earlier row's line stays).
      for (const char* column : {"MUS_HIT_CIM", "MUS_PONT_CIM"}) {
        cimek["CIM_ID"] = StationStr(muszer[column]);
        if (cimek.Find("CIM_ID")) entry[column] = AddressLine(cimek);
      }
    }
    return 0;
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
}

// Keys are the positions of the kinds taken as texts, so "10" sorts before "2". Neither the
// deleted mark nor TAF_JELLEG filters; the callers do.
int QelTanusBase::GetAllowedCertificateKinds(std::string haId, std::string kvoId, std::string letter, KindList& kinds) {
  try {
    const DbDescMap::ReadSnapshot snapshot(dbMap.GetConnection());
    RdmTable feltetel(dbMuszer, "TAN_FAJTA_FELTETEL");
    RdmTable fajta(dbMuszer, "TAN_FAJTA");
    kinds.clear();
    feltetel["HA_ID"] = haId;
    feltetel["KVO_ID"] = kvoId;
    feltetel.Select("HA_ID_KVO_ID", 5);
    int taken = 0;
    while (feltetel.Fetch()) {
      fajta["TAF_ID"] = StationStr(feltetel["TAF_ID"]);
      if (!fajta.Find("TAF_ID")) return 10002;
      if (!(fajta["TAF_FAJTA"] == letter.c_str())) continue;
      std::map<std::string, std::string>& kind = kinds[std::to_string(taken++)];
      for (const char* column : {"TAF_ID", "TAF_NEV", "TAF_CAPTION", "TAF_TOROLT", "TAF_JELLEG", "TAF_FAJTA"})
        kind[column] = StationStr(fajta[column]);
    }
    return 0;
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
}
