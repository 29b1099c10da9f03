// The log print form: the A4 log report with its five bands built in code, the column layout
// from the visible line fields, the subtitle and totals by the log kind, preview and print.
#include "TfrmNaploPrint.h"

#include "PrintCredit.h"
#include "PrintPreview/Frm_qelpreview.h"
#include "Report/Band.h"
#include "Report/Printables.h"
#include "Report/Printers.h"
#include "Report/RecordTable.h"

// Builds a log report once, then adapts it to each log before showing or printing it. Elements are
// found again by name, so the names in the two tables and in the functions must match those given
// during building. BindDataSets ties the values to the header and line tables and works out the
// columns from the fields that are visible. Each preview or print first clears the old pages, then
// sets captions, totals and columns from the flag bits, and only then prepares pages. The tables
// must be bound before that, or the columns are never laid out.
TfrmNaploPrint* frmNaploPrint = nullptr;

namespace {

using report::Alignment;
using report::Band;
using report::BandType;
using report::DBText;
using report::Label;

// In millimetres. The right-hand items end on this edge too: 58 + 132, 148 + 42 and 130 + 60 all
// give 190.
constexpr double kNaploWidth = 190.0;

// Ties a field of the line table to the names of its four elements: heading, value and the
// vertical line of each. The strings are keys for Item, so they must be unique in the report.
struct ColumnDef {
  const char* heading;
  const char* caption;
  const char* value;
  const char* field;
  const char* headingLine;
  const char* valueLine;
};

// The order of the rows does not decide the order on paper; BindDataSets places columns in the
// order of the line table's fields.
const ColumnDef kNaploColumns[] = {
    {"qrlKiadottIglapSzama", "Kiadott igazolólap száma", "qrdbIglapszam", "IGAZOLOLAP_SZAM", "QRHShape1", "QRLShape1"},
    {"qrlForgalmiRendszam", "Forgalmi rendszám", "qrdbRendszam", "RENDSZAM", "QRHShape2", "QRLShape2"},
    {"qrlErvenyesseg", "Készült / Érvényesség", "qrdbErvenyesseg", "ERVENYESSEG", "QRHShape3", "QRLShape3"},
    {"qrlPlakettSzine", "Plakett színe", "qrdbPlakettSzin", "PLAKETT_SZIN", "QRHShape4", "QRLShape4"},
    {"qrlIglapFelhMod", "Igazolólap felhasználásának módja", "qrdbFelhasznalasModja", "FELHASZNALAS_MODJA", "QRHShape5",
     "QRLShape5"},
};

// The title's and the summary's values of header fields, each after its caption, in the order they
// are built; a count of the summary stands on the right with its unit label after it.
const struct {
  BandType band;
  double x, y;
  const char* caption;
  const char* captionName;
  double valueX, width;
  const char* field;
  const char* name;
  // Null for a plain value, which is then aligned left. A name marks a count, aligned right with a
  // unit label after it.
  const char* unitName;
} kHeaderValues[] = {
    {BandType::Title, 0, 22.0, "Napló típusa :", "qrlNaploTipusa", 58.0, 62.0, "NAPLO_TIPUS", "qrdbNaploTipus",
     nullptr},
    {BandType::Title, 0, 38.0, "Megyei Közlekedési Felügyelet:", "qrlMegyeiFelugy", 58.0, 132.0, "MEGYEI_FELUGY_NEVE",
     "qrdbMegyeiFelugyNeve", nullptr},
    {BandType::Title, 0, 46.0, "Felülvizsgalóhely neve:", "qrlFelulvizsgalohelyNeve", 58.0, 132.0,
     "FELULVIZSGALOHELY_NEVE", "qrdbFelulvizsgalohelyNeve", nullptr},
    {BandType::Title, 124.0, 22.0, "Naplószám:", "qrlNaploszam", 148.0, 42.0, "NAPLOSZAM", "qrdbNaploszam", nullptr},
    {BandType::Title, 124.0, 30.0, "Iktatószám:", "qrlIktatoszam", 148.0, 42.0, "IKTATOSZAM", "qrdbIktatoszam",
     nullptr},
    {BandType::Summary, 0, 4.0, "Kiadás dátuma:", "qrlKiadasDatuma", 36.0, 30.0, "KIADAS_DATUMA", "qrdbKiadasDatum",
     nullptr},
    {BandType::Summary, 0, 10.0, "Naplónyitás kelte:", "qrlNaplonyitasKelte", 36.0, 30.0, "NAPLONYITAS_KELTE",
     "qrdbNaplonyitasKelte", nullptr},
    {BandType::Summary, 0, 16.0, "Naplózárás kelte:", "qrlNaplozarasKelte", 36.0, 30.0, "NAPLOZARAS_KELTE",
     "qrdbNaplozarasKelte", nullptr},
    {BandType::Summary, 92.0, 4.0, "Kiadott plakett száma (sárga) :", "qrlKiadottPlakettSzamaS", 152.0, 22.0,
     "SARGAPLAK_SZAMA", "qrdbKiadottPlakettS", "qrlDbS"},
    {BandType::Summary, 92.0, 10.0, "Kiadott plakett száma (zöld) :", "qrlKiadottPlakettSzamaZ", 152.0, 22.0,
     "ZOLDPLAK_SZAMA", "qrdbKiadottPlakettZ", "qrlDbZ"},
    {BandType::Summary, 92.0, 16.0, "Kiadott igazlólap száma :", "qrlKiadottIglapok", 152.0, 22.0, "IGAZOLOLAPOK_SZAMA",
     "qrdbIgazololapSzam", "qrlDbI"},
};

Label* NaploCaption(Band* band, double x, double y, const std::string& text, const std::string& name, double size = 10,
                    bool bold = false) {
  Label* l = band->AddLabel(x, y, text, name);
  l->GetFont().size = size;
  l->GetFont().bold = bold;
  return l;
}

// A caption centred in a box of its own.
Label* Boxed(Band* band, double x, double y, double w, double h, const std::string& text, const std::string& name,
             double size, bool bold = false) {
  // The x of 0 is only provisional, as SetBounds sets the real place. Auto size is turned off
  // first, so that the box keeps its given width and the text has something to be centred in.
  Label* l = NaploCaption(band, 0, y, text, name, size, bold);
  l->SetAutoSize(false);
  l->SetBounds(x, y, w, h);
  l->SetAlignment(Alignment::Center);
  return l;
}

Label* Centred(Band* band, double y, const std::string& text, const std::string& name, double size, bool bold) {
  // Half a millimetre of height per point leaves room around the text: 16 points are about 5.6 mm
  // high and get an 8 mm box, so the title at 2.0 ends at 10.0, above the subtitle at 11.0.
  return Boxed(band, 0, y, kNaploWidth, size * 0.5, text, name, size, bold);
}

DBText* NaploValue(Band* band, double x, double y, double w, const std::string& field, const std::string& name,
                   Alignment align = Alignment::Left) {
  // No data set exists while the report is being built; BindDataSets supplies it later.
  DBText* t = band->AddDBText(x, y, nullptr, field, name);
  t->GetFont().bold = true;
  t->SetAutoSize(false);
  t->SetBounds(x, y, w, 5.0);
  t->SetAlignment(align);
  return t;
}

void AddHeaderValues(Band* band, BandType type) {
  for (const auto& hv : kHeaderValues) {
    if (hv.band != type) continue;
    NaploCaption(band, hv.x, hv.y, hv.caption, hv.captionName);
    NaploValue(band, hv.valueX, hv.y, hv.width, hv.field, hv.name,
               hv.unitName != nullptr ? Alignment::Right : Alignment::Left);
    // Counts occupy 152 to 174 mm, so the unit at 176 follows after a gap of 2 mm.
    if (hv.unitName != nullptr) NaploCaption(band, 176.0, hv.y, "db", hv.unitName);
  }
}

void Build(report::Report& rep) {
  rep.SetFirstPageHeader(true);
  rep.SetLastPageFooter(true);
  // A log without lines still prints its title and summary; only the band of lines is told below
  // not to print when empty.
  rep.SetPrintIfEmpty(true);
  rep.GetFont().name = "Arial";
  rep.SetReportTitle("Vizsgálati napló");

  Band* title = rep.AddBand(BandType::Title, "qrbFejlec");
  title->SetHeight(54.0);
  Centred(title, 2.0, "Vizsgálati napló", "qrlCim", 16, true);
  Centred(title, 11.0, "", "qrlAlcim", 11, false);
  // Long names get whole lines of their own; the numbers stand on the right.
  AddHeaderValues(title, BandType::Title);

  // The column header repeats on every page; the table is ruled by the band frames and the
  // vertical lines at the columns' right edges.
  Band* head = rep.AddBand(BandType::ColumnHeader, "qrbTablaFejlec");
  head->SetHeight(7.9);
  head->GetFrame() = report::Frame{true, true, true, true, 1, report::clBlack};
  Band* lines = rep.AddSubDetail("qrbTablaSorok");
  lines->SetHeight(5.1);
  lines->GetFrame() = report::Frame{false, true, true, true, 1, report::clBlack};
  static_cast<report::SubDetailBand*>(lines)->SetPrintIfEmpty(false);
  // Headings, values and lines are created at left 0 and get their place and width in
  // BindDataSets, once the visible fields are known.
  for (const ColumnDef& c : kNaploColumns) {
    Label* h = NaploCaption(head, 0, 1.8, c.caption, c.heading, 7, true);
    h->SetAutoSize(false);
    h->SetHeight(6.8);
    h->SetAlignment(Alignment::Center);
    // The values print at the size that keeps a line's usual texts (the validity's two dates)
    // on one line of their column; a longer value goes on in further lines and its row grows.
    DBText* v = lines->AddDBText(0, 0.6, nullptr, c.field, c.value);
    v->GetFont().size = 7.5;
    v->SetAutoSize(false);
    v->SetHeight(4.2);
    v->SetWordWrap(true);
    v->SetAutoStretch(true);
    v->SetAlignment(Alignment::Center);
    head->AddVLine(0, 0, 7.9, 3, c.headingLine);
    // A row grows when a long value wraps, so its line has to follow the band down to its foot
    // instead of ending at 5.1 mm. The heading band has a fixed height and needs no such thing.
    lines->AddVLine(0, 0, 5.1, 3, c.valueLine)->SetReachesBandFoot(true);
  }

  Band* sum = rep.AddBand(BandType::Summary, "qrbOsszesito");
  sum->SetHeight(47.6);
  AddHeaderValues(sum, BandType::Summary);
  // Signature places.
  sum->AddHLine(0, 37.0, 60.0, 1, "qrsKiadasertFelelos");
  Boxed(sum, 0, 38.5, 60.0, 4.5, "Kiadásért felelős aláírása", "qrlKiadasertFelelos", 9);
  Boxed(sum, 85.0, 34.0, 20.0, 5.0, "PH", "qrlPH", 10);
  sum->AddHLine(130.0, 37.0, 60.0, 1, "qrsEllenorzesertFelelos");
  Boxed(sum, 130.0, 38.5, 60.0, 4.5, "Ellenőrzésért felelős aláírása", "qrlEllenorzesertFelelos", 9);

  Band* foot = rep.AddBand(BandType::PageFooter, "QRBand1");
  foot->SetHeight(8.7);
  Centred(foot, 0.5, "Adattartalmilag megfelel az 5/2002 KFF szabályzat 9. sz. formanyomtatvány előírásainak",
          "qrlMegfelel", 7, false);
  // The line above ends at 4.0 mm (0.5 plus half of 7), so this one at 4.4 stays clear of it.
  Label* credit = Centred(foot, 4.4, print::kCreditLine, "qrlKeszult", 6, false);
  credit->GetFont().color = report::clGray;
}

}  // namespace

