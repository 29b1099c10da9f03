// The station file under standard tools: the sqlite3 tool with the collation extension loaded
// passes the integrity check and returns text keys in Windows-1250 order, which differs from the
// order of their UTF-8 bytes (without the extension it cannot use the text indexes); and the
// creation tool's --check tells a sound file from a damaged one.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RunTool.h"
#include "TestStation.h"
#include "qeldbcli.h"

namespace qeldbtest {
namespace {

class CollationExtension : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(0, Connect(station.Path(), &conn));
    // Windows-1250 order: "Zab" (5A) < "Šas" (8A) < "Łuk" (A3) < "ábra" (E1); their UTF-8 bytes
    // order "Zab" < "ábra" (C3) < "Łuk" (C5 81) < "Šas" (C5 A0).
    for (const char* name : {"ábra", "Šas", "Zab", "Łuk"}) {
      Rec r(kSzoveg);
      r.Text("SZ_ID", name).Text("SZ_NEV", name);
      ASSERT_EQ(0, NewRec(conn, kDb, kSzoveg, r.Size(), r.Ref()));
    }
  }
  void TearDown() override { FreeDbHandler(conn); }

  // The tool's output for the statements, with or without the extension.
  std::string Sqlite3(bool withExtension, const std::string& sql, int* status = nullptr) {
    std::vector<std::string> args{"-batch"};
    if (withExtension) args.insert(args.end(), {"-cmd", std::string(".load ") + QELDB_COLLATION_EXTENSION});
    args.insert(args.end(), {station.Path(), sql});
    std::string out;
    const int rc = qeltest::RunCapturing(QELDB_SQLITE3_TOOL, args, out);
    if (status) *status = rc;
    return out;
  }

  TempStation station;
  int32_t conn = 0;
};

TEST_F(CollationExtension, TheToolChecksAndOrdersAStationFile) {
  int status = -1;
  EXPECT_EQ("ok\n", Sqlite3(true, "PRAGMA integrity_check;", &status));
  EXPECT_EQ(0, status);
  // UTF-8 in the file and on the tool's command line (these sources compile to Windows-1250).
  const std::string sas =
                        "\xC5\xA0"
                        "as",
                    luk =
                        "\xC5\x81"
                        "uk",
                    abra =
                        "\xC3\xA1"
                        "bra";
  EXPECT_EQ("Zab\n" + sas + "\n" + luk + "\n" + abra + "\n",
            Sqlite3(true, "SELECT SZ_NEV FROM \"QDBTEST$SZOVEG\" ORDER BY SZ_NEV;"));
  EXPECT_EQ(luk + "\n",
            Sqlite3(true, "SELECT SZ_ID FROM \"QDBTEST$SZOVEG\" WHERE SZ_ID > '" + sas + "' ORDER BY SZ_ID LIMIT 1;"));
}

TEST_F(CollationExtension, WithoutItTheToolCannotCompareTheTexts) {
  int status = 0;
  const std::string out = Sqlite3(false, "SELECT SZ_NEV FROM \"QDBTEST$SZOVEG\" ORDER BY SZ_NEV;", &status);
  EXPECT_NE(0, status);
  EXPECT_NE(std::string::npos, out.find("CP1250")) << out;
}

TEST(CreationToolCheck, TellsASoundFileFromADamagedOne) {
  TempStation station;
  std::string out;
  EXPECT_EQ(0, qeltest::RunCapturing(QELDB_CREATE_TOOL, {"--check", station.Path()}, out)) << out;
  EXPECT_EQ("ok\n", out);
  EXPECT_EQ(1, qeltest::RunCapturing(QELDB_CREATE_TOOL, {"--check", station.Dir() + "/nincs.db"}, out)) << out;

  // Page 3 onwards overwritten: the tables' pages no longer hold what the schema says.
  {
    std::fstream file(station.Path(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(2 * 4096);
    const std::string junk(4096, '\x5A');
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  EXPECT_EQ(1, qeltest::RunCapturing(QELDB_CREATE_TOOL, {"--check", station.Path()}, out));
  EXPECT_NE("ok\n", out);
}

}  // namespace
}  // namespace qeldbtest
