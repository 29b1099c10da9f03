// The test cluster: made with the server binaries found at build time, run under the account of
// scripts/install-deps test when the tests run as root, torn down with its folder. Passwords are made
// up per cluster and live only in its password file (0600).
#include "PgCluster.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sodium.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <grp.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace qeldbtest {

namespace {

// The account the server runs under when the tests run as root (scripts/install-deps test makes it).
constexpr const char* kServerAccount = "qelpg";

std::string Bin(const std::string& tool) { return std::string(QELDB_PG_BINDIR) + "/" + tool; }

std::string RandomWord(size_t n) {
  if (sodium_init() < 0) throw std::runtime_error("sodium");
  static const char kChars[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghjkmnpqrstuvwxyz23456789";
  std::string s;
  for (size_t i = 0; i < n; ++i) s += kChars[randombytes_uniform(sizeof kChars - 1)];
  return s;
}

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  if (fd >= 0) close(fd);
  if (port == 0) throw std::runtime_error("no free port");
  return port;
}

struct Account {
  bool switchUser = false;
  uid_t uid = 0;
  gid_t gid = 0;
};

Account ServerAccount() {
  Account a;
  if (geteuid() != 0) return a;
  const passwd* pw = getpwnam(kServerAccount);
  if (pw == nullptr)
    throw std::runtime_error(std::string("running as root, but the account ") + kServerAccount +
                             " the test server runs under is missing: run scripts/install-deps test");
  a.switchUser = true;
  a.uid = pw->pw_uid;
  a.gid = pw->pw_gid;
  return a;
}

// Runs a server tool (as the server account when root), its output appended to `log`.
void Run(const std::vector<std::string>& args, const std::string& log) {
  const Account acc = ServerAccount();
  const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (out < 0) throw std::runtime_error("cannot open " + log);
  if (acc.switchUser && fchown(out, acc.uid, acc.gid) != 0) {
    close(out);
    throw std::runtime_error("cannot hand " + log + " over");
  }
  std::vector<char*> argv;
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    if (dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(126);
    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0) dup2(null, 0);
    if (acc.switchUser && (setgroups(0, nullptr) != 0 || setgid(acc.gid) != 0 || setuid(acc.uid) != 0)) _exit(125);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    throw std::runtime_error(args[0] + " failed (" + std::to_string(status) + "):\n" + text.str());
  }
}

void WriteFile(const std::string& path, const std::string& text, const Account& owner) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot write " + path);
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                  (!owner.switchUser || fchown(fd, owner.uid, owner.gid) == 0);
  close(fd);
  if (!ok) throw std::runtime_error("cannot write " + path);
}

struct ConnFree {
  void operator()(PGconn* c) const { PQfinish(c); }
};

std::unique_ptr<PGconn, ConnFree> AdminConnection(const std::string& dir, int port, const std::string& database) {
  const std::string portText = std::to_string(port), passfile = dir + "/pgpass";
  const char* keys[] = {"host", "port", "user", "dbname", "passfile", "connect_timeout", nullptr};
  const char* values[] = {dir.c_str(), portText.c_str(), PgCluster::kAdminRole, database.c_str(), passfile.c_str(),
                          "30",        nullptr};
  std::unique_ptr<PGconn, ConnFree> c(PQconnectdbParams(keys, values, 0));
  if (!c || PQstatus(c.get()) != CONNECTION_OK)
    throw std::runtime_error("cannot reach the test server: " + std::string(c ? PQerrorMessage(c.get()) : ""));
  return c;
}

PgCluster* shared = nullptr;
bool exiting = false;

void StopShared() {
  if (shared) shared->Stop();
}

}  // namespace

