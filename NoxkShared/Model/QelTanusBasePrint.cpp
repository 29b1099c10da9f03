// Stored measurements loaded back into a map and handed to the printouts the deliverable binds:
// the certificate pages by the vehicle's fuel group, the lambda-calculation check and the
// first-registration certificate. The entry points open no transaction of their own: every
// caller prints after its commit.
#include <cstring>
#include <string>
#include <utility>

#include "DbIds/FixedIds.h"
#include "PrintServices.h"
#include "QelCliStl/RdmView.h"
#include "QelMuszMap.h"
#include "QelTanusBase.h"
#include "QelUtils/QelExcept.h"

namespace {

const char kNoPrintout[] = "A nyomtatvány nem érhető el!";
const char kStoredNotFound[] = "A tárolt mérés nem található!";
const char kNoPage[] = "A jármű üzemanyaga alapján nem határozható meg a nyomtatandó oldal!";
const char kNoLambda[] = "A méréshez nem tartozik lambda számítás!";

// A failed binding raised with its own text.
class BindFailure : public QelExceptBase {
public:
  BindFailure(int code, const std::string& text) : QelExceptBase(code) { message_ = text; }
};

int Refuse(std::string* err, const char* text) {
  if (err != nullptr) *err = text;
  return 10002;
}

}  // namespace

CertificatePrintServices& PrintServices() {
  static CertificatePrintServices services;
  return services;
}

void SetPrintServices(CertificatePrintServices services) { PrintServices() = std::move(services); }

QelTanusBase::QelTanusBase(int32_t connection) {
  std::string text;
  if (const int rc = Init(connection, &text); rc != 0) throw BindFailure(rc, text);
}

int QelTanusBase::LoadXmlBlob(QelMuszMap& map, int xbhId, std::string& haId, std::string* err) {
  std::string text;
  if (const int rc = map.QelTanusBase::Init(dbMap.GetConnection(), &text); rc != 0) {
    if (err != nullptr) *err = text;
    return rc;
  }
  RdmView view(dbMap, "xmlblobheaderview", DbDescription::DefaultTableOptions());
  view.AddTable("XML_BLOB_HEADER", "NOXKMUSZER", "XML_BLOB_HEADER");
  view.AddTable("GEPJARMU", "NOXKNAPLO", "GEPJARMU", "GJ_ID", "XML_BLOB_HEADER", "GJ_ID");
  RdmTable& header = *view["XML_BLOB_HEADER"];
  header["XBH_ID"] = static_cast<long>(xbhId);
  if (!view.Find("XBH_ID")) return Refuse(err, kStoredNotFound);
  const long size = header["XBH_BLOB_SIZE"];
  const long address = header["XBH_BLOB_ADDR"];
  const char* bytes = fieldValueBlob.ReadBlob(static_cast<int32_t>(address), static_cast<int>(size), false);
  // The stored text ends at its first zero byte; a compressed block reads back longer than stored.
  const int read = fieldValueBlob.GetSize();
  const size_t length = bytes == nullptr ? 0 : strnlen(bytes, read > 0 ? static_cast<size_t>(read) : 0);
  map.LoadFromText(std::string(bytes == nullptr ? "" : bytes, length));
  haId = static_cast<std::string>((*view["GEPJARMU"])["HA_ID"]);
  return 0;
}

int QelTanusBase::PrintTanPages(QelMuszMap& map, const std::string& haId, std::string* err) {
  const int group = GetFuelGroup(haId);
  if (group != 3 && group != 4 && group != 5) return Refuse(err, kNoPage);
  const auto& page = PrintServices().CertificatePage;
  if (!page) return Refuse(err, kNoPrintout);
  const int level = GetLogLevel();
  if (group != 4) page(map, 3, level);
  if (group != 3) page(map, 4, level);
  return 0;
}

