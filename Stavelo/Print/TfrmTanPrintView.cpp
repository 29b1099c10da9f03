// The certificate print form: both layouts built in code on one A4 title band each, and the
// switching of the title, the replacement items, the subjective checks and the closing block.
#include "TfrmTanPrintView.h"

#include <algorithm>
#include <vector>

#include "PrintCredit.h"
#include "Report/Band.h"
#include "Report/Printables.h"

// Builds the petrol and the diesel certificate as two separate reports and adapts them to the kind
// of job given by a set of flags. The constructor creates both layouts once, through BuildLayout
// and LayoutBuilder, which name the elements by a prefix, often the layout letter B or D, and a
// field or label name. Later code finds elements by these names and switches, recaptions or moves
// them. SetupTitle has to run before a print: it binds the data, sets the title and stores the
// flags that PrintViewBeforePrint reads.
TfrmTanPrintView* frmTanPrintView = nullptr;

namespace {

using report::Alignment;
using report::Band;
using report::DBText;
using report::Label;
using report::Report;

constexpr double kWidth = 190.0;
// Height in mm of a one-line row; Tall returns no less than this.
constexpr double kRow = 4.5;
// A row of the measurement table.
constexpr double kTableRow = 5.0;
// The measurement table's columns: captions, factory limit, limit without factory value,
// measured (normal and gas halves).
constexpr double kColCaption = 0.0, kColFactory = 76.0, kColLimit = 106.0, kColMeasured = 151.0;
// The gas half starts midway between 151 and 190, which makes both measured halves 19.5 mm wide.
constexpr double kColGas = 170.5, kColEnd = 190.0;
// The two blanks leave room for the raised "-1". A caption has to contain exactly this text, both
// blanks included, to get an exponent.
constexpr const char* kMinGap = "(min  )";
// Every data text of the form prints at one size; a text wider than its box goes on in the box's
// further lines, and each box has the lines the longest text of its field takes.
constexpr double kDataSize = 8.0;

// The longest text of a field of `chars` characters, of the widest letters it is written in:
// words of a name or the letters and digits of a number or code.
std::string LongestText(size_t chars, bool words) {
  // The sample sets how many lines a box gets, so a pattern of narrower letters would make boxes
  // too low for wide real texts.
  const std::string pattern = words ? "Árvíztűrő Tükörfúrógép " : "WM0123456789";
  std::string text;
  while (text.size() < chars) text += pattern;
  text.resize(chars);
  return text;
}

// Builds one layout; L is "B" (petrol) or "D" (diesel).
class LayoutBuilder {
public:
  // Holds only a reference to the band, so the builder must not outlive it; BuildLayout uses it as
  // a local.
  LayoutBuilder(Band& band, const std::string& letter) : band_(band), L(letter) {}

