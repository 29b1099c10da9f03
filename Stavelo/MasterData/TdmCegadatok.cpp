// The company-data page's data module: partners by type, their addresses, the site's rights and
// the receipt print option.
#include "TdmCegadatok.h"

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "QelDbApi/ResultCodes.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/MessageBox.h"
#include "Vcl/TQelActionList.h"

using namespace masterdata;

TdmCegadatok* dmCegadatok = nullptr;

namespace {

constexpr int kCegNotFound = dbcode::kNotFound;
// What the module answers before the login gave it a connection.
constexpr int kCegNoConnection = dbcode::kBadConnection;
// Each number names the key FindRec searches by; the caller fills that key's fields in the record
// before the search.
constexpr int kPartnerByType = Partner::Fld::PAT_ID;           // 23003
constexpr int kAddressById = Cimek::Fld::CIM_ID;               // 2000
// A key of two parts, category and partner, so LoadSite fills both TJK_ID and PAR_ID.
constexpr int kRightByCategory = Telephely_Jog::Fld::TJK_PAR;  // 33004
constexpr int kPrintInfoById = PrintInfo::Fld::PRI_ID;         // 40000

}  // namespace

TdmCegadatok::TdmCegadatok(TdmShared* shared, QObject* owner) : QObject(owner), ModuleDb(shared, "TdmCegadatok") {
  setObjectName("dmCegadatok");
  // The first instance alone takes the global pointer; the destructor clears it only if it still
  // points to the instance being destroyed.
  if (dmCegadatok == nullptr) dmCegadatok = this;
  alCegadatok = new TQelActionList("alCegadatok", this);
  DataSetEdit1 = new vcl::TAction(alCegadatok, "DataSetEdit1");
  DataSetEdit1->SetCaption("&Módosítás");
  DataSetCancel1 = new vcl::TAction(alCegadatok, "DataSetCancel1");
  DataSetCancel1->SetCaption("Mégs&em");
  DataSetCancel1->SetHint("Kilépés mentés nélkül");
  DataSetPost1 = new vcl::TAction(alCegadatok, "DataSetPost1");
  DataSetPost1->SetCaption("Menté&s");
  DataSetEdit1->OnExecute = [this](vcl::TAction*) { DataSetEdit1Execute(); };
  DataSetCancel1->OnExecute = [this](vcl::TAction*) { DataSetCancel1Execute(); };
  DataSetPost1->OnExecute = [this](vcl::TAction*) { DataSetPost1Execute(); };

  imlJogok = masterdata::NewRightImages(this);
  // Comes after the three actions are made, because SetEditMode dereferences them.
  SetEditMode(false);
}

TdmCegadatok::~TdmCegadatok() {
  if (dmCegadatok == this) dmCegadatok = nullptr;
}

void TdmCegadatok::ShowText(const std::string& text) {
  shared_->ShowMessagePlain(vcl::Application::Instance().Title(), text, vcl::MB_OK);
}

void TdmCegadatok::ShowError(const std::string& format, int code) {
  std::string text = format;
  // Replaces the first "%i" only: code 5 turns "Hiba történt : %i" into "Hiba történt : 5". A text
  // without the mark is shown unchanged.
  if (const size_t at = text.find("%i"); at != std::string::npos) text.replace(at, 2, std::to_string(code));
  ShowText(text);
}

void TdmCegadatok::Refresh() {
  // Viewing mode is restored first and tab_ is set directly, so the opening never meets
  // SelectTab's refusal of a tab change while editing.
  SetEditMode(false);
  tab_ = tabStation;
  emit pageReset();
  partner_ = Partner{};
  LoadInspectionStation();
}

void TdmCegadatok::SelectTab(int tab) {
  // A change while editing is refused before it gets here; the frame asks CanChangeTab.
  if (edit_ && tab != tab_) {
    qWarning("TdmCegadatok::SelectTab: tab %d chosen while editing; refused", tab);
    return;
  }
  tab_ = tab;
  switch (tab) {
    case tabStation: LoadInspectionStation(); break;
    case tabSite: LoadSite(); break;
    case tabPrint: LoadPrintInfo(); break;
    default: qWarning("TdmCegadatok::SelectTab: no tab %d", tab); break;
  }
}

// Save and cancel are enabled exactly when edit is not. edit_ changes before the signal, so a slot
// that asks EditMode or CanChangeTab gets the new state.
void TdmCegadatok::SetEditMode(bool on) {
  DataSetPost1->SetEnabled(on);
  DataSetCancel1->SetEnabled(on);
  DataSetEdit1->SetEnabled(!on);
  edit_ = on;
  emit editModeChanged(on);
}

// Works in two steps: the partner is found by its type, then the address by the partner's CIM_ID.
// partnerShown goes out after the clearing and again after each successful step, so the page never
// keeps the previous partner's data while the new one is read.
int TdmCegadatok::LoadPartner(const std::string& partnerType) {
  if (!Ready(__func__)) return kCegNoConnection;
  partnerType_ = partnerType;
  partner_ = Partner{};
  address_ = Cimek{};
  emit partnerShown();

  // The buffer that receives the record also carries the search value, so it is cleared first and
  // only the key field is set.
  SetText(partner_.PAT_ID, partnerType);
  int rc = Db().FindRec(kAlap, partner_, Partner::kRecNo, kPartnerByType);
  if (rc == 0) {
    // Remembered apart from partner_, which loading the site overwrites; DataSetEdit1Execute needs
    // it while the site is the loaded partner.
    if (partnerType == ids::noxkalap::PARTNER::kStationType) stationId_ = Text(partner_.PAR_ID);
    emit partnerShown();
    SetText(address_.CIM_ID, Text(partner_.CIM_ID));
    rc = Db().FindRec(kAlap, address_, Cimek::kRecNo, kAddressById);
    if (rc == 0) {
      emit partnerShown();
    } else {
      // A failed find leaves the buffer as it was: empty but for the identifier.
      address_ = Cimek{};
    }
  } else {
    // Drops the type that was put in as the search value, so a failed search leaves a wholly empty
    // partner.
    partner_ = Partner{};
  }
  // A missing partner and a missing address both end here as success without a box; in the second
  // case the partner found stays in its buffer.
  if (rc == kCegNotFound) return 0;
  if (rc != 0) ShowError("Hiba történt : %i", rc);
  return rc;
}

