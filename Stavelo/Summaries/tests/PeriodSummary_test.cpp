// The consolidated period summary against seeded stations in Budapest time: the period's bounds
// (local days, clock changes, a future last day), the used items (states, prices, endings,
// certificates, missing rows, the total), the faulty stock (signs, netting, stores, days, missing
// rows), whole runs with their windows and failures, and the report's sections on the page model.
#include <gtest/gtest.h>

#include "ItemReport.h"
#include "Printheader.h"
#include "CutReportTexts.h"
#include "Report/Render.h"
#include "SummaryKit.h"
#include "SummaryStation.h"
#include "Vcl/DateEdit.h"
#include "Vcl/MessageBox.h"
#include "qr_IdoszakosPO.h"

namespace period_test {

using summarytest::Id;
using summarytest::LocalStamp;
using summarytest::Seed;
using summarytest::Utc;

constexpr const char* kUsed = "Az időszak alatt felhasznált tételek";
constexpr const char* kFaulty = "Az időszak alatti hibás készlet";

// One ordinary invoice of one item with one proof-sheet link (article 1, issued store) at a price.
void Invoice(Seed& seed, const std::string& id, const std::string& stamp, const std::string& price, int state = 2) {
  seed.Head(id, "N-" + id, state, stamp).Item("I-" + id, id, 1).Link("K-" + id, "I-" + id, price);
  seed.Stock("K-" + id, 1, 5, "S" + id);
}

class PeriodSummary : public summarytest::SummaryStation {
protected:
  // The used items' prices in row order, and the total.
  std::vector<std::string> Prices(const QDate& first, const QDate& last, int64_t* total = nullptr) {
    summaries::SummaryRowMap rows;
    int64_t sum = 0;
    EXPECT_EQ(0, period->CollectInvoiceItems(first, last, rows, sum));
    std::vector<std::string> prices;
    for (const auto& [key, row] : rows) prices.push_back(row.Cell("Ár"));
    if (total != nullptr) *total = sum;
    return prices;
  }
  summaries::SummaryRowMap Collect(const QDate& first, const QDate& last) {
    summaries::SummaryRowMap rows;
    int64_t total = 0;
    EXPECT_EQ(0, period->CollectInvoiceItems(first, last, rows, total));
    EXPECT_EQ(0, period->CollectDefectiveStock(first, last, rows));
    return rows;
  }
  void Run(const QDate& first, const QDate& last) {
    periodFrame->DateTimePicker1->setDate(first);
    periodFrame->DateTimePicker2->setDate(last);
    period->aStartExecute();
  }
};

TEST_F(PeriodSummary, ThePeriodRunsFromLocalMidnightOfTheFirstDayToThatAfterTheLastDay) {
  Seed seed;
  Invoice(seed, "H01", LocalStamp(2024, 3, 10), "101");
  Invoice(seed, "H02", LocalStamp(2024, 3, 9, 23, 59, 59), "102");
  Invoice(seed, "H03", LocalStamp(2024, 3, 31, 23, 30), "103");  // summer time began that night
  Invoice(seed, "H04", LocalStamp(2024, 4, 1), "104");
  Invoice(seed, "H05", LocalStamp(2024, 10, 27, 23, 30), "105");  // a day of 25 hours
  Invoice(seed, "H06", LocalStamp(2024, 10, 28), "106");
  Invoice(seed, "H07", LocalStamp(2024, 10, 27, 12, 0), "107");
  Start(seed);
  billtest::SetClock(Utc(2025, 1, 1));
  struct Case {
    const char* name;
    QDate first, last;
    std::vector<std::string> prices;
    std::string included;
  };
  const std::vector<Case> cases = {
      {"March: in at 00:00 of the first day and 23:30 of 31 March, out at 00:00 after",
       QDate(2024, 3, 10),
       QDate(2024, 3, 31),
       {"101", "103"},
       "2024.03.10. 00:00:00 - 2024.04.01. 00:00:00"},
      {"27 October lasts until 00:00 of the 28th",
       QDate(2024, 10, 27),
       QDate(2024, 10, 27),
       {"105", "107"},
       "2024.10.27. 00:00:00 - 2024.10.28. 00:00:00"},
      {"the first day after the last selects nothing", QDate(2024, 3, 31), QDate(2024, 3, 10), {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.prices, Prices(c.first, c.last));
    if (!c.included.empty()) {
      EXPECT_EQ(c.included, period->Included);
    }
  }
  // A last day in the future ends at the server's clock (13:00 local).
  billtest::SetClock(Utc(2024, 10, 27, 12, 0, 0));
  EXPECT_EQ((std::vector<std::string>{"107"}), Prices(QDate(2024, 10, 27), QDate(2024, 10, 29)));
  EXPECT_EQ("2024.10.27. 00:00:00 - 2024.10.27. 13:00:00", period->Included);
}

TEST_F(PeriodSummary, UsedItemsCountOncePerStockLinkUnderTheirEndingsAndPrices) {
  const std::string day = LocalStamp(2024, 3, 15, 10);
  Seed seed;
  // Two invoices of one article at one price, one at another price.
  Invoice(seed, "A01", day, "1000");
  Invoice(seed, "A02", day, "1000");
  Invoice(seed, "A03", day, "1200");
  // Storno and cancelled invoices are left out.
  Invoice(seed, "A04", day, "7", 4);
  Invoice(seed, "A05", day, "8", 5);
  // A plaque out of another store than the issued one.
  seed.Head("B01", "N-B01", 2, day).Item("I-B01", "B01", 1).Link("K-B01", "I-B01", "500").Stock("K-B01", 3, 4);
  // Two certificate links, neither a replacement: counted once (the item has one stock link).
  seed.Head("C01", "N-C01", 2, day).Item("I-C01", "C01", 1).Link("K-C01", "I-C01", "300").Stock("K-C01", 2, 5);
  seed.Certificate("C01", "T-1").Certificate("C01", "T-2");
  // One of two certificates a replacement: the item counts as a replacement, once.
  seed.Head("D01", "N-D01", 2, day).Item("I-D01", "D01", 1).Link("K-D01", "I-D01", "400").Stock("K-D01", 2, 5);
  seed.Certificate("D01", "T-3").Certificate("D01", "T-4").Replacement("P-1", "T-4");
  // A link whose descriptor is missing, and one whose article is missing.
  seed.Head("E01", "N-E01", 2, day).Item("I-E01", "E01", 1).Link("K-NONE", "I-E01", "900");
  seed.Link("K-E02", "I-E01", "901").Stock("K-E02", 77, 5);
  Start(seed);
  billtest::SetClock(Utc(2025, 1, 1));
  summaries::SummaryRowMap rows;
  int64_t total = 0;
  ASSERT_EQ(0, period->CollectInvoiceItems(QDate(2024, 3, 15), QDate(2024, 3, 15), rows, total));
  std::vector<std::string> shown;
  int64_t sum = 0;
  for (const auto& [key, row] : rows) {
    EXPECT_EQ(kUsed, row.Cell("GROUP"));
    shown.push_back(row.Cell("Tétel") + "|" + row.Cell("Ár") + "|" + row.Cell("Mennyiség") + "|" + row.Cell("Érték"));
    sum += summaries::IntValue(row.Cell("Mennyiség")) * summaries::IntValue(row.Cell("Ár"));
  }
  EXPECT_EQ((std::vector<std::string>{"Igazolólap benzines felhasználás|1000|2|2000",
                                      "Igazolólap benzines felhasználás|1200|1|1200",
                                      "Igazolólap dízel felhasználás|300|1|300", "Igazolólap dízel pótlás|400|1|400",
                                      "Plakett kék egyéb felhasználás|500|1|500"}),
            shown);
  EXPECT_EQ(4400, total);
  EXPECT_EQ(sum, total);
}

TEST_F(PeriodSummary, FaultyStockNetsSignedQuantitiesPerArticleAndStore) {
  const std::string sheet = Id(1), plaque = Id(3);
  const std::string spoiled = Id(7), lost = Id(2), issuable = Id(4), damaged = Id(6);
  Seed seed;
  // Intake and take-out of the same article and store net out; another take-out goes below 0.
  seed.Move("M01", Id(1), 20240310).MoveItem("Z01", "M01", sheet, spoiled, 3);
  seed.Move("M02", Id(2), 20240315).MoveItem("Z02", "M02", sheet, spoiled, 3);
  seed.Move("M03", Id(2), 20240320).MoveItem("Z03", "M03", plaque, lost, 2);
  // An item outside the four stores before one inside: the later item still counts.
  seed.Move("M04", Id(1), 20240312)
      .MoveItem("Z04", "M04", sheet, issuable, 5)
      .MoveItem("Z05", "M04", sheet, damaged, 1);
  // Outside the period: the day before the first day.
  seed.Move("M05", Id(1), 20240309).MoveItem("Z06", "M05", plaque, lost, 9);
  // A movement without its type counts outgoing; a missing article and store give their ids.
  seed.Move("M06", "TIPUS-NINCS", 20240311).MoveItem("Z07", "M06", "CIKK-NINCS", Id(9), 4);
  seed.MoveItem("Z08", "M06", sheet, "RAKTAR-NINCS", 1);
  Start(seed);
  billtest::SetClock(Utc(2024, 3, 20, 9));  // the last day is today
  summaries::SummaryRowMap rows;
  ASSERT_EQ(0, period->CollectDefectiveStock(QDate(2024, 3, 10), QDate(2024, 3, 20), rows));
  std::vector<std::string> shown;
  for (const auto& [key, row] : rows) {
    EXPECT_EQ(kFaulty, row.Cell("GROUP"));
    EXPECT_EQ("", row.Cell("Ár"));
    shown.push_back(row.Cell("Tétel") + "|" + row.Cell("Állapot") + "|" + row.Cell("Mennyiség"));
  }
  EXPECT_EQ((std::vector<std::string>{"CIKK-NINCS|Visszaküldött|-4", "Igazolólap benzines|Megrongálódott|1",
                                      "Igazolólap benzines|Rontott|0", "Plakett kék|Elveszett|-2"}),
            shown);
  // The first day only, and the last day only.
  rows.clear();
  ASSERT_EQ(0, period->CollectDefectiveStock(QDate(2024, 3, 10), QDate(2024, 3, 10), rows));
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ("3", rows.begin()->second.Cell("Mennyiség"));
}

TEST_F(PeriodSummary, SectionsOfOneNameNeverShareARow) {
  Seed seed;
  seed.Move("M01", Id(1), 20240315).MoveItem("Z01", "M01", Id(1), Id(7), 1);
  Start(seed);
  billtest::SetClock(Utc(2025, 1, 1));
  summaries::SummaryRowMap rows;
  int64_t total = 0;
  period->AddUsedItem("Rontott", "Igazolólap benzines", rows, total);
  period->AddDefectiveItem("Rontott", "Igazolólap benzines", 1, rows);
  EXPECT_EQ(2u, rows.size());
}

TEST_F(PeriodSummary, ARunPreviewsBothSectionsWithTheTotalAfterTheUsedItemsOnly) {
  Seed seed;
  Invoice(seed, "A01", LocalStamp(2024, 3, 15, 10), "1000");
  Invoice(seed, "A02", LocalStamp(2024, 3, 16, 10), "1000");
  seed.Move("M01", Id(1), 20240315).MoveItem("Z01", "M01", Id(1), Id(7), 2);
  Start(seed);
  billtest::SetClock(Utc(2025, 1, 1));
  // A second start while the preview is up does nothing.
  catcher->whilePreview = [this] {
    EXPECT_TRUE(period->Busy);
    period->aStartExecute();
  };
  Run(QDate(2024, 3, 1), QDate(2024, 3, 31));
  ASSERT_EQ(1u, catcher->shown.size());
  EXPECT_TRUE(catcher->infos.empty());
  EXPECT_FALSE(period->Busy);
  EXPECT_FALSE(WaitWindowShown());
  const report::Document& doc = catcher->shown[0];
  ASSERT_EQ(1, doc.PageCount());
  // Kept for a look at the printout.
  EXPECT_TRUE(report::SavePdf(doc, std::string(SUMMARY_TEST_OUTPUT) + "/period-summary.pdf"));
  const std::string text = summarytest::AllText(doc);
  EXPECT_NE(std::string::npos, text.find("ÖSSZEVONT ÖSSZESÍTŐ")) << text;
  EXPECT_NE(std::string::npos, text.find("2024.03.01. 00:00:00 - 2024.04.01. 00:00:00")) << text;
  EXPECT_NE(std::string::npos, text.find("Próba Telephely Kft.")) << text;
  EXPECT_LT(text.find(kUsed), text.find(kFaulty)) << text;
  EXPECT_EQ(1, summarytest::Count(doc, "Összesen:"));
  EXPECT_EQ(2, summarytest::Count(doc, "2000"));  // the row's value and the total
  const auto total = doc.pages[0].ItemsOf("qrlErtekSum");
  ASSERT_EQ(1u, total.size());
  EXPECT_EQ("2000", total[0]->text);
}

TEST_F(PeriodSummary, NoRowsShowTheNoDataWindowAndNoReport) {
  Start();
  billtest::SetClock(Utc(2025, 1, 1));
  Run(QDate(2024, 3, 31), QDate(2024, 3, 10));
  ASSERT_NO_FATAL_FAILURE(ExpectNoDataWindow("Összevont összesítő"));
  EXPECT_FALSE(period->Busy);
  EXPECT_FALSE(WaitWindowShown());
}

TEST_F(PeriodSummary, EveryFailingReadEndsTheRunCleanly) {
  Seed seed;
  Invoice(seed, "A01", LocalStamp(2024, 3, 15, 10), "1000");
  seed.Move("M01", Id(1), 20240315).MoveItem("Z01", "M01", Id(1), Id(7), 2);
  Start(seed);
  billtest::SetClock(Utc(2025, 1, 1));
  // Reads fail one by one until a run gets through: the collectors' and the header's reads (a
  // failed header read shows its box, then the report with empty station texts).
  FailEachReadUntilAReport(
      200, [this] { Run(QDate(2024, 3, 1), QDate(2024, 3, 31)); },
      [this] {
        EXPECT_FALSE(period->Busy);
        EXPECT_FALSE(WaitWindowShown());
      });
}

TEST_F(PeriodSummary, TheDemoStationsDecemberShowsBothSections) {
  StartDemo();
  billtest::SetClock(Utc(2026, 12, 18, 9));
  Run(QDate(2026, 12, 1), QDate(2026, 12, 31));
  ASSERT_EQ(1u, catcher->shown.size());
  const std::string text = summarytest::AllText(catcher->shown[0]);
  EXPECT_NE(std::string::npos, text.find(kUsed)) << text;
  EXPECT_NE(std::string::npos, text.find(kFaulty)) << text;
  EXPECT_EQ(1, summarytest::Count(catcher->shown[0], "Összesen:"));
  catcher->shown.clear();
  dayFrame->DateTimePicker1->setDate(QDate(2026, 12, 1));
  day->aStartExecute();
  ASSERT_EQ(1u, catcher->shown.size());
  EXPECT_TRUE(catcher->infos.empty());
}

// The report on its own: the rows as a caller wrote them, the header as set.
class PeriodReport : public summarytest::ItemReport<TqrIdoszakosPO> {
protected:
  PeriodReport() : ItemReport("Összevont összesítő") {}
};

TEST_F(PeriodReport, UsedItemsPrintBeforeFaultyStockWhateverTheirKeys) {
  summaries::SummaryRowMap rows{{"a", Row(kFaulty, "hibás")}, {"z", Row(kUsed, "felhasznált")}};
  const report::Document& doc = Print(rows);
  const std::string text = summarytest::AllText(doc);
  EXPECT_LT(text.find("felhasznált"), text.find("hibás")) << text;
  EXPECT_EQ(1, summarytest::Count(doc, "Összesen:"));
}

TEST_F(PeriodReport, TheTotalLineFollowsEverySectionButTheFaultyStock) {
  struct Case {
    const char* name;
    summaries::SummaryRowMap rows;
    int totals;
  };
  const std::vector<Case> cases = {
      {"used items, another section and faulty stock",
       {{"1", Row(kUsed, "a")}, {"2", Row("Egyéb tételek", "b")}, {"3", Row(kFaulty, "c")}},
       2},
      {"only faulty stock", {{"1", Row(kFaulty, "c")}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TqrIdoszakosPO fresh;
    header.SetValue("ERTEK_SUM", "4321");
    fresh.Fill(header, c.rows);
    const report::Document& doc = fresh.QuickRep->Prepare();
    EXPECT_EQ(c.totals, summarytest::Count(doc, "Összesen:"));
    EXPECT_EQ(c.totals, summarytest::Count(doc, "4321"));
  }
}

TEST_F(PeriodReport, CellsAreCutToTheirColumnsAndAMissingCellPrintsEmpty) {
  summaries::SummaryRow row = Row(kUsed, std::string(100, 'T'), "12345678901234567890");
  row.erase("Ár");
  const report::Document& doc = Print({{"1", row}});
  EXPECT_EQ(std::vector<std::string>{"123456789012345"}, summarytest::Values(doc, "DATA4"));
  EXPECT_EQ(std::vector<std::string>{std::string(80, 'T')}, summarytest::Values(doc, "DATA1"));
  EXPECT_EQ(std::vector<std::string>{}, qeltest::CutReportTexts(doc, "period"));
  EXPECT_TRUE(doc.pages[0].ItemsOf("DATA2").empty());
}

TEST_F(PeriodReport, ASectionOverAPageBreakGoesOnWithoutItsHeadings) {
  summaries::SummaryRowMap rows;
  for (int i = 0; i < 40; ++i) rows[std::to_string(100 + i)] = Row(kUsed, "tétel " + std::to_string(i));
  const report::Document& doc = Print(rows);
  ASSERT_EQ(2, doc.PageCount());
  EXPECT_EQ(1u, doc.pages[0].ItemsOf("CSOP1").size());
  EXPECT_TRUE(doc.pages[1].ItemsOf("CSOP1").empty());
  EXPECT_EQ(1u, doc.pages[1].ItemsOf("qrlTitle").size());
  EXPECT_EQ(40u, doc.pages[0].ItemsOf("DATA1").size() + doc.pages[1].ItemsOf("DATA1").size());
  EXPECT_EQ(1u, doc.pages[1].ItemsOf("qrlErtekSum").size());
}

}  // namespace period_test
