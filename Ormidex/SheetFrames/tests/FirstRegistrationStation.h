// The station of the first-registration frames' tests: the demo station with one kind of each
// first-registration letter for the petrol and the diesel vehicle. "F" (group 11) are the demo's
// kinds 15 and 16, which the certificate printout lays out; "E" (group 7) are kinds 10 and 11
// moved to letter "E" with the rows and cells of their group 11 configuration copied into group 7. Any other kind of
// letter "E" is marked deleted and group 7 holds only these cells, so the station is the same whatever "E" kinds the
// demo itself carries.
#pragma once

#include <string>
#include <vector>

#include "KindStation.h"
#include "SheetFrameStation.h"

namespace sheettest {

inline const std::string kPetrolE = Code(10), kDieselE = Code(11), kPetrolF = Code(15), kDieselF = Code(16);

struct CellRow {
  std::string mtcs, mtip, mct, mmo, mo, sorszam, editable;
};

inline std::vector<CellRow> CellsOf(DbDescription& db, const std::string& group, const std::string& type) {
  RdmTable t(db, "MUSZERTAN_CELLAK");
  t.Select("", 5);
  std::vector<CellRow> rows;
  while (t.Fetch())
    if (static_cast<std::string>(t["MTCS_ID"]) == group && static_cast<std::string>(t["MTIP_ID"]) == type)
      rows.push_back(
          {t["MTCS_ID"], t["MTIP_ID"], t["MCT_ID"], t["MMO_ID"], t["MO_ID"], t["SORSZAM"], t["SZERKESZTHETO"]});
  return rows;
}

inline void MakeFirstRegistrationKinds(SheetStation& station) {
  DbDescription& db = station.Db("NOXKMUSZER");
  {
    std::vector<std::string> others;
    RdmTable kinds(db, "TAN_FAJTA");
    kinds.Select("", 5);
    while (kinds.Fetch())
      if (static_cast<std::string>(kinds["TAF_FAJTA"]) == "E") others.push_back(kinds["TAF_ID"]);
    for (const std::string& id : others)
      kindtest::Change(db, "TAN_FAJTA", "TAF_ID", {{"TAF_ID", id}}, "TAF_TOROLT", "1");
  }
  {
    RdmTable groups(db, "MERES_TIPUS_CSOPORT");
    groups["MTCS_ID"] = Code(7);
    if (!groups.Find("MTCS_ID"))
      kindtest::Add(db, "MERES_TIPUS_CSOPORT", {{"MTCS_ID", Code(7)}, {"MTCS_CAPTION", "Első forgalomba helyezés"}});
  }
  const struct {
    std::string kind;
    std::vector<int> types;
  } moved[] = {{kPetrolE, {4, 5, 6, 7, 8, 9}}, {kDieselE, {13, 16}}};
  for (const auto& m : moved) {
    kindtest::Change(db, "TAN_FAJTA", "TAF_ID", {{"TAF_ID", m.kind}}, "TAF_FAJTA", "E");
    kindtest::Change(db, "TAN_FAJTA", "TAF_ID", {{"TAF_ID", m.kind}}, "TAF_TOROLT", "");
    for (int group : {7, 11})
      kindtest::Remove(db, "TANF_MEREST", "TAF_ID_MTCS_ID", {{"TAF_ID", m.kind}, {"MTCS_ID", Code(group)}});
    int order = 0;
    for (int type : m.types) {
      kindtest::Add(
          db, "TANF_MEREST",
          {{"TAF_ID", m.kind}, {"MTCS_ID", Code(7)}, {"MTIP_ID", Code(type)}, {"SORSZAM", std::to_string(++order)}});
      kindtest::Remove(db, "MUSZERTAN_CELLAK", "MTCS_ID_MTIP_ID", {{"MTCS_ID", Code(7)}, {"MTIP_ID", Code(type)}});
      for (const CellRow& c : CellsOf(db, Code(11), Code(type)))
        kindtest::Add(db, "MUSZERTAN_CELLAK",
                      {{"MTCS_ID", Code(7)},
                       {"MTIP_ID", c.mtip},
                       {"MCT_ID", c.mct},
                       {"MMO_ID", c.mmo},
                       {"MO_ID", c.mo},
                       {"SORSZAM", c.sorszam},
                       {"SZERKESZTHETO", c.editable}});
    }
  }
  // The petrol vehicle keeps one kind of letter "F".
  std::vector<std::string> petrolKinds;
  {
    RdmTable t(db, "TAN_FAJTA_FELTETEL");
    t.Select("", 5);
    while (t.Fetch())
      if (static_cast<std::string>(t["HA_ID"]) == Code(1) && static_cast<std::string>(t["KVO_ID"]) == Code(4))
        petrolKinds.push_back(t["TAF_ID"]);
  }
  kindtest::Remove(db, "TAN_FAJTA_FELTETEL", "HA_ID_KVO_ID", {{"HA_ID", Code(1)}, {"KVO_ID", Code(4)}});
  for (const std::string& kind : petrolKinds)
    if (kind != Code(14))
      kindtest::Add(db, "TAN_FAJTA_FELTETEL", {{"HA_ID", Code(1)}, {"KVO_ID", Code(4)}, {"TAF_ID", kind}});
}

class FirstRegistrationStation : public SheetStation {
public:
  FirstRegistrationStation() { MakeFirstRegistrationKinds(*this); }
};

}  // namespace sheettest
