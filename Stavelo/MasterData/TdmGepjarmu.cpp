// The vehicle page's data module: plate-order browsing with the open owner link, the code tables
// and their dependent lists, the catalogue fill, and the save and delete of a vehicle with its
// owner history in one "TRUGYFEL" transaction.
#include "TdmGepjarmu.h"

#include <QtGlobal>

#include <charconv>
#include <cstdint>

#include "DbHandler/DbHandler.h"
#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelUtils/QelExcept.h"
#include "Registry/VehicleRules.h"
#include "TdmShared.h"
#include "DatasetAction.h"
#include "PlainText.h"
#include "QelDbApi/ResultCodes.h"
#include "Vcl/Actions.h"
#include "Vcl/EditMask.h"
#include "Vcl/MessageBox.h"
#include "Vcl/SoftCheck.h"
#include "Win/Clock.h"
#include "Win/TDateTime.h"

using namespace masterdata;

// Moves one vehicle at a time between the database, a set of current records and an input buffer
// shown on the page. A browse step, search or cancel reads the vehicle, follows its open link to
// the owner and address, then ShowRecord fills the buffer and emits signals. A save goes the other
// way: CheckBeforeWrite tests the buffer and ReadFrame copies it into the vehicle record, which is
// written with the owner link in one transaction. The mode decides whether a save modifies or
// inserts. The current key is shared state on the connection, so methods that switch it for a
// write or delete set the browsing key again afterwards.
TdmGepjarmu* dmGepjarmu = nullptr;

namespace {

constexpr int kGepjarmuNotFound = dbcode::kNotFound;
constexpr int kGepjarmuNoConnection = dbcode::kBadConnection;
constexpr char kGepjarmuTransaction[] = "TRUGYFEL";
constexpr char kInvalidEdit[] = "A megadott adat nem megfelelő!";
constexpr int kKdb = 41;

using plaintext::TrimBlanksTabs;

// The leading digits of a trimmed text as a number; 0 when there are none.
int32_t GepjarmuLeadingNumber(const std::string& text) {
  // A leading plus is skipped by hand because std::from_chars does not accept one. Reading stops
  // at the first character that is not a digit, so "1598 cm3" gives 1598. When nothing can be
  // read, or the number does not fit 32 bits, from_chars leaves value alone and the result stays
  // 0.
  const std::string t = TrimBlanksTabs(text);
  int32_t value = 0;
  const char* first = t.data();
  if (!t.empty() && (t[0] == '+')) ++first;
  std::from_chars(first, t.data() + t.size(), value);
  return value;
}

std::string Decimal(int64_t value) {
  // The longest 64-bit value takes 20 characters with its sign, so the buffer cannot run out.
  // std::to_chars writes no terminator, which is why the string is built from the end pointer.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string Cut(const std::string& text, size_t n) { return text.size() > n ? text.substr(0, n) : text; }

// Reads into `row` the code row whose `idField`, the field of key `key`, holds `id`.
template <class Row, size_t N>
bool FoundById(DbHandler& db, Row& row, char (&idField)[N], int key, const std::string& id) {
  // The id field must belong to the same row that is passed in, because that row is both the
  // search key and the place where the result lands. Not found and a failed read both come back as
  // false.
  SetText(idField, id);
  return db.FindRec(kNaplo, row, Row::kRecNo, key) == 0;
}

// What `pick` takes of each link row found on key `key` by what `keyRow` holds; none when the read fails.
template <class Link, class Pick>
std::vector<std::string> LinkedIds(DbHandler& db, Link& keyRow, int key, Pick pick) {
  std::vector<Link> links;
  // Clearing on a nonzero code keeps a partly read list from being used. The caller sees no
  // difference between no links and a failed read.
  if (db.FindList(kNaplo, keyRow, links, Link::kRecNo, key) != 0) links.clear();
  std::vector<std::string> ids;
  for (const Link& link : links) ids.push_back(pick(link));
  return ids;
}

// The find of a catalogue pair (the station's table, then the shared one) by its `key` field.
registry::CatalogueFind PairFinder(RdmTable* const (&tables)[2], const char* key) {
  // The lambda holds the table array by reference, so the array must outlive the finder; callers
  // keep it as a local for the whole search. After a hit, the found row's fields are read from the
  // table itself.
  return [&tables, key](int t, const std::string& id) {
    (*tables[t])[key] = id;
    return tables[t]->Find(key);
  };
}

// The table of a catalogue pair that holds `id` in its `key` field; null for neither.
RdmTable* FindInCatalogue(const std::unique_ptr<RdmTable>& plain, const std::unique_ptr<RdmTable>& own,
                          const std::string& id, const char* key) {
  // The tables are null when DataModuleCreate could not open the catalogue. Throwing here lets the
  // callers' handlers report that, instead of treating the id as unknown.
  if (!plain || !own) throw QelExceptBase("A kdb adatbázis nincs megnyitva.");
  RdmTable* const tables[] = {plain.get(), own.get()};
  const int at = registry::FindInPair(id, PairFinder(tables, key));
  return at >= 0 ? tables[at] : nullptr;
}

using registry::PlainCapitals;

// Year, month and day of the first-registration value: characters 1-4, 5-6, 7-8, trimmed.
void DateParts(const std::string& value, int& year, int& month, int& day) {
  // The position test comes first because substr throws when it starts past the end. "20190315"
  // gives 2019, 3 and 15, while "201903" gives day 0, which the date check in CanPost then turns
  // down.
  const auto part = [&value](size_t at, size_t n) {
    return at < value.size() ? GepjarmuLeadingNumber(value.substr(at, n)) : 0;
  };
  year = part(0, 4);
  month = part(4, 2);
  day = part(6, 2);
}

bool MaskAccepts(const char* mask, const std::string& value) {
  const vcl::EditMask m(mask);
  size_t pos = 0;
  return m.Validate(m.EditTextFromValue(value), pos);
}

}  // namespace

TdmGepjarmu::TdmGepjarmu(TdmShared* shared, QObject* owner)
    : QObject(owner),
      RegistryModule(shared, "TdmGepjarmu", {rFirst, rPrior, rNext, rLast, rInsert, rEdit, rCancel, rFind}) {
  setObjectName("dmGepjarmu");
  // The first instance claims the global pointer and a later one leaves it alone. The destructor
  // clears it only when it still points to the object being destroyed.
  if (dmGepjarmu == nullptr) dmGepjarmu = this;
  masterdata::NewMoveActions(*this, this);
  DataSetInsert1 = masterdata::NewDatasetAction(ActionList1, "DataSetInsert1", "Ú&j adat", 12);
  DataSetDelete1 = masterdata::NewDatasetAction(ActionList1, "DataSetDelete1", "Törlés", 0);
  DataSetEdit1 = masterdata::NewDatasetAction(ActionList1, "DataSetEdit1", "Módosítás", 14);
  DataSetPost1 = masterdata::NewDatasetAction(ActionList1, "DataSetPost1", "Mentés", 0);
  DataSetCancel1 = masterdata::NewDatasetAction(ActionList1, "DataSetCancel1", "Mégsem", 0);
  FindGepjarmu1 = masterdata::NewDatasetAction(ActionList1, "FindGepjarmu1", "Keresés", 15);
  aUgyfelkeres = masterdata::NewDatasetAction(ActionList1, "aUgyfelkeres", "Ügyfelek", 0);
  aJarmukeres = masterdata::NewDatasetAction(ActionList1, "aJarmukeres", "Kivitelek", 0);
  DataSetInsert1->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_N));
  DataSetEdit1->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_E));
  DataSetPost1->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_S));
  DataSetCancel1->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_U));
  DataSetDelete1->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_X));
  aJarmukeres->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_F));
  // The action starts hidden, yet its handlers are wired below like the others. Visibility is
  // therefore separate from the enabled state that CanDelete supplies.
  DataSetDelete1->SetVisible(false);
  // The catalogue's picker is not there until a picker is handed over.
  aJarmukeres->SetVisible(false);

  masterdata::WireRegistryActions(this);
  DataSetDelete1->OnExecute = [this](vcl::TAction*) { DataSetDelete1Execute(); };
  FindGepjarmu1->OnExecute = [this](vcl::TAction*) {
    VCL_SOFT_CHECK(CanFind(), return);
    emit searchMenuRequested();
  };
  aUgyfelkeres->OnExecute = [this](vcl::TAction*) { PickOwner(); };
  aJarmukeres->OnExecute = [this](vcl::TAction*) { CallKivitelFinder(); };

  // These handlers refresh the enabled state from the same conditions that are tested again when
  // the action runs, so a changed condition must be changed in the shared predicate and not here.
  DataSetDelete1->OnUpdate = [this](vcl::TAction* a) { a->SetEnabled(CanDelete()); };
  FindGepjarmu1->OnUpdate = [this](vcl::TAction* a) { a->SetEnabled(CanFind()); };
  aUgyfelkeres->OnUpdate = [this](vcl::TAction* a) { a->SetEnabled(CanPickOwner()); };
  aJarmukeres->OnUpdate = [this](vcl::TAction* a) { a->SetEnabled(CanPickModel()); };
}

