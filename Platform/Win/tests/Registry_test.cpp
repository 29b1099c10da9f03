// The client configuration file that stands in for the registry: where it is found, how it is
// read, and the installation settings taken from it or from the environment.
#include "Win/Registry.h"

#include "QelTest.h"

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

using qeltest::EnvGuard;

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
  const qeltest::TempDir tmp("winreg");
  const std::string file = tmp.Make("clients.ini", "[STAVELO]\nserver=x\n[installation]\nSettingsKey=from file\n");
  EnvGuard env;
  env.Set("STAVELO_CLIENTS", file.c_str());
  env.Set("QEL_TEST_SETTING", nullptr);
  EXPECT_EQ(std::optional<std::string>("from file"), InstallationSetting("QEL_TEST_SETTING", "settingskey"));
  env.Set("QEL_TEST_SETTING", "from environment");
  EXPECT_EQ(std::optional<std::string>("from environment"), InstallationSetting("QEL_TEST_SETTING", "SettingsKey"));
  EXPECT_EQ(std::nullopt, InstallationSetting("QEL_TEST_OTHER", "Other"));
  EXPECT_EQ((std::vector<std::string>{"STAVELO", "installation"}), RegistrySections());
  EXPECT_EQ(std::optional<std::string>("x"), RegistryValue("Stavelo", "SERVER"));
}

}  // namespace
