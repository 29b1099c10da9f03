// The save of an issued certificate: the checks that only read, then one transaction of two
// levels that completes the certificate of the chosen proof sheet (or a new one in the
// replacement log), writes its values and results, gives out sheet and plaque and bills it; the
// windows, prints, receipt and the station's own data come after the commit.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CertificatePage.h"
#include "CertificateSave.h"
#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "Dm_tanusitvanykiadas.h"
#include "FieldText.h"
#include "Fra_tanusitvanykiadas.h"
#include "IssuingCodes.h"
#include "TechnicalGrid.h"
#include "Raktardatamodule.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/StringGrid.h"
#include "Win/TDateTime.h"

namespace {

using namespace issuingcodes;
constexpr const char* kNoPlaque = "A megfelelő színű plakett nincs készleten, a tanúsítvány nem menthető!";

using fieldtext::Text;

// The station's shared helper, under the name this file's calls use.

}  // namespace

void TdmTanusitvanyKiadas::SetServices(const IssuingServices& services) {
  services_ = services;
  // The page offers the save with its print alone; without the print or billing, nothing.
  aNyomtat->SetVisible(services_.CanSave());
  if (!services_.CanSave()) aMent->SetVisible(false);
}

std::vector<Lockstruct> TdmTanusitvanyKiadas::SaveLocks() {
  return certificate_page::WriteLocks({{22, 10027}, {23, 10001}, {23, 10000}, {23, 10014}, {23, 10012},
                                       {23, 10011}, {23, 10009}, {23, 10013}, {23, 10004}, {22, 10039},
                                       {22, 10000}, {22, 10035}, {22, 10041}, {21, 10023}, {22, 10062},
                                       {22, 10067}, {22, 10063}, {22, 10066}, {22, 10010}, {22, 10031}});
}

void TdmTanusitvanyKiadas::aMentExecute() { RunSave(false); }

void TdmTanusitvanyKiadas::aNyomtatExecute() { RunSave(true); }

void TdmTanusitvanyKiadas::RunSave(bool print) {
  // The right is asked again when the action runs, whatever enabled it.
  VCL_SOFT_CHECK(Has(rSavePrint), return);
  VCL_SOFT_CHECK(services_.CanSave(), return);
  certificate_page::SaveScope scope(shared_, TanusitvanyActionList);
  if (!CheckSubjectiveRule() || Save() != kOk) return;
  const std::string id = Text(Context->Tanusitvany_.TAN_ID);
  if (print) services_.PrintCertificate(id, true);
  PrintReceipt(id);
  scope.End();
  aMent->SetEnabled(false);
  if (print) aNyomtat->SetEnabled(false);
  StoreOwnTechnicalData();
  Refresh(false);
}

int TdmTanusitvanyKiadas::PrintReceipt(const std::string& certificateId) {
  return certificate_page::PrintReceipt(services_, certificateId, certificate_page::ErrorWindow(shared_));
}

int TdmTanusitvanyKiadas::Save() {
  TfraTanusitvanyKiadas* f = frame_;
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;

  // The checks only read: their windows show before any level is open.
  if (!certificate_page::PersonsMayAct(*shared_, *Context)) return -1;
  const Minosites* qualification = certificate_page::ChosenRow(f->cbFelulvizsgalatMinositese, Minositesek);
  const bool withoutSheet =
      qualification != nullptr && Text(qualification->MIN_ID) == ids::noxknaplo::MINOSITES::kFailed;
  // Only the qualification of code 3 goes without the technical check.
  if (!withoutSheet && !CheckTechnicalData()) return -1;
  const Minosites noQualification{};
  const Minosites& chosenQualification = qualification != nullptr ? *qualification : noQualification;
  const Plakett_szin* colour = certificate_page::ChosenRow(f->cbPlakettSzin, PlakettSzinek);
  const Naplo* log = certificate_page::ChosenRow(f->cbNaplo, Naplok);
  const Keszlet_Leiro* sheet = certificate_page::ChosenRow(f->cbIgazololapSzam, Iglapok);

  const std::vector<Lockstruct> locks = SaveLocks();
  int status = certificate_page::TwoLevelSave(
      *shared_, *db, "Tanúsitvany mentése", locks,
      [&] {
        return withoutSheet ? WriteWithoutSheet(chosenQualification, colour, sheet)
                            : WriteOnSheet(chosenQualification, colour, log, sheet);
      },
      [this](int failed) {
        if (failed == 1) {
          shared_->ShowInfo(kCaption, "Figyelem", Stock() != nullptr ? Stock()->ErrorText : std::string());
        } else if (failed == 2) {
          shared_->ShowInfo(kCaption, "Figyelem", "A tanúsítvány létrehozása nem sikerült!");
        } else {
          shared_->ShowInfo(kCaption, "Figyelem", certificate_page::FailedSaveText(failed));
        }
      });
  if (status == 1 && colour != nullptr && Stock() != nullptr) {
    // The plaque sentence only when the plaque is what ran out.
    double quantity = 0;
    Stock()->GetQuantity(ids::noxkrakt::RAKTAR::kIssuable, Text(colour->CIKK_ID), quantity);
    if (quantity < 1) shared_->ShowInfo(kCaption, "Figyelem", kNoPlaque);
  }
  if (status != kOk) return status;
  ReleaseSheet();
  shared_->UnsavedData = false;
  return kOk;
}

