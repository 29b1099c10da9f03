// The log summary against stations seeded per test in Budapest time, driven as a clerk: the
// search by real keys and the timer, the rows of a normal and of a replacement log, their
// numbering, the header keys, whole runs (guard, failures, no data, double click, a close that
// waits), and the report on its own on the page model and read back from a PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "CutReportTexts.h"
#include "PlainText.h"
#include "Printheader.h"
#include "Report/Render.h"
#include "SummaryKit.h"
#include "SummaryStation.h"
#include "Vcl/ListView.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "dm_NapiOSSZ.h"
#include "fra_NapiOSSZ.h"
#include "qr_NapiOSSZ.h"

namespace log_summary_test {

using summarytest::Id;
using summarytest::LocalStamp;
using summarytest::Seed;
using summarytest::Utc;

// Sheet seeds its stock items with this article and the store below. The tests that need a
// numbered sheet build on that pair.
constexpr int kSheetArticle = 1;
constexpr int kIssuedStore = 5;

using summarytest::Quoted;

// A certificate of a log with the fields the summary reads.
void Certificate(Seed& seed, const std::string& id, const std::string& log, const std::string& plate = "",
                 const std::string& oldSheet = "", const std::string& colour = "") {
  // Each call writes its own table line before the row, so certificates, colours and other tables
  // can be seeded in any mix. The ids go in bare between blanks, so an id must not contain one;
  // the free texts go through Quoted.
  seed.naplo += "table TANUSITVANY TAN_ID NAP_ID TAN_RENDSZAM TAN_REGIIGLAP PLASZ_ID\nrow " + id + " " + log + " " +
                Quoted(plate) + " " + Quoted(oldSheet) + " " + Quoted(colour) + "\n";
}

// A certificate names its colour by this id. When the row is not seeded, as with "C-none" below,
// the summary still lists the receipt, with an empty colour cell.
void Colour(Seed& seed, const std::string& id, const std::string& name) {
  seed.naplo += "table PLAKETT_SZIN PLASZ_ID PLASZ_NEV\nrow " + id + " " + Quoted(name) + "\n";
}

// The certificate's proof sheet: a stock item with the sheet number, linked to it.
void Sheet(Seed& seed, const std::string& certificate, const std::string& stock, const std::string& number) {
  seed.Stock(stock, kSheetArticle, kIssuedStore, number).CertificateStock(stock, certificate);
}

// Used for failure messages: one line per row, the key first and then the cells, so that a wrong
// row count shows which rows came out. A row under "S001" starts "S001:" and goes on with parts
// such as " Sorszám=1;".
std::string Rows(const summaries::SummaryRowMap& rows) {
  std::string text;
  for (const auto& [key, row] : rows) {
    text += key + ":";
    for (const auto& [column, cell] : row) text += " " + column + "=" + cell + ";";
    text += "\n";
  }
  return text;
}

// An element that is missing or printed without text gives no entry. The tests rely on this: an
// empty caption is expected as an empty vector, not as one empty string.
std::vector<std::string> Texts(const report::Document& doc, const std::string& element) {
  return summarytest::Values(doc, element);
}

// Keeps the data module and the frame built on it, on top of the station of the base class. Both
// are null until StartLogs creates them; the demo test creates them itself because its station is
// not started from a Seed.
class LogSummary : public summarytest::SummaryStation {
protected:
  void TearDown() override {
    // The frame was given a bare pointer to the module, so it has to go first. The base class
    // comes last, so that the station is still there while these two are destroyed.
    frame.reset();
    module.reset();
    SummaryStation::TearDown();
  }
  void StartLogs(const Seed& seed) {
    // The station is started before the module and the frame exist, so the seed must be complete
    // by now; rows added to it afterwards reach no test.
    Start(seed);
    module = std::make_unique<TdmNapiOSSZ>();
    frame = std::make_unique<TfraNapiOSSZ>(nullptr, module.get());
    module->Init(true);
    module->Init(false);
  }
  // The list as the clerk sees it.
  std::vector<std::string> Listed() const {
    // Reads the captions from the control and not from module->Logs, so a list that was not
    // refreshed after a search is noticed. The result is a copy and stays as it was when a later
    // search changes the list.
    std::vector<std::string> logs;
    for (int i = 0; i < frame->lvNaplok->ItemCount(); ++i) logs.push_back(frame->lvNaplok->Caption(i));
    return logs;
  }
  // Puts the text into the edit and runs the search its change started.
  void Search(const std::string& text) {
    // Emptied first, so that the next line is a real change even when the edit already holds the
    // same text. The failure test searches for "B1" three times in a row and needs the timer
    // started each time.
    frame->meNaploszam->SetText("");
    frame->meNaploszam->SetText(text);
    EXPECT_TRUE(module->Timer1.isActive());
    // Calls the handler directly, so the search runs at once; only the typing test waits for the
    // real delay.
    module->Timer1Timer();
  }
  // Selects the log in the list and presses "Nyomtatás".
  void Print(const std::string& number) {
    // The search goes by beginning and can list several logs, so the exact number is looked up
    // afterwards. If it is not listed, the ASSERT leaves only this helper and the calling test
    // runs on, which is why callers check the number of caught reports themselves.
    Search(number);
    const std::vector<std::string> listed = Listed();
    const auto at = std::find(listed.begin(), listed.end(), number);
    ASSERT_NE(listed.end(), at) << number;
    frame->lvNaplok->SetItemIndex(static_cast<int>(at - listed.begin()));
    // The whole run, preview included, happens inside this click. When it returns, the report is
    // already in catcher->shown.
    frame->ToolButton1->click();
  }
  // Does by hand what a run does before printing: gather, then number. On the way it checks the
  // contract between the two results: the returned count equals the number of rows, and the order
  // map names each row once, under its own key.
  summaries::SummaryRowMap Gather(const std::string& n) {
    summaries::SummaryRowMap rows;
    summaries::SummaryOrder order;
    const int count = module->GatherLogRows(n, rows, order);
    EXPECT_EQ(static_cast<int>(rows.size()), count);
    for (const auto& [key, value] : order) EXPECT_EQ(key, value);
    EXPECT_EQ(rows.size(), order.size());
    // Numbering is a separate step after gathering and takes the log number again. The tests below
    // expect one number per sheet in a normal log and one per row in a replacement log.
    TdmNapiOSSZ::NumberRows(n, rows, order);
    return rows;
  }

