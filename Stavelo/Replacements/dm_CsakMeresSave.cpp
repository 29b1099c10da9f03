// The measurement-only save: the checks that only read, then one transaction that creates the
// certificate under the open replacement log (made when there is none) with its measured values,
// limits and subjective results; the failure window after the rollback, the print preview, the
// catalogue write-back and the new start after the commit.
#include <cstdio>
#include <exception>

#include <QCheckBox>

#include "CertificatePage.h"
#include "CertificateSave.h"
#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "IssuingCodes.h"
#include "QelUtils/QelExcept.h"
#include "StoreFactoryData.h"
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
#include "Win/TDateTime.h"
#include "dm_CsakMeres.h"
#include "fra_CsakMeres.h"

namespace {

using namespace issuingcodes;
using fieldtext::Text;
constexpr const char* kOwnCaption = "Csak mérés";

}  // namespace

void TdmCsakMeres::SetServices(const IssuingServices& services) {
  services_ = services;
  // Nothing is billed here: the print alone decides.
  aNyomtat->SetVisible(static_cast<bool>(services_.PrintCertificate));
  aMent->SetVisible(false);
}

std::vector<Lockstruct> TdmCsakMeres::SaveLocks() {
  // Advisory: the stock and billing tables stay in the list although this save writes none.
  return certificate_page::ResultSaveLocks();
}

bool TdmCsakMeres::CheckSubjectiveRule() {
  VCL_SOFT_CHECK(frame_ != nullptr, return false);
  if (technical_grid::SubjectiveRuleHolds(
          *frame_->lvSzemrevetelezes, certificate_page::ChosenRow(frame_->cbFelulvizsgalatMinositese, qualifications)))
    return true;
  shared_->ShowInfo(kOwnCaption, "Hiba",
                    "Csak akkor adható megfelelő minősítés, ha a szubjektív vizsgálat teljes mértékben sikeres volt.");
  return false;
}

void TdmCsakMeres::aMentExecute() { RunSave(false); }

void TdmCsakMeres::aNyomtatExecute() { RunSave(true); }

void TdmCsakMeres::RunSave(bool print) {
  // The right and the print are asked again when the action runs, whatever enabled it.
  VCL_SOFT_CHECK(Has(rSave), return);
  VCL_SOFT_CHECK(static_cast<bool>(services_.PrintCertificate), return);
  VCL_SOFT_CHECK(frame_ != nullptr, return);
  certificate_page::SaveScope scope(shared_, CsakMeresActionList);
  // Save and print checks the technical data first and once; the save alone checks them inside.
  if (print && !CheckTechnicalData()) return;
  if (!CheckSubjectiveRule()) return;
  if (SaveWith(!print) != kOk) return;
  if (print) services_.PrintCertificate(Text(context->Tanusitvany_.TAN_ID), true);
  scope.End();
  aMent->SetEnabled(false);
  aNyomtat->SetEnabled(false);
  // The certificate is saved: a write-back the catalogue refuses is told, not thrown at the caller.
  try {
    StoreCatalogueData();
  } catch (const QelExceptBase& e) {
    shared_->ShowInfo(kCaption, "Hiba", e.what());
  }
  Init(false);
}

void TdmCsakMeres::StoreCatalogueData() {
  TdmKdb* catalogue = Catalogue();
  if (catalogue == nullptr) return;
  StoreFactoryData(*catalogue, Text(context->Gepjarmu_.KDB_ID), *factoryData, petrol, factoryDataUsable);
}

int TdmCsakMeres::Save() { return SaveWith(true); }

