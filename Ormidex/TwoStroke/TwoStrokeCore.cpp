// The two-stroke frame's logic over the picture of its controls.
#include "TwoStrokeCore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "Ormidex/LockRefusal.h"
#include "Ormidex/MuszerTan/CertificateNumber.h"
#include "Ormidex/MuszerTan/MuszerTanRules.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/EditMask.h"
#include "Vcl/MessageBox.h"

namespace twostroke {

namespace {

// Goes into the error positions of this frame's exceptions and into TakeSerial, so a message can
// name the place it came from.
constexpr const char* kUnit = "frm_TwoStroke";
constexpr const char* kTimeFormat = "%Y.%m.%d. %H:%M:%S";

std::string Field(RdmTable& table, const char* name) { return static_cast<std::string>(table[name]); }

// A row of a list's member map; a missing number or field reads as empty (and the entry is made,
// as the member maps of the frame always did).
std::string RowField(muszertan::RecordList& rows, long key, const char* field) { return rows[key][field]; }

}  // namespace

// --- Plain rules ---

bool IsTwoStrokePair(const std::string& haId, const std::string& mkkId, const std::string& besId) {
  // Petrol is a precondition for both classes. After that the two ids must match within one and
  // the same pair: with pairs (A, x) and (B, y), a vehicle with A and y is refused.
  if (haId != ids::noxknaplo::HAJTOANYAG::kPetrol) return false;
  for (const auto& pair : ids::noxknaplo::GEPJARMU::kTwoStrokeClasses)
    if (mkkId == pair[0] && besId == pair[1]) return true;
  return false;
}

// The stored text is cut by position, four, two and two characters: "20150312" becomes
// "2015.03.12". The lambda checks the start first because substr throws when it lies beyond the
// end, so a short text loses parts but keeps the dots: "2015" gives "2015..".
std::string FirstRegistrationText(const std::string& stored) {
  auto part = [&](size_t from, size_t count) { return from < stored.size() ? stored.substr(from, count) : ""; };
  return part(0, 4) + "." + part(4, 2) + "." + part(6, 2);
}

// Steps the result backwards through a ring of three, 0 to 2, 2 to 1 and 1 to 0, so repeated steps
// reach each state and the value never leaves 0..2.
int NextSubjResult(int index) { return index == 0 ? 2 : index - 1; }

// A number cell reads what was typed the natural way, its decimals as typed (kept whole when it
// cannot be read); the other cells are tidied as the certificate frame tidies them.
std::string NormaliseCellText(std::string text, const std::string& mask) {
  // The number reading decides between three ways out: a readable number returns its natural form,
  // a refused one returns the typed text untouched, and anything else falls through to the
  // certificate frame's rules.
  const vcl::NumberRead read = vcl::EditMask(mask).ReadNumber(text, {.decimalsAsTyped = true});
  if (read.outcome == vcl::NumberRead::Read) return read.text;
  if (read.outcome == vcl::NumberRead::Refused) return text;
  return muszertan::NormalizeCellText(std::move(text), mask);
}

std::string FillZeros(std::string part) { return muszertan::NormalizeNumberText(std::move(part)); }

// Columns 1 and 2 exclude each other in a row. 0 means "no partner" and cannot be mistaken for
// one, since column 0 holds the row captions.
int PartnerColumn(int col) { return col == 1 ? 2 : col == 2 ? 1 : 0; }

// --- List and grid pictures ---

void ListState::Clear() {
  // The sorted flag is left alone: it is a setting of the list, not part of its content.
  items.clear();
  index = -1;
  // Each change of the items raises the version, so a view can tell by comparing numbers that it
  // has to redraw.
  ++version;
}

// Returns the position the item landed on. The comparison is used only when the list is sorted,
// and then it must hold a callable function, because calling an empty std::function throws.
int ListState::Add(const std::string& text, long number,
                   const std::function<bool(const std::string&, const std::string&)>& before) {
  int at = static_cast<int>(items.size());
  if (sorted) {
    // The walk stops at the first item the new text sorts before, so texts that compare equal stay
    // in the order they were added.
    at = 0;
    while (at < static_cast<int>(items.size()) && !before(text, items[at].first)) ++at;
  }
  items.insert(items.begin() + at, {text, number});
  // The choice follows its item, not its position. With A and C in the list and C chosen (index
  // 1), adding B at 1 moves the index to 2, which is still C. An index of -1 stays -1, since no
  // position is that low.
  if (index >= at) ++index;
  ++version;
  return at;
}

// Turns an item's number back into its position, which sorting may have moved. The first match
// wins when numbers repeat, and -1 fits straight into index as "nothing chosen".
int ListState::IndexOfNumber(long number) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].second == number) return static_cast<int>(i);
  return -1;
}

// Reading never creates an entry, unlike cells[{c, r}]. The shared empty text is static because a
// reference is returned and must outlive the call.
const std::string& GridState::Cell(int c, int r) const {
  static const std::string empty;
  const auto found = cells.find({c, r});
  return found == cells.end() ? empty : found->second;
}

// --- Lifecycle ---

TwoStrokeCore::TwoStrokeCore(FormState& form, Services services) : f_(form), s_(std::move(services)) {
  // The lists are handed s_.sortsBefore directly, so it must be callable from here on. The
  // fallback compares plain character codes.
  if (!s_.sortsBefore) s_.sortsBefore = [](const std::string& a, const std::string& b) { return a < b; };
}

// Without a box service the result is 0, meaning that no button was pressed. The questions of this
// frame go ahead only on IDYES.
int TwoStrokeCore::Box(const std::string& text, const std::string& caption, uint32_t flags) {
  return s_.box ? s_.box(text, caption, flags) : 0;
}

void TwoStrokeCore::ShowMessage(const std::string& text) {
  if (s_.showMessage) s_.showMessage(text);
}

bool TwoStrokeCore::Sorted(const std::string& a, const std::string& b) const {
  return s_.sortsBefore ? s_.sortsBefore(a, b) : a < b;
}

// The error text is dropped here, so a refused value passes silently. Code that has to act on a
// refusal calls MuszMap.SetValue itself, as cbTanFajtaChange does for the certificate number.
void TwoStrokeCore::SetValue(const char* field, const std::string& value) {
  std::string err;
  MuszMap.SetValue(field, value, &err);
}

// The clock service takes precedence over the system time, which lets the caller decide what "now"
// is. It is read anew on each call, so two calls in a row may differ by a second.
std::string TwoStrokeCore::Now() const {
  const std::time_t now = s_.clock ? s_.clock() : std::time(nullptr);
  qelDate::QelDateTime stamp;
  stamp.FromUnixTime(now);
  return stamp.Format(kTimeFormat, true);
}

