// The client page's data module: browsing in name order, the details of one client, saving a
// new or edited client and changing its contacts, each in its own "TRUGYFEL" transaction.
#include "TdmUgyfel.h"

#include <QtGlobal>

#include "DbHandler/DbHandler.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelExcept.h"
#include "TdmShared.h"
#include "DatasetAction.h"
#include "QelDbApi/ResultCodes.h"
#include "Vcl/Actions.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/MessageBox.h"

using namespace masterdata;

// Keeps one client record with its address and contacts in memory, and moves it between browsing,
// editing and a new entry. Browse steps, the search and the re-read after a cancelled edit or
// failed save blank the records, read a client, let LoadDetails add the rest, then emit
// clientShown for the frame to redraw. Saving goes the other way: ReadFrame copies input_ into the
// records, SaveEdited or SaveNew writes them, and Finish closes the transaction. mode_ and
// lastResult_ steer which actions are allowed. Reads by identifier change the connection's key, so
// the code puts name order back before the next browse step.
TdmUgyfel* dmUgyfel = nullptr;

namespace {

// A miss that is often no failure here: LoadDetails accepts a client without address or contacts,
// and SaveEdited answers it by adding the address row.
constexpr int kUgyfelNotFound = dbcode::kNotFound;
// What the module answers before the login gave it a connection.
constexpr int kUgyfelNoConnection = dbcode::kBadConnection;
constexpr char kTransaction[] = "TRUGYFEL";

}  // namespace

TdmUgyfel::TdmUgyfel(TdmShared* shared, QObject* owner)
    : ClientModuleSignals(owner),
      RegistryModule(shared, "TdmUgyfel", {rFirst, rPrior, rNext, rLast, rInsert, rEdit, rCancel, rFind}) {
  setObjectName("dmUgyfel");
  // The first instance takes the global pointer; a later one leaves it alone, and the destructor
  // clears it only when it points to the object being destroyed.
  if (dmUgyfel == nullptr) dmUgyfel = this;
  // A plain list: a fatal database error reaches the program's general handling.
  masterdata::NewMoveActions(*this, this);
  DataSetInsert1 = masterdata::NewDatasetAction(ActionList1, "DataSetInsert1", "Új ügyfél", 8);
  DataSetDelete1 = masterdata::NewDatasetAction(ActionList1, "DataSetDelete1", "Törlés", 9);
  DataSetEdit1 = masterdata::NewDatasetAction(ActionList1, "DataSetEdit1", "Módosítás", 10);
  DataSetCancel1 = masterdata::NewDatasetAction(ActionList1, "DataSetCancel1", "Mégse", 0);
  DataSetPost1 = masterdata::NewDatasetAction(ActionList1, "DataSetPost1", "Ment", 0);
  FindUgyfel1 = masterdata::NewDatasetAction(ActionList1, "FindUgyfel1", "Keres", 0);
  DataSetDelete1->SetVisible(false);
  // Matched by position with the action list below, ten entries each: DataSetFirst1 gets 7,
  // DataSetInsert1 gets 1, FindUgyfel1 gets 9. A change to one list needs the same change in the
  // other.
  const int images[] = {7, 5, 6, 8, 1, 3, 2, 0, 4, 9};
  int i = 0;
  for (vcl::TAction* a : {DataSetFirst1, DataSetPrior1, DataSetNext1, DataSetLast1, DataSetInsert1, DataSetDelete1,
                          DataSetEdit1, DataSetCancel1, DataSetPost1, FindUgyfel1})
    a->SetImageIndex(images[i++]);

  masterdata::WireRegistryActions(this);
  FindUgyfel1->OnExecute = [this](vcl::TAction*) { FindUgyfel1Execute(); };

  // New and edit also tell the frame whether its contact buttons may be used.
  DataSetInsert1->OnUpdate = [this](vcl::TAction* a) {
    a->SetEnabled(CanInsert());
    emit contactButtonsChanged(CanNewContact(), CanChangeContact());
  };
  DataSetEdit1->OnUpdate = [this](vcl::TAction* a) {
    a->SetEnabled(CanEdit());
    emit contactButtonsChanged(CanNewContact(), CanChangeContact());
  };
  // The delete action stays hidden, so its handler sets no enabled state and just passes on the
  // contact buttons' state.
  DataSetDelete1->OnUpdate = [this](vcl::TAction*) { emit contactButtonsChanged(CanNewContact(), CanChangeContact()); };
  FindUgyfel1->OnUpdate = [this](vcl::TAction* a) { a->SetEnabled(CanFind()); };
}

