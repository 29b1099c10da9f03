// The instrument certificate printout. Every section lays its band out top-down from y 0 with
// the frame's row gap and text height, sets the band's height to where it ended and moves on with
// SetBand, which gives the band it leaves the printout's thick side rules.
#include "qr_TanPrintView.h"

#include "PrintBlocks_p.h"
#include "QelUtils/QelExcept.h"
#include "QelUtils/QelUtils.h"

using report::Alignment;
using namespace printblocks;

namespace {

const char kTanDecree[] =
    "A gépkocsi 7/2002. (VI. 29.) GKM-BM-KvVM együttes rendelet szerinti környezetvédelmi felülvizsgálatáról";

// Size given to the text fields of the measurement, fault-code and evaluation record tables.
constexpr int kFieldSize = 80;
// Serves both as the size of the MEGJ_SOR field and as the length at which FillMegjDatas cuts a
// remark line, so a piece fits its field. Change one use and the other must follow.
constexpr int kRemarkSize = 104;

// One column of a measurement table: its place, header caption, record field and look.
struct Column {
  long double left;
  long double width;
  std::string TechDataType::*caption;  // null: a fixed caption
  const char* field;
  Alignment align;
  bool bold;
  const char* name;
};

using Member = std::string TechDataType::*;
// Ties a record field's name to the TechDataType member that supplies its text, so that one
// filling loop can serve the three table layouts.
struct FieldOf {
  const char* name;
  Member member;
};

// Rebuilds the record table from nothing: the old fields go, the listed ones are added, and
// CreateDataSet must come before the first Append. Empty rows leave a table that has its fields
// but no records. The closing First puts the cursor back on the first record, since appending
// moves it.
void FillRows(const std::vector<TechDataType>& rows, report::RecordTable* dataSet, const std::vector<FieldOf>& fields) {
  dataSet->ClearFields();
  for (const FieldOf& f : fields) dataSet->AddField(f.name, report::FieldType::String, kFieldSize);
  dataSet->CreateDataSet();
  for (const TechDataType& row : rows) {
    dataSet->Append();
    for (const FieldOf& f : fields) dataSet->SetValue(f.name, row.*(f.member));
    dataSet->Post();
  }
  dataSet->First();
}

}  // namespace

