// The client tests' station: the master-data station with the client seeds, the log database
// open beside it, the master-data table space open for the payer types, the postal codes loaded,
// and a rights check the test sets.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "MasterStation.h"
#include "QelCliStl/Iranyitoszam.h"
#include "TdmUgyfel.h"

namespace mdtest {

inline constexpr const char* kClientsAlap = "NOXKALAP.clients.seed";
inline constexpr const char* kClientsNaplo = "NOXKNAPLO.clients.seed";

class ClientStation : public MasterStation {
protected:
  // Seeds the clients (only the master-data side when `withClients` is false), logs in and opens
  // what the page needs.
  void OpenClients(bool withClients = true);
  // Every right of the page, or the set given.
  void HoldAll() { held = {39, 40, 41, 42, 43, 44, 45, 46, 47}; }
  // The clients opened for a user who holds every right of the page (the frames' tests).
  void OpenHoldingAll() {
    OpenClients();
    if (!HasFatalFailure()) HoldAll();
  }
  TdmUgyfel::RightCheck Rights() {
    return [this](long n) { return held.count(n) != 0; };
  }

  // Rows as stored.
  std::vector<masterdata::Ugyfel> StoredClients();
  std::vector<masterdata::Cimek> StoredAddresses();
  std::vector<masterdata::Elerhetoseg> StoredContacts();
  std::vector<masterdata::Ugyf_eler> StoredLinks();
  // The counter's next value; 0 when there is none.
  int Counter(int kind, const char* name);

  std::set<long> held;
  Iranyitoszam postalCodes;
};

}  // namespace mdtest
