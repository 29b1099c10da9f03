// Rendering of laid-out pages: the PDF carries the texts with their accents, a page renders to an
// image, and print jobs go to the chosen printer with their page range and copies.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include <QImage>

#include "Report/Printers.h"
#include "Report/Render.h"
#include "SampleReport.h"
#include "Win/CodePage.h"

using namespace report;

namespace {

const std::string kOut = REPORT_TEST_OUTPUT_DIR;

// What a command prints on its standard output (UTF-8).
std::string Capture(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  pclose(pipe);
  return out;
}

// The text without blanks, so tools' column padding does not matter.
std::string Compact(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

TEST(RenderTest, PdfHoldsEveryPageWithTheHungarianTextsIntact) {
  sample::SampleReport s;
  const Document& doc = s.rep.Prepare();
  const std::string pdf = kOut + "/sample-report.pdf";
  ASSERT_TRUE(SavePdf(doc, pdf));

  const std::string info = Compact(Capture("pdfinfo '" + pdf + "'"));
  EXPECT_NE(std::string::npos, info.find("Pages:3")) << info;
  EXPECT_NE(std::string::npos, info.find("595x842pts(A4)")) << info;

  const std::string text = Capture("pdftotext -enc UTF-8 '" + pdf + "' -");
  // Expected texts are system (Windows-1250) literals; pdftotext speaks UTF-8.
  for (const char* expected : {"Vizsgálati napló összesítő", "Árvíztűrő tükörfúrógép", "Összeg (Ft)",
                               "Benzines gépkocsik", "Dízeles gépkocsik", "Összesen: 18300", "Összesen: 32200",
                               "Mindösszesen: 50500", "1. oldal / 3", "3. oldal / 3", "ABC-100"}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(std::string::npos, text.find(win1250::ToUtf8(expected)));
  }
  EXPECT_EQ(std::string::npos, text.find(win1250::ToUtf8("Nem látszik")));
}

TEST(RenderTest, PageRendersToAnImageWithInkWhereTheItemsAre) {
  sample::SampleReport s;
  const Document& doc = s.rep.Prepare();
  const std::string png = kOut + "/sample-page1.png";
  ASSERT_TRUE(SavePng(doc.pages[0], png, 150));
  QImage img(QString::fromStdString(png));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(1240, img.width());  // 210 mm at 150 dpi
  EXPECT_EQ(1754, img.height());
  auto inkIn = [&img](double x0, double y0, double x1, double y1) {
    int dark = 0;
    for (int y = static_cast<int>(y0 / 25.4 * 150); y < static_cast<int>(y1 / 25.4 * 150); ++y) {
      for (int x = static_cast<int>(x0 / 25.4 * 150); x < static_cast<int>(x1 / 25.4 * 150); ++x) {
        if (qGray(img.pixel(x, y)) < 128) ++dark;
      }
    }
    return dark;
  };
  EXPECT_GT(inkIn(60, 12, 150, 18), 100);      // the title
  EXPECT_EQ(0, inkIn(0, 0, 210, 9));           // the top margin
  EXPECT_GT(inkIn(10, 37.5, 200, 38.5), 500);  // the column header's bottom frame
}

TEST(RenderTest, LandscapePdfHasTurnedPagesAndTheFontsOfItsElements) {
  Report rep;
  rep.SetOrientation(Orientation::Landscape);
  Band* title = rep.AddBand(BandType::Title);
  title->AddLabel(0, 0, "Fekvő oldal");
  title->AddLabel(0, 6, "Fix szélességű betű")->GetFont().name = "Courier New";
  const std::string pdf = kOut + "/landscape.pdf";
  ASSERT_TRUE(SavePdf(rep.Prepare(), pdf));
  const std::string info = Compact(Capture("pdfinfo '" + pdf + "'"));
  EXPECT_NE(std::string::npos, info.find("842x595pts")) << info;
  // Arial and Courier New print through their metric-compatible faces.
  const std::string fonts = Capture("pdffonts '" + pdf + "'");
  EXPECT_NE(std::string::npos, fonts.find("LiberationSans")) << fonts;
  EXPECT_NE(std::string::npos, fonts.find("LiberationMono")) << fonts;
  EXPECT_NE(std::string::npos,
            Capture("pdftotext -enc UTF-8 '" + pdf + "' -").find(win1250::ToUtf8("Fix szélességű betű")));
}

class PrintTest : public ::testing::Test {
protected:
  void TearDown() override {
    Printers::Instance().SetPdfFileChooser(nullptr);
    Printers::Instance().SetPdfFolder({});
    Printers::Instance().SetTestPrinters({});
  }
};

TEST_F(PrintTest, JobGoesToTheChosenPrinterWithItsRangeAndCopies) {
  Printers::Instance().SetTestPrinters({"Irodai nyomtató", "Pénztár"}, 0);
  sample::SampleReport s;
  s.rep.Printer().printerIndex = 1;
  s.rep.Printer().firstPage = 2;
  s.rep.Printer().lastPage = 0;
  s.rep.Printer().copies = 2;
  ASSERT_TRUE(s.rep.Print());
  ASSERT_EQ(1u, Printers::Instance().Jobs().size());
  const PrintJob& job = Printers::Instance().Jobs()[0];
  EXPECT_EQ("Pénztár", job.printer);
  EXPECT_EQ((std::vector<int>{2, 3}), job.pages);
  EXPECT_EQ(2, job.copies);
  EXPECT_EQ("Vizsgálati napló összesítő", job.title);

  s.rep.Printer().printerIndex = -1;  // the current printer: the default one
  s.rep.Printer().firstPage = 4;
  EXPECT_FALSE(s.rep.Print());  // no page in the range
  s.rep.Printer().firstPage = 0;
  ASSERT_TRUE(s.rep.Print());
  EXPECT_EQ("Irodai nyomtató", Printers::Instance().Jobs().back().printer);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), Printers::Instance().Jobs().back().pages);
}

