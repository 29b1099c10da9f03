// The resend page's listing, log numbers and resend.
#include "dm_Resend.h"

#include <algorithm>
#include <cstring>

#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "DbHandler/DbHandler.h"
#include "DbIds/FixedIds.h"
#include "DbSchema/NOXKALAP.h"
#include "DbSchema/NOXKNAPLO.h"
#include "EdiLibrary.h"
#include "EdiMngr.h"
#include "FieldText.h"
#include "QelDbApi/ResultCodes.h"
#include "QelUtils/IniHandler.h"
#include "QelUtils/QelExcept.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/Exceptions.h"
#include "Vcl/ListView.h"
#include "Vcl/Text.h"
#include "Vcl/MessageBox.h"
#include "Win/DataFolder.h"
#include "fra_Resend.h"

// Fills the resend page and writes a stored message out again. Init opens the message store, reads
// the site, station and county rows and calls ListMessages, which fills the page's list and
// listed_ in the same order; a row number is therefore an index into listed_ for both
// GetLogNumbers and ResendMessage. Selecting a row sets selected_, which together with the user's
// right decides whether the resend action is enabled. Init must have opened the store before
// messages are listed or resent.
TdmResend* dmResend = nullptr;

namespace {

namespace alap = dbs::noxkalap;
namespace nap = dbs::noxknaplo;

constexpr const char* kResendDbCaption = "Adatbázis hiba";

using fieldtext::SetText;
using fieldtext::Text;

// A read that found its record; one that failed, rather than finding nothing, is raised as the
// database error it is.
bool ResendRowFound(int rc) {
  // Not finding a record is an ordinary answer here and gives false. Other nonzero codes are
  // raised, so that a broken connection isn't taken for a missing row.
  if (rc != 0 && rc != dbcode::kNotFound) throw DbHandlerError(rc);
  return rc == 0;
}

}  // namespace

TdmResend::TdmResend(QObject* owner) : QObject(owner), files_(std::make_unique<EdiFiles>()) {
  setObjectName("dmResend");
  alResend = new vcl::TActionList("alResend", this);
  if (dmShared != nullptr) alResend->SetImages(dmShared->ilSharedToolbar);
  aResend = new vcl::TAction(alResend, "aResend");
  aResend->SetCategory("Kuldés");
  aResend->SetCaption("Küldés Ismétlése");
  aResend->OnExecute = [this](vcl::TAction* a) { aResendExecute(a); };
  aResend->OnUpdate = [this](vcl::TAction* a) { aResendUpdate(a); };
  aCancel = new vcl::TAction(alResend, "aCancel");
  aCancel->SetCategory("General");
  aCancel->SetCaption("Mégsem");
  aCancel->SetHint("Kilépés mentés nélkül");
  aCancel->SetImageIndex(0);
  aCancel->SetVisible(false);
  aCancel->OnExecute = [this](vcl::TAction* a) { aCancelExecute(a); };
  typeNames_ = {{'T', "Telepítés kérelem"},
                {'E', "Napló elszámolás"},
                {'U', "Update-üzenet"},
                {'K', "Napló kiadás"},
                {'I', "Nem meghatározható"}};
  // The first instance becomes the global one; a later instance leaves it alone, and the
  // destructor clears the pointer only if it refers to the object being destroyed.
  if (dmResend == nullptr) dmResend = this;
}

TdmResend::~TdmResend() {
  if (dmResend == this) dmResend = nullptr;
}

TfraResend* TdmResend::Frame() const { return frame_ != nullptr ? frame_ : fraResend; }

void TdmResend::Bind(TfraResend* frame) {
  // Init runs this at every refresh. Remembering the bound frame keeps the handlers and the
  // toolbar action from being attached to the same frame again.
  if (frame == nullptr || frame == bound_) return;
  bound_ = frame;
  frame->lvUzenetek->OnSelectItem = [this](int row, bool selected) { lvUzenetekSelectItem(row, selected); };
  vcl::LinkButton(frame->bResend, aResend);
  frame->tbMain->addAction(aCancel);
}

std::string TdmResend::TypeName(char type) { return typeNames_[type]; }

