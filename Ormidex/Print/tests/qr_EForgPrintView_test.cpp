// The first-registration printout's page model: captions that push their values, the issuer's
// right edge, the paragraph's bold runs, the rows cut at 80 characters and running on to a second
// page, and an empty table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Report/Band.h"
#include "Report/Font.h"
#include "Report/PageModel.h"
#include "Report/Printables.h"
#include "ReportFixture.h"
#include "qr_EForgPrintView.h"

namespace {

// Fills the first-registration form with known data and checks the page it prints. The tests
// mostly change a field or two of EForgData, pass the result to SetData and then look at the view
// itself, at the document that Prepare lays out, or at the text of its PDF. SetData comes before
// Prepare, because captions, paragraph and rows are set from the data. Only and BoldRuns reduce a
// document or a paragraph to what a test compares. The view has to live as long as the items taken
// from its document are in use.
EForgMainDataType EForgData() {
  EForgMainDataType d;
  d.Title = "Tanúsítvány első forgalomba helyezéshez";
  d.County = "Fejér";
  d.Inspectorate = "Székesfehérvári Kirendeltség";
  d.StationNumber = "KF-0042";
  d.Make = "Sólyom";
  d.Model = "S1";
  d.ChassisNo = {"- alvázszám:", "DEMO0000000000001"};
  d.EngineCode = {"- motorkód:", "SM16"};
  d.EngineNo = {"- motorszám:", "M100001"};
  d.PlaqueColour = {"Kiadott plakett színe:", "Zöld"};
  d.EnvClass = {"Osztálya:", "4"};
  d.IssueDate = {"Kelt:", "2026.12.19."};
  d.Validity = {"Érvényességi idő:", "2030.12.19."};
  d.PlateNo = {"Kiadott rendszám:", "ABC123"};
  d.SheetNo = {"Kiadott igazolólap száma:", "B0000010"};
  d.IssuerId = "U-001";
  d.TechRows = {{"CO alapjáraton", "0,3"}, {"Fordulatszám", "850"}};
  return d;
}

// Searches the pages in order and returns the element's first item, or null if no page has it. It
// does not check that there are no others. The pointer belongs to the document.
const report::Item* Only(const report::Document& doc, const std::string& element) {
  for (const report::Page& page : doc.pages) {
    const auto items = page.ItemsOf(element);
    if (!items.empty()) return items.front();
  }
  return nullptr;
}

// The bold runs of the paragraph, in order.
std::vector<std::string> BoldRuns(const report::RichText& rich) {
  // Collects run by run without joining neighbours, so a value broken into two bold runs would
  // appear as two entries and fail the comparison.
  std::vector<std::string> bold;
  for (const auto& run : rich.Runs())
    if (run.font.bold) bold.push_back(run.text);
  return bold;
}

TEST(EForgPrintView, ValuesStartTwoMillimetresAfterTheirCaptions) {
  // A short and a long caption, so a value printed at a fixed place could not pass for both.
  for (const std::string& caption : {std::string("Kelt:"), std::string("Kelt, a tanúsítvány kiállításának napján:")}) {
    SCOPED_TRACE(caption);
    TqrEForgPrintView view;
    EForgMainDataType d = EForgData();
    d.IssueDate.first = caption;
    d.EnvClass.first = caption;
    view.SetData(d);
    const report::Document& doc = view.Report()->Prepare();
    ASSERT_EQ(1u, doc.pages.size());
    for (const auto& [captionName, valueName] : std::vector<std::pair<std::string, std::string>>{
             {"qrlDatumText", "qrlDatum"}, {"qrlKVOText", "qrlKVO"}, {"qrlTulajdonsagText", "qrlTulajdonsag"}}) {
      SCOPED_TRACE(captionName);
      const report::Item* c = Only(doc, captionName);
      const report::Item* v = Only(doc, valueName);
      ASSERT_NE(nullptr, c);
      ASSERT_NE(nullptr, v);
      const report::Label* label = view.LabelOf(captionName);
      // The wanted x is the caption's left edge, its measured text width, the gap of 2 and the 10
      // between the label's own position and the page's. A caption at 20 that is 8 wide puts its
      // value at 40.
      EXPECT_NEAR(label->Left() + label->WidthFor(label->Caption()) + 2.0 + 10.0, v->x, 0.05);
      EXPECT_NEAR(c->y, v->y, 0.05);
    }
    // The colour passed in is "Zöld", and what prints is "Z". The value is derived from the plaque
    // colour, which is why an empty colour leaves this label empty in a later test.
    EXPECT_EQ("Z", Only(doc, "qrlTulajdonsag")->text);
  }
}

TEST(EForgPrintView, TheIssuerEndsAtTheSignatureLineWhateverItsLength) {
  std::vector<double> rights;
  for (const char* id : {"U-1", "TANUSITVANYADO-000000123456"}) {
    TqrEForgPrintView view;
    EForgMainDataType d = EForgData();
    d.IssuerId = id;
    view.SetData(d);
    const report::Item* item = Only(view.Report()->Prepare(), "qrlTanadoAzonosito");
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(id, item->text);
    // Left edge plus width. The long text must grow to the left, so x and w differ between the two
    // rounds while their sum stays the same.
    rights.push_back(item->x + item->w);
  }
  EXPECT_NEAR(rights[0], rights[1], 0.05);
  EXPECT_NEAR(10.0 + 110.8, rights[0], 0.05);
}

TEST(EForgPrintView, TheParagraphBoldsEachInsertedValueWhereItWasInserted) {
  struct Case {
    const char* name;
    std::string make, model;
    std::vector<std::string> bold;
  };
  // With equal make and model, a search that began again at the start would find the first
  // "Sólyom" twice and leave the second plain. Each search therefore has to go on from where the
  // last one ended.
  const std::vector<Case> cases = {
      {"distinct", "Sólyom", "S1", {"Fejér", "Székesfehérvári Kirendeltség", "KF-0042", "Sólyom", "S1"}},
      {"make and model equal",
       "Sólyom",
       "Sólyom",
       {"Fejér", "Székesfehérvári Kirendeltség", "KF-0042", "Sólyom", "Sólyom"}},
      // An empty make is not found: the model is still searched from where the station ended.
      {"empty make", "", "S1", {"Fejér", "Székesfehérvári Kirendeltség", "KF-0042", "S1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TqrEForgPrintView view;
    EForgMainDataType d = EForgData();
    d.Make = c.make;
    d.Model = c.model;
    view.SetData(d);
    EXPECT_EQ(c.bold, BoldRuns(*view.qrtRich));
    const std::string text = view.qrtRich->PlainText();
    EXPECT_NE(std::string::npos, text.find(c.model + " típusú gépkocsi"));
    // Bold must be the one thing that changes: every run, bold or not, keeps the paragraph's font
    // and size.
    for (const auto& run : view.qrtRich->Runs()) {
      EXPECT_EQ("Arial", run.font.name);
      EXPECT_EQ(10.0, run.font.size);
    }
  }
}

TEST(EForgPrintView, TheTemplateHasItsFourHundredThirtyOneCharacters) {
  // Counted in the system's code page, the five "%s" included.
  EXPECT_EQ(431u, std::string(TqrEForgPrintView::kParagraph).size());
}

TEST(EForgPrintView, FormatRichTextAnswersTheEndOrMinusOne) {
  TqrEForgPrintView view;
  view.qrtRich->Clear();
  view.qrtRich->AddRun("alma körte alma");
  // The answer is the position just behind the match. The first "alma" covers 0 to 3 and gives 4;
  // searching on from 4 finds the one at 11 to 14 and gives 15. A last argument of -1 sets no
  // limit, while 5 stops the search before the second match. The two empty parts of ",,fsBold"
  // leave font name and size alone.
  EXPECT_EQ(4, view.FormatRichText(view.qrtRich, "alma", ",,fsBold", 0, -1));
  EXPECT_EQ(15, view.FormatRichText(view.qrtRich, "alma", ",,fsBold", 4, -1));
  EXPECT_EQ(-1, view.FormatRichText(view.qrtRich, "alma", ",,fsBold", 4, 5));
  EXPECT_EQ(-1, view.FormatRichText(view.qrtRich, "szilva", ",,fsBold", 0, -1));
  // The two searches that failed changed nothing: the runs are those of the two hits, and the text
  // is still whole.
  EXPECT_EQ((std::vector<std::string>{"alma", "alma"}), BoldRuns(*view.qrtRich));
  EXPECT_EQ("alma körte alma", view.qrtRich->PlainText());
}

TEST(EForgPrintView, RowsAreCutAtEightyCharactersAndRunOnToTheNextPage) {
  struct Case {
    const char* name;
    size_t rows;
    size_t pages;
  };
  for (const Case& c : {Case{"no rows", 0, 1}, Case{"two rows", 2, 1}, Case{"sixty rows", 60, 2}}) {
    SCOPED_TRACE(c.name);
    TqrEForgPrintView view;
    EForgMainDataType d = EForgData();
    // The sample rows are removed first, so the record count equals c.rows exactly, including 0.
    d.TechRows.clear();
    for (size_t i = 0; i < c.rows; ++i)
      d.TechRows.push_back({std::string(81, 'n') + std::to_string(i), "é" + std::string(85, 'v')});
    view.SetData(d);
    EXPECT_EQ(static_cast<int>(c.rows), view.cdsList.RecordCount());
    if (c.rows > 0) {
      // Puts the cursor on the first record before its values are read. The name was 81 letters
      // and a number, the value 86 characters; both come back as 80, so the number is gone and
      // every name is the same.
      view.cdsList.First();
      EXPECT_EQ(std::string(80, 'n'), view.cdsList.Value("NEV"));
      EXPECT_EQ(80u, view.cdsList.Value("ERTEK").size());
    }
    const report::Document& doc = view.Report()->Prepare();
    EXPECT_EQ(c.pages, doc.pages.size());
    size_t printed = 0;
    for (const report::Page& page : doc.pages)
      for (const report::Item* item : page.ItemsOf("qrdbNev")) {
        ++printed;
        // The cell shows the first line of the cut text.
        EXPECT_EQ(0u, std::string(80, 'n').find(item->text));
        // The find above gives 0 for any leading part of the name, since a narrow cell may show
        // fewer than 80 letters. It also gives 0 for an empty text, which this line rules out.
        EXPECT_FALSE(item->text.empty());
      }
    // Counted over all pages, so a row lost or printed twice at the page break would show: sixty
    // rows on two pages must give sixty cells.
    EXPECT_EQ(c.rows, printed);
    // The heading and the summary print once whatever the rows.
    size_t headings = 0, summaries = 0;
    for (const report::Page& page : doc.pages) {
      headings += page.ItemsOf("QRLabel6").size();
      summaries += page.ItemsOf("qrlKereskedoSignText").size();
    }
    // The heading may appear more than once, as on a second page, but must be there even without
    // rows. The signature part has to come exactly once.
    EXPECT_GE(headings, 1u);
    EXPECT_EQ(1u, summaries);
  }
}

TEST(EForgPrintView, AnEmptyPlaqueColourPrintsNothingBesideTheProperty) {
  TqrEForgPrintView view;
  EForgMainDataType d = EForgData();
  // Clears the value and keeps the caption, so the test can show that the caption is still set
  // when there is nothing to print beside it.
  d.PlaqueColour.second.clear();
  view.SetData(d);
  EXPECT_EQ("", view.LabelOf("qrlTulajdonsag")->Caption());
  EXPECT_EQ("", view.LabelOf("qrlPlakett")->Caption());
  EXPECT_EQ("Kiadott plakett színe:", view.LabelOf("qrlPlakettText")->Caption());
}

TEST(EForgPrintView, ThePdfKeepsTheAccents) {
  TqrEForgPrintView view;
  view.SetData(EForgData());
  const std::string text =
      reporttest::PdfText(view.Report()->Prepare(), std::string(ORMIDEXPRINT_TEST_OUTPUT_DIR) + "/eforg.pdf");
  // The list mixes texts passed in as data with texts that belong to the form itself, such as the
  // one in brackets, so both ways into the PDF are checked for their accents.
  for (const char* expected : {"Tanúsítvány első forgalomba helyezéshez", "Székesfehérvári Kirendeltség",
                               "Technológiai adatok, környezetvédelmi jellemzők", "Kiadott igazolólap száma:",
                               "(Tanúsítványadó azonosítója és aláírása)", "Sólyom", "Zöld"}) {
    SCOPED_TRACE(expected);
    // On failure the whole extracted text is printed, which also shows the marker PdfText returns
    // if the PDF could not be written or read.
    EXPECT_NE(std::string::npos, text.find(reporttest::Utf8(expected))) << text;
  }
}

}  // namespace
