// The certificate printout laid out into pages: the title and vehicle blocks, the side rules, the
// three table layouts, the OBD and fault-code sections, the evaluation, the remark lines, the
// signature, the page footer from page 2 on, the refused kind index and a PDF read back.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "QelUtils/QelExcept.h"
#include "ReportFixture.h"
#include "qr_TanPrintView.h"

using namespace report;
using namespace reporttest;

namespace {

// Tests need both halves: doc for what was printed and where, report for the bands themselves with
// their heights, elements and datasets.
struct Built {
  std::unique_ptr<TqrTanPrintView> report = std::make_unique<TqrTanPrintView>();
  const Document* doc = nullptr;
  const Page& First() const { return doc->pages.front(); }
};

// Each call makes a new report, so loops over several kinds carry nothing over from one layout to
// the next.
Built Build(const TanMainDataType& data) {
  Built b;
  b.report->SetTanData(data);
  b.doc = &b.report->Prepare();
  return b;
}

// No data is set here, so everything checked comes from the constructor alone.
TEST(TanPrintView, FormHoldsThePageValuesAndTheBandsInTheirKindsAndLinks) {
  TqrTanPrintView r;
  EXPECT_DOUBLE_EQ(198.0, static_cast<double>(r.m_ContentWidth));
  EXPECT_EQ(-12, r.GetFont().Height());
  EXPECT_EQ("Arial", r.GetFont().name);
  EXPECT_EQ(6.0, r.GetPage().leftMargin);
  EXPECT_EQ(10.0, r.GetPage().topMargin);
  // The expected wiring of one detail band; a null footer means that the band must have none.
  struct Sub {
    SubDetailBand* band;
    DataSource* data;
    Band* header;
    Band* footer;
    bool printIfEmpty;
  };
  // The roles do not always match the names: qrbTechTailL is the header of the fault rows, and
  // qrbPgFooter closes the remarks, while the real page footer is qrbTail. The two OBD bands do
  // not print when empty, which lets their section vanish; the other three print even without a
  // record.
  const Sub subs[] = {{r.qrsdTechDatas, &r.cdsTechDatas, r.qrbTechHead, r.qrbTechTail, true},
                      {r.qrsdTechDatasL, &r.cdsTechDatasL, r.qrbTechHeadL, nullptr, false},
                      {r.qrsdErrDatas, &r.cdsTechDatasLErr, r.qrbTechTailL, nullptr, false},
                      {r.qrsdMerDatas, &r.cdsMer, r.qrbMerHead, r.qrbMerTail, true},
                      {r.qrsdMegjDatas, &r.cdsMegj, r.qrbMegjHead, r.qrbPgFooter, true}};
  for (const Sub& s : subs) {
    SCOPED_TRACE(s.band->Name());
    EXPECT_EQ(s.data, s.band->DataSet());
    EXPECT_EQ(s.header, s.band->HeaderBand());
    EXPECT_EQ(s.footer, s.band->FooterBand());
    EXPECT_EQ(s.printIfEmpty, s.band->PrintIfEmpty());
    // No band has a master, so the five lists run one after another and none is nested in another.
    EXPECT_EQ(nullptr, s.band->Master());
  }
  // The types decide how often a block prints: a page header comes back on every page, a title
  // band only at the start. The test with two pages relies on this.
  EXPECT_EQ(BandType::PageHeader, r.qrbHead->Type());
  EXPECT_EQ(BandType::Title, r.qrbCarDatas->Type());
  EXPECT_EQ(BandType::Summary, r.qrbMegjSummary->Type());
  EXPECT_EQ(BandType::PageFooter, r.qrbTail->Type());
  EXPECT_NEAR(4.06, r.qrbTail->Height(), 0.01);
}

// Element table of the title block of a kind-0 certificate, relative to the band.
TEST(TanPrintView, TitleBlockStandsWhereTheFormSays) {
  const TanMainDataType d = TanData(0);
  const Built b = Build(d);
  const BandItems head = ItemsOf(b.First(), "qrbHead");
  EXPECT_NEAR(10.0, head.top, kTol);
  // As in the element lists below, -1 for x means that the place across is not checked. It is used
  // for centred texts and for values that follow a caption.
  struct Expect {
    std::string text;
    double x, y;
    bool bold;
  };
  const std::vector<Expect> texts = {
      {d.TanTipusCaption, -1, 1.1, true},
      {"A gépkocsi 7/2002. (VI. 29.) GKM-BM-KvVM együttes rendelet szerinti környezetvédelmi felülvizsgálatáról", -1,
       5.1, false},
      {d.TarnNev.first, 2.0, 12.1, false},
      {d.TarnCim.first, 2.0, 18.1, false},
      {d.Sorszam.first, 137.0, 10.1, false},
      {d.VizsgalatiNaploszam.first, 137.0, 15.1, false},
      {d.VizsgalatiNaploszam.second, 139.0, 19.1, true},
      {d.TarnNev.second, -1, 12.1, true},
  };
  for (const Expect& e : texts) {
    SCOPED_TRACE(e.text);
    const Item* i = head.Text(e.text);
    ASSERT_NE(nullptr, i);
    if (e.x >= 0) {
      EXPECT_NEAR(e.x, i->x, kTol);
    }
    EXPECT_NEAR(e.y, i->y, kTol);
    EXPECT_EQ(e.bold, i->font.bold);
  }
  // The title is centred on 194 mm from 2, the decree line on 198 mm from 2.
  const Item* title = head.Text(d.TanTipusCaption);
  EXPECT_EQ(Alignment::Center, title->align);
  EXPECT_NEAR(2.0, title->x, kTol);
  EXPECT_NEAR(194.0, title->w, kTol);
  // The value follows its caption 2 mm further.
  const Item* cap = head.Text(d.TarnNev.first);
  EXPECT_NEAR(cap->x + cap->w + 2.0, head.Text(d.TarnNev.second)->x, kTol);
  // The box at the right starts at 135 and is 63 wide, which reaches the edge at 198. Its vertical
  // rule runs from 9.6 for 15.5 mm and meets the rule at 25.1. The side rules are 25.6 long, the
  // full height of the band.
  for (auto [x, y, w, h, pen] : std::vector<std::tuple<double, double, double, double, int>>{{0, 9.6, 198, 0, 3},
                                                                                             {135, 14.6, 63, 0, 1},
                                                                                             {135, 9.6, 0, 15.5, 3},
                                                                                             {0, 25.1, 198, 0, 3},
                                                                                             {0, 0, 198, 0, 5},
                                                                                             {0, 0, 0, 25.6, 5},
                                                                                             {198, 0, 0, 25.6, 5}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y << " pen " << pen);
    EXPECT_TRUE(head.HasLine(x, y, w, h, pen));
  }
  EXPECT_NEAR(25.6, b.report->qrbHead->Height(), kTol);
}

TEST(TanPrintView, VehicleBlockRowsAndTheObdCellOfKindsThreeAndTen) {
  // Kinds 3 and 10 have the OBD cell; 0 and 5 stand for the kinds without it.
  struct Case {
    int tan;
    bool obdCell;
  };
  for (const Case c : {Case{0, false}, Case{3, true}, Case{10, true}, Case{5, false}}) {
    SCOPED_TRACE(c.tan);
    const TanMainDataType d = TanData(c.tan);
    const Built b = Build(d);
    const BandItems car = ItemsOf(b.First(), "qrbCarDatas");
    // 35.6 is the top margin of 10.0 plus the 25.6 mm of the head band, so the vehicle block
    // follows without a gap.
    EXPECT_NEAR(35.6, car.top, kTol);
    EXPECT_NEAR(57.0, b.report->qrbCarDatas->Height(), kTol);
    ASSERT_NE(nullptr, car.Text("Gépkocsi azonosító adatok"));
    EXPECT_TRUE(car.Text("Gépkocsi azonosító adatok")->font.bold);
    // Comparing the flag with the search result checks both directions: the value must be there
    // for kinds 3 and 10 and must be missing for the others.
    EXPECT_EQ(c.obdCell, car.Text(d.ObdRendszer.second) != nullptr);
    if (c.obdCell) {
      EXPECT_NEAR(101.0, car.Text(d.ObdRendszer.first)->x, kTol);
      // With the cell, the heading row is split at 99 and the rule below it comes in two halves,
      // thick on the left and thin on the right. Without it, one thick rule spans the whole width.
      EXPECT_TRUE(car.HasLine(99, 0, 0, 4.5, 3));
      EXPECT_TRUE(car.HasLine(0, 4.5, 99, 0, 3));
      EXPECT_TRUE(car.HasLine(99, 4.5, 99, 0, 1));
    } else {
      EXPECT_TRUE(car.HasLine(0, 4.5, 198, 0, 3));
    }
    // Captions on the left start at 2 and those on the right at 101, which is 2 mm after the
    // middle rule at 99. Rows are 5 mm apart. The entries point into d, so d has to outlive the
    // list.
    const std::vector<std::tuple<const CaptionValue*, double, double>> pairs = {
        {&d.Rendszam, 2, 5},        {&d.KornyezetvedelmiOsztalyKod, 101, 5},
        {&d.KmAllas, 2, 10},        {&d.GyartasiEv, 101, 10},
        {&d.Gyartmany, 2, 15},      {&d.GyartoKod, 101, 15},
        {&d.Tipus, 2, 20},          {&d.TipusKod, 101, 20},
        {&d.Kivitel, 2, 25},        {&d.KivitelKeverekkepzesKod, 101, 25},
        {&d.HasznalatModja, 2, 30}, {&d.Hajtoanyag, 101, 30},
        {&d.Alvazszam, 2, 35},      {&d.Motorkod, 101, 35},
        {&d.Uzembesorolas, 2, 40},  {&d.Jarmufajta, 101, 40}};
    for (const auto& [pair, x, y] : pairs) {
      SCOPED_TRACE(pair->first);
      const Item* cap = car.Text(pair->first);
      const Item* value = car.Text(pair->second);
      ASSERT_NE(nullptr, cap);
      ASSERT_NE(nullptr, value);
      EXPECT_NEAR(x, cap->x, kTol);
      EXPECT_NEAR(y, cap->y, kTol);
      EXPECT_NEAR(y, value->y, kTol);
      EXPECT_TRUE(value->font.bold);
      EXPECT_FALSE(cap->font.bold);
    }
    // Each rule lies half a millimetre above the text of the next row: 9.5 above 10, and so on to
    // 39.5 above 40.
    for (double y : {9.5, 14.5, 19.5, 24.5, 29.5, 34.5, 39.5}) EXPECT_TRUE(car.HasLine(0, y, 198, 0, 1)) << y;
    EXPECT_TRUE(car.HasLine(0, 56.5, 198, 0, 3));
    // The middle rule starts at 4.5 and is 52 long, so it ends on the closing rule at 56.5.
    EXPECT_TRUE(car.HasLine(99, 4.5, 0, 52.0, 1));
    // The first-registration value is filed as "ELSO" and boxed 95 x 16 with its caption.
    ASSERT_EQ(1u, b.report->m_Printables.count("ELSO"));
    // The cast yields null if something other than a Label is filed under the name, and the next
    // line then stops the test before Caption is read.
    auto* elso = dynamic_cast<Label*>(b.report->m_Printables.at("ELSO"));
    ASSERT_NE(nullptr, elso);
    EXPECT_EQ(d.Uzembesorolas.second, elso->Caption());
    // The value starts at 40, so a box 16 mm high ends at 56, half a millimetre above the closing
    // rule.
    EXPECT_NEAR(16.0, elso->Height(), kTol);
  }
}

// Every filled band but the page footer and the closing rule's band has its two pen-5 side rules
// at x 0 and 198, as long as the band.
TEST(TanPrintView, FilledBandsCarryTheirSideRules) {
  TanMainDataType d = TanData(3);
  // Kind 3 with OBD rows and two fault lines fills the optional OBD and fault bands too, which the
  // list below includes.
  WithObd(d, {"P0100", "P0200"});
  const Built b = Build(d);
  ASSERT_EQ(1, b.doc->PageCount());
  const TqrTanPrintView& r = *b.report;
  for (const Band* band :
       std::vector<const Band*>{r.qrbHead, r.qrbCarDatas, r.qrbTechHead, r.qrsdTechDatas, r.qrbTechTail, r.qrbTechHeadL,
                                r.qrsdTechDatasL, r.qrbTechTailL, r.qrsdErrDatas, r.qrbMerHead, r.qrsdMerDatas,
                                r.qrbMerTail, r.qrbMegjHead, r.qrsdMegjDatas, r.qrbMegjSummary}) {
    SCOPED_TRACE(band->Name());
    int rules = 0;
    for (const auto& e : band->Elements()) {
      auto* s = dynamic_cast<const Shape*>(e.get());
      // The null test has to come first, since the elements include labels and data texts for
      // which the cast fails. Thinner rules and horizontal ones are skipped and do not count
      // towards the two expected.
      if (s == nullptr || s->PenWidth() != 5 || s->GetShape() != ShapeType::VertLine) continue;
      ++rules;
      EXPECT_TRUE(std::abs(s->Left()) < kTol || std::abs(s->Left() - 198) < kTol);
      EXPECT_NEAR(band->Height(), s->Height(), kTol);
    }
    EXPECT_EQ(2, rules);
  }
  // These two bands may have shapes, but no vertical one of whatever pen.
  for (const Band* band : {r.qrbTail, r.qrbPgFooter}) {
    for (const auto& e : band->Elements()) {
      auto* s = dynamic_cast<const Shape*>(e.get());
      EXPECT_FALSE(s != nullptr && s->GetShape() == ShapeType::VertLine) << band->Name();
    }
  }
  EXPECT_EQ(nullptr, r.m_Band);
}

// One expected data column: its place and width in the band, the dataset field it prints and the
// name of its element.
struct ColumnExpect {
  double left, width;
  Alignment align;
  bool bold;
  const char* field;
  const char* name;
};

// Columns are compared by position in the band's element list, so the expected ones must stand in
// the order in which the layout adds them. Labels and shapes in between are ignored.
void ExpectColumns(const Band* band, const std::vector<ColumnExpect>& columns) {
  std::vector<const DBText*> texts;
  for (const auto& e : band->Elements())
    if (auto* t = dynamic_cast<const DBText*>(e.get())) texts.push_back(t);
  // Must stop the helper on a difference, because the loop indexes texts by the size of columns.
  ASSERT_EQ(columns.size(), texts.size());
  for (size_t i = 0; i < columns.size(); ++i) {
    SCOPED_TRACE(columns[i].field);
    EXPECT_EQ(columns[i].field, texts[i]->DataField());
    EXPECT_NEAR(columns[i].left, texts[i]->Left(), kTol);
    EXPECT_NEAR(columns[i].width, texts[i]->Width(), kTol);
    EXPECT_EQ(columns[i].align, texts[i]->GetAlignment());
    EXPECT_EQ(columns[i].bold, texts[i]->GetFont().bold);
    EXPECT_EQ(columns[i].name, texts[i]->Name());
    // Every data column must be able to grow, so that a long text stretches its row.
    EXPECT_TRUE(texts[i]->AutoStretch());
  }
}

TEST(TanPrintView, TheThreeTableLayoutsPlaceTheirColumns) {
  using A = Alignment;
  TanMainDataType single = TanData(0);
  // One fault line together with the OBD rows makes the report build the second table, which is
  // checked right after the first.
  WithObd(single, {"P0100"});
  const Built s = Build(single);
  // In all three tables neighbouring columns are 4 mm apart and the last one ends at 196, 2 mm
  // before the edge. Here 2 + 56 = 58 is followed by 62, and 152 + 44 = 196. Whoever changes a
  // width has to move every column after it.
  ExpectColumns(s.report->qrsdTechDatas, {{2, 56, A::Left, false, "MTIP_NEV", "T_MTIP_NEV"},
                                          {62, 26, A::Left, true, "GYA_ERTEK", "T_GYA_ERTEK"},
                                          {92, 26, A::Left, true, "GYA_ERTEK_FHAT", "T_GYA_ERTEK_FHAT"},
                                          {122, 26, A::Right, true, "MEE_EREDMENY", "T_MEE_EREDMENY"},
                                          {152, 44, A::Center, true, "MEE_SIKERES", "T_MEE_SIKERES"}});
  // Both tables show some of the same fields, so the prefixes T_ and TL_ keep their elements apart
  // in m_Printables.
  ExpectColumns(s.report->qrsdTechDatasL, {{2, 51, A::Left, false, "MTIP_NEV", "TL_MTIP_NEV"},
                                           {57, 19, A::Center, true, "MEH_HELYE", "TL_MEH_HELYE"},
                                           {80, 28, A::Left, true, "GYA_ERTEK", "TL_GYA_ERTEK"},
                                           {112, 31, A::Left, true, "GYA_ERTEK_FHAT", "TL_GYA_ERTEK_FHAT"},
                                           {147, 21, A::Right, true, "MEE_EREDMENY", "TL_MEE_EREDMENY"},
                                           {172, 24, A::Center, true, "MEE_SIKERES", "TL_MEE_SIKERES"}});
  for (const char* name : {"T_MTIP_NEV", "T_MEE_SIKERES", "TL_MEH_HELYE"})
    EXPECT_EQ(1u, s.report->m_Printables.count(name));
  EXPECT_NEAR(4.8, s.report->qrsdTechDatas->Height(), kTol);
  // Rows in the order given, every column from its record field.
  const BandItems rows = ItemsOf(s.First(), "qrsdTechDatas");
  ASSERT_NE(nullptr, rows.Text("CO alapjáraton"));
  ASSERT_NE(nullptr, rows.Text("Fordulatszám"));
  EXPECT_LT(rows.Text("CO alapjáraton")->y, rows.Text("Fordulatszám")->y);
  EXPECT_NE(nullptr, rows.Text("0,12"));

  TanMainDataType series = TanData(4);
  // The four results in the middle of the record go to the columns 0, n-2, n-1 and n in this
  // order. Their different values show below that each one is printed.
  series.TechDatas = {{"CO", "0,3", "0,2", "0,11", "0,12", "0,13", "0,14", "Igen"}};
  const Built w = Build(series);
  ExpectColumns(w.report->qrsdTechDatas, {{2, 56, A::Left, false, "MTIP_NEV", ""},
                                          {62, 21, A::Left, true, "GYA_ERTEK", ""},
                                          {87, 21, A::Left, true, "GYA_ERTEK_FHAT", ""},
                                          {112, 11, A::Right, true, "MEE_EREDM_0", ""},
                                          {127, 11, A::Right, true, "MEE_EREDM_N_2", ""},
                                          {142, 11, A::Right, true, "MEE_EREDM_N_1", ""},
                                          {157, 11, A::Right, true, "MEE_EREDM_N", ""},
                                          {172, 24, A::Center, true, "MEE_SIKERES", ""}});
  EXPECT_NEAR(5.0, w.report->qrsdTechDatas->Height(), kTol);
  const BandItems head = ItemsOf(w.First(), "qrbTechHead");
  // The header band ends 9.0 below the table's top at 4.5, its sub-column rules run 1 mm past it.
  EXPECT_NEAR(13.5, w.report->qrbTechHead->Height(), kTol);
  // The rules stand in the middle of the 4 mm gaps between the result columns: 125 lies between
  // 123, where the first ends, and 127, where the second starts.
  for (double x : {125.0, 140.0, 155.0}) EXPECT_TRUE(head.HasLine(x, 9.5, 0, 5.0, 1)) << x;
  const BandItems data = ItemsOf(w.First(), "qrsdTechDatas");
  for (const char* v : {"0,11", "0,12", "0,13", "0,14"}) EXPECT_NE(nullptr, data.Text(v)) << v;
}

TEST(TanPrintView, KindsFourSixEightAndElevenPrintTheSeriesTable) {
  // Goes through every kind from 0 to 11, so a kind that changes sides between the single and the
  // series table is noticed in either direction.
  for (int tan = 0; tan <= 11; ++tan) {
    SCOPED_TRACE(tan);
    const bool series = tan == 4 || tan == 6 || tan == 8 || tan == 11;
    const Built b = Build(TanData(tan));
    const BandItems head = ItemsOf(b.First(), "qrbTechHead");
    // The (n-2) heading occurs only in the series layout and serves here to tell the two apart.
    EXPECT_EQ(series, head.Text("(n-2)") != nullptr);
    EXPECT_NEAR(series ? 13.5 : 14.0, b.report->qrbTechHead->Height(), kTol);
  }
}

TEST(TanPrintView, EmptyTechnologyRowsPrintHeaderAndFooterOnly) {
  TanMainDataType d = TanData(0);
  d.TechDatas.clear();
  const Built b = Build(d);
  EXPECT_EQ(0, b.report->cdsTechDatas.RecordCount());
  // The five fields are defined although there is no record; they are the ones the five columns of
  // the single layout print.
  EXPECT_EQ(5, b.report->cdsTechDatas.FieldCount());
  EXPECT_NE(nullptr, ItemsOf(b.First(), "qrbTechHead").Text("A felülvizsgálati technológiai adatok"));
  EXPECT_NE(nullptr, ItemsOf(b.First(), "qrbTechTail").Text(d.TanSysData.Adatbazis.second));
  // The row band prints once, empty: its rules but no text.
  for (const Item& i : ItemsOf(b.First(), "qrsdTechDatas").items) EXPECT_NE(ItemKind::Text, i.kind) << i.text;
  EXPECT_NEAR(5.0, b.report->qrbTechTail->Height(), kTol);
}

TEST(TanPrintView, ObdSectionOnlyWithObdRowsAndTheEmptyFaultRowOfKindsThreeAndTen) {
  // No OBD rows: no OBD section, even with fault lines; the evaluation follows the technology
  // footer without a gap.
  TanMainDataType none = TanData(3);
  // The fault line is set directly and not through WithObd, which leaves the record with a fault
  // but no OBD rows. It shows that the rows alone decide whether the section appears.
  none.TanOBDData.ErrDatas = {"P0100"};
  const Built n = Build(none);
  EXPECT_EQ(nullptr, n.First().FindText("OBD funkció teszt:"));
  EXPECT_EQ(nullptr, n.First().FindText("P0100"));
  // Not active means never opened, which is a different state from open with no record, as in the
  // cases below.
  EXPECT_FALSE(n.report->cdsTechDatasLErr.Active());
  EXPECT_FALSE(n.report->cdsTechDatasL.Active());
  const BandItems tail = ItemsOf(n.First(), "qrbTechTail");
  const BandItems mer = ItemsOf(n.First(), "qrbMerHead");
  // 5.0 is the height of the technology footer, so nothing stands between it and the evaluation.
  EXPECT_NEAR(tail.top + 5.0, mer.top, kTol);

  // OBD rows without fault lines: one empty fault row for kinds 3 and 10 only.
  for (int tan : {3, 10, 0, 5}) {
    SCOPED_TRACE(tan);
    TanMainDataType d = TanData(tan);
    // The empty list adds OBD rows without a fault line.
    WithObd(d, {});
    const Built b = Build(d);
    EXPECT_NE(nullptr, b.First().FindText("OBD funkció teszt:"));
    EXPECT_TRUE(b.report->cdsTechDatasLErr.Active());
    // Open but without a record: whether the band prints now depends only on its setting for empty
    // data.
    EXPECT_EQ(0, b.report->cdsTechDatasLErr.RecordCount());
    const bool emptyRow = tan == 3 || tan == 10;
    // That setting is off when the form is created, so kinds 3 and 10 have to switch it on to get
    // their empty row. For 0 and 5 the band must leave no item at all, not even a rule.
    EXPECT_EQ(emptyRow, !ItemsOf(b.First(), "qrsdErrDatas").items.empty());
    EXPECT_NEAR(5.5, b.report->qrbTechTailL->Height(), kTol);
    EXPECT_NEAR(4.5, b.report->qrsdErrDatas->Height(), kTol);
  }

  // With fault lines every line prints in its own row under the heading.
  TanMainDataType d = TanData(0);
  WithObd(d, {"P0100", "P0200"});
  const Built b = Build(d);
  const BandItems head = ItemsOf(b.First(), "qrbTechHeadL");
  // The band is 24.5 high: 15.0 down to the rule checked next, and 9.5 below it.
  EXPECT_NEAR(15.0, b.report->qrbTechHeadL->Height() - 9.5, kTol);
  EXPECT_TRUE(head.HasLine(0, 15.0, 198, 0, 3));
  const Item* p1 = b.First().FindText("P0100");
  const Item* p2 = b.First().FindText("P0200");
  ASSERT_NE(nullptr, p1);
  ASSERT_NE(nullptr, p2);
  // The distance equals the height of one fault row, so the two lines stand directly below each
  // other.
  EXPECT_NEAR(4.5, p2->y - p1->y, kTol);
  // Page coordinates: the left margin of 6 plus 57 within the band.
  EXPECT_NEAR(6.0 + 57.0, p1->x, kTol);
  EXPECT_TRUE(p1->font.bold);
}

TEST(TanPrintView, EvaluationRowsShowTheirValueOnlyWhenTheyHaveOne) {
  TanMainDataType d = TanData(0);
  // The second member of a status row is a marker text; the search for it below proves that such a
  // row never prints its value.
  d.MerDatasStatusz = {{"Kipufogó", "rejtett", "Megfelelő"}};
  d.MerDatasErtek = {{"Lambda", "1,01", "Megfelelt"}};
  const Built b = Build(d);
  const TqrTanPrintView& r = *b.report;
  // Both lists end up in one dataset, the rows with values ahead of the status rows, whichever was
  // filled first by the caller.
  ASSERT_EQ(2, r.cdsMer.RecordCount());
  const BandItems rows = ItemsOf(b.First(), "qrsdMerDatas", 0);
  // The valued row first, with its value and rule at 100; the status row without either.
  const Item* lambda = rows.Text("Lambda");
  const Item* pipe = rows.Text("Kipufogó");
  ASSERT_NE(nullptr, lambda);
  ASSERT_NE(nullptr, pipe);
  EXPECT_LT(lambda->y, pipe->y);
  EXPECT_NE(nullptr, rows.Text("1,01"));
  EXPECT_EQ(nullptr, rows.Text("rejtett"));
  EXPECT_NE(nullptr, rows.Text("Megfelelő"));
  // Two rows but one MER_LINE: the rule before the value prints only together with a value and is
  // left out on the status row.
  EXPECT_EQ(1u, b.First().ItemsOf("MER_LINE").size());
  EXPECT_NEAR(5.0, r.qrsdMerDatas->Height(), kTol);
  EXPECT_NEAR(5.0, r.qrbMerHead->Height(), kTol);
  EXPECT_NEAR(6.0, r.qrbMerTail->Height(), kTol);

  // The proof sheet, validity and plaque values print 2 points larger and bold.
  const BandItems tail = ItemsOf(b.First(), "qrbMerTail");
  for (const CaptionValue* p : {&d.IgazololapSzam, &d.ErvenyessegIdo, &d.PlakettSzin}) {
    const Item* v = tail.Text(p->second);
    ASSERT_NE(nullptr, v) << p->second;
    // Compared with the report's own font and not with a fixed number, so the check still holds if
    // the base size changes. The captions keep the base size.
    EXPECT_DOUBLE_EQ(b.report->GetFont().size + 2, v->font.size);
    EXPECT_TRUE(v->font.bold);
    EXPECT_DOUBLE_EQ(b.report->GetFont().size, tail.Text(p->first)->font.size);
  }
  EXPECT_NEAR(68.0, tail.Text(d.ErvenyessegIdo.first)->x, kTol);
}

TEST(TanPrintView, NoEvaluationRowsTakeNoRoomAndReplacementKindsAddTheReason) {
  TanMainDataType d = TanData(4);
  d.MerDatasErtek.clear();
  d.MerDatasStatusz.clear();
  const Built b = Build(d);
  // Exactly zero, with no tolerance: even a small remaining height would push down what follows.
  // The footer keeps its 6.0 mm, because the proof sheet number prints with or without evaluation
  // rows.
  EXPECT_EQ(0.0, b.report->qrbMerHead->Height());
  EXPECT_EQ(0.0, b.report->qrsdMerDatas->Height());
  EXPECT_NEAR(6.0, b.report->qrbMerTail->Height(), kTol);
  EXPECT_EQ(nullptr, b.First().FindText("ÉRTÉKELÉS:"));
  EXPECT_NE(nullptr, b.First().FindText(d.IgazololapSzam.second));

  for (int tan = 0; tan <= 11; ++tan) {
    SCOPED_TRACE(tan);
    // Kinds 5 to 8 print the reason in a row of its own, which raises the footer by 5.5 mm, from
    // 6.0 to 11.5.
    const bool reason = tan >= 5 && tan <= 8;
    const TanMainDataType k = TanData(tan);
    const Built kb = Build(k);
    EXPECT_NEAR(reason ? 11.5 : 6.0, kb.report->qrbMerTail->Height(), kTol);
    const Item* v = kb.First().FindText(k.PotlasOk.second);
    EXPECT_EQ(reason, v != nullptr);
    // For the other kinds the search gives null, which is the expected result there, so the font
    // is looked at only when the text was found.
    if (v) {
      EXPECT_DOUBLE_EQ(kb.report->GetFont().size, v->font.size);
    }
  }
}

TEST(TanPrintView, RemarkLinesBreakAtABlankAmongTheLastPositionsOrCutHard) {
  // A remark line holds at most 104 characters, and a text of exactly that length stays whole.
  const std::string a104(104, 'a');
  // Makes a text of the given length with a single blank at pos, counted from 0; pos must be
  // smaller than length.
  auto blankAt = [](size_t length, size_t pos) {
    std::string s(length, 'b');
    s[pos] = ' ';
    return s;
  };
  // Its only blank is at 83, too far from the end of the line to be used, so the text is cut at
  // 104 and leaves 120 - 104 = 16 characters.
  std::string twoBlanks(120, 'c');
  twoBlanks[83] = ' ';
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  // The blank at a break is dropped: with 105 characters and a blank at 90, the first line has 90
  // and the second 105 - 91 = 14. A blank at 104, just past a full line, counts too and gives 104
  // and 130 - 105 = 25. Blanks at 50 and 83 are too early, so the cut falls at 104 and the blank
  // stays inside the line. An empty text gives no line, but a CR LF at the end adds an empty one.
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"A, blank line, B", "A\r\n\r\nB", {"A", "", "B"}},
      {"ends in CR LF", "A\r\n", {"A", ""}},
      {"exactly 104", a104, {a104}},
      {"105 with a blank at 90", blankAt(105, 90), {std::string(90, 'b'), std::string(14, 'b')}},
      {"150 without a blank", std::string(150, 'x'), {std::string(104, 'x'), std::string(46, 'x')}},
      {"120, only blank at 50", blankAt(120, 50), {blankAt(120, 50).substr(0, 104), std::string(16, 'b')}},
      {"blank at 104", blankAt(130, 104), {std::string(104, 'b'), std::string(25, 'b')}},
      {"blank at 83 and none later", twoBlanks, {twoBlanks.substr(0, 104), std::string(16, 'c')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TqrTanPrintView r;
    // The splitter is called on its own, without SetTanData or Prepare, and writes its lines into
    // the dataset passed to it.
    r.FillMegjDatas(c.text, &r.cdsMegj);
    std::vector<std::string> got;
    for (r.cdsMegj.First(); !r.cdsMegj.Eof(); r.cdsMegj.Next()) got.push_back(r.cdsMegj.Value("MEGJ_SOR"));
    EXPECT_EQ(c.lines, got);
  }
}

TEST(TanPrintView, RemarksAndSignatureBlocksHaveTheirHeights) {
  const TanMainDataType d = TanData(0);
  const Built b = Build(d);
  const TqrTanPrintView& r = *b.report;
  EXPECT_NEAR(4.5, r.qrbMegjHead->Height(), kTol);
  EXPECT_NEAR(4.5, r.qrsdMegjDatas->Height(), kTol);
  EXPECT_NEAR(30.5, r.qrbMegjSummary->Height(), kTol);
  EXPECT_NEAR(0.5, r.qrbPgFooter->Height(), kTol);
  const Item* remark = b.First().FindText("Árvíztűrő tükörfúrógép");
  ASSERT_NE(nullptr, remark);
  // A fixed-width font gives each character the same room, which is what makes breaking the
  // remarks by a character count work.
  EXPECT_EQ("Courier New", remark->font.name);
  EXPECT_NE(nullptr, b.First().FindText("Műszeres megjegyzés"));
  const BandItems sig = ItemsOf(b.First(), "qrbMegjSummary");
  const Item* place = sig.Text("(aláírás/bélyegző)");
  ASSERT_NE(nullptr, place);
  EXPECT_NEAR(11.0, place->y, kTol);
  EXPECT_NEAR(122.0, place->x, kTol);
  // From 122 the 74 mm reach 196, 2 mm before the right edge.
  EXPECT_NEAR(74.0, place->w, kTol);
  std::string dots;
  for (int i = 0; i < 36; ++i) dots += ". ";
  // The dotted line is accepted with or without its trailing blank, so the test does not depend on
  // whether that blank is kept.
  const Item* line = sig.Text(dots) ? sig.Text(dots) : sig.Text(dots.substr(0, dots.size() - 1));
  ASSERT_NE(nullptr, line);
  EXPECT_NEAR(8.0, line->y, kTol);
  EXPECT_TRUE(line->font.bold);
  EXPECT_NEAR(122.0, sig.Text(d.MuszerHitelesitesErvenyes.first)->x, kTol);
  EXPECT_NEAR(26.0, sig.Text(d.MuszerHitelesitesErvenyes.first)->y, kTol);
  // The closing rule lies at the full height of the band.
  EXPECT_TRUE(sig.HasLine(0, 30.5, 198, 0, 5));
  // The remarks' footer band with its closing rule prints right above the signature (summary).
  EXPECT_TRUE(ItemsOf(b.First(), "qrbPgFooter", sig.top - 0.5).HasLine(0, 0, 198, 0, 5));
}

TEST(TanPrintView, KindIndexOutsideTheLayoutsIsRefusedWithItsSignedValue) {
  // 12 is the first index after the last layout, 11. 255 is reported as -1, the value of the same
  // byte read as a signed number, so the message shows the signed reading.
  for (auto [tan, text] : {std::pair{12, "12"}, std::pair{255, "-1"}}) {
    SCOPED_TRACE(text);
    // A new report for each value, because a refused one is left partly built.
    TqrTanPrintView r;
    try {
      r.SetTanData(TanData(tan));
      // Reached only if nothing was thrown; it then ends the whole test. An exception of another
      // type is not caught here and fails the test too.
      FAIL() << "no error";
    } catch (const QelExceptBaseArg& e) {
      EXPECT_EQ(13, e.GetCode());
      EXPECT_EQ(std::string("Érvénytelen paraméter!\n (m_TanMainData.TanSysData.Tan, ") + text + ")", e.what());
      // File, function and line of the error are compared exactly, so a change to the reported
      // position has to be followed here.
      EXPECT_EQ("qr_TanPrintView", e.GetPosition().file);
      EXPECT_EQ("TqrTanPrintView::BuildTechDatas", e.GetPosition().function);
      EXPECT_EQ(477, e.GetPosition().line);
    }
    // Only the section title and its rule were added to the technology header.
    EXPECT_EQ(r.qrbTechHead, r.m_Band);
  }
}

TEST(TanPrintView, PageNumberFromPageTwoOnlyTitleBlockOnEveryPage) {
  const Built one = Build(TanData(0));
  ASSERT_EQ(1, one.doc->PageCount());
  EXPECT_EQ(nullptr, one.First().FindText("Oldal:"));

  TanMainDataType d = TanData(0);
  // 60 more rows of 4.8 mm need 288 mm, more than a page has left beside its margins and head
  // band, so a second page is certain. The three empty members are the results that only the
  // series table prints.
  for (int i = 0; i < 60; ++i) d.TechDatas.push_back({"Sor " + std::to_string(i), "1", "2", "3", "", "", "", "Igen"});
  const Built two = Build(d);
  ASSERT_EQ(2, two.doc->PageCount());
  const Page& p1 = two.doc->pages[0];
  const Page& p2 = two.doc->pages[1];
  EXPECT_EQ(nullptr, p1.FindText("Oldal:"));
  // The footer's top is computed from the bottom of the sheet: 297 mm of page height less a 10 mm
  // margin less the height of the band.
  const BandItems foot = ItemsOf(p2, "qrbTail", 297.0 - 10.0 - two.report->qrbTail->Height());
  const Item* caption = foot.Text("Oldal:");
  ASSERT_NE(nullptr, caption);
  EXPECT_NEAR(170.0, caption->x, kTol);
  EXPECT_NEAR(2.0, caption->y, kTol);
  const Item* number = foot.Text("2");
  ASSERT_NE(nullptr, number);
  EXPECT_TRUE(number->font.bold);
  // The number has no fixed place: it starts 2 mm after the measured end of its caption.
  EXPECT_NEAR(caption->x + caption->w + 2.0, number->x, kTol);
  for (const Page* p : {&p1, &p2}) {
    EXPECT_NE(nullptr, p->FindText(d.TanTipusCaption));
    EXPECT_NEAR(10.0, ItemsOf(*p, "qrbHead").top, kTol);
  }
  EXPECT_NE(nullptr, p1.FindText("Gépkocsi azonosító adatok"));
  EXPECT_EQ(nullptr, p2.FindText("Gépkocsi azonosító adatok"));
  // The last added row has to turn up on page 2, which shows that the rows run on to the end after
  // the page break.
  EXPECT_NE(nullptr, p2.FindText("Sor 59"));
}

TEST(TanPrintView, ReportKeepsItsOwnCopyOfTheData) {
  TanMainDataType d = TanData(0);
  TqrTanPrintView r;
  r.SetTanData(d);
  // The caller's record is changed after SetTanData and before Prepare. A report that still read
  // from it would print the new plate and no technology row.
  d.Rendszam.second = "XYZ-999";
  d.TechDatas.clear();
  const Document& doc = r.Prepare();
  EXPECT_NE(nullptr, doc.pages[0].FindText("ABC-123"));
  EXPECT_NE(nullptr, doc.pages[0].FindText("CO alapjáraton"));
}

TEST(TanPrintView, PdfReadsBackWithItsAccentsAndBlocks) {
  TanMainDataType d = TanData(3);
  WithObd(d, {"P0100"});
  const Built b = Build(d);
  // Has to run before the font check below, which reads the certificate.pdf named here.
  const std::string text = PdfText(*b.doc, std::string(ORMIDEXPRINT_TEST_OUTPUT_DIR) + "/certificate.pdf");
  for (const char* expected : {"Környezetvédelmi tanúsítvány", "Őrség Vizsgáló Kft.", "Gépkocsi azonosító adatok",
                               "Škoda", "A felülvizsgálati technológiai adatok", "CO alapjáraton",
                               "OBD funkció teszt:", "P0100", "ÉRTÉKELÉS:", "Árvíztűrő tükörfúrógép",
                               "(aláírás/bélyegző)", "Felülvizsgáló műszer:", "Hitelesítés érvényes:"}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(std::string::npos, text.find(Utf8(expected))) << text;
  }
  // Arial and Courier New print through their Liberation faces, embedded in the file.
  std::string fonts;
  // Needs the pdffonts program at this path. A result other than 0 stops the test, since its
  // output would then say nothing about the fonts.
  ASSERT_EQ(0, qeltest::RunCapturing("/usr/bin/pdffonts",
                                     {std::string(ORMIDEXPRINT_TEST_OUTPUT_DIR) + "/certificate.pdf"}, fonts));
  for (const char* face : {"LiberationSans", "LiberationSans-Bold", "LiberationMono"})
    EXPECT_NE(std::string::npos, fonts.find(face)) << fonts;
}

}  // namespace
