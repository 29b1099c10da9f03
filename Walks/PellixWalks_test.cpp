// The XML interface library's walk of the README on the station `make run` makes: `pellix-call
// write` of every example document, then on the same station `read` of every example query.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "WalkStation.h"

namespace {

class PellixWalk : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(station.Made());
    station.Env().Set("PELLIX_PASSWORD", demotest::kPassword);
    station.Env().Set("PELLIX_SCHEMA_DIR", nullptr);
  }
  // Every file of the examples folder whose name starts so, in name order.
  static std::vector<std::string> Examples(const std::string& prefix) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(walks::WalkStation::Source("Pellix/examples")))
      if (entry.path().filename().string().starts_with(prefix)) names.insert(entry.path().string());
    return {names.begin(), names.end()};
  }
  // The tool's run: every file answered 0, with no item of another code.
  void ExpectAllZero(const std::string& mode, const std::vector<std::string>& files, std::string& out) {
    std::vector<std::string> args{mode};
    args.insert(args.end(), files.begin(), files.end());
    EXPECT_EQ(0, walks::RunApp("pellix-call", args, out)) << out;
    for (const std::string& file : files) EXPECT_NE(std::string::npos, out.find(file + ": 0\n")) << file << "\n" << out;
    for (const char* failure : {"result_code=\"1", "result_code=\"9", "result_code=\"5"})
      EXPECT_EQ(std::string::npos, out.find(failure)) << out;
  }

  walks::WalkStation station;
};

// The README's order: the instrument and the vehicles, the certificates, then every query.
TEST_F(PellixWalk, EveryExampleWrittenThenEveryQueryAnswered) {
  const std::string examples = walks::WalkStation::Source("Pellix/examples/");
  std::string out;
  ExpectAllZero("write", {examples + "muszeradat.xml", examples + "jarmuvek.xml"}, out);
  for (const char* plate : {"GA-2002", "ABC123"}) EXPECT_NE(std::string::npos, out.find(plate)) << out;
  const std::vector<std::string> certificates = Examples("tanusitvany-");
  ASSERT_EQ(5u, certificates.size());
  ExpectAllZero("write", certificates, out);

  const std::vector<std::string> queries = Examples("lekerdezes-");
  ASSERT_EQ(4u, queries.size());
  ExpectAllZero("read", queries, out);
  for (const char* expected : {"rendszam=\"ABC123\"", "rendszam=\"JKL012\"", "nev=\"Fekete Zolt\xc3\xa1n\"",
                               "rendszam=\"AAA987\"", "tarnoffice.xsd", "benzines_referencia_adatok", "<tanusitvanyok"})
    EXPECT_NE(std::string::npos, out.find(expected)) << expected << "\n" << out;
}

// The examples written again find what the first run stored: the vehicles are re-registered.
TEST_F(PellixWalk, TheInstrumentAndVehiclesWriteTwice) {
  const std::string examples = walks::WalkStation::Source("Pellix/examples/");
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    std::string out;
    ExpectAllZero("write", {examples + "muszeradat.xml", examples + "jarmuvek.xml"}, out);
  }
}

}  // namespace
