// The clerks' report of spoiled forms against stations seeded per test in Budapest time: the
// rating of one more form, the six months before the server's clock, the rows a run gathers
// (clerks, issues, forms, the articles and stores that count), whole runs (guard, no clerk, read
// failures, the demo station) and the report on its own: order, filters, pages, a PDF.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <ctime>
#include <map>

#include <QTest>

#include "QelUtils/QelDateTime.h"
#include "CutReportTexts.h"
#include "Report/Render.h"
#include "SummaryKit.h"
#include "SummaryStation.h"
#include "Vcl/Actions.h"
#include "Vcl/MessageBox.h"
#include "dm_UgyiRont.h"
#include "qr_UgyiRont.h"

namespace spoiled_forms_test {

using summarytest::Id;

// The numbers below are seeds for Id(), used as article, store and employee-type keys. Petrol and
// diesel forms in store 7 are counted; the plaque and store 6 appear only as things that must not
// count. Type 2 employees get a row, type 1 employees do not.
constexpr int kPetrol = 1;
constexpr int kDiesel = 2;
constexpr int kPlaque = 3;
constexpr int kSpoiled = 7;
constexpr int kClerk = 2;
constexpr int kIssuer = 1;

using summarytest::Local;
using summarytest::Quoted;

// Employees, certificates and spoiled forms, one table line each.
struct Clerks {
  // Each text opens with its database line, and every builder call appends a complete table block
  // under it, header included. Calls can therefore come in any order, and tests may append raw
  // blocks for rows the builders cannot make.
  std::string alap = "database NOXKALAP\n";
  std::string naplo = "database NOXKNAPLO\n";
  std::string rakt = "database NOXKRAKT\n";
  // Runs on across all calls to Spoiled, so the stock item keys K1, K2 and so on stay unique
  // within one seed.
  int pieces = 0;

