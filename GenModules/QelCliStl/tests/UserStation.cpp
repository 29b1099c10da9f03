// The station, settings, connections, dialog and messages of the client layer's object tests.
#include "UserStation.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "DbSchema/Databases.h"
#include "QelCliStl/CliNotifier.h"
#include "QelCliStl/FncLoader.h"
#include "QelUtils/QelUtils.h"
#include "RunTool.h"
#include "StationCache.h"
#include "UserBlock.h"

// Prepares a station with its settings and logs users in to it, and replaces the login dialog and
// the message display with scripted ones. UserStation sets the environment, has the station file
// created and frees the connections it handed out; OpenStation adds a login and a map of open
// databases. The dialog and the messages are hooked in through process-wide setters, and each
// guard object clears its hook when destroyed. Fake dialogs and tests meet in one static script.
extern char** environ;

namespace clitest {

namespace {

// Code under test creates the dialogs through a factory, so a test holds no pointer to them. This
// one object carries answers in and recorded values out.
DialogScript& CurrentScript() {
  static DialogScript script;
  return script;
}

class FakeDialog : public LoginDialogIface {
public:
  FakeDialog() { ++CurrentScript().made; }
  void SetUserName(const std::string& v) override { CurrentScript().presetUser = v; }
  void SetPassword(const std::string& v) override { CurrentScript().presetPassword = v; }
  void SetDatabase(const std::string& v) override { CurrentScript().presetDatabase = v; }
  void SetDatabases(const std::vector<std::string>& v) override { CurrentScript().databases = v; }
  // Only the user label, the caption and the choice flag are recorded. A null text becomes "", as
  // a std::string must not be assigned from a null pointer.
  void SetTexts(const char* userLabel, const char*, const char*, const char*, const char*, const char* caption,
                bool choice) override {
    CurrentScript().userLabel = userLabel ? userLabel : "";
    CurrentScript().caption = caption ? caption : "";
    CurrentScript().databaseChoice = choice;
  }
  // Each show uses up one answer. With two queued, the first two shows take them in order; a third
  // answers false, still counts in shows, and leaves the getters with the second answer's values.
  bool Execute() override {
    DialogScript& s = CurrentScript();
    ++s.shows;
    if (s.answers.empty()) return false;
    // Copied, because pop_front destroys the element front() refers to.
    const DialogScript::Answer a = s.answers.front();
    s.answers.pop_front();
    user_ = a.user, password_ = a.password, database_ = a.database;
    return a.ok;
  }
  std::string GetUserName() const override { return user_; }
  std::string GetPassword() const override { return password_; }
  std::string GetDatabase() const override { return database_; }

private:
  std::string user_, password_, database_;
};

}  // namespace

// Comes from the compiled-in schema, so it needs neither a station nor a login, and no connection
// is set on it. An unknown name, or a database listed without a dictionary, throws.
DbDescription StationDescription(const char* name) {
  const dbs::DatabaseInfo* info = dbs::FindDatabase(name);
  if (info == nullptr || info->dictionary == nullptr) throw std::runtime_error(std::string("no schema of ") + name);
  DbDescription desc;
  desc.Init(reinterpret_cast<const char*>(info->dictionary), static_cast<int>(info->dictionarySize), name,
            info->number);
  return desc;
}

UserStation::UserStation() : dir_("qelcli"), file_(dir_.Path(kStationFile)) {
  // The settings come before CreateStation because the creation tool reads some of them, the
  // security code and the admin password among them.
  env_.Set(FncLoader::kLibraryVariable, QELCLI_TEST_LIBRARY);
  env_.Set("STAVELO_SECURITY_CODE", kSecurityKey);
  env_.Set("STAVELO_ADMIN_PASSWORD", kAdminPassword);
  env_.Set("STAVELO_ACCESS_CODE", nullptr);
  env_.Set("STAVELO_CLIENTS", ClientsPath().c_str());
  // The block holds 31 characters of the server: the file is named relative to its folder.
  env_.Set("QELDB_SERVER_DIR", dir_.Dir().c_str());
  WriteClients(std::string("[STAVELO]\nserver=") + kStationFile + "\ntimeout=5\n");

  if (!qeltest::CreateStation(QELCLI_TEST_CREATE_TOOL, file_)) throw std::runtime_error("the creation tool failed");
}

// Connections are freed in the body, before any member such as dir_ or env_ is destroyed.
UserStation::~UserStation() {
  const FncLoader& lib = FncLoader::Instance();
  for (const int32_t c : connections_)
    if (lib.pfFreeDbHandler) lib.pfFreeDbHandler(c);
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so a reader
// started afterwards finds the full text.
void UserStation::WriteClients(const std::string& text) const {
  std::ofstream(ClientsPath(), std::ios::binary | std::ios::trunc) << text;
}

// Logs in without opening a database. The caller owns the handle answered; 0 means failure, with
// the reason in rc if given.
int32_t ConnectWorkplace(const std::string& user, const std::string& password, int32_t* rc) {
  const FncLoader& lib = FncLoader::Instance();
  int32_t result = 10038;
  int32_t connection = 0;
  // If a function is absent, the short circuit leaves result at 10038; if creating the handle
  // fails, result holds that code. Neither case has a handle to free, unlike a refused login
  // below.
  if (lib.pfCreateDbHandler && lib.pfInitUserEx && (result = lib.pfCreateDbHandler(&connection)) == 0) {
    const std::vector<uint8_t> block =
        qeltest::UserBlockBytes(kStationFile, qelutils::ToUpper(user), qelutils::ToUpper(password));
    result = lib.pfInitUserEx(connection, block.data());
    if (result != 0 && lib.pfFreeDbHandler) lib.pfFreeDbHandler(connection);
  }
  if (rc) *rc = result;
  return result == 0 ? connection : 0;
}

// The station frees this connection in its destructor, so the caller must not free it as well.
// Failed logins are not recorded.
int32_t UserStation::Connect(const std::string& user, const std::string& password, int32_t* rc) {
  const int32_t connection = ConnectWorkplace(user, password, rc);
  if (connection != 0) connections_.push_back(connection);
  return connection;
}

// Any failure throws, so a finished object has every listed database open. An empty list gives
// just the login.
OpenStation::OpenStation(const std::vector<std::pair<std::string, int>>& databases) {
  int32_t rc = 0;
  const int32_t connection = Connect(kAdminName, kAdminPassword, &rc);
  if (rc != 0) throw std::runtime_error("login of the first user: " + std::to_string(rc));
  map_.SetConnection(connection);
  for (const auto& [name, number] : databases)
    if (!map_.OpenTablespace(name.c_str(), number)) throw std::runtime_error("open " + name);
}

// The notifier keeps this object's address, so the object must stay in place until its destructor
// clears the hook. Clearing does not bring back a notifier set earlier.
Messages::Messages() {
  SetCliNotifier([this](const std::string& caption, const std::string& text) { shown.emplace_back(caption, text); });
}

Messages::~Messages() { SetCliNotifier(nullptr); }

ScriptedDialog::ScriptedDialog() {
  // Starts from an empty script, so answers and counts left by an earlier test do not carry over.
  // The script outlives this object and can still be read after it.
  CurrentScript() = DialogScript();
  SetLoginDialogFactory([]() -> std::unique_ptr<LoginDialogIface> { return std::make_unique<FakeDialog>(); });
}

ScriptedDialog::~ScriptedDialog() { SetLoginDialogFactory(nullptr); }

DialogScript& ScriptedDialog::Script() { return CurrentScript(); }

}  // namespace clitest
