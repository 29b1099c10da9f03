// The PostgreSQL store's own rules: which server names reach it and which are refused, the
// creation tool's --server, the same seed files read back equal from a file and a server
// station, and no password text in the server's tables or in its log.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Backend.h"
#include "DbSchema/Databases.h"
#include "Dictionary.h"
#include "PgCluster.h"
#include "QelTest.h"
#include "QelDbApi/UserBlock.h"
#include "ResultCodes.h"
#include "RunTool.h"
#include "TestStation.h"
#include "qeldbcli.h"

using namespace qeldbtest;

namespace {

// Creates a handler, hands it the user block made for `server` and asks CheckLogin only when
// InitUserEx answered 0, so the result is the first code that is not 0. The handler is freed on
// either path, so a case sees the code alone, never the reason text.
int32_t InitWith(const std::string& server) {
  int32_t c = 0;
  CreateDbHandler(&c);
  const std::vector<uint8_t> block = UserBlock(server);
  int32_t rc = InitUserEx(c, block.data());
  if (rc == 0) rc = CheckLogin(c);
  FreeDbHandler(c);
  return rc;
}

std::string DatabaseOf(const std::string& address) { return address.substr(address.rfind('/') + 1); }

// A file that cannot be opened reads as "", not as an error, so a caller that looks for the
// absence of a text must also look for one that has to be there.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lower-case digits, as PostgreSQL prints bytea, so the result can also be searched for in a row's
// text.
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    // A plain char may be signed: without the cast the byte e9 would be negative and index before
    // the digits. With it, e9 gives 14 and 9, "e9".
    out += kDigits[static_cast<unsigned char>(c) >> 4];
    out += kDigits[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

// Runs qeldb-create with the first user's password in its environment; its status and output.
int Tool(std::vector<std::string> args, std::string* output = nullptr) {
  qeltest::EnvGuard env;
  env.Set("STAVELO_ADMIN_PASSWORD", kPassword);
  std::string out;
  const int rc = qeltest::RunCapturing(QELDB_CREATE_TOOL, std::move(args), out);
  // Replaces what the string held, so one string can serve several runs in turn and a search sees
  // the last run's output only.
  if (output) *output = out;
  return rc;
}

// Every record of every table of every own database, as the library hands them out.
std::vector<std::string> Everything(const std::string& server) {
  std::vector<std::string> out;
  int32_t c = 0;
  if (Login(server, kUser, kPassword, &c) != 0) {
    // The function returns a value, so the ASSERT_ macros cannot be used here. The failure is
    // recorded, and the empty list goes back to the caller.
    ADD_FAILURE() << "no login on " << server;
    return out;
  }
  for (size_t i = 0; i < dbs::kDatabaseCount; ++i) {
    const dbs::DatabaseInfo& info = dbs::kDatabases[i];
    // Parse needs a dictionary, so databases that are external or have none are left out. Both
    // stations skip the same ones, which keeps their lists in step.
    if (info.external || info.dictionary == nullptr) continue;
    EXPECT_EQ(0, OpenDbEx(c, info.number, info.name)) << info.name;
    std::string why;
    const auto dict = qeldb::Dictionary::Parse(info.dictionary, info.dictionarySize, &why);
    for (const qeldb::TableDesc& t : dict->Tables()) {
      int32_t size = 0;
      void* rows = nullptr;
      const int32_t rc = GetAllRec(c, info.number, qeldb::kFirstTableNo + t.index, &size, &rows);
      // The line carries the result code as well as the bytes: rows 01 ff read with 0 end in ": 0
      // 01ff", and a failed read ends in its code and a blank. A table that fails on one store
      // only thus shows up as a difference.
      out.push_back(std::string(info.name) + "." + t.name + ": " + std::to_string(rc) + " " +
                    (rc == 0 ? Hex(std::string(static_cast<const char*>(rows), static_cast<size_t>(size))) : ""));
      // The rows are the caller's to free once the call answered 0; Hex has copied them by then.
      if (rc == 0) FreePtr(rows);
    }
  }
  FreeDbHandler(c);
  return out;
}

}  // namespace

// Tries addresses at three levels: the text alone (IsServerAddress), a whole login (InitWith), and
// the server store opened directly, where the reason can be compared too.
TEST(ServerStations, AddressesReachTheServerAndAreRefusedAsTheyDeserve) {
  TempStation station(Store::Server);
  PgCluster& cluster = PgCluster::Shared();
  const std::string empty = cluster.NewDatabase();
  qeltest::TempDir dir("qdb");
  // The stream is a temporary, closed at the end of this statement, so the service file is
  // complete on disk before libpq looks for it.
  std::ofstream(dir.Path("pg_service.conf"))
      << "[allomas]\nhost=" << cluster.Dir() << "\nport=" << cluster.Port() << "\ndbname=" << DatabaseOf(station.Path())
      << "\nuser=" << PgCluster::kStationRole << "\n";
  qeltest::EnvGuard env;
  // libpq finds the service file through this variable, so it has to be set before the first
  // "service=" address is opened.
  env.Set("PGSERVICEFILE", dir.Path("pg_service.conf").c_str());

  struct Address {
    const char* server;
    bool onServer;
  };
  // The text decides, with no connection made: a scheme counts at the start only, so
  // "/tmp/postgresql:x" is a file path.
  for (const Address& a : std::vector<Address>{{"postgresql:///x", true},
                                               {"postgres://gep/x", true},
                                               {"service=allomas", true},
                                               {"s.db", false},
                                               {"/tmp/postgresql:x", false}}) {
    SCOPED_TRACE(a.server);
    EXPECT_EQ(a.onServer, qeldb::IsServerAddress(a.server));
  }
  // 10070 means the database was reached but holds no station; 10015 covers addresses that gave no
  // connection.
  RunCases({
      {"the station's address", 0, [&] { return InitWith(station.Path()); }},
      {"a libpq service naming it", 0, [&] { return InitWith("service=allomas"); }},
      {"a database that holds no station", 10070, [&] { return InitWith(empty); }},
      {"a database that does not exist", 10015, [&] { return InitWith("postgresql:///nincs_ilyen"); }},
      {"an unknown service", 10015, [&] { return InitWith("service=nincs"); }},
      {"a password in the address", 10015, [&] { return InitWith("postgresql://u:x@/" + DatabaseOf(station.Path())); }},
  });
  // Refused for the password itself, before anything is asked of the server.
  for (const std::string& address : std::vector<std::string>{
           "postgresql://u:x@/" + DatabaseOf(station.Path()),
           "postgresql:///" + DatabaseOf(station.Path()) + "?password=x", "host=/tmp password=x"}) {
    SCOPED_TRACE(address);
    qeldb::StoreSettings settings;
    settings.path = address;
    // A missing database answers 10015 as well, so the code alone would not show why the address
    // was refused. The store is opened directly to compare the reason.
    try {
      qeldb::OpenPgBackend(settings);
      ADD_FAILURE() << "opened";
    } catch (const qeldb::StoreError& e) {
      EXPECT_EQ(10015, e.Code());
      EXPECT_STREQ("the server address holds a password", e.what());
    }
  }
  cluster.DropDatabase(empty);
}

// A server that accepts the connection and never answers (here a socket nobody reads): the login
// gives up after the connect wait, never after the block's time-out, which is the wait for
// another workplace's lock; the reason says it timed out.
TEST(ServerStations, ANeverAnsweringServerIsRefusedWithinTheConnectWait) {
  // Nothing ever calls accept: the kernel completes the connection from the listen queue, so the
  // client connects and then waits for an answer that does not come.
  const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port was left 0, so bind picks a free one; getsockname then writes it into `a`, in network
  // byte order, hence the ntohs.
  socklen_t length = sizeof a;
  ASSERT_EQ(0, ::bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a));
  ASSERT_EQ(0, ::listen(silent, 8));
  ASSERT_EQ(0, ::getsockname(silent, reinterpret_cast<sockaddr*>(&a), &length));
  const std::string server = "postgresql://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/x";
  struct Case {
    const char* name;
    const char* setting;  // ConnectTimeout; null: the default
  };
  for (const Case& c : std::vector<Case>{{"the setting of two seconds", "2"}, {"the default", nullptr}}) {
    SCOPED_TRACE(c.name);
    qeltest::EnvGuard env;
    env.Set("STAVELO_CONNECT_TIMEOUT", c.setting);
    std::vector<uint8_t> bytes = UserBlock(server);
    qeldbapi::UserBlock block;
    // Copied into the struct so that the one field can be changed by name; the rest stays as
    // UserBlock made it.
    std::memcpy(&block, bytes.data(), sizeof block);
    block.timeout = 120;  // the lock wait, which must not be the connect wait
    int32_t conn = 0;
    ASSERT_EQ(0, CreateDbHandler(&conn));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(10015, InitUserEx(conn, &block));
    const auto waited = std::chrono::steady_clock::now() - started;
    // The limit lies well above the two-second setting and at half the 120 of the lock wait: a
    // slow machine passes, a login held for the lock wait does not.
    EXPECT_LT(waited, std::chrono::seconds(60)) << "held for the lock wait";
    char reason[512] = {};
    // The reason is asked of the handler, so it must be read before the handler is freed.
    EXPECT_EQ(0, GetErrorReason(conn, reason, sizeof reason));
    EXPECT_NE(nullptr, std::strstr(reason, "timeout")) << reason;
    FreeDbHandler(conn);
  }
  ::close(silent);
}