TfrmNaploPrint::TfrmNaploPrint(QObject* owner) : QObject(owner), report_(std::make_unique<report::Report>("qrNaplo")) {
  setObjectName("frmNaploPrint");
  // A plain pointer to the report that report_ owns; it is valid as long as this form lives and
  // must not be deleted.
  qrNaplo = report_.get();
  Build(*report_);
  if (frmNaploPrint == nullptr) frmNaploPrint = this;
}

TfrmNaploPrint::~TfrmNaploPrint() {
  if (frmNaploPrint == this) frmNaploPrint = nullptr;
}

// Searches the bands in turn and returns null for an unknown name. Most callers use the result
// without a test, so renaming an element means changing each place that names it.
report::Element* TfrmNaploPrint::Item(const std::string& name) const {
  for (const auto& band : report_->Bands())
    if (report::Element* e = band->FindElement(name)) return e;
  return nullptr;
}

report::Label* TfrmNaploPrint::LabelOf(const std::string& name) const {
  return dynamic_cast<report::Label*>(Item(name));
}

void TfrmNaploPrint::BindDataSets(report::RecordTable* header, report::RecordTable* lines) {
  // With either table missing nothing changes, and tables bound earlier stay in place. SetLogKind
  // relies on this when it calls with its stored pointers.
  if (header == nullptr || lines == nullptr) return;
  header_ = header;
  lines_ = lines;
  report_->SetDataSet(header);
  // The header table drives the report itself and the line table its sub-detail band, so the lines
  // are printed within the header's record.
  static_cast<report::SubDetailBand*>(report_->FindBand("qrbTablaSorok"))->SetDataSet(lines);
  for (const auto& hv : kHeaderValues) static_cast<DBText*>(Item(hv.name))->SetDataSet(header);

  for (const ColumnDef& c : kNaploColumns) {
    // All columns are switched off first, because this method runs again for each log and a field
    // hidden since the last run must lose its column.
    Item(c.heading)->SetEnabled(false);
    static_cast<DBText*>(Item(c.value))->SetDataSet(lines);
    Item(c.value)->SetEnabled(false);
  }
  int visible = 0;
  for (int i = 0; i < lines->FieldCount(); ++i)
    if (lines->Field(i).visible) ++visible;
  // Keeps the division below from dividing by zero when no field is visible.
  if (visible == 0) visible = 1;
  // Whole millimetres, the last column taking what is left up to the frame.
  const int w = static_cast<int>(report_->BandOf(BandType::ColumnHeader)->Width()) / visible;
  // Counts the columns placed, not the fields passed, so a hidden field leaves no gap.
  int k = 0;
  for (int i = 0; i < lines->FieldCount(); ++i) {
    const report::FieldDef& f = lines->Field(i);
    if (!f.visible) continue;
    for (const ColumnDef& c : kNaploColumns) {
      auto* value = static_cast<DBText*>(Item(c.value));
      if (value->DataField() != f.name) continue;
      report::Element* heading = Item(c.heading);
      heading->SetEnabled(true);
      value->SetEnabled(true);
      // Text keeps 4 mm from both edges of its column. With w = 38 the second column (k = 1)
      // starts at 42 and is 30 wide.
      heading->SetLeft(k * w + 4.0);
      heading->SetWidth(w - 8.0);
      // A heading wider than its column takes two lines.
      auto* label = static_cast<Label*>(heading);
      // Measured against the same width the heading was just given, with its present caption; this
      // is why captions must be set before the columns are laid out. A wrapped heading also moves
      // up to make room for its second line.
      const bool wrap = report::TextWidthMm(label->GetFont(), label->Caption()) > w - 8.0;
      label->SetWordWrap(wrap);
      label->SetTop(wrap ? 0.5 : 1.8);
      value->SetLeft(k * w + 4.0);
      value->SetWidth(w - 8.0);
      ++k;
    }
  }
  // Runs after the placing loop because it reads the final positions. The 4 is the last index of
  // the five-row column table and must change with it.
  for (int i = 4; i >= 0; --i) {
    const ColumnDef& c = kNaploColumns[i];
    report::Element* heading = Item(c.heading);
    report::Element* value = Item(c.value);
    report::Element* headingLine = Item(c.headingLine);
    report::Element* valueLine = Item(c.valueLine);
    headingLine->SetEnabled(heading->Enabled());
    valueLine->SetEnabled(value->Enabled());
    // The column's right edge, 4 mm beyond its text.
    if (value->Enabled()) {
      // Continuing the example, 42 + 30 + 4 = 76, which is exactly where the third column begins
      // (2 * 38).
      headingLine->SetLeft(heading->Left() + heading->Width() + 4.0);
      valueLine->SetLeft(value->Left() + heading->Width() + 4.0);
    }
  }
}

