// The installation dialog's form and its three buttons.
#include "frm_Setup.h"

#include <algorithm>

#include <QLabel>
#include <QPushButton>

#include "EdiButtons_p.h"
#include "EdiMngr.h"
#include "QelCliStl/DbDescMap.h"
#include "QelUtils/QelExcept.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"

// Leads a station without partner data through its installation: send a request, read the reply,
// or leave. The constructor sizes the form to its text and looks for the partner row, and reading
// a reply looks again. The dialog is accepted both after a sent request and when a partner row is
// present, so the result alone doesn't tell them apart; PartnerDataPresent does. The message and
// exception boxes go through the shared data module.
TfrmSetupMsg* frmSetupMsg = nullptr;

const char* const TfrmSetupMsg::kInstruction =
    "A program működéséhez szükséges beállítási adatokat a területileg illetékes\r\nKözlekedési Felügyelet adja "
    "meg. Ezek nélkül a program nem használható. \r\nA Felügyelet a szükséges beállítási adatokat a program első "
    "futtatása során \r\ngenerált kérelem alapján adja ki.\r\nA \"Kérelem generálása\" gombra kattintva "
    "előállíthat egy üzenetet.\r\nHelyezzen egy floppy lemezt a hajlékonylemez meghajtójába.\r\nAz üzenet "
    "elkészülése után, jutassa el a területileg illetékes Felügyelethez, \r\nés megkapja a szükséges adatokat egy "
    "válaszüzenetben.\r\n\r\nA \"Válaszüzenet beolvasása\" gombra kattintva beolvashatja a Felügyelet "
    "\r\nválaszüzenetét, mellyel használatba veheti a programot.\r\n\r\nA \"Kilépés\" gombra kattintva "
    "leállíthatja a programot.";

namespace {

QPushButton* SetupButton(QWidget* parent, const char* name, const char* caption, int x, int y, int w, int h) {
  QPushButton* button = edi::PlacedButton(parent, name, caption, x, y, w, h, "MS Sans Serif", 16);
  // Keeps Enter from starting a request or a read by itself.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TfrmSetupMsg::TfrmSetupMsg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
  setObjectName("frmSetupMsg");
  setWindowTitle(vcl::ToQt(kCaption));
  Label1 = new QLabel(vcl::ToQt(kInstruction), this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(false);
  // The form is as large as its text in the program's font, never smaller than its own layout.
  const QSize text = Label1->sizeHint();
  // The 8 is the 4 left free on each side of the label: a text 500 wide makes the form 508, one
  // 300 wide leaves it at 377.
  const int width = std::max(377, text.width() + 8);
  const int textHeight = std::max(169, text.height() + 4);
  Label1->setGeometry(4, 0, width - 8, textHeight);
  // At a width of 377 half is 185: the left button covers 2 to 187, the right one 189 to 375. The
  // right one takes the remainder of an odd division, so both margins stay 2.
  const int half = (width - 6) / 2;
  btnGen = SetupButton(this, "btnGen", "Kérelem generálása", 2, textHeight + 7, half, 35);
  btnExit = SetupButton(this, "btnExit", "Kilépés", 4 + half, textHeight + 7, width - 6 - half, 35);
  btnValasz = SetupButton(this, "btnValasz", "Válaszüzenet beolvasása", 2, textHeight + 42, width - 4, 35);
  // Two button rows of 35 and the gap of 7 above them make 77, so the lower row ends at the form's
  // edge.
  setFixedSize(width, textHeight + 77);
  connect(btnGen, &QPushButton::clicked, this, vcl::Guarded([this] { btnGenClick(); }));
  connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
  connect(btnValasz, &QPushButton::clicked, this, vcl::Guarded([this] { btnValaszClick(); }));
  partnerData_ = HasPartnerData();
}

TfrmSetupMsg::~TfrmSetupMsg() {
  if (frmSetupMsg == this) frmSetupMsg = nullptr;
}

bool TfrmSetupMsg::HasPartnerData() {
  DbDescription* alap = dmShared != nullptr ? dmShared->GetDbDescMap().GetDescriptor("NOXKALAP") : nullptr;
  if (alap == nullptr) return false;
  // The search runs on a copy, so the descriptor held in the shared map is not the one being
  // positioned.
  DbDescription copy(*alap);
  return copy.Go(0, "PARTNER");
}

void TfrmSetupMsg::btnGenClick() {
  const char* const caption = "Kérelem generálása";
  try {
    // Without a manager, or when the request returns false, nothing is shown here and the dialog
    // stays open for another try.
    if (ediManager != nullptr && ediManager->SendInstallRequest()) {
      dmShared->ShowMessagePlain(kCaption, "Kérelem generálása sikeresen megtörtént.",
                                 vcl::MB_OK | vcl::MB_ICONINFORMATION);
      // partnerData_ stays as it was, since a sent request brings no partner row.
      accept();
    }
  } catch (const vcl::Exception& e) {
    dmShared->ShowVclException(e, caption);
  } catch (const QelExceptBase& e) {
    dmShared->ShowLibException(e, caption);
  } catch (const std::exception& e) {
    dmShared->ShowStdException(e, caption);
  } catch (...) {
    // Something thrown that is none of the types above is wrapped in a library exception with this
    // position, so it is reported in the same way.
    dmShared->ShowLibException(QelExceptBase(1, QelErrPos("frm_Setup", "TfrmSetupMsg::btnGenClick", __LINE__)),
                               caption);
  }
}

void TfrmSetupMsg::btnValaszClick() {
  const bool received = ediManager != nullptr && ediManager->Receive();
  if (received) {
    // Looked up again because the reply just processed may have added the row.
    partnerData_ = HasPartnerData();
    // Success only when the reply brought the partner row.
    if (partnerData_)
      dmShared->ShowMessagePlain(kCaption, "Válaszüzenet feldolgozása sikeresen megtörtént.",
                                 vcl::MB_OK | vcl::MB_ICONINFORMATION);
  }
  // Stands outside the test for a received reply: a row already found at creation closes the
  // dialog even if this read failed. Without a row the dialog stays open.
  if (partnerData_) accept();
}

void TfrmSetupMsg::btnExitClick() { reject(); }
