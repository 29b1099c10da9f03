// The save of a first-registration certificate: the checks that only read, then one transaction
// of two levels that completes the certificate of the reserved proof sheet, gives out sheet and
// plaque, writes the factory data as results, bills it and stores its measurement record; the
// printout, the receipt and the catalogue write-back come after the commit.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <QLabel>

#include "CertificatePage.h"
#include "CertificateSave.h"
#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "FirstRegistrationRecord.h"
#include "IssuingCodes.h"
#include "LimitCheckReport.h"
#include "MeasurementRecord.h"
#include "PlainText.h"
#include "QelDbApi/ResultCodes.h"
#include "QelUtils/QelExcept.h"
#include "Raktardatamodule.h"
#include "StoreFactoryData.h"
#include "TdmKdb.h"
#include "TechnicalGrid.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "Win/TDateTime.h"
#include "dm_ElsoForg.h"
#include "fra_ElsoForg.h"

namespace {

using namespace issuingcodes;
using fieldtext::SetText;
using fieldtext::Text;

// Turns the filled page into a saved certificate and then into paper. aNyomtatExecute drives it:
// Save runs its checks, hands WriteOnSheet and StoreFieldMap to TwoLevelSave as one piece of work,
// and only kOk leads on to printing. While WriteOnSheet writes the grid rows, StoreFactoryValue
// collects the same texts as numbers in factoryData, Benzines and FactoryDataUsable, which
// StoreCatalogueData passes on at the end. The sheet and log come from the module's lists and
// FoglaltIglap, so the sheet must be reserved before Save.
constexpr int kForeignExceptionEf = dbcode::kUnknownCode;

// Reads a measurement type's number from its 23-character id: the first 21 characters must be
// zeros, the last two are the number. 21 zeros and "04" give 4; an id ending in "104" has its 1 at
// index 20 and gives -1, which matches no case in StoreFactoryValue.
int SvTypeNumber(const std::string& id) {
  if (id.size() != 23 || id.find_first_not_of('0') < 21) return -1;
  return std::atoi(id.c_str() + 21);
}

// Whole-text conversions with the decimal comma; false when the text is not one number.
bool SvReal(std::string text, double& value) {
  std::replace(text.begin(), text.end(), ',', '.');
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "3,5x" or a lone "-" does not reach the
  // terminator and is refused, with value left untouched.
  if (*end != 0) return false;
  value = v;
  return true;
}

bool SvInt(const std::string& text, int32_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // Integers get no comma exchange: "800" is taken, "800,5" stops at the comma and is refused.
  if (*end != 0) return false;
  value = static_cast<int32_t>(v);
  return true;
}

}  // namespace

void TdmElsoForg::SetServices(const IssuingServices& services) {
  services_ = services;
  aNyomtat->SetVisible(services_.CanSave());
}

std::vector<Lockstruct> TdmElsoForg::SaveLocks() { return certificate_page::ResultSaveLocks(); }

void TdmElsoForg::aNyomtatExecute() {
  // The rights are asked again when the action runs, whatever enabled it.
  VCL_SOFT_CHECK(Has(rSavePrint) && Has(rSavePrint2), return);
  VCL_SOFT_CHECK(services_.CanSave(), return);
  certificate_page::SaveScope scope(shared_, alElsoForg);
  if (Save() != kOk) return;
  // Disabled before the prints start, so the certificate just saved is not saved again from this
  // button.
  aNyomtat->SetEnabled(false);
  const std::string id = Text(Context->Tanusitvany_.TAN_ID);
  services_.PrintCertificate(id, true);
  PrintReceipt(id);
  scope.End();
  // The certificate is saved: a write-back the catalogue refuses is told, not thrown at the caller.
  try {
    StoreCatalogueData();
  } catch (const QelExceptBase& e) {
    shared_->ShowInfo(kCaption, "Hiba", e.what());
  }
  // Comes last because the prints and the write-back still read this vehicle's context and factory
  // data; false leaves the code lists as they are.
  Refresh(false);
}

int TdmElsoForg::PrintReceipt(const std::string& certificateId) {
  return certificate_page::PrintReceipt(services_, certificateId, certificate_page::ErrorWindow(shared_));
}

// Goes through the grid until a row is refused. Row 0 is the header, so row r belongs to
// MeresTipusok[r - 1], and rows beyond the types are not checked.
bool TdmElsoForg::CheckFactoryIntervals() {
  const vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  for (int r = 1; r < grid->RowCount(); ++r) {
    if (r > static_cast<int>(MeresTipusok.size())) break;
    const Meres_tipus& type = MeresTipusok[static_cast<size_t>(r - 1)];
    const TMeresItem& item = Context->FindMeasurementItem(Text(type.MTIP_ID));
    const std::string first = grid->ColCount() > 1 ? grid->Cells(1, r) : std::string();
    const std::string second = grid->ColCount() > 2 ? grid->Cells(2, r) : std::string();
    // A lone dash, also with blanks around it, is no value for a required type and is reported
    // with code 1 before the pair check sees it. A type that is not required passes its dash on to
    // CheckIntervalPair.
    if (item.required && plaintext::TrimWhitespace(first) == "-") return ReportLimitCheck(type, 1, 600, 300);
    if (item.required && plaintext::TrimWhitespace(second) == "-") return ReportLimitCheck(type, 1, 600, 300);
    if (!ReportLimitCheck(type, Context->Ellenorzo.CheckIntervalPair(first, second, item), 600, 300)) return false;
  }
  return true;
}

