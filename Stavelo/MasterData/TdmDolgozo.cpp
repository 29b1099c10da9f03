// The employee page's data module: browsing in name order, the details of one employee, the code
// lists loaded once, the withdrawals and the rights list of a certificate issuer.
#include "TdmDolgozo.h"

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "QelDbApi/ResultCodes.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/MessageBox.h"
#include "Vcl/TQelActionList.h"

using namespace masterdata;

TdmDolgozo* dmDolgozo = nullptr;

namespace {

using dbcode::kNotFound;
// What a module answers before the login gave it a connection.
constexpr int kNoConnection = dbcode::kBadConnection;

}  // namespace

TdmDolgozo::TdmDolgozo(TdmShared* shared, QObject* owner) : QObject(owner), ModuleDb(shared, "TdmDolgozo") {
  setObjectName("dmDolgozo");
  // The first instance alone becomes the program-wide one; the destructor gives the pointer up
  // only if it is its own.
  if (dmDolgozo == nullptr) dmDolgozo = this;
  alToolbar = new TQelActionList("alToolbar", this);
  DataSetFirst = MakeAction("DataSetFirst", "Első", "Első|Ugrás az első adatra", "", 7);
  DataSetPrior = MakeAction("DataSetPrior", "Előző", "Előző|Ugrás az előző adatra", "", 5);
  DataSetNext = MakeAction("DataSetNext", "Következő", "Következő|Ugrás a következő adatra", "", 6);
  DataSetLast = MakeAction("DataSetLast", "Utolsó", "Utolsó|Ugrás az utolsó adatra", "", 8);
  DataSetInsert = MakeAction("DataSetInsert", "Új adat", "", "", 1);
  DataSetDelete = MakeAction("DataSetDelete", "Törlés", "", "", 3);
  DataSetEdit = MakeAction("DataSetEdit", "Szerkesztés", "", "", 2);
  DataSetPost = MakeAction("DataSetPost", "Rögzítés", "", "", 4);
  DataSetCancel = MakeAction("DataSetCancel", "Mégsem", "", "", 0);
  CallElerhInsert = MakeAction("CallElerhInsert", "Új", "", "Elérhetőség", -1);
  CallElerhEdit = MakeAction("CallElerhEdit", "Módosítás", "", "Elérhetőség", -1);
  CallElerhDelete = MakeAction("CallElerhDelete", "Törlés", "", "Elérhetőség", -1);
  CallMegvonInsert = MakeAction("CallMegvonInsert", "Új", "", "Megvonás", -1);
  CallMegvonSInsert = MakeAction("CallMegvonSInsert", "Fellebbezés", "", "Megvonás", -1);
  CallMegvonValid = MakeAction("CallMegvonValid", "Hatályosítás", "", "Megvonás", -1);

  // The page never edits: the editing actions are hidden from the start.
  for (vcl::TAction* a : {DataSetInsert, DataSetDelete, DataSetEdit, DataSetPost}) a->SetVisible(false);
  // These have no execute handler here and stay disabled; UpdateActions disables them again at
  // each mode change.
  for (vcl::TAction* a : {DataSetCancel, CallElerhInsert, CallElerhEdit, CallElerhDelete}) a->SetEnabled(false);

  DataSetFirst->OnExecute = [this](vcl::TAction*) { ShowFirst(); };
  DataSetPrior->OnExecute = [this](vcl::TAction*) { ShowPrior(); };
  DataSetNext->OnExecute = [this](vcl::TAction*) { ShowNext(); };
  DataSetLast->OnExecute = [this](vcl::TAction*) { ShowLast(); };
  // Stepping needs browse mode and a current employee. First and last get no such rule, so they
  // stay usable when nothing is shown.
  const auto stepUpdate = [this](vcl::TAction* a) { a->SetEnabled(mode_ == 1 && HasCurrent()); };
  DataSetPrior->OnUpdate = stepUpdate;
  DataSetNext->OnUpdate = stepUpdate;

  imlJogok = masterdata::NewRightImages(this);
}

TdmDolgozo::~TdmDolgozo() {
  if (dmDolgozo == this) dmDolgozo = nullptr;
}

// An empty hint and a negative image number mean "leave unset"; the contact and withdrawal actions
// pass -1 for the image.
vcl::TAction* TdmDolgozo::MakeAction(const char* name, const char* caption, const char* hint, const char* category,
                                     int image) {
  auto* action = new vcl::TAction(alToolbar, name);
  action->SetCaption(caption);
  if (*hint != '\0') action->SetHint(hint);
  action->SetCategory(category);
  if (image >= 0) action->SetImageIndex(image);
  return action;
}

void TdmDolgozo::Report(const char* caption, int code) {
  shared_->ShowMessage(caption, DbHandler::GetErrorText(code), vcl::MB_OK | vcl::MB_ICONERROR);
}

