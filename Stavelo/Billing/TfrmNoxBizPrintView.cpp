// The receipt form: the base voucher's band is laid out anew as the station's receipt (in
// millimetres from the band's corner), and the fill steps add the receipt's fields, the copy
// label, the authority's amount sentence and the placing of the proof-sheet and plaque row.
#include "TfrmNoxBizPrintView.h"

#include <cstdio>

#include "PrintCredit.h"
#include "Report/Band.h"
#include "Report/Printables.h"
#include "VoucherBand.h"

namespace {

using report::Alignment;
using report::Band;
using report::DBText;
using report::Label;

constexpr double kWidth = 190.0;
constexpr double kRow = 4.5;  // text height inside a 4.9 mm row
// The address's second row, for the longest text its fields take; three receipts still fit a page.
constexpr double kClientRows = 4.9;

Label* Text(Band* band, double x, double y, const std::string& caption, const std::string& name, double size = 10) {
  return voucherband::Caption(band, x, y, caption, name, size);
}

using voucherband::Boxed;

DBText* Value(Band* band, report::RecordTable* ds, double x, double y, double w, const std::string& field,
              const std::string& name, bool bold = true, Alignment align = Alignment::Left) {
  DBText* t = voucherband::Value(band, ds, x, y, w, kRow, field, name, bold, align);
  t->GetFont().size = 9;
  return t;
}

std::string CopyLabel(int copy, bool original) {
  char buf[64];
  std::snprintf(buf, sizeof buf, original ? "%d példány" : "%d példány másolat", copy);
  return buf;
}

std::string AmountSentence(const std::string& words, bool storno) {
  const std::string pattern = "A fenti bizonylat alapján %s Ft-ot a Közlekedési felügyelet megbízásából %s.";
  return voucherband::Format2(pattern.c_str(), words, storno ? "átadtam" : "átvettem");
}

}  // namespace

TfrmNoxBizPrintView::TfrmNoxBizPrintView(QObject* owner) : TfrmSzamBizPrintView(owner) { BuildReceipt(); }

TfrmNoxBizPrintView::TfrmNoxBizPrintView(uint32_t parentWindow) : TfrmSzamBizPrintView(parentWindow) { BuildReceipt(); }

