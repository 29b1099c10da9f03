// Record locks by identifier between two processes: the refusal names the holder, and the lock
// goes with the holder's connection.
#include "DbHandler/DbHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmUsers.h"
#include "QelUtils/QelUtils.h"
#include "TestStation.h"
#include "UserStation.h"

namespace {

constexpr int kAlap = 21;
constexpr int kCimek = 10002;
const std::string kLongName = "Nagyon Hosszu Nevu Ellenor";  // 26 characters
const std::string kLongPassword = "jelszo-77";

// Another workplace: logs in as args[0] with password args[1], locks counter 123 of the address
// table and holds it until told to disconnect.
int HoldLock(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  int32_t connection = 0;
  if (clitest::Connect(clitest::kStationFile, args[0], kAlap, "NOXKALAP", &connection, args[1]) != 0) return 2;
  DbHandler handler(connection);
  if (handler.LockRecordById(kAlap, kCimek, "ZZZVUD        000000123") != 0) return 3;
  self.Send('L');
  if (self.Receive() != 'x') return 4;
  FncLoader::Instance().pfFreeDbHandler(connection);
  self.Send('D');
  self.Receive();
  return 0;
}
const bool kHoldLock = qeltest::RegisterChildRole("hold-lock", HoldLock);

TEST(RecordLocks, TheRefusalNamesTheHolderAndTheLockGoesWithItsConnection) {
  clitest::OpenStation station{{{"SYSDB", 19}}};
  RdmUsers users;
  ASSERT_TRUE(users.Open(station.Map(), true, true));
  ASSERT_GT(users.AddUser({-1, kLongName, kLongPassword, 0, true}, false), 0);

  const int32_t connection = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
  ASSERT_NE(0, connection);
  DbHandler handler(connection);
  ASSERT_EQ(0, handler.OpenDb(kAlap));

  qeltest::ChildProcess holder("hold-lock", {kLongName, kLongPassword});
  ASSERT_EQ('L', holder.Receive());
  std::string name;
  // Another identifier with the same counter is the same lock.
  EXPECT_EQ(10005, handler.LockRecordById(kAlap, kCimek, "ZZZVUD!\"#$%&' 000000123", &name));
  EXPECT_FALSE(handler.IsDisabled());
  EXPECT_EQ(20u, name.size());
  EXPECT_EQ(0, qelutils::ToUpper(kLongName).compare(0, 20, qelutils::ToUpper(name))) << name;
  EXPECT_EQ(0, handler.LockRecordById(kAlap, kCimek, "ZZZVUD        000000124"));

  holder.Send('x');
  ASSERT_EQ('D', holder.Receive());
  EXPECT_EQ(0, handler.LockRecordById(kAlap, kCimek, "ZZZVUD        000000123", &name));
  EXPECT_EQ(0, handler.UnlockRecordById(kAlap, kCimek, "ZZZVUD        000000123"));
  holder.Send('e');
  EXPECT_EQ(0, holder.Wait());
}

TEST(RecordLocks, TheHoldersNameIsCutToTwentyAndSomebodyWhenUnknown) {
  struct Case {
    const char* raw;
    const char* shown;
  };
  for (const Case& c : std::vector<Case>{{"", "valaki"},
                                         {nullptr, "valaki"},
                                         {"ADMIN", "ADMIN"},
                                         {"12345678901234567890", "12345678901234567890"},
                                         {"123456789012345678901234567890X", "12345678901234567890"}}) {
    SCOPED_TRACE(c.raw ? c.raw : "null");
    EXPECT_EQ(c.shown, DbHandler::HolderName(c.raw));
  }
}

TEST(RecordLocks, TheCounterIsTheNumberOfTheLastNineCharacters) {
  struct Case {
    const char* id;
    int32_t counter;
  };
  for (const Case& c : std::vector<Case>{{"ZZZVUD        000000123", 123},
                                         {"00000000000000000000012", 12},
                                         {"ZZZVUD        999999999", 999999999},
                                         {"ZZZVUD        00000012X", -1},
                                         {"12345678", -1}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.counter, DbHandler::RecordCounter(c.id));
  }
  DbHandler handler(0);
  EXPECT_EQ(10000, handler.LockRecordById(kAlap, kCimek, "ZZZVUD        00000012X"));
}

}  // namespace
