// The save of a measured certificate. One level of the model's transaction holds every step;
// the save commits only when each returned 0, and its result is then the commit's. What it
// changed in the model (new measurement ids, an emptied map) is put back when it fails.
#include <cstdint>
#include <string>
#include <vector>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "QelMuszMap.h"
#include "QelUtils/QelExcept.h"
#include "RecordText_p.h"

namespace {

using records::Atol;
namespace kinds = ids::noxkmuszer::TAN_FAJTA;
namespace groups = ids::noxkmuszer::MERES_TIPUS_CSOPORT;

// The measurement-type group of a kind, as the save tests it.
std::string GroupOfKind(const std::string& kind) {
  if (kind == kinds::kIB || kind == kinds::kID) return groups::kSheetReplacement;
  if (kind == kinds::kPB || kind == kinds::kPD) return groups::kPlaqueReplacement;
  if (kind == kinds::kEB || kind == kinds::kED) return groups::kFirstRegistration;
  if (kind == kinds::kE3 || kind == kinds::kE4 || kind == kinds::kE1) return groups::kFirstRegistrationParameters;
  return {};
}

const char* const kIdFields[] = {"BELSO_MERESAZON", "BELSO_MERESAZON_GAZOS", "BELSO_MERESAZON_SZUBJ"};

// The save's own failure: the result and, when given, the text.
struct SaveFailed {
  int code;
};

}  // namespace

bool QelMuszMap::IsColumnVisible(QelMuszMap& map, std::string group, std::string columnId) {
  const std::string at = map.CreateValue("CSOPORT_OSZLOP_SORREND", group, columnId);
  for (auto& [key, keys] : map.Categories()) {
    if (IsCategory(key)) continue;
    if (keys["MERES_TIPUS_CSOPORT"]["AZONOSITO"] != group) continue;
    for (const auto& [cell, position] : keys["CELLA_OSZLOP_POZICIOK"])
      if (position == at && keys["CELLA_OSZLOP_LATHATO"][cell] == "0") return false;
  }
  return true;
}

int QelMuszMap::CallMoveToBlob(SaveParams& params, int* xbhId, std::string* err, char recordFlag) {
  return MoveToBlob(*this, *this, params, xbhId, err, recordFlag);
}

