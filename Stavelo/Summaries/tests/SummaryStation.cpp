// The summaries' tests' station and seed rows.
#include "SummaryStation.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ctime>

#include "DemoSeeds.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "Report/Font.h"
#include "Report/Render.h"
#include "SummaryKit.h"
#include "TfrmFoglalt.h"
#include "Vcl/DateEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"

namespace summarytest {

namespace {

// The code rows both summaries read: the stores, the two movement types (the take-out's intake
// flag empty) and the articles the billing seed lacks.
const char* const kCodes =
    "database NOXKRAKT\n"
    "table RAKTAR RAK_ID RAK_NEV\n"
    "row 00000000000000000000002 Elveszett\n"
    "row 00000000000000000000004 Kiadható\n"
    "row 00000000000000000000005 Kiadott\n"
    "row 00000000000000000000006 Megrongálódott\n"
    "row 00000000000000000000007 Rontott\n"
    "row 00000000000000000000009 Visszaküldött\n"
    "table MOZG_TIP MTI_ID MTI_BEVET MTI_ADAT MTI_NEXTBIZ\n"
    "row 00000000000000000000001 1 Bevételezés 1\n"
    "row 00000000000000000000002 \"\" Kiadás 1\n"
    "table CIKK CIK_ID CIK_NEV\n"
    "row 00000000000000000000002 \"Igazolólap dízel\"\n"
    "row 00000000000000000000004 \"Zöld plakett\"\n"
    "row 00000000000000000000005 \"Sárga plakett\"\n";

}  // namespace

namespace {

// The C structure counts years from 1900 and months from 0, so March 2024 becomes 124 and 2. The
// summer time flag stays 0 here, and Local overrides it.
std::tm Fields(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

}  // namespace

// Reads the fields as UTC whatever TZ says: Utc(1970, 1, 2, 0, 0, 0) is 86400.
uint32_t Utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm t = Fields(year, month, day, hour, minute, second);
  return static_cast<uint32_t>(timegm(&t));
}

// Depends on the zone that SetUp puts in force. With Budapest, noon on 1 July 2024 gives the same
// seconds as Utc at 10:00 that day.
uint32_t Local(int year, int month, int day, int hour, int minute, int second) {
  std::tm t = Fields(year, month, day, hour, minute, second);
  // A negative value lets mktime find out whether summer time applies; the 0 from Fields would
  // claim winter time and move summer dates by an hour.
  t.tm_isdst = -1;
  return static_cast<uint32_t>(std::mktime(&t));
}

// Takes local time and writes it in UTC, so the date itself can change: half past midnight on 20
// March 2024 in Budapest becomes 20240319233000. The 14 digits and the terminator fit the buffer.
std::string LocalStamp(int year, int month, int day, int hour, int minute, int second) {
  const std::time_t seconds = Local(year, month, day, hour, minute, second);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%Y%m%d%H%M%S", &utc);
  return buffer;
}

// Like the other builders, it appends a table line with its columns and one row, so calls can be
// chained and may switch tables freely. The stamp goes in unquoted and has to be a single word,
// while number and cancelled bill are quoted and may be empty.
Seed& Seed::Head(const std::string& id, const std::string& number, int state, const std::string& stamp,
                 const std::string& cancels) {
  naplo += "table SZAMLA_FEJ SZF_ID SZA_ID SZF_KELT SZF_SZAMLASZAM SZF_ID_STORIG\nrow " + id + " " + Id(state) + " " +
           stamp + " " + Quoted(number) + " " + Quoted(cancels) + "\n";
  return *this;
}

Seed& Seed::Item(const std::string& id, const std::string& head, int quantity) {
  naplo += "table SZAMLA_TETEL SZE_ID SZF_ID SZE_DARAB\nrow " + id + " " + head + " " + std::to_string(quantity) + "\n";
  return *this;
}

// The price is text and reaches the seed exactly as passed, so the caller chooses its decimal
// form.
Seed& Seed::Link(const std::string& stock, const std::string& item, const std::string& price) {
  naplo += "table KESZLEI_SZAMLATET KEL_ID SZE_ID KLST_ERTEK\nrow " + stock + " " + item + " " + price + "\n";
  return *this;
}

// Article and store are plain numbers turned into keys by Id, and the quantity is fixed at 1 per
// stock row. The row goes to the rakt text, whereas the bills go to naplo; both sides meet only
// through equal KEL_ID values.
Seed& Seed::Stock(const std::string& id, int article, int store, const std::string& number) {
  rakt += "table KESZLET_LEIRO KEL_ID CIK_ID RAK_ID KEL_EGYAZON KEL_MENNYI\nrow " + id + " " + Id(article) + " " +
          Id(store) + " " + Quoted(number) + " 1\n";
  return *this;
}

Seed& Seed::Certificate(const std::string& head, const std::string& certificate) {
  naplo += "table SZAMLAF_TAN SZF_ID TAN_ID\nrow " + head + " " + certificate + "\n";
  return *this;
}

Seed& Seed::Replacement(const std::string& id, const std::string& certificate) {
  naplo += "table POTLAS_TANUS POT_ID TAN_ID\nrow " + id + " " + certificate + "\n";
  return *this;
}

// The type is a finished key here, not a number as in Stock: an intake has to name the full MTI_ID
// from kCodes. MoveItem expects its article and store in the same form.
Seed& Seed::Move(const std::string& id, const std::string& type, int day) {
  rakt += "table MOZGAS MOZ_ID MTI_ID MOZ_KELT\nrow " + id + " " + type + " " + std::to_string(day) + "\n";
  return *this;
}

Seed& Seed::MoveItem(const std::string& id, const std::string& movement, const std::string& article,
                     const std::string& store, int quantity) {
  rakt += "table MOZGAS_TETEL MZT_ID MOZ_ID CIK_ID RAK_ID MZT_MENNYI\nrow " + id + " " + movement + " " + article +
          " " + store + " " + std::to_string(quantity) + "\n";
  return *this;
}

Seed& Seed::Log(const std::string& id, const std::string& number) {
  naplo += "table NAPLO NAP_ID NAP_SZAM\nrow " + id + " " + Quoted(number) + "\n";
  return *this;
}

// The seconds are a plain count since 1970, the type that Utc and Local return.
Seed& Seed::Event(const std::string& id, const std::string& type, const std::string& log, uint32_t seconds) {
  naplo += "table NAPLO_ESEMENY NAE_ID NES_ID NAP_ID NAE_IDOPONT\nrow " + id + " " + type + " " + log + " " +
           std::to_string(seconds) + "\n";
  return *this;
}

Seed& Seed::LogCertificate(const std::string& certificate, const std::string& log) {
  naplo += "table TANUSITVANY TAN_ID NAP_ID\nrow " + certificate + " " + log + "\n";
  return *this;
}

// This link lives in the rakt text although the certificate's own row is in naplo, so both calls
// must be given the same certificate key.
Seed& Seed::CertificateStock(const std::string& stock, const std::string& certificate) {
  rakt += "table TANUS_KESZLEI KEL_ID TAN_ID\nrow " + stock + " " + certificate + "\n";
  return *this;
}

// Ties one stock row to a movement item with quantity 1, so an item covering several stock rows
// needs one call for each.
Seed& Seed::MoveLink(const std::string& id, const std::string& movementItem, const std::string& stock) {
  rakt +=
      "table MOZGTET_KESZLEI MTKL_ID MZT_ID KEL_ID MTKL_MENNYI\nrow " + id + " " + movementItem + " " + stock + " 1\n";
  return *this;
}

// The zone is set before the base station starts, so that everything after it converts times
// alike. The clock is pinned to 20 March 2024 to make default periods independent of the day the
// tests run.
void SummaryStation::SetUp() {
  setenv("TZ", "Europe/Budapest", 1);
  tzset();
  BillStation::SetUp();
  summaries::SetWorkstationClock([] { return QDate(2024, 3, 20); });
  catcher = std::make_unique<qeltest::PreviewCatcher>();
}

// Each frame was given a raw pointer to its module, so the frame goes first. The base station is
// taken down last, after the modules bound to its connection are gone.
void SummaryStation::TearDown() {
  catcher.reset();
  receiptsFrame.reset();
  receipts.reset();
  closedFrame.reset();
  closed.reset();
  dayFrame.reset();
  day.reset();
  periodFrame.reset();
  period.reset();
  summaries::SetWorkstationClock({});
  BillStation::TearDown();
}

// The shared code rows come ahead of the seed's own texts, and the modules are made only after
// Open, because they need the connection.
void SummaryStation::Start(const Seed& seed) {
  std::vector<std::string> texts{kCodes};
  for (const std::string& text : seed.Texts()) texts.push_back(text);
  Open(texts);
  MakeModules();
}

void SummaryStation::StartDemo() {
  OpenFiles(qeltest::DemoSeeds(SUMMARY_DEMO_SEEDS));
  MakeModules();
}

void SummaryStation::MakeModules() {
  // As after the login: the shared module keeps the connection the summaries bind to.
  shared->InitDatabase(connection);
  // All four summaries follow one order: the module, then the frame that points to it, then Init.
  period = std::make_unique<TdmIdoszakosPO>();
  periodFrame = std::make_unique<TfraIdoszakosPO>(nullptr, period.get());
  period->Init(true);
  day = std::make_unique<TdmNapiPO>();
  dayFrame = std::make_unique<TfraNapiPO>(nullptr, day.get());
  day->Init(true);
  closed = std::make_unique<TdmLezartNaplokOSSZ>();
  closedFrame = std::make_unique<TfraLezartNaplokOSSZ>(nullptr, closed.get());
  closed->Init(true);
  receipts = std::make_unique<TdmBizOssz>();
  receiptsFrame = std::make_unique<TfraBizOssz>(nullptr, receipts.get());
  receipts->Init(true);
}

// The hook is looked up by name in the database library loaded at run time. It fails the nth read
// from now with the given code, and the callers below pass 0 and 0 to disarm it. The assertions
// leave only this function, so a caller carries on after a failure.
void SummaryStation::FailNthRead(int nth, int code) {
  auto* fail = reinterpret_cast<QelDbFn_FailNthRead*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthRead"));
  ASSERT_NE(nullptr, fail);
  ASSERT_EQ(0, fail(connection, nth, code));
}

bool SummaryStation::WaitWindowShown() const { return frmFoglalt != nullptr && frmFoglalt->isVisible(); }

// The catcher must hold nothing from an earlier run, because the preview list has to be empty and
// the information list exactly one long. The assertion on the count also protects the access to
// the first entry.
void SummaryStation::ExpectNoDataWindow(const std::string& caption) {
  EXPECT_TRUE(catcher->shown.empty());
  ASSERT_EQ(1u, catcher->infos.size());
  const auto& info = catcher->infos[0];
  EXPECT_EQ(caption, info.caption);
  EXPECT_EQ("Hiba", info.heading);
  EXPECT_EQ("A megadott paraméterek alapján nem található adat!", info.text);
  EXPECT_EQ(600, info.width);
  EXPECT_EQ(300, info.height);
  EXPECT_TRUE(info.okOnly);
}

// Fails read 1, then read 2 and so on, until a run shows one report and no error box. With three
// reads that each end in a box, passes 1 to 3 count, pass 4 gets through and the result is 3. The
// limit itself is not tried, so this example needs at least 5.
int SummaryStation::FailEachReadUntilAReport(int limit, const std::function<void()>& run,
                                             const std::function<void()>& after) {
  int failed = 0;
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE("read " + std::to_string(nth));
    if (nth >= limit) {
      ADD_FAILURE() << "no run got through in " << limit;
      break;
    }
    catcher->shown.clear();
    vcl::MessageBoxService::Instance().Reset();
    FailNthRead(nth, 10054);
    try {
      run();
    } catch (const QelExceptBase&) {
      // A failure outside the caught reads reaches the action's caller.
    }
    // If the run made fewer reads than nth, the failure is still armed; it is cleared here so that
    // it cannot strike in after() or later.
    FailNthRead(0, 0);
    after();
    const auto& boxes = vcl::MessageBoxService::Instance().Records();
    if (boxes.empty() && catcher->shown.size() == 1) break;
    for (const auto& box : boxes) EXPECT_EQ("Hiba történt!", box.caption);
    // Only a box without a report counts as a failed pass. A pass with both, or with neither
    // because the exception went to the caller, moves on uncounted.
    if (!boxes.empty() && catcher->shown.empty()) {
      ++failed;
      continue;
    }
    EXPECT_LE(catcher->shown.size(), 1u);
  }
  return failed;
}

