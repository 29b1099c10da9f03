// The issuing module: actions, the page's refresh and display, the two vehicle searches, the
// log and proof-sheet lists with the sheet's reservation, the save-action rule and the
// visual-inspection list. The technical-data grid's build is in Dm_tanusitvanykiadasGrid.cpp.
#include "Dm_tanusitvanykiadas.h"

#include <cstdio>
#include <cstring>

#include <QCheckBox>
#include <QLabel>

#include "DbHandler/DbHandler.h"
#include "FieldText.h"
#include "Fra_tanusitvanykiadas.h"
#include "IssuingCodes.h"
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

std::string DmCode(int n) {
  std::string id(23, '0');
  const std::string digits = std::to_string(n);
  id.replace(id.size() - digits.size(), digits.size(), digits);
  return id;
}

std::string DmTrim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool Blank(const std::string& text) { return DmTrim(text).empty(); }

std::string Address(const TTanusitvanyBase::Cimek& a) {
  return Text(a.CIM_IRSZAM) + " " + Text(a.CIM_TELEPULES) + ", " + Text(a.CIM_KOZTER) + " " + Text(a.CIM_HAZSZAM);
}

std::string FormatDate(TDateTime date) {
  int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  DecodeDateTime(date, y, m, d, h, mi, s, ms);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d", y, m, d);
  return buffer;
}

// The date moved by whole years; a 29 February missing in the target year becomes the 28th.
std::string FormatDatePlusYears(TDateTime date, int years) {
  int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  DecodeDateTime(date, y, m, d, h, mi, s, ms);
  y += years;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (m == 2 && d == 29 && !leap) d = 28;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d", y, m, d);
  return buffer;
}

// The proof-sheet types that belong to a log type.
bool LogTypeTakes(const std::string& logType, const std::string& sheetType) {
  static const int kPetrol[] = {1, 3, 4, 7, 8};
  static const int kDiesel[] = {2, 5, 6, 8};
  if (logType == DmCode(1)) {
    for (int t : kPetrol)
      if (sheetType == DmCode(t)) return true;
  } else if (logType == DmCode(2)) {
    for (int t : kDiesel)
      if (sheetType == DmCode(t)) return true;
  }
  return false;
}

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
  f->laKelt->setText(vcl::ToQt(FormatDate(now)));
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
  TTanusitvanyBase& c = *Context;
  c.Gepjarmu_ = TTanusitvanyBase::Gepjarmu{};
  c.Ugyfel_ = TTanusitvanyBase::Ugyfel{};
  c.UgyfelCim = TTanusitvanyBase::Cimek{};
  c.Hajtoanyag_ = TTanusitvanyBase::Hajtoanyag{};
  c.MotorkivKeverek = TTanusitvanyBase::Motorkiv_keverek{};
  c.GepjFajta = TTanusitvanyBase::Gepj_fajtak{};
  c.Osztaly_ = TTanusitvanyBase::Osztaly{};
  c.SzolgHasz = TTanusitvanyBase::Szolg_hasz{};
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
  vcl::TComboBox* combo = frame_->cbPlakettSzin;
  combo->SetItemIndex(-1);
  for (size_t i = 0; i < PlakettSzinek.size(); ++i) {
    if (Text(PlakettSzinek[i].PLASZ_ID) != Context->PlakettSzin) continue;
    for (int item = 0; item < combo->ItemCount(); ++item)
      if (combo->ItemObject(item) == static_cast<int32_t>(i)) {
        combo->SetItemIndex(item);
        return;
      }
    return;
  }
}

