// The accounting voucher form: the block built in code on the copies' sub-detail band, and the
// fill of one record per copy through the virtual steps, in the order billing relies on.
#include "TfrmSzamBizPrintView.h"

#include <cstdio>

#include "PrintCredit.h"
#include "Report/Band.h"
#include "Report/Printables.h"
#include "Vcl/HandleTable.h"
#include "VoucherBand.h"

// Lays out an accounting voucher as one 80 mm block and turns the stored voucher data into one
// table record per copy, so that the block is repeated for the copies. Both constructors run
// Build, which creates the table, then the band with its elements, and last ties the data texts to
// the table. A caller stores the data with SetCertifData and then calls FillDataSet, which empties
// the table, sets the title and runs the four fill steps on each new record. The steps are virtual
// and share the record being edited, so an override works on the same table and elements.
TfrmSzamBizPrintView* frmSzamBizPrintView = nullptr;

namespace {

using report::Alignment;
using report::Band;
using report::DBText;
using report::Label;

// Width of the block in mm; the outer frame, the title, the credit line and the closing separator
// span it.
constexpr double kSzamBizWidth = 190.0;

Label* SzamBizCaption(Band* band, double x, double y, const std::string& text, const std::string& name,
                      double size = 9) {
  return voucherband::Caption(band, x, y, text, name, size);
}

// The text is created without a data set and gets cdsCertif in the loop at the end of Build, so a
// value added after that loop would stay unbound.
DBText* SzamBizValue(Band* band, double x, double y, double w, const std::string& field, const std::string& name,
                     bool bold = true, Alignment align = Alignment::Left) {
  return voucherband::Value(band, nullptr, x, y, w, 5.0, field, name, bold, align);
}

using voucherband::Boxed;
using voucherband::Format2;

}  // namespace

TfrmSzamBizPrintView::TfrmSzamBizPrintView(QObject* owner)
    : QObject(owner), report_(std::make_unique<report::Report>("qrSzamBizPrint")) {
  Build();
}

TfrmSzamBizPrintView::TfrmSzamBizPrintView(uint32_t parentWindow)
    : QObject(vcl::HandleTable::Instance().WidgetOf(parentWindow)),
      report_(std::make_unique<report::Report>("qrSzamBizPrint")) {
  Build();
}

// Clears the global only when it points at this instance, so destroying a second form leaves the
// first registered. report_ is the last member declared and is therefore destroyed first, before
// the cdsCertif table its band and texts point to.
TfrmSzamBizPrintView::~TfrmSzamBizPrintView() {
  if (frmSzamBizPrintView == this) frmSzamBizPrintView = nullptr;
}

