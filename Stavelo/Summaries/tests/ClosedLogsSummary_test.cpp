// The closed-logs summary against seeded stations in Budapest time: the period of the settlement
// events (bounds, clock changes, today, another type, times past 2038), the settled logs and
// their consumed items (prices, endings, receipt states, a log settled twice, the total), the
// faulty stock of the logs (signs, netting, stores, logs, shared movement items, missing rows),
// whole runs with their windows and failures, and the report's three sections on the page model.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <map>

#include "ItemReport.h"
#include "Printheader.h"
#include "Report/Render.h"
#include "SummaryKit.h"
#include "SummaryStation.h"
#include "Vcl/DateEdit.h"
#include "Vcl/MessageBox.h"
#include "qr_LezartNaplokOSSZ.h"

namespace closed_test {

using summarytest::Id;
using summarytest::Local;
using summarytest::LocalStamp;
using summarytest::Seed;
using summarytest::Utc;

// The three section names are compared with each row's GROUP cell byte for byte in Sections, so a
// changed accent or ending here empties a section instead of failing to compile.
constexpr const char* kLogs = "Az időszak alatt elszámolt naplók";
constexpr const char* kUsed = "Felhasznált tételek a naplón";
constexpr const char* kFaulty = "Hibás készlet a naplón";
// Article numbers as the seeds use them: bare for a sold piece (Stock), wrapped in Id() for a
// movement item. The comment beside each is the name the rows are expected to print for it.
constexpr int kGreen = 4;   // "Zöld plakett"
constexpr int kYellow = 5;  // "Sárga plakett"
constexpr int kSheet = 2;   // "Igazolólap dízel"

// A log "N<log>" with one settlement event.
void Settled(Seed& seed, const std::string& log, uint32_t at, const std::string& type = Id(2)) {
  // The event's id comes from the log's, so a second settlement of one log has to be seeded by
  // hand under another id, as L5 does with "E-L5b". The log's number is its id with an N in front:
  // "L1" prints as "NL1".
  seed.Log(log, "N" + log).Event("E-" + log, type, log, at);
}

// A certificate of the log whose receipt sold one piece of the article at the price.
void Piece(Seed& seed, const std::string& log, const std::string& tag, int article, const std::string& price,
           int state = 2) {
  // All the ids hang on the tag, so a tag may occur once in a seed. Tests rely on the pattern to
  // reach a piece's records: tag "r1" gives the certificate "T-r1" that Replacement marks, tag
  // "a1" the stock item "K-a1" that a movement links.
  const std::string certificate = "T-" + tag, head = "H-" + tag, item = "I-" + tag, stock = "K-" + tag;
  seed.LogCertificate(certificate, log).Certificate(head, certificate);
  // The receipt's day is fixed at 2 August 2004 whatever the log's settlement. A log settled in
  // 2039 still lists its piece, which shows that the settlement event picks the period and not the
  // receipt.
  seed.Head(head, "S-" + tag, state, LocalStamp(2004, 8, 2)).Item(item, head, 1).Link(stock, item, price);
  seed.Stock(stock, article, 5);
}

// Flattens the rows so that a whole section compares in one EXPECT_EQ. Two rows of a section with
// the same cells in the key fall together and the one later in the row map wins, so a test about
// the number of rows has to count the row map itself. Rows of an unknown GROUP are dropped.
std::map<std::string, std::map<std::string, std::string>> Sections(const summaries::SummaryRowMap& rows) {
  // section -> first cell -> second cell: log -> time, item_price -> quantity/value, name_store -> quantity
  std::map<std::string, std::map<std::string, std::string>> out;
  for (const auto& [key, row] : rows) {
    const std::string group = row.Cell("GROUP");
    if (group == kLogs) out[group][row.Cell("Naplószám")] = row.Cell("Elszámolva");
    if (group == kUsed)
      out[group][row.Cell("Tétel") + "_" + row.Cell("Ár")] = row.Cell("Mennyiség") + " " + row.Cell("Érték");
    if (group == kFaulty) out[group][row.Cell("Tétel") + "_" + row.Cell("Állapot")] = row.Cell("Mennyiség");
  }
  return out;
}

class ClosedLogs : public summarytest::SummaryStation {
protected:
  // Both collectors fill one row map, as the sections must coexist there without sharing keys.
  // Zero is the result expected from each. Only the consumed items add to the total; the faulty
  // stock has no value.
  summaries::SummaryRowMap Collect(const QDate& first, const QDate& last, int64_t* total = nullptr) {
    summaries::SummaryRowMap rows;
    int64_t sum = 0;
    EXPECT_EQ(0, closed->CollectUsedItems(first, last, rows, sum));
    EXPECT_EQ(0, closed->CollectFaultyStock(first, last, rows));
    if (total != nullptr) *total = sum;
    return rows;
  }
  // The numbers come out in the byte order of the map's keys, not in the order of settlement, so
  // the expected lists have to be written sorted.
  std::vector<std::string> LogNumbers(const QDate& first, const QDate& last) {
    std::vector<std::string> logs;
    const auto sections = Sections(Collect(first, last));
    const auto found = sections.find(kLogs);
    if (found != sections.end())
      for (const auto& [log, time] : found->second) logs.push_back(log);
    return logs;
  }
  // The period reaches the run only through the two pickers, so both are set before the start
  // action is called.
  void Run(const QDate& first, const QDate& last) {
    closedFrame->DateTimePicker1->setDate(first);
    closedFrame->DateTimePicker2->setDate(last);
    closed->aStartExecute();
  }
};

// The period is half open: the first day's midnight is in, the midnight after the last day is out.
// For 1 to 4 August LA at 1 August 00:00:00 counts, LB at 5 August 00:00:00 does not, and LC at
// 23:30 on the 4th still does.
TEST_F(ClosedLogs, SettlementEventsCountFromLocalMidnightOfTheFirstDayToThatAfterTheLastDay) {
  Seed seed;
  const struct {
    const char* log;
    uint32_t at;
    std::string type;
  } logs[] = {
      {"LA", Local(2004, 8, 1), Id(2)},               // the start bound
      {"LB", Local(2004, 8, 5), Id(2)},               // the end bound
      {"LC", Local(2004, 8, 4, 23, 30), Id(2)},       // the last local hour, summer time
      {"LD", Local(2004, 7, 31, 23, 59, 59), Id(2)},  // before the start
      {"LE", Local(2004, 8, 2), Id(1)},               // an issue event
      {"LF", Local(2004, 12, 31, 23, 30), Id(2)},     // the last local hour, winter time
      {"LG", Local(2005, 1, 1), Id(2)},               // the next year's first second
      {"LH", Local(2004, 8, 2, 12, 0, 1), Id(2)},     // a second after the server's clock below
      {"LZ", Utc(2039, 6, 1, 12), Id(2)},             // beyond 2038
  };
  for (const auto& l : logs) {
    Settled(seed, l.log, l.at, l.type);
    // A log is listed only through a consumed piece, so each one gets a piece. Without it a log
    // would be missing for that reason and the bounds would go untested.
    Piece(seed, l.log, l.log, kGreen, "100");
  }
  Start(seed);
  // The included text is checked even where no log qualifies: reversed days are not swapped but
  // give 2004.08.04. to 2004.08.02., an end before the start.
  struct Case {
    const char* name;
    uint32_t clock;
    QDate first, last;
    std::vector<std::string> logs;
    std::string included;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"August: in at the start bound and at 23:30 of the last day, out at the end bound", Utc(2025, 1, 1),
       QDate(2004, 8, 1), QDate(2004, 8, 4), {"NLA", "NLC", "NLH"}, "2004.08.01. 00:00:00 - 2004.08.05. 00:00:00"},
      {"New Year's Eve", Utc(2025, 1, 1), QDate(2004, 12, 31), QDate(2004, 12, 31), {"NLF"},
       "2004.12.31. 00:00:00 - 2005.01.01. 00:00:00"},
      {"the first day after the last", Utc(2025, 1, 1), QDate(2004, 8, 4), QDate(2004, 8, 1), {},
       "2004.08.04. 00:00:00 - 2004.08.02. 00:00:00"},
      {"today ends at the server's clock", Utc(2004, 8, 2, 10), QDate(2004, 8, 1), QDate(2004, 8, 2), {"NLA"},
       "2004.08.01. 00:00:00 - 2004.08.02. 12:00:00"},
      {"a first day after today", Utc(2004, 8, 2, 10), QDate(2004, 8, 3), QDate(2004, 8, 3), {},
       "2004.08.03. 00:00:00 - 2004.08.02. 12:00:00"},
      {"an event past 2038 under a clock past it", Utc(2040, 1, 1), QDate(2039, 6, 1), QDate(2039, 6, 1), {"NLZ"},
       "2039.06.01. 00:00:00 - 2039.06.02. 00:00:00"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The end bound is the earlier of the midnight after the last day and the server's clock, so
    // the clock is set before collecting. At 10:00 UTC on 2 August 2004 it is 12:00:00 in
    // Budapest, which ends the period there and leaves out LH, settled one second later.
    billtest::SetClock(c.clock);
    EXPECT_EQ(c.logs, LogNumbers(c.first, c.last));
    // Included is filled by the collecting inside LogNumbers, so it can be compared only after
    // that call.
    EXPECT_EQ(c.included, closed->Included);
  }
  billtest::SetClock(Utc(2040, 1, 1));
  // Noon UTC in June is 14:00 in summer time, also in 2039. The moment no longer fits a signed
  // 32-bit count of seconds, which ends in January 2038, but does fit the unsigned one the seeds
  // take.
  EXPECT_EQ("2039.06.01. 14:00:00", Sections(Collect(QDate(2039, 6, 1), QDate(2039, 6, 1)))[kLogs]["NLZ"]);
}

TEST_F(ClosedLogs, ConsumedPiecesGatherByItemTextAndUnitValueOverTheSettledLogs) {
  Seed seed;
  Settled(seed, "L1", Local(2004, 8, 2, 10));
  Piece(seed, "L1", "a1", kGreen, "1000");
  Piece(seed, "L1", "a2", kGreen, "1200");
  // The same article and price as a1, yet a row of its own: the replacement mark on T-r1 changes
  // the item text from "felhasználás" to "pótlás". The two pieces left in "felhasználás_1000" are
  // a1 of L1 and a3 of L2.
  Piece(seed, "L1", "r1", kGreen, "1000");
  seed.Replacement("P-1", "T-r1");
  // The storno and cancelled pieces carry prices no other piece has (7, 8 and 9), so one that
  // slipped through would show as a separate row and also shift the total.
  Piece(seed, "L1", "s1", kYellow, "7", 4);  // a storno receipt
  Piece(seed, "L1", "c1", kYellow, "8", 5);  // a cancelled receipt
  Settled(seed, "L2", Local(2004, 8, 3, 10));
  Piece(seed, "L2", "a3", kGreen, "1000");
  // Only storno and cancelled receipts: no log row.
  Settled(seed, "L3", Local(2004, 8, 3, 11));
  Piece(seed, "L3", "s2", kGreen, "9", 4);
  Piece(seed, "L3", "c2", kGreen, "9", 5);
  // A certificate without receipts, whose stock went into the spoiled store.
  Settled(seed, "L4", Local(2004, 8, 3, 12));
  // The stock item hangs on the certificate directly, with no receipt between. That is enough for
  // the faulty section, while the log itself stays out of the log list because nothing was
  // consumed on it.
  seed.LogCertificate("T-L4", "L4").CertificateStock("K-L4", "T-L4");
  seed.Move("M-L4", Id(1), 20040803).MoveItem("Z-L4", "M-L4", Id(kSheet), Id(7), 1).MoveLink("ML-L4", "Z-L4", "K-L4");
  // Settled twice in the period: counted once, with the time of the event read last.
  Settled(seed, "L5", Local(2004, 8, 3, 8));
  // Two events of one log in the period must not double its pieces: the yellow plaque stays at "1
  // 500", and the log keeps one row whose time is 09:00:00.
  seed.Event("E-L5b", Id(2), "L5", Local(2004, 8, 3, 9));
  Piece(seed, "L5", "a5", kYellow, "500");
  // Settled outside the period.
  Settled(seed, "L6", Local(2004, 9, 1));
  Piece(seed, "L6", "a6", kGreen, "1000");
  Start(seed);
  billtest::SetClock(Utc(2025, 1, 1));
  int64_t total = 0;
  auto sections = Sections(Collect(QDate(2004, 8, 1), QDate(2004, 8, 31), &total));
  const std::map<std::string, std::string> logs = {
      {"NL1", "2004.08.02. 10:00:00"}, {"NL2", "2004.08.03. 10:00:00"}, {"NL5", "2004.08.03. 09:00:00"}};
  EXPECT_EQ(logs, sections[kLogs]);
  const std::map<std::string, std::string> used = {{"Sárga plakett felhasználás_500", "1 500"},
                                                   {"Zöld plakett felhasználás_1000", "2 2000"},
                                                   {"Zöld plakett felhasználás_1200", "1 1200"},
                                                   {"Zöld plakett pótlás_1000", "1 1000"}};
  EXPECT_EQ(used, sections[kUsed]);
  // The total is the sum of the four rows: 500 + 2000 + 1200 + 1000 = 4700.
  EXPECT_EQ(4700, total);
  const std::map<std::string, std::string> faulty = {{"Igazolólap dízel_Rontott", "1"}};
  EXPECT_EQ(faulty, sections[kFaulty]);
}

// The replacement marks are read for the band of the period's certificate ids: a mark on the
// band's lowest or highest certificate counts, as do marks on ids beyond ASCII; a mark on a
// certificate of a log settled in another period does not.
TEST_F(ClosedLogs, ReplacementMarksCountAtBothEndsOfThePeriodsCertificatesWhateverTheirIds) {
  struct Case {
    const char* name;
    int month;                        // of 2004, the period and its one settled log
    std::vector<std::string> tags;    // the log's certificates
    std::vector<std::string> marked;  // replacement marks by tag
    std::map<std::string, std::string> used;
  };
  // The mark on "9a" is seeded by the August case but belongs to September's log: August must
  // ignore it, and September, with no marks listed of its own, must find it. In the last case the
  // alphabet puts á first, but UTF-8 bytes put b (62) before á (C3 A1) and ő (C5 91), so a band
  // taken in one order and compared in the other would lose a mark.
  const std::vector<Case> cases = {
      {"lowest and highest",
       8,
       {"8a", "8m", "8z"},
       {"8a", "8z", "9a"},
       {{"Zöld plakett felhasználás_1000", "1 1000"}, {"Zöld plakett pótlás_1000", "2 2000"}}},
      {"a mark of the next period only",
       9,
       {"9a", "9b"},
       {},
       {{"Zöld plakett felhasználás_1000", "1 1000"}, {"Zöld plakett pótlás_1000", "1 1000"}}},
      {"one certificate", 10, {"10q"}, {"10q"}, {{"Zöld plakett pótlás_1000", "1 1000"}}},
      {"ids beyond ASCII",
       11,
       {"á", "b", "ő"},
       {"á", "ő"},
       {{"Zöld plakett felhasználás_1000", "1 1000"}, {"Zöld plakett pótlás_1000", "2 2000"}}},
  };
  // The cases share one seed, so each month is collected with the marks and certificates of the
  // other three present.
  Seed seed;
  int mark = 0;
  for (const Case& c : cases) {
    const std::string log = "M" + std::to_string(c.month);
    Settled(seed, log, Local(2004, c.month, 2, 10));
    for (const std::string& tag : c.tags) Piece(seed, log, tag, kGreen, "1000");
    // The counter runs on across the cases, which keeps the marks' ids unique in the shared seed.
    for (const std::string& tag : c.marked) seed.Replacement("P-" + std::to_string(++mark), "T-" + tag);
  }
  Start(seed);
  billtest::SetClock(Utc(2025, 1, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.used, Sections(Collect(QDate(2004, c.month, 1), QDate(2004, c.month, 28)))[kUsed]);
  }
}

// Calls the row builder directly. The first piece stores the price text as it came, so "0012"
// keeps its zeros; from the second piece on the value is quantity times the parsed price, 2 x 12 =
// "24". Two pieces of 2000000000 make 4000000000, which a signed 32-bit product could not hold.
TEST_F(ClosedLogs, AUsedItemRowKeepsItsFirstValueTextThenTheProductInSixtyFourBits) {
  Start();
  struct Case {
    const char* name;
    std::vector<std::string> prices;  // one piece each, one item
    std::string quantity, value;
    int64_t total;
  };
  const std::vector<Case> cases = {
      {"one piece: the text unchanged", {"0012"}, "1", "0012", 12},
      {"two pieces: the product", {"0012", "0012"}, "2", "24", 24},
      {"no number: 0 from the second piece", {"abc", "abc"}, "2", "0", 0},
      {"beyond 2^31", {"2000000000", "2000000000"}, "2", "4000000000", 4000000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    summaries::SummaryRowMap rows;
    int64_t total = 0;
    for (const std::string& price : c.prices)
      closed->AddUsedItemRow("Zöld plakett felhasználás", price, rows, total, "7", "2004.08.02. 10:00:00");
    const auto used = Sections(rows)[kUsed];
    // An assertion that stops the test, because the next line reads the first element. The log row
    // that AddUsedItemRow also adds lies in another section and is not counted here.
    ASSERT_EQ(1u, used.size());
    EXPECT_EQ(c.quantity + " " + c.value, used.begin()->second);
    EXPECT_EQ(c.total, total);
  }
  // A log number, an item key and a faulty-stock key alike stay three rows.
  summaries::SummaryRowMap rows;
  int64_t total = 0;
  // This call adds two rows, the log "x_y" and the item "x" at the price "y"; the next adds stock
  // "x" in the state "y". With nothing in the keys to tell the sections apart, all three could
  // come to "x_y" and overwrite one another.
  closed->AddUsedItemRow("x", "y", rows, total, "x_y", "");
  closed->AddFaultyStockRow("x", "y", 1, rows);
  EXPECT_EQ(3u, rows.size());
}

// Traces the netting: incoming items add, outgoing ones subtract. Green in store 7 gives -3 (Z1) +
// 1 (Z2) = -2, and Z12's 100 stays out because K8 belongs to a log settled in September. Yellow
// there gives -2 + 2 = 0, and the row is kept with "0".
TEST_F(ClosedLogs, FaultyStockNetsEachMovementItemOncePerArticleAndStore) {
  Seed seed;
  Settled(seed, "L1", Local(2004, 8, 2, 10));
  // K1 and K2 share a certificate while K3 has another, so Z7, linked to all three, is reached
  // twice within a certificate and once more across two. It must still count as 1, and Z1, reached
  // from two logs, as 3.
  seed.LogCertificate("T-1", "L1").CertificateStock("K1", "T-1").CertificateStock("K2", "T-1");
  seed.LogCertificate("T-2", "L1").CertificateStock("K3", "T-2");
  Settled(seed, "L2", Local(2004, 8, 3, 10));
  seed.LogCertificate("T-3", "L2").CertificateStock("K9", "T-3");
  Settled(seed, "L3", Local(2004, 9, 3, 10));  // outside the period
  seed.LogCertificate("T-4", "L3").CertificateStock("K8", "T-4");
  const std::string in = Id(1), out = Id(2);
  // Id(99) is a movement type without a row. Its item counts as outgoing, which is why Z8's 4
  // pieces are expected as "-4". An article without a row, as in Z9, prints its identifier where
  // the name would stand.
  seed.Move("M-in", in, 20040802).Move("M-out", out, 20040802).Move("M-lost", Id(99), 20040802);
  struct Item {
    const char* id;
    const char* movement;
    std::string article, store;
    int quantity;
    std::vector<std::string> stock;
  };
  const std::vector<Item> items = {
      {"Z1", "M-out", Id(kGreen), Id(7), 3, {"K1", "K9"}},  // reached from both logs
      {"Z2", "M-in", Id(kGreen), Id(7), 1, {"K1"}},
      {"Z3", "M-out", Id(kYellow), Id(7), 2, {"K2"}},
      {"Z4", "M-in", Id(kYellow), Id(7), 2, {"K2"}},
      {"Z5", "M-in", Id(kYellow), Id(2), 1, {"K2"}},
      {"Z6", "M-in", Id(kYellow), Id(4), 5, {"K2"}},  // not a faulty store
      {"Z7", "M-in", Id(kSheet), Id(6), 1, {"K1", "K2", "K3"}},
      {"Z8", "M-lost", Id(kSheet), Id(9), 4, {"K3"}},  // its type has no row
      {"Z9", "M-in", Id(77), Id(9), 1, {"K3"}},        // its article has no row
      {"Z10", "M-in", Id(kSheet), Id(2), 2, {"K2"}},
      {"Z11", "M-in", Id(kSheet), Id(2), 1, {"K9"}},
      {"Z12", "M-in", Id(kGreen), Id(7), 100, {"K8"}},
  };
  int link = 0;
  for (const Item& item : items) {
    seed.MoveItem(item.id, item.movement, item.article, item.store, item.quantity);
    for (const std::string& stock : item.stock) seed.MoveLink("ML" + std::to_string(++link), item.id, stock);
  }
  Start(seed);
  billtest::SetClock(Utc(2025, 1, 1));
  const std::map<std::string, std::string> faulty = {
      {"Zöld plakett_Rontott", "-2"},           {"Sárga plakett_Rontott", "0"},
      {"Sárga plakett_Elveszett", "1"},         {"Igazolólap dízel_Megrongálódott", "1"},
      {"Igazolólap dízel_Visszaküldött", "-4"}, {Id(77) + "_Visszaküldött", "1"},
      {"Igazolólap dízel_Elveszett", "3"},
  };
  // The quantities add up across logs as well: Z10 of L1 and Z11 of L2 bring 2 + 1 = 3 lost sheets
  // into one row.
  auto sections = Sections(Collect(QDate(2004, 8, 1), QDate(2004, 8, 31)));
  EXPECT_EQ(faulty, sections[kFaulty]);
  EXPECT_TRUE(sections[kLogs].empty());
}

TEST_F(ClosedLogs, ARunPreviewsTheThreeSectionsAndASecondStartDoesNothing) {
  Seed seed;
  Settled(seed, "L1", Local(2004, 8, 2, 10));
  Piece(seed, "L1", "a1", kGreen, "1000");
  Piece(seed, "L1", "a2", kGreen, "1000");
  // Piece ties the stock item to the certificate only by way of the receipt. This adds the direct
  // link, and the outgoing movement of one piece then gives the "-1" looked for in the report.
  seed.CertificateStock("K-a1", "T-a1");
  seed.Move("M1", Id(2), 20040802).MoveItem("Z1", "M1", Id(kGreen), Id(7), 1).MoveLink("ML1", "Z1", "K-a1");
  Start(seed);
  billtest::SetClock(Utc(2025, 1, 1));
  // Starts the action again from inside the preview, while the first run is still on the stack.
  // Busy has to stay set until the preview returns; a second start let through would preview once
  // more, and the single report expected below would not hold.
  catcher->whilePreview = [this] {
    EXPECT_TRUE(closed->Busy);
    closed->aStartExecute();
  };
  closedFrame->resize(640, 200);
  Run(QDate(2004, 8, 1), QDate(2004, 8, 4));
  // Kept for a look at the page: the one button and the two days.
  EXPECT_TRUE(closedFrame->grab().save(QString(SUMMARY_TEST_OUTPUT) + "/closed-logs-page.png"));
  ASSERT_EQ(1u, catcher->shown.size());
  EXPECT_TRUE(catcher->infos.empty());
  EXPECT_FALSE(closed->Busy);
  EXPECT_FALSE(WaitWindowShown());
  const report::Document& doc = catcher->shown[0];
  const std::string text = summarytest::AllText(doc);
  EXPECT_NE(std::string::npos, text.find("LEZÁRT NAPLÓK ÖSSZESÍTŐ")) << text;
  EXPECT_NE(std::string::npos, text.find("2004.08.01. 00:00:00 - 2004.08.05. 00:00:00")) << text;
  EXPECT_LT(text.find(kLogs), text.find(kUsed)) << text;
  EXPECT_LT(text.find(kUsed), text.find(kFaulty)) << text;
  EXPECT_EQ(1, summarytest::Count(doc, "Összesen:"));
  EXPECT_EQ(2, summarytest::Count(doc, "2000"));  // the row's value and the total
  EXPECT_EQ(1, summarytest::Count(doc, "2004.08.02. 10:00:00"));
  EXPECT_EQ(1, summarytest::Count(doc, "-1"));
  // The printout read back as a clerk's PDF reader sees it.
  const std::string read = summarytest::PdfText(doc, "closed-logs-summary.pdf");
  EXPECT_NE(std::string::npos, read.find("NL1")) << read;
  EXPECT_NE(std::string::npos, read.find("2004.08.02. 10:00:00")) << read;
  // Searched without its first letter, the word matches however the reader returns the accented Ö.
  EXPECT_NE(std::string::npos, read.find("sszesen:")) << read;
}

TEST_F(ClosedLogs, NothingSettledShowsTheNoDataWindowAndNoReport) {
  Start();
  billtest::SetClock(Utc(2025, 1, 1));
  Run(QDate(2004, 8, 4), QDate(2004, 8, 1));
  // A fatal failure inside a helper leaves only the helper, so the macro is needed to stop this
  // test as well.
  ASSERT_NO_FATAL_FAILURE(ExpectNoDataWindow("Lezárt naplók összesítő"));
  EXPECT_FALSE(closed->Busy);
  EXPECT_FALSE(WaitWindowShown());
}

TEST_F(ClosedLogs, EveryFailingReadEndsTheRunCleanlyAndTheNextRunWorks) {
  Seed seed;
  Settled(seed, "L1", Local(2004, 8, 2, 10));
  Piece(seed, "L1", "a1", kGreen, "1000");
  seed.CertificateStock("K-a1", "T-a1");
  seed.Move("M1", Id(2), 20040802).MoveItem("Z1", "M1", Id(kGreen), Id(7), 1).MoveLink("ML1", "Z1", "K-a1");
  Start(seed);
  billtest::SetClock(Utc(2025, 1, 1));
  // The same run is repeated while reads fail, and after each one the two flags are checked. A
  // Busy left set would make the next start do nothing, so no later run could reach the report.
  const int failed = FailEachReadUntilAReport(
      300, [this] { Run(QDate(2004, 8, 1), QDate(2004, 8, 4)); },
      [this] {
        EXPECT_FALSE(closed->Busy);
        EXPECT_FALSE(WaitWindowShown());
      });
  // The lower limit keeps the test from passing when hardly a read was made to fail.
  EXPECT_GT(failed, 3);
  // There is data for the period, so a no-data window would mean that a failed read had been taken
  // for an empty result.
  EXPECT_TRUE(catcher->infos.empty());
}

TEST_F(ClosedLogs, TheDemoStationsSettledLogsShowAllThreeSections) {
  StartDemo();
  // The clock stands inside the month asked for, so the period ends at 10:00 local time on 18
  // December and not at the month's end.
  billtest::SetClock(Utc(2026, 12, 18, 9));
  Run(QDate(2026, 12, 1), QDate(2026, 12, 31));
  ASSERT_EQ(1u, catcher->shown.size());
  const std::string text = summarytest::AllText(catcher->shown[0]);
  EXPECT_NE(std::string::npos, text.find(kLogs)) << text;
  EXPECT_NE(std::string::npos, text.find(kUsed)) << text;
  EXPECT_NE(std::string::npos, text.find(kFaulty)) << text;
  EXPECT_NE(std::string::npos, text.find(" pótlás")) << text;
  EXPECT_EQ(1, summarytest::Count(catcher->shown[0], "Összesen:"));
}

// The report on its own: the rows as a caller wrote them, the header as set.
class ClosedLogsReport : public summarytest::ItemReport<TqrLezartNaplokOSSZ> {
protected:
  // The text given here is the report's title, printed in capitals: qrlTitle is expected as
  // "LEZÁRT NAPLÓK ÖSSZESÍTŐ".
  ClosedLogsReport() : ItemReport("Lezárt naplók összesítő") {}
  // The item's row with its log and settlement time.
  static summaries::SummaryRow Row(const std::string& group, const std::string& item, const std::string& value = "1") {
    // Every row gets the log cells, whatever its section. A log number printed outside the log
    // list would therefore show up as an extra DATA111.
    summaries::SummaryRow row = ItemReport::Row(group, item, value);
    row["Naplószám"] = "N-" + item;
    row["Elszámolva"] = "2004.08.02. 10:00:00";
    return row;
  }
  static std::vector<std::string> Texts(const report::Document& doc, const std::string& element) {
    return summarytest::Values(doc, element);
  }
};

TEST_F(ClosedLogsReport, SectionsPrintLogsItemsStockWhateverTheKeysAndRowsInByteOrder) {
  const summaries::SummaryRowMap rows{{"0", Row(kFaulty, "hibás")}, {"1", Row(kUsed, "felhasznált")},
                                      {"2", Row(kLogs, "napló")},   {"u-a", Row(kUsed, "a")},
                                      {"u-Á", Row(kUsed, "Á")},     {"u-A", Row(kUsed, "A")},
                                      {"u-Z", Row(kUsed, "Z")}};
  // The keys "0", "1" and "2" run against the print order, so the section names alone must decide
  // it. Within a section the key decides and not the item: "felhasznált" comes first by its key
  // "1", though as text it would follow "a". Then come A (41), Z (5A), a (61) and Á (C3 81) by
  // their bytes.
  const report::Document& doc = Print(rows);
  const std::string text = summarytest::AllText(doc);
  EXPECT_LT(text.find(kLogs), text.find(kUsed)) << text;
  EXPECT_LT(text.find(kUsed), text.find(kFaulty)) << text;
  EXPECT_EQ((std::vector<std::string>{"felhasznált", "A", "Z", "a", "Á"}), Texts(doc, "DATA1"));
  EXPECT_EQ((std::vector<std::string>{"N-napló"}), Texts(doc, "DATA111"));
  EXPECT_EQ((std::vector<std::string>{"2004.08.02. 10:00:00"}), Texts(doc, "DATA222"));
  EXPECT_EQ((std::vector<std::string>{"hibás"}), Texts(doc, "DATA11"));
  EXPECT_EQ(1, summarytest::Count(doc, "Összesen:"));
  // The rows' values of "1" cannot add up to 4321: the report prints the total it is handed and
  // does not sum the rows.
  EXPECT_EQ((std::vector<std::string>{"4321"}), Texts(doc, "qrlErtekSum"));
  EXPECT_EQ(1u, Texts(doc, "CSOP3").size());
  EXPECT_EQ("LEZÁRT NAPLÓK ÖSSZESÍTŐ", Texts(doc, "qrlTitle").at(0));
}

// A GROUP outside the three known names falls back to the log list's layout, so the log number
// "N-x" prints and the item "x" does not. The total belongs to the consumed items, so without that
// section neither its label nor the 4321 appears.
TEST_F(ClosedLogsReport, AnUnknownSectionPrintsAsTheLogListWithoutATotal) {
  const report::Document& doc = Print({{"1", Row("Egyéb", "x")}, {"2", Row(kFaulty, "y")}});
  EXPECT_EQ((std::vector<std::string>{"N-x"}), Texts(doc, "DATA111"));
  EXPECT_TRUE(Texts(doc, "DATA1").empty());
  EXPECT_EQ(0, summarytest::Count(doc, "Összesen:"));
  EXPECT_EQ(0, summarytest::Count(doc, "4321"));
}

TEST_F(ClosedLogsReport, CellsAreCutAndAnEmptyStationIdentifierPrintsNothing) {
  summaries::SummaryRow row = Row(kUsed, std::string(90, 'T'), "12345678901234567890");
  // The price cell is removed to show that a missing cell prints as nothing. The two long ones are
  // cut: 90 letters to 80, and 20 digits to the first 15.
  row.erase("Ár");
  header.SetValue("NEV", "Állomás");
  const report::Document& doc = Print({{"1", row}});
  EXPECT_EQ((std::vector<std::string>{"123456789012345"}), Texts(doc, "DATA4"));
  EXPECT_EQ((std::vector<std::string>{std::string(80, 'T')}), Texts(doc, "DATA1"));
  EXPECT_TRUE(Texts(doc, "DATA2").empty());
  EXPECT_EQ(1, summarytest::Count(doc, "TARN azonosító:"));
  // Either no item or an item with an empty text is accepted. The emptiness test has to come
  // first, since the second half reads element 0.
  EXPECT_TRUE(Texts(doc, "qrlTARNazonosito").empty() || Texts(doc, "qrlTARNazonosito")[0].empty());
}

TEST_F(ClosedLogsReport, ASectionOverAPageBreakGoesOnWithoutItsHeadings) {
  summaries::SummaryRowMap rows;
  // Keys from 100 to 139 all have three digits, so their text order is also their numeric order.
  for (int i = 0; i < 40; ++i) rows[std::to_string(100 + i)] = Row(kLogs, "napló " + std::to_string(i));
  const report::Document& doc = Print(rows);
  ASSERT_EQ(2, doc.PageCount());
  EXPECT_EQ(1u, doc.pages[0].ItemsOf("CSOP3").size());
  EXPECT_TRUE(doc.pages[1].ItemsOf("CSOP3").empty());
  EXPECT_EQ(1u, doc.pages[1].ItemsOf("qrlTitle").size());
  // Forty in all over the two pages: no row is lost at the break and none is printed again after
  // it.
  EXPECT_EQ(40u, Texts(doc, "DATA111").size());
  EXPECT_EQ(0, summarytest::Count(doc, "Összesen:"));
}

}  // namespace closed_test
