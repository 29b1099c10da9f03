// The first-start tests' run: its folders and settings, the demo sources and the logins.
#include "DemoFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "QelCliStl/FncLoader.h"
#include "QelCliStl/PlvConn.h"
#include "Win/DataFolder.h"

namespace demotest {

namespace fs = std::filesystem;

namespace {

// Each name is unset before a run, so a value in the developer's own environment cannot change
// what a test sees.
const char* const kClearedSettings[] = {"STAVELO_SECURITY_CODE",
                                        "STAVELO_SETTINGS_KEY",
                                        "STAVELO_TOKEN_KEY",
                                        "STAVELO_TOKEN_DIGITS",
                                        "STAVELO_COMPANY_DATA_KEY",
                                        "STAVELO_ACCESS_CODE",
                                        "STAVELO_ADMIN_NAME",
                                        "QELDB_SERVER_DIR",
                                        "XDG_DATA_HOME",
                                        "XDG_CONFIG_HOME",
                                        "STAVELO_DEMO_WITHOUT_PARTNERS",
                                        "STAVELO_EDI_LIBRARY"};

}  // namespace

DemoFolder::DemoFolder(const char* password) {
  env_.Set(FncLoader::kLibraryVariable, QELCLI_TEST_LIBRARY);
  for (const char* name : kClearedSettings) env_.Set(name, nullptr);
  env_.Set("STAVELO_DATA", DataDir().c_str());
  env_.Set("STAVELO_CLIENTS", ClientsPath().c_str());
  env_.Set(FirstStart::kPasswordVariable, password);
  fs::create_directories(root_.Path("sources/demo"));
  // Only names ending in ".demo.seed" are taken, so "x.demo.seed" is copied and "x.seed" is not. A
  // failed copy throws and ends the construction.
  for (const auto& entry : fs::directory_iterator(DEMO_SEED_DIR))
    if (entry.path().string().ends_with(".demo.seed"))
      fs::copy_file(entry.path(), root_.Path("sources/demo/" + entry.path().filename().string()));
  for (const char* ini : {"Stavelo.ini", "Edi.ini"})
    fs::copy_file(fs::path(DEMO_SETTINGS_DIR) / ini, root_.Path(std::string("sources/demo/") + ini));
  win::ResetDataFolder();
}

// The body runs before the members are destroyed, so the reset happens while the test's settings
// and temporary folder still exist; `env_` goes next, then `root_`.
DemoFolder::~DemoFolder() { win::ResetDataFolder(); }

FirstStart::Sources DemoFolder::Sources() const {
  return FirstStart::Sources{QELCLI_TEST_CREATE_TOOL, root_.Path("sources/demo")};
}

FirstStart::Outcome DemoFolder::Start() { return Start(Sources()); }

// Settings changed through Env() after construction are in place by now, hence another reset
// before the run.
FirstStart::Outcome DemoFolder::Start(const FirstStart::Sources& sources) {
  win::ResetDataFolder();
  return FirstStart::Run(sources);
}

// Subfolders are not entered, and the order of the entries is unspecified, so sort before
// comparing two results.
std::vector<std::pair<std::string, std::string>> DemoFolder::Files() const {
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& folder : {DataDir(), root_.Path("config")}) {
    // With the error code, a folder that does not exist yet yields no entries instead of throwing.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files.emplace_back(entry.path().string(), std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }
  return files;
}

// A refused login leaves both numbers at their initial 0.
Login::Login(const std::string& user, const std::string& password) {
  login_ = std::make_unique<TPlvLogin>();
  if (login_->Login(FirstStart::kClientName, user, password, false, "")) {
    connection_ = login_->GetConnection();
    userId_ = login_->GetUserId();
  }
}

// Defined here because the header only forward-declares TPlvLogin, and the unique_ptr needs the
// complete type to delete it.
Login::~Login() = default;

}  // namespace demotest
