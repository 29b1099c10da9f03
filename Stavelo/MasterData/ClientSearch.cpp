// The client search's read: the clients joined to their addresses in one read, each client once
// with the address its own look-up by identifier would find (the identifier is the address's
// unique key), or by name alone when the address key cannot be defined.
#include "ClientSearch.h"

#include "DbHandler/DbHandler.h"

namespace masterdata {

namespace {

// The clients' identifier and name, then the address's cells.
const std::vector<DbHandler::JoinMember>& ClientAddressJoin() {
  static const std::vector<DbHandler::JoinMember> join = {
      {kNaplo,
       Ugyfel::kRecNo,
       Ugyfel::Fld::UF_NEV,
       0,
       0,
       {{Ugyfel::Fld::UF_ID, sizeof Ugyfel::UF_ID}, {Ugyfel::Fld::UF_NEV, sizeof Ugyfel::UF_NEV}}},
      {kAlap,
       Cimek::kRecNo,
       Cimek::Fld::CIM_ID,
       0,
       Ugyfel::Fld::CIM_ID,
       {{Cimek::Fld::CIM_IRSZAM, sizeof Cimek::CIM_IRSZAM},
        {Cimek::Fld::CIM_TELEPULES, sizeof Cimek::CIM_TELEPULES},
        {Cimek::Fld::CIM_KOZTER, sizeof Cimek::CIM_KOZTER},
        {Cimek::Fld::CIM_HAZSZAM, sizeof Cimek::CIM_HAZSZAM}}}};
  return join;
}

}  // namespace

int SearchClients(DbHandler& db, const std::string& typed, std::vector<ClientSearchRow>& rows) {
  rows.clear();
  const DbHandler::ReadSnapshot snapshot(db);
  // The typed text is only ever the value of the name key.
  Ugyfel from{};
  SetText(from.UF_NEV, typed);
  // Without the address key no address can be read: every client by its name alone.
  if (db.DefineKey(kAlap, Cimek::kRecNo, Cimek::Fld::CIM_ID) != 0) {
    std::vector<Ugyfel> clients;
    if (const int rc = db.FindGreater(kNaplo, from, clients, Ugyfel::kRecNo, Ugyfel::Fld::UF_NEV); rc != 0) return rc;
    rows.reserve(clients.size());
    for (const Ugyfel& client : clients) rows.push_back({Text(client.UF_ID), {Text(client.UF_NEV)}});
    return 0;
  }
  const int rc = db.FindJoined(QELDB_JOIN_AT_LEAST, from, ClientAddressJoin(), [&rows](const DbHandler::JoinedRow& r) {
    ClientSearchRow& row = rows.emplace_back();
    row.id = r.Text(0, 0);
    const bool address = r.Present(1);
    row.cells.reserve(address ? 5 : 1);
    row.cells.push_back(r.Text(0, 1));
    if (address)
      for (size_t field = 0; field < 4; ++field) row.cells.push_back(r.Text(1, field));
  });
  if (rc != 0) rows.clear();
  return rc;
}

}  // namespace masterdata