  // Declared before the frame: members are destroyed in reverse order, so the frame goes before
  // the module even without TearDown.
  std::unique_ptr<TdmNapiOSSZ> module;
  std::unique_ptr<TfraNapiOSSZ> frame;
};

TEST_F(LogSummary, TypingAndAPauseListsTheLogsBeginningWithTheTextInOrderWithOneSearch) {
  Seed seed;
  // Seeded out of order, with near misses: "B11", "B13" and "B2" share only part of the text,
  // while "D12" and "P12" end like "B12" but begin differently. The expected list is in text
  // order, so "B120" stands before "B1234567890123" because '0' sorts before '3'.
  for (const char* number : {"B13", "B1234567890123", "B12", "D12", "B11", "B120", "B2", "P12"})
    seed.Log(std::string("L-") + number, number);
  StartLogs(seed);
  frame->show();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  frame->meNaploszam->setFocus();
  // Created before the first key, so that no timeout can go uncounted.
  QSignalSpy searches(&module->Timer1, &QTimer::timeout);
  QTest::keyClicks(frame->meNaploszam, "b1");
  QTest::qWait(500);
  QTest::keyClicks(frame->meNaploszam, "2");
  // Typed as "b1" and then "2", the text reads back with a capital letter, and the search below
  // finds the capital "B" logs. Blanks around the text are not compared.
  EXPECT_EQ("B12", plaintext::TrimBlanks(frame->meNaploszam->Text()));
  // Typing within the second started the delay again.
  QTest::qWait(300);
  EXPECT_EQ(0, searches.count());
  EXPECT_TRUE(Listed().empty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return searches.count() > 0; }, 2000));
  EXPECT_EQ((std::vector<std::string>{"B12", "B120", "B1234567890123"}), Listed());
  // Waits longer than the search delay once more: a timer that kept running would fire again here
  // and raise the count to 2.
  QTest::qWait(1200);
  EXPECT_EQ(1, searches.count());
  EXPECT_EQ(3u, module->Logs.size());
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
}

TEST_F(LogSummary, AnEmptyTextOrAFailingSearchListsNothingSilently) {
  Seed seed;
  for (const char* number : {"B12", "B120", "D1"}) seed.Log(std::string("L-") + number, number);
  StartLogs(seed);
  Search("B12");
  ASSERT_EQ(2u, Listed().size());
  // The edit emptied by the clerk.
  frame->meNaploszam->SetText("");
  // Emptying the edit is a change like typing and starts the delay too; the handler then clears
  // the list and the module's Logs together.
  EXPECT_TRUE(module->Timer1.isActive());
  module->Timer1Timer();
  EXPECT_TRUE(Listed().empty());
  EXPECT_TRUE(module->Logs.empty());
  // A number no log begins with.
  Search("Z9");
  EXPECT_TRUE(Listed().empty());
  // The handler's search answers a failure: the list stays empty, nothing is shown.
  Search("B1");
  // The list must hold something before the failing search, otherwise the empty list afterwards
  // would prove nothing.
  ASSERT_EQ(2u, Listed().size());
  // Makes the next read fail. The call with zeros after the search switches this off again, so
  // that the last search can show that the failure left nothing behind.
  FailNthRead(1, 10054);
  Search("B1");
  FailNthRead(0, 0);
  EXPECT_TRUE(Listed().empty());
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
  Search("B1");
  EXPECT_EQ(2u, Listed().size());
}

