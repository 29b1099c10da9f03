// The medium chooser's form, its state table, folder checks and the write-back on OK.
#include "frm_AskEdi.h"

#include <sys/stat.h>

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include "EdiButtons_p.h"
#include "Edihandler.h"
#include "TdmShared.h"
#include "Vcl/Help.h"
#include "Vcl/MessageBox.h"
#include "Vcl/SelectDirectory.h"
#include "Vcl/Text.h"

// Lets the user pick the folder EDI files come from or go to, floppy or e-mail, as a modal form
// that a button has to close. SetMode comes first, since it loads the two folders that SetChoices
// then tests. A click on a medium goes through Choose, which settles the folder and hands over to
// Decide. Decide unlocks the form, and done writes both folders back through FormHide before the
// dialog ends. The members mailFolder_, floppyFolder_, email_ and receiving_ carry the choice
// between these steps and on to the caller.
TfrmAskEdi* frmAskEdi = nullptr;

namespace {

const char* const kAskEdiSection = "Edi";
const char* const kFloppyCaption = "Floppy meghajtó kiválasztása";
const char* const kMailCaption = "E-Mail könyvtár kiválasztása";

// A folder value names an existing folder; a relative one lies in the data folder.
bool Exists(const std::string& folder) {
  // An empty setting counts as no folder and is not passed on to the normalising.
  if (folder.empty()) return false;
  struct stat st {};
  // stat follows links, so a link to a folder counts as one; a plain file, or a path that can't be
  // looked up, does not.
  return ::stat(EdiHandlerEx::NormaliseFolder(folder).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Errors go through the shared data module when there is one; without it a plain message box
// without an owner is used.
void ShowAskError(const std::string& text) {
  if (dmShared != nullptr)
    dmShared->ShowMessage(TfrmAskEdi::kCaption, text, vcl::MB_OK | vcl::MB_ICONERROR);
  else
    vcl::MessageBox(nullptr, text, TfrmAskEdi::kCaption, vcl::MB_OK | vcl::MB_ICONERROR);
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int x, int y, int w, int h) {
  QPushButton* button = edi::PlacedButton(parent, name, caption, x, y, w, h, "Arial", 29);
  // Tracking delivers moves while no mouse button is held, which the path label depends on.
  button->setMouseTracking(true);
  return button;
}

}  // namespace

// The caller's settings object wins over the shared module's. If neither exists settings_ stays
// null: Read then gives empty folders and FormHide writes nothing.
TfrmAskEdi::TfrmAskEdi(QWidget* owner, IniHandler* settings)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      settings_(settings != nullptr ? settings : (dmShared ? dmShared->GetIniHandler() : nullptr)) {
  setObjectName("frmAskEdi");
  setWindowTitle("Edi");
  // Help from the program's folder.
  vcl::SetHelpContext(this, 2300);
  vcl::SetHelpKeyword(this, "html\\betoltes.htm");
  setFixedSize(600, 320);
  setMouseTracking(true);
  setModal(true);
  lblPath = new QLabel(this);
  lblPath->setObjectName("lblPath");
  lblPath->setGeometry(8, 10, 561, 39);
  QFont font("Arial");
  font.setPixelSize(27);
  font.setBold(true);
  font.setItalic(true);
  lblPath->setFont(font);
  lblPath->setStyleSheet("color: #0066cc;");
  btnFloppy = Button(this, "btnFloppy", "Lemez", 16, 56, 250, 100);
  btnMail = Button(this, "btnMail", "E-mail", 328, 56, 250, 100);
  btnCancel = Button(this, "btnCancel", "Mégsem", 160, 176, 250, 100);
  btnFloppySel = Button(this, "btnFloppySel", "...", 16, 176, 49, 41);
  btnMailSel = Button(this, "btnMailSel", "...", 528, 176, 49, 41);
  for (QPushButton* b : {btnFloppy, btnMail, btnCancel, btnFloppySel, btnMailSel}) {
    // Without an automatic default button, Enter in the dialog decides nothing.
    b->setAutoDefault(false);
    // Moves over a button go to that button and not to the form, so the form listens in on each of
    // them.
    b->installEventFilter(this);
  }
  connect(btnFloppy, &QPushButton::clicked, this, [this] { btnFloppyClick(); });
  connect(btnMail, &QPushButton::clicked, this, [this] { btnMailClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  connect(btnFloppySel, &QPushButton::clicked, this, [this] { btnFloppySelClick(); });
  connect(btnMailSel, &QPushButton::clicked, this, [this] { btnMailSelClick(); });
}

TfrmAskEdi::~TfrmAskEdi() {
  // The global is cleared only if it still names this form, so destroying another instance leaves
  // it alone.
  if (frmAskEdi == this) frmAskEdi = nullptr;
}

std::string TfrmAskEdi::Read(const char* key) {
  if (settings_ == nullptr) return {};
  // The empty default: a missing key raises the settings exception to the caller.
  return settings_->GetValue(kAskEdiSection, key, "");
}

void TfrmAskEdi::SetMode(bool receiving) {
  // Kept for FormHide, which must write to the same pair of keys that is read here.
  receiving_ = receiving;
  if (receiving) {
    setWindowTitle(vcl::ToQt("Edi adatok fogadása"));
    btnFloppy->setText(vcl::ToQt("Lemezről"));
    btnMail->setText(vcl::ToQt("eMail-ből"));
    mailFolder_ = Read("EMailIn");
    floppyFolder_ = Read("FloppyIn");
  } else {
    setWindowTitle(vcl::ToQt("Edi adatok küldése"));
    btnFloppy->setText(vcl::ToQt("Lemezre"));
    btnMail->setText(vcl::ToQt("eMail-be"));
    mailFolder_ = Read("EMailOut");
    floppyFolder_ = Read("FloppyOut");
  }
}

// Maps a state to two independent facts: whether the medium can be used and whether its browse
// button shows. "enable" means usable with the configured folder only, "selectable" adds browsing,
// and "disable" keeps the button in view but dead.
void TfrmAskEdi::SetButtonState(QPushButton* button, QPushButton* selector, const std::string& state) {
  // Compared exactly: any other text leaves the designed look.
  if (state == "selectable") {
    button->setVisible(true);
    button->setEnabled(true);
    selector->setVisible(true);
  } else if (state == "enable") {
    button->setVisible(true);
    button->setEnabled(true);
    selector->setVisible(false);
  } else if (state == "disable") {
    button->setVisible(true);
    button->setEnabled(false);
    selector->setVisible(false);
  } else if (state == "hide") {
    button->setVisible(false);
    button->setEnabled(false);
    selector->setVisible(false);
  }
}

// Needs the folders from SetMode. A medium without a browse button depends wholly on its
// configured folder: "enable" with an empty folder gives a box and a disabled button, while
// "selectable" with the same folder stays enabled because the click can still browse.
bool TfrmAskEdi::SetChoices(const std::string& floppyState, const std::string& mailState) {
  SetButtonState(btnFloppy, btnFloppySel, floppyState);
  SetButtonState(btnMail, btnMailSel, mailState);
  // isVisibleTo: the form itself is not shown yet.
  if (btnFloppy->isEnabled() && !btnFloppySel->isVisibleTo(this) && !Exists(floppyFolder_)) {
    ShowAskError("Lemez nem választható és nincs megadva!\r\nEz a művelet letiltva!");
    btnFloppy->setEnabled(false);
  }
  if (btnMail->isEnabled() && !btnMailSel->isVisibleTo(this) && !Exists(mailFolder_)) {
    ShowAskError("E kimenet nem választható és nincs megadva!\r\nEz a művelet letiltva!");
    btnMail->setEnabled(false);
  }
  // The enabled flag alone is enough here, since "hide" disables the button as well.
  if (btnFloppy->isEnabled()) return true;
  if (!btnMail->isEnabled()) {
    ShowAskError("Nincs választható kimeneti eszköz!\r\nÜzenet nem küldhető!");
    return false;
  }
  return true;
}

// The folder parameter refers to the member itself, so a picked folder lands where FormHide later
// reads it. False means that no folder was settled and the form stays open.
bool TfrmAskEdi::Choose(bool email, std::string& folder, QPushButton* selector, const char* caption) {
  email_ = email;
  // A folder that exists is taken as it stands, without browsing.
  if (Exists(folder)) {
    Decide(QDialog::Accepted);
    return true;
  }
  if (selector->isVisibleTo(this)) {
    // Browsing starts at the full form of the stored folder; the stored value changes only if the
    // selection is confirmed.
    std::string picked = folder.empty() ? folder : EdiHandlerEx::NormaliseFolder(folder);
    if (vcl::SelectDirectory(caption, picked, this)) {
      folder = picked;
      Decide(QDialog::Accepted);
      return true;
    }
  }
  return false;
}

void TfrmAskEdi::btnFloppyClick() { Choose(false, floppyFolder_, btnFloppySel, kFloppyCaption); }

void TfrmAskEdi::btnMailClick() { Choose(true, mailFolder_, btnMailSel, kMailCaption); }

void TfrmAskEdi::btnCancelClick() { Decide(QDialog::Rejected); }

// Changes the folder in memory and leaves the form open. The settings get it with a later OK, and
// Cancel drops it.
void TfrmAskEdi::btnFloppySelClick() {
  std::string picked = floppyFolder_.empty() ? floppyFolder_ : EdiHandlerEx::NormaliseFolder(floppyFolder_);
  if (vcl::SelectDirectory(kFloppyCaption, picked, this)) floppyFolder_ = picked;
}

void TfrmAskEdi::btnMailSelClick() {
  std::string picked = mailFolder_.empty() ? mailFolder_ : EdiHandlerEx::NormaliseFolder(mailFolder_);
  if (vcl::SelectDirectory(kMailCaption, picked, this)) mailFolder_ = picked;
}

void TfrmAskEdi::FormMouseMove(QObject* over) {
  std::string text;
  if (over == btnFloppy || over == btnFloppySel)
    text = floppyFolder_;
  else if (over == btnMail || over == btnMailSel)
    text = mailFolder_;
  // Over the form itself neither branch matches, so the label is emptied.
  lblPath->setText(vcl::ToQt(text));
}

void TfrmAskEdi::FormHide() {
  // Cancel writes nothing; OK writes both folders, changed or not.
  if (result() != QDialog::Accepted || settings_ == nullptr) return;
  // If the settings are the shared module's own object, the write goes through that module; any
  // other object is written directly.
  const auto write = [this](const char* key, const std::string& value) {
    if (dmShared != nullptr && dmShared->GetIniHandler() == settings_)
      dmShared->WriteSetting(kAskEdiSection, key, value);
    else
      settings_->SetValue(kAskEdiSection, key, value);
  };
  write(receiving_ ? "EMailIn" : "EMailOut", mailFolder_);
  write(receiving_ ? "FloppyIn" : "FloppyOut", floppyFolder_);
}

void TfrmAskEdi::Decide(int result) {
  // Has to be set before done, which returns at once without it. Nothing sets it back, so a form
  // object serves one decision.
  mayClose_ = true;
  done(result);
}

void TfrmAskEdi::done(int result) {
  // Only a button's decision closes the form.
  if (!mayClose_) return;
  // FormHide looks at result(), which QDialog::done would set only afterwards; without this line
  // OK would not be recognised.
  setResult(result);
  FormHide();
  QDialog::done(result);
}

void TfrmAskEdi::reject() {
  if (mayClose_) QDialog::reject();
}

void TfrmAskEdi::closeEvent(QCloseEvent* event) {
  if (!mayClose_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

bool TfrmAskEdi::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) FormMouseMove(watched);
  // The base class's answer is passed on, so watching does not keep the buttons from getting their
  // events.
  return QDialog::eventFilter(watched, event);
}

void TfrmAskEdi::mouseMoveEvent(QMouseEvent* event) {
  FormMouseMove(this);
  QDialog::mouseMoveEvent(event);
}
