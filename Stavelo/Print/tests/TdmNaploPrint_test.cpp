// The log print module: the lines and totals of ordinary and replacement logs, the header with
// the station's partner and its county, the events' dates, every stop with its box, the mended
// line, and the printed log as PDF and PNG.
#include "TdmNaploPrint.h"

#include <deque>
#include <fstream>
#include <sstream>

#include "DbHandler/DbHandler.h"
#include "NaploStation.h"
#include "RecordText_p.h"
#include "Report/Printers.h"
#include "Report/Render.h"
#include "RunTool.h"

namespace printtest {
namespace {

constexpr const char* kError = "<< Adatbázis hiba >>";
// 2026-01-09 23:30 UTC, already 2026.01.10. in Budapest.
constexpr uint32_t kIssueSeconds = 1768001400u;

using Row = std::map<std::string, std::string>;

Row Line(const std::string& sheet, const std::string& plate, const std::string& validity, const std::string& colour,
         const std::string& usage) {
  return {{"IGAZOLOLAP_SZAM", sheet},
          {"RENDSZAM", plate},
          {"ERVENYESSEG", validity},
          {"PLAKETT_SZIN", colour},
          {"FELHASZNALAS_MODJA", usage}};
}

class NaploPrintTest : public NaploStation {
protected:
  // A certificate of the log linked to the given descriptors.
  Tanusitvany& Make(int n, const std::string& logId, std::vector<std::string> links = {}) {
    made_.push_back(Cert(Id(n), logId));
    links_.push_back(std::move(links));
    return made_.back();
  }
  void Store() {
    for (size_t i = 0; i < made_.size(); ++i) {
      Add(made_[i]);
      for (const std::string& kel : links_[i]) AddStockLink(print::FieldText(made_[i].TAN_ID), kel);
    }
    made_.clear();
    links_.clear();
  }
  std::deque<Tanusitvany> made_;
  std::vector<std::vector<std::string>> links_;
};

// Every kind of line of an ordinary log, in database order, with the three totals and dates.
TEST_F(NaploPrintTest, OrdinaryLogLinesAndTotals) {
  const std::string log = Id(21);
  AddLog(log, "B2026/000021", 1, "IK-2026/21");
  AddEvent(1, log, 1, kIssueSeconds);
  AddEvent(2, log, 2, kIssueSeconds + 86400u * 10);
  // Sheets and plaques.
  AddDescriptor(Id(301), kSheetArticle, kStore5, "IG-1001", 1);
  AddDescriptor(Id(302), kSheetArticle, kStore4, "IG-1002", 1);
  AddDescriptor(Id(303), kSheetArticle, kStore5, "IG-1003", 1);
  AddDescriptor(Id(304), kSheetArticle, kStore6, "IG-1004", 1);
  AddDescriptor(Id(307), kSheetArticle, kStore5, "IG-1007", 1);
  AddDescriptor(Id(308), kSheetArticle, kStore5, "", 1);
  AddDescriptor(Id(311), kYellowArticle, kStore5, "PL-Y1", 1);
  AddDescriptor(Id(312), kGreenArticle, kStore5, "PL-G1", 1);
  AddDescriptor(Id(313), kBlueArticle, kStore5, "PL-K1", 1);
  AddDescriptor(Id(314), kGreenArticle, kStore5, "PL-G0", 0);

  // Sheet in "…05", yellow plaque.
  Tanusitvany& a = Make(2101, log, {Id(301), Id(311)});
  Set(a.PLASZ_ID, Id(4));
  a.TAN_KIALLITAS = 20260105;
  a.TAN_ERVENYES = 20280105;
  // Sheet in another store, green plaque, earliest date, no validity.
  Tanusitvany& b = Make(2102, log, {Id(302), Id(312)});
  Set(b.PLASZ_ID, Id(3));
  b.TAN_KIALLITAS = 20260103;
  b.TAN_ERVENYES = 0;
  // Replacement reason, sheet in "…05"; a "Kék" plaque counts nowhere.
  Tanusitvany& c = Make(2103, log, {Id(303), Id(313)});
  Set(c.PPO_ID, Id(1));
  c.TAN_KIALLITAS = 20260112;
  // Replacement reason, sheet elsewhere; a green colour without a plaque on hand counts nowhere.
  Tanusitvany& d = Make(2104, log, {Id(304), Id(314)});
  Set(d.PPO_ID, Id(1));
  Set(d.PLASZ_ID, Id(3));
  // No sheet in stock: the mended line; its date moves nothing.
  Tanusitvany& e = Make(2105, log);
  e.TAN_KIALLITAS = 20251201;
  // Empty plate and colour.
  Tanusitvany& f = Make(2106, log, {Id(307)});
  Set(f.TAN_RENDSZAM, "");
  Set(f.PLASZ_ID, "");
  // Issue date 0; a sheet without number.
  Tanusitvany& g = Make(2107, log, {Id(308)});
  g.TAN_KIALLITAS = 0;
  Store();

  ASSERT_TRUE(PrintLog(log));
  ASSERT_TRUE(Boxes().empty()) << Boxes()[0].text;
  EXPECT_EQ(1, closer->shows);
  const std::vector<Row> expected = {
      Line("IG-1001", "ABC-123", "2026.01.05./ 2028.01.05.", "Sárga", "Kiadott"),
      Line("IG-1002", "ABC-123", "2026.01.03.", "Zöld (kat.)", "Központi raktár"),
      Line("IG-1003", "ABC-123", "2026.01.12./ 2028.01.10.", "Kék", "Elveszett"),
      Line("IG-1004", "ABC-123", "2026.01.10./ 2028.01.10.", "Zöld (kat.)", "Selejt"),
      Line(kError, kError, kError, kError, kError),
      Line("IG-1007", "-----", "2026.01.10./ 2028.01.10.", "-----", "Kiadott"),
      Line("-----", "ABC-123", "-----", "Kék", "Kiadott"),
  };
  ASSERT_EQ(expected.size(), lines.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i], lines[i]);
  }
  EXPECT_EQ("1", header["SARGAPLAK_SZAMA"]);
  EXPECT_EQ("1", header["ZOLDPLAK_SZAMA"]);
  // 301, 303, 307 and 308 are booked in "…05".
  EXPECT_EQ("4", header["IGAZOLOLAPOK_SZAMA"]);
  EXPECT_EQ("2026.01.03.", header["NAPLONYITAS_KELTE"]);
  EXPECT_EQ("2026.01.12.", header["NAPLOZARAS_KELTE"]);
  EXPECT_EQ("2026.01.10.", header["KIADAS_DATUMA"]);
  // The page model carries the same lines in the same order.
  EXPECT_EQ(std::vector<std::string>({"IG-1001", "IG-1002", "IG-1003", "IG-1004", kError, "IG-1007", "-----"}),
            Column("qrdbIglapszam"));
  EXPECT_EQ("Kiadott", Column("qrdbFelhasznalasModja").front());
  EXPECT_EQ("4", Text("qrdbIgazololapSzam"));
  // The tables are closed between prints.
  EXPECT_FALSE(naplo->cdsNaploFej.Active());
  EXPECT_FALSE(naplo->cdsNaploSor.Active());
}

