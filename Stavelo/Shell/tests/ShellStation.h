// Helpers of the shell's tests: a fresh station made by the creation tool with seed rows written
// for the test (rights of the first user, partner rows, certificates, rule tables, the schema
// row), the run's data folder with a complete settings file, a scripted login, a server clock of
// the test's choosing, a database opening made to fail, and the module table reset to the rows
// of the built units.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QelTest.h"
#include "UserStation.h"
#include "Vcl/MessageBox.h"

class StaveloEntry;

namespace shelltest {

inline constexpr const char* kSettingsKey = "kulcs a beallitasokhoz abc";
// A complete settings file in `dir` (every [XML] key, empty), coded with kSettingsKey.
void WriteSettings(const qeltest::TempDir& dir);

// Seed rows of APPRIGHT: every command of `rights`, granted to the first user (USERID 1).
std::string RightsSeed(const std::set<int>& rights);
// The employees of the master-data tests, so that the employee page opens on data.
std::string EmployeesSeed();
// A PARTNER row of the station itself.
std::string PartnerSeed();
// The schema-version row holding `data` as it stands.
std::string SchemaSeed(const std::string& data);
// A certificate of the log database stamped at `seconds`.
std::string CertificateSeed(uint32_t seconds);
// One row in each code table the certificate print loads at first show.
std::string PrintCodesSeed();
// One store, which the log print reads at first show.
std::string StoresSeed();
// The 20-character code of a three-digit version.
std::string SchemaCode(const char* digits);
// Writes to `path` the station card the authority's tool answers an installation request with:
// the station F0101 and its site T0101 in county 01.
void WriteStationCard(const std::string& path);

// The station with the settings of one test: the data folder with its settings file, the seed
// rows loaded, and a scripted login dialog.
class ShellStation : public clitest::UserStation {
public:
  explicit ShellStation(const std::vector<std::string>& seeds = {});
  ~ShellStation();

  // Loads more seed rows into the station.
  void Seed(const std::vector<std::string>& seeds);
  // The login dialog answers OK with the first user; `cancel` answers Cancel.
  void ScriptLogin(bool cancel = false);
  clitest::DialogScript& Dialog() { return dialog_.Script(); }
  const std::string& DataDir() const { return data_.Dir(); }

private:
  qeltest::TempDir data_{"shelldata"};
  clitest::ScriptedDialog dialog_;
};

// The server clock of every handler while it lives.
class FixedClock {
public:
  explicit FixedClock(uint32_t seconds);
  ~FixedClock();
  void Set(uint32_t seconds);
};

// While it lives the handler's opening of a database answers `code` for `kind` (after opening
// it for real when `code` is 10020); every kind asked is recorded in order.
class OpenFault {
public:
  OpenFault(int kind, int code);
  ~OpenFault();
  static const std::vector<int>& Asked();
};

// While it lives the rights tables cannot be read.
class RightsFault {
public:
  RightsFault();
  ~RightsFault();
};

// The recorded boxes as (caption, text) pairs.
std::vector<std::pair<std::string, std::string>> Boxes();

// Empties the module table and fills the rows of the built units.
void ResetModuleTable();
// Starts `entry` on a fresh module table through the real login dialog, `user` and `password`
// typed into it as a clerk types them; returns how often they were typed (once the dialog showed).
int StartLoggedIn(StaveloEntry& entry, const std::string& user, const std::string& password);

uint32_t Utc(int year, int month, int day, int hour, int minute, int second);

}  // namespace shelltest
