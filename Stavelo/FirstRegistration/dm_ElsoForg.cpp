// The first-registration module: actions, the page's refresh and display, the two vehicle
// searches, the log and proof-sheet lists with the sheet's reservation, the save-state rule and
// the technical-data grid. The save is in dm_ElsoForgSave.cpp.
#include "dm_ElsoForg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include <QLabel>

#include "AutoDataSt.h"
#include "CertificatePage.h"
#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "IssuingCodes.h"
#include "MeasurementRecord.h"
#include "PlainText.h"
#include "TechnicalGrid.h"
#include "Raktardatamodule.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "TfrmDolgozoKereses.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "Win/TDateTime.h"
#include "fra_ElsoForg.h"

TdmElsoForg* dmElsoForg = nullptr;

namespace {

using namespace issuingcodes;
using fieldtext::Text;

// The number a range bound starts with, read with the decimal comma of the grid's masks.
bool EfBound(const std::string& text, double& value) {
  std::string t = plaintext::TrimWhitespace(text);
  std::replace(t.begin(), t.end(), ',', '.');
  if (t.empty()) return false;
  char* end = nullptr;
  value = std::strtod(t.c_str(), &end);
  return end != t.c_str();
}

TdmElsoForg::EmployeePicker& EfPicker() {
  static TdmElsoForg::EmployeePicker picker;
  return picker;
}

// The mask of a cell that takes no input: it shows three dashes.
constexpr const char* kNoInputMask = "---;1;_";

// The measurement types a first registration shows, and those whose factory data is an interval.
const std::set<int> kFirstRegTypes = {4, 5, 6, 7, 8, 9, 13, 15, 16};
const std::set<int> kIntervalTypes = {4, 5, 7, 9, 13};

int EfTypeNumber(const std::string& id) {
  if (id.size() != 23 || id.find_first_not_of('0') < 21) return -1;
  return std::atoi(id.c_str() + 21);
}

}  // namespace

void TdmElsoForg::SetEmployeePicker(EmployeePicker picker) { EfPicker() = std::move(picker); }

TdmElsoForg::TdmElsoForg(TfraElsoForg* frame, TdmShared* shared) : QObject(frame), frame_(frame), shared_(shared) {
  setObjectName("dmElsoForg");
  if (dmElsoForg == nullptr) dmElsoForg = this;
  using E = TdmElsoForg;
  alElsoForg = certificate_page::MakeActionList<E>(
      this, "alElsoForg", shared_,
      {{&aFindRsz, "aFindRsz", "Rendszám keresése", "Rendszám keresése", 14, &E::aFindRszExecute, &E::aFindRszUpdate},
       {&aFindAlvsz, "aFindAlvsz", "Alvázszám keresése", "Alvázszám keresése", 12, &E::aFindAlvszExecute,
        &E::aFindAlvszUpdate},
       {&aNyomtat, "aNyomtat", "Mentés-Nyomtatás", "Nyomtatás", 10, &E::aNyomtatExecute, &E::aNyomtatUpdate},
       {&aMegsem, "aMegsem", "Mégsem", "Mégsem", 0, &E::aMegsemExecute},
       {&aUgyintKeres, "aUgyintKeres", "...", "", -1, &E::aUgyintKeresExecute},
       {&aTanadKeres, "aTanadKeres", "...", "", -1, &E::aTanadKeresExecute}});
  aMegsem->SetVisible(false);
  aNyomtat->SetVisible(false);
  Context = new TTanusitvanyBase(shared_, this);
  factoryData = std::make_unique<TechnicalFactoryData>();
}

TdmElsoForg::~TdmElsoForg() {
  if (dmElsoForg == this) dmElsoForg = nullptr;
}

TdmKdb* TdmElsoForg::Catalogue() const { return catalogue_ != nullptr ? catalogue_ : dmKdb; }

TdmRaktar* TdmElsoForg::Stock() const { return stock_ != nullptr ? stock_ : dmRaktar; }

// --- Rights ---

void TdmElsoForg::aFindRszUpdate() { aFindRsz->SetEnabled(Has(rPlateSearch) && Has(rPlateSearch2)); }

void TdmElsoForg::aFindAlvszUpdate() { aFindAlvsz->SetEnabled(Has(rChassisSearch) && Has(rChassisSearch2)); }

