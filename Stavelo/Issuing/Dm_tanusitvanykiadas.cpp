// The issuing module: actions, the page's refresh and display, the two vehicle searches, the
// log and proof-sheet lists with the sheet's reservation, the save-action rule and the
// visual-inspection list. The technical-data grid's build is in Dm_tanusitvanykiadasGrid.cpp.
#include "Dm_tanusitvanykiadas.h"

#include <cstdio>
#include <cstring>

#include <QCheckBox>
#include <QLabel>

#include "CertificatePage.h"
#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "Fra_tanusitvanykiadas.h"
#include "IssuingCodes.h"
#include "PlainText.h"
#include "TechnicalGrid.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Raktardatamodule.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "TfrmDolgozoKereses.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "Win/TDateTime.h"

// Set by the first module constructed and cleared when that same module is destroyed; a second
// module alive at the same time never takes it over.
TdmTanusitvanyKiadas* dmTanusitvanyKiadas = nullptr;

namespace {

using namespace issuingcodes;
using fieldtext::SetText;
using fieldtext::Text;

// Empty: the real dialog.
TdmTanusitvanyKiadas::EmployeePicker& DmPicker() {
  static TdmTanusitvanyKiadas::EmployeePicker picker;
  return picker;
}

}  // namespace

// Applies to every module of the process and stays until it is set again; an empty picker brings
// the real dialog back.
void TdmTanusitvanyKiadas::SetEmployeePicker(EmployeePicker picker) { DmPicker() = std::move(picker); }

// The frame is the QObject parent, so it deletes this module with itself; frame_ is a plain
// pointer that relies on this.
TdmTanusitvanyKiadas::TdmTanusitvanyKiadas(TfraTanusitvanyKiadas* frame, TdmShared* shared)
    : QObject(frame), frame_(frame), shared_(shared) {
  setObjectName("dmTanusitvanyKiadas");
  if (dmTanusitvanyKiadas == nullptr) dmTanusitvanyKiadas = this;
  using K = TdmTanusitvanyKiadas;
  // Fills the action pointers through their addresses. They have no initial value, so nothing may
  // use them before this call.
  TanusitvanyActionList = certificate_page::MakeActionList<K>(
      this, "TanusitvanyActionList", shared_,
      {{&aRendszamKeres, "aRendszamKeres", "Rendszám keresése", "Gépjármű keresése rendszám szerint", 14,
        &K::aRendszamKeresExecute},
       {&aAlvazszamKeres, "aAlvazszamKeres", "Alvázszám keresése", "gépjármű keresése alvázszám szerint", 12,
        &K::aAlvazszamKeresExecute},
       {&aMent, "aMent", "&Mentés", "Tanúsítvány mentése mentése", 4, &K::aMentExecute},
       {&aKeresTanusitvany, "aKeresTanusitvany", "Tanúsítvány k&eresése", "Tanúsítvány keresése", 13, nullptr},
       {&aNyomtat, "aNyomtat", "Mentés-Ny&omtatás", "Nyomtatás", 10, &K::aNyomtatExecute},
       {&aIgazololapKeres, "aIgazololapKeres", "...", "Igazolólap keresése", -1, &K::aIgazololapKeresExecute},
       {&aUgyintKeres, "aUgyintKeres", "...", "Ügyintéző keresése", -1, &K::aUgyintKeresExecute},
       {&aTanadKeres, "aTanadKeres", "...", "Tanúsítványadó keresése", -1, &K::aTanadKeresExecute},
       {&aMegsem, "aMegsem", "Mégsem", "Kilépés mentés nélkül", 0, &K::aMegsemExecute}});
  aMegsem->SetVisible(false);
  // Hidden until the certificate print and billing are bound.
  aNyomtat->SetVisible(false);
  Context = new TTanusitvanyBase(shared_, this);
  FactoryData = std::make_unique<TechnicalFactoryData>();
}

TdmTanusitvanyKiadas::~TdmTanusitvanyKiadas() {
  // Compared first, so that the end of a second module does not clear the pointer to the first.
  if (dmTanusitvanyKiadas == this) dmTanusitvanyKiadas = nullptr;
}

