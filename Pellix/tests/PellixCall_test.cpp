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
  int Run(std::vector<std::string> args, std::string& out) {
    return qeltest::RunCapturing(PELLIX_TEST_TOOL, args, out);
  }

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

}  // namespace
