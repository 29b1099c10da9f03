// The look-ups beside the save: the issuable pieces linked to a log's certificates, and the logs
// a certificate of a kind may go into.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "SaveStation.h"

namespace save_lookups_test {

using kindtest::Add;
using savetest::Id;
using RowList = QelTanusBase::RowList;

// Seeds certificates and stock pieces, links them through TANUS_KESZLEI, and runs two look-ups on
// them: the pieces on hand for one log, and the logs open to a kind. A certificate belongs to a
// log by NAP_ID and reaches a piece by KEL_ID, so a result depends on all three tables. The case
// loops put an old row and an old error text into the out parameters before the call, which shows
// that the rows are replaced and that the text changes on failure alone.
class SaveLookups : public savetest::SaveTest {
protected:
  // The base SetUp comes first because it binds the map to the station; the Add calls below need
  // its databases.
  void SetUp() override {
    SaveTest::SetUp();
    for (const auto& [tan, log] :
         std::vector<std::pair<const char*, const char*>>{{"T1", "NA1"}, {"T2", "NA1"}, {"T9", "NA2"}})
      Add(map.dbNaplo, "TANUSITVANY", {{"TAN_ID", tan}, {"NAP_ID", log}});
    // On hand: K1, K2; not: K3 issued, K4 empty, K5 negative.
    for (const auto& [kel, store, quantity] : std::vector<std::tuple<const char*, int, const char*>>{
             {"K1", 4, "1"}, {"K2", 4, "1"}, {"K3", 5, "1"}, {"K4", 4, "0"}, {"K5", 4, "-1"}})
      Add(map.dbRakt, "KESZLET_LEIRO",
          {{"KEL_ID", kel},
           {"CIK_ID", Id(1)},
           {"RAK_ID", Id(store)},
           {"KEL_EGYAZON", std::string("N") + (kel + 1)},
           {"KEL_MENNYI", quantity}});
  }
  void Link(const std::string& tan, const std::string& kel) {
    Add(map.dbRakt, "TANUS_KESZLEI", {{"TAN_ID", tan}, {"KEL_ID", kel}});
  }
};

TEST_F(SaveLookups, StockItemsOfALog) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;
    RowList expected;
    int rc;
    std::string err;
  };
  // The sheet number comes from the piece: the fixture stores "N" plus the KEL_ID without its
  // first letter, so K1 is expected as N1 under IGLAPSZAM.
  auto entry = [](const char* tan, const char* sheet, const char* kel) {
    return std::pair<const std::string, std::map<std::string, std::string>>{
        tan, {{"TAN_ID", tan}, {"IGLAPSZAM", sheet}, {"KEL_ID", kel}}};
  };
  const std::string dangling = "A TANUS_KESZLEI nem létező KESZLET_LEIRO rekordra mutat(";
  // The result holds one row per certificate. With T1 linked to K4, K1 and K2, the empty K4 is
  // passed over, K1 is taken and K2 adds nothing. A dangling link gives 10002 but does not stop
  // the walk, so T2 with K2 is still listed after T1 with KX.
  const std::vector<Case> cases = {
      {"a sheet on hand", {{"T1", "K1"}}, {entry("T1", "N1", "K1")}, 0, "elozo"},
      {"issued, empty and negative pieces are not on hand", {{"T1", "K3"}, {"T1", "K4"}, {"T2", "K5"}}, {}, 0, "elozo"},
      {"the first link on hand counts",
       {{"T1", "K4"}, {"T1", "K1"}, {"T1", "K2"}},
       {entry("T1", "N1", "K1")},
       0,
       "elozo"},
      {"a dangling link is named, the others still listed",
       {{"T1", "KX"}, {"T2", "K2"}},
       {entry("T2", "N2", "K2")},
       10002,
       dangling + "KX)"},
      {"of two dangling links the last is named", {{"T1", "KX"}, {"T2", "KY"}}, {}, 10002, dangling + "KY)"},
      {"another log's certificate is not looked at", {{"T9", "K1"}}, {}, 0, "elozo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one station, so links of the case before would otherwise count in this one.
    RdmTable(map.dbRakt, "TANUS_KESZLEI").TruncateTable();
    for (const auto& [tan, kel] : c.links) Link(tan, kel);
    RowList found = {{"regi", {{"TAN_ID", "regi"}}}};
    std::string err = "elozo";
    EXPECT_EQ(c.rc, map.GetCertificateStockItem("NA1", &found, &err));
    EXPECT_EQ(c.expected, found);
    EXPECT_EQ(c.err, err);
  }
  // An empty log id is no error: the answer is 0 and the old row is gone.
  RowList found = {{"regi", {}}};
  std::string err;
  EXPECT_EQ(0, map.GetCertificateStockItem("", &found, &err));
  EXPECT_TRUE(found.empty());
}

