// The login dialog: user name, password and database in a small modal window. The values and texts
// live in the object and survive between two showings; the login of the client layer drives it
// through LoginDialogIface only.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "QelCliStl/CliNotifier.h"
#include "QelCliStl/LoginDialogIface.h"

class QLabel;
class QPushButton;

namespace vcl {
class TComboBox;
class TEdit;
}  // namespace vcl

class TRdmLogin : public QDialog, public LoginDialogIface {
  Q_OBJECT
public:
  explicit TRdmLogin(QWidget* parent = nullptr);
  ~TRdmLogin() override;

  void SetUserName(const std::string& value) override { userName = value; }
  void SetPassword(const std::string& value) override { password = value; }
  void SetDatabase(const std::string& value) override { database = value; }
  void SetDatabases(const std::vector<std::string>& value) override { databases = value; }
  void SetTexts(const char* userLabelText, const char* passwordLabelText, const char* databaseLabelText,
                const char* okCaption, const char* cancelCaption, const char* dialogCaption, bool choice) override;
  bool Execute() override;
  std::string GetUserName() const override { return userName; }
  std::string GetPassword() const override { return password; }
  std::string GetDatabase() const override { return database; }

  // Fills the controls from the values and texts, as each showing does (tests open the dialog
  // without its modal loop after this).
  void InitDialog();

  // Makes this dialog the one the client layer's login creates and its messages boxes of this
  // layer. Inline on purpose: it runs in the calling program or library and fills the slots of
  // that module's own client layer.
  static void Register() {
    SetLoginDialogFactory(&TRdmLogin::Create);
    SetCliNotifier(&TRdmLogin::Notify);
  }
  static std::unique_ptr<LoginDialogIface> Create();
  // The client layer's messages (a wrong password, an unknown user) in one topmost box.
  static void Notify(const std::string& caption, const std::string& text);

  std::string userName;
  std::string password;
  std::string database;
  std::vector<std::string> databases;
  std::string userLabel = "Felhasználó:";
  std::string passwordLabel = "Jelszó:";
  std::string databaseLabel = "Adatbázis:";
  std::string okText = "Rendben";
  std::string cancelText = "Mégse";
  std::string caption = "Bejelentkezés";
  bool databaseChoice = false;

private:
  void UpdateOk();

  QLabel* userLabel_;
  QLabel* passwordLabel_;
  QLabel* databaseLabel_;
  vcl::TEdit* userEdit_;
  vcl::TEdit* passwordEdit_;
  vcl::TComboBox* databaseCombo_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};
