// The print centre's data module: opening, vehicle, log, sheet and voucher searches with their
// lists, the reprints of the selected rows, and the error guard of the handlers. Typed numbers
// reach the database only as key values.
#include "dm_PrintMain.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "CertificatePage.h"
#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "PlainText.h"
#include "PrintCentreServices.h"
#include "QelDbApi/ResultCodes.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "Raktardatamodule.h"
#include "RecordText_p.h"
#include "TdmNaploPrint.h"
#include "TdmShared.h"
#include "TdmStatNox.h"
#include "Utanusitvanybase.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/Exceptions.h"
#include "Vcl/ListView.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/Text.h"
#include "Win/TDateTime.h"

// Turns typed numbers and list selections into searches and reprints. A search empties its list
// and kept records, reads through the shared module's handler, then fills the list through
// ListFill. Certificate and log records are kept in list order, so a row's index leads back to its
// record; vouchers are keyed by number instead. Certificate reprints read the record again by its
// id, then PrintByKind picks the printout. Searches return 0 or a database code, kDisconnected
// when there is no handler. Button handlers run inside Guarded or Reprint, timer handlers inside
// vcl::GuardedRun.
TdmPrintMain* dmPrintMain = nullptr;

namespace {

namespace nap = dbs::noxknaplo;
namespace rakt = dbs::noxkrakt;
// Absence is an ordinary answer in several look-ups below (a voucher without a sheet, a sheet
// without a certificate), so this code is told apart from the codes that end a listing.
constexpr int kMainNotFound = dbcode::kNotFound;
constexpr int kDisconnected = dbcode::kBadConnection;
constexpr const char* kPrintCaption = "Nyomtatási hiba";
constexpr const char* kWarning = "Figyelem!";
constexpr const char* kChooseCertificate = "A nyomtatáshoz válasszon ki egy tanúsítványt!";
constexpr const char* kChooseLog = "A napló nyomtatáshoz válasszon ki egy naplót!";
constexpr const char* kOnlyUsedSheets = "Tanúsítvány csak a felhasznált igazolólapokhoz nyomtatható!";

using print::FieldText;
using print::SetFieldText;

using plaintext::TrimBlanks;

// An empty prefix matches nothing here, though compare alone would accept it. "B2026/000001"
// starts with "B2026", while a text shorter than the prefix compares unequal.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

// The rows a search lists, handed to the list in one go when the search ends, however it ends.
class ListFill {
public:
  explicit ListFill(vcl::TListView* list) : list_(list) {}
  ListFill(const ListFill&) = delete;
  ListFill& operator=(const ListFill&) = delete;
  // Running in the destructor makes the hand-over happen on an early error return too, so rows
  // found before the failure still show. A method that must leave the list empty on a failed read
  // creates its ListFill after that read.
  ~ListFill() {
    if (list_ != nullptr) list_->AppendItems(std::move(rows_));
  }
  void Add(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }

private:
  vcl::TListView* list_;
  std::vector<std::vector<std::string>> rows_;
};

// A yyyymmdd issue date as the list shows it, "yyyy.mm.dd"; empty for none or an invalid one.
std::string ListDate(int32_t value) {
  const TDateTime date = TdmShared::IntToDate(value);
  // IntToDate's zero date stands for both no date and an invalid one, so it is caught before
  // decoding. 20260110 comes out as "2026.01.10".
  if (date == TDateTime(0.0)) return {};
  int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  DecodeDateTime(date, y, m, d, h, mi, s, ms);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d.%02d.%02d", y, m, d);
  return buf;
}

}  // namespace

TdmPrintMain::TdmPrintMain(TdmShared* shared, QObject* owner) : QObject(owner), shared_(shared) {
  setObjectName("dmPrintMain");
  // The first module made becomes the program-wide one; a further instance works without replacing
  // it.
  if (dmPrintMain == nullptr) dmPrintMain = this;
  context_ = new TTanusitvanyBase(shared, this);

  aActions = new vcl::TActionList("aActions", this);
  if (shared_ != nullptr) aActions->SetImages(shared_->ilSharedToolbar);
  struct Spec {
    vcl::TAction** action;
    const char* name;
    const char* category;
    const char* caption;
    const char* hint;
    int image;
  };
  const Spec specs[] = {
      {&aRendszamKeres, "aRendszamKeres", "Gépjármű keresése", "&Rendszám keresése", "Rendszám keresése", 14},
      {&aAlvazKeres, "aAlvazKeres", "Gépjármű keresése", "&Alvázszám keresése", "Alvázszám keresése", 12},
      {&aPrint1, "aPrint1", "Gépjármű keresése", "Nyo&mtatás", "Nyo&mtatás", 10},
      {&aPrint2, "aPrint2", "Napló/Igazolólap keresése", "Napló nyomtatása", "Nyomtatás", 10},
      {&aPrint3, "aPrint3", "Napló/Igazolólap keresése", "Tanúsítvány nyomtatása", "Tanúsítvány nyomtatása", 10},
      {&aMegsem, "aMegsem", "Napló/Igazolólap keresése", "Mégsem", "Kilépés mentés nélkül", 0},
      {&aPrintBiz, "aPrintBiz", "Napló/bizonylat keresése", "Bizonylat nyomtatása", "", 10},
  };
  // Each new action is stored in its member through the table's pointer, so this loop has to run
  // before the lines below that hang handlers on those members.
  for (const Spec& s : specs) {
    auto* a = new vcl::TAction(aActions, s.name);
    a->SetCategory(s.category);
    a->SetCaption(s.caption);
    a->SetHint(s.hint);
    a->SetImageIndex(s.image);
    *s.action = a;
  }
  aMegsem->SetVisible(false);
  aRendszamKeres->OnExecute = [this](vcl::TAction*) { aRendszamKeresExecute(); };
  aAlvazKeres->OnExecute = [this](vcl::TAction*) { aAlvazKeresExecute(); };
  aPrint1->OnExecute = [this](vcl::TAction*) { aPrint1Execute(); };
  aPrint2->OnExecute = [this](vcl::TAction*) { aPrint2Execute(); };
  aPrint3->OnExecute = [this](vcl::TAction*) { aPrint3Execute(); };
  aMegsem->OnExecute = [this](vcl::TAction*) { aMegsemExecute(); };
  aPrintBiz->OnExecute = [this](vcl::TAction*) { aPrintBizExecute(); };
  aPrintBiz->OnUpdate = [this](vcl::TAction*) { aPrintBizUpdate(); };
  // A first-registration certificate needs its own printout: without it the action is off.
  aPrint1->OnUpdate = [this](vcl::TAction* a) {
    // With no row selected SelectedRow gives null, which does not count as needing the printout,
    // so the right alone decides and aPrint1Execute asks the user to choose. The selection is
    // looked up again at every update, as it changes without any call to this module.
    a->SetEnabled(print1Right_ && !NeedsMissingFirstRegistration(SelectedRow(vehicleRows_, c_.lvTanusitvanyok)));
  };
  aPrint3->OnUpdate = [this](vcl::TAction* a) {
    // The same rule over the sheet list: its own right and its own kept rows.
    a->SetEnabled(print3Right_ && !NeedsMissingFirstRegistration(SelectedRow(sheetRows_, c_.lvIglapok)));
  };
  aPrintBiz->SetVisible(HasReceiptPrint());
  aPrintBiz->SetEnabled(false);

  // Typing delays: each handler stops its timer and searches once.
  Timer1.setInterval(1000);
  Timer2.setInterval(2000);
  Timer3.setInterval(2000);
  // In the module's tree, so that what waits for the module finds its timers.
  Timer1.setParent(this);
  Timer2.setParent(this);
  Timer3.setParent(this);
  Timer1.setObjectName("Timer1");
  Timer2.setObjectName("Timer2");
  Timer3.setObjectName("Timer3");
  // Nothing may unwind through the event loop: what a search lets out goes to the application.
  connect(&Timer1, &QTimer::timeout, this, [this] { vcl::GuardedRun([this] { Timer1Timer(); }); });
  connect(&Timer2, &QTimer::timeout, this, [this] { vcl::GuardedRun([this] { Timer2Timer(); }); });
  connect(&Timer3, &QTimer::timeout, this, [this] { vcl::GuardedRun([this] { Timer3Timer(); }); });
}

