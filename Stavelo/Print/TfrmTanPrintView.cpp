// The certificate print form: both layouts built in code on one A4 title band each, and the
// switching of the title, the replacement items, the subjective checks and the closing block.
#include "TfrmTanPrintView.h"

#include <vector>

#include "PrintCredit.h"
#include "Report/Band.h"
#include "Report/Printables.h"

TfrmTanPrintView* frmTanPrintView = nullptr;

namespace {

using report::Alignment;
using report::Band;
using report::DBText;
using report::Label;
using report::Report;

constexpr double kWidth = 190.0;
constexpr double kRow = 5.0;
// The measurement table's columns: captions, factory limit, limit without factory value,
// measured (normal and gas halves).
constexpr double kColCaption = 0.0, kColFactory = 76.0, kColLimit = 106.0, kColMeasured = 151.0;
constexpr double kColGas = 170.5, kColEnd = 190.0;
constexpr const char* kMinGap = "(min  )";

// Builds one layout; L is "B" (petrol) or "D" (diesel).
class LayoutBuilder {
public:
  LayoutBuilder(Band& band, const std::string& letter) : band_(band), L(letter) {}

  Label* Caption(double x, double y, const std::string& text, const std::string& name = {}, bool bold = false) {
    Label* l = band_.AddLabel(x, y, text, name.empty() ? Auto() : name);
    l->GetFont().bold = bold;
    return l;
  }
  Label* Heading(double y, const std::string& text, const std::string& name = {}) {
    Label* l = Caption(0, y, text, name, true);
    l->SetAutoSize(false);
    l->SetWidth(kWidth);
    l->SetHeight(kRow);
    l->SetAlignment(Alignment::Center);
    return l;
  }
  DBText* Data(double x, double y, double w, const std::string& field, Alignment align = Alignment::Left) {
    DBText* t = band_.AddDBText(x, y, nullptr, field, "qrd" + L + "_" + field);
    t->GetFont().bold = true;
    t->SetAutoSize(false);
    t->SetWidth(w);
    t->SetHeight(kRow - 0.5);
    t->SetAlignment(align);
    return t;
  }
  // A caption with its data text to the right on the same line.
  DBText* Labelled(double x, double y, const std::string& text, double dataX, double w, const std::string& field,
                   const std::string& name = {}) {
    Caption(x, y, text, name);
    return Data(dataX, y, w, field);
  }
  void Rect(double x, double y, double w, double h, const std::string& name = {}) {
    band_.AddRect(x, y, w, h, 1, name.empty() ? "qrs" + L + "_" + std::to_string(++shapes_) : name);
  }
  void HLine(double x, double y, double w) { band_.AddHLine(x, y, w, 1, "qrs" + L + "_" + std::to_string(++shapes_)); }
  void VLine(double x, double y, double h) { band_.AddVLine(x, y, h, 1, "qrs" + L + "_" + std::to_string(++shapes_)); }

  // A row of the measurement table: its caption label and the data texts of the quantity.
  void MeasurementRow(double y, const std::string& labelName, const std::string& caption, const std::string& suffix,
                      bool factory = true) {
    Label* l = Caption(kColCaption + 1, y + 0.7, caption, labelName);
    l->GetFont().size = 9;
    if (caption.find(kMinGap) != std::string::npos) Exponent(l);
    if (factory) {
      Data(kColFactory + 1, y + 0.7, kColLimit - kColFactory - 2, "cOG_" + suffix, Alignment::Right);
      Data(kColLimit + 1, y + 0.7, kColMeasured - kColLimit - 2, "cOS_" + suffix, Alignment::Right);
    }
    Data(kColMeasured + 1, y + 0.7, kColGas - kColMeasured - 2, "cOM_" + suffix, Alignment::Right);
    if (factory) Data(kColGas + 1, y + 0.7, kColEnd - kColGas - 2, "cOZ_" + suffix, Alignment::Right);
    HLine(0, y + kRow + 1, kWidth);
  }