void TdmElsoForg::aNyomtatUpdate() { aNyomtat->SetEnabled(saveReady_ && Has(rSavePrint) && Has(rSavePrint2)); }

// --- The page ---

int TdmElsoForg::Refresh(bool loadCodeLists) {
  TfraElsoForg* f = frame_;
  *factoryData = TechnicalFactoryData{};
  FactoryDataUsable = true;
  aFindAlvszUpdate();
  aFindRszUpdate();
  saveReady_ = false;
  aNyomtatUpdate();
  certificate_page::ClearPage(
      *shared_, {f->VehicleLabels(), f->meMunkalapszam, f->meKMOraallas, f->laKelt, f->laErv, f->sgTechnikaiAdatok});
  Context->CheckPersons();
  DbHandler* db = shared_->GetDbHandler();
  if (loadCodeLists) {
    if (db == nullptr) return kDisconnected;
    Connection = db->GetConnection();
    databases_.ForgetKinds();
  }
  if (const int rc = certificate_page::RefreshLists(*Context, db, loadCodeLists, Minositesek, PlakettSzinek, f,
                                                    [this] { ClearVehicleContext(); }))
    return rc;
  UpdateSaveState(true);
  ShowVehicleData();
  return kOk;
}

void TdmElsoForg::ClearVehicleContext() {
  certificate_page::ClearVehicle(*Context);
  MeresTipusok.clear();
  Naplok.clear();
  Iglapok.clear();
  frame_->cbIgazololapSzam->ClearItems();
  vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  for (int r = 0; r < grid->RowCount(); ++r)
    for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, r, "");
  grid->SetColCount(0);
  grid->SetRowCount(0);
}

void TdmElsoForg::SelectPlaqueColour() {
  certificate_page::SelectColour(frame_->cbPlakettSzin, PlakettSzinek, Context->PlakettSzin);
}

void TdmElsoForg::ShowVehicleData() {
  certificate_page::ShowVehicleAndColour(*Context, frame_->VehicleLabels(), certificate_page::TypeText::Variant,
                                         frame_->cbPlakettSzin, PlakettSzinek);
}

void TdmElsoForg::aFindRszExecute() {
  VCL_SOFT_CHECK(Has(rPlateSearch) && Has(rPlateSearch2), return);
  VehicleSearch(28007);
}

void TdmElsoForg::aFindAlvszExecute() {
  VCL_SOFT_CHECK(Has(rChassisSearch) && Has(rChassisSearch2), return);
  VehicleSearch(28014);
}

void TdmElsoForg::VehicleSearch(int key) {
  certificate_page::SearchForSheet(
      *shared_, *Context, key, frame_->cbPlakettSzin, frame_->meMunkalapszam, [this] { ClearVehicleContext(); },
      [this] {
        FillLogList();
        ShowVehicleData();
        UpdateSaveState(true);
      });
}

bool TdmElsoForg::FieldsFilled() const { return certificate_page::SheetFieldsFilled(frame_, FoglaltIglap); }

bool TdmElsoForg::UpdateSaveState(bool apply) {
  const bool code3 = certificate_page::ChosenHas(frame_->cbFelulvizsgalatMinositese, Minositesek, &Minosites::MIN_ID,
                                                 ids::noxknaplo::MINOSITES::kFailed);
  // Without a validity the certificate has no date to carry, whatever colour was picked.
  const bool validity = frame_->laErv->text() != "__.__.__";
  saveReady_ = FieldsFilled() && validity && (IsGridComplete() || (code3 && IsGridEmpty()));
  if (apply) aNyomtatUpdate();
  return saveReady_;
}

void TdmElsoForg::PickEmployee(const std::string& type, bool clerk) {
  std::string id;
  if (!certificate_page::PickEmployee(shared_, frame_, EfPicker(), type, id)) return;
  if (clerk)
    Context->LoadClerk(id);
  else
    Context->LoadIssuer(id);
  ShowVehicleData();
  UpdateSaveState(true);
}

void TdmElsoForg::aUgyintKeresExecute() { PickEmployee(ids::noxkalap::DOLGOZO_TIPUS::kClerk, true); }

void TdmElsoForg::aTanadKeresExecute() { PickEmployee(ids::noxkalap::DOLGOZO_TIPUS::kIssuer, false); }

// --- Logs and proof sheets ---