// Creates the bands and connects them to their record tables; no certificate data is read here.
// Texts, rules and final heights come later from SetTanData.
TqrTanPrintView::TqrTanPrintView(QObject* owner) : TqrBlocksView(owner, m_TanMainData) {
  report::PageSetup& page = GetPage();
  page.bottomMargin = 10.0;
  page.paperLength = 297.0;
  page.topMargin = 10.0;
  page.paperWidth = 210.0;
  page.leftMargin = 6.0;
  page.rightMargin = 6.0;
  // This is a copy of the report font, so the new height takes effect only through the SetFont
  // below.
  report::Font font = GetFont();
  font.SetHeight(-12);
  SetFont(font);

  // The height given here is a starting value; the section builders replace it on the bands they
  // lay out.
  auto band = [this](report::BandType type, const char* name, double height) {
    report::Band* b = AddBand(type, name);
    b->SetHeight(height);
    return b;
  };
  // Connects a detail band to the records it repeats over and to the header band printed before
  // them. With printIfEmpty the band prints even when its table has no records.
  auto sub = [this](const char* name, report::RecordTable* data, report::Band* header, bool printIfEmpty) {
    report::SubDetailBand* s = AddSubDetail(name);
    s->SetHeight(10.583);
    s->SetDataSet(data);
    s->SetHeaderBand(header);
    s->SetPrintIfEmpty(printIfEmpty);
    return s;
  };
  using report::BandType;
  qrbHead = band(BandType::PageHeader, "qrbHead", 9.966);
  qrbCarDatas = band(BandType::Title, "qrbCarDatas", 9.966);
  qrbTechHead = band(BandType::GroupHeader, "qrbTechHead", 10.583);
  qrsdTechDatas = sub("qrsdTechDatas", &cdsTechDatas, qrbTechHead, true);
  qrbTechTail = band(BandType::GroupFooter, "qrbTechTail", 10.583);
  qrsdTechDatas->SetFooterBand(qrbTechTail);
  qrbTechHeadL = band(BandType::GroupHeader, "qrbTechHeadL", 10.583);
  qrsdTechDatasL = sub("qrsdTechDatasL", &cdsTechDatasL, qrbTechHeadL, false);
  // In spite of its name this is a group header: it heads the fault-code rows of qrsdErrDatas and
  // carries their title line.
  qrbTechTailL = band(BandType::GroupHeader, "qrbTechTailL", 10.583);
  // The false is provisional: BuildObdErrDatas sets the flag again from the certificate kind.
  qrsdErrDatas = sub("qrsdErrDatas", &cdsTechDatasLErr, qrbTechTailL, false);
  qrbMerHead = band(BandType::GroupHeader, "qrbMerHead", 10.583);
  // Prints even without evaluation rows, so BuildMerDatas has to hide the empty case by setting
  // the heights to 0.
  qrsdMerDatas = sub("qrsdMerDatas", &cdsMer, qrbMerHead, true);
  qrbMerTail = band(BandType::GroupFooter, "qrbMerTail", 10.583);
  qrsdMerDatas->SetFooterBand(qrbMerTail);
  qrbMegjHead = band(BandType::GroupHeader, "qrbMegjHead", 10.583);
  qrsdMegjDatas = sub("qrsdMegjDatas", &cdsMegj, qrbMegjHead, true);
  // This is the footer of the remark rows, attached by SetFooterBand below. The page footer is
  // qrbTail.
  qrbPgFooter = band(BandType::GroupFooter, "qrbPgFooter", 10.583);
  qrsdMegjDatas->SetFooterBand(qrbPgFooter);
  qrbMegjSummary = band(BandType::Summary, "qrbMegjSummary", 10.583);
  qrbTail = band(BandType::PageFooter, "qrbTail", 4.057);

  // The title names the PDF the certificate is saved to.
  SetReportTitle("Tanúsítvány");
  OnStartPage = [this](report::Report& r) { QuickRepStartPage(r); };
  qrsdMerDatas->BeforePrint = [this](report::Band& b, bool& p) { qrsdMerDatasBeforePrint(b, p); };
  qrbMegjSummary->BeforePrint = [this](report::Band& b, bool& p) { qrbMegjSummaryBeforePrint(b, p); };
  qrbMegjSummary->AfterPrint = [this](report::Band& b, bool p) { qrbMegjSummaryAfterPrint(b, p); };
  qrbPgFooter->BeforePrint = [this](report::Band& b, bool& p) { qrbPgFooterBeforePrint(b, p); };
  qrbPgFooter->AfterPrint = [this](report::Band& b, bool p) { qrbPgFooterAfterPrint(b, p); };

  // With the margins above this is 210 - 6 - 6 = 198, the W of the builders. It is computed once,
  // so the page setup has to be final before this line.
  m_ContentWidth = static_cast<long double>(page.paperWidth) - page.leftMargin - page.rightMargin;
}

TqrTanPrintView::~TqrTanPrintView() = default;

// SideRules works on the current band, so it has to run before m_Band changes. A builder must
// therefore have finished its band, height included, before it calls this. With closeCurrent false
// the band being left gets no side rules.
report::Band* TqrTanPrintView::SetBand(report::Band* band, bool closeCurrent) {
  if (closeCurrent && m_Band != nullptr) SideRules(*this, m_ContentWidth);
  m_Band = band;
  return band;
}

// Copies the data first because the builders read m_TanMainData and not the argument. Their order
// matters, as each one closes the band its predecessor left current. Call it once per report: a
// second call would append its evaluation rows to those already in cdsMer.
void TqrTanPrintView::SetTanData(const TanMainDataType& data) {
  m_TanMainData = data;
  // The page footer is filled first and then left by BuildHead with closeCurrent false, which
  // keeps it free of side rules.
  SetBand(qrbTail, false);
  CreateCaptionedSysData(170.0L, 2.0L, "Oldal:", report::SysDataType::PageNumber, "", 0, 0);
  BuildHead();
  BuildCarDatas();
  BuildTechDatas();
  BuildMerDatas();
  BuildMegjDatas();
  BuildSignature();
}

void TqrTanPrintView::BuildHead() {
  SetBand(qrbHead, false);
  BuildTitleBlock(m_TanMainData.TanTipusCaption, kTanDecree);
}

void TqrTanPrintView::BuildCarDatas() {
  SetBand(qrbCarDatas, true);
  // Kinds 3 and 10 turn on the car block's flag, which the lambda printout passes as false. The
  // same two kinds get special treatment in BuildObdErrDatas.
  const int8_t tan = m_TanMainData.TanSysData.Tan;
  BuildCarBlock(tan == 3 || tan == 10);
}

