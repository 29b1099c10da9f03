// The stock statement against seeded stock: the order and split of the lines, the quantity
// texts, an empty stock and a missing article, and the report's page model with the station
// header, its two groups and the decimal quantity, printed the same twice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QToolButton>

#include <ctime>

#include "Fra_keszlet.h"
#include "PagesStation.h"
#include "Vcl/StringGrid.h"

namespace keszlet_test {

using pagestest::Code;

// Each test seeds the stock, calls Make and then reads the two grids or the line maps behind them,
// which the report also prints from.
class Statement : public pagestest::PagesStation {
protected:
  // The frame keeps a plain pointer to the base fixture's shared module, so it has to go first.
  void TearDown() override {
    frame.reset();
    PagesStation::TearDown();
  }
  // FillStock reads the stock once, so the seeding has to be finished before this is called.
  void Make() {
    frame = std::make_unique<TfraKeszlet>(nullptr, shared.get());
    frame->FillStock();
  }
  // Returns the header row too, as row 0. Cells takes the column before the row.
  static std::vector<std::vector<std::string>> Rows(const vcl::TStringGrid* grid) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < grid->RowCount(); ++r) {
      std::vector<std::string> row;
      for (int c = 0; c < grid->ColCount(); ++c) row.push_back(grid->Cells(c, r));
      rows.push_back(row);
    }
    return rows;
  }
  // Quantities stand right-aligned in 15 characters: "10" becomes 13 spaces and the number. The
  // text must not be longer than 15, since the unsigned subtraction would wrap around.
  static std::string Pad(const std::string& text) { return std::string(15 - text.size(), ' ') + text; }

  std::unique_ptr<TfraKeszlet> frame;
};

TEST_F(Statement, LinesAreOrderedByArticleThenStoreAndSplitByStoreFour) {
  Open({pagestest::StockSeed("NOXKRAKT.stock.seed")});
  // Three edge cases in store 8: a fraction, an article code without a name, and a quantity of
  // zero, which still gets its line.
  ASSERT_TRUE(
      SeedText("database NOXKRAKT\ntable KESZLET KESZ_ID CIK_ID RAK_ID KESZ_MENNYISEG\n"
               "row KX1 " +
               Code(3) + " " + Code(8) + " 2.5\nrow KX2 " + Code(9) + " " + Code(8) +
               " 4\n"
               "row KX3 " +
               Code(1) + " " + Code(8) + " 0\n"));
  Make();
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"Cikk", "Mennyiség"},
                                                   {"Igazolólap benzines", Pad("3")},
                                                   {"Igazolólap dízel", Pad("5")},
                                                   {"Plakett zöld", Pad("10")}}),
            Rows(frame->sgKKeszlet));
  // The grid shows the 2.5 of the green plaque as 2, while the line map keeps "2,5". The unnamed
  // article has an empty first cell and comes last, because the order follows the code and not the
  // name.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"Cikk", "Állapot", "Mennyiség"},
                                                   {"Igazolólap benzines", "Elszámolt", Pad("0")},
                                                   {"Plakett zöld", "Kiadott", Pad("7")},
                                                   {"Plakett zöld", "Elszámolt", Pad("2")},
                                                   {"", "Elszámolt", Pad("4")}}),
            Rows(frame->sgKeszlet));
  EXPECT_EQ(1, frame->sgKKeszlet->FixedRows());
  EXPECT_EQ(1, frame->sgKeszlet->FixedRows());
  const StockLines& used = frame->UsedLines();
  ASSERT_EQ(4u, used.size());
  EXPECT_EQ("2,5", used.at(3).at("KESZ_MENNYISEG"));
  EXPECT_EQ("7", used.at(2).at("KESZ_MENNYISEG"));
  EXPECT_EQ(0u, used.at(4).count("CIK_NEV")) << "a missing article has no entry";
  EXPECT_EQ("Elszámolt", used.at(4).at("RAK_NEV"));
  // The issuable lines all lie in store 4, so they carry no state name, just as their grid has no
  // state column.
  EXPECT_EQ(0u, frame->IssuableLines().at(1).count("RAK_NEV"));
  EXPECT_EQ("KÉSZLETKIMUTATÁS", frame->Header().GetValue("TITLE"));
  EXPECT_FALSE(frame->tbMegsem->isVisible());
}

