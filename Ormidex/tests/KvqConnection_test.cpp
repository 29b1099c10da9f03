// The connection exports on a real station: the settings of "Edi.ini", the library's own login,
// what a connect releases and what closing leaves.
#include <gtest/gtest.h>

#include <cstring>

#include "Ormidex/KvqExports.h"
#include "Ormidex/KvqGlobals.h"
#include "Ormidex/dm_SharedModule.h"
#include "OrmidexTestHost.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/PlvConn.h"

namespace {

using ormidextest::OrmidexTestHost;

// Calls the exports directly and reads the library's globals beside them. Those globals last for
// the whole process, so the state is reset before and after each test. The host and its station
// are members, destroyed after TearDown, so the library's connection is closed while the station
// still stands.
class KvqConnection : public ::testing::Test {
protected:
  void SetUp() override { kvq::ResetState(); }
  void TearDown() override {
    if (gConnection != -1) KVQ_CloseConnection();
    kvq::ResetState();
  }
  // Asks the client library itself whether a connection is logged in, independently of the globals
  // under test: 0 means it is.
  int32_t LoginCheck(int32_t connection) const { return FncLoader::Instance().pfCheckLogin(connection); }

  OrmidexTestHost<> host;
  clitest::Messages messages;
};

TEST_F(KvqConnection, ReadsTheFourSettingsOfEdiIni) {
  struct Case {
    const char* name;
    const char* ini;
    int level, elsoForg, plakettPot, iglapPot;
  };
  // Section and key names match in either case, and a missing key counts as 0. Numbers are read
  // from the front: "3x" gives 3, "x3" gives 0, and "  -7" gives -7.
  const Case cases[] = {
      {"only [MODE] ELSOFORG_PAR", "[MODE]\r\nELSOFORG_PAR=1\r\n", 0, 1, 0, 0},
      {"every key", "[Log]\r\nLevel=2\r\n[MODE]\r\nELSOFORG_PAR=0\r\nPLAKETPOT_PAR=1\r\nIGLAPPOT_PAR=1\r\n", 2, 0, 1,
       1},
      {"leading digits", "[Log]\r\nLevel=3x\r\n", 3, 0, 0, 0},
      {"no leading digit", "[Log]\r\nLevel=x3\r\n", 0, 0, 0, 0},
      {"blanks and a sign", "[log]\r\nlevel=  -7\r\n", -7, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from 99 so that a key missing from the file is seen to be set to 0, not merely left
    // alone.
    gLogLevel = gElsoForgPar = gPlakettPotPar = gIglapPotPar = 99;
    host.WriteEdiIni(c.ini);
    // The cases connect one after another without closing, so a new connect also replaces the
    // settings of the one before.
    ASSERT_EQ(KVQ_OK, KVQ_ConnectToConnection(host.connection)) << KVQ_GetErrorText();
    EXPECT_EQ(host.connection, gConnection);
    EXPECT_EQ(c.level, gLogLevel);
    EXPECT_EQ(c.elsoForg, gElsoForgPar);
    EXPECT_EQ(c.plakettPot, gPlakettPotPar);
    EXPECT_EQ(c.iglapPot, gIglapPotPar);
  }
}

// A connect that cannot read the settings still ends the connection made before it, while the
// settings of the last good read stay as they were.
TEST_F(KvqConnection, AnUnreadableEdiIniLeavesNoConnectionAndItsCode) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    int code;
  };
  const Case cases[] = {
      {"missing", [&] { host.RemoveEdiIni(); }, 550},
      {"empty", [&] { host.WriteRawEdiIni(""); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Begins each case with a good connect, so there is a connection to lose and a setting of 1 to
    // recognise afterwards. It also brings back the file that the case before has spoilt.
    host.WriteEdiIni("[MODE]\r\nIGLAPPOT_PAR=1\r\n");
    ASSERT_EQ(KVQ_OK, KVQ_ConnectToConnection(host.connection));
    c.prepare();
    EXPECT_EQ(c.code, KVQ_ConnectToConnection(host.connection));
    EXPECT_EQ(-1, gConnection);
    EXPECT_EQ(nullptr, gLogin);
    EXPECT_EQ(1, gIglapPotPar);
    EXPECT_STRNE("", KVQ_GetErrorText());
    // The library's own login needs the same file and fails with the same code, leaving no
    // connection behind.
    EXPECT_EQ(c.code, KVQ_InitConnection(ormidextest::kClientName, clitest::kAdminName, clitest::kAdminPassword, 0));
    EXPECT_EQ(-1, gConnection);
  }
}

TEST_F(KvqConnection, TakesTheDataFolderAfreshAtEveryConnect) {
  ASSERT_EQ(KVQ_OK, KVQ_ConnectToConnection(host.connection));
  qeltest::TempDir other("ormidex-masik");
  qeltest::EnvGuard env;
  // The variable changes after a good connect. The new folder has no settings file, so the code is
  // that of a missing one; a folder remembered from the first connect would have succeeded.
  env.Set("STAVELO_DATA", other.Dir().c_str());
  EXPECT_EQ(550, KVQ_ConnectToConnection(host.connection));
}

TEST_F(KvqConnection, RefusesAHandleTheClientLibraryDoesNotKnow) {
  // Tries zero and a number far from the host's own handle.
  for (int32_t handle : {0, host.connection + 1000}) {
    SCOPED_TRACE(handle);
    EXPECT_NE(KVQ_OK, KVQ_ConnectToConnection(handle));
    EXPECT_EQ(-1, gConnection);
    EXPECT_STRNE("", KVQ_GetErrorText());
  }
}

TEST_F(KvqConnection, ClosingTwiceFindsNoConnectionTheSecondTime) {
  ASSERT_EQ(KVQ_OK, KVQ_ConnectToConnection(host.connection));
  EXPECT_EQ(KVQ_OK, KVQ_CloseConnection());
  EXPECT_EQ(-1, gConnection);
  EXPECT_EQ(nullptr, gLogin);
  // Closing without a connection is answered with a code of its own, not with KVQ_OK.
  EXPECT_EQ(KVQ_NO_CONNECTION, KVQ_CloseConnection());
  // The host's connection is the host's: closing the library leaves it working.
  EXPECT_EQ(0, LoginCheck(host.connection));
}

TEST_F(KvqConnection, ASecondConnectReleasesTheFirstModule) {
  ASSERT_EQ(KVQ_OK, KVQ_ConnectToConnection(host.connection));
  // The test makes the module but does not delete it: the library's global owns it, and the second
  // connect destroys it and clears the pointer. That happens even though the handle is the same
  // one.
  dmSharedModule = new TdmSharedModule();
  int handle = gConnection;
  dmSharedModule->SetDbHandler(handle);
  ASSERT_EQ(KVQ_OK, KVQ_ConnectToConnection(host.connection));
  EXPECT_EQ(nullptr, dmSharedModule);
  EXPECT_NE(nullptr, gLogin);
}

TEST_F(KvqConnection, LogsInItselfWithoutADialogUnlessInteractiveIsOne) {
  clitest::ScriptedDialog dialog;
  // The last argument is 2: the dialog is shown for 1, not for any value other than zero.
  ASSERT_EQ(KVQ_OK, KVQ_InitConnection(ormidextest::kClientName, clitest::kAdminName, clitest::kAdminPassword, 2))
      << KVQ_GetErrorText();
  EXPECT_EQ(0, dialog.Script().shows);
  ASSERT_NE(-1, gConnection);
  EXPECT_NE(host.connection, gConnection);
  EXPECT_EQ(0, LoginCheck(gConnection));
  // The password does not stay with the login once it is in.
  const TPlvLogin::UserBlock& block = gLogin->GetUserBlock();
  // The user block is a plain array of bytes, so the 32 bytes of the password are found by their
  // offset in the structure.
  const size_t at = offsetof(qeldbapi::UserBlock, password);
  EXPECT_TRUE(std::all_of(block.begin() + at, block.begin() + at + 32, [](uint8_t b) { return b == 0; }));

  // The handle is copied first, because closing sets gConnection to -1. Unlike the host's
  // connection, one that the library made itself is logged out by closing.
  const int32_t own = gConnection;
  ASSERT_EQ(KVQ_OK, KVQ_CloseConnection());
  EXPECT_NE(0, LoginCheck(own)) << "the connection the library made is released";

  // Name and password are passed empty below, and the scripted answer supplies them.
  dialog.Script().answers.push_back({true, clitest::kAdminName, clitest::kAdminPassword, ormidextest::kClientName});
  EXPECT_EQ(KVQ_OK, KVQ_InitConnection(ormidextest::kClientName, "", "", 1)) << KVQ_GetErrorText();
  EXPECT_EQ(1, dialog.Script().shows);
}

TEST_F(KvqConnection, AWrongPasswordLeavesNoConnectionEvenAfterAGoodOne) {
  ASSERT_EQ(KVQ_OK, KVQ_InitConnection(ormidextest::kClientName, clitest::kAdminName, clitest::kAdminPassword, 0));
  const int32_t good = gConnection;
  // The earlier connection is given up even though the new login fails: there is no falling back
  // to it, and nothing is left to close.
  EXPECT_EQ(KVQ_LOGIN_REFUSED, KVQ_InitConnection(ormidextest::kClientName, clitest::kAdminName, "ROSSZ", 0));
  EXPECT_EQ(-1, gConnection);
  EXPECT_EQ(nullptr, gLogin);
  EXPECT_NE(0, LoginCheck(good)) << "the earlier connection of the library is released";
  EXPECT_EQ(KVQ_NO_CONNECTION, KVQ_CloseConnection());
}

TEST_F(KvqConnection, AnUnknownClientNameIsTheClientLayersFailure) {
  EXPECT_EQ(10039, KVQ_InitConnection("NINCS_ILYEN", clitest::kAdminName, clitest::kAdminPassword, 0));
  EXPECT_EQ(-1, gConnection);
  EXPECT_STRNE("", KVQ_GetErrorText());
  // Null names are answered like an unknown client name.
  EXPECT_EQ(10039, KVQ_InitConnection(nullptr, nullptr, nullptr, 0));
}

// A caller's name of a megabyte comes back in the refusal only as its beginning, after which the
// refusal's own text still follows.
TEST_F(KvqConnection, AHugeClientNameIsRepeatedOnlyInPart) {
  // 1 << 20 is 1,048,576 letters. The refusal's sentence stands first, then the name in brackets,
  // cut to 80 letters and three dots.
  const std::string huge(1 << 20, 'N');
  EXPECT_EQ(10039, KVQ_InitConnection(huge.c_str(), clitest::kAdminName, clitest::kAdminPassword, 0));
  const std::string text = KVQ_GetErrorText();
  EXPECT_EQ(0u, text.find("Nemlétező szolgáltatás!")) << text.substr(0, 200);
  EXPECT_NE(std::string::npos, text.find(" (" + huge.substr(0, 80) + "...)")) << text.substr(0, 200);
  // A run of 81 letters would mean that more than the agreed beginning got through.
  EXPECT_EQ(std::string::npos, text.find(huge.substr(0, 81))) << text.size();
}

}  // namespace
