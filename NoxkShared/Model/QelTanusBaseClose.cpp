// The end of an instrument test: the close with its end result (remarks, dwell-angle mean, end
// time, stored values and the row's close), the drop of a broken-off test's data into a stored
// measurement, and the measurement map's two entries for them.
//
// Both run in one transaction of the model and are whole or not at all. States of the row's
// lock: held before the call (kept whatever happens) or taken by the call's own creation of the
// row (released again when the call fails); a close releases it only after its commit. A call
// that fails puts the model and the instrument-certificate id back as they were, so a retry
// writes its remark lines once.
#include <string>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "QelUtils/QelUtils.h"
#include "RecordText_p.h"

namespace {

const char kInUse[] = "A mérési tanúsítvány már használatban van.";
const char kCreateFailed[] = "A műszeres tanúsítvány létrehozása sikertelen!";
const char kCloseFailed[] = "A műszeres tanúsítvány lezárása sikertelen!";

// The model and the test's id at the call, and the lock a creation during the call took.
class CallSnapshot {
public:
  CallSnapshot(QelTanusBase& model, QelMuszMap& map) : model_(model), map_(map), saved_(map), id_(model.openMttId) {}

  // A creation that got as far as the row's lock leaves the model on the row's id.
  void NoteCreated() {
    if (model_.openMttId != id_) createdId_ = model_.openMttId;
  }

  void Restore() {
    if (const int32_t lockNo = DbHandler::RecordCounter(createdId_); !createdId_.empty() && lockNo >= 0) {
      try {
        RdmTable rows(model_.dbNaplo, "MUSZER_TANUSITVANY");
        rows.UnlockRecord(lockNo);
      } catch (const QelExceptBase&) {
        // A lock the server no longer knows needs no release.
      }
    }
    static_cast<ModelMap&>(map_) = saved_;
    model_.openMttId = id_;
  }

private:
  QelTanusBase& model_;
  QelMuszMap& map_;
  const ModelMap saved_;
  const std::string id_;
  std::string createdId_;
};

// This connection's hold on the row's lock (its own is granted again); false when another
// workplace holds it.
bool HoldRow(QelTanusBase& model, const std::string& mttId) {
  const int32_t lockNo = DbHandler::RecordCounter(mttId);
  if (lockNo < 0) return true;
  RdmTable rows(model.dbNaplo, "MUSZER_TANUSITVANY");
  std::string holder;
  return rows.LockRecord(lockNo, holder);
}

// A bound of the dwell angle: the factory limit when filled, else the regulation limit.
long DwellBound(QelTanusBase& model, QelMuszMap& map, const char* factory, const char* regulation) {
  std::string value;
  model.GetData(map, factory, &value);
  if (value.empty()) model.GetData(map, regulation, &value);
  return records::Atol(value);
}

// One level of the model's transaction around `steps`: committed when they return 0. The result
// is the steps' code, else the commit's (with `commitText`). Other exceptions end the level
// with a rollback and pass on.
template <class Steps>
int InTransaction(QelTanusBase& model, const char* name, std::string* err, const char* commitText, Steps steps) {
  int begun = 0;
  try {
    begun = model.BeginTransaction(name);
  } catch (const QelExceptBase& e) {
    *err = e.what();
    return e.GetCode();
  }
  if (begun != 0) {
    *err = DbHandler::GetErrorText(begun);
    return begun;
  }
  int result = 0;
  try {
    result = steps();
  } catch (const QelExceptBase& e) {
    result = e.GetCode();
    *err = e.what();
  } catch (...) {
    model.EndTransaction(false);
    throw;
  }
  int ended = 0;
  try {
    ended = model.EndTransaction(result == 0);
  } catch (const QelExceptBase& e) {
    ended = e.GetCode();
  }
  if (result == 0 && ended != 0) {
    result = ended;
    *err = commitText != nullptr ? std::string(commitText) : DbHandler::GetErrorText(ended);
  }
  return result;
}

}  // namespace