  // The identifier, not the employee's id, ties a certificate to its clerk. It may be empty or
  // repeated, and the tests use both. Deletion is written as "1", its absence as an empty value.
  Clerks& Employee(const std::string& id, int type, const std::string& name, const std::string& ident,
                   bool deleted = false) {
    alap += "table DOLGOZO DOL_ID DGT_ID DOL_NEV DOL_TOROLT DOL_AZONOSITO\nrow " + id + " " + Id(type) + " " +
            Quoted(name) + " " + Quoted(deleted ? "1" : "") + " " + Quoted(ident) + "\n";
    return *this;
  }
  // The date is a plain yyyymmdd number, 0 for a certificate without one; clerk is the employee's
  // identifier, such as U1, and need not belong to anybody.
  Clerks& Issued(const std::string& id, int date, const std::string& clerk) {
    naplo += "table TANUSITVANY TAN_ID TAN_KIALLITAS TAN_UGYINTEZO\nrow " + id + " " + std::to_string(date) + " " +
             Quoted(clerk) + "\n";
    return *this;
  }
  // A movement item of the store and article whose stock items belong to the certificates, one each.
  Clerks& Spoiled(const std::string& item, const std::vector<std::string>& certificates, int article = kPetrol,
                  int store = kSpoiled) {
    // The item's quantity is the length of the list, and a certificate named twice gives two
    // forms. The list C5-0, C5-0, C5-1, C5-1, C5-1 writes one item of quantity 5 with five stock
    // items.
    rakt += "table MOZGAS_TETEL MZT_ID MOZ_ID CIK_ID RAK_ID MZT_MENNYI\nrow " + item + " M1 " + Id(article) + " " +
            Id(store) + " " + std::to_string(certificates.size()) + "\n";
    for (const std::string& certificate : certificates) {
      const std::string piece = "K" + std::to_string(++pieces);
      rakt += "table KESZLET_LEIRO KEL_ID CIK_ID RAK_ID KEL_EGYAZON KEL_MENNYI\nrow " + piece + " " + Id(article) +
              " " + Id(store) + " S" + piece + " 1\n";
      // The path from a form to its clerk takes both links: movement item to stock item below,
      // stock item to certificate here, then the certificate's own clerk identifier.
      rakt += "table TANUS_KESZLEI KEL_ID TAN_ID\nrow " + piece + " " + certificate + "\n";
      rakt +=
          "table MOZGTET_KESZLEI MTKL_ID MZT_ID KEL_ID MTKL_MENNYI\nrow L" + piece + " " + item + " " + piece + " 1\n";
    }
    return *this;
  }
};

// A row as "count|rate|rating|issues", issues "-" without the cell.
std::string Rated(const summaries::SummaryRow& row) {
  // The issue count is tested for presence, since a clerk without certificates has no such cell at
  // all, which must stay distinct from a count that was written.
  return row.Cell("RONTASOK") + "|" + row.Cell("SZAZALEK") + "|" + row.Cell("ERTEKELES") + "|" +
         (row.count("KIADASOK") != 0 ? row.Cell("KIADASOK") : "-");
}

std::vector<std::string> Texts(const report::Document& doc, const std::string& element) {
  return summarytest::Values(doc, element);
}

class SpoiledForms : public summarytest::SummaryStation {
protected:
  // The module goes first, while the station it was built on still stands; the base class then
  // takes the station down. In tests that never make a module the reset does nothing.
  void TearDown() override {
    module.reset();
    SummaryStation::TearDown();
  }
  // The station must be open and its shared modules made before the clerks' module is constructed
  // and initialised. The clock is left to the test, which has to set it before the rows are
  // gathered.
  void StartClerks(const Clerks& seed) {
    Open({seed.alap, seed.naplo, seed.rakt});
    MakeModules();
    module = std::make_unique<TdmUgyiRont>();
    module->Init(true);
    module->Init(false);
  }
  // The clerk's action as the shell runs it.
  void Run() {
    vcl::GuardedRun([this] { module->aStart->Execute(); });
  }
  std::unique_ptr<TdmUgyiRont> module;
};

// A clerk passes with up to three forms whatever the rate, and beyond that only while the rate as
// rounded to two decimals is at most 1.00. So 4 of 399 (1.0025) passes and 4 of 396 (1.0101)
// fails. With no issues to divide by, the rate is a dash, and from the fourth form the rating is
// too.
TEST(SpoiledFormRating, OneMoreFormCountsRatesAndRatesTheClerk) {
  // The process locale of a Hungarian desktop writes a decimal comma; the rate keeps the point.
  const char* before = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because the next setlocale call may overwrite the storage the returned pointer
  // refers to.
  const std::string saved = before != nullptr ? before : "C";
  std::setlocale(LC_NUMERIC, "hu_HU.UTF-8");
  struct Case {
    const char* name;
    int before;          // forms counted already
    const char* issues;  // nullptr: no cell
    const char* rated;
  };
  // The half cases work because 1/800 and 3/2400 are both 0.125 percent, which a double holds
  // exactly; the tie then goes to the even digit, 0.12, where rounding halves up would print 0.13.
  const std::vector<Case> cases = {
      {"three of ten", 2, "10", "3|30.00%|Megfelelő"},
      {"four of 400: exactly one percent", 3, "400", "4|1.00%|Megfelelő"},
      {"four of 399: 1.0025 rounds to 1.00", 3, "399", "4|1.00%|Megfelelő"},
      {"four of 396: 1.01", 3, "396", "4|1.01%|Nem megfelelő"},
      {"five of two", 4, "2", "5|250.00%|Nem megfelelő"},
      {"three of one: the first three always pass", 2, "1", "3|300.00%|Megfelelő"},
      {"one of 800: a half to the even neighbour", 0, "800", "1|0.12%|Megfelelő"},
      {"three of 2400: a half to the even neighbour", 2, "2400", "3|0.12%|Megfelelő"},
      {"no issues, first form", 0, nullptr, "1|—|Megfelelő"},
      {"no issues, fourth form", 3, nullptr, "4|—|—"},
      {"an issue count of 0", 3, "0", "4|—|—"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    summaries::SummaryRow row;
    row["RONTASOK"] = std::to_string(c.before);
    if (c.issues != nullptr) row["KIADASOK"] = c.issues;
    TdmUgyiRont::CountSpoiledForm(row);
    EXPECT_EQ(c.rated, row.Cell("RONTASOK") + "|" + row.Cell("SZAZALEK") + "|" + row.Cell("ERTEKELES"));
    // Counting a form must leave the issue cell as it was: none may appear where there was none,
    // as a later reader would take it for a count.
    EXPECT_EQ(c.issues != nullptr ? 1u : 0u, row.count("KIADASOK"));
  }
  // The locale belongs to the whole process, so it is put back for the tests that run after this
  // one.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(SpoiledFormPeriod, SixCalendarMonthsOfWholeLocalDaysEndingOnTheRunsLocalDay) {
  struct Case {
    const char* name;
    uint32_t now;
    int32_t lower, upper;
    const char* text;
  };
  // Set ahead of the table, because the Local() calls in it are evaluated as the table is built;
  // tzset makes the C library take up the new zone.
  setenv("TZ", "Europe/Budapest", 1);
  tzset();
  // Going back six months keeps the day number where the month has it and otherwise stops at the
  // month's last day: 31 August gives 29 February in 2004 and 28 February in 2005. From 1 January
  // 2005 the period reaches into the previous year, to 1 July 2004.
  const std::vector<Case> cases = {
      {"31 August of a leap year", Local(2004, 8, 31, 12), 20040229, 20040831, "2004.02.29. - 2004.08.31."},
      {"31 August of a common year", Local(2005, 8, 31, 12), 20050228, 20050831, "2005.02.28. - 2005.08.31."},
      {"00:30 in summer: the local day, not the UTC one", Local(2004, 9, 1, 0, 30), 20040301, 20040901,
       "2004.03.01. - 2004.09.01."},
      {"00:30 on New Year's Day", Local(2005, 1, 1, 0, 30), 20040701, 20050101, "2004.07.01. - 2005.01.01."},
      {"23:59 local", Local(2004, 8, 31, 23, 59), 20040229, 20040831, "2004.02.29. - 2004.08.31."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qelDate::QelDateTime now;
    now.FromUnixTime(static_cast<time_t>(c.now));
    const TdmUgyiRont::ClerkPeriod period = TdmUgyiRont::PeriodAt(now);
    EXPECT_EQ(c.lower, period.lower);
    EXPECT_EQ(c.upper, period.upper);
    EXPECT_EQ(c.text, period.text);
    EXPECT_TRUE(period.Holds(c.lower));
    EXPECT_TRUE(period.Holds(c.upper));
    // Dates compare as plain numbers, so one less than the bound is enough to fall outside even
    // when it is no calendar day, as 20040300 is. The 0 of a certificate without a date is outside
    // as well.
    EXPECT_FALSE(period.Holds(c.lower - 1));
    EXPECT_FALSE(period.Holds(0));
  }
}

TEST_F(SpoiledForms, ARunRatesEveryClerkByTheFormsOfTheirCertificatesOfThePeriod) {
  Clerks seed;
  // The rows are keyed by identifier: D4a and D4b share U4 and the later one's name stays, while
  // D7 sits under the empty key. D3 is deleted yet still rated; D8 has another type and gets no
  // row.
  seed.Employee("D1", kClerk, "Kiss Anna", "U1")
      .Employee("D2", kClerk, "Nagy Béla", "U2")
      .Employee("D3", kClerk, "Régi Ödön", "U3", true)
      .Employee("D4a", kClerk, "Első Egyed", "U4")
      .Employee("D4b", kClerk, "Második Máté", "U4")
      .Employee("D5", kClerk, "Öt Ödön", "U5")
      .Employee("D6", kClerk, "Hat Hanna", "U6")
      .Employee("D7", kClerk, "Névtelen", "")
      .Employee("D8", kIssuer, "Kiadó Károly", "T1");
  // U1: ten certificates, three forms on them; forms of a plaque and in another store do not count.
  for (int i = 0; i < 10; ++i) seed.Issued("C1-" + std::to_string(i), 20040301 + i, "U1");
  // Z1 brings two forms and Z2 one more, so U1 has 3 on ten certificates, 30.00%, and passes as
  // three always do. If the plaque or the form of the other store counted, U1 would have four and
  // fail.
  seed.Spoiled("Z1", {"C1-0", "C1-1"}).Spoiled("Z2", {"C1-2"}, kDiesel);
  seed.Spoiled("Z3", {"C1-3"}, kPlaque).Spoiled("Z4", {"C1-4"}, kPetrol, 6);
  // U3, deleted: one certificate.
  seed.Issued("C3", 20040615, "U3");
  // U5: five forms on two certificates.
  seed.Issued("C5-0", 20040701, "U5").Issued("C5-1", 20040702, "U5");
  // Forms are counted per stock item, not per certificate: five on two certificates make 250.00%.
  seed.Spoiled("Z5", {"C5-0", "C5-0", "C5-1", "C5-1", "C5-1"});
  // U6: the first and last day count, the day before does not, nor its form.
  seed.Issued("C6-0", 20040229, "U6").Issued("C6-1", 20040831, "U6").Issued("C6-2", 20040228, "U6");
  // C6-2 is dated one day before the period, so its form is dropped together with the issue,
  // leaving U6 with 0 forms and 2 issues.
  seed.Spoiled("Z6", {"C6-2"});
  // Certificates of nobody: an issuer, an identifier of other case, a stranger, none.
  seed.Issued("CT", 20040401, "T1").Issued("Cu", 20040401, "u1").Issued("CX", 20040401, "X9");
  // C0 has no date, so neither it nor its form in Z7 may move U1 from 3 forms and 10 issues. CE
  // has an empty clerk: its form does reach the row under the empty key, but no issue is counted
  // there.
  seed.Issued("CE", 20040401, "").Issued("C0", 0, "U1");
  seed.Spoiled("Z7", {"CT", "Cu", "CX", "C0"});
  // A form of the certificate without a clerk lands on the clerk without an identifier.
  seed.Spoiled("Z8", {"CE"});
  // A link to a stock item, certificate link or certificate that is missing.
  seed.rakt += "table MOZGAS_TETEL MZT_ID MOZ_ID CIK_ID RAK_ID MZT_MENNYI\nrow Z9 M1 " + Id(kPetrol) + " " +
               Id(kSpoiled) + " 3\n";
  // The three links break one step later each: K-none has no stock item, K-bare has a stock item
  // without a certificate link, and K-lost points to certificate C-none, which does not exist. All
  // must be passed over without an error and without a count.
  seed.rakt +=
      "table MOZGTET_KESZLEI MTKL_ID MZT_ID KEL_ID MTKL_MENNYI\nrow LZ9a Z9 K-none 1\nrow LZ9b Z9 K-bare 1\n"
      "row LZ9c Z9 K-lost 1\n";
  seed.rakt += "table KESZLET_LEIRO KEL_ID CIK_ID RAK_ID KEL_EGYAZON KEL_MENNYI\nrow K-bare " + Id(kPetrol) + " " +
               Id(kSpoiled) + " S 1\nrow K-lost " + Id(kPetrol) + " " + Id(kSpoiled) + " S 1\n";
  seed.rakt += "table TANUS_KESZLEI KEL_ID TAN_ID\nrow K-lost C-none\n";
  StartClerks(seed);
  // The period comes from this clock, 29 February to 31 August 2004, so it has to be set before
  // GatherRows.
  billtest::SetClock(Local(2004, 8, 31, 12));
  module->GatherRows();
  // U2 and the empty key both lack issues but differ in rate: a row starts at 0.00%, and the dash
  // appears only once a form is counted on it.
  const std::map<std::string, std::string> expected = {
      {"U1", "Kiss Anna|3|30.00%|Megfelelő|10"},
      {"U2", "Nagy Béla|0|0.00%|Megfelelő|-"},
      {"U3", "Régi Ödön|0|0.00%|Megfelelő|1"},
      {"U4", "Második Máté|0|0.00%|Megfelelő|-"},
      {"U5", "Öt Ödön|5|250.00%|Nem megfelelő|2"},
      {"U6", "Hat Hanna|0|0.00%|Megfelelő|2"},
      {"", "Névtelen|1|—|Megfelelő|-"},
  };
  std::map<std::string, std::string> actual;
  for (const auto& [key, row] : module->m_Rows) {
    actual[key] = row.Cell("DOL_NEV") + "|" + Rated(row);
    EXPECT_EQ("Próba Telephely Kft.", row.Cell("PAR_NEV")) << key;
    EXPECT_EQ("PAR-TELEP", row.Cell("PAR_ID")) << key;
  }
  // Comparing whole maps also catches rows too many, such as one for the issuer T1, the stranger
  // X9 or the lower-case u1.
  EXPECT_EQ(expected, actual);
  EXPECT_EQ("2004.02.29. - 2004.08.31.", module->PeriodText);
}

TEST_F(SpoiledForms, ARunAtHalfPastMidnightTakesTheLocalDayAndPreviewsThePeriod) {
  Clerks seed;
  seed.Employee("D1", kClerk, "Kiss Anna", "U1");
  // The three dates tell the local day from the UTC one. With the local period from 1 March to 1
  // September, C1 and C2 count and the form on C2 gives 1 of 2, 50.00%. The UTC day would take in
  // C0 and C1 instead and lose the form.
  seed.Issued("C0", 20040229, "U1").Issued("C1", 20040301, "U1").Issued("C2", 20040901, "U1");
  seed.Spoiled("Z1", {"C2"});
  StartClerks(seed);
  // 22:30 UTC on 31 August.
  billtest::SetClock(Local(2004, 9, 1, 0, 30));
  Run();
  ASSERT_EQ(1u, catcher->shown.size());
  EXPECT_EQ("1|50.00%|Megfelelő|2", Rated(module->m_Rows["U1"]));
  const report::Document& doc = catcher->shown[0];
  EXPECT_EQ((std::vector<std::string>{"Ügyintézői rontások"}), Texts(doc, "qrlTitle"));
  EXPECT_EQ((std::vector<std::string>{"2004.03.01. - 2004.09.01."}), Texts(doc, "qrlIncluded"));
  EXPECT_EQ((std::vector<std::string>{"Ügyintézői rontások az elmúlt 6 hónap során"}), Texts(doc, "CSOP1"));
  EXPECT_EQ((std::vector<std::string>{"Kiss Anna"}), Texts(doc, "DATA2"));
  EXPECT_EQ((std::vector<std::string>{"50.00%"}), Texts(doc, "DATA4"));
  EXPECT_FALSE(module->m_Running);
  EXPECT_FALSE(WaitWindowShown());
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
}

TEST_F(SpoiledForms, ASecondStartDuringARunDoesNothingAndEachRunStartsFromNoRows) {
  Clerks seed;
  seed.Employee("D1", kClerk, "Kiss Anna", "U1").Issued("C1", 20040301, "U1");
  StartClerks(seed);
  billtest::SetClock(Local(2004, 8, 31, 12));
  // A row planted before the run, which the run has to clear rather than print.
  module->m_Rows["left over"]["DOL_NEV"] = "Régi sor";
  // Called while the preview is open, that is, inside the outer run. The marker written into U1
  // shows whether the inner start touched the rows: gathering again would replace it with a
  // number.
  catcher->whilePreview = [this] {
    EXPECT_TRUE(module->m_Running);
    EXPECT_FALSE(WaitWindowShown()) << "the busy window never stands over the preview";
    module->m_Rows["U1"]["RONTASOK"] = "seen";
    Run();
    EXPECT_EQ("seen", module->m_Rows["U1"].Cell("RONTASOK"));
  };
  Run();
  // Two starts, one preview: the inner one was ignored, not queued for later.
  ASSERT_EQ(1u, catcher->shown.size());
  EXPECT_EQ(0u, module->m_Rows.count("left over"));
  EXPECT_EQ((std::vector<std::string>{"Kiss Anna"}), Texts(catcher->shown[0], "DATA2"));
  EXPECT_FALSE(module->m_Running);
  EXPECT_FALSE(WaitWindowShown());
}

TEST_F(SpoiledForms, NoClerkShowsTheInformationWindowInsteadOfAPreview) {
  Clerks seed;
  // The certificate belongs to an issuer, so there is data in the period but still no row to
  // print.
  seed.Employee("D8", kIssuer, "Kiadó Károly", "T1").Issued("C1", 20040301, "T1");
  StartClerks(seed);
  billtest::SetClock(Local(2004, 8, 31, 12));
  Run();
  EXPECT_TRUE(module->m_Rows.empty());
  // A fatal failure inside a helper only leaves the helper; this wrapper makes it end the test
  // too.
  ASSERT_NO_FATAL_FAILURE(ExpectNoDataWindow("Ügyintézői rontások"));
  EXPECT_FALSE(module->m_Running);
  EXPECT_FALSE(WaitWindowShown());
}

TEST_F(SpoiledForms, EveryFailingReadEndsTheRunCleanlyAndTheNextRunWorks) {
  Clerks seed;
  seed.Employee("D1", kClerk, "Kiss Anna", "U1").Employee("D2", kClerk, "Nagy Béla", "U2");
  seed.Issued("C1", 20040301, "U1").Issued("C2", 20040302, "U2");
  // One movement item carries the certificates of two clerks, so each of them gets one form from
  // it.
  seed.Spoiled("Z1", {"C1", "C2"});
  StartClerks(seed);
  billtest::SetClock(Local(2004, 8, 31, 12));
  // The header's own reads report themselves (or leave a key empty) and the run goes on; the
  // run's reads end it.
  const int failed = summarytest::RunWithEachReadFailing(
      *catcher, [this](int nth) { FailNthRead(nth, nth > 0 ? 10054 : 0); }, [this] { Run(); },
      [this] {
        EXPECT_FALSE(module->m_Running);
        EXPECT_FALSE(WaitWindowShown());
      });
  // Guards against a loop that ends early, before the failures have got past the first few reads.
  EXPECT_GT(failed, 5);
  // One form on one certificate is 100.00%, which still passes because it is among the first
  // three.
  EXPECT_EQ("1|100.00%|Megfelelő|1", Rated(module->m_Rows["U1"]));
}

TEST_F(SpoiledForms, TheDemoStationsClerksAreRated) {
  StartDemo();
  module = std::make_unique<TdmUgyiRont>();
  module->Init(true);
  billtest::SetClock(summarytest::Utc(2026, 12, 18, 9));
  Run();
  ASSERT_EQ(1u, catcher->shown.size());
  EXPECT_EQ("2026.06.18. - 2026.12.18.", module->PeriodText);
  // Four forms are past the free three, so here the rate decides; the two of U-001 pass at any
  // rate.
  EXPECT_EQ("Nem megfelelő", module->m_Rows["U-002"].Cell("ERTEKELES"));
  EXPECT_EQ("4", module->m_Rows["U-002"].Cell("RONTASOK"));
  EXPECT_EQ("2", module->m_Rows["U-001"].Cell("RONTASOK"));
  EXPECT_EQ("Megfelelő", module->m_Rows["U-001"].Cell("ERTEKELES"));
  const std::string text = summarytest::AllText(catcher->shown[0]);
  EXPECT_NE(std::string::npos, text.find("Tóth Gábor")) << text;
  EXPECT_NE(std::string::npos, text.find("Próba Telephely")) << text;
}

// Builds a finished row, so the report can be tested without a station or a run. An empty siteId
// leaves the PAR_ID cell out altogether, which the site filter has to treat as an empty
// identifier.
summaries::SummaryRow Clerk(const std::string& site, const std::string& name, const std::string& rating,
                            const std::string& siteId = "P1", const std::string& rate = "12.50%") {
  summaries::SummaryRow row;
  row["PAR_NEV"] = site;
  row["DOL_NEV"] = name;
  row["RONTASOK"] = "1";
  row["SZAZALEK"] = rate;
  row["ERTEKELES"] = rating;
  if (!siteId.empty()) row["PAR_ID"] = siteId;
  return row;
}

TEST(SpoiledFormsReport, LinesSortBySiteThenClerkInHungarianOrderAndTheFiltersHold) {
  // The keys run against the print order, so the order seen must come from the report's own
  // sorting. By bytes Éva and Ábel would follow every unaccented name; here Éva stands after Edit
  // and Ábel between aba and Zoltán.
  const summaries::SummaryRowMap rows{
      {"1", Clerk("Szeged", "Zoltán", "Megfelelő")},   {"2", Clerk("Budapest", "Éva", "Nem megfelelő")},
      {"3", Clerk("Szeged", "Ábel", "Nem megfelelő")}, {"4", Clerk("Szeged", "Aba", "Megfelelő", "")},
      {"5", Clerk("Budapest", "Edit", "", "P2")},      {"6", Clerk("Szeged", "aba", "Nem megfelelő", "")},
  };
  struct Case {
    const char* name;
    bool allRatings, oneSite;
    const char* siteId;
    std::vector<std::string> clerks;
  };
  // The site identifier matters only when oneSite is set, hence "ignored" in the first case.
  // Edit's rating is empty, so she prints with every rating but not among the inadequate, which
  // leaves P2 with no line under both filters.
  const std::vector<Case> cases = {
      {"every row", true, false, "ignored", {"Edit", "Éva", "Aba", "aba", "Ábel", "Zoltán"}},
      {"inadequate only", false, false, "", {"Éva", "aba", "Ábel"}},
      {"one site, a missing identifier is empty", true, true, "", {"Aba", "aba"}},
      {"one site", true, true, "P1", {"Éva", "Ábel", "Zoltán"}},
      {"both filters", false, true, "P1", {"Éva", "Ábel"}},
      {"nothing left", false, true, "P2", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TqrUgyiRont form;
    // Fill answers the number of lines left after filtering, 0 when there are none.
    EXPECT_EQ(static_cast<int>(c.clerks.size()), form.Fill(rows, "sub", c.allRatings, c.oneSite, c.siteId));
    const report::Document& doc = form.QuickRep->Prepare();
    EXPECT_EQ(c.clerks, Texts(doc, "DATA2"));
  }
  TqrUgyiRont form;
  form.Fill(rows, "sub", true, false, "");
  const report::Document& doc = form.QuickRep->Prepare();
  EXPECT_EQ((std::vector<std::string>{"Budapest", "Budapest", "Szeged", "Szeged", "Szeged", "Szeged"}),
            Texts(doc, "DATA1"));
  // Five texts for six lines: Edit's empty rating puts no text on the page.
  EXPECT_EQ((std::vector<std::string>{"Nem megfelelő", "Megfelelő", "Nem megfelelő", "Nem megfelelő", "Megfelelő"}),
            Texts(doc, "DATA5"));
}

TEST(SpoiledFormsReport, HeadingsPrintOnceThePageHeaderOnEveryPageAndLongTextsAreCut) {
  summaries::SummaryRowMap rows;
  for (int i = 0; i < 70; ++i)
    rows[std::to_string(1000 + i)] = Clerk("Telephely", "Ügyintéző " + std::to_string(1000 + i), "Megfelelő");
  // Every cell is over its limit: 90 and 85 characters are cut to 80, 35 to 30, and the eleven of
  // the rate to 10, which leaves "1234567890".
  rows["long"] = Clerk(std::string(90, 'T'), std::string(85, 'U'), std::string(35, 'E'), "P1", "12345678901");
  TqrUgyiRont form;
  EXPECT_EQ(71, form.Fill(rows, "2004.02.29. - 2004.08.31.", true, false, ""));
  const report::Document& doc = form.QuickRep->Prepare();
  ASSERT_EQ(3, doc.PageCount());
  EXPECT_EQ(1u, Texts(doc, "CSOP1").size());
  EXPECT_EQ(1, summarytest::Count(doc, "Százalék"));
  EXPECT_EQ(1, summarytest::Count(doc, "Értékelés"));
  EXPECT_EQ(3u, Texts(doc, "qrlTitle").size());
  EXPECT_EQ(3, summarytest::Count(doc, "2004.02.29. - 2004.08.31."));
  EXPECT_EQ(3, summarytest::Count(doc, ".oldal"));
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), Texts(doc, "QRSysData2"));
  EXPECT_EQ(3u, Texts(doc, "QRLabel9").size());
  EXPECT_EQ(71u, Texts(doc, "DATA2").size());
  EXPECT_EQ(1, summarytest::Count(doc, std::string(80, 'T')));
  EXPECT_EQ(1, summarytest::Count(doc, std::string(80, 'U')));
  EXPECT_EQ(1, summarytest::Count(doc, std::string(30, 'E')));
  EXPECT_EQ(1, summarytest::Count(doc, "1234567890"));
  // The long texts go on in further lines of their cells, the rows grow and nothing prints over another.
  EXPECT_EQ(std::vector<std::string>{}, qeltest::CutReportTexts(doc, "spoiled forms"));

  // The output folder comes from the build as a macro; the PDF is read back from there as text, so
  // the checks cover the saved file and not just the prepared pages.
  const std::string pdf = std::string(SUMMARY_TEST_OUTPUT) + "/spoiled-forms.pdf";
  ASSERT_TRUE(report::SavePdf(doc, pdf));
  const std::string read = summarytest::PdfText(pdf);
  // pdftotext writes UTF-8: ASCII texts only.
  EXPECT_NE(std::string::npos, read.find("12.50%")) << read;
  // The page number and its label are two texts side by side.
  EXPECT_TRUE(read.find("3.oldal") != std::string::npos || read.find("3 .oldal") != std::string::npos) << read;
  EXPECT_NE(std::string::npos, read.find("2004.02.29. - 2004.08.31.")) << read;
  EXPECT_NE(std::string::npos, read.find("Telephely")) << read;
}

TEST_F(SpoiledForms, RowsAllFilteredOutShowTheInformationWindowAndAnswerOne) {
  Start();
  TqrUgyiRont form;
  // The answer is 1 when no line is left, whether the filter removed the only row or the map was
  // empty from the start, and 0 once a preview was shown. Both empty calls must raise their own
  // window, hence two records.
  EXPECT_EQ(1, form.PreviewRows({{"1", Clerk("Szeged", "Aba", "Megfelelő")}}, "sub", false, false, ""));
  EXPECT_EQ(1, form.PreviewRows({}, "sub", true, false, ""));
  EXPECT_TRUE(catcher->shown.empty());
  ASSERT_EQ(2u, catcher->infos.size());
  EXPECT_EQ("Ügyintézői rontások", catcher->infos[1].caption);
  EXPECT_EQ(0, form.PreviewRows({{"1", Clerk("Szeged", "Aba", "Nem megfelelő")}}, "sub", false, false, ""));
  EXPECT_EQ(1u, catcher->shown.size());
}

}  // namespace spoiled_forms_test