TEST_F(LogSummary, ANormalLogListsEachSheetWithItsReceiptsAndNumbersSheets) {
  Seed seed;
  seed.Log("L1", "B0001").Log("L2", "B0002");
  // A certificate without a receipt.
  Certificate(seed, "T1", "L1");
  Sheet(seed, "T1", "K1", "S001");
  // Billed, cancelled and billed again: the cancelled receipt gives no row.
  Certificate(seed, "T2", "L1");
  Sheet(seed, "T2", "K2", "S002");
  // State 5 is a cancelled receipt, 4 a storno and 2 an ordinary one; a storno names the receipt
  // it cancels in the last argument. H21 therefore gets no row of its own, but its number R-21
  // appears in the row of H22.
  seed.Head("H21", "R-21", 5, LocalStamp(2004, 8, 14, 9)).Certificate("H21", "T2");
  // Half past midnight in Budapest in summer is 22:30 UTC on the 14th. The expected date
  // 2004.08.15. thus shows that the day is the local one; H23 at 23:30 tests the other end of the
  // day.
  seed.Head("H22", "R-22", 4, LocalStamp(2004, 8, 15, 0, 30), "H21").Certificate("H22", "T2");
  seed.Head("H23", "R-23", 2, LocalStamp(2004, 8, 16, 23, 30)).Certificate("H23", "T2");
  // A storno whose cancelled receipt is gone keeps its row.
  Certificate(seed, "T3", "L1");
  Sheet(seed, "T3", "K3", "S003");
  // H30 is never seeded. The row of H31 stays, but without a cell for the cancelled receipt's
  // number.
  seed.Head("H31", "R-31", 4, LocalStamp(2004, 8, 17, 10), "H30").Certificate("H31", "T3");
  // No stock link; sheet "0"; a link to a receipt that is missing.
  Certificate(seed, "T4", "L1");
  seed.Head("H41", "R-41", 2, LocalStamp(2004, 8, 17, 10)).Certificate("H41", "T4");
  Certificate(seed, "T5", "L1");
  Sheet(seed, "T5", "K5", "0");
  seed.Head("H51", "R-51", 2, LocalStamp(2004, 8, 17, 10)).Certificate("H51", "T5");
  Certificate(seed, "T6", "L1");
  Sheet(seed, "T6", "K6", "S006");
  // T6 has a valid sheet, yet it gives no row at all. A link to a missing receipt is not the same
  // as having no link, since T1 without any link does get a row.
  seed.Certificate("H-missing", "T6");
  // Two stock links: only the first is the proof sheet.
  Certificate(seed, "T7", "L1");
  // The order of these two calls matters: K7a is linked first, so S007 is listed and S008 appears
  // nowhere.
  Sheet(seed, "T7", "K7a", "S007");
  Sheet(seed, "T7", "K7b", "S008");
  seed.Head("H71", "R-71", 2, LocalStamp(2004, 8, 18, 10)).Certificate("H71", "T7");
  // Another log's certificate.
  Certificate(seed, "T9", "L2");
  Sheet(seed, "T9", "K9", "S009");
  StartLogs(seed);

  const summaries::SummaryRowMap rows = Gather("B0001");
  using Cells = std::map<std::string, std::string>;
  // A row's key is the sheet number followed by the receipt id, "S002" and "H22" giving "S002H22",
  // or the sheet number alone without a receipt. This keeps the receipts of one sheet together.
  // Only the first row of a sheet has a serial number: S002H23 has none, and S003 goes on with 3.
  const std::map<std::string, Cells> expected = {
      {"S001", {{"GROUP", "Normál napló"}, {"Igazolólapszám", "S001"}, {"Sorszám", "1"}}},
      {"S002H22",
       {{"GROUP", "Normál napló"},
        {"Igazolólapszám", "S002"},
        {"Sorszám", "2"},
        {"Bizonylatszám", "R-22"},
        {"Sztornózott bizonylat száma", "R-21"},
        {"Dátum", "2004.08.15."}}},
      {"S002H23",
       {{"GROUP", "Normál napló"}, {"Igazolólapszám", "S002"}, {"Bizonylatszám", "R-23"}, {"Dátum", "2004.08.16."}}},
      {"S003H31",
       {{"GROUP", "Normál napló"},
        {"Igazolólapszám", "S003"},
        {"Sorszám", "3"},
        {"Bizonylatszám", "R-31"},
        {"Dátum", "2004.08.17."}}},
      {"S007H71",
       {{"GROUP", "Normál napló"},
        {"Igazolólapszám", "S007"},
        {"Sorszám", "4"},
        {"Bizonylatszám", "R-71"},
        {"Dátum", "2004.08.18."}}},
  };
  // Whole rows are compared as plain maps, so an additional cell fails the test as well, even an
  // empty one. A value that does not apply must be left out of the row, not set to "".
  std::map<std::string, Cells> actual;
  for (const auto& [key, row] : rows) actual[key] = Cells(row.begin(), row.end());
  EXPECT_EQ(expected, actual) << Rows(rows);

  summaries::SummaryRowMap none;
  summaries::SummaryOrder order;
  EXPECT_EQ(0, module->GatherLogRows("B0003", none, order));
  // "B000" begins both seeded numbers but is neither of them. Gathering needs the full number,
  // unlike the search.
  EXPECT_EQ(0, module->GatherLogRows("B000", none, order));
}

