// The replacement pages' save: the checks that only read, then one transaction that fills the
// chosen sheet's certificate (proof sheet) or a new one in the replacement log (plaque), gives the
// sheet or plaque out, writes the grid's rows, marks the replacement, bills it and stores the
// measurement record; the preview, the receipt and the new start come after the commit.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

#include <QCheckBox>
#include <QLabel>

#include "CertificatePage.h"
#include "CertificateSave.h"
#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "IssuingCodes.h"
#include "PlainText.h"
#include "QelDbApi/ResultCodes.h"
#include "QelUtils/QelExcept.h"
#include "Raktardatamodule.h"
#include "ReplacementPage.h"
#include "TdmShared.h"
#include "TechnicalGrid.h"
#include "Utanusitvanybase.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/DateEdit.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace {

using namespace issuingcodes;
using fieldtext::SetText;
using fieldtext::Text;
using measurement_record::Code;

constexpr int kLockLost = dbcode::kDuplicate;
using Meresi_eredmeny_t = dbs::noxknaplo::MERESI_EREDMENY;

}  // namespace

void TdmPotlasBase::aMentExecute() {
  if (!profile_.plaque) {
    TDateTime now;
    if (const int rc = shared_->GetServerDateTime(now); rc != kOk) {
      ShowInfo(kCaption, "Hiba", certificate_page::FailedLookupText(rc), true, false, false, 600, 300);
      return;
    }
    if (TdmShared::DateToInt(now) >= TdmShared::DateToInt(frame_->dtErvenyesseg->Date())) {
      shared_->ShowMessagePlain("",
                                "Nem megfelelő érvényességi idő! \r\nAz érvényességi idő nem lehet kisebb és nem "
                                "lehet egyenlő az aktuális dátummal.",
                                vcl::MB_OK);
      return;
    }
  }
  RunSave(false);
}

void TdmPotlasBase::aNyomtatExecute() { RunSave(true); }

void TdmPotlasBase::RunSave(bool print) {
  // The right and the services are asked again when the action runs.
  VCL_SOFT_CHECK(Has(profile_.rightSave), return);
  VCL_SOFT_CHECK(services_.CanSave(), return);
  // The scope holds the actions (the saves among them) while it runs and gives them back as they
  // stood, also when a lost connection leaves the save for the guard's box.
  certificate_page::SaveScope scope(shared_, ActionList, print || !profile_.plaque);
  if (Save() != kOk) {
    scope.End();
    aNyomtat->SetEnabled(true);
    aMent->SetEnabled(true);
    return;
  }
  const std::string id = Text(Context->Tanusitvany_.TAN_ID);
  if (print) services_.PrintCertificate(id, true);
  PrintReceipt(id);
  scope.End();
  Init(false);
}

int TdmPotlasBase::PrintReceipt(const std::string& certificateId) {
  return certificate_page::PrintReceipt(services_, certificateId, [this](const std::string& text) {
    ShowInfo(kCaption, "Hiba", text, true, false, false, 600, 300);
  });
}

