// The certificate context: construction with the measurement items, the vehicle choice and the
// loads of vehicle, owner, code rows, log, persons and partners, the person checks, the item
// masks and the normalisation of a grid cell.
#include "Utanusitvanybase.h"

#include <cstring>

#include "DbHandler/DbHandler.h"
#include "QelUtils/QelExcept.h"
#include "TdmShared.h"
#include "TfrmGepjarmuKereses.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"

namespace {

constexpr int kOk = 0;
constexpr int kNotFound = 10002;
constexpr int kDisconnected = 10015;

template <size_t N>
std::string Text(const char (&field)[N]) {
  const void* end = std::memchr(field, 0, N);
  return std::string(field, end != nullptr ? static_cast<const char*>(end) - field : N);
}

// Cut to the field's width less its terminator, the rest zero.
template <size_t N>
void SetText(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

std::string Code(int n) {
  std::string id(23, '0');
  const std::string digits = std::to_string(n);
  id.replace(id.size() - digits.size(), digits.size(), digits);
  return id;
}

int OpenVehicleSearch(TdmShared* shared, int key, std::string& selectedId) {
  TfrmGepjarmuKereses dialog(nullptr, shared);
  dialog.Prepare(key);
  const int result = dialog.exec();
  if (result == 1) selectedId = dialog.GetSelectedId();
  return result;
}

// Empty: the real search.
TTanusitvanyBase::VehiclePicker& Picker() {
  static TTanusitvanyBase::VehiclePicker picker;
  return picker;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void TTanusitvanyBase::SetVehiclePicker(VehiclePicker picker) {
  Picker() = std::move(picker);
}

TTanusitvanyBase::TTanusitvanyBase(TdmShared* shared, QObject* owner) : QObject(owner), shared_(shared) {
  struct Row {
    int code;
    bool required;
    const char* factory;
    const char* limit;
    const char* value;
  };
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
  for (const Row& r : kItems) MeresItems.push_back({Code(r.code), r.factory, r.limit, r.value, r.required});
  std::memset(static_cast<void*>(&Ugyintezo), 0, sizeof Ugyintezo);
  std::memset(static_cast<void*>(&Tanusitvanyado), 0, sizeof Tanusitvanyado);
}

TTanusitvanyBase::~TTanusitvanyBase() = default;

template <typename T>
int TTanusitvanyBase::Find(int kind, T& rec, int key) {
  DbHandler* db = shared_ != nullptr ? shared_->GetDbHandler() : nullptr;
  if (db == nullptr) return kDisconnected;
  return db->FindRec(kind, rec, T::kRecNo, key);
}

int TTanusitvanyBase::ChooseVehicle(int searchKey) {
  std::string picked;
  const int result = Picker() ? Picker()(searchKey, picked) : OpenVehicleSearch(shared_, searchKey, picked);
  if (result != 1) return result;
  KivalasztottGepjarmu = picked;
  LoadVehicle(picked);

  bool engine = false, classification = false;
  DbHandler* db = shared_->GetDbHandler();
  std::vector<Ervenyes_kapcs> links;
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
          if (db->FindRec(kNaplo, b, Besorolas::kRecNo, Besorolas::Fld::BES_ID) == kOk) BesorolasNev = Text(b.BES_NEV);
        }
    }
  }
  if (!engine || !classification) {
    shared_->ShowMessage("Hiba!", "A gépjármű adatai nincsenek megfelelően kitöltve!", vcl::MB_OK | vcl::MB_ICONERROR);
    return 2;
  }
  return 1;
}

int TTanusitvanyBase::LoadVehicle(const std::string& vehicleId) {
  SetText(Gepjarmu_.GJ_ID, vehicleId);
  const int rc = Find(kNaplo, Gepjarmu_, Gepjarmu::Fld::GJ_ID);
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

int TTanusitvanyBase::LoadOwnerLink() {
  std::memcpy(GepjUgyfel.GJ_ID, Gepjarmu_.GJ_ID, sizeof GepjUgyfel.GJ_ID);
  GepjUgyfel.GJUF_VEGE = 0;
  int rc = Find(kNaplo, GepjUgyfel, Gepj_ugyfel::Fld::GJ_AKTIV);
  if (rc != kOk) return rc;
  if ((rc = LoadOwner(Text(GepjUgyfel.UF_ID))) != kOk) return rc;
  return DetermineFuelType(Text(Gepjarmu_.HA_ID));
}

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
  Find(kNaplo, work, Hajtoanyag::Fld::HA_ID);
  Hajtoanyag_ = work;
  Hajt_Iglap link{};
  SetText(link.HA_ID, fuelId);
  if (Find(kNaplo, link, Hajt_Iglap::Fld::HA_ID) != kOk) {
    shared_->ShowMessage("Üzemanyag kiválasztás", "Üzemanyag típusa nem meghatározható!", vcl::MB_OK | vcl::MB_ICONERROR);
    return kNotFound;
  }
  IglapTipus = Text(link.IGT_ID);
  return kOk;
}