TEST_F(LogSummary, AReplacementLogListsEveryReceiptWithPlateOldSheetAndColourNumberedByRow) {
  Seed seed;
  // The two numbers differ only in the case of the first letter, which is enough to make one a
  // replacement log and the other a normal one.
  seed.Log("LP", "P0001").Log("Lp", "p0001");
  Colour(seed, "C-K", "Kék");
  // Receipts of every state; the colour row is there.
  Certificate(seed, "T1", "LP", "ABC123", "B0000007", "C-K");
  seed.Head("H1", "R-1", 2, LocalStamp(2004, 8, 2, 10)).Certificate("H1", "T1");
  seed.Head("H2", "R-2", 5, LocalStamp(2004, 8, 3, 10)).Certificate("H2", "T1");
  // Unlike in a normal log, the cancelled H2 keeps its own row beside its storno H3, and no stock
  // link is needed: T1 has no sheet at all.
  seed.Head("H3", "R-3", 4, LocalStamp(2004, 8, 4, 10), "H2").Certificate("H3", "T1");
  // The colour row is missing.
  Certificate(seed, "T2", "LP", "XYZ999", "D0000001", "C-none");
  seed.Head("H4", "R-4", 2, LocalStamp(2004, 8, 5, 10)).Certificate("H4", "T2");
  // A receipt reached from two certificates keeps the later one's values.
  seed.Certificate("H1", "T2");
  // Without receipts: no row.
  Certificate(seed, "T3", "LP", "NOR000", "B0000009", "C-K");
  // A lower-case "p" starts no replacement log.
  Certificate(seed, "T4", "Lp", "LOW001", "B0000010", "C-K");
  // T4 gets a sheet because its log is treated as a normal one, where a certificate without a
  // stock link gives no row.
  Sheet(seed, "T4", "K4", "S004");
  seed.Head("H5", "R-5", 2, LocalStamp(2004, 8, 6, 10)).Certificate("H5", "T4");
  StartLogs(seed);

  summaries::SummaryRowMap rows = Gather("P0001");
  // Has to stop the test on a wrong count: the lookups by rows[c.key] below would add an empty row
  // for a missing key. They are also the reason why rows is not const.
  ASSERT_EQ(4u, rows.size()) << Rows(rows);
  struct Case {
    const char* key;
    const char* number;
    const char* plate;
    const char* oldSheet;
    const char* colour;
    const char* date;
    const char* serial;
  };
  // Rows are keyed by the receipt id alone, so H1, reached from T1 and then from T2, is one row
  // with the plate, old sheet and empty colour of T2. Each row has its own serial number here.
  const Case cases[] = {
      {"H1", "R-1", "XYZ999", "D0000001", "", "2004.08.02.", "1"},
      {"H2", "R-2", "ABC123", "B0000007", "Kék", "2004.08.03.", "2"},
      {"H3", "R-3", "ABC123", "B0000007", "Kék", "2004.08.04.", "3"},
      {"H4", "R-4", "XYZ999", "D0000001", "", "2004.08.05.", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const summaries::SummaryRow& row = rows[c.key];
    EXPECT_EQ("Pótlónapló", row.Cell("GROUP"));
    EXPECT_EQ(c.key, row.Cell("SZAMLAFEJ_ID"));
    EXPECT_EQ(c.number, row.Cell("Bizonylatszám"));
    EXPECT_EQ(c.plate, row.Cell("Rendszám"));
    EXPECT_EQ(c.oldSheet, row.Cell("Igazolólapszám"));
    EXPECT_EQ(c.colour, row.Cell("Plakett szín"));
    EXPECT_EQ(c.date, row.Cell("Dátum"));
    EXPECT_EQ(c.serial, row.Cell("Sorszám"));
  }
  const summaries::SummaryRowMap lower = Gather("p0001");
  ASSERT_EQ(1u, lower.size()) << Rows(lower);
  EXPECT_EQ("Normál napló", lower.begin()->second.Cell("GROUP"));
  EXPECT_EQ("S004", lower.begin()->second.Cell("Igazolólapszám"));
}

TEST_F(LogSummary, ARunPreviewsTheSummaryWithTheHeaderKeysOfTheLogsKind) {
  Seed seed;
  struct Case {
    const char* number;
    const char* caption;
    const char* group;
  };
  // The first character of the number decides the caption. Only "P" leads to the replacement
  // layout; an unknown letter or a digit prints the normal layout without a caption.
  const Case cases[] = {
      {"B0001", "BENZINES IGAZOLÓLAPOK", "CSOP1"},
      {"D0001", "DÍZELES IGAZOLÓLAPOK", "CSOP1"},
      {"P0001", "PÓTOLT IGAZOLÓLAPOK", "CSOP2"},
      {"X0001", "", "CSOP1"},
      {"0001", "", "CSOP1"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The running number keeps the ids of the five logs apart: the first case gets L1, T1, K1,
    // S001 and H1.
    const std::string tag = std::to_string(++n);
    seed.Log("L" + tag, c.number);
    Certificate(seed, "T" + tag, "L" + tag, "PLATE" + tag, "OLD" + tag);
    Sheet(seed, "T" + tag, "K" + tag, "S00" + tag);
    seed.Head("H" + tag, "R-" + tag, 2, LocalStamp(2004, 8, 2, 10)).Certificate("H" + tag, "T" + tag);
  }
  StartLogs(seed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // Cleared for each case, so that shown[0] is the report of this run and not of the one before.
    catcher->shown.clear();
    Print(c.number);
    ASSERT_EQ(1u, catcher->shown.size());
    EXPECT_FALSE(module->Busy);
    EXPECT_FALSE(WaitWindowShown());
    EXPECT_EQ("NAPLÓ ÖSSZESÍTŐ", module->Header.GetValue("TITLE"));
    EXPECT_EQ(c.number, module->Header.GetValue("NAP_SZAM"));
    EXPECT_EQ(c.caption, module->Header.GetValue("CAPTION"));
    // The key must be absent, not merely empty, and the report then prints nothing in qrlIncluded.
    EXPECT_EQ(0u, module->Header.Fields().count("INCLUDED"));
    const report::Document& doc = catcher->shown[0];
    EXPECT_EQ((std::vector<std::string>{"NAPLÓ ÖSSZESÍTŐ"}), Texts(doc, "qrlTitle"));
    EXPECT_EQ((std::vector<std::string>{c.number}), Texts(doc, "qrlNaploszam"));
    EXPECT_EQ((std::vector<std::string>{"Próba Telephely Kft."}), Texts(doc, "qrlName"));
    EXPECT_EQ(1u, Texts(doc, "qrlCim").size());
    EXPECT_TRUE(Texts(doc, "qrlIncluded").empty());
    EXPECT_EQ(c.caption[0] != '\0' ? std::vector<std::string>{c.caption} : std::vector<std::string>{},
              Texts(doc, c.group));
    // The serial number is printed in DATA1 by the normal layout and in DATA11 by the replacement
    // layout. One row per log makes it "1" in both.
    EXPECT_EQ((std::vector<std::string>{"1"}), Texts(doc, c.group == std::string("CSOP1") ? "DATA1" : "DATA11"));
  }
  EXPECT_TRUE(catcher->infos.empty());
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
}

TEST_F(LogSummary, ASecondStartDuringARunDoesNothingAndACloseRequestWaitsForTheRun) {
  Seed seed;
  seed.Log("L1", "B0001");
  Certificate(seed, "T1", "L1");
  Sheet(seed, "T1", "K1", "S001");
  StartLogs(seed);
  bool closed = false;
  // Runs while the preview is up, inside the Print call further down, and so in the middle of the
  // run. It tries both ways of starting another one, the action and the double click.
  catcher->whilePreview = [&] {
    EXPECT_TRUE(module->Busy);
    EXPECT_FALSE(WaitWindowShown()) << "the busy window never stands over the preview";
    module->aStartExecute();
    frame->lvNaplok->OnDblClick();
    // The shell's close asks to run once no summary is under way.
    summaries::SummaryRun::WhenIdle([&] { closed = true; });
    EXPECT_FALSE(closed);
  };
  Print("B0001");
  EXPECT_EQ(1u, catcher->shown.size());
  EXPECT_FALSE(module->Busy);
  EXPECT_FALSE(WaitWindowShown());
  // Still not closed although the run is over: the waiting request is served from the event loop,
  // which first gets its turn in the next line.
  EXPECT_FALSE(closed);
  EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 1000));
  // Checked again after events were processed: the two refused starts were dropped, not kept for
  // later.
  EXPECT_EQ(1u, catcher->shown.size());
}

