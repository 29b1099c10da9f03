// The certificate print module: code tables loaded once, the print data filled in four steps
// (certificate, names, log and replacement links, the rest), then the chosen layout previewed or
// printed. A failed read stops the print, so no official form leaves half-filled.
#include "TdmStatNox.h"

#include <charconv>
#include <cstring>
#include <optional>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "PrintPreview/Frm_qelpreview.h"
#include "QelDbApi/ResultCodes.h"
#include "RecordText_p.h"
#include "Report/Printables.h"
#include "Report/Printers.h"
#include "TanShared.h"
#include "TdmShared.h"
#include "TfrmTanPrintView.h"
#include "Vcl/MessageBox.h"

// Set by the first TdmStatNox constructed and reset to null when that same instance is destroyed;
// the module does not own itself through this pointer.
TdmStatNox* dmStatNox = nullptr;

namespace {

namespace nap = dbs::noxknaplo;
namespace napids = ids::noxknaplo;
constexpr int kStatNaplo = nap::kDbNumber;
// The FindList callers below accept this code as an empty list, since a certificate may have no
// replacement links or measured rows. The FindRec callers make no such exception: there a missing
// record stops the print like any other error.
constexpr int kStatNotFound = dbcode::kNotFound;

using report::FieldType;

// A stop of the print with the text the user sees.
struct PrintStop {
  // Shown as it stands under kPrintCaption by the handler in PrintCertificate, so a throwing step
  // must put the complete message here.
  std::string text;
};

// One column of cdsTanusitvany. The size is the text length and is 0 for Integer columns.
// CreateFields applies the visible flag in a second pass, after the columns exist.
struct FieldSpec {
  const char* name;
  FieldType type;
  int size;
  bool visible;
};

// Fields of the certificate, names from the code tables and derived texts; dates are texts.
const FieldSpec kLeadingFields[] = {
    {"TAN_ID", FieldType::String, 23, false},          {"TAN_RENDSZAM", FieldType::String, 7, true},
    {"TAN_GYARTMANY", FieldType::String, 15, true},    {"TAN_TIPUSKOD", FieldType::String, 40, true},
    {"TAN_TIPUSKIVITEL", FieldType::String, 30, true}, {"TAN_ALVAZSZAM", FieldType::String, 30, true},
    {"TAN_MOTORSZAM", FieldType::String, 30, true},    {"TAN_MOTORKOD", FieldType::String, 30, true},
    {"TAN_GYARTASI_EV", FieldType::Integer, 0, true},  {"TAN_FORGALOMBA", FieldType::String, 80, true},
    {"TAN_UF_NEV", FieldType::String, 80, true},       {"TAN_KILOMETER", FieldType::Integer, 0, true},
    {"TAN_KIALLITAS", FieldType::String, 11, true},    {"TAN_ERVENYES", FieldType::String, 11, true},
    {"TAN_UGYINTEZO", FieldType::String, 30, true},    {"TAN_TANADO", FieldType::String, 30, true},
    {"TAN_GYARTMANYKOD", FieldType::String, 40, true}, {"TAN_MUNKALAPSZAM", FieldType::Integer, 0, true},
    {"TAN_UGYINTEZONEV", FieldType::String, 80, true}, {"TAN_TANADONEV", FieldType::String, 80, true},
    {"TAN_FH_NEV", FieldType::String, 80, true},       {"TAN_REGIIGLAP", FieldType::String, 30, true},
    {"PPO_ID", FieldType::String, 23, true},           {"MIN_NEV", FieldType::String, 80, true},
    {"HA_NEV", FieldType::String, 80, true},           {"MKK_KOD", FieldType::String, 2, true},
    {"BES_NEV", FieldType::String, 180, true},         {"GJF_NEV", FieldType::String, 80, true},
    {"SZH_NEV", FieldType::String, 80, true},          {"KVO_KOD", FieldType::Integer, 0, true},
    {"cPLASZ_NEV", FieldType::String, 30, true},       {"cPPO_NEV", FieldType::String, 80, true},
    {"NAP_SZAM", FieldType::String, 14, true},         {"cUF_CIM", FieldType::String, 80, true},
    {"cVIZSGHELY_CIM", FieldType::String, 80, true},   {"cS_EM_CSOK_EGY", FieldType::String, 40, true},
    {"cS_ALT_KORNY_ALL", FieldType::String, 40, true}, {"cS_KAT_GEP_TUZ", FieldType::String, 40, true},
    {"cS_MIL_LAMP_MUK", FieldType::String, 40, true},  {"cS_TOLT_RUD_MUK", FieldType::String, 40, true},
    {"cIGLAP_SZAM", FieldType::String, 20, true},
};

// Carried by the data set and left empty by the print.
const FieldSpec kTrailingFields[] = {
    {"TAN_UF_IRSZAM", FieldType::String, 30, true},    {"TAN_UF_TELEPUL", FieldType::String, 30, true},
    {"TAN_UF_KUZTERHSZ", FieldType::String, 80, true}, {"TAN_LETREHOZAS", FieldType::String, 11, true},
    {"TAN_NYOMTATHATO", FieldType::Integer, 0, true},  {"TAN_FH_IRSZ", FieldType::String, 30, true},
    {"TAN_FH_TELEPUL", FieldType::String, 80, true},   {"TAN_FH_KOZTERHSZ", FieldType::String, 80, true},
    {"PLASZ_ID", FieldType::String, 23, true},         {"GYI_ID", FieldType::String, 23, false},
    {"SZH_ID", FieldType::String, 23, false},          {"GJF_ID", FieldType::String, 23, false},
    {"MKK_ID", FieldType::String, 23, false},          {"HA_ID", FieldType::String, 23, false},
    {"KVO_ID", FieldType::String, 23, false},          {"MIN_ID", FieldType::String, 23, false},
    {"BES_ID", FieldType::String, 23, false},          {"NAP_ID", FieldType::String, 23, false},
    {"NAT_ID", FieldType::String, 23, false},
};

// A measurement type's quantity: field suffix, sizes of the factory, limit, normal and gas
// fields (0: no such field), and the row label with its layout.
struct Quantity {
  const char* mtipId;
  // Joined to each entry of kPrefixes to form a column name: "LAMBDA" gives cOG_LAMBDA,
  // cOS_LAMBDA, cOM_LAMBDA and cOZ_LAMBDA.
  const char* suffix;
  // Indexed like kPrefixes, so the two orders must change together.
  int sizes[4];
  // Picks the form layout whose label SetMeasurementCaptions writes: true for PrintViewD, false
  // for PrintViewB. It plays no part in choosing the data column.
  bool diesel;
  const char* label;
};

// A petrol and a diesel type may share a suffix, as the two MOT_HOM and the two ALAPJ_FORD rows
// do. They then share the same columns, and the row listed first decides their sizes, because
// CreateFields skips a name that already exists.
const Quantity kQuantities[] = {
    {napids::MERES_TIPUS::kEngineTemperature, "MOT_HOM", {20, 20, 20, 20}, false, "qrlMotHomB"},
    {napids::MERES_TIPUS::kDieselEngineTemperature, "MOT_HOM", {20, 20, 20, 20}, true, "qrlMotHomD"},
    {napids::MERES_TIPUS::kIgnitionAdvance, "ALAP_ELOGY", {15, 15, 15, 15}, false, "qrlAlapElogy"},
    {napids::MERES_TIPUS::kDwellAngle, "ZARSZOG", {15, 15, 15, 15}, false, "qrlZarszog"},
    {napids::MERES_TIPUS::kIdleSpeed, "ALAPJ_FORD", {20, 10, 10, 20}, false, "qrlAlapjFordB"},
    {napids::MERES_TIPUS::kDieselIdleSpeed, "ALAPJ_FORD", {20, 10, 10, 20}, true, "qrlAlapjFordD"},
    {napids::MERES_TIPUS::kIdleCo, "ALAPJ_CO", {10, 10, 10, 20}, false, "qrlAlapjCo"},
    {napids::MERES_TIPUS::kIdleHc, "ALAPJ_CH", {10, 10, 10, 20}, false, "qrlAlapjCh"},
    {napids::MERES_TIPUS::kRaisedIdleSpeed, "EMEL_UJAR_FORD", {10, 10, 20, 20}, false, "qrlEmelUjarFord"},
    {napids::MERES_TIPUS::kRaisedIdleCo, "EMEL_UJAR_CO", {20, 20, 10, 20}, false, "qrlEmelUjarCo"},
    {napids::MERES_TIPUS::kLambda, "LAMBDA", {20, 20, 20, 20}, false, "qrlLambda"},
    {napids::MERES_TIPUS::kComputedLambda, "LAMBDA_SZAM", {20, 20, 20, 20}, false, "qrlLambdaSzam"},
    {napids::MERES_TIPUS::kGovernedSpeed, "LE_FORD", {20, 20, 20, 20}, true, "qrlLeFord"},
    {napids::MERES_TIPUS::kGovernedSpeedHold, "LE_FORD_IDO", {20, 20, 20, 20}, true, "qrlLeFordIdo"},
    {napids::MERES_TIPUS::kAccelerationTime, "GYORS_IDO", {20, 20, 20, 20}, true, "qrlGyorsIdo"},
    {napids::MERES_TIPUS::kOpacity, "GEPK_FUST_JELL", {20, 20, 20, 20}, true, "qrlGepkFustJell"},
    {napids::MERES_TIPUS::kInstrumentCharacteristic, "MER_ALK_MJEL", {0, 0, 20, 0}, true, "qrlMerAlkMjel"},
    {napids::MERES_TIPUS::kProbeMark, "ALK_SZONDA", {0, 0, 10, 0}, true, "qrlAlkSzonda"},
    {napids::MERES_TIPUS::kFreeFlowDiameter, "SZARAM_MUSZ_ATM", {0, 0, 20, 0}, true, "qrlSzaramMuszAtm"},
};
// The order is factory value, limit, normal result, gas result. Quantity::sizes and the texts
// array in FillRest follow the same order and are read with the same index.
constexpr const char* kPrefixes[4] = {"cOG_", "cOS_", "cOM_", "cOZ_"};

// Returns null for a measurement type without a row in kQuantities; both callers skip such a type,
// so it neither fills a column nor captions a label. The pointer refers to the static table and
// stays valid.
const Quantity* FindQuantity(const std::string& mtipId) {
  for (const Quantity& q : kQuantities)
    if (mtipId == q.mtipId) return &q;
  return nullptr;
}

// The subjective item's field; null for an item the layouts do not print.
const char* SubjectiveField(const std::string& svtId) {
  // Petrol and diesel variants of an item lead to one column, so a certificate needs only one set
  // of subjective columns for both layouts.
  static const struct {
    const char* id;
    const char* field;
  } kItems[] = {
      {napids::SZUBJ_VIZS_TIP::kPetrolEmissionControl, "cS_EM_CSOK_EGY"},
      {napids::SZUBJ_VIZS_TIP::kDieselEmissionControl, "cS_EM_CSOK_EGY"},
      {napids::SZUBJ_VIZS_TIP::kPetrolGeneralState, "cS_ALT_KORNY_ALL"},
      {napids::SZUBJ_VIZS_TIP::kDieselGeneralState, "cS_ALT_KORNY_ALL"},
      {napids::SZUBJ_VIZS_TIP::kFillerNeckRestrictor, "cS_KAT_GEP_TUZ"},
      {napids::SZUBJ_VIZS_TIP::kPetrolMilLamp, "cS_MIL_LAMP_MUK"},
      {napids::SZUBJ_VIZS_TIP::kDieselMilLamp, "cS_MIL_LAMP_MUK"},
      {napids::SZUBJ_VIZS_TIP::kFuelRackLinkage, "cS_TOLT_RUD_MUK"},
  };
  for (const auto& item : kItems)
    if (svtId == item.id) return item.field;
  return nullptr;
}

using print::DateText;
using print::Decimal;

// Writers store yyyymmdd; a six-digit yyyymm is read as year and month.
std::string RegistrationText(int32_t value) {
  // Seven or more digits mean that a day is present. 20150312 is split by 10000 into year 2015 and
  // by 100, then modulo 100, into month 3; 201503 falls below the limit and gives the same year
  // and month. The day is never printed. Both signs are tested so that a negative value is split
  // by its digit count too.
  const bool fullDate = value >= 1000000 || value <= -1000000;
  const int32_t year = fullDate ? value / 10000 : value / 100;
  const int32_t month = fullDate ? (value / 100) % 100 : value % 100;
  return Decimal(year) + "." + Decimal(month) + ".";
}

// The whole trimmed text as a decimal integer; false for anything else.
bool WholeInteger(const std::string& text, int& value) {
  // std::from_chars does not skip leading blanks, so spaces and tabs are cut here first. Text that
  // is empty or all blanks is refused before any pointer is formed.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const size_t last = text.find_last_not_of(" \t");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  const auto res = std::from_chars(begin, end, value);
  // Requiring the parse to end exactly at the last character refuses partly numeric text: " 65 "
  // gives 65, while "65,5" stops at the comma and returns false. In that second case value has
  // already been set to 65, so a caller must test the result before using it.
  return res.ec == std::errc() && res.ptr == end;
}

// The remark for an engine temperature inside [low, high]; empty otherwise.
std::string OilRemark(const std::string& measured, int low, int high, const char* mode) {
  int value = 0;
  // Both bounds belong to the range: with 40 and 69, a reading of 69 produces the remark and 70
  // produces an empty text. Text that is not a whole number also gives an empty remark and does
  // not stop the print.
  if (!WholeInteger(measured, value) || value < low || value > high) return {};
  return std::string("A környezetvédelmi felülvizsgálaton mért motorolaj-hőmérséklet ") + mode +
         " mérésnél: " + Decimal(value) + " °C";
}

// A layout without a label of that name is passed over silently. An empty text clears the label,
// which is how PrintCertificate resets the remarks.
void SetRemark(report::Report* layout, const std::string& name, const std::string& text) {
  if (report::Label* label = TfrmTanPrintView::LabelOf(layout, name)) label->SetCaption(text);
}

// The name of the last row whose id matches; empty when none does.
template <typename Row, size_t IdN, size_t NameN>
std::string NameOf(const std::vector<Row>& rows, const char (&id)[IdN], char (Row::*idField)[IdN],
                   char (Row::*nameField)[NameN]) {
  // Both ids go through FieldText, so they are compared as texts and not as raw buffers. The loop
  // runs to the end on purpose of the last match winning. The shared IdN makes the compiler refuse
  // a table whose id field differs in length from the certificate's.
  const std::string wanted = print::FieldText(id);
  std::string value;
  for (const Row& row : rows)
    if (print::FieldText(row.*idField) == wanted) value = print::FieldText(row.*nameField);
  return value;
}

}  // namespace

