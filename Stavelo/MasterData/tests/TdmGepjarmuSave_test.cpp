// The vehicle save under faults: every write of a save that writes the vehicle and its owner links
// failing in turn leaves all of it or none in a sound file, and a workplace killed in the middle
// of such a save leaves the station at its last commit.
#include "TdmGepjarmu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "SaveFaults.h"
#include "RunTool.h"
#include "TestStation.h"
#include "UserStation.h"
#include "VehicleStation.h"
#include "Win/Clock.h"

using masterdata::Text;

// Named, so its helpers stay apart from other test files compiled in one unit.
namespace vehicle_save_test {

// The workplace clock is read for the owner links, inside the save's transaction after the
// counter was written: the child says so and waits there to be killed.
int64_t StopInsideTheSave() {
  mdtest::HangInsideTheSave();
  return mdtest::kNow;
}

// Another workplace: gives the first vehicle another owner and saves it.
int SaveVehicleAndHang(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  return mdtest::SaveAndHang<TdmGepjarmu>(
      self, args, [](TdmShared&) { return 0; },
      [](TdmGepjarmu& dm) {
        if (Text(dm.Vehicle().GJ_ID) != "G1") return 4;
        dm.DataSetEdit1Execute();
        dm.SetOwnerOpener([](std::string& id) {
          id = "U02";
          return true;
        });
        dm.PickOwner();
        return 0;
      },
      [] { win::SetSystemClock(StopInsideTheSave); });
}
const bool kSaveVehicleAndHang = qeltest::RegisterChildRole("save-vehicle-and-hang", SaveVehicleAndHang);

class VehicleSaveFaults : public mdtest::VehicleStation {
protected:
  static std::vector<vcl::MessageBoxRecord> FailureBoxes() {
    std::vector<vcl::MessageBoxRecord> failures;
    for (const auto& box : Boxes())
      if (box.text == "Hiba történt" && box.caption.find(" Gépjármű mentés...") != std::string::npos)
        failures.push_back(box);
    return failures;
  }
  void SetUp() override {
    VehicleStation::SetUp();
    OpenVehicles();
  }
  std::string OpenOwner(const char* vehicle) {
    std::string owner;
    int open = 0;
    for (const auto& l : StoredLinks(vehicle))
      if (l.GJUF_VEGE == 0) {
        ++open;
        owner = Text(l.UF_ID);
      }
    return open == 1 ? owner : "open links: " + std::to_string(open);
  }
};

TEST_F(VehicleSaveFaults, AWorkplaceKilledInTheMiddleOfASaveLeavesTheLastCommit) {
  ASSERT_NO_FATAL_FAILURE(mdtest::KillInsideTheSave("save-vehicle-and-hang", station.File()));
  EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()}));
  EXPECT_EQ(2u, StoredLinks("G1").size());
  EXPECT_EQ("U01", OpenOwner("G1"));

  // This workplace saves on.
  HoldAllVehicleRights();
  TdmGepjarmu dm(shared.get());
  dm.SetRightCheck(VehicleRights());
  dm.Refresh(true);
  dm.DataSetEdit1Execute();
  dm.SetOwnerOpener([](std::string& id) {
    id = "U04";
    return true;
  });
  dm.PickOwner();
  dm.DataSetPost1Execute();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(3u, StoredLinks("G1").size());
  EXPECT_EQ("U04", OpenOwner("G1"));
}

TEST_F(VehicleSaveFaults, EveryFailingWriteOfASaveLeavesAllOfItOrNone) {
  HoldAllVehicleRights();
  for (const bool edit : {true, false}) {
    SCOPED_TRACE(edit ? "an edited vehicle with a new owner" : "a new vehicle with an owner");
    TdmGepjarmu dm(shared.get());
    dm.SetRightCheck(VehicleRights());
    dm.Refresh(true);
    const TdmGepjarmu::FrameInput g1 = dm.Input();
    dm.SetOwnerOpener([](std::string& id) {
      id = "U02";
      return true;
    });
    const size_t vehiclesBefore = StoredVehicles().size();
    std::vector<masterdata::Gepj_ugyfel> linksBefore;
    Db().GetAllRec(masterdata::kNaplo, linksBefore, masterdata::Gepj_ugyfel::kRecNo);
    const auto save = [&] {
      if (edit) {
        dm.GoFirst();
        dm.DataSetEdit1Execute();
      } else {
        // The first vehicle's lists, as the clerk would choose them again after a failed save.
        dm.GoFirst();
        dm.DataSetInsert1Execute();
      }
      dm.PickOwner();
      TdmGepjarmu::FrameInput in = g1;
      in.model = "Hibatűrő";
      if (!edit) in.plate = "UJ0001";
      dm.SetInput(in);
      dm.DataSetPost1Execute();
      return FailureBoxes().empty();
    };
    const auto check = [&](bool completed, int failed) {
      // A new vehicle has no catalogue model: that message comes first, the failure after it.
      EXPECT_EQ(completed ? 0u : 1u, FailureBoxes().size());
      EXPECT_EQ((edit ? 0u : 1u) + (completed ? 0u : 1u), Boxes().size());
      if (edit) {
        EXPECT_EQ(completed ? "Hibatűrő" : "Kombi", Text(StoredVehicle("G1").GJ_MODELL)) << "write " << failed;
        EXPECT_EQ(completed ? 3u : 2u, StoredLinks("G1").size()) << "write " << failed;
        EXPECT_EQ(completed ? "U02" : "U01", OpenOwner("G1")) << "write " << failed;
      } else {
        const auto vehicles = StoredVehicles();
        EXPECT_EQ(vehiclesBefore + (completed ? 1 : 0), vehicles.size()) << "write " << failed;
        for (const auto& v : vehicles)
          if (Text(v.GJ_RENDSZAM) == "UJ0001") {
            EXPECT_EQ("U02", OpenOwner(Text(v.GJ_ID).c_str()));
          }
        // No link of a vehicle that was not saved.
        std::vector<masterdata::Gepj_ugyfel> all;
        Db().GetAllRec(masterdata::kNaplo, all, masterdata::Gepj_ugyfel::kRecNo);
        EXPECT_EQ(linksBefore.size() + (completed ? 1 : 0), all.size()) << "write " << failed;
      }
    };
    // Edit: the counter, the vehicle, the old link closed, the new link, the commit.
    EXPECT_LE(edit ? 4 : 5, mdtest::RunEveryWriteFailing(connection, station.File(), Db(), save, check));
  }
}

}  // namespace