int QelTanusBase::CloseTanusitvany(QelMuszMap& map, std::string vId, std::string gjId, int status, bool obdRemeasured,
                                   std::string* err) {
  std::string spare;
  if (err == nullptr) err = &spare;
  std::string resultName;
  std::string resultId;
  try {
    RdmTable results(dbMuszer, "VEGEREDMENY");
    results.ClearRecBuffer();
    results["V_ID"] = vId;
    if (!results.Find("V_ID")) {
      *err = "A megadott végeredmény nem ismert!";
      return 10002;
    }
    resultName = static_cast<std::string>(results["V_NEV"]);
    resultId = static_cast<std::string>(results["V_ID"]);
  } catch (const QelExceptBase& e) {
    *err = e.what();
    return e.GetCode();
  }

  CallSnapshot snapshot(*this, map);
  int result = 0;
  try {
    result = InTransaction(*this, "QelTanusBase::CloseTanusitvany", err, kCloseFailed, [&]() -> int {
      std::string ignored;
      if (openMttId.empty()) {
        std::string issuer;
        if (!GetData(map, "TANUSITVANYADO_AZON", &issuer)) {
          *err = "A tanúsítványadó nincs beállítva!";
          return 10002;
        }
        const int rc = CreateMtt(map, gjId, issuer);
        snapshot.NoteCreated();
        if (rc != 0) {
          *err = kCreateFailed;
          return rc;
        }
      }
      if (!HoldRow(*this, openMttId)) {
        *err = kInUse;
        return 20002;
      }
      std::string remark;
      if (!GetData(map, "MEGJEGYZES", &remark)) {
        *err = "A megjegyzés mező nem található a tanúsítványban!";
        return 10002;
      }
      const std::string kind = GetTanusitvanyTipus(map);
      // The caller's text stays as it was on success.
      std::string why;
      if (const int rc = SetMttForm(openMttId, kind, &why); rc != 0) {
        *err = why;
        return rc;
      }
      // A broken-off test got its remarks when its data were dropped.
      if (status != 2) {
        AddRegulationLimits(map);
        AddLimitRemarks(map);
        if (AddTemperatureRemarks(map, obdRemeasured, err) != 0) return 10002;
      }
      namespace kinds = ids::noxkmuszer::TAN_FAJTA;
      if (kind == kinds::kA1 || kind == kinds::kA2 || kind == kinds::k2U) {
        const long lower = DwellBound(*this, map, "GY_ZARASSZOG_MIN", "F_ZARASSZOG_MIN");
        const long upper = DwellBound(*this, map, "GY_ZARASSZOG_MAX", "F_ZARASSZOG_MAX");
        const double mean = static_cast<double>(lower + upper) * 0.5;
        if (!SetData(map, "ZARASSZOG_HATARERTEKEK_ATLAG", qelutils::ToString(mean, -1), err)) return 10002;
      }
      qelDate::QelDateTime now;
      now.SetNow();
      if (!SetData(map, "FELULVIZSG_VEGE", now.Format("%Y.%m.%d. %H:%M:%S", true), err)) return 10002;
      if (!SetData(map, "OSSZESEN_EREDMENY", resultName, err)) return 10002;
      if (!SetData(map, "OSSZESEN_EREDMENY_ID", resultId, err)) return 10002;
      if (const int rc = map.Save(err); rc != 0) return rc;
      if (const int rc = CloseMtt(map, gjId, status, resultId); rc != 0) {
        *err = kCloseFailed;
        return rc;
      }
      return 0;
    });
  } catch (...) {
    snapshot.Restore();
    throw;
  }
  if (result != 0) snapshot.Restore();
  return result;
}