TdmStatNox::TdmStatNox(QObject* owner) : QObject(owner) {
  setObjectName("dmStatNox");
  // A second instance leaves the registered one in place, and the matching test in the destructor
  // keeps it from clearing a pointer that is not its own.
  if (dmStatNox == nullptr) dmStatNox = this;
}

TdmStatNox::~TdmStatNox() {
  if (dmStatNox == this) dmStatNox = nullptr;
}

// Rebuilds the column list from nothing, so Init can run again without adding columns twice. The
// order is the leading columns, then the measurement columns, then the trailing ones.
void TdmStatNox::CreateFields() {
  cdsTanusitvany.ClearFields();
  for (const FieldSpec& f : kLeadingFields) cdsTanusitvany.AddField(f.name, f.type, f.size);
  for (const Quantity& q : kQuantities)
    for (int i = 0; i < 4; ++i) {
      const std::string name = std::string(kPrefixes[i]) + q.suffix;
      // A size of 0 means the quantity has no such column: ALK_SZONDA has sizes 0, 0, 10, 0 and
      // yields only cOM_ALK_SZONDA. FillRest relies on this by asking HasField before it writes.
      // The name test drops the repeats from types that share a suffix.
      if (q.sizes[i] > 0 && !cdsTanusitvany.HasField(name))
        cdsTanusitvany.AddField(name, FieldType::String, q.sizes[i]);
    }
  for (const FieldSpec& f : kTrailingFields) cdsTanusitvany.AddField(f.name, f.type, f.size);
  for (const FieldSpec& f : kLeadingFields)
    if (!f.visible) cdsTanusitvany.SetFieldVisible(f.name, false);
  for (const FieldSpec& f : kTrailingFields)
    if (!f.visible) cdsTanusitvany.SetFieldVisible(f.name, false);
}

