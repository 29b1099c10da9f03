// The payer-type breakdown: payer types listed in grid order, ordinary receipts counted per type
// over whole local days (the stored dates are UTC numbers, so the bounds are converted first),
// and the report with the station's header sent to the printer or the preview.
#include "dm_BefizetoBontas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "DbIds/FixedIds.h"
#include "PrintPreview/Frm_qelpreview.h"
#include "QelUtils/QelDateTime.h"
#include "QelUtils/QelExcept.h"
#include "Report/Printables.h"
#include "TdmShared.h"
#include "TfrmBefizPrint.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/DateEdit.h"
#include "Vcl/Exceptions.h"
#include "Vcl/StringGrid.h"
#include "Win/TDateTime.h"
#include "QelCliStl/DbDescMap.h"

// Counts a period's ordinary receipts per payer type into the page's grid and prints that grid.
// Init(true) opens the tables; once the page has called SetControls, Init(false) lists the types,
// and only then can a selection run. Grid row r belongs to ids_[r - 1], and counts_ holds the
// count under that id, so the two are always filled together. Print and preview take the counts
// from the grid and the period from the last completed selection, not from the date boxes.
TdmBefizetoBontas* dmBefizetoBontas = nullptr;

namespace {

std::string BontasStr(const RdmFld& field) { return field.operator std::string(); }

// The local calendar day of a VCL date, moved by whole days.
bool Day(double vclDate, int addDays, int& year, int& month, int& day) {
  // Dropping the time of day first makes addDays move by calendar days, across month and year ends
  // too: 2025-12-31 18:00 plus 1 gives 2026-01-01.
  int hour = 0, minute = 0, second = 0, msec = 0;
  return DecodeDateTime(TDateTime(std::floor(vclDate) + addDays), year, month, day, hour, minute, second, msec);
}

// Gives "2025.01.31." with zero padding, or an empty text for a date that can't be decoded.
std::string DayText(double vclDate) {
  int y = 0, m = 0, d = 0;
  if (!Day(vclDate, 0, y, m, d)) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d.%02d.%02d.", y, m, d);
  return buf;
}

double Today() {
  qelDate::QelDateTime now;
  now.SetNow();
  short y = 0, m = 0, d = 0;
  TDateTime today;
  if (now.GetDate(y, m, d, true)) TryEncodeDateTime(y, m, d, 0, 0, 0, 0, today);
  return today;
}

}  // namespace

TdmBefizetoBontas::TdmBefizetoBontas(TdmShared* shared, QObject* owner) : QObject(owner), shared_(shared) {
  setObjectName("dmBefizetoBontas");
  if (dmBefizetoBontas == nullptr) dmBefizetoBontas = this;
  ActionList1 = new vcl::TActionList("ActionList1", this);
  if (shared_ != nullptr) ActionList1->SetImages(shared_->ilSharedToolbar);
  auto make = [this](const char* name, const char* caption, int image) {
    auto* a = new vcl::TAction(ActionList1, name);
    a->SetCaption(caption);
    a->SetImageIndex(image);
    return a;
  };
  aCancel = make("aCancel", "Mégsem", 0);
  aCancel->SetHint("Mégsem");
  aCancel->SetVisible(false);
  aCancel->OnExecute = [this](vcl::TAction*) { aCancelExecute(); };
  aSelect = make("aSelect", "Leválogatás", 15);
  aSelect->OnExecute = [this](vcl::TAction*) { aSelectExecute(); };
  aSelect->OnUpdate = [this](vcl::TAction*) { aSelectUpdate(); };
  aPrint = make("aPrint", "Nyomtatás", 10);
  aPrint->OnExecute = [this](vcl::TAction*) { aPrintExecute(); };
  aPrint->OnUpdate = [this](vcl::TAction*) { aPrintUpdate(); };
  aPreview = make("aPreview", "Nyomtatási kép", 9);
  aPreview->OnExecute = [this](vcl::TAction*) { aPreviewExecute(); };
  aPreview->OnUpdate = [this](vcl::TAction*) { aPreviewUpdate(); };
}

TdmBefizetoBontas::~TdmBefizetoBontas() {
  if (dmBefizetoBontas == this) dmBefizetoBontas = nullptr;
}

void TdmBefizetoBontas::SetControls(vcl::TDateEdit* begin, vcl::TDateEdit* end, vcl::TStringGrid* grid) {
  dtmBegin_ = begin;
  dtmEnd_ = end;
  sgResult_ = grid;
}

