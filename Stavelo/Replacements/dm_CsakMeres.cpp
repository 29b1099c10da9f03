// The measurement-only module: its actions, the page's start, display and clearing, the vehicle
// and employee searches, the rule that enables the saves and the subjective-check list. The grid is
// in dm_CsakMeresGrid.cpp, the save in dm_CsakMeresSave.cpp.
#include "dm_CsakMeres.h"

#include <QCheckBox>
#include <QLabel>

#include "CertificatePage.h"
#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "IssuingCodes.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "TechnicalGrid.h"
#include "Utanusitvanybase.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "Win/TDateTime.h"
#include "fra_CsakMeres.h"

// Keeps the page, the certificate context and the save buttons in step. Init empties the page and
// loads the code lists. A vehicle search then clears the old vehicle, loads the new one into the
// context, picks or offers a format and lets ApplySheetType build the grid and determine the
// validity. UpdateActions comes last in these paths, because it judges the texts, the grid and
// validityKnown_ as the earlier steps left them. The frame has to be attached before Init, which
// does nothing without it.
TdmCsakMeres* dmCsakMeres = nullptr;

namespace {

using namespace issuingcodes;
using fieldtext::Text;

// One picker shared by every instance of the module, built on first use and empty until
// SetEmployeePicker assigns it.
TdmCsakMeres::EmployeePicker& CmPicker() {
  static TdmCsakMeres::EmployeePicker picker;
  return picker;
}

}  // namespace

void TdmCsakMeres::SetEmployeePicker(EmployeePicker picker) { CmPicker() = std::move(picker); }

TdmCsakMeres::TdmCsakMeres(TdmShared* shared, QObject* owner) : QObject(owner), shared_(shared) {
  setObjectName("dmCsakMeres");
  // Only the first instance becomes the global one. The destructor clears the pointer only for
  // that instance, so destroying a second module leaves it intact.
  if (dmCsakMeres == nullptr) dmCsakMeres = this;
  using C = TdmCsakMeres;
  CsakMeresActionList = certificate_page::MakeActionList<C>(
      this, "CsakMeresActionList", shared_,
      {{&aMegsem, "aMegsem", "Mégsem", "", 0, &C::aMegsemExecute, nullptr, false},
       {&aRendszamKereses, "aRendszamKereses", "Rendszám keresése", "Rendszám keresése", 14,
        &C::aRendszamKeresesExecute},
       {&aAlvazszamKereses, "aAlvazszamKereses", "Alvázszám keresése", "Alvázszám keresése", 12,
        &C::aAlvazszamKeresesExecute},
       {&aUgyintKeres, "aUgyintKeres", "...", "Ügyintéző keresése", -1, &C::aUgyintKeresExecute},
       {&aMent, "aMent", "Mentés", "Mentés", 4, &C::aMentExecute, nullptr, false},
       {&aNyomtat, "aNyomtat", "Mentés-Nyomtatás", "Nyomtatás", 10, &C::aNyomtatExecute},
       {&aTanadKeres, "aTanadKeres", "...", "Tanúsítványadó", -1, &C::aTanadKeresExecute}});
  // Hidden until the certificate print is bound.
  aNyomtat->SetVisible(false);
  context = new TTanusitvanyBase(shared_, this);
  factoryData = std::make_unique<TechnicalFactoryData>();
}

TdmCsakMeres::~TdmCsakMeres() {
  if (dmCsakMeres == this) dmCsakMeres = nullptr;
}

// A catalogue set through SetCatalogue wins over the global. BuildTechnicalGrid asks again at
// every build, so a change takes effect with the next grid.
TdmKdb* TdmCsakMeres::Catalogue() const { return catalogue_ != nullptr ? catalogue_ : dmKdb; }

// --- The page ---

