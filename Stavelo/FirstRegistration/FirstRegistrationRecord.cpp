// The first-registration measurement record: kind by class, serial, identification fields, the
// grid's factory intervals by measurement type and the save parameters, stored as a first
// registration.
#include "FirstRegistrationRecord.h"

#include <cstdio>

#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "Vcl/EditMask.h"

namespace {

using fieldtext::Text;
using measurement_record::Code;
using measurement_record::GridRow;

struct IntervalRow {
  int type;
  const char* low;
  const char* high;
  const char* normal;
  const char* gas;
  const char* normalResult;
  const char* gasResult;
};

const IntervalRow kPetrolRows[] = {
    {4, "GY_ALAPJARATI_FORDULATSZAM_MIN", "GY_ALAPJARATI_FORDULATSZAM_MAX", "N_ALAPJARATI_FORDULATSZAM",
     "G_ALAPJARATI_FORDULATSZAM", "N_ALAPJARATI_FORDULATSZAM_EID", "G_ALAPJARATI_FORDULATSZAM_EID"},
    {5, "GY_ALAPJARATI_CO_MIN", "GY_ALAPJARATI_CO_MAX", "N_ALAPJARATI_CO", "G_ALAPJARATI_CO", "N_ALAPJARATI_CO_EID",
     "G_ALAPJARATI_CO_EID"},
    // Idle HC has only a maximum: the whole text goes into it.
    {6, "GY_ALAPJARATI_CH_MAX", "GY_ALAPJARATI_CH_MAX", "N_ALAPJARATI_CH", "G_ALAPJARATI_CH", "N_ALAPJARATI_CH_EID",
     "G_ALAPJARATI_CH_EID"},
    {7, "GY_EMELT_URESJARATI_FORDULATSZAM_MIN", "GY_EMELT_URESJARATI_FORDULATSZAM_MAX",
     "N_EMELT_URESJARATI_FORDULATSZAM", "G_EMELT_URESJARATI_FORDULATSZAM", "N_EMELT_URESJARATI_FORDULATSZAM_EID",
     "G_EMELT_URESJARATI_FORDULATSZAM_EID"},
    {8, "GY_EMELT_URESJARATI_CO_MIN", "GY_EMELT_URESJARATI_CO_MAX", "N_EMELT_URESJARATI_CO", "G_EMELT_URESJARATI_CO",
     "N_EMELT_URESJARATI_CO_EID", "G_EMELT_URESJARATI_CO_EID"},
    {9, "GY_LAMBDA_LEGVISZONY_MIN", "GY_LAMBDA_LEGVISZONY_MAX", "N_LAMBDA_LEGVISZONY", "G_LAMBDA_LEGVISZONY",
     "N_LAMBDA_LEGVISZONY_EID", "G_LAMBDA_LEGVISZONY_EID"},
};

const IntervalRow kDieselRows[] = {
    {13, "GY_LESZABALYOZAS_MIN", "GY_LESZABALYOZAS_MAX", "N_LESZABALYOZAS_0", "G_LESZABALYOZAS_0",
     "N_LESZABALYOZAS_EID", "G_LESZABALYOZAS_EID"},
    {16, "GY_FENYELNYELES_MIN", "GY_FENYELNYELES_MAX", "N_FENYELNYELES_0", "G_FENYELNYELES_0", "N_FENYELNYELES_EID",
     "G_FENYELNYELES_EID"},
};

constexpr const char* kUndetermined = "__.__.__";

}  // namespace

std::string MidpointInMask(const std::string& low, const std::string& high, const std::string& mask) {
  const long double mid = (QelMuszMap::StrToDouble(low) + QelMuszMap::StrToDouble(high)) / 2;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(mid));
  std::string text = buffer;
  for (size_t i = 0; i < text.size() && i < mask.size(); ++i)
    if (text[i] == '.' && mask[i] == ',') text[i] = ',';
  if (!mask.empty()) text = vcl::EditMask(mask).EditTextFromValue(text);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