int QelTanusBase::PrintLambdaCheck(QelMuszMap& map, std::string* err) {
  const auto& page = PrintServices().LambdaPage;
  if (!page) return Refuse(err, kNoPrintout);
  QelMuszMap lambda;
  std::string text;
  if (const int rc = lambda.QelTanusBase::Init(dbMap.GetConnection(), &text); rc != 0) {
    if (err != nullptr) *err = text;
    return rc;
  }
  std::string loadErr;
  if (const int rc = lambda.LoadCertificateKind(ids::noxkmuszer::TAN_FAJTA::kAL, &loadErr); rc != 0) {
    if (err != nullptr) *err = loadErr;
    return rc;
  }
  map.CopyDataTo(&lambda);
  std::string normalId;
  std::string gasId;
  map.GetValue("BELSO_MERESAZON", &normalId);
  map.GetValue("BELSO_MERESAZON_GAZOS", &gasId);
  if (!normalId.empty()) page(lambda, 3);
  if (!gasId.empty()) page(lambda, 4);
  return 0;
}

int QelTanusBase::PrintCertificate(int xbhId, bool lambda, std::string* err) {
  try {
    QelMuszMap map;
    std::string haId;
    if (const int rc = LoadXmlBlob(map, xbhId, haId, err); rc != 0) return rc == 10015 ? rc : 10002;
    if (!lambda) return PrintTanPages(map, haId, err);
    if (!map.HasLambdaCheck()) return Refuse(err, kNoLambda);
    return PrintLambdaCheck(map, err);
  } catch (const QelExceptBase& e) {
    if (err != nullptr) *err = e.what();
    return e.GetCode();
  }
}

int QelTanusBase::PrintLoaded(QelMuszMap& map, const std::string& haId, bool lambda, std::string* err, bool pages) {
  try {
    const int group = GetFuelGroup(haId);
    if (group != 3 && group != 4 && group != 5) return Refuse(err, kNoPage);
    const bool withLambda = lambda && map.HasLambdaCheck();
    // A printout this deliverable lacks stops the request before anything is printed.
    if ((pages && !PrintServices().CertificatePage) || (withLambda && !PrintServices().LambdaPage))
      return Refuse(err, kNoPrintout);
    if (pages)
      if (const int rc = PrintTanPages(map, haId, err); rc != 0) return rc;
    return withLambda ? PrintLambdaCheck(map, err) : 0;
  } catch (const QelExceptBase& e) {
    if (err != nullptr) *err = e.what();
    return e.GetCode();
  }
}

int QelTanusBase::PrintIssuedCertificate(int xbhId, bool lambda, std::string* err, bool pages) {
  try {
    QelMuszMap map;
    std::string haId;
    if (const int rc = LoadXmlBlob(map, xbhId, haId, err); rc != 0) return rc == 10015 ? rc : 10002;
    return PrintLoaded(map, haId, lambda, err, pages);
  } catch (const QelExceptBase& e) {
    if (err != nullptr) *err = e.what();
    return e.GetCode();
  }
}

int QelTanusBase::PrePrintCertificate(QelMuszMap& source, std::string haId, bool lambda, std::string* err, bool pages) {
  try {
    // The caller's map is only read: the printouts get a copy of it.
    QelMuszMap map;
    map = source;
    return PrintLoaded(map, haId, lambda, err, pages);
  } catch (const QelExceptBase& e) {
    if (err != nullptr) *err = e.what();
    return e.GetCode();
  }
}

int QelTanusBase::PrintFirstRegistration(int xbhId, std::string* err) {
  try {
    const auto& print = PrintServices().FirstRegistration;
    if (!print) return Refuse(err, kNoPrintout);
    QelMuszMap map;
    std::string haId;
    if (const int rc = LoadXmlBlob(map, xbhId, haId, err); rc != 0) return rc == 10015 ? rc : 10002;
    print(map);
    return 0;
  } catch (const QelExceptBase& e) {
    if (err != nullptr) *err = e.what();
    return e.GetCode();
  }
}
