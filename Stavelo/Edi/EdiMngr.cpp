// The EDI manager's sends, receive and medium choice.
#include "EdiMngr.h"

#include <unistd.h>

#include <QPointer>

#include "DbHandler/DbHandler.h"
#include "QelUtils/QelExcept.h"
#include "TdmShared.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MessageBox.h"
#include "Win/DataFolder.h"
#include "frm_AskEdi.h"
#include "u_MsgHnd.h"

// Not set by the constructor; the destructor clears it if it points to the object being destroyed.
EdiManager* ediManager = nullptr;

namespace {

// The busy window for one stretch of work, off again when it ends, also by an exception.
class Busy {
public:
  // Without the shared module there is no busy window, and both ends do nothing.
  Busy() {
    if (dmShared != nullptr) dmShared->ShowBusy(true);
  }
  ~Busy() {
    if (dmShared != nullptr) dmShared->ShowBusy(false);
  }
};

}  // namespace

EdiManager::EdiManager(bool showMessages) : showMessages_(showMessages) {
  // Checked here because SendByEMail uses messageHandler without testing it.
  if (messageHandler == nullptr)
    throw QelExceptBaseArg(8, QelErrPos("EdiMngr", "EdiManager::EdiManager", __LINE__), StrVector("MessageHandler"));
  settings_ = dmShared != nullptr ? dmShared->GetIniHandler() : nullptr;
  if (settings_ == nullptr) {
    // ownSettings_ keeps these settings alive; settings_ is a plain pointer to either these or the
    // shared module's.
    ownSettings_.reset(IniHandler::Create(win::DataFile("Stavelo.ini"), IniHandler::DefaultOptions(), nullptr, true));
    settings_ = ownSettings_.get();
  }
  // Needs settings_, so it comes after both ways of finding them. Without the shared module the
  // connection passed is 0.
  handler_.reset(NewEdiHandlerEx(settings_, dmShared != nullptr ? dmShared->GetDbDescMap().GetConnection() : 0));
}

EdiManager::~EdiManager() {
  // Destroying another manager must not clear the pointer to the one in use.
  if (ediManager == this) ediManager = nullptr;
}

// Shows lastError_, so callers set that first. With messages turned off the text is only kept.
void EdiManager::Show(const std::string& caption) {
  if (!showMessages_) return;
  if (dmShared != nullptr)
    dmShared->ShowMessage(caption, lastError_, vcl::MB_OK | vcl::MB_ICONERROR);
  else
    vcl::MessageBox(nullptr, lastError_, caption, vcl::MB_OK | vcl::MB_ICONERROR);
}

// False covers a cancelled dialog, no usable choice and an error; folder and email are written
// only when the clerk accepts.
bool EdiManager::ChooseMedium(bool receiving, std::string& folder, bool* email) {
  bool chosen = false;
  try {
    std::unique_ptr<TfrmAskEdi> dialog(new TfrmAskEdi(nullptr, settings_));
    frmAskEdi = dialog.get();
    dialog->SetMode(receiving);
    const std::string floppyState = settings_->GetValue("Edi", "BtnFloppy", "disable");
    const std::string mailState = settings_->GetValue("Edi", "BtnEMail", "disable");
    // When SetChoices gives false the dialog is not opened at all.
    if (dialog->SetChoices(floppyState, mailState) && dialog->exec() == QDialog::Accepted) {
      if (email != nullptr) *email = dialog->EMailChosen();
      folder = dialog->ChosenFolder();
      chosen = true;
    }
  } catch (const vcl::Exception& e) {
    lastError_ = e.Message();
    Show(kChooseCaption);
  } catch (const QelExceptBase& e) {
    lastError_ = e.what();
    Show(kChooseCaption);
  }
  // The dialog is already destroyed here, on the error paths too, so the global pointer must not
  // keep its address.
  frmAskEdi = nullptr;
  return chosen;
}

bool EdiManager::SendByEMail(const std::string& given, const std::vector<std::string>& names) {
  const std::string folder = EdiHandlerEx::NormaliseFolder(given);
  const std::string recipient = messageHandler->GetKey("EMail", true);
  // Failures leave this method as exceptions, which both callers catch and show; the return value
  // is always true.
  if (recipient.empty()) throw QelExceptBase(MessageHandler::kNoRecipient);
  for (std::string name : names) messageHandler->WriteEnvelope(kAppName, kSubject, recipient, name, folder, "");
  return true;
}

bool EdiManager::Send(const std::string& code, const std::vector<std::string>* lines) {
  std::string folder;
  bool email = false;
  // Asked before anything is produced, so cancelling here leaves no message behind.
  if (!ChooseMedium(false, folder, &email)) return false;
  try {
    // Declared inside the try, so the busy window is gone before a catch block runs and before the
    // error box opens.
    Busy busy;
    if (!handler_->Send(code, lines)) throw vcl::Exception(handler_->GetLastError());
    // Only this send's files are handed over and enveloped.
    const std::vector<std::string> names = handler_->GetSentFiles();
    if (!handler_->WriteToDisk(folder, names)) throw vcl::Exception(handler_->GetLastError());
    // Envelopes name files in the chosen folder, so they are written only after WriteToDisk has
    // succeeded.
    if (email) SendByEMail(folder, handler_->GetHandedFiles());
    return true;
  } catch (const vcl::Exception& e) {
    lastError_ = e.Message();
  } catch (const QelExceptBase& e) {
    lastError_ = e.what();
  }
  Show(kSendCaption);
  return false;
}

