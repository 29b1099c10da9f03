// The caller tool on a fresh station: a document the library does not know, a refused login, a
// file with a zero byte, usage; the password appears nowhere in what it prints.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "PellixStation.h"
#include "RunTool.h"

namespace {

class PellixCall : public ::testing::Test {
protected:
  void SetUp() override {
    station.Env().Set("PELLIX_PASSWORD", clitest::kAdminPassword);
    station.Env().Set("PELLIX_SCHEMA_DIR", PELLIX_TEST_DATA "/schemas");
    station.Env().Set("QELDBCLI_LIBRARY", QELCLI_TEST_LIBRARY);
    station.Env().Set("STAVELO_DATA", pellixtest::RunData().c_str());
  }
  int Run(std::vector<std::string> args, std::string& out) { return qeltest::RunCapturing(PELLIX_TEST_TOOL, args, out); }

  pellixtest::PellixStation station;
  qeltest::TempDir folder{"pellixcall"};
};

TEST_F(PellixCall, AnUnknownDocumentGivesItsCodeTextAndDocument) {
  std::string out;
  const std::string file = PELLIX_TEST_DATA "/ismeretlen.xml";
  EXPECT_EQ(1, Run({"--out", folder.Dir(), "write", file}, out));
  EXPECT_NE(std::string::npos, out.find(file + ": 9\n")) << out;
  // The library's texts reach the terminal as UTF-8.
  EXPECT_NE(std::string::npos, out.find("Ismeretlen dokumentumt\xc3\xadpus!")) << out;
  EXPECT_NE(std::string::npos, out.find("result_code=\"9\"")) << out;
  EXPECT_EQ(std::string::npos, out.find(clitest::kAdminPassword)) << out;
  struct stat st {};
  ASSERT_EQ(0, stat(folder.Path("ismeretlen.xml.eredmeny.xml").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
}

// What another account left under the result's name in a shared folder is never written into:
// its file stays as it was, and a name that only links to a file elsewhere gets a file of its own.
TEST_F(PellixCall, APlantedResultFileIsLeftUntouched) {
  const std::string file = PELLIX_TEST_DATA "/ismeretlen.xml";
  const std::string target = folder.Path("ismeretlen.xml.eredmeny.xml");
  const std::string elsewhere = folder.Path("masik.txt");
  enum Plant { kForeignFile, kSymbolicLink, kHardLink };
  const struct {
    Plant plant;
    bool refused;
  } cases[] = {{kForeignFile, true}, {kSymbolicLink, true}, {kHardLink, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plant);
    ::unlink(target.c_str());
    { std::ofstream(elsewhere, std::ios::trunc) << "planted"; }
    if (c.plant == kForeignFile) {
      if (::geteuid() != 0) continue;  // only root can plant a file of another account
      ASSERT_EQ(0, ::rename(elsewhere.c_str(), target.c_str()));
      ASSERT_EQ(0, ::chmod(target.c_str(), 0666));
      ASSERT_EQ(0, ::chown(target.c_str(), 65534, 65534));
    } else if (c.plant == kSymbolicLink) {
      ASSERT_EQ(0, ::symlink(elsewhere.c_str(), target.c_str()));
    } else {
      ASSERT_EQ(0, ::link(elsewhere.c_str(), target.c_str()));
    }
    std::string out;
    EXPECT_EQ(1, Run({"--out", folder.Dir(), "write", file}, out));
    EXPECT_EQ(c.refused, out.find("cannot be written") != std::string::npos) << out;
    const std::string planted = c.plant == kForeignFile ? target : elsewhere;
    std::ifstream in(planted);
    EXPECT_EQ("planted", std::string(std::istreambuf_iterator<char>(in), {}));
    if (!c.refused) {
      std::ifstream result(target);
      EXPECT_NE(std::string::npos, std::string(std::istreambuf_iterator<char>(result), {}).find("result_code=\"9\""));
    }
  }
}

TEST_F(PellixCall, ARefusedLoginStopsWithTwo) {
  station.Env().Set("PELLIX_PASSWORD", "ROSSZ-JELSZO-99");
  std::string out;
  EXPECT_EQ(2, Run({"write", PELLIX_TEST_DATA "/ismeretlen.xml"}, out));
  EXPECT_NE(std::string::npos, out.find("Pellix_Initialize: 6")) << out;
  EXPECT_EQ(std::string::npos, out.find("ROSSZ-JELSZO-99")) << out;
}

TEST_F(PellixCall, RefusesAFileWithAZeroByteAndBadUsage) {
  const std::string file = folder.Path("nul.xml");
  std::ofstream(file, std::ios::binary) << std::string("<a/>\0<b/>", 9);
  std::string out;
  EXPECT_EQ(1, Run({"write", file}, out));
  EXPECT_NE(std::string::npos, out.find("zero byte")) << out;
  EXPECT_EQ(2, Run({"write"}, out));
  EXPECT_EQ(2, Run({"--client"}, out));
  EXPECT_EQ(2, Run({"olvas", file}, out));
  EXPECT_EQ(2, Run({"read"}, out));
  EXPECT_EQ(0, Run({"--help"}, out));
  EXPECT_NE(std::string::npos, out.find("usage: pellix-call")) << out;
}

// The examples on a demo station, twice: the second run is a re-registration and finds its
// vehicles stored.
class PellixCallDemo : public PellixCall {
protected:
  static std::string Source(const std::string& path) {
    const std::string seed = PELLIX_TEST_SEED;  // <source>/Pellix/tests/seed/...
    return seed.substr(0, seed.rfind("/Pellix/")) + "/" + path;
  }
};

TEST_F(PellixCallDemo, TheExamplesImportTwice) {
  pellixtest::PellixStation demo(false);
  demo.Seed({Source("db/seed/NOXKALAP.demo.seed"), Source("db/seed/NOXKNAPLO.demo.seed")});
  demo.Env().Set("PELLIX_PASSWORD", clitest::kAdminPassword);
  demo.Env().Set("PELLIX_SCHEMA_DIR", PELLIX_TEST_SCHEMA_DIR);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    std::string out;
    EXPECT_EQ(0, Run({"write", Source("Pellix/examples/muszeradat.xml"), Source("Pellix/examples/jarmuvek.xml")}, out))
        << out;
    EXPECT_NE(std::string::npos, out.find("rendszam=\"GA-2002\"")) << out;
    EXPECT_NE(std::string::npos, out.find("rendszam=\"XYZ987\"")) << out;
    EXPECT_NE(std::string::npos, out.find("rendszam=\"ABC123\"")) << out;
  }
}

// Each certificate example is stored on the demo station by the real clocks: every item 0 with the
// vehicle's plate.
TEST_F(PellixCallDemo, TheCertificateExamplesAreStored) {
  pellixtest::PellixStation demo(false);
  demo.Seed(pellixtest::DemoSeeds());
  demo.Env().Set("PELLIX_PASSWORD", clitest::kAdminPassword);
  demo.Env().Set("PELLIX_SCHEMA_DIR", PELLIX_TEST_SCHEMA_DIR);
  std::vector<std::string> args = {"write"};
  for (const char* kind : {"a1", "a2", "a3", "a4", "b1"})
    args.push_back(Source("Pellix/examples/tanusitvany-") + kind + ".xml");
  std::string out;
  EXPECT_EQ(0, Run(args, out)) << out;
  for (size_t i = 1; i < args.size(); ++i) EXPECT_NE(std::string::npos, out.find(args[i] + ": 0\n")) << args[i] << "\n" << out;
  EXPECT_EQ(std::string::npos, out.find("result_code=\"17\"")) << out;
  EXPECT_NE(std::string::npos, out.find("rendszam=\"ABC123\"")) << out;
  EXPECT_NE(std::string::npos, out.find("rendszam=\"DEF456\"")) << out;
}

TEST_F(PellixCallDemo, TheExampleQueriesAnswerWithTheDemoVehicles) {
  pellixtest::PellixStation demo(false);
  demo.Seed({Source("db/seed/NOXKALAP.demo.seed"), Source("db/seed/NOXKNAPLO.demo.seed"),
             Source("db/seed/NOXKRAKT.demo.seed"), Source("db/seed/KDB.demo.seed")});
  demo.Env().Set("PELLIX_PASSWORD", clitest::kAdminPassword);
  demo.Env().Set("PELLIX_SCHEMA_DIR", PELLIX_TEST_SCHEMA_DIR);
  std::string out;
  EXPECT_EQ(0, Run({"read", Source("Pellix/examples/lekerdezes-rendszam.xml"), Source("Pellix/examples/lekerdezes-alvazszam.xml"),
                    Source("Pellix/examples/lekerdezes-ugyfelnev.xml"), Source("Pellix/examples/lekerdezes-tanusitvanyok.xml")},
                   out))
      << out;
  for (const char* expected : {"rendszam=\"ABC123\"", "rendszam=\"JKL012\"", "nev=\"Fekete Zolt\xc3\xa1n\"", "tarnoffice.xsd",
                               "benzines_referencia_adatok", "<tanusitvanyok"})
    EXPECT_NE(std::string::npos, out.find(expected)) << expected << "\n" << out;
}

}  // namespace
