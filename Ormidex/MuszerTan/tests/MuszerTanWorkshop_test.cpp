// Frame type 0 on a station with our workshop stand-in: the library's initialisation makes the
// workshop link and the certificate's measurement map reads the vehicle's car data through it;
// on a station as the creation tool makes it (its own company record, the demo car data).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FrameZeroHere.h"
#include "FrameZeroOnHost.h"
#include "Ormidex/KvqFrames.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"

#include "Ormidex/KvqExports.h"
#include "Ormidex/KvqGlobals.h"
#include "Ormidex/Plv6Kdb.h"
#include "OrmidexTestHost.h"
#include "Vcl/MessageBox.h"
#include "WorkshopCarStation.h"
#include "frm_MuszerTan.h"

namespace {

// A workshop station with only what the creation tool writes: its neutral company record.
class ToolWorkshopStation : public plv6test::WorkshopCarStation {
public:
  ToolWorkshopStation() : WorkshopCarStation({}, false) {}
};

// The same with the demo station's vehicles and our demo car data of db/workshop/demo.
class DemoCarStation : public plv6test::WorkshopCarStation {
public:
  DemoCarStation()
      : WorkshopCarStation({"--seed", DEMO_SEED_DIR "/NOXKNAPLO.demo.seed", "--car-data", WORKSHOP_DEMO_DIR}, false) {}
};

// Every demo seed, the workshop and our demo car data: the station `ormidex-host` shows the car data on.
std::vector<std::string> DemoWorkshopTool() {
  std::vector<std::string> args;
  for (const auto& entry : std::filesystem::directory_iterator(DEMO_SEED_DIR)) {
    if (!entry.path().string().ends_with(".demo.seed")) continue;
    args.push_back("--seed");
    args.push_back(entry.path().string());
  }
  args.push_back("--car-data");
  args.push_back(WORKSHOP_DEMO_DIR);
  return args;
}

class DemoWorkshopStation : public plv6test::WorkshopCarStation {
public:
  DemoWorkshopStation() : WorkshopCarStation(DemoWorkshopTool(), false) {}
};

// The certificate frame's workshop link after KVQ_Init on the host's station; null when none.
template <class Station>
Plv6Kdb* FrameZeroLink(ormidextest::OrmidexTestHost<Station>& host) {
  if (KVQ_ConnectToConnection(host.connection) != KVQ_OK) return nullptr;
  if (KVQ_Init(0, static_cast<int32_t>(host.parentHandle), KVQ_FRAME_MUSZERTAN) != KVQ_OK) return nullptr;
  TfrmMuszerTan* f = MuszerTanFrame();
  return f != nullptr ? dynamic_cast<Plv6Kdb*>(f->GetMuszMap()->CarDataLink) : nullptr;
}

TEST(FrameZeroWorkshop, TheCertificateFrameReadsCarDataThroughTheWorkshopLink) {
  kvq::ResetState();
  ormidextest::OrmidexTestHost<plv6test::WorkshopCarStation> host;
  plv6test::Standard(host.station);
  ASSERT_EQ(KVQ_OK, KVQ_ConnectToConnection(host.connection)) << KVQ_GetErrorText();
  ASSERT_EQ(KVQ_OK, KVQ_Init(0, static_cast<int32_t>(host.parentHandle), KVQ_FRAME_MUSZERTAN)) << KVQ_GetErrorText();
  TfrmMuszerTan* f = MuszerTanFrame();
  ASSERT_NE(nullptr, f);
  auto* link = dynamic_cast<Plv6Kdb*>(f->GetMuszMap()->CarDataLink);
  ASSERT_NE(nullptr, link);
  std::vector<AutoDataSt> lines;
  link->GetDataList(plv6test::kCar, lines, true);
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("850", lines[0].DataLine);
  EXPECT_EQ("85", lines[1].SDataLine);
  EXPECT_EQ(KVQ_OK, KVQ_DeInit()) << KVQ_GetErrorText();
  KVQ_CloseConnection();
  kvq::ResetState();
}

TEST(FrameZeroWorkshop, AStationOfTheCreationToolInitialisesWithItsCompanyRecord) {
  kvq::ResetState();
  {
    ormidextest::OrmidexTestHost<ToolWorkshopStation> host;
    Plv6Kdb* link = FrameZeroLink(host);
    ASSERT_NE(nullptr, link) << KVQ_GetErrorText();
    std::vector<AutoDataSt> lines;
    link->GetDataList(plv6test::kCar, lines, false);
    EXPECT_TRUE(lines.empty()) << "no car data without a fixture";
    EXPECT_EQ(KVQ_OK, KVQ_DeInit()) << KVQ_GetErrorText();
    KVQ_CloseConnection();
  }
  kvq::ResetState();
}

TEST(FrameZeroWorkshop, TheDemoCarDataOfTheCreationToolReachTheDemoVehicle) {
  kvq::ResetState();
  {
    ormidextest::OrmidexTestHost<DemoCarStation> host;
    Plv6Kdb* link = FrameZeroLink(host);
    ASSERT_NE(nullptr, link) << KVQ_GetErrorText();
    // ABC123 of the demo station, traced by its plate among its workshop client's two cars.
    std::vector<AutoDataSt> lines;
    link->GetDataList(plv6test::StationId("501"), lines, true);
    ASSERT_EQ(7u, lines.size());
    EXPECT_EQ("Motorhőmérséklet (°C)", lines[0].Name);
    EXPECT_EQ(64, lines[0].NameCode);
    EXPECT_EQ("80", lines[0].DataLine);
    EXPECT_EQ("85", lines[0].SDataLine);
    EXPECT_EQ("750", lines[1].DataLine);
    EXPECT_EQ("0.3", lines[4].DataLine);
    EXPECT_EQ("2800", lines[6].DataLine);
    EXPECT_TRUE(lines[6].SDataLine.empty());
    // A new own value is numbered on from the fixture's counter, not over its own row.
    ASSERT_EQ(0, link->SetDataList(plv6test::StationId("501"), {SDataSt{55, "760"}}));
    link->GetDataList(plv6test::StationId("501"), lines, true);
    ASSERT_EQ(7u, lines.size());
    EXPECT_EQ("760", lines[1].SDataLine);
    EXPECT_EQ("85", lines[0].SDataLine);
    EXPECT_EQ(KVQ_OK, KVQ_DeInit()) << KVQ_GetErrorText();
    KVQ_CloseConnection();
  }
  kvq::ResetState();
}

TEST(FrameZeroWorkshop, ChoosingKindA1ForTheDemoCarFillsItsEngineTemperatureFromTheCarData) {
  kvq::ResetState();
  vcl::MessageBoxService::Instance().Reset();
  {
    ormidextest::OrmidexTestHost<DemoWorkshopStation> host;
    ASSERT_TRUE(ormidextest::RunFrameZeroHere(host.connection));
    TfrmMuszerTan* f = ormidextest::OpenFrameZero(host);
    ASSERT_NE(nullptr, f);
    // The clerk picks ABC123 by its registration number and chooses the issuer and kind A1.
    const std::string car = plv6test::StationId("501");
    kvq::FrameRow& search = kvq::FrameRows()[kvq::kSlotVehicleSearch];
    const auto savedPick = search.pick;
    QWidget searchDialog;
    QWidget* const savedDialog = frmGepjarmuKereses;
    if (frmGepjarmuKereses == nullptr) frmGepjarmuKereses = &searchDialog;
    search.pick = [&](QWidget*, const std::string&, bool, std::string& id) {
      id = car;
      return true;
    };
    f->aRegNum->Execute();
    ASSERT_EQ(car, f->FGjId);
    auto choose = [](vcl::TComboBox* combo, int index) {
      ASSERT_GE(index, 0);
      combo->setCurrentIndex(index);
      emit combo->activated(index);
    };
    choose(f->cbTanAdo, 0);
    int a1 = -1;
    for (const auto& [key, tafId] : f->FCertificateKinds)
      for (int i = 0; i < f->cbTanFajta->ItemCount(); ++i)
        if (tafId == std::string(22, '0') + "1" && f->cbTanFajta->ItemObject(i) == key) a1 = i;
    choose(f->cbTanFajta, a1);
    // The engine temperature is a factory limit of the kind: the own value 85 stands before the
    // factory 80.
    std::string value;
    ASSERT_TRUE(f->GetMuszMap()->GetValue("GY_MOTORHOMERSEKLET", &value));
    EXPECT_EQ("85", value);
    search.pick = savedPick;
    if (frmGepjarmuKereses == &searchDialog) frmGepjarmuKereses = savedDialog;
    f->GetMuszMap()->Clear();
    EXPECT_EQ(KVQ_OK, KVQ_DeInit()) << KVQ_GetErrorText();
    KVQ_CloseConnection();
  }
  vcl::MessageBoxService::Instance().Reset();
  kvq::ResetState();
}

}  // namespace
