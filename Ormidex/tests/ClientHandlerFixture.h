// The client frame's tests: a fresh station with the client page's seeds and two clients of our
// own, a clerk account holding the rights a test names, the library's shared data module bound to
// the clerk's connection, and the client frame made as the library's table makes it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QLineEdit>

#include "ChildProcess.h"
#include "Ormidex/Dm_clienthandler.h"
#include "Ormidex/Frm_clienthandler.h"
#include "Ormidex/KvqFrames.h"
#include "Ormidex/KvqGlobals.h"
#include "OrmidexTestHost.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "QelCliStl/RdmUsers.h"
#include "SharedModuleFixture.h"
#include "SeededStation.h"
#include "TestStation.h"
#include "UserStation.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace ormidextest {

inline constexpr const char* kZoltan = "ZZZVUD0000000 000000005";
inline constexpr const char* kAladar = "ZZZVUD0000000 000000007";
inline constexpr const char* kClerk = "UGYINTEZO";
inline constexpr const char* kClerkPassword = "JELSZO1";

// The station with the client seeds loaded before anyone logs in.
class ClientSeedStation : public qeltest::SeededStation {
public:
  ClientSeedStation()
      : SeededStation({std::string(ORMIDEX_CLIENT_SEEDS) + "/NOXKALAP.clients.seed",
                       std::string(ORMIDEX_CLIENT_SEEDS) + "/NOXKNAPLO.clients.seed",
                       std::string(ORMIDEX_TEST_SEEDS) + "/NOXKALAP.clienthandler.seed",
                       std::string(ORMIDEX_TEST_SEEDS) + "/NOXKNAPLO.clienthandler.seed"},
                      Login::None) {}
};

// The host logs in as the administrator; the frame's clerk has an account of its own.
inline int32_t HostConnection(ClientSeedStation& station) {
  return station.Connect(clitest::kAdminName, clitest::kAdminPassword);
}

// The nth write of the connection from now fails with `code` (0 switches it off).
inline int32_t FailNthWrite(int32_t connection, int32_t nth, int32_t code) {
  auto fn = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  return fn == nullptr ? -1 : fn(connection, nth, code);
}

class ClientHandlerTest : public ::testing::Test {
protected:
  static std::vector<long> AllRights() { return {39, 40, 41, 42, 43, 44, 45, 46, 47}; }

  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    MakeClerk(kClerk, AllRights());
    Open(kClerk);
  }
  void TearDown() override {
    frame.reset();
    delete dmSharedModule;
    dmSharedModule = nullptr;
    vcl::MessageBoxService::Instance().Reset();
  }

  // An account holding exactly these rights of the station's application.
  void MakeClerk(const char* name, const std::vector<long>& held) {
    MakeClerkAccount(host.connection, name, kClerkPassword, 39, 47, held);
  }

  // The library's shared module on a connection of that account, and the client frame made and
  // set up as KVQ_Init makes it.
  void Open(const char* account) {
    frame.reset();
    delete dmSharedModule;
    dmSharedModule = nullptr;
    connection = host.station.Connect(account, kClerkPassword);
    ASSERT_NE(0, connection);
    dmSharedModule = new TdmSharedModule();
    int handle = connection;
    ASSERT_NO_THROW(dmSharedModule->SetDbHandler(handle));
    kvq::FrameRow& row = kvq::FrameRows()[KVQ_FRAME_CLIENT];
    ASSERT_TRUE(row.construct);
    frame.reset(static_cast<TfrmClientHandler*>(row.construct()));
    frmClientHandler = frame.get();
    dm = dmClientHandler;
    ASSERT_NE(nullptr, dm);
    row.prepareOnCreate(frame.get());
  }

  const std::vector<vcl::MessageBoxRecord>& Boxes() { return vcl::MessageBoxService::Instance().Records(); }
  void Type(QLineEdit* edit, const std::string& text) { edit->setText(vcl::ToQt(text)); }
  // Walks the shown clients with Next to one of that name.
  void GoTo(const std::string& name) {
    dm->GoFirst();
    for (int i = 0; i < 20 && dm->ugyfel.UF_NEV != name; ++i) dm->GoNext();
    ASSERT_EQ(name, dm->ugyfel.UF_NEV);
  }

  // Rows as stored, read on a connection of their own.
  template <class Row>
  std::vector<Row> Rows(const char* database, const char* table, std::initializer_list<const char*> fields) {
    DbDescMap map;
    map.SetConnection(host.connection);
    EXPECT_TRUE(map.OpenAllTablespaces());
    RdmTable t(*map.GetDescriptor(database), table);
    t.Select("");
    std::vector<Row> rows;
    while (t.Fetch()) {
      Row row;
      for (const char* f : fields) row.push_back(std::string(t[f]));
      rows.push_back(row);
    }
    return rows;
  }
  using Texts = std::vector<std::string>;
  std::vector<Texts> Clients() { return Rows<Texts>("NOXKNAPLO", "UGYFEL", {"UF_ID", "CIM_ID", "UF_NEV", "UBFT_ID"}); }
  std::vector<Texts> Addresses() {
    return Rows<Texts>("NOXKALAP", "CIMEK", {"CIM_ID", "CIM_IRSZAM", "CIM_TELEPULES", "CIM_KOZTER", "CIM_HAZSZAM"});
  }
  std::vector<Texts> Contacts() { return Rows<Texts>("NOXKALAP", "ELERHETOSEG", {"ELE_ID", "ELT_ID", "ELE_ADAT"}); }
  std::vector<Texts> Links() { return Rows<Texts>("NOXKNAPLO", "UGYF_ELER", {"ELE_ID", "UF_ID"}); }
  std::vector<Texts> VehicleLinks() { return Rows<Texts>("NOXKNAPLO", "GEPJ_UGYFEL", {"GJUF_ID", "UF_ID"}); }

  OrmidexTestHost<ClientSeedStation> host;
  int32_t connection = 0;
  std::unique_ptr<TfrmClientHandler> frame;
  TdmClientHandler* dm = nullptr;
};

}  // namespace ormidextest
