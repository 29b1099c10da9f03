// The client configuration file that stands in for the registry: where it is found, how it is
// read, and the installation settings taken from it or from the environment.
#include "Win/Registry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using namespace win;

namespace {

// Sets or clears environment variables for one test and restores them afterwards.
class EnvGuard {
public:
  void Set(const char* name, const char* value) {
    Remember(name);
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvGuard() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }

private:
  void Remember(const char* name) {
    if (saved_.count(name)) return;
    const char* old = getenv(name);
    saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(ClientConfigPath, EnvironmentDecidesWhereTheFileIs) {
  struct Case {
    const char* name;
    const char* clients;
    const char* xdg;
    const char* home;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"explicit file wins", "/etc/x.ini", "/xdg", "/home/u", "/etc/x.ini"},
      {"configuration home", nullptr, "/xdg", "/home/u", "/xdg/stavelo/plvdbclients.ini"},
      {"empty configuration home counts as unset", nullptr, "", "/home/u", "/home/u/.config/stavelo/plvdbclients.ini"},
      {"home folder", nullptr, nullptr, "/home/u", "/home/u/.config/stavelo/plvdbclients.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnvGuard env;
    env.Set("STAVELO_CLIENTS", c.clients);
    env.Set("XDG_CONFIG_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(c.expected, ClientConfigPath());
  }
}

TEST(ClientConfig, SectionsKeepFileOrderAndNamesIgnoreCase) {
  const auto config = ClientConfig::Parse(
      "\xEF\xBB\xBF; clients of this station\n"
      "[STAVELO]\r\n"
      "  server = localhost  \r\n"
      "# another comment\n"
      "Service=plvdb\n"
      "[Alpha]\n"
      "server=other\n"
      "=no name\n"
      "[stavelo]\n"
      "SERVER=later\n"
      "defaultuser=J\xC3\xB3zsef\n");
  EXPECT_EQ((std::vector<std::string>{"STAVELO", "Alpha"}), config.SectionNames());
  struct Case {
    const char* section;
    const char* name;
    std::optional<std::string> value;
  };
  const std::vector<Case> cases = {
      {"stavelo", "server", "later"},  // a repeated section adds to the first, later lines win
      {"Stavelo", "SERVICE", "plvdb"},
      {"ALPHA", "Server", "other"},
      {"stavelo", "defaultuser", "J\xF3zsef"},  // UTF-8 in the file, Windows-1250 out
      {"alpha", "service", std::nullopt},
      {"missing", "server", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.name);
    EXPECT_EQ(c.value, config.Value(c.section, c.name));
  }
}

TEST(ClientConfig, MissingFileIsEmpty) {
  const auto config = ClientConfig::Read("/nonexistent/dir/plvdbclients.ini");
  EXPECT_TRUE(config.SectionNames().empty());
}

TEST(InstallationSetting, EnvironmentWinsOverTheFile) {
  std::string templ = (fs::temp_directory_path() / "winreg.XXXXXX").string();
  ASSERT_NE(nullptr, mkdtemp(templ.data()));
  const std::string file = templ + "/clients.ini";
  std::ofstream(file) << "[STAVELO]\nserver=x\n[installation]\nSettingsKey=from file\n";
  EnvGuard env;
  env.Set("STAVELO_CLIENTS", file.c_str());
  env.Set("QEL_TEST_SETTING", nullptr);
  EXPECT_EQ(std::optional<std::string>("from file"), InstallationSetting("QEL_TEST_SETTING", "settingskey"));
  env.Set("QEL_TEST_SETTING", "from environment");
  EXPECT_EQ(std::optional<std::string>("from environment"), InstallationSetting("QEL_TEST_SETTING", "SettingsKey"));
  EXPECT_EQ(std::nullopt, InstallationSetting("QEL_TEST_OTHER", "Other"));
  EXPECT_EQ((std::vector<std::string>{"STAVELO", "installation"}), RegistrySections());
  EXPECT_EQ(std::optional<std::string>("x"), RegistryValue("Stavelo", "SERVER"));
  fs::remove_all(templ);
}

}  // namespace
