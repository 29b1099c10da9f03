// Marking of proof sheets and plaques, the marking log, the invoice look-up of a certificate and
// the receipt print. A marking runs in one transaction "MarkIglap": every read it depends on,
// the give-out, the links, the log row and the invoices; receipts leave only after the commit.
#include "Dm_iglap.h"

#include <cstring>
#include <stdexcept>

#include <QDialog>
#include <QLineEdit>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "Fra_iglap.h"
#include "QelDbApi/ResultCodes.h"
#include "QelUtils/QelExcept.h"
#include "QelUtils/QelUtils.h"
#include "TdmShared.h"
#include "TfrmDolgozoKereses.h"
#include "Utanusitvanybase.h"
#include "Vcl/Actions.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MessageBox.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/Text.h"

TdmIglap* dmIglap = nullptr;

namespace {

using Leiro = TdmRaktar::Keszlet_Leiro;
using Link = TdmRaktar::Tanus_Keszlei;
using Tanusitvany = TdmRaktar::Tanusitvany;
using Szamlaf_tan = dbs::noxknaplo::SZAMLAF_TAN;
using Szamla_fej = dbs::noxknaplo::SZAMLA_FEJ;

constexpr int kOk = 0;
using dbcode::kNotFound;
constexpr int kDisconnected = dbcode::kBadConnection;
constexpr int kNaplo = TdmRaktar::kNaplo;
constexpr int kRakt = TdmRaktar::kRakt;
constexpr int kSheetByPiece = Leiro::Fld::CIK_RAK_EGYAZON_MENNYI;  // 9008

using fieldtext::Text;

// Cut to the field's width less its terminator (and to `limit` characters when given).
template <size_t N>
void IglapSetText(char (&field)[N], const std::string& text, size_t limit = N - 1) {
  std::memset(field, 0, N);
  const size_t n = std::min({text.size(), N - 1, limit});
  std::memcpy(field, text.data(), n);
}

// A failing database step inside a marking: raised as its code.
void Must(int rc) {
  if (rc != kOk) throw rc;
}

// Switches the shell's busy mode on for the life of a marking.
class BusyScope {
public:
  explicit BusyScope(TdmShared* shared) : shared_(shared) { shared_->SetBusy(true, true); }
  ~BusyScope() { shared_->SetBusy(false, true); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

private:
  TdmShared* shared_;
};

}  // namespace

TdmIglap::TdmIglap(TdmShared* shared, TdmRaktar* raktar, QObject* owner)
    : QObject(owner), shared_(shared), raktar_(raktar) {
  setObjectName("dmIglap");
  if (dmIglap == nullptr) dmIglap = this;
  alIglap = new vcl::TActionList("alIglap", this);
  if (shared_ != nullptr && shared_->ilSharedToolbar != nullptr) alIglap->SetImages(shared_->ilSharedToolbar);
  aCancel = new vcl::TAction(alIglap, "aCancel");
  aCancel->SetCaption("Mégsem");
  aCancel->SetHint("Kilépés mentés nélkül");
  aCancel->SetImageIndex(0);
  aCancel->OnExecute = [this](vcl::TAction*) { aCancelExecute(); };
  aUgyintezoSearch = new vcl::TAction(alIglap, "aUgyintezoSearch");
  aUgyintezoSearch->SetCaption("...");
  aUgyintezoSearch->OnExecute = [this](vcl::TAction*) { aUgyintezoSearchExecute(); };
  Context = new TTanusitvanyBase(shared_, this);
}

TdmIglap::~TdmIglap() {
  if (dmIglap == this) dmIglap = nullptr;
}

TfraIglap* TdmIglap::Frame() const { return frame_ ? frame_.data() : fraIglap; }

int TdmIglap::Init(bool first) {
  VCL_SOFT_CHECK(Raktar() != nullptr, return kDisconnected);
  int last = kOk;
  if (first) {
    PlaqueStates.clear();
    NewStates.clear();
    const std::function<int()> loads[] = {
        [this] { return Raktar()->LoadSheetTypes(SheetTypes); },
        [this] { return Raktar()->LoadStores(Stores); },
        [this] { return Raktar()->LoadMarkStates(PlaqueStates, true); },
        [this] { return Raktar()->LoadMarkStates(NewStates, false); },
    };
    for (const auto& load : loads) {
      if (const int rc = load()) {
        shared_->ShowMessage("adatbázis hiba", DbHandler::GetErrorText(rc), vcl::MB_OK | vcl::MB_ICONERROR);
        return rc;
      }
    }
    last = Raktar()->LoadPlaqueTypes(PlaqueTypes);
  }
  aCancel->SetVisible(false);
  if (TfraIglap* frame = Frame()) frame->Reset(first);
  return last;
}

int TdmIglap::FillSheetList(std::vector<StoreItem>& found, const StoreItem& filter) {
  found.clear();
  if (filter.EGYEDIAZON.empty()) return kOk;
  VCL_SOFT_CHECK(Raktar() != nullptr, return kDisconnected);
  if (SheetCache.empty()) {
    const int rc = Raktar()->CollectStockByLogState(ids::noxknaplo::NAPLO::kOpen, SheetCache, "");
    if (SheetCache.empty()) return rc;
  }
  const std::string prefix = qelutils::ToUpper1250(filter.EGYEDIAZON);
  for (const StoreItem& item : SheetCache) {
    if (!TdmRaktar::IsMarkableStore(item.RAK_ID)) continue;
    if (qelutils::ToUpper1250(item.EGYEDIAZON.substr(0, prefix.size())) == prefix) found.push_back(item);
  }
  return kOk;
}

std::string TdmIglap::TypeName(const std::string& typeId) const {
  const auto it = SheetTypes.find(typeId);
  return it != SheetTypes.end() ? it->second.name : std::string();
}

std::string TdmIglap::StateName(const std::string& stateId) const {
  const auto it = Stores.find(stateId);
  return it != Stores.end() ? it->second.name : std::string();
}

void TdmIglap::aUgyintezoSearchExecute() {
  std::string employeeId;
  bool chosen = false;
  if (pickClerk_) {
    chosen = pickClerk_(employeeId);
  } else if (frmDolgozoKereses != nullptr) {
    frmDolgozoKereses->Prepare(TfrmDolgozoKereses::kTypeDeletedNameKey, ids::noxkalap::DOLGOZO_TIPUS::kClerk);
    chosen = frmDolgozoKereses->exec() == QDialog::Accepted;
    if (chosen) employeeId = frmDolgozoKereses->GetSelectedId();
  }
  if (!chosen) return;
  Context->LoadClerk(employeeId);
  if (TfraIglap* frame = Frame()) frame->ebUgyintezo->setText(vcl::ToQt(Text(Context->Ugyintezo.DOL_NEV)));
}

// The three handlers of a marking's failures: the level is rolled back while it is open, then
// the operation's box shows the reason.
int TdmIglap::RunMarking(const char* caption, const std::function<void()>& body) {
  DbHandler* db = shared_->GetDbHandler();
  if (db == nullptr) return kDisconnected;
  const int depth = db->Depth();
  const auto rollback = [&] {
    if (!db->IsDisabled() && db->Depth() > depth) db->EndTransaction(false);
  };
  try {
    body();
    return kOk;
  } catch (int code) {
    rollback();
    shared_->ShowMessage(caption, DbHandler::GetErrorText(code), vcl::MB_OK | vcl::MB_ICONERROR);
    return code;
  } catch (const vcl::Exception& e) {
    rollback();
    shared_->ShowMessage(caption, e.Message(), vcl::MB_OK | vcl::MB_ICONERROR);
  } catch (const std::exception& e) {
    rollback();
    shared_->ShowMessage(caption, e.what(), vcl::MB_OK | vcl::MB_ICONERROR);
  }
  return kNotFound;
}

int TdmIglap::MarkSheet(const DictItem& newState, const StoreItem& sheet) {
  // Without billing the page offers no sheet marking: every marking records a new invoice.
  VCL_SOFT_CHECK(services_.HasBilling(), return kNotFound);
  VCL_SOFT_CHECK(Raktar() != nullptr, return kDisconnected);
  if (shared_->AskQuestion("IGAZOLÓLAP JELÖLÉS", kQuestion, vcl::MB_YESNO | vcl::MB_ICONWARNING) != vcl::IDYES)
    return kNotFound;
  Leiro descriptor = TdmRaktar::MakeDescriptor(sheet);
  std::string stornoId, newInvoiceId;
  int result = kOk;
  {
    BusyScope busy(shared_);
    result = RunMarking(kSheetCaption, [&] {
      DbHandler& db = *shared_->GetDbHandler();
      Must(shared_->BeginTransaction("MarkIglap"));
      // Read inside the level, so what the marking depends on cannot change before the commit.
      Must(db.FindRec(kRakt, descriptor, Leiro::kRecNo, kSheetByPiece));
      std::vector<StoreItem> items{sheet};
      Link link{};
      std::memcpy(link.KEL_ID, descriptor.KEL_ID, sizeof link.KEL_ID);
      Must(db.FindRec(kRakt, link, Link::kRecNo, Link::Fld::KEL_ID));
      const std::string certificateId = Text(link.TAN_ID);
      std::vector<Link> links;
      Must(db.FindList(kRakt, link, links, Link::kRecNo, Link::Fld::TAN_ID));
      for (const Link& l : links) {
        Leiro linked{};
        std::memcpy(linked.KEL_ID, l.KEL_ID, sizeof linked.KEL_ID);
        Must(db.FindRec(kRakt, linked, Leiro::kRecNo, Leiro::Fld::KEL_ID));
      }

      std::string invoiceId;
      bool live = false;
      const int found = Szf_IdFromTan_Id(certificateId, invoiceId, live);
      if (found != kOk && found != kNotFound) throw found;

      if (!Raktar()->GiveOut(newState.id, items)) throw vcl::Exception(Raktar()->ErrorText);
      for (const StoreItem& item : items) {
        Link moved{};
        IglapSetText(moved.KEL_ID, item.KEL_ID);
        IglapSetText(moved.TAN_ID, certificateId);
        Must(db.NewRec(kRakt, moved, Link::kRecNo));
        WriteMarkLog(item.CIK_ID, item.RAK_ID, newState.id, 1, item.EGYEDIAZON);
      }

      // Spoiling is the only state that needs a clerk and changes the certificate.
      if (newState.id == ids::noxkrakt::RAKTAR::kSpoiled) {
        Tanusitvany certificate{};
        IglapSetText(certificate.TAN_ID, certificateId);
        Must(db.FindRec(kNaplo, certificate, Tanusitvany::kRecNo, Tanusitvany::Fld::TAN_ID));
        IglapSetText(certificate.TAN_UGYINTEZO, Text(Context->Ugyintezo.DOL_AZONOSITO), 30);
        IglapSetText(certificate.TAN_UGYINTEZONEV, Text(Context->Ugyintezo.DOL_NEV), 80);
        if (certificate.TAN_KIALLITAS == 0) {
          TDateTime today;
          Must(shared_->GetServerDateTime(today));
          certificate.TAN_KIALLITAS = TdmShared::DateToInt(today);
        }
        Must(db.ModRec(kNaplo, certificate, Tanusitvany::kRecNo, 1));
      }
      if (live) Must(services_.Storno(invoiceId, &stornoId));
      Must(services_.RecordInvoice(certificateId, true, &newInvoiceId));
      // A commit the server refused is a failure like any other: no receipt, the input kept.
      Must(shared_->EndTransaction(true));
    });
  }
  if (result != kOk) return result;
  if (!stornoId.empty()) PrintReceipt(stornoId);
  PrintReceipt(newInvoiceId);
  return kOk;
}

int TdmIglap::MarkPlaques(const std::string& currentStore, const std::string& newStore, const std::string& article,
                          int count) {
  VCL_SOFT_CHECK(Raktar() != nullptr, return kDisconnected);
  if (shared_->AskQuestion("PLAKETT JELÖLÉS", kQuestion, vcl::MB_YESNO | vcl::MB_ICONWARNING) != vcl::IDYES)
    return kNotFound;
  StoreItem item;
  item.CIK_ID = article;
  item.RAK_ID = currentStore;
  item.MENNYISEG = count;
  BusyScope busy(shared_);
  return RunMarking(kPlaqueCaption, [&] {
    Must(shared_->BeginTransaction("MarkIglap"));
    std::vector<StoreItem> items{item};
    if (!Raktar()->GiveOut(newStore, items)) throw vcl::Exception(Raktar()->ErrorText);
    WriteMarkLog(article, currentStore, newStore, count, "");
    Must(shared_->EndTransaction(true));
  });
}

int TdmIglap::WriteMarkLog(const std::string& article, const std::string& oldStore, const std::string& newStore,
                           int32_t quantity, std::string number) {
  TDateTime now;
  Must(shared_->GetServerDateTime(now));
  const std::string id = shared_->NewId(kNaplo, "MARKLOG");
  // A row without its identifier is never written.
  if (id.empty()) throw kNotFound;
  Marklog row{};
  IglapSetText(row.MRL_ID, id, 23);
  IglapSetText(row.CIK_ID, article, 23);
  row.MRL_MENNYI = quantity;
  IglapSetText(row.MRL_EGYAZON, number, 20);
  IglapSetText(row.MRL_RAK_REGI, oldStore, 23);
  IglapSetText(row.MRL_RAK_UJ, newStore, 23);
  row.MRL_IDOPONT = static_cast<uint32_t>(TdmShared::DateTimeToTime(now));
  IglapSetText(row.MRL_FELHASZNALO, shared_->UserName, 30);
  Must(shared_->GetDbHandler()->NewRec(kNaplo, row, Marklog::kRecNo));
  return kOk;
}

int TdmIglap::Szf_IdFromTan_Id(const std::string& certificateId, std::string& invoiceId, bool& live) {
  constexpr char kCaption[] = "Szf_IdFromTan_Id";
  live = false;
  try {
    DbHandler* db = shared_->GetDbHandler();
    if (db == nullptr) throw kDisconnected;
    Tanusitvany certificate{};
    IglapSetText(certificate.TAN_ID, certificateId);
    int rc = db->FindRec(kNaplo, certificate, Tanusitvany::kRecNo, Tanusitvany::Fld::TAN_ID);
    if (rc == kNotFound) return kNotFound;
    Must(rc);
    Szamlaf_tan key{};
    IglapSetText(key.TAN_ID, certificateId);
    std::vector<Szamlaf_tan> links;
    rc = db->FindList(kNaplo, key, links, Szamlaf_tan::kRecNo, Szamlaf_tan::Fld::TAN_ID);
    if (rc != kNotFound) Must(rc);
    int result = kOk;
    for (const Szamlaf_tan& link : links) {
      Szamla_fej head{};
      std::memcpy(head.SZF_ID, link.SZF_ID, sizeof head.SZF_ID);
      rc = db->FindRec(kNaplo, head, Szamla_fej::kRecNo, Szamla_fej::Fld::SZF_ID);
      if (rc == kNotFound) {
        result = kNotFound;
        break;
      }
      Must(rc);
      const std::string state = Text(head.SZA_ID);
      if (state == ids::noxknaplo::SZAMLA_FEJ::kStateLive) {
        invoiceId = Text(head.SZF_ID);
        live = true;
      } else if (state == ids::noxknaplo::SZAMLA_FEJ::kStateStorno) {
        invoiceId = Text(head.SZF_ID);
        live = false;
        break;
      }
    }
    return result;
  } catch (int code) {
    shared_->ShowMessage(kCaption, DbHandler::GetErrorText(code), vcl::MB_OK | vcl::MB_ICONERROR);
    return code;
  } catch (const std::exception& e) {
    shared_->ShowMessage(kCaption, e.what(), vcl::MB_OK | vcl::MB_ICONERROR);
  }
  return kNotFound;
}

void TdmIglap::SetFrame(TfraIglap* frame) { frame_ = frame; }

int TdmIglap::PrintReceipt(const std::string& invoiceId) {
  // No receipt print bound: nothing prints and nothing failed.
  if (!services_.PrintById) return kOk;
  std::string errorText;
  const int rc = services_.PrintById(invoiceId, errorText, 1);
  if (rc != kOk) shared_->ShowInfo(kPageTitle, "Hiba", errorText);
  return rc;
}