int TdmCsakMeres::SaveWith(bool checkTechnical) {
  TfraCsakMeres* f = frame_;
  VCL_SOFT_CHECK(f != nullptr, return kDisconnected);
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;

  // The checks only read: their windows show before the transaction.
  if (!certificate_page::PersonsMayAct(*shared_, *context)) return -1;
  if (checkTechnical && !CheckTechnicalData()) return -1;
  const Minosites* qualification = certificate_page::ChosenRow(f->cbFelulvizsgalatMinositese, qualifications);
  const Igazololap_tipus* format = certificate_page::ChosenRow(f->cbFormatum, sheetTypes);
  // A certificate without its qualification or format would print without its layout.
  if (qualification == nullptr || format == nullptr) {
    shared_->ShowInfo(kOwnCaption, "Hiba", certificate_page::FailedSaveText(kNotFound));
    return kNotFound;
  }

  // A failed save leaves the block as it was before it, so a retry reads the grid afresh.
  const TechnicalFactoryData blockBefore = *factoryData;
  const bool usableBefore = factoryDataUsable, petrolBefore = petrol;
  const int outerDepth = db->Depth();
  const std::vector<Lockstruct> locks = SaveLocks();
  // States: none open -> open (writes) -> ended by commit or rollback; every way out ends it.
  int status = db->BeginTransaction("Csak kiadás mentése", &locks);
  if (status == kOk) {
    try {
      status = WriteSave(*qualification, *format);
    } catch (const QelExceptBase& e) {
      certificate_page::RollBackAbove(*db, outerDepth);
      status = e.GetCode() != kOk ? e.GetCode() : -1;
      *factoryData = blockBefore;
      factoryDataUsable = usableBefore;
      petrol = petrolBefore;
      shared_->ShowInfo(kCaption, "Figyelem", e.what());
      f->ScrollToTop();
      return status;
    } catch (...) {
      // Not ours: rolled back, then on to the application's handler.
      certificate_page::RollBackAbove(*db, outerDepth);
      *factoryData = blockBefore;
      factoryDataUsable = usableBefore;
      petrol = petrolBefore;
      throw;
    }
    // Levels a failing step left open end without commit.
    certificate_page::RollBackAbove(*db, outerDepth + 1);
    if (db->IsDisabled() || db->Depth() <= outerDepth) {
      if (status == kOk) status = kDisconnected;
    } else if (status == kOk) {
      status = db->EndTransaction(true);
    } else {
      db->EndTransaction(false);
    }
  }
  if (status != kOk) {
    *factoryData = blockBefore;
    factoryDataUsable = usableBefore;
    petrol = petrolBefore;
    shared_->ShowInfo(kOwnCaption, "Hiba", certificate_page::FailedSaveText(status));
    f->ScrollToTop();
    return status;
  }
  shared_->UnsavedData = false;
  f->ScrollToTop();
  return kOk;
}

int TdmCsakMeres::WriteSave(const Minosites& qualification, const Igazololap_tipus& format) {
  TfraCsakMeres* f = frame_;
  int rc = context->CreateCertificate();
  if (rc != kOk) return rc;
  TTanusitvanyBase::Naplo log{};
  if ((rc = context->EnsureReplacementLog(log)) != kOk) return rc;
  const Plakett_szin* colour = certificate_page::ChosenRow(f->cbPlakettSzin, plaqueColours);
  const std::string kind = Text(format.CIK_ID);
  rc = certificate_page::FillValidRecord(*shared_, *context, colour, Text(log.NAP_ID), Text(qualification.MIN_ID),
                                         f->meKMOraallas->Text(), f->meMunkalapszam->Text(), kind, 0);
  if (rc != kOk) return rc;
  const std::string certificateId = Text(context->Tanusitvany_.TAN_ID);
  const bool petrolLayout = kind == ids::noxkrakt::CIKK::kPetrolSheet;
  rc = technical_grid::WriteRows(
      *shared_, *f->sgTechnikaiAdatok, measurementTypes, certificateId, true,
      [this, petrolLayout](int row, const std::string& factory) { StoreFactoryValue(row, factory, petrolLayout); });
  if (rc != kOk) return rc;
  return technical_grid::WriteSubjectiveRows(*shared_, subjectiveItems, *f->lvSzemrevetelezes, certificateId);
}
