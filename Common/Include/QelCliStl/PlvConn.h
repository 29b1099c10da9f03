// The login of an application to the database server and the owner of its client connection:
// the client's connection settings come from the client configuration file (one section per
// client name), the user is checked against SYSDB's "dbuser" by the library, and the login
// dialog is used when the program registered one. Also the byte scrambler of stored user names.
//
// A client's section holds the texts server, service, openmode and defaultuser (31 characters at
// most; a longer one is left out) and the decimal numbers useblob, uselock, enableevents,
// timeout, regdbpages and regowlpages, which the registry held as numbers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelDbApi/UserBlock.h"
#include "Win/Registry.h"

// Scrambles bytes in place by a key of digits: byte i is rotated right (Encode) or left
// (Decode) by key[i mod length] - '0' bits.
class Code {
public:
  Code(short keyLength, const char* key);
  Code(const Code& other);
  Code& operator=(const Code& other);
  ~Code();

  // A zero-filled key of keyLength + 1 bytes holding at most keyLength characters of the key;
  // 10016 (and an empty key) when it cannot be allocated.
  int SetKey(short keyLength, const char* key);
  void Encode(unsigned length, unsigned char* buffer) const;
  void Decode(unsigned length, unsigned char* buffer) const;

protected:
  std::unique_ptr<char[]> key;
  short keyLength = 0;
};

// The scrambler with the installation's key: the setting "SecurityCode" of [Installation] in the
// client configuration file, or $STAVELO_SECURITY_CODE. Without the setting names stay plain.
class SecurityCode : public Code {
public:
  SecurityCode();
};

class TPlvLogin {
public:
  enum t_lngSrcType {
    lngWrongPassword = 0,
    lngUnknownUser = 1,
    lngUserDisabled = 2,
    lngUserLabel = 3,
    lngPasswordLabel = 4,
    lngDatabaseLabel = 5,
    lngOkCaption = 6,
    lngCancelCaption = 7,
    lngCaption = 8,
  };

  static constexpr int32_t kNoConnection = 10014;
  static constexpr size_t kUserBlockSize = qeldbapi::UserBlock::kSize;
  using UserBlock = std::array<uint8_t, kUserBlockSize>;

  // Why the client section `database` of `config` (read from the file at `path`, UTF-8) cannot
  // make a user block: a text value longer than its field holds, named with the file and the
  // limit (Windows-1250); empty when every value fits. Such a value is refused, never cut or
  // left out: the server's would name another station, or none.
  static std::string OverlongSetting(const win::ClientConfig& config, const std::string& database,
                                     const std::string& path);

  TPlvLogin();
  TPlvLogin(const TPlvLogin&) = delete;
  TPlvLogin& operator=(const TPlvLogin&) = delete;
  // Logs out when logged in; a failure to log out is not raised from here.
  ~TPlvLogin();

  // database: the client name, a section of the client configuration file. The three texts are
  // upper-cased. Interactive with a registered dialog: the dialog comes again after each failed
  // check until the user logs in or cancels; otherwise one attempt. text3-text8: the texts of
  // the keys 3-8 (null or empty keeps the current one). settings: the client configuration to
  // use instead of the file.
  bool Login(const std::string& database, const std::string& userName, const std::string& password, bool interactive,
             const std::string& code, const char* text3 = nullptr, const char* text4 = nullptr,
             const char* text5 = nullptr, const char* text6 = nullptr, const char* text7 = nullptr,
             const char* text8 = nullptr, bool databaseChoice = false, const win::ClientConfig* settings = nullptr);
  // One attempt; true when logged in. A failed check answers `interactive`.
  bool Connect(bool interactive);
  // Releases the connection and forgets the user (the access code stays).
  void Destroy();
  // Overwrites and forgets the password and the access code (the user block's copy as well), for
  // a caller that must not keep them once logged in; a later Connect then needs them anew.
  void ForgetSecrets();
  // Checks the connection's user through the library; reads "dbuser" for the user's id and to
  // tell the three refusals apart in the interactive message.
  bool CheckUser(const char* userName, const char* password, bool interactive);

  int32_t GetConnection() const { return connection; }
  const char* GetUserName() const {
    return reinterpret_cast<const char*>(userBlock.data() + offsetof(qeldbapi::UserBlock, user));
  }
  int GetUserId() const { return userId; }
  bool IsLoggedIn() const { return loggedIn; }
  const UserBlock& GetUserBlock() const { return userBlock; }
  // The text of a key; empty when it has none.
  std::string GetText(t_lngSrcType key) const;

private:
  // The user block from the client's settings; 10039 when the client has no section, 10049
  // naming a value too long for its field.
  void BuildUserBlock();
  bool Interactive(bool interactive) const;

  int32_t connection = kNoConnection;
  bool loggedIn = false;
  UserBlock userBlock{};
  std::string service;
  int userId = -1;
  std::string userName;
  std::string password;
  std::string database;
  std::string code;
  DbDescMap sysMap;
  DbDescription sysDb;
  RdmTable userTable;
  std::map<t_lngSrcType, std::string> texts;
  std::optional<win::ClientConfig> settings;
};
