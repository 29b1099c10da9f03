// The hand-over to an external measuring program through KVQ_ShowFrame(0): the master data's
// switch, the vehicle search, a fake program recording its command line and working folder, its
// exit codes, the failures with their messages, and the host's open transaction seen inside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "FakeTransferHome.h"
#include "FrameHostFixture.h"
#include "QelTest.h"
#include "ShownTexts.h"
#include "Vcl/HandleTable.h"

namespace {

using ormidextest::FrameHost;
using ormidextest::Recorder;
using CallList = std::vector<std::string>;

constexpr const char* kVehicleId = "00000000000000000000077";
constexpr const char* kOk = "A rendszám átadva az mérőprogramnak!";

class HandOver : public FrameHost {
protected:
  void SetUp() override {
    FrameHost::SetUp();
    ormidextest::InstallFakeTransfer(home, env);
    WriteVehicle(kVehicleId, "AB 123");
    Recorder().pickedId = kVehicleId;
    main.setObjectName("hostMain");
    mainHandle = static_cast<int32_t>(vcl::HandleTable::Instance().HandleOf(&main));
    ASSERT_EQ(KVQ_OK, lib->KVQ_Init(mainHandle, static_cast<int32_t>(host.parentHandle), 0)) << ErrorText();
    // No type is current when a test starts.
    ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(11));
    Calls();
  }
  void TearDown() override {
    WriteInformation("EXTERNAL_MODULE_ID", "");
    FrameHost::TearDown();
  }
  void WriteVehicle(const std::string& id, const std::string& plate) {
    DbDescMap map;
    map.SetConnection(host.connection);
    ASSERT_TRUE(map.OpenAllTablespaces());
    RdmTable vehicles(*map.GetDescriptor("NOXKNAPLO"), "GEPJARMU");
    vehicles.ClearRecBuffer();
    vehicles["GJ_ID"] = id.c_str();
    vehicles["GJ_RENDSZAM"] = plate.c_str();
    vehicles.Append();
  }
  std::vector<std::string> Boxes() { return qeltest::TakeBoxTexts(); }
  // Whether frame 0 counts as the current type: showing type 5 asks it to close.
  bool CertificateFrameIsCurrent() {
    WriteInformation("EXTERNAL_MODULE_ID", "");
    Calls();
    EXPECT_EQ(KVQ_OK, lib->KVQ_ShowFrame(5));
    const CallList calls = Calls();
    return std::find(calls.begin(), calls.end(), "0:closeRequest") != calls.end();
  }

  qeltest::TempDir home{"ovra"};
  qeltest::EnvGuard env;
  QWidget main;
  int32_t mainHandle = 0;
};

TEST_F(HandOver, OnlyExactlyOvrSwitchesTheModeOn) {
  struct Case {
    const char* data;  // null: no row
    bool external;
  };
  for (const Case c :
       {Case{nullptr, false}, Case{"OVR", true}, Case{"ovr", false}, Case{"OVR ", false}, Case{"OVRA", false}}) {
    SCOPED_TRACE(c.data != nullptr ? c.data : "no row");
    if (c.data != nullptr) WriteInformation("EXTERNAL_MODULE_ID", c.data);
    Recorder().pickAnswer = false;
    ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(0)) << ErrorText();
    const CallList calls = Calls();
    if (c.external)
      EXPECT_EQ((CallList{"13:pick GJ_RENDSZAM 1"}), calls);
    else
      EXPECT_EQ((CallList{"0:refresh"}), std::vector<std::string>(calls.end() - 1, calls.end()));
    EXPECT_EQ(!c.external, Shown(0));
    ASSERT_EQ(KVQ_OK, lib->KVQ_HideFrame(0));
    Calls();
  }
}