TdmGepjarmu::~TdmGepjarmu() {
  if (dmGepjarmu == this) dmGepjarmu = nullptr;
}

void TdmGepjarmu::SetModelPicker(ModelPicker picker) {
  modelPicker_ = std::move(picker);
  // Handing over an empty picker hides the action again.
  aJarmukeres->SetVisible(modelPicker_ != nullptr);
}

void TdmGepjarmu::SetUnsaved(bool on) {
  // The signal goes out only on a real change, so callers may set the same state repeatedly
  // without notifying the page twice.
  if (unsaved_ == on) return;
  unsaved_ = on;
  emit unsavedDataChanged(on);
}

// --- Creation, code tables, catalogue ---

void TdmGepjarmu::DataModuleCreate() {
  if (!Ready(__func__)) return;
  // Set before the work starts, so Refresh does not repeat the creation even if the catalogue
  // fails to open. When the module is not ready the method has already returned, and the next
  // Refresh tries again.
  created_ = true;
  DbHandler& db = Db();
  // These are the keys the module expects to be current between operations: vehicles by plate and
  // links by their open state. Code that uses another key for either record sets these again when
  // it is done.
  db.DefineKey(kNaplo, kVehicleRec, kVehicleByPlate);
  db.DefineKey(kNaplo, Ugyfel::kRecNo, Ugyfel::Fld::UF_ID);
  db.DefineKey(kNaplo, kLinkRec, kLinkOpen);
  db.DefineKey(kAlap, Cimek::kRecNo, Cimek::Fld::CIM_ID);
  ClearRecords();
  LoadCodeTables();
  try {
    // A failure in this block is reported but leaves browsing usable. The four tables may then be
    // null, which FindInCatalogue and FillFromModel test before use. The tables are built on the
    // descriptor obtained from the map, so the map is created first and kept in a member.
    kdbMap_ = std::make_unique<DbDescMap>();
    kdbMap_->SetConnection(shared_->GetDbDescMap().GetConnection());
    if (!kdbMap_->OpenTablespace("kdb", kKdb)) throw QelExceptBase("A kdb adatbázis nem nyitható meg.");
    kdb_ = kdbMap_->GetDescriptor("kdb");
    if (kdb_ == nullptr) throw QelExceptBase("A kdb adatbázis nem nyitható meg.");
    company_ = std::make_unique<RdmTable>(*kdb_, "company");
    model_ = std::make_unique<RdmTable>(*kdb_, "model");
    sCompany_ = std::make_unique<RdmTable>(*kdb_, "s_company");
    sModel_ = std::make_unique<RdmTable>(*kdb_, "s_model");
  } catch (const QelExceptBase& e) {
    ShowCatalogueError("TdmGepjarmu::DataModuleCreate", e);
  }
}

void TdmGepjarmu::ShowCatalogueError(const char* function, const QelExceptBase& e) {
  // A lost connection that has already been reported gets no second message here.
  if (vcl::ReportedAsLost(e)) return;
  const std::string text = std::string("Hiba történt!\rA GepjarmuDataModul modul ") + function + " függvényében.\r" +
                           e.what() + " (" + Decimal(e.GetCode()) + ").";
  shared_->ShowMessagePlain("", text, vcl::MB_OK);
}

