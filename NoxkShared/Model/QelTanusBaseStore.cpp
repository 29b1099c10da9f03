// The stored field values of an instrument certificate (MUSZERTAN_TAN_MEZO): the storing setter,
// the save of every checked field, the reload of a stored certificate, the hash mark reader and
// the dump of the model into a file of the data folder; with the measurement map's entries.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "QelCliStl/DbDescError.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"
#include "QelUtils/Files.h"
#include "QelUtils/QelExcept.h"
#include "RecordText_p.h"
#include "Win/DataFolder.h"

namespace {

const char kStoreBanner[] = "--- QelTanusBase::SetData --------------------------------------";
const char kStoreDone[] = "--- QelTanusBase::SetData Sikeres ------------------------------";
// A refusal before the row is touched, and a failure while it is written: two line lengths.
const char kStoreRefused[] = "--- QelTanusBase::SetData Sikertelen ---------------------------";
const char kStoreFailed[] = "--- QelTanusBase::SetData Sikertelen --------------------";
static_assert(sizeof kStoreBanner - 1 == 64 && sizeof kStoreDone - 1 == 64 && sizeof kStoreRefused - 1 == 64);
static_assert(sizeof kStoreFailed - 1 == 57);

// The widths of MTM_NAME and MTTM_ERTEK less their terminating zero.
constexpr size_t kNameWidth = 80;
constexpr size_t kValueWidth = 254;

constexpr const char* kBlobUnit = "Common/Include/QelCliStl/RdmFileBlobFld";

// "address,size" of a type-8 row: the comma at the second character or later.
bool SplitBlobRef(const std::string& text, long* address, long* size) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos || comma == 0) return false;
  *address = records::Atol(text.substr(0, comma));
  *size = records::Atol(text.substr(comma + 1));
  return true;
}

}  // namespace

// The model changes before the row: a value the in-memory setter refuses writes no blob and no
// row. Blob and row are one level of the model's transaction, so a failed row write leaves the
// old block and row together.
int QelTanusBase::SetData(QelMuszMap& map, const char* mttId, std::string name, std::string value, std::string* err) {
  bool refused = false;
  return StoreField(map, mttId, std::move(name), std::move(value), err, &refused);
}

int QelTanusBase::StoreField(QelMuszMap& map, const char* mttId, std::string name, std::string value, std::string* err,
                             bool* refused, RdmTable* rows, std::unordered_set<std::string>* storedNames) {
  std::string spare;
  if (err == nullptr) err = &spare;
  *refused = false;
  logger.LogText(kStoreBanner);
  logger.LogParam(4, name.c_str(), value.c_str(), 16, 0, "");

  int type = -1;
  if (const int rule = ApplyVirtualField(map, name, value, err, false); rule > 0) {
    // The instrument check answers 10002 for an instrument it refuses, else a database code.
    *refused = rule == 10002;
    return rule;
  } else if (rule < 0) {
    if (!GetFieldType(map, name, &type)) {
      logger.LogText("A mező adattípusa nem azonosítható!");
      logger.LogText(kStoreRefused);
      *refused = true;
      return 10002;
    }
    if (!SetDictionaryText(map, name, value, err)) {
      *refused = true;
      return 10002;
    }
  }

  const bool blob = type == 8;
  const std::string id = mttId != nullptr ? mttId : "";
  auto failed = [&](int code) {
    logger.LogParam(4, name.c_str(), value.c_str(), 16, code, "");
    logger.LogText(kStoreFailed);
    return code;
  };
  try {
    std::optional<RdmTable> own;
    if (rows == nullptr) rows = &own.emplace(dbNaplo, "MUSZERTAN_TAN_MEZO");
    RdmTable& values = *rows;
    if (blob && fieldValueBlob.GetAlias().empty())
      throw DbDescError(2015, QelErrPos(kBlobUnit, "RdmFileBlobFld::Write", 40), StrVector());
    if (!SetData(map, name.c_str(), value, err)) {
      logger.LogText(kStoreFailed);
      *refused = true;
      return 10002;
    }
    if (const int begun = BeginTransaction("QelTanusBase::SetData"); begun != 0) return failed(begun);
    int rc = 0;
    try {
      const std::string storedName = name.substr(0, kNameWidth);
      bool found = false;
      if (storedNames == nullptr || storedNames->count(storedName) != 0) {
        values.SetIndex("MTT_NAME");
        values["MTT_ID"] = id;
        values["MTM_NAME"] = storedName;
        found = values.Find("MTT_NAME");
      }
      std::string stored = value;
      if (blob) {
        // A re-store writes over the row's own block rather than leaving it behind.
        long address = 0, size = 0;
        const int32_t own =
            found && SplitBlobRef(values["MTTM_ERTEK"], &address, &size) && address > 0 ? int32_t(address) : 0;
        int length = static_cast<int>(value.size() + 1);
        const int32_t at = fieldValueBlob.WriteBlob(value.c_str(), &length, false, own);
        stored = std::to_string(at) + "," + std::to_string(length);
      }
      if (!found) {
        values.ClearRecBuffer();
        values["MTT_ID"] = id;
        values["MTM_NAME"] = storedName;
      }
      values["MTTM_ERTEK"] = stored.substr(0, kValueWidth);
      values["HASHMARK"] = IsHashMarked(map, name) ? "1" : "0";
      if (found) {
        values.Update(true);
      } else {
        values.Append();
        if (storedNames != nullptr) storedNames->insert(storedName);
      }
    } catch (const DbDescError& e) {
      rc = e.GetCode();
    } catch (...) {
      EndTransaction(false);
      throw;
    }
    const int end = EndTransaction(rc == 0);
    if (rc == 0) rc = end;
    if (rc != 0) return failed(rc);
    logger.LogText(kStoreDone);
    return 0;
  } catch (const DbDescError& e) {
    return failed(e.GetCode());
  }
}

