// What the login of the database client layer asks of its dialog, without any window library:
// the interface belongs to the client layer, its consumer, and the window layer implements it.
// The application registers a factory of its window dialog at start-up; a deliverable without
// windows registers none and logs in without a dialog.
#pragma once

#include <memory>
#include <string>
#include <vector>

// One login dialog: values set before it is shown stay in it between two showings.
class LoginDialogIface {
public:
  virtual ~LoginDialogIface() = default;

  virtual void SetUserName(const std::string& userName) = 0;
  virtual void SetPassword(const std::string& password) = 0;
  // The database (client name) to preselect.
  virtual void SetDatabase(const std::string& database) = 0;
  // The names offered in the list.
  virtual void SetDatabases(const std::vector<std::string>& databases) = 0;
  // Each non-null, non-empty text replaces the dialog's default; databaseChoice is always taken
  // (whether the user may pick another database).
  virtual void SetTexts(const char* userLabel, const char* passwordLabel, const char* databaseLabel, const char* okText,
                        const char* cancelText, const char* caption, bool databaseChoice) = 0;

  // Shows the dialog modally; true when the user pressed OK.
  virtual bool Execute() = 0;

  // The values after the dialog closed.
  virtual std::string GetUserName() const = 0;
  virtual std::string GetPassword() const = 0;
  virtual std::string GetDatabase() const = 0;
};

using LoginDialogFactory = std::unique_ptr<LoginDialogIface> (*)();

// The factory registered for the client layer of this binary: each executable or shared library
// that links the client layer has its own slot, so a module registers for its own logins (the
// window kit's TRdmLogin::Register runs in the caller's module for that reason).
void SetLoginDialogFactory(LoginDialogFactory factory);
LoginDialogFactory GetLoginDialogFactory();

// A new dialog, or null when no window dialog is registered.
std::unique_ptr<LoginDialogIface> CreateLoginDialog();