void TdmStatNox::Init(int32_t connection) {
  // Only the first call creates the handler and the stock look-up. Later calls keep them, and then
  // serve to rebuild the columns and read the code tables again.
  if (!owned_) {
    db_ = std::make_unique<DbHandler>(connection);
    stock_ = std::make_unique<TanSharedEx>(connection);
    owned_ = true;
  }
  CreateFields();
  cdsTanusitvany.CreateDataSet();
  // The data set is left closed, because it is open only while a print runs; PrintCertificate
  // creates it again when it finds it inactive.
  cdsTanusitvany.Close();
  // In this order; the first failure leaves the later tables empty.
  int rc = db_->GetAllRec(kStatNaplo, minosites, Minosites::kRecNo);
  if (rc == 0) rc = db_->GetAllRec(kStatNaplo, plakettSzin, PlakettSzin::kRecNo);
  if (rc == 0) rc = db_->GetAllRec(kStatNaplo, hajtoanyag, Hajtoanyag::kRecNo);
  if (rc == 0) rc = db_->GetAllRec(kStatNaplo, motorkivKeverek, MotorkivKeverek::kRecNo);
  if (rc == 0) rc = db_->GetAllRec(kStatNaplo, besorolas, Besorolas::kRecNo);
  if (rc == 0) rc = db_->GetAllRec(kStatNaplo, gepjFajtak, GepjFajtak::kRecNo);
  if (rc == 0) rc = db_->GetAllRec(kStatNaplo, szolgHasz, SzolgHasz::kRecNo);
  if (rc == 0) rc = db_->GetAllRec(kStatNaplo, osztaly, Osztaly::kRecNo);
  if (rc == 0) rc = db_->GetAllRec(kStatNaplo, plaPotlasOk, PlaPotlasOk::kRecNo);
  if (rc == 0) rc = db_->GetAllRec(kStatNaplo, meresTipus, MeresTipus::kRecNo);
  // Shows the first failing read only, as the chain stops there. Init returns nothing, so the
  // caller learns of the failure from this box alone; names looked up in a table left empty come
  // out as empty texts.
  if (rc != 0) ShowError(kInitCaption, DbHandler::GetErrorText(rc));
}

