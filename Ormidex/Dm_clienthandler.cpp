// The client data module: moves in UF_ID order, the client's address and contacts, contact writes
// in their own "TRUGYFEL" transaction, the ten actions with their rights, the client lock.
//
// Lock states: lockNo is -1 while browsing or entering a new client; a granted "Módosítás" sets
// it (state 2); a committed save, "Mégse" and HideFrame release it and set -1 again. A failed
// save keeps it. Memory (records, state, lock) changes only after a commit succeeded.
#include "Dm_clienthandler.h"

#include <cassert>

#include "DbHandler/DbHandler.h"
#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/DbDescMap.h"
#include "QelUtils/QelExcept.h"
#include "RegistryActions.h"
#include "RegistryCore.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MessageBox.h"
#include "dm_SharedModule.h"

TdmClientHandler* dmClientHandler = nullptr;

namespace {

constexpr const char* kClientUnit = "dm_ClientHandler";
constexpr const char* kClientNotFound = "Az adat nem található az adatbázisban!";
constexpr const char* kClientLockedBy = "Az ügyfél adatai nem módosíthatóak, mert %s már szerkeszti azokat!";
constexpr const char* kClientCloseQuestion = "Az ablak bezárásával az eddig felvitt adatok elvesznek. Folytatja?";
constexpr int kClientEditRight = TdmClientHandler::rEdit;

[[noreturn]] void ClientNotFound(const char* function, int line) {
  throw QelExceptBaseArg(kClientNotFound, QelErrPos(kClientUnit, function, line), StrVector());
}

// A frame made before the host connected again has no module until the next KVQ_Init.
DbDescMap& ClientSharedMap() { return SharedModuleMap("NOXKNAPLO", kClientUnit, "ClientSharedMap", __LINE__); }

vcl::TAction* NewClientAction(vcl::TActionList* list, const char* name, const char* caption, int image, int help) {
  return kvq::NewRegistryAction(list, name, caption, (std::string(caption) + "|" + caption).c_str(), image, help);
}

template <class Work>
void InClientTransaction(Work&& work) {
  kvq::InRegistryTransaction(ClientSharedMap(), std::forward<Work>(work));
}

// The columns a save writes besides the row's identifier, alike for a new and an edited row.
void WriteAddress(RdmTable& table, const Cimek& address) {
  table["CIM_IRSZAM"] = address.CIM_IRSZAM;
  table["CIM_TELEPULES"] = address.CIM_TELEPULES;
  table["CIM_KOZTER"] = address.CIM_KOZTER;
  table["CIM_HAZSZAM"] = address.CIM_HAZSZAM;
}
void WriteClient(RdmTable& table, const Ugyfel& client) {
  table["CIM_ID"] = client.CIM_ID;
  table["UF_NEV"] = client.UF_NEV;
  table["UBFT_ID"] = client.UBFT_ID;
}

// Deletes one contact row and its link to the client, inside the caller's transaction.
void DeleteContactRows(RdmTable& contacts, RdmTable& links, const std::string& contactId, const std::string& clientId) {
  contacts["ELE_ID"] = contactId;
  if (!contacts.Find("ELE_ID")) ClientNotFound("TdmClientHandler::DelElerhetoseg", 191);
  contacts.SetIndex("ELE_ID");
  contacts.Delete(true);
  links["ELE_ID"] = contactId;
  links["UF_ID"] = clientId;
  if (!links.Find("ELE_UF")) ClientNotFound("TdmClientHandler::DelElerhetoseg", 187);
  links.SetIndex("ELE_UF");
  links.Delete(true);
}

}  // namespace