int TdmCsakMeres::Init(bool startup) {
  TfraCsakMeres* f = frame_;
  // Without a frame the result is kOk as well, so zero alone does not prove that the page was
  // filled.
  VCL_SOFT_CHECK(f != nullptr, return kOk);
  *factoryData = TechnicalFactoryData{};
  factoryDataUsable = true;
  // Keeps both saves disabled until ApplySheetType has determined a validity for a chosen format.
  validityKnown_ = false;
  aAlvazszamKereses->SetEnabled(Has(rSave));
  aRendszamKereses->SetEnabled(Has(rPlateSearch));
  aNyomtat->SetEnabled(Has(rSave));

  certificate_page::ClearPage(
      *shared_, {f->VehicleLabels(), f->meMunkalapszam, f->meKMOraallas, f->laKelt, f->laErv, f->sgTechnikaiAdatok});
  f->lvSzemrevetelezes->ClearItems();
  measurementTypes.clear();
  builtRow5.clear();
  builtRow6.clear();
  f->cbOBD->setChecked(false);
  f->pOBD->hide();
  f->cbFelulvizsgalatMinositese->ClearItems();
  f->cbPlakettSzin->ClearItems();

  DbHandler* db = shared_->GetDbHandler();
  int rc = certificate_page::LoadQualificationsAndColours(db, qualifications, f->cbFelulvizsgalatMinositese,
                                                          plaqueColours, f->cbPlakettSzin);
  if (rc != kOk) return rc;
  certificate_page::ChooseFirst({f->cbFelulvizsgalatMinositese, f->cbPlakettSzin});
  f->cbFormatum->ClearItems();
  if ((rc = certificate_page::FillCodeList(db, sheetTypes, f->cbFormatum, &Igazololap_tipus::IGT_NEV)) != kOk)
    return rc;
  // The format follows the vehicle: nothing to choose before one is found.
  f->cbFormatum->SetItemIndex(-1);
  f->cbFormatum->setEnabled(false);

  ClearVehicleContext();
  LoadStation();
  context->CheckPersons();
  if (!startup) f->meMunkalapszam->setFocus();
  // The data rule takes over from the right set above.
  UpdateActions(true);
  ShowVehicleData();
  return kOk;
}

// Works without a frame too: the context, the validity flag and the subjective items are cleared
// before any control is touched. The grid and measurementTypes are left to the caller.
void TdmCsakMeres::ClearVehicleContext() {
  certificate_page::ClearVehicle(*context);
  validityKnown_ = false;
  subjectiveItems.clear();
  if (frame_ == nullptr) return;
  frame_->meMunkalapszam->SetText("");
  frame_->meKMOraallas->SetText("");
}

void TdmCsakMeres::ShowVehicleData() {
  TfraCsakMeres* f = frame_;
  VCL_SOFT_CHECK(f != nullptr, return);
  certificate_page::ShowVehicle(*context, f->VehicleLabels(), certificate_page::TypeText::Variant);
  // When the colour is chosen by hand the box is opened with nothing selected; otherwise it is
  // locked on the colour held in the context.
  const bool byHand = certificate_page::PlaqueColourChosenByHand(context->Gepjarmu_);
  f->cbPlakettSzin->setEnabled(byHand);
  if (byHand)
    f->cbPlakettSzin->SetItemIndex(-1);
  else
    certificate_page::SelectColour(f->cbPlakettSzin, plaqueColours, context->PlakettSzin);
}

int TdmCsakMeres::LoadStation() { return context->LoadStationPartners(); }

void TdmCsakMeres::aRendszamKeresesExecute() { VehicleSearch(28007); }

void TdmCsakMeres::aAlvazszamKeresesExecute() { VehicleSearch(28014); }

void TdmCsakMeres::VehicleSearch(int key) {
  TfraCsakMeres* f = frame_;
  // The old vehicle is gone before the search starts, so a search that finds nothing, or a vehicle
  // without sheet types, leaves the page without vehicle data.
  VCL_SOFT_CHECK(f != nullptr, return);
  // The work-sheet number typed before the search stays, as on the other certificate pages.
  const std::string workSheet = f->meMunkalapszam->Text();
  ClearVehicleContext();
  f->meMunkalapszam->SetText(workSheet);
  certificate_page::DropGrid(*f->sgTechnikaiAdatok);
  // Grid row r belongs to measurementTypes[r - 1], for example row 5 to index 4, so the list must
  // go together with the rows.
  measurementTypes.clear();
  if (!certificate_page::SearchVehicle(*context, key)) return;
  std::vector<std::string> types;
  context->ListFuelSheetTypes(types, context->Gepjarmu_);
  if (types.empty()) return;
  // The OBD panel belongs to the vehicle's class whatever the formats.
  f->cbOBD->setChecked(false);
  f->pOBD->setVisible(certificate_page::ObdOffered(context->Gepjarmu_));
  f->cbFormatum->SetItemIndex(-1);
  if (types.size() == 1) {
    for (size_t i = 0; i < sheetTypes.size(); ++i) {
      if (Text(sheetTypes[i].IGT_ID) != types[0]) continue;
      // An item's object is its index in sheetTypes, not its position in the box. If the vehicle's
      // only type is sheetTypes[1], the item whose object is 1 is selected, wherever it stands.
      for (int item = 0; item < f->cbFormatum->ItemCount(); ++item)
        if (f->cbFormatum->ItemObject(item) == static_cast<int32_t>(i)) f->cbFormatum->SetItemIndex(item);
      break;
    }
    f->cbFormatum->setEnabled(false);
  } else {
    // With several types nothing is selected yet: ApplySheetType below returns at once,
    // validityKnown_ stays false and the saves stay disabled until a format is chosen.
    f->cbFormatum->setEnabled(true);
  }
  ShowVehicleData();
  // Runs after the display because it determines the plaque colour anew and selects it in the box
  // itself.
  ApplySheetType();
  UpdateActions(true);
  shared_->UnsavedData = true;
  f->meMunkalapszam->setFocus();
}

