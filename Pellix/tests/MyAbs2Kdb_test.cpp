// The catalogue look-up of the query side on a station seeded with factory and station rows:
// which maker category names the lines, which rows give the factory and the station values, and
// the refusals of the model test and of storing.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "Pellix/MyAbs2Kdb.h"
#include "PellixStation.h"
#include "QelCliStl/DbDescError.h"
#include "QelCliStl/PlvConn.h"

namespace my_abs2kdb_test {

// Checks MyAbs2Kdb against a station database filled from a second seed file, which is found by
// swapping the file name at the end of the default seed's path. The fixture logs in, hands the
// connection to the database map, opens the tablespaces and only then opens the look-up on them.
// The tests flatten each returned line into one string, so that order, codes, name and both values
// are compared at once.
std::string SeedFile(const std::string& name) {
  const std::string seed = PELLIX_TEST_SEED;
  return seed.substr(0, seed.rfind('/') + 1) + name;
}

class CatalogueLookup : public ::testing::Test {
protected:
  // Each step uses the result of the one before it. A failed ASSERT here ends the set-up, and the
  // framework then skips the test body.
  void SetUp() override {
    station.Seed({SeedFile("KDB.reader.seed")});
    ASSERT_TRUE(login.Login("STAVELO", clitest::kAdminName, clitest::kAdminPassword, false, ""));
    databases.SetConnection(login.GetConnection());
    ASSERT_TRUE(databases.OpenAllTablespaces());
    link.Open(databases);
  }
  // Each line as "order|name code|name|factory|station".
  std::vector<std::string> Lines(const char* modelId) {
    // The list starts with a stale line. If GetModelData only appended, the result would begin
    // with "9|9|régi|x|y", also for models that should give nothing.
    std::list<AutoDataSt> lines = {AutoDataSt{9, "régi", 9, "x", "y"}};
    link.GetModelData(modelId, lines);
    std::vector<std::string> out;
    for (const AutoDataSt& l : lines)
      out.push_back(std::to_string(l.OrderNum) + "|" + std::to_string(l.NameCode) + "|" + l.Name + "|" + l.DataLine +
                    "|" + l.SDataLine);
    return out;
  }

  // Members are destroyed in reverse order, so the look-up goes before the databases and the login
  // it was opened with, and the station goes last.
  pellixtest::PellixStation station;
  TPlvLogin login;
  DbDescMap databases;
  MyAbs2Kdb link;
};

TEST_F(CatalogueLookup, AModelGivesOneLinePerNameOfItsMakersCategory) {
  // An empty place between the bars is a missing value: "2|55|…|750|780" has factory value 750 and
  // station value 780, while "1|64|…||80" has only the station's 80. The order numbers run on from
  // 1 without a gap where a row is left out.
  const struct {
    const char* name;
    const char* model;
    std::vector<std::string> lines;
  } cases[] = {
      {"factory model: the first of two factory rows, a station value alone, a row without a name left out",
       "000000000000000000000201",
       {"1|64|Motorhőmérséklet||80", "2|55|Alapjárati fordulatszám min.|750|780",
        "3|1055|Alapjárati fordulatszám max.|850|"}},
      {"a model only the station added, its maker only the station's",
       "000000000000000000000203",
       {"1|112|Motorhőmérséklet (dízel)||70", "2|1115|Fényelnyelés max.|2,5|"}},
      {"a maker in both tables: the factory one's category",
       "000000000000000000000202",
       {"1|64|Motorhőmérséklet||", "2|55|Alapjárati fordulatszám min.||", "3|1055|Alapjárati fordulatszám max.||"}},
      {"a category without names", "000000000000000000000204", {}},
      {"a maker in neither table", "000000000000000000000205", {}},
      {"an unknown model", "000000000000000000000999", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.lines, Lines(c.model));
  }
}

TEST_F(CatalogueLookup, TheModelTestAndStoringRefuseAsTheCallerExpects) {
  EXPECT_TRUE(link.FindModel("000000000000000000000201")) << "the factory row wins over the station's";
  // This model does give three lines in the test above, all without values, so false is a regular
  // answer; an unknown model is reported by an exception instead.
  EXPECT_FALSE(link.FindModel("000000000000000000000202"));
  EXPECT_TRUE(link.FindModel("000000000000000000000203"));
  try {
    link.FindModel("000000000000000000000999");
    ADD_FAILURE() << "an unknown model was found";
  } catch (const DbDescError& e) {
    EXPECT_EQ(10002, e.GetCode());
    EXPECT_NE(std::string::npos, std::string(e.what()).find("Nincs ilyen modell a KDB adatbázisban")) << e.what();
  }
  try {
    link.SetDataList("000000000000000000000201", {SDataSt{55, "700"}});
    ADD_FAILURE() << "storing was accepted";
  } catch (const DbDescError& e) {
    EXPECT_EQ(10038, e.GetCode());
  }
  // Index 1 is the line of name code 55, still with 780 and not the 700 offered above.
  EXPECT_EQ("2|55|Alapjárati fordulatszám min.|750|780", Lines("000000000000000000000201")[1]) << "nothing was stored";
}

}  // namespace my_abs2kdb_test