int TdmPotlasBase::Save() {
  TfraPotlasBase* f = frame_;
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  if (Context->CheckClerk(Text(Context->Ugyintezo.DOL_ID))) {
    // A check whose read failed says so, not that the clerk lacks the right.
    const int failed = Context->FailedPersonLookup();
    ShowInfo(kCaption, "Hiba",
             failed != kOk ? certificate_page::FailedLookupText(failed)
                           : "A kiválasztott ügyintézőnek nincs jogosultsága a folyamat elvégzéséhez!",
             true, false, false, 600, 300);
    return -1;
  }
  if (!CheckTechnicalData()) return -1;
  TDateTime now;
  // No date check against a clock that could not be read.
  if (const int rc = shared_->GetServerDateTime(now); rc != kOk) {
    ShowInfo(kCaption, "Hiba", certificate_page::FailedLookupText(rc), true, false, false, 600, 300);
    return rc;
  }
  // The date check reads the server's clock.
  if (static_cast<double>(f->dtErvenyesseg->Date()) <= static_cast<double>(now)) {
    shared_->ShowMessage("Hiba!", "A megadott igazolólap érvényességi idő megegyezik vagy kisebb a mai dátumnál!",
                         vcl::MB_OK);
    f->ScrollToTop();
    return -1;
  }
  int status = shared_->BeginTransaction(profile_.transaction);
  if (status == kOk) {
    const int depth = db->Depth();
    try {
      status = WriteSave();
    } catch (const QelExceptBase& e) {
      status = e.GetCode() != kOk ? e.GetCode() : kDisconnected;
      shared_->ShowInfo(kCaption, "Hiba", e.what());
    } catch (const std::exception& e) {
      status = kDisconnected;
      shared_->ShowInfo(kCaption, "Hiba", e.what());
    }
    // Levels a failing step left open end without commit.
    certificate_page::RollBackAbove(*db, depth);
    const int end = shared_->EndTransaction(status == kOk);
    if (status == kOk) status = end;
  }
  if (status != kOk) {
    shared_->ShowMessage("Hiba", certificate_page::FailedSaveText(status), vcl::MB_OK);
    f->ScrollToTop();
    return status;
  }
  if (!profile_.plaque) ReleaseSheet();
  shared_->UnsavedData = false;
  f->ScrollToTop();
  return kOk;
}

int TdmPotlasBase::WriteSave() {
  TfraPotlasBase* f = frame_;
  DbHandler& db = *shared_->GetDbHandler();
  const Plakett_szin* colour = certificate_page::ChosenRow(f->cbPlakettSzin, PlakettSzinek);
  const Pla_potlas_ok* reason = certificate_page::ChosenRow(f->cbPotlasOka, PotlasOkok);
  const std::string shownSheet = f->meRegIglSzam->EditText();
  std::string sheetKind;
  if (!plaintext::TrimWhitespace(f->meRegIglSzam->Text()).empty())
    sheetKind = std::toupper(static_cast<unsigned char>(plaintext::TrimWhitespace(shownSheet)[0])) == 'B'
                    ? ids::noxknaplo::IGAZOLOLAP_TIPUS::kPetrol
                    : ids::noxknaplo::IGAZOLOLAP_TIPUS::kDiesel;
  int rc = kOk;
  std::string logId;
  std::vector<StoreItem> items(1);
  if (!profile_.plaque) {
    const Keszlet_Leiro* sheet = certificate_page::ChosenRow(f->cbIgazololapSzam, Iglapok);
    const Naplo* log = certificate_page::ChosenRow(f->cbNaplo, Naplok);
    if (sheet == nullptr || log == nullptr) return kNotFound;
    const std::string number = plaintext::TrimWhitespace(Text(sheet->KEL_EGYAZON));
    // The sheet must be the one this workplace holds, and still hold it.
    std::string holder;
    if (number != plaintext::TrimWhitespace(FoglaltIglap) || Context->LockSheetCertificate(number, holder) != kOk)
      return kLockLost;
    Keszlet_Leiro key{};
    std::memcpy(key.KEL_ID, sheet->KEL_ID, sizeof key.KEL_ID);
    if ((rc = Context->FindCertificateBySheet(key)) != kOk) return rc;
    logId = Text(log->NAP_ID);
    items[0].CIK_ID = certificate_page::SheetArticle(Text(log->NAT_ID));
    items[0].EGYEDIAZON = Text(sheet->KEL_EGYAZON);
  } else {
    if ((rc = Context->CreateCertificate()) != kOk) return rc;
    Naplo log{};
    if ((rc = Context->EnsureReplacementLog(log)) != kOk) return rc;
    logId = Text(log.NAP_ID);
  }
  SetText(Context->Tanusitvany_.TAN_REGIIGLAP, shownSheet);
  const std::string colourId = colour != nullptr ? Text(colour->PLASZ_ID) : std::string();
  const int32_t validUntil = TdmShared::DateToInt(f->dtErvenyesseg->Date());
  // The row keeps its own qualification (none on a blank or new certificate).
  rc = Context->FillCertificateRecord(colourId, logId, Text(Context->Tanusitvany_.MIN_ID), f->meKMOraallas->Text(),
                                      f->meMunkalapszam->Text(), sheetKind, validUntil,
                                      reason != nullptr ? Text(reason->PPO_ID) : std::string(), 0);
  if (rc != kOk) return rc;
  const std::string certificateId = Text(Context->Tanusitvany_.TAN_ID);
  if (profile_.plaque) {
    // The plaque of the chosen colour row.
    items[0].CIK_ID = colour != nullptr ? Text(colour->CIKK_ID) : std::string();
  }
  rc = certificate_page::GiveOutAndLink(db, Stock(), items, certificateId);
  // A refusal is told here, under the stock's own words.
  if (rc == 1) shared_->ShowMessage("Hiba", Stock()->ErrorText, vcl::MB_OK);
  if (rc != kOk) return rc;
  if ((rc = WriteTechnicalRows()) != kOk) return rc;
  dbs::noxknaplo::POTLAS_TANUS mark{};
  SetText(mark.POT_ID, Code(profile_.replacementKind));
  SetText(mark.TAN_ID, certificateId);
  if ((rc = db.NewRec(kNaploDb, mark, dbs::noxknaplo::POTLAS_TANUS::kRecNo)) != kOk) return rc;
  if ((rc = services_.RecordInvoice(certificateId, false, nullptr)) != kOk) return rc;
  return StoreFieldMap();
}