void TTanusitvanyBase::AfterRecordsLoaded() {}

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

bool TTanusitvanyBase::IsUnfit(Dolgozo& buffer, const std::string& employeeId, const char* type) {
  SetText(buffer.DOL_ID, employeeId);
  if (Find(kAlap, buffer, Dolgozo::Fld::DOL_ID) != kOk) return true;
  return Text(buffer.DGT_ID) != type || buffer.DOL_TOROLT != 0;
}

bool TTanusitvanyBase::CheckClerk(const std::string& employeeId) { return IsUnfit(Ugyintezo, employeeId, "00000000000000000000002"); }

bool TTanusitvanyBase::CheckIssuer(const std::string& employeeId) {
  return IsUnfit(Tanusitvanyado, employeeId, "00000000000000000000001");
}

void TTanusitvanyBase::CheckPersons() {
  if (CheckClerk(Text(Ugyintezo.DOL_ID))) std::memset(static_cast<void*>(&Ugyintezo), 0, sizeof Ugyintezo);
  if (CheckIssuer(Text(Tanusitvanyado.DOL_ID))) std::memset(static_cast<void*>(&Tanusitvanyado), 0, sizeof Tanusitvanyado);
}

int TTanusitvanyBase::LoadStationPartners() {
  SetText(Allomas.PAT_ID, Code(2));
  int rc = Find(kAlap, Allomas, Partner::Fld::PAT_ID);
  if (rc != kOk) return rc;
  std::memcpy(AllomasCim.CIM_ID, Allomas.CIM_ID, sizeof AllomasCim.CIM_ID);
  if ((rc = Find(kAlap, AllomasCim, Cimek::Fld::CIM_ID)) != kOk) return rc;
  SetText(Telephely.PAT_ID, Code(1));
  if ((rc = Find(kAlap, Telephely, Partner::Fld::PAT_ID)) != kOk) return rc;
  std::memcpy(TelephelyCim.CIM_ID, Telephely.CIM_ID, sizeof TelephelyCim.CIM_ID);
  return Find(kAlap, TelephelyCim, Cimek::Fld::CIM_ID);
}

int TTanusitvanyBase::LoadPartners(Partner& site) {
  site = Partner{};
  SetText(site.PAT_ID, Code(1));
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

const TMeresItem& TTanusitvanyBase::FindMeasurementItem(const std::string& itemId) {
  for (const TMeresItem& item : MeresItems)
    if (item.id == itemId) return item;
  throw QelExceptBase(8);
}

std::string TTanusitvanyBase::GetItemMask(const std::string& itemId, int index) {
  for (const TMeresItem& item : MeresItems) {
    if (item.id != itemId) continue;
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
  for (size_t comma = m.find(','); comma != std::string::npos && text.size() >= comma + 1; comma = m.find(',')) {
    // Digits after the comma close up towards it, up to the range's dash.
    size_t target = std::string::npos;
    for (size_t q = comma + 1; q < text.size() && text[q] != '-'; ++q) {
      if (target == std::string::npos) {
        if (text[q] == ' ') target = q;
      } else if (IsDigit(text[q])) {
        text[target] = text[q];
        text[q] = ' ';
        target = q;
      }
    }
    if (text.size() > comma + 1 && !IsDigit(text[comma + 1])) text[comma + 1] = '0';
    if (comma >= 1 && !IsDigit(text[comma - 1]) && text[comma - 1] != ',') text[comma - 1] = '0';
    m[comma] = 'a';
  }
  return text;
}

std::string NormalizeGridCell(TTanusitvanyBase& context, vcl::TStringGrid& grid, const std::string& itemId) {
  const int col = grid.Col(), row = grid.Row();
  if (col == 0 || row == 0) return {};
  const int index = col == 1 ? 0 : col == 2 ? 1 : 2;
  const std::string mask = context.GetItemMask(itemId, index);
  const std::string text = grid.Cells(col, row);
  if (text == "---") return text;
  return NormalizeCellText(text, mask);
}
