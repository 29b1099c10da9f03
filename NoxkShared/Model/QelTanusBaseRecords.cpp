// Records of a measured certificate that come from fixed rule tables: the subjective check rows
// (groups of the kind's checks, each turned into one status) and the validity in years by the
// vehicle's fuel, class, use, proof-sheet type, mixture formation and age.
#include <string>
#include <utility>
#include <vector>

#include "DbIds/FixedIds.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "RecordText_p.h"

namespace {

using ids::Code;
using records::Atol;

// Written check -> source checks, in writing order.
using Groups = std::vector<std::pair<int, std::vector<int>>>;

int WriteGroups(QelTanusBase& model, QelMuszMap& map, const std::string& tanId, const Groups& groups) {
  for (const auto& [written, sources] : groups) {
    std::vector<std::string> indexes;
    for (int check : sources) {
      std::string index;
      if (model.GetSubjResultIndex(map, Code(check), &index)) indexes.push_back(index);
    }
    if (const int rc = model.WriteSubjResult(indexes, tanId, Code(written)); rc != 0) return rc;
  }
  return 0;
}

}  // namespace

int QelTanusBase::WriteSubjResults(QelMuszMap& map, std::string tanId) {
  namespace kinds = ids::noxkmuszer::TAN_FAJTA;
  const std::string kind = map.GetTanusitvanyTipus();
  if (kind == kinds::kA1 || kind == kinds::k2U) return WriteSubjResultsA1(map, tanId);
  if (kind == kinds::kA2) return WriteSubjResultsA2(map, tanId);
  if (kind == kinds::kA3) return WriteSubjResultsA3(map, tanId);
  if (kind == kinds::kA4) return WriteSubjResultsA4(map, tanId);
  if (kind == kinds::kB1) return WriteSubjResultsB1(map, tanId);
  return 0;
}

int QelTanusBase::WriteSubjResultsA1(QelMuszMap& map, std::string tanId) {
  return WriteGroups(*this, map, tanId, {{1, {11, 13, 14, 15}}, {2, {9, 16, 17, 18, 19}}});
}

int QelTanusBase::WriteSubjResultsA2(QelMuszMap& map, std::string tanId) {
  return WriteGroups(*this, map, tanId, {{1, {11, 13, 14, 10}}, {2, {9, 15, 16, 17, 18}}, {3, {20}}});
}

int QelTanusBase::WriteSubjResultsA3(QelMuszMap& map, std::string tanId) {
  return WriteGroups(*this, map, tanId,
                     {{1, {11, 13, 14, 15, 10, 21, 22}}, {2, {9, 16, 17, 18, 19, 20}}, {3, {20}}, {4, {22}}});
}

int QelTanusBase::WriteSubjResultsA4(QelMuszMap& map, std::string tanId) {
  return WriteGroups(*this, map, tanId,
                     {{1, {10, 11, 13, 14, 23, 25, 26}}, {2, {16, 17, 18, 27, 19}}, {3, {24}}, {4, {22}}});
}

int QelTanusBase::WriteSubjResultsB1(QelMuszMap& map, std::string tanId) {
  return WriteGroups(*this, map, tanId, {{5, {11, 14, 15, 22, 19}}, {6, {9, 16, 17, 18}}, {7, {31}}, {8, {22}}});
}

// Checks 3, 4 and 8 take their status from their one source; the others pass unless one failed.
int QelTanusBase::WriteSubjResult(const std::vector<std::string>& indexes, std::string tanId, std::string svtId) {
  RdmTable table(dbNaplo, "SZUBJEKTIV");
  namespace checks = ids::noxknaplo::SZUBJ_VIZS_TIP;
  const bool oneToOne =
      svtId == checks::kFillerNeckRestrictor || svtId == checks::kPetrolMilLamp || svtId == checks::kDieselMilLamp;
  bool passed = true;
  std::string single;
  for (const std::string& index : indexes) {
    if (index == "1") passed = false;
    if (!oneToOne) continue;
    if (index == "1")
      single = "0";
    else if (index == "0")
      single = "1";
    else if (index == "2")
      single = "2";
  }
  const std::string status = oneToOne ? single : (passed ? "1" : "0");
  std::string id;
  if (const int rc = GenerateId("NOXKNAPLO", "10039", &id); rc != 0) return rc;
  table.ClearRecBuffer();
  table["SUB_ID"] = id;
  table["TAN_ID"] = tanId;
  table["SVT_ID"] = svtId;
  table["SUB_STATUSZ"] = status;
  table.Append();
  return 0;
}

int QelTanusBase::CalcValidity(int firstYear, std::string haId, std::string kvoId, std::string szhId, std::string igtId,
                               std::string mkkId, int* years) {
  try {
    RdmTable rules(dbNaplo, "ERVENYES_KAPCS");
    RdmTable designs(dbNaplo, "MOTKEV_ERVKAP");
    RdmTable links(dbNaplo, "ERVRELKAP_ERVKAP");
    RdmTable conditions(dbNaplo, "ERV_REL_KAPCS");
    RdmTable ages(dbNaplo, "ELETKOR");
    RdmTable validities(dbNaplo, "ERVENYESSEG");
    *years = 0;
    qelDate::QelDateTime now;
    now.SetNow();
    const long age = Atol(now.Format("%Y", true)) - firstYear;

    struct Rule {
      std::string erk, erv, ha, szh, kvo, igt;
    };
    std::vector<Rule> kept;
    rules.Select("", 5);
    while (rules.Fetch())
      kept.push_back(
          {rules["ERK_ID"], rules["ERV_ID"], rules["HA_ID"], rules["SZH_ID"], rules["KVO_ID"], rules["IGT_ID"]});

    for (const Rule& rule : kept) {
      if (rule.ha != haId || rule.szh != szhId || rule.kvo != kvoId || rule.igt != igtId) continue;
      designs["ERK_ID"] = rule.erk;
      designs["MKK_ID"] = mkkId;
      if (!designs.Find("MKK_ERK")) continue;
      std::vector<std::string> pairs;
      links["ERK_ID"] = std::string(designs["ERK_ID"]);
      links.Select("ERK_ID", 5);
      while (links.Fetch()) pairs.push_back(links["EREK_ID"]);
      bool holds = false;
      for (const std::string& erek : pairs) {
        conditions["EREK_ID"] = erek;
        if (!conditions.Find("EREK_ID")) return 10002;
        const long relation = Atol(conditions["ERR_ID"]);
        ages["ELK_ID"] = std::string(conditions["ELK_ID"]);
        if (!ages.Find("ELK_ID")) return 10002;
        const long bound = ages["ELK_EV"];
        if (relation == 1)
          holds = age > bound;
        else if (relation == 2)
          holds = age < bound;
        else if (relation == 3)
          holds = age <= bound;
        else
          return 10002;
        if (holds) break;
      }
      if (!holds) continue;
      validities["ERV_ID"] = rule.erv;
      if (!validities.Find("ERV_ID")) return 10002;
      *years = static_cast<long>(validities["ERV_EV"]);
      return 0;
    }
    return 10002;
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
}
