// The measured values of a measured certificate: one group's grid walked cell by cell into
// measurement-result rows (with their once-per-group summaries) and the factory rows that hang on
// them. Everything is appended inside the caller's transaction; the caller ends it.
#include <array>
#include <string>
#include <vector>

#include "DbIds/FixedIds.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"
#include "QelUtils/QelExcept.h"
#include "RecordText_p.h"

namespace {

using ids::Code;

// The type a grid row's measurement type is written as.
std::string WrittenType(const std::string& rowType, const std::string& kind) {
  static const std::array<std::pair<int, int>, 8> kMapped = {
      {{22, 7}, {35, 12}, {25, 13}, {27, 14}, {26, 16}, {28, 17}, {29, 18}, {42, 10}}};
  for (const auto& [from, to] : kMapped)
    if (rowType == Code(from)) return Code(to);
  if (rowType == ids::noxknaplo::MERES_TIPUS::kEngineTemperature) {
    for (int k : {5, 7, 9, 11, 16})
      if (kind == Code(k)) return ids::noxknaplo::MERES_TIPUS::kDieselEngineTemperature;
  }
  return rowType;
}

struct SummaryKind {
  int type;
  int gas;  // 0 normal side, 1 gas side, -1 either
  std::vector<const char*> fields;
};

const std::array<SummaryKind, 12>& SummaryKinds() {
  static const std::array<SummaryKind, 12> kinds = {{
      {12, 0, {"N_ALAPJARAT_0", "N_ALAPJARAT_N", "N_ALAPJARAT_N1", "N_ALAPJARAT_N2"}},
      {12, 1, {"G_ALAPJARAT_0", "G_ALAPJARAT_N", "G_ALAPJARAT_N1", "G_ALAPJARAT_N2"}},
      {13, 0, {"N_LESZABALYOZAS_0", "N_LESZABALYOZAS_N", "N_LESZABALYOZAS_N1", "N_LESZABALYOZAS_N2"}},
      {13, 1, {"G_LESZABALYOZAS_0", "G_LESZABALYOZAS_N", "G_LESZABALYOZAS_N1", "G_LESZABALYOZAS_N2"}},
      {15, 0, {"N_GYORSITASI_IDO_0", "N_GYORSITASI_IDO_N", "N_GYORSITASI_IDO_N1", "N_GYORSITASI_IDO_N2"}},
      {15, 1, {"G_GYORSITASI_IDO_0", "G_GYORSITASI_IDO_N", "G_GYORSITASI_IDO_N1", "G_GYORSITASI_IDO_N2"}},
      {14, 0, {"N_FORDULATONTARTAS_ERT"}},
      {14, 1, {"G_FORDULATONTARTAS_ERT"}},
      {16, 0, {"N_JELLEMZO_FUSTOLES"}},
      {16, 1, {"G_JELLEMZO_FUSTOLES"}},
      {17, -1, {}},
      {18, -1, {}},
  }};
  return kinds;
}

std::string ReadMeasured(QelMuszMap& map, const std::string& field) {
  std::string value;
  if (!map.GetValue(field, &value)) value.clear();
  return value;
}

}  // namespace