TEST_F(LogSummary, EveryFailingReadEndsTheRunCleanlyAndTheNextRunWorks) {
  Seed seed;
  seed.Log("L1", "B0001");
  Certificate(seed, "T1", "L1");
  Sheet(seed, "T1", "K1", "S001");
  seed.Head("H21", "R-21", 5, LocalStamp(2004, 8, 14, 9)).Certificate("H21", "T1");
  seed.Head("H22", "R-22", 4, LocalStamp(2004, 8, 15, 9), "H21").Certificate("H22", "T1");
  StartLogs(seed);
  // The log is found and selected while reads still work. The clicks below then need no search, so
  // the first read made to fail belongs to the run itself.
  Search("B0001");
  frame->lvNaplok->SetItemIndex(0);
  // The header's own reads report themselves (or leave a key empty) and the run goes on; the
  // run's reads end it.
  const int failed = summarytest::RunWithEachReadFailing(
      *catcher, [this](int nth) { FailNthRead(nth, nth > 0 ? 10054 : 0); }, [this] { frame->ToolButton1->click(); },
      [this] {
        EXPECT_FALSE(module->Busy);
        EXPECT_FALSE(WaitWindowShown());
      });
  // Guards the test itself: with too few failing reads, hardly a step of the run would have been
  // tried.
  EXPECT_GT(failed, 3);
  // A failed read must not be mistaken for a log without rows, which would bring up the
  // information window.
  EXPECT_TRUE(catcher->infos.empty());
  const std::string text = summarytest::AllText(catcher->shown[0]);
  // R-21 is cancelled and can only appear through the row of its storno R-22. Finding it shows
  // that the report that got through has its rows complete, down to the cancelled receipt's
  // number.
  EXPECT_NE(std::string::npos, text.find("R-21")) << text;
}