int QelMuszMap::DropDatas(QelTanusBase& model, QelMuszMap& map, std::string gjId, std::string dolId, bool newStart,
                          bool obdRemeasured, std::string* err) {
  std::string spare;
  if (err == nullptr) err = &spare;
  CallSnapshot snapshot(model, map);
  std::string ignored;
  model.AddRegulationLimits(map);
  model.AddLimitRemarks(map);
  if (model.AddTemperatureRemarks(map, obdRemeasured, err) != 0) {
    snapshot.Restore();
    return 10002;
  }
  std::string remark;
  model.GetData(map, "MEGJEGYZES", &remark);
  model.SetData(map, "MEGJEGYZES", "Megszakított vizsgálat.\r\n" + remark, &ignored);

  auto readId = [&](const char* field) {
    std::string value;
    model.GetData(map, field, &value);
    return records::Atol(value);
  };
  // The map as it stands now, in a file blob with its header; 0 or the failing step's code.
  auto store = [&](const std::string& vehicle) {
    const long normal = readId("BELSO_MERESAZON");
    const long gas = readId("BELSO_MERESAZON_GAZOS");
    const long subjective = readId("BELSO_MERESAZON_SZUBJ");
    int address = 0;
    int size = 0;
    std::string why;
    if (model.StoreMapBlob(map, &address, &size, &why) != 0) {
      *err = "A blobba mentés nem sikerült!";
      return 10002;
    }
    int type = 1;
    int status = 0;
    int xbhId = 0;
    return model.WriteXmlBlobHeader(&address, &size, "", vehicle, "", &type, &status, normal, gas, subjective, &xbhId,
                                    err);
  };

  int result = 0;
  try {
    result = InTransaction(model, "QelMuszMap::DropDatas", err, nullptr, [&]() -> int {
      RdmTable rows(model.dbNaplo, "MUSZER_TANUSITVANY");
      rows.ClearRecBuffer();
      rows.SetIndex("MTT_ID");
      rows["MTT_ID"] = model.openMttId;
      if (!model.openMttId.empty() && rows.Find("MTT_ID")) {
        const std::string vehicle = static_cast<std::string>(rows["GJ_ID"]);
        if (!HoldRow(model, model.openMttId)) {
          *err = kInUse;
          return 20002;
        }
        return store(vehicle);
      }

      std::string serial;
      model.GetData(map, "MUSZER_GYARISZAM", &serial);
      if (serial.empty()) map.SetValue("MUSZER_GYARISZAM", "1111111", &ignored);
      if (const int rc = map.CreateMtt(gjId, dolId); rc != 0) {
        snapshot.NoteCreated();
        *err = rc == 20002 ? kInUse : kCreateFailed;
        return rc;
      }
      snapshot.NoteCreated();
      int rc = store(gjId);
      if (newStart) {
        long subjId = 0;
        std::string why;
        if (!model.GetSubjMeresId(map, &subjId, &why)) {
          *err = why;
          return 10002;
        }
        map.SetValue("BELSO_MERESAZON_SZUBJ", std::to_string(subjId), &ignored);
        map.SetValue("BELSO_MERESAZON_GAZOS", "", &ignored);
        map.SetValue("BELSO_MERESAZON", "", &ignored);
      }
      return rc;
    });
  } catch (...) {
    snapshot.Restore();
    throw;
  }
  if (result != 0) {
    snapshot.Restore();
    return result;
  }
  for (const char* field : {"MEGJEGYZES", "N_MEGJEGYZES_MUSZERES", "G_MEGJEGYZES_MUSZERES", "MERT_ERTEKEK_EREDMENY",
                            "MERT_ERTEKEK_EREDMENY_ID", "N_MINOSITES_ALAPJA_KOD", "G_MINOSITES_ALAPJA_KOD"})
    model.SetData(map, field, "", &ignored);
  return 0;
}

int QelMuszMap::CloseTanusitvany(std::string vId, std::string gjId, int status, bool obdRemeasured, std::string* err) {
  return QelTanusBase::CloseTanusitvany(*this, vId, gjId, status, obdRemeasured, err);
}

int QelMuszMap::CallDropDatas(std::string gjId, std::string dolId, bool newStart, bool obdRemeasured,
                              std::string* err) {
  return DropDatas(*this, *this, gjId, dolId, newStart, obdRemeasured, err);
}

int QelMuszMap::DropAndClose(const char* transaction, std::string gjId, std::string dolId, bool newStart,
                             bool obdRemeasured, std::string* err) {
  std::string spare;
  if (err == nullptr) err = &spare;
  CallSnapshot snapshot(*this, *this);
  int result = 0;
  try {
    result = InTransaction(*this, transaction, err, nullptr, [&]() -> int {
      const int dropped = DropDatas(*this, *this, gjId, dolId, newStart, obdRemeasured, err);
      // A row the drop created goes with the rollback, and so does its lock.
      snapshot.NoteCreated();
      if (dropped != 0) return dropped;
      return QelTanusBase::CloseTanusitvany(*this, ids::noxkmuszer::VEGEREDMENY::kFailed, gjId, 2, obdRemeasured, err);
    });
  } catch (...) {
    snapshot.Restore();
    throw;
  }
  if (result != 0) snapshot.Restore();
  return result;
}
