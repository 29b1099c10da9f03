// The README's steps for several workplaces on PostgreSQL, on the tests' own server: the service
// and password files, the installation's keys of a first start, the station made by the creation
// tool from what lies beside the program, two workplaces' client configurations and first starts,
// and the two workplaces seeing each other's sheet reservation and certificates.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "DbHandler/DbHandler.h"
#include "DbSchema/NOXKALAP.h"
#include "FieldText.h"
#include "PgCluster.h"
#include "RunTool.h"
#include "StationWalk.h"
#include "TfrmStaveloM.h"
#include "Vcl/MessageBox.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "TdmShared.h"
#include "Utanusitvanybase.h"
#include "WalkStation.h"
#include "Win/DataFolder.h"
#include "Win/Registry.h"

namespace {

namespace fs = std::filesystem;

std::string DatabaseName(const std::string& address) { return address.substr(address.rfind('/') + 1); }

void WritePrivate(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  ::chmod(path.c_str(), 0600);
}

// The closed instrument tests the connection reads.
int InstrumentTests(int32_t connection) {
  DbDescMap map;
  map.SetConnection(connection);
  if (!map.OpenAllTablespaces()) return -1;
  RdmTable t(*map.GetDescriptor("NOXKNAPLO"), "MUSZER_TANUSITVANY");
  t.Select("", 5);
  int n = 0;
  while (t.Fetch()) ++n;
  return n;
}

class PostgresWalk : public ::testing::Test {
protected:
  void SetUp() override {
    try {
      cluster_ = &qeldbtest::PgCluster::Shared();
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no PostgreSQL server could be started: " << e.what();
    }
  }
  qeldbtest::PgCluster* cluster_ = nullptr;
};

TEST_F(PostgresWalk, TwoWorkplacesShareOneServerStation) {
  // 1. The role and the station's database (the cluster's station role owns it).
  const std::string address = cluster_->NewDatabase();
  const std::string database = address.substr(address.rfind('/') + 1);
  const std::string socketDir = cluster_->Dir();

  // 3. The first workplace's first start on a data folder of its own makes the installation's keys.
  walks::WalkStation first;
  ASSERT_TRUE(first.Made());
  // 2. The service file names server, port, database and role; the password file the password.
  qeltest::TempDir home{"pgwalk"};
  WritePrivate(home.Path("pg_service.conf"), "[allomas]\nhost=" + socketDir +
                                                 "\nport=" + std::to_string(cluster_->Port()) + "\ndbname=" + database +
                                                 "\nuser=" + qeldbtest::PgCluster::kStationRole + "\n");
  WritePrivate(home.Path("pgpass"), socketDir + ":" + std::to_string(cluster_->Port()) + ":" + database + ":" +
                                        qeldbtest::PgCluster::kStationRole + ":" + cluster_->StationPassword() + "\n");
  first.Env().Set("PGSERVICEFILE", home.Path("pg_service.conf").c_str());
  first.Env().Set("PGPASSFILE", home.Path("pgpass").c_str());
  for (const char* inherited : {"PGHOST", "PGPORT", "PGUSER", "PGDATABASE", "PGSERVICE"})
    first.Env().Set(inherited, nullptr);

  // 4. The station, as the README's command makes it.
  std::vector<std::string> args{"--admin", "ADMIN"};
  std::vector<std::string> seeds;
  for (const auto& entry : fs::directory_iterator(walks::WalkStation::App("demo")))
    if (entry.path().extension() == ".seed") seeds.push_back(entry.path().string());
  std::sort(seeds.begin(), seeds.end());
  for (const std::string& seed : seeds) args.insert(args.end(), {"--seed", seed});
  args.insert(args.end(),
              {"--attachments", walks::WalkStation::App("demo/attachments"), "--server", "service=allomas"});
  std::string out;
  ASSERT_EQ(0, walks::RunApp("qeldb-create", args, out)) << out;
  EXPECT_NE("0", cluster_->Admin("SELECT count(*) FROM \"NOXKMUSZER\".\"CSATOLMANY\"", database))
      << "attachments loaded";

  // 5. Both client configurations name the service, with the first one's installation keys.
  win::SetClientConfigValues(first.ClientsPath(), "STAVELO", {{"server", "service=allomas"}, {"timeout", "30"}});
  qeltest::TempDir second{"pgwalk2"};
  fs::create_directories(second.Path("data"));
  ::chmod(second.Path("data").c_str(), 0700);
  fs::copy_file(first.ClientsPath(), second.Path("plvdbclients.ini"));
  // 6. The second workplace's settings files copied from the first's data folder.
  for (const char* ini : {"Stavelo.ini", "Edi.ini"})
    fs::copy_file(first.DataDir() + "/" + ini, second.Path(std::string("data/") + ini));

  const FirstStart::Sources sources{walks::WalkStation::App("qeldb-create"), walks::WalkStation::App("demo")};
  const auto workplace = [&](const std::string& data, const std::string& clients) {
    first.Env().Set("STAVELO_DATA", data.c_str());
    first.Env().Set("STAVELO_CLIENTS", clients.c_str());
    win::ResetDataFolder();
    return FirstStart::Run(sources);
  };
  ASSERT_EQ(FirstStart::Outcome::Found, workplace(first.DataDir(), first.ClientsPath()));
  demotest::Login one(FirstStart::kAdminNameDefault, demotest::kPassword);
  ASSERT_NE(0, one.Connection()) << "the first workplace logs in on the server station";
  ASSERT_EQ(FirstStart::Outcome::Found, workplace(second.Path("data"), second.Path("plvdbclients.ini")));
  EXPECT_FALSE(fs::exists(second.Path("data/stavelo.db"))) << "no file station in its place";
  demotest::Login two(FirstStart::kAdminNameDefault, demotest::kPassword);
  ASSERT_NE(0, two.Connection()) << "the second workplace logs in";

  // A sheet the first workplace reserved is refused to the second, naming who holds it.
  TdmShared sharedOne, sharedTwo;
  sharedOne.SetConnection(one.Connection());
  sharedTwo.SetConnection(two.Connection());
  for (int kind : {21, 22, 23}) {
    ASSERT_EQ(0, sharedOne.GetDbHandler()->OpenDb(kind));
    ASSERT_EQ(0, sharedTwo.GetDbHandler()->OpenDb(kind));
  }
  TTanusitvanyBase here(&sharedOne), there(&sharedTwo);
  std::string holder;
  ASSERT_EQ(0, here.LockSheetCertificate("B0000010", holder));
  EXPECT_EQ(10005, there.LockSheetCertificate("B0000010", holder));
  EXPECT_NE(std::string::npos, holder.find("ADMIN")) << holder;
  here.UnlockSheetCertificate("B0000010");
  EXPECT_EQ(0, there.LockSheetCertificate("B0000010", holder));
  there.UnlockSheetCertificate("B0000010");

  // A certificate the first workplace stores is the second's to read.
  const int before = InstrumentTests(two.Connection());
  first.Env().Set("STAVELO_DATA", first.DataDir().c_str());
  first.Env().Set("STAVELO_CLIENTS", first.ClientsPath().c_str());
  first.Env().Set("PELLIX_PASSWORD", demotest::kPassword);
  ASSERT_EQ(
      0, walks::RunApp("pellix-call", {"write", walks::WalkStation::Source("Pellix/examples/tanusitvany-a1.xml")}, out))
      << out;
  EXPECT_EQ(before + 1, InstrumentTests(two.Connection()));
  cluster_->DropDatabase(address);
}

// Step 1's certificates, made as the page makes them, on a server of the walk's own reached over
// TCP only with TLS (pg_hba's hostssl) by the name "localhost" in place of db.local; step 2's
// service and password files and root.crt in ~/.postgresql; the creation tool of step 4 connects
// through them verifying the server, and a name the certificate does not hold is refused.
TEST_F(PostgresWalk, TheCertificatesOfStepOneLetAWorkplaceVerifyTheServer) {
  std::unique_ptr<qeldbtest::PgCluster> server;
  try {
    server = std::make_unique<qeldbtest::PgCluster>(qeldbtest::PgCluster::Start());
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no PostgreSQL server could be started: " << e.what();
  }
  // Stopped and removed however the walk ends.
  const std::unique_ptr<qeldbtest::PgCluster, void (*)(qeldbtest::PgCluster*)> stop(
      server.get(), [](qeldbtest::PgCluster* c) { c->Stop(); });
  const std::string role = qeldbtest::PgCluster::kStationRole;
  const std::string port = std::to_string(server->Port());
  qeltest::TempDir ca{"pgtls"};
  std::string out;
  ASSERT_EQ(0,
            qeltest::RunCapturing(
                "/bin/sh",
                {"-c",
                 "cd \"$0\" && umask 077 && "
                 "openssl req -new -x509 -days 3650 -nodes -newkey rsa:2048 -subj '/CN=allomas CA'"
                 " -keyout root.key -out root.crt && "
                 "openssl req -new -nodes -newkey rsa:2048 -subj '/CN=localhost' -keyout server.key -out server.csr && "
                 "printf 'subjectAltName=DNS:localhost\\n' > server.ext && "
                 "openssl x509 -req -days 825 -in server.csr -CA root.crt -CAkey root.key -CAcreateserial"
                 " -extfile server.ext -out server.crt",
                 ca.Dir()},
                out))
      << out;
  // Into the server's data folder, owned by the server's account; TLS on, TCP with TLS only.
  const std::string data = server->Dir() + "/data";
  struct stat owner {};
  ASSERT_EQ(0, ::stat(data.c_str(), &owner));
  for (const char* file : {"server.crt", "server.key"}) {
    const std::string target = data + "/" + file;
    fs::copy_file(ca.Path(file), target);
    ASSERT_EQ(0, ::chmod(target.c_str(), 0600));
    ASSERT_EQ(0, ::chown(target.c_str(), owner.st_uid, owner.st_gid));
  }
  std::ofstream(data + "/postgresql.conf", std::ios::app)
      << "listen_addresses = 'localhost'\nssl = on\nssl_cert_file = 'server.crt'\nssl_key_file = 'server.key'\n";
  std::ofstream(data + "/pg_hba.conf", std::ios::trunc)
      << "local all all scram-sha-256\nhostssl all " << role << " 127.0.0.1/32 scram-sha-256\nhostssl all " << role
      << " ::1/128 scram-sha-256\n";
  server->Halt();
  server->Resume();
  const std::string database = qeldbtest::PgCluster::DatabaseOf(server->NewDatabase());

  // Step 2: the service and password files, and the authority's certificate where libpq looks.
  qeltest::TempDir home{"pgtlshome"};
  fs::create_directories(home.Path(".postgresql"));
  ::chmod(home.Path(".postgresql").c_str(), 0700);
  fs::copy_file(ca.Path("root.crt"), home.Path(".postgresql/root.crt"));
  ::chmod(home.Path(".postgresql/root.crt").c_str(), 0600);
  const auto service = [&](const std::string& host) {
    WritePrivate(home.Path(".pg_service.conf"), "[allomas]\nhost=" + host + "\nport=" + port + "\ndbname=" + database +
                                                    "\nuser=" + role + "\nsslmode=verify-full\n");
    WritePrivate(home.Path(".pgpass"),
                 host + ":" + port + ":" + database + ":" + role + ":" + server->StationPassword() + "\n");
  };
  qeltest::EnvGuard env;
  env.Set("HOME", home.Dir().c_str());
  env.Set("PGSERVICEFILE", home.Path(".pg_service.conf").c_str());
  env.Set("PGPASSFILE", home.Path(".pgpass").c_str());
  for (const char* inherited : {"PGHOST", "PGPORT", "PGUSER", "PGDATABASE", "PGSERVICE", "PGSSLMODE", "PGSSLROOTCERT"})
    env.Set(inherited, nullptr);
  env.Set("STAVELO_ADMIN_PASSWORD", demotest::kPassword);

  // Step 4 through them: the tool reaches the server only over TLS, verifying its certificate.
  service("localhost");
  ASSERT_EQ(0, walks::RunApp("qeldb-create", {"--admin", "ADMIN", "--server", "service=allomas"}, out)) << out;
  EXPECT_NE("0", server->Admin("SELECT count(*) FROM \"qeldb$\".password", database)) << "the station was made";
  // The certificate names localhost, not the address: verify-full refuses the server so reached.
  service("127.0.0.1");
  EXPECT_NE(0, walks::RunApp("qeldb-create", {"--admin", "ADMIN", "--server", "service=allomas"}, out));
  EXPECT_NE(std::string::npos, out.find("does not match host name")) << out;
}

// A workplace of a server station as its administrator meets it.
class ServerStationWalk : public walk::StationWalk {
protected:
  void SetUp() override {
    walk::StationWalk::SetUp();
    try {
      cluster_ = &qeldbtest::PgCluster::Shared();
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no PostgreSQL server could be started: " << e.what();
    }
  }
  qeldbtest::PgCluster* cluster_ = nullptr;
};

// A connection that fails: each failure shows one box, captioned whole, with the server library's
// reason in its details and on standard error, never a password, and the program ends.
TEST_F(ServerStationWalk, EachConnectionFailureSaysWhichInOneWholeBoxAndTheProgramEnds) {
  MakeStation();
  ASSERT_FALSE(HasFatalFailure());
  const std::string address = cluster_->NewDatabase();
  qeltest::TempDir files{"pgfail"};
  const std::string wrongPassword = "Rossz-Jelszo-987";
  WritePrivate(files.Path("wrong.pgpass"),
               "*:*:*:" + std::string(qeldbtest::PgCluster::kStationRole) + ":" + wrongPassword + "\n");
  std::filesystem::create_directory(files.Path("no-server"));
  struct Case {
    const char* name;
    std::string server;
    std::vector<std::pair<const char*, std::string>> env;
    const char* reason;  // a piece of what the server library says
  };
  const std::vector<Case> cases = {
      {"a wrong role password",
       address,
       {{"PGPASSFILE", files.Path("wrong.pgpass")}},
       "password authentication failed"},
      {"an unknown host", "postgres://nincs.invalid/x", {}, "nincs.invalid"},
      {"an unreachable host", "postgresql://192.0.2.1:9/x", {}, "192.0.2.1"},
      {"a stopped server", address, {{"PGHOST", files.Path("no-server")}}, "no-server"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qeltest::EnvGuard env;
    for (const auto& [name, value] : c.env) env.Set(name, value.c_str());
    env.Set("STAVELO_CONNECT_TIMEOUT", "2");
    win::SetClientConfigValues(demo.ClientsPath(), "STAVELO", {{"server", c.server}, {"timeout", "30"}});
    vcl::MessageBoxService::Instance().Reset();
    testing::internal::CaptureStderr();
    LogIn();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(main->Terminated()) << "the program ends";
    const auto& boxes = vcl::MessageBoxService::Instance().Records();
    ASSERT_EQ(1u, boxes.size()) << Boxes();
    EXPECT_EQ("Adatbázis hiba", boxes[0].caption);
    EXPECT_EQ("Hibás kapcsolat!", boxes[0].text);
    EXPECT_NE(std::string::npos, boxes[0].detail.find(c.reason)) << boxes[0].detail;
    EXPECT_NE(std::string::npos, err.find(c.reason)) << err;
    for (const std::string& secret : {cluster_->StationPassword(), wrongPassword, std::string(demotest::kPassword)}) {
      EXPECT_EQ(std::string::npos, boxes[0].detail.find(secret)) << "a secret in the box";
      EXPECT_EQ(std::string::npos, err.find(secret)) << "a secret on standard error";
    }
  }
  cluster_->DropDatabase(address);
}

// The backup of docs/postgresql.md: pg_dump -Fc, private, while the program is logged in through
// the service and password files of step 2 and has written, a new database, its line in the
// password file, pg_restore into it as the station role, the service pointed at it and the
// administrator logged in there through the dialog; the keys belong with the backup.
TEST_F(ServerStationWalk, ABackupIsRestoredIntoANewDatabaseAndLoggedInto) {
  MakeStation();
  ASSERT_FALSE(HasFatalFailure());
  const std::string address = cluster_->NewDatabase();
  std::vector<std::string> args{"--admin", "ADMIN"};
  for (const auto& entry : fs::directory_iterator(walks::WalkStation::App("demo")))
    if (entry.path().extension() == ".seed") args.insert(args.end(), {"--seed", entry.path().string()});
  args.insert(args.end(), {"--server", address});
  std::string out;
  ASSERT_EQ(0, walks::RunApp("qeldb-create", args, out)) << out;

  // Step 2's files: the service names the database, the password file has a line per database.
  qeltest::TempDir files{"pgbackup"};
  const std::string host = cluster_->Dir(), port = std::to_string(cluster_->Port());
  const std::string role = qeldbtest::PgCluster::kStationRole;
  const auto service = [&](const std::string& database) {
    WritePrivate(files.Path("pg_service.conf"),
                 "[allomas]\nhost=" + host + "\nport=" + port + "\ndbname=" + database + "\nuser=" + role + "\n");
  };
  const auto passwordLine = [&](const std::string& database) {
    return host + ":" + port + ":" + database + ":" + role + ":" + cluster_->StationPassword() + "\n";
  };
  service(DatabaseName(address));
  WritePrivate(files.Path("pgpass"), passwordLine(DatabaseName(address)));
  demo.Env().Set("PGSERVICEFILE", files.Path("pg_service.conf").c_str());
  demo.Env().Set("PGPASSFILE", files.Path("pgpass").c_str());
  for (const char* inherited : {"PGHOST", "PGPORT", "PGUSER", "PGDATABASE", "PGSERVICE"})
    demo.Env().Set(inherited, nullptr);
  win::SetClientConfigValues(demo.ClientsPath(), "STAVELO", {{"server", "service=allomas"}, {"timeout", "30"}});
  LogIn();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(Stopped()) << Boxes();
  dbs::noxkalap::INFORMATION probe{};
  fieldtext::SetText(probe.INF_ID, "MENTES-PROBA");
  fieldtext::SetText(probe.INF_DATA, "a mentes elott irva");
  ASSERT_EQ(0, dmShared->GetDbHandler()->NewRec(21, probe, dbs::noxkalap::INFORMATION::kRecNo));
  const std::map<std::string, std::string> plates = walk::CertificatePlates(Map());

  // The backup, as the station role, while the workplace stays logged in; private to its owner.
  const std::string dump = files.Path("allomas.dump");
  const std::string bin = QELDB_PG_BINDIR;
  ASSERT_EQ(0, qeltest::RunCapturing(
                   "/bin/sh", {"-c", "umask 077 && \"$0\" -Fc -f \"$1\" service=allomas", bin + "/pg_dump", dump}, out))
      << out;
  EXPECT_TRUE(qeltest::IsPrivateFile(dump));

  // The new database, its line in the password file, the restore as the station role, then the
  // service's dbname.
  const std::string restored = cluster_->NewDatabase();
  WritePrivate(files.Path("pgpass"), passwordLine(DatabaseName(address)) + passwordLine(DatabaseName(restored)));
  ASSERT_EQ(0, qeltest::RunCapturing(
                   bin + "/pg_restore",
                   {"--no-owner", "-d",
                    "host=" + host + " port=" + port + " dbname=" + DatabaseName(restored) + " user=" + role, dump},
                   out))
      << out;
  service(DatabaseName(restored));

  LogIn();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(Stopped()) << Boxes();
  dbs::noxkalap::INFORMATION back{};
  fieldtext::SetText(back.INF_ID, "MENTES-PROBA");
  ASSERT_EQ(0, dmShared->GetDbHandler()->FindRec(21, back, dbs::noxkalap::INFORMATION::kRecNo,
                                                 dbs::noxkalap::INFORMATION::Fld::INF_ID));
  EXPECT_EQ("a mentes elott irva", fieldtext::Text(back.INF_DATA));
  EXPECT_EQ(plates, walk::CertificatePlates(Map()));
  // The restored station goes on: a new row is written there.
  dbs::noxkalap::INFORMATION after{};
  fieldtext::SetText(after.INF_ID, "MENTES-UTAN");
  EXPECT_EQ(0, dmShared->GetDbHandler()->NewRec(21, after, dbs::noxkalap::INFORMATION::kRecNo));
  EXPECT_EQ("1", cluster_->Admin("SELECT count(*) FROM \"NOXKALAP\".\"INFORMATION\" WHERE \"INF_ID\" = 'MENTES-UTAN'",
                                 DatabaseName(restored)))
      << "written into the restored database";
  // Read with another SecurityCode, the restore knows none of its users.
  demo.Env().Set("STAVELO_SECURITY_CODE", "11223344");
  demotest::Login stranger("ADMIN", demotest::kPassword);
  EXPECT_EQ(0, stranger.Connection());
  demo.Env().Set("STAVELO_SECURITY_CODE", nullptr);
  entry->Finish();
  entry.reset();
  cluster_->DropDatabase(address);
  cluster_->DropDatabase(restored);
}

}  // namespace
