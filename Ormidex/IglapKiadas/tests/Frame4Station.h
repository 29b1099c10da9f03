// The stations of the proof-sheet frame's tests: the model's instrument-test fixture (so the
// model's own writers store measurements) with this folder's vehicles, owners, logs and sheets;
// a station with our workshop stand-in; and another workplace's process that holds a record lock.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "KindStation.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "RunTool.h"
#include "SeededStation.h"
#include "ServerLogin.h"
#include "StationCache.h"
#include "UserStation.h"

namespace frame4test {

using modeltest::Id;

// The search's vehicles: with an owner, without a link, with a link to a missing client, and one
// whose owner is the second client.
inline const std::string kAbc = Id(41), kAbd = Id(42), kBcd = Id(43), kXyz = Id(44);
// The log with three sheets in stock and its certificates.
inline const std::string kLog = Id(401);
inline const std::string kSheetB123 = Id(501), kSheetD123 = Id(502), kSheetB124 = Id(503);

inline std::vector<std::string> FrameSeeds() {
  return {std::string(FRAME4_SEED_DIR) + "/NOXKNAPLO.frame4.seed",
          std::string(FRAME4_SEED_DIR) + "/NOXKRAKT.frame4.seed",
          std::string(FRAME4_SEED_DIR) + "/NOXKMUSZER.frame4.seed"};
}

// The seed files of a Frame4Station, the model's fixture's first.
inline std::vector<std::string> Frame4Seeds() {
  std::vector<std::string> seeds;
  for (const char* seed :
       {"NOXKALAP.kind.seed", "NOXKNAPLO.kind.seed", "NOXKMUSZER.kind.seed", "NOXKALAP.mtt.seed", "NOXKNAPLO.mtt.seed",
        "NOXKMUSZER.mtt.seed", "NOXKMUSZER.close.seed", "NOXKNAPLO.close.seed"})
    seeds.push_back(std::string(MODEL_SEED_DIR) + "/" + seed);
  for (const std::string& seed : FrameSeeds()) seeds.push_back(seed);
  return seeds;
}

// Set by a workplace before its Frame4Station is made: the address of a server station seeded with
// Frame4Seeds() and the attachments, which the host logs in to instead of the file (still made, it
// lends the installation's settings).
inline std::string& ServerAddress() {
  static std::string address;
  return address;
}

// The model's fixture for closing instrument tests, and this folder's rows.
class Frame4Station : public kindtest::KindStation {
public:
  Frame4Station()
      : KindStation(true, {"NOXKALAP.mtt.seed", "NOXKNAPLO.mtt.seed", "NOXKMUSZER.mtt.seed", "NOXKMUSZER.close.seed",
                           "NOXKNAPLO.close.seed"}) {
    if (!ServerAddress().empty()) {
      connection = qeltest::ServerLogin(ServerAddress(), clitest::kAdminName, clitest::kAdminPassword);
      if (connection == 0) throw std::runtime_error("login to the server failed");
      return;
    }
    if (!qeltest::LoadSeeds(QELCLI_TEST_CREATE_TOOL, FrameSeeds(), File())) throw std::runtime_error("seeding failed");
    // The preview's templates, as the first start loads them.
    if (!qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--attachments", FRAME4_ATTACHMENT_DIR, File()}))
      throw std::runtime_error("the attachments failed");
  }
};

// A plain station (no workshop) with this folder's vehicles.
class PlainStation : public qeltest::SeededStation {
public:
  PlainStation() : SeededStation(FrameSeeds()) {}
};

// A station made with our stand-in of the workshop databases, with this folder's vehicles.
class WorkshopStation : public qeltest::WorkshopStation {
public:
  // "--workshop" for both versions, "--workshop=6" or "--workshop=7" for one.
  explicit WorkshopStation(const std::string& workshop = "--workshop")
      : qeltest::WorkshopStation(workshop, SeedArguments()) {}

private:
  static std::vector<std::string> SeedArguments() {
    std::vector<std::string> args;
    for (const std::string& seed : FrameSeeds()) args.insert(args.end(), {"--seed", seed});
    return args;
  }
};

// Another workplace, as the child role "hold-record": connects to the station, locks the record
// number (argument 2) of the NOXKNAPLO table (argument 1) and says 'L' (or 'N' when refused); on
// 'R' releases it and says 'U'; ends on anything else. Killed, it leaves its lock to be reclaimed.
inline int HoldRecord(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  int32_t rc = 0;
  const int32_t connection = clitest::ConnectWorkplace(clitest::kAdminName, clitest::kAdminPassword, &rc);
  if (connection == 0) return 2;
  DbDescMap map;
  map.SetConnection(connection);
  if (!map.OpenAllTablespaces()) return 3;
  RdmTable table(map["NOXKNAPLO"], args[0]);
  std::string holder;
  const int32_t number = std::stoi(args[1]);
  self.Send(table.LockRecord(number, holder) ? 'L' : 'N');
  for (;;) {
    if (self.Receive() != 'R') return 0;
    table.UnlockRecord(number);
    self.Send('U');
  }
}
inline const bool kHoldRecord = qeltest::RegisterChildRole("hold-record", HoldRecord);

// How many rows of `table` hold `value` under `key`.
inline int CountRows(DbDescription& db, const char* table, const char* key, const std::string& value) {
  RdmTable t(db, table);
  t.ClearRecBuffer();
  t[key] = value;
  int n = 0;
  if (t.Select(key))
    while (t.Fetch()) ++n;
  return n;
}

// Whether another connection of the station could lock the record now (and gives it back).
inline bool Lockable(clitest::UserStation& station, const char* table, int32_t number) {
  const int32_t other = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
  DbDescMap map;
  map.SetConnection(other);
  if (!map.OpenAllTablespaces()) return false;
  RdmTable t(map["NOXKNAPLO"], table);
  std::string holder;
  const bool locked = t.LockRecord(number, holder);
  if (locked) t.UnlockRecord(number);
  return locked;
}

}  // namespace frame4test