TdmUgyfel::~TdmUgyfel() {
  if (dmUgyfel == this) dmUgyfel = nullptr;
}

// Signals only when the mode crosses the mdEdit threshold. Going from browse to new sends true and
// going back to browse sends false, while a browse step made during browsing sends nothing.
// Changing mode_ directly would leave the shell's flag out of step.
void TdmUgyfel::SetMode(int mode) {
  const bool wasChanging = mode_ >= mdEdit;
  mode_ = mode;
  const bool changing = mode_ >= mdEdit;
  if (wasChanging != changing) emit unsavedDataChanged(changing);
}

// Looks at input_, not at the records, because the typed values reach client_ and address_ only in
// ReadFrame. LoadPayerTypes resets payerItem to -1, which blocks saving until a payer type is
// chosen again.
bool TdmUgyfel::CanPost() const {
  return mode_ >= mdEdit && Has(rPost) && !input_.name.empty() && !input_.postalCode.empty() &&
         !input_.settlement.empty() && !input_.street.empty() && !input_.houseNumber.empty() && input_.payerItem >= 0;
}

// A link row needs a stored client's identifier, so a client still being entered (mdNew, blank
// UF_ID) cannot receive contacts.
bool TdmUgyfel::CanNewContact() const {
  return lastResult_ == 0 && mode_ == mdEdit && Has(rEdit) && Has(rPost) && client_.UF_ID[0] != '\0';
}

bool TdmUgyfel::CanChangeContact() const { return !contacts_.empty() && mode_ == mdEdit && Has(rEdit) && Has(rPost); }

// --- Refresh and browsing ---

void TdmUgyfel::Refresh(bool first) {
  if (!Ready(__func__)) return;
  // Contact types are read on this first call only, keyed by ELT_ID; emplace keeps the earlier row
  // if an identifier came twice. Later calls reload just the payer types and go back to the first
  // client.
  if (first) {
    contactTypes_.clear();
    ClearRecords();
    DbHandler& db = Db();
    db.DefineKey(kNaplo, kClientRec, kClientByName);
    db.DefineKey(kNaplo, kLinkRec, kLinkByContact);
    db.DefineKey(kAlap, kCimekRec, kCimIdKey);
    db.DefineKey(kAlap, kEleRec, kEleIdKey);
    std::vector<Eler_tipus> rows;
    if (db.GetAllRec(kAlap, rows, Eler_tipus::kRecNo) == 0)
      for (const Eler_tipus& row : rows) contactTypes_.emplace(Text(row.ELT_ID), row);
  }
  SetEditable(false);
  LoadPayerTypes();
  if (Has(rFirst)) GoFirst();
}

// Leaves input_, mode_ and lastResult_ as they are. LoadDetails appends to contacts_, so this has
// to run before it or the previous client's contacts would stay in the list.
void TdmUgyfel::ClearRecords() {
  client_ = Ugyfel{};
  address_ = Cimek{};
  contacts_.clear();
}