TdmPrintMain::~TdmPrintMain() {
  // Only the registered instance clears the pointer; destroying another one must leave the
  // registered module reachable.
  if (dmPrintMain == this) dmPrintMain = nullptr;
}

// The program's module is looked for on every call, so it takes over as soon as it exists, even if
// a private one was made earlier. The private one is made at most once and has this module as its
// owner.
TdmRaktar* TdmPrintMain::Stock() {
  // The program's stock module once it exists; a module of its own before (tests).
  if (dmRaktar != nullptr) return dmRaktar;
  if (stock_ == nullptr) stock_ = new TdmRaktar(shared_, this);
  return stock_;
}

// Null when there is no shared module. The searches test this result and answer kDisconnected
// instead of reading.
DbHandler* TdmPrintMain::Db() const { return shared_ != nullptr ? shared_->GetDbHandler() : nullptr; }

bool TdmPrintMain::HasRight(long right) const { return shared_ != nullptr && shared_->Rights().HasRight(right); }

// The receipt service can arrive after the constructor has set the action's visibility, so the
// visibility is worked out again here.
void TdmPrintMain::SetServices(PrintCentreServices services) {
  services_ = std::move(services);
  aPrintBiz->SetVisible(HasReceiptPrint());
}

template <typename F>
void TdmPrintMain::Guarded(const char* caption, const char* handler, int line, F&& run) {
  // Without the shared module there is nothing to show a message with, so the run goes to the
  // application's guard and the caption is not used.
  if (shared_ == nullptr) {
    vcl::GuardedRun(run);
    return;
  }
  // The specific exception types come before std::exception, so that the general handler cannot
  // take one that derives from it and lose its own way of being shown.
  try {
    run();
  } catch (const vcl::Exception& e) {
    shared_->ShowVclException(e, caption);
  } catch (const QelExceptBase& e) {
    shared_->ShowLibException(e, caption, false);
  } catch (const std::exception& e) {
    shared_->ShowStdException(e, caption);
  } catch (...) {
    // An unknown exception carries no text or position, so one is built from the handler name and
    // line. This is the only branch that uses those two arguments.
    shared_->ShowLibException(QelExceptBase(1, QelErrPos("dm_PrintMain", handler, line)), caption, false);
  }
}

template <typename F>
void TdmPrintMain::Reprint(const char* handler, int line, F&& run) {
  // A print can let events through while its preview or message is open, and a second click would
  // then start another reprint inside the first. Such a call is dropped, not queued. Guarded turns
  // a throw from the run into a message, and the flag is cleared once it returns.
  if (printing_) return;
  printing_ = true;
  Guarded(kPrintCaption, handler, line, run);
  printing_ = false;
}

// --- opening and the vehicle ---

void TdmPrintMain::Init() {
  aMegsem->SetVisible(false);
  aRendszamKeres->SetEnabled(HasRight(67));
  aAlvazKeres->SetEnabled(HasRight(68));
  // The two certificate rights are kept in members because the actions' update handlers combine
  // them with the selected row each time; setting only the enabled state here would be overwritten
  // at the next update.
  print1Right_ = HasRight(69);
  aPrint1->SetEnabled(print1Right_);
  aPrint2->SetEnabled(HasRight(70));
  print3Right_ = HasRight(71);
  aPrint3->SetEnabled(print3Right_);
  aPrintBiz->SetVisible(HasReceiptPrint());
  updateReported_ = false;
  // Clearing comes first, so that ShowVehicle draws the page from zeroed records and not from the
  // vehicle of an earlier opening.
  ClearAll();
  ShowVehicle();
}

