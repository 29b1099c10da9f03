// The replacement pages' module: the profiles, actions, initialisation, vehicle search and display,
// the old sheet's mask and colour, the proof sheet's logs and reserved sheet, and the enabling rule.
// The grid is in ReplacementPageGrid.cpp, the save in ReplacementPageSave.cpp.
#include "ReplacementPage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QCheckBox>
#include <QLabel>

#include "CertificatePage.h"
#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "IssuingCodes.h"
#include "LimitCheckReport.h"
#include "PlainText.h"
#include "Raktardatamodule.h"
#include "TdmShared.h"
#include "TfrmDolgozoKereses.h"
#include "Utanusitvanybase.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "Win/Clock.h"
#include "Win/TDateTime.h"

namespace {

using namespace issuingcodes;
using fieldtext::Text;

// The picker and the clock below are one per program, not per module: setting either changes both
// replacement pages. Being local statics, they are made on first use and do not depend on the
// initialisation order of other files.
TdmPotlasBase::EmployeePicker& PotPicker() {
  static TdmPotlasBase::EmployeePicker picker;
  return picker;
}

TdmPotlasBase::WorkplaceClock& PotClock() {
  static TdmPotlasBase::WorkplaceClock clock;
  return clock;
}

}  // namespace

// The values are positional and must follow the member order of PotlasProfile; two neighbouring
// numbers swapped would still compile. The profile is a local static, so a reference to it stays
// valid while modules and frames use it.
const PotlasProfile& PotlasProfile::ProofSheet() {
  static const PotlasProfile profile{&ReplacementProfile::ProofSheet(),
                                     false,
                                     26,
                                     27,
                                     "dmIglapPotlas",
                                     "fraIglapPotlas",
                                     "IgLapPotlasActionList",
                                     "Igazolólap pótlásának mentése",
                                     1,
                                     1200,
                                     "html\\Iglap_p.htm",
                                     "Régi igazolólap száma:"};
  return profile;
}

// The true in second place is what the code tests as profile_.plaque, the switch behind nearly all
// differences between the two pages.
const PotlasProfile& PotlasProfile::Plaque() {
  static const PotlasProfile profile{&ReplacementProfile::Plaque(),
                                     true,
                                     29,
                                     30,
                                     "dmPlakettPotlas",
                                     "fraPlakettPotlas",
                                     "PlakettPotlasActionList",
                                     "Plakett pótlás mentése",
                                     2,
                                     1300,
                                     "html\\Plakett_p.htm",
                                     "Igazolólap száma:"};
  return profile;
}

void TdmPotlasBase::SetEmployeePicker(EmployeePicker picker) { PotPicker() = std::move(picker); }

// An empty clock is allowed: WorkplaceNow then falls back to the system time.
void TdmPotlasBase::SetWorkplaceClock(WorkplaceClock clock) { PotClock() = std::move(clock); }

TdmPotlasBase::TdmPotlasBase(const PotlasProfile& profile, TdmShared* shared, QObject* owner)
    : QObject(owner), profile_(profile), shared_(shared) {
  setObjectName(profile.moduleName);
  using P = TdmPotlasBase;
  // The table ties each action pointer to its name, texts and handler, and the pointers are filled
  // here. The lines below, and later the frame, rely on them.
  ActionList = certificate_page::MakeActionList<P>(
      this, profile.actionListName, shared_,
      {{&aRendszamKereses, "aRendszamKereses", "Rendszám keresése", "Rendszám keresése", 14,
        &P::aRendszamKeresesExecute},
       {&aAlvazszamKereses, "aAlvazszamKereses", "Alvázszám keresése", "Alvázszám keresése", 12,
        &P::aAlvazszamKeresesExecute},
       {&aUgyintKeres, "aUgyintKeres", "...", "Ügyintéző keresése", -1, &P::aUgyintKeresExecute},
       {&aMent, "aMent", "Mentés", "Mentés", 4, &P::aMentExecute},
       {&aNyomtat, "aNyomtat", "Mentés-Nyomtatás", "Nyomtatás", 10, &P::aNyomtatExecute},
       {&aMegsem, "aMegsem", "Mégsem", "Kilépés mentés nélkül", 0, &P::aMegsemExecute}});
  aMent->SetVisible(false);
  aMegsem->SetVisible(false);
  // Hidden until the certificate print and billing are bound.
  aNyomtat->SetVisible(false);
  Context = new TTanusitvanyBase(shared_, this);
}