// Looked up at each call, so the program's instance may be created after this module. A catalogue
// that was set wins over it.
TdmKdb* TdmTanusitvanyKiadas::Catalogue() const { return catalogue_ != nullptr ? catalogue_ : dmKdb; }

TdmRaktar* TdmTanusitvanyKiadas::Stock() const { return stock_ != nullptr ? stock_ : dmRaktar; }

// --- The page ---

int TdmTanusitvanyKiadas::Refresh(bool initial) {
  TfraTanusitvanyKiadas* f = frame_;
  *FactoryData = TechnicalFactoryData{};
  FactoryDataUsable = true;
  aAlvazszamKeres->SetEnabled(Has(rChassisSearch));
  aRendszamKeres->SetEnabled(Has(rPlateSearch));
  // Only a first state: UpdateSaveActions below replaces it by the full rule, in which this right
  // is one condition among several.
  aNyomtat->SetEnabled(Has(rSavePrint));
  // Hidden again at each refresh. UpdateSaveActions only enables or disables this action and never
  // makes it visible.
  aMent->SetVisible(false);
  aKeresTanusitvany->SetVisible(false);
  certificate_page::ClearPage(
      *shared_, {f->VehicleLabels(), f->meMunkalapszam, f->meKMOraallas, f->laKelt, f->laErv, f->sgTechnikaiAdatok});
  f->lvSzemrevetelezes->ClearItems();
  f->cbOBD->setChecked(false);
  f->pOBD->hide();
  Context->CheckPersons();
  // A non-zero code ends the refresh here, before the save rule and the vehicle display are
  // brought up to date. The clearing goes through the virtual ClearVehicleContext, so an override
  // in a derived module takes part.
  if (const int rc = certificate_page::RefreshLists(*Context, shared_->GetDbHandler(), initial, Minositesek,
                                                    PlakettSzinek, f, [this] { ClearVehicleContext(); }))
    return rc;
  UpdateSaveActions(true);
  ShowVehicleData();
  return kOk;
}

// The lists go together with the controls filled from them: the sheet box with Iglapok, the grid
// with MeresTipusok. Clearing only one side would leave rows on the page without their data.
// FoglaltIglap is not touched, as a held sheet is given up through ReleaseSheet.
void TdmTanusitvanyKiadas::ClearVehicleContext() {
  certificate_page::ClearVehicle(*Context);
  MeresTipusok.clear();
  Naplok.clear();
  Iglapok.clear();
  SzubjVizsTipusok.clear();
  frame_->cbIgazololapSzam->ClearItems();
  certificate_page::DropGrid(*frame_->sgTechnikaiAdatok);
}

void TdmTanusitvanyKiadas::SelectPlaqueColour() {
  certificate_page::SelectColour(frame_->cbPlakettSzin, PlakettSzinek, Context->PlakettSzin);
}

void TdmTanusitvanyKiadas::ShowVehicleData() {
  certificate_page::ShowVehicleAndColour(*Context, frame_->VehicleLabels(), certificate_page::TypeText::Variant,
                                         frame_->cbPlakettSzin, PlakettSzinek);
}

void TdmTanusitvanyKiadas::aRendszamKeresExecute() { VehicleSearch(28007); }

void TdmTanusitvanyKiadas::aAlvazszamKeresExecute() { VehicleSearch(28014); }

// Both searches share this path and differ only in the key, 28007 for the registration number and
// 28014 for the chassis number. The page's own work is passed in as two callbacks, one to clear
// the old vehicle and one to fill the page.
void TdmTanusitvanyKiadas::VehicleSearch(int key) {
  TfraTanusitvanyKiadas* f = frame_;
  certificate_page::SearchForSheet(
      *shared_, *Context, key, f->cbPlakettSzin, f->meMunkalapszam, [this] { ClearVehicleContext(); },
      [this, f, key] {
        // The OBD box follows the registration-number search only.
        if (key == 28007) {
          // A tick left from the vehicle before would count for the new one, since
          // IsTechnicalGridComplete reads this box.
          f->cbOBD->setChecked(false);
          f->pOBD->setVisible(certificate_page::ObdOffered(Context->Gepjarmu_));
        }
        // The lists and the display come before UpdateSaveActions, which judges what stands on the
        // page at that moment.
        FillLogAndSheetLists();
        ShowVehicleData();
        UpdateSaveActions(true);
      });
}