namespace {

// The header captions, the rule under them and the column rules of a single-result or OBD table
// on the current band from `top`; then the rows' texts and rules on `rows`. Answers the row height.
long double BuildRuledTable(TqrTanPrintView& r, long double top, const TechDataType& head,
                            const std::vector<Column>& columns, const std::vector<long double>& borders,
                            report::SubDetailBand* rows, report::RecordTable* data, const std::function<void()>& fill) {
  const long double g = r.m_RowGap;
  const long double W = r.m_ContentWidth;
  // The header band may already hold content above `top`, so the captions and column rules start
  // from there and not from 0.
  long double y = top + g;
  for (const Column& c : columns) r.CreateLabel(c.left, y, head.*(c.caption), "", c.width, Alignment::Center, 15.0L);
  y += 8.0L + g;
  HLine(r, 0, y, W, 3);
  y += g;
  // Has to precede the SetBand below, because it applies to the current band, which is still the
  // header.
  SetHeight(r, y);
  // Drawn once y is final, so the column rules reach the bottom of the header band and meet those
  // of the rows, which start at 0.
  for (long double x : borders) VLine(r, x, top, y - top, 1);
  // From here on everything lands on the row band, and y starts again from that band's own top.
  r.SetBand(rows, true);
  // Runs before the texts are created, so the record table already has the fields they refer to.
  fill();
  for (const Column& c : columns)
    r.CreateDBText(c.left, 0, data, c.field, c.bold ? ",,fsBold" : "", c.width, c.align, 0, c.name);
  y = r.m_TextHeight + g;
  HLine(r, 0, y, W, 1);
  // Leaves 0.3 under the thin rule, and the column rules below run through that strip to the next
  // row.
  y += 0.3L;
  SetHeight(r, y);
  for (long double x : borders) VLine(r, x, 0, y, 1);
  return y;
}

}  // namespace

long double TqrTanPrintView::BuildTechTable(long double top) {
  const long double W = m_ContentWidth;
  // Column texts keep 2 clear of the rules on both sides: the second runs from 62 to 88 between
  // rules at 60 and 90. The last is 198 - 154 = 44 wide and ends at 196. Headings and values use
  // the same members, so a change here must be matched in FillTechTable.
  const std::vector<Column> columns = {
      {2, 56, &TechDataType::Col0, "MTIP_NEV", Alignment::Left, false, "T_MTIP_NEV"},
      {62, 26, &TechDataType::Col1, "GYA_ERTEK", Alignment::Left, true, "T_GYA_ERTEK"},
      {92, 26, &TechDataType::Col2, "GYA_ERTEK_FHAT", Alignment::Left, true, "T_GYA_ERTEK_FHAT"},
      {122, 26, &TechDataType::Col3, "MEE_EREDMENY", Alignment::Right, true, "T_MEE_EREDMENY"},
      {152, W - 154, &TechDataType::Col7, "MEE_SIKERES", Alignment::Center, true, "T_MEE_SIKERES"}};
  return BuildRuledTable(*this, top, m_TanMainData.TechData, columns, {60, 90, 120, 150}, qrsdTechDatas, &cdsTechDatas,
                         [this] { FillTechTable(m_TanMainData.TechDatas, &cdsTechDatas); });
}

long double TqrTanPrintView::BuildTechTableObd(long double top) {
  const long double W = m_ContentWidth;
  // Col6 holds the MEH_HELYE text here, while in the series table it is the fourth result. The
  // column order differs from the member order, so the pairs here and in FillTechTableObd must
  // agree by name, not by position.
  const std::vector<Column> columns = {
      {2, 51, &TechDataType::Col0, "MTIP_NEV", Alignment::Left, false, "TL_MTIP_NEV"},
      {57, 19, &TechDataType::Col6, "MEH_HELYE", Alignment::Center, true, "TL_MEH_HELYE"},
      {80, 28, &TechDataType::Col1, "GYA_ERTEK", Alignment::Left, true, "TL_GYA_ERTEK"},
      {112, 31, &TechDataType::Col2, "GYA_ERTEK_FHAT", Alignment::Left, true, "TL_GYA_ERTEK_FHAT"},
      {147, 21, &TechDataType::Col3, "MEE_EREDMENY", Alignment::Right, true, "TL_MEE_EREDMENY"},
      {172, W - 174, &TechDataType::Col7, "MEE_SIKERES", Alignment::Center, true, "TL_MEE_SIKERES"}};
  const TanOBDDataType& obd = m_TanMainData.TanOBDData;
  // Capturing obd by reference is sound because BuildRuledTable calls the function before it
  // returns.
  return BuildRuledTable(*this, top, obd.TechData, columns, {55, 78, 110, 145, 170}, qrsdTechDatasL, &cdsTechDatasL,
                         [this, &obd] { FillTechTableObd(obd.TechDatas, &cdsTechDatasL); });
}