int QelTanusBase::LoadCertificateFields(QelMuszMap& map, std::string mttId, std::string* err) {
  std::string spare;
  if (err == nullptr) err = &spare;
  RdmTable rows(dbNaplo, "MUSZER_TANUSITVANY");
  RdmTable values(dbNaplo, "MUSZERTAN_TAN_MEZO");
  try {
    rows.SetIndex("MTT_ID");
    rows["MTT_ID"] = mttId;
    openMttId.clear();
    if (!rows.Find("MTT_ID")) {
      *err = "A megadott műszeres tanúsítvány (MTT_ID=\"" + mttId + "\") nem található!";
      return 10002;
    }
    const int loaded = LoadCertificateKind(map, static_cast<std::string>(rows["MTT_FORM"]), err);
    if (loaded == 0) {
      std::vector<std::string> names;
      GetCheckedFieldNames(map, &names);
      values.SetIndex("MTT_NAME");
      for (const std::string& name : names) {
        values["MTT_ID"] = mttId;
        values["MTM_NAME"] = name;
        if (!values.Find("MTT_NAME")) continue;
        const std::string text = values["MTTM_ERTEK"];
        int type = -1;
        if (!GetFieldType(map, name, &type)) return 10002;
        std::string value = text;
        long address = 0, size = 0;
        if (type == 8 && SplitBlobRef(text, &address, &size)) {
          value.clear();
          if (size != 0) {
            if (fieldValueBlob.GetAlias().empty())
              throw DbDescError(2015, QelErrPos(kBlobUnit, "RdmFileBlobFld::Read", 37), StrVector());
            const char* bytes = fieldValueBlob.ReadBlob(int32_t(address), int(size), false);
            const int length = fieldValueBlob.GetSize();
            if (bytes != nullptr && length > 0) value.assign(bytes, strnlen(bytes, size_t(length)));
          }
        }
        if (!SetData(map, name.c_str(), value, err)) return 10002;
        if (values["HASHMARK"] == "1") SetHashMark(map, name, true);
      }
    }
    if (const int rc = LoadInstruments(instruments); rc != 0) {
      *err = "A műszerek adatainak betöltése nem sikerült!";
      return rc;
    }
    // A certificate whose kind did not load is no certificate to store into.
    if (loaded == 0) openMttId = mttId;
    return loaded;
  } catch (const QelExceptBase& e) {
    *err = e.what();
    return e.GetCode();
  }
}

