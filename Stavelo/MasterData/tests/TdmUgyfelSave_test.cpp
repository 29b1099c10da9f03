// The client save under faults: a workplace killed in the middle of a save leaves the station at
// its last commit, and the station goes on saving.
#include "TdmUgyfel.h"

#include <gtest/gtest.h>

#include <csignal>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ClientStation.h"
#include "TestStation.h"
#include "UserStation.h"

using masterdata::Text;

namespace {

qeltest::ChildProcess* gSelf = nullptr;

// The server clock is read while the client's identifier is drawn, inside the save's transaction
// and after the counter was written: the child says so and waits there to be killed.
int StopInsideTheSave(int32_t, uint32_t* seconds) {
  *seconds = 1700000000;
  gSelf->Send('M');
  gSelf->Receive();
  return 0;
}

// Another workplace: logs in to the station args[0], enters a new client and saves it.
int SaveAndHang(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  int32_t connection = 0;
  if (clitest::Connect(args[0], clitest::kAdminName, masterdata::kAlap, "NOXKALAP", &connection,
                       clitest::kAdminPassword) != 0)
    return 2;
  TdmShared shared;
  shared.SetConnection(connection);
  if (shared.GetDbHandler()->OpenDb(masterdata::kNaplo) != 0) return 3;
  if (!shared.GetDbDescMap().OpenTablespace("NOXKALAP", masterdata::kAlap)) return 4;
  TdmUgyfel dm(&shared);
  dm.SetRightCheck([](long) { return true; });
  dm.Refresh(true);
  dm.DataSetInsert1Execute();
  TdmUgyfel::FrameInput in;
  in.name = "Félbehagyott";
  in.postalCode = in.settlement = in.street = in.houseNumber = "x";
  in.payerItem = 0;
  dm.SetInput(in);
  gSelf = &self;
  DbHandler::SetServerClock(StopInsideTheSave);
  dm.DataSetPost1Execute();
  return 5;
}
const bool kSaveAndHang = qeltest::RegisterChildRole("save-client-and-hang", SaveAndHang);

class ClientSaveFaults : public mdtest::ClientStation {
protected:
  void SetUp() override {
    ClientStation::SetUp();
    OpenClients();
  }
};

TEST_F(ClientSaveFaults, AWorkplaceKilledInTheMiddleOfASaveLeavesTheLastCommit) {
  const int counterBefore = Counter(masterdata::kNaplo, "UGYFEL");
  {
    qeltest::ChildProcess child("save-client-and-hang", {station.File()});
    ASSERT_EQ('M', child.Receive()) << "the child's exit status: " << child.Wait();
    child.Kill();
    EXPECT_EQ(128 + SIGKILL, child.Wait());
  }
  EXPECT_EQ(4u, StoredClients().size());
  EXPECT_EQ(3u, StoredAddresses().size());
  EXPECT_EQ(counterBefore, Counter(masterdata::kNaplo, "UGYFEL")) << "the counter write went with the transaction";

  // This workplace saves on: nothing of the killed one is left holding the station.
  TdmUgyfel dm(shared.get());
  HoldAll();
  dm.SetRightCheck(Rights());
  dm.Refresh(true);
  dm.DataSetInsert1Execute();
  TdmUgyfel::FrameInput in;
  in.name = "Befejezett";
  in.postalCode = in.settlement = in.street = in.houseNumber = "y";
  in.payerItem = 1;
  dm.SetInput(in);
  dm.DataSetPost1Execute();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(5u, StoredClients().size());
  EXPECT_EQ(4u, StoredAddresses().size());
}

}  // namespace
