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

TdmTanusitvanyKiadas* dmTanusitvanyKiadas = nullptr;

namespace {

using namespace issuingcodes;
using fieldtext::Text;
using fieldtext::SetText;

constexpr auto& DmCode = plaintext::Code;


// Empty: the real dialog.
TdmTanusitvanyKiadas::EmployeePicker& DmPicker() {
  static TdmTanusitvanyKiadas::EmployeePicker picker;
  return picker;
}

}  // namespace

void TdmTanusitvanyKiadas::SetEmployeePicker(EmployeePicker picker) { DmPicker() = std::move(picker); }

TdmTanusitvanyKiadas::TdmTanusitvanyKiadas(TfraTanusitvanyKiadas* frame, TdmShared* shared)
    : QObject(frame), frame_(frame), shared_(shared) {
  setObjectName("dmTanusitvanyKiadas");
  if (dmTanusitvanyKiadas == nullptr) dmTanusitvanyKiadas = this;
  TanusitvanyActionList = new vcl::TActionList("TanusitvanyActionList", this);
  if (shared_ != nullptr && shared_->ilSharedToolbar != nullptr) TanusitvanyActionList->SetImages(shared_->ilSharedToolbar);
  struct Spec {
    vcl::TAction** action;
    const char* name;
    const char* caption;
    const char* hint;
    int image;
    void (TdmTanusitvanyKiadas::*run)();
  };
  const Spec specs[] = {
      {&aRendszamKeres, "aRendszamKeres", "Rendszám keresése", "Gépjármű keresése rendszám szerint", 14,
       &TdmTanusitvanyKiadas::aRendszamKeresExecute},
      {&aAlvazszamKeres, "aAlvazszamKeres", "Alvázszám keresése", "gépjármű keresése alvázszám szerint", 12,
       &TdmTanusitvanyKiadas::aAlvazszamKeresExecute},
      {&aMent, "aMent", "&Mentés", "Tanúsítvány mentése mentése", 4, &TdmTanusitvanyKiadas::aMentExecute},
      {&aKeresTanusitvany, "aKeresTanusitvany", "Tanúsítvány k&eresése", "Tanúsítvány keresése", 13, nullptr},
      {&aNyomtat, "aNyomtat", "Mentés-Ny&omtatás", "Nyomtatás", 10, &TdmTanusitvanyKiadas::aNyomtatExecute},
      {&aIgazololapKeres, "aIgazololapKeres", "...", "Igazolólap keresése", -1,
       &TdmTanusitvanyKiadas::aIgazololapKeresExecute},
      {&aUgyintKeres, "aUgyintKeres", "...", "Ügyintéző keresése", -1, &TdmTanusitvanyKiadas::aUgyintKeresExecute},
      {&aTanadKeres, "aTanadKeres", "...", "Tanúsítványadó keresése", -1, &TdmTanusitvanyKiadas::aTanadKeresExecute},
      {&aMegsem, "aMegsem", "Mégsem", "Kilépés mentés nélkül", 0, &TdmTanusitvanyKiadas::aMegsemExecute},
  };
  for (const Spec& s : specs) {
    auto* action = new vcl::TAction(TanusitvanyActionList, s.name);
    action->SetCaption(s.caption);
    action->SetHint(s.hint);
    action->SetImageIndex(s.image);
    if (s.run != nullptr) {
      auto run = s.run;
      action->OnExecute = [this, run](vcl::TAction*) { (this->*run)(); };
    }
    // Enabled by the page's own rules, never by the idle update.
    action->DisableIfNoHandler = false;
    *s.action = action;
  }
  aMegsem->SetVisible(false);
  // Hidden until the certificate print and billing are bound.
  aNyomtat->SetVisible(false);
  Context = new TTanusitvanyBase(shared_, this);
  FactoryData = std::make_unique<TechnicalFactoryData>();
}

TdmTanusitvanyKiadas::~TdmTanusitvanyKiadas() {
  if (dmTanusitvanyKiadas == this) dmTanusitvanyKiadas = nullptr;
}

TdmKdb* TdmTanusitvanyKiadas::Catalogue() const { return catalogue_ != nullptr ? catalogue_ : dmKdb; }

TdmRaktar* TdmTanusitvanyKiadas::Stock() const { return stock_ != nullptr ? stock_ : dmRaktar; }

// --- The page ---

