// The first-registration printout's layout in millimetres inside its bands, the paragraph made of
// plain and bold runs, captions that push their values 2 mm after their end and the rows' table.
#include "qr_EForgPrintView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "Report/Band.h"
#include "Report/Font.h"
#include "Report/Printables.h"

namespace {

constexpr double kEForgGap = 2.0;

report::Label* EForgLabel(report::Band* band, const std::string& name, double left, double top,
                          const std::string& caption, const report::Font& font = report::MakeFont("Arial", 10)) {
  report::Label* label = band->AddLabel(left, top, caption, name);
  label->SetFont(font);
  label->SetTransparent(false);
  label->SetColor(report::clWhite);
  label->SetWordWrap(true);
  return label;
}

report::Label* EForgFixed(report::Band* band, const char* name, double left, double top, double width,
                          const std::string& caption, report::Alignment align, const report::Font& font) {
  report::Label* label = EForgLabel(band, name, left, top, caption, font);
  label->SetAutoSize(false);
  label->SetBounds(left, top, width, 4.5);
  label->SetAlignment(align);
  return label;
}

// A caption named after its value label plus "Text", then the value label, which shows its own name
// until it is filled.
struct EForgPairRow {
  const char* valueName;
  const char* caption;
  double top;
};

void EForgPair(report::Band* band, const EForgPairRow& row, double left, double valueLeft,
               const report::Font& captionFont = report::MakeFont("Arial", 10),
               const report::Font& valueFont = report::MakeFont("Arial", 10)) {
  EForgLabel(band, std::string(row.valueName) + "Text", left, row.top, row.caption, captionFont);
  EForgLabel(band, row.valueName, valueLeft, row.top, row.valueName, valueFont);
}

// Pairs under one another, the captions at one left edge and the values at another.
void EForgPairs(report::Band* band, double left, double valueLeft, std::initializer_list<EForgPairRow> rows,
                const report::Font& captionFont = report::MakeFont("Arial", 10),
                const report::Font& valueFont = report::MakeFont("Arial", 10)) {
  for (const EForgPairRow& row : rows) EForgPair(band, row, left, valueLeft, captionFont, valueFont);
}

// The end of an auto-sized caption's text, plus the gap.
double EForgAfter(const report::Label* caption) {
  return caption->Left() + caption->WidthFor(caption->Caption()) + kEForgGap;
}

}  // namespace

const char* const TqrEForgPrintView::kParagraph =
    "Gépkocsik környezetvédelmi felülvizsgálatáról és ellenőrzéséről szóló 7/2002.(VI.29.)GKM-BM-KvVM együttes "
    "rendelet 5.§ (2) bekezdés alapján a %s -i Közlekedési Felügyelet %s által %s azonosítási számmal ellátott, "
    "környezetvédelmi felülvizsgálat végzésére feljogosítottként tanúsítom, hogy az alábbi azonosítási adatokkal "
    "rendelkező %s gyártmányú, %s típusú gépkocsi a környezetvédelmi előírásoknak megfelel, az igazolólap "
    "kiadható.";

TqrEForgPrintView::TqrEForgPrintView() {
  cdsList.AddField("NEV", report::FieldType::String, 80);
  cdsList.AddField("ERTEK", report::FieldType::String, 80);
  cdsList.CreateDataSet();
  Build();
}

TqrEForgPrintView::~TqrEForgPrintView() = default;

