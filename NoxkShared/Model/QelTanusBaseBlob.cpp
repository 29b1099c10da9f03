// What a measured certificate's save stores beside its rows: the map's dump text as a file blob,
// the blob's header row with the posts of its measurements, the header's own counter, and the
// drop of the instrument certificate the measurement came from.
#include <cstdint>
#include <string>

#include "DbHandler/AfterCommit.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/RdmTable.h"
#include "QelCliStl/RdmView.h"
#include "QelMuszMap.h"
#include "QelMuszMap2Xml.h"
#include "QelTanusBase.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "QelUtils/QelUtils.h"

namespace {

// Subjective, normal, gas: the order the receiving service expects them in. Stops at the first
// refusal; false then, with the sender's reason.
bool SendMeasurements(const long (&ids)[3], std::string* err) {
  for (const long id : ids) {
    if (id == 0) continue;
    std::string scratch;
    if (!QelMuszMap2Xml::Current().SendRecord(id, &scratch, err, 1, 0)) return false;
  }
  return true;
}

}  // namespace

int QelTanusBase::DeleteInstrumentCertificate(QelMuszMap& map, std::string* err) {
  try {
    RdmTable certificate(dbNaplo, "MUSZER_TANUSITVANY");
    RdmTable values(dbNaplo, "MUSZERTAN_TAN_MEZO");
    if (openMttId.empty()) return 0;
    certificate.SetIndex("MTT_ID");
    certificate["MTT_ID"] = openMttId;
    if (certificate.Find("MTT_ID")) certificate.Delete(false);
    values.SetIndex("MTT_ID");
    values["MTT_ID"] = openMttId;
    while (values.Delete(false)) values["MTT_ID"] = openMttId;
    // The file blobs the values point at stay: a stored dump may still refer to them.
    if (!map.Categories().empty()) map.ModelMap::Clear();
    openMttId.clear();
    return 0;
  } catch (const std::exception& e) {
    if (err != nullptr) *err = e.what();
    return 10016;
  } catch (...) {
    return 10016;
  }
}

int QelTanusBase::StoreMapBlob(QelMuszMap& map, int* address, int* size, std::string* err) {
  try {
    const std::string text = DumpMap(map);
    // The zero byte goes with the text; the stored size is what the reader asks back for.
    int length = static_cast<int>(text.size() + 1);
    const int32_t at = fieldValueBlob.Write(text.c_str(), length);
    *address = at;
    *size = length;
    return 0;
  } catch (const DbDescError& e) {
    *err = e.what();
    return e.GetCode();
  }
}

int QelTanusBase::GetNextIntId(std::string table, int* value) {
  *value = 1;
  table = qelutils::ToUpper(table);
  // The read and the rewrite run in one write level, so two workplaces never draw one value.
  int rc = 0;
  try {
    rc = BeginTransaction("QelTanusBase::GetNextIntId");
  } catch (const QelExceptBase& e) {
    return e.GetCode();
  }
  if (rc != 0) return rc;
  int drawn = 1;
  try {
    RdmTable counters(dbNaplo, "NoxKNaploSys");
    counters.AddTableOption(rtoClearOnFailedFind);
    counters["TABLE_NAME"] = table;
    if (counters.Find("TABLE_NAME")) {
      const long last = counters["NEXTID"];
      if (last < 0 || last >= QelTransBase::kMaxCounter) {
        rc = QelTransBase::kCounterExhausted;
      } else {
        drawn = static_cast<int>(last + 1);
        counters["NEXTID"] = static_cast<long>(drawn);
        if (!counters.Update(false)) rc = 10002;
      }
    } else {
      counters["TABLE_NAME"] = table;
      counters["NEXTID"] = 1L;
      counters.Append();
    }
  } catch (const QelExceptBase& e) {
    rc = e.GetCode();
  } catch (...) {
    EndTransaction(false);
    throw;
  }
  int ended = 0;
  try {
    ended = EndTransaction(rc == 0);
  } catch (const QelExceptBase& e) {
    ended = e.GetCode();
  }
  if (rc == 0) rc = ended;
  if (rc == 0) *value = drawn;
  return rc;
}

