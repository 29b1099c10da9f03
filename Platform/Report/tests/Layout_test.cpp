// Layout of reports into pages: band order and page breaks, groups and their sums, page numbers,
// switched-off elements, stretching and flowing texts, sub-details and the page options.
#include <gtest/gtest.h>

#include <algorithm>

#include "Report/Band.h"
#include "Report/RecordTable.h"
#include "Report/Report.h"
#include "SampleReport.h"

using namespace report;

namespace {

// Absorbs the rounding of summed millimetre positions; the distances the tests tell apart are far
// larger.
constexpr double kTol = 1e-6;

// An element can also leave lines or rectangles on the page, which would upset the counts, so
// those are dropped. The pointers lead into the page's own items and hold only until the report is
// prepared again.
std::vector<const Item*> TextsOf(const Page& page, const std::string& element) {
  std::vector<const Item*> out;
  for (const Item* i : page.ItemsOf(element)) {
    if (i->kind == ItemKind::Text) out.push_back(i);
  }
  return out;
}

class SampleReportTest : public ::testing::Test {
protected:
  sample::SampleReport s;
  // Members are built in the order they are declared, so the sample has to stand above this line.
  // The reference is to the report's own document: a test that calls Prepare again sees the new
  // pages through doc as well.
  const Document& doc = s.rep.Prepare();
};

// Page 1 has 10 + 20 + 8 + 7 = 45 mm above its first row, and (279 - 45) / 5 leaves room for 46
// rows. Page 2 starts its rows at 18, so rows 47 to 60 end at 88. The group footer reaches 95 and
// the next group header 102, after which 35 more rows fit, up to row 95. Texts sit a little below
// the top of their band, hence 45.5 for a row that starts at 45.
TEST_F(SampleReportTest, PlacesBandsByHeightAndBreaksPagesBeforeTheFooter) {
  ASSERT_EQ(3, doc.PageCount());
  struct Case {
    const char* name;
    int page;
    const char* element;
    const char* text;
    double x, y, w;
  };
  // Margins 10 mm; title 20, column header 8, group header 7, rows 5, foot of the body at 279.
  const std::vector<Case> cases = {
      {"title centred over the content width", 1, "qrlTitle", "Vizsgálati napló összesítő", 10, 12, 190},
      {"column header below the title", 1, "qrlSorszam", "Sorszám", 12, 32, -1},
      {"right-aligned heading keeps its box", 1, "qrlOsszeg", "Összeg (Ft)", 150, 32, 48},
      {"first group header", 1, "qrdbKind", "Benzines gépkocsik", 12, 39, -1},
      {"first row", 1, "qrdbSorszam", "1", 12, 45.5, -1},
      {"last row that fits on page 1", 1, "qrdbSorszam", "46", 12, 45.5 + 45 * 5, -1},
      {"column header at the top of page 2", 2, "qrlSorszam", "Sorszám", 12, 12, -1},
      {"row 47 opens page 2", 2, "qrdbSorszam", "47", 12, 18.5, -1},
      {"second group header after the first footer", 2, "qrdbKind", "Dízeles gépkocsik", 12, 96, -1},
      {"row 61 below it", 2, "qrdbSorszam", "61", 12, 102.5, -1},
      {"row 96 opens page 3", 3, "qrdbSorszam", "96", 12, 18.5, -1},
      {"amount right-aligned in its box", 3, "qrdbOsszeg", "1000", 150, 38.5, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Page& page = doc.pages[static_cast<size_t>(c.page - 1)];
    const auto items = TextsOf(page, c.element);
    const auto it = std::find_if(items.begin(), items.end(), [&](const Item* i) { return i->text == c.text; });
    ASSERT_NE(items.end(), it);
    EXPECT_NEAR(c.x, (*it)->x, kTol);
    EXPECT_NEAR(c.y, (*it)->y, kTol);
    // A width of -1 in the table means the width is not checked.
    if (c.w >= 0) {
      EXPECT_NEAR(c.w, (*it)->w, kTol);
    }
  }
  // 46 + 49 + 5 makes the sample's 100 rows, so a row lost or printed twice at a page break shows
  // up here.
  EXPECT_EQ(46u, TextsOf(doc.pages[0], "qrdbSorszam").size());
  EXPECT_EQ(49u, TextsOf(doc.pages[1], "qrdbSorszam").size());
  EXPECT_EQ(5u, TextsOf(doc.pages[2], "qrdbSorszam").size());
  EXPECT_TRUE(TextsOf(doc.pages[1], "qrlTitle").empty());
  EXPECT_TRUE(TextsOf(doc.pages[2], "qrlTitle").empty());
  for (const Page& page : doc.pages) {
    // The number sits 0.5 mm below the top of its 5 mm row, so 4.5 mm further down is the row's
    // bottom edge. On page 1 the last row ends at 275; one more would end at 280, past the foot of
    // the body.
    for (const Item* row : TextsOf(page, "qrdbSorszam")) EXPECT_LE(row->y + 4.5, 279.0 + kTol);
  }
}

// Amounts are ten times the row number. All 100 rows give 10 * 5050 = 50500, and taking off the
// first group's 18300 leaves 32200 for the second. The kind in the footer shows which record is
// current: had the data set already moved on, page 2 would name the second group.
TEST_F(SampleReportTest, GroupFootersSumTheirOwnRowsWhileTheLastRowIsCurrent) {
  const Page& p2 = doc.pages[1];
  const auto sums = TextsOf(p2, "qrxGroupSum");
  ASSERT_EQ(1u, sums.size());
  EXPECT_EQ("Összesen: 18300", sums[0]->text);  // 10 * (1 + ... + 60)
  EXPECT_NEAR(89.0, sums[0]->y, kTol);
  EXPECT_EQ(Alignment::Right, sums[0]->align);
  const auto kinds = TextsOf(p2, "qrdbFooterKind");
  ASSERT_EQ(1u, kinds.size());
  EXPECT_EQ("Benzines gépkocsik", kinds[0]->text);

  const Page& p3 = doc.pages[2];
  ASSERT_EQ(1u, TextsOf(p3, "qrxGroupSum").size());
  EXPECT_EQ("Összesen: 32200", TextsOf(p3, "qrxGroupSum")[0]->text);
  EXPECT_EQ("Dízeles gépkocsik", TextsOf(p3, "qrdbFooterKind")[0]->text);
  ASSERT_EQ(1u, TextsOf(p3, "qrxTotal").size());
  EXPECT_EQ("Mindösszesen: 50500", TextsOf(p3, "qrxTotal")[0]->text);
  // Rows 96 to 100 fill 18 to 43 on page 3 and the group footer follows to 50, so the total's text
  // stands 1 mm into the next band.
  EXPECT_NEAR(51.0, TextsOf(p3, "qrxTotal")[0]->y, kTol);
}

TEST_F(SampleReportTest, PageFooterShowsPageOfPagesAtTheFootOfEveryPage) {
  for (const Page& page : doc.pages) {
    SCOPED_TRACE(page.number);
    const auto footer = TextsOf(page, "qrxPage");
    ASSERT_EQ(1u, footer.size());
    EXPECT_EQ(sample::Num(page.number) + ". oldal / 3", footer[0]->text);
    EXPECT_NEAR(281.0, footer[0]->y, kTol);
    EXPECT_EQ("qrbPageFooter", footer[0]->band);
  }
}

TEST_F(SampleReportTest, SwitchedOffElementsDoNotPrint) {
  for (const Page& page : doc.pages) {
    EXPECT_TRUE(page.ItemsOf("qrlHidden").empty());
    EXPECT_EQ(nullptr, page.FindText("Nem látszik"));
  }
  // Switched per row in the band's before-print event: only even rows carry the mark.
  int marks = 0;
  for (const Page& page : doc.pages) {
    for (const Item* m : TextsOf(page, "qrlMark")) {
      ++marks;
      const auto rows = TextsOf(page, "qrdbSorszam");
      // The mark is paired with its row by an exactly equal y, which needs both elements to have
      // the same top in the band. Giving one of them another top breaks the search even when the
      // right rows are marked.
      const auto row = std::find_if(rows.begin(), rows.end(), [&](const Item* r) { return r->y == m->y; });
      ASSERT_NE(rows.end(), row);
      EXPECT_EQ(0, sample::Parse((*row)->text) % 2) << (*row)->text;
    }
  }
  EXPECT_EQ(50, marks);

  // Switched back on before the next layout, it prints.
  s.hidden->SetEnabled(true);
  const Document& again = s.rep.Prepare();
  EXPECT_NE(nullptr, again.pages[0].FindText("Nem látszik"));
  // The same total after a second layout shows that the sums start afresh with each Prepare; if
  // they ran on, this would read 101000.
  EXPECT_EQ("Mindösszesen: 50500", TextsOf(again.pages[2], "qrxTotal")[0]->text);
}

TEST_F(SampleReportTest, GroupHeaderRepeatsOnTheNextPageOnlyWhenAsked) {
  // These checks have to come before the second Prepare, because doc and again are the same
  // document and the pages without the repeated header are gone afterwards.
  EXPECT_TRUE(TextsOf(doc.pages[2], "qrdbKind").empty());
  EXPECT_NEAR(18.5, TextsOf(doc.pages[2], "qrdbSorszam")[0]->y, kTol);

  static_cast<GroupBand*>(s.rep.FindBand("qrgKind"))->SetReprintOnNewPage(true);
  const Document& again = s.rep.Prepare();
  ASSERT_EQ(3, again.PageCount());
  const auto kinds = TextsOf(again.pages[2], "qrdbKind");
  ASSERT_EQ(1u, kinds.size());
  EXPECT_EQ("Dízeles gépkocsik", kinds[0]->text);
  // The repeated header takes 7 mm below the column header, from 18 to 25, so its text stands at
  // 19 and the first row's text moves from 18.5 to 25.5.
  EXPECT_NEAR(19.0, kinds[0]->y, kTol);
  EXPECT_NEAR(25.5, TextsOf(again.pages[2], "qrdbSorszam")[0]->y, kTol);
}

TEST_F(SampleReportTest, ColumnHeaderFrameRunsAlongItsBottomOnEveryPage) {
  for (const Page& page : doc.pages) {
    SCOPED_TRACE(page.number);
    // The line is looked up by band and kind, not by element name, since it comes from the band's
    // frame. The header's bottom is at 10 + 20 + 8 = 38 under the title on page 1, and at 10 + 8 =
    // 18 on the pages after it.
    const auto it = std::find_if(page.items.begin(), page.items.end(),
                                 [](const Item& i) { return i.band == "qrbColumns" && i.kind == ItemKind::Line; });
    ASSERT_NE(page.items.end(), it);
    EXPECT_NEAR(10.0, it->x, kTol);
    EXPECT_NEAR(190.0, it->w, kTol);
    EXPECT_NEAR(page.number == 1 ? 38.0 : 18.0, it->y, kTol);
  }
}

class LayoutTest : public ::testing::Test {
protected:
  Report rep{"qrTest"};
};

// The counter runs on across the pages, so ending at 151 proves that the 150 lines came out once
// each and in order. It also shows that the line break closing the text adds no empty line. Page 1
// starts the memo at 10 + 10 + 15 = 35, later pages at 20 under the repeated header. Without a
// page footer the lines may run down to 297 - 10 = 287.
TEST_F(LayoutTest, MemoLongerThanAPageFlowsOnOverThePagesInOrder) {
  Band* header = rep.AddBand(BandType::PageHeader, "qrbHead");
  header->SetHeight(10);
  header->AddLabel(0, 0, "Fejléc");
  Band* title = rep.AddBand(BandType::Title, "qrbTitle");
  title->SetHeight(15);
  Band* child = rep.AddChild(title, "qrbText");
  child->SetHeight(5);
  Memo* memo = child->Add<Memo>("qrmText");
  memo->SetBounds(0, 0, 190, 5);
  memo->SetAutoStretch(true);
  std::string text;
  for (int i = 1; i <= 150; ++i) text += "Sor " + sample::Num(i) + " - ékezetes szöveg\r\n";
  memo->SetText(text);

  const Document& doc = rep.Prepare();
  // Only a lower bound, since the number of lines on a page depends on the measured height of the
  // font.
  ASSERT_GE(doc.PageCount(), 3);
  int expected = 1;
  for (const Page& page : doc.pages) {
    SCOPED_TRACE(page.number);
    const auto lines = TextsOf(page, "qrmText");
    ASSERT_FALSE(lines.empty());
    EXPECT_NEAR(page.number == 1 ? 35.0 : 20.0, lines.front()->y, kTol);  // below header (and title)
    for (const Item* line : lines) {
      EXPECT_EQ("Sor " + sample::Num(expected) + " - ékezetes szöveg", line->text);
      EXPECT_LE(line->y + line->h, 287.0 + kTol);
      ++expected;
    }
    EXPECT_NE(nullptr, page.FindText("Fejléc"));
  }
  EXPECT_EQ(151, expected);
}

TEST_F(LayoutTest, WidthsOfTextsAreKnownWhileTheReportIsBuilt) {
  Band* band = rep.AddBand(BandType::Title, "qrbTitle");
  Label* caption = band->AddLabel(2, 1, "Rendszám:");
  const double width = caption->Width();
  EXPECT_NEAR(TextWidthMm(rep.GetFont(), "Rendszám:"), width, kTol);
  // Wide bounds, because the exact width depends on the font found on the machine; they catch a
  // width left at zero or given in another unit.
  EXPECT_GT(width, 10.0);
  EXPECT_LT(width, 25.0);
  Label* value = band->AddLabel(caption->Left() + width + 2, 1, "ABC-123");
  value->GetFont().bold = true;
  // A right-aligned auto-sized text keeps its right edge.
  Label* right = band->AddLabel(100, 1, "Jobbra");
  // The width comes before the alignment, as it sets the right edge to be kept: 100 + 50 = 150. On
  // the page the left margin adds 10, which gives the 160 checked below.
  right->SetWidth(50);
  right->SetAlignment(Alignment::Right);
  EXPECT_NEAR(150.0, right->Left() + right->Width(), kTol);

  const Page& page = rep.Prepare().pages.at(0);
  const Item* v = page.FindText("ABC-123");
  ASSERT_NE(nullptr, v);
  EXPECT_NEAR(10 + 2 + width + 2, v->x, kTol);
  EXPECT_TRUE(v->font.bold);
  const Item* r = page.FindText("Jobbra");
  ASSERT_NE(nullptr, r);
  EXPECT_NEAR(160.0, r->x + r->w, kTol);
}

// Joining the lines with single spaces has to give back the caption, so wrapping may break only at
// spaces and drop nothing else. The summary's text has top 0, so its y is where the stretched
// title band ends: at the bottom of the last line, with no gap and no overlap.
TEST_F(LayoutTest, WrappingTextStretchesItsBandAndPushesTheNextDown) {
  Band* title = rep.AddBand(BandType::Title, "qrbTitle");
  title->SetHeight(6);
  Label* wrap = title->AddLabel(0, 1, "Ez egy hosszú szöveg, amely több sorba törik a keskeny dobozban.", "qrlWrap");
  wrap->SetAutoSize(false);
  wrap->SetWidth(30);
  wrap->SetWordWrap(true);
  wrap->SetAutoStretch(true);
  Band* summary = rep.AddBand(BandType::Summary, "qrbSummary");
  summary->SetHeight(5);
  summary->AddLabel(0, 0, "Utána", "qrlAfter");

  const Page& page = rep.Prepare().pages.at(0);
  const auto lines = TextsOf(page, "qrlWrap");
  ASSERT_GE(lines.size(), 3u);
  std::string joined;
  for (const Item* l : lines) {
    EXPECT_LE(TextWidthMm(l->font, l->text), 30.0 + kTol);
    joined += (joined.empty() ? "" : " ") + l->text;
  }
  EXPECT_EQ(wrap->Caption(), joined);
  const double bottom = lines.back()->y + lines.back()->h;
  EXPECT_NEAR(bottom, TextsOf(page, "qrlAfter")[0]->y, kTol);
}

// A value wider than its fixed place goes on in further lines of the place at its own size, never
// set smaller; a place too low for all of them shows what it holds and marks its last line.
TEST_F(LayoutTest, AValueWiderThanItsFixedPlaceGoesOnInItsFurtherLinesAtItsOwnSize) {
  Band* title = rep.AddBand(BandType::Title, "qrbTitle");
  title->SetHeight(30);
  struct Case {
    const char* name;
    const char* text;
    double width, height;
    size_t lines;
    bool cut;
  };
  // The same long name stands in places of 60 and 30 mm: the wide one holds it in two lines, the
  // narrow one has room for only two of the lines it needs and is marked as cut. The number has no
  // space to break at and a place of a single line, so it is cut as well.
  const Case cases[] = {
      {"fits in its first line", "B0001", 30, 10, 1, false},
      {"a name over a place of two lines", "Árvíztűrő Tükörfúrógép Gyártó Korlátolt Felelősségű Társaság", 60, 10, 2,
       false},
      {"a name needing more lines than its place holds", "Árvíztűrő Tükörfúrógép Gyártó Korlátolt Felelősségű Társaság",
       30, 10, 2, true},
      {"a number over a place of one line", "DEMO0000000000001234", 32, 5, 1, true},
  };
  int n = 0;
  std::vector<Label*> labels;
  for (const Case& c : cases) {
    Label* label = title->AddLabel(0, 1 + 10 * n, c.text, "qrl" + std::to_string(n + 1));
    ++n;
    label->SetAutoSize(false);
    label->SetWidth(c.width);
    label->SetHeight(c.height);
    labels.push_back(label);
  }
  const Page& page = rep.Prepare().pages.at(0);
  n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Font& font = labels[static_cast<size_t>(n)]->GetFont();
    // The label is taken from the list before n is raised, the element name after it: the first
    // case reads labels[0] and looks for qrl1.
    const auto items = TextsOf(page, "qrl" + std::to_string(++n));
    ASSERT_EQ(c.lines, items.size());
    std::string joined;
    for (const Item* item : items) {
      EXPECT_EQ(font.size, item->font.size) << "never set smaller";
      EXPECT_LE(TextWidthMm(item->font, item->text), c.width + kTol);
      joined += (joined.empty() ? "" : " ") + item->text;
    }
    // A cut text is not compared, as its lines hold just a part of it; the flag on the last item
    // is checked in either case.
    if (!c.cut) {
      EXPECT_EQ(c.text, joined);
    }
    EXPECT_EQ(c.cut, items.back()->cut);
  }
}

TEST_F(LayoutTest, RichTextPrintsBoldRunsInLine) {
  Band* band = rep.AddBand(BandType::Title, "qrbTitle");
  band->SetHeight(30);
  RichText* rich = band->Add<RichText>("qrtRich");
  rich->SetBounds(0, 0, 190, 30);
  rich->AddRun("A gépkocsi rendszáma ");
  rich->AddRun("ABC-123", true);
  rich->AddRun(", alvázszáma ");
  rich->AddRun("VF1234", true);
  rich->AddRun(".");
  const auto items = TextsOf(rep.Prepare().pages.at(0), "qrtRich");
  ASSERT_EQ(5u, items.size());
  const std::vector<std::pair<std::string, bool>> expected = {
      {"A gépkocsi rendszáma ", false}, {"ABC-123", true}, {", alvázszáma ", false}, {"VF1234", true}, {".", false}};
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i].first, items[i]->text);
    EXPECT_EQ(expected[i].second, items[i]->font.bold);
    EXPECT_NEAR(10.0, items[i]->y, kTol);
    if (i > 0) {
      // A run starts exactly where the one before it ends, so the space closing a run has to count
      // in its width. Without it the bold number would move up against the word before it.
      EXPECT_NEAR(items[i - 1]->x + items[i - 1]->w, items[i]->x, kTol);
    }
  }
}