std::string AllText(const report::Document& doc) {
  std::string text;
  for (const report::Page& page : doc.pages) text += page.AllText() + "\n";
  return text;
}

// An empty result means that the PDF could not be saved or that no text was read back from it.
std::string PdfText(const report::Document& doc, const std::string& name) {
  const std::string pdf = (std::filesystem::path(SUMMARY_TEST_OUTPUT) / name).string();
  if (!report::SavePdf(doc, pdf)) return {};
  return PdfText(pdf);
}

std::string Utf8(const std::string& text) { return vcl::ToQt(text).toUtf8().toStdString(); }

// Returns the texts in item order, with wrapped lines put back together; an empty element name
// takes every text item. The previous item is forgotten at each page, so a value is not joined
// across a page break.
std::vector<std::string> Values(const report::Document& doc, const std::string& element) {
  std::vector<std::string> values;
  for (const report::Page& page : doc.pages) {
    const report::Item* last = nullptr;
    std::vector<std::string> lines;  // of the value being joined
    for (const report::Item& item : page.items) {
      if (item.kind != report::ItemKind::Text || (!element.empty() && item.element != element)) continue;
      // The next line of the same place goes on the value: inside a word where wrapping the
      // joined text gives these lines again, else at a blank.
      if (last != nullptr && last->element == item.element && last->band == item.band && last->x == item.x &&
          std::abs(item.y - (last->y + last->h)) < 0.01) {
        lines.push_back(item.text);
        // The lines do not tell whether the break fell inside a word. Wrapping the text joined
        // without a blank settles it: if that yields the very lines collected so far, the word was
        // split, otherwise a blank is put back.
        const std::string joined = values.back() + item.text;
        values.back() =
            report::WrapLines(joined, item.font, item.w) == lines ? joined : values.back() + " " + item.text;
      } else {
        values.push_back(item.text);
        lines = {item.text};
      }
      last = &item;
    }
  }
  return values;
}