TdmClientHandler::TdmClientHandler() : ClientModuleSignals(nullptr) {
  setObjectName("dmClientHandler");
  if (dmClientHandler == nullptr) dmClientHandler = this;
  ActionList1 = new vcl::TActionList("ActionList1", this);
  if (dmSharedModule != nullptr) ActionList1->SetImages(dmSharedModule->ilSharedToolbar);
  DataSetFirst1 = NewClientAction(ActionList1, "DataSetFirst1", "Első", 7, 0);
  DataSetPrior1 = NewClientAction(ActionList1, "DataSetPrior1", "Előző", 5, 0);
  DataSetNext1 = NewClientAction(ActionList1, "DataSetNext1", "Következő", 6, 0);
  DataSetLast1 = NewClientAction(ActionList1, "DataSetLast1", "Utolsó", 8, 0);
  DataSetInsert1 = NewClientAction(ActionList1, "DataSetInsert1", "Új ügyfél", 1, 8);
  DataSetDelete1 = NewClientAction(ActionList1, "DataSetDelete1", "Törlés", 3, 9);
  DataSetEdit1 = NewClientAction(ActionList1, "DataSetEdit1", "Módosítás", 2, 10);
  DataSetCancel1 = NewClientAction(ActionList1, "DataSetCancel1", "Mégse", 0, 0);
  DataSetPost1 = NewClientAction(ActionList1, "DataSetPost1", "Mentés", 4, 0);
  FindUgyfel1 = NewClientAction(ActionList1, "FindUgyfel1", "Keresés", 15, 0);
  DataSetDelete1->SetVisible(false);

  kvq::WireDatasetActions(this);
  FindUgyfel1->OnExecute = [this](vcl::TAction*) { FindUgyfel1Execute(); };

  DataSetInsert1->OnUpdate = [this](vcl::TAction* a) {
    a->SetEnabled(CanInsert());
    emit contactButtonsChanged(CanNewContact(), CanChangeContact());
  };
  DataSetDelete1->OnUpdate = [this](vcl::TAction* a) {
    a->SetEnabled(CanDelete());
    emit contactButtonsChanged(CanNewContact(), CanChangeContact());
  };
  DataSetEdit1->OnUpdate = [this](vcl::TAction* a) {
    a->SetEnabled(CanEdit());
    emit contactButtonsChanged(CanNewContact(), CanChangeContact());
  };
  FindUgyfel1->OnUpdate = [this](vcl::TAction* a) { a->SetEnabled(CanFind()); };
}

TdmClientHandler::~TdmClientHandler() {
  if (dmClientHandler == this) dmClientHandler = nullptr;
}

bool TdmClientHandler::Allowed(int right) const { return kvq::RegistryAllowed(right, kClientEditRight); }

bool TdmClientHandler::CanBrowse(int right) const { return state <= stBrowse && Allowed(right); }

bool TdmClientHandler::CanPost() const {
  if (state < stEdit || !Allowed(rPost)) return false;
  // An edit saves only while this module holds the client's lock.
  if (state == stEdit && lockNo == -1) return false;
  const FrameInput& in = input_;
  return !in.name.empty() && !in.postalCode.empty() && !in.settlement.empty() && !in.street.empty() &&
         in.payerRow > 0 && !in.houseNumber.empty();
}

bool TdmClientHandler::Refused(bool allowed, const char* action) const {
  return kvq::RegistryRefused(allowed, "TdmClientHandler", action, state);
}

void TdmClientHandler::ShowError(const std::exception& e) const { kvq::ShowRegistryError(e); }

RdmTable* TdmClientHandler::ClientTable() { return clientView["UGYFEL"]; }

void TdmClientHandler::Init(bool full) {
  if (full) {
    elerTipusok.clear();
    ClearRecords();
    DbDescMap& map = ClientSharedMap();
    kvq::OpenRegistryView(clientView, map, "ClientView", "UGYFEL", "UF_ID");
    kvq::OpenRegistryTable(map, "NOXKNAPLO", ugyfElerDb, ugyfElerTable, "UGYF_ELER");
    kvq::OpenRegistryTable(map, "NOXKALAP", cimekDb, cimekTable, "CIMEK");
    kvq::OpenRegistryTable(map, "NOXKALAP", elerhetosegDb, elerhetosegTable, "ELERHETOSEG");
    std::vector<Eler_tipus> types;
    dmSharedModule->GetContactTypes(types);
    for (const Eler_tipus& type : types) elerTipusok.emplace(type.code, type);
  }
  EnableEditControls(false);
  LoadPayerTypes();
  GoFirst();
}

void TdmClientHandler::ClearRecords() {
  ugyfel = Ugyfel();
  cim = Cimek();
  elerhetosegek.clear();
}

