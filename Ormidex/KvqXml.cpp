// The reprint exports (a stored measurement chosen in the search window, printed by the
// certificate model) and the measurement XML exports on the library's own sender, which is put in
// place for the model's saves when the library loads.
#include <memory>
#include <string>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>

#include "KvqExports.h"
#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "KvqGuard.h"
#include "KvqProcess.h"
#include "KvqHost.h"
#include "QelMuszMap2Xml.h"
#include "QelTanusBase.h"
#include "Vcl/HandleTable.h"
#include "Vcl/MessageBox.h"
#include "dm_SharedModule.h"
#include "frm_XmlBlobSearch.h"
#include "frm_XmlSend.h"

// The send-all window while KVQ_SendAllXML shows it.
ormidex::TfrmXmlSend* frmXmlSend = nullptr;

namespace kvq {
namespace {

DbDescMap* SharedDatabases() { return dmSharedModule != nullptr ? dmSharedModule->GetDbDescMap() : nullptr; }

XmlSenderServices SenderServices() {
  // The host's windows paint while a post runs; the user's input waits, so no second send starts.
  XmlSenderServices s = QelMuszMap2Xml::DeliverableServices(
      [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20); });
  if (QWidget* owner = BoxOwner()) s.window = vcl::HandleTable::Instance().HandleOf(owner);
  s.databases = SharedDatabases;
  s.notify = [](const std::string& caption, const std::string& text) {
    vcl::MessageBox(BoxOwner(), text, caption, vcl::MB_OK | vcl::MB_ICONERROR);
  };
  return s;
}

// The library's sender, put in place when the library loads and taken out before it goes; unbound
// (sending nothing) until KVQ_InitXML makes it with the library's services.
struct SenderInPlace {
  SenderInPlace() : sender(std::make_unique<QelMuszMap2Xml>()) { QelMuszMap2Xml::SetCurrent(sender.get()); }
  ~SenderInPlace() { Release(); }
  void Release() {
    if (sender && &QelMuszMap2Xml::Current() == sender.get()) QelMuszMap2Xml::SetCurrent(nullptr);
    sender.reset();
    gXmlSender = nullptr;
  }
  std::unique_ptr<QelMuszMap2Xml> sender;
};

SenderInPlace& SenderHolder() {
  static SenderInPlace holder;
  return holder;
}
QelMuszMap2Xml& XmlSender() { return *SenderHolder().sender; }

// Whether a KVQ_InitXML opened the session; from then on the sender and its settings stay.
bool g_xmlInitialised = false;

// Until a session is open the sender is made again with the library's services, so it takes the
// host's window and the installation's library path as they are now; it holds nothing yet.
void RenewUnusedSender() {
  SenderInPlace& holder = SenderHolder();
  if (g_xmlInitialised || holder.sender->Session() != 0 || holder.sender->PendingPosts() != 0) return;
  auto fresh = std::make_unique<QelMuszMap2Xml>(SenderServices());
  if (&QelMuszMap2Xml::Current() == holder.sender.get()) QelMuszMap2Xml::SetCurrent(fresh.get());
  holder.sender = std::move(fresh);
  gXmlSender = holder.sender.get();
}

// The exchange library's own statics go at exit in the reverse order of their making, so a sender
// that loaded it is released by a guard made after the load, before they go.
void ReleaseBeforeExchangeUnloads() {
  static const struct Guard {
    ~Guard() { SenderHolder().Release(); }
  } guard;
}

// The cursor of a print, back to the default on every way out.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

int32_t PrintStored(const char* exportName, int32_t searchKind, bool lambda) {
  if (const int32_t refused = RefusedInCallback(exportName)) return refused;
  // The search reads the shared module's databases and the model binds the shared connection.
  if (gConnection == -1 || dmSharedModule == nullptr) return KVQ_NO_CONNECTION;
  return Guarded([&]() -> int32_t {
    RequireWidgetApplication();
    const auto search =
        std::make_unique<ormidex::TfrmXmlBlobSearch>(nullptr, SharedDatabases, dmSharedModule->ilSharedToolbar);
    // Header rows and interrupted tests; type 1 rows are never reprinted.
    search->SetFilter(searchKind & 0xff, {0, 2}, {});
    if (search->exec() != QDialog::Accepted) return KVQ_OK;
    QelTanusBase model(gConnection);
    const WaitCursor cursor;
    return model.PrintCertificate(static_cast<int>(search->GetId()), lambda, &LastError());
  });
}

}  // namespace

