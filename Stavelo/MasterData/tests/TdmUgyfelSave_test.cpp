// The client save under faults: a workplace killed in the middle of a save leaves the station at
// its last commit, and the station goes on saving; every write of a new or edited client's save
// failing in turn leaves all of it or none, in a sound file.
#include "TdmUgyfel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ClientStation.h"
#include "SaveFaults.h"
#include "TestStation.h"
#include "UserStation.h"

using masterdata::Text;

namespace {

// The server clock is read while the client's identifier is drawn, inside the save's transaction
// and after the counter was written: the child says so and waits there to be killed.
int StopInsideTheSave(int32_t, uint32_t* seconds) {
  *seconds = 1700000000;
  mdtest::HangInsideTheSave();
  return 0;
}

// Another workplace: enters a new client and saves it.
int SaveAndHang(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  return mdtest::SaveAndHang<TdmUgyfel>(
      self, args,
      [](TdmShared& shared) { return shared.GetDbDescMap().OpenTablespace("NOXKALAP", masterdata::kAlap) ? 0 : 4; },
      [](TdmUgyfel& dm) {
        dm.DataSetInsert1Execute();
        TdmUgyfel::FrameInput in;
        in.name = "Félbehagyott";
        in.postalCode = in.settlement = in.street = in.houseNumber = "x";
        in.payerItem = 0;
        dm.SetInput(in);
        return 0;
      },
      [] { DbHandler::SetServerClock(StopInsideTheSave); });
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
  ASSERT_NO_FATAL_FAILURE(mdtest::KillInsideTheSave("save-client-and-hang", station.File()));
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

TEST_F(ClientSaveFaults, EveryFailingWriteOfASaveLeavesAllOfItOrNone) {
  HoldAll();
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "an edited client" : "a new client");
    TdmUgyfel dm(shared.get());
    dm.SetRightCheck(Rights());
    dm.Refresh(true);
    const size_t clientsBefore = StoredClients().size();
    const size_t addressesBefore = StoredAddresses().size();
    const auto save = [&] {
      if (edit) {
        dm.GoFirst();
        dm.GoNext();  // Béta Bt., U02
        TdmUgyfel::FrameInput in;
        in.name = "Béta és Fiai";
        in.postalCode = "9021";
        in.settlement = "Győr";
        in.street = "Új utca";
        in.houseNumber = "9";
        in.payerItem = 1;
        dm.SetInput(in);
        dm.DataSetEdit1Execute();
      } else {
        dm.DataSetInsert1Execute();
        TdmUgyfel::FrameInput in;
        in.name = "Gamma Kft.";
        in.postalCode = in.settlement = in.street = in.houseNumber = "g";
        in.payerItem = 0;
        dm.SetInput(in);
      }
      dm.DataSetPost1Execute();
      return Boxes().empty();
    };
    const auto check = [&](bool completed, int failed) {
      if (!completed) {
        ASSERT_EQ(1u, Boxes().size());
        EXPECT_NE(std::string::npos, Boxes()[0].caption.find(" Ugyfél mentés..."));
      }
      const auto clients = StoredClients();
      const auto addresses = StoredAddresses();
      if (edit) {
        masterdata::Ugyfel u{};
        for (const auto& c : clients)
          if (Text(c.UF_ID) == "U02") u = c;
        masterdata::Cimek a{};
        for (const auto& c : addresses)
          if (Text(c.CIM_ID) == "C02") a = c;
        EXPECT_EQ(completed ? "Béta és Fiai" : "Béta Bt.", Text(u.UF_NEV)) << "write " << failed;
        EXPECT_EQ(completed ? "Új utca" : "Baross út", Text(a.CIM_KOZTER)) << "write " << failed;
      } else {
        EXPECT_EQ(clientsBefore + (completed ? 1 : 0), clients.size()) << "write " << failed;
        EXPECT_EQ(addressesBefore + (completed ? 1 : 0), addresses.size()) << "write " << failed;
      }
    };
    // New: two counters (each read and rewritten or made), the address, the client, the commit.
    EXPECT_LE(edit ? 2 : 4, mdtest::RunEveryWriteFailing(connection, station.File(), Db(), save, check));
  }
}

}  // namespace