bool TdmClientHandler::Move(int code, bool catchAll) {
  state = stBrowse;
  ClearRecords();
  try {
    // A move by the current key on the server, so clients entered or deleted since the view
    // was built are met as they are now.
    if (ClientTable()->Go(static_cast<unsigned char>(code), 0)) {
      RdmTable& t = *ClientTable();
      ugyfel.UF_ID = std::string(t["UF_ID"]);
      ugyfel.CIM_ID = std::string(t["CIM_ID"]);
      ugyfel.UF_NEV = std::string(t["UF_NEV"]);
      ugyfel.UBFT_ID = std::string(t["UBFT_ID"]);
      LoadAddressAndContacts();
    } else if (code == 1) {
      return GoFirst();
    } else if (code == 2) {
      return GoLast();
    }
  } catch (const std::exception& e) {
    ShowError(e);
    return false;
  } catch (...) {
    if (!catchAll) throw;
    vcl::MessageBox(kvq::BoxOwner(), "Ismeretlen hiba!", "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
    return false;
  }
  emit clientShown();
  return true;
}

bool TdmClientHandler::GoFirst() { return Move(0, true); }
bool TdmClientHandler::GoPrior() { return Move(1, false); }
bool TdmClientHandler::GoNext() { return Move(2, false); }
bool TdmClientHandler::GoLast() { return Move(3, false); }

int TdmClientHandler::LoadAddressAndContacts() {
  try {
    cimekTable["CIM_ID"] = ugyfel.CIM_ID;
    if (cimekTable.Find("CIM_ID")) {
      cim = AddressRow(cimekTable);
    } else {
      cim = Cimek();
    }
    ugyfElerTable["UF_ID"] = ugyfel.UF_ID;
    ugyfElerTable.Select("UF_ID", 5);
    while (ugyfElerTable.Fetch()) {
      elerhetosegTable["ELE_ID"] = std::string(ugyfElerTable["ELE_ID"]);
      if (elerhetosegTable.Find("ELE_ID"))
        elerhetosegek.push_back(Elerhetoseg{std::string(elerhetosegTable["ELE_ID"]),
                                            std::string(elerhetosegTable["ELT_ID"]),
                                            std::string(elerhetosegTable["ELE_ADAT"])});
    }
  } catch (const std::exception& e) {
    ShowError(e);
    return 0;
  }
  return 1;
}

int TdmClientHandler::LoadPayerTypes() {
  int result = 0;
  try {
    kvq::ReadPayerTypes(cimekDb, payerTypes);
  } catch (const QelExceptBase& e) {
    ShowError(e);
    result = e.GetCode();
  } catch (const std::exception& e) {
    ShowError(e);
    result = 10002;
  }
  emit payerTypesLoaded();
  return result;
}

void TdmClientHandler::EnableEditControls(bool on) { emit editableChanged(on); }

void TdmClientHandler::ReadForm() {
  cim.CIM_IRSZAM = input_.postalCode;
  cim.CIM_TELEPULES = input_.settlement;
  cim.CIM_KOZTER = input_.street;
  cim.CIM_HAZSZAM = input_.houseNumber;
  ugyfel.UF_NEV = input_.name;
}

void TdmClientHandler::ChoosePayerRow(int row) {
  const auto it = payerTypes.find(row);
  if (it != payerTypes.end()) ugyfel.UBFT_ID = it->second.at("UBFT_ID");
}

bool TdmClientHandler::AddElerhetoseg(const std::string& typeId, const std::string& text) {
  const std::string id = dmSharedModule->GenerateUniqueId(elerhetosegTable, "");
  InClientTransaction([&] {
    elerhetosegTable.ClearRecBuffer();
    elerhetosegTable["ELE_ID"] = id;
    elerhetosegTable["ELT_ID"] = typeId;
    elerhetosegTable["ELE_ADAT"] = text;
    elerhetosegTable.Append();
    ugyfElerTable.ClearRecBuffer();
    ugyfElerTable["ELE_ID"] = id;
    ugyfElerTable["UF_ID"] = ugyfel.UF_ID;
    ugyfElerTable.Append();
  });
  elerhetosegek.push_back(Elerhetoseg{id, typeId, text});
  return true;
}

bool TdmClientHandler::ModElerhetoseg(const std::string& typeId, const std::string& text, int index) {
  if (index < 0 || index >= static_cast<int>(elerhetosegek.size())) return false;
  Elerhetoseg changed = elerhetosegek[static_cast<size_t>(index)];
  changed.ELT_ID = typeId;
  changed.ELE_ADAT = text;
  try {
    InClientTransaction([&] {
      elerhetosegTable["ELE_ID"] = changed.ELE_ID;
      if (!elerhetosegTable.Find("ELE_ID")) ClientNotFound("TdmClientHandler::ModElerhetoseg", 135);
      elerhetosegTable["ELT_ID"] = typeId;
      elerhetosegTable["ELE_ADAT"] = text;
      elerhetosegTable.SetIndex("ELE_ID");
      elerhetosegTable.Update(true);
    });
  } catch (const std::exception& e) {
    ShowError(e);
    return false;
  }
  elerhetosegek[static_cast<size_t>(index)] = changed;
  return true;
}

bool TdmClientHandler::DelElerhetoseg(int index) {
  if (index < 0 || index >= static_cast<int>(elerhetosegek.size())) return false;
  const Elerhetoseg gone = elerhetosegek[static_cast<size_t>(index)];
  try {
    InClientTransaction([&] { DeleteContactRows(elerhetosegTable, ugyfElerTable, gone.ELE_ID, ugyfel.UF_ID); });
  } catch (const std::exception& e) {
    ShowError(e);
    return false;
  }
  elerhetosegek.erase(elerhetosegek.begin() + index);
  return true;
}

int TdmClientHandler::GetTipusIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(elerhetosegek.size())) return -1;
  const auto it = elerTipusok.find(elerhetosegek[static_cast<size_t>(index)].ELT_ID);
  if (it == elerTipusok.end()) return -1;
  return static_cast<int>(std::distance(elerTipusok.begin(), it));
}