int TdmElsoForg::ReadLogCertificates(const Naplo& log, std::vector<Tanusitvany>& rows) {
  return certificate_page::ReadLogCertificates(*shared_, log, rows);
}

int TdmElsoForg::FillLogList() {
  // A log whose certificates cannot be listed, or has none, holds no sheet to complete.
  certificate_page::FillLogList(
      *shared_, *Context,
      [this](const Naplo& log, std::vector<Tanusitvany>& rows) { return ReadLogCertificates(log, rows); }, false,
      Naplok, frame_->cbNaplo);
  return kOk;
}

void TdmElsoForg::ApplyVehicleData(const std::string& logNumber) {
  TfraElsoForg* f = frame_;
  certificate_page::ListLogSheets(*Context, logNumber, Iglapok, f->cbIgazololapSzam);
  // Without a validity no colour is kept either.
  if (!certificate_page::ApplyValidity(*shared_, *Context, logNumber, f->laKelt, f->laErv, f->cbPlakettSzin))
    Context->PlakettSzin.clear();
  SelectPlaqueColour();
  namespace sheets = ids::noxknaplo::IGAZOLOLAP_TIPUS;
  BuildTechnicalGrid(Text(Context->Naplo_.NAT_ID) == ids::noxknaplo::NAPLO_TIPUS::kPetrol ? sheets::kPetrol
                                                                                          : sheets::kDiesel);
}

bool TdmElsoForg::ReserveSheet(const std::string& sheetNumber, std::string& holder) {
  return certificate_page::ReserveSheet(*shared_, *Context, FoglaltIglap, sheetNumber, holder,
                                        certificate_page::ErrorWindow(shared_));
}

void TdmElsoForg::ReleaseSheet() { certificate_page::ReleaseSheet(*Context, FoglaltIglap); }

void TdmElsoForg::LeaveFrame(QObject*) { ReleaseSheet(); }

void TdmElsoForg::CheckPlaqueStock() {
  certificate_page::WarnPlaquesUsedUp(frame_->cbPlakettSzin, PlakettSzinek, Stock(),
                                      certificate_page::ErrorWindow(shared_));
}

void TdmElsoForg::cbNaploChange() {
  ApplyVehicleData(frame_->cbNaplo->Text());
  certificate_page::ChooseFirstSheet(frame_->cbIgazololapSzam, [this] { cbIgazololapSzamChange(); });
  UpdateSaveState(true);
}

void TdmElsoForg::cbIgazololapSzamChange() {
  // Refused: the sheet held before stays chosen (none when none was held).
  certificate_page::ChangeSheet(frame_->cbIgazololapSzam, frame_->cbIgazololapSzam->Text(), FoglaltIglap,
                                [this](const std::string& n, std::string& h) { return ReserveSheet(n, h); });
  UpdateSaveState(true);
  CheckPlaqueStock();
}

void TdmElsoForg::cbPlakettSzinChange() {
  UpdateSaveState(true);
  CheckPlaqueStock();
}

// --- The technical-data grid ---

std::string TdmElsoForg::RowTypeId(int row) const { return technical_grid::RowType(MeresTipusok, row); }

int TdmElsoForg::RowOfType(int type) const {
  for (size_t i = 0; i < MeresTipusok.size(); ++i)
    if (EfTypeNumber(Text(MeresTipusok[i].MTIP_ID)) == type) return static_cast<int>(i) + 1;
  return 0;
}

