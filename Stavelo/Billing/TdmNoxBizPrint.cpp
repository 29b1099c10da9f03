// Receipt printing: the look-ups of the invoice to print and the gathering of the receipt record.
// Every failure raised here carries code -1 and its text; the print operations turn the library's
// exceptions into a code and a text for the callers' information windows.
#include "TdmNoxBizPrint.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DbIds/FixedIds.h"
#include "PrintPreview/Frm_qelpreview.h"

#include "QelUtils/NumAsText.h"
#include "QelUtils/QelExcept.h"
#include "TdmShared.h"
#include "TfrmNoxBizPrintView.h"
#include "Vcl/Application.h"

// Finds an invoice by certificate, identifier or number, gathers its stored rows into one receipt
// record and shows that in a print preview. The three look-ups run inside Guarded and meet in
// PrintInvoice, which calls GatherInvoice and then hands certif_ and noxBiz_ to the view. Both
// members are shared by all prints and rebuilt for each one. The database descriptors come from
// OpenTables: the look-up by number calls it itself, the other two need it to have run before.
TdmNoxBizPrint* dmNoxBizPrint = nullptr;

namespace {

// These two lists decide which stock piece supplies the sheet number, which one the plaque colour,
// and how the receipt names its item. A piece in neither list changes nothing on the receipt.
constexpr const char* kSheetArticles[] = {ids::noxkrakt::CIKK::kPetrolSheet, ids::noxkrakt::CIKK::kDieselSheet};
constexpr const char* kPlaqueArticles[] = {ids::noxkrakt::CIKK::kGreenPlaque, ids::noxkrakt::CIKK::kYellowPlaque};
constexpr int kDefaultCopies = 3;

std::string Str(const RdmFld& field) { return field.operator std::string(); }

template <size_t N>
bool OneOf(const std::string& id, const char* const (&ids)[N]) {
  for (const char* each : ids)
    if (id == each) return true;
  return false;
}

[[noreturn]] void Fail(const std::string& text) { throw QelExceptBase(text.c_str()); }

// The pattern must hold exactly one %s, and a result longer than 511 bytes is cut.
std::string Printf(const char* pattern, const std::string& a) {
  char buf[512];
  std::snprintf(buf, sizeof buf, pattern, a.c_str());
  return buf;
}

std::string Printf(const char* pattern, const std::string& a, const std::string& b) {
  char buf[512];
  std::snprintf(buf, sizeof buf, pattern, a.c_str(), b.c_str());
  return buf;
}

// The punctuation is fixed: "1234", "Town" and "Street 5" give "1234. Town, Street 5", and three
// empty parts still give ". , ".
std::string Address(const std::string& zip, const std::string& town, const std::string& street) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%s. %s, %s", zip.c_str(), town.c_str(), street.c_str());
  return buf;
}

// Changes ASCII letters only and leaves the bytes of accented letters alone; "Keszlet_Leiro"
// becomes "KESZLET_LEIRO".
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Cancelling fills this field only in the new storno header. The cancelled invoice is saved
// without a change to it, so it still counts as an ordinary one here.
bool IsStorno(RdmTable& header) { return !Str(header["SZF_ID_STORIG"]).empty(); }

// The library's exception family as a code and a text; success leaves the text empty.
template <typename F>
int Guarded(std::string& errorText, F body) {
  // Cleared before the body runs, so a text left by an earlier call cannot pass for this one's. A
  // text that the body sets itself survives a normal return.
  errorText.clear();
  try {
    body();
    return 0;
  } catch (const QelExceptBase& e) {
    errorText = e.what();
    return e.GetCode();
  }
}

}  // namespace

TdmNoxBizPrint::TdmNoxBizPrint(QObject* owner) : QObject(owner) {
  setObjectName("dmNoxBizPrint");
  // The first instance takes the program-wide pointer and later ones leave it alone; the
  // destructor clears it only for the instance that holds it.
  if (dmNoxBizPrint == nullptr) dmNoxBizPrint = this;
}

TdmNoxBizPrint::~TdmNoxBizPrint() {
  if (dmNoxBizPrint == this) dmNoxBizPrint = nullptr;
}

void TdmNoxBizPrint::OpenTables(DbDescMap& map) {
  alap_ = *map.GetDescriptor("NoxkAlap");
  naplo_ = *map.GetDescriptor("NoxkNaplo");
  naplo2_ = naplo_;
  rakt_ = *map.GetDescriptor("NoxkRakt");
  // GatherInvoice searches this one selection for every plaque, so it has to be made before the
  // first receipt is gathered.
  plakettSzin_ = RdmTable(naplo_, "Plakett_Szin");
  plakettSzin_.Select("");
}