// Has to succeed before any other database work of the frame: the tables opened elsewhere use the
// handles set here. A result of 10004 means the tablespaces did not open and none of the handles
// or maps was set.
int TwoStrokeCore::SetDbHandler(int connection) {
  DbMap.SetConnection(connection);
  if (!DbMap.OpenAllTablespaces()) return 10004;
  DbAlap = DbMap["NOXKALAP"];
  DbNaplo = DbMap["NOXKNAPLO"];
  DbMuszer = DbMap["NOXKMUSZER"];
  MuszMap.Init(static_cast<int32_t>(connection));
  TanusBase.Init(static_cast<int32_t>(connection));
  return 0;
}

// With keepVehicle the issuer, the kinds and the vehicle's and owner's fields survive, which is
// what a change of kind needs. The measurement side is reset either way. The record lock and GjId
// are not touched here; ReleaseVehicle and the callers look after those.
void TwoStrokeCore::ClearForm(bool keepVehicle) {
  if (!keepVehicle) {
    FillTanAdo(ids::noxkalap::DOLGOZO_TIPUS::kIssuer);
    f_.cbTanFajta.Clear();
    for (std::string* text : {&f_.eUfNev, &f_.eUfIrszam, &f_.eUfTelepules, &f_.eUfKozter, &f_.eUfHazszam})
      text->clear();
    f_.cbUfJogiSzemely = false;
    for (std::string* text : {&f_.eGjRendszam,
                              &f_.eGjAlvazszam,
                              &f_.eGjGyartmany,
                              &f_.eGjTipus,
                              &f_.eGjKivitel,
                              &f_.eGjJarmuFajta,
                              &f_.eGjHajtoanyag,
                              &f_.eGjGyartmanyKodszam,
                              &f_.eGjTipusKodszam,
                              &f_.eGjMotorkod,
                              &f_.eGjKVO,
                              &f_.eGjMKK,
                              &f_.eGjBES,
                              &f_.eGjHasznalat,
                              &f_.eGjGyartasiEv,
                              &f_.eGjForgHelyezes,
                              &f_.mMegjegyzes,
                              &f_.eGjTeljesitmeny,
                              &f_.eGjHengerurtartalom,
                              &f_.eGjMegengOsszesTomeg})
      text->clear();
  }
  // The mileage goes in both cases. Together with the data source emptied below, this makes
  // IsBaseDataComplete false, so the check pages stay closed until both are entered again.
  f_.meGjKmSzamlalo.clear();
  f_.eMotorho.clear();
  MeresKezdve = false;
  // The ids must go together with their lists: CheckIgnitionModes judges by VakuumId and FhpId,
  // not by the combos, and would otherwise see the choice of the previous measurement.
  for (std::string* id : {&FustolesBesId, &LambdaSzondaId, &FhpId, &SpecFordId, &VakuumId}) id->clear();
  LoadModeList(f_.cbB1FustolesBes, "FUSTOLES_BESOROLAS", "FB", FustolesBesMap);
  LoadModeList(f_.cbA4LambdaSzonda, "LAMBDA_MERESI_MOD", "LMM", LambdaSzondaMap);
  LoadModeList(f_.cbVakuum, "ALAPELOGYUJTAS_ERTEK", "A_E", VakuumMap);
  LoadModeList(f_.cbFHP, "ALAPELOGYUJTAS_FHP", "A_FHP", FhpMap);
  LoadModeList(f_.cbB1SpecFord, "SPEC_FORD", "SPEC_FORD", SpecFordMap);
  FillSubjTotals();
  FillSubjResults();
  FillDbAzon();
  f_.otherModesShown = false;
  f_.gbVakuumShown = false;
  f_.lvSzubjektiv.clear();
  f_.lvSzubjektivIndex = -1;
  ResetGrid();
  // From here the map holds nothing of the form. A caller that carries on with the same vehicle
  // has to run RefreshMap to write the fields in again.
  MuszMap.Clear();
  f_.tsSzubjektivShown = false;
  f_.tsMuszerShown = false;
  f_.aLimitShowEnabled = false;
  f_.aBeginEnabled = false;
}

void TwoStrokeCore::ReleaseVehicle() {
  // A release of "no lock" never reaches the database.
  if (LockedRecNo != -1) {
    RdmTable vehicles(DbNaplo, "GEPJARMU");
    vehicles.UnlockRecord(LockedRecNo);
  }
  // -1 marks "no lock held", so a second call does nothing.
  LockedRecNo = -1;
}

void TwoStrokeCore::SetLogLevel(int level) { MuszMap.SetLogLevel(level); }

void TwoStrokeCore::SetPlv6Kdb(Abs2kdb* link) { MuszMap.CarDataLink = link; }

// Leaves the smallest grid, one caption row and column with a single data cell. Cursor and
// visibility are not reset here; BuildGrid sets them.
void TwoStrokeCore::ResetGrid() {
  GridState& g = f_.qelsgAlap;
  g.cells.clear();
  g.disabled.clear();
  g.colCount = 2;
  g.rowCount = 2;
  g.fixedRows = 1;
  g.fixedCols = 1;
  ++g.version;
}

// --- Vehicle choice ---

void TwoStrokeCore::SelectVehicle(const std::string& searchField) {
  // Only a vehicle that is not two-stroke brings the user round again. Cancelling, a refused lock
  // and a finished load return, while incomplete data or an unknown record throws.
  for (;;) {
    RdmTable locks(DbNaplo, "GEPJARMU");
    std::string id;
    if (!s_.pickVehicle || !s_.pickVehicle(searchField, false, id)) return;
    std::string why;
    // Checked before any locking, so a vehicle with missing data leaves the present lock and form
    // as they were.
    if (!MuszMap.IsVehicleDataComplete(id, &why)) throw QelExceptBase(why.c_str());
    // The new vehicle is held before the old one is let go: a refusal keeps the old one as it was.
    const int32_t number = DbHandler::RecordCounter(id);
    if (number == -1) throw QelExceptBase("A gépjármű nem található az adatbázisban!");
    // Picking the vehicle already held skips the locking, as the frame owns that record. It is
    // still checked and loaded again below.
    if (number != LockedRecNo) {
      std::string holder;
      if (!locks.LockRecord(number, holder)) {
        ShowMessage(kvq::LockRefusal(locks, number, "Az gépjármű nem választható ki, mert %s már használatba vette!"));
        return;
      }
      // The order matters: LockedRecNo still names the old record here and is overwritten only
      // after that one is unlocked. Swapped, the new lock would be released and the old one lost.
      if (LockedRecNo != -1) locks.UnlockRecord(LockedRecNo);
      LockedRecNo = number;
    }
    if (!IsTwoStroke(id)) {
      // A refused vehicle is let go at once: no lock outlives its use.
      locks.UnlockRecord(LockedRecNo);
      LockedRecNo = -1;
      // "-1" is the mark for "no vehicle", which EditInterrupt takes as nothing to interrupt.
      GjId = "-1";
      ClearForm(false);
      Box("Az Ön által kiválasztott gépjármű nem kétütemű, ezért itt nem állíthat ki róla tanúsítványt! Kérem "
          "válaszon újra.",
          "Információ", vcl::MB_OK | vcl::MB_ICONINFORMATION);
      continue;
    }
    if (s_.busy) s_.busy(true);
    try {
      f_.tsMuszerShown = false;
      f_.aLimitShowEnabled = false;
      LoadVehicle(id);
      // cbTanFajtaChange has already emptied the mileage through ClearForm when a kind was found.
      // This line covers a vehicle with an empty kind list.
      f_.meGjKmSzamlalo.clear();
      // Replaces the focus LoadVehicle left on the kinds: after a choice of vehicle the issuer
      // comes first.
      f_.focus = "cbTanAdo";
    } catch (...) {
      // The hourglass has to be switched off on this path too, before the exception leaves the
      // method.
      if (s_.busy) s_.busy(false);
      throw;
    }
    if (s_.busy) s_.busy(false);
    return;
  }
}

