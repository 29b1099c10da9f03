// The log print module: the store table read once at Init, the header from the log, its type,
// the station's partner, its county inspectorate and the log's events, one line per certificate
// in database order, then the totals; the form previews or prints both tables.
#include "TdmNaploPrint.h"

#include <cstring>
#include <optional>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "PrintPreview/Frm_qelpreview.h"
#include "QelDbApi/ResultCodes.h"
#include "QelUtils/QelDateTime.h"
#include "RecordText_p.h"
#include "Report/Printers.h"
#include "TanShared.h"
#include "TdmShared.h"
#include "TfrmNaploPrint.h"
#include "Vcl/MessageBox.h"

// Gathers one log into a header table of one row and a line table with a row per certificate, then
// gives both to the form to preview or print. Init has to run first, since it makes the database
// handler and the stock look-up that PrintLog uses. FillLine adds to counters and an issue-date
// range kept in members, and FillTotals writes them into the header after the last line. A failed
// header read stops the print with a message, while a line for which FillLine returns a code is
// still printed, with the error text in the columns it did not reach.
TdmNaploPrint* dmNaploPrint = nullptr;

namespace {

namespace nap = dbs::noxknaplo;
namespace alap = dbs::noxkalap;
namespace rakt = dbs::noxkrakt;
constexpr int kNaploNotFound = dbcode::kNotFound;
constexpr const char* kEmpty = "-----";

using print::FieldText;
using report::FieldType;

// Line columns as bits of what FillLine reached.
enum Column : unsigned { kColSheet = 1, kColPlate = 2, kColValidity = 4, kColColour = 8, kColUsage = 16 };
// Pairs each flag with its field so that PrintLog can mark just the columns a failed line lacks. A
// line that stops at the replacement reason has reached 1 + 2 + 8 = 11, so only the usage and
// validity columns get the error text.
const struct {
  Column bit;
  const char* field;
} kColumns[] = {{kColSheet, "IGAZOLOLAP_SZAM"},
                {kColPlate, "RENDSZAM"},
                {kColValidity, "ERVENYESSEG"},
                {kColColour, "PLAKETT_SZIN"},
                {kColUsage, "FELHASZNALAS_MODJA"}};

// The local date of an event's seconds, "yyyy.mm.dd."; empty for 0.
std::string EventDate(uint32_t seconds) {
  qelDate::QelDateTime when;
  if (seconds == 0 || !when.FromUnixTime(static_cast<time_t>(seconds), false, false)) return {};
  return when.DateToString(true);
}

}  // namespace

TdmNaploPrint::TdmNaploPrint(QObject* owner) : QObject(owner) {
  setObjectName("dmNaploPrint");
  // The first module made becomes the global one; a later one leaves it alone, and the destructor
  // clears it only when it points to the module being destroyed.
  if (dmNaploPrint == nullptr) dmNaploPrint = this;
}

TdmNaploPrint::~TdmNaploPrint() {
  if (dmNaploPrint == this) dmNaploPrint = nullptr;
}

void TdmNaploPrint::CreateTables() {
  cdsNaploFej.ClearFields();
  cdsNaploFej.AddField("NAPLO_TIPUS", FieldType::String, 80);
  cdsNaploFej.AddField("MEGYEI_FELUGY_NEVE", FieldType::String, 80);
  cdsNaploFej.AddField("FELULVIZSGALOHELY_NEVE", FieldType::String, 80);
  cdsNaploFej.AddField("NAPLOSZAM", FieldType::String, 14);
  cdsNaploFej.AddField("IKTATOSZAM", FieldType::String, 30);
  // Dates are kept as their printed text.
  cdsNaploFej.AddField("KIADAS_DATUMA", FieldType::String, 11);
  cdsNaploFej.AddField("NAPLONYITAS_KELTE", FieldType::String, 11);
  cdsNaploFej.AddField("NAPLOZARAS_KELTE", FieldType::String, 11);
  cdsNaploFej.AddField("SARGAPLAK_SZAMA", FieldType::Integer);
  cdsNaploFej.AddField("ZOLDPLAK_SZAMA", FieldType::Integer);
  cdsNaploFej.AddField("IGAZOLOLAPOK_SZAMA", FieldType::Integer);

  cdsNaploSor.ClearFields();
  cdsNaploSor.AddField("IGAZOLOLAP_SZAM", FieldType::String, 80);
  // Wide enough for the database-error text; plates themselves are at most 7 characters.
  cdsNaploSor.AddField("RENDSZAM", FieldType::String, 20);
  cdsNaploSor.AddField("ERVENYESSEG", FieldType::String, 35);
  cdsNaploSor.AddField("PLAKETT_SZIN", FieldType::String, 30);
  cdsNaploSor.AddField("FELHASZNALAS_MODJA", FieldType::String, 80);

  // Both tables are left closed here; PrintLog creates them again for each run and closes them on
  // its way out.
  cdsNaploFej.CreateDataSet();
  cdsNaploFej.Close();
  cdsNaploSor.CreateDataSet();
  cdsNaploSor.Close();
}

