// The vehicle tests' station: seeds, the log database, the fixed clocks and stored rows.
#include "VehicleStation.h"

#include "Win/Clock.h"

namespace mdtest {

namespace {

// Opens the seeded client station for the vehicle tests and replaces the server and workplace
// clocks with functions that answer two numbers kept here. A test moves either number through its
// setter, and the installed function gives the new value at its next call. The numbers outlive a
// single test, so OpenVehicles puts both back to kNow before it installs the functions, and
// TearDown takes the functions out again.
int64_t gServerNow = kNow;
int64_t gWorkplaceNow = kNow;

int ServerClock(int32_t, uint32_t* seconds) {
  *seconds = static_cast<uint32_t>(gServerNow);
  return 0;
}

int64_t WorkplaceClock() { return gWorkplaceNow; }

}  // namespace

void VehicleStation::OpenVehicles(bool withVehicles) {
  if (withVehicles)
    Open({kClientsAlap, kClientsNaplo, kVehiclesNaplo, kVehiclesKdb});
  else
    Open({kClientsAlap, kClientsNaplo});
  // A fatal failure inside Open ends only Open, so without this check the lines below would go on
  // with a station that did not open.
  if (HasFatalFailure()) return;
  ASSERT_EQ(0, Db().OpenDb(masterdata::kNaplo));
  ASSERT_TRUE(shared->GetDbDescMap().OpenTablespace("NOXKALAP", masterdata::kAlap));
  SetServerNow(kNow);
  SetWorkplaceNow(kNow);
  DbHandler::SetServerClock(ServerClock);
  win::SetSystemClock(WorkplaceClock);
}

void VehicleStation::TearDown() {
  DbHandler::SetServerClock(nullptr);
  win::SetSystemClock(nullptr);
  ClientStation::TearDown();
}

void VehicleStation::SetServerNow(int64_t seconds) { gServerNow = seconds; }
void VehicleStation::SetWorkplaceNow(int64_t seconds) { gWorkplaceNow = seconds; }

std::vector<masterdata::Gepjarmu> VehicleStation::StoredVehicles() {
  std::vector<masterdata::Gepjarmu> rows;
  Db().GetAllRec(masterdata::kNaplo, rows, masterdata::Gepjarmu::kRecNo);
  return rows;
}

std::vector<masterdata::Gepj_ugyfel> VehicleStation::StoredLinks(const char* vehicleId) {
  std::vector<masterdata::Gepj_ugyfel> all, rows;
  Db().GetAllRec(masterdata::kNaplo, all, masterdata::Gepj_ugyfel::kRecNo);
  for (const auto& link : all)
    if (masterdata::Text(link.GJ_ID) == vehicleId) rows.push_back(link);
  return rows;
}

// An id no row has gives a zeroed record, so its text fields read as empty.
masterdata::Gepjarmu VehicleStation::StoredVehicle(const char* id) {
  for (const auto& v : StoredVehicles())
    if (masterdata::Text(v.GJ_ID) == id) return v;
  return {};
}

TdmGepjarmu::FrameInput VehicleStation::Complete(const TdmGepjarmu& dm) { return dm.Input(); }

}  // namespace mdtest