// An id that is not in the table counts as not two-stroke. The decision itself rests with
// IsTwoStrokePair, on the vehicle's fuel, mixture and classification ids.
bool TwoStrokeCore::IsTwoStroke(const std::string& vehicleId) {
  RdmTable vehicles(DbNaplo, "GEPJARMU");
  vehicles.ClearRecBuffer();
  vehicles["GJ_ID"] = vehicleId;
  if (!vehicles.Find("GJ_ID")) return false;
  return IsTwoStrokePair(Field(vehicles, "HA_ID"), Field(vehicles, "MKK_ID"), Field(vehicles, "BES_ID"));
}

// Fills the form from the vehicle row and the rows it points to, then starts the certificate by
// choosing the first kind. Returns 0 on success, 10002 for an unknown id, and the exception's own
// code after showing its message, so a QelExceptBase never leaves the method.
int TwoStrokeCore::LoadVehicle(const std::string& vehicleId) {
  try {
    RdmTable vehicle(DbNaplo, "GEPJARMU");
    vehicle.ClearRecBuffer();
    vehicle["GJ_ID"] = vehicleId;
    if (!vehicle.Find("GJ_ID")) {
      // Nothing of another vehicle is shown under this id.
      ShowMessage("A gépjármű nem található az adatbázisban!");
      return 10002;
    }
    RdmTable kinds(DbNaplo, "GEPJ_FAJTAK"), fuels(DbNaplo, "HAJTOANYAG"), classes(DbNaplo, "OSZTALY"),
        mixtures(DbNaplo, "MOTORKIV_KEVEREK"), operations(DbNaplo, "BESOROLAS"), uses(DbNaplo, "SZOLG_HASZ"),
        links(DbNaplo, "GEPJ_UGYFEL"), clients(DbNaplo, "UGYFEL"), addresses(DbAlap, "CIMEK");
    // Set only after the row is found and the tables are open, so a failure up to this point keeps
    // the earlier id.
    GjId = vehicleId;

    links.ClearRecBuffer();
    links["GJ_ID"] = vehicleId;
    // The GJ_AKTIV key is searched with an end value of 0, which selects the vehicle's current
    // client link rather than a closed one.
    links["GJUF_VEGE"] = 0L;
    if (links.Find("GJ_AKTIV")) {
      clients.ClearRecBuffer();
      clients["UF_ID"] = Field(links, "UF_ID");
      if (clients.Find("UF_ID")) {
        f_.eUfNev = Field(clients, "UF_NEV");
        addresses.ClearRecBuffer();
        addresses["CIM_ID"] = Field(clients, "CIM_ID");
        // One search result decides all four address fields, so a missing address empties them
        // together and no part of an earlier one remains.
        const bool found = addresses.Find("CIM_ID");
        f_.eUfIrszam = found ? Field(addresses, "CIM_IRSZAM") : "";
        f_.eUfTelepules = found ? Field(addresses, "CIM_TELEPULES") : "";
        f_.eUfKozter = found ? Field(addresses, "CIM_KOZTER") : "";
        f_.eUfHazszam = found ? Field(addresses, "CIM_HAZSZAM") : "";
        // Anything other than the private type counts as a legal person, including a type id this
        // code does not know.
        f_.cbUfJogiSzemely = Field(clients, "UBFT_ID") != ids::noxkalap::UGYFBEFIZTIP::kPrivate;
      } else {
        for (std::string* text : {&f_.eUfNev, &f_.eUfIrszam, &f_.eUfTelepules, &f_.eUfKozter, &f_.eUfHazszam})
          text->clear();
      }
    }

    f_.eGjRendszam = Field(vehicle, "GJ_RENDSZAM");
    f_.eGjAlvazszam = Field(vehicle, "GJ_ALVAZSZAM");
    f_.eGjGyartmany = Field(vehicle, "GJ_GYARTMANY");
    f_.eGjTipus = Field(vehicle, "GJ_TIPUS");
    f_.eGjKivitel = Field(vehicle, "GJ_MODELL");
    f_.eGjTeljesitmeny = Field(vehicle, "GJ_MOTORTELJ");
    f_.eGjHengerurtartalom = Field(vehicle, "GJ_HENGERURT");
    f_.eGjMegengOsszesTomeg = Field(vehicle, "GJ_LEGNTOMEG");
    MuszMap.SetVehicleId(Field(vehicle, "GJ_ID"));
    // A code row: the named fields into their targets, all empty when the row is missing.
    auto code = [&](RdmTable& table, const char* key, std::initializer_list<std::pair<const char*, std::string*>> to) {
      table.ClearRecBuffer();
      // The key has the same name in the vehicle row and in the code table, so one name serves to
      // read it and to search by it.
      table[key] = Field(vehicle, key);
      const bool found = table.Find(key);
      for (const auto& [field, target] : to) *target = found ? Field(table, field) : "";
    };
    code(kinds, "GJF_ID", {{"GJF_NEV", &f_.eGjJarmuFajta}});
    // Taken from the vehicle row itself, so it stays set when the kind has no row of its own. The
    // ids filled through the lambda, such as HaId, turn empty in that case.
    GjfId = Field(vehicle, "GJF_ID");
    code(fuels, "HA_ID", {{"HA_NEV", &f_.eGjHajtoanyag}, {"HA_ID", &HaId}});
    f_.eGjGyartmanyKodszam = Field(vehicle, "GJ_GYARTMANYKOD");
    f_.eGjTipusKodszam = Field(vehicle, "GJ_TIPUSKOD");
    f_.eGjMotorkod = Field(vehicle, "GJ_MOTORKOD");
    GjMotorszam = Field(vehicle, "GJ_MOTORSZAM");
    code(classes, "KVO_ID", {{"KVO_NEV", &f_.eGjKVO}, {"KVO_ID", &KvoId}, {"KVO_KOD", &KvoKod}});
    code(mixtures, "MKK_ID", {{"MKK_NEV", &f_.eGjMKK}, {"MKK_ID", &MkkId}, {"MKK_KOD", &MkkKod}});
    code(operations, "BES_ID", {{"BES_NEV", &f_.eGjBES}, {"BES_ID", &BesId}});
    code(uses, "SZH_ID", {{"SZH_NEV", &f_.eGjHasznalat}, {"SZH_ID", &SzhId}});
    f_.eGjGyartasiEv = Field(vehicle, "GJ_GYARTASIEV");
    f_.eGjForgHelyezes = FirstRegistrationText(Field(vehicle, "GJ_FORGALOMBA"));

    // The kinds come last, so their choice and the one refresh see the whole vehicle.
    FillTanFajta(Field(vehicle, "HA_ID"), Field(vehicle, "KVO_ID"));
    if (!f_.cbTanFajta.items.empty()) {
      // Setting the index runs no handler, so the change has to be called by hand. That call
      // clears the measurement side, loads the kind and copies the vehicle into the map, which is
      // why the fields above must be filled already.
      f_.cbTanFajta.index = 0;
      cbTanFajtaChange();
    }
    f_.focus = "cbTanFajta";
    return 0;
  } catch (const QelExceptBase& e) {
    ShowMessage(e.what());
    return e.GetCode();
  }
}