// The body runs from 10 to 287. Two blocks of 100 mm take it to 210 and a third would need 310, so
// it moves to page 2. The second block starts at 110 and its text 2 mm lower. With a forced new
// page there are three pages and not four, so the first record leaves no blank page ahead of it.
TEST_F(LayoutTest, SubDetailPrintsPerRecordAndOnANewPageWhenAsked) {
  RecordTable copies("cdsCertif");
  copies.AddField("CERTIF_NUM", FieldType::String, 20);
  copies.CreateDataSet();
  for (const char* n : {"B-0001", "B-0002", "B-0003"}) {
    copies.Append();
    copies.SetValue("CERTIF_NUM", n);
    copies.Post();
  }
  SubDetailBand* block = rep.AddSubDetail("qrstClient");
  block->SetDataSet(&copies);
  block->SetHeight(100);
  block->AddDBText(2, 2, &copies, "CERTIF_NUM", "qrdbNum");

  const Document& runOn = rep.Prepare();
  ASSERT_EQ(2, runOn.PageCount());  // three 100 mm blocks: two fit on 277 mm
  EXPECT_EQ(2u, TextsOf(runOn.pages[0], "qrdbNum").size());
  EXPECT_NEAR(112.0, TextsOf(runOn.pages[0], "qrdbNum")[1]->y, kTol);

  block->SetForceNewPage(true);
  const Document& perPage = rep.Prepare();
  ASSERT_EQ(3, perPage.PageCount());
  for (int p = 0; p < 3; ++p) {
    const auto num = TextsOf(perPage.pages[static_cast<size_t>(p)], "qrdbNum");
    ASSERT_EQ(1u, num.size());
    EXPECT_EQ(std::string("B-000") + char('1' + p), num[0]->text);
    EXPECT_NEAR(12.0, num[0]->y, kTol);
  }
}