// Runs once per instance, from the constructor, and calls none of the virtual steps, because an
// override in a derived class would not be reached yet.
void TfrmSzamBizPrintView::Build() {
  setObjectName("frmSzamBizPrintView");
  if (frmSzamBizPrintView == nullptr) frmSzamBizPrintView = this;
  data_ = CertifData{};

  // These names are the keys used again by the SzamBizValue calls below and by the SetValue calls
  // of the fill steps, so a renamed field has to change in all three places.
  for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{{"COMP_NAME", 80},
                                                                                     {"COMP_ADDR", 120},
                                                                                     {"COMP_TAX", 30},
                                                                                     {"CLIENT_NAME", 80},
                                                                                     {"CLIENT_ADDR", 120},
                                                                                     {"CERTIF_NUM", 20},
                                                                                     {"CERTIF_NUM_REF", 20},
                                                                                     {"ITEM_NAME", 80},
                                                                                     {"ITEM_BRUTTO", 20},
                                                                                     {"CERTIF_SIGN", 30},
                                                                                     {"CERTIF_SIGN_DATE", 20},
                                                                                     {"ITEM_BRUTTO_TEXT", 300}})
    cdsCertif.AddField(name, report::FieldType::String, size);
  cdsCertif.CreateDataSet();

  report::Report& rep = *report_;
  qrSzamBizPrint = &rep;
  rep.SetPrintIfEmpty(true);
  rep.SetReportTitle("Számviteli bizonylat");
  qrstClient = rep.AddSubDetail("qrstClient");
  qrstClient->SetDataSet(&cdsCertif);
  qrstClient->SetPrintIfEmpty(false);
  // The 80 mm hold the 73 mm frame, the credit line from 73.6 to 76.6 mm and the separator at 78
  // mm; moving these down needs a taller band.
  qrstClient->SetHeight(80.0);
  Band* b = qrstClient;

  b->AddRect(0, 0, kSzamBizWidth, 73.0, 1, "qrsFrameMain");
  // Company box, top left.
  b->AddRect(2.0, 2.0, 100.0, 19.0, 1, "qrsCompany");
  SzamBizValue(b, 4.0, 3.0, 96.0, "COMP_NAME", "qrdbCompName");
  SzamBizValue(b, 4.0, 9.0, 96.0, "COMP_ADDR", "qrdbCompAddr", false);
  SzamBizCaption(b, 4.0, 15.0, "Adószám:", "qrlCompTax");
  SzamBizValue(b, 22.0, 15.0, 78.0, "COMP_TAX", "qrdbCompTax", false);
  // Number box, top right.
  b->AddRect(120.0, 2.0, 68.0, 19.0, 1, "qrsNumbers");
  SzamBizCaption(b, 122.0, 4.0, "Sorszám:", "qrlCertifNum");
  SzamBizValue(b, 142.0, 4.0, 44.0, "CERTIF_NUM", "qrdbCertifNum");
  SzamBizCaption(b, 122.0, 12.0, "Hiv. szám:", "qrlCertifNumRef");
  SzamBizValue(b, 142.0, 12.0, 44.0, "CERTIF_NUM_REF", "qrdbCertifNumRef");
  // Title.
  Label* title = Boxed(SzamBizCaption(b, 0, 23.0, "", "qrlTitle", 14), 0, 23.0, kSzamBizWidth, 7.0, Alignment::Center);
  // The caption is still empty at this point; FillDataSet writes the text of GetTitle into it for
  // the voucher at hand.
  title->GetFont().bold = true;
  Boxed(SzamBizCaption(b, 0, 30.5, "Átvételi elismervény", "qrlSubTitle", 7), 0, 30.5, kSzamBizWidth, 3.5,
        Alignment::Center);
  // Client, labels right-aligned in their own column.
  Boxed(SzamBizCaption(b, 0, 36.0, "Ügyfél neve:", "qrlClientName"), 2.0, 36.0, 28.0, 5.0, Alignment::Right);
  SzamBizValue(b, 32.0, 36.0, 156.0, "CLIENT_NAME", "qrdbClientName");
  Boxed(SzamBizCaption(b, 0, 42.0, "Címe:", "qrlClientAddr"), 2.0, 42.0, 28.0, 5.0, Alignment::Right);
  SzamBizValue(b, 32.0, 42.0, 156.0, "CLIENT_ADDR", "qrdbClientAddr");
  // Item table.
  b->AddHLine(2.0, 48.0, 186.0, 1, "qrsItemTop");
  SzamBizCaption(b, 4.0, 48.5, "Megnevezés", "qrlItemName");
  Boxed(SzamBizCaption(b, 0, 48.5, "Összeg (Ft)", "qrlItemBrutto"), 140.0, 48.5, 46.0, 4.5, Alignment::Right);
  b->AddHLine(2.0, 53.0, 186.0, 1, "qrsItemHead");
  SzamBizValue(b, 4.0, 53.5, 130.0, "ITEM_NAME", "qrdbItemName");
  SzamBizValue(b, 140.0, 53.5, 46.0, "ITEM_BRUTTO", "qrdbItemBrutto", true, Alignment::Right);
  SzamBizValue(b, 4.0, 59.0, 182.0, "ITEM_BRUTTO_TEXT", "qrdbItemBruttoText");
  b->AddHLine(2.0, 64.5, 186.0, 1, "qrsItemBottom");
  // Date box, bottom left; signature, bottom right.
  b->AddRect(2.0, 66.0, 70.0, 6.0, 1, "qrsDate");
  SzamBizCaption(b, 4.0, 66.8, "Kelt:", "qrlSignDate");
  SzamBizValue(b, 14.0, 66.8, 56.0, "CERTIF_SIGN_DATE", "qrdbSignDate", false);
  SzamBizValue(b, 120.0, 65.0, 68.0, "CERTIF_SIGN", "qrdbCertifSign", false, Alignment::Center);
  Boxed(SzamBizCaption(b, 0, 69.5, "Kiállító aláírása", "qrlSign", 7), 120.0, 69.5, 68.0, 3.0, Alignment::Center);
  Label* credit = Boxed(SzamBizCaption(b, 0, 73.6, print::kCreditLine, "qrlCredit", 6), 0, 73.6, kSzamBizWidth, 3.0,
                        Alignment::Right);
  credit->GetFont().color = report::clGray;
  b->AddHLine(0, 78.0, kSzamBizWidth, 1, "qrsDetailSep");
  // Labels, rectangles and lines fail the cast and are passed over. The loop has to stay after the
  // last SzamBizValue call.
  for (const auto& element : b->Elements())
    if (auto* text = dynamic_cast<DBText*>(element.get())) text->SetDataSet(&cdsCertif);
}

