// The station program's main window: the start-up sequence run while it is created (settings,
// login, rights, the EDI objects, databases, caption, schema version, server clock, installation
// gate), the title line, navigation bar and frame area, the first show and the closing question.
#pragma once

#include <string>

#include <QMainWindow>

#include "QelCliStl/PlvConn.h"

class QLabel;
class QSplitter;

namespace vcl {
class FrameHost;
class TmxOutlookBar;
class TmxOutlookHeader;
}  // namespace vcl

class TfrmStaveloM : public QMainWindow {
  Q_OBJECT
public:
  static constexpr const char* kCaption = "Környezetvédelmi nyilvántartás";

  explicit TfrmStaveloM(QWidget* owner = nullptr);
  ~TfrmStaveloM() override;

  void FormCreate();
  bool Login();
  // The schema version row of the master-data database; false when the program must stop.
  bool CheckSchemaVersion();
  bool CheckSetup();
  void FormShow();
  bool FormCloseQuery();
  void FormDestroy();
  void Logout();

  void mxOutlookBarCanChange(vcl::TmxOutlookHeader* newHeader, bool& canChange);
  void hdKiadasClick();
  void hdTorzsadatClick();
  void hdNaplokezelesClick();
  void hdStatisztikaClick();

  // The start-up ended the program (the message loop is not entered).
  bool Terminated() const { return terminated_; }
  // A close message was posted (the window closes when the loop handles it).
  bool ClosePosted() const { return closePosted_; }
  bool DatabasesOpen() const { return databasesOpen_; }
  TPlvLogin& GetLogin() { return login_; }

  QLabel* pTitle;
  vcl::TmxOutlookBar* mxOutlookBar;
  QSplitter* sSplitter;
  vcl::FrameHost* frameArea;
  vcl::TmxOutlookHeader* hdKiadas;
  vcl::TmxOutlookHeader* hdTorzsadat;
  vcl::TmxOutlookHeader* hdNaplokezeles;
  vcl::TmxOutlookHeader* hdStatisztika;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildControls();
  void Terminate();
  void PostClose();
  void RunHeaderAction(const char* name);

  TPlvLogin login_;
  bool terminated_ = false;
  bool closePosted_ = false;
  bool databasesOpen_ = false;
  bool shown_ = false;
};

extern TfrmStaveloM* frmStaveloM;
