// The client tests' station: seeds, the log database, the payer types' table space and the
// postal codes.
#include "ClientStation.h"

#include "QelCliStl/DbDesc.h"

namespace mdtest {

// Opens the station with the client seeds, then the log database beside it, and loads the postal
// codes through the table space description of the payer types. The Stored readers and Counter
// work through the handler that this leaves in the shared module, so OpenClients has to run before
// them.
void ClientStation::OpenClients(bool withClients) {
  if (withClients)
    Open({kClientsAlap, kClientsNaplo});
  else
    Open({kClientsAlap});
  // A fatal failure in Open returns only from Open; without this test the lines below would go on
  // with a half-opened station.
  if (HasFatalFailure()) return;
  ASSERT_EQ(0, Db().OpenDb(masterdata::kNaplo));
  ASSERT_TRUE(shared->GetDbDescMap().OpenTablespace("NOXKALAP", masterdata::kAlap));
  DbDescription copy(*shared->GetDbDescMap().GetDescriptor("NOXKALAP"));
  postalCodes.Load(copy);
}

std::vector<masterdata::Ugyfel> ClientStation::StoredClients() {
  std::vector<masterdata::Ugyfel> rows;
  Db().GetAllRec(masterdata::kNaplo, rows, masterdata::Ugyfel::kRecNo);
  return rows;
}

std::vector<masterdata::Cimek> ClientStation::StoredAddresses() {
  std::vector<masterdata::Cimek> rows;
  Db().GetAllRec(masterdata::kAlap, rows, masterdata::Cimek::kRecNo);
  return rows;
}

std::vector<masterdata::Elerhetoseg> ClientStation::StoredContacts() {
  std::vector<masterdata::Elerhetoseg> rows;
  Db().GetAllRec(masterdata::kAlap, rows, masterdata::Elerhetoseg::kRecNo);
  return rows;
}

std::vector<masterdata::Ugyf_eler> ClientStation::StoredLinks() {
  std::vector<masterdata::Ugyf_eler> rows;
  Db().GetAllRec(masterdata::kNaplo, rows, masterdata::Ugyf_eler::kRecNo);
  return rows;
}

// Goes in with just the table name set and comes back with the whole counter row. Every non-zero
// find code gives 0, not only a missing row.
int ClientStation::Counter(int kind, const char* name) {
  dbs::noxkalap::NOXKALAPSYS rec{};
  masterdata::SetText(rec.TABLE_NAME, name);
  if (Db().FindRec(kind, rec, 10000, 0) != 0) return 0;
  return rec.NEXTID;
}

}  // namespace mdtest