TEST_F(NaploPrintTest, HeaderNamesTheStationItsCountyAndTheLogType) {
  const std::string log = Id(22);
  AddLog(log, "B2026/000022", 1, "IK-2026/22");
  ASSERT_TRUE(PrintLog(log));
  EXPECT_EQ("Példa Vizsgálóállomás", header["FELULVIZSGALOHELY_NEVE"]);
  EXPECT_EQ("Győr-Moson-Sopron Megyei Közlekedési Felügyelet", header["MEGYEI_FELUGY_NEVE"]);
  EXPECT_EQ("Benzines napló", header["NAPLO_TIPUS"]);
  EXPECT_EQ("B2026/000022", header["NAPLOSZAM"]);
  EXPECT_EQ("IK-2026/22", header["IKTATOSZAM"]);
  EXPECT_EQ("Példa Vizsgálóállomás", Text("qrdbFelulvizsgalohelyNeve"));
  EXPECT_EQ("Felülvizsgalóhely neve:", Text("qrlFelulvizsgalohelyNeve"));
}

// Kind by the first letter of the number, and what each kind prints and counts.
TEST_F(NaploPrintTest, ReplacementLogPrintsOperationsAndCountsNoSheet) {
  const std::string log = Id(23);
  AddLog(log, "P2026/000023", 3);
  AddDescriptor(Id(321), kSheetArticle, kStore5, "IG-2001", 1);
  AddDescriptor(Id(322), kYellowArticle, kStore5, "PL-Y2", 1);
  Tanusitvany& a = Make(2301, log, {Id(321), Id(322)});
  Set(a.PLASZ_ID, Id(4));
  Make(2302, log, {Id(321)});
  Tanusitvany& c = Make(2303, log);
  Set(c.MIN_ID, kFailed);
  Store();

  ASSERT_TRUE(PrintLog(log));
  EXPECT_EQ(TdmNaploPrint::kPlaques | TdmNaploPrint::kReplacement, naplo->LogKind());
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ("Plakett pótlás", lines[0]["IGAZOLOLAP_SZAM"]);
  EXPECT_EQ("Csak mérés", lines[1]["IGAZOLOLAP_SZAM"]);
  EXPECT_EQ("Sikertelen felülvizsgálat", lines[2]["IGAZOLOLAP_SZAM"]);
  EXPECT_EQ("Kiadott", lines[1]["FELHASZNALAS_MODJA"]);
  EXPECT_EQ("-----", lines[2]["FELHASZNALAS_MODJA"]);
  EXPECT_EQ("0", header["IGAZOLOLAPOK_SZAMA"]);
  EXPECT_EQ("1", header["SARGAPLAK_SZAMA"]);
  // Four columns: no usage column, "Művelet" first.
  EXPECT_TRUE(Column("qrdbFelhasznalasModja").empty());
  EXPECT_EQ("Művelet", Text("qrlKiadottIglapSzama"));

  const std::string lower = Id(24);
  AddLog(lower, "p2026/000024", 3);
  ASSERT_TRUE(PrintLog(lower));
  EXPECT_EQ(TdmNaploPrint::kSheets | TdmNaploPrint::kPlaques, naplo->LogKind());
  EXPECT_EQ("Kiadott igazolólap száma", Text("qrlKiadottIglapSzama"));
}

