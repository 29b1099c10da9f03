// The run's data folder: which setting decides, that it is fixed at first use, and that the
// folders it makes are private.
#include "Win/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <system_error>

#include "QelTest.h"

namespace {

using qeltest::EnvGuard;
using qeltest::TempDir;

TEST(DataFolder, TheFirstSettingPresentDecides) {
  TempDir dir;
  const std::string clients = dir.Make("clients.ini", "[Installation]\nDataFolder=/from/config\n");
  struct Case {
    const char* name;
    const char* data;
    const char* clients;
    const char* xdg;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"environment wins", "/from/env", clients.c_str(), "/xdg", "/from/env"},
      {"installation setting", nullptr, clients.c_str(), "/xdg", "/from/config"},
      {"data home", "", "/nonexistent.ini", "/xdg", "/xdg/stavelo"},
      {"home folder", nullptr, "/nonexistent.ini", nullptr, "/home/u/.local/share/stavelo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnvGuard env;
    env.Set("STAVELO_DATA", c.data);
    env.Set("STAVELO_CLIENTS", c.clients);
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", "/home/u");
    EXPECT_EQ(c.expected, win::DataFolderPath());
  }
}

TEST(DataFolder, IsMadePrivateAndStaysWhereItWasFixed) {
  TempDir dir;
  EnvGuard env;
  const std::string first = dir.Path("a/b/data");
  env.Set("STAVELO_DATA", (first + "/").c_str());
  win::ResetDataFolder();
  EXPECT_EQ(first, win::DataFolder());
  EXPECT_EQ(first + "/Stavelo.ini", win::DataFile("Stavelo.ini"));
  for (const std::string& made : {first, dir.Path("a/b"), dir.Path("a")}) {
    struct stat st {};
    ASSERT_EQ(0, ::stat(made.c_str(), &st)) << made;
    EXPECT_EQ(0700u, st.st_mode & 07777) << made;
  }
  env.Set("STAVELO_DATA", dir.Path("other").c_str());
  EXPECT_EQ(first, win::DataFolder());
  win::ResetDataFolder();
  EXPECT_EQ(dir.Path("other"), win::DataFolder());
  win::ResetDataFolder();
}

TEST(DataFolder, AFileInItsPlaceIsRefused) {
  TempDir dir;
  EnvGuard env;
  env.Set("STAVELO_DATA", dir.Make("plain").c_str());
  win::ResetDataFolder();
  EXPECT_THROW(win::DataFolder(), std::system_error);
  win::ResetDataFolder();
}

}  // namespace