void TdmPrintMain::ClearAll() {
  // clearing_ is true for exactly as long as the records, lists and fields are being emptied, and
  // the catch block lowers it again before passing an exception on.
  clearing_ = true;
  try {
    TTanusitvanyBase& v = *context_;
    // Zero bytes leave the fixed-size text fields empty and the numbers 0, which is how the rest
    // of the module recognises an absent value, such as a first byte of 0 in an id.
    std::memset(static_cast<void*>(&v.Gepjarmu_), 0, sizeof v.Gepjarmu_);
    std::memset(static_cast<void*>(&v.GepjUgyfel), 0, sizeof v.GepjUgyfel);
    std::memset(static_cast<void*>(&v.Ugyfel_), 0, sizeof v.Ugyfel_);
    std::memset(static_cast<void*>(&v.UgyfelCim), 0, sizeof v.UgyfelCim);
    std::memset(static_cast<void*>(&v.Hajtoanyag_), 0, sizeof v.Hajtoanyag_);
    std::memset(static_cast<void*>(&v.MotorkivKeverek), 0, sizeof v.MotorkivKeverek);
    std::memset(static_cast<void*>(&v.GepjFajta), 0, sizeof v.GepjFajta);
    std::memset(static_cast<void*>(&v.Osztaly_), 0, sizeof v.Osztaly_);
    std::memset(static_cast<void*>(&v.SzolgHasz), 0, sizeof v.SzolgHasz);
    v.Rendszam.clear();
    v.KivalasztottGepjarmu.clear();
    // Kept rows and visible lists are emptied together. If one side stayed, a list index would
    // point at a record the user does not see.
    vehicleRows_.clear();
    logRowsNaplok_.clear();
    logRowsBiz_.clear();
    sheetRows_.clear();
    ClearList(c_.lvTanusitvanyok);
    ClearList(c_.lvNaplok);
    ClearList(c_.lvBizNaplo);
    ClearList(c_.lvBizSzam);
    ClearList(c_.lvIglapok);
    if (c_.meNaploszam != nullptr) c_.meNaploszam->SetText("");
    if (c_.meIglapszam != nullptr) c_.meIglapszam->SetText("");
  } catch (...) {
    clearing_ = false;
    throw;
  }
  clearing_ = false;
}

void TdmPrintMain::ShowVehicle() {
  certificate_page::ShowIdentity(*context_, c_, certificate_page::TypeText::Variant);
  if (c_.meNaploszam != nullptr) c_.meNaploszam->SetText("");
}

void TdmPrintMain::aRendszamKeresExecute() {
  Guarded("Rendszám keresési hiba", "TdmPrintMain::aRendszamKeresExecute", __LINE__, [this] {
    // Clearing precedes the choice, so leaving the chooser without a vehicle (any result but 1)
    // ends with empty lists instead of the previous vehicle's certificates.
    ClearAll();
    if (context_->ChooseVehicle(28007) != 1) return;
    ShowVehicle();
    ListCertificatesByPlate(FieldText(context_->Gepjarmu_.GJ_RENDSZAM));
  });
}

void TdmPrintMain::aAlvazKeresExecute() {
  Guarded("Alvázszám keresési hiba", "TdmPrintMain::aAlvazKeresExecute", __LINE__, [this] {
    // Same order as the plate search; only the chooser's number and the field searched by differ.
    ClearAll();
    if (context_->ChooseVehicle(28014) != 1) return;
    ShowVehicle();
    ListCertificatesByVin(FieldText(context_->Gepjarmu_.GJ_ALVAZSZAM));
  });
}

// --- the vehicle's certificates ---

bool TdmPrintMain::PassesSheetFilter(const Tanusitvany& certificate) {
  KeszletLeiro sheet{};
  // Any result but 0 lets the certificate through, since measurement-only and replacement
  // certificates may have no sheet of their own. When a sheet is found, it must lie in the issued
  // store, so a certificate whose sheet was moved to another store is not listed.
  if (Stock()->FindCertificateSheet(FieldText(certificate.TAN_ID), sheet, "") != 0) return true;
  return FieldText(sheet.RAK_ID) == ids::noxkrakt::RAKTAR::kIssued;
}

int TdmPrintMain::ListCertificatesByPlate(const std::string& plate) {
  vehicleRows_.clear();
  ClearList(c_.lvTanusitvanyok);
  DbHandler* db = Db();
  if (db == nullptr) return kDisconnected;
  // Lives to the end of the method, so it spans both list reads and the look-ups AddVehicleRow
  // makes for each row.
  const DbHandler::ReadSnapshot snapshot(*db);
  std::map<std::string, Tanusitvany> found;
  // The plate is looked up as stored and again without its surrounding blanks, because
  // certificates may hold either form. When the two texts are equal the second read returns the
  // same rows, and the map drops them.
  for (const std::string& value : {plate, TrimBlanks(plate)}) {
    Tanusitvany key{};
    SetFieldText(key.TAN_RENDSZAM, value);
    std::vector<Tanusitvany> rows;
    if (db->FindList(nap::kDbNumber, key, rows, Tanusitvany::kRecNo, Tanusitvany::Fld::TAN_RENDSZAM) != 0) continue;
    // Keyed by certificate id: a certificate found by both forms is kept once, and the list comes
    // out in id order.
    for (const Tanusitvany& row : rows) found.emplace(FieldText(row.TAN_ID), row);
  }
  ListFill fill(c_.lvTanusitvanyok);
  for (const auto& [id, row] : found)
    if (PassesSheetFilter(row)) fill.Add(AddVehicleRow(row));
  return 0;
}

int TdmPrintMain::ListCertificatesByVin(const std::string& vin) {
  vehicleRows_.clear();
  ClearList(c_.lvTanusitvanyok);
  DbHandler* db = Db();
  if (db == nullptr) return kDisconnected;
  const DbHandler::ReadSnapshot snapshot(*db);
  Tanusitvany key{};
  SetFieldText(key.TAN_ALVAZSZAM, vin);
  std::vector<Tanusitvany> rows;
  const int rc = db->FindList(nap::kDbNumber, key, rows, Tanusitvany::kRecNo, Tanusitvany::Fld::TAN_ALVAZSZAM);
  // Returned before ListFill exists: a search that finds nothing gives its code to the caller and
  // leaves the list empty.
  if (rc != 0) return rc;
  ListFill fill(c_.lvTanusitvanyok);
  for (const Tanusitvany& row : rows)
    if (PassesSheetFilter(row)) fill.Add(AddVehicleRow(row));
  return 0;
}