void TdmNaploPrint::Init(int32_t connection) {
  // A repeated Init keeps the first handler and its connection, whatever connection it is given,
  // but builds the tables and reads the stores anew.
  if (!db_) {
    db_ = std::make_unique<DbHandler>(connection);
    stock_ = std::make_unique<TanSharedEx>(connection);
  }
  try {
    CreateTables();
    if (const int rc = LoadStores(); rc != 0) ShowError(kInitCaption, DbHandler::GetErrorText(rc));
  } catch (const report::ReportError& e) {
    ShowError(kInitCaption, e.what());
  }
}

int TdmNaploPrint::LoadStores() {
  // Emptied before the read, so after a failed read the map has no entries and FillLine leaves the
  // usage column blank where it looks a store up here.
  stores_.clear();
  std::vector<Raktar> rows;
  const int rc = db_->GetAllRec(rakt::kDbNumber, rows, Raktar::kRecNo);
  if (rc != 0) return rc;
  for (const Raktar& row : rows) stores_[FieldText(row.RAK_ID)] = row;
  return 0;
}

void TdmNaploPrint::ShowError(const std::string& caption, const std::string& text) {
  const uint32_t flags = vcl::MB_OK | vcl::MB_ICONERROR;
  if (dmShared != nullptr)
    dmShared->ShowMessage(caption, text, static_cast<int>(flags));
  else
    vcl::MessageBox(nullptr, text, caption, flags);
}

bool TdmNaploPrint::PrintLog(const std::string& logId, bool preview) {
  // The counters and dates are members that FillLine adds to, so a second print would continue the
  // first one's totals without this reset. A date of 0 stands for no dated certificate so far.
  yellow_ = green_ = sheets_ = 0;
  firstIssue_ = lastIssue_ = 0;
  settled_ = false;
  logId_ = logId;
  // A stopped print leaves no pages of an earlier one behind.
  if (frmNaploPrint != nullptr) frmNaploPrint->qrNaplo->ClearPages();

  // Both tables closed on every way out, library exceptions included.
  struct Release {
    TdmNaploPrint* self;
    ~Release() {
      for (report::RecordTable* t : {&self->cdsNaploFej, &self->cdsNaploSor}) {
        // An error can leave between Append and Post, for example when FillHeader fails; the
        // unfinished row is dropped before the table closes.
        if (t->Active() && t->Editing()) t->Cancel();
        t->Close();
      }
    }
  } release{this};

  try {
    // The gathering reads one state of the store; the print or preview runs after it.
    std::optional<DbHandler::ReadSnapshot> gathering(std::in_place, *db_);
    for (report::RecordTable* t : {&cdsNaploFej, &cdsNaploSor}) {
      if (!t->Active()) t->CreateDataSet();
      t->EmptyDataSet();
    }

    cdsNaploFej.Append();
    Naplo log{};
    if (const int rc = FillHeader(log); rc != 0) {
      ShowError(kPrintCaption, DbHandler::GetErrorText(rc));
      return false;
    }
    cdsNaploFej.Post();
    const std::string number = FieldText(log.NAP_SZAM);
    // A number such as "P0012" makes a replacement log, any other, an empty one included, a sheet
    // log. This must be settled before the lines, because FillLine chooses the first column by it.
    logKind_ = !number.empty() && number[0] == 'P' ? kPlaques | kReplacement : kSheets | kPlaques;

    Tanusitvany key{};
    print::SetFieldText(key.NAP_ID, logId);
    std::vector<Tanusitvany> certs;
    const int rc = db_->FindList(nap::kDbNumber, key, certs, Tanusitvany::kRecNo, Tanusitvany::Fld::NAP_ID);
    // A log without certificates is still printed, with its header and totals of 0.
    if (rc != 0 && rc != kNaploNotFound) {
      ShowError(kPrintCaption, DbHandler::GetErrorText(rc));
      return false;
    }
    for (const Tanusitvany& cert : certs) {
      cdsNaploSor.Append();
      unsigned reached = 0;
      // Only a returned code marks the line. A TanSharedError from the stock look-up leaves the
      // loop and stops the whole print.
      if (FillLine(cert, reached) != 0)
        for (const auto& col : kColumns)
          if ((reached & col.bit) == 0) cdsNaploSor.SetValue(col.field, kDbErrorText);
      cdsNaploSor.Post();
    }

    // The posted header row is opened again because its totals are known only once every line has
    // been filled.
    cdsNaploFej.Edit();
    FillTotals();
    cdsNaploFej.Post();
    gathering.reset();

    TfrmNaploPrint* made = nullptr;
    // The form is used through the global pointer below, so this relies on the constructor setting
    // it. A form that already existed leaves `made` null and is not deleted.
    if (frmNaploPrint == nullptr) made = new TfrmNaploPrint(this);
    struct FormRelease {
      TfrmNaploPrint* made;
      ~FormRelease() { delete made; }
    } formRelease{made};
    TfrmNaploPrint& form = *frmNaploPrint;
    form.BindDataSets(&cdsNaploFej, &cdsNaploSor);
    if (preview) {
      if (!form.Preview(logKind_)) return false;
    } else if (!form.Print(logKind_)) {
      return false;
    }
    return true;
  } catch (const TanSharedError& e) {
    ShowError(kPrintCaption, DbHandler::GetErrorText(e.Code()));
  } catch (const report::ReportError& e) {
    ShowError(kPrintCaption, e.what());
  }
  return false;
}