void TdmClientHandler::DelUgyfelLink() {
  // Every vehicle-owner row of the client goes; a client without one is no error.
  DbDescription naplo = ClientSharedMap()["NOXKNAPLO"];
  RdmTable links(naplo, "GEPJ_UGYFEL");
  for (;;) {
    links["UF_ID"] = ugyfel.UF_ID;
    if (!links.Find("UF_ID")) break;
    links.SetIndex("UF_ID");
    links.Delete(true);
  }
}

void TdmClientHandler::ReleaseLock() { kvq::ReleaseEditLock(*ClientTable(), lockNo); }

bool TdmClientHandler::HideFrame() {
  const FrameInput& in = input_;
  const bool typed = !in.name.empty() || !in.postalCode.empty() || !in.settlement.empty() || !in.street.empty() ||
                     !in.houseNumber.empty();
  // Only an entry or edit in progress with something typed asks; any answer but Yes keeps it.
  if (state >= stEdit && typed && dmSharedModule->ConfirmClose(kClientCloseQuestion) != vcl::IDYES) return false;
  ReleaseLock();
  emit hideRequested();
  return true;
}

void TdmClientHandler::DataSetFirst1Execute() {
  kvq::RunRegistryMove(this, "TdmClientHandler", rFirst, "DataSetFirst1", &TdmClientHandler::GoFirst);
}
void TdmClientHandler::DataSetPrior1Execute() {
  kvq::RunRegistryMove(this, "TdmClientHandler", rPrior, "DataSetPrior1", &TdmClientHandler::GoPrior);
}
void TdmClientHandler::DataSetNext1Execute() {
  kvq::RunRegistryMove(this, "TdmClientHandler", rNext, "DataSetNext1", &TdmClientHandler::GoNext);
}
void TdmClientHandler::DataSetLast1Execute() {
  kvq::RunRegistryMove(this, "TdmClientHandler", rLast, "DataSetLast1", &TdmClientHandler::GoLast);
}

void TdmClientHandler::DataSetInsert1Execute() {
  if (Refused(CanInsert(), "DataSetInsert1")) return;
  state = stInsert;
  EnableEditControls(true);
  emit newClientStarted();
  ClearRecords();
}

void TdmClientHandler::DataSetEdit1Execute() {
  if (Refused(CanEdit(), "DataSetEdit1")) return;
  RdmTable* table = ClientTable();
  // With no client shown the view names none: no lock, nothing to edit.
  if (ugyfel.UF_ID.empty()) return;
  if (!kvq::TakeEditLock(*table, std::string((*table)["UF_ID"]), lockNo, kClientLockedBy,
                         "TdmClientHandler: client id without a counter, no lock taken"))
    return;
  state = stEdit;
  EnableEditControls(true);
  emit editStarted();
}

void TdmClientHandler::DataSetCancel1Execute() {
  if (Refused(CanCancel(), "DataSetCancel1")) return;
  EnableEditControls(false);
  GoPrior();
  ReleaseLock();
}

void TdmClientHandler::PostNew() {
  DbDescription naplo = ClientSharedMap()["NOXKNAPLO"];
  RdmTable clients(naplo, "UGYFEL");
  const std::string clientId = dmSharedModule->GenerateUniqueId(clients, "");
  const std::string addressId = dmSharedModule->GenerateUniqueId(cimekTable, "");
  Cimek address = cim;
  Ugyfel client = ugyfel;
  address.CIM_ID = addressId;
  client.UF_ID = clientId;
  client.CIM_ID = addressId;
  InClientTransaction([&] {
    cimekTable.ClearRecBuffer();
    cimekTable["CIM_ID"] = address.CIM_ID;
    WriteAddress(cimekTable, address);
    cimekTable.Append();
    clients.ClearRecBuffer();
    clients["UF_ID"] = client.UF_ID;
    WriteClient(clients, client);
    clients.Append();
  });
  cim = address;
  ugyfel = client;
}

