// The general information window of the certificate flows: a heading, a text and yes, no and OK
// buttons; the caller sets what it shows and reads the modal result.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmInfoWin : public QDialog {
  Q_OBJECT
public:
  // The results of the three buttons.
  enum Result { mrOk = 1, mrYes = 6, mrNo = 7 };

  explicit TfrmInfoWin(QWidget* owner = nullptr);

  // The shared window (made on first use) with its caption, heading, text, buttons and size,
  // shown modally; its modal result.
  static int ShowModal(const std::string& caption, const std::string& heading, const std::string& text, bool ok,
                       bool yes, bool cancel, int width, int height);

  QLabel* InfoCaption;
  QPlainTextEdit* Text;
  QPushButton* bbYes;
  QPushButton* bbCancel;
  QPushButton* bbOk;
};

extern TfrmInfoWin* frmInfoWin;
