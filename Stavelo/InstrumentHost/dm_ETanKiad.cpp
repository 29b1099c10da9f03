// The host of the instrument library. The callbacks run inside the library's save, on the
// station's connection: billing's level joins the library's transaction, so a failed bill leaves
// nothing of the certificate; every window they show waits until that transaction has ended.
#include "dm_ETanKiad.h"

#include <exception>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "DbHandler/DbHandler.h"
#include "DbHandler/KeyCoder.h"
#include "DbIds/FixedIds.h"
#include "DbSchema/NOXKNAPLO.h"
#include "FieldText.h"
#include "OrmidexBinding/OrmidexBinding.h"
#include "QelCliStl/DbDescMap.h"
#include "QelDbApi/ResultCodes.h"
#include "QelUtils/QelExcept.h"
#include "TanShared.h"
#include "TdmShared.h"
#include "TfrmInfoWin.h"
#include "Vcl/HandleTable.h"
#include "Vcl/MessageBox.h"

// Joins the station to the instrument library through a table of exported functions and answers
// the library's save and print callbacks. Init shares the station's connection, starts the library
// and registers the static callbacks with this object as user data; they come back through Guarded
// to Saved or Printed. Both read the certificate and its log first to learn whether a receipt is
// due, then call the bound services. Failures to be shown are queued as windows that wait until no
// callback runs. Release undoes Init's start and connection and may be called again.
TdmETanKiad* dmETanKiad = nullptr;

namespace {

using Tanusitvany = dbs::noxknaplo::TANUSITVANY;
using Naplo = dbs::noxknaplo::NAPLO;
using fieldtext::SetText;
using fieldtext::Text;

constexpr int kLogDatabase = 22;
constexpr int kProofSheetFrame = 4;
constexpr int kCertificateFrame = 0;
constexpr int kNoFrame = -1;
// The library's identifier can be longer than the key; Read cuts it to this length.
constexpr int kIdLength = 23;
// How long a window waits before it looks again for the library's modal windows.
constexpr int kRetryMs = 50;

// Entries of the table can be null, so the code below either goes through Call or tests the
// pointer first.
const OrmidexFunctions& Fn() { return ormidex::Functions(); }

// A call whose result is not looked at; an export the table lacks is skipped.
template <typename F, typename... Args>
void Call(F* fn, Args... args) {
  if (fn != nullptr) fn(args...);
}

int32_t HandleOf(QWidget* widget) {
  return widget != nullptr ? static_cast<int32_t>(vcl::HandleTable::Instance().HandleOf(widget)) : 0;
}

// Callbacks running now: an event loop inside one (billing's, the library's) shows no window.
int gInCallback = 0;

// Shows the window once the callback has returned to the library, the library has ended its
// transaction and no modal window is open any more.
void ShowWhenIdle(const std::string& caption, const std::string& text) {
  // The texts are copied into the timer, as the callback's own strings are gone by then. A zero
  // delay is not enough by itself: an event loop running inside a callback can fire the timer
  // early, which is why the counter is tested and the wait repeated.
  QTimer::singleShot(0, qApp, [caption, text] {
    if (gInCallback > 0 || QApplication::activeModalWidget() != nullptr) {
      QTimer::singleShot(kRetryMs, qApp, [caption, text] { ShowWhenIdle(caption, text); });
      return;
    }
    TfrmInfoWin::ShowModal(caption, "Hiba", text, true, false, false, 600, 300);
  });
}

}  // namespace

struct TdmETanKiad::Reads {
  Tanusitvany tan{};
  Naplo naplo{};
  bool receiptWanted = true;
};

TdmETanKiad::TdmETanKiad(TdmShared* shared, QObject* parent) : QObject(parent), shared_(shared) {
  setObjectName("dmETanKiad");
  // The first instance takes the global pointer, and only the one that holds it clears it again.
  if (dmETanKiad == nullptr) dmETanKiad = this;
}