void TdmStatNox::ShowError(const std::string& caption, const std::string& text) {
  const uint32_t flags = vcl::MB_OK | vcl::MB_ICONERROR;
  // The shared module shows the message when it exists; otherwise the box is opened directly, so
  // an error is reported even without dmShared.
  if (dmShared != nullptr)
    dmShared->ShowMessage(caption, text, static_cast<int>(flags));
  else
    vcl::MessageBox(nullptr, text, caption, flags);
}

// Runs the whole print: resets the state of the previous one, opens the form and one empty record,
// gathers the data under a read snapshot, picks the layout and then previews or prints it.
// Failures inside the gathering arrive as exceptions and are turned into a message and a false
// result at the end.
bool TdmStatNox::PrintCertificate(const std::string& certificateId, bool preview) {
  certificateId_ = certificateId;
  flags_ = 0;
  layoutKind_.clear();
  // The record is cleared before the read because certificate_ is assigned only once FindRec
  // succeeds. Without this, a stopped print would leave Certificate() returning the previous
  // certificate under the new id.
  std::memset(static_cast<void*>(&certificate_), 0, sizeof certificate_);

  TfrmTanPrintView* made = nullptr;
  // An existing form is reused and left alone afterwards. Only a form made here is remembered in
  // made, and that pointer alone decides whether Release deletes it.
  if (frmTanPrintView == nullptr) {
    made = new TfrmTanPrintView(this);
    frmTanPrintView = made;
  }
  TfrmTanPrintView& form = *frmTanPrintView;
  // Both layouts are emptied, since the one to be used is not known until FillRest has read the
  // certificate's type.
  for (report::Report* layout : {form.PrintViewB, form.PrintViewD}) layout->ClearPages();
  // The remarks are written only when a temperature row turns up, so a reused form would otherwise
  // carry the remark of an earlier certificate onto this one.
  SetRemark(form.PrintViewB, "qrlBOlajHo", {});
  SetRemark(form.PrintViewB, "qrlBGOlajHo", {});
  SetRemark(form.PrintViewD, "qrlDOlajHo", {});
  SetRemark(form.PrintViewD, "qrlDGOlajHo", {});

  // Step 14 on every way out, library exceptions included.
  struct Release {
    TdmStatNox* self;
    TfrmTanPrintView* made;
    ~Release() {
      // The object stands outside the try block, so it is destroyed after the handlers have run:
      // the form and the data set still exist while an error box is open. The global pointer is
      // cleared before the delete, and only if it still refers to this form.
      if (made != nullptr) {
        if (frmTanPrintView == made) frmTanPrintView = nullptr;
        delete made;
      }
      self->cdsTanusitvany.Close();
    }
  } release{this, made};

  try {
    if (!cdsTanusitvany.Active()) cdsTanusitvany.CreateDataSet();
    // Together with the Append that follows, this guarantees exactly one record, which the Fill
    // steps write into until Post.
    cdsTanusitvany.EmptyDataSet();
    cdsTanusitvany.Append();

    // The gathering reads one state of the store; the print or preview runs after it.
    std::optional<DbHandler::ReadSnapshot> gathering(std::in_place, *db_);
    Tanusitvany rec{};
    print::SetFieldText(rec.TAN_ID, certificateId);
    // Any nonzero code stops the print, including the one for a certificate that does not exist.
    if (const int rc = db_->FindRec(kStatNaplo, rec, Tanusitvany::kRecNo, Tanusitvany::Fld::TAN_ID); rc != 0)
      throw PrintStop{DbHandler::GetErrorText(rc)};
    certificate_ = rec;
    // Every result other than kFailed counts as qualified. The flag later makes FillRest look for
    // a proof sheet in stock, so a failed certificate without replacement links prints with no
    // sheet number.
    if (print::FieldText(certificate_.MIN_ID) != napids::MINOSITES::kFailed) flags_ |= TfrmTanPrintView::kQualified;

    Fill(form);
    cdsTanusitvany.Post();
    SetMeasurementCaptions(form);
    // Must come after Fill, because the title depends on the replacement and measurement-only
    // flags that FillLogAndLinks adds.
    form.SetupTitle(&cdsTanusitvany, flags_);
    // Ends the snapshot before the preview opens, so it is not held while the user looks at the
    // pages. When a step throws, unwinding the try block ends it before the error box appears.
    gathering.reset();
    if (cdsTanusitvany.RecNo() < 0) throw PrintStop{"A kiválasztott tanúsítvány adatai hiányosak!"};

    // The layout follows the certificate's IGT_ID, stored in layoutKind_ by FillRest. Any value
    // other than the petrol and diesel types, an empty one included, stops the print here.
    report::Report* layout = nullptr;
    if (layoutKind_ == napids::IGAZOLOLAP_TIPUS::kPetrol)
      layout = form.PrintViewB;
    else if (layoutKind_ == napids::IGAZOLOLAP_TIPUS::kDiesel)
      layout = form.PrintViewD;
    else
      throw PrintStop{"Tanúsítvány típusa nem meghatározható"};

    // The subjective checks are shown only when neither replacement flag is set; one of the two is
    // enough to hide them.
    form.ShowSubjectiveChecks(
        layout, (flags_ & (TfrmTanPrintView::kSheetReplacement | TfrmTanPrintView::kPlaqueReplacement)) == 0);
    if (preview) {
      const auto previewForm = std::make_unique<TfrmQelPreview>(nullptr);
      const bool printed = previewForm->Preview(layout);
      // The preview drops its pages on closing; the layout keeps the pages it printed.
      if (!layout->Prepared()) layout->Prepare();
      // Only a preview refused for want of a printer did not run.
      return printed || report::Printers::Instance().Count() > 0;
    }
    return layout->Print();
  } catch (const PrintStop& stop) {
    ShowError(kPrintCaption, stop.text);
  } catch (const TanSharedError& e) {
    // This exception carries a result code instead of a text, so the message comes from the same
    // table as the database errors.
    ShowError(kPrintCaption, DbHandler::GetErrorText(e.Code()));
  } catch (const report::ReportError& e) {
    ShowError(kPrintCaption, e.what());
  }
  // Reached only through one of the handlers above, after the failure has been shown.
  return false;
}

