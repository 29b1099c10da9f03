// The stock booking of a saved certificate on a seeded station: the rows of one give-out, the
// consumption of the issuable descriptors, the refused shortfalls, and the articles a plaque
// colour and a sheet number name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HungarianNumeric.h"
#include "SaveStation.h"

namespace stock_booking_test {

using savetest::Id;

class StockBooking : public savetest::SaveTest {
protected:
  int Book(QelTanusBase::GiveOutRequest& request, std::string* err) { return map.OldGiveOut(Id(5), &request, err); }
  std::vector<std::map<std::string, std::string>> Links() {
    return Rows(map.dbRakt, "MOZGTET_KESZLEI", {"MTKL_ID", "MZT_ID", "KEL_ID", "MTKL_MENNYI"});
  }
  std::string Counter(const char* name) {
    RdmTable t(map.dbRakt, "NOXKRAKTSYS");
    t["TABLE_NAME"] = name;
    return t.Find("TABLE_NAME") ? std::string(t["NEXTID"]) : "<nincs>";
  }
};

TEST_F(StockBooking, OneSheetWritesEveryRowOfTheBooking) {
  QelTanusBase::GiveOutRequest request;
  request["0"] = {{"CIK_ID", Id(1)}, {"RAK_ID", ""}, {"MENNYISEG", "1"}, {"EGYEDIAZON", "B0002"}};
  std::string err = "elozo";
  ASSERT_EQ(0, Book(request, &err)) << err;
  EXPECT_EQ("elozo", err);

  EXPECT_EQ(101, Quantity("MOZG_TIP", "MTI_ID", Id(1), "MTI_NEXTBIZ"));
  EXPECT_EQ(201, Quantity("MOZG_TIP", "MTI_ID", Id(2), "MTI_NEXTBIZ"));
  const auto moves = Rows(map.dbRakt, "MOZGAS", {"MOZ_ID", "MTI_ID", "MOZ_BIZONYLAT", "MOZ_KELT", "MOZ_LETREHOZAS"});
  ASSERT_EQ(2u, moves.size());
  std::map<std::string, std::map<std::string, std::string>> byType;
  for (const auto& m : moves) byType[m.at("MTI_ID")] = m;
  EXPECT_EQ("200", byType[Id(2)]["MOZ_BIZONYLAT"]);
  EXPECT_EQ("100", byType[Id(1)]["MOZ_BIZONYLAT"]);
  EXPECT_EQ("20080615", byType[Id(2)]["MOZ_KELT"]);
  EXPECT_EQ(std::to_string(savetest::kNoon), byType[Id(1)]["MOZ_LETREHOZAS"]);

  const auto items = Rows(map.dbRakt, "MOZGAS_TETEL", {"MZT_ID", "MOZ_ID", "CIK_ID", "RAK_ID", "MZT_MENNYI"});
  ASSERT_EQ(2u, items.size());
  std::string outItem, inItem;
  for (const auto& i : items) {
    EXPECT_EQ(Id(1), i.at("CIK_ID"));
    EXPECT_EQ(1.0, std::stod(i.at("MZT_MENNYI")));
    if (i.at("MOZ_ID") == byType[Id(2)]["MOZ_ID"]) {
      EXPECT_EQ(Id(4), i.at("RAK_ID"));
      outItem = i.at("MZT_ID");
    } else {
      EXPECT_EQ(byType[Id(1)]["MOZ_ID"], i.at("MOZ_ID"));
      EXPECT_EQ(Id(5), i.at("RAK_ID"));
      inItem = i.at("MZT_ID");
    }
  }

  EXPECT_EQ(2, Level(1, 4));
  EXPECT_EQ(1, Level(1, 5));
  EXPECT_EQ(0, Quantity("KESZLET", "CIK_ID", Id(1), "KESZ_ATLAGAR"));
  const std::string newKel = request["0"]["KEL_ID"];
  ASSERT_EQ(23u, newKel.size());
  {
    RdmTable d(map.dbRakt, "KESZLET_LEIRO");
    d["KEL_ID"] = newKel;
    ASSERT_TRUE(d.Find("KEL_ID"));
    EXPECT_EQ(Id(1), std::string(d["CIK_ID"]));
    EXPECT_EQ(Id(5), std::string(d["RAK_ID"]));
    EXPECT_EQ("B0002", std::string(d["KEL_EGYAZON"]));
    EXPECT_EQ(1.0, static_cast<double>(d["KEL_MENNYI"]));
  }
  EXPECT_EQ(0, Quantity("KESZLET_LEIRO", "KEL_ID", "LB2", "KEL_MENNYI"));
  EXPECT_EQ(1, Quantity("KESZLET_LEIRO", "KEL_ID", "LB1", "KEL_MENNYI"));

  const auto links = Links();
  ASSERT_EQ(2u, links.size());
  std::map<std::string, std::pair<std::string, double>> byItem;
  for (const auto& l : links) byItem[l.at("MZT_ID")] = {l.at("KEL_ID"), std::stod(l.at("MTKL_MENNYI"))};
  EXPECT_EQ(newKel, byItem[inItem].first);
  EXPECT_EQ(1.0, byItem[inItem].second);
  EXPECT_EQ("LB2", byItem[outItem].first);
  EXPECT_EQ(-1.0, byItem[outItem].second);

  // Each counter drew once per row it numbered.
  EXPECT_EQ("3", Counter("MOZGAS"));
  EXPECT_EQ("3", Counter("MOZG_TETEL"));
  EXPECT_EQ("2", Counter("KESZLET_LEIRO"));
  EXPECT_EQ("3", Counter("MOZGTET_KESZLEI"));
  EXPECT_EQ("2", Counter("KESZLET"));
}

TEST_F(StockBooking, SevenPlaquesTakeFiveThenTwoAndPassOverEmptyDescriptors) {
  QelTanusBase::GiveOutRequest request;
  request["0"] = {{"CIK_ID", Id(3)}, {"MENNYISEG", "7"}};
  std::string err;
  ASSERT_EQ(0, Book(request, &err)) << err;
  EXPECT_EQ("0", request["0"]["EGYEDIAZON"]);
  const std::vector<std::pair<const char*, double>> left = {
      {"LPA", 0}, {"LPB", -2}, {"LPC", 0}, {"LPD", 8}, {"LPE", 3}};
  for (const auto& [kel, quantity] : left) {
    SCOPED_TRACE(kel);
    EXPECT_EQ(quantity, Quantity("KESZLET_LEIRO", "KEL_ID", kel, "KEL_MENNYI"));
  }
  std::map<std::string, double> taken;
  for (const auto& l : Links())
    if (std::stod(l.at("MTKL_MENNYI")) < 0) taken[l.at("KEL_ID")] = std::stod(l.at("MTKL_MENNYI"));
  EXPECT_EQ((std::map<std::string, double>{{"LPC", -5}, {"LPD", -2}}), taken);
  EXPECT_EQ(11, Level(3, 4));
  EXPECT_EQ(14, Level(3, 5));
}

TEST_F(StockBooking, AShortfallIsRefusedAndLeavesNothing) {
  struct Case {
    const char* name;
    int article;
    const char* number;
    const char* quantity;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"more than the level", 4, "", "4", "Nincs készleten."},
      {"no level in the store", 9, "", "1", "Nincs készleten."},
      {"the descriptors hold less than the level", 2, "D0001", "2", "Nincs tétel elég készleten."},
      {"no descriptor with the number", 1, "B0009", "1", "Nincs tétel elég készleten."},
  };
  const std::string before = Fingerprint();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelTanusBase::GiveOutRequest request;
    request["0"] = {{"CIK_ID", Id(1)}, {"MENNYISEG", "1"}, {"EGYEDIAZON", "B0001"}};
    request["1"] = {{"CIK_ID", Id(c.article)}, {"MENNYISEG", c.quantity}, {"EGYEDIAZON", c.number}};
    std::string err;
    EXPECT_EQ(10002, Book(request, &err));
    EXPECT_EQ(c.text, err);
    EXPECT_EQ(0, map.trans.Depth());
    EXPECT_EQ(before, Fingerprint());
  }
}