int TdmGepjarmu::LoadCodeTables() {
  if (!Ready(__func__)) return kGepjarmuNoConnection;
  DbHandler& db = Db();
  int rc = 0;
  // An empty code table counts as success, because not found is accepted along with 0. The code is
  // kept in rc so that the caller gets the result of the last read made.
  const auto done = [&rc](int code) {
    rc = code;
    return code == 0 || code == kGepjarmuNotFound;
  };
  // Each list is emptied before its read; the first read that fails stops the rest.
  const auto load = [&](auto row, std::vector<Code>& list, auto code) {
    // The row argument serves only to carry the record type: decltype picks both the vector's
    // element type and the record number to read.
    std::vector<decltype(row)> rows;
    list.clear();
    if (!done(db.GetAllRec(kNaplo, rows, decltype(row)::kRecNo))) return false;
    for (const auto& r : rows) list.push_back(code(r));
    return true;
  };
  const auto named = [](const auto& id, const auto& name) { return Code{Text(id), Text(name)}; };
  if (!load(Motorkiv_keverek{}, engines_, [](const auto& r) {
        return Code{Text(r.MKK_ID), Text(r.MKK_KOD) + " " + Text(r.MKK_NEV)};
      }))
    return lastResult_ = rc;
  if (!load(Gepj_fajtak{}, kinds_, [&](const auto& r) { return named(r.GJF_ID, r.GJF_NEV); })) return lastResult_ = rc;
  if (!load(Hajtoanyag{}, fuels_, [&](const auto& r) { return named(r.HA_ID, r.HA_NEV); })) return lastResult_ = rc;
  if (!load(Szolg_hasz{}, uses_, [&](const auto& r) { return named(r.SZH_ID, r.SZH_NEV); })) return lastResult_ = rc;
  if (!load(Osztaly{}, classes_, [](const auto& r) {
        return Code{Text(r.KVO_ID), Decimal(r.KVO_KOD) + " " + Text(r.KVO_NEV)};
      }))
    return lastResult_ = rc;
  // The last read needs no test of its own, since rc already holds its code, good or bad. An empty
  // classification table thus makes the method return the not-found code, whereas an empty earlier
  // table does not show in the result.
  load(Besorolas{}, classifications_, [&](const auto& r) { return named(r.BES_ID, r.BES_NEV); });
  return lastResult_ = rc;
}

const std::vector<TdmGepjarmu::Code>* TdmGepjarmu::List(int recordNumber) const {
  // The lists for classes, engines and classifications are the narrowed ones once a fuel or class
  // has been chosen. A position is therefore valid only until the next Fill call replaces its
  // list; ids are what can be kept.
  switch (recordNumber) {
    case Hajtoanyag::kRecNo: return &fuels_;
    case Motorkiv_keverek::kRecNo: return &engines_;
    case Osztaly::kRecNo: return &classes_;
    case Gepj_fajtak::kRecNo: return &kinds_;
    case Szolg_hasz::kRecNo: return &uses_;
    case Besorolas::kRecNo: return &classifications_;
    default: return nullptr;
  }
}

int TdmGepjarmu::IndexOfCode(int recordNumber, const std::string& id) const {
  const std::vector<Code>* list = List(recordNumber);
  if (list == nullptr) return -1;
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].id == id) return static_cast<int>(i);
  return -1;
}

std::string TdmGepjarmu::CodeIdAt(int recordNumber, int position) const {
  const std::vector<Code>* list = List(recordNumber);
  // A position of -1, meaning nothing chosen, gives an empty id, and ReadFrame stores that empty
  // id in the record.
  if (list == nullptr || position < 0 || position >= static_cast<int>(list->size())) return {};
  return (*list)[static_cast<size_t>(position)].id;
}

std::vector<std::string> TdmGepjarmu::ItemTexts(int recordNumber) const {
  std::vector<std::string> texts;
  // The texts keep the order of the list, so a position picked among them can be passed straight
  // to CodeIdAt.
  if (const std::vector<Code>* list = List(recordNumber))
    for (const Code& c : *list) texts.push_back(c.text);
  return texts;
}

// --- Refresh and browsing ---

void TdmGepjarmu::Refresh(bool first) {
  if (!Ready(__func__)) return;
  if (!created_) DataModuleCreate();
  // The page must hold the list items before GoFirst shows a record, because ShowRecord hands over
  // positions in those lists and not texts.
  if (first) emit codeListsLoaded();
  GoFirst();
  SetEditable(false);
}

void TdmGepjarmu::ClearRecords() {
  vehicle_ = Gepjarmu{};
  link_ = Gepj_ugyfel{};
  owner_ = Ugyfel{};
  address_ = Cimek{};
  // Resetting the flag together with the records keeps an owner picked for one vehicle from being
  // written to the next one.
  ownerChanged_ = false;
}

int TdmGepjarmu::GoEnd(bool last) {
  if (!Ready(__func__)) return kGepjarmuNoConnection;
  mode_ = mdBrowse;
  ClearRecords();
  // The current key belongs to the connection: plate order is defined again for each step.
  lastResult_ = last ? Db().LastRec(kNaplo, vehicle_, kVehicleRec, kVehicleByPlate)
                     : Db().FirstRec(kNaplo, vehicle_, kVehicleRec, kVehicleByPlate);
  // LoadOwnerLink overwrites lastResult_, so after a vehicle is found the returned code is that of
  // the owner read. On failure the vehicle is blanked again, in case the read left something in
  // it.
  if (lastResult_ == 0)
    LoadOwnerLink();
  else
    vehicle_ = Gepjarmu{};
  ShowRecord();
  return lastResult_;
}

int TdmGepjarmu::Step(bool next) {
  if (!Ready(__func__)) return kGepjarmuNoConnection;
  mode_ = mdBrowse;
  ClearRecords();
  DbHandler& db = Db();
  int rc = db.DefineKey(kNaplo, kVehicleRec, kVehicleByPlate);
  // The record was cleared just above, so the step starts from the position held for the current
  // key and not from the contents of vehicle_.
  if (rc == 0) rc = next ? db.NextRec(kNaplo, vehicle_, kVehicleRec) : db.PrevRec(kNaplo, vehicle_, kVehicleRec);
  // Running off an end, or failing to step, lands on that same end. On the last vehicle GoNext
  // gets a nonzero code and GoEnd(true) reads the last one again, so the page stays where it was.
  if (rc != 0) return GoEnd(next);
  lastResult_ = 0;
  LoadOwnerLink();
  ShowRecord();
  return lastResult_;
}

int TdmGepjarmu::GoFirst() { return GoEnd(false); }
int TdmGepjarmu::GoLast() { return GoEnd(true); }
int TdmGepjarmu::GoNext() { return Step(true); }
int TdmGepjarmu::GoPrior() { return Step(false); }

void TdmGepjarmu::Reread(const std::string& id) {
  DbHandler& db = Db();
  // The id must be a copy taken before the records were cleared, since vehicle_ is the search key
  // here. The caller still has to call ShowRecord to bring the result to the page.
  SetText(vehicle_.GJ_ID, id);
  lastResult_ = db.FindRec(kNaplo, vehicle_, kVehicleRec, kVehicleById);
  db.DefineKey(kNaplo, kVehicleRec, kVehicleByPlate);
  if (lastResult_ == 0)
    LoadOwnerLink();
  else
    vehicle_ = Gepjarmu{};
}