void TfrmNoxBizPrintView::BuildReceipt() {
  setObjectName("frmNoxBizPrintView");
  for (const char* name : {"CAR_REGNUM", "ITEM_DB", "ITEM_NETTO", "STATE_IGLAP", "STATE_PLAKETT", "CERTIF_COPY"})
    cdsCertif.AddField(name, report::FieldType::String, std::string(name) == "CAR_REGNUM" ? 7 : 20);
  cdsCertif.CreateDataSet();

  report::RecordTable* ds = &cdsCertif;
  Band* b = qrstClient;
  b->ClearElements();
  b->SetHeight(84.7 + kClientRows);

  b->AddRect(0, 0, kWidth, 68.5 + kClientRows, 1, "qrsFrame");
  // Company box with the logo's place; the fill moves the company to the box's left edge.
  b->AddRect(0, 0, 132.5, 16.0, 1, "qrsCompany");
  b->AddRect(0, 0, 25.0, 16.0, 1, "qrsLogo");
  b->AddRect(1.0, 1.0, 23.0, 14.0, 0, "qrmLogo")->SetPenColor(report::clWhite);
  Value(b, ds, 26.0, 0.5, 106.0, "COMP_NAME", "qrdbCompany");
  Value(b, ds, 26.0, 5.5, 106.0, "COMP_ADDR", "qrdbAddress", false);
  Text(b, 26.0, 10.5, "Adószám:", "qrlTaxNum");
  Value(b, ds, 43.0, 10.5, 85.5, "COMP_TAX", "qrdbTaxNum", false);
  // Copy, number and reference box, with the vehicle's plate below them.
  b->AddRect(132.4, 0, kWidth - 132.4, 16.0, 1, "qrsCertifNum");
  b->AddRect(132.4, 15.9, kWidth - 132.4, 4.9, 1, "qrsRegNumber");
  Text(b, 133.1, 16.1, "FRSZ:", "qrlRegNumber", 9);
  Value(b, ds, 149.0, 16.1, 40.0, "CAR_REGNUM", "qrdbRegNumber");
  Text(b, 133.1, 0.5, "Példány:", "qrlCopy", 9);
  Value(b, ds, 149.0, 0.5, 40.0, "CERTIF_COPY", "qrdbCopy");
  Text(b, 133.1, 5.5, "Sorszám:", "qrlCertifNum", 9);
  Value(b, ds, 149.0, 5.5, 40.0, "CERTIF_NUM", "qrdbCertifNum");
  Text(b, 133.1, 10.5, "Hiv. szám:", "qrlCertifNumRef", 9);
  Value(b, ds, 149.0, 10.5, 40.0, "CERTIF_NUM_REF", "qrdbCertifNumRef");
  // Title and the two legal lines.
  Label* title = Boxed(Text(b, 0, 15.9, "", "qrlTitle", 16), 0, 15.9, kWidth, 7.9, Alignment::Center);
  title->GetFont().bold = true;
  Boxed(Text(b, 0, 21.4,
             "Az 1992. évi LXXIV. tv. 4/A § (2) bekezdése alapján közhatalom gyakorlásával végzett tevékenység",
             "qrlTitle1", 8),
        0, 21.4, kWidth, 4.0, Alignment::Center);
  Boxed(Text(b, 0, 24.6, "ÁFA törvény hatályán kívül eső tevékenység", "qrlTitle2", 8), 0, 24.6, kWidth, 4.0,
        Alignment::Center);
  // Client: the name across the form, the address of the longest text its fields take in two
  // lines.
  constexpr double d = kClientRows;
  b->AddRect(0, 28.4, 25.0, 9.8 + d, 1, "qrsClientLabels");
  b->AddRect(0, 28.4, kWidth, 9.8 + d, 1, "qrsClient");
  Boxed(Text(b, 0, 28.4, "Ügyfél neve:", "qrlClientName"), 0, 28.6, 24.5, kRow, Alignment::Right);
  Value(b, ds, 25.5, 28.6, kWidth - 26.5, "CLIENT_NAME", "qrdbClientName");
  Boxed(Text(b, 0, 33.2, "Címe:", "qrlClientAddr"), 0, 33.4, 24.5, kRow, Alignment::Right);
  Value(b, ds, 25.5, 33.4, kWidth - 26.5, "CLIENT_ADDR", "qrdbClientAddr")->SetHeight(kRow + 4.9);
  // The item table: heads, the item row and the amount sentence.
  b->AddRect(0, 38.0 + d, kWidth, 9.8, 1, "qrsItem");
  b->AddRect(73.0, 38.0 + d, 16.0, 9.8, 1, "qrsDb");
  Boxed(Text(b, 1.1, 38.2 + d, "Megnevezés", "qrlItemName"), 1.1, 38.2 + d, 71.0, kRow, Alignment::Left);
  Boxed(Text(b, 74.1, 38.2 + d, "Db", "qrlItemDb"), 74.1, 38.2 + d, 14.0, kRow, Alignment::Center);
  Boxed(Text(b, 90.0, 38.2 + d, "Egységár", "qrlItemNetto"), 90.0, 38.2 + d, 34.0, kRow, Alignment::Center);
  Boxed(Text(b, 125.0, 38.2 + d, "Összeg (Ft)", "qrlItemBrutto"), 125.0, 38.2 + d, 64.0, kRow, Alignment::Right);
  Value(b, ds, 1.1, 43.1 + d, 71.0, "ITEM_NAME", "qrdbItemName");
  Value(b, ds, 74.1, 43.1 + d, 14.0, "ITEM_DB", "qrdbItemDb", true, Alignment::Center);
  Value(b, ds, 90.0, 43.1 + d, 34.0, "ITEM_NETTO", "qrdbItemNetto", true, Alignment::Center);
  Value(b, ds, 125.0, 43.1 + d, 64.0, "ITEM_BRUTTO", "qrdbItemBrutto", true, Alignment::Right);
  Value(b, ds, 1.0, 47.9 + d, 188.0, "ITEM_BRUTTO_TEXT", "qrdbItemBruttoText");
  // Proof sheet and plaque; the fill switches and places the pairs.
  b->AddRect(0, 52.6 + d, kWidth, 4.9, 1, "qrsIglap");
  b->AddRect(95.0, 52.6 + d, 95.0, 4.9, 1, "qrsPlakett");
  Text(b, 1.0, 52.8 + d, "Igazolólap száma:", "qrlIglap");
  Value(b, ds, 31.0, 52.8 + d, 60.0, "STATE_IGLAP", "qrdbIglap");
  Text(b, 96.0, 52.8 + d, "Plakett színe:", "qrlPlakett");
  Value(b, ds, 120.0, 52.8 + d, 60.0, "STATE_PLAKETT", "qrdbPlakett");
  // Date, and the issuer's name over the signature caption.
  b->AddRect(0, 57.4 + d, 95.1, 11.1, 1, "qrsSignDate");
  Text(b, 1.1, 63.2 + d, "Kelt:", "qrlSignDate");
  Value(b, ds, 17.0, 63.2 + d, 77.0, "CERTIF_SIGN_DATE", "qrdbSignDate");
  Value(b, ds, 96.0, 58.0 + d, 93.0, "CERTIF_SIGN", "qrdbCertifSign", false, Alignment::Center);
  Boxed(Text(b, 96.0, 66.1 + d, "Kiállító aláírása", "qrlSign", 6), 96.0, 66.1 + d, 93.0, 2.5, Alignment::Center);
  Label* credit =
      Boxed(Text(b, 0, 69.0 + d, print::kCreditLine, "qrlCredit", 6), 0, 69.0 + d, kWidth, 3.0, Alignment::Right);
  credit->GetFont().color = report::clGray;
  b->AddHLine(10.0, 78.0 + d, 170.0, 1, "qrsDetailSep");
}