int TdmPotlasBase::WriteTechnicalRows() {
  using technical_grid::RowPart;
  const vcl::TStringGrid* grid = frame_->sgTechnikaiAdatok;
  // The measured value, the factory limit typed and no limit; with the gas column the gas value.
  std::vector<RowPart> parts = {{RowPart::kMeasured, 0, 2}, {RowPart::kFactory, 1, 1}, {RowPart::kFactory, 2, -1}};
  if (grid->ColCount() == 4) parts.push_back({RowPart::kMeasured, 1, 3});
  return technical_grid::WriteGridRows(*shared_, *grid, MeresTipusok, Text(Context->Tanusitvany_.TAN_ID), parts, false,
                                       nullptr);
}

ReplacementInput TdmPotlasBase::StoreFieldMapInput() const {
  const TfraPotlasBase* f = frame_;
  ReplacementInput input;
  input.context = measurement_record::Context::Of(*Context);
  if (const Pla_potlas_ok* reason = certificate_page::ChosenRow(f->cbPotlasOka, PotlasOkok)) input.reason = *reason;
  input.odometer = f->meKMOraallas->Text();
  input.make = vcl::FromQt(f->lGyartmany->text());
  input.workSheet = f->meMunkalapszam->Text();
  if (!profile_.plaque) {
    input.logText = f->cbNaplo->Text();
    input.newSheetText = f->cbIgazololapSzam->Text();
  } else {
    input.replacementLogNumber = f->ebPotlasiNaploszam->Text();
  }
  input.oldSheetValue = f->meRegIglSzam->Text();
  input.oldSheetDisplay = f->meRegIglSzam->EditText();
  input.plaqueColour = f->cbPlakettSzin->Text();
  input.validity = f->dtErvenyesseg->Text();
  input.issueDate = vcl::FromQt(f->laKelt->text());
  input.obd = f->cbOBD->isChecked();
  const vcl::TStringGrid* grid = f->sgTechnikaiAdatok;
  const int rows = std::min(grid->RowCount() - 1, static_cast<int>(MeresTipusok.size()));
  for (int r = 1; r <= rows; ++r) {
    measurement_record::GridRow row;
    row.measurementType = MeasurementTypeId(r);
    for (int c = 0; c < grid->ColCount(); ++c) row.cells.push_back(grid->Cells(c, r));
    input.grid.push_back(std::move(row));
  }
  return input;
}

int TdmPotlasBase::StoreFieldMap() {
  const measurement_record::Services services =
      recordServices_.showError ? recordServices_ : measurement_record::StationServices(*shared_, *Context);
  const int32_t connection = shared_->GetDbHandler()->GetConnection();
  return StoreReplacementRecord(*profile_.record, StoreFieldMapInput(), connection, services);
}