// Takes local midnight of the moved day and returns it as a UTC number, or 0 if the date can't be
// converted. Where local time is one hour ahead, 2025-01-31 with addDays 1 becomes 2025-01-31
// 23:00 UTC. Moving the calendar day instead of adding 24 hours keeps the bound right when the
// clocks change.
double TdmBefizetoBontas::DayStartNumber(double vclDate, int addDays) {
  int y = 0, m = 0, d = 0;
  if (!Day(vclDate, addDays, y, m, d)) return 0;
  qelDate::QelDateTime start;
  if (!start.Set(static_cast<short>(y), static_cast<short>(m), static_cast<short>(d), 0, 0, 0, true)) return 0;
  return start.ToNumber(false);
}

// The first call touches no control, so it may come before SetControls. The later call needs both
// the tables and the controls, and can be repeated to reload the list.
void TdmBefizetoBontas::Init(bool first) {
  if (first) {
    DbDescMap& map = shared_->GetDbDescMap();
    alap_ = map["noxkalap"];
    naplo_ = map["noxknaplo"];
    ugyfbefiztip_ = RdmTable(alap_, "ugyfbefiztip");
    szamlaFej_ = RdmTable(naplo_, "szamla_fej");
    return;
  }
  counts_.clear();
  ids_.clear();
  // Every payer type, whatever its state.
  const int types = ugyfbefiztip_.Select("") ? ugyfbefiztip_.Size() : 0;
  // Five types give six rows; no types still give two, so that a body row stays under the fixed
  // heading.
  sgResult_->SetRowCount(std::max(types + 1, 2));
  // The counts of an earlier selection go too: print and preview wait for the next one.
  for (int r = 1; r < sgResult_->RowCount(); ++r)
    for (int c = 0; c < 2; ++c) sgResult_->SetCells(c, r, "");
  sgResult_->SetCells(0, 0, "Befizető típus");
  sgResult_->SetCells(1, 0, "darabszám");
  int row = 1;
  for (bool ok = types > 0 && ugyfbefiztip_.Step(0); ok; ok = ugyfbefiztip_.Step(2), ++row) {
    sgResult_->SetCells(0, row, BontasStr(ugyfbefiztip_["UBFT_NEV"]));
    const std::string id = BontasStr(ugyfbefiztip_["UBFT_ID"]);
    // The zero entry is needed: a selection counts only ids already present here, and a type
    // without receipts then shows 0.
    counts_[id] = 0;
    ids_.push_back(id);
  }
  const double today = Today();
  dtmBegin_->SetDate(today);
  dtmEnd_->SetDate(today);
}

void TdmBefizetoBontas::aSelectExecute() {
  const DbDescMap::ReadSnapshot snapshot(naplo_.GetConnection());
  // Copied once, because the message loop below lets the date boxes change while the headers are
  // being read.
  const TDateTime begin = dtmBegin_->Date(), last = dtmEnd_->Date();
  const double start = DayStartNumber(begin);
  // Start of the day after the last one, so the whole last day counts: for 31 January the bound is
  // midnight of 1 February.
  const double end = DayStartNumber(last, 1);
  // Zeroed, not cleared, since the lookup below skips ids without an entry.
  for (auto& entry : counts_) entry.second = 0;
  shared_->ShowBusy(true);
  try {
    // Only the period's receipts are read (the range includes the end bound; the loop stops there).
    if (szamlaFej_.SelectRange("SZF_KELT", start, end)) {
      while (szamlaFej_.Fetch()) {
        // A header stamped exactly at the end bound belongs to the next day. Stopping here relies
        // on the rows coming in date order.
        if (static_cast<double>(szamlaFej_["SZF_KELT"]) >= end) break;
        if (BontasStr(szamlaFej_["SZA_ID"]) == ids::noxknaplo::SZAMLA_FEJ::kStateLive) {
          // Uses find because indexing would add an entry for a type that isn't in the grid; such
          // headers are left out of the counts.
          const auto found = counts_.find(BontasStr(szamlaFej_["UBFT_ID"]));
          if (found != counts_.end()) ++found->second;
        }
        vcl::Application::ProcessMessages();
      }
    }
  } catch (...) {
    // The grid and the kept period are written only after the loop, so a failed read leaves the
    // earlier selection's results printable.
    shared_->ShowBusy(false);
    throw;
  }
  for (size_t i = 0; i < ids_.size(); ++i)
    sgResult_->SetCells(1, static_cast<int>(i) + 1, std::to_string(counts_[ids_[i]]));
  // Kept together with the counts just shown, so that later edits of the date boxes don't change
  // the period on the report.
  selectedBegin_ = begin;
  selectedEnd_ = last;
  shared_->ShowBusy(false);
}

// The null tests come first because the update can run before SetControls. Whole days are
// compared, so a period of a single day is allowed.
void TdmBefizetoBontas::aSelectUpdate() {
  aSelect->SetEnabled(dtmBegin_ != nullptr && dtmEnd_ != nullptr && dtmBegin_->IsValid() && dtmEnd_->IsValid() &&
                      std::floor(dtmBegin_->Date()) <= std::floor(dtmEnd_->Date()));
}