// Emits clientShown after a failed read too, so the frame shows empty fields instead of the
// previous client.
int TdmUgyfel::GoEnd(bool last) {
  if (!Ready(__func__)) return kUgyfelNoConnection;
  SetMode(mdBrowse);
  ClearRecords();
  // The current key belongs to the connection: name order is defined again before each step.
  lastResult_ = last ? Db().LastRec(kNaplo, client_, kClientRec, kClientByName)
                     : Db().FirstRec(kNaplo, client_, kClientRec, kClientByName);
  if (lastResult_ == 0) {
    lastResult_ = LoadDetails();
  } else {
    // Whatever the failed read may have put into the buffer is dropped, so no partial client is
    // shown.
    client_ = Ugyfel{};
  }
  emit clientShown();
  return lastResult_;
}

int TdmUgyfel::Step(bool next) {
  if (!Ready(__func__)) return kUgyfelNoConnection;
  SetMode(mdBrowse);
  ClearRecords();
  DbHandler& db = Db();
  // client_ is already blank here, so the step starts from the position held behind the handler,
  // not from the record in memory.
  int rc = db.DefineKey(kNaplo, kClientRec, kClientByName);
  if (rc == 0) rc = next ? db.NextRec(kNaplo, client_, kClientRec) : db.PrevRec(kNaplo, client_, kClientRec);
  lastResult_ = rc;
  // Any failure falls back to the end in the direction of travel: next from the last client reads
  // the last one again, prior from the first reads the first. GoEnd emits clientShown itself, so
  // each path signals once.
  if (rc != 0) return GoEnd(next);
  lastResult_ = LoadDetails();
  emit clientShown();
  return lastResult_;
}

int TdmUgyfel::GoFirst() { return GoEnd(false); }
int TdmUgyfel::GoLast() { return GoEnd(true); }
int TdmUgyfel::GoNext() { return Step(true); }
int TdmUgyfel::GoPrior() { return Step(false); }

// Expects client_ filled and contacts_ empty. The address is read first, then the client's links,
// then one contact for each link.
int TdmUgyfel::LoadDetails() {
  if (!Ready(__func__)) return kUgyfelNoConnection;
  DbHandler& db = Db();
  SetText(address_.CIM_ID, Text(client_.CIM_ID));
  lastResult_ = db.FindRec(kAlap, address_, kCimekRec, kCimIdKey);
  // A missing address row is tolerated and the contacts are still read; any other code stops here
  // with no contacts loaded.
  if (lastResult_ != 0 && lastResult_ != kUgyfelNotFound) return lastResult_;

  Ugyf_eler key{};
  SetText(key.UF_ID, Text(client_.UF_ID));
  std::vector<Ugyf_eler> links;
  lastResult_ = db.FindList(kNaplo, key, links, kLinkRec, kLinkByClient);
  if (lastResult_ == 0) {
    if ((lastResult_ = db.DefineKey(kAlap, kEleRec, kEleIdKey)) == 0) {
      for (const Ugyf_eler& link : links) {
        Elerhetoseg contact{};
        SetText(contact.ELE_ID, Text(link.ELE_ID));
        // A contact that cannot be read ends the list there.
        lastResult_ = db.FindRec(kAlap, contact, kEleRec);
        if (lastResult_ != 0) break;
        contacts_.push_back(contact);
      }
    }
  }
  // Having no address or no links is a normal state, so the result becomes 0 and the client stays
  // editable. Other codes remain in lastResult_.
  if (lastResult_ == kUgyfelNotFound) lastResult_ = 0;
  return lastResult_;
}

void TdmUgyfel::ShowStored(const std::string& id) {
  if (!Ready(__func__)) return;
  SetMode(mdBrowse);
  ClearRecords();
  DbHandler& db = Db();
  SetText(client_.UF_ID, id);
  lastResult_ = db.FindRec(kNaplo, client_, kClientRec, kClientById);
  if (lastResult_ == 0)
    lastResult_ = LoadDetails();
  else
    client_ = Ugyfel{};
  // The read above went by identifier; this returns the connection to name order whether or not
  // the client was found.
  db.DefineKey(kNaplo, kClientRec, kClientByName);
  emit clientShown();
}

// --- Frame fields and payer types ---