// WriteGridRows calls this back with a row's factory text. A type number without a case for the
// fuel changes no value and does not count as a failure.
void TdmElsoForg::StoreFactoryValue(int row, const std::string& text, bool petrol) {
  Benzines = petrol;
  const technical_grid::FactoryText t = technical_grid::SplitFactoryText(text);
  const int type = SvTypeNumber(RowTypeId(row));
  TechnicalFactoryData& d = *factoryData;
  bool ok = true;
  // An interval gives both bounds, any other text only the upper one: low "700" and high "900"
  // give 700 and 900, while high "900" alone gives 0 and 900. Once the low text fails, the high
  // one is not tried.
  auto ints = [&](int32_t& min, int32_t& max) {
    min = 0;
    max = 0;
    if (t.interval) ok = SvInt(t.low, min);
    if (ok && !t.high.empty()) ok = SvInt(t.high, max);
  };
  // Sets no zeros first, unlike ints: a bound that is not given keeps what the block already
  // holds.
  auto reals = [&](double& min, double& max) {
    if (t.interval) ok = SvReal(t.low, min);
    if (ok && !t.high.empty()) ok = SvReal(t.high, max);
  };
  if (petrol) {
    switch (type) {
      case 4: ints(d.idleSpeedMin, d.idleSpeedMax); break;
      case 5: reals(d.idleCoMin, d.idleCoMax); break;
      case 6: ok = SvReal(t.kept, d.idleHcMax); break;
      case 7: ints(d.raisedIdleSpeedMin, d.raisedIdleSpeedMax); break;
      case 8: reals(d.raisedIdleCoMin, d.raisedIdleCoMax); break;
      case 9: reals(d.lambdaMin, d.lambdaMax); break;
      default: break;
    }
  } else {
    switch (type) {
      case 13: ints(d.cutOffSpeedMin, d.cutOffSpeedMax); break;
      case 15: ok = SvReal(t.kept, d.conditioningTime); break;
      case 16: ok = SvReal(t.kept, d.opacityMax); break;
      default: break;
    }
  }
  // A value that did not convert: the block no longer says what the station typed.
  if (!ok) FactoryDataUsable = false;
}

// Copies the page's texts and grid rows into one input for the record store. It runs after
// WriteOnSheet in the same piece of work, and its code decides whether the save succeeds.
int TdmElsoForg::StoreFieldMap() {
  const TfraElsoForg* f = frame_;
  const vcl::TStringGrid* grid = f->sgTechnikaiAdatok;
  FirstRegistrationInput input;
  input.context = measurement_record::Context::Of(*Context);
  input.listedClass = Context->IsVehicleInClassList(Text(Context->Gepjarmu_.GJ_ID));
  input.odometer = f->meKMOraallas->Text();
  input.make = vcl::FromQt(f->lGyartmany->text());
  input.workSheet = f->meMunkalapszam->Text();
  input.logText = f->cbNaplo->Text();
  input.sheetText = f->cbIgazololapSzam->Text();
  input.plaqueColour = f->cbPlakettSzin->Text();
  input.validity = vcl::FromQt(f->laErv->text());
  input.issueDate = vcl::FromQt(f->laKelt->text());
  for (int r = 1; r < grid->RowCount() && r <= static_cast<int>(MeresTipusok.size()); ++r) {
    measurement_record::GridRow row;
    row.measurementType = RowTypeId(r);
    for (int c = 0; c < grid->ColCount(); ++c) row.cells.push_back(grid->Cells(c, r));
    input.grid.push_back(std::move(row));
  }
  measurement_record::Services services = measurement_record::StationServices(*shared_, *Context);
  // Reset for each save, or a window shown in an earlier failed try would silence the message of
  // the next failure.
  recordShowedError_ = false;
  // The wrapper keeps its own copy of the original function, taken before the assignment; calling
  // services.showError by name would reach the wrapper again.
  services.showError = [this, show = services.showError](const std::string& caption, const std::string& text) {
    recordShowedError_ = true;
    show(caption, text);
  };
  return StoreFirstRegistrationRecord(input, Connection != 0 ? Connection : shared_->GetDbHandler()->GetConnection(),
                                      services, &databases_);
}

void TdmElsoForg::StoreCatalogueData() {
  TdmKdb* catalogue = Catalogue();
  if (catalogue == nullptr) return;
  StoreFactoryData(*catalogue, Text(Context->Gepjarmu_.KDB_ID), *factoryData, Benzines, FactoryDataUsable);
}

