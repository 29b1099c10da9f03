// The outgoing message envelopes and the key store: named settings keys through which the
// station reads its e-mail addresses, and the one-row envelope ("X.env" beside "X.dat") an
// outside mail program takes with each message file of the e-mail folder.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include <QObject>

#include "QelUtils/IniHandler.h"
#include "Vcl/ClientDataSet.h"

class MessageHandler : public QObject {
public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // Takes the shared data module's settings object; without one raises code 8 with
  // "Default Ini Handler".
  explicit MessageHandler(Clock clock = {});
  // Tests: the settings object given directly (null raises the same as above).
  MessageHandler(IniHandler* settings, Clock clock);
  ~MessageHandler() override;

  // Writes folder/<name>.env (the name's extension replaced); an empty name becomes the time
  // stamp and is handed back. Raises when the sender or recipient is no plain address.
  bool WriteEnvelope(const std::string& appName, const std::string& subject, const std::string& recipient,
                     std::string& fileName, const std::string& folder, const std::string& otherInstruction);
  // "yyyymmdd_hhnnss_" of the local time, then the millisecond without leading zeros.
  std::string GetTimeStamp();
  bool SetKey(const std::string& section, const std::string& key, std::string name, bool mustBeNew);
  std::string GetKey(const std::string& name, bool mustExist);

  // One plain address: local part, "@", domain; no blanks or control characters; at most 50 bytes.
  static bool PlainAddress(const std::string& address);

  static constexpr const char* kNoSender = "Az email cim nincs beállítva az ini fájlban!";
  static constexpr const char* kNoRecipient = "A címzett címe nincs megadva!";

private:
  void DefineFields();

  IniHandler* settings_ = nullptr;
  Clock clock_;
  vcl::TClientDataSet cdsEnv{"cdsEnv"};
  std::map<std::string, std::pair<std::string, std::string>> keys_;
};

// The process's handler, made by the main window after login.
extern MessageHandler* messageHandler;
