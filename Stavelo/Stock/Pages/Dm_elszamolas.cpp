// Settlement of logs and the final settlement. Both run in one transaction "Naplo elszamolas"
// whose give-outs and billing-free writes nest inside it; messages wait for its end, the logs are
// printed only after the commit, and the EDI manager hands its files over only after it.
#include "Dm_elszamolas.h"

#include <cmath>
#include <cstring>

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "Fra_elszamolas.h"
#include "QelDbApi/ResultCodes.h"
#include "TdmShared.h"
#include "TfrmInfoWin.h"
#include "Vcl/Actions.h"
#include "Vcl/Exceptions.h"
#include "Vcl/ListView.h"
#include "Vcl/MessageBox.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/Text.h"

// Set by the first instance constructed and cleared only by that same instance, so a second module
// neither replaces it nor resets it.
TdmElszamolas* dmElszamolas = nullptr;

namespace {

using Naplo = TdmRaktar::Naplo;
using Tanusitvany = TdmRaktar::Tanusitvany;
using Link = TdmRaktar::Tanus_Keszlei;
using Leiro = TdmRaktar::Keszlet_Leiro;
using Keszlet = TdmRaktar::Keszlet;

constexpr int kElszOk = 0;
constexpr int kElszNotFound = dbcode::kNotFound;
constexpr int kElszDisconnected = dbcode::kBadConnection;
constexpr int kElszNaplo = TdmRaktar::kNaplo;
constexpr int kElszRakt = TdmRaktar::kRakt;

// Ends in an empty line because kQuestion is appended directly to it.
constexpr char kWarning[] =
    "A napló elszámolása problémát okozhat,\r\nmert a napló tartalmaz nem felhasznált igazolólapokat.\r\n"
    "Felhasználatlan igazolólapokat tartalmazó naplót csak végelszámolás esetén lehet elszámolni!\r\n\r\n";
constexpr char kQuestion[] = "Biztosan el szeretné számolni a naplót?\r\n";
constexpr char kFinalCaption[] = "Végelszámolás";

using fieldtext::SetText;
using fieldtext::Text;

// Turns a non-zero result code into a thrown int. It belongs inside a try with a catch (int), as
// in SettleLogs, where the code becomes both the rollback and the message text.
void ElszMust(int rc) {
  if (rc != kElszOk) throw rc;
}

// Whole plaques only: a plaque row counts when it gives at least one.
int WholePlaques(const Keszlet& row) { return static_cast<int>(std::trunc(row.KESZ_MENNYISEG)); }

}  // namespace

// Builds the actions and wires them to the methods below; rights are applied later, by Init. A
// null shared module is tolerated here and only leaves the actions without images.
TdmElszamolas::TdmElszamolas(TdmShared* shared, TdmRaktar* raktar, QObject* owner)
    : QObject(owner), shared_(shared), raktar_(raktar) {
  setObjectName("dmElszamolas");
  if (dmElszamolas == nullptr) dmElszamolas = this;
  ElszamolasActionList = new vcl::TActionList("ElszamolasActionList", this);
  if (shared_ != nullptr && shared_->ilSharedToolbar != nullptr)
    ElszamolasActionList->SetImages(shared_->ilSharedToolbar);
  const auto make = [this](const char* name, const char* caption, const char* hint) {
    auto* action = new vcl::TAction(ElszamolasActionList, name);
    action->SetCaption(caption);
    action->SetHint(hint);
    return action;
  };
  aSelectAll = make("aSelectAll", "Összes kijelölése", "Összes kijelölése");
  aSelectAll->SetVisible(false);
  aSelectAll->OnExecute = [this](vcl::TAction*) { aSelectAllExecute(); };
  aDeselectAll = make("aDeselectAll", "Kijelölések törlése", "Kijelölések törlése");
  aDeselectAll->OnExecute = [this](vcl::TAction*) { aDeselectAllExecute(); };
  aElszamolas = make("aElszamolas", "Elszámolás", "Elszámolás");
  aElszamolas->OnExecute = [this](vcl::TAction*) { aElszamolasExecute(); };
  aVegelsz = make("aVegelsz", "Végelszámolás", "");
  aVegelsz->OnExecute = [this](vcl::TAction*) { aVegelszExecute(); };
  // The one action with an update handler: its state depends on the stock as well as on the right.
  aVegelsz->OnUpdate = [this](vcl::TAction* action) { aVegelszUpdate(action); };
  aCancel = make("aCancel", "Mégsem", "Kilépés mentés nélkül");
  aCancel->SetImageIndex(0);
  aCancel->OnExecute = [this](vcl::TAction*) { aCancelExecute(); };
}

