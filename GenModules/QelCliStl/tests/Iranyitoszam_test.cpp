// The postal-code directory loaded from a station: the settlements of a postcode, each once and
// sorted, names upper-cased a to z only, with and without counties, and a database without the
// postcode table.
#include "QelCliStl/Iranyitoszam.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "QelCliStl/RdmTable.h"
#include "TestStation.h"
#include "UserStation.h"

namespace {

class PostCodes : public ::testing::Test {
protected:
  void SetUp() override {
    places.TruncateTable();
    counties.TruncateTable();
    AddPlace(7600, 2, "Pécs");
    AddPlace(2120, 13, "Dunakeszi");
    AddPlace(2120, 13, "Alag");
    AddPlace(2120, 13, "Dunakeszi");
    AddPlace(9000, 8, "Győr");
  }
  void AddPlace(long code, long county, const std::string& name) {
    places.ClearRecBuffer();
    places["IRSZ_SZAM"] = code;
    places["MEGY_NUM"] = county;
    places["IRSZ_TELEPULES"] = name;
    places.Append();
  }
  void AddCounty(long number, const std::string& name) {
    counties.ClearRecBuffer();
    counties["MEGY_NUM"] = number;
    counties["MEGY_NEV"] = name;
    counties.Append();
  }
  StrVector Settlements(const Iranyitoszam& directory, int32_t code) {
    StrVector names("left over");
    directory.GetSettlements(code, names);
    return names;
  }
  // The directory `db` loads: the settlements of 2120, and no county even where a place names one.
  void ExpectSettlementsWithoutCounties(DbDescription& db) {
    Iranyitoszam directory;
    directory.Load(db);
    EXPECT_TRUE(directory.IsLoaded());
    EXPECT_FALSE(directory.HasCounties());
    EXPECT_EQ(nullptr, directory.GetCounty(13));
    EXPECT_EQ((StrVector() << "ALAG"
                           << "DUNAKESZI"),
              Settlements(directory, 2120));
  }

  clitest::OpenStation station;
  DbDescription& alap = station.Desc("NOXKALAP");
  RdmTable places{&alap, "IRANYITOSZAM"};
  RdmTable counties{&alap, "MEGYE"};
};

TEST_F(PostCodes, APostcodeGivesEachOfItsSettlementsOnceInByteOrder) {
  AddCounty(13, "Pest");
  AddCounty(8, "Győr-Moson-Sopron");
  Iranyitoszam directory;
  directory.Load(alap);
  EXPECT_TRUE(directory.IsLoaded());
  EXPECT_TRUE(directory.HasCounties());
  EXPECT_EQ((StrVector() << "ALAG"
                         << "DUNAKESZI"),
            Settlements(directory, 2120));
  EXPECT_EQ(StrVector("GYőR"), Settlements(directory, 9000));
  EXPECT_EQ(StrVector("PéCS"), Settlements(directory, 7600));
  EXPECT_EQ(StrVector(), Settlements(directory, 1234));
  ASSERT_NE(nullptr, directory.GetCounty(8));
  EXPECT_EQ("Győr-Moson-Sopron", directory.GetCounty(8)->name);
}

TEST_F(PostCodes, AnEmptyCountyTableLoadsTheSettlementsWithoutCounties) { ExpectSettlementsWithoutCounties(alap); }

TEST_F(PostCodes, ADatabaseWithoutTheCountyTableLoadsTheSettlementsWithoutCounties) {
  AddCounty(13, "Pest");
  // The same database described without its county table: its name no longer in the dictionary.
  void* block = nullptr;
  int size = 0;
  ASSERT_EQ(0, alap.GetStructBuffer(&block, &size));
  std::string bytes(static_cast<const char*>(block), static_cast<size_t>(size));
  std::free(block);
  const size_t at = bytes.find("\nMEGYE\n");
  ASSERT_NE(std::string::npos, at);
  bytes[at + 5] = 'X';
  DbDescription withoutCounties;
  withoutCounties.SetConnection(alap.GetConnection());
  withoutCounties.Init(bytes.data(), static_cast<int>(bytes.size()), "NOXKALAP", 21);
  ASSERT_FALSE(withoutCounties.HasTable("MEGYE"));

  ExpectSettlementsWithoutCounties(withoutCounties);
}

TEST_F(PostCodes, ADatabaseWithoutThePostcodeTableLeavesTheDirectoryEmpty) {
  DbDescription other = clitest::StationDescription("SYSDB");
  Iranyitoszam directory;
  directory.Load(other);
  EXPECT_FALSE(directory.IsLoaded());
  EXPECT_EQ(StrVector(), Settlements(directory, 2120));
}

}  // namespace