// Gives kOk only when the whole piece of work succeeded; -1 means a check refused before anything
// was written.
int TdmElsoForg::Save() {
  TfraElsoForg* f = frame_;
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;

  // The checks only read: their windows show before any level is open.
  if (!certificate_page::PersonsMayAct(*shared_, *Context)) return -1;
  try {
    if (!CheckFactoryIntervals()) return -1;
  } catch (const QelExceptBase& e) {
    shared_->ShowInfo(kCaption, "Figyelem", e.what());
    // Should the exception carry kOk as its code, returning it would make aNyomtatExecute print a
    // certificate that was not saved, so another code takes its place.
    return e.GetCode() != kOk ? e.GetCode() : kForeignExceptionEf;
  }
  if (certificate_page::ChosenRow(f->cbIgazololapSzam, Iglapok) == nullptr) {
    shared_->ShowInfo(kCaption, "Figyelem", certificate_page::FailedSaveText(kNotFound));
    return kNotFound;
  }

  bool reported = false;
  const std::vector<Lockstruct> locks = SaveLocks();
  const int status = certificate_page::TwoLevelSave(
      *shared_, *db, "Tanusitvany mentése", locks,
      [&] {
        int rc = WriteOnSheet();
        if (rc == kOk) {
          // A record failure that showed its own box gets no second window; one that showed none
          // (a failed open, say) gets the save's.
          rc = StoreFieldMap();
          reported = rc != kOk && recordShowedError_;
        }
        return rc;
      },
      [&](int failed) {
        // Code 1 shows the stock's own text first, and the general window still follows unless the
        // record has already reported.
        if (failed == 1)
          shared_->ShowInfo(kCaption, "Figyelem", Stock() != nullptr ? Stock()->ErrorText : std::string());
        if (!reported) shared_->ShowInfo(kCaption, "Figyelem", certificate_page::FailedSaveText(failed));
      });
  // A failed save keeps its sheet reserved, so a retry saves a sheet still held here.
  if (status != kOk) return status;
  ReleaseSheet();
  shared_->UnsavedData = false;
  return kOk;
}

// Each step needs the one before: the held sheet goes into the context, the record is filled,
// sheet and plaque are given out, then results and invoice are written under the certificate's id.
// The first code other than kOk ends it.
int TdmElsoForg::WriteOnSheet() {
  TfraElsoForg* f = frame_;
  const Keszlet_Leiro* sheet = certificate_page::ChosenRow(f->cbIgazololapSzam, Iglapok);
  const Naplo* log = certificate_page::ChosenRow(f->cbNaplo, Naplok);
  // Qualification and colour may be missing and go on as an empty id and a null pointer; sheet and
  // log may not.
  const Minosites* qualification = certificate_page::ChosenRow(f->cbFelulvizsgalatMinositese, Minositesek);
  const Plakett_szin* colour = certificate_page::ChosenRow(f->cbPlakettSzin, PlakettSzinek);
  if (sheet == nullptr || log == nullptr) return kNotFound;
  int rc = certificate_page::TakeHeldSheet(*Context, *sheet, FoglaltIglap);
  if (rc != kOk) return rc;
  const std::string sheetType = Text(sheet->CIK_ID);
  rc = certificate_page::FillValidRecord(*shared_, *Context, colour, Text(log->NAP_ID),
                                         qualification != nullptr ? Text(qualification->MIN_ID) : std::string(),
                                         f->meKMOraallas->Text(), f->meMunkalapszam->Text(), sheetType, 1);
  if (rc != kOk) return rc;

  const std::string certificateId = Text(Context->Tanusitvany_.TAN_ID);
  DbHandler& db = *shared_->GetDbHandler();
  if ((rc = certificate_page::GiveOutSheetAndPlaque(db, Stock(), *log, *sheet, colour, certificateId)) != kOk)
    return rc;

  const vcl::TStringGrid* grid = f->sgTechnikaiAdatok;
  const bool petrol = sheetType == ids::noxknaplo::IGAZOLOLAP_TIPUS::kPetrol;
  // Per row the factory value typed (kept as the vehicle's factory data) and the gas value, "---"
  // without the gas column.
  using technical_grid::RowPart;
  // Three columns mean that column 2 holds the gas values; with any other count, -1 stands for no
  // such column.
  const int gasColumn = grid->ColCount() == 3 ? 2 : -1;
  const std::vector<RowPart> parts = {{RowPart::kMeasured, 0, 1, false, true}, {RowPart::kMeasured, 1, gasColumn}};
  rc = technical_grid::WriteGridRows(
      *shared_, *grid, MeresTipusok, certificateId, parts, false,
      [this, petrol](int row, const std::string& text) { StoreFactoryValue(row, text, petrol); });
  if (rc != kOk) return rc;
  // The invoice's code is the method's result, so a billing failure fails the save as well.
  return services_.RecordInvoice(certificateId, false, nullptr);
}
