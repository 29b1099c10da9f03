// The lambda-calculation check printout. Every band it fills gets the printout's thick side
// rules when the next one becomes current; the last switch makes no band current.
#include "qr_LambdaPrintView.h"

#include "PrintBlocks_p.h"

using report::Alignment;
using namespace printblocks;

namespace {

const char kLambdaDecree[] =
    "A gépkocsi 7/2002. (VI.29.) GKM-BM-KvVM együttes rendelet szerinti környezetvédelmi felülvizsgálatáról";

template <class Row>
void FillTwoFields(const std::vector<Row>& rows, report::RecordTable* dataSet, const char* first, const char* second,
                   std::string Row::*firstText, std::string Row::*secondText) {
  dataSet->ClearFields();
  dataSet->AddField(first, report::FieldType::String, 80);
  dataSet->AddField(second, report::FieldType::String, 80);
  dataSet->CreateDataSet();
  for (const Row& row : rows) {
    dataSet->Append();
    dataSet->SetValue(first, row.*firstText);
    dataSet->SetValue(second, row.*secondText);
    dataSet->Post();
  }
  dataSet->First();
}

}  // namespace

TqrLambdaPrintView::TqrLambdaPrintView(QObject* owner) : TqrBlocksView(owner, m_LambdaMainData) {
  report::PageSetup& page = GetPage();
  page.leftMargin = 6.0;
  page.rightMargin = 6.0;
  report::Font font = GetFont();
  font.SetHeight(-12);
  SetFont(font);
  using report::BandType;
  qrbHead = AddBand(BandType::PageHeader, "qrbHead");
  qrbCarDatas = AddBand(BandType::Title, "qrbCarDatas");
  qrbLambdaHeader = AddBand(BandType::GroupHeader, "qrbLambdaHeader");
  qrsdLambda = AddSubDetail("qrsdLambda");
  qrsdLambda->SetDataSet(&cdsLambdaMeasure);
  qrsdLambda->SetHeaderBand(qrbLambdaHeader);
  qrbLambdaConstHeader = AddBand(BandType::GroupHeader, "qrbLambdaConstHeader");
  qrsdLambdaConst = AddSubDetail("qrsdLambdaConst");
  qrsdLambdaConst->SetDataSet(&cdsLambdaConst);
  qrsdLambdaConst->SetHeaderBand(qrbLambdaConstHeader);
  // No record table: prints once.
  qrsdLambdaCheck = AddSubDetail("qrsdLambdaCheck");
  qrbTail = AddBand(BandType::Summary, "qrbTail");
  for (report::SubDetailBand* sub : {qrsdLambda, qrsdLambdaConst, qrsdLambdaCheck}) sub->SetPrintIfEmpty(true);
  m_ContentWidth = static_cast<long double>(page.paperWidth) - page.leftMargin - page.rightMargin;
}

TqrLambdaPrintView::~TqrLambdaPrintView() = default;

report::Band* TqrLambdaPrintView::SetBand(report::Band* band) {
  if (m_Band != nullptr) SideRules(*this, m_ContentWidth);
  m_Band = band;
  return band;
}

void TqrLambdaPrintView::SetLambdaData(const LambdaMainDataType& data) {
  if (&data != &m_LambdaMainData) m_LambdaMainData = data;
  BuildHead();
  BuildCarDatas();
  BuildMeasureDatas();
  BuildConstDatas();
  BuildCheckDatas();
  BuildSignature();
}

void TqrLambdaPrintView::BuildHead() {
  SetBand(qrbHead);
  BuildTitleBlock("Lambda számítás ellenőrzés", kLambdaDecree);
}

void TqrLambdaPrintView::BuildCarDatas() {
  SetBand(qrbCarDatas);
  BuildCarBlock(false);
}

namespace {

// A two-column table of `right` mm from the band's left edge, split at `split`: on the header band
// (current) the headings under the rule at 4.5 between the rules down to 9.5; on the row band
// one row per record, the first field from 2 and the second in bold after the split (centred on
// `valueWidth`, or in its own width when 0), 5 mm high. The second heading is centred on
// `headWidth` after the split.
struct TwoColumns {
  long double split, right, headWidth, valueWidth;
  report::RecordTable* data;
  const char *first, *second;
};

void TwoColumnHeader(TqrLambdaPrintView& r, const TwoColumns& t, const std::string& head0, const std::string& head1) {
  HLine(r, 0, 4.5L, r.m_ContentWidth, 3);
  r.CreateLabel(2, 5, head0, "", t.split - 4, Alignment::Center, 0);
  r.CreateLabel(t.split + 2, 5, head1, "", t.headWidth, Alignment::Center, 0);
  VLine(r, t.split, 4.5L, 5, 1);
  VLine(r, t.right, 4.5L, 5, 3);
  HLine(r, 0, 9.5L, t.right, 3);
  SetHeight(r, 9.5L);
}

void TwoColumnRows(TqrLambdaPrintView& r, const TwoColumns& t) {
  r.CreateDBText(2, 0.5L, t.data, t.first, "", 0, Alignment::Left, 0);
  r.CreateDBText(t.split + 2, 0.5L, t.data, t.second, ",,fsBold", t.valueWidth,
                 t.valueWidth > 0 ? Alignment::Center : Alignment::Left, 0);
  VLine(r, t.split, 0, 5, 1);
  VLine(r, t.right, 0, 5, 3);
  HLine(r, 0, 5, t.right, 3);
  SetHeight(r, 5);
}

}  // namespace

