// The vehicle data module: moves in GJ_ID order, the current owner, the code lists and their
// narrowing, the catalogue pick, the twelve actions with their rights and the save chain.
//
// Lock states: lockNo is -1 while browsing or entering a new vehicle; a granted "Módosítás" sets it
// (state 2); a committed save, the date rules' end of editing, "Mégsem" and HideFrame release it.
// A save that stops or fails keeps it. State 1 and the records change only after a commit, and the
// owner change is written inside the vehicle's own transaction.
#include "Dm_car.h"

#include <QtGlobal>

#include <charconv>
#include <cstdio>
#include <memory>

#include "DbHandler/DbHandler.h"
#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "QelCliStl/DbDescError.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "RegistryActions.h"
#include "RegistryCore.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MessageBox.h"
#include "Win/Clock.h"
#include "dm_SharedModule.h"

// Points to the first module constructed. A second one made while the first lives does not replace
// it, and the destructor clears the pointer only when the destroyed module is the one it names.
TdmCar* dmCar = nullptr;

namespace {

constexpr const char* kCarUnit = "dm_Car";
constexpr const char* kCarLockedBy = "Az gépjármű adatai nem módosíthatóak, mert %s már szerkeszti azokat!";
constexpr const char* kCarCloseQuestion = "Az ablak bezárásával az eddig felvitt adatok elvesznek. Folytatja?";
constexpr const char* kCarNotFound = "Az adat nem található az adatbázisban!";
constexpr const char* kCarInvalidEdit = "A megadott adat nem megfelelő!";
constexpr int kCarEditRight = TdmCar::rEdit;

// A frame made before the host connected again has no module until the next KVQ_Init.
DbDescMap& CarSharedMap() { return SharedModuleMap("NOXKNAPLO", kCarUnit, "CarSharedMap", __LINE__); }

// Removes blanks at both ends only; tabs and line breaks stay. A text of nothing but blanks
// becomes empty, which the filled-in tests of CanPost and DataEntered rely on.
std::string CarTrim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string CarDecimal(long value) {
  // 24 characters hold any 64-bit number with its sign. to_chars writes no terminator, so the
  // string is built from the range up to r.ptr.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// The leading decimal number of a trimmed text; 0 when it starts with no digit.
int32_t CarLeadingNumber(const std::string& text) {
  const std::string t = CarTrim(text);
  int32_t value = 0;
  // Parsing stops at the first character that is no digit, so "1500 kg" gives 1500. On failure
  // value is left alone, so text without a number, or a number too large for 32 bits, gives 0.
  std::from_chars(t.data(), t.data() + t.size(), value);
  return value;
}

// The whole trimmed text as an integer, else the platform's conversion error.
int32_t CarStrictNumber(const std::string& text) {
  const std::string t = CarTrim(text);
  int32_t value = 0;
  // Reaching the end of the text is part of the test: "2021" is taken, while "2021a" and "20 21"
  // stop early and throw, as does an empty or overflowing text.
  const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) throw vcl::EConvertError::NotAnInteger(t);
  return value;
}

std::string CarCut(const std::string& text, size_t n) { return text.size() > n ? text.substr(0, n) : text; }

// The mask rules of the year ("0000;1;_": four digits) and the plate ("aaaaaaa;1;_": letters or
// digits, blanks where unfilled).
bool CarYearComplete(const std::string& text) {
  if (text.size() != 4) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}
bool CarPlateAccepted(const std::string& text) {
  // Blanks pass in any place and an empty plate passes too, since CanPost has already asked for a
  // filled one. Lower-case and accented letters are refused, because only the ASCII ranges 0-9 and
  // A-Z are accepted.
  if (text.size() > 7) return false;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b != ' ' && !((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z'))) return false;
  }
  return true;
}

[[noreturn]] void CarInvalidEdit() { throw vcl::EDBEditError(kCarInvalidEdit); }

int CarBox(const std::string& text, unsigned flags) {
  return vcl::MessageBox(kvq::BoxOwner(), text, vcl::Application::Instance().Title(), flags);
}

}  // namespace

// Building the module opens no table: it creates the actions, their shortcuts and their enabling
// rules. The tables and code lists follow in DataModuleCreate, which has to run before anything
// that reads vehicles.
TdmCar::TdmCar() : QObject(nullptr) {
  setObjectName("dmCar");
  if (dmCar == nullptr) dmCar = this;
  ActionList1 = new vcl::TActionList("ActionList1", this);
  if (dmSharedModule != nullptr) ActionList1->SetImages(dmSharedModule->ilSharedToolbar);
  DataSetFirst1 = kvq::NewRegistryAction(ActionList1, "DataSetFirst1", "Első", "Első|Első", 7, 0, true);
  DataSetPrior1 = kvq::NewRegistryAction(ActionList1, "DataSetPrior1", "Előző", "Előző|Előző", 5, 0, true);
  DataSetNext1 = kvq::NewRegistryAction(ActionList1, "DataSetNext1", "Következő", "Következő|Következő", 6, 0, true);
  DataSetLast1 = kvq::NewRegistryAction(ActionList1, "DataSetLast1", "Utolsó", "Utolsó|Utolsó", 8, 0, true);
  DataSetInsert1 = kvq::NewRegistryAction(ActionList1, "DataSetInsert1", "Ú&j adat", "Beszúrás|Beszúrás", 1, 12, true);
  DataSetDelete1 = kvq::NewRegistryAction(ActionList1, "DataSetDelete1", "Törlés", "Törlés|Törlés", 3, 0, true);
  DataSetEdit1 = kvq::NewRegistryAction(ActionList1, "DataSetEdit1", "Módosítás", "Módosítás|Módosítás", 2, 14, true);
  DataSetPost1 = kvq::NewRegistryAction(ActionList1, "DataSetPost1", "Mentés", "Mentés|Mentés", 4, 0, true);
  DataSetCancel1 = kvq::NewRegistryAction(ActionList1, "DataSetCancel1", "Mégsem", "Mégsem|Mégsem", 0, 0, true);
  FindGepjarmu1 =
      kvq::NewRegistryAction(ActionList1, "FindGepjarmu1", "Gépjármű keresés", "Keresés|Keresés", 15, 15, true);
  aUgyfelkeres = kvq::NewRegistryAction(ActionList1, "aUgyfelkeres", "Ügyfelek", nullptr, -1, 0, false);
  aJarmukeres = kvq::NewRegistryAction(ActionList1, "aJarmukeres", "Kivitelek", nullptr, -1, 0, false);
  DataSetInsert1->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_N));
  DataSetDelete1->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_X));
  DataSetEdit1->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_E));
  DataSetPost1->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_S));
  DataSetCancel1->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_U));
  aJarmukeres->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_F));
  DataSetDelete1->SetVisible(false);
  // Hidden until the catalogue's picker is handed over.
  aJarmukeres->SetVisible(false);

  kvq::WireDatasetActions(this);
  FindGepjarmu1->OnExecute = [this](vcl::TAction*) { FindGepjarmu1Execute(); };
  aUgyfelkeres->OnExecute = [this](vcl::TAction*) { aUgyfelkeresExecute(); };
  aJarmukeres->OnExecute = [this](vcl::TAction*) { aJarmukeresExecute(); };

  // Each update asks for the state and the user's right anew. The Execute methods ask the same
  // predicates once more through Refused, so a call that does not come through an enabled button
  // is held to the same rule.
  DataSetInsert1->OnUpdate = [this](vcl::TAction* a) { a->SetEnabled(CanBrowse(rInsert)); };
  DataSetDelete1->OnUpdate = [this](vcl::TAction* a) { a->SetEnabled(CanBrowse(rDelete)); };
  DataSetEdit1->OnUpdate = [this](vcl::TAction* a) { a->SetEnabled(CanBrowse(rEdit)); };
  FindGepjarmu1->OnUpdate = [this](vcl::TAction* a) { a->SetEnabled(CanBrowse(rFind)); };
  aUgyfelkeres->OnUpdate = [this](vcl::TAction* a) { a->SetEnabled(CanPickOwner()); };
  aJarmukeres->OnUpdate = [this](vcl::TAction* a) {
    // Without the catalogue frame there is nothing to pick from.
    a->SetVisible(modelPicker_ && modelAvailable_ && modelAvailable_());
    a->SetEnabled(CanPickModel());
  };
}