TEST_F(NaploPrintTest, ReasonWhoseSheetNumberHasNoDescriptorOrOnlyEmptyOnes) {
  // A replacement log line without a sheet looks its reason's sheet up by the empty number.
  const std::string log = Id(25);
  AddLog(log, "P2026/000025", 3);
  Tanusitvany& a = Make(2501, log);
  Set(a.PPO_ID, Id(1));
  Store();
  ASSERT_TRUE(PrintLog(log));
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ(kError, lines[0]["FELHASZNALAS_MODJA"]);
  EXPECT_EQ("ABC-123", lines[0]["RENDSZAM"]);
  EXPECT_EQ("2026.01.10./ 2028.01.10.", lines[0]["ERVENYESSEG"]);

  // Descriptors of that number exist but none is on hand (a negative quantity is none either).
  AddDescriptor(Id(331), kSheetArticle, kStore5, "", 0);
  AddDescriptor(Id(332), kSheetArticle, kStore5, "", -1);
  ASSERT_TRUE(PrintLog(log));
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("", lines[0]["FELHASZNALAS_MODJA"]);

  // One on hand after them: taken, booked in "…05", so the reason's name.
  AddDescriptor(Id(333), kSheetArticle, kStore5, "", 2);
  ASSERT_TRUE(PrintLog(log));
  EXPECT_EQ("Elveszett", lines[0]["FELHASZNALAS_MODJA"]);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NaploPrintTest, EmptyUnsettledAndTwiceIssuedLogs) {
  const struct {
    const char* name;
    std::vector<std::pair<int, uint32_t>> events;  // type, seconds
    bool withCertificate;
    std::string issue, opening, closing;
  } cases[] = {
      {"empty log", {{1, kIssueSeconds}, {2, kIssueSeconds + 5}}, false, "2026.01.10.", "", ""},
      {"unsettled log", {{1, kIssueSeconds}}, true, "2026.01.10.", "2026.01.10.", ""},
      {"settled log", {{2, kIssueSeconds}}, true, "", "2026.01.10.", "2026.01.10."},
      // The later issue event wins; its seconds lie beyond 2038 and are read unsigned.
      {"two issue events", {{1, kIssueSeconds}, {1, 2200000000u}}, false, "2039.09.19.", "", ""},
  };
  int n = 30;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string log = Id(++n);
    AddLog(log, "B2026/0000" + std::to_string(n), 1);
    int e = n * 10;
    for (const auto& [type, seconds] : c.events) AddEvent(++e, log, type, seconds);
    if (c.withCertificate) {
      AddDescriptor(Id(n * 10), kSheetArticle, kStore5, "IG-" + std::to_string(n), 1);
      Make(n * 100, log, {Id(n * 10)});
      Store();
    }
    ASSERT_TRUE(PrintLog(log));
    EXPECT_EQ(c.issue, header["KIADAS_DATUMA"]);
    EXPECT_EQ(c.opening, header["NAPLONYITAS_KELTE"]);
    EXPECT_EQ(c.closing, header["NAPLOZARAS_KELTE"]);
    EXPECT_EQ(c.withCertificate ? 1u : 0u, lines.size());
    if (!c.withCertificate) {
      EXPECT_EQ("0", header["SARGAPLAK_SZAMA"]);
      EXPECT_EQ("0", header["ZOLDPLAK_SZAMA"]);
      EXPECT_EQ("0", header["IGAZOLOLAPOK_SZAMA"]);
      EXPECT_TRUE(Column("qrdbIglapszam").empty());
      EXPECT_FALSE(Column("qrlCim").empty());
      EXPECT_FALSE(Column("qrlKiadottIglapok").empty());
      EXPECT_FALSE(Column("qrlMegfelel").empty());
    }
  }
}