TdmPotlasBase::~TdmPotlasBase() = default;

// The print button appears only when the services given are able to save. aMent stays hidden in
// both cases, so saving is reached through aNyomtat.
void TdmPotlasBase::SetServices(const IssuingServices& services) {
  services_ = services;
  aNyomtat->SetVisible(services_.CanSave());
  aMent->SetVisible(false);
}

// A stock module set on this object takes precedence over the global dmRaktar.
TdmRaktar* TdmPotlasBase::Stock() const { return stock_ != nullptr ? stock_ : dmRaktar; }

int64_t TdmPotlasBase::WorkplaceNow() const { return PotClock() ? PotClock()() : win::GetSystemTimeSeconds(); }

int TdmPotlasBase::ShowInfo(const std::string& caption, const std::string& heading, const std::string& text, bool ok,
                            bool yes, bool cancel, int width, int height) {
  return ShowInfoMessage(caption, heading, text, ok, yes, cancel, width, height);
}

// --- The page ---

int TdmPotlasBase::Init(bool startup) {
  // Without a frame there is nothing to prepare, and that counts as success.
  TfraPotlasBase* f = frame_;
  if (f == nullptr) return kOk;
  // The plate search has a right of its own, while the chassis number search shares the save
  // right. These are only the starting states: UpdateActions at the end decides about aNyomtat
  // again.
  aAlvazszamKereses->SetEnabled(Has(profile_.rightSave));
  aRendszamKereses->SetEnabled(Has(profile_.rightPlate));
  aNyomtat->SetEnabled(Has(profile_.rightSave));
  certificate_page::ClearPage(
      *shared_, {f->VehicleLabels(), f->meMunkalapszam, f->meKMOraallas, f->laKelt, nullptr, f->sgTechnikaiAdatok});
  TDateTime now;
  // The server's day, which the save refuses: the clerk types the validity of the sheet replaced. A
  // clock that could not be read leaves the field empty, never 1899.12.30.
  if (shared_->GetServerDateTime(now) == 0)
    f->dtErvenyesseg->SetDate(now);
  else
    f->dtErvenyesseg->SetDate(TDateTime(0.0));
  f->meRegIglSzam->SetText("");
  if (f->cbNaplo != nullptr) f->cbNaplo->ClearItems();
  if (f->cbIgazololapSzam != nullptr) f->cbIgazololapSzam->ClearItems();
  f->cbPotlasOka->ClearItems();

  DbHandler* db = shared_->GetDbHandler();
  // The entry fields are already emptied here, but the colour list and the vehicle context still
  // hold their earlier contents when the connection is missing.
  if (db == nullptr) return kDisconnected;
  f->cbPlakettSzin->ClearItems();
  int rc = certificate_page::FillCodeList(db, PlakettSzinek, f->cbPlakettSzin, &Plakett_szin::PLASZ_NEV);
  if (rc != kOk) return rc;
  certificate_page::ChooseFirst({f->cbPlakettSzin});
  PotlasOkok.clear();
  rc = db->GetAllRec(kNaploDb, PotlasOkok, Pla_potlas_ok::kRecNo);
  // An empty reason table is accepted and leaves the combo empty, which keeps saving off through
  // FieldsFilled. Other errors end the initialisation.
  if (rc != kOk && rc != kNotFound) return rc;
  if (!profile_.plaque) {
    // The reason of code 1 belongs to the plaque.
    std::vector<Pla_potlas_ok> kept;
    for (const Pla_potlas_ok& row : PotlasOkok)
      if (Text(row.PPO_ID) != ids::noxknaplo::PLA_POTLAS_OK::kNotOffered) kept.push_back(row);
    PotlasOkok.swap(kept);
  }
  // Each item carries its index in PotlasOkok, so the filtering has to come first. If the second
  // of three rows is dropped, the third gets index 1; numbered before the filter, it would point
  // past the end of the list.
  for (size_t i = 0; i < PotlasOkok.size(); ++i)
    f->cbPotlasOka->AddItem(Text(PotlasOkok[i].PPO_NEV), static_cast<int32_t>(i));
  certificate_page::ChooseFirst({f->cbPotlasOka});
  ClearVehicleContext();
  Context->LoadStationPartners();
  f->cbOBD->setChecked(false);
  f->pOBD->hide();
  Context->CheckPersons();
  if (profile_.plaque) {
    // At startup no log is requested, so the number stays empty until Init runs again with startup
    // false.
    potlasNaplo_ = Naplo{};
    // Not checked: without a log the number stays empty, which keeps saving off.
    if (!startup && Context->EnsureReplacementLog(potlasNaplo_) != kOk) potlasNaplo_ = Naplo{};
    f->ebPotlasiNaploszam->SetText(Text(potlasNaplo_.NAP_SZAM));
  }
  UpdateActions(true);
  ShowVehicleData();
  return kOk;
}