TEST_F(LogSummary, NoRowsShowTheInformationWindowAndADoubleClickWantsALog) {
  Seed seed;
  // L1 stays without certificates for the window about missing data; L2 gets one for the report at
  // the end.
  seed.Log("L1", "B0001").Log("L2", "B0002");
  Certificate(seed, "T2", "L2");
  Sheet(seed, "T2", "K2", "S002");
  StartLogs(seed);
  Search("B000");
  ASSERT_EQ(2u, Listed().size());
  // Makes the list tall enough to leave free space below its two lines, where the first double
  // click has to land.
  frame->resize(500, 400);
  frame->show();
  // Brings the action's enabled state up to date with the selection before it is read.
  module->aStart->Update();
  EXPECT_FALSE(module->aStart->Enabled());
  // A double click on the empty part of the list, nothing selected.
  const QRect free = frame->lvNaplok->viewport()->rect();
  QTest::mouseDClick(frame->lvNaplok->viewport(), Qt::LeftButton, {}, QPoint(20, free.bottom() - 5));
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Figyelem!", boxes[0].caption);
  EXPECT_EQ("Az összesítő nyomtatáshoz válasszon ki egy naplót!", boxes[0].text);
  // Only the icon's bits are compared, so the box may carry other flags.
  EXPECT_EQ(vcl::MB_ICONINFORMATION, boxes[0].flags & vcl::MB_ICONINFORMATION);
  EXPECT_TRUE(catcher->shown.empty());

  // The log without certificates: the information window, no report.
  frame->lvNaplok->SetItemIndex(0);
  module->aStart->Update();
  EXPECT_TRUE(module->aStart->Enabled());
  frame->lvNaplok->OnDblClick();
  // A fatal failure inside the helper leaves only the helper; the wrapper makes it end this test
  // too.
  ASSERT_NO_FATAL_FAILURE(ExpectNoDataWindow("Napló összesítő"));
  EXPECT_FALSE(module->Busy);
  EXPECT_FALSE(WaitWindowShown());

  // The other log by a double click on its line.
  const QRect line = frame->lvNaplok->ItemRect(1);
  // The single click selects the line first, as the double click prints the selected log.
  QTest::mouseClick(frame->lvNaplok->viewport(), Qt::LeftButton, {}, line.center());
  QTest::mouseDClick(frame->lvNaplok->viewport(), Qt::LeftButton, {}, line.center());
  ASSERT_EQ(1u, catcher->shown.size());
  EXPECT_EQ((std::vector<std::string>{"B0002"}), Texts(catcher->shown[0], "qrlNaploszam"));
  // Kept for a look at the page.
  EXPECT_TRUE(frame->grab().save(QString(SUMMARY_TEST_OUTPUT) + "/log-summary-page.png"));
}