void TfrmNaploPrint::SetLogKind(int16_t flags) {
  std::string subtitle = "Környezetvédelmi ";
  // The totals are cleared first and then enabled bit by bit, since the same report serves one log
  // after another and would otherwise keep the previous log's totals.
  for (const char* name : {"qrlKiadottPlakettSzamaS", "qrdbKiadottPlakettS", "qrlKiadottPlakettSzamaZ",
                           "qrdbKiadottPlakettZ", "qrlKiadottIglapok", "qrdbIgazololapSzam"})
    Item(name)->SetEnabled(false);
  if (flags & 1) {
    subtitle += "Igazolólap ";
    Item("qrlKiadottIglapok")->SetEnabled(true);
    Item("qrdbIgazololapSzam")->SetEnabled(true);
  }
  // Bits 1 and 2 can be set together: flags 3 gives "Környezetvédelmi Igazolólap és Plakett
  // Kiadásról" and shows both kinds of totals.
  if (flags & 2) {
    if (flags & 1) subtitle += "és ";
    subtitle += "Plakett ";
    for (const char* name :
         {"qrlKiadottPlakettSzamaS", "qrdbKiadottPlakettS", "qrlKiadottPlakettSzamaZ", "qrdbKiadottPlakettZ"})
      Item(name)->SetEnabled(true);
  }
  Label* first = LabelOf("qrlKiadottIglapSzama");
  if (flags & 4) {
    subtitle += "Pótásról";
    // Visibility is changed in the line table itself, where BindDataSets reads it. The other
    // branch sets both field and heading back, so a log with bit 4 leaves no trace on the next
    // one.
    if (lines_ != nullptr) lines_->SetFieldVisible("FELHASZNALAS_MODJA", false);
    first->SetCaption("Művelet");
  } else {
    subtitle += "Kiadásról";
    if (lines_ != nullptr) lines_->SetFieldVisible("FELHASZNALAS_MODJA", true);
    first->SetCaption("Kiadott igazolólap száma");
  }
  LabelOf("qrlAlcim")->SetCaption(subtitle);
  // Must come last: the column widths depend on the visibility just set and the heading's wrapping
  // on its new caption.
  BindDataSets(header_, lines_);
}