// Makes one station in a file and one on the server from the same options, then compares them
// record by record. The runs in between must be refused without changing the server's station,
// since it is read only after them.
TEST(ServerStations, TheToolCreatesOnceAndLoadsTheSameSeedsAsOnAFile) {
  PgCluster& cluster = PgCluster::Shared();
  const std::string address = cluster.NewDatabase();
  qeltest::TempDir dir("qdb");
  const std::string file = dir.Path("st.db");
  const std::vector<std::string> seeds = {
      QELDB_TEST_SEEDS "/NOXKALAP.cimek.seed", QELDB_MODEL_SEEDS "/NOXKALAP.kind.seed",
      QELDB_MODEL_SEEDS "/NOXKMUSZER.kind.seed", QELDB_MODEL_SEEDS "/NOXKNAPLO.kind.seed"};
  std::vector<std::string> withSeeds = {"--admin", kUser};
  for (const std::string& s : seeds) withSeeds.insert(withSeeds.end(), {"--seed", s});
  // The two lists differ in the target only: the file is a bare argument, the server address
  // follows --server.
  std::vector<std::string> onFile = withSeeds, onServer = withSeeds;
  onFile.push_back(file);
  onServer.insert(onServer.end(), {"--server", address});

  std::string out;
  ASSERT_EQ(0, Tool(onFile, &out)) << out;
  ASSERT_EQ(0, Tool(onServer, &out)) << out;
  // Status 1 is a refusal for what the database holds, status 2 one for the arguments themselves.
  EXPECT_EQ(1, Tool({"--admin", kUser, "--server", address}, &out)) << "a database holding a station";
  EXPECT_NE(std::string::npos, out.find("holds a station already")) << out;
  EXPECT_EQ(2, Tool({"--server", "postgresql:///" + std::string(32, 'x')}, &out)) << "longer than the block holds";
  EXPECT_EQ(2, Tool({"--server", "allomas.db"}, &out)) << "no server address";
  // A password in the address is refused for what it is, and never echoed.
  for (const char* secret :
       {"postgresql://u:Titok9@/x", "postgresql:///x?password=Titok9", "service=allomas password=Titok9"}) {
    SCOPED_TRACE(secret);
    EXPECT_EQ(2, Tool({"--admin", kUser, "--server", secret}, &out));
    EXPECT_NE(std::string::npos, out.find("the password belongs in the password file or PGPASSWORD")) << out;
    EXPECT_EQ(std::string::npos, out.find("Titok9")) << out;
  }

  const std::vector<std::string> fromFile = Everything(file), fromServer = Everything(address);
  // The loop below indexes both lists with one counter, so unequal lengths have to end the test
  // here.
  ASSERT_EQ(fromFile.size(), fromServer.size());
  size_t filled = 0;
  for (size_t i = 0; i < fromFile.size(); ++i) {
    EXPECT_EQ(fromFile[i], fromServer[i]);
    // Counts the tables read with code 0. Without it, two stations on which every read failed
    // alike would pass as equal.
    if (fromFile[i].find(": 0 ") != std::string::npos) ++filled;
  }
  EXPECT_GE(filled, 5u) << "the seeds filled tables";

  // Into the existing station a seed goes in whole or not at all, as on a file.
  EXPECT_EQ(1, Tool({"--admin", kUser, "--seed", seeds[0], "--server", address}, &out));
  EXPECT_NE(std::string::npos, out.find("the value of a unique key is taken already")) << out;
  // Compared with the list read before the refused seed, so a row that went in ahead of the clash
  // would show.
  EXPECT_EQ(fromServer, Everything(address));
  cluster.DropDatabase(address);
}

