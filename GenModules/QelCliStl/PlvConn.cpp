// TPlvLogin: the user block from the client's settings, the connection attempts with or without
// the login dialog, the user check, and the name scrambler with the installation's key.
#include "QelCliStl/PlvConn.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>
#include <vector>

#include "DbDesc_p.h"
#include "QelCliStl/CliNotifier.h"
#include "QelCliStl/LoginDialogIface.h"
#include "QelUtils/QelUtils.h"
#include "Win/CodePage.h"
#include "Win/ScrambleCode.h"

namespace {

constexpr const char* kPlvConnUnit = "GenModules/QelCliStl/PlvConn";
using dbcode::kDatabaseClosed;
using dbcode::kNoMemory;
using dbcode::kNoService;
using dbcode::kRegistryReadError;
using dbcode::kUserDisabled;
using dbcode::kWrongPassword;
using Block = qeldbapi::UserBlock;
// The user block's text fields hold 31 characters and a terminator.
constexpr size_t kTextField = Block::kTextMax + 1;
// The client section's texts that the user block holds, each in one field.
const char* const kTextSettings[] = {"defaultuser", "server", "service", "openmode"};

[[noreturn]] void RaiseConn(int code, const char* function, int line, const StrVector& args = StrVector()) {
  throw DbDescError(code, QelErrPos(kPlvConnUnit, function, line), args);
}

// A refused connection with the library's reason for it (which server or file, and what it
// answered), so that whoever reads the box can tell a wrong password from a stopped server.
[[noreturn]] void RaiseRefused(int32_t connection, int code, const char* function, int line, const StrVector& args) {
  DbDescError error(code, QelErrPos(kPlvConnUnit, function, line), args);
  char reason[1024];
  const auto ask = dbdesc::Lib().pfGetErrorReason;
  if (ask != nullptr && ask(connection, reason, sizeof reason) == 0) error.SetReason(reason);
  throw error;
}

template <typename Fn>
Fn NeedConnFn(Fn fn, const char* pointerName, const char* function, int line) {
  return dbdesc::Need(fn, pointerName, kPlvConnUnit, function, line);
}

// The login dialog of the process, shared by every login object, alive from the first login that
// needs it until a login succeeds or is destroyed.
std::unique_ptr<LoginDialogIface>& Dialog() {
  static std::unique_ptr<LoginDialogIface> dialog;
  return dialog;
}

LoginDialogFactory& FactorySlot() {
  static LoginDialogFactory factory = nullptr;
  return factory;
}

void PutText(TPlvLogin::UserBlock& block, size_t offset, const std::string& text) {
  std::memcpy(block.data() + offset, text.data(), std::min(text.size(), kTextField - 1));
}

void PutNumber(TPlvLogin::UserBlock& block, size_t offset, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) block[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The file keeps numeric values as decimal texts, where the registry kept numbers; a text that
// is no number counts as 0.
uint32_t NumberOf(const std::string& text) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  const char* start = text.data();
  while (start < end && *start == ' ') ++start;
  if (std::from_chars(start, end, value).ec != std::errc()) return 0;
  return value;
}

// The names of the clients: every section of the file but the installation's own settings.
std::vector<std::string> ClientNames(const win::ClientConfig& config) {
  std::vector<std::string> names;
  for (const std::string& name : config.SectionNames())
    if (qelutils::ToUpper(name) != "INSTALLATION") names.push_back(name);
  return names;
}

win::ClientConfig ReadConfig(const char* function, int line) {
  try {
    return win::ClientConfig::Read(win::ClientConfigPath());
  } catch (const std::system_error&) {
    RaiseConn(kRegistryReadError, function, line, StrVector(win::ClientConfigPath()));
  }
}

// A scrambler key or access code that cannot work is refused by its setting's name (never its
// value) before anything is sent; otherwise the login would fail later as an unknown user.
void CheckInstallationCodes(const char* function, int line) {
  std::string unusable;
  try {
    unusable = win::UnusableInstallationCode();
  } catch (const std::system_error&) {
    RaiseConn(kRegistryReadError, function, line, StrVector(win::ClientConfigPath()));
  }
  if (!unusable.empty()) RaiseConn(dbcode::kBadConnectParams, function, line, StrVector(unusable));
}

}  // namespace

void SetLoginDialogFactory(LoginDialogFactory factory) { FactorySlot() = factory; }
LoginDialogFactory GetLoginDialogFactory() { return FactorySlot(); }