PgCluster PgCluster::Start(bool keepsCommits) {
  const Account acc = ServerAccount();
  char tmpl[] = "/tmp/qelpgXXXXXX";
  if (mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp");
  PgCluster c;
  c.dir_ = tmpl;
  try {
    // The socket lives here: nobody but the server's account (and root) may reach it.
    if (chmod(c.dir_.c_str(), 0700) != 0 || (acc.switchUser && chown(c.dir_.c_str(), acc.uid, acc.gid) != 0))
      throw std::runtime_error("cannot make " + c.dir_ + " private");
    c.port_ = FreePort();
    c.adminPassword_ = RandomWord(24);
    c.stationPassword_ = RandomWord(24);
    WriteFile(c.dir_ + "/adminpw", c.adminPassword_ + "\n", acc);
    const std::string log = c.dir_ + "/tools.log";
    Run({Bin("initdb"), "-D", c.dir_ + "/data", "-U", kAdminRole, "--pwfile=" + c.dir_ + "/adminpw", "-E", "UTF8",
         "--locale=C", "--auth=scram-sha-256", "--no-sync", "--no-instructions"},
        log);
    std::filesystem::remove(c.dir_ + "/adminpw");
    std::ofstream conf(c.dir_ + "/data/postgresql.conf", std::ios::app);
    conf << "listen_addresses = ''\n"
         << "unix_socket_directories = '" << c.dir_ << "'\n"
         << "unix_socket_permissions = 0700\n"
         << "port = " << c.port_ << "\n"
         << "max_connections = 200\n"
         // A throw-away cluster: durability only costs time here. The machine never crashes under
         // it, so written is kept: a server stopped at once keeps each commit it answered only
         // when it writes the commit before the answer.
         << "fsync = off\nfull_page_writes = off\n"
         << "synchronous_commit = " << (keepsCommits ? "local" : "off") << "\n";
    // A standby that never comes: a transaction that asks to wait for it (synchronous_commit set
    // to on within it) has committed once it waits, and its answer is never sent.
    if (keepsCommits) conf << "synchronous_standby_names = 'nobody'\n";
    conf.close();
    // libpq of the test process (possibly root) reads it: private to this account.
    WriteFile(c.PasswordFile(),
              std::string("*:*:*:") + kAdminRole + ":" + c.adminPassword_ + "\n*:*:*:" + kStationRole + ":" +
                  c.stationPassword_ + "\n",
              Account{});
    Run({Bin("pg_ctl"), "-D", c.dir_ + "/data", "-l", c.LogFile(), "-w", "-t", "60", "start"}, log);
    c.Admin(std::string("CREATE ROLE ") + kStationRole + " LOGIN PASSWORD '" + c.stationPassword_ + "'");
  } catch (...) {
    c.Stop();
    throw;
  }
  return c;
}

bool PgCluster::Attach(const std::string& stateFile, PgCluster& out) {
  std::ifstream in(stateFile);
  PgCluster c;
  if (!(in >> c.dir_ >> c.port_ >> c.adminPassword_ >> c.stationPassword_)) return false;
  try {
    c.Admin("SELECT 1");
  } catch (const std::exception&) {
    return false;
  }
  out = c;
  return true;
}

void PgCluster::WriteState(const std::string& stateFile) const {
  WriteFile(stateFile, dir_ + "\n" + std::to_string(port_) + "\n" + adminPassword_ + "\n" + stationPassword_ + "\n",
            Account{});
}

PgCluster& PgCluster::Shared() {
  static bool own = false;
  static PgCluster cluster = [] {
    PgCluster c;
    // The run's cluster, when the fixture wrote its state; a busy server is given a few tries.
    for (int attempt = 0; attempt < 3 && std::filesystem::exists(QELDB_TEST_PG_STATE); ++attempt) {
      if (Attach(QELDB_TEST_PG_STATE, c)) return c;
      sleep(1);
    }
    c = Start();
    own = true;
    return c;
  }();
  static const bool exported = [] {
    cluster.Export();
    // Registered after whatever holds a station of this cluster, so it runs before they go.
    std::atexit([] { exiting = true; });
    // Only a cluster this process started goes with it.
    if (own) {
      shared = &cluster;
      std::atexit(StopShared);
    }
    return true;
  }();
  (void)exported;
  return cluster;
}

void PgCluster::Stop() {
  if (dir_.empty()) return;
  if (std::filesystem::exists(dir_ + "/data/postmaster.pid")) {
    try {
      Run({Bin("pg_ctl"), "-D", dir_ + "/data", "-m", "immediate", "-w", "stop"}, dir_ + "/tools.log");
    } catch (const std::exception&) {
      // Removing the folder below still takes the socket away.
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
  dir_.clear();
}

bool PgCluster::Exiting() { return exiting; }

void PgCluster::Halt() {
  Run({Bin("pg_ctl"), "-D", dir_ + "/data", "-m", "immediate", "-w", "stop"}, dir_ + "/tools.log");
}

void PgCluster::Resume() {
  Run({Bin("pg_ctl"), "-D", dir_ + "/data", "-l", LogFile(), "-w", "-t", "60", "start"}, dir_ + "/tools.log");
}

void PgCluster::Export() const {
  for (const char* v : {"PGSERVICE", "PGSERVICEFILE", "PGPASSWORD", "PGDATABASE", "PGOPTIONS", "PGSSLMODE",
                        "PGHOSTADDR", "PGAPPNAME", "PGCONNECT_TIMEOUT"})
    unsetenv(v);
  setenv("PGHOST", dir_.c_str(), 1);
  setenv("PGPORT", std::to_string(port_).c_str(), 1);
  setenv("PGUSER", kStationRole, 1);
  setenv("PGPASSFILE", PasswordFile().c_str(), 1);
}

namespace {

std::string FirstValue(PGconn* c, const std::string& sql) {
  PGresult* r = PQexec(c, sql.c_str());
  const ExecStatusType st = PQresultStatus(r);
  std::string value;
  if (st == PGRES_TUPLES_OK && PQntuples(r) > 0) value = PQgetvalue(r, 0, 0);
  const std::string error = PQresultErrorMessage(r);
  PQclear(r);
  if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) throw std::runtime_error("test server: " + error);
  return value;
}

}  // namespace

std::string PgCluster::Admin(const std::string& sql, const std::string& database) const {
  auto c = AdminConnection(dir_, port_, database);
  return FirstValue(c.get(), sql);
}

PgCluster::Session::Session(const PgCluster& cluster, const std::string& database)
    : connection_(AdminConnection(cluster.dir_, cluster.port_, database).release()) {}

PgCluster::Session::~Session() { PQfinish(connection_); }

std::string PgCluster::Session::Run(const std::string& sql) { return FirstValue(connection_, sql); }

std::string PgCluster::NewName() { return "q" + std::to_string(getpid()) + "_" + std::to_string(++next_); }

std::string PgCluster::NewDatabase() {
  const std::string name = NewName();
  Admin("CREATE DATABASE " + name + " OWNER " + kStationRole + " TEMPLATE template0 ENCODING 'UTF8'");
  return "postgresql:///" + name;
}

void PgCluster::DropDatabase(const std::string& address) {
  Admin("DROP DATABASE IF EXISTS " + DatabaseOf(address) + " WITH (FORCE)");
}

std::string PgCluster::DatabaseOf(const std::string& address) { return address.substr(address.rfind('/') + 1); }

void PgCluster::AtCommit(const std::string& database, const std::string& table, const std::string& statement) const {
  if (statement.empty()) {
    Admin("DROP TRIGGER IF EXISTS at_commit ON " + table + "; DROP FUNCTION IF EXISTS public.at_commit()", database);
    return;
  }
  Admin("CREATE OR REPLACE FUNCTION public.at_commit() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN " + statement +
            "; RETURN NULL; END$$; DROP TRIGGER IF EXISTS at_commit ON " + table +
            "; CREATE CONSTRAINT TRIGGER at_commit AFTER INSERT OR UPDATE ON " + table +
            " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION public.at_commit()",
        database);
}

bool PgCluster::WaitInCommit(const std::string& database, const std::string& event) const {
  for (int tries = 0; tries < 1500; ++tries) {
    if (Admin("SELECT count(*) FROM pg_catalog.pg_stat_activity WHERE datname = '" + database +
              "' AND query = 'COMMIT' AND wait_event = '" + event + "'") != "0")
      return true;
    usleep(20 * 1000);
  }
  return false;
}

}  // namespace qeldbtest