// Returns the first match in band order, so element names must be unique within the report for a
// lookup to reach the intended one.
report::Element* TfrmSzamBizPrintView::Item(const std::string& name) const {
  for (const auto& band : report_->Bands())
    if (report::Element* e = band->FindElement(name)) return e;
  return nullptr;
}

// Also null when the name belongs to an element that is not a label, because the cast then fails.
report::Label* TfrmSzamBizPrintView::LabelOf(const std::string& name) const {
  return dynamic_cast<report::Label*>(Item(name));
}

// Only stores a copy; the table and the title keep their former contents until the next
// FillDataSet.
void TfrmSzamBizPrintView::SetCertifData(const CertifData& data) { data_ = data; }

// The && chain stops at the first step that returns false. The open record is then cancelled, but
// copies posted before it stay in the table, so a caller has to go by the result. With copies = 2
// and no refusal two records are posted; with 0 or less the loop is skipped, the table stays empty
// and the result is false.
bool TfrmSzamBizPrintView::FillDataSet() {
  ClearDataSet();
  LabelOf("qrlTitle")->SetCaption(GetTitle());
  // Only the value 1 forces a new page, not any non-zero value.
  qrstClient->SetForceNewPage(data_.newPage == 1);
  bool posted = false;
  for (int32_t copy = 1; copy <= data_.copies; ++copy) {
    cdsCertif.Append();
    if (FillCompany() && FillClient() && FillCertifNumbers() && FillItem()) {
      cdsCertif.Post();
      posted = true;
    } else {
      cdsCertif.Cancel();
      return false;
    }
  }
  return posted;
}

// The suffixes add up in a fixed order: storno 1 with firstPrint 0 gives "Számviteli bizonylat
// sztornó másolat", while the defaults give the bare title.
std::string TfrmSzamBizPrintView::GetTitle() {
  std::string title = "Számviteli bizonylat";
  if (data_.storno != 0) title += " sztornó";
  if (data_.firstPrint == 0) title += " másolat";
  return title;
}

// This version has no reason to refuse; the result exists so that an override can return false and
// make FillDataSet cancel the copy.
bool TfrmSzamBizPrintView::FillCompany() {
  cdsCertif.SetValue("COMP_NAME", data_.CertifCompany.name);
  cdsCertif.SetValue("COMP_ADDR", data_.CertifCompany.addr);
  cdsCertif.SetValue("COMP_TAX", data_.CertifCompany.tax);
  return true;
}

bool TfrmSzamBizPrintView::FillClient() {
  cdsCertif.SetValue("CLIENT_NAME", data_.CertifClient.name);
  cdsCertif.SetValue("CLIENT_ADDR", data_.CertifClient.addr);
  return true;
}

bool TfrmSzamBizPrintView::FillCertifNumbers() {
  const CertifData::Head& h = data_.CertifHead;
  cdsCertif.SetValue("CERTIF_NUM", h.num);
  const bool withRef = !h.numRef.empty();
  // The switch acts on the elements and not on the record, so it holds for the whole report. It is
  // set both ways because an earlier voucher without a reference may have hidden the pair.
  Item("qrlCertifNumRef")->SetEnabled(withRef);
  Item("qrdbCertifNumRef")->SetEnabled(withRef);
  if (withRef) cdsCertif.SetValue("CERTIF_NUM_REF", h.numRef);
  cdsCertif.SetValue("CERTIF_SIGN", Format2("%s / %s", h.sign1, h.sign2));
  cdsCertif.SetValue("CERTIF_SIGN_DATE", h.date.IsEmpty() ? std::string() : h.date.ToString(true));
  return true;
}

bool TfrmSzamBizPrintView::FillItem() {
  const CertifData::Item& item = data_.CertifItem;
  cdsCertif.SetValue("ITEM_NAME", item.name);
  cdsCertif.SetValue("ITEM_BRUTTO", item.brutto);
  cdsCertif.SetValue("ITEM_BRUTTO_TEXT", Format2("A fenti bizonylat alapján %s Ft-ot átvettem.", item.bruttoText));
  return true;
}

// Leaves the table open, out of edit mode and empty, whatever state the previous fill left it in.
// A pending record is cancelled before the deletes begin.
void TfrmSzamBizPrintView::ClearDataSet() {
  if (!cdsCertif.Active()) cdsCertif.CreateDataSet();
  if (cdsCertif.Editing()) cdsCertif.Cancel();
  while (!cdsCertif.IsEmpty()) {
    cdsCertif.First();
    cdsCertif.Delete();
  }
}
