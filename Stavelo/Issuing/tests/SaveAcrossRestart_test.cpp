// The issuing page on a server station whose server stops at once and starts again while the
// program runs: the save after the restart works without restarting the program, a save the
// restart cut tells the clerk that nothing was saved, after which the next save works, and a save
// whose commit nobody can tell about says so and keeps what was typed. Each test runs a cluster of
// its own (never the run's shared one) and skips where no server can be started.
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QTest>

#include "PageStation.h"
#include "PgCluster.h"
#include "SavePage.h"
#include "ServerStation.h"

namespace {

using namespace issuing_page;
using issuing_save::kB100;
using issuing_save::Recorder;

class SaveAcrossRestart : public PageStation {
protected:
  void SetUp() override {
    try {
      cluster_ = std::make_unique<qeldbtest::PgCluster>(qeldbtest::PgCluster::Start(true));
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no PostgreSQL server could be started: " << e.what();
    }
    for (const char* name : {"PGHOST", "PGPORT", "PGUSER", "PGPASSFILE"}) env_.Set(name, std::getenv(name));
    cluster_->Export();
    // A server that stays away is given up soon; one that restarts is back before the next call.
    env_.Set("STAVELO_CONNECT_TIMEOUT", "1");
    server =
        qeltest::ServerStation::Seeded(QELCLI_TEST_CREATE_TOOL, qeltest::PageSeeds(ISSUING_TEST_SEEDS), {}, *cluster_);
    ASSERT_FALSE(server.empty());
    PageStation::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(0, issuing_save::AddSaveStock(Db()));
    dm->SetServices(issuing_save::RecordingServices(shared.get(), recorder));
  }
  void TearDown() override {
    if (cluster_ == nullptr) return;
    PageStation::TearDown();
    cluster_->Stop();
  }
  void Restart() {
    cluster_->Halt();
    cluster_->Resume();
  }
  // The page with vehicle V1, log B0001 and sheet B100 chosen and filled.
  void Prepare() {
    Find("V1");
    ASSERT_TRUE(Choose(frame->cbNaplo, "B0001"));
    ASSERT_EQ("B100", dm->FoglaltIglap);
    issuing_save::FillPage(dm, frame.get(), 4);
    shared->UnsavedData = true;
    infos.clear();
  }
  int32_t Kilometres() {
    issuing_save::rows::Tanusitvany t{};
    issuing_save::Put(t.TAN_ID, kB100);
    const int rc =
        Db().FindRec(22, t, issuing_save::rows::Tanusitvany::kRecNo, issuing_save::rows::Tanusitvany::Fld::TAN_ID);
    return rc == 0 ? t.TAN_KILOMETER : -rc;
  }

  qeltest::EnvGuard env_;
  std::unique_ptr<qeldbtest::PgCluster> cluster_;
  Recorder recorder;
};

TEST_F(SaveAcrossRestart, ASaveAfterTheServerRestartedWorksWithoutRestartingTheProgram) {
  Prepare();
  Restart();
  QTest::mouseClick(frame->bibMent, Qt::LeftButton);
  EXPECT_EQ(std::vector<std::string>{}, infos);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(std::vector<std::string>{std::string(kB100) + " preview"}, recorder.printed);
  EXPECT_NE(0, Kilometres()) << "the certificate was saved";
  EXPECT_FALSE(shared->UnsavedData);
  EXPECT_FALSE(Db().IsDisabled());
}

TEST_F(SaveAcrossRestart, ASaveTheRestartCutSaysNothingWasSavedAndTheNextSaveWorks) {
  Prepare();
  // The server goes away at the save's last step, before its commit.
  recorder.duringBilling = [this] { Restart(); };
  QTest::mouseClick(frame->bibMent, Qt::LeftButton);
  ASSERT_EQ(1u, infos.size()) << ::testing::PrintToString(infos);
  EXPECT_NE(std::string::npos, infos[0].find("semmi nem lett mentve")) << infos[0];
  EXPECT_EQ(std::string::npos, infos[0].find("jogosultsága")) << infos[0];
  EXPECT_TRUE(recorder.printed.empty());
  EXPECT_TRUE(shared->UnsavedData) << "the page keeps what was typed";
  EXPECT_EQ(0, Kilometres()) << "nothing of the save is there";

  // The same page saves again, without a restart of the program.
  recorder.duringBilling = nullptr;
  infos.clear();
  QTest::mouseClick(frame->bibMent, Qt::LeftButton);
  EXPECT_EQ(std::vector<std::string>{}, infos);
  EXPECT_EQ(std::vector<std::string>{std::string(kB100) + " preview"}, recorder.printed);
  EXPECT_NE(0, Kilometres());
}

// The save's commit is held inside the server (a trigger of the test's own sleeps in it), and the
// server stops there and stays away past the connect wait: nobody can tell whether the save
// happened. The box says so and what to look at, the page keeps what was typed, and once the
// server is back the clerk finds nothing saved and saves again.
TEST_F(SaveAcrossRestart, ASaveWhoseCommitNobodyCanTellSaysSoAndThePageKeepsWhatWasTyped) {
  Prepare();
  const std::string database = qeldbtest::PgCluster::DatabaseOf(server);
  const std::string certificates = "\"NOXKNAPLO\".\"TANUSITVANY\"";
  cluster_->AtCommit(database, certificates, "PERFORM pg_catalog.pg_sleep(60)");
  bool waited = false;
  std::thread stop([&] {
    waited = cluster_->WaitInCommit(database, "PgSleep");
    cluster_->Halt();
  });
  QTest::mouseClick(frame->bibMent, Qt::LeftButton);
  stop.join();
  ASSERT_TRUE(waited) << "the save never reached its commit";
  ASSERT_EQ(1u, infos.size()) << ::testing::PrintToString(infos);
  for (const char* said : {"Nem tudható, hogy a mentés megtörtént-e", "keresse meg a mentett adatokat"})
    EXPECT_NE(std::string::npos, infos[0].find(said)) << infos[0];
  EXPECT_EQ(std::string::npos, infos[0].find("semmi nem lett mentve")) << infos[0];
  EXPECT_TRUE(recorder.printed.empty());
  EXPECT_TRUE(shared->UnsavedData) << "the page keeps what was typed";

  cluster_->Resume();
  cluster_->AtCommit(database, certificates, "");
  EXPECT_EQ(0, Kilometres()) << "what the clerk looks up: the save did not happen";
  infos.clear();
  QTest::mouseClick(frame->bibMent, Qt::LeftButton);
  EXPECT_EQ(std::vector<std::string>{}, infos);
  EXPECT_EQ(std::vector<std::string>{std::string(kB100) + " preview"}, recorder.printed);
  EXPECT_NE(0, Kilometres());
}

}  // namespace
