// The instrument test's row of MUSZER_TANUSITVANY: started (created, or the vehicle's open row
// taken over) under a record lock of this connection, re-labelled with its kind and closed; the
// check that a vehicle's data are complete before a test; the issuer and plaque-colour look-ups.
#include <string>

#include "DbHandler/AfterCommit.h"
#include "DbHandler/DbHandler.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "RecordText_p.h"
#include "Win/Calendar.h"

namespace {

// The server's current time as MTT_CREATED and MTT_CLOSED hold it: UTC yyyymmddhhmmss.
double ServerStamp(QelTransBase& trans) {
  int64_t seconds = 0;
  if (const int rc = trans.ServerSeconds(&seconds); rc != 0)
    DbDescError::RaiseCall(trans.Databases().GetConnection(), rc, QelErrPos());
  qelDate::QelDateTime now;
  now.FromUnixTime(static_cast<time_t>(seconds));
  return now.ToNumber(false);
}

bool IsValidDay(long year, long month, long day) {
  if (month < 1 || month > 12 || day < 1) return false;
  return day <= win::calendar::MonthDays(static_cast<int>(year), static_cast<int>(month));
}

// Characters [first, first + count) of the text read as a whole number; none read as 0.
long DatePart(const std::string& text, size_t first, size_t count) {
  return first < text.size() ? records::Atol(text.substr(first, count)) : 0;
}

}  // namespace