// FillLogAndLinks has to run before FillRest, which chooses the proof-sheet number by the flags
// set there. All four steps expect certificate_ to be loaded and a record to be open in
// cdsTanusitvany.
void TdmStatNox::Fill(TfrmTanPrintView& form) {
  FillCertificateFields();
  FillNames();
  FillLogAndLinks();
  FillRest(form);
}

// Copies the certificate's own columns without any database access. Numbers are passed as decimal
// text even for Integer columns, and dates as the text made by DateText.
void TdmStatNox::FillCertificateFields() {
  report::RecordTable& d = cdsTanusitvany;
  const Tanusitvany& t = certificate_;
  using print::FieldText;
  d.SetValue("TAN_ID", FieldText(t.TAN_ID));
  d.SetValue("TAN_RENDSZAM", FieldText(t.TAN_RENDSZAM));
  d.SetValue("TAN_GYARTMANY", FieldText(t.TAN_GYARTMANY));
  d.SetValue("TAN_TIPUSKOD", FieldText(t.TAN_TIPUSKOD));
  d.SetValue("TAN_TIPUSKIVITEL", FieldText(t.TAN_TIPUSKIVITEL));
  d.SetValue("TAN_ALVAZSZAM", FieldText(t.TAN_ALVAZSZAM));
  d.SetValue("TAN_MOTORSZAM", FieldText(t.TAN_MOTORSZAM));
  d.SetValue("TAN_MOTORKOD", FieldText(t.TAN_MOTORKOD));
  d.SetValue("TAN_GYARTASI_EV", Decimal(t.TAN_GYARTASI_EV));
  d.SetValue("TAN_FORGALOMBA", RegistrationText(t.TAN_FORGALOMBA));
  d.SetValue("TAN_UF_NEV", FieldText(t.TAN_UF_NEV));
  d.SetValue("TAN_KILOMETER", Decimal(t.TAN_KILOMETER));
  d.SetValue("TAN_KIALLITAS", DateText(t.TAN_KIALLITAS));
  d.SetValue("TAN_ERVENYES", DateText(t.TAN_ERVENYES));
  d.SetValue("TAN_UGYINTEZO", FieldText(t.TAN_UGYINTEZO));
  d.SetValue("TAN_TANADO", FieldText(t.TAN_TANADO));
  d.SetValue("TAN_GYARTMANYKOD", FieldText(t.TAN_GYARTMANYKOD));
  d.SetValue("TAN_MUNKALAPSZAM", Decimal(t.TAN_MUNKALAPSZAM));
  d.SetValue("TAN_UGYINTEZONEV", FieldText(t.TAN_UGYINTEZONEV));
  d.SetValue("TAN_TANADONEV", FieldText(t.TAN_TANADONEV));
  d.SetValue("TAN_FH_NEV", FieldText(t.TAN_FH_NEV));
  d.SetValue("TAN_REGIIGLAP", FieldText(t.TAN_REGIIGLAP));
  d.SetValue("PPO_ID", FieldText(t.PPO_ID));
}