  // An empty name is replaced by the next automatic one, such as qrlB_1. Pass a name wherever
  // later code has to find the label.
  Label* Caption(double x, double y, const std::string& text, const std::string& name = {}, bool bold = false) {
    Label* l = band_.AddLabel(x, y, text, name.empty() ? Auto() : name);
    l->GetFont().bold = bold;
    return l;
  }
  // Auto-size is switched off and the width set to the full 190 mm so that the text is centred on
  // the form and not within its own width.
  Label* Heading(double y, const std::string& text, const std::string& name = {}) {
    Label* l = Caption(0, y, text, name, true);
    l->SetAutoSize(false);
    l->SetWidth(kWidth);
    l->SetHeight(kRow);
    l->SetAlignment(Alignment::Center);
    return l;
  }
  // The name follows from the layout letter and the field, for example qrdB_TAN_TANADONEV, and the
  // switching code relies on this pattern. The text has no data set until BindDataSet runs.
  DBText* Data(double x, double y, double w, const std::string& field, Alignment align = Alignment::Left) {
    DBText* t = band_.AddDBText(x, y, nullptr, field, "qrd" + L + "_" + field);
    t->GetFont().bold = true;
    t->GetFont().size = kDataSize;
    t->SetAutoSize(false);
    t->SetWidth(w);
    t->SetHeight(kRow - 0.5);
    t->SetAlignment(align);
    return t;
  }
  // The box as tall as the lines of the longest text of its field; the height of its row.
  static double Tall(DBText* t, size_t chars, bool words) {
    // Font and width must be final by now, because the wrapping is measured with them. If the
    // sample takes two lines of 3.5 mm, the box becomes 7 mm and the row 7.5 mm; a single such
    // line gives 3.5 + 0.5 = 4 mm, which is raised to the 4.5 mm of kRow.
    const size_t lines = report::WrapLines(LongestText(chars, words), t->GetFont(), t->Width()).size();
    t->SetHeight(std::max<size_t>(1, lines) * report::LineHeightMm(t->GetFont()));
    return std::max(kRow, t->Height() + 0.5);
  }
  // A caption with its data text of that field's longest text; the height of its row.
  double TallRow(double x, double y, const std::string& text, double dataX, double w, const std::string& field,
                 size_t chars, bool words, const std::string& name = {}) {
    // Callers add the returned height to their running position, so a field that needs more lines
    // pushes down what follows.
    return Tall(Labelled(x, y, text, dataX, w, field, name), chars, words);
  }
  // A caption with its data text to the right on the same line.
  DBText* Labelled(double x, double y, const std::string& text, double dataX, double w, const std::string& field,
                   const std::string& name = {}) {
    Caption(x, y, text, name);
    return Data(dataX, y, w, field);
  }
  void Rect(double x, double y, double w, double h, const std::string& name = {}) {
    // Rectangles and lines draw on one counter, which keeps their automatic names apart; a
    // rectangle given a name does not advance it.
    band_.AddRect(x, y, w, h, 1, name.empty() ? "qrs" + L + "_" + std::to_string(++shapes_) : name);
  }
  void HLine(double x, double y, double w) { band_.AddHLine(x, y, w, 1, "qrs" + L + "_" + std::to_string(++shapes_)); }
  void VLine(double x, double y, double h) { band_.AddVLine(x, y, h, 1, "qrs" + L + "_" + std::to_string(++shapes_)); }

  // A row of the measurement table: its caption label and the data texts of the quantity.
  void MeasurementRow(double y, const std::string& labelName, const std::string& caption, const std::string& suffix,
                      bool factory = true) {
    Label* l = Caption(kColCaption + 1, y + 0.7, caption, labelName);
    l->GetFont().size = 9;
    // The font size has to be set before this call, because the exponent's place is measured in
    // the caption's font.
    if (caption.find(kMinGap) != std::string::npos) Exponent(l);
    if (factory) {
      // Values keep 1 mm clear of the column lines: this one starts at 77 and is 106 - 76 - 2 = 28
      // mm wide, so it ends at 105, short of the line at 106.
      Data(kColFactory + 1, y + 0.7, kColLimit - kColFactory - 2, "cOG_" + suffix, Alignment::Right);
      Data(kColLimit + 1, y + 0.7, kColMeasured - kColLimit - 2, "cOS_" + suffix, Alignment::Right);
    }
    Data(kColMeasured + 1, y + 0.7, kColGas - kColMeasured - 2, "cOM_" + suffix, Alignment::Right);
    if (factory) Data(kColGas + 1, y + 0.7, kColEnd - kColGas - 2, "cOZ_" + suffix, Alignment::Right);
    HLine(0, y + kTableRow, kWidth);
  }

  // The small raised "-1" that goes into the gap of a "(min  )" caption.
  void Exponent(Label* caption) {
    // The name is the caption's own plus "Exp", which is how PrintViewBeforePrint gets back from
    // the exponent to its caption. The position 0, 0 is provisional.
    Label* e = band_.AddLabel(0, 0, "-1", caption->Name() + "Exp");
    e->GetFont().size = 6;
    PlaceExponent(caption, e);
  }
  static void PlaceExponent(Label* caption, Label* exponent);

private:
  std::string Auto() { return "qrl" + L + "_" + std::to_string(++labels_); }