int QelTanusBase::WriteXmlBlobHeader(int* address, int* size, std::string tanId, std::string gjId,
                                     std::string iglapszam, int* type, int* status, long normalId, long gasId,
                                     long subjId, int* xbhId, std::string* err) {
  int code = 0;
  try {
    RdmTable header(dbMuszer, "XML_BLOB_HEADER");
    RdmTable vehicle(dbNaplo, "GEPJARMU");
    int id = 0;
    if (const int rc = GetNextIntId("XML_BLOB_HEADER", &id); rc != 0) return rc;

    auto fill = [&](const std::string& plate, const std::string& sheet, const std::string& vin) {
      header.ClearRecBuffer();
      header["XBH_ID"] = static_cast<long>(id);
      header["XBH_BLOB_ADDR"] = static_cast<long>(*address);
      header["XBH_BLOB_SIZE"] = static_cast<long>(*size);
      header["TAN_ID"] = tanId;
      header["TAN_RENDSZAM"] = plate;
      header["XBH_IGLAPSZAM"] = sheet;
      header["GJ_ID"] = gjId;
      header["TAN_ALVAZSZAM"] = vin;
      header["XBH_TYPE"] = static_cast<long>(*type);
      header["XBH_STATUS"] = static_cast<long>(*status);
      int64_t seconds = 0;
      if (const int rc = trans.ServerSeconds(&seconds); rc != 0)
        DbDescError::RaiseCall(trans.Databases().GetConnection(), rc, QelErrPos());
      qelDate::QelDateTime now;
      now.FromUnixTime(static_cast<time_t>(seconds));
      // UTC, as every reader of the header takes it.
      header["XBH_DATUM"] = now.ToNumber(false);
      header["XBH_MERES_AZONOSITO_N"] = normalId;
      header["XBH_MERES_AZONOSITO_G"] = gasId;
      header["XBH_MERES_AZONOSITO_S"] = subjId;
      header.Append();
      *xbhId = id;
    };

    if (tanId.empty()) {
      vehicle["GJ_ID"] = gjId;
      if (!vehicle.Find("GJ_ID")) {
        code = 10002;
        *err = "A keresett gépjármű nem található!";
      } else {
        fill(vehicle["GJ_RENDSZAM"], "", vehicle["GJ_ALVAZSZAM"]);
      }
    } else {
      RdmView view(dbMap, "tanview", DbDescription::DefaultTableOptions());
      view.AddTable("TANUSITVANY", "NOXKNAPLO", "TANUSITVANY");
      RdmTable& certificate = *view["TANUSITVANY"];
      certificate["TAN_ID"] = tanId;
      if (!view.Find("TAN_ID")) {
        code = 10002;
        *err = "A keresett tanúsítvány nem található!";
      } else {
        fill(certificate["TAN_RENDSZAM"], iglapszam, certificate["TAN_ALVAZSZAM"]);
      }
    }
  } catch (const QelExceptBase& e) {
    *err = e.what();
    return e.GetCode();
  }
  if (code != 0) return code;

  // Nothing may leave for a header that is not committed: inside a transaction the posts wait
  // for its owner's commit and are dropped with its rollback (the row then stays unsent).
  const long ids[3] = {subjId, normalId, gasId};
  const int32_t connection = dbMap.GetConnection();
  if (aftercommit::IsOpen(connection)) {
    aftercommit::Queue(connection, [ids] {
      try {
        QelMuszMap2Xml::Current().PostSaved(ids);
      } catch (...) {
        // A post after the commit never changes what was stored; the row stays unsent.
      }
    });
    return 0;
  }
  // Joined to a transaction whose commit cannot be seen here: the unsent row waits for the
  // next send of every unsent row.
  if (trans.Depth() > 0) return 0;
  if (!SendMeasurements(ids, err)) return 10002;
  return 0;
}
