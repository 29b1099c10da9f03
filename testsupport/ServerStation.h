// A station on a database of the tests' own PostgreSQL cluster, read past the client library as
// SqliteStation reads a station file: the rows per table (named "DATABASE$TABLE" as in a file, the
// file blobs as the file's blob table), the bytes of the file blobs and a digest that changes with
// every committed write; and the server form of the kill loops on handed stations, each run on a
// copy of one seeded station, so a loop pays the seeding once. The one maker of seeded server
// stations. Users compile Platform/qeldbcli/tests/PgCluster.cpp, include its folder and link libpq
// and libsodium.
#pragma once

#include <map>
#include <memory>
#include <optional>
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

  // A new database of `cluster` (the run's shared one unless a test runs its own) seeded by the
  // creation tool (with `more` of its options, say attachments); its address, "" when the tool
  // failed.
  static std::string Seeded(const std::string& tool, const std::vector<std::string>& seeds,
                            const std::vector<std::string>& more = {},
                            qeldbtest::PgCluster& cluster = qeldbtest::PgCluster::Shared()) {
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
    Sessions().erase(address.substr(address.rfind('/') + 1));
    const std::string name = cluster.NewName();
    cluster.Admin("CREATE DATABASE " + name + " OWNER " + qeldbtest::PgCluster::kStationRole + " TEMPLATE " +
                  address.substr(address.rfind('/') + 1));
    return "postgresql:///" + name;
  }
  static void Drop(const std::string& address) {
    Sessions().erase(address.substr(address.rfind('/') + 1));
    qeldbtest::PgCluster::Shared().DropDatabase(address);
  }

  // SQL run as the cluster's administrator on this station: the first value of the first row.
  // Every reader of the station shares one connection (the server then knows its tables
  // already), closed when CopyOf copies the station or Drop drops it. Each statement reads in a
  // snapshot of its own, also what it runs inside.
  std::string Sql(const std::string& sql) const {
    std::unique_ptr<qeldbtest::PgCluster::Session>& session = Sessions()[database_];
    if (!session) {
      session = std::make_unique<qeldbtest::PgCluster::Session>(qeldbtest::PgCluster::Shared(), database_);
      session->Run("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    }
    return session->Run(sql);
  }

  // The row counts and the digest come from one reading of every table, made when the first of
  // them is asked for: a reader reads the station as it stands then (make another to read it
  // again).
  std::map<std::string, long> RowCounts() const {
    std::map<std::string, long> counts;
    std::istringstream lines(State());
    for (std::string line; std::getline(lines, line);) {
      const size_t tab = line.find('\t');
      if (tab != std::string::npos) counts[line.substr(0, tab)] = std::stol(line.substr(tab + 1));
    }
    return counts;
  }
  long BlobBytes() const { return std::stol(Sql("SELECT coalesce(sum(length(data)), 0) FROM \"qeldb$\".fileblob")); }
  // Each table's row count and the newest transaction that wrote one of its rows: whatever a
  // transaction commits into a table (a row added, changed or removed) changes it, and nothing
  // else does, without reading every row's content.
  std::string Digest() const { return State(); }

private:
  // The administrator's connection to each station read, by database; never destroyed, so a
  // process's exit closes them whatever its other statics did.
  static std::map<std::string, std::unique_ptr<qeldbtest::PgCluster::Session>>& Sessions() {
    static auto* sessions = new std::map<std::string, std::unique_ptr<qeldbtest::PgCluster::Session>>;
    return *sessions;
  }

  const std::string& State() const {
    if (!state_) state_ = Tables("count(*) || ':' || coalesce(max(t.xmin::text::bigint), 0)");
    return *state_;
  }

  // One line "NAME\tVALUE" per table, VALUE the aggregate over its rows `t`, in the order of names.
  // Each table's aggregate is a statement of its own run by the server inside the one reading: a
  // single statement over every table takes the planner far longer than reading them. The
  // reader's session reads in one snapshot all the same (Sql).
  std::string Tables(const std::string& aggregate) const {
    return Sql("SELECT string_agg(n || E'\\t' || (xpath('/row/v/text()', query_to_xml(format('SELECT ' || " +
               Quoted(aggregate) +
               " || ' AS v FROM %I.%I t', table_schema, table_name), false, true, '')))[1]::text, E'\\n' ORDER BY n) "
               "FROM (SELECT CASE WHEN table_schema = 'qeldb$' THEN '" +
               std::string(kBlobs) +
               "' ELSE table_schema || '$' || table_name END AS n, table_schema, table_name "
               "FROM information_schema.tables WHERE table_type = 'BASE TABLE' AND "
               "(table_schema NOT IN ('pg_catalog', 'information_schema', 'qeldb$') OR "
               "(table_schema = 'qeldb$' AND table_name = 'fileblob'))) AS u");
  }
  static std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
  }

  std::string database_;
  mutable std::optional<std::string> state_;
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