void TdmCegadatok::LoadInspectionStation() { LoadPartner(ids::noxkalap::PARTNER::kStationType); }

void TdmCegadatok::LoadSite() {
  if (!Ready(__func__)) return;
  // Must come before the rights are read: the look-up below takes PAR_ID from the partner_ this
  // call fills.
  LoadPartner(ids::noxkalap::PARTNER::kSiteType);
  // Emptied before the read, so when the categories cannot be read the signal below shows an empty
  // list and not the earlier one.
  rights_.clear();
  std::vector<Telephely_Jog_Kat> categories;
  if (Db().GetAllRec(kAlap, categories, Telephely_Jog_Kat::kRecNo) == 0)
    rights_ = RightLines(
        categories, [](const Telephely_Jog_Kat& category) { return Text(category.TJK_NEV); },
        [this](const Telephely_Jog_Kat& category, bool& granted) {
          // One search per category. A row with a nonzero TJ_JEL gives picture 1, a row with zero
          // gives 2, and a search that returns a code gives 0.
          Telephely_Jog right{};
          SetText(right.TJK_ID, Text(category.TJK_ID));
          SetText(right.PAR_ID, Text(partner_.PAR_ID));
          if (Db().FindRec(kAlap, right, Telephely_Jog::kRecNo, kRightByCategory) != 0) return false;
          granted = right.TJ_JEL != 0;
          return true;
        });
  emit rightsLoaded();
}

void TdmCegadatok::LoadPrintInfo() {
  if (!Ready(__func__)) return;
  PrintInfo rec{};
  SetText(rec.PRI_ID, ids::noxkalap::PRINTINFO::kReceipt);
  const int rc = Db().FindRec(kAlap, rec, PrintInfo::kRecNo, kPrintInfoById);
  if (rc == 0) {
    // Only the value 1 checks the box; any other stored value shows it unchecked.
    printState_ = rec.PRI_DIFF_PAGE == 1 ? psChecked : psUnchecked;
  } else if (rc == kCegNotFound) {
    printState_ = psGrayed;
  } else {
    ShowError("Hiba történt : %i", rc);
    // Leaves printState_ as it was and sends no signal, so the check box is not redrawn from a
    // failed read.
    return;
  }
  emit printInfoLoaded();
}

void TdmCegadatok::DataSetEdit1Execute() {
  // partnerType_ is the type of the last partner asked for, and the print tab does not change it.
  // The site can be edited only once an inspection station has been found.
  if (partnerType_ == ids::noxkalap::PARTNER::kSiteType && stationId_.empty()) {
    ShowText("Nincs rögzítve felülvizsgálóhely.");
    return;
  }
  SetEditMode(true);
}

void TdmCegadatok::DataSetPost1Execute() {
  // The print option is the one thing this module writes, so saving from another tab is refused
  // and the edit mode stays on.
  if (tab_ != tabPrint) {
    qWarning("TdmCegadatok::DataSetPost1Execute: not on the print tab; refused");
    return;
  }
  // Viewing mode returns before the write, so a failed save shows its box with the page already
  // out of editing.
  SetEditMode(false);
  if (const int rc = SavePrintInfo()) ShowError("Hiba történt : %i", rc);
}

// Rewrites the print option keeping the stored number of copies; a new row gets 3 copies.
int TdmCegadatok::SavePrintInfo() {
  if (!Ready(__func__)) return kCegNoConnection;
  PrintInfo rec{};
  SetText(rec.PRI_ID, ids::noxkalap::PRINTINFO::kReceipt);
  // The grayed state is stored as 0, the same as unchecked.
  rec.PRI_DIFF_PAGE = printState_ == psChecked ? 1 : 0;

  // Read into a second record, so that the stored row does not overwrite the new PRI_DIFF_PAGE in
  // rec.
  PrintInfo stored{};
  SetText(stored.PRI_ID, ids::noxkalap::PRINTINFO::kReceipt);
  int rc = Db().FindRec(kAlap, stored, PrintInfo::kRecNo, kPrintInfoById);
  if (rc == 0) {
    // rec started out zeroed, so the count is carried over before the record is written: a row
    // with 5 copies keeps 5.
    rec.PRI_COUNT = stored.PRI_COUNT;
    rc = Db().ModRec(kAlap, rec, PrintInfo::kRecNo, kPrintInfoById);
  }
  // Reached when the search found no row, and also when the change itself answers "not found";
  // both lead to a new row.
  if (rc == kCegNotFound) {
    rec.PRI_COUNT = kNewPrintCount;
    rc = Db().NewRec(kAlap, rec, PrintInfo::kRecNo);
  }
  return rc;
}

void TdmCegadatok::DataSetCancel1Execute() {
  if (!edit_) return;
  SetEditMode(false);
  // Editing does not touch the partner and address buffers, so showing them again restores the
  // fields without a read.
  emit partnerShown();
}