void TwoStrokeCore::meGjKmSzamlaloChange() {
  SetValue("KM_ALLAS", f_.meGjKmSzamlalo);
  // An emptied mileage also closes the check page, because RefreshMap asks IsBaseDataComplete
  // again.
  RefreshMap(false);
}

// --- Issuer, kind and data source ---

int TwoStrokeCore::FillTanAdo(const std::string& group) {
  f_.cbTanAdo.Clear();
  const int rc = muszertan::ReadIssuers(TanusBase, group, TanAdoMap);
  if (rc != 0) return rc;
  // The map key travels as the item's number, so cbTanAdoChange finds the right row however the
  // list is sorted.
  for (auto& [key, row] : TanAdoMap) f_.cbTanAdo.Add(row["DOL_NEV"], key, s_.sortsBefore);
  return 0;
}

// Items are numbered in the order they were read, and TanFajtaMap ties that number to the kind's
// id. If "B" and "A" are read as 0 and 1, a sorted list shows "A" first, yet its number 1 still
// leads to the second kind.
int TwoStrokeCore::FillTanFajta(const std::string& haId, const std::string& kvoId) {
  f_.cbTanFajta.Clear();
  TanFajtaId.clear();
  TanFajtaMap.clear();
  f_.tsSzubjektivShown = false;
  std::vector<muszertan::KindItem> kinds;
  const int rc = muszertan::ReadCertificateKinds(TanusBase, haId, kvoId, kinds, "U");
  if (rc != 0) return rc;
  for (size_t i = 0; i < kinds.size(); ++i) {
    f_.cbTanFajta.Add(kinds[i].caption, static_cast<long>(i), s_.sortsBefore);
    TanFajtaMap[static_cast<int>(i)] = kinds[i].tafId;
  }
  return 0;
}

int TwoStrokeCore::FillDbAzon() {
  f_.cbDbAzon.Clear();
  DbAzonMap.clear();
  f_.eGk.clear();
  RdmTableOptions options = DbDescription::DefaultTableOptions();
  options.insert(rtoPrimaryKeyWrite);
  std::vector<muszertan::DataSourceItem> sources;
  muszertan::ReadDataSources(DbMap, sources, &options);
  for (const auto& source : sources) {
    const int at = f_.cbDbAzon.Add(source.caption, 0, s_.sortsBefore);
    DbAzonMap[at] = {source.source, source.version};
  }
  return 0;
}

void TwoStrokeCore::cbTanAdoChange() {
  // The check for -1 comes first because RowField would create an entry in the map for a number
  // that does not exist.
  TanAdoId = f_.cbTanAdo.index < 0 ? "" : RowField(TanAdoMap, f_.cbTanAdo.Number(), "DOL_ID");
  RefreshMap(false);
}

void TwoStrokeCore::cbTanFajtaChange() {
  // An open check page with interrupting enabled means an examination is under way, so a new kind
  // would abandon it. In other cases the change goes through without a question.
  if (f_.aBreakEnabled && f_.tsSzubjektivShown) {
    if (Box("Biztos, hogy megszakítja a vizsgálatot?", "Kérdés", vcl::MB_YESNO | vcl::MB_ICONQUESTION) != vcl::IDYES) {
      // On a "no" the combo already shows the new kind. It is set back by way of the item number,
      // because positions may differ from the order of reading, and nothing else is changed.
      for (const auto& [number, tafId] : TanFajtaMap) {
        if (tafId == TanFajtaId) {
          f_.cbTanFajta.index = f_.cbTanFajta.IndexOfNumber(number);
          return;
        }
      }
    } else {
      std::string serial, err;
      int32_t counter = 0;
      if (MuszMap.TakeNextCertificateNumber(&serial, &counter) == 0 && !MuszMap.SetValue("SORSZAM", serial, &err)) {
        // The kind in force stays chosen, so combo, kind and map agree.
        for (const auto& [number, tafId] : TanFajtaMap)
          if (tafId == TanFajtaId) {
            f_.cbTanFajta.index = f_.cbTanFajta.IndexOfNumber(number);
            break;
          }
        throw QelExceptBaseArg(err.c_str(), QelErrPos(kUnit, "TfrmTwoStroke::cbTanFajtaChange", __LINE__), {});
      }
      if (MuszMap.DropAndClose("TfrmTwoStroke::cbTanFajtaChange", GjId, TanAdoId, true, false, &err) != 0)
        ShowMessage(err);
    }
  }
  // Must come after the question above, since it wipes the measured data, and must keep the
  // vehicle, since the kind list holds the choice read just below.
  ClearForm(true);
  // The old id was needed until here: both answers above look it up to put the combo back on the
  // kind in force.
  TanFajtaId.clear();
  if (f_.cbTanFajta.index >= 0) TanFajtaId = TanFajtaMap[static_cast<int>(f_.cbTanFajta.Number())];
  f_.otherModesShown = false;
  // ClearForm has just hidden the ignition group, so it is shown again only after it.
  f_.gbVakuumShown = true;
  // A full reload, which loads the certificate kind named by TanFajtaId. The id therefore has to
  // be set first.
  RefreshMap(true);
}

