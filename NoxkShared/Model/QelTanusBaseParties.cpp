// The certificate's row as the save first creates it: the inspection station and site, the
// vehicle with its current owner, the clerk and the issuer, and the save parameters' codes.
// Runs inside the save's transaction; a refused or failed row is left to the caller's rollback.
#include <array>
#include <map>
#include <string>

#include "DbIds/FixedIds.h"
#include "QelCliStl/RdmDateTimeFld.h"
#include "QelCliStl/RdmTable.h"
#include "QelTanusBase.h"
#include "QelUtils/QelExcept.h"
#include "RecordText_p.h"

namespace {

constexpr size_t kTypeModelWidth = 30;

// Clerks are of type "…02", issuers of type "…01"; neither may be deleted.
enum class Staff { kFound, kMissing, kRefused };

Staff FindStaff(RdmTable& dolgozo, const std::string& id, const std::string& type) {
  dolgozo["DOL_ID"] = id;
  if (!dolgozo.Find("DOL_ID")) return Staff::kMissing;
  if (std::string(dolgozo["DGT_ID"]) != type) return Staff::kRefused;
  if (static_cast<char>(dolgozo["DOL_TOROLT"]) == 1) return Staff::kRefused;
  return Staff::kFound;
}

using SideColumns = std::array<const char*, 4>;
constexpr SideColumns kStationSide = {"TAN_FU_IRSZ", "TAN_FU_NEV", "TAN_FU_TELEPUL", "TAN_FU_KOZTERHSZ"};
constexpr SideColumns kSiteSide = {"TAN_FH_IRSZ", "TAN_FH_NEV", "TAN_FH_TELEPUL", "TAN_FH_KOZTERHSZ"};

void WriteSide(RdmTable& tan, const SideColumns& columns, std::map<std::string, std::string>& partner) {
  tan[columns[0]] = partner["CIM_IRSZAM"];
  tan[columns[1]] = partner["PAR_NEV"];
  tan[columns[2]] = partner["CIM_TELEPULES"];
  tan[columns[3]] = partner["CIM_KOZTER"] + " " + partner["CIM_HAZSZAM"];
}

// The vehicle's current owner with the owner's address; nothing without one.
void WriteOwner(RdmTable& tan, DbDescription& naplo, DbDescription& alap, const std::string& vehicleId) {
  RdmTable ugyfel(naplo, "UGYFEL");
  RdmTable kapcsolat(naplo, "GEPJ_UGYFEL");
  RdmTable cimek(alap, "CIMEK");
  kapcsolat["GJ_ID"] = vehicleId;
  kapcsolat["GJUF_VEGE"] = 0L;
  if (!kapcsolat.Find("GJ_AKTIV")) return;
  ugyfel["UF_ID"] = std::string(kapcsolat["UF_ID"]);
  if (!ugyfel.Find("UF_ID")) return;
  tan["TAN_UF_NEV"] = std::string(ugyfel["UF_NEV"]);
  cimek["CIM_ID"] = std::string(ugyfel["CIM_ID"]);
  if (!cimek.Find("CIM_ID")) return;
  tan["TAN_UF_IRSZAM"] = std::string(cimek["CIM_IRSZAM"]);
  tan["TAN_UF_TELEPUL"] = std::string(cimek["CIM_TELEPULES"]);
  tan["TAN_UF_KUZTERHSZ"] = std::string(cimek["CIM_KOZTER"]) + " " + std::string(cimek["CIM_HAZSZAM"]);
}

}  // namespace

void QelTanusBase::WriteMissingParties(RdmTable& tan, const std::string& vehicleId) {
  if (std::string(tan["TAN_FH_NEV"]).empty()) {
    // A station without its site rows leaves the site empty, as the station's own issue does.
    StationData station;
    if (LoadStationData(station) == 0) WriteSide(tan, kSiteSide, station["TELEPHELY"]);
  }
  if (std::string(tan["TAN_UF_NEV"]).empty()) WriteOwner(tan, dbNaplo, dbAlap, vehicleId);
}

