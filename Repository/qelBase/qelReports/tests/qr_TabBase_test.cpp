// The table report base: its page, the Create operations' sizing rules on the page model, the
// names it files, the missing band, and a derived table report printed to PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QelReports/qr_TabBase.h"
#include "QelUtils/QelExcept.h"
#include "Report/Font.h"
#include "Report/RecordTable.h"
#include "Report/Render.h"
#include "RunTool.h"
#include "Win/CodePage.h"

using namespace report;

namespace {

// Each test gets a new report with one detail band. The band is added but not made current: m_Band
// stays null until a test sets it, which the test for the missing band relies on.
class TabBaseTest : public ::testing::Test {
protected:
  TqrTabBase rep;
  // The report has to be declared before the band, because members are initialised in order of
  // declaration and this one calls rep.
  Band* band = rep.AddBand(BandType::Detail, "qrbDetail");
};

TEST_F(TabBaseTest, StartsAsAnA4PortraitReportInArial13) {
  EXPECT_EQ(nullptr, rep.m_Band);
  EXPECT_TRUE(rep.m_Printables.empty());
  const PageSetup& page = rep.GetPage();
  EXPECT_EQ(210.0, rep.PageWidth());
  EXPECT_EQ(297.0, rep.PageLength());
  // The page is 210 mm wide with 10 mm on either side, which leaves the 190 mm that the table
  // report further down uses for its full-width lines.
  for (double margin : {page.topMargin, page.bottomMargin, page.leftMargin, page.rightMargin}) EXPECT_EQ(10.0, margin);
  EXPECT_EQ("Arial", rep.GetFont().name);
  EXPECT_EQ(-13, rep.GetFont().Height());
  EXPECT_EQ(clBlack, rep.GetFont().color);
  EXPECT_TRUE(rep.FirstPageHeader());
  EXPECT_TRUE(rep.LastPageFooter());
  EXPECT_TRUE(rep.PrintIfEmpty());
}

// Runs each Create operation with no current band and checks the error's code, argument, position
// and text, then that nothing was left behind.
TEST_F(TabBaseTest, EveryCreateWithoutABandRaisesMissingObjectAndCreatesNothing) {
  RecordTable rows;
  struct Case {
    const char* function;
    // The fixed number that the operation passes to RequireBand, not a position to update when the
    // source shifts.
    int line;
    std::function<void()> create;
  };
  // Labels, data texts and captioned pairs all report CreateCustomText, since the check sits in
  // that shared step. A captioned pair already fails on its caption, before any value is made.
  const std::vector<Case> cases = {
      {"TqrTabBase::CreateHLine", 42, [&] { rep.CreateHLine(0, 0, 10, 1, clBlack, "a"); }},
      {"TqrTabBase::CreateVLine", 65, [&] { rep.CreateVLine(0, 0, 10, 1, clBlack, "a"); }},
      {"TqrTabBase::CreateCustomText", 87, [&] { rep.CreateCustomText<Label>(0, 0, "", 0, Alignment::Left, 0, "a"); }},
      {"TqrTabBase::CreateCustomText", 87, [&] { rep.CreateLabel(0, 0, "x", "", 0, Alignment::Left, 0, "a"); }},
      {"TqrTabBase::CreateCustomText", 87, [&] { rep.CreateDBText(0, 0, &rows, "F", "", 0, Alignment::Left, 0, "a"); }},
      {"TqrTabBase::CreateCustomText", 87, [&] { rep.CreateCaptionedText<Label>(0, 0, "x", "", 0, 0, "a"); }},
      {"TqrTabBase::CreateCustomText", 87, [&] { rep.CreateCaptionedLabel(0, 0, "x", "y", "", 0, 0, "a"); }},
      {"TqrTabBase::CreateCustomText", 87,
       [&] { rep.CreateCaptionedSysData(0, 0, "x", SysDataType::PageNumber, "", 0, 0, "a"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    try {
      c.create();
      ADD_FAILURE() << "no exception";
    } catch (const QelExceptBaseArg& e) {
      EXPECT_EQ(8, e.GetCode());
      ASSERT_EQ(1u, e.GetArgs().size());
      EXPECT_EQ("m_Band", e.GetArgs()[0]);
      EXPECT_EQ("qr_TabBase", e.GetPosition().file);
      EXPECT_EQ(c.function, e.GetPosition().function);
      EXPECT_EQ(c.line, e.GetPosition().line);
      EXPECT_EQ(std::string("Hiányzó objektum!\n (m_Band)"), e.what());
    }
    // The check comes before the element is added and before the name is filed, so both the band
    // and the map must still be empty.
    EXPECT_EQ(nullptr, rep.m_Band);
    EXPECT_TRUE(band->Elements().empty());
    EXPECT_TRUE(rep.m_Printables.empty());
  }
}

// Covers the four combinations of zero and positive width and height that PlaceText tells apart.
TEST_F(TabBaseTest, WidthAndHeightDecideAutoSizeStretchAndWrap) {
  rep.m_Band = band;
  struct Case {
    const char* name;
    double width, height;
    bool autoSize, autoStretch, wordWrap;
  };
  const std::vector<Case> cases = {
      {"0 and 0 sizes itself", 0, 0, true, false, false},
      {"width 40 stretches and wraps", 40, 0, false, true, true},
      {"height 5 wraps without stretching", 40, 5, false, false, true},
      {"height alone wraps, width by the text", 0, 5, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Right alignment differs from the default, so the alignment check below proves that the
    // argument arrives.
    Label* l = rep.CreateLabel(3, 4, "Árvíztűrő tükörfúrógép", "", c.width, Alignment::Right, c.height);
    EXPECT_EQ(band, l->Parent());
    EXPECT_EQ(c.autoSize, l->AutoSize());
    EXPECT_EQ(c.autoStretch, l->AutoStretch());
    EXPECT_EQ(c.wordWrap, l->WordWrap());
    EXPECT_TRUE(l->Transparent());
    EXPECT_EQ(Alignment::Right, l->GetAlignment());
    EXPECT_EQ(4.0, l->Top());
    // A width of 0 means the label must be as wide as its caption measured in its own font;
    // otherwise the given width counts.
    const double width = c.width > 0 ? c.width : TextWidthMm(l->GetFont(), l->Caption());
    EXPECT_DOUBLE_EQ(width, l->Width());
    if (c.height > 0) {
      EXPECT_EQ(c.height, l->Height());
    }
    // An empty font text skips FontFromText, so the label must still have the report's font.
    EXPECT_EQ(rep.GetFont(), l->GetFont());
  }
}

// Prints the same long sentence twice at 40 mm, once free to grow and once held to 5 mm, and
// compares what reaches the page.
TEST_F(TabBaseTest, TextOfFixedWidthStretchesItsBandOverWrappedLines) {
  rep.m_Band = band;
  band->SetHeight(6);
  rep.CreateLabel(0, 0, "Egy hosszú megjegyzés, amely nem fér el egy sorban", "", 40, Alignment::Left, 0, "qrlLong");
  rep.CreateLabel(50, 0, "Egy hosszú megjegyzés, amely nem fér el egy sorban", "", 40, Alignment::Left, 5, "qrlFixed");
  rep.m_Band = nullptr;
  const Document& doc = rep.Prepare();
  ASSERT_EQ(1, doc.PageCount());
  const Page& page = doc.pages[0];
  // Several items under one name mean that the sentence was broken into lines.
  EXPECT_GT(page.ItemsOf("qrlLong").size(), 1u);
  // Item positions count from the page edge: 10 mm of margin plus the 40 mm width puts the right
  // limit at 50. The small allowance absorbs floating-point error.
  for (const Item* i : page.ItemsOf("qrlLong")) EXPECT_LE(i->x + TextWidthMm(i->font, i->text), 10 + 40 + 1e-6);
  double lowest = 0;
  for (const Item* i : page.ItemsOf("qrlFixed")) lowest = std::max(lowest, i->y + i->h);
  // The band starts right below the 10 mm top margin, so a text 5 mm high at top 0 must end by 15.
  EXPECT_LE(lowest, 10 + 5 + 1e-6);
}

TEST_F(TabBaseTest, LinesTakeTheirShapePenAndLength) {
  rep.m_Band = band;
  Shape* h = rep.CreateHLine(1, 2, 150, 5, clRed, "h");
  Shape* v = rep.CreateVLine(3, 4, 12, 2, clGreen, "v");
  EXPECT_EQ(ShapeType::HorzLine, h->GetShape());
  // The order is left, top, width, height and pen width. The pen of 5 must not show up in the
  // height, which stays 0 for a horizontal line.
  EXPECT_EQ((std::vector<double>{1, 2, 150, 0, 5}),
            (std::vector<double>{h->Left(), h->Top(), h->Width(), h->Height(), double(h->PenWidth())}));
  EXPECT_EQ(clRed, h->PenColor());
  EXPECT_EQ(ShapeType::VertLine, v->GetShape());
  EXPECT_EQ((std::vector<double>{3, 4, 0, 12, 2}),
            (std::vector<double>{v->Left(), v->Top(), v->Width(), v->Height(), double(v->PenWidth())}));
  EXPECT_EQ(clGreen, v->PenColor());
  EXPECT_EQ(h, rep.m_Printables.at("h"));
  EXPECT_EQ(v, rep.m_Printables.at("v"));
}

// A repeated name and a missing name still create their labels; the difference is only in what the
// map holds.
TEST_F(TabBaseTest, NameFiledTwiceKeepsTheFirstAndEmptyNamesFileNothing) {
  rep.m_Band = band;
  Label* first = rep.CreateLabel(0, 0, "első", "", 0, Alignment::Left, 0, "ELSO");
  rep.CreateLabel(0, 5, "második", "", 0, Alignment::Left, 0, "ELSO");
  rep.CreateLabel(0, 10, "névtelen");
  ASSERT_EQ(1u, rep.m_Printables.size());
  EXPECT_EQ(first, rep.m_Printables.at("ELSO"));
  // All three labels are on the band although just one is filed.
  EXPECT_EQ(3u, band->Elements().size());
}

// Checks the pair's arithmetic against the measured caption width, so it holds for whatever width
// the font gives.
TEST_F(TabBaseTest, CaptionedValueFollowsItsCaptionWithinTheTotalWidth) {
  rep.m_Band = band;
  Label* value = rep.CreateCaptionedLabel(12, 3, "Rendszám:", "ABC-123", "", 60, 0, "qrlRsz");
  ASSERT_EQ(2u, band->Elements().size());
  // The caption is created first and is therefore element 0. It has no name, so the band's list is
  // the way to reach it.
  auto* caption = dynamic_cast<Label*>(band->Elements()[0].get());
  ASSERT_NE(nullptr, caption);
  EXPECT_EQ("Rendszám:", caption->Caption());
  EXPECT_TRUE(caption->AutoSize());
  EXPECT_EQ(rep.GetFont(), caption->GetFont());
  const double captionWidth = caption->Width();
  // Guards the sums below: with a caption width of 0 they could hold without the caption having
  // been measured.
  ASSERT_GT(captionWidth, 5.0);
  EXPECT_DOUBLE_EQ(12 + captionWidth + 2, value->Left());
  // The total of 60 covers caption, 2 mm gap and value, so the value gets what remains.
  EXPECT_DOUBLE_EQ(60 - captionWidth - 2, value->Width());
  EXPECT_FALSE(value->AutoSize());
  EXPECT_EQ(3.0, value->Top());
  EXPECT_EQ("ABC-123", value->Caption());
  EXPECT_TRUE(value->GetFont().bold);
  EXPECT_EQ(value, rep.m_Printables.at("qrlRsz"));
  // One entry for two elements shows that the caption was not filed.
  EXPECT_EQ(1u, rep.m_Printables.size());

  // A total width of 0 makes the value size itself to its own text instead of filling a remainder.
  Label* free = rep.CreateCaptionedLabel(12, 9, "Név:", "Kovács Éva", "", 0, 0);
  EXPECT_TRUE(free->AutoSize());
  EXPECT_DOUBLE_EQ(TextWidthMm(free->GetFont(), "Kovács Éva"), free->Width());
}

// The description asks for italic, yet the value must end up bold and not italic, because MakeBold
// replaces the style set after the description is applied. Name, size and colour from the
// description must survive that step.
TEST_F(TabBaseTest, CaptionedValueIsBoldWhateverItsDescriptionSaysOfStyles) {
  rep.m_Band = band;
  SysData* page = rep.CreateCaptionedSysData(170, 2, "Oldal:", SysDataType::PageNumber, "Courier New,9,fsItalic,clRed",
                                             0, 0, "qrsPage");
  const Font& f = page->GetFont();
  EXPECT_EQ("Courier New", f.name);
  EXPECT_EQ(9.0, f.size);
  EXPECT_EQ(clRed, f.color);
  EXPECT_TRUE(f.bold);
  EXPECT_FALSE(f.italic);
  EXPECT_EQ(SysDataType::PageNumber, page->Data());
  EXPECT_TRUE(page->Transparent());
  // The caption keeps the report's font.
  EXPECT_EQ(rep.GetFont(), dynamic_cast<CustomText*>(band->Elements()[0].get())->GetFont());
}

// A table report as the printouts derive one: a header with ruled columns, a detail row per record
// and a footer with the page number.
class ProbaTabla : public TqrTabBase {
public:
  // Fills the table first, then builds the bands one after another by pointing m_Band at each new
  // band before its Create calls.
  ProbaTabla() {
    rows_.AddField("RENDSZAM", FieldType::String, 20);
    rows_.AddField("TULAJ", FieldType::String, 60);
    rows_.CreateDataSet();
    const char* data[][2] = {
        {"ABC-123", "Árvíztűrő Tükörfúrógép Kft."}, {"XYZ-987", "Őszi Ödön"}, {"KLM-456", "Szőlősi Éva"}};
    for (const auto& row : data) {
      // Each record is opened by Append, filled by field name and stored by Post.
      rows_.Append();
      rows_.SetValue("RENDSZAM", row[0]);
      rows_.SetValue("TULAJ", row[1]);
      rows_.Post();
    }
    SetDataSet(&rows_);

    m_Band = AddBand(BandType::PageHeader, "qrbHeader");
    m_Band->SetHeight(16);
    CreateLabel(0, 0, "Mérési jegyzőkönyv", "Arial,14,fsBold", 190, Alignment::Center, 0, "qrlCim");
    // This line at 9 mm and the one at 15 mm enclose the column titles placed at 10 mm, all within
    // the band's 16 mm.
    CreateHLine(0, 9, 190, 5, clBlack);
    CreateLabel(2, 10, "Rendszám", ",,fsBold");
    CreateLabel(42, 10, "Tulajdonos", ",,fsBold");
    CreateHLine(0, 15, 190, 2, clBlack);

    m_Band = AddBand(BandType::Detail, "qrbDetail");
    m_Band->SetHeight(6);
    // As tall as the band, so the vertical lines of successive rows join into unbroken columns.
    // Change this height together with the band's.
    CreateVLine(0, 0, 6, 2, clBlack);
    // The text runs from 2 to 38 mm, which keeps 2 mm clear of the lines at 0 and 40. The second
    // column does the same, from 42 to 188 between the lines at 40 and 190.
    CreateDBText(2, 1, &rows_, "RENDSZAM", "Courier New,10", 36, Alignment::Left, 0, "qrdRendszam");
    CreateVLine(40, 0, 6, 2, clBlack);
    CreateDBText(42, 1, &rows_, "TULAJ", "", 146, Alignment::Left, 0, "qrdTulaj");
    CreateVLine(190, 0, 6, 2, clBlack);
    // Lies on the lower edge of the 6 mm band and so separates each row from the next.
    CreateHLine(0, 6, 190, 1, clGray);

    m_Band = AddBand(BandType::PageFooter, "qrbFooter");
    m_Band->SetHeight(8);
    CreateCaptionedSysData(170, 2, "Oldal:", SysDataType::PageNumber, "", 0, 0, "qrsOldal");
    // Ends the building phase; a later Create call without a new band raises the missing-object
    // error.
    m_Band = nullptr;
  }

private:
  // A member, so it is ready before the constructor body fills it and is there for as long as the
  // report prints from it.
  RecordTable rows_{"cdsSorok"};
};

// Goes the whole way from records to a PDF and reads the text back with the pdftotext tool, which
// has to be installed at the path given below.
TEST(TabBaseReportTest, DerivedTableReportPrintsToPdfWithItsAccentsIntact) {
  ProbaTabla rep;
  const Document& doc = rep.Prepare();
  ASSERT_EQ(1, doc.PageCount());
  const std::string pdf = std::string(QELREPORTS_TEST_OUTPUT_DIR) + "/table-report.pdf";
  // An assertion that stops the test, since the steps after it read this PDF.
  ASSERT_TRUE(SavePdf(doc, pdf));
  std::string text;
  ASSERT_EQ(0, qeltest::RunCapturing("/usr/bin/pdftotext", {"-enc", "UTF-8", pdf, "-"}, text));
  for (const char* expected : {"Mérési jegyzőkönyv", "Rendszám", "Tulajdonos", "ABC-123", "Árvíztűrő Tükörfúrógép Kft.",
                               "Őszi Ödön", "Szőlősi Éva", "Oldal:"}) {
    SCOPED_TRACE(expected);
    // pdftotext was asked for UTF-8, so the expected string is converted before the search. On
    // failure the whole extracted text is printed.
    EXPECT_NE(std::string::npos, text.find(win1250::ToUtf8(expected))) << text;
  }
  // The page number follows its caption in bold.
  const auto numbers = doc.pages[0].ItemsOf("qrsOldal");
  // The name belongs to the value and not to its "Oldal:" caption, so a single item is expected,
  // and it holds just the number.
  ASSERT_EQ(1u, numbers.size());
  EXPECT_EQ("1", numbers[0]->text);
  EXPECT_TRUE(numbers[0]->font.bold);
  // Three records give three items, one per row, as each owner's name fits the 146 mm column
  // without wrapping.
  EXPECT_EQ(3u, doc.pages[0].ItemsOf("qrdTulaj").size());
}

}  // namespace