bool TdmTanusitvanyKiadas::FieldsFilled() const { return certificate_page::SheetFieldsFilled(frame_, FoglaltIglap); }

// Works out both save actions from the fields, the grid and the qualification. With apply false it
// changes no control and only answers whether a save is possible. The answer covers the plain
// save, not the print, so it can be true while aNyomtat stays disabled.
bool TdmTanusitvanyKiadas::UpdateSaveActions(bool apply) {
  const bool empty = IsTechnicalGridEmpty();
  const bool complete = IsTechnicalGridComplete();
  const bool filled = FieldsFilled();
  bool save = false, print = false;
  // True when the qualification chosen in the box has kFailed as its MIN_ID.
  const bool code3 = certificate_page::ChosenHas(frame_->cbFelulvizsgalatMinositese, Minositesek, &Minosites::MIN_ID,
                                                 ids::noxknaplo::MINOSITES::kFailed);
  // A failed qualification may be saved and printed without any technical data. With another
  // qualification the same empty grid allows the save but not the print.
  if (filled && code3 && empty) {
    save = print = true;
  } else {
    // A grid that is begun but not finished, neither empty nor complete, blocks both actions. A
    // complete one allows the save, and the print too if the right is there.
    save = filled && (empty || complete);
    print = save && complete;
  }
  // Saving with the print needs its right as well.
  print = print && Has(rSavePrint);
  if (apply) {
    aMent->SetEnabled(save);
    aNyomtat->SetEnabled(print);
  }
  return save;
}

std::string TdmTanusitvanyKiadas::MeasurementTypeId(int row) const {
  return technical_grid::RowType(MeresTipusok, row);
}

bool TdmTanusitvanyKiadas::IsTechnicalGridEmpty() { return technical_grid::IsEmpty(*frame_->sgTechnikaiAdatok); }

// Diesel is told from the first letter of the sheet held here, not from the log: " d123" is
// trimmed and counts as diesel, while "B123" or no held sheet does not. The answer can therefore
// change when another sheet is reserved.
bool TdmTanusitvanyKiadas::IsTechnicalGridComplete() {
  const std::string sheet = plaintext::TrimWhitespace(FoglaltIglap);
  const bool diesel = !sheet.empty() && (sheet[0] == 'D' || sheet[0] == 'd');
  return technical_grid::IsComplete(*frame_->sgTechnikaiAdatok, *Context, MeresTipusok, diesel,
                                    frame_->cbOBD->isChecked());
}

int TdmTanusitvanyKiadas::FillVisualInspectionList(const std::string& kind) {
  return technical_grid::LoadSubjectiveItems(shared_->GetDbHandler(), kind, SzubjVizsTipusok,
                                             *frame_->lvSzemrevetelezes);
}

// --- Logs and proof sheets ---

int TdmTanusitvanyKiadas::ReadLogCertificates(const Naplo& log, std::vector<Tanusitvany>& rows) {
  return certificate_page::ReadLogCertificates(*shared_, log, rows);
}

// The rows are read through the virtual ReadLogCertificates, so a derived module can supply them
// without replacing the filling of the list.
int TdmTanusitvanyKiadas::FillLogAndSheetLists() {
  // A log without certificate rows stays listed; one whose rows cannot be read is not offered.
  return certificate_page::FillLogList(
      *shared_, *Context,
      [this](const Naplo& log, std::vector<Tanusitvany>& rows) { return ReadLogCertificates(log, rows); }, true, Naplok,
      frame_->cbNaplo);
}

int TdmTanusitvanyKiadas::ListLogSheets(std::vector<Keszlet_Leiro>& sheets) {
  return Context->ListLogStockItems(sheets);
}

