// Helpers of the tests of tables, fields, the database map, the login, users and file blobs: a
// station file made by the creation tool with a known first user, the client configuration and
// installation settings of one test, logged-in connections, offline descriptions of the station
// schema, a scripted login dialog and a recorder of the layer's messages.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/LoginDialogIface.h"
#include "QelTest.h"

namespace clitest {

inline constexpr const char* kSecurityKey = "31415926";
inline constexpr const char* kAdminName = "ADMIN";
inline constexpr const char* kAdminPassword = "TITOK-123";
inline constexpr const char* kStationFile = "station.db";

// A description of a station database built from the compiled schema, without a connection.
DbDescription StationDescription(const char* name);

// A new connection logged in to the station the environment's client configuration names; 0 when
// the library refused it, with `rc` set. Not released by anyone: for another workplace's process.
int32_t ConnectWorkplace(const std::string& user, const std::string& password, int32_t* rc = nullptr);

// A new station file of its own folder, the settings of the installation (scrambler key, first
// user's password, no access code) and a client configuration file whose section [STAVELO]
// names the station file. Connections made through it are released with it.
class UserStation {
public:
  UserStation();
  ~UserStation();
  UserStation(const UserStation&) = delete;
  UserStation& operator=(const UserStation&) = delete;

  const std::string& File() const { return file_; }
  std::string ClientsPath() const { return dir_.Path("plvdbclients.ini"); }
  // Replaces the client configuration file.
  void WriteClients(const std::string& text) const;
  qeltest::EnvGuard& Env() { return env_; }

  // A connection whose user block names the user and the password (upper-cased as the login
  // does); 0 when the library refused it, with `rc` set.
  int32_t Connect(const std::string& user, const std::string& password, int32_t* rc = nullptr);

private:
  qeltest::TempDir dir_;
  qeltest::EnvGuard env_;
  std::string file_;
  std::vector<int32_t> connections_;
};

// The station with the first user logged in and SYSDB and the named databases open in a map.
class OpenStation : public UserStation {
public:
  explicit OpenStation(const std::vector<std::pair<std::string, int>>& databases = {{"NOXKALAP", 21}});
  DbDescMap& Map() { return map_; }
  DbDescription& Desc(const std::string& name) { return *map_.GetDescriptor(name); }
  int32_t Connection() const { return map_.GetConnection(); }

private:
  DbDescMap map_;
};

// The layer's messages while it lives, as (caption, text).
class Messages {
public:
  Messages();
  ~Messages();
  std::vector<std::pair<std::string, std::string>> shown;
};

// A login dialog whose answers a test writes beforehand; it records what the login gave it.
struct DialogScript {
  struct Answer {
    bool ok = true;
    std::string user, password, database;
  };
  std::deque<Answer> answers;
  int shows = 0;
  int made = 0;
  std::vector<std::string> databases;
  std::string presetUser, presetPassword, presetDatabase;
  std::string userLabel, caption;
  bool databaseChoice = false;
};

// Registers the scripted dialog for the login while it lives; without it no dialog is registered.
class ScriptedDialog {
public:
  ScriptedDialog();
  ~ScriptedDialog();
  DialogScript& Script();
};

// A station with the first administrator logged in and a database map on that connection.
class LoggedInMapTest : public ::testing::Test {
protected:
  void SetUp() override {
    connection = station.Connect(kAdminName, kAdminPassword);
    ASSERT_NE(0, connection);
    map.SetConnection(connection);
  }

  UserStation station;
  int32_t connection = 0;
  DbDescMap map;
};

}  // namespace clitest