void TqrEForgPrintView::Build() {
  report_ = std::make_unique<report::Report>("qrEForgPrintView");
  report::Report* r = report_.get();
  report::PageSetup& page = r->GetPage();
  page.orientation = report::Orientation::Portrait;
  page.topMargin = page.bottomMargin = page.leftMargin = page.rightMargin = 10.0;
  r->SetFont(report::MakeFont("Arial", 10));
  r->SetFirstPageHeader(true);
  r->SetLastPageFooter(true);
  r->SetPrintIfEmpty(true);
  r->SetReportTitle("Tanúsítvány első forgalomba helyezéshez");

  report::Band* title = r->AddBand(report::BandType::Title, "QRBand1");
  title->SetHeight(89.2);
  EForgLabel(title, "QRLabel1", 10.1, 4.8, "Feljogosított járműgyártó neve:");
  EForgLabel(title, "QRLabel19", 64.3, 4.8, std::string(66, '.'));
  report::Label* heading = EForgLabel(title, "qrlTitle", 9.5, 11.9, "Tanúsítvány első forgalomba helyezéshez",
                                      report::MakeFont("Times New Roman", 14, false, true));
  heading->SetAutoSize(false);
  heading->SetBounds(9.5, 11.9, 170.7, 6.1);
  heading->SetAlignment(report::Alignment::Center);
  qrtRich = title->Add<report::RichText>("qrtRich");
  qrtRich->SetBounds(10.1, 22.2, 170.1, 24.6);
  qrtRich->SetFont(report::MakeFont("Arial", 10));
  qrtRich->SetTransparent(false);
  qrtRich->SetColor(report::clWhite);
  qrtRich->SetAutoStretch(false);
  const report::Font bold12 = report::MakeFont("Arial", 12, true), arial12 = report::MakeFont("Arial", 12);
  EForgPairs(title, 10.1, 46.0,
             {{"qrlAlvazszam", "- alvázszám:", 50.5},
              {"qrlMotorkod", "- motorkód:", 57.4},
              {"qrlMotorszam", "- motorszám:", 64.0}},
             bold12, arial12);
  EForgPair(title, {"qrlTulajdonsag", "- a gépkocsi környezetvédelmi tulajdonsága:*", 75.4}, 10.1, 80.0);
  // Auto-sized, the value's box is its text: it starts where it is placed.
  EForgPair(title, {"qrlKVO", "Osztálya:", 75.4}, 122.8, 140.0);
  EForgLabel(title, "QRLabel17", 122.8, 79.6, "(MR 5. mell.II.t.)");

  report::Band* head = r->AddBand(report::BandType::GroupHeader, "qrbDataHead");
  head->SetHeight(6.6);
  head->AddHLine(10.1, 0.8, 90.0, 1, "qrsDataHead1");
  head->AddHLine(99.5, 0.8, 72.2, 1, "qrsDataHead2");
  EForgFixed(head, "QRLabel6", 10.6, 1.8, 88.4, "Technológiai adatok, környezetvédelmi jellemzők",
             report::Alignment::Center, report::MakeFont("Arial", 10))
      ->SetTransparent(true);
  EForgFixed(head, "QRLabel9", 100.5, 1.8, 70.1, "Gyári adatok", report::Alignment::Center,
             report::MakeFont("Arial", 10))
      ->SetTransparent(true);

  report::SubDetailBand* rows = r->AddSubDetail("qrsdDatas");
  rows->SetHeight(5.3);
  rows->SetDataSet(&cdsList);
  rows->SetHeaderBand(head);
  rows->SetPrintIfEmpty(true);
  rows->AddHLine(10.1, 0.0, 89.7, 1, "qrsDatas1");
  rows->AddHLine(99.5, 0.0, 72.2, 1, "qrsDatas2");
  report::DBText* name = rows->AddDBText(11.1, 0.5, &cdsList, "NEV", "qrdbNev");
  name->SetAutoSize(false);
  name->SetBounds(11.1, 0.5, 87.8, 4.5);
  name->SetWordWrap(true);
  report::DBText* value = rows->AddDBText(100.5, 0.5, &cdsList, "ERTEK", "qrdbErtek");
  value->SetAutoSize(false);
  value->SetBounds(100.5, 0.5, 70.1, 4.5);
  value->SetAlignment(report::Alignment::Center);
  value->SetWordWrap(true);

  report::Band* summary = r->AddBand(report::BandType::Summary, "QRBand2");
  summary->SetHeight(107.2);
  summary->AddHLine(10.1, 0.8, 90.0, 1, "QRShape2");
  summary->AddHLine(99.5, 0.8, 72.2, 1, "qrs");
  EForgPair(summary, {"qrlDatum", "Kelt:", 5.3}, 10.1, 30.0);
  EForgLabel(summary, "QRLabel4", 56.6, 25.4, "ph");
  // Right-aligned and auto-sized: any identifier ends at the signature line.
  report::Label* issuer = EForgLabel(summary, "qrlTanadoAzonosito", 0.0, 25.9, "qrlTanadoAzonosito");
  issuer->SetAlignment(report::Alignment::Right);
  issuer->SetBounds(0.0, 25.9, 110.8, 4.5);
  EForgLabel(summary, "qrlTanadoSign", 111.7, 25.9, std::string(64, '.'));
  EForgLabel(summary, "qrlTanadoSignText", 102.4, 30.7, "(Tanúsítványadó azonosítója és aláírása)",
             report::MakeFont("Arial", 8));
  EForgPairs(summary, 10.1, 50.8,
             {{"qrlErvIdo", "Érvényességi idő:", 47.1},
              {"qrlRendszam", "Kiadott rendszám:", 52.4},
              {"qrlIglapSzam", "Kiadott igazolólap száma:", 57.7},
              {"qrlPlakett", "Kiadott plakett színe:", 63.0}});
  EForgLabel(summary, "qrlKereskedoSign", 111.7, 74.6, std::string(64, '.'));
  EForgFixed(summary, "qrlKereskedoSignText", 111.4, 79.4, 68.8, "(Kereskedő aláírása)", report::Alignment::Center,
             report::MakeFont("Arial", 8));
  EForgLabel(summary, "QRLabel18", 10.1, 96.8,
             "Megjegyzés: *  besorolás az R. 9. melléklet 2.1. - 2.2. pontja alapján, rendre  Zöld - Sárga jelöléssel.",
             report::MakeFont("Arial", 6));
}