void TqrLambdaPrintView::BuildMeasureDatas() {
  const TwoColumns table{95, 125, 26, 26, &cdsLambdaMeasure, "NEV", "ERTEK"};
  SetBand(qrbLambdaHeader);
  CreateLabel(2, 0, "Mért adatok", ",,fsBold", 0, Alignment::Left, 0);
  TwoColumnHeader(*this, table, m_LambdaMainData.MeasureHead.Nev, m_LambdaMainData.MeasureHead.Ertek);
  SetBand(qrsdLambda);
  FillMeasureDataSet(m_LambdaMainData.MeasureDatas, &cdsLambdaMeasure);
  TwoColumnRows(*this, table);
}

void TqrLambdaPrintView::BuildConstDatas() {
  const TwoColumns table{45, 95, 41, 0, &cdsLambdaConst, "FIRST", "SECOND"};
  SetBand(qrbLambdaConstHeader);
  HLine(*this, 0, 0, m_ContentWidth, 3);
  report::Label* title = CreateLabel(2, 0, "Lambda számítási állandók ", ",,fsBold", 0, Alignment::Left, 0);
  // The decree reference starts where the bold title, its trailing blank included, ends.
  CreateLabel(static_cast<long double>(title->Left()) + title->Width(), 0, "(7/2002. rendelet 1.10.5.1.4. szerint)", "",
              0, Alignment::Left, 0);
  // The constants' second column has no heading.
  m_LambdaMainData.ConstHead.second.clear();
  TwoColumnHeader(*this, table, m_LambdaMainData.ConstHead.first, m_LambdaMainData.ConstHead.second);
  SetBand(qrsdLambdaConst);
  FillConstDataSet(m_LambdaMainData.ConstDatas, &cdsLambdaConst);
  TwoColumnRows(*this, table);
}

void TqrLambdaPrintView::BuildCheckDatas() {
  const long double W = m_ContentWidth;
  SetBand(qrsdLambdaCheck);
  auto row = [this](long double y, const CaptionValue& pair) {
    CreateLabel(2, y, pair.first, "", 0, Alignment::Left, 0);
    CreateLabel(97, y, pair.second, ",,fsBold", 0, Alignment::Left, 0);
  };
  // The accuracy half has its rows 1 mm under their rules, not 0.5 mm, and its separator starts
  // 0.5 mm under its rule: the form's own placing.
  const struct Half {
    const char* title;
    const LambdaCompanyType* company;
    long double titleRule, rows[4], rules[3], separator;
  } halves[] = {
      {"Hitelesítési adatok", &m_LambdaMainData.HitelesitesCompany, 0, {5.5L, 10.5L, 15.5L, 20.5L}, {10, 15, 20}, 5},
      {"Pontosság ellenőrzés adatok",
       &m_LambdaMainData.PontossagCompany,
       25,
       {31, 36, 41, 46},
       {35.5L, 40.5L, 45.5L},
       30.5L}};
  for (const Half& half : halves) {
    HLine(*this, 0, half.titleRule, W, 3);
    CreateLabel(2, half.titleRule + 0.5L, half.title, ",,fsBold", 0, Alignment::Left, 0);
    HLine(*this, 0, half.titleRule + 5, W, 3);
    const CaptionValue* pairs[] = {&half.company->Nev, &half.company->Cim, &half.company->Ervenyes,
                                   &half.company->Vegezte};
    for (int i = 0; i < 4; ++i) {
      row(half.rows[i], *pairs[i]);
      if (i < 3) HLine(*this, 0, half.rules[i], W, 1);
    }
    VLine(*this, 95, half.separator, 20, 1);
  }
  SetHeight(*this, 50.5L);
}

void TqrLambdaPrintView::BuildSignature() {
  const long double W = m_ContentWidth;
  const long double g = m_RowGap;
  const long double h = m_TextHeight;
  SetBand(qrbTail);
  HLine(*this, 0, 0, W, 3);
  long double y = InstrumentRows(*this, {W, g, h}, m_LambdaMainData, g);
  HLine(*this, 0, y, W, 2);
  y += g;
  Pair(*this, 2.0L, y, m_LambdaMainData.FelulvizsgVege);
  y += h + 2 * g;
  HLine(*this, 0, y, W, 5);
  SetHeight(*this, y);
  SetBand(nullptr);
}

void TqrLambdaPrintView::FillMeasureDataSet(const std::vector<LambdaMeasureType>& rows, report::RecordTable* dataSet) {
  FillTwoFields(rows, dataSet, "NEV", "ERTEK", &LambdaMeasureType::Nev, &LambdaMeasureType::Ertek);
}

void TqrLambdaPrintView::FillConstDataSet(const std::vector<CaptionValue>& rows, report::RecordTable* dataSet) {
  FillTwoFields(rows, dataSet, "FIRST", "SECOND", &CaptionValue::first, &CaptionValue::second);
}