// Turns the certificate's ids into names using the tables loaded by Init, with no further reads.
// An id that has no row gives an empty name and does not stop the print.
void TdmStatNox::FillNames() {
  report::RecordTable& d = cdsTanusitvany;
  const Tanusitvany& t = certificate_;
  d.SetValue("MIN_NEV", NameOf(minosites, t.MIN_ID, &Minosites::MIN_ID, &Minosites::MIN_NEV));
  d.SetValue("HA_NEV", NameOf(hajtoanyag, t.HA_ID, &Hajtoanyag::HA_ID, &Hajtoanyag::HA_NEV));
  d.SetValue("MKK_KOD", NameOf(motorkivKeverek, t.MKK_ID, &MotorkivKeverek::MKK_ID, &MotorkivKeverek::MKK_KOD));
  d.SetValue("BES_NEV", NameOf(besorolas, t.BES_ID, &Besorolas::BES_ID, &Besorolas::BES_NEV));
  d.SetValue("GJF_NEV", NameOf(gepjFajtak, t.GJF_ID, &GepjFajtak::GJF_ID, &GepjFajtak::GJF_NEV));
  d.SetValue("SZH_NEV", NameOf(szolgHasz, t.SZH_ID, &SzolgHasz::SZH_ID, &SzolgHasz::SZH_NEV));
  // The class code is a number, which NameOf cannot return, so the search is written out here with
  // the same rule: the last match wins, and no match leaves the text empty.
  std::string classCode;
  const std::string kvo = print::FieldText(t.KVO_ID);
  for (const Osztaly& row : osztaly)
    if (print::FieldText(row.KVO_ID) == kvo) classCode = Decimal(row.KVO_KOD);
  d.SetValue("KVO_KOD", classCode);
  d.SetValue("cPLASZ_NEV", NameOf(plakettSzin, t.PLASZ_ID, &PlakettSzin::PLASZ_ID, &PlakettSzin::PLASZ_NEV));
  d.SetValue("cPPO_NEV", NameOf(plaPotlasOk, t.PPO_ID, &PlaPotlasOk::PPO_ID, &PlaPotlasOk::PPO_NEV));
}