long double TqrTanPrintView::BuildTechTableSeries(long double top) {
  const long double W = m_ContentWidth;
  const long double g = m_RowGap;
  const long double h = m_TextHeight;
  const TechDataType& head = m_TanMainData.TechData;
  long double y = top + g;
  // The fourth place, 112 to 168, is the group caption over the four result sub-columns; it takes
  // its text from Col3.
  const std::pair<long double, long double> places[] = {{2, 56}, {62, 21}, {87, 21}, {112, 56}, {172, W - 174}};
  const std::string* captions[] = {&head.Col0, &head.Col1, &head.Col2, &head.Col3, &head.Col7};
  for (int i = 0; i < 5; ++i)
    CreateLabel(places[i].first, y, *captions[i], "", places[i].second, Alignment::Center, 15.0L);
  // The four result sub-columns under the group caption; their rules run past the header band.
  const long double y2 = y + h + g;
  // Runs from 110 to 170, exactly between the rules that enclose the result group.
  HLine(*this, 110, y2, 60, 1);
  const char* subCaptions[] = {"0", "(n-2)", "(n-1)", "n"};
  // Gives lefts of 112, 127, 142 and 157, the same as those of the four MEE_EREDM texts on the row
  // band. Move one set and the other must move too.
  for (int i = 0; i < 4; ++i) CreateLabel(112 + 15 * i, y2, subCaptions[i], "", 11, Alignment::Center, 0);
  for (long double x : {125.0L, 140.0L, 155.0L}) VLine(*this, x, y2, h + 2 * g, 1);
  HLine(*this, 0, top + g + 8.0L, W, 1);
  y = top + 8.0L + 2 * g;
  SetHeight(*this, y);
  // Only the outer column rules start at `top`; those at 125, 140 and 155 begin under the group
  // caption so that they do not cross it.
  for (long double x : {60.0L, 85.0L, 110.0L, 170.0L}) VLine(*this, x, top, y - top, 1);

  SetBand(qrsdTechDatas, true);
  FillTechTableSeries(m_TanMainData.TechDatas, &cdsTechDatas);
  const struct {
    long double left, width;
    const char* field;
    Alignment align;
    bool bold;
  } texts[] = {
      {2, 56, "MTIP_NEV", Alignment::Left, false},        {62, 21, "GYA_ERTEK", Alignment::Left, true},
      {87, 21, "GYA_ERTEK_FHAT", Alignment::Left, true},  {112, 11, "MEE_EREDM_0", Alignment::Right, true},
      {127, 11, "MEE_EREDM_N_2", Alignment::Right, true}, {142, 11, "MEE_EREDM_N_1", Alignment::Right, true},
      {157, 11, "MEE_EREDM_N", Alignment::Right, true},   {172, W - 174, "MEE_SIKERES", Alignment::Center, true}};
  for (const auto& t : texts)
    CreateDBText(t.left, 0, &cdsTechDatas, t.field, t.bold ? ",,fsBold" : "", t.width, t.align, 0);
  y = h + g;
  HLine(*this, 0, y, W, 1);
  y += g;
  SetHeight(*this, y);
  // On the rows the sub-column rules run the full height, beside the outer ones.
  for (long double x : {60.0L, 85.0L, 110.0L, 125.0L, 140.0L, 155.0L, 170.0L}) VLine(*this, x, 0, y, 1);
  return y;
}

void TqrTanPrintView::FillTechTable(const std::vector<TechDataType>& rows, report::RecordTable* dataSet) {
  FillRows(rows, dataSet,
           {{"MTIP_NEV", &TechDataType::Col0},
            {"GYA_ERTEK", &TechDataType::Col1},
            {"GYA_ERTEK_FHAT", &TechDataType::Col2},
            {"MEE_EREDMENY", &TechDataType::Col3},
            {"MEE_SIKERES", &TechDataType::Col7}});
}