int TdmElsoForg::BuildTechnicalGrid(const std::string& logKind) {
  vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  MeresTipusok.clear();
  grid->SetColCount(3);
  grid->SetRowCount(2);
  grid->SetFixedRows(1);
  grid->SetColWidths(0, 250);
  grid->SetColWidths(1, 80);
  grid->SetColWidths(2, 80);
  grid->SetCells(0, 0, "Technológiai adatok, környezetvédelmi jellemzők");
  grid->SetCells(0, 1, "");
  grid->SetCells(1, 0, "Gyári adatok");
  const std::string fuel = Text(Context->Gepjarmu_.HA_ID);
  if (ids::IsOneOf(fuel, ids::noxknaplo::HAJTOANYAG::kWithGas))
    grid->SetCells(2, 0, "Gázüzem");
  else
    grid->SetColCount(2);
  grid->SetFixedCols(1);
  for (int c = 1; c < grid->ColCount(); ++c) grid->SetCells(c, 1, "");

  DbHandler* db = shared_->GetDbHandler();
  std::vector<Meres_tipus> all;
  const int rc = db != nullptr ? db->GetAllRec(kNaploDb, all, Meres_tipus::kRecNo) : kDisconnected;
  if (rc != kOk && rc != kNotFound) return rc;
  std::map<std::string, Meres_tipus> byId;
  for (const Meres_tipus& row : all) byId[Text(row.MTIP_ID)] = row;
  for (const auto& entry : byId)
    if (kFirstRegTypes.count(EfTypeNumber(entry.first)) != 0 && Text(entry.second.IGT_ID) == logKind)
      MeresTipusok.push_back(entry.second);
  grid->SetRowCount(static_cast<int>(MeresTipusok.size()) + 1);
  for (size_t i = 0; i < MeresTipusok.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    grid->SetCells(0, r, Text(MeresTipusok[i].MTIP_NEV));
    for (int c = 1; c < grid->ColCount(); ++c) grid->SetCells(c, r, "");
  }

  const std::string model = Text(Context->Gepjarmu_.KDB_ID);
  bool au = false;
  const std::vector<AutoDataSt> lines = technical_grid::CatalogueLines(Catalogue(), model, au);
  const bool petrol = logKind == ids::noxknaplo::IGAZOLOLAP_TIPUS::kPetrol;
  if (!lines.empty()) {
    // The reading sets only what the lines give; the rest of the block stays as it was.
    const TechnicalFactoryData read = ReadFactoryData(lines, au, petrol);
    TechnicalFactoryData& d = *factoryData;
    const TechnicalFactoryData none{};
    auto take = [](auto& field, const auto& value, const auto& zero) {
      if (!(value == zero)) field = value;
    };
    take(d.engineTemperature, read.engineTemperature, none.engineTemperature);
    take(d.idleSpeedMin, read.idleSpeedMin, none.idleSpeedMin);
    take(d.idleSpeedMax, read.idleSpeedMax, none.idleSpeedMax);
    if (read.ignitionAdvance[0] != 0) std::memcpy(d.ignitionAdvance, read.ignitionAdvance, sizeof d.ignitionAdvance);
    if (read.dwellAngle[0] != 0) std::memcpy(d.dwellAngle, read.dwellAngle, sizeof d.dwellAngle);
    take(d.idleCoMin, read.idleCoMin, none.idleCoMin);
    take(d.idleCoMax, read.idleCoMax, none.idleCoMax);
    take(d.idleHcMin, read.idleHcMin, none.idleHcMin);
    take(d.idleHcMax, read.idleHcMax, none.idleHcMax);
    take(d.raisedIdleSpeedMin, read.raisedIdleSpeedMin, none.raisedIdleSpeedMin);
    take(d.raisedIdleSpeedMax, read.raisedIdleSpeedMax, none.raisedIdleSpeedMax);
    take(d.raisedIdleCoMin, read.raisedIdleCoMin, none.raisedIdleCoMin);
    take(d.raisedIdleCoMax, read.raisedIdleCoMax, none.raisedIdleCoMax);
    take(d.cutOffSpeedMin, read.cutOffSpeedMin, none.cutOffSpeedMin);
    take(d.cutOffSpeedMax, read.cutOffSpeedMax, none.cutOffSpeedMax);
    take(d.speedHold, read.speedHold, none.speedHold);
    take(d.conditioningTime, read.conditioningTime, none.conditioningTime);
    take(d.opacityMin, read.opacityMin, none.opacityMin);
    take(d.opacityMax, read.opacityMax, none.opacityMax);
    take(d.measuringMode, read.measuringMode, none.measuringMode);
    take(d.probeSize, read.probeSize, none.probeSize);
    take(d.lambdaMin, read.lambdaMin, none.lambdaMin);
    take(d.lambdaMax, read.lambdaMax, none.lambdaMax);
    take(d.calculatedLambdaMin, read.calculatedLambdaMin, none.calculatedLambdaMin);
    take(d.calculatedLambdaMax, read.calculatedLambdaMax, none.calculatedLambdaMax);
  }

  // The factory column by measurement type, wherever the table puts it.
  const TechnicalFactoryData& d = *factoryData;
  auto put = [this, grid](int type, const std::string& text) {
    if (const int row = RowOfType(type); row > 0 && row < grid->RowCount()) grid->SetCells(1, row, text);
  };
  auto ints = [](int32_t a, int32_t b) { return std::to_string(a) + "-" + std::to_string(b); };
  if (petrol) {
    if (d.idleSpeedMin != 0 || d.idleSpeedMax != 0) put(4, ints(d.idleSpeedMin, d.idleSpeedMax));
    if (d.idleCoMin != 0 || d.idleCoMax != 0) put(5, CommaDecimal(d.idleCoMin) + "-" + CommaDecimal(d.idleCoMax));
    if (d.idleHcMax != 0) put(6, CommaDecimal(d.idleHcMax));
    if (d.raisedIdleSpeedMin != 0 || d.raisedIdleSpeedMax != 0)
      put(7, ints(d.raisedIdleSpeedMin, d.raisedIdleSpeedMax));
    if (d.raisedIdleCoMax != 0) put(8, CommaDecimal(d.raisedIdleCoMax));
    if (d.lambdaMin != 0 || d.lambdaMax != 0) {
      std::string min = CommaDecimal(d.lambdaMin);
      if (min.find(',') == std::string::npos) min += ",0";
      put(9, min + "-" + CommaDecimal(d.lambdaMax));
    }
  } else {
    if (d.cutOffSpeedMin != 0 || d.cutOffSpeedMax != 0) put(13, ints(d.cutOffSpeedMin, d.cutOffSpeedMax));
    if (d.conditioningTime != 0) put(15, CommaDecimal(d.conditioningTime));
    if (d.opacityMax != 0) put(16, CommaDecimal(d.opacityMax));
  }
  // A cell whose mask takes no input holds the mask's dashes: the editor shows them, and nothing
  // typed there would ever reach the cell.
  for (int r = 1; r < grid->RowCount(); ++r)
    for (int c = 1; c < grid->ColCount(); ++c)
      if (CellMask(c, r) == kNoInputMask) grid->SetCells(c, r, "---");
  return kOk;
}