void StoreIntervalInMap(QelMuszMap& map, const GridRow& row, int column, std::string& err, const std::string& lowField,
                        const std::string& highField, const std::string& normalField, const std::string& gasField,
                        const std::string& group) {
  std::string low, high;
  const std::string text = measurement_record::CellText(row, column);
  measurement_record::SetFactoryLimits(map, text, lowField, highField, err, low, high);
  for (const std::string& field : {normalField, gasField}) {
    const int at = measurement_record::StoredColumn(map, group, field);
    int mapRow = 0;
    if (at == 0 || !map.FindFieldRow(field, mapRow)) continue;
    map.SetData(group, at, mapRow, MidpointInMask(low, high, map.GetCellEditMask(group, at, mapRow)));
  }
}

int BuildFirstRegistrationRecord(const FirstRegistrationInput& in, int32_t connection,
                                 const measurement_record::Services& services, QelMuszMap& map,
                                 QelMuszMap::SaveParams& params, measurement_record::OpenedDatabases* opened) {
  namespace mr = measurement_record;
  const mr::Context& c = in.context;
  std::string err;
  if (const int rc = mr::PrepareMap(map, connection, c, in.listedClass ? "U" : "F", services, true, err, opened);
      rc != 0)
    return rc;
  const std::string kind = map.GetTanusitvanyTipus();
  // A two-stroke vehicle is certified only under its own kind.
  namespace kinds = ids::noxkmuszer::TAN_FAJTA;
  if (in.listedClass && kind != kinds::k2U) {
    if (services.showError) services.showError("Hiba!", "Kétütemü dízeles autó nem helyezhető forgalomba!");
    return 10002;
  }
  if (const int rc = mr::TakeSerial(map, services, err); rc != 0) return rc;

  mr::FormTexts form;
  form.odometer = in.odometer;
  form.make = in.make;
  form.workSheet = in.workSheet;
  form.logNumber = in.logText;
  form.sheetNumber = in.sheetText;
  form.plaqueColour = in.plaqueColour;
  form.validity = in.validity == kUndetermined ? std::string() : in.validity;
  form.issueDate = in.issueDate;
  mr::SetIdentificationFields(map, c, form, err);

  const bool petrol = in.listedClass || kind == kinds::kEB || kind == kinds::kE3 || kind == kinds::kE4;
  namespace groups = ids::noxkmuszer::MERES_TIPUS_CSOPORT;
  const std::string group = in.listedClass ? groups::kTwoStroke : groups::kFirstRegistrationParameters;
  for (const IntervalRow& r : petrol ? std::vector<IntervalRow>(std::begin(kPetrolRows), std::end(kPetrolRows))
                                     : std::vector<IntervalRow>(std::begin(kDieselRows), std::end(kDieselRows))) {
    const GridRow* row = mr::FindGridRow(in.grid, Code(r.type));
    if (row == nullptr) continue;
    StoreIntervalInMap(map, *row, 1, err, r.low, r.high, r.normal, r.gas, group);
    map.SetValue(r.normalResult, ids::noxkmuszer::ERTEKELES::kPassed, &err);
    map.SetValue(r.gasResult, ids::noxkmuszer::ERTEKELES::kPassed, &err);
  }

  params = mr::CommonParams(c, form);
  params["CSAK_MERES"] = "3";
  params["ELSOFORG"] = "1";
  params["TANA_DOL_ID"] = Text(c.issuer.DOL_ID);
  params["PPO_ID"] = "";
  params["TAN_ID"] = Text(c.certificate.TAN_ID);
  params["IGAZOLOLAPSZAM"] = in.sheetText;
  return 0;
}

int StoreFirstRegistrationRecord(const FirstRegistrationInput& input, int32_t connection,
                                 const measurement_record::Services& services,
                                 measurement_record::OpenedDatabases* opened) {
  QelMuszMap map;
  QelMuszMap::SaveParams params;
  if (const int rc = BuildFirstRegistrationRecord(input, connection, services, map, params, opened); rc != 0) return rc;
  std::string err;
  return measurement_record::Store(map, params, services, err);
}