void TdmUgyfel::ReadFrame() {
  // Overwrites just the fields the frame can edit. Identifiers and other columns keep the values
  // read earlier, so the later update still addresses the same rows.
  SetText(address_.CIM_IRSZAM, input_.postalCode);
  SetText(address_.CIM_TELEPULES, input_.settlement);
  SetText(address_.CIM_KOZTER, input_.street);
  SetText(address_.CIM_HAZSZAM, input_.houseNumber);
  SetText(client_.UF_NEV, input_.name);
  // The payer type is the chosen item's whole identifier.
  if (input_.payerItem >= 0 && input_.payerItem < static_cast<int>(payerTypes_.size()))
    SetText(client_.UBFT_ID, payerTypes_[static_cast<size_t>(input_.payerItem)].id);
}

void TdmUgyfel::SetEditable(bool on) {
  editable_ = on;
  emit editableChanged(on);
}

int TdmUgyfel::LoadPayerTypes() {
  payerTypes_.clear();
  // Positions refer to the list being rebuilt, so an old choice could point at a different type
  // afterwards.
  input_.payerItem = -1;
  DbDescription* alap = shared_ != nullptr ? shared_->GetDbDescMap().GetDescriptor("NOXKALAP") : nullptr;
  if (alap == nullptr) {
    qWarning("TdmUgyfel::LoadPayerTypes: the master-data table space is not open; no payer types");
  } else {
    try {
      DbDescription copy(*alap);
      RdmTable table(copy, "UGYFBEFIZTIP");
      if (table.Select(""))
        while (table.Fetch()) {
          const std::string active = static_cast<std::string>(table["UBFT_AKTIV"]);
          // Inactive types are left out, so a client that still refers to one gets -1 from
          // PayerItemOf.
          if (active != "1") continue;
          payerTypes_.push_back(
              {static_cast<std::string>(table["UBFT_ID"]), static_cast<std::string>(table["UBFT_NEV"])});
        }
    } catch (const QelExceptBase& e) {
      // What was read stays listed.
      qWarning("TdmUgyfel::LoadPayerTypes: %s", e.what());
    }
  }
  emit payerTypesLoaded();
  // The answer is 0 even when the table could not be read; the outcome shows in how many types are
  // listed.
  return 0;
}

void TdmUgyfel::ChoosePayerType(int item) {
  VCL_SOFT_CHECK(item >= 0 && item < static_cast<int>(payerTypes_.size()), return);
  input_.payerItem = item;
  SetText(client_.UBFT_ID, payerTypes_[static_cast<size_t>(item)].id);
}

int TdmUgyfel::PayerItemOf(const Ugyfel& client) const {
  const std::string id = Text(client.UBFT_ID);
  if (id.empty()) return -1;
  for (size_t i = 0; i < payerTypes_.size(); ++i)
    if (payerTypes_[i].id == id) return static_cast<int>(i);
  return -1;
}

// --- New, edit, cancel ---

void TdmUgyfel::DataSetInsert1Execute() {
  VCL_SOFT_CHECK(CanInsert(), return);
  SetMode(mdNew);
  SetEditable(true);
  // Blank identifiers mark the client as not yet stored; SaveNew fills them in.
  ClearRecords();
  emit newClientStarted();
}

void TdmUgyfel::DataSetEdit1Execute() {
  VCL_SOFT_CHECK(CanEdit(), return);
  SetMode(mdEdit);
  SetEditable(true);
  emit editStarted();
}

void TdmUgyfel::DataSetCancel1Execute() {
  VCL_SOFT_CHECK(CanCancel(), return);
  SetEditable(false);
  // An edited client is shown as stored; a new one gives way to the client before the position.
  if (mode_ == mdEdit)
    ShowStored(Text(client_.UF_ID));
  else
    GoPrior();
}

// --- Saving ---

int TdmUgyfel::Finish(int rc) {
  // Call it only after BeginTransaction answered 0. A step's error wins over the end's result: rc
  // 5 with end 0 gives 5, while rc 0 with end 7 gives 7.
  const int end = shared_->EndTransaction(rc == 0);
  return rc != 0 ? rc : end;
}