// The type limits what the picker offers while the flag decides which person is loaded, so callers
// must pass a matching pair.
void TdmCsakMeres::PickEmployee(const std::string& type, bool clerk) {
  std::string id;
  if (!certificate_page::PickEmployee(shared_, frame_, CmPicker(), type, id)) return;
  if (clerk)
    context->LoadClerk(id);
  else
    context->LoadIssuer(id);
  // UpdateActions tests the texts in the person boxes, not the context, so the display is
  // refreshed first.
  ShowVehicleData();
  UpdateActions(true);
}

void TdmCsakMeres::aUgyintKeresExecute() { PickEmployee(ids::noxkalap::DOLGOZO_TIPUS::kClerk, true); }

void TdmCsakMeres::aTanadKeresExecute() { PickEmployee(ids::noxkalap::DOLGOZO_TIPUS::kIssuer, false); }

// --- What enables the saves ---

std::string TdmCsakMeres::SheetKind() const {
  if (frame_ == nullptr) return {};
  // No chosen format gives an empty kind, which IsTechnicalDataComplete treats as not diesel.
  const Igazololap_tipus* format = certificate_page::ChosenRow(frame_->cbFormatum, sheetTypes);
  return format != nullptr ? Text(format->CIK_ID) : std::string();
}

bool TdmCsakMeres::IsTechnicalDataEmpty() {
  VCL_SOFT_CHECK(frame_ != nullptr, return true);
  return technical_grid::IsEmpty(*frame_->sgTechnikaiAdatok);
}

bool TdmCsakMeres::IsTechnicalDataComplete() {
  VCL_SOFT_CHECK(frame_ != nullptr, return false);
  return technical_grid::IsComplete(*frame_->sgTechnikaiAdatok, *context, measurementTypes,
                                    SheetKind() == ids::noxkrakt::CIKK::kDieselSheet, frame_->cbOBD->isChecked());
}

// With apply false the rule is only evaluated and the buttons stay as they are. Since print
// requires save, the result equals save.
bool TdmCsakMeres::UpdateActions(bool apply) {
  TfraCsakMeres* f = frame_;
  VCL_SOFT_CHECK(f != nullptr, return false);
  const bool empty = IsTechnicalDataEmpty();
  const bool complete = IsTechnicalDataComplete();
  bool filled = true;
  // One blank text is enough to block both saves. The format is not in this list; validityKnown_
  // stands for it.
  for (const std::string& text : {f->ebUgyintezo->Text(), f->ebFelulvizsgalatVegzo->Text(), f->meMunkalapszam->Text(),
                                  f->meKMOraallas->Text(), f->cbPlakettSzin->Text()})
    if (certificate_page::Blank(text)) filled = false;
  const bool code3 = certificate_page::ChosenHas(f->cbFelulvizsgalatMinositese, qualifications, &Minosites::MIN_ID,
                                                 ids::noxknaplo::MINOSITES::kFailed);
  // Without a determined validity the save would store today as the validity date; both saves
  // need their right as well.
  const bool save = filled && (empty || complete) && validityKnown_ && Has(rSave);
  // With all texts filled, the validity known and the right held, an empty grid allows saving, but
  // printing only for kFailed. A complete grid allows both, and a partly filled one neither.
  const bool print = save && (complete || code3);
  if (apply) {
    aMent->SetEnabled(save);
    aNyomtat->SetEnabled(print);
  }
  return save || print;
}

int TdmCsakMeres::LoadSubjectiveChecks(const std::string& sheetKind) {
  VCL_SOFT_CHECK(frame_ != nullptr, return kDisconnected);
  // Fills subjectiveItems and the list view from the same load, so the two stay matched for the
  // given sheet kind.
  return technical_grid::LoadSubjectiveItems(shared_->GetDbHandler(), sheetKind, subjectiveItems,
                                             *frame_->lvSzemrevetelezes);
}