void TfrmNaploPrint::SetPreviewElements(int16_t flags) {
  // With bit 4 set, the subtitle, the log type and the issue date are left out together with their
  // captions. Each call sets them either way, so nothing carries over from an earlier log.
  const bool on = (flags & 4) == 0;
  for (const char* name : {"qrlAlcim", "qrlNaploTipusa", "qrdbNaploTipus", "qrlKiadasDatuma", "qrdbKiadasDatum"})
    Item(name)->SetEnabled(on);
}

bool TfrmNaploPrint::Preview(int16_t flags) {
  // Pages prepared for another log or other flags must go before the elements change.
  qrNaplo->ClearPages();
  SetLogKind(flags);
  SetPreviewElements(flags);
  const auto preview = std::make_unique<TfrmQelPreview>(nullptr);
  // Gives up only when the preview fails and there is no printer either. If it fails while a
  // printer exists, the report is still prepared and the result is true.
  if (!preview->Preview(qrNaplo) && report::Printers::Instance().Count() == 0) return false;
  // The preview drops its pages on closing; the report keeps the pages it showed.
  if (!qrNaplo->Prepared()) qrNaplo->Prepare();
  return true;
}

bool TfrmNaploPrint::Print(int16_t flags) {
  // Pages kept from an earlier run would print instead of this one's.
  qrNaplo->ClearPages();
  SetLogKind(flags);
  SetPreviewElements(flags);
  // The caller gets the report's own result, so a print that did not succeed is not hidden here.
  return qrNaplo->Print();
}
