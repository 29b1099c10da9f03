// The breakdown's report form: title band with the station's header and the period, the list's
// header band, and a detail line per record of its table.
#include "TfrmBefizPrint.h"

#include "Report/Band.h"
#include "Report/Printables.h"

// Lays out a three-band report over the form's own in-memory table. The constructor leaves the
// table and the five value labels empty; the caller fills both and then prints or previews
// QuickRep1. The report reads the table through a pointer, so the form has to live until the
// output is done.
TfrmBefizPrint* frmBefizPrint = nullptr;

namespace {

using report::Band;
using report::Label;

// Returns the label so that the caller can keep it for filling or change its font further.
Label* BefizText(Band* band, double x, double y, const std::string& caption, const std::string& name = {},
                 bool bold = false) {
  Label* l = band->AddLabel(x, y, caption, name);
  l->GetFont().bold = bold;
  return l;
}

}  // namespace

TfrmBefizPrint::TfrmBefizPrint(QObject* owner)
    : QObject(owner), report_(std::make_unique<report::Report>("QuickRep1")) {
  setObjectName("frmBefizPrint");
  if (frmBefizPrint == nullptr) frmBefizPrint = this;
  // The fields have to be declared before CreateDataSet. The count is text because the module
  // copies it straight from a grid cell.
  cds.AddField("name", report::FieldType::String, 80);
  cds.AddField("count", report::FieldType::String, 10);
  cds.CreateDataSet();

  report::Report& rep = *report_;
  // A plain pointer for callers; report_ stays the owner.
  QuickRep1 = &rep;
  rep.SetReportTitle("Bizonylatok összesítése a befizetők típusa szerint");
  rep.SetDataSet(&cds);
  rep.SetPrintIfEmpty(true);

  Band* title = rep.AddBand(report::BandType::Title, "TitleBand1");
  title->SetHeight(66.4);
  // Takes its text from the report's title, which must be set before this line.
  Label* caption = BefizText(title, 8.5, 4.2, rep.ReportTitle(), "QRLabel1", true);
  caption->GetFont().size = 20;
  BefizText(title, 61.4, 14.8, "Riport készült:", "QRLabel2");
  auto* now = title->Add<report::SysData>("QRSysData1");
  now->SetData(report::SysDataType::DateTime);
  now->SetLeft(86.8);
  now->SetTop(14.8);
  BefizText(title, 4.2, 27.5, "Név:", "QRLabel3");
  BefizText(title, 4.2, 33.9, "TARN azonosító:", "QRLabel4");
  BefizText(title, 4.2, 40.2, "Cím:", "QRLabel5");
  qrlName = BefizText(title, 31.8, 27.5, "", "qrlName", true);
  qrlTARNazonosito = BefizText(title, 31.8, 33.9, "", "qrlTARNazonosito", true);
  qrlCim = BefizText(title, 31.8, 40.2, "", "qrlCim", true);
  BefizText(title, 4.2, 55.0, "Bizonylatok leválogatva:", "QRLabel6");
  qrlBegin = BefizText(title, 44.5, 55.0, "", "qrlBegin");
  BefizText(title, 63.5, 55.0, "-tól", "QRLabel7");
  qrlEnd = BefizText(title, 72.0, 55.0, "", "qrlEnd");
  BefizText(title, 91.0, 55.0, "-ig.", "QRLabel8");

  Band* header = rep.AddBand(report::BandType::ColumnHeader, "ColumnHeaderBand1");
  header->SetHeight(10.6);
  header->GetFrame().top = true;
  header->GetFrame().width = 2;
  BefizText(header, 4.2, 2.1, "Befizető típus", "QRLabel9", true);
  BefizText(header, 97.4, 2.1, "Darabszám:", "QRLabel10", true);

  Band* detail = rep.AddBand(report::BandType::Detail, "DetailBand1");
  detail->SetHeight(10.6);
  // The field names must match those added to cds above and those the module sets. The left
  // positions repeat the headings' 4.2 and 97.4, so a column moves only if both are changed.
  detail->AddDBText(4.2, 2.1, &cds, "name", "QRDBText1");
  detail->AddDBText(97.4, 2.1, &cds, "count", "QRDBText2");
}

// The report is destroyed before the table it points to, because report_ is declared after cds.
TfrmBefizPrint::~TfrmBefizPrint() {
  if (frmBefizPrint == this) frmBefizPrint = nullptr;
}