report::Label* TqrEForgPrintView::LabelOf(const std::string& name) const {
  for (const auto& band : report_->Bands())
    if (auto* label = dynamic_cast<report::Label*>(band->FindElement(name))) return label;
  return nullptr;
}

int TqrEForgPrintView::FormatRichText(report::RichText* edit, const std::string& find, const std::string& fontText,
                                      int start, int length) {
  const std::string text = edit->PlainText();
  if (start < 0 || static_cast<size_t>(start) > text.size() || find.empty()) return -1;
  if (length == -1) length = static_cast<int>(text.size()) - start;
  const size_t end = std::min(text.size(), static_cast<size_t>(start) + static_cast<size_t>(std::max(length, 0)));
  const size_t at = text.find(find, static_cast<size_t>(start));
  if (at == std::string::npos || at + find.size() > end) return -1;
  // "name,size,styles": only the parts the text names change.
  std::string name, size, styles;
  const size_t c1 = fontText.find(',');
  name = fontText.substr(0, c1);
  if (c1 != std::string::npos) {
    const size_t c2 = fontText.find(',', c1 + 1);
    size = fontText.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
    if (c2 != std::string::npos) styles = fontText.substr(c2 + 1);
  }
  edit->ApplyFont(at, find.size(), [&](report::Font& font) {
    if (!name.empty()) font.name = name;
    if (!size.empty()) font.size = std::atof(size.c_str());
    if (!styles.empty()) {
      font.bold = styles.find("fsBold") != std::string::npos;
      font.italic = styles.find("fsItalic") != std::string::npos;
      font.underline = styles.find("fsUnderline") != std::string::npos;
      font.strikeOut = styles.find("fsStrikeOut") != std::string::npos;
    }
  });
  return static_cast<int>(at + find.size());
}

void TqrEForgPrintView::FillRows(const std::vector<EForgDataType>& rows, report::RecordTable* dataset) {
  if (!dataset->Active()) dataset->CreateDataSet();
  dataset->EmptyDataSet();
  for (const EForgDataType& row : rows) {
    dataset->Append();
    dataset->SetValue("NEV", row.Name);
    dataset->SetValue("ERTEK", row.Value);
    dataset->Post();
  }
  dataset->First();
}

void TqrEForgPrintView::SetData(const EForgMainDataType& data) {
  m_Data = data;
  LabelOf("qrlTitle")->SetCaption(data.Title);
  char paragraph[2048];
  std::snprintf(paragraph, sizeof paragraph, kParagraph, data.County.c_str(), data.Inspectorate.c_str(),
                data.StationNumber.c_str(), data.Make.c_str(), data.Model.c_str());
  qrtRich->Clear();
  qrtRich->AddRun(paragraph);
  // Each value is searched from where the one before it ended; one not found leaves the next
  // search where it was.
  int position = 0;
  for (const std::string* value : {&data.County, &data.Inspectorate, &data.StationNumber, &data.Make, &data.Model}) {
    const int next = FormatRichText(qrtRich, *value, ",,fsBold", position, -1);
    if (next != -1) position = next;
  }
  const auto pair = [this](const char* caption, const char* value, const CaptionValue& data) {
    LabelOf(caption)->SetCaption(data.first);
    LabelOf(value)->SetCaption(data.second);
  };
  pair("qrlAlvazszamText", "qrlAlvazszam", data.ChassisNo);
  pair("qrlMotorkodText", "qrlMotorkod", data.EngineCode);
  pair("qrlMotorszamText", "qrlMotorszam", data.EngineNo);
  pair("qrlDatumText", "qrlDatum", data.IssueDate);
  LabelOf("qrlDatum")->SetLeft(EForgAfter(LabelOf("qrlDatumText")));
  report::Label* property = LabelOf("qrlTulajdonsagText");
  property->SetCaption("A gépkocsi környezetvédelmi tulajdonsága");
  LabelOf("qrlTulajdonsag")->SetCaption(data.PlaqueColour.second.substr(0, data.PlaqueColour.second.empty() ? 0 : 1));
  LabelOf("qrlTulajdonsag")->SetLeft(EForgAfter(property));
  pair("qrlKVOText", "qrlKVO", data.EnvClass);
  LabelOf("qrlKVO")->SetLeft(EForgAfter(LabelOf("qrlKVOText")));
  pair("qrlErvIdoText", "qrlErvIdo", data.Validity);
  pair("qrlRendszamText", "qrlRendszam", data.PlateNo);
  pair("qrlIglapSzamText", "qrlIglapSzam", data.SheetNo);
  pair("qrlPlakettText", "qrlPlakett", data.PlaqueColour);
  LabelOf("qrlTanadoAzonosito")->SetCaption(data.IssuerId);
  FillRows(data.TechRows, &cdsList);
}
