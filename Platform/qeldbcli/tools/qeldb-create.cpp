// qeldb-create: makes a new, empty station database file from the schema compiled out of db/:
// every own database with its dictionary and tables, and the system database's list of all of
// them. Refuses to touch an existing file.
//   qeldb-create FILE
#include <cstdio>
#include <string>
#include <vector>

#include "DbSchema/Databases.h"
#include "StationFile.h"

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: qeldb-create FILE\n");
    return 2;
  }
  std::vector<qeldb::DatabaseSource> sources;
  for (size_t i = 0; i < dbs::kDatabaseCount; ++i) {
    const dbs::DatabaseInfo& info = dbs::kDatabases[i];
    qeldb::DatabaseSource src;
    src.name = info.name;
    src.number = info.number;
    for (int k = 0; k < 4; ++k) src.version[k] = info.version[k];
    // A database listed as own whose DDL is not written yet is left out until it is.
    src.external = info.external;
    if (!info.external && info.dictionary == nullptr) continue;
    if (info.dictionary) src.dictionary.assign(info.dictionary, info.dictionary + info.dictionarySize);
    sources.push_back(std::move(src));
  }
  const std::string failure = qeldb::CreateStationFile(argv[1], sources);
  if (!failure.empty()) {
    std::fprintf(stderr, "qeldb-create: %s\n", failure.c_str());
    return 1;
  }
  return 0;
}