TEST_F(SaveLookups, LogsOfAKind) {
  // NA1 and NB1 hold pieces on hand; NA2 does not; NA9 is settled though it holds one.
  Add(map.dbNaplo, "TANUSITVANY", {{"TAN_ID", "TB"}, {"NAP_ID", "NB1"}});
  Add(map.dbNaplo, "TANUSITVANY", {{"TAN_ID", "TZ"}, {"NAP_ID", "NA9"}});
  Link("T1", "K1");
  Link("TB", "K2");
  // K2 is linked to both TB and TZ. NB1 is listed through it and NA9 is not, so the log and not
  // the piece keeps NA9 out.
  Link("TZ", "K2");
  Link("T9", "K3");
  auto log = [](const char* id, const char* number) {
    return std::pair<const std::string, std::map<std::string, std::string>>{id,
                                                                            {{"NAP_ID", id}, {"NAPLOSZAM", number}}};
  };
  const std::string unknown = "A megadott tanúsítványfajta ismeretlen (TAF_ID=";
  struct Case {
    const char* name;
    std::string kind;
    bool replacement;
    RowList expected;
    int rc;
    std::string err;
  };
  // Without the replacement flag the kind must match a known id as text, so "1" fails where Id(1)
  // is accepted. With the flag set the kind is not tested at all: Id(12) and the empty kind, both
  // refused before, now give NP3.
  const std::vector<Case> cases = {
      {"kind 3 lists the open type-1 logs with stock", Id(3), false, {log("NA1", "A0112340108")}, 0, "elozo"},
      {"kind 5 lists type 2", Id(5), false, {log("NB1", "B0112340108")}, 0, "elozo"},
      {"kind 7 lists type 2", Id(7), false, {log("NB1", "B0112340108")}, 0, "elozo"},
      {"kind 12 is refused", Id(12), false, {}, 10002, unknown + Id(12) + ")"},
      {"an empty kind is refused", "", false, {}, 10002, unknown + ")"},
      {"an unpadded kind is refused", "1", false, {}, 10002, unknown + "1)"},
      {"the replacement log whatever the kind", Id(12), true, {log("NP3", "P0112340108")}, 0, "elozo"},
      {"the replacement log for an empty kind", "", true, {log("NP3", "P0112340108")}, 0, "elozo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RowList logs = {{"regi", {}}};
    std::string err = "elozo";
    EXPECT_EQ(c.rc, map.GetLogForKind(c.kind, c.replacement, &logs, &err));
    EXPECT_EQ(c.expected, logs);
    EXPECT_EQ(c.err, err);
  }
  // With stock in NA2 as well: both, in NAP_ID order.
  Add(map.dbNaplo, "TANUSITVANY", {{"TAN_ID", "T8"}, {"NAP_ID", "NA2"}});
  // T9 already sits in NA2, but its piece K3 is issued; only this link to K2 brings the log into
  // the list.
  Link("T8", "K2");
  RowList logs;
  std::string err;
  EXPECT_EQ(0, map.GetLogForKind(Id(1), false, &logs, &err));
  EXPECT_EQ((RowList{log("NA1", "A0112340108"), log("NA2", "A0112340208")}), logs);
}

}  // namespace save_lookups_test