TEST_F(HandOver, ThePlateReachesTheProgramAsOneArgumentInItsFolder) {
  WriteInformation("EXTERNAL_MODULE_ID", "OVR");
  struct Case {
    const char* exitCode;
    std::vector<std::string> boxes;
  };
  for (const Case& c : {Case{"0", {kOk}}, Case{"3", {}}}) {
    SCOPED_TRACE(c.exitCode);
    env.Set("FAKE_TRANSFER_EXIT", c.exitCode);
    std::remove(home.Path("log.txt").c_str());
    ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(0)) << ErrorText();
    EXPECT_EQ("prog:" + home.Path("bin/transfer") + "\narg:Transfer\narg:0\narg:AB 123\ncwd:" + home.Dir() + "\n",
              home.Content("log.txt"));
    EXPECT_EQ(c.boxes, Boxes());
    EXPECT_FALSE(Shown(0));
  }
  EXPECT_TRUE(CertificateFrameIsCurrent());
}

TEST_F(HandOver, FailuresAreShownAndReturned) {
  WriteInformation("EXTERNAL_MODULE_ID", "OVR");
  env.Set("OVRA_HOME", "");
  ::unsetenv("OVRA_HOME");
  EXPECT_EQ(-1, lib->KVQ_ShowFrame(0));
  EXPECT_EQ("A OVRA_HOME környezeti változó nincs beállítva!", ErrorText());
  const std::vector<vcl::MessageBoxRecord> records = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ("A OVRA_HOME környezeti változó nincs beállítva!", records[0].text);
  EXPECT_EQ("hostMain", records[0].owner) << "the host's application widget owns the library's boxes";
  Boxes();

  env.Set("OVRA_HOME", home.Dir().c_str());
  env.Set("STAVELO_EXTERNAL_LAUNCHER", "bin/nincs");
  EXPECT_EQ(-1, lib->KVQ_ShowFrame(0));
  const std::string expected = "Az mérőprogram Transfer funkciójának meghívása sikertelen!(2)";
  EXPECT_EQ(expected, ErrorText());
  EXPECT_EQ((std::vector<std::string>{expected}), Boxes());
  EXPECT_FALSE(CertificateFrameIsCurrent()) << "a failed hand-over keeps the current type";
}

TEST_F(HandOver, ACancelledSearchOrAnUnknownVehicleStartsNothing) {
  WriteInformation("EXTERNAL_MODULE_ID", "OVR");
  Recorder().pickAnswer = false;
  EXPECT_EQ(KVQ_OK, lib->KVQ_ShowFrame(0));
  Recorder().pickAnswer = true;
  Recorder().pickedId = "00000000000000000000099";
  EXPECT_EQ(KVQ_OK, lib->KVQ_ShowFrame(0));
  EXPECT_FALSE(std::filesystem::exists(home.Path("log.txt")));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(CertificateFrameIsCurrent());
}

TEST_F(HandOver, WithoutTheMasterDataOrTheSearchDialogTheHandOverFails) {
  WriteInformation("EXTERNAL_MODULE_ID", "OVR");
  Recorder().setRow(13, false);
  ASSERT_EQ(KVQ_OK, lib->KVQ_DeInit());
  ASSERT_EQ(KVQ_OK, lib->KVQ_Init(0, static_cast<int32_t>(host.parentHandle), 0));
  EXPECT_EQ(4, lib->KVQ_ShowFrame(0));
  EXPECT_NE(std::string::npos, ErrorText().find("TfrmGepjarmuKereses"));

  // Before any KVQ_Init of this connection the master data are not open.
  ASSERT_EQ(KVQ_OK, lib->KVQ_ConnectToConnection(host.connection));
  EXPECT_EQ(2000, lib->KVQ_ShowFrame(0));
  ErrorText();
}

TEST_F(HandOver, TheLibrarySeesTheHostsUncommittedRow) {
  DbDescMap map;
  map.SetConnection(host.connection);
  ASSERT_TRUE(map.OpenAllTablespaces());
  ASSERT_EQ(0, map.TransactionBegin("NOXKALAP"));
  WriteInformation("EXTERNAL_MODULE_ID", "OVR");
  Recorder().pickAnswer = false;
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(0)) << ErrorText();
  EXPECT_EQ((CallList{"13:pick GJ_RENDSZAM 1"}), Calls());
  ASSERT_EQ(0, map.TransactionEnd(false));
  ASSERT_EQ(KVQ_OK, lib->KVQ_ShowFrame(0)) << ErrorText();
  EXPECT_TRUE(Shown(0)) << "the rolled-back row is gone";
}

}  // namespace