TEST_F(Statement, AnEmptyStockLeavesOnlyTheHeaderRowsWithoutFixedRows) {
  Open({});
  Make();
  EXPECT_EQ(1, frame->sgKKeszlet->RowCount());
  EXPECT_EQ(1, frame->sgKeszlet->RowCount());
  // A VCL grid needs at least one row that is not fixed, so with only the header left the fixed
  // row has to be given up.
  EXPECT_EQ(0, frame->sgKKeszlet->FixedRows());
  EXPECT_EQ(0, frame->sgKeszlet->FixedRows());
  EXPECT_EQ("Állapot", frame->sgKeszlet->Cells(1, 0));
  EXPECT_TRUE(frame->IssuableLines().empty());
  EXPECT_TRUE(frame->UsedLines().empty());
}

TEST_F(Statement, TheReportPrintsTheHeaderBothGroupsAndTheDecimalQuantityTheSameTwice) {
  OpenMarking();
  ASSERT_TRUE(SeedText("database NOXKRAKT\ntable KESZLET KESZ_ID CIK_ID RAK_ID KESZ_MENNYISEG\nrow KX1 " + Code(3) +
                       " " + Code(8) + " 2.5\n"));
  Make();
  // Both printouts at one moment: the print time shows seconds.
  const std::time_t moment = std::time(nullptr);
  TqrKeszletPrint report;
  report.qrKeszletPrint.SetNow(moment);
  const std::string first =
      report.Prepare(frame->IssuableLines(), frame->UsedLines(), frame->Header()).pages.at(0).AllText();
  const report::Page& page = report.qrKeszletPrint.Pages().pages.at(0);
  // "2,5" comes from the line map, so the printout keeps the fraction that the grid drops; 1000 is
  // the plaque stock of store 4 in the marking seed.
  for (const char* text : {"KÉSZLETKIMUTATÁS", "Próba Telephely Kft.", "CSF02T01", "6722 Szeged Tisza Lajos körút 5/B",
                           "KÉSZLET", "FELHASZNÁLVA", "Plakett kék", "Kiadott", "Elszámolt", "2,5", "1000", "1.oldal"})
    EXPECT_NE(nullptr, page.FindText(text)) << text;
  const size_t issuable = first.find("KÉSZLET");
  const size_t used = first.find("FELHASZNÁLVA");
  ASSERT_NE(std::string::npos, issuable);
  EXPECT_LT(issuable, used) << "the issuable group comes first";
  // The lines hold the group name in mixed case; the capitals looked for above are made when
  // printing.
  EXPECT_EQ("Felhasználva", frame->UsedLines().at(1).at("GROUPNAME"));
  EXPECT_EQ("Készlet", frame->IssuableLines().at(1).at("GROUPNAME"));

  TqrKeszletPrint again;
  again.qrKeszletPrint.SetNow(moment);
  // A new report must give the same text, and so must a second Prepare on the first one, which
  // shows that no lines or pages are carried over from the earlier run.
  EXPECT_EQ(first, again.Prepare(frame->IssuableLines(), frame->UsedLines(), frame->Header()).pages.at(0).AllText());
  EXPECT_EQ(first, report.Prepare(frame->IssuableLines(), frame->UsedLines(), frame->Header()).pages.at(0).AllText());
}

TEST_F(Statement, ThePrintButtonShowsTheReportInThePreview) {
  OpenMarking();
  Make();
  frame->tbNyomtat->click();
  // One click must open exactly one preview; the fixture's closer counts the times it is shown.
  EXPECT_EQ(1, closer->shows);
}

}  // namespace keszlet_test