int QelTanusBase::WriteCertificateParties(std::map<std::string, std::string>& params) {
  try {
    RdmTable tan(dbNaplo, "TANUSITVANY");
    RdmTable gepjarmu(dbNaplo, "GEPJARMU");
    RdmTable dolgozo(dbAlap, "DOLGOZO");

    // The clerk must be a clerk still in service, as the station requires for its own saves.
    const std::string clerkId = params["UGYI_DOL_ID"];
    const Staff clerk = FindStaff(dolgozo, clerkId, ids::noxkalap::DOLGOZO_TIPUS::kClerk);
    if (clerk != Staff::kFound) {
      logger.LogText("Az ügyintéző nem található vagy nem ügyintéző.");
      return 10002;
    }
    const std::string issuerId = params["TANA_DOL_ID"];
    Staff issuer = Staff::kMissing;
    if (!issuerId.empty()) {
      issuer = FindStaff(dolgozo, issuerId, ids::noxkalap::DOLGOZO_TIPUS::kIssuer);
      if (issuer != Staff::kFound) {
        logger.LogText("A tanúsítványadó nem található vagy nem tanúsítványadó.");
        return 10002;
      }
    }

    std::string id;
    if (const int rc = GenerateId("NOXKNAPLO", "TANUSITVANY", &id); rc != 0) return rc;
    StationData station;
    if (const int rc = LoadStationData(station); rc != 0) return rc;

    tan.ClearRecBuffer();
    tan["TAN_ID"] = id;
    WriteSide(tan, kStationSide, station["FELULVIZSGALOHELY"]);
    WriteSide(tan, kSiteSide, station["TELEPHELY"]);
    tan["TAN_ELSOFORG"] = static_cast<char>(params["ELSOFORG"] == "1" ? 1 : 0);
    tan["IGT_ID"] = params["IGT_ID"];
    tan["PLASZ_ID"] = params["PLASZ_ID"];
    tan["NAP_ID"] = params["NAP_ID"];

    int result = 0;
    gepjarmu["GJ_ID"] = params["GJ_ID"];
    if (!gepjarmu.Find("GJ_ID")) {
      result = 10002;
    } else {
      tan["BES_ID"] = std::string(gepjarmu["BES_ID"]);
      tan["MIN_ID"] = params["MIN_ID"];
      for (const char* column : {"KVO_ID", "HA_ID", "MKK_ID", "GJF_ID", "SZH_ID"})
        tan[column] = std::string(gepjarmu[column]);
      tan["TAN_RENDSZAM"] = std::string(gepjarmu["GJ_RENDSZAM"]);
      tan["TAN_GYARTMANY"] = std::string(gepjarmu["GJ_GYARTMANY"]);
      tan["TAN_TIPUSKOD"] = std::string(gepjarmu["GJ_TIPUSKOD"]);
      tan["TAN_GYARTMANYKOD"] = std::string(gepjarmu["GJ_GYARTMANYKOD"]);
      tan["TAN_TIPUSKIVITEL"] =
          (std::string(gepjarmu["GJ_TIPUS"]) + std::string(gepjarmu["GJ_MODELL"])).substr(0, kTypeModelWidth);
      tan["TAN_ALVAZSZAM"] = std::string(gepjarmu["GJ_ALVAZSZAM"]);
      tan["TAN_MOTORSZAM"] = std::string(gepjarmu["GJ_MOTORSZAM"]);
      tan["TAN_MOTORKOD"] = std::string(gepjarmu["GJ_MOTORKOD"]);
      tan["TAN_GYARTASI_EV"] = static_cast<long>(gepjarmu["GJ_GYARTASIEV"]);
      tan["TAN_FORGALOMBA"] = static_cast<long>(gepjarmu["GJ_FORGALOMBA"]);

      WriteOwner(tan, dbNaplo, dbAlap, std::string(gepjarmu["GJ_ID"]));

      tan["TAN_KILOMETER"] = params["KM_ORA_ALLAS"];
      tan["TAN_KIALLITAS"] = params["KIALLITAS"];
      int64_t seconds = 0;
      if (const int rc = trans.ServerSeconds(&seconds); rc != 0) return rc;
      tan["TAN_LETREHOZAS"] = static_cast<unsigned long>(static_cast<uint32_t>(seconds));
      tan["TAN_ERVENYES"] = params["ERVENYESSEG"];

      // The clerk's identifier column holds the employee's own identifier, as the printouts read it.
      dolgozo["DOL_ID"] = clerkId;
      if (dolgozo.Find("DOL_ID")) {
        tan["TAN_UGYINTEZO"] = std::string(dolgozo["DOL_AZONOSITO"]);
        tan["TAN_UGYINTEZONEV"] = std::string(dolgozo["DOL_NEV"]);
      }
      if (issuer == Staff::kFound) {
        dolgozo["DOL_ID"] = issuerId;
        if (dolgozo.Find("DOL_ID")) {
          tan["TAN_TANADO"] = issuerId;
          tan["TAN_TANADONEV"] = std::string(dolgozo["DOL_NEV"]);
        }
      }
      tan["TAN_NYOMTATHATO"] = static_cast<char>(1);
      tan["TAN_MUNKALAPSZAM"] = params["MUNKALAPSZAM"];
      tan["PPO_ID"] = params["PPO_ID"];
    }
    tan.Append();
    params["TAN_ID"] = std::string(tan["TAN_ID"]);
    return result;
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
}