// A certificate without an invoice link answers 0 with an empty text and prints nothing; a missing
// invoice of the wanted kind answers 10002. With an ordinary invoice and its storno linked, storno
// = true passes over the first and prints the second.
int TdmNoxBizPrint::PrintForCertificate(const std::string& certificateId, std::string& errorText, bool storno,
                                        bool original) {
  int result = 0;
  const int rc = Guarded(errorText, [&] {
    RdmTable links(naplo_, "Szamlaf_Tan");
    links["TAN_ID"] = certificateId;
    if (!links.Select("TAN_ID")) return;
    const int count = links.Size();
    if (count == 0) return;
    RdmTable header(naplo_, "Szamla_Fej");
    if (count == 1) {
      // A storno asked of a certificate with one invoice finds nothing to print.
      if (storno) {
        // Set directly instead of through Fail, so that the caller sees the "not found" code and
        // not -1.
        result = 10002;
        errorText = "Sikertelen keresés!";
        return;
      }
      links.Step(0);
      header["SZF_ID"] = Str(links["SZF_ID"]);
      if (!header.Find("SZF_ID")) Fail("Sérült az adatbázis! A hivatkozott számla nem található!");
      PrintInvoice(header, original, storno);
      return;
    }
    // The links in selection order; their ids first, as finding a header moves no selection of
    // this table but the buffer is shared.
    std::vector<std::string> ids;
    for (bool ok = links.Step(0); ok; ok = links.Step(2)) ids.push_back(Str(links["SZF_ID"]));
    for (const std::string& id : ids) {
      header["SZF_ID"] = id;
      if (!header.Find("SZF_ID")) Fail("A hivatkozott számla nem található!");
      // The first invoice of the wanted kind in selection order is printed and the search ends
      // there.
      if (IsStorno(header) == storno) {
        PrintInvoice(header, original, storno);
        return;
      }
    }
    // None of the wanted kind: answered as a storno request of a one-invoice certificate.
    result = 10002;
    errorText = "Sikertelen keresés!";
  });
  // The code of an exception goes first; otherwise the answer is what the body left in result.
  return rc != 0 ? rc : result;
}

// The caller does not say whether it wants a storno: the header found decides that.
int TdmNoxBizPrint::PrintById(const std::string& invoiceId, std::string& errorText, bool original) {
  return Guarded(errorText, [&] {
    RdmTable header(naplo_, "Szamla_Fej");
    header["SZF_ID"] = invoiceId;
    if (!header.Find("SZF_ID")) Fail("Sérült az adatbázis! A hivatkozott számla nem található!");
    PrintInvoice(header, original, IsStorno(header));
  });
}

int TdmNoxBizPrint::PrintByNumber(const std::string& number, std::string& errorText, bool original) {
  return Guarded(errorText, [&] {
    OpenTables(dmShared->GetDbDescMap());
    RdmTable header(naplo_, "Szamla_Fej");
    header["SZF_SZAMLASZAM"] = number;
    // A failed selection counts as no rows, so both cases end in the same message.
    const int count = header.Select("SZF_SZAMLASZAM") ? header.Size() : 0;
    if (count == 0) Fail(Printf("A %s azonosítójú számla nem található!", number));
    // The number is not the record's identifier, so two rows could carry it; printing is then
    // refused rather than one of them chosen.
    if (count > 1)
      Fail(Printf("A %s azonosítójú számla %s példányban van az adatbázisban!", number, std::to_string(count)));
    // The selection was only counted so far; the header must stand on its row before its fields
    // are read.
    header.Step(0);
    PrintInvoice(header, original, IsStorno(header));
  });
}

void TdmNoxBizPrint::PrintInvoice(RdmTable& header, bool original, bool storno) {
  GatherInvoice(header, original, storno);
  // Nothing to print: no empty preview.
  if (certif_.copies < 1) return;
  QWidget* main = vcl::Application::Instance().MainForm();
  std::unique_ptr<TfrmNoxBizPrintView> view =
      main != nullptr ? std::make_unique<TfrmNoxBizPrintView>(main) : std::make_unique<TfrmNoxBizPrintView>(0u);
  // Both records must be in the view before FillDataSet builds the report data from them.
  view->SetCertifData(certif_);
  view->SetNoxBizData(noxBiz_);
  view->FillDataSet();
  // Declared after the view, so it is destroyed first, while the report it shows still exists.
  const auto preview = std::make_unique<TfrmQelPreview>(nullptr);
  preview->Preview(view->qrSzamBizPrint);
}

void TdmNoxBizPrint::ReadSettings() {
  RdmTable settings(alap_, "PrintInfo");
  settings["PRI_ID"] = ids::noxkalap::PRINTINFO::kReceipt;
  if (settings.Find("PRI_ID")) {
    // Taken as stored: a count of 0 or less makes PrintInvoice return without a preview. For the
    // page setting, any value other than 1 means 0.
    certif_.copies = static_cast<int>(settings["PRI_COUNT"]);
    certif_.newPage = static_cast<int>(settings["PRI_DIFF_PAGE"]) == 1 ? 1 : 0;
  } else {
    certif_.copies = kDefaultCopies;
    certif_.newPage = 0;
  }
}

