// The map of open databases against a station: opening by name with SYSDB's numbers, databases
// open already, the whole list of SYSDB, names in any case, and the connection's transactions.
#include "QelCliStl/DbDescMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "TestStation.h"
#include "UserStation.h"

using clitest::Catch;

namespace {

using OpenDatabases = clitest::LoggedInMapTest;

TEST_F(OpenDatabases, OpensByNameUnderTheNumberSysdbLists) {
  EXPECT_EQ(10014, DbDescMap().GetConnection());
  EXPECT_FALSE(map.HasTablespace("SYSDB"));
  ASSERT_TRUE(map.OpenTablespace("noxknaplo", 99));
  EXPECT_TRUE(map.HasTablespace("SYSDB"));
  EXPECT_EQ(22, map.GetDescriptor("NoxKNaplo")->GetDbNumber());
  EXPECT_STREQ("NOXKNAPLO", map["noxknaplo"].GetDbName());
  EXPECT_EQ(connection, map.GetDescriptor("NOXKNAPLO")->GetConnection());
  EXPECT_EQ(map.GetDescriptor("noxknaplo"), &map["NOXKNAPLO"]);
}

TEST_F(OpenDatabases, ADatabaseOpenAlreadyIsOnlyDescribed) {
  ASSERT_EQ(0, FncLoader::Instance().pfOpenDbExA(connection, 21, "NOXKALAP", 0));
  ASSERT_TRUE(map.OpenTablespace("NOXKALAP", 21));
  EXPECT_TRUE(map._OpenTablespace("NOXKALAP", 21, 0, false));
  RdmTable cimek(map.GetDescriptor("noxkalap"), "CIMEK");
  EXPECT_EQ(0, cimek.GetRecCount());
}

TEST_F(OpenDatabases, AVersionThatCannotBeReadIsShownAndTheDatabaseStaysUsable) {
  clitest::Messages messages;
  ASSERT_EQ(0, FncLoader::Instance().pfOpenDbExA(connection, 21, "NOXKALAP", 0));
  // Without SYSDB in the map there is no list to read the version from.
  ASSERT_TRUE(map.AddDescriptor(21, "noxkalap"));
  EXPECT_TRUE(map.HasTablespace("NOXKALAP"));
  ASSERT_EQ(1u, messages.shown.size());
  EXPECT_EQ("Hiba történt!", messages.shown[0].first);
  const std::string& text = messages.shown[0].second;
  EXPECT_EQ(0u, text.find("Táblatér nem elérhető!"));
  EXPECT_NE(std::string::npos, text.find("\nKiegészítő információk:\nHibakód:\t2000\n"));
  EXPECT_NE(std::string::npos, text.find("Modul:\tGenModules/QelCliStl/DbDescMap\nEljárás:\tDbDescMap::AddDescriptor"));
  RdmTable cimek(map.GetDescriptor("NOXKALAP"), "CIMEK");
  EXPECT_EQ(0, cimek.GetRecCount());
}

TEST_F(OpenDatabases, SysdbAloneIsOpenedQuietlyAndDescribedAgain) {
  ASSERT_TRUE(map.OpenTablespace("SYSDB", 19, 0, false));
  EXPECT_EQ(19, map["sysdb"].GetDbNumber());
  RdmTable users(map.GetDescriptor("SYSDB"), "DBUSER");
  EXPECT_TRUE(users.Select(""));
}

TEST_F(OpenDatabases, OpensEveryOwnDatabaseSysdbListsAndSkipsTheOthers) {
  ASSERT_TRUE(map.OpenAllTablespaces());
  for (const char* name : {"SYSDB", "NOXKALAP", "NOXKNAPLO", "NOXKRAKT", "KDB", "NOXKMUSZER", "APPRIGHT", "EXPIMP"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(map.HasTablespace(name));
  }
  EXPECT_EQ(41, map["kdb"].GetDbNumber());
  EXPECT_FALSE(map.HasTablespace("AUTODATA"));
  EXPECT_FALSE(map.HasTablespace("WORK"));
}

TEST_F(OpenDatabases, AnUnknownNameIsRefusedUpperCased) {
  EXPECT_FALSE(map.HasTablespace("nincs"));
  for (const auto& call : std::vector<std::function<void()>>{[&] { map.GetDescriptor("nincs"); }, [&] { map["nincs"]; },
                                                             [&] { static_cast<const DbDescMap&>(map)["nincs"]; }}) {
    const auto r = Catch(call);
    EXPECT_EQ(2000, r.code);
    EXPECT_EQ(StrVector("NINCS"), r.args);
  }
  const auto r = Catch([&] { map.OpenTablespace("NINCS", 77); });
  EXPECT_EQ(10003, r.code);
  EXPECT_EQ(StrVector("NINCS"), r.args);
  EXPECT_FALSE(map.OpenTablespace("NINCS", 77, 0, true));
}

TEST_F(OpenDatabases, ACopyHasBuffersOfItsOwnAndSharesTheDictionary) {
  ASSERT_TRUE(map.OpenTablespace("NOXKALAP", 21));
  DbDescription copy = static_cast<const DbDescMap&>(map)["NOXKALAP"];
  RdmTable mine(&copy, "CIMEK");
  RdmTable theirs(map.GetDescriptor("NOXKALAP"), "CIMEK");
  mine["CIM_ID"] = "X";
  EXPECT_EQ("", static_cast<std::string>(theirs["CIM_ID"]));
  EXPECT_EQ(&copy.GetDbStruct(), &map["NOXKALAP"].GetDbStruct());
}

TEST_F(OpenDatabases, ANestedBeginJoinsTheOpenTransaction) {
  ASSERT_TRUE(map.OpenTablespace("NOXKALAP", 21));
  EXPECT_TRUE(map.BeginTrans("TRUGYFEL"));
  EXPECT_FALSE(map.BeginTrans("TRUGYFEL"));
  const auto strict = Catch([&] { map.BeginTrans("TRUGYFEL", true); });
  EXPECT_EQ(10023, strict.code);
  EXPECT_EQ("DbDescMap::BeginTrans", strict.function);

  RdmTable cimek(map.GetDescriptor("NOXKALAP"), "CIMEK");
  cimek["CIM_ID"] = "T1";
  cimek.Append();
  map.EndTrans(false);
  EXPECT_EQ(0, cimek.GetRecCount());
  EXPECT_NE(0, map.TransactionEnd(true));
  EXPECT_EQ("DbDescMap::EndTrans", Catch([&] { map.EndTrans(true); }).function);

  EXPECT_TRUE(map.BeginTrans("TRUGYFEL"));
  cimek.Append();
  map.EndTrans(true);
  EXPECT_EQ(1, cimek.GetRecCount());
}

TEST_F(OpenDatabases, AJoinedLevelEndingWithRollbackMakesTheOwnersCommitFail) {
  ASSERT_TRUE(map.OpenTablespace("NOXKALAP", 21));
  RdmTable cimek(map.GetDescriptor("NOXKALAP"), "CIMEK");
  ASSERT_TRUE(map.BeginTrans("OWNER"));
  cimek["CIM_ID"] = "T1";
  cimek.Append();
  ASSERT_FALSE(map.BeginTrans("JOINED"));
  EXPECT_EQ(0, map.SetRollbackOnly());
  EXPECT_EQ(10009, map.TransactionEnd(true));
  EXPECT_EQ(0, cimek.GetRecCount());
  // Through the description as well; without a transaction there is nothing to mark.
  DbDescription& alap = map["NOXKALAP"];
  EXPECT_NE(0, alap.SetRollbackOnly());
  ASSERT_TRUE(alap.TransactionBegin("OWNER", true));
  cimek.Append();
  EXPECT_EQ(0, alap.SetRollbackOnly());
  EXPECT_EQ(10009, Catch([&] { alap.TransactionEnd(true); }).code);
  EXPECT_EQ(0, cimek.GetRecCount());
}

TEST_F(OpenDatabases, KeepsTheVersionSysdbListsForEachDatabase) {
  ASSERT_TRUE(map.OpenAllTablespaces());
  int version[4] = {};
  map["NOXKALAP"].GetVersion(version[0], version[1], version[2], version[3]);
  // Every database is created at the schema's version 18.0.0.0.
  EXPECT_EQ(18, version[0]);
  EXPECT_EQ(0, version[1]);
  EXPECT_EQ(0, version[2]);
  EXPECT_EQ(0, version[3]);
  DbDescription unopened;
  unopened.GetVersion(version[0], version[1], version[2], version[3]);
  EXPECT_EQ(-1, version[0]);
  EXPECT_EQ(-1, version[3]);
}

TEST_F(OpenDatabases, TruncatingWithoutATableNameAsksForTableMinusOne) {
  ASSERT_TRUE(map.OpenTablespace("NOXKALAP", 21));
  RdmTable cimek(map.GetDescriptor("NOXKALAP"), "CIMEK");
  cimek["CIM_ID"] = "T1";
  cimek.Append();
  // The library refuses table -1 rather than emptying every table.
  const auto r = Catch([&] { map["NOXKALAP"].TruncateTable(""); });
  EXPECT_EQ(10012, r.code);
  EXPECT_TRUE(r.args.empty());
  EXPECT_EQ(1, cimek.GetRecCount());
}

}  // namespace
