// The shared steps of the replacement and first-registration measurement records.
#include "MeasurementRecord.h"

#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "TdmShared.h"
#include "Utanusitvanybase.h"
#include "Vcl/MessageBox.h"

namespace measurement_record {

using fieldtext::Text;

// Carries a certificate page's data into a QelMuszMap and stores the result. Context::Of gathers
// the records, and PrepareMap initialises the map and loads a certificate kind into it, so it has
// to run before the steps that set values. TakeSerial, SetIdentificationFields and
// SetFactoryLimits then fill fields, and Store hands the map over with parameters such as those
// from CommonParams. OpenedDatabases can be passed to PrepareMap to reuse opened tablespaces and
// loaded kinds between calls. Messages go out through the Services callbacks, which may be left
// empty.
Context Context::Of(const TTanusitvanyBase& c) {
  Context r;
  r.vehicle = c.Gepjarmu_;
  r.fuel = c.Hajtoanyag_;
  r.engine = c.MotorkivKeverek;
  r.vehicleKind = c.GepjFajta;
  r.environmentalClass = c.Osztaly_;
  r.use = c.SzolgHasz;
  r.classificationName = c.BesorolasNev;
  r.owner = c.Ugyfel_;
  r.ownerAddress = c.UgyfelCim;
  r.sheetType = c.IglapTipus;
  r.clerk = c.Ugyintezo;
  r.issuer = c.Tanusitvanyado;
  r.log = c.Naplo_;
  r.certificate = c.Tanusitvany_;
  r.createdCertificateId = c.UjTanusitvanyId;
  return r;
}

// Both callbacks capture by reference, so shared and context must outlive the returned Services
// and every copy of it.
Services StationServices(TdmShared& shared, TTanusitvanyBase& context) {
  Services services;
  services.setInstrumentSerial = [&context](QelMuszMap& map) { context.SetInstrumentSerial(map); };
  services.showError = [&shared](const std::string& caption, const std::string& text) {
    shared.ShowMessage(caption, text, vcl::MB_OK | vcl::MB_ICONERROR);
  };
  return services;
}

// The first matching row wins. The pointer leads into the caller's grid, so it must not be used
// after the grid is gone or its rows have moved; null means no row has that type.
const GridRow* FindGridRow(const Grid& grid, const std::string& measurementType) {
  for (const GridRow& row : grid)
    if (row.measurementType == measurementType) return &row;
  return nullptr;
}

// A column below 0 or past the end of the row reads as empty text, so callers need not check the
// length of short rows.
std::string CellText(const GridRow& row, int column) {
  return column >= 0 && static_cast<size_t>(column) < row.cells.size() ? row.cells[static_cast<size_t>(column)]
                                                                       : std::string();
}

// 20240315 becomes "2024.03.15". The length test in part matters because substr throws when it
// starts past the end; a shorter number leaves the later parts empty, so 0 gives "0..".
std::string DottedDate(int32_t yyyymmdd) {
  const std::string t = std::to_string(yyyymmdd);
  auto part = [&t](size_t from, size_t count) { return from < t.size() ? t.substr(from, count) : std::string(); };
  return part(0, 4) + "." + part(4, 2) + "." + part(6, 2);
}

// Holds one connection at a time. Asking for another discards the databases and the kinds
// together, because the kept maps were initialised on those databases.
const DbDescMap* OpenedDatabases::For(int32_t connection) {
  if (databases_ && connection_ == connection) return databases_.get();
  databases_.reset();
  kinds_.clear();
  try {
    auto databases = std::make_unique<DbDescMap>();
    databases->SetConnection(connection);
    // Nothing is cached until opening has succeeded, so after a failure the caller gets null and
    // the next call tries again.
    if (!databases->OpenAllTablespaces()) return nullptr;
    databases_ = std::move(databases);
    connection_ = connection;
  } catch (...) {
    // The map's own binding reports what went wrong.
  }
  return databases_.get();
}

// The cache keeps ownership. The pointer is good until For switches connection or KeepKind
// replaces the same kind.
const QelMuszMap* OpenedDatabases::Kind(const std::string& tafId) const {
  const auto held = kinds_.find(tafId);
  return held != kinds_.end() ? held->second.get() : nullptr;
}

// Keeping a kind is optional: without open databases, or when Init fails, it is silently skipped
// and the kind is simply loaded again next time.
void OpenedDatabases::KeepKind(const std::string& tafId, const QelMuszMap& loaded) {
  if (!databases_) return;
  auto kept = std::make_unique<QelMuszMap>();
  if (kept->Init(*databases_) != 0) return;
  *kept = loaded;
  kinds_[tafId] = std::move(kept);
}

int PrepareMap(QelMuszMap& map, int32_t connection, const Context& context, const std::string& letter,
               const Services& services, bool reportFailures, std::string& err, OpenedDatabases* opened) {
  auto show = [&services](const std::string& text) {
    if (services.showError) services.showError("Hiba!", text);
  };
  static const char* const kNoKind = "Nem határozható meg, hogy a jármű milyen tanúsítvány csoportba tartozik!";
  // Null either when the caller passed no cache or when opening failed. Both cases fall back to
  // initialising the map by connection number, and the cache is then left alone for the rest of
  // the call.
  const DbDescMap* databases = opened != nullptr ? opened->For(connection) : nullptr;
  if (const int rc = databases != nullptr ? map.Init(*databases) : map.Init(connection); rc != 0) return rc;
  QelTanusBase::KindList kinds;
  if (const int rc = map.GetAllowedCertificateKinds(Text(context.fuel.HA_ID), Text(context.environmentalClass.KVO_ID),
                                                    letter, kinds);
      rc != 0) {
    if (reportFailures) show(kNoKind);
    return rc;
  }
  // An empty list is shown to the user even when reportFailures is false, unlike a failed lookup.
  // The early return also guarantees that begin() below points at a real entry.
  if (kinds.empty()) {
    show(kNoKind);
    return 10002;
  }
  // Positions are "0", "1", ...: the first listed kind is "0".
  auto first = kinds.find("0");
  if (first == kinds.end()) first = kinds.begin();
  const std::string tafId = first->second["TAF_ID"];
  const QelMuszMap* loaded = databases != nullptr ? opened->Kind(tafId) : nullptr;
  int rc = 0;
  if (loaded != nullptr) {
    // Copying the kept map saves loading the kind, but its station data dates from an earlier call
    // and is therefore read again.
    map = *loaded;
    rc = map.ReloadStationData(&err);
  } else {
    rc = map.LoadCertificateKind(tafId, &err);
    // Kept straight after loading, before the serial or any vehicle and owner fields are set, so
    // one certificate's values do not reach the next through the cache.
    if (rc == 0 && databases != nullptr) opened->KeepKind(tafId, map);
  }
  if (rc != 0 && reportFailures) show(err);
  return rc;
}

// If no number can be drawn, the function returns before touching the map. The instrument callback
// runs last, when SORSZAM has already been set.
int TakeSerial(QelMuszMap& map, const Services& services, std::string& err) {
  std::string serial;
  int32_t counter = 0;
  if (const int rc = map.TakeNextCertificateNumber(&serial, &counter); rc != 0) return rc;
  map.SetValue("SORSZAM", serial, &err);
  if (services.setInstrumentSerial) services.setInstrumentSerial(map);
  return 0;
}

void SetIdentificationFields(QelMuszMap& map, const Context& c, const FormTexts& form, std::string& err) {
  const auto& v = c.vehicle;
  // The values are owned strings because several come from temporaries, such as std::to_string and
  // DottedDate, that would not live until the loop below.
  const std::pair<const char*, std::string> fields[] = {
      {"HAJTOANYAG_ID", Text(c.fuel.HA_ID)},
      {"HAJTOANYAG", Text(c.fuel.HA_NEV)},
      {"KORNYEZETVEDELMI_OSZTALY_ID", Text(c.environmentalClass.KVO_ID)},
      {"KORNYEZETVEDELMI_OSZTALY", Text(c.environmentalClass.KVO_NEV)},
      {"KORNYEZETVEDELMI_OSZTALY_KOD", std::to_string(c.environmentalClass.KVO_KOD)},
      {"HASZNALAT_MODJA", Text(c.use.SZH_NEV)},
      {"HASZNALAT_MODJA_ID", Text(c.use.SZH_ID)},
      {"KIVITEL_KEVEREKKEPZES", Text(c.engine.MKK_NEV)},
      {"KIVITEL_KEVEREKKEPZES_ID", Text(c.engine.MKK_ID)},
      {"KIVITEL_KEVEREKKEPZES_KOD", Text(c.engine.MKK_KOD)},
      {"UZEMBESOROLAS", c.classificationName},
      {"UZEMBESOROLAS_ID", Text(v.BES_ID)},
      {"JARMUFAJTA", Text(c.vehicleKind.GJF_NEV)},
      {"JARMUFAJTA_ID", Text(c.vehicleKind.GJF_ID)},
      {"RENDSZAM", Text(v.GJ_RENDSZAM)},
      {"ALVAZSZAM", Text(v.GJ_ALVAZSZAM)},
      {"KM_ALLAS", form.odometer},
      {"GYARTASI_EV", std::to_string(v.GJ_GYARTASIEV)},
      {"MOTORSZAM", Text(v.GJ_MOTORSZAM)},
      {"ELSO_FORG_HELYEZES", DottedDate(v.GJ_FORGALOMBA)},
      {"GYARTMANY", form.make},
      {"TIPUS", Text(v.GJ_TIPUS)},
      {"KIVITEL", Text(v.GJ_MODELL)},
      {"GYARTO_KOD", Text(v.GJ_GYARTMANYKOD)},
      {"TIPUS_KOD", Text(v.GJ_TIPUSKOD)},
      {"MOTORKOD", Text(v.GJ_MOTORKOD)},
      {"MOTOR_TELJESITMENY", std::to_string(v.GJ_MOTORTELJ)},
      {"HENGERURTARTALOM", std::to_string(v.GJ_HENGERURT)},
      {"LEGNAGYOBB_OSSZES_TOMEG", std::to_string(v.GJ_LEGNTOMEG)},
      {"MUNKALAP_SZAM", form.workSheet},
      {"VIZSGALATI_NAPLOSZAM", form.logNumber},
      {"IGAZOLOLAP_SZAM", form.sheetNumber},
      {"PLAKETT_SZIN", form.plaqueColour},
      {"PLAKETT_SZIN_ID", Text(c.certificate.PLASZ_ID)},
      {"ERVENYESSEG_IDO", form.validity},
      {"TANUSITVANYADO_NEV", Text(c.issuer.DOL_NEV)},
      {"TANUSITVANYADO_AZON", Text(c.issuer.DOL_AZONOSITO)},
      {"UGYINTEZO_AZON", Text(c.clerk.DOL_AZONOSITO)},
      {"UGYINTEZO_NEV", Text(c.clerk.DOL_NEV)},
      {"DATUM", form.issueDate},
      {"TULAJ_NEV", Text(c.owner.UF_NEV)},
      {"TULAJ_IRSZAM", Text(c.ownerAddress.CIM_IRSZAM)},
      {"TULAJ_VAROS", Text(c.ownerAddress.CIM_TELEPULES)},
      {"TULAJ_KOZTERULET", Text(c.ownerAddress.CIM_KOZTER)},
      {"TULAJ_HAZSZAM", Text(c.ownerAddress.CIM_HAZSZAM)},
  };
  for (const auto& [field, value] : fields) map.SetValue(field, value, &err);
}

// The plaque colour and the clerk are each given under two parameter names, which must stay in
// step. The result is fixed to kPassed, so these parameters suit only a certificate that has
// passed.
QelMuszMap::SaveParams CommonParams(const Context& c, const FormTexts& form) {
  QelMuszMap::SaveParams p;
  p["IGT_ID"] = c.sheetType;
  p["PLASZ_ID"] = Text(c.certificate.PLASZ_ID);
  p["PLAKETT_SZIN_ID"] = Text(c.certificate.PLASZ_ID);
  p["NAP_ID"] = Text(c.log.NAP_ID);
  p["GJ_ID"] = Text(c.vehicle.GJ_ID);
  p["MIN_ID"] = ids::noxknaplo::MINOSITES::kPassed;
  p["KM_ORA_ALLAS"] = form.odometer;
  p["KIALLITAS"] = form.issueDate;
  p["ERVENYESSEG"] = form.validity;
  p["UGYI_DOL_ID"] = Text(c.clerk.DOL_ID);
  p["UGYINTEZO_ID"] = Text(c.clerk.DOL_ID);
  p["MUNKALAPSZAM"] = form.workSheet;
  return p;
}

int Store(QelMuszMap& map, QelMuszMap::SaveParams& params, const Services& services, std::string& err) {
  int header = 0;
  const int rc = map.CallMoveToBlob(params, &header, &err, 0);
  if (rc != 0 && services.showError) services.showError("Hiba!", err);
  return rc;
}

// With two different fields the text is split at the first dash: "0.5-3.5" gives low "0.5" and
// high "3.5". Without a dash it counts as an upper limit only, so "3.5" gives an empty low and
// high "3.5". When both names are the same field, the whole text goes into it unsplit.
void SetFactoryLimits(QelMuszMap& map, const std::string& text, const std::string& lowField,
                      const std::string& highField, std::string& err, std::string& low, std::string& high) {
  low = high = text;
  if (lowField != highField) {
    const size_t dash = text.find('-');
    low = dash == std::string::npos ? std::string() : text.substr(0, dash);
    high = dash == std::string::npos ? text : text.substr(dash + 1);
  }
  map.SetValue(lowField.c_str(), low, &err);
  map.SetValue(highField.c_str(), high, &err);
  map.SetHashMark(lowField, true);
  map.SetHashMark(highField, true);
}

// Resolves the field to its column name, then looks for that name within the group. Positions
// start at 1, which leaves 0 to mean not found: in a group with columns A, B, C, a field stored in
// B gives 2.
int StoredColumn(QelMuszMap& map, const std::string& group, const std::string& field) {
  std::string column;
  if (!map.FindFieldColumn(field, column)) return 0;
  const int columns = map.GetGroupColCount(group);
  for (int at = 1; at <= columns; ++at)
    if (map.GetGroupColumnAt(group, at) == column) return at;
  return 0;
}

}  // namespace measurement_record