void TfrmNoxBizPrintView::SetNoxBizData(const NoxBizData& data) {
  if (&data == &biz_) return;
  biz_ = data;
}

bool TfrmNoxBizPrintView::FillClient() {
  const bool ok = TfrmSzamBizPrintView::FillClient();
  cdsCertif.SetValue("CAR_REGNUM", biz_.regNum);
  return ok;
}

bool TfrmNoxBizPrintView::FillCertifNumbers() {
  const bool ok = TfrmSzamBizPrintView::FillCertifNumbers();
  const int copy = cdsCertif.RecordCount() + 1;
  Item("qrsLogo")->SetEnabled(false);
  Item("qrmLogo")->SetEnabled(false);
  // The company block starts at the left edge of its box.
  const double logo = Item("qrsLogo")->Width();
  for (const char* name : {"qrdbCompany", "qrdbAddress"}) {
    Item(name)->SetLeft(1.0);
    Item(name)->SetWidth(logo + 106.0);
  }
  report::Element* taxLabel = Item("qrlTaxNum");
  taxLabel->SetLeft(1.0);
  report::Element* tax = Item("qrdbTaxNum");
  tax->SetLeft(taxLabel->Left() + taxLabel->Width() + 1.0);
  tax->SetWidth(logo + 85.5);
  cdsCertif.SetValue("CERTIF_COPY", CopyLabel(copy, data_.firstPrint != 0));
  return ok;
}

bool TfrmNoxBizPrintView::FillItem() {
  const bool ok = TfrmSzamBizPrintView::FillItem();
  cdsCertif.SetValue("ITEM_BRUTTO_TEXT", AmountSentence(data_.CertifItem.bruttoText, data_.storno != 0));
  cdsCertif.SetValue("ITEM_DB", biz_.quantity);
  cdsCertif.SetValue("ITEM_NETTO", biz_.unitPrice);
  cdsCertif.SetValue("STATE_IGLAP", biz_.iglap);
  cdsCertif.SetValue("STATE_PLAKETT", biz_.plakett);

  report::Element* iglapLabel = Item("qrlIglap");
  report::Element* iglap = Item("qrdbIglap");
  report::Element* plakettLabel = Item("qrlPlakett");
  report::Element* plakett = Item("qrdbPlakett");
  iglapLabel->SetEnabled(!biz_.iglap.empty());
  iglap->SetEnabled(iglapLabel->Enabled());
  plakettLabel->SetEnabled(!biz_.plakett.empty());
  plakett->SetEnabled(plakettLabel->Enabled());
  iglapLabel->SetLeft(1.0);
  iglap->SetLeft(iglapLabel->Left() + iglapLabel->Width());
  // Without a proof sheet the plaque moves to the left edge.
  plakettLabel->SetLeft(iglapLabel->Enabled() ? 96.0 : 1.0);
  plakett->SetLeft(plakettLabel->Left() + plakettLabel->Width());
  Item("qrsPlakett")->SetEnabled(iglapLabel->Enabled() && plakettLabel->Enabled());
  return ok;
}

std::string TfrmNoxBizPrintView::GetTitle() {
  // Copies are marked in the copy label, never in the title.
  std::string title = "Számviteli bizonylat";
  if (data_.storno != 0) title += " sztornó";
  return title;
}
