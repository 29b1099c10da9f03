// The vehicle frame's tests: a fresh station with the vehicle page's client, vehicle and catalogue
// seeds plus vehicles of our own, a clerk account holding the rights a test names, both clocks
// fixed, the library's shared module on the clerk's connection, and frames 2 and 3 made as the
// library's table makes them.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <string>
#include <vector>

#include "Ormidex/Dm_car.h"
#include "Ormidex/Dm_kdb.h"
#include "Ormidex/Frm_car.h"
#include "Ormidex/KvqFrames.h"
#include "Ormidex/KvqGlobals.h"
#include "OrmidexTestHost.h"
#include "SharedModuleFixture.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/RdmTable.h"
#include "QelCliStl/RdmUsers.h"
#include "SeededStation.h"
#include "TestStation.h"
#include "TfraKdb.h"
#include "UserStation.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/Text.h"
#include "Win/Clock.h"

namespace ormidextest {

inline constexpr const char* kCarClerk = "GEPJARMUS";
inline constexpr const char* kCarClerkPassword = "JELSZO2";
inline constexpr const char* kEditable = "ZZZVUD0000000 000000101";
// 2024-06-15 10:00 UTC on both clocks unless a test moves them.
inline constexpr int64_t kCarNow = 1718445600;

inline int64_t g_carServerNow = kCarNow;
inline int64_t g_carWorkplaceNow = kCarNow;

inline int32_t CarServerClock(int32_t, uint32_t* seconds) {
  *seconds = static_cast<uint32_t>(g_carServerNow);
  return 0;
}
inline int64_t CarWorkplaceClock() { return g_carWorkplaceNow; }

class CarSeedStation : public qeltest::SeededStation {
public:
  CarSeedStation()
      : SeededStation({std::string(ORMIDEX_CLIENT_SEEDS) + "/NOXKALAP.clients.seed",
                       std::string(ORMIDEX_CLIENT_SEEDS) + "/NOXKNAPLO.clients.seed",
                       std::string(ORMIDEX_CLIENT_SEEDS) + "/NOXKNAPLO.vehicles.seed",
                       std::string(ORMIDEX_CLIENT_SEEDS) + "/KDB.vehicles.seed",
                       std::string(ORMIDEX_TEST_SEEDS) + "/NOXKNAPLO.car.seed"},
                      Login::None) {}
};

inline int32_t HostConnection(CarSeedStation& station) {
  return station.Connect(clitest::kAdminName, clitest::kAdminPassword);
}

// The nth write of the connection from now fails with `code` (0 switches it off).
inline int32_t CarFailNthWrite(int32_t connection, int32_t nth, int32_t code) {
  auto fn = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  return fn == nullptr ? -1 : fn(connection, nth, code);
}

class CarTest : public ::testing::Test {
protected:
  static std::vector<long> AllRights() { return {48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58}; }

  void SetUp() override {
    vcl::MessageBoxService::Instance().Reset();
    g_carServerNow = kCarNow;
    g_carWorkplaceNow = kCarNow;
    TdmSharedModule::SetServerClock(CarServerClock);
    win::SetSystemClock(CarWorkplaceClock);
    MakeClerk(kCarClerk, AllRights());
    Open(kCarClerk);
  }
  void TearDown() override {
    frame.reset();
    catalogue.reset();
    frmCar = nullptr;
    frmKdb = nullptr;
    delete dmSharedModule;
    dmSharedModule = nullptr;
    TdmSharedModule::SetServerClock(nullptr);
    win::SetSystemClock(nullptr);
    vcl::MessageBoxService::Instance().Reset();
  }

  // An account holding exactly these rights of the station's application.
  void MakeClerk(const char* name, const std::vector<long>& held) {
    MakeClerkAccount(host.connection, name, kCarClerkPassword, 48, 58, held);
  }