// Here Col3 to Col6 are four successive results, under the sub-captions 0, (n-2), (n-1) and n. In
// the single-result table Col3 alone is the result.
void TqrTanPrintView::FillTechTableSeries(const std::vector<TechDataType>& rows, report::RecordTable* dataSet) {
  FillRows(rows, dataSet,
           {{"MTIP_NEV", &TechDataType::Col0},
            {"GYA_ERTEK", &TechDataType::Col1},
            {"GYA_ERTEK_FHAT", &TechDataType::Col2},
            {"MEE_EREDM_0", &TechDataType::Col3},
            {"MEE_EREDM_N_2", &TechDataType::Col4},
            {"MEE_EREDM_N_1", &TechDataType::Col5},
            {"MEE_EREDM_N", &TechDataType::Col6},
            {"MEE_SIKERES", &TechDataType::Col7}});
}

void TqrTanPrintView::FillTechTableObd(const std::vector<TechDataType>& rows, report::RecordTable* dataSet) {
  FillRows(rows, dataSet,
           {{"MTIP_NEV", &TechDataType::Col0},
            {"MEH_HELYE", &TechDataType::Col6},
            {"GYA_ERTEK", &TechDataType::Col1},
            {"GYA_ERTEK_FHAT", &TechDataType::Col2},
            {"MEE_EREDMENY", &TechDataType::Col3},
            {"MEE_SIKERES", &TechDataType::Col7}});
}

void TqrTanPrintView::BuildTechDatas() {
  const long double W = m_ContentWidth;
  const long double g = m_RowGap;
  const long double h = m_TextHeight;
  SetBand(qrbTechHead, true);
  CreateLabel(2.0L, 0, "A felülvizsgálati technológiai adatok", ",,fsBold", W - 4.0L, Alignment::Left, 0);
  long double y = h + g;
  HLine(*this, 0, y, W, 3);
  const int tan = m_TanMainData.TanSysData.Tan;
  // Kinds run from 0 to 11. Another value throws before a table is chosen, which ends SetTanData
  // with the later bands not built.
  if (tan < 0 || tan > 11)
    throw QelExceptBaseArg(13, QelErrPos("qr_TanPrintView", "TqrTanPrintView::BuildTechDatas", 477),
                           StrVector() << "m_TanMainData.TanSysData.Tan" << tan);
  // Kinds 4, 6, 8 and 11 print the four-result table; 0 to 3, 5, 7, 9 and 10 print the
  // single-result one. Both fill qrsdTechDatas and cdsTechDatas, so exactly one of them may run
  // per report.
  if (tan == 4 || tan == 6 || tan == 8 || tan == 11)
    BuildTechTableSeries(y);
  else
    BuildTechTable(y);

  // The table builder left qrsdTechDatas current, and this call gives it its side rules.
  SetBand(qrbTechTail, true);
  y = g;
  const TanSysDataType& sys = m_TanMainData.TanSysData;
  Pair(*this, 2.0L, y, sys.Adatbazis);
  Pair(*this, 62.0L, y, sys.Verzioszam);
  Pair(*this, 127.0L, y, sys.GkAzonositoSzam);
  y += h + g;
  HLine(*this, 0, y, W, 3);
  VLine(*this, 60.0L, 0, y, 1);
  VLine(*this, 125.0L, 0, y, 1);
  SetHeight(*this, y);
  // A page without OBD rows leaves the OBD and fault-code bands unbuilt; they print nothing.
  if (!m_TanMainData.TanOBDData.TechDatas.empty()) BuildObdDatas();
}

// Called only when there is at least one OBD row. It stacks three parts on one header band: the
// test line, the scope line and the table headings.
void TqrTanPrintView::BuildObdDatas() {
  const long double W = m_ContentWidth;
  const long double g = m_RowGap;
  const long double h = m_TextHeight;
  const TanOBDDataType& obd = m_TanMainData.TanOBDData;
  long double y = g;
  // Start of the ruled part being laid out. Its column rules run from here to y, so they can be
  // drawn only when y has reached the part's end.
  long double top = 0;
  SetBand(qrbTechHeadL, true);
  CreateLabel(2.0L, y, "OBD funkció teszt:", ",,fsBold", 0, Alignment::Left, 0);
  Pair(*this, 62.0L, y, obd.ObdVizsgalhato);
  Pair(*this, 122.0L, y, obd.ObdVizsgalt);
  y += h + g;
  HLine(*this, 0, y, W, 1);
  VLine(*this, 60.0L, top, y - top, 1);
  VLine(*this, 120.0L, top, y - top, 1);
  y += g;
  Pair(*this, 2.0L, y, obd.ObdVizsgalatTerjedelme);
  y += h + g;
  HLine(*this, 0, y, W, 3);
  // Moved past the scope line, which has no column rules, so that the next rule at 60 starts below
  // it.
  top = y;
  y += g;
  CreateLabel(2.0L, y, obd.TechCaption, ",,fsBold", 0, Alignment::Left, 0);
  Pair(*this, 62.0L, y, obd.LambdaSzondaMeresiMod);
  y += h + g;
  VLine(*this, 60.0L, top, y - top, 1);
  HLine(*this, 0, y, W, 3);
  // Continues on the same header band from y and sets its height, which is why none is set here.
  // It leaves qrsdTechDatasL current.
  BuildTechTableObd(y);
  SetBand(qrbTechTailL, true);
  BuildObdErrDatas(0.0L);
}