// The first count cell is blank from Init until a selection fills it. A count of zero is the text
// "0", so a period without receipts can still be printed; an empty type list can't.
void TdmBefizetoBontas::aPrintUpdate() { aPrint->SetEnabled(sgResult_ != nullptr && !sgResult_->Cells(1, 1).empty()); }

void TdmBefizetoBontas::aPreviewUpdate() {
  aPreview->SetEnabled(sgResult_ != nullptr && !sgResult_->Cells(1, 1).empty());
}

void TdmBefizetoBontas::aPrintExecute() {
  try {
    const auto form = std::make_unique<TfrmBefizPrint>(nullptr);
    FillReport(*form);
    form->QuickRep1->Print();
  } catch (...) {
    ShowFailure("TdmBefizetoBontas::aPrintExecute");
  }
}

void TdmBefizetoBontas::aPreviewExecute() {
  try {
    const auto preview = std::make_unique<TfrmQelPreview>(nullptr);
    const auto form = std::make_unique<TfrmBefizPrint>(nullptr);
    FillReport(*form);
    preview->Preview(form->QuickRep1);
  } catch (...) {
    ShowFailure("TdmBefizetoBontas::aPreviewExecute");
  }
}

// Inside a catch: the failure in the shared error box of its kind, with an empty caption.
void TdmBefizetoBontas::ShowFailure(const char* where) {
  // Rethrows the exception being handled to sort it by type, so this may be called only from a
  // catch block. The specific kinds stand before std::exception, and the last branch wraps
  // anything else in a library error.
  try {
    throw;
  } catch (const vcl::Exception& e) {
    shared_->ShowVclException(e, "");
  } catch (const QelExceptBase& e) {
    shared_->ShowLibException(e, "");
  } catch (const std::exception& e) {
    shared_->ShowStdException(e, "");
  } catch (...) {
    shared_->ShowLibException(QelExceptBase(1, QelErrPos(__FILE__, where, __LINE__)), "");
  }
}

// Needs a completed selection. Row 0 is the grid's heading and is skipped.
void TdmBefizetoBontas::FillReport(TfrmBefizPrint& form) {
  form.cds.EmptyDataSet();
  for (int row = 1; row < sgResult_->RowCount(); ++row) {
    form.cds.Append();
    form.cds.SetValue("name", sgResult_->Cells(0, row));
    form.cds.SetValue("count", sgResult_->Cells(1, row));
    form.cds.Post();
  }
  form.qrlBegin->SetCaption(DayText(selectedBegin_));
  form.qrlEnd->SetCaption(DayText(selectedEnd_));

  // The station's header; a row that is missing leaves its value empty.
  RdmTable partner(alap_, "PARTNER");
  partner["PAT_ID"] = ids::noxkalap::PARTNER::kStationType;
  std::string prefix;
  bool prefixFound = false;
  if (partner.Find("PAT_ID")) {
    const std::string stationCode = BontasStr(partner["PAR_AZONOSITO"]);
    RdmTable county(naplo_, "MEGYEKOD");
    county["MEK_ID"] = BontasStr(partner["MEK_ID"]);
    if (county.Find("MEK_ID")) {
      prefix = BontasStr(county["MEK_RKOD"]) + stationCode;
      // A flag of its own, because the codes read may be empty even when both rows were found.
      prefixFound = true;
    }
  }
  std::string identifier, name, address;
  // The same record is searched again for the site, which replaces the station's values; the
  // station code was copied out before this.
  partner["PAT_ID"] = ids::noxkalap::PARTNER::kSiteType;
  if (partner.Find("PAT_ID")) {
    // County code, station code and site code in a row: "01", "234" and "5" would give "012345".
    // Without the station or county row the identifier stays empty, while the name and address are
    // still filled.
    if (prefixFound) identifier = prefix + BontasStr(partner["PAR_AZONOSITO"]);
    name = BontasStr(partner["PAR_NEV"]);
    RdmTable addresses(alap_, "CIMEK");
    addresses["CIM_ID"] = BontasStr(partner["CIM_ID"]);
    if (addresses.Find("CIM_ID"))
      address = BontasStr(addresses["CIM_IRSZAM"]) + ", " + BontasStr(addresses["CIM_TELEPULES"]) + " " +
                BontasStr(addresses["CIM_KOZTER"]) + " " + BontasStr(addresses["CIM_HAZSZAM"]);
  }
  form.qrlTARNazonosito->SetCaption(identifier);
  form.qrlName->SetCaption(name);
  form.qrlCim->SetCaption(address);
}