// Two chains of reads: the log leads to its type, and the station's partner, found by a fixed id,
// leads to its county. A missing record in either stops the print, but a log without events is
// accepted. The caller must have appended the header row, since the values go straight into it.
int TdmNaploPrint::FillHeader(Naplo& log) {
  print::SetFieldText(log.NAP_ID, logId_);
  int rc = db_->FindRec(nap::kDbNumber, log, Naplo::kRecNo, Naplo::Fld::NAP_ID);
  if (rc != 0) return rc;

  nap::NAPLO_TIPUS type{};
  std::memcpy(type.NAT_ID, log.NAT_ID, sizeof type.NAT_ID);
  rc = db_->FindRec(nap::kDbNumber, type, nap::NAPLO_TIPUS::kRecNo, nap::NAPLO_TIPUS::Fld::NAT_ID);
  if (rc != 0) return rc;

  alap::PARTNER station{};
  print::SetFieldText(station.PAT_ID, ids::noxkalap::PARTNER::kStationType);
  rc = db_->FindRec(alap::kDbNumber, station, alap::PARTNER::kRecNo, alap::PARTNER::Fld::PAT_ID);
  if (rc != 0) return rc;

  nap::MEGYEKOD county{};
  std::memcpy(county.MEK_ID, station.MEK_ID, sizeof county.MEK_ID);
  rc = db_->FindRec(nap::kDbNumber, county, nap::MEGYEKOD::kRecNo, nap::MEGYEKOD::Fld::MEK_ID);
  if (rc != 0) return rc;

  nap::NAPLO_ESEMENY eventKey{};
  print::SetFieldText(eventKey.NAP_ID, logId_);
  std::vector<nap::NAPLO_ESEMENY> events;
  rc = db_->FindList(nap::kDbNumber, eventKey, events, nap::NAPLO_ESEMENY::kRecNo, nap::NAPLO_ESEMENY::Fld::NAP_ID);
  if (rc != 0 && rc != kNaploNotFound) return rc;
  // With several issue events the last in list order gives the date. One settlement event is
  // enough to set the flag that FillTotals needs for the closing date.
  for (const nap::NAPLO_ESEMENY& e : events) {
    const std::string kind = FieldText(e.NES_ID);
    if (kind == ids::noxknaplo::NAPLO_ESEMENY::kIssue)
      cdsNaploFej.SetValue("KIADAS_DATUMA", EventDate(e.NAE_IDOPONT));
    else if (kind == ids::noxknaplo::NAPLO_ESEMENY::kSettlement)
      settled_ = true;
  }

  cdsNaploFej.SetValue("NAPLO_TIPUS", FieldText(type.NAT_NEV));
  cdsNaploFej.SetValue("MEGYEI_FELUGY_NEVE", FieldText(county.MEK_NEV));
  cdsNaploFej.SetValue("FELULVIZSGALOHELY_NEVE", FieldText(station.PAR_NEV));
  cdsNaploFej.SetValue("NAPLOSZAM", FieldText(log.NAP_SZAM));
  cdsNaploFej.SetValue("IKTATOSZAM", FieldText(log.NAP_IKTATOSZAM));
  return 0;
}

