// The client search's read without its window: the clients whose name sorts at or after the typed
// text, each with its address, in one joined read of both tables.
#pragma once

#include <string>
#include <vector>

#include "MasterData.h"

class DbHandler;

namespace masterdata {

// One listed client: its identifier and its cells, the name and, when its address was read, the
// postal code, settlement, street and house number.
struct ClientSearchRow {
  std::string id;
  std::vector<std::string> cells;
  bool operator==(const ClientSearchRow& other) const { return id == other.id && cells == other.cells; }
};

// The rows for `typed` in the name key's order, namesakes in the order they were stored. A client
// without an address row lists its name alone, and so does every client when the address key
// cannot be defined (the master-data database is not open). 0, or the code of the failed read
// (nothing listed; 10002 when no name sorts at or after the text).
int SearchClients(DbHandler& db, const std::string& typed, std::vector<ClientSearchRow>& rows);

}  // namespace masterdata
