// The certificate context: construction with the measurement items, the vehicle choice and the
// loads of vehicle, owner, code rows, log, persons and partners, the person checks, the item
// masks and the normalisation of a grid cell.
#include "Utanusitvanybase.h"

#include <cstdio>
#include <cstring>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "IssuingCodes.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelMuszMap.h"
#include "Vcl/EditMask.h"
#include "QelCliStl/DbDescError.h"
#include "PlainText.h"
#include "QelUtils/QelExcept.h"
#include "QelUtils/QelUtils.h"
#include "TdmShared.h"
#include "TfrmGepjarmuKereses.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"

namespace {

using namespace issuingcodes;
using fieldtext::SetText;
using fieldtext::Text;

using ids::Code;

// Runs the search dialog modally. selectedId is written only on result 1, so on a cancelled search
// the caller's string keeps its old content.
int OpenVehicleSearch(TdmShared* shared, int key, std::string& selectedId) {
  TfrmGepjarmuKereses dialog(nullptr, shared);
  dialog.Prepare(key);
  const int result = dialog.exec();
  if (result == 1) selectedId = dialog.GetSelectedId();
  return result;
}

// Empty: the real search.
TTanusitvanyBase::VehiclePicker& Picker() {
  // One static for the whole process, built on first use, so a picker set once applies to every
  // certificate context and not only to one instance.
  static TTanusitvanyBase::VehiclePicker picker;
  return picker;
}

// A plain range test instead of std::isdigit, which depends on the locale and is undefined for
// negative char values such as accented letters in a signed char.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// As the C library's atol reads a number, without the process locale: leading blanks, a sign,
// the leading digits; no digits give 0.
long Atol(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  // The sign is consumed only when there is one: "-12" sets negative and moves i to 1, while "12"
  // leaves i at 0 for the digit loop.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  // Stops at the first non-digit, so "12a" gives 12. The bound is tested before each digit:
  // 99999999999 still takes one more digit, after which the loop ends, so a long run of digits
  // cannot grow the value without limit.
  for (; i < text.size() && IsDigit(text[i]) && value < 100000000000L; ++i) value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

// The pattern must hold exactly one conversion for a long, such as %04ld; narrower integers are
// widened by the parameter. Output beyond 31 characters would be cut by snprintf, which still
// terminates the buffer.
std::string Format(const char* pattern, long value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

}  // namespace

// Replaces the vehicle search for all contexts. Passing an empty picker brings back the dialog,
// because ChooseVehicle tests whether the stored function is set.
void TTanusitvanyBase::SetVehiclePicker(VehiclePicker picker) { Picker() = std::move(picker); }

// Find accepts a null shared and answers kDisconnected, but many other methods call shared_
// directly and need a real one. The owner is the Qt parent, which deletes this object along with
// itself.
TTanusitvanyBase::TTanusitvanyBase(TdmShared* shared, QObject* owner) : QObject(owner), shared_(shared) {
  struct Row {
    int code;
    bool required;
    const char* factory;
    const char* limit;
    const char* value;
  };
  // Each row holds an item number, whether the item is required, and its masks for factory, limit
  // and measured value. The masks follow the Delphi form: pattern, whether literals are kept in
  // the text, blank character. Where factory data is a range, as in item 4 with 0000-0000, the
  // measured value is a single figure, 0000. The commas in these masks also steer
  // NormalizeCellText.
  static const Row kItems[] = {
      {1, true, "000;1;_", "000;1;_", "000;1;_"},
      {2, false, "00-00;1;_", "00-00;1;_", "a0;1;_"},
      {3, false, "00-00;1;_", "00-00;1;_", "a0;1;_"},
      {4, true, "0000-0000;1;_", "0000-0000;1;_", "0000;1;_"},
      {5, true, "0,00-0,00;1;_", "0,00-0,00;1;_", "0,00;1;_"},
      {6, true, "0000;1;_", "0000;1;_", "0000;1;_"},
      {7, true, "0000-0000;1;_", "0000-0000;1;_", "0000;1;_"},
      {8, true, "0,00;1;_", "0,00;1;_", "0,00;1;_"},
      {9, true, "0,000-0,000;1;_", "0,000-0,000;1;_", "0,000;1;_"},
      {10, true, "0,000-0,000;1;_", "0,000-0,000;1;_", "0,000;1;_"},
      {11, true, "000;1;_", "000;1;_", "000;1;_"},
      {12, true, "0000-0000;1;_", "0000-0000;1;_", "0000;1;_"},
      {13, true, "0000-0000;1;_", "0000-0000;1;_", "0000;1;_"},
      {14, true, "0,0;1;_", "0,0;1;_", "0,0;1;_"},
      {15, true, "0,00;1;_", "0,00;1;_", "0,00;1;_"},
      {16, true, "0,00;1;_", "0,00;1;_", "0,00;1;_"},
      {17, true, ">L<;1;_", ">L<;1;_", ">L<;1;_"},
      {18, true, "0;1;_", "0;1;_", "0;1;_"},
      {19, true, "000;1;_", "000;1;_", "000;1;_"},
  };
  // The numbers become text identifiers through Code, and GetItemMask, GetItemFlag and
  // FindMeasurementItem compare against that text. They search from the front, so of two rows with
  // the same number only the first would be found.
  for (const Row& r : kItems) MeresItems.push_back({Code(r.code), r.factory, r.limit, r.value, r.required});
  // Zero bytes make every text field of the record read as empty. The cast to void* tells the
  // compiler that the raw write over a class object is intended; it holds only while the record
  // stays plain data without owning members.
  std::memset(static_cast<void*>(&Ugyintezo), 0, sizeof Ugyintezo);
  std::memset(static_cast<void*>(&Tanusitvanyado), 0, sizeof Tanusitvanyado);
}

TTanusitvanyBase::~TTanusitvanyBase() = default;

// The common single-row read. kind selects the database, T::kRecNo the table and key the index.
// The caller must fill the fields of that index in rec beforehand, because rec is both the search
// key and the place where the row arrives.
template <typename T>
int TTanusitvanyBase::Find(int kind, T& rec, int key) {
  DbHandler* db = shared_ != nullptr ? shared_->GetDbHandler() : nullptr;
  if (db == nullptr) return kDisconnected;
  return db->FindRec(kind, rec, T::kRecNo, key);
}

// Answers 1 for a chosen vehicle that passed the check and 2 for a chosen one that failed it; any
// other result of the search is handed on unchanged. On 2 the selection and the loaded records
// stay at the refused vehicle, so callers must go by the result and not by KivalasztottGepjarmu.
int TTanusitvanyBase::ChooseVehicle(int searchKey) {
  std::string picked;
  const int result = Picker() ? Picker()(searchKey, picked) : OpenVehicleSearch(shared_, searchKey, picked);
  if (result != 1) return result;
  KivalasztottGepjarmu = picked;
  LoadVehicle(picked);

  bool engine = false, classification = false;
  DbHandler* db = shared_->GetDbHandler();
  std::vector<Ervenyes_kapcs> links;
  // Reads the whole link table and filters it in memory by fuel (HA_ID) and class (KVO_ID). The
  // two flags are collected independently: one matching link may confirm the engine and another
  // the classification.
  if (db != nullptr && db->GetAllRec(kNaplo, links, Ervenyes_kapcs::kRecNo) == kOk) {
    for (const Ervenyes_kapcs& link : links) {
      if (Text(link.HA_ID) != Text(Gepjarmu_.HA_ID) || Text(link.KVO_ID) != Text(Gepjarmu_.KVO_ID)) continue;
      Motkev_ervkap mkKey{};
      std::memcpy(mkKey.ERK_ID, link.ERK_ID, sizeof mkKey.ERK_ID);
      std::vector<Motkev_ervkap> engines;
      if (db->FindList(kNaplo, mkKey, engines, Motkev_ervkap::kRecNo, Motkev_ervkap::Fld::ERK_ID) == kOk)
        for (const Motkev_ervkap& e : engines)
          if (Text(e.MKK_ID) == Text(Gepjarmu_.MKK_ID)) engine = true;
      Oszt_Besor obKey{};
      SetText(obKey.KVO_ID, Text(Gepjarmu_.KVO_ID));
      SetText(obKey.HA_ID, Text(Gepjarmu_.HA_ID));
      std::vector<Oszt_Besor> classes;
      if (db->FindList(kNaplo, obKey, classes, Oszt_Besor::kRecNo, Oszt_Besor::Fld::KVO_HA) == kOk)
        for (const Oszt_Besor& c : classes) {
          if (Text(c.BES_ID) != Text(Gepjarmu_.BES_ID)) continue;
          classification = true;
          Besorolas b{};
          std::memcpy(b.BES_ID, c.BES_ID, sizeof b.BES_ID);
          // BesorolasNev is filled as a by-product of the check, from the row of the vehicle's own
          // classification. If several links match, the last one read sets it.
          if (db->FindRec(kNaplo, b, Besorolas::kRecNo, Besorolas::Fld::BES_ID) == kOk) BesorolasNev = Text(b.BES_NEV);
        }
    }
  }
  // Both flags must be set. A missing handler or a failed read of the links leaves them false and
  // therefore also ends here, with the same message.
  if (!engine || !classification) {
    shared_->ShowMessage("Hiba!", "A gépjármű adatai nincsenek megfelelően kitöltve!", vcl::MB_OK | vcl::MB_ICONERROR);
    return 2;
  }
  return 1;
}

// The vehicle has to be read first, since its identifiers are the keys of all later reads. Each
// step runs only after the previous one succeeded, and the first failure is returned while the
// records read so far stay loaded.
int TTanusitvanyBase::LoadVehicle(const std::string& vehicleId) {
  SetText(Gepjarmu_.GJ_ID, vehicleId);
  const int rc = Find(kNaplo, Gepjarmu_, Gepjarmu::Fld::GJ_ID);
  // Taken before the result is tested, so the plate text follows the vehicle buffer even when the
  // read fails.
  Rendszam = Text(Gepjarmu_.GJ_RENDSZAM);
  if (rc != kOk) return rc;
  int step = LoadOwnerLink();
  if (step == kOk) step = LoadCodeRecord10003(Text(Gepjarmu_.MKK_ID));
  if (step == kOk) step = LoadCodeRecord10016(Text(Gepjarmu_.GJF_ID));
  if (step == kOk) step = LoadCodeRecord10006(Text(Gepjarmu_.KVO_ID));
  if (step == kOk) step = LoadCodeRecord10017(Text(Gepjarmu_.SZH_ID));
  if (step != kOk) return step;
  AfterRecordsLoaded();
  return kOk;
}

// GJUF_VEGE 0 stands for a link without an end, and the GJ_AKTIV index searches vehicle and end
// together, so the current owner is found and not a former one. CheckVehicleCompleteness uses the
// same pair. The owner and the sheet type are loaded in the same step because LoadVehicle needs
// both before it goes on.
int TTanusitvanyBase::LoadOwnerLink() {
  std::memcpy(GepjUgyfel.GJ_ID, Gepjarmu_.GJ_ID, sizeof GepjUgyfel.GJ_ID);
  GepjUgyfel.GJUF_VEGE = 0;
  int rc = Find(kNaplo, GepjUgyfel, Gepj_ugyfel::Fld::GJ_AKTIV);
  if (rc != kOk) return rc;
  if ((rc = LoadOwner(Text(GepjUgyfel.UF_ID))) != kOk) return rc;
  return DetermineFuelType(Text(Gepjarmu_.HA_ID));
}

// Like the other code record loads, it puts the identifier into the member and reads over it. A
// missing row comes back as kNotFound and stops LoadVehicle, whereas LoadOwner turns a missing row
// into success.
int TTanusitvanyBase::LoadCodeRecord10003(const std::string& id) {
  SetText(MotorkivKeverek.MKK_ID, id);
  return Find(kNaplo, MotorkivKeverek, Motorkiv_keverek::Fld::MKK_ID);
}

int TTanusitvanyBase::LoadCodeRecord10016(const std::string& id) {
  SetText(GepjFajta.GJF_ID, id);
  return Find(kNaplo, GepjFajta, Gepj_fajtak::Fld::GJF_ID);
}

int TTanusitvanyBase::LoadCodeRecord10006(const std::string& id) {
  SetText(Osztaly_.KVO_ID, id);
  return Find(kNaplo, Osztaly_, Osztaly::Fld::KVO_ID);
}

int TTanusitvanyBase::LoadCodeRecord10017(const std::string& id) {
  SetText(SzolgHasz.SZH_ID, id);
  return Find(kNaplo, SzolgHasz, Szolg_hasz::Fld::SZH_ID);
}

// A missing owner or a missing address counts as success, so kOk does not prove that either
// exists. An owner without an address row gives kOk with Ugyfel_ filled and UgyfelCim blank. Only
// other errors, such as a lost connection, reach the caller.
int TTanusitvanyBase::LoadOwner(const std::string& ownerId) {
  // A read that finds nothing empties what it loads: no earlier owner or address stays behind.
  SetText(Ugyfel_.UF_ID, ownerId);
  int rc = Find(kNaplo, Ugyfel_, Ugyfel::Fld::UF_ID);
  if (rc == kNotFound) {
    Ugyfel_ = Ugyfel{};
    SetText(Ugyfel_.UF_ID, ownerId);
    UgyfelCim = Cimek{};
    return kOk;
  }
  if (rc != kOk) return rc;
  // The owner lives in kNaplo and the address in kAlap, so the two are joined here by copying
  // CIM_ID and reading a second time.
  std::memcpy(UgyfelCim.CIM_ID, Ugyfel_.CIM_ID, sizeof UgyfelCim.CIM_ID);
  rc = Find(kAlap, UgyfelCim, Cimek::Fld::CIM_ID);
  if (rc == kNotFound) {
    UgyfelCim = Cimek{};
    return kOk;
  }
  return rc;
}

int TTanusitvanyBase::DetermineFuelType(const std::string& fuelId) {
  Hajtoanyag work{};
  SetText(work.HA_ID, fuelId);
  // The result is not tested because only the link below decides success. Reading into a zeroed
  // local keeps fields of the previously loaded fuel out of Hajtoanyag_.
  Find(kNaplo, work, Hajtoanyag::Fld::HA_ID);
  Hajtoanyag_ = work;
  Hajt_Iglap link{};
  SetText(link.HA_ID, fuelId);
  // Any failure of this read, a lost connection included, is reported to the user and returned as
  // kNotFound. IglapTipus then keeps the value it had. Only one linked sheet type is taken;
  // ListFuelSheetTypes gives all of them.
  if (Find(kNaplo, link, Hajt_Iglap::Fld::HA_ID) != kOk) {
    shared_->ShowMessage("Üzemanyag kiválasztás", "Üzemanyag típusa nem meghatározható!",
                         vcl::MB_OK | vcl::MB_ICONERROR);
    return kNotFound;
  }
  IglapTipus = Text(link.IGT_ID);
  return kOk;
}

// Does nothing here. It is called after a complete LoadVehicle and after each successful LoadClerk
// or LoadIssuer, so it can run several times while one certificate is prepared.
void TTanusitvanyBase::AfterRecordsLoaded() {}

// An unknown number is answered with kOk and a log that holds nothing but that number. Callers
// that need an existing log must look at its NAP_ID and not only at the result.
int TTanusitvanyBase::FindLogByNumber(const std::string& logNumber) {
  SetText(Naplo_.NAP_SZAM, logNumber);
  const int rc = Find(kNaplo, Naplo_, Naplo::Fld::NAP_SZAM);
  if (rc == kNotFound) {
    // The log buffer is emptied; the number asked for stays.
    Naplo_ = Naplo{};
    SetText(Naplo_.NAP_SZAM, logNumber);
    return kOk;
  }
  return rc;
}

// Loads without testing the person's type or the deleted mark; CheckClerk does that. LoadIssuer
// works the same way for the issuer.
int TTanusitvanyBase::LoadClerk(const std::string& employeeId) {
  SetText(Ugyintezo.DOL_ID, employeeId);
  const int rc = Find(kAlap, Ugyintezo, Dolgozo::Fld::DOL_ID);
  if (rc == kOk) AfterRecordsLoaded();
  return rc;
}

int TTanusitvanyBase::LoadIssuer(const std::string& employeeId) {
  SetText(Tanusitvanyado.DOL_ID, employeeId);
  const int rc = Find(kAlap, Tanusitvanyado, Dolgozo::Fld::DOL_ID);
  if (rc == kOk) AfterRecordsLoaded();
  return rc;
}

// True means the person must not be used: not read, of another type, or marked deleted.
// personLookup_ keeps the result of the read, since true alone does not tell a failed read from a
// person who was read and refused. The read goes into the buffer passed in, so checking a person
// also replaces the one held there.
bool TTanusitvanyBase::IsUnfit(Dolgozo& buffer, const std::string& employeeId, const char* type) {
  SetText(buffer.DOL_ID, employeeId);
  personLookup_ = Find(kAlap, buffer, Dolgozo::Fld::DOL_ID);
  if (personLookup_ != kOk) return true;
  return Text(buffer.DGT_ID) != type || buffer.DOL_TOROLT != 0;
}

// The answer is inverted compared with what the name suggests: true reports an unfit clerk. The
// same holds for CheckIssuer.
bool TTanusitvanyBase::CheckClerk(const std::string& employeeId) {
  return IsUnfit(Ugyintezo, employeeId, ids::noxkalap::DOLGOZO_TIPUS::kClerk);
}

bool TTanusitvanyBase::CheckIssuer(const std::string& employeeId) {
  return IsUnfit(Tanusitvanyado, employeeId, ids::noxkalap::DOLGOZO_TIPUS::kIssuer);
}

void TTanusitvanyBase::CheckPersons() {
  // A check whose read failed (a lost connection) keeps the person: it said nothing of them.
  if (CheckClerk(Text(Ugyintezo.DOL_ID)) && FailedPersonLookup() == kOk)
    std::memset(static_cast<void*>(&Ugyintezo), 0, sizeof Ugyintezo);
  // This check overwrites the lookup result of the clerk's check, so the clerk must be dealt with
  // before it runs. Within the condition the order matters too: the lookup result is meaningful
  // only after the check on its left.
  if (CheckIssuer(Text(Tanusitvanyado.DOL_ID)) && FailedPersonLookup() == kOk)
    std::memset(static_cast<void*>(&Tanusitvanyado), 0, sizeof Tanusitvanyado);
}

// Finds station and site by partner type, and each address by the CIM_ID of the partner just read,
// so no read can move ahead of its partner. It stops at the first failure, and the members read
// before that stay filled. CreateCertificate and BuildLogNumber take their data from these
// members.
int TTanusitvanyBase::LoadStationPartners() {
  SetText(Allomas.PAT_ID, ids::noxkalap::PARTNER::kStationType);
  int rc = Find(kAlap, Allomas, Partner::Fld::PAT_ID);
  if (rc != kOk) return rc;
  std::memcpy(AllomasCim.CIM_ID, Allomas.CIM_ID, sizeof AllomasCim.CIM_ID);
  if ((rc = Find(kAlap, AllomasCim, Cimek::Fld::CIM_ID)) != kOk) return rc;
  SetText(Telephely.PAT_ID, ids::noxkalap::PARTNER::kSiteType);
  if ((rc = Find(kAlap, Telephely, Partner::Fld::PAT_ID)) != kOk) return rc;
  std::memcpy(TelephelyCim.CIM_ID, Telephely.CIM_ID, sizeof TelephelyCim.CIM_ID);
  return Find(kAlap, TelephelyCim, Cimek::Fld::CIM_ID);
}

// Picks the first site not marked deleted. If every row is marked, the answer is still kOk, and
// site holds only its PAT_ID.
int TTanusitvanyBase::LoadPartners(Partner& site) {
  site = Partner{};
  SetText(site.PAT_ID, ids::noxkalap::PARTNER::kSiteType);
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  std::vector<Partner> rows;
  Partner key = site;
  const int rc = db->FindList(kAlap, key, rows, Partner::kRecNo, Partner::Fld::PAT_ID);
  if (rc != kOk) return rc;
  for (const Partner& row : rows)
    if (row.PAR_TOROLT != 1) {
      site = row;
      break;
    }
  return kOk;
}

// --- Logs, proof sheets, counters and certificates ---

int TTanusitvanyBase::ListCertificatesOfLog(std::vector<Tanusitvany>& certificates) {
  // Works on the log held in Naplo_, which must be loaded first. A log without certificates is a
  // normal case and gives kOk with an empty list.
  certificates.clear();
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  Tanusitvany key{};
  std::memcpy(key.NAP_ID, Naplo_.NAP_ID, sizeof key.NAP_ID);
  const int rc = db->FindList(kNaplo, key, certificates, Tanusitvany::kRecNo, Tanusitvany::Fld::NAP_ID);
  return rc == kNotFound ? kOk : rc;
}

// The links between certificates and sheets are kept in kRakt, while the certificates are in
// kNaplo, so a caller goes through them certificate by certificate.
int TTanusitvanyBase::ListCertificateStockLinks(std::vector<Tanus_Keszlei>& links, const std::string& certificateId) {
  links.clear();
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  Tanus_Keszlei key{};
  SetText(key.TAN_ID, certificateId);
  const int rc = db->FindList(kRakt, key, links, Tanus_Keszlei::kRecNo, Tanus_Keszlei::Fld::TAN_ID);
  return rc == kNotFound ? kOk : rc;
}

// kNotFound has two meanings here: no such row, or a row whose article is neither a petrol nor a
// diesel sheet. In the second case item is nevertheless filled.
int TTanusitvanyBase::LoadStockItem(Keszlet_Leiro& item, const std::string& descriptorId) {
  item = Keszlet_Leiro{};
  SetText(item.KEL_ID, descriptorId);
  const int rc = Find(kRakt, item, Keszlet_Leiro::Fld::KEL_ID);
  if (rc != kOk) return rc;
  const std::string article = Text(item.CIK_ID);
  return article == ids::noxkrakt::CIKK::kPetrolSheet || article == ids::noxkrakt::CIKK::kDieselSheet ? kOk : kNotFound;
}

// Walks from the current log to its certificates, from each certificate to its links, and from
// each link to the stock row. A sheet linked twice would be listed twice, as nothing removes
// duplicates.
int TTanusitvanyBase::ListLogStockItems(std::vector<Keszlet_Leiro>& items) {
  items.clear();
  std::vector<Tanusitvany> certificates;
  int rc = ListCertificatesOfLog(certificates);
  if (rc != kOk) return rc;
  for (size_t i = 0; i < certificates.size() && rc == kOk; ++i) {
    std::vector<Tanus_Keszlei> links;
    rc = ListCertificateStockLinks(links, Text(certificates[i].TAN_ID));
    for (size_t j = 0; rc == kOk && j < links.size(); ++j) {
      Keszlet_Leiro item{};
      rc = LoadStockItem(item, Text(links[j].KEL_ID));
      // One rule for a proof sheet on hand: quantity above 0 in store 4.
      if (rc == kOk && item.KEL_MENNYI > 0 && Text(item.RAK_ID) == ids::noxkrakt::RAKTAR::kIssuable)
        items.push_back(item);
      // A link to a missing row or to another article is skipped. Any other error stays in rc,
      // which ends both loops and is returned together with the items collected so far.
      if (rc == kNotFound) rc = kOk;
    }
  }
  return rc;
}

int TTanusitvanyBase::LoadReplacementReasons(std::vector<Pla_potlas_ok>& reasons) {
  reasons.clear();
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  const int rc = db->GetAllRec(kNaplo, reasons, Pla_potlas_ok::kRecNo);
  return rc == kNotFound ? kOk : rc;
}

// Leaves out the reason that must not be offered to the user; LoadReplacementReasons gives the
// full set.
int TTanusitvanyBase::ListReplacementReasons(std::vector<Pla_potlas_ok>& reasons) {
  const int rc = LoadReplacementReasons(reasons);
  std::vector<Pla_potlas_ok> kept;
  for (const Pla_potlas_ok& r : reasons)
    if (Text(r.PPO_ID) != ids::noxknaplo::PLA_POTLAS_OK::kNotOffered) kept.push_back(r);
  reasons.swap(kept);
  return rc;
}

int TTanusitvanyBase::ServerYear(int32_t& year) {
  TDateTime now;
  // Any non-zero code counts as failure, which relies on kOk being 0. year is left untouched in
  // that case.
  if (const int rc = shared_->GetServerDateTime(now)) return rc;
  int y = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeDateTime(now, y, month, day, hour, minute, second, msec);
  // Only the last two digits are kept, 2031 becoming 31, to match the year at the end of a log
  // number.
  year = y % 100;
  return kOk;
}

// Gives the highest two-digit year among the logs of a type, or 0 together with kNotFound when the
// type has no log yet.
int TTanusitvanyBase::GetLatestLogYear(const std::string& logType, int32_t& year) {
  year = 0;
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  Naplo key{};
  SetText(key.NAT_ID, logType);
  std::vector<Naplo> logs;
  const int rc = db->FindList(kNaplo, key, logs, Naplo::kRecNo, Naplo::Fld::NAT_ID);
  if (rc != kOk) return rc;
  for (const Naplo& log : logs) {
    const std::string number = Text(log.NAP_SZAM);
    // The year is the last two characters, where BuildLogNumber puts it: a number ending in 004531
    // gives 31. A shorter text is read whole, since substr would be asked for a start before the
    // beginning.
    const long y = Atol(number.size() >= 2 ? number.substr(number.size() - 2) : number);
    if (y > year) year = static_cast<int32_t>(y);
  }
  return kOk;
}

// Gives the next number without using it up; IncrementLogCounter does that. A type without a
// counter row gets one starting at 1. An existing counter goes back to 1 when the server's year is
// later than that of the newest log: with 58 stored, newest log 30 and server year 31, the answer
// is 1. Otherwise the stored value is returned. On failure sequence stays 0.
int TTanusitvanyBase::NextLogCounter(const std::string& logType, int32_t& sequence) {
  sequence = 0;
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  Naplo_inc row{};
  SetText(row.NAT_ID, logType);
  int rc = db->FindRec(kNaplo, row, Naplo_inc::kRecNo, Naplo_inc::Fld::NAT_ID);
  if (rc == kNotFound) {
    const std::string id = shared_->NewId(kNaplo, "Naplo_inc");
    // A row never goes in without an identifier.
    if (id.empty()) return kNotFound;
    SetText(row.NAI_ID, id);
    SetText(row.NAT_ID, logType);
    row.NAI_ERTEK = 1;
    rc = db->NewRec(kNaplo, row, Naplo_inc::kRecNo);
  } else if (rc == kOk) {
    int32_t year = 0, latest = 0;
    if ((rc = ServerYear(year)) != kOk) return rc;
    rc = GetLatestLogYear(logType, latest);
    if (rc == kOk && year > latest) {
      row.NAI_ERTEK = 1;
      rc = db->ModRec(kNaplo, row, Naplo_inc::kRecNo, Naplo_inc::Fld::NAI_ID);
    }
    // A type that has a counter but no log yet arrives here with kNotFound; its stored value is
    // then used as it is.
    if (rc == kNotFound) rc = kOk;
  }
  if (rc == kOk) sequence = row.NAI_ERTEK;
  return rc;
}

// Needs the counter row that NextLogCounter creates, and answers kNotFound without it.
// EnsureReplacementLog calls both inside one transaction, so that handing out a number and
// stepping past it succeed or fail together.
int TTanusitvanyBase::IncrementLogCounter(const std::string& logType) {
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  Naplo_inc row{};
  SetText(row.NAT_ID, logType);
  int rc = db->FindRec(kNaplo, row, Naplo_inc::kRecNo, Naplo_inc::Fld::NAT_ID);
  if (rc != kOk) return rc;
  row.NAI_ERTEK += 1;
  return db->ModRec(kNaplo, row, Naplo_inc::kRecNo, Naplo_inc::Fld::NAT_ID);
}

int TTanusitvanyBase::FindRecord10001(Megyekod& county, int key) { return Find(kNaplo, county, key); }

// Appends letter, county, station, site, sequence and year to text. With P, county 7, station 12,
// site 3, sequence 45 and year 31 the result is P0700123004531. text is extended, not replaced,
// and after a failure it already contains the letter, so callers should pass an empty string and
// drop it on error.
int TTanusitvanyBase::BuildLogNumber(const std::string& letter, int32_t sequence, std::string& text) {
  text += letter;
  // Refreshes Allomas and Telephely, whose codes go into the number, and so replaces what those
  // members held before.
  LoadStationPartners();
  Megyekod county{};
  std::memcpy(county.MEK_ID, Allomas.MEK_ID, sizeof county.MEK_ID);
  const int rc = FindRecord10001(county, Megyekod::Fld::MEK_ID);
  if (rc != kOk) {
    shared_->ShowMessage("Pótló napló", "Felülvizsgálóhelyhez megyekód nincs megadva!", vcl::MB_OK | vcl::MB_ICONERROR);
    return rc;
  }
  int32_t year = 0;
  if (const int y = ServerYear(year)) return y;
  text += Format("%02ld", Atol(Text(county.MEK_KOD)));
  text += Format("%04ld", Atol(Text(Allomas.PAR_AZONOSITO)));
  // The site is not padded, and the widths elsewhere are only minimums: sequence 12345 takes five
  // places. The length therefore varies, which is why the year must stay at the very end and why
  // EnsureReplacementLog tests the size.
  text += Format("%ld", Atol(Text(Telephely.PAR_AZONOSITO)));
  text += Format("%04ld", sequence);
  text += Format("%02ld", year);
  return kOk;
}

int TTanusitvanyBase::EnsureReplacementLog(Naplo& log) {
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  // The open log is looked up inside the level, so two workplaces never both create one.
  int rc = db->BeginTransaction("Pótlónapló");
  if (rc != kOk) return rc;
  log = Naplo{};
  SetText(log.NAT_ID, ids::noxknaplo::NAPLO_TIPUS::kReplacement);
  SetText(log.NAA_ID, ids::noxknaplo::NAPLO::kOpen);
  rc = db->FindRec(kNaplo, log, Naplo::kRecNo, Naplo::Fld::NAT_NAA);
  if (rc != kNotFound) {
    // Every path after BeginTransaction has to end the transaction. The read's own error takes
    // precedence over that of the end, so the caller sees the first cause.
    const int end = db->EndTransaction(rc == kOk);
    return rc != kOk ? rc : end;
  }
  const std::string id = shared_->NewId(kNaplo, "Naplo");
  int32_t sequence = 0;
  std::string number;
  rc = id.empty() ? kNotFound : kOk;
  if (rc == kOk) rc = NextLogCounter(ids::noxknaplo::NAPLO_TIPUS::kReplacement, sequence);
  // The sequence was read before this step, so the stored counter already points to the following
  // number when the log is written.
  if (rc == kOk) rc = IncrementLogCounter(ids::noxknaplo::NAPLO_TIPUS::kReplacement);
  if (rc == kOk) rc = BuildLogNumber("P", sequence, number);
  // One byte of the field is reserved for the terminating zero.
  if (rc == kOk && number.size() > sizeof log.NAP_SZAM - 1) {
    // Refused, not cut: a cut number would lose its year.
    rc = dbcode::kBadFieldSize;
    const std::string text =
        DbDescError(rc, QelErrPos("Utanusitvanybase.cpp", "TTanusitvanyBase::EnsureReplacementLog", __LINE__),
                    StrVector())
            .GetText();
    shared_->ShowMessage("Pótló napló", text, vcl::MB_OK | vcl::MB_ICONERROR);
  }
  if (rc != kOk) {
    // Rolling back also undoes the counter step, so a log that could not be created uses up no
    // number.
    db->EndTransaction(false);
    return rc;
  }
  SetText(log.NAP_SZAM, number);
  SetText(log.NAP_ID, id);
  rc = db->NewRec(kNaplo, log, Naplo::kRecNo);
  const int end = db->EndTransaction(rc == kOk);
  return rc != kOk ? rc : end;
}

// Goes from sheet to link to certificate and leaves the result in Tanusitvany_. Only KEL_ID of the
// descriptor has to be set, and being a copy, the caller's record does not change. If one of the
// first two reads fails, Tanusitvany_ is untouched.
int TTanusitvanyBase::FindCertificateBySheet(Keszlet_Leiro descriptor) {
  int rc = Find(kRakt, descriptor, Keszlet_Leiro::Fld::KEL_ID);
  if (rc != kOk) return rc;
  Tanus_Keszlei link{};
  std::memcpy(link.KEL_ID, descriptor.KEL_ID, sizeof link.KEL_ID);
  if ((rc = Find(kRakt, link, Tanus_Keszlei::Fld::KEL_ID)) != kOk) return rc;
  std::memcpy(Tanusitvany_.TAN_ID, link.TAN_ID, sizeof Tanusitvany_.TAN_ID);
  return Find(kNaplo, Tanusitvany_, Tanusitvany::Fld::TAN_ID);
}

// Completes the certificate held in Tanusitvany_, whose TAN_ID must already belong to a stored
// row, as after CreateCertificate, because the write at the end is an update by that key. Vehicle,
// owner, clerk and issuer must be loaded as well. Names and addresses are copied as text, so the
// certificate keeps them when the source records change later.
int TTanusitvanyBase::FillCertificateRecord(const std::string& plaqueColour, const std::string& logId,
                                            const std::string& qualification, const std::string& odometer,
                                            const std::string& workSheet, const std::string& sheetType,
                                            int32_t validUntil, const std::string& replacementReason,
                                            char firstRegistration) {
  // Tested before any field is set, so a refusal leaves the certificate as it was.
  if (!shared_->CheckClock()) {
    shared_->ShowMessage("Rendszeridő hiba",
                         "A számítógép rendszerideje hibás!\nA tanúsítvány nem készíthető el.\nKérem állítsa be a "
                         "számítógép óráját!",
                         vcl::MB_OK | vcl::MB_ICONERROR);
    return kNotFound;
  }
  Tanusitvany& t = Tanusitvany_;
  const Gepjarmu& v = Gepjarmu_;
  // The parameter is a flag and not a digit: every character except the zero byte counts as set,
  // the character '0' included.
  t.TAN_ELSOFORG = firstRegistration != 0 ? 1 : 0;
  SetText(t.IGT_ID, sheetType);
  SetText(t.PLASZ_ID, plaqueColour);
  SetText(t.NAP_ID, logId);
  SetText(t.BES_ID, Text(v.BES_ID));
  SetText(t.MIN_ID, qualification);
  SetText(t.KVO_ID, Text(v.KVO_ID));
  SetText(t.HA_ID, Text(v.HA_ID));
  SetText(t.MKK_ID, Text(v.MKK_ID));
  SetText(t.GJF_ID, Text(v.GJF_ID));
  SetText(t.SZH_ID, Text(v.SZH_ID));
  SetText(t.TAN_RENDSZAM, Text(v.GJ_RENDSZAM));
  SetText(t.TAN_GYARTMANY, Text(v.GJ_GYARTMANY));
  SetText(t.TAN_TIPUSKOD, Text(v.GJ_TIPUSKOD));
  SetText(t.TAN_GYARTMANYKOD, Text(v.GJ_GYARTMANYKOD));
  SetText(t.TAN_TIPUSKIVITEL, Text(v.GJ_MODELL));
  SetText(t.TAN_ALVAZSZAM, Text(v.GJ_ALVAZSZAM));
  SetText(t.TAN_MOTORSZAM, Text(v.GJ_MOTORSZAM));
  SetText(t.TAN_MOTORKOD, Text(v.GJ_MOTORKOD));
  t.TAN_GYARTASI_EV = v.GJ_GYARTASIEV;
  t.TAN_FORGALOMBA = v.GJ_FORGALOMBA;
  SetText(t.TAN_UF_NEV, Text(Ugyfel_.UF_NEV));
  SetText(t.TAN_UF_IRSZAM, Text(UgyfelCim.CIM_IRSZAM));
  SetText(t.TAN_UF_TELEPUL, Text(UgyfelCim.CIM_TELEPULES));
  SetText(t.TAN_UF_KUZTERHSZ, Text(UgyfelCim.CIM_KOZTER) + " " + Text(UgyfelCim.CIM_HAZSZAM));
  // The odometer text is read up to its first non-digit: "123 456" gives 123, and a text without
  // leading digits gives 0.
  t.TAN_KILOMETER = static_cast<int32_t>(Atol(odometer));
  TDateTime now;
  // Returning here leaves the record changed in memory only; nothing has been written to the
  // database yet.
  if (const int rc = shared_->GetServerDateTime(now)) return rc;
  t.TAN_KIALLITAS = TdmShared::DateToInt(now);
  t.TAN_ERVENYES = validUntil;
  // Stored unsigned, so the field holds the moment up to 2106.
  t.TAN_LETREHOZAS = static_cast<uint32_t>(TdmShared::DateTimeToTime(now));

  Partner site{};
  // The site is refreshed only if it can be read. Otherwise the site fields keep what
  // CreateCertificate copied from Telephely, and the certificate is still written.
  if (LoadPartners(site) == kOk) {
    SetText(t.TAN_FH_NEV, Text(site.PAR_NEV));
    Cimek address{};
    std::memcpy(address.CIM_ID, site.CIM_ID, sizeof address.CIM_ID);
    if (Find(kAlap, address, Cimek::Fld::CIM_ID) == kOk) {
      SetText(t.TAN_FH_IRSZ, Text(address.CIM_IRSZAM));
      SetText(t.TAN_FH_TELEPUL, Text(address.CIM_TELEPULES));
      SetText(t.TAN_FH_KOZTERHSZ, Text(address.CIM_KOZTER) + " " + Text(address.CIM_HAZSZAM));
    }
  }
  // The clerk's identifier, as everywhere the certificate names its clerk.
  SetText(t.TAN_UGYINTEZO, Text(Ugyintezo.DOL_AZONOSITO));
  SetText(t.TAN_UGYINTEZONEV, Text(Ugyintezo.DOL_NEV));
  SetText(t.TAN_TANADO, Text(Tanusitvanyado.DOL_AZONOSITO));
  SetText(t.TAN_TANADONEV, Text(Tanusitvanyado.DOL_NEV));
  t.TAN_NYOMTATHATO = 1;
  t.TAN_MUNKALAPSZAM = static_cast<int32_t>(Atol(workSheet));
  SetText(t.PPO_ID, replacementReason);
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  return db->ModRec(kNaplo, t, Tanusitvany::kRecNo, Tanusitvany::Fld::TAN_ID);
}

// Inserts a row with only the identifier and the data of station and site; FillCertificateRecord
// adds the rest. LoadStationPartners must have run before, otherwise those fields are stored
// blank. Without a new identifier the previous certificate stays in Tanusitvany_.
int TTanusitvanyBase::CreateCertificate() {
  const std::string id = shared_->NewId(kNaplo, "Tanusitvany");
  // No row ever goes in without an identifier.
  if (id.empty()) return kNotFound;
  Tanusitvany& t = Tanusitvany_;
  t = Tanusitvany{};
  SetText(t.TAN_ID, id);
  SetText(t.TAN_FU_IRSZ, Text(AllomasCim.CIM_IRSZAM));
  SetText(t.TAN_FU_NEV, Text(Allomas.PAR_NEV));
  SetText(t.TAN_FU_TELEPUL, Text(AllomasCim.CIM_TELEPULES));
  SetText(t.TAN_FU_KOZTERHSZ, Text(AllomasCim.CIM_KOZTER) + " " + Text(AllomasCim.CIM_HAZSZAM));
  SetText(t.TAN_FH_IRSZ, Text(TelephelyCim.CIM_IRSZAM));
  SetText(t.TAN_FH_NEV, Text(Telephely.PAR_NEV));
  SetText(t.TAN_FH_TELEPUL, Text(TelephelyCim.CIM_TELEPULES));
  SetText(t.TAN_FH_KOZTERHSZ, Text(TelephelyCim.CIM_KOZTER) + " " + Text(TelephelyCim.CIM_HAZSZAM));
  DbHandler* db = shared_->GetDbHandler();
  const int rc = db != nullptr ? db->NewRec(kNaplo, t, Tanusitvany::kRecNo) : kDisconnected;
  // Set even when the insert failed, so the returned code decides whether a row with this
  // identifier exists.
  UjTanusitvanyId = Text(t.TAN_ID);
  return rc;
}

// Uses only HA_ID of the vehicle passed in, not the loaded one. A fuel without sheet types keeps
// its kNotFound here, unlike the listings that turn it into kOk.
int TTanusitvanyBase::ListFuelSheetTypes(std::vector<std::string>& types, Gepjarmu vehicle) {
  types.clear();
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  Hajt_Iglap key{};
  std::memcpy(key.HA_ID, vehicle.HA_ID, sizeof key.HA_ID);
  std::vector<Hajt_Iglap> rows;
  const int rc = db->FindList(kNaplo, key, rows, Hajt_Iglap::kRecNo, Hajt_Iglap::Fld::HA_ID);
  for (const Hajt_Iglap& row : rows) types.push_back(Text(row.IGT_ID));
  return rc;
}

int TTanusitvanyBase::SheetLink(const std::string& sheetNumber, Tanus_Keszlei& link) {
  // A number beginning with B or b is a petrol sheet.
  const bool petrol = !sheetNumber.empty() && (sheetNumber[0] == 'B' || sheetNumber[0] == 'b');
  Keszlet_Leiro descriptor{};
  SetText(descriptor.CIK_ID, petrol ? ids::noxkrakt::CIKK::kPetrolSheet : ids::noxkrakt::CIKK::kDieselSheet);
  SetText(descriptor.RAK_ID, ids::noxkrakt::RAKTAR::kIssuable);
  SetText(descriptor.KEL_EGYAZON, sheetNumber);
  // The index covers article, store and sheet number together, so only a sheet in the issuable
  // store is found. The first letter chooses the article but also stays part of the number: b0123
  // is searched as a petrol sheet under b0123, and every other beginning, or an empty number, as a
  // diesel sheet.
  int rc = Find(kRakt, descriptor, Keszlet_Leiro::Fld::CIK_RAK_EGYAZON);
  if (rc != kOk) return rc;
  std::memcpy(link.KEL_ID, descriptor.KEL_ID, sizeof link.KEL_ID);
  return Find(kRakt, link, Tanus_Keszlei::Fld::KEL_ID);
}

int TTanusitvanyBase::LockSheetCertificate(const std::string& sheetNumber, std::string& holder) {
  Tanus_Keszlei link{};
  const int rc = SheetLink(sheetNumber, link);
  if (rc != kOk) return rc;
  // The lock is placed on the certificate row and not on the sheet. A missing handler has already
  // ended in SheetLink with kDisconnected.
  return shared_->GetDbHandler()->LockRecordById(kNaplo, Tanusitvany::kRecNo, Text(link.TAN_ID), &holder);
}

// Resolves the sheet again, so it must be given the same number as the lock and be called while
// the sheet is still in the issuable store; otherwise SheetLink fails and no unlock takes place.
int TTanusitvanyBase::UnlockSheetCertificate(const std::string& sheetNumber) {
  Tanus_Keszlei link{};
  const int rc = SheetLink(sheetNumber, link);
  if (rc != kOk) return rc;
  return shared_->GetDbHandler()->UnlockRecordById(kNaplo, Tanusitvany::kRecNo, Text(link.TAN_ID));
}

// An unknown item throws here, while GetItemMask and GetItemFlag answer it with an empty mask or
// false. The reference points into MeresItems and is valid only until that list changes.
const TMeresItem& TTanusitvanyBase::FindMeasurementItem(const std::string& itemId) {
  for (const TMeresItem& item : MeresItems)
    if (item.id == itemId) return item;
  throw QelExceptBase(8);
}

std::string TTanusitvanyBase::GetItemMask(const std::string& itemId, int index) {
  for (const TMeresItem& item : MeresItems) {
    if (item.id != itemId) continue;
    // NormalizeGridCell derives these indexes from the grid columns, so the order must match
    // there.
    switch (index) {
      case 0: return item.factoryMask;
      case 1: return item.limitMask;
      case 2: return item.valueMask;
      default: return {};
    }
  }
  return {};
}

bool TTanusitvanyBase::GetItemFlag(const std::string& itemId) {
  for (const TMeresItem& item : MeresItems)
    if (item.id == itemId) return item.required;
  return false;
}

std::string NormalizeCellText(std::string text, const std::string& mask) {
  std::string m = mask;
  // Comma positions come from the mask and are applied to the text, so the text must have the
  // mask's layout. The loop ends when the text is too short to reach the next comma. With
  // 0,00-0,00;1;_ the commas are at 1 and 6.
  for (size_t comma = m.find(','); comma != std::string::npos && text.size() >= comma + 1; comma = m.find(',')) {
    qelutils::CloseUpAfterComma(text, comma);
    // Puts a zero where a digit is missing on either side of the comma: "_,55" becomes "0,55". The
    // tests on comma and size keep both accesses inside the text.
    if (text.size() > comma + 1 && !IsDigit(text[comma + 1])) text[comma + 1] = '0';
    if (comma >= 1 && !IsDigit(text[comma - 1]) && text[comma - 1] != ',') text[comma - 1] = '0';
    // Marks this comma as done. Without it find would return the same position again and the loop
    // would not end.
    m[comma] = 'a';
  }
  return text;
}

std::string NormalizeGridCell(TTanusitvanyBase& context, vcl::TStringGrid& grid, const std::string& itemId) {
  const int col = grid.Col(), row = grid.Row();
  // Column 0 and row 0 hold no measurement cells, so there is nothing to normalise.
  if (col == 0 || row == 0) return {};
  // Column 1 is the factory mask, column 2 the limit mask, and every later column the mask of the
  // measured value.
  const int index = col == 1 ? 0 : col == 2 ? 1 : 2;
  const std::string mask = context.GetItemMask(itemId, index);
  const std::string text = grid.Cells(col, row);
  // Three dashes are a complete entry in themselves and must not be run through a number mask.
  if (text == "---") return text;
  // Number and letter cells read what the clerk typed the natural way; what they cannot read is
  // refused, and the grid gives the cell back what it held before (what it holds is the answer).
  const vcl::EditMask editMask(mask);
  const vcl::NumberRead read =
      editMask.IsLetterMask() ? editMask.ReadLetters(text) : editMask.ReadNumber(text, {.limits = index < 2});
  grid.RefuseEdit(read.hint);
  if (read.outcome == vcl::NumberRead::Read) return read.text;
  if (read.outcome == vcl::NumberRead::Refused) return grid.Cells(col, row);
  return NormalizeCellText(text, mask);
}

// --- Vehicle identification ---

bool TTanusitvanyBase::FindVehicle(const std::string& vehicleId) {
  bool complete = false;
  std::string reason;
  // A missing vehicle, a missing open owner link and a missing owner row all lead to this one
  // message. A vehicle that was found but lacks data is reported separately, with the reason from
  // the check.
  if (CheckVehicleCompleteness(vehicleId, complete, reason) != kOk) {
    shared_->ShowInfo("Gépjármű kiválasztása", "Hiba", "A keresett gépjármű nem található!");
    return false;
  }
  if (complete) return true;
  shared_->ShowInfo("Gépjármű kiválasztása", "Hiba", reason);
  return false;
}

namespace {

// A calendar date of the Gregorian calendar.
bool IsValidDate(long year, long month, long day) {
  // The month is checked before it serves as an index into the table of days. Year 0 is refused as
  // well, which catches a missing date, since DatePart reads absent parts as 0.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap years only when divisible by 400: 2000 is one, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int last = month == 2 && leap ? 29 : kDays[month - 1];
  return day <= last;
}

using plaintext::TrimWhitespace;

// Characters [from, from + count) of a text, trimmed and read as a number; missing reads 0.
long DatePart(const std::string& text, size_t from, size_t count) {
  // substr throws when the start lies beyond the end, so a short text is answered with 0 before it
  // is called. A part that is cut short is read as far as it goes.
  return from < text.size() ? Atol(TrimWhitespace(text.substr(from, count))) : 0;
}

}  // namespace

// The return value tells only whether vehicle, open owner link and owner were found; complete
// carries the verdict. reason is written only when the answer is kOk and complete is false.
int TTanusitvanyBase::CheckVehicleCompleteness(const std::string& vehicleId, bool& complete, std::string& reason) {
  // A copy of the description: its own buffers, so no other page's current row moves.
  DbDescription log(shared_->GetDbDescMap()["noxknaplo"]);
  RdmTable vehicle(log, "GEPJARMU");
  RdmTable owner(log, "UGYFEL");
  RdmTable link(log, "GEPJ_UGYFEL");
  complete = false;
  vehicle["GJ_ID"] = vehicleId;
  if (!vehicle.Find("GJ_ID")) return kNotFound;
  const std::string firstRegistration = static_cast<std::string>(vehicle["GJ_FORGALOMBA"]);
  // The date is expected as eight digits without separators: four for the year, then two each for
  // month and day. An empty field gives three zeros, which IsValidDate refuses.
  const long year = DatePart(firstRegistration, 0, 4);
  const long month = DatePart(firstRegistration, 4, 2);
  const long day = DatePart(firstRegistration, 6, 2);
  link["GJ_ID"] = static_cast<std::string>(vehicle["GJ_ID"]);
  link["GJUF_VEGE"] = 0;
  if (!link.Find("GJ_AKTIV")) return kNotFound;
  owner["UF_ID"] = static_cast<std::string>(link["UF_ID"]);
  if (!owner.Find("UF_ID")) return kNotFound;

  auto filled = [&vehicle](const char* name) { return !static_cast<std::string>(vehicle[name]).empty(); };
  const std::string payerType = static_cast<std::string>(owner["UBFT_ID"]);
  complete = true;
  for (const char* name : {"GJ_RENDSZAM", "GJ_GYARTASIEV", "GJ_ALVAZSZAM", "GJ_MOTORSZAM", "HA_ID", "GJF_ID",
                           "GJ_GYARTMANY", "GJ_TIPUS", "GJ_MODELL", "GJ_FORGALOMBA", "KVO_ID", "GJ_LEGNTOMEG"})
    complete = complete && filled(name);
  // A zero reads as the text "0" and would pass the test for an empty field, so it is refused
  // separately.
  complete = complete && static_cast<std::string>(vehicle["GJ_LEGNTOMEG"]) != "0";
  for (const char* name : {"SZH_ID", "GJ_MOTORKOD", "GJ_HENGERURT", "GJ_MOTORTELJ", "BES_ID"})
    complete = complete && filled(name);
  complete = complete && !payerType.empty() && IsValidDate(year, month, day);
  // An owner without UBFT_ID takes precedence: if vehicle data is missing as well, only the
  // message about the owner is given.
  if (!complete)
    reason = !payerType.empty() ? "A gépjármű adatai hiányosan vannak kitöltve!"
                                : "A gépjárműhöz rendelt ügyfél adatai hiányosan vannak kitöltve!";
  return kOk;
}

// True only for a petrol vehicle whose engine and classification form one of the listed pairs. A
// vehicle that cannot be found also gives false.
bool TTanusitvanyBase::IsVehicleInClassList(const std::string& vehicleId) {
  // A copy of the description: its own buffers, so no other page's current row moves.
  DbDescription log(shared_->GetDbDescMap()["noxknaplo"]);
  RdmTable vehicle(log, "GEPJARMU");
  vehicle["GJ_ID"] = vehicleId;
  if (!vehicle.Find("GJ_ID")) return false;
  if (static_cast<std::string>(vehicle["HA_ID"]) != ids::noxknaplo::HAJTOANYAG::kPetrol) return false;
  const std::string engine = static_cast<std::string>(vehicle["MKK_ID"]);
  const std::string classification = static_cast<std::string>(vehicle["BES_ID"]);
  // Both values must match within the same pair; an engine from one pair with a classification
  // from another does not count.
  for (const auto& pair : ids::noxknaplo::GEPJARMU::kTwoStrokeClasses)
    if (engine == pair[0] && classification == pair[1]) return true;
  return false;
}

void TTanusitvanyBase::SetInstrumentSerial(QelMuszMap& map) { map.SetInstrumentSerial(); }