TdmCar::~TdmCar() {
  if (dmCar == this) dmCar = nullptr;
}

// Both functions are needed, and with either of them empty the action stays hidden and
// CanPickModel answers false. Visibility is set at once here and again at each OnUpdate, because
// the answer of available can change later.
void TdmCar::SetModelPicker(ModelPicker picker, std::function<bool()> available) {
  modelPicker_ = std::move(picker);
  modelAvailable_ = std::move(available);
  aJarmukeres->SetVisible(modelPicker_ && modelAvailable_ && modelAvailable_());
}

bool TdmCar::Allowed(int right) const { return kvq::RegistryAllowed(right, kCarEditRight); }

bool TdmCar::Refused(bool allowed, const char* action) const {
  return kvq::RegistryRefused(allowed, "TdmCar", action, state);
}

// Relies on the order of the state values: everything up to stBrowse allows browsing, while
// CanPost and HideFrame take stEdit and above as work in progress. A new state has to be placed
// with this in mind.
bool TdmCar::CanBrowse(int right) const { return state <= stBrowse && Allowed(right); }

bool TdmCar::CanPickOwner() const { return (state == stEdit || state == stInsert) && Allowed(rOwner); }

bool TdmCar::CanPickModel() const {
  return modelPicker_ && modelAvailable_ && modelAvailable_() && (state == stEdit || state == stInsert) &&
         Allowed(rCatalogue);
}

// Judges the values in input_, not gepjarmu, which ReadForm fills only later in the save. It
// changes nothing and shows no message, so it can be asked at any time; checks that need the
// database or a question to the user are left to CheckSave.
bool TdmCar::CanPost() const {
  if (state < stEdit || !Allowed(rPost)) return false;
  // An edit saves only while this module holds the vehicle's lock.
  if (state == stEdit && lockNo == -1) return false;
  const FrameInput& in = input_;
  const auto filled = [](const std::string& t) { return !CarTrim(t).empty(); };
  // A choice counts only when its position lies in the list as it is narrowed now and the text
  // there is not blank; the position -1 gives an empty text and fails.
  const auto chosen = [this](int list, int position) { return !CarTrim(CodeText(list, position)).empty(); };
  if (!filled(in.owner) || !filled(in.plate) || !filled(in.year) || !filled(in.chassis) || !filled(in.engineNumber) ||
      !chosen(kFuel, in.fuel) || !chosen(kKind, in.kind) || !filled(in.make) || !filled(in.type) || !filled(in.model) ||
      !filled(in.firstRegistration))
    return false;
  const std::string& d = in.firstRegistration;
  // A piece that is cut off, blank or not wholly numeric becomes 0, which IsValidDate refuses as a
  // month or day. So 2021 alone gives 2021, 0, 0 and fails, and 20211301 fails on month 13.
  const auto part = [&d](size_t at, size_t n) {
    if (at >= d.size()) return 0;
    int v = 0;
    const std::string t = CarTrim(d.substr(at, n));
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() ? v : 0;
  };
  if (!registry::IsValidDate(part(0, 4), part(4, 2), part(6, 2))) return false;
  if (!chosen(kClass, in.cls) || !chosen(kUsage, in.usage) || !chosen(kMixture, in.mixture) || !filled(in.engineCode) ||
      !chosen(kClassification, in.classification))
    return false;
  // Here the whole text must be a number above zero: 1500 passes, while 0, 12a, a blank or an
  // overflowing number does not. ReadForm can therefore take these three with CarLeadingNumber
  // without meeting its 0 for unreadable text.
  for (const std::string* t : {&in.mass, &in.volume, &in.power}) {
    int v = 0;
    const std::string s = CarTrim(*t);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v <= 0) return false;
  }
  return true;
}

void TdmCar::ShowError(const std::exception& e) const { kvq::ShowRegistryError(e); }

void TdmCar::ShowCreateError(const char* function, const QelExceptBase& e) const {
  // Told as every lost connection is, or kept as the failure of the export that makes the frame.
  if (vcl::IsLostConnection(e)) return kvq::ShowRegistryError(e);
  // snprintf cuts a longer message to 1023 characters and still terminates it.
  char buf[1024];
  std::snprintf(buf, sizeof buf, "Hiba történt!\rA %s modul %s függvényében.\r%s (%d).", kCarUnit, function, e.what(),
                e.GetCode());
  vcl::ShowMessage(buf);
}

// One table object with one record buffer serves browsing, locking and the finds after a search, a
// cancel or a save. Code that must not disturb the shown position opens a GEPJARMU table of its
// own, as PostInsert, PostUpdate and DeleteByVehicleId do.
RdmTable* TdmCar::VehicleTable() { return carView["GEPJARMU"]; }

// --- Creation and code lists ---

void TdmCar::DataModuleCreate() {
  // The steps build on each other, and the first QelExceptBase ends them: it is shown here and not
  // passed on, so whatever comes after the failing step stays unopened.
  try {
    DbDescMap& map = CarSharedMap();
    kvq::OpenRegistryView(carView, map, "CarView", "GEPJARMU", "GJ_ID");
    kvq::OpenRegistryTable(map, "NOXKNAPLO", ugyfelDb, ugyfelTable, "UGYFEL");
    kvq::OpenRegistryTable(map, "NOXKNAPLO", gepjUgyfelDb, gepjUgyfelTable, "GEPJ_UGYFEL");
    // The addresses lie in another tablespace than the vehicles, so they get a description of
    // their own; LoadPayerTypes reads through the same alapDb.
    kvq::OpenRegistryTable(map, "NOXKALAP", alapDb, cimekTable, "CIMEK");
    ClearRecords();
    LoadCodeTables();
    // The catalogue has its own map but shares the connection of dmSharedModule. The connection
    // must be set before the tablespace is opened, and kdbDb taken before the tables below are
    // made on it.
    kdbMap.SetConnection(dmSharedModule->GetConnection());
    kdbMap.OpenTablespace("kdb", kKdbNumber);
    kdbDb = kdbMap["kdb"];
    // company and model are searched before s_company and s_model. TakeModel and CheckSave build
    // their arrays in this order, so index 0 means the first kind and index 1 the second.
    companyTable = RdmTable(kdbDb, "company");
    modelTable = RdmTable(kdbDb, "model");
    sCompanyTable = RdmTable(kdbDb, "s_company");
    sModelTable = RdmTable(kdbDb, "s_model");
    datasTable = RdmTable(kdbDb, "datas");
    sDatasTable = RdmTable(kdbDb, "s_datas");
  } catch (const QelExceptBase& e) {
    ShowCreateError("TdmCar::DataModuleCreate", e);
  }
}

namespace {

// Every row of a NOXKNAPLO code table, in the order of the unkeyed selection.
template <class Row, class Fill>
void LoadCarCodes(std::vector<Row>& list, const char* table, Fill fill) {
  // Emptying the list first makes a load repeatable: it replaces what narrowing may have left in
  // osztaly, motorkivKeverek or besorolas and does not append to it.
  list.clear();
  DbDescription naplo = CarSharedMap()["NOXKNAPLO"];
  RdmTable t(naplo, table);
  t.Select("", 5);
  while (t.Fetch()) {
    Row row{};
    fill(t, row);
    list.push_back(row);
  }
}

}  // namespace

