// A private PostgreSQL cluster for the tests: initdb into a temporary folder, the server
// listening only on a Unix socket in that folder (mode 0700) on a free port, password logins
// from a password file there. Started once for a ctest run by the fixture tool
// (qeldb-test-cluster start/stop), or by the first test of a program run by hand, which stops
// it at exit. As root, initdb and the server run under the unprivileged account that
// `scripts/install-deps test` creates.
#pragma once

#include <cstdint>
#include <string>

struct pg_conn;

namespace qeldbtest {

class PgCluster {
public:
  // Starts a new cluster in a new temporary folder; throws std::runtime_error saying why not.
  // A throw-away cluster may lose its last commits when its server stops at once; one that is
  // to be stopped so (Halt) keeps every commit it answered (`keepsCommits`), and holds the answer
  // of a commit whose transaction set synchronous_commit to on, for ever: committed, unanswered.
  static PgCluster Start(bool keepsCommits = false);
  // The cluster a state file names, when it answers; false otherwise.
  static bool Attach(const std::string& stateFile, PgCluster& out);
  // The cluster of this process: the one of the ctest run, else one started now and stopped at
  // exit. Points libpq's environment (host, port, user, password file) at it. Throws when no
  // cluster can be had.
  static PgCluster& Shared();

  // Whether the process is past the end of main (its exit handlers run): the client libraries
  // may be torn down by then, so nothing asks a server any more. The run's cluster goes away whole.
  static bool Exiting();

  // Stops the server and removes the folder.
  void Stop();
  // Stops the server at once, as `pg_ctl stop -m immediate` does (every session cut, nothing
  // shut down in order), keeping its folder; Resume starts it again on the same port. Only for
  // a cluster of the test's own (Start), never the run's shared one.
  void Halt();
  void Resume();
  void WriteState(const std::string& stateFile) const;

  // A new empty database owned by the station role; its server address for the user block
  // ("postgresql:///NAME", host and port from the environment).
  std::string NewDatabase();
  void DropDatabase(const std::string& address);
  // Runs SQL as the cluster's administrator in `database`; the first value of the first row.
  std::string Admin(const std::string& sql, const std::string& database = "postgres") const;
  // The database a server address of NewDatabase names.
  static std::string DatabaseOf(const std::string& address);
  // Every later commit of a transaction that wrote a row of `table` ("SCHEMA"."TABLE") of the
  // database runs the PL/pgSQL `statement` inside its COMMIT (a deferred trigger of the test's
  // own); an empty statement drops it.
  void AtCommit(const std::string& database, const std::string& table, const std::string& statement) const;
  // Until a session of the database waits with `event` (pg_stat_activity's wait_event) inside its
  // COMMIT; false when none did within 30 s.
  bool WaitInCommit(const std::string& database, const std::string& event) const;
  // A name for a new database no other has taken, as NewDatabase gives it.
  std::string NewName();

  // The administrator's connection to one database for many statements (each Admin call logs in
  // anew); closed with the object, before which the database cannot be dropped or copied.
  class Session {
  public:
    Session(const PgCluster& cluster, const std::string& database);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    // As Admin: the first value of the first row; throws with the server's message.
    std::string Run(const std::string& sql);

  private:
    pg_conn* connection_;
  };

  const std::string& Dir() const { return dir_; }
  int Port() const { return port_; }
  std::string LogFile() const { return dir_ + "/server.log"; }
  std::string PasswordFile() const { return dir_ + "/pgpass"; }
  // The station role's password, as the password file holds it.
  const std::string& StationPassword() const { return stationPassword_; }
  // Sets PGHOST, PGPORT, PGUSER and PGPASSFILE for this cluster, and clears the other settings
  // libpq would take from the environment.
  void Export() const;

  static constexpr const char* kAdminRole = "qeladmin";
  static constexpr const char* kStationRole = "qelstation";

private:
  std::string dir_;
  int port_ = 0;
  std::string adminPassword_, stationPassword_;
  int next_ = 0;
};

}  // namespace qeldbtest