void TwoStrokeCore::cbDbAzonChange() {
  if (f_.cbDbAzon.index < 0) {
    SetValue("ADATBAZIS", "");
    SetValue("VERZIOSZAM", "");
  } else {
    const auto entry = DbAzonMap.find(f_.cbDbAzon.index);
    // A chosen source without an entry means list and map have drifted apart. Here that throws,
    // while SetAdatforras answers the same case with 10002.
    if (entry == DbAzonMap.end())
      throw QelExceptBaseArg("Adatszinkronizációs hiba!", QelErrPos(kUnit, "TfrmTwoStroke::cbDbAzonChange", __LINE__),
                             {});
    SetValue("ADATBAZIS", entry->second.first);
    SetValue("VERZIOSZAM", entry->second.second);
  }
  RefreshMap(false);
}

// No refresh is needed, because IsBaseDataComplete does not depend on this field.
void TwoStrokeCore::eGkChange() { SetValue("GK_AZONOSITO_SZAM", f_.eGk); }

// Database errors are caught and shown here, so RefreshMap can go on copying the rest of the form.
// An issuer that is not found writes an empty identifier.
int TwoStrokeCore::SetTanAdoAzon() {
  try {
    RdmTable employees(DbAlap, "DOLGOZO");
    employees.ClearRecBuffer();
    employees["DOL_ID"] = TanAdoId;
    SetValue("TANUSITVANYADO_AZON", employees.Find("DOL_ID") ? Field(employees, "DOL_AZONOSITO") : "");
    return 0;
  } catch (const QelExceptBase& e) {
    std::string text = std::string(e.what()) +
                       "\n-------------------------------------------------\n\nKiegészítő információk:\nHibakód:\t" +
                       std::to_string(e.GetCode()) + "\n" + e.FormatPosition("Modul:\t%s\nEljárás:\t%s\nSor:\t%d");
    // The box's buffer held 511 characters of the system's text.
    if (text.size() > 511) text.resize(511);
    Box(text, "Hiba történt!", vcl::MB_OK | vcl::MB_ICONERROR | vcl::MB_TOPMOST);
    // Without this the identifier of an earlier issuer could stay in the map next to the new name.
    SetValue("TANUSITVANYADO_AZON", "");
    return 1;
  }
}

// 1 is the good result here, not 0. On 10002 the method leaves before eGk is written.
int TwoStrokeCore::SetAdatforras() {
  if (f_.cbDbAzon.index < 0) {
    SetValue("ADATBAZIS", "");
    SetValue("VERZIOSZAM", "");
  } else {
    const auto entry = DbAzonMap.find(f_.cbDbAzon.index);
    if (entry == DbAzonMap.end()) return 10002;
    SetValue("ADATBAZIS", entry->second.first);
    SetValue("VERZIOSZAM", entry->second.second);
  }
  SetValue("GK_AZONOSITO_SZAM", f_.eGk);
  return 1;
}

// --- The map ---

void TwoStrokeCore::RefreshMap(bool reload) {
  // A reload starts a certificate: kind, instrument serial, limits, start time and grid. Without
  // it only the form is copied into the map, so editing the mileage does not move the start of the
  // examination.
  if (reload) {
    if (!TanFajtaId.empty()) {
      std::string err;
      if (MuszMap.LoadCertificateKind(TanFajtaId, &err) != 0) {
        ShowMessage(err);
        // Leaves before anything of the form is copied, so no fields are written on top of a kind
        // that did not load.
        return;
      }
    }
    SetInstrumentSerial();
    MuszMap.ApplyLambdaCarDataLimits(false);
    SetValue("FELULVIZSG_KEZDET", Now());
    SetValue("DATUM", Now());
    BuildGrid();
  }
  const FormState& f = f_;
  SetValue("MERESVEZERLO_PRG_SORSZAM", f.cbTanFajta.Text());
  SetValue("TANUSITVANYADO_NEV", f.cbTanAdo.Text());
  SetTanAdoAzon();
  SetAdatforras();
  // The table holds pointers, so the texts are read when the loop below runs. A new field of the
  // certificate needs only a new pair here.
  const std::pair<const char*, const std::string*> fields[] = {
      {"KM_ALLAS", &f.meGjKmSzamlalo},
      {"MOTOR_TELJESITMENY", &f.eGjTeljesitmeny},
      {"HENGERURTARTALOM", &f.eGjHengerurtartalom},
      {"LEGNAGYOBB_OSSZES_TOMEG", &f.eGjMegengOsszesTomeg},
      {"TULAJ_IRSZAM", &f.eUfIrszam},
      {"TULAJ_VAROS", &f.eUfTelepules},
      {"TULAJ_KOZTERULET", &f.eUfKozter},
      {"TULAJ_HAZSZAM", &f.eUfHazszam},
      {"TULAJ_NEV", &f.eUfNev},
      {"RENDSZAM", &f.eGjRendszam},
      {"ALVAZSZAM", &f.eGjAlvazszam},
      {"GYARTMANY", &f.eGjGyartmany},
      {"TIPUS", &f.eGjTipus},
      {"KIVITEL", &f.eGjKivitel},
      {"JARMUFAJTA", &f.eGjJarmuFajta},
      {"JARMUFAJTA_ID", &GjfId},
      {"HAJTOANYAG", &f.eGjHajtoanyag},
      {"HAJTOANYAG_ID", &HaId},
      {"GYARTO_KOD", &f.eGjGyartmanyKodszam},
      {"TIPUS_KOD", &f.eGjTipusKodszam},
      {"MOTORKOD", &f.eGjMotorkod},
      {"MOTORSZAM", &GjMotorszam},
      {"KORNYEZETVEDELMI_OSZTALY", &f.eGjKVO},
      {"KORNYEZETVEDELMI_OSZTALY_ID", &KvoId},
      {"KORNYEZETVEDELMI_OSZTALY_KOD", &KvoKod},
      {"KIVITEL_KEVEREKKEPZES", &f.eGjMKK},
      {"KIVITEL_KEVEREKKEPZES_ID", &MkkId},
      {"KIVITEL_KEVEREKKEPZES_KOD", &MkkKod},
      {"UZEMBESOROLAS", &f.eGjBES},
      {"UZEMBESOROLAS_ID", &BesId},
      {"HASZNALAT_MODJA", &f.eGjHasznalat},
      {"HASZNALAT_MODJA_ID", &SzhId},
      {"GYARTASI_EV", &f.eGjGyartasiEv},
      {"ELSO_FORG_HELYEZES", &f.eGjForgHelyezes},
      {"MEGJEGYZES", &f.mMegjegyzes},
      {"SZEMRE_EREDMENY", &SzuvNev},
      {"SZEMRE_EREDMENY_ID", &SzuvId},
  };
  SetValue("TULAJ_JOGI_SZEMELY", f.cbUfJogiSzemely ? "1" : "0");
  // SzuvNev and SzuvId still carry the previous total at this point. When the page opens,
  // FillSubjList works the total out again and writes both anew.
  for (const auto& [field, value] : fields) SetValue(field, *value);

  // This is the gate to the checks: as soon as one of the required entries is missing, the check
  // page and the measuring page close together.
  f_.tsSzubjektivShown = IsBaseDataComplete();
  if (f_.tsSzubjektivShown) {
    FillSubjList();
    cbSzubjEredmenyChange();
    // The cells come from the map, so the grid is built again after the form's values have gone
    // in.
    BuildGrid();
  } else {
    f_.tsMuszerShown = false;
    f_.aLimitShowEnabled = false;
  }
}