void TdmCar::LoadMotorkivKeverek() {
  LoadCarCodes(motorkivKeverek, "MOTORKIV_KEVEREK", [](RdmTable& t, Motorkiv_keverek& r) {
    r = {std::string(t["MKK_ID"]), std::string(t["MKK_NEV"]), std::string(t["MKK_KOD"])};
  });
}
void TdmCar::LoadGepjFajtak() {
  LoadCarCodes(gepjFajtak, "GEPJ_FAJTAK", [](RdmTable& t, Gepj_fajtak& r) {
    r = {std::string(t["GJF_ID"]), std::string(t["GJF_NEV"])};
  });
}
void TdmCar::LoadHajtoanyag() {
  LoadCarCodes(hajtoanyag, "HAJTOANYAG", [](RdmTable& t, Hajtoanyag& r) {
    r = {std::string(t["HA_ID"]), std::string(t["HA_NEV"])};
  });
}
void TdmCar::LoadSzolgHasz() {
  LoadCarCodes(szolgHasz, "SZOLG_HASZ", [](RdmTable& t, Szolg_hasz& r) {
    r = {std::string(t["SZH_ID"]), std::string(t["SZH_NEV"])};
  });
}
void TdmCar::LoadOsztaly() {
  LoadCarCodes(osztaly, "OSZTALY", [](RdmTable& t, Osztaly& r) {
    r.KVO_ID = std::string(t["KVO_ID"]);
    r.KVO_NEV = std::string(t["KVO_NEV"]);
    r.KVO_KOD = static_cast<long>(t["KVO_KOD"]);
  });
}
void TdmCar::LoadBesorolas() {
  LoadCarCodes(besorolas, "BESOROLAS", [](RdmTable& t, Besorolas& r) {
    r = {std::string(t["BES_ID"]), std::string(t["IGT_ID"]), std::string(t["BES_NEV"])};
  });
}

// Loads every list in full. Classes, mixtures and classifications are later replaced by narrowed
// lists whenever a record is shown or a fuel is chosen, while fuels, kinds and usages keep all
// their rows.
void TdmCar::LoadCodeTables() {
  LoadMotorkivKeverek();
  LoadGepjFajtak();
  LoadHajtoanyag();
  LoadSzolgHasz();
  LoadOsztaly();
  LoadBesorolas();
}

void TdmCar::FillComboBoxes(bool fixedLists) {
  // The fixed lists are announced before GoFirst, because the record shown there carries positions
  // into them, which mean nothing to a frame that has not filled its lists yet.
  if (fixedLists) emit fixedListsFilled();
  GoFirst();
  EnableEditControls(false);
  LoadPayerTypes();
}

// Gives 0 on success, the error's own code for a database error and 10002 for any other exception.
// The error has already been shown by then, so a caller need not show it again.
int TdmCar::LoadPayerTypes() {
  try {
    kvq::ReadPayerTypes(alapDb, payerTypes);
  } catch (const QelExceptBase& e) {
    ShowError(e);
    return e.GetCode();
  } catch (const std::exception& e) {
    ShowError(e);
    return 10002;
  }
  return 0;
}

// The result is a position in the list as it is now and holds only until that list is narrowed or
// loaded again. A class at position 5 of the full list may stand at 1 after narrowing, so the
// lookup has to follow the filter. An unknown id gives -1.
int TdmCar::IndexOfCode(int recordNumber, const std::string& id) const {
  const auto find = [&id](const auto& list, auto idOf) {
    for (size_t i = 0; i < list.size(); ++i)
      if (idOf(list[i]) == id) return static_cast<int>(i);
    return -1;
  };
  switch (recordNumber) {
    case kFuel: return find(hajtoanyag, [](const Hajtoanyag& r) { return r.HA_ID; });
    case kMixture: return find(motorkivKeverek, [](const Motorkiv_keverek& r) { return r.MKK_ID; });
    case kClass: return find(osztaly, [](const Osztaly& r) { return r.KVO_ID; });
    case kKind: return find(gepjFajtak, [](const Gepj_fajtak& r) { return r.GJF_ID; });
    case kUsage: return find(szolgHasz, [](const Szolg_hasz& r) { return r.SZH_ID; });
    case kClassification: return find(besorolas, [](const Besorolas& r) { return r.BES_ID; });
    default: return -1;
  }
}

// The reverse of IndexOfCode: it turns the frame's choice back into an id. With nothing chosen
// (-1), or a position past the end, the id is empty, and ReadForm puts it into the record like
// that.
std::string TdmCar::CodeAt(int recordNumber, int position) const {
  const auto at = [position](const auto& list, auto idOf) {
    if (position < 0 || position >= static_cast<int>(list.size())) return std::string();
    return idOf(list[static_cast<size_t>(position)]);
  };
  switch (recordNumber) {
    case kFuel: return at(hajtoanyag, [](const Hajtoanyag& r) { return r.HA_ID; });
    case kMixture: return at(motorkivKeverek, [](const Motorkiv_keverek& r) { return r.MKK_ID; });
    case kClass: return at(osztaly, [](const Osztaly& r) { return r.KVO_ID; });
    case kKind: return at(gepjFajtak, [](const Gepj_fajtak& r) { return r.GJF_ID; });
    case kUsage: return at(szolgHasz, [](const Szolg_hasz& r) { return r.SZH_ID; });
    case kClassification: return at(besorolas, [](const Besorolas& r) { return r.BES_ID; });
    default: return {};
  }
}

// Text n belongs to row n of the list, and CodeAt depends on it: sorting the texts or leaving one
// out here would make a choice in the frame stand for another id. Classes and mixtures are shown
// with their code in front, so code 4 with the name Euro 4 reads "4 Euro 4".
std::vector<std::string> TdmCar::ItemTexts(int recordNumber) const {
  std::vector<std::string> items;
  switch (recordNumber) {
    case kFuel:
      for (const auto& r : hajtoanyag) items.push_back(r.HA_NEV);
      break;
    case kMixture:
      for (const auto& r : motorkivKeverek) items.push_back(r.MKK_KOD + " " + r.MKK_NEV);
      break;
    case kClass:
      for (const auto& r : osztaly) items.push_back(CarDecimal(r.KVO_KOD) + " " + r.KVO_NEV);
      break;
    case kKind:
      for (const auto& r : gepjFajtak) items.push_back(r.GJF_NEV);
      break;
    case kUsage:
      for (const auto& r : szolgHasz) items.push_back(r.SZH_NEV);
      break;
    case kClassification:
      for (const auto& r : besorolas) items.push_back(r.BES_NEV);
      break;
    default: break;
  }
  return items;
}

std::string TdmCar::CodeText(int recordNumber, int position) const {
  const std::vector<std::string> items = ItemTexts(recordNumber);
  if (position < 0 || position >= static_cast<int>(items.size())) return {};
  return items[static_cast<size_t>(position)];
}

