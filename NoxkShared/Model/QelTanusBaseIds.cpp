// The model's record ids: drawn through its transaction base from the counters of the station
// databases, and the subjective measurement id of an instrument certificate.
#include <charconv>

#include "QelMuszMap.h"
#include "QelTanusBase.h"
#include "QelUtils/QelExcept.h"

int QelTanusBase::GetNextId(std::string database, std::string table, std::string* id) {
  return trans.GetNextId(database, table, id);
}

int QelTanusBase::GenerateId(std::string database, std::string counter, std::string* id) {
  return GetNextId(database, counter, id);
}

bool QelTanusBase::GetSubjMeresId(QelMuszMap& map, long* id, std::string* err) {
  *id = 0;
  try {
    std::string text;
    if (!GetData(map, "BELSO_MERESAZON_SZUBJ", &text)) {
      *err = "A tanúsítvány nem tartalmaz szubjektív mérésazonosítót.";
      return false;
    }
    long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value == 0) {
      RdmTable certificates(dbNaplo, "MUSZER_TANUSITVANY");
      certificates.SetNextIdName("MUSZERES_MERES_NEXTID");
      *id = certificates.GetNextId();
      return true;
    }
    *id = value;
    return SetData(map, "BELSO_MERESAZON_SZUBJ", "", err);
  } catch (const QelExceptBase& e) {
    *err = e.what();
    return false;
  }
}