// Builds the six cells of one row and keeps the certificate in vehicleRows_. The caller must add
// the returned cells to the list at once, because SelectedRow relies on row n of the list being
// vehicleRows_[n]. The callers have checked the handler before coming here. A look-up that fails
// shows kNone in its cell and does not drop the row.
std::vector<std::string> TdmPrintMain::AddVehicleRow(const Tanusitvany& certificate) {
  DbHandler* db = Db();
  Naplo log{};
  std::memcpy(log.NAP_ID, certificate.NAP_ID, sizeof log.NAP_ID);
  const std::string logNumber =
      db->FindRec(nap::kDbNumber, log, Naplo::kRecNo, Naplo::Fld::NAP_ID) == 0 ? FieldText(log.NAP_SZAM) : kNone;
  KeszletLeiro sheet{};
  std::string sheetNumber = kNone;
  // A piece numbered "0" counts as having no number, as in the voucher searches, so the cell shows
  // kNone for it.
  if (Stock()->FindCertificateSheet(FieldText(certificate.TAN_ID), sheet, "") == 0 &&
      FieldText(sheet.KEL_EGYAZON) != "0")
    sheetNumber = FieldText(sheet.KEL_EGYAZON);
  PlakettSzin colour{};
  std::memcpy(colour.PLASZ_ID, certificate.PLASZ_ID, sizeof colour.PLASZ_ID);
  const std::string colourName =
      db->FindRec(nap::kDbNumber, colour, PlakettSzin::kRecNo, PlakettSzin::Fld::PLASZ_ID) == 0
          ? FieldText(colour.PLASZ_NEV)
          : kNone;
  Minosites qualification{};
  std::memcpy(qualification.MIN_ID, certificate.MIN_ID, sizeof qualification.MIN_ID);
  const std::string qualificationName =
      db->FindRec(nap::kDbNumber, qualification, Minosites::kRecNo, Minosites::Fld::MIN_ID) == 0
          ? FieldText(qualification.MIN_NEV)
          : kNone;
  Kind kind{};
  const std::string kindText = CertificateKind(certificate, kind) == 0 ? KindText(kind, certificate) : kNone;
  vehicleRows_.push_back(certificate);
  return {logNumber, sheetNumber, colourName, qualificationName, ListDate(certificate.TAN_KIALLITAS), kindText};
}

// Decides by what the database links to the certificate, in a fixed order: a replacement record
// first, then a stock link, then the qualification. Kind is written only when 0 is returned.
int TdmPrintMain::CertificateKind(const Tanusitvany& certificate, Kind& kind) {
  DbHandler* db = Db();
  if (db == nullptr) return kDisconnected;
  PotlasTanus replacement{};
  std::memcpy(replacement.TAN_ID, certificate.TAN_ID, sizeof replacement.TAN_ID);
  // Tested before the stock link, so a certificate with both a replacement record and a linked
  // piece counts as a replacement and not as Normal.
  if (db->FindRec(nap::kDbNumber, replacement, PotlasTanus::kRecNo, PotlasTanus::Fld::TAN_ID) == 0) {
    kind = FieldText(replacement.POT_ID) == ids::noxknaplo::POTLAS_TANUS::kProofSheet ? Kind::SheetReplacement
                                                                                      : Kind::PlaqueReplacement;
    return 0;
  }
  TanusKeszlei link{};
  std::memcpy(link.TAN_ID, certificate.TAN_ID, sizeof link.TAN_ID);
  const int rc = db->FindRec(rakt::kDbNumber, link, TanusKeszlei::kRecNo, TanusKeszlei::Fld::TAN_ID);
  if (rc == 0) {
    kind = Kind::Normal;
    return 0;
  }
  // Only a definite "not found" means that no stock piece is linked. Another code says nothing
  // about the certificate, so it is returned, and the row shows kNone instead of a wrong kind.
  if (rc != kMainNotFound) return rc;
  kind = FieldText(certificate.MIN_ID) == ids::noxknaplo::MINOSITES::kFailed ? Kind::Failed : Kind::MeasurementOnly;
  return 0;
}

const char* TdmPrintMain::KindText(Kind kind, const Tanusitvany& certificate) {
  switch (kind) {
    case Kind::Normal: return certificate.TAN_ELSOFORG == 1 ? "Forgalomba helyezés" : "Normál";
    case Kind::SheetReplacement: return "Igazolólap pótlás";
    case Kind::PlaqueReplacement: return "Plakett pótlás";
    case Kind::MeasurementOnly: return "Csak mérés";
    case Kind::Failed: return "Sikertelen";
  }
  // Reached only by a value outside the enumeration; the switch covers the named ones.
  return kNone;
}

// --- logs and sheets ---

vcl::TListView* TdmPrintMain::LogListWidget(LogList list) const {
  switch (list) {
    case LogList::Naplok: return c_.lvNaplok;
    case LogList::BizNaplo: return c_.lvBizNaplo;
    case LogList::None: break;
  }
  return nullptr;
}

QelCustomMaskEdit* TdmPrintMain::LogField(LogList list) const {
  switch (list) {
    case LogList::Naplok: return c_.meNaploszam;
    case LogList::BizNaplo: return c_.meBizNaploszam;
    case LogList::None: break;
  }
  return nullptr;
}

// Only BizNaplo is told apart; None yields the Naplok rows as well. SearchLogs empties what it
// gets here, so Timer1Timer turns back on None before calling it.
std::vector<TdmPrintMain::Naplo>& TdmPrintMain::LogRowsOf(LogList list) {
  return list == LogList::BizNaplo ? logRowsBiz_ : logRowsNaplok_;
}

const std::vector<TdmPrintMain::Naplo>& TdmPrintMain::LogRows(LogList list) const {
  return list == LogList::BizNaplo ? logRowsBiz_ : logRowsNaplok_;
}

