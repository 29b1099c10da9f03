// The master-data tests' station: seeds loaded by the creation tool, then the login.
#include "MasterStation.h"

#include <stdexcept>

#include "RunTool.h"
#include "SeedText.h"
#include "SharedOnStation.h"
#include "TestStation.h"

namespace mdtest {

// Builds the station in which the tests run: Open turns seed names into paths and fills the shared
// module and connection. SeedText writes to the station file without a login, while MarkDeleted
// goes through Db() and so needs Open first. OpenOtherWorkplace makes a second login for a child
// process.
void MasterStation::Open(std::initializer_list<const char*> seedFiles) {
  std::vector<std::string> seeds;
  for (const char* name : seedFiles) seeds.push_back(std::string(MASTERDATA_TEST_SEEDS) + "/" + name);
  ASSERT_NO_FATAL_FAILURE(qeltest::OpenSharedOnStation(station, seeds, {21, 23}, shared, connection));
}

bool MasterStation::SeedText(const std::string& text) { return qeltest::LoadSeedText(seeds, text, station.File()); }

// Reads each row whole before writing it, so only the deleted flag changes. An identifier that
// isn't found ends the call there, with the earlier ones already marked.
void MasterStation::MarkDeleted(std::initializer_list<const char*> ids) {
  for (const char* id : ids) {
    masterdata::Dolgozo rec{};
    masterdata::SetText(rec.DOL_ID, id);
    ASSERT_EQ(0, Db().FindRec(masterdata::kAlap, rec, rec.kRecNo, masterdata::Dolgozo::Fld::DOL_ID)) << id;
    rec.DOL_TOROLT = 1;
    ASSERT_EQ(0, Db().ModRec(masterdata::kAlap, rec, rec.kRecNo, masterdata::Dolgozo::Fld::DOL_ID)) << id;
  }
}

int OpenOtherWorkplace(const std::string& file, TdmShared& shared) {
  int32_t connection = 0;
  if (clitest::Connect(file, clitest::kAdminName, masterdata::kAlap, "NOXKALAP", &connection,
                       clitest::kAdminPassword) != 0)
    return 2;
  shared.SetConnection(connection);
  if (shared.GetDbHandler()->OpenDb(masterdata::kNaplo) != 0) return 3;
  return 0;
}

}  // namespace mdtest