// Feeds the shared narrowing rules from the database, as the in-memory tables do in their tests.
// The callbacks share one description through naplo, so they stay usable after this method
// returns, and the description lives until the last of them is gone.
registry::NarrowingReads<Osztaly, Motorkiv_keverek, Besorolas> TdmCar::NarrowingReads() {
  // Each narrowing opens its tables afresh on the shared map's NOXKNAPLO and drops them at its end.
  auto naplo = std::make_shared<DbDescription>(CarSharedMap()["NOXKNAPLO"]);
  registry::NarrowingReads<Osztaly, Motorkiv_keverek, Besorolas> reads;
  reads.pairs = [naplo] {
    RdmTable t(*naplo, "ERVENYES_KAPCS");
    t.Select("", 5);
    std::vector<registry::ValidPair> pairs;
    while (t.Fetch()) pairs.push_back({std::string(t["HA_ID"]), std::string(t["KVO_ID"]), std::string(t["ERK_ID"])});
    return pairs;
  };
  reads.findClass = [naplo](const std::string& id, Osztaly& row) {
    // A new table object for each lookup keeps the search away from the record buffers of the
    // other callbacks, which may be in the middle of their own work.
    RdmTable t(*naplo, "OSZTALY");
    t["KVO_ID"] = id;
    if (!t.Find("KVO_ID", 5)) return false;
    row.KVO_ID = std::string(t["KVO_ID"]);
    row.KVO_NEV = std::string(t["KVO_NEV"]);
    row.KVO_KOD = static_cast<long>(t["KVO_KOD"]);
    return true;
  };
  reads.mixturesOfPair = [naplo](const std::string& pairId) {
    RdmTable t(*naplo, "MOTKEV_ERVKAP");
    t["ERK_ID"] = pairId;
    t.Select("ERK_ID", 5);
    std::vector<std::string> ids;
    while (t.Fetch()) ids.push_back(std::string(t["MKK_ID"]));
    return ids;
  };
  reads.findMixture = [naplo](const std::string& id, Motorkiv_keverek& row) {
    RdmTable t(*naplo, "MOTORKIV_KEVEREK");
    t["MKK_ID"] = id;
    if (!t.Find("MKK_ID", 5)) return false;
    row = {std::string(t["MKK_ID"]), std::string(t["MKK_NEV"]), std::string(t["MKK_KOD"])};
    return true;
  };
  reads.classificationsOf = [naplo](const std::string& kvo, const std::string& fuel) {
    RdmTable t(*naplo, "OSZT_BESOR");
    t["KVO_ID"] = kvo;
    t["HA_ID"] = fuel;
    t.Select("KVO_HA", 5);
    std::vector<std::string> ids;
    while (t.Fetch()) ids.push_back(std::string(t["BES_ID"]));
    return ids;
  };
  // False means that the id names no row, and the narrowing then leaves that classification out of
  // the list.
  reads.findClassification = [naplo](const std::string& id, Besorolas& row) {
    RdmTable t(*naplo, "BESOROLAS");
    t["BES_ID"] = id;
    if (!t.Find("BES_ID", 5)) return false;
    row = {std::string(t["BES_ID"]), std::string(t["IGT_ID"]), std::string(t["BES_NEV"])};
    return true;
  };
  reads.classId = [](const Osztaly& r) { return r.KVO_ID; };
  reads.mixtureId = [](const Motorkiv_keverek& r) { return r.MKK_ID; };
  return reads;
}

void TdmCar::FilterClassesByFuel(int fuelPosition) {
  // Without a valid fuel the class list, the choice and the frame stay as they are.
  if (fuelPosition < 0 || fuelPosition >= static_cast<int>(hajtoanyag.size())) return;
  osztaly = registry::NarrowClasses(NarrowingReads(), hajtoanyag[static_cast<size_t>(fuelPosition)].HA_ID);
  // The old position belonged to the list just replaced and could now name another class, so the
  // choice is dropped before the frame hears of the new list.
  input_.cls = -1;
  emit classesChanged();
}

// classPosition counts in the class list already narrowed by the fuel, so FilterClassesByFuel has
// to run first. When either position is outside its list, the mixtures and their choice stay, but
// the classifications are still narrowed, with two empty ids, to the rows stored without class and
// fuel.
void TdmCar::FilterMixturesAndClassifications(int classPosition, int fuelPosition) {
  std::string c, f;
  const auto reads = NarrowingReads();
  if (classPosition >= 0 && fuelPosition >= 0 && classPosition < static_cast<int>(osztaly.size()) &&
      fuelPosition < static_cast<int>(hajtoanyag.size())) {
    c = osztaly[static_cast<size_t>(classPosition)].KVO_ID;
    f = hajtoanyag[static_cast<size_t>(fuelPosition)].HA_ID;
    motorkivKeverek = registry::NarrowMixtures(reads, c, f);
    input_.mixture = -1;
  }
  besorolas = registry::NarrowClassifications(reads, c, f);
  input_.classification = -1;
  emit mixturesAndClassificationsChanged();
}

// --- Records and browsing ---

void TdmCar::ClearRecords() {
  // Only the records in memory are emptied: the view keeps its place in the table, and input_, and
  // with it the frame, keeps what it shows until ShowRecord or an insert replaces it.
  ugyfel = Ugyfel();
  gepjarmu = Gepjarmu();
  gepjUgyfel = Gepj_ugyfel();
  cim = Cimek();
  ownerChanged = false;
}

// Copies the row that stands in the view's record buffer, so it may be called only after a Go or
// Find on that table has succeeded.
void TdmCar::LoadVehicle() {
  RdmTable& t = *VehicleTable();
  const auto s = [&t](const char* f) { return std::string(t[f]); };
  const auto n = [&t](const char* f) { return static_cast<int32_t>(static_cast<long>(t[f])); };
  Gepjarmu& g = gepjarmu;
  g.GJ_ID = s("GJ_ID");
  g.MKK_ID = s("MKK_ID");
  g.GJF_ID = s("GJF_ID");
  g.HA_ID = s("HA_ID");
  g.SZH_ID = s("SZH_ID");
  g.KVO_ID = s("KVO_ID");
  g.BES_ID = s("BES_ID");
  g.GJ_RENDSZAM = s("GJ_RENDSZAM");
  g.GJ_GYARTMANY = s("GJ_GYARTMANY");
  g.GJ_TIPUSKOD = s("GJ_TIPUSKOD");
  g.GJ_GYARTMANYKOD = s("GJ_GYARTMANYKOD");
  g.GJ_KIVITELKOD = s("GJ_KIVITELKOD");
  g.GJ_TIPUS = s("GJ_TIPUS");
  g.GJ_KIVITEL = s("GJ_KIVITEL");
  g.GJ_ALVAZSZAM = s("GJ_ALVAZSZAM");
  g.GJ_MOTORSZAM = s("GJ_MOTORSZAM");
  g.GJ_MOTORKOD = s("GJ_MOTORKOD");
  g.GJ_GYARTASIEV = n("GJ_GYARTASIEV");
  g.GJ_FORGALOMBA = n("GJ_FORGALOMBA");
  g.KDB_ID = s("KDB_ID");
  g.GJ_TURBO = s("GJ_TURBO");
  g.GJ_HENGERURT = n("GJ_HENGERURT");
  g.GJ_MOTORTELJ = n("GJ_MOTORTELJ");
  g.GJ_LEGNTOMEG = n("GJ_LEGNTOMEG");
  g.GJ_MODELL = s("GJ_MODELL");
}

int TdmCar::LoadOwnerLink() {
  try {
    // An end time of 0 marks the owner in force, while a closed link carries the time of the
    // change (see WriteOwnerChange). Searching with the vehicle id and 0 therefore finds the open
    // link and passes over former owners.
    gepjUgyfelTable["GJ_ID"] = gepjarmu.GJ_ID;
    gepjUgyfelTable["GJUF_VEGE"] = 0;
    if (gepjUgyfelTable.Find("GJ_AKTIV", 5)) {
      gepjUgyfel.GJUF_ID = std::string(gepjUgyfelTable["GJUF_ID"]);
      gepjUgyfel.GJ_ID = std::string(gepjUgyfelTable["GJ_ID"]);
      gepjUgyfel.UF_ID = std::string(gepjUgyfelTable["UF_ID"]);
      gepjUgyfel.GJUF_KEZDET = static_cast<uint32_t>(static_cast<long>(gepjUgyfelTable["GJUF_KEZDET"]));
      gepjUgyfel.GJUF_VEGE = static_cast<uint32_t>(static_cast<long>(gepjUgyfelTable["GJUF_VEGE"]));
      return LoadOwner(gepjUgyfel.UF_ID);
    }
    // A vehicle without an open link gets an empty owner and address, so nobody from the vehicle
    // shown before is left beside it.
    gepjUgyfel = Gepj_ugyfel();
    ugyfel = Ugyfel();
    cim = Cimek();
    return 0;
  } catch (const std::exception& e) {
    ShowError(e);
    return 0;
  }
}