// --- Refresh and mode ---

int TdmDolgozo::Refresh(bool first) {
  // The two calls do different work. The first one defines the keys and loads the code lists but
  // shows no employee; a later one rereads the users, shows the first employee and starts
  // browsing.
  if (!Ready(__func__)) return kNoConnection;
  int rc = 0;
  if (first) {
    HideEditActions();
    DbHandler& db = Db();
    const int keys[][2] = {
        {kCimekRec, kCimIdKey},  {kEleRec, kEleIdKey}, {kDolgElerRec, masterdata::Dolg_eler::Fld::ELE_ID},
        {kDolgozoRec, kNameKey}, {10027, 27000},       {Dolgozo_megvonas::kRecNo, Dolgozo_megvonas::Fld::DMV_ID}};
    // The first key that fails stops the rest, and the code lists are not read after it; the code
    // is reported once, at the end.
    for (const auto& k : keys)
      if (rc == 0) rc = db.DefineKey(kAlap, k[0], k[1]);
    if (rc == 0) rc = LoadCodeLists();
    if (rc == 0) emit typesLoaded();
  } else {
    rc = Db().GetAllRec(kAlap, users_, Felhasznalo::kRecNo);
    // An empty user table is no failure, so the page still opens.
    if (rc == kNotFound) rc = 0;
    if (rc == 0) {
      // The employee comes before the mode, because SetMode updates the prior and next actions,
      // and their rule asks HasCurrent. ShowFirst reports its own failures, so they do not show in
      // the code returned here.
      ShowFirst();
      SetMode(1);
    }
  }
  if (rc != 0) Report("adatbázis hiba", rc);
  return rc;
}

// Hides the cancel action too, which the constructor only disables.
void TdmDolgozo::HideEditActions() {
  for (vcl::TAction* a : {DataSetFirst, DataSetPrior, DataSetNext, DataSetLast}) a->SetVisible(true);
  for (vcl::TAction* a : {DataSetInsert, DataSetDelete, DataSetEdit, DataSetPost, DataSetCancel}) a->SetVisible(false);
}

void TdmDolgozo::SetMode(int mode) {
  mode_ = mode;
  // The frame's toolbar buttons follow the module's actions, so the frame goes read-only first
  // and the moving actions are enabled after it.
  TdmShared::EnableEditing(frame_, false);
  UpdateActions();
}

void TdmDolgozo::UpdateActions() {
  // Enables all four moves first, then lets the two updates below narrow prior and next. With no
  // current employee, first and last end up enabled.
  for (vcl::TAction* a : {DataSetFirst, DataSetPrior, DataSetNext, DataSetLast}) a->SetEnabled(true);
  for (vcl::TAction* a : {DataSetCancel, CallElerhInsert, CallElerhEdit, CallElerhDelete}) a->SetEnabled(false);
  DataSetPrior->Update();
  DataSetNext->Update();
}

// --- Browsing ---

void TdmDolgozo::ClearCurrent() {
  // A zeroed record has an empty DOL_ID, which is what HasCurrent tests, so this also turns prior
  // and next off at their next update.
  current_ = Dolgozo{};
  address_ = Cimek{};
  typeId_.clear();
  contacts_.clear();
  withdrawals_.clear();
}

int TdmDolgozo::Become(const Dolgozo& rec) {
  // Set before the details are loaded, because LoadDetails takes the address and employee
  // identifiers from current_. The type is kept as a string for PairOf.
  current_ = rec;
  typeId_ = Text(current_.DGT_ID);
  const int rc = LoadDetails();
  // Sent only when the details loaded. On a failure current_ already holds the new record; the
  // caller decides what becomes of it: ShowEnd clears it, Step reports the code.
  if (rc == 0) emit employeeShown();
  return rc;
}

void TdmDolgozo::ShowEnd(bool last) {
  if (!Ready(__func__)) return;
  DbHandler& db = Db();
  Dolgozo rec{};
  // The current key belongs to the connection: name order is defined again before each browse.
  int rc = last ? db.LastRec(kAlap, rec, kDolgozoRec, kNameKey) : db.FirstRec(kAlap, rec, kDolgozoRec, kNameKey);
  // Walks inwards past deleted rows, back from the last or on from the first. If the last two rows
  // are deleted, LastRec is followed by two PrevRec calls. When every row is deleted, the walk
  // ends with the code of the move that finds no more.
  while (rc == 0 && rec.DOL_TOROLT == 1)
    rc = last ? db.PrevRec(kAlap, rec, kDolgozoRec) : db.NextRec(kAlap, rec, kDolgozoRec);
  if (rc == 0) rc = Become(rec);
  if (rc != 0) {
    ClearCurrent();
    // "Not found" means there is no employee to show, so the page is emptied without a box.
    if (rc != kNotFound) Report("Adatbázis hiba", rc);
  }
}