int TdmGepjarmu::LoadOwnerLink() {
  if (!Ready(__func__)) return kGepjarmuNoConnection;
  link_ = Gepj_ugyfel{};
  SetText(link_.GJ_ID, Text(vehicle_.GJ_ID));
  // An end time of 0 marks the link that is still open, so vehicle id plus 0 finds the present
  // owner and skips the closed links of the history.
  link_.GJUF_VEGE = 0;
  int rc = Db().FindRec(kNaplo, link_, kLinkRec, kLinkOpen);
  if (rc == 0)
    rc = LoadOwner(Text(link_.UF_ID));
  else
    link_ = Gepj_ugyfel{};
  // A vehicle without an open link is a normal case: the owner fields stay empty and the result is
  // 0. Other failures are passed on.
  if (rc == kGepjarmuNotFound) rc = 0;
  return lastResult_ = rc;
}

int TdmGepjarmu::LoadOwner(const std::string& clientId) {
  if (!Ready(__func__)) return kGepjarmuNoConnection;
  DbHandler& db = Db();
  owner_ = Ugyfel{};
  address_ = Cimek{};
  SetText(owner_.UF_ID, clientId);
  int rc = db.FindRec(kNaplo, owner_, Ugyfel::kRecNo, Ugyfel::Fld::UF_ID);
  if (rc == 0) {
    // The address is in a different database from the client and is reached through the client's
    // address id. If it cannot be read, the owner stays loaded and only the address is blank.
    SetText(address_.CIM_ID, Text(owner_.CIM_ID));
    rc = db.FindRec(kAlap, address_, Cimek::kRecNo, Cimek::Fld::CIM_ID);
    if (rc != 0) address_ = Cimek{};
  } else {
    // A link to a client that no longer exists shows empty owner fields.
    owner_ = Ugyfel{};
  }
  // A missing client or address also answers 0. PickOwner therefore tests for an empty client id
  // as well as for the return code.
  if (rc == kGepjarmuNotFound) rc = 0;
  return lastResult_ = rc;
}

// --- Searching, owner, catalogue ---

void TdmGepjarmu::SearchVehicle(int keyNumber) {
  VCL_SOFT_CHECK(CanFind(), return);
  if (!Ready(__func__) || !searchOpener_) return;
  std::string id;
  // A search that was given up leaves the mode and the shown vehicle untouched, because nothing is
  // cleared until a usable id has come back.
  if (!searchOpener_(keyNumber, id)) return;
  // An empty list answers "-1", which names no vehicle: the shown one stays.
  if (id.empty() || id == "-1") return;
  mode_ = mdBrowse;
  ClearRecords();
  DbHandler& db = Db();
  SetText(vehicle_.GJ_ID, id);
  lastResult_ = db.FindRec(kNaplo, vehicle_, kVehicleRec, kVehicleById);
  if (lastResult_ == 0)
    LoadOwnerLink();
  else
    vehicle_ = Gepjarmu{};
  ShowRecord();
  // Browsing goes on in plate order from the found vehicle.
  db.DefineKey(kNaplo, kVehicleRec, kVehicleByPlate);
}

void TdmGepjarmu::PickOwner() {
  VCL_SOFT_CHECK(CanPickOwner(), return);
  if (!Ready(__func__) || !ownerOpener_) return;
  std::string id;
  if (!ownerOpener_(id)) return;
  const Gepj_ugyfel link = link_;
  if (id.empty() || id == "-1" || LoadOwner(id) != 0 || Text(owner_.UF_ID).empty()) {
    // An empty id, "-1" or a client that is gone can leave lastResult_ at 0, so the failed pick is
    // recorded as not found. A real read error keeps its own code.
    if (lastResult_ == 0) lastResult_ = kGepjarmuNotFound;
    owner_ = Ugyfel{};
    link_ = Gepj_ugyfel{};
    address_ = Cimek{};
    return;
  }
  // The open link stays as loaded, for the save to compare.
  link_ = link;
  // The comparison relies on the mode order, in which editing and new come after browsing. A pick
  // made while browsing shows the client but marks nothing for saving.
  if (mode_ >= mdEdit) ownerChanged_ = true;
  emit ownerShown();
  emit focusPlate();
}

void TdmGepjarmu::CallKivitelFinder() {
  VCL_SOFT_CHECK(CanPickModel(), return);
  std::string id;
  if (!modelPicker_(id)) return;
  try {
    if (FillFromModel(id)) emit focusFirstRegistration();
  } catch (const QelExceptBase& e) {
    ShowCatalogueError("TdmGepjarmu::CallKivitelFinder", e);
  }
}

bool TdmGepjarmu::FindModel(const std::string& modelId, RdmTable*& model) {
  // A closed catalogue throws, while an unknown id gives false and a null table. On success the
  // table stands on the found model, ready for its fields to be read.
  model = FindInCatalogue(model_, sModel_, modelId, "mo_id");
  return model != nullptr;
}

bool TdmGepjarmu::FindMaker(const std::string& makerId, RdmTable*& maker) {
  maker = FindInCatalogue(company_, sCompany_, makerId, "co_id");
  return maker != nullptr;
}

bool TdmGepjarmu::FillFromModel(const std::string& modelId) {
  RdmTable* model = nullptr;
  RdmTable* maker = nullptr;
  // An empty id ends here quietly, ahead of the test that throws when the catalogue is not open.
  if (modelId.empty()) return false;
  if (!model_ || !sModel_ || !company_ || !sCompany_) throw QelExceptBase("A kdb adatbázis nincs megnyitva.");
  // Both arrays list the plain table first and the s_ table second. The positions in the search
  // result index these arrays, so their order must match what the finders use.
  RdmTable* const models[] = {model_.get(), sModel_.get()};
  RdmTable* const makers[] = {company_.get(), sCompany_.get()};
  // The middle argument reads the maker's id from the model row just found, so that table must
  // still stand on its row. Model and maker may come from different tables of their pairs, and
  // unless both are found the vehicle is left unchanged.
  const registry::CatalogueHit hit = registry::FindModelAndMake(
      modelId, PairFinder(models, "mo_id"),
      [&models](int t) { return static_cast<std::string>((*models[t])["mo_co_id"]); }, PairFinder(makers, "co_id"));
  if (!hit.Found()) return false;
  model = models[hit.modelTable];
  maker = makers[hit.makeTable];
  const auto text = [](RdmTable* t, const char* field) { return static_cast<std::string>((*t)[field]); };
  SetText(vehicle_.GJ_GYARTMANY, Cut(text(maker, "co_name"), 15));
  SetText(vehicle_.GJ_TIPUS, Cut(text(model, "mo_name1"), 30));
  SetText(vehicle_.GJ_KIVITEL, Cut(text(model, "mo_name3"), 30));
  SetText(vehicle_.GJ_MODELL, Cut(text(model, "mo_name2"), 30));
  SetText(vehicle_.GJ_MOTORKOD, Cut(text(model, "mo_enginecode"), 20));
  // This id ties the vehicle to its catalogue model, and CheckBeforeWrite uses it to find the
  // model again. Like GJ_KIVITEL it has no input field, so it lives in vehicle_ alone until the
  // save.
  SetText(vehicle_.KDB_ID, Cut(text(model, "mo_id"), 24));
  // The buffer has to be updated along with the record. ReadFrame copies the buffer over the
  // record at save, and would otherwise replace the catalogue values with the earlier input.
  input_.make = Text(vehicle_.GJ_GYARTMANY);
  input_.model = Text(vehicle_.GJ_MODELL);
  input_.engineCode = Text(vehicle_.GJ_MOTORKOD);
  input_.type = Cut(Text(vehicle_.GJ_TIPUS), 30);
  input_.power = Decimal(static_cast<int16_t>(GepjarmuLeadingNumber(text(model, "mo_teljesitmeny"))));
  input_.volume = Decimal(static_cast<int16_t>(GepjarmuLeadingNumber(text(model, "mo_hengerurtartalom"))));
  lastResult_ = 0;
  emit inputShown();
  return true;
}