std::unique_ptr<LoginDialogIface> CreateLoginDialog() {
  const LoginDialogFactory factory = FactorySlot();
  return factory ? factory() : nullptr;
}

Code::Code(short length, const char* text) { SetKey(length, text); }

Code::Code(const Code& other) { SetKey(other.keyLength, other.key.get()); }

Code& Code::operator=(const Code& other) {
  if (this != &other) SetKey(other.keyLength, other.key.get());
  return *this;
}

Code::~Code() = default;

int Code::SetKey(short length, const char* text) {
  key.reset();
  keyLength = 0;
  const size_t n = length > 0 ? static_cast<size_t>(length) : 0;
  char* block = new (std::nothrow) char[n + 1]();
  if (block == nullptr) return kNoMemory;
  if (text != nullptr) std::memcpy(block, text, strnlen(text, n));
  key.reset(block);
  keyLength = length;
  return 0;
}

void Code::Encode(unsigned length, unsigned char* buffer) const {
  if (!key || keyLength <= 0) return;
  win::CodeEncode(std::string_view(key.get(), static_cast<size_t>(keyLength)), length, buffer);
}

void Code::Decode(unsigned length, unsigned char* buffer) const {
  if (!key || keyLength <= 0) return;
  win::CodeDecode(std::string_view(key.get(), static_cast<size_t>(keyLength)), length, buffer);
}

SecurityCode::SecurityCode() : Code(0, nullptr) {
  CheckInstallationCodes("SecurityCode::SecurityCode", __LINE__);
  const std::optional<std::string> setting = win::SecurityCodeSetting();
  if (setting) SetKey(static_cast<short>(std::min<size_t>(setting->size(), 0x7fff)), setting->c_str());
}

TPlvLogin::TPlvLogin() {
  texts[lngWrongPassword] = "Nem megfelelő jelszó!";
  texts[lngUnknownUser] = "Ismeretlen felhasználónév!";
  texts[lngUserDisabled] = "A felhasználó tiltott!";
}

TPlvLogin::~TPlvLogin() {
  if (!loggedIn) return;
  try {
    Destroy();
  } catch (...) {
    // A destructor must not throw; the library releases the connection with the process.
  }
}

std::string TPlvLogin::GetText(t_lngSrcType key) const {
  const auto it = texts.find(key);
  return it == texts.end() ? std::string() : it->second;
}

void TPlvLogin::ForgetSecrets() {
  for (std::string* secret : {&password, &code}) {
    std::fill(secret->begin(), secret->end(), '\0');
    secret->clear();
  }
  std::memset(userBlock.data() + offsetof(Block, password), 0, kTextField);
}

bool TPlvLogin::Interactive(bool interactive) const { return interactive && Dialog() != nullptr; }

bool TPlvLogin::Login(const std::string& databaseName, const std::string& user, const std::string& pass,
                      bool interactive, const std::string& accessCode, const char* text3, const char* text4,
                      const char* text5, const char* text6, const char* text7, const char* text8, bool databaseChoice,
                      const win::ClientConfig* source) {
  if (loggedIn) Destroy();
  userName = qelutils::ToUpper(user);
  password = qelutils::ToUpper(pass);
  database = qelutils::ToUpper(databaseName);
  code = accessCode;
  const char* given[] = {text3, text4, text5, text6, text7, text8};
  for (int k = 0; k < 6; ++k)
    if (given[k] != nullptr && *given[k] != '\0') texts[static_cast<t_lngSrcType>(k + 3)] = given[k];
  if (source != nullptr)
    settings = *source;
  else
    settings.reset();

  if (interactive) {
    if (!Dialog()) Dialog() = CreateLoginDialog();
    if (LoginDialogIface* dialog = Dialog().get()) {
      const win::ClientConfig config = settings ? *settings : ReadConfig("TPlvLogin::Login", __LINE__);
      dialog->SetDatabases(ClientNames(config));
      dialog->SetDatabase(database);
      dialog->SetUserName(userName);
      dialog->SetPassword(password);
      dialog->SetTexts(GetText(lngUserLabel).c_str(), GetText(lngPasswordLabel).c_str(),
                       GetText(lngDatabaseLabel).c_str(), GetText(lngOkCaption).c_str(),
                       GetText(lngCancelCaption).c_str(), GetText(lngCaption).c_str(), databaseChoice);
    }
  }

  try {
    while (Connect(interactive) && !loggedIn) {
    }
    if (loggedIn)
      Dialog().reset();
    else
      Destroy();
  } catch (...) {
    try {
      Destroy();
    } catch (...) {
      // The login's own failure goes on; a logout that fails too adds nothing to it.
    }
    throw;
  }
  return loggedIn;
}