int TdmTanusitvanyKiadas::Refresh(bool initial) {
  TfraTanusitvanyKiadas* f = frame_;
  *FactoryData = TechnicalFactoryData{};
  FactoryDataUsable = true;
  aAlvazszamKeres->SetEnabled(Has(rChassisSearch));
  aRendszamKeres->SetEnabled(Has(rPlateSearch));
  aNyomtat->SetEnabled(Has(rSavePrint));
  TDateTime now;
  shared_->GetServerDateTime(now);
  f->laKelt->setText(vcl::ToQt(certificate_page::DateText(now)));
  f->laErv->setText("__.__.__");
  aMent->SetVisible(false);
  aKeresTanusitvany->SetVisible(false);
  for (QLabel* label : {f->lFHNeve, f->lFHCime, f->lTULNeve, f->lTULCime}) label->clear();
  f->meMunkalapszam->SetText("");
  for (QLabel* label : {f->lRendszam, f->lGyartmany, f->lTipusKivitel, f->lAlvazszam}) label->clear();
  f->meKMOraallas->SetText("");
  for (QLabel* label : {f->lHajtoanyag, f->lGyartmanyKodszam, f->lTipusKodszam, f->lMotorTipusJel,
                        f->lMotorKivitelKeverek, f->lGyartasiEv})
    label->clear();
  f->meForgHelyEv->SetText("");
  for (QLabel* label : {f->lJarmufajta, f->lKornyOsztaly, f->lHasznalatModja}) label->clear();
  f->lvSzemrevetelezes->ClearItems();
  vcl::TStringGrid* grid = f->sgTechnikaiAdatok;
  grid->SetColCount(1);
  grid->SetRowCount(2);
  grid->SetFixedRows(1);
  grid->SetCells(0, 0, "");
  grid->SetCells(0, 1, "");
  f->ebFelulvizsgalatVegzo->SetText("");
  f->ebUgyintezo->SetText("");
  f->cbOBD->setChecked(false);
  f->pOBD->hide();
  Context->CheckPersons();
  if (initial) {
    DbHandler* db = shared_->GetDbHandler();
    int rc = db != nullptr ? db->GetAllRec(kNaploDb, Minositesek, Minosites::kRecNo) : kDisconnected;
    if (rc != kOk && rc != kNotFound) return rc;
    for (size_t i = 0; i < Minositesek.size(); ++i)
      f->cbFelulvizsgalatMinositese->AddItem(Text(Minositesek[i].MIN_NEV), static_cast<int32_t>(i));
    rc = db->GetAllRec(kNaploDb, PlakettSzinek, Plakett_szin::kRecNo);
    if (rc != kOk && rc != kNotFound) return rc;
    for (size_t i = 0; i < PlakettSzinek.size(); ++i)
      f->cbPlakettSzin->AddItem(Text(PlakettSzinek[i].PLASZ_NEV), static_cast<int32_t>(i));
  } else {
    f->cbFelulvizsgalatMinositese->SetItemIndex(f->cbFelulvizsgalatMinositese->ItemCount() > 0 ? 0 : -1);
    f->cbPlakettSzin->SetItemIndex(f->cbPlakettSzin->ItemCount() > 0 ? 0 : -1);
    f->cbNaplo->ClearItems();
    f->cbIgazololapSzam->ClearItems();
    ClearVehicleContext();
    Context->LoadStationPartners();
    f->meMunkalapszam->setFocus();
  }
  UpdateSaveActions(true);
  ShowVehicleData();
  return kOk;
}

void TdmTanusitvanyKiadas::ClearVehicleContext() {
  certificate_page::ClearVehicle(*Context);
  MeresTipusok.clear();
  Naplok.clear();
  Iglapok.clear();
  SzubjVizsTipusok.clear();
  frame_->cbIgazololapSzam->ClearItems();
  vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  if (grid->ColCount() > 0 && grid->RowCount() > 0) grid->SetCells(0, 0, "");
  grid->SetColCount(0);
  grid->SetRowCount(0);
}

void TdmTanusitvanyKiadas::SelectPlaqueColour() {
  certificate_page::SelectColour(frame_->cbPlakettSzin, PlakettSzinek, Context->PlakettSzin);
}

void TdmTanusitvanyKiadas::ShowVehicleData() {
  TfraTanusitvanyKiadas* f = frame_;
  certificate_page::ShowVehicle(*Context, f->VehicleLabels(), certificate_page::TypeText::Variant);
  const bool choice = certificate_page::PlaqueColourChosenByHand(Context->Gepjarmu_);
  f->cbPlakettSzin->setEnabled(choice);
  if (choice) f->cbPlakettSzin->SetItemIndex(-1);
  SelectPlaqueColour();
}

void TdmTanusitvanyKiadas::aRendszamKeresExecute() {
  TfraTanusitvanyKiadas* f = frame_;
  f->cbPlakettSzin->SetItemIndex(-1);
  ClearVehicleContext();
  if (!certificate_page::SearchVehicle(*Context, 28007)) return;
  f->cbOBD->setChecked(false);
  f->pOBD->setVisible(certificate_page::ObdOffered(Context->Gepjarmu_));
  FillLogAndSheetLists();
  ShowVehicleData();
  UpdateSaveActions(true);
  shared_->UnsavedData = true;
  f->meMunkalapszam->setFocus();
}

