// The log print form: the column geometry of both log kinds, the subtitle and totals by the
// flags, the preview-only elements (also on a direct print after a preview), a log over two
// pages, and the answer without a printer.
#include "TfrmNaploPrint.h"

#include "NaploStation.h"
#include "Report/Band.h"
#include "Report/Printables.h"
#include "Report/Printers.h"

namespace printtest {
namespace {

const char* const kHeadings[] = {"qrlKiadottIglapSzama", "qrlForgalmiRendszam", "qrlErvenyesseg", "qrlPlakettSzine",
                                 "qrlIglapFelhMod"};
const char* const kValues[] = {"qrdbIglapszam", "qrdbRendszam", "qrdbErvenyesseg", "qrdbPlakettSzin",
                               "qrdbFelhasznalasModja"};
const char* const kPreviewOnly[] = {"qrlAlcim", "qrlNaploTipusa", "qrdbNaploTipus", "qrlKiadasDatuma",
                                    "qrdbKiadasDatum"};

class NaploFormTest : public NaploStation {
protected:
  void SetUp() override {
    NaploStation::SetUp();
    if (HasFatalFailure()) return;
    AddLog(kOrdinary, "B2026/000051", 1);
    AddLog(kReplacement, "P2026/000052", 3);
    AddEvent(1, kOrdinary, 1, 1768001400u);
    AddEvent(2, kReplacement, 1, 1768001400u);
    for (const std::string& log : {kOrdinary, kReplacement}) {
      const std::string id = log == kOrdinary ? Id(5101) : Id(5201);
      Add(Cert(id, log));
      AddStockLink(id, kSheetB1);
    }
  }
  const report::Item* First(int page, const std::string& element) const {
    const auto items = frmNaploPrint->qrNaplo->Pages().pages.at(static_cast<size_t>(page - 1)).ItemsOf(element);
    return items.empty() ? nullptr : items.front();
  }
  const std::string kOrdinary = Id(51);
  const std::string kReplacement = Id(52);
};

// w = band width / n in whole millimetres; text k·w + 4 wide w − 8; a line at each right edge.
TEST_F(NaploFormTest, ColumnsShareTheBandWidthByTheVisibleFields) {
  const double margin = frmNaploPrint->qrNaplo->GetPage().leftMargin;
  const struct {
    const char* name;
    const std::string& log;
    int columns;
    const char* first;
  } cases[] = {{"ordinary", kOrdinary, 5, "Kiadott igazolólap száma"}, {"replacement", kReplacement, 4, "Művelet"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(PrintLog(c.log));
    const int w = 190 / c.columns;
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(k);
      const report::Item* heading = First(1, kHeadings[k]);
      const report::Item* value = First(1, kValues[k]);
      const report::Item* headLine = First(1, "QRHShape" + std::to_string(k + 1));
      const report::Item* valueLine = First(1, "QRLShape" + std::to_string(k + 1));
      if (k >= c.columns) {
        EXPECT_EQ(nullptr, heading);
        EXPECT_EQ(nullptr, value);
        EXPECT_EQ(nullptr, headLine);
        EXPECT_EQ(nullptr, valueLine);
        continue;
      }
      ASSERT_NE(nullptr, heading);
      ASSERT_NE(nullptr, value);
      ASSERT_NE(nullptr, headLine);
      ASSERT_NE(nullptr, valueLine);
      EXPECT_DOUBLE_EQ(margin + k * w + 4, heading->x);
      EXPECT_DOUBLE_EQ(w - 8.0, heading->w);
      EXPECT_DOUBLE_EQ(margin + k * w + 4, value->x);
      EXPECT_DOUBLE_EQ(w - 8.0, value->w);
      EXPECT_NEAR(margin + (k + 1) * w, headLine->x, 1e-9);
      EXPECT_NEAR(margin + (k + 1) * w, valueLine->x, 1e-9);
    }
    EXPECT_EQ(c.first, First(1, kHeadings[0])->text);
  }
}

TEST_F(NaploFormTest, SubtitleAndTotalsFollowTheFlags) {
  const struct {
    int16_t flags;
    const char* subtitle;
    bool sheets, plaques;
  } cases[] = {
      {3, "Környezetvédelmi Igazolólap és Plakett Kiadásról", true, true},
      {6, "Környezetvédelmi Plakett Pótásról", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    frmNaploPrint->SetLogKind(c.flags);
    // The exact system bytes of the subtitle.
    EXPECT_EQ(std::string(c.subtitle), frmNaploPrint->LabelOf("qrlAlcim")->Caption());
    EXPECT_EQ(c.sheets, frmNaploPrint->Item("qrlKiadottIglapok")->Enabled());
    EXPECT_EQ(c.sheets, frmNaploPrint->Item("qrdbIgazololapSzam")->Enabled());
    for (const char* name :
         {"qrlKiadottPlakettSzamaS", "qrdbKiadottPlakettS", "qrlKiadottPlakettSzamaZ", "qrdbKiadottPlakettZ"})
      EXPECT_EQ(c.plaques, frmNaploPrint->Item(name)->Enabled()) << name;
  }
  // Printed: the totals per kind, and the three "db" labels in every case.
  for (const std::string& log : {kOrdinary, kReplacement}) {
    SCOPED_TRACE(log);
    ASSERT_TRUE(PrintLog(log));
    const bool ordinary = log == kOrdinary;
    EXPECT_EQ(ordinary, PrintedOn(1, "qrdbIgazololapSzam"));
    EXPECT_EQ(ordinary, PrintedOn(1, "qrlKiadottIglapok"));
    EXPECT_TRUE(PrintedOn(1, "qrdbKiadottPlakettS"));
    EXPECT_TRUE(PrintedOn(1, "qrdbKiadottPlakettZ"));
    for (const char* db : {"qrlDbS", "qrlDbZ", "qrlDbI"}) EXPECT_EQ("db", Text(db)) << db;
  }
}

// A replacement log's preview leaves out the preview-only elements; a direct print sets them as
// a preview of the same flags would, whatever ran before.
TEST_F(NaploFormTest, PreviewOnlyElementsAreSetOnEveryRun) {
  const struct {
    const char* name;
    const std::string& log;
    bool preview;
    bool shown;
  } steps[] = {
      {"ordinary preview", kOrdinary, true, true},
      {"replacement preview", kReplacement, true, false},
      {"ordinary print after it", kOrdinary, false, true},
      {"replacement print", kReplacement, false, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(PrintLog(s.log, s.preview));
    for (const char* name : kPreviewOnly) EXPECT_EQ(s.shown, PrintedOn(1, name)) << name;
    EXPECT_TRUE(PrintedOn(1, "qrlCim"));
  }
  EXPECT_EQ(2, closer->shows);
  EXPECT_EQ(2u, report::Printers::Instance().Jobs().size());
  EXPECT_TRUE(Boxes().empty());
}

// 80 lines take two pages: the column header on both, the title on the first, the summary on
// the last; the page footer prints at the foot of every page, the last one included.
TEST_F(NaploFormTest, EightyLinesOverTwoPages) {
  const std::string log = Id(53);
  AddLog(log, "B2026/000053", 1);
  for (int i = 0; i < 80; ++i) {
    const std::string kel = Id(6000 + i);
    AddDescriptor(kel, kSheetArticle, kStore5, "IG-" + std::to_string(6000 + i), 1);
    Add(Cert(Id(7000 + i), log));
    AddStockLink(Id(7000 + i), kel);
  }
  ASSERT_TRUE(PrintLog(log));
  ASSERT_EQ(80u, lines.size());
  ASSERT_EQ(2, frmNaploPrint->qrNaplo->PageCount());
  EXPECT_EQ(80u, Column("qrdbIglapszam").size());
  EXPECT_EQ("IG-6000", Column("qrdbIglapszam").front());
  EXPECT_EQ("IG-6079", Column("qrdbIglapszam").back());
  for (int page : {1, 2}) {
    SCOPED_TRACE(page);
    EXPECT_TRUE(PrintedOn(page, "qrlForgalmiRendszam"));
    EXPECT_TRUE(PrintedOn(page, "QRHShape5"));
    EXPECT_TRUE(PrintedOn(page, "qrlMegfelel"));
  }
  EXPECT_TRUE(PrintedOn(1, "qrlCim"));
  EXPECT_FALSE(PrintedOn(2, "qrlCim"));
  EXPECT_FALSE(PrintedOn(1, "qrlKiadottIglapok"));
  EXPECT_TRUE(PrintedOn(2, "qrlKiadottIglapok"));
  EXPECT_EQ(std::vector<std::string>{"80"}, Column("qrdbIgazololapSzam"));
  EXPECT_EQ("80", header["IGAZOLOLAPOK_SZAMA"]);
}

TEST_F(NaploFormTest, WithoutPrinterThePrintAnswersFalse) {
  report::Printers::Instance().SetTestPrinters({});
  EXPECT_FALSE(PrintLog(kOrdinary, true));
  EXPECT_EQ(0, closer->shows);
  EXPECT_FALSE(PrintLog(kOrdinary, false));
  EXPECT_TRUE(report::Printers::Instance().Jobs().empty());
  // With a printer again, a preview closed without printing still answers true.
  report::Printers::Instance().SetTestPrinters({"Irodai nyomtató"}, 0);
  EXPECT_TRUE(PrintLog(kOrdinary, true));
  EXPECT_EQ(1, closer->shows);
}

}  // namespace
}  // namespace printtest
