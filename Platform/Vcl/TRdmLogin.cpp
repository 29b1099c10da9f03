// The login dialog over QDialog, laid out in dialog units like the original template.
#include "Vcl/TRdmLogin.h"

#include <algorithm>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "QelCliStl/CliNotifier.h"
#include "QelDbApi/UserBlock.h"

#include "Vcl/ComboBox.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"

namespace {

// Shows a modal login dialog whose values live in members that the controls mirror. InitDialog
// copies the members into the controls; from then on the edit and combo handlers write each change
// back and refresh the OK button. Execute fills the controls and then runs the modal loop, so a
// caller sets values and texts before it and reads the values after it. The members outlive a
// showing, so what was typed stays in them even after a cancel.
constexpr int kValueLimit = static_cast<int>(qeldbapi::UserBlock::kDialogMax);
constexpr size_t kReadLimit = 99;

// Database names are upper-cased in the letters a to z only.
std::string UpperAz(std::string text) {
  for (char& c : text) {
    // Bytes of accented letters lie outside this range and pass through unchanged.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// A null or empty argument leaves the target alone: a null okCaption on a new dialog keeps
// "Rendben".
void Take(std::string& target, const char* text) {
  if (text && *text) target = text;
}

}  // namespace

TRdmLogin::TRdmLogin(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("RdmLogin"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  userLabel_ = new QLabel(this);
  userEdit_ = new vcl::TEdit(this, "edUserName");
  passwordLabel_ = new QLabel(this);
  passwordEdit_ = new vcl::TEdit(this, "edPassword");
  databaseLabel_ = new QLabel(this);
  databaseCombo_ = new vcl::TComboBox(this, "cbDatabase");
  okButton_ = new QPushButton(this);
  cancelButton_ = new QPushButton(this);
  okButton_->setObjectName(QStringLiteral("btOk"));
  cancelButton_->setObjectName(QStringLiteral("btCancel"));

  userEdit_->SetCharCase(vcl::ecUpperCase);
  passwordEdit_->SetCharCase(vcl::ecUpperCase);
  userEdit_->SetMaxLength(kValueLimit);
  passwordEdit_->SetMaxLength(kValueLimit);
  passwordEdit_->setEchoMode(QLineEdit::Password);
  databaseCombo_->SetStyle(vcl::csDropDownList);
  databaseCombo_->SetSorted(true);
  okButton_->setDefault(true);
  // Without autoDefault a focused Cancel does not take over as the default button, so Return keeps
  // meaning OK.
  okButton_->setAutoDefault(false);
  cancelButton_->setAutoDefault(false);

  // Positions in dialog units, turned into pixels through the font as Windows does.
  const QFontMetrics fm(font());
  // A horizontal unit is a quarter of the average character width, a vertical one an eighth of the
  // font height. With bx 6 and by 16, the user edit at 60, 7 sized 90 by 12 lands at 90, 14 and
  // measures 135 by 24 pixels. The lower bound of 1 keeps an empty metric from collapsing the
  // layout to nothing.
  const int bx = std::max(1, fm.averageCharWidth());
  const int by = std::max(1, fm.height());
  const auto place = [&](QWidget* w, int x, int y, int cx, int cy) {
    w->setGeometry(x * bx / 4, y * by / 8, cx * bx / 4, cy * by / 8);
  };
  place(userLabel_, 10, 9, 48, 10);
  place(userEdit_, 60, 7, 90, 12);
  place(passwordLabel_, 10, 24, 48, 10);
  place(passwordEdit_, 60, 22, 90, 12);
  place(databaseLabel_, 10, 39, 48, 10);
  place(databaseCombo_, 60, 37, 90, 12);
  place(okButton_, 22, 55, 50, 15);
  place(cancelButton_, 85, 55, 50, 15);
  setFixedSize(160 * bx / 4, 75 * by / 8);
  setTabOrder(userEdit_, passwordEdit_);
  setTabOrder(passwordEdit_, databaseCombo_);
  setTabOrder(databaseCombo_, okButton_);
  setTabOrder(okButton_, cancelButton_);

  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  // Qt emits textEdited for the user's typing but not for setText, so filling the controls does
  // not write back into the members. The value must be stored before UpdateOk, which tests the
  // members, not the controls.
  connect(userEdit_, &QLineEdit::textEdited, this, [this] {
    userName = userEdit_->Text().substr(0, kReadLimit);
    UpdateOk();
  });
  connect(passwordEdit_, &QLineEdit::textEdited, this, [this] {
    password = passwordEdit_->Text().substr(0, kReadLimit);
    UpdateOk();
  });
  databaseCombo_->OnChange = [this] {
    database = databaseCombo_->Text().substr(0, kReadLimit);
    UpdateOk();
  };
}

TRdmLogin::~TRdmLogin() = default;

void TRdmLogin::SetTexts(const char* userLabelText, const char* passwordLabelText, const char* databaseLabelText,
                         const char* okCaption, const char* cancelCaption, const char* dialogCaption, bool choice) {
  Take(userLabel, userLabelText);
  Take(passwordLabel, passwordLabelText);
  Take(databaseLabel, databaseLabelText);
  Take(okText, okCaption);
  Take(cancelText, cancelCaption);
  Take(caption, dialogCaption);
  // Unlike the texts, the choice is overwritten on every call; both reach the controls at the next
  // InitDialog.
  databaseChoice = choice;
}

void TRdmLogin::InitDialog() {
  userEdit_->SetText(userName);
  passwordEdit_->SetText(password);
  userLabel_->setText(vcl::ToQt(userLabel));
  passwordLabel_->setText(vcl::ToQt(passwordLabel));
  databaseLabel_->setText(vcl::ToQt(databaseLabel));
  okButton_->setText(vcl::ToQt(okText));
  cancelButton_->setText(vcl::ToQt(cancelText));
  setWindowTitle(vcl::ToQt(caption));

  // The dialog can be shown again, and without clearing the names would be added a second time.
  databaseCombo_->ClearItems();
  for (std::string& name : databases) {
    // The reference changes the stored list itself; upper-casing it again at a later showing
    // alters nothing.
    if (!name.empty()) name = UpperAz(name);
    databaseCombo_->AddItem(name);
  }
  const int found = database.empty() ? -1 : databaseCombo_->FindPrefix(database);
  databaseCombo_->SetItemIndex(found);
  // The preset may be only the beginning of a name: what is selected is what logs in.
  if (found >= 0) database = databaseCombo_->ItemText(found);
  okButton_->setEnabled(!userName.empty() && !password.empty() && !database.empty() && found >= 0);
  databaseCombo_->setEnabled(databaseChoice);
  userEdit_->setFocus(Qt::OtherFocusReason);
}

void TRdmLogin::UpdateOk() { okButton_->setEnabled(!userName.empty() && !password.empty() && !database.empty()); }

bool TRdmLogin::Execute() {
  InitDialog();
  return exec() == QDialog::Accepted;
}

// The dialog is created without a parent, so the returned pointer is its only owner.
std::unique_ptr<LoginDialogIface> TRdmLogin::Create() { return std::make_unique<TRdmLogin>(); }

// Without a caption of their own the client layer's messages take the system's default one.
void TRdmLogin::Notify(const std::string& caption, const std::string& text) {
  vcl::MessageBox(nullptr, text, caption.empty() ? std::string("Hiba") : caption,
                  vcl::MB_OK | vcl::MB_ICONERROR | vcl::MB_TOPMOST);
}
