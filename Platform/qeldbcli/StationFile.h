// Creation of a new station file: the catalogue of its databases with their dictionaries, one
// table per record type with an index per key, the store's private tables and the first user.
// The rows the databases start with are loaded afterwards through the library (SeedLoader.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Dictionary.h"

namespace qeldb {

struct CatalogueEntry;
class Backend;

struct DatabaseSource {
  std::string name;
  int32_t number = -1;
  int32_t version[4] = {0, 0, 0, 0};
  bool external = false;            // another product's database: listed, never created
  std::vector<uint8_t> dictionary;  // the compiled dictionary; empty for external ones
};

// The first user of the system database's user table: id 1 from the counter "SYSDB_DBUSER",
// enabled, name scrambled with `securityKey`.
struct FirstUser {
  std::string name;          // at most 31 bytes
  std::string passwordHash;  // as HashPassword makes it
  std::string securityKey;
};

// Creates `path` (which must not exist yet, mode 0600). Answers an empty text or what failed;
// on failure nothing is left at `path`.
std::string CreateStationFile(const std::string& path, const std::vector<DatabaseSource>& databases,
                              const FirstUser* firstUser = nullptr);

// Creates a station in the existing PostgreSQL database at `address` (a libpq URI or
// "service=NAME"): the private schema with the catalogue, one schema per database, the first
// user. Refuses a database that holds a station already. Answers an empty text or what failed;
// on failure nothing is left behind.
std::string CreateServerStation(const std::string& address, const std::vector<DatabaseSource>& databases,
                                const FirstUser* firstUser = nullptr);
// Whether the PostgreSQL database at `address` holds a station: 1 it does, 0 it does not, -1 it
// cannot be reached (`why` says why).
int ServerHoldsStation(const std::string& address, std::string* why);
// Removes the station made by CreateServerStation (its schemas and everything in them).
std::string DropServerStation(const std::string& address);

// The dictionaries of `databases` in their order (none for an external one) after the checks
// every new station makes: plain names that `nameFits`, none listed twice, each dictionary
// readable and passing `dictionaryFits` (an empty text, or why not). Answers an empty text or
// what failed.
std::string ReadSourceDictionaries(const std::vector<DatabaseSource>& databases,
                                   std::vector<std::optional<Dictionary>>& dicts,
                                   const std::function<bool(const std::string&)>& nameFits,
                                   const std::function<std::string(const Dictionary&)>& dictionaryFits);

// Writes the first user through an open store, in one transaction of its own.
std::string WriteFirstUser(Backend& store, const std::vector<DatabaseSource>& databases, const FirstUser& firstUser);

// Holds an opened file's catalogue to the rule its creation applies: plain names (they reach
// SQL as table names), none twice. Throws StoreError 10070, as for a file that is no station file.
void CheckCatalogue(const std::vector<CatalogueEntry>& catalogue);

}  // namespace qeldb
