// Inspection-log numbers and the station's open replacement log, and the model's transaction
// entry points. The replacement log is looked up and, when missing, created inside one write
// transaction, so two workplaces saving at once end with a single open log.
#include <cstdio>
#include <map>
#include <string>

#include "DbIds/FixedIds.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/RdmTable.h"
#include "QelTanusBase.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "RecordText_p.h"

namespace {

using records::Atol;

// The widest log number the log table holds.
constexpr size_t kLogNumberWidth = 14;

std::string Padded(long value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*ld", width, value);
  return text;
}

}  // namespace

int QelTanusBase::BeginTransaction(std::string name, const std::vector<Lockstruct>* locks) {
  return trans.BeginTransaction(name, locks);
}

int QelTanusBase::EndTransaction(bool commit) { return trans.EndTransaction(commit ? 1 : 0); }

// "%y" of the server's clock in local time, as a number.
static int ServerYear(QelTransBase& trans, int* year) {
  int64_t seconds = 0;
  if (const int rc = trans.ServerSeconds(&seconds); rc != 0) return rc;
  qelDate::QelDateTime now;
  now.FromUnixTime(static_cast<time_t>(seconds));
  *year = static_cast<int>(Atol(now.Format("%y", true)));
  return 0;
}

int QelTanusBase::GetPotloNaplo(std::map<std::string, std::string>* row) {
  using ids::noxknaplo::NAPLO::kOpen;
  using ids::noxknaplo::NAPLO_TIPUS::kReplacement;
  int rc = BeginTransaction("QelTanusBase::GetPotloNaplo");
  if (rc != 0) return rc;
  try {
    RdmTable naplo(dbNaplo, "NAPLO");
    naplo["NAT_ID"] = kReplacement;
    naplo["NAA_ID"] = kOpen;
    std::map<std::string, std::string> found;
    if (naplo.Find("NAT_NAA")) {
      for (const char* column : {"NAP_ID", "NAT_ID", "NAA_ID", "NAP_SZAM", "NAP_IKTATOSZAM"})
        found[column] = std::string(naplo[column]);
    } else {
      std::string id, number;
      int sequence = 0;
      rc = GenerateId("NOXKNAPLO", "NAPLO", &id);
      if (rc == 0) rc = GetLogCounter(kReplacement, &sequence);
      if (rc == 0) rc = IncLogCounter(kReplacement);
      if (rc == 0) rc = BuildLogNumber('P', sequence, &number);
      if (rc == 0 && number.size() > kLogNumberWidth) {
        logger.LogText(("A naplószám túl hosszú: " + number).c_str());
        throw DbDescError(dbcode::kBadFieldSize, QelErrPos("QelTanusBase", "GetPotloNaplo", __LINE__),
                          StrVector("NAP_SZAM"));
      }
      if (rc == 0) {
        naplo.ClearRecBuffer();
        naplo["NAP_ID"] = id;
        naplo["NAT_ID"] = kReplacement;
        naplo["NAA_ID"] = kOpen;
        naplo["NAP_SZAM"] = number;
        naplo.Append();
        found = {
            {"NAP_ID", id}, {"NAT_ID", kReplacement}, {"NAA_ID", kOpen}, {"NAP_SZAM", number}, {"NAP_IKTATOSZAM", ""}};
      }
    }
    if (rc != 0) {
      EndTransaction(false);
      return rc;
    }
    rc = EndTransaction(true);
    if (rc != 0) return rc;
    for (const auto& [column, value] : found) (*row)[column] = value;
    return 0;
  } catch (const QelExceptBase& e) {
    EndTransaction(false);
    return e.GetCode();
  }
}

int QelTanusBase::GetLogCounter(std::string natId, int* value) {
  *value = 0;
  try {
    RdmTable counter(dbNaplo, "NAPLO_INC");
    counter["NAT_ID"] = natId;
    if (counter.Find("NAT_ID")) {
      int current = 0;
      if (const int rc = ServerYear(trans, &current); rc != 0) return rc;
      int last = 0;
      const int rc = GetLastLogNumber(natId, &last);
      if (rc == 0 && current > last) {
        counter["NAT_ID"] = natId;
        counter.Find("NAT_ID");
        counter["NAI_ERTEK"] = 1L;
        counter.Update(false);
      } else if (rc != 0 && rc != 10002) {
        return rc;
      }
      counter["NAT_ID"] = natId;
      if (!counter.Find("NAT_ID")) return 10002;
      *value = static_cast<int>(static_cast<long>(counter["NAI_ERTEK"]));
      return 0;
    }
    std::string id;
    if (const int rc = GenerateId("NOXKNAPLO", "Naplo_inc", &id); rc != 0) return rc;
    counter.ClearRecBuffer();
    counter["NAI_ID"] = id;
    counter["NAT_ID"] = natId;
    counter["NAI_ERTEK"] = 1L;
    counter.Append();
    *value = 1;
    return 0;
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
}

int QelTanusBase::IncLogCounter(std::string natId) {
  try {
    RdmTable counter(dbNaplo, "NAPLO_INC");
    counter["NAT_ID"] = natId;
    if (!counter.Find("NAT_ID")) return 10002;
    counter["NAI_ERTEK"] = static_cast<long>(counter["NAI_ERTEK"]) + 1;
    return counter.Update(false) ? 0 : 10002;
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
}

// The year is the last two characters of a log number.
int QelTanusBase::GetLastLogNumber(std::string natId, int* year) {
  *year = 0;
  try {
    RdmTable naplo(dbNaplo, "NAPLO");
    naplo["NAT_ID"] = natId;
    naplo.Select("NAT_ID", 5);
    while (naplo.Fetch()) {
      const std::string number = naplo["NAP_SZAM"];
      const long y = Atol(number.size() >= 2 ? number.substr(number.size() - 2) : number);
      if (y > *year) *year = static_cast<int>(y);
    }
    return 0;
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
}

int QelTanusBase::GetCountyCode(std::string mekId, std::map<std::string, std::string>* county) {
  county->clear();
  try {
    RdmTable megye(dbNaplo, "MEGYEKOD");
    megye["MEK_ID"] = mekId;
    if (!megye.Find("MEK_ID")) return 10002;
    for (const char* column : {"MEK_ID", "MEK_NEV", "MEK_KOD", "MEK_RKOD", "MEK_MEGYE"})
      (*county)[column] = std::string(megye[column]);
    return 0;
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
}

int QelTanusBase::BuildLogNumber(char prefix, int sequence, std::string* number) {
  *number = std::string(1, prefix);
  StationData station;
  LoadStationData(station);
  std::map<std::string, std::string> county;
  if (const int rc = GetCountyCode(station["FELULVIZSGALOHELY"]["MEK_ID"], &county); rc != 0) return rc;
  int year = 0;
  if (const int rc = ServerYear(trans, &year); rc != 0) return rc;
  *number += Padded(Atol(county["MEK_KOD"]), 2) + Padded(Atol(station["FELULVIZSGALOHELY"]["PAR_AZONOSITO"]), 4) +
             Padded(Atol(station["TELEPHELY"]["PAR_AZONOSITO"]), 1) + Padded(sequence, 4) + Padded(year, 2);
  return 0;
}