void TdmTanusitvanyKiadas::ShowVehicleData() {
  TfraTanusitvanyKiadas* f = frame_;
  const TTanusitvanyBase& c = *Context;
  const TTanusitvanyBase::Gepjarmu& v = c.Gepjarmu_;
  f->lFHNeve->setText(vcl::ToQt(Text(c.Telephely.PAR_NEV)));
  f->lFHCime->setText(vcl::ToQt(Address(c.TelephelyCim)));
  f->lTULNeve->setText(vcl::ToQt(Text(c.Ugyfel_.UF_NEV)));
  f->lTULCime->setText(vcl::ToQt(Address(c.UgyfelCim)));
  f->lRendszam->setText(vcl::ToQt(Text(v.GJ_RENDSZAM)));
  f->lGyartmany->setText(vcl::ToQt(Text(v.GJ_GYARTMANY)));
  f->lTipusKivitel->setText(vcl::ToQt(Text(v.GJ_TIPUS) + " " + Text(v.GJ_KIVITEL)));
  const std::string fuel = Text(v.HA_ID), cls = Text(v.KVO_ID);
  const bool choice = (fuel == DmCode(5) && (cls == DmCode(8) || cls == DmCode(9))) || (fuel == DmCode(8) && cls == DmCode(9));
  f->cbPlakettSzin->setEnabled(choice);
  if (choice) f->cbPlakettSzin->SetItemIndex(-1);
  SelectPlaqueColour();
  f->lAlvazszam->setText(vcl::ToQt(Text(v.GJ_ALVAZSZAM)));
  f->lHajtoanyag->setText(vcl::ToQt(Text(c.Hajtoanyag_.HA_NEV)));
  f->lGyartmanyKodszam->setText(vcl::ToQt(Text(v.GJ_GYARTMANYKOD)));
  f->lTipusKodszam->setText(vcl::ToQt(Text(v.GJ_TIPUSKOD)));
  f->lMotorTipusJel->setText(vcl::ToQt(Text(v.GJ_MOTORKOD)));
  f->lMotorKivitelKeverek->setText(vcl::ToQt(Text(c.MotorkivKeverek.MKK_NEV)));
  f->lGyartasiEv->setText(QString::number(v.GJ_GYARTASIEV));
  f->meForgHelyEv->SetText(std::to_string(v.GJ_FORGALOMBA));
  f->lJarmufajta->setText(vcl::ToQt(Text(c.GepjFajta.GJF_NEV)));
  f->lKornyOsztaly->setText(vcl::ToQt(Text(c.Osztaly_.KVO_NEV)));
  f->lHasznalatModja->setText(vcl::ToQt(Text(c.SzolgHasz.SZH_NEV)));
  f->ebUgyintezo->SetText(Text(c.Ugyintezo.DOL_NEV));
  f->ebFelulvizsgalatVegzo->SetText(Text(c.Tanusitvanyado.DOL_NEV));
}