// Each failing header read and a failing certificate list: the box, false, nothing printed.
TEST_F(NaploPrintTest, FailingReadsStopThePrintWithABox) {
  const std::string log = Id(41);
  AddLog(log, "B2026/000041", 1);
  Make(4101, log);
  Store();
  const struct {
    const char* name;
    int nth;
  } cases[] = {{"log", 1}, {"log type", 2}, {"partner", 3}, {"county", 4}, {"events", 5}, {"certificate list", 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::MessageBoxService::Instance().Reset();
    FailNthRead(c.nth, 10054);
    const bool result = PrintLog(log);
    FailNthRead(0, 0);
    EXPECT_FALSE(result);
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("Napló nyomtatás", Boxes()[0].caption);
    EXPECT_EQ(DbHandler::GetErrorText(10054), Boxes()[0].text);
    EXPECT_EQ(0, closer->shows);
    EXPECT_FALSE(frmNaploPrint->qrNaplo->Prepared());
    EXPECT_FALSE(naplo->cdsNaploFej.Active());
  }
}

TEST_F(NaploPrintTest, RaisingStockLookUpStopsThePrintWithABox) {
  const std::string log = Id(42);
  AddLog(log, "B2026/000042", 1);
  // A link to a descriptor that is not there makes the look-up raise 10002.
  Make(4201, log, {Id(999)});
  Store();
  EXPECT_FALSE(PrintLog(log, false));
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Napló nyomtatás", Boxes()[0].caption);
  EXPECT_EQ(DbHandler::GetErrorText(10002), Boxes()[0].text);
  EXPECT_TRUE(report::Printers::Instance().Jobs().empty());
  EXPECT_FALSE(naplo->cdsNaploSor.Active());
}

TEST_F(NaploPrintTest, StoreTableIsReadOnceAtInit) {
  EXPECT_EQ(3u, naplo->Stores().size());
  EXPECT_EQ("Selejt", print::FieldText(naplo->Stores().at(kStore6).RAK_NEV));
  // A store added later is not in the table: the usage column stays empty.
  dbs::noxkrakt::RAKTAR store{};
  print::SetFieldText(store.RAK_ID, Id(7));
  print::SetFieldText(store.RAK_NEV, "Új raktár");
  ASSERT_EQ(0, Db().NewRec(dbs::noxkrakt::kDbNumber, store, store.kRecNo));
  const std::string log = Id(43);
  AddLog(log, "B2026/000043", 1);
  AddDescriptor(Id(341), kSheetArticle, Id(7), "IG-4301", 1);
  Make(4301, log, {Id(341)});
  Store();
  ASSERT_TRUE(PrintLog(log));
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("IG-4301", lines[0]["IGAZOLOLAP_SZAM"]);
  EXPECT_EQ("", lines[0]["FELHASZNALAS_MODJA"]);
  EXPECT_EQ("0", header["IGAZOLOLAPOK_SZAMA"]);
}

// A failing store read at Init: the box with the handler's text; the table stays empty and
// usage texts taken from it come out empty.
TEST_F(NaploPrintTest, FailingStoreReadAtInitIsReportedAndLeavesTheTableEmpty) {
  TdmNaploPrint other;
  FailNthRead(1, 10054);
  other.Init(connection);
  FailNthRead(0, 0);
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Napló-nyomtatás inicializáció", Boxes()[0].caption);
  EXPECT_EQ(DbHandler::GetErrorText(10054), Boxes()[0].text);
  EXPECT_TRUE(other.Stores().empty());
  EXPECT_EQ(3u, naplo->Stores().size());
}

// The printed log as PDF (its Hungarian texts read back intact) and as PNG in the build folder.
TEST_F(NaploPrintTest, LogSavesAsPdfAndPng) {
  const std::string log = Id(44);
  AddLog(log, "B2026/000044", 1);
  AddEvent(1, log, 1, kIssueSeconds);
  AddDescriptor(Id(351), kSheetArticle, kStore5, "IG-4401", 1);
  Make(4401, log, {Id(351)});
  Store();
  ASSERT_TRUE(PrintLog(log));
  qeltest::TempDir out("naplopdf");
  const std::string pdf = out.Path("naplo.pdf");
  ASSERT_TRUE(report::SavePdf(frmNaploPrint->qrNaplo->Pages(), pdf));
  const std::string txt = out.Path("naplo.txt");
  ASSERT_TRUE(qeltest::RunQuietly("/usr/bin/pdftotext", {"-layout", pdf, txt}));
  std::ifstream in(txt);
  std::stringstream text;
  text << in.rdbuf();
  // pdftotext writes UTF-8; the literals here are the system's bytes, so compare in UTF-8.
  const std::string utf8 = text.str();
  for (const char8_t* expected : {u8"Vizsgálati napló", u8"Környezetvédelmi Igazolólap és Plakett Kiadásról",
                                  u8"Felülvizsgalóhely neve:", u8"Példa Vizsgálóállomás", u8"Kiadott igazlólap száma :",
                                  u8"felhasználásának", u8"Ellenőrzésért felelős aláírása", u8"IG-4401"}) {
    const std::string wanted(reinterpret_cast<const char*>(expected));
    EXPECT_NE(std::string::npos, utf8.find(wanted)) << wanted;
  }
  EXPECT_TRUE(report::SavePng(frmNaploPrint->qrNaplo->Pages().pages[0], std::string(PRINT_TEST_OUTPUT) + "/naplo.png"));
}

}  // namespace
}  // namespace printtest