int TdmNaploPrint::FillLine(const Tanusitvany& cert, unsigned& reached) {
  report::RecordTable& d = cdsNaploSor;
  nap::PLAKETT_SZIN colour{};
  std::memcpy(colour.PLASZ_ID, cert.PLASZ_ID, sizeof colour.PLASZ_ID);
  int rc = db_->FindRec(nap::kDbNumber, colour, nap::PLAKETT_SZIN::kRecNo, nap::PLAKETT_SZIN::Fld::PLASZ_ID);
  // A certificate may lack a colour: the zeroed record has an empty name, which prints as dashes.
  if (rc == kNaploNotFound)
    std::memset(static_cast<void*>(&colour), 0, sizeof colour);
  else if (rc != 0)
    return rc;

  KeszletLeiro sheet{};
  KeszletLeiro plaque{};
  // The result can be ignored because both records start zeroed and stay so when nothing is found;
  // an empty KEL_ID then tells which one is missing.
  stock_->FindSheetAndPlaque(FieldText(cert.TAN_ID), &sheet, &plaque);
  const bool hasSheet = !FieldText(sheet.KEL_ID).empty();
  const bool hasPlaque = !FieldText(plaque.KEL_ID).empty();

  // A replacement log shows what was done instead of a sheet number. A plaque decides first,
  // whatever the result; only without one does the result choose between measurement only and a
  // failed inspection.
  if (logKind_ & kReplacement) {
    d.SetValue("IGAZOLOLAP_SZAM", hasPlaque ? "Plakett pótlás"
                                  : FieldText(cert.MIN_ID) != ids::noxknaplo::MINOSITES::kFailed
                                      ? "Csak mérés"
                                      : "Sikertelen felülvizsgálat");
  } else {
    // Leaves before any column is reached, so all five show the error text and the certificate
    // enters neither the counts nor the issue dates.
    if (!hasSheet) return kNaploNotFound;
    const std::string number = FieldText(sheet.KEL_EGYAZON);
    d.SetValue("IGAZOLOLAP_SZAM", number.empty() ? kEmpty : number);
    // Sheets in another store are listed but not counted.
    if (FieldText(sheet.RAK_ID) == ids::noxkrakt::RAKTAR::kIssued) ++sheets_;
  }
  reached |= kColSheet;

  // Dates are yyyymmdd numbers, so comparing them as integers orders them in time. Issues of
  // 20240210, 20240105 and 0 give 20240105 as first and 20240210 as last; the 0 is passed over.
  if (cert.TAN_KIALLITAS != 0) {
    if (firstIssue_ == 0 || firstIssue_ > cert.TAN_KIALLITAS) firstIssue_ = cert.TAN_KIALLITAS;
    if (cert.TAN_KIALLITAS > lastIssue_) lastIssue_ = cert.TAN_KIALLITAS;
  }

  const std::string plate = FieldText(cert.TAN_RENDSZAM);
  d.SetValue("RENDSZAM", plate.empty() ? kEmpty : plate);
  reached |= kColPlate;
  const std::string colourName = FieldText(colour.PLASZ_NEV);
  d.SetValue("PLAKETT_SZIN", colourName.empty() ? kEmpty : colourName);
  reached |= kColColour;

  // The plaque only has to exist; which counter grows depends on the article of the certificate's
  // colour, and an article that is neither green nor yellow is not counted.
  if (hasPlaque) {
    const std::string article = FieldText(colour.CIKK_ID);
    if (article == ids::noxkrakt::CIKK::kGreenPlaque)
      ++green_;
    else if (article == ids::noxkrakt::CIKK::kYellowPlaque)
      ++yellow_;
  }

  if (!FieldText(cert.PPO_ID).empty()) {
    nap::PLA_POTLAS_OK reason{};
    std::memcpy(reason.PPO_ID, cert.PPO_ID, sizeof reason.PPO_ID);
    rc = db_->FindRec(nap::kDbNumber, reason, nap::PLA_POTLAS_OK::kRecNo, nap::PLA_POTLAS_OK::Fld::PPO_ID);
    if (rc != 0) return rc;
    KeszletLeiro found{};
    // A failure here marks just this column and the line goes on, unlike a missing replacement
    // reason above, which ends it.
    if (FindSheetByNumber(FieldText(sheet.KEL_EGYAZON), found) != 0) {
      d.SetValue("FELHASZNALAS_MODJA", kDbErrorText);
    } else if (FieldText(found.RAK_ID) == ids::noxkrakt::RAKTAR::kIssued) {
      d.SetValue("FELHASZNALAS_MODJA", FieldText(reason.PPO_NEV));
    } else {
      Raktar store{};
      std::memcpy(store.RAK_ID, found.RAK_ID, sizeof store.RAK_ID);
      const bool read = db_->FindRec(rakt::kDbNumber, store, Raktar::kRecNo, Raktar::Fld::RAK_ID) == 0;
      d.SetValue("FELHASZNALAS_MODJA", read ? FieldText(store.RAK_NEV) : std::string());
    }
  } else if (!FieldText(sheet.RAK_ID).empty()) {
    // The names were read at Init, so a store added since then prints as blank until Init runs
    // again.
    const auto it = stores_.find(FieldText(sheet.RAK_ID));
    d.SetValue("FELHASZNALAS_MODJA", it != stores_.end() ? FieldText(it->second.RAK_NEV) : std::string());
  } else {
    d.SetValue("FELHASZNALAS_MODJA", kEmpty);
  }
  reached |= kColUsage;

  if (cert.TAN_KIALLITAS == 0) {
    d.SetValue("ERVENYESSEG", kEmpty);
  } else {
    std::string text = print::DateText(cert.TAN_KIALLITAS);
    // Issued 20240615 and valid until 20260630 gives "2024.06.15./ 2026.06.30.", 24 characters in
    // a field of 35.
    if (cert.TAN_ERVENYES != 0) text += "/ " + print::DateText(cert.TAN_ERVENYES);
    d.SetValue("ERVENYESSEG", text);
  }
  reached |= kColValidity;
  return 0;
}