TdmElszamolas::~TdmElszamolas() {
  if (dmElszamolas == this) dmElszamolas = nullptr;
}

void TdmElszamolas::SetFrame(TfraElszamolas* frame) { frame_ = frame; }

// The watched pointer turns null when its frame is destroyed, and the program-wide frame is used
// from then on. That one can be null too, so callers test the result.
TfraElszamolas* TdmElszamolas::Frame() const { return frame_ ? frame_.data() : fraElszamolas; }

// A check set through SetRightCheck replaces the shared module's rights entirely. With neither of
// them, no right is held.
bool TdmElszamolas::HasRight(long right) const {
  if (hasRight_) return hasRight_(right);
  return shared_ != nullptr && shared_->Rights().HasRight(right);
}

// Applies the rights to both settlement actions and reloads the list. For the final settlement
// this is only a first state, which aVegelszUpdate narrows by the stock.
void TdmElszamolas::Init() {
  aElszamolas->SetEnabled(HasRight(kSettleRight));
  aVegelsz->SetEnabled(HasRight(kFinalRight));
  aCancel->SetVisible(false);
  if (TfraElszamolas* frame = Frame()) frame->Refresh();
}

void TdmElszamolas::aSelectAllExecute() {
  if (TfraElszamolas* frame = Frame()) frame->SelectAll();
}

void TdmElszamolas::aDeselectAllExecute() {
  if (TfraElszamolas* frame = Frame()) frame->DeselectAll();
}

// Walks from the certificate to its links and from each link to its descriptor, stopping at the
// first one with a quantity above 0. With quantities 0 and then 1, the second descriptor's store
// is returned. An empty store means none was found; the code returned is that of the last look-up,
// so it may be non-zero even when the links themselves were read.
int TdmElszamolas::FirstSheetStore(const std::string& certificateId, std::string& store) {
  store.clear();
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kElszDisconnected;
  Link key{};
  SetText(key.TAN_ID, certificateId);
  std::vector<Link> links;
  int rc = db->FindList(kElszRakt, key, links, Link::kRecNo, Link::Fld::TAN_ID);
  for (const Link& link : links) {
    Leiro descriptor{};
    std::memcpy(descriptor.KEL_ID, link.KEL_ID, sizeof descriptor.KEL_ID);
    rc = db->FindRec(kElszRakt, descriptor, Leiro::kRecNo, Leiro::Fld::KEL_ID);
    // One rule for a proof sheet on hand: quantity above 0.
    if (rc == kElszOk && descriptor.KEL_MENNYI > 0) {
      store = Text(descriptor.RAK_ID);
      return rc;
    }
  }
  return rc;
}

// Resolves the log number to its id, lists the log's certificates and asks FirstSheetStore for
// each. Only a sheet in the issuable store makes used false, and the first such sheet ends the
// search. The return value reports the look-ups and is separate from used.
int TdmElszamolas::CheckLogSheetsUsed(const std::string& logNumber, bool& used) {
  used = true;
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kElszDisconnected;
  Naplo log{};
  SetText(log.NAP_SZAM, logNumber);
  int rc = db->FindRec(kElszNaplo, log, Naplo::kRecNo, Naplo::Fld::NAP_SZAM);
  if (rc != kElszOk) return rc;
  Tanusitvany key{};
  std::memcpy(key.NAP_ID, log.NAP_ID, sizeof key.NAP_ID);
  std::vector<Tanusitvany> certificates;
  rc = db->FindList(kElszNaplo, key, certificates, Tanusitvany::kRecNo, Tanusitvany::Fld::NAP_ID);
  std::string inForce;
  for (size_t i = 0; rc == kElszOk && i < certificates.size(); ++i) {
    std::string store;
    rc = FirstSheetStore(Text(certificates[i].TAN_ID), store);
    // A certificate without a sheet leaves the earlier store in place. That cannot change the
    // outcome, because an issuable store has already returned by then.
    if (!store.empty()) inForce = store;
    if (inForce == ids::noxkrakt::RAKTAR::kIssuable) {
      used = false;
      return rc;
    }
  }
  return rc;
}