TdmETanKiad::~TdmETanKiad() {
  Release();
  if (dmETanKiad == this) dmETanKiad = nullptr;
}

void TdmETanKiad::SetWindows(QWidget* application, QWidget* panel) {
  application_ = application;
  panel_ = panel;
}

int TdmETanKiad::Connect() {
  DbHandler* db = shared_ != nullptr ? shared_->GetDbHandler() : nullptr;
  const int32_t connection = db != nullptr ? db->GetConnection() : 0;
  const int rc = Fn().KVQ_ConnectToConnection != nullptr ? Fn().KVQ_ConnectToConnection(connection) : 20000;
  if (rc == 0) return 0;
  // The library hands its text out once: a second call answers empty.
  const char* error = Fn().KVQ_GetErrorText != nullptr ? Fn().KVQ_GetErrorText() : nullptr;
  std::string text = error != nullptr ? error : "";
  if (text.empty())
    text = "A műszeres könyvtár nem tudja használni a program adatbázis-kapcsolatát (" + std::to_string(rc) + ").";
  if (shared_ != nullptr) shared_->ShowMessage("Hiba", text, vcl::MB_OK | vcl::MB_ICONERROR);
  return rc;
}

void TdmETanKiad::PassToken() {
  // One byte more than the token, zero-filled, so that the text handed over ends with a null.
  char token[KeyCoder::kTokenLength + 1] = {};
  KeyCoder coder;
  coder.MakeToken(token, KeyCoder::kTokenLength);
  Call(Fn().KVQ_SetKey, static_cast<const char*>(token));
}

int TdmETanKiad::Init(bool startUp) {
  if (!startUp) {
    Call(Fn().KVQ_ShowFrame, kProofSheetFrame);
    return 0;
  }
  // Connect has already told the user. Nothing is started or registered in this case, and
  // connected_ is not set, so Release has nothing to close.
  if (const int rc = Connect()) {
    if (terminate_) terminate_();
    return rc;
  }
  connected_ = true;
  Call(Fn().KVQ_Init, HandleOf(application_), HandleOf(panel_), kProofSheetFrame);
  initialised_ = true;
  PassToken();
  Call(Fn().KVQ_SetFrameParam, 4, 4, "0");
  Call(Fn().KVQ_SetFrameParam, 7, 5, "0");
  Call(Fn().KVQ_SetFrameParam, 6, 5, "0");
  Call(Fn().KVQ_SetFrameParam, 5, 5, "0");
  // The host sizes the frame with its panel.
  Call(Fn().KVQ_AlignToClient, kProofSheetFrame, 0);
  // The library gives this pointer back with each callback, so the object must live until Release
  // has shut the library down.
  Call(Fn().KVQ_SetMuszerTanusSaveCallbackFn, &TdmETanKiad::OnCertificateSaved, this);
  Call(Fn().KVQ_SetMuszerTanusPrintCallbackFn, &TdmETanKiad::OnCertificatePrint, this);
  return 0;
}

int TdmETanKiad::HideCertificateFrame(QObject*) {
  return Fn().KVQ_HideFrame != nullptr ? Fn().KVQ_HideFrame(kProofSheetFrame) : 0;
}

// DeInit comes before the connection is closed, the reverse of the start. Clearing the flags makes
// a second call, such as the destructor's, do nothing.
void TdmETanKiad::Release() {
  if (initialised_ && Fn().KVQ_DeInit != nullptr) Fn().KVQ_DeInit();
  initialised_ = false;
  if (connected_ && Fn().KVQ_CloseConnection != nullptr) Fn().KVQ_CloseConnection();
  connected_ = false;
}