void EndIdleXmlSession() {
  SenderInPlace& holder = SenderHolder();
  if (!g_xmlInitialised || holder.sender->PendingPosts() != 0) return;
  auto fresh = std::make_unique<QelMuszMap2Xml>(SenderServices());
  if (&QelMuszMap2Xml::Current() == holder.sender.get()) QelMuszMap2Xml::SetCurrent(fresh.get());
  holder.sender = std::move(fresh);
  gXmlSender = holder.sender.get();
  g_xmlInitialised = false;
}

}  // namespace kvq

QelMuszMap2Xml* gXmlSender = &kvq::XmlSender();

KVQ_EXPORT int32_t KVQ_TanPrint(int32_t searchKind) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  return kvq::PrintStored("KVQ_TanPrint", searchKind, false);
}

KVQ_EXPORT int32_t KVQ_LambdaPrint(int32_t searchKind) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  return kvq::PrintStored("KVQ_LambdaPrint", searchKind, true);
}

KVQ_EXPORT int32_t KVQ_InitXML(const char* url, int32_t logFileNeeded, const char* logPath, int32_t lanConnection,
                               const char* rasConnectionName, const char* proxyAddress, int32_t proxyPort,
                               const char* proxyUser, const char* proxyPassword, const char* baseXmlPath) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (const int32_t refused = kvq::RefusedInCallback("KVQ_InitXML")) return refused;
  return kvq::Guarded([&]() -> int32_t {
    kvq::LastError().clear();
    // Before KVQ_Init there is nothing to bind to; the sender stays unbound and says nothing.
    if (dmSharedModule == nullptr) return KVQ_XML_INIT_FAILED;
    kvq::RenewUnusedSender();
    QelMuszMap2Xml& sender = *gXmlSender;
    std::string err;
    const bool bound = sender.BindLibrary(&err);
    if (bound) kvq::ReleaseBeforeExchangeUnloads();
    if (!bound ||
        !sender.InitExchange(url, nullptr, nullptr, (logFileNeeded & 0xff) != 0, logPath, (lanConnection & 0xff) != 0,
                             rasConnectionName, proxyAddress, proxyPort, proxyUser, proxyPassword, baseXmlPath, &err)) {
      kvq::SetLastError(err.c_str());
      return KVQ_XML_INIT_FAILED;
    }
    kvq::g_xmlInitialised = true;
    return KVQ_OK;
  });
}

KVQ_EXPORT int32_t KVQ_SendXMLData(uint32_t measurementId, int32_t postMode, int32_t reserved) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (const int32_t refused = kvq::RefusedInCallback("KVQ_SendXMLData")) return refused;
  return kvq::Guarded([&]() -> int32_t {
    std::string fileName, err;
    if (gXmlSender->SendRecord(static_cast<long>(measurementId), &fileName, &err, postMode, reserved)) return KVQ_OK;
    kvq::SetLastError(err.c_str());
    return KVQ_XML_SEND_FAILED;
  });
}

KVQ_EXPORT int32_t KVQ_SendAllXML() {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (const int32_t refused = kvq::RefusedInCallback("KVQ_SendAllXML")) return refused;
  if (gConnection == -1) return KVQ_NO_CONNECTION;
  return kvq::Guarded([]() -> int32_t {
    kvq::RequireWidgetApplication();
    const auto window =
        std::make_unique<ormidex::TfrmXmlSend>(nullptr, *gXmlSender, kvq::SharedDatabases, kvq::LastError());
    frmXmlSend = window.get();
    struct Forget {
      ~Forget() { frmXmlSend = nullptr; }
    } forget;
    window->exec();
    return window->FResultCode;
  });
}