// Writes one event row for a log, stamped with the server's time rather than the local clock.
// SettleLogs calls it inside its transaction, so the event disappears with the state change if the
// settlement is rolled back. An id that cannot be made is reported as not found.
int TdmElszamolas::AddLogEvent(const std::string& eventType, const std::string& logId) {
  Naplo_Esemeny row{};
  const std::string id = shared_->NewId(kElszNaplo, "Naplo_Esemeny");
  if (id.empty()) return kElszNotFound;
  TDateTime now;
  if (const int rc = shared_->GetServerDateTime(now)) return rc;
  SetText(row.NAE_ID, id);
  SetText(row.NES_ID, eventType);
  row.NAE_IDOPONT = static_cast<uint32_t>(TdmShared::DateTimeToTime(now));
  SetText(row.NAP_ID, logId);
  return shared_->GetDbHandler()->NewRec(kElszNaplo, row, Naplo_Esemeny::kRecNo);
}

// Settles all the given logs or none: any failing step throws, and the handlers undo the whole
// transaction before showing the reason. For each log the order is state, event, stock give-out,
// then links; one settlement message for all of them follows before the commit. An empty list is
// valid and only has the message made, which is how the final settlement uses it.
bool TdmElszamolas::SettleLogs(std::vector<std::string> logNumbers) {
  constexpr char kCaption[] = "Elszámolás hiba";
  // The message service and the stock module are required before a transaction is opened, so these
  // exits have nothing to undo.
  VCL_SOFT_CHECK(services_.SendSettlement, return false);
  VCL_SOFT_CHECK(Raktar() != nullptr, return false);
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return false;
  // The depth at entry tells this method's own level from a caller's. Called from aVegelszExecute
  // it is 1 and becomes 2 after the begin, so rollback closes level 2 and leaves level 1 to the
  // caller. If the begin itself failed, the depth has not grown and nothing is ended.
  const int depth = db->Depth();
  const auto rollback = [&] {
    if (!db->IsDisabled() && db->Depth() > depth) db->EndTransaction(false);
  };
  try {
    ElszMust(shared_->BeginTransaction("Naplo elszamolas"));
    std::vector<std::string> settled;
    for (const std::string& number : logNumbers) {
      Naplo log{};
      SetText(log.NAP_SZAM, number);
      // A number that is not found throws as well, which undoes the logs already handled in this
      // loop.
      ElszMust(db->FindRec(kElszNaplo, log, Naplo::kRecNo, Naplo::Fld::NAP_SZAM));
      if (Text(log.NAA_ID) == ids::noxknaplo::NAPLO::kSettled) {
        // Shown once the transaction ended; the log is left out of the message.
        shared_->ShowMessagePlain("Elszámolás", "A napló már el van számolva.", vcl::MB_OK | vcl::MB_ICONINFORMATION);
        continue;
      }
      const std::string logId = Text(log.NAP_ID);
      SetText(log.NAA_ID, ids::noxknaplo::NAPLO::kSettled);
      ElszMust(db->ModRec(kElszNaplo, log, Naplo::kRecNo, 1));
      ElszMust(AddLogEvent(ids::noxknaplo::NAPLO_ESEMENY::kSettlement, logId));
      std::vector<StoreItem> items;
      ElszMust(Raktar()->CollectSettlementStock(logId, items, ids::noxkrakt::RAKTAR::kIssuable));
      // GiveOut reports failure as false with its text in ErrorText, so it is rethrown as an
      // exception to reach the same rollback as the result codes.
      if (!Raktar()->GiveOut(ids::noxkrakt::RAKTAR::kSettled, items)) throw vcl::Exception(Raktar()->ErrorText);
      // Links each item's descriptor to its certificate, the relation that FirstSheetStore follows
      // from TAN_ID to the stock.
      for (const StoreItem& item : items) {
        Link link{};
        SetText(link.KEL_ID, item.KEL_ID);
        SetText(link.TAN_ID, item.TAN_ID);
        ElszMust(db->NewRec(kElszRakt, link, Link::kRecNo));
      }
      // Only logs settled in this run are collected. Given A, already settled, and B, the message
      // names B alone; given only A, no message is made.
      settled.push_back(number);
    }
    // A list that settled none of its logs has nothing to report; the final settlement's empty
    // list still has its message made.
    if (logNumbers.empty() || !settled.empty()) {
      // A refused message undoes the settlement without a box from here; the caller learns of it
      // from the false result.
      if (!services_.SendSettlement(settled, false)) {
        rollback();
        return false;
      }
    }
    // Inside an outer transaction this ends only the inner level, and the outer end still decides.
    // A failed end throws like the other steps.
    ElszMust(shared_->EndTransaction(true));
    return true;
  } catch (int code) {
    // The rollback comes before the message in each handler, so the box does not wait on an open
    // transaction.
    rollback();
    shared_->ShowMessage(kCaption, DbHandler::GetErrorText(code), vcl::MB_OK | vcl::MB_ICONERROR);
  } catch (const vcl::Exception& e) {
    rollback();
    shared_->ShowMessage(kCaption, e.Message(), vcl::MB_OK | vcl::MB_ICONERROR);
  } catch (const std::exception& e) {
    rollback();
    shared_->ShowMessage(kCaption, e.what(), vcl::MB_OK | vcl::MB_ICONERROR);
  }
  return false;
}

