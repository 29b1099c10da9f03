// The lambda-calculation check laid out into pages: its differences from the certificate's blocks,
// the measured data and constants tables (also empty), the decree reference after the measured
// title, the calibration and accuracy rows, the signature block and the side rules of every band.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ReportFixture.h"
#include "qr_LambdaPrintView.h"

using namespace report;
using namespace reporttest;

namespace {

// The report sits behind a unique_ptr so that returning the struct by value moves a pointer and
// leaves the report itself in place. doc owns nothing: it is the address of the Document that
// Prepare handed out by reference, and is therefore kept beside the report that produced it.
struct LambdaBuilt {
  std::unique_ptr<TqrLambdaPrintView> report = std::make_unique<TqrLambdaPrintView>();
  const Document* doc = nullptr;
  // Needs doc to be set, which BuildLambda does, and a document with at least one page.
  const Page& First() const { return doc->pages.front(); }
};

// The data goes in before Prepare, because Prepare lays out the pages from what the report holds
// at that moment.
LambdaBuilt BuildLambda(const LambdaMainDataType& data) {
  LambdaBuilt b;
  b.report->SetLambdaData(data);
  b.doc = &b.report->Prepare();
  return b;
}

using Texts = std::vector<std::tuple<std::string, double, double, bool>>;

// Coordinates are relative to the band. A negative x means that the position across is not
// checked, which suits texts whose place depends on the width of a caption before them. A text
// that is not found ends this helper, so the rest of its list goes unchecked while the calling
// test carries on.
void ExpectTexts(const BandItems& band, const Texts& texts) {
  for (const auto& [text, x, y, bold] : texts) {
    SCOPED_TRACE(text);
    const Item* i = band.Text(text);
    ASSERT_NE(nullptr, i);
    if (x >= 0) {
      EXPECT_NEAR(x, i->x, kTol);
    }
    EXPECT_NEAR(y, i->y, kTol);
    EXPECT_EQ(bold, i->font.bold);
  }
}

TEST(LambdaPrintView, TitleBlocksDifferFromTheCertificatesWhereTheyShould) {
  LambdaMainDataType d = LambdaData();
  // This text is only a marker: not finding it in the head band proves that the printed title is
  // the fixed one and does not come from the data.
  d.TanTipusCaption = "nem nyomtatódik";
  const LambdaBuilt b = BuildLambda(d);
  EXPECT_DOUBLE_EQ(198.0, static_cast<double>(b.report->m_ContentWidth));
  const BandItems head = ItemsOf(b.First(), "qrbHead");
  ASSERT_NE(nullptr, head.Text("Lambda számítás ellenőrzés"));
  EXPECT_EQ(nullptr, head.Text("nem nyomtatódik"));
  EXPECT_NE(nullptr, head.Text("A gépkocsi 7/2002. (VI.29.) GKM-BM-KvVM együttes rendelet szerinti környezetvédelmi "
                               "felülvizsgálatáról"));
  EXPECT_NEAR(25.6, b.report->qrbHead->Height(), kTol);
  const BandItems car = ItemsOf(b.First(), "qrbCarDatas");
  EXPECT_NEAR(57.0, b.report->qrbCarDatas->Height(), kTol);
  EXPECT_EQ(nullptr, car.Text(d.ObdRendszer.second));
  // One rule across the full 198 mm goes with a heading row that is not split by an OBD cell.
  EXPECT_TRUE(car.HasLine(0, 4.5, 198, 0, 3));
  EXPECT_EQ(1u, b.report->m_Printables.count("ELSO"));
  // Every band, the title block's and the signature's too, has its side rules.
  const TqrLambdaPrintView& r = *b.report;
  for (const Band* band :
       std::vector<const Band*>{r.qrbHead, r.qrbCarDatas, r.qrbLambdaHeader, r.qrsdLambda, r.qrbLambdaConstHeader,
                                r.qrsdLambdaConst, r.qrsdLambdaCheck, r.qrbTail}) {
    SCOPED_TRACE(band->Name());
    const BandItems items = ItemsOf(b.First(), band->Name());
    EXPECT_TRUE(items.HasLine(0, 0, 0, band->Height(), 5));
    EXPECT_TRUE(items.HasLine(198, 0, 0, band->Height(), 5));
  }
  // A finished build leaves no band selected in m_Band.
  EXPECT_EQ(nullptr, b.report->m_Band);
}

TEST(LambdaPrintView, MeasuredDataAndConstantsTables) {
  const LambdaMainDataType d = LambdaData();
  const LambdaBuilt b = BuildLambda(d);
  const TqrLambdaPrintView& r = *b.report;
  const BandItems mh = ItemsOf(b.First(), "qrbLambdaHeader");
  ExpectTexts(mh, {{"Mért adatok", 2, 0, true}});
  const Item* head0 = mh.Text(d.MeasureHead.Nev);
  const Item* head1 = mh.Text(d.MeasureHead.Ertek);
  ASSERT_NE(nullptr, head0);
  ASSERT_NE(nullptr, head1);
  // Both headings keep 2 mm from the rules around their cell: the first runs from 2 to 2 + 91 = 93
  // before the rule at 95, the second from 97 to 97 + 26 = 123 before the rule at 125.
  EXPECT_EQ(Alignment::Center, head0->align);
  EXPECT_NEAR(2.0, head0->x, kTol);
  EXPECT_NEAR(91.0, head0->w, kTol);
  EXPECT_NEAR(97.0, head1->x, kTol);
  EXPECT_NEAR(26.0, head1->w, kTol);
  // Each entry is x, y, width, height and pen; zero height makes a horizontal rule and zero width
  // a vertical one. The vertical rules start at 4.5 and are 5 long, so they end at 9.5, on the
  // bottom rule and the band's lower edge.
  for (auto [x, y, w, h, pen] : std::vector<std::tuple<double, double, double, double, int>>{
           {0, 4.5, 198, 0, 3}, {0, 9.5, 125, 0, 3}, {95, 4.5, 0, 5, 1}, {125, 4.5, 0, 5, 3}})
    EXPECT_TRUE(mh.HasLine(x, y, w, h, pen)) << x << "," << y;
  EXPECT_NEAR(9.5, r.qrbLambdaHeader->Height(), kTol);
  EXPECT_NEAR(5.0, r.qrsdLambda->Height(), kTol);
  // One row per measured value, 5 mm apart, name from 2 and value centred on 97..123 in bold.
  const Item* co = b.First().FindText("CO");
  const Item* o2 = b.First().FindText("O2");
  ASSERT_NE(nullptr, co);
  ASSERT_NE(nullptr, o2);
  // 10 mm is two rows of 5, so exactly one other measured row stands between CO and O2.
  EXPECT_NEAR(10.0, o2->y - co->y, kTol);
  // FindText searches the whole page and gives page coordinates, hence the added left margin;
  // items taken through ItemsOf are measured from their band.
  EXPECT_NEAR(kLeftMargin + 2.0, co->x, kTol);
  const Item* value = b.First().FindText("0,12");
  ASSERT_NE(nullptr, value);
  EXPECT_TRUE(value->font.bold);
  EXPECT_EQ(Alignment::Center, value->align);
  EXPECT_NEAR(kLeftMargin + 97.0, value->x, kTol);

  // The constants: the decree reference right where the bold title (with its blank) ends, the
  // second heading blanked in the report's copy.
  const BandItems ch = ItemsOf(b.First(), "qrbLambdaConstHeader");
  const Item* title = ch.Text("Lambda számítási állandók ");
  const Item* decree = ch.Text("(7/2002. rendelet 1.10.5.1.4. szerint)");
  ASSERT_NE(nullptr, title);
  ASSERT_NE(nullptr, decree);
  EXPECT_TRUE(title->font.bold);
  EXPECT_FALSE(decree->font.bold);
  // The expected place is computed from the title's own font and includes its trailing blank: a
  // start at 2 plus the measured width. The next check reaches the same point through the printed
  // item's width, so the label must be exactly as wide as its text.
  EXPECT_NEAR(2.0 + TextWidthMm(title->font, "Lambda számítási állandók "), decree->x, kTol);
  EXPECT_NEAR(title->x + title->w, decree->x, kTol);
  EXPECT_NE(nullptr, ch.Text(d.ConstHead.first));
  // The search uses the caller's d, which still has the heading as it was supplied; only
  // m_LambdaMainData inside the report has it blanked.
  EXPECT_EQ(nullptr, ch.Text(d.ConstHead.second));
  EXPECT_EQ("", r.m_LambdaMainData.ConstHead.second);
  for (auto [x, y, w, h, pen] : std::vector<std::tuple<double, double, double, double, int>>{
           {0, 0, 198, 0, 3}, {0, 4.5, 198, 0, 3}, {45, 4.5, 0, 5, 1}, {95, 4.5, 0, 5, 3}, {0, 9.5, 95, 0, 3}})
    EXPECT_TRUE(ch.HasLine(x, y, w, h, pen)) << x << "," << y;
  const Item* hcv = b.First().FindText("1,7261");
  ASSERT_NE(nullptr, hcv);
  // 47 is 2 mm to the right of the column rule at 45, the same distance the measured values keep
  // from theirs.
  EXPECT_NEAR(kLeftMargin + 47.0, hcv->x, kTol);
  EXPECT_TRUE(hcv->font.bold);
}

TEST(LambdaPrintView, EmptyTablesKeepTheirHeadingsAndPrintNoRow) {
  LambdaMainDataType d = LambdaData();
  d.MeasureDatas.clear();
  d.ConstDatas.clear();
  // The column headings are emptied as well, so the section titles found below cannot come from
  // the data.
  d.MeasureHead = {};
  d.ConstHead = {};
  const LambdaBuilt b = BuildLambda(d);
  EXPECT_EQ(0, b.report->cdsLambdaMeasure.RecordCount());
  // The two columns have to exist even without a record, so an empty list still defines the fields
  // of the dataset.
  EXPECT_EQ(2, b.report->cdsLambdaMeasure.FieldCount());
  EXPECT_EQ(0, b.report->cdsLambdaConst.RecordCount());
  EXPECT_NE(nullptr, b.First().FindText("Mért adatok"));
  EXPECT_NE(nullptr, b.First().FindText("Lambda számítási állandók "));
  // Rules may still be drawn in these bands; what must not appear is a text item.
  for (const char* band : {"qrsdLambda", "qrsdLambdaConst"})
    for (const Item& i : ItemsOf(b.First(), band).items) EXPECT_NE(ItemKind::Text, i.kind) << band << i.text;
  EXPECT_NE(nullptr, b.First().FindText("Hitelesítési adatok"));
}

TEST(LambdaPrintView, CalibrationAndAccuracyRowsAndTheSignatureBlock) {
  const LambdaMainDataType d = LambdaData();
  const LambdaBuilt b = BuildLambda(d);
  const BandItems check = ItemsOf(b.First(), "qrsdLambdaCheck");
  EXPECT_NEAR(50.5, b.report->qrsdLambdaCheck->Height(), kTol);
  Texts texts = {{"Hitelesítési adatok", 2, 0.5, true}, {"Pontosság ellenőrzés adatok", 2, 25.5, true}};
  // Calibration rows start 5 mm below their title at 0.5, accuracy rows 5.5 mm below theirs at
  // 25.5, which gives 31. Within both groups the step is 5 mm.
  const double calibration[] = {5.5, 10.5, 15.5, 20.5};
  const double accuracy[] = {31, 36, 41, 46};
  const CaptionValue* h[] = {&d.HitelesitesCompany.Nev, &d.HitelesitesCompany.Cim, &d.HitelesitesCompany.Ervenyes,
                             &d.HitelesitesCompany.Vegezte};
  const CaptionValue* p[] = {&d.PontossagCompany.Nev, &d.PontossagCompany.Cim, &d.PontossagCompany.Ervenyes,
                             &d.PontossagCompany.Vegezte};
  // ExpectTexts finds items by their text alone, so the values of the two companies must differ in
  // the fixture: one text expected at two heights could match only one of them.
  for (int i = 0; i < 4; ++i) {
    texts.emplace_back(h[i]->first + "", 2, calibration[i], false);
    texts.emplace_back(h[i]->second, 97, calibration[i], true);
    texts.emplace_back(p[i]->second, 97, accuracy[i], true);
  }
  ExpectTexts(check, texts);
  // The row rules lie half a millimetre above the next text, for example 10 above 10.5 and 35.5
  // above 36. The lower vertical rule runs from 30.5 for 20 mm and so ends at 50.5, the height of
  // the band.
  for (auto [x, y, w, hh, pen] : std::vector<std::tuple<double, double, double, double, int>>{{0, 0, 198, 0, 3},
                                                                                              {0, 5, 198, 0, 3},
                                                                                              {0, 10, 198, 0, 1},
                                                                                              {0, 15, 198, 0, 1},
                                                                                              {0, 20, 198, 0, 1},
                                                                                              {95, 5, 0, 20, 1},
                                                                                              {0, 25, 198, 0, 3},
                                                                                              {0, 30, 198, 0, 3},
                                                                                              {0, 35.5, 198, 0, 1},
                                                                                              {0, 40.5, 198, 0, 1},
                                                                                              {0, 45.5, 198, 0, 1},
                                                                                              {95, 30.5, 0, 20, 1}})
    EXPECT_TRUE(check.HasLine(x, y, w, hh, pen)) << x << "," << y;

  const BandItems tail = ItemsOf(b.First(), "qrbTail");
  EXPECT_NEAR(20.5, b.report->qrbTail->Height(), kTol);
  // The value of the closing time has x -1 because it follows its caption, whose width depends on
  // the font.
  ExpectTexts(tail, {{"Felülvizsgáló műszer:", 2, 0.5, true},
                     {d.MuszerCrc.first, 62, 5.5, false},
                     {d.MuszerHitelesitesErvenyes.first, 122, 10.5, false},
                     {d.FelulvizsgVege.first, 2, 15.5, false},
                     {d.FelulvizsgVege.second, -1, 15.5, true}});
  EXPECT_TRUE(tail.HasLine(0, 15.0, 198, 0, 2));
  EXPECT_TRUE(tail.HasLine(0, 20.5, 198, 0, 5));
  // The certificate prints this caption in its signature block; the lambda check must not.
  EXPECT_EQ(nullptr, b.First().FindText("(aláírás/bélyegző)"));
}

// No Prepare is needed: the cut happens while SetLambdaData fills the dataset. Of the 90 letters
// the first 80 remain and the last 10 are dropped without an error.
TEST(LambdaPrintView, LongRowTextsAreCutAtTheFieldSize) {
  LambdaMainDataType d = LambdaData();
  d.MeasureDatas = {{std::string(90, 'n'), "1"}};
  TqrLambdaPrintView r;
  r.SetLambdaData(d);
  // The dataset has to stand on its first record before Value is read.
  r.cdsLambdaMeasure.First();
  EXPECT_EQ(std::string(80, 'n'), r.cdsLambdaMeasure.Value("NEV"));
}

TEST(LambdaPrintView, PdfReadsBackWithItsAccentsAndBlocks) {
  const LambdaBuilt b = BuildLambda(LambdaData());
  const std::string text = PdfText(*b.doc, std::string(ORMIDEXPRINT_TEST_OUTPUT_DIR) + "/lambda.pdf");
  // The entry with the constants title and the decree reference joins two separately placed
  // labels. It is found only if they come back on one line with a single blank between them, so it
  // also checks their spacing in the file.
  for (const char* expected :
       {"Lambda számítás ellenőrzés", "Gépkocsi azonosító adatok", "Mért adatok", "0,12",
        "Lambda számítási állandók (7/2002. rendelet 1.10.5.1.4. szerint)", "1,7261", "Hitelesítési adatok",
        "Pontosság ellenőrzés adatok", "Nagy Ágnes", "Felülvizsgáló műszer:", "Felülvizsgálat vége:"}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(std::string::npos, text.find(Utf8(expected))) << text;
  }
}

}  // namespace