void TdmTanusitvanyKiadas::aAlvazszamKeresExecute() {
  TfraTanusitvanyKiadas* f = frame_;
  f->cbPlakettSzin->SetItemIndex(-1);
  ClearVehicleContext();
  if (!certificate_page::SearchVehicle(*Context, 28014)) return;
  FillLogAndSheetLists();
  ShowVehicleData();
  UpdateSaveActions(true);
  shared_->UnsavedData = true;
  f->meMunkalapszam->setFocus();
}

bool TdmTanusitvanyKiadas::FieldsFilled() const {
  const TfraTanusitvanyKiadas* f = frame_;
  for (const std::string& text :
       {f->ebUgyintezo->Text(), f->ebFelulvizsgalatVegzo->Text(), f->cbNaplo->Text(), f->cbIgazololapSzam->Text(),
        f->meMunkalapszam->Text(), f->meKMOraallas->Text(), f->cbPlakettSzin->Text()})
    if (certificate_page::Blank(text)) return false;
  // Only the sheet this workplace holds counts as chosen.
  return certificate_page::Trim(f->cbIgazololapSzam->Text()) == certificate_page::Trim(FoglaltIglap);
}

bool TdmTanusitvanyKiadas::UpdateSaveActions(bool apply) {
  const bool empty = IsTechnicalGridEmpty();
  const bool complete = IsTechnicalGridComplete();
  const bool filled = FieldsFilled();
  bool save = false, print = false;
  const vcl::TComboBox* qualification = frame_->cbFelulvizsgalatMinositese;
  const int item = qualification->ItemIndex();
  const int32_t row = item >= 0 ? qualification->ItemObject(item) : -1;
  const bool code3 = row >= 0 && row < static_cast<int32_t>(Minositesek.size()) &&
                     Text(Minositesek[static_cast<size_t>(row)].MIN_ID) == DmCode(3);
  if (filled && code3 && empty) {
    save = print = true;
  } else {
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
  return row >= 1 && row <= static_cast<int>(MeresTipusok.size()) ? Text(MeresTipusok[static_cast<size_t>(row - 1)].MTIP_ID)
                                                                   : std::string();
}

bool TdmTanusitvanyKiadas::IsTechnicalGridEmpty() { return technical_grid::IsEmpty(*frame_->sgTechnikaiAdatok); }

bool TdmTanusitvanyKiadas::IsTechnicalGridComplete() {
  const std::string sheet = certificate_page::Trim(FoglaltIglap);
  const bool diesel = !sheet.empty() && (sheet[0] == 'D' || sheet[0] == 'd');
  return technical_grid::IsComplete(*frame_->sgTechnikaiAdatok, *Context, MeresTipusok, diesel);
}

int TdmTanusitvanyKiadas::FillVisualInspectionList(const std::string& kind) {
  return technical_grid::LoadSubjectiveItems(shared_->GetDbHandler(), kind, SzubjVizsTipusok,
                                             *frame_->lvSzemrevetelezes);
}

// --- Logs and proof sheets ---

int TdmTanusitvanyKiadas::ReadLogCertificates(const Naplo& log, std::vector<Tanusitvany>& rows) {
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  Tanusitvany key{};
  std::memcpy(key.NAP_ID, log.NAP_ID, sizeof key.NAP_ID);
  return db->FindList(kNaploDb, key, rows, Tanusitvany::kRecNo, Tanusitvany::Fld::NAP_ID);
}

int TdmTanusitvanyKiadas::FillLogAndSheetLists() {
  frame_->cbNaplo->ClearItems();
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  // A log without certificate rows stays listed; one whose rows cannot be read is not offered.
  const int rc = certificate_page::OfferedLogs(
      *Context, *db, [this](const Naplo& log, std::vector<Tanusitvany>& rows) { return ReadLogCertificates(log, rows); },
      true, Naplok);
  for (size_t i = 0; i < Naplok.size(); ++i)
    frame_->cbNaplo->AddItem(Text(Naplok[i].NAP_SZAM), static_cast<int32_t>(i));
  return rc;
}

int TdmTanusitvanyKiadas::ListLogSheets(std::vector<Keszlet_Leiro>& sheets) { return Context->ListLogStockItems(sheets); }

void TdmTanusitvanyKiadas::ApplyVehicleData(const std::string& logNumber) {
  TfraTanusitvanyKiadas* f = frame_;
  Context->FindLogByNumber(logNumber);
  ListLogSheets(Iglapok);
  f->cbIgazololapSzam->ClearItems();
  for (size_t i = 0; i < Iglapok.size(); ++i)
    f->cbIgazololapSzam->AddItem(Text(Iglapok[i].KEL_EGYAZON), static_cast<int32_t>(i));
  const TTanusitvanyBase::Gepjarmu& v = Context->Gepjarmu_;
  const std::string registered = std::to_string(v.GJ_FORGALOMBA);
  const int modelYear = std::atoi(registered.substr(0, 4).c_str());
  std::string use = Text(v.SZH_ID);
  if (std::atol(use.c_str()) > 2) use = DmCode(2);
  std::string fuelKind;
  if (!logNumber.empty() && logNumber[0] == 'B') fuelKind = DmCode(1);
  else if (!logNumber.empty() && logNumber[0] == 'D') fuelKind = DmCode(2);
  ValidityResult validity;
  const bool found =
      shared_->CheckValidity(modelYear, Text(Context->Hajtoanyag_.HA_ID), Text(v.KVO_ID), use, fuelKind, Text(v.MKK_ID), validity);
  Context->ErvenyessegEv = validity.years;
  Context->PlakettSzin = validity.plaqueColour;
  TDateTime now;
  shared_->GetServerDateTime(now);
  f->laKelt->setText(vcl::ToQt(certificate_page::DateText(now)));
  if (found) {
    f->laErv->setText(vcl::ToQt(certificate_page::DateText(now, validity.years)));
  } else {
    shared_->ShowInfo(kCaption, "Figyelem", "Az autóadatok alapján a plakettszín és az évjárat nem meghatározható!");
    f->cbPlakettSzin->SetItemIndex(-1);
    f->laErv->setText("__.__.__");
  }
  SelectPlaqueColour();
  const std::string kind = Text(Context->Naplo_.NAT_ID) == DmCode(1) ? DmCode(1) : DmCode(2);
  FillVisualInspectionList(kind);
  BuildTechnicalGrid(kind);
}

bool TdmTanusitvanyKiadas::ReserveSheet(const std::string& number, std::string& holder) {
  return certificate_page::ReserveSheet(*shared_, *Context, FoglaltIglap, number, holder,
                                        [this](const std::string& text) { shared_->ShowInfo(kCaption, "Hiba", text); });
}

void TdmTanusitvanyKiadas::ReleaseSheet() { certificate_page::ReleaseSheet(*Context, FoglaltIglap); }

void TdmTanusitvanyKiadas::OnPageLeave(QObject*) { ReleaseSheet(); }

void TdmTanusitvanyKiadas::CheckPlaqueStock() {
  vcl::TComboBox* combo = frame_->cbPlakettSzin;
  const int item = combo->ItemIndex();
  if (item < 0) return;
  const int32_t row = combo->ItemObject(item);
  VCL_SOFT_CHECK(row >= 0 && row < static_cast<int32_t>(PlakettSzinek.size()), return);
  VCL_SOFT_CHECK(Stock() != nullptr, return);
  if (!certificate_page::PlaquesUsedUp(Stock(), Text(PlakettSzinek[static_cast<size_t>(row)].CIKK_ID))) return;
  shared_->ShowInfo(kCaption, "Hiba", certificate_page::PlaquesUsedUpText(combo->Text()));
}

void TdmTanusitvanyKiadas::PickEmployee(const std::string& type, bool clerk) {
  std::string id;
  if (!certificate_page::PickEmployee(shared_, frame_, DmPicker(), type, id)) return;
  if (clerk) Context->LoadClerk(id);
  else Context->LoadIssuer(id);
  ShowVehicleData();
}

void TdmTanusitvanyKiadas::aUgyintKeresExecute() { PickEmployee(DmCode(2), true); }

void TdmTanusitvanyKiadas::aTanadKeresExecute() { PickEmployee(DmCode(1), false); }

// --- Handlers of the frame's lists ---

void TdmTanusitvanyKiadas::cbNaploChange() {
  ApplyVehicleData(frame_->cbNaplo->Text());
  if (frame_->cbIgazololapSzam->ItemCount() > 0) {
    frame_->cbIgazololapSzam->SetItemIndex(0);
    cbIgazololapSzamChange();
  }
  UpdateSaveActions(true);
}

void TdmTanusitvanyKiadas::cbIgazololapSzamChange() {
  vcl::TComboBox* combo = frame_->cbIgazololapSzam;
  const std::string number = combo->Text();
  // The sheet held already: nothing to take or give up.
  if (certificate_page::Blank(number) || certificate_page::Trim(number) != certificate_page::Trim(FoglaltIglap)) {
    std::string holder;
    // Refused: the sheet held before stays chosen (or none when none was held).
    if (!certificate_page::Blank(number) && !ReserveSheet(number, holder)) certificate_page::ChooseHeldSheet(combo, FoglaltIglap);
  }
  UpdateSaveActions(true);
  CheckPlaqueStock();
}

void TdmTanusitvanyKiadas::cbPlakettSzinChange() {
  UpdateSaveActions(true);
  CheckPlaqueStock();
}