// Brings everything that depends on the log up to date: sheets, validity, plaque colour, visual
// inspection and grid. It neither chooses nor reserves a sheet and does not touch the save
// actions; cbNaploChange does that afterwards.
void TdmTanusitvanyKiadas::ApplyVehicleData(const std::string& logNumber) {
  TfraTanusitvanyKiadas* f = frame_;
  certificate_page::ListLogSheets(*Context, logNumber, Iglapok, f->cbIgazololapSzam);
  certificate_page::ApplyValidity(*shared_, *Context, logNumber, f->laKelt, f->laErv, f->cbPlakettSzin);
  // Selects by Context->PlakettSzin, so it has to follow the calls above that work on the context.
  SelectPlaqueColour();
  namespace sheets = ids::noxknaplo::IGAZOLOLAP_TIPUS;
  // Every log type other than kPetrol is handled as diesel. The one result serves both calls
  // below, so the inspection list and the grid are built for the same kind.
  const std::string kind =
      Text(Context->Naplo_.NAT_ID) == ids::noxknaplo::NAPLO_TIPUS::kPetrol ? sheets::kPetrol : sheets::kDiesel;
  FillVisualInspectionList(kind);
  BuildTechnicalGrid(kind);
}

bool TdmTanusitvanyKiadas::ReserveSheet(const std::string& number, std::string& holder) {
  return certificate_page::ReserveSheet(*shared_, *Context, FoglaltIglap, number, holder,
                                        certificate_page::ErrorWindow(shared_));
}

void TdmTanusitvanyKiadas::ReleaseSheet() { certificate_page::ReleaseSheet(*Context, FoglaltIglap); }

// Leaving the page gives up the reservation whoever the sender is; otherwise the sheet would stay
// held by this workplace while nobody works on it.
void TdmTanusitvanyKiadas::OnPageLeave(QObject*) { ReleaseSheet(); }

// Only warns: it answers nothing and leaves the save actions as they are.
void TdmTanusitvanyKiadas::CheckPlaqueStock() {
  certificate_page::WarnPlaquesUsedUp(frame_->cbPlakettSzin, PlakettSzinek, Stock(),
                                      certificate_page::ErrorWindow(shared_));
}

// The type is passed to the picker, while clerk decides which person of the context is loaded, so
// the two must agree: kClerk goes with true, kIssuer with false. When nobody is picked, the
// context and the page stay as they were.
void TdmTanusitvanyKiadas::PickEmployee(const std::string& type, bool clerk) {
  std::string id;
  if (!certificate_page::PickEmployee(shared_, frame_, DmPicker(), type, id)) return;
  if (clerk)
    Context->LoadClerk(id);
  else
    Context->LoadIssuer(id);
  ShowVehicleData();
}

void TdmTanusitvanyKiadas::aUgyintKeresExecute() { PickEmployee(ids::noxkalap::DOLGOZO_TIPUS::kClerk, true); }

void TdmTanusitvanyKiadas::aTanadKeresExecute() { PickEmployee(ids::noxkalap::DOLGOZO_TIPUS::kIssuer, false); }

// --- Handlers of the frame's lists ---

void TdmTanusitvanyKiadas::cbNaploChange() {
  // Has to come first, because it fills the sheet box from which the next line chooses. The
  // handler passed there reserves the chosen sheet just as a choice by the user would.
  ApplyVehicleData(frame_->cbNaplo->Text());
  certificate_page::ChooseFirstSheet(frame_->cbIgazololapSzam, [this] { cbIgazololapSzamChange(); });
  UpdateSaveActions(true);
}

void TdmTanusitvanyKiadas::cbIgazololapSzamChange() {
  // Refused: the sheet held before stays chosen (or none when none was held).
  certificate_page::ChangeSheet(frame_->cbIgazololapSzam, frame_->cbIgazololapSzam->Text(), FoglaltIglap,
                                [this](const std::string& n, std::string& h) { return ReserveSheet(n, h); });
  // Follows the reservation because FoglaltIglap counts twice in the rule: the chosen sheet must
  // be the held one, and its first letter decides the diesel check.
  UpdateSaveActions(true);
  CheckPlaqueStock();
}

// A new colour leaves the sheet and the grid alone, so nothing is reserved or rebuilt; only the
// save rule and the plaque stock are looked at again.
void TdmTanusitvanyKiadas::cbPlakettSzinChange() {
  UpdateSaveActions(true);
  CheckPlaqueStock();
}