bool TdmResend::Init(bool first) {
  aCancel->SetVisible(false);
  // The first call stops here with success: nothing is read and no frame is needed. The page is
  // filled by a later call with false.
  if (first) return true;
  TfraResend* frame = Frame();
  Bind(frame);
  try {
    if (frame != nullptr) frame->ClearFields();
    listed_.clear();
    selected_ = false;
    // The settings object must exist before Open, which receives it as a plain pointer; ediIni_
    // remains the owner. A repeated Init replaces the object and opens the store again with the
    // new one.
    ediIni_.reset(IniHandler::Create(win::DataFile("Edi.ini"), IniHandler::DefaultOptions(), nullptr, true));
    files_->Open(ediIni_.get(), dmShared->GetDbDescMap());
    DbHandler* db = dmShared->GetDbHandler();
    alap::PARTNER site{}, station{};
    // The record serves as both key and result: the search field is set first, then FindRec looks
    // the row up by it, and the other fields are used from the same variable.
    SetText(site.PAT_ID, ids::noxkalap::PARTNER::kSiteType);
    if (!ResendRowFound(db->FindRec(alap::kDbNumber, site, alap::PARTNER::kRecNo, alap::PARTNER::Fld::PAT_ID)))
      return false;
    SetText(station.PAT_ID, ids::noxkalap::PARTNER::kStationType);
    if (!ResendRowFound(db->FindRec(alap::kDbNumber, station, alap::PARTNER::kRecNo, alap::PARTNER::Fld::PAT_ID)))
      return false;
    nap::MEGYEKOD county{};
    // The county key comes from the station row just read, so this step depends on the search
    // before it. The county row is checked for existence only; none of its text is shown.
    std::memcpy(county.MEK_ID, station.MEK_ID, sizeof county.MEK_ID);
    if (!ResendRowFound(db->FindRec(nap::kDbNumber, county, nap::MEGYEKOD::kRecNo, nap::MEGYEKOD::Fld::MEK_ID)))
      return false;
    if (frame != nullptr) {
      frame->eTelephNev->setText(vcl::ToQt(Text(site.PAR_NEV)));
      // The displayed code is the station's identifier followed directly by the site's: "12" and
      // "034" would show as "12034".
      frame->eTelephAzon->setText(vcl::ToQt(Text(station.PAR_AZONOSITO) + Text(site.PAR_AZONOSITO)));
    }
    ListMessages();
    return true;
  } catch (const vcl::Exception& e) {
    dmShared->ShowMessage(kResendDbCaption, e.Message(), vcl::MB_OK | vcl::MB_ICONERROR);
  } catch (const DbHandlerError& e) {
    // The page's rows could not be read: the lists stay empty, as for a missing row.
    if (!vcl::ReportedAsLost(e)) dmShared->ShowMessage(kResendDbCaption, e.what(), vcl::MB_OK | vcl::MB_ICONERROR);
    return false;
  }
  return true;
}

bool TdmResend::ListMessages() {
  TfraResend* frame = Frame();
  if (frame != nullptr) frame->lvUzenetek->ClearItems();
  // Rows and listed_ are emptied together before the read, so a failed listing leaves no row that
  // points to a missing entry.
  listed_.clear();
  std::vector<MsgStoreType> found;
  if (!files_->ListMessages('A', 'O', found)) return false;
  aResend->SetEnabled(false);
  // Walking backwards turns the store's order round: messages 5, 6, 7 become rows 7, 6, 5, with
  // listed_[0] holding 7. Any sorting of the view alone would break the match between row and
  // index.
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    listed_.push_back(*it);
    if (frame == nullptr) continue;
    const int row = frame->lvUzenetek->AddItem(std::to_string(it->Num));
    frame->lvUzenetek->AddSubItem(row, it->Create.DateToString(true));
    frame->lvUzenetek->AddSubItem(row, TypeName(it->MsgType));
  }
  if (frame != nullptr && frame->lvUzenetek->ItemCount() > 0) {
    // The newest message selected at once; the selection shows its log numbers.
    frame->lvUzenetek->SetItemIndex(0);
    frame->lvUzenetek->setFocus();
  }
  aResend->SetEnabled(true);
  return true;
}

void TdmResend::aResendUpdate(vcl::TAction* sender) {
  // Asked again at each update, so the button follows both the right and the selection. Without
  // the shared module the action stays disabled.
  const bool right = dmShared != nullptr && dmShared->Rights().HasRight(86);
  sender->SetEnabled(right && selected_);
}

