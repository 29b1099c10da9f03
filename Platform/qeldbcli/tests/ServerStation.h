// A station on a database of the tests' own PostgreSQL cluster, read past the client library as
// SqliteStation reads a station file: the rows per table (named "DATABASE$TABLE" as in a file, the
// file blobs as the file's blob table), the bytes of the file blobs and an order-free digest of
// every table's content; and the server form of the kill loops on handed stations, each run on a
// copy of one seeded station, so a loop pays the seeding once. Users compile PgCluster.cpp and
// link libpq and libsodium.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "HandedStation.h"
#include "PgCluster.h"
#include "RunTool.h"

namespace qeltest {

class ServerStation {
public:
  static constexpr const char* kBlobs = "qeldb_fileblob";

  explicit ServerStation(const std::string& address) : database_(address.substr(address.rfind('/') + 1)) {}

  // A new database seeded by the creation tool (with `more` of its options, say attachments); its
  // address, "" when the tool failed.
  static std::string Seeded(const std::string& tool, const std::vector<std::string>& seeds,
                            const std::vector<std::string>& more = {}) {
    qeldbtest::PgCluster& cluster = qeldbtest::PgCluster::Shared();
    const std::string address = cluster.NewDatabase();
    // As LoadSeeds dates a file station's demo rows.
    ::setenv("QELDB_CREATE_TIME", "1797678000", 0);
    std::vector<std::string> args;
    for (const std::string& seed : seeds) args.insert(args.end(), {"--seed", seed});
    args.insert(args.end(), more.begin(), more.end());
    args.insert(args.end(), {"--server", address});
    if (RunQuietly(tool, std::move(args))) return address;
    cluster.DropDatabase(address);
    return "";
  }
  // A new database holding what the one at `address` holds (no one may be connected to it).
  static std::string CopyOf(const std::string& address) {
    qeldbtest::PgCluster& cluster = qeldbtest::PgCluster::Shared();
    const std::string copy = cluster.NewDatabase();
    const std::string name = copy.substr(copy.rfind('/') + 1);
    cluster.DropDatabase(copy);
    cluster.Admin("CREATE DATABASE " + name + " OWNER " + qeldbtest::PgCluster::kStationRole + " TEMPLATE " +
                  address.substr(address.rfind('/') + 1));
    return copy;
  }
  static void Drop(const std::string& address) { qeldbtest::PgCluster::Shared().DropDatabase(address); }

  // SQL run as the cluster's administrator on this station: the first value of the first row.
  std::string Sql(const std::string& sql) const { return qeldbtest::PgCluster::Shared().Admin(sql, database_); }

  std::map<std::string, long> RowCounts() const {
    std::map<std::string, long> counts;
    std::istringstream lines(Tables("count(*)::text"));
    for (std::string line; std::getline(lines, line);) {
      const size_t tab = line.find('\t');
      if (tab != std::string::npos) counts[line.substr(0, tab)] = std::stol(line.substr(tab + 1));
    }
    return counts;
  }
  long BlobBytes() const {
    return std::stol(Sql("SELECT coalesce(sum(length(data)), 0) FROM \"qeldb$\".fileblob"));
  }
  // Each table's rows hashed one by one and the hashes taken in order, so the order rows come in
  // does not matter.
  std::string Digest() const { return Tables("coalesce(md5(string_agg(md5(t::text), '' ORDER BY md5(t::text))), '')"); }

private:
  // One line "NAME\tVALUE" per table, VALUE the aggregate over its rows `t`, in the order of names.
  std::string Tables(const std::string& aggregate) const {
    const std::string each = Sql(
        "SELECT string_agg(format('SELECT %L AS n, (SELECT ' || $a$" + aggregate +
        "$a$ || ' FROM %I.%I t) AS v', CASE WHEN table_schema = 'qeldb$' THEN '" + kBlobs +
        "' ELSE table_schema || '$' || table_name END, table_schema, table_name), ' UNION ALL ') "
        "FROM information_schema.tables WHERE table_type = 'BASE TABLE' AND "
        "(table_schema NOT IN ('pg_catalog', 'information_schema', 'qeldb$') OR "
        "(table_schema = 'qeldb$' AND table_name = 'fileblob'))");
    return Sql("SELECT string_agg(n || E'\\t' || v, E'\\n' ORDER BY n) FROM (" + each + ") AS u");
  }

  std::string database_;
};

// The kill loops' server stations: each run's workplace gets the address of a new copy of the
// seeded station (before n) and hands it back; the server keeps each transaction whole itself, so
// what a run left is seen by the rows alone. The copy is dropped after the run.
struct ServerStations {
  using Reader = ServerStation;
  std::string seeded;
  std::vector<std::string> NewStation() const { return {ServerStation::CopyOf(seeded)}; }
  void Check(const std::string&) const {}
  void Remove(const std::vector<std::string>& handed) const {
    if (handed.empty()) return;
    ServerStation::Drop(handed.front());
    std::error_code ec;
    for (size_t i = 1; i < handed.size(); ++i) std::filesystem::remove_all(handed[i], ec);
  }
};

// Runs `loop` with the server stations of a station seeded with `seeds` (its first user made with
// the installation's settings a `Settings`, say clitest::UserStation, lends), and drops it; skips
// the test when no server can be started.
template <class Settings, class Loop>
void OnASeededServerStation(const std::string& tool, const std::vector<std::string>& seeds, Loop loop) {
  try {
    qeldbtest::PgCluster::Shared();
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no PostgreSQL server could be started: " << e.what();
  }
  std::string seeded;
  {
    const Settings settings;
    seeded = ServerStation::Seeded(tool, seeds);
  }
  ASSERT_FALSE(seeded.empty());
  loop(ServerStations{seeded});
  ServerStation::Drop(seeded);
}

}  // namespace qeltest