// --- Record and frame ---

void TdmGepjarmu::ShowRecord() {
  input_ = FrameInput{};
  // The order matters: the class list depends on the fuel, and the engine and classification lists
  // depend on fuel and class. Each fill replaces its list and resets its position to -1, so a
  // position is looked up only after its own list has been narrowed.
  const int fuel = IndexOfCode(Hajtoanyag::kRecNo, Text(vehicle_.HA_ID));
  FillClassList(fuel);
  input_.fuel = fuel;
  input_.cls = IndexOfCode(Osztaly::kRecNo, Text(vehicle_.KVO_ID));
  FillEngineAndClassificationLists(input_.cls, input_.fuel);
  input_.engine = IndexOfCode(Motorkiv_keverek::kRecNo, Text(vehicle_.MKK_ID));
  input_.kind = IndexOfCode(Gepj_fajtak::kRecNo, Text(vehicle_.GJF_ID));
  input_.use = IndexOfCode(Szolg_hasz::kRecNo, Text(vehicle_.SZH_ID));
  input_.classification = IndexOfCode(Besorolas::kRecNo, Text(vehicle_.BES_ID));
  input_.plate = Text(vehicle_.GJ_RENDSZAM);
  // A zero year is shown as an empty field, and ReadFrame turns an empty field back into 0. The
  // first registration is handled alike, but mass, volume and power show their zero.
  input_.year = vehicle_.GJ_GYARTASIEV != 0 ? Decimal(vehicle_.GJ_GYARTASIEV) : std::string();
  input_.chassis = Text(vehicle_.GJ_ALVAZSZAM);
  input_.engineNumber = Text(vehicle_.GJ_MOTORSZAM);
  input_.make = Text(vehicle_.GJ_GYARTMANY);
  input_.makeCode = Text(vehicle_.GJ_GYARTMANYKOD);
  input_.type = Cut(Text(vehicle_.GJ_TIPUS), 30);
  input_.typeCode = Text(vehicle_.GJ_TIPUSKOD);
  input_.model = Cut(Text(vehicle_.GJ_MODELL), 30);
  input_.firstRegistration = vehicle_.GJ_FORGALOMBA != 0 ? Decimal(vehicle_.GJ_FORGALOMBA) : std::string();
  input_.engineCode = Text(vehicle_.GJ_MOTORKOD);
  input_.mass = Decimal(vehicle_.GJ_LEGNTOMEG);
  input_.volume = Decimal(vehicle_.GJ_HENGERURT);
  input_.power = Decimal(vehicle_.GJ_MOTORTELJ);
  emit ownerShown();
  emit inputShown();
}

void TdmGepjarmu::ReadFrame() {
  // The reverse of ShowRecord. Only fields with an input, and GJ_KIVITELKOD, are overwritten; the
  // vehicle id, the catalogue id and GJ_KIVITEL keep what the record already holds.
  SetText(vehicle_.HA_ID, CodeIdAt(Hajtoanyag::kRecNo, input_.fuel));
  SetText(vehicle_.GJF_ID, CodeIdAt(Gepj_fajtak::kRecNo, input_.kind));
  SetText(vehicle_.SZH_ID, CodeIdAt(Szolg_hasz::kRecNo, input_.use));
  SetText(vehicle_.KVO_ID, CodeIdAt(Osztaly::kRecNo, input_.cls));
  SetText(vehicle_.MKK_ID, CodeIdAt(Motorkiv_keverek::kRecNo, input_.engine));
  SetText(vehicle_.BES_ID, CodeIdAt(Besorolas::kRecNo, input_.classification));
  SetText(vehicle_.GJ_RENDSZAM, TrimBlanksTabs(input_.plate));
  vehicle_.GJ_GYARTASIEV = GepjarmuLeadingNumber(input_.year);
  SetText(vehicle_.GJ_ALVAZSZAM, TrimBlanksTabs(input_.chassis));
  SetText(vehicle_.GJ_MOTORSZAM, TrimBlanksTabs(input_.engineNumber));
  SetText(vehicle_.GJ_GYARTMANY, TrimBlanksTabs(input_.make));
  SetText(vehicle_.GJ_GYARTMANYKOD, TrimBlanksTabs(input_.makeCode));
  SetText(vehicle_.GJ_TIPUS, TrimBlanksTabs(input_.type));
  SetText(vehicle_.GJ_TIPUSKOD, TrimBlanksTabs(input_.typeCode));
  SetText(vehicle_.GJ_MODELL, TrimBlanksTabs(input_.model));
  int year = 0, month = 0, day = 0;
  DateParts(input_.firstRegistration, year, month, day);
  // The date is stored as one number: 2019, 3 and 15 give 20190000 + 300 + 15 = 20190315.
  // ShowRecord prints that number, and DateParts can split the text again.
  vehicle_.GJ_FORGALOMBA = year * 10000 + month * 100 + day;
  SetText(vehicle_.GJ_MOTORKOD, TrimBlanksTabs(input_.engineCode));
  vehicle_.GJ_LEGNTOMEG = GepjarmuLeadingNumber(input_.mass);
  vehicle_.GJ_HENGERURT = GepjarmuLeadingNumber(input_.volume);
  vehicle_.GJ_MOTORTELJ = GepjarmuLeadingNumber(input_.power);
  SetText(vehicle_.GJ_KIVITELKOD, "");
}