// Gives 1 when the client was loaded and 0 when it was not found or an error was shown; PickOwner
// accepts a choice only on 1. A client whose address row is missing still counts as loaded, with
// an empty address.
int TdmCar::LoadOwner(const std::string& clientId) {
  try {
    ugyfelTable["UF_ID"] = clientId;
    if (!ugyfelTable.Find("UF_ID", 5)) {
      ugyfel = Ugyfel();
      return 0;
    }
    ugyfel.UF_ID = std::string(ugyfelTable["UF_ID"]);
    ugyfel.CIM_ID = std::string(ugyfelTable["CIM_ID"]);
    ugyfel.UF_NEV = std::string(ugyfelTable["UF_NEV"]);
    ugyfel.UBFT_ID = std::string(ugyfelTable["UBFT_ID"]);
    cimekTable["CIM_ID"] = ugyfel.CIM_ID;
    if (cimekTable.Find("CIM_ID", 5)) {
      cim = AddressRow(cimekTable);
    } else {
      cim = Cimek();
    }
    return 1;
  } catch (const std::exception& e) {
    ShowError(e);
    return 0;
  }
}

std::string TdmCar::PayerName(const std::string& payerId) const {
  for (const auto& [row, type] : payerTypes)
    if (type.at("UBFT_ID") == payerId) return type.at("UBFT_NEV");
  return {};
}

// The codes are 0 first, 1 previous, 2 next and 3 last. A step back before the first vehicle ends
// on the first, and a step past the last ends on the last. Codes 0 and 3 have no such fallback, so
// on an empty table the calls stop after one more round and an empty record is shown.
bool TdmCar::Move(int code) {
  state = stBrowse;
  // The records go before the read, so a vehicle that cannot be found leaves no mix of old and new
  // data. This also resets ownerChanged.
  ClearRecords();
  try {
    // A move by the current key on the server, so vehicles entered since the view was built are met.
    if (VehicleTable()->Go(static_cast<unsigned char>(code), 0)) {
      LoadVehicle();
      LoadOwnerLink();
    } else if (code == 1) {
      return GoFirst();
    } else if (code == 2) {
      return GoLast();
    }
    ShowRecord();
  } catch (const std::exception& e) {
    ShowError(e);
    return false;
  }
  return true;
}

bool TdmCar::GoFirst() { return Move(0); }
bool TdmCar::GoPrior() { return Move(1); }
bool TdmCar::GoNext() { return Move(2); }
bool TdmCar::GoLast() { return Move(3); }

void TdmCar::ShowRecord() {
  // The busy signal is switched off on both ways out; the handler below exists for that alone and
  // passes the exception on to the caller.
  emit busyChanged(true);
  try {
    FrameInput in;
    const int fuel = IndexOfCode(kFuel, gepjarmu.HA_ID);
    // The order of the next lines matters: the fuel narrows the classes before the class position
    // is looked up, and class and fuel together narrow the other two lists before theirs are. A
    // position taken earlier would point into the list that has just been replaced.
    FilterClassesByFuel(fuel);
    in.fuel = fuel;
    in.cls = IndexOfCode(kClass, gepjarmu.KVO_ID);
    FilterMixturesAndClassifications(in.cls, in.fuel);
    in.mixture = IndexOfCode(kMixture, gepjarmu.MKK_ID);
    in.kind = IndexOfCode(kKind, gepjarmu.GJF_ID);
    in.usage = IndexOfCode(kUsage, gepjarmu.SZH_ID);
    in.classification = IndexOfCode(kClassification, gepjarmu.BES_ID);
    in.owner = ugyfel.UF_NEV;
    in.plate = gepjarmu.GJ_RENDSZAM;
    // A stored year of 0 means not given and is shown as an empty field, as is the registration
    // date below. Mass, volume and power are shown as 0 instead, which CanPost refuses until a
    // real value is typed.
    in.year = gepjarmu.GJ_GYARTASIEV != 0 ? CarDecimal(gepjarmu.GJ_GYARTASIEV) : std::string();
    in.chassis = gepjarmu.GJ_ALVAZSZAM;
    in.mass = CarDecimal(gepjarmu.GJ_LEGNTOMEG);
    in.engineNumber = gepjarmu.GJ_MOTORSZAM;
    in.make = gepjarmu.GJ_GYARTMANY;
    in.makeCode = gepjarmu.GJ_GYARTMANYKOD;
    in.type = CarCut(gepjarmu.GJ_TIPUS, 30);
    in.typeCode = gepjarmu.GJ_TIPUSKOD;
    in.model = CarCut(gepjarmu.GJ_MODELL, 30);
    in.volume = CarDecimal(gepjarmu.GJ_HENGERURT);
    in.power = CarDecimal(gepjarmu.GJ_MOTORTELJ);
    in.firstRegistration = gepjarmu.GJ_FORGALOMBA != 0 ? CarDecimal(gepjarmu.GJ_FORGALOMBA) : std::string();
    in.engineCode = gepjarmu.GJ_MOTORKOD;
    // The values are gathered in a local copy because the two filters reset choices in input_ on
    // their way. It is assigned whole before recordShown, so the frame meets only a complete
    // record.
    input_ = in;
    emit recordShown();
    emit ownerShown(PayerName(ugyfel.UBFT_ID));
  } catch (...) {
    emit busyChanged(false);
    throw;
  }
  emit busyChanged(false);
}

// Moves the typed values into gepjarmu for the save. GJ_ID, KDB_ID, GJ_KIVITEL, GJ_KIVITELKOD and
// GJ_TURBO have no field in the form and keep what LoadVehicle or TakeModel put there, or stay
// empty for a new vehicle.
void TdmCar::ReadForm() {
  const FrameInput& in = input_;
  Gepjarmu& g = gepjarmu;
  g.HA_ID = CodeAt(kFuel, in.fuel);
  g.GJF_ID = CodeAt(kKind, in.kind);
  g.SZH_ID = CodeAt(kUsage, in.usage);
  g.KVO_ID = CodeAt(kClass, in.cls);
  g.MKK_ID = CodeAt(kMixture, in.mixture);
  g.BES_ID = CodeAt(kClassification, in.classification);
  g.GJ_RENDSZAM = CarTrim(in.plate);
  g.GJ_ALVAZSZAM = CarTrim(in.chassis);
  g.GJ_MOTORSZAM = CarTrim(in.engineNumber);
  g.GJ_GYARTMANY = CarTrim(in.make);
  g.GJ_GYARTMANYKOD = CarTrim(in.makeCode);
  g.GJ_TIPUS = CarTrim(in.type);
  g.GJ_TIPUSKOD = CarTrim(in.typeCode);
  g.GJ_MODELL = CarTrim(in.model);
  // The engine code is kept as typed, blanks included.
  g.GJ_MOTORKOD = in.engineCode;
  // Throws when the text is no whole number. CheckSave has tested the four digits before calling
  // this, and DataSetPost1Execute catches what is thrown and lets the editing go on.
  g.GJ_GYARTASIEV = CarStrictNumber(in.year);
  g.GJ_LEGNTOMEG = CarLeadingNumber(in.mass);
  g.GJ_HENGERURT = CarLeadingNumber(in.volume);
  g.GJ_MOTORTELJ = CarLeadingNumber(in.power);
  const std::string& d = in.firstRegistration;
  const auto piece = [&d](size_t at, size_t n) { return at < d.size() ? CarTrim(d.substr(at, n)) : std::string(); };
  // Year, month and day are joined into one number, so the pieces 2021, 03 and 15 are stored as
  // 20210315. ShowRecord turns that number back into the same eight digits.
  g.GJ_FORGALOMBA = CarStrictNumber(piece(0, 4) + piece(4, 2) + piece(6, 2));
}

