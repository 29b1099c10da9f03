// The caller tool on a fresh station: a document the library does not know, a refused login, a
// file with a zero byte, usage; the password appears nowhere in what it prints.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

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
