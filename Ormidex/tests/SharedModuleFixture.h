// A shared data module bound to the test host's connection, with the server clock pinned when a
// test asks, and the client library's switch that fails the nth read of a connection.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Ormidex/dm_SharedModule.h"
#include "OrmidexTestHost.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "QelCliStl/RdmUsers.h"

namespace ormidextest {

// The commands `first` to `last` of the station's application, made where the station lacks them.
inline void MakeCommands(DbDescription& rightsDb, long first, long last) {
  RdmTable commands(rightsDb, "COMMANDS");
  for (long id = first; id <= last; ++id) {
    commands["CMD_ID"] = id;
    if (commands.Find("CMD_ID")) continue;
    commands.ClearRecBuffer();
    commands["CMD_ID"] = id;
    commands["APP_ID"] = 0L;
    commands["CMD_ENABLED"] = 1L;
    commands.Append();
  }
}

// The command `cmd` granted to the account or role `apu`.
inline void Grant(DbDescription& rightsDb, long apu, long cmd) {
  RdmTable rights(rightsDb, "RIGHTS");
  rights.ClearRecBuffer();
  rights["APU_ID"] = apu;
  rights["CMD_ID"] = cmd;
  rights["APP_ID"] = 0L;
  rights.Append();
}

// An account of the station's application holding exactly the rights `held`; the commands
// `first` to `last` are made when the station lacks them.
inline void MakeClerkAccount(int32_t hostConnection, const char* name, const char* password, long first, long last,
                             const std::vector<long>& held) {
  DbDescMap map;
  map.SetConnection(hostConnection);
  ASSERT_TRUE(map.OpenAllTablespaces());
  DbDescription& rightsDb = *map.GetDescriptor("APPRIGHT");
  MakeCommands(rightsDb, first, last);
  RdmUsers users;
  ASSERT_TRUE(users.Open(map, true, true));
  const int32_t account = users.AddUser({-1, name, password, 0, true}, false);
  ASSERT_GT(account, 0);
  for (long cmd : held) Grant(rightsDb, account, cmd);
}

// 13:35:05 UTC on 11 June 2008.
inline constexpr uint32_t kJune2008 = 1213191305;

inline uint32_t& PinnedSeconds() {
  static uint32_t seconds = 0;
  return seconds;
}
inline int32_t& PinnedClockCode() {
  static int32_t code = 0;
  return code;
}
inline int32_t PinnedClock(int32_t, uint32_t* seconds) {
  *seconds = PinnedSeconds();
  return PinnedClockCode();
}

// The nth record read of the connection from now fails with `code` (0 switches it off).
inline int32_t FailNthRead(int32_t connection, int32_t nth, int32_t code) {
  auto fn = reinterpret_cast<QelDbFn_FailNthRead*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthRead"));
  return fn == nullptr ? -1 : fn(connection, nth, code);
}

class SharedModuleTest : public ::testing::Test {
protected:
  void SetUp() override {
    module = std::make_unique<TdmSharedModule>();
    int handle = host.connection;
    ASSERT_NO_THROW(module->SetDbHandler(handle));
  }
  void TearDown() override {
    TdmSharedModule::SetServerClock(nullptr);
    PinnedClockCode() = 0;
  }
  void PinClock(uint32_t seconds) {
    PinnedSeconds() = seconds;
    TdmSharedModule::SetServerClock(PinnedClock);
  }
  DbDescription& Db(const char* name) { return *module->GetDbDescMap()->GetDescriptor(name); }
  // The counter row of a table in a counter table, read on the given connection: -1 when absent.
  long Counter(int32_t connection, const char* database, const char* counterTable, const char* table) {
    DbDescMap map;
    map.SetConnection(connection);
    EXPECT_TRUE(map.OpenAllTablespaces());
    RdmTable t(*map.GetDescriptor(database), counterTable);
    t["TABLE_NAME"] = table;
    return t.Find("TABLE_NAME") ? static_cast<long>(t["NEXTID"]) : -1;
  }

  OrmidexTestHost<> host;
  std::unique_ptr<TdmSharedModule> module;
};

}  // namespace ormidextest
