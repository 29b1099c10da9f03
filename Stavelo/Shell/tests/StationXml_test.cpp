// The station's measurement sender at first show on fresh stations, with the real exchange library
// and its service on a free loopback port: right 91 binds it from [XML], a bad URL only shows its
// box, without right 91 nothing is sent, and a save posts after its commit only.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ExchangeService.h"
#include "ModelBuilder.h"
#include "ModuleTable.h"
#include "QelMuszMap.h"
#include "QelMuszMap2Xml.h"
#include "QelUtils/TextCoder.h"
#include "RunTool.h"
#include "ShellStation.h"
#include "ShellWindowTest.h"
#include "StationXmlSender.h"
#include "TdmShared.h"
#include "TfrmStaveloM.h"

using namespace shelltest;
using Boxed = std::vector<std::pair<std::string, std::string>>;

namespace {

// Fixture that joins three parts: StartService runs the exchange service, Start brings up a
// station pointed at it, and Save with Listed compares what was stored with what arrived. A test
// that expects delivery calls StartService first, because Start needs the service's URL for the
// settings file.
class StationXml : public ShellWindowTest {
protected:
  void TearDown() override {
    // The sender is released before the base fixture starts its own teardown, so it does not
    // outlive what the base set up.
    stationxml::Release();
    ShellWindowTest::TearDown();
  }

  // A station with the rights, a vehicle, and the [XML] section naming the service.
  void Start(const std::set<int>& rights, const std::string& url) {
    station = std::make_unique<ShellStation>(std::vector<std::string>{
        RightsSeed(rights), PartnerSeed(), EmployeesSeed(),
        "database NOXKNAPLO\n\ntable GEPJARMU GJ_ID GJ_RENDSZAM GJ_ALVAZSZAM\nrow 00000000000000000000021 ABC123 VIN1\n"});
    // The library variable and the encoded settings file are both in place before the login and
    // the first show, since the sender is bound from them there.
    station->Env().Set(QelMuszMap2Xml::kLibraryVariable, XMLEXCHANGE_TEST_LIBRARY);
    xTextCoder coder(kSettingsKey);
    std::string settings = "[XML]\r\n";
    // Writes a line for each key in kXmlKeys, but only URL gets a value; the others stay present
    // and empty.
    for (const char* key : TdmShared::kXmlKeys)
      settings += std::string(key) + "=" + (std::string(key) == "URL" ? url : "") + "\r\n";
    std::ofstream(station->DataDir() + "/" + TdmShared::kSettingsFile, std::ios::binary) << coder.Encode(settings);
    station->ScriptLogin();
    Create();
    main->show();
  }
  void StartService() {
    service = std::make_unique<qeltest::ExchangeService>(XMLEXCHANGE_TEST_SERVICE, data.Path("service"));
  }
  // A measurement stored the way a save stores it, inside a transaction of the shared handler.
  void Save(bool commit) {
    QelMuszMap map;
    ASSERT_EQ(0, map.Init(dm->GetConnection()));
    modeltest::ModelBuilder b(map);
    b.Kind(modeltest::Id(1));
    b.DataField("FELULVIZSG_KEZDET", 1, "2008.06.11. 13:35:05").DataField("RENDSZAM", 1, "ABC123");
    for (const char* remarks : {"MEGJEGYZES", "N_MEGJEGYZES_MUSZERES", "G_MEGJEGYZES_MUSZERES"})
      b.DataField(remarks, 8, "");
    // The blob and its header share one transaction, so commit = false drops both together.
    ASSERT_EQ(0, dm->BeginTransaction("Mentés"));
    int address = 0, size = 0, type = 0, status = 2, xbhId = 0;
    std::string err;
    ASSERT_EQ(0, map.StoreMapBlob(map, &address, &size, &err)) << err;
    // The 77 passed here is the number the tests look for later, in the service's list and, padded
    // to ten digits, in the name of the local copy.
    ASSERT_EQ(
        0, map.WriteXmlBlobHeader(&address, &size, "", modeltest::Id(21), "", &type, &status, 77, 0, 0, &xbhId, &err))
        << err;
    ASSERT_EQ(0, dm->EndTransaction(commit));
    // Draining comes after the transaction's end, so Listed can be read straight after Save.
    // Without right 91 there is no sender to drain.
    if (stationxml::Sender() != nullptr) stationxml::Sender()->Drain();
  }
  std::vector<std::string> Listed() {
    std::string out;
    EXPECT_EQ(0, qeltest::RunCapturing(XMLEXCHANGE_TEST_SERVICE, {"list", data.Path("service")}, out)) << out;
    std::vector<std::string> lines;
    size_t at = 0;
    // Only text closed by a newline becomes a line, so empty output gives an empty list.
    for (size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(out.substr(at, end - at));
    return lines;
  }

  // Declared before service and therefore destroyed after it: the service is gone before its
  // directory is removed.
  qeltest::TempDir data{"stationxml"};
  std::unique_ptr<qeltest::ExchangeService> service;
};

TEST_F(StationXml, Right91BindsTheSenderAndACommittedSavePostsOnce) {
  StartService();
  Start({3, 91}, service->Url());
  EXPECT_EQ(Boxed(), Boxes());
  ASSERT_NE(nullptr, stationxml::Sender());
  EXPECT_EQ(stationxml::Sender(), &QelMuszMap2Xml::Current());
  EXPECT_NE(0, stationxml::Sender()->Session());
  // The rollback runs first, so the single entry expected after the second Save can only come from
  // the commit.
  Save(false);
  EXPECT_TRUE(Listed().empty()) << "a rolled-back save posts nothing";
  Save(true);
  const auto listed = Listed();
  ASSERT_EQ(1u, listed.size());
  EXPECT_NE(std::string::npos, listed[0].find("\t1\t77\t")) << listed[0];
  std::string copy;
  // The path follows from Save's data: 2008.06.11. 13:35:05 gives folder 2008 and 06111335 (month,
  // day, hour, minute), then 77 as 0000000077.
  EXPECT_EQ(0, qeltest::RunCapturing(XMLEXCHANGE_TEST_SERVICE,
                                     {"show", station->DataDir() + "/EMISSZIO/2008/06111335_0000000077.xml"}, copy))
      << copy;
  EXPECT_NE(std::string::npos, copy.find("ABC123"));
}

TEST_F(StationXml, ABadUrlShowsItsBoxAndTheStationRuns) {
  Start({3, 91}, "http://meres.example.invalid/");
  EXPECT_EQ(Boxed({{"XML beállítási hiba", " Érvénytelen URL"}}), Boxes());
  EXPECT_FALSE(main->Terminated());
  EXPECT_FALSE(main->ClosePosted());
  EXPECT_EQ(dm->HeaderFrame(0), dm->CurrentFrame());
}

TEST_F(StationXml, WithoutRight91NothingIsSent) {
  // The service runs and its URL is valid, so the empty list at the end is down to the missing
  // right alone.
  StartService();
  Start({3}, service->Url());
  EXPECT_EQ(nullptr, stationxml::Sender());
  EXPECT_TRUE(QelMuszMap2Xml::Current().Disabled());
  Save(true);
  EXPECT_TRUE(Listed().empty());
}

}  // namespace