// Expects qrbTechTailL to be current. `top` is the offset on the header band and on the row band
// alike; the caller passes 0.
void TqrTanPrintView::BuildObdErrDatas(long double top) {
  const long double W = m_ContentWidth;
  const long double g = m_RowGap;
  const long double h = m_TextHeight;
  const TanOBDDataType& obd = m_TanMainData.TanOBDData;
  const long double x = top;
  HLine(*this, 0, x, W, 3);
  long double y = x + g;
  CreateLabel(2.0L, y, obd.ErrTitle, ",,fsBold", 0, Alignment::Left, 0);
  Pair(*this, 57.0L, y, {obd.ErrCaption, obd.ErrValue});
  CreateLabel(172.0L, y, obd.HibataroloEredmeny, ",,fsBold", W - 174.0L, Alignment::Center, 0);
  y += h + g;
  HLine(*this, 0, y, W, 1);
  y += g;
  SetHeight(*this, y);
  VLine(*this, 55.0L, x, y - x, 1);
  FillErrDatas(obd.ErrDatas, &cdsTechDatasLErr);
  SetBand(qrsdErrDatas, true);
  // Kinds 3 and 10 print an empty fault-code row when the instrument read none.
  const int tan = m_TanMainData.TanSysData.Tan;
  // Replaces the false from the constructor. For example, kind 3 without fault codes still prints
  // one row, while kind 5 prints none.
  qrsdErrDatas->SetPrintIfEmpty(tan == 3 || tan == 10);
  y = x;
  // Starts at 57, under the caption pair of the header. The rows have no rule between them, so
  // several codes read as one block.
  CreateDBText(57.0L, y, &cdsTechDatasLErr, "ERR_NEV", ",,fsBold", 0, Alignment::Left, 0);
  y += h + g;
  SetHeight(*this, y);
  VLine(*this, 55.0L, x, y - x, 1);
}

void TqrTanPrintView::BuildMerDatas() {
  const long double W = m_ContentWidth;
  const long double g = m_RowGap;
  const long double h = m_TextHeight;
  SetBand(qrbMerHead, true);
  HLine(*this, 0, 0, W, 3);
  long double y = g;
  CreateLabel(2.0L, y, "ÉRTÉKELÉS:", ",,fsBold", 0, Alignment::Left, 0);
  y += h + g;
  // Rows with a value come first and status-only rows after them, both in cdsMer. The order of the
  // calls is the order of printing.
  FillMerDatas(m_TanMainData.MerDatasErtek, &cdsMer, true);
  FillMerDatas(m_TanMainData.MerDatasStatusz, &cdsMer, false);
  // Without evaluation rows the heading and the row take no room.
  const bool rows = cdsMer.RecordCount() > 0;
  SetHeight(*this, rows ? y : 0);

  SetBand(qrsdMerDatas, true);
  HLine(*this, 0, 0, W, 2);
  y = g;
  CreateDBText(2.0L, y, &cdsMer, "SVT_NEV", "", 0, Alignment::Left, 0);
  // MER_DATA here and MER_LINE below are the names by which qrsdMerDatasBeforePrint finds the two
  // items to hide. A rename has to be made in both places.
  CreateDBText(102.0L, y, &cdsMer, "SUV_ERTEK", ",,fsBold", 46.0L, Alignment::Center, 0, "MER_DATA");
  CreateDBText(152.0L, y, &cdsMer, "SUB_STATUSZ", ",,fsBold", W - 154.0L, Alignment::Center, 0);
  y += h + g;
  VLine(*this, 100.0L, 0, y, 1, "MER_LINE");
  VLine(*this, 150.0L, 0, y, 1);
  SetHeight(*this, rows ? y : 0);

  SetBand(qrbMerTail, true);
  SetHeight(*this, BuildMerTail(0.0L));
}