// Collects the log numbers, asks once for all of them, settles them together, and refreshes and
// prints only if SettleLogs succeeded.
void TdmElszamolas::aElszamolasExecute() {
  // The right is asked again: the action may have been enabled by the list alone.
  if (!HasRight(kSettleRight)) return;
  TfraElszamolas* frame = Frame();
  if (frame == nullptr || frame->lvNaploList->SelectedCount() == 0) return;
  aElszamolas->SetEnabled(false);
  frame->lvNaploList->setEnabled(false);
  // The list and the action come back however the settlement ends, a lost connection included.
  const auto restore = qScopeGuard([this, frame] {
    frame->lvNaploList->setEnabled(true);
    aElszamolas->SetEnabled(HasRight(kSettleRight));
  });
  std::vector<std::string> numbers;
  for (int i = 0; i < frame->lvNaploList->ItemCount(); ++i) {
    const std::string caption = frame->lvNaploList->Caption(i);
    // A caption starting with 'P' is taken even when it is not selected. With "P1" and "A2" listed
    // and only "A2" selected, both are settled. At least one selected row is still needed to get
    // this far.
    if (frame->lvNaploList->Selected(i) || (!caption.empty() && caption[0] == 'P')) numbers.push_back(caption);
  }
  if (!numbers.empty()) {
    // Every collected log is checked, not only the first.
    bool allUsed = true;
    for (const std::string& number : numbers) {
      bool used = true;
      CheckLogSheetsUsed(number, used);
      allUsed = allUsed && used;
    }
    // Unused sheets only put the warning in front of the question; the user can still answer yes.
    // The numbers follow, one to a line.
    std::string text = allUsed ? std::string() : std::string(kWarning);
    text += kQuestion;
    for (size_t i = 0; i < numbers.size(); ++i) {
      if (i > 0) text += "\r\n";
      text += numbers[i];
    }
    bool yes = false;
    if (confirm_) {
      yes = confirm_(text);
    } else {
      // The window is shared and reused, so its title, text, size and buttons are set again for
      // each question.
      if (frmInfoWin == nullptr) new TfrmInfoWin();
      frmInfoWin->setWindowTitle(vcl::ToQt("Elszámolás"));
      frmInfoWin->InfoCaption->setText(vcl::ToQt("Figyelem"));
      frmInfoWin->Text->setPlainText(vcl::ToQt(text));
      frmInfoWin->resize(600, 300);
      frmInfoWin->bbYes->setVisible(true);
      frmInfoWin->bbCancel->setVisible(true);
      frmInfoWin->bbOk->setVisible(false);
      yes = frmInfoWin->exec() == TfrmInfoWin::mrYes;
    }
    if (yes && SettleLogs(numbers)) {
      frame->Refresh();
      DbHandler* db = shared_->GetDbHandler();
      // Goes through all the collected numbers, so a log that was skipped as already settled is
      // printed too. The record is read again because printing needs the log's id, not its number.
      for (const std::string& number : numbers) {
        Naplo log{};
        SetText(log.NAP_SZAM, number);
        if (db != nullptr && db->FindRec(kElszNaplo, log, Naplo::kRecNo, Naplo::Fld::NAP_SZAM) == kElszOk &&
            services_.PrintLog)
          services_.PrintLog(Text(log.NAP_ID), true);
      }
    }
  }
}

