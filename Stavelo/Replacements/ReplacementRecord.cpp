// The replacement measurement record: kind, serial, the 48 fields, the measured rows by type and
// the save parameters, stored by the model's save as a replacement.
#include "ReplacementRecord.h"

#include "DbIds/FixedIds.h"
#include "FieldText.h"

namespace {

using fieldtext::Text;
using measurement_record::Code;
using measurement_record::GridRow;

// One line of the tables below: it ties a measurement type to the map fields that
// BuildReplacementRecord fills from that type's grid row. An empty mark name means that nothing is
// marked at that point.
struct MeasuredRow {
  int type;
  const char* low;  // "" where the row gives only a maximum
  const char* high;
  const char* normal;
  const char* gas;
  const char* normalResult;
  const char* gasResult;
  const char* markBefore;  // the unset minimum marked before the results
  const char* markAfter;   // ... or after them
  bool obdSkips;
};

// Rows are found by type identifier, not by grid position, so a changed grid order does no harm
// here. Types 5, 6 and 8 have no minimum field to fill; their minimum gets a hash mark instead.
const MeasuredRow kPetrolRows[] = {
    {4, "GY_ALAPJARATI_FORDULATSZAM_MIN", "GY_ALAPJARATI_FORDULATSZAM_MAX", "N_ALAPJARATI_FORDULATSZAM",
     "G_ALAPJARATI_FORDULATSZAM", "N_ALAPJARATI_FORDULATSZAM_EID", "G_ALAPJARATI_FORDULATSZAM_EID", "", "", false},
    {5, "", "GY_ALAPJARATI_CO_MAX", "N_ALAPJARATI_CO", "G_ALAPJARATI_CO", "N_ALAPJARATI_CO_EID", "G_ALAPJARATI_CO_EID",
     "GY_ALAPJARATI_CO_MIN", "", true},
    {6, "", "GY_ALAPJARATI_CH_MAX", "N_ALAPJARATI_CH", "G_ALAPJARATI_CH", "N_ALAPJARATI_CH_EID", "G_ALAPJARATI_CH_EID",
     "GY_ALAPJARATI_CH_MIN", "", true},
    {7, "GY_EMELT_URESJARATI_FORDULATSZAM_MIN", "GY_EMELT_URESJARATI_FORDULATSZAM_MAX",
     "N_EMELT_URESJARATI_FORDULATSZAM", "G_EMELT_URESJARATI_FORDULATSZAM", "N_EMELT_URESJARATI_FORDULATSZAM_EID",
     "G_EMELT_URESJARATI_FORDULATSZAM_EID", "", "", false},
    {8, "", "GY_EMELT_URESJARATI_CO_MAX", "N_EMELT_URESJARATI_CO", "G_EMELT_URESJARATI_CO", "N_EMELT_URESJARATI_CO_EID",
     "G_EMELT_URESJARATI_CO_EID", "", "GY_EMELT_URESJARATI_CO_MIN", false},
    {9, "GY_LAMBDA_LEGVISZONY_MIN", "GY_LAMBDA_LEGVISZONY_MAX", "N_LAMBDA_LEGVISZONY", "G_LAMBDA_LEGVISZONY",
     "N_LAMBDA_LEGVISZONY_EID", "G_LAMBDA_LEGVISZONY_EID", "", "", false},
};

// Used for each certificate kind other than the profile's petrolKind. Type 16 has only a maximum,
// so its minimum is marked, after the results.
const MeasuredRow kDieselRows[] = {
    {13, "GY_LESZABALYOZAS_MIN", "GY_LESZABALYOZAS_MAX", "N_LESZABALYOZAS", "G_LESZABALYOZAS", "N_LESZABALYOZAS_EID",
     "G_LESZABALYOZAS_EID", "", "", false},
    {16, "", "GY_FENYELNYELES_MAX", "N_FENYELNYELES", "G_FENYELNYELES", "N_FENYELNYELES_EID", "G_FENYELNYELES_EID", "",
     "GY_FENYELNYELES_MIN", false},
};

// The old sheet as displayed with every "-" taken out.
std::string WithoutDashes(std::string text) {
  // Each pass removes one dash, so the loop ends when none is left: "D-12-34" becomes "D1234".
  for (size_t dash = text.find('-'); dash != std::string::npos; dash = text.find('-')) text.erase(dash, 1);
  return text;
}

}  // namespace

const ReplacementProfile& ReplacementProfile::ProofSheet() {
  // A static local, so the reference stays valid until the program ends and a page's profile can
  // keep a pointer to it.
  static const ReplacementProfile profile{"I", ids::noxkmuszer::TAN_FAJTA::kIB,
                                          ids::noxkmuszer::MERES_TIPUS_CSOPORT::kSheetReplacement, false};
  return profile;
}

const ReplacementProfile& ReplacementProfile::Plaque() {
  static const ReplacementProfile profile{"P", ids::noxkmuszer::TAN_FAJTA::kPB,
                                          ids::noxkmuszer::MERES_TIPUS_CSOPORT::kPlaqueReplacement, true};
  return profile;
}

