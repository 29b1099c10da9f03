// The client configuration file that stands in for the registry: where it is found, how it is
// read and how values are set in it, and the installation settings taken from it or from the
// environment.
#include "Win/Registry.h"

#include "QelTest.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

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
      {"Stavelo", "SERVICE", "plvdb"},         {"ALPHA", "Server", "other"},
      {"stavelo", "defaultuser", "J\xF3zsef"},  // UTF-8 in the file, Windows-1250 out
      {"alpha", "service", std::nullopt},      {"missing", "server", std::nullopt},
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

TEST(SetClientConfigValues, ReplacesAddsAndKeepsEveryOtherLine) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"no file: folder and section made", "", "[STAVELO]\nserver=stavelo.db\ntimeout=30\n"},
      {"a value replaced in place, names in any case, comments and other sections kept",
       "; mine\n[masik]\nserver=x.db\n\n[Stavelo]\n SERVER = old.db\n# note\n\n[Utolso]\na=1\n",
       "; mine\n[masik]\nserver=x.db\n\n[Stavelo]\nserver=stavelo.db\n# note\ntimeout=30\n\n[Utolso]\na=1\n"},
      {"a section added after the others", "[Masik]\nserver=x.db",
       "[Masik]\nserver=x.db\n\n[STAVELO]\nserver=stavelo.db\ntimeout=30\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qeltest::TempDir dir("regset");
    const std::string path = dir.Path("config/sub/plvdbclients.ini");
    if (!c.before.empty()) dir.Make("config/sub/plvdbclients.ini", c.before);
    SetClientConfigValues(path, "STAVELO", {{"server", "stavelo.db"}, {"timeout", "30"}});
    EXPECT_EQ(c.after, dir.Content("config/sub/plvdbclients.ini"));
    EXPECT_TRUE(qeltest::IsPrivateFile(path));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_EQ(std::optional<std::string>("stavelo.db"), ClientConfig::Read(path).Value("STAVELO", "server"));
  }
}

TEST(SetClientConfigValues, WritesWindows1250ValuesAsUtf8AndReplacesALinkInsteadOfWritingThroughIt) {
  qeltest::TempDir dir("regset");
  const std::string target = dir.Make("other.ini", "[X]\na=1\n");
  const std::string path = dir.Path("plvdbclients.ini");
  fs::create_symlink(target, path);
  SetClientConfigValues(path, "Installation",
                        {{"AdminName",
                          "KOV\xC1"
                          "CS"}});
  EXPECT_EQ("[X]\na=1\n", dir.Content("other.ini"));
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(
      "[X]\na=1\n\n[Installation]\nAdminName=KOV\xC3\x81"
      "CS\n",
      dir.Content("plvdbclients.ini"));
  EXPECT_EQ(std::optional<std::string>("KOV\xC1"
                                       "CS"),
            ClientConfig::Read(path).Value("Installation", "AdminName"));
}

}  // namespace