// Null for None, a negative index or one past the end. None needs its own test because LogRows
// answers it with the Naplok rows.
const TdmPrintMain::Naplo* TdmPrintMain::LogRow(LogList list, int index) const {
  const std::vector<Naplo>& rows = LogRows(list);
  if (list == LogList::None || index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
  return &rows[static_cast<size_t>(index)];
}

void TdmPrintMain::Timer1Timer() {
  // A QTimer repeats until stopped. Stopping it before the search gives one search per start, and
  // a slow or failing search is not followed by another tick.
  Timer1.stop();
  if (currentLog_ == LogList::None) return;
  QelCustomMaskEdit* field = LogField(currentLog_);
  SearchLogs(field != nullptr ? TrimBlanks(field->Text()) : std::string());
  // An empty number lists nothing, but ListSheets clears first, so this removes the sheets of the
  // log chosen before the new search.
  ListSheets("", false);
}

// Fills the current list with the logs whose number starts with the text, keeping rows and list in
// step. The early return for an empty text also protects text.back() further down, which needs at
// least one character.
int TdmPrintMain::SearchLogs(const std::string& text) {
  std::vector<Naplo>& rows = LogRowsOf(currentLog_);
  vcl::TListView* list = LogListWidget(currentLog_);
  rows.clear();
  ClearList(list);
  // An empty text matches no log.
  if (text.empty()) return 0;
  DbHandler* db = Db();
  if (db == nullptr) return kDisconnected;
  const DbHandler::ReadSnapshot snapshot(*db);
  Naplo key{};
  SetFieldText(key.NAP_SZAM, text);
  std::vector<Naplo> read;
  // Every number starting with the text lies from it up to the text with its last character one
  // higher, where that character is ASCII (whose key order is the bytes' order), so only that band
  // is read; the prefix test below decides as before. Any other text, or an empty band, reads every
  // number from the text on, as it always did.
  const auto last = static_cast<unsigned char>(text.back());
  // Starts as "not found" so that a text unfit for the band falls through to the open-ended read
  // below, just as an empty band does.
  int rc = dbcode::kNotFound;
  // The limit keeps the raised character printable ASCII: at most 0x7d becomes 0x7e. The length
  // test keeps both keys within the field; a cut upper key would no longer bound the prefix.
  if (text.size() < sizeof key.NAP_SZAM && last >= 0x20 && last < 0x7e) {
    Naplo upper{};
    std::string next = text;
    // For "B2026/0" the last character '0' becomes '1', so the band runs from "B2026/0" to
    // "B2026/1" and takes in "B2026/000001". Should "B2026/1" itself come back, the prefix test
    // below drops it.
    next.back() = static_cast<char>(last + 1);
    SetFieldText(upper.NAP_SZAM, next);
    rc = db->FindBetween(nap::kDbNumber, key, upper, read, Naplo::kRecNo, Naplo::Fld::NAP_SZAM);
  }
  // Any other error from the band read skips this second read and is returned as it is.
  if (rc == dbcode::kNotFound) rc = db->FindGreater(nap::kDbNumber, key, read, Naplo::kRecNo, Naplo::Fld::NAP_SZAM);
  if (rc != 0) return rc;
  ListFill fill(list);
  for (const Naplo& log : read) {
    if (!StartsWith(FieldText(log.NAP_SZAM), text)) continue;
    rows.push_back(log);
    fill.Add({FieldText(log.NAP_SZAM)});
  }
  return 0;
}

void TdmPrintMain::Timer2Timer() {
  Timer2.stop();
  ListSheets(c_.meIglapszam != nullptr ? TrimBlanks(c_.meIglapszam->Text()) : std::string(), false);
}

// Lists certificates either by log id (byLog) or by the start of a sheet number. Both ways first
// collect certificates into found, then share the loop that makes the rows. The old list is gone
// even when the method returns an error.
int TdmPrintMain::ListSheets(const std::string& text, bool byLog) {
  sheetRows_.clear();
  ClearList(c_.lvIglapok);
  DbHandler* db = Db();
  if (db == nullptr) return kDisconnected;
  const DbHandler::ReadSnapshot snapshot(*db);
  std::vector<Tanusitvany> found;
  if (byLog) {
    Tanusitvany key{};
    SetFieldText(key.NAP_ID, text);
    const int rc = db->FindList(nap::kDbNumber, key, found, Tanusitvany::kRecNo, Tanusitvany::Fld::NAP_ID);
    if (rc != 0) return rc;
  } else {
    // An empty text matches no sheet.
    if (text.empty()) return 0;
    KeszletLeiro key{};
    SetFieldText(key.KEL_EGYAZON, text);
    std::vector<KeszletLeiro> items;
    int rc = db->FindGreater(rakt::kDbNumber, key, items, KeszletLeiro::kRecNo, KeszletLeiro::Fld::KEL_EGYAZON);
    if (rc != 0) return rc;
    // The read has no upper end, so the prefix test is what limits the result: for "IG-1" the
    // pieces "IG-1" and "IG-12" stay and "IG-2" is passed over.
    for (const KeszletLeiro& item : items) {
      // A sheet on hand has a quantity above 0.
      if (!StartsWith(FieldText(item.KEL_EGYAZON), text) || !(item.KEL_MENNYI > 0)) continue;
      TanusKeszlei link{};
      std::memcpy(link.KEL_ID, item.KEL_ID, sizeof link.KEL_ID);
      rc = db->FindRec(rakt::kDbNumber, link, TanusKeszlei::kRecNo, TanusKeszlei::Fld::KEL_ID);
      // A sheet still in stock has no certificate to print.
      if (rc == kMainNotFound) continue;
      // An error here returns before the list is filled, so the user sees an empty list and not
      // part of the matches.
      if (rc != 0) return rc;
      Tanusitvany certificate{};
      std::memcpy(certificate.TAN_ID, link.TAN_ID, sizeof certificate.TAN_ID);
      rc = db->FindRec(nap::kDbNumber, certificate, Tanusitvany::kRecNo, Tanusitvany::Fld::TAN_ID);
      if (rc != 0) return rc;
      found.push_back(certificate);
    }
  }
  // Only certificates that got their row stay behind the list.
  ListFill fill(c_.lvIglapok);
  for (Tanusitvany& certificate : found) {
    KeszletLeiro sheet{};
    if (Stock()->FindCertificateSheet(FieldText(certificate.TAN_ID), sheet, "") == 0) {
      Raktar store{};
      std::memcpy(store.RAK_ID, sheet.RAK_ID, sizeof store.RAK_ID);
      const int rc = db->FindRec(rakt::kDbNumber, store, Raktar::kRecNo, Raktar::Fld::RAK_ID);
      // Kept and listed before the store's result is tested: on a failed store read the row still
      // appears with an empty store name, the two sides stay in step, and the code is returned
      // afterwards.
      sheetRows_.push_back(certificate);
      fill.Add({FieldText(sheet.KEL_EGYAZON), rc == 0 ? FieldText(store.RAK_NEV) : std::string()});
      if (rc != 0) return rc;
      continue;
    }
    // No sheet belongs to this certificate, so the row is built from the certificate itself, read
    // afresh by its id.
    const int rc = ReadCertificate(certificate);
    char status[64];
    // The plate is padded on the left to ten characters: "ABC123" gives four blanks, the plate,
    // then the dash and the reason. A filled PPO_ID selects the plaque replacement text, an empty
    // one the measurement text.
    std::snprintf(status, sizeof status, certificate.PPO_ID[0] != 0 ? "%10s-Plakett pótlás" : "%10s-Csak mérés",
                  FieldText(certificate.TAN_RENDSZAM).c_str());
    sheetRows_.push_back(certificate);
    fill.Add({FieldText(certificate.TAN_REGIIGLAP), status});
    if (rc != 0) return rc;
  }
  return 0;
}

// Only TAN_ID has to be filled in beforehand; the record found is read into the same variable.
int TdmPrintMain::ReadCertificate(Tanusitvany& certificate) {
  DbHandler* db = Db();
  if (db == nullptr) return kDisconnected;
  return db->FindRec(nap::kDbNumber, certificate, Tanusitvany::kRecNo, Tanusitvany::Fld::TAN_ID);
}

// --- vouchers ---

TdmPrintMain::VoucherRow::VoucherRow(const SzamlaFej& header) : SZF_KELT(header.SZF_KELT) {
  std::memcpy(SZF_ID, header.SZF_ID, sizeof SZF_ID);
  std::memcpy(SZF_ID_STORIG, header.SZF_ID_STORIG, sizeof SZF_ID_STORIG);
}

// Empties the records and the list together, so a failed listing leaves no number that
// aPrintBizExecute could pick up.
void TdmPrintMain::DropVouchers() {
  vouchers_.clear();
  ClearList(c_.lvBizSzam);
}

int TdmPrintMain::AddVoucher(const SzamlaFej& header) {
  // A number already listed keeps its first header, and with it that header's sheet.
  const auto [row, added] = vouchers_.emplace(FieldText(header.SZF_SZAMLASZAM), VoucherRow(header));
  KeszletLeiro item{};
  // The sheet is looked up even when the number was already listed, so a database error on a later
  // header with the same number still fails the listing. A voucher without a sheet is no error and
  // keeps an empty sheet cell.
  const int rc = FindVoucherSheet(FieldText(header.SZF_ID), item);
  if (rc != 0 && rc != kMainNotFound) return rc;
  if (added && rc == 0) row->second.sheet = FieldText(item.KEL_EGYAZON);
  return 0;
}

// Goes from the log to its certificates, from each certificate to its voucher links, and from each
// link to the voucher header. A voucher linked to several certificates is met several times, but
// being keyed by number it gets one row.
int TdmPrintMain::ListVouchersOfLog(const std::string& logId) {
  vouchers_.clear();
  DbHandler* db = Db();
  if (db == nullptr) return kDisconnected;
  const DbHandler::ReadSnapshot snapshot(*db);
  Tanusitvany key{};
  SetFieldText(key.NAP_ID, logId);
  db->FindList(nap::kDbNumber, key, voucherCertificates_, Tanusitvany::kRecNo, Tanusitvany::Fld::NAP_ID);
  // The header look-up in the loop names no key field, so the key is set to the voucher id once,
  // before the loop.
  db->DefineKey(nap::kDbNumber, SzamlaFej::kRecNo, SzamlaFej::Fld::SZF_ID);
  for (const Tanusitvany& certificate : voucherCertificates_) {
    SzamlafTan linkKey{};
    std::memcpy(linkKey.TAN_ID, certificate.TAN_ID, sizeof linkKey.TAN_ID);
    std::vector<SzamlafTan> links;
    if (db->FindList(nap::kDbNumber, linkKey, links, SzamlafTan::kRecNo, SzamlafTan::Fld::TAN_ID) != 0) continue;
    for (const SzamlafTan& link : links) {
      SzamlaFej header{};
      std::memcpy(header.SZF_ID, link.SZF_ID, sizeof header.SZF_ID);
      // A failed listing shows no voucher at all, so none of another log stays printable.
      if (db->FindRec(nap::kDbNumber, header, SzamlaFej::kRecNo) != 0 || AddVoucher(header) != 0) {
        DropVouchers();
        return 0;
      }
    }
  }
  return ShowVouchers();
}

namespace {

// The voucher listing's one read: the headers from the typed number on, under each its items, under
// each item its stock links, under each link the linked piece.
enum VoucherMember { kHeader, kItem, kLink, kPiece };
// Positions in the header's field list in VoucherSheetJoin. The two orders must change together,
// or the callback in ListVouchersByNumber copies the wrong field.
enum HeaderField { kNumber, kVoucherId, kIssued, kCancelled };

const std::vector<DbHandler::JoinMember>& VoucherSheetJoin() {
  using Fej = dbs::noxknaplo::SZAMLA_FEJ;
  using Tetel = dbs::noxknaplo::SZAMLA_TETEL;
  using Link = dbs::noxknaplo::KESZLEI_SZAMLATET;
  using Piece = dbs::noxkrakt::KESZLET_LEIRO;
  // The members stand in the order of VoucherMember, and each names its parent by that index; -1
  // marks the root. So the piece hangs on kLink by KEL_ID and the link on kItem by SZE_ID. Items
  // and links list no fields, as only their presence and their place in the chain matter.
  static const std::vector<DbHandler::JoinMember> join = {
      {nap::kDbNumber,
       Fej::kRecNo,
       Fej::Fld::SZF_SZAMLASZAM,
       -1,
       0,
       {{Fej::Fld::SZF_SZAMLASZAM, sizeof Fej::SZF_SZAMLASZAM},
        {Fej::Fld::SZF_ID, sizeof Fej::SZF_ID},
        {Fej::Fld::SZF_KELT, sizeof Fej::SZF_KELT},
        {Fej::Fld::SZF_ID_STORIG, sizeof Fej::SZF_ID_STORIG}}},
      {nap::kDbNumber, Tetel::kRecNo, Tetel::Fld::SZF_ID, kHeader, Fej::Fld::SZF_ID, {}},
      {nap::kDbNumber, Link::kRecNo, Link::Fld::SZE_ID, kItem, Tetel::Fld::SZE_ID, {}},
      {rakt::kDbNumber,
       Piece::kRecNo,
       Piece::Fld::KEL_ID,
       kLink,
       Link::Fld::KEL_ID,
       {{Piece::Fld::KEL_EGYAZON, sizeof Piece::KEL_EGYAZON}}}};
  return join;
}

}  // namespace

int TdmPrintMain::ListVouchersByNumber(const std::string& text) {
  DropVouchers();
  DbHandler* db = Db();
  if (db == nullptr) return kDisconnected;
  const DbHandler::ReadSnapshot snapshot(*db);
  SzamlaFej key{};
  // Text beyond the voucher number's length is cut off before it becomes the key. Unlike the log
  // and sheet searches there is no early return for an empty text.
  SetFieldText(key.SZF_SZAMLASZAM, text.substr(0, kVoucherNumberLength));
  // Every voucher from the text on, with no prefix test, with its sheet, in one read. A number
  // already listed keeps its first header (no row of its own for a later one), and with it that
  // header's sheet. Each voucher's walk as FindVoucherSheet makes it: items and their links in
  // insertion order, a piece numbered "0" passed over, a link to a missing piece ending it without
  // a sheet.
  const char* voucher = nullptr;  // the header the rows stand on now
  VoucherRow* row = nullptr;      // its row, when it has one
  bool walked = false;            // its walk has ended
  // Called once for each joined row, so a voucher with several items or links comes several times
  // in a row. The three variables above carry its state from one call to the next.
  const int rc = db->FindJoined(QELDB_JOIN_AT_LEAST, key, VoucherSheetJoin(), [&](const DbHandler::JoinedRow& r) {
    const char* id = r.Field(kHeader, kVoucherId);
    // A changed id, not a changed number, starts a new voucher, because two headers can share a
    // number. Only the pointer is kept, so the header's bytes have to stay readable until the next
    // call.
    if (voucher == nullptr || std::memcmp(voucher, id, sizeof SzamlaFej::SZF_ID) != 0) {
      voucher = id;
      walked = false;
      const size_t listed = vouchers_.size();
      // Headers arrive in number order, so the end is the right hint. For a number already present
      // emplace_hint returns the old entry; the unchanged size reveals that, and row stays null so
      // that the later header cannot overwrite the first one's data.
      const auto at = vouchers_.emplace_hint(vouchers_.end(), r.Text(kHeader, kNumber), VoucherRow{});
      row = vouchers_.size() > listed ? &at->second : nullptr;
      if (row != nullptr) {
        std::memcpy(row->SZF_ID, id, sizeof row->SZF_ID);
        std::memcpy(&row->SZF_KELT, r.Field(kHeader, kIssued), sizeof row->SZF_KELT);
        std::memcpy(row->SZF_ID_STORIG, r.Field(kHeader, kCancelled), sizeof row->SZF_ID_STORIG);
      }
    }
    if (walked || !r.Present(kLink)) return;
    const std::string number = r.Present(kPiece) ? r.Text(kPiece, 0) : std::string();
    // With linked pieces "0", "IG-7" and "IG-8", the first leaves the walk open, the second ends
    // it and becomes the sheet, and the third is skipped above. A link whose piece does not exist
    // also ends it, with an empty sheet.
    walked = !r.Present(kPiece) || number != "0";
    if (walked && row != nullptr) row->sheet = number;
  });
  if (rc != 0) {
    // Rows gathered before the failure are discarded, so either the whole result is shown or none
    // of it.
    DropVouchers();
    return rc;
  }
  return ShowVouchers();
}

// Takes the first piece whose number is not "0", going through the voucher's items and the links
// of each. Item is written only on success. kMainNotFound means that the voucher has no such
// piece.
int TdmPrintMain::FindVoucherSheet(const std::string& voucherId, KeszletLeiro& item) {
  DbHandler* db = Db();
  if (db == nullptr) return kDisconnected;
  SzamlaTetel itemKey{};
  SetFieldText(itemKey.SZF_ID, voucherId);
  std::vector<SzamlaTetel> lines;
  int rc = db->FindList(nap::kDbNumber, itemKey, lines, SzamlaTetel::kRecNo, SzamlaTetel::Fld::SZF_ID);
  if (rc == kMainNotFound) return kMainNotFound;
  if (rc != 0) return rc;
  for (const SzamlaTetel& line : lines) {
    KeszleiSzamlatet linkKey{};
    std::memcpy(linkKey.SZE_ID, line.SZE_ID, sizeof linkKey.SZE_ID);
    std::vector<KeszleiSzamlatet> links;
    rc = db->FindList(nap::kDbNumber, linkKey, links, KeszleiSzamlatet::kRecNo, KeszleiSzamlatet::Fld::SZE_ID);
    // An item with no stock link is ordinary, so the walk goes on with the next item.
    if (rc == kMainNotFound) continue;
    if (rc != 0) return rc;
    for (const KeszleiSzamlatet& link : links) {
      KeszletLeiro stockItem{};
      std::memcpy(stockItem.KEL_ID, link.KEL_ID, sizeof stockItem.KEL_ID);
      rc = db->FindRec(rakt::kDbNumber, stockItem, KeszletLeiro::kRecNo, KeszletLeiro::Fld::KEL_ID);
      // This includes "not found": a link to a piece that does not exist ends the whole walk, and
      // AddVoucher then takes the voucher as one without a sheet.
      if (rc != 0) return rc;
      if (FieldText(stockItem.KEL_EGYAZON) != "0") {
        item = stockItem;
        return 0;
      }
    }
  }
  return kMainNotFound;
}

// Draws the list from vouchers_ alone, so both voucher searches end here and show the same columns
// in number order.
int TdmPrintMain::ShowVouchers() {
  vcl::TListView* list = c_.lvBizSzam;
  ClearList(list);
  DbHandler* db = Db();
  if (db == nullptr) return kDisconnected;
  // The cancelled vouchers the rows name, read once for the list; a failed read shows in each row.
  std::vector<SzamlaFej> cancelledKeys;
  for (const auto& entry : vouchers_) {
    // An empty SZF_ID_STORIG means that the voucher cancels no other, so there is nothing to look
    // up.
    if (entry.second.SZF_ID_STORIG[0] == 0) continue;
    cancelledKeys.emplace_back();
    std::memcpy(cancelledKeys.back().SZF_ID, entry.second.SZF_ID_STORIG, sizeof cancelledKeys.back().SZF_ID);
  }
  std::unordered_map<std::string, std::string> cancelledNumbers;
  // Neither result stops the listing. If the key cannot be defined or the read fails, the map
  // lacks the numbers and the rows below show kVoucherDbError in their place.
  if (!cancelledKeys.empty() && db->DefineKey(nap::kDbNumber, SzamlaFej::kRecNo, SzamlaFej::Fld::SZF_ID) == 0)
    db->FindListOr(nap::kDbNumber, cancelledKeys, SzamlaFej::kRecNo, SzamlaFej::Fld::SZF_ID,
                   [&cancelledNumbers](const SzamlaFej* first, size_t count) {
                     // The records arrive in blocks of count items. Copying out the two texts
                     // leaves nothing that depends on a block after the call.
                     for (size_t i = 0; i < count; ++i)
                       cancelledNumbers.emplace(FieldText(first[i].SZF_ID), FieldText(first[i].SZF_SZAMLASZAM));
                   });
  ListFill fill(list);
  for (const auto& [number, header] : vouchers_) {
    std::string cancelled;
    if (header.SZF_ID_STORIG[0] != 0) {
      const auto other = cancelledNumbers.find(FieldText(header.SZF_ID_STORIG));
      cancelled = other != cancelledNumbers.end() ? other->second : kVoucherDbError;
    }
    qelDate::QelDateTime issued;
    issued.FromNumber(header.SZF_KELT);
    fill.Add({number, cancelled, issued.ToString(true), header.sheet});
  }
  return 0;
}

void TdmPrintMain::Timer3Timer() {
  Timer3.stop();
  ListVouchersByNumber(c_.meBizszam != nullptr ? TrimBlanks(c_.meBizszam->Text()) : std::string());
}

// --- lists ---

void TdmPrintMain::ClearList(vcl::TListView* list) {
  if (list != nullptr) list->ClearItems();
}

// -1 stands for no selection and for a list that is not there, so callers need a single test.
int TdmPrintMain::Selected(const vcl::TListView* list) { return list != nullptr ? list->ItemIndex() : -1; }

// Null unless the selected index lies within the kept rows. The pointer leads into the vector, so
// it lasts only until the next search refills it.
const TdmPrintMain::Tanusitvany* TdmPrintMain::SelectedRow(const std::vector<Tanusitvany>& rows,
                                                           vcl::TListView* list) const {
  const int index = Selected(list);
  if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
  return &rows[static_cast<size_t>(index)];
}

// --- reprints ---

bool TdmPrintMain::NeedsMissingFirstRegistration(const Tanusitvany* certificate) const {
  // False without a certificate, so an empty selection does not switch an action off for this
  // reason.
  return certificate != nullptr && certificate->TAN_ELSOFORG != 0 && !services_.PrintFirstRegistration;
}

// The certificate must have been read in full: a record with only its id filled in would have 0 in
// TAN_ELSOFORG and take the ordinary printout.
void TdmPrintMain::PrintByKind(const Tanusitvany& certificate) {
  const std::string id = FieldText(certificate.TAN_ID);
  if (certificate.TAN_ELSOFORG != 0) {
    VCL_SOFT_CHECK(services_.PrintFirstRegistration, return);
    services_.PrintFirstRegistration(id, true);
    return;
  }
  VCL_SOFT_CHECK(dmStatNox != nullptr, return);
  dmStatNox->PrintCertificate(id, true);
}

void TdmPrintMain::aPrint1Execute() {
  Reprint("TdmPrintMain::aPrint1Execute", __LINE__, [this] {
    const Tanusitvany* row = SelectedRow(vehicleRows_, c_.lvTanusitvanyok);
    if (row == nullptr) {
      shared_->ShowMessage(kWarning, kChooseCertificate, vcl::MB_OK | vcl::MB_ICONINFORMATION);
      return;
    }
    // The id is copied into a fresh record and read again, so the printout is chosen by the
    // database's present state and not by the row kept since the search.
    Tanusitvany certificate{};
    std::memcpy(certificate.TAN_ID, row->TAN_ID, sizeof certificate.TAN_ID);
    if (ReadCertificate(certificate) != 0) {
      shared_->ShowMessage(kWarning, kChooseCertificate, vcl::MB_OK | vcl::MB_ICONINFORMATION);
      return;
    }
    PrintByKind(certificate);
  });
}

void TdmPrintMain::aPrint2Execute() {
  Reprint("TdmPrintMain::aPrint2Execute", __LINE__, [this] {
    const Naplo* row = LogRow(LogList::Naplok, Selected(c_.lvNaplok));
    if (row == nullptr) {
      shared_->ShowMessage(kWarning, kChooseLog, vcl::MB_OK | vcl::MB_ICONINFORMATION);
      return;
    }
    VCL_SOFT_CHECK(dmNaploPrint != nullptr, return);
    dmNaploPrint->PrintLog(FieldText(row->NAP_ID), true);
  });
}

void TdmPrintMain::aPrint3Execute() {
  Reprint("TdmPrintMain::aPrint3Execute", __LINE__, [this] {
    const Tanusitvany* row = SelectedRow(sheetRows_, c_.lvIglapok);
    if (row == nullptr) return;
    const std::string id = FieldText(row->TAN_ID);
    KeszletLeiro sheet{};
    // Decides between three outcomes: without a sheet the certificate itself is printed; with a
    // sheet in the issued store it is printed too; with a sheet in any other store only the
    // kOnlyUsedSheets message appears.
    const bool hasSheet = Stock()->FindCertificateSheet(id, sheet, "") == 0;
    Tanusitvany certificate{};
    std::memcpy(certificate.TAN_ID, row->TAN_ID, sizeof certificate.TAN_ID);
    if (!hasSheet) {
      if (ReadCertificate(certificate) != 0) {
        shared_->ShowMessage(kWarning, kChooseCertificate, vcl::MB_OK | vcl::MB_ICONINFORMATION);
        return;
      }
      PrintByKind(certificate);
    } else if (FieldText(sheet.RAK_ID) == ids::noxkrakt::RAKTAR::kIssued) {
      if (ReadCertificate(certificate) != 0) return;
      PrintByKind(certificate);
    } else {
      shared_->ShowMessage(kWarning, kOnlyUsedSheets, vcl::MB_OK | vcl::MB_ICONINFORMATION);
    }
  });
}

void TdmPrintMain::aPrintBizExecute() {
  Guarded(kPrintCaption, "TdmPrintMain::aPrintBizExecute", __LINE__, [this] {
    const int index = Selected(c_.lvBizSzam);
    if (index < 0) return;
    VCL_SOFT_CHECK(HasReceiptPrint(), return);
    // The caption is the first cell ShowVouchers fills, the voucher number. As the vouchers are
    // keyed by number, it identifies one row without a parallel index.
    const std::string number = c_.lvBizSzam->Caption(index);
    std::string errorText;
    if (services_.ReprintReceipt(number, errorText) != 0)
      shared_->ShowMessage(kPrintCaption, errorText, vcl::MB_OK | vcl::MB_ICONERROR);
  });
}

void TdmPrintMain::aPrintBizUpdate() {
  try {
    // Needs the service, the right and a selected voucher together. Reaching the next line means
    // that the update worked, which allows a later failure to be reported again.
    aPrintBiz->SetEnabled(HasReceiptPrint() && HasRight(101) && Selected(c_.lvBizSzam) >= 0);
    updateReported_ = false;
  } catch (...) {
    // Idle moments come often: one report, until an update succeeds again.
    if (updateReported_) return;
    updateReported_ = true;
    // The bare throw raises the exception still being handled once more, inside Guarded, so its
    // typed handlers sort and show it. It works only while this catch block is active.
    Guarded("", "TdmPrintMain::aPrintBizUpdate", __LINE__, [] { throw; });
  }
}