void TdmStatNox::FillLogAndLinks() {
  nap::NAPLO log{};
  // The id is copied as a whole fixed-length field, which requires the two NAP_ID fields to have
  // the same size.
  std::memcpy(log.NAP_ID, certificate_.NAP_ID, sizeof log.NAP_ID);
  // A missing log is a failure: a replacement must never print as an ordinary certificate.
  if (const int rc = db_->FindRec(kStatNaplo, log, nap::NAPLO::kRecNo, nap::NAPLO::Fld::NAP_ID); rc != 0)
    throw PrintStop{DbHandler::GetErrorText(rc)};
  const std::string number = print::FieldText(log.NAP_SZAM);
  cdsTanusitvany.SetValue("NAP_SZAM", number);
  // Three conditions make a measurement-only print: the log number starts with P, the certificate
  // has no plaque replacement reason, and its result is not kFailed. A log number "P12" with
  // PPO_ID filled therefore does not set the flag. The test for an empty number comes first and
  // guards the access to its first character.
  if (!number.empty() && number[0] == 'P' && print::FieldText(certificate_.PPO_ID).empty() &&
      print::FieldText(certificate_.MIN_ID) != napids::MINOSITES::kFailed)
    flags_ |= TfrmTanPrintView::kMeasurementOnly;

  nap::POTLAS_TANUS key{};
  std::memcpy(key.TAN_ID, certificate_.TAN_ID, sizeof key.TAN_ID);
  std::vector<nap::POTLAS_TANUS> links;
  const int rc = db_->FindList(kStatNaplo, key, links, nap::POTLAS_TANUS::kRecNo, nap::POTLAS_TANUS::Fld::TAN_ID);
  // No links is the ordinary case and leaves the replacement flags unset. Any other error must
  // stop the print, or a replacement could pass for an ordinary certificate.
  if (rc != 0 && rc != kStatNotFound) throw PrintStop{DbHandler::GetErrorText(rc)};
  // The flags are added up over all links, so a certificate can carry both the sheet and the
  // plaque replacement. Links of another kind are ignored.
  for (const nap::POTLAS_TANUS& link : links) {
    const std::string kind = print::FieldText(link.POT_ID);
    if (kind == napids::POTLAS_TANUS::kProofSheet)
      flags_ |= TfrmTanPrintView::kSheetReplacement;
    else if (kind == napids::POTLAS_TANUS::kPlaque)
      flags_ |= TfrmTanPrintView::kPlaqueReplacement;
  }
}