// Gives the reserved sheet back when the clerk leaves the page, so that it does not stay held by a
// page no longer in use.
void TdmPotlasBase::LeaveFrame(QObject*) { ReleaseSheet(); }

// Empties what belongs to one vehicle, in the context and on the page, before a new search and
// during Init. The station's own partner data goes too, which is why Init and ShowVehicleData load
// it again.
void TdmPotlasBase::ClearVehicleContext() {
  TTanusitvanyBase& c = *Context;
  certificate_page::ClearVehicle(c);
  c.Allomas = TTanusitvanyBase::Partner{};
  c.AllomasCim = TTanusitvanyBase::Cimek{};
  c.GepjUgyfel = TTanusitvanyBase::Gepj_ugyfel{};
  TfraPotlasBase* f = frame_;
  if (!profile_.plaque) {
    // The reservation is given up before the lists are cleared, so that no sheet stays held while
    // the combo no longer offers it.
    ReleaseSheet();
    Naplok.clear();
    Iglapok.clear();
    f->cbNaplo->ClearItems();
    f->cbIgazololapSzam->ClearItems();
  } else {
    f->meRegIglSzam->SetText("");
    f->meKMOraallas->SetText("");
    // The plaque page ends with no reason chosen, even in Init, where this runs after the first
    // one was selected. FieldsFilled then waits for the clerk's choice. The proof sheet page keeps
    // its reason from one vehicle to the next.
    f->cbPotlasOka->SetItemIndex(-1);
  }
  f->ebUgyintezo->SetText("");
  // The list and the grid go together: cell normalisation reads the list to interpret the grid.
  MeresTipusok.clear();
  certificate_page::DropGrid(*f->sgTechnikaiAdatok);
}

// Shows the colour kept in the context, so PlakettSzin has to be set before this is called.
void TdmPotlasBase::SelectKeptColour() {
  certificate_page::SelectColour(frame_->cbPlakettSzin, PlakettSzinek, Context->PlakettSzin);
}

// Redraws the page from the context without searching again, so it can also follow a change of
// clerk.
void TdmPotlasBase::ShowVehicleData() {
  TfraPotlasBase* f = frame_;
  TTanusitvanyBase& c = *Context;
  c.LoadStationPartners();
  certificate_page::ShowVehicle(c, f->VehicleLabels(), certificate_page::TypeText::Model);
  const bool choice = certificate_page::PlaqueColourChosenByHand(c.Gepjarmu_);
  f->cbPlakettSzin->setEnabled(choice);
  if (choice) {
    // When the colour is chosen by hand, the first letter of the old number is left open as well.
    // This replaces a B or D mask set earlier by SetOldSheetMask.
    f->meRegIglSzam->SetEditMask("C-00-0000000;0;_");
  } else {
    SelectKeptColour();
  }
}

void TdmPotlasBase::aRendszamKeresesExecute() { VehicleSearch(28007); }

void TdmPotlasBase::aAlvazszamKeresesExecute() { VehicleSearch(28014); }

// The old vehicle is cleared before the search, not after it. If no vehicle comes back, the page
// therefore stays empty and the reserved sheet has already been released.
void TdmPotlasBase::VehicleSearch(int key) {
  TfraPotlasBase* f = frame_;
  f->cbPlakettSzin->SetItemIndex(-1);
  ClearVehicleContext();
  if (!certificate_page::SearchVehicle(*Context, key)) return;
  f->cbOBD->setChecked(false);
  f->pOBD->setVisible(certificate_page::ObdOffered(Context->Gepjarmu_));
  // Has to run before ShowVehicleData, which may widen the mask again, and after the search,
  // because the mask depends on the fuel of the vehicle found.
  SetOldSheetMask();
  f->meMunkalapszam->setFocus();
  ShowVehicleData();
  // The logs are listed for the vehicle now in the context, so this cannot move above the search.
  if (!profile_.plaque) FillLogList();
  shared_->UnsavedData = true;
  UpdateActions(true);
}