  Band& band_;
  std::string L;
  int labels_ = 0;
  int shapes_ = 0;
};

// May be run again whenever the caption has changed. It measures the text up to and including
// "(min", hence gap + 4, and puts the exponent 0.3 mm behind it and 0.8 mm above the caption's
// top. In "Alapjárati fordulatszám min/max (min  )" the search matches at the bracket, not at
// "min/max". The exponent is hidden when the gap is gone or the caption is switched off.
void LayoutBuilder::PlaceExponent(Label* caption, Label* exponent) {
  const std::string& text = caption->Caption();
  const size_t gap = text.find(kMinGap);
  exponent->SetEnabled(gap != std::string::npos && caption->Enabled());
  if (gap == std::string::npos) return;
  const double before = report::TextWidthMm(caption->GetFont(), text.substr(0, gap + 4));
  exponent->SetLeft(caption->Left() + before + 0.3);
  exponent->SetTop(caption->Top() - 0.8);
}

// The suffix completes the field names of a row: LAMBDA gives cOG_LAMBDA, cOS_LAMBDA, cOM_LAMBDA
// and cOZ_LAMBDA. The label is the name under which the caption can be found and renamed later.
struct RowDef {
  const char* label;
  const char* caption;
  const char* suffix;
};

// The table grows with this list: ten rows below the 10 mm header make it 10 + 10 * 5 = 60 mm
// high, and a further row moves everything under the table down by 5 mm.
const RowDef kPetrolRows[] = {
    {"qrlMotHomB", "Motorhőmérséklet (°C):", "MOT_HOM"},
    {"qrlAlapElogy", "Alapelőgyújtás ± főtengely fok", "ALAP_ELOGY"},
    {"qrlZarszog", "Zárásszög (%)", "ZARSZOG"},
    {"qrlAlapjFordB", "Alapjárati fordulatszám min/max (min  )", "ALAPJ_FORD"},
    {"qrlAlapjCo", "Alapjárati CO (térfogat %)", "ALAPJ_CO"},
    {"qrlAlapjCh", "Alapjárati CH (ppm)", "ALAPJ_CH"},
    {"qrlEmelUjarFord", "Emelt üresjárati fordulatszám:", "EMEL_UJAR_FORD"},
    {"qrlEmelUjarCo", "Emelt üresjárati CO (térfogat %):", "EMEL_UJAR_CO"},
    {"qrlLambda", "Lambda-légviszony", "LAMBDA"},
    {"qrlLambdaSzam", "Lambda számított érték", "LAMBDA_SZAM"},
};

// Six rows make this table 40 mm high, 20 mm less than the petrol one; the diesel layout has three
// instrument lines to place below it.
const RowDef kDieselRows[] = {
    {"qrlMotHomD", "Motorhőmérséklet (°C):", "MOT_HOM"},
    {"qrlAlapjFordD", "Alapjárati fordulatszám (min  )", "ALAPJ_FORD"},
    {"qrlLeFord", "Leszabályozási fordulatszám (min  )", "LE_FORD"},
    {"qrlLeFordIdo", "Leszabályozási fordulatszámon tartás ideje (s):", "LE_FORD_IDO"},
    {"qrlGyorsIdo", "Gyorsítási idő (s)", "GYORS_IDO"},
    {"qrlGepkFustJell", "Gépkocsit jellemző füstölés - K (min  )", "GEPK_FUST_JELL"},
};

// Builds one whole layout; `diesel` chooses the texts, rows and band of that layout.
void BuildLayout(Report& rep, bool diesel) {
  // Works from top to bottom with y as the running position. Blocks whose height depends on
  // wrapped data draw their frame after their rows, when the height is known.
  const std::string L = diesel ? "D" : "B";
  rep.SetPrintIfEmpty(true);
  Band* band = rep.AddBand(report::BandType::Title, diesel ? "QRBand1" : "QRBand2");
  band->SetHeight(diesel ? 265.8 : 276.6);
  band->SetAlignToBottom(diesel);
  LayoutBuilder b(*band, L);

  // Title and subtitle.
  Label* title = b.Heading(0, "TANÚSÍTVÁNY", "qrl" + L + "Title");
  title->GetFont().size = 14;
  title->SetHeight(7);
  b.Heading(8,
            diesel ? "Diesel - motoros gépkocsi környezetvédelmi felülvizsgálata"
                   : "Ottó - motoros gépkocsi környezetvédelmi felülvizsgálata",
            "qrl" + L + "SubTitle");

  // Station and owner, each name and address on a line of its own across the form, then the work
  // sheet and the log.
  double y = 15;
  // The data boxes start at 58 and are 190 - 58 - 2 = 130 mm wide, which leaves 2 mm to the frame
  // on the right.
  const double nameX = 58, nameW = kWidth - nameX - 2;
  {
    const double top = y;
    y += 1.5;
    y += b.TallRow(2, y, "Kijelölt felülvizsgáló hely neve:", nameX, nameW, "TAN_FH_NEV", 80, true);
    y += b.TallRow(2, y, "Címe:", nameX, nameW, "cVIZSGHELY_CIM", 80, true);
    y += b.TallRow(2, y, "A gépkocsi tulajdonosának neve:", nameX, nameW, "TAN_UF_NEV", 80, true);
    y += b.TallRow(2, y, "Címe:", nameX, nameW, "cUF_CIM", 80, true);
    b.Labelled(2, y, "Munkalap száma:", nameX, 40, "TAN_MUNKALAPSZAM");
    b.Labelled(110, y, "Vizsgálati napló száma:", 150, 39, "NAP_SZAM");
    y += kRow + 0.5;
    b.Rect(0, top, kWidth, y - top);
  }
  y += 1;

  // Vehicle identification.
  {
    const double top = y;
    b.Heading(top + 1, "Gépkocsi azonosítása");
    struct Side {
      const char* caption;
      const char* field;
      size_t chars;
      bool words;
    };
    const Side left[] = {{"Rendszám:", "TAN_RENDSZAM", 7, false},
                         {"Gépkocsi gyártmány:", "TAN_GYARTMANY", 15, true},
                         {"Gépkocsi típus és kivitel:", "TAN_TIPUSKIVITEL", 30, true},
                         {"Gépkocsi alvázszám:", "TAN_ALVAZSZAM", 30, false},
                         {"Km - számláló állás:", "TAN_KILOMETER", 10, false},
                         {"Hajtóanyag:", "HA_NEV", 80, true}};
    const Side right[] = {{"Gyártmány kódszám:", "TAN_GYARTMANYKOD", 40, false},
                          {"Típus kódszám:", "TAN_TIPUSKOD", 40, false},
                          {"Motorszám:", "TAN_MOTORSZAM", 30, false},
                          {"Motortípus azonosító jel:", "TAN_MOTORKOD", 30, false},
                          {"Motor kivitel és keverékképzés:", "MKK_KOD", 2, false},
                          {"Gyártási év:", "TAN_GYARTASI_EV", 4, false}};
    y = top + 6.5;
    // Left and right share a row, so the next one starts below the taller side: 7.5 mm on the left
    // and 4.5 mm on the right move y by 7.5 mm. Both arrays must therefore keep six entries.
    for (int i = 0; i < 6; ++i) {
      const double l = b.TallRow(2, y, left[i].caption, 45, 49, left[i].field, left[i].chars, left[i].words);
      const double r = b.TallRow(97, y, right[i].caption, 152, 37, right[i].field, right[i].chars, right[i].words);
      y += std::max(l, r);
    }
    b.Rect(0, top, kWidth, y - top + 0.5);
    y += 1.5;
  }

  // Technical data.
  {
    const double top = y;
    b.Caption(2, top + 1, "Műszaki, környezetvédelmi és üzemeltetési adatok:", {}, true);
    y = top + 6;
    y += b.TallRow(2, y, "Gépkocsi típusa:", 45, 144, "GJF_NEV", 80, true);
    y += b.TallRow(2, y, "Használat módja:", 45, 144, "SZH_NEV", 80, true);
    y += b.TallRow(2, y, "Besorolás:", 45, 144, "BES_NEV", 180, true);
    b.Rect(0, top, kWidth, y - top);
    y += 1;
  }

  // Environmental class.
  b.Rect(0, y, kWidth, 7);
  // The caption after this one is placed by the measured width of the bold text plus 1.5 mm, so a
  // change of wording or font moves it along.
  Label* cls = b.Caption(2, y + 1, "Környezetvédelmi osztályba sorolás", {}, true);
  b.Caption(cls->Left() + report::TextWidthMm(cls->GetFont(), cls->Caption()) + 1.5, y + 1,
            "(az MR 5/II. számú melléklet szerint):");
  b.Data(150, y + 1, 39, "KVO_KOD");
  y += 9;

  // Subjective checks: the outer frame stays, the rest follows the replacement kind.
  const double checks = y;
  b.Rect(0, checks, kWidth, 30, "qrs" + L + "SzubjKeret");
  b.Heading(checks + 1, "Szemrevételezéses ellenőrzés", "qrl" + L + "Szemrev");
  const char* subjCaptions[] = {
      "1. Emisszió csökkentő egységek, rendszerek megléte, állapota:", "2. Általános környezetszennyezési állapot:",
      diesel ? "3. Töltés-szabályozó rudazat működése, teljes töltési helyzet elérése:"
             : "3. Katalizátoros gépkocsinál tüzelőanyag töltő nyílás szűkítő:",
      "4. MIL lámpa működése, ha van:"};
  const char* subjFields[] = {"cS_EM_CSOK_EGY", "cS_ALT_KORNY_ALL", diesel ? "cS_TOLT_RUD_MUK" : "cS_KAT_GEP_TUZ",
                              "cS_MIL_LAMP_MUK"};
  for (int i = 0; i < 4; ++i) {
    // The rows lie at 7, 12.5, 18 and 23.5 mm below the frame's top. The boxes around the second
    // and fourth end at 17.5 and 28.5 mm, inside the 30 mm frame. Their names carry i + 1, and
    // ShowSubjectiveChecks builds the same names.
    const double at = checks + 7 + i * 5.5;
    if (i == 1 || i == 3) b.Rect(0, at - 0.5, kWidth, 5.5, "qrs" + L + "Szubj" + std::to_string(i + 1));
    b.Labelled(2, at, subjCaptions[i], 150, 39, subjFields[i], "qrl" + L + "Szubj" + std::to_string(i + 1));
  }
  y = checks + 32;

  // Measurement table.
  b.Heading(y, "Felülvizsgálati technológiai adatok");
  const double top = y + 6, head = 10;
  // The two arrays differ in length and so in type; copying them into vectors gives both branches
  // one type.
  const auto& rows = diesel ? std::vector<RowDef>(std::begin(kDieselRows), std::end(kDieselRows))
                            : std::vector<RowDef>(std::begin(kPetrolRows), std::end(kPetrolRows));
  const double bottom = top + head + rows.size() * kTableRow;
  b.Rect(0, top, kWidth, bottom - top);
  for (double x : {kColFactory, kColLimit, kColMeasured}) b.VLine(x, top, bottom - top);
  // Starts at half the header's height, because the "Mért érték" heading above it spans both
  // measured halves.
  b.VLine(kColGas, top + head / 2, bottom - top - head / 2);
  b.HLine(kColMeasured, top + head / 2, kColEnd - kColMeasured);
  b.HLine(0, top + head, kWidth);
  // Fills one header cell, keeping 0.5 mm clear on either side. The fixed width with auto-size off
  // is what makes the longer headings wrap inside their column.
  auto headCell = [&](double x0, double x1, double y, double h, const std::string& text, bool italic) {
    Label* l = b.Caption(x0 + 0.5, y, text, {}, true);
    l->GetFont().size = 8;
    l->GetFont().italic = italic;
    l->SetAutoSize(false);
    l->SetWordWrap(true);
    l->SetWidth(x1 - x0 - 1);
    l->SetHeight(h);
    l->SetAlignment(Alignment::Center);
  };
  headCell(kColCaption, kColFactory, top + 1, head - 1, "Technológiai adatok, környezetvédelmi jellemzők", false);
  headCell(kColFactory, kColLimit, top + 3, head - 3, "Gyári határérték", false);
  headCell(kColLimit, kColMeasured, top + 1, head - 1, "Gyári érték hiánya esetén a határérték", true);
  headCell(kColMeasured, kColEnd, top + 0.8, head / 2 - 1, "Mért érték", false);
  headCell(kColMeasured, kColGas, top + head / 2 + 0.8, head / 2 - 1, diesel ? "Diesel" : "Benzin", false);
  headCell(kColGas, kColEnd, top + head / 2 + 0.8, head / 2 - 1, "Gáz", false);
  y = top + head;
  for (const RowDef& row : rows) {
    b.MeasurementRow(y, row.label, row.caption, row.suffix);
    y += kTableRow;
  }
  y += 1.5;
  if (diesel) {
    b.Labelled(2, y, "Méréshez alkalmazott műszer jellemzője:", 80, 60, "cOM_MER_ALK_MJEL", "qrlMerAlkMjel");
    y += kRow;
    b.Labelled(2, y, "Alkalmazott szonda jelzése:", 80, 60, "cOM_ALK_SZONDA", "qrlAlkSzonda");
    y += kRow;
    b.Labelled(2, y, "Szabadáramú műszer esetén a beállított átm.", 80, 40, "cOM_SZARAM_MUSZ_ATM", "qrlSzaramMuszAtm");
    b.Caption(121, y, "(mm)");
    y += kRow + 1.5;
  }

  // Qualification.
  b.Caption(2, y, "Felülvizsgálat minősítése:", "qrl" + L + "FelulvMin", true);
  y += b.Tall(b.Data(55, y, 134, "MIN_NEV"), 80, true);
  b.HLine(0, y, kWidth);
  y += 2;

  // Closing block: replacement reason, issuer or clerk in one place, signature and date on the
  // left; sheet number, validity, plaque colour and replaced sheet on the right.
  const double c = y;
  double left = c;
  left += b.TallRow(2, left, "Pótlás oka:", 25, 70, "cPPO_NEV", 80, true, "qrl" + L + "PotlasOka");
  const double person =
      b.TallRow(2, left, "Felülvizsgálatot végezte:", 48, 50, "TAN_TANADONEV", 80, true, "qrl" + L + "Tanado");
  // Lies on the same spot as the row before it; PrintViewBeforePrint enables exactly one of the
  // two. The returned height can be dropped, since both rows are sized for 80 characters in a 50
  // mm box and come out equal.
  b.TallRow(2, left, "Ügyintéző neve:", 48, 50, "TAN_UGYINTEZONEV", 80, true, "qrl" + L + "Ugyintezo");
  left += person;
  const double id = b.TallRow(2, left, "Azonosító száma:", 48, 50, "TAN_TANADO", 30, false, "qrl" + L + "TanadoAzon");
  // The identifiers overlap in the same way, both sized for 30 characters, so the height of the
  // first serves for either.
  b.TallRow(2, left, "Azonosító száma:", 48, 50, "TAN_UGYINTEZO", 30, false, "qrl" + L + "UgyintezoAzon");
  left += id;
  b.Caption(2, left + 2, "Aláírás:");
  b.Caption(20, left + 2, ". . . . . . . . . . . . . . . . . . . .");
  b.Labelled(2, left + kRow + 2, "Kelt:", 14, 30, "TAN_KIALLITAS");
  b.Caption(70, left + kRow + 2, "ph");
  left += 2 * kRow + 2;
  double right = c;
  right +=
      b.TallRow(100, right, "Kiadott igazolólap száma:", 148, 41, "cIGLAP_SZAM", 20, false, "qrl" + L + "IglapNum");
  right += b.TallRow(100, right, "Érvényessége:", 148, 41, "TAN_ERVENYES", 11, false, "qrl" + L + "Ervenyes");
  right += b.TallRow(100, right, "Kiadott plakett színe:", 148, 41, "cPLASZ_NEV", 30, true, "qrl" + L + "PlaSzin");
  right +=
      b.TallRow(100, right, "Pótolt igazolólap száma:", 148, 41, "TAN_REGIIGLAP", 30, false, "qrl" + L + "RegiIglap");
  // The two columns grow independently, so the remarks start below the longer one.
  y = std::max(left, right) + 2;

  // Engine-oil temperature remarks, written by the print module.
  for (const char* name : {"OlajHo", "GOlajHo"}) {
    // Both remark rows take their space even while empty, so filling one in later shifts nothing.
    // In the petrol layout the names come out as qrlBOlajHo and qrlBGOlajHo.
    Label* remark = b.Caption(2, y, "", "qrl" + L + name);
    remark->SetAutoSize(false);
    remark->SetWidth(kWidth - 4);
    remark->SetHeight(kRow);
    y += kRow;
  }

  // Foot: the legal note and the credit line.
  Label* note =
      b.Caption(0, band->Height() - 8,
                diesel ? "Adattartalmilag megfelel az 5/2002 KFF szabályzat 8. sz. formanyomtatvány előírásainak"
                       : "Adattartalmilag megfelel az 5/2002 KFF szabályzat 7. sz. formanyomtatvány előírásainak",
                "qrl" + L + "Jogi");
  // The note and the credit line are placed 8 and 4 mm up from the band's bottom and do not follow
  // y, so rows added above have to fit within the band height set at the start.
  note->GetFont().size = 6;
  note->GetFont().color = report::clGray;
  Label* credit = b.Heading(band->Height() - 4, print::kCreditLine, "qrl" + L + "Credit");
  credit->GetFont().bold = false;
  credit->GetFont().size = 6;
  credit->GetFont().color = report::clGray;
  credit->SetHeight(3);
}

// Switches a data text and then its caption to follow it.
void SwitchPair(const Report* rep, const std::string& data, const std::string& label, bool on) {
  // The caption reads the state back from the data text, which keeps the two alike. Without a data
  // text the caption takes the wanted state directly, and an element that is not found is skipped.
  if (report::Element* d = TfrmTanPrintView::Item(rep, data)) d->SetEnabled(on);
  if (report::Element* l = TfrmTanPrintView::Item(rep, label)) {
    report::Element* d = TfrmTanPrintView::Item(rep, data);
    l->SetEnabled(d != nullptr ? d->Enabled() : on);
  }
}

}  // namespace