TEST_F(LogSummary, TheDemoStationsLogsPrintTheirSummaries) {
  StartDemo();
  module = std::make_unique<TdmNapiOSSZ>();
  frame = std::make_unique<TfraNapiOSSZ>(nullptr, module.get());
  module->Init(true);
  // A fixed time keeps the printout independent of the day on which the test runs.
  billtest::SetClock(Utc(2026, 12, 18, 9));
  Print("B0601231000126");
  ASSERT_EQ(1u, catcher->shown.size());
  std::string text = summarytest::AllText(catcher->shown[0]);
  EXPECT_NE(std::string::npos, text.find("BENZINES IGAZOLÓLAPOK")) << text;
  EXPECT_NE(std::string::npos, text.find("Hivatkozási szám")) << text;
  Print("P0601231000126");
  // The reports are not cleared between the two runs, so this one is shown[1] and the loop at the
  // end checks both layouts.
  ASSERT_EQ(2u, catcher->shown.size());
  text = summarytest::AllText(catcher->shown[1]);
  EXPECT_NE(std::string::npos, text.find("PÓTOLT IGAZOLÓLAPOK")) << text;
  EXPECT_NE(std::string::npos, text.find("Régi igazolólapszám")) << text;
  // Each value inside its column.
  for (const report::Document& doc : catcher->shown)
    EXPECT_EQ(std::vector<std::string>{}, qeltest::CutReportTexts(doc, "NAPLÓ ÖSSZESÍTŐ"));
  EXPECT_TRUE(catcher->infos.empty());
}

// The report on its own: the rows and order as a caller wrote them, the header as set.
class LogSummaryReport : public ::testing::Test {
protected:
  // Fills the cells of both layouts in each row, so that only the group text decides which are
  // printed. The prefixes tell them apart: sheet "N1" has the receipt "R-N1" and the cancelled
  // receipt "C-N1".
  static summaries::SummaryRow Row(const std::string& group, const std::string& serial, const std::string& sheet) {
    summaries::SummaryRow row;
    row["GROUP"] = group;
    row["Sorszám"] = serial;
    row["Igazolólapszám"] = sheet;
    row["Bizonylatszám"] = "R-" + sheet;
    row["Sztornózott bizonylat száma"] = "C-" + sheet;
    row["Rendszám"] = "ABC123";
    row["Plakett szín"] = "Kék";
    row["Dátum"] = "2004.08.15.";
    return row;
  }
  // Maps each key to itself, which prints the rows in key order, each once.
  static summaries::SummaryOrder Order(const summaries::SummaryRowMap& rows) {
    summaries::SummaryOrder order;
    for (const auto& [key, row] : rows) order[key] = key;
    return order;
  }
  // The result is a reference into the form's report, so a test should be done with one document
  // before it prints the next.
  const report::Document& Print(const summaries::SummaryRowMap& rows, const summaries::SummaryOrder& order) {
    header.SetValue("TITLE", "Napló összesítő");
    header.SetValue("NAP_SZAM", "P0001");
    header.SetValue("CAPTION", "Pótolt igazolólapok");
    form.Fill(header, rows, order);
    return form.QuickRep->Prepare();
  }
  TPrintHeader header;
  TqrNapiOSSZ form;
};

TEST_F(LogSummaryReport, TheExactGroupNameChoosesTheReplacementLayoutEachGroupWithItsCaption) {
  // By key the groups form five runs: normal, replacement twice, lower case, trailing blank,
  // replacement. The lower-case name and the one with the blank are no exact match and fall into
  // the normal layout, which makes three captions there and two in the replacement layout.
  const summaries::SummaryRowMap rows{{"1", Row("Normál napló", "1", "N1")}, {"2", Row("Pótlónapló", "1", "P1")},
                                      {"3", Row("Pótlónapló", "2", "P2")},   {"4", Row("pótlónapló", "1", "L1")},
                                      {"5", Row("Pótlónapló ", "1", "T1")},  {"6", Row("Pótlónapló", "3", "P3")}};
  const report::Document& doc = Print(rows, Order(rows));
  EXPECT_EQ((std::vector<std::string>{"N1", "L1", "T1"}), Texts(doc, "DATA2"));
  EXPECT_EQ((std::vector<std::string>{"C-N1", "C-L1", "C-T1"}), Texts(doc, "DATA4"));
  EXPECT_EQ((std::vector<std::string>{"P1", "P2", "P3"}), Texts(doc, "DATA22"));
  EXPECT_EQ((std::vector<std::string>{"ABC123", "ABC123", "ABC123"}), Texts(doc, "DATA44"));
  EXPECT_EQ((std::vector<std::string>{"Kék", "Kék", "Kék"}), Texts(doc, "DATA55"));
  // Every run of one group text is a group under its own caption band, one caption for all.
  EXPECT_EQ(3u, Texts(doc, "CSOP1").size());
  EXPECT_EQ(2u, Texts(doc, "CSOP2").size());
  // The header holds "Pótolt igazolólapok"; the report prints it in capitals, accented letters
  // included.
  EXPECT_EQ("PÓTOLT IGAZOLÓLAPOK", Texts(doc, "CSOP1").at(0));
  EXPECT_EQ(2, summarytest::Count(doc, "Régi igazolólapszám"));
  EXPECT_EQ(3, summarytest::Count(doc, "Hivatkozási szám"));
  EXPECT_EQ((std::vector<std::string>{"P0001"}), Texts(doc, "qrlNaploszam"));
  EXPECT_EQ(1, summarytest::Count(doc, "Naplószám:"));
}