bool TwoStrokeCore::IsBaseDataComplete() const {
  // Mileage, issuer, kind and data source are all required. The eGk field is not, so leaving it
  // empty does not hold up the examination.
  return !f_.meGjKmSzamlalo.empty() && f_.cbTanAdo.index != -1 && f_.cbTanFajta.index != -1 && f_.cbDbAzon.index != -1;
}

void TwoStrokeCore::SetInstrumentSerial() { MuszMap.SetInstrumentSerial(); }

// Redraws the grid wholly from the map. Text that stands only in the grid is lost here, which is
// why the editing methods write each change to the map as well.
void TwoStrokeCore::BuildGrid() {
  ResetGrid();
  GridState& g = f_.qelsgAlap;
  const int groupRows = MuszMap.GetGroupRowCount(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kTwoStroke);
  // One column is added for the row captions, and two is the least. Four data columns give 5; with
  // no data rows the count stays at 2 and the grid is hidden below.
  g.colCount = std::max(2, MuszMap.GetGroupColCount(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kTwoStroke) + 1);
  g.rowCount = std::max(2, groupRows + 1);
  for (int c = 0; c < g.colCount; ++c) {
    g.cells[{c, 0}] = MuszMap.GetColumnCaption(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kTwoStroke, c);
    for (int r = 1; r < g.rowCount; ++r) {
      if (c == 0) {
        g.cells[{0, r}] = MuszMap.GetRowCaption(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kTwoStroke, r);
      } else {
        g.cells[{c, r}] = MuszMap.GetCellData(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kTwoStroke, c, r);
        // Records the cells that cannot be edited. Key presses and tidying look here before they
        // touch the map.
        if (!MuszMap.IsCellEditable(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kTwoStroke, c, r)) g.disabled.insert({c, r});
      }
    }
  }
  g.visible = groupRows >= 1;
  // Each rebuild puts the cursor back on the first data cell, also after an evaluation.
  g.col = 1;
  g.row = 1;
  ++g.version;
}

// --- Modes ---

int TwoStrokeCore::LoadModeList(ListState& combo, const std::string& table, const std::string& prefix,
                                muszertan::ModeList& rows) {
  // The items carry their row's key as number, which is how ChooseMode gets back to the row. A
  // failed read is passed on as the return code.
  combo.Clear();
  const int rc = muszertan::ReadModeTable(DbMuszer, table, prefix, rows);
  for (const auto& [number, row] : rows) combo.Add(row.caption, number, s_.sortsBefore);
  combo.index = -1;
  return rc;
}

void TwoStrokeCore::ChooseMode(const ListState& combo, const muszertan::ModeList& rows, std::string& id,
                               const char* codeField, const char* idField, const char* captionField) {
  // A number without a row empties the id and the code in the map as well as the member behind id,
  // so no earlier mode lives on. The caption is taken from the combo, not from the row.
  const auto row = rows.find(combo.Number());
  id = row == rows.end() ? "" : row->second.id;
  SetValue(codeField, row == rows.end() ? "" : row->second.code);
  SetValue(idField, id);
  SetValue(captionField, combo.Text());
}

void TwoStrokeCore::cbB1FustolesBesChange() {
  if (f_.cbB1FustolesBes.index < 0) return;
  ChooseMode(f_.cbB1FustolesBes, FustolesBesMap, FustolesBesId, "FUSTOLES_SZERINTI_BESOROLAS_KOD",
             "FUSTOLES_SZERINTI_BESOROLAS_ID", "FUSTOLES_SZERINTI_BESOROLAS");
  RefreshMap(false);
}

void TwoStrokeCore::cbA4LambdaSzondaChange() {
  if (f_.cbA4LambdaSzonda.index < 0) return;
  ChooseMode(f_.cbA4LambdaSzonda, LambdaSzondaMap, LambdaSzondaId, "LAMBDA_SZONDA_MERESI_MOD_KOD",
             "LAMBDA_SZONDA_MERESI_MOD_ID", "LAMBDA_SZONDA_MERESI_MOD");
  RefreshMap(false);
}

void TwoStrokeCore::cbVakuumChange() {
  if (f_.cbVakuum.index < 0) return;
  // Unlike the smoke, lambda and rpm modes, the ignition modes do not refresh the form. The choice
  // goes into the map and into VakuumId, where Evaluation picks it up through CheckIgnitionModes.
  ChooseMode(f_.cbVakuum, VakuumMap, VakuumId, "ALAPELOGYUJTAS_MERESI_MOD_KOD", "ALAPELOGYUJTAS_MERESI_MOD_ID",
             "ALAPELOGYUJTAS_MERESI_MOD");
}

void TwoStrokeCore::cbFHPChange() {
  if (f_.cbFHP.index < 0) return;
  ChooseMode(f_.cbFHP, FhpMap, FhpId, "ALAPELOGYUJTAS_FHP_KOD", "ALAPELOGYUJTAS_FHP_ID", "ALAPELOGYUJTAS_FHP");
}

void TwoStrokeCore::cbB1SpecFordChange() {
  if (f_.cbB1SpecFord.index < 0) return;
  ChooseMode(f_.cbB1SpecFord, SpecFordMap, SpecFordId, "SPEC_FORDULATSZAM_KEZELES_KOD", "SPEC_FORDULATSZAM_KEZELES_ID",
             "SPEC_FORDULATSZAM_KEZELES");
  RefreshMap(false);
}

bool TwoStrokeCore::CheckIgnitionModes(std::string& message) const {
  return muszertan::CheckIgnitionModeAndPlace(VakuumId, FhpId, message);
}

// --- Subjective checks ---

int TwoStrokeCore::FillSubjResults() { return muszertan::ReadSubjResults(DbMuszer, SzubjEredmenyMap); }

int TwoStrokeCore::FillSubjTotals() {
  f_.cbSzubjEredmeny.Clear();
  const int rc = muszertan::ReadSubjFinalResults(DbMuszer, SzubjVegeredmenyMap);
  for (auto& [key, row] : SzubjVegeredmenyMap) f_.cbSzubjEredmeny.Add(row["SZUV_NEV"], key, s_.sortsBefore);
  return rc;
}