registry::NarrowingReads<TdmGepjarmu::Code, TdmGepjarmu::Code, TdmGepjarmu::Code> TdmGepjarmu::NarrowingReads() const {
  registry::NarrowingReads<Code, Code, Code> reads;
  // The narrowing rules reach the database only through these functions. They capture the handler
  // pointer and not the module, so they must not be kept beyond the life of the connection.
  DbHandler* db = &Db();
  reads.pairs = [db] {
    std::vector<Ervenyes_kapcs> rows;
    if (db->GetAllRec(kNaplo, rows, Ervenyes_kapcs::kRecNo) != 0) rows.clear();
    std::vector<registry::ValidPair> pairs;
    // The braces follow the member order of ValidPair: fuel id, class id, then the id of the pair
    // itself, which mixturesOfPair later receives as its key.
    for (const Ervenyes_kapcs& row : rows) pairs.push_back({Text(row.HA_ID), Text(row.KVO_ID), Text(row.ERK_ID)});
    return pairs;
  };
  reads.findClass = [db](const std::string& id, Code& code) {
    Osztaly cls{};
    if (!FoundById(*db, cls, cls.KVO_ID, Osztaly::Fld::KVO_ID, id)) return false;
    // The text is put together as in LoadCodeTables, code, blank, name, so an entry looks the same
    // in the full list and in a narrowed one. Change both together; the engine mixtures have the
    // same tie.
    code = {id, Decimal(cls.KVO_KOD) + " " + Text(cls.KVO_NEV)};
    return true;
  };
  reads.mixturesOfPair = [db](const std::string& pairId) {
    Motkev_ervkap key{};
    SetText(key.ERK_ID, pairId);
    return LinkedIds(*db, key, Motkev_ervkap::Fld::ERK_ID, [](const Motkev_ervkap& link) { return Text(link.MKK_ID); });
  };
  reads.findMixture = [db](const std::string& id, Code& code) {
    Motorkiv_keverek mkk{};
    if (!FoundById(*db, mkk, mkk.MKK_ID, Motorkiv_keverek::Fld::MKK_ID, id)) return false;
    code = {Text(mkk.MKK_ID), Text(mkk.MKK_KOD) + " " + Text(mkk.MKK_NEV)};
    return true;
  };
  reads.classificationsOf = [db](const std::string& kvo, const std::string& fuel) {
    Oszt_Besor key{};
    // Both parts go into the key because the links are looked up by class and fuel combined.
    SetText(key.KVO_ID, kvo);
    SetText(key.HA_ID, fuel);
    return LinkedIds(*db, key, Oszt_Besor::Fld::KVO_HA, [](const Oszt_Besor& link) { return Text(link.BES_ID); });
  };
  reads.findClassification = [db](const std::string& id, Code& code) {
    Besorolas bes{};
    if (!FoundById(*db, bes, bes.BES_ID, Besorolas::Fld::BES_ID, id)) return false;
    code = {Text(bes.BES_ID), Text(bes.BES_NEV)};
    return true;
  };
  reads.classId = [](const Code& c) { return c.id; };
  reads.mixtureId = [](const Code& c) { return c.id; };
  return reads;
}

void TdmGepjarmu::FillClassList(int fuelPosition) {
  // Without a valid fuel the present class list and the chosen class stay as they are.
  if (fuelPosition < 0 || fuelPosition >= static_cast<int>(fuels_.size()) || !Ready(__func__)) return;
  classes_ = registry::NarrowClasses(NarrowingReads(), fuels_[static_cast<size_t>(fuelPosition)].id);
  // The new list numbers its entries afresh, so the old position could now point to another class.
  // Resetting it forces a new choice or a lookup by id.
  input_.cls = -1;
  emit classListChanged();
}

void TdmGepjarmu::FillEngineAndClassificationLists(int classPosition, int fuelPosition) {
  if (!Ready(__func__)) return;
  const bool hasClass = classPosition >= 0 && classPosition < static_cast<int>(classes_.size());
  const bool hasFuel = fuelPosition >= 0 && fuelPosition < static_cast<int>(fuels_.size());
  const std::string kvo = hasClass ? classes_[static_cast<size_t>(classPosition)].id : std::string();
  const std::string fuel = hasFuel ? fuels_[static_cast<size_t>(fuelPosition)].id : std::string();
  const auto reads = NarrowingReads();
  // Engines are narrowed only when both class and fuel are known; otherwise their list and choice
  // are kept. The classifications are read again in either case, with an empty id standing in for
  // the part that is not chosen.
  if (hasClass && hasFuel) {
    engines_ = registry::NarrowMixtures(reads, kvo, fuel);
    input_.engine = -1;
  }
  classifications_ = registry::NarrowClassifications(reads, kvo, fuel);
  input_.classification = -1;
  emit engineListsChanged();
}

void TdmGepjarmu::SetEditable(bool on) {
  editable_ = on;
  emit editableChanged(on);
}

bool TdmGepjarmu::IsLeapYear(int year) { return registry::IsLeapYear(year); }

bool TdmGepjarmu::IsValidDate(int year, int month, int day) { return registry::IsValidDate(year, month, day); }

bool TdmGepjarmu::CanPost() const {
  if (mode_ < mdEdit || !Has(rPost)) return false;
  const auto filled = [](const std::string& text) { return !TrimBlanksTabs(text).empty(); };
  // A choice counts only when its position lies inside the current list and its text is not blank,
  // so an entry without a name does not satisfy the check.
  const auto chosen = [this](int recNo, int position) {
    const std::vector<Code>* list = List(recNo);
    return list != nullptr && position >= 0 && position < static_cast<int>(list->size()) &&
           !TrimBlanksTabs((*list)[static_cast<size_t>(position)].text).empty();
  };
  const FrameInput& in = input_;
  if (!filled(in.plate) || !filled(in.year) || !filled(in.chassis) || !filled(in.engineNumber) ||
      !chosen(Hajtoanyag::kRecNo, in.fuel) || !chosen(Gepj_fajtak::kRecNo, in.kind) || !filled(in.make) ||
      !filled(in.type) || !filled(in.model) || !filled(in.firstRegistration))
    return false;
  int year = 0, month = 0, day = 0;
  DateParts(in.firstRegistration, year, month, day);
  // Year and month are tested with day 1 first, and the real day comes last. "20190230" passes
  // this line and is refused by the final return, while "20191301" is refused here.
  if (!IsValidDate(year, month, 1)) return false;
  if (!chosen(Osztaly::kRecNo, in.cls) || !filled(in.mass) || !chosen(Szolg_hasz::kRecNo, in.use) ||
      !chosen(Motorkiv_keverek::kRecNo, in.engine) || !filled(in.engineCode) || !filled(in.volume) ||
      !filled(in.power) || !chosen(Besorolas::kRecNo, in.classification))
    return false;
  return IsValidDate(year, month, day);
}