void TdmNoxBizPrint::GatherInvoice(RdmTable& header, bool original, bool storno) {
  // The reset matters for the fields filled only in some cases, such as the sheet number, the
  // plaque colour and the reference to a cancelled invoice; they would otherwise keep the previous
  // receipt's values. The settings are read after it, as they go into the same record.
  certif_ = CertifData{};
  noxBiz_ = NoxBizData{};
  ReadSettings();
  certif_.firstPrint = original ? 1 : 0;
  certif_.storno = storno ? 1 : 0;

  certif_.CertifCompany.name = Str(header["SZF_NEV"]);
  certif_.CertifCompany.addr =
      Address(Str(header["SZF_IRSZ"]), Str(header["SZF_TELEPUL"]), Str(header["SZF_KOZTERHSZ"]));
  certif_.CertifCompany.tax = Str(header["SZF_ADOSZAM"]);
  certif_.CertifClient.name = Str(header["SZF_UF_NEV"]);
  certif_.CertifClient.addr =
      Address(Str(header["SZF_UF_IRSZ"]), Str(header["SZF_UF_TELEPUL"]), Str(header["SZF_UF_KOZTERHSZ"]));
  const std::string number = Str(header["SZF_SZAMLASZAM"]);
  certif_.CertifHead.num = number;

  const std::string cancelled = Str(header["SZF_ID_STORIG"]);
  if (!cancelled.empty()) {
    // A separate table object keeps the storno's own header in place, because its fields are still
    // read further down.
    RdmTable original(naplo2_, "Szamla_Fej");
    original["SZF_ID"] = cancelled;
    if (!original.Find("SZF_ID")) Fail("Az eredeti számla nem található!");
    certif_.CertifHead.numRef = Str(original["SZF_SZAMLASZAM"]);
  }

  certif_.CertifHead.sign1 = Str(header["SZF_UGYINT_NEV"]);
  certif_.CertifHead.sign2 = Str(header["SZF_UGYINT_KOD"]);
  // Stored as UTC; the voucher prints it in local time.
  certif_.CertifHead.date.FromNumber(static_cast<double>(header["SZF_KELT"]));
  noxBiz_.regNum = Str(header["SZF_RENDSZAM"]);

  RdmTable items(naplo_, "Szamla_Tetel");
  items["SZF_ID"] = Str(header["SZF_ID"]);
  if (!items.Select("SZF_ID") || items.Size() == 0) Fail(Printf("A %s számlán nincs tétel!", number));
  RdmTable links(naplo_, "Keszlei_Szamlatet");
  RdmTable stock(rakt_, "Keszlet_Leiro");
  // Both flags gather over all stock pieces of all items, since the receipt has one item name for
  // the whole invoice.
  bool sheet = false;
  bool plaque = false;
  qelutils::NumAsText words;
  // Step(0) goes to the first selected row and Step(2) to the next, until one answers false. The
  // amounts are overwritten on each pass, as the receipt record has room for one item.
  for (bool ok = items.Step(0); ok; ok = items.Step(2)) {
    const std::string brutto = Str(items["SZE_BRUTTO"]);
    certif_.CertifItem.brutto = brutto;
    // Made from the same text as the printed figure, so the amount in words and in digits cannot
    // differ.
    certif_.CertifItem.bruttoText = words.ToText(brutto, true);
    noxBiz_.unitPrice = Str(items["SZE_EGYSEGAR"]);
    noxBiz_.quantity = Str(items["SZE_DARAB"]);

    const std::string szeId = Str(items["SZE_ID"]);
    links["SZE_ID"] = szeId;
    // An item without a stock link stops the print, as the sheet number and the plaque colour can
    // only be reached through these links.
    if (!links.Select("SZE_ID") || links.Size() == 0)
      Fail(Printf("A hivatkozott tétel nem található! (%s: %s)", Upper(links.GetName()), szeId));
    for (bool more = links.Step(0); more; more = links.Step(2)) {
      const std::string kelId = Str(links["KEL_ID"]);
      stock["KEL_ID"] = kelId;
      if (!stock.Find("KEL_ID"))
        Fail(Printf("A hivatkozott tétel nem található! (%s: %s)", Upper(stock.GetName()), kelId));
      const std::string article = Str(stock["CIK_ID"]);
      if (OneOf(article, kSheetArticles)) {
        sheet = true;
        noxBiz_.iglap = Str(stock["KEL_EGYAZON"]);
      } else if (OneOf(article, kPlaqueArticles)) {
        plaque = true;
        // No colour row for the article prints an empty colour, never an earlier row's.
        noxBiz_.plakett = plakettSzin_.Locate("CIKK_ID", article) ? Str(plakettSzin_["PLASZ_NEV"]) : std::string();
      }
    }
  }
  // The plaque flag counts only when a sheet was found. A petrol sheet with a green plaque gives
  // "Környezetvédelmi igazolólap és plakett", a sheet alone "Környezetvédelmi igazolólap", and an
  // invoice without a sheet "Környezetvédelmi plakett".
  certif_.CertifItem.name = std::string("Környezetvédelmi ") + (!sheet   ? "plakett"
                                                                : plaque ? "igazolólap és plakett"
                                                                         : "igazolólap");
}