void TwoStrokeCore::FillSubjList() {
  f_.lvSzubjektiv.clear();
  f_.lvSzubjektivIndex = -1;
  const int count = MuszMap.GetSubjCount();
  // The list is filled in the map's own order, one row for each check. StepSubjResult relies on
  // this when it uses the list position as the order number.
  for (int i = 0; i < count; ++i) {
    std::string id, caption, index;
    MuszMap.GetSubjOrder(i, id);
    MuszMap.GetSubjCaption(id, caption);
    // A check starts in state 1, the one CalcSubjTotal counts as failed, so a check nobody has
    // judged keeps the measurement closed.
    SubjItem item{caption, "", 1, i};
    if (MuszMap.GetSubjResultIndex(id, index)) {
      item.stateIndex = std::atoi(index.c_str());
    } else {
      // The default is written back as well, because the total is worked out from the map and not
      // from the list.
      MuszMap.SetSubjResultIndex(id, "1");
    }
    item.result = RowField(SzubjEredmenyMap, item.stateIndex, "SZUE_NEV");
    f_.lvSzubjektiv.push_back(item);
  }
  if (!f_.lvSzubjektiv.empty()) f_.lvSzubjektivIndex = 0;
  CalcSubjTotal();
}

void TwoStrokeCore::StepSubjResult() {
  const int current = f_.lvSzubjektivIndex;
  // With no row selected, or a selection beyond the list, the step is ignored.
  if (current < 0 || current >= static_cast<int>(f_.lvSzubjektiv.size())) return;
  SubjItem& item = f_.lvSzubjektiv[current];
  item.stateIndex = NextSubjResult(item.stateIndex);
  item.result = RowField(SzubjEredmenyMap, item.stateIndex, "SZUE_NEV");
  std::string id;
  MuszMap.GetSubjOrder(current, id);
  // Has to happen before the total is calculated, which reads the map. From state 1 a step stores
  // "0", and the check no longer blocks the total.
  MuszMap.SetSubjResultIndex(id, std::to_string(item.stateIndex));
  CalcSubjTotal();
}

// One check with result "1" is enough to fail the whole, and the loop stops there: of "2", "1",
// "0" the third is not read. Results "0" and "2" do not fail, and neither does an empty list of
// checks.
void TwoStrokeCore::CalcSubjTotal() {
  bool passed = true;
  const int count = MuszMap.GetSubjCount();
  for (int i = 0; i < count && passed; ++i) {
    std::string id, index;
    if (MuszMap.GetSubjOrder(i, id) == 0 && MuszMap.GetSubjResultIndex(id, index) && index == "1") passed = false;
  }
  const std::string total =
      passed ? ids::noxkmuszer::SZUBJ_VEGEREDMENY::kPassed : ids::noxkmuszer::SZUBJ_VEGEREDMENY::kFailed;
  bool found = false;
  for (auto& [key, row] : SzubjVegeredmenyMap) {
    if (row["SZUV_ID"] != total) continue;
    found = true;
    f_.cbSzubjEredmeny.index = static_cast<int>(key);
    cbSzubjEredmenyChange();
  }
  if (!found) {
    // A total the table cannot name counts as failed: nothing opens the measurement.
    f_.cbSzubjEredmeny.index = -1;
    // Cleared before ShowMeasurePage runs, since that method decides by SzuvId alone.
    SzuvId.clear();
    SzuvNev.clear();
    SetValue("SZEMRE_EREDMENY", "");
    SetValue("SZEMRE_EREDMENY_ID", "");
    ShowMeasurePage();
  }
}

void TwoStrokeCore::cbSzubjEredmenyChange() {
  const int k = f_.cbSzubjEredmeny.index;
  // With no total chosen, the ids and the map stay as they are and only the page state is worked
  // out again.
  if (k >= 0) {
    SzuvId = RowField(SzubjVegeredmenyMap, k, "SZUV_ID");
    SzuvNev = RowField(SzubjVegeredmenyMap, k, "SZUV_NEV");
    SetValue("SZEMRE_EREDMENY", SzuvNev);
    SetValue("SZEMRE_EREDMENY_ID", SzuvId);
  }
  ShowMeasurePage();
}

void TwoStrokeCore::ShowMeasurePage() {
  // The measuring page, the limit display and the start action hang on this one condition, so they
  // open and close together. Anything but a passed total closes them.
  const bool open = SzuvId == ids::noxkmuszer::SZUBJ_VEGEREDMENY::kPassed;
  f_.tsMuszerShown = open;
  f_.aLimitShowEnabled = open;
  f_.aBeginEnabled = open;
}

// --- The measurement grid and the free-text fields ---

std::string TwoStrokeCore::qelsgAlapGetEditMask(int col, int row) {
  return MuszMap.GetCellEditMask(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kTwoStroke, col, row);
}

void TwoStrokeCore::qelsgAlapSetEditText(int col, int row, const std::string& text) {
  GridState& g = f_.qelsgAlap;
  // Only one of the two paired cells may hold a value. Typing in column 1 of row 3 empties column
  // 2 of row 3 in the grid and in the map, along with its hash mark.
  if (const int partner = PartnerColumn(col); partner != 0) {
    g.cells[{partner, row}].clear();
    MuszMap.SetData(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kTwoStroke, partner, row, "");
    MuszMap.SetCellHashMark(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kTwoStroke, partner, row, false);
  }
  g.cells[{col, row}] = text;
  // Goes to the map on each edit, still as typed. TidyCurrentCell puts the text into its final
  // form later.
  MuszMap.SetData(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kTwoStroke, col, row, text);
}

void TwoStrokeCore::qelsgAlapKeyPress(char key) {
  const GridState& g = f_.qelsgAlap;
  // Only a key that alters the value takes the hash mark off. Other keys, and any key in a
  // disabled cell, leave it.
  if (muszertan::IsCellValueKey(key) && g.disabled.count({g.col, g.row}) == 0)
    MuszMap.SetCellHashMark(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kTwoStroke, g.col, g.row, false);
}

void TwoStrokeCore::TidyCurrentCell() {
  GridState& g = f_.qelsgAlap;
  const std::string text = g.Cell(g.col, g.row);
  const std::string mask = MuszMap.GetCellEditMask(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kTwoStroke, g.col, g.row);
  // Set on each call, so the hint always belongs to the current cell. A disabled cell gets none,
  // because its text was not typed by the user.
  g.refusedHint = g.disabled.count({g.col, g.row}) == 0
                      ? vcl::EditMask(mask).ReadNumber(text, {.decimalsAsTyped = true}).hint
                      : std::string();
  const std::string tidied = NormaliseCellText(text, mask);
  g.cells[{g.col, g.row}] = tidied;
  // The map keeps what the grid shows; a disabled cell holds the map's own text.
  if (tidied != text && g.disabled.count({g.col, g.row}) == 0)
    MuszMap.SetData(ids::noxkmuszer::MERES_TIPUS_CSOPORT::kTwoStroke, g.col, g.row, tidied);
}

void TwoStrokeCore::mMegjegyzesChange() { SetValue("MEGJEGYZES", f_.mMegjegyzes); }