// --- New, edit, cancel ---

void TdmGepjarmu::DataSetInsert1Execute() {
  VCL_SOFT_CHECK(CanInsert(), return);
  mode_ = mdNew;
  SetEditable(true);
  ClearRecords();
  input_ = FrameInput{};
  // A new vehicle being typed is unsaved data, as an edited one is: leaving the page asks first.
  SetUnsaved(true);
  emit ownerShown();
  emit inputShown();
  emit focusOwnerButton();
}

void TdmGepjarmu::DataSetEdit1Execute() {
  VCL_SOFT_CHECK(CanEdit(), return);
  mode_ = mdEdit;
  // Only an owner picked from now on counts as a change for SaveOwnerLink.
  ownerChanged_ = false;
  SetEditable(true);
  SetUnsaved(true);
  emit focusOwnerButton();
}

void TdmGepjarmu::DataSetCancel1Execute() {
  VCL_SOFT_CHECK(CanCancel(), return);
  if (!Ready(__func__)) return;
  if (mode_ == mdEdit) {
    mode_ = mdBrowse;
    // The id is copied before the clearing, which blanks vehicle_. The reread is needed because a
    // catalogue fill or an owner pick changes the records in memory and not just the input buffer.
    // A cancelled new vehicle has no stored row to go back to, so that branch shows the first one.
    const std::string id = Text(vehicle_.GJ_ID);
    ClearRecords();
    Reread(id);
    ShowRecord();
  } else {
    GoFirst();
  }
  SetEditable(false);
  SetUnsaved(false);
}

// --- Saving ---

bool TdmGepjarmu::CheckBeforeWrite() {
  if (Text(owner_.UF_ID).empty() &&
      shared_->AskQuestion("Figyelem!", "Menti tulajdonos adatok nélkül a jármű adatokat?", vcl::MB_YESNO) !=
          vcl::IDYES)
    return false;
  // In the mask a 0 demands a digit and an a allows a letter or digit, or a blank. "2019" passes
  // as a year and "19" does not; a plate may have up to seven characters.
  if (!MaskAccepts("0000;1;_", input_.year) || !MaskAccepts("aaaaaaa;1;_", input_.plate)) {
    shared_->ShowMessage("Hiba!", kInvalidEdit, vcl::MB_OK | vcl::MB_ICONERROR);
    return false;
  }
  if (!PlainCapitals(input_.chassis)) {
    shared_->ShowMessage("Figyelem!", "Az alvázszám nem megengedett karaktereket tartalmaz!",
                         vcl::MB_OK | vcl::MB_ICONWARNING);
    return false;
  }
  if (!PlainCapitals(input_.engineNumber)) {
    shared_->ShowMessage("Figyelem!", "A motorszám nem megengedett karaktereket tartalmaz!",
                         vcl::MB_OK | vcl::MB_ICONWARNING);
    return false;
  }
  // The checks below need the fuel id in vehicle_, so the buffer is copied now, before the
  // transaction. If a later check fails, the mode and the input are unchanged and the user can go
  // on editing.
  ReadFrame();

  try {
    RdmTable* model = nullptr;
    const std::string kdbId = Text(vehicle_.KDB_ID);
    // A vehicle without a catalogue model brings up a message, but the save goes on. The maker and
    // fuel checks run only when a model was found, and there a missing maker or a refused question
    // ends the save.
    if (kdbId.empty() || !FindModel(kdbId, model)) {
      shared_->ShowMessage("Hiba!", "Nem található a hozzárendelt modell.", vcl::MB_OK);
    } else {
      RdmTable* maker = nullptr;
      const bool found = FindMaker(static_cast<std::string>((*model)["mo_co_id"]), maker);
      const std::string cat = found ? static_cast<std::string>((*maker)["CO_CAT"]) : std::string();
      if (!found || cat.empty() || cat[0] == '\0') {
        shared_->ShowMessage("Hiba!", "Nem található a hozzerendelt gyártó.", vcl::MB_OK);
        return false;
      }
      Hajt_Iglap key{};
      SetText(key.HA_ID, Text(vehicle_.HA_ID));
      std::vector<Hajt_Iglap> sheets;
      if (Db().FindList(kNaplo, key, sheets, Hajt_Iglap::kRecNo, Hajt_Iglap::Fld::HA_ID) != 0) sheets.clear();
      std::vector<std::string> types;
      for (const Hajt_Iglap& s : sheets) types.push_back(Text(s.IGT_ID));
      // The sheet types tied to the chosen fuel are compared with the first character of the
      // maker's category. A mismatch is put to the user as a question and is not an outright
      // refusal.
      const bool match = registry::FuelMatchesCategory(types, cat[0]);
      if (!match && shared_->AskQuestion("Figyelem!",
                                         "A jármű beállított hajtóanyaga nem azonos a hozzárendelt autóadat "
                                         "hajtóanyagával!\nFolytatja a mentést?",
                                         vcl::MB_YESNO) != vcl::IDYES)
        return false;
    }
  } catch (const QelExceptBase& e) {
    // The catalogue cannot be read: the save ends before its transaction.
    ShowCatalogueError("TdmGepjarmu::DataSetPost1Execute", e);
    return false;
  }

  const int manufactured = GepjarmuLeadingNumber(input_.year);
  const std::string& v = input_.firstRegistration;
  // The digits are spread into year, month and day with dots, so "20190315" becomes "2019.03.15",
  // the same form as today's date below. The length tests guard substr, which throws when it
  // starts past the end.
  const std::string shown =
      v.substr(0, 4) + "." + (v.size() > 4 ? v.substr(4, 2) : "") + "." + (v.size() > 6 ? v.substr(6, 2) : "");
  const int registered = GepjarmuLeadingNumber(shown.substr(0, 4));
  TDateTime now;
  // This start value sorts after real dates, so if the server's time cannot be read the check for
  // future dates holds nothing back.
  std::string today = "9999.99.99";
  if (shared_->GetServerDateTime(now) == 0) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDateTime(now, y, mo, d, h, mi, s, ms);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d.%02d.%02d", y, mo, d);
    today = buf;
  }
  // Both texts are zero-padded and run from year to day, so comparing them as text gives their
  // order in time: "2019.03.15" sorts before "2019.11.02".
  if (shown.substr(0, 10) > today) {
    shared_->ShowMessage("Hiba!", "A forgalomba helyezés nem lehet nagyobb az aktuális dátumnál.", vcl::MB_OK);
    return false;
  }
  // Only the years are compared, so a vehicle built and registered in the same year passes.
  if (registered < manufactured) {
    shared_->ShowMessage("Hiba!", "A gyártási év nem lehet nagyobb az első forgalomba helyezés événél.", vcl::MB_OK);
    return false;
  }
  return true;
}