TEST_F(PrintTest, NoPrinterTakesNoJob) {
  Printers::Instance().SetTestPrinters({});
  sample::SampleReport s;
  EXPECT_EQ(-1, Printers::Instance().Index());
  EXPECT_FALSE(s.rep.Print());
  EXPECT_TRUE(Printers::Instance().Jobs().empty());
}

// A station without a printer: the PDF target is the only entry and the default; the job asks for
// a file (suggested in the PDF folder) and writes the pages there.
TEST_F(PrintTest, WithoutPrinterThePdfTargetWritesTheChosenFile) {
  Printers& printers = Printers::Instance();
  printers.SetTestPrinters({}, 0, true);
  ASSERT_EQ(1, printers.Count());
  EXPECT_EQ(0, printers.Index());
  EXPECT_TRUE(printers.IsPdfTarget(0));
  EXPECT_EQ("PDF fájl", printers.CurrentName());
  printers.SetPdfFolder(kOut + "/nyomtatas");
  const std::string pdf = kOut + "/pdf-target.pdf";
  std::remove(pdf.c_str());
  std::string suggested;
  printers.SetPdfFileChooser([&](const std::string& s) {
    suggested = s;
    return kOut + "/pdf-target";  // the suffix is added
  });
  sample::SampleReport s;
  ASSERT_TRUE(s.rep.Print());
  EXPECT_EQ(0u, suggested.rfind(kOut + "/nyomtatas/Vizsgálati_napló_összesítő_", 0)) << suggested;
  ASSERT_EQ(1u, printers.Jobs().size());
  EXPECT_TRUE(printers.Jobs()[0].toFile);
  EXPECT_EQ(pdf, printers.Jobs()[0].fileName);
  const std::string text = Capture("pdftotext -enc UTF-8 '" + pdf + "' -");
  EXPECT_NE(std::string::npos, text.find(win1250::ToUtf8("Árvíztűrő tükörfúrógép"))) << text;

  // A cancelled file choice prints nothing.
  std::remove(pdf.c_str());
  printers.SetPdfFileChooser([](const std::string&) { return std::string(); });
  EXPECT_FALSE(s.rep.Print());
  EXPECT_EQ(1u, printers.Jobs().size());
  EXPECT_NE(0, ::access(pdf.c_str(), F_OK));
}

TEST_F(PrintTest, InstalledPrintersComeFirstAndThePdfTargetLast) {
  Printers& printers = Printers::Instance();
  printers.SetTestPrinters({"Irodai nyomtató"}, 0, true);
  EXPECT_EQ(0, printers.Index());
  EXPECT_EQ(1, printers.PdfIndex());
  EXPECT_EQ(1, printers.IndexOf("PDF fájl"));
  // The system's own list (whatever printers this machine has) ends with the PDF target too.
  printers.LeaveTestMode();
  ASSERT_GE(printers.Count(), 1);
  EXPECT_TRUE(printers.IsPdfTarget(printers.Count() - 1));
  EXPECT_GE(printers.Index(), 0);
}

TEST_F(PrintTest, SuggestedPdfNameTakesTheTitleAndTheMoment) {
  Printers& printers = Printers::Instance();
  printers.SetPdfFolder("/data/nyomtatas");
  const std::time_t at = 1797582600;  // 2026-12-18 09:30 in Budapest
  const struct {
    std::string title;
    std::string name;
  } cases[] = {
      {"Tanúsítvány", "Tanúsítvány_2026-12-18_0930.pdf"},
      {"Vizsgálati napló összesítő", "Vizsgálati_napló_összesítő_2026-12-18_0930.pdf"},
      {"../../etc/passwd", "etc_passwd_2026-12-18_0930.pdf"},
      {"", "nyomtatas_2026-12-18_0930.pdf"},
  };
  for (const auto& c : cases) EXPECT_EQ("/data/nyomtatas/" + c.name, printers.SuggestedPdfPath(c.title, at)) << c.title;
}

}  // namespace