std::string TPlvLogin::OverlongSetting(const win::ClientConfig& config, const std::string& database,
                                       const std::string& path) {
  for (const char* name : kTextSettings) {
    const std::optional<std::string> value = config.Value(database, name);
    if (!value || value->size() < kTextField) continue;
    return "A(z) " + win1250::FromUtf8(path, win1250::OnUnmapped::QuestionMark) + " fájl [" + database +
           "] szakaszában a(z) " + name + " értéke " + std::to_string(value->size()) + " bájt; legfeljebb " +
           std::to_string(kTextField - 1) + " bájt lehet.";
  }
  return std::string();
}

void TPlvLogin::BuildUserBlock() {
  userBlock.fill(0);
  const win::ClientConfig config = settings ? *settings : ReadConfig("TPlvLogin::Connect", __LINE__);
  const std::vector<std::string> clients = config.SectionNames();
  const bool known = std::any_of(clients.begin(), clients.end(), [&](const std::string& name) {
    return qelutils::ToUpper(name) == qelutils::ToUpper(database) && qelutils::ToUpper(name) != "INSTALLATION";
  });
  if (!known) RaiseConn(kNoService, "TPlvLogin::Connect", __LINE__, StrVector(database));
  const std::string overlong =
      OverlongSetting(config, database, settings ? std::string("(a megadott beállítások)") : win::ClientConfigPath());
  if (!overlong.empty()) RaiseConn(dbcode::kTooLong, "TPlvLogin::Connect", __LINE__, StrVector(overlong));

  const auto text = [&](const char* name, size_t offset) {
    const std::optional<std::string> value = config.Value(database, name);
    if (value) PutText(userBlock, offset, *value);
    return value.value_or(std::string());
  };
  const auto number = [&](const char* name) -> uint32_t {
    const std::optional<std::string> value = config.Value(database, name);
    return value ? NumberOf(*value) : 0;
  };
  text("defaultuser", offsetof(Block, user));
  char host[16] = {};
  if (::gethostname(host, sizeof host - 1) == 0)
    PutText(userBlock, offsetof(Block, computer), std::string(host, strnlen(host, 15)));
  text("server", offsetof(Block, server));
  service = text("service", offsetof(Block, service));
  text("openmode", offsetof(Block, openMode));
  userBlock[offsetof(Block, useBlob)] = static_cast<uint8_t>(number("useblob"));
  userBlock[offsetof(Block, useLock)] = static_cast<uint8_t>(number("uselock"));
  userBlock[offsetof(Block, enableEvents)] = static_cast<uint8_t>(number("enableevents"));
  PutNumber(userBlock, offsetof(Block, timeout), number("timeout"));
  PutNumber(userBlock, offsetof(Block, regDbPages), number("regdbpages") & 0xFF);
  PutNumber(userBlock, offsetof(Block, regOwlPages), number("regowlpages") & 0xFF);
  PutNumber(userBlock, offsetof(Block, size), Block::kSize);
  PutNumber(userBlock, offsetof(Block, version), Block::kVersion);
  PutNumber(userBlock, offsetof(Block, processId), static_cast<uint32_t>(::getpid()));
}