void TdmResend::lvUzenetekSelectItem(int, bool selected) {
  // Stored because aResendUpdate reads it later; setting the action alone would be overruled by
  // the next update.
  selected_ = selected;
  aResend->SetEnabled(selected);
  if (selected)
    GetLogNumbers();
  else if (Frame() != nullptr)
    Frame()->lvNaploszam->ClearItems();
}

void TdmResend::GetLogNumbers() {
  TfraResend* frame = Frame();
  if (frame == nullptr) return;
  frame->lvNaploszam->ClearItems();
  const int index = frame->lvUzenetek->ItemIndex();
  // Guards against no selection and against a row beyond the stored list, either of which would
  // index outside listed_.
  if (index < 0 || static_cast<size_t>(index) >= listed_.size()) return;
  const EdiFunctions& edi = edi::Functions();
  if (edi.GetNaploszam == nullptr) return;
  char buffer[1000] = {};
  if (edi.GetNaploszam(listed_[static_cast<size_t>(index)].Id, buffer, sizeof buffer) != 0) {
    // The library's own text says what went wrong.
    char text[260] = {};
    if (edi.EdiErrText != nullptr) edi.EdiErrText(text, sizeof text);
    dmShared->ShowMessage("Naplószám keresés hiba", std::string(text, strnlen(text, sizeof text)),
                          vcl::MB_OK | vcl::MB_ICONERROR);
    return;
  }
  // The length is limited to the buffer, so a result without a terminating zero is not read past
  // its end.
  const std::string numbers(buffer, strnlen(buffer, sizeof buffer));
  size_t start = 0;
  while (start <= numbers.size()) {
    // A missing separator counts as the end of the text. "101%102%" gives 101 and 102: the last
    // round starts at 8, the text's length, finds an empty piece, adds nothing and moves start to
    // 9, which ends the loop. Doubled separators are skipped likewise.
    const size_t end = std::min(numbers.find('%', start), numbers.size());
    if (end > start) frame->lvNaploszam->AddItem(numbers.substr(start, end - start));
    start = end + 1;
  }
}

void TdmResend::aResendExecute(vcl::TAction*) {
  // The right is asked again when the action runs.
  if (dmShared == nullptr || !dmShared->Rights().HasRight(86)) return;
  TfraResend* frame = Frame();
  const int index = frame != nullptr ? frame->lvUzenetek->ItemIndex() : -1;
  if (index == -1) return;
  try {
    ResendMessage(index);
  } catch (const vcl::Exception& e) {
    dmShared->ShowMessage(kCaption, e.Message(), vcl::MB_OK | vcl::MB_ICONERROR);
  } catch (const std::exception& e) {
    dmShared->ShowMessage(kCaption, e.what(), vcl::MB_OK | vcl::MB_ICONERROR);
  }
}

bool TdmResend::ResendMessage(int index) {
  try {
    // The entry is copied, so it stays intact if the list is refilled while the medium is being
    // chosen. An index out of range raises here and is shown by the handlers below.
    const MsgStoreType message = listed_.at(static_cast<size_t>(index));
    std::string folder;
    // Declining the medium returns false without a message, as it is the user's choice and not a
    // failure.
    if (ediManager == nullptr || !ediManager->ChooseMedium(false, folder, nullptr)) return false;
    if (files_->SaveMessageFile(message.Id, EdiHandlerEx::NormaliseFolder(folder))) {
      dmShared->ShowMessagePlain(kCaption, "Az üzenet létrehozása sikeresen befejeződött.",
                                 vcl::MB_OK | vcl::MB_ICONINFORMATION);
      return true;
    }
    std::string text = "A %s azonosítójú üzenet nem küldhető újra!";
    // The placeholder is replaced by the stored file name, so the user can tell which message
    // failed.
    text.replace(text.find("%s"), 2, message.FileName);
    dmShared->ShowMessage(kCaption, text, vcl::MB_OK | vcl::MB_ICONERROR);
    return false;
  } catch (const vcl::Exception& e) {
    dmShared->ShowMessage(kCaption, e.Message(), vcl::MB_OK | vcl::MB_ICONERROR);
  } catch (const std::exception& e) {
    dmShared->ShowMessage(kCaption, e.what(), vcl::MB_OK | vcl::MB_ICONERROR);
  } catch (...) {
    dmShared->ShowMessage(kCaption, "Ismeretlen kivétel történt!", vcl::MB_OK | vcl::MB_ICONERROR);
  }
  return false;
}
