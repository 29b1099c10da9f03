// Helpers of the rights tests: a fresh station in any layout of the rights table space with
// the seed fixtures of seeds/ (and any others) loaded by the creation tool, logged-in
// connections with the database map, row counts read apart from the code under test, and chosen
// library calls made to fail (the calls themselves still go to the real library).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "QelCliStl/DbDesc.h"
#include "QelCliStl/DbDescMap.h"
#include "QelTest.h"

namespace righttest {

// Older: no APP_ID columns; NoOptional: APP_ID columns, but no MODULENAMES, PARAMETERS or
// CMD_SHORTCUT.
enum class Layout { WithAppId, Older, NoOptional };
std::string LayoutName(Layout layout);

// Which fixture files to load besides the accounts and roles.
enum class Fixtures { Rights, RightsAndPublic, AccountsOnly };

// A login of the account on the station's system database, as the login check makes it.
bool LogsIn(const std::string& name, const std::string& password);

class RightsStation {
public:
  // `seeds`: further seed files, loaded after the fixtures.
  explicit RightsStation(Layout layout, Fixtures fixtures = Fixtures::Rights,
                         const std::vector<std::string>& seeds = {});
  ~RightsStation();
  RightsStation(const RightsStation&) = delete;
  RightsStation& operator=(const RightsStation&) = delete;

  Layout GetLayout() const { return layout_; }
  bool HasAppId() const { return layout_ == Layout::WithAppId; }
  // The first user's map with APPRIGHT open, and its description of APPRIGHT.
  DbDescMap& Map() { return map_; }
  DbDescription& Desc() { return *map_.GetDescriptor("APPRIGHT"); }
  // Another workplace: a new connection of the first user with APPRIGHT open in `map`.
  void OpenSecond(DbDescMap& map);

  // Rows of RIGHTS / USERLINK as (APU_ID, CMD_ID or ROLE_ID, APP_ID or -1), read through `map`.
  using Row = std::vector<long>;
  static std::vector<Row> Rows(DbDescMap& map, const char* table);
  std::vector<Row> Rows(const char* table) { return Rows(map_, table); }
  // The commands the account holds (RIGHTS), the accounts the member is linked to (USERLINK).
  std::set<long> Granted(long account) { return Of("RIGHTS", account); }
  std::set<long> Links(long member) { return Of("USERLINK", member); }

private:
  int32_t Connect();
  std::set<long> Of(const char* table, long first) {
    std::set<long> out;
    for (const Row& r : Rows(table))
      if (r[0] == first) out.insert(r[1]);
    return out;
  }

  Layout layout_;
  qeltest::TempDir dir_;
  qeltest::EnvGuard env_;
  std::string file_;
  std::vector<int32_t> connections_;
  DbDescMap map_;
};

// While it lives, the library's list call on one table fails with `code` when the first 32-bit
// value of the asked record is `value`, and its record insert on one table fails when the 32-bit
// value at `offset` is `value`.
class FailingCalls {
public:
  FailingCalls();
  ~FailingCalls();
  FailingCalls(const FailingCalls&) = delete;
  FailingCalls& operator=(const FailingCalls&) = delete;
  void FailList(int32_t table, int32_t value, int32_t code);
  void FailInsert(int32_t table, size_t offset, int32_t value, int32_t code);
  // The record update on one table fails when the 32-bit value at `offset` is `value`.
  void FailUpdate(int32_t table, size_t offset, int32_t value, int32_t code);
};

}  // namespace righttest