// A result of 0 does not promise a sheet: when every row of that number has quantity 0, the record
// stays zeroed and its store id is empty. Otherwise the first row on hand wins.
int TdmNaploPrint::FindSheetByNumber(const std::string& number, KeszletLeiro& result) {
  std::memset(static_cast<void*>(&result), 0, sizeof result);
  KeszletLeiro key{};
  print::SetFieldText(key.KEL_EGYAZON, number);
  std::vector<KeszletLeiro> rows;
  const int rc = db_->FindList(rakt::kDbNumber, key, rows, KeszletLeiro::kRecNo, KeszletLeiro::Fld::KEL_EGYAZON);
  if (rc != 0) return rc;
  // A sheet on hand has a quantity above 0.
  for (const KeszletLeiro& row : rows)
    if (row.KEL_MENNYI > 0) {
      result = row;
      break;
    }
  return 0;
}

int TdmNaploPrint::FillTotals() {
  report::RecordTable& h = cdsNaploFej;
  // The opening date needs one dated certificate, the closing date a settlement event as well, so
  // a log not yet settled prints without it.
  if (firstIssue_ != 0) h.SetValue("NAPLONYITAS_KELTE", print::DateText(firstIssue_));
  if (lastIssue_ != 0 && settled_) h.SetValue("NAPLOZARAS_KELTE", print::DateText(lastIssue_));
  h.SetValue("SARGAPLAK_SZAMA", print::Decimal(yellow_));
  h.SetValue("ZOLDPLAK_SZAMA", print::Decimal(green_));
  h.SetValue("IGAZOLOLAPOK_SZAMA", print::Decimal(sheets_));
  return 0;
}