// The report has no data set of its own and makes one pass, so page 1 exists in both cases and
// at(0) does not throw. The vertical rule tells an empty row from no row: it prints with the row
// although the field has no text to show.
TEST_F(LayoutTest, EmptySubDetailPrintsOnlyWhenItPrintsIfEmpty) {
  RecordTable lines("cdsLines");
  lines.AddField("ERR_NEV", FieldType::String, 80);
  lines.CreateDataSet();
  Band* head = rep.AddBand(BandType::GroupHeader, "qrbHead");
  head->SetHeight(5);
  head->AddLabel(0, 0, "Hibakódok", "qrlHead");
  Band* foot = rep.AddBand(BandType::GroupFooter, "qrbFoot");
  foot->SetHeight(5);
  foot->AddLabel(0, 0, "Vége", "qrlFoot");
  SubDetailBand* sub = rep.AddSubDetail("qrsdErr");
  sub->SetDataSet(&lines);
  sub->SetHeaderBand(head);
  sub->SetFooterBand(foot);
  sub->SetHeight(4.5);
  sub->AddDBText(57, 0, &lines, "ERR_NEV", "qrdbErr");
  sub->AddVLine(55, 0, 4.5, 1, "qrsLine");

  struct Case {
    const char* name;
    bool printIfEmpty;
    size_t heads, rules, feet;
  };
  for (const Case& c : std::vector<Case>{{"prints if empty: header, one empty row, footer", true, 1, 1, 1},
                                         {"does not print if empty: nothing", false, 0, 0, 0}}) {
    SCOPED_TRACE(c.name);
    sub->SetPrintIfEmpty(c.printIfEmpty);
    const Page& page = rep.Prepare().pages.at(0);
    EXPECT_EQ(c.heads, page.ItemsOf("qrlHead").size());
    EXPECT_EQ(c.rules, page.ItemsOf("qrsLine").size());
    EXPECT_EQ(c.feet, page.ItemsOf("qrlFoot").size());
    EXPECT_TRUE(TextsOf(page, "qrdbErr").empty());
  }
}

