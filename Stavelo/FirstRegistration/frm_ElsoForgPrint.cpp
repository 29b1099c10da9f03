// The first-registration printout: the report's three bands laid out from the form's pixel
// positions, the reads of the certificate, its partners, authority, colour, class, proof sheet and
// results, and the table of factory and gas-operation values.
#include "frm_ElsoForgPrint.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "FieldText.h"
#include "PrintPreview/Frm_qelpreview.h"
#include "Report/Font.h"
#include "Report/Printers.h"
#include "IssuingCodes.h"
#include "MeasurementRecord.h"
#include "Report/Band.h"
#include "Report/Printables.h"
#include "TdmShared.h"
#include "Utanusitvanybase.h"
#include "Vcl/MessageBox.h"
#include "Win/TDateTime.h"

// Prints one certificate on a form whose bands are built once, in the constructor, and refilled
// for each certificate. PrintCertificate runs Prepare, which looks up the records through
// DbHandler, writes the single values into labels found by name and lets ReadTable fill cdsList,
// whose records become the lines of the detail band. The reads in Prepare share one result code,
// so the first failure skips the later ones and ends in a message. Element names and cdsList field
// names tie BuildReport to the filling code and must be changed on both sides together.
TfrmElsoForgPrint* frmElsoForgPrint = nullptr;