// The unique_ptrs own the reports, and PrintViewB and PrintViewD are plain pointers to them. The
// first form made becomes the global one; later ones leave it in place.
TfrmTanPrintView::TfrmTanPrintView(QObject* owner)
    : QObject(owner), petrol_(std::make_unique<Report>("PrintViewB")), diesel_(std::make_unique<Report>("PrintViewD")) {
  setObjectName("frmTanPrintView");
  if (frmTanPrintView == nullptr) frmTanPrintView = this;
  PrintViewB = petrol_.get();
  PrintViewD = diesel_.get();
  BuildLayout(*petrol_, false);
  BuildLayout(*diesel_, true);
  for (Report* rep : {PrintViewB, PrintViewD}) {
    // The title names the PDF a clerk saves the certificate to.
    rep->SetReportTitle("Tanúsítvány");
    // The handler captures this form and recognises the layout by the report's address, so it must
    // not be called after the form is gone.
    rep->BeforePrint = [this](Report& r, bool& print) { PrintViewBeforePrint(r, print); };
  }
}

// A form that is not the registered one leaves the global untouched.
TfrmTanPrintView::~TfrmTanPrintView() {
  if (frmTanPrintView == this) frmTanPrintView = nullptr;
}

// A null report gives null instead of being searched, so callers need only the one check on the
// result.
report::Element* TfrmTanPrintView::Item(const Report* rep, const std::string& name) {
  if (rep == nullptr) return nullptr;
  for (const auto& band : rep->Bands())
    if (report::Element* e = band->FindElement(name)) return e;
  return nullptr;
}

