// The connection exports: the host lends its open connection, or the library logs in itself;
// either way "Edi.ini" of the data folder is read at that moment. Every connect first releases
// what the library holds, and closing leaves no connection behind.
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "HookHelpSystem.h"
#include "KvqExports.h"
#include "KvqFrames.h"
#include "KvqHost.h"
#include "KvqGlobals.h"
#include "KvqGuard.h"
#include "KvqProcess.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/PlvConn.h"
#include "QelUtils/IniHandler.h"
#include "Win/DataFolder.h"
#include "Win/Registry.h"
#include "dm_SharedModule.h"

namespace {

constexpr const char* kConnectionUnit = "KvqConnection";
// Where the database library looks for a station file named by its name, and the variable of the
// run's data folder, which gives that folder when the caller does not.
constexpr const char* kServerFolderVariable = "QELDB_SERVER_DIR";
constexpr const char* kDataFolderVariable = "STAVELO_DATA";
constexpr int kBadConnectionCode = 10015;

// The C library's decimal conversion without the locale: blanks, a sign, digits; the first other
// character ends the number and no digits give 0.
int DecimalOf(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 0x7fffffffLL) value = 0x80000000LL;
  }
  if (negative) value = -value;
  if (value > 0x7fffffffLL) value = 0x7fffffffLL;
  return static_cast<int>(value);
}

// Reads the four keys of "Edi.ini" in the data folder, fixed afresh for this connect; a file that
// cannot be read raises its exception and leaves the settings as they were.
void ReadSettings() {
  struct Release {
    void operator()(IniHandler* h) const { IniHandler::Destroy(h); }
  };
  std::unique_ptr<IniHandler, Release> ini(
      IniHandler::Create(win::DataFolderPath() + "/Edi.ini", IniHandler::DefaultOptions(), nullptr, true));
  const std::string level = ini->GetValue("Log", "Level", "0");
  const std::string elsoForg = ini->GetValue("MODE", "ELSOFORG_PAR", "0");
  const std::string plakettPot = ini->GetValue("MODE", "PLAKETPOT_PAR", "0");
  const std::string iglapPot = ini->GetValue("MODE", "IGLAPPOT_PAR", "0");
  gLogLevel = DecimalOf(level);
  gElsoForgPar = DecimalOf(elsoForg);
  gPlakettPotPar = DecimalOf(plakettPot);
  gIglapPotPar = DecimalOf(iglapPot);
}

// Releases the login object (and a connection it made) and the shared data module; no connection.
// The data folder is fixed again by the next connection: a host may have chosen another since.
void ReleaseHeld() {
  gConnection = -1;
  win::ResetDataFolder();
  if (gLogin != nullptr) {
    std::unique_ptr<TPlvLogin> login(gLogin);
    gLogin = nullptr;
    login->Destroy();
  }
  if (dmSharedModule != nullptr) {
    std::unique_ptr<TdmSharedModule> module(dmSharedModule);
    dmSharedModule = nullptr;
  }
}

// A handle the client library does not know answers its code: its server time is asked.
void CheckHandle(int32_t connection) {
  const auto serverTime = FncLoader::Instance().pfGetServerTime;
  if (serverTime == nullptr)
    throw DbDescError(dbcode::kMissingFunction, QelErrPos(kConnectionUnit, "KVQ_ConnectToConnection", __LINE__),
                      StrVector("pfGetServerTime"));
  uint32_t seconds = 0;
  if (const int32_t rc = serverTime(connection, &seconds); rc != 0)
    throw DbDescError(rc, QelErrPos(kConnectionUnit, "KVQ_ConnectToConnection", __LINE__), StrVector());
}

// The station file a client section names, where the database library looks for it: an absolute
// name as it stands, a plain one in the server folder; empty for a server address.
std::string StationFileOf(const std::string& client) {
  const std::optional<std::string> server = win::RegistryValue(client, "server");
  if (!server || server->empty() || win::IsServerAddress(*server)) return {};
  if ((*server)[0] == '/') return *server;
  const char* folder = std::getenv(kServerFolderVariable);
  return std::string(folder != nullptr ? folder : "") + "/" + *server;
}