namespace {

using namespace issuingcodes;
using fieldtext::SetText;
using fieldtext::Text;
using measurement_record::Code;
using Tanusitvany = dbs::noxknaplo::TANUSITVANY;
using Partner = dbs::noxkalap::PARTNER;
using Megyekod = dbs::noxknaplo::MEGYEKOD;
using Plakett_szin = dbs::noxknaplo::PLAKETT_SZIN;
using Osztaly = dbs::noxknaplo::OSZTALY;
using Meresi_eredmeny = dbs::noxknaplo::MERESI_EREDMENY;
using Meres_tipus = dbs::noxknaplo::MERES_TIPUS;
using Gyari_adat = dbs::noxknaplo::GYARI_ADAT;

constexpr const char* kPrintCaptionEf = "Tanúsítvány nyomtatás";
constexpr int kAlapDb = dbs::noxkalap::kDbNumber;

// Form pixels at 96 per inch in millimetres.
double Px(double pixels) { return pixels * 25.4 / 96.0; }

// Splits the decimal digits of the date: 20261215 / 10000 is 2026, 202612 % 100 is 12 and 20261215
// % 100 is 15, giving "2026.12.15.". Zero stands for no date and prints as nothing.
std::string PrDate(int32_t yyyymmdd) {
  if (yyyymmdd == 0) return {};
  char text[40];
  std::snprintf(text, sizeof text, "%04d.%02d.%02d.", yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
  return text;
}

// Takes positions in form pixels and converts them here, so callers must not pass millimetres: 96
// pixels become 25.4 mm.
report::Label* PrLabel(report::Band* band, const char* name, double left, double top, const std::string& caption,
                       const report::Font& font) {
  report::Label* label = band->AddLabel(Px(left), Px(top), caption, name);
  label->SetFont(font);
  return label;
}

// A caption and, on its line at `valueLeft`, the empty label the certificate's value is written into.
report::Label* PrPair(report::Band* band, const char* captionName, const char* valueName, double left, double valueLeft,
                      double top, const std::string& caption, const report::Font& captionFont,
                      const report::Font& valueFont) {
  // Only the value label is returned, so a caller can still adjust it, as the class label's
  // centring does; the caption is reachable by name alone.
  PrLabel(band, captionName, left, top, caption, captionFont);
  return PrLabel(band, valueName, valueLeft, top, "", valueFont);
}

// A label or data text of fixed bounds with its alignment.
template <typename Item>
Item* PrFixed(Item* item, double left, double top, double width, double height, report::Alignment alignment) {
  // Centre and right alignment need a box of fixed width to align in, so the item must not shrink
  // to its text.
  item->SetAutoSize(false);
  item->SetBounds(Px(left), Px(top), Px(width), Px(height));
  item->SetAlignment(alignment);
  return item;
}

// A data text of the detail band centred in its cell.
void PrDataCell(report::Band* band, report::DataSource* data, const char* field, const char* name, double left,
                double width) {
  // The callers leave four pixels free on both sides: 380 + 157 ends at 537 inside the box from
  // 376 to 541, and 544 + 133 at 677 inside the one from 540 to 681.
  PrFixed(band->AddDBText(Px(left), Px(2), data, field, name), left, 2, width, 17, report::Alignment::Center)
      ->SetTransparent(true);
}

// A table heading cell: the text centred between a top and a bottom line.
void PrHeadCell(report::Band* band, const char* shape, const char* label, double left, double width,
                const std::string& text) {
  // The box ends at 311 + 26 = 337, exactly the title band's height, so the frames of the first
  // detail line join the heading without a gap. Changing one of these numbers means changing the
  // others.
  band->AddRect(Px(left), Px(311), Px(width), Px(26), 1, shape);
  PrFixed(PrLabel(band, label, left, 315, text, report::MakeFont("Arial", 10)), left + 2, 315, width - 4, 17,
          report::Alignment::Center);
}

}  // namespace

TfrmElsoForgPrint::TfrmElsoForgPrint(TdmShared* shared, QObject* owner) : QObject(owner), shared_(shared) {
  setObjectName("frmElsoForgPrint");
  // The first living instance takes the global pointer; further ones, such as a printout made for
  // a single job, leave it alone.
  if (frmElsoForgPrint == nullptr) frmElsoForgPrint = this;
  context_ = new TTanusitvanyBase(shared_, this);
  // The data texts in BuildReport and the writes in ReadTable refer to these three fields by name,
  // so they are defined before the report is built.
  cdsList.AddField("ADATSOR", report::FieldType::String, 80);
  cdsList.AddField("TIPBIZADAT", report::FieldType::String, 40);
  cdsList.AddField("GAZADAT", report::FieldType::String, 40);
  BuildReport();
}

TfrmElsoForgPrint::~TfrmElsoForgPrint() {
  // Destroying a later instance must not clear the pointer to the one that registered itself.
  if (frmElsoForgPrint == this) frmElsoForgPrint = nullptr;
}

// Searches the bands in order and passes over elements that are not labels; the result is null
// when no label has the name. The code here uses the result unchecked, so a name asked for must be
// one that BuildReport gives to a label.
report::Label* TfrmElsoForgPrint::LabelOf(const std::string& name) const {
  for (const auto& band : qRep->Bands())
    if (auto* label = dynamic_cast<report::Label*>(band->FindElement(name))) return label;
  return nullptr;
}

void TfrmElsoForgPrint::BuildReport() {
  report_ = std::make_unique<report::Report>("qRep");
  // report_ owns the report; qRep is a plain pointer to it for outside use and is valid only as
  // long as this object lives.
  qRep = report_.get();
  qRep->SetFont(report::MakeFont("Arial", 10));
  qRep->SetFirstPageHeader(true);
  qRep->SetLastPageFooter(true);
  // A certificate without printable measurement results still needs its title and closing block on
  // paper.
  qRep->SetPrintIfEmpty(true);
  qRep->SetDataSet(&cdsList);
  qRep->SetReportTitle("Tanúsítvány első forgalomba helyezéshez");

  report::Band* title = qRep->AddBand(report::BandType::Title, "TitleBand1");
  title->SetHeight(Px(337));
  const report::Font arial10 = report::MakeFont("Arial", 10);
  PrLabel(title, "QRLabel1", 38, 18, "Feljogosított járműgyártó neve:", arial10);
  PrLabel(title, "QRLabel19", 243, 18, std::string(66, '.'), arial10);
  PrFixed(PrLabel(title, "qrlTitle", 36, 45, "Tanúsítvány első forgalomba helyezéshez",
                  report::MakeFont("Times New Roman", 14, false, true)),
          36, 45, 645, 24, report::Alignment::Center);
  // Only the empty box is placed here; Prepare writes the paragraph into it through qrtRich.
  qrtRich = title->Add<report::RichText>("qrtRichDisp");
  qrtRich->SetBounds(Px(38), Px(84), Px(643), Px(93));
  qrtRich->SetFont(report::MakeFont("Times New Roman", 10));
  const report::Font bold12 = report::MakeFont("Arial", 12, true), arial12 = report::MakeFont("Arial", 12);
  PrPair(title, "QRLabel2", "qrlAlvazszam", 38, 142, 191, "- alvázszám:", bold12, arial12);
  PrPair(title, "QRLabel3", "qrlMotorkod", 38, 142, 217, "- motorkód:", bold12, arial12);
  PrPair(title, "QRLabel5", "qrlMotorszam", 38, 142, 242, "- motorszám:", bold12, arial12);
  PrPair(title, "QRLabel7", "qrlTulajdonsag", 38, 332, 285, "- a gépkocsi környezetvédelmi tulajdonsága:*", arial10,
         arial10);
  PrPair(title, "QRLabel16", "qrlKVO", 464, 536, 285, "Osztálya:", arial10, arial10)
      ->SetAlignment(report::Alignment::Center);
  PrLabel(title, "QRLabel17", 584, 285, "(MR 5. mell.II.t.)", arial10);
  PrHeadCell(title, "QRShape1", "QRLabel6", 38, 340, "Technológiai adatok, környezetvédelmi jellemzők");
  PrHeadCell(title, "QRShape2", "QRLabel9", 376, 165, "Gyári adatok");
  PrHeadCell(title, "QRShape3", "QRLabel10", 540, 141, "Gázüzem");

  report::Band* detail = qRep->AddBand(report::BandType::Detail, "DetailBand1");
  detail->SetHeight(Px(24));
  detail->AddRect(Px(38), 0, Px(339), Px(24), 1, "QRShape4");
  detail->AddRect(Px(376), 0, Px(165), Px(24), 1, "QRShape5");
  detail->AddRect(Px(540), 0, Px(141), Px(24), 1, "QRShape6");
  detail->AddDBText(Px(42), Px(2), &cdsList, "ADATSOR", "QRDBText1")->SetTransparent(true);
  PrDataCell(detail, &cdsList, "TIPBIZADAT", "QRDBText2", 380, 157);
  PrDataCell(detail, &cdsList, "GAZADAT", "QRDBText3", 544, 133);
  // This label lies over the first eight pixels of the ADATSOR text, which starts at the same
  // point. It stays off until the row handler finds a lambda row.
  report::Label* lambda = PrLabel(detail, "qrlL", 42, 2, "", report::MakeFont("Symbol", 10));
  lambda->SetAutoSize(false);
  lambda->SetBounds(Px(42), Px(2), Px(8), Px(17));
  lambda->SetEnabled(false);
  // The handler runs ahead of each detail line and leaves the print flag as it is, so it never
  // suppresses a line.
  detail->BeforePrint = [this](report::Band&, bool& print) { cdsListAfterScroll(print); };

  report::Band* footer = qRep->AddBand(report::BandType::PageFooter, "PageFooterBand1");
  footer->SetHeight(Px(235));
  PrPair(footer, "QRLabel11", "qrlDatum", 38, 70, 20, "Kelt:", arial10, arial10);
  PrLabel(footer, "QRLabel4", 214, 40, "ph", arial10);
  // Right-aligned so that the identifier ends at 304 + 115 = 419, just before the dotted signature
  // line that starts at 422.
  PrFixed(PrLabel(footer, "qrlTanadoAzonosito", 304, 42, "", arial10), 304, 42, 115, 17, report::Alignment::Right);
  PrLabel(footer, "QRLabel12", 422, 42, std::string(64, '.'), arial10);
  PrLabel(footer, "QRLabel8", 387, 60, "(Tanúsítványadó azonosítója és aláírása)", report::MakeFont("Arial", 8));
  PrPair(footer, "QRLabel20", "qrlErvIdo", 38, 192, 82, "Érvényességi idő:", arial10, arial10);
  PrPair(footer, "QRLabel13", "qrlRendszam", 38, 192, 102, "Kiadott rendszám:", arial10, arial10);
  PrPair(footer, "QRLabel14", "qrlIglapSzam", 38, 192, 122, "Kiadott igazolólap száma:", arial10, arial10);
  PrPair(footer, "QRLabel15", "qrlPlakett", 38, 192, 142, "Kiadott plakett színe:", arial10, arial10);
  PrLabel(footer, "QRLabel18", 38, 190,
          "Megjegyzés: *  besorolás az R. 9. melléklet 2.1. - 2.2. pontja alapján, rendre  Zöld - Sárga jelöléssel.",
          report::MakeFont("Arial", 6));
}

void TfrmElsoForgPrint::cdsListAfterScroll(bool&) {
  report::Label* lambda = LabelOf("qrlL");
  // One label serves all the detail lines, so it is reset first; otherwise the letter of a lambda
  // row would stay on the rows after it.
  lambda->SetCaption("");
  lambda->SetEnabled(false);
  const std::string name = cdsList.FieldText("ADATSOR");
  // The two lambda types' names start with the code page's 0xB3, which the Symbol lambda covers.
  const std::string mark(1, static_cast<char>(0xB3));
  // The whole name must match byte for byte, accented letters included, so the encoding of these
  // literals has to agree with that of the stored names. In the Symbol font the letter "l" is
  // drawn as a lambda.
  if (name == mark + " (lambda-légviszony)" || name == mark + " számított érték") {
    lambda->SetCaption("l");
    lambda->SetEnabled(true);
  }
}

bool TfrmElsoForgPrint::Prepare(const std::string& certificateId) {
  // The object can be prepared repeatedly, so the rows, the validity and the pages of the previous
  // certificate go first.
  cdsList.Close();
  cdsList.CreateDataSet();
  cdsList.EmptyDataSet();
  LabelOf("qrlErvIdo")->SetCaption("");
  qRep->ClearPages();
  DbHandler* db = shared_ != nullptr ? shared_->GetDbHandler() : nullptr;
  // Without a database handler the code starts as a failure, which skips all the reads below and
  // leads straight to the message.
  int rc = db != nullptr ? kOk : kDisconnected;
  Tanusitvany certificate{};
  Partner site{}, station{};
  Megyekod authority{};
  Plakett_szin colour{};
  Osztaly vehicleClass{};
  std::string sheetNumber;
  if (rc == kOk) {
    // The record serves as key and result: the key field is set in an otherwise zeroed record, and
    // FindRec fills in the rest.
    SetText(certificate.TAN_ID, certificateId);
    rc = db->FindRec(kNaploDb, certificate, Tanusitvany::kRecNo, Tanusitvany::Fld::TAN_ID);
  }
  if (rc == kOk) {
    // Site and station are looked up by their partner type, not through the certificate, so the
    // same two partners appear on printouts of any certificate.
    SetText(site.PAT_ID, ids::noxkalap::PARTNER::kSiteType);
    rc = db->FindRec(kAlapDb, site, Partner::kRecNo, Partner::Fld::PAT_ID);
  }
  if (rc == kOk) {
    SetText(station.PAT_ID, ids::noxkalap::PARTNER::kStationType);
    rc = db->FindRec(kAlapDb, station, Partner::kRecNo, Partner::Fld::PAT_ID);
  }
  // The authority that authorised the inspection station, as the station's own partner names it.
  if (rc == kOk) {
    std::memcpy(authority.MEK_ID, station.MEK_ID, sizeof authority.MEK_ID);
    rc = db->FindRec(kNaploDb, authority, Megyekod::kRecNo, Megyekod::Fld::MEK_ID);
  }
  if (rc == kOk) {
    // The colour record is required: a certificate whose PLASZ_ID is not in the table is not
    // printed.
    std::memcpy(colour.PLASZ_ID, certificate.PLASZ_ID, sizeof colour.PLASZ_ID);
    rc = db->FindRec(kNaploDb, colour, Plakett_szin::kRecNo, Plakett_szin::Fld::PLASZ_ID);
  }
  if (rc == kOk) {
    std::vector<TTanusitvanyBase::Tanus_Keszlei> links;
    rc = context_->ListCertificateStockLinks(links, certificateId);
    // The proof sheet among the links; the plaque's link is no sheet.
    for (size_t i = 0; rc == kOk && i < links.size() && sheetNumber.empty(); ++i) {
      // A link whose item cannot be loaded is passed over without touching rc. The first item with
      // a non-empty identifier ends the loop; if there is none, sheetNumber stays empty and the
      // printout goes on.
      TTanusitvanyBase::Keszlet_Leiro item{};
      if (context_->LoadStockItem(item, Text(links[i].KEL_ID)) == kOk) sheetNumber = Text(item.KEL_EGYAZON);
    }
  }
  if (rc == kOk) {
    std::memcpy(vehicleClass.KVO_ID, certificate.KVO_ID, sizeof vehicleClass.KVO_ID);
    rc = db->FindRec(kNaploDb, vehicleClass, Osztaly::kRecNo, Osztaly::Fld::KVO_ID);
  }
  // The failures of all the reads above meet here, so the user gets one window however many steps
  // were skipped.
  if (rc != kOk) {
    const uint32_t flags = vcl::MB_OK | vcl::MB_ICONERROR;
    if (shared_ != nullptr) shared_->ShowMessage(kPrintCaptionEf, DbHandler::GetErrorText(rc), static_cast<int>(flags));
    return false;
  }

  // Runs are appended, so the paragraph of the previous certificate has to be removed first. The
  // runs added with true are the bold ones.
  qrtRich->Clear();
  qrtRich->AddRun(
      "Gépkocsik környezetvédelmi felülvizsgálatáról és ellenőrzéséről szóló 7/2002.(VI.29.)GKM-BM-KvVM együttes "
      "rendelet 5.§ (2) bekezdés alapján a ");
  qrtRich->AddRun(Text(authority.MEK_MEGYE), true);
  qrtRich->AddRun("-i Közlekedési Felügyelet ");
  qrtRich->AddRun(Text(authority.MEK_NEV), true);
  qrtRich->AddRun(" által ");
  // The station's and the site's identifiers form one number without a separator, for example
  // "D0001" and "T0001" as "D0001T0001".
  qrtRich->AddRun(Text(station.PAR_AZONOSITO) + Text(site.PAR_AZONOSITO), true);
  qrtRich->AddRun(
      " azonosítási számmal ellátott, környezetvédelmi felülvizsgálat végzésére feljogosítottként tanúsítom, hogy az "
      "alábbi azonosítási adatokkal rendelkező ");
  qrtRich->AddRun(Text(certificate.TAN_GYARTMANY), true);
  qrtRich->AddRun(" gyártmányú, ");
  qrtRich->AddRun(Text(certificate.TAN_TIPUSKIVITEL), true);
  qrtRich->AddRun(" típusú gépkocsi a környezetvédelmi előírásoknak megfelel, az igazolólap kiadható.");

  LabelOf("qrlAlvazszam")->SetCaption(Text(certificate.TAN_ALVAZSZAM));
  LabelOf("qrlMotorszam")->SetCaption(Text(certificate.TAN_MOTORSZAM));
  LabelOf("qrlMotorkod")->SetCaption(Text(certificate.TAN_MOTORKOD));
  LabelOf("qrlTulajdonsag")->SetCaption(Text(colour.PLASZ_NEV));
  LabelOf("qrlPlakett")->SetCaption(Text(colour.PLASZ_NEV));
  LabelOf("qrlKVO")->SetCaption(std::to_string(vehicleClass.KVO_KOD));
  LabelOf("qrlDatum")->SetCaption(PrDate(certificate.TAN_KIALLITAS));
  LabelOf("qrlErvIdo")->SetCaption(PrDate(certificate.TAN_ERVENYES));
  LabelOf("qrlRendszam")->SetCaption(Text(certificate.TAN_RENDSZAM));
  LabelOf("qrlIglapSzam")->SetCaption(sheetNumber);
  LabelOf("qrlTanadoAzonosito")->SetCaption(Text(certificate.TAN_TANADO));
  // Without a sheet the certificate's own sheet type tells petrol from diesel.
  const bool petrol = sheetNumber.empty() ? Text(certificate.IGT_ID) == ids::noxknaplo::IGAZOLOLAP_TIPUS::kPetrol
                                          : sheetNumber[0] == 'B';
  // A sheet "B0000010" gives the petrol title; a sheet number with any other first letter gives
  // the diesel one.
  LabelOf("qrlTitle")
      ->SetCaption(petrol ? "BENZINES TANÚSÍTVÁNY ELSŐ FORGALOMBA HELYEZÉSHEZ"
                          : "DÍZELES TANÚSÍTVÁNY ELSŐ FORGALOMBA HELYEZÉSHEZ");
  ReadTable(certificateId);
  // ReadTable leaves the table on the last row it wrote, so it is put back to the start for
  // printing.
  cdsList.First();
  return true;
}

// Turns the stored results into printed rows, where neighbouring results of one type share a row:
// one fills the factory cell and another the gas cell. The merging relies on the order in which
// FindList returns them.
int TfrmElsoForgPrint::ReadTable(const std::string& certificateId) {
  // The measurement types that have a line on the form; results of other types are left out.
  static const std::set<int> kPrinted = {4, 5, 6, 7, 8, 9, 13, 15, 16};
  DbHandler* db = shared_->GetDbHandler();
  Meresi_eredmeny key{};
  SetText(key.TAN_ID, certificateId);
  std::vector<Meresi_eredmeny> results;
  int rc = db->FindList(kNaploDb, key, results, Meresi_eredmeny::kRecNo, Meresi_eredmeny::Fld::TAN_ID);
  if (rc != kOk) return rc;
  std::string lastType;
  for (const Meresi_eredmeny& result : results) {
    const std::string typeId = Text(result.MTIP_ID);
    bool listed = false;
    for (int t : kPrinted)
      if (typeId == Code(t)) listed = true;
    // The column the value prints in: the station's own rows by their gas flag, the rows the
    // instrument library's frame stored by their grid column (the factory value and its
    // alternative, the normal run's value, as the factory data; the gas run's value as the gas
    // operation's); any other column's row prints nothing.
    namespace columns = ids::noxkmuszer::MUSZERTAN_OSZLOPOK;
    const std::string column = Text(result.MO_ID);
    // The gas flag decides only when the result names no column. A result flagged as gas but
    // stored under kFactoryLimit still prints as factory data.
    int printedAs = result.MEE_GAZ;
    if (column == columns::kFactoryLimit || column == columns::kNormalValue)
      printedAs = 0;
    else if (column == columns::kGasValue)
      printedAs = 1;
    else if (!column.empty())
      continue;
    if (!listed) continue;
    Meres_tipus type{};
    SetText(type.MTIP_ID, typeId);
    // The type is read before a row is opened, so a failure here leaves no half-written row
    // behind.
    if ((rc = db->FindRec(kNaploDb, type, Meres_tipus::kRecNo, Meres_tipus::Fld::MTIP_ID)) != kOk) break;
    // Types 9, 9, 4, 4, 5, 9 give four rows: 9, 4, 5 and 9 again. Results skipped above do not
    // change lastType, so they do not split a row.
    if (typeId != lastType) {
      lastType = typeId;
      cdsList.Append();
      cdsList.SetValue("ADATSOR", Text(type.MTIP_NEV));
    } else {
      // The row posted last is still the current one and is reopened for its second value.
      cdsList.Edit();
    }
    const std::string own = Text(result.MEE_EREDMENY);
    std::string value = own;
    Gyari_adat factory{};
    std::memcpy(factory.MEE_ID, result.MEE_ID, sizeof factory.MEE_ID);
    // A result without a factory value is normal, so this lookup's failure is not put into rc; the
    // result's own value is printed then.
    if (db->FindRec(kNaploDb, factory, Gyari_adat::kRecNo, Gyari_adat::Fld::MEE_ID) == kOk &&
        !Text(factory.GYA_ERTEK).empty())
      value = Text(factory.GYA_ERTEK);
    // An empty result writes nothing, even if it has a factory value, and so cannot overwrite what
    // a neighbour put into the cell. With an empty gas result and the factory value "777" the gas
    // cell stays blank.
    if (!own.empty()) {
      if (printedAs == 0)
        cdsList.SetValue("TIPBIZADAT", value);
      else if (printedAs == 1)
        cdsList.SetValue("GAZADAT", value);
    }
    // Posted even when no value was written, so a type whose results are all empty still shows its
    // name.
    cdsList.Post();
  }
  return rc;
}

bool TfrmElsoForgPrint::PrintCertificate(const std::string& certificateId, bool preview) {
  if (!Prepare(certificateId)) return false;
  // Errors thrown while the report is previewed or printed become a message and a false result
  // instead of reaching the caller.
  try {
    if (preview) {
      const auto form = std::make_unique<TfrmQelPreview>(nullptr);
      const bool shown = form->Preview(qRep);
      // The preview drops its pages on closing; the report keeps the pages it showed.
      if (!qRep->Prepared()) qRep->Prepare();
      // Only a preview refused for want of a printer did not run.
      return shown || report::Printers::Instance().Count() > 0;
    }
    return qRep->Print();
  } catch (const std::exception& e) {
    if (shared_ != nullptr) shared_->ShowMessage("Hiba!", e.what(), static_cast<int>(vcl::MB_OK | vcl::MB_ICONERROR));
  }
  return false;
}
