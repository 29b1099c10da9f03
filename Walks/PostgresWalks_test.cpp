// The README's steps for several workplaces on PostgreSQL, on the tests' own server: the service
// and password files, the installation's keys of a first start, the station made by the creation
// tool from what lies beside the program, two workplaces' client configurations and first starts,
// and the two workplaces seeing each other's sheet reservation and certificates.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "PgCluster.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "TdmShared.h"
#include "Utanusitvanybase.h"
#include "WalkStation.h"
#include "Win/DataFolder.h"
#include "Win/Registry.h"

namespace {

namespace fs = std::filesystem;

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
  WritePrivate(home.Path("pg_service.conf"), "[allomas]\nhost=" + socketDir + "\nport=" + std::to_string(cluster_->Port()) +
                                                 "\ndbname=" + database + "\nuser=" + qeldbtest::PgCluster::kStationRole + "\n");
  WritePrivate(home.Path("pgpass"), socketDir + ":" + std::to_string(cluster_->Port()) + ":" + database + ":" +
                                        qeldbtest::PgCluster::kStationRole + ":" + cluster_->StationPassword() + "\n");
  first.Env().Set("PGSERVICEFILE", home.Path("pg_service.conf").c_str());
  first.Env().Set("PGPASSFILE", home.Path("pgpass").c_str());
  for (const char* inherited : {"PGHOST", "PGPORT", "PGUSER", "PGDATABASE", "PGSERVICE"}) first.Env().Set(inherited, nullptr);

  // 4. The station, as the README's command makes it.
  std::vector<std::string> args{"--admin", "ADMIN"};
  std::vector<std::string> seeds;
  for (const auto& entry : fs::directory_iterator(walks::WalkStation::App("demo")))
    if (entry.path().extension() == ".seed") seeds.push_back(entry.path().string());
  std::sort(seeds.begin(), seeds.end());
  for (const std::string& seed : seeds) args.insert(args.end(), {"--seed", seed});
  args.insert(args.end(), {"--attachments", walks::WalkStation::App("demo/attachments"), "--server", "service=allomas"});
  std::string out;
  ASSERT_EQ(0, walks::RunApp("qeldb-create", args, out)) << out;
  EXPECT_NE("0", cluster_->Admin("SELECT count(*) FROM \"NOXKMUSZER\".\"CSATOLMANY\"", database)) << "attachments loaded";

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
  ASSERT_EQ(0, walks::RunApp("pellix-call", {"write", walks::WalkStation::Source("Pellix/examples/tanusitvany-a1.xml")}, out))
      << out;
  EXPECT_EQ(before + 1, InstrumentTests(two.Connection()));
  cluster_->DropDatabase(address);
}

}  // namespace