void TdmDolgozo::Step(bool next) {
  if (!Ready(__func__)) return;
  DbHandler& db = Db();
  Dolgozo rec{};
  // Defined again because other searches on the connection may have changed the current key, and
  // the moves below must follow name order.
  int rc = db.DefineKey(kAlap, kDolgozoRec, kNameKey);
  // Moves at least once, then on past deleted rows. A failed DefineKey skips the move and ends the
  // loop at once.
  do {
    if (rc == 0) rc = next ? db.NextRec(kAlap, rec, kDolgozoRec) : db.PrevRec(kAlap, rec, kDolgozoRec);
  } while (rc == 0 && rec.DOL_TOROLT == 1);
  if (rc != 0) {
    // Running off the end and any other failure both go to the end in the direction of travel.
    // With A followed by a deleted B, next from A reads B, runs out, and ShowEnd(true) steps back
    // from B to A, so A stays shown. A lasting database failure is reported there.
    ShowEnd(next);
    return;
  }
  if (const int details = Become(rec)) Report("Adatbázis hiba", details);
}

void TdmDolgozo::ShowFirst() { ShowEnd(false); }
void TdmDolgozo::ShowLast() { ShowEnd(true); }
void TdmDolgozo::ShowPrior() { Step(false); }
void TdmDolgozo::ShowNext() { Step(true); }

// Only the address can make this fail: the two list loaders below return 0 whatever happens,
// leaving a list empty or short instead.
int TdmDolgozo::LoadDetails() {
  if (!Ready(__func__)) return kNoConnection;
  address_ = Cimek{};
  const std::string addressId = Text(current_.CIM_ID);
  // An employee without an address identifier is not searched for, and an identifier with no row
  // is accepted too; any other code stops before the contacts.
  if (!addressId.empty()) {
    SetText(address_.CIM_ID, addressId);
    const int rc = Db().FindRec(kAlap, address_, kCimekRec, kCimIdKey);
    if (rc != 0 && rc != kNotFound) return rc;
  }
  const std::string id = Text(current_.DOL_ID);
  LoadContacts(id);
  LoadWithdrawals(id);
  return 0;
}

// Goes through the link table: the employee's Dolg_eler rows are listed first, then each contact
// is read by the link's ELE_ID. An employee without links gets an empty list and 0.
int TdmDolgozo::LoadContacts(const std::string& employeeId) {
  contacts_.clear();
  if (!Ready(__func__)) return 0;
  DbHandler& db = Db();
  Dolg_eler key{};
  SetText(key.DOL_ID, employeeId);
  std::vector<Dolg_eler> links;
  if (db.FindList(kAlap, key, links, kDolgElerRec, kDolgElerByEmployee) != 0) return 0;
  for (const Dolg_eler& link : links) {
    Elerhetoseg contact{};
    SetText(contact.ELE_ID, Text(link.ELE_ID));
    // The first contact that cannot be read ends the list.
    if (db.FindRec(kAlap, contact, kEleRec, kEleIdKey) != 0) break;
    contacts_.push_back(contact);
  }
  return 0;
}

// --- Code lists, withdrawals, rights ---

int TdmDolgozo::LoadCodeLists() {
  if (!Ready(__func__)) return kNoConnection;
  if (const int rc = LoadEmployeeTypes()) return rc;
  if (const int rc = LoadContactTypes()) return rc;
  // Its result is not looked at, as it returns 0 even when the read fails; the page works with an
  // empty map then.
  LoadWithdrawalTypes();
  struct Lists {
    WithdrawalPair pair;
    int reasonRec, timeRec;
  };
  // Each entry names its pair because the lists are stored by enum value, and the reading order
  // differs from it: wpOtherType1 is read second but stored at index 2. A new pair needs an entry
  // here and a place before wpCount.
  for (const Lists& l : {Lists{wpOtherOther, 10009, 10010}, Lists{wpOtherType1, 10018, 10019},
                         Lists{wpIssuerOther, 10011, 10012}, Lists{wpIssuerType1, 10016, 10015}}) {
    // Any nonzero code ends the loading and reaches Refresh, "not found" included, unlike the user
    // list, where Refresh accepts it.
    if (const int rc = Db().GetAllRec(kAlap, reasons_[l.pair], l.reasonRec)) return rc;
    if (const int rc = Db().GetAllRec(kAlap, times_[l.pair], l.timeRec)) return rc;
  }
  return 0;
}

