// The station's front end of the EDI exchange: the medium chooser, the library's message written
// into the output folder and handed over to the chosen folder (with envelopes for e-mail), the
// received files brought in and processed, and the failures shown under their captions. Inside an
// open transaction a settlement is only checked and written; its hand-over runs after the commit
// and a rollback deletes its files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "Edihandler.h"
#include "QelUtils/IniHandler.h"

class EdiManager : public QObject {
public:
  // Without the message handler raises code 8 with "MessageHandler".
  explicit EdiManager(bool showMessages);
  ~EdiManager() override;

  // True when the user chose a medium; `folder` is its folder, `email` (when given) the choice.
  bool ChooseMedium(bool receiving, std::string& folder, bool* email);
  bool SendSettlement(const std::vector<std::string>& lines);
  bool SendInstallRequest();
  bool Receive();
  // Envelopes for the named message files of the folder; raises on failure.
  bool SendByEMail(const std::string& folder, const std::vector<std::string>& names);
  std::string GetLastError() const { return lastError_; }
  EdiHandler* GetHandler() const { return handler_.get(); }

  static constexpr const char* kSendCaption = "Edi feldolgozás";
  static constexpr const char* kReceiveCaption = "Edi fogadás";
  static constexpr const char* kChooseCaption = "Könyvtár választás";
  static constexpr const char* kAppName = "NOXB NOX adatok";
  static constexpr const char* kSubject = "Elszámolás";
  // After the commit: the message stays in the output folder for "Újraküldés".
  static constexpr const char* kNotHandedOver =
      "Az elszámolás megtörtént, de az üzenet nem került átadásra, a kimeneti mappában maradt.\r\n"
      "Az \"Újraküldés\" menüpontban küldhető el újra.";

private:
  bool Send(const std::string& code, const std::vector<std::string>* lines);
  bool SendInTransaction(const std::vector<std::string>& lines);
  void HandOverAfterCommit(const std::vector<std::string>& names);
  bool MediumUsable();
  void Show(const std::string& caption);

  std::unique_ptr<IniHandler> ownSettings_;
  IniHandler* settings_ = nullptr;
  std::unique_ptr<EdiHandler> handler_;
  std::string lastError_;
  bool showMessages_ = false;
};

// The station's manager, made by the main window after the message handler.
extern EdiManager* ediManager;