void TdmStatNox::FillRest(TfrmTanPrintView& form) {
  report::RecordTable& d = cdsTanusitvany;
  const Tanusitvany& t = certificate_;
  using print::FieldText;
  // Gives one line in the form "1011. Budapest, Fő utca 1", from the postcode, the town and the
  // street.
  d.SetValue("cUF_CIM",
             FieldText(t.TAN_UF_IRSZAM) + ". " + FieldText(t.TAN_UF_TELEPUL) + ", " + FieldText(t.TAN_UF_KUZTERHSZ));
  d.SetValue("cVIZSGHELY_CIM", FieldText(t.TAN_FH_IRSZ) + ". " + FieldText(t.TAN_FH_TELEPUL) + ", " +
                                   FieldText(t.TAN_FH_KOZTERHSZ) + " ");

  // Subjective results.
  nap::SZUBJEKTIV subjKey{};
  std::memcpy(subjKey.TAN_ID, t.TAN_ID, sizeof subjKey.TAN_ID);
  std::vector<nap::SZUBJEKTIV> subjective;
  int rc = db_->FindList(kStatNaplo, subjKey, subjective, nap::SZUBJEKTIV::kRecNo, nap::SZUBJEKTIV::Fld::TAN_ID);
  if (rc != 0 && rc != kStatNotFound) throw PrintStop{DbHandler::GetErrorText(rc)};
  for (const nap::SZUBJEKTIV& row : subjective) {
    const char* field = SubjectiveField(FieldText(row.SVT_ID));
    if (field == nullptr) continue;
    // Status 1 and status 2 have their own texts; every other value, 0 included, prints as not
    // passed.
    d.SetValue(field, row.SUB_STATUSZ == 1 ? "Megfelelt" : row.SUB_STATUSZ == 2 ? "Nincs megadva" : "Nem felelt meg");
  }

  // Measured values with their factory data.
  nap::MERESI_EREDMENY resultKey{};
  std::memcpy(resultKey.TAN_ID, t.TAN_ID, sizeof resultKey.TAN_ID);
  std::vector<nap::MERESI_EREDMENY> results;
  rc = db_->FindList(kStatNaplo, resultKey, results, nap::MERESI_EREDMENY::kRecNo, nap::MERESI_EREDMENY::Fld::TAN_ID);
  if (rc != 0 && rc != kStatNotFound) throw PrintStop{DbHandler::GetErrorText(rc)};
  // Set even when the certificate has no measured rows, since PrintCertificate needs it to choose
  // the layout. It stays empty if one of the reads above stops the print.
  layoutKind_ = FieldText(t.IGT_ID);
  for (const nap::MERESI_EREDMENY& row : results) {
    // A row holds one reading, for gas when MEE_GAZ is 1 and for the normal fuel otherwise, so one
    // of the two texts stays empty for each row.
    std::string normal, gas;
    (row.MEE_GAZ == 1 ? gas : normal) = FieldText(row.MEE_EREDMENY);

    // The factory data belong to the single measured row, not to the certificate, hence one more
    // read per row, keyed by its MEE_ID.
    nap::GYARI_ADAT factoryKey{};
    std::memcpy(factoryKey.MEE_ID, row.MEE_ID, sizeof factoryKey.MEE_ID);
    std::vector<nap::GYARI_ADAT> factory;
    rc = db_->FindList(kStatNaplo, factoryKey, factory, nap::GYARI_ADAT::kRecNo, nap::GYARI_ADAT::Fld::MEE_ID);
    if (rc != 0 && rc != kStatNotFound) throw PrintStop{DbHandler::GetErrorText(rc)};
    // A row marked kFactoryValue fills the factory text and any other kind fills the limit. If
    // several rows of one kind exist, the last one read is kept.
    std::string factoryText, limitText;
    for (const nap::GYARI_ADAT& f : factory)
      (FieldText(f.ADF_ID) == napids::GYARI_ADAT::kFactoryValue ? factoryText : limitText) = FieldText(f.GYA_ERTEK);

    const std::string mtip = FieldText(row.MTIP_ID);
    const Quantity* q = FindQuantity(mtip);
    if (q == nullptr) continue;
    const std::string* texts[4] = {&factoryText, &limitText, &normal, &gas};
    // Empty texts are skipped so that rows sharing columns do not erase each other: if a normal
    // reading has filled cOM_LAMBDA, a later gas row writes cOZ_LAMBDA and leaves the first value
    // standing. HasField drops texts for which the quantity has no column, such as a factory value
    // for ALK_SZONDA.
    for (int i = 0; i < 4; ++i) {
      const std::string field = std::string(kPrefixes[i]) + q->suffix;
      if (!texts[i]->empty() && d.HasField(field)) d.SetValue(field, *texts[i]);
    }
    if (mtip == napids::MERES_TIPUS::kEngineTemperature) {
      SetRemark(form.PrintViewB, "qrlBOlajHo", OilRemark(normal, 40, 69, "benzines"));
      SetRemark(form.PrintViewB, "qrlBGOlajHo", OilRemark(gas, 40, 69, "gázos"));
    } else if (mtip == napids::MERES_TIPUS::kDieselEngineTemperature) {
      SetRemark(form.PrintViewD, "qrlDOlajHo", OilRemark(normal, 50, 70, "dízeles"));
      SetRemark(form.PrintViewD, "qrlDGOlajHo", OilRemark(gas, 40, 69, "gázos"));
    }
  }

  // The proof-sheet number by the print kind.
  if (flags_ & TfrmTanPrintView::kMeasurementOnly) {
    // The order of the tests decides when several flags are set. Measurement-only wins and prints
    // no number; a plaque replacement comes next and repeats the old sheet number from the
    // certificate, even if the sheet was replaced as well. Only then do qualified certificates and
    // sheet replacements take their number from stock.
    d.SetValue("cIGLAP_SZAM", "");
  } else if (flags_ & TfrmTanPrintView::kPlaqueReplacement) {
    d.SetValue("cIGLAP_SZAM", FieldText(t.TAN_REGIIGLAP));
  } else if (flags_ & (TfrmTanPrintView::kQualified | TfrmTanPrintView::kSheetReplacement)) {
    KeszletLeiro sheet{};
    // The plaque is not needed here, so null is passed for it. A certificate that should have a
    // sheet but has none in stock stops the print.
    if (!stock_->FindSheetAndPlaque(FieldText(t.TAN_ID), &sheet, nullptr))
      throw PrintStop{"Igazolólap száma nem található!"};
    d.SetValue("cIGLAP_SZAM", FieldText(sheet.KEL_EGYAZON));
  }
}

// Writes the measurement names from the code table onto the row labels, each in the layout named
// by the quantity's diesel flag. Both layouts are captioned, whichever one is printed. A type
// without a quantity, or a layout without the label, leaves the existing caption as it is.
void TdmStatNox::SetMeasurementCaptions(TfrmTanPrintView& form) {
  for (const MeresTipus& row : meresTipus) {
    const Quantity* q = FindQuantity(print::FieldText(row.MTIP_ID));
    if (q == nullptr) continue;
    if (report::Label* label = TfrmTanPrintView::LabelOf(q->diesel ? form.PrintViewD : form.PrintViewB, q->label))
      label->SetCaption(print::FieldText(row.MTIP_NEV));
  }
}