// The mask fixes the first letter of the old number where the fuel decides it: B for petrol, D for
// the rest. The pages differ when the fuel is unclear.
void TdmPotlasBase::SetOldSheetMask() {
  QelCustomMaskEdit* edit = frame_->meRegIglSzam;
  std::vector<std::string> types;
  const int rc = Context->ListFuelSheetTypes(types, Context->Gepjarmu_);
  if (!profile_.plaque) {
    edit->SetText("");
    // Only the first sheet type counts here, and a failed or empty listing is treated as not
    // petrol, which gives the D mask.
    const bool petrol = rc == kOk && !types.empty() && types.front() == ids::noxknaplo::IGAZOLOLAP_TIPUS::kPetrol;
    edit->SetEditMask(petrol ? "B-00-0000000;0;_" : "D-00-0000000;0;_");
    return;
  }
  // On the plaque page a failed or empty listing keeps the mask already set.
  if (rc != kOk || types.empty()) return;
  // Two or more sheet types mean the old sheet may be of either kind, so the letter is left to the
  // clerk and checked later in meRegIglSzamChange.
  if (types.size() >= 2)
    edit->SetEditMask("C-00-0000000;0;_");
  else
    edit->SetEditMask(types.front() == ids::noxknaplo::IGAZOLOLAP_TIPUS::kPetrol ? "B-00-0000000;0;_"
                                                                                 : "D-00-0000000;0;_");
}

// Runs on each change of the old sheet's number, but works only on a finished one: the letter
// gives the fuel kind, the kind gives the grid, and together with the vehicle it gives the
// validity and plaque colour.
void TdmPotlasBase::meRegIglSzamChange() {
  TfraPotlasBase* f = frame_;
  const std::string shown = plaintext::TrimWhitespace(f->meRegIglSzam->EditText());
  // A text a key was refused in is not what the clerk typed: leaving the field refuses it whole.
  if (shown.find('_') != std::string::npos || f->meRegIglSzam->KeyRefused()) {
    UpdateActions(true);
    return;
  }
  // Measurements entered under the previous number are discarded, since the grid's rows depend on
  // the fuel kind.
  certificate_page::DropGrid(*f->sgTechnikaiAdatok);
  MeresTipusok.clear();
  std::string kind;
  // A whole number has 12 characters with its dashes: in B-12-3456789 there are one letter, two
  // and seven digits and two dashes. With another length the kind stays empty and no grid is
  // built.
  if (shown.size() == 12) {
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    if (first == 'B') {
      kind = ids::noxknaplo::IGAZOLOLAP_TIPUS::kPetrol;
    } else if (first == 'D') {
      kind = ids::noxknaplo::IGAZOLOLAP_TIPUS::kDiesel;
    } else {
      shared_->ShowMessage("Hiba!", "Az igazolólap számnak 'B' vagy 'D' betűvel kell kezdődnie!",
                           vcl::MB_OK | vcl::MB_ICONERROR);
      // By now the grid is gone as well, so a number with a wrong letter leaves neither colour nor
      // measurements behind.
      f->cbPlakettSzin->SetItemIndex(-1);
      return;
    }
    BuildTechnicalGrid(kind);
  }
  const TTanusitvanyBase::Gepjarmu& v = Context->Gepjarmu_;
  std::string use = Text(v.SZH_ID);
  // Uses numbered above 2 are looked up as kUse02: a 5 is replaced, while 1 and 2 stay. A text
  // that is not a number reads as 0 and is also left unchanged.
  if (std::atol(use.c_str()) > 2) use = ids::noxknaplo::SZOLG_HASZ::kUse02;
  ValidityResult validity;
  const bool found =
      shared_->CheckValidity(v.GJ_GYARTASIEV, Text(v.HA_ID), Text(v.KVO_ID), use, kind, Text(v.MKK_ID), validity);
  // Taken over before the result is tested, so the years and colour of an earlier number do not
  // survive a failed lookup.
  Context->ErvenyessegEv = validity.years;
  Context->PlakettSzin = validity.plaqueColour;
  if (!found) {
    shared_->ShowMessage("Plakett szín keresés",
                         "Az autóadatok alapján a plakettszín és az évjárat nem meghatározható!",
                         vcl::MB_OK | vcl::MB_ICONERROR);
    f->cbPlakettSzin->SetItemIndex(-1);
  }
  // The computed colour replaces one picked by hand.
  SelectKeptColour();
  // Comes after the colour is selected, because the stock check reads the row chosen in the combo.
  if (profile_.plaque) CheckPlaqueStock();
  UpdateActions(true);
}