TEST_F(LogSummaryReport, TheOrderMapDecidesTheLinesAndCellsAreCutToTheirFields) {
  summaries::SummaryRowMap rows{{"a", Row("Normál napló", "1", "A")}, {"b", Row("Normál napló", "2", "B")}};
  rows["c"] = Row("Pótlónapló", std::string(30, '9'), "C");
  rows["c"]["Rendszám"] = std::string(25, 'R');
  rows["d"] = Row("Pótlónapló", std::string(35, '8'), "D");
  rows["e"] = Row("Normál napló", "9", "never named");
  // The keys on the left give the sequence of lines, the values name the rows. Row "b" is named
  // twice, "missing" does not exist, and "e" exists without being named.
  const summaries::SummaryOrder order{{"1", "a"}, {"2", "missing"}, {"3", "b"}, {"4", "b"}, {"5", "c"}, {"6", "d"}};
  const report::Document& doc = Print(rows, order);
  // A missing row prints an empty line in the normal layout; a row named twice prints twice.
  EXPECT_EQ((std::vector<std::string>{"A", "B", "B"}), Texts(doc, "DATA2"));
  EXPECT_EQ((std::vector<std::string>{"1", "2", "2"}), Texts(doc, "DATA1"));
  EXPECT_EQ(std::string::npos, summarytest::AllText(doc).find("never named"));
  // The serial number has room for 30 characters: 30 nines just fit, and 35 eights lose five. The
  // plate is cut from 25 to 20 in the same way.
  EXPECT_EQ((std::vector<std::string>{std::string(30, '9'), std::string(30, '8')}), Texts(doc, "DATA11"));
  EXPECT_EQ((std::vector<std::string>{std::string(20, 'R'), "ABC123"}), Texts(doc, "DATA44"));
  // One record per entry of the order, with the missing row and the repeated one counted, so 6
  // although there are five rows.
  EXPECT_EQ(6, form.cds.RecordCount());
}

TEST_F(LogSummaryReport, AnEmptyOrderPrintsOnePageAndALongGroupGoesOnWithoutItsCaption) {
  const report::Document& empty = Print({}, {});
  ASSERT_EQ(1, empty.PageCount());
  EXPECT_EQ(1u, Texts(empty, "qrlTitle").size());
  EXPECT_EQ(1u, Texts(empty, "QRLabel9").size());
  EXPECT_TRUE(Texts(empty, "CSOP1").empty());
  EXPECT_TRUE(Texts(empty, "CSOP2").empty());

  summaries::SummaryRowMap rows;
  // Keys of three digits each, 100 to 159, so that their text order is also their number order.
  for (int i = 100; i < 160; ++i)
    rows[std::to_string(i)] = Row("Normál napló", std::to_string(i), "S" + std::to_string(i));
  const report::Document& doc = Print(rows, Order(rows));
  // Stops the test on a single page, since pages[1] is read below.
  ASSERT_GE(doc.PageCount(), 2);
  EXPECT_EQ(1u, doc.pages[0].ItemsOf("CSOP1").size());
  EXPECT_TRUE(doc.pages[1].ItemsOf("CSOP1").empty());
  EXPECT_EQ(1u, doc.pages[1].ItemsOf("qrlTitle").size());
  EXPECT_EQ(1u, doc.pages[1].ItemsOf("qrlNaploszam").size());
  // No line is lost or printed twice at the page break.
  EXPECT_EQ(60u, Texts(doc, "DATA2").size());
  // The page header's box is 64.3 mm high with the log number on its first line.
  const report::Item* number = doc.pages[0].FindText("Naplószám:");
  const report::Item* name = doc.pages[0].FindText("Név:");
  ASSERT_NE(nullptr, number);
  ASSERT_NE(nullptr, name);
  // y grows downwards, so the smaller value is the higher line.
  EXPECT_LT(number->y, name->y);

  const std::string pdf = std::string(SUMMARY_TEST_OUTPUT) + "/log-summary.pdf";
  ASSERT_TRUE(report::SavePdf(doc, pdf));
  const std::string read = summarytest::PdfText(pdf);
  // pdftotext writes UTF-8: ASCII texts only.
  EXPECT_NE(std::string::npos, read.find("P0001")) << read;
  // S159 is the sheet of the last row, so the PDF holds the report to its end and not just its
  // first page.
  EXPECT_NE(std::string::npos, read.find("S159")) << read;
  // The page number and its label are two texts side by side.
  EXPECT_TRUE(read.find("2.oldal") != std::string::npos || read.find("2 .oldal") != std::string::npos) << read;
}

}  // namespace log_summary_test