// With the header on page 1 the rows start at 20 and 26 of them fit, as they do on page 2, which
// leaves 8 for page 3. Without that header page 1 takes 27 rows and page 3 gets 7. Both cases
// therefore stay at three pages, and the expected lists can have three entries.
TEST_F(LayoutTest, PageOptionsAndStartPageEventDecideHeadersAndFooters) {
  RecordTable rows("cds");
  rows.AddField("N", FieldType::String, 10);
  rows.CreateDataSet();
  for (int i = 0; i < 60; ++i) {
    rows.Append();
    rows.SetValue("N", sample::Num(i));
    rows.Post();
  }
  // The report keeps only the address of the table, so the table has to live until the last
  // Prepare of the test.
  rep.SetDataSet(&rows);
  Band* header = rep.AddBand(BandType::PageHeader, "qrbHead");
  header->SetHeight(10);
  header->AddLabel(0, 0, "Fej", "qrlHead");
  Band* detail = rep.AddBand(BandType::Detail, "qrbDetail");
  detail->SetHeight(10);
  Band* footer = rep.AddBand(BandType::PageFooter, "qrbTail");
  footer->SetHeight(4);
  SysData* page = footer->Add<SysData>("qrsPage");
  page->SetFixedText("Oldal: ");
  page->SetTop(0.5);
  // The event has to run after the page number is raised and before the footer is decided. The
  // band keeps the state it was given, so page 1 of the second layout has to switch the footer off
  // again after the first layout left it on.
  rep.OnStartPage = [footer](Report& r) { footer->SetEnabled(r.PageNumber() > 1); };

  struct Case {
    const char* name;
    bool firstHeader, lastFooter;
    std::vector<size_t> heads, feet;
  };
  const std::vector<Case> cases = {
      {"defaults: header everywhere, footer from page 2", true, true, {1, 1, 1}, {0, 1, 1}},
      {"no header on the first page, no footer on the last", false, false, {0, 1, 1}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rep.SetFirstPageHeader(c.firstHeader);
    rep.SetLastPageFooter(c.lastFooter);
    const Document& doc = rep.Prepare();
    ASSERT_EQ(3, doc.PageCount());
    for (size_t p = 0; p < 3; ++p) {
      EXPECT_EQ(c.heads[p], doc.pages[p].ItemsOf("qrlHead").size()) << p;
      EXPECT_EQ(c.feet[p], doc.pages[p].ItemsOf("qrsPage").size()) << p;
    }
    EXPECT_EQ("Oldal: 2", TextsOf(doc.pages[1], "qrsPage").at(0)->text);
  }
}

TEST_F(LayoutTest, LandscapeTurnsThePageAndWidensTheBands) {
  rep.SetOrientation(Orientation::Landscape);
  rep.GetPage().leftMargin = 6;
  rep.GetPage().rightMargin = 6;
  // Landscape makes the 297 mm side the width, and 297 - 6 - 6 leaves 285. The rule below spans it
  // from the left margin at 6, and the top margin of 10 puts it at 12.
  EXPECT_NEAR(285.0, rep.ContentWidth(), kTol);
  Band* band = rep.AddBand(BandType::Title, "qrbTitle");
  band->AddHLine(0, 2, rep.ContentWidth(), 5, "qrsRule");
  const Document& doc = rep.Prepare();
  ASSERT_EQ(1, doc.PageCount());
  EXPECT_NEAR(297.0, doc.pages[0].width, kTol);
  EXPECT_NEAR(210.0, doc.pages[0].height, kTol);
  const auto rule = doc.pages[0].ItemsOf("qrsRule");
  ASSERT_EQ(1u, rule.size());
  EXPECT_EQ(ItemKind::Line, rule[0]->kind);
  EXPECT_NEAR(6.0, rule[0]->x, kTol);
  EXPECT_NEAR(12.0, rule[0]->y, kTol);
  EXPECT_NEAR(285.0, rule[0]->w, kTol);
  EXPECT_EQ(5, rule[0]->penWidth);
}

TEST_F(LayoutTest, EmptyDataSetPrintsOnlyWhenTheReportPrintsIfEmpty) {
  RecordTable rows("cds");
  rows.AddField("N");
  rows.CreateDataSet();
  rep.SetDataSet(&rows);
  rep.AddBand(BandType::Title, "qrbTitle")->AddLabel(0, 0, "Cím");
  rep.AddBand(BandType::Detail, "qrbDetail")->AddDBText(0, 0, &rows, "N", "qrdbN");
  const Document& printed = rep.Prepare();
  ASSERT_EQ(1, printed.PageCount());
  EXPECT_NE(nullptr, printed.pages[0].FindText("Cím"));
  // Even when the report prints, the empty set gives no detail band: the title alone makes up the
  // page. With the option off there is no page at all, not a blank one.
  EXPECT_TRUE(printed.pages[0].ItemsOf("qrdbN").empty());
  rep.SetPrintIfEmpty(false);
  EXPECT_EQ(0, rep.Prepare().PageCount());
}

TEST_F(LayoutTest, ABandOfHeightZeroPrintsNothingButRunsItsEventsAndItsChild) {
  RecordTable rows("cds");
  rows.AddField("N");
  rows.CreateDataSet();
  for (const char* n : {"1", "2"}) {
    rows.Append();
    rows.SetValue("N", n);
    rows.Post();
  }
  rep.SetDataSet(&rows);
  Band* detail = rep.AddBand(BandType::Detail, "qrbDetail");
  detail->SetHeight(0);
  // The frame is switched on as a probe: if the band drew anything, a line carrying its name would
  // be among the items searched at the end.
  detail->GetFrame().bottom = true;
  detail->AddDBText(0, 0, &rows, "N", "qrdbHidden");
  int after = 0;
  // Counts only calls that report the band as printed. Two records give 2, so a band of height
  // zero still counts as printed although it leaves nothing on the page.
  detail->AfterPrint = [&after](Band&, bool printed) { after += printed ? 1 : 0; };
  Band* child = rep.AddChild(detail, "qrbChild");
  child->SetHeight(6);
  child->AddDBText(0, 0, &rows, "N", "qrdbShown");
  const Document& doc = rep.Prepare();
  ASSERT_EQ(1, doc.PageCount());
  EXPECT_TRUE(doc.pages[0].ItemsOf("qrdbHidden").empty());
  EXPECT_EQ(2u, doc.pages[0].ItemsOf("qrdbShown").size());
  EXPECT_EQ(2, after);
  for (const Item& item : doc.pages[0].items) EXPECT_NE("qrbDetail", item.band);
}

}  // namespace