// Lock before adopt: the model takes the row's id, empties its remarks and draws its measurement
// ids only once this connection holds the row's lock, so a refusal leaves the model as it was.
int QelTanusBase::CreateMtt(QelMuszMap& map, std::string gjId, std::string dolId) {
  try {
    RdmTable rows(dbNaplo, "MUSZER_TANUSITVANY");
    rows.ClearRecBuffer();
    rows["GJ_ID"] = gjId;
    rows["MTT_STATUS"] = 0L;
    rows.SetIndex("GJ_ID_MTT_STATUS");
    const bool takenOver = rows.Find("GJ_ID_MTT_STATUS");
    std::string id;
    if (takenOver) {
      id = static_cast<std::string>(rows["MTT_ID"]);
    } else {
      if (GenerateId("NOXKNAPLO", "Muszer_Tanusitvany", &id) != 0) return 20001;
      rows.ClearRecBuffer();
      rows["MTT_ID"] = id;
      rows["MTT_TYPE"] = static_cast<char>(-1);
      rows["DOL_ID"] = dolId;
      rows["GJ_ID"] = gjId;
      rows["MTT_FORM"] = map.CreateValue("TANUSITVANY_TIPUSA", "AZONOSITO", "ERTEK");
      rows["MTT_STATUS"] = 0L;
      rows["MTT_RESULT"] = "";
      rows["MTT_CREATED"] = ServerStamp(trans);
      rows["MTT_MUNKALAPSZAM"] = -1L;
      rows["MTT_PLAKETTSZIN_ID"] = "";
      rows["MTT_KMALLAS"] = -1L;
      for (const char* column : {"BSZ_EMISZIO", "BSZ_ALTALANOS", "BSZ_TUZELOANY", "BSZ_MILLAMPA", "DSZ_EMISZIO",
                                 "DSZ_ALTALANOS", "DSZ_TOLTES"})
        rows[column] = "2";
      rows["MTT_CLOSED"] = 0.0;
      rows.Append();
    }
    // An id without the nine digits of a lock number can be locked by nobody.
    const int32_t lockNo = DbHandler::RecordCounter(id);
    std::string holder;
    if (lockNo < 0 || !rows.LockRecord(lockNo, holder)) return 20002;
    if (takenOver) {
      // The row now records this test: its issuer and its start.
      rows["DOL_ID"] = dolId;
      rows["MTT_CREATED"] = ServerStamp(trans);
      rows.Update(true);
    }
    openMttId = id;
    std::string ignored;
    SetData(map, "N_MEGJEGYZES_MUSZERES", "", &ignored);
    SetData(map, "G_MEGJEGYZES_MUSZERES", "", &ignored);
    long subjId = 0;
    if (!GetSubjMeresId(map, &subjId, &ignored)) return 10002;
    map.SetValue("BELSO_MERESAZON_SZUBJ", std::to_string(subjId), &ignored);
    map.SetValue("BELSO_MERESAZON_GAZOS", "", &ignored);
    map.SetValue("BELSO_MERESAZON", "", &ignored);
    return 0;
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
}

int QelTanusBase::CloseMtt(QelMuszMap&, std::string, int status, std::string vId) {
  try {
    RdmTable rows(dbNaplo, "MUSZER_TANUSITVANY");
    rows.ClearRecBuffer();
    rows.SetIndex("MTT_ID");
    rows["MTT_ID"] = openMttId;
    const bool found = !openMttId.empty() && rows.Find("MTT_ID");
    if (found) {
      rows["MTT_STATUS"] = static_cast<long>(status);
      rows["MTT_RESULT"] = vId;
      rows["MTT_CLOSED"] = ServerStamp(trans);
      rows.Update(true);
    }
    // The lock goes also when the row is gone; one released already does not undo the close.
    // Inside a transaction it goes only after the commit: a rolled-back close leaves the row
    // open, and then still held by this workplace.
    if (const int32_t lockNo = DbHandler::RecordCounter(openMttId); lockNo >= 0) {
      aftercommit::Queue(dbMap.GetConnection(), [release = dbNaplo.LockRelease("MUSZER_TANUSITVANY"), lockNo] {
        try {
          release(lockNo);
        } catch (const QelExceptBase&) {
          // A lock the server no longer knows needs no release.
        }
      });
    }
    return found ? 0 : 10002;
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
}

int QelTanusBase::SetMttForm(std::string mttId, std::string tafId, std::string* err) {
  err->clear();
  try {
    RdmTable rows(dbNaplo, "MUSZER_TANUSITVANY");
    rows.SetIndex("MTT_ID");
    rows["MTT_ID"] = mttId;
    if (!rows.Find("MTT_ID")) {
      *err = "A keresett tanúsítvány nem található!";
      return 10002;
    }
    if (static_cast<std::string>(rows["MTT_FORM"]) != tafId) {
      rows["MTT_FORM"] = tafId;
      rows.Update(true);
    }
    return 0;
  } catch (const DbDescError& e) {
    return e.GetCode();
  }
}

bool QelTanusBase::IsVehicleDataComplete(std::string gjId, std::string* err) {
  bool complete = false;
  return CheckVehicleData(std::move(gjId), err, &complete) == 0 && complete;
}

int QelTanusBase::CheckVehicleData(std::string gjId, std::string* err, bool* complete) {
  *complete = false;
  RdmTable vehicle(dbNaplo, "GEPJARMU");
  RdmTable client(dbNaplo, "UGYFEL");
  RdmTable link(dbNaplo, "GEPJ_UGYFEL");
  vehicle["GJ_ID"] = gjId;
  if (!vehicle.Find("GJ_ID")) return 10002;
  const std::string firstDay = vehicle["GJ_FORGALOMBA"];
  const long year = DatePart(firstDay, 0, 4);
  const long month = DatePart(firstDay, 4, 2);
  const long day = DatePart(firstDay, 6, 2);
  link["GJ_ID"] = static_cast<std::string>(vehicle["GJ_ID"]);
  link["GJUF_VEGE"] = 0L;
  if (!link.Find("GJ_AKTIV")) return 10002;
  client["UF_ID"] = static_cast<std::string>(link["UF_ID"]);
  if (!client.Find("UF_ID")) return 10002;

  bool filled = true;
  for (const char* column : {"GJ_RENDSZAM", "GJ_GYARTASIEV", "GJ_ALVAZSZAM", "GJ_MOTORSZAM", "HA_ID", "GJF_ID",
                             "GJ_GYARTMANY", "GJ_TIPUS", "GJ_MODELL", "GJ_FORGALOMBA", "KVO_ID", "GJ_LEGNTOMEG",
                             "SZH_ID", "GJ_MOTORKOD", "GJ_HENGERURT", "GJ_MOTORTELJ", "BES_ID"})
    filled = filled && !static_cast<std::string>(vehicle[column]).empty();
  filled = filled && static_cast<std::string>(vehicle["GJ_LEGNTOMEG"]) != "0";
  const bool paymentType = !static_cast<std::string>(client["UBFT_ID"]).empty();
  if (filled && paymentType && IsValidDay(year, month, day)) {
    *complete = true;
    return 0;
  }
  *err = paymentType ? "A gépjármű adatai hiányosan vannak kitöltve!"
                     : "A gépjárműhöz rendelt ügyfél adatai hiányosan vannak kitöltve!";
  return 0;
}

int QelTanusBase::GetDolgozok(std::string dgtId, EmployeeList& list) {
  try {
    RdmTable employees(dbAlap, "DOLGOZO");
    list.clear();
    employees["DGT_ID"] = dgtId;
    employees.Select("DGT_ID", 5);
    int index = 0;
    while (employees.Fetch()) {
      if (static_cast<char>(employees["DOL_TOROLT"]) != 0) continue;
      std::map<std::string, std::string>& row = list[index++];
      row["DOL_ID"] = static_cast<std::string>(employees["DOL_ID"]);
      row["DOL_NEV"] = static_cast<std::string>(employees["DOL_NEV"]);
      row["DOL_AZON"] = static_cast<std::string>(employees["DOL_AZONOSITO"]);
      // The proof-sheet frame reads the number under the column's own name.
      row["DOL_AZONOSITO"] = row["DOL_AZON"];
    }
    return 0;
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
}

int QelTanusBase::GetPlakettSzinId(std::string haId, std::string kvoId, std::string* plaszId) {
  plaszId->clear();
  try {
    RdmTable links(dbNaplo, "ERVENYES_KAPCS");
    links.Select("", 5);
    while (links.Fetch()) {
      if (static_cast<std::string>(links["HA_ID"]) != haId || static_cast<std::string>(links["KVO_ID"]) != kvoId)
        continue;
      *plaszId = static_cast<std::string>(links["PLASZ_ID"]);
      break;
    }
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
  return plaszId->empty() ? 10002 : 0;
}