// Gives out the remaining whole plaques and has the settlement message made, both under one outer
// transaction: if the message fails, the plaques return to their store. The success box waits for
// the outer commit.
void TdmElszamolas::aVegelszExecute() {
  if (!HasRight(kFinalRight)) return;
  VCL_SOFT_CHECK(Raktar() != nullptr, return);
  DbHandler* db = shared_->GetDbHandler();
  std::vector<Keszlet> stock;
  if (db == nullptr || db->GetAllRec(kElszRakt, stock, Keszlet::kRecNo) != kElszOk) {
    aVegelsz->SetEnabled(false);
    return;
  }
  std::vector<StoreItem> items;
  for (const Keszlet& row : stock) {
    if (Text(row.RAK_ID) != ids::noxkrakt::RAKTAR::kIssuable || !TdmRaktar::IsPlaqueArticle(Text(row.CIK_ID))) continue;
    // Fractions are cut off: 3.7 gives out 3, and 0.9 is passed over.
    if (WholePlaques(row) < 1) continue;
    StoreItem item;
    item.CIK_ID = Text(row.CIK_ID);
    item.RAK_ID = Text(row.RAK_ID);
    item.EGYEDIAZON.assign(1, '0');
    item.MENNYISEG = WholePlaques(row);
    items.push_back(item);
  }
  // Opened here so that the give-out and the nested SettleLogs call end together.
  if (shared_->BeginTransaction("Naplo elszamolas") != kElszOk) return;
  if (!Raktar()->GiveOut(ids::noxkrakt::RAKTAR::kSettled, items)) {
    shared_->EndTransaction(false);
    shared_->ShowMessage(kFinalCaption, "A végelszámolás során hiba történt!\nA plakettek kiadása sikertelen!",
                         vcl::MB_OK | vcl::MB_ICONERROR);
    return;
  }
  aVegelsz->SetEnabled(false);
  // The empty list settles no log but still has the message made. SettleLogs has closed its own
  // level when it returns false, so only the outer one remains to be ended here.
  if (!SettleLogs({})) {
    // The depth is tested first, since a lost connection may have left no transaction to end.
    if (db->Depth() > 0 && !db->IsDisabled()) shared_->EndTransaction(false);
    shared_->ShowMessage(kFinalCaption, "A végelszámolás során hiba történt!\nAz üzenet generálása sikertelen!",
                         vcl::MB_OK | vcl::MB_ICONERROR);
    return;
  }
  if (const int rc = shared_->EndTransaction(true)) {
    // The server did not commit: its reason instead of the success box.
    shared_->ShowMessage(kFinalCaption, DbHandler::GetErrorText(rc), vcl::MB_OK | vcl::MB_ICONERROR);
    return;
  }
  shared_->ShowMessagePlain(kFinalCaption, "A végelszámolás sikeresen megtörtént.",
                            vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

// Offers the final settlement only when the issuable store holds no proof sheet and at least one
// whole plaque. No sheets and 1.5 plaques enable it; 0.5 plaques, or a single sheet beside any
// number of plaques, disable it. Stock that cannot be read disables it too.
void TdmElszamolas::aVegelszUpdate(vcl::TAction* action) {
  if (!HasRight(kFinalRight)) {
    action->SetEnabled(false);
    return;
  }
  DbHandler* db = shared_->GetDbHandler();
  std::vector<Keszlet> stock;
  if (db == nullptr || db->GetAllRec(kElszRakt, stock, Keszlet::kRecNo) != kElszOk) {
    action->SetEnabled(false);
    return;
  }
  bool sheets = false, plaques = false;
  // Rows are summed up as two flags, not totals: two rows of 0.5 plaques do not make a whole one,
  // matching how aVegelszExecute picks its rows.
  for (const Keszlet& row : stock) {
    if (Text(row.RAK_ID) != ids::noxkrakt::RAKTAR::kIssuable) continue;
    if (TdmRaktar::IsSheetArticle(Text(row.CIK_ID)) && row.KESZ_MENNYISEG > 0) sheets = true;
    if (TdmRaktar::IsPlaqueArticle(Text(row.CIK_ID)) && WholePlaques(row) >= 1) plaques = true;
  }
  action->SetEnabled(!sheets && plaques);
}