// Edited: the address (appended when its row is missing), then the client, by identifier.
int TdmUgyfel::SaveEdited() {
  DbHandler& db = Db();
  int rc = db.ModRec(kAlap, address_, kCimekRec, kCimIdKey);
  if (rc == kUgyfelNotFound) {
    std::string addressId = Text(client_.CIM_ID);
    // A client that already names an address keeps that identifier for the appended row; a new one
    // is drawn only when CIM_ID is blank. The client is written afterwards, so a new identifier is
    // stored with it.
    rc = addressId.empty() ? shared_->GenerateId(kAlap, "CIMEK", addressId) : 0;
    if (rc == 0) {
      SetText(address_.CIM_ID, addressId);
      SetText(client_.CIM_ID, addressId);
      rc = db.NewRec(kAlap, address_, kCimekRec);
    }
  }
  if (rc == 0) rc = db.ModRec(kNaplo, client_, kClientRec, kClientById);
  db.DefineKey(kNaplo, kClientRec, kClientByName);
  return rc;
}

// New: both identifiers drawn inside the transaction, then the address and the client.
int TdmUgyfel::SaveNew() {
  DbHandler& db = Db();
  std::string clientId, addressId;
  int rc = shared_->GenerateId(kNaplo, "UGYFEL", clientId);
  if (rc == 0) rc = shared_->GenerateId(kAlap, "CIMEK", addressId);
  // Both identifiers must exist before the records are touched, because the client row carries the
  // address's CIM_ID as well as its own UF_ID.
  if (rc != 0) return rc;
  SetText(address_.CIM_ID, addressId);
  SetText(client_.CIM_ID, addressId);
  SetText(client_.UF_ID, clientId);
  rc = db.NewRec(kAlap, address_, kCimekRec);
  if (rc == 0) rc = db.NewRec(kNaplo, client_, kClientRec);
  return rc;
}

void TdmUgyfel::DataSetPost1Execute() {
  VCL_SOFT_CHECK(CanPost(), return);
  if (!Ready(__func__)) return;
  // Kept because SetMode(mdBrowse) below changes mode_ before the outcome is handled.
  const int mode = mode_;
  ReadFrame();
  // States: begun, steps written, ended. Only a commit that answered 0 counts as saved.
  int rc = shared_->BeginTransaction(kTransaction);
  // If the transaction did not begin, neither the writes nor Finish run, and rc goes straight to
  // the error report.
  if (rc == 0) rc = Finish(mode == mdEdit ? SaveEdited() : SaveNew());
  const std::string id = Text(client_.UF_ID);
  SetEditable(false);
  SetMode(mdBrowse);
  if (rc == 0) {
    if (mode == mdNew) {
      // The browse position goes to the new client.
      DbHandler& db = Db();
      db.DefineKey(kNaplo, kClientRec, kClientById);
      db.FindRec(kNaplo, client_, kClientRec);
      db.DefineKey(kNaplo, kClientRec, kClientByName);
    }
    return;
  }
  ReportWrite(rc, " Ugyfél mentés...");
  // Nothing of a failed save is kept or shown as stored: an edited client is read back, a new
  // one is dropped and editing waits for the next browse step.
  if (mode == mdEdit && !id.empty()) {
    ShowStored(id);
  } else {
    ClearRecords();
    lastResult_ = rc;
    emit clientShown();
  }
}

// --- Contacts ---