// Answers the height the band needs and leaves setting it to the caller.
long double TqrTanPrintView::BuildMerTail(long double top) {
  const long double W = m_ContentWidth;
  const long double g = m_RowGap;
  // Half a millimetre more than a normal row, to make room for the enlarged values.
  const long double rowHeight = m_TextHeight + 0.5L;
  // With W = 198 the rules fall at 66 and 132, and the three pairs start at 2, 68 and 134.
  const long double a = W / 3;
  const long double b = 2 * a;
  const long double x = top;
  HLine(*this, 0, x, W, 2);
  long double y = x + g;
  // The proof sheet, validity and plaque colour print 2 points larger than the report font.
  for (const auto& [left, pair] :
       {std::pair{2.0L, &m_TanMainData.IgazololapSzam}, std::pair{a + 2.0L, &m_TanMainData.ErvenyessegIdo},
        std::pair{b + 2.0L, &m_TanMainData.PlakettSzin}}) {
    report::Label* value = Pair(*this, left, y, *pair);
    value->GetFont().size += 2;
  }
  y += rowHeight + g;
  VLine(*this, a, x, y - x, 1);
  VLine(*this, b, x, y - x, 1);
  const int tan = m_TanMainData.TanSysData.Tan;
  // Kinds 5 to 8 get one more row, for PotlasOk. This is independent of the table choice: 5 and 7
  // print single results, 6 and 8 the series.
  if (tan >= 5 && tan <= 8) {
    HLine(*this, 0, y, W, 2);
    y += g;
    Pair(*this, 2.0L, y, m_TanMainData.PotlasOk);
    y += rowHeight + g;
  }
  return y + g;
}

void TqrTanPrintView::BuildMegjDatas() {
  const long double W = m_ContentWidth;
  const long double g = m_RowGap;
  const long double h = m_TextHeight;
  SetBand(qrbMegjHead, true);
  HLine(*this, 0, 0, W, 3);
  const long double y = g;
  CreateLabel(2.0L, y, m_TanMainData.Megjegyzes.first, ",,fsBold", 0, Alignment::Left, 0);
  SetHeight(*this, y + h);
  SetBand(qrsdMegjDatas, true);
  FillMegjDatas(m_TanMainData.Megjegyzes.second, &cdsMegj);
  // In a fixed-pitch face, lines cut by length in FillMegjDatas come out with a predictable width.
  CreateDBText(2.0L, 0.0L, &cdsMegj, "MEGJ_SOR", "Courier New", W - 4.0L, Alignment::Left, 0);
  SetHeight(*this, h + g);
}

void TqrTanPrintView::BuildSignature() {
  const long double W = m_ContentWidth;
  const long double g = m_RowGap;
  const long double h = m_TextHeight;
  const TanMainDataType& d = m_TanMainData;
  SetBand(qrbMegjSummary, true);
  HLine(*this, 0, 0, W, 3);
  long double y = g;
  Pair(*this, 2.0L, y, d.TanusitvanyadoNev);
  y += h + g;
  // The left part ends at 120; the area from there to the right edge is kept for the signature and
  // stamp.
  HLine(*this, 0, y, 120.0L, 1);
  y += g;
  Pair(*this, 2.0L, y, d.TanusitvanyadoAzon);
  y += h + g;
  HLine(*this, 0, y, 120.0L, 1);
  y += g;
  Pair(*this, 2.0L, y, d.FelulvizsgKezdet);
  // Advances by the gap alone, so the signature caption stands beside the last pair on the left
  // and not on a row of its own.
  y += g;
  CreateLabel(122.0L, y, "(aláírás/bélyegző)", "", W - 124.0L, Alignment::Center, 0);
  std::string dots;
  for (int i = 0; i < 36; ++i) dots += ". ";
  // The dotted line is placed 3 above its caption.
  CreateLabel(122.0L, y - 3.0L, dots, ",,fsBold", W - 124.0L, Alignment::Center, 0);
  y += h + g;
  VLine(*this, 120.0L, 0, y, 1);
  HLine(*this, 0, y, W, 3);
  y += g;
  // Takes the y to start from and answers the y below the rows it drew, from which the closing
  // rule and the band height follow.
  y = InstrumentRows(*this, {W, g, h}, d, y);
  HLine(*this, 0, y, W, 5);
  SetHeight(*this, y);

  // Built last, yet it prints after the remark rows as their footer: the order of building does
  // not decide where a band appears.
  SetBand(qrbPgFooter, true);
  HLine(*this, 0, 0, W, 5);
  SetHeight(*this, g);
  // The closing rule's band keeps no side rules: nothing is current after the build.
  m_Band = nullptr;
}