void TdmPotlasBase::aUgyintKeresExecute() {
  std::string id;
  // When nobody is picked, the clerk loaded before stays.
  if (!certificate_page::PickEmployee(shared_, frame_, PotPicker(), ids::noxkalap::DOLGOZO_TIPUS::kClerk, id)) return;
  Context->LoadClerk(id);
  ShowVehicleData();
}

// --- Enabling ---

bool TdmPotlasBase::FieldsFilled() const {
  const TfraPotlasBase* f = frame_;
  std::vector<std::string> texts;
  if (!profile_.plaque) {
    texts = {f->ebUgyintezo->Text(),  f->cbPotlasOka->Text(),   f->cbNaplo->Text(),        f->cbIgazololapSzam->Text(),
             f->meRegIglSzam->Text(), f->cbPlakettSzin->Text(), f->meMunkalapszam->Text(), f->meKMOraallas->Text()};
  } else {
    // The plaque page has no log or sheet combo that depends on the vehicle, so the vehicle's
    // identifier is tested directly to make sure one is loaded.
    texts = {f->ebUgyintezo->Text(),    f->cbPotlasOka->Text(),        f->ebPotlasiNaploszam->Text(),
             f->meRegIglSzam->Text(),   f->meKMOraallas->Text(),       f->cbPlakettSzin->Text(),
             f->meMunkalapszam->Text(), Text(Context->Gepjarmu_.GJ_ID)};
  }
  // Spaces alone count as empty. The validity date is not in either list; UpdateActions looks at
  // it separately.
  for (const std::string& text : texts)
    if (plaintext::TrimWhitespace(text).empty()) return false;
  // Only the sheet this workplace holds counts as chosen.
  return profile_.plaque ||
         plaintext::TrimWhitespace(f->cbIgazololapSzam->Text()) == plaintext::TrimWhitespace(FoglaltIglap);
}

// Works out whether saving and printing are allowed and returns true if either is. With apply
// false the buttons stay as they are, but the messages can still appear and a date too far ahead
// is still reset, so the call is not a pure query.
bool TdmPotlasBase::UpdateActions(bool apply) {
  TfraPotlasBase* f = frame_;
  const bool complete = IsGridComplete();
  // An untouched grid may be saved but not printed, a complete one allows both, and a partly
  // filled one blocks both.
  bool save = FieldsFilled() && (IsGridEmpty() || complete);
  bool print = save && complete;
  const std::string shown = plaintext::TrimWhitespace(f->meRegIglSzam->EditText());
  if (shown.size() != 12) {
    // Twelve is the length with letter and dashes, which is why EditText is read here.
    save = print = false;
  } else if (shown[0] != 'B' && shown[0] != 'D' && save) {
    // Reached only when the rest would allow saving, so the clerk is not interrupted while still
    // filling in the page. A hidden page is refused without a message or a change of focus.
    save = print = false;
    if (f->isVisible()) {
      shared_->ShowMessage("Hiba!", "Az régi igazolólap csak 'B' vagy 'D' karakterrel kezdődhet.", vcl::MB_OK);
      f->meRegIglSzam->setFocus();
    }
  }
  // Three years ahead by the workplace clock; a later date goes back to the workplace's day.
  const TDateTime today = TdmShared::TimeToDateTime(WorkplaceNow());
  const int limit = certificate_page::YearsLater(today, 3);
  // An empty or half-typed date is not compared. The last permitted day itself passes; the day
  // after it is reset.
  if (!f->dtErvenyesseg->IsEmpty() && f->dtErvenyesseg->IsValid() &&
      TdmShared::DateToInt(f->dtErvenyesseg->Date()) > limit) {
    char text[160];
    std::snprintf(text, sizeof text, "Az érvényességi idő nem lehet későbbi időpont, mint %s.",
                  measurement_record::DottedDate(limit).c_str());
    ShowInfo("Igazolólap pótlás", "Hiba", text, true, false, false, 600, 300);
    // The new date lies within the limit, so a further run started by this change does not report
    // it again. The current run still leaves both buttons off.
    f->dtErvenyesseg->SetDate(today);
    save = print = false;
  }
  // Saving needs the page's save right as well.
  if (!Has(profile_.rightSave)) save = print = false;
  if (apply) {
    aMent->SetEnabled(save);
    aNyomtat->SetEnabled(print);
  }
  return save || print;
}

