// The certificate pages' common save steps.
#include "CertificateSave.h"

#include <exception>

#include "CertificatePage.h"
#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "IssuingCodes.h"
#include "MeasurementRecord.h"
#include "PlainText.h"
#include "QelDbApi/ResultCodes.h"
#include "QelUtils/QelExcept.h"
#include "Raktardatamodule.h"
#include "TdmShared.h"

namespace certificate_page {

using namespace issuingcodes;
using fieldtext::SetText;
using fieldtext::Text;

// Supplies the steps a certificate save is assembled from: lock lists, rights checks, a guarded
// two-level transaction, and the record, stock and receipt work around it. TwoLevelSave owns the
// transaction frame and runs the caller's write inside it. Steps that can fail return a status,
// and any value other than kOk coming out of write makes the frame roll back. GiveOutAndLink opens
// no level itself, so it depends on a surrounding transaction to undo a half-done give-out. A
// certificate id must exist before stock is given out, because the id goes into both the stock
// items and the links.
std::vector<Lockstruct> WriteLocks(std::initializer_list<std::array<int32_t, 2>> items) {
  std::vector<Lockstruct> locks;
  // The caller's order is carried over unchanged, and nothing is sorted or merged, so the order
  // written in the list is the order handed to the transaction.
  for (const auto& item : items) locks.push_back({item[0], item[1], 'w'});
  return locks;
}

std::vector<Lockstruct> ResultSaveLocks() {
  return WriteLocks({{22, 10027}, {23, 10001}, {23, 10000}, {23, 10014}, {23, 10012}, {23, 10011}, {23, 10009},
                     {23, 10013}, {23, 10004}, {22, 10039}, {22, 10000}, {22, 10035}, {22, 10041}, {22, 10041},
                     {21, 10023}, {22, 10062}, {22, 10067}, {22, 10063}, {22, 10066}, {22, 10010}, {22, 10031}});
}

std::string FailedLookupText(int code) {
  return code == dbcode::kBadConnection ? DbHandler::LostConnectionText(false) : DbHandler::GetErrorText(code);
}

// A true result from CheckClerk or CheckIssuer means refusal. The issuer is checked only once the
// clerk has passed, so at most one window appears per call.
bool PersonsMayAct(TdmShared& shared, TTanusitvanyBase& context) {
  // A person check whose read failed tells that failure, never a missing right.
  if (context.CheckClerk(Text(context.Ugyintezo.DOL_ID))) {
    const int failed = context.FailedPersonLookup();
    shared.ShowInfo(kCaption, "Hiba",
                    failed != kOk ? FailedLookupText(failed)
                                  : "A kiválasztott ügyintézőnek nincs jogosultsága a folyamat elvégzéséhez!");
    return false;
  }
  if (context.CheckIssuer(Text(context.Tanusitvanyado.DOL_ID))) {
    const int failed = context.FailedPersonLookup();
    shared.ShowInfo(kCaption, "Hiba",
                    failed != kOk ? FailedLookupText(failed)
                                  : "A kiválasztott tanúsítványadónak nincs jogosultsága a folyamat elvégzéséhez!");
    return false;
  }
  return true;
}

// Depth is read again on every pass, so levels the handler dropped itself are not ended twice.
// With depth 1 and three levels open, two are ended and the outermost stays.
void RollBackAbove(DbHandler& db, int depth) {
  while (!db.IsDisabled() && db.Depth() > depth) db.EndTransaction(false);
}

int TwoLevelSave(TdmShared& shared, DbHandler& db, const char* innerName, const std::vector<Lockstruct>& locks,
                 const std::function<int()>& write, const std::function<void(int status)>& report) {
  // The status of an exception that is not the library's.
  constexpr int kForeignException = dbcode::kUnknownCode;
  int status = shared.BeginTransaction("TdmTanusitvanyKiadas::Save");
  if (status != kOk) {
    shared.ShowInfo(kCaption, "Figyelem", FailedSaveText(status));
    return status;
  }
  // Measured after the outer level has begun, so it includes that level. RollBackAbove therefore
  // ends only what lies above it and leaves the outer level to the closing block below.
  const int outerDepth = db.Depth();
  // Levels: outer open -> inner open (writes) -> inner ended -> outer ended.
  try {
    // When the inner level cannot begin, write is not called and there is no inner level to end;
    // the status goes to report and the outer level is rolled back.
    status = db.BeginTransaction(innerName, &locks);
    if (status == kOk) {
      // A failed inner commit becomes the status of the save. On the rollback branch the result of
      // EndTransaction is ignored, so the code from write survives.
      status = write();
      if (status == kOk)
        status = db.EndTransaction(true);
      else
        db.EndTransaction(false);
    }
    if (status != kOk) report(status);
  } catch (const QelExceptBase& e) {
    RollBackAbove(db, outerDepth);
    // An exception may carry the code kOk. Keeping it would make the closing block commit the
    // outer level, so it is replaced by a failing code.
    status = e.GetCode() != kOk ? e.GetCode() : kForeignException;
    shared.ShowInfo(kCaption, "Figyelem", e.what());
  } catch (const std::exception& e) {
    RollBackAbove(db, outerDepth);
    status = kForeignException;
    shared.ShowInfo(kCaption, "Figyelem", e.what());
  }
  // The outer level; a fatal code may have dropped every level already. A commit the handler
  // refuses with its exception (the connection lost under it) is told as the inner failures are.
  int end = kOk;
  // The outer level commits only when everything before it succeeded. If the level has vanished
  // although the status is still kOk, nothing was committed, and the save ends as kDisconnected.
  try {
    if (!db.IsDisabled() && db.Depth() >= outerDepth)
      end = shared.EndTransaction(status == kOk);
    else if (status == kOk)
      end = kDisconnected;
  } catch (const QelExceptBase& e) {
    // An earlier failure has already been shown and keeps its code, so the exception is told only
    // when it is the first failure.
    if (status == kOk) shared.ShowInfo(kCaption, "Figyelem", e.what());
    return status != kOk ? status : e.GetCode() != kOk ? e.GetCode() : kForeignException;
  }
  if (status == kOk && end != kOk) {
    status = end;
    shared.ShowInfo(kCaption, "Figyelem", FailedSaveText(status));
  }
  return status;
}

// Both numbers are trimmed before comparison, so padding in the field does not count as a
// different sheet. The certificate is read only after the lock succeeds.
int TakeHeldSheet(TTanusitvanyBase& context, const TTanusitvanyBase::Keszlet_Leiro& sheet, const std::string& held) {
  const std::string number = plaintext::TrimWhitespace(Text(sheet.KEL_EGYAZON));
  // The sheet must be the one this workplace holds, and still hold it.
  if (number != plaintext::TrimWhitespace(held)) return kLocked;
  std::string holder;
  if (const int rc = context.LockSheetCertificate(number, holder); rc != kOk) return rc;
  return context.FindCertificateBySheet(sheet);
}

std::string SheetArticle(const std::string& logType) {
  using ids::noxkrakt::CIKK::kDieselSheet;
  using ids::noxkrakt::CIKK::kPetrolSheet;
  namespace logs = ids::noxknaplo::NAPLO_TIPUS;
  return logType == logs::kPetrol ? kPetrolSheet : logType == logs::kDiesel ? kDieselSheet : std::string();
}

// GiveOutSheetAndPlaque leaves KEL_ID unset, so the links rely on GiveOut having filled it in the
// items; linking cannot move ahead of the give-out. The first failing insert stops the loop, with
// earlier links already written.
int GiveOutAndLink(DbHandler& db, TdmRaktar* stock, std::vector<StoreItem>& items, const std::string& certificateId) {
  for (StoreItem& item : items) {
    item.MENNYISEG = 1;
    item.TAN_ID = certificateId;
  }
  if (stock == nullptr) return kDisconnected;
  if (!stock->GiveOut(ids::noxkrakt::RAKTAR::kIssued, items)) return 1;
  for (const StoreItem& item : items) {
    TTanusitvanyBase::Tanus_Keszlei link{};
    SetText(link.KEL_ID, item.KEL_ID);
    SetText(link.TAN_ID, certificateId);
    if (const int rc = db.NewRec(kRaktDb, link, TTanusitvanyBase::Tanus_Keszlei::kRecNo); rc != kOk) return rc;
  }
  return kOk;
}

// The expiry is worked out first, so a failure there leaves the certificate record unfilled.
int FillValidRecord(TdmShared& shared, TTanusitvanyBase& context, const dbs::noxknaplo::PLAKETT_SZIN* colour,
                    const std::string& logId, const std::string& qualification, const std::string& odometer,
                    const std::string& workSheet, const std::string& sheetType, char firstRegistration) {
  int32_t validUntil = 0;
  if (const int rc = ValidUntil(shared, context.ErvenyessegEv, validUntil); rc != kOk) return rc;
  return context.FillCertificateRecord(colour != nullptr ? Text(colour->PLASZ_ID) : std::string(), logId, qualification,
                                       odometer, workSheet, sheetType, validUntil, "", firstRegistration);
}

int GiveOutSheetAndPlaque(DbHandler& db, TdmRaktar* stock, const TTanusitvanyBase::Naplo& log,
                          const TTanusitvanyBase::Keszlet_Leiro& sheet, const dbs::noxknaplo::PLAKETT_SZIN* colour,
                          const std::string& certificateId) {
  // The sheet is named by its own number, while the plaque is requested by article alone.
  std::vector<StoreItem> items(2);
  items[0].CIK_ID = SheetArticle(Text(log.NAT_ID));
  items[0].EGYEDIAZON = Text(sheet.KEL_EGYAZON);
  items[1].CIK_ID = colour != nullptr ? Text(colour->CIKK_ID) : std::string();
  return GiveOutAndLink(db, stock, items, certificateId);
}

int PrintReceipt(const IssuingServices& services, const std::string& certificateId,
                 const std::function<void(const std::string& text)>& showError) {
  if (!services.PrintForCertificate) return kOk;
  std::string errorText;
  const int rc = services.PrintForCertificate(certificateId, errorText, false, true);
  if (rc != kOk) showError(errorText);
  return rc;
}

}  // namespace certificate_page
