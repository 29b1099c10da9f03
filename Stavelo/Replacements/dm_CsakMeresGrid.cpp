// The measurement-only grid: the format's subjective list, grid, validity and plaque colour; the
// grid built from the measurement types of the format's sheet kind with the factory column from
// the catalogue placed by measurement type; the checks before a save; and the typed factory
// limits read back into the factory-data block.
#include <charconv>
#include <cstdlib>

#include <QCheckBox>
#include <QLabel>

#include "AutoDataSt.h"
#include "CertificatePage.h"
#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "IssuingCodes.h"
#include "TdmKdb.h"
#include "TdmShared.h"
#include "TechnicalGrid.h"
#include "Utanusitvanybase.h"
#include "Vcl/ComboBox.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "Win/TDateTime.h"
#include "dm_CsakMeres.h"
#include "fra_CsakMeres.h"

namespace {

using namespace issuingcodes;
using fieldtext::SetText;
using fieldtext::Text;

// The number of a code row's id ("…05" is 5); -1 for an id that is no code.
int TypeNumber(const std::string& id) {
  if (id.size() != 23 || id.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::atoi(id.c_str() + 12);
}

// Whole-text conversions, without the process locale: false when the text is not one number.
bool WholeNumber(const std::string& text, int32_t& value) {
  if (text.empty()) return false;
  int32_t v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  value = v;
  return true;
}

// A decimal with a decimal comma.
bool CommaNumber(std::string text, double& value) {
  if (text.empty() || text.find('.') != std::string::npos) return false;
  const size_t comma = text.find(',');
  if (comma != std::string::npos) text[comma] = '.';
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  value = v;
  return true;
}

}  // namespace

int TdmCsakMeres::RowOfType(int type) const {
  for (size_t i = 0; i < measurementTypes.size(); ++i)
    if (TypeNumber(Text(measurementTypes[i].MTIP_ID)) == type) return static_cast<int>(i) + 1;
  return 0;
}

void TdmCsakMeres::ApplySheetType() {
  TfraCsakMeres* f = frame_;
  if (f == nullptr || f->cbFormatum->ItemIndex() < 0) return;
  // One petrol or diesel criterion for the whole page: the format's sheet kind.
  const std::string kind = SheetKind();
  LoadSubjectiveChecks(kind);
  BuildTechnicalGrid(kind);
  const TTanusitvanyBase::Gepjarmu& v = context->Gepjarmu_;
  const int year = std::atoi(std::to_string(v.GJ_FORGALOMBA).substr(0, 4).c_str());
  std::string use = Text(v.SZH_ID);
  if (std::atol(use.c_str()) > 2) use = ids::noxknaplo::SZOLG_HASZ::kUse02;
  ValidityResult validity;
  validityKnown_ = shared_->CheckValidity(year, Text(v.HA_ID), Text(v.KVO_ID), use, kind, Text(v.MKK_ID), validity);
  context->ErvenyessegEv = validity.years;
  context->PlakettSzin = validity.plaqueColour;
  TDateTime now;
  shared_->GetServerDateTime(now);
  f->laKelt->setText(vcl::ToQt(certificate_page::DateText(now)));
  if (validityKnown_) {
    f->laErv->setText(vcl::ToQt(certificate_page::DateText(now, validity.years)));
  } else {
    shared_->ShowInfo("Csak mérés", "Figyelem",
                      "Az autóadatok alapján a plakettszín és az évjárat nem meghatározható!");
    f->laErv->setText("__.__.__");
  }
  certificate_page::SelectColour(f->cbPlakettSzin, plaqueColours, context->PlakettSzin);
}

int TdmCsakMeres::BuildTechnicalGrid(const std::string& sheetKind) {
  VCL_SOFT_CHECK(frame_ != nullptr, return kDisconnected);
  vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  // Every build starts from an empty block: another vehicle's values never survive into this one.
  *factoryData = TechnicalFactoryData{};
  factoryDataUsable = true;
  builtRow5.clear();
  builtRow6.clear();
  if (const int rc = technical_grid::BuildRows(*grid, shared_->GetDbHandler(), Text(context->Gepjarmu_.HA_ID),
                                               sheetKind, measurementTypes))
    return rc;

  const std::string model = Text(context->Gepjarmu_.KDB_ID);
  bool au = false;
  const std::vector<AutoDataSt> lines = technical_grid::CatalogueLines(Catalogue(), model, au);
  const bool petrolLayout = sheetKind == ids::noxkrakt::CIKK::kPetrolSheet;
  *factoryData = ReadFactoryData(lines, au, petrolLayout);
  // Each value beside its own measurement type: petrol types 01-10, diesel types 11-18.
  for (const auto& [slot, text] : technical_grid::FactoryColumn(*factoryData, petrolLayout))
    technical_grid::PutFactoryText(*grid, *context, measurementTypes, RowOfType(petrolLayout ? slot : slot + 10), text);
  technical_grid::KeepObdRows(*grid, builtRow5, builtRow6);
  return kOk;
}

bool TdmCsakMeres::CheckTechnicalData() {
  VCL_SOFT_CHECK(frame_ != nullptr, return false);
  const Minosites* qualification = certificate_page::ChosenRow(frame_->cbFelulvizsgalatMinositese, qualifications);
  const std::string id = qualification != nullptr ? Text(qualification->MIN_ID) : std::string();
  // Only a passing or failing qualification is checked against the limits.
  if (id != ids::noxknaplo::MINOSITES::kPassed && id != ids::noxknaplo::MINOSITES::kPassedWithRepair) return true;
  const vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  if (grid->ColCount() <= 2) return false;
  return technical_grid::CheckRows(*context, *grid, measurementTypes, frame_->cbOBD->isChecked(), false);
}

void TdmCsakMeres::StoreFactoryValue(int row, const std::string& text, bool petrolLayout) {
  petrol = petrolLayout;
  const technical_grid::FactoryText t = technical_grid::SplitFactoryText(text);
  // The row's measurement type says which value it is, wherever the table puts it.
  const int type = TypeNumber(technical_grid::RowType(measurementTypes, row));
  const int slot = petrolLayout ? (type >= 1 && type <= 10 ? type : 0) : (type >= 11 && type <= 18 ? type - 10 : 0);
  TechnicalFactoryData& d = *factoryData;
  bool ok = true;
  // Without a dash the text is the maximum and must be a number; after a dash the maximum is
  // taken only when something follows it.
  auto ints = [&](int32_t& min, int32_t& max) {
    if (!t.interval) {
      ok = WholeNumber(t.high, max);
      if (ok) min = 0;
      return;
    }
    ok = WholeNumber(t.low, min);
    if (ok && !t.high.empty()) ok = WholeNumber(t.high, max);
  };
  auto reals = [&](double& min, double& max) {
    if (!t.interval) {
      ok = CommaNumber(t.high, max);
      if (ok) min = 0;
      return;
    }
    ok = CommaNumber(t.low, min);
    if (ok && !t.high.empty()) ok = CommaNumber(t.high, max);
  };
  if (petrolLayout) {
    switch (slot) {
      case 1: ok = WholeNumber(t.kept, d.engineTemperature); break;
      case 2: SetText(d.ignitionAdvance, text.substr(0, 30)); break;
      case 3: SetText(d.dwellAngle, text.substr(0, 30)); break;
      case 4: ints(d.idleSpeedMin, d.idleSpeedMax); break;
      case 5: reals(d.idleCoMin, d.idleCoMax); break;
      case 6: ok = CommaNumber(t.kept, d.idleHcMax); break;
      case 7: ints(d.raisedIdleSpeedMin, d.raisedIdleSpeedMax); break;
      case 8: ok = CommaNumber(t.kept, d.raisedIdleCoMax); break;
      case 9:
        d.lambdaMin = d.lambdaMax = 0;
        if (t.kept != "---") reals(d.lambdaMin, d.lambdaMax);
        break;
      case 10:
        if (t.kept != "---") reals(d.calculatedLambdaMin, d.calculatedLambdaMax);
        break;
      default: break;
    }
  } else {
    switch (slot) {
      case 1: ok = WholeNumber(t.kept, d.engineTemperature); break;
      case 2: ints(d.idleSpeedMin, d.idleSpeedMax); break;
      case 3: ints(d.cutOffSpeedMin, d.cutOffSpeedMax); break;
      case 4:
        d.speedHold = 0;
        ok = CommaNumber(t.kept, d.speedHold);
        break;
      case 5:
        d.conditioningTime = 0;
        ok = CommaNumber(t.kept, d.conditioningTime);
        break;
      case 6: ok = CommaNumber(t.kept, d.opacityMax); break;
      case 7: d.measuringMode = text.empty() ? 0 : text[0]; break;
      case 8: d.probeSize = text.empty() ? 0 : text[0]; break;
      default: break;
    }
  }
  // A value that did not convert: the block no longer says what the station typed.
  if (!ok) factoryDataUsable = false;
}