Label* TfrmTanPrintView::LabelOf(const Report* rep, const std::string& name) {
  return dynamic_cast<Label*>(Item(rep, name));
}

// Both reports are bound, whichever will print. Setting the source on the report alone would not
// do, because the data texts were created with a null source of their own.
void TfrmTanPrintView::BindDataSet(report::DataSource* data) {
  for (Report* rep : {PrintViewB, PrintViewD}) {
    rep->SetDataSet(data);
    for (const auto& band : rep->Bands())
      for (const auto& element : band->Elements())
        if (auto* text = dynamic_cast<DBText*>(element.get())) text->SetDataSet(data);
  }
}

// Sets up both layouts, since the choice between them is not made here. Replacement takes
// precedence over measurement-only: both replacement flags give "IGAZOLÓLAP ÉS PLAKETT PÓTLÁS",
// the plaque flag alone gives "PLAKETT PÓTLÁS", and only without either does kMeasurementOnly
// count.
void TfrmTanPrintView::SetupTitle(report::DataSource* data, int16_t flags) {
  flags_ = flags;
  BindDataSet(data);
  std::string title;
  const bool replacement = (flags & (kSheetReplacement | kPlaqueReplacement)) != 0;
  if (replacement) {
    if (flags & kSheetReplacement) title += "IGAZOLÓLAP";
    if (flags & kPlaqueReplacement) {
      if (!title.empty()) title += " ÉS ";
      title += "PLAKETT";
    }
    title += " PÓTLÁS";
  } else {
    title = (flags & kMeasurementOnly) ? "TANÚSÍTVÁNY CSAK MÉRÉSRŐL" : "TANÚSÍTVÁNY";
  }
  for (Report* rep : {PrintViewB, PrintViewD}) {
    const std::string L = rep == PrintViewD ? "D" : "B";
    // The replacement reason is switched here and not in PrintViewBeforePrint, so without this
    // call it would keep the state of the previous job.
    SwitchPair(rep, "qrd" + L + "_cPPO_NEV", "qrl" + L + "PotlasOka", replacement);
    SwitchPair(rep, "qrd" + L + "_TAN_TANADONEV", "qrl" + L + "Tanado", !replacement);
    if (Label* l = LabelOf(rep, "qrl" + L + "Title")) l->SetCaption(title);
  }
}