// Fills only the record buffer of the given table. Whether it becomes a new row or a change is up
// to the caller, which follows with Append or Update inside its transaction.
void TdmCar::WriteVehicle(RdmTable& t) {
  const Gepjarmu& g = gepjarmu;
  t["GJ_ID"] = g.GJ_ID;
  t["MKK_ID"] = g.MKK_ID;
  t["GJF_ID"] = g.GJF_ID;
  t["HA_ID"] = g.HA_ID;
  t["SZH_ID"] = g.SZH_ID;
  t["KVO_ID"] = g.KVO_ID;
  t["BES_ID"] = g.BES_ID;
  t["GJ_RENDSZAM"] = g.GJ_RENDSZAM;
  // The cut counts bytes and applies to the written row alone; gepjarmu keeps the full text. Type
  // and model are cut the same way at 30, the length at which ShowRecord shows them.
  t["GJ_GYARTMANY"] = CarCut(g.GJ_GYARTMANY, 15);
  t["GJ_GYARTMANYKOD"] = g.GJ_GYARTMANYKOD;
  t["GJ_TIPUS"] = CarCut(g.GJ_TIPUS, 30);
  t["GJ_TIPUSKOD"] = g.GJ_TIPUSKOD;
  t["GJ_KIVITEL"] = g.GJ_KIVITEL;
  t["GJ_KIVITELKOD"] = g.GJ_KIVITELKOD;
  t["GJ_HENGERURT"] = static_cast<long>(g.GJ_HENGERURT);
  t["GJ_MOTORTELJ"] = static_cast<long>(g.GJ_MOTORTELJ);
  t["GJ_ALVAZSZAM"] = g.GJ_ALVAZSZAM;
  t["GJ_LEGNTOMEG"] = static_cast<long>(g.GJ_LEGNTOMEG);
  t["GJ_MOTORSZAM"] = g.GJ_MOTORSZAM;
  t["GJ_MOTORKOD"] = g.GJ_MOTORKOD;
  t["GJ_GYARTASIEV"] = static_cast<long>(g.GJ_GYARTASIEV);
  t["GJ_FORGALOMBA"] = static_cast<long>(g.GJ_FORGALOMBA);
  t["GJ_MODELL"] = CarCut(g.GJ_MODELL, 30);
  t["KDB_ID"] = g.KDB_ID;
  t["GJ_TURBO"] = g.GJ_TURBO;
}

void TdmCar::EnableEditControls(bool on) { emit editableChanged(on); }

// Decides whether closing the frame would lose something. A chosen list position is enough by
// itself. In the owner, plate, year, mass, volume and power blanks do not count, while in the
// other texts even a blank is taken as data.
bool TdmCar::DataEntered() const {
  const FrameInput& in = input_;
  return !CarTrim(in.owner).empty() || !CarTrim(in.plate).empty() || !CarTrim(in.year).empty() || !in.chassis.empty() ||
         !in.engineNumber.empty() || in.fuel >= 0 || in.kind >= 0 || !in.make.empty() || !in.type.empty() ||
         !in.model.empty() || !in.firstRegistration.empty() || in.cls >= 0 || in.usage >= 0 || in.mixture >= 0 ||
         !in.engineCode.empty() || in.classification >= 0 || !CarTrim(in.mass).empty() || !CarTrim(in.volume).empty() ||
         !CarTrim(in.power).empty();
}

void TdmCar::ReleaseLock() { kvq::ReleaseEditLock(*VehicleTable(), lockNo); }

// False tells the caller to keep the frame open. The lock is released only after the question is
// settled, so a refused close leaves the vehicle locked for the edit that goes on.
bool TdmCar::HideFrame() {
  // An entry or edit in progress with data asks, whatever the user's right to cancel.
  if (state >= stEdit && DataEntered() && dmSharedModule->ConfirmClose(kCarCloseQuestion) != vcl::IDYES) return false;
  emit hideRequested();
  ReleaseLock();
  return true;
}

// --- Actions ---

void TdmCar::DataSetFirst1Execute() { kvq::RunRegistryMove(this, "TdmCar", rFirst, "DataSetFirst1", &TdmCar::GoFirst); }
void TdmCar::DataSetPrior1Execute() { kvq::RunRegistryMove(this, "TdmCar", rPrior, "DataSetPrior1", &TdmCar::GoPrior); }
void TdmCar::DataSetNext1Execute() { kvq::RunRegistryMove(this, "TdmCar", rNext, "DataSetNext1", &TdmCar::GoNext); }
void TdmCar::DataSetLast1Execute() { kvq::RunRegistryMove(this, "TdmCar", rLast, "DataSetLast1", &TdmCar::GoLast); }

void TdmCar::DataSetInsert1Execute() {
  if (Refused(CanBrowse(rInsert), "DataSetInsert1")) return;
  state = stInsert;
  ownerChanged = false;
  EnableEditControls(true);
  // The form values are emptied before controlsCleared goes out, so a frame that reads them on
  // that signal finds the empty form.
  input_ = FrameInput();
  emit controlsCleared();
  emit focusOwnerButton();
  // Drops the ids of the vehicle shown before; its owner and catalogue model would otherwise be
  // saved with the new one. An entry takes no lock, because there is no row to lock yet.
  ClearRecords();
}

void TdmCar::DataSetEdit1Execute() {
  if (Refused(CanBrowse(rEdit), "DataSetEdit1")) return;
  // With no vehicle shown there is nothing to lock or edit.
  if (gepjarmu.GJ_ID.empty()) return;
  // The lock is taken before the state changes. When it is refused, the module is still browsing
  // and the controls are still closed, so nothing has to be undone.
  if (!kvq::TakeEditLock(*VehicleTable(), gepjarmu.GJ_ID, lockNo, kCarLockedBy,
                         "TdmCar: vehicle id without a counter, no lock taken"))
    return;
  state = stEdit;
  ownerChanged = false;
  EnableEditControls(true);
  emit focusOwnerButton();
}