bool TdmElsoForg::IsGridEmpty() {
  const vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  for (int r = 1; r < grid->RowCount(); ++r)
    for (int c = 1; c < grid->ColCount(); ++c)
      if (!certificate_page::Blank(grid->Cells(c, r))) return false;
  return true;
}

bool TdmElsoForg::IsGridComplete() {
  const vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  const bool fuel04 = Text(Context->Gepjarmu_.HA_ID) == ids::noxknaplo::HAJTOANYAG::kFuel04;
  for (int r = 1; r < grid->RowCount(); ++r) {
    const std::string id = RowTypeId(r);
    // A row without its type (the types could not be read) asks for nothing.
    if (id.empty() || !Context->GetItemFlag(id)) continue;
    for (int c = 1; c < grid->ColCount(); ++c) {
      if (c == 1 && fuel04) continue;
      const std::string text = grid->Cells(c, r);
      // The dashes of a cell that takes no input stand for "not measured" and complete it.
      if (text == "---" && CellMask(c, r) == kNoInputMask) continue;
      const size_t dash = text.find('-');
      if (dash == std::string::npos) {
        if (certificate_page::Blank(text)) return false;
        continue;
      }
      double low = 0, high = 0;
      if (!EfBound(text.substr(0, dash), low) || !EfBound(text.substr(dash + 1, 255), high) || low > high) return false;
    }
  }
  return true;
}

std::string TdmElsoForg::CellMask(int col, int row) {
  if (row < 1 || col < 1) return {};
  if (Text(Context->Gepjarmu_.HA_ID) == ids::noxknaplo::HAJTOANYAG::kFuel04 && col == 1) return kNoInputMask;
  const std::string id = RowTypeId(row);
  std::string mask = Context->GetItemMask(id, 0);
  // Interval cells keep the range form: the rows whose factory data is a range, columns 1 and 2.
  const bool interval = (col == 1 || col == 2) && kIntervalTypes.count(EfTypeNumber(id)) != 0;
  if (!interval) {
    const size_t dash = mask.find('-');
    if (dash != std::string::npos) {
      const std::string rest = mask.substr(dash + 1);
      mask = rest.empty() ? rest : rest.substr(0, rest.size() - 1);
    }
  }
  if (Text(Context->Gepjarmu_.KVO_ID) == ids::noxknaplo::OSZTALY::kClass01 && row == 6) mask = kNoInputMask;
  return mask;
}