void TdmTanusitvanyKiadas::aRendszamKeresExecute() {
  TfraTanusitvanyKiadas* f = frame_;
  f->cbPlakettSzin->SetItemIndex(-1);
  ClearVehicleContext();
  if (Context->ChooseVehicle(28007) != 1) return;
  if (!Context->FindVehicle(Context->KivalasztottGepjarmu)) return;
  f->cbOBD->setChecked(false);
  const std::string cls = Text(Context->Gepjarmu_.KVO_ID);
  f->pOBD->setVisible(cls == DmCode(10) || cls == DmCode(13));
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
  if (Context->ChooseVehicle(28014) != 1) return;
  if (!Context->FindVehicle(Context->KivalasztottGepjarmu)) return;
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
    if (Blank(text)) return false;
  // Only the sheet this workplace holds counts as chosen.
  return DmTrim(f->cbIgazololapSzam->Text()) == DmTrim(FoglaltIglap);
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

bool TdmTanusitvanyKiadas::IsTechnicalGridEmpty() {
  const vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  for (int r = 1; r < grid->RowCount(); ++r)
    for (int c = 1; c < grid->ColCount(); ++c)
      if (!Blank(grid->Cells(c, r))) return false;
  return true;
}

bool TdmTanusitvanyKiadas::IsTechnicalGridComplete() {
  const vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  const std::string sheet = DmTrim(FoglaltIglap);
  const bool diesel = !sheet.empty() && (sheet[0] == 'D' || sheet[0] == 'd');
  const std::string fuel = Text(Context->Gepjarmu_.HA_ID);
  const bool noMeasured = fuel == DmCode(4) || fuel == DmCode(5);
  const int cols = grid->ColCount(), rows = grid->RowCount();
  auto takesPart = [&](int r) {
    const std::string id = MeasurementTypeId(r);
    if (diesel && (r == 8 || r == 9)) return false;
    return (!id.empty() && Context->GetItemFlag(id)) || id == DmCode(1);
  };
  auto fails = [&](int r) {
    if (cols > 2 && Blank(grid->Cells(1, r)) && Blank(grid->Cells(2, r))) return true;
    if (cols > 3 && Blank(grid->Cells(3, r)) && !noMeasured) return true;
    if (cols > 4 && Blank(grid->Cells(4, r))) return true;
    return false;
  };
  if (!diesel) {
    for (int r = 1; r < rows && r <= 8; ++r)
      if (takesPart(r) && fails(r)) return false;
    if (rows <= 9 || !(takesPart(9) && fails(9))) return true;
    for (int r = 10; r < rows; ++r)
      if (takesPart(r) && fails(r)) return false;
    return true;
  }
  for (int r = 1; r < rows; ++r)
    if (takesPart(r) && fails(r)) return false;
  auto rowFilled = [&](int r) {
    return (!Blank(grid->Cells(1, r)) || !Blank(grid->Cells(2, r))) && !Blank(grid->Cells(3, r)) &&
           (cols != 5 || !Blank(grid->Cells(4, r)));
  };
  return rowFilled(8) || rowFilled(9);
}

int TdmTanusitvanyKiadas::FillVisualInspectionList(const std::string& kind) {
  vcl::TListView* list = frame_->lvSzemrevetelezes;
  list->ClearItems();
  DbHandler* db = shared_->GetDbHandler();
  const int rc = db != nullptr ? db->GetAllRec(kNaploDb, SzubjVizsTipusok, Szubj_vizs_tip::kRecNo) : kDisconnected;
  if (rc != kOk && rc != kNotFound) return rc;
  std::vector<Szubj_vizs_tip> kept;
  for (const Szubj_vizs_tip& row : SzubjVizsTipusok)
    if (Text(row.IGT_ID) == kind) kept.push_back(row);
  SzubjVizsTipusok.swap(kept);
  for (const Szubj_vizs_tip& row : SzubjVizsTipusok) {
    const int item = list->AddItem(Text(row.SVT_NEV), -1);
    list->AddSubItem(item, "", 0);
  }
  if (list->ItemCount() > 0) list->SetSelected(0, true);
  return kOk;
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
  Naplok.clear();
  frame_->cbNaplo->ClearItems();
  const DbHandler::ReadSnapshot snapshot(*shared_->GetDbHandler());
  std::vector<std::string> sheetTypes;
  int rc = Context->ListFuelSheetTypes(sheetTypes, Context->Gepjarmu_);
  if (rc != kOk) return rc;
  DbHandler* db = shared_->GetDbHandler();
  rc = db->GetAllRec(kNaploDb, Naplok, Naplo::kRecNo);
  if (rc != kOk && rc != kNotFound) {
    Naplok.clear();
    return rc;
  }
  std::vector<Naplo> kept;
  for (const Naplo& log : Naplok) {
    bool suits = false;
    for (const std::string& type : sheetTypes)
      if (LogTypeTakes(Text(log.NAT_ID), type)) {
        suits = true;
        break;
      }
    if (!suits || Text(log.NAA_ID) != DmCode(1)) continue;
    std::vector<Tanusitvany> certificates;
    rc = ReadLogCertificates(log, certificates);
    if (rc == kNotFound) {
      // A log without certificate rows stays listed.
      kept.push_back(log);
      continue;
    }
    // A log whose rows cannot be read is not offered.
    if (rc != kOk) continue;
    bool onHand = false;
    for (const Tanusitvany& certificate : certificates) {
      Tanus_Keszlei linkKey{};
      std::memcpy(linkKey.TAN_ID, certificate.TAN_ID, sizeof linkKey.TAN_ID);
      std::vector<Tanus_Keszlei> links;
      rc = db->FindList(kRaktDb, linkKey, links, Tanus_Keszlei::kRecNo, Tanus_Keszlei::Fld::TAN_ID);
      std::string store;
      for (const Tanus_Keszlei& link : links) {
        Keszlet_Leiro descriptor{};
        std::memcpy(descriptor.KEL_ID, link.KEL_ID, sizeof descriptor.KEL_ID);
        rc = db->FindRec(kRaktDb, descriptor, Keszlet_Leiro::kRecNo, Keszlet_Leiro::Fld::KEL_ID);
        // One rule for a piece on hand: quantity above 0.
        if (rc == kOk && descriptor.KEL_MENNYI > 0) {
          store = Text(descriptor.RAK_ID);
          break;
        }
      }
      if (Blank(Text(certificate.TAN_ALVAZSZAM)) && store == DmCode(4)) {
        onHand = true;
        break;
      }
    }
    if (onHand) kept.push_back(log);
  }
  Naplok.swap(kept);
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
  f->laKelt->setText(vcl::ToQt(FormatDate(now)));
  if (found) {
    f->laErv->setText(vcl::ToQt(FormatDatePlusYears(now, validity.years)));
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
  for (;;) {
    holder.clear();
    const int rc = Context->LockSheetCertificate(number, holder);
    if (rc == kOk) break;
    if (rc != kLocked) {
      shared_->ShowInfo(kCaption, "Hiba", DbHandler::GetErrorText(rc));
      return false;
    }
    char text[512];
    std::snprintf(text, sizeof text,
                  "A %s számú igazolólapot már %s használja.\r\nKérem válasszon másikat, vagy várja megamíg a "
                  "kívánt igazolólap felszabadul.",
                  number.c_str(), holder.c_str());
    if (shared_->AskQuestion("Foglalt igazolólap!", text, vcl::MB_RETRYCANCEL) == vcl::IDCANCEL) return false;
  }
  // The new lock is held; only now the previous one goes.
  if (!Blank(FoglaltIglap) && DmTrim(FoglaltIglap) != DmTrim(number)) Context->UnlockSheetCertificate(DmTrim(FoglaltIglap));
  FoglaltIglap = number;
  return true;
}

void TdmTanusitvanyKiadas::ReleaseSheet() {
  if (Blank(FoglaltIglap)) return;
  Context->UnlockSheetCertificate(DmTrim(FoglaltIglap));
  FoglaltIglap.clear();
}

void TdmTanusitvanyKiadas::OnPageLeave(QObject*) { ReleaseSheet(); }

void TdmTanusitvanyKiadas::CheckPlaqueStock() {
  vcl::TComboBox* combo = frame_->cbPlakettSzin;
  const int item = combo->ItemIndex();
  if (item < 0) return;
  const int32_t row = combo->ItemObject(item);
  VCL_SOFT_CHECK(row >= 0 && row < static_cast<int32_t>(PlakettSzinek.size()), return);
  TdmRaktar* stock = Stock();
  VCL_SOFT_CHECK(stock != nullptr, return);
  double quantity = 0;
  stock->GetQuantity(TdmRaktar::kStoreMarkable, Text(PlakettSzinek[static_cast<size_t>(row)].CIKK_ID), quantity);
  if (quantity > 0) return;
  char text[256];
  std::snprintf(text, sizeof text, "A %s színű plakettek elfogytak!", combo->Text().c_str());
  shared_->ShowInfo(kCaption, "Hiba", text);
}

void TdmTanusitvanyKiadas::PickEmployee(const std::string& type, bool clerk) {
  std::string id;
  int result = 0;
  if (DmPicker()) {
    result = DmPicker()(type, id);
  } else {
    TfrmDolgozoKereses own(frame_, shared_);
    TfrmDolgozoKereses* dialog = frmDolgozoKereses != nullptr ? frmDolgozoKereses : &own;
    dialog->Prepare(TfrmDolgozoKereses::kTypeDeletedNameKey, type);
    result = dialog->exec();
    if (result == 1) id = dialog->GetSelectedId();
  }
  if (result != 1) return;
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
  if (Blank(number) || DmTrim(number) != DmTrim(FoglaltIglap)) {
    std::string holder;
    if (!Blank(number) && !ReserveSheet(number, holder)) {
      // Refused: the sheet held before stays chosen (or none when none was held).
      int keep = -1;
      for (int i = 0; i < combo->ItemCount(); ++i)
        if (!Blank(FoglaltIglap) && DmTrim(combo->ItemText(i)) == DmTrim(FoglaltIglap)) keep = i;
      combo->SetItemIndex(keep);
    }
  }
  UpdateSaveActions(true);
  CheckPlaqueStock();
}

void TdmTanusitvanyKiadas::cbPlakettSzinChange() {
  UpdateSaveActions(true);
  CheckPlaqueStock();
}