void TdmCar::DataSetCancel1Execute() {
  if (Refused(CanCancel(), "DataSetCancel1")) return;
  try {
    // A cancelled edit reads the vehicle again by its id, which replaces the typed values, and a
    // changed owner, with what is stored. A cancelled entry has no row to return to, so the first
    // vehicle is shown, and Move sets the state back.
    if (state == stEdit) {
      state = stBrowse;
      const std::string id = gepjarmu.GJ_ID;
      RdmTable& t = *VehicleTable();
      t["GJ_ID"] = id;
      if (t.Find("GJ_ID", 5)) {
        LoadVehicle();
        LoadOwnerLink();
      }
      ShowRecord();
    } else {
      GoFirst();
    }
    EnableEditControls(false);
    ReleaseLock();
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

void TdmCar::FindGepjarmu1Execute() {
  if (Refused(CanBrowse(rFind), "FindGepjarmu1")) return;
  emit searchMenuRequested();
}

// Without a picker, or when the user picks nothing, the shown vehicle stays untouched, because the
// records are cleared only after an id has come back. An id that is not found in the view ends in
// an empty record.
void TdmCar::SearchVehicle(const std::string& fieldName) {
  if (Refused(CanBrowse(rFind), "SearchVehicle") || !vehiclePicker_) return;
  try {
    std::string id;
    if (!vehiclePicker_(fieldName, id)) return;
    state = stBrowse;
    ClearRecords();
    RdmTable& t = *VehicleTable();
    t["GJ_ID"] = id;
    if (carView.Find("GJ_ID")) {
      LoadVehicle();
      LoadOwnerLink();
    }
    ShowRecord();
  } catch (const std::exception& e) {
    ShowError(e);
  } catch (...) {
    CarBox("Ismeretlen hiba!", vcl::MB_OK | vcl::MB_ICONERROR);
  }
}

void TdmCar::aUgyfelkeresExecute() {
  if (Refused(CanPickOwner(), "aUgyfelkeres")) return;
  PickOwner();
}

void TdmCar::PickOwner() {
  std::string id;
  // All three must hold before anything is taken over: a picker is set, the user chose someone,
  // and that client could be loaded.
  if (ownerPicker_ && ownerPicker_(id) && LoadOwner(id) == 1) {
    input_.owner = ugyfel.UF_NEV;
    const std::string payer = PayerName(ugyfel.UBFT_ID);
    emit ownerShown(payer);
    // Tells the save that an owner link may have to be written. Picking the same owner again sets
    // it too, but WriteOwnerChange then compares the ids and writes nothing.
    if (state == stEdit || state == stInsert) ownerChanged = true;
  }
  emit focusPlate();
}

void TdmCar::aJarmukeresExecute() {
  if (Refused(CanPickModel(), "aJarmukeres")) return;
  CallKivitelFinder();
  emit focusFirstRegistration();
}

void TdmCar::CallKivitelFinder() {
  if (!modelPicker_) return;
  try {
    std::string modelId;
    if (modelPicker_(modelId)) TakeModel(modelId);
  } catch (const QelExceptBase& e) {
    ShowCreateError("TdmCar::CallKivitelFinder", e);
  }
}

// A successful find leaves its row in the buffer of the table it was found in, and hit holds the
// indexes of those tables, so the fields can be read below without another search. When the model
// or its make is missing, gepjarmu and input_ stay as they were.
bool TdmCar::TakeModel(const std::string& modelId) {
  RdmTable* models[] = {&modelTable, &sModelTable};
  RdmTable* makes[] = {&companyTable, &sCompanyTable};
  const registry::CatalogueHit hit = registry::FindModelAndMake(
      modelId,
      [&models](int t, const std::string& id) {
        (*models[t])["mo_id"] = id;
        return models[t]->Find("mo_id", 5);
      },
      [&models](int t) { return std::string((*models[t])["mo_co_id"]); },
      [&makes](int t, const std::string& id) {
        (*makes[t])["co_id"] = id;
        return makes[t]->Find("co_id", 5);
      });
  if (!hit.Found()) return false;
  RdmTable& model = *models[hit.modelTable];
  RdmTable& make = *makes[hit.makeTable];
  gepjarmu.GJ_GYARTMANY = std::string(make["co_name"]);
  gepjarmu.GJ_TIPUS = std::string(model["mo_name1"]);
  gepjarmu.GJ_KIVITEL = std::string(model["mo_name3"]);
  gepjarmu.GJ_MOTORKOD = std::string(model["mo_enginecode"]);
  gepjarmu.GJ_MODELL = std::string(model["mo_name2"]);
  // This id ties the vehicle to its catalogue row; CheckSave looks the model up by it to compare
  // the make's category with the fuel.
  gepjarmu.KDB_ID = std::string(model["mo_id"]);
  input_.make = gepjarmu.GJ_GYARTMANY;
  input_.model = gepjarmu.GJ_MODELL;
  input_.engineCode = gepjarmu.GJ_MOTORKOD;
  input_.type = gepjarmu.GJ_TIPUS;
  // The catalogue keeps them as texts; the frame shows them as short integers.
  input_.power = CarDecimal(static_cast<short>(CarLeadingNumber(std::string(model["mo_teljesitmeny"]))));
  input_.volume = CarDecimal(static_cast<short>(CarLeadingNumber(std::string(model["mo_hengerurtartalom"]))));
  emit recordShown();
  return true;
}

// --- Saving ---

int TdmCar::CheckSave() {
  // Gives 0 to go on and 1 when a message or the user's answer has stopped the save; a bad year or
  // plate throws instead and is shown by DataSetPost1Execute. The characters are tested before
  // ReadForm, so refused text does not reach gepjarmu, while the catalogue checks come after it
  // because they need the new fuel id.
  const FrameInput& in = input_;
  if (ugyfel.UF_ID.empty() &&
      CarBox("Menti tulajdonos adatok nélkül a jármű adatokat?", vcl::MB_YESNO | vcl::MB_ICONQUESTION) != vcl::IDYES)
    return 1;
  if (!CarYearComplete(in.year) || !CarPlateAccepted(in.plate)) CarInvalidEdit();
  if (!registry::PlainCapitals(in.chassis)) {
    CarBox("Az alvázszám nem megengedett karaktereket tartalmaz!", vcl::MB_OK | vcl::MB_ICONWARNING);
    return 1;
  }
  if (!registry::PlainCapitals(in.engineNumber)) {
    CarBox("A motorszám nem megengedett karaktereket tartalmaz!", vcl::MB_OK | vcl::MB_ICONWARNING);
    return 1;
  }
  ReadForm();

  RdmTable* models[] = {&modelTable, &sModelTable};
  const int modelAt = registry::FindInPair(gepjarmu.KDB_ID, [&models](int t, const std::string& id) {
    (*models[t])["mo_id"] = id;
    return models[t]->Find("mo_id", 5);
  });
  // A model found in neither table is only reported, and the save continues without the make and
  // fuel checks. A make found in neither table ends the save.
  if (modelAt < 0) {
    CarBox("Nem található a hozzerendelt modell.", vcl::MB_OK | vcl::MB_ICONERROR);
  } else {
    RdmTable* makes[] = {&companyTable, &sCompanyTable};
    const int makeAt =
        registry::FindInPair(std::string((*models[modelAt])["MO_CO_ID"]), [&makes](int t, const std::string& id) {
          (*makes[t])["CO_ID"] = id;
          return makes[t]->Find("CO_ID", 5);
        });
    if (makeAt < 0) {
      CarBox("Nem található a hozzerendelt gyártó.", vcl::MB_OK | vcl::MB_ICONERROR);
      return 1;
    }
    const char category = (*makes[makeAt])["CO_CAT"];
    DbDescription naplo = CarSharedMap()["NOXKNAPLO"];
    RdmTable sheets(naplo, "HAJT_IGLAP");
    sheets["HA_ID"] = gepjarmu.HA_ID;
    sheets.Select("HA_ID", 5);
    // All sheet types of the fuel are collected first, because a match with any one of them is
    // enough.
    std::vector<std::string> types;
    while (sheets.Fetch()) types.push_back(std::string(sheets["IGT_ID"]));
    // The library stops here where the station's page asks.
    if (!registry::FuelMatchesCategory(types, category)) {
      CarBox("A jármű beállított hajtóanyaga nem azonos a hozzárendelt autóadat hajtóanyagával!\nA jármű nem menthető!",
             vcl::MB_OK | vcl::MB_ICONWARNING);
      return 1;
    }
  }

  // The first registration by year and month against the server's month.
  const TDateTime now = dmSharedModule->GetServerNow();
  int y = 0, m = 0, d = 0, hh = 0, mi = 0, ss = 0, ms = 0;
  DecodeDateTime(now, y, m, d, hh, mi, ss, ms);
  char month[16];
  std::snprintf(month, sizeof month, "%04d.%02d", y, m);
  const std::string& reg = in.firstRegistration;
  const std::string shown = reg.substr(0, 4) + "." + (reg.size() > 4 ? reg.substr(4, 2) : std::string());
  // Both texts have the form YYYY.MM with leading zeros, so comparing them as text orders them as
  // dates. With 2024.02 as the present month, 2024.03 stops the save and 2024.02 passes, whatever
  // its day.
  if (shown > month) {
    CarBox("A forgalomba helyezés nem lehet nagyobb az aktuális dátumnál.", vcl::MB_OK | vcl::MB_ICONERROR);
    return 1;
  }
  // A vehicle first registered in 2020 may have the year of manufacture 2022, but 2023 stops the
  // save.
  if (CarLeadingNumber(in.year) > CarLeadingNumber(reg.substr(0, 4)) + 2) {
    CarBox("A gyártási év maximum 2 évvel lehet nagyobb az első forgalomba helyezés événél.",
           vcl::MB_OK | vcl::MB_ICONERROR);
    return 1;
  }
  return 0;
}

// Closes the open link and adds one for the new owner with the same time as end and start, so the
// history has no gap and one link keeps the end time 0 that LoadOwnerLink searches for. A vehicle
// that had no owner gets only the new link.
void TdmCar::WriteOwnerChange() {
  // Runs inside the save's transaction; its id was drawn before it began.
  if (!ownerChanged || ugyfel.UF_ID == gepjUgyfel.UF_ID) return;
  const auto now = static_cast<uint32_t>(win::GetSystemTimeSeconds());
  RdmTable& t = gepjUgyfelTable;
  t["GJ_ID"] = gepjarmu.GJ_ID;
  t["GJUF_VEGE"] = 0;
  if (t.Find("GJ_AKTIV", 5)) {
    const std::string id = std::string(t["GJUF_ID"]);
    t["GJUF_ID"] = id;
    if (!t.Find("GJUF_ID", 5))
      throw QelExceptBaseArg(kCarNotFound, QelErrPos(kCarUnit, "TdmCar::WriteOwnerChange", __LINE__), StrVector());
    t["GJUF_VEGE"] = static_cast<long>(now);
    // The update goes by GJUF_ID, which does not change here, and not by GJ_AKTIV, whose search
    // uses the end time that is being overwritten.
    t.SetIndex("GJUF_ID");
    t.Update(true);
  }
  // Empties the buffer, so no value of the link just closed is carried into the new row.
  t.ClearRecBuffer();
  t["GJUF_ID"] = pendingLinkId_;
  t["GJ_ID"] = gepjarmu.GJ_ID;
  t["UF_ID"] = ugyfel.UF_ID;
  t["GJUF_KEZDET"] = static_cast<long>(now);
  t["GJUF_VEGE"] = 0;
  t.Append();
}

bool TdmCar::DeleteByVehicleId() {
  // The vehicle row and every owner link of it, inside the caller's transaction.
  DbDescription naplo = CarSharedMap()["NOXKNAPLO"];
  RdmTable vehicles(naplo, "GEPJARMU");
  vehicles["GJ_ID"] = gepjarmu.GJ_ID;
  if (!vehicles.Find("GJ_ID", 5))
    throw QelExceptBaseArg(kCarNotFound, QelErrPos(kCarUnit, "TdmCar::DeleteByVehicleId", __LINE__), StrVector());
  vehicles.SetIndex("GJ_ID");
  vehicles.Delete(true);
  RdmTable links(naplo, "GEPJ_UGYFEL");
  // Each round removes one link, and the loop ends when no link of the vehicle is found, so former
  // owners go as well as the present one. The id is set again before each search because the same
  // buffer has just held the deleted row.
  for (;;) {
    links["GJ_ID"] = gepjarmu.GJ_ID;
    if (!links.Find("GJ_ID", 5)) break;
    links.SetIndex("GJ_ID");
    links.Delete(true);
  }
  return true;
}

void TdmCar::DataSetDelete1Execute() {
  if (Refused(CanBrowse(rDelete), "DataSetDelete1")) return;
  if (gepjarmu.GJ_ID.empty()) return;
  if (vcl::MessageBox(kvq::BoxOwner(), "Biztos, hogy törölni akarja a gépjárművet?", "Figyelem!",
                      vcl::MB_OKCANCEL | vcl::MB_ICONWARNING) != vcl::IDOK)
    return;
  try {
    kvq::InRegistryTransaction(CarSharedMap(), [&] { DeleteByVehicleId(); });
  } catch (const std::exception& e) {
    ShowError(e);
    return;
  }
  // The view still stands at the key of the deleted vehicle, so this shows the one after it, or
  // the last one when none follows.
  GoNext();
}

void TdmCar::PostInsert() {
  DbDescription naplo = CarSharedMap()["NOXKNAPLO"];
  RdmTable vehicles(naplo, "GEPJARMU");
  const std::string id = dmSharedModule->GenerateUniqueId(vehicles, "");
  // Must stay the same condition as the early return in WriteOwnerChange. If that method wrote a
  // link while this said none was needed, the row would be appended with an empty id.
  const bool linkNeeded = ownerChanged && ugyfel.UF_ID != gepjUgyfel.UF_ID;
  pendingLinkId_ = linkNeeded ? dmSharedModule->GenerateUniqueId(gepjUgyfelTable, "") : std::string();
  const std::string keptId = gepjarmu.GJ_ID;
  // The new id has to be in the record before the transaction, because WriteVehicle and
  // WriteOwnerChange both take it from there. On failure the former id is put back, so the entry
  // is not taken for a vehicle that exists.
  gepjarmu.GJ_ID = id;
  try {
    kvq::InRegistryTransaction(CarSharedMap(), [&] {
      vehicles.ClearRecBuffer();
      WriteVehicle(vehicles);
      vehicles.Append();
      WriteOwnerChange();
    });
  } catch (...) {
    gepjarmu.GJ_ID = keptId;
    throw;
  }
}

void TdmCar::PostUpdate() {
  const bool linkNeeded = ownerChanged && ugyfel.UF_ID != gepjUgyfel.UF_ID;
  pendingLinkId_ = linkNeeded ? dmSharedModule->GenerateUniqueId(gepjUgyfelTable, "") : std::string();
  kvq::InRegistryTransaction(CarSharedMap(), [&] {
    DbDescription naplo = CarSharedMap()["NOXKNAPLO"];
    RdmTable vehicles(naplo, "GEPJARMU");
    vehicles["GJ_ID"] = gepjarmu.GJ_ID;
    // A vehicle deleted meanwhile is no silent success.
    if (!vehicles.Find("GJ_ID", 5))
      throw QelExceptBaseArg(kCarNotFound, QelErrPos(kCarUnit, "TdmCar::DataSetPost1Execute", __LINE__), StrVector());
    // Written over the row just found, so columns that WriteVehicle does not name keep their
    // stored values.
    WriteVehicle(vehicles);
    vehicles.SetIndex("GJ_ID");
    vehicles.Update(true);
    WriteOwnerChange();
  });
}

// Brings the view to the saved vehicle, so the next step forward or back starts from it. After an
// insert this is needed because the row was appended through another table object and the view
// still stood elsewhere. Setting the index keeps the moves in GJ_ID order.
void TdmCar::Reposition() {
  RdmTable& t = *VehicleTable();
  t["GJ_ID"] = gepjarmu.GJ_ID;
  t.Find("GJ_ID", 5);
  t.SetIndex("GJ_ID");
}

void TdmCar::EndEditing() {
  // The state changes first, so if releasing the lock throws, the module is already browsing and
  // the controls are closed.
  state = stBrowse;
  EnableEditControls(false);
  ReleaseLock();
}

// The save has three stages with separate handlers. An error up to the commit leaves state, lock
// and form alone, so the user can correct and try again. After the commit the row is stored, so
// trouble in showing it is only reported and the editing still ends.
void TdmCar::DataSetPost1Execute() {
  if (Refused(CanPost(), "DataSetPost1")) return;
  const Gepjarmu kept = gepjarmu;
  try {
    if (CheckSave() != 0) return;
    if (state == stInsert)
      PostInsert();
    else
      PostUpdate();
  } catch (const std::exception& e) {
    // Nothing was written: the typed values stay in the frame, editing goes on.
    gepjarmu.GJ_ID = kept.GJ_ID;
    ShowError(e);
    return;
  }
  try {
    Reposition();
    LoadOwnerLink();
    ShowRecord();
  } catch (const std::exception& e) {
    ShowError(e);
  }
  try {
    EndEditing();
  } catch (const std::exception& e) {
    // A release that failed is not kept as a held lock: the module is browsing again, and in that
    // state lockNo has to be -1.
    lockNo = -1;
    ShowError(e);
  }
}