int QelTanusBase::WriteMeresiEredmeny(MeresiEredmenyRow row, std::string* newId) {
  try {
    RdmTable table(dbNaplo, "MERESI_EREDMENY");
    if (const int rc = GenerateId("NOXKNAPLO", "10035", newId); rc != 0) return rc;
    table.ClearRecBuffer();
    table["MEE_ID"] = *newId;
    table["MUS_ID"] = std::string();
    table["MTIP_ID"] = row.MTIP_ID;
    table["TAN_ID"] = row.TAN_ID;
    table["MEE_EREDMENY"] = row.MEE_EREDMENY;
    table["MEE_SIKERES"] = row.MEE_SIKERES;
    table["MEE_GAZ"] = row.MEE_GAZ;
    table["MO_ID"] = row.MO_ID;
    table.Append();
    return 0;
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
}

int QelTanusBase::WriteGyariAdat(GyariAdatRow row) {
  try {
    RdmTable table(dbNaplo, "GYARI_ADAT");
    std::string id;
    if (const int rc = GenerateId("NOXKNAPLO", "10041", &id); rc != 0) return rc;
    table.ClearRecBuffer();
    table["GYA_ID"] = id;
    table["ADF_ID"] = row.ADF_ID;
    table["MEE_ID"] = row.MEE_ID;
    table["GYA_ERTEK"] = row.GYA_ERTEK;
    table.Append();
    return 0;
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
}

int QelTanusBase::WriteMeasuredValues(QelMuszMap* mapPtr, std::string groupId, std::string tanId) {
  QelMuszMap& map = *mapPtr;
  try {
    const int rows = map.GetGroupRowCount(groupId);
    const int columns = map.GetGroupColCount(groupId);
    std::string fuel;
    const int fuelGroup = map.GetValue("HAJTOANYAG_ID", &fuel) && !fuel.empty() ? GetFuelGroup(fuel) : -1;
    namespace groups = ids::noxkmuszer::MERES_TIPUS_CSOPORT;
    int start = 3;
    if (groupId == groups::kFirstRegistrationParameters)
      start = 2;
    else if (groupId == groups::kFirstRegistration)
      start = 1;
    else if (groupId == groups::kLambda)
      start = 4;
    // A start past the ring's end visits nothing, so the ring never has to come back round.
    if (start > columns) return 0;

    std::array<bool, 12> once;
    once.fill(true);
    std::string lastNormal, lastGas;
    const std::string kind = map.GetTanusitvanyTipus();

    auto result = [&](const std::string& type, const std::string& value, bool ok, bool gas, const std::string& column,
                      std::string* id) {
      MeresiEredmenyRow r;
      r.MTIP_ID = type;
      r.TAN_ID = tanId;
      r.MEE_EREDMENY = value;
      r.MEE_SIKERES = ok ? 1 : 0;
      r.MEE_GAZ = gas ? 1 : 0;
      r.MO_ID = column;
      return WriteMeresiEredmeny(r, id);
    };
    auto factory = [&](const std::string& adf, const std::string& meeId, const std::string& value) {
      GyariAdatRow g;
      g.ADF_ID = adf;
      g.MEE_ID = meeId;
      g.GYA_ERTEK = value;
      return WriteGyariAdat(g);
    };

    // The walk changes no value of the map: a row's type and verdict and a column's id read
    // the same at every cell, so each is asked once, where its first cell asked it.
    namespace gridColumns = ids::noxkmuszer::MUSZERTAN_OSZLOPOK;
    static const std::string kColumn1 = gridColumns::kFactoryLimit, kColumn2 = gridColumns::kRegulationLimit,
                             kNormal = gridColumns::kNormalValue, kGas = gridColumns::kGasValue,
                             kVerdict = gridColumns::kNormalEvaluation, kSecondVerdict = gridColumns::kGasEvaluation,
                             kGroup7 = groups::kFirstRegistration, kGroup11 = groups::kFirstRegistrationParameters;
    static const std::array<std::string, 12> kSummaryTypes = [] {
      std::array<std::string, 12> codes;
      for (size_t k = 0; k < codes.size(); ++k) codes[k] = Code(SummaryKinds()[k].type);
      return codes;
    }();
    std::vector<std::string> columnIds(static_cast<size_t>(columns) + 1);
    std::vector<bool> columnKnown(static_cast<size_t>(columns) + 1, false);
    for (int r = 1; r <= rows; ++r) {
      std::string rowType, type;
      bool ok = true;
      // A row's factory cells are written once its results are: the ring may reach a factory
      // cell first (a group whose value columns stand after its start), and the interval belongs
      // to its own row's result all the same, not to the row before.
      struct Pending {
        std::string adf, value;
      };
      std::vector<Pending> pending;
      for (int step = 0; step < columns; ++step) {
        const int c = (start - 1 + step) % columns + 1;
        if (step == 0) rowType = map.GetRowMeasureType(map, groupId, r);
        std::string value = map.GetCellData(groupId, c, r);
        if (step == 0) type = WrittenType(rowType, kind);
        std::vector<std::string> fields;
        int fieldType = 0;
        if (map.GetCellFields(groupId, c, r, fields) && map.GetFieldType(fields[0], &fieldType) &&
            (fieldType == 9 || fieldType == 13)) {
          const std::string& first = fields[0];
          value = ReadMeasured(map, first == "N_FENYELNYELES_0"   ? std::string("N_JELLEMZO_FUSTOLES")
                                    : first == "G_FENYELNYELES_0" ? std::string("G_JELLEMZO_FUSTOLES")
                                                                  : first);
        }
        if (!columnKnown[static_cast<size_t>(c)]) {
          columnIds[static_cast<size_t>(c)] = map.GetGroupColumnAt(groupId, c);
          columnKnown[static_cast<size_t>(c)] = true;
        }
        const std::string& column = columnIds[static_cast<size_t>(c)];
        if (step == 0) {
          std::string eval;
          if (map.GetData(groupId, rowType, kVerdict, eval) && eval != "Rendben" && !eval.empty()) ok = false;
          if (ok && map.GetData(groupId, rowType, kSecondVerdict, eval) && eval != "Rendben" && !eval.empty())
            ok = false;
        }
        const bool gas = column == kGas;

        for (size_t k = 0; k < SummaryKinds().size(); ++k) {
          const SummaryKind& sk = SummaryKinds()[k];
          if (!once[k] || type != kSummaryTypes[k]) continue;
          if (sk.gas >= 0 && (sk.gas == 1) != gas) continue;
          once[k] = false;
          std::string summary;
          std::string moId = column;
          bool summaryOk = ok;
          if (sk.gas < 0) {
            summary = map.GetCellData(groupId, 5, r);
            moId = gridColumns::kNormalEvaluation;
            if (summary.empty()) {
              summary = map.GetCellData(groupId, 6, r);
              moId = gridColumns::kGasEvaluation;
            }
            summaryOk = true;
          } else {
            for (const char* f : sk.fields)
              if (summary.empty()) summary = ReadMeasured(map, f);
          }
          std::string ignored;
          if (const int rc = result(type, summary, summaryOk, gas, moId, &ignored); rc != 0) return rc;
          break;
        }

        std::string id;
        if (column == kNormal) {
          if (const int rc = result(type, value, ok, false, column, &id); rc != 0) return rc;
          lastNormal = id;
        } else if (column == kGas) {
          if (const int rc = result(type, value, ok, true, column, &id); rc != 0) return rc;
          lastGas = id;
        } else if (column == kColumn1 || column == kColumn2) {
          std::string unused;
          if (!map.GetData(groupId, rowType, column, unused)) continue;
          if (column == kColumn1 && groupId == kGroup7) {
            if (fuelGroup == 3 || fuelGroup == 5) {
              if (const int rc = result(type, value, ok, false, column, &id); rc != 0) return rc;
              lastNormal = id;
              if (const int rc = factory(ids::noxknaplo::GYARI_ADAT::kFactoryValue, lastNormal, value); rc != 0)
                return rc;
            }
            if (fuelGroup == 4 || fuelGroup == 5) {
              if (const int rc = result(type, value, ok, true, column, &id); rc != 0) return rc;
              lastGas = id;
              if (const int rc = factory(ids::noxknaplo::GYARI_ADAT::kFactoryValue, lastGas, value); rc != 0) return rc;
            }
          } else {
            pending.push_back({column, value});
          }
        }
      }
      for (const Pending& p : pending) {
        if (const int rc = factory(p.adf, lastNormal, p.value); rc != 0) return rc;
        if (groupId == kGroup11)
          if (const int rc = factory(p.adf, lastGas, p.value); rc != 0) return rc;
      }
    }
    return 0;
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
}

int QelTanusBase::GetFuelGroup(const std::string& haId) {
  namespace fuels = ids::noxknaplo::HAJTOANYAG;
  // The fuels' codes made once: the evaluation asks this for every measurement type.
  static const std::vector<std::pair<std::string, int>> kGroups = [] {
    std::vector<std::pair<std::string, int>> groups;
    for (const char* fuel : fuels::kNormalOnly) groups.emplace_back(fuel, 3);
    for (const char* fuel : fuels::kGasOnly) groups.emplace_back(fuel, 4);
    for (const char* fuel : fuels::kNormalAndGas) groups.emplace_back(fuel, 5);
    return groups;
  }();
  for (const auto& [fuel, group] : kGroups)
    if (haId == fuel) return group;
  return -1;
}