  // The small raised "-1" that goes into the gap of a "(min  )" caption.
  void Exponent(Label* caption) {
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

void LayoutBuilder::PlaceExponent(Label* caption, Label* exponent) {
  const std::string& text = caption->Caption();
  const size_t gap = text.find(kMinGap);
  exponent->SetEnabled(gap != std::string::npos && caption->Enabled());
  if (gap == std::string::npos) return;
  const double before = report::TextWidthMm(caption->GetFont(), text.substr(0, gap + 4));
  exponent->SetLeft(caption->Left() + before + 0.3);
  exponent->SetTop(caption->Top() - 0.8);
}

struct RowDef {
  const char* label;
  const char* caption;
  const char* suffix;
};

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

  // Station and owner; work sheet and log in their own box.
  b.Rect(0, 15, 128, 22);
  b.Rect(130, 15, 60, 22);
  b.Labelled(2, 16.5, "Kijelölt felülvizsgáló hely neve:", 58, 69, "TAN_FH_NEV");
  b.Labelled(2, 21.5, "Címe:", 58, 69, "cVIZSGHELY_CIM");
  b.Labelled(2, 26.5, "A gépkocsi tulajdonosának neve:", 58, 69, "TAN_UF_NEV");
  b.Labelled(2, 31.5, "Címe:", 58, 69, "cUF_CIM");
  b.Labelled(132, 17, "Munkalap száma:", 162, 27, "TAN_MUNKALAPSZAM");
  b.Caption(132, 25, "Vizsgálati napló száma:");
  b.Data(150, 30.5, 39, "NAP_SZAM");

  // Vehicle identification.
  b.Rect(0, 38, kWidth, 37);
  b.Heading(39, "Gépkocsi azonosítása");
  const char* leftCaptions[] = {"Rendszám:",           "Gépkocsi gyártmány:",  "Gépkocsi típus és kivitel:",
                                "Gépkocsi alvázszám:", "Km - számláló állás:", "Hajtóanyag:"};
  const char* leftFields[] = {"TAN_RENDSZAM",  "TAN_GYARTMANY", "TAN_TIPUSKIVITEL",
                              "TAN_ALVAZSZAM", "TAN_KILOMETER", "HA_NEV"};
  const char* rightCaptions[] = {"Gyártmány kódszám:",
                                 "Típus kódszám:",
                                 "Motorszám:",
                                 "Motortípus azonosító jel:",
                                 "Motor kivitel és keverékképzés:",
                                 "Gyártási év:"};
  const char* rightFields[] = {"TAN_GYARTMANYKOD", "TAN_TIPUSKOD", "TAN_MOTORSZAM",
                               "TAN_MOTORKOD",     "MKK_KOD",      "TAN_GYARTASI_EV"};
  for (int i = 0; i < 6; ++i) {
    const double y = 44.5 + i * kRow;
    b.Labelled(2, y, leftCaptions[i], 45, 49, leftFields[i]);
    b.Labelled(97, y, rightCaptions[i], 152, 37, rightFields[i]);
  }

  // Technical data.
  b.Rect(0, 76, kWidth, 21);
  b.Caption(2, 77, "Műszaki, környezetvédelmi és üzemeltetési adatok:", {}, true);
  b.Labelled(118, 82, "Használat módja:", 148, 41, "SZH_NEV");
  b.Labelled(2, 82, "Gépkocsi típusa:", 45, 70, "GJF_NEV");
  DBText* besorolas = b.Labelled(2, 87, "Besorolás:", 45, 144, "BES_NEV");
  besorolas->SetHeight(9);
  besorolas->SetWordWrap(true);

  // Environmental class.
  b.Rect(0, 98, kWidth, 7);
  Label* cls = b.Caption(2, 99, "Környezetvédelmi osztályba sorolás", {}, true);
  b.Caption(cls->Left() + report::TextWidthMm(cls->GetFont(), cls->Caption()) + 1.5, 99,
            "(az MR 5/II. számú melléklet szerint):");
  b.Data(150, 99, 39, "KVO_KOD");

  // Subjective checks: the outer frame stays, the rest follows the replacement kind.
  b.Rect(0, 107, kWidth, 30, "qrs" + L + "SzubjKeret");
  b.Heading(108, "Szemrevételezéses ellenőrzés", "qrl" + L + "Szemrev");
  const char* subjCaptions[] = {
      "1. Emisszió csökkentő egységek, rendszerek megléte, állapota:", "2. Általános környezetszennyezési állapot:",
      diesel ? "3. Töltés-szabályozó rudazat működése, teljes töltési helyzet elérése:"
             : "3. Katalizátoros gépkocsinál tüzelőanyag töltő nyílás szűkítő:",
      "4. MIL lámpa működése, ha van:"};
  const char* subjFields[] = {"cS_EM_CSOK_EGY", "cS_ALT_KORNY_ALL", diesel ? "cS_TOLT_RUD_MUK" : "cS_KAT_GEP_TUZ",
                              "cS_MIL_LAMP_MUK"};
  for (int i = 0; i < 4; ++i) {
    const double y = 114 + i * 5.5;
    if (i == 1 || i == 3) b.Rect(0, y - 0.5, kWidth, 5.5, "qrs" + L + "Szubj" + std::to_string(i + 1));
    b.Labelled(2, y, subjCaptions[i], 150, 39, subjFields[i], "qrl" + L + "Szubj" + std::to_string(i + 1));
  }

  // Measurement table.
  b.Heading(139, "Felülvizsgálati technológiai adatok");
  const double top = 145, head = 10;
  const auto& rows = diesel ? std::vector<RowDef>(std::begin(kDieselRows), std::end(kDieselRows))
                            : std::vector<RowDef>(std::begin(kPetrolRows), std::end(kPetrolRows));
  const double bottom = top + head + rows.size() * (kRow + 1);
  b.Rect(0, top, kWidth, bottom - top);
  for (double x : {kColFactory, kColLimit, kColMeasured}) b.VLine(x, top, bottom - top);
  b.VLine(kColGas, top + head / 2, bottom - top - head / 2);
  b.HLine(kColMeasured, top + head / 2, kColEnd - kColMeasured);
  b.HLine(0, top + head, kWidth);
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
  double y = top + head;
  for (const RowDef& row : rows) {
    b.MeasurementRow(y, row.label, row.caption, row.suffix);
    y += kRow + 1;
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
  b.Data(55, y, 134, "MIN_NEV");
  y += kRow + 0.5;
  b.HLine(0, y, kWidth);
  y += 2;

  // Closing block: replacement reason, issuer or clerk in one place, signature and date on the
  // left; sheet number, validity, plaque colour and replaced sheet on the right.
  const double c = y;
  b.Labelled(2, c, "Pótlás oka:", 25, 70, "cPPO_NEV", "qrl" + L + "PotlasOka");
  b.Labelled(2, c + kRow, "Felülvizsgálatot végezte:", 48, 50, "TAN_TANADONEV", "qrl" + L + "Tanado");
  b.Labelled(2, c + kRow, "Ügyintéző neve:", 48, 50, "TAN_UGYINTEZONEV", "qrl" + L + "Ugyintezo");
  b.Labelled(2, c + 2 * kRow, "Azonosító száma:", 48, 50, "TAN_TANADO", "qrl" + L + "TanadoAzon");
  b.Labelled(2, c + 2 * kRow, "Azonosító száma:", 48, 50, "TAN_UGYINTEZO", "qrl" + L + "UgyintezoAzon");
  b.Caption(2, c + 3 * kRow + 2, "Aláírás:");
  b.Caption(20, c + 3 * kRow + 2, ". . . . . . . . . . . . . . . . . . . .");
  b.Labelled(2, c + 4 * kRow + 2, "Kelt:", 14, 30, "TAN_KIALLITAS");
  b.Caption(70, c + 4 * kRow + 2, "ph");
  b.Labelled(100, c, "Kiadott igazolólap száma:", 148, 41, "cIGLAP_SZAM", "qrl" + L + "IglapNum");
  b.Labelled(100, c + kRow, "Érvényessége:", 148, 41, "TAN_ERVENYES", "qrl" + L + "Ervenyes");
  b.Labelled(100, c + 2 * kRow, "Kiadott plakett színe:", 148, 41, "cPLASZ_NEV", "qrl" + L + "PlaSzin");
  b.Labelled(100, c + 3 * kRow, "Pótolt igazolólap száma:", 148, 41, "TAN_REGIIGLAP", "qrl" + L + "RegiIglap");
  y = c + 5 * kRow + 4;

  // Engine-oil temperature remarks, written by the print module.
  for (const char* name : {"OlajHo", "GOlajHo"}) {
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
  if (report::Element* d = TfrmTanPrintView::Item(rep, data)) d->SetEnabled(on);
  if (report::Element* l = TfrmTanPrintView::Item(rep, label)) {
    report::Element* d = TfrmTanPrintView::Item(rep, data);
    l->SetEnabled(d != nullptr ? d->Enabled() : on);
  }
}

}  // namespace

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
    rep->BeforePrint = [this](Report& r, bool& print) { PrintViewBeforePrint(r, print); };
  }
}

TfrmTanPrintView::~TfrmTanPrintView() {
  if (frmTanPrintView == this) frmTanPrintView = nullptr;
}

report::Element* TfrmTanPrintView::Item(const Report* rep, const std::string& name) {
  if (rep == nullptr) return nullptr;
  for (const auto& band : rep->Bands())
    if (report::Element* e = band->FindElement(name)) return e;
  return nullptr;
}

Label* TfrmTanPrintView::LabelOf(const Report* rep, const std::string& name) {
  return dynamic_cast<Label*>(Item(rep, name));
}

void TfrmTanPrintView::BindDataSet(report::DataSource* data) {
  for (Report* rep : {PrintViewB, PrintViewD}) {
    rep->SetDataSet(data);
    for (const auto& band : rep->Bands())
      for (const auto& element : band->Elements())
        if (auto* text = dynamic_cast<DBText*>(element.get())) text->SetDataSet(data);
  }
}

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
    SwitchPair(rep, "qrd" + L + "_cPPO_NEV", "qrl" + L + "PotlasOka", replacement);
    SwitchPair(rep, "qrd" + L + "_TAN_TANADONEV", "qrl" + L + "Tanado", !replacement);
    if (Label* l = LabelOf(rep, "qrl" + L + "Title")) l->SetCaption(title);
  }
}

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