// The company-data block the library hands out on a station; empty with the result code on failure.
std::string CompanyBlock(const std::string& server, int32_t* rc) {
  // Each step runs only while *rc is 0, so the caller gets the code of the first one that failed.
  int32_t c = 0;
  *rc = Login(server, kUser, kPassword, &c);
  std::string block;
  void* data = nullptr;
  int32_t size = 0;
  if (*rc == 0) *rc = GetCompanyDataFile(c, &size, &data);
  // Taken by pointer and size, so zero bytes inside the block are kept.
  if (*rc == 0) block.assign(static_cast<const char*>(data), static_cast<size_t>(size));
  if (data != nullptr) FreePtr(data);
  FreeDbHandler(c);
  return block;
}

TEST(ServerStations, AWorkshopStationHasTheSameCompanyRecordOnTheServerAsOnAFile) {
  PgCluster& cluster = PgCluster::Shared();
  const std::string address = cluster.NewDatabase();
  qeltest::TempDir dir("qdb");
  std::string out;
  ASSERT_EQ(0, Tool({"--admin", kUser, "--workshop", dir.Path("w.db")}, &out)) << out;
  ASSERT_EQ(0, Tool({"--admin", kUser, "--workshop", "--server", address}, &out)) << out;
  int32_t rc = -1;
  const std::string onFile = CompanyBlock(dir.Path("w.db"), &rc);
  ASSERT_EQ(0, rc);
  const std::string onServer = CompanyBlock(address, &rc);
  ASSERT_EQ(0, rc);
  // Two empty blocks would be equal too; this makes sure there is something to compare.
  EXPECT_GT(onFile.size(), 8u);
  EXPECT_EQ(onFile, onServer);
  cluster.DropDatabase(address);
}