bool TdmUgyfel::NewElerhetoseg(const std::string& typeId, const std::string& data) {
  VCL_SOFT_CHECK(CanNewContact(), return false);
  if (!Ready(__func__)) return false;
  Elerhetoseg contact{};
  int rc = shared_->BeginTransaction(kTransaction);
  if (rc == 0) {
    std::string id;
    int step = shared_->GenerateId(kAlap, "ELERHETOSEG", id);
    if (step == 0) {
      SetText(contact.ELE_ID, id);
      SetText(contact.ELT_ID, typeId);
      SetText(contact.ELE_ADAT, data);
      step = Db().NewRec(kAlap, contact, kEleRec);
    }
    // The contact row and the row linking it to the client are written in the same transaction; if
    // either fails, Finish gets its code and does not commit.
    if (step == 0) {
      Ugyf_eler link{};
      SetText(link.ELE_ID, id);
      SetText(link.UF_ID, Text(client_.UF_ID));
      step = Db().NewRec(kNaplo, link, kLinkRec);
    }
    rc = Finish(step);
  }
  if (rc != 0) {
    ReportWrite(rc, " Új elérhetőség mentés...");
    return false;
  }
  // The list in memory grows only after the commit, so it does not show a contact whose save
  // failed.
  contacts_.push_back(contact);
  return true;
}

bool TdmUgyfel::ModElerhetoseg(const std::string& typeId, const std::string& data, int index) {
  VCL_SOFT_CHECK(CanChangeContact() && index >= 0 && index < static_cast<int>(contacts_.size()), return false);
  if (!Ready(__func__)) return false;
  // A reference into the list; the new values are gathered in a separate record and copied over it
  // only once the commit succeeded.
  Elerhetoseg& entry = contacts_[static_cast<size_t>(index)];
  Elerhetoseg contact{};
  SetText(contact.ELE_ID, Text(entry.ELE_ID));
  SetText(contact.ELT_ID, typeId);
  SetText(contact.ELE_ADAT, data);
  int rc = shared_->BeginTransaction(kTransaction);
  if (rc == 0) rc = Finish(Db().ModRec(kAlap, contact, kEleRec, kEleIdKey));
  if (rc != 0) {
    ReportWrite(rc, " Elérhetőség módosítás...");
    return false;
  }
  entry = contact;
  return true;
}

bool TdmUgyfel::DelElerhetoseg(int index) {
  VCL_SOFT_CHECK(CanChangeContact() && index >= 0 && index < static_cast<int>(contacts_.size()), return false);
  if (!Ready(__func__)) return false;
  Elerhetoseg contact{};
  SetText(contact.ELE_ID, Text(contacts_[static_cast<size_t>(index)].ELE_ID));
  Ugyf_eler link{};
  SetText(link.ELE_ID, Text(contact.ELE_ID));
  SetText(link.UF_ID, Text(client_.UF_ID));
  int rc = shared_->BeginTransaction(kTransaction);
  if (rc == 0) {
    int step = Db().DelRec(kAlap, contact, kEleRec, kEleIdKey);
    // The link is removed only after the contact row went; a failure in either step ends the
    // transaction without a commit and leaves contacts_ unchanged.
    if (step == 0) step = Db().DelRec(kNaplo, link, kLinkRec, kLinkByContact);
    rc = Finish(step);
  }
  if (rc != 0) {
    ReportWrite(rc, " Elérhetőség törlés...");
    return false;
  }
  contacts_.erase(contacts_.begin() + index);
  return true;
}

// --- Search ---

void TdmUgyfel::FindUgyfel1Execute() {
  VCL_SOFT_CHECK(CanFind(), return);
  if (!Ready(__func__) || !searchOpener_) return;
  std::string id;
  if (!searchOpener_(id)) return;
  // A chosen row that names no stored client changes nothing.
  Ugyfel rec{};
  // Reads into a local record, so the client on the page survives a failed lookup.
  SetText(rec.UF_ID, id);
  DbHandler& db = Db();
  int rc = id.empty() ? kUgyfelNotFound : db.FindRec(kNaplo, rec, kClientRec, kClientById);
  // Runs before the result is checked, so name order returns on failure too and the next browse
  // step is not left on the identifier key.
  db.DefineKey(kNaplo, kClientRec, kClientByName);
  if (rc != 0) return;
  ClearRecords();
  client_ = rec;
  LoadDetails();
  emit clientShown();
}