int TdmDolgozo::LoadEmployeeTypes() {
  employeeTypes_.clear();
  if (!Ready(__func__)) return kNoConnection;
  if (const int rc = Db().GetAllRec(kAlap, employeeTypes_, Dolgozo_tipus::kRecNo)) return rc;
  // Only the issuer and clerk types stay, in the order read; employees of other types are still
  // browsed, but their type is not in this list.
  std::erase_if(employeeTypes_, [](const Dolgozo_tipus& t) {
    const std::string id = Text(t.DGT_ID);
    return id != ids::noxkalap::DOLGOZO_TIPUS::kIssuer && id != ids::noxkalap::DOLGOZO_TIPUS::kClerk;
  });
  return 0;
}

int TdmDolgozo::LoadContactTypes() {
  contactTypes_.clear();
  if (!Ready(__func__)) return kNoConnection;
  std::vector<Eler_tipus> rows;
  const int rc = Db().GetAllRec(kAlap, rows, Eler_tipus::kRecNo);
  // Whatever rows arrived are stored before the code is returned. emplace keeps the first row of a
  // repeated identifier.
  for (const Eler_tipus& row : rows) contactTypes_.emplace(Text(row.ELT_ID), row);
  return rc;
}

int TdmDolgozo::LoadWithdrawalTypes() {
  withdrawalTypes_.clear();
  if (!Ready(__func__)) return 0;
  std::vector<Dolgozo_mv_tipus> rows;
  // The map is filled only after a clean read; otherwise it stays empty and the caller still gets
  // 0.
  if (Db().GetAllRec(kAlap, rows, Dolgozo_mv_tipus::kRecNo) == 0)
    for (const Dolgozo_mv_tipus& row : rows) withdrawalTypes_.emplace(Text(row.DMT_ID), row);
  return 0;
}

int TdmDolgozo::LoadWithdrawals(const std::string& employeeId) {
  withdrawals_.clear();
  if (!Ready(__func__)) return 0;
  Dolgozo_megvonas key{};
  // DOL_ID is the only field set, matching the key the list is searched by. The list was emptied
  // first, so one employee's withdrawals never join another's.
  SetText(key.DOL_ID, employeeId);
  Db().FindList(kAlap, key, withdrawals_, Dolgozo_megvonas::kRecNo, Dolgozo_megvonas::Fld::DOL_ID);
  return 0;
}

// Half of the choice comes from typeId_, the current employee's type, so the withdrawal passed in
// must be that employee's. An issuer's withdrawal of a type other than kType1 gives wpIssuerOther,
// index 1.
TdmDolgozo::WithdrawalPair TdmDolgozo::PairOf(const Dolgozo_megvonas& withdrawal) const {
  const bool issuer = typeId_ == ids::noxkalap::DOLGOZO_TIPUS::kIssuer;
  const bool type1 = Text(withdrawal.DMT_ID) == ids::noxkalap::DOLGOZO_MV_TIPUS::kType1;
  if (issuer) return type1 ? wpIssuerType1 : wpIssuerOther;
  return type1 ? wpOtherType1 : wpOtherOther;
}

// The record has a separate reason field for each pair. Reading the one PairOf chooses keeps the
// code in step with ReasonList for the same pair; a new pair needs its own case, or it falls to
// the default field.
std::string TdmDolgozo::ReasonCode(const Dolgozo_megvonas& withdrawal) const {
  switch (PairOf(withdrawal)) {
    case wpIssuerType1: return Text(withdrawal.DMV_OKA_KIALL_MV1);
    case wpIssuerOther: return Text(withdrawal.DMV_OKA_KIALL_MASMV);
    case wpOtherType1: return Text(withdrawal.DMV_OKA_MASTIP_MV1);
    default: return Text(withdrawal.DMV_OKA_MASTIP_MASMV);
  }
}

std::vector<TdmDolgozo::RightItem> TdmDolgozo::FillRights(const Dolgozo& employee) {
  // Works for the employee passed in, not for current_, and changes no member. An empty result
  // means no categories, a failed read or no connection.
  if (!Ready(__func__)) return {};
  std::vector<Oklev_erv_kat> categories;
  if (Db().GetAllRec(kAlap, categories, Oklev_erv_kat::kRecNo) != 0) return {};
  return RightLines(
      categories, [](const Oklev_erv_kat& category) { return Text(category.OEK_NEV); },
      [this, &employee](const Oklev_erv_kat& category, bool& set) {
        // OEK_DOL is searched with both the category and the employee filled in. A row with
        // nonzero DOK_JEL gives picture 1, a row with zero gives 2, and no match gives 0.
        Dolg_oklev rec{};
        SetText(rec.OEK_ID, Text(category.OEK_ID));
        SetText(rec.DOL_ID, Text(employee.DOL_ID));
        if (Db().FindRec(kAlap, rec, Dolg_oklev::kRecNo, Dolg_oklev::Fld::OEK_DOL) != 0) return false;
        set = rec.DOK_JEL != 0;
        return true;
      });
}
