// The run's data folder: which setting decides, that it is fixed at first use, and that the
// folders it makes are private.
#include "Win/DataFolder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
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

TEST(DataFolder, AnExistingFolderIsUsedOnlyWhenItIsTheAccountsOwnAndPrivate) {
  struct Case {
    const char* name;
    void (*make)(const TempDir& dir, const std::string& data);
    const char* reason;  // empty: used
  };
  const std::vector<Case> cases = {
      {"own and 0700", [](const TempDir&, const std::string& d) { ::mkdir(d.c_str(), 0700); }, ""},
      {"own and 0755", [](const TempDir&, const std::string& d) { ::mkdir(d.c_str(), 0755); }, ""},
      {"link to an own folder",
       [](const TempDir& dir, const std::string& d) {
         ::mkdir(dir.Path("real").c_str(), 0700);
         std::filesystem::create_directory_symlink(dir.Path("real"), d);
       },
       "szimbolikus link"},
      {"group-writable",
       [](const TempDir&, const std::string& d) {
         ::mkdir(d.c_str(), 0700);
         ::chmod(d.c_str(), 0770);
       },
       "a csoport vagy mások is írhatják (mód: 0770)"},
      {"others may write",
       [](const TempDir&, const std::string& d) {
         ::mkdir(d.c_str(), 0700);
         ::chmod(d.c_str(), 0703);
       },
       "a csoport vagy mások is írhatják (mód: 0703)"},
      {"another account's",
       [](const TempDir&, const std::string& d) {
         ::mkdir(d.c_str(), 0700);
         if (::chown(d.c_str(), 65534, 65534) != 0) ::chmod(d.c_str(), 0777);  // not root: fails by its mode
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    EnvGuard env;
    const std::string data = dir.Path("data");
    c.make(dir, data);
    env.Set("STAVELO_DATA", data.c_str());
    win::ResetDataFolder();
    const bool foreign = std::string(c.name) == "another account's";
    if (*c.reason == '\0' && !foreign) {
      EXPECT_EQ(data, win::DataFolder());
    } else {
      try {
        win::DataFolder();
        ADD_FAILURE() << "used";
      } catch (const win::DataFolderRefused& e) {
        EXPECT_EQ(data, e.Folder());
        if (foreign && ::geteuid() == 0) {
          EXPECT_EQ("más felhasználóé (tulajdonos: 65534)", e.Reason());
        } else if (!foreign) {
          EXPECT_EQ(c.reason, e.Reason());
        }
      }
      // Refused, it is not fixed: the next call looks again.
      EXPECT_THROW(win::DataFolder(), win::DataFolderRefused);
    }
    win::ResetDataFolder();
  }
}

// The files kept in the data folder (lock side files, logs): a link, another account's file or
// one others may change is refused; a missing one is made private.
TEST(PrivateFile, OnlyAPrivateFileOfTheAccountIsOpened) {
  TempDir dir;
  struct Case {
    const char* name;
    void (*plant)(const TempDir& dir, const std::string& path);
    bool opened;
  };
  const std::vector<Case> cases = {
      {"missing", [](const TempDir&, const std::string&) {}, true},
      {"own and 0600",
       [](const TempDir&, const std::string& p) {
         std::ofstream(p) << "x";
         ::chmod(p.c_str(), 0600);
       },
       true},
      {"own and 0644",
       [](const TempDir&, const std::string& p) {
         std::ofstream(p) << "x";
         ::chmod(p.c_str(), 0644);
       },
       false},
      {"another account's", [](const TempDir&, const std::string& p) { ASSERT_NE(-1, qeltest::PlantForeignFile(p)); },
       false},
      {"link",
       [](const TempDir& d, const std::string& p) { std::filesystem::create_symlink(d.Make("target", "t"), p); },
       false},
      {"dangling link",
       [](const TempDir& d, const std::string& p) { std::filesystem::create_symlink(d.Path("none"), p); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Path(std::string("f-") + c.name);
    c.plant(dir, path);
    std::string why;
    const int fd = win::OpenPrivateFile(path, O_WRONLY | O_APPEND, &why);
    EXPECT_EQ(c.opened, fd >= 0) << why;
    if (fd >= 0) {
      EXPECT_TRUE(qeltest::IsPrivateFile(path));
      ::close(fd);
    } else {
      EXPECT_NE(std::string::npos, why.find(path)) << why;
    }
  }
  EXPECT_EQ("t", dir.Content("target"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("none")));
}

}  // namespace