int TdmETanKiad::Read(const std::string& certificateId, Reads& reads) const {
  DbHandler* db = shared_ != nullptr ? shared_->GetDbHandler() : nullptr;
  if (db == nullptr) return dbcode::kBadConnection;
  SetText(reads.tan.TAN_ID, certificateId.substr(0, kIdLength));
  if (const int rc = db->FindRec(kLogDatabase, reads.tan, Tanusitvany::kRecNo, Tanusitvany::Fld::TAN_ID)) return rc;
  SetText(reads.naplo.NAP_ID, Text(reads.tan.NAP_ID));
  if (const int rc = db->FindRec(kLogDatabase, reads.naplo, Naplo::kRecNo, Naplo::Fld::NAP_ID)) return rc;
  const std::string type = Text(reads.naplo.NAT_ID);
  // The log's type decides when there is one; the number is looked at only for an untyped log. So
  // an untyped "P2008-001" counts as a replacement and "X2008-P01" does not, as the P must come
  // first. A replacement log needs a PPO_ID to get a receipt.
  const bool replacementLog = type == ids::noxknaplo::NAPLO_TIPUS::kReplacement ||
                              (type.empty() && Text(reads.naplo.NAP_SZAM).starts_with("P"));
  reads.receiptWanted = !(replacementLog && Text(reads.tan.PPO_ID).empty());
  // A certificate qualified "…03", as a replacement's is, has no receipt either.
  if (Text(reads.tan.MIN_ID) == ids::noxknaplo::MINOSITES::kFailed) reads.receiptWanted = false;
  return 0;
}

// The answer steers the library's transaction: 0 lets the certificate be stored, also when no
// receipt is due, and another code is meant to drop it together with the bill.
int TdmETanKiad::Saved(const std::string& certificateId) {
  Reads reads;
  if (const int rc = Read(certificateId, reads)) return rc;
  if (!reads.receiptWanted) return 0;
  // Without a bound service the answer is 10015, so a certificate that needs a bill does not pass
  // as saved without one.
  const int rc = services_.RecordInvoice ? services_.RecordInvoice(Text(reads.tan.TAN_ID), false, nullptr) : 10015;
  // shared_ needs no test here, since Read has already failed when it is null.
  if (rc != 0) {
    // The library's commit must fail as well, whatever the bill failed on.
    if (DbHandler* db = shared_->GetDbHandler(); db != nullptr && db->Depth() == 0)
      shared_->GetDbDescMap().SetRollbackOnly();
    ShowAfterTransaction("Bizonylat mentés", "A bizonylat létrehozása sikertelen!");
  }
  return rc;
}

// The certificate's preview opens before the receipt is tried, so a receipt failure does not cost
// it. An unbound print service is skipped, unlike the unbound billing in Saved.
int TdmETanKiad::Printed(const std::string& certificateId) {
  Reads reads;
  if (const int rc = Read(certificateId, reads)) return rc;
  const std::string id = Text(reads.tan.TAN_ID);
  if (services_.PrintCertificate) services_.PrintCertificate(id, true);
  if (!reads.receiptWanted || !services_.PrintForCertificate) return 0;
  std::string errorText;
  const int rc = services_.PrintForCertificate(id, errorText, false, true);
  if (rc != 0) ShowAfterTransaction("Bizonylat nyomtatás", errorText);
  return rc;
}

int TdmETanKiad::Guarded(const char* caption, const std::function<int()>& body) {
  ++gInCallback;
  // Lowers the counter on each way out, by return or by exception. It is a count and not a flag,
  // as one callback may start within another's event loop.
  struct Leave {
    ~Leave() { --gInCallback; }
  } leave;
  // No exception may pass into the library that made the call. TanSharedError comes before the
  // wider handlers so that its code, such as 10002, is answered unchanged and without a window;
  // the others show their text and answer 1.
  try {
    return body();
  } catch (const TanSharedError& e) {
    return e.Code();
  } catch (const QelExceptBase& e) {
    ShowAfterTransaction(caption, e.what());
  } catch (const std::exception& e) {
    ShowAfterTransaction(caption, e.what());
  } catch (...) {
    ShowAfterTransaction(caption, "Ismeretlen hiba");
  }
  return 1;
}