bool QelTanusBase::IsHashMarked(const QelMuszMap& map, std::string name) const {
  const std::string* mark = map.FindValue("ELLENORIZENDO", "HASHMARK", name);
  return mark != nullptr && *mark == "1";
}

// Only a plain name of the data folder is written, and only over a regular file of this account:
// a folder part or an empty name is no file name (705); a link or another's file is passed over.
std::string QelTanusBase::DumpMapToFile(QelMuszMap& map, const std::string& fileName) {
  std::string text = DumpMap(map);
  text.resize(strnlen(text.c_str(), text.size()));
  std::string name = fileName;
  if (name.rfind("./", 0) == 0) name.erase(0, 2);
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
    throw QelFileExcept(705, StrVector(fileName));
  std::string path;
  try {
    path = win::DataFile(name);
  } catch (const std::exception&) {
    return text;
  }
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) return text;
  Files file;
  if (!file.Open(path.c_str(), "W+s", false, false)) return text;
  ::chmod(path.c_str(), 0600);
  file.Write(text.data(), static_cast<uint32_t>(text.size()), nullptr, true);
  file.CloseFile(false);
  return text;
}

int QelMuszMap::CreateMtt(std::string gjId, std::string dolId) {
  return QelTanusBase::CreateMtt(*this, std::move(gjId), std::move(dolId));
}

int QelMuszMap::StoreValue(const char* mttId, std::string name, std::string value, std::string* err) {
  std::string spare;
  if (err == nullptr) err = &spare;
  if (mttId == nullptr || openMttId.empty() || openMttId != mttId) {
    *err = "A keresett tanúsítvány nem található!";
    return 10002;
  }
  const std::string id = openMttId;
  return QelTanusBase::SetData(*this, id.c_str(), std::move(name), std::move(value), err);
}

// States: not begun -> one level of the model's transaction -> ended. A value its checks refuse
// (an instrument lapsed since it was accepted, say) is passed over and keeps its earlier row; a
// failed write or an exception ends the level with rollback, so nothing of the save stays, and
// inside a caller's transaction that makes the caller's commit fail.
int QelMuszMap::Save(std::string* err) {
  std::string spare;
  if (err == nullptr) err = &spare;
  int rc = 0;
  try {
    RdmTable rows(dbNaplo, "MUSZER_TANUSITVANY");
    if (const int begun = BeginTransaction("QelMuszMap::Save"); begun != 0) return begun;
    try {
      rows.SetIndex("MTT_ID");
      rows["MTT_ID"] = openMttId;
      if (openMttId.empty() || !rows.Find("MTT_ID")) {
        rc = 10002;
      } else {
        std::vector<std::string> names;
        GetCheckedFieldNames(names);
        const std::string id = openMttId;
        RdmTable values(dbNaplo, "MUSZERTAN_TAN_MEZO");
        // The certificate's rows read once: a field without one (every field of a new test) is
        // written without a look-up of its own.
        std::unordered_set<std::string> storedNames;
        values["MTT_ID"] = id;
        if (values.Select("MTT_ID", 5))
          while (values.Fetch()) storedNames.insert(static_cast<std::string>(values["MTM_NAME"]));
        for (const std::string& name : names) {
          std::string value;
          if (!GetData(*this, name, &value)) continue;
          std::string why;
          bool refused = false;
          const int stored = StoreField(*this, id.c_str(), name, value, &why, &refused, &values, &storedNames);
          if (stored == 0 || refused) continue;
          *err = "A(z) " + name + " mező nem tárolható (" + std::to_string(stored) + ")" +
                 (why.empty() ? std::string("!") : ": " + why);
          rc = 10002;
          break;
        }
      }
    } catch (const QelExceptBase& e) {
      rc = e.GetCode();
      *err = e.what();
    } catch (...) {
      EndTransaction(false);
      throw;
    }
    const int end = EndTransaction(rc == 0);
    return rc != 0 ? rc : end;
  } catch (const QelExceptBase& e) {
    *err = e.what();
    return e.GetCode();
  }
}

std::string QelMuszMap::DumpMapToFile(const std::string& fileName) {
  return QelTanusBase::DumpMapToFile(*this, fileName);
}