// The grid columns follow one another from startColumn: with 1, the limit comes from column 1, the
// normal value from 2 and the gas value from 3.
void StoreGridRow(QelMuszMap& map, const GridRow& row, int startColumn, std::string& err, const std::string& lowField,
                  const std::string& highField, const std::string& normalField, const std::string& gasField,
                  const std::string& group) {
  std::string low, high;
  const std::string text = measurement_record::CellText(row, startColumn);
  measurement_record::SetFactoryLimits(map, text, lowField, highField, err, low, high);
  int column = startColumn;
  for (const std::string& field : {normalField, gasField}) {
    const int at = measurement_record::StoredColumn(map, group, field);
    int mapRow = 0;
    // A field without a stored column or without a row in the map is passed over, and the column
    // does not advance for it.
    if (at == 0 || !map.FindFieldRow(field, mapRow)) continue;
    ++column;
    map.SetData(group, at, mapRow, measurement_record::CellText(row, column));
    map.SetCellHashMark(group, at, mapRow, true);
  }
}

// The order matters: the map is prepared, then takes its serial, and only then are fields,
// measured rows and parameters filled. A failing preparation or serial returns its code at once,
// with params untouched.
int BuildReplacementRecord(const ReplacementProfile& profile, const ReplacementInput& in, int32_t connection,
                           const measurement_record::Services& services, QelMuszMap& map,
                           QelMuszMap::SaveParams& params) {
  namespace mr = measurement_record;
  const mr::Context& c = in.context;
  std::string err;
  if (const int rc = mr::PrepareMap(map, connection, c, profile.letter, services, false, err); rc != 0) return rc;
  const std::string sheetNumber = WithoutDashes(in.oldSheetDisplay);
  if (const int rc = mr::TakeSerial(map, services, err); rc != 0) return rc;

  mr::FormTexts form;
  form.odometer = in.odometer;
  form.make = in.make;
  form.workSheet = in.workSheet;
  // The plaque page records the replacement log and the old sheet's number; the proof-sheet page
  // records the chosen log and the new sheet.
  form.logNumber = profile.plaque ? in.replacementLogNumber : in.logText;
  form.sheetNumber = profile.plaque ? sheetNumber : in.newSheetText;
  form.plaqueColour = in.plaqueColour;
  form.validity = in.validity;
  form.issueDate = in.issueDate;
  mr::SetIdentificationFields(map, c, form, err);
  map.SetValue("POTLAS_OK", Text(in.reason.PPO_NEV), &err);
  map.SetValue("POTLAS_OK_ID", Text(in.reason.PPO_ID), &err);
  // The plaque page stores the displayed number without dashes, the proof-sheet page the edit's
  // own value, unchanged.
  map.SetValue("LEJART_IGLAP_SORSZAM", profile.plaque ? sheetNumber : in.oldSheetValue, &err);

  const bool petrol = map.GetTanusitvanyTipus() == profile.petrolKind;
  for (const MeasuredRow& r : petrol ? std::vector<MeasuredRow>(std::begin(kPetrolRows), std::end(kPetrolRows))
                                     : std::vector<MeasuredRow>(std::begin(kDieselRows), std::end(kDieselRows))) {
    // With OBD the CO and CH cells of types 5 and 6 hold no measured numbers, so nothing of these
    // rows is written: no limits, values, results or marks.
    if (r.obdSkips && in.obd) continue;
    const GridRow* row = mr::FindGridRow(in.grid, Code(r.type));
    // A type that the grid does not show is no error; its fields simply get nothing here.
    if (row == nullptr) continue;
    StoreGridRow(map, *row, 1, err, r.low, r.high, r.normal, r.gas, profile.group);
    if (*r.markBefore) map.SetHashMark(r.markBefore, true);
    // Nothing is evaluated at this point: both results are set to passed, the gas one also for a
    // vehicle without a gas column. Save has run CheckTechnicalData before its transaction, and a
    // refused row never gets this far.
    map.SetValue(r.normalResult, ids::noxkmuszer::ERTEKELES::kPassed, &err);
    map.SetValue(r.gasResult, ids::noxkmuszer::ERTEKELES::kPassed, &err);
    if (*r.markAfter) map.SetHashMark(r.markAfter, true);
  }

  // The common parameters come first because this assignment replaces the whole set; the keys
  // below are added to it or override it.
  params = mr::CommonParams(c, form);
  params["CSAK_MERES"] = "2";
  params["ELSOFORG"] = "0";
  params["NAP_SZAM"] = profile.plaque ? Text(c.log.NAP_SZAM) : in.logText;
  params["TANA_DOL_ID"] = Text(c.clerk.DOL_ID);
  params["PPO_ID"] = Text(in.reason.PPO_ID);
  // The plaque page names the certificate created in this save, the proof-sheet page the existing
  // one found by its sheet.
  params["TAN_ID"] = profile.plaque ? c.createdCertificateId : Text(c.certificate.TAN_ID);
  params["IGAZOLOLAPSZAM"] = profile.plaque ? sheetNumber : in.newSheetText;
  return 0;
}

int StoreReplacementRecord(const ReplacementProfile& profile, const ReplacementInput& input, int32_t connection,
                           const measurement_record::Services& services) {
  QelMuszMap map;
  QelMuszMap::SaveParams params;
  // A failing build stores nothing. Its code, like that of the store, goes back through
  // StoreFieldMap as the last step of WriteSave, so Save ends the transaction without a commit.
  if (const int rc = BuildReplacementRecord(profile, input, connection, services, map, params); rc != 0) return rc;
  std::string err;
  return measurement_record::Store(map, params, services, err);
}