void TwoStrokeCore::eMotorhoChange() { SetValue("MOTORHOMERSEKLET_ALTERNATIV", f_.eMotorho); }

// --- Evaluation, closing and interrupting ---

bool TwoStrokeCore::Evaluation(std::string& error) {
  error.clear();
  bool passed = MuszMap.CheckMissingData(error);
  if (passed) passed = MuszMap.Evaluate(error);
  if (passed) passed = CheckIgnitionModes(error);
  // The verdict is written for both outcomes, so a failure replaces an earlier pass in the map.
  SetValue("MERT_ERTEKEK_EREDMENY", passed ? "Megfelel" : "Nem felel meg");
  SetValue("MERT_ERTEKEK_EREDMENY_ID",
           passed ? ids::noxkmuszer::ERTEKELES::kPassed : ids::noxkmuszer::ERTEKELES::kFailed);
  // Comes after the evaluation so that the grid shows the state the map was left in.
  BuildGrid();
  return passed;
}

namespace {

// The hourglass for the length of a step, also when it throws.
struct Busy {
  explicit Busy(const std::function<void(bool)>& fn) : busy(fn) {
    if (busy) busy(true);
  }
  ~Busy() {
    if (busy) busy(false);
  }
  // A reference, not a copy: the function must outlive the guard. The callers pass s_.busy, a
  // member of the core, which does.
  const std::function<void(bool)>& busy;
};

}  // namespace

void TwoStrokeCore::aBeginExecute() {
  const Busy hourglass(s_.busy);
  std::string error;
  // The flag is the outcome of the evaluation, not just a sign of the start. aCloseAllowed tests
  // it, so a failed evaluation keeps closing out of reach.
  MeresKezdve = Evaluation(error);
  if (!MeresKezdve) ShowMessage(error);
  MuszMap.ApplyLambdaCarDataLimits(false);
}

void TwoStrokeCore::aCloseExecute() {
  const Busy hourglass(s_.busy);
  std::string error;
  // Evaluated again, because cells may have been edited since the start. A failure ends here,
  // before the question.
  if (!Evaluation(error)) {
    ShowMessage(error);
    return;
  }
  // Asked before the number is taken, so answering "no" uses up no certificate number.
  if (Box("Biztosan lezárja a mérést?", "Kérdés", vcl::MB_YESNO | vcl::MB_ICONQUESTION) != vcl::IDYES) return;
  std::string reason;
  if (!TakeSerial("TfrmTwoStroke::aCloseExecute", reason)) {
    ShowMessage(reason);
    return;
  }
  // A refused close keeps the measured data and the vehicle: the clerk can try again.
  if (MuszMap.CloseTanusitvany(ids::noxkmuszer::VEGEREDMENY::kPassed, GjId, 1, false, &error) != 0) {
    ShowMessage(error);
    return;
  }
  // Only a successful close gets here, since this throws away the measured data and the lock.
  ReleaseFrame();
}

void TwoStrokeCore::aBadCloseExecute() {
  if (Box("Biztos, hogy a jármű nem megfelelt?", "Kérdés", vcl::MB_YESNO | vcl::MB_ICONQUESTION) != vcl::IDYES) return;
  const Busy hourglass(s_.busy);
  // No evaluation comes first: a vehicle can be failed without complete measurements. What is
  // asked for instead is a remark, through aBadCloseAllowed.
  EditBadClose(true);
}

// Returns whether the certificate was closed. On a refusal the form and the lock stay. With
// resetAfter false they also stay after success, and the caller has to release the frame itself.
bool TwoStrokeCore::EditBadClose(bool resetAfter) {
  std::string reason, error;
  if (!TakeSerial("TfrmTwoStroke::EditBadClose", reason)) {
    ShowMessage(reason);
    return false;
  }
  if (MuszMap.CloseTanusitvany(ids::noxkmuszer::VEGEREDMENY::kFailed, GjId, 1, false, &error) != 0) {
    ShowMessage(error);
    return false;
  }
  if (resetAfter) ReleaseFrame();
  return true;
}

void TwoStrokeCore::aBreakExecute() {
  if (Box("Biztos, hogy megszakítja a vizsgálatot?", "Kérdés", vcl::MB_YESNO | vcl::MB_ICONQUESTION) == vcl::IDYES)
    EditInterrupt();
}

bool TwoStrokeCore::EditInterrupt() {
  // No vehicle means nothing to interrupt, which counts as success, so a caller that waits for
  // true is not held up.
  if (GjId == "-1") return true;
  const Busy hourglass(s_.busy);
  std::string reason, error;
  if (!TakeSerial("TfrmTwoStroke::EditInterrupt", reason)) {
    ShowMessage(reason);
    return false;
  }
  // The certificate number has to be taken before this, because the interrupted examination is
  // closed under it as well.
  if (MuszMap.DropAndClose("TfrmTwoStroke::EditInterrupt", GjId, TanAdoId, false, false, &error) != 0) {
    ShowMessage(error);
    return false;
  }
  ReleaseFrame();
  return true;
}

bool TwoStrokeCore::TakeSerial(const char* operation, std::string& reason) {
  return measureframe::TakeCertificateNumber(MuszMap, kUnit, operation, reason);
}

void TwoStrokeCore::ReleaseFrame() {
  MuszMap.Clear();
  ClearForm(false);
  // The lock goes last, once the form and the map no longer hold the vehicle, so nobody else can
  // take it while it is still shown here.
  ReleaseVehicle();
}

bool TwoStrokeCore::aBeginAllowed() const {
  const FormState& f = f_;
  // Both ignition lists must be visible and have a choice; one of the two is not enough.
  const bool ignition = f.cbVakuumVisible && f.cbFHPVisible && f.cbVakuum.index != -1 && f.cbFHP.index != -1;
  // The smoke, rpm and lambda combos stay hidden on this frame; they count only when shown.
  const bool smoke = f.otherModesShown && f.cbB1FustolesBes.index != -1 && f.cbB1SpecFord.index != -1;
  const bool lambda = f.otherModesShown && f.cbA4LambdaSzonda.index != -1;
  // The measuring tab is required in each case, and beside it one complete group of modes is
  // enough. With both ignition lists chosen, the other two groups do not matter.
  return f.tsMuszerTabVisible && (ignition || smoke || lambda);
}

bool TwoStrokeCore::aCloseAllowed() { return f_.tsMuszerTabVisible && MeresKezdve; }

// Failing a vehicle needs a loaded certificate type and a remark, but no started measurement.
bool TwoStrokeCore::aBadCloseAllowed() { return !MuszMap.GetTanusitvanyTipus().empty() && !f_.mMegjegyzes.empty(); }

bool TwoStrokeCore::aBreakAllowed() { return !MuszMap.GetTanusitvanyTipus().empty(); }

}  // namespace twostroke