// Builds the dialog only to ask SetChoices whether sending has a usable medium; it is never shown,
// so the open transaction does not wait for the clerk.
bool EdiManager::MediumUsable() {
  try {
    TfrmAskEdi dialog(nullptr, settings_);
    dialog.SetMode(false);
    return dialog.SetChoices(settings_->GetValue("Edi", "BtnFloppy", "disable"),
                             settings_->GetValue("Edi", "BtnEMail", "disable"));
  } catch (const vcl::Exception& e) {
    lastError_ = e.Message();
  } catch (const QelExceptBase& e) {
    lastError_ = e.what();
  }
  Show(kChooseCaption);
  return false;
}

// Uses dmShared and the handler unchecked; SendSettlement comes here only when both exist and a
// transaction is open.
bool EdiManager::SendInTransaction(const std::vector<std::string>& lines) {
  DbHandler* db = dmShared->GetDbHandler();
  // Inside the transaction only the check and the library's message; boxes wait for its end.
  if (!MediumUsable()) return false;
  if (!handler_->Send("VORDAE", &lines)) {
    lastError_ = handler_->GetLastError();
    Show(kSendCaption);
    return false;
  }
  // Names and folder are copied now, because the action runs after this method has returned and
  // the handler may have changed or gone by then.
  const std::vector<std::string> names = handler_->GetSentFiles();
  const std::string out = handler_->GetOutDir();
  // Turns null if the manager is destroyed before the transaction ends.
  QPointer<EdiManager> self(this);
  db->AddAfterEndAction([self, names, out](bool committed) {
    if (!committed) {
      // After a rollback the files just made are removed, so no message stays waiting for a
      // settlement that was not stored.
      for (const std::string& name : names) ::unlink((out + "/" + name).c_str());
      return;
    }
    if (self) self->HandOverAfterCommit(names);
  });
  // True means that the message was made and its hand-over registered, not that it has reached the
  // medium.
  return true;
}

void EdiManager::HandOverAfterCommit(const std::vector<std::string>& names) {
  std::string folder;
  bool email = false;
  bool handed = false;
  // A cancelled dialog sets no error, so an old text must not be shown as the reason below.
  lastError_.clear();
  if (ChooseMedium(false, folder, &email)) {
    try {
      {
        // The inner block ends the busy window before the envelopes are written.
        Busy busy;
        if (!handler_->WriteToDisk(folder, names)) throw vcl::Exception(handler_->GetLastError());
      }
      if (email) SendByEMail(folder, handler_->GetHandedFiles());
      handed = true;
    } catch (const vcl::Exception& e) {
      lastError_ = e.Message();
    } catch (const QelExceptBase& e) {
      lastError_ = e.what();
    }
  }
  if (handed) return;
  // The logs stay settled; the message waits in the output folder.
  const std::string reason = lastError_;
  lastError_ = kNotHandedOver;
  if (!reason.empty()) lastError_ += "\r\n" + reason;
  Show(kSendCaption);
}

bool EdiManager::SendSettlement(const std::vector<std::string>& lines) {
  DbHandler* db = dmShared != nullptr ? dmShared->GetDbHandler() : nullptr;
  // A depth above 0 means an open transaction, where the medium dialog has to wait for the end;
  // otherwise the send runs straight through.
  if (db != nullptr && db->Depth() > 0) return SendInTransaction(lines);
  return Send("VORDAE", &lines);
}

bool EdiManager::SendInstallRequest() { return Send("VORDAT", nullptr); }

bool EdiManager::Receive() {
  std::string folder;
  if (!ChooseMedium(true, folder, nullptr)) return false;
  // Looked up before loading and receiving, so it describes the folders as the clerk left them.
  const bool nothing = !EdiHandlerEx::HasMessageFiles(folder) && !EdiHandlerEx::HasMessageFiles(handler_->GetInDir());
  // The library's report is shown once the busy window is gone, never behind it.
  struct HeldReports {
    // Member initialisers run before the constructor's body, so this holds the earlier viewer
    // before it is replaced.
    EdiHandlerEx::ReportViewer shown = EdiHandlerEx::GetReportViewer();
    std::vector<std::pair<std::string, std::string>> held;
    HeldReports() {
      EdiHandlerEx::SetReportViewer(
          [this](const std::string& title, const std::string& text) { held.emplace_back(title, text); });
    }
    // The replacement viewer refers to this local object, so it must be taken out on every way
    // out.
    ~HeldReports() { EdiHandlerEx::SetReportViewer(shown); }
    void Show() {
      // The earlier viewer is put back first, then given the held reports in their order.
      EdiHandlerEx::SetReportViewer(shown);
      for (const auto& [title, text] : held)
        if (shown) shown(title, text);
      held.clear();
    }
  } reports;
  try {
    {
      Busy busy;
      // Receive runs only if loading succeeded; a failure of either takes the same error path.
      if (!handler_->LoadFromDisk(folder) || !handler_->Receive()) throw vcl::Exception(handler_->GetLastError());
    }
    // Nothing to read and nothing reported: the clerk is told so instead of seeing nothing happen.
    if (nothing && reports.held.empty() && showMessages_)
      vcl::MessageBox(nullptr, "A kiválasztott mappában nincs beolvasható üzenet (.dat fájl):\n" + folder,
                      kReceiveCaption, vcl::MB_OK | vcl::MB_ICONINFORMATION);
    reports.Show();
    return true;
  } catch (const vcl::Exception& e) {
    lastError_ = e.Message();
  } catch (const QelExceptBase& e) {
    lastError_ = e.what();
  }
  // Reports made before a failure are still shown, ahead of the error box.
  reports.Show();
  Show(kReceiveCaption);
  return false;
}