TEST_F(StockBooking, QuantitiesAreReadWithoutTheProcessLocale) {
  modeltest::HungarianNumeric hungarian;
  if (!hungarian.Active()) GTEST_SKIP() << "no Hungarian locale";
  QelTanusBase::GiveOutRequest request;
  request["0"] = {{"CIK_ID", Id(4)}, {"MENNYISEG", "2.5"}};
  std::string err;
  ASSERT_EQ(0, Book(request, &err)) << err;
  EXPECT_EQ(0.5, Level(4, 4));
  EXPECT_EQ(2.5, Level(4, 5));
  EXPECT_EQ(0.5, Quantity("KESZLET_LEIRO", "KEL_ID", "LQ1", "KEL_MENNYI"));
}

TEST_F(StockBooking, ColourAndSheetNumberNameTheArticles) {
  struct Case {
    const char* name;
    std::string colour;
    std::string sheet;
    std::vector<std::string> articles;  // of the linked descriptors, in link order
  };
  const std::vector<Case> cases = {
      {"a B sheet and a green plaque", Id(1), "B0001", {Id(3), Id(1)}},
      {"a lower-case b is no petrol sheet", "", "b0001", {Id(2)}},
      {"a D sheet", "", "D0001", {Id(2)}},
      {"an unknown colour gives the sheet only", Id(9), "B0002", {Id(1)}},
      {"the blue plaque only", Id(2), "", {Id(4)}},
      {"nothing asked", "", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RdmTable(map.dbRakt, "TANUS_KESZLEI").TruncateTable();
    std::string err = "elozo";
    ASSERT_EQ(0, map.WriteStockItems(Id(5), c.colour, "T-" + std::string(c.name).substr(0, 10), c.sheet, &err)) << err;
    EXPECT_EQ("elozo", err);
    std::vector<std::string> articles;
    for (const auto& link : Rows(map.dbRakt, "TANUS_KESZLEI", {"KEL_ID", "TAN_ID"})) {
      EXPECT_EQ("T-" + std::string(c.name).substr(0, 10), link.at("TAN_ID"));
      RdmTable d(map.dbRakt, "KESZLET_LEIRO");
      d["KEL_ID"] = link.at("KEL_ID");
      ASSERT_TRUE(d.Find("KEL_ID"));
      EXPECT_EQ(Id(5), std::string(d["RAK_ID"]));
      articles.push_back(d["CIK_ID"]);
    }
    EXPECT_EQ(c.articles, articles);
  }
}

TEST_F(StockBooking, AShortSheetLinksNothing) {
  const std::string before = Fingerprint();
  std::string err;
  EXPECT_EQ(10002, map.WriteStockItems(Id(5), Id(1), "T1", "B0009", &err));
  EXPECT_EQ("Nincs tétel elég készleten.", err);
  EXPECT_EQ(before, Fingerprint());
}

TEST_F(StockBooking, GiveOutNumbersEntriesAsTextsAndWritesTheDescriptorsBack) {
  QelTanusBase::StockItemMap items;
  items["PLAKETT"][Id(3)] = {{"ERTEK", Id(3)}, {"DB", "1"}, {"SAJAT", "marad"}};
  items["IGAZOLOLAP"]["B0001"] = {{"CIK_ID", Id(1)}, {"DB", "1"}, {"EGYEDIAZON", "B0001"}};
  std::string err;
  ASSERT_EQ(0, map.GiveOutStock(Id(5), &items, &err)) << err;
  EXPECT_EQ(23u, items["PLAKETT"][Id(3)]["KEL_ID"].size());
  EXPECT_EQ("marad", items["PLAKETT"][Id(3)]["SAJAT"]);
  EXPECT_EQ(23u, items["IGAZOLOLAP"]["B0001"]["KEL_ID"].size());
  EXPECT_NE(items["PLAKETT"][Id(3)]["KEL_ID"], items["IGAZOLOLAP"]["B0001"]["KEL_ID"]);

  QelTanusBase::StockItemMap none;
  ASSERT_EQ(0, map.GiveOutStock(Id(5), &none, &err)) << err;
  EXPECT_EQ(2u, none.size());
  EXPECT_EQ(4, Count(map.dbRakt, "MOZGAS")) << "an empty request still writes both documents";
}

}  // namespace stock_booking_test