void TfrmTanPrintView::PrintViewBeforePrint(Report& rep, bool& /*print*/) {
  const std::string L = &rep == PrintViewD ? "D" : "B";
  const int16_t f = flags_;
  const bool replacement = (f & (kSheetReplacement | kPlaqueReplacement)) != 0;
  auto d = [&L](const char* field) { return "qrd" + L + "_" + field; };
  auto l = [&L](const char* name) { return "qrl" + L + name; };

  SwitchPair(&rep, d("TAN_TANADONEV"), l("Tanado"), !replacement);
  SwitchPair(&rep, d("TAN_TANADO"), l("TanadoAzon"), !replacement);
  SwitchPair(&rep, d("cIGLAP_SZAM"), l("IglapNum"), f != 0 && !(f & kMeasurementOnly));
  SwitchPair(&rep, d("TAN_ERVENYES"), l("Ervenyes"), f != 0);
  SwitchPair(&rep, d("cPLASZ_NEV"), l("PlaSzin"), f != 0);
  if (report::Element* e = Item(&rep, l("FelulvMin")))
    e->SetEnabled(f == 0 || ((f & kQualified) && !replacement) || (f & kMeasurementOnly));
  SwitchPair(&rep, d("TAN_UGYINTEZONEV"), l("Ugyintezo"), replacement);
  SwitchPair(&rep, d("TAN_UGYINTEZO"), l("UgyintezoAzon"), replacement);
  SwitchPair(&rep, d("TAN_REGIIGLAP"), l("RegiIglap"), (f & kSheetReplacement) != 0);

  if (Label* plaque = LabelOf(&rep, l("PlaSzin"))) {
    if (f & (kSheetReplacement | kMeasurementOnly))
      plaque->SetCaption("Plakett színe:");
    else
      plaque->SetCaption(L == "D" ? "Kiadott plakett színe:" : "Kiadott plakett színe");
  }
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