// Only warns: used up plaques do not disable saving here. With no colour chosen there is nothing
// to check.
void TdmPotlasBase::CheckPlaqueStock() {
  const Plakett_szin* colour = certificate_page::ChosenRow(frame_->cbPlakettSzin, PlakettSzinek);
  if (colour == nullptr || !certificate_page::PlaquesUsedUp(Stock(), Text(colour->CIKK_ID))) return;
  ShowInfo(kCaption, "Hiba", certificate_page::PlaquesUsedUpText(frame_->cbPlakettSzin->Text()), true, false, false,
           600, 300);
}

void TdmPotlasBase::cbPlakettSzinChange() {
  UpdateActions(true);
  if (profile_.plaque) CheckPlaqueStock();
}

// --- Logs and sheets ---

int TdmPotlasBase::ReadLogCertificates(const Naplo& log, std::vector<Tanusitvany>& rows) {
  return certificate_page::ReadLogCertificates(*shared_, log, rows);
}

int TdmPotlasBase::FillLogList() {
  // The sheets listed so far belong to a log that may no longer be offered, so they go before the
  // logs are read again.
  Iglapok.clear();
  frame_->cbIgazololapSzam->ClearItems();
  // A log whose certificates cannot be listed, or has none, offers no sheet.
  return certificate_page::FillLogList(
      *shared_, *Context,
      [this](const Naplo& log, std::vector<Tanusitvany>& rows) { return ReadLogCertificates(log, rows); }, false,
      Naplok, frame_->cbNaplo);
}

// Follows the choice of a log: its free sheets are listed, the colour is locked to the kept one,
// and the grid is built anew.
void TdmPotlasBase::SelectLog(const std::string& logNumber) {
  TfraPotlasBase* f = frame_;
  certificate_page::ListLogSheets(*Context, logNumber, Iglapok, f->cbIgazololapSzam);
  f->cbPlakettSzin->setEnabled(false);
  SelectKeptColour();
  namespace sheets = ids::noxknaplo::IGAZOLOLAP_TIPUS;
  // Here the fuel kind comes from the log and not from the old number's letter. A log that is not
  // of the petrol type gets the diesel grid.
  BuildTechnicalGrid(Text(Context->Naplo_.NAT_ID) == ids::noxknaplo::NAPLO_TIPUS::kPetrol ? sheets::kPetrol
                                                                                          : sheets::kDiesel);
}

// FoglaltIglap tells the helper which sheet is held now, and its error texts come back through the
// callback to be shown in this module's own message window.
bool TdmPotlasBase::ReserveSheet(const std::string& number, std::string& holder) {
  return certificate_page::ReserveSheet(
      *shared_, *Context, FoglaltIglap, number, holder,
      [this](const std::string& text) { ShowInfo(kCaption, "Hiba", text, true, false, false, 600, 300); });
}

void TdmPotlasBase::ReleaseSheet() { certificate_page::ReleaseSheet(*Context, FoglaltIglap); }

void TdmPotlasBase::cbNaploChange() {
  SelectLog(frame_->cbNaplo->Text());
  // The list must be filled by SelectLog first. The callback then runs the same path as a choice
  // by hand, so the first sheet is reserved and not merely displayed.
  certificate_page::ChooseFirstSheet(frame_->cbIgazololapSzam, [this] { cbIgazololapSzamChange(); });
  UpdateActions(true);
}

// With nothing chosen, the number passed on is an empty text.
void TdmPotlasBase::cbIgazololapSzamChange() {
  vcl::TComboBox* combo = frame_->cbIgazololapSzam;
  const Keszlet_Leiro* sheet = certificate_page::ChosenRow(combo, Iglapok);
  // Refused: the sheet held before stays chosen.
  certificate_page::ChangeSheet(combo, sheet != nullptr ? Text(sheet->KEL_EGYAZON) : std::string(), FoglaltIglap,
                                [this](const std::string& n, std::string& h) { return ReserveSheet(n, h); });
  // Comes last because FieldsFilled compares the combo with FoglaltIglap, and both are settled
  // only after the attempt to reserve.
  UpdateActions(true);
}