// Compares whole values after joining, so a wrapped text counts once and a mere part of a longer
// text does not count.
int Count(const report::Document& doc, const std::string& text) {
  const std::vector<std::string> values = Values(doc);
  return static_cast<int>(std::count(values.begin(), values.end(), text));
}

// The final dash sends the text to standard output, where it is read until the pipe is empty. If
// the command cannot be started, the result is empty.
std::string PdfText(const std::string& pdf) {
  std::string read;
  if (FILE* in = popen(("pdftotext -layout '" + pdf + "' -").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, in)) > 0;) read.append(buffer, n);
    pclose(in);
  }
  return read;
}

// Unlike FailEachReadUntilAReport, it catches no exception from the run, and a pass without a
// report must have shown a box. The result is the number of passes that ended without a report.
int RunWithEachReadFailing(qeltest::PreviewCatcher& catcher, const std::function<void(int nth)>& failNth,
                           const std::function<void()>& run, const std::function<void()>& after) {
  int failed = 0;
  // A failed read that still gives a report and no box looks like a clean run, so one such pass is
  // not taken as the end. If reads 1 to 3 fail visibly, passes 4 to 8 must all be clean before it
  // stops and returns 3.
  for (int nth = 1, clean = 0; clean < 5; ++nth) {
    SCOPED_TRACE("read " + std::to_string(nth));
    if (nth >= 300) {
      ADD_FAILURE() << "no clean run";
      break;
    }
    catcher.shown.clear();
    vcl::MessageBoxService::Instance().Reset();
    failNth(nth);
    run();
    failNth(0);
    after();
    const auto& boxes = vcl::MessageBoxService::Instance().Records();
    EXPECT_LE(catcher.shown.size(), 1u);
    // Any pass with a box or without a report starts the count of clean runs again from 0.
    clean = boxes.empty() && catcher.shown.size() == 1 ? clean + 1 : 0;
    if (catcher.shown.empty()) {
      EXPECT_FALSE(boxes.empty());
      ++failed;
    }
  }
  return failed;
}

}  // namespace summarytest
