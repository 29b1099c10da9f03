// Helpers of the first-start tests: a run of its own (data folder, client configuration file and
// installation settings of the test, nothing inherited from the user), the demo sources copied
// from db/ as the build puts them beside the program, and logins through the client section.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FirstStart.h"
#include "QelTest.h"

class TPlvLogin;

namespace demotest {

inline constexpr const char* kPassword = "DEMO.JELSZO-1";

class DemoFolder {
public:
  // `password`: the administrator's password setting; null leaves it unset (generated).
  explicit DemoFolder(const char* password = kPassword);
  ~DemoFolder();
  DemoFolder(const DemoFolder&) = delete;
  DemoFolder& operator=(const DemoFolder&) = delete;

  FirstStart::Outcome Start();
  // The first start with other sources, such as those beside the built program.
  FirstStart::Outcome Start(const FirstStart::Sources& sources);
  FirstStart::Sources Sources() const;

  std::string DataDir() const { return root_.Path("data"); }
  std::string ClientsPath() const { return root_.Path("config/plvdbclients.ini"); }
  std::string Station() const { return DataDir() + "/" + FirstStart::kStationFile; }
  qeltest::EnvGuard& Env() { return env_; }
  // Every file of the data folder and beside the client configuration, with its content.
  std::vector<std::pair<std::string, std::string>> Files() const;

private:
  qeltest::TempDir root_{"demo"};
  qeltest::EnvGuard env_;
};

// A login through the client section "STAVELO" without a window: the connection, or 0 with the
// login refused.
class Login {
public:
  Login(const std::string& user, const std::string& password);
  ~Login();
  int32_t Connection() const { return connection_; }
  int UserId() const { return userId_; }

private:
  int32_t connection_ = 0;
  int userId_ = 0;
  std::unique_ptr<TPlvLogin> login_;
};

}  // namespace demotest