void TdmGepjarmu::DataSetPost1Execute() {
  VCL_SOFT_CHECK(CanPost(), return);
  if (!Ready(__func__)) return;
  if (!CheckBeforeWrite()) return;
  // The mode is kept in a local because mode_ goes back to browsing before the outcome is handled,
  // and that step still has to tell an edit from a new vehicle.
  const int mode = mode_;
  DbHandler& db = Db();
  // States: begun, vehicle written, links written, ended. Only a commit that answered 0 is saved.
  int rc = shared_->BeginTransaction(kGepjarmuTransaction);
  if (rc == 0) {
    int step = 0;
    if (mode == mdEdit) {
      step = db.ModRec(kNaplo, vehicle_, kVehicleRec, kVehicleById);
      // The write went through the id key, so plate order is set again for the browsing that
      // follows.
      db.DefineKey(kNaplo, kVehicleRec, kVehicleByPlate);
    } else {
      std::string id;
      step = shared_->GenerateId(kNaplo, "GEPJARMU", id);
      if (step == 0) {
        // The new id must be in the record before the insert. SaveOwnerLink takes it from there
        // too, which is why the vehicle is written ahead of its link.
        SetText(vehicle_.GJ_ID, id);
        step = db.NewRec(kNaplo, vehicle_, kVehicleRec);
      }
    }
    if (step == 0) step = SaveOwnerLink();
    // The transaction is ended on success and on failure alike, and the argument says which it
    // was. A failed step keeps its own code; otherwise the result of the ending decides whether
    // the save counts.
    const int end = shared_->EndTransaction(step == 0);
    rc = step != 0 ? step : end;
  }
  const std::string id = Text(vehicle_.GJ_ID);
  mode_ = mdBrowse;
  ClearRecords();
  if (rc == 0 || (mode == mdEdit && !id.empty())) {
    // Saved, or an edit that failed: what the database holds is shown again.
    Reread(id);
  } else {
    // A new vehicle that was not saved is dropped; editing waits for the next browse step.
    lastResult_ = rc;
  }
  ShowRecord();
  SetEditable(false);
  // Reread replaces lastResult_, so the write error is reported from rc. The message comes after
  // the page has been refilled and locked.
  if (rc != 0) ReportWrite(rc, " Gépjármű mentés...");
  SetUnsaved(false);
}

int TdmGepjarmu::SaveOwnerLink() {
  // A changed flag alone is not enough: picking client B and then the original client A again
  // leaves the ids equal, and no history row is written.
  if (!ownerChanged_ || Text(owner_.UF_ID) == Text(link_.UF_ID)) return 0;
  DbHandler& db = Db();
  std::string id;
  // The id is fetched before the old link is touched, so a failure here returns with no link
  // changed.
  int rc = shared_->GenerateId(kNaplo, "GEPJ_UGYFEL", id);
  if (rc != 0) return rc;
  // The workplace clock stamps the owner history.
  const auto now = static_cast<uint32_t>(win::GetSystemTimeSeconds());
  Gepj_ugyfel open{};
  SetText(open.GJ_ID, Text(vehicle_.GJ_ID));
  open.GJUF_VEGE = 0;
  // The open link is read from the database again, so the row to be closed is the stored one. Not
  // found is accepted, as a new vehicle or one without an owner has nothing to close.
  rc = db.FindRec(kNaplo, open, kLinkRec, kLinkOpen);
  if (rc == 0) {
    open.GJUF_VEGE = now;
    rc = db.ModRec(kNaplo, open, kLinkRec, kLinkById);
    db.DefineKey(kNaplo, kLinkRec, kLinkOpen);
    if (rc != 0) return rc;
  } else if (rc != kGepjarmuNotFound) {
    return rc;
  }
  Gepj_ugyfel link{};
  SetText(link.GJUF_ID, id);
  SetText(link.GJ_ID, Text(vehicle_.GJ_ID));
  SetText(link.UF_ID, Text(owner_.UF_ID));
  link.GJUF_KEZDET = now;
  link.GJUF_VEGE = 0;
  rc = db.NewRec(kNaplo, link, kLinkRec);
  db.DefineKey(kNaplo, kLinkRec, kLinkOpen);
  // The module takes over the new link only once it has been written.
  if (rc == 0) link_ = link;
  return rc;
}

// --- Delete: the vehicle stays, its owners go ---

int TdmGepjarmu::DeleteOwnerLinks() {
  DbHandler& db = Db();
  Gepj_ugyfel link{};
  SetText(link.GJ_ID, Text(vehicle_.GJ_ID));
  // The delete runs on the vehicle key, which matches open and closed links alike, and the
  // open-link key is set again at the end.
  int rc = db.DefineKey(kNaplo, kLinkRec, kLinkByVehicle);
  // Bounded: a vehicle never has more links than this.
  for (int i = 0; rc == 0 && i < 100000; ++i) {
    // Each pass works on a fresh copy, so whatever DelRec does to its argument cannot spoil the
    // next search. With three links, three deletes succeed and the fourth answers not found, which
    // then becomes 0.
    Gepj_ugyfel key = link;
    rc = db.DelRec(kNaplo, key, kLinkRec);
  }
  if (rc == kGepjarmuNotFound) rc = 0;
  db.DefineKey(kNaplo, kLinkRec, kLinkOpen);
  return rc;
}

void TdmGepjarmu::DataSetDelete1Execute() {
  VCL_SOFT_CHECK(CanDelete(), return);
  if (!Ready(__func__)) return;
  if (shared_->ShowMessage("Figyelem!", "Biztos, hogy törölni akarja a gépjárművet?", vcl::MB_OKCANCEL) != vcl::IDOK)
    return;
  DbHandler& db = Db();
  int rc = shared_->BeginTransaction(kGepjarmuTransaction);
  if (rc == 0) {
    // The vehicle row is written back under its id and not removed. Its owner links are deleted
    // only if that write succeeds, and a failure in either step ends the shared transaction as
    // failed.
    int step = db.ModRec(kNaplo, vehicle_, kVehicleRec, kVehicleById);
    db.DefineKey(kNaplo, kVehicleRec, kVehicleByPlate);
    if (step == 0) step = DeleteOwnerLinks();
    const int end = shared_->EndTransaction(step == 0);
    rc = step != 0 ? step : end;
  }
  if (rc != 0) ReportWrite(rc, " Gépjármű törlés...");
}