void TdmETanKiad::ShowAfterTransaction(const std::string& caption, const std::string& text) {
  ShowWhenIdle(caption, text);
}

int TdmETanKiad::OnCertificateSaved(const char* certificateId, void* userData) {
  auto* self = static_cast<TdmETanKiad*>(userData);
  if (self == nullptr || certificateId == nullptr) return 1;
  return self->Guarded("Bizonylat mentés", [&] { return self->Saved(certificateId); });
}

int TdmETanKiad::OnCertificatePrint(const char* certificateId, void* userData) {
  auto* self = static_cast<TdmETanKiad*>(userData);
  if (self == nullptr || certificateId == nullptr) return 1;
  return self->Guarded("Bizonylat nyomtatás", [&] { return self->Printed(certificateId); });
}

// False only for a connection that cannot be shared. A library that does not start, or settings it
// refuses, still give true, so the station runs on without the sender.
bool TdmETanKiad::StartXml() {
  if (Connect() != 0) {
    if (terminate_) terminate_();
    return false;
  }
  if (Fn().KVQ_Init == nullptr || Fn().KVQ_Init(HandleOf(application_), 0, static_cast<KvqFrameType>(kNoFrame)) != 0)
    return true;
  if (shared_ == nullptr || Fn().KVQ_InitXML == nullptr) return true;
  const auto value = [this](TdmShared::XmlSetting which) { return shared_->GetXmlSetting(which); };
  const auto flag = [&](TdmShared::XmlSetting which) { return value(which) == "1" ? 1 : 0; };
  // Held in named strings because InitXML gets bare pointers into them.
  const std::string url = value(TdmShared::xmlUrl), logPath = value(TdmShared::xmlLogPath),
                    ras = value(TdmShared::xmlRasConnectionName), proxy = value(TdmShared::xmlProxyAddr),
                    user = value(TdmShared::xmlProxyUser), password = value(TdmShared::xmlProxyPsw),
                    base = value(TdmShared::xmlBaseXmlPath);
  const int port = shared_->GetProxyPort();
  if (Fn().KVQ_InitXML(url.c_str(), flag(TdmShared::xmlLogFileNeed), logPath.c_str(), flag(TdmShared::xmlLanConnection),
                       ras.c_str(), proxy.c_str(), port, user.c_str(), password.c_str(), base.c_str()) != 0) {
    const char* error = Fn().KVQ_GetErrorText != nullptr ? Fn().KVQ_GetErrorText() : nullptr;
    shared_->ShowMessage("XML beállítási hiba", error != nullptr ? error : "", vcl::MB_OK | vcl::MB_ICONERROR);
  }
  return true;
}

bool TdmETanKiad::PrepareReprint() {
  if (Connect() != 0) return false;
  Call(Fn().KVQ_Init, HandleOf(application_), HandleOf(panel_), kProofSheetFrame);
  Call(Fn().KVQ_SetFrameParam, 4, 4, "0");
  PassToken();
  return true;
}

void TdmETanKiad::Reprint() {
  if (!PrepareReprint()) return;
  Call(Fn().KVQ_TanPrint, 0);
}

void TdmETanKiad::LambdaPrint() {
  if (!PrepareReprint()) return;
  if (Fn().KVQ_LambdaPrint != nullptr && Fn().KVQ_LambdaPrint(0) != 0 && shared_ != nullptr)
    shared_->ShowMessage("Hiba", "A méréshez nem tartozik lambda számítás!", vcl::MB_OK | vcl::MB_ICONERROR);
}

void TdmETanKiad::HandOver() {
  if (Connect() != 0) return;
  // No panel handle is passed for this frame, unlike for frame 4.
  Call(Fn().KVQ_Init, HandleOf(application_), 0, kCertificateFrame);
  PassToken();
  Call(Fn().KVQ_ShowFrame, kCertificateFrame);
}