int QelMuszMap::MoveToBlob(QelTanusBase& model, QelMuszMap& map, SaveParams& params, int* xbhId, std::string* err,
                           char recordFlag) {
  namespace gridColumns = ids::noxkmuszer::MUSZERTAN_OSZLOPOK;
  namespace results = ids::noxkmuszer::VEGEREDMENY;
  namespace qualifications = ids::noxknaplo::MINOSITES;
  SaveParams work = params;

  // A save that cannot begin its level must not write outside a transaction.
  int begun = 0;
  try {
    begun = model.BeginTransaction("QelMuszMap::MoveToBlob");
  } catch (const QelExceptBase& e) {
    *err = e.what();
    return e.GetCode();
  }
  if (begun != 0) {
    *err = DbHandler::GetErrorText(begun);
    return begun;
  }

  // What the save may change in the model, to be put back when it does not commit.
  std::vector<std::pair<std::string, bool>> savedIds;
  for (const char* field : kIdFields) {
    std::string value;
    const bool readable = model.GetData(map, field, &value);
    savedIds.emplace_back(value, readable);
  }
  bool dropped = false;
  ModelMap savedMap;
  std::string savedMttId;

  int result = 0;
  try {
    std::string ignored;
    auto read = [&](const char* field, std::string* out) { return model.GetData(map, field, out); };
    const std::string saveKind = params["CSAK_MERES"];
    const std::string kind = model.GetTanusitvanyTipus(map);
    const std::string group = GroupOfKind(kind);

    if (saveKind == "3" || saveKind == "2") {
      std::string normal, gas;
      read("BELSO_MERESAZON", &normal);
      read("BELSO_MERESAZON_GAZOS", &gas);
      auto takeId = [&](const char* field) {
        long id = 0;
        if (!model.GetSubjMeresId(map, &id, err)) throw SaveFailed{10002};
        model.SetData(map, field, std::to_string(id), &ignored);
      };
      if ((!IsColumnVisible(map, group, gridColumns::kNormalValue) && normal.empty()) ||
          group == groups::kFirstRegistration)
        takeId("BELSO_MERESAZON");
      if (!IsColumnVisible(map, group, gridColumns::kGasValue) && gas.empty()) takeId("BELSO_MERESAZON_GAZOS");
    }

    std::string overall, normalText, gasText, subjText;
    read("OSSZESEN_EREDMENY_ID", &overall);
    read("BELSO_MERESAZON", &normalText);
    read("BELSO_MERESAZON_GAZOS", &gasText);
    read("BELSO_MERESAZON_SZUBJ", &subjText);
    const long normalId = static_cast<int32_t>(Atol(normalText));
    const long gasId = static_cast<int32_t>(Atol(gasText));
    const long subjId = static_cast<int32_t>(Atol(subjText));

    const bool direct = saveKind == "3" || (saveKind == "0" && overall != results::kFailed);
    const bool ownRows = recordFlag != 0;
    int address = 0;
    int size = 0;
    int headerType = 0;

    auto storeBlob = [&] {
      if (const int rc = model.StoreMapBlob(map, &address, &size, err); rc != 0) throw SaveFailed{rc};
    };
    auto rereadOverall = [&] {
      if (!read("OSSZESEN_EREDMENY_ID", &overall)) {
        *err = "Nem található összeredmény!";
        throw SaveFailed{10002};
      }
    };
    // A header that cannot be written fails the save: a stored certificate always has its header.
    auto writeHeader = [&](const std::string& tanId, const std::string& gjId) {
      int status = saveKind == "3" ? 0 : overall == results::kFailed ? 1 : 2;
      if (const int rc = model.WriteXmlBlobHeader(&address, &size, tanId, gjId, params["IGAZOLOLAPSZAM"], &headerType,
                                                  &status, normalId, gasId, subjId, xbhId, err);
          rc != 0)
        throw SaveFailed{rc};
    };
    auto giveOut = [&](bool sheetAndPlaque) {
      int rc = 0;
      using ids::noxkrakt::RAKTAR::kIssued;
      if (group == groups::kPlaqueReplacement)
        rc = model.WriteStockItems(kIssued, params["PLAKETT_SZIN_ID"], params["TAN_ID"], "", err);
      else if (group == groups::kSheetReplacement)
        rc = model.WriteStockItems(kIssued, "", params["TAN_ID"], params["IGAZOLOLAPSZAM"], err);
      else if (sheetAndPlaque)
        rc = model.WriteStockItems(kIssued, params["PLAKETT_SZIN_ID"], params["TAN_ID"], params["IGAZOLOLAPSZAM"], err);
      if (rc != 0) throw SaveFailed{rc};
    };
    auto drop = [&] {
      // Without an open instrument certificate the drop leaves the map as it is: nothing to keep.
      if (!model.openMttId.empty()) {
        savedMap = map;
        savedMttId = model.openMttId;
        dropped = true;
      }
      if (const int rc = model.DeleteInstrumentCertificate(map, err); rc != 0) throw SaveFailed{rc};
    };

    if (direct) {
      if (ownRows) {
        if (const int rc = model.WriteCertificate(map, params["TAN_ID"], params["PLAKETT_SZIN_ID"], false, err,
                                                  params["IGT_ID"], params["GJ_ID"]);
            rc != 0)
          throw SaveFailed{rc};
      }
      storeBlob();
      if (saveKind != "3") rereadOverall();
      writeHeader(params["TAN_ID"], params["GJ_ID"]);
      if (ownRows) giveOut(true);
      if (saveKind != "3") drop();
    } else {
      if (!(saveKind == "1" || saveKind == "2" || overall == results::kFailed)) {
        *err =
            "A műszeres tanúsítvány archiválása nem sikerült,\r\nmert a CSAK_MERES paraméter csak 1 és 0 értéket "
            "vehet fel!";
        throw SaveFailed{10002};
      }
      const bool ownLog = kind != kinds::kIB && kind != kinds::kID;
      std::string logId;
      if (ownLog) {
        RowList logs;
        const int rc = model.GetLogForKind(kind, true, &logs, err);
        if (rc != 0 || logs.empty()) {
          *err = "A pótlónapló egyedi azonosítójának elkérése sikertelen!";
          throw SaveFailed{10002};
        }
        auto& first = logs.begin()->second;
        if (!model.SetData(map, "VIZSGALATI_NAPLOSZAM", first["NAPLOSZAM"], err)) throw SaveFailed{10002};
        logId = first["NAP_ID"];
      } else {
        logId = params["NAP_ID"];
      }

      std::string value;
      if (read("PLAKETT_SZIN_ID", &value)) work["PLASZ_ID"] = value;
      work["NAP_ID"] = logId;
      if (saveKind != "2" && read("OSSZESEN_EREDMENY_ID", &value))
        work["MIN_ID"] = value == results::kPassed   ? qualifications::kPassed
                         : value == results::kFailed ? qualifications::kFailed
                                                     : qualifications::kPassedWithRepair;
      else
        work["MIN_ID"] = params["MIN_ID"];
      if (read("KM_ALLAS", &value)) work["KM_ORA_ALLAS"] = value;
      if (read("MUNKALAP_SZAM", &value)) work["MUNKALAPSZAM"] = value;
      if (read("ERVENYESSEG_IDO", &value)) {
        DateTimeParts parts;
        SplitDateTime(value, parts, true);
        work["ERVENYESSEG"] = parts["YEAR"] + parts["MONTH"] + parts["DAY"];
      }
      if (read("DATUM", &value)) work["KIALLITAS"] = value;
      work["UGYI_DOL_ID"] = params["UGYINTEZO_ID"];
      work["TANA_DOL_ID"] = "";
      work["GJ_ID"] = params["GJ_ID"];

      if (ownLog) {
        int rc = 0;
        if (ownRows)
          rc = model.WriteCertificateParties(work);
        else
          work["TAN_ID"] = params["TAN_ID"];
        if (rc != 0) {
          *err = "Sikertelen tanúsítvány létrehozás!";
          throw SaveFailed{rc};
        }
        params["TAN_ID"] = work["TAN_ID"];
      } else {
        work["TAN_ID"] = params["TAN_ID"];
      }
      if (ownRows) {
        // A proof-sheet replacement completes the row the station prepared for its new sheet, which
        // holds neither the sheet's type nor the site: both come with it, as in an issue of the sheet,
        // or the station could not print it again.
        const std::string sheetType = ownLog ? std::string() : params["IGT_ID"];
        const std::string vehicle = ownLog ? std::string() : params["GJ_ID"];
        if (const int rc =
                model.WriteCertificate(map, work["TAN_ID"], params["PLASZ_ID"], true, err, sheetType, vehicle);
            rc != 0) {
          *err = "A tanúsítványhoz kapcsolódó adatok mentése sikertelen!";
          throw SaveFailed{rc};
        }
      }
      storeBlob();
      if (saveKind != "2") rereadOverall();
      writeHeader(work["TAN_ID"], work["GJ_ID"]);
      if (ownRows) giveOut(saveKind != "1");
      if (saveKind != "2") drop();
    }
  } catch (const SaveFailed& failed) {
    result = failed.code;
  } catch (const QelExceptBase& e) {
    result = e.GetCode();
    *err = e.what();
  } catch (...) {
    result = 10044;
    *err = "Ismeretlen hibakód!";
  }

  const int ended = model.EndTransaction(result == 0);
  if (result == 0 && ended != 0) {
    result = ended;
    *err = DbHandler::GetErrorText(ended);
  }
  // Steps that fail on a database code leave no text; the caller shows one.
  if (result != 0 && err->empty()) *err = DbHandler::GetErrorText(result);
  if (result != 0) {
    // The counters hand the ids out again after a rollback; a retry must draw them anew.
    if (dropped) {
      static_cast<ModelMap&>(map) = savedMap;
      model.openMttId = savedMttId;
    }
    std::string ignored;
    for (size_t i = 0; i < savedIds.size(); ++i)
      if (savedIds[i].second) model.SetData(map, kIdFields[i], savedIds[i].first, &ignored);
  }
  return result;
}
