// The medium chooser: floppy (any folder) or the e-mail exchange folder, for receiving or
// sending, each medium enabled, browsable, disabled or hidden by its state setting. It closes
// only after a button decided; on OK both folders of the direction go back to the settings.
#pragma once

#include <string>

#include <QDialog>

class QLabel;
class QPushButton;
class IniHandler;

class TfrmAskEdi : public QDialog {
public:
  // The settings object is the station's settings file (borrowed); null takes the shared data
  // module's.
  explicit TfrmAskEdi(QWidget* owner = nullptr, IniHandler* settings = nullptr);
  ~TfrmAskEdi() override;

  // Captions and the direction's two folders; a missing folder key raises the settings exception.
  void SetMode(bool receiving);
  // Applies both states and checks the folders; false (after its boxes) when no medium is left.
  bool SetChoices(const std::string& floppyState, const std::string& mailState);
  static void SetButtonState(QPushButton* button, QPushButton* selector, const std::string& state);

  void btnFloppyClick();
  void btnMailClick();
  void btnCancelClick();
  void btnFloppySelClick();
  void btnMailSelClick();
  // What the label shows for the pointer over `over` (a button or the form).
  void FormMouseMove(QObject* over);
  bool FormCloseQuery() const { return mayClose_; }
  void FormHide();

  bool EMailChosen() const { return email_; }
  bool Receiving() const { return receiving_; }
  const std::string& MailFolder() const { return mailFolder_; }
  const std::string& FloppyFolder() const { return floppyFolder_; }
  // The folder of the chosen medium.
  const std::string& ChosenFolder() const { return email_ ? mailFolder_ : floppyFolder_; }

  QLabel* lblPath;
  QPushButton* btnFloppy;
  QPushButton* btnMail;
  QPushButton* btnCancel;
  QPushButton* btnFloppySel;
  QPushButton* btnMailSel;

  static constexpr const char* kCaption = "Edi feldolgozás";

  // Esc and the window's close are ignored until a button decided.
  void reject() override;
  void done(int result) override;

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  bool Choose(bool email, std::string& folder, QPushButton* selector, const char* caption);
  std::string Read(const char* key);
  void Decide(int result);

  IniHandler* settings_;
  std::string mailFolder_;
  std::string floppyFolder_;
  bool email_ = false;
  bool receiving_ = false;
  bool mayClose_ = false;
};

// The chooser while the EDI manager uses it; null otherwise.
extern TfrmAskEdi* frmAskEdi;