TEST(ServerStations, NoPasswordTextInTheServersTablesOrItsLog) {
  PgCluster& cluster = PgCluster::Shared();
  TempStation station(Store::Server);
  // Every statement of the station's sessions goes to the log from now on, parameters included.
  cluster.Admin("ALTER DATABASE " + DatabaseOf(station.Path()) + " SET log_statement = 'all'");
  // Three different texts, one for each way in: given when the user is made, set by a change of
  // the record, and tried at a refused login. A hit names the one that got through.
  const std::string typed = "Titkos-Jelszo-77", changed = "Masik-Jelszo-88", wrong = "Rossz-Jelszo-99";
  int32_t admin = 0;
  // A setting made with ALTER DATABASE holds for sessions that start after it, so this login must
  // follow it to be logged.
  ASSERT_EQ(0, Connect(station.Path(), &admin));
  ASSERT_EQ(0, OpenDbEx(admin, kSysDb, "SYSDB"));
  ASSERT_EQ(0, AddUser(admin, 5, "KOVACS", typed));
  int32_t c = 0;
  EXPECT_EQ(0, Login(station.Path(), "KOVACS", typed, &c));
  FreeDbHandler(c);
  std::vector<uint8_t> rec = UserRecord(5, "KOVACS", changed, true);
  void* p = rec.data();
  ASSERT_EQ(0, FindRec(admin, kSysDb, kUsers, 70, &p));
  // The find was given this buffer through `p`, so the record is built anew and `p` set again: the
  // assignment may move the vector's storage, and ModRec must get the changed password.
  rec = UserRecord(5, "KOVACS", changed, true);
  p = rec.data();
  ASSERT_EQ(0, ModRec(admin, kSysDb, kUsers, 70, &p));
  EXPECT_EQ(10068, Login(station.Path(), "KOVACS", wrong, &c));
  FreeDbHandler(c);
  EXPECT_EQ(0, Login(station.Path(), "KOVACS", changed, &c));
  FreeDbHandler(c);
  FreeDbHandler(admin);

  // The log is read before the checks below, whose own statements hold the secrets.
  cluster.Admin("ALTER DATABASE " + DatabaseOf(station.Path()) + " RESET log_statement");
  const std::string log = ReadAll(cluster.LogFile());
  std::vector<std::string> secrets;
  for (const std::string& s : {typed, changed, wrong, std::string(kPassword)}) {
    std::string upper = s;
    for (char& ch : upper)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    // Four forms of each password, because a text may be stored in capitals or as bytes, which
    // PostgreSQL prints in hex: "Rossz-Jelszo-99" is also sought as "ROSSZ-JELSZO-99" and as
    // "526f73737a2d...".
    for (const std::string& form : {s, upper, Hex(s), Hex(upper)}) secrets.push_back(form);
  }
  const std::string tables = cluster.Admin(
      "SELECT string_agg(format('%I.%I', schemaname, tablename), ' ') FROM pg_tables"
      " WHERE schemaname IN ('SYSDB', 'QDBTEST', 'qeldb$')",
      DatabaseOf(station.Path()));
  std::istringstream names(tables);
  int scanned = 0;
  for (std::string table; names >> table; ++scanned)
    for (const std::string& s : secrets)
      EXPECT_EQ("0", cluster.Admin("SELECT count(*) FROM " + table + " t WHERE strpos(t::text, '" + s + "') > 0",
                                   DatabaseOf(station.Path())))
          << table << " holds " << s;
  // An empty list of tables would scan nothing and pass.
  EXPECT_GE(scanned, 8);
  // Counted after KOVACS's password was changed, so a change that left the old hash in a row of
  // its own would raise the number.
  EXPECT_EQ("2", cluster.Admin("SELECT count(*) FROM \"qeldb$\".password WHERE hash LIKE '$argon2id$%'",
                               DatabaseOf(station.Path())))
      << "the hashes are there instead";

  // Shows that the log was read and held the sessions' statements; in an empty text the searches
  // below would find nothing either.
  EXPECT_NE(std::string::npos, log.find("INSERT INTO \"SYSDB\".\"DBUSER\"")) << "the statements were logged";
  for (const std::string& s : secrets) EXPECT_EQ(std::string::npos, log.find(s)) << "the log holds " << s;
  EXPECT_EQ(std::string::npos, log.find(cluster.StationPassword())) << "the server password";
}