int TdmTanusitvanyKiadas::WriteWithoutSheet(const Minosites& qualification, const Plakett_szin* colour,
                                            const Keszlet_Leiro* sheet) {
  if (Context->CreateCertificate() != kOk) return 2;
  Naplo replacementLog{};
  int rc = Context->EnsureReplacementLog(replacementLog);
  if (rc != kOk) return rc;
  const std::string article = sheet != nullptr ? Text(sheet->CIK_ID) : std::string();
  rc = certificate_page::FillValidRecord(*shared_, *Context, colour, Text(replacementLog.NAP_ID),
                                         Text(qualification.MIN_ID), frame_->meKMOraallas->Text(),
                                         frame_->meMunkalapszam->Text(), article, 0);
  if (rc != kOk) return rc;
  if ((rc = WriteTechnicalRows(false, article == ids::noxkrakt::CIKK::kPetrolSheet)) != kOk) return rc;
  return WriteVisualInspection();
}

int TdmTanusitvanyKiadas::WriteOnSheet(const Minosites& qualification, const Plakett_szin* colour, const Naplo* log,
                                       const Keszlet_Leiro* sheet) {
  // Nothing to save without a chosen sheet.
  if (sheet == nullptr || log == nullptr) return kNotFound;
  int rc = certificate_page::TakeHeldSheet(*Context, *sheet, FoglaltIglap);
  if (rc != kOk) return rc;
  const std::string article = Text(sheet->CIK_ID);
  rc = certificate_page::FillValidRecord(*shared_, *Context, colour, Text(log->NAP_ID), Text(qualification.MIN_ID),
                                         frame_->meKMOraallas->Text(), frame_->meMunkalapszam->Text(), article, 0);
  if (rc != kOk) return rc;

  const std::string certificateId = Text(Context->Tanusitvany_.TAN_ID);
  rc = certificate_page::GiveOutSheetAndPlaque(*shared_->GetDbHandler(), Stock(), *log, *sheet, colour, certificateId);
  if (rc != kOk) return rc;
  if ((rc = WriteVisualInspection()) != kOk) return rc;
  if ((rc = WriteTechnicalRows(true, article == ids::noxkrakt::CIKK::kPetrolSheet)) != kOk) return rc;
  return services_.RecordInvoice(certificateId, false, nullptr);
}

int TdmTanusitvanyKiadas::WriteTechnicalRows(bool onSheet, bool petrol) {
  // The "---" rule holds only for a certificate on a sheet.
  return technical_grid::WriteRows(
      *shared_, *frame_->sgTechnikaiAdatok, MeresTipusok, Text(Context->Tanusitvany_.TAN_ID), onSheet,
      [this, petrol](int row, const std::string& factory) { ParseGridValues(row, factory, petrol); });
}

int TdmTanusitvanyKiadas::WriteVisualInspection() {
  return technical_grid::WriteSubjectiveRows(*shared_, SzubjVizsTipusok, *frame_->lvSzemrevetelezes,
                                             Text(Context->Tanusitvany_.TAN_ID));
}