  // The shared module on a connection of that account, the catalogue frame (when asked) and the
  // vehicle frame made and set up as KVQ_Init makes them.
  void Open(const char* account, bool withCatalogue = true) {
    frame.reset();
    catalogue.reset();
    frmKdb = nullptr;
    delete dmSharedModule;
    dmSharedModule = nullptr;
    connection = host.station.Connect(account, kCarClerkPassword);
    ASSERT_NE(0, connection);
    dmSharedModule = new TdmSharedModule();
    int handle = connection;
    ASSERT_NO_THROW(dmSharedModule->SetDbHandler(handle));
    if (withCatalogue) {
      kvq::FrameRow& kdb = kvq::FrameRows()[KVQ_FRAME_KDB];
      ASSERT_TRUE(kdb.construct);
      catalogue.reset(kdb.construct());
      frmKdb = catalogue.get();
      link = static_cast<ToKdb*>(kdb.ownCarLink(catalogue.get()));
      kdb.prepareOnCreate(catalogue.get());
    }
    kvq::FrameRow& row = kvq::FrameRows()[KVQ_FRAME_CAR];
    ASSERT_TRUE(row.construct);
    frame.reset(static_cast<TfrmCar*>(row.construct()));
    frmCar = frame.get();
    dm = dmCar;
    ASSERT_NE(nullptr, dm);
    row.prepareOnCreate(frame.get());
  }

  const std::vector<vcl::MessageBoxRecord>& Boxes() { return vcl::MessageBoxService::Instance().Records(); }
  // Walks the shown vehicles with Next to the one of that plate.
  void GoTo(const std::string& plate) {
    dm->GoFirst();
    for (int i = 0; i < 20 && dm->gepjarmu.GJ_RENDSZAM != plate; ++i) dm->GoNext();
    ASSERT_EQ(plate, dm->gepjarmu.GJ_RENDSZAM);
  }

public:
  static void Type(vcl::TEdit* edit, const std::string& text) { edit->SetText(text); }
  // Chooses the item of that text, as a clerk picks it from the list.
  static void Choose(vcl::TComboBox* combo, const std::string& text) {
    for (int i = 0; i < combo->ItemCount(); ++i)
      if (combo->ItemText(i) == text) {
        combo->SetItemIndex(i);
        if (combo->OnChange) combo->OnChange();
        return;
      }
    ADD_FAILURE() << "no item " << text;
  }

protected:
  using Texts = std::vector<std::string>;
  std::vector<Texts> Rows(const char* database, const char* table, std::initializer_list<const char*> fields) {
    DbDescMap map;
    map.SetConnection(host.connection);
    EXPECT_TRUE(map.OpenAllTablespaces());
    RdmTable t(*map.GetDescriptor(database), table);
    t.Select("");
    std::vector<Texts> rows;
    while (t.Fetch()) {
      Texts row;
      for (const char* f : fields) row.push_back(std::string(t[f]));
      rows.push_back(row);
    }
    return rows;
  }
  std::vector<Texts> Vehicles() {
    return Rows("NOXKNAPLO", "GEPJARMU", {"GJ_ID", "GJ_RENDSZAM", "GJ_GYARTMANY", "GJ_FORGALOMBA", "KDB_ID"});
  }
  std::vector<Texts> Links(const std::string& vehicle) {
    std::vector<Texts> rows;
    for (const Texts& r : Rows("NOXKNAPLO", "GEPJ_UGYFEL", {"GJUF_ID", "GJ_ID", "UF_ID", "GJUF_KEZDET", "GJUF_VEGE"}))
      if (r[1] == vehicle) rows.push_back(r);
    return rows;
  }

  OrmidexTestHost<CarSeedStation> host;
  int32_t connection = 0;
  std::unique_ptr<QWidget> catalogue;
  ToKdb* link = nullptr;
  std::unique_ptr<TfrmCar> frame;
  TdmCar* dm = nullptr;
};

}  // namespace ormidextest
