// The outcome list's printout: the page model of three lines, a line longer than the field cut and
// wrapped, and the PDF's text as pdftotext reads it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "QelTest.h"
#include "Report/Render.h"
#include "RunTool.h"
#include "frm_XmlSendReport.h"

namespace sendreport_test {

using ormidex::TfrmXmlSendReport;

// 2026-12-18 13:05:09 in Budapest.
constexpr std::time_t kPrintClock = 1797595509;

// The state is padded on the left to ten characters: ELKÜLDVE has eight and gets two more blanks,
// SIKERTELEN fills the width.
const std::vector<std::string> kThreeLines = {
    "[2026.12.18 13:05:09] - [ADATKÜLDÉS ÁLLAPOTA:   ELKÜLDVE] - 06111335_0000000021.xml",
    "[2026.12.18 13:05:10] - [ADATKÜLDÉS ÁLLAPOTA:   ELKÜLDVE] - 06111335_0000000022.xml",
    "[2026.12.18 13:05:11] - [ADATKÜLDÉS ÁLLAPOTA: SIKERTELEN] - 06111335_0000000023.xml - Hiba",
};

// The clock is fixed before Prepare so that the printed time is known. The document returned
// belongs to the report, so r must outlive it.
const report::Document& Prepared(TfrmXmlSendReport& r, const std::vector<std::string>& lines) {
  r.Fill(lines);
  r.QuickRep1.SetNow(kPrintClock);
  return r.QuickRep1.Prepare();
}

TEST(SendReport, ThreeLinesUnderTheTitleAndPrintTimeWithThePageNumber) {
  TfrmXmlSendReport r;
  const report::Document& doc = Prepared(r, kThreeLines);
  ASSERT_EQ(1, doc.PageCount());
  const report::Page& page = doc.pages[0];
  // A4 upright, in millimetres; y grows downwards, so a greater y below means lower on the page.
  EXPECT_DOUBLE_EQ(210.0, page.width);
  EXPECT_DOUBLE_EQ(297.0, page.height);
  const report::Item* title = page.FindText("Mérési adatok küldése Interneten");
  ASSERT_NE(nullptr, title);
  EXPECT_TRUE(title->font.bold);
  EXPECT_DOUBLE_EQ(14.0, title->font.size);
  const report::Item* printed = page.FindText("2026.12.18. 13:05:09");
  ASSERT_NE(nullptr, printed) << page.AllText();
  EXPECT_GT(printed->y, title->y);
  const auto detail = page.ItemsOf("qrdbLine");
  ASSERT_EQ(3u, detail.size());
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(kThreeLines[i], detail[i]->text);
    EXPECT_GT(detail[i]->y, printed->y);
    // Eight pixels at 96 to the inch are 2.117 mm, which with the 10 mm margin gives 12.117.
    EXPECT_NEAR(10.0 + 8 * 25.4 / 96, detail[i]->x, 0.01) << "the left margin and the text's place";
  }
  const auto number = page.ItemsOf("qrsPageNumber");
  ASSERT_EQ(1u, number.size());
  EXPECT_EQ("1", number[0]->text);
  EXPECT_GT(number[0]->y, detail[2]->y);
}

TEST(SendReport, ALongLineIsCutToItsFieldAndWrapped) {
  TfrmXmlSendReport r;
  std::string longLine;
  // The numbered words make a lost, doubled or swapped word visible in the comparison.
  for (int i = 0; longLine.size() < 300; ++i) longLine += "szo" + std::to_string(i) + " ";
  longLine.resize(300);
  const report::Document& doc = Prepared(r, {longLine, "utana"});
  const auto parts = doc.pages[0].ItemsOf("qrdbLine");
  ASSERT_GE(parts.size(), 3u) << "two or more printed lines of the long one and the next";
  std::string joined;
  // Wrapping drops the blank at a break, so one is put back between parts. The last part is the
  // next line, utana, and is left out.
  for (size_t i = 0; i + 1 < parts.size(); ++i) joined += parts[i]->text + (i + 2 < parts.size() ? " " : "");
  // The field holds 200 characters: ten words of five and twenty-five of six, ending with the
  // blank after szo34. The loop adds no blank after the last part, so that part must still carry
  // its own.
  EXPECT_EQ(longLine.substr(0, 200), joined);
  EXPECT_EQ("utana", parts.back()->text);
  EXPECT_GT(parts.back()->y, parts[parts.size() - 2]->y);
}

TEST(SendReport, ThePdfReadsBack) {
  TfrmXmlSendReport r;
  const report::Document& doc = Prepared(r, kThreeLines);
  qeltest::TempDir out("sendreportpdf");
  const std::string pdf = out.Path("kuldes.pdf"), txt = out.Path("kuldes.txt");
  ASSERT_TRUE(report::SavePdf(doc, pdf));
  ASSERT_TRUE(qeltest::RunQuietly("/usr/bin/pdftotext", {"-layout", pdf, txt}));
  std::stringstream read;
  read << std::ifstream(txt).rdbuf();
  // pdftotext writes UTF-8 and lays blanks out by position: runs of blanks count as one.
  std::string text;
  // A blank is kept only when the text so far does not end in one, so the padding before ELKÜLDVE
  // shrinks to the single blank expected below.
  for (char c : read.str())
    if (c != ' ' || text.empty() || text.back() != ' ') text += c;
  for (const char8_t* expected : {u8"Mérési adatok küldése Interneten", u8"2026.12.18. 13:05:09",
                                  u8"[ADATKÜLDÉS ÁLLAPOTA: ELKÜLDVE] - 06111335_0000000021.xml",
                                  u8"[ADATKÜLDÉS ÁLLAPOTA: SIKERTELEN] - 06111335_0000000023.xml - Hiba"}) {
    // A u8 literal is char8_t in C++20, which std::string does not take without the cast.
    const std::string wanted(reinterpret_cast<const char*>(expected));
    EXPECT_NE(std::string::npos, text.find(wanted)) << wanted << "\n" << text;
  }
}

}  // namespace sendreport_test