void TqrTanPrintView::FillErrDatas(const std::vector<std::string>& lines, report::RecordTable* dataSet) {
  dataSet->ClearFields();
  dataSet->AddField("ERR_NEV", report::FieldType::String, kFieldSize);
  dataSet->CreateDataSet();
  for (const std::string& line : lines) {
    dataSet->Append();
    dataSet->SetValue("ERR_NEV", line);
    dataSet->Post();
  }
  dataSet->First();
}

// Unlike the other fill methods it does not clear the fields, because BuildMerDatas calls it twice
// on one table. hasValue is stored with each record, and qrsdMerDatasBeforePrint reads it back row
// by row.
void TqrTanPrintView::FillMerDatas(const std::vector<MerDataType>& rows, report::RecordTable* dataSet, bool hasValue) {
  // The first call defines the record table; a later one appends to its records.
  if (dataSet->FieldCount() == 0) {
    for (const char* field : {"SVT_NEV", "SUV_ERTEK", "SUB_STATUSZ"})
      dataSet->AddField(field, report::FieldType::String, kFieldSize);
    dataSet->AddField("SUB_ERTEK_VAN", report::FieldType::Boolean);
    dataSet->CreateDataSet();
  }
  for (const MerDataType& row : rows) {
    dataSet->Append();
    dataSet->SetValue("SVT_NEV", row.SvtNev);
    dataSet->SetValue("SUV_ERTEK", row.SuvErtek);
    dataSet->SetValue("SUB_STATUSZ", row.SubStatusz);
    dataSet->SetBool("SUB_ERTEK_VAN", hasValue);
    dataSet->Post();
  }
}

void TqrTanPrintView::FillMegjDatas(const std::string& text, report::RecordTable* dataSet) {
  dataSet->ClearFields();
  dataSet->AddField("MEGJ_SOR", report::FieldType::String, kRemarkSize);
  dataSet->CreateDataSet();
  StrVector lines;
  qelutils::Split(text, lines, std::string("\r\n"), false, 0);
  auto add = [dataSet](const std::string& line) {
    dataSet->Append();
    dataSet->SetValue("MEGJ_SOR", line);
    dataSet->Post();
  };
  // Taken by value because the loop below eats the line from the front.
  for (std::string line : lines) {
    // A cut falls at the last blank among the first 105 bytes when it lies at 84 or later (the
    // blank is dropped); otherwise the line is cut hard after 104 bytes and loses nothing.
    while (line.size() > static_cast<size_t>(kRemarkSize)) {
      // Position 104 is included so that a full 104-byte piece followed by a blank is kept whole.
      // That index exists, as the line is longer than 104 here.
      size_t cut = line.find_last_of(' ', kRemarkSize);
      // In a 120-byte line with its last such blank at 90, the first record gets 90 bytes and 29
      // remain. If that blank is at 60, the cut is at 104 and 16 remain. A pass takes at least 84
      // bytes, so the loop ends.
      if (cut == std::string::npos || cut < 84) cut = kRemarkSize;
      add(line.substr(0, cut));
      // After a hard cut the byte at `cut` cannot be a blank, since the search would have found
      // it, so the test drops blanks only at word breaks.
      line.erase(0, line[cut] == ' ' ? cut + 1 : cut);
    }
    // The rest, at most 104 bytes; a line that was short from the start comes here unchanged.
    add(line);
  }
  dataSet->First();
}

// The first page prints without the footer, and so without its page number; later pages show it.
void TqrTanPrintView::QuickRepStartPage(report::Report& sender) { qrbTail->SetEnabled(sender.PageNumber() > 1); }

void TqrTanPrintView::qrsdMerDatasBeforePrint(report::Band&, bool&) {
  // The band prints even without records, so the record number is tested first and the field is
  // not read when there is no current record.
  const bool hasValue = cdsMer.RecNo() >= 0 && cdsMer.AsBool("SUB_ERTEK_VAN");
  // Set in both directions for each row, because the items keep their state: a status-only row
  // would otherwise leave them hidden for a later row with a value.
  m_Printables.at("MER_DATA")->SetEnabled(hasValue);
  m_Printables.at("MER_LINE")->SetEnabled(hasValue);
}

void TqrTanPrintView::qrbMegjSummaryBeforePrint(report::Band&, bool&) {}
void TqrTanPrintView::qrbPgFooterBeforePrint(report::Band&, bool&) {}
void TqrTanPrintView::qrbMegjSummaryAfterPrint(report::Band&, bool) {}
void TqrTanPrintView::qrbPgFooterAfterPrint(report::Band&, bool) {}