// Works in both directions on one list of names, so a later call with true brings back what false
// has hidden. A report other than PrintViewD is treated as petrol, and for a null report nothing
// is found or changed.
void TfrmTanPrintView::ShowSubjectiveChecks(Report* rep, bool show) {
  const std::string L = rep == PrintViewD ? "D" : "B";
  const char* diesel3 = "qrdD_cS_TOLT_RUD_MUK";
  const char* petrol3 = "qrdB_cS_KAT_GEP_TUZ";
  std::vector<std::string> names = {"qrl" + L + "Szemrev",
                                    "qrs" + L + "Szubj2",
                                    "qrs" + L + "Szubj4",
                                    "qrd" + L + "_cS_EM_CSOK_EGY",
                                    "qrd" + L + "_cS_ALT_KORNY_ALL",
                                    L == "D" ? diesel3 : petrol3,
                                    "qrd" + L + "_cS_MIL_LAMP_MUK"};
  for (int i = 1; i <= 4; ++i) names.push_back("qrl" + L + "Szubj" + std::to_string(i));
  for (const std::string& name : names)
    if (report::Element* e = Item(rep, name)) e->SetEnabled(show);
}

// Does not touch the print argument, so it never stops a print itself. With flags 0 the
// inspector's rows and the qualification caption are shown, while the sheet number, validity,
// plaque colour, clerk and replaced sheet are hidden.
void TfrmTanPrintView::PrintViewBeforePrint(Report& rep, bool& /*print*/) {
  const std::string L = &rep == PrintViewD ? "D" : "B";
  const int16_t f = flags_;
  const bool replacement = (f & (kSheetReplacement | kPlaqueReplacement)) != 0;
  auto d = [&L](const char* field) { return "qrd" + L + "_" + field; };
  auto l = [&L](const char* name) { return "qrl" + L + name; };

  SwitchPair(&rep, d("TAN_TANADONEV"), l("Tanado"), !replacement);
  SwitchPair(&rep, d("TAN_TANADO"), l("TanadoAzon"), !replacement);
  // A measurement-only job loses the sheet number but keeps the validity and plaque rows, which
  // need only some flag to be set.
  SwitchPair(&rep, d("cIGLAP_SZAM"), l("IglapNum"), f != 0 && !(f & kMeasurementOnly));
  SwitchPair(&rep, d("TAN_ERVENYES"), l("Ervenyes"), f != 0);
  SwitchPair(&rep, d("cPLASZ_NEV"), l("PlaSzin"), f != 0);
  // Shown when no flag is set, for kQualified outside a replacement, and for kMeasurementOnly
  // whatever the other flags are.
  if (report::Element* e = Item(&rep, l("FelulvMin")))
    e->SetEnabled(f == 0 || ((f & kQualified) && !replacement) || (f & kMeasurementOnly));
  SwitchPair(&rep, d("TAN_UGYINTEZONEV"), l("Ugyintezo"), replacement);
  SwitchPair(&rep, d("TAN_UGYINTEZO"), l("UgyintezoAzon"), replacement);
  SwitchPair(&rep, d("TAN_REGIIGLAP"), l("RegiIglap"), (f & kSheetReplacement) != 0);

  if (Label* plaque = LabelOf(&rep, l("PlaSzin"))) {
    // Both branches write the caption because the report is reused and may still hold the wording
    // of the previous job.
    if (f & (kSheetReplacement | kMeasurementOnly))
      plaque->SetCaption("Plakett színe:");
    else
      plaque->SetCaption(L == "D" ? "Kiadott plakett színe:" : "Kiadott plakett színe");
  }
  // Counterpart of the plaque caption: with kPlaqueReplacement alone the sheet loses "Kiadott" and
  // the plaque keeps it, with kSheetReplacement alone it is the other way round, and with both
  // flags neither has it.
  if (Label* sheet = LabelOf(&rep, l("IglapNum")))
    sheet->SetCaption((f & kPlaqueReplacement) ? "Igazolólap száma:" : "Kiadott igazolólap száma:");

  // The measurement captions may have been renamed since the layout was built.
  for (const auto& band : rep.Bands())
    for (const auto& element : band->Elements())
      if (auto* exponent = dynamic_cast<Label*>(element.get());
          exponent != nullptr && exponent->Name().size() > 3 && exponent->Name().ends_with("Exp"))
        if (Label* caption = LabelOf(&rep, exponent->Name().substr(0, exponent->Name().size() - 3)))
          LayoutBuilder::PlaceExponent(caption, exponent);
}
