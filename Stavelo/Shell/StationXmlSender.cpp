// The station's sender and its start from the [XML] settings.
#include "StationXmlSender.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "TdmShared.h"
#include "Vcl/Application.h"
#include "Vcl/HandleTable.h"
#include "Vcl/MessageBox.h"

namespace stationxml {
namespace {

std::unique_ptr<QelMuszMap2Xml>& Instance() {
  static std::unique_ptr<QelMuszMap2Xml> sender;
  return sender;
}

constexpr const char* kCaption = "XML beállítási hiba";

}  // namespace

XmlSenderServices Services(TdmShared& shared) {
  // Paints and answers the window's close while a post runs; the clerk's input waits, so no
  // second send starts meanwhile.
  XmlSenderServices s = QelMuszMap2Xml::DeliverableServices(
      [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20); });
  TdmShared* module = &shared;
  s.databases = [module]() -> DbDescMap* {
    return module->GetDbHandler() != nullptr ? &module->GetDbDescMap() : nullptr;
  };
  s.notify = [](const std::string& caption, const std::string& text) {
    vcl::MessageBox(nullptr, text, caption, vcl::MB_OK | vcl::MB_ICONERROR | vcl::MB_TOPMOST);
  };
  if (QWidget* main = vcl::Application::Instance().MainForm()) s.window = vcl::HandleTable::Instance().HandleOf(main);
  return s;
}

void Start(TdmShared& shared) {
  std::unique_ptr<QelMuszMap2Xml>& sender = Instance();
  if (!sender) sender = std::make_unique<QelMuszMap2Xml>(Services(shared));
  QelMuszMap2Xml::SetCurrent(sender.get());
  std::string err;
  if (!sender->BindLibrary(&err)) {
    shared.ShowMessage(kCaption, err, vcl::MB_OK | vcl::MB_ICONERROR);
    return;
  }
  const auto value = [&shared](TdmShared::XmlSetting which) { return shared.GetXmlSetting(which); };
  const std::string url = value(TdmShared::xmlUrl), logPath = value(TdmShared::xmlLogPath),
                    dialUp = value(TdmShared::xmlRasConnectionName), proxy = value(TdmShared::xmlProxyAddr),
                    proxyUser = value(TdmShared::xmlProxyUser), proxyPassword = value(TdmShared::xmlProxyPsw),
                    base = value(TdmShared::xmlBaseXmlPath);
  if (!sender->InitExchange(url.c_str(), nullptr, nullptr, value(TdmShared::xmlLogFileNeed) == "1", logPath.c_str(),
                            value(TdmShared::xmlLanConnection) == "1", dialUp.c_str(), proxy.c_str(),
                            shared.GetProxyPort(), proxyUser.c_str(), proxyPassword.c_str(), base.c_str(), &err))
    shared.ShowMessage(kCaption, err, vcl::MB_OK | vcl::MB_ICONERROR);
}

void Release() {
  std::unique_ptr<QelMuszMap2Xml>& sender = Instance();
  if (!sender) return;
  if (&QelMuszMap2Xml::Current() == sender.get()) QelMuszMap2Xml::SetCurrent(nullptr);
  sender.reset();
}

QelMuszMap2Xml* Sender() { return Instance().get(); }

}  // namespace stationxml