void Wipe(std::string& secret) {
  for (char& c : secret) c = '\0';
  secret.clear();
}

}  // namespace

KVQ_EXPORT int32_t KVQ_ConnectToConnection(int32_t connection) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (const int32_t refused = kvq::RefusedInCallback("KVQ_ConnectToConnection")) return refused;
  return kvq::Guarded([&]() -> int32_t {
    ReleaseHeld();
    CheckHandle(connection);
    ReadSettings();
    gLogin = new TPlvLogin();
    gConnection = connection;
    return KVQ_OK;
  });
}

KVQ_EXPORT int32_t KVQ_InitConnection(const char* clientName, const char* userName, const char* password,
                                      int32_t interactive) {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (const int32_t refused = kvq::RefusedInCallback("KVQ_InitConnection")) return refused;
  return kvq::Guarded([&]() -> int32_t {
    // The interactive login is a dialog.
    if (interactive == 1) kvq::RequireWidgetApplication();
    ReleaseHeld();
    ReadSettings();
    // As the station program does: a client section naming its station by file name finds it in
    // the run's data folder, unless the caller's environment names the server folder already.
    const char* given = std::getenv(kServerFolderVariable);
    const bool folderGiven = given != nullptr && *given != '\0';
    if (!folderGiven) ::setenv(kServerFolderVariable, win::DataFolderPath().c_str(), 1);
    std::string code = win::AccessCodeSetting().value_or("");
    std::string secret = password != nullptr ? password : "";
    const std::string client = clientName != nullptr ? clientName : "";
    auto login = std::make_unique<TPlvLogin>();
    bool ok = false;
    const std::string user = userName != nullptr ? userName : "";
    try {
      ok = login->Login(client, user, secret, interactive == 1, code);
    } catch (QelExceptBase& e) {
      Wipe(secret);
      Wipe(code);
      // The refusal repeats the caller's names only as far as its reason still fits after them.
      if (auto* named = dynamic_cast<QelExceptBaseArg*>(&e))
        for (std::string& arg : named->GetArgs())
          if (arg == client || arg == user) arg = kvq::EchoOf(arg);
      // A station file that is not where the library looks: the refusal names it and what gives
      // its folder, not only the call that failed.
      const std::string station = e.GetCode() == kBadConnectionCode ? StationFileOf(client) : std::string();
      if (!station.empty() && ::access(station.c_str(), F_OK) != 0)
        throw DbDescError(
            kBadConnectionCode, e.GetPosition(),
            StrVector(kvq::EchoOf(client))
                << "InitUserEx"
                << "nincs állomásfájl: " + station
                << std::string("a mappáját megadja: ") + (folderGiven ? kServerFolderVariable : kDataFolderVariable));
      throw;
    } catch (...) {
      Wipe(secret);
      Wipe(code);
      throw;
    }
    Wipe(secret);
    Wipe(code);
    login->ForgetSecrets();
    if (!ok) return KVQ_LOGIN_REFUSED;
    gConnection = login->GetConnection();
    gLogin = login.release();
    return KVQ_OK;
  });
}

KVQ_EXPORT int32_t KVQ_CloseConnection() {
  if (!kvq::OnApplicationThread()) return kvq::kOtherThreadCode;
  if (const int32_t refused = kvq::RefusedInCallback("KVQ_CloseConnection")) return refused;
  if (gConnection == -1) return KVQ_NO_CONNECTION;
  return kvq::Guarded([]() -> int32_t {
    // The library's help contexts open nothing until the next KVQ_Init names its page again.
    if (gHelpHook != nullptr) gHelpHook->SetHelpFile("");
    kvq::PendingHelpFile().clear();
    kvq::EndIdleXmlSession();
    ReleaseHeld();
    kvq::EndOwnApplicationWhenIdle();
    return KVQ_OK;
  });
}