bool TPlvLogin::Connect(bool interactive) {
  const char* function = "TPlvLogin::Connect";
  interactive = Interactive(interactive);
  if (interactive) {
    LoginDialogIface* dialog = Dialog().get();
    if (!dialog->Execute()) return false;
    userName = qelutils::ToUpper(dialog->GetUserName());
    password = qelutils::ToUpper(dialog->GetPassword());
    database = qelutils::ToUpper(dialog->GetDatabase());
  }

  BuildUserBlock();
  // Nothing longer than its field is ever stored, so such a name or password cannot log in; it
  // is refused here rather than cut to a shorter one.
  if (userName.size() >= kTextField || password.size() >= kTextField) {
    if (interactive) CliNotify("", GetText(userName.size() >= kTextField ? lngUnknownUser : lngWrongPassword));
    userName.clear();
    password.clear();
    database.clear();
    return interactive;
  }
  std::memset(userBlock.data() + offsetof(Block, user), 0, kTextField);
  PutText(userBlock, offsetof(Block, user), userName);
  PutText(userBlock, offsetof(Block, password), password);

  CheckInstallationCodes(function, __LINE__);
  const FncLoader& lib = dbdesc::Lib();
  const auto create = NeedConnFn(lib.pfCreateDbHandler, "pfCreateDbHandler", function, __LINE__);
  const auto initUser = NeedConnFn(lib.pfInitUserEx, "pfInitUserEx", function, __LINE__);
  if (const int rc = create(&connection); rc != 0) {
    connection = kNoConnection;
    RaiseConn(rc, function, __LINE__, StrVector() << database << "CreateDbHandler");
  }
  if (const int rc = initUser(connection, userBlock.data()); rc != 0)
    RaiseRefused(connection, rc, function, __LINE__, StrVector() << database << "InitUserEx");
  if (!code.empty()) {
    const auto setCode = NeedConnFn(lib.pfSetCode, "pfSetCode", function, __LINE__);
    if (const int rc = setCode(connection, static_cast<int32_t>(code.size()), code.c_str()); rc != 0)
      RaiseConn(rc, function, __LINE__, StrVector() << database << "SetCode");
  }

  sysMap = DbDescMap();
  sysMap.SetConnection(connection);
  if (!sysMap.OpenTablespace(DbDescMap::kSystemDatabase, DbDescMap::kSystemDatabaseNumber, 0, false))
    RaiseConn(kDatabaseClosed, function, __LINE__, StrVector() << database << "OpenTablespace: SYSDB");
  sysDb = static_cast<const DbDescMap&>(sysMap)[DbDescMap::kSystemDatabase];
  userTable = RdmTable(&sysDb, "dbuser");

  loggedIn = CheckUser(userName.c_str(), password.c_str(), interactive);
  if (loggedIn) return true;

  const auto freeHandler = NeedConnFn(lib.pfFreeDbHandler, "pfFreeDbHandler", function, __LINE__);
  freeHandler(connection);
  connection = kNoConnection;
  userName.clear();
  password.clear();
  database.clear();
  return interactive;
}

bool TPlvLogin::CheckUser(const char* user, const char*, bool interactive) {
  const std::string wanted = qelutils::ToUpper(user ? user : "");
  try {
    const auto checkLogin = NeedConnFn(dbdesc::Lib().pfCheckLogin, "pfCheckLogin", "TPlvLogin::CheckUser", __LINE__);
    const int rc = checkLogin(connection);

    // The row the library matched: the first of that name in USERID order.
    const SecurityCode scrambler;
    bool found = false;
    bool enabled = false;
    int32_t id = -1;
    userTable.Select("", 5);
    while (userTable.Fetch()) {
      std::string name = userTable["NAME"];
      scrambler.Decode(static_cast<unsigned>(name.size()), reinterpret_cast<unsigned char*>(name.data()));
      if (qelutils::ToUpper(name) != wanted) continue;
      const int32_t rowId = static_cast<long>(userTable["userid"]);
      if (found && rowId >= id) continue;
      found = true;
      id = rowId;
      enabled = static_cast<char>(userTable["enabled"]) == 1;
    }

    if (rc == 0 && found) {
      userId = id;
      return true;
    }
    if (rc != 0 && rc != dbdesc::kNotFound && rc != kUserDisabled && rc != kWrongPassword)
      RaiseConn(rc, "TPlvLogin::CheckUser", __LINE__, StrVector(database));
    if (interactive) CliNotify("", GetText(!found ? lngUnknownUser : enabled ? lngWrongPassword : lngUserDisabled));
    return false;
  } catch (const QelExceptBase& e) {
    CliNotify("Hiba történt!", e.what());
    return false;
  }
}

void TPlvLogin::Destroy() {
  const auto freeHandler = dbdesc::Lib().pfFreeDbHandler;
  if (freeHandler == nullptr) {
    // A destructor running while another exception unwinds drops this one.
    if (std::uncaught_exceptions() == 0)
      RaiseConn(dbdesc::kMissingFunction, "TPlvLogin::Destroy", __LINE__, StrVector("pfFreeDbHandler"));
  } else {
    freeHandler(connection);
  }
  connection = kNoConnection;
  loggedIn = false;
  service.clear();
  userId = -1;
  userName.clear();
  password.clear();
  database.clear();
  Dialog().reset();
}