void TdmClientHandler::PostEdited() {
  InClientTransaction([&] {
    // The lock is still this module's (a lock held by this connection is granted again).
    std::string holder;
    if (!ClientTable()->LockRecord(lockNo, holder)) {
      const std::string text = kvq::LockedByText(kClientLockedBy, holder);
      throw QelExceptBaseArg(text.c_str(), QelErrPos(kClientUnit, "TdmClientHandler::DataSetPost1Execute", __LINE__),
                             StrVector());
    }
    cimekTable["CIM_ID"] = cim.CIM_ID;
    if (!cimekTable.Find("CIM_ID")) ClientNotFound("TdmClientHandler::DataSetPost1Execute", 675);
    cimekTable.SetIndex("CIM_ID");
    WriteAddress(cimekTable, cim);
    cimekTable.Update(true);
    DbDescription naplo = ClientSharedMap()["NOXKNAPLO"];
    RdmTable clients(naplo, "UGYFEL");
    clients["UF_ID"] = ugyfel.UF_ID;
    if (!clients.Find("UF_ID")) ClientNotFound("TdmClientHandler::DataSetPost1Execute", 689);
    clients.SetIndex("UF_ID");
    WriteClient(clients, ugyfel);
    clients.Update(true);
  });
}

void TdmClientHandler::DataSetPost1Execute() {
  if (Refused(CanPost(), "DataSetPost1")) return;
  const Ugyfel keptClient = ugyfel;
  const Cimek keptAddress = cim;
  ReadForm();
  try {
    if (state == stInsert)
      PostNew();
    else
      PostEdited();
  } catch (const std::exception& e) {
    // Nothing was written: the typed values stay in the frame, the records as they were.
    ugyfel = keptClient;
    cim = keptAddress;
    ShowError(e);
    return;
  }
  RdmTable& view = *ClientTable();
  view["UF_ID"] = ugyfel.UF_ID;
  try {
    view.Find("UF_ID");
  } catch (const std::exception& e) {
    ShowError(e);
  }
  state = stBrowse;
  EnableEditControls(false);
  try {
    ReleaseLock();
  } catch (const std::exception& e) {
    lockNo = -1;
    ShowError(e);
  }
}

void TdmClientHandler::DeleteClient() {
  InClientTransaction([&] {
    DbDescription naplo = ClientSharedMap()["NOXKNAPLO"];
    RdmTable clients(naplo, "UGYFEL");
    clients["UF_ID"] = ugyfel.UF_ID;
    if (!clients.Find("UF_ID")) ClientNotFound("TdmClientHandler::DataSetDelete1Execute", 565);
    clients.SetIndex("UF_ID");
    clients.Delete(true);
    cimekTable["CIM_ID"] = cim.CIM_ID;
    if (!cimekTable.Find("CIM_ID")) ClientNotFound("TdmClientHandler::DataSetDelete1Execute", 561);
    cimekTable.SetIndex("CIM_ID");
    cimekTable.Delete(true);
    DelUgyfelLink();
    // The contacts with their links go inside this transaction, every one or none.
    for (const Elerhetoseg& contact : elerhetosegek)
      DeleteContactRows(elerhetosegTable, ugyfElerTable, contact.ELE_ID, ugyfel.UF_ID);
  });
  elerhetosegek.clear();
}

void TdmClientHandler::DataSetDelete1Execute() {
  if (Refused(CanDelete(), "DataSetDelete1")) return;
  try {
    DeleteClient();
  } catch (const std::exception& e) {
    ShowError(e);
  }
  GoPrior();
}

void TdmClientHandler::FindUgyfel1Execute() {
  if (Refused(CanFind(), "FindUgyfel1") || !searchOpener_) return;
  std::string selected;
  if (!searchOpener_(selected)) return;
  try {
    ClearRecords();
    ugyfel.UF_ID = selected;
    RdmTable& t = *ClientTable();
    t["UF_ID"] = selected;
    if (!t.Find("UF_ID")) ClientNotFound("TdmClientHandler::FindUgyfel1Execute", 740);
    ugyfel.UF_ID = std::string(t["UF_ID"]);
    ugyfel.CIM_ID = std::string(t["CIM_ID"]);
    ugyfel.UF_NEV = std::string(t["UF_NEV"]);
    ugyfel.UBFT_ID = std::string(t["UBFT_ID"]);
    LoadAddressAndContacts();
    emit clientShown();
  } catch (const std::exception& e) {
    ShowError(e);
  }
}
