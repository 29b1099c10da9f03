// The itemised day summary against seeded stations in Budapest time: the day's heads, the
// included time, one row per stock link (sheets, plaques, two heads of one number, cancellations),
// the numbering, the no-data window, and the report's layouts and totals, also as a PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Printheader.h"
#include "Report/Render.h"
#include "SummaryKit.h"
#include "SummaryStation.h"
#include "Vcl/DateEdit.h"
#include "Vcl/Text.h"
#include "qr_NapiPO.h"

namespace day_test {

using summarytest::Id;
using summarytest::LocalStamp;
using summarytest::Seed;
using summarytest::Utc;

// Rows calls the two loading steps directly and shows the data before any layout, whereas Run goes
// through the picker and the start action, with the busy window, numbering and preview. Tests of
// values use the first, tests of windows and printed totals the second.
class DaySummary : public summarytest::SummaryStation {
protected:
  // The rows of the heads of a day, numbered as a run numbers them, in print order.
  std::vector<std::string> Rows(const QDate& date) {
    TdmNapiPO::HeadTable heads;
    summaries::TextMap numbers;
    summaries::SummaryRowMap rows;
    summaries::SummaryOrder order;
    day->LoadInvoiceHeads(static_cast<int16_t>(date.year()), static_cast<int16_t>(date.month()),
                          static_cast<int16_t>(date.day()), heads, numbers);
    // The heads must all be loaded before this loop, which takes their ids from the number map and
    // looks each one up in the head table. Heads that share a number each need their own entry
    // there, or the second B-3 below would be lost.
    for (const auto& [number, id] : numbers) day->LoadInvoiceRows(heads[id], rows, order);
    std::vector<std::string> out;
    // The order maps a sort key to a row key, and only walking it gives the print order; the row
    // map is sorted by its own keys. An order entry without a row would not throw here, as the
    // lookup adds an empty one.
    for (const auto& [key, rowKey] : order) {
      const summaries::SummaryRow& row = rows[rowKey];
      out.push_back(row.Cell("GROUP") + "|" + row.Cell("Bizonylatszám") + "|" +
                    row.Cell("Sztornózott bizonylat száma") + "|" + row.Cell("Igazolólapszám") + "|" +
                    row.Cell("Dátum") + "|" + row.Cell("Érték(Ft)"));
    }
    return out;
  }
  void Run(const QDate& date) {
    dayFrame->DateTimePicker1->setDate(date);
    day->aStartExecute();
  }
};

// The two receipts sit exactly on the bounds: midnight of 10 March belongs to that day, midnight
// of 11 March already to the next. The clock is far ahead, so the day is a past one and the
// server's time does not shorten it.
TEST_F(DaySummary, TheDayRunsFromItsLocalMidnightToTheNext) {
  Seed seed;
  seed.Head("H1", "B-1", 2, LocalStamp(2024, 3, 10))
      .Item("I1", "H1", 1)
      .Link("K1", "I1", "1000")
      .Stock("K1", 1, 5, "S1");
  seed.Head("H2", "B-2", 2, LocalStamp(2024, 3, 11))
      .Item("I2", "H2", 1)
      .Link("K2", "I2", "1000")
      .Stock("K2", 1, 5, "S2");
  Start(seed);
  billtest::SetClock(Utc(2025, 1, 1));
  EXPECT_EQ((std::vector<std::string>{"Igazolólap benzines|B-1||S1|2024.03.10.|1000"}), Rows(QDate(2024, 3, 10)));
}

// Rows are sorted by article first and by receipt number within it, so the two pieces of B-1 end
// up in different groups. K3 and K4 differ in nothing but link and price, so a row key built from
// receipt and article alone would merge them.
TEST_F(DaySummary, EveryStockLinkPrintsOnceWithItsOwnNumberAndValue) {
  const std::string at = LocalStamp(2024, 3, 10, 9);
  Seed seed;
  // A sheet and a plaque on one invoice; two plaques and two sheets on another.
  seed.Head("H1", "B-1", 2, at).Item("I1", "H1", 1).Link("K1", "I1", "3000").Link("K2", "I1", "1000");
  seed.Stock("K1", 1, 5, "S1").Stock("K2", 4, 5);
  seed.Head("H2", "B-2", 2, at).Item("I2", "H2", 1).Link("K3", "I2", "1000").Link("K4", "I2", "1100");
  seed.Link("K5", "I2", "3000").Link("K6", "I2", "3100");
  seed.Stock("K3", 4, 5).Stock("K4", 4, 5).Stock("K5", 1, 5, "S5").Stock("K6", 1, 5, "S6");
  // Two heads of one number.
  seed.Head("H3", "B-3", 2, at).Item("I3", "H3", 2).Link("K7", "I3", "500").Stock("K7", 5, 5);
  seed.Head("H4", "B-3", 2, at).Item("I4", "H4", 1).Link("K8", "I4", "600").Stock("K8", 5, 5);
  Start(seed);
  billtest::SetClock(Utc(2025, 1, 1));
  EXPECT_EQ((std::vector<std::string>{
                "Igazolólap benzines|B-1||S1|2024.03.10.|3000", "Igazolólap benzines|B-2||S5|2024.03.10.|3000",
                "Igazolólap benzines|B-2||S6|2024.03.10.|3100", "Zöld plakett|B-1|||2024.03.10.|1000",
                "Zöld plakett|B-2|||2024.03.10.|1000", "Zöld plakett|B-2|||2024.03.10.|1100",
                "Sárga plakett|B-3|||2024.03.10.|1000", "Sárga plakett|B-3|||2024.03.10.|600"}),
            Rows(QDate(2024, 3, 10)));
}

TEST_F(DaySummary, ACancellationPrintsNegativeValuesAndItsReferenceOnlyWhenTheCancelledHeadExists) {
  const std::string at = LocalStamp(2024, 3, 10, 9);
  Seed seed;
  seed.Head("H1", "B-1", 5, at).Item("I1", "H1", 1).Link("K1", "I1", "3000").Stock("K1", 1, 5, "S1");
  seed.Head("H2", "B-2", 4, at, "H1").Item("I2", "H2", 1).Link("K2", "I2", "3000").Stock("K2", 1, 5, "S1");
  // The receipt it refers to does not exist. The state 4 alone does not turn the value, so this
  // one stays at 2000 with an empty reference, while B-2, whose cancelled receipt is found, prints
  // B-1 and -3000. The cancelled receipt itself keeps its positive value.
  seed.Head("H3", "B-3", 4, at, "H-NINCS").Item("I3", "H3", 1).Link("K3", "I3", "2000").Stock("K3", 1, 5, "S3");
  Start(seed);
  billtest::SetClock(Utc(2025, 1, 1));
  EXPECT_EQ((std::vector<std::string>{"Igazolólap benzines|B-1||S1|2024.03.10.|3000",
                                      "Igazolólap benzines|B-2|B-1|S1|2024.03.10.|-3000",
                                      "Igazolólap benzines|B-3||S3|2024.03.10.|2000"}),
            Rows(QDate(2024, 3, 10)));
}

TEST_F(DaySummary, ARunNumbersTheRowsAndPrintsGroupAndClosingTotals) {
  const std::string at = LocalStamp(2024, 3, 10, 9);
  Seed seed;
  seed.Head("H1", "B-1", 5, at).Item("I1", "H1", 1).Link("K1", "I1", "3000").Link("K2", "I1", "1000");
  seed.Stock("K1", 1, 5, "S1").Stock("K2", 4, 5);
  seed.Head("H2", "B-2", 4, at, "H1").Item("I2", "H2", 1).Link("K3", "I2", "1000").Stock("K3", 4, 5);
  seed.Head("H3", "B-3", 2, at).Item("I3", "H3", 1).Link("K4", "I3", "700").Stock("K4", 3, 5);
  Start(seed);
  billtest::SetClock(Utc(2024, 3, 12, 9));
  Run(QDate(2024, 3, 10));
  ASSERT_EQ(1u, catcher->shown.size());
  EXPECT_FALSE(day->Busy);
  EXPECT_FALSE(WaitWindowShown());
  const report::Page& page = catcher->shown[0].pages.at(0);
  EXPECT_TRUE(report::SavePdf(catcher->shown[0], std::string(SUMMARY_TEST_OUTPUT) + "/day-summary-run.pdf"));
  std::vector<std::string> numbers;
  // The row number stands in a different element in each of the two layouts, so both are gathered.
  // That loses the print order, hence the sort; it compares texts, which works only while the
  // numbers have one digit.
  for (const char* name : {"DATA1", "DATA11"})
    for (const report::Item* item : page.ItemsOf(name)) numbers.push_back(item->text);
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4"}), numbers);
  // The sheet's group in six columns, the green plaques' in four (one negative), the blue
  // plaque's in six: group totals and the closing total.
  EXPECT_EQ(1u, page.ItemsOf("CSOP2").size());
  EXPECT_EQ(2u, page.ItemsOf("CSOP1").size());
  std::vector<std::string> sums;
  for (const report::Item* item : page.ItemsOf("qrlGSum")) sums.push_back(item->text);
  // Sheet 3000, blue plaque 700, green plaques 1000 - 1000 = 0. The group that nets to zero still
  // prints its total, and the closing one is 3000 + 700 + 0 = 3700.
  EXPECT_EQ((std::vector<std::string>{"3000", "700", "0"}), sums);
  const auto closing = page.ItemsOf("qrlSumSum");
  ASSERT_EQ(1u, closing.size());
  EXPECT_EQ("3700", closing[0]->text);
  const std::string text = page.AllText();
  EXPECT_NE(std::string::npos, text.find("TÉTELES ÖSSZESÍTŐ")) << text;
  // A day already over is included up to its last second, although the heads are selected up to
  // the next midnight.
  EXPECT_NE(std::string::npos, text.find("2024.03.10. 23:59:59")) << text;
}

TEST_F(DaySummary, TheIncludedTimeAndTheNoDataWindow) {
  Seed seed;
  seed.Head("H1", "B-1", 2, LocalStamp(2024, 3, 20, 8)).Item("I1", "H1", 1).Link("K1", "I1", "1000");
  seed.Stock("K1", 1, 5, "S1");
  // This day has a head and an item but no row comes of them, so the no-data window must depend on
  // the rows and not on the heads found.
  seed.Head("H2", "B-2", 2, LocalStamp(2024, 3, 19, 8)).Item("I2", "H2", 1);  // no stock links
  Start(seed);
  billtest::SetClock(Utc(2024, 3, 20, 9, 15, 0));  // 10:15:00 local
  // The busy window never stands over the result, a preview or the no-data window.
  int busyOverResult = 0;
  // The callbacks hold a reference to a local counter, so they are valid only while this test body
  // runs. Counting and checking once at the end covers all four cases.
  catcher->whilePreview = [&] { busyOverResult += WaitWindowShown() ? 1 : 0; };
  catcher->whileInfo = [&] { busyOverResult += WaitWindowShown() ? 1 : 0; };
  struct Case {
    const char* name;
    QDate date;
    std::string included;  // empty: the no-data window
  };
  for (const Case& c : std::vector<Case>{{"today: the server's time", QDate(2024, 3, 20), "2024.03.20. 10:15:00"},
                                         {"items without stock links", QDate(2024, 3, 19), ""},
                                         {"a past day without heads", QDate(2024, 3, 1), ""},
                                         {"a future day: no heads", QDate(2024, 3, 21), ""}}) {
    SCOPED_TRACE(c.name);
    // The catcher gathers over the whole test, so both lists are emptied before each run;
    // otherwise the counts of one would fail from the second no-data case on.
    catcher->shown.clear();
    catcher->infos.clear();
    Run(c.date);
    EXPECT_FALSE(day->Busy);
    EXPECT_FALSE(WaitWindowShown());
    if (c.included.empty()) {
      EXPECT_TRUE(catcher->shown.empty());
      ASSERT_EQ(1u, catcher->infos.size());
      EXPECT_EQ("Tételes összesítő", catcher->infos[0].caption);
      EXPECT_EQ("A megadott paraméterek alapján nem található adat!", catcher->infos[0].text);
    } else {
      ASSERT_EQ(1u, catcher->shown.size());
      EXPECT_NE(std::string::npos, summarytest::AllText(catcher->shown[0]).find(c.included));
    }
  }
  EXPECT_EQ(0, busyOverResult);
  // The future day's header names the server's time.
  EXPECT_EQ("2024.03.20. 10:15:00", day->Header.GetValue("INCLUDED"));
}

// The report alone: layouts by group name, totals with a negative row, missing header keys, and
// the PDF as a reader sees it.
class DayReport : public ::testing::Test {
protected:
  static summaries::SummaryRow Row(const std::string& group, const std::string& number, const std::string& value) {
    summaries::SummaryRow row;
    row["GROUP"] = group;
    row["Bizonylatszám"] = number;
    row["Érték(Ft)"] = value;
    row["Dátum"] = "2024.03.10.";
    return row;
  }
  TPrintHeader header;
  TqrNapiPO form;
};

TEST_F(DayReport, PlaqueGroupsPrintFourColumnsAndEveryOtherNameSix) {
  struct Case {
    const char* group;
    bool four;
  };
  // The layout is chosen by the exact group text: "zöld plakett" with a small z already gets six
  // columns.
  for (const Case& c : std::vector<Case>{{"Zöld plakett", true}, {"Sárga plakett", true}, {"zöld plakett", false}}) {
    SCOPED_TRACE(c.group);
    // A new form for each case, so that nothing set up for one layout can carry over into the
    // next.
    TqrNapiPO fresh;
    fresh.Prepare(header, {{"r", Row(c.group, "B-1", "5")}}, {{"o", "r"}});
    const report::Page& page = fresh.QuickRep->Prepare().pages.at(0);
    EXPECT_EQ(c.four ? 1u : 0u, page.ItemsOf("CSOP2").size());
    EXPECT_EQ(c.four ? 0u : 1u, page.ItemsOf("CSOP1").size());
    EXPECT_EQ(c.four ? 1u : 0u, page.ItemsOf("DATA66").size());
    // The reference column's heading exists only in the six-column layout, so it must be missing
    // exactly when four columns are expected.
    EXPECT_EQ(c.four, page.FindText("Hivatkozási szám") == nullptr);
  }
}

TEST_F(DayReport, TotalsCountANegativeRowAndARowReachedTwice) {
  summaries::SummaryRowMap rows{{"a", Row("Igazolólap", "B-1", "3000")},
                                {"b", Row("Igazolólap", "B-2", "-3000")},
                                {"c", Row("Zöld plakett", "B-1", "1000")}};
  // Two order entries point at the row "c", and the totals follow the order, not the row map: 1000
  // is counted twice for 2000. The sheets cancel out, 3000 - 3000 = 0, so the closing total is
  // 2000 as well.
  form.Prepare(header, rows, {{"1a", "a"}, {"1b", "b"}, {"2c", "c"}, {"2d", "c"}});
  const report::Page& page = form.QuickRep->Prepare().pages.at(0);
  std::vector<std::string> sums;
  for (const report::Item* item : page.ItemsOf("qrlGSum")) sums.push_back(item->text);
  EXPECT_EQ((std::vector<std::string>{"0", "2000"}), sums);
  ASSERT_EQ(1u, page.ItemsOf("qrlSumSum").size());
  EXPECT_EQ("2000", page.ItemsOf("qrlSumSum")[0]->text);
  // Header keys the block lacks print as empty captions.
  EXPECT_TRUE(page.ItemsOf("qrlName").empty());
  EXPECT_TRUE(page.ItemsOf("qrlTitle").empty());
}

TEST_F(DayReport, ThePdfReadsBackAsTheCashierSeesIt) {
  // The title is set in mixed case and looked for in capitals below, so the conversion of accented
  // letters is checked too.
  header.SetValue("TITLE", "Tételes összesítő");
  header.SetValue("INCLUDED", "2024.03.10. 23:59:59");
  summaries::SummaryRowMap rows{{"a", Row("Zöld plakett", "B-1", "1000")}, {"b", Row("Zöld plakett", "B-2", "-250")}};
  form.Prepare(header, rows, {{"1", "a"}, {"2", "b"}});
  const std::string text = summarytest::PdfText(form.QuickRep->Prepare(), "day-summary.pdf");
  // Stops at an empty text, which would otherwise fail every search below with nothing to show.
  // The 750 among the expected texts is the total, 1000 - 250, and appears in no row.
  ASSERT_FALSE(text.empty());
  for (const char* expected :
       {"TÉTELES ÖSSZESÍTŐ", "2024.03.10. 23:59:59", "Zöld plakett", "Bizonylatszám", "-250", "750", "Összesen:"})
    EXPECT_NE(std::string::npos, text.find(summarytest::Utf8(expected))) << expected << "\n" << text;
}

}  // namespace day_test
